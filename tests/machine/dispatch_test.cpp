#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "harness/harness.h"
#include "machine/os_link.h"
#include "machine/routine.h"
#include "os/os.h"

namespace {

int64_t event_cycle_seen = -1;
uint32_t pc_seen = 0;

// $040008: BRA.S $040008, recording what the machine looked like on entry.
void idle_entry() {
    if (event_cycle_seen < 0) event_cycle_seen = cpu.next_event_cycle;
    pc_seen = cpu.pc;
    switch (cpu.pc) {
    AT(0x040008):
        cyc(10);
        BACK_TO(0x040008);
    BAD_ENTRY();
    }
}

// $040010: BRA.S $040010
void idle_other() {
    pc_seen = cpu.pc;
    switch (cpu.pc) {
    AT(0x040010):
        cyc(10);
        BACK_TO(0x040010);
    BAD_ENTRY();
    }
}

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.add_routine(0x040008, 0x04000A, idle_entry);  // $04000A-$04000F hold data
        h.add_routine(0x040010, 0x040012, idle_other);
        ASSERT_EQ(h.reset(), 0) << h.reset_message();
        event_cycle_seen = -1;
    }
    std::string text() { return emu_error_text(); }
    Harness h;
};

TEST_F(DispatchTest, FirstFrameAdvancesTheChipsBeforeTheEntryRunsAndFramesLast142102Cycles) {
    chip_state.intena = 0;  // no vertical-blank interrupt between the frames
    EXPECT_EQ(cpu.pc, 0x040008u);
    EXPECT_EQ(h.run_frame(), 1);
    EXPECT_EQ(event_cycle_seen, 454);  // the first chip step set the end of line 0
    EXPECT_GE(cpu.cycles, 142102);
    EXPECT_LT(cpu.cycles, 142102 + 10);
    EXPECT_EQ(h.run_frame(), 1);
    EXPECT_GE(cpu.cycles, 2 * 142102);
    EXPECT_LT(cpu.cycles, 2 * 142102 + 10);
}

TEST_F(DispatchTest, PcCases) {
    struct Case {
        uint32_t pc;
        const char* message;  // nullptr: no fatal error
    };
    const Case cases[] = {
        {0x040009, "The game jumped to $040009, which is not recompiled code."},
        {0x04000E, "The game jumped to $04000E, which is not recompiled code."},
        {0x04ACFE, "The game jumped to $04ACFE, which is not recompiled code."},
        {0x040006, "The game jumped to $040006, which is not recompiled code."},
        {0xF80000, "The game jumped to $F80000, which is not recompiled code."},
        {0xFF040008, nullptr},  // bits 24-31 are ignored: entered as $040008
        {0x01040010, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pc);
        ASSERT_EQ(h.reset(), 0);
        cpu.pc = c.pc;
        pc_seen = 0;
        int r = h.run_frame();
        if (c.message) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(text().rfind(c.message, 0), 0u) << text();
        } else {
            EXPECT_EQ(r, 1) << text();
            EXPECT_EQ(pc_seen, c.pc & 0xFFFFFF);
        }
    }
}

TEST_F(DispatchTest, OsAreaPcsGoToTheOsEmulationMasked) {
    m68k_push32(0x040010);
    cpu.pc = 0x01F00004;  // plain-return stub, high bits set
    ASSERT_EQ(h.step(), 1);
    ASSERT_EQ(h.step(), 1);
    EXPECT_EQ(cpu.pc, 0x040010u);

    cpu.pc = 0xF00002;  // program exit
    EXPECT_EQ(h.run_frame(), 0);
    EXPECT_EQ(run_state, kProgramEnded);
    EXPECT_STREQ(emu_error_text(), "");
    EXPECT_EQ(h.run_frame(), 0);  // a stopped machine runs nothing
}

TEST_F(DispatchTest, StoppedMachineReturnsAtOnce) {
    cpu.pc = 0x040009;
    EXPECT_EQ(h.run_frame(), 0);
    int64_t cycles = cpu.cycles;
    EXPECT_EQ(h.run_frame(), 0);
    EXPECT_EQ(cpu.cycles, cycles);
}

TEST_F(DispatchTest, PcIndexCoversEveryEvenPcOfEachRange) {
    EXPECT_EQ(pc_index[0], 1);  // $040008
    EXPECT_EQ(pc_index[1], 0);  // $04000A: data
    EXPECT_EQ(pc_index[4], 2);  // $040010
    EXPECT_EQ(emu_routine_at(0x040010), idle_other);
    EXPECT_EQ(emu_routine_at(0x040011), nullptr);
    EXPECT_EQ(emu_routine_at(0x04ACFC), nullptr);
}

// The dispatcher's routine table is the PC index resolved: rebuilt at every reset
// for the program set then, it answers exactly what the index and the handler
// table answer for every PC in and around the translated range, with the high
// address bits set or not.
TEST(Reset, TheRoutineTableAnswersWhatTheIndexAnswersForTheProgramOfEachReset) {
    auto check = [](const char* what) {
        SCOPED_TRACE(what);
        ASSERT_NE(pc_routines, nullptr);
        int covered = 0;
        for (uint32_t pc = kCodeStart - 8; pc < kCodeEnd + 8; ++pc) {
            RoutineFn expected = nullptr;
            if (!(pc & 1) && pc >= kCodeStart && pc < kCodeEnd) {
                uint16_t v = pc_index[(pc - kCodeStart) / 2];
                if (v) expected = handler_table[v - 1].routine;
            }
            covered += expected != nullptr;
            ASSERT_EQ(emu_routine_at(pc), expected) << pc;
            ASSERT_EQ(emu_routine_at(pc | 0xA5000000), expected) << pc;
        }
        EXPECT_GT(covered, 0);
    };
    {
        Harness h;
        h.add_routine(0x040008, 0x04000A, idle_entry);
        h.add_routine(0x040010, 0x040012, idle_other);
        ASSERT_EQ(h.reset(), 0) << h.reset_message();
        EXPECT_EQ(emu_routine_at(0x040008), idle_entry);
        check("two routines");
    }
    {
        Harness h;
        h.add_routine(0x040008, 0x040012, idle_other);  // the same PCs, now one routine
        h.add_routine(0x04AC00, 0x04ACFE, idle_entry);  // up to the end of the range
        ASSERT_EQ(h.reset(), 0) << h.reset_message();
        EXPECT_EQ(emu_routine_at(0x040008), idle_other);
        EXPECT_EQ(emu_routine_at(0x04ACFC), idle_entry);
        check("a second program");
    }
    {
        Harness h(Harness::Base::GameMap);
        ASSERT_EQ(h.reset(), 0) << h.reset_message();
        check("the game's map");
    }
}

TEST(Reset, GameFolderChecksAndLongPaths) {
    Harness h;
    // Lower-case and mixed-case main files are accepted.
    std::filesystem::remove(h.game_folder() / "MAIN.CO");
    EXPECT_EQ(emu_folder_has_main(h.game_folder().c_str()), 0);
    h.write_game_file("main.co", {1});
    EXPECT_EQ(emu_folder_has_main(h.game_folder().c_str()), 1);
    std::filesystem::rename(h.game_folder() / "main.co", h.game_folder() / "Main.Co");
    EXPECT_EQ(emu_folder_has_main(h.game_folder().c_str()), 1);


    char message[64];
    EXPECT_EQ(emu_reset_machine("/nonexistent/folder", "/tmp", message, sizeof message), 1);
    std::string full = "The folder \"/nonexistent/folder\" does not hold the game's files (MAIN.CO not found).";
    EXPECT_EQ(std::string(message), full.substr(0, sizeof message - 1));

    // A saves folder longer than 1,023 bytes is refused, not cut into another path.
    std::string saves(1100, 'x');
    char long_message[256];
    EXPECT_EQ(emu_reset_machine(h.game_folder().c_str(), saves.c_str(), long_message, sizeof long_message), 1);
    EXPECT_NE(std::string(long_message).find("saves folder"), std::string::npos);
    std::string ok_saves(1023, 'y');
    EXPECT_EQ(emu_reset_machine(h.game_folder().c_str(), ok_saves.c_str(), long_message, sizeof long_message), 0);
    EXPECT_EQ(std::string(saves_folder), ok_saves);

    // The machine starts nothing without the OS attached above it.
    emu_attach_os(nullptr);
    EXPECT_EQ(emu_reset_machine(h.game_folder().c_str(), ok_saves.c_str(), long_message, sizeof long_message), 1);
    EXPECT_EQ(std::string(long_message), "No OS emulation is attached to the machine.");
    os_attach();
    EXPECT_EQ(emu_reset_machine(h.game_folder().c_str(), ok_saves.c_str(), long_message, sizeof long_message), 0);

    // A folder of that name is not the game's main file.
    std::filesystem::remove(h.game_folder() / "Main.Co");
    std::filesystem::create_directory(h.game_folder() / "MAIN.CO");
    EXPECT_EQ(emu_folder_has_main(h.game_folder().c_str()), 0);
}

TEST(Reset, AFolderTooLongIsRefusedForItsLengthNotSearched) {
    char message[256];
    std::string game = "/" + std::string(1100, 'g');
    EXPECT_EQ(emu_reset_machine(game.c_str(), "/tmp", message, sizeof message), 1);
    EXPECT_EQ(std::string(message), "The path of the game folder is longer than the 1,023 bytes the machine can hold.");
}

// Neither folder may lie inside the other (or be the other), compared after
// links are resolved; a refused reset leaves the machine's folders as they were.
TEST(Reset, OverlappingGameAndSavesFoldersAreRefused) {
    namespace fs = std::filesystem;
    Harness h;
    ASSERT_EQ(h.reset(), 0) << h.reset_message();
    fs::path root = h.game_folder().parent_path();
    std::string game = h.game_folder().string();
    fs::create_symlink(h.game_folder(), root / "link-to-game");
    fs::create_directories(root / "outer" / "inner");
    std::ofstream(root / "outer" / "inner" / "MAIN.CO") << 'x';
    std::string inner = (root / "outer" / "inner").string();
    const struct {
        std::string game, saves;
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {game, game, "\" is the game folder, so the game's saves would overwrite its own files."},
        {game, game + "/", "\" is the game folder"},
        {game, (root / "link-to-game").string(), "\" is the game folder"},
        {(root / "link-to-game").string(), game, "\" is the game folder"},
        {game, game + "/saves", "\" lies inside the game folder \""},
        {game, game + "/not/yet/made", "\" lies inside the game folder \""},
        {game, (root / "link-to-game" / "saves").string(), "\" lies inside the game folder \""},
        {game, (root / "saves" / ".." / "game" / "x").string(), "\" lies inside the game folder \""},
        {inner, (root / "outer").string(), "\" lies inside the saves folder \""},
        {inner, root.string(), "\" lies inside the saves folder \""},
        {game, (root / "saves").string(), nullptr},
        {game, game + "-saves", nullptr},  // a longer name beside the folder is not inside it
        {inner, (root / "outer" / "inner-saves").string(), nullptr},
        {game, "", nullptr},               // no saves folder at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game + " | " + c.saves);
        std::strcpy(saves_folder, "before");
        char message[1024] = {0};
        int r = emu_reset_machine(c.game.c_str(), c.saves.c_str(), message, sizeof message);
        if (!c.refusal) {
            EXPECT_EQ(r, 0) << message;
            continue;
        }
        EXPECT_EQ(r, 1);
        EXPECT_NE(std::string(message).find(c.refusal), std::string::npos) << message;
        EXPECT_NE(std::string(message).find("Keep the game's files and the saves folder apart"), std::string::npos);
        EXPECT_STREQ(saves_folder, "before");
    }
}

// Names are compared exactly unless the host supplies its comparison: on a
// system whose file names ignore case, one that does too makes the same folder
// in another case the same folder, and a folder inside it inside it.
static bool fold_ascii(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int x = *a >= 'A' && *a <= 'Z' ? *a - 'A' + 'a' : *a, y = *b >= 'A' && *b <= 'Z' ? *b - 'A' + 'a' : *b;
        if (x != y) return false;
        if (!x) return true;
    }
}

TEST(Reset, TheHostsNameComparisonDecidesWhetherFoldersOverlap) {
    namespace fs = std::filesystem;
    Harness h;
    ASSERT_EQ(h.reset(), 0) << h.reset_message();
    fs::path root = h.game_folder().parent_path();
    const std::string game = h.game_folder().string();
    std::string upper = h.game_folder().filename().string();
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_NE(upper, h.game_folder().filename().string());
    fs::create_directories(root / "Outer" / "inner");
    std::ofstream(root / "Outer" / "inner" / "MAIN.CO") << 'x';
    const struct {
        std::string game, saves;
        const char* refusal;  // with the comparison that ignores case; nullptr: accepted
    } cases[] = {
        {game, (root / upper).string(), "\" is the game folder"},
        {game, (root / upper / "saves").string(), "\" lies inside the game folder \""},
        {(root / "Outer" / "inner").string(), (root / "OUTER").string(), "\" lies inside the saves folder \""},
        {game, (root / (upper + "-saves")).string(), nullptr},
        {game, (root / "saves").string(), nullptr},
    };
    for (bool ignore_case : {false, true}) {
        emu_set_folder_name_equal(ignore_case ? fold_ascii : nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.game + " | " + c.saves + (ignore_case ? " | ignoring case" : " | exact"));
            char message[1024] = {0};
            int r = emu_reset_machine(c.game.c_str(), c.saves.c_str(), message, sizeof message);
            if (!ignore_case || !c.refusal) {
                EXPECT_EQ(r, 0) << message;  // exactly compared, the names differ: other folders
                continue;
            }
            EXPECT_EQ(r, 1);
            EXPECT_NE(std::string(message).find(c.refusal), std::string::npos) << message;
        }
    }
    emu_set_folder_name_equal(nullptr);
    EXPECT_TRUE(emu_folder_names_equal("Game", "Game"));
    EXPECT_FALSE(emu_folder_names_equal("Game", "game"));
}

TEST(Reset, TableEntryWhoseFirstPcIsNotBelowItsEndCoversNothing) {
    Harness h;
    h.add_routine(0x040008, 0x04000A, idle_entry);
    h.add_routine(0xFFFFFFFF, 0x040010, idle_other);  // reversed, first PC at the top of the range
    ASSERT_EQ(h.reset(), 0) << h.reset_message();
    EXPECT_EQ(pc_index[0], 1);
    for (uint32_t k = 1; k < kPcIndexEntries; ++k) ASSERT_EQ(pc_index[k], 0) << k;
}

TEST(Reset, ClearsMemoryCopiesTheImageAndClearsTheCpu) {
    Harness h;
    h.add_data(0x040000, {0xDE, 0xAD});
    h.add_data(0x04ACFE, {0xBE, 0xEF});
    ASSERT_EQ(h.reset(), 0);
    mem_poke32(0x100000, 0x12345678);
    cpu.d[5] = 7;
    ASSERT_EQ(h.reset(), 0);
    EXPECT_EQ(mem_peek32(0x100000), 0u);
    EXPECT_EQ(mem_peek16(0x040000), 0xDEAD);
    EXPECT_EQ(mem_peek16(0x04ACFE), 0xBEEF);
    EXPECT_EQ(cpu.d[5], 0u);
    EXPECT_EQ(cpu.next_event_cycle, 0);
    EXPECT_EQ(run_state, kRunning);
}

}  // namespace
