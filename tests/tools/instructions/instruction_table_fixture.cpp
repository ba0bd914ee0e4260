// A source that the instruction table's test preprocesses as the build does the
// game's: a routine and its part, each entered by a switch on cpu.pc, beside
// ordinary switches on other values (before any routine, inside the routine's
// own instructions and after it). Only the routine's labels are instruction
// starts (instruction_table_fixture_starts.txt lists them).
#include <cstdint>

#include "machine/instr.h"
#include "machine/routine.h"

enum class Shape { kNone, kSquare, kRound };

// A helper before any routine, its labels small numbers.
int helper_before(int shape) {
    switch (shape) {
    case 1:
        return 10;
    case 4:
        return 40;
    default:
        return 0;
    }
}

// A helper whose labels are no numbers at all.
static int helper_shape(Shape shape) {
    switch (shape) {
    case Shape::kSquare:
        return 4;
    case Shape::kRound: {
        return 1;
    }
    default:
        return 0;
    }
}

// Two instructions that the routine writes through one macro, as the game's
// OS calls are.
#define TWO_MOVES(pc)                  \
    AT(pc) : cyc(4); cpu.d[2] = 0;     \
    AT_ALSO(pc + 2) cyc(4); cpu.d[3] = 0;

// range $050000-$050020
void fixture_routine() {
    switch (cpu.pc) {
    AT(0x050000):  // MOVEQ #1,D0
        cyc(4);
        cpu.d[0] = 1;
    AT(0x050002):  // ANDI.W #3,D0 (the work then picks by the value)
        cyc(8);
        switch (cpu.d[0] & 3) {
        case 1:
            cpu.d[1] = static_cast<uint32_t>(helper_before(1));
            break;
        case 2: {
            const char* braces = "} case 6: {";
            cpu.d[1] = braces[0] == '}' ? 2 : 0;
            break;
        }
        default:
            break;
        }
    TWO_MOVES(0x050004)
    AT(0x050008):  // RTS
        cyc(16);
        RTS();
    BAD_ENTRY();
    }
}

// A part of the routine's range, behind its last instruction.
void fixture_routine_part() {
    switch (cpu.pc) {
    AT(0x050010):  // MOVEQ #0,D0
        cyc(4);
        cpu.d[0] = static_cast<uint32_t>(helper_shape(Shape::kRound));
    AT(0x050012):  // RTS
        cyc(16);
        RTS();
    BAD_ENTRY();
    }
}

// A helper after the routine, its labels small numbers again.
int helper_after(int value) {
    switch (value) {
    case 1:
        return value + 1;
    case 4:
        return value * 2;
    default:
        return 0;
    }
}
