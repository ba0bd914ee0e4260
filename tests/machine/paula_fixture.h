// Shared set-up for the audio tests: a freshly reset machine with all DMA off,
// helpers to program the AUDx registers and to collect what the ring produced.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "harness/harness.h"
#include "machine/chips.h"
#include "machine/cpu.h"
#include "machine/memory.h"
#include "machine/paula.h"

namespace paula_test {

constexpr double kPi = 3.14159265358979323846;
constexpr double kColourClockHz = 3546895.0;
constexpr double kOutputHz = 48000.0;

enum Reg : uint32_t { LCH = 0x00, LCL = 0x02, LEN = 0x04, PER = 0x06, VOL = 0x08, DAT = 0x0A };

inline void write_reg(int channel, uint32_t reg, uint16_t value) {
    paula_write_channel(0x0A0 + 16 * static_cast<uint32_t>(channel) + reg, value);
}

inline void set_dmacon(uint16_t value) { chip_write(0x096, value); }

inline void place_words(uint32_t address, const std::vector<uint16_t>& words) {
    for (size_t i = 0; i < words.size(); ++i) mem_poke16(address + 2 * static_cast<uint32_t>(i), words[i]);
}

// A square wave of `half` bytes at +level followed by `half` bytes at -level.
inline std::vector<uint16_t> square_words(int half, int level) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < half; ++i) bytes.push_back(static_cast<uint8_t>(level));
    for (int i = 0; i < half; ++i) bytes.push_back(static_cast<uint8_t>(-level));
    std::vector<uint16_t> words;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) words.push_back(static_cast<uint16_t>(bytes[i] << 8 | bytes[i + 1]));
    return words;
}

// Programs a channel's block, period and volume and turns its DMA on.
inline void play(int channel, uint32_t address, uint16_t length, uint16_t period, uint16_t volume) {
    write_reg(channel, LCH, static_cast<uint16_t>(address >> 16));
    write_reg(channel, LCL, static_cast<uint16_t>(address));
    write_reg(channel, LEN, length);
    write_reg(channel, PER, period);
    write_reg(channel, VOL, volume);
    set_dmacon(static_cast<uint16_t>(0x8200 | (1u << channel)));
}

// Takes every frame out of the ring.
inline std::vector<AudioFrame> drain() {
    std::vector<AudioFrame> out;
    int16_t buffer[2 * 512];
    for (;;) {
        uint32_t n = paula_read_ring(buffer, 512);
        for (uint32_t i = 0; i < n; ++i) out.push_back(AudioFrame{buffer[2 * i], buffer[2 * i + 1]});
        if (n < 512) return out;
    }
}

// Runs Paula on by colour clocks in raster-line sized steps and collects the
// frames, emptying the ring as it goes so that nothing is dropped.
inline std::vector<AudioFrame> run_collect(int64_t colour_clocks) {
    std::vector<AudioFrame> out;
    while (colour_clocks > 0) {
        int64_t step = colour_clocks < 227 * 32 ? colour_clocks : 227 * 32;
        for (int64_t done = 0; done < step; done += 227) paula_advance(step - done < 227 ? step - done : 227);
        colour_clocks -= step;
        std::vector<AudioFrame> part = drain();
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

inline std::vector<double> side(const std::vector<AudioFrame>& frames, int which, size_t first, size_t count) {
    std::vector<double> v;
    for (size_t i = first; i < first + count && i < frames.size(); ++i)
        v.push_back(which == 0 ? frames[i].left : frames[i].right);
    return v;
}

// Complex amplitude of frequency hz in a signal sampled at 48 kHz (single DFT bin).
inline std::complex<double> tone(const std::vector<double>& x, double hz) {
    std::complex<double> acc = 0;
    double w = 2 * kPi * hz / kOutputHz;
    for (size_t n = 0; n < x.size(); ++n) acc += x[n] * std::polar(1.0, -w * static_cast<double>(n));
    return acc * (2.0 / static_cast<double>(x.size()));
}

inline double rms(const std::vector<double>& x) {
    double s = 0;
    for (double v : x) s += v * v;
    return x.empty() ? 0 : std::sqrt(s / static_cast<double>(x.size()));
}

// The response of the output chain (one-pole low-pass, optional LED filter, DC
// blocker and the output gain) at a frequency, worked out from the filters'
// definitions: a one-pole low-pass at 4,421 Hz, the cookbook second-order
// low-pass at 3,091 Hz with Q 0.66, a DC blocker with its pole at 5.2 Hz.
struct FilterCoefficients {
    double lowpass, b0, b1, b2, a1, a2, dc;
};

inline FilterCoefficients designed_filters() {
    FilterCoefficients c;
    c.lowpass = 1 - std::exp(-2 * kPi * 4421 / kOutputHz);
    double w0 = 2 * kPi * 3091 / kOutputHz;
    double alpha = std::sin(w0) / (2 * 0.66);
    double a0 = 1 + alpha;
    c.b0 = (1 - std::cos(w0)) / 2 / a0;
    c.b1 = (1 - std::cos(w0)) / a0;
    c.b2 = c.b0;
    c.a1 = -2 * std::cos(w0) / a0;
    c.a2 = (1 - alpha) / a0;
    c.dc = std::exp(-2 * kPi * 5.2 / kOutputHz);
    return c;
}

inline std::complex<double> expected_response(double hz, bool led) {
    const FilterCoefficients c = designed_filters();
    const std::complex<double> z1 = std::polar(1.0, -2 * kPi * hz / kOutputHz);  // z^-1
    std::complex<double> h = c.lowpass / (1.0 - (1 - c.lowpass) * z1);
    if (led) h *= (c.b0 + c.b1 * z1 + c.b2 * z1 * z1) / (1.0 + c.a1 * z1 + c.a2 * z1 * z1);
    h *= c.dc * (1.0 - z1) / (1.0 - c.dc * z1);
    return 1.9 * h;
}

class PaulaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(h.reset(), 0) << h.reset_message();
        set_dmacon(0x07FF);  // clear every DMA enable: audio starts silent
        chip_write(0x09C, 0x7FFF);
        chip_state.intreq = 0;
        (void)drain();
    }
    Harness h;
};

}  // namespace paula_test
