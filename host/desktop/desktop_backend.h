// What the desktop backend's files share: its state, and the parts one file
// uses from another. Only the backend's own files include it.
#pragma once
#include <SDL.h>
#include <SDL_syswm.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef DRAVONE_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include "host/device_queue.h"
#include "host/shell.h"

extern char** environ;

namespace desktop {

struct Desktop {
    bool test_log = false;
    bool video = false;
    SDL_Window* window = nullptr;
    HostRect normal = {};        // restored rectangle: position and client size
    uint32_t buttons = 0;
    uint64_t presents = 0;
    uint32_t shown_at = 0;       // tick at which the window was shown
    uint64_t present_ns = 0;     // time spent handing pictures to the display
    int logged_surface_w = 0, logged_surface_h = 0;  // test log: the surface's size last told
    uint64_t settled_frames = 0; // test log: frames run when the first 3 s after showing had passed
    uint32_t settled_at = 0;     // and the tick then (0 = not yet)
    SDL_GameController* pads[4] = {};
    SDL_AudioDeviceID audio = 0;
    std::atomic<bool> audio_gone{false};
    // A close of the device did not end in time (its thread waits inside the
    // sound server's library): the device is left to the program's end, no
    // other is opened, and the audio subsystem is not shut down.
    bool audio_abandoned = false;
    std::atomic<bool> wake_pending{false};
    uint32_t wake_event = 0;
    // On X11 the main thread waits on the window's connection and on this
    // counter together, and other threads wake it by a write to the counter:
    // no event through the window system (a message sent to the display
    // server and flushed at every wake-up). Elsewhere, and without a window,
    // they push an SDL event.
    int wake_fd = -1;
#ifdef DRAVONE_HAVE_X11
    Display* wait_display = nullptr;  // set and cleared with wake_lock held
#endif
    std::vector<pid_t> helpers;  // URL openers started and not yet reaped
    std::atomic<bool> quit_signal{false};  // SIGTERM or SIGINT has arrived
    bool close_reported = false;           // ... and its close event has been handed out
    std::atomic<pid_t> modal_child{0};     // a message box or picker process now open
    std::atomic<bool> events_alive{false}; // SDL's event queue may be used from other threads
    std::string exe_path;                  // this program, run again to show a message box
};
extern Desktop desk;
// Held while another thread sends a wake-up, and while the window goes: SDL
// sends a wake-up to the window the main thread waits on, and one sent to a
// window that has just been destroyed is an error of the window system.
extern std::mutex wake_lock;


// The desktop's light or dark choice, read by a helper program on a thread of
// its own so that no frame ever waits for it; the main thread takes the answer
// at its next look at the events.
struct ThemeReader {
    std::mutex lock;
    std::condition_variable done;
    std::thread thread;
    bool running = false;
    bool have_answer = false;  // a read has finished since the start
    int32_t dark = 0;
    std::atomic<bool> changed{false};  // a read finished with an answer not yet reported
};
extern ThemeReader theme;

constexpr const char* kBoxHelperOption = "--dravone64-message-box";

// The queue of buffers the device plays, shared with the audio thread.
extern DeviceQueue audio_queue;

// Helper programs (desktop_programs.cpp).
bool on_path(const char* name);
int spawn_plain(pid_t* pid, const char* file, posix_spawn_file_actions_t* actions, char* const argv[],
                bool own_group = false);
int run_program(const std::vector<std::string>& args, int timeout_ms, std::string* output, bool modal = false);
void reap_helpers();

// Time, the program's folders and the signals (desktop.cpp).
int64_t d_counter_now();
int64_t d_counter_frequency();
uint32_t d_tick_ms();
void d_wait(int32_t timeout_ms);
std::string d_exe_folder();
std::string d_config_home();

// Message boxes and the folder picker (desktop_boxes.cpp).
int show_box(const char* text, int32_t kind, bool dark, SDL_Window* parent);
int32_t d_message_box(const char* text, int32_t kind, int32_t owned, int32_t dark);
int32_t d_folder_picker_available();
int32_t d_pick_folder(const char* title, std::string* folder);
[[noreturn]] void message_box_helper(int argc, char** argv);

// Monitors and the window (desktop_window.cpp).
int32_t d_work_area(HostRect* area);
int32_t d_rect_on_monitor(HostRect outer);
int32_t d_window_monitor(HostRect* bounds);
void note_normal_rect();
int32_t d_window_create(const char* title, HostRect client);
void d_window_destroy();
void d_window_show(int32_t maximized);
void d_window_client_size(int32_t* w, int32_t* h);
void d_window_frame(int32_t* w, int32_t* h);
int32_t d_window_placement(HostRect* normal, int32_t* maximized);
void d_window_set_placement(HostRect normal, int32_t maximized);
int32_t d_window_set_fullscreen(int32_t on);
void d_window_present(const uint32_t* pixels, int32_t w, int32_t h);
uint32_t* d_window_surface(int32_t w, int32_t h);
void d_window_present_surface();
#ifdef DRAVONE_HAVE_X11
int x_error_noted(Display*, XErrorEvent* error);
#endif
void d_window_set_title_dark(int32_t dark);
void d_set_cursor_visible(int32_t visible);
void d_set_mouse_capture(int32_t on);

// Events and game controllers (desktop_input.cpp).
int32_t d_quit_signalled();
int32_t d_poll_event(HostEvent* e);
uint32_t d_key_character(uint32_t scan_index);
int32_t d_pad_load();
int32_t d_pad_get_state(int32_t slot, PadState* state);

// Audio (desktop_audio.cpp).
void wake_main_thread();
int32_t d_audio_open();
int32_t d_audio_write(AudioBuffer* buffer);
void d_audio_pause();
void d_audio_restart();
void d_audio_reset();
void d_audio_close();
int32_t d_audio_wanted();
int32_t d_audio_lost();
int32_t d_audio_given_up();
const char* d_audio_failure();

// The theme and web addresses (desktop_theme.cpp).
void theme_request();
int32_t d_theme_dark();
void d_open_url(const char* url);

}  // namespace desktop
