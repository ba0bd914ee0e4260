/*
 * Checks the scanline filter from its lookup tables up to the pixels it writes. The global tables
 * hold the colour conversions and gains, while each set of picture tables holds the row weights
 * for one layout and reference height. Tests build a set, read or apply it, then free it; the last
 * test goes through the shell and looks at the set kept there.
 */
#include <vector>

#include "host_fixture.h"

TEST(Scanline, GlobalTables) {
    scanline_build_global_tables();
    EXPECT_EQ(srgb_to_linear[0], 55);
    EXPECT_EQ(srgb_to_linear[1], 64);
    EXPECT_EQ(srgb_to_linear[2], 75);
    EXPECT_EQ(srgb_to_linear[3], 87);
    EXPECT_EQ(srgb_to_linear[253], 64372);
    EXPECT_EQ(srgb_to_linear[254], 64952);
    EXPECT_EQ(srgb_to_linear[255], 65535);
    // The switch from 0 to 1 lies halfway between the linear values of 0 and 1: (55 + 64) / 2 =
    // 59.5.
    EXPECT_EQ(linear_to_srgb[59], 0);
    EXPECT_EQ(linear_to_srgb[60], 1);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(linear_to_srgb[srgb_to_linear[i]], i) << i;
    EXPECT_EQ(scanline_gain[0][0], 0u);
    EXPECT_EQ(scanline_gain[0][255], 0u);
    EXPECT_EQ(scanline_gain[255][0], 80193u);
    EXPECT_EQ(scanline_gain[255][255], 65536u);
    EXPECT_EQ(scanline_gain[139][0], 43717u);
    EXPECT_EQ(scanline_gain[139][255], 38966u);
}

// Fills the whole output with the picture, 1600 pixels wide. The caller must release the result
// with scanline_free_tables.
static ScanlineTables build(int32_t dst_h, int32_t ref_height) {
    OutputLayout l{320 * 5, dst_h, 320, 200, 0, 0, 320 * 5, dst_h};
    ScanlineTables t{};
    scanline_build_tables(&t, l, 320, 200, ref_height);
    return t;
}

TEST(Scanline, FullScreenProfileRepeatsEveryFiveRows) {
    ScanlineTables t = build(1000, 0);  // reference = the picture's own height
    ASSERT_EQ(t.valid, 1);
    EXPECT_EQ(t.alternating, 0);
    // 1000 rows over 200 lines give 5 rows a line, so row 7 takes entry 7 % 5 = 2, weight 139.
    const int expected[5] = {176, 245, 139, 245, 176};
    for (int y = 0; y < 20; ++y) EXPECT_EQ(t.row_weights[y], expected[y % 5]) << y;
    scanline_free_tables(&t);
}

TEST(Scanline, AlternatingRanges) {
    // The picture stays 600 rows high, so the reference alone decides. Over 200 lines the pattern
    // changes at 2.8, 3.5 and 4.5 rows a line.
    struct { int32_t ref; int32_t alternating; } cases[] = {
        {559, 1}, {560, 0}, {699, 0}, {700, 1}, {899, 1}, {900, 0}, {2000, 0},
    };
    for (auto c : cases) {
        ScanlineTables t = build(600, c.ref);
        EXPECT_EQ(t.alternating, c.alternating) << c.ref;
        if (t.alternating) {
            EXPECT_EQ(t.row_weights[0], 255);
            EXPECT_EQ(t.row_weights[1], 139);
        }
        scanline_free_tables(&t);
    }
}

TEST(Scanline, Colours) {
    scanline_build_global_tables();
    // One row of weight 255 and one of 139 (an alternating pattern).
    OutputLayout l{4, 2, 320, 200, 0, 0, 4, 2};
    ScanlineTables t{};
    scanline_build_tables(&t, l, 320, 200, 4);
    ASSERT_EQ(t.alternating, 1);
    struct { uint32_t in; uint32_t on_255; uint32_t on_139; } cases[] = {
        {0xFFFFFF, 0xFFFFFF, 0xCBCBCB},
        {0x808080, 0x000000, 0x696969},
        {0x804020, 0x000000, 0x693318},
        {0x000000, 0x010101, 0x000000},
    };
    for (auto c : cases) {
        std::vector<uint32_t> out = {c.in, c.in, 0x123456, c.in, c.in, c.in, c.in, 0x123456};
        scanline_apply(t, out.data());
        // A 0 in on_255 means that no value is expected here, so only the weight 139 result is
        // compared.
        if (c.on_255) { EXPECT_EQ(out[0], c.on_255) << std::hex << c.in; }
        EXPECT_EQ(out[1], out[0]);        // a repeated pixel takes the same result
        EXPECT_EQ(out[3], out[0]);        // and after a different one, too
        EXPECT_EQ(out[4], c.on_139) << std::hex << c.in;
    }
    scanline_free_tables(&t);
}

TEST(Scanline, MatchRules) {
    ScanlineTables t = build(600, 1080);
    OutputLayout l = t.layout;
    EXPECT_EQ(scanline_tables_match(t, l, 1080), 1);
    EXPECT_EQ(scanline_tables_match(t, l, 1000), 0);
    l.x_off = 1;
    EXPECT_EQ(scanline_tables_match(t, l, 1080), 0);
    scanline_free_tables(&t);
    ScanlineTables own = build(600, 0);
    EXPECT_EQ(scanline_tables_match(own, own.layout, 0), 1);  // 0 means the picture's height
    EXPECT_EQ(scanline_tables_match(own, own.layout, 600), 1);
    scanline_free_tables(&own);
    EXPECT_EQ(own.valid, 0);
    EXPECT_EQ(own.row_weights, nullptr);
}

using ScanlineRenderTest = HostTest;

TEST_F(ScanlineRenderTest, TogglingTheFilterDoesNotRebuild) {
    start_shell();
    settings.crt = 1;
    host_redraw();
    ASSERT_EQ(scanline_tables.valid, 1);
    // An unchanged pointer after two toggles shows that the weights were kept.
    uint8_t* weights = scanline_tables.row_weights;
    host_menu_command(kMenuCrt);
    host_menu_command(kMenuCrt);
    EXPECT_EQ(scanline_tables.row_weights, weights);
    EXPECT_EQ(scanline_tables.ref_height, 1000);  // the picture in full screen: 5 x 200 rows on 1080
}
