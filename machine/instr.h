// The instruction vocabulary of the translated routines of every game layer:
// one helper per 68000 operation, setting the condition codes as the
// instruction does, with its operands in the order the instruction is written,
// the source first and then the destination:
//
//   add_w(D{7}, D{0})            ADD.W D7,D0
//   mulu_w(40, D{6})             MULU.W #40,D6
//   move_w(cpu.d[5], Mem{a})     MOVE.W D5,<a>
//   lsl_w(6, D{7})               LSL.W #6,D7
//
// A destination register is a D{n} or an A{n} and a memory destination a
// Mem{address}, never a bare number, so that a register and a value cannot be
// swapped without a compile error. A source is any value (an immediate, a
// memory read, cpu.d[n]) or a register. Also here: the branch conditions, DBF
// and DBcc, and the fixed form of an OS call.
#pragma once
#include <cstdint>

#include "machine/routine.h"

// ---- Operands ---------------------------------------------------------------

// Data register Dn and address register An.
struct D {
    int n;
};
struct A {
    int n;
};
// A memory operand at an address the caller has formed.
struct Mem {
    uint32_t address;
};
// A source operand: a value, or the whole of a register.
struct Src {
    uint32_t v;
    MACHINE_INLINE Src(uint32_t value) : v(value) {}
    MACHINE_INLINE Src(D r) : v(cpu.d[r.n]) {}
    MACHINE_INLINE Src(A r) : v(cpu.a[r.n]) {}
};

// The low byte, the low word or the whole of Dn takes a result of the size.
MACHINE_INLINE void write_sized(D r, uint32_t v, int size) {
    if (size == 1) set_byte(cpu.d[r.n], v);
    else if (size == 2) set_word(cpu.d[r.n], v);
    else cpu.d[r.n] = v;
}
MACHINE_INLINE uint32_t read_sized(Mem m, int size) {
    return size == 1 ? mem_read8(m.address) : size == 2 ? mem_read16(m.address) : mem_read32(m.address);
}
MACHINE_INLINE void write_sized(Mem m, uint32_t v, int size) {
    if (size == 1) mem_write8(m.address, v);
    else if (size == 2) mem_write16(m.address, v);
    else mem_write32(m.address, v);
}

// The effective addresses d8(An,Dm.W) and disp(base,index.W): the index word
// sign-extended.
MACHINE_INLINE uint32_t indexed(A an, D dm, int32_t d8 = 0) {
    return cpu.a[an.n] + sext16(cpu.d[dm.n]) + static_cast<uint32_t>(d8);
}
MACHINE_INLINE uint32_t index_w(uint32_t base, uint32_t index, int32_t disp) {
    return base + sext16(index) + static_cast<uint32_t>(disp);
}

// ---- Moves ------------------------------------------------------------------

// MOVE and MOVEQ: N and Z from the value, V and C cleared, X kept.
MACHINE_INLINE void move_b(Src s, D d) { set_byte(cpu.d[d.n], s.v); m68k_flags_logic(s.v, 1); }
MACHINE_INLINE void move_w(Src s, D d) { set_word(cpu.d[d.n], s.v); m68k_flags_logic(s.v, 2); }
MACHINE_INLINE void move_l(Src s, D d) { cpu.d[d.n] = s.v; m68k_flags_logic(s.v, 4); }
MACHINE_INLINE void move_b(Src s, Mem m) { m68k_flags_logic(s.v, 1); mem_write8(m.address, s.v); }
MACHINE_INLINE void move_w(Src s, Mem m) { m68k_flags_logic(s.v, 2); mem_write16(m.address, s.v); }
MACHINE_INLINE void move_l(Src s, Mem m) { m68k_flags_logic(s.v, 4); mem_write32(m.address, s.v); }
// MOVE.L <src>,-(A7).
MACHINE_INLINE void push_l(Src s) { m68k_flags_logic(s.v, 4); m68k_push32(s.v); }
// MOVE.W <src>,-(An).
MACHINE_INLINE void push_w(Src s, A an) {
    cpu.a[an.n] -= 2;
    move_w(s, Mem{cpu.a[an.n]});
}
// The step of An in a byte (An)+ or -(An): 1, but 2 for A7, which the 68000
// keeps even as the stack pointer.
MACHINE_INLINE uint32_t byte_step(A an) { return an.n == 7 ? 2 : 1; }
// The source operands (An)+ of a word and of a byte.
MACHINE_INLINE uint32_t pop_w(A an) {
    uint32_t v = mem_read16(cpu.a[an.n]);
    cpu.a[an.n] += 2;
    return v;
}
MACHINE_INLINE uint32_t read8_postinc(A an) {
    uint32_t v = mem_read8(cpu.a[an.n]);
    cpu.a[an.n] += byte_step(an);
    return v;
}
// MOVE.B (As)+,(Ad)+: the source's step comes first, so that with As = Ad the
// byte is written at the stepped address.
MACHINE_INLINE void copy_byte(A as, A ad) {
    uint32_t v = read8_postinc(as);
    move_b(v, Mem{cpu.a[ad.n]});
    cpu.a[ad.n] += byte_step(ad);
}
// EXG.
MACHINE_INLINE void exg(A x, A y) {
    uint32_t t = cpu.a[x.n];
    cpu.a[x.n] = cpu.a[y.n];
    cpu.a[y.n] = t;
}
MACHINE_INLINE void exg(D x, D y) {
    uint32_t t = cpu.d[x.n];
    cpu.d[x.n] = cpu.d[y.n];
    cpu.d[y.n] = t;
}
// SWAP Dn.
MACHINE_INLINE void swap(D d) {
    cpu.d[d.n] = (cpu.d[d.n] << 16) | (cpu.d[d.n] >> 16);
    m68k_flags_logic(cpu.d[d.n], 4);
}
// Scc Dn: the low byte all ones when the condition holds, else zero.
MACHINE_INLINE void scc(bool condition, D d) { set_byte(cpu.d[d.n], condition ? 0xFF : 0x00); }

// ---- Compare and test -------------------------------------------------------

// CMP / CMPI / CMPA / TST: the flags of destination - source.
MACHINE_INLINE void cmp(uint32_t source, uint32_t destination, int size) { m68k_flags_cmp(source, destination, size); }
MACHINE_INLINE void cmp_w(Src s, D d) { m68k_flags_cmp(s.v & 0xFFFF, cpu.d[d.n] & 0xFFFF, 2); }
MACHINE_INLINE void tst(uint32_t v, int size) { m68k_flags_logic(v, size); }
// BTST #bit,<value>: Z from the bit.
MACHINE_INLINE void btst(int bit, uint32_t v) { cpu.flag_z = ((v >> bit) & 1) == 0; }
// BSET and BCLR: Z from the old bit, then the bit set or cleared; the bit
// number is taken modulo 32 in a register and modulo 8 in memory.
MACHINE_INLINE void bset(Src bit, D d) {
    int b = static_cast<int>(bit.v & 31);
    btst(b, cpu.d[d.n]);
    cpu.d[d.n] |= 1u << b;
}
MACHINE_INLINE void bset(Src bit, Mem m) {
    uint32_t v = mem_read8(m.address);
    int b = static_cast<int>(bit.v & 7);
    btst(b, v);
    mem_write8(m.address, v | (1u << b));
}
MACHINE_INLINE void bclr(Src bit, Mem m) {
    uint32_t v = mem_read8(m.address);
    int b = static_cast<int>(bit.v & 7);
    btst(b, v);
    mem_write8(m.address, v & ~(1u << b));
}
// BCHG: Z from the old bit, then the bit inverted (modulo 32 in a register,
// modulo 8 in memory).
MACHINE_INLINE void bchg(Src bit, D d) {
    int b = static_cast<int>(bit.v & 31);
    btst(b, cpu.d[d.n]);
    cpu.d[d.n] ^= 1u << b;
}
MACHINE_INLINE void bchg(Src bit, Mem m) {
    uint32_t v = mem_read8(m.address);
    int b = static_cast<int>(bit.v & 7);
    btst(b, v);
    mem_write8(m.address, v ^ (1u << b));
}

// ---- Arithmetic -------------------------------------------------------------

// ADD, ADDQ, ADDI and SUB, SUBQ, SUBI into a data register or memory: X N Z V C.
MACHINE_INLINE void add_b(Src s, D d) { set_byte(cpu.d[d.n], m68k_add(s.v, cpu.d[d.n], 1)); }
MACHINE_INLINE void add_w(Src s, D d) { set_word(cpu.d[d.n], m68k_add(s.v, cpu.d[d.n], 2)); }
MACHINE_INLINE void add_l(Src s, D d) { cpu.d[d.n] = m68k_add(s.v, cpu.d[d.n], 4); }
MACHINE_INLINE void sub_b(Src s, D d) { set_byte(cpu.d[d.n], m68k_sub(s.v, cpu.d[d.n], 1)); }
MACHINE_INLINE void sub_w(Src s, D d) { set_word(cpu.d[d.n], m68k_sub(s.v, cpu.d[d.n], 2)); }
MACHINE_INLINE void sub_l(Src s, D d) { cpu.d[d.n] = m68k_sub(s.v, cpu.d[d.n], 4); }
MACHINE_INLINE void add_b(Src s, Mem m) { mem_write8(m.address, m68k_add(s.v, mem_read8(m.address), 1)); }
MACHINE_INLINE void add_w(Src s, Mem m) { mem_write16(m.address, m68k_add(s.v, mem_read16(m.address), 2)); }
MACHINE_INLINE void add_l(Src s, Mem m) { mem_write32(m.address, m68k_add(s.v, mem_read32(m.address), 4)); }
MACHINE_INLINE void sub_b(Src s, Mem m) { mem_write8(m.address, m68k_sub(s.v, mem_read8(m.address), 1)); }
MACHINE_INLINE void sub_w(Src s, Mem m) { mem_write16(m.address, m68k_sub(s.v, mem_read16(m.address), 2)); }
MACHINE_INLINE void sub_l(Src s, Mem m) { mem_write32(m.address, m68k_sub(s.v, mem_read32(m.address), 4)); }
// NEG.W Dn.
MACHINE_INLINE void neg_w(D d) { set_word(cpu.d[d.n], m68k_sub(cpu.d[d.n], 0, 2)); }
// EXT.W Dn and EXT.L Dn.
MACHINE_INLINE void ext_w(D d) {
    uint32_t w = sext8(cpu.d[d.n]) & 0xFFFF;
    set_word(cpu.d[d.n], w);
    m68k_flags_logic(w, 2);
}
MACHINE_INLINE void ext_l(D d) {
    cpu.d[d.n] = sext16(cpu.d[d.n]);
    m68k_flags_logic(cpu.d[d.n], 4);
}
// MULU.W and MULS.W <src>,Dn: the 32-bit product of the low words.
MACHINE_INLINE void mulu_w(Src s, D d) {
    cpu.d[d.n] = (s.v & 0xFFFF) * (cpu.d[d.n] & 0xFFFF);
    m68k_flags_logic(cpu.d[d.n], 4);
}
MACHINE_INLINE void muls_w(Src s, D d) {
    int32_t p = static_cast<int32_t>(static_cast<int16_t>(s.v)) * static_cast<int16_t>(cpu.d[d.n]);
    cpu.d[d.n] = static_cast<uint32_t>(p);
    m68k_flags_logic(cpu.d[d.n], 4);
}

// ---- Logic ------------------------------------------------------------------

// AND, OR, EOR (and their immediate forms) into a data register, NOT: N and Z
// of the result, V and C cleared.
MACHINE_INLINE void and_b(Src s, D d) {
    uint32_t r = cpu.d[d.n] & s.v & 0xFF;
    set_byte(cpu.d[d.n], r);
    m68k_flags_logic(r, 1);
}
MACHINE_INLINE void and_w(Src s, D d) {
    uint32_t r = cpu.d[d.n] & s.v & 0xFFFF;
    set_word(cpu.d[d.n], r);
    m68k_flags_logic(r, 2);
}
MACHINE_INLINE void and_l(Src s, D d) {
    cpu.d[d.n] &= s.v;
    m68k_flags_logic(cpu.d[d.n], 4);
}
MACHINE_INLINE void or_w(Src s, D d) {
    uint32_t r = (cpu.d[d.n] | s.v) & 0xFFFF;
    set_word(cpu.d[d.n], r);
    m68k_flags_logic(r, 2);
}
MACHINE_INLINE void eor_w(Src s, D d) {
    uint32_t r = (cpu.d[d.n] ^ s.v) & 0xFFFF;
    set_word(cpu.d[d.n], r);
    m68k_flags_logic(r, 2);
}
MACHINE_INLINE void not_w(D d) {
    uint32_t r = ~cpu.d[d.n] & 0xFFFF;
    set_word(cpu.d[d.n], r);
    m68k_flags_logic(r, 2);
}

// ---- Shifts and rotates -----------------------------------------------------
// The count is an immediate or a register, taken modulo 64. A count of 0 sets
// N and Z, clears V and C and keeps X.

// LSL.W, LSL.L and LSR.W: the last bit shifted out into C and X, V cleared
// (where ASL sets V when the sign bit changed).
MACHINE_INLINE void lsl_w(Src count, D d) {
    uint32_t k = count.v & 63;
    uint32_t w = cpu.d[d.n] & 0xFFFF;
    if (k == 0) {
        m68k_flags_logic(w, 2);
        return;
    }
    uint8_t out = k <= 16 ? (w >> (16 - k)) & 1 : 0;
    uint32_t r = k < 16 ? (w << k) & 0xFFFF : 0;
    set_word(cpu.d[d.n], r);
    m68k_flags_logic(r, 2);
    cpu.flag_c = cpu.flag_x = out;
}
MACHINE_INLINE void lsl_l(Src count, D d) {
    uint32_t k = count.v & 63;
    uint32_t v = cpu.d[d.n];
    if (k == 0) {
        m68k_flags_logic(v, 4);
        return;
    }
    uint8_t out = k <= 32 ? (v >> (32 - k)) & 1 : 0;
    uint32_t r = k < 32 ? v << k : 0;
    cpu.d[d.n] = r;
    m68k_flags_logic(r, 4);
    cpu.flag_c = cpu.flag_x = out;
}
MACHINE_INLINE void lsr_w(Src count, D d) {
    uint32_t k = count.v & 63;
    uint32_t w = cpu.d[d.n] & 0xFFFF;
    if (k == 0) {
        m68k_flags_logic(w, 2);
        return;
    }
    uint8_t out = k <= 16 ? (w >> (k - 1)) & 1 : 0;
    uint32_t r = k < 16 ? w >> k : 0;
    set_word(cpu.d[d.n], r);
    m68k_flags_logic(r, 2);
    cpu.flag_c = cpu.flag_x = out;
}
// LSR.B and LSR.L.
MACHINE_INLINE void lsr_b(Src count, D d) { write_sized(d, m68k_shift_right(cpu.d[d.n], static_cast<int>(count.v & 63), 1), 1); }
MACHINE_INLINE void lsr_l(Src count, D d) { cpu.d[d.n] = m68k_shift_right(cpu.d[d.n], static_cast<int>(count.v & 63), 4); }
// ASL.W and ASL.L: V set when the sign bit changed on the way.
MACHINE_INLINE void asl_w(Src count, D d) { write_sized(d, m68k_shift_left(cpu.d[d.n], static_cast<int>(count.v & 63), 2), 2); }
MACHINE_INLINE void asl_l(Src count, D d) { cpu.d[d.n] = m68k_shift_left(cpu.d[d.n], static_cast<int>(count.v & 63), 4); }
// ASR.W and ASR.L: the sign bit moves in; counts of the width or more leave
// only sign bits.
MACHINE_INLINE void asr_w(Src count, D d) {
    uint32_t k = count.v & 63;
    int32_t v = static_cast<int16_t>(cpu.d[d.n]);
    uint8_t c = k == 0 ? 0 : k > 16 ? (v < 0 ? 1 : 0) : (static_cast<uint32_t>(v >> (k - 1)) & 1u);
    int32_t r = k >= 16 ? (v < 0 ? -1 : 0) : (v >> k);
    set_word(cpu.d[d.n], static_cast<uint32_t>(r));
    cpu.flag_n = (r >> 15) & 1;
    cpu.flag_z = (r & 0xFFFF) == 0;
    cpu.flag_v = 0;
    cpu.flag_c = c;
    if (k) cpu.flag_x = c;
}
MACHINE_INLINE void asr_l(Src count, D d) {
    uint32_t k = count.v & 63;
    int32_t v = static_cast<int32_t>(cpu.d[d.n]);
    uint8_t c = k == 0 ? 0 : k > 32 ? (v < 0 ? 1 : 0) : (static_cast<uint32_t>(v >> (k - 1)) & 1u);
    int32_t r = k >= 32 ? (v < 0 ? -1 : 0) : (v >> k);
    cpu.d[d.n] = static_cast<uint32_t>(r);
    m68k_flags_logic(cpu.d[d.n], 4);
    cpu.flag_c = c;
    if (k) cpu.flag_x = c;
}
// ROR.W: the bit rotated out last (the new sign bit) into C; X kept.
MACHINE_INLINE void ror_w(Src count, D d) {
    uint32_t k = count.v & 63;
    uint32_t v = cpu.d[d.n] & 0xFFFF;
    uint32_t s = k & 15;
    uint32_t r = s == 0 ? v : ((v >> s) | (v << (16 - s))) & 0xFFFF;
    set_word(cpu.d[d.n], r);
    m68k_flags_logic(r, 2);
    if (k) cpu.flag_c = (r >> 15) & 1;
}

// A flag as a branch on two flags reads it: a byte load of its own. The
// compiler would otherwise test both flags with one wide load of the flag
// bytes, which the host cannot forward from the byte stores that have just set
// them: the load then waits for those stores to reach the cache.
MACHINE_INLINE uint8_t flag_alone(const uint8_t& flag) {
    uint8_t v = flag;
#if defined(__GNUC__) || defined(__clang__)
    asm("" : "+r"(v));
#endif
    return v;
}

// Branch conditions.
MACHINE_INLINE bool cc_eq() { return cpu.flag_z; }
MACHINE_INLINE bool cc_ne() { return !cpu.flag_z; }
MACHINE_INLINE bool cc_mi() { return cpu.flag_n; }
MACHINE_INLINE bool cc_pl() { return !cpu.flag_n; }
MACHINE_INLINE bool cc_cs() { return cpu.flag_c; }
MACHINE_INLINE bool cc_cc() { return !cpu.flag_c; }
MACHINE_INLINE bool cc_lt() { return flag_alone(cpu.flag_n) != flag_alone(cpu.flag_v); }
MACHINE_INLINE bool cc_ge() { return flag_alone(cpu.flag_n) == flag_alone(cpu.flag_v); }
MACHINE_INLINE bool cc_gt() { return !flag_alone(cpu.flag_z) && flag_alone(cpu.flag_n) == flag_alone(cpu.flag_v); }
MACHINE_INLINE bool cc_le() { return flag_alone(cpu.flag_z) || flag_alone(cpu.flag_n) != flag_alone(cpu.flag_v); }
MACHINE_INLINE bool cc_hi() { return !flag_alone(cpu.flag_c) && !flag_alone(cpu.flag_z); }
MACHINE_INLINE bool cc_ls() { return flag_alone(cpu.flag_c) || flag_alone(cpu.flag_z); }

// DBF Dn: the low word counts down; answers true while the loop goes on.
MACHINE_INLINE bool dbf(D d) {
    uint32_t w = (cpu.d[d.n] - 1) & 0xFFFF;
    set_word(cpu.d[d.n], w);
    return w != 0xFFFF;
}
// DBcc Dn: when the condition holds the loop ends; else as DBF. Answers true
// to branch.
MACHINE_INLINE bool dbcc(bool condition, D d) { return !condition && dbf(d); }

// Plain case label for an instruction start that no native jump targets.
#define AT_ALSO(pc) case pc:

// The fixed form of an OS call, four instructions:
//   MOVE.L A6,-(A7); MOVEA.L <base>,A6; JSR lvo(A6); MOVEA.L (A7)+,A6
// exec's base comes from the long at 4 (MOVEA.L $4.W: 12 bytes in all), the
// others from their cell (MOVEA.L abs.L: 14 bytes). pc is the first instruction.
#define EXEC_CALL(pc, lvo_offset)                                    \
    AT(pc) : cyc(14); push_l(A{6});                                  \
    AT_ALSO(pc + 2) cyc(16); cpu.a[6] = mem_read32(0x4);             \
    AT_ALSO(pc + 6) cyc(24); CALL_NEXT(cpu.a[6] + (lvo_offset), pc + 10); \
    AT_ALSO(pc + 10) cyc(12); cpu.a[6] = m68k_pop32();
#define LIB_CALL(pc, base_cell, lvo_offset)                          \
    AT(pc) : cyc(14); push_l(A{6});                                  \
    AT_ALSO(pc + 2) cyc(20); cpu.a[6] = mem_read32(base_cell);       \
    AT_ALSO(pc + 8) cyc(24); CALL_NEXT(cpu.a[6] + (lvo_offset), pc + 12); \
    AT_ALSO(pc + 12) cyc(12); cpu.a[6] = m68k_pop32();
