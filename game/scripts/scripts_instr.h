// Branch conditions and flag-setting helpers of the loading side that the
// shared instruction helpers do not have.
#pragma once
#include "machine/instr.h"


// ADD/SUB into a data register of the given size (flags as the instruction).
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
// ADD/SUB to a long in memory.
MACHINE_INLINE void add_m_l(uint32_t address, uint32_t source) { mem_write32(address, m68k_add(source, mem_read32(address), 4)); }
MACHINE_INLINE void sub_m_l(uint32_t address, uint32_t source) { mem_write32(address, m68k_sub(source, mem_read32(address), 4)); }
// MULU.W #imm,Dn.
MACHINE_INLINE void mulu_w(int n, uint16_t factor) {
    cpu.d[n] = (cpu.d[n] & 0xFFFF) * factor;
    m68k_flags_logic(cpu.d[n], 4);
}
// An effective address d8(An,Xn.W): the index word sign-extended.
MACHINE_INLINE uint32_t index_w(uint32_t base, uint32_t index, int32_t disp) {
    return base + sext16(index) + static_cast<uint32_t>(disp);
}
