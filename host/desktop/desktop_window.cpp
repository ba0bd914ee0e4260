// The desktop backend's monitors and window: placement, full screen, presenting
// and the title bar; and the test log of how freely the program could run.
#include "host/desktop/desktop_backend.h"

namespace desktop {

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

}  // namespace desktop
