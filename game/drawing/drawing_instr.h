// Data-register instructions of the drawing routines that machine/instr.h does
// not carry: word and long arithmetic with the condition codes the 68000 sets,
// the shifts and rotates, MULU and the blitter busy test.
#pragma once
#include <cstdint>

#include "machine/instr.h"

// Kept apart from the other layers' helpers of the same names.
namespace drawing_ops {

// ADD.W / ADDQ.W / ADDI.W src,Dn and the long forms.
MACHINE_INLINE void add_w(int n, uint32_t v) { set_word(cpu.d[n], m68k_add(v, cpu.d[n], 2)); }
MACHINE_INLINE void add_l(int n, uint32_t v) { cpu.d[n] = m68k_add(v, cpu.d[n], 4); }
// SUB.W / SUBQ.W src,Dn and the long form.
MACHINE_INLINE void sub_w(int n, uint32_t v) { set_word(cpu.d[n], m68k_sub(v, cpu.d[n], 2)); }
MACHINE_INLINE void sub_l(int n, uint32_t v) { cpu.d[n] = m68k_sub(v, cpu.d[n], 4); }
// AND / OR on the low word or byte, flags as MOVE.
MACHINE_INLINE void and_w(int n, uint32_t v) {
    uint32_t r = cpu.d[n] & v & 0xFFFF;
    set_word(cpu.d[n], r);
    m68k_flags_logic(r, 2);
}
MACHINE_INLINE void and_b(int n, uint32_t v) {
    uint32_t r = cpu.d[n] & v & 0xFF;
    set_byte(cpu.d[n], r);
    m68k_flags_logic(r, 1);
}
MACHINE_INLINE void and_l(int n, uint32_t v) {
    cpu.d[n] &= v;
    m68k_flags_logic(cpu.d[n], 4);
}
MACHINE_INLINE void or_w(int n, uint32_t v) {
    uint32_t r = (cpu.d[n] | v) & 0xFFFF;
    set_word(cpu.d[n], r);
    m68k_flags_logic(r, 2);
}
MACHINE_INLINE void not_w(int n) {
    uint32_t r = ~cpu.d[n] & 0xFFFF;
    set_word(cpu.d[n], r);
    m68k_flags_logic(r, 2);
}
MACHINE_INLINE void neg_w(int n) { set_word(cpu.d[n], m68k_sub(cpu.d[n], 0, 2)); }
MACHINE_INLINE void ext_l(int n) { move_l(sext16(cpu.d[n]), D{n}); }
// LSR.W / LSL.W by a count (immediate or the low six bits of a register).
MACHINE_INLINE void lsr_w(int n, uint32_t k) { set_word(cpu.d[n], m68k_shift_right(cpu.d[n], static_cast<int>(k & 63), 2)); }
MACHINE_INLINE void lsl_w(int n, uint32_t k) {
    uint32_t r = m68k_shift_left(cpu.d[n], static_cast<int>(k & 63), 2);
    cpu.flag_v = 0;
    set_word(cpu.d[n], r);
}
// ASR.W / ASR.L #k,Dn.
MACHINE_INLINE void asr_w(int n, int k) {
    int32_t v = static_cast<int16_t>(cpu.d[n]);
    cpu.flag_c = cpu.flag_x = (v >> (k - 1)) & 1;
    uint32_t r = static_cast<uint32_t>(v >> k) & 0xFFFF;
    set_word(cpu.d[n], r);
    cpu.flag_n = (r >> 15) & 1;
    cpu.flag_z = r == 0;
    cpu.flag_v = 0;
}
MACHINE_INLINE void asr_l(int n, int k) {
    int32_t v = static_cast<int32_t>(cpu.d[n]);
    cpu.flag_c = cpu.flag_x = (v >> (k - 1)) & 1;
    cpu.d[n] = static_cast<uint32_t>(v >> k);
    m68k_flags_logic(cpu.d[n], 4);
    cpu.flag_c = cpu.flag_x;
}
// ROR.W #k,Dn.
MACHINE_INLINE void ror_w(int n, int k) {
    uint32_t v = cpu.d[n] & 0xFFFF;
    uint32_t r = ((v >> k) | (v << (16 - k))) & 0xFFFF;
    set_word(cpu.d[n], r);
    m68k_flags_logic(r, 2);
    cpu.flag_c = (r >> 15) & 1;
}
// MULU.W src,Dn: the unsigned product of the low words, 32 bits.
MACHINE_INLINE void mulu_w(int n, uint32_t v) {
    cpu.d[n] = (cpu.d[n] & 0xFFFF) * (v & 0xFFFF);
    m68k_flags_logic(cpu.d[n], 4);
}
// Scc Dn: the low byte all ones when the condition holds, else zero.
MACHINE_INLINE void scc(int n, bool condition) { set_byte(cpu.d[n], condition ? 0xFF : 0); }

}  // namespace drawing_ops
