/*
 * Checks how a sound request wins one of the four slots. The first test writes slots and request
 * straight into memory and calls the allocator, so each rule is seen alone; the others go through
 * the play statements and look at what a sample does to a slot and its voice. Slots and voices
 * share an index but are separate records, so a slot can fall free while the voice of the same
 * number plays on.
 */
#include "sound_test_util.h"

namespace sound_test {
namespace {

using SoundSlotsTest = SoundTest;

// The part of a slot that the choice depends on. State 0 is free, 2 is in use and 0x80 is being
// filled; the priority is signed.
struct SlotSetUp {
    uint8_t state;
    int8_t priority;
    uint16_t owner;
};

// The allocator's choice, one row per case: four slots as they stand, a tone
// request, and the slot it takes (-1: dropped).
TEST_F(SoundSlotsTest, AllocatorTable) {
    struct Row {
        const char* what;
        SlotSetUp slots[4];
        int8_t priority;
        uint16_t owner;
        int chosen;
    };
    // The rows agree with two steps. First, a slot whose owner and priority both equal the
    // request's is taken, even a free one. Otherwise the lowest signed priority is found, the
    // lower number winning a tie, and that slot is taken if the request is at least as high. With
    // priorities 5, 3, 4, 6 a request of 3 takes slot 1 and a request of 2 is dropped.
    const Row rows[] = {
        {"all free: slot 0", {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}}, 0, 9, 0},
        {"all free, a positive priority: slot 0", {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}}, 5, 9, 0},
        {"the owner's free slot at priority 0 first", {{0, 0, 1}, {0, 0, 2}, {0, 0, 9}, {0, 0, 4}}, 0, 9, 2},
        {"the owner's slot only at the same priority", {{0, 0, 1}, {0, 0, 2}, {0, 0, 9}, {0, 0, 4}}, 3, 9, 0},
        {"same owner and priority replaces, other slots free",
         {{0, 0, 1}, {2, 4, 9}, {0, 0, 3}, {0, 0, 4}}, 4, 9, 1},
        {"same owner and priority wins over a lower slot", {{2, 1, 1}, {2, 6, 9}, {2, 7, 3}, {2, 7, 4}}, 6, 9, 1},
        {"lowest priority taken", {{2, 5, 1}, {2, 3, 2}, {2, 4, 3}, {2, 6, 4}}, 3, 9, 1},
        {"a tie goes to the newcomer", {{2, 5, 1}, {2, 5, 2}, {2, 5, 3}, {2, 5, 4}}, 5, 9, 0},
        {"equal lowest: the lowest-numbered slot", {{2, 5, 1}, {2, 2, 2}, {2, 7, 3}, {2, 2, 4}}, 2, 9, 1},
        {"below every slot: dropped", {{2, 5, 1}, {2, 3, 2}, {2, 4, 3}, {2, 6, 4}}, 2, 9, -1},
        {"a negative priority never takes a free slot", {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}}, -1, 9, -1},
        {"a negative priority replaces an equal negative one", {{2, 3, 1}, {2, -2, 2}, {2, 0, 3}, {2, -1, 4}}, -2, 9, 1},
        {"priorities compare signed", {{2, -128, 1}, {2, 127, 2}, {2, 127, 3}, {2, 127, 4}}, -100, 9, 0},
        {"a finished slot is retaken by its owner", {{2, 3, 1}, {0, 0, 2}, {2, 3, 3}, {0, 0, 9}}, 0, 9, 3},
        {"a slot being filled takes part", {{0x80, 1, 1}, {2, 2, 2}, {2, 2, 3}, {2, 2, 4}}, 1, 9, 0},
    };
    ASSERT_TRUE(boot());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        for (int n = 0; n < 4; ++n) {
            poke_bytes(slot(n), std::vector<uint8_t>(16, 0));
            mem_write8(slot(n) + kSlotState, r.slots[n].state);
            mem_write8(slot(n) + kSlotPriority, uint8_t(r.slots[n].priority));
            mem_write16(slot(n) + kSlotOwner, r.slots[n].owner);
            mem_write8(slot(n) + kSlotKind, r.slots[n].state ? 1 : 0);
        }
        // The fields get distinct values, so one copied to the wrong place shows in the byte
        // comparison below.
        mem_write8(kReqPriority, uint8_t(r.priority));
        mem_write8(kReqKind, 2);
        mem_write16(kReqDuration, 77);
        mem_write16(kReqPitch, 0x1234);
        mem_write16(kReqPitchStep, 0xFFFE);
        mem_write8(kReqVolume, 0x55);
        mem_write16(kReqVolumeStep, 0xFF80);
        mem_write16(kReqOwner, r.owner);
        std::vector<std::vector<uint8_t>> before;
        for (int n = 0; n < 4; ++n) before.push_back(peek_bytes(slot(n), 16));
        // The allocator must give back the registers unchanged; a different value in each also
        // shows up a swapped pair.
        for (int i = 0; i < 8; ++i) cpu.d[i] = 0x11110000u + i;
        for (int i = 0; i < 7; ++i) cpu.a[i] = 0x00220000u + 16 * i;
        const uint32_t sp = cpu.a[7];
        ASSERT_TRUE(call_routine(h, kSndSlotAlloc));
        for (int i = 0; i < 8; ++i) EXPECT_EQ(cpu.d[i], 0x11110000u + i) << "D" << i;
        for (int i = 0; i < 7; ++i) EXPECT_EQ(cpu.a[i], 0x00220000u + 16 * i) << "A" << i;
        EXPECT_EQ(cpu.a[7], sp);
        for (int n = 0; n < 4; ++n) {
            if (n != r.chosen) {
                EXPECT_EQ(peek_bytes(slot(n), 16), before[n]) << "slot " << n << " unchanged";
                continue;
            }
            // The slot's field order differs from the request's. Volume byte 0x55 becomes the high
            // byte of a word whose low byte starts at 0, and the duration of 77 fills a word as 0,
            // 77.
            EXPECT_EQ(peek_bytes(slot(n), 16),
                      (std::vector<uint8_t>{2, uint8_t(r.priority), 2, 0, 0, 77, 0x55, 0, 0xFF, 0x80, 0x12, 0x34, 0xFF,
                                            0xFE, uint8_t(r.owner >> 8), uint8_t(r.owner)}))
                << "slot " << n << " filled";
        }
    }
}

// A sample request takes a slot by the same rules but leaves its owner, kind
// and state; its priority is set at once. When the slot's own tone ends the
// priority goes back to 0 although the sample still plays.
TEST_F(SoundSlotsTest, ASampleSetsOnlyThePriorityAndLosesItWhenTheSlotsToneEnds) {
    ASSERT_TRUE(boot());
    set_sounds(kScript, {sample(1, 10, std::vector<uint8_t>(400, 0x30))});
    ASSERT_TRUE(statement(kOpPlayTone, {3, 100, 1000, 4, 0}));
    ASSERT_EQ(mem_read16(slot(0) + kSlotOwner), kObjectIdValue);
    // The request keeps owner 42 from the tone, so with equal priority 3 the sample matches slot
    // 0. With owner 77 no slot would match, and the lowest priority, 0 in slot 1, would win
    // instead.
    mem_write16(kObject + kObjectId, 77);   // the sample statement does not write the owner
    ASSERT_TRUE(statement(kOpPlaySample, {0, 3, 100, -1, 10}));
    EXPECT_EQ(mem_read8(slot(0) + kSlotPriority), 3);
    EXPECT_EQ(mem_read8(slot(0) + kSlotState), 2);
    EXPECT_EQ(mem_read8(slot(0) + kSlotKind), 1);
    EXPECT_EQ(mem_read16(slot(0) + kSlotOwner), kObjectIdValue);
    EXPECT_EQ(mem_read16(kReqOwner), kObjectIdValue);
    EXPECT_EQ(mem_read8(voice(0) + kVoiceKind), 0x80);
    // Five frames outlast the tone's duration of 4, while the sample, with repeat -1, goes on
    // looping.
    frames(5);
    EXPECT_EQ(mem_read8(slot(0) + kSlotState), 0) << "the tone ended";
    EXPECT_EQ(mem_read8(slot(0) + kSlotPriority), 0);
    EXPECT_EQ(mem_read8(voice(0) + kVoiceKind), 0x80) << "the sample plays on";
    EXPECT_EQ(paula_channels[0].dma_on, 1u);
    // The first resource lies at +0x400 and its data follow a 16-byte header.
    EXPECT_EQ(paula_channels[0].location, kScript + 0x400 + 16);
}

TEST_F(SoundSlotsTest, ADroppedSampleStartsNothing) {
    ASSERT_TRUE(boot());
    set_sounds(kScript, {sample(2, 10, std::vector<uint8_t>(400, 0x30))});
    for (int n = 0; n < 4; ++n) {
        // Priority 10 in all four slots beats the request's 9, so neither a match nor a lowest
        // slot can let it in.
        mem_write8(slot(n) + kSlotPriority, 10);
        mem_write8(slot(n) + kSlotState, 2);
        mem_write8(slot(n) + kSlotKind, 1);
        mem_write16(slot(n) + kSlotDuration, 500);
        mem_write16(slot(n) + kSlotOwner, 1);
    }
    ASSERT_TRUE(statement(kOpPlaySample, {0, 9, 100, 3, 10}));
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(mem_read8(slot(n) + kSlotPriority), 10);
        EXPECT_EQ(mem_read8(voice(n) + kVoiceKind) & 0x80, 0);
    }
}

}  // namespace
}  // namespace sound_test
