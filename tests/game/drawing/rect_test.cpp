// The screen-buffer rectangles through the real routines: copies from the front
// buffer, clears and flushes, with their blit sizes and the choice of CPU or
// blitter, against a model of whole words clipped to the screen.
#include "drawing_test_util.h"

using namespace drawing_test;

namespace {

// The words a rectangle routine touches: word columns first .. first+words-1 of
// rows y1..y2, met with the screen (0-19 x 0-199).
struct Words {
    int first, words, y1, y2;
};

Words clip_words(int first, int words, int y1, int y2) {
    if (first < 0) {
        words += first;
        first = 0;
    }
    words = std::min(words, 20 - first);
    y1 = std::max(y1, 0);
    y2 = std::min(y2, 199);
    if (words <= 0 || y2 < y1) return {0, 0, 0, -1};
    return {first, words, y1, y2};
}

Words words_x2(int x1, int y1, int x2, int y2) {
    int width = x2 - x1 + 1;
    return clip_words(x1 >> 4, width >= 16 ? width >> 4 : 0, y1, y2);
}

void model_copy(Planes& to, const Planes& from, Words w) {
    for (int p = 0; p < 5; ++p)
        for (int y = w.y1; y <= w.y2; ++y)
            for (int i = 0; i < 2 * w.words; ++i) to.p[p][y * 40 + 2 * w.first + i] = from.p[p][y * 40 + 2 * w.first + i];
}

void model_clear(Planes& planes, Words w) {
    Planes zero;
    for (auto& p : zero.p) p.assign(kPlaneSize, 0);
    model_copy(planes, zero, w);
}

struct Buffers {
    uint32_t front, back;
    Planes f, b;
};

Buffers fill_buffers(uint32_t seed) {
    Buffers x{mem_peek32(kFrontPlanes), mem_peek32(kBackPlanes), noise_planes(seed), noise_planes(seed + 1000)};
    write_planes(x.front, x.f);
    write_planes(x.back, x.b);
    return x;
}

uint16_t blit_size() { return chip_state.regs[0x058 / 2]; }

}  // namespace

// The whole screen: copy and clear in five blits of $3214 with modulo 0; the
// flush of 320 pixels by CPU.
TEST(DrawingRectTest, WholeScreen) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    DrawingMachine::set_blit_rect(0, 0, 319, 199, 80);
    Buffers x = fill_buffers(1);
    ASSERT_TRUE(call_routine(m.h, kDrawCopyFrontToBack));
    EXPECT_TRUE(read_planes(x.back) == x.f);
    EXPECT_EQ(blit_size(), 0x3214);
    EXPECT_EQ(chip_state.bltamod, 0);
    EXPECT_EQ(chip_state.bltdmod, 0);
    EXPECT_EQ(chip_state.bltdpt, (plane_address(x.back, 4) + 8000) & 0x1FFFFE);

    x = fill_buffers(2);
    ASSERT_TRUE(call_routine(m.h, kDrawClearRect));
    Planes zero;
    for (auto& p : zero.p) p.assign(kPlaneSize, 0);
    EXPECT_TRUE(read_planes(x.back) == zero);
    EXPECT_EQ(blit_size(), 0x3214);

    x = fill_buffers(3);
    chip_state.regs[0x058 / 2] = 0x1234;   // no blit leaves its own size
    uint32_t d1 = cpu.d[1];
    ASSERT_TRUE(call_routine(m.h, kDrawFlushRect));
    EXPECT_TRUE(read_planes(x.front) == x.b);
    EXPECT_TRUE(read_planes(x.back) == x.b);
    EXPECT_EQ(blit_size(), 0x1234);
    EXPECT_EQ(cpu.d[1], d1);
}

// The flush by width: below 200 and at 320 by CPU, 200 to 319 by blitter rows
// ((0,0)-(207,9): 50 blits of one row of 13 words).
TEST(DrawingRectTest, FlushChoosesCpuOrBlitterByWidth) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    struct Case {
        int x1, y1, x2, y2;
        bool blitter;
        uint16_t size;
    } cases[] = {{0, 0, 207, 9, true, 0x004D}, {0, 0, 191, 9, false, 0}, {0, 20, 199, 22, true, 0x004C},
                 {16, 0, 319, 5, true, 0x0053}, {0, 0, 319, 3, false, 0}, {16, 50, 31, 50, false, 0}};
    for (const Case& c : cases) {
        DrawingMachine::set_blit_rect(c.x1, c.y1, c.x2, c.y2);
        Buffers x = fill_buffers(static_cast<uint32_t>(c.x2));
        chip_state.regs[0x058 / 2] = 0x1234;
        ASSERT_TRUE(call_routine(m.h, kDrawFlushRect));
        Planes want = x.f;
        model_copy(want, x.b, words_x2(c.x1, c.y1, c.x2, c.y2));
        EXPECT_TRUE(read_planes(x.front) == want) << c.x2;
        EXPECT_TRUE(read_planes(x.back) == x.b);
        EXPECT_EQ(blit_size(), c.blitter ? c.size : 0x1234) << c.x2;
        if (c.blitter) {   // the last blit: plane 4, the last row
            EXPECT_EQ(chip_state.bltdpt, (plane_address(x.front, 4) + c.y2 * 40 + 40 + 2 * (c.x1 >> 4)) & 0x1FFFFE);
        }
    }
}

// One word of one row: the clear blits $0041 with modulo 38; a rectangle from
// x 8 to 39 covers words 0 and 1, pixels 0-31; the copy back takes its width
// from the quarter width alone (4: one word, whatever x2 holds).
TEST(DrawingRectTest, WordsOfARectangle) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    DrawingMachine::set_blit_rect(16, 50, 31, 50);
    Buffers x = fill_buffers(4);
    ASSERT_TRUE(call_routine(m.h, kDrawClearRect));
    Planes want = x.b;
    model_clear(want, {1, 1, 50, 50});
    EXPECT_TRUE(read_planes(x.back) == want);
    EXPECT_EQ(blit_size(), 0x0041);
    EXPECT_EQ(chip_state.bltdmod, 38);

    DrawingMachine::set_blit_rect(8, 60, 39, 61);
    x = fill_buffers(5);
    ASSERT_TRUE(call_routine(m.h, kDrawClearRect));
    want = x.b;
    model_clear(want, {0, 2, 60, 61});
    EXPECT_TRUE(read_planes(x.back) == want);
    EXPECT_EQ(read_planes(x.back).colour(32, 60), x.b.colour(32, 60));

    DrawingMachine::set_blit_rect(0, 10, 319, 12, 4);
    x = fill_buffers(6);
    ASSERT_TRUE(call_routine(m.h, kDrawCopyFrontToBack));
    want = x.b;
    model_copy(want, x.f, {0, 1, 10, 12});
    EXPECT_TRUE(read_planes(x.back) == want);
    EXPECT_EQ(blit_size(), 3 << 6 | 1);
}

// After an odd number of buffer exchanges the flush goes to the table that
// front_planes names, so the picture on display follows the drawing.
TEST(DrawingRectTest, FlushFollowsTheFrontTable) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    mem_poke32(kFrontPlanes, kPlaneTableA);
    mem_poke32(kBackPlanes, kPlaneTableB);
    for (auto r : {std::array<int, 4>{0, 0, 319, 199}, std::array<int, 4>{0, 0, 255, 99}}) {
        DrawingMachine::set_blit_rect(r[0], r[1], r[2], r[3]);
        Buffers x = fill_buffers(7);
        ASSERT_TRUE(call_routine(m.h, kDrawFlushRect));
        Planes want = x.f;
        model_copy(want, x.b, words_x2(r[0], r[1], r[2], r[3]));
        EXPECT_TRUE(read_planes(kPlaneTableA) == want);
        EXPECT_TRUE(read_planes(kPlaneTableB) == x.b);
    }
}

// Rectangles outside the limits are clipped to the screen in whole words, and
// nothing is done when no word or row is left: narrower than 16 pixels, y2
// below y1, beyond the right or bottom edge, before the left or top edge, a huge
// quarter width; the routines change nothing but their target planes.
TEST(DrawingRectTest, RectanglesAreClippedToTheScreen) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    struct Case {
        int x1, y1, x2, y2, quarter;
    } cases[] = {
        {0, 0, 10, 5, -1},      {32, 40, 63, 39, -1},   {304, 0, 400, 3, -1},   {-32, 0, 47, 2, -1},
        {0, 190, 31, 250, -1},  {0, -5, 31, 3, -1},     {320, 0, 351, 3, -1},   {0, 200, 31, 210, -1},
        {-200, 0, -1, 3, -1},   {0, 0, 319, 3, 16383},  {-64, 0, 319, 3, 200},  {100, 0, 50, 3, -1},
        {0, -300, 15, -200, -1}, {16, 0, 16, 5, -1},
    };
    uint32_t ops[] = {kDrawCopyFrontToBack, kDrawClearRect, kDrawFlushRect};
    for (const Case& c : cases)
        for (uint32_t op : ops) {
            int quarter = c.quarter >= 0 ? c.quarter : ((c.x2 - c.x1 + 1) & 0xFFFF) >> 2;
            DrawingMachine::set_blit_rect(c.x1, c.y1, c.x2, c.y2, quarter);
            Buffers x = fill_buffers(static_cast<uint32_t>(c.x1 + 7 * c.y2 + 1000));
            std::vector<uint8_t> before(memory.bytes + 0x4B000, memory.bytes + 0x200000);
            ASSERT_TRUE(call_routine(m.h, op)) << m.h.error();
            Planes want_front = x.f, want_back = x.b;
            if (op == kDrawCopyFrontToBack) {
                model_copy(want_back, x.f, clip_words(c.x1 >> 4, quarter >> 2, c.y1, c.y2));
            } else if (op == kDrawClearRect) {
                model_clear(want_back, words_x2(c.x1, c.y1, c.x2, c.y2));
            } else {
                model_copy(want_front, x.b, words_x2(c.x1, c.y1, c.x2, c.y2));
            }
            std::string where = std::to_string(c.x1) + "," + std::to_string(c.y1) + "-" + std::to_string(c.x2) + "," +
                                std::to_string(c.y2) + " op $" + std::to_string(op);
            EXPECT_TRUE(read_planes(x.front) == want_front) << where;
            EXPECT_TRUE(read_planes(x.back) == want_back) << where;
            // Nothing else in chip memory above the image, but for the stacks.
            int stray = 0;
            for (uint32_t a = 0x4B000; a < 0x200000; ++a) {
                if (memory.bytes[a] == before[a - 0x4B000]) continue;
                bool planes = false;
                for (uint32_t t : {x.front, x.back})
                    for (int p = 0; p < 5; ++p)
                        planes |= a >= plane_address(t, p) && a < plane_address(t, p) + kPlaneSize;
                bool stack = (a + 0x400 >= cpu.a[7] && a < cpu.a[7] + 0x40) ||
                             (a + 0x400 >= cpu.inactive_sp && a < cpu.inactive_sp + 0x40);
                stray += !planes && !stack;
            }
            EXPECT_EQ(stray, 0) << where;
        }
}
