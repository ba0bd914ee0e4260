// The desktop backend on SDL2: its state, its install and shutdown, time and
// waiting, the program's folders, and the signals that ask it to end.
#include "host/desktop/desktop.h"

#include "host/desktop/desktop_backend.h"

namespace desktop {

Desktop desk;
std::mutex wake_lock;
ThemeReader theme;
DeviceQueue audio_queue;

// ---- Time and waiting -------------------------------------------------------------

int64_t d_counter_now() { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
int64_t d_counter_frequency() { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }
uint32_t d_tick_ms() { return SDL_GetTicks(); }

#ifdef DRAVONE_HAVE_X11
// Waits for the window system's next event, a wake-up or the timeout. Events
// already read from the connection are not seen by a poll of it: with any
// waiting (the requests sent out first) it returns at once.
void x11_wait(Display* display, int32_t timeout_ms) {
    if (XPending(display) > 0) return;
    struct pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {desk.wake_fd, POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) > 0 && (fds[1].revents & POLLIN)) {
        uint64_t count;
        ssize_t got = read(desk.wake_fd, &count, sizeof count);
        (void)got;  // readable: the read takes the whole count
        // Cleared after the read: a wake-up that finds it still set comes
        // before the main thread looks at what it was woken for.
        desk.wake_pending = false;
    }
}
#endif

void d_wait(int32_t timeout_ms) {
    if (!desk.video) {
        SDL_Delay(timeout_ms < 0 ? 20 : static_cast<uint32_t>(timeout_ms));
        return;
    }
#ifdef DRAVONE_HAVE_X11
    // Only the main thread sets or clears it.
    if (desk.wait_display) {
        x11_wait(desk.wait_display, timeout_ms);
        return;
    }
#endif
    if (timeout_ms < 0) SDL_WaitEvent(nullptr);
    else SDL_WaitEventTimeout(nullptr, timeout_ms);
}

// ---- Paths ---------------------------------------------------------------------------

std::string d_exe_folder() {
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return std::string();  // unknown: the settings go to the configuration folder
        if (static_cast<size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(n));
            // A path that is not absolute names no folder that can be found again.
            if (path.empty() || path[0] != '/') return std::string();
            size_t slash = path.rfind('/');
            return slash == 0 ? "/" : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string d_config_home() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config";
    return std::string();
}

// SIGTERM and SIGINT are taken by a thread of their own: it notes the request,
// ends a message box or folder picker that is open, and wakes the main thread,
// which then closes the window in order. A second one ends the program at once.
void signal_thread(sigset_t signals) {
    int count = 0;
    for (;;) {
        int sig = 0;
        if (sigwait(&signals, &sig) != 0) continue;
        if (++count > 1) {
            signal(sig, SIG_DFL);
            pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
            raise(sig);
            _exit(128 + sig);
        }
        desk.quit_signal = true;
        // The box or picker with all it started (the box may run in a child of
        // its own): its process group.
        pid_t child = desk.modal_child;
        if (child > 0) kill(-child, SIGTERM);
        wake_main_thread();
    }
}

void start_signal_thread() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    // A SIGINT ignored from the start (a program started in the background by
    // a shell) stays ignored.
    struct sigaction old_int;
    if (sigaction(SIGINT, nullptr, &old_int) != 0 || old_int.sa_handler != SIG_IGN) sigaddset(&signals, SIGINT);
    // Blocked before any other thread exists, so that every thread (SDL's too)
    // leaves them to the signal thread.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread(signal_thread, signals).detach();
}

// Whether the environment's SDL_VIDEODRIVER (a name, or names separated by
// commas) names `driver`.
bool video_driver_asked(const char* driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked || !driver) return false;
    std::string list = asked;
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(',', start);
        std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (SDL_strcasecmp(name.c_str(), driver) == 0) return true;
        if (comma == std::string::npos) return false;
        start = comma + 1;
    }
}

}  // namespace desktop

using namespace desktop;

int desktop_install(int argc, char** argv) {
    if (argc >= 2 && argv && argv[1] && !std::strcmp(argv[1], kBoxHelperOption)) message_box_helper(argc, argv);
    const char* log = std::getenv("DRAVONE64_TEST_LOG");
    desk.test_log = log && log[0] == '1';
    start_signal_thread();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    {
        std::vector<char> buffer(4096);
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
        if (n > 0 && buffer[0] == '/') desk.exe_path.assign(buffer.data(), static_cast<size_t>(n));
    }
    theme_request();  // the first read runs while the program starts
    SDL_SetHint(SDL_HINT_APP_NAME, kProgramTitle);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, kProgramTitle);
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The picture is drawn by the shell; the window system only copies it, without
    // going through a (possibly software) 3D renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#ifdef DRAVONE_HAVE_X11
    // Also before SDL opens its connections: SDL keeps the handler it finds and
    // puts it back when it closes them, and the errors of its second connection
    // (the one its wake-ups are sent on, which it never reads) are read only at
    // that close. The default handler would end the program there with exit 1.
    XSetErrorHandler(x_error_noted);
#endif
    desk.video = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!desk.video) {
        std::fprintf(stderr, "Dravone 64rov: no display (%s)\n", SDL_GetError());
        return 0;
    }
    // Without a display SDL falls back to a driver that draws nowhere: the
    // program would run unseen until killed. Only when asked for by name is it used.
    const char* current = SDL_GetCurrentVideoDriver();
    if (current && (SDL_strcasecmp(current, "offscreen") == 0 || SDL_strcasecmp(current, "dummy") == 0) &&
        !video_driver_asked(current)) {
        std::fprintf(stderr,
                     "Dravone 64rov: no display (SDL found only its \"%s\" video driver, which shows nothing). "
                     "Start it on a desktop, or set DISPLAY or WAYLAND_DISPLAY to one.\n",
                     current);
        SDL_Quit();
        desk.video = false;
        return 0;
    }
#ifdef DRAVONE_HAVE_X11
    const char* video_driver = desk.video ? SDL_GetCurrentVideoDriver() : nullptr;
    if (video_driver && std::strcmp(video_driver, "x11") == 0) XSetErrorHandler(x_error_noted);
#endif
    desk.wake_event = SDL_RegisterEvents(1);
    desk.wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    desk.events_alive = desk.wake_event != static_cast<uint32_t>(-1);
    HostPlatform p{};
    p.counter_now = d_counter_now;
    p.counter_frequency = d_counter_frequency;
    p.tick_ms = d_tick_ms;
    p.wait = d_wait;
    p.exe_folder = d_exe_folder;
    p.config_home = d_config_home;
    p.message_box = d_message_box;
    p.pick_folder = d_pick_folder;
    p.folder_picker_available = d_folder_picker_available;
    p.quit_signalled = d_quit_signalled;
    p.work_area = d_work_area;
    p.rect_on_monitor = d_rect_on_monitor;
    p.window_monitor = d_window_monitor;
    p.window_create = d_window_create;
    p.window_destroy = d_window_destroy;
    p.window_show = d_window_show;
    p.window_client_size = d_window_client_size;
    p.window_frame = d_window_frame;
    p.window_placement = d_window_placement;
    p.window_set_placement = d_window_set_placement;
    p.window_set_fullscreen = d_window_set_fullscreen;
    p.window_present = d_window_present;
    p.window_surface = d_window_surface;
    p.window_present_surface = d_window_present_surface;
    p.window_set_title_dark = d_window_set_title_dark;
    p.set_cursor_visible = d_set_cursor_visible;
    p.set_mouse_capture = d_set_mouse_capture;
    p.poll_event = d_poll_event;
    p.key_character = d_key_character;
    p.pad_load = d_pad_load;
    p.pad_get_state = d_pad_get_state;
    p.audio_open = d_audio_open;
    p.audio_write = d_audio_write;
    p.audio_pause = d_audio_pause;
    p.audio_restart = d_audio_restart;
    p.audio_reset = d_audio_reset;
    p.audio_close = d_audio_close;
    p.audio_lost = d_audio_lost;
    p.audio_wanted = d_audio_wanted;
    p.audio_failure = d_audio_failure;
    p.audio_given_up = d_audio_given_up;
    // The sound server's buffer (see d_audio_open) covers a late turn of the
    // audio thread and of the main thread: the next frame runs when the device
    // asks for more than the queue holds, and the device's take waits for it.
    p.audio_buffers_ahead = 0;
    p.theme_dark = d_theme_dark;
    p.open_url = d_open_url;
    return host_platform_install(p);
}

void desktop_shutdown() {
    if (desk.audio) d_audio_close();
    for (SDL_GameController*& pad : desk.pads)
        if (pad) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
    if (desk.window) d_window_destroy();
    reap_helpers();
    {
        std::unique_lock<std::mutex> guard(theme.lock);
        if (theme.thread.joinable()) {
            guard.unlock();
            theme.thread.join();
        }
    }
    desk.events_alive = false;
    // A device that would not close holds the audio subsystem's shutdown as it
    // held the close: the rest is shut down, and the process's end takes it.
    if (desk.audio_abandoned) SDL_QuitSubSystem(SDL_INIT_EVERYTHING & ~static_cast<Uint32>(SDL_INIT_AUDIO));
    else SDL_Quit();
    if (desk.wake_fd >= 0) close(desk.wake_fd);
    desk.wake_fd = -1;
}
