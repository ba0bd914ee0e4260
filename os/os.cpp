#include "os/os.h"

#include "machine/cpu.h"
#include "machine/fatal.h"
#include "machine/input.h"
#include "machine/memory.h"
#include "machine/ops.h"

// The start state of the game program: user mode on the initial user stack, whose
// top holds the return address into the program-exit stub.
void os_init() {
    input_clear_keys();
    mem_poke32(kInitialUserStack, kExitStub);
    cpu.supervisor = 0;
    cpu.a[7] = kInitialUserStack;
    cpu.inactive_sp = kInitialSupervisorStack;
    cpu.int_mask = 0;
    cpu.pc = kProgramEntry;
}

void os_trap(uint32_t address) {
    uint32_t q = address & 0xFFFFFF;
    cpu.cycles += 100;
    if (q == kExitStub) {
        run_state = kProgramEnded;
        cpu.next_event_cycle = cpu.cycles;
        return;
    }
    if (q == 0xF00004) {  // plain return
        cpu.pc = m68k_pop32();
        return;
    }
    emu_fatal_error("The game called $%06X in the OS area, which is not emulated.", q);
}

void os_frame_update() {}
