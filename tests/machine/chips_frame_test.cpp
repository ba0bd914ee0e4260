// The chips under the frame dispatcher: a running routine, register accesses
// through the memory accessors, frames ending at the vertical blank.
#include "chips_support.h"
#include "machine/dispatch.h"
#include "machine/fatal.h"

namespace {

// A routine that only spends time: a backward branch with its check point.
void spin() {
    for (;;) {
        cpu.cycles += 10;
        if (cpu.cycles >= cpu.next_event_cycle) return;
    }
}

TEST(ChipFrames, FramesEndAtTheVerticalBlankWithTheCopperPicture) {
    Harness h;
    h.add_routine(0x040008, 0x04000A, spin);
    ASSERT_EQ(h.reset(), 0) << h.reset_message();
    mem_write16(0xDFF09A, 0x7FFF);  // no interrupts: nothing to serve them here
    mem_write16(0xDFF096, 0x7FFF);
    put_words(0x30000, {0x0180, 0x0F00, 0x9607, 0xFFFE, 0x0180, 0x000F, 0xFFFF, 0xFFFE});
    mem_write32(0xDFF080, 0x30000);  // COP1LCH and COP1LCL as one long
    mem_write16(0xDFF096, 0x8280);
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_EQ(h.run_frame(), 1) << h.error();
        EXPECT_GE(chip_state.chip_clock, frame * kClocksPerFrame);
        EXPECT_LT(chip_state.chip_clock, frame * kClocksPerFrame + 10);
        EXPECT_EQ(chip_state.line, 0u);
    }
    // Reset window: rows from line 44; colour 0 turns blue at line $96.
    EXPECT_EQ(front_frame.height, 256);
    EXPECT_EQ(front_frame.pixels[(0x95 - 44) * 320], 0xFF0000u);
    EXPECT_EQ(front_frame.pixels[(0x96 - 44) * 320], 0x0000FFu);
    EXPECT_EQ(mem_read16(0xDFF01E) & 0x0020, 0x0020);  // VERTB requested
}

// A routine that sets colour 0 to red and then, as one long instruction would,
// spends the time to the middle of the frame after the next vertical blank; after
// that it only spins.
bool leapt = false;
void leap() {
    if (leapt) {
        spin();
        return;
    }
    leapt = true;
    mem_write16(0xDFF180, 0x0F00);
    const int64_t next_blank = (chip_state.chip_clock / kClocksPerFrame + 1) * kClocksPerFrame;
    cpu.cycles = 2 * (next_blank + kClocksPerFrame / 2);
}

TEST(ChipFrames, LinesDrawnPastTheBlankBelongToTheNextPicture) {
    // No bitplanes: each row is drawn in colour 0. The copper sets it to blue at
    // the top of every frame after the first; the routine's red fills the first
    // frame, and its long instruction draws the top half of the second one, in
    // blue, before the first frame's run returns.
    Harness h;
    leapt = false;
    h.add_routine(0x040008, 0x04000A, leap);
    ASSERT_EQ(h.reset(), 0) << h.reset_message();
    mem_write16(0xDFF09A, 0x7FFF);
    mem_write16(0xDFF096, 0x7FFF);
    put_words(0x30000, {0x0180, 0x000F, 0xFFFF, 0xFFFE});
    mem_write32(0xDFF080, 0x30000);
    mem_write16(0xDFF096, 0x8280);
    ASSERT_EQ(h.run_frame(), 1) << h.error();
    ASSERT_TRUE(leapt);
    ASSERT_GT(chip_state.line, 150u);  // the second frame's lines are under way
    int32_t w = 0, hgt = 0;
    const uint32_t* shown = video_front_frame(&w, &hgt);
    for (int row : {10, 50, 100, hgt - 1}) EXPECT_EQ(shown[row * w], 0xFF0000u) << row;
    // The next frame draws the rest in blue and shows the rows drawn early too.
    ASSERT_EQ(h.run_frame(), 1) << h.error();
    shown = video_front_frame(&w, &hgt);
    ASSERT_EQ(hgt, 256);
    for (int row : {0, 50, 100, 255}) EXPECT_EQ(shown[row * w + w - 1], 0x0000FFu) << row;
}

// A routine that sets colour 0 to red in the first frame; in the next one, once
// `stop_now` is set, it sets blue, runs the chips through half a frame and stops
// the run as a fatal error does.
bool red_set = false;
bool stop_now = false;
void stop_halfway() {
    if (stop_now) {
        mem_write16(0xDFF180, 0x000F);
        cpu.cycles += kCpuCyclesPerFrame / 2;
        chip_advance(cpu.cycles);
        emu_fatal_error("Stopped halfway.");
        return;
    }
    if (!red_set) {
        red_set = true;
        mem_write16(0xDFF180, 0x0F00);
    }
    spin();
}

TEST(ChipFrames, AStopWithinAFrameLeavesTheLastWholePicture) {
    Harness h;
    red_set = stop_now = false;
    h.add_routine(0x040008, 0x04000A, stop_halfway);
    ASSERT_EQ(h.reset(), 0) << h.reset_message();
    mem_write16(0xDFF09A, 0x7FFF);
    mem_write16(0xDFF096, 0x7FFF);
    ASSERT_EQ(h.run_frame(), 1) << h.error();
    ASSERT_EQ(h.run_frame(), 1) << h.error();  // a whole frame in red
    stop_now = true;
    ASSERT_EQ(h.run_frame(), 0);
    ASSERT_GT(chip_state.line, 150u);
    EXPECT_EQ(back_frame.pixels[0], 0x0000FFu);  // the unfinished frame's first row
    int32_t w = 0, hgt = 0;
    const uint32_t* shown = video_front_frame(&w, &hgt);
    for (int row : {0, 50, 100, hgt - 1}) EXPECT_EQ(shown[row * w], 0xFF0000u) << row;
}

}  // namespace
