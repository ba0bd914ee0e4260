// Fuzz target of the music driver: arbitrary bytes as a song, played by the
// real driver (start, timer chain, sequencer ticks, level-4 server, Paula)
// after the real start-up for a bounded number of frames, with a stop in the
// middle and a second start. Any stop of the machine, a hang (libFuzzer's
// timeout), a sanitizer report or a host crash is a finding: no song may
// break the game.
//
// Byte 0 is the tempo byte, byte 1 the volume byte, the rest the event
// stream. Instruments 0 to 3 are samples of different shapes (one-shot,
// looped, looped with a tail, two bytes long); the others have no sample.
// With DRAVONE_FUZZ_SEEDS=DIR the target first writes seeds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/platform/platform_test_util.h"
#include "game/sound/music.h"
#include "machine/cia.h"
#include "harness/harness.h"
#include "script_file.h"
#include "song_writer.h"

namespace {

constexpr uint32_t kSong = 0x70000;
constexpr uint32_t kSamples = 0x60000;

void write_seeds(const char* dir) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    std::vector<songwriter::Song> songs(5);
    songs[0].instrument(0, 0).note(0, 60, 100).delay(2).note_off(0, 60).delay(1).loop();
    songs[1].instrument(1, 1).note(1, 69, 64).delay(3).release(1).delay(2).loop();
    songs[2].instrument(2, 2).note(2, 48, 127).raw({50, 90, 0x81, 52, 0}).release(2).delay(0).loop();
    songs[3].instrument(0, 3).note(0, 40, 10).instrument(1, 7).note(1, 41, 20).loop();
    songs[4].raw({0xFF, 0xC1, 0x3C, 0x64, 0xFF, 0x06, 0xFF, 0x02, 0x40, 0x82}).loop();
    const uint8_t tempos[] = {1, 127, 0, 64, 9};
    for (size_t n = 0; n < songs.size(); ++n) {
        scriptfile::Bytes input{tempos[n], 100};
        const auto& e = songs[n].events();
        input.insert(input.end(), e.begin(), e.end());
        scriptfile::write_file(fs::path(dir) / ("seed" + std::to_string(n)), input);
    }
}

void put_instruments() {
    using songwriter::sample;
    using songwriter::square_wave;
    const scriptfile::Bytes samples[] = {
        sample(square_wave(32, 8)),
        sample(square_wave(16, 4), 16),
        sample(square_wave(20, 10), 40, 120),
        sample({0x40, 0xC0}),
    };
    uint32_t at = kSamples;
    for (uint32_t i = 0; i < 4; ++i) {
        poke_bytes(at, samples[i]);
        const uint32_t entry = kInstrumentTable + kInstrumentSize * i;
        mem_write32(entry + kInstrumentSample, at + kSoundHeaderSize);
        mem_write16(entry + kInstrumentTranspose, static_cast<uint16_t>(i * 7 - 10));
        at = (at + static_cast<uint32_t>(samples[i].size()) + 15) & ~15u;
    }
}

bool start_song(Harness& h, uint8_t tempo, uint8_t volume) {
    cpu.d[0] = tempo;
    cpu.d[1] = volume;
    cpu.a[0] = kInstrumentTable;
    cpu.a[1] = kSong + 6;
    return call_routine(h, kMusicStart);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("DRAVONE_FUZZ_SEEDS")) write_seeds(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 8192) return 0;
    Harness h(Harness::Base::GameMap);
    h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
    h.add_routine(kVmEmptyTickHook, kVmEmptyTickHook + 2, [] { cyc(16); RTS(); });
    h.add_routine(kPalFadeStep, kPalFadeStep + 2, [] { cyc(16); RTS(); });
    h.write_game_file("BLANC.SND", songwriter::square_wave(40, 50));
    if (!start_platform(h)) std::abort();
    put_instruments();
    scriptfile::Bytes song{0, 0, 0, 0, 0, 0};
    song.insert(song.end(), data + 2, data + size);
    poke_bytes(kSong, song);
    mem_write32(kMusicSongStart, kSong + 6);
    if (!start_song(h, data[0], data[1])) std::abort();
    if (run_frames_to_idle(h, 4) != 4) std::abort();
    if (!call_routine(h, kMusicStop)) std::abort();
    if (run_frames_to_idle(h, 2) != 2) std::abort();
    if (cias[1].ta_running) std::abort();   // no phase after a stop
    if (!start_song(h, static_cast<uint8_t>(data[0] + 1), data[1])) std::abort();
    if (run_frames_to_idle(h, 3) != 3) std::abort();
    return 0;
}
