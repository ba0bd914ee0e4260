#include "machine/ops.h"

#include "machine/cpu.h"
#include "machine/memory.h"

static inline uint8_t msb(uint32_t v, int size) { return (v >> m68k_sign_bit(size)) & 1; }

void m68k_flags_logic(uint32_t value, int size) {
    uint32_t v = value & m68k_size_mask(size);
    cpu.flag_n = msb(v, size);
    cpu.flag_z = v == 0;
    cpu.flag_v = 0;
    cpu.flag_c = 0;
}

void m68k_flags_cmp(uint32_t source, uint32_t destination, int size) {
    uint32_t m = m68k_size_mask(size);
    uint32_t s = source & m, d = destination & m, r = (d - s) & m;
    cpu.flag_c = d < s;
    cpu.flag_v = msb((s ^ d) & (d ^ r), size);
    cpu.flag_n = msb(r, size);
    cpu.flag_z = r == 0;
}

uint32_t m68k_sub(uint32_t source, uint32_t destination, int size) {
    m68k_flags_cmp(source, destination, size);
    cpu.flag_x = cpu.flag_c;
    return (destination - source) & m68k_size_mask(size);
}

uint32_t m68k_add(uint32_t source, uint32_t destination, int size) {
    uint32_t m = m68k_size_mask(size);
    uint64_t s = source & m, d = destination & m;
    uint64_t sum = d + s;
    uint32_t r = static_cast<uint32_t>(sum) & m;
    int b = m68k_sign_bit(size);
    cpu.flag_c = cpu.flag_x = (sum >> (b + 1)) & 1;
    cpu.flag_v = msb((static_cast<uint32_t>(s) ^ r) & (static_cast<uint32_t>(d) ^ r), size);
    cpu.flag_n = msb(r, size);
    cpu.flag_z = r == 0;
    return r;
}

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

void m68k_push32(uint32_t value) {
    cpu.a[7] -= 4;
    mem_write16(cpu.a[7], value >> 16);
    mem_write16(cpu.a[7] + 2, value & 0xFFFF);
}

uint32_t m68k_pop32() {
    uint32_t hi = mem_read16(cpu.a[7]);
    uint32_t lo = mem_read16(cpu.a[7] + 2);
    cpu.a[7] += 4;
    return (hi << 16) | lo;
}
