// The emulated memory pool behind AllocMem, FreeMem and AvailMem.
#include <cstring>

#include "os_test_util.h"

namespace {

using PoolTest = OsTest;

// Drives the pool through the AllocMem, FreeMem and AvailMem calls and compares the range table in
// memory_pool with what should be left. The three call helpers load the registers and go through
// os_call, and expect_ranges checks the table in ascending order. After a reset the pool is one
// range from 0x055008 to 0x1E0000, which is 1,617,912 bytes. The expected addresses build on that
// start, so a change to the reset layout moves nearly all of them.
uint32_t alloc_mem(uint32_t size, uint32_t requirements) {
    cpu.d[0] = size;
    cpu.d[1] = requirements;
    return os_call(0xF20000, -198);
}

// The caller passes the size because a block carries no record of it. This lets a test free just a
// part of a block.
void free_mem(uint32_t block, uint32_t size) {
    cpu.a[1] = block;
    cpu.d[0] = size;
    os_call(0xF20000, -210);
}

uint32_t avail_mem(uint32_t requirements) {
    cpu.d[1] = requirements;
    return os_call(0xF20000, -216);
}

// The count is asserted first so that no stale entry is compared. A failed ASSERT leaves only this
// helper; the calling test goes on.
void expect_ranges(std::initializer_list<MemoryRange> want) {
    ASSERT_EQ(memory_pool.count, static_cast<int32_t>(want.size()));
    int i = 0;
    for (const MemoryRange& r : want) {
        EXPECT_EQ(memory_pool.ranges[i].start, r.start) << "range " << i;
        EXPECT_EQ(memory_pool.ranges[i].end, r.end) << "range " << i;
        ++i;
    }
}

TEST_F(PoolTest, AvailMemAfterReset) {
    // The one range is far larger than 524,288 bytes (0x80000), so this is the cap on the largest
    // block and not its true size.
    EXPECT_EQ(avail_mem(kMemfLargest), 524288u);
    EXPECT_EQ(avail_mem(0), 1617912u);
    EXPECT_EQ(avail_mem(0x3), 1617912u);  // chip and public bits select nothing
}

TEST_F(PoolTest, AllocMemRoundsToEightAndClearsTheWholeBlock) {
    poke_bytes(0x055008, std::vector<uint8_t>(16, 0xAB));
    EXPECT_EQ(alloc_mem(1, kMemfClear), 0x055008u);
    // One byte is rounded up to eight: bytes 0 to 7 are cleared, while byte 8 lies past the block
    // and keeps 0xAB.
    EXPECT_EQ(peek_bytes(0x055008, 9), std::vector<uint8_t>({0, 0, 0, 0, 0, 0, 0, 0, 0xAB}));
    expect_ranges({{0x055010, 0x1E0000}});
    // Without MEMF_CLEAR the block keeps what it held.
    EXPECT_EQ(alloc_mem(9, 0), 0x055010u);
    // Nine bytes round up to 16, and the first of them still holds the 0xAB poked at the start.
    EXPECT_EQ(mem_peek8(0x055010), 0xAB);
    expect_ranges({{0x055020, 0x1E0000}});
}

TEST_F(PoolTest, SizeZeroAndSizesTooLargeTakeNothing) {
    // 0x18B000 is eight bytes more than the whole pool of 0x18AFF8. Sizes from 0xFFFFFFF9 up would
    // wrap to 0 when rounded to a multiple of eight and must not pass as small requests.
    for (uint32_t size : {0u, 0x18B000u, 0x7FFFFFFFu, 0xFFFFFFF8u, 0xFFFFFFF9u, 0xFFFFFFFFu}) {
        EXPECT_EQ(alloc_mem(size, kMemfClear), 0u) << size;
        expect_ranges({{0x055008, 0x1E0000}});
    }
}

TEST_F(PoolTest, ExactFitRemovesTheRange) {
    // Takes the whole range, which must vanish from the table and not stay behind as an empty
    // entry.
    EXPECT_EQ(alloc_mem(0x1E0000 - 0x055008, 0), 0x055008u);
    EXPECT_EQ(memory_pool.count, 0);
    EXPECT_EQ(avail_mem(0), 0u);
    EXPECT_EQ(avail_mem(kMemfLargest), 0u);
    EXPECT_EQ(alloc_mem(8, 0), 0u);
}

TEST_F(PoolTest, FreedNeighboursMergeInEitherOrder) {
    for (bool first_block_first : {true, false}) {
        ASSERT_EQ(h.reset(), 0);
        uint32_t a = alloc_mem(8, 0);
        uint32_t b = alloc_mem(8, 0);
        ASSERT_EQ(b, a + 8);
        // Freeing a first makes a second range that b then joins to the tail. Freeing b first
        // extends the tail downwards and a follows. Both orders must end in one range.
        free_mem(first_block_first ? a : b, 8);
        free_mem(first_block_first ? b : a, 8);
        expect_ranges({{0x055008, 0x1E0000}});
    }
}

TEST_F(PoolTest, ABlockBetweenTwoRangesJoinsThemAll) {
    uint32_t a = alloc_mem(16, 0);
    uint32_t b = alloc_mem(16, 0);
    uint32_t c = alloc_mem(16, 0);
    free_mem(a, 16);
    free_mem(c, 16);  // merges with the tail range
    expect_ranges({{a, a + 16}, {c, 0x1E0000}});
    // Block b touches the range of a below and the tail range above, so one call has to turn two
    // entries into one.
    free_mem(b, 16);
    expect_ranges({{0x055008, 0x1E0000}});
}

TEST_F(PoolTest, FirstFitTakesTheLowestRangeThatHolds) {
    uint32_t a = alloc_mem(8, 0);
    // This block and the 8-byte one after c stay allocated; they keep the freed blocks from
    // merging with each other or with the tail.
    alloc_mem(8, 0);
    uint32_t c = alloc_mem(32, 0);
    alloc_mem(8, 0);
    free_mem(a, 8);
    free_mem(c, 32);
    EXPECT_EQ(alloc_mem(16, 0), c);  // a is too small
    // The earlier request left 16 free bytes in c, but a lies lower and holds eight, so it is
    // taken first.
    EXPECT_EQ(alloc_mem(8, 0), a);
}

TEST_F(PoolTest, AvailMemCapsOnlyTheLargest) {
    uint32_t a = alloc_mem(0x100000, 0);
    // 0x18AFF8 - 0x100000 leaves 0x8AFF8 bytes in one range, still above the cap of 0x80000.
    EXPECT_EQ(avail_mem(kMemfLargest), 0x80000u);
    free_mem(a + 0x80000, 0x40);  // a second range
    // The total adds up all the ranges without the cap, including the 64 bytes given back from the
    // middle of the large block.
    EXPECT_EQ(avail_mem(0), 1617912u - 0x100000 + 0x40);
}

TEST_F(PoolTest, AFullRangeTableLosesTheFreedBlock) {
    // Free every other 8-byte block until the table holds 1,024 ranges.
    std::vector<uint32_t> blocks;
    for (int i = 0; i < 2100; ++i) blocks.push_back(alloc_mem(8, 0));
    // The tail is already one range, so 1,023 frees fill the table. The last one is block 2044,
    // well inside the 2,100 blocks allocated.
    for (int i = 0; memory_pool.count < kPoolMaxRanges; i += 2) free_mem(blocks[static_cast<size_t>(i)], 8);
    ASSERT_EQ(memory_pool.count, kPoolMaxRanges);
    MemoryPool before = memory_pool;
    // Joining would have made the table shorter, yet a full table turns the block away before
    // that. Its eight bytes are lost to the pool.
    free_mem(blocks[1], 8);  // touches the ranges of blocks 0 and 2
    EXPECT_EQ(memory_pool.count, kPoolMaxRanges);
    EXPECT_EQ(std::memcmp(&before, &memory_pool, sizeof before), 0);
}

TEST_F(PoolTest, FreeMemOfNothingChangesNothing) {
    uint32_t a = alloc_mem(64, 0);
    MemoryPool before = memory_pool;
    // The four calls are a null block, a zero size, a size that overflows when rounded and a block
    // whose end passes 2^32. The table must stay identical byte for byte.
    free_mem(0, 64);
    free_mem(a, 0);
    free_mem(a, 0xFFFFFFFF);        // cannot be raised to a multiple of 8
    free_mem(0xFFFFFFF8u, 64);      // would wrap past the address space
    EXPECT_EQ(std::memcmp(&before, &memory_pool, sizeof before), 0);
}

TEST_F(PoolTest, ClearingABlockThatRunsPastTheTopWrapsToZero) {
    // A block the game freed at the very top of the space, taken back cleared.
    free_mem(0xFFFFF8, 16);
    // With the reset range used up, the block at the top is the only one that can serve the next
    // request.
    alloc_mem(0x1E0000 - 0x055008, 0);  // the reset range
    poke_bytes(0xFFFFF8, std::vector<uint8_t>(8, 0xAB));
    poke_bytes(0x000000, std::vector<uint8_t>(8, 0xAB));
    EXPECT_EQ(alloc_mem(16, kMemfClear), 0xFFFFF8u);
    EXPECT_EQ(peek_bytes(0xFFFFF8, 8), std::vector<uint8_t>(8, 0));
    // The second half of the block, from 0x1000000 on, is address 0 to the 24-bit memory, so the
    // clearing must reach it there.
    EXPECT_EQ(peek_bytes(0x000000, 8), std::vector<uint8_t>(8, 0)) << "the addresses wrap at 24 bits";
}

}  // namespace
