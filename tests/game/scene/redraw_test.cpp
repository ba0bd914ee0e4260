// The redraw of one rectangle through the views, with the cursor on top,
// copied to the screen or recorded; and the overlap of a node's old and new
// rectangles. On a machine after the real platform start-up, pictures
// compared with the drawing rules' model pixel by pixel.
#include "game/drawing/drawing_test_util.h"
#include "game/scene/compositor.h"

namespace drawing_test {
namespace {

using frame::kCursorEnabled;
using frame::kCursorNode;
using frame::kScreenRootNode;
using frame::kSpritePool;

constexpr uint32_t kPool = 0x210000;
constexpr uint32_t kGlobals = 0x220000;
constexpr uint16_t kViewOffset = 0x40, kRoot = 0x0100, kNodeA = 0x0124, kNodeB = 0x0148;
constexpr uint32_t kView = kGlobals + kViewOffset;

// A node's address: sprite_pool + its handle, a signed word.
uint32_t node_address(uint16_t h) { return kPool + static_cast<uint32_t>(static_cast<int16_t>(h)); }

void set_node(uint16_t h, uint8_t state, uint32_t slot, int16_t x, int16_t y, int16_t depth, uint16_t next) {
    const uint32_t a = node_address(h);
    mem_poke8(a + frame::kNodeState, state);
    mem_poke32(a + frame::kNodeDrawnImage, slot);
    mem_poke16(a + frame::kNodeDrawnX, uint16_t(x));
    mem_poke16(a + frame::kNodeDrawnX + 2, uint16_t(y));
    mem_poke16(a + frame::kNodeDrawnDepth, uint16_t(depth));
    mem_poke16(a + frame::kNodeNextInView, next);
}
void set_root(uint16_t h, int x1, int y1, int x2, int y2, uint16_t head) {
    const uint32_t a = node_address(h);
    DrawingMachine::set_rect(a + frame::kNodeDrawnX, x1, y1, 0, 0);
    DrawingMachine::set_rect(a + frame::kNodeX, x2, y2, 0, 0);
    mem_poke16(a + frame::kNodeNextInView, head);
}

struct Scene {
    DrawingMachine m;
    uint32_t front = 0, back = 0;
    Planes back_before, screen_before;
    Window screen{0, 0, 319, 199};

    // Two 16x16 squares of colours 1 (A, far) and 2 (B, near), a cursor
    // image of colour 3 (8x8), the screen root and one view of the whole
    // screen whose chain holds B then... A far first: A, then B.
    Scene() {
        m.load_script({Image::solid(16, 16, 1), Image::solid(16, 16, 2), Image::solid(16, 8, 3)});
        front = mem_peek32(kFrontPlanes);
        back = mem_peek32(kBackPlanes);
        back_before = noise_planes(7);
        screen_before = noise_planes(8);
        write_planes(back, back_before);
        write_planes(kPlaneTableB, screen_before);
        mem_poke32(kSpritePool, kPool);
        mem_poke32(scripts_layer::kGlobalVars, kGlobals);
        set_root(0x8000, 0, 0, 319, 199, 0);
        mem_poke16(kScreenRootNode, 0x8000);
        mem_poke16(kCursorNode, 0x8048);
        set_node(0x8048, 0xFE, m.slot(2), 0, 0, 0, 0);
        mem_poke8(kCursorEnabled, 0);
        mem_poke16(kViewList, kViewOffset);
        mem_poke8(kView + frame::kViewFlags, 0);
        mem_poke8(kView + frame::kViewMode, 0);
        mem_poke16(kView + frame::kViewRootNode, kRoot);
        mem_poke16(kView + frame::kViewNextView, 0);
        set_root(kRoot, 0, 0, 319, 199, kNodeA);
        set_node(kNodeA, 0, m.slot(0), 21, 30, 10, kNodeB);
        set_node(kNodeB, 0, m.slot(1), 30, 35, 5, 0);
        mem_poke8(kDoubleBuffer, 0);
        mem_poke32(kDirtyListEnd, kDirtyList);
        mem_poke8(kBboxValid, 0);
    }
    Record record(int image) { return Record::read(m.records[image], 4); }

    // The redraw of node D1's drawn rectangle (or the bounding box), governed by the view.
    bool redraw(uint16_t node, uint32_t view = kView, uint16_t root = kRoot) {
        cpu.a[1] = kPool;
        cpu.a[2] = view;
        cpu.d[3] = root;
        cpu.d[1] = node;
        cpu.d[6] = 0x66666666;
        const uint32_t sp = cpu.a[7];
        const bool ok = call_routine(m.h, kSceneRedrawRect);
        EXPECT_EQ(cpu.a[7], sp);
        EXPECT_EQ(cpu.d[6], 0x66666666u);
        EXPECT_EQ(cpu.a[2], view);
        return ok;
    }
    // The back buffer's expected picture: the rectangle cleared, then the
    // nodes given drawn clipped to it, then the cursor when given.
    Planes repainted(Window r, std::vector<std::pair<int, std::pair<int, int>>> nodes) {
        Planes want = back_before;
        for (int y = r.y1; y <= r.y2; ++y)
            for (int x = r.x1; x <= r.x2; ++x)
                for (int p = 0; p < 5; ++p) want.set(x, y, p, false);
        for (auto& n : nodes) model_draw(want, record(n.first), n.second.first, n.second.second, false, r);
        return want;
    }
    static Planes copy_rect(Planes to, const Planes& from, Window r) {
        for (int y = r.y1; y <= r.y2; ++y)
            for (int x = r.x1; x <= r.x2; ++x)
                for (int p = 0; p < 5; ++p) to.set(x, y, p, from.p[p][y * 40 + x / 8] >> (7 - (x & 7)) & 1);
        return to;
    }
};

std::vector<int16_t> rect_at(uint32_t a) {
    std::vector<int16_t> v;
    for (int i = 0; i < 4; ++i) v.push_back(int16_t(mem_peek16(a + 2 * i)));
    return v;
}

// Single buffer: the node's rectangle widened to words, cleared and
// repainted (A, then B over it), copied to the screen; nothing else changes.
TEST(SceneRedrawTest, SingleBufferRepaintsAndFlushesTheWidenedRectangle) {
    Scene s;
    ASSERT_TRUE(s.m.started);
    ASSERT_TRUE(s.redraw(kNodeA));
    EXPECT_EQ(rect_at(kBlitRect), (std::vector<int16_t>{16, 30, 47, 45}));
    EXPECT_EQ(mem_peek16(kBlitRectQuarterWidth), 8);
    const Window r{16, 30, 47, 45};
    const Planes want = s.repainted(r, {{0, {21, 30}}, {1, {30, 35}}});
    EXPECT_EQ(first_differences(want, read_planes(s.back)), "");
    EXPECT_EQ(first_differences(Scene::copy_rect(s.screen_before, want, r), read_planes(kPlaneTableB)), "");
    EXPECT_EQ(mem_peek32(kDirtyListEnd), kDirtyList) << "nothing recorded";
}

// Double buffer: repainted in the back buffer and recorded, the screen untouched.
TEST(SceneRedrawTest, DoubleBufferRecordsTheRectangle) {
    Scene s;
    ASSERT_TRUE(s.m.started);
    mem_poke8(kDoubleBuffer, 1);
    ASSERT_TRUE(s.redraw(kNodeB));
    const Window r{16, 35, 47, 50};
    EXPECT_EQ(first_differences(s.repainted(r, {{0, {21, 30}}, {1, {30, 35}}}), read_planes(s.back)), "");
    EXPECT_EQ(first_differences(s.screen_before, read_planes(kPlaneTableB)), "");
    EXPECT_EQ(mem_peek32(kDirtyListEnd), kDirtyList + 8);
    EXPECT_EQ(peek_bytes(kDirtyList, 8), (std::vector<uint8_t>{0, 16, 0, 8, 0, 35, 0, 50}));
}

// A disabled governing view does nothing at all; no_flush repaints without
// copying or recording; an empty bounding box redraws nothing; a node of
// negative drawn depth has nothing to redraw.
TEST(SceneRedrawTest, DisabledNoFlushAndNothingToRedraw) {
    for (int mode = 0; mode < 2; ++mode) {
        SCOPED_TRACE(mode ? "double buffer" : "single buffer");
        {
            Scene s;
            ASSERT_TRUE(s.m.started);
            mem_poke8(kDoubleBuffer, mode);
            mem_poke8(kView + frame::kViewFlags, 0x40);
            ASSERT_TRUE(s.redraw(kNodeA));
            EXPECT_EQ(first_differences(s.back_before, read_planes(s.back)), "");
            EXPECT_EQ(first_differences(s.screen_before, read_planes(kPlaneTableB)), "");
            EXPECT_EQ(mem_peek32(kDirtyListEnd), kDirtyList);
        }
        {
            Scene s;
            mem_poke8(kDoubleBuffer, mode);
            mem_poke8(kView + frame::kViewMode, 0x20);
            ASSERT_TRUE(s.redraw(kNodeA));
            EXPECT_EQ(first_differences(s.repainted({16, 30, 47, 45}, {{0, {21, 30}}, {1, {30, 35}}}),
                                        read_planes(s.back)),
                      "");
            EXPECT_EQ(first_differences(s.screen_before, read_planes(kPlaneTableB)), "");
            EXPECT_EQ(mem_peek32(kDirtyListEnd), kDirtyList);
        }
        {
            Scene s;
            mem_poke8(kDoubleBuffer, mode);
            mem_poke8(kBboxValid, 1);
            DrawingMachine::set_rect(kClippedRect, 0x7FFF, 0x7FFF, -0x8000, -0x8000);
            ASSERT_TRUE(s.redraw(kNodeA));
            mem_poke8(kBboxValid, 0);
            mem_poke16(kPool + kNodeB + frame::kNodeDrawnDepth, 0xFFFF);
            ASSERT_TRUE(s.redraw(kNodeB));
            EXPECT_EQ(first_differences(s.back_before, read_planes(s.back)), "");
            EXPECT_EQ(first_differences(s.screen_before, read_planes(kPlaneTableB)), "");
            EXPECT_EQ(mem_peek32(kDirtyListEnd), kDirtyList);
        }
    }
}

// A root rectangle reaching outside the screen: the redraw rectangle is cut
// to the screen as well, so nothing is cleared or drawn beyond the planes.
TEST(SceneRedrawTest, RectangleCutToTheScreen) {
    Scene s;
    ASSERT_TRUE(s.m.started);
    set_root(kRoot, -64, -20, 400, 260, kNodeA);
    set_node(kNodeA, 0, s.m.slot(0), -10, 190, 10, 0);
    ASSERT_TRUE(s.redraw(kNodeA));
    EXPECT_EQ(rect_at(kBlitRect), (std::vector<int16_t>{0, 190, 15, 199}));
    EXPECT_EQ(mem_peek16(kBlitRectQuarterWidth), 4);
    const Window r{0, 190, 15, 199};
    const Planes want = s.repainted(r, {{0, {-10, 190}}});
    EXPECT_EQ(first_differences(want, read_planes(s.back)), "");
    EXPECT_EQ(first_differences(Scene::copy_rect(s.screen_before, want, r), read_planes(kPlaneTableB)), "");
}

// The cursor is drawn on top of every redraw that it meets, clipped to the
// rectangle, while its state is not negative.
TEST(SceneRedrawTest, CursorOnTop) {
    Scene s;
    ASSERT_TRUE(s.m.started);
    mem_poke8(kCursorEnabled, 1);
    set_node(0x8048, 0, s.m.slot(2), 40, 42, 0, 0);
    ASSERT_TRUE(s.redraw(kNodeA));
    const Window r{16, 30, 47, 45};
    Planes want = s.repainted(r, {{0, {21, 30}}, {1, {30, 35}}});
    model_draw(want, s.record(2), 40, 42, false, r);
    EXPECT_EQ(first_differences(want, read_planes(s.back)), "");
    // Inactive: not drawn.
    Scene t;
    mem_poke8(kCursorEnabled, 1);
    set_node(0x8048, 0xFE, t.m.slot(2), 40, 42, 0, 0);
    ASSERT_TRUE(t.redraw(kNodeA));
    EXPECT_EQ(first_differences(t.repainted(r, {{0, {21, 30}}, {1, {30, 35}}}), read_planes(t.back)), "");
}

// The old and new rectangles of a node: inclusive edges (one shared column
// or row meets), adjacent ones do not; the union when they meet. Z clear
// when they meet, set when they do not.
TEST(SceneRedrawTest, RectsOverlapTable) {
    Scene s;
    ASSERT_TRUE(s.m.started);
    struct Row {
        int16_t nx, ny, ndepth, odepth;
        bool meet;
        std::vector<int16_t> box;
    };
    const Row rows[] = {
        {36, 30, 0, 10, true, {21, 30, 51, 45}},    // one shared column (36)
        {37, 30, 0, 10, false, {}},                 // adjacent
        {21, 45, 0, 10, true, {21, 30, 36, 60}},    // one shared row
        {21, 46, 0, 10, false, {}},
        {6, 15, 0, 10, true, {6, 15, 36, 45}},      // one corner pixel
        {5, 15, 0, 10, false, {}},
        {25, 33, -1, 10, false, {}},                // new depth negative
        {25, 33, 0, -1, false, {}},                 // drawn depth negative
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.nx << "," << r.ny);
        mem_poke16(kPool + kNodeA + frame::kNodeDrawnDepth, uint16_t(r.odepth));
        mem_poke32(kProjectionResult, s.m.slot(1));
        mem_poke16(frame::kProjX, uint16_t(r.nx));
        mem_poke16(frame::kProjY, uint16_t(r.ny));
        mem_poke16(frame::kProjDepth, uint16_t(r.ndepth));
        mem_poke8(kBboxValid, 0x55);
        DrawingMachine::set_rect(kClippedRect, 1, 2, 3, 4);
        cpu.a[1] = kPool;
        cpu.d[1] = kNodeA;
        cpu.d[7] = 0x77777777;
        ASSERT_TRUE(call_routine(s.m.h, kSceneRectsOverlap));
        EXPECT_EQ(cpu.d[7], 0x77777777u);
        EXPECT_EQ(cpu.d[1], kNodeA);
        EXPECT_EQ(mem_peek8(kBboxValid), r.meet ? 1 : 0);
        EXPECT_EQ(cpu.flag_z, r.meet ? 0 : 1) << "the lone node's case branches on Z";
        EXPECT_EQ(rect_at(kClippedRect), r.meet ? r.box : std::vector<int16_t>({1, 2, 3, 4}));
    }
}

// The camera step walks the view's chain no further than the laid-out pool
// has nodes: a chain that comes back on itself (A, B, A, ...) ends there with
// its drawn nodes changed and the view's reproject flag cleared; a chain of
// all the pool's nodes is walked to its end.
TEST(SceneRedrawTest, CameraStepEndsOnAChainThatComesBackOnItself) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    mem_poke32(kSpritePool, kPool);
    mem_poke16(scripts_layer::kMainFileHeader + 0x0E, 2);   // 2 nodes, and the 3 fixed ones
    struct Case {
        std::vector<uint16_t> chain;   // after the root; the last one's next
        uint16_t last_next;
        const char* what;
    } cases[] = {
        {{kNodeA, kNodeB}, kNodeA, "A, B, A, ..."},
        {{kNodeA}, kNodeA, "A, A, ..."},
        {{kNodeA, kNodeB, 0x016C, 0x0190, 0x01B4}, 0, "five nodes"},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.chain.size(); ++i)
            set_node(c.chain[i], 0, 0, 0, 0, 0, i + 1 < c.chain.size() ? c.chain[i + 1] : c.last_next);
        set_root(kRoot, 0, 0, 319, 199, c.chain[0]);
        mem_poke8(kView + frame::kViewFlags, 0x80);
        cpu.a[1] = kPool;
        cpu.a[2] = kView;
        cpu.d[3] = kRoot;
        ASSERT_TRUE(call_routine(m.h, kSceneCameraStep)) << c.what;
        for (uint16_t n : c.chain) EXPECT_EQ(mem_peek8(node_address(n) + frame::kNodeState), 2) << c.what << " " << n;
        EXPECT_EQ(mem_peek8(kView + frame::kViewFlags), 0) << c.what;
    }
}

}  // namespace
}  // namespace drawing_test
