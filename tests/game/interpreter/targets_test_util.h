// Set-up of the result-storage tests: a machine on the game's map with the real
// evaluator, element-offset routines and targets, stubs only for the layers not
// built yet; statements assembled from the text form at a fixed place and
// entered as the dispatch loop enters a handler.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bytecode/assembler.h"
#include "game/interpreter/interpreter.h"
#include "game/interpreter/targets.h"
#include "harness/harness.h"
#include "machine/cpu.h"
#include "machine/memory.h"

namespace tgtest {

constexpr uint32_t kReturnSentinel = 0x4ACF0;
// A stand-in for the dispatch loop's return address: its own first byte, which
// the test never runs (a run that ends removes it).
constexpr uint32_t kDispatchReturn = kVmDispatch;
constexpr uint32_t kCodeArea = 0x30000;
constexpr uint32_t kObjectTableArea = 0x38000;
constexpr uint32_t kTableEntries = 4;            // ids 0, 6, 12 live, 18 free
constexpr uint32_t kObject0Record = 0x39000;     // variable area of object 0
constexpr uint32_t kObject1Record = 0x3A000;     // of object 6
constexpr uint32_t kObject2Record = 0x3B000;     // of object 12

struct Flags {
    bool x, n, z, v, c;
};
Flags flags();
std::string show(const Flags& f);

class TargetRig {
public:
    TargetRig();
    Harness h{Harness::Base::GameMap};

    // Assembles one statement (or several lines) at kCodeArea + origin_offset
    // and enters the first one's handler with A3 after its opcode, the
    // sentinel as the handler's return. Answers false when the machine
    // stopped; the listing is in listing.
    bool run(const std::string& text, uint32_t origin_offset = 0);
    // Calls a routine with the registers as they stand; answers false when the
    // machine stopped.
    bool call(uint32_t pc);
    bytecode::Program program;
    std::string listing;
    uint32_t code = kCodeArea;       // where the text was put
    uint32_t code_end = kCodeArea;   // just past it
    uint32_t label(const std::string& name) const;

    // A descriptor below the array at offset w of the area at base.
    void dim(uint32_t base, int16_t w, uint8_t k, uint8_t elem_size, const std::vector<uint16_t>& strides);
    std::string text_at(uint32_t address) const;
    void put_text(uint32_t address, const std::string& s);   // with its NUL
    std::string store_text() const { return text_at(mem_read32(kStringStore)); }
    uint16_t d7() const { return static_cast<uint16_t>(cpu.d[7]); }
    uint16_t d6() const { return static_cast<uint16_t>(cpu.d[6]); }
};

// Stubs for the layers the interpreter calls but that are not built here, and
// the idle loop at the return sentinel.
void add_stubs(Harness& h);
bool run_until_return(Harness& h, int64_t max_steps = 2000000);

}  // namespace tgtest
