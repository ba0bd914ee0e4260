// The instruction vocabulary (machine/instr.h) against the 68000's rules: the
// byte (An)+ forms, which step A7 by 2, and the logical shifts left, whose V is
// always clear where ASL's is set by a change of the sign bit.
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "machine/instr.h"

namespace {

class InstrTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(h.reset(), 0) << h.reset_message(); }
    Harness h;
};

// MOVE.B (As)+,D0 and MOVE.B (As)+,(Ad)+, with the bytes at $A0BD6A-$A0BD6F
// numbered $11, $22, ...: what D0 and the written bytes hold, and where As and
// Ad stand after.
TEST_F(InstrTest, BytePostIncrementStepsA7ByTwo) {
    struct Case {
        const char* text;
        int as, ad;          // ad < 0: MOVE.B (As)+,D0
        uint32_t as_after, ad_after;
        uint32_t d0;         // the byte read, in D0's low byte
        uint32_t written;    // the address written, for a copy
    };
    const uint32_t base = 0xA0BD6A;
    const Case cases[] = {
        {"MOVE.B (A7)+,D0", 7, -1, base + 2, 0, 0x11, 0},
        {"MOVE.B (A0)+,D0", 0, -1, base + 1, 0, 0x11, 0},
        {"MOVE.B (A0)+,(A7)+", 0, 7, base + 1, base + 0x22, 0, base + 0x20},
        {"MOVE.B (A7)+,(A0)+", 7, 0, base + 2, base + 0x21, 0, base + 0x20},
        // One register: the source's step comes first, so the byte lands at
        // the stepped address and the register steps twice.
        {"MOVE.B (A7)+,(A7)+", 7, 7, base + 4, base + 4, 0, base + 2},
        {"MOVE.B (A1)+,(A1)+", 1, 1, base + 2, base + 2, 0, base + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (uint32_t i = 0; i < 0x30; ++i) mem_write8(base + i, i < 6 ? 0x11 * (i + 1) : 0);
        cpu.d[0] = 0xCAFEBA00;
        cpu.a[c.as] = base;
        if (c.ad >= 0 && c.ad != c.as) cpu.a[c.ad] = base + 0x20;
        if (c.ad < 0) {
            move_b(read8_postinc(A{c.as}), D{0});
            EXPECT_EQ(cpu.d[0], 0xCAFEBA00 | c.d0);
        } else {
            copy_byte(A{c.as}, A{c.ad});
            EXPECT_EQ(mem_read8(c.written), 0x11u);
            EXPECT_EQ(cpu.a[c.ad], c.ad_after);
        }
        EXPECT_EQ(cpu.a[c.as], c.as_after);
        EXPECT_EQ(cpu.flag_n, 0);
        EXPECT_EQ(cpu.flag_z, 0);
    }
}

struct Flags {
    int x, n, z, v, c;
};

enum Shift { LslW, LslL };

struct ShiftCase {
    Shift op;
    uint32_t value, count;
    uint32_t result;  // the whole register after
    Flags expect;     // x = -1: X must be unchanged
};

// Worked out by hand from the 68000's rules: X and C take the last bit shifted
// out (0 past the operand's width), V is clear, N and Z come from the result;
// a count of 0 keeps X and clears C; the count is taken modulo 64; LSL.W keeps
// the register's high word.
const ShiftCase kShiftCases[] = {
    {LslL, 0x80000001, 1, 0x00000002, {1, 0, 0, 0, 1}},
    {LslL, 0x40000000, 1, 0x80000000, {0, 1, 0, 0, 0}},   // ASL.L would set V
    {LslL, 0xC0000000, 2, 0x00000000, {1, 0, 1, 0, 1}},   // and here
    {LslL, 0x12345678, 8, 0x34567800, {0, 0, 0, 0, 0}},
    {LslL, 0x01345678, 8, 0x34567800, {1, 0, 0, 0, 1}},
    {LslL, 0x00000001, 31, 0x80000000, {0, 1, 0, 0, 0}},
    {LslL, 0x00000001, 32, 0x00000000, {1, 0, 1, 0, 1}},  // count = width: C = bit 0
    {LslL, 0xFFFFFFFF, 33, 0x00000000, {0, 0, 1, 0, 0}},  // count > width: C = 0
    {LslL, 0xFFFFFFFF, 63, 0x00000000, {0, 0, 1, 0, 0}},
    {LslL, 0x80000000, 0, 0x80000000, {-1, 1, 0, 0, 0}},
    {LslL, 0x00000003, 65, 0x00000006, {0, 0, 0, 0, 0}},  // 65 modulo 64
    {LslL, 0x00000000, 64, 0x00000000, {-1, 0, 1, 0, 0}}, // 64 modulo 64: none
    {LslW, 0xABCD4000, 1, 0xABCD8000, {0, 1, 0, 0, 0}},   // ASL.W would set V
    {LslW, 0x1234C001, 2, 0x12340004, {1, 0, 0, 0, 1}},
    {LslW, 0xFFFF0001, 16, 0xFFFF0000, {1, 0, 1, 0, 1}},
    {LslW, 0x0000FFFF, 17, 0x00000000, {0, 0, 1, 0, 0}},
    {LslW, 0x00018000, 0, 0x00018000, {-1, 1, 0, 0, 0}},
};

TEST_F(InstrTest, LogicalShiftsLeftClearVAndTakeTheLastBitOut) {
    int i = 0;
    for (const ShiftCase& k : kShiftCases) {
        SCOPED_TRACE(i++);
        for (uint8_t x_before : {0, 1}) {
            cpu.flag_x = x_before;
            cpu.flag_n = cpu.flag_z = cpu.flag_v = cpu.flag_c = 1 - x_before;
            cpu.d[3] = k.value;
            cpu.d[5] = k.count;
            if (k.op == LslL) lsl_l(D{5}, D{3});
            else lsl_w(D{5}, D{3});
            EXPECT_EQ(cpu.d[3], k.result);
            EXPECT_EQ(cpu.flag_x, k.expect.x < 0 ? x_before : k.expect.x);
            EXPECT_EQ(cpu.flag_n, k.expect.n);
            EXPECT_EQ(cpu.flag_z, k.expect.z);
            EXPECT_EQ(cpu.flag_v, k.expect.v);
            EXPECT_EQ(cpu.flag_c, k.expect.c);
        }
    }
}

// Across every count and a spread of values, LSL gives ASL's result, X, N, Z
// and C: the two differ in V alone.
TEST_F(InstrTest, LogicalShiftsLeftDifferFromArithmeticOnesInVAlone) {
    const uint32_t values[] = {0, 1, 0x7FFF, 0x8000, 0xC000, 0x4000, 0x12345678, 0x80000000, 0x40000000,
                               0xFFFFFFFF, 0x00FF00FF, 0xDEADBEEF};
    for (uint32_t value : values)
        for (uint32_t count = 0; count < 70; ++count)
            for (bool longs : {false, true}) {
                SCOPED_TRACE(testing::Message() << std::hex << value << " by " << std::dec << count
                                                << (longs ? " .L" : " .W"));
                cpu.flag_x = 1;
                cpu.d[1] = value;
                if (longs) asl_l(count, D{1});
                else asl_w(count, D{1});
                const uint32_t asl = cpu.d[1];
                const Flags a{cpu.flag_x, cpu.flag_n, cpu.flag_z, cpu.flag_v, cpu.flag_c};
                cpu.flag_x = 1;
                cpu.flag_v = 1;
                cpu.d[1] = value;
                if (longs) lsl_l(count, D{1});
                else lsl_w(count, D{1});
                EXPECT_EQ(cpu.d[1], asl);
                EXPECT_EQ(cpu.flag_x, a.x);
                EXPECT_EQ(cpu.flag_n, a.n);
                EXPECT_EQ(cpu.flag_z, a.z);
                EXPECT_EQ(cpu.flag_c, a.c);
                EXPECT_EQ(cpu.flag_v, 0);
            }
}

}  // namespace
