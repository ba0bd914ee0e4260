// The output filters: the ring's contents compared with a response worked out
// here from the filters' definitions (one-pole low-pass at 4,421 Hz, cookbook
// second-order low-pass at 3,091 Hz with Q 0.66, DC blocker at 5.2 Hz, gain 1.9).
#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "paula_fixture.h"

using namespace paula_test;

namespace {

constexpr int64_t kStep = 8;  // colour clocks between level changes

struct Driven {
    std::vector<double> mean[2];    // mean of the mix over each output frame, worked out here
    std::vector<int> led;           // LED filter state when each frame was made
    std::vector<AudioFrame> heard;  // what the ring produced
};

// Drives the four channels (all at volume 64, DMA off) through AUDxDAT with the
// levels that `levels` gives for each kStep-colour-clock slice, and integrates
// the mix over the 48 kHz frame periods independently of the mixer. `before`
// runs at the start of each slice (to switch the LED filter).
Driven drive(int64_t colour_clocks, const std::function<std::array<int, 4>(int64_t)>& levels,
             const std::function<void(int64_t)>& before = nullptr) {
    Driven d;
    for (int n = 0; n < 4; ++n) write_reg(n, VOL, 64);
    int led = paula_mixer.led_filter;
    int64_t unit = 0, boundary = kAudioUnitsPerFrame;
    int64_t sum[2] = {0, 0};
    for (int64_t t = 0; t < colour_clocks; t += kStep) {
        if (before) before(t);
        led = paula_mixer.led_filter;
        std::array<int, 4> s = levels(t);
        for (int n = 0; n < 4; ++n) write_reg(n, DAT, static_cast<uint16_t>((s[n] & 0xFF) << 8));
        const int64_t mix[2] = {64LL * (s[0] + s[3]), 64LL * (s[1] + s[2])};
        paula_advance(kStep);
        for (int64_t left = kStep * kAudioUnitsPerColourClock; left > 0;) {
            int64_t take = std::min(left, boundary - unit);
            for (int i = 0; i < 2; ++i) sum[i] += mix[i] * take;
            unit += take;
            left -= take;
            if (unit == boundary) {
                for (int i = 0; i < 2; ++i) {
                    d.mean[i].push_back(static_cast<double>(sum[i]) / kAudioUnitsPerFrame);
                    sum[i] = 0;
                }
                d.led.push_back(led);
                boundary += kAudioUnitsPerFrame;
            }
        }
        if ((t / kStep) % 1024 == 0) {
            std::vector<AudioFrame> part = drain();
            d.heard.insert(d.heard.end(), part.begin(), part.end());
        }
    }
    std::vector<AudioFrame> part = drain();
    d.heard.insert(d.heard.end(), part.begin(), part.end());
    return d;
}

// The filter chain run on the worked-out means; its raw output before limiting.
struct Chain {
    FilterCoefficients c = designed_filters();
    double lp = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0, dx = 0, dy = 0;
    double step(double x, bool led) {
        lp = lp + c.lowpass * (x - lp);
        double y = lp;
        if (led) {
            double z = c.b0 * y + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
            x2 = x1;
            x1 = y;
            y2 = y1;
            y1 = z;
            y = z;
        }
        dy = c.dc * (dy + y - dx);
        dx = y;
        return dy * 1.9;
    }
};

double limited(double v) { return v > 32767 ? 32767 : v < -32768 ? -32768 : std::trunc(v); }

std::array<int, 4> sine_on_left(double hz, int64_t t) {
    int level = static_cast<int>(std::lround(100 * std::sin(2 * kPi * hz * static_cast<double>(t) / kColourClockHz)));
    return {level, 0, 0, 0};
}

}  // namespace

struct Response {
    double hz;
    bool led;
};

void PrintTo(const Response& r, std::ostream* os) { *os << r.hz << " Hz, LED " << (r.led ? "on" : "off"); }

class PaulaFilterResponse : public PaulaTest, public ::testing::WithParamInterface<Response> {};

TEST_P(PaulaFilterResponse, MatchesTheDesignedFilters) {
    const Response r = GetParam();
    paula_set_led_filter(r.led ? 1 : 0);
    Driven d = drive(static_cast<int64_t>(0.5 * kColourClockHz), [&](int64_t t) { return sine_on_left(r.hz, t); });
    ASSERT_EQ(d.heard.size(), d.mean[0].size());
    // After 0.3 s of settling, a 0.2 s window holds a whole number of cycles.
    const size_t first = 14400, count = 9600;
    ASSERT_GE(d.heard.size(), first + count);
    std::vector<double> in(d.mean[0].begin() + first, d.mean[0].begin() + first + count);
    std::complex<double> measured = tone(side(d.heard, 0, first, count), r.hz) / tone(in, r.hz);
    std::complex<double> expected = expected_response(r.hz, r.led);
    EXPECT_NEAR(std::abs(measured), std::abs(expected), std::abs(expected) * 0.01) << r.hz << " Hz";
    EXPECT_NEAR(std::arg(measured / expected), 0, 0.01) << r.hz << " Hz";
    for (const AudioFrame& f : d.heard) ASSERT_EQ(f.right, 0);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, PaulaFilterResponse,
                         ::testing::Values(Response{10, true}, Response{50, true}, Response{1000, true},
                                           Response{3090, true}, Response{6000, true}, Response{12000, true},
                                           Response{50, false}, Response{3090, false}, Response{12000, false}),
                         [](const ::testing::TestParamInfo<Response>& info) {
                             return std::to_string(static_cast<int>(info.param.hz)) + "Hz_led_" +
                                    (info.param.led ? "on" : "off");
                         });

// Frame by frame against the chain: a full-scale square on both left channels that
// the filters' overshoot drives past the int16 range, a tone and an offset on the
// right, and the LED filter switched off and on again (its state frozen while off).
TEST_F(PaulaTest, OutputFollowsTheFilterChainFrameByFrame) {
    auto levels = [](int64_t t) -> std::array<int, 4> {
        bool high = (t / 17734) % 2 == 0;  // about 100 Hz
        int tone = static_cast<int>(std::lround(100 * std::sin(2 * kPi * 1000 * static_cast<double>(t) / kColourClockHz)));
        return {high ? 127 : -128, tone, -50, high ? 127 : -128};
    };
    const int64_t off_at = 354688, on_at = 709376;  // multiples of kStep, about 0.1 s and 0.2 s
    Driven d = drive(static_cast<int64_t>(0.3 * kColourClockHz), levels, [&](int64_t t) {
        if (t == off_at) paula_set_led_filter(0);
        if (t == on_at) paula_set_led_filter(1);
    });
    ASSERT_EQ(d.heard.size(), d.mean[0].size());
    ASSERT_GT(d.heard.size(), 14000u);
    Chain chain[2];
    int limited_frames = 0, led_off_frames = 0;
    for (size_t k = 0; k < d.heard.size(); ++k) {
        led_off_frames += d.led[k] == 0;
        for (int s = 0; s < 2; ++s) {
            double raw = chain[s].step(d.mean[s][k], d.led[k] == 1);
            int heard = s == 0 ? d.heard[k].left : d.heard[k].right;
            if (raw > 32767 || raw < -32768) {
                ++limited_frames;
                ASSERT_EQ(heard, raw > 0 ? 32767 : -32768) << "frame " << k << " side " << s;
            }
            ASSERT_NEAR(heard, limited(raw), 1.0) << "frame " << k << " side " << s;
        }
    }
    EXPECT_GT(limited_frames, 0) << "the square's overshoot must reach the limits";
    EXPECT_GT(led_off_frames, 4000);
}

TEST_F(PaulaTest, LedFilterFlagFollowsTheSwitch) {
    EXPECT_EQ(paula_mixer.led_filter, 1) << "on after reset";
    paula_set_led_filter(0);
    EXPECT_EQ(paula_mixer.led_filter, 0);
    paula_set_led_filter(1);
    EXPECT_EQ(paula_mixer.led_filter, 1);
}
