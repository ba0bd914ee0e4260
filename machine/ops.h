// Condition-code operations of compare, add, subtract and the register-count
// shifts, and the 32-bit stack push and pop of calls and returns. Sizes are
// 1 (byte), 2 (word) or anything else for a long; operands are masked to the size.
//
// Translated code calls the flag operations on nearly every instruction, almost
// always with a constant size, so they are inline: each call folds into a few
// stores of the flag bytes.
#pragma once
#include <cstdint>

#include "machine/cpu.h"
#include "machine/memory.h"

MACHINE_INLINE uint32_t m68k_size_mask(int size) {
    return size == 1 ? 0xFFu : size == 2 ? 0xFFFFu : 0xFFFFFFFFu;
}
MACHINE_INLINE int m68k_sign_bit(int size) { return size == 1 ? 7 : size == 2 ? 15 : 31; }
// The sign bit of a value of the given size, 0 or 1.
MACHINE_INLINE uint8_t m68k_msb(uint32_t v, int size) { return (v >> m68k_sign_bit(size)) & 1; }

// N and Z of a value of the given size, V and C cleared (MOVE, AND, OR, TST ...).
MACHINE_INLINE void m68k_flags_logic(uint32_t value, int size) {
    uint32_t v = value & m68k_size_mask(size);
    cpu.flag_n = m68k_msb(v, size);
    cpu.flag_z = v == 0;
    cpu.flag_v = 0;
    cpu.flag_c = 0;
}

// N Z V C of destination - source, X kept.
MACHINE_INLINE void m68k_flags_cmp(uint32_t source, uint32_t destination, int size) {
    uint32_t m = m68k_size_mask(size);
    uint32_t s = source & m, d = destination & m, r = (d - s) & m;
    cpu.flag_c = d < s;
    cpu.flag_v = m68k_msb((s ^ d) & (d ^ r), size);
    cpu.flag_n = m68k_msb(r, size);
    cpu.flag_z = r == 0;
}

// destination - source, X N Z V C.
MACHINE_INLINE uint32_t m68k_sub(uint32_t source, uint32_t destination, int size) {
    m68k_flags_cmp(source, destination, size);
    cpu.flag_x = cpu.flag_c;
    return (destination - source) & m68k_size_mask(size);
}

// destination + source, X N Z V C.
MACHINE_INLINE uint32_t m68k_add(uint32_t source, uint32_t destination, int size) {
    uint32_t m = m68k_size_mask(size);
    uint64_t s = source & m, d = destination & m;
    uint64_t sum = d + s;
    uint32_t r = static_cast<uint32_t>(sum) & m;
    int b = m68k_sign_bit(size);
    cpu.flag_c = cpu.flag_x = (sum >> (b + 1)) & 1;
    cpu.flag_v = m68k_msb((static_cast<uint32_t>(s) ^ r) & (static_cast<uint32_t>(d) ^ r), size);
    cpu.flag_n = m68k_msb(r, size);
    cpu.flag_z = r == 0;
    return r;
}

uint32_t m68k_shift_left(uint32_t value, int count, int size);   // ASL, count 0-63
uint32_t m68k_shift_right(uint32_t value, int count, int size);  // LSR, count 0-63

// The long pushed and popped as two word accesses, high word at the lower address.
MACHINE_INLINE void m68k_push32(uint32_t value) {
    cpu.a[7] -= 4;
    mem_write32(cpu.a[7], value);
}

MACHINE_INLINE uint32_t m68k_pop32() {
    uint32_t v = mem_read32(cpu.a[7]);
    cpu.a[7] += 4;
    return v;
}
