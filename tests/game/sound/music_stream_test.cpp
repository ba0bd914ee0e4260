// The event stream, one sequencer tick at a time: the delays against the
// tempo, running status, the loop, notes on and off with their periods and
// volumes, instruments, and malformed commands passed over safely.
#include "music_test_util.h"

namespace sound_test {
namespace {

// Drives the sequencer one call at a time: each test writes a small song, sets the driver's cells
// with prepare_ticks, and calls tick, with no timer running. One tick reads events until a delay
// sets the wait, so the song position, the Paula registers and the pending DMA and interrupt words
// can be checked between ticks. A tick leaves channel starts pending, so tests that need a running
// channel write the chip registers themselves.
class MusicStreamTest : public MusicTest {
protected:
    uint32_t square = 0, square_looped = 0;
    void SetUp() override {
        ASSERT_TRUE(boot());
        // One-shot block of 32 * 40 = 1,280 bytes. The looped one has 128 bytes and loops from
        // byte 64, so location, length and interrupt code tell the two apart.
        square = put_sample(songwriter::sample(songwriter::square_wave(32, 40)));
        square_looped = put_sample(songwriter::sample(songwriter::square_wave(32, 4), 64));
        set_instrument(0, square);
        set_instrument(1, square_looped, 20);
        set_instrument(2, square, -20);
        set_instrument(3, square, -12);
        // The largest 16-bit transpose, there to push the sum of note and transpose past the
        // signed range.
        set_instrument(4, square, 32767);
    }
    uint32_t position() { return mem_read32(kDriverSongPosition); }
};

// The cases fit a wait of (byte - $80) * 256 units, lowered by the tempo each tick until it is
// used up. Delay $82 is 512 units: tempo 257 leaves 255 and then runs out, 2 ticks, while tempo
// 201 leaves 311, then 110, and needs a third. Delay $80 waits 0 units and still costs one tick,
// because a delay ends the reading of its own tick.
TEST_F(MusicStreamTest, ADelayLetsTheNextEventsBeReadAfterItsWaitAtTheTempo) {
    const struct {
        uint16_t tempo;
        uint8_t delay;
        int ticks;
    } cases[] = {{257, 0x82, 2}, {201, 0x82, 3}, {257, 0x80, 1}, {1, 0x80, 1}, {0xFFF9, 0xFE, 1},
                 {128, 0x81, 2}, {255, 0x81, 2}, {256, 0x81, 1}, {1009, 0x8A, 3}};
    for (const auto& c : cases) {
        songwriter::Song s;
        s.raw({c.delay}).note_off(1, 60).delay(126);
        const uint32_t first = put_song(s);
        prepare_ticks(first, c.tempo, 63);
        ASSERT_TRUE(tick()) << h.error();
        ASSERT_EQ(position(), first + 1);
        int n = 0;
        // The tick that read the delay is not counted. The limit of 20 turns a stalled stream into
        // a failed check instead of an endless loop.
        while (position() == first + 1 && n < 20) {
            ASSERT_TRUE(tick()) << h.error();
            ++n;
        }
        EXPECT_EQ(n, c.ticks) << "tempo " << c.tempo << ", delay $" << std::hex << int{c.delay};
        // The delay's byte, four for the note off and one for the closing delay: 1 + 4 + 1 = 6.
        EXPECT_EQ(position(), first + 6);
    }
}

TEST_F(MusicStreamTest, ParameterBytesRepeatTheLastCommand) {
    songwriter::Song s;
    // $FF $41 is a note on for channel 1, and $81 a delay of 256 units. The following $3E is below
    // $80 and has no $FF before it, so it is taken as the note of a repeated $41, with $64 as its
    // velocity.
    s.instrument(1, 0).raw({0xFF, 0x41, 0x3C, 0x64, 0x81, 0x3E, 0x64}).delay(126);
    prepare_ticks(put_song(s), 128, 40);
    ASSERT_TRUE(tick()) << h.error();
    EXPECT_EQ(paula_channels[1].period, period_of(0x3C));
    // Bit 15 means set: channel 1's DMA bit with the master enable, and below it channel 1's audio
    // interrupt.
    EXPECT_EQ(mem_read16(kPendingDmacon), 0x8202);
    EXPECT_EQ(mem_read16(kPendingIntena), 0x8100);
    EXPECT_EQ(mem_read16(kDriverWait), 256);
    ASSERT_TRUE(tick()) << h.error();
    EXPECT_EQ(paula_channels[1].period, period_of(0x3C)) << "128 units still to wait";
    ASSERT_TRUE(tick()) << h.error();
    EXPECT_EQ(paula_channels[1].period, period_of(0x3E));
    EXPECT_EQ(paula_channels[1].volume, 40 * 0x64 / 64);
    EXPECT_EQ(mem_read8(kRunningStatus), 0x41);
}

TEST_F(MusicStreamTest, FfFfLoopsToTheSongsStart) {
    songwriter::Song s;
    s.delay(1).raw({0xFF, 0xFF});
    const uint32_t first = put_song(s);
    prepare_ticks(first, 0xFFF9, 63);
    // A stale command is planted so that its clearing can be seen. The position is first + 1 after
    // both ticks, and the zero status shows that the second one went through the loop.
    mem_write8(kRunningStatus, 0x41);
    ASSERT_TRUE(tick()) << h.error();
    EXPECT_EQ(position(), first + 1);
    ASSERT_TRUE(tick()) << h.error();
    EXPECT_EQ(position(), first + 1) << "back at the start, then the delay";
    EXPECT_EQ(mem_read8(kRunningStatus), 0);
}

TEST_F(MusicStreamTest, ANoteOffSilencesTheChannelAtOnce) {
    songwriter::Song s;
    s.instrument(0, 0).note(0, 69, 100).delay(0).note_off(0, 69).delay(126);
    const uint32_t first = put_song(s);
    prepare_ticks(first, 0xFFF9, 63);
    ASSERT_TRUE(tick()) << h.error();
    // The tick only leaves the start pending, so channel 0's interrupt and DMA are switched on by
    // hand; otherwise the checks below would hold with nothing to silence.
    mem_write16(kIntena, 0x8080);
    mem_write16(kDmacon, 0x8201);   // as the DMA phase would have started it
    ASSERT_TRUE(tick()) << h.error();
    EXPECT_EQ(chip_state.dmacon & 1, 0);
    EXPECT_EQ(chip_state.intena & 0x0080, 0);
    EXPECT_EQ(position(), first + 3 + 4 + 1 + 4 + 1) << "both parameters read";
}

// Volume is master * velocity / 64, rounded down and held to Paula's maximum of 64: 63 * 32 / 64
// gives 31, and 63 * 127 / 64 gives 125, which becomes 64.
TEST_F(MusicStreamTest, VelocityScalesTheMasterVolume) {
    const struct {
        uint16_t master;
        uint8_t velocity;
        uint16_t volume;
    } cases[] = {{50, 64, 50}, {50, 32, 25}, {63, 32, 31}, {63, 64, 63}, {63, 127, 64}, {40, 1, 0}};
    for (const auto& c : cases) {
        songwriter::Song s;
        s.instrument(2, 0).note(2, 60, c.velocity).delay(126);
        prepare_ticks(put_song(s), 0xFFF9, c.master);
        ASSERT_TRUE(tick()) << h.error();
        EXPECT_EQ(paula_channels[2].volume, c.volume) << c.master << " x " << int{c.velocity};
    }
}

TEST_F(MusicStreamTest, AnInstrumentsTransposeMovesTheNoteAndItsSampleIsPlayed) {
    songwriter::Song s;
    s.instrument(0, 3).note(0, 60, 100).delay(126);
    prepare_ticks(put_song(s), 0xFFF9, 63);
    ASSERT_TRUE(tick()) << h.error();
    // Note 60 with transpose -12 is table entry 48. The length below is in words, 1,280 / 2 = 640.
    EXPECT_EQ(paula_channels[0].period, 1204);
    EXPECT_EQ(paula_channels[0].location, square);
    EXPECT_EQ(paula_channels[0].length, 32 * 40 / 2);
    EXPECT_EQ(mem_read16(kDriverNoteTranspose), 0xFFF4);
    EXPECT_EQ(mem_read32(irq_slot(0) + kIrqCode), kMusicIrqFirst0) << "one-shot";
}

TEST_F(MusicStreamTest, AnInstrumentCommandLeavesASoundingNoteAlone) {
    songwriter::Song s;
    s.instrument(0, 0).note(0, 60, 100).delay(0).instrument(0, 1).delay(0).note(0, 60, 100).delay(126);
    prepare_ticks(put_song(s), 0xFFF9, 63);
    ASSERT_TRUE(tick()) << h.error();
    ASSERT_TRUE(tick()) << h.error();
    // The second tick has already read the instrument change, yet the channel keeps the old sample
    // and period. The new sample and its transpose of 20 (60 + 20 = 80) take effect at the next
    // note on.
    EXPECT_EQ(paula_channels[0].location, square);
    EXPECT_EQ(paula_channels[0].period, period_of(60));
    ASSERT_TRUE(tick()) << h.error();
    EXPECT_EQ(paula_channels[0].location, square_looped);
    EXPECT_EQ(paula_channels[0].period, period_of(80));
    EXPECT_EQ(mem_read32(irq_slot(0) + kIrqCode), kMusicIrqLoop0);
    EXPECT_EQ(mem_read32(irq_slot(0) + kIrqData), square_looped);
}

TEST_F(MusicStreamTest, AReleaseWithoutLoopEndOnlyStopsTheDma) {
    songwriter::Song s;
    s.instrument(1, 0).release(1).delay(126);
    prepare_ticks(put_song(s), 0xFFF9, 63);
    // No note is played; the channel is made to look busy by hand. Unlike a note off, this release
    // clears the DMA bit and keeps the interrupt enable.
    mem_write16(kIntena, 0x8100);
    mem_write16(kDmacon, 0x8202);
    ASSERT_TRUE(tick()) << h.error();
    EXPECT_EQ(chip_state.dmacon & 2, 0);
    EXPECT_NE(chip_state.intena & 0x0100, 0) << "the interrupt enable is left";
}

// Malformed commands are passed over with their parameters; the note after
// them (note 69 on channel 0) is read as usual.
TEST_F(MusicStreamTest, MalformedCommandsArePassedOverSafely) {
    // In the command byte the two top bits are the channel and the low bits the kind: 1 a note on,
    // 2 an instrument, 3 a release. So $C1 is a note on channel 3, which the music does not use.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a note on channel 3", {0xFF, 0xC1, 0x3C, 0x64}},
        {"a note with bit 2 set", {0xFF, 0x05, 0x3C, 0x64}},
        {"a note with bit 5 set", {0xFF, 0x21, 0x3C, 0x64}},
        {"an instrument on channel 3", {0xFF, 0xC2, 0x01}},
        {"an instrument with bit 4 set", {0xFF, 0x12, 0x01}},
        {"a release on channel 3", {0xFF, 0xC3}},
        {"instrument 32", {0xFF, 0x02, 0x20}},
        {"instrument 255", {0xFF, 0x02, 0xFF}},
        {"a note on a channel without a sample", {0xFF, 0x81, 0x3C, 0x64}},
        {"a release on a channel without a sample", {0xFF, 0x83}},
    };
    for (const auto& c : cases) {
        // Samples are held as one long per channel. Clearing channel 2's makes the $81 and $83
        // cases meet a channel with nothing to play.
        mem_write32(kChSample + 8, 0);   // channel 2 has no sample
        songwriter::Song s;
        s.instrument(0, 0).raw(c.bytes).note(0, 69, 100).delay(126);
        const uint32_t first = put_song(s);
        prepare_ticks(first, 0xFFF9, 63);
        // Cleared for each case, so that $8201 below can only come from the good note on channel
        // 0, with no bit added by the malformed command.
        mem_write16(kPendingDmacon, 0);
        mem_write16(kIntena, 0x8400);
        mem_write16(kDmacon, 0x8204);
        const uint16_t aud3_period = paula_channels[3].period;
        ASSERT_TRUE(tick()) << c.what << ": " << h.error();
        // Three bytes of instrument command, the malformed bytes, four of note and one of delay. A
        // parameter left unread would be taken as an event and upset the position or the note.
        EXPECT_EQ(position(), first + 3 + c.bytes.size() + 4 + 1) << c.what;
        EXPECT_EQ(paula_channels[0].period, 358) << c.what;
        EXPECT_EQ(paula_channels[0].location, square) << c.what;
        EXPECT_EQ(mem_read16(kPendingDmacon), 0x8201) << c.what;
        EXPECT_EQ(paula_channels[3].period, aud3_period) << c.what;
        EXPECT_NE(chip_state.intena & 0x0400, 0) << c.what << ": channel 3 untouched";
        EXPECT_EQ(mem_read32(kChSample), square) << c.what;
        EXPECT_EQ(mem_read32(kAudioIrqSlots + 3 * kIrqSlotSize + kIrqCode), 0u) << c.what;
        if (c.bytes[1] == 0x81 || c.bytes[1] == 0x83) {
            EXPECT_EQ(chip_state.dmacon & 4, 0) << c.what << ": acts as a note off";
        }
        // With bit 15 clear the write switches channel 3's interrupt off again, so the enable does
        // not outlast the case.
        mem_write16(kIntena, 0x0400);
    }
}

// The sum is held to 0 to 127: 120 + 20 = 140 uses entry 127, and 5 - 20 = -15 uses entry 0. With
// transpose 32767, note 255 wraps to a negative 16-bit sum and gets entry 0's period, while note 0
// stays positive and gets entry 127's.
TEST_F(MusicStreamTest, NotePlusTransposeIsHeldToTheTable) {
    const struct {
        int instrument, note;
        uint16_t period;
    } cases[] = {{1, 120, 127}, {1, 107, 127}, {1, 40, period_of(60)}, {2, 5, 5728}, {2, 20, 5728},
                 {4, 255, 5728}, {4, 0, 127}, {0, 255, 127}, {0, 128, 127}};
    for (const auto& c : cases) {
        songwriter::Song s;
        s.instrument(0, c.instrument).note(0, c.note, 100).delay(126);
        prepare_ticks(put_song(s), 0xFFF9, 63);
        ASSERT_TRUE(tick()) << h.error();
        EXPECT_EQ(paula_channels[0].period, c.period) << c.instrument << " " << c.note;
    }
}

// The period halves every 12 notes, as from 716 at note 57 to 358 at note 69. The table is flat up
// to note 21 and from note 87 on.
TEST_F(MusicStreamTest, ThePeriodTableIsAnEqualTemperedScale) {
    EXPECT_EQ(period_of(0), 5728);
    EXPECT_EQ(period_of(21), 5728);
    EXPECT_EQ(period_of(22), 5404);
    EXPECT_EQ(period_of(33), 2864);
    EXPECT_EQ(period_of(45), 1432);
    EXPECT_EQ(period_of(48), 1204);
    EXPECT_EQ(period_of(57), 716);
    EXPECT_EQ(period_of(69), 358);
    EXPECT_EQ(period_of(86), 134);
    EXPECT_EQ(period_of(87), 127);
    EXPECT_EQ(period_of(127), 127);
    // Neighbours differ by the twelfth root of 2, about 1.0595; the tolerance allows for periods
    // being whole numbers. The loop keeps to the sloping part, as the flat ends have a ratio of 1.
    for (int n = 22; n <= 86; ++n) {
        const double ratio = double(period_of(n - 1)) / period_of(n);
        EXPECT_NEAR(ratio, 1.0595, 0.01) << n;
    }
}

}  // namespace
}  // namespace sound_test
