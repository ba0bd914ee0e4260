/*
 * Stands in for a real desktop in tests: a table of platform functions that read scripted input
 * from one global object and record there what the program asked for. No real time passes; the
 * clock is a number that a wait moves forward, to its timeout or to the end of a sound buffer.
 * Each wait first runs the test's hook, so a script can add events or change state at that point.
 * Window, monitors, pads and sound device are plain fields, which a test sets after
 * headless_install, because installing starts from a fresh object.
 */
#include "host/headless.h"

#include <cstdlib>
#include <cstring>

Headless headless;

// Plays up to `n` whole buffers at the present clock time, and fewer if the queue runs out. Each
// is noted with its write time, its play time and whether all its samples were zero; the samples
// are read before `done` is set, as the buffer then goes back to its writer.
void Headless::play_audio(int32_t n) {
    while (n-- > 0 && !audio_queue.empty()) {
        AudioBuffer* b = audio_queue.front();
        bool silent = true;
        for (int16_t sample : b->samples) silent = silent && sample == 0;
        audio_played.push_back({audio_written_at.front(), now, silent});
        b->done.store(1);
        audio_queue.pop_front();
        audio_written_at.pop_front();
    }
}

// The real-time device up to the clock time `until`: answers `until`, or the
// time its front buffer finishes when that comes first (and plays it).
static int64_t play_in_time(int64_t until) {
    Headless& h = headless;
    // A stalled, paused or empty device ends the run. Were the old start kept, the time spent idle
    // would count as playing time and the next buffers would finish too early.
    if (h.audio_stalled || h.audio_paused || h.audio_queue.empty()) {
        h.audio_run_start = -1;
        return until;
    }
    if (h.audio_run_start < 0) {
        h.audio_run_start = h.now;
        h.audio_run_frames = 0;
    }
    // The end is worked out from the start of the run, not added up buffer by buffer, so rounding
    // does not pile up. If a buffer had 800 frames and the frequency were 1,000,000, the ends
    // would fall at 16,666, 33,333 and 50,000, where adding rounded lengths would give 49,998.
    int64_t end = h.audio_run_start + (h.audio_run_frames + kAudioBufferFrames) * h.frequency / 48000;
    if (end > until) return until;
    // The end may already lie behind the clock, for example after a wait that was cut short by the
    // test's hook moving the time; the buffer then finishes now, and the clock does not run
    // backwards.
    if (end > h.now) h.now = end;
    h.audio_run_frames += kAudioBufferFrames;
    h.play_audio(1);
    if (h.audio_queue.empty()) h.audio_run_start = -1;  // run dry: the next buffer starts when written
    return h.now;
}

void Headless::key(uint32_t scan_index, int32_t pressed, int32_t alt, int32_t repeat) {
    HostEvent e{};
    e.kind = kEventKey;
    e.scan_index = scan_index;
    e.pressed = pressed;
    e.alt = alt;
    e.repeat = repeat;
    push(e);
}

// Turns a key's scan index into its unshifted character on a US keyboard, or 0 for a key not
// listed. The index less the row's first index is the place in the row: 0x12 - 0x10 = 2 gives 'e'.
// Each range must stay as long as its string, or the lookup would read past the end.
uint32_t headless_us_character(uint32_t index) {
    static const char* const row1 = "1234567890-=";   // 0x02-0x0D
    static const char* const row2 = "qwertyuiop[]";   // 0x10-0x1B
    static const char* const row3 = "asdfghjkl;'";    // 0x1E-0x28
    static const char* const row4 = "zxcvbnm,./";     // 0x2C-0x35
    if (index >= 0x02 && index <= 0x0D) return static_cast<unsigned char>(row1[index - 0x02]);
    if (index >= 0x10 && index <= 0x1B) return static_cast<unsigned char>(row2[index - 0x10]);
    if (index >= 0x1E && index <= 0x28) return static_cast<unsigned char>(row3[index - 0x1E]);
    if (index >= 0x2C && index <= 0x35) return static_cast<unsigned char>(row4[index - 0x2C]);
    if (index == 0x29) return '`';
    if (index == 0x2B) return '\\';
    if (index == 0x39) return ' ';
    return 0;
}

static int64_t h_counter_now() { return headless.now; }
static int64_t h_counter_frequency() { return headless.frequency; }
// The division means that `now` counts microseconds: 1,500,000 reads as 1500 ms.
static uint32_t h_tick_ms() { return static_cast<uint32_t>(headless.now / 1000); }

// The order matters. The hook runs before the events are looked at, so an event it adds ends this
// same wait, and the clock then stays where it is. Automatic playing also comes before that check,
// so buffers finish even in waits that return at once.
static void h_wait(int32_t timeout_ms) {
    headless.waits.push_back(timeout_ms);
    if (headless.on_wait) headless.on_wait();
    if (!headless.audio_stalled) headless.play_audio(headless.audio_auto_play);
    if (!headless.events.empty()) return;
    if (headless.quit_signal && !headless.close_for_signal) return;  // the signal wakes the wait
    if (timeout_ms < 0) {
        // Nothing would ever wake this wait: the script has ended, so the window closes.
        ++headless.auto_closes;
        headless.close();
        return;
    }
    // A timeout of 5 ms moves the clock by 5000. With the real-time device the wait can end
    // sooner, at the moment the front buffer finishes, so one wait plays at most one buffer that
    // way.
    int64_t until = headless.now + static_cast<int64_t>(timeout_ms) * 1000;
    headless.now = headless.audio_realtime ? play_in_time(until) : until;
}

static std::string h_exe_folder() { return headless.exe_folder; }
static std::string h_config_home() { return headless.config_home; }

// The box is recorded before the hook runs, so the hook finds it as the last entry.
// `signal_at_box` counts from 1 with this box included, and a box closed by the signal leaves the
// scripted answers unused. Without a scripted answer a yes/no question gets no, which keeps a loop
// that asks to try again from running forever.
static int32_t h_message_box(const char* text, int32_t kind, int32_t owned, int32_t dark) {
    headless.boxes.push_back({text, kind, owned, dark});
    if (headless.on_box) headless.on_box();
    if (headless.signal_at_box == static_cast<int32_t>(headless.boxes.size())) {
        headless.quit_signal = 1;  // the box closes at once, as if closed
        return kBoxNo;
    }
    if (!headless.box_answers.empty()) {
        int32_t a = headless.box_answers.front();
        headless.box_answers.pop_front();
        return a;
    }
    return kind == kBoxYesNoWarning ? kBoxNo : kBoxYes;
}

static int32_t h_pick_folder(const char* title, std::string* folder) {
    ++headless.pick_calls;
    headless.pick_title = title;
    // Calls are counted from 1, this one included. A signalled call takes nothing from the
    // scripted picks.
    if (headless.signal_at_pick == headless.pick_calls) {
        headless.quit_signal = 1;
        return kPickCancelled;
    }
    if (headless.picks.empty()) return kPickCancelled;
    auto p = headless.picks.front();
    headless.picks.pop_front();
    // The caller's string is written only for a chosen folder; other results leave it as it was.
    if (p.first == kPickChosen) *folder = p.second;
    return p.first;
}

static int32_t h_folder_picker_available() { return headless.picker_available; }

static int32_t h_work_area(HostRect* area) {
    *area = headless.work;
    return 1;
}

static int32_t h_rect_on_monitor(HostRect r) {
    // The rectangle counts as visible if it shares some area with a monitor; touching edges are
    // not enough. On a monitor from 0 to 1920, x = 1919 passes and x = 1920 does not. The sums are
    // made in 64 bits so that extreme positions cannot overflow.
    for (const HostRect& m : headless.monitors)
        if (int64_t{r.x} < int64_t{m.x} + m.w && int64_t{r.x} + r.w > m.x && int64_t{r.y} < int64_t{m.y} + m.h &&
            int64_t{r.y} + r.h > m.y)
            return 1;
    return 0;
}

static int32_t h_window_monitor(HostRect* bounds) {
    if (headless.monitors.empty()) return 0;
    *bounds = headless.monitors.front();
    return 1;
}

static int32_t h_window_create(const char*, HostRect client) {
    if (headless.create_fails) return 0;
    headless.window_exists = 1;
    ++headless.windows_created;
    headless.window = client;
    headless.normal = client;
    return 1;
}

static void h_window_destroy() {
    headless.window_exists = 0;
    headless.shown = 0;
}
static void h_window_show(int32_t maximized) {
    headless.shown = 1;
    headless.maximized = maximized;
    // Only the current rectangle grows to the work area; `normal` keeps the size to go back to,
    // which h_window_placement reports.
    if (maximized) {
        headless.window = {headless.work.x, headless.work.y, headless.work.w, headless.work.h};
    }
}

static void h_window_client_size(int32_t* w, int32_t* h) {
    if (!headless.window_exists) {
        *w = *h = 0;
        return;
    }
    // Full screen takes its size from the first monitor and leaves `window` alone, so the earlier
    // size is back once full screen ends.
    if (headless.fullscreen) {
        *w = headless.monitors.empty() ? headless.window.w : headless.monitors.front().w;
        *h = headless.monitors.empty() ? headless.window.h : headless.monitors.front().h;
        return;
    }
    *w = headless.window.w;
    *h = headless.window.h;
}

static void h_window_frame(int32_t* w, int32_t* h) {
    // With `frame_after_show` set, the frame measures 0 until the window is shown, as with a
    // window manager that tells the borders late.
    bool known = !headless.frame_after_show || (headless.window_exists && headless.shown);
    *w = known ? headless.frame_w : 0;
    *h = known ? headless.frame_h : 0;
}

static int32_t h_window_placement(HostRect* normal, int32_t* maximized) {
    if (!headless.window_exists) return 0;
    *normal = headless.normal;
    *maximized = headless.maximized;
    return 1;
}

static void h_window_set_placement(HostRect normal, int32_t maximized) {
    headless.normal = normal;
    headless.maximized = maximized;
    headless.window = normal;
}

static int32_t h_window_set_fullscreen(int32_t on) {
    if (headless.fullscreen_fails) return 0;
    headless.fullscreen = on;
    return 1;
}

static void h_window_present(const uint32_t* pixels, int32_t w, int32_t h) {
    ++headless.presents;
    headless.present_w = w;
    headless.present_h = h;
    // Copies the picture, so the caller may reuse its pixels. The rows must follow each other
    // without gaps.
    headless.last_present.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h));
}

// Calls with an unchanged size get the same pixels back, still holding what was drawn. A new size
// refills the storage and may move it, so a pointer from an earlier call must not be used after
// that.
static uint32_t* h_window_surface(int32_t w, int32_t h) {
    if (!headless.has_surface || !headless.window_exists) return nullptr;
    if (w != headless.surface_w || h != headless.surface_h) {
        // A new surface, as a window system makes one for a new size: its
        // pixels are not known.
        headless.surface.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0x5A5A5Au);
        headless.surface_w = w;
        headless.surface_h = h;
        ++headless.surfaces_made;
    }
    return headless.surface.data();
}

// Notes only the size: the picture stays in `surface`, and `last_present` still holds the last one
// passed to h_window_present.
static void h_window_present_surface() {
    ++headless.presents;
    headless.present_w = headless.surface_w;
    headless.present_h = headless.surface_h;
}

static void h_set_title_dark(int32_t dark) { headless.title_dark = dark; }
static void h_set_cursor_visible(int32_t v) { headless.cursor_visible = v; }
static void h_set_capture(int32_t on) { headless.capture = on; }

static int32_t h_quit_signalled() { return headless.quit_signal; }

static int32_t h_poll_event(HostEvent* e) {
    // A quit signal becomes a single close event, ahead of the events already queued. Until it is
    // handed over, h_wait returns without moving the clock; `close_for_signal` then lets waits and
    // events go on as usual.
    if (headless.quit_signal && !headless.close_for_signal) {
        headless.close_for_signal = 1;
        *e = HostEvent{};
        e->kind = kEventClose;
        return 1;
    }
    if (headless.events.empty()) return 0;
    *e = headless.events.front();
    headless.events.pop_front();
    // The backend keeps the window's own state as a window system would.
    if (e->kind == kEventResized) {
        headless.window.w = e->x;
        headless.window.h = e->y;
        // A maximized window keeps its normal size: a resize to 1920 by 1040 then changes `window`
        // only.
        if (!headless.maximized) {
            headless.normal.w = e->x;
            headless.normal.h = e->y;
        }
    }
    return 1;
}

static uint32_t h_key_character(uint32_t index) {
    auto it = headless.layout.find(index);
    // An entry in the test's layout wins even when it is 0, so a test can also take a key's
    // character away.
    if (it != headless.layout.end()) return it->second;
    return headless_us_character(index);
}

static int32_t h_pad_load() { return headless.pads_loaded; }
static int32_t h_pad_get_state(int32_t slot, PadState* s) {
    ++headless.pad_queries;
    // The slot is checked before it is used as an index, and a failed query leaves `*s` untouched
    // though it is still counted.
    if (slot < 0 || slot > 3 || !headless.pad_present[slot]) return 1167;  // "device not connected"
    *s = headless.pads[slot];
    return 0;
}

static int32_t h_audio_open() {
    if (!headless.audio_available) return 0;
    headless.audio_is_open = 1;
    headless.audio_queue.clear();
    headless.audio_written_at.clear();
    headless.audio_run_start = -1;
    return 1;
}

static int32_t h_audio_write(AudioBuffer* b) {
    ++headless.audio_writes;
    // A failed write is counted, but the buffer is not queued, so nothing here will set its
    // `done`.
    if (headless.audio_write_fails) return 0;
    headless.audio_queue.push_back(b);
    headless.audio_written_at.push_back(headless.now);
    return 1;
}

static void h_audio_pause() {
    // The real-time device heeds this flag; the automatic playing in h_wait does not.
    headless.audio_paused = 1;
    ++headless.audio_pauses;
}
static void h_audio_restart() {
    headless.audio_paused = 0;
    ++headless.audio_restarts;
}
static void h_audio_reset() {
    // Unplayed buffers are given back as done without an entry in `audio_played`.
    for (AudioBuffer* b : headless.audio_queue) b->done.store(1);
    headless.audio_queue.clear();
    headless.audio_written_at.clear();
    headless.audio_run_start = -1;
}
static void h_audio_close() { headless.audio_is_open = 0; }
static int32_t h_audio_lost() { return headless.audio_device_lost; }
static const char* h_audio_failure() { return "the test's device is not there"; }
static int32_t h_audio_given_up() { return headless.audio_given_up; }

static int32_t h_theme_dark() { return headless.theme_is_dark; }
static void h_open_url(const char* url) { headless.urls.push_back(url); }

void headless_install() {
    // Buffers left from an earlier test are given back first, because replacing the object drops
    // the last pointers this device has to them.
    for (AudioBuffer* b : headless.audio_queue) b->done.store(1);
    headless = Headless{};
    HostPlatform p{};
    p.counter_now = h_counter_now;
    p.counter_frequency = h_counter_frequency;
    p.tick_ms = h_tick_ms;
    p.wait = h_wait;
    p.exe_folder = h_exe_folder;
    p.config_home = h_config_home;
    p.message_box = h_message_box;
    p.pick_folder = h_pick_folder;
    p.folder_picker_available = h_folder_picker_available;
    p.quit_signalled = h_quit_signalled;
    p.work_area = h_work_area;
    p.rect_on_monitor = h_rect_on_monitor;
    p.window_monitor = h_window_monitor;
    p.window_create = h_window_create;
    p.window_destroy = h_window_destroy;
    p.window_show = h_window_show;
    p.window_client_size = h_window_client_size;
    p.window_frame = h_window_frame;
    p.window_placement = h_window_placement;
    p.window_set_placement = h_window_set_placement;
    p.window_set_fullscreen = h_window_set_fullscreen;
    p.window_present = h_window_present;
    p.window_surface = h_window_surface;
    p.window_present_surface = h_window_present_surface;
    p.window_set_title_dark = h_set_title_dark;
    p.set_cursor_visible = h_set_cursor_visible;
    p.set_mouse_capture = h_set_capture;
    p.poll_event = h_poll_event;
    p.key_character = h_key_character;
    p.pad_load = h_pad_load;
    p.pad_get_state = h_pad_get_state;
    p.audio_open = h_audio_open;
    p.audio_write = h_audio_write;
    p.audio_pause = h_audio_pause;
    p.audio_restart = h_audio_restart;
    p.audio_reset = h_audio_reset;
    p.audio_close = h_audio_close;
    p.audio_lost = h_audio_lost;
    p.audio_failure = h_audio_failure;
    p.audio_given_up = h_audio_given_up;
    p.audio_buffers_ahead = 2;
    p.theme_dark = h_theme_dark;
    p.open_url = h_open_url;
    p.about_dialog = nullptr;  // the About box is drawn into the window
    p.own_cursor_timer = 0;
    // The table is complete; were an entry missing, no test could run on it.
    if (!host_platform_install(p)) std::abort();
}
