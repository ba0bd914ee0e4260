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

// N Z V C of destination - source at one width: the borrow and the signed
// overflow of the host's own subtraction of that width.
template <typename U, typename S>
MACHINE_INLINE void m68k_flags_cmp_as(uint32_t source, uint32_t destination) {
    U r;
    S signed_r;
    cpu.flag_c = __builtin_sub_overflow(static_cast<U>(destination), static_cast<U>(source), &r);
    cpu.flag_v = __builtin_sub_overflow(static_cast<S>(destination), static_cast<S>(source), &signed_r);
    cpu.flag_n = signed_r < 0;
    cpu.flag_z = r == 0;
}

// N Z V C of destination - source, X kept.
MACHINE_INLINE void m68k_flags_cmp(uint32_t source, uint32_t destination, int size) {
    if (size == 1) m68k_flags_cmp_as<uint8_t, int8_t>(source, destination);
    else if (size == 2) m68k_flags_cmp_as<uint16_t, int16_t>(source, destination);
    else m68k_flags_cmp_as<uint32_t, int32_t>(source, destination);
}

// destination - source, X N Z V C.
MACHINE_INLINE uint32_t m68k_sub(uint32_t source, uint32_t destination, int size) {
    m68k_flags_cmp(source, destination, size);
    cpu.flag_x = cpu.flag_c;
    return (destination - source) & m68k_size_mask(size);
}

// destination + source at one width, X N Z V C: the carry and the signed
// overflow of the host's own addition of that width.
template <typename U, typename S>
MACHINE_INLINE uint32_t m68k_add_as(uint32_t source, uint32_t destination) {
    U r;
    S signed_r;
    cpu.flag_c = cpu.flag_x = __builtin_add_overflow(static_cast<U>(destination), static_cast<U>(source), &r);
    cpu.flag_v = __builtin_add_overflow(static_cast<S>(destination), static_cast<S>(source), &signed_r);
    cpu.flag_n = signed_r < 0;
    cpu.flag_z = r == 0;
    return r;
}

// destination + source, X N Z V C.
MACHINE_INLINE uint32_t m68k_add(uint32_t source, uint32_t destination, int size) {
    if (size == 1) return m68k_add_as<uint8_t, int8_t>(source, destination);
    if (size == 2) return m68k_add_as<uint16_t, int16_t>(source, destination);
    return m68k_add_as<uint32_t, int32_t>(source, destination);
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
