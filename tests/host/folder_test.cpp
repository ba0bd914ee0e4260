/*
 * Exercises the search for the game's folder, host_find_game_folder, and the check of a single
 * folder, host_probe_game_folder, on real folders made under root(). A test lays out the folders,
 * sets where the search may look (the --data option, the remembered settings.data, the
 * executable's folder) and queues picker results and box answers before the call. It then checks
 * the path found and what the headless front end recorded: the boxes, the picker calls, the
 * windows. Tests that need an exit code or a config file go through run_main instead. The last
 * tests cover the comparison of names and the conversion of paths that the search works with.
 */
#include <unistd.h>

#include <cstring>

#include "host_fixture.h"

using FolderTest = HostTest;

// Compared as a whole, so a change to the program's wording has to be made here too. It announces
// a picker; the start without one has its own text below.
static const char* const kInfoText =
    "Dravone 64rov needs the files of the original Amiga game (the folder with MAIN.CO and the other "
    "data files).\n\nChoose the game's folder in the next window. It is remembered for the next start.";
// Asked after a chosen folder turns out to hold no game: Yes opens the picker again, No ends the
// search.
static const char* const kAnotherText =
    "That folder does not hold the game's files (MAIN.CO was not found). Choose another?";

// The leading 1 says that --data was given; searches without it pass 0 and an empty path.
static HostOptions data_option(const fs::path& p) { return HostOptions{1, p.string(), -1, -1}; }

TEST_F(FolderTest, DataFolderWithGameInItsDataSubfolder) {
    fs::path outer = root() / "copy";
    // The game lies one level below the folder given, and the search must answer with the
    // subfolder, not with the folder it was handed.
    make_game("copy/data");
    std::string found;
    ASSERT_EQ(host_find_game_folder(data_option(outer), &found), 1);
    EXPECT_EQ(found, (outer / "data").string());
    EXPECT_TRUE(headless.boxes.empty());
    // Here the game is two levels down, in Dravone/data.
    make_game("other/Dravone/data");
    ASSERT_EQ(host_probe_game_folder((root() / "other").string(), &found), 1);
    EXPECT_EQ(found, (root() / "other" / "Dravone" / "data").string());
}

TEST_F(FolderTest, WrongDataFolderWarnsOnceThenRemembered) {
    fs::path remembered = make_game("remembered");
    std::strcpy(settings.data, remembered.c_str());
    std::string found;
    // "wrong" is never created. The search warns about it and still succeeds, because it goes on
    // to the remembered folder.
    ASSERT_EQ(host_find_game_folder(data_option(root() / "wrong"), &found), 1);
    EXPECT_EQ(found, remembered.string());
    ASSERT_EQ(headless.boxes.size(), 1u);
    EXPECT_EQ(headless.boxes[0].text,
              "The folder given with --data does not hold the game:\n\n" + (root() / "wrong").string());
    EXPECT_EQ(headless.boxes[0].kind, kBoxOkWarning);
    EXPECT_EQ(headless.pick_calls, 0);
}

TEST_F(FolderTest, StaleRememberedFolderLeadsToTheInformationAndPicker) {
    std::strcpy(settings.data, (root() / "moved away").c_str());
    exe_folder = exe_dir().string();
    fs::path game = make_game("picked");
    headless.picks.push_back({kPickChosen, game.string()});
    std::string found;
    ASSERT_EQ(host_find_game_folder(HostOptions{0, "", -1, -1}, &found), 1);
    EXPECT_EQ(found, game.string());
    // Only the information box: a remembered folder that is gone gets no warning of its own,
    // unlike a wrong --data folder.
    ASSERT_EQ(headless.boxes.size(), 1u);
    EXPECT_EQ(headless.boxes[0].text, kInfoText);
    EXPECT_EQ(headless.boxes[0].kind, kBoxOkInformation);
    EXPECT_EQ(headless.pick_title, "Choose the folder of the Amiga game (it holds MAIN.CO)");
}

TEST_F(FolderTest, GameBesideTheExecutable) {
    exe_folder = exe_dir().string();
    make_game("bin/data");
    std::string found;
    ASSERT_EQ(host_find_game_folder(HostOptions{0, "", -1, -1}, &found), 1);
    EXPECT_EQ(found, (exe_dir() / "data").string());
    EXPECT_TRUE(headless.boxes.empty());
}

TEST_F(FolderTest, CancelInThePickerEndsWithExitCode1) {
    headless.picks.push_back({kPickCancelled, ""});
    EXPECT_EQ(run_main({}), 1);
    ASSERT_EQ(headless.boxes.size(), 1u);  // the information box only
    EXPECT_EQ(headless.boxes[0].text, kInfoText);
    EXPECT_EQ(headless.windows_created, 0);
}

TEST_F(FolderTest, WrongTwiceThenRight) {
    fs::path game = make_game("right");
    headless.picks.push_back({kPickChosen, (root() / "wrong1").string()});
    headless.picks.push_back({kPickChosen, (root() / "wrong2").string()});
    headless.picks.push_back({kPickChosen, game.string()});
    // Each box takes one answer, the information box included, so three are needed. The course is:
    // information, wrong1, Yes, wrong2, Yes, right; that makes three boxes and three picker calls.
    headless.box_answers = {kBoxYes, kBoxYes, kBoxYes};  // information OK, then Yes twice
    std::string found;
    ASSERT_EQ(host_find_game_folder(HostOptions{0, "", -1, -1}, &found), 1);
    EXPECT_EQ(found, game.string());
    ASSERT_EQ(headless.boxes.size(), 3u);
    EXPECT_EQ(headless.boxes[1].text, kAnotherText);
    EXPECT_EQ(headless.boxes[1].kind, kBoxYesNoWarning);
    EXPECT_EQ(headless.boxes[2].text, kAnotherText);
    EXPECT_EQ(headless.pick_calls, 3);
}

TEST_F(FolderTest, NoToAnotherEnds) {
    headless.picks.push_back({kPickChosen, (root() / "wrong").string()});
    std::string found;
    EXPECT_EQ(host_find_game_folder(HostOptions{0, "", -1, -1}, &found), 0);  // default answer No
    // The information box and the question after the wrong choice.
    EXPECT_EQ(headless.boxes.size(), 2u);
    EXPECT_EQ(headless.pick_calls, 1);
}

TEST_F(FolderTest, LowerCaseMainIsAccepted) {
    fs::path game = make_game("lower", "main.co");
    std::string found;
    ASSERT_EQ(host_find_game_folder(data_option(game), &found), 1);
    EXPECT_EQ(found, game.string());
}

TEST_F(FolderTest, NoPickerSaysSo) {
    // The picker fails only when it is called, after the information box has been shown, so a
    // second box has to name --data. With picker_available at 0 the next test expects a single
    // box.
    headless.picks.push_back({kPickUnavailable, ""});
    std::string found;
    EXPECT_EQ(host_find_game_folder(HostOptions{0, "", -1, -1}, &found), 0);
    ASSERT_EQ(headless.boxes.size(), 2u);
    EXPECT_NE(headless.boxes[1].text.find("--data"), std::string::npos);
}

// Where no picker can be shown, a start without a game folder shows one box,
// which says how to start with --data: no promise of a picker, no second box.
TEST_F(FolderTest, WithoutAPickerOneBoxSaysHowToStart) {
    const std::string wrong = (root() / "wrong").string();
    const std::string no_picker =
        "No folder picker was found on this system (zenity or kdialog is needed).\n\n"
        "Start Dravone 64rov with the game's folder given: --data FOLDER";
    struct Case {
        bool data, remembered;
        int exit_code;
        int32_t kind;
        std::string text;
    } cases[] = {
        {false, false, 1, kBoxOkInformation,
         "Dravone 64rov needs the files of the original Amiga game (the folder with MAIN.CO and the other "
         "data files).\n\n" + no_picker + " (it is remembered for the next start)."},
        {true, false, 1, kBoxOkWarning,
         "The folder given with --data does not hold the game:\n\n" + wrong + "\n\n" + no_picker},
        // A remembered folder is still used: the warning alone, as with a picker.
        {true, true, 0, kBoxOkWarning, "The folder given with --data does not hold the game:\n\n" + wrong},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh state, or the boxes of the case before would be counted too.
        // The folders are set after the reset for the same reason.
        headless_install();
        host_reset_state();
        headless.exe_folder = exe_dir().string();
        headless.config_home = (root() / "config").string();
        headless.picker_available = 0;
        // Files outlive the reset: a config left behind would give a case a remembered folder it
        // must not have.
        fs::remove(exe_dir() / "dravone64.cfg");
        if (c.remembered) write_file(exe_dir() / "dravone64.cfg", "data=" + harness.game_folder().string() + "\r\n");
        // Closes the program at its first wait; the case that finds the game would otherwise keep
        // running.
        headless.on_wait = [] { headless.close(); };
        std::vector<std::string> args;
        if (c.data) args = {"--data", wrong};
        EXPECT_EQ(run_main(args), c.exit_code) << c.text;
        ASSERT_EQ(headless.boxes.size(), 1u) << c.text;
        EXPECT_EQ(headless.boxes[0].text, c.text);
        EXPECT_EQ(headless.boxes[0].kind, c.kind) << c.text;
        EXPECT_EQ(headless.pick_calls, 0) << c.text;
        EXPECT_EQ(headless.windows_created, c.exit_code == 0 ? 1 : 0) << c.text;
    }
}

TEST_F(FolderTest, RelativeDataFolderIsMadeAbsolute) {
    make_game("rel/game");
    fs::path old = fs::current_path();
    fs::current_path(root() / "rel");
    std::string found;
    int32_t r = host_find_game_folder(HostOptions{1, "game", -1, -1}, &found);
    // The working folder belongs to the whole process, so it is put back before the first
    // assertion that could leave the test early.
    fs::current_path(old);
    ASSERT_EQ(r, 1);
    EXPECT_EQ(found, (root() / "rel" / "game").string());
}

TEST_F(FolderTest, PathTooLongIsRefusedNotCut) {
    // A folder whose path exceeds what the machine can hold: refused with a
    // message, even though a cut-down form of the path would hold a game.
    std::string deep = root().string();
    while (deep.size() < 1000) deep += "/dddddddddddddddddddddddddddddddddddddddddddddddddd";
    fs::create_directories(deep);
    write_file(fs::path(deep) / "MAIN.CO", "x");
    // At least 1000 bytes, a slash and 100 letters: 1101 or more, past the limit of 1023.
    std::string longer = deep + "/" + std::string(100, 'e');
    fs::create_directories(longer);
    // The game really is there, so only the length can be the reason for the refusal.
    write_file(fs::path(longer) / "MAIN.CO", "x");
    std::string found;
    EXPECT_EQ(host_probe_game_folder(longer, &found), 0);
    EXPECT_EQ(host_find_game_folder(HostOptions{1, longer, -1, -1}, &found), 0);
    // Further boxes may follow as the search goes on; only the first has to give the reason.
    ASSERT_GE(headless.boxes.size(), 1u);
    EXPECT_NE(headless.boxes[0].text.find("longer than the 1,023 bytes"), std::string::npos);
}

TEST(FolderNames, AsciiLettersCompareAlike) {
    // '@' and '`', like '[' and '{', differ by 0x20 just as 'A' and 'a' do, so a comparison that
    // merely ignores that bit would wrongly match them. The same holds for the second bytes 0x84
    // and 0xA4 of the two umlauts.
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Dravone", "dRAVONE", true},  {"saves", "SAVES", true},   {"", "", true},
        {"C:", "c:", true},            {"Game", "Games", false},   {"Game", "Gam", false},
        {"a-b_c", "A-B_C", true},      {"@[`{", "`{@[", false},    // the neighbours of the letters differ
        {"\xC3\x84rger", "\xC3\xA4rger", false},                // other letters: not by this rule
        {"\xC3\x84rger", "\xC3\x84RGER", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host_ascii_names_equal(c.a, c.b), c.equal) << c.a << " | " << c.b;
        // Swapped as well, so that a shorter name such as "Gam" is tried on both sides.
        EXPECT_EQ(host_ascii_names_equal(c.b, c.a), c.equal) << c.b << " | " << c.a;
    }
}

// Paths are made from UTF-8 and read back as UTF-8; here, where paths are
// bytes, every text comes back unchanged, valid UTF-8 or not.
TEST_F(FolderTest, PathsKeepTheirUtf8Names) {
    for (const char* text : {"/tmp/\xC3\x84rger/saves", "relative/\xCE\xA3\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1", "\xFF\xFE", ""})
        EXPECT_EQ(host_path_text(host_utf8_path(text)), text);
    // The same for a folder on disk: the probe must open it and return its name byte for byte.
    fs::path game = make_game("\xC3\x84rger");
    std::string found;
    EXPECT_EQ(host_probe_game_folder(game.string(), &found), 1);
    EXPECT_EQ(found, game.string());
}
