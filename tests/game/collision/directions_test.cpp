/*
 * Runs the facing and direction-table statements on a small scene and checks the four facing bytes
 * they leave in object 0's record. The facing is the table entry whose vector has the largest dot
 * product with the vector to the target, or with its negation for face_away; the first of equal
 * entries wins. A test places the objects, selects a table if it wants its own, and then lets
 * face() run one statement and read the bytes back. The last tests cover the inline table and
 * small store statements.
 */
#include "game/collision/collision.h"
#include "scene_test_util.h"

using namespace scenetest;

namespace {

// Bytes 8 to 11 of an object's record: the number of the chosen entry, then its vector as signed
// bytes.
struct Facing {
    uint8_t index;
    int8_t dx, dy, dz;
};

Facing face(Rig& rig, const char* statement, int target) {
    EXPECT_TRUE(rig.run(std::string(statement) + " lit_byte " + std::to_string(target)));
    EXPECT_TRUE(rig.consumed());
    return {static_cast<uint8_t>(mem_read8(kRecord[0] + 8)), static_cast<int8_t>(mem_read8(kRecord[0] + 9)),
            static_cast<int8_t>(mem_read8(kRecord[0] + 10)), static_cast<int8_t>(mem_read8(kRecord[0] + 11))};
}

// Object 0 at (30, -10, 5) faces object 6, placed at 0 + the vector.
TEST(CollisionDirectionsTest, FacingTable) {
    struct Case {
        // Offset from object 0 to its target. (10, -3, 0) gives 13 with entry 7, (1, -1, 0), and
        // its negation gives 13 with entry 3, (-1, 1, 0). (0, 10, 0) gives 10 with both entry 1
        // and entry 9, so the earlier one is expected.
        int16_t v[3];
        Facing towards, away;
    } cases[] = {
        {{0, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}},
        {{0, 10, 0}, {1, 1, 1, 0}, {5, -1, -1, 0}},
        {{10, 10, 10}, {9, 1, 1, 1}, {22, -1, -1, -1}},
        {{-5, 0, 0}, {3, -1, 1, 0}, {0, 1, 0, 0}},
        {{0, 0, -4}, {17, 1, 0, -1}, {8, 1, 0, 1}},
        {{10, -3, 0}, {7, 1, -1, 0}, {3, -1, 1, 0}},
    };
    for (const Case& c : cases) {
        for (int away = 0; away < 2; ++away) {
            Rig rig;
            int16_t own[3] = {30, -10, 5};
            for (int i = 0; i < 3; ++i) {
                mem_write16(kRecord[0] + 2 * i, static_cast<uint16_t>(own[i]));
                mem_write16(kRecord[1] + 2 * i, static_cast<uint16_t>(own[i] + c.v[i]));
            }
            // Marker values: the statement must hand d4, d5 and d6 back unchanged.
            cpu.d[4] = 0x44444444, cpu.d[5] = 0, cpu.d[6] = 0x66666666;
            Facing f = face(rig, away ? "face_away" : "face_towards", 6);
            const Facing& w = away ? c.away : c.towards;
            EXPECT_EQ(f.index, w.index) << c.v[0] << "," << c.v[1] << "," << c.v[2] << " away " << away;
            EXPECT_EQ(f.dx, w.dx);
            EXPECT_EQ(f.dy, w.dy);
            EXPECT_EQ(f.dz, w.dz);
            EXPECT_EQ(cpu.d[4], 0x44444444u);
            EXPECT_EQ(cpu.d[5], 0u);
            EXPECT_EQ(cpu.d[6], 0x66666666u);
            EXPECT_EQ(cpu.d[7] & 0xFFFF, 0xFFFFu);
        }
    }
}

// Ids that name no live object leave the object as it was.
TEST(CollisionDirectionsTest, NoLiveTargetChangesNothing) {
    Rig rig;
    // Table entries are 6 bytes and ids are multiples of 6, so an id is also the byte offset of
    // its entry.
    mem_write32(kObjectTableArea + 12, 0);   // object 12's entry freed
    mem_write8(kRecord[0] + 8, 0x77);
    mem_write8(kRecord[0] + 9, 0x55);
    for (int id : {-1, -6, 12}) {
        for (const char* s : {"face_towards", "face_away"}) {
            ASSERT_TRUE(rig.run(std::string(s) + " lit_byte " + std::to_string(id))) << rig.h.error();
            EXPECT_TRUE(rig.consumed());
            EXPECT_EQ(mem_read8(kRecord[0] + 8), 0x77) << s << " " << id;
            EXPECT_EQ(mem_read8(kRecord[0] + 9), 0x55) << s << " " << id;
        }
    }
}

TEST(CollisionDirectionsTest, OwnTablesAndSelectingTheDefaultAgain) {
    Rig rig;
    mem_write16(kRecord[1] + 2, 50);   // straight +y
    // A table of one entry, and one whose earlier entry wins a tie.
    poke_bytes(rig.script(0) + 0x30, {0, 0xFE, 0, 3});
    // The first byte is the number of entries less one, so 2 announces three vectors.
    poke_bytes(rig.script(0) + 0x40, {2, 0, 1, 0, 1, 1, 0, 0, 2, 0});
    ASSERT_TRUE(rig.run("select_direction_table $30"));
    Facing f = face(rig, "face_away", 6);
    EXPECT_EQ(f.index, 0);
    EXPECT_EQ(f.dx, -2);
    EXPECT_EQ(f.dz, 3);
    ASSERT_TRUE(rig.run("select_direction_table $40"));
    f = face(rig, "face_towards", 6);
    EXPECT_EQ(f.index, 2);   // (0, 2, 0) beats the tie of (0, 1, 0) and (1, 1, 0)
    // Overwrites y and z of the third vector, making (0, 2, 0) into (0, 1, 0). The table is not
    // selected again: the next facing reads the changed bytes in place.
    poke_bytes(rig.script(0) + 0x48, {1, 0});
    f = face(rig, "face_towards", 6);
    EXPECT_EQ(f.index, 0);   // now three entries with dot 50: the first wins
    ASSERT_TRUE(rig.run("select_direction_table 0"));
    f = face(rig, "face_towards", 6);
    EXPECT_EQ(f.index, 1);
    EXPECT_EQ(w16(kRecord[0] - 0x20), 0);
}

// The inline table is stepped over whatever its count.
TEST(CollisionDirectionsTest, DirectionTableIsSteppedOver) {
    for (int n : {0, 1, 100, 255}) {
        Rig rig;
        std::string s = "direction_table";   // the assembler writes n from the bytes
        // A count byte n stands for n + 1 vectors of three bytes; 255 gives 768 bytes, more than a
        // byte-sized length could hold.
        for (int i = 0; i < 3 * (n + 1); ++i) s += " 7";
        ASSERT_TRUE(rig.run(s));
        EXPECT_TRUE(rig.consumed()) << n;
        EXPECT_EQ(rig.code_end - kCodeArea, 1u + 1u + 3u * (n + 1));
        EXPECT_EQ(mem_read8(kCodeArea + 1), n);
    }
}

TEST(CollisionDirectionsTest, SmallStatements) {
    Rig rig;
    std::vector<uint8_t> around = peek_bytes(kRecord[0] + 21, 5);
    ASSERT_TRUE(rig.run("set_six_bytes 20 1 2 3 4 5 6"));
    EXPECT_TRUE(rig.consumed());
    EXPECT_EQ(mem_read8(kRecord[0] + 20), 6);
    EXPECT_EQ(peek_bytes(kRecord[0] + 21, 5), around);
    // A negative offset reaches the bytes in front of the record; -34 is the first of the two that
    // set_header_bytes overwrites next.
    ASSERT_TRUE(rig.run("set_six_bytes -34 9 9 9 9 9 $41"));
    EXPECT_EQ(mem_read8(kRecord[0] - 34), 0x41);
    ASSERT_TRUE(rig.run("set_header_bytes $12 $34"));
    EXPECT_EQ(w16(kRecord[0] - 0x22), 0x1234);
    ASSERT_TRUE(rig.run("discard_two lit_byte 4 (lit_byte 2 add lit_byte 3)"));
    EXPECT_TRUE(rig.consumed());
    EXPECT_EQ(cpu.d[7] & 0xFFFF, 5u);
    ASSERT_TRUE(rig.run("set_spare_word lit_word -2"));
    EXPECT_EQ(w16(kSpareWord), 0xFFFE);
    EXPECT_EQ(w16(kDefaultDirections), 0x1901);   // count 25, then (1, 0, 0)
}

}  // namespace
