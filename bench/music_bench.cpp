// The music player's cost per emulated frame: the real start-up, then frames
// in which a song plays on three channels (looped and one-shot notes every few
// ticks, the timer chain's four or five phases a frame, the level-4 server and
// the envelope's volume and tempo); against the same frames with no song.
#include <benchmark/benchmark.h>

#include "game/platform/platform_test_util.h"
#include "game/sound/music.h"
#include "harness/harness.h"
#include "machine/paula.h"
#include "song_writer.h"

namespace {

constexpr uint32_t kSong = 0x70000;
constexpr uint32_t kSamples = 0x60000;

void run(benchmark::State& state, bool with_song) {
    Harness h(Harness::Base::GameMap);
    h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
    h.add_stub(kVmEmptyTickHook);
    h.add_stub(kPalFadeStep);
    h.write_game_file("BLANC.SND", songwriter::square_wave(40, 50));
    if (!start_platform(h)) {
        state.SkipWithError("the start-up failed");
        return;
    }
    if (with_song) {
        const scriptfile::Bytes samples[] = {songwriter::sample(songwriter::sine_wave(32, 2), 32),
                                             songwriter::sample(songwriter::square_wave(32, 4), 64, 96),
                                             songwriter::sample(songwriter::square_wave(20, 40))};
        uint32_t at = kSamples;
        for (uint32_t i = 0; i < 3; ++i) {
            poke_bytes(at, samples[i]);
            mem_write32(kInstrumentTable + kInstrumentSize * i + kInstrumentSample, at + kSoundHeaderSize);
            at += 0x400;
        }
        songwriter::Song s;
        s.instrument(0, 0).instrument(1, 1).instrument(2, 2);
        for (int i = 0; i < 16; ++i) {
            s.note(0, 60 + i % 12, 100).note(2, 40, 127);
            if (i % 4 == 0) s.note(1, 36 + i, 110);
            s.delay(3).note_off(0, 60 + i % 12).delay(1);
            if (i % 4 == 3) s.release(1);
        }
        s.loop();
        poke_bytes(kSong, s.resource());
        mem_write32(kMusicSongStart, kSong + 6);
        cpu.d[0] = 20;
        cpu.d[1] = 127;
        cpu.a[1] = kSong + 6;
        call_routine(h, kMusicStart);
        mem_write8(kMusicTempo, 20);
        mem_write16(kMusicVolume, 0x7F00);
        mem_write16(kMusicHoldLeft, 0xFFFF);
        mem_write8(kMusicEnvelopeOn, 1);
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

void BM_FrameNoSong(benchmark::State& state) { run(state, false); }
void BM_FrameThreeVoiceSong(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(BM_FrameNoSong)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameThreeVoiceSong)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
