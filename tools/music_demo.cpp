// music_demo: plays a song through the game's own music player (the play and
// instrument statements, the driver, its timer chain on CIA-B timer A, the
// sequencer tick, the level-4 server and the frame tick's envelope) on the
// emulated machine, and writes what the audio ring produced as a 48 kHz
// 16-bit stereo WAV, for listening.
//
//   music_demo OUTPUT.wav [SONG.txt] [--frames N] [--tempo T]
//
// The song is in the song writer's text form (see songwriter/song_writer.h);
// without one a built-in tune of three voices is played (lead, bass and drum
// on channels 0, 1 and 2). Its instruments are sounds 1-3 of the object's
// script: 0 a looped sine, 1 a looped square, 2 a one-shot drum. The play
// statement gets volume 127, tempo T (default 10), a fade-in of 25 frames, a
// hold of 300 and a fade-out of 50. The operands are plain numbers: the item
// evaluator is a stand-in that reads one word per operand.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/sound/music.h"
#include "image/address_map.h"
#include "machine/chips.h"
#include "machine/instr.h"
#include "machine/paula.h"
#include "song_writer.h"
#include "sound_rig.h"

namespace fs = std::filesystem;
using namespace sound_rig;

namespace {

bool statement(uint32_t pc, const std::vector<int>& operands) {
    for (size_t i = 0; i < operands.size(); ++i)
        mem_write16(kOperands + 2 * static_cast<uint32_t>(i), static_cast<uint16_t>(operands[i]));
    cpu.a[3] = kOperands;
    cpu.a[6] = kObject;
    m68k_push32(kIdle);
    cpu.pc = pc;
    return run_to_idle();
}

// The built-in tune: eight bars of a lead over a walking bass and a drum.
songwriter::Song built_in_song() {
    songwriter::Song s;
    s.instrument(0, 0).instrument(1, 1).instrument(2, 2);
    const int lead[32] = {72, 76, 79, 76, 74, 77, 81, 77, 72, 76, 79, 84, 83, 79, 74, 71,
                          69, 72, 76, 72, 71, 74, 77, 74, 72, 76, 79, 76, 74, 71, 67, 72};
    const int bass[8] = {48, 50, 48, 43, 45, 43, 48, 43};
    for (int i = 0; i < 32; ++i) {
        if (i % 4 == 0) s.note(1, bass[i / 4], 110);
        if (i % 2 == 0) s.note(2, 60, 127);
        s.note(0, lead[i], i % 4 == 0 ? 110 : 85);
        s.delay(11);
        s.note_off(0, lead[i]);
        s.delay(1);
        if (i % 4 == 3) s.release(1);
    }
    s.loop();
    return s;
}

std::vector<std::vector<uint8_t>> instruments() {
    const double pi = 3.14159265358979323846;
    std::vector<uint8_t> drum;
    for (int i = 0; i < 3000; ++i) {
        const double f = 60 + 140 * std::exp(-i / 300.0);
        drum.push_back(uint8_t(int8_t(std::lround(110 * std::exp(-i / 900.0) * std::sin(2 * pi * f * i / 9908.0)))));
    }
    return {
        songwriter::sample(songwriter::sine_wave(32, 2, 90), 32),
        songwriter::sample(songwriter::square_wave(32, 4, 60), 64, 96),
        songwriter::sample(drum),
    };
}

void set_up_object(const std::vector<std::vector<uint8_t>>& sounds) {
    mem_write32(kGlobalVars, kObject);
    mem_write16(kObject + kObjectId, 1);
    mem_write32(kObject + kScriptHeader, kScript);
    const uint32_t block = kScript + 0x100, table = kScript + 0x200;
    mem_write32(kScript + kResourcesOffset, block - kScript);
    mem_write32(block + kSoundTableOffset, table - block);
    mem_write16(block + 0x10, static_cast<uint16_t>(sounds.size()));
    uint32_t at = kScript + 0x400;
    for (size_t i = 0; i < sounds.size(); ++i) {
        const uint32_t entry = table + 4 * static_cast<uint32_t>(i);
        mem_write32(entry, at - entry);
        for (size_t b = 0; b < sounds[i].size(); ++b) mem_poke8(at + static_cast<uint32_t>(b), sounds[i][b]);
        at += (static_cast<uint32_t>(sounds[i].size()) + 15) & ~15u;
    }
}


}  // namespace

int main(int argc, char** argv) {
    const char* out_path = nullptr;
    const char* song_path = nullptr;
    int frames_to_run = 420, tempo = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--frames" || a == "--tempo") && i + 1 < argc) {
            const int v = std::atoi(argv[++i]);
            if (a == "--frames") frames_to_run = std::clamp(v, 1, 100000);
            else tempo = std::clamp(v, 0, 255);
        } else if (!out_path) {
            out_path = argv[i];
        } else if (!song_path) {
            song_path = argv[i];
        } else {
            out_path = nullptr;
            break;
        }
    }
    if (!out_path) {
        std::fprintf(stderr, "usage: music_demo OUTPUT.wav [SONG.txt] [--frames N] [--tempo T]\n");
        return 2;
    }
    songwriter::Song song;
    if (song_path) {
        std::ifstream in(song_path);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!in || !songwriter::parse_song(text.str(), &song, &error)) {
            std::fprintf(stderr, "music_demo: %s: %s\n", song_path, in ? error.c_str() : "cannot read it");
            return 2;
        }
    } else {
        song = built_in_song();
    }
    std::vector<std::vector<uint8_t>> sounds{song.resource()};
    for (auto& s : instruments()) sounds.push_back(s);

    if (!start_machine("music_demo")) return 1;
    set_up_object(sounds);
    {
        int16_t drop[2 * 1024];
        while (paula_read_ring(drop, 1024) > 0) {
        }
    }
    // Instruments 0-2 from sounds 1-3, then the song.
    bool ok = statement(kOpSetInstrument, {0, 1, 0}) && statement(kOpSetInstrument, {1, 2, -12}) &&
         statement(kOpSetInstrument, {2, 3, 0}) && statement(kOpPlayMusic, {0, 127, tempo, 25, 300, 50});
    if (!ok) {
        std::fprintf(stderr, "music_demo: the statements failed: %s\n", emu_error_text());
        return 1;
    }

    FILE* f = std::fopen(out_path, "wb");
    if (!f) {
        std::fprintf(stderr, "music_demo: cannot create \"%s\": %s\n", out_path, std::strerror(errno));
        return 1;
    }
    unsigned char header[44];
    wav_header(header, 0);
    ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    uint32_t frames = 0;
    double sum_sq[2] = {0, 0};
    int peak[2] = {0, 0};
    for (int frame = 0; frame < frames_to_run && ok; ++frame) {
        if (!emu_run_frame() || !run_to_idle()) {
            std::fprintf(stderr, "music_demo: the machine stopped: %s\n", emu_error_text());
            ok = false;
        }
        int16_t buffer[2 * 1024];
        uint32_t n;
        while (ok && (n = paula_read_ring(buffer, 1024)) > 0) {
            unsigned char bytes[4 * 1024];
            for (uint32_t i = 0; i < n; ++i) {
                const int16_t l = buffer[2 * i], r = buffer[2 * i + 1];
                put16(bytes + 4 * i, static_cast<uint16_t>(l));
                put16(bytes + 4 * i + 2, static_cast<uint16_t>(r));
                sum_sq[0] += double(l) * l;
                sum_sq[1] += double(r) * r;
                peak[0] = std::max(peak[0], std::abs(int{l}));
                peak[1] = std::max(peak[1], std::abs(int{r}));
            }
            frames += n;
            ok = std::fwrite(bytes, 4, n, f) == n;
        }
    }
    wav_header(header, frames);
    ok = ok && std::fseek(f, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof header, f) == sizeof header;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        std::fprintf(stderr, "music_demo: writing \"%s\" failed\n", out_path);
        return 1;
    }
    std::printf("%s: %u frames at 48000 Hz (%d video frames, a song of %zu bytes)\n", out_path, frames,
                frames_to_run, song.events().size());
    for (int s = 0; s < 2; ++s)
        std::printf("  %s: peak %d, RMS %.1f\n", s == 0 ? "left " : "right", peak[s],
                    frames ? std::sqrt(sum_sq[s] / frames) : 0.0);
    std::printf("  music %s at the end\n", mem_read8(kMusicPlaying) ? "still playing" : "stopped by its envelope");
    return 0;
}
