// The headless backend: the platform layer the tests drive. A virtual clock, a
// scripted event queue, a fake audio device whose buffers the test completes,
// recorded message boxes with scripted answers, a scripted folder picker and
// captured presents. Files and folders are real.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/platform.h"

struct HeadlessBox {
    std::string text;
    int32_t kind;
    int32_t owned;
    int32_t dark;
};

struct Headless {
    // Clock: counter ticks at 1 MHz; the millisecond tick follows it.
    int64_t now = 1000000;
    int64_t frequency = 1000000;
    // wait() moves the clock on by its time-out (0 when it has none), up to the
    // next scripted event time.
    std::vector<int32_t> waits;
    std::function<void()> on_wait;  // called at every wait, before the clock moves

    std::deque<HostEvent> events;
    int32_t auto_closes = 0;  // closes sent because the script ran out during an endless wait

    std::string exe_folder;
    std::string config_home;

    std::vector<HeadlessBox> boxes;
    int32_t quit_signal = 0;      // SIGTERM or SIGINT has arrived
    int32_t signal_at_box = 0;    // the signal arrives while box number n (1 = first) is open
    int32_t signal_at_pick = 0;   // ... or while picker number n is open
    int32_t close_for_signal = 0; // the close event of the signal has been reported
    std::deque<int32_t> box_answers;  // used in order; when empty: OK / No
    std::function<void()> on_box;     // called while each box is open

    std::deque<std::pair<int32_t, std::string>> picks;  // (result, folder) per picker call
    int32_t picker_available = 1;  // the system has a folder picker to show
    int32_t pick_calls = 0;
    std::string pick_title;

    HostRect work = {0, 0, 1920, 1040};
    std::vector<HostRect> monitors = {{0, 0, 1920, 1080}};
    int32_t frame_w = 0, frame_h = 0;
    int32_t frame_after_show = 0;  // the frame's size is known only once the window is shown
    int32_t shown = 0;

    int32_t create_fails = 0;
    int32_t window_exists = 0;
    int32_t windows_created = 0;
    HostRect window = {};       // outer position, client size
    HostRect normal = {};       // restored rectangle
    int32_t maximized = 0;
    int32_t fullscreen = 0;
    int32_t fullscreen_fails = 0;  // the window system refuses to switch full screen
    int32_t title_dark = -1;
    int32_t cursor_visible = 1;
    int32_t capture = 0;

    int32_t presents = 0;
    std::vector<uint32_t> last_present;
    int32_t present_w = 0, present_h = 0;
    // With `has_surface` the window has a surface of its own in memory, which
    // the shell draws into (and which keeps its pixels from one present to the
    // next); a present of it copies nothing into last_present.
    int32_t has_surface = 0;
    std::vector<uint32_t> surface;
    int32_t surface_w = 0, surface_h = 0;
    int32_t surfaces_made = 0;

    std::map<uint32_t, uint32_t> layout;  // scan index -> character; else the US layout

    int32_t pads_loaded = 1;
    int32_t pad_present[4] = {0, 0, 0, 0};
    PadState pads[4] = {};
    int32_t pad_queries = 0;

    int32_t audio_available = 1;
    int32_t audio_is_open = 0;
    int32_t audio_write_fails = 0;
    int32_t audio_paused = 0;
    int32_t audio_device_lost = 0;
    int32_t audio_given_up = 0;  // the backend opens no device again (its answer to audio_given_up)
    int32_t audio_pauses = 0, audio_restarts = 0, audio_writes = 0;
    int32_t audio_auto_play = 0;  // each wait plays this many queued buffers
    // With audio_realtime the device plays its queue at 48 kHz of the clock, one
    // buffer after the other from the wait after the first write, and a wait
    // ends early when a buffer finishes (the device wakes it), as a real device
    // does. While audio_stalled is set the device takes nothing: no wait plays a
    // buffer (by either rule), and when it moves again it starts on the front
    // buffer afresh.
    int32_t audio_realtime = 0;
    int32_t audio_stalled = 0;
    std::deque<AudioBuffer*> audio_queue;
    std::deque<int64_t> audio_written_at;  // the clock at each queued buffer's write
    // Every buffer played, in order: when it was written and when it finished,
    // and whether it held only silence.
    struct PlayedBuffer {
        int64_t written;
        int64_t finished;
        bool silent;
    };
    std::vector<PlayedBuffer> audio_played;
    int64_t audio_run_start = -1;  // when the device started playing without a break (-1: idle)
    int64_t audio_run_frames = 0;  // frames it has played since then

    int32_t theme_is_dark = 0;
    std::vector<std::string> urls;

    // Marks the oldest n queued buffers as played.
    void play_audio(int32_t n);
    void push(const HostEvent& e) { events.push_back(e); }
    void key(uint32_t scan_index, int32_t pressed, int32_t alt = 0, int32_t repeat = 0);
    void close() { push(HostEvent{kEventClose, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); }
};

extern Headless headless;

// Resets `headless` and installs its table afresh (what a test changed in
// host_platform is put back).
void headless_install();
// The US layout's character of a scan index (letters, digits and punctuation).
uint32_t headless_us_character(uint32_t scan_index);
