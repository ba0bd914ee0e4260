// The interpreter's statement rate: a counted loop adding to a variable, run by
// object 0 through the real start-up, scheduler, dispatch loop and evaluator.
//
//   top:  add_assign lit_byte 1, own_word 2     ; the work
//         loop_short top, own_word 0            ; 65,535 times round from 0
//         yield
//         jump_short top
//
// Statements of layers that are not in the map yet (their table word is 0) are
// stood in for by routines of the same shape here, so the figure always goes
// through the real dispatch and item evaluation.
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

uint16_t table_word(uint32_t table, uint32_t index) { return mem_read16(table + index); }

// add_assign E, own_word w: evaluate, then add to the word at A6 + w.
void add_assign_stand_in() {
    switch (cpu.pc) {
    AT(0x423AE):  // BSR.W vm_eval_next
        cyc(18); CALL(kVmEvalNext, 0x423B2);
    AT(0x423B2):  // ADDQ.L #1,A3 (the target code)
        cyc(8); cpu.a[3] += 1;
    AT(0x423B4):  // MOVE.W (A3)+,D0
        cyc(8); set_word(cpu.d[0], (mem_read8(cpu.a[3]) << 8) | mem_read8(cpu.a[3] + 1)); cpu.a[3] += 2;
    AT(0x423B6):  // ADD.W D7,0(A6,D0.W)
        cyc(18); {
            uint32_t a = cpu.a[6] + sext16(cpu.d[0]);
            mem_write16(a, m68k_add(cpu.d[7], mem_read16(a), 2));
        }
    AT(0x423BA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// loop_short d8, own_word w: -1 added to the word; branch back while not zero.
void loop_short_stand_in() {
    switch (cpu.pc) {
    AT(0x42206):  // MOVE.B (A3)+,D0 / EXT.W D0 / EXT.L D0
        cyc(16); cpu.d[0] = sext8(mem_read8(cpu.a[3])); cpu.a[3] += 1;
    AT(0x4220C):  // MOVE.L A3,D1 / ADD.L D0,D1 (the target)
        cyc(12); cpu.d[1] = cpu.a[3] + cpu.d[0];
    AT(0x42210):  // ADDQ.L #1,A3 / read the offset word
        cyc(46); set_word(cpu.d[0], (mem_read8(cpu.a[3] + 1) << 8) | mem_read8(cpu.a[3] + 2)); cpu.a[3] += 3;
    AT(0x42218):  // SUBQ.W #1,0(A6,D0.W)
        cyc(18); {
            uint32_t a = cpu.a[6] + sext16(cpu.d[0]);
            mem_write16(a, m68k_sub(1, mem_read16(a), 2));
        }
    AT(0x4221C):  // BEQ.S done / MOVEA.L D1,A3
        cyc(10); if (!cpu.flag_z) cpu.a[3] = cpu.d[1];
    AT(0x4221E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

void yield_stand_in() {
    switch (cpu.pc) {
    AT(0x42476):  // ADDQ.L #4,A7
        cyc(8); cpu.a[7] += 4;
    AT(0x42478):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

void jump_short_stand_in() {
    switch (cpu.pc) {
    AT(0x42090):  // MOVE.B (A3)+,D0 / EXT.W D0 / EXT.L D0 / ADDA.L D0,A3
        cyc(24); { uint32_t d = sext8(mem_read8(cpu.a[3])); cpu.a[3] += 1 + d; }
    AT(0x42092):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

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

struct Stand {
    uint32_t code, pc, end;
    RoutineFn fn;
};

void BM_CountedLoop(benchmark::State& state) {
    Harness h(Harness::Base::GameMap);
    for (uint32_t pc : {kSndStartup, kSndShutdown, kSndVoiceRestart, kSndFrameTick, kSndSlotsReset,
                        kSceneRenderFrame, kSceneSaveObjectPosition, kSceneMoveObjectNodes, kPalRequestUpload})
        h.add_routine(pc, pc + 2, stub_return);
    const bool spin = state.range(1) != 0;
    bytecode::Program p = bytecode::assemble(spin ? "raw $01\n" : kLoop, bytecode::kCodeOffset);
    if (!p.ok()) {
        state.SkipWithError(p.listing().c_str());
        return;
    }
    h.write_game_file("MAIN.CO", bytecode::main_file(p));

    static_assert(kOpUnused01 == 0x4202C);
    if (spin) h.add_routine(kOpUnused01, kOpUnused01End, spin_stand_in);
    static_assert(kOpAddAssign == 0x423AE && kOpLoopShort == 0x42206 && kOpYield == 0x42476 &&
                  kOpJumpShort == 0x42090);
    const Stand stands[] = {
        {0x20, kOpAddAssign, kOpAddAssignEnd, add_assign_stand_in},
        {0x2B, kOpLoopShort, kOpLoopShortEnd, loop_short_stand_in},
        {0x42, kOpYield, kOpYieldEnd, yield_stand_in},
        {0x08, kOpJumpShort, kOpJumpShortEnd, jump_short_stand_in},
    };
    // Which statements the map has: a first reset shows the table words. The
    // add goes through the add table too, so both must be there.
    if (h.reset() != 0) {
        state.SkipWithError(h.reset_message().c_str());
        return;
    }
    bool add_target_built = table_word(kAddTable, 0x08) != 0;
    int stood_in = 0;
    std::vector<const Stand*> missing;
    for (const Stand& s : stands)
        if (table_word(kStatementTable, 2 * s.code) == 0 || (s.code == 0x20 && !add_target_built) ||
            (s.code == 0x2B && !add_target_built))
            missing.push_back(&s);
    for (const Stand* s : missing) {
        h.add_routine(s->pc, s->end, s->fn);
        ++stood_in;
    }
    if (h.reset() != 0) {
        state.SkipWithError(h.reset_message().c_str());
        return;
    }
    for (const Stand* s : missing) mem_write16(kStatementTable + 2 * s->code, s->pc - kStatementTable);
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
    state.counters["stand_ins"] = stood_in;
    state.counters["statements_per_frame"] = statements / static_cast<double>(state.iterations());
}
// First argument 0: display and interrupts off; 1: the five-plane display and
// the vertical-blank server running as in the game. Second argument 1: the same
// frames with object 0 at rest in a statement that never ends (the frame's cost
// without statements, to subtract).
BENCHMARK(BM_CountedLoop)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
