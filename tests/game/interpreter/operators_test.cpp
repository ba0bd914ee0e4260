#include <cstdio>

#include "vm_test_util.h"

using vmtest::Rig;

namespace {

struct OpCase {
    int left;
    const char* op;
    int right;
    uint16_t d7;
};

// left op right, each operand a literal word: ( lit_word L op lit_word R ).
std::string expression(int left, const char* op, int right) {
    char b[96];
    std::snprintf(b, sizeof b, "(lit_word %d %s lit_word %d)", left, op, right);
    return b;
}

TEST(OperatorsTest, TableOfResults) {
    Rig rig;
    const OpCase cases[] = {
        // division truncates towards zero; the remainder has the left operand's sign
        {7, "div", 2, 3}, {-7, "div", 2, 0xFFFD}, {7, "div", -2, 0xFFFD}, {-7, "div", -2, 3},
        {7, "mod", 3, 1}, {-7, "mod", 3, 0xFFFF}, {7, "mod", -3, 1}, {-7, "mod", -3, 0xFFFF},
        {-32768, "div", -1, 0x8000}, {-32768, "mod", -1, 0xFFFF},
        // wraps
        {32767, "add", 1, 0x8000}, {-32768, "sub", 1, 0x7FFF}, {300, "mul", 300, 24464}, {-2, "mul", 3, 0xFFFA},
        // signed comparisons, truth values -1 and 0
        {1, "lt", -1, 0}, {-1, "lt", 1, 0xFFFF}, {-32768, "lt", 1, 0xFFFF}, {5, "ge", 5, 0xFFFF},
        {3, "ne", 3, 0}, {3, "eq", 3, 0xFFFF}, {4, "le", 3, 0}, {3, "le", 3, 0xFFFF}, {-1, "gt", -2, 0xFFFF},
        {0, "gt", 0, 0},
        // bitwise
        {5, "eqv", 3, 0xFFF9}, {-1, "eqv", -1, 0xFFFF}, {-1, "eqv", 0, 0}, {0x0F0F, "and", 0x00FF, 0x000F},
        {0x0F00, "or", 0x00F0, 0x0FF0}, {0x0FF0, "xor", 0x00FF, 0x0F0F},
    };
    for (const OpCase& c : cases) {
        std::string e = expression(c.left, c.op, c.right);
        ASSERT_TRUE(rig.eval(e)) << e << "\n" << rig.h.error();
        EXPECT_EQ(rig.d7(), c.d7) << e;
    }
}

struct RegisterCase {
    const char* item;
    uint32_t d7, d6;
};

// What the operators leave in the whole registers.
TEST(OperatorsTest, UpperWordsAndTheLeftOperandRegister) {
    Rig rig;
    const RegisterCase cases[] = {
        {"(lit_word 7 mod lit_word 3)", 0x00020001, 0x00010002},
        {"(lit_word -32768 div lit_word -1)", 0x00008000, 0xFFFF8000},   // upper word: the right item's
        {"(lit_word -32768 mod lit_word -1)", 0x8000FFFF, 0xFFFF8000},
        {"(lit_word 300 mul lit_word 300)", 90000, 300},
        {"(lit_word -2 mul lit_word 3)", 0xFFFFFFFA, 0xFFFE},
        {"(lit_word 9 sub lit_word 4)", 5, 5},   // sub leaves the difference in both
    };
    for (const RegisterCase& c : cases) {
        cpu.d[6] = 0;
        cpu.d[7] = 0;
        ASSERT_TRUE(rig.eval(c.item)) << c.item;
        EXPECT_EQ(cpu.d[7], c.d7) << c.item;
        EXPECT_EQ(c.d6 > 0xFFFF ? cpu.d[6] : (cpu.d[6] & 0xFFFF), c.d6) << c.item;
    }
}

TEST(OperatorsTest, NegAndAbs) {
    Rig rig;
    struct {
        const char* item;
        uint16_t d7;
    } cases[] = {
        {"(lit_word -32768 neg)", 0x8000}, {"(lit_word -32768 abs)", 0x8000}, {"(lit_word -5 abs)", 5},
        {"(lit_word 5 abs)", 5},           {"(lit_word 0 neg)", 0},           {"(lit_word 7 neg)", 0xFFF9},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(rig.eval(c.item)) << c.item;
        EXPECT_EQ(rig.d7(), c.d7) << c.item;
    }
}

TEST(OperatorsTest, DivisionByZeroStopsWithTheCpuExceptionAtTheDivision) {
    for (const char* op : {"div", "mod"}) {
        Rig rig;
        EXPECT_FALSE(rig.eval(expression(5, op, 0)));
        EXPECT_EQ(run_state, kFatalError);
        uint32_t divs = std::string(op) == "div" ? kExDiv : kExMod;
        char expected[80];
        std::snprintf(expected, sizeof expected, "An unexpected CPU exception (stacked PC $%06X).", divs + 6);
        EXPECT_NE(rig.h.error().find(expected), std::string::npos) << rig.h.error();
        EXPECT_EQ(cpu.d[6], 5u);            // the sign-extended dividend
        EXPECT_EQ(cpu.d[7] & 0xFFFF, 0u);   // the divisor
    }
}

TEST(OperatorsTest, TheRandomSequenceFromSeedZero) {
    Rig rig;
    EXPECT_EQ(mem_read16(kRandomSeed), 0);   // as the image holds it
    // The generator's states: 63617, 5816, 58889.
    cpu.d[0] = 0;
    const uint16_t states[] = {63617, 5816, 58889};
    for (uint16_t s : states) {
        m68k_push32(vmtest::kReturnSentinel);
        cpu.pc = kVmRandomStep;
        ASSERT_TRUE(vmtest::run_until_return(rig.h));
        EXPECT_EQ(cpu.d[0] & 0xFFFF, s);
    }
    // rnd of 100, six times.
    const uint16_t draws[] = {97, 8, 89, 69, 25, 29};
    for (uint16_t d : draws) {
        ASSERT_TRUE(rig.eval("(lit_word 100 rnd)"));
        EXPECT_EQ(rig.d7(), d);
    }
    EXPECT_EQ(mem_read16(kRandomSeed), 19624);
}

// From the state 0: rnd of 0 gives 0 and still advances the state to 63617;
// rnd of 1 gives 0 (state 5816); rnd of -1 ($FFFF) gives the integer part of
// 65,535 x 58889 / 65,536, the new state less one.
TEST(OperatorsTest, RndOfZeroOneAndMinusOne) {
    Rig rig;
    const struct {
        const char* item;
        uint16_t d7, seed;
    } cases[] = {
        {"(lit_word 0 rnd)", 0, 63617},
        {"(lit_word 1 rnd)", 0, 5816},
        {"(lit_word -1 rnd)", 58888, 58889},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(rig.eval(c.item)) << c.item;
        EXPECT_EQ(rig.d7(), c.d7) << c.item;
        EXPECT_EQ(mem_read16(kRandomSeed), c.seed) << c.item;
    }
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(rig.eval("(lit_word 1 rnd)"));
        EXPECT_EQ(rig.d7(), 0);
    }
}

}  // namespace
