#include "machine/ops.h"

#include "machine/cpu.h"
#include "machine/memory.h"

static inline uint8_t msb(uint32_t v, int size) { return m68k_msb(v, size); }

// A shift by a count of 0: C and V cleared, X kept, N and Z from the value.
static uint32_t unshifted(uint32_t v, int size) {
    cpu.flag_c = cpu.flag_v = 0;
    cpu.flag_n = msb(v, size);
    cpu.flag_z = v == 0;
    return v;
}

uint32_t m68k_shift_left(uint32_t value, int count, int size) {
    uint32_t m = m68k_size_mask(size);
    uint32_t v = value & m;
    count &= 63;
    if (count == 0) return unshifted(v, size);
    int bits = m68k_sign_bit(size) + 1;
    uint8_t last_out = 0, changed = 0;
    uint8_t sign = msb(v, size);
    // Past the operand's width only zeros move through, so the shift is cut there.
    int steps = count < bits + 1 ? count : bits + 1;
    for (int i = 0; i < steps; ++i) {
        last_out = msb(v, size);
        v = (v << 1) & m;
        uint8_t now = msb(v, size);
        if (now != sign) changed = 1;
    }
    cpu.flag_c = cpu.flag_x = last_out;
    cpu.flag_v = changed;
    cpu.flag_n = msb(v, size);
    cpu.flag_z = v == 0;
    return v;
}

uint32_t m68k_shift_right(uint32_t value, int count, int size) {
    uint32_t m = m68k_size_mask(size);
    uint32_t v = value & m;
    count &= 63;
    if (count == 0) return unshifted(v, size);
    int bits = m68k_sign_bit(size) + 1;
    uint32_t r = count >= bits ? 0 : v >> count;
    uint8_t out = count > bits ? 0 : (v >> (count - 1)) & 1;
    cpu.flag_c = cpu.flag_x = out;
    cpu.flag_v = 0;
    cpu.flag_n = msb(r, size);
    cpu.flag_z = r == 0;
    return r;
}
