// Instruction helpers of the scene's routines: the 68000 operations they need
// beyond machine/instr.h, each setting the condition codes as its instruction
// does.
#pragma once
#include <cstdint>

#include "machine/instr.h"

namespace scene_ops {

// A byte at (An)+.
MACHINE_INLINE uint32_t read8_postinc(int an) {
    uint32_t v = mem_read8(cpu.a[an]);
    cpu.a[an] += 1;
    return v;
}

// The address d8(An,Dm.W).
MACHINE_INLINE uint32_t idx(int an, int dm, int32_t d8 = 0) { return cpu.a[an] + sext16(cpu.d[dm]) + static_cast<uint32_t>(d8); }

// ADD/SUB of a size into a data register, and into memory (flags as the instruction).
MACHINE_INLINE void add_d(int n, uint32_t source, int size) {
    uint32_t r = m68k_add(source, cpu.d[n], size);
    if (size == 1) set_byte(cpu.d[n], r);
    else if (size == 2) set_word(cpu.d[n], r);
    else cpu.d[n] = r;
}
MACHINE_INLINE void sub_d(int n, uint32_t source, int size) {
    uint32_t r = m68k_sub(source, cpu.d[n], size);
    if (size == 1) set_byte(cpu.d[n], r);
    else if (size == 2) set_word(cpu.d[n], r);
    else cpu.d[n] = r;
}
MACHINE_INLINE void add_m_w(uint32_t a, uint32_t source) { add_w(source, Mem{a}); }
MACHINE_INLINE void sub_m_w(uint32_t a, uint32_t source) { sub_w(source, Mem{a}); }

// LSL.W #8,Dn: the high byte of a word read one byte at a time.
MACHINE_INLINE void lsl8_w(int n) {
    uint32_t w = cpu.d[n] & 0xFFFF;
    cpu.flag_c = cpu.flag_x = (w >> 8) & 1;
    w = (w << 8) & 0xFFFF;
    set_word(cpu.d[n], w);
    cpu.flag_n = (w >> 15) & 1;
    cpu.flag_z = w == 0;
    cpu.flag_v = 0;
}

// Shifts of a word or a long by a count (taken modulo 64, as from a register).
MACHINE_INLINE void asl_d(int n, uint32_t count, int size) {
    uint32_t r = m68k_shift_left(cpu.d[n], static_cast<int>(count & 63), size);
    if (size == 2) set_word(cpu.d[n], r);
    else cpu.d[n] = r;
}
MACHINE_INLINE void lsr_d(int n, uint32_t count, int size) {
    uint32_t r = m68k_shift_right(cpu.d[n], static_cast<int>(count & 63), size);
    if (size == 1) set_byte(cpu.d[n], r);
    else if (size == 2) set_word(cpu.d[n], r);
    else cpu.d[n] = r;
}
// ASR.W: the sign bit moves in; counts of 16 or more leave only sign bits.
MACHINE_INLINE void asr_w(int n, uint32_t count) {
    count &= 63;
    int32_t v = static_cast<int16_t>(cpu.d[n]);
    uint32_t c = count == 0 ? 0 : ((count > 16 ? (v < 0 ? 1u : 0u) : (static_cast<uint32_t>(v >> (count - 1)) & 1u)));
    int32_t r = count >= 16 ? (v < 0 ? -1 : 0) : (v >> count);
    set_word(cpu.d[n], static_cast<uint32_t>(r));
    cpu.flag_n = (r >> 15) & 1;
    cpu.flag_z = (r & 0xFFFF) == 0;
    cpu.flag_v = 0;
    cpu.flag_c = c;
    if (count) cpu.flag_x = c;
}

// EXT.W, EXT.L, SWAP, NEG.W.
MACHINE_INLINE void ext_w(int n) {
    uint32_t w = sext8(cpu.d[n]) & 0xFFFF;
    set_word(cpu.d[n], w);
    m68k_flags_logic(w, 2);
}
MACHINE_INLINE void ext_l(int n) {
    cpu.d[n] = sext16(cpu.d[n]);
    m68k_flags_logic(cpu.d[n], 4);
}
MACHINE_INLINE void swap_d(int n) {
    cpu.d[n] = (cpu.d[n] << 16) | (cpu.d[n] >> 16);
    m68k_flags_logic(cpu.d[n], 4);
}
MACHINE_INLINE void neg_w(int n) { set_word(cpu.d[n], m68k_sub(cpu.d[n], 0, 2)); }

// MULS.W and MULU.W: the 32-bit product of the low words into Dd.
MACHINE_INLINE void muls_w(uint32_t src, int dst) {
    int32_t p = static_cast<int32_t>(static_cast<int16_t>(src)) * static_cast<int16_t>(cpu.d[dst]);
    cpu.d[dst] = static_cast<uint32_t>(p);
    m68k_flags_logic(cpu.d[dst], 4);
}
MACHINE_INLINE void mulu_w(uint32_t src, int dst) {
    cpu.d[dst] = (src & 0xFFFF) * (cpu.d[dst] & 0xFFFF);
    m68k_flags_logic(cpu.d[dst], 4);
}

// MOVE.W Dn,-(A7) and MOVE.W (A7)+,Dn.
MACHINE_INLINE void push_w(uint32_t v) {
    cpu.a[7] -= 2;
    mov_m_w(cpu.a[7], v);
}
MACHINE_INLINE uint32_t pop_w() {
    uint32_t v = mem_read16(cpu.a[7]);
    cpu.a[7] += 2;
    return v;
}

// Branch conditions on the carry.

}  // namespace scene_ops
