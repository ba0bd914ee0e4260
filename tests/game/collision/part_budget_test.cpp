// The part budget of the collision queries end to end: a MAIN.CO in the
// assembler's text form through the real start-up, loader and scheduler
// spawns objects of scripts of their own and queries them, by the box query
// of a touch statement (compound shapes on both sides) and by the class-mask
// match of a selection statement. Shapes that fan out (255 parts of 7 of 7
// of 7) stop the game with a plain message within a few frames; shapes of a
// few dozen parts nested a few levels give their hits, and every query has a
// budget of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bytecode/assembler.h"
#include "game/collision/queries.h"
#include "game/platform/platform.h"
#include "harness/harness.h"
#include "machine/fatal.h"
#include "machine/memory.h"
#include "script_file.h"

namespace {

namespace sf = scriptfile;
using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, int v) {
    b.push_back(uint8_t(uint16_t(v) >> 8));
    b.push_back(uint8_t(v));
}
// A word box of the class mask, corner (x, 0, 0), size 5 on each axis.
Bytes box(int mask, int x = 0) {
    Bytes b = {0x01, 0x00};
    for (int v : {mask, x, 0, 0, 5, 5, 5}) put16(b, v);
    return b;
}
Bytes compound(const std::vector<int>& parts) {
    Bytes b = {0x80, uint8_t(parts.size())};
    for (int p : parts) put16(b, p);
    return b;
}
// Shape 0 a compound of fans[0] copies of shape 1, shape 1 of fans[1] copies
// of shape 2, ..., then the box of class 1 (a flat compound for one fan).
std::vector<Bytes> fanning(const std::vector<int>& fans) {
    std::vector<Bytes> v;
    for (size_t i = 0; i < fans.size(); ++i) v.push_back(compound(std::vector<int>(fans[i], int(i) + 1)));
    v.push_back(box(1));
    return v;
}
// A shape of three levels of three parts (39 parts, 27 boxes): the boxes in a
// row along x, 10 apart, box n at 10 n from the object; the last box's class
// is last_mask, every other box's class 1. `reversed` puts box n at 10 (26 - n),
// so that the last box taken lies at the object's own place.
std::vector<Bytes> three_by_three(bool reversed, int last_mask = 1) {
    std::vector<Bytes> v = {compound({1, 2, 3})};
    for (int i = 0; i < 3; ++i) v.push_back(compound({4 + 3 * i, 5 + 3 * i, 6 + 3 * i}));
    for (int j = 0; j < 9; ++j) v.push_back(compound({13 + 3 * j, 14 + 3 * j, 15 + 3 * j}));
    for (int n = 0; n < 27; ++n) v.push_back(box(n == 26 ? last_mask : 1, 10 * (reversed ? 26 - n : n)));
    return v;
}

struct Target {
    std::vector<Bytes> shapes;
    int x = 0;
};

struct Outcome {
    int frames = 0;                 // machine frames from the reset to the end or the stop
    int state = kRunning;
    std::string error;
    std::vector<uint16_t> results;  // result_list as the last query left it
    std::vector<uint16_t> targets;  // the targets' ids, in spawn order
};

// MAIN.CO (script 1, shapes `main_shapes`) spawns one object of script 7 + i
// for each target, placed at (x, 0, 0) with its shape 0, and after two ticks
// runs `query` (which stores into own word $90) and ends.
Outcome run_case(const std::vector<Bytes>& main_shapes, const std::vector<Target>& targets, const std::string& query,
                 int max_frames) {
    Harness h(Harness::Base::GameMap);
    for (uint32_t pc : {kSndStartup, kSndShutdown, kSndVoiceRestart, kSndFrameTick, kSndSlotsReset, kPalRequestUpload})
        h.add_stub(pc);
    std::string main_text = "        .script_id 1\n        .vars_size 512\n";
    for (size_t i = 0; i < targets.size(); ++i) {
        const std::string id = std::to_string(7 + i), name = "ROOM" + std::to_string(i) + ".CO";
        main_text += "        load_script " + id + " \"" + name + "\"\n";
        main_text += "        spawn " + id + " own_word $" + std::to_string(80 + 2 * i) + "\n";
        const std::string room_text = "        .script_id " + id + "\n        set_position lit_word " +
                                      std::to_string(targets[i].x) + " lit_byte 0 lit_byte 0\n" +
                                      "        set_collision_shape lit_byte 0\nagain:  yield\n"
                                      "        jump_short again\n";
        bytecode::Program room_p = bytecode::assemble(room_text, bytecode::kCodeOffset);
        EXPECT_TRUE(room_p.ok()) << room_p.listing();
        sf::ScriptSpec room_spec = bytecode::script_spec(room_p);
        room_spec.shapes = targets[i].shapes;
        h.write_game_file(name, sf::script_file(sf::build_script(room_spec)));
    }
    main_text += "        yield\n        yield\n" + query + "        yield\n        end\n";
    bytecode::Program main_p = bytecode::assemble(main_text, bytecode::kCodeOffset);
    EXPECT_TRUE(main_p.ok()) << main_p.listing();
    sf::ScriptSpec main_spec = bytecode::script_spec(main_p);
    main_spec.shapes = main_shapes;
    sf::MainFileHeader header{.max_scripts = 8, .max_objects = 8, .script_memory_size = 0x8000,
                              .object_pool_size = 0x2000, .sprite_node_count = 20};
    h.write_game_file("MAIN.CO", sf::main_file(header, sf::build_script(main_spec)));
    Outcome o;
    EXPECT_EQ(h.reset(), 0) << h.reset_message();
    while (o.frames < max_frames && run_state == kRunning) {
        h.run_frame();
        ++o.frames;
    }
    o.state = run_state;
    o.error = h.error();
    for (uint32_t a = kResultList; a < kResultList + kResultListSize; a += 2) {
        const uint16_t w = mem_read16(a);
        if (w == 0xFFFF) break;
        o.results.push_back(w);
    }
    const uint32_t vars = mem_read32(scripts_layer::kGlobalVars);
    for (size_t i = 0; i < targets.size(); ++i) o.targets.push_back(mem_read16(vars + 0x80 + 2 * uint32_t(i)));
    return o;
}

const std::string kTouch = "        touch_shape 1 0 own_word $90\n";
const std::string kFindByMask = "        find_by_mask 2 own_word $90\n";

// Shapes that fan out, each tested to the end of the budget against a target
// that nothing meets: the game stops with the message that names the shapes,
// within a few frames (8 to 25 from the reset, almost all of them the query's),
// where the walk took 155 to 575 frames, or hours for two shapes of 255 x 7 x 7.
TEST(PartBudgetTest, QueriesOfShapesThatFanOutStopWithinAFewFrames) {
    const std::string box_stop = "A collision query takes more than 4096 part tests (";
    const std::string match_stop = "A class-mask match takes more than 4096 part tests (";
    struct Row {
        const char* what;
        std::vector<Bytes> main_shapes, target_shapes;
        std::string query, stop;
    };
    const Row rows[] = {
        {"touch, two flat compounds of 255 parts", fanning({255}), fanning({255}), kTouch,
         box_stop + "shape 0 of script 1 against shape 0 of script 7)."},
        {"touch, the query shape 255 x 7 x 7 x 7", fanning({255, 7, 7, 7}), {box(1)}, kTouch,
         box_stop + "shape 0 of script 1 against shape 0 of script 7)."},
        {"touch, the target shape 255 x 7 x 7 x 7", {box(1)}, fanning({255, 7, 7, 7}), kTouch,
         box_stop + "shape 0 of script 1 against shape 0 of script 7)."},
        {"touch, both shapes 255 x 7 x 7", fanning({255, 7, 7}), fanning({255, 7, 7}), kTouch,
         box_stop + "shape 0 of script 1 against shape 0 of script 7)."},
        {"class mask, 255 x 7 x 7 x 7", {box(1)}, fanning({255, 7, 7, 7}), kFindByMask,
         match_stop + "shape 0 of script 7)."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The target far from the query, so that no part hits.
        const Outcome o = run_case(r.main_shapes, {{r.target_shapes, 1000}}, r.query, 400);
        ASSERT_EQ(o.state, kFatalError) << o.error;
        EXPECT_EQ(o.error.substr(0, r.stop.size()), r.stop);
        EXPECT_LE(o.frames, 40);
    }
}

// Shapes of 39 parts (three levels of three), tested in full against three
// targets of such shapes with all matches kept: the one whose last box meets
// the query's last box, the one that nothing meets and the one that the
// query's first box meets, some 2,230 part tests. They find what a walk
// without a budget finds; two such queries in one turn each have a budget of
// their own.
TEST(PartBudgetTest, ShapesOfAFewDozenPartsGiveTheirHits) {
    struct Row {
        const char* what;
        std::string query;
        int last_mask;   // the class of the targets' last boxes
    };
    const Row rows[] = {
        {"touch", "        all_matches\n" + kTouch, 1},
        {"two touches in one turn", "        all_matches\n" + kTouch + "        all_matches\n" + kTouch, 1},
        {"class mask", "        all_matches\n" + kFindByMask, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<Target> targets = {
            {three_by_three(true, r.last_mask), 260},   // its last box meets the query's last box
            {three_by_three(true), 2000},               // nothing meets it
            {three_by_three(true, r.last_mask), 0},     // its last box meets the query's first box
        };
        const Outcome o = run_case(three_by_three(false), targets, r.query, 400);
        ASSERT_EQ(o.state, kProgramEnded) << o.error;
        std::vector<uint16_t> got = o.results, want = {o.targets[0], o.targets[2]};
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        EXPECT_LE(o.frames, 40);
    }
}

}  // namespace
