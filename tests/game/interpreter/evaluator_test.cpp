#include <cstdio>

#include "vm_test_util.h"

using vmtest::kObject0Record;
using vmtest::kObject1Record;
using vmtest::Rig;

namespace {

std::string bad_entry_message(uint32_t pc) {
    char b[120];
    std::snprintf(b, sizeof b, "The recompiled code was entered at $%06X, which is not an instruction start.", pc);
    return b;
}

struct ExprCase {
    const char* item;
    uint16_t d7;
};

// The worked expressions: strictly left to right, groups and the value stack.
TEST(EvaluatorTest, WorkedExpressionsEvaluateLeftToRight) {
    Rig rig;
    mem_write16(kObject0Record + 0x20, 1234);
    const ExprCase cases[] = {
        {"(lit_byte 5 add lit_byte 3 mul lit_byte 2)", 16},
        {"(own_word $20 neg)", static_cast<uint16_t>(-1234)},
        {"(lit_byte 7 add neg)", 0},
        {"(lit_byte 10 push (lit_byte 2 mul lit_byte 3) sub pop)", 4},
        {"(lit_byte 10 sub (lit_byte 2 mul lit_byte 3))", static_cast<uint16_t>(-4)},
    };
    for (const ExprCase& c : cases) {
        cpu.a[4] = kValueStackTop;
        ASSERT_TRUE(rig.eval(c.item)) << rig.h.error() << "\n" << rig.last_listing;
        EXPECT_EQ(rig.d7(), c.d7) << rig.last_listing;
        EXPECT_EQ(cpu.a[3], rig.code_end) << rig.last_listing;
        EXPECT_EQ(cpu.a[4], kValueStackTop) << rig.last_listing;
    }
}

TEST(EvaluatorTest, AnEmptyGroupLeavesEverythingAsItWas) {
    Rig rig;
    cpu.d[7] = 0x11112222;
    cpu.d[6] = 0x33334444;
    rig.set_acc_text("kept");
    ASSERT_TRUE(rig.eval("()"));
    EXPECT_EQ(cpu.d[7], 0x11112222u);
    EXPECT_EQ(cpu.d[6], 0x33334444u);
    EXPECT_EQ(rig.acc(), "kept");
    EXPECT_EQ(cpu.a[3], rig.code_end);
}

TEST(EvaluatorTest, EvalSecondPutsTheItemInD6AndKeepsD7) {
    Rig rig;
    cpu.d[7] = 7;
    ASSERT_TRUE(rig.eval("lit_word $1234", kVmEvalSecond));
    EXPECT_EQ(rig.d6(), 0x1234);
    EXPECT_EQ(rig.d7(), 7);
    // On a group, D6 gets the group's final value.
    cpu.d[7] = 7;
    ASSERT_TRUE(rig.eval("(lit_byte 2 add lit_byte 3)", kVmEvalSecond));
    EXPECT_EQ(rig.d6(), 5);
    EXPECT_EQ(rig.d7(), 7);
}

TEST(EvaluatorTest, EvalNextMovesTheOldValueToD6) {
    Rig rig;
    cpu.d[7] = 0x0009;
    ASSERT_TRUE(rig.eval("lit_byte 4", kVmEvalNext));
    EXPECT_EQ(rig.d6(), 9);
    EXPECT_EQ(rig.d7(), 4);
    // pop through eval_next: D7 as it was, the popped word in D6.
    cpu.a[4] = kValueStackTop - 2;
    mem_write16(cpu.a[4], 0x0BAD);
    cpu.d[7] = 0x1234;
    ASSERT_TRUE(rig.eval("pop", kVmEvalNext));
    EXPECT_EQ(rig.d7(), 0x1234);
    EXPECT_EQ(rig.d6(), 0x0BAD);
    EXPECT_EQ(cpu.a[4], kValueStackTop);
}

TEST(EvaluatorTest, PushAndPopMoveWordsOnTheValueStack) {
    Rig rig;
    cpu.d[7] = 0xABCD1234;
    cpu.d[6] = 0x5678;
    ASSERT_TRUE(rig.eval("push"));
    EXPECT_EQ(cpu.a[4], kValueStackTop - 2);
    EXPECT_EQ(mem_read16(kValueStackTop - 2), 0x1234);
    EXPECT_EQ(cpu.d[7], 0xABCD1234u);
    ASSERT_TRUE(rig.eval("pop"));
    EXPECT_EQ(rig.d7(), 0x5678);
    EXPECT_EQ(rig.d6(), 0x1234);
    EXPECT_EQ(cpu.a[4], kValueStackTop);
}

TEST(EvaluatorTest, StringRightMakesTheAccumulatorTheLeftOperand) {
    Rig rig;
    uint32_t x = mem_read32(kStringAcc), y = mem_read32(kStringLeft), z = mem_read32(kStringStore);
    rig.set_acc_text("left");
    ASSERT_TRUE(rig.eval("lit_string \"right\"", kVmEvalStringRight));
    EXPECT_EQ(mem_read32(kStringAcc), y);
    EXPECT_EQ(mem_read32(kStringLeft), x);
    EXPECT_EQ(mem_read32(kStringStore), z);
    EXPECT_EQ(rig.acc(), "right");
    EXPECT_EQ(rig.text_at(x), "left");
}

// Codes without a handler, odd codes and codes past the table all stop the
// game at the table's first byte.
TEST(EvaluatorTest, CodesWithoutAHandlerStopAtTheTablesFirstByte) {
    for (const char* item : {"raw $3C", "raw $3E", "raw $03", "raw $41", "raw $A6", "raw $FE"}) {
        Rig rig;
        EXPECT_FALSE(rig.eval(item)) << item;
        EXPECT_EQ(run_state, kFatalError) << item;
        EXPECT_NE(rig.h.error().find(bad_entry_message(kExpressionTable)), std::string::npos)
            << item << ": " << rig.h.error();
    }
}

// An end_group met outside a group returns through the caller's return address.
TEST(EvaluatorTest, EndGroupOutsideAGroupReturnsThroughTheAddressBelow) {
    Rig rig;
    poke_bytes(vmtest::kCodeArea, {0x3A});
    cpu.a[3] = vmtest::kCodeArea;
    m68k_push32(vmtest::kReturnSentinel);   // the address below
    m68k_push32(0x4ACE0);                   // the caller's return: no code there
    cpu.pc = kVmEvalItem;
    ASSERT_TRUE(vmtest::run_until_return(rig.h)) << rig.h.error();
    EXPECT_EQ(cpu.a[3], vmtest::kCodeArea + 1);
}

}  // namespace
