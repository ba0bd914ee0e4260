// Songs heard through the real timer chain, level-4 server and Paula: a
// note's pitch in the audio ring, a looped note that keeps sounding, a
// one-shot note that plays its block once, and a release's tail.
#include "music_test_util.h"

namespace sound_test {
namespace {

class MusicSoundTest : public MusicTest {
protected:
    // A song of one note on channel 0 with instrument 0, then a long wait.
    uint32_t one_note_song(int note = 69) {
        songwriter::Song s;
        s.instrument(0, 0).note(0, note, 64).delay(126).delay(126).loop();
        return put_song(s);
    }
};

TEST_F(MusicSoundTest, Note69SoundsAtPeriod358AndALoopedNoteKeepsSounding) {
    ASSERT_TRUE(boot());
    // Two cycles of a 32-byte square; the loop part is the second.
    const uint32_t data = put_sample(songwriter::sample(songwriter::square_wave(32, 2), 32));
    set_instrument(0, data);
    ASSERT_TRUE(start(one_note_song(), 1, 127)) << h.error();
    frames(60);
    EXPECT_EQ(paula_channels[0].period, 358);
    EXPECT_EQ(paula_channels[0].volume, 63);
    EXPECT_EQ(mem_read32(irq_slot(0) + kIrqCode), kMusicIrqLoop0);
    EXPECT_EQ(paula_channels[0].location, data + 32) << "the loop part";
    EXPECT_EQ(paula_channels[0].length, 16);
    EXPECT_EQ(chip_state.intena & 0x0080, 0) << "no interrupt after the first";
    EXPECT_NE(chip_state.dmacon & 1, 0);
    const double expected = 3546895.0 / (358 * 32);
    EXPECT_NEAR(pitch_hz(audio.left, audio.frame_start[5], audio.frame_start[25]), expected, 1.0);
    EXPECT_NEAR(pitch_hz(audio.left, audio.frame_start[40], audio.left.size()), expected, 1.0);
    EXPECT_GT(rms(audio.left, audio.frame_start[50], audio.left.size()), 1000) << "still sounding";
    EXPECT_LT(rms(audio.right, audio.frame_start[5], audio.right.size()), 10) << "channels 1 and 2 silent";
}

TEST_F(MusicSoundTest, AOneShotNotePlaysItsBlockOnce) {
    ASSERT_TRUE(boot());
    // 40 cycles of 32 bytes: 1,280 bytes, 0.13 s at period 358.
    const uint32_t data = put_sample(songwriter::sample(songwriter::square_wave(32, 40)));
    set_instrument(0, data);
    ASSERT_TRUE(start(one_note_song(), 1, 127)) << h.error();
    frames(30);
    EXPECT_EQ(chip_state.dmacon & 1, 0) << "the channel stopped after its block";
    EXPECT_EQ(chip_state.intena & 0x0080, 0);
    EXPECT_EQ(mem_read32(irq_slot(0) + kIrqCode), kMusicIrqEnd0);
    EXPECT_NEAR(pitch_hz(audio.left, audio.frame_start[0], audio.frame_start[5]), 3546895.0 / (358 * 32), 2.0);
    size_t last_loud = 0;
    for (size_t i : loud(audio.left, 1000)) last_loud = i;
    const double seconds = double(last_loud - audio.frame_start[0]) / 48000;
    EXPECT_NEAR(seconds, 1280 * 358 / 3546895.0, 0.03) << "sounded for one block";
    EXPECT_LT(rms(audio.left, audio.frame_start[15], audio.left.size()), 10);
}

TEST_F(MusicSoundTest, AReleasePlaysTheTailAfterLoopEndOnce) {
    ASSERT_TRUE(boot());
    // Loop part 32-64, tail 64-1,344.
    const uint32_t data = put_sample(songwriter::sample(songwriter::square_wave(32, 42), 32, 64));
    set_instrument(0, data);
    songwriter::Song s;
    s.instrument(0, 0).note(0, 69, 64).delay(10).release(0).delay(126).delay(126).loop();
    // 121 units a tick: the release 22 ticks (5 frames) after the note.
    ASSERT_TRUE(start(put_song(s), 16, 127)) << h.error();
    frames(3);
    EXPECT_EQ(paula_channels[0].location, data + 32) << "looping";
    EXPECT_EQ(mem_read32(irq_slot(0) + kIrqCode), kMusicIrqLoop0);
    frames(4);
    EXPECT_EQ(paula_channels[0].location, data + 64) << "the tail";
    EXPECT_EQ(paula_channels[0].length, 640);
    EXPECT_EQ(mem_read32(irq_slot(0) + kIrqCode), kMusicIrqEnd0) << "armed by the tail's start";
    frames(20);
    EXPECT_EQ(chip_state.dmacon & 1, 0) << "the tail played once";
    EXPECT_EQ(chip_state.intena & 0x0080, 0);
    EXPECT_GT(rms(audio.left, audio.frame_start[7], audio.frame_start[10]), 1000);
    EXPECT_LT(rms(audio.left, audio.frame_start[20], audio.left.size()), 10);
}

}  // namespace
}  // namespace sound_test
