// The check of a backend's table at install: every required entry set.
#include <cstdio>

#include "host/platform.h"

// Builds a name-and-flag list from the table and scans it in listed order, so when several entries
// are null only the earliest is named. The name is a string literal, so it stays valid after the
// local list is gone.
const char* host_platform_missing(const HostPlatform& p) {
    struct Entry {
        const char* name;
        bool set;
    };
#define REQUIRED(entry) {#entry, p.entry != nullptr}
// A dependent entry counts as set while its partner is null: without audio_open a null audio_write
// passes, with audio_open it is reported.
#define REQUIRED_WITH(entry, with) {#entry, p.with == nullptr || p.entry != nullptr}
    // A new required field of HostPlatform must be added here too, or a null one gets through and
    // the shell calls it unchecked.
    const Entry entries[] = {
        REQUIRED(counter_now),
        REQUIRED(counter_frequency),
        REQUIRED(tick_ms),
        REQUIRED(wait),
        REQUIRED(exe_folder),
        REQUIRED(message_box),
        REQUIRED(pick_folder),
        REQUIRED(work_area),
        REQUIRED(rect_on_monitor),
        REQUIRED(window_monitor),
        REQUIRED(window_create),
        REQUIRED(window_destroy),
        REQUIRED(window_show),
        REQUIRED(window_client_size),
        REQUIRED(window_frame),
        REQUIRED(window_placement),
        REQUIRED(window_set_placement),
        REQUIRED(window_set_fullscreen),
        REQUIRED(window_present),
        REQUIRED_WITH(window_present_surface, window_surface),
        REQUIRED(window_set_title_dark),
        REQUIRED(set_cursor_visible),
        REQUIRED(poll_event),
        REQUIRED(set_mouse_capture),
        REQUIRED_WITH(pad_get_state, pad_load),
        REQUIRED_WITH(audio_write, audio_open),
        REQUIRED_WITH(audio_pause, audio_open),
        REQUIRED_WITH(audio_restart, audio_open),
        REQUIRED_WITH(audio_reset, audio_open),
        REQUIRED_WITH(audio_close, audio_open),
        REQUIRED_WITH(audio_lost, audio_open),
    };
#undef REQUIRED
#undef REQUIRED_WITH
    for (const Entry& e : entries)
        if (!e.set) return e.name;
    return nullptr;
}

int32_t host_platform_install(const HostPlatform& table) {
    if (const char* missing = host_platform_missing(table)) {
        std::fprintf(stderr, "Dravone 64rov: the platform backend lacks its required entry %s.\n", missing);
        return 0;
    }
    // The whole struct is copied, so later changes to the caller's table have no effect here.
    host_platform = table;
    return 1;
}
