// The desktop backend's light or dark theme, read in the background, and the
// opening of web addresses.
#include "host/desktop/desktop_backend.h"

namespace desktop {

// ---- Theme and web addresses -------------------------------------------------------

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

}  // namespace desktop
