// Random register values, copper lists and blits: every DMA access stays inside
// the first 2 MB of emulated memory and no host buffer is overrun (the sanitizer
// build checks the latter), and the chips keep their invariants.
#include <random>

#include "chips_support.h"

namespace {

using ChipRandom = ChipTest;

TEST_F(ChipRandom, AnyRegisterValuesStayInside) {
    std::mt19937 rng(20241215);
    // Memory above 2 MB must never be touched by the chips.
    const uint32_t kGuard = 0x200000;
    for (uint32_t i = 0; i < 64; ++i) mem_poke8(kGuard + i, 0xA5);
    for (int round = 0; round < 6; ++round) {
        // A random copper list in a random place, with random words everywhere it may run.
        uint32_t list = (rng() & 0x1FFFFE);
        for (uint32_t i = 0; i < 2048; i += 2) mem_poke16((list + i) & 0x1FFFFE, rng() & 0xFFFF);
        chip_state.copper_danger = rng() & 1;
        reg(0x080, static_cast<uint16_t>(list >> 16));
        reg(0x082, static_cast<uint16_t>(list));
        // Random display, blitter and copper registers, then a full blit.
        for (uint32_t offset = 0x040; offset < 0x200; offset += 2) {
            if (offset == 0x058 || (offset >= 0x0A0 && offset < 0x0E0) || offset == 0x096 || offset == 0x09A ||
                offset == 0x09C)
                continue;
            reg(offset, static_cast<uint16_t>(rng()));
        }
        reg(0x096, 0x8380);
        reg(0x058, static_cast<uint16_t>(rng()));
        reg(0x042, static_cast<uint16_t>(rng() | 1));  // and a line
        reg(0x058, static_cast<uint16_t>(rng()));
        run_to_clock(chip_state.chip_clock + 2 * kClocksPerFrame + static_cast<int64_t>(rng() % 5000));
        ASSERT_GE(front_frame.width, 16);
        ASSERT_LE(front_frame.width, kFrameMaxWidth);
        ASSERT_GE(front_frame.height, 16);
        ASSERT_LE(front_frame.height, kFrameMaxHeight);
    }
    for (uint32_t i = 0; i < 64; ++i) ASSERT_EQ(mem_peek8(kGuard + i), 0xA5) << i;
}

}  // namespace
