#include "host_fixture.h"
#include "machine/dispatch.h"

using HostMainTest = HostTest;

TEST_F(HostMainTest, NormalCloseSavesTheDataFolderAndReturns0) {
    write_file(exe_dir() / "dravone64.cfg", "# Dravone 64rov 1.0.0 settings\r\ndata=/remembered\r\n");
    headless.on_wait = [] {
        if (headless.waits.size() == 30) headless.close();
    };
    EXPECT_EQ(run_main({"--data", harness.game_folder().string()}), 0);
    EXPECT_TRUE(headless.boxes.empty());
    EXPECT_EQ(headless.windows_created, 1);
    EXPECT_EQ(headless.window_exists, 0);
    EXPECT_GT(headless.presents, 0);
    std::string text = read_file(exe_dir() / "dravone64.cfg");
    EXPECT_NE(text.find("data=" + harness.game_folder().string() + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("window="), std::string::npos);
}

TEST_F(HostMainTest, ResetFailureShowsOneErrorAndNoWindow) {
    // The saves folder beside the executable is too long for the machine.
    fs::path deep = root();
    while (deep.string().size() < 1020) deep /= std::string(60, 's');
    fs::create_directories(deep);
    headless.exe_folder = deep.string();
    EXPECT_EQ(run_main({"--data", harness.game_folder().string()}), 1);
    ASSERT_EQ(headless.boxes.size(), 1u);
    EXPECT_EQ(headless.boxes[0].kind, kBoxOkError);
    EXPECT_EQ(headless.boxes[0].owned, 0);
    EXPECT_EQ(headless.windows_created, 0);
    EXPECT_FALSE(fs::exists(deep / "dravone64.cfg"));
}

// A program kept in the game's own folder: the saves beside it would lie in
// the game folder, which the machine refuses, so they go to the configuration
// folder and the game starts; the settings stay beside the program.
TEST_F(HostMainTest, ProgramInTheGameFolderKeepsItsSavesInTheConfigFolder) {
    make_game("bin");
    headless.on_wait = [] {
        if (headless.waits.size() == 10) headless.close();
    };
    EXPECT_EQ(run_main({}), 0);
    EXPECT_TRUE(headless.boxes.empty());
    EXPECT_EQ(headless.windows_created, 1);
    EXPECT_EQ(saves_path, (root() / "config" / "Dravone 64rov" / "saves").string());
    EXPECT_TRUE(fs::exists(exe_dir() / "dravone64.cfg"));
    EXPECT_FALSE(fs::exists(exe_dir() / "saves"));

    // A saves folder beside the game folder, not in it, stays where it is.
    host_locate_settings();
    host_keep_saves_apart((root() / "bi").string());
    EXPECT_EQ(saves_path, (exe_dir() / "saves").string());
}

// Where file names ignore case the game folder given in another case is the
// same folder: the saves beside a program kept in it still move away.
TEST_F(HostMainTest, SavesMoveAwayFromTheGameFolderNamedInAnotherCase) {
    exe_folder = exe_dir().string();
    host_locate_settings();
    const std::string beside = (exe_dir() / "saves").string();
    ASSERT_EQ(saves_path, beside);
    host_keep_saves_apart((root() / "BIN").string());
    EXPECT_EQ(saves_path, beside);  // compared exactly: another folder
    emu_set_folder_name_equal(host_ascii_names_equal);
    host_keep_saves_apart((root() / "Bin" / "").string());
    emu_set_folder_name_equal(nullptr);
    EXPECT_EQ(saves_path, (root() / "config" / "Dravone 64rov" / "saves").string());
}

TEST_F(HostMainTest, WindowFailureEndsWithExitCode1) {
    headless.create_fails = 1;
    EXPECT_EQ(run_main({"--data", harness.game_folder().string()}), 1);
}

TEST_F(HostMainTest, WithoutSoundTheClockPaces) {
    headless.audio_available = 0;
    headless.on_wait = [] {
        if (headless.now > 1000000 + 1000000) headless.close();  // one virtual second
    };
    EXPECT_EQ(run_main({"--data", harness.game_folder().string()}), 0);
    int frames = static_cast<int>(idle_calls / 313);
    EXPECT_GE(frames, 49);
    EXPECT_LE(frames, 51);
}

TEST_F(HostMainTest, WithSoundTheQueuePaces) {
    // Two buffers of sound a frame (the machine makes ~961 frames of 48 kHz
    // audio per frame); the device plays a buffer every 10.67 ms.
    static uint32_t made;
    made = 0;
    host_audio_source = [](int16_t* d, uint32_t max) -> uint32_t {
        uint32_t want = static_cast<uint32_t>(idle_calls / 313) * 961 + 961 - made;
        if (want > max) want = max;
        for (uint32_t i = 0; i < want * 2; ++i) d[i] = 0;
        made += want;
        return want;
    };
    headless.on_wait = [] {
        static int64_t played_until = 0;
        if (played_until == 0) played_until = headless.now;
        while (played_until + 10667 <= headless.now && !headless.audio_queue.empty()) {
            headless.play_audio(1);
            played_until += 10667;
        }
        if (headless.audio_queue.empty()) played_until = headless.now;
        if (headless.now > 1000000 + 2000000) headless.close();
    };
    EXPECT_EQ(run_main({"--data", harness.game_folder().string()}), 0);
    int frames = static_cast<int>(idle_calls / 313);
    // About 49.92 frames a second over two seconds, plus the queue's head start.
    EXPECT_GE(frames, 96);
    EXPECT_LE(frames, 106);
}

TEST(BoxText, CutOnCharacterBoundaryAndInvalidBytesShown) {
    EXPECT_EQ(host_box_text("h\xC3\xA9llo", 2), "h");        // never half a character
    EXPECT_EQ(host_box_text("\xC3\xA9", 1), "");
    EXPECT_EQ(host_box_text("a\xFF" "b", 10), "a?b");         // an invalid byte
    EXPECT_EQ(host_box_text("\xE2\x82\xAC!", 10), "\xE2\x82\xAC!");
    EXPECT_EQ(host_box_text("\xED\xA0\x80", 10), "???");       // a surrogate is not text
}

// ---- Asked to end from outside (SIGTERM, SIGINT) --------------------------------

TEST_F(HostMainTest, SignalWhileTheDataWarningIsOpenEndsTheStartUp) {
    // The remembered folder holds the game, but the start-up ends at the box.
    write_file(exe_dir() / "dravone64.cfg", "data=" + harness.game_folder().string() + "\r\n");
    headless.signal_at_box = 1;
    EXPECT_EQ(run_main({"--data", (root() / "wrong").string()}), 1);
    EXPECT_EQ(headless.boxes.size(), 1u);
    EXPECT_EQ(headless.windows_created, 0);
    EXPECT_EQ(read_file(exe_dir() / "dravone64.cfg"), "data=" + harness.game_folder().string() + "\r\n");
}

TEST_F(HostMainTest, SignalWhileTheInformationBoxOrThePickerIsOpenOpensNothingMore) {
    headless.signal_at_box = 1;  // the information box before the picker
    EXPECT_EQ(run_main({}), 1);
    EXPECT_EQ(headless.pick_calls, 0);
    EXPECT_EQ(headless.boxes.size(), 1u);

    headless_install();
    host_reset_state();
    headless.exe_folder = exe_dir().string();
    headless.config_home = (root() / "config").string();
    headless.signal_at_pick = 1;
    headless.picks.push_back({kPickChosen, (root() / "wrong").string()});  // not even looked at
    EXPECT_EQ(run_main({}), 1);
    EXPECT_EQ(headless.pick_calls, 1);
    EXPECT_EQ(headless.boxes.size(), 1u);  // no "Choose another?"
    EXPECT_EQ(headless.windows_created, 0);
}

TEST_F(HostMainTest, SignalWhileTheStopBoxIsOpenSavesAndEndsNormally) {
    idle_stop_after = 2000;  // the game stops with a fatal error after some frames
    headless.signal_at_box = 1;
    EXPECT_EQ(run_main({"--data", harness.game_folder().string()}), 0);
    ASSERT_EQ(headless.boxes.size(), 1u);
    EXPECT_EQ(headless.boxes[0].text.rfind("The game stopped:", 0), 0u);
    EXPECT_EQ(headless.window_exists, 0);
    EXPECT_NE(read_file(exe_dir() / "dravone64.cfg").find("data=" + harness.game_folder().string() + "\r\n"),
              std::string::npos);
}

// The window moved while the stop box is open: its move is reported only after
// the box, when the window is already closing, so its place is read at the close.
TEST_F(HostMainTest, AWindowMovedWhileTheStopBoxIsOpenIsSavedWhereItWent) {
    idle_stop_after = 2000;
    headless.on_box = [] {
        headless.window.x = headless.normal.x = 345;
        headless.window.y = headless.normal.y = 123;
        HostEvent moved{};
        moved.kind = kEventMoved;
        moved.x = 345;
        moved.y = 123;
        headless.push(moved);
    };
    EXPECT_EQ(run_main({"--data", harness.game_folder().string()}), 0);
    ASSERT_EQ(headless.boxes.size(), 1u);
    EXPECT_EQ(headless.boxes[0].text.rfind("The game stopped:", 0), 0u);
    std::string text = read_file(exe_dir() / "dravone64.cfg");
    EXPECT_NE(text.find("\r\nwindow=345,123,"), std::string::npos) << text;
}

TEST_F(HostMainTest, SignalWhileRunningOrInTheAboutBoxClosesInOrder) {
    for (int about = 0; about < 2; ++about) {
        headless_install();
        host_reset_state();
        headless.exe_folder = exe_dir().string();
        headless.config_home = (root() / "config").string();
        fs::remove(exe_dir() / "dravone64.cfg");
        static int open_about;
        open_about = about;
        headless.on_wait = [] {
            if (headless.waits.size() == 5 && open_about) host_menu_command(kMenuAbout);
            // In the About box's own wait, or after some frames.
            if (open_about ? about_open != 0 : headless.waits.size() == 8) headless.quit_signal = 1;
        };
        EXPECT_EQ(run_main({"--data", harness.game_folder().string()}), 0) << about;
        EXPECT_EQ(headless.auto_closes, 0) << about;  // the signal closed it, not the end of the script
        EXPECT_EQ(about_open, 0);
        EXPECT_NE(read_file(exe_dir() / "dravone64.cfg").find("window="), std::string::npos) << about;
    }
}

TEST_F(HostMainTest, MessageBoxesFollowTheTheme) {
    for (int dark = 0; dark < 2; ++dark) {
        headless_install();
        host_reset_state();
        headless.exe_folder = exe_dir().string();
        headless.theme_is_dark = dark;
        headless.picks.push_back({kPickCancelled, ""});
        EXPECT_EQ(run_main({"--data", (root() / "wrong").string()}), 1);
        ASSERT_EQ(headless.boxes.size(), 2u);
        EXPECT_EQ(headless.boxes[0].dark, dark);
        EXPECT_EQ(headless.boxes[1].dark, dark);
    }
}

// ---- Folders that cannot be written ------------------------------------------

// The settings and the saves need a folder that can be written: the program's
// own, else the configuration folder. When neither can be, one warning before
// the window names the folders tried; the program then runs on.
TEST_F(HostMainTest, NoFolderToWriteInIsToldOnceBeforeTheWindow) {
    // A folder below a plain file cannot be made or written, whoever runs the test.
    write_file(root() / "blocked", "x");
    const std::string blocked_exe = (root() / "blocked" / "bin").string();
    const std::string blocked_config = (root() / "blocked" / "config").string();
    const std::string config_folder = (root() / "config" / "Dravone 64rov").string();
    const struct {
        bool exe_blocked, exe_unknown, config_blocked;
        const char* tried;  // the folders the box names, "" for no box
    } cases[] = {
        {true, false, false, ""},
        {true, false, true, "both"},
        {false, true, true, "config"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tried);
        headless_install();
        host_reset_state();
        headless.exe_folder = c.exe_unknown ? "" : c.exe_blocked ? blocked_exe : exe_dir().string();
        headless.config_home = c.config_blocked ? blocked_config : (root() / "config").string();
        headless.on_wait = [] {
            if (headless.waits.size() == 10) headless.close();
        };
        EXPECT_EQ(run_main({"--data", harness.game_folder().string()}), 0);
        EXPECT_EQ(headless.windows_created, 1);
        if (!*c.tried) {
            EXPECT_TRUE(headless.boxes.empty());
            EXPECT_EQ(settings_path, config_folder + "/dravone64.cfg");
            EXPECT_TRUE(fs::exists(config_folder + "/dravone64.cfg"));  // written at the close
            continue;
        }
        ASSERT_EQ(headless.boxes.size(), 1u);
        EXPECT_EQ(headless.boxes[0].kind, kBoxOkWarning);
        EXPECT_EQ(headless.boxes[0].owned, 0);
        std::string folders = std::string(c.tried) == "both" ? blocked_exe + "\n" : "";
        folders += blocked_config + "/Dravone 64rov";
        EXPECT_NE(headless.boxes[0].text.find("It tried:\n\n" + folders + "\n\nThe game's saves and the settings "
                                                                          "cannot be kept."),
                  std::string::npos)
            << headless.boxes[0].text;
    }
}

TEST_F(HostMainTest, SignalWhileTheNowhereToWriteWarningIsOpenEndsTheStartUp) {
    write_file(root() / "blocked", "x");
    headless.exe_folder = (root() / "blocked" / "bin").string();
    headless.config_home = (root() / "blocked" / "config").string();
    headless.signal_at_box = 1;
    EXPECT_EQ(run_main({"--data", harness.game_folder().string()}), 1);
    EXPECT_EQ(headless.boxes.size(), 1u);
    EXPECT_EQ(headless.windows_created, 0);
}
