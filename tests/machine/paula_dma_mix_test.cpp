// Channels played by DMA against a mix worked out here: every byte's level times
// its overlap with each 48 kHz frame, summed per side, then put through the
// filter chain with the mixer's own coefficients. The ring must hold exactly
// those samples, through channels starting and stopping on either side, a byte
// ending exactly on a frame's end, a period below the shortest, a one-word block,
// runs of Paula of every length and one side falling silent while the other plays.
#include <algorithm>
#include <cmath>
#include <string>

#include "paula_fixture.h"

using namespace paula_test;

namespace {

constexpr uint32_t kBlocks = 0x020000;
constexpr uint32_t kBlockBytes = 0x1000;

// One stretch of a channel playing by DMA: from `start` to `stop` (colour clocks),
// its block `offset` bytes into the channel's.
struct Voice {
    int channel;
    uint16_t words, period, volume;
    int64_t start, stop;
    uint32_t offset = 0;
};

uint32_t block_of(int channel) { return kBlocks + kBlockBytes * static_cast<uint32_t>(channel); }

// Varied bytes with a run of zero bytes in each block.
void fill_blocks() {
    uint32_t x = 12345;
    for (uint32_t i = 0; i < 4 * kBlockBytes; ++i) {
        x = x * 1103515245u + 12345u;
        mem_poke8(kBlocks + i, (i % 512) < 40 ? 0 : x >> 24);
    }
}

// Each side's time-weighted sum over every frame up to `end` colour clocks, the
// last one the part of the frame under way before `end`.
void worked_out_sums(const std::vector<Voice>& voices, int64_t end, std::vector<int64_t> (&sums)[2]) {
    const int64_t frames = end * kAudioUnitsPerColourClock / kAudioUnitsPerFrame;
    for (auto& s : sums) s.assign(static_cast<size_t>(frames) + 1, 0);
    for (const Voice& v : voices) {
        const int side = (v.channel == 0 || v.channel == 3) ? 0 : 1;
        const int64_t period = std::max<int64_t>(v.period, kAudioMinPeriod);
        for (int64_t j = 0;; ++j) {
            const int64_t from = v.start + j * period;
            if (from >= v.stop || from >= end) break;
            const int64_t to = std::min({from + period, v.stop, end});
            const uint32_t byte = static_cast<uint32_t>(j % (2 * int64_t{v.words}));
            const int64_t level =
                int64_t{static_cast<int8_t>(mem_peek8(block_of(v.channel) + v.offset + byte))} * v.volume;
            const int64_t a = from * kAudioUnitsPerColourClock, b = to * kAudioUnitsPerColourClock;
            for (int64_t k = a / kAudioUnitsPerFrame; k <= (b - 1) / kAudioUnitsPerFrame && k <= frames; ++k) {
                const int64_t lo = std::max(a, k * kAudioUnitsPerFrame);
                const int64_t hi = std::min(b, (k + 1) * kAudioUnitsPerFrame);
                sums[side][static_cast<size_t>(k)] += level * (hi - lo);
            }
        }
    }
}

// The output chain, stated the way its definition reads, with the mixer's coefficients.
struct ExactChain {
    double lp = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0, dx = 0, dy = 0;
    int16_t step(int64_t sum, bool led) {
        const PaulaMixer& m = paula_mixer;
        const double x = static_cast<double>(sum) / static_cast<double>(kAudioUnitsPerFrame);
        lp = lp + m.lowpass_coef * (x - lp);
        double y = lp;
        if (led) {
            const double z = m.led_b0 * y + m.led_b1 * x1 + m.led_b2 * x2 - m.led_a1 * y1 - m.led_a2 * y2;
            x2 = x1;
            x1 = y;
            y2 = y1;
            y1 = z;
            y = z;
        }
        dy = m.dc_coef * (dy + y - dx);
        dx = y;
        const double out = dy * 1.9;
        return static_cast<int16_t>(out > 32767 ? 32767 : out < -32768 ? -32768 : std::trunc(out));
    }
};

// No filter state of a side lies strictly between 0 and the floor below which a
// silent frame sets it to 0.
bool no_state_near_zero(int side) {
    const PaulaMixer& m = paula_mixer;
    for (double v : {m.lowpass[side], m.led_x1[side], m.led_x2[side], m.led_y1[side], m.led_y2[side], m.dc_x[side],
                     m.dc_y[side]})
        if (v != 0 && std::fabs(v) < 1e-250) return false;
    return true;
}

class PaulaDmaMix : public PaulaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PaulaDmaMix, RingHoldsTheWorkedOutMixThroughTheChainExactly) {
    const bool led = GetParam();
    paula_set_led_filter(led ? 1 : 0);
    fill_blocks();
    constexpr int64_t kRightStops = 300000, kRightAgain = 500000, kEnd = 800000;
    static_assert(709379 * kAudioUnitsPerColourClock % kAudioUnitsPerFrame == 0);
    // Colour clock 709,379 is a frame's end (9,600 frames): channel 0's tenth byte ends on it.
    const std::vector<Voice> voices = {
        {1, 1, 30, 40, 0, kRightStops},        // one-word block below the shortest period
        {2, 500, 213, 17, 1000, kRightStops},  // the left side quiet until channel 3 starts
        {3, 2048, 1000, 64, 20000, kEnd},
        {0, 37, 64, 64, 709379 - 640, kEnd},
        {2, 500, 500, 64, kRightAgain, kEnd},
    };
    struct Event {
        int64_t at;
        int channel;
        bool on;
        uint16_t period, volume, words;
    };
    std::vector<Event> events;
    for (const Voice& v : voices) {
        events.push_back({v.start, v.channel, true, v.period, v.volume, v.words});
        if (v.stop < kEnd) events.push_back({v.stop, v.channel, false, 0, 0, 0});
    }
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });

    std::vector<AudioFrame> heard;
    int64_t now = 0;
    uint32_t x = 99;
    size_t next = 0;
    bool right_came_to_rest = false;
    while (now < kEnd) {
        while (next < events.size() && events[next].at == now) {
            const Event& e = events[next++];
            if (e.on) {
                write_reg(e.channel, LCH, static_cast<uint16_t>(block_of(e.channel) >> 16));
                write_reg(e.channel, LCL, static_cast<uint16_t>(block_of(e.channel)));
                write_reg(e.channel, LEN, e.words);
                write_reg(e.channel, PER, e.period);
                write_reg(e.channel, VOL, e.volume);
                set_dmacon(static_cast<uint16_t>(0x8200 | (1u << e.channel)));
            } else {
                set_dmacon(static_cast<uint16_t>(1u << e.channel));
            }
        }
        // Runs of every length, from one colour clock to many frames.
        x = x * 1103515245u + 12345u;
        const int64_t lengths[4] = {1 + (x >> 28), 1 + ((x >> 16) % 227), 1 + ((x >> 8) % 3000), 1 + (x % 40000)};
        int64_t run = lengths[(x >> 12) % 4];
        const int64_t until = next < events.size() ? events[next].at : kEnd;
        run = std::min(run, until - now);
        paula_advance(run);
        now += run;
        std::vector<AudioFrame> part = drain();
        heard.insert(heard.end(), part.begin(), part.end());
        // The frame under way holds exactly the worked-out part of its sums.
        std::vector<int64_t> so_far[2];
        worked_out_sums(voices, now, so_far);
        ASSERT_EQ(paula_mixer.sample_phase, now * kAudioUnitsPerColourClock % kAudioUnitsPerFrame);
        ASSERT_EQ(paula_mixer.left_sum, so_far[0].back()) << "at colour clock " << now;
        ASSERT_EQ(paula_mixer.right_sum, so_far[1].back()) << "at colour clock " << now;
        if (now > kRightStops && now < kRightAgain) {
            ASSERT_TRUE(no_state_near_zero(1)) << "at colour clock " << now;
            right_came_to_rest = right_came_to_rest || (paula_mixer.lowpass[1] == 0 && paula_mixer.dc_x[1] == 0);
        }
    }
    EXPECT_TRUE(right_came_to_rest) << "the silent side's low-pass comes to rest while the other side plays";

    std::vector<int64_t> sums[2];
    worked_out_sums(voices, kEnd, sums);
    ASSERT_EQ(heard.size() + 1, sums[0].size());
    ExactChain chain[2];
    int sounding[2] = {0, 0};
    for (size_t k = 0; k < heard.size(); ++k) {
        for (int s = 0; s < 2; ++s) {
            const int16_t expected = chain[s].step(sums[s][k], led);
            const int16_t got = s == 0 ? heard[k].left : heard[k].right;
            ASSERT_EQ(got, expected) << "frame " << k << " side " << s;
            sounding[s] += got != 0;
        }
    }
    EXPECT_GT(sounding[0], 5000);
    EXPECT_GT(sounding[1], 5000);
}

// The left side alone, the right never sounding: the left's frames go through
// the chain while the right is written as 0, through zero sums in runs of every
// length (a block's run of zero bytes, the side falling silent long enough for
// states to reach the floor, and starting again), samples at the limits of the
// output and runs of every length.
TEST_P(PaulaDmaMix, OneSideAloneThroughTheChainExactly) {
    const bool led = GetParam();
    paula_set_led_filter(led ? 1 : 0);
    fill_blocks();
    // The second halves of channels 0 and 3's blocks: full-scale bytes of
    // alternating sign in long runs, played together: the DC blocker takes the
    // side past the limits of the output at each change of sign.
    constexpr uint32_t kSquare = kBlockBytes / 2;
    for (int channel : {0, 3})
        for (uint32_t i = 0; i < kSquare; ++i) mem_poke8(block_of(channel) + kSquare + i, ((i / 100) % 2) ? 0x81 : 0x7F);
    constexpr int64_t kGapStart = 260000, kGapEnd = 420000, kEnd = 700000;
    const std::vector<Voice> voices = {
        {0, 37, 64, 64, 0, 90000},
        {3, 1024, 700, 64, 100000, kGapStart, kSquare},
        {0, 1024, 700, 64, 100000, kGapStart, kSquare},
        {0, 500, 1000, 64, kGapEnd, 560000},  // slow bytes: whole frames of zero bytes
        {3, 300, 213, 48, 600000, kEnd},
    };
    struct Event {
        int64_t at;
        int channel;
        bool on;
        uint16_t period, volume, words;
        uint32_t offset;
    };
    std::vector<Event> events;
    for (const Voice& v : voices) {
        events.push_back({v.start, v.channel, true, v.period, v.volume, v.words, v.offset});
        if (v.stop < kEnd) events.push_back({v.stop, v.channel, false, 0, 0, 0, 0});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });

    std::vector<AudioFrame> heard;
    int64_t now = 0;
    uint32_t x = 7;
    size_t next = 0;
    bool came_to_rest = false;
    while (now < kEnd) {
        while (next < events.size() && events[next].at == now) {
            const Event& e = events[next++];
            if (e.on) {
                play(e.channel, block_of(e.channel) + e.offset, e.words, e.period, e.volume);
            } else {
                set_dmacon(static_cast<uint16_t>(1u << e.channel));
            }
        }
        x = x * 1103515245u + 12345u;
        const int64_t lengths[4] = {1 + (x >> 28), 1 + ((x >> 16) % 227), 1 + ((x >> 8) % 3000), 1 + (x % 40000)};
        const int64_t until = next < events.size() ? events[next].at : kEnd;
        int64_t run = std::min(lengths[(x >> 12) % 4], until - now);
        if (now >= kGapStart && now < kGapEnd) run = std::min<int64_t>(run, 148);  // two frames at a time
        paula_advance(run);
        now += run;
        std::vector<AudioFrame> part = drain();
        heard.insert(heard.end(), part.begin(), part.end());
        // In the silent gap the low-pass and LED filter states fall to the floor and are set to 0.
        ASSERT_TRUE(no_state_near_zero(0)) << "at colour clock " << now;
        came_to_rest = came_to_rest || (paula_mixer.lowpass[0] == 0 && paula_mixer.dc_x[0] == 0);
    }
    EXPECT_TRUE(came_to_rest) << "the low-pass comes to rest in the gap";

    std::vector<int64_t> sums[2];
    worked_out_sums(voices, kEnd, sums);
    ASSERT_EQ(heard.size() + 1, sums[0].size());
    ExactChain chain;
    int sounding = 0, limited = 0, zero_sums = 0;
    for (size_t k = 0; k < heard.size(); ++k) {
        const int16_t expected = chain.step(sums[0][k], led);
        ASSERT_EQ(heard[k].left, expected) << "frame " << k;
        ASSERT_EQ(heard[k].right, 0) << "frame " << k;
        sounding += expected != 0;
        limited += expected == 32767 || expected == -32768;
        zero_sums += sums[0][k] == 0;
    }
    EXPECT_GT(sounding, 8000);
    EXPECT_GT(limited, 20);
    EXPECT_GT(zero_sums, 1000);
    // The chain's states too, to the last bit: the order of every operation shows.
    const PaulaMixer& m = paula_mixer;
    EXPECT_EQ(m.lowpass[0], chain.lp);
    EXPECT_EQ(m.led_x1[0], chain.x1);
    EXPECT_EQ(m.led_x2[0], chain.x2);
    EXPECT_EQ(m.led_y1[0], chain.y1);
    EXPECT_EQ(m.led_y2[0], chain.y2);
    EXPECT_EQ(m.dc_x[0], chain.dx);
    EXPECT_EQ(m.dc_y[0], chain.dy);
}

INSTANTIATE_TEST_SUITE_P(Led, PaulaDmaMix, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string("led_") + (info.param ? "on" : "off");
                         });

}  // namespace
