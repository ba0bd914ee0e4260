/*
 * Checks the jump tables through which the interpreter finds the routine for an item's code, as
 * they stand in memory after a reset. An entry is a signed word holding the distance from the
 * start of its own table to the routine, and the item's code is the byte offset of that entry.
 */
#include "vm_test_util.h"

namespace {

// Signed, because a routine may lie below its table: a stored $FFF0 reads as -16.
int16_t word_at(uint32_t address) { return static_cast<int16_t>(mem_read16(address)); }

// The tables in the image lead every code of this layer's items to its routine.
TEST(InterpreterMapTest, TheDispatchTablesReachThisLayersItems) {
    Harness h(Harness::Base::GameMap);
    ASSERT_EQ(h.reset(), 0) << h.reset_message();
    const struct {
        uint32_t code, pc;
    } items[] = {
        {0x00, kExLitByte}, {0x02, kExLitWord}, {0x04, kExLitString}, {0x06, kExOwnByte}, {0x08, kExOwnWord},
        {0x0A, kExOwnString}, {0x0C, kExOwnStringElem}, {0x0E, kExOwnByteElem}, {0x10, kExOwnWordElem},
        {0x12, kExOwnByteShort}, {0x14, kExOwnWordShort}, {0x16, kExOwnStringShort},
        {0x18, kExOwnStringElemShort}, {0x1A, kExOwnByteElemShort}, {0x1C, kExOwnWordElemShort},
        {0x1E, kExGlobalByte}, {0x20, kExGlobalWord}, {0x22, kExGlobalString}, {0x24, kExGlobalStringElem},
        {0x26, kExGlobalByteElem}, {0x28, kExGlobalWordElem}, {0x2A, kExOtherByte}, {0x2C, kExOtherWord},
        {0x2E, kExOtherString}, {0x30, kExOtherStringElem}, {0x32, kExOtherByteElem}, {0x34, kExOtherWordElem},
        {0x36, kExPop}, {0x38, kExGroup}, {0x3A, kExEndGroup}, {0x40, kExPush}, {0x42, kExAnd}, {0x44, kExOr},
        {0x46, kExXor}, {0x48, kExEqv}, {0x4A, kExEq}, {0x4C, kExNe}, {0x4E, kExLe}, {0x50, kExGe},
        {0x52, kExLt}, {0x54, kExGt}, {0x56, kExAdd}, {0x58, kExSub}, {0x5A, kExMod}, {0x5C, kExDiv},
        {0x5E, kExMul}, {0x60, kExNeg}, {0x62, kExAbs}, {0x64, kExRnd},
    };
    // The difference is compared at full width, so a routine too far away for a signed word fails
    // here instead of wrapping into a match.
    for (const auto& i : items)
        EXPECT_EQ(word_at(kExpressionTable + i.code), static_cast<int32_t>(i.pc - kExpressionTable)) << i.code;
    // The list above steps from $3A to $40; the two entries between hold 0 instead of a distance.
    EXPECT_EQ(word_at(kExpressionTable + 0x3C), 0);
    EXPECT_EQ(word_at(kExpressionTable + 0x3E), 0);
    // One end-of-group routine serves all three tables, yet its entry differs in each, since the
    // distance counts from that table's own start.
    EXPECT_EQ(word_at(kStoreTable + 0x3A), static_cast<int32_t>(kExEndGroup - kStoreTable));
    EXPECT_EQ(word_at(kAddTable + 0x3A), static_cast<int32_t>(kExEndGroup - kAddTable));
    // The literal items name no variable to write to, and their entries in the store and add
    // tables are 0.
    for (uint32_t code : {0u, 2u, 4u}) {
        EXPECT_EQ(word_at(kStoreTable + code), 0) << code;
        EXPECT_EQ(word_at(kAddTable + code), 0) << code;
    }
}

}  // namespace
