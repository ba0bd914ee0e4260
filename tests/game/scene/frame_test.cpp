// Pictures of real frames: a flat view with sprites of object 0 shown by the
// real statements, scene_render_frame run on a machine after the real
// platform start-up, the planes compared pixel by pixel with the drawing
// rules' model, and the picture on display through the copper.
#include <cstdio>
#include <string>
#include <tuple>

#include "game/drawing/drawing_test_util.h"
#include "game/scene/compositor.h"
#include "scene_test_util.h"

namespace drawing_test {
namespace {

using frame::kCursorEnabled;
using frame::kCursorNode;
using frame::kSpritePool;
namespace res = scripts_layer;

constexpr uint32_t kTable = 0x38000, kRecord0 = 0x39100, kCode = 0x30000;
constexpr uint16_t kView = 0x100;

class FrameTest : public ::testing::Test {
public:
    DrawingMachine m;
    uint32_t screen_planes = kPlaneTableB;

    void SetUp() override {
        ASSERT_TRUE(m.started);
        m.load_script({Image::solid(16, 16, 1), Image::solid(16, 16, 2), Image::solid(16, 8, 3),
                       four_plane_image(0x02, 0, 16, 4, std::vector<uint8_t>(64, 5))});
        for (uint32_t a = kRecord0 - 0x100; a < kRecord0 + 0x300; ++a) mem_poke8(a, 0);
        mem_poke32(res::kObjectTable, kTable);
        mem_poke32(kTable, kRecord0);
        mem_poke16(kTable + 4, 0);
        mem_poke16(kRecord0 - 0x1A, 0xFFFF);
        mem_poke8(kRecord0 - 0x26, 0xFF);
        mem_poke32(kRecord0 - 0x14, m.script);
        mem_poke32(res::kGlobalVars, kRecord0);
        const uint32_t limit = (m.script_end + 0x1F) & ~15u;
        mem_poke32(res::kObjectPoolLimit, limit);
        mem_poke32(res::kSpriteAreaEnd, limit + 36 * 23);
        for (uint32_t a = limit; a < limit + 36 * 23; ++a) mem_poke8(a, 0);
        ASSERT_TRUE(call_routine(m.h, res::kResInitSpritePool));
        mem_poke32(kStringAcc, kStringBuffers);
        mem_poke32(kStringLeft, kStringBuffers + 0x100);
        mem_poke32(kStringStore, kStringBuffers + 0x200);
        mem_poke32(kDirtyListEnd, kDirtyList);
        scenetest::ViewSpec v;
        v.offset = kView;
        v.perspective_shift = -1;
        ASSERT_TRUE(run(scenetest::create_view(v)));
        ASSERT_TRUE(run("enable_view $100"));
        ASSERT_TRUE(run("select_view $100"));
    }

    // One statement of object 0, entered as the dispatch enters it.
    bool run(const std::string& line) {
        bytecode::Program p = bytecode::assemble(line, kCode);
        EXPECT_TRUE(p.ok()) << p.listing();
        if (!p.ok()) return false;
        poke_bytes(kCode, p.code);
        cpu.a[2] = kStatementTable;
        cpu.a[3] = kCode + 1;
        cpu.a[4] = kValueStackTop;
        cpu.a[5] = kExpressionTable;
        cpu.a[6] = kRecord0;
        cpu.d[5] = 0;
        const bool ok = call_routine(m.h, kStatementTable + sext16(mem_peek16(kStatementTable + 2 * p.code[0])));
        EXPECT_TRUE(ok) << m.h.error() << "\n" << p.listing();
        return ok;
    }
    bool frame() {
        cpu.d[5] = 0;
        cpu.a[0] = kTable;
        cpu.a[2] = kStatementTable;
        const bool ok = call_routine(m.h, kSceneRenderFrame);
        EXPECT_TRUE(ok) << m.h.error();
        EXPECT_EQ(cpu.a[2], kStatementTable);
        return ok;
    }
    uint32_t node(uint16_t h) const { return mem_peek32(kSpritePool) + static_cast<uint32_t>(static_cast<int16_t>(h)); }
    // The object's nodes by layer.
    uint16_t node_of_layer(int8_t layer) const {
        for (uint16_t h = mem_peek16(kRecord0 - 0x18); h; h = mem_peek16(node(h) + 4))
            if (int8_t(mem_peek8(node(h) + 1)) == layer) return h;
        return 0;
    }
    Record record(int image) { return Record::read(m.records[image], 4); }
};

// Pixels outside a rectangle that differ between two pictures.
int changes_outside(const Planes& a, const Planes& b, Window r) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if ((x < r.x1 || x > r.x2 || y < r.y1 || y > r.y2) && a.colour(x, y) != b.colour(x, y)) ++n;
    return n;
}

// The model of the screen: background 0, B (farther) then A over it.
Planes two_squares(FrameTest& t, int ax, int ay, int bx, int by, bool with_a = true) {
    Planes p;
    for (auto& plane : p.p) plane.assign(kPlaneSize, 0);
    model_draw(p, t.record(1), bx, by, false, {0, 0, 319, 199});
    if (with_a) model_draw(p, t.record(0), ax, ay, false, {0, 0, 319, 199});
    return p;
}

TEST_F(FrameTest, TwoSquaresMovesAndARemoval) {
    ASSERT_TRUE(run("show_sprite_at 0 0 0 lit_byte 0 lit_byte 0"));
    ASSERT_TRUE(run("show_sprite_at 8 4 0 lit_byte 1 lit_byte 1"));
    ASSERT_TRUE(frame());
    const uint16_t a = node_of_layer(0), b = node_of_layer(1);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(int16_t(mem_peek16(node(a) + 0x0C)), 153);
    EXPECT_EQ(int16_t(mem_peek16(node(a) + 0x0E)), 93);
    EXPECT_EQ(int16_t(mem_peek16(node(b) + 0x0C)), 161);
    EXPECT_EQ(int16_t(mem_peek16(node(b) + 0x0E)), 97);
    EXPECT_EQ(mem_peek16(node(mem_peek16(kRecord0 + kView + 2)) + 6), b) << "B, the farther, first in the chain";
    Planes want = two_squares(*this, 153, 93, 161, 97);
    Planes shown = read_planes(screen_planes);
    EXPECT_EQ(first_differences(want, shown), "");
    EXPECT_EQ(want.colour(168, 108), 1) << "A covers the overlap";
    EXPECT_EQ(want.colour(170, 100), 2);

    // B moved by 8: its old and new rectangles meet; one redraw of the union
    // (widened to x 160-191); nothing outside it changes.
    const Planes before = shown;
    ASSERT_TRUE(run("show_sprite_at 16 4 0 lit_byte 1 lit_byte 1"));
    ASSERT_TRUE(frame());
    EXPECT_EQ(int16_t(mem_peek16(node(b) + 0x0C)), 169);
    shown = read_planes(screen_planes);
    EXPECT_EQ(first_differences(two_squares(*this, 153, 93, 169, 97), shown), "");
    EXPECT_EQ(changes_outside(before, shown, {160, 93, 191, 112}), 0);

    // Removing A repaints its rectangle without it.
    const Planes before_removal = shown;
    ASSERT_TRUE(run("remove_layer_sprites lit_byte 0"));
    ASSERT_TRUE(frame());
    shown = read_planes(screen_planes);
    EXPECT_EQ(first_differences(two_squares(*this, 0, 0, 169, 97, false), shown), "");
    EXPECT_EQ(changes_outside(before_removal, shown, {144, 93, 175, 108}), 0);
    EXPECT_EQ(node_of_layer(0), 0);
    EXPECT_EQ(mem_peek32(kDirtyListEnd), kDirtyList) << "single buffer records nothing";
}

// The cursor: placed by its top-left pixel, on top of the sprites, and drawn
// again by a later redraw of the rectangle under it.
TEST_F(FrameTest, CursorOnTopAndKeptAcrossARedraw) {
    ASSERT_TRUE(run("show_sprite_at 0 0 0 lit_byte 0 lit_byte 0"));
    ASSERT_TRUE(frame());
    const uint32_t cursor = node(mem_peek16(kCursorNode));
    mem_poke32(cursor + 0x12, m.slot(2));
    mem_poke16(cursor + 0x16, 160);
    mem_poke16(cursor + 0x18, 100);
    mem_poke8(cursor, 0xFF);
    mem_poke8(kCursorEnabled, 1);
    ASSERT_TRUE(frame());
    EXPECT_EQ(mem_peek8(cursor), 0) << "drawn";
    Planes want;
    for (auto& plane : want.p) plane.assign(kPlaneSize, 0);
    model_draw(want, record(0), 153, 93, false, {0, 0, 319, 199});
    model_draw(want, record(2), 160, 100, false, {0, 0, 319, 199});
    EXPECT_EQ(first_differences(want, read_planes(screen_planes)), "");
    // A moved by 1: its union redraw meets the cursor, which is drawn again on top.
    ASSERT_TRUE(run("show_sprite_at 1 0 0 lit_byte 0 lit_byte 0"));
    ASSERT_TRUE(frame());
    for (auto& plane : want.p) plane.assign(kPlaneSize, 0);
    model_draw(want, record(0), 154, 93, false, {0, 0, 319, 199});
    model_draw(want, record(2), 160, 100, false, {0, 0, 319, 199});
    EXPECT_EQ(first_differences(want, read_planes(screen_planes)), "");
}

// Double buffer: frame 1 shows the picture in one buffer and the other does
// not hold it; frame 2 replays the recorded rectangles so both agree.
TEST_F(FrameTest, DoubleBufferReplayMakesBothBuffersAgree) {
    ASSERT_TRUE(run("double_buffer_on"));
    const uint32_t a_table = mem_peek32(kBackPlanes), b_table = mem_peek32(kFrontPlanes);
    ASSERT_TRUE(run("show_sprite_at 0 0 0 lit_byte 0 lit_byte 0"));
    ASSERT_TRUE(run("show_sprite_at 8 4 0 lit_byte 1 lit_byte 1"));
    ASSERT_TRUE(frame());
    EXPECT_EQ(mem_peek32(kFrontPlanes), a_table) << "the buffers are exchanged";
    EXPECT_EQ(mem_peek32(kBackPlanes), b_table);
    const Planes want = two_squares(*this, 153, 93, 161, 97);
    EXPECT_EQ(first_differences(want, read_planes(a_table)), "");
    EXPECT_NE(first_differences(want, read_planes(b_table)), "") << "the other buffer does not hold it yet";
    EXPECT_EQ(mem_peek32(kDirtyListEnd), kDirtyList + 8) << "one grouped redraw recorded";
    ASSERT_TRUE(frame());
    EXPECT_EQ(first_differences(want, read_planes(b_table)), "");
    EXPECT_EQ(first_differences(want, read_planes(a_table)), "");
    EXPECT_EQ(mem_peek32(kDirtyListEnd), kDirtyList) << "emptied by the frame";
}

// Sprites kept apart by a negative group: a move that makes the old and new
// rectangles merely adjacent gives two redraws (two recorded rectangles in
// double-buffer mode), with the same picture.
TEST_F(FrameTest, AdjacentRectanglesGiveTwoRedraws) {
    ASSERT_TRUE(run("set_sprite_group -1"));
    ASSERT_TRUE(run("double_buffer_on"));
    ASSERT_TRUE(run("show_sprite_at 0 0 0 lit_byte 0 lit_byte 0"));
    ASSERT_TRUE(run("show_sprite_at 8 4 0 lit_byte 1 lit_byte 1"));
    ASSERT_TRUE(frame());
    EXPECT_EQ(mem_peek32(kDirtyListEnd), kDirtyList + 16) << "two new nodes, two redraws";
    ASSERT_TRUE(frame());
    ASSERT_TRUE(run("show_sprite_at 24 4 0 lit_byte 1 lit_byte 1"));
    ASSERT_TRUE(frame());
    EXPECT_EQ(int16_t(mem_peek16(node(node_of_layer(1)) + 0x0C)), 177);
    EXPECT_EQ(mem_peek32(kDirtyListEnd), kDirtyList + 16);
    EXPECT_EQ(peek_bytes(kDirtyList, 16), (Bytes{0, 160, 0, 8, 0, 97, 0, 112, 0, 176, 0, 8, 0, 97, 0, 112}));
    EXPECT_EQ(first_differences(two_squares(*this, 153, 93, 177, 97), read_planes(mem_peek32(kFrontPlanes))), "");
}

// A lone sprite (group -1) moved so that its old and new rectangles meet:
// one redraw of their union (x 144-191, y 93-116 once widened), which also
// repaints the corner that neither rectangle covers; a mark put on the screen
// there is gone, and nothing outside the union changes. Then the same in
// double-buffer mode, where the redraw is recorded.
TEST_F(FrameTest, LoneSpriteMovedOntoItselfGivesOneUnionRedraw) {
    ASSERT_TRUE(run("set_sprite_group -1"));
    ASSERT_TRUE(run("show_sprite_at 0 0 0 lit_byte 0 lit_byte 0"));
    ASSERT_TRUE(frame());
    Planes marked = read_planes(screen_planes);
    for (int y = 93; y <= 100; ++y)
        for (int x = 176; x <= 191; ++x) marked.set(x, y, 4, true);
    write_planes(screen_planes, marked);
    ASSERT_TRUE(run("show_sprite_at 8 8 0 lit_byte 0 lit_byte 0"));
    ASSERT_TRUE(frame());
    Planes want;
    for (auto& plane : want.p) plane.assign(kPlaneSize, 0);
    model_draw(want, record(0), 161, 101, false, {0, 0, 319, 199});
    const Planes shown = read_planes(screen_planes);
    EXPECT_EQ(first_differences(want, shown), "") << "the mark in the union's corner is repainted";
    EXPECT_EQ(changes_outside(marked, shown, {144, 93, 191, 116}), 0);
    // In double-buffer mode the one redraw is the one rectangle recorded.
    ASSERT_TRUE(run("double_buffer_on"));
    ASSERT_TRUE(run("show_sprite_at 16 16 0 lit_byte 0 lit_byte 0"));
    ASSERT_TRUE(frame());
    EXPECT_EQ(mem_peek32(kDirtyListEnd), kDirtyList + 8);
    EXPECT_EQ(peek_bytes(kDirtyList, 8), (Bytes{0, 160, 0, 8, 0, 101, 0, 124}));
}

// What each walk of a view's chain does by a node's state: drawn (0), changed
// (2) and new ($FF) stay in the chain and end drawn; every other state is
// erase: the node leaves the chain, goes free and its rectangle is repainted
// without it. Node A (layer 0) is given the state after its removal; in the
// group walk B (layer 1, the same group, earlier in the chain) is moved so that
// A is met while its group is gathered.
enum class Walk { kLone, kGroup, kFullRedraw };
class NodeStateTest : public FrameTest, public ::testing::WithParamInterface<std::tuple<Walk, uint8_t>> {};

TEST_P(NodeStateTest, OnlyDrawnNewAndChangedStayInTheChain) {
    const auto [walk, state] = GetParam();
    const bool kept = state == 0 || state == 2 || state == 0xFF;
    if (walk == Walk::kLone) ASSERT_TRUE(run("set_sprite_group -1"));
    const uint32_t view = kRecord0 + kView;
    if (walk == Walk::kFullRedraw) mem_poke8(view + 1, mem_peek8(view + 1) | 0x10);
    ASSERT_TRUE(run("show_sprite_at 0 0 0 lit_byte 0 lit_byte 0"));
    ASSERT_TRUE(run("show_sprite_at 8 4 0 lit_byte 1 lit_byte 1"));
    ASSERT_TRUE(frame());
    const uint16_t a = node_of_layer(0);
    ASSERT_NE(a, 0);
    auto free_nodes = [&] {
        int n = 0;
        for (uint16_t h = mem_peek16(res::kSpriteFreeList); h && n < 100; h = mem_peek16(node(h) + 4)) ++n;
        return n;
    };
    auto in_chain = [&](uint16_t wanted) {
        for (uint16_t h = mem_peek16(node(mem_peek16(view + 2)) + 6); h; h = mem_peek16(node(h) + 6))
            if (h == wanted) return true;
        return false;
    };
    const int free_before = free_nodes();
    ASSERT_TRUE(run("remove_layer_sprites lit_byte 0"));
    mem_poke8(node(a), state);
    int bx = 161;
    if (walk == Walk::kGroup) {
        ASSERT_TRUE(run("show_sprite_at 16 4 0 lit_byte 1 lit_byte 1"));
        EXPECT_EQ(mem_peek16(node(mem_peek16(view + 2)) + 6), node_of_layer(1)) << "B first, A met in the gathering";
        bx = 169;
    }
    ASSERT_TRUE(frame());
    EXPECT_EQ(in_chain(a), kept);
    EXPECT_EQ(free_nodes(), free_before + (kept ? 0 : 1));
    if (kept) EXPECT_EQ(mem_peek8(node(a)), 0);
    EXPECT_EQ(first_differences(two_squares(*this, 153, 93, bx, 97, kept), read_planes(screen_planes)), "");
}

std::string node_state_name(const ::testing::TestParamInfo<NodeStateTest::ParamType>& info) {
    static const char* const walks[] = {"Lone", "Group", "FullRedraw"};
    char name[32];
    std::snprintf(name, sizeof name, "%s_%02X", walks[static_cast<int>(std::get<0>(info.param))], std::get<1>(info.param));
    return name;
}

INSTANTIATE_TEST_SUITE_P(States, NodeStateTest,
                         ::testing::Combine(::testing::Values(Walk::kLone, Walk::kGroup, Walk::kFullRedraw),
                                            ::testing::Values(0x00, 0x01, 0x02, 0x03, 0x7F, 0x80, 0xFE, 0xFF)),
                         node_state_name);

// A full-redraw view whose viewport reaches outside the screen: the viewport
// is cut to the screen, so the clear, the drawing and the copy stay inside
// the planes; the nodes are placed and drawn.
TEST_F(FrameTest, FullRedrawOfAViewportBeyondTheScreen) {
    const uint32_t view = kRecord0 + kView;
    mem_poke8(view + 1, mem_peek8(view + 1) | 0x10);   // full_redraw
    mem_poke16(view + 0x0E, uint16_t(-32));
    mem_poke16(view + 0x10, uint16_t(-10));
    mem_poke16(view + 0x12, 400);
    mem_poke16(view + 0x14, 250);
    const uint32_t back = mem_peek32(kBackPlanes);
    write_planes(back, noise_planes(3));
    ASSERT_TRUE(run("show_sprite_at 0 0 0 lit_byte 0 lit_byte 0"));
    ASSERT_TRUE(frame());
    EXPECT_EQ(peek_bytes(kBlitRect, 8), (Bytes{0, 0, 0, 0, 1, 63, 0, 199})) << "the clear and the copy work on the screen";
    EXPECT_EQ(mem_peek16(kBlitRectQuarterWidth), 80);
    EXPECT_EQ(mem_peek8(node(node_of_layer(0))), 0) << "placed";
    Planes want;
    for (auto& plane : want.p) plane.assign(kPlaneSize, 0);
    model_draw(want, record(0), 153, 93, false, {0, 0, 319, 199});
    EXPECT_EQ(first_differences(want, read_planes(back)), "");
    EXPECT_EQ(first_differences(want, read_planes(screen_planes)), "");
}

// With no view in view_list the cursor's redraws are still made and flushed.
TEST_F(FrameTest, CursorWithoutAView) {
    mem_poke16(kViewList, 0);
    ASSERT_TRUE(run("set_cursor_image lit_byte 2"));
    ASSERT_TRUE(run("show_cursor"));
    ASSERT_TRUE(run("move_cursor 200 150"));
    ASSERT_TRUE(frame());
    Planes want;
    for (auto& plane : want.p) plane.assign(kPlaneSize, 0);
    model_draw(want, record(2), 200, 150, false, {0, 0, 319, 199});
    EXPECT_EQ(first_differences(want, read_planes(screen_planes)), "");
}

// Frame pacing: no wait with tick_frames 0 or a count at or past it; a
// saturated count passes 255 at once; vblank_count is cleared every time.
TEST_F(FrameTest, PacingTable) {
    struct Row {
        uint8_t tick_frames, vblank_count;
    };
    const Row rows[] = {{0, 0}, {0, 9}, {2, 2}, {2, 7}, {255, 255}, {1, 200}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.tick_frames) << " " << int(r.vblank_count));
        mem_poke8(kTickFrames, r.tick_frames);
        mem_poke8(kVblankCount, r.vblank_count);
        const int64_t before = cpu.cycles;
        ASSERT_TRUE(frame());
        EXPECT_EQ(mem_peek8(kVblankCount), 0);
        EXPECT_LT(cpu.cycles - before, 100000) << "no wait for a vertical blank";
        EXPECT_EQ(cpu.d[0] & 0xFF, r.tick_frames);
    }
    // tick_frames 3: the frame waits while the count is below it (the count
    // is raised here in place of the vertical-blank tick, which this machine
    // stubs), and goes on once it reaches 3.
    mem_poke8(kTickFrames, 3);
    mem_poke8(kVblankCount, 0);
    cpu.d[5] = 0;
    cpu.a[0] = kTable;
    cpu.a[2] = kStatementTable;
    begin_call(kSceneRenderFrame);
    for (uint8_t count : {0, 1, 2}) {
        mem_poke8(kVblankCount, count);
        EXPECT_FALSE(run_until_return(m.h, 20000)) << "still waiting at " << int(count);
        EXPECT_EQ(mem_peek8(kVblankCount), count) << "not cleared while waiting";
    }
    mem_poke8(kVblankCount, 3);
    EXPECT_TRUE(run_until_return(m.h));
    EXPECT_EQ(mem_peek8(kVblankCount), 0);
}

// The cursor's states under the five statements' events and the two kinds
// of frame, as one table: rows inactive, new, drawn, changed, erase.
TEST_F(FrameTest, CursorStateTable) {
    const uint8_t states[5] = {0xFE, 0xFF, 0, 2, 1};
    const char* events[6] = {"show_cursor", "hide_cursor", "set_cursor_image lit_byte 2", "move_cursor 40 50",
                             "frame, single buffer", "frame, double buffer"};
    const uint8_t after[5][6] = {
        {0xFF, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE},
        {0xFF, 0xFE, 0xFF, 0xFF, 0, 2},
        {0, 1, 2, 2, 0, 0},
        {2, 1, 2, 2, 0, 2},
        {0xFF, 1, 2, 2, 0xFE, 0xFE},
    };
    const uint32_t cursor = node(mem_peek16(kCursorNode));
    for (int i = 0; i < 5; ++i)
        for (int e = 0; e < 6; ++e) {
            SCOPED_TRACE(testing::Message() << "state " << int(states[i]) << ", " << events[e]);
            mem_poke32(cursor + 0x12, m.slot(2));
            mem_poke16(cursor + 0x0C, 5);
            mem_poke16(cursor + 0x0E, 5);
            mem_poke16(cursor + 0x16, 5);
            mem_poke16(cursor + 0x18, 5);
            mem_poke8(cursor, states[i]);
            mem_poke8(kCursorEnabled, 1);
            mem_poke8(kDoubleBuffer, e == 5 ? 1 : 0);
            if (e < 4) ASSERT_TRUE(run(events[e]));
            else ASSERT_TRUE(frame());
            EXPECT_EQ(mem_peek8(cursor), after[i][e]);
            EXPECT_EQ(mem_peek8(kCursorEnabled), 1);
        }
}

// Setting the image: only a masked four-plane image is taken; the wanted
// place goes back to the drawn one; use_main_resources ends 0. A move to the
// drawn place does nothing.
TEST_F(FrameTest, CursorImageAndMove) {
    const uint32_t cursor = node(mem_peek16(kCursorNode));
    ASSERT_TRUE(run("show_cursor"));
    EXPECT_EQ(mem_peek8(cursor), 0xFF);
    mem_poke8(kUseMainResources, 1);
    ASSERT_TRUE(run("set_cursor_image lit_byte 3"));
    EXPECT_EQ(mem_peek8(kCursorEnabled), 0) << "an opaque image is not taken";
    EXPECT_EQ(mem_peek8(kUseMainResources), 0);
    ASSERT_TRUE(run("move_cursor 10 10"));
    ASSERT_TRUE(run("set_cursor_image lit_byte 2"));
    EXPECT_EQ(mem_peek8(kCursorEnabled), 1);
    EXPECT_EQ(mem_peek32(cursor + 0x12), m.slot(2));
    EXPECT_EQ(mem_peek16(cursor + 0x16), 0) << "the move not yet drawn is undone";
    ASSERT_TRUE(run("move_cursor 10 10"));
    ASSERT_TRUE(frame());
    EXPECT_EQ(mem_peek16(cursor + 0x0C), 10);
    EXPECT_EQ(mem_peek8(cursor), 0);
    Planes want;
    for (auto& plane : want.p) plane.assign(kPlaneSize, 0);
    model_draw(want, record(2), 10, 10, false, {0, 0, 319, 199});
    EXPECT_EQ(first_differences(want, read_planes(screen_planes)), "") << "the top-left pixel at (10, 10)";
    ASSERT_TRUE(run("move_cursor 10 10"));
    EXPECT_EQ(mem_peek8(cursor), 0) << "a move to the drawn place does nothing";
    ASSERT_TRUE(run("read_mouse own_word 64 own_word 66 own_word 68"));
}

// The picture on display through the copper, after the frame.
TEST_F(FrameTest, PictureThroughTheCopper) {
    ASSERT_TRUE(run("show_sprite_at 0 0 0 lit_byte 0 lit_byte 0"));
    ASSERT_TRUE(run("show_sprite_at 8 4 0 lit_byte 1 lit_byte 1"));
    ASSERT_TRUE(frame());
    for (int i = 0; i < 32; ++i) mem_poke16(kPaletteCurrent + 2 * i, static_cast<uint16_t>((i * 0x137 + 0x21) & 0xFFF));
    cpu.a[0] = kPaletteCurrent;
    ASSERT_TRUE(call_routine(m.h, kSysSetPalette));
    ASSERT_EQ(run_frames_to_idle(m.h, 3), 3) << m.h.error();
    int32_t w = 0, h = 0;
    const uint32_t* pixels = video_front_frame(&w, &h);
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 200);
    const Planes want = two_squares(*this, 153, 93, 161, 97);
    auto rgb = [](uint16_t c) { return ((c >> 8 & 15) * 17u) << 16 | ((c >> 4 & 15) * 17u) << 8 | (c & 15) * 17u; };
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (pixels[y * 320 + x] != rgb(mem_peek16(kPaletteCurrent + 2 * want.colour(x, y))) && ++wrong < 5)
                ADD_FAILURE() << x << "," << y;
    EXPECT_EQ(wrong, 0);
}

// A view's chain that comes back on itself (B, A, B, ... or B, A, A, ...),
// with A drawn, changed, new or to be erased, alone or in B's group: every
// walk of the chain in the frame (the incremental and the full redraw's
// walks, the gathering of a group, the insertion in order, the drawing of
// the chain in a redraw) goes no further than the pool has nodes, or twice
// that for a walk that places nodes again, and the frame ends. Nothing
// outside the two squares changes on the screen, and only an erased A goes
// to the free list.
TEST_F(FrameTest, ChainThatComesBackOnItselfEnds) {
    mem_poke16(res::kMainFileHeader + 0x0E, 20);   // the 23 nodes of the fixture's pool
    struct Case {
        bool full_redraw;
        bool a_to_itself;   // A's next is A, else B
        uint8_t a_state;
        bool alone;         // A in no group
        const char* what;
    } cases[] = {
        {false, false, 0, false, "incremental, B, A, B, ..., drawn"},
        {false, true, 0, false, "incremental, B, A, A, ..., drawn"},
        {true, false, 0, false, "full redraw, B, A, B, ..., drawn"},
        {true, true, 0, false, "full redraw, B, A, A, ..., drawn"},
        {false, false, 2, false, "incremental, B, A, B, ..., A changed in B's group"},
        {false, true, 2, false, "incremental, B, A, A, ..., A changed in B's group"},
        {false, false, 2, true, "incremental, B, A, B, ..., A changed alone"},
        {false, true, 2, true, "incremental, B, A, A, ..., A changed alone"},
        {false, false, 0xFF, false, "incremental, B, A, B, ..., A new"},
        {false, false, 1, false, "incremental, B, A, B, ..., A erased"},
        {true, false, 2, false, "full redraw, B, A, B, ..., A changed"},
        {true, true, 0xFF, false, "full redraw, B, A, A, ..., A new"},
        {true, false, 1, false, "full redraw, B, A, B, ..., A erased"},
    };
    const uint32_t view = kRecord0 + kView;
    ASSERT_TRUE(run("show_sprite_at 0 0 0 lit_byte 0 lit_byte 0"));
    ASSERT_TRUE(run("show_sprite_at 8 4 0 lit_byte 1 lit_byte 1"));
    ASSERT_TRUE(frame());
    const uint16_t root = mem_peek16(view + 2), a = node_of_layer(0), b = node_of_layer(1);
    ASSERT_EQ(mem_peek16(node(root) + 6), b);
    ASSERT_EQ(mem_peek16(node(b) + 6), a);
    const Planes before = read_planes(screen_planes);
    const uint16_t free_list = mem_peek16(res::kSpriteFreeList), group = mem_peek16(node(a) + 0x1E);
    for (const Case& c : cases) {
        mem_poke8(view + 1, c.full_redraw ? mem_peek8(view + 1) | 0x10 : mem_peek8(view + 1) & ~0x10);
        mem_poke16(res::kSpriteFreeList, free_list);
        mem_poke16(node(root) + 6, b);
        mem_poke16(node(b) + 6, a);
        mem_poke16(node(a) + 6, c.a_to_itself ? a : b);
        mem_poke8(node(b), 0);
        mem_poke8(node(a), c.a_state);
        mem_poke16(node(a) + 0x1E, c.alone ? 0xFFFF : group);
        ASSERT_TRUE(frame()) << c.what;
        EXPECT_EQ(changes_outside(before, read_planes(screen_planes), {144, 93, 191, 112}), 0) << c.what;
        EXPECT_EQ(mem_peek16(res::kSpriteFreeList), c.a_state == 1 ? a : free_list) << c.what;
    }
}

}  // namespace
}  // namespace drawing_test
