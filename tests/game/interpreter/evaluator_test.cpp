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

// A push onto a full value stack moves every word on it to the top of the
// deep region and goes on there, the words in their order; a push onto a full
// deep region forgets its oldest word, at its top, and keeps the rest one
// place further up. Nothing below either region is written (below the first
// lie bit_reverse_table and the dirty list), and the registers the items
// keep are kept.
TEST(EvaluatorTest, APushOntoAFullStackGoesOnInTheDeepRegionAndAFullDeepRegionForgetsItsOldestWord) {
    Rig rig;
    for (uint32_t at = kValueStack; at < kValueStackTop; at += 2) mem_write16(at, at & 0xFFFF);
    const std::vector<uint8_t> first = peek_bytes(kValueStack, kValueStackSize);
    const std::vector<uint8_t> below = peek_bytes(kValueStack - 0x400, 0x400);
    const uint16_t below_deep = mem_read16(kDeepValueStack - 2);
    cpu.a[4] = kValueStack;
    cpu.d[1] = 0x12345678;
    cpu.d[7] = 0x4321;
    ASSERT_TRUE(rig.eval("push")) << rig.h.error();
    ASSERT_EQ(cpu.a[4], kDeepValueStackTop - kValueStackSize - 2);
    EXPECT_EQ(mem_read16(cpu.a[4]), 0x4321);
    EXPECT_EQ(peek_bytes(cpu.a[4] + 2, kValueStackSize), first);
    EXPECT_EQ(peek_bytes(kValueStack, kValueStackSize), first) << "copied, not moved";
    EXPECT_EQ(peek_bytes(kValueStack - 0x400, 0x400), below);
    EXPECT_EQ(cpu.d[1], 0x12345678u);
    // Pops take the words back in their order.
    ASSERT_TRUE(rig.eval("pop")) << rig.h.error();
    EXPECT_EQ(rig.d6(), 0x4321);
    ASSERT_TRUE(rig.eval("pop")) << rig.h.error();
    EXPECT_EQ(rig.d6(), kValueStack & 0xFFFF);
    // The deep region full.
    for (uint32_t at = kDeepValueStack; at < kDeepValueStackTop; at += 2) mem_write16(at, at & 0xFFFF);
    cpu.a[4] = kDeepValueStack;
    ASSERT_TRUE(rig.eval("push")) << rig.h.error();
    EXPECT_EQ(cpu.a[4], kDeepValueStack);
    EXPECT_EQ(mem_read16(kDeepValueStack), 0x4321);
    EXPECT_EQ(mem_read16(kDeepValueStack + 2), kDeepValueStack & 0xFFFF);
    EXPECT_EQ(mem_read16(kDeepValueStackTop - 2), (kDeepValueStackTop - 4) & 0xFFFF);
    EXPECT_EQ(mem_read16(kDeepValueStack - 2), below_deep);
    EXPECT_EQ(peek_bytes(kValueStack - 0x400, 0x400), below);
    EXPECT_EQ(cpu.d[1], 0x12345678u);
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

// An end_group met outside a group, where a statement that keeps nothing of
// its own on the stack evaluates its operand, drops that statement's return
// and returns through the dispatch loop's, below it.
TEST(EvaluatorTest, EndGroupOutsideAGroupReturnsThroughTheAddressBelow) {
    Rig rig;
    poke_bytes(vmtest::kCodeArea, {0x3A});
    cpu.a[3] = vmtest::kCodeArea;
    mem_write32(kStartupSp, cpu.a[7] + 4);  // the scheduler's stack pointer: 8 above the loop's return
    m68k_push32(vmtest::kReturnSentinel);   // the dispatch loop's return
    m68k_push32(0x4ACE0);                   // the statement's return: no code there
    cpu.pc = kVmEvalItem;
    ASSERT_TRUE(vmtest::run_until_return(rig.h)) << rig.h.error();
    EXPECT_EQ(cpu.a[3], vmtest::kCodeArea + 1);
}

}  // namespace

namespace {

// The third trace of the buffers: an assignment of a text exchanges the
// accumulator with the store buffer once, so the target copies from the buffer
// the text was built in, and the accumulator is the old store buffer.
TEST(EvaluatorTest, AssigningATextExchangesTheAccumulatorAndTheStoreBuffer) {
    Rig rig;
    uint32_t x = mem_read32(kStringAcc), y = mem_read32(kStringLeft), z = mem_read32(kStringStore);
    bytecode::Program p = bytecode::assemble("assign \"TEXT\", own_string $40", vmtest::kCodeArea);
    ASSERT_TRUE(p.ok()) << p.listing();
    poke_bytes(vmtest::kCodeArea, p.code);
    cpu.a[3] = vmtest::kCodeArea + 1;          // after the opcode, as the dispatch loop leaves it
    m68k_push32(vmtest::kReturnSentinel);      // the dispatch loop's return
    cpu.pc = kOpAssign;
    ASSERT_TRUE(vmtest::run_until_return(rig.h)) << rig.h.error() << "\n" << p.listing();
    EXPECT_EQ(mem_read32(kStringStore), x);    // the text was built in X
    EXPECT_EQ(mem_read32(kStringAcc), z);
    EXPECT_EQ(mem_read32(kStringLeft), y);
    EXPECT_EQ(rig.text_at(x), "TEXT");
    EXPECT_EQ(rig.text_at(kObject0Record + 0x40), "TEXT");
    EXPECT_EQ(cpu.a[3], vmtest::kCodeArea + p.code.size());
}

}  // namespace

namespace {

// The buffers by the role each had before the expression: X the accumulator,
// Y the left operand, Z the store buffer.
struct TraceCase {
    const char* what;
    const char* item;
    uint16_t d7;           // D7 afterwards (kKept: as it was)
    char acc, left;        // which buffer each cell names afterwards
    const char* x;         // the texts the buffers hold afterwards
    const char* y;
};
constexpr uint16_t kKept = 0x5A5A;

const TraceCase kTraces[] = {
    // A comparison: the left text stays in X, the right one is written into Y.
    {"compare", "(\"ABC\" str_lt \"ABD\")", 0xFFFF, 'Y', 'X', "ABC", "ABD"},
    // A join: the right text into Y, appended in X, and X is the accumulator again.
    {"join", "(\"AB\" concat \"CD\")", kKept, 'X', 'Y', "ABCD", "CD"},
    // A compound right operand through the value stack: pushed text and right text.
    {"join, pushed", "(\"AB\" push_string (\"C\" concat \"D\") concat pop_string)", kKept, 'Y', 'X', "CD", "ABCD"},
    {"compare, pushed", "(\"ABC\" push_string (\"AB\" concat \"D\") str_lt pop_string)", 0xFFFF, 'X', 'Y', "ABD",
     "ABC"},
    // A group holding a join as the right operand of a comparison: the join
    // reuses X, so "B" (left) is compared with "AB" (right), not "AB" with "AB".
    {"compare with a join in a group", "(\"AB\" str_eq (\"A\" concat \"B\"))", 0, 'Y', 'X', "B", "AB"},
    {"greater with a join in a group", "(\"AB\" str_gt (\"A\" concat \"B\"))", 0xFFFF, 'Y', 'X', "B", "AB"},
    // Written with push_string and pop_string, the left text is kept.
    {"compare with a join, pushed", "(\"AB\" push_string (\"A\" concat \"B\") str_eq pop_string)", 0xFFFF, 'X', 'Y',
     "AB", "AB"},
};

TEST(EvaluatorTest, StringBufferTraces) {
    for (const TraceCase& c : kTraces) {
        Rig rig;
        const uint32_t x = mem_read32(kStringAcc), y = mem_read32(kStringLeft), z = mem_read32(kStringStore);
        auto buffer = [&](char role) { return role == 'X' ? x : role == 'Y' ? y : z; };
        poke_bytes(z, {'z', 'z', 'z', 0});
        cpu.d[7] = kKept;
        ASSERT_TRUE(rig.eval(c.item)) << c.what << ": " << rig.h.error() << "\n" << rig.last_listing;
        EXPECT_EQ(rig.d7(), c.d7) << c.what << "\n" << rig.last_listing;
        EXPECT_EQ(mem_read32(kStringAcc), buffer(c.acc)) << c.what;
        EXPECT_EQ(mem_read32(kStringLeft), buffer(c.left)) << c.what;
        EXPECT_EQ(mem_read32(kStringStore), z) << c.what;
        EXPECT_EQ(rig.text_at(x), c.x) << c.what;
        EXPECT_EQ(rig.text_at(y), c.y) << c.what;
        EXPECT_EQ(rig.text_at(z), "zzz") << c.what;
        EXPECT_EQ(cpu.a[3], rig.code_end) << c.what;
        EXPECT_EQ(cpu.a[4], kValueStackTop) << c.what;
    }
}

// The same traces in a program started through vm_start: the cells begin at
// the three buffers in their order, and an eval statement leaves them as the
// expression does.
TEST(EvaluatorTest, StringBufferTracesInAProgram) {
    for (const TraceCase& c : kTraces) {
        Harness h(Harness::Base::GameMap);
        vmtest::add_later_layer_stubs(h);
        vmtest::add_statement_stand_ins(h);
        std::string listing;
        vmtest::RunResult r = vmtest::run_main_file(h, std::string("eval ") + c.item + "\nend\n", 10, &listing);
        ASSERT_TRUE(r.ended) << c.what << ": " << r.error << "\n" << listing;
        const uint32_t x = kStringBuffers, y = kStringBuffers + 0x100, z = kStringBuffers + 0x200;
        auto buffer = [&](char role) { return role == 'X' ? x : y; };
        EXPECT_EQ(mem_read32(kStringAcc), buffer(c.acc)) << c.what << "\n" << listing;
        EXPECT_EQ(mem_read32(kStringLeft), buffer(c.left)) << c.what;
        EXPECT_EQ(mem_read32(kStringStore), z) << c.what;
        auto text = [](uint32_t a) {
            std::string s;
            for (uint8_t ch; (ch = mem_read8(a)) != 0 && s.size() < 300; ++a) s += static_cast<char>(ch);
            return s;
        };
        EXPECT_EQ(text(x), c.x) << c.what;
        EXPECT_EQ(text(y), c.y) << c.what;
    }
}

}  // namespace
