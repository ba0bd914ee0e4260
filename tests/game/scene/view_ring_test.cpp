// A view list that a script closes into a ring, end to end: a MAIN.CO in the
// assembler's text form through the real start-up, loader, scheduler and
// frame writes a view's next_view so that the list comes back on itself. Each
// walk of the list (the frame's, the full redraw's, the redraw of a
// rectangle's, the unlink and the append of a view, the unload of a script)
// takes no more views than the global variables hold, and the one that meets
// the ring first stops the game with a message naming where it closes, a few
// frames after the write. A list that does not come back on itself runs as
// before.
#include <cstdio>
#include <string>
#include <vector>

#include "game/drawing/drawing_test_util.h"
#include "game/scene/compositor.h"
#include "machine/fatal.h"
#include "scene_test_util.h"

namespace drawing_test {
namespace {

struct Row {
    const char* what;
    uint8_t mode;            // of every view
    std::string statements;  // after views $100, $200 and $300 are created, in that order
    std::string stop;        // empty: the program ends
};

std::string view(uint16_t offset, uint8_t mode) {
    scenetest::ViewSpec v;
    v.offset = offset;
    v.mode = mode;
    v.perspective_shift = -1;
    return "        " + scenetest::create_view(v) + "\n";
}

TEST(ViewRingTest, EveryWalkOfTheViewListStopsAtARing) {
    const std::string self = "The view list comes back on itself: view $0100 links to view $0100, which is earlier in "
                             "the list.";
    const std::string pair = "The view list comes back on itself: view $0200 links to view $0100, which is earlier in "
                             "the list.";
    // Enabling $100 and then $200 leaves the list $300, $100, $200; a word
    // written to $104 or $204 closes it into a ring from $100 on.
    const std::string enable = "        enable_view $100\n        enable_view $200\n";
    const Row rows[] = {
        {"the frame, a view that links to itself", 0,
         enable + "        assign lit_word $100 global_word $104\n        yield\n        end\n", self},
        {"the frame, two views that link to each other", 0,
         enable + "        assign lit_word $100 global_word $204\n        yield\n        end\n", pair},
        {"the full redraw", 0x10,
         enable + "        assign lit_word $100 global_word $104\n        yield\n        end\n", self},
        {"the redraw of a rectangle", 0,
         enable + "        select_view $100\n        show_sprite_at 0 0 0 lit_byte 0 lit_byte 0\n"
                  "        assign lit_word $100 global_word $104\n        yield\n        end\n", self},
        {"the unlink of a view outside the list", 0,
         enable + "        assign lit_word $100 global_word $204\n        enable_view $380\n        end\n", pair},
        {"the append of a view taken out of the ring", 0,
         enable + "        assign lit_word $100 global_word $204\n        enable_view $200\n        end\n",
         "The view list comes back on itself: view $0100 links to view $0100, which is earlier in the list."},
        {"the unload of a script", 0,
         enable + "        load_script 7 \"ROOM.CO\"\n        assign lit_word $100 global_word $204\n"
                  "        unload_script 7\n        end\n", pair},
        {"three views in a list, full redraws and one sprite", 0x10,
         enable + "        select_view $200\n        show_sprite_at 0 0 0 lit_byte 0 lit_byte 0\n        yield\n"
                  "        disable_view $300\n        enable_view $300\n        yield\n        load_script 7 \"ROOM.CO\"\n"
                  "        unload_script 7\n        yield\n        end\n", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Harness h(Harness::Base::GameMap);
        for (uint32_t pc : {kSndStartup, kSndShutdown, kSndVoiceRestart, kSndFrameTick, kSndSlotsReset, kPalRequestUpload})
            h.add_stub(pc);
        bytecode::Program p = bytecode::assemble("        .vars_size 1024\n        .sprite_node_count 20\n" +
                                                     view(0x100, r.mode) + view(0x200, r.mode) + view(0x300, r.mode) +
                                                     r.statements,
                                                 bytecode::kCodeOffset);
        ASSERT_TRUE(p.ok()) << p.listing();
        bytecode::Program room = bytecode::assemble("        .script_id 7\n        end\n", bytecode::kCodeOffset);
        ASSERT_TRUE(room.ok()) << room.listing();
        scriptfile::ScriptSpec spec = bytecode::script_spec(p);
        spec.images = {Image::solid(16, 16, 1)};
        h.write_game_file("ROOM.CO", scriptfile::script_file(scriptfile::build_script(bytecode::script_spec(room))));
        scriptfile::MainFileHeader header{.max_scripts = 4, .max_objects = 8, .script_memory_size = 0x8000,
                                          .object_pool_size = 0x1000, .sprite_node_count = 20};
        h.write_game_file("MAIN.CO", scriptfile::main_file(header, scriptfile::build_script(spec)));
        ASSERT_EQ(h.reset(), 0) << h.reset_message();
        int frames = 0;
        for (; frames < 300 && run_state == kRunning; ++frames) h.run_frame();
        std::printf("[ view ring ] %s: %s after %d frames\n", r.what,
                    run_state == kFatalError ? "stopped" : run_state == kProgramEnded ? "ended" : "running", frames);
        if (r.stop.empty()) {
            ASSERT_EQ(run_state, kProgramEnded) << h.error();
            continue;
        }
        ASSERT_EQ(run_state, kFatalError) << p.listing();
        EXPECT_EQ(h.error().substr(0, r.stop.size()), r.stop);
    }
}

}  // namespace
}  // namespace drawing_test
