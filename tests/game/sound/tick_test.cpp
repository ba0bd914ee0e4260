/*
 * Drives the sound engine's per-frame tick by writing its variables into emulated memory, running
 * whole frames and checking the result in memory, in the logs of calls and in the captured audio.
 * Stubs and recorders that a test adds are registered before it boots, because Harness::reset
 * hands the routine table to the machine. Volumes are words whose high byte is the level, so a
 * step of 0x0100 moves the level by 1.
 */
#include "sound_test_util.h"

namespace sound_test {
namespace {

using SoundTickTest = SoundTest;

int calls_to(uint32_t pc) {
    int n = 0;
    for (uint32_t c : Harness::calls()) n += c == pc;
    return n;
}

TEST_F(SoundTickTest, TheFrameCountStopsAt255) {
    ASSERT_TRUE(boot());
    // Started two below the limit: 253 goes to 254, 255 and then holds. An unguarded byte would
    // wrap to 0 on the next frame.
    mem_write8(kVblankCount, 253);
    frames(1);
    EXPECT_EQ(mem_read8(kVblankCount), 254);
    frames(1);
    EXPECT_EQ(mem_read8(kVblankCount), 255);
    frames(3);
    EXPECT_EQ(mem_read8(kVblankCount), 255);
}

TEST_F(SoundTickTest, AnUploadRequestUploadsOnceAndLeavesTheFadeAlone) {
    h.add_stub(kSysSetPalette);
    ASSERT_TRUE(boot());
    Harness::calls().clear();
    // With both counters at 1 a fade step would be due on the next tick, so a countdown still at 1
    // shows that the 0xFF request bypasses the fade.
    mem_write8(kFadeCountdown, 1);
    mem_write8(kFadeStepsLeft, 1);
    mem_write8(kPaletteState, 0xFF);
    frames(3);
    EXPECT_EQ(calls_to(kSysSetPalette), 1);
    EXPECT_EQ(calls_to(kPalFadeStep), 0);
    EXPECT_EQ(mem_read8(kPaletteState), 0);
    EXPECT_EQ(mem_read8(kFadeCountdown), 1) << "the fade counters are not looked at";
}

TEST_F(SoundTickTest, AFadeOfInterval3And15StepsStepsEveryThirdTick) {
    ASSERT_TRUE(boot());
    Harness::calls().clear();
    // The countdown starts full, so the k-th step falls on tick 3k. By tick 44 only 14 steps have
    // run, and the fifteenth comes on tick 45.
    mem_write8(kFadeCountdown, 3);
    mem_write8(kFadeInterval, 3);
    mem_write8(kFadeStepsLeft, 15);
    mem_write8(kPaletteState, 1);
    std::vector<int> steps_at;
    for (int tick = 1; tick <= 50; ++tick) {
        const int before = calls_to(kPalFadeStep);
        frames(1);
        if (calls_to(kPalFadeStep) != before) steps_at.push_back(tick);
        if (tick == 44) {
            EXPECT_EQ(mem_read8(kPaletteState), 1);
        }
    }
    std::vector<int> expected;
    for (int k = 1; k <= 15; ++k) expected.push_back(3 * k);
    EXPECT_EQ(steps_at, expected);
    EXPECT_EQ(mem_read8(kPaletteState), 0) << "idle from tick 45 on";
}

// One slot stepped frame by frame: what its fields hold and when it stops.
TEST_F(SoundTickTest, SlotStepTable) {
    struct Row {
        const char* what;
        uint16_t duration, volume, volume_step, pitch, pitch_step;
        int steps_before_stop;   // frames in which the slot plays on; -1: still playing after 10
        uint16_t volume_after_2, pitch_after_2;
    };
    // The duration is counted down first, so 1 stops at once, 5 leaves four frames and 0 wraps to
    // 65,535. Steps are signed: 0xFF00 takes 0x0300 to 0x0200, 0x0100 and 0, which still plays,
    // and the fourth tick goes negative and stops. Pitch 5 with 0xFFFD reaches 2, then stops at
    // -1. A rising volume is clamped, as 0x7F00 plus 0x0100 would be 0x8000, a negative word.
    const Row rows[] = {
        {"duration 1 stops at the first tick", 1, 0x4000, 0, 100, 0, 0, 0, 0},
        {"duration 5: four steps", 5, 0x4000, 0, 100, 3, 4, 0x4000, 106},
        {"duration 0 runs 65,535 frames", 0, 0x4000, 0, 100, 0, -1, 0x4000, 100},
        {"a volume byte of 128 is negative", 50, 0x8000, 0, 100, 0, 0, 0, 0},
        {"the volume would fall below 0", 50, 0x0300, 0xFF00, 100, 0, 3, 0x0100, 100},
        {"a rising volume stays at $7FFF", 50, 0x7F00, 0x0100, 100, 0, -1, 0x7FFF, 100},
        {"pitch reaching bit 15", 50, 0x4000, 0, 0x7FF0, 8, 1, 0x4000, 0x7FF8},
        {"pitch below 0", 50, 0x4000, 0, 5, 0xFFFD, 1, 0x4000, 2},
    };
    ASSERT_TRUE(boot());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const uint32_t s = slot(1);
        mem_write8(s + kSlotPriority, 7);
        mem_write8(s + kSlotKind, 1);
        mem_write16(s + kSlotDuration, r.duration);
        mem_write16(s + kSlotVolume, r.volume);
        mem_write16(s + kSlotVolumeStep, r.volume_step);
        mem_write16(s + kSlotPitch, r.pitch);
        mem_write16(s + kSlotPitchStep, r.pitch_step);
        mem_write16(s + kSlotOwner, 9);
        mem_write8(s + kSlotState, 2);
        int played = 0;
        // Ends with the frame in which the slot stops; that frame is not counted in played, which
        // is why duration 5 gives 4.
        for (int f = 0; f < 10 && mem_read8(s + kSlotState) == 2; ++f) {
            frames(1);
            if (mem_read8(s + kSlotState) == 2) ++played;
            if (f == 1 && mem_read8(s + kSlotState) == 2) {
                EXPECT_EQ(mem_read16(s + kSlotVolume), r.volume_after_2);
                EXPECT_EQ(mem_read16(s + kSlotPitch), r.pitch_after_2);
            }
        }
        if (r.steps_before_stop < 0) {
            EXPECT_EQ(mem_read8(s + kSlotState), 2);
            EXPECT_EQ(played, 10);
        } else {
            EXPECT_EQ(played, r.steps_before_stop);
            EXPECT_EQ(mem_read8(s + kSlotState), 0);
            EXPECT_EQ(mem_read8(s + kSlotPriority), 0);
            EXPECT_EQ(mem_read8(s + kSlotKind), 0);
            EXPECT_EQ(mem_read16(s + kSlotVolume), 0);
            EXPECT_EQ(mem_read16(s + kSlotPitch), 0);
            EXPECT_EQ(mem_read16(s + kSlotOwner), 9) << "the owner is kept";
            EXPECT_EQ(paula_channels[1].dma_on, 0u);
        }
        // Rows that play past the ten frames are ended by hand, and one frame runs with the slot
        // free before the next row fills it.
        mem_write8(s + kSlotState, 0);
        frames(1);
    }
}

TEST_F(SoundTickTest, FreeAndHalfFilledSlotsAreSkippedTheHookFollowsSlotTwoOnly) {
    ASSERT_TRUE(boot());
    for (int n = 0; n < 4; ++n) {
        mem_write16(slot(n) + kSlotDuration, 100);
        mem_write16(slot(n) + kSlotVolume, 0x2000);
        mem_write8(slot(n) + kSlotKind, 1);
    }
    mem_write8(slot(0) + kSlotState, 2);
    mem_write8(slot(1) + kSlotState, 0x80);
    mem_write8(slot(3) + kSlotState, 2);
    Harness::calls().clear();
    frames(2);
    EXPECT_EQ(mem_read16(slot(0) + kSlotDuration), 98);
    EXPECT_EQ(mem_read16(slot(1) + kSlotDuration), 100);
    EXPECT_EQ(mem_read16(slot(2) + kSlotDuration), 100);
    EXPECT_EQ(mem_read16(slot(3) + kSlotDuration), 98);
    EXPECT_EQ(calls_to(kVmEmptyTickHook), 0);
    // Slots 0 and 3 were already playing without a hook call; once slot 2 plays as well, two
    // frames bring two calls.
    mem_write8(slot(2) + kSlotState, 2);
    frames(2);
    EXPECT_EQ(calls_to(kVmEmptyTickHook), 2);
}

TEST_F(SoundTickTest, SlotsResetClearsFiveFieldsOfEachSlot) {
    ASSERT_TRUE(boot());
    // The fill pattern shows up wherever the reset leaves a byte alone: it clears bytes 0 to 2, 6
    // to 7 and 10 to 11 of the 16 and must keep the rest.
    for (int n = 0; n < 4; ++n) poke_bytes(slot(n), std::vector<uint8_t>(16, 0x11));
    for (int i = 0; i < 8; ++i) cpu.d[i] = 0x100 + i;
    ASSERT_TRUE(call_routine(h, kSndSlotsReset));
    EXPECT_EQ(cpu.a[3], slot(3));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(cpu.d[i], 0x100u + i);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(peek_bytes(slot(n), 16), (std::vector<uint8_t>{0, 0, 0, 0x11, 0x11, 0x11, 0, 0, 0x11, 0x11, 0, 0,
                                                                   0x11, 0x11, 0x11, 0x11}));
}

// A fading tone of volume v and duration d, on a channel that already holds a
// tone: silent until the first tick, then d - 1 frames whose level falls by
// s/256 of the volume byte a frame, silent from the d-th tick.
TEST_F(SoundTickTest, AFadingToneFallsFrameByFrameAndEndsAtItsDuration) {
    ASSERT_TRUE(boot());
    ASSERT_TRUE(statement(kOpPlayTone, {0, 127, 1829, 3, 0}));   // leaves kind 1 on channel 0
    // Lets the three-frame tone run out. The channel keeps its kind after a stop, so the fading
    // tone needs no restart, which would cost it a silent frame.
    frames(6);
    audio_drop();
    const int v = 120, d = 20;
    const int s = v * 256 / d;   // 1,536
    ASSERT_TRUE(statement(kOpPlayToneFade, {0, v, 1829, d}));
    // 120 * 256 / 20 is exactly 1,536, so each tick takes 6 off the volume byte.
    EXPECT_EQ(int16_t(mem_read16(kReqVolumeStep)), -s);
    frames(d + 3);
    // Captured frame k runs up to tick k + 1; the tone sounds after ticks 1 to d - 1.
    auto level = [&](int f) { return rms(audio.left, audio.frame_start[f] + 150, audio.frame_start[f] + 900); };
    EXPECT_LT(level(0), 30) << "nothing before the first tick";
    for (int k = 1; k <= d - 1; ++k) {
        // For k = 1 this is (30,720 - 1,536) >> 8 = 114, played as 58; for k = 19 it is 6, played
        // as 4.
        const int volume_byte = (v * 256 - k * s) >> 8;
        const double expected = (volume_byte >> 1) + 1;
        const double ratio = level(k) / expected;
        if (k == 1) {
            EXPECT_GT(level(k), 3000);
        } else {
            // Loudness per unit of played volume is compared with that of frame 1, so the fall is
            // checked apart from the wave's amplitude, with 8 percent of slack.
            EXPECT_NEAR(ratio, level(1) / ((((v * 256 - s) >> 8) >> 1) + 1), 0.08 * ratio) << "frame " << k;
            EXPECT_LT(level(k), level(k - 1) + 1) << "frame " << k;
        }
    }
    for (int f = d; f < d + 3; ++f) EXPECT_LT(level(f), 60) << "silent from the d-th tick, frame " << f;
}

TEST_F(SoundTickTest, DurationOneGivesNothing) {
    ASSERT_TRUE(boot());
    // The duration reaches 0 on the first tick and the slot stops before its voice is set up, so
    // the channel's kind stays 0.
    ASSERT_TRUE(statement(kOpPlayTone, {0, 127, 1829, 1, 0}));
    frames(4);
    EXPECT_LT(rms(audio.left, 0, audio.left.size()), 1);
    EXPECT_EQ(mem_read8(voice(0) + kVoiceKind), 0) << "the channel was never programmed";
}

// The music envelope: what the player is told each frame and when it stops.
std::vector<std::pair<uint32_t, uint8_t>> player_calls;
// Takes no arguments and cannot reach the test object, hence the file-level list. It notes the
// entry called and the low byte of d0, then returns by popping the return address into pc.
void record_player() {
    player_calls.push_back({cpu.pc, uint8_t(cpu.d[0])});
    cpu.cycles += 16;
    cpu.pc = m68k_pop32();
}

TEST_F(SoundTickTest, MusicEnvelopeTable) {
    struct Row {
        const char* what;
        int16_t volume, target;
        uint16_t fade_in, hold, fade_out;
        int16_t in_step, out_step;
        std::vector<int> volumes;   // the volume byte sent at each tick; -1: stopped then
    };
    // In the first row 0 rises by 0x2000 twice to 0x4000, holds one tick, falls by 0x1000 twice,
    // and the next tick stops. In the second, reaching the cap of 0x3000 ends the fade-in with
    // counts to spare. In the third the fall from 0x1000 to 0 sends the stop and no volume byte.
    const Row rows[] = {
        {"fade-in, hold, fade-out", 0, 0x4000, 2, 1, 2, 0x2000, 0x1000, {0x20, 0x40, 0x40, 0x30, 0x20, -1}},
        {"fade-in capped at the target", 0, 0x3000, 5, 0, 0, 0x2000, 0, {0x20, 0x30, -1}},
        {"fade-out to 0 ends", 0x2000, 0, 0, 0, 5, 0, 0x1000, {0x10, -1}},
        {"a fade-out count of 0 ends at once", 0x2000, 0, 0, 0, 0, 0, 0x1000, {-1}},
        {"a negative fade-out count ends at once", 0x2000, 0, 0, 0, 0xFFFF, 0, 0x1000, {-1}},
        {"hold only", 0x5000, 0, 0, 2, 0, 0, 0, {0x50, 0x50, -1}},
    };
    h.add_routine(kMusicStop, kMusicStop + 2, record_player);
    h.add_routine(kMusicSetVolume, kMusicSetVolume + 2, record_player);
    h.add_routine(kMusicSetTempo, kMusicSetTempo + 2, record_player);
    ASSERT_TRUE(boot());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        mem_write16(kMusicVolume, uint16_t(r.volume));
        mem_write16(kMusicTargetVolume, uint16_t(r.target));
        mem_write16(kMusicFadeInLeft, r.fade_in);
        mem_write16(kMusicHoldLeft, r.hold);
        mem_write16(kMusicFadeOutLeft, r.fade_out);
        mem_write16(kMusicFadeInStep, uint16_t(r.in_step));
        mem_write16(kMusicFadeOutStep, uint16_t(r.out_step));
        mem_write8(kMusicTempo, 0x33);
        mem_write8(kMusicEnvelopeOn, 1);
        std::vector<int> seen;
        // Two ticks beyond the listed ones show that nothing more is sent after the stop.
        for (size_t t = 0; t < r.volumes.size() + 2; ++t) {
            player_calls.clear();
            frames(1);
            if (player_calls.empty()) continue;
            if (player_calls.size() == 1 && player_calls[0].first == kMusicStop) {
                seen.push_back(-1);
                continue;
            }
            // A tick that does not stop sends a volume and then the tempo, even while the volume
            // is holding.
            ASSERT_EQ(player_calls.size(), 2u);
            EXPECT_EQ(player_calls[0].first, kMusicSetVolume);
            EXPECT_EQ(player_calls[1], (std::pair<uint32_t, uint8_t>{kMusicSetTempo, 0x33}));
            seen.push_back(player_calls[0].second);
        }
        EXPECT_EQ(seen, r.volumes);
        EXPECT_EQ(mem_read8(kMusicEnvelopeOn), 0);
    }
}

}  // namespace
}  // namespace sound_test
