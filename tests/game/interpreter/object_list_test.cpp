// The live object list end to end: a MAIN.CO in the assembler's text form
// through the real start-up, loader and scheduler spawns two objects of
// ROOM.CO, then writes, through a variable of its own at a negative offset,
// the link of the second room object so that the list comes back on itself.
// The scheduler's next pass, a kill, an unload, a touch query and a selection
// by class mask then each stop the game with a plain message within a few
// frames (before, each held the game for good); the same files without the
// write run to their end.
#include <gtest/gtest.h>

#include <string>

#include "bytecode/assembler.h"
#include "game/address_plan.h"
#include "game/platform/platform.h"
#include "harness/harness.h"
#include "machine/fatal.h"
#include "machine/memory.h"
#include "script_file.h"

namespace {

namespace sf = scriptfile;

struct Row {
    const char* what;
    bool ring;          // the second room object's link made to name itself
    const char* then;   // the statement after the write
};

// Runs MAIN.CO with the link's offset from object 0's variables; answers the
// frames run.
int run(Harness& h, const Row& r, int link_offset, int frames) {
    for (uint32_t pc : {kSndStartup, kSndShutdown, kSndVoiceRestart, kSndFrameTick, kSndSlotsReset,
                        kPalRequestUpload})
        h.add_stub(pc);
    const std::string main_text = std::string(R"(
        .script_id 1
        .vars_size 512
        load_script 7 "ROOM.CO"
        spawn 7 own_word $82
        spawn 7 own_word $84
        yield
        assign own_word $84, own_word )") + std::to_string(r.ring ? link_offset : 0x90) + R"(
        )" + r.then + R"(
        yield
        yield
        end
)";
    const char* room_text = R"(
        .script_id 7
again:  yield
        jump_short again
)";
    bytecode::Program main_p = bytecode::assemble(main_text, bytecode::kCodeOffset);
    bytecode::Program room_p = bytecode::assemble(room_text, bytecode::kCodeOffset);
    EXPECT_TRUE(main_p.ok()) << main_p.listing();
    EXPECT_TRUE(room_p.ok()) << room_p.listing();
    // MAIN.CO's shape 0, for the touch query: a word box of class 1, size 5.
    sf::ScriptSpec main_spec = bytecode::script_spec(main_p);
    main_spec.shapes = {{0x01, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0x00, 0x05, 0x00, 0x05, 0x00, 0x05}};
    h.write_game_file("ROOM.CO", sf::script_file(sf::build_script(bytecode::script_spec(room_p))));
    sf::MainFileHeader header{.max_scripts = 4, .max_objects = 8, .script_memory_size = 0x8000,
                              .object_pool_size = 0x2000, .sprite_node_count = 20};
    h.write_game_file("MAIN.CO", sf::main_file(header, sf::build_script(main_spec)));
    EXPECT_EQ(h.reset(), 0) << h.reset_message();
    int f = 0;
    for (; f < frames && run_state == kRunning; ++f) h.run_frame();
    return f;
}

TEST(ObjectListTest, AListThatComesBackOnItselfStopsTheGame) {
    const std::string message =
        "The live object list does not end within the 8 entries of the object table: it comes back on itself.";
    const Row rows[] = {
        {"well formed, the scheduler", false, "yield"},
        {"well formed, a kill", false, "kill own_word $82"},
        {"well formed, an unload", false, "unload_script 7"},
        {"well formed, a touch query", false, "touch_shape 1 0 own_word $90"},
        {"well formed, a selection by class mask", false, "find_by_mask 2 own_word $90"},
        {"a ring, the scheduler", true, "yield"},
        {"a ring, a kill", true, "kill own_word $82"},
        {"a ring, an unload", true, "unload_script 7"},
        {"a ring, a touch query", true, "touch_shape 1 0 own_word $90"},
        {"a ring, a selection by class mask", true, "find_by_mask 2 own_word $90"},
    };
    // The offset of the second room object's link from object 0's variables,
    // from the layout of a first run (the same header and scripts).
    int link_offset = 0;
    {
        Harness h(Harness::Base::GameMap);
        run(h, rows[0], 0x90, 3);
        const uint32_t vars = mem_read32(scripts_layer::kGlobalVars);
        const uint32_t table = mem_read32(scripts_layer::kObjectTable);
        const uint16_t second = mem_read16(vars + 0x84);
        ASSERT_EQ(second, 12);
        link_offset = int(table + second + 4) - int(vars);
        ASSERT_LT(link_offset, 0);
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Harness h(Harness::Base::GameMap);
        const int frames = run(h, r, link_offset, 300);
        if (!r.ring) {
            EXPECT_EQ(run_state, kProgramEnded) << h.error();
            EXPECT_LT(frames, 20);
            continue;
        }
        ASSERT_EQ(run_state, kFatalError) << "frames " << frames;
        EXPECT_EQ(h.error().substr(0, message.size()), message);
        EXPECT_LT(frames, 20);
    }
}

}  // namespace
