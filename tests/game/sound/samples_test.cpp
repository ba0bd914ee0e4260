/*
 * Runs the sample statements on the emulated machine and follows each sound from request to
 * captured output. A test boots, puts resources into the script's sound table, runs a statement
 * and steps video frames, then reads the voice and slot tables, the chip registers and the
 * captured audio. The tables are filled by the statement itself, but the channel starts some
 * blanks later, so checks before and after frames() see different stages.
 */
#include "sound_test_util.h"

namespace sound_test {
namespace {

using SoundSampleTest = SoundTest;

// The channels' registers lie 16 bytes apart and regs holds words, so the byte offset is halved:
// field 8 of channel 1 is (0xA0 + 16 + 8) / 2 = word 0x5C.
uint16_t reg(int channel, uint32_t field) { return chip_state.regs[(0x0A0 + 16 * channel + field) / 2]; }

// A square wave of 32-byte cycles, L bytes.
std::vector<uint8_t> square(uint32_t length) {
    std::vector<uint8_t> d(length);
    for (uint32_t i = 0; i < length; ++i) d[i] = (i % 32) < 16 ? 100 : uint8_t(-100);
    return d;
}

// L bytes at rate index 10 (period 358), three passes: they last
// 3 x L x 358 / 3,546,895 s and start at the third vertical blank after the
// statement.
TEST_F(SoundSampleTest, ThreePassesLastThreeTimesTheSampleAndStartThreeBlanksLater) {
    constexpr uint32_t kLength = 4000;
    ASSERT_TRUE(boot());
    set_sounds(kScript, {sample(1, 10, square(kLength))});
    audio_drop();
    ASSERT_TRUE(statement(kOpPlaySample, {0, 1, 127, 3, 10}));
    EXPECT_EQ(mem_read8(voice(0) + kVoiceCountdown), 3);
    frames(70);
    const auto on = loud(audio.left, 2000);
    ASSERT_FALSE(on.empty());
    // Captured frame k runs up to the (k+1)-th tick: the third begins frame 3.
    EXPECT_NEAR(double(on.front()), double(audio.frame_start[3]), 20.0);
    // About 58,138 output frames or 1.21 s, near 61 video frames, so the 70 run above take in both
    // the wait and the end.
    const double expected = 3.0 * kLength * 358 * 48000 / 3546895;
    EXPECT_NEAR(double(on.back() - on.front()), expected, 40.0);
    EXPECT_LT(rms(audio.right, 0, audio.right.size()), 1);
    EXPECT_EQ(paula_channels[0].dma_on, 0u);
    EXPECT_EQ(mem_read8(voice(0) + kVoiceKind), 0);
    EXPECT_EQ(mem_read8(slot(0) + kSlotPriority), 0);
    EXPECT_EQ(chip_state.intena & 0x0080, 0);
}

TEST_F(SoundSampleTest, RepeatZeroGivesPracticallyNothingMinusOneLoopsUntilStopped) {
    ASSERT_TRUE(boot());
    set_sounds(kScript, {sample(1, 10, square(2000))});
    ASSERT_TRUE(statement(kOpPlaySample, {0, 1, 127, 0, 10}));
    frames(10);
    // One full pass would give about 9,690 output frames, so fewer than 20 loud ones is a click at
    // most.
    EXPECT_LT(loud(audio.left, 2000).size(), 20u);
    EXPECT_EQ(mem_read8(voice(0) + kVoiceKind), 0);

    audio_drop();
    ASSERT_TRUE(statement(kOpPlaySample, {0, 1, 127, -1, 10}));
    frames(40);   // 2,000 bytes last 9.7 frames: about four passes
    EXPECT_EQ(mem_read8(voice(0) + kVoiceKind), 0x80);
    EXPECT_EQ(paula_channels[0].dma_on, 1u);
    // Frames 36 to 38 lie far beyond the first pass, so sound here shows that the sample loops.
    const double level = rms(audio.left, audio.frame_start[36], audio.frame_start[39]);
    EXPECT_GT(level, 3000);
    EXPECT_EQ(chip_state.intena & 0x0080, 0) << "passes are not counted";
    ASSERT_TRUE(statement(kOpStopSounds, {}));
    EXPECT_EQ(paula_channels[0].dma_on, 0u);
    EXPECT_EQ(mem_read8(voice(0) + kVoiceKind), 0);
    audio_drop();
    frames(3);
    EXPECT_LT(rms(audio.left, 200, audio.left.size()), level / 20) << "only the filters' tail";
}

TEST_F(SoundSampleTest, VolumeAndRateRows) {
    struct Row {
        int16_t volume, rate;
        uint16_t paula_volume, period;
    };
    // The volumes fit half the operand plus 1, held to 100: 60 gives 31, and 255 gives 100 rather
    // than 128. Rates -1 and 20 end at the period of rate 10.
    const Row rows[] = {
        {0, 10, 1, 358},   {127, 10, 64, 358}, {128, 10, 65, 358}, {198, 10, 100, 358}, {255, 10, 100, 358},
        {60, 0, 31, 358},  {60, 20, 31, 358},  {60, -1, 31, 358},  {60, 19, 31, 179},   {60, 1, 31, 3580},
        {60, 15, 31, 238}, {60, 16, 31, 210},
    };
    ASSERT_TRUE(boot());
    // The resource's default rate is 0 as well, so a rate operand of 0 also ends at period 358.
    set_sounds(kScript, {sample(1, 0, square(64))});
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "volume " << r.volume << " rate " << r.rate);
        ASSERT_TRUE(statement(kOpPlaySample, {0, 1, r.volume, 1, r.rate}));
        EXPECT_EQ(reg(0, kAudVol), r.paula_volume);
        EXPECT_EQ(reg(0, kAudPer), r.period);
        EXPECT_EQ(paula_channels[0].volume, r.paula_volume > 64 ? 64 : r.paula_volume) << "played at most at 64";
        ASSERT_TRUE(statement(kOpStopSounds, {}));
    }
}

// Two channels' requests in one pass of the server: both counted, channel 0
// first, each against its own count; then all four requests cleared.
TEST_F(SoundSampleTest, OneServerPassCountsEveryPendingChannel) {
    ASSERT_TRUE(boot());
    mem_write8(voice(0) + kVoiceKind, 0x80);
    mem_write16(voice(0) + kVoiceRepeats, 1);
    mem_write8(slot(0) + kSlotPriority, 4);
    mem_write8(voice(2) + kVoiceKind, 0x80);
    mem_write16(voice(2) + kVoiceRepeats, 5);
    mem_write8(slot(2) + kSlotPriority, 4);
    mem_write8(voice(3) + kVoiceKind, 0x80);
    mem_write16(voice(3) + kVoiceRepeats, 5);
    // The exception pushes this pc as its return address, and run_until_return waits for the
    // server to come back to it.
    cpu.pc = kReturnSentinel;
    move_to_sr(0x2700);   // no interrupt before the server is entered by hand
    // Bit 15 makes the write set the named bits; 0x0080, 0x0200 and 0x0400 belong to audio
    // channels 0, 2 and 3.
    mem_write16(kIntena, 0x8000 | 0x0080 | 0x0200);
    mem_write16(kIntreq, 0x8000 | 0x0080 | 0x0200 | 0x0400);   // channel 3 requested, not enabled
    const uint32_t d1 = cpu.d[1] = 0x1111, d2 = cpu.d[2] = 0x2222, d3 = cpu.d[3] = 0x3333;
    m68k_exception(28, 4);
    ASSERT_EQ(cpu.pc, kSndAudioInterrupt);
    ASSERT_TRUE(run_until_return(h));
    EXPECT_EQ(cpu.d[1], d1);
    EXPECT_EQ(cpu.d[2], d2);
    EXPECT_EQ(cpu.d[3], d3);
    EXPECT_EQ(mem_read16(voice(0) + kVoiceRepeats), 0);
    EXPECT_EQ(mem_read8(voice(0) + kVoiceKind), 0) << "channel 0 is over";
    EXPECT_EQ(mem_read8(slot(0) + kSlotPriority), 0);
    EXPECT_EQ(chip_state.intena & 0x0080, 0);
    EXPECT_EQ(mem_read16(voice(2) + kVoiceRepeats), 4) << "channel 2 counted on its own";
    EXPECT_EQ(mem_read8(voice(2) + kVoiceKind), 0x80);
    EXPECT_EQ(mem_read8(slot(2) + kSlotPriority), 4);
    EXPECT_EQ(mem_read16(voice(3) + kVoiceRepeats), 5) << "a request not enabled is not counted";
    EXPECT_EQ(chip_state.intreq & 0x0780, 0) << "all four requests cleared";
}

TEST_F(SoundSampleTest, AStopDuringTheWaitMeansTheSampleNeverStarts) {
    ASSERT_TRUE(boot());
    set_sounds(kScript, {sample(1, 10, square(2000))});
    ASSERT_TRUE(statement(kOpPlaySample, {0, 1, 127, 3, 10}));
    // Two frames stop short of the start at the third blank; the five after the stop run well past
    // it.
    frames(2);
    ASSERT_TRUE(statement(kOpStopSounds, {}));
    frames(5);
    EXPECT_EQ(paula_channels[0].dma_on, 0u);
    EXPECT_LT(rms(audio.left, 0, audio.left.size()), 1);
}

TEST_F(SoundSampleTest, StoppingSamplesLeavesATonesChannelAlone) {
    ASSERT_TRUE(boot());
    ASSERT_TRUE(statement(kOpPlayTone, {6, 100, 900, 50, 0}));
    frames(3);
    const auto slots = peek_bytes(kSoundSlots, 64);
    const auto voices = peek_bytes(kVoiceTable, 64);
    ASSERT_TRUE(statement(kOpStopSounds, {}));
    EXPECT_EQ(peek_bytes(kSoundSlots, 64), slots);
    EXPECT_EQ(peek_bytes(kVoiceTable, 64), voices);
    EXPECT_EQ(paula_channels[0].dma_on, 1u);
}

TEST_F(SoundSampleTest, ANewSampleReplacesOneStillPlaying) {
    ASSERT_TRUE(boot());
    set_sounds(kScript, {sample(1, 10, square(2000)), sample(2, 19, square(600))});
    ASSERT_TRUE(statement(kOpPlaySample, {0, 1, 127, -1, 10}));
    frames(5);
    // Rate 0 takes the resource's default 19, hence period 179 below, and 600 bytes make 300
    // words. Two passes last about 0.06 s, three video frames, so the ten run later are ample.
    ASSERT_TRUE(statement(kOpPlaySample, {1, 1, 127, 2, 0}));
    EXPECT_EQ(paula_channels[0].dma_on, 0u) << "stopped until its own start";
    frames(3);
    EXPECT_EQ(paula_channels[0].period, 179);
    EXPECT_EQ(paula_channels[0].length, 300);
    frames(10);
    EXPECT_EQ(mem_read8(voice(0) + kVoiceKind), 0) << "two passes of the new sample, then over";
}

}  // namespace
}  // namespace sound_test
