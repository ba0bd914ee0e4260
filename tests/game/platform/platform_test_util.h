// Shared set-up of the platform layer's tests: calling one translated routine
// as a JSR would and running the machine until it returns, and a machine that
// has run the real start-up against the OS emulation.
#pragma once
#include <cstdint>
#include <vector>

#include "game/platform/platform.h"
#include "harness/harness.h"
#include "machine/cpu.h"
#include "machine/input.h"
#include "machine/memory.h"
#include "machine/ops.h"
#include "machine/routine.h"

// A return address no routine covers: a call is over when the PC gets there.
constexpr uint32_t kReturnSentinel = 0x4ACF0;

// Pushes the sentinel as the return address and enters pc.
inline void begin_call(uint32_t pc) {
    m68k_push32(kReturnSentinel);
    cpu.pc = pc;
}

// Steps the machine until the call has returned; false when the machine
// stopped or the steps ran out first (the call can then be run on).
inline bool run_until_return(Harness& h, int64_t max_steps = 4000000) {
    for (int64_t i = 0; i < max_steps; ++i) {
        if ((cpu.pc & 0xFFFFFF) == kReturnSentinel) return true;
        if (!h.step()) return false;
    }
    return (cpu.pc & 0xFFFFFF) == kReturnSentinel;
}

// A JSR to pc run to its return.
inline bool call_routine(Harness& h, uint32_t pc, int64_t max_steps = 4000000) {
    begin_call(pc);
    return run_until_return(h, max_steps);
}

// An exec call through its library vector, as the game makes it.
inline uint32_t exec_call(Harness& h, int32_t lvo, uint32_t d0, uint32_t d1, uint32_t a1) {
    cpu.d[0] = d0;
    cpu.d[1] = d1;
    cpu.a[1] = a1;
    call_routine(h, 0xF20000u + static_cast<uint32_t>(lvo));
    return cpu.d[0];
}

// One dispatch of the routine at pc (chip events that are due run first).
inline void dispatch_once(Harness& h) {
    while (run_state == kRunning && cpu.cycles >= cpu.next_event_cycle) h.step();
    h.step();
}

// What the machine runs once a call has returned: a loop on the spot (BRA.S to
// itself), so that frames can go on.
inline void idle_loop() {
    for (;;) {
        cyc(10);
        if (leave_at(kReturnSentinel)) return;
    }
}

// Stubs for the routines of later layers that the platform layer calls, and
// the idle loop at the return sentinel.
inline void add_later_layer_stubs(Harness& h) {
    h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
    h.add_stub(kSndStartup);
    h.add_stub(kSndShutdown);
    h.add_stub(kSndVoiceRestart);
    h.add_stub(kSndFrameTick);
}

// Runs frames from the idle loop and comes back to it: a frame ends with the
// vertical-blank interrupt just taken, whose server must run before the test
// makes its next call.
inline int run_frames_to_idle(Harness& h, int frames) {
    int n = h.run_frames(frames);
    return run_until_return(h) ? n : -1;
}

// Resets the machine on the game's map and runs sys_startup as the
// interpreter's start would: startup_sp names the long with the exit return.
inline bool start_platform(Harness& h) {
    if (h.reset() != 0) return false;
    mem_write32(kStartupSp, cpu.a[7]);
    return call_routine(h, kSysStartup);
}

inline uint32_t peek32(uint32_t a) { return mem_peek32(a); }
inline uint16_t peek16(uint32_t a) { return mem_peek16(a); }
inline uint8_t peek8(uint32_t a) { return mem_peek8(a); }

