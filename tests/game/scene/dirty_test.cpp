// The dirty list of double-buffer mode and the clip of a redraw rectangle to
// a root node, on a machine after the real platform start-up.
#include "game/drawing/drawing_test_util.h"
#include "game/scene/compositor.h"
#include "machine/fatal.h"

#include <cstdio>

namespace drawing_test {
namespace {

// The game stopped through the error trap with this code in D0.
::testing::AssertionResult stopped_with(const Harness& h, uint16_t code) {
    if (run_state != kFatalError) return ::testing::AssertionFailure() << "the machine did not stop";
    const std::string text = h.error();
    const size_t at = text.find("D0-D7 ");
    unsigned d0 = 0;
    if (at == std::string::npos || std::sscanf(text.c_str() + at + 6, "%8X", &d0) != 1)
        return ::testing::AssertionFailure() << "no dump: " << text;
    if ((d0 & 0xFFFF) != code) return ::testing::AssertionFailure() << "dump: " << text;
    return ::testing::AssertionSuccess();
}

std::vector<uint16_t> words_at(uint32_t address, int n) {
    std::vector<uint16_t> v;
    for (int i = 0; i < n; ++i) v.push_back(mem_peek16(address + 2 * i));
    return v;
}

// 50 rectangles are recorded in order, the 51st stops the game with fatal
// error 22 and writes nothing.
TEST(SceneDirtyListTest, FiftyAcceptedTheFiftyFirstStops) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    mem_poke32(kDirtyListEnd, kDirtyList);
    const std::vector<uint8_t> after = peek_bytes(kDirtyList + kDirtyListSize, 16);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        DrawingMachine::set_blit_rect(16 * (i % 20), i, 16 * (i % 20) + 31, i + 3);
        ASSERT_TRUE(call_routine(m.h, kSceneRecordDirtyRect));
        EXPECT_EQ(mem_peek32(kDirtyListEnd), kDirtyList + 8u * (i + 1));
        EXPECT_EQ(words_at(kDirtyList + 8u * i, 4),
                  (std::vector<uint16_t>{uint16_t(16 * (i % 20)), 8, uint16_t(i), uint16_t(i + 3)}));
    }
    DrawingMachine::set_blit_rect(0, 0, 15, 15);
    EXPECT_FALSE(call_routine(m.h, kSceneRecordDirtyRect));
    EXPECT_TRUE(stopped_with(m.h, frame::kErrDirtyListFull));
    EXPECT_EQ(mem_peek32(kDirtyListEnd), kDirtyList + kDirtyListSize);
    EXPECT_EQ(peek_bytes(kDirtyList + kDirtyListSize, 16), after);
}

// The replay copies each recorded rectangle from the front planes to the
// back planes, whole words, and nothing else; an empty list copies nothing.
TEST(SceneDirtyListTest, ReplayCopiesTheRecordedRectangles) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    const uint32_t front = mem_peek32(kFrontPlanes), back = mem_peek32(kBackPlanes);
    ASSERT_NE(front, back);
    const Planes front_picture = noise_planes(1), back_picture = noise_planes(2);
    write_planes(front, front_picture);
    write_planes(back, back_picture);
    mem_poke32(kDirtyListEnd, kDirtyList);
    ASSERT_TRUE(call_routine(m.h, kSceneReplayDirtyRects));
    EXPECT_EQ(first_differences(back_picture, read_planes(back)), "") << "an empty list copies nothing";
    // Two rectangles: x 16-47 rows 10-19, x 160-175 rows 100-100.
    DrawingMachine::set_blit_rect(16, 10, 47, 19);
    ASSERT_TRUE(call_routine(m.h, kSceneRecordDirtyRect));
    DrawingMachine::set_blit_rect(160, 100, 175, 100);
    ASSERT_TRUE(call_routine(m.h, kSceneRecordDirtyRect));
    DrawingMachine::set_blit_rect(0, 0, 7, 7);   // x2 is not read by the replay
    const uint32_t sp = cpu.a[7];
    cpu.d[3] = 0x33333333;
    ASSERT_TRUE(call_routine(m.h, kSceneReplayDirtyRects));
    EXPECT_EQ(cpu.a[7], sp);
    EXPECT_EQ(cpu.d[3], 0x33333333u);
    EXPECT_EQ(mem_peek32(kDirtyListEnd), kDirtyList + 16u) << "the replay does not empty the list";
    Planes want = back_picture;
    for (int p = 0; p < 5; ++p) {
        for (int y = 10; y <= 19; ++y)
            for (int x = 16; x <= 47; ++x) want.set(x, y, p, front_picture.p[p][y * 40 + x / 8] >> (7 - (x & 7)) & 1);
        for (int x = 160; x <= 175; ++x) want.set(x, 100, p, front_picture.p[p][100 * 40 + x / 8] >> (7 - (x & 7)) & 1);
    }
    EXPECT_EQ(first_differences(want, read_planes(back)), "");
}

// A root node's clip rectangle against blit_rect: inclusive edges, the
// intersection as the clip window; an intersection with no pixel meets nothing.
TEST(SceneDirtyListTest, ClipToViewTable) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    const uint32_t pool = 0x200000;
    const uint16_t root = 0x0100;
    struct Row {
        int rx1, ry1, rx2, ry2;   // the root's clip rectangle
        int bx1, by1, bx2, by2;   // blit_rect
        bool meet;
        int cx1, cy1, cx2, cy2;
    };
    const Row rows[] = {
        {0, 10, 111, 60, 96, 0, 127, 15, true, 96, 10, 111, 15},
        {0, 10, 111, 60, 112, 0, 127, 15, false, 0, 0, 0, 0},
        {0, 10, 111, 60, 111, 60, 200, 90, true, 111, 60, 111, 60},   // one shared pixel
        {0, 10, 111, 60, 0, 61, 50, 70, false, 0, 0, 0, 0},
        {16, 0, 319, 199, 0, 0, 15, 199, false, 0, 0, 0, 0},
        {16, 0, 319, 199, 0, 0, 16, 199, true, 16, 0, 16, 199},
        {0, 0, 319, 199, 0x7FFF, 0x7FFF, -0x8000, -0x8000, false, 0, 0, 0, 0},   // an empty bounding box
        {0, 0, 319, 199, -32, -8, 400, 300, true, 0, 0, 319, 199},
        // No rows or no columns in common: the rectangle or the root has its
        // bottom above its top or its right edge left of its left edge.
        {0, 0, 319, 199, 32, 101, 47, 100, false, 0, 0, 0, 0},
        {0, 0, 319, 199, 48, 20, 47, 30, false, 0, 0, 0, 0},
        {16, 50, 15, 60, 0, 0, 319, 199, false, 0, 0, 0, 0},
        {0, 120, 319, 110, 0, 0, 319, 199, false, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.bx1 << "," << r.by1 << "-" << r.bx2 << "," << r.by2);
        DrawingMachine::set_rect(pool + root + frame::kNodeDrawnX, r.rx1, r.ry1, 0, 0);
        DrawingMachine::set_rect(pool + root + frame::kNodeX, r.rx2, r.ry2, 0, 0);
        DrawingMachine::set_rect(kBlitRect, r.bx1, r.by1, r.bx2, r.by2);
        DrawingMachine::set_rect(kClipWindow, 1, 2, 3, 4);
        mem_poke8(kClipNonempty, 0x55);
        cpu.a[1] = pool;
        cpu.d[1] = root;
        ASSERT_TRUE(call_routine(m.h, kSceneClipToView));
        EXPECT_EQ(mem_peek8(kClipNonempty), r.meet ? 1 : 0);
        if (r.meet)
            EXPECT_EQ(words_at(kClipWindow, 4), (std::vector<uint16_t>{uint16_t(r.cx1), uint16_t(r.cy1), uint16_t(r.cx2),
                                                                       uint16_t(r.cy2)}));
        else
            EXPECT_EQ(words_at(kClipWindow, 4), (std::vector<uint16_t>{1, 2, 3, 4}));
    }
}

}  // namespace
}  // namespace drawing_test
