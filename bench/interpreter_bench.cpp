// The interpreter's statement rate: a counted loop adding to a variable, run by
// object 0 through the real start-up, scheduler, dispatch loop and evaluator.
//
//   top:  add_assign lit_byte 1, own_word 2     ; the work
//         loop_short top, own_word 0            ; 65,535 times round from 0
//         yield
//         jump_short top
//
// The loop's statements, items and targets are the real ones.
#include <benchmark/benchmark.h>

#include "bytecode/assembler.h"
#include "game/interpreter/interpreter.h"
#include "harness/harness.h"
#include "machine/chips.h"
#include "machine/instr.h"

namespace {

constexpr const char* kLoop =
    ".vars_size 64\n"
    "top:  add_assign lit_byte 1, own_word 2\n"
    "      loop_short top, own_word 0\n"
    "      yield\n"
    "      jump_short top\n";

// A statement that never ends: the machine's frames with the interpreter at
// rest (a delay loop, charged a thousand cycles a turn so that its own host
// time stays small).
void spin_stand_in() {
    switch (cpu.pc) {
    AT(0x4202C):  // DBF D0,$4202C (a delay loop)
        cyc(1000); BACK_TO(0x4202C);
    BAD_ENTRY();
    }
}

void stub_return() {
    cyc(16);
    cpu.pc = m68k_pop32();
}

void BM_CountedLoop(benchmark::State& state) {
    Harness h(Harness::Base::GameMap);
    // The scene's routines that the scheduler calls return at once (the frame
    // routine would wait for the next video frame at every pass).
    for (uint32_t pc : {kSceneRenderFrame, kSceneSaveObjectPosition, kSceneMoveObjectNodes})
        h.add_routine(pc, pc + 2, stub_return);
    const bool spin = state.range(1) != 0;
    bytecode::Program p = bytecode::assemble(spin ? "raw $01\n" : kLoop, bytecode::kCodeOffset);
    if (!p.ok()) {
        state.SkipWithError(p.listing().c_str());
        return;
    }
    h.write_game_file("MAIN.CO", bytecode::main_file(p));
    h.write_game_file("BLANC.SND", std::vector<uint8_t>(2000, 0));

    static_assert(kOpUnused01 == 0x4202C);
    if (spin) h.add_routine(kOpUnused01, kOpUnused01End, spin_stand_in);
    if (h.reset() != 0) {
        state.SkipWithError(h.reset_message().c_str());
        return;
    }
    if (spin) mem_write16(kStatementTable + 2 * 0x01, kOpUnused01 - kStatementTable);

    // Start-up and the first turns; then, for the interpreter's own figure, the
    // display DMA and the interrupts off (what is left of a frame besides the
    // routines is the chips' bare line steps and Paula's silent mixing).
    for (int i = 0; i < 3; ++i) h.run_frame();
    if (state.range(0) == 0) {
        chip_state.dmacon = 0;
        chip_state.intena = 0;
    }
    uint32_t object0 = mem_read32(res::kGlobalVars);
    uint64_t adds = 0;
    for (auto _ : state) {
        uint16_t before = mem_read16(object0 + 2);
        h.run_frame();
        adds += static_cast<uint16_t>(mem_read16(object0 + 2) - before);
        if (run_state != kRunning || (!spin && mem_read16(object0 + 2) == before)) {
            state.SkipWithError(run_state != kRunning ? h.error().c_str() : "no statement ran");
            return;
        }
    }
    // Two statements an add (the add and the loop); yield and jump once in 65,535.
    double statements = spin ? 0.0 : 2.0 * static_cast<double>(adds);
    if (spin) return;
    state.counters["statements"] = benchmark::Counter(statements, benchmark::Counter::kIsRate);
    state.counters["time_per_statement"] =
        benchmark::Counter(statements, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["statements_per_frame"] = statements / static_cast<double>(state.iterations());
}
// First argument 0: display and interrupts off; 1: the five-plane display and
// the vertical-blank server running as in the game. Second argument 1: the same
// frames with object 0 at rest in a statement that never ends (the frame's cost
// without statements, to subtract).
BENCHMARK(BM_CountedLoop)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
