/*
 * Moves the CPU between user and supervisor mode for SR writes, exceptions, RTE and interrupts.
 * Each change of the S bit swaps a[7] with inactive_sp, so the two must change together.
 * Interrupts and non-fatal traps go through m68k_exception, whose six-byte frame m68k_rte pops.
 */
#include "machine/cpu.h"

#include "machine/fatal.h"
#include "machine/memory.h"

CpuState cpu;

// Leaves the S bit alone: the callers compare it with cpu.supervisor to decide on the stack swap.
static void split_sr_flags(uint32_t value) {
    cpu.flag_x = (value >> 4) & 1;
    cpu.flag_n = (value >> 3) & 1;
    cpu.flag_z = (value >> 2) & 1;
    cpu.flag_v = (value >> 1) & 1;
    cpu.flag_c = value & 1;
    cpu.trace = (value >> 15) & 1;
    cpu.int_mask = (value >> 8) & 7;
}

void m68k_set_sr(uint32_t value) {
    split_sr_flags(value);
    uint8_t s = (value >> 13) & 1;
    if (s != cpu.supervisor) {
        uint32_t t = cpu.a[7];
        cpu.a[7] = cpu.inactive_sp;
        cpu.inactive_sp = t;
        cpu.supervisor = s;
    }
    // A lowered mask may let a waiting interrupt in, so the next event is made due now.
    cpu.next_event_cycle = cpu.cycles;
}

void m68k_exception(int vector, int new_mask) {
    // Copied before S, T and the mask change, so that RTE can bring back the interrupted state.
    uint16_t sr = m68k_get_sr();
    if (!cpu.supervisor) {
        uint32_t t = cpu.a[7];
        cpu.a[7] = cpu.inactive_sp;
        cpu.inactive_sp = t;
        cpu.supervisor = 1;
    }
    cpu.trace = 0;
    if (new_mask >= 0) cpu.int_mask = new_mask & 7;
    uint32_t sp = cpu.a[7];
    cpu.a[7] = sp - 4;
    mem_write16(sp - 4, cpu.pc >> 16);
    mem_write16(sp - 2, cpu.pc & 0xFFFF);
    cpu.a[7] = sp - 6;
    mem_write16(sp - 6, sr);
    cpu.pc = mem_read32_any(static_cast<uint32_t>(vector & 0xFF) * 4);
    cpu.cycles += 44;
}

void m68k_rte() {
    uint16_t sr = mem_read16(cpu.a[7]);
    cpu.a[7] += 2;
    cpu.pc = mem_read32_any(cpu.a[7]);
    cpu.a[7] += 4;
    split_sr_flags(sr);
    uint8_t s = (sr >> 13) & 1;
    if (s != cpu.supervisor) {
        // The frame is already popped, so the stack pointer put away here lies past it.
        uint32_t t = cpu.inactive_sp;
        cpu.inactive_sp = cpu.a[7];
        cpu.a[7] = t;
        cpu.supervisor = s;
    }
    cpu.next_event_cycle = cpu.cycles;
}

void m68k_trap(int vector) {
    uint32_t pc = cpu.pc;
    if (vector == 0 || vector == 4 || vector == 10 || vector == 11) {
        emu_fatal_error("CPU exception %d (illegal instruction or reset) at $%06X.", vector, pc);
    } else if (vector < 32 && vector != 5 && vector != 6 && vector != 7) {
        emu_fatal_error("CPU exception %d at $%06X.", vector, pc);
    } else {
        m68k_exception(vector, -1);
    }
}

int m68k_interrupt_level(uint16_t intena, uint16_t intreq) {
    if (!(intena & 0x4000)) return 0;
    uint16_t active = intena & intreq & 0x3FFF;
    if (active & 0x2000) return 6;
    if (active & 0x1800) return 5;
    if (active & 0x0780) return 4;
    if (active & 0x0070) return 3;
    if (active & 0x0008) return 2;
    if (active & 0x0007) return 1;
    return 0;
}

void m68k_take_interrupt(uint16_t intena, uint16_t intreq) {
    int level = m68k_interrupt_level(intena, intreq);
    // Level 3 takes vector 27 (address $6C) and sets the mask to 3, which holds off further level
    // 3 requests.
    if (level > cpu.int_mask) m68k_exception(24 + level, level);
}
