// The chips under the frame dispatcher: a running routine, register accesses
// through the memory accessors, frames ending at the vertical blank.
#include "chips_support.h"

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

}  // namespace
