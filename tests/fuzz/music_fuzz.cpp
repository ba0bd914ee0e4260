// Fuzz target of the music driver: arbitrary bytes as a song and as the
// headers of its instruments' samples, played by the real driver (start,
// timer chain, sequencer ticks, level-4 server, Paula) after the real
// start-up for a bounded number of frames, with a stop in the middle and a
// second start. Any stop of the machine, a hang (libFuzzer's timeout), a
// sanitizer report or a host crash is a finding: no song may break the game.
//
// The machine is brought up once (the real start-up, the samples placed) to
// the song's start and put back there from a snapshot before each input.
//
// Byte 0 is the tempo byte, byte 1 the volume byte, bytes 2-57 the heads of
// instruments 0 to 3 (14 bytes each: kind, rate index, sound_size, loop_start,
// loop_end, the longs big-endian), the rest the event stream. The samples
// behind the heads have different shapes (one-shot, looped, looped with a
// tail, two bytes long); the other instruments have no sample.
// With DRAVONE_FUZZ_SEEDS=DIR the target first writes seeds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_machine.h"
#include "game/sound/music.h"
#include "game/sound/sound.h"
#include "machine/cia.h"
#include "script_file.h"
#include "song_writer.h"

namespace {

constexpr uint32_t kSong = 0x70000;
constexpr uint32_t kSamples = 0x60000;
constexpr size_t kHeadBytes = 14;
constexpr size_t kHeads = 4 * kHeadBytes;

scriptfile::Bytes samples(int i) {
    using songwriter::sample;
    using songwriter::square_wave;
    switch (i) {
    case 0: return sample(square_wave(32, 8));
    case 1: return sample(square_wave(16, 4), 16);
    case 2: return sample(square_wave(20, 10), 40, 120);
    default: return sample({0x40, 0xC0});
    }
}

uint32_t sample_at(int i) {
    uint32_t at = kSamples;
    for (int k = 0; k < i; ++k) at = (at + static_cast<uint32_t>(samples(k).size()) + 15) & ~15u;
    return at;
}

// The heads as placed: kind, rate, size, then the loop points at +8 and +12.
scriptfile::Bytes placed_heads() {
    scriptfile::Bytes out;
    for (int i = 0; i < 4; ++i) {
        scriptfile::Bytes s = samples(i);
        out.insert(out.end(), s.begin(), s.begin() + 6);
        out.insert(out.end(), s.begin() + 8, s.begin() + 16);
    }
    return out;
}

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
    scriptfile::Bytes heads = placed_heads();
    for (size_t n = 0; n < songs.size(); ++n) {
        scriptfile::Bytes input{tempos[n], 100};
        input.insert(input.end(), heads.begin(), heads.end());
        const auto& e = songs[n].events();
        input.insert(input.end(), e.begin(), e.end());
        scriptfile::write_file(fs::path(dir) / ("seed" + std::to_string(n)), input);
    }
    // Heads of one-byte and empty samples, loop points past the data.
    scriptfile::Bytes odd{9, 100};
    for (int i = 0; i < 4; ++i) {
        scriptfile::Bytes h{1, 10, 0, 0, 0, static_cast<uint8_t>(16 + i % 2), 0, 0, 0, static_cast<uint8_t>(i), 0, 0,
                            0, static_cast<uint8_t>(200 * (i & 1))};
        odd.insert(odd.end(), h.begin(), h.end());
    }
    const auto& e = songs[0].events();
    odd.insert(odd.end(), e.begin(), e.end());
    scriptfile::write_file(fs::path(dir) / "seed-odd", odd);
}

void put_instruments() {
    for (uint32_t i = 0; i < 4; ++i) {
        poke_bytes(sample_at(static_cast<int>(i)), samples(static_cast<int>(i)));
        const uint32_t entry = kInstrumentTable + kInstrumentSize * i;
        mem_write32(entry + kInstrumentSample, sample_at(static_cast<int>(i)) + kSoundHeaderSize);
        mem_write16(entry + kInstrumentTranspose, static_cast<uint16_t>(i * 7 - 10));
    }
}

void put_heads(const uint8_t* heads) {
    for (int i = 0; i < 4; ++i) {
        const uint8_t* h = heads + kHeadBytes * i;
        uint32_t at = sample_at(i);
        poke_bytes(at, {h[0], h[1], h[2], h[3], h[4], h[5]});
        poke_bytes(at + 8, {h[6], h[7], h[8], h[9], h[10], h[11], h[12], h[13]});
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
    if (size < 2 + kHeads || size > 8192) return 0;
    static fuzz::Machine& m = [&]() -> fuzz::Machine& {
        fuzz::Machine& made = fuzz::machine();
        made.h.add_routine(kVmEmptyTickHook, kVmEmptyTickHook + 2, [] { cyc(16); RTS(); });
        made.h.add_routine(kPalFadeStep, kPalFadeStep + 2, [] { cyc(16); RTS(); });
        made.h.write_game_file("BLANC.SND", songwriter::square_wave(40, 50));
        if (!start_platform(made.h)) std::abort();
        put_instruments();
        made.take();
        return made;
    }();
    Harness& h = m.h;
    m.restore();
    fuzz::UntouchedCheck untouched(m);
    put_heads(data + 2);
    scriptfile::Bytes song{0, 0, 0, 0, 0, 0};
    song.insert(song.end(), data + 2 + kHeads, data + size);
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
