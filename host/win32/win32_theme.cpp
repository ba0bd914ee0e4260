// The Windows backend's light or dark theme: the desktop's choice, the title
// bar's colours, and the opening of web addresses.
#include "host/win32/win32_backend.h"

namespace win32_backend {

// ---- Theme --------------------------------------------------------------------------------

void init_theme_api() {
    if (w32.theme_ready) return;
    // Set before the lookups, so one that fails is not tried again; its pointer stays null, and
    // the callers test for that.
    w32.theme_ready = true;
    HMODULE dwm = LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (dwm)
        w32.dwm_set_attribute =
            reinterpret_cast<DwmSetAttributeFn>(reinterpret_cast<void*>(GetProcAddress(dwm, "DwmSetWindowAttribute")));
    // RtlGetVersion is asked because GetVersionEx answers according to the program's manifest, not
    // the running system.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto get_version = ntdll ? reinterpret_cast<RtlGetVersionFn>(
                                   reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                             : nullptr;
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    // On this return os_build stays 0, which also keeps w_window_set_title_dark from setting the
    // title bar attribute.
    if (!get_version || get_version(&version) != 0 || version.dwMajorVersion < 10) return;
    w32.os_build = version.dwBuildNumber;
    // Builds 17763 to 18361 leave here with os_build known, so the title bar can still be dark
    // although the menus cannot.
    if (w32.os_build < 18362) return;
    HMODULE ux = LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!ux) return;
    // These four are exported by number only.
    auto ordinal = [ux](int n) {
        // GetProcAddress takes an export's number in place of a name pointer when all but the low
        // 16 bits are zero.
        return reinterpret_cast<void*>(GetProcAddress(ux, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(n))));
    };
    w32.set_app_mode = reinterpret_cast<SetAppModeFn>(ordinal(135));
    w32.allow_dark_window = reinterpret_cast<AllowDarkWindowFn>(ordinal(133));
    w32.refresh_policy = reinterpret_cast<VoidFn>(ordinal(104));
    w32.flush_menus = reinterpret_cast<VoidFn>(ordinal(136));
    // All four or none: w_theme_dark tests only set_app_mode before it calls two of the others.
    if (!w32.set_app_mode || !w32.allow_dark_window || !w32.refresh_policy || !w32.flush_menus) {
        w32.set_app_mode = nullptr;
        w32.allow_dark_window = nullptr;
        w32.refresh_policy = nullptr;
        w32.flush_menus = nullptr;
    }
}

// Dark when the user's apps use the dark theme; also sets the program's menus to
// that mode.
// The user's choice: dark when "AppsUseLightTheme" was read and is 0.
int32_t read_dark_setting() {
    DWORD light = 1, size = sizeof light;
    bool read = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                             L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size) == ERROR_SUCCESS;
    return read && light == 0 ? 1 : 0;
}

int32_t w_theme_dark() {
    init_theme_api();
    int32_t dark = read_dark_setting();
    if (w32.set_app_mode) {
        w32.set_app_mode(dark ? 2 : 3);
        w32.refresh_policy();
        w32.flush_menus();
    }
    return dark;
}

void w_window_set_title_dark(int32_t dark) {
    if (!w32.window) return;
    if (w32.test_log) {
        std::fprintf(stderr, "title bar %s\n", dark ? "dark" : "light");
        std::fflush(stderr);
    }
    init_theme_api();
    if (w32.allow_dark_window) w32.allow_dark_window(w32.window, dark ? TRUE : FALSE);
    // The attribute's number depends on the build: 18363 passes 19, 19045 passes 20, and builds
    // below 17763 are left alone.
    if (w32.os_build >= 17763 && w32.dwm_set_attribute) {
        BOOL value = dark ? TRUE : FALSE;
        w32.dwm_set_attribute(w32.window, w32.os_build < 18985 ? 19 : 20, &value, sizeof value);
    }
    // Nothing moves, resizes or activates here; SWP_FRAMECHANGED alone makes the system work out
    // the frame again, so that the new colour shows.
    SetWindowPos(w32.window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void w_open_url(const char* url) {
    // Under the test log the address is only printed and no browser is started.
    if (w32.test_log) {
        std::fprintf(stderr, "open address: %s\n", url);
        std::fflush(stderr);
        return;
    }
    std::wstring w = win32_wide(url);
    ShellExecuteW(nullptr, L"open", w.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace win32_backend
