// The audio ring: what is kept when it is full, what a read returns, and reading
// across its end.
#include "machine/dispatch.h"
#include "paula_fixture.h"

using namespace paula_test;

namespace {

constexpr uint32_t kWave = 0x030000;

// A signal whose every frame differs from its neighbours: a 64-byte ramp played
// at a period that does not divide the output period.
void start_signal() {
    std::vector<uint16_t> words;
    // Each word packs two signed samples, high byte first, rising by 4 per byte: i = 0 gives -128
    // and -124 (0x8084), i = 31 gives 120 and 124.
    for (int i = 0; i < 32; ++i) words.push_back(static_cast<uint16_t>((i * 8 - 128) << 8 | ((i * 8 - 124) & 0xFF)));
    place_words(kWave, words);
    play(0, kWave, 32, 131, 64);
    play(2, kWave, 32, 97, 40);
}

// Colour clocks after which the mixer has made exactly `frames` output frames.
int64_t clocks_for(int64_t frames) {
    // Rounds up, since a colour clock is the smallest step: rounding down could stop just short of
    // completing the last frame.
    return (frames * kAudioUnitsPerFrame + kAudioUnitsPerColourClock - 1) / kAudioUnitsPerColourClock;
}

bool same(const AudioFrame& a, const AudioFrame& b) { return a.left == b.left && a.right == b.right; }

// Leaves the machine reset and already advanced, so a test must reset and start the signal again
// before comparing its own run with this one.
std::vector<AudioFrame> reference(int64_t colour_clocks) {
    paula_reset();
    set_dmacon(0x000F);
    start_signal();
    return run_collect(colour_clocks);
}

std::vector<AudioFrame> read(uint32_t n) {
    // The extra pair keeps the check at index 2 * got inside the buffer even when all n frames are
    // returned.
    std::vector<int16_t> buffer(2 * static_cast<size_t>(n) + 2, 0x5A5A);
    uint32_t got = paula_read_ring(buffer.data(), n);
    EXPECT_LE(got, n);
    EXPECT_EQ(buffer[2 * got], 0x5A5A) << "nothing written beyond the frames returned";
    std::vector<AudioFrame> out;
    for (uint32_t i = 0; i < got; ++i) out.push_back(AudioFrame{buffer[2 * i], buffer[2 * i + 1]});
    return out;
}

}  // namespace

TEST_F(PaulaTest, FullRingDropsNewFramesWhileTheFiltersRunOn) {
    // Has to cover the highest reference index used below, kAudioRingFrames + 1000 + 511, which is
    // 17895 with a ring of 16384 frames.
    const int64_t total = 20000;
    std::vector<AudioFrame> all = reference(clocks_for(total + 100));
    ASSERT_GE(all.size(), static_cast<size_t>(total));

    paula_reset();
    set_dmacon(0x000F);
    start_signal();
    paula_advance(clocks_for(kAudioRingFrames + 1000));  // 1,000 frames beyond a full ring
    EXPECT_EQ(audio_ring.count, static_cast<uint64_t>(kAudioRingFrames));
    std::vector<AudioFrame> first = read(512);
    ASSERT_EQ(first.size(), 512u);
    for (size_t i = 0; i < 512; ++i) ASSERT_TRUE(same(first[i], all[i])) << i << ": the oldest frames are kept";
    // 512 new frames fit again; they continue from where the mixer has got to,
    // not from where the ring stopped taking frames.
    paula_advance(clocks_for(kAudioRingFrames + 1000 + 600) - clocks_for(kAudioRingFrames + 1000));
    // Of the 600 frames just made, 512 fill the space freed by the read and the last 88 are
    // dropped.
    EXPECT_EQ(audio_ring.count, static_cast<uint64_t>(kAudioRingFrames));
    std::vector<AudioFrame> rest = read(kAudioRingFrames + 10);
    ASSERT_EQ(rest.size(), static_cast<size_t>(kAudioRingFrames));
    for (size_t i = 0; i < kAudioRingFrames - 512; ++i)
        ASSERT_TRUE(same(rest[i], all[512 + i])) << i;
    // The 1,000 frames made while the ring was full are missing here, so the reference index jumps
    // from kAudioRingFrames - 1 to kAudioRingFrames + 1000.
    for (size_t i = 0; i < 512; ++i)
        ASSERT_TRUE(same(rest[kAudioRingFrames - 512 + i], all[kAudioRingFrames + 1000 + i])) << i;
    EXPECT_EQ(audio_ring.count, 0u);
}

TEST_F(PaulaTest, ReadReturnsAtMostWhatTheRingHolds) {
    EXPECT_EQ(read(100).size(), 0u) << "empty ring";
    start_signal();
    paula_advance(clocks_for(300));
    ASSERT_EQ(audio_ring.count, 300u);
    EXPECT_EQ(read(200).size(), 200u);
    EXPECT_EQ(read(1000).size(), 100u);
    EXPECT_EQ(audio_ring.count, 0u);
    EXPECT_EQ(read(1).size(), 0u);
    // The ring is already empty at this point, so there is no frame to store through the null
    // pointer.
    EXPECT_EQ(paula_read_ring(nullptr, 10), 0u);
}

TEST_F(PaulaTest, ReadingAcrossTheEndOfTheRingKeepsTheOrder) {
    std::vector<AudioFrame> all = reference(clocks_for(kAudioRingFrames + 4 + 10));
    paula_reset();
    set_dmacon(0x000F);
    start_signal();
    // Moves the read index to four slots before the end, so that the next eight frames occupy
    // slots 16380 to 16383 and then 0 to 3.
    paula_advance(clocks_for(16380));
    EXPECT_EQ(read(16380).size(), 16380u);
    ASSERT_EQ(audio_ring.read_index, 16380u);
    // Subtracting two totals counted from the reset keeps the sum at exactly clocks_for(16388);
    // clocks_for(8) would be rounded up separately and could drift.
    paula_advance(clocks_for(16388) - clocks_for(16380));
    std::vector<AudioFrame> got = read(8);
    ASSERT_EQ(got.size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_TRUE(same(got[i], all[16380 + i])) << i;
    EXPECT_EQ(audio_ring.read_index, 4u);
}

TEST_F(PaulaTest, AudioPullFramesHandsOverTheRing) {
    std::vector<AudioFrame> all = reference(clocks_for(700));
    paula_reset();
    set_dmacon(0x000F);
    start_signal();
    paula_advance(clocks_for(700));
    int16_t buffer[2 * 512];
    EXPECT_EQ(audio_pull_frames(buffer, 512), 512u);
    for (int i = 0; i < 512; ++i) {
        ASSERT_EQ(buffer[2 * i], all[i].left);
        ASSERT_EQ(buffer[2 * i + 1], all[i].right);
    }
    // 700 frames were made and 512 taken, which leaves 188 for this call and none for the next.
    EXPECT_EQ(audio_pull_frames(buffer, 512), 188u);
    EXPECT_EQ(audio_pull_frames(buffer, 512), 0u);
}

TEST_F(PaulaTest, ResetEmptiesTheRing) {
    start_signal();
    paula_advance(clocks_for(1000));
    ASSERT_EQ(audio_ring.count, 1000u);
    paula_reset();
    EXPECT_EQ(read(10).size(), 0u);
    // The signal is not started again, yet the mixer still makes one frame per output period, so
    // five silent frames are expected, not an empty ring.
    paula_advance(clocks_for(5));
    std::vector<AudioFrame> after = read(10);
    ASSERT_EQ(after.size(), 5u);
    for (const AudioFrame& f : after) EXPECT_TRUE(f.left == 0 && f.right == 0) << "silence after the reset";
}
