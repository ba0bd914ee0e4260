// audio_dump: plays a test waveform on Paula's channels and writes what the audio
// ring produced to a 48 kHz 16-bit stereo WAV file, to be listened to or measured
// with ordinary audio tools.
//
//   audio_dump OUTPUT.wav [--seconds S] [--wave square|saw|sine|noise] [--level L]
//              [--period P] [--volume V] [--length WORDS] [--channels MASK] [--led 0|1]
//
// The waveform is one 32-byte cycle repeated over the block (AUDxLEN words) at
// $010000 in emulated memory; every channel in MASK (bit n = AUDn) plays it with
// the given period and volume. Paula is run on by the chip clock in raster-line
// steps, as the running machine does. A summary (frames, peak and RMS per side,
// pitch from the zero crossings of the left side) is printed.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/chips.h"
#include "machine/cpu.h"
#include "machine/memory.h"
#include "machine/paula.h"

namespace {

constexpr uint32_t kBlockAddress = 0x010000;
constexpr int64_t kColourClocksPerSecond = 3546895;
constexpr int kSampleRate = 48000;

// The numeric options are long because parse_long writes through a long pointer. The defaults play
// one 32-byte cycle (16 words) at period 200, which is 3546895 / (200 * 32), about 554 Hz. A null
// output means that no file name has been given yet.
struct Options {
    const char* output = nullptr;
    double seconds = 1.0;
    std::string wave = "square";
    long level = 100;
    long period = 200;
    long volume = 64;
    long length = 16;
    long channels = 1;
    long led = 1;
};

void usage() {
    std::fprintf(stderr,
                 "usage: audio_dump OUTPUT.wav [--seconds S] [--wave square|saw|sine|noise] [--level 1-127]\n"
                 "                  [--period 0-65535] [--volume 0-65535] [--length 0-65535] [--channels 1-15]\n"
                 "                  [--led 0|1]\n");
}

// Accepts the whole text or nothing, and leaves *out alone on failure. Base 0 lets strtol take
// 0x10 as 16, and also 010 as 8.
bool parse_long(const char* text, long low, long high, long* out) {
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 0);
    if (errno != 0 || end == text || *end != 0 || v < low || v > high) return false;
    *out = v;
    return true;
}

// An argument without a leading "--" is the output name, and a second one is refused. An option
// takes the next argument as its value whatever that looks like. The output pointer refers to argv
// and is not copied.
bool parse_options(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--", 0) != 0) {
            if (o->output) return false;
            o->output = argv[i];
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        bool ok = true;
        if (a == "--seconds") {
            errno = 0;
            char* end = nullptr;
            o->seconds = std::strtod(v, &end);
            // The comparisons also turn away NaN and infinity, which strtod accepts. With at most
            // 3600 seconds the data stays near 691 million bytes, well within the 32-bit sizes of
            // the WAV header.
            ok = errno == 0 && end != v && *end == 0 && o->seconds > 0 && o->seconds <= 3600;
        } else if (a == "--wave") {
            o->wave = v;
            ok = o->wave == "square" || o->wave == "saw" || o->wave == "sine" || o->wave == "noise";
        } else if (a == "--level") {
            ok = parse_long(v, 1, 127, &o->level);
        } else if (a == "--period") {
            ok = parse_long(v, 0, 65535, &o->period);
        } else if (a == "--volume") {
            ok = parse_long(v, 0, 65535, &o->volume);
        } else if (a == "--length") {
            ok = parse_long(v, 0, 65535, &o->length);
        } else if (a == "--channels") {
            ok = parse_long(v, 1, 15, &o->channels);
        } else if (a == "--led") {
            ok = parse_long(v, 0, 1, &o->led);
        } else {
            // An unknown option has already taken its value by now, so it is reported through the
            // same message as a bad value.
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "audio_dump: bad value \"%s\" for %s\n", v, a.c_str());
            return false;
        }
    }
    return o->output != nullptr;
}

// One byte of the waveform at position i of the block.
int8_t wave_byte(const Options& o, uint32_t i, uint32_t* noise) {
    const double pi = 3.14159265358979323846;
    const long level = o.level;
    // Noise does not use the phase: it runs on through the whole block and so repeats with the
    // block, not every 32 bytes.
    uint32_t phase = i % 32;
    long v = 0;
    if (o.wave == "square") {
        v = phase < 16 ? level : -level;
    } else if (o.wave == "saw") {
        // Multiplying before dividing by 31 makes both ends exact: at level 100, phase 0 gives
        // -100, phase 16 gives -100 + 3200 / 31 = 3 and phase 31 gives 100.
        v = -level + static_cast<long>(phase) * 2 * level / 31;
    } else if (o.wave == "sine") {
        v = std::lround(static_cast<double>(level) * std::sin(2 * pi * phase / 32.0));
    } else {
        *noise = *noise * 1664525u + 1013904223u;
        // The top byte of the state is folded into 0..2 * level and then centred. Level 100 gives
        // a remainder of 0..200 and so a sample of -100..100.
        v = static_cast<long>((*noise >> 24) % static_cast<uint32_t>(2 * level + 1)) - level;
    }
    // The cast loses nothing, as parse_options keeps the level within 1..127.
    return static_cast<int8_t>(v);
}

// Low byte first, as WAV requires, whatever the byte order of the host.
void put16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char* p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

// Fills exactly 44 bytes. The RIFF size leaves out its own first 8 bytes, hence 36 plus the data,
// and a frame is 4 bytes: two channels of 16 bits.
void wav_header(unsigned char* h, uint32_t frames) {
    const uint32_t data_bytes = frames * 4;
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + data_bytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, 2);  // stereo
    put32(h + 24, kSampleRate);
    put32(h + 28, kSampleRate * 4);
    put16(h + 32, 4);
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, data_bytes);
}

// The machine as far as Paula needs it: cleared memory and CPU, chips and Paula
// reset, the waveform in memory and the chosen channels started by DMACON.
void set_up(const Options& o) {
    mem_reset();
    std::memset(&cpu, 0, sizeof cpu);
    chip_reset_display();
    paula_reset();
    paula_set_led_filter(static_cast<int32_t>(o.led));
    // A length register of 0 stands for 65536 words, so the block is then filled with 131072
    // bytes.
    const uint32_t words = o.length == 0 ? 65536 : static_cast<uint32_t>(o.length);
    // A fixed seed makes the noise the same on each run, so that outputs can be compared.
    uint32_t noise = 12345;
    for (uint32_t i = 0; i < 2 * words; ++i)
        mem_poke8(kBlockAddress + i, static_cast<uint8_t>(wave_byte(o, i, &noise)));
    for (int n = 0; n < 4; ++n) {
        if (!(o.channels & (1 << n))) continue;
        // The channels' registers lie 16 bytes apart: channel 0 starts at 0x0A0 and channel 3 at
        // 0x0D0.
        const uint32_t base = 0x0A0 + 16 * static_cast<uint32_t>(n);
        paula_write_channel(base + 0x00, static_cast<uint16_t>(kBlockAddress >> 16));
        paula_write_channel(base + 0x02, static_cast<uint16_t>(kBlockAddress & 0xFFFF));
        paula_write_channel(base + 0x04, static_cast<uint16_t>(o.length));
        paula_write_channel(base + 0x06, static_cast<uint16_t>(o.period));
        paula_write_channel(base + 0x08, static_cast<uint16_t>(o.volume));
    }
    const uint16_t old = chip_state.dmacon;
    // Bit 9 is the master DMA enable and the low four bits are the audio channels, in the same
    // order as the mask. The field is set directly here, so Paula is told of the change
    // afterwards, once its channel registers are filled.
    chip_state.dmacon = static_cast<uint16_t>(0x0200 | o.channels);
    paula_dma_changed(old, chip_state.dmacon);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse_options(argc, argv, &o)) {
        usage();
        return 2;
    }
    FILE* f = std::fopen(o.output, "wb");
    if (!f) {
        std::fprintf(stderr, "audio_dump: cannot create \"%s\": %s\n", o.output, std::strerror(errno));
        return 1;
    }
    unsigned char header[44];
    // The frame count is not known yet. This header holds the place of the first 44 bytes and is
    // overwritten at the end.
    wav_header(header, 0);
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;

    set_up(o);
    const int64_t total = static_cast<int64_t>(o.seconds * kColourClocksPerSecond);
    uint32_t frames = 0;
    double sum_sq[2] = {0, 0};
    int peak[2] = {0, 0};
    int16_t buffer[2 * 1024];
    int16_t previous_left = 0;
    double first_crossing = -1, last_crossing = -1;
    uint32_t crossings = 0;
    for (int64_t done = 0; done < total && ok;) {
        // The last step is cut short so that the run ends exactly on the requested number of
        // clocks.
        const int64_t step = total - done < kColourClocksPerLine ? total - done : kColourClocksPerLine;
        paula_advance(step);
        done += step;
        uint32_t n;
        // The ring is emptied after each step, before Paula produces more. A failed write ends
        // this loop and the outer one.
        while ((n = paula_read_ring(buffer, 1024)) > 0 && ok) {
            unsigned char bytes[4 * 1024];
            for (uint32_t i = 0; i < n; ++i) {
                const int16_t l = buffer[2 * i], r = buffer[2 * i + 1];
                put16(bytes + 4 * i, static_cast<uint16_t>(l));
                put16(bytes + 4 * i + 2, static_cast<uint16_t>(r));
                sum_sq[0] += double(l) * l;
                sum_sq[1] += double(r) * r;
                // Widening to int first lets the lowest sample, -32768, give a peak of 32768.
                peak[0] = std::abs(int{l}) > peak[0] ? std::abs(int{l}) : peak[0];
                peak[1] = std::abs(int{r}) > peak[1] ? std::abs(int{r}) : peak[1];
                if (previous_left < 0 && l >= 0) {
                    // Places the crossing between the two samples by a straight line. With -100 at
                    // frame 9 and 300 at frame 10 it falls at 9 + 100 / 400 = 9.25. The previous
                    // sample is kept across buffers, so i = 0 works too.
                    const double t = double(frames) + double(i) - 1 + double(-previous_left) / (l - previous_left);
                    if (first_crossing < 0) first_crossing = t;
                    last_crossing = t;
                    ++crossings;
                }
                previous_left = l;
            }
            frames += n;
            ok = std::fwrite(bytes, 4, n, f) == n;
        }
    }
    wav_header(header, frames);
    ok = ok && std::fseek(f, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof header, f) == sizeof header;
    // fclose may still have data to flush, so its result counts. It stands first in the condition
    // so that the file is closed after an earlier failure as well.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        std::fprintf(stderr, "audio_dump: writing \"%s\" failed\n", o.output);
        return 1;
    }
    std::printf("%s: %u frames at 48000 Hz\n", o.output, frames);
    for (int s = 0; s < 2; ++s)
        std::printf("  %s: peak %d, RMS %.1f\n", s == 0 ? "left " : "right", peak[s],
                    frames ? std::sqrt(sum_sq[s] / frames) : 0.0);
    // Two crossings are needed to have a distance to divide by. N crossings span N - 1 cycles: 5
    // of them over 400 frames give 4 * 48000 / 400 = 480 Hz.
    if (crossings > 1)
        std::printf("  left pitch from %u rising zero crossings: %.2f Hz\n", crossings,
                    (crossings - 1) * double(kSampleRate) / (last_crossing - first_crossing));
    return 0;
}
