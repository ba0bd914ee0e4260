// Benchmarks of image drawing through the real routines and the machine's
// blitter: a full-screen five-plane masked image and a 32x32 sprite, each drawn
// from a sprite node by draw_sprite_node, per draw. Argument 1: the display
// runs meanwhile (the emulated time of the draw is shown on screen); 0: bitplane
// and copper DMA off, the drawing alone.
#include <benchmark/benchmark.h>

#include "game/drawing/drawing.h"
#include "machine/chips.h"
#include "game/platform/platform_test_util.h"
#include "script_file.h"

namespace {

struct Bench {
    Harness h{Harness::Base::GameMap};
    uint32_t node = 0, table = 0;
    bool ok = false;

    explicit Bench(const scriptfile::Image& image, bool display = true) {
        add_later_layer_stubs(h);
        ok = start_platform(h);
        scriptfile::ScriptSpec spec;
        spec.images = {image};
        scriptfile::ScriptLayout where;
        scriptfile::Bytes s = scriptfile::build_script(spec, &where);
        uint32_t script = mem_peek32(kHeapBlock) + 0x100;
        poke_bytes(script, s);
        uint32_t resources = script + where.resources;
        table = resources + mem_peek32(resources);
        node = (script + static_cast<uint32_t>(s.size()) + 0x11) & ~1u;
        for (int i = 0; i < 4; ++i) mem_poke16(kClipWindow + 2 * i, i == 2 ? 319 : i == 3 ? 199 : 0);
        if (!display) chip_write(0x096, 0x0300);   // bitplane and copper DMA off: the drawing alone
    }
    bool draw(int16_t x, int16_t y) {
        mem_poke32(node + kNodeDrawnImage, table);
        mem_poke16(node + kNodeDrawnX, static_cast<uint16_t>(x));
        mem_poke16(node + kNodeDrawnY, static_cast<uint16_t>(y));
        cpu.a[0] = node;
        return call_routine(h, kDrawSpriteNode);
    }
};

scriptfile::Image five_plane_masked(uint16_t w, uint16_t h) {
    scriptfile::Image image;
    image.kind = 0x10;
    image.width = w;
    image.height = h;
    size_t plane = static_cast<size_t>(w / 8) * h;
    image.raw.resize(plane * 5);
    uint32_t seed = 99;
    for (auto& b : image.raw) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return image;
}

scriptfile::Image sprite32() {
    scriptfile::Image image;
    image.kind = 0x00;
    image.width = 32;
    image.height = 32;
    for (int i = 0; i < 32 * 32; ++i) image.pixels.push_back(static_cast<uint8_t>((i * 7 + i / 32) % 16));
    return image;
}

void BM_FullScreenFivePlaneMasked(benchmark::State& state) {
    Bench b(five_plane_masked(320, 200), state.range(0) != 0);
    if (!b.ok) {
        state.SkipWithError("start-up failed");
        return;
    }
    for (auto _ : state)
        if (!b.draw(0, 0)) state.SkipWithError("draw failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullScreenFivePlaneMasked)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_Sprite32x32(benchmark::State& state) {
    Bench b(sprite32(), state.range(0) != 0);
    if (!b.ok) {
        state.SkipWithError("start-up failed");
        return;
    }
    int16_t x = 0;
    for (auto _ : state) {
        if (!b.draw(static_cast<int16_t>(100 + x), 50)) state.SkipWithError("draw failed");
        x = static_cast<int16_t>((x + 1) & 15);   // every shift in turn
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Sprite32x32)->Arg(1)->Arg(0)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
