#include <gtest/gtest.h>

#include "game/scripts/files.h"
#include "scripts_test_util.h"

// The trap: a division by zero at $04784E, whose exception stops the game
// with the generic message; the code stays in D0, the caller's high word too.
TEST(ScriptsFatalTest, TrapStopsWithTheCodeInD0) {
    ScriptsRig rig;
    rig.write("MAIN.CO", sf::main_file(small_layout(), small_script(0)));
    ASSERT_TRUE(rig.start());
    // The low word $000D is the code 13 checked below; the high word is filled to show that it
    // survives.
    cpu.d[0] = 0xABCD000D;
    cpu.d[1] = 0x12340000;
    cpu.d[2] = 0x5678FFFF;
    EXPECT_FALSE(call_routine(rig.h, kResFatalError));
    EXPECT_TRUE(stopped_with(rig.h, 13));
    std::vector<uint32_t> d = dumped_d(rig.h.error());
    ASSERT_EQ(d.size(), 8u);
    EXPECT_EQ(d[0], 0xABCD000Du);
    // Only the low words of D1 and D2 change, to 5 and 0. Their starting values, 0 and $FFFF,
    // differ from these, so a routine that left them alone would fail here.
    EXPECT_EQ(d[1], 0x12340005u);
    EXPECT_EQ(d[2], 0x56780000u);
}

// Every path of the loading side into the trap, each with its code.
TEST(ScriptsFatalTest, EveryErrorOfTheLoader) {
    sf::Bytes tiny(10, 0);   // a body shorter than a ScriptHeader
    struct Case {
        const char* what;
        sf::Bytes main;
        const char* script;       // loaded as id 7 after the start-up (nullptr: none)
        sf::Bytes script_file;
        bool fail_reads;
        uint16_t code;
    } cases[] = {
        {"MAIN.CO gone after the reset", {}, nullptr, {}, false, 1},
        {"a script file missing", sf::main_file(small_layout(), small_script(0)), "GONE.AO", {}, false, 1},
        {"a read fails", sf::main_file(small_layout(), small_script(0)), nullptr, {}, true, 13},
        {"the main script beyond work_area_end",
         sf::main_file({.max_scripts = 2, .max_objects = 2, .script_memory_size = 0x100, .object_pool_size = 0x7FFFFF00,
                        .sprite_node_count = 1},
                       small_script(0)),
         nullptr, {}, false, 11},
        {"a main body shorter than a ScriptHeader", sf::main_file(small_layout(), tiny), nullptr, {}, false, 11},
        {"a script beyond work_area_end",
         sf::main_file({.max_scripts = 4, .max_objects = 4, .script_memory_size = 0x1000, .object_pool_size = 0x400,
                        .sprite_node_count = 1},
                       small_script(0)),
         "BIG.AO", sf::script_file(small_script(7, 16, 20, 8, 0x1000)), false, 11},
        {"a script body shorter than a ScriptHeader", sf::main_file(small_layout(), small_script(0)), "TINY.AO",
         sf::script_file(tiny), false, 11},
        {"object 0 larger than the pool",
         sf::main_file({.max_scripts = 2, .max_objects = 2, .script_memory_size = 0x1000, .object_pool_size = 0x10,
                        .sprite_node_count = 1},
                       small_script(0)),
         nullptr, {}, false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptsRig rig;
        if (!c.main.empty()) rig.write("MAIN.CO", c.main);
        // An empty script_file with a name set means the file is left out on purpose, as for
        // GONE.AO.
        if (c.script && !c.script_file.empty()) {
            std::string file = c.script;
            // The script is requested as .AO but stored as .CO: BIG.AO becomes BIG.CO.
            file[file.size() - 2] = 'C';
            rig.write(file, c.script_file);
        }
        if (c.fail_reads) rig.h.add_routine(kFileDosRead, kFileDosRead + 2, failing_dos_read);
        bool started;
        if (c.main.empty()) {
            ASSERT_EQ(rig.h.reset(), 0);
            // Removed between the reset and the start-up, so the loader itself meets the missing
            // file.
            std::filesystem::remove(rig.h.game_folder() / "MAIN.CO");
            started = rig.run_start_up();
        } else {
            started = rig.start();
        }
        if (c.script) {
            ASSERT_TRUE(started) << rig.h.error();
            EXPECT_FALSE(rig.load(7, c.script));
        } else {
            EXPECT_FALSE(started);
        }
        EXPECT_TRUE(stopped_with(rig.h, c.code));
    }
}
