// What the machine calls in the OS emulation that runs above it. The OS attaches
// itself once at start-up (os_attach), before the first reset; the machine knows
// nothing more of it than these three entries and the area its traps cover.
#pragma once
#include <cstdint>

// A PC in $F00000-$F7FFFF is an OS trap: the stubs, the structures and the
// libraries' call areas all lie in this half megabyte.
constexpr uint32_t kTrapAreaMask = 0xF80000;
constexpr uint32_t kTrapAreaBase = 0xF00000;

struct OsLink {
    void (*reset)();                 // the OS's part of the machine reset, after the chips'
    void (*trap)(uint32_t address);  // the dispatcher's step for a PC in the trap area
    void (*frame_update)();          // at each vertical blank, after the copper restarts
};

// Attaches the OS (nullptr detaches it). A reset without an OS attached fails
// with a message, so a program cannot start the game with no OS below it.
void emu_attach_os(const OsLink* link);
extern const OsLink* emu_os;
