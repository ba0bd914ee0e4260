/*
 * Runs a table of boundary operands through the 68000 add, subtract, compare and shift helpers and
 * checks the result and all five condition codes. The helpers leave their flags in the global cpu,
 * so each row seeds those flags, makes one call and then takes a snapshot to compare. Every row
 * runs twice, with X clear and with X set.
 */
#include <gtest/gtest.h>

#include "machine/cpu.h"
#include "machine/ops.h"

namespace {

struct Flags {
    int x, n, z, v, c;
};

// The initialisers are positional and must follow the member order of Flags: x, n, z, v, c.
Flags flags() { return {cpu.flag_x, cpu.flag_n, cpu.flag_z, cpu.flag_v, cpu.flag_c}; }

enum Op { Add, Sub, Cmp, Asl, Lsr };

struct Case {
    Op op;
    uint32_t a, b;  // source and destination, or value and count for shifts
    int size;
    // Compared over all 32 bits, so a byte or word result must come back with its upper bits
    // clear. Cmp rows hold an unused 0.
    uint32_t result;
    Flags expect;   // x = -1: X must be unchanged
};

// Boundary values of each size, with the flags worked out by hand from the
// 68000's rules.
const Case kCases[] = {
    {Sub, 0x01, 0x00, 1, 0xFF, {1, 1, 0, 0, 1}},
    {Sub, 0x01, 0x80, 1, 0x7F, {0, 0, 0, 1, 0}},
    {Sub, 0x0001, 0x0001, 2, 0, {0, 0, 1, 0, 0}},
    {Sub, 0xFFFFFFFF, 0x7FFFFFFF, 4, 0x80000000, {1, 1, 0, 1, 1}},
    {Cmp, 0x0001, 0x8000, 2, 0, {-1, 0, 0, 1, 0}},
    {Cmp, 0x0100, 0x0100, 1, 0, {-1, 0, 1, 0, 0}},   // only the low bytes (0, 0) compare
    {Cmp, 0x7F, 0x80, 1, 0, {-1, 0, 0, 1, 0}},
    {Add, 0xFFFFFFFF, 0x00000001, 4, 0, {1, 0, 1, 0, 1}},
    {Add, 0x7FFF, 0x0001, 2, 0x8000, {0, 1, 0, 1, 0}},
    {Add, 0x80, 0x80, 1, 0x00, {1, 0, 1, 1, 1}},
    {Add, 0x12345, 0x1, 2, 0x2346, {0, 0, 0, 0, 0}},  // operands masked to the size
    {Asl, 0x40, 2, 1, 0x00, {1, 0, 1, 1, 1}},
    {Asl, 0xC000, 1, 2, 0x8000, {1, 1, 0, 0, 1}},
    {Asl, 0x01, 8, 1, 0x00, {1, 0, 1, 1, 1}},        // count = size: C = bit 0
    {Asl, 0x01, 9, 1, 0x00, {0, 0, 1, 1, 0}},        // count > size: C = 0
    {Asl, 0xFF, 63, 1, 0x00, {0, 0, 1, 1, 0}},       // all ones: V set too
    {Asl, 0x00, 5, 2, 0x00, {0, 0, 1, 0, 0}},
    {Asl, 0x80000000, 0, 4, 0x80000000, {-1, 1, 0, 0, 0}},
    {Lsr, 0x81, 8, 1, 0x00, {1, 0, 1, 0, 1}},
    {Lsr, 0x81, 9, 1, 0x00, {0, 0, 1, 0, 0}},
    {Lsr, 0x8000, 15, 2, 0x0001, {0, 0, 0, 0, 0}},
    {Lsr, 0x80000001, 1, 4, 0x40000000, {1, 0, 0, 0, 1}},
    {Lsr, 0x80000001, 63, 4, 0, {0, 0, 1, 0, 0}},
    {Lsr, 0x80, 0, 1, 0x80, {-1, 1, 0, 0, 0}},
};

TEST(ConditionCodes, AddSubCmpShiftBoundaries) {
    int i = 0;
    for (const Case& k : kCases) {
        SCOPED_TRACE(i++);
        for (uint8_t x_before : {0, 1}) {
            cpu.flag_x = x_before;
            // The other flags start opposite to X, so over the two passes each flag starts once at
            // 0 and once at 1, and one that a helper fails to write mismatches in one pass.
            cpu.flag_n = cpu.flag_z = cpu.flag_v = cpu.flag_c = 1 - x_before;
            uint32_t r = 0;
            switch (k.op) {
            case Add: r = m68k_add(k.a, k.b, k.size); break;
            case Sub: r = m68k_sub(k.a, k.b, k.size); break;
            case Cmp: m68k_flags_cmp(k.a, k.b, k.size); break;
            case Asl: r = m68k_shift_left(k.a, static_cast<int>(k.b), k.size); break;
            case Lsr: r = m68k_shift_right(k.a, static_cast<int>(k.b), k.size); break;
            }
            if (k.op != Cmp) {
                EXPECT_EQ(r, k.result);
            }
            Flags f = flags();
            // With -1 expected, X must still equal its seed: a shift by 0 entered with X = 1 must
            // leave 1, though C ends at 0.
            EXPECT_EQ(f.x, k.expect.x < 0 ? x_before : k.expect.x);
            EXPECT_EQ(f.n, k.expect.n);
            EXPECT_EQ(f.z, k.expect.z);
            EXPECT_EQ(f.v, k.expect.v);
            EXPECT_EQ(f.c, k.expect.c);
        }
    }
}

}  // namespace
