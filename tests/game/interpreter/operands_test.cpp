/*
 * Runs operand items one at a time through vmtest::Rig and checks what they leave in the machine:
 * a number in the low word of D7, or a text in the buffer that kStringAcc points to, with A3 just
 * past the item's bytes. Literals come first, then variables of the running object, of object 0
 * and of an object named by an id variable, then array elements. Registers and memory set before
 * an eval are still in place when the item runs, so the tests plant markers there to show what an
 * item must not touch.
 */
#include "vm_test_util.h"

using vmtest::kObject0Record;
using vmtest::kObject1Record;
using vmtest::kObject2Record;
using vmtest::Rig;

namespace {

struct LiteralCase {
    const char* item;
    uint16_t d7;
    uint32_t length;   // bytes the item takes
};

TEST(OperandsTest, LiteralsSignExtendBytesAndReadWordsHighFirst) {
    Rig rig;
    const LiteralCase cases[] = {
        {"lit_byte $FF", 0xFFFF, 2}, {"lit_byte $7F", 0x007F, 2}, {"lit_byte $80", 0xFF80, 2},
        {"lit_word $8000", 0x8000, 3}, {"lit_word 5", 0x0005, 3},
    };
    for (const LiteralCase& c : cases) {
        // The marker in the upper half shows whether an item writes only the low word: lit_byte
        // $FF must turn $ABCD0000 into $ABCDFFFF.
        cpu.d[7] = 0xABCD0000;
        ASSERT_TRUE(rig.eval(c.item)) << c.item;
        EXPECT_EQ(rig.d7(), c.d7) << c.item;
        EXPECT_EQ(cpu.d[7] >> 16, 0xABCDu) << c.item << ": the upper word stays";
        // One code byte plus the value: two bytes in all for lit_byte, three for lit_word.
        EXPECT_EQ(cpu.a[3], vmtest::kCodeArea + c.length) << c.item;
    }
}

TEST(OperandsTest, TheEmptyTextLeavesOneNulAndTakesTwoBytes) {
    Rig rig;
    rig.set_acc_text("old text");
    cpu.d[7] = 0x1234;
    ASSERT_TRUE(rig.eval("lit_string \"\""));
    EXPECT_EQ(rig.acc(), "");
    EXPECT_EQ(mem_read8(mem_read32(kStringAcc) + 1), 'l');   // the bytes after the NUL stay
    // The code byte and the text's closing NUL.
    EXPECT_EQ(cpu.a[3], vmtest::kCodeArea + 2);
    // A text item leaves the number in D7 alone.
    EXPECT_EQ(rig.d7(), 0x1234);
}

struct VariableCase {
    const char* item;
    uint16_t d7;
};

TEST(OperandsTest, VariablesOfTheOwnObjectObjectZeroAndAnotherObject) {
    Rig rig;
    // Object 6 runs (A6); its id variable at +$10 holds 12 or its own id 6.
    cpu.a[6] = kObject1Record;
    // Changed together with A6, so that both registers speak of the same running object.
    cpu.d[5] = 6;
    // $80 and $7F lie on either side of the sign bit, so the first must widen to $FF80 and the
    // second stay $007F.
    mem_write8(kObject1Record + 0x04, 0x80);
    mem_write8(kObject1Record + 0x05, 0x7F);
    mem_write16(kObject1Record + 0x07, 0xBEEF);     // a word at an odd offset
    mem_write8(kObject1Record + 0xFF, 0x11);        // short offset $FF is +255
    // The three records hold different words at the same offset $20 ($2222, $0A0A and $0C0C), so
    // the result tells which object was read.
    mem_write16(kObject1Record + 0x20, 0x2222);
    mem_write16(kObject1Record + 0x10, 12);
    mem_write16(kObject1Record + 0x12, 6);
    mem_write16(kObject1Record + 0x14, 0);
    mem_write16(kObject0Record + 0x20, 0x0A0A);
    mem_write8(kObject0Record + 0x21, 0x0A);
    mem_write16(kObject2Record + 0x20, 0x0C0C);
    mem_write8(kObject2Record + 0x30, 0xF0);
    const VariableCase cases[] = {
        {"own_byte 4", 0xFF80},         {"own_byte 5", 0x007F},        {"own_word 7", 0xBEEF},
        {"own_word $FFF2", 6},          // the object_id field below the variables
        {"own_byte_short $FF", 0x0011}, {"own_word_short $20", 0x2222}, {"own_byte_short 4", 0xFF80},
        {"global_word $20", 0x0A0A},    {"global_byte $21", 0x000A},
        {"other_word $10 $20", 0x0C0C}, {"other_byte $10 $30", 0xFFF0},
        {"other_word $12 $20", 0x2222},  // its own id: the own variable
        {"other_word $14 $20", 0x0A0A},  // id 0: object 0
    };
    for (const VariableCase& c : cases) {
        ASSERT_TRUE(rig.eval(c.item)) << c.item << "\n" << rig.h.error();
        EXPECT_EQ(rig.d7(), c.d7) << c.item;
        EXPECT_EQ(cpu.a[3], rig.code_end) << c.item;
        // Reading from object 0 or 12 must leave A6 on the running object, or a later own item
        // would read the wrong record.
        EXPECT_EQ(cpu.a[6], kObject1Record) << c.item;
    }
}

TEST(OperandsTest, RunByObjectZeroGlobalAndOwnReadTheSameBytes) {
    Rig rig;
    mem_write16(kObject0Record + 0x44, 0x4321);
    ASSERT_TRUE(rig.eval("global_word $44"));
    // Kept aside because the next eval overwrites D7.
    uint16_t global = rig.d7();
    ASSERT_TRUE(rig.eval("own_word $44"));
    EXPECT_EQ(rig.d7(), global);
    // Two equal but wrong readings would pass the line above; the planted value rules that out.
    EXPECT_EQ(global, 0x4321);
}

TEST(OperandsTest, AStringVariableCopiesUpToItsNulOnly) {
    Rig rig;
    poke_bytes(kObject0Record + 0x40, {'A', 'B', 0, 'x', 'y', 0});
    // Longer than the text to be copied, so the tail shows where copying stops: A, B and the NUL
    // replace 1, 2 and 3, while 4 and 5 stay.
    rig.set_acc_text("12345");
    cpu.d[7] = 0x77;
    ASSERT_TRUE(rig.eval("own_string $40"));
    uint32_t acc = mem_read32(kStringAcc);
    EXPECT_EQ(peek_bytes(acc, 6), (std::vector<uint8_t>{'A', 'B', 0, '4', '5', 0}));
    EXPECT_EQ(rig.d7(), 0x77);
    for (const char* item : {"own_string_short $40", "global_string $40", "other_string $50 $40"}) {
        mem_write16(kObject0Record + 0x50, 0);   // id variable: object 0
        // Clears away the AB of the previous item, which would otherwise make this check pass
        // without any copy.
        rig.set_acc_text("zz");
        ASSERT_TRUE(rig.eval(item)) << item;
        EXPECT_EQ(rig.acc(), "AB") << item;
    }
}

TEST(OperandsTest, TextsLongerThanABufferAreCutAt255Characters) {
    Rig rig;
    // The text buffer takes 256 bytes, 255 characters and the NUL; the marker placed right behind
    // it would be damaged by a copy that runs over.
    uint32_t acc = mem_read32(kStringAcc), next = acc + 256;
    poke_bytes(next, {'N', 'E', 'X', 'T', 0});
    // A literal of 300 characters: 255 of them and the NUL; A3 still ends after it.
    std::string text(300, 'q');
    ASSERT_TRUE(rig.eval("lit_string \"" + text + "\""));
    EXPECT_EQ(rig.acc(), std::string(255, 'q'));
    EXPECT_EQ(mem_read8(acc + 255), 0);
    // The code byte, then 300 characters and their NUL: the cut applies to the copy, while A3
    // still passes over the whole literal.
    EXPECT_EQ(cpu.a[3], vmtest::kCodeArea + 1 + 301);
    EXPECT_EQ(rig.text_at(next), "NEXT");
    // A variable without a NUL in its first 300 bytes.
    std::vector<uint8_t> v(300, 'v');
    // With no NUL in reach, only the character limit can end this copy.
    poke_bytes(kObject0Record + 0x100, v);
    ASSERT_TRUE(rig.eval("own_string $100"));
    EXPECT_EQ(rig.acc(), std::string(255, 'v'));
    EXPECT_EQ(rig.text_at(next), "NEXT");
    // Exactly 255 characters are copied whole.
    std::string full(255, 'w');
    ASSERT_TRUE(rig.eval("lit_string \"" + full + "\""));
    EXPECT_EQ(rig.acc(), full);
}

// dim_array's descriptor below the array's first element: count, element size, strides.
void descriptor(uint32_t area, uint16_t array, uint8_t count, uint8_t elem_size, std::vector<uint16_t> strides) {
    // The descriptor grows downwards from the array. For an array at $200 with one stride, the
    // count is at $1FF, the element size at $1FE and the stride at $1FC; a second stride would go
    // to $1FA.
    mem_write8(area + array - 1, count);
    mem_write8(area + array - 2, elem_size);
    for (size_t j = 0; j < strides.size(); ++j) mem_write16(area + array - 4 - 2 * uint32_t(j), strides[j]);
}

TEST(OperandsTest, ElementsTakeTheLastIndexFromD7AndFurtherOnesFromTheValueStack) {
    Rig rig;
    // Byte array at $40, no extra dimension: ( 2, own_byte_elem $40 ) reads $42.
    descriptor(kObject0Record, 0x40, 0, 0, {});
    // The sign bit is set, so an element byte must widen as a plain byte variable does, to $FF9C.
    mem_write8(kObject0Record + 0x42, 0x9C);
    ASSERT_TRUE(rig.eval("(lit_byte 2 own_byte_elem $40)"));
    EXPECT_EQ(rig.d7(), 0xFF9C);
    EXPECT_EQ(cpu.a[3], rig.code_end);

    // String array of element size 16: index 2 is 32 bytes on, D7 ends 32.
    descriptor(kObject0Record, 0x80, 0, 16, {});
    poke_bytes(kObject0Record + 0x80 + 32, {'E', 'L', 0});
    ASSERT_TRUE(rig.eval("(lit_byte 2 own_string_elem $80)"));
    EXPECT_EQ(rig.acc(), "EL");
    EXPECT_EQ(cpu.d[7], 32u);

    // Word array with one extra dimension of stride 40: (3, 5) at $200 + 10 + 120.
    descriptor(kObject0Record, 0x200, 1, 0, {40});
    // The last index, 5, counts words and gives 10 bytes; the pushed 3 times the stride of 40
    // bytes gives 120. Together that is 130.
    mem_write16(kObject0Record + 0x200 + 130, 0x5A5A);
    // Starts the value stack from a known place, so that a leftover or an extra pop shows in A4
    // afterwards.
    cpu.a[4] = kValueStackTop;
    ASSERT_TRUE(rig.eval("(lit_byte 3 push lit_byte 5 own_word_elem $200)"));
    EXPECT_EQ(rig.d7(), 0x5A5A);
    EXPECT_EQ(cpu.a[4], kValueStackTop);   // the pushed index was popped
}

TEST(OperandsTest, GlobalAndOtherElementsReadTheDescriptorInTheArraysArea) {
    Rig rig;
    cpu.a[6] = kObject1Record;
    cpu.d[5] = 6;
    mem_write16(kObject1Record + 0x10, 12);     // id variable -> object 12
    descriptor(kObject0Record, 0x60, 0, 8, {});
    descriptor(kObject2Record, 0x60, 0, 4, {});
    // Index 1 with this size would land 99 bytes on, so using the running object's descriptor by
    // mistake gives a wrong text and a wrong D7.
    descriptor(kObject1Record, 0x60, 0, 99, {});   // never used
    poke_bytes(kObject0Record + 0x60 + 8, {'G', 0});
    poke_bytes(kObject2Record + 0x60 + 4, {'O', 0});
    // Byte and word elements step by their own width, whatever size the descriptor gives: index 1
    // reads $61 here despite size 8, and $62 in object 12 despite size 4.
    mem_write8(kObject0Record + 0x61, 0x21);
    mem_write16(kObject2Record + 0x62, 0x1234);
    // In element items the array's offset comes before the id variable's, as in $60 $10; plain
    // items such as other_word $10 $20 have the id variable first.
    struct Case {
        const char* item;
        const char* text;   // nullptr: a number
        uint16_t d7;
    } cases[] = {
        {"(lit_byte 1 global_string_elem $60)", "G", 8},
        {"(lit_byte 1 other_string_elem $60 $10)", "O", 4},
        {"(lit_byte 1 global_byte_elem $60)", nullptr, 0x21},
        {"(lit_byte 1 other_word_elem $60 $10)", nullptr, 0x1234},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(rig.eval(c.item)) << c.item << "\n" << rig.h.error();
        if (c.text) EXPECT_EQ(rig.acc(), c.text) << c.item;
        // After a text element D7 holds the byte offset into the array, index times element size:
        // 1 x 8 for object 0 and 1 x 4 for object 12.
        EXPECT_EQ(rig.d7(), c.d7) << c.item;
        EXPECT_EQ(cpu.a[6], kObject1Record) << c.item;
    }
}

}  // namespace
