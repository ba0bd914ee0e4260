// Instruction helpers of the interpreter's routines: the register operations
// that the 68000 instructions of the evaluator and the scheduler need beyond
// machine/instr.h, each setting the condition codes as its instruction does.
// They live in namespace vm_ops, apart from the other layers' helpers of the
// same names; the interpreter's sources take them in with a using-directive.
#pragma once
#include <cstdint>

#include "machine/instr.h"

namespace vm_ops {

// A byte at (An)+.
MACHINE_INLINE uint32_t read8_postinc(int an) {
    uint32_t v = mem_read8(cpu.a[an]);
    cpu.a[an] += 1;
    return v;
}

// LSL.W #count,Dn (count 1-8).
MACHINE_INLINE void lsl_w(int n, int count) {
    uint32_t w = cpu.d[n] & 0xFFFF;
    cpu.flag_c = cpu.flag_x = (w >> (16 - count)) & 1;
    w = (w << count) & 0xFFFF;
    set_word(cpu.d[n], w);
    m68k_flags_logic(w, 2);
    cpu.flag_c = cpu.flag_x;
}

// EXT.W Dn and EXT.L Dn.
MACHINE_INLINE void ext_w(int n) {
    uint32_t w = sext8(cpu.d[n]) & 0xFFFF;
    set_word(cpu.d[n], w);
    m68k_flags_logic(w, 2);
}
MACHINE_INLINE void ext_l(int n) {
    cpu.d[n] = sext16(cpu.d[n]);
    m68k_flags_logic(cpu.d[n], 4);
}

// SWAP Dn.
MACHINE_INLINE void swap_d(int n) {
    cpu.d[n] = (cpu.d[n] << 16) | (cpu.d[n] >> 16);
    m68k_flags_logic(cpu.d[n], 4);
}

// EXG An,Am.
MACHINE_INLINE void exg_a(int x, int y) {
    uint32_t t = cpu.a[x];
    cpu.a[x] = cpu.a[y];
    cpu.a[y] = t;
}

// Scc Dn: the low byte all ones when the condition holds, else zero.
MACHINE_INLINE void scc_d(int n, bool condition) { set_byte(cpu.d[n], condition ? 0xFF : 0x00); }

// Word operations on data registers: the result into the destination's low word.
MACHINE_INLINE void and_w(int src, int dst) {
    uint32_t r = (cpu.d[dst] & cpu.d[src]) & 0xFFFF;
    set_word(cpu.d[dst], r);
    m68k_flags_logic(r, 2);
}
MACHINE_INLINE void or_w(int src, int dst) {
    uint32_t r = (cpu.d[dst] | cpu.d[src]) & 0xFFFF;
    set_word(cpu.d[dst], r);
    m68k_flags_logic(r, 2);
}
MACHINE_INLINE void eor_w(int src, int dst) {
    uint32_t r = (cpu.d[dst] ^ cpu.d[src]) & 0xFFFF;
    set_word(cpu.d[dst], r);
    m68k_flags_logic(r, 2);
}
MACHINE_INLINE void not_w(int n) {
    uint32_t r = ~cpu.d[n] & 0xFFFF;
    set_word(cpu.d[n], r);
    m68k_flags_logic(r, 2);
}
MACHINE_INLINE void add_w(int src, int dst) { set_word(cpu.d[dst], m68k_add(cpu.d[src], cpu.d[dst], 2)); }
MACHINE_INLINE void sub_w(int src, int dst) { set_word(cpu.d[dst], m68k_sub(cpu.d[src], cpu.d[dst], 2)); }
MACHINE_INLINE void neg_w(int n) { set_word(cpu.d[n], m68k_sub(cpu.d[n], 0, 2)); }

// MULS.W Ds,Dd and MULU.W: the 32-bit product of the low words.
MACHINE_INLINE void muls_w(uint32_t src, int dst) {
    int32_t p = static_cast<int32_t>(static_cast<int16_t>(src)) * static_cast<int16_t>(cpu.d[dst]);
    cpu.d[dst] = static_cast<uint32_t>(p);
    m68k_flags_logic(cpu.d[dst], 4);
}
MACHINE_INLINE void mulu_w(uint32_t src, int dst) {
    cpu.d[dst] = (src & 0xFFFF) * (cpu.d[dst] & 0xFFFF);
    m68k_flags_logic(cpu.d[dst], 4);
}

// MOVE.W Dn,-(An) and MOVE.W (An)+,Dn.
MACHINE_INLINE void push_w(int an, uint32_t v) {
    cpu.a[an] -= 2;
    mov_m_w(cpu.a[an], v);
}
MACHINE_INLINE uint32_t pop_w(int an) {
    uint32_t v = mem_read16(cpu.a[an]);
    cpu.a[an] += 2;
    return v;
}

// The address (d8,An,Dm.W) with a zero displacement.
MACHINE_INLINE uint32_t indexed(int an, int dm, int32_t d8 = 0) {
    return cpu.a[an] + sext16(cpu.d[dm]) + static_cast<uint32_t>(d8);
}

// DBcc Dn: when the condition holds the loop ends; else the counter's low word
// counts down and the loop goes on unless it passed 0. Answers true to branch.
MACHINE_INLINE bool dbcc(bool condition, int n) { return !condition && dbf(n); }

}  // namespace vm_ops
