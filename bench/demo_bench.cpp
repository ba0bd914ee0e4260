// One emulated frame of the running demonstration (translated code, OS, chips,
// Paula): the folder from tools/demo/, through the real start-up, past the
// title into the scene, the player moved back and forth by the joystick; and in
// the same run the display-only frame of chips_bench, for the ratio of the two.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "demo_builder.h"
#include "display_frame.h"
#include "harness/harness.h"
#include "machine/fatal.h"
#include "machine/input.h"
#include "machine/paula.h"

namespace {

void drain_audio() {
    int16_t buf[2 * 1024];
    while (paula_read_ring(buf, 1024) != 0) {
    }
}

void BM_DemoFrame(benchmark::State& state) {
    Harness h{Harness::Base::GameMap};
    std::map<std::string, std::vector<uint8_t>> files;
    std::string error;
    if (!demo::build_files(DEMO_SOURCES, &files, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (const auto& [name, bytes] : files) h.write_game_file(name, bytes);
    if (h.reset() != 0) {
        state.SkipWithError("reset failed");
        return;
    }
    input_clear_keys();
    input_set_joystick(0);
    for (int i = 0; i < 60; ++i) h.run_frame();
    input_set_key(0x44, 1);   // Return
    for (int i = 0; i < 3; ++i) h.run_frame();
    input_set_key(0x44, 0);
    for (int i = 0; i < 20; ++i) h.run_frame();
    drain_audio();
    int64_t frame = 0;
    for (auto _ : state) {
        if ((frame++ % 40) == 0) input_set_joystick((frame / 40) % 2 ? 4 : 8);
        h.run_frame();
        drain_audio();
        if (run_state != kRunning) {
            state.SkipWithError(h.error().c_str());
            break;
        }
    }
    input_set_joystick(0);
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMicrosecond);

// The display-only frame of chips_bench, in the same run for the ratio.
void BM_DisplayOnlyFrame(benchmark::State& state) {
    display_frame::set_up();
    for (auto _ : state) {
        display_frame::run();
        benchmark::DoNotOptimize(front_frame.pixels[0]);
    }
    state.SetLabel("chips_bench's BM_DisplayFrame");
}
BENCHMARK(BM_DisplayOnlyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
