// Shared set-up of the interpreter's tests: a machine on the game's map with
// stubs for the routines of layers not built yet, bytecode assembled from the
// text form and poked into memory, calls of single routines with the
// interpreter's registers set, and whole runs through vm_start.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bytecode/assembler.h"
#include "game/interpreter/interpreter.h"
#include "harness/harness.h"
#include "machine/cpu.h"
#include "machine/memory.h"
#include "machine/ops.h"
#include "machine/routine.h"

namespace vmtest {

// A return address no routine covers: a call is over when the PC gets there.
constexpr uint32_t kReturnSentinel = 0x4ACF0;
// Where isolated tests put their bytecode, their object records and table.
constexpr uint32_t kCodeArea = 0x30000;
constexpr uint32_t kObjectTableArea = 0x38000;
constexpr uint32_t kObject0Record = 0x39000;   // variable area of object 0
constexpr uint32_t kObject1Record = 0x3A000;   // of object 6
constexpr uint32_t kObject2Record = 0x3B000;   // of object 12

inline void idle_loop() {
    for (;;) {
        cyc(10);
        if (leave_at(kReturnSentinel)) return;
    }
}

// The element-offset routines, as the descriptor below an array gives them:
// stand-ins until the array layer's own routines are in the map.
void elem_offset(int kind);
inline void elem_byte_stub() { elem_offset(0); }
inline void elem_word_stub() { elem_offset(1); }
inline void elem_string_stub() { elem_offset(2); }

// Stubs for every routine of a later layer that the interpreter calls, and the
// idle loop at the return sentinel.
void add_later_layer_stubs(Harness& h);

// Steps the machine until the call has returned (false: it stopped first).
bool run_until_return(Harness& h, int64_t max_steps = 2000000);

// A machine ready for isolated calls: three objects (ids 0, 6 and 12) in a
// table, object 0's record as global_vars, the string cells at their buffers,
// the registers of the convention set (A6 = object 0).
class Rig {
public:
    Rig();
    Harness h{Harness::Base::GameMap};

    // Assembles one expression item at kCodeArea and evaluates it through
    // vm_eval_item (or the routine given). Answers false when the machine
    // stopped; the listing of the item is in last_listing.
    bool eval(const std::string& item, uint32_t entry = kVmEvalItem);
    std::string last_listing;
    uint32_t code_end = 0;     // kCodeArea + the item's length

    uint16_t d7() const { return static_cast<uint16_t>(cpu.d[7]); }
    uint16_t d6() const { return static_cast<uint16_t>(cpu.d[6]); }
    std::string acc() const;        // the text string_acc names
    std::string text_at(uint32_t address) const;
    void set_acc_text(const std::string& s);
};

// A whole program through vm_start: the MAIN.CO assembled from text, loaded by
// the start-up, run until the program ends or the frames run out.
struct RunResult {
    bool ended = false;        // run_state is kProgramEnded
    std::string error;         // the fatal message when one stopped the game
    int frames = 0;
};

}  // namespace vmtest
