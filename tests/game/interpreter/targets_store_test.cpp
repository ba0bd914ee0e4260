#include "targets_test_util.h"

using tgtest::kObject0Record;
using tgtest::kObject1Record;
using tgtest::kObject2Record;
using tgtest::TargetRig;

namespace {

// Object 6 runs in these tests; its word at +$10 holds the id 12, at +$12 its
// own id 6.
void run_as_object_6() {
    cpu.a[6] = kObject1Record;
    cpu.d[5] = 6;
    mem_write16(kObject1Record + 0x10, 12);
    mem_write16(kObject1Record + 0x12, 6);
}

struct NumberStore {
    const char* target;
    uint32_t address;               // first byte written
    std::vector<uint8_t> bytes;     // what lies there afterwards
    uint32_t operand_bytes;         // code and operands
};

TEST(StoreTargetsTest, NumberTargetsWriteTheLowByteOrWordAtTheirBase) {
    const NumberStore cases[] = {
        {"own_byte 4", kObject1Record + 4, {0x34, 0xEE}, 3},
        {"own_word 4", kObject1Record + 4, {0x12, 0x34, 0xEE}, 3},
        {"own_word 7", kObject1Record + 7, {0x12, 0x34, 0xEE}, 3},            // an odd offset
        {"own_word $FFEA", kObject1Record - 0x16, {0x12, 0x34}, 3},           // current_view
        {"own_byte_short $FF", kObject1Record + 255, {0x34, 0xEE}, 2},        // +255, never -1
        {"own_word_short $FF", kObject1Record + 255, {0x12, 0x34, 0xEE}, 2},
        {"global_byte 4", kObject0Record + 4, {0x34, 0xEE}, 3},
        {"global_word 9", kObject0Record + 9, {0x12, 0x34, 0xEE}, 3},
        {"other_byte $10 4", kObject2Record + 4, {0x34, 0xEE}, 5},
        {"other_word $10 $FFF0", kObject2Record - 0x10, {0x12, 0x34, 0xEE}, 5},
        {"other_word $12 4", kObject1Record + 4, {0x12, 0x34, 0xEE}, 5},      // its own id: as own_word
    };
    for (const NumberStore& c : cases) {
        TargetRig rig;
        run_as_object_6();
        for (uint32_t i = 0; i < c.bytes.size(); ++i) mem_write8(c.address + i, 0xEE);
        cpu.d[7] = 0xABCD1234;
        ASSERT_TRUE(rig.run(std::string("assign lit_word $1234 ") + c.target)) << c.target << "\n" << rig.listing;
        EXPECT_EQ(peek_bytes(c.address, static_cast<uint32_t>(c.bytes.size())), c.bytes) << c.target;
        EXPECT_EQ(cpu.d[7], 0xABCD1234u) << c.target << ": D7 keeps the assigned number, upper word as it was";
        EXPECT_EQ(rig.d6(), 0x1234) << c.target << ": D6 holds the D7 of before the statement";
        EXPECT_EQ(cpu.a[3], rig.code + 4 + c.operand_bytes) << c.target;
        EXPECT_EQ(cpu.a[6], kObject1Record) << c.target;
        EXPECT_EQ(cpu.a[4], kValueStackTop) << c.target;
    }
}

TEST(StoreTargetsTest, PushLowersTheValueStackByOneWord) {
    TargetRig rig;
    ASSERT_TRUE(rig.run("assign lit_word -2 push")) << rig.listing;
    EXPECT_EQ(cpu.a[4], kValueStackTop - 2);
    EXPECT_EQ(mem_read16(kValueStackTop - 2), 0xFFFEu);
    EXPECT_EQ(cpu.a[3], rig.code + 5);
}

struct StringStore {
    const char* target;
    uint32_t address;
};

TEST(StoreTargetsTest, StringTargetsCopyTheTextAndItsNulOverTheOldText) {
    const StringStore cases[] = {
        {"own_string $20", kObject1Record + 0x20},
        {"own_string_short $21", kObject1Record + 0x21},
        {"global_string $20", kObject0Record + 0x20},
        {"other_string $10 $20", kObject2Record + 0x20},
    };
    for (const StringStore& c : cases) {
        TargetRig rig;
        run_as_object_6();
        rig.put_text(c.address, "WXYZ");
        ASSERT_TRUE(rig.run(std::string("assign \"AB\" ") + c.target)) << c.target << "\n" << rig.listing;
        EXPECT_EQ(peek_bytes(c.address, 5), (std::vector<uint8_t>{'A', 'B', 0, 'Z', 0})) << c.target;
        // The empty text writes one NUL and nothing else.
        ASSERT_TRUE(rig.run(std::string("assign \"\" ") + c.target)) << c.target;
        EXPECT_EQ(peek_bytes(c.address, 5), (std::vector<uint8_t>{0, 'B', 0, 'Z', 0})) << c.target;
    }
}

TEST(StoreTargetsTest, EachStoreExchangesTheAccumulatorAndTheStoreBufferOnceAlsoForNumbers) {
    TargetRig rig;
    const uint32_t x = kStringBuffers, y = kStringBuffers + 0x100, z = kStringBuffers + 0x200;
    ASSERT_TRUE(rig.run("assign \"TEXT\" own_string $40"));
    EXPECT_EQ(mem_read32(kStringStore), x);   // the text just built
    EXPECT_EQ(mem_read32(kStringAcc), z);
    EXPECT_EQ(mem_read32(kStringLeft), y);
    EXPECT_EQ(rig.store_text(), "TEXT");
    ASSERT_TRUE(rig.run("assign lit_byte 1 own_word 0"));
    EXPECT_EQ(mem_read32(kStringAcc), x);
    EXPECT_EQ(mem_read32(kStringStore), z);
}

// A word array with one extra dimension: the bytes of the statement are the
// value item, $38, the first index, push, the second index, $3A, the target.
TEST(StoreTargetsTest, IndexedElementStoresLeaveTheValueStackWhereItWas) {
    TargetRig rig;
    run_as_object_6();
    rig.dim(kObject1Record, 0x40, 1, 0, {40});
    cpu.a[4] = kValueStackTop - 8;   // something of the turn lies on the stack already
    ASSERT_TRUE(rig.run("assign lit_word $BEEF indexed ( lit_byte 3 push lit_byte 5 ) own_word_elem $40")) << rig.listing;
    EXPECT_EQ(mem_read16(kObject1Record + 0x40 + 10 + 120), 0xBEEFu);
    EXPECT_EQ(cpu.a[4], kValueStackTop - 8);
    EXPECT_EQ(rig.d7(), 0xBEEF);   // the value it popped
    EXPECT_EQ(cpu.a[3], rig.code_end);

    // A string element of a global array (element size 16), index (1, 2),
    // stride 48: 48 + 32 bytes into the array of object 0.
    rig.dim(kObject0Record, 0x100, 1, 16, {48});
    ASSERT_TRUE(rig.run("assign \"ELEMENT\" indexed ( lit_byte 1 push lit_byte 2 ) global_string_elem $100")) << rig.listing;
    EXPECT_EQ(rig.text_at(kObject0Record + 0x100 + 80), "ELEMENT");
    EXPECT_EQ(cpu.a[4], kValueStackTop - 8);
    EXPECT_EQ(cpu.d[7], 32u);   // the last index times the element size

    // A byte element of another object's array without extra dimensions.
    rig.dim(kObject2Record, 0x30, 0, 0, {});
    ASSERT_TRUE(rig.run("assign lit_word $1277 indexed ( lit_byte 9 ) other_byte_elem $30 $10")) << rig.listing;
    EXPECT_EQ(mem_read8(kObject2Record + 0x39), 0x77u);
    EXPECT_EQ(cpu.a[4], kValueStackTop - 8);
}

TEST(StoreTargetsTest, AStringElementTargetAfterTheValueTakesItsIndexFromD7AndPopsNothing) {
    TargetRig rig;
    rig.dim(kObject0Record, 0x60, 0, 16, {});
    cpu.d[7] = 2;
    ASSERT_TRUE(rig.run("assign \"HI\" own_string_elem $60"));
    EXPECT_EQ(rig.text_at(kObject0Record + 0x60 + 32), "HI");
    EXPECT_EQ(cpu.a[4], kValueStackTop);
    cpu.d[7] = 0;
    ASSERT_TRUE(rig.run("assign \"LO\" own_string_elem_short $60"));
    EXPECT_EQ(rig.text_at(kObject0Record + 0x60), "LO");
}

TEST(StoreTargetsTest, AnIndexedTargetThatIsNoElementLeavesThePushedWord) {
    TargetRig rig;
    ASSERT_TRUE(rig.run("assign lit_word 77 indexed ( lit_byte 4 ) own_word $50"));
    EXPECT_EQ(mem_read16(kObject0Record + 0x50), 4u);   // the group's value
    EXPECT_EQ(cpu.a[4], kValueStackTop - 2);
    EXPECT_EQ(mem_read16(kValueStackTop - 2), 77u);
}

// Ids that name no live object: -1, an id between entries, an id past the
// table, a free entry. Nothing is written (a free entry's base 0 would reach
// the exception vectors), the operands are read and the pops made.
TEST(StoreTargetsTest, TargetsThroughAnIdOfNoLiveObjectWriteNothing) {
    const int16_t ids[] = {-1, 7, 24, 600, 18};
    for (int16_t id : ids) {
        TargetRig rig;
        run_as_object_6();
        mem_write16(kObject1Record + 0x14, static_cast<uint16_t>(id));
        std::vector<uint8_t> low = peek_bytes(0, 0x400);
        std::vector<uint8_t> table = peek_bytes(tgtest::kObjectTableArea - 0x10, 0x40);
        ASSERT_TRUE(rig.run("assign lit_word $1234 other_word $14 4")) << id;
        EXPECT_EQ(cpu.a[3], rig.code_end) << id;
        ASSERT_TRUE(rig.run("assign \"TEXT\" other_string $14 4")) << id;
        EXPECT_EQ(cpu.a[3], rig.code_end) << id;
        // A number element target still pops its value; a string element pops nothing.
        cpu.a[4] = kValueStackTop - 2;
        mem_write16(kValueStackTop - 2, 0x5555);
        ASSERT_TRUE(rig.run("assign lit_word 3 other_word_elem $40 $14")) << id;
        EXPECT_EQ(cpu.a[4], kValueStackTop) << id;
        EXPECT_EQ(rig.d7(), 0x5555) << id;
        EXPECT_EQ(cpu.a[3], rig.code_end) << id;
        ASSERT_TRUE(rig.run("assign lit_word 77 indexed ( lit_byte 2 ) other_string_elem $40 $14")) << id;
        EXPECT_EQ(cpu.a[4], kValueStackTop) << id;
        ASSERT_TRUE(rig.run("assign lit_word 77 indexed ( lit_byte 2 ) other_byte_elem $40 $14")) << id;
        EXPECT_EQ(cpu.a[4], kValueStackTop) << id;
        EXPECT_EQ(peek_bytes(0, 0x400), low) << id;
        EXPECT_EQ(peek_bytes(tgtest::kObjectTableArea - 0x10, 0x40), table) << id;
        EXPECT_EQ(cpu.a[6], kObject1Record) << id;
    }
}

// The end of a group as the target: the assign statement ended by jumping
// into the store, so the long removed is the dispatch loop's return and the
// run ends; A3 rests after the $3A byte and nothing is stored.
TEST(StoreTargetsTest, EndGroupAsTheTargetEndsTheRun) {
    TargetRig rig;
    mem_write16(kObject0Record, 0x1111);
    bytecode::Program p = bytecode::assemble("assign lit_byte 9 end_group\nassign lit_byte 8 own_word 0\n", tgtest::kCodeArea);
    ASSERT_TRUE(p.ok()) << p.listing();
    poke_bytes(tgtest::kCodeArea, p.code);
    uint32_t sp = cpu.a[7];
    mem_write32(kStartupSp, sp);            // where the scheduler runs
    m68k_push32(tgtest::kReturnSentinel);   // the scheduler's return
    m68k_push32(tgtest::kDispatchReturn);   // the dispatch loop's
    cpu.a[3] = tgtest::kCodeArea + 1;
    cpu.pc = kOpAssign;
    ASSERT_TRUE(tgtest::run_until_return(rig.h));
    EXPECT_EQ(cpu.a[7], sp);
    EXPECT_EQ(cpu.a[3], tgtest::kCodeArea + 4);
    EXPECT_EQ(mem_read16(kObject0Record), 0x1111u);
    EXPECT_EQ(rig.d7(), 9);
}

}  // namespace
