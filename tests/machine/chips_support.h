// Shared helpers of the chip tests: a reset machine with the chips driven directly.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "harness/harness.h"
#include "machine/chips.h"
#include "machine/cia.h"
#include "machine/cpu.h"
#include "machine/memory.h"

constexpr int64_t kClocksPerFrame = int64_t{kColourClocksPerLine} * kLinesPerFrame;

// Brings the chips to a chip clock by setting the CPU's cycle count to match.
inline void run_to_clock(int64_t clock) {
    cpu.cycles = 2 * clock;
    chip_advance(cpu.cycles);
}

// Writes a custom register as the CPU does, at the CPU's current time.
inline void reg(uint32_t offset, uint16_t value) { chip_write(offset, value); }

inline void put_words(uint32_t address, const std::vector<uint16_t>& words) {
    for (size_t i = 0; i < words.size(); ++i) mem_poke16(address + 2 * static_cast<uint32_t>(i), words[i]);
}

class ChipTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(h.reset(), 0) << h.reset_message();
        // A known start whatever the OS start-up installs: no DMA, no interrupt
        // enables, no requests, copper stopped, chips at time 0.
        reg(0x096, 0x7FFF);
        reg(0x09A, 0x7FFF);
        reg(0x09C, 0x7FFF);
        chip_state.copper_halted = 1;
    }
    Harness h;
};

// A copper list at `address` run from the next vertical blank on, with DMA for
// the copper and the bitplanes on.
inline void install_copper(uint32_t address, const std::vector<uint16_t>& list) {
    put_words(address, list);
    reg(0x080, static_cast<uint16_t>(address >> 16));
    reg(0x082, static_cast<uint16_t>(address));
    reg(0x096, 0x8380);
}
