#include <gtest/gtest.h>

#include "files_test_util.h"

// Drives 0 and 3 (and any other number) ask DF0:, which the dos layer knows:
// 1,758 blocks, 5 used, 488 bytes each, so 855,464 bytes free.
TEST(FilesDrivesTest, FreeSpaceOfDf0) {
    for (uint32_t drive : {0u, 3u, 0xFFFFu, 0x0100u}) {
        FilesMachine m;
        ASSERT_TRUE(m.start());
        cpu.d[0] = drive;
        cpu.d[1] = 0x11;
        cpu.d[2] = 0x22;
        cpu.a[0] = 0x33;
        cpu.a[1] = 0x44;
        ASSERT_TRUE(m.call(kFileFreeSpace));
        EXPECT_EQ(cpu.d[0] & 0xFFFF, 855u) << drive;
        EXPECT_EQ(cpu.d[0] >> 16, 464u) << drive;
        EXPECT_EQ(cpu.d[1], 0x11u);
        EXPECT_EQ(cpu.d[2], 0x22u);
        EXPECT_EQ(cpu.a[0], 0x33u);
        EXPECT_EQ(cpu.a[1], 0x44u);
        EXPECT_EQ(mem_peek32(kDiskState), 82u);
        EXPECT_EQ(mem_peek32(kDiskNumBlocks), 1758u);
        EXPECT_EQ(mem_peek32(kDiskNumBlocksUsed), 5u);
        EXPECT_EQ(mem_peek32(kDiskBytesPerBlock), 488u);
        EXPECT_EQ(mem_peek32(kDiskType), 0x444F5300u);
        EXPECT_EQ(mem_peek32(kDiskInUse), 1u);
        EXPECT_EQ(mem_peek32(kDriveLock), 512u);
    }
}

// DF1: and DH0: cannot be locked: $FFFF in D0's low word, disk_info as it was.
TEST(FilesDrivesTest, RefusedDrivesLeaveTheInfo) {
    for (uint32_t drive : {1u, 2u, 0x0101u, 0xAB02u}) {
        FilesMachine m;
        ASSERT_TRUE(m.start());
        std::vector<uint8_t> pattern(kDiskInfoSize);
        for (uint32_t i = 0; i < kDiskInfoSize; ++i) pattern[i] = static_cast<uint8_t>(0xC0 + i);
        poke_bytes(kDiskInfo, pattern);
        cpu.d[0] = drive;
        ASSERT_TRUE(m.call(kFileDriveInfo));
        EXPECT_EQ(cpu.d[0], 0x0000FFFFu) << drive;
        EXPECT_EQ(peek_bytes(kDiskInfo, kDiskInfoSize), pattern) << drive;
    }
}

// Before any query the info reads zero, so a refused drive's free space is 0.
TEST(FilesDrivesTest, InfoIsZeroBeforeTheFirstQuery) {
    FilesMachine m;
    ASSERT_TRUE(m.start());
    EXPECT_EQ(peek_bytes(kDiskInfo, kDiskInfoSize), std::vector<uint8_t>(kDiskInfoSize, 0));
    EXPECT_EQ(peek_bytes(kDriveNameDf0, 15), (std::vector<uint8_t>{'D', 'F', '0', ':', 0, 'D', 'F', '1', ':', 0,
                                                                   'D', 'H', '0', ':', 0}));
    cpu.d[0] = 2;
    ASSERT_TRUE(m.call(kFileFreeSpace));
    EXPECT_EQ(cpu.d[0], 0u);
}

TEST(FilesDrivesTest, StubReturnsItsArgument) {
    FilesMachine m;
    ASSERT_TRUE(m.start());
    for (uint32_t v : {0xFFFFFFFFu, 0u, 1u, 2u}) {
        cpu.d[0] = v;
        ASSERT_TRUE(m.call(kFileDriveStub));
        EXPECT_EQ(cpu.d[0], v);
    }
}
