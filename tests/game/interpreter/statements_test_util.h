// Shared set-up of the statements' tests: whole programs through the real
// start-up and loader (MAIN.CO and further script files written from the
// assembler's text form), probes that record the registers where a script
// asks, stand-ins for the scene and collision routines the statements call,
// and single statements run as the dispatch loop would run them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/interpreter/statements.h"
#include "vm_test_util.h"

namespace sttest {

// A machine for whole programs: the later layers' stubs, the probes
// (set_spare_word E records one with the item's value, clear_collision_shape
// one without), and a counting frame routine; the view flags and the hotspots
// are the scene's and the collision layer's own routines.
void prepare(Harness& h);

// A script file from the text form (an ordinary script; with packed, RLE-packed).
bytecode::Bytes script_file_of(const std::string& text, bool packed = false);
// A main file from the text form, with collision shapes (as stored) when given.
bytecode::Bytes main_file_of(const std::string& text, const std::vector<bytecode::Bytes>& shapes = {});

// Writes MAIN.CO from the text and runs the program; the listing goes into the
// failure messages of the caller through listing().
vmtest::RunResult run(Harness& h, const std::string& main_text, int max_frames = 50);
const std::string& listing();

// The text that string_acc names.
std::string acc_text();

// The value of each probe in order.
std::vector<uint16_t> probe_values();

// The record of a live object (0 when the entry is free) and a word or byte of it.
uint32_t record_of(uint16_t id);
uint16_t field_w(uint16_t id, int32_t offset);
uint8_t field_b(uint16_t id, int32_t offset);

// One statement, assembled at vmtest::kCodeArea, entered through its table
// word with A3 after the opcode and two return addresses below (the dispatch
// loop's and the scheduler's, both the sentinel). Answers false when the
// machine stopped. The statement's code ends at code_end.
class StatementRig : public vmtest::Rig {
public:
    StatementRig();
    bool run(const std::string& statement);
    uint32_t start = vmtest::kCodeArea;
    uint32_t code_end = 0;
    uint32_t a7_before = 0;
    // Object 0's record (A6) with a call stack and queue as object creation
    // leaves them for a queue of 8 bytes.
    static constexpr int16_t kStackBase = -(8 + 46);
};

}  // namespace sttest
