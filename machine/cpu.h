// The 68000 register block, the status register and the CPU operations that
// translated routines, the dispatcher and the OS emulation share.
#pragma once
#include <cstdint>

struct CpuState {
    uint32_t d[8];          // D0-D7
    uint32_t a[8];          // A0-A7; A7 is always the active stack pointer
    uint32_t pc;            // next instruction; stored as written, the dispatcher masks it
    uint32_t inactive_sp;   // the stack pointer of the mode not in force
    uint8_t flag_x, flag_n, flag_z, flag_v, flag_c;   // each 0 or 1
    uint8_t supervisor;     // S bit
    uint8_t trace;          // T bit: kept and stacked, never taken
    uint8_t int_mask;       // 0-7
    int64_t cycles;         // 68000 cycles since reset (7,093,790 a second)
    int64_t next_event_cycle;  // at or past this the dispatcher advances the chips
};

extern CpuState cpu;

// Status register assembled from the flag bytes: T<<15 | S<<13 | mask<<8 | X N Z V C.
inline uint16_t m68k_get_sr() {
    return static_cast<uint16_t>((cpu.trace << 15) | (cpu.supervisor << 13) | ((cpu.int_mask & 7) << 8) |
                                 (cpu.flag_x << 4) | (cpu.flag_n << 3) | (cpu.flag_z << 2) |
                                 (cpu.flag_v << 1) | cpu.flag_c);
}

// MOVE to SR / ORI to SR: splits bits 0-15 of value into the flag bytes, swaps the
// stack pointers when S changes and forces an event check. Adds no cycles.
void m68k_set_sr(uint32_t value);

// Exception entry: supervisor mode, six-byte frame (SR then PC) on the supervisor
// stack, PC from vector*4, 44 cycles. new_mask < 0 keeps the interrupt mask.
void m68k_exception(int vector, int new_mask);
// Return from exception: pops SR and PC, restores the mode, forces an event check.
void m68k_rte();
// Instruction exception raised by translated code after it set pc to the faulting
// instruction: vectors 5, 6, 7 and 32-255 are taken, the others are fatal.
void m68k_trap(int vector);
// Interrupt level (0-6) of the requests enabled in INTENA, highest group first;
// 0 when the master enable (bit 14) is clear.
int m68k_interrupt_level(uint16_t intena, uint16_t intreq);
// The dispatcher's interrupt step: takes the pending level when it is above the mask.
void m68k_take_interrupt(uint16_t intena, uint16_t intreq);
