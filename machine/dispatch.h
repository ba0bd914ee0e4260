// The handler table of translated routines, the PC index, the machine reset and
// the frame dispatcher: the machine's interface to the host shell.
#pragma once
#include <cstdint>

#include "machine/cpu.h"

constexpr uint32_t kImageBase = 0x040000;
constexpr uint32_t kImageSize = 44288;          // $AD00 bytes, copied to $040000 at reset
constexpr uint32_t kCodeStart = 0x040008;       // first PC of the translated range
constexpr uint32_t kCodeEnd = 0x04ACFE;         // just past the translated range
constexpr uint32_t kPcIndexEntries = 22140;     // one per even PC from $040008 to $04ACFE

using RoutineFn = void (*)();

struct HandlerEntry {
    uint32_t first_pc;
    uint32_t end_pc;
    RoutineFn routine;
};

// The program the machine runs: the image copied to $040000 at every reset and
// the handler table in ascending, non-overlapping order. Set before a reset.
void emu_set_program(const uint8_t* image, const HandlerEntry* table, uint32_t count);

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

int emu_folder_has_main(const char* folder);
// How the reset's check that the game and saves folders lie apart compares one
// name of a path with another: exactly, unless the host supplies a comparison
// of its own (one that ignores case where file names do); nullptr restores the
// exact one. The host's own check of the saves folder uses the same.
using FolderNameEqualFn = bool (*)(const char* a, const char* b);
void emu_set_folder_name_equal(FolderNameEqualFn equal);
bool emu_folder_names_equal(const char* a, const char* b);
int emu_reset_machine(const char* game, const char* saves, char* message, uint32_t message_size);
int emu_run_frame();
const uint32_t* video_front_frame(int32_t* width, int32_t* height);
// A count that moves on whenever the front frame's picture changes: the same
// count means the same picture. With `rows`, also the count at which each row
// of the picture last changed (a row changed since count c has a larger one).
uint64_t video_front_writes(const uint64_t** rows = nullptr);
uint32_t audio_pull_frames(int16_t* destination, uint32_t max_frames);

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
