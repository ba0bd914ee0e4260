/*
 * Stores the host's input as register-style state: mouse counters, buttons and joystick in
 * chip_state, keys as single bits in key_matrix.
 */
#include "machine/input.h"

#include <cstring>

#include "machine/chips.h"

KeyMatrix key_matrix;

void input_set_mouse(int32_t x, int32_t y, uint32_t buttons) {
    ChipState& c = chip_state;
    // Each counter byte counts modulo 256 on its own; the difference is taken in
    // 64 bits so that no host position can overflow.
    uint32_t lo = static_cast<uint32_t>((c.joy0dat & 0xFF) + (static_cast<int64_t>(x) - c.last_mouse_x)) & 0xFF;
    uint32_t hi = static_cast<uint32_t>((c.joy0dat >> 8) + (static_cast<int64_t>(y) - c.last_mouse_y)) & 0xFF;
    c.joy0dat = static_cast<uint16_t>((hi << 8) | lo);
    // Kept so that the next call adds only the movement since this one.
    c.last_mouse_x = x;
    c.last_mouse_y = y;
    c.buttons = buttons;
}

void input_set_key(uint32_t raw_key, int on) {
    // The matrix has 16 bytes, so a larger key number would index past its end.
    if (raw_key > 127) return;
    uint8_t bit = static_cast<uint8_t>(1u << (raw_key % 8));
    if (on) key_matrix.bytes[raw_key / 8] |= bit;
    else key_matrix.bytes[raw_key / 8] &= static_cast<uint8_t>(~bit);
}

void input_set_joystick(uint32_t bits) {
    uint32_t up = bits & 1, down = (bits >> 1) & 1, left = (bits >> 2) & 1, right = (bits >> 3) & 1;
    // Down and up are stored XORed with right and left: right alone gives 3, down alone 1, both 2;
    // left alone gives $300, up alone $100.
    chip_state.joy1dat = static_cast<uint16_t>(right * 2 + left * 512 + (right ^ down) + (left ^ up) * 256);
    chip_state.fire = (bits >> 4) & 1;
}

void input_clear_keys() { std::memset(key_matrix.bytes, 0, sizeof key_matrix.bytes); }
