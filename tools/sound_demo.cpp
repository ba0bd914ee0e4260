// sound_demo: plays a scripted sequence of sound effects through the game's own
// sound routines (the statements, the slot allocator, the frame tick, the voice
// restarts and the sample player with its level-4 server) on the emulated
// machine, and writes what the audio ring produced as a 48 kHz 16-bit stereo
// WAV, for listening.
//
//   sound_demo OUTPUT.wav [SCORE]
//
// The machine runs the real start-up on a scratch game folder holding a made-up
// noise file ("BLANC.SND"), then one statement after another at the frames
// the score gives. A score line is
//
//   FRAME STATEMENT OPERAND...
//
// with STATEMENT one of tone (priority volume pitch duration pitch-step),
// tone_fade, noise_fade, noise_fade_alt (priority volume pitch duration),
// sample (sound priority volume repeats rate) and stop; "end FRAME" sets the
// length. Sounds 0-2 of the object's script are a 440 Hz sine, a rising chirp
// and a drum-like burst (8-bit, about 9.9 kHz at rate index 10). Blank lines and
// lines starting with # are skipped. Without a score a built-in one is played.
// Until the interpreter is there the operands are plain numbers: the item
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
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/sound/sound.h"
#include "image/address_map.h"
#include "machine/chips.h"
#include "machine/instr.h"
#include "machine/paula.h"
#include "sound_rig.h"

namespace fs = std::filesystem;
using namespace sound_rig;

namespace {

const char* const kBuiltInScore =
    "# a tone, its fading cousins, the two noises, then samples over a held tone\n"
    "0   tone 1 110 1829 40 0\n"
    "45  tone 1 120 1600 50 -12\n"
    "100 tone_fade 1 127 900 60\n"
    "170 noise_fade 1 127 0 50\n"
    "230 noise_fade_alt 1 127 2000 50\n"
    "290 sample 0 2 127 20 10\n"
    "290 tone 3 60 3000 200 4\n"
    "380 sample 1 4 127 3 12\n"
    "470 sample 2 5 127 8 10\n"
    "520 stop\n"
    "560 end\n";

struct Event {
    int frame;
    std::string statement;
    std::vector<int> operands;
};

// Three sounds in the object's script, each a SoundResource of kind 1.
std::vector<std::vector<uint8_t>> demo_sounds() {
    const double pi = 3.14159265358979323846, rate = 3546895.0 / 358;
    std::vector<std::vector<uint8_t>> out;
    std::vector<uint8_t> sine, chirp, drum;
    for (int i = 0; i < 2250; ++i)   // 100 cycles of 440 Hz
        sine.push_back(uint8_t(int8_t(std::lround(100 * std::sin(2 * pi * 440 * i / rate)))));
    double phase = 0;
    for (int i = 0; i < 6000; ++i) {
        phase += 2 * pi * (200 + 1800.0 * i / 6000) / rate;
        chirp.push_back(uint8_t(int8_t(std::lround(90 * std::sin(phase)))));
    }
    uint32_t x = 99;
    for (int i = 0; i < 2500; ++i) {
        x = x * 1664525u + 1013904223u;
        double envelope = std::exp(-i / 500.0);
        double v = envelope * (70 * std::sin(2 * pi * 80 * i / rate) + int((x >> 24) % 81) - 40);
        drum.push_back(uint8_t(int8_t(std::lround(v))));
    }
    for (auto* d : {&sine, &chirp, &drum}) {
        if (d->size() % 2) d->push_back(0);
        std::vector<uint8_t> r(16, 0);
        r[0] = 1;
        r[1] = 10;
        uint32_t size = static_cast<uint32_t>(d->size()) + 16;
        r[2] = uint8_t(size >> 24), r[3] = uint8_t(size >> 16), r[4] = uint8_t(size >> 8), r[5] = uint8_t(size);
        r.insert(r.end(), d->begin(), d->end());
        out.push_back(r);
    }
    return out;
}

// The object and its script's resource block and sound table.
void set_up_object() {
    mem_write32(kGlobalVars, kObject);
    mem_write16(kObject + kObjectId, 1);
    mem_write32(kObject + kScriptHeader, kScript);
    const uint32_t block = kScript + 0x100, table = kScript + 0x200;
    mem_write32(kScript + kResourcesOffset, block - kScript);
    mem_write32(block + kSoundTableOffset, table - block);
    uint32_t at = kScript + 0x400;
    const auto sounds = demo_sounds();
    mem_write16(block + 0x10, static_cast<uint16_t>(sounds.size()));
    for (size_t i = 0; i < sounds.size(); ++i) {
        const uint32_t entry = table + 4 * static_cast<uint32_t>(i);
        mem_write32(entry, at - entry);
        for (size_t b = 0; b < sounds[i].size(); ++b) mem_poke8(at + static_cast<uint32_t>(b), sounds[i][b]);
        at += (static_cast<uint32_t>(sounds[i].size()) + 15) & ~15u;
    }
}

bool parse_score(std::istream& in, std::vector<Event>* events, int* end_frame, std::string* error) {
    static const std::map<std::string, size_t> operands = {
        {"tone", 5}, {"tone_fade", 4}, {"noise_fade", 4}, {"noise_fade_alt", 4}, {"sample", 5}, {"stop", 0},
        {"end", 0}};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        Event e;
        if (!(words >> e.frame)) {
            std::string first;
            std::istringstream again(line);
            if (!(again >> first) || first[0] == '#') continue;
            *error = "line " + std::to_string(number) + ": a frame number first";
            return false;
        }
        if (!(words >> e.statement) || !operands.count(e.statement) || e.frame < 0 || e.frame > 100000) {
            *error = "line " + std::to_string(number) + ": an unknown statement or a frame out of range";
            return false;
        }
        int v;
        while (words >> v) {
            if (v < -32768 || v > 65535) {
                *error = "line " + std::to_string(number) + ": an operand beyond a word";
                return false;
            }
            e.operands.push_back(v);
        }
        if (!words.eof() || e.operands.size() != operands.at(e.statement)) {
            *error = "line " + std::to_string(number) + ": " + e.statement + " takes " +
                     std::to_string(operands.at(e.statement)) + " numbers";
            return false;
        }
        if (e.statement == "end") *end_frame = e.frame;
        else events->push_back(e);
    }
    return true;
}

uint32_t statement_pc(const std::string& s) {
    if (s == "tone") return kOpPlayTone;
    if (s == "tone_fade") return kOpPlayToneFade;
    if (s == "noise_fade") return kOpPlayNoiseFade;
    if (s == "noise_fade_alt") return kOpPlayNoiseFadeAlt;
    if (s == "sample") return kOpPlaySample;
    return kOpStopSounds;
}


}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: sound_demo OUTPUT.wav [SCORE]\n");
        return 2;
    }
    std::vector<Event> events;
    int end_frame = -1;
    std::string error;
    {
        std::ifstream file;
        std::istringstream built_in(kBuiltInScore);
        std::istream* in = &built_in;
        if (argc == 3) {
            file.open(argv[2]);
            if (!file) {
                std::fprintf(stderr, "sound_demo: cannot read \"%s\"\n", argv[2]);
                return 1;
            }
            in = &file;
        }
        if (!parse_score(*in, &events, &end_frame, &error)) {
            std::fprintf(stderr, "sound_demo: %s\n", error.c_str());
            return 2;
        }
    }
    if (end_frame < 0)
        for (const Event& e : events) end_frame = std::max(end_frame, e.frame + 100);

    if (!start_machine("sound_demo")) return 1;
    set_up_object();
    {
        int16_t drop[2 * 1024];   // what the start-up made: silence
        while (paula_read_ring(drop, 1024) > 0) {
        }
    }

    FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::fprintf(stderr, "sound_demo: cannot create \"%s\": %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    unsigned char header[44];
    wav_header(header, 0);
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    uint32_t frames = 0;
    double sum_sq[2] = {0, 0};
    int peak[2] = {0, 0};
    for (int frame = 0; frame <= end_frame && ok; ++frame) {
        for (const Event& e : events) {
            if (e.frame != frame) continue;
            for (size_t i = 0; i < e.operands.size(); ++i)
                mem_write16(kOperands + 2 * static_cast<uint32_t>(i), static_cast<uint16_t>(e.operands[i]));
            cpu.a[3] = kOperands;
            cpu.a[6] = kObject;
            if (!call(statement_pc(e.statement))) {
                std::fprintf(stderr, "sound_demo: frame %d, %s: %s\n", frame, e.statement.c_str(), emu_error_text());
                ok = false;
            }
        }
        if (!ok || !emu_run_frame() || !run_to_idle()) {
            if (ok) std::fprintf(stderr, "sound_demo: the machine stopped: %s\n", emu_error_text());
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
        std::fprintf(stderr, "sound_demo: writing \"%s\" failed\n", argv[1]);
        return 1;
    }
    std::printf("%s: %u frames at 48000 Hz (%d video frames, %zu statements)\n", argv[1], frames, end_frame + 1,
                events.size());
    for (int s = 0; s < 2; ++s)
        std::printf("  %s: peak %d, RMS %.1f\n", s == 0 ? "left " : "right", peak[s],
                    frames ? std::sqrt(sum_sq[s] / frames) : 0.0);
    return 0;
}
