// Condition-code operations of compare, add, subtract and the register-count
// shifts, and the 32-bit stack push and pop of calls and returns. Sizes are
// 1 (byte), 2 (word) or anything else for a long; operands are masked to the size.
#pragma once
#include <cstdint>

void m68k_flags_cmp(uint32_t source, uint32_t destination, int size);  // N Z V C, X kept
uint32_t m68k_add(uint32_t source, uint32_t destination, int size);    // X N Z V C
uint32_t m68k_sub(uint32_t source, uint32_t destination, int size);    // X N Z V C
uint32_t m68k_shift_left(uint32_t value, int count, int size);         // ASL, count 0-63
uint32_t m68k_shift_right(uint32_t value, int count, int size);        // LSR, count 0-63
void m68k_push32(uint32_t value);
uint32_t m68k_pop32();

inline uint32_t m68k_size_mask(int size) {
    return size == 1 ? 0xFFu : size == 2 ? 0xFFFFu : 0xFFFFFFFFu;
}
inline int m68k_sign_bit(int size) { return size == 1 ? 7 : size == 2 ? 15 : 31; }

// N and Z of a value of the given size, V and C cleared (MOVE, AND, OR, TST ...).
void m68k_flags_logic(uint32_t value, int size);
