/*
 * Checks the routine that turns a shape into one point, its hotspot, and the statements that set
 * an object's collision shape. hotspot() loads a script holding the shape, points a3 at an
 * assembled shape-number expression, calls the routine directly and takes x, y and z from the low
 * words of d0 to d2. A point shape is its own hotspot, a box gives its middle, and a compound
 * shape stops the game.
 */
#include "game/collision/collision.h"
#include "scene_test_util.h"

using namespace scenetest;

namespace {

struct Hotspot {
    int16_t x, y, z;
};

// The hotspot of shape 0 of object 0's script, of the given version, mirrored or not.
Hotspot hotspot(const sf::Bytes& shape, uint8_t version, bool mirrored, bool* stopped = nullptr) {
    // The tested shape is number 1, behind a different box as shape 0, so a reader that ignored
    // the expression's value would give another point.
    Rig rig;
    sf::ScriptSpec spec;
    spec.script_version = version;
    spec.shapes.push_back(byte_box(0, 1, 1, 1, 1, 1, 1));
    spec.shapes.push_back(shape);
    rig.load_script(0, spec);
    mem_write8(kRecord[0] - 3, mirrored ? 1 : 0);
    bytecode::Program p = bytecode::assemble_item("lit_byte 1", kCodeArea);
    poke_bytes(kCodeArea, p.code);
    cpu.a[3] = kCodeArea;
    cpu.d[3] = 0x33333333;
    cpu.d[4] = 0x44444444;
    bool ok = rig.call(kCollReadHotspot);
    if (stopped) *stopped = !ok && rig.stopped_with(20);
    // After a stop the registers hold no result, so the caller gets (0, 0, 0) and has to look at
    // stopped.
    if (!ok) return {};
    EXPECT_EQ(cpu.a[3], kCodeArea + p.code.size());
    EXPECT_EQ(cpu.d[3], 0x33333333u);
    EXPECT_EQ(cpu.d[4], 0x44444444u);
    EXPECT_EQ(cpu.d[7] & 0xFFFF, 2u);   // the shape number, doubled
    return {static_cast<int16_t>(cpu.d[0]), static_cast<int16_t>(cpu.d[1]), static_cast<int16_t>(cpu.d[2])};
}

TEST(CollisionHotspotTest, Table) {
    struct Case {
        const char* what;
        sf::Bytes shape;
        // Read as a signed byte: mirroring negates x for 21, 30 and 127, but not for 0, 20 or 200,
        // which reads as -56.
        uint8_t version;
        bool mirrored;
        // Corner plus half the size, rounded down: z of the first box is -2 + (-3 / 2 = -2) = -4.
        // Negating x wraps on 16 bits, so -32768 stays -32768.
        Hotspot want;
    } cases[] = {
        {"byte box", byte_box(0, -6, 0, -2, 9, 10, -3), 0, false, {-2, 5, -4}},
        {"byte box, mirrored, v21", byte_box(0, -6, 0, -2, 9, 10, -3), 21, true, {2, 5, -4}},
        {"byte box, mirrored, v127", byte_box(0, -6, 0, -2, 9, 10, -3), 127, true, {2, 5, -4}},
        {"byte box, mirrored, v20", byte_box(0, -6, 0, -2, 9, 10, -3), 20, true, {-2, 5, -4}},
        {"byte box, mirrored, v200", byte_box(0, -6, 0, -2, 9, 10, -3), 200, true, {-2, 5, -4}},
        {"byte box, v21, not mirrored", byte_box(0, -6, 0, -2, 9, 10, -3), 21, false, {-2, 5, -4}},
        {"word box", word_box(100, -40, 0, -31, 80, 1), 0, false, {84, 0, 0}},
        {"kind $0005 is a byte box", byte_box(0x0005, 3, 3, 3, 3, -3, 0), 0, false, {4, 1, 3}},
        {"point $0200", point_shape(0x0200, 7, -8, 9), 0, false, {7, -8, 9}},
        {"point $0200, mirrored, v21", point_shape(0x0200, 7, -8, 9), 21, true, {-7, -8, 9}},
        {"point $7F00", point_shape(0x7F00, -32768, 1, 2), 30, true, {-32768, 1, 2}},
    };
    for (const Case& c : cases) {
        Hotspot h = hotspot(c.shape, c.version, c.mirrored);
        EXPECT_EQ(h.x, c.want.x) << c.what;
        EXPECT_EQ(h.y, c.want.y) << c.what;
        EXPECT_EQ(h.z, c.want.z) << c.what;
    }
}

TEST(CollisionHotspotTest, CompoundShapeStopsWithFatal20) {
    bool stopped = false;
    hotspot(compound_shape({0, -1}), 0, false, &stopped);
    EXPECT_TRUE(stopped);
}

TEST(CollisionHotspotTest, ShapeStatements) {
    Rig rig;
    ASSERT_TRUE(rig.run("set_collision_shape lit_byte 3"));
    EXPECT_EQ(s16(kRecord[0] - 0x1A), 3);
    ASSERT_TRUE(rig.run("clear_collision_shape"));
    EXPECT_EQ(s16(kRecord[0] - 0x1A), -1);
    ASSERT_TRUE(rig.run("assign_collision_shape lit_word 700"));
    EXPECT_TRUE(rig.consumed());
    EXPECT_EQ(s16(kRecord[0] - 0x1A), 700);
    // A negative number is stored sign-extended as given, not turned into the -1 that
    // clear_collision_shape writes.
    ASSERT_TRUE(rig.run("set_collision_shape lit_byte -5"));
    EXPECT_EQ(s16(kRecord[0] - 0x1A), -5);
    // The unused error routine stops with 18.
    EXPECT_FALSE(rig.call(kCollError18));
    EXPECT_TRUE(rig.stopped_with(18));
}

}  // namespace
