/*
 * Drives the status register through its setter and getter on a freshly reset machine, checking
 * the mode, stacks, flags, interrupt mask and event deadline that result.
 */
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "machine/ops.h"

namespace {

class CpuTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a machine that
    // failed to reset.
    void SetUp() override { ASSERT_EQ(h.reset(), 0) << h.reset_message(); }
    Harness h;
};

TEST_F(CpuTest, SetSrEntersSupervisorModeAndSwapsStacks) {
    cpu.supervisor = 0;
    cpu.a[7] = 0x1FFFEC;
    cpu.inactive_sp = 0x1F0000;
    cpu.flag_x = cpu.flag_n = cpu.flag_z = cpu.flag_v = cpu.flag_c = 1;
    cpu.cycles = 1234;
    // Far beyond the current cycle, so a deadline of 1234 afterwards can only come from the call.
    cpu.next_event_cycle = 99999;
    m68k_set_sr(0x2700);
    EXPECT_EQ(cpu.supervisor, 1);
    EXPECT_EQ(cpu.a[7], 0x1F0000u);
    EXPECT_EQ(cpu.inactive_sp, 0x1FFFECu);
    EXPECT_EQ(cpu.int_mask, 7);
    EXPECT_EQ(cpu.flag_x + cpu.flag_n + cpu.flag_z + cpu.flag_v + cpu.flag_c, 0);
    EXPECT_EQ(cpu.next_event_cycle, 1234);

    // Same S again: nothing is exchanged, but the event check is still forced.
    cpu.next_event_cycle = 99999;
    m68k_set_sr(0x2000);
    EXPECT_EQ(cpu.a[7], 0x1F0000u);
    EXPECT_EQ(cpu.next_event_cycle, 1234);
}

TEST_F(CpuTest, UnusedStatusBitsReadBackAsZeroAndTraceIsKept) {
    m68k_set_sr(0xFFFF);
    // $A71F is trace $8000, supervisor $2000, mask 7 as $0700 and the five flags $001F.
    EXPECT_EQ(m68k_get_sr(), 0xA71F);
    EXPECT_EQ(cpu.trace, 1);
    m68k_set_sr(0x0000);
    EXPECT_EQ(m68k_get_sr(), 0x0000);
    EXPECT_EQ(cpu.supervisor, 0);
}

TEST_F(CpuTest, StartStateReadsUserModeMaskZero) { EXPECT_EQ(m68k_get_sr(), 0x0000); }

}  // namespace
