// What a listener hears: pitch, level, panning and silence of the channels as
// they come out of the audio ring.
#include <algorithm>
#include <string>

#include "paula_fixture.h"

using namespace paula_test;

namespace {

constexpr uint32_t kWave = 0x020000;
constexpr int64_t kVideoFrame = 227 * 313;      // colour clocks
constexpr int64_t kClocksPerSecond = 3546895;  // colour clocks

// Seconds of emulated time in colour clocks.
int64_t seconds(double s) { return static_cast<int64_t>(s * kColourClockHz); }

// Frequency from the rising zero crossings (linearly interpolated) of a signal.
double crossing_frequency(const std::vector<double>& x, int* crossings) {
    double first = -1, last = -1;
    int count = 0;
    for (size_t n = 1; n < x.size(); ++n) {
        if (x[n - 1] < 0 && x[n] >= 0) {
            double t = static_cast<double>(n - 1) + (-x[n - 1]) / (x[n] - x[n - 1]);
            if (first < 0) first = t;
            last = t;
            ++count;
        }
    }
    *crossings = count;
    return count > 1 ? (count - 1) * kOutputHz / (last - first) : 0;
}

}  // namespace

TEST_F(PaulaTest, SilenceFromResetAndFramesTiedToTheChipClock) {
    std::vector<AudioFrame> frames = run_collect(kVideoFrame);
    EXPECT_EQ(frames.size(), 961u);  // 71,051 * 48,000 / 3,546,895 = 961.5
    std::vector<AudioFrame> more = run_collect(kVideoFrame);
    EXPECT_EQ(frames.size() + more.size(), 1923u);  // nothing lost between calls
    frames.insert(frames.end(), more.begin(), more.end());
    for (const AudioFrame& f : frames) {
        ASSERT_EQ(f.left, 0);
        ASSERT_EQ(f.right, 0);
    }
}

TEST_F(PaulaTest, OneEmulatedSecondMakesExactly48000Frames) {
    size_t total = 0;
    for (int i = 0; i < 10; ++i) total += run_collect(kClocksPerSecond / 10 + (i < 5 ? 1 : 0)).size();
    EXPECT_EQ(total, 48000u);
}

// A 32-byte square wave (16 bytes up, 16 down) played from emulated memory.
class PaulaSquarePitch : public PaulaTest, public ::testing::WithParamInterface<int> {};

TEST_P(PaulaSquarePitch, IsHeardAtItsFrequencyAndLevel) {
    const int period = GetParam();
    place_words(kWave, square_words(16, 100));
    play(0, kWave, 16, static_cast<uint16_t>(period), 64);
    std::vector<AudioFrame> frames = run_collect(seconds(0.6));
    const double f0 = kColourClockHz / (32.0 * period);
    // Settled after 0.1 s; the window holds 0.5 s.
    std::vector<double> left = side(frames, 0, 4800, 24000);
    ASSERT_EQ(left.size(), 24000u);
    int crossings = 0;
    double measured = crossing_frequency(left, &crossings);
    EXPECT_NEAR(measured, f0, f0 * 0.002) << "crossings " << crossings;
    EXPECT_NEAR(crossings, f0 * 0.5, 1.5);
    // The fundamental of a square wave of +-100 * 64 is (4 / pi) * 6400, shaped by
    // the output filters.
    double expected = 4 / kPi * 6400 * std::abs(expected_response(f0, true));
    EXPECT_NEAR(std::abs(tone(left, f0)), expected, expected * 0.01);
    // Nothing of it is heard at half or double the pitch (a square has only odd harmonics).
    EXPECT_LT(std::abs(tone(left, f0 / 2)), expected * 0.01);
    EXPECT_LT(std::abs(tone(left, f0 * 2)), expected * 0.01);
    for (const AudioFrame& f : frames) ASSERT_EQ(f.right, 0);
}

INSTANTIATE_TEST_SUITE_P(Periods, PaulaSquarePitch, ::testing::Values(124, 200, 428));

struct VolumePair {
    uint16_t loud, quiet;
    double ratio;
};

void PrintTo(const VolumePair& v, std::ostream* os) { *os << v.loud << " vs " << v.quiet; }

class PaulaVolumeRatio : public PaulaTest, public ::testing::WithParamInterface<VolumePair> {};

TEST_P(PaulaVolumeRatio, LevelFollowsVolume) {
    const VolumePair v = GetParam();
    place_words(kWave, square_words(16, 100));
    double level[2];
    for (int i = 0; i < 2; ++i) {
        paula_reset();
        play(1, kWave, 16, 200, i == 0 ? v.loud : v.quiet);
        std::vector<AudioFrame> frames = run_collect(seconds(0.3));
        level[i] = rms(side(frames, 1, 4800, 9600));
        set_dmacon(0x0002);
    }
    ASSERT_GT(level[1], 0);
    EXPECT_NEAR(level[0] / level[1], v.ratio, v.ratio * 0.005);
}

INSTANTIATE_TEST_SUITE_P(Volumes, PaulaVolumeRatio,
                         ::testing::Values(VolumePair{64, 32, 2.0}, VolumePair{64, 16, 4.0}, VolumePair{48, 12, 4.0}),
                         [](const ::testing::TestParamInfo<VolumePair>& info) {
                             return "volume" + std::to_string(info.param.loud) + "_to_" + std::to_string(info.param.quiet);
                         });

// AUDxVOL: bit 6 means full volume, else the low six bits.
struct VolumeValue {
    uint16_t written;
    int heard_as;
};

void PrintTo(const VolumeValue& v, std::ostream* os) { *os << "AUDxVOL " << v.written; }

class PaulaVolumeRegister : public PaulaTest, public ::testing::WithParamInterface<VolumeValue> {};

TEST_P(PaulaVolumeRegister, LimitsTheWrittenValue) {
    auto level_after_ten_frames = [](uint16_t volume) {
        paula_reset();
        write_reg(0, VOL, volume);
        write_reg(0, DAT, 0x6400);  // a constant level of 100
        std::vector<AudioFrame> frames = run_collect(seconds(0.0003));
        return frames.at(9).left;
    };
    const double full = level_after_ten_frames(0x0040);
    ASSERT_GT(full, 10000);
    const VolumeValue v = GetParam();
    EXPECT_NEAR(level_after_ten_frames(v.written), full * v.heard_as / 64, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Values, PaulaVolumeRegister,
                         ::testing::Values(VolumeValue{0x40, 64}, VolumeValue{0x7F, 64}, VolumeValue{0xFFFF, 64},
                                           VolumeValue{0x3F, 63}, VolumeValue{0x20, 32}, VolumeValue{0x80, 0},
                                           VolumeValue{0x00, 0}),
                         [](const ::testing::TestParamInfo<VolumeValue>& info) {
                             return "written" + std::to_string(info.param.written);
                         });

TEST_F(PaulaTest, ChannelsZeroAndThreeAreLeftOneAndTwoRight) {
    place_words(kWave, square_words(16, 100));
    for (int n = 0; n < 4; ++n) {
        paula_reset();
        set_dmacon(0x000F);
        play(n, kWave, 16, 200, 64);
        std::vector<AudioFrame> frames = run_collect(seconds(0.1));
        const bool left = n == 0 || n == 3;
        EXPECT_GT(rms(side(frames, left ? 0 : 1, 0, frames.size())), 1000) << "channel " << n;
        EXPECT_EQ(rms(side(frames, left ? 1 : 0, 0, frames.size())), 0) << "channel " << n;
    }
}

TEST_F(PaulaTest, StoppedChannelFallsSilent) {
    place_words(kWave, square_words(16, 100));
    play(0, kWave, 16, 200, 64);
    play(1, kWave, 16, 300, 64);
    std::vector<AudioFrame> playing = run_collect(seconds(0.1));
    ASSERT_GT(rms(side(playing, 0, 0, playing.size())), 1000);
    set_dmacon(0x0003);
    std::vector<AudioFrame> after = run_collect(seconds(0.5));
    // What is left of the filters' state decays through the DC blocker (time
    // constant about 30 ms): within a quarter of a second it is exact silence.
    ASSERT_EQ(after.size(), 24000u);
    for (size_t i = 12000; i < after.size(); ++i) {
        ASSERT_EQ(after[i].left, 0) << i;
        ASSERT_EQ(after[i].right, 0) << i;
    }
}

TEST_F(PaulaTest, ConstantLevelRisesThenDecaysThroughTheDcBlocker) {
    write_reg(2, VOL, 64);
    write_reg(2, DAT, 0x7F80);  // constant 127 on a channel without DMA
    std::vector<AudioFrame> frames = run_collect(seconds(0.2));
    const double top = 127 * 64 * 1.9;
    auto peak = std::max_element(frames.begin(), frames.end(),
                                 [](const AudioFrame& a, const AudioFrame& b) { return a.right < b.right; });
    const size_t at = static_cast<size_t>(peak - frames.begin());
    EXPECT_LE(at, 20u);
    size_t rise = 0;
    while (rise < frames.size() && frames[rise].right < 0.9 * top) ++rise;
    EXPECT_LE(rise, 10u) << "the low-pass filters let a step through within a few frames";
    EXPECT_NEAR(peak->right, top, top * 0.03);
    // Then it decays with a time constant of 1 / (2 pi 5.2) s.
    const double tau_frames = kOutputHz / (2 * kPi * 5.2);
    const size_t later = at + 1000;
    ASSERT_LT(later, frames.size());
    EXPECT_NEAR(frames[later].right / static_cast<double>(peak->right), std::exp(-1000 / tau_frames), 0.01);
    for (const AudioFrame& f : frames) ASSERT_EQ(f.left, 0);
}

TEST_F(PaulaTest, FullScaleMixStaysInsideTheOutputRange) {
    for (int n : {0, 3}) {
        write_reg(n, VOL, 64);
        write_reg(n, DAT, 0x8080);  // -128 on both left channels: a mix of -16,384
    }
    std::vector<AudioFrame> frames = run_collect(seconds(0.02));
    int16_t low = 0;
    for (const AudioFrame& f : frames) low = std::min(low, f.left);
    EXPECT_LT(low, -30000);
    EXPECT_GT(low, -32768) << "about -31,130 plus a small overshoot: not limited";
}
