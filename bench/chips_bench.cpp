// Benchmarks of the display work of one frame and of a full-screen blit.
#include <benchmark/benchmark.h>

#include <cstring>

#include "machine/chips.h"
#include "machine/cia.h"
#include "machine/cpu.h"
#include "machine/memory.h"
#include "machine/paula.h"
#include "display_frame.h"

namespace {

constexpr uint32_t kPlanes = display_frame::kPlanes;
constexpr uint32_t kPlaneBytes = display_frame::kPlaneBytes;
constexpr uint32_t kDestination = 0x040000;

void BM_DisplayFrame(benchmark::State& state) {
    display_frame::set_up();
    for (auto _ : state) {
        display_frame::run();
        benchmark::DoNotOptimize(front_frame.pixels[0]);
    }
    state.SetLabel("five planes 320x200, copper running");
}
BENCHMARK(BM_DisplayFrame);

// A five-plane 320x200 blit: five planes of 200 rows of 20 words, laid out one
// after another, in a single blit of 1,000 rows.
void setup_blit(uint16_t con0, uint16_t con1) {
    display_frame::reset_chips();
    for (uint32_t i = 0; i < 5 * kPlaneBytes; ++i) mem_poke8(kPlanes + i, (i * 7) & 0xFF);
    chip_write(0x040, con0);
    chip_write(0x042, con1);
    chip_write(0x044, 0xFFFF);
    chip_write(0x046, 0xFFFF);
    for (uint32_t m = 0x060; m <= 0x066; m += 2) chip_write(m, 0);
}

void run_blit(uint16_t size) {
    for (uint32_t k = 0; k < 4; ++k) {  // C, B, A, D pointers
        uint32_t address = k == 3 ? kDestination : kPlanes;
        chip_write(0x048 + 4 * k, static_cast<uint16_t>(address >> 16));
        chip_write(0x04A + 4 * k, static_cast<uint16_t>(address));
    }
    chip_write(0x058, size);
}

void BM_BlitCopy(benchmark::State& state) {
    setup_blit(0x09F0, 0x0000);
    for (auto _ : state) {
        run_blit((1000 << 6) | 20);
        benchmark::DoNotOptimize(memory.bytes[kDestination]);
    }
    state.SetLabel("A to D, 20 words x 1000 rows");
}
BENCHMARK(BM_BlitCopy);

void BM_BlitCookieCut(benchmark::State& state) {
    setup_blit(0x4FCA, 0x4000);
    for (auto _ : state) {
        run_blit((1000 << 6) | 20);
        benchmark::DoNotOptimize(memory.bytes[kDestination]);
    }
    state.SetLabel("ABC to D, shift 4, LF $CA, 20 words x 1000 rows");
}
BENCHMARK(BM_BlitCookieCut);

}  // namespace

BENCHMARK_MAIN();
