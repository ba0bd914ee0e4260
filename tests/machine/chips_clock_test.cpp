// Chip clock, raster, vertical blank and picture size.
#include "chips_support.h"

namespace {

using ChipClock = ChipTest;

// Drives the chips to chosen colour clocks and checks what the vertical blank does: it ends the
// frame, requests an interrupt, fixes the next picture's size and changes the picture shown. The
// tests share the global chip_state, cpu, back_frame and front_frame. Register writes change chip
// state, run_to_clock moves time on, and the results are then read from those globals. A new
// window size reaches back_frame at one blank and front_frame at the following one, so the order
// of writes and runs matters.
struct WindowCase {
    uint16_t diwstrt, diwstop;
    int32_t width, height, top;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WindowCase.
static void PrintTo(const WindowCase& w, std::ostream* os) {
    *os << std::hex << w.diwstrt << "_" << w.diwstop;
}

class WindowSize : public ChipTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowSize, TakenAtTheVerticalBlank) {
    const WindowCase& w = GetParam();
    reg(0x08E, w.diwstrt);
    reg(0x090, w.diwstop);
    run_to_clock(kClocksPerFrame - 1);
    EXPECT_EQ(back_frame.width, 320);  // not yet: the size is fixed at the blank
    run_to_clock(kClocksPerFrame);
    EXPECT_EQ(back_frame.width, w.width);
    EXPECT_EQ(back_frame.height, w.height);
    EXPECT_EQ(chip_state.display_top, w.top);
    // The size taken at the first blank belongs to the frame then being drawn; it is shown one
    // frame later.
    run_to_clock(2 * kClocksPerFrame);
    EXPECT_EQ(front_frame.width, w.width);
    EXPECT_EQ(front_frame.height, w.height);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowSize,
                         ::testing::Values(WindowCase{0x2981, 0xF1C1, 320, 200, 41},   // bit 15 set: no +256
                                           WindowCase{0x3D81, 0x05C1, 320, 200, 61},   // stop 5 + 256
                                           WindowCase{0x2C81, 0x2CC1, 320, 256, 44},   // the reset values
                                           WindowCase{0xF081, 0x80C1, 320, 16, 240},   // stop above start
                                           WindowCase{0x2C01, 0x2CFF, 384, 256, 44},   // 510 wide
                                           WindowCase{0x2CF0, 0x2C01, 17, 256, 44}));  // $101 - $F0

TEST_F(ChipClock, FirstVerticalBlankAtOneFrame) {
    run_to_clock(kClocksPerFrame - 1);
    EXPECT_EQ(chip_state.frame_ended, 0);
    EXPECT_EQ(chip_state.line, 312u);
    EXPECT_EQ(chip_state.intreq & 0x20, 0);
    // An arbitrary marker: the new interrupt request must replace it with the current CPU time.
    cpu.next_event_cycle = 12345;
    run_to_clock(kClocksPerFrame);
    EXPECT_EQ(chip_state.frame_ended, 1);
    EXPECT_EQ(chip_state.line, 0u);
    EXPECT_EQ(chip_state.line_start, kClocksPerFrame);
    EXPECT_EQ(chip_state.intreq & 0x20, 0x20);
    EXPECT_EQ(cpu.next_event_cycle, cpu.cycles);
    EXPECT_EQ(front_frame.width, 320);
    EXPECT_EQ(front_frame.height, 200);
    for (int i = 0; i < kFrameMaxWidth * kFrameMaxHeight; i += 97) ASSERT_EQ(front_frame.pixels[i], 0u);
}

TEST_F(ChipClock, ThePictureShownChangesOnlyAtTheVerticalBlank) {
    // Without bitplanes each row is drawn in colour 0: red for the first frame,
    // then blue from the second frame's first line.
    reg(0x180, 0x0F00);
    run_to_clock(kClocksPerFrame);
    // Written at the start of the second frame, so the back picture turns blue while the red one
    // is still shown.
    reg(0x180, 0x000F);
    for (int64_t clock : {kClocksPerFrame + 1000, kClocksPerFrame * 3 / 2, 2 * kClocksPerFrame - 1}) {
        run_to_clock(clock);
        for (int row : {10, 100, 199}) ASSERT_EQ(front_frame.pixels[row * 320], 0xFF0000u) << clock << " " << row;
    }
    run_to_clock(2 * kClocksPerFrame);
    for (int row : {0, 100, 199}) EXPECT_EQ(front_frame.pixels[row * 320], 0x0000FFu) << row;
    // Rows that a frame does not draw keep what the frames before left: a window
    // from line 240, 80 rows high, of which lines 240-312 (rows 0-72) are drawn,
    // in green, over the blue picture.
    reg(0x08E, 0xF081);
    reg(0x090, 0x40C1);
    // The blank reached here fixes the 80-row window (0x40 + 256 - 240), so green is written only
    // afterwards and fills just the drawn rows of the next frame.
    run_to_clock(3 * kClocksPerFrame);
    reg(0x180, 0x00F0);
    run_to_clock(4 * kClocksPerFrame);
    ASSERT_EQ(front_frame.height, 80);
    EXPECT_EQ(front_frame.pixels[72 * 320], 0x00FF00u);
    for (int row : {73, 79}) EXPECT_EQ(front_frame.pixels[row * 320 + 319], 0x0000FFu) << row;
}

TEST_F(ChipClock, PendingVerticalBlankIsNotRequestedAgain) {
    reg(0x09C, 0x8020);
    // Set after the INTREQ write, because that write itself pulls the next event forward.
    cpu.next_event_cycle = 777;
    run_to_clock(kClocksPerFrame);
    EXPECT_EQ(chip_state.frame_ended, 1);
    EXPECT_EQ(cpu.next_event_cycle, 777);
}

TEST_F(ChipClock, AdvanceBackwardsChangesNothing) {
    run_to_clock(1000);
    ChipState before = chip_state;
    chip_advance(2 * 1000 + 1);  // half of it is still 1000
    // Half of 10 is clock 5, far behind clock 1000.
    chip_advance(10);
    EXPECT_EQ(chip_state.chip_clock, before.chip_clock);
    EXPECT_EQ(chip_state.line, before.line);
    EXPECT_EQ(chip_state.line_start, before.line_start);
}

TEST_F(ChipClock, NextEventIsTheLineEndWithoutTimers) {
    // Clocks 226 and 227 lie on either side of a line end. The event is in CPU cycles, two per
    // colour clock: clock 5000 is in the line starting at 4994, so the event is at 2 * 5221 =
    // 10442.
    for (int64_t t : {int64_t{0}, int64_t{1}, int64_t{226}, int64_t{227}, int64_t{5000}, kClocksPerFrame + 3}) {
        run_to_clock(t);
        EXPECT_EQ(chip_next_event(), 2 * (chip_state.line_start + kColourClocksPerLine)) << t;
        EXPECT_EQ(chip_state.line_start, t - t % kColourClocksPerLine);
    }
}

TEST_F(ChipClock, LinesCountAndWrap) {
    run_to_clock(227 * 100 + 5);
    EXPECT_EQ(chip_state.line, 100u);
    run_to_clock(kClocksPerFrame * 3 + 227 * 7);
    EXPECT_EQ(chip_state.line, 7u);
}

TEST_F(ChipClock, RequestInterruptOnlyWhenNewBits) {
    cpu.cycles = 500;
    cpu.next_event_cycle = 9000;
    chip_request_interrupt(0x0040);
    EXPECT_EQ(chip_state.intreq, 0x0040);
    EXPECT_EQ(cpu.next_event_cycle, 500);
    cpu.next_event_cycle = 9000;
    chip_request_interrupt(0x0040);
    EXPECT_EQ(cpu.next_event_cycle, 9000);
    // Bit 0x0040 is already pending, but 0x0004 is new, and one new bit is enough to force the
    // check.
    chip_request_interrupt(0x0044);
    EXPECT_EQ(chip_state.intreq, 0x0044);
    EXPECT_EQ(cpu.next_event_cycle, 500);
}

}  // namespace
