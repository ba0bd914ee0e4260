// The check of a backend's table at install.
#include <gtest/gtest.h>

#include <string>

#include "host/headless.h"
#include "host/platform.h"

namespace {

struct Gap {
    const char* entry;               // the entry the install must name
    void (*clear)(HostPlatform& p);  // takes it (and what it goes with) out of a full table
};

#define GAP(field) {#field, [](HostPlatform& p) { p.field = nullptr; }}

// Every required entry, and each one required with another while that other is set.
const Gap kGaps[] = {
    GAP(counter_now),
    GAP(counter_frequency),
    GAP(tick_ms),
    GAP(wait),
    GAP(exe_folder),
    GAP(message_box),
    GAP(pick_folder),
    GAP(work_area),
    GAP(rect_on_monitor),
    GAP(window_monitor),
    GAP(window_create),
    GAP(window_destroy),
    GAP(window_show),
    GAP(window_client_size),
    GAP(window_frame),
    GAP(window_placement),
    GAP(window_set_placement),
    GAP(window_set_fullscreen),
    GAP(window_present),
    GAP(window_present_surface),
    GAP(window_set_title_dark),
    GAP(set_cursor_visible),
    GAP(poll_event),
    GAP(set_mouse_capture),
    GAP(pad_get_state),
    GAP(audio_write),
    GAP(audio_pause),
    GAP(audio_restart),
    GAP(audio_reset),
    GAP(audio_close),
    GAP(audio_lost),
};

#undef GAP

// The headless backend's table: every entry set.
HostPlatform full_table() {
    headless_install();
    return host_platform;
}

}  // namespace

TEST(PlatformInstallTest, TableLackingARequiredEntryIsRefusedByName) {
    for (const Gap& gap : kGaps) {
        SCOPED_TRACE(gap.entry);
        HostPlatform table = full_table();
        gap.clear(table);
        EXPECT_STREQ(host_platform_missing(table), gap.entry);
        testing::internal::CaptureStderr();
        EXPECT_EQ(host_platform_install(table), 0);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(std::string(" ") + gap.entry + "."), std::string::npos) << said;
        // The table in use stays the full one.
        EXPECT_EQ(host_platform_missing(host_platform), nullptr);
    }
}

TEST(PlatformInstallTest, OptionalEntriesMayBeLeftOut) {
    HostPlatform table = full_table();
    EXPECT_EQ(host_platform_install(table), 1);
    // Without the optional entries, and without what is required only with them.
    table.config_home = nullptr;
    table.quit_signalled = nullptr;
    table.folder_picker_available = nullptr;
    table.window_surface = nullptr;
    table.window_present_surface = nullptr;
    table.key_character = nullptr;
    table.pad_load = nullptr;
    table.pad_get_state = nullptr;
    table.audio_open = nullptr;
    table.audio_write = nullptr;
    table.audio_pause = nullptr;
    table.audio_restart = nullptr;
    table.audio_reset = nullptr;
    table.audio_close = nullptr;
    table.audio_lost = nullptr;
    table.audio_wanted = nullptr;
    table.theme_dark = nullptr;
    table.open_url = nullptr;
    table.about_dialog = nullptr;
    EXPECT_EQ(host_platform_missing(table), nullptr);
    EXPECT_EQ(host_platform_install(table), 1);
    EXPECT_EQ(host_platform.audio_open, nullptr);
    EXPECT_EQ(host_platform.counter_now, table.counter_now);
    headless_install();
}
