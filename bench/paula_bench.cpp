// Audio mixing cost: one emulated video frame (313 lines of 227 colour clocks,
// about 961 output frames) with Paula advanced line by line, or run behind the
// chip clock as the chips run it (caught up at its block-end requests and when the
// ring is read), and the ring emptied after each frame as the shell does.
#include <benchmark/benchmark.h>

#include <cstring>

#include "machine/chips.h"
#include "machine/cpu.h"
#include "machine/memory.h"
#include "machine/paula.h"

namespace {

constexpr uint32_t kSamples = 0x010000;

// Four channels on a 4 KB block of varied bytes, each at its own period (0 = DMA off).
void set_up(const uint16_t (&periods)[4]) {
    mem_reset();
    std::memset(&cpu, 0, sizeof cpu);
    chip_reset_display();
    paula_reset();
    uint32_t x = 1;
    for (uint32_t i = 0; i < 4096; ++i) {
        x = x * 1103515245u + 12345u;
        mem_poke8(kSamples + i, x >> 24);
    }
    uint16_t dmacon = 0x0200;
    for (int n = 0; n < 4; ++n) {
        const uint32_t base = 0x0A0 + 16 * static_cast<uint32_t>(n);
        paula_write_channel(base + 0x00, kSamples >> 16);
        paula_write_channel(base + 0x02, kSamples & 0xFFFF);
        paula_write_channel(base + 0x04, 2048);
        paula_write_channel(base + 0x06, periods[n]);
        paula_write_channel(base + 0x08, 48);
        if (periods[n]) dmacon = static_cast<uint16_t>(dmacon | (1u << n));
    }
    chip_state.dmacon = dmacon;
    paula_dma_changed(0, dmacon);
}

void mix_frames(benchmark::State& state, const uint16_t (&periods)[4]) {
    set_up(periods);
    static int16_t out[2 * 1024];
    uint64_t frames = 0;
    for (auto _ : state) {
        for (int line = 0; line < kLinesPerFrame; ++line) paula_advance(kColourClocksPerLine);
        uint32_t n = paula_read_ring(out, 1024);
        frames += n;
        benchmark::DoNotOptimize(out[0]);
        benchmark::ClobberMemory();
    }
    state.counters["output_frames_per_frame"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}

// Every `write_every` lines (0: never) channel 0's volume is written again, which
// catches Paula up first, as a player setting its channels does.
void mix_frames_behind(benchmark::State& state, const uint16_t (&periods)[4], int write_every = 0) {
    set_up(periods);
    static int16_t out[2 * 1024];
    uint64_t frames = 0;
    for (auto _ : state) {
        for (int line = 0; line < kLinesPerFrame; ++line) {
            paula_run_later(kColourClocksPerLine);
            if (write_every > 0 && line % write_every == 0) paula_write_channel(0x0A8, 48);
        }
        uint32_t n = paula_read_ring(out, 1024);
        frames += n;
        benchmark::DoNotOptimize(out[0]);
        benchmark::ClobberMemory();
    }
    state.counters["output_frames_per_frame"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}

// Typical note periods on all four channels.
void BM_MixFrameFourChannels(benchmark::State& state) {
    static const uint16_t periods[4] = {214, 254, 339, 428};
    mix_frames(state, periods);
}
BENCHMARK(BM_MixFrameFourChannels);

// The fastest byte rate on all four channels: the most channel steps per frame.
void BM_MixFrameFourChannelsPeriod64(benchmark::State& state) {
    static const uint16_t periods[4] = {64, 64, 65, 66};
    mix_frames(state, periods);
}
BENCHMARK(BM_MixFrameFourChannelsPeriod64);

// Run behind the chip clock: all four channels, and one channel on one side as
// the demonstration plays its song.
void BM_MixFrameFourChannelsBehind(benchmark::State& state) {
    static const uint16_t periods[4] = {214, 254, 339, 428};
    mix_frames_behind(state, periods);
}
BENCHMARK(BM_MixFrameFourChannelsBehind);

void BM_MixFrameOneChannelBehind(benchmark::State& state) {
    static const uint16_t periods[4] = {254, 0, 0, 0};
    mix_frames_behind(state, periods);
}
BENCHMARK(BM_MixFrameOneChannelBehind);

// The same caught up some 27 times a frame, as the demonstration's frame does.
void BM_MixFrameOneChannelBehindWrites(benchmark::State& state) {
    static const uint16_t periods[4] = {254, 0, 0, 0};
    mix_frames_behind(state, periods, 12);
}
BENCHMARK(BM_MixFrameOneChannelBehindWrites);

// No channel plays: the cost of the output frames and filters alone.
void BM_MixFrameSilent(benchmark::State& state) {
    static const uint16_t periods[4] = {0, 0, 0, 0};
    mix_frames(state, periods);
}
BENCHMARK(BM_MixFrameSilent);

void BM_MixFrameSilentBehind(benchmark::State& state) {
    static const uint16_t periods[4] = {0, 0, 0, 0};
    mix_frames_behind(state, periods);
}
BENCHMARK(BM_MixFrameSilentBehind);

}  // namespace

BENCHMARK_MAIN();
