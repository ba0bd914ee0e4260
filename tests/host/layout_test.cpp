/*
 * Checks where the picture lies in a client area, how it is scaled into it, and how mouse
 * positions are mapped back out of it. Most tests call the layout and scaling functions directly
 * on a 320 x 200 source; the last one opens a headless window and follows a resize through the
 * event queue to the presented image. The mouse test works through the shared output_layout, which
 * the shell reads too.
 */
#include <vector>

#include "host_fixture.h"

struct LayoutCase {
    int32_t cw, ch, fit, aspect;
    int32_t dst_w, dst_h, x_off, y_off;
};

TEST(Layout, Table) {
    // First row: 1000/320 and 700/200 both cut to 3, giving 960 x 600 with half of the spare 40
    // and 100 pixels before it. With fit the width fills up: 1000 * 200 / 320 = 625 rows, and the
    // odd spare 75 gives an offset of 37. With aspect a source counts as 320 x 240, so factor 3
    // would need 720 rows and 2 is taken.
    const LayoutCase cases[] = {
        {1000, 700, 0, 0, 960, 600, 20, 50},
        {1000, 700, 1, 0, 1000, 625, 0, 37},
        {1000, 700, 0, 1, 640, 480, 180, 110},
        {1000, 700, 1, 1, 933, 700, 33, 0},
        {1920, 1080, 0, 1, 1280, 960, 320, 60},
        {1920, 1080, 1, 1, 1440, 1080, 240, 0},
        {300, 150, 0, 0, 240, 150, 30, 0},   // wider source than client: fitted
        {960, 720, 0, 1, 960, 720, 0, 0},
        {320, 100, 0, 0, 160, 100, 80, 0},   // no whole factor fits the height: fitted
        {0, -5, 0, 0, 1, 1, 0, 0},           // sizes below 1 count as 1
    };
    for (const LayoutCase& c : cases) {
        OutputLayout l;
        layout_compute(&l, c.cw, c.ch, 320, 200, c.fit, c.aspect);
        EXPECT_EQ(l.dst_w, c.dst_w) << c.cw << "x" << c.ch << " fit " << c.fit << " aspect " << c.aspect;
        EXPECT_EQ(l.dst_h, c.dst_h) << c.cw << "x" << c.ch << " fit " << c.fit << " aspect " << c.aspect;
        EXPECT_EQ(l.x_off, c.x_off) << c.cw << "x" << c.ch;
        EXPECT_EQ(l.y_off, c.y_off) << c.cw << "x" << c.ch;
    }
}

// A source whose pixel value is its row * 1000 + its column.
static std::vector<uint32_t> numbered_source(int32_t w, int32_t h) {
    // Columns stay below 1000, so dividing by 1000 gives back the row and the remainder gives the
    // column.
    std::vector<uint32_t> s(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) s[static_cast<size_t>(y) * w + x] = static_cast<uint32_t>(y * 1000 + x);
    return s;
}

TEST(Layout, IntegerRowsAndColumnsAndBlackBorders) {
    OutputLayout l;
    layout_compute(&l, 1000, 700, 320, 200, 0, 0);  // factor 3 at (20, 50)
    std::vector<uint32_t> src = numbered_source(320, 200);
    // Filled with a colour that is not black, so the border checks fail if the scaler leaves the
    // borders unwritten.
    std::vector<uint32_t> out(1000 * 700, 0xABCDEF);
    video_scale_nearest(l, src.data(), out.data());
    for (int32_t j = 0; j < 600; ++j) ASSERT_EQ(out[(50 + j) * 1000 + 20] / 1000, static_cast<uint32_t>(j / 3)) << j;
    for (int32_t i = 0; i < 960; ++i) ASSERT_EQ(out[50 * 1000 + 20 + i] % 1000, static_cast<uint32_t>(i / 3)) << i;
    EXPECT_EQ(out[0], 0u);                       // top border
    EXPECT_EQ(out[699 * 1000 + 999], 0u);        // bottom border
    EXPECT_EQ(out[100 * 1000 + 19], 0u);         // left border
    EXPECT_EQ(out[100 * 1000 + 980], 0u);        // right border
}

TEST(Layout, StretchedRowsFollowTheCentreRule) {
    OutputLayout l;
    layout_compute(&l, 960, 720, 320, 200, 0, 1);
    std::vector<uint32_t> src = numbered_source(320, 200);
    std::vector<uint32_t> out(960 * 720);
    video_scale_nearest(l, src.data(), out.data());
    int counts[200] = {};
    for (int32_t j = 0; j < 720; ++j) {
        uint32_t row = out[j * 960] / 1000;
        // The centre of output row j picks the source row: j = 3 gives 1400 / 1440 = 0 and j = 4
        // gives 1800 / 1440 = 1, so source row 0 covers four rows and row 1 only three.
        ASSERT_EQ(row, static_cast<uint32_t>((2 * j + 1) * 200 / 1440)) << j;
        ++counts[row];
    }
    // 720 / 200 is 3.6, so a count outside 3 and 4 means a source row was skipped or drawn
    // unevenly.
    for (int c : counts) EXPECT_TRUE(c == 3 || c == 4);
}

TEST(Layout, MouseMapsBackWithoutClamping) {
    output_layout = OutputLayout{};
    layout_compute(&output_layout, 1000, 700, 320, 200, 0, 0);  // x_off 20, factor 3
    // Division cuts towards zero: x = 19 is one pixel left of the picture and still gives 0, x =
    // 17 gives -3 / 3 = -1, and y = 10 gives -40 / 3 = -13.
    struct { int32_t x, y, fx, fy; } cases[] = {
        {20, 50, 0, 0}, {19, 50, 0, 0}, {17, 50, -1, 0}, {979, 649, 319, 199}, {990, 10, 323, -13},
    };
    for (auto c : cases) {
        host_mouse_event(c.x, c.y);
        EXPECT_EQ(chip_state.last_mouse_x, c.fx) << c.x;
        EXPECT_EQ(chip_state.last_mouse_y, c.fy) << c.y;
    }
    // The layout is shared state and this test has no fixture to reset it.
    output_layout = OutputLayout{};
}

using RenderTest = HostTest;

TEST_F(RenderTest, NewOutputBufferStartsBlackAndFollowsTheClient) {
    start_shell();
    host_render_output();
    ASSERT_NE(output_buffer, nullptr);
    EXPECT_EQ(output_w, 1280);  // 85% of 1920 x 1040 takes factor 4 (5 needs 1000 rows)
    EXPECT_EQ(output_h, 800);
    for (int32_t i = 0; i < output_w * output_h; ++i) ASSERT_EQ(output_buffer[i], 0u);
    headless.push(HostEvent{kEventResized, 0, 0, 0, 0, 0, 700, 500, 0, 0, 0});
    HostEvent e;
    ASSERT_TRUE(host_platform.poll_event(&e));
    host_handle_event(e);
    // Nothing here asks for a render after the event, so handling the resize must itself rebuild
    // the buffer and present it.
    EXPECT_EQ(output_w, 700);
    EXPECT_EQ(headless.present_w, 700);
    // 700/320 and 500/200 both cut to 2, hence 640 columns.
    EXPECT_EQ(output_layout.dst_w, 640);
}
