// Shared set-up of the file tests: a machine that has run the platform
// start-up (dos library, screens, interrupts) with stubs for the layers above,
// calls of one routine as a JSR or of one statement as the dispatcher makes
// it, and the checks of a stop through the game's fatal error trap.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/platform/platform_test_util.h"
#include "game/scripts/files.h"
#include "machine/instr.h"

// Interpreter stand-ins of the file statements' tests: the item evaluator
// takes a two-byte item (a code byte and a value byte, sign-extended) into D7;
// the store records D7 and skips a one-byte target.
struct InterpreterLog {
    std::vector<uint32_t> stored;
};
inline InterpreterLog& interpreter_log() {
    static InterpreterLog log;
    return log;
}
inline void eval_item_stand_in() {
    cyc(40);
    cpu.d[7] = sext8(mem_read8(cpu.a[3] + 1));
    cpu.a[3] += 2;
    cpu.pc = m68k_pop32();
}
inline void store_result_stand_in() {
    cyc(40);
    interpreter_log().stored.push_back(cpu.d[7]);
    cpu.a[3] += 1;
    cpu.pc = m68k_pop32();
}

// A machine after the platform start-up, with the trap and the stubs placed.
struct FilesMachine {
    Harness h{Harness::Base::GameMap};
    bool started = false;

    FilesMachine() {
        add_later_layer_stubs(h);
        h.add_routine(kVmEvalItem, kVmEvalItem + 2, eval_item_stand_in);
        h.add_routine(kVmStoreResult, kVmStoreResult + 2, store_result_stand_in);
        interpreter_log() = InterpreterLog{};
    }
    // Call after the test's own routines are added.
    bool start() {
        started = start_platform(h);
        Harness::calls().clear();
        return started;
    }
    bool call(uint32_t pc, int64_t max_steps = 40000000) { return call_routine(h, pc, max_steps); }

    // A statement handler entered as the dispatcher enters it: its return
    // address on the stack, A3 at its operands, A6 the object's record.
    bool statement(uint32_t pc, uint32_t operands, uint32_t record = 0x300800) {
        cpu.a[3] = operands;
        cpu.a[6] = record;
        return call(pc);
    }

    std::vector<uint8_t> saves_file(const std::string& name) const {
        std::ifstream f(h.saves_folder() / name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
    }
};

// Emulated memory for names, operands and buffers in the tests.
constexpr uint32_t kScratch = 0x300000;

inline void poke_text(uint32_t address, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) mem_poke8(address + static_cast<uint32_t>(i), static_cast<uint8_t>(text[i]));
    mem_poke8(address + static_cast<uint32_t>(text.size()), 0);
}

// The stop of the fatal error trap: the exception message with the trap's own
// PC, and the code in D0's low word.
inline ::testing::AssertionResult stopped_with_code(uint16_t code) {
    if (run_state != kFatalError) return ::testing::AssertionFailure() << "the machine did not stop";
    std::string text = emu_error_text();
    if (text.find("An unexpected CPU exception (stacked PC $04784E).") == std::string::npos)
        return ::testing::AssertionFailure() << "message: " << text;
    if ((cpu.d[0] & 0xFFFF) != code)
        return ::testing::AssertionFailure() << "D0 = " << std::hex << cpu.d[0] << ", code " << std::dec << code;
    return ::testing::AssertionSuccess();
}

// A dos call as the game makes it, through the library's vector.
inline uint32_t dos_call(Harness& h, int32_t lvo, uint32_t d1, uint32_t d2 = 0, uint32_t d3 = 0) {
    cpu.d[1] = d1;
    cpu.d[2] = d2;
    cpu.d[3] = d3;
    call_routine(h, 0xF30000u + static_cast<uint32_t>(lvo));
    return cpu.d[0];
}
