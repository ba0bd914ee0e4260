/*
 * Checks how the machine stops, either on a fatal error, whose text carries a register dump, or at
 * a normal program end, which leaves the text empty. It also checks the helper that shortens UTF-8
 * text at a character boundary.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "harness/harness.h"

namespace {

class FatalTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(h.reset(), 0) << h.reset_message(); }
    Harness h;
};

TEST_F(FatalTest, MessageIsFollowedByTheRegisterDumpInItsExactFormat) {
    cpu.pc = 0x047850;
    cpu.supervisor = 1;
    for (int i = 0; i < 8; ++i) {
        cpu.d[i] = 0x10 + i;
        cpu.a[i] = 0xA0000000u + i;
    }
    // With the flags clear and supervisor set, only the S bit remains in SR, hence $2000 in the
    // dump.
    cpu.flag_x = cpu.flag_n = cpu.flag_z = cpu.flag_v = cpu.flag_c = 0;
    emu_fatal_error("Unknown OS trap %d.", 7);
    EXPECT_EQ(std::string(emu_error_text()),
              "Unknown OS trap 7.\n\nPC=$047850 SR=$2000\n"
              "D0-D7 00000010 00000011 00000012 00000013 00000014 00000015 00000016 00000017\n"
              "A0-A7 A0000000 A0000001 A0000002 A0000003 A0000004 A0000005 A0000006 A0000007");
    EXPECT_EQ(run_state, kFatalError);
    EXPECT_EQ(cpu.next_event_cycle, 0);
}

TEST_F(FatalTest, FirstErrorWinsWithItsRegisters) {
    cpu.d[0] = 1;
    emu_fatal_error("first");
    // The register changes between the two errors, so the dump shows which call it was taken in.
    cpu.d[0] = 2;
    emu_fatal_error("second");
    std::string text = emu_error_text();
    EXPECT_EQ(text.rfind("first\n\n", 0), 0u);
    EXPECT_NE(text.find("D0-D7 00000001 "), std::string::npos);
}

TEST_F(FatalTest, OverlongMessageIsCutWithoutDumpAndWidePcPrintsAllDigits) {
    std::string big(1500, 'x');
    emu_fatal_error("%s", big.c_str());
    // The text stops at 1023 characters, which leaves no room for the dump.
    EXPECT_EQ(std::strlen(emu_error_text()), 1023u);

    ASSERT_EQ(h.reset(), 0);
    // The PC is padded to six digits but not cut to six, so this one prints seven.
    cpu.pc = 0x01F00004;
    emu_fatal_error("m");
    EXPECT_NE(std::string(emu_error_text()).find("PC=$1F00004 SR="), std::string::npos);
}

TEST_F(FatalTest, NormalEndLeavesTheTextEmpty) {
    cpu.pc = 0xF00002;  // the program-exit stub
    EXPECT_EQ(h.run_frame(), 0);
    EXPECT_EQ(run_state, kProgramEnded);
    EXPECT_STREQ(emu_error_text(), "");
}

TEST(Utf8Cut, NeverSplitsACharacter) {
    EXPECT_EQ(utf8_cut_length("abc", 10), 3u);
    EXPECT_EQ(utf8_cut_length("ab\xC3\xA9", 3), 2u);          // é is two bytes
    // A limit inside a character moves back to its start: 3 falls within the three bytes after
    // "a", leaving 1. The literal is split because "b" would otherwise be read as another hex
    // digit of \xAC.
    EXPECT_EQ(utf8_cut_length("a\xE2\x82\xAC" "b", 3), 1u);    // € is three
    EXPECT_EQ(utf8_cut_length("a\xE2\x82\xAC" "b", 4), 4u);
}

}  // namespace
