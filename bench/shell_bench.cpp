// The shell's output path for one frame: layout, scaling, the CRT filter (the
// About box and the menu closed) and the present, on the headless backend. With
// `surface` set the backend offers a memory surface standing in for the window's
// own, which the shell draws into; without it the shell draws into its buffer
// and the backend copies that, as a window system would. Arguments: client
// width, height, full screen, fit, CRT, surface.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "host/headless.h"
#include "host/shell.h"
#include "machine/chips.h"

namespace {

// A picture as game graphics are: runs of 1 to 16 pixels of one of 32 colours.
void fill_picture() {
    chip_reset_display();
    uint32_t seed = 2463534242u;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    uint32_t palette[32];
    for (uint32_t& c : palette) c = next() & 0xFFFFFF;
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 320;) {
            int32_t run = 1 + static_cast<int32_t>(next() % 16);
            uint32_t colour = palette[next() % 32];
            for (; run > 0 && x < 320; --run, ++x) front_frame.pixels[y * 320 + x] = colour;
        }
    }
}

void set_up(benchmark::State& state) {
    headless_install();
    host_reset_state();
    const int32_t w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
    headless.monitors = {{0, 0, 1920, 1080}};
    headless.window_exists = 1;
    headless.window = {0, 0, w, h};
    headless.fullscreen = static_cast<int32_t>(state.range(2));
    if (headless.fullscreen) headless.monitors = {{0, 0, w, h}};
    window_open = 1;
    fullscreen_on = headless.fullscreen;
    settings.fit = static_cast<int32_t>(state.range(3));
    settings.crt = static_cast<int32_t>(state.range(4));
    headless.has_surface = static_cast<int32_t>(state.range(5));
    fill_picture();
}

void tear_down() {
    host_release_output();
    scanline_free_tables(&scanline_tables);
    window_open = 0;
}

// Every frame a new picture, as the idle tick shows it: the whole path runs
// each time.
void BM_OutputFrame(benchmark::State& state) {
    set_up(state);
    host_redraw();  // the image and the filter's tables exist from here on
    for (auto _ : state) {
        ++front_frame_writes;
        for (uint64_t& row : front_row_writes) row = front_frame_writes;
        host_show_frame();
        benchmark::DoNotOptimize(headless.presents);
    }
    state.SetLabel(std::to_string(output_layout.dst_w) + "x" + std::to_string(output_layout.dst_h));
    tear_down();
}

// A picture of which 32 rows changed, as where sprites move over a still
// background.
void BM_SpriteRowsFrame(benchmark::State& state) {
    set_up(state);
    host_redraw();
    for (auto _ : state) {
        ++front_frame_writes;
        for (int32_t r = 80; r < 112; ++r) front_row_writes[r] = front_frame_writes;
        host_show_frame();
        benchmark::DoNotOptimize(headless.presents);
    }
    tear_down();
}

// The same picture again: nothing to draw.
void BM_UnchangedFrame(benchmark::State& state) {
    set_up(state);
    host_redraw();
    for (auto _ : state) {
        host_show_frame();
        benchmark::DoNotOptimize(headless.presents);
    }
    tear_down();
}

void output_cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "full", "fit", "crt", "surface"});
    for (int64_t surface : {0, 1})
        for (int64_t crt : {0, 1})
            for (int64_t fit : {0, 1}) {
                b->Args({960, 600, 0, fit, crt, surface});
                b->Args({1920, 1080, 1, fit, crt, surface});
            }
    b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_OutputFrame)->Apply(output_cases);
BENCHMARK(BM_SpriteRowsFrame)
    ->ArgNames({"w", "h", "full", "fit", "crt", "surface"})
    ->Args({960, 600, 0, 0, 0, 1})
    ->Args({1920, 1080, 1, 0, 1, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnchangedFrame)
    ->ArgNames({"w", "h", "full", "fit", "crt", "surface"})
    ->Args({1920, 1080, 1, 0, 1, 1})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
