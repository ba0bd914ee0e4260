// Instruction helpers shared by the translated routines of every game layer:
// register and memory moves that set the condition codes as MOVE does, the
// branch conditions, DBF, and the fixed four-instruction form of an OS call.
#pragma once
#include <cstdint>

#include "machine/routine.h"

// MOVE to a data register (N and Z from the value, V and C cleared).
MACHINE_INLINE void mov_d_b(int n, uint32_t v) { set_byte(cpu.d[n], v); m68k_flags_logic(v, 1); }
MACHINE_INLINE void mov_d_w(int n, uint32_t v) { set_word(cpu.d[n], v); m68k_flags_logic(v, 2); }
MACHINE_INLINE void mov_d_l(int n, uint32_t v) { cpu.d[n] = v; m68k_flags_logic(v, 4); }
// MOVE to memory.
MACHINE_INLINE void mov_m_b(uint32_t a, uint32_t v) { m68k_flags_logic(v, 1); mem_write8(a, v); }
MACHINE_INLINE void mov_m_w(uint32_t a, uint32_t v) { m68k_flags_logic(v, 2); mem_write16(a, v); }
MACHINE_INLINE void mov_m_l(uint32_t a, uint32_t v) { m68k_flags_logic(v, 4); mem_write32(a, v); }
// MOVE.L Rn,-(A7) and MOVE.L (A7)+,Dn.
MACHINE_INLINE void push_l(uint32_t v) { m68k_flags_logic(v, 4); m68k_push32(v); }
// CMP / CMPI / TST: flags of destination - source.
MACHINE_INLINE void cmp(uint32_t source, uint32_t destination, int size) { m68k_flags_cmp(source, destination, size); }
MACHINE_INLINE void tst(uint32_t v, int size) { m68k_flags_logic(v, size); }
// BTST: Z from the bit.
MACHINE_INLINE void btst(int bit, uint32_t v) { cpu.flag_z = ((v >> bit) & 1) == 0; }
// BSET on a data register: Z from the old bit, then the bit set.
MACHINE_INLINE void bset_d(int n, int bit) { btst(bit, cpu.d[n]); cpu.d[n] |= 1u << bit; }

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
MACHINE_INLINE bool dbf(int n) {
    uint32_t w = (cpu.d[n] - 1) & 0xFFFF;
    set_word(cpu.d[n], w);
    return w != 0xFFFF;
}

// Plain case label for an instruction start that no native jump targets.
#define AT_ALSO(pc) case pc:

// The fixed form of an OS call, four instructions:
//   MOVE.L A6,-(A7); MOVEA.L <base>,A6; JSR lvo(A6); MOVEA.L (A7)+,A6
// exec's base comes from the long at 4 (MOVEA.L $4.W: 12 bytes in all), the
// others from their cell (MOVEA.L abs.L: 14 bytes). pc is the first instruction.
#define EXEC_CALL(pc, lvo_offset)                                    \
    AT(pc) : cyc(14); push_l(cpu.a[6]);                              \
    AT_ALSO(pc + 2) cyc(16); cpu.a[6] = mem_read32(0x4);             \
    AT_ALSO(pc + 6) cyc(24); CALL_NEXT(cpu.a[6] + (lvo_offset), pc + 10); \
    AT_ALSO(pc + 10) cyc(12); cpu.a[6] = m68k_pop32();
#define LIB_CALL(pc, base_cell, lvo_offset)                          \
    AT(pc) : cyc(14); push_l(cpu.a[6]);                              \
    AT_ALSO(pc + 2) cyc(20); cpu.a[6] = mem_read32(base_cell);       \
    AT_ALSO(pc + 8) cyc(24); CALL_NEXT(cpu.a[6] + (lvo_offset), pc + 12); \
    AT_ALSO(pc + 12) cyc(12); cpu.a[6] = m68k_pop32();
