#include "sound_test_util.h"

namespace sound_test {
namespace {

using SoundVoiceTest = SoundTest;

// Last value written to a channel register (the chip keeps every write).
uint16_t reg(int channel, uint32_t field) { return chip_state.regs[(0x0A0 + 16 * channel + field) / 2]; }

// Puts a playing tone or noise straight into a slot.
void fill_slot(uint32_t s, uint8_t kind, uint8_t volume, uint16_t pitch, uint16_t duration) {
    mem_write8(s + kSlotPriority, 1);
    mem_write8(s + kSlotKind, kind);
    mem_write16(s + kSlotDuration, duration);
    mem_write16(s + kSlotVolume, uint16_t(volume << 8));
    mem_write16(s + kSlotVolumeStep, 0);
    mem_write16(s + kSlotPitch, pitch);
    mem_write16(s + kSlotPitchStep, 0);
    mem_write8(s + kSlotState, 2);
}

TEST_F(SoundVoiceTest, PeriodAndVolumeRows) {
    struct Row {
        uint8_t kind, volume;
        uint16_t pitch;
        uint16_t period, paula_volume, length;
    };
    const Row rows[] = {
        {1, 0, 0, 200, 1, 1},         {1, 127, 0x7FFF, 28871, 64, 1}, {1, 64, 8, 207, 33, 1},
        {1, 100, 1829, 1800, 51, 1},  {2, 0, 0, 358, 1, 1000},        {2, 127, 0x7FFF, 1381, 65, 1000},
        {3, 80, 320, 368, 8, 1000},   {2, 60, 64, 360, 4, 1000},
    };
    ASSERT_TRUE(boot());
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << int(r.kind) << " volume " << int(r.volume) << " pitch " << r.pitch);
        mem_write8(voice(0) + kVoiceKind, 0);
        fill_slot(slot(0), r.kind, r.volume, r.pitch, 100);
        frames(1);
        EXPECT_EQ(reg(0, kAudPer), r.period);
        EXPECT_EQ(reg(0, kAudVol), r.paula_volume);
        EXPECT_EQ(reg(0, kAudLen), r.length);
        EXPECT_EQ(paula_channels[0].location, mem_read32(r.kind == 1 ? kToneWave : kNoiseWave));
        EXPECT_EQ(mem_read8(voice(0) + kVoiceKind), r.kind);
    }
}

TEST_F(SoundVoiceTest, ToneOfPitch1829SoundsAt985HzOnTheLeft) {
    ASSERT_TRUE(boot());
    ASSERT_TRUE(statement(kOpPlayTone, {0, 127, 1829, 200, 0}));
    frames(10);
    EXPECT_EQ(paula_channels[0].period, 1800);
    const size_t from = audio.frame_start[3], to = audio.frame_start[9];
    EXPECT_NEAR(pitch_hz(audio.left, from, to), 3546895.0 / (2 * 1800), 2.0);
    EXPECT_GT(rms(audio.left, from, to), 3000);
    EXPECT_LT(rms(audio.right, from, to), 1);
}

TEST_F(SoundVoiceTest, OnTheRightForChannelOne) {
    ASSERT_TRUE(boot());
    fill_slot(slot(1), 1, 127, 1829, 200);
    frames(10);
    const size_t from = audio.frame_start[3], to = audio.frame_start[9];
    EXPECT_NEAR(pitch_hz(audio.right, from, to), 985.2, 2.0);
    EXPECT_LT(rms(audio.left, from, to), 1);
}

// A new kind starts one frame late from the wave's first byte; the same kind
// runs on without a restart.
TEST_F(SoundVoiceTest, NewKindRestartsAFrameLaterSameKindRunsOn) {
    ASSERT_TRUE(boot());
    fill_slot(slot(0), 1, 100, 1829, 1000);
    frames(1);
    EXPECT_EQ(paula_channels[0].dma_on, 0u) << "a new kind: DMA off until the next vertical blank";
    EXPECT_EQ(mem_read8(voice(0) + kVoiceCountdown), 1);
    frames(1);
    EXPECT_EQ(paula_channels[0].dma_on, 1u);
    frames(3);
    // The same kind again: volume and period only, the DMA runs on.
    fill_slot(slot(0), 1, 60, 1829, 1000);
    frames(1);
    EXPECT_EQ(paula_channels[0].dma_on, 1u);
    EXPECT_EQ(reg(0, kAudVol), 31);
    // Noise now: silent for the rest of that frame, then the noise wave.
    fill_slot(slot(0), 2, 100, 0, 1000);
    frames(1);
    EXPECT_EQ(paula_channels[0].dma_on, 0u);
    EXPECT_EQ(mem_read8(voice(0) + kVoiceKind), 2);
    frames(1);
    EXPECT_EQ(paula_channels[0].dma_on, 1u);
    EXPECT_EQ(paula_channels[0].location, mem_read32(kNoiseWave));
    // Kind 3 is another kind again.
    fill_slot(slot(0), 3, 100, 0, 1000);
    frames(1);
    EXPECT_EQ(paula_channels[0].dma_on, 0u);
    frames(1);
    EXPECT_EQ(paula_channels[0].dma_on, 1u);
}

// In the ring (captured frame k runs up to the k-th tick after the change): a
// retrigger of the same kind leaves no gap, a new kind leaves
// one silent frame.
TEST_F(SoundVoiceTest, ARetriggerOfTheSameKindLeavesNoGapANewKindOneFrame) {
    ASSERT_TRUE(boot());
    fill_slot(slot(0), 1, 127, 1829, 1000);
    frames(4);
    audio_drop();
    fill_slot(slot(0), 1, 127, 1829, 1000);   // same kind
    frames(3);
    for (int f = 0; f < 3; ++f)
        EXPECT_GT(rms(audio.left, audio.frame_start[f] + 100, audio.frame_start[f] + 900), 3000) << "frame " << f;
    // The phase runs on across the ticks: every rising zero crossing follows
    // the one before by one period of the tone.
    const double period = 2.0 * 1800 * 48000 / 3546895;
    double previous = -1;
    int crossings = 0;
    for (size_t i = 101; i < audio.left.size(); ++i)
        if (audio.left[i - 1] < 0 && audio.left[i] >= 0) {
            double t = double(i) - 1 + double(-audio.left[i - 1]) / double(audio.left[i] - audio.left[i - 1]);
            if (previous >= 0) {
                EXPECT_NEAR(t - previous, period, 0.6) << "at output frame " << i;
            }
            previous = t;
            ++crossings;
        }
    EXPECT_GT(crossings, 50);
    audio_drop();
    fill_slot(slot(0), 2, 127, 0, 1000);      // new kind
    frames(4);
    // Captured frame 0 runs up to the first tick after the change.
    EXPECT_GT(rms(audio.left, audio.frame_start[0] + 100, audio.frame_start[0] + 900), 3000) << "the old tone";
    EXPECT_LT(rms(audio.left, audio.frame_start[1] + 200, audio.frame_start[1] + 900), 200) << "the frame of the change";
    EXPECT_GT(rms(audio.left, audio.frame_start[2] + 100, audio.frame_start[2] + 900), 1000) << "the noise";
}

TEST_F(SoundVoiceTest, AfterAStopTheSameKindStartsInTheSameFrame) {
    ASSERT_TRUE(boot());
    fill_slot(slot(0), 1, 100, 500, 3);
    frames(5);
    EXPECT_EQ(mem_read8(slot(0) + kSlotState), 0);
    EXPECT_EQ(paula_channels[0].dma_on, 0u) << "the stop switched the DMA off";
    EXPECT_EQ(mem_read8(voice(0) + kVoiceKind), 1) << "the kind stays";
    fill_slot(slot(0), 1, 100, 500, 100);
    frames(1);
    EXPECT_EQ(paula_channels[0].dma_on, 1u);
}

TEST_F(SoundVoiceTest, WhileTheMusicPlaysNothingIsWritten) {
    ASSERT_TRUE(boot());
    mem_write8(kMusicPlaying, 1);
    const auto voices_before = peek_bytes(kVoiceTable, 64);
    const auto regs_before = std::vector<uint16_t>(chip_state.regs + 0x50, chip_state.regs + 0x70);
    const uint16_t dmacon = chip_state.dmacon;
    fill_slot(slot(0), 1, 100, 500, 50);
    fill_slot(slot(3), 2, 100, 500, 50);
    frames(4);
    EXPECT_EQ(peek_bytes(kVoiceTable, 64), voices_before);
    EXPECT_EQ(std::vector<uint16_t>(chip_state.regs + 0x50, chip_state.regs + 0x70), regs_before);
    EXPECT_EQ(chip_state.dmacon, dmacon);
    EXPECT_EQ(mem_read16(slot(0) + kSlotDuration), 46) << "the slots go on stepping";
}

TEST_F(SoundVoiceTest, ASampleOnTheChannelKeepsTheToneOut) {
    ASSERT_TRUE(boot());
    mem_write8(voice(2) + kVoiceKind, 0x80);
    fill_slot(slot(2), 1, 100, 500, 50);
    frames(3);
    EXPECT_EQ(mem_read8(voice(2) + kVoiceKind), 0x80);
    EXPECT_EQ(paula_channels[2].dma_on, 0u);
    EXPECT_EQ(reg(2, kAudPer), 0);
    // Once the sample is over the slot's next frame programs a new kind.
    mem_write8(voice(2) + kVoiceKind, 0);
    frames(1);
    EXPECT_EQ(mem_read8(voice(2) + kVoiceKind), 1);
    EXPECT_EQ(reg(2, kAudPer), ((500u * 7) >> 3) + 200);
}

}  // namespace
}  // namespace sound_test
