/*
 * Checks what the start-up sets up for sound and what the shutdown takes down: the two waves on
 * the heap, the level 4 vector, the audio DMA and interrupts, and the frame tick's busy mark.
 * Several tests repeat the steps of boot() by hand because they change one of them, such as the
 * noise file's size or the routine behind a hook. Routines must be added and the file written
 * before the machine starts.
 */
#include "sound_test_util.h"

namespace sound_test {
namespace {

using SoundStartupTest = SoundTest;

TEST_F(SoundStartupTest, LaysTheWavesReadsTheNoiseAndInstallsTheServer) {
    h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
    h.write_game_file("BLANC.SND", noise_file_bytes(2500));
    ASSERT_EQ(h.reset(), 0) << h.reset_message();
    // Read between reset and start-up, since the start-up replaces this vector and the old value
    // is needed for the comparison below.
    const uint32_t os_level4 = mem_read32(kLevel4Vector);
    mem_write32(kStartupSp, cpu.a[7]);
    const uint32_t a6 = cpu.a[6] = 0x12345678;
    ASSERT_TRUE(call_routine(h, kSysStartup)) << h.error();
    EXPECT_EQ(cpu.a[6], a6);

    const uint32_t heap = mem_read32(kHeapStart);
    EXPECT_EQ(mem_read32(kToneWave), heap);
    EXPECT_EQ(mem_read32(kNoiseWave), heap + 2);
    // As signed bytes these are +80 and -80, one square cycle in a single word.
    EXPECT_EQ(peek_bytes(heap, 2), (std::vector<uint8_t>{0x50, 0xB0}));
    const auto file = noise_file_bytes(2500);
    // The file is 2,500 bytes long, but the wave takes just its first 2,000, so the work area can
    // begin at 2 + 2,000.
    EXPECT_EQ(peek_bytes(heap + 2, kNoiseBytes), std::vector<uint8_t>(file.begin(), file.begin() + kNoiseBytes));
    EXPECT_EQ(mem_read32(kWorkAreaStart), heap + 2002) << "the work area starts after the two waves";
    EXPECT_EQ(mem_read32(kLevel4Vector), kSndAudioInterrupt);
    EXPECT_EQ(mem_read32(kSavedLevel4Vector), os_level4);
    EXPECT_EQ(chip_state.intena & 0x0780, 0) << "audio interrupts off";
    EXPECT_FALSE(cpu.supervisor);
}

TEST_F(SoundStartupTest, AShortNoiseFileLeavesTheRestOfTheWaveZero) {
    h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
    h.write_game_file("BLANC.SND", noise_file_bytes(100));
    ASSERT_TRUE(start_platform(h)) << h.error();
    const uint32_t noise = mem_read32(kNoiseWave);
    EXPECT_EQ(peek_bytes(noise, 100), noise_file_bytes(100));
    EXPECT_EQ(peek_bytes(noise + 100, kNoiseBytes - 100), std::vector<uint8_t>(kNoiseBytes - 100, 0));
}

// Without the noise file the start-up ends in the fatal error trap with code 1.
std::vector<uint32_t> fatal_codes;
// Takes the place of the fatal error routine: it notes the code and sets run_state to end the run,
// as there is nothing to return to. The list is global, so a test clears it first.
void record_fatal() {
    fatal_codes.push_back(cpu.d[0] & 0xFFFF);
    run_state = kFatalError;
}

TEST_F(SoundStartupTest, AMissingNoiseFileIsFatalErrorOne) {
    fatal_codes.clear();
    h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
    h.add_routine(kResFatalError, kResFatalError + 2, record_fatal);
    EXPECT_FALSE(start_platform(h));
    EXPECT_EQ(fatal_codes, std::vector<uint32_t>{1});
    EXPECT_EQ(mem_read32(kLevel4Vector) == kSndAudioInterrupt, false) << "the server is not installed";
}

// The same through the real error trap: the run ends with the code in D0.
TEST_F(SoundStartupTest, AMissingNoiseFileEndsTheRunThroughTheErrorTrap) {
    h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
    EXPECT_FALSE(start_platform(h));
    EXPECT_EQ(run_state, kFatalError);
    EXPECT_EQ(cpu.d[0] & 0xFFFF, 1u) << h.error();
    EXPECT_NE(mem_read32(kLevel4Vector), kSndAudioInterrupt);
}

TEST_F(SoundStartupTest, ShutdownStopsTheAudioAndPutsTheVectorBack) {
    ASSERT_TRUE(boot());
    const uint32_t os_level4 = mem_read32(kSavedLevel4Vector);
    // A sample of many counted passes on channel 0, then a tone on channel 1.
    set_sounds(kScript, {sample(1, 10, std::vector<uint8_t>(64, 0x40))});
    // A finite repeat count is needed here, because endless loops leave the channel's interrupt
    // off. At priority 5 the sample also keeps slot 0 from the tone, which takes slot 1.
    ASSERT_TRUE(statement(kOpPlaySample, {0, 5, 100, 1000, 10}));
    ASSERT_TRUE(statement(kOpPlayTone, {1, 100, 1000, 500, 0}));
    frames(5);
    // Without these two checks the zeros after the shutdown would prove nothing.
    ASSERT_NE(chip_state.dmacon & 0x000F, 0);
    ASSERT_NE(chip_state.intena & 0x0780, 0);
    const uint32_t a6 = cpu.a[6] = 0x00ABCDEF;
    ASSERT_TRUE(call_routine(h, kSndShutdown)) << h.error();
    EXPECT_EQ(cpu.a[6], a6);
    EXPECT_EQ(chip_state.dmacon & 0x000F, 0);
    EXPECT_EQ(chip_state.intena & 0x0780, 0);
    EXPECT_EQ(mem_read32(kLevel4Vector), os_level4);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(mem_read8(voice(n) + kVoiceKind) & 0x80, 0) << "no sample left on " << n;
    EXPECT_FALSE(cpu.supervisor);
}

// The frame tick marks itself running in the byte at $47CC6.
std::vector<uint8_t> busy_seen;
// Reads the mark from inside the tick, then returns as a 68000 routine does, by popping the return
// address into pc.
void record_busy() {
    busy_seen.push_back(mem_read8(kFrameTickBusy));
    cpu.cycles += 16;
    cpu.pc = m68k_pop32();
}

TEST_F(SoundStartupTest, TheFrameTickMarksItselfRunning) {
    busy_seen.clear();
    h.add_routine(kVmEmptyTickHook, kVmEmptyTickHook + 2, record_busy);
    h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
    h.add_routine(kVmEvalItem, kVmEvalItem + 2, eval_word_item);
    h.add_stub(kPalFadeStep);
    h.write_game_file("BLANC.SND", noise_file_bytes());
    ASSERT_TRUE(start_platform(h));
    // A tone on slot 2, whose step is followed by the hook.
    mem_write16(slot(2) + kSlotDuration, 100);
    mem_write16(slot(2) + kSlotVolume, 0x4000);
    mem_write8(slot(2) + kSlotKind, 1);
    mem_write8(slot(2) + kSlotState, 2);
    frames(3);
    // One call in each of the three frames, each with the mark set; between ticks it is 0 again.
    EXPECT_EQ(busy_seen, (std::vector<uint8_t>{1, 1, 1}));
    EXPECT_EQ(mem_read8(kFrameTickBusy), 0);
}

TEST_F(SoundStartupTest, NoisePlaysTheFilesBytesInItsThousandWordLoop) {
    ASSERT_TRUE(boot());
    // A noise on channel 0 at pitch 0: period 358, loudest volume.
    ASSERT_TRUE(statement(kOpPlayNoiseFade, {0, 127, 0, 2000}));
    frames(2);
    const PaulaChannel& ch = paula_channels[0];
    EXPECT_EQ(ch.location, mem_read32(kNoiseWave));
    EXPECT_EQ(ch.length, 1000);
    EXPECT_EQ(ch.period, 358);
    EXPECT_EQ(ch.dma_on, 1u);
    audio_drop();
    frames(34);
    // One loop of 2,000 bytes at 358 colour clocks each, in output frames.
    const double loop = 2000.0 * 358 * 48000 / 3546895;
    // Normalised correlation of the left output with itself lag frames later: 1 means the same
    // shape, near 0 unrelated. One loop is about 9,690 output frames.
    auto correlation = [&](double lag) {
        const size_t from = 1000, n = 20000, k = static_cast<size_t>(std::lround(lag));
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = from; i < from + n; ++i) {
            double x = audio.left[i], y = audio.left[i + k];
            xy += x * y, xx += x * x, yy += y * y;
        }
        return xy / std::sqrt(xx * yy);
    };
    // The lambda reads up to index 1000 + 20000 + lag - 1, so the capture must be longer than that
    // before it is called.
    ASSERT_GT(audio.left.size(), 1000 + 20000 + loop + 2);
    EXPECT_GT(rms(audio.left, 1000, 21000), 1000);
    EXPECT_LT(rms(audio.right, 1000, 21000), 1);
    EXPECT_GT(correlation(loop), 0.9) << "the wave repeats after 2,000 bytes";
    EXPECT_LT(std::abs(correlation(loop / 2)), 0.3) << "and not after 1,000";
}

}  // namespace
}  // namespace sound_test
