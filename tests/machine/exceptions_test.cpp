/*
 * Checks how the 68000 core enters and leaves exceptions: which vector is taken, what goes on
 * which stack, and when an interrupt has to wait. The tests set the global cpu and chip state
 * directly, make one call and read the state back. The fixture first resets the machine and then
 * points each vector at its own address, so the PC alone tells which vector was used. Vectors that
 * cannot be used must stop the machine with an error text instead.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "harness/harness.h"
#include "machine/ops.h"

namespace {

class ExceptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(h.reset(), 0) << h.reset_message();
        // This has to follow the reset so that the test's vectors are the ones in place. Vector 27
        // leads to 0x041036, for example.
        for (int v = 0; v < 256; ++v) mem_poke32(v * 4, 0x041000 + v * 2);  // vector v -> a distinct PC
    }
    Harness h;
};

TEST_F(ExceptionTest, InterruptFromUserModeBuildsFrameOnSupervisorStackAndRteRestores) {
    cpu.supervisor = 0;
    cpu.a[7] = 0x1FFFEC;
    // In user mode inactive_sp holds the supervisor stack pointer. Entering the exception swaps it
    // with A7, and RTE swaps them back.
    cpu.inactive_sp = 0x1F0000;
    cpu.pc = 0x040852;
    cpu.flag_c = 1;
    cpu.int_mask = 2;
    int64_t before = cpu.cycles;
    m68k_take_interrupt(0x4020, 0x0020);  // VERTB enabled and requested: level 3
    // Interrupt level n uses vector 24 + n, so level 3 goes through vector 27.
    EXPECT_EQ(cpu.pc, 0x041000u + 27 * 2);
    EXPECT_EQ(cpu.int_mask, 3);
    EXPECT_EQ(cpu.supervisor, 1);
    // The frame is six bytes: the old status word at the new stack pointer and the return PC in
    // the four bytes above it.
    EXPECT_EQ(cpu.a[7], 0x1F0000u - 6);
    EXPECT_EQ(cpu.inactive_sp, 0x1FFFECu);
    EXPECT_EQ(cpu.cycles - before, 44);
    EXPECT_EQ(mem_read16(0x1F0000 - 6), 0x0201);  // S = 0, mask 2, C
    EXPECT_EQ(mem_read32(0x1F0000 - 4), 0x040852u);

    m68k_rte();
    EXPECT_EQ(cpu.pc, 0x040852u);
    EXPECT_EQ(cpu.supervisor, 0);
    EXPECT_EQ(cpu.a[7], 0x1FFFECu);
    EXPECT_EQ(cpu.inactive_sp, 0x1F0000u);
    EXPECT_EQ(cpu.int_mask, 2);
    EXPECT_EQ(cpu.flag_c, 1);
    // RTE makes the next event due at the current cycle. The mask has just dropped from 3 to 2, so
    // a request that was held back may now pass.
    EXPECT_EQ(cpu.next_event_cycle, cpu.cycles);
}

TEST_F(ExceptionTest, ExceptionInSupervisorModeStaysOnTheCurrentStack) {
    m68k_set_sr(0x2000);
    cpu.a[7] = 0x1E8000;
    cpu.inactive_sp = 0x1FFFEC;
    // With -1 as the level the interrupt mask keeps its value, unlike an interrupt, which raises
    // it to its own level.
    m68k_exception(32, -1);
    EXPECT_EQ(cpu.a[7], 0x1E8000u - 6);
    EXPECT_EQ(cpu.inactive_sp, 0x1FFFECu);
    EXPECT_EQ(cpu.int_mask, 0);
    EXPECT_EQ(mem_read16(cpu.a[7]), 0x2000);
    // RTE of a frame with S = 1 in supervisor mode only pops.
    m68k_rte();
    EXPECT_EQ(cpu.a[7], 0x1E8000u);
    EXPECT_EQ(cpu.supervisor, 1);
}

TEST(InterruptLevels, HighestEnabledGroupAboveTheMaskIsTaken) {
    struct Case {
        uint16_t intena, intreq;
        int level;
    };
    // Bit 14 of intena is the master enable, so 0x0020 without it gives 0. When levels 3 and 6 are
    // both requested, 6 wins. The last two cases are a request that is not enabled and bit 14 in
    // intreq, which is no request of its own.
    const Case cases[] = {
        {0x4020, 0x0020, 3}, {0x0020, 0x0020, 0}, {0x7FFF, 0x2020, 6}, {0x7FFF, 0x1000, 5},
        {0x7FFF, 0x0400, 4}, {0x7FFF, 0x0040, 3}, {0x7FFF, 0x0008, 2}, {0x7FFF, 0x0004, 1},
        {0x4010, 0x2000, 0}, {0x7FFF, 0x4000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(m68k_interrupt_level(c.intena, c.intreq), c.level) << c.intreq;
}

TEST_F(ExceptionTest, InterruptAtOrBelowTheMaskWaits) {
    // Level 3 against mask 3 is not taken, because the level must be above the mask.
    cpu.int_mask = 3;
    uint32_t pc = cpu.pc;
    m68k_take_interrupt(0x4020, 0x0020);
    EXPECT_EQ(cpu.pc, pc);
    cpu.int_mask = 0;
    m68k_take_interrupt(0x6020, 0x2020);  // level 6 first
    EXPECT_EQ(cpu.pc, 0x041000u + 30 * 2);
    EXPECT_EQ(cpu.int_mask, 6);
}

// The dispatcher's chip event step takes an interrupt for each of the fourteen
// request bits when it and the master bit are enabled, and none otherwise.
TEST_F(ExceptionTest, TheChipEventStepTakesEveryEnabledRequestBit) {
    const int level_of_bit[14] = {1, 1, 1, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 6};
    struct Variant {
        bool master, enabled;
    };
    for (int bit = 0; bit < 14; ++bit)
        for (Variant v : {Variant{true, true}, Variant{false, true}, Variant{true, false}}) {
            SCOPED_TRACE(testing::Message() << "bit " << bit << " master " << v.master << " enabled " << v.enabled);
            // Each round starts from a fresh machine, since a taken interrupt changes the mask, PC
            // and stack. The vectors are then written again as in SetUp.
            ASSERT_EQ(h.reset(), 0) << h.reset_message();
            for (int k = 0; k < 256; ++k) mem_poke32(k * 4, 0x041000 + k * 2);
            cpu.supervisor = 1;
            cpu.a[7] = 0x1F0000;
            cpu.pc = 0x040852;
            cpu.int_mask = 0;
            chip_state.intena = static_cast<uint16_t>((v.master ? 0x4000 : 0) | (v.enabled ? 1u << bit : 0));
            chip_state.intreq = static_cast<uint16_t>(1u << bit);
            emu_chip_event_step();
            if (v.master && v.enabled) {
                EXPECT_EQ(cpu.int_mask, level_of_bit[bit]);
                EXPECT_EQ(cpu.pc, 0x041000u + (24 + level_of_bit[bit]) * 2);
            } else {
                EXPECT_EQ(cpu.int_mask, 0);
                EXPECT_EQ(cpu.pc, 0x040852u);
            }
        }
}

TEST_F(ExceptionTest, TrapsTakeTheUsableVectorsAndStopOnTheOthers) {
    cpu.pc = 0x040900;
    m68k_trap(32);
    EXPECT_EQ(cpu.pc, 0x041000u + 32 * 2);
    EXPECT_EQ(run_state, kRunning);

    struct Case {
        int vector;
        const char* text;
    };
    const Case fatal[] = {
        {4, "CPU exception 4 (illegal instruction or reset) at $040902."},
        {9, "CPU exception 9 at $040902."},
    };
    for (const Case& c : fatal) {
        // The reset is needed between cases because the first error text is kept, and the second
        // case would otherwise read the first one's message.
        ASSERT_EQ(h.reset(), 0);
        cpu.pc = 0x040902;
        m68k_trap(c.vector);
        EXPECT_EQ(run_state, kFatalError);
        // Only the start is compared, because a register dump follows the message.
        EXPECT_EQ(std::string(emu_error_text()).substr(0, std::strlen(c.text)), c.text);
        EXPECT_EQ(cpu.pc, 0x040902u);
    }
}

}  // namespace
