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

// The small blits of drawing 16-pixel shapes into one plane of a 40-byte-wide
// screen, each 16 rows of 2 or 3 words, in the forms the game's drawing writes:
// save and restore the background, fill, cut with and without a mask plane,
// the masks' ORs and the shape cut out of C.
struct SmallBlit {
    uint16_t con0, con1, afwm, alwm;
    int16_t amod, bmod, cmod, dmod;
    uint16_t width;
};

void BM_BlitSmallShapes(benchmark::State& state) {
    static const SmallBlit blits[] = {
        {0x09F0, 0x0000, 0xFFFF, 0xFFFF, 36, -4, 34, 36, 2}, {0x17CA, 0x1000, 0x0001, 0xFFFE, 34, 34, 34, 34, 3},
        {0x01F0, 0x0000, 0xFFFF, 0xFFFF, -4, -4, 34, 36, 2}, {0x4FCA, 0x4000, 0xFFFF, 0x0000, -4, -4, 34, 34, 3},
        {0x0FFE, 0x0000, 0xFFFF, 0xFFFF, -4, -4, -4, -4, 3}, {0x0BFA, 0x0000, 0xFFFF, 0xFFFF, -4, -4, -4, -4, 3},
        {0x130A, 0x1000, 0x0001, 0xFFFE, 34, 34, 34, 34, 3}, {0x6B0A, 0x6000, 0x0000, 0x0000, -4, -4, 34, 34, 3},
    };
    setup_blit(0x09F0, 0x0000);
    for (auto _ : state) {
        for (const SmallBlit& b : blits) {
            chip_write(0x040, b.con0);
            chip_write(0x042, b.con1);
            chip_write(0x044, b.afwm);
            chip_write(0x046, b.alwm);
            chip_write(0x064, static_cast<uint16_t>(b.amod));
            chip_write(0x062, static_cast<uint16_t>(b.bmod));
            chip_write(0x060, static_cast<uint16_t>(b.cmod));
            chip_write(0x066, static_cast<uint16_t>(b.dmod));
            run_blit(static_cast<uint16_t>((16 << 6) | b.width));
        }
        benchmark::DoNotOptimize(memory.bytes[kDestination]);
    }
    state.SetLabel("eight blits of 16 rows of 2-3 words");
}
BENCHMARK(BM_BlitSmallShapes);

}  // namespace

BENCHMARK_MAIN();
