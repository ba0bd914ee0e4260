// Nested compound collision shapes end to end: a MAIN.CO in the assembler's
// text form through the real start-up, loader and scheduler spawns an object of
// ROOM.CO and then queries it, on the query side (touch_shape with a shape of
// its own), the target side (the room object's collision shape) and the
// class-mask match (find_by_mask). Nesting of up to 32 compound levels is
// followed; a shape that holds itself, directly or through others, or a
// deeper chain, stops the game with a plain message naming the shape at the
// 33rd level and its script, with nothing written outside the stack's few
// frames.
#include <gtest/gtest.h>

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

Bytes box() { return {0, 0, 0, 1, 0xFB, 0xFB, 0xFB, 10, 10, 10}; }   // class 1, (-5,-5,-5) size 10
Bytes compound(const std::vector<int>& parts) {
    Bytes b = {0x80, uint8_t(parts.size())};
    for (int p : parts) {
        b.push_back(uint8_t(uint16_t(p) >> 8));
        b.push_back(uint8_t(p));
    }
    return b;
}
// Shapes 0..levels-1 each a compound of the next, then a box.
std::vector<Bytes> chain(int levels) {
    std::vector<Bytes> v;
    for (int i = 0; i < levels; ++i) v.push_back(compound({i + 1}));
    v.push_back(box());
    return v;
}

struct Row {
    const char* what;
    std::vector<Bytes> main_shapes, room_shapes;
    const char* query;   // stores into own word $84
    std::string stop;    // empty: the query ends and finds the room object
};

TEST(ShapeDepthTest, NestingIsFollowedTo32LevelsAndStopsBeyond) {
    const std::string message = "A compound collision shape is nested more than 32 levels deep (shape ";
    const Row rows[] = {
        {"query side, 32 levels", chain(32), {box()}, "touch_shape 1 0 own_word $84", ""},
        {"query side, a shape that holds itself", {compound({-1, 0})}, {box()}, "touch_shape 1 0 own_word $84",
         message + "0 of script 1)."},
        {"query side, 33 levels", chain(33), {box()}, "touch_shape 1 0 own_word $84", message + "32 of script 1)."},
        {"target side, 32 levels", {box()}, chain(32), "touch_shape 1 0 own_word $84", ""},
        {"target side, a cycle of two", {box()}, {compound({1}), compound({2}), compound({-1, 1})},
         "touch_shape 1 0 own_word $84", message + "2 of script 7)."},
        {"target side, both sides compound", {compound({1}), box()}, {compound({0})}, "touch_shape 1 0 own_word $84",
         message + "0 of script 7)."},
        {"class mask, 32 levels", {box()}, chain(32), "find_by_mask 1 own_word $84", ""},
        {"class mask, a cycle of two", {box()}, {compound({1}), compound({2}), compound({1})},
         "find_by_mask 1 own_word $84", message + "2 of script 7)."},
        {"class mask, 33 levels", {box()}, chain(33), "find_by_mask 1 own_word $84", message + "32 of script 7)."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Harness h(Harness::Base::GameMap);
        for (uint32_t pc : {kSndStartup, kSndShutdown, kSndVoiceRestart, kSndFrameTick, kSndSlotsReset,
                            kPalRequestUpload})
            h.add_stub(pc);
        const std::string main_text = std::string(R"(
        .script_id 1
        .vars_size 512
        load_script 7 "ROOM.CO"
        spawn 7 own_word $82
        yield
        yield
        )") + r.query + R"(
        yield
        end
)";
        const char* room_text = R"(
        .script_id 7
        set_collision_shape lit_byte 0
again:  yield
        jump_short again
)";
        bytecode::Program main_p = bytecode::assemble(main_text, bytecode::kCodeOffset);
        bytecode::Program room_p = bytecode::assemble(room_text, bytecode::kCodeOffset);
        ASSERT_TRUE(main_p.ok()) << main_p.listing();
        ASSERT_TRUE(room_p.ok()) << room_p.listing();
        sf::ScriptSpec main_spec = bytecode::script_spec(main_p), room_spec = bytecode::script_spec(room_p);
        main_spec.shapes = r.main_shapes;
        room_spec.shapes = r.room_shapes;
        h.write_game_file("ROOM.CO", sf::script_file(sf::build_script(room_spec)));
        sf::MainFileHeader header{.max_scripts = 4, .max_objects = 8, .script_memory_size = 0x8000,
                                  .object_pool_size = 0x2000, .sprite_node_count = 20};
        h.write_game_file("MAIN.CO", sf::main_file(header, sf::build_script(main_spec)));
        ASSERT_EQ(h.reset(), 0) << h.reset_message();
        h.run_frame();   // the start-up installs its interrupt servers
        const Bytes vectors = [] {
            Bytes b;
            for (uint32_t a = 0; a < 0x400; ++a) b.push_back(static_cast<uint8_t>(mem_read8(a)));
            return b;
        }();
        for (int f = 0; f < 100 && run_state == kRunning; ++f) h.run_frame();
        const uint32_t vars = mem_read32(scripts_layer::kGlobalVars);
        if (r.stop.empty()) {
            ASSERT_EQ(run_state, kProgramEnded) << h.error();
            EXPECT_NE(mem_read16(vars + 0x82), 0xFFFF);
            EXPECT_EQ(mem_read16(vars + 0x84), mem_read16(vars + 0x82)) << "the room object is found";
            continue;
        }
        ASSERT_EQ(run_state, kFatalError);
        EXPECT_EQ(h.error().substr(0, r.stop.size()), r.stop);
        // The stop comes at the deepest level, a few frames into the user
        // stack (its top at $1FFFEC); the vectors are as the start-up left them.
        EXPECT_GT(cpu.a[7], 0x1FFFECu - 0x800) << std::hex << cpu.a[7];
        EXPECT_LE(cpu.a[7], 0x1FFFECu);
        for (uint32_t a = 0; a < 0x400; ++a)
            if (mem_read8(a) != vectors[a]) ADD_FAILURE() << "vector byte " << a << " written";
    }
}

}  // namespace
