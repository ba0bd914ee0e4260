// The program's start-up in its fixed order, the event loop and the shutdown.
#include <cstring>
#include <string>

#include "host/shell.h"
#include "machine/fatal.h"
#include "machine/host_interface.h"

// Runs the program from option parsing to shutdown and owns the state shared by the shell.
// host_main settles folders and settings first, then resets the machine, then opens input, sound
// and the window, and only then enters the loop. The loop ends through quit_requested; a failed
// step before it returns 1. Messages to the user pass through host_message, which cleans the text
// before the platform sees it.
HostPlatform host_platform;
std::string exe_folder;
std::string settings_path;
std::string saves_path;
int32_t modal_depth;
int32_t minimized;
uint8_t stopped;
int64_t qpc_frequency = 1;
int64_t frame_deadline;
uint32_t start_ms;
int32_t window_open;
int32_t quit_requested;
int32_t close_pending;

// Puts the shell's globals back to their starting values but leaves the host_platform table alone.
// Sound is only marked closed here; no call goes to the device.
void host_reset_state() {
    exe_folder.clear();
    settings_path.clear();
    saves_path.clear();
    settings_unwritable.clear();
    modal_depth = 0;
    minimized = 0;
    stopped = 0;
    qpc_frequency = 1;
    frame_deadline = 0;
    window_open = 0;
    quit_requested = 0;
    close_pending = 0;
    frames_run = 0;
    std::memset(&settings, 0, sizeof settings);
    kept_aspect = -1;
    kept_crt = -1;
    fullscreen_on = 0;
    saved_placement = HostRect{};
    saved_maximized = 0;
    last_mouse_move = 0;
    cursor_hidden = 0;
    popup_menu = PopupMenu{0, 0, 0, -1};
    output_layout = OutputLayout{};
    // Besides freeing the buffer, this marks the last shown image as unknown, so the next render
    // cannot skip drawing because of an old match.
    host_release_output();
    scanline_free_tables(&scanline_tables);
    std::memset(key_state, 0, sizeof key_state);
    std::memset(key_joy_state, 0, sizeof key_joy_state);
    key_joy_bits = 0;
    pad_joy_bits = 0;
    pad_index = -1;
    pad_last_try = 0;
    pad_loaded = 0;
    mouse_buttons = 0;
    dark_mode = 0;
    about_dark = 0;
    about_open = 0;
    audio_out.open = 0;
    audio_out.playing = 0;
    audio_out.staged_frames = 0;
    audio_out.paused = 0;
    audio_out.in_flight = 0;
    audio_out.lost = 0;
    audio_out.silent = 0;
    // Marked done, since in_flight was just set to 0 and no buffer may count as still queued.
    for (AudioBuffer& b : audio_out.buffers) b.done.store(1);
    start_ms = 0;
}

// Yields valid UTF-8 of at most max_bytes bytes. A null text gives an empty string, and each byte
// that starts no valid sequence becomes one '?'.
std::string host_box_text(const char* text, uint32_t max_bytes) {
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*p) {
        unsigned char c = *p;
        int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        bool valid = len > 0 && !(len == 2 && c < 0xC2) && !(len == 4 && c > 0xF4);
        // The terminating zero is no continuation byte, so a sequence cut short fails here before
        // anything beyond the text is read.
        for (int i = 1; valid && i < len; ++i)
            if ((p[i] & 0xC0) != 0x80) valid = false;
        if (valid && len == 3) {
            uint32_t cp = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) valid = false;
        }
        if (valid && len == 4) {
            uint32_t cp = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            if (cp < 0x10000 || cp > 0x10FFFF) valid = false;
        }
        if (!valid) len = 1;
        // A text cut to its limit ends on a character boundary.
        if (out.size() + static_cast<size_t>(len) > max_bytes) break;
        if (valid) out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(len));
        else out.push_back('?');
        p += len;
    }
    return out;
}

// The box gets the window as its owner only while one is open, so start-up messages are safe to
// request with either value.
int32_t host_message(const std::string& text, int32_t kind, int32_t owned) {
    std::string safe = host_box_text(text.c_str(), 4096);
    return host_platform.message_box(safe.c_str(), kind, owned && window_open, dark_mode);
}

// The platform entry is optional; without it no signal is ever reported.
int32_t host_quit_signalled() { return host_platform.quit_signalled && host_platform.quit_signalled() ? 1 : 0; }

int host_main(int argc, char** argv, HostInstallFn install) {
    start_ms = host_platform.tick_ms();
    HostOptions options;
    host_parse_options(argc, argv, &options);
    exe_folder = host_platform.exe_folder();
    host_locate_settings();
    host_read_settings(options);
    host_apply_dark_mode(0);

    std::string folder;
    if (!host_find_game_folder(options, &folder)) return 1;
    host_keep_saves_apart(folder);
    host_check_saves();
    if (!settings_unwritable.empty()) {
        host_message(settings_unwritable, kBoxOkWarning, 0);
        // The warning alone does not stop the start, but a quit signal that came by the time the
        // box closed does.
        if (host_quit_signalled()) return 1;
    }
    // Zeroed first so that a shorter folder leaves no tail of an older one. The copy is capped,
    // while the machine below is given the full folder string.
    std::memset(settings.data, 0, sizeof settings.data);
    std::memcpy(settings.data, folder.data(), folder.size() < kMaxFolderBytes ? folder.size() : kMaxFolderBytes);

    std::string message;
    if (install && !install(&message)) {
        host_message(message, kBoxOkError, 0);
        return 1;
    }
    char reset_message[600];
    // Starts empty, so a failed reset that writes no reason still passes a terminated string on.
    reset_message[0] = 0;
    os_attach();
    if (emu_reset_machine(folder.c_str(), saves_path.c_str(), reset_message, sizeof reset_message)) {
        host_message(host_box_text(reset_message, 700), kBoxOkError, 0);
        return 1;
    }
    // A MAIN.CO shorter than its own header says never gives a working game;
    // what the game would do with the short read is not shown to the user.
    std::string refusal;
    if (!host_check_main_file(&refusal)) {
        host_message(refusal, kBoxOkError, 0);
        return 1;
    }

    // Must come before the first event: the zeroed map would turn every table lookup into raw key
    // 0x00.
    host_build_key_map();
    host_pad_load();
    host_audio_open();
    qpc_frequency = host_platform.counter_frequency();
    // Keeps the frequency at 1 or more even if the platform reports zero or less.
    if (qpc_frequency < 1) qpc_frequency = 1;
    if (!host_create_window()) return 1;
    // The window's creation is no time the game is behind by: the first frames
    // follow at the PAL rate, not in a burst that would also queue a burst of
    // their sound at a device that has just been opened.
    frame_deadline = host_platform.counter_now();

    // One step per pass, so quit and close are looked at again after each event. Timer, idle tick
    // and wait run only when the queue is empty.
    for (;;) {
        if (quit_requested) break;
        if (close_pending) {
            // Cleared before the call, so a close requested while the window is closing is not
            // lost.
            close_pending = 0;
            host_close_window();
            continue;
        }
        HostEvent event{};
        if (host_platform.poll_event(&event)) {
            host_handle_event(event);
            continue;
        }
        if (!host_platform.own_cursor_timer) host_cursor_timer();
        host_idle_tick();
        host_idle_wait();
    }

    host_audio_close();
    scanline_free_tables(&scanline_tables);
    host_release_output();
    return 0;
}
