/*
 * Checks the statements that search the scene for objects: the touch statements, which compare
 * shapes, the selection statements, which go by script, tag, class mask, range or view cone, and
 * the cursor statements that walk the result. Each test describes its objects, writes them with
 * objects(), runs one or more statement lines as the current object and reads back the stored id
 * and the result list. The list holds ids as words up to an $FFFF end marker, and -1 is stored
 * when nothing is found. The all-matches flag, the list and its cursor live in machine memory and
 * carry over from one statement to the next, so the order of the lines matters.
 */
#include "queries_test_util.h"

namespace querytest {
namespace {

// Builds the form that names both the place and the shape of the query, so the querier's own
// position and collision shape play no part; the id found goes to own word 40.
std::string touch_point_shape(int x, int y, int z, int mask, int shape) {
    return "touch_point_shape " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + " " +
           std::to_string(mask) + " " + std::to_string(shape) + " own_word 40";
}

// The overlap of a query shape (shape 0 of the querier's script) placed at a
// point with the shape of one target.
TEST_F(QueryTest, OverlapTable) {
    // Placed at x = 100 this box covers 100 to 110, both ends included: a target box starting at
    // 110 still touches, one starting at 111 does not.
    const Bytes q10 = byte_box(0, 0, 0, 0, 10, 10, 10);
    const Bytes t5 = byte_box(1, 0, 0, 0, 5, 5, 5);
    struct Row {
        const char* what;
        // Shape 0 is the query itself; the shapes after it are there for a compound's part numbers
        // to refer to. Negative part numbers are passed over.
        std::vector<Bytes> query_shapes;
        // Mirroring turns a box's x span around the place it is put: corner 0 and size 10 at x =
        // 100 cover 90 to 100.
        bool query_mirrored;
        int qx, qy, qz;
        std::vector<Bytes> target_shapes;
        int16_t target_shape;
        int16_t tx, ty, tz;
        // Corner 2 and size 4 at x = 50 span 50 - 2 - 4 = 44 to 50 - 2 = 48; the rows probe both
        // ends and one unit beyond each.
        bool target_mirrored;
        // Compared with the class mask of the target's box, or of the part that is tested; a hit
        // needs a common bit. Mask 1 misses class 6, for instance.
        uint16_t mask;
        bool hit;
    };
    const Row rows[] = {
        {"faces and corners touch", {q10}, false, 100, 0, 0, {t5}, 0, 110, 10, 10, false, 1, true},
        {"one unit apart", {q10}, false, 100, 0, 0, {t5}, 0, 111, 0, 0, false, 1, false},
        {"mirrored querier covers 90-100: target 85-90", {q10}, true, 100, 0, 0, {t5}, 0, 85, 0, 0, false, 1, true},
        {"mirrored querier: target 101-105", {q10}, true, 100, 0, 0, {t5}, 0, 101, 0, 0, false, 1, false},
        {"mirrored target spans 44-48: at 44", {byte_box(0, 0, 0, 0, 0, 0, 0)}, false, 44, 0, 0,
         {byte_box(1, 2, 0, 0, 4, 0, 0)}, 0, 50, 0, 0, true, 1, true},
        {"mirrored target spans 44-48: at 48", {byte_box(0, 0, 0, 0, 0, 0, 0)}, false, 48, 0, 0,
         {byte_box(1, 2, 0, 0, 4, 0, 0)}, 0, 50, 0, 0, true, 1, true},
        {"mirrored target spans 44-48: at 49", {byte_box(0, 0, 0, 0, 0, 0, 0)}, false, 49, 0, 0,
         {byte_box(1, 2, 0, 0, 4, 0, 0)}, 0, 50, 0, 0, true, 1, false},
        {"mirrored target spans 44-48: at 43", {byte_box(0, 0, 0, 0, 0, 0, 0)}, false, 43, 0, 0,
         {byte_box(1, 2, 0, 0, 4, 0, 0)}, 0, 50, 0, 0, true, 1, false},
        {"no class bit shared", {q10}, false, 100, 0, 0, {byte_box(6, 0, 0, 0, 5, 5, 5)}, 0, 105, 0, 0, false, 1,
         false},
        {"the query's own mask never matters", {byte_box(0xFFFF, 0, 0, 0, 10, 10, 10)}, false, 100, 0, 0,
         {byte_box(8, 0, 0, 0, 5, 5, 5)}, 0, 105, 0, 0, false, 8, true},
        {"negative size reaches down", {byte_box(0, 0, 0, 0, -10, -10, -10)}, false, 100, 0, 0, {t5}, 0, 95, -5, -5,
         false, 1, true},
        {"word boxes", {word_box(0, 1000, 0, 0, 300, 5, 5)}, false, 0, 0, 0, {word_box(2, 0, 0, 0, 10, 10, 10)}, 0,
         1300, 0, 0, false, 2, true},
        {"word box just past", {word_box(0, 1000, 0, 0, 300, 5, 5)}, false, 0, 0, 0,
         {word_box(2, 0, 0, 0, 10, 10, 10)}, 0, 1301, 0, 0, false, 2, false},
        {"y apart", {q10}, false, 100, 0, 0, {t5}, 0, 105, 11, 0, false, 1, false},
        {"z apart", {q10}, false, 100, 0, 0, {t5}, 0, 105, 0, -6, false, 1, false},
        {"point query never hits", {point_shape(0, 0, 0)}, false, 100, 0, 0, {t5}, 0, 100, 0, 0, false, 1, false},
        {"point target never hits", {q10}, false, 100, 0, 0, {point_shape(1, 0, 0)}, 0, 100, 0, 0, false, 1, false},
        {"kind $0003 never hits", {q10}, false, 100, 0, 0, {byte_box(1, 0, 0, 0, 5, 5, 5, 0x0003)}, 0, 100, 0, 0,
         false, 1, false},
        {"kind $0005 never hits", {byte_box(0, 0, 0, 0, 10, 10, 10, 0x0005)}, false, 100, 0, 0, {t5}, 0, 100, 0, 0,
         false, 1, false},
        {"compound query of no parts", {compound({})}, false, 100, 0, 0, {t5}, 0, 100, 0, 0, false, 1, false},
        {"compound query of negative parts", {compound({-1, -2}), q10}, false, 100, 0, 0, {t5}, 0, 100, 0, 0, false, 1,
         false},
        {"compound query whose third part hits",
         {compound({1, 2, 3}), byte_box(0, 50, 0, 0, 1, 1, 1), point_shape(0, 0, 0), q10}, false, 100, 0, 0, {t5}, 0,
         100, 0, 0, false, 1, true},
        {"nested compound query", {compound({-1, 1}), compound({2}), q10}, false, 100, 0, 0, {t5}, 0, 100, 0, 0, false,
         1, true},
        {"compound target whose second part hits", {q10},
         false, 100, 0, 0, {compound({1, -3, 2}), byte_box(1, 40, 0, 0, 1, 1, 1), t5}, 0, 100, 0, 0, false, 1, true},
        {"compound target of no parts", {q10}, false, 100, 0, 0, {compound({}), t5}, 0, 100, 0, 0, false, 1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ObjectSetup querier;
        querier.mirrored = r.query_mirrored;
        querier.shapes = r.query_shapes;
        // Away from the query points, so that a query placed at the querier's own position by
        // mistake would show up in the rows that expect a hit.
        querier.x = 7;
        ObjectSetup target;
        target.shapes = r.target_shapes;
        target.shape = r.target_shape;
        target.x = r.tx, target.y = r.ty, target.z = r.tz;
        target.mirrored = r.target_mirrored;
        objects({querier, target});
        // Neither 6 nor -1, so a statement that stores nothing fails the row.
        mem_write16(record(0) + kResultVar, 0x5555);
        ASSERT_TRUE(run(touch_point_shape(r.qx, r.qy, r.qz, r.mask, 0)));
        // Ids are six times the object's number, which makes the target, object 1, id 6.
        EXPECT_EQ(stored(), r.hit ? 6 : -1);
        EXPECT_EQ(results(), r.hit ? std::vector<int>{6} : std::vector<int>{});
        // The query leaves the cursor just behind the first entry, two bytes into the list, or at
        // its start when the list is empty.
        EXPECT_EQ(mem_read32(kResultCursor), kResultList + (r.hit ? 2u : 0u));
    }
}

// Another room, no shape and the querier itself are skipped; object 0 is
// listed like any other; one hit without the flag, every hit with it, and
// the flag stays set.
TEST_F(QueryTest, WhoIsListedAndAllMatches) {
    const Bytes box = byte_box(1, 0, 0, 0, 10, 10, 10);
    // All five boxes lie at the same place, so only the rules about who is listed can keep an
    // object out. Object 1 is the querier, which leaves objects 0 and 4 (id 24) after the two
    // exclusions below.
    std::vector<ObjectSetup> list(5);
    for (auto& o : list) o.shapes = {box}, o.shape = 0, o.room = 3;
    list[2].room = 4;     // another room
    list[3].shape = -5;   // no shape
    objects(list, 1);
    ASSERT_TRUE(run("touch_shape 1 0 own_word 40"));
    // 0 is a real id here, that of object 0; only -1 means that nothing was found.
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(results(), std::vector<int>{0});
    ASSERT_TRUE(run("all_matches"));
    ASSERT_TRUE(run("touch_shape 1 0 own_word 40"));
    EXPECT_EQ(results(), (std::vector<int>{0, 24}));
    EXPECT_EQ(mem_read8(kAllMatchesFlag), 1) << "the touch statements only read the flag";
    ASSERT_TRUE(run("touch_shape 1 -1 own_word 40"));
    EXPECT_EQ(stored(), -1) << "a negative query shape finds nothing";
    EXPECT_EQ(mem_read16(kResultList), 0xFFFF);
    // An own-shape form by an object without a shape.
    mem_write16(record(1) + kQCollisionShape, 0xFFFF);
    // The forms without a shape operand take the query shape from the querier's record, which now
    // holds -1, no shape.
    ASSERT_TRUE(run("touch_point 0 0 0 1 own_word 40"));
    EXPECT_EQ(stored(), -1);
}

// Where each form places the query: a one-point box at query_point hits only
// a target box that holds that point.
TEST_F(QueryTest, QueryPointTable) {
    struct Row {
        const char* line;
        // The querier's position. The offset and ahead forms add to it on 16 bits, so 32767 + 1
        // becomes -32768; the point forms ignore it.
        int16_t x, y, z;
        // Signed bytes that the ahead forms add to the position: 10 + 127 = 137 and 20 - 128 =
        // -108.
        int8_t vx, vy, vz;
        // Where the query must land, and where the target is put.
        int16_t px, py, pz;
    };
    const Row rows[] = {
        {"touch_offset 5 -5 0 1 own_word 40", 10, 20, 30, 0, 0, 0, 15, 15, 30},
        {"touch_point 5 -5 0 1 own_word 40", 10, 20, 30, 0, 0, 0, 5, -5, 0},
        {"touch_ahead 1 own_word 40", 10, 20, 30, -1, 0, 2, 9, 20, 32},
        {"touch_ahead_shape 1 0 own_word 40", 10, 20, 30, 127, -128, 0, 137, -108, 30},
        {"touch_offset 1 0 0 1 own_word 40", 32767, 0, 0, 0, 0, 0, -32768, 0, 0},
        {"touch_offset_shape 0 0 -7 1 0 own_word 40", 1, 2, 3, 0, 0, 0, 1, 2, -4},
        {"touch_point_shape -3 -2 -1 1 0 own_word 40", 1, 2, 3, 0, 0, 0, -3, -2, -1},
        {"touch_shape 1 0 own_word 40", -4, 5, -6, 0, 0, 0, -4, 5, -6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ObjectSetup querier;
        querier.x = r.x, querier.y = r.y, querier.z = r.z;
        querier.vx = r.vx, querier.vy = r.vy, querier.vz = r.vz;
        querier.shapes = {byte_box(0, 0, 0, 0, 0, 0, 0)};
        // Needed by the forms that name no shape; the others give shape 0 in the statement.
        querier.shape = 0;
        ObjectSetup target;
        // Both boxes have size 0 on each axis, so they meet only if the query lands exactly on the
        // target's point.
        target.shapes = {byte_box(1, 0, 0, 0, 0, 0, 0)};
        target.shape = 0;
        target.x = r.px, target.y = r.py, target.z = r.pz;
        objects({querier, target});
        ASSERT_TRUE(run(r.line));
        // The query's place stays in memory as three words x, y, z, followed up here by its mask
        // and shape; checking them tells a wrong place apart from a failed overlap.
        EXPECT_EQ(int16_t(mem_read16(kQueryPoint)), r.px);
        EXPECT_EQ(int16_t(mem_read16(kQueryPoint + 2)), r.py);
        EXPECT_EQ(int16_t(mem_read16(kQueryPoint + 4)), r.pz);
        EXPECT_EQ(stored(), 6);
        EXPECT_EQ(mem_read16(kQueryMask), 1);
        EXPECT_EQ(mem_read16(kQueryShape), 0);
    }
}

// The hotspot forms: own position + the hotspot of a shape of the object's
// script (a point shape here: the hotspot is the point).
TEST_F(QueryTest, HotspotForms) {
    ASSERT_TRUE(built("coll_read_hotspot")) << "the hotspot reader is not in the map";
    ObjectSetup querier;
    // With the point (3, 4, 5) of shape 1 the query lands at (100 + 3, 10 + 4, 0 + 5), which is
    // where the target stands.
    querier.x = 100, querier.y = 10;
    // Two shapes with different jobs: shape 0 is the one-point box that is tested against the
    // target, shape 1 only supplies the hotspot.
    querier.shapes = {byte_box(0, 0, 0, 0, 0, 0, 0), point_shape(3, 4, 5)};
    querier.shape = 0;
    ObjectSetup target;
    target.shapes = {byte_box(1, 0, 0, 0, 0, 0, 0)};
    target.shape = 0;
    target.x = 103, target.y = 14, target.z = 5;
    objects({querier, target});
    ASSERT_TRUE(run("touch_hotspot 1 1 own_word 40"));
    EXPECT_EQ(stored(), 6);
    ASSERT_TRUE(run("touch_hotspot_shape 1 1 0 own_word 40"));
    EXPECT_EQ(stored(), 6);
    EXPECT_EQ(int16_t(mem_read16(kQueryPoint)), 103);
}

// The list (A, B, end) walked with the cursor statements.
TEST_F(QueryTest, CursorSequence) {
    const Bytes box = byte_box(1, 0, 0, 0, 10, 10, 10);
    std::vector<ObjectSetup> list(3);
    for (auto& o : list) o.shapes = {box}, o.shape = 0;
    objects(list, 0);
    // Set once for the whole test: the touch statements leave the flag set, so the second query
    // below fills the list with both ids again.
    ASSERT_TRUE(run("all_matches"));
    ASSERT_TRUE(run("touch_shape 1 0 own_word 40"));
    ASSERT_EQ(stored(), 6);
    ASSERT_EQ(results(), (std::vector<int>{6, 12}));
    ASSERT_TRUE(run("previous_result own_word 40"));
    EXPECT_EQ(stored(), 6) << "just after the query, previous gives the entry stored";
    ASSERT_TRUE(run("previous_result own_word 40"));
    EXPECT_EQ(stored(), -1);
    // Repeats the query to put the cursor back behind the first entry, since the two
    // previous_result lines moved it to the start of the list.
    ASSERT_TRUE(run("touch_shape 1 0 own_word 40"));
    // The cursor stands between entries: next_result gives the entry after it and steps over it,
    // previous_result steps back and gives the entry it crossed. At either end the statement gives
    // -1 and the cursor stays, so after two failed next_result lines previous_result still gives
    // 12. first_result gives the first entry and leaves the cursor behind it, which is why
    // next_result then gives 12.
    const struct {
        const char* line;
        int16_t value;
    } steps[] = {
        {"next_result own_word 40", 12},     {"next_result own_word 40", -1},
        {"next_result own_word 40", -1},     {"previous_result own_word 40", 12},
        {"previous_result own_word 40", 6},  {"previous_result own_word 40", -1},
        {"next_result own_word 40", 6},      {"first_result own_word 40", 6},
        {"first_result own_word 40", 6},     {"next_result own_word 40", 12},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.line);
        ASSERT_TRUE(run(s.line));
        EXPECT_EQ(stored(), s.value);
    }
    // On an empty list every cursor statement gives -1 and the cursor stays.
    ASSERT_TRUE(run("touch_shape 1 -1 own_word 40"));
    for (const char* line : {"first_result own_word 40", "next_result own_word 40", "previous_result own_word 40"}) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(run(line));
        EXPECT_EQ(stored(), -1);
        EXPECT_EQ(mem_read32(kResultCursor), kResultList);
    }
}

// The selection queries' edge cases, one scene each.
TEST_F(QueryTest, SelectionTable) {
    struct Row {
        const char* what;
        // Run in order in the same scene, so an all_matches line acts on the query that follows
        // it, and only on that one.
        std::vector<const char*> lines;   // the last one stores into own word 40
        // Number of the object that runs the lines. It is also the centre of the near and seen
        // queries, and the mask, script and tag searches leave it out of their lists.
        int current;
        // Expected ids in list order. The near queries sort by distance, the others keep walk
        // order: from object 2, object 0 is at squared distance 144 + 16 = 160 and object 1 at
        // 100, so the nearest is id 6 although id 0 was found first.
        std::vector<int> list;
    };
    // Objects: 0 at (7,1,0) (script 7, tag 1, a point shape whose x, 4, is read
    // as its mask), 1 at (5,5,0) and 2 at (-5,5,0) of script 7 (from object 5
    // all three lie at squared distance 50), 3 of script 7 in room 2, 4 at
    // (20,0,0) of script 9 with tag 1, 5 at the origin of script 9.
    const Row rows[] = {
        {"nearest keeps the first found of equal distances", {"find_near_by_script 20 7 own_word 40"}, 5, {0}},
        {"every match nearest first, ties in walk order",
         {"all_matches", "find_near_by_script 20 7 own_word 40"}, 5, {0, 6, 12}},
        {"a strictly nearer match found later replaces the first", {"find_near_by_script 20 7 own_word 40"}, 2, {6}},
        {"by mask through a compound's part (a $0005 box matches by its mask)", {"find_by_mask 16 own_word 40"}, 0,
         {6}},
        {"another room: not near", {"find_near_by_script 1000 9 own_word 40"}, 3, {}},
        {"another room: found by script", {"find_by_script 9 own_word 40"}, 3, {24}},
        {"object 0 is examined first", {"find_by_script 7 own_word 40"}, 4, {0}},
        {"every match by script", {"all_matches", "find_by_script 7 own_word 40"}, 1, {0, 12, 18}},
        {"every object, run by object 0", {"find_all_objects own_word 40"}, 0, {6, 12, 18, 24, 30}},
        {"every object, run by another", {"find_all_objects own_word 40"}, 2, {6, 12, 18, 24, 30}},
        {"tag 257 is tag 1", {"find_by_tag 257 own_word 40"}, 1, {0}},
        {"every tag 1 but the current object", {"all_matches", "find_by_tag 1 own_word 40"}, 0, {24}},
        {"check near on itself with radius 0", {"check_near 0 own_word 36 own_word 40"}, 2, {12}},
        {"check near out of range", {"check_near 7 6 own_word 40"}, 2, {}},
        {"check near of another room", {"check_near 1000 18 own_word 40"}, 0, {}},
        {"check near of a negative id", {"check_near 1000 -1 own_word 40"}, 0, {}},
        {"check near of a freed entry", {"check_near 1000 36 own_word 40"}, 0, {}},
        {"a check clears the flag",
         {"all_matches", "check_near 0 0 own_word 40", "find_by_script 7 own_word 40"}, 4, {0}},
        {"seen with factor 0: only at the same position", {"all_matches", "find_seen_by_script 100 0 9 own_word 40"},
         0, {}},
        {"by mask reads a point's x as its mask", {"find_by_mask 4 own_word 40"}, 1, {0}},
        {"by mask 8: no match", {"find_by_mask 8 own_word 40"}, 1, {}},
        {"by mask never the current object", {"find_by_mask 4 own_word 40"}, 0, {}},
        {"near by mask", {"find_near_by_mask 100 4 own_word 40"}, 1, {0}},
        {"near by tag", {"all_matches", "find_near_by_tag 100 1 own_word 40"}, 5, {0, 24}},
        {"nearest by tag", {"find_near_by_tag 100 1 own_word 40"}, 5, {0}},
        {"seen by tag", {"find_seen_by_tag 100 1 1 own_word 40"}, 5, {}},
        {"seen by mask", {"find_seen_by_mask 100 1 4 own_word 40"}, 5, {}},
        {"check seen of itself", {"check_seen 0 1 30 own_word 40"}, 5, {30}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<ObjectSetup> list(6);
        list[0].x = 7, list[0].y = 1;
        // A point shape has no class mask; the mask match takes the word where a box has its mask,
        // which for this shape is x = 4.
        list[0].script_id = 7, list[0].tag = 1, list[0].shapes = {point_shape(4, 0, 0)}, list[0].shape = 0;
        list[1].script_id = 7, list[1].x = 5, list[1].y = 5;
        // The match passes over part -1 and finds mask $10 in shape 1. That box is of kind $0005,
        // which the touch queries never hit but the mask match accepts.
        list[1].shapes = {compound({-1, 1}), byte_box(0x10, 0, 0, 0, 1, 1, 1, 0x0005)}, list[1].shape = 0;
        list[2].script_id = 7, list[2].x = -5, list[2].y = 5;
        // In another room: find_by_script and find_all_objects still list this object, while the
        // near queries and check_near are limited to the current object's room.
        list[3].script_id = 7, list[3].room = 2;
        list[4].script_id = 9, list[4].tag = 1, list[4].x = 20;
        list[5].script_id = 9;
        objects(list, r.current);
        // Own word 36 holds the current object's own id for the row that checks an object against
        // itself; unlike the searches, check_near and check_seen accept that.
        mem_write16(record(r.current) + 36, id_of(r.current));
        mem_write32(kTable + 6 * 6, 0);   // a freed entry: id 36
        // The scene's memory is reused from row to row, so the flag is put in a known state; only
        // a row's own all_matches line sets it.
        mem_write8(kAllMatchesFlag, 0);
        for (const char* line : r.lines) ASSERT_TRUE(run(line));
        EXPECT_EQ(results(), r.list);
        // The stored value is the first entry of the final list, so with sorting it is the nearest
        // match and not the first one found.
        EXPECT_EQ(stored(), r.list.empty() ? -1 : r.list[0]);
        EXPECT_EQ(mem_read8(kAllMatchesFlag), 0) << "every selection query clears the flag";
    }
}

// The range test through op_check_near / op_check_seen, and the squared
// distance the nearest mode keeps.
TEST_F(QueryTest, RangeAndViewConeTable) {
    struct Row {
        const char* what;
        // check_near takes a radius and an id; check_seen takes a radius, a cone factor and an id.
        const char* line;   // checks object 6
        // Offset from the querier to object 6. Its squared length must not exceed the squared
        // radius, taken as a signed 32-bit value: 46340 squared is 2147395600 and fits, 46341
        // squared is 2147488281 and turns negative, so nothing passes. Radius -1 is read as 65535,
        // whose square also comes out negative.
        int16_t dx, dy, dz;
        // The view direction. An object is seen if factor times the dot product of direction and
        // offset is at least the squared distance: (3, 3, 0) gives 3 * 6 = 18 against 18 and
        // passes, (3, 4, 0) gives 18 against 25 and fails. Only the signed low word of the dot
        // product counts, so 127 * 300 = 38100 becomes -27436 and fails.
        int8_t vx, vy, vz;
        // Nonzero only for the wrap row: 30000 + 5536 is stored as -30000, and the difference of
        // the two positions wraps back to 5536, exactly the radius.
        int16_t own_x;
        bool pass;
    };
    const Row rows[] = {
        {"25 within 5", "check_near 5 6 own_word 40", 3, 4, 0, 0, 0, 0, 0, true},
        {"25 beyond 4", "check_near 4 6 own_word 40", 3, 4, 0, 0, 0, 0, 0, false},
        {"radius 0 elsewhere", "check_near 0 6 own_word 40", 1, 0, 0, 0, 0, 0, 0, false},
        {"radius 0 at the same place", "check_near 0 6 own_word 40", 0, 0, 0, 0, 0, 0, 0, true},
        {"radius 46341 reads negative", "check_near 46341 6 own_word 40", 3, 4, 0, 0, 0, 0, 0, false},
        {"a negative radius reads large", "check_near -1 6 own_word 40", 3, 4, 0, 0, 0, 0, 0, false},
        {"radius 46340 is normal", "check_near 46340 6 own_word 40", 3000, 4000, 0, 0, 0, 0, 0, true},
        {"differences wrap on 16 bits", "check_near 5536 6 own_word 40", 5536, 0, 0, 0, 0, 0, 30000, true},
        {"cone: ahead on the rim", "check_seen 10 3 6 own_word 40", 6, 0, 0, 2, 0, 0, 0, true},
        {"cone: (3,3,0) on the rim", "check_seen 10 3 6 own_word 40", 3, 3, 0, 2, 0, 0, 0, true},
        {"cone: (3,4,0) outside", "check_seen 10 3 6 own_word 40", 3, 4, 0, 2, 0, 0, 0, false},
        {"cone: behind", "check_seen 10 3 6 own_word 40", -1, 0, 0, 2, 0, 0, 0, false},
        {"cone: the low word of the dot product", "check_seen 300 10 6 own_word 40", 300, 0, 0, 127, 0, 0, 0, false},
        {"cone: a negative factor looks behind", "check_seen 10 -3 6 own_word 40", -6, 0, 0, 2, 0, 0, 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<ObjectSetup> list(2);
        list[0].x = r.own_x;
        list[0].vx = r.vx, list[0].vy = r.vy, list[0].vz = r.vz;
        // The cast wraps the sum to 16 bits, as the position word in the record holds it.
        list[1].x = int16_t(r.own_x + r.dx), list[1].y = r.dy, list[1].z = r.dz;
        objects(list, 0);
        ASSERT_TRUE(run(r.line));
        EXPECT_EQ(stored(), r.pass ? 6 : -1);
    }
    // The squared distance of a wrapped difference, as the nearest mode keeps it.
    std::vector<ObjectSetup> list(2);
    // From 30000 to -30000 is -60000, which wraps to 5536 on 16 bits; its square, 30647296, is
    // inside the squared radius 36000000.
    list[0].x = 30000;
    list[1].x = -30000, list[1].script_id = 3;
    objects(list, 0);
    ASSERT_TRUE(run("find_near_by_script 6000 3 own_word 40"));
    EXPECT_EQ(stored(), 6);
    EXPECT_EQ(mem_read32(kResultDistances), 30647296u);
    EXPECT_EQ(results(), std::vector<int>{6});
    EXPECT_EQ(mem_read16(kResultList + 2), 0xFFFF);
    // Nothing in range: the start values stay, two end markers.
    ASSERT_TRUE(run("find_near_by_script 5 3 own_word 40"));
    EXPECT_EQ(stored(), -1);
    // The nearest search starts from the largest signed 32-bit distance, so a first match in range
    // is always nearer than the start value.
    EXPECT_EQ(mem_read32(kResultDistances), 0x7FFFFFFFu);
    // Read as one long: the untouched start entry and the end marker behind it, both $FFFF.
    EXPECT_EQ(mem_read32(kResultList), 0xFFFFFFFFu);
}

// Three matches found as P (5), Q (5), R (2) end as R, P, Q.
TEST_F(QueryTest, SortExample) {
    // Object 0 runs the query from the origin, so each squared distance is simply x * x + y * y;
    // P, Q and R have ids 6, 12 and 18.
    std::vector<ObjectSetup> list(4);
    list[1].script_id = 2, list[1].x = 1, list[1].y = 2;   // P: 5
    list[2].script_id = 2, list[2].x = 2, list[2].y = 1;   // Q: 5
    list[3].script_id = 2, list[3].x = 1, list[3].y = 1;   // R: 2
    objects(list, 0);
    ASSERT_TRUE(run("all_matches"));
    ASSERT_TRUE(run("find_near_by_script 10 2 own_word 40"));
    EXPECT_EQ(results(), (std::vector<int>{18, 6, 12}));
    EXPECT_EQ(stored(), 18);
    // The distances are big-endian longs in a list parallel to the ids and are moved together with
    // them. P and Q, both at 5, keep the order in which they were found.
    EXPECT_EQ(peek_bytes(kResultDistances, 12), (std::vector<uint8_t>{0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 5}));
}

// More than 256 live objects: every query stops at 255 ids (and 255
// distances) with its end marker, and nothing beyond result_list is written.
TEST_F(QueryTest, QueriesStopAt255) {
    // Object 0 runs the queries and is not listed, so 299 objects could match and the limit is
    // what ends the list.
    std::vector<ObjectSetup> list(300);
    const Bytes box = byte_box(1, 0, 0, 0, 1, 1, 1);
    for (auto& o : list) o.script_id = 5, o.shapes = {box}, o.shape = 0;
    objects(list, 0);
    // Fills the dirty list with a pattern before each query, so that a write past the end of
    // result_list into it shows up as a changed byte.
    const std::vector<uint8_t> guard(kDirtyListSize, 0xA5);
    struct Row {
        const char* line;
        bool all;
    };
    const Row rows[] = {
        {"find_all_objects own_word 40", false},       {"find_by_script 5 own_word 40", true},
        {"find_by_mask 1 own_word 40", true},          {"find_by_tag 0 own_word 40", true},
        {"find_near_by_script 10 5 own_word 40", true}, {"find_near_by_mask 10 1 own_word 40", true},
        {"touch_shape 1 0 own_word 40", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        poke_bytes(kDirtyList, guard);
        // find_all_objects lists every match without the flag; the other rows would stop at one
        // hit without it.
        if (r.all) {
            ASSERT_TRUE(run("all_matches"));
        }
        ASSERT_TRUE(run(r.line));
        const std::vector<int> got = results();
        ASSERT_EQ(got.size(), 255u);
        EXPECT_EQ(got.front(), 6);
        // The walk goes up by object number from 1, so the 255th and last id is that of object
        // 255, 1530.
        EXPECT_EQ(got.back(), 6 * 255);
        // 255 ids take 510 bytes, which puts the end marker in the 256th word.
        EXPECT_EQ(mem_read16(kResultList + 510), 0xFFFF);
        EXPECT_EQ(peek_bytes(kDirtyList, kDirtyListSize), guard);
        // The selection queries have cleared the flag already, but a touch statement leaves it
        // set.
        mem_write8(kAllMatchesFlag, 0);
    }
}

// Guards the link between opcode and handler. The statement table holds one signed word per
// opcode, the handler's distance from the start of the table, so it is sign-extended and added to
// the table's address.
TEST_F(QueryTest, EveryHandlerIsInTheStatementTable) {
    const struct {
        uint8_t opcode;
        uint32_t pc;
    } rows[] = {{0xA3, kOpTouchHotspot},     {0xA4, kOpTouchHotspotShape}, {0xA5, kOpTouchShape},
                {0x53, kOpTouchOffset},      {0x54, kOpTouchPoint},        {0x55, kOpTouchOffsetShape},
                {0x56, kOpTouchPointShape},  {0x8E, kOpTouchAhead},        {0x8F, kOpTouchAheadShape},
                {0x60, kOpFirstResult},      {0x57, kOpNextResult},        {0x58, kOpPreviousResult},
                {0x93, kOpFindByMask},       {0x94, kOpFindByScript},      {0xCA, kOpFindByTag},
                {0x9C, kOpFindAllObjects},   {0x5B, kOpFindNearByMask},    {0x5A, kOpFindNearByScript},
                {0xCB, kOpFindNearByTag},    {0x59, kOpCheckNear},         {0x5E, kOpFindSeenByMask},
                {0x5D, kOpFindSeenByScript}, {0xCC, kOpFindSeenByTag},     {0x5C, kOpCheckSeen},
                {0x67, kOpAllMatches}};
    for (const auto& r : rows)
        EXPECT_EQ(kStatementTable + sext16(mem_read16(kStatementTable + 2 * r.opcode)), r.pc) << int(r.opcode);
}

}  // namespace
}  // namespace querytest
