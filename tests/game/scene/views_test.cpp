/*
 * Runs view statements of the script language on an emulated machine and checks the bytes they
 * leave in memory. A view record holds its root node's offset at +2, the link to the next view at
 * +4 and its settings after that; the root node repeats the mode byte and carries the clip
 * rectangle. Statements that set up a view find it through the current-view word at kRecord[0] -
 * 0x16, so a test selects a view or writes that word first. Two tests also load registers and call
 * a scene routine directly. Each test, or each table row, starts from its own Rig.
 */
#include "game/scene/scene.h"
#include "scene_test_util.h"

using namespace scenetest;

namespace {

// The root node's clip rectangle: x on whole 16-pixel words, all sides inclusive.
TEST(SceneViewsTest, CreateGivesTheRootClipRectangle) {
    struct Case {
        // x1 is left rounded down to a multiple of 16, and x2 is left + width rounded up to the
        // last pixel of its word: 8 + 100 = 108 gives 111, and -20 + 10 = -10 gives -1. Rounding
        // goes towards minus infinity, so -20 becomes -32, not -16. The y sides are top and top +
        // height, unrounded.
        int16_t left, top, width, height;
        int16_t x1, y1, x2, y2;
    } cases[] = {
        {8, 10, 100, 50, 0, 10, 111, 60},
        {0, 0, 319, 199, 0, 0, 319, 199},
        {17, 5, 14, 3, 16, 5, 31, 8},
        {-20, -4, 10, 4, -32, -4, -1, 0},
    };
    for (const Case& c : cases) {
        // The fixed node offsets expected below hold only for the first node taken, so the cases
        // cannot share a Rig.
        Rig rig;
        ViewSpec v;
        v.mode = 0x30;
        v.left = c.left, v.top = c.top, v.width = c.width, v.height = c.height;
        ASSERT_TRUE(rig.run(create_view(v))) << rig.h.error();
        EXPECT_TRUE(rig.consumed()) << rig.listing;
        uint32_t view = rig.view(0x100);
        uint16_t root = w16(view + 2);
        EXPECT_EQ(root, 0x806C);   // the head of a fresh free list
        // Creation took one node, and the free-list head moved on by one node size, 0x24 bytes,
        // from 0x806C.
        EXPECT_EQ(w16(res::kSpriteFreeList), 0x8090);
        uint32_t n = rig.node(root);
        EXPECT_EQ(s16(n + 0x0C), c.x1) << c.left;
        EXPECT_EQ(s16(n + 0x0E), c.y1);
        EXPECT_EQ(s16(n + 0x16), c.x2) << c.left << " " << c.width;
        EXPECT_EQ(s16(n + 0x18), c.y2);
        EXPECT_EQ(w16(n + 6), 0);                 // empty chain
        EXPECT_EQ(mem_read8(n + 1), 0x30);        // the mode byte
        EXPECT_EQ(mem_read8(view) & 0x40, 0x40);  // disabled
        EXPECT_EQ(mem_read8(view + 1), 0x30);
        EXPECT_EQ(w16(view + 6), 0x1111);         // the set-up bytes, in order
        EXPECT_EQ(s16(view + 0x0E), c.left);
        // The long read covers the x and y words of the move vector; the z word at +0x2E is
        // checked next.
        EXPECT_EQ(mem_read32(view + 0x2A), 0u);   // no move
        EXPECT_EQ(w16(view + 0x2E), 0);
        EXPECT_EQ(rig.view_list(), std::vector<uint16_t>{0x100});
    }
}

// axis_c: the cross product, each component only the low byte of its word.
TEST(SceneViewsTest, AxisCIsTheCrossProductByLowBytes) {
    // Row four by hand: 3*7 - 4*6 = -3, 4*5 - 2*7 = 6, 2*6 - 3*5 = -3. The rows with 256 and -144
    // tell a plain cut to the low byte from clamping, which would store 127 and -128.
    struct Case {
        int8_t a[3], b[3], c[3];
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{16, 0, 0}, {0, 16, 0}, {0, 0, 0}},       // 256 stores 0
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{2, 3, 4}, {5, 6, 7}, {-3, 6, -3}},
        {{-12, 0, 0}, {0, 12, 0}, {0, 0, 112}},    // -144: low byte $70
    };
    for (const Case& c : cases) {
        Rig rig;
        ViewSpec v;
        for (int i = 0; i < 3; ++i) v.axis_a[i] = c.a[i], v.axis_b[i] = c.b[i];
        ASSERT_TRUE(rig.run(create_view(v)));
        uint32_t view = rig.view(0x100);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<int8_t>(mem_read8(view + 0x26 + i)), c.c[i]) << i;
    }
}

TEST(SceneViewsTest, AxisXAloneLeavesAxisCAndAxisYRecomputesIt) {
    Rig rig;
    ASSERT_TRUE(rig.run(create_view({})));
    // Makes $100 the current view by writing the word that select_view stores.
    mem_write16(kRecord[0] - 0x16, 0x100);
    uint32_t view = rig.view(0x100);
    ASSERT_TRUE(rig.run("set_view_axis_x lit_byte 0 lit_byte 1 lit_byte 0"));
    EXPECT_TRUE(rig.consumed());
    EXPECT_EQ(mem_read8(view + 0x20), 0);
    EXPECT_EQ(mem_read8(view + 0x21), 1);
    // Axis x now equals axis y, so a recomputed product would be zero here; the 1 shows that the
    // old axis_c was left alone.
    EXPECT_EQ(mem_read8(view + 0x28), 1);    // still (1,0,0) x (0,1,0)
    EXPECT_EQ(mem_read8(view) & 0x80, 0x80); // reproject
    // The product uses the axis x stored by the previous statement, so a script that changes both
    // axes has to set x before y to get a matching axis_c.
    ASSERT_TRUE(rig.run("set_view_axis_y lit_byte 0 lit_byte 0 lit_byte 1"));
    EXPECT_EQ(mem_read8(view + 0x26), 1);    // (0,1,0) x (0,0,1) = (1,0,0)
    EXPECT_EQ(mem_read8(view + 0x27), 0);
    EXPECT_EQ(mem_read8(view + 0x28), 0);
}

// Creation appends; enabling moves a view to the end; disabling keeps its
// place; creating a view that is in the list already keeps the list a list.
TEST(SceneViewsTest, ListOrderOfCreateEnableDisable) {
    Rig rig;
    for (uint16_t o : {0x100, 0x140, 0x180}) {
        ViewSpec v;
        v.offset = o;
        ASSERT_TRUE(rig.run(create_view(v)));
    }
    EXPECT_EQ(rig.view_list(), (std::vector<uint16_t>{0x100, 0x140, 0x180}));
    ASSERT_TRUE(rig.run("enable_view $140"));
    EXPECT_EQ(rig.view_list(), (std::vector<uint16_t>{0x100, 0x180, 0x140}));
    EXPECT_EQ(mem_read8(rig.view(0x140)) & 0xC0, 0x80);   // enabled, to be reprojected
    ASSERT_TRUE(rig.run("disable_view $100"));
    EXPECT_EQ(rig.view_list(), (std::vector<uint16_t>{0x100, 0x180, 0x140}));
    EXPECT_EQ(mem_read8(rig.view(0x100)) & 0x40, 0x40);
    // A view not in the list is appended.
    mem_write16(rig.view(0x1C0) + 4, 0x1234);
    // This view was never created, and the word planted at +4 is a stale link. The append has to
    // overwrite it, or the list would run on from $1C0 to $1234.
    ASSERT_TRUE(rig.run("enable_view $1C0"));
    EXPECT_EQ(rig.view_list(), (std::vector<uint16_t>{0x100, 0x180, 0x140, 0x1C0}));
    // Created again in the middle, and at the head: out first, then last.
    ViewSpec again;
    again.offset = 0x180;
    ASSERT_TRUE(rig.run(create_view(again)));
    EXPECT_EQ(rig.view_list(), (std::vector<uint16_t>{0x100, 0x140, 0x1C0, 0x180}));
    again.offset = 0x100;
    ASSERT_TRUE(rig.run(create_view(again)));
    EXPECT_EQ(rig.view_list(), (std::vector<uint16_t>{0x140, 0x1C0, 0x180, 0x100}));
    again.offset = 0x100;   // the last one
    // Appending a view that is already last without unlinking it first would link it to itself.
    // The order stays the same and its link must end as 0.
    ASSERT_TRUE(rig.run(create_view(again)));
    EXPECT_EQ(rig.view_list(), (std::vector<uint16_t>{0x140, 0x1C0, 0x180, 0x100}));
    EXPECT_EQ(w16(rig.view(0x100) + 4), 0);
}

// With no current view every statement on the current view reads exactly its
// operands and changes no global variable.
TEST(SceneViewsTest, WithoutACurrentViewOperandsAreReadAndNothingChanges) {
    // The bracketed operands are nested expressions, so skipping a fixed number of bytes would not
    // be enough to consume them.
    const char* statements[] = {
        "set_view_centre lit_byte 1 (lit_byte 2 add lit_byte 3)",
        "set_view_origin lit_word 1 lit_word 2",
        "set_view_size lit_byte 1 lit_byte 2",
        "set_view_axis_x lit_byte 1 lit_byte 2 lit_byte 3",
        "set_view_axis_y lit_byte 1 lit_byte 2 lit_byte 3",
        "set_view_depth lit_byte 1 lit_byte 2 lit_byte 3",
        "set_view_screen_shift lit_byte 1",
        "set_view_motion lit_byte 1 lit_byte 2 lit_byte 3",
        "move_view_to lit_byte 1 lit_byte 2 (lit_byte 3 mul lit_byte 4)",
        "unused_c8",
        "unused_c9",
    };
    for (const char* s : statements) {
        Rig rig;
        ASSERT_TRUE(rig.run(create_view({})));
        // The range runs from 0x40 bytes below kRecord[0] to 0x200 above it, and so includes the
        // current-view word itself.
        std::vector<uint8_t> before = peek_bytes(kRecord[0] - 0x40, 0x240);
        // A7 is the stack pointer; an operand left on the stack would show as a difference after
        // the statement.
        uint32_t sp = cpu.a[7];
        ASSERT_TRUE(rig.run(s)) << s;
        EXPECT_TRUE(rig.consumed()) << s << "\n" << rig.listing;
        EXPECT_EQ(peek_bytes(kRecord[0] - 0x40, 0x240), before) << s;
        EXPECT_EQ(cpu.a[7], sp) << s;
    }
}

TEST(SceneViewsTest, ViewStatementsSetTheCurrentView) {
    Rig rig;
    ASSERT_TRUE(rig.run(create_view({})));
    ASSERT_TRUE(rig.run("select_view $100"));
    EXPECT_EQ(w16(kRecord[0] - 0x16), 0x100);
    uint32_t v = rig.view(0x100);
    // 150 does not fit a signed byte, hence lit_word; byte literals are sign-extended, as the -1
    // in the motion vector below shows.
    ASSERT_TRUE(rig.run("set_view_centre lit_word 150 lit_byte 90"));
    EXPECT_EQ(s16(v + 0x0A), 150);
    EXPECT_EQ(s16(v + 0x0C), 90);
    ASSERT_TRUE(rig.run("set_view_origin lit_byte 32 lit_byte 8"));
    ASSERT_TRUE(rig.run("set_view_size lit_byte 64 lit_byte 40"));
    EXPECT_EQ(s16(v + 0x0E), 32);
    EXPECT_EQ(s16(v + 0x14), 40);
    uint32_t root = rig.node(w16(v + 2));
    // Had the new origin and size been applied by the rule used at creation, x would run from 32
    // to 111 (32 + 64 = 96, rounded up).
    EXPECT_EQ(s16(root + 0x0C), 0);     // the clip rectangle stays
    EXPECT_EQ(s16(root + 0x16), 319);
    // The level count is stored as the highest level, count - 1, in one byte: 4 gives 3, and 0
    // wraps to 0xFF.
    struct Depth {
        int count;
        uint8_t max_level;
    } depths[] = {{4, 3}, {0, 0xFF}, {8, 7}};
    for (const Depth& d : depths) {
        ASSERT_TRUE(rig.run("set_view_depth lit_byte 6 lit_byte " + std::to_string(d.count) + " lit_byte -2"));
        EXPECT_EQ(mem_read8(v + 0x1D), 6);
        EXPECT_EQ(mem_read8(v + 0x1E), d.max_level) << d.count;
        EXPECT_EQ(mem_read8(v + 0x1F), 0xFE);
    }
    ASSERT_TRUE(rig.run("set_view_screen_shift lit_byte 1"));
    EXPECT_EQ(mem_read8(v + 0x1C), 1);
    ASSERT_TRUE(rig.run("set_view_motion lit_byte 3 lit_byte -1 lit_byte 2"));
    EXPECT_EQ(s16(v + 0x2A), 3);
    EXPECT_EQ(s16(v + 0x2C), -1);
    EXPECT_EQ(s16(v + 0x2E), 2);
    ASSERT_TRUE(rig.run("double_buffer_on"));
    // Switching on twice and off once ends at 0, so the flag is set and cleared, not counted.
    ASSERT_TRUE(rig.run("double_buffer_on"));
    EXPECT_EQ(mem_read8(kDoubleBuffer), 1);
    ASSERT_TRUE(rig.run("double_buffer_off"));
    EXPECT_EQ(mem_read8(kDoubleBuffer), 0);
}

// The move vector to a point, and the camera steps that follow.
TEST(SceneViewsTest, MoveViewToAndTheCameraSteps) {
    Rig rig;
    rig.load_script(0, plain_images(1));   // image 0, which the shows name
    ViewSpec v;
    v.camera_x = 40, v.camera_z = 50;
    ASSERT_TRUE(rig.run(create_view(v)));
    ASSERT_TRUE(rig.run("select_view $100"));
    uint32_t view = rig.view(0x100);
    // Clears the disabled bit left by creation, and makes sure that bit 7, checked below, comes
    // from move_view_to.
    mem_write8(view, 0);
    ASSERT_TRUE(rig.run("move_view_to lit_byte 100 lit_byte 0 lit_byte 50"));
    // The vector is target minus camera: 100 - 40 = 60 in x and 50 - 50 = 0 in z.
    EXPECT_EQ(s16(view + 0x2A), 60);
    EXPECT_EQ(s16(view + 0x2C), 0);
    EXPECT_EQ(s16(view + 0x2E), 0);
    EXPECT_EQ(mem_read8(view) & 0x80, 0x80);
    // A drawn, a new and a changed node in the chain.
    ASSERT_TRUE(rig.run("show_sprite lit_byte 0"));
    ASSERT_TRUE(rig.run("show_sprite_at lit_byte 0 lit_byte 0 lit_byte 0 lit_byte 0 lit_byte 1"));
    rig.settle_frame();
    ASSERT_TRUE(rig.run("show_sprite_at lit_byte 0 lit_byte 0 lit_byte 0 lit_byte 0 lit_byte 2"));
    std::vector<uint16_t> c = rig.chain(0x100);
    ASSERT_EQ(c.size(), 3u);
    // The state bytes are forced, so the result does not depend on what the shows left: of 0xFF, 2
    // and 0, only the 0 is changed by the step, to 2.
    mem_write8(rig.node(c[0]), 0xFF);
    mem_write8(rig.node(c[1]), 2);
    mem_write8(rig.node(c[2]), 0);
    // The routine is entered with the view in A2, the node pool in A1 and the root node's offset
    // in D3.
    cpu.a[2] = view;
    cpu.a[1] = rig.pool();
    cpu.d[3] = w16(view + 2);
    ASSERT_TRUE(rig.call(kSceneCameraStep));
    EXPECT_EQ(s16(view + 0x16), 100);
    EXPECT_EQ(s16(view + 0x1A), 50);
    EXPECT_EQ(mem_read8(view) & 0x80, 0);
    EXPECT_EQ(mem_read8(rig.node(c[0])), 0xFF);
    EXPECT_EQ(mem_read8(rig.node(c[1])), 2);
    EXPECT_EQ(mem_read8(rig.node(c[2])), 2);
    cpu.a[2] = view;
    // The camera moves by the whole vector again, past the target: 100 + 60 = 160.
    ASSERT_TRUE(rig.call(kSceneCameraStep));   // the vector is not one-shot
    EXPECT_EQ(s16(view + 0x16), 160);
    EXPECT_EQ(s16(view + 0x2A), 60);
}

TEST(SceneViewsTest, SyncViewFlagsCopiesTheModeAndKeepsRegisters) {
    Rig rig;
    ASSERT_TRUE(rig.run(create_view({})));
    uint32_t view = rig.view(0x100);
    mem_write8(view + 1, 0x98);
    // A different pattern in each data register makes a swapped register show up as well as an
    // overwritten one.
    for (int i = 0; i < 8; ++i) cpu.d[i] = 0x11111111u * i;
    cpu.a[0] = view;
    cpu.a[1] = 0x1234;
    std::vector<uint32_t> d(cpu.d, cpu.d + 8);
    ASSERT_TRUE(rig.call(kSceneSyncViewFlags));
    EXPECT_EQ(mem_read8(rig.node(w16(view + 2)) + 1), 0x98);
    EXPECT_EQ(std::vector<uint32_t>(cpu.d, cpu.d + 8), d);
    EXPECT_EQ(cpu.a[1], 0x1234u);
    // The mode 0x98 has bit 7 set, so the N flag reflects the copied byte.
    EXPECT_TRUE(cpu.flag_n);
}

// The full-redraw statement on the current view: bits 3 and 4 of the mode and
// the root node's copy; without a current view it changes nothing.
TEST(SceneViewsTest, FullRedrawStatementSyncsTheRootNode) {
    Rig rig;
    ViewSpec v;
    v.mode = 0x80;
    ASSERT_TRUE(rig.run(create_view(v)));
    uint32_t view = rig.view(0x100);
    uint32_t root = rig.node(w16(view + 2));
    // The view exists but has not been selected yet, so the statement must read all its operands
    // and leave this range unchanged.
    std::vector<uint8_t> before = peek_bytes(kRecord[0] - 0x40, 0x240);
    ASSERT_TRUE(rig.run("set_view_full_redraw lit_byte 1 0 0 0 0 0"));
    EXPECT_TRUE(rig.consumed());
    EXPECT_EQ(peek_bytes(kRecord[0] - 0x40, 0x240), before);
    ASSERT_TRUE(rig.run("select_view $100"));
    ASSERT_TRUE(rig.run("set_view_full_redraw lit_byte 1 0 0 0 0 0"));
    // Bits 3 and 4 are 0x18, and 0x80 | 0x18 = 0x98. Switching off takes away just those two, so
    // bit 7 survives in the 0x80 below.
    EXPECT_EQ(mem_read8(view + 1), 0x98);
    EXPECT_EQ(mem_read8(root + 1), 0x98);
    ASSERT_TRUE(rig.run("set_view_full_redraw lit_byte 0 0 0 0 0 0"));
    EXPECT_EQ(mem_read8(view + 1), 0x80);
}

TEST(SceneViewsTest, CreateWithAnEmptyFreeListStopsWithFatal10) {
    Rig rig(1);
    ViewSpec v;
    ASSERT_TRUE(rig.run(create_view(v)));
    // A new offset makes this a second view, which needs a root node of its own after the first
    // creation has used up the free list.
    v.offset = 0x140;
    EXPECT_FALSE(rig.run(create_view(v)));
    EXPECT_TRUE(rig.stopped_with(10)) << rig.h.error();
}

}  // namespace
