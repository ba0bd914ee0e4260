/*
 * Checks the bytes that the scriptfile writers produce for main files, scripts, images, packed
 * runs and samples. The tests build small inputs in memory and compare the output with literal
 * bytes, or follow its stored offsets by hand, without a reader. Where offsets are followed, the
 * ScriptLayout filled in by build_script tells where the parts were placed.
 */
#include <gtest/gtest.h>

#include "script_file.h"

using namespace scriptfile;

TEST(ScriptFileWriterTest, HeadersAreBigEndianWithTheirSizes) {
    Bytes body(40000, 0x11);
    Bytes file = main_file({.max_scripts = 0x0102, .max_objects = 0x0304, .script_memory_size = 0x05060708,
                            .object_pool_size = 0x090A0B0C, .sprite_node_count = 0x0D0E0F10},
                           body);
    ASSERT_EQ(file.size(), 22u + 40000u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 22),
              (Bytes{0x00, 0x00, 0x9C, 0x56, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // The size field keeps the unpacked length, header included (40000 + 22), while both options
    // together set the top two bits of the first byte.
    Bytes packed = main_file({}, body, {.packed = true, .columns = true});
    EXPECT_EQ(packed[0], 0xC0);
    EXPECT_EQ((packed[1] << 16 | packed[2] << 8 | packed[3]), 40022);
    EXPECT_LT(packed.size(), 1000u);
}

TEST(ScriptFileWriterTest, ScriptHeaderEntriesPointIntoTheCode) {
    ScriptSpec spec;
    spec.script_id = 0x8001;
    spec.script_version = 3;
    // Each value is its offset plus one, so the byte an entry leads to tells which offset it hit:
    // main_at 2 must read 3.
    spec.code = {1, 2, 3, 4, 5, 6};
    spec.main_at = 2;
    spec.post_at = 4;
    spec.event_at = 5;
    ScriptLayout where;
    Bytes s = build_script(spec, &where);
    auto word = [&](size_t at) { return uint32_t(s[at] << 8 | s[at + 1]); };
    auto lng = [&](size_t at) { return word(at) << 16 | word(at + 2); };
    EXPECT_EQ(word(0), 0x8001u);
    EXPECT_EQ(s[2], 3);
    EXPECT_EQ(s[2 + word(4)], 3);
    EXPECT_EQ(s[6 + lng(6)], 5);
    EXPECT_EQ(s[0x0A + lng(0x0A)], 6);
    EXPECT_EQ(lng(0x0E), where.resources);
    EXPECT_EQ(word(where.resources + 4), 0u);
}

TEST(ScriptFileWriterTest, ImageTableSlotsAreSelfRelative) {
    ScriptSpec spec;
    Image ramp;
    ramp.kind = 2;
    for (int i = 0; i < 16; ++i) ramp.pixels.push_back(static_cast<uint8_t>(i));
    spec.images = {Image::solid(32, 2, 7), ramp};
    spec.chunky = true;
    ScriptLayout where;
    Bytes s = build_script(spec, &where);
    auto lng = [&](size_t at) { return uint32_t(s[at] << 24 | s[at + 1] << 16 | s[at + 2] << 8 | s[at + 3]); };
    // The first long leads from the resources to the table. Slot 1, at table + 4, holds the
    // distance from the slot itself to its image.
    uint32_t table = where.resources + lng(where.resources);
    EXPECT_EQ(table + 4 + lng(table + 4), where.images[1]);
    EXPECT_EQ(Bytes(s.begin() + where.images[1], s.begin() + where.images[1] + 14),
              (Bytes{2, 0, 0, 15, 0, 0, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}));
    // One plane follows another, lowest bit first: bit 0 of the pixels 0 to 15 alternates, giving
    // 55 55, and bit 3 is set only in the last eight, giving 00 FF.
    EXPECT_EQ(ramp.planar_data(), (Bytes{0x55, 0x55, 0x33, 0x33, 0x0F, 0x0F, 0x00, 0xFF}));
}

// The top bit marks a repeat and the low seven bits hold the count, with 0 standing for 65536: 127
// repeats give FF, three literals 03.
TEST(ScriptFileWriterTest, RunsUseTheCodeZeroForTheLongestCount) {
    RleStream s;
    s.literal(Bytes(65536, 9)).repeat(4, 65536).repeat(5, 127).literal({1, 2, 3});
    const Bytes& b = s.bytes();
    ASSERT_EQ(b.size(), 1u + 65536 + 2 + 2 + 4);
    EXPECT_EQ(b[0], 0x00);
    EXPECT_EQ(b[65537], 0x80);
    EXPECT_EQ(b[65539], 0xFF);
    EXPECT_EQ(b[65541], 0x03);
}

// Sixteen bytes count as two rows of eight taken column by column; five bytes fill only part of
// one row, so their order is unchanged.
TEST(ScriptFileWriterTest, EightColumnsFillOffsetsZeroEightOneNine) {
    std::vector<uint32_t> order = column_order(16, true);
    EXPECT_EQ(order, (std::vector<uint32_t>{0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15}));
    EXPECT_EQ(column_order(5, true), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
    Bytes body{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(rle_pack(body, {.columns = true, .end_run = false}),
              (Bytes{16, 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15}));
}

TEST(ScriptFileWriterTest, DeltaPackedSampleKeepsRoomForItsExpansion) {
    // After the raw first byte, each step takes four bits: +1, +34, -34, -34 become 8, F, 0, 0.
    Bytes packed = delta_pack({0x10, 0x11, 0x33, 0x11, 0xEF});
    EXPECT_EQ(packed, (Bytes{0x10, 0x8F, 0x00}));
    Bytes record = Sound::delta_packed(packed).encode();
    // The record reserves twice the three packed bytes, 6, enough for the five samples.
    ASSERT_EQ(record.size(), 16u + 6);
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ((record[4] << 8 | record[5]), 22);
    EXPECT_EQ(record[6], 1);
}
