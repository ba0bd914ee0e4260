/*
 * Checks how array elements are addressed, how dim_array lays out an array's descriptor, and where
 * switch and jump_indexed land. The element routines are called directly, with the array's offset
 * in D0, the last index in D7 and the earlier indices on the value stack at A4; they answer an
 * offset in D0 and pop what they used. The descriptor lies just below the array, so the dim_array
 * tests look at the bytes under its offset. The jump tests assemble labelled text at an even and
 * an odd origin, because the tables are word-aligned, and compare A3 with the label's address.
 */
#include "targets_test_util.h"

using tgtest::kObject0Record;
using tgtest::kObject1Record;
using tgtest::TargetRig;

namespace {

// k is the number of dimensions beyond the last, so it equals both the number of strides and the
// number of words popped.
struct OffsetCase {
    const char* what;
    uint32_t routine;
    uint8_t k, elem_size;
    std::vector<uint16_t> strides;
    std::vector<uint16_t> stack;   // top first
    uint16_t d7;                   // the last index
    uint16_t offset;               // answered in D0
    uint32_t d7_after;
    uint32_t popped;               // words
};

// Array at offset w = $100 of object 0's area.
TEST(ElementOffsetsTest, OffsetsOfByteWordAndStringElements) {
    const uint32_t B = kVmElemByteOffset, W = kVmElemWordOffset, S = kVmElemStringOffset;
    // The first stride goes with the top of the stack. For strides 10 and 100 with 2 on top of 4
    // and 6 in D7, the offset is $100 + 6 + 2 * 10 + 4 * 100 = $2AA.
    const OffsetCase cases[] = {
        {"byte, k 0, index 7", B, 0, 0, {}, {}, 7, 0x107, 7, 0},
        {"word, k 0, index 7", W, 0, 0, {}, {}, 7, 0x10E, 14, 0},
        {"string of 20, k 0, index 3", S, 0, 20, {}, {}, 3, 0x13C, 60, 0},
        {"string of 16, k 0, index 2", S, 0, 16, {}, {}, 2, 0x120, 32, 0},
        {"byte, index -1 reaches dim_count", B, 0, 0, {}, {}, 0xFFFF, 0x0FF, 0xFFFF, 0},
        {"word, k 1, stride 40, (3, 5)", W, 1, 0, {40}, {3}, 5, 0x100 + 10 + 120, 10, 1},
        {"byte, k 2, strides 10 and 100, (4, 2, 6)", B, 2, 0, {10, 100}, {2, 4}, 6, 0x100 + 6 + 20 + 400, 6, 2},
        {"word, k 1, index -1 popped: its two's complement", W, 1, 0, {4}, {0xFFFF}, 1, 0x100 + 2 - 4, 2, 1},
        {"string of 8, k 1, stride 80, (2, 3)", S, 1, 8, {80}, {2}, 3, 0x100 + 24 + 160, 24, 1},
    };
    for (const OffsetCase& c : cases) {
        TargetRig rig;
        rig.dim(kObject0Record, 0x100, c.k, c.elem_size, c.strides);
        // The stack grows downwards, so A4 is lowered by the whole list first and entry 0 then
        // lands on top.
        cpu.a[4] = kValueStackTop - 2 * static_cast<uint32_t>(c.stack.size());
        for (size_t i = 0; i < c.stack.size(); ++i) mem_write16(cpu.a[4] + 2 * static_cast<uint32_t>(i), c.stack[i]);
        cpu.d[0] = 0x100;
        cpu.d[7] = c.d7;
        // The patterns in D3 and A1 show whether the routine preserves registers its callers may
        // be using.
        cpu.d[3] = 0x33333333;
        cpu.a[1] = 0x11111111;
        ASSERT_TRUE(rig.call(c.routine)) << c.what;
        EXPECT_EQ(cpu.d[0] & 0xFFFF, c.offset) << c.what;
        EXPECT_EQ(cpu.d[7], c.d7_after) << c.what;
        EXPECT_EQ(cpu.a[4], kValueStackTop - 2 * (static_cast<uint32_t>(c.stack.size()) - c.popped)) << c.what;
        // The low word of D1 ends at -1, the value at which a 68000 DBF loop counter runs out,
        // also when there is no stride to walk.
        EXPECT_EQ(cpu.d[1] & 0xFFFF, 0xFFFFu) << c.what;
        EXPECT_EQ(cpu.d[3], 0x33333333u) << c.what;
        EXPECT_EQ(cpu.a[1], 0x11111111u) << c.what;
        EXPECT_EQ(cpu.a[6], kObject0Record) << c.what;
        if (c.routine == S && c.k == 0) EXPECT_EQ(cpu.d[2] & 0xFFFF, c.elem_size) << c.what;
    }
}

TEST(DimArrayTest, WritesTheCountTheElementSizeAndTheStridesBelowTheArray) {
    TargetRig rig;
    // The window runs from 16 bytes below the array to 15 above its start, so a stray write close
    // by fails the comparison too.
    std::vector<uint8_t> before = peek_bytes(kObject0Record + 0x40 - 16, 32);
    ASSERT_TRUE(rig.run("dim_array $40 20")) << rig.listing;
    std::vector<uint8_t> after = peek_bytes(kObject0Record + 0x40 - 16, 32);
    before[14] = 20;   // elem_size at w - 2
    before[15] = 0;    // dim_count at w - 1
    EXPECT_EQ(after, before);
    EXPECT_EQ(cpu.a[3], rig.code + 5);

    ASSERT_TRUE(rig.run("dim_array $81 0 40 $1234")) << rig.listing;   // an odd offset
    // Strides run downwards from the array: 40 at w - 4, then $1234 at w - 6, under the element
    // size 0 and the count 2.
    EXPECT_EQ(peek_bytes(kObject0Record + 0x81 - 6, 6), (std::vector<uint8_t>{0x12, 0x34, 0, 40, 0, 2}));
    EXPECT_EQ(cpu.a[3], rig.code + 9);
}

// A descriptor of 128 or more extra dimensions is read with its count
// unsigned, as dim_array writes it: 130 strides written, 130 indices popped.
TEST(DimArrayTest, ACountOf128OrMoreIsReadUnsigned) {
    // Read as a signed byte, 130 would be -126 and the loop over the strides would go wrong. With
    // strides and indices of 1, each pair adds 1, which gives the 130 checked at the end.
    TargetRig rig;
    std::string text = "dim_array $300 0";
    for (int j = 0; j < 130; ++j) text += " 1";
    ASSERT_TRUE(rig.run(text)) << rig.listing;
    EXPECT_EQ(mem_read8(kObject0Record + 0x300 - 1), 130u);
    EXPECT_EQ(cpu.a[3], rig.code + 5 + 260);
    // 130 indices of one word each take 260 bytes.
    cpu.a[4] = kValueStackTop - 260;
    for (uint32_t i = 0; i < 130; ++i) mem_write16(cpu.a[4] + 2 * i, 1);
    cpu.d[0] = 0x300;
    cpu.d[7] = 0;
    ASSERT_TRUE(rig.call(kVmElemByteOffset));
    EXPECT_EQ(cpu.a[4], kValueStackTop);
    EXPECT_EQ(cpu.d[0] & 0xFFFF, 0x300u + 130);
}

struct SwitchCase {
    int16_t value;
    const char* lands;   // label, or "after" for the byte after the table
};

TEST(SwitchTest, CaseTable) {
    const SwitchCase cases[] = {
        {-20, "after"},   // below the first case: only the first pair is read
        {-5, "first"}, {0, "second"}, {3, "after"},   // between two cases
        {7, "third"}, {8, "after"}, {32767, "after"},
    };
    for (uint32_t origin : {0u, 1u}) {
        for (const SwitchCase& c : cases) {
            TargetRig rig;
            // Each label gets a byte of its own, so no two landing places share an address.
            std::string text = "switch lit_word " + std::to_string(c.value) +
                               " -5 first 0 second 7 third\n"
                               "after: raw 0\nfirst: raw 0\nsecond: raw 0\nthird: raw 0\n";
            // A planted D6 shows that switch, unlike assign, does not save the old D7 there.
            cpu.d[6] = 0x6666;
            ASSERT_TRUE(rig.run(text, origin)) << rig.listing;
            EXPECT_EQ(cpu.a[3], rig.label(c.lands)) << c.value << " origin " << origin << "\n" << rig.listing;
            EXPECT_EQ(rig.d7(), static_cast<uint16_t>(c.value));
            EXPECT_EQ(rig.d6(), 0x6666) << "switch leaves D6 alone";
        }
    }
}

TEST(SwitchTest, ThePadByteLiesThereExactlyWhenTheByteAfterTheCountIsOdd) {
    for (uint32_t origin : {0u, 1u}) {
        TargetRig rig;
        // The statement is 1 + 3 + 1 bytes before the table: the table's first
        // byte is odd from an even origin, so a pad byte is put in.
        ASSERT_TRUE(rig.run("switch lit_word 4 4 hit\nraw 0\nhit: raw 0\n", origin)) << rig.listing;
        EXPECT_EQ(cpu.a[3], rig.label("hit")) << origin;
        // With an even start, code + 5 is odd and a pad byte follows, so hit lies at code + 11;
        // with an odd start there is none and it lies at code + 10.
        uint32_t pad = ((rig.code + 5) & 1) ? 1 : 0;
        EXPECT_EQ(rig.label("hit"), rig.code + 5 + pad + 4 + 1) << origin << "\n" << rig.listing;
    }
}

// The count byte holds the number of pairs less one. The miss must land right behind the single
// pair, not read the following bytes as another.
TEST(SwitchTest, WithNZeroExactlyOnePairIsRead) {
    TargetRig rig;
    ASSERT_TRUE(rig.run("switch lit_byte 9 9 hit\nraw 0\nhit: raw 0\n")) << rig.listing;
    EXPECT_EQ(cpu.a[3], rig.label("hit"));
    ASSERT_TRUE(rig.run("switch lit_byte 8 9 hit\nafter: raw 0\nhit: raw 0\n")) << rig.listing;
    EXPECT_EQ(cpu.a[3], rig.label("after"));
}

// d7 is what the statement leaves: twice the index when an entry is taken, the plain sum when none
// is.
struct IndexedCase {
    int16_t value, bias;
    const char* lands;
    uint16_t d7;
};

// For 6 with bias -5 the index is 1, doubled to 2 as the byte offset of a word entry. For 8 the
// sum 3 exceeds n = 2, so the jump is not taken and 3 stays undoubled. 32767 + 1 becomes $8000,
// which counts as negative and misses as well.
TEST(JumpIndexedTest, CaseTable) {
    // Three entries, n = 2.
    const IndexedCase cases[] = {
        {5, -5, "e0", 0}, {6, -5, "e1", 2}, {7, -5, "e2", 4},
        {8, -5, "after", 3},               // n + 1
        {4, -5, "after", 0xFFFF},          // negative
        {32767, 1, "after", 0x8000},       // the sum wraps negative
        {-1, 1, "e0", 0},
    };
    for (uint32_t origin : {0u, 1u}) {
        for (const IndexedCase& c : cases) {
            TargetRig rig;
            std::string text = "jump_indexed lit_word " + std::to_string(c.value) + " " + std::to_string(c.bias) +
                               " e0 e1 e2\nafter: raw 0\ne0: raw 0\ne1: raw 0\ne2: raw 0\n";
            ASSERT_TRUE(rig.run(text, origin)) << rig.listing;
            EXPECT_EQ(cpu.a[3], rig.label(c.lands)) << c.value << "+" << c.bias << "\n" << rig.listing;
            EXPECT_EQ(rig.d7(), c.d7) << c.value << "+" << c.bias;
        }
    }
}

}  // namespace
