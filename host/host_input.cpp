// Keyboard, mouse and gamepad mapping onto the machine's key matrix, mouse
// counters and joystick port.
#include <cstring>

#include "host/shell.h"
#include "machine/input.h"

// Translates host input into calls on the emulated machine and into joystick bit masks. A key
// press goes through scancode_map and the layout correction to a raw key, which key_state
// remembers until the release; the same press may also add joystick bits. Key and pad directions
// live in separate words, so neither source overwrites the other, and both use 1 up, 2 down, 4
// left, 8 right and 16 for the button. host_build_key_map has to run before the first key event,
// and host_pad_load before polling has any effect.
uint8_t scancode_map[512];
uint8_t key_state[512];
uint8_t key_joy_state[512];
uint32_t key_joy_bits;
uint32_t pad_joy_bits;
int32_t pad_index = -1;
uint32_t pad_last_try;
int32_t pad_loaded;
uint32_t mouse_buttons;

// PC set-1 scan-code index (0x100 for an extended key) to Amiga raw key.
const KeyPair key_table[kKeyPairs] = {
    {0x29, 0x00}, {0x02, 0x01}, {0x03, 0x02}, {0x04, 0x03}, {0x05, 0x04}, {0x06, 0x05},
    {0x07, 0x06}, {0x08, 0x07}, {0x09, 0x08}, {0x0A, 0x09}, {0x0B, 0x0A}, {0x0C, 0x0B},
    {0x0D, 0x0C}, {0x2B, 0x0D}, {0x0E, 0x41}, {0x0F, 0x42}, {0x10, 0x10}, {0x11, 0x11},
    {0x12, 0x12}, {0x13, 0x13}, {0x14, 0x14}, {0x15, 0x15}, {0x16, 0x16}, {0x17, 0x17},
    {0x18, 0x18}, {0x19, 0x19}, {0x1A, 0x1A}, {0x1B, 0x1B}, {0x1C, 0x44}, {0x1D, 0x63},
    {0x3A, 0x62}, {0x1E, 0x20}, {0x1F, 0x21}, {0x20, 0x22}, {0x21, 0x23}, {0x22, 0x24},
    {0x23, 0x25}, {0x24, 0x26}, {0x25, 0x27}, {0x26, 0x28}, {0x27, 0x29}, {0x28, 0x2A},
    {0x2A, 0x60}, {0x56, 0x30}, {0x2C, 0x31}, {0x2D, 0x32}, {0x2E, 0x33}, {0x2F, 0x34},
    {0x30, 0x35}, {0x31, 0x36}, {0x32, 0x37}, {0x33, 0x38}, {0x34, 0x39}, {0x35, 0x3A},
    {0x36, 0x61}, {0x38, 0x64}, {0x39, 0x40}, {0x01, 0x45}, {0x3B, 0x50}, {0x3C, 0x51},
    {0x3D, 0x52}, {0x3E, 0x53}, {0x3F, 0x54}, {0x40, 0x55}, {0x41, 0x56}, {0x42, 0x57},
    {0x43, 0x58}, {0x44, 0x59}, {0x57, 0x5F}, {0x47, 0x3D}, {0x48, 0x3E}, {0x49, 0x3F},
    {0x4A, 0x4A}, {0x4B, 0x2D}, {0x4C, 0x2E}, {0x4D, 0x2F}, {0x4E, 0x5E}, {0x4F, 0x1D},
    {0x50, 0x1E}, {0x51, 0x1F}, {0x52, 0x0F}, {0x53, 0x3C}, {0x37, 0x5D}, {0x135, 0x5C},
    {0x11C, 0x43}, {0x148, 0x4C}, {0x150, 0x4D}, {0x14D, 0x4E}, {0x14B, 0x4F}, {0x153, 0x46},
    {0x11D, 0x63}, {0x138, 0x65}, {0x15B, 0x66}, {0x15C, 0x67}, {0x147, 0x5F},
};

// 0xFF marks an index with no raw key. Without the fill an unlisted key would read as 0, which is
// a real raw key (index 0x29 maps to it).
void host_build_key_map() {
    std::memset(scancode_map, 0xFF, sizeof scancode_map);
    for (const KeyPair& p : key_table) scancode_map[p.scan_index & 0x1FF] = p.raw_key;
}

// Diagonals are sums: 0x47 gives 5 = 1 + 4, up and left. The choice goes by key position, so the
// active layout has no effect on it.
uint32_t host_key_joystick_bits(uint32_t index) {
    switch (index) {
    case 0x1D: case 0x11D: case 0x52: case 0x11C: return 16;
    case 0x48: case 0x148: return 1;
    case 0x50: case 0x150: return 2;
    case 0x4B: case 0x14B: return 4;
    case 0x4D: case 0x14D: return 8;
    case 0x47: return 5;
    case 0x49: return 9;
    case 0x4F: return 6;
    case 0x51: return 10;
    default: return 0;
    }
}

// Rebuilt from all held keys, because two of them can give the same bit: with 0x48 and 0x148 both
// down, letting one go must keep bit 1.
static void recompute_key_joy_bits() {
    uint32_t bits = 0;
    for (uint8_t b : key_joy_state) bits |= b;
    key_joy_bits = bits;
}

// Letters follow the active layout: the key is placed where the Amiga's
// US-shaped matrix has the letter it types.
static uint8_t layout_corrected(uint32_t index, uint8_t table_key) {
    uint32_t code = index & 0xFF;
    if (index & 0x100) return table_key;
    // Keypad keys stay where the table puts them, whatever they type; a character found there must
    // not move them onto a key of the main block.
    if (code == 0x37 || (code >= 0x47 && code <= 0x53)) return table_key;
    if (!host_platform.key_character) return table_key;
    uint32_t c = host_platform.key_character(index);
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c == '/' || c == '?') return 0x3A;
    // Where index 0x10 types 'a', the letter is found in row 1 at offset 0, giving 0x20 + 0
    // instead of the table's 0x10.
    if (c >= 'a' && c <= 'z') {
        static const char* const rows[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
        static const uint8_t bases[3] = {0x10, 0x20, 0x31};
        for (int r = 0; r < 3; ++r)
            if (const char* at = std::strchr(rows[r], static_cast<int>(c)))
                return static_cast<uint8_t>(bases[r] + (at - rows[r]));
    }
    return table_key;
}

void host_key_event(const HostEvent& e) {
    if (e.pause || (e.scan_index & 0xFF) == 0) return;
    uint32_t index = e.scan_index & 0x1FF;
    if (key_state[index]) return;  // already held: auto-repeat changes nothing
    uint8_t key = layout_corrected(index, scancode_map[index]);
    key_joy_state[index] = static_cast<uint8_t>(host_key_joystick_bits(index));
    recompute_key_joy_bits();
    if (key != 0xFF) {
        // Stored plus one, so that 0 can mean "up" although 0x00 is a valid raw key. 0xFF was
        // ruled out above, so the sum cannot wrap to 0.
        key_state[index] = static_cast<uint8_t>(key + 1);
        input_set_key(key, 1);
    }
}

void host_key_release(const HostEvent& e) {
    if (e.pause || (e.scan_index & 0xFF) == 0) return;
    uint32_t index = e.scan_index & 0x1FF;
    // The raw key comes from what the press stored, not from a new layout lookup: a layout
    // switched while the key was down still releases the key that was pressed.
    uint8_t held = key_state[index];
    key_state[index] = 0;
    key_joy_state[index] = 0;
    recompute_key_joy_bits();
    if (!held) return;
    // Two keys may press the same raw key (both Ctrl keys, F11 and Home): it is
    // released only when the last of them goes up.
    for (uint8_t other : key_state)
        if (other == held) return;
    input_set_key(static_cast<uint32_t>(held - 1), 0);
}

void host_release_all_input() {
    // Once forgotten here, a key still held down sends no release to the machine when it goes up,
    // and a further press event for it counts as new.
    std::memset(key_state, 0, sizeof key_state);
    std::memset(key_joy_state, 0, sizeof key_joy_state);
    key_joy_bits = 0;
    mouse_buttons = 0;
    input_clear_keys();
    input_set_joystick(0);
}

void host_mouse_event(int32_t x, int32_t y) {
    const OutputLayout& l = output_layout;
    // A layout not yet computed has zero sizes; returning here also avoids dividing by them.
    if (l.dst_w <= 0 || l.dst_h <= 0) return;
    // Window pixels become framebuffer pixels: with x_off 240, dst_w 1440 and src_w 720, x = 960
    // gives 720 * 720 / 1440 = 360. Positions over the borders are not clamped and can come out
    // negative or beyond the source size.
    int64_t fx = (static_cast<int64_t>(x) - l.x_off) * l.src_w / l.dst_w;
    int64_t fy = (static_cast<int64_t>(y) - l.y_off) * l.src_h / l.dst_h;
    input_set_mouse(static_cast<int32_t>(fx), static_cast<int32_t>(fy), mouse_buttons);
}

void host_pad_load() {
    pad_loaded = host_platform.pad_load && host_platform.pad_load() ? 1 : 0;
    // The first search runs at the first poll, however young the tick count is.
    pad_last_try = host_platform.tick_ms() - 2000;
}

// Stick values from -12000 to 12000 count as centred. Stick and buttons are ORed, so either one is
// enough for a direction.
uint32_t host_pad_decode(const PadState& s) {
    uint32_t bits = 0;
    if (s.stick_y >= 12001 || (s.buttons & 0x0001)) bits |= 1;
    if (s.stick_y < -12000 || (s.buttons & 0x0002)) bits |= 2;
    if (s.stick_x < -12000 || (s.buttons & 0x0004)) bits |= 4;
    if (s.stick_x >= 12001 || (s.buttons & 0x0008)) bits |= 8;
    if (s.buttons & (0x1000 | 0x2000)) bits |= 16;
    return bits;
}

void host_pad_poll() {
    if (!pad_loaded) return;
    PadState s{};
    if (pad_index >= 0) {
        // A non-zero result means the pad is gone: its bits are dropped at once, so no direction
        // stays pressed, and later polls search again.
        if (host_platform.pad_get_state(pad_index, &s) != 0) {
            pad_index = -1;
            pad_joy_bits = 0;
        } else {
            pad_joy_bits = host_pad_decode(s);
        }
        return;
    }
    uint32_t now = host_platform.tick_ms();
    // Searches are at least two seconds apart. The unsigned difference stays right when the tick
    // count wraps past zero.
    if (now - pad_last_try < 2000) return;
    pad_last_try = now;
    for (int32_t slot = 0; slot < 4; ++slot) {
        if (host_platform.pad_get_state(slot, &s) != 0) continue;
        // The lowest slot that answers is taken and kept until a read of it fails.
        pad_index = slot;
        if (host_platform.pad_get_state(slot, &s) != 0) {
            pad_index = -1;
            pad_joy_bits = 0;
        } else {
            pad_joy_bits = host_pad_decode(s);
        }
        return;
    }
}
