/*
 * Checks what the assigning statements do apart from the store itself: which target codes stop the
 * game, and what is left in D6 and D7. The stop cases feed raw target bytes and expect rig.run to
 * fail with a message naming the dispatch table's address. The other tests expect success and
 * follow the old D7 into D6, at times over two runs on one rig, since the registers carry over
 * from run to run.
 */
#include <cstdio>

#include "targets_test_util.h"

using tgtest::kObject0Record;
using tgtest::TargetRig;

namespace {

// Builds the start of the expected error text, with the address as six hex digits.
std::string stop_message(uint32_t pc) {
    char b[128];
    std::snprintf(b, sizeof b, "The recompiled code was entered at $%06X, which is not an instruction start.", pc);
    return b;
}

struct StopCase {
    const char* statement;   // assign, add_assign, ...
    const char* target;      // the raw target bytes
    uint32_t table;
};

// Codes without a target, the odd codes and those past the table, and the
// sign-extended code of an indexed target all go to the table's own first
// byte, which is no entry of the routine that holds the tables.
TEST(TargetCodesTest, CodesWithoutATargetStopTheGameAtTheTablesFirstByte) {
    // In the rows starting with $38, that byte opens an index group and $3A closes it, so the code
    // being tried is the last byte.
    const StopCase cases[] = {
        {"assign", "raw $00", kStoreTable}, {"assign", "raw $01", kStoreTable}, {"assign", "raw $02", kStoreTable},
        {"assign", "raw $03", kStoreTable}, {"assign", "raw $04", kStoreTable}, {"assign", "raw $07", kStoreTable},
        {"assign", "raw $3B", kStoreTable}, {"assign", "raw $3C", kStoreTable}, {"assign", "raw $FE", kStoreTable},
        {"add_assign", "raw $00", kAddTable}, {"add_assign", "raw $02", kAddTable}, {"add_assign", "raw $04", kAddTable},
        {"sub_assign", "raw $03", kAddTable}, {"add_assign", "raw $3C", kAddTable}, {"add_assign", "raw $FF", kAddTable},
        {"assign", "raw $38 $00 $04 $3A $80", kStoreTable}, {"assign", "raw $38 $00 $04 $3A $FE", kStoreTable},
        {"assign", "raw $38 $00 $04 $3A $09", kStoreTable}, {"assign", "raw $38 $00 $04 $3A $00", kStoreTable},
        {"add_assign", "raw $38 $00 $04 $3A $C0", kAddTable}, {"add_assign", "raw $38 $00 $04 $3A $3E", kAddTable},
    };
    for (const StopCase& c : cases) {
        TargetRig rig;
        std::string text = std::string(c.statement) + " lit_byte 1 " + c.target;
        EXPECT_FALSE(rig.run(text)) << text << "\n" << rig.listing;
        // Just the leading part is compared, so the harness may add details behind it.
        EXPECT_EQ(rig.h.error().substr(0, stop_message(c.table).size()), stop_message(c.table)) << text;
    }
}

TEST(AssignTest, AssignLeavesTheOldD7InD6) {
    TargetRig rig;
    cpu.d[7] = 0x0005;
    cpu.d[6] = 0x9999;
    ASSERT_TRUE(rig.run("assign lit_word 300 own_word 0"));
    EXPECT_EQ(rig.d6(), 5);
    EXPECT_EQ(rig.d7(), 300);
    EXPECT_EQ(mem_read16(kObject0Record), 300u);
}

TEST(AssignTest, TwoEvalsLeaveTheFirstValueInD6AndTheSecondInD7) {
    TargetRig rig;
    // op_eval jumps into the evaluator: the item returns to the handler's caller.
    ASSERT_TRUE(rig.run("eval lit_byte 4"));
    // The second eval moves the 4 from D7 to D6 before it loads 9.
    ASSERT_TRUE(rig.run("eval lit_byte 9"));
    EXPECT_EQ(rig.d6(), 4);
    EXPECT_EQ(rig.d7(), 9);
    EXPECT_EQ(cpu.a[3], rig.code_end);
}

TEST(AssignTest, SubAssignNegatesOnlyTheLowWord) {
    TargetRig rig;
    mem_write16(kObject0Record + 2, 0);
    cpu.d[7] = 0x12340000;
    ASSERT_TRUE(rig.run("sub_assign lit_byte 1 own_word 2"));
    EXPECT_EQ(mem_read16(kObject0Record + 2), 0xFFFFu);
    // A long negation of $12340001 would give $EDCBFFFF; the untouched $1234 shows that a word was
    // negated.
    EXPECT_EQ(cpu.d[7], 0x1234FFFFu);
    ASSERT_TRUE(rig.run("sub_assign lit_word $8000 own_word 2"));
    // $FFFF + $8000 = $17FFF, of which the word keeps $7FFF.
    EXPECT_EQ(mem_read16(kObject0Record + 2), 0x7FFFu);
    EXPECT_EQ(rig.d7(), 0x8000);   // $8000 stays $8000
}

TEST(AssignTest, TheUnusedStatementsDoNothing) {
    for (const char* name : {"unused_22", "unused_23"}) {
        TargetRig rig;
        cpu.d[7] = 0x1111;
        cpu.d[6] = 0x2222;
        uint32_t sp = cpu.a[7];
        ASSERT_TRUE(rig.run(name));
        // The statement is one code byte without operands, so A3 moves by one.
        EXPECT_EQ(cpu.a[3], rig.code + 1) << name;
        EXPECT_EQ(cpu.a[7], sp) << name;
        EXPECT_EQ(rig.d7(), 0x1111) << name;
        EXPECT_EQ(rig.d6(), 0x2222) << name;
    }
}

}  // namespace
