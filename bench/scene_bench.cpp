// Benchmarks of the scene's routines on the test harness: a show of a
// three-part composite over its drawn nodes (what an object that shows every
// tick costs), and the projection of one perspective node through a matrix view.
#include <benchmark/benchmark.h>

#include "game/scene/scene.h"
#include "harness/harness.h"
#include "machine/routine.h"
#include "script_file.h"

namespace {

namespace res = scripts_layer;
namespace sf = scriptfile;

// Times two emulated routines in a memory image built by hand. Bench writes the object table,
// sprite pool bounds, script and view straight into memory, loads the registers and shows the
// composite once, so both benchmarks start with nodes already chained to the object. Routines are
// entered through call(), which pushes a sentinel return address and steps the harness until the
// PC reaches it. The cpu registers are global, so later calls build on what earlier ones left.
constexpr uint32_t kSentinel = 0x4ACF0;
constexpr uint32_t kTable = 0x38000, kRecord = 0x39000, kPoolLimit = 0x60000, kScript = 0x70000, kCode = 0x30000;

void idle() {
    for (;;) {
        cyc(10);
        if (leave_at(kSentinel)) return;
    }
}

struct Bench {
    Harness h{Harness::Base::GameMap};
    bool ok = false;
    Bench() {
        h.add_routine(kSentinel, kSentinel + 2, idle);
        // Returning early leaves ok false, and the benchmarks then skip instead of timing a
        // half-built scene.
        if (h.reset() != 0) return;
        mem_write32(res::kObjectTable, kTable);
        mem_write32(kTable, kRecord);
        mem_write16(kTable + 4, 0);
        mem_write32(res::kGlobalVars, kRecord);
        mem_write8(kRecord - 0x26, 0xFF);
        mem_write32(res::kObjectPoolLimit, kPoolLimit);
        mem_write32(res::kSpriteAreaEnd, kPoolLimit + 36 * 43);
        if (!call(res::kResInitSpritePool)) return;
        sf::ScriptSpec spec;
        // The boxes take image numbers 0 to 7, so the composite pushed after them is number 8, the
        // operand show() writes.
        for (int i = 0; i < 8; ++i) {
            sf::Image box;
            box.kind = 1;
            box.width = 16;
            box.height = 8;
            spec.images.push_back(box);
        }
        sf::Image composite;   // parts 1, 2, 3 at x 0, 10, 20
        composite.kind = 0x80;
        composite.flags = 3;
        composite.width = 2, composite.height = 1;
        for (uint16_t w : {0, 0, 2, 10, 1, 2, 3, 20, 0, 0}) sf::put16(composite.raw, w);
        spec.images.push_back(composite);
        poke_bytes(kScript, sf::build_script(spec));
        mem_write32(kRecord - 0x14, kScript);
        // A matrix view at $100 with perspective, selected.
        uint32_t v = kRecord + 0x100;
        mem_write16(kRecord - 0x16, 0x100);
        mem_write8(v + scene::kViewMode, 0x80);
        mem_write16(v + scene::kViewRootNode, 0x806C);
        // This lies 36 bytes past the root node 0x806C, so the root is not also the head of the
        // free list. Nodes are signed offsets from the pool pointer: 0x8090 means -32624.
        mem_write16(res::kSpriteFreeList, 0x8090);
        mem_write16(v + scene::kViewCentreX, 160);
        mem_write16(v + scene::kViewCentreY, 100);
        mem_write8(v + scene::kViewPerspectiveShift, 7);
        mem_write8(v + scene::kViewMaxLevel, 7);
        mem_write8(v + scene::kViewAxisA, 1);
        mem_write8(v + scene::kViewAxisB + 1, 1);
        mem_write8(v + scene::kViewAxisC + 2, 1);
        mem_write8(kRecord - 0x26, 5);
        cpu.a[2] = kStatementTable;
        cpu.a[4] = kValueStackTop;
        cpu.a[5] = kExpressionTable;
        cpu.a[6] = kRecord;
        ok = show();
    }
    // Gives false if a step fails or a million steps pass without a return, so a routine that
    // loops cannot hang the run.
    bool call(uint32_t pc) {
        m68k_push32(kSentinel);
        cpu.pc = pc;
        for (int i = 0; i < 1000000; ++i) {
            if ((cpu.pc & 0xFFFFFF) == kSentinel) return true;
            if (!h.step()) return false;
        }
        return false;
    }
    // show_sprite lit_byte 8, entered as the dispatch enters it; then the nodes
    // as a frame leaves them (drawn).
    bool show() {
        mem_write8(kCode, 0x48);
        mem_write8(kCode + 1, 0x00);
        mem_write8(kCode + 2, 8);
        // A3 starts at the operand, just past the opcode byte, and is set again for each show.
        cpu.a[3] = kCode + 1;
        if (!call(kOpShowSprite)) return false;
        // Follows the links at offset 4 from the object's first node until a zero link, clearing
        // each node's first byte so that the next show meets the same state.
        for (uint16_t n = mem_read16(kRecord - 0x18); n; n = mem_read16(mem_read32(res::kSpritePool) + static_cast<int16_t>(n) + 4))
            mem_write8(mem_read32(res::kSpritePool) + static_cast<int16_t>(n), 0);
        return true;
    }
};

void BM_ShowComposite(benchmark::State& state) {
    Bench b;
    if (!b.ok) {
        state.SkipWithError("set-up failed");
        return;
    }
    uint64_t cycles = 0;
    for (auto _ : state) {
        uint64_t c0 = cpu.cycles;
        if (!b.show()) {
            state.SkipWithError("show failed");
            return;
        }
        // These are emulated cycles, independent of host speed; kAvgIterations later divides the
        // sum by the iteration count.
        cycles += cpu.cycles - c0;
    }
    state.counters["cycles"] = benchmark::Counter(static_cast<double>(cycles), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShowComposite);

void BM_ProjectNode(benchmark::State& state) {
    Bench b;
    if (!b.ok) {
        state.SkipWithError("set-up failed");
        return;
    }
    uint16_t node = mem_read16(kRecord - 0x18);
    uint32_t a = mem_read32(res::kSpritePool) + static_cast<int16_t>(node);
    mem_write16(a + scene::kNodeZ, 200);
    for (auto _ : state) {
        // A1 and D1 are loaded before each call, so the projection need not preserve them.
        cpu.a[1] = mem_read32(res::kSpritePool);
        cpu.d[1] = node;
        if (!b.call(kSceneProjectNode)) {
            state.SkipWithError("projection failed");
            return;
        }
    }
}
BENCHMARK(BM_ProjectNode);

}  // namespace

BENCHMARK_MAIN();
