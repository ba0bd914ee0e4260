// Fixed entry points of the engine that do nothing on this machine or hand back
// a fixed value: the empty statement, the value hooks, the main file's name, the
// machine constants, the time-of-day seed and the palette hook.
#include "machine/instr.h"
#include "game/platform/platform.h"

// range $40C86-$40C88
void sys_hook_send_triple() {
    switch (cpu.pc) {
    AT(0x40C86):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $40C88-$40C8A
void sys_hook_receive_triple() {
    switch (cpu.pc) {
    AT(0x40C88):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $40C8A-$40C92
void sys_main_file_name() {
    switch (cpu.pc) {
    AT(0x40C8A):  // LEA $40C92,A0
        cyc(12); cpu.a[0] = kMainFileName;
    AT(0x40C90):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $40C9C-$40C9E
void sys_script_loaded_hook() {
    switch (cpu.pc) {
    AT(0x40C9C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $40F46-$40F4C
void sys_machine_constant_large() {
    switch (cpu.pc) {
    AT(0x40F46):  // MOVE.W #$0BB8,D0
        cyc(8); move_w(3000, D{0});
    AT(0x40F4A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $40F4C-$40F52
void sys_machine_constant_small() {
    switch (cpu.pc) {
    AT(0x40F4C):  // MOVE.W #$0064,D0
        cyc(8); move_w(100, D{0});
    AT(0x40F50):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The low byte of CIA-A's time-of-day counter, then its middle byte.
// range $40F52-$40F62
void sys_time_seed() {
    switch (cpu.pc) {
    AT(0x40F52):  // MOVE.B $BFE801,D0
        CHECK_IO(0x40F52);
        cyc(16); move_b(mem_read8(0xBFE801), D{0});
    AT(0x40F58):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x40F5A):  // MOVE.B $BFE901,D0
        CHECK_IO(0x40F5A);
        cyc(16); move_b(mem_read8(0xBFE901), D{0});
    AT(0x40F60):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $40F62-$40F64
void sys_palette_hook() {
    switch (cpu.pc) {
    AT(0x40F62):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
