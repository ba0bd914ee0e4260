/*
 * Runs script statements and emulated machine routines that move a scene object, then compares the
 * bytes and words left in memory with fixed numbers. The object's record is the shared state:
 * signed words for x, y and z at offsets 0, 2 and 4, and signed velocity bytes at 9 to 11. Tests
 * build their own Rig, so state carries over only between the steps of one test, and a failed
 * ASSERT stops the steps that depend on it. Sprite nodes follow a move only through the saved base
 * position, so the save has to run before the object moves and the node routine after it.
 */
#include "game/scene/scene.h"
#include "scene_test_util.h"

using namespace scenetest;

namespace {

TEST(SceneMotionTest, SpriteSnapTakesTheHighestOfBitsOneToFour) {
    struct Case {
        int value;
        // Lower bits do not matter once a higher one is found: 24 has bits 4 and 3 and gives 4.
        // Bits outside 1 to 4 count for nothing, so 1 and 32 both give 0, as 0 does.
        uint8_t shift;
    } cases[] = {{16, 4}, {24, 4}, {12, 3}, {2, 1}, {1, 0}, {32, 0}, {0, 0}, {0x1E, 4}, {0x7FFF, 4}, {6, 2}};
    for (const Case& c : cases) {
        // A fresh rig per case keeps a shift left by the previous case from passing for this one's
        // result.
        Rig rig;
        ASSERT_TRUE(rig.run("set_sprite_snap lit_word " + std::to_string(c.value) + " lit_byte -3"));
        EXPECT_TRUE(rig.consumed());
        EXPECT_EQ(mem_read8(kRecord[0] - 0x2C), c.shift) << c.value;
        EXPECT_EQ(mem_read8(kRecord[0] - 0x2D), 0xFD);
    }
}

// Each operand is stored before the next one is read.
TEST(SceneMotionTest, SetPositionStoresEachOperandFirst) {
    Rig rig;
    mem_write16(kRecord[0] + 0, 11);
    mem_write16(kRecord[0] + 2, 22);
    // x takes the old y, 22, and y then reads the new x, so both end as 22. Reading both operands
    // first would swap them and leave 11 in y.
    ASSERT_TRUE(rig.run("set_position own_word 2 own_word 0 lit_byte 0"));
    EXPECT_TRUE(rig.consumed());
    EXPECT_EQ(s16(kRecord[0] + 0), 22);
    EXPECT_EQ(s16(kRecord[0] + 2), 22);
    EXPECT_EQ(s16(kRecord[0] + 4), 0);
    ASSERT_TRUE(rig.run("move_by lit_byte 5 lit_word -30 lit_byte -3"));
    EXPECT_EQ(s16(kRecord[0] + 0), 27);
    EXPECT_EQ(s16(kRecord[0] + 2), -8);
    EXPECT_EQ(s16(kRecord[0] + 4), -3);
    // The velocity bytes are sign-extended before the add: 27 - 1 = 26, -8 + 2 = -6 and -3 - 128 =
    // -131.
    mem_write8(kRecord[0] + 9, 0xFF);
    mem_write8(kRecord[0] + 10, 2);
    mem_write8(kRecord[0] + 11, 0x80);
    ASSERT_TRUE(rig.run("apply_velocity"));
    EXPECT_EQ(s16(kRecord[0] + 0), 26);
    EXPECT_EQ(s16(kRecord[0] + 2), -6);
    EXPECT_EQ(s16(kRecord[0] + 4), -131);
    // The add wraps in 16 bits and does not saturate.
    mem_write16(kRecord[0], 0x7FFF);
    ASSERT_TRUE(rig.run("move_by lit_byte 1 lit_byte 0 lit_byte 0"));
    EXPECT_EQ(s16(kRecord[0]), -32768);
}

// The scheduler's bracket: the nodes follow the object's move during its run,
// in every view; drawn ones become changed, new ones stay new.
TEST(SceneMotionTest, NodesFollowTheObjectThroughTheBracket) {
    Rig rig;
    rig.load_script(0, plain_images(1));   // image 0, which the shows name
    for (uint16_t o : {0x100, 0x140}) {
        ViewSpec v;
        v.offset = o;
        ASSERT_TRUE(rig.run(create_view(v)));
    }
    mem_write16(kRecord[0], 10);
    ASSERT_TRUE(rig.call(kSceneSaveObjectPosition));
    EXPECT_EQ(s16(kSpriteBasePosition), 10);
    ASSERT_TRUE(rig.run("select_view $100"));
    ASSERT_TRUE(rig.run("show_sprite_at 1 0 0 0 0"));
    ASSERT_TRUE(rig.run("select_view $140"));
    ASSERT_TRUE(rig.run("show_sprite_at 2 0 0 0 0"));
    // The first two nodes count as drawn from here on, while the third, shown afterwards, is still
    // new when the object moves.
    rig.settle_frame();
    ASSERT_TRUE(rig.run("show_sprite_at 3 0 0 0 lit_byte 1"));   // new
    mem_write16(kRecord[0] + 6, 0x5A5A);
    ASSERT_TRUE(rig.call(kSceneSaveObjectPosition));
    EXPECT_EQ(w16(kSpriteBasePosition + 6), 0x5A5A);   // the room goes with the copy
    ASSERT_TRUE(rig.run("move_by lit_byte 5 lit_byte 0 lit_byte -3"));
    // Distinct values in the registers reveal whether the routine preserves D3 and A1.
    for (int i = 0; i < 8; ++i) cpu.d[i] = 0x01010101u * i;
    cpu.a[1] = 0x4444;
    ASSERT_TRUE(rig.call(kSceneMoveObjectNodes));
    EXPECT_EQ(cpu.d[3], 0x03030303u);
    EXPECT_EQ(cpu.a[1], 0x4444u);
    struct Want {
        int16_t x, z;
        uint8_t state;
    };
    // Each x is 10 plus the show's offset plus the move of 5, so offset 3 gives 18. The newest
    // node heads the list.
    std::vector<Want> want = {{18, -3, 0xFF}, {17, -3, 2}, {16, -3, 2}};
    std::vector<uint16_t> list = rig.object_list(0);
    ASSERT_EQ(list.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s16(rig.node(list[i]) + 0x16), want[i].x) << i;
        EXPECT_EQ(s16(rig.node(list[i]) + 0x1A), want[i].z) << i;
        EXPECT_EQ(mem_read8(rig.node(list[i])), want[i].state) << i;
    }
    // A run that does not move leaves nodes and states alone; so does a write of
    // the position by another object between the runs.
    rig.settle_frame();
    ASSERT_TRUE(rig.call(kSceneSaveObjectPosition));
    mem_write16(kRecord[0], 99);   // another object's store
    // Saving again makes 99 the base, so the move to follow is zero. With the older base of 15 the
    // nodes would shift by 84 and fail the bound of 20.
    ASSERT_TRUE(rig.call(kSceneSaveObjectPosition));
    ASSERT_TRUE(rig.call(kSceneMoveObjectNodes));
    for (uint16_t h : rig.object_list(0)) {
        EXPECT_EQ(mem_read8(rig.node(h)), 0);
        EXPECT_LT(s16(rig.node(h) + 0x16), 20);
    }
}

TEST(SceneMotionTest, SetDirectionFromTheDefaultOrTheOwnTable) {
    Rig rig;
    ASSERT_TRUE(rig.run("set_direction lit_byte 2"));
    EXPECT_EQ(mem_read8(kRecord[0] + 9), 0);
    EXPECT_EQ(mem_read8(kRecord[0] + 10), 1);
    EXPECT_EQ(mem_read8(kRecord[0] + 11), 0);
    ASSERT_TRUE(rig.run("set_direction lit_byte 22"));
    EXPECT_EQ(mem_read8(kRecord[0] + 9), 0xFF);
    EXPECT_EQ(mem_read8(kRecord[0] + 10), 0xFF);
    EXPECT_EQ(mem_read8(kRecord[0] + 11), 0xFF);
    // Taken before the table changes, to show that neither later statement writes this byte.
    uint8_t before = mem_read8(kRecord[0] + 8);
    // An own table at offset $40 of the script header: n = 1, (7, 8, 9), (-4, 5, -6).
    poke_bytes(rig.script(0) + 0x40, {1, 7, 8, 9, 0xFC, 5, 0xFA});
    ASSERT_TRUE(rig.run("select_direction_table $40"));
    EXPECT_EQ(w16(kRecord[0] - 0x20), 0x40);
    // Index 1 skips the leading byte and the first triple, so it reads from $44: -4, 5, -6.
    ASSERT_TRUE(rig.run("set_direction lit_byte 1"));
    EXPECT_EQ(mem_read8(kRecord[0] + 9), 0xFC);
    EXPECT_EQ(mem_read8(kRecord[0] + 11), 0xFA);
    EXPECT_EQ(mem_read8(kRecord[0] + 8), before);   // direction_index stays
}

TEST(SceneMotionTest, MoveByHotspot) {
    Rig rig;
    sf::ScriptSpec spec;
    spec.script_version = 21;
    spec.shapes.push_back(byte_box(0, -6, 0, -2, 9, 10, -3));
    rig.load_script(0, spec);
    // Only x gets a start value here; with the mirror set it ends 2 higher.
    mem_write16(kRecord[0], 100);
    ASSERT_TRUE(rig.run("set_mirror"));
    ASSERT_TRUE(rig.run("move_by_hotspot lit_byte 0"));
    EXPECT_TRUE(rig.consumed());
    EXPECT_EQ(s16(kRecord[0]), 102);
    EXPECT_EQ(s16(kRecord[0] + 2), 5);
    EXPECT_EQ(s16(kRecord[0] + 4), -4);
}

}  // namespace
