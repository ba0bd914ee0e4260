// The sound layer's cost per emulated frame: the real start-up, then frames in
// which the vertical-blank server runs the voice restarts and the frame tick
// with four slots playing (a tone, a falling tone, two noises) and, in the
// second case, a looping sample over the tone on channel 0; against the same
// frames with every slot free.
#include <benchmark/benchmark.h>

#include "game/platform/platform_test_util.h"
#include "game/sound/sound.h"
#include "harness/harness.h"
#include "machine/paula.h"

namespace {

void eval_word_item() {
    cyc(24);
    cpu.d[7] = sext16(mem_read16(cpu.a[3]));
    cpu.a[3] += 2;
    cpu.pc = m68k_pop32();
}

void fill(int n, uint8_t kind, uint16_t pitch, int16_t pitch_step) {
    const uint32_t s = kSoundSlots + kSlotSize * static_cast<uint32_t>(n);
    mem_write8(s + kSlotPriority, 1);
    mem_write8(s + kSlotKind, kind);
    mem_write16(s + kSlotDuration, 0xFFFF);
    mem_write16(s + kSlotVolume, 0x7000);
    mem_write16(s + kSlotVolumeStep, 0);
    mem_write16(s + kSlotPitch, pitch);
    mem_write16(s + kSlotPitchStep, static_cast<uint16_t>(pitch_step));
    mem_write8(s + kSlotState, 2);
}

void run(benchmark::State& state, int slots, bool with_sample) {
    Harness h(Harness::Base::GameMap);
    h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
    h.add_routine(kVmEvalItem, kVmEvalItem + 2, eval_word_item);
    h.add_stub(kVmEmptyTickHook);
    h.add_stub(kPalFadeStep);
    std::vector<uint8_t> noise(kNoiseBytes);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 37);
    h.write_game_file("BLANC.SND", noise);
    if (!start_platform(h)) {
        state.SkipWithError("the start-up failed");
        return;
    }
    const uint8_t kinds[4] = {1, 1, 2, 3};
    const int16_t steps[4] = {0, 1, 0, 0};
    for (int n = 0; n < slots; ++n) fill(n, kinds[n], static_cast<uint16_t>(1000 + 500 * n), steps[n]);
    if (with_sample) {
        // A sample looping over the whole 2,000-byte noise wave on channel 0.
        mem_write8(kSampleReqRate, 10);
        mem_write16(kSampleReqRepeats, 0xFFFF);
        mem_write32(kSampleReqData, mem_read32(kNoiseWave));
        mem_write32(kSampleReqLength, kNoiseBytes);
        mem_write8(kReqVolume, 127);
        mem_write8(kReqPriority, 5);
        cpu.a[3] = kSoundSlots;
        call_routine(h, kSndSampleStart);
    }
    int16_t drain[2 * 1024];
    for (auto _ : state) {
        if (run_frames_to_idle(h, 1) != 1) {
            state.SkipWithError(h.error().c_str());
            return;
        }
        while (paula_read_ring(drain, 1024) > 0) {
        }
    }
    state.SetLabel("one emulated frame");
}

void BM_FrameAllSlotsFree(benchmark::State& state) { run(state, 0, false); }
void BM_FrameFourSlotsPlaying(benchmark::State& state) { run(state, 4, false); }
void BM_FrameFourSlotsAndASample(benchmark::State& state) { run(state, 4, true); }

}  // namespace

BENCHMARK(BM_FrameAllSlotsFree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameFourSlotsPlaying)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameFourSlotsAndASample)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
