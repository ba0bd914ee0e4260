// The 128-key matrix and the input ports the shell feeds between frames.
#pragma once
#include <cstdint>

struct KeyMatrix {
    uint8_t bytes[16];  // raw key n is bit n % 8 of byte n / 8
};
extern KeyMatrix key_matrix;

void input_set_mouse(int32_t x, int32_t y, uint32_t buttons);
void input_set_key(uint32_t raw_key, int on);
void input_set_joystick(uint32_t bits);  // 1 up, 2 down, 4 left, 8 right, 16 fire
void input_clear_keys();
