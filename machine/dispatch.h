// The handler table of translated routines, the PC index and the frame
// dispatcher's steps. What the host shell calls is in machine/host_interface.h.
#pragma once
#include <cstdint>

#include "machine/cpu.h"
#include "machine/program.h"

constexpr uint32_t kPcIndexEntries = 22140;     // one per even PC from $040008 to $04ACFE

extern const HandlerEntry* handler_table;
extern uint32_t handler_count;
// The PC index: for each even PC of the translated range, 1 + the handler table
// entry that covers it, 0 for none.
extern uint16_t* pc_index;
// The same index resolved to the routines themselves (nullptr for none), so that
// a dispatch is one table load: built from pc_index at every reset.
extern RoutineFn* pc_routines;
extern char game_folder[1024];
extern char saves_folder[1024];

// Routine for a PC, nullptr when none covers it (odd, outside the range, or data).
// The offset from the range's start wraps for a PC below it, so one compare tests both ends.
inline RoutineFn emu_routine_at(uint32_t pc) {
    uint32_t offset = (pc & 0xFFFFFF) - kCodeStart;
    if ((pc & 1) || offset >= kCodeEnd - kCodeStart || !pc_routines) return nullptr;
    return pc_routines[offset / 2];
}

// The two halves of a dispatcher step, which emu_run_frame repeats: the chip
// event (advance the chips, take a due interrupt, find the next event) and one
// dispatch on pc (a routine, an OS-area trap or the "jumped to" error).
void emu_chip_event_step();
void emu_dispatch();

// A check point's due event, worked where the routine stands: the chips are
// brought up to the CPU's time and the next event found, as the dispatcher's
// event step would, for as long as that step would do nothing more. Answers true
// when the routine must still leave, its PC being the resume address: an
// interrupt above the mask is pending, the frame has ended or the machine has
// stopped, and the dispatcher's own step (which then finds the chips already up
// to time) takes it from there.
bool emu_check_point_event();

// Calls and jumps run in place nest C++ frames: past kMaxCallsInPlace of them
// (or at once, while emu_set_calls_in_place has them off) a call or a jump
// leaves for the dispatcher, as every one once did.
constexpr int kMaxCallsInPlace = 64;
extern int emu_calls_in_place;        // how deep they nest now
extern int emu_calls_in_place_limit;  // kMaxCallsInPlace, or 0 when they are off

// Whether a routine's calls and jumps run from where they stand (the default,
// and a reset's). Off, every call and jump leaves for the dispatcher, whose
// steps then see each routine entered, as tools that watch the entries need.
void emu_set_calls_in_place(bool on);

// The OS trap for a pc in the OS area; false, with nothing done, for any other.
bool emu_os_trap_at_pc();

// One dispatch on pc but for its error: the routine that covers pc, entered at
// the masked PC (the 68000 ignores address bits 24-31), or the OS-area trap.
// False, with nothing done, for any other PC. The dispatcher's step and a
// call run in place both take it.
inline bool emu_dispatch_known() {
    if (RoutineFn routine = emu_routine_at(cpu.pc)) {
        cpu.pc &= 0xFFFFFF;
        routine();
        return true;
    }
    return emu_os_trap_at_pc();
}

// Called by a routine whose entry test finds no instruction start at pc.
void emu_bad_entry_error();
