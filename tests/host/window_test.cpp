#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "machine/chips.h"

using WindowTest = HostTest;

TEST_F(WindowTest, InitialSizeTable) {
    struct { int32_t work_w, work_h, aspect, w, h; } cases[] = {
        {1920, 1080, 0, 1280, 800}, {1920, 1080, 1, 960, 720}, {1024, 768, 0, 640, 400},
        {800, 600, 0, 640, 400},    {800, 600, 1, 640, 480},   {640, 480, 0, 320, 200},
        {3840, 2160, 0, 1920, 1200},
    };
    for (auto c : cases) {
        std::memset(&settings, 0, sizeof settings);
        settings.aspect_4_3 = c.aspect;
        int32_t w, h;
        host_initial_client_size(HostRect{0, 0, c.work_w, c.work_h}, 0, 0, &w, &h);
        EXPECT_EQ(w, c.w) << c.work_w << "x" << c.work_h << " aspect " << c.aspect;
        EXPECT_EQ(h, c.h) << c.work_w << "x" << c.work_h << " aspect " << c.aspect;
    }
    settings.window_w = 700;
    settings.window_h = 500;
    int32_t w, h;
    host_initial_client_size(HostRect{0, 0, 1920, 1080}, 10, 37, &w, &h);
    EXPECT_EQ(w, 700);
    EXPECT_EQ(h, 500);
    settings.window_w = 5000;  // saved on a larger monitor: clamped to this one
    settings.window_h = 3000;
    host_initial_client_size(HostRect{0, 0, 1920, 1040}, 0, 0, &w, &h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1040);
    // The frame counts: the whole window fits.
    host_initial_client_size(HostRect{0, 0, 1920, 1040}, 10, 37, &w, &h);
    EXPECT_EQ(w, 1910);
    EXPECT_EQ(h, 1003);
    settings.window_w = 640;  // height under 200: the size rule applies
    settings.window_h = 150;
    host_initial_client_size(HostRect{0, 0, 1920, 1080}, 0, 0, &w, &h);
    EXPECT_EQ(w, 1280);
}

TEST(MenuFont, EllipsisIsThreeDotsNotABox) {
    std::vector<uint32_t> out(6 * 7, 0);
    EXPECT_EQ(host_draw_text(out.data(), 6, 7, 0, 0, "\u2026", 1, 1), 6);  // one character wide
    for (int32_t x = 0; x < 6; ++x) {
        EXPECT_EQ(out[x], 0u) << x;                                // nothing on the top row
        EXPECT_EQ(out[6 * 6 + x], (x == 0 || x == 2 || x == 4) ? 1u : 0u) << x;
    }
}

// The letters g, j, p, q and y reach below the baseline (row 6) into the two
// rows below it, which no other character touches; their bodies stand on the
// baseline at the small letters' height (rows 2-6), so that g is no 9 and p no P.
TEST(MenuFont, DescendersReachBelowTheBaselineWithinTheCell) {
    auto draw = [](const char* text) {
        std::vector<uint32_t> out(6 * 12, 0);
        host_draw_text(out.data(), 6, 12, 0, 0, text, 1, 1);
        return out;
    };
    auto rows_inked = [](const std::vector<uint32_t>& out, int from, int to) {
        int n = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < 6; ++x) n += out[y * 6 + x] != 0;
        return n;
    };
    for (char c = 32; c < 127; ++c) {
        const char text[2] = {c, 0};
        std::vector<uint32_t> out = draw(text);
        bool descends = std::strchr("gjpqy", c) != nullptr;
        EXPECT_EQ(rows_inked(out, 7, 9) > 0, descends) << c;
        EXPECT_EQ(rows_inked(out, 9, 12), 0) << c;  // the cell is nine rows high
        if (descends) {
            EXPECT_EQ(rows_inked(out, c == 'j' ? 1 : 0, 2), 0) << c;  // nothing above the small letters (j's dot apart)
            EXPECT_GT(rows_inked(out, 6, 7), 0) << c;                // the body stands on the baseline
        }
    }
    EXPECT_NE(draw("g"), draw("9"));
    EXPECT_NE(draw("p"), draw("P"));
    EXPECT_NE(draw("g"), draw("q"));
}

TEST_F(WindowTest, PlacementSavedOnAMonitorElseCentred) {
    settings.window_x = 100;
    settings.window_y = 80;
    settings.window_w = 640;
    settings.window_h = 150;
    start_shell();
    EXPECT_EQ(headless.window.x, 100);  // the saved position is still used
    EXPECT_EQ(headless.window.w, 1280);
    host_close_window();
    host_reset_state();
    headless.exe_folder = exe_dir().string();
    settings.window_x = 5000;  // on no monitor any more
    settings.window_y = 80;
    settings.window_w = 640;
    settings.window_h = 400;
    headless.frame_w = 10;
    headless.frame_h = 30;
    start_shell();
    EXPECT_EQ(headless.window.w, 640);  // the saved size is kept
    EXPECT_EQ(headless.window.x, (1920 - 650) / 2);
    EXPECT_EQ(headless.window.y, (1040 - 430) / 2);
}

TEST_F(WindowTest, SavedSizeIsClampedWithTheFrameKnownOnlyOnceShown) {
    // A window system that tells the frame only once the window is mapped: the
    // size is clamped again with it and the centred window centred again.
    headless.frame_after_show = 1;
    headless.frame_w = 10;
    headless.frame_h = 37;
    settings.window_x = 5000;  // on no monitor: centred
    settings.window_y = 0;
    settings.window_w = 4000;
    settings.window_h = 4000;
    start_shell();
    EXPECT_EQ(headless.normal.w, 1910);
    EXPECT_EQ(headless.normal.h, 1003);
    EXPECT_EQ(headless.normal.x, 0);
    EXPECT_EQ(headless.normal.y, 0);
    host_close_window();
    host_reset_state();
    headless.exe_folder = exe_dir().string();
    settings.window_x = 100;  // a small saved window on the monitor stays as it was
    settings.window_y = 80;
    settings.window_w = 640;
    settings.window_h = 400;
    start_shell();
    EXPECT_EQ(headless.normal.x, 100);
    EXPECT_EQ(headless.normal.y, 80);
    EXPECT_EQ(headless.normal.w, 640);
    EXPECT_EQ(headless.normal.h, 400);
}

TEST_F(WindowTest, ExtremeSavedPositionIsCentred) {
    settings.window_x = INT32_MAX;
    settings.window_y = INT32_MIN;
    settings.window_w = INT32_MAX;
    settings.window_h = INT32_MAX;
    start_shell();
    EXPECT_EQ(headless.window.w, 1920);  // clamped to the work area
    EXPECT_EQ(headless.window.x, 0);
    EXPECT_EQ(headless.window.y, 0);
}

TEST_F(WindowTest, MenuItemsOrderAndChecks) {
    const char* const texts[] = {"&Full screen\tAlt+Enter", nullptr, "&Integer scaling", "Fit to &window",
                                 "&4:3 monitor aspect", "&CRT scanlines", nullptr, "&About\u2026", nullptr,
                                 "Cl&ose\tAlt+F4"};
    const int32_t ids[] = {16, 0, 32, 48, 64, 80, 0, 96, 0, 0xF060};
    for (int i = 0; i < kMenuItemCount; ++i) {
        EXPECT_EQ(menu_items[i].id, ids[i]);
        if (texts[i]) { EXPECT_STREQ(menu_items[i].text, texts[i]); }
    }
    start_shell();
    EXPECT_EQ(host_menu_checked(kMenuInteger), 1);
    EXPECT_EQ(host_menu_checked(kMenuFit), 0);
    host_menu_command(kMenuFit);
    EXPECT_EQ(host_menu_checked(kMenuInteger), 0);
    EXPECT_EQ(host_menu_checked(kMenuFit), 1);
    host_menu_command(kMenuAspect);
    EXPECT_EQ(host_menu_checked(kMenuAspect), 1);
    EXPECT_EQ(output_layout.dst_w, 1067);  // fitted and stretched in 1280 x 800
    EXPECT_EQ(output_layout.dst_h, 800);
    kept_aspect = 0;
    host_menu_command(kMenuAspect);
    EXPECT_EQ(kept_aspect, -1);
    host_menu_command(kMenuFullscreen);
    EXPECT_EQ(host_menu_checked(kMenuFullscreen), 1);
}

TEST_F(WindowTest, FullScreenRestoresThePlacementAndIsSavedAsIt) {
    start_shell();
    headless.normal = HostRect{30, 40, 800, 500};
    headless.maximized = 1;
    host_set_fullscreen(1);
    EXPECT_EQ(headless.fullscreen, 1);
    host_set_fullscreen(1);  // the current state: nothing happens
    host_write_settings();
    std::string text = read_file(settings_path);
    EXPECT_NE(text.find("window=30,40,800,500\r\nmaximized=1\r\nfullscreen=1\r\n"), std::string::npos);
    headless.normal = HostRect{0, 0, 1920, 1080};
    host_set_fullscreen(0);
    EXPECT_EQ(headless.fullscreen, 0);
    EXPECT_EQ(headless.normal.x, 30);
    EXPECT_EQ(headless.normal.w, 800);
    EXPECT_EQ(headless.maximized, 1);
}

TEST_F(WindowTest, FullScreenTheWindowSystemRefusedIsNotShownNorSaved) {
    start_shell();
    headless.normal = HostRect{30, 40, 800, 500};
    headless.fullscreen_fails = 1;
    host_menu_command(kMenuFullscreen);
    EXPECT_EQ(host_menu_checked(kMenuFullscreen), 0);
    host_write_settings();
    EXPECT_NE(read_file(settings_path).find("window=30,40,800,500\r\nmaximized=0\r\nfullscreen=0\r\n"),
              std::string::npos);
    // Once it works, it is on; a refused switch back leaves it on.
    headless.fullscreen_fails = 0;
    host_menu_command(kMenuFullscreen);
    EXPECT_EQ(host_menu_checked(kMenuFullscreen), 1);
    headless.fullscreen_fails = 1;
    host_menu_command(kMenuFullscreen);
    EXPECT_EQ(host_menu_checked(kMenuFullscreen), 1);
    EXPECT_EQ(headless.fullscreen, 1);
}

TEST_F(WindowTest, FullScreenFromTheSettingsThatFailsStartsInAWindow) {
    settings.fullscreen = 1;
    headless.fullscreen_fails = 1;
    start_shell();
    EXPECT_EQ(fullscreen_on, 0);
    host_write_settings();
    EXPECT_NE(read_file(settings_path).find("fullscreen=0\r\n"), std::string::npos);
}

TEST_F(WindowTest, AltEnterTogglesOnceWhileHeld) {
    start_shell();
    headless.key(0x1C, 1, 1, 0);
    headless.key(0x1C, 1, 1, 1);
    headless.key(0x1C, 1, 1, 1);
    HostEvent e;
    while (host_platform.poll_event(&e)) host_handle_event(e);
    EXPECT_EQ(fullscreen_on, 1);
    EXPECT_EQ(key_state[0x1C], 0);  // nothing reached the machine
}

TEST_F(WindowTest, RightButtonOpensTheMenuAndAClickChooses) {
    start_shell();
    host_redraw();
    HostEvent down{kEventMouseButton, 0, 0, 0, 0, 0, 100, 100, kMouseRight, kMouseRight, 0};
    host_handle_event(down);
    ASSERT_EQ(popup_menu.open, 1);
    EXPECT_EQ(headless.presents > 0, true);
    // Find the CRT item and click it.
    int32_t target_y = -1;
    for (int32_t y = popup_menu.y; y < popup_menu.y + 400 && target_y < 0; ++y)
        if (host_menu_item_at(popup_menu.x + 30, y) == 5) target_y = y;
    ASSERT_GE(target_y, 0);
    HostEvent left_down{kEventMouseButton, 0, 0, 0, 0, 0, popup_menu.x + 30, target_y, kMouseLeft, kMouseLeft, 0};
    HostEvent left_up{kEventMouseButton, 0, 0, 0, 0, 0, popup_menu.x + 30, target_y, 0, kMouseLeft, 0};
    host_handle_event(left_down);
    host_handle_event(left_up);
    EXPECT_EQ(popup_menu.open, 0);
    EXPECT_EQ(settings.crt, 1);
    EXPECT_EQ(mouse_buttons, 0u);  // the click went to the menu, not the game
    // A separator is no item; a click outside closes the menu.
    host_handle_event(down);
    EXPECT_EQ(host_menu_item_at(popup_menu.x + 30, popup_menu.y - 1), -1);
    HostEvent outside{kEventMouseButton, 0, 0, 0, 0, 0, 5, 5, kMouseLeft, kMouseLeft, 0};
    host_handle_event(outside);
    EXPECT_EQ(popup_menu.open, 0);
    EXPECT_EQ(settings.crt, 1);
}

// Beside the system's own menu the right button is the game's: the machine
// reads it (POTGOR) and no menu of the shell's opens.
TEST_F(WindowTest, BesideASystemMenuTheRightButtonGoesToTheGame) {
    start_shell();
    host_redraw();
    host_platform.system_menu = 1;
    ASSERT_EQ(chip_read(0x016), 0xFF00);
    struct Step {
        uint32_t buttons, button;
        uint32_t game_buttons;
        uint16_t potgor;
        int32_t capture;
    };
    const Step steps[] = {
        {kMouseRight, kMouseRight, kMouseRight, 0xBB00, 1},
        {kMouseLeft | kMouseRight, kMouseLeft, kMouseLeft | kMouseRight, 0xBB00, 1},
        {kMouseLeft, kMouseRight, kMouseLeft, 0xFF00, 1},
        {0, kMouseLeft, 0, 0xFF00, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.buttons);
        host_handle_event(HostEvent{kEventMouseButton, 0, 0, 0, 0, 0, 100, 100, s.buttons, s.button, 0});
        EXPECT_EQ(popup_menu.open, 0);
        EXPECT_EQ(mouse_buttons, s.game_buttons);
        EXPECT_EQ(chip_read(0x016), s.potgor);
        EXPECT_EQ(headless.capture, s.capture);
    }
    host_platform.system_menu = 0;
}

TEST_F(WindowTest, MenuOpenedWhileTheLeftButtonIsHeldEndsTheCapture) {
    start_shell();
    host_redraw();
    host_handle_event(HostEvent{kEventMouseButton, 0, 0, 0, 0, 0, 100, 100, kMouseLeft, kMouseLeft, 0});
    ASSERT_EQ(headless.capture, 1);
    host_handle_event(HostEvent{kEventMouseButton, 0, 0, 0, 0, 0, 100, 100, kMouseLeft | kMouseRight, kMouseRight, 0});
    ASSERT_EQ(popup_menu.open, 1);
    host_handle_event(HostEvent{kEventMouseButton, 0, 0, 0, 0, 0, 100, 100, kMouseRight, kMouseLeft, 0});
    EXPECT_EQ(headless.capture, 0);
    EXPECT_EQ(mouse_buttons, 0u);
}

TEST_F(WindowTest, MenuByKeyboard) {
    start_shell();
    host_redraw();
    headless.key(0x39, 1, 1);  // Alt+Space opens it
    headless.key(0x150, 1);    // Down: Full screen
    headless.key(0x150, 1);    // Down: Integer scaling (the separator is skipped)
    headless.key(0x150, 1);    // Down: Fit to window
    headless.key(0x1C, 1);     // Enter
    HostEvent e;
    while (host_platform.poll_event(&e)) host_handle_event(e);
    EXPECT_EQ(settings.fit, 1);
    EXPECT_EQ(popup_menu.open, 0);
    headless.key(0x39, 1, 1);
    headless.key(0x2E, 1);  // the access letter C: CRT scanlines
    while (host_platform.poll_event(&e)) host_handle_event(e);
    EXPECT_EQ(settings.crt, 1);
    headless.key(0x39, 1, 1);
    headless.key(0x01, 1);  // Esc closes
    while (host_platform.poll_event(&e)) host_handle_event(e);
    EXPECT_EQ(popup_menu.open, 0);
    EXPECT_EQ(settings.crt, 1);
}

TEST(MenuLetters, EveryItemHasItsOwnAccessLetter) {
    std::string seen;
    for (const MenuItem& m : menu_items) {
        if (!m.id) continue;
        const char* amp = std::strchr(m.text, '&');
        ASSERT_NE(amp, nullptr) << m.text;
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(amp[1])));
        EXPECT_EQ(seen.find(c), std::string::npos) << m.text << " shares its letter";
        seen += c;
    }
}

TEST_F(WindowTest, TheLettersOfCrtAndCloseChooseTheirOwnItems) {
    start_shell();
    host_redraw();
    headless.key(0x39, 1, 1);
    headless.key(0x2E, 1);  // C: CRT scanlines, not Close
    HostEvent e;
    while (host_platform.poll_event(&e)) host_handle_event(e);
    EXPECT_EQ(settings.crt, 1);
    EXPECT_EQ(close_pending, 0);
    headless.key(0x39, 1, 1);
    headless.key(0x18, 1);  // O: Close
    while (host_platform.poll_event(&e)) host_handle_event(e);
    EXPECT_EQ(close_pending, 1);
    EXPECT_EQ(settings.crt, 1);
}

TEST_F(WindowTest, FramesRunWhileTheMenuIsOpen) {
    start_shell();
    host_menu_open_at(10, 10);
    uint64_t calls = idle_calls;
    host_idle_tick();
    EXPECT_GT(idle_calls, calls);
    EXPECT_EQ(popup_menu.open, 1);
}

TEST_F(WindowTest, CursorHidesTwoSecondsAfterTheLastMoveInFullScreen) {
    start_shell();
    host_set_fullscreen(1);
    headless.now += 2000000;
    host_cursor_timer();
    EXPECT_EQ(headless.cursor_visible, 1);
    headless.now += 2000;
    host_cursor_timer();
    EXPECT_EQ(headless.cursor_visible, 0);
    host_handle_event(HostEvent{kEventMouseMove, 0, 0, 0, 0, 0, 5, 5, 0, 0, 0});
    EXPECT_EQ(headless.cursor_visible, 1);
}

// A backend that runs the cursor's timer itself calls it from there: the
// shell's loop then never hides the cursor on its own.
TEST_F(WindowTest, TheLoopLeavesTheCursorToABackendsOwnTimer) {
    for (int32_t own : {0, 1}) {
        SCOPED_TRACE(own);
        headless_install();
        host_reset_state();
        headless.exe_folder = exe_dir().string();
        headless.config_home = (root() / "config").string();
        write_file(exe_dir() / "dravone64.cfg", "# Dravone 64rov 1.0.0 settings\r\nfullscreen=1\r\n");
        host_platform.own_cursor_timer = own;
        headless.on_wait = [] {
            if (headless.now > 1000000 + 3000000) headless.close();  // three virtual seconds at rest
        };
        EXPECT_EQ(run_main({"--data", harness.game_folder().string()}), 0);
        EXPECT_EQ(fullscreen_on, 1);
        EXPECT_EQ(headless.cursor_visible, own ? 1 : 0);
    }
    host_platform.own_cursor_timer = 0;
}

TEST_F(WindowTest, FocusLossReleasesInput) {
    start_shell();
    host_handle_event(HostEvent{kEventKey, 0x1E, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_NE(key_state[0x1E], 0);
    host_handle_event(HostEvent{kEventFocusLost, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(key_state[0x1E], 0);
}

TEST_F(WindowTest, AltF4Closes) {
    start_shell();
    headless.key(0x3E, 1, 1);
    HostEvent e;
    ASSERT_TRUE(host_platform.poll_event(&e));
    host_handle_event(e);
    EXPECT_EQ(close_pending, 1);
}
