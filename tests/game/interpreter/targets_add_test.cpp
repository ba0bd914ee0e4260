/*
 * Runs add_assign and sub_assign statements on an emulated 68000 and checks the stored sum, the
 * condition codes, D7 and the stack and code pointers. A test builds a TargetRig, plants operands
 * in the object records, runs a statement given as assembler text and reads memory and registers
 * back. The registers and memory are global state, so they are set after the rig is built and
 * before rig.run. Unless a test points A6 elsewhere, object 0 is the running object and own_
 * targets land in its record. sub_assign is an addition of the negated amount, which explains its
 * flags and the D7 it leaves.
 */
#include "targets_test_util.h"

using tgtest::flags;
using tgtest::kObject0Record;
using tgtest::kObject1Record;
using tgtest::kObject2Record;
using tgtest::show;
using tgtest::TargetRig;

namespace {

// For a byte target just the low bytes of before and after count, though both fields are words.
struct AddCase {
    const char* statement;   // add_assign or sub_assign with its item
    const char* target;
    bool byte;
    uint16_t before, after;
    const char* flags;       // X N Z V C as the addition leaves them
};

// The condition codes that the loop statements test are those of the 68000
// ADD of the target's width on the stored sum.
TEST(AddTargetsTest, NumberTargetsAddInPlaceWithTheConditionCodesOfTheAddition) {
    // The subtracting rows show an addition's flags. For 3 - 5 on a byte the amount becomes $FFFB,
    // and $03 + $FB = $FE carries nothing, so X and C stay clear where a 68000 SUB would set them
    // for the borrow. In the last row $90 + $80 = $110 stores $10: two negative bytes give a
    // positive one, hence V beside X and C.
    const AddCase cases[] = {
        {"add_assign lit_byte 1", "own_byte 4", true, 0xFF, 0x00, "X-Z-C"},
        {"add_assign lit_byte 1", "own_word 4", false, 0x7FFF, 0x8000, "-N-V-"},
        {"add_assign lit_byte 1", "own_word 5", false, 0xFFFF, 0x0000, "X-Z-C"},   // odd offset
        {"add_assign lit_byte 2", "own_byte_short 250", true, 0x7F, 0x81, "-N-V-"},
        {"sub_assign lit_byte 5", "own_byte 4", true, 0x03, 0xFE, "-N---"},
        {"sub_assign lit_byte 5", "own_word 4", false, 0x0003, 0xFFFE, "-N---"},
        {"sub_assign lit_byte 1", "own_word_short 4", false, 0x0000, 0xFFFF, "-N---"},
        {"sub_assign lit_word -32768", "own_word 4", false, 0x0001, 0x8001, "-N---"},   // adds $8000
        {"add_assign lit_byte -1", "global_word 6", false, 0x0001, 0x0000, "X-Z-C"},
        {"add_assign lit_byte -1", "global_byte 6", true, 0x00, 0xFF, "-N---"},
        {"add_assign lit_word 300", "other_word $10 8", false, 0x0100, 0x022C, "-----"},
        {"add_assign lit_word $0180", "other_byte $10 8", true, 0x90, 0x10, "X--VC"},   // the low byte only
    };
    for (const AddCase& c : cases) {
        TargetRig rig;
        // A6 holds the running object's record and D5 its id; without this the own_ targets would
        // hit object 0 and could not be told from the global_ ones.
        cpu.a[6] = kObject1Record;
        cpu.d[5] = 6;
        // An other_ target names a word of the running object that holds an id: 12 here, which
        // leads to object 2's record.
        mem_write16(kObject1Record + 0x10, 12);
        std::string text = std::string(c.statement) + " " + c.target;
        // rfind with position 0 tests for a prefix, as it can match at the start alone.
        uint32_t base = std::string(c.target).rfind("global", 0) == 0  ? kObject0Record
                        : std::string(c.target).rfind("other", 0) == 0 ? kObject2Record
                                                                       : kObject1Record;
        // The offset is the target's last number.
        uint32_t offset = static_cast<uint32_t>(std::stoul(std::string(c.target).substr(std::string(c.target).rfind(' ') + 1)));
        // stoul reads decimal, so the last number of a target in this table must be written
        // without a $ sign.
        uint32_t address = base + offset;
        if (c.byte) mem_write8(address, c.before);
        else mem_write16(address, c.before);
        // A marker just past the target shows a store that is too wide, such as a word written for
        // a byte target.
        mem_write8(address + (c.byte ? 1 : 2), 0xEE);
        ASSERT_TRUE(rig.run(text)) << text << "\n" << rig.listing;
        EXPECT_EQ(c.byte ? mem_read8(address) : mem_read16(address), c.after) << text;
        EXPECT_EQ(mem_read8(address + (c.byte ? 1 : 2)), 0xEEu) << text;
        EXPECT_EQ(show(flags()), c.flags) << text;
        // A3 is the interpreter's read position; it must rest behind the last operand byte or the
        // next statement would be read from the wrong place.
        EXPECT_EQ(cpu.a[3], rig.code_end) << text;
    }
}

// 10 + $FFFD wraps to 7 in memory, while D7 still holds $FFFD, the negated 3.
TEST(AddTargetsTest, TheAmountStaysInD7NotTheSum) {
    TargetRig rig;
    mem_write16(kObject0Record + 4, 10);
    ASSERT_TRUE(rig.run("sub_assign lit_byte 3 own_word 4"));
    EXPECT_EQ(mem_read16(kObject0Record + 4), 7u);
    EXPECT_EQ(rig.d7(), 0xFFFD);
}

struct AppendCase {
    const char* old_text;
    const char* text;
    const char* joined;
};

TEST(AddTargetsTest, StringTargetsAppendAndLeaveZSetAndNVCClear) {
    // The empty strings cover both ends: nothing to append, and nothing to append to.
    const AppendCase cases[] = {{"AB", "CD", "ABCD"}, {"AB", "", "AB"}, {"", "XY", "XY"}};
    const char* targets[] = {"own_string $20", "own_string_short $20", "global_string $20", "other_string $10 $20"};
    for (const char* target : targets)
        for (const AppendCase& c : cases) {
            TargetRig rig;
            cpu.a[6] = kObject1Record;
            cpu.d[5] = 6;
            mem_write16(kObject1Record + 0x10, 12);
            // The second letter parts "other" from "own", which share their first.
            uint32_t base = target[0] == 'g' ? kObject0Record : target[1] == 't' ? kObject2Record : kObject1Record;
            // The '#' filler lies beyond the NUL written next. If the first append forgot its own
            // NUL, text_at would read on into the filler and the comparison would fail.
            rig.put_text(base + 0x20, std::string(c.old_text) + std::string(8, '#'));
            mem_write8(base + 0x20 + std::string(c.old_text).size(), 0);
            for (const char* statement : {"add_assign", "sub_assign"}) {
                rig.put_text(base + 0x20, c.old_text);
                std::string text = std::string(statement) + " \"" + c.text + "\" " + target;
                // X is left as the target found it: for sub_assign as the negation set it.
                cpu.flag_x = true;
                // A 68000 NEG of zero clears X and of any other value sets it, so zero makes the
                // sub_assign row differ from the planted X that add_assign keeps.
                cpu.d[7] = 0;
                ASSERT_TRUE(rig.run(text)) << text << "\n" << rig.listing;
                EXPECT_EQ(rig.text_at(base + 0x20), c.joined) << text;
                EXPECT_EQ(show(flags()), statement[0] == 'a' ? "X-Z--" : "--Z--") << text;
            }
        }
}

// Copying straight from the variable would overwrite its NUL with the first 'A' and never meet an
// end, so the source text must be held apart from the target.
TEST(AddTargetsTest, AppendingAVariableToItselfDoublesIt) {
    TargetRig rig;
    rig.put_text(kObject0Record + 0x20, "ABC");
    ASSERT_TRUE(rig.run("add_assign own_string $20 own_string $20"));
    EXPECT_EQ(rig.text_at(kObject0Record + 0x20), "ABCABC");
}

TEST(AddTargetsTest, IndexedElementAddsLeaveTheValueStackWhereItWas) {
    TargetRig rig;
    rig.dim(kObject0Record, 0x40, 1, 0, {20});
    // Strides count bytes: index (2, 5) lies 2 * 20 + 5 * 2 = 50 bytes into the array, and $00FF +
    // $0101 gives $0200.
    mem_write16(kObject0Record + 0x40 + 2 * 5 + 20 * 2, 0x00FF);
    ASSERT_TRUE(rig.run("add_assign lit_word $0101 indexed ( lit_byte 2 push lit_byte 5 ) own_word_elem $40")) << rig.listing;
    EXPECT_EQ(mem_read16(kObject0Record + 0x40 + 10 + 40), 0x0200u);
    // Both the amount pushed by the index group and the first index must have been popped.
    EXPECT_EQ(cpu.a[4], kValueStackTop);
    EXPECT_EQ(rig.d7(), 0x0101);
    // A loop's -1 counts a byte element down, and the sum's Z reaches the loop.
    rig.dim(kObject0Record, 0x80, 0, 0, {});
    mem_write8(kObject0Record + 0x83, 1);
    ASSERT_TRUE(rig.run("sub_assign lit_byte 1 indexed ( lit_byte 3 ) own_byte_elem $80"));
    EXPECT_EQ(mem_read8(kObject0Record + 0x83), 0u);
    EXPECT_TRUE(cpu.flag_z);
    // A string element of another object's array: appended, the pushed word removed.
    rig.dim(kObject2Record, 0x60, 0, 12, {});
    mem_write16(kObject0Record + 0x10, 12);
    // Elements of 12 bytes put index 2 at byte 24.
    rig.put_text(kObject2Record + 0x60 + 24, "AB");
    ASSERT_TRUE(rig.run("add_assign \"CD\" indexed ( lit_byte 2 ) other_string_elem $60 $10"));
    EXPECT_EQ(rig.text_at(kObject2Record + 0x60 + 24), "ABCD");
    EXPECT_EQ(cpu.a[4], kValueStackTop);
    EXPECT_TRUE(cpu.flag_z);
}

TEST(AddTargetsTest, PushAddsNothingAndPushesTheNegatedAmountForSubAssign) {
    TargetRig rig;
    ASSERT_TRUE(rig.run("sub_assign lit_byte 4 push"));
    EXPECT_EQ(cpu.a[4], kValueStackTop - 2);
    EXPECT_EQ(mem_read16(kValueStackTop - 2), 0xFFFCu);
    // The first character, X, is cut off, so this test makes no demand on it.
    EXPECT_EQ(show(flags()).substr(1), "N---");
}

// Through an id of no live object nothing is added; the Z flag is set, so a
// loop statement on such a target ends instead of running for ever.
TEST(AddTargetsTest, TargetsThroughAnIdOfNoLiveObjectAddNothingAndLeaveZSet) {
    // In turn: a negative id, one between two table entries, a free entry and one past the table.
    for (int16_t id : {-1, 5, 18, 30}) {
        TargetRig rig;
        mem_write16(kObject0Record + 0x14, static_cast<uint16_t>(id));
        // The low 1 KB holds the 68000's exception vectors, which a write through a free entry's
        // base of 0 would damage.
        std::vector<uint8_t> low = peek_bytes(0, 0x400);
        for (const char* target : {"other_word $14 4", "other_byte $14 4", "other_string $14 4"}) {
            std::string text = std::string("add_assign lit_byte -1 ") + target;
            ASSERT_TRUE(rig.run(text)) << text;
            EXPECT_TRUE(cpu.flag_z) << text << " " << id;
            EXPECT_EQ(cpu.a[3], rig.code_end) << text;
        }
        ASSERT_TRUE(rig.run("add_assign lit_byte -1 indexed ( lit_byte 1 ) other_word_elem $40 $14"));
        EXPECT_TRUE(cpu.flag_z) << id;
        EXPECT_EQ(cpu.a[4], kValueStackTop) << id;
        // The amount is popped back into D7 even though no addition takes place.
        EXPECT_EQ(rig.d7(), 0xFFFF) << id;
        ASSERT_TRUE(rig.run("add_assign \"S\" indexed ( lit_byte 1 ) other_string_elem $40 $14"));
        EXPECT_EQ(cpu.a[4], kValueStackTop) << id;
        EXPECT_EQ(peek_bytes(0, 0x400), low) << id;
    }
}

}  // namespace
