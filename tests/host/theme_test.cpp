#include <cstring>

#include "host_fixture.h"

// Every answer of gsettings against every GTK_THEME: a stated preference
// decides; 'default' (never set), an error or no answer leaves it to the theme.
TEST(Theme, DesktopChoice) {
    const char* const schemes[] = {"'prefer-dark'\n", "'prefer-light'\n", "'default'\n", "",
                                   nullptr, "No such key \u201ccolor-scheme\u201d\n", "  'default'  "};
    const int32_t scheme_says[] = {1, 0, -1, -1, -1, -1, -1};  // -1: the theme decides
    const char* const themes[] = {"Adwaita:dark", "Adwaita-Dark", "Adwaita", "", nullptr, "darkness"};
    const int32_t theme_says[] = {1, 1, 0, 0, 0, 0};
    for (size_t i = 0; i < sizeof schemes / sizeof schemes[0]; ++i)
        for (size_t j = 0; j < sizeof themes / sizeof themes[0]; ++j) {
            int32_t want = scheme_says[i] >= 0 ? scheme_says[i] : theme_says[j];
            EXPECT_EQ(host_theme_from_desktop(schemes[i], themes[j]), want)
                << (schemes[i] ? schemes[i] : "(none)") << " / " << (themes[j] ? themes[j] : "(none)");
        }
}

// The words of a text with its terminator.
static std::vector<uint16_t> words_of(const char* text) {
    std::vector<uint16_t> w;
    for (const char* p = text; *p; ++p) w.push_back(static_cast<unsigned char>(*p));
    w.push_back(0);
    return w;
}

TEST(AboutTemplate, HeaderAndItems) {
    host_about_build_template();
    const uint16_t header[11] = {0x08C0, 0x80C8, 0, 0, 7, 0, 0, 260, 196, 0, 0};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(dialog_template[i], header[i]) << i;
    size_t at = 11;
    for (uint16_t w : words_of("About Dravone 64rov v1.0.0")) ASSERT_EQ(dialog_template[at++], w);
    EXPECT_EQ(dialog_template[at++], 9);
    for (uint16_t w : words_of("Segoe UI")) ASSERT_EQ(dialog_template[at++], w);
    // The first item (the icon) starts on a 4-byte boundary.
    if (at & 1) { EXPECT_EQ(dialog_template[at++], 0); }
    const uint16_t icon[11] = {0x0003, 0x5000, 0, 0, 10, 10, 21, 20, 201, 0xFFFF, 0x0082};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(dialog_template[at + i], icon[i]) << i;
    at += 11;
    EXPECT_EQ(dialog_template[at], 0);      // empty text
    EXPECT_EQ(dialog_template[at + 1], 0);  // no creation data
    // Walk all seven items and check each one's start, style and class.
    size_t pos = 11 + words_of("About Dravone 64rov v1.0.0").size() + 1 + words_of("Segoe UI").size();
    const uint32_t styles[7] = {0x50000003, 0x50000000, 0x50000000, 0x50010100, 0x50000000, 0x50A00844, 0x5001000B};
    const uint16_t ids[7] = {201, 0xFFFF, 0xFFFF, 202, 0xFFFF, 203, 1};
    const uint16_t classes[7] = {0x82, 0x82, 0x82, 0x82, 0x82, 0x81, 0x80};
    for (int item = 0; item < 7; ++item) {
        if (pos & 1) ++pos;
        EXPECT_EQ(dialog_template[pos] | (uint32_t(dialog_template[pos + 1]) << 16), styles[item]) << item;
        EXPECT_EQ(dialog_template[pos + 8], ids[item]) << item;
        EXPECT_EQ(dialog_template[pos + 10], classes[item]) << item;
        pos += 11;
        while (dialog_template[pos]) ++pos;  // the text
        pos += 2;                            // its terminator and the creation-data word
    }
    EXPECT_EQ(pos, template_words);
    EXPECT_LT(template_words, 512u);  // well under half the buffer
    const uint16_t ok[] = {'O', 'K', 0, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog_template[template_words - 4 + i], ok[i]);
}

TEST(AboutTemplate, NeverOverflows) {
    host_about_build_template();
    std::string long_text(3000, 'x');
    for (int i = 0; i < 3; ++i) host_dialog_add_item(0x50000000, 1, 2, 3, 4, 5, 0x82, long_text.c_str());
    EXPECT_EQ(template_words, 1024u);
    EXPECT_EQ(dialog_template[1023], 'x');
}

using AboutTest = HostTest;

TEST_F(AboutTest, EscEnterAndTheCloseBoxEndIt) {
    start_shell();
    for (uint32_t key : {0x01u, 0x1Cu}) {
        headless.key(key, 1);
        host_menu_command(kMenuAbout);
        EXPECT_EQ(about_open, 0);
        EXPECT_EQ(modal_depth, 0);
        EXPECT_EQ(close_pending, 0);
    }
    headless.close();  // the window's close box while the box is open
    host_menu_command(kMenuAbout);
    EXPECT_EQ(close_pending, 1);
    EXPECT_EQ(headless.auto_closes, 0);
}

TEST_F(AboutTest, HoldsFramesPausesSoundAndOpensTheLink) {
    start_shell();
    device_starts();  // the sound plays: its queue paces the frames
    host_idle_tick();
    uint64_t calls = idle_calls;
    headless.on_wait = [&] {
        EXPECT_EQ(modal_depth, 1);
        EXPECT_EQ(headless.audio_paused, 1);
        host_idle_tick();  // a tick while the box is open runs nothing
        EXPECT_EQ(idle_calls, calls);
        // Click the web address (the link line: dialog units 42,32 -> pixels).
        int32_t s = (output_w >= 820 && output_h >= 720) ? 2 : 1;
        int32_t w = 390 * s, h = (318 + 18) * s;
        int32_t x = (output_w - w) / 2 + 63 * s + 4;
        int32_t y = (output_h - h) / 2 + 18 * s + 52 * s + 7;
        headless.push(HostEvent{kEventMouseButton, 0, 0, 0, 0, 0, x, y, kMouseLeft, kMouseLeft, 0});
        headless.push(HostEvent{kEventMouseButton, 0, 0, 0, 0, 0, x, y, 0, kMouseLeft, 0});
        headless.key(0x01, 1);
        headless.on_wait = nullptr;
    };
    host_menu_command(kMenuAbout);
    ASSERT_EQ(headless.urls.size(), 1u);
    EXPECT_EQ(headless.urls[0], kProjectUrl);
    headless.play_audio(12);  // the queue has played out meanwhile
    host_idle_tick();
    EXPECT_EQ(headless.audio_paused, 0);  // the first tick after the box restarts the sound
    EXPECT_GT(idle_calls, calls);
}

TEST_F(AboutTest, DarkThemeFollowsTheDesktop) {
    headless.theme_is_dark = 1;
    start_shell();
    EXPECT_EQ(dark_mode, 1);
    EXPECT_EQ(headless.title_dark, 1);
    headless.theme_is_dark = 0;
    host_handle_event(HostEvent{kEventThemeChanged, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(dark_mode, 0);
    EXPECT_EQ(headless.title_dark, 0);
}

static bool within(const HostRect& inner, const HostRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h && inner.w > 0 && inner.h > 0;
}

TEST_F(AboutTest, FitsTheWindowAtEverySize) {
    start_shell();
    struct { int32_t w, h; } sizes[] = {{320, 200}, {400, 250}, {640, 400}, {960, 600}, {1280, 800}, {1920, 1080}};
    for (auto z : sizes) {
        headless.window.w = z.w;
        headless.window.h = z.h;
        host_render_output();
        ASSERT_EQ(output_w, z.w);
        AboutLayout l;
        host_about_layout(&l);
        const HostRect window{0, 0, output_w, output_h};
        EXPECT_TRUE(within(l.dialog, window)) << z.w << "x" << z.h;
        EXPECT_TRUE(within(l.caption, l.dialog)) << z.w << "x" << z.h;
        EXPECT_TRUE(within(l.ok, l.dialog)) << z.w << "x" << z.h;
        EXPECT_TRUE(within(l.licence, l.dialog)) << z.w << "x" << z.h;
        EXPECT_TRUE(within(l.scroll_bar, l.licence)) << z.w << "x" << z.h;
        EXPECT_TRUE(within(l.thumb, l.track)) << z.w << "x" << z.h;
        // The text is longer than the box at every size: the thumb says so.
        EXPECT_GT(l.max_scroll, 0) << z.w << "x" << z.h;
        EXPECT_LT(l.thumb.h, l.track.h) << z.w << "x" << z.h;
    }
}

// The texts beside the icon are shown whole at every size: in the smallest
// window the first one wraps (the same ink as in a window wide enough for it)
// and the web address below it stays where a click opens it.
TEST_F(AboutTest, TheTextsWrapInTheSmallestWindow) {
    static size_t ink[2];
    static AboutLayout seen[2];
    static int size;
    for (size = 0; size < 2; ++size) {
        headless_install();
        host_reset_state();
        headless.exe_folder = exe_dir().string();
        settings.window_w = size == 0 ? 320 : 640;
        settings.window_h = size == 0 ? 200 : 400;
        start_shell();
        headless.on_wait = [] {
            AboutLayout& l = seen[size];
            host_about_layout(&l);
            ink[size] = 0;
            // Text pixels between the caption and the licence box, the caption's
            // own and the "Licenses:" label's included: the same whatever the wrap.
            for (int32_t y = l.caption.y + l.caption.h; y < l.licence.y; ++y)
                for (int32_t x = l.dialog.x + 1; x < l.dialog.x + l.dialog.w - 1; ++x) {
                    uint32_t c = headless.last_present[static_cast<size_t>(y) * headless.present_w + x];
                    if (c == 0x000000 || c == 0x0000CC) ++ink[size];
                }
            int32_t x = l.link.x + 2, y = l.link.y + l.link.h / 2;
            headless.push(HostEvent{kEventMouseButton, 0, 0, 0, 0, 0, x, y, kMouseLeft, kMouseLeft, 0});
            headless.push(HostEvent{kEventMouseButton, 0, 0, 0, 0, 0, x, y, 0, kMouseLeft, 0});
            headless.key(0x01, 1);
            headless.on_wait = nullptr;
        };
        host_menu_command(kMenuAbout);
        ASSERT_EQ(headless.present_w, settings.window_w);
        EXPECT_EQ(headless.urls.size(), 1u) << size;
        EXPECT_LE(seen[size].link.y + seen[size].link.h, seen[size].licence.y) << size;
    }
    EXPECT_GT(ink[1], 1000u);
    EXPECT_EQ(ink[0], ink[1]);
}

TEST_F(AboutTest, TheLicenceHasAScrollBarThatScrolls) {
    settings.window_w = 640;
    settings.window_h = 400;
    start_shell();
    static AboutLayout before, paged, dragged;
    static uint32_t thumb_pixel, thumb_pixel_after;
    static int step;
    step = 0;
    headless.on_wait = [] {
        AboutLayout l;
        host_about_layout(&l);
        auto pixel = [](const HostRect& r) {
            return headless.last_present[static_cast<size_t>(r.y + r.h / 2) * headless.present_w + r.x + r.w / 2];
        };
        auto click = [](int32_t x, int32_t y) {
            headless.push(HostEvent{kEventMouseButton, 0, 0, 0, 0, 0, x, y, kMouseLeft, kMouseLeft, 0});
            headless.push(HostEvent{kEventMouseButton, 0, 0, 0, 0, 0, x, y, 0, kMouseLeft, 0});
        };
        switch (step++) {
        case 0:  // at the top: the thumb is drawn at the track's top
            before = l;
            thumb_pixel = pixel(l.thumb);
            click(l.track.x + l.track.w / 2, l.track.y + l.track.h - 2);  // the track below the thumb: a page
            break;
        case 1: {
            paged = l;
            thumb_pixel_after = pixel(l.thumb);
            // Take the thumb and drag it to the bottom of the track.
            int32_t x = l.thumb.x + l.thumb.w / 2, y = l.thumb.y + 1;
            headless.push(HostEvent{kEventMouseButton, 0, 0, 0, 0, 0, x, y, kMouseLeft, kMouseLeft, 0});
            headless.push(HostEvent{kEventMouseMove, 0, 0, 0, 0, 0, x, l.track.y + l.track.h + 50, kMouseLeft, 0, 0});
            headless.push(HostEvent{kEventMouseButton, 0, 0, 0, 0, 0, x, l.track.y + l.track.h + 50, 0, kMouseLeft, 0});
            break;
        }
        case 2:
            dragged = l;
            click(l.scroll_bar.x + 2, l.scroll_bar.y + 2);  // the up arrow: one line
            break;
        case 3:
            before.scroll = l.scroll;  // reused: after the arrow
            headless.key(0x01, 1);
            break;
        default: break;
        }
    };
    host_menu_command(kMenuAbout);
    EXPECT_EQ(thumb_pixel, 0xC2C2C2u);        // the thumb, in the light theme
    EXPECT_EQ(thumb_pixel_after, 0xC2C2C2u);  // drawn where it moved to
    EXPECT_EQ(paged.scroll, paged.rows);      // one page down
    EXPECT_GT(paged.thumb.y, paged.track.y);   // the thumb moved down from the top
    EXPECT_EQ(dragged.scroll, dragged.max_scroll);
    EXPECT_EQ(dragged.thumb.y + dragged.thumb.h, dragged.track.y + dragged.track.h);
    EXPECT_EQ(before.scroll, dragged.max_scroll - 1);
}

// A backend with an About dialog of its own runs it instead of the box drawn
// into the window: from the template just built, with frames held, the sound
// paused and the input released, as for the drawn box.
struct DialogSeen {
    int32_t runs, depth, paused, key_held, drawn_open;
    uint64_t words;
    uint16_t items;
};
static DialogSeen dialog_seen;

TEST_F(AboutTest, ABackendsOwnDialogRunsInsteadOfTheDrawnBox) {
    start_shell();
    device_starts();  // the sound plays: its queue paces the frames
    host_idle_tick();
    host_handle_event(HostEvent{kEventKey, 0x1E, 1, 0, 0, 0, 0, 0, 0, 0, 0});  // A held
    ASSERT_NE(key_state[0x1E], 0);
    template_words = 0;
    dialog_seen = DialogSeen{};
    host_platform.about_dialog = [] {
        ++dialog_seen.runs;
        dialog_seen.depth = modal_depth;
        dialog_seen.paused = headless.audio_paused;
        dialog_seen.key_held = key_state[0x1E];
        dialog_seen.drawn_open = about_open;
        dialog_seen.words = template_words;
        dialog_seen.items = dialog_template[4];
    };
    size_t waits = headless.waits.size();
    uint64_t calls = idle_calls;
    host_menu_command(kMenuAbout);
    host_platform.about_dialog = nullptr;
    EXPECT_EQ(dialog_seen.runs, 1);
    EXPECT_EQ(dialog_seen.depth, 1);
    EXPECT_EQ(dialog_seen.paused, 1);
    EXPECT_EQ(dialog_seen.key_held, 0);
    EXPECT_EQ(dialog_seen.drawn_open, 0);
    EXPECT_GT(dialog_seen.words, 100u);
    EXPECT_EQ(dialog_seen.items, 7);
    EXPECT_EQ(headless.waits.size(), waits);  // no loop of the shell's own ran
    EXPECT_EQ(modal_depth, 0);
    EXPECT_EQ(about_open, 0);
    headless.play_audio(12);
    host_idle_tick();
    EXPECT_EQ(headless.audio_paused, 0);
    EXPECT_GT(idle_calls, calls);
}
