#include <algorithm>
#include <iterator>

#include "game/scene/scene.h"
#include "scene_test_util.h"

using namespace scenetest;

namespace {

sf::Image box(uint16_t w, uint16_t h) {
    sf::Image i;
    i.kind = 1;
    i.width = w;
    i.height = h;
    return i;
}

struct Projection {
    uint32_t slot;
    int16_t x, y, depth;
    uint8_t mirror;
};

// A rig with one view and an object whose script holds images 0-11: image 0
// is 16 x 8, image 6 is 20 x 10, the others 1 x 1.
struct ProjectionRig : Rig {
    uint32_t table = 0;
    explicit ProjectionRig(const ViewSpec& v, std::vector<sf::Image> images = {}) {
        sf::ScriptSpec spec;
        if (images.empty())
            for (int i = 0; i < 12; ++i) images.push_back(i == 0 ? box(16, 8) : i == 6 ? box(20, 10) : box(1, 1));
        spec.images = images;
        sf::ScriptLayout layout = load_script(0, spec);
        table = script(0) + layout.resources + 18;
        EXPECT_TRUE(run(create_view(v)));
        EXPECT_TRUE(run("select_view " + std::to_string(v.offset)));
    }
    // Shows image 0 at (x, y, z) (the base position is 0) and projects its node.
    Projection project(const std::string& show) {
        EXPECT_TRUE(run(show)) << listing;
        // Every register but D0 comes back as it went in; the statements'
        // registers are put back afterwards.
        const CpuState statements = cpu;
        for (int n = 0; n < 8; ++n) cpu.d[n] = 0x11111111u * n;
        for (int n = 0; n < 7; ++n) cpu.a[n] = 0x01010100u * (n + 8);
        cpu.a[1] = pool();
        cpu.d[1] = object_list(0).front();
        const CpuState before = cpu;
        EXPECT_TRUE(call(kSceneProjectNode));
        for (int n = 1; n < 8; ++n) EXPECT_EQ(cpu.d[n], before.d[n]) << "D" << n;
        for (int n = 0; n < 8; ++n) EXPECT_EQ(cpu.a[n], before.a[n]) << "A" << n;
        std::copy(std::begin(statements.d), std::end(statements.d), cpu.d);
        std::copy(std::begin(statements.a), std::end(statements.a), cpu.a);
        return {mem_read32(kProjectionResult), s16(kProjectionResult + 4), s16(kProjectionResult + 6),
                s16(kProjectionResult + 8), static_cast<uint8_t>(mem_read8(kProjectionResult + 10))};
    }
};

ViewSpec matrix_view() {
    ViewSpec v;
    v.mode = 0x80;
    v.perspective_shift = 7;
    v.screen_shift = 0;
    v.max_level = 7;
    return v;
}

TEST(SceneProjectionTest, MatrixAndPerspective) {
    ProjectionRig rig(matrix_view());
    EXPECT_EQ(mem_read8(rig.view(0x100) + 0x28), 1);   // axis_c (0, 0, 1)
    ASSERT_TRUE(rig.run("set_sprite_scale lit_byte 5 lit_byte 0"));
    Projection p = rig.project("show_sprite_at 100 -50 200 0 0");
    EXPECT_EQ(p.slot, rig.table + 24);   // level 6 = 200 >> 5
    EXPECT_EQ(p.x, 215);
    EXPECT_EQ(p.y, 64);
    EXPECT_EQ(p.depth, 200);
    EXPECT_EQ(p.mirror, 0);
}

TEST(SceneProjectionTest, FlatSpriteHasLevelZeroAndNoDivision) {
    ProjectionRig rig(matrix_view());
    ASSERT_TRUE(rig.run("flat_sprites"));
    Projection p = rig.project("show_sprite_at 100 -50 200 0 0");
    EXPECT_EQ(mem_read8(rig.node(rig.object_list(0).front()) + 0x1C), 0xFF);
    EXPECT_EQ(p.slot, rig.table);
    EXPECT_EQ(p.x, 100 + 160 - 7);
    EXPECT_EQ(p.y, -50 + 100 - 3);
    EXPECT_EQ(p.depth, 200);
}

// A quotient beyond 16 bits keeps the shifted value, of which the low word counts.
TEST(SceneProjectionTest, DivisionOverflowKeepsTheShiftedValue) {
    ProjectionRig rig(matrix_view());
    ASSERT_TRUE(rig.run("set_sprite_scale lit_byte 5 lit_byte 0"));
    Projection p = rig.project("show_sprite_at 300 -2 1 0 0");
    EXPECT_EQ(p.x, static_cast<int16_t>(38400 + 160 - 7));
    EXPECT_EQ(p.y, -256 + 100 - 3);
    EXPECT_EQ(p.depth, 1);
}

TEST(SceneProjectionTest, DepthZeroIsOneOnlyWithPerspective) {
    ProjectionRig rig(matrix_view());
    ASSERT_TRUE(rig.run("set_sprite_scale lit_byte 5 lit_byte 0"));
    Projection p = rig.project("show_sprite_at 1 0 0 0 0");
    EXPECT_EQ(p.depth, 1);
    EXPECT_EQ(p.x, 128 + 160 - 7);
    ASSERT_TRUE(rig.run("flat_sprites"));
    p = rig.project("show_sprite_at 1 0 0 0 0");
    EXPECT_EQ(p.depth, 0);
    EXPECT_EQ(p.x, 1 + 160 - 7);
}

// Level = (d >> scale_shift) + bias: negative gives 0, a positive max_level caps.
TEST(SceneProjectionTest, LevelBiasAndCap) {
    struct Case {
        int16_t z;
        int8_t bias, max_level;
        uint32_t level;
    } cases[] = {
        {64, -3, 7, 0},     // 2 - 3
        {288, 0, 7, 7},     // 9, capped
        {288, 0, -1, 9},    // $FF caps nothing
        {96, 2, 7, 5},
        {100, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ViewSpec v = matrix_view();
        v.max_level = c.max_level;
        ProjectionRig rig(v);
        ASSERT_TRUE(rig.run("set_sprite_scale lit_byte 5 lit_byte " + std::to_string(c.bias)));
        Projection p = rig.project("show_sprite_at 0 0 " + std::to_string(c.z) + " 0 0");
        EXPECT_EQ(p.slot, rig.table + 4 * c.level) << c.z << " " << int(c.bias) << " " << int(c.max_level);
    }
}

// Other rows: axis_a (0,1,0), axis_b (1,0,0), so axis_c (0,0,-1); the camera
// is subtracted first.
TEST(SceneProjectionTest, MatrixRowsWithTheVectorFromTheCamera) {
    ViewSpec v = matrix_view();
    v.axis_a[0] = 0, v.axis_a[1] = 1;
    v.axis_b[0] = 1, v.axis_b[1] = 0;
    v.camera_x = 1, v.camera_y = 1;
    ProjectionRig rig(v);
    EXPECT_EQ(mem_read8(rig.view(0x100) + 0x28), 0xFF);
    ASSERT_TRUE(rig.run("flat_sprites"));
    Projection p = rig.project("show_sprite_at 3 7 -20 0 0");
    EXPECT_EQ(p.x, 6 + 160 - 7);
    EXPECT_EQ(p.y, 2 + 100 - 3);
    EXPECT_EQ(p.depth, 20);
    // A screen shift of 1 halves x and y before the centre is added.
    mem_write8(rig.view(0x100) + 0x1C, 1);
    p = rig.project("show_sprite_at 3 7 -20 0 0");
    EXPECT_EQ(p.x, 3 + 160 - 7);
    EXPECT_EQ(p.y, 1 + 100 - 3);
}

TEST(SceneProjectionTest, ObliqueView) {
    ViewSpec v;
    v.mode = 0;
    v.centre_x = 0, v.centre_y = 0;
    v.axis_b[1] = 1;
    ProjectionRig rig(v, {box(1, 1)});
    Projection p = rig.project("show_sprite_at 10 20 5 0 0");
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 15);
    EXPECT_EQ(p.depth, 20);
    // k = 3, and the camera subtracted first.
    mem_write8(rig.view(0x100) + 0x24, 3);
    mem_write16(rig.view(0x100) + 0x16, 4);
    p = rig.project("show_sprite_at 10 20 5 0 0");
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 55);
}

// An alias is followed one step: its offset (x mirrored with the node), its
// mirror toggle, and the slot delta; the final record centres.
TEST(SceneProjectionTest, MirroredAlias) {
    ViewSpec v;
    v.centre_x = 0, v.centre_y = 0;
    std::vector<sf::Image> images = {alias_image(3, 6, -2, true), box(1, 1), box(1, 1), box(16, 8),
                                     alias_image(-4, 0, 0, false)};
    for (bool mirrored : {true, false}) {
        ProjectionRig rig(v, images);
        if (mirrored) ASSERT_TRUE(rig.run("set_mirror"));
        Projection p = rig.project("show_sprite_at 50 40 0 0 0");
        EXPECT_EQ(p.slot, rig.table + 12);
        EXPECT_EQ(p.x, mirrored ? 50 - 6 - 7 : 50 + 6 - 7);
        EXPECT_EQ(p.y, 40 - 2 - 3);
        EXPECT_EQ(p.mirror, mirrored ? 0 : 1);
        // An alias to an alias is not followed further: image 4 names image 0.
        p = rig.project("show_sprite_at 50 40 0 4 0");
        EXPECT_EQ(p.slot, rig.table);
        // Image 0's alias record is used as it is: its delta 3 and dx 6 read as
        // width - 1 and height - 1.
        EXPECT_EQ(p.x, 50 - 1);
        EXPECT_EQ(p.y, 40 - 3);
    }
}

// The x snap: full up to snap_level, growing above it to max_level.
TEST(SceneProjectionTest, SnapLevels) {
    struct Case {
        int8_t snap_level, max_level, level;
        int16_t x;
    } cases[] = {
        {2, 6, 0, 112}, {2, 6, 1, 112}, {2, 6, 2, 112}, {2, 6, 3, 126}, {2, 6, 4, 124},
        {2, 6, 5, 120}, {2, 6, 6, 112}, {-1, 6, 4, 112}, {2, -1, 4, 112},
    };
    for (const Case& c : cases) {
        ViewSpec v = matrix_view();
        v.perspective_shift = 0;
        v.centre_x = 0;
        v.max_level = c.max_level;
        ProjectionRig rig(v);
        for (int i = 1; i < 12; ++i) mem_write32(rig.table + 4 * i, 4 * (1 - i) + (mem_read32(rig.table + 4) - 0));
        ASSERT_TRUE(rig.run("set_sprite_scale lit_byte 7 lit_byte " + std::to_string(c.level)));
        ASSERT_TRUE(rig.run("set_sprite_snap lit_byte 16 lit_byte " + std::to_string(c.snap_level)));
        Projection p = rig.project("show_sprite_at 127 0 1 1 0");
        EXPECT_EQ(p.x, c.x) << int(c.snap_level) << " " << int(c.max_level) << " " << int(c.level);
    }
}

// The lookup: own script, or the main script's with use_main_resources.
TEST(SceneProjectionTest, ImageLookupOwnOrMain) {
    Rig rig;
    sf::ScriptSpec main_spec, own_spec;
    for (int i = 0; i < 6; ++i) main_spec.images.push_back(box(1 + i, 1));
    for (int i = 0; i < 6; ++i) own_spec.images.push_back(box(20 + i, 1));
    sf::ScriptLayout main_layout = rig.load_script(0, main_spec);
    sf::ScriptLayout own_layout = rig.load_script(1, own_spec);
    rig.select_object(1);
    cpu.d[7] = 0x12340005;
    cpu.d[1] = 0x5555AAAA;
    mem_write8(kUseMainResources, 1);
    ASSERT_TRUE(rig.call(kSceneImageLookup));
    EXPECT_EQ(cpu.a[0], rig.script(0) + main_layout.images[5]);
    EXPECT_EQ(cpu.d[0], cpu.a[0]);
    EXPECT_EQ(cpu.d[2], rig.script(0) + main_layout.resources + 18 + 20);
    EXPECT_EQ(cpu.a[6], kRecord[1]);
    EXPECT_EQ(cpu.d[1], 0x5555AAAAu);
    EXPECT_EQ(cpu.d[7], 0x12340005u);
    mem_write8(kUseMainResources, 0);
    ASSERT_TRUE(rig.call(kSceneImageLookup));
    EXPECT_EQ(cpu.a[0], rig.script(1) + own_layout.images[5]);
}

}  // namespace
