// The audio channels: register limits, DMA start and stop, the walk through a
// block and the block-start interrupt requests.
#include <cstring>
#include <string>

#include "paula_fixture.h"

using namespace paula_test;

namespace {

constexpr uint32_t kBlock = 0x010000;

uint16_t aud_bit(int channel) { return static_cast<uint16_t>(1u << (7 + channel)); }

// The samples the channel puts out for its next `count` bytes (sampled in the
// middle of each byte).
std::vector<int> next_bytes(int channel, int period, int count) {
    std::vector<int> out;
    paula_advance(period / 2);
    for (int i = 0; i < count; ++i) {
        out.push_back(paula_channels[channel].sample);
        paula_advance(period);
    }
    return out;
}

}  // namespace

TEST_F(PaulaTest, StartRequestsInterruptAtOnceThroughDmacon) {
    place_words(kBlock, {0x1020, 0x3040});
    cpu.cycles = 1000;
    cpu.next_event_cycle = 1 << 30;
    play(2, kBlock, 2, 200, 64);
    EXPECT_EQ(chip_state.intreq & 0x0780, aud_bit(2));
    EXPECT_EQ(cpu.next_event_cycle, cpu.cycles) << "the dispatcher must look at the new request";
    EXPECT_EQ(paula_channels[2].sample, 0x10) << "the first byte plays at once";
}

// The block-start request comes when the last byte of the block ends: a block of
// L words lasts 2 * L * max(period, 64) colour clocks. Driven through the chip
// clock, as the running machine does.
struct BlockTiming {
    uint16_t period;
    uint16_t length;
    int64_t colour_clocks;
};

void PrintTo(const BlockTiming& t, std::ostream* os) { *os << "period " << t.period << " length " << t.length; }

class PaulaBlockTiming : public PaulaTest, public ::testing::WithParamInterface<BlockTiming> {};

TEST_P(PaulaBlockTiming, RequestComesExactlyWhenTheBlockEnds) {
    const BlockTiming t = GetParam();
    cpu.cycles = 2 * 1000;
    play(0, kBlock, t.length, t.period, 64);
    const int64_t start = chip_state.chip_clock;
    ASSERT_EQ(start, 1000);
    for (int block = 1; block <= 2; ++block) {
        chip_write(0x09C, 0x0780);  // acknowledge
        ASSERT_EQ(chip_state.intreq & 0x0780, 0);
        cpu.cycles = 2 * (start + block * t.colour_clocks - 1);
        chip_advance(cpu.cycles);
        EXPECT_EQ(chip_state.intreq & 0x0080, 0) << "block " << block << " one colour clock early";
        cpu.cycles += 2;
        chip_advance(cpu.cycles);
        EXPECT_EQ(chip_state.intreq & 0x0780, 0x0080) << "block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(Periods, PaulaBlockTiming,
                         ::testing::Values(BlockTiming{0, 1, 128}, BlockTiming{1, 1, 128}, BlockTiming{64, 1, 128},
                                           BlockTiming{65, 1, 130}, BlockTiming{300, 3, 1800},
                                           BlockTiming{124, 0, 2 * 65536LL * 124}),
                         [](const ::testing::TestParamInfo<BlockTiming>& info) {
                             return "period" + std::to_string(info.param.period) + "_length" +
                                    std::to_string(info.param.length);
                         });

TEST_F(PaulaTest, BlockPlaysItsBytesThenRestartsFromTheNewLocation) {
    place_words(0x010000, {0x0102, 0x0304});
    place_words(0x020000, {0x0506});
    play(1, 0x010000, 2, 100, 64);
    // Written during playback: takes effect when the current block ends.
    write_reg(1, LCH, 0x0002);
    write_reg(1, LCL, 0x0000);
    write_reg(1, LEN, 1);
    EXPECT_EQ(next_bytes(1, 100, 8), (std::vector<int>{1, 2, 3, 4, 5, 6, 5, 6}));
}

TEST_F(PaulaTest, PeriodChangeTakesEffectAtTheNextByte) {
    place_words(kBlock, {0x0102, 0x0304});
    play(0, kBlock, 2, 100, 64);
    paula_advance(50);
    write_reg(0, PER, 300);
    paula_advance(49);
    EXPECT_EQ(paula_channels[0].sample, 1);
    paula_advance(1);
    EXPECT_EQ(paula_channels[0].sample, 2) << "the byte under way keeps its old period";
    paula_advance(299);
    EXPECT_EQ(paula_channels[0].sample, 2);
    paula_advance(1);
    EXPECT_EQ(paula_channels[0].sample, 3);
}

TEST_F(PaulaTest, RewritingDmaconDoesNotRestartAPlayingChannel) {
    place_words(kBlock, {0x0102, 0x0304});
    play(0, kBlock, 2, 100, 64);
    paula_advance(250);  // into the third byte
    chip_state.intreq = 0;
    set_dmacon(0x8201);
    EXPECT_EQ(chip_state.intreq, 0);
    EXPECT_EQ(paula_channels[0].sample, 3);
    paula_advance(149);  // the block still ends 400 colour clocks after its start
    EXPECT_EQ(chip_state.intreq, 0);
    paula_advance(1);
    EXPECT_EQ(chip_state.intreq, 0x0080);
    EXPECT_EQ(paula_channels[0].sample, 1);
}

TEST_F(PaulaTest, ClearingAChannelBitStopsItSilentAtOnce) {
    place_words(kBlock, {0x5050});
    play(0, kBlock, 1, 100, 64);
    set_dmacon(0x0001);
    EXPECT_EQ(paula_channels[0].sample, 0);
    chip_state.intreq = 0;
    paula_advance(10000);
    EXPECT_EQ(chip_state.intreq, 0) << "a stopped channel requests nothing";
    EXPECT_EQ(paula_channels[0].sample, 0);
}

TEST_F(PaulaTest, ClearingDmaenStopsAllFourAndSettingItRestartsThem) {
    place_words(kBlock, {0x4040});
    for (int n = 0; n < 4; ++n) play(n, kBlock, 1, 100, 64);
    set_dmacon(0x0200);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(paula_channels[n].dma_on, 0u) << n;
        EXPECT_EQ(paula_channels[n].sample, 0) << n;
    }
    chip_state.intreq = 0;
    paula_advance(1000);
    EXPECT_EQ(chip_state.intreq, 0);
    set_dmacon(0x8200);  // the channel bits were kept: all four start again
    EXPECT_EQ(chip_state.intreq, 0x0780);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(paula_channels[n].sample, 0x40) << n;
}

TEST_F(PaulaTest, ChannelBitsWithoutDmaenPlayNothing) {
    place_words(kBlock, {0x4040});
    write_reg(3, LCH, 0x0001);
    write_reg(3, LEN, 1);
    set_dmacon(0x800F);
    EXPECT_EQ(chip_state.intreq, 0);
    EXPECT_EQ(paula_channels[3].dma_on, 0u);
}

TEST_F(PaulaTest, ManualDataWordSetsTheLevelOnlyWhileDmaIsOff) {
    write_reg(0, DAT, 0x7F80);
    EXPECT_EQ(paula_channels[0].sample, 127);
    write_reg(0, DAT, 0x8000);
    EXPECT_EQ(paula_channels[0].sample, -128);
    place_words(kBlock, {0x1122});
    play(0, kBlock, 1, 100, 64);
    write_reg(0, DAT, 0x7F7F);
    EXPECT_EQ(paula_channels[0].sample, 0x11);
    EXPECT_EQ(next_bytes(0, 100, 3), (std::vector<int>{0x11, 0x22, 0x11}));
}

// Every DMA address is kept inside the 2 MB of chip memory: the location's high
// word keeps five bits, the low word is even, and a block running past $1FFFFE
// continues at $000000.
TEST_F(PaulaTest, DmaNeverLeavesChipMemory) {
    place_words(0x1FFFFE, {0x1122});
    place_words(0x000000, {0x3344});
    place_words(0x200000, {0x7777});
    play(0, 0, 2, 100, 64);
    write_reg(0, LCH, 0xFFFF);
    write_reg(0, LCL, 0xFFFF);
    EXPECT_EQ(paula_channels[0].location, 0x1FFFFEu);
    set_dmacon(0x0001);
    set_dmacon(0x8001);
    EXPECT_EQ(next_bytes(0, 100, 6), (std::vector<int>{0x11, 0x22, 0x33, 0x44, 0x11, 0x22}));
}

TEST_F(PaulaTest, OffsetsOutsideTheAudioRegistersAreIgnored) {
    PaulaChannel before[4];
    std::memcpy(before, paula_channels, sizeof before);
    for (uint32_t offset : {0x000u, 0x09Eu, 0x0E0u, 0x0FFFFu, 0xFFFFFFFFu}) paula_write_channel(offset, 0xFFFF);
    EXPECT_EQ(std::memcmp(before, paula_channels, sizeof before), 0);
    // +$0C and +$0E of a channel have no effect either.
    write_reg(1, 0x0C, 0xFFFF);
    write_reg(1, 0x0E, 0xFFFF);
    EXPECT_EQ(std::memcmp(before, paula_channels, sizeof before), 0);
}

TEST_F(PaulaTest, ResetSilencesEveryChannel) {
    place_words(kBlock, {0x4040});
    for (int n = 0; n < 4; ++n) play(n, kBlock, 1, 100, 64);
    paula_reset();
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(paula_channels[n].dma_on, 0u);
        EXPECT_EQ(paula_channels[n].sample, 0);
        EXPECT_EQ(paula_channels[n].volume, 0);
    }
    EXPECT_EQ(paula_mixer.led_filter, 1);
}
