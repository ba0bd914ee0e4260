// Benchmarks of the display work of one frame and of a full-screen blit.
#include <benchmark/benchmark.h>

#include <cstring>

#include "machine/chips.h"
#include "machine/cia.h"
#include "machine/cpu.h"
#include "machine/memory.h"
#include "machine/paula.h"

namespace {

constexpr uint32_t kCopperList = 0x010000;
constexpr uint32_t kPlanes = 0x020000;
constexpr uint32_t kPlaneBytes = 8000;
constexpr uint32_t kDestination = 0x040000;

void reset_chips() {
    mem_reset();
    std::memset(&cpu, 0, sizeof cpu);
    chip_reset_display();
    cia_reset();
    paula_reset();
}

// The game's display: five planes of 320x200, planes and 32 colours set by the
// copper at the top of every frame, and a colour change every eight lines.
void setup_display() {
    reset_chips();
    uint32_t seed = 12345;
    for (uint32_t i = 0; i < 5 * kPlaneBytes; ++i) {
        seed = seed * 1103515245u + 12345u;
        mem_poke8(kPlanes + i, seed >> 24);
    }
    uint32_t a = kCopperList;
    auto put = [&](uint32_t first, uint32_t second) {
        mem_poke16(a, first);
        mem_poke16(a + 2, second);
        a += 4;
    };
    put(0x008E, 0x3D81);
    put(0x0090, 0x05C1);
    put(0x0092, 0x0038);
    put(0x0094, 0x00D0);
    put(0x0100, 0x5200);
    put(0x0108, 0);
    put(0x010A, 0);
    for (uint32_t p = 0; p < 5; ++p) {
        put(0x00E0 + 4 * p, (kPlanes + p * kPlaneBytes) >> 16);
        put(0x00E2 + 4 * p, (kPlanes + p * kPlaneBytes) & 0xFFFF);
    }
    for (uint32_t i = 0; i < 32; ++i) put(0x0180 + 2 * i, (i * 0x0137) & 0x0FFF);
    for (uint32_t line = 61; line < 256; line += 8) {
        put((line << 8) | 0x07, 0xFFFE);
        put(0x0180, line & 0x0FFF);
    }
    put(0xFFFF, 0xFFFE);
    chip_write(0x080, kCopperList >> 16);
    chip_write(0x082, kCopperList & 0xFFFF);
    chip_write(0x096, 0x8380);
    for (int i = 0; i < 2; ++i) {
        cpu.cycles += kCpuCyclesPerFrame;
        chip_advance(cpu.cycles);
    }
}

void BM_DisplayFrame(benchmark::State& state) {
    setup_display();
    for (auto _ : state) {
        cpu.cycles += kCpuCyclesPerFrame;
        chip_advance(cpu.cycles);
        benchmark::DoNotOptimize(front_frame.pixels[0]);
    }
    state.SetLabel("five planes 320x200, copper running");
}
BENCHMARK(BM_DisplayFrame);

// A five-plane 320x200 blit: five planes of 200 rows of 20 words, laid out one
// after another, in a single blit of 1,000 rows.
void setup_blit(uint16_t con0, uint16_t con1) {
    reset_chips();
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
