// Benchmark of one frame of scene_render_frame through the real routines:
// 32 moving 16x16 masked sprites of object 0 in one flat view (each its own
// redraw: sprite group -1), after the real platform start-up. Argument 1:
// double-buffer mode (replay, record and flip), 0: single buffer. The
// statements that move the sprites run outside the timing.
#include <benchmark/benchmark.h>

#include <string>

#include "bytecode/assembler.h"
#include "game/address_plan.h"
#include "game/platform/platform_test_util.h"
#include "script_file.h"

namespace {

constexpr uint32_t kTable = 0x38000, kRecord0 = 0x39100, kCode = 0x30000;
namespace res = scripts_layer;

struct Bench {
    Harness h{Harness::Base::GameMap};
    bool ok = false;

    Bench() {
        add_later_layer_stubs(h);
        ok = start_platform(h);
        scriptfile::ScriptSpec spec;
        spec.images = {scriptfile::Image::solid(16, 16, 5)};
        const scriptfile::Bytes s = scriptfile::build_script(spec);
        const uint32_t script = mem_peek32(kHeapBlock) + 0x100;
        poke_bytes(script, s);
        for (uint32_t a = kRecord0 - 0x100; a < kRecord0 + 0x300; ++a) mem_poke8(a, 0);
        mem_poke32(res::kObjectTable, kTable);
        mem_poke32(kTable, kRecord0);
        mem_poke16(kTable + 4, 0);
        mem_poke16(kRecord0 - 0x1A, 0xFFFF);
        mem_poke8(kRecord0 - 0x26, 0xFF);
        mem_poke32(kRecord0 - 0x14, script);
        mem_poke32(res::kGlobalVars, kRecord0);
        const uint32_t limit = (script + static_cast<uint32_t>(s.size()) + 0x1F) & ~15u;
        mem_poke32(res::kObjectPoolLimit, limit);
        mem_poke32(res::kSpriteAreaEnd, limit + 36 * 43);
        for (uint32_t a = limit; a < limit + 36 * 43; ++a) mem_poke8(a, 0);
        ok = ok && call_routine(h, res::kResInitSpritePool);
        mem_poke32(kStringAcc, kStringBuffers);
        mem_poke32(kStringLeft, kStringBuffers + 0x100);
        mem_poke32(kStringStore, kStringBuffers + 0x200);
        mem_poke32(kDirtyListEnd, kDirtyList);
        // A flat view of the whole screen, centre (160, 100).
        ok = ok && run("create_view $100 0 17 17 34 34 0 160 0 100 0 0 0 0 1 63 0 199 0 0 0 0 0 0 0 255 7 5 1 0 0 0 1 0");
        ok = ok && run("enable_view $100") && run("select_view $100") && run("set_sprite_group -1");
        move(0);
    }
    bool run(const std::string& line) {
        bytecode::Program p = bytecode::assemble(line, kCode);
        if (!p.ok()) return false;
        poke_bytes(kCode, p.code);
        cpu.a[2] = kStatementTable;
        cpu.a[3] = kCode + 1;
        cpu.a[4] = kValueStackTop;
        cpu.a[5] = kExpressionTable;
        cpu.a[6] = kRecord0;
        cpu.d[5] = 0;
        return call_routine(h, kStatementTable + sext16(mem_peek16(kStatementTable + 2 * p.code[0])));
    }
    // The 32 sprites in a grid, all moved by one step per frame.
    void move(int frame) {
        for (int i = 0; i < 32; ++i) {
            const int x = -140 + (i % 8) * 36 + (frame % 20), y = -80 + (i / 8) * 40 + (frame % 10);
            ok = ok && run("show_sprite_at " + std::to_string(x) + " " + std::to_string(y) + " 0 lit_byte 0 lit_byte " +
                           std::to_string(i));
        }
    }
    bool frame() {
        cpu.d[5] = 0;
        cpu.a[0] = kTable;
        cpu.a[2] = kStatementTable;
        return call_routine(h, kSceneRenderFrame);
    }
};

void BM_RenderFrame32Sprites(benchmark::State& state) {
    Bench b;
    if (!b.ok) {
        state.SkipWithError("set-up failed");
        return;
    }
    mem_poke8(kDoubleBuffer, state.range(0) ? 1 : 0);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.move(++n);
        state.ResumeTiming();
        if (!b.frame()) {
            state.SkipWithError("the frame stopped");
            break;
        }
    }
}
BENCHMARK(BM_RenderFrame32Sprites)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
