/*
 * Checks the sound statements one by one: which operands they read, what they leave in the request
 * block, and what reaches a slot or voice. Most tests plant marker values in the request, run a
 * statement and see which markers survive, which tells a request refused from one that was made.
 * The statement() helper also checks that A3 ends past the operands, so a refused request must
 * still read them in full.
 */
#include "sound_test_util.h"

namespace sound_test {
namespace {

using SoundStatementTest = SoundTest;

TEST_F(SoundStatementTest, PlayToneFillsTheRequestAndASlot) {
    ASSERT_TRUE(boot());
    const uint32_t a2 = cpu.a[2] = 0x41C12, a4 = cpu.a[4] = 0x5F000, a5 = cpu.a[5] = 0x41F00;
    cpu.d[4] = 0x1234;
    // The operands are priority, volume, pitch, duration and pitch step.
    ASSERT_TRUE(statement(kOpPlayTone, {5, 90, 700, 30, -2}));
    EXPECT_EQ(cpu.a[2], a2);
    EXPECT_EQ(cpu.a[4], a4);
    EXPECT_EQ(cpu.a[5], a5);
    EXPECT_EQ(cpu.a[6], kObject);
    EXPECT_EQ(cpu.d[4], 0x1234u);
    // The request holds priority, kind, duration, pitch (700 = 0x02BC), pitch step (-2 = 0xFFFE),
    // volume, volume step and owner. The slot below has the same values behind a state byte, but
    // with volume and its step ahead of the pitch.
    EXPECT_EQ(peek_bytes(kSoundRequest, 14),
              (std::vector<uint8_t>{5, 1, 0, 30, 0x02, 0xBC, 0xFF, 0xFE, 90, 0, 0, 0, 0, kObjectIdValue}));
    EXPECT_EQ(peek_bytes(slot(0), 16),
              (std::vector<uint8_t>{2, 5, 1, 0, 0, 30, 90, 0, 0, 0, 0x02, 0xBC, 0xFF, 0xFE, 0, kObjectIdValue}));
}

TEST_F(SoundStatementTest, DurationZeroAsksForNothing) {
    const uint32_t statements[] = {kOpPlayTone, kOpPlayToneFade, kOpPlayNoiseFade, kOpPlayNoiseFadeAlt};
    ASSERT_TRUE(boot());
    for (uint32_t pc : statements) {
        SCOPED_TRACE(pc);
        // Markers that the statement would overwrite if it went on to build a request.
        mem_write8(kReqKind, 0x77);
        mem_write16(kReqVolumeStep, 0x7777);
        const bool tone = pc == kOpPlayTone;
        std::vector<int16_t> operands = {1, 50, 400, 0};
        // The plain tone has a fifth operand, its pitch step; the fading statements stop at the
        // duration.
        if (tone) operands.push_back(3);
        const uint32_t sp = cpu.a[7];
        ASSERT_TRUE(statement(pc, operands));
        // Leaving early must not leave anything on the stack.
        EXPECT_EQ(cpu.a[7], sp);
        EXPECT_EQ(mem_read8(kReqKind), 0x77) << "no request";
        EXPECT_EQ(mem_read16(kReqVolumeStep), 0x7777);
        EXPECT_EQ(mem_read16(kReqDuration), 0);
        for (int n = 0; n < 4; ++n) EXPECT_EQ(mem_read8(slot(n) + kSlotState), 0);
    }
}

// The fading statements: the kind each gives and the step of its fall.
TEST_F(SoundStatementTest, FadeKindsAndSteps) {
    struct Row {
        uint32_t pc;
        int16_t volume, duration;
        uint8_t kind;
        uint16_t step;
    };
    // The step is the volume times 256 divided by the duration, rounded down and negated: 127 x
    // 256 / 3 = 10,837. Volume 1 over 65,535 frames gives 0, which is raised to 1 so that the
    // sound still falls.
    const Row rows[] = {
        {kOpPlayToneFade, 100, 20, 1, uint16_t(-1280)},
        {kOpPlayNoiseFade, 127, 3, 2, uint16_t(-10837)},
        {kOpPlayNoiseFadeAlt, 64, 64, 3, uint16_t(-256)},
        {kOpPlayToneFade, 0, 5, 1, uint16_t(-1)},         // a step of 0 becomes 1
        {kOpPlayToneFade, 1, -1, 1, uint16_t(-1)},        // duration 65,535
        {kOpPlayNoiseFade, 200, 7, 2, uint16_t(-7314)},   // the volume byte is unsigned
    };
    ASSERT_TRUE(boot());
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "volume " << r.volume << " duration " << r.duration);
        // A fading statement has no pitch step operand, so it must clear what an earlier tone may
        // have left here.
        mem_write16(kReqPitchStep, 0x4444);
        const uint32_t sp = cpu.a[7];
        ASSERT_TRUE(statement(r.pc, {2, r.volume, 300, r.duration}));
        EXPECT_EQ(cpu.a[7], sp);
        EXPECT_EQ(mem_read8(kReqKind), r.kind);
        EXPECT_EQ(mem_read16(kReqVolumeStep), r.step);
        EXPECT_EQ(mem_read16(kReqPitchStep), 0);
        // Each row lands in slot 0: the first finds it free, and the later ones have the same
        // owner and priority 2, so they replace the sound before.
        EXPECT_EQ(mem_read8(slot(0) + kSlotKind), r.kind);
        EXPECT_EQ(mem_read16(slot(0) + kSlotVolumeStep), r.step);
    }
}

TEST_F(SoundStatementTest, DiscardFourReadsFourOperandsSpareWordKeepsOne) {
    ASSERT_TRUE(boot());
    const auto request = peek_bytes(kSoundRequest, 14);
    ASSERT_TRUE(statement(kOpDiscardFour, {1, 2, 3, 4}));
    EXPECT_EQ(peek_bytes(kSoundRequest, 14), request);
    ASSERT_TRUE(statement(kOpSetSpareSoundWord, {-3}));
    EXPECT_EQ(mem_read16(kSpareSoundWord), 0xFFFD);
}

// Sample statements: which entry plays, with what length, data and rate.
TEST_F(SoundStatementTest, PlaySampleTable) {
    struct Row {
        const char* what;
        uint32_t pc;
        int16_t number, rate;
        bool plays;
        uint32_t length;
        uint8_t rate_after;
    };
    const std::vector<uint8_t> data(300, 0x22);
    const Row rows[] = {
        {"kind 1", kOpPlaySample, 0, 12, true, 300, 12},
        {"kind 2 with its default rate", kOpPlaySample, 1, 0, true, 300, 7},
        {"a song plays nothing", kOpPlaySample, 2, 12, false, 0, 12},
        {"kind 3 plays nothing", kOpPlaySample, 3, 12, false, 0, 12},
        {"two bytes play", kOpPlaySample, 4, 12, true, 2, 12},
        {"one byte plays nothing", kOpPlaySample, 5, 12, false, 0, 12},
        {"a size below the header plays nothing", kOpPlaySample, 6, 12, false, 0, 12},
        {"the main script's table", kOpPlayMainSample, 0, 5, true, 100, 5},
    };
    ASSERT_TRUE(boot());
    // Overwrites the size field, which counts the 16-byte header too; 10 is therefore less than an
    // empty sample's size.
    auto short_sample = [](uint32_t size) {
        std::vector<uint8_t> r = sample(1, 9, {});
        auto s = be32(size);
        std::copy(s.begin(), s.end(), r.begin() + 2);
        return r;
    };
    std::vector<uint8_t> song = {0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    std::vector<uint8_t> other = sample(3, 9, data);
    // A resource's place in this list is the number operand of the rows above.
    set_sounds(kScript, {sample(1, 9, data), sample(2, 7, data), song, other, sample(1, 9, {1, 2}),
                         sample(1, 9, {1}), short_sample(10)});
    set_sounds(kMainScript, {sample(2, 3, std::vector<uint8_t>(100, 0x11))});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A refused sample must leave both markers in place, although the operands before them
        // have been stored.
        mem_write32(kSampleReqLength, 0xAAAAAAAA);
        mem_write8(kReqKind, 0x55);
        mem_write8(voice(0) + kVoiceKind, 0);
        ASSERT_TRUE(statement(r.pc, {r.number, 1, 100, 2, r.rate}));
        EXPECT_EQ(mem_read8(kUseMainResources), r.pc == kOpPlayMainSample ? 1 : 0);
        EXPECT_EQ(mem_read8(kReqPriority), 1) << "every operand is read";
        EXPECT_EQ(mem_read16(kSampleReqRepeats), 2);
        EXPECT_EQ(mem_read8(kSampleReqRate), r.rate_after);
        if (r.plays) {
            EXPECT_EQ(mem_read32(kSampleReqLength), r.length);
            EXPECT_EQ(mem_read8(kReqKind), 0x80);
            EXPECT_EQ(mem_read8(voice(0) + kVoiceKind), 0x80);
            // The channel counts words, so 300 bytes give 150 and two bytes give 1. A single byte
            // makes no whole word.
            EXPECT_EQ(paula_channels[0].length, r.length / 2);
        } else {
            EXPECT_EQ(mem_read32(kSampleReqLength), 0xAAAAAAAAu);
            EXPECT_EQ(mem_read8(kReqKind), 0x55);
            EXPECT_EQ(mem_read8(voice(0) + kVoiceKind), 0);
        }
        // Ends the sample before the next row, which looks at voice 0 and channel 0 again.
        ASSERT_TRUE(statement(kOpStopSounds, {}));
    }
}

// While the music owns the channels a sample request changes nothing at all.
TEST_F(SoundStatementTest, ASampleWhileTheMusicPlaysChangesNothing) {
    ASSERT_TRUE(boot());
    set_sounds(kScript, {sample(1, 10, std::vector<uint8_t>(64, 0x40))});
    mem_write8(kMusicPlaying, 1);
    cpu.d[3] = 0x00012345;   // not a channel: nothing may use it
    const auto voices = peek_bytes(kVoiceTable, 64);
    const auto slots = peek_bytes(kSoundSlots, 64);
    // Tables, registers, DMA and interrupt enables are copied first, so that a write to any of
    // them by the refused request would show.
    const std::vector<uint16_t> regs(chip_state.regs + 0x50, chip_state.regs + 0x70);   // AUD0-AUD3
    const uint16_t dmacon = chip_state.dmacon, intena = chip_state.intena & 0x0780;
    // The priority of 5 would win a slot if the music flag were not set.
    ASSERT_TRUE(statement(kOpPlaySample, {0, 5, 100, 3, 10}));
    EXPECT_EQ(peek_bytes(kVoiceTable, 64), voices);
    EXPECT_EQ(peek_bytes(kSoundSlots, 64), slots);
    EXPECT_EQ(std::vector<uint16_t>(chip_state.regs + 0x50, chip_state.regs + 0x70), regs);
    EXPECT_EQ(chip_state.dmacon, dmacon);
    EXPECT_EQ(chip_state.intena & 0x0780, intena);
    EXPECT_EQ(cpu.d[3], 0x00012345u);
}

}  // namespace
}  // namespace sound_test

namespace sound_test {
namespace {

// The statement table of the assembled program reaches each handler.
TEST_F(SoundStatementTest, TheStatementTableReachesEveryHandler) {
    const std::pair<int, uint32_t> handlers[] = {
        {0x6B, kOpPlayTone},   {0x6C, kOpPlayNoiseFadeAlt}, {0x6D, kOpPlayToneFade},        {0x6E, kOpPlayNoiseFade},
        {0x9D, kOpPlaySample}, {0x9E, kOpPlayMainSample},   {0xA1, kOpStopSounds},          {0xD3, kOpDiscardFour},
        {0xD5, kOpSetSpareSoundWord},
    };
    ASSERT_TRUE(boot());
    // An entry is a signed word relative to the table's start, so a handler may lie before or
    // after it; opcode 0x6B is read at +0xD6. The mask keeps the 24 address bits of the 68000.
    for (const auto& [opcode, pc] : handlers)
        EXPECT_EQ((kStatementTable + sext16(mem_read16(kStatementTable + 2 * opcode))) & 0xFFFFFF, pc)
            << "opcode " << opcode;
}

}  // namespace
}  // namespace sound_test
