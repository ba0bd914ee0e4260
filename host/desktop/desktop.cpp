#include "host/desktop/desktop.h"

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
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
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

namespace {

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
Desktop desk;
// Held while another thread sends a wake-up, and while the window goes: SDL
// sends a wake-up to the window the main thread waits on, and one sent to a
// window that has just been destroyed is an error of the window system.
std::mutex wake_lock;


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
ThemeReader theme;

constexpr const char* kBoxHelperOption = "--dravone64-message-box";

void theme_request();
void wake_main_thread();

// The queue of buffers the device plays, shared with the audio thread.
DeviceQueue audio_queue;

// ---- Helper programs -------------------------------------------------------------

// Whether a program of that name is on the PATH.
bool on_path(const char* name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string full = dir + "/" + name;
            struct stat st;
            if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0)
                return true;
        }
        start = end + 1;
    }
    return false;
}

// Runs a program without a shell (its arguments are passed as they are, never
// interpreted) and collects its standard output. Waits at most timeout_ms
// (negative: as long as it runs). Answers its exit status, -1 when it could not
// start or was stopped.
// Starts a program with the signal mask and dispositions of a fresh process
// (this one keeps SIGTERM and SIGINT blocked for its signal thread); with
// `own_group`, in a process group of its own, so that it can be ended together
// with whatever it started.
int spawn_plain(pid_t* pid, const char* file, posix_spawn_file_actions_t* actions, char* const argv[],
                bool own_group = false) {
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (own_group) {
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&attr, 0);
    }
    posix_spawnattr_setflags(&attr, flags);
    int r = posix_spawnp(pid, file, actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    return r;
}

// Runs a program without a shell (its arguments are passed as they are, never
// interpreted) and collects its standard output. Waits at most timeout_ms
// (negative: as long as it runs). A `modal` program (a message box, the folder
// picker) is ended when the program is asked to quit. Answers its exit status,
// -1 when it could not start or was stopped.
int run_program(const std::vector<std::string>& args, int timeout_ms, std::string* output, bool modal = false) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    int r = spawn_plain(&pid, argv[0], &actions, argv.data(), modal);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (r != 0) {
        close(fds[0]);
        return -1;
    }
    if (modal) {
        desk.modal_child = pid;
        // A signal that came just before the child was noted ends it here.
        if (desk.quit_signal) kill(-pid, SIGTERM);
    }
    uint32_t start = SDL_GetTicks();
    char buffer[4096];
    bool stopped_early = false;
    for (;;) {
        int wait_ms = -1;
        if (timeout_ms >= 0) {
            uint32_t spent = SDL_GetTicks() - start;
            if (spent >= static_cast<uint32_t>(timeout_ms)) {
                kill(pid, SIGKILL);
                stopped_early = true;
                break;
            }
            wait_ms = timeout_ms - static_cast<int>(spent);
        }
        struct pollfd p = {fds[0], POLLIN, 0};
        int n = poll(&p, 1, wait_ms);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) continue;
        ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        if (output && output->size() < 65536) output->append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    // A helper that closed its output may still be running: with a time limit it
    // is waited for only until the limit, then stopped.
    int status = 0;
    while (timeout_ms >= 0 && !stopped_early) {
        pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        if (w < 0 && errno != EINTR) break;
        if (SDL_GetTicks() - start >= static_cast<uint32_t>(timeout_ms)) {
            kill(pid, SIGKILL);
            stopped_early = true;
            break;
        }
        SDL_Delay(5);
    }
    if (timeout_ms < 0 || stopped_early)
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    if (modal) desk.modal_child = 0;
    if (stopped_early || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void reap_helpers() {
    for (size_t i = 0; i < desk.helpers.size();) {
        int status;
        if (waitpid(desk.helpers[i], &status, WNOHANG) != 0) desk.helpers.erase(desk.helpers.begin() + i);
        else ++i;
    }
}

// ---- Test log: how freely the program could run --------------------------------------

// What keeps the program from running when it wants to, summed from the window's
// opening to its closing: its threads' time waiting for a processor, and the
// machine's time stolen by a hypervisor. The end-to-end test uses it to tell a
// loaded machine from a pacing fault.
struct LoadSample {
    bool ok = false;
    uint64_t run_wait_ns = 0;  // all threads: runnable but not running
    uint64_t steal_ticks = 0;  // all processors
    uint64_t all_ticks = 0;
};
LoadSample load_at_show;

LoadSample load_sample() {
    LoadSample s;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return s;
    s.ok = true;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::string path = std::string("/proc/self/task/") + e->d_name + "/schedstat";
        FILE* f = std::fopen(path.c_str(), "r");
        if (!f) continue;  // the thread has just ended
        unsigned long long on_cpu = 0, waiting = 0;
        if (std::fscanf(f, "%llu %llu", &on_cpu, &waiting) == 2) s.run_wait_ns += waiting;
        else s.ok = false;
        std::fclose(f);
    }
    closedir(dir);
    FILE* f = std::fopen("/proc/stat", "r");
    unsigned long long t[8] = {};
    if (!f || std::fscanf(f, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &t[0], &t[1], &t[2], &t[3], &t[4],
                          &t[5], &t[6], &t[7]) != 8)
        s.ok = false;
    if (f) std::fclose(f);
    for (unsigned long long v : t) s.all_ticks += v;
    s.steal_ticks = t[7];
    return s;
}

void log_load() {
    LoadSample now = load_sample();
    const LoadSample& was = load_at_show;
    // A thread that ended in between takes its count with it: then nothing is known.
    if (!now.ok || !was.ok || now.run_wait_ns < was.run_wait_ns || now.all_ticks <= was.all_ticks) {
        std::fprintf(stderr, "load: unknown\n");
        return;
    }
    std::fprintf(stderr, "load: waited %llu ms for a processor, %llu ms for the display; %llu%% of the machine stolen\n",
                 static_cast<unsigned long long>((now.run_wait_ns - was.run_wait_ns) / 1000000),
                 static_cast<unsigned long long>(desk.present_ns / 1000000),
                 static_cast<unsigned long long>((now.steal_ticks - was.steal_ticks) * 100 /
                                                 (now.all_ticks - was.all_ticks)));
}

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

// ---- Message boxes and the folder picker ----------------------------------------

const char* kind_name(int32_t kind) {
    switch (kind) {
    case kBoxOkWarning: return "warning";
    case kBoxOkInformation: return "information";
    case kBoxOkError: return "error";
    default: return "question";
    }
}

// The colours of a message box in the light or dark theme, as the menu and the
// About box have them.
SDL_MessageBoxColorScheme box_colours(bool dark) {
    SDL_MessageBoxColorScheme c;
    auto set = [&](int i, uint32_t rgb) {
        c.colors[i] = {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb)};
    };
    set(SDL_MESSAGEBOX_COLOR_BACKGROUND, dark ? 0x202020 : 0xF0F0F0);
    set(SDL_MESSAGEBOX_COLOR_TEXT, dark ? 0xFFFFFF : 0x000000);
    set(SDL_MESSAGEBOX_COLOR_BUTTON_BORDER, dark ? 0x646464 : 0xADADAD);
    set(SDL_MESSAGEBOX_COLOR_BUTTON_BACKGROUND, dark ? 0x3C3C3C : 0xE1E1E1);
    set(SDL_MESSAGEBOX_COLOR_BUTTON_SELECTED, dark ? 0x2D2D2D : 0xCCE4F7);
    return c;
}

// Shows one box in this process and answers 1 for OK or Yes, 0 for No or a
// closed box, -1 when no box could be shown.
int show_box(const char* text, int32_t kind, bool dark, SDL_Window* parent) {
    uint32_t flags = kind == kBoxOkError ? SDL_MESSAGEBOX_ERROR
                     : kind == kBoxOkInformation ? SDL_MESSAGEBOX_INFORMATION
                                                 : SDL_MESSAGEBOX_WARNING;
    const SDL_MessageBoxColorScheme colours = box_colours(dark);
    const SDL_MessageBoxButtonData ok[1] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"}};
    const SDL_MessageBoxButtonData yes_no[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    bool question = kind == kBoxYesNoWarning;
    SDL_MessageBoxData data = {flags, parent, kProgramTitle, text, question ? 2 : 1, question ? yes_no : ok, &colours};
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return -1;
    return pressed == 1 ? 1 : 0;
}

// A message box is shown by this program run again as a helper, so that the
// box can be closed from here when the program is asked to end while it is open
// (the window system's box has its own loop, which nothing else can leave).
int32_t d_message_box(const char* text, int32_t kind, int32_t owned, int32_t dark) {
    if (desk.test_log) {
        std::fprintf(stderr, "message box (%s%s): %s\n", kind_name(kind), dark ? ", dark" : "", text);
        std::fflush(stderr);
        return kind == kBoxYesNoWarning ? kBoxNo : kBoxYes;
    }
    if (desk.quit_signal) return kBoxNo;
    int answer = -1;
    if (!desk.exe_path.empty()) {
        int status = run_program({desk.exe_path, kBoxHelperOption, std::to_string(kind), dark ? "1" : "0", text},
                                 -1, nullptr, true);
        if (desk.quit_signal) return kBoxNo;
        answer = status == 0 ? 0 : status == 1 ? 1 : -1;
    }
    if (answer < 0) answer = show_box(text, kind, dark != 0, owned ? desk.window : nullptr);
    if (answer < 0) {
        std::fprintf(stderr, "%s\n", text);
        return kind == kBoxYesNoWarning ? kBoxNo : kBoxYes;
    }
    return answer == 1 ? kBoxYes : kBoxNo;
}

int32_t d_folder_picker_available() { return on_path("zenity") || on_path("kdialog") ? 1 : 0; }

int32_t d_pick_folder(const char* title, std::string* folder) {
    if (desk.test_log && d_folder_picker_available()) {
        std::fprintf(stderr, "folder picker: %s (answered: cancelled)\n", title);
        return kPickCancelled;
    }
    std::vector<std::string> args;
    if (on_path("zenity"))
        args = {"zenity", "--file-selection", "--directory", std::string("--title=") + title};
    else if (on_path("kdialog"))
        args = {"kdialog", "--title", title, "--getexistingdirectory"};
    else
        return kPickUnavailable;
    std::string out;
    if (run_program(args, -1, &out, true) != 0 || desk.quit_signal) return kPickCancelled;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    if (out.empty() || out[0] != '/') return kPickCancelled;
    *folder = out;
    return kPickChosen;
}

// ---- Monitors and the window -------------------------------------------------------

int32_t d_work_area(HostRect* area) {
    SDL_Rect r;
    if (!desk.video || SDL_GetDisplayUsableBounds(0, &r) != 0) return 0;
    *area = {r.x, r.y, r.w, r.h};
    return 1;
}

int32_t d_rect_on_monitor(HostRect outer) {
    if (!desk.video) return 0;
    int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect m;
        if (SDL_GetDisplayBounds(i, &m) != 0) continue;
        // In 64 bits: a saved position may be anything the settings file held.
        int64_t x = outer.x, y = outer.y;
        if (x < int64_t{m.x} + m.w && x + outer.w > m.x && y < int64_t{m.y} + m.h && y + outer.h > m.y) return 1;
    }
    return 0;
}

int32_t d_window_monitor(HostRect* bounds) {
    if (!desk.window) return 0;
    int index = SDL_GetWindowDisplayIndex(desk.window);
    SDL_Rect m;
    if (index < 0 || SDL_GetDisplayBounds(index, &m) != 0) return 0;
    *bounds = {m.x, m.y, m.w, m.h};
    return 1;
}

bool window_plain() {
    uint32_t f = SDL_GetWindowFlags(desk.window);
    return !(f & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP));
}

// Positions here are those of the window's outer frame (what the settings keep
// and the shell places), while SDL places and reports the client area: the two
// differ by the frame's left and top borders, which are known once the window
// is shown (0 before, and without a window manager).
void frame_borders(int* left, int* top) {
    int t = 0, l = 0, b = 0, r = 0;
    if (!desk.window || SDL_GetWindowBordersSize(desk.window, &t, &l, &b, &r) != 0) t = l = 0;
    *left = l;
    *top = t;
}

void outer_position(int* x, int* y) {
    int left, top;
    frame_borders(&left, &top);
    SDL_GetWindowPosition(desk.window, x, y);
    *x -= left;
    *y -= top;
}

// Moves the window so that its frame's top-left corner is at x, y.
void place_outer(int x, int y) {
    int left, top;
    frame_borders(&left, &top);
    SDL_SetWindowPosition(desk.window, x + left, y + top);
}

void note_normal_rect() {
    if (!desk.window || !window_plain()) return;
    outer_position(&desk.normal.x, &desk.normal.y);
    SDL_GetWindowSize(desk.window, &desk.normal.w, &desk.normal.h);
}

int32_t d_window_create(const char* title, HostRect client) {
    if (!desk.video) return 0;
    // Created at the frame's place: a window manager puts a new window's frame
    // there (the client area lands below the title bar).
    desk.window = SDL_CreateWindow(title, client.x, client.y, client.w, client.h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!desk.window) return 0;
    SDL_SetWindowMinimumSize(desk.window, 320, 200);
    SDL_StopTextInput();  // keys are read as keys; no text input or input method
    desk.normal = client;
#ifdef DRAVONE_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (desk.wake_fd >= 0 && SDL_GetWindowWMInfo(desk.window, &info) && info.subsystem == SDL_SYSWM_X11) {
        std::lock_guard<std::mutex> guard(wake_lock);
        desk.wait_display = info.info.x11.display;
    }
#endif
    return 1;
}

void d_window_destroy() {
    if (!desk.window) return;
    {
        // From here on the main thread is woken by its waits' timeouts only.
        std::lock_guard<std::mutex> guard(wake_lock);
        desk.events_alive = false;
#ifdef DRAVONE_HAVE_X11
        desk.wait_display = nullptr;
#endif
    }
    SDL_DestroyWindow(desk.window);
    desk.window = nullptr;
    if (desk.test_log) {
        std::fprintf(stderr, "window closed after %llu emulated and %llu presented frames in %u ms\n",
                     static_cast<unsigned long long>(frames_run), static_cast<unsigned long long>(desk.presents),
                     SDL_GetTicks() - desk.shown_at);
        if (desk.settled_at)
            std::fprintf(stderr, "after the first 3 s: %llu frames in %u ms\n",
                         static_cast<unsigned long long>(frames_run - desk.settled_frames),
                         SDL_GetTicks() - desk.settled_at);
        log_load();
        std::fflush(stderr);
    }
}

void d_window_show(int32_t maximized) {
    SDL_ShowWindow(desk.window);
    desk.shown_at = SDL_GetTicks();
    desk.settled_at = 0;
    if (desk.test_log) {
        load_at_show = load_sample();
        desk.present_ns = 0;
    }
    // The frame is known now (the window manager tells it shortly after the
    // window appears): where the manager put the window differently (some place
    // the client area at the requested point), the frame is moved to its place.
    HostRect want = desk.normal;
    for (int i = 0; i < 20; ++i) {
        SDL_PumpEvents();
        int left, top;
        frame_borders(&left, &top);
        if (left || top) break;
        SDL_Delay(5);
    }
    int x, y;
    outer_position(&x, &y);
    if (x != want.x || y != want.y) place_outer(want.x, want.y);
    desk.normal.x = want.x;
    desk.normal.y = want.y;
    if (maximized) SDL_MaximizeWindow(desk.window);
    SDL_RaiseWindow(desk.window);
    if (desk.test_log) {
        int w, h;
        SDL_GetWindowSize(desk.window, &w, &h);
        int left, top;
        frame_borders(&left, &top);
        std::fprintf(stderr, "window open %dx%d\n", w, h);
        std::fprintf(stderr, "window frame: left %d, top %d\n", left, top);
        std::fflush(stderr);
    }
}

void d_window_client_size(int32_t* w, int32_t* h) {
    *w = *h = 0;
    if (!desk.window) return;
    if (SDL_GetWindowFlags(desk.window) & SDL_WINDOW_MINIMIZED) return;
    SDL_GetWindowSizeInPixels(desk.window, w, h);
}

void d_window_frame(int32_t* w, int32_t* h) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (desk.window) SDL_GetWindowBordersSize(desk.window, &top, &left, &bottom, &right);
    *w = left + right;
    *h = top + bottom;
}

// SDL's copy of the window's place, size and state follows the window system's
// events as they are read; none are read while a message box is open, so a
// window moved meanwhile is read from the window system itself.
void read_window_now() {
    SDL_PumpEvents();  // the events waiting: size and state
    note_normal_rect();
#ifdef DRAVONE_HAVE_X11
    if (!window_plain()) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(desk.window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    Window child;
    int x = 0, y = 0;
    if (!XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return;
    int left, top;
    frame_borders(&left, &top);
    desk.normal.x = x - left;
    desk.normal.y = y - top;
#endif
}

int32_t d_window_placement(HostRect* normal, int32_t* maximized) {
    if (!desk.window) return 0;
    read_window_now();
    *normal = desk.normal;
    *maximized = (SDL_GetWindowFlags(desk.window) & SDL_WINDOW_MAXIMIZED) ? 1 : 0;
    return 1;
}

void d_window_set_placement(HostRect normal, int32_t maximized) {
    if (!desk.window) return;
    SDL_RestoreWindow(desk.window);
    SDL_SetWindowSize(desk.window, normal.w, normal.h);
    place_outer(normal.x, normal.y);
    desk.normal = normal;
    if (maximized) SDL_MaximizeWindow(desk.window);
}

int32_t d_window_set_fullscreen(int32_t on) {
    if (!desk.window) return 0;
    return SDL_SetWindowFullscreen(desk.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0 ? 1 : 0;
}

// The test log's count of frames after the first 3 s starts at the first look
// at the window then: a present, or the shell's ask for the surface at each
// frame it may show (an unchanged picture is not presented again).
void note_settled() {
    if (desk.test_log && !desk.settled_at && SDL_GetTicks() - desk.shown_at >= 3000) {
        desk.settled_at = SDL_GetTicks();
        desk.settled_frames = frames_run;
    }
}

// Counts a present that began at `start` for the test log.
void note_present(uint64_t start) {
    ++desk.presents;
    note_settled();
    desk.present_ns += (SDL_GetPerformanceCounter() - start) * 1000000000ull / SDL_GetPerformanceFrequency();
}

void d_window_present(const uint32_t* pixels, int32_t w, int32_t h) {
    if (!desk.window) return;
    SDL_Surface* surface = SDL_GetWindowSurface(desk.window);
    if (!surface) return;
    int cw = w < surface->w ? w : surface->w;
    int ch = h < surface->h ? h : surface->h;
    if (cw <= 0 || ch <= 0) return;
    uint64_t start = SDL_GetPerformanceCounter();
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    SDL_ConvertPixels(cw, ch, SDL_PIXELFORMAT_XRGB8888, pixels, w * 4, surface->format->format,
                      surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(desk.window);
    note_present(start);
}

// The window surface, for the shell to draw into, when it is of the shell's
// own pixel format and of the client's size with rows w pixels apart: then no
// copy of the picture follows the scaling.
uint32_t* d_window_surface(int32_t w, int32_t h) {
    if (!desk.window) return nullptr;
    note_settled();
    SDL_Surface* surface = SDL_GetWindowSurface(desk.window);
    bool usable = surface && !SDL_MUSTLOCK(surface) && surface->format->format == SDL_PIXELFORMAT_XRGB8888 &&
                  surface->w == w && surface->h == h && surface->pitch == w * 4;
    if (desk.test_log && surface && (surface->w != desk.logged_surface_w || surface->h != desk.logged_surface_h)) {
        desk.logged_surface_w = surface->w;
        desk.logged_surface_h = surface->h;
        std::fprintf(stderr, "window surface %dx%d, %s: %s\n", surface->w, surface->h,
                     SDL_GetPixelFormatName(surface->format->format), usable ? "drawn into" : "copied into");
        std::fflush(stderr);
    }
    return usable ? static_cast<uint32_t*>(surface->pixels) : nullptr;
}

void d_window_present_surface() {
    if (!desk.window) return;
    uint64_t start = SDL_GetPerformanceCounter();
    SDL_UpdateWindowSurface(desk.window);
    note_present(start);
}

#ifdef DRAVONE_HAVE_X11
// The window system answers a request about a window that has gone (a wake-up
// or a property change crossing the window's closing) with an error, which
// Xlib's own handler answers by ending the program. Such an error changes
// nothing the program relies on: it is noted in the test log and passed over.
int x_error_noted(Display*, XErrorEvent* error) {
    if (desk.test_log) {
        std::fprintf(stderr, "window system error %d on request %d passed over\n", error->error_code,
                     error->request_code);
        std::fflush(stderr);
    }
    return 0;
}
#endif

// Asks the window manager for the dark or light variant of the title bar, where
// the window system has such a property (X11 with a GTK-aware manager).
void d_window_set_title_dark(int32_t dark) {
    if (!desk.window) return;
#ifdef DRAVONE_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(desk.window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    Atom variant = XInternAtom(display, "_GTK_THEME_VARIANT", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const char* value = dark ? "dark" : "light";
    XChangeProperty(display, info.info.x11.window, variant, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value), static_cast<int>(std::strlen(value)));
    XFlush(display);
#else
    (void)dark;
#endif
}

void d_set_cursor_visible(int32_t visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
void d_set_mouse_capture(int32_t on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

// ---- Events ----------------------------------------------------------------------------

uint32_t button_bit(uint8_t sdl_button) {
    return sdl_button == SDL_BUTTON_LEFT ? kMouseLeft : sdl_button == SDL_BUTTON_RIGHT ? kMouseRight : 0;
}

bool translate(const SDL_Event& s, HostEvent* e) {
    *e = HostEvent{};
    switch (s.type) {
    case SDL_QUIT: e->kind = kEventClose; return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        e->kind = kEventKey;
        e->pressed = s.type == SDL_KEYDOWN;
        e->repeat = s.key.repeat != 0;
        e->alt = (s.key.keysym.mod & KMOD_ALT) != 0;
        e->pause = s.key.keysym.scancode == SDL_SCANCODE_PAUSE;
        e->scan_index = e->pause ? 0x45 : host_usb_to_scan_index(s.key.keysym.scancode);
        return true;
    case SDL_MOUSEMOTION:
        e->kind = kEventMouseMove;
        e->x = s.motion.x;
        e->y = s.motion.y;
        e->buttons = desk.buttons;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        uint32_t bit = button_bit(s.button.button);
        if (!bit) return false;
        if (s.type == SDL_MOUSEBUTTONDOWN) desk.buttons |= bit;
        else desk.buttons &= ~bit;
        e->kind = kEventMouseButton;
        e->x = s.button.x;
        e->y = s.button.y;
        e->button = bit;
        e->buttons = desk.buttons;
        return true;
    }
    case SDL_MOUSEWHEEL:
        e->kind = kEventMouseWheel;
        e->wheel = s.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -s.wheel.y : s.wheel.y;
        SDL_GetMouseState(&e->x, &e->y);
        return true;
    case SDL_AUDIODEVICEREMOVED:
        if (!s.adevice.iscapture && s.adevice.which == desk.audio) desk.audio_gone = true;
        return false;
    case SDL_WINDOWEVENT:
        switch (s.window.event) {
        case SDL_WINDOWEVENT_CLOSE: e->kind = kEventClose; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            note_normal_rect();
            e->kind = kEventResized;
            e->x = s.window.data1;
            e->y = s.window.data2;
            return true;
        case SDL_WINDOWEVENT_MOVED:
            note_normal_rect();
            e->kind = kEventMoved;
            e->x = s.window.data1;
            e->y = s.window.data2;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED: e->kind = kEventMinimized; return true;
        case SDL_WINDOWEVENT_MAXIMIZED: e->kind = kEventMaximized; return true;
        case SDL_WINDOWEVENT_RESTORED: e->kind = kEventRestored; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: e->kind = kEventFocusLost; return true;
        // The desktop sends no notice when its light or dark choice changes; it is
        // read again (in the background) whenever the window comes back to the front.
        case SDL_WINDOWEVENT_FOCUS_GAINED: theme_request(); return false;
        case SDL_WINDOWEVENT_EXPOSED: e->kind = kEventExpose; return true;
        default: return false;
        }
    default:
        if (s.type == desk.wake_event) desk.wake_pending = false;
        return false;
    }
}

int32_t d_quit_signalled() { return desk.quit_signal ? 1 : 0; }

int32_t d_poll_event(HostEvent* e) {
    if (!desk.helpers.empty()) reap_helpers();
    if (desk.quit_signal && !desk.close_reported) {
        desk.close_reported = true;
        *e = HostEvent{};
        e->kind = kEventClose;
        return 1;
    }
    if (theme.changed.exchange(false)) {
        *e = HostEvent{};
        e->kind = kEventThemeChanged;
        return 1;
    }
    if (!desk.video) return 0;
    SDL_Event s;
    while (SDL_PollEvent(&s))
        if (translate(s, e)) return 1;
    return 0;
}

uint32_t d_key_character(uint32_t scan_index) {
    uint32_t usb = host_scan_index_to_usb(scan_index);
    if (!usb) return 0;
    SDL_Keycode k = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(usb));
    // Printable keys have their character as key code; everything else has the
    // scan-code mask bit or is a control character.
    if (k >= 32 && k < 127) return static_cast<uint32_t>(k);
    if (k >= 0xA0 && k < 0x40000000) return static_cast<uint32_t>(k);
    return 0;
}

// ---- Game controllers --------------------------------------------------------------

int32_t d_pad_load() {
    return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0 ? 1 : 0;
}

int16_t flip_axis(int16_t v) { return v == -32768 ? 32767 : static_cast<int16_t>(-v); }

int32_t d_pad_get_state(int32_t slot, PadState* state) {
    if (slot < 0 || slot > 3) return 1;
    SDL_GameController*& pad = desk.pads[slot];
    if (pad && !SDL_GameControllerGetAttached(pad)) {
        SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    if (!pad) {
        if (slot >= SDL_NumJoysticks() || !SDL_IsGameController(slot)) return 1;
        pad = SDL_GameControllerOpen(slot);
        if (!pad) return 1;
    }
    uint16_t b = 0;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) b |= 0x0001;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) b |= 0x0002;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) b |= 0x0004;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) b |= 0x0008;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A)) b |= 0x1000;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B)) b |= 0x2000;
    state->buttons = b;
    state->stick_x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    // Up is positive in the pad state, as the stick rules take it.
    state->stick_y = flip_axis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    return 0;
}

// ---- Audio --------------------------------------------------------------------------------

void wake_main_thread() {
    std::lock_guard<std::mutex> guard(wake_lock);
    if (!desk.events_alive) return;
    if (desk.wake_pending.exchange(true)) return;
#ifdef DRAVONE_HAVE_X11
    if (desk.wait_display) {
        uint64_t one = 1;
        ssize_t put = write(desk.wake_fd, &one, sizeof one);
        (void)put;  // the counter cannot fill up: it is read at every wake-up
        return;
    }
#endif
    SDL_Event e{};
    e.type = desk.wake_event;
    SDL_PushEvent(&e);
}

// The device's thread: plays the queued buffers in order and marks each one
// done as it finishes. The main thread runs the next frame once the queue is
// down to the buffers it keeps ahead: it is woken when a finished buffer
// brings the queue down to that (and by the take itself when it finds too
// little), not at every buffer.
void audio_callback(void*, Uint8* stream, int bytes) {
    if (device_queue_take(audio_queue, reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(bytes) / 4) &&
        device_queue_buffers(audio_queue) <= static_cast<uint32_t>(host_platform.audio_buffers_ahead))
        wake_main_thread();
}

// The ALSA library reports every failure (no card, no such device) on standard
// error by itself; with no sound device that is a screenful at every start.
// SDL loads the library at run time, and it is the same library loaded here,
// so its report handler is set to one that says nothing.
void alsa_silent(const char*, int, const char*, int, const char*, ...) {}

void quiet_alsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library) return;  // kept loaded: the handler lives in it
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler"));
    if (set_handler) set_handler(alsa_silent);
}

int32_t d_audio_open() {
    // The sound server's own buffer, the whole latency from our writes to the
    // speaker: read by the PulseAudio client library (also when the server is
    // PipeWire's); a value the user set is kept. The server keeps a quarter of it
    // in the device and the rest in the stream's buffer, and asks for more each
    // time a quarter has played from that: when it asks, half of the latency
    // (25 ms) is still in the buffer, the time a turn of the audio thread may
    // come late before the server runs dry.
    setenv("PULSE_LATENCY_MSEC", "50", 0);
    quiet_alsa();
    // Both PulseAudio and PipeWire's PulseAudio server keep that buffer, so the
    // PulseAudio driver is tried first, unless the user chose a driver; without
    // a server SDL's own order is tried.
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    bool opened = false;
    if (!chosen || !*chosen) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio");
        opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    }
    if (!opened && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = kAudioBufferFrames;
    want.callback = audio_callback;
    desk.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!desk.audio) return 0;
    desk.audio_gone = false;
    device_queue_open(audio_queue);
    audio_queue.wake = wake_main_thread;
    // A take may wait for the main thread only where a server's buffer lies
    // behind the device; a device of one or two blocks (ALSA, SDL's dummy) would
    // itself run dry or fall behind while it waited. It waits up to a quarter of
    // the server's latency, half of the time the server can wait for us: the
    // other half is left for a late turn of the audio thread itself.
    const char* driver = SDL_GetCurrentAudioDriver();
    const char* latency = std::getenv("PULSE_LATENCY_MSEC");
    long latency_ms = latency ? std::strtol(latency, nullptr, 10) : 0;
    if (latency_ms < 0 || latency_ms > 10000) latency_ms = 0;
    audio_queue.wait_limit_us = driver && std::strcmp(driver, "pulseaudio") == 0 ? latency_ms * 250 : 0;
    SDL_PauseAudioDevice(desk.audio, 0);
    if (desk.test_log) {
        std::fprintf(stderr, "audio: %s, %d Hz, device buffer %u frames; a take waits up to %.1f ms\n",
                     driver ? driver : "?", have.freq, static_cast<unsigned>(have.samples),
                     static_cast<double>(audio_queue.wait_limit_us) / 1000.0);
        std::fflush(stderr);
    }
    return 1;
}

int32_t d_audio_write(AudioBuffer* buffer) {
    if (!desk.audio || desk.audio_gone) return 0;
    device_queue_write(audio_queue, buffer);
    return 1;
}

void d_audio_pause() {
    if (!desk.audio) return;
    device_queue_pause(audio_queue);  // a take waiting for frames gives up first
    SDL_PauseAudioDevice(desk.audio, 1);
    device_queue_pause(audio_queue);  // and a take just before the pause is not a late turn
}
void d_audio_restart() {
    if (desk.audio) SDL_PauseAudioDevice(desk.audio, 0);
}

void d_audio_reset() { device_queue_reset(audio_queue); }

void d_audio_close() {
    if (!desk.audio) return;
    device_queue_close(audio_queue);
    SDL_CloseAudioDevice(desk.audio);  // waits for the callback to finish
    desk.audio = 0;
    d_audio_reset();
    if (desk.test_log) {
        const DeviceQueue& q = audio_queue;
        std::fprintf(stderr, "audio: closed after %u ms; %.1f ms of sound waited in the queue on average\n",
                     SDL_GetTicks(),
                     q.taken_frames ? q.waited_frame_us / 1000.0 / static_cast<double>(q.taken_frames) : 0.0);
        std::fprintf(stderr, "audio: %.1f ms of sound held for the next frame on average\n",
                     audio_out.pulled_frames
                         ? audio_out.held_frame_seconds * 1000.0 / static_cast<double>(audio_out.pulled_frames)
                         : 0.0);
        std::fprintf(stderr, "audio: longest time between two takes of the device %.1f ms; the queue ran dry %llu times\n",
                     static_cast<double>(q.longest_take_gap_us) / 1000.0, static_cast<unsigned long long>(q.dry_takes));
        std::fprintf(stderr, "audio: %llu takes waited for the next frame, the longest %.1f ms\n",
                     static_cast<unsigned long long>(q.waited_takes), static_cast<double>(q.longest_wait_us) / 1000.0);
        std::fflush(stderr);
    }
}

// Where takes do not wait (see d_audio_open) the device is always ready for more.
int32_t d_audio_wanted() { return audio_queue.wait_limit_us == 0 || device_queue_wanted(audio_queue) ? 1 : 0; }

int32_t d_audio_lost() {
    if (!desk.audio) return 1;
    return desk.audio_gone ? 1 : 0;
}

// ---- Theme and web addresses -------------------------------------------------------

void wake_main_thread();

// One read of the desktop's choice: its colour-scheme setting, or without one
// the GTK theme's name.
int32_t read_theme_now() {
    std::string scheme;
    if (on_path("gsettings"))
        run_program({"gsettings", "get", "org.gnome.desktop.interface", "color-scheme"}, 5000, &scheme);
    return host_theme_from_desktop(scheme.c_str(), std::getenv("GTK_THEME"));
}

void theme_thread() {
    uint32_t start = SDL_GetTicks();
    int32_t dark = read_theme_now();
    {
        std::lock_guard<std::mutex> guard(theme.lock);
        theme.dark = dark;
        theme.have_answer = true;
        theme.running = false;
    }
    theme.done.notify_all();
    if (desk.test_log) {
        std::fprintf(stderr, "theme read: %s after %u ms\n", dark ? "dark" : "light", SDL_GetTicks() - start);
        std::fflush(stderr);
    }
    theme.changed = true;
    wake_main_thread();
}

// Starts a read unless one is running.
void theme_request() {
    std::lock_guard<std::mutex> guard(theme.lock);
    if (theme.running) return;
    if (theme.thread.joinable()) theme.thread.join();  // the last read, finished
    theme.running = true;
    theme.thread = std::thread(theme_thread);
}

int32_t d_theme_dark() {
    std::unique_lock<std::mutex> guard(theme.lock);
    // Only before the first answer (at start-up, before any frame runs) is it
    // waited for, and not for long.
    if (!theme.have_answer && theme.running)
        theme.done.wait_for(guard, std::chrono::milliseconds(1000), [] { return theme.have_answer; });
    return theme.dark;
}

void d_open_url(const char* url) {
    if (!on_path("xdg-open")) return;
    std::vector<std::string> args = {"xdg-open", url};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (spawn_plain(&pid, "xdg-open", nullptr, argv.data()) == 0) desk.helpers.push_back(pid);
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

// The message-box helper's process; the box itself runs in a child of it (the
// window system's box is shown by a process of its own, or by a program).
pid_t box_helper_pid;

// The helper asked to end (the program ends the helper's process group when it
// is asked to quit while the box is open): the box's process ends too, and is
// reaped before the helper goes, so that nothing is left behind unreaped.
void box_helper_ended(int sig) {
    if (getpid() != box_helper_pid) _exit(128 + sig);  // the box's own process
    kill(0, sig);  // the whole group, should the helper alone have been asked
    int status;
    for (;;) {
        pid_t r = waitpid(-1, &status, 0);
        if (r < 0 && errno != EINTR) break;
    }
    _exit(128 + sig);
}

// The message-box helper: this program started with the helper option, a box
// kind, the theme and the text. Its exit status is the answer.
[[noreturn]] void message_box_helper(int argc, char** argv) {
    if (argc < 5) _exit(2);
    box_helper_pid = getpid();
    struct sigaction ended {};
    ended.sa_handler = box_helper_ended;
    sigemptyset(&ended.sa_mask);
    sigaction(SIGTERM, &ended, nullptr);
    sigaction(SIGINT, &ended, nullptr);
    int answer = show_box(argv[4], std::atoi(argv[2]), argv[3][0] == '1', nullptr);
    _exit(answer < 0 ? 2 : answer);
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

}  // namespace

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
    SDL_Quit();
    if (desk.wake_fd >= 0) close(desk.wake_fd);
    desk.wake_fd = -1;
}
