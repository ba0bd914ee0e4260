// Shared set-up of the interpreter's tests: a machine on the game's map with
// stubs for the routines of layers not built yet, bytecode assembled from the
// text form and poked into memory, calls of single routines with the
// interpreter's registers set, and whole runs through vm_start.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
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

// Whether the game's map holds a routine of that name, or one covering pc.
bool built(const char* name);
bool covered(uint32_t pc);

// Stubs for the routines of later layers that the interpreter calls while
// they are not in the map, and the idle loop at the return sentinel.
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

namespace vmtest {

// ---- Runs through vm_start with a stand-in loader --------------------------------
// One object of the program the stand-in for res_load_main lays out: its script
// in the text form and the fields a test wants other than the new object's.
struct ObjectSpec {
    std::string text;
    uint8_t run_period = 1;
    uint8_t main_state = 0xFF;
    uint8_t event_flags = 2;
};
// Where the stand-in puts things: the table, then per object (ids 0, 6, 12, ...)
// its script image and its record.
constexpr uint32_t kLoadTable = 0x50000;
inline uint32_t load_script_address(int n) { return 0x52000 + 0x4000u * n; }
inline uint32_t load_record(int n) { return 0x51000 + 0x200u * n + 0x100u; }

// Registers the stand-in loader and the program it loads (object n has id 6n).
void install_program(Harness& h, const std::vector<ObjectSpec>& objects);
std::string program_listings();

// Statement stand-ins for statements of layers not built yet (the real ones
// are used once in the map), two probes, entered through the statement table
// like any handler (their table words are set after reset), and a frame
// routine that counts the scheduler's passes.
//   yield ($42)      ends the run
//   end ($44)        object 0: vm_exit
//   jump_short ($08, d8)
//   set_spare_word ($34, E)   evaluates one item and records a Probe
//   clear_collision_shape ($52)   records a Probe
struct Probe {
    uint32_t object_id, record, value_stack, stack_index, script_pc;
    uint32_t stack;   // A7 as the handler found it
    uint16_t d7, d6;
    uint8_t main_phase, all_matches;
    uint16_t event_stack_base;
    int frames;   // scene_render_frame calls before it
};
std::vector<Probe>& probes();
// Called at every mark probe with its number (0 for the first of a run), after
// the probe and its copy of the memory are taken; nullptr: none.
void set_mark_hook(std::function<void(int)> hook);
// While on, every mark probe also keeps a copy of the whole memory.
void keep_mark_snapshots(bool on);
std::vector<std::vector<uint8_t>>& mark_snapshots();
// The addresses whose bytes differ between two copies, outside the ranges
// [first, end) given.
struct Range {
    uint32_t first, end;
};
std::vector<uint32_t> changed_outside(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                                      const std::vector<Range>& allowed);
void add_statement_stand_ins(Harness& h);
void set_statement_words();   // after reset: the words of the stand-ins
int frame_calls();

// Resets, sets the words, runs until the program ends or max_frames pass.
RunResult run_program(Harness& h, int max_frames = 50);

// The real start-up on a MAIN.CO assembled from text (the scripts layer's
// loader reads it from the game folder): writes the file, runs the program.
// The listing of the text is in listing when given.
RunResult run_main_file(Harness& h, const std::string& text, int max_frames = 50, std::string* listing = nullptr);

}  // namespace vmtest
