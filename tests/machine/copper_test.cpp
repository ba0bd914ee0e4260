// The copper: WAIT, SKIP, MOVE permissions, the per-line limit and COPJMP.
#include "chips_support.h"

namespace {

constexpr uint32_t kList = 0x20000;

using Copper = ChipTest;

// Runs the copper for one line with a WAIT stored and a halting MOVE after it:
// the copper halts exactly when the WAIT is over on that line.
static bool wait_over_at(uint16_t first, uint16_t second, uint32_t line) {
    put_words(kList, {0x0000, 0x0000});  // MOVE to $000: forbidden, halts
    chip_state.copper_pc = kList;
    chip_state.copper_halted = 0;
    chip_state.copper_waiting = 1;
    chip_state.wait_first = first;
    chip_state.wait_second = second;
    chip_state.line = line;
    copper_run_line();
    return chip_state.copper_halted == 1;
}

struct WaitCase {
    uint16_t first, second;
    uint32_t line;
    bool over;
};

static void PrintTo(const WaitCase& w, std::ostream* os) {
    *os << std::hex << w.first << "_" << w.second << "_line" << std::dec << w.line;
}

class CopperWait : public ChipTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(CopperWait, IsOverOnlyWhenReached) {
    const WaitCase& w = GetParam();
    EXPECT_EQ(wait_over_at(w.first, w.second, w.line), w.over)
        << std::hex << w.first << "," << w.second << " line " << std::dec << w.line;
}

INSTANTIATE_TEST_SUITE_P(
    Waits, CopperWait,
    ::testing::Values(WaitCase{0xFFFF, 0xFFFE, 255, false},  // $FE is not below 227
                      WaitCase{0xFFFF, 0xFFFE, 256, false},  // lines 256-312 compare as 0-56
                      WaitCase{0xFFFF, 0xFFFE, 312, false},
                      WaitCase{0xFFDF, 0xFFFE, 255, true},   // $DE is below 227
                      WaitCase{0xFFDF, 0xFFFE, 254, false},
                      WaitCase{0x2C07, 0xFFFE, 299, false},  // 299 masks to 43
                      WaitCase{0x2C07, 0xFFFE, 300, true},   // 300 masks to 44
                      WaitCase{0x2C07, 0xFFFE, 100, true},   // an earlier line is over at once
                      WaitCase{0x64E5, 0xFFFE, 100, false},  // HP 228 on the current line
                      WaitCase{0x64E5, 0xFFFE, 101, true},
                      WaitCase{0x64E3, 0xFFFE, 100, true},   // HP 226
                      WaitCase{0x6401, 0x80FE, 100, true},   // VE 0: bit 7 alone compares
                      WaitCase{0x8001, 0x80FE, 100, false}));

TEST_F(Copper, WaitsAfterAWaitRunOnTheSameLine) {
    put_words(kList, {0xFFDF, 0xFFFE, 0x2C07, 0xFFFE, 0x0180, 0x0F00, 0xFFFF, 0xFFFE});
    chip_state.copper_pc = kList;
    chip_state.copper_halted = 0;
    chip_state.line = 254;
    copper_run_line();
    EXPECT_EQ(chip_state.color[0], 0);
    chip_state.line = 255;
    copper_run_line();
    EXPECT_EQ(chip_state.color[0], 0x0F00);
    EXPECT_EQ(chip_state.copper_waiting, 1);
    EXPECT_EQ(chip_state.copper_pc, kList + 16);
}

struct MoveCase {
    uint16_t reg;
    int danger;
    bool written;
};

static void PrintTo(const MoveCase& m, std::ostream* os) {
    *os << std::hex << m.reg << (m.danger ? "_danger" : "");
}

class CopperMove : public ChipTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CopperMove, ForbiddenRegistersHalt) {
    const MoveCase& m = GetParam();
    put_words(kList, {m.reg, 0x0ABC, 0x0180, 0x0123, 0xFFFF, 0xFFFE});
    chip_state.copper_pc = kList;
    chip_state.copper_halted = 0;
    chip_state.copper_danger = m.danger;
    copper_run_line();
    EXPECT_EQ(chip_state.regs[m.reg / 2] == 0x0ABC, m.written);
    EXPECT_EQ(chip_state.copper_halted, m.written ? 0 : 1);
    EXPECT_EQ(chip_state.color[0], m.written ? 0x0123 : 0);
}

INSTANTIATE_TEST_SUITE_P(Moves, CopperMove,
                         ::testing::Values(MoveCase{0x002, 1, false}, MoveCase{0x03E, 1, false},
                                           MoveCase{0x040, 0, false}, MoveCase{0x07E, 0, false},
                                           MoveCase{0x040, 1, true}, MoveCase{0x07E, 1, true},
                                           MoveCase{0x080, 0, true}, MoveCase{0x1FE, 0, true}));

TEST_F(Copper, AtMost512InstructionsALine) {
    std::vector<uint16_t> list;
    for (int i = 0; i < 600; ++i) {
        list.push_back(0x0180);
        list.push_back(static_cast<uint16_t>(i));
    }
    put_words(kList, list);
    chip_state.copper_pc = kList;
    chip_state.copper_halted = 0;
    chip_state.line = 10;
    copper_run_line();
    EXPECT_EQ(chip_state.color[0], 511);
    EXPECT_EQ(chip_state.copper_pc, kList + 512 * 4);
    chip_state.line = 11;
    copper_run_line();
    EXPECT_EQ(chip_state.color[0], 599);
}

TEST_F(Copper, SkipPassesOverTheNextInstruction) {
    // SKIP to line $40: on line $40 the first colour MOVE is passed over.
    put_words(kList, {0x4001, 0xFFFF, 0x0180, 0x0111, 0x0182, 0x0222, 0x0000, 0x0000});
    for (uint32_t line : {0x3Fu, 0x40u, 0x41u}) {
        chip_state.color[0] = chip_state.color[1] = 0;
        chip_state.copper_pc = kList;
        chip_state.copper_halted = 0;
        chip_state.line = line;
        copper_run_line();
        EXPECT_EQ(chip_state.color[0], line < 0x40 ? 0x0111 : 0) << line;
        EXPECT_EQ(chip_state.color[1], 0x0222) << line;
    }
}

TEST_F(Copper, CopjmpContinuesAtOnce) {
    const uint32_t second = 0x21000;
    put_words(second, {0x0182, 0x0456, 0xFFFF, 0xFFFE});
    put_words(kList, {0x0084, static_cast<uint16_t>(second >> 16), 0x0086, static_cast<uint16_t>(second), 0x008A,
                      0x0000, 0x0180, 0x0FFF});
    chip_state.copper_pc = kList;
    chip_state.copper_halted = 0;
    copper_run_line();
    EXPECT_EQ(chip_state.color[1], 0x0456);
    EXPECT_EQ(chip_state.color[0], 0);
    EXPECT_EQ(chip_state.copper_waiting, 1);
}

TEST_F(Copper, CpuCopjmpRestartsAHaltedCopper) {
    chip_state.copper_halted = 1;
    chip_state.copper_waiting = 1;
    reg(0x080, 0x0002);
    reg(0x082, 0x0000);
    reg(0x088, 0);
    EXPECT_EQ(chip_state.copper_pc, 0x20000u);
    EXPECT_EQ(chip_state.copper_halted, 0);
    EXPECT_EQ(chip_state.copper_waiting, 0);
}

TEST_F(Copper, ListAddressesAreMasked) {
    // A copper PC past 2 MB wraps into the first 2 MB of memory.
    put_words(0x000010, {0x0180, 0x0AAA, 0xFFFF, 0xFFFE});
    chip_state.copper_pc = 0xE00010;
    chip_state.copper_halted = 0;
    copper_run_line();
    EXPECT_EQ(chip_state.color[0], 0x0AAA);
    EXPECT_EQ(chip_state.copper_pc, 0x000018u);
}

TEST_F(Copper, MidFrameColoursShowInTheirRows) {
    // Reset window: 320x256 from line 44. Blank rows show colour 0, which the list
    // changes at line 0, line 100 and line 200.
    install_copper(kList, {0x0180, 0x0F00, 0x6407, 0xFFFE, 0x0180, 0x00F0, 0xC807, 0xFFFE, 0x0180, 0x000F,
                           0xFFFF, 0xFFFE});
    run_to_clock(2 * kClocksPerFrame);
    ASSERT_EQ(front_frame.width, 320);
    ASSERT_EQ(front_frame.height, 256);
    for (int row = 0; row < 256; ++row) {
        int line = row + 44;
        uint32_t expect = line < 100 ? 0xFF0000u : line < 200 ? 0x00FF00u : 0x0000FFu;
        for (int x : {0, 160, 319}) ASSERT_EQ(front_frame.pixels[row * 320 + x], expect) << row << "," << x;
    }
}

TEST_F(Copper, CopperMoveToIntreqRaisesARequest) {
    install_copper(kList, {0x009C, 0x8010, 0xFFFF, 0xFFFE});
    run_to_clock(kClocksPerFrame);
    EXPECT_EQ(chip_state.intreq & 0x0010, 0x0010);
    EXPECT_EQ(chip_state.chip_clock, kClocksPerFrame);
}

// A waiting loop's polls may pass the lines before the next one where a polled
// register can change: the copper's next instruction, CIA-B's alarm (its clock
// counts lines) or the vertical blank.
TEST_F(Copper, QuietLinesEndAtTheNextInstructionTheAlarmOrTheBlank) {
    install_copper(kList, {0x6407, 0xFFFE, 0x0180, 0x0F00, 0xC807, 0xFFFE, 0x0180, 0x00F0, 0xFFFF, 0xFFFE});
    cias[1].tod_halted = 1;
    auto to_line = [](int line) { run_to_clock(kClocksPerFrame + int64_t{kColourClocksPerLine} * line); };
    to_line(10);
    EXPECT_EQ(chip_next_busy_line(), 100u);
    EXPECT_EQ(chip_quiet_until(), 2 * (chip_state.line_start + 90 * kColourClocksPerLine));
    to_line(60);
    EXPECT_EQ(chip_next_busy_line(), 100u);
    to_line(100);
    EXPECT_EQ(chip_state.color[0], 0x0F00);
    EXPECT_EQ(chip_next_busy_line(), 200u);
    // The alarm, counted in line starts from the clock's value now; an alarm
    // equal to the clock has already passed.
    cias[1].tod_halted = 0;
    cias[1].tod_alarm = (cias[1].tod + 7) & 0xFFFFFF;
    EXPECT_EQ(chip_next_busy_line(), 107u);
    cias[1].tod_alarm = cias[1].tod;
    EXPECT_EQ(chip_next_busy_line(), 200u);
    to_line(200);
    EXPECT_EQ(chip_state.color[0], 0x00F0);
    EXPECT_EQ(chip_next_busy_line(), 313u);  // the list's end: nothing before the blank
    // A copper that runs on is busy on the next line; one without DMA never.
    chip_state.copper_waiting = 0;
    EXPECT_EQ(chip_next_busy_line(), 201u);
    reg(0x096, 0x0080);
    EXPECT_EQ(chip_next_busy_line(), 313u);
}

}  // namespace
