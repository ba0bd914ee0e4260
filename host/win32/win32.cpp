// The Windows backend on the Win32 API: its state, its install and shutdown,
// time and waiting, the settings folders, and folder names as this system
// compares them.
#include "host/win32/win32_backend.h"

namespace win32_backend {

Win32 w32;

// ---- Time and waiting -----------------------------------------------------------------

int64_t w_counter_now() {
    LARGE_INTEGER v;
    QueryPerformanceCounter(&v);
    return v.QuadPart;
}
int64_t w_counter_frequency() {
    LARGE_INTEGER v;
    QueryPerformanceFrequency(&v);
    return v.QuadPart;
}
uint32_t w_tick_ms() { return GetTickCount(); }

void w_wait(int32_t timeout_ms) {
    if (!w32.events.empty()) return;
    if (timeout_ms < 0) {
        WaitMessage();
        return;
    }
    DWORD count = w32.wave_out && w32.wave_event ? 1 : 0;
    MsgWaitForMultipleObjects(count, count ? &w32.wave_event : nullptr, FALSE, static_cast<DWORD>(timeout_ms),
                              kWakeMask);
    take_done_flags();
}

// ---- Paths ------------------------------------------------------------------------------

// The executable's folder; empty when it cannot be known. The buffer grows
// until the whole module path fits, so that a long path is never cut.
std::string w_exe_folder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return std::string();
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        if (path.size() >= 65536) return std::string();
        path.resize(path.size() * 2);
    }
    size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos) return std::string();
    path.resize(slash);
    return win32_utf8(path.c_str());
}

// The roaming application-data folder (%APPDATA%), made when missing.
std::string w_config_home() {
    PWSTR folder = nullptr;
    std::string result;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &folder)))
        result = win32_utf8(folder);
    if (folder) CoTaskMemFree(folder);
    return result;
}

// ---- Folder names ------------------------------------------------------------------------

// A UTF-8 name as UTF-16; false when it is not valid UTF-8.
bool strict_wide(const char* text, std::wstring* out) {
    out->clear();
    if (!*text) return true;
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (n <= 0) return false;
    out->assign(static_cast<size_t>(n), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, out->data(), n) != n) return false;
    out->resize(static_cast<size_t>(n - 1));
    return true;
}

}  // namespace win32_backend

using namespace win32_backend;

void win32_note_paths() {
    if (!w32.test_log) return;
    std::fprintf(stderr, "settings file: %s\nsaves folder: %s\n", settings_path.c_str(), saves_path.c_str());
    std::fflush(stderr);
}

bool win32_names_equal(const char* a, const char* b) {
    if (host_ascii_names_equal(a, b)) return true;
    bool ascii = true;
    for (const char* p : {a, b})
        for (; *p; ++p)
            if (static_cast<unsigned char>(*p) >= 0x80) ascii = false;
    if (ascii) return false;
    // Other letters as the file system takes them: by the system's upper-case
    // table. A name that is not valid UTF-8 is only ever equal to itself.
    std::wstring wa, wb;
    if (!strict_wide(a, &wa) || !strict_wide(b, &wb)) return std::strcmp(a, b) == 0;
    return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(), static_cast<int>(wb.size()),
                                TRUE) == CSTR_EQUAL;
}

int win32_install() {
    // File names ignore case here: so do the checks that keep the game and
    // saves folders apart.
    emu_set_folder_name_equal(win32_names_equal);
    const char* log = std::getenv("DRAVONE64_TEST_LOG");
    w32.test_log = log && log[0] == '1';
    w32.instance = GetModuleHandleW(nullptr);
    SetDllDirectoryW(L"");
    // Sizes are physical pixels on every monitor.
    if (HMODULE user = GetModuleHandleW(L"user32.dll")) {
        using SetContextFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
        auto set_context = reinterpret_cast<SetContextFn>(
            reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDpiAwarenessContext")));
        if (set_context) set_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    }
    w32.com_ready = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    timeBeginPeriod(1);
    HostPlatform p{};
    p.counter_now = w_counter_now;
    p.counter_frequency = w_counter_frequency;
    p.tick_ms = w_tick_ms;
    p.wait = w_wait;
    p.exe_folder = w_exe_folder;
    p.config_home = w_config_home;
    p.message_box = w_message_box;
    p.pick_folder = w_pick_folder;
    p.work_area = w_work_area;
    p.rect_on_monitor = w_rect_on_monitor;
    p.window_monitor = w_window_monitor;
    p.window_create = w_window_create;
    p.window_destroy = w_window_destroy;
    p.window_show = w_window_show;
    p.window_client_size = w_window_client_size;
    p.window_frame = w_window_frame;
    p.window_placement = w_window_placement;
    p.window_set_placement = w_window_set_placement;
    p.window_set_fullscreen = w_window_set_fullscreen;
    p.window_present = w_window_present;
    p.window_surface = w_window_surface;
    p.window_present_surface = w_window_present_surface;
    p.window_set_title_dark = w_window_set_title_dark;
    p.set_cursor_visible = w_set_cursor_visible;
    p.set_mouse_capture = w_set_mouse_capture;
    p.poll_event = w_poll_event;
    p.key_character = w_key_character;
    p.pad_load = w_pad_load;
    p.pad_get_state = w_pad_get_state;
    p.audio_open = w_audio_open;
    p.audio_write = w_audio_write;
    p.audio_pause = w_audio_pause;
    p.audio_restart = w_audio_restart;
    p.audio_reset = w_audio_reset;
    p.audio_close = w_audio_close;
    p.audio_lost = w_audio_lost;
    p.audio_failure = w_audio_failure;
    p.theme_dark = w_theme_dark;
    p.open_url = w_open_url;
    p.about_dialog = w_about_dialog;
    p.own_cursor_timer = 1;
    p.system_menu = 1;
    // The show command the program was started with, as the entry is given it.
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    w32.show_command = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
    return host_platform_install(p);
}

void win32_shutdown() {
    if (w32.wave_out) w_audio_close();
    if (w32.wave_event) {
        CloseHandle(w32.wave_event);
        w32.wave_event = nullptr;
    }
    if (w32.window) w_window_destroy();
    timeEndPeriod(1);
    if (w32.com_ready) CoUninitialize();
}
