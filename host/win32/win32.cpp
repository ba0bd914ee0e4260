#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#endif
#include <windows.h>
#include <mmsystem.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <uxtheme.h>
#include <vssym32.h>
#include <xinput.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <string>

#include "host/shell.h"
#include "host/win32/win32.h"
#include "machine/dispatch.h"
#include "host/win32/win32_text.h"

namespace {

constexpr const wchar_t* kClassName = L"Dravone64Window";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kFullscreenStyle = WS_POPUP | WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr UINT_PTR kTimerModal = 1;   // runs frames inside a menu or move/size loop
constexpr UINT_PTR kTimerCursor = 2;  // hides the resting cursor in full screen
constexpr DWORD kWakeMask = 0x1CFF;   // all input, plus touch and pointer input
constexpr int kHeaders = kAudioBuffers;

using XInputGetStateFn = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);
using SetAppModeFn = int(WINAPI*)(int);
using AllowDarkWindowFn = BOOL(WINAPI*)(HWND, BOOL);
using VoidFn = void(WINAPI*)();
using DwmSetAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
using OpenThemeDataFn = HTHEME(WINAPI*)(HWND, LPCWSTR);
using CloseThemeDataFn = HRESULT(WINAPI*)(HTHEME);
using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
using SetWindowThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);

struct Win32 {
    bool test_log = false;
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
    bool class_registered = false;
    bool com_ready = false;
    std::deque<HostEvent> events;
    uint32_t buttons = 0;
    bool cursor_visible = true;
    bool in_modal_loop = false;
    bool was_minimized = false;
    bool fullscreen = false;
    int show_command = SW_SHOWDEFAULT;  // how the program was asked to show its window
    // The virtual key of each key's last press (by scan-code index), for the
    // layout's letter of that key.
    uint8_t pressed_vk[512] = {};
    uint64_t presents = 0;
    uint32_t shown_at = 0;  // tick at which the window was shown
    // The window's surface: a DIB section of the client's size, drawn into by
    // the shell and copied to the window at each present.
    HBITMAP surface = nullptr;
    HDC surface_dc = nullptr;
    HGDIOBJ surface_old = nullptr;
    uint32_t* surface_bits = nullptr;
    int32_t surface_w = 0, surface_h = 0;
    // Gamepad.
    XInputGetStateFn xinput_get_state = nullptr;
    // Audio.
    HWAVEOUT wave_out = nullptr;
    HANDLE wave_event = nullptr;
    // Header i plays the shell's buffer i; all twelve are prepared while the
    // device is open.
    WAVEHDR headers[kHeaders] = {};
    bool reset_since_write = false;  // a reset has marked every header done since the last write
    // Figures for the test log.
    uint64_t written = 0, played = 0, resets = 0;
    // Theme.
    bool theme_ready = false;
    DWORD os_build = 0;
    SetAppModeFn set_app_mode = nullptr;
    AllowDarkWindowFn allow_dark_window = nullptr;
    VoidFn refresh_policy = nullptr;
    VoidFn flush_menus = nullptr;
    DwmSetAttributeFn dwm_set_attribute = nullptr;
    // Visual styles, for the About dialog's controls (loaded at run time).
    bool styles_ready = false;
    OpenThemeDataFn open_theme_data = nullptr;
    CloseThemeDataFn close_theme_data = nullptr;
    DrawThemeBackgroundFn draw_theme_background = nullptr;
    SetWindowThemeFn set_window_theme = nullptr;
    // The About dialog, while it is open.
    bool about_running = false;
    HBRUSH about_dialog_brush = nullptr;
    HBRUSH about_edit_brush = nullptr;
    HICON about_icon = nullptr;
};
Win32 w32;

void take_done_flags();

void push(const HostEvent& e) { w32.events.push_back(e); }
void push_kind(int32_t kind) {
    HostEvent e{};
    e.kind = kind;
    push(e);
}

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

// ---- Message boxes and the folder picker ----------------------------------------

const char* kind_name(int32_t kind) {
    switch (kind) {
    case kBoxOkWarning: return "warning";
    case kBoxOkInformation: return "information";
    case kBoxOkError: return "error";
    default: return "question";
    }
}

// The system draws the box in its own theme, so `dark` is not needed here.
int32_t w_message_box(const char* text, int32_t kind, int32_t owned, int32_t /*dark*/) {
    if (w32.test_log) {
        std::fprintf(stderr, "message box (%s): %s\n", kind_name(kind), text);
        std::fflush(stderr);
        return kind == kBoxYesNoWarning ? kBoxNo : kBoxYes;
    }
    UINT flags = kind == kBoxOkError         ? MB_OK | MB_ICONERROR
                 : kind == kBoxOkInformation ? MB_OK | MB_ICONINFORMATION
                 : kind == kBoxYesNoWarning  ? MB_YESNO | MB_ICONWARNING
                                             : MB_OK | MB_ICONWARNING;
    std::wstring wtext = win32_wide(text), caption = win32_wide(kProgramTitle);
    int answer = MessageBoxW(owned ? w32.window : nullptr, wtext.c_str(), caption.c_str(), flags);
    if (kind != kBoxYesNoWarning) return kBoxYes;
    return answer == IDYES ? kBoxYes : kBoxNo;
}

// A picker that cannot be created ends the search like a cancelled one: the
// system's own picker is always meant to be there, so there is nothing else to
// offer.
int32_t w_pick_folder(const char* title, std::string* folder) {
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(&dialog))) ||
        !dialog) {
        if (w32.test_log) {
            std::fprintf(stderr, "folder picker: %s (could not be created)\n", title);
            std::fflush(stderr);
        }
        return kPickCancelled;
    }
    if (w32.test_log) {
        dialog->Release();
        std::fprintf(stderr, "folder picker: %s (answered: cancelled)\n", title);
        std::fflush(stderr);
        return kPickCancelled;
    }
    FILEOPENDIALOGOPTIONS options;
    if (SUCCEEDED(dialog->GetOptions(&options)))
        dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    std::wstring wtitle = win32_wide(title);
    dialog->SetTitle(wtitle.c_str());
    int32_t result = kPickCancelled;
    IShellItem* item = nullptr;
    if (SUCCEEDED(dialog->Show(nullptr)) && SUCCEEDED(dialog->GetResult(&item))) {
        PWSTR path = nullptr;
        if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path) {
            *folder = win32_utf8(path);
            if (!folder->empty()) result = kPickChosen;
            CoTaskMemFree(path);
        }
        item->Release();
    }
    dialog->Release();
    return result;
}

// ---- Monitors -------------------------------------------------------------------------

int32_t w_work_area(HostRect* area) {
    RECT r;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return 0;
    *area = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    return 1;
}

int32_t w_rect_on_monitor(HostRect outer) {
    // In 64 bits: a saved position may be anything the settings file held.
    int64_t right = int64_t{outer.x} + outer.w, bottom = int64_t{outer.y} + outer.h;
    if (right > INT32_MAX || bottom > INT32_MAX) return 0;
    RECT r = {outer.x, outer.y, static_cast<LONG>(right), static_cast<LONG>(bottom)};
    return MonitorFromRect(&r, MONITOR_DEFAULTTONULL) ? 1 : 0;
}

int32_t w_window_monitor(HostRect* bounds) {
    if (!w32.window) return 0;
    HMONITOR m = MonitorFromWindow(w32.window, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!m || !GetMonitorInfoW(m, &info)) return 0;
    const RECT& r = info.rcMonitor;
    *bounds = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    return 1;
}

// ---- Theme --------------------------------------------------------------------------------

void init_theme_api() {
    if (w32.theme_ready) return;
    w32.theme_ready = true;
    HMODULE dwm = LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (dwm)
        w32.dwm_set_attribute =
            reinterpret_cast<DwmSetAttributeFn>(reinterpret_cast<void*>(GetProcAddress(dwm, "DwmSetWindowAttribute")));
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto get_version = ntdll ? reinterpret_cast<RtlGetVersionFn>(
                                   reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                             : nullptr;
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!get_version || get_version(&version) != 0 || version.dwMajorVersion < 10) return;
    w32.os_build = version.dwBuildNumber;
    if (w32.os_build < 18362) return;
    HMODULE ux = LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!ux) return;
    // These four are exported by number only.
    auto ordinal = [ux](int n) {
        return reinterpret_cast<void*>(GetProcAddress(ux, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(n))));
    };
    w32.set_app_mode = reinterpret_cast<SetAppModeFn>(ordinal(135));
    w32.allow_dark_window = reinterpret_cast<AllowDarkWindowFn>(ordinal(133));
    w32.refresh_policy = reinterpret_cast<VoidFn>(ordinal(104));
    w32.flush_menus = reinterpret_cast<VoidFn>(ordinal(136));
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
    if (w32.os_build >= 17763 && w32.dwm_set_attribute) {
        BOOL value = dark ? TRUE : FALSE;
        w32.dwm_set_attribute(w32.window, w32.os_build < 18985 ? 19 : 20, &value, sizeof value);
    }
    SetWindowPos(w32.window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void w_open_url(const char* url) {
    if (w32.test_log) {
        std::fprintf(stderr, "open address: %s\n", url);
        std::fflush(stderr);
        return;
    }
    std::wstring w = win32_wide(url);
    ShellExecuteW(nullptr, L"open", w.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// ---- The About dialog -------------------------------------------------------------------

constexpr int kAboutIcon = 201, kAboutLink = 202, kAboutLicence = 203;

void init_styles_api() {
    if (w32.styles_ready) return;
    w32.styles_ready = true;
    HMODULE ux = LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!ux) return;
    auto find = [ux](const char* name) { return reinterpret_cast<void*>(GetProcAddress(ux, name)); };
    w32.open_theme_data = reinterpret_cast<OpenThemeDataFn>(find("OpenThemeData"));
    w32.close_theme_data = reinterpret_cast<CloseThemeDataFn>(find("CloseThemeData"));
    w32.draw_theme_background = reinterpret_cast<DrawThemeBackgroundFn>(find("DrawThemeBackground"));
    w32.set_window_theme = reinterpret_cast<SetWindowThemeFn>(find("SetWindowTheme"));
    if (!w32.open_theme_data || !w32.close_theme_data || !w32.draw_theme_background) {
        w32.open_theme_data = nullptr;
        w32.close_theme_data = nullptr;
        w32.draw_theme_background = nullptr;
    }
}

void set_dark_attribute(HWND hwnd, int32_t dark) {
    if (w32.os_build >= 17763 && w32.dwm_set_attribute) {
        BOOL value = dark ? TRUE : FALSE;
        w32.dwm_set_attribute(hwnd, w32.os_build < 18985 ? 19 : 20, &value, sizeof value);
    }
}

// The dialog and its licence box in the user's light or dark theme, read anew.
void about_apply_theme(HWND dialog) {
    HWND licence = GetDlgItem(dialog, kAboutLicence);
    about_dark = read_dark_setting();
    init_theme_api();
    init_styles_api();
    if (w32.allow_dark_window) w32.allow_dark_window(dialog, about_dark ? TRUE : FALSE);
    set_dark_attribute(dialog, about_dark);
    if (licence) {
        if (w32.allow_dark_window) w32.allow_dark_window(licence, about_dark ? TRUE : FALSE);
        if (w32.set_window_theme) w32.set_window_theme(licence, about_dark ? L"DarkMode_Explorer" : nullptr, nullptr);
        SendMessageW(licence, WM_THEMECHANGED, 0, 0);
    }
    InvalidateRect(GetDlgItem(dialog, IDOK), nullptr, TRUE);
}

// The OK button, drawn to match the theme.
void about_draw_ok(const DRAWITEMSTRUCT* item) {
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(item->hwndItem, WM_GETFONT, 0, 0));
    HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
    wchar_t text[33] = {};
    GetWindowTextW(item->hwndItem, text, 33);
    bool pressed = (item->itemState & ODS_SELECTED) != 0;
    bool focused = (item->itemState & ODS_FOCUS) != 0;
    if (about_dark) {
        if (w32.about_dialog_brush) FillRect(dc, &r, w32.about_dialog_brush);
        HBRUSH face = CreateSolidBrush(pressed ? RGB(45, 45, 45) : RGB(60, 60, 60));
        HBRUSH edge = CreateSolidBrush(focused ? RGB(96, 205, 255) : RGB(100, 100, 100));
        FillRect(dc, &r, face);
        FrameRect(dc, &r, edge);
        DeleteObject(face);
        DeleteObject(edge);
        SetTextColor(dc, RGB(255, 255, 255));
    } else {
        HTHEME theme = w32.open_theme_data ? w32.open_theme_data(item->hwndItem, L"BUTTON") : nullptr;
        if (theme) {
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
            w32.draw_theme_background(theme, dc, BP_PUSHBUTTON, pressed ? PBS_PRESSED : PBS_DEFAULTED, &r, nullptr);
            w32.close_theme_data(theme);
        } else {
            DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
        }
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        if (focused && !(item->itemState & ODS_NOFOCUSRECT)) {
            RECT f = r;
            InflateRect(&f, -3, -3);
            DrawFocusRect(dc, &f);
        }
    }
    SetBkMode(dc, TRANSPARENT);
    if (pressed) OffsetRect(&r, 1, 1);
    DrawTextW(dc, text, -1, &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | ((item->itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0));
    if (font) SelectObject(dc, old_font);
}

// The colours of the statics and of the read-only licence box.
INT_PTR about_static_colour(HDC dc, HWND control) {
    int id = GetDlgCtrlID(control);
    if (about_dark && w32.about_dialog_brush) {
        if (id == kAboutLink) {
            SetTextColor(dc, w32.about_edit_brush ? RGB(96, 205, 255) : RGB(0, 0, 204));
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<INT_PTR>(w32.about_edit_brush ? w32.about_dialog_brush
                                                                  : GetSysColorBrush(COLOR_BTNFACE));
        }
        if (!w32.about_edit_brush) return 0;
        SetTextColor(dc, RGB(255, 255, 255));
        if (id == kAboutLicence) {
            SetBkColor(dc, RGB(43, 43, 43));
            return reinterpret_cast<INT_PTR>(w32.about_edit_brush);
        }
        SetBkColor(dc, RGB(32, 32, 32));
        return reinterpret_cast<INT_PTR>(w32.about_dialog_brush);
    }
    if (id == kAboutLink) {
        SetTextColor(dc, RGB(0, 0, 204));
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return 0;
}

// Test hook: the licence box's lines, each on a line of its own.
void about_log_licence(const std::string& text) {
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        std::fprintf(stderr, "about licence: %s\n", text.substr(at, end - at).c_str());
        at = end + 2;
    }
}

// Test hook: the dialog's controls with where they lie on the screen.
void about_log(HWND dialog) {
    RECT d;
    GetWindowRect(dialog, &d);
    std::fprintf(stderr, "about dialog open (%s) at %ld,%ld size %ldx%ld\n", about_dark ? "dark" : "light",
                 static_cast<long>(d.left), static_cast<long>(d.top), static_cast<long>(d.right - d.left),
                 static_cast<long>(d.bottom - d.top));
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[32] = {};
        GetClassNameW(child, cls, 32);
        int length = GetWindowTextLengthW(child);
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        GetWindowTextW(child, text.data(), length + 1);
        text.resize(static_cast<size_t>(length));
        std::string shown = win32_utf8(text.c_str());
        if (GetDlgCtrlID(child) == kAboutLicence) about_log_licence(shown);
        size_t line_end = shown.find_first_of("\r\n");
        if (line_end != std::string::npos) shown = shown.substr(0, line_end) + " ...";
        RECT r;
        GetWindowRect(child, &r);
        std::fprintf(stderr, "about item %d %s at %ld,%ld size %ldx%ld, %d characters: %s\n", GetDlgCtrlID(child),
                     win32_utf8(cls).c_str(), static_cast<long>(r.left), static_cast<long>(r.top),
                     static_cast<long>(r.right - r.left), static_cast<long>(r.bottom - r.top), length, shown.c_str());
    }
    std::fprintf(stderr, "about icon %s\n", w32.about_icon ? "loaded" : "missing");
    std::fflush(stderr);
}

INT_PTR CALLBACK about_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: {
        w32.about_icon = static_cast<HICON>(LoadImageW(w32.instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0));
        if (w32.about_icon)
            SendDlgItemMessageW(dialog, kAboutIcon, STM_SETICON, reinterpret_cast<WPARAM>(w32.about_icon), 0);
        // The edit box breaks lines at CR LF.
        std::string licence;
        for (const char* p = about_licence_text; *p; ++p) {
            if (*p == '\n') licence += '\r';
            licence += *p;
        }
        licence = win32_own_licence(licence);
        SetDlgItemTextW(dialog, kAboutLicence, win32_wide(licence).c_str());
        w32.about_dialog_brush = CreateSolidBrush(RGB(32, 32, 32));
        w32.about_edit_brush = CreateSolidBrush(RGB(43, 43, 43));
        about_apply_theme(dialog);
        SetFocus(GetDlgItem(dialog, IDOK));
        if (w32.test_log) about_log(dialog);
        return FALSE;  // the focus is set here
    }
    case WM_DESTROY:
        if (w32.about_dialog_brush) DeleteObject(w32.about_dialog_brush);
        if (w32.about_edit_brush) DeleteObject(w32.about_edit_brush);
        if (w32.about_icon) DestroyIcon(w32.about_icon);
        w32.about_dialog_brush = w32.about_edit_brush = nullptr;
        w32.about_icon = nullptr;
        return FALSE;
    case WM_SETTINGCHANGE:
        if (lp && CompareStringOrdinal(reinterpret_cast<LPCWSTR>(lp), -1, L"ImmersiveColorSet", -1, TRUE) ==
                      CSTR_EQUAL) {
            about_apply_theme(dialog);
            RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
            if (w32.test_log) {
                std::fprintf(stderr, "about dialog theme changed (%s)\n", about_dark ? "dark" : "light");
                std::fflush(stderr);
            }
        }
        return FALSE;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wp) == GetDlgItem(dialog, kAboutLink)) {
            SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        if (wp == kAboutLink) {  // a click on the link (STN_CLICKED is 0)
            w_open_url(kProjectUrl);
            return TRUE;
        }
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    case WM_DRAWITEM:
        if (wp == IDOK) {
            about_draw_ok(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
            return TRUE;
        }
        return FALSE;
    case WM_CTLCOLORDLG:
        return about_dark ? reinterpret_cast<INT_PTR>(w32.about_dialog_brush) : 0;
    case WM_CTLCOLORSTATIC:
        return about_static_colour(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
    default: return FALSE;
    }
}

// The About dialog from the shell's template, run modally over the window.
void w_about_dialog() {
    // A dialog template is read in 4-byte units from a 4-byte boundary.
    alignas(4) static uint16_t aligned[sizeof dialog_template / sizeof dialog_template[0]];
    std::memcpy(aligned, dialog_template, sizeof dialog_template);
    w32.about_running = true;
    DWORD opened = GetTickCount();
    DialogBoxIndirectParamW(w32.instance, reinterpret_cast<LPCDLGTEMPLATEW>(aligned), w32.window, about_proc, 0);
    w32.about_running = false;
    if (w32.test_log) {
        // No frames run meanwhile: the time lets a test tell the frame rate apart.
        std::fprintf(stderr, "about dialog closed after %u ms\n", static_cast<unsigned>(GetTickCount() - opened));
        std::fflush(stderr);
    }
}

// ---- The window -----------------------------------------------------------------------

// The outer frame around the client area, at the window's own DPI where the
// system can say (the monitor it is on may differ from the primary one).
void frame_size(int32_t* w, int32_t* h) {
    using DpiForWindowFn = UINT(WINAPI*)(HWND);
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static HMODULE user = GetModuleHandleW(L"user32.dll");
    static auto dpi_for_window =
        user ? reinterpret_cast<DpiForWindowFn>(reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")))
             : nullptr;
    static auto adjust_for_dpi = user ? reinterpret_cast<AdjustForDpiFn>(reinterpret_cast<void*>(
                                            GetProcAddress(user, "AdjustWindowRectExForDpi")))
                                      : nullptr;
    RECT r = {0, 0, 0, 0};
    UINT dpi = w32.window && dpi_for_window ? dpi_for_window(w32.window) : 0;
    if (!dpi || !adjust_for_dpi || !adjust_for_dpi(&r, kWindowStyle, FALSE, 0, dpi))
        AdjustWindowRectEx(&r, kWindowStyle, FALSE, 0);
    *w = r.right - r.left;
    *h = r.bottom - r.top;
}

void w_window_frame(int32_t* w, int32_t* h) { frame_size(w, h); }

// The program's commands, above Close in the system menu.
void build_system_menu() {
    HMENU menu = GetSystemMenu(w32.window, FALSE);
    if (!menu) return;
    int count = GetMenuItemCount(menu);
    int close_at = count < 0 ? 0 : count;
    for (int i = 0; i < count; ++i)
        if (GetMenuItemID(menu, i) == SC_CLOSE) close_at = i;
    int at = close_at;
    for (const MenuItem& m : menu_items) {
        if (m.id == kMenuClose) continue;
        if (!m.id) {
            InsertMenuW(menu, at++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
            continue;
        }
        std::wstring text = win32_wide(m.text);
        InsertMenuW(menu, at++, MF_BYPOSITION | MF_STRING, static_cast<UINT_PTR>(m.id), text.c_str());
    }
}

void update_menu_checks() {
    HMENU menu = GetSystemMenu(w32.window, FALSE);
    if (!menu) return;
    CheckMenuItem(menu, kMenuFullscreen, MF_BYCOMMAND | (host_menu_checked(kMenuFullscreen) ? MF_CHECKED : 0));
    CheckMenuRadioItem(menu, kMenuInteger, kMenuFit, host_menu_checked(kMenuFit) ? kMenuFit : kMenuInteger,
                       MF_BYCOMMAND);
    CheckMenuItem(menu, kMenuAspect, MF_BYCOMMAND | (host_menu_checked(kMenuAspect) ? MF_CHECKED : 0));
    CheckMenuItem(menu, kMenuCrt, MF_BYCOMMAND | (host_menu_checked(kMenuCrt) ? MF_CHECKED : 0));
}

HostEvent key_event(WPARAM wp, LPARAM lp, bool pressed, bool system) {
    HostEvent e{};
    uint32_t index = (static_cast<uint32_t>(lp) >> 16) & 0x1FF;
    if (pressed) w32.pressed_vk[index] = static_cast<uint8_t>(wp);
    e.kind = kEventKey;
    e.pressed = pressed;
    e.repeat = pressed && (lp & (1 << 30)) != 0;
    e.alt = system && (lp & (1 << 29)) != 0;
    e.pause = wp == VK_PAUSE;
    uint32_t scan = (static_cast<uint32_t>(lp) >> 16) & 0xFF;
    e.scan_index = e.pause ? 0x45 : scan == 0 ? 0 : scan | ((lp & (1 << 24)) ? 0x100 : 0);
    return e;
}

HostEvent mouse_event(int32_t kind, LPARAM lp, WPARAM wp) {
    HostEvent e{};
    e.kind = kind;
    e.x = static_cast<int16_t>(LOWORD(lp));
    e.y = static_cast<int16_t>(HIWORD(lp));
    e.buttons = ((wp & MK_LBUTTON) ? kMouseLeft : 0) | ((wp & MK_RBUTTON) ? kMouseRight : 0);
    return e;
}

LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        w32.window = hwnd;
        build_system_menu();
        return 0;
    case WM_CLOSE: push_kind(kEventClose); return 0;
    case WM_DESTROY: return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        // Inside a move or size loop the shell's loop does not run: draw now.
        // The same while the About dialog's own loop runs (no frames then).
        if ((w32.in_modal_loop && modal_depth == 0) || w32.about_running) host_redraw();
        else push_kind(kEventExpose);
        return 0;
    }
    case WM_SIZE: {
        HostEvent e{};
        if (wp == SIZE_MINIMIZED) {
            e.kind = kEventMinimized;
            w32.was_minimized = true;
        } else if (wp == SIZE_MAXIMIZED) {
            e.kind = kEventMaximized;
            w32.was_minimized = false;
        } else if (w32.was_minimized) {
            e.kind = kEventRestored;
            w32.was_minimized = false;
        } else {
            e.kind = kEventResized;
            e.x = LOWORD(lp);
            e.y = HIWORD(lp);
        }
        push(e);
        if (w32.in_modal_loop && e.kind == kEventResized && modal_depth == 0) host_redraw();
        return 0;
    }
    case WM_MOVE: {
        RECT r;
        GetWindowRect(hwnd, &r);
        HostEvent e{};
        e.kind = kEventMoved;
        e.x = r.left;
        e.y = r.top;
        push(e);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE) push_kind(kEventFocusLost);
        break;
    case WM_KILLFOCUS: push_kind(kEventFocusLost); break;
    case WM_SETTINGCHANGE:
        if (lp && CompareStringOrdinal(reinterpret_cast<LPCWSTR>(lp), -1, L"ImmersiveColorSet", -1, TRUE) == CSTR_EQUAL)
            push_kind(kEventThemeChanged);
        break;
    case WM_SETCURSOR:
        if (LOWORD(lp) == HTCLIENT) {
            SetCursor(w32.cursor_visible ? LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)) : nullptr);
            return TRUE;
        }
        break;
    case WM_GETMINMAXINFO: {
        int32_t fw, fh;
        frame_size(&fw, &fh);
        auto* info = reinterpret_cast<MINMAXINFO*>(lp);
        info->ptMinTrackSize.x = 320 + fw;
        info->ptMinTrackSize.y = 200 + fh;
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        HostEvent e = key_event(wp, lp, true, msg == WM_SYSKEYDOWN);
        if (e.alt && wp == VK_SPACE) {
            // Alt+Space opens the system menu, which holds the program's commands.
            host_release_all_input();
            SendMessageW(hwnd, WM_SYSCOMMAND, SC_KEYMENU, ' ');
            return 0;
        }
        push(e);
        return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: push(key_event(wp, lp, false, msg == WM_SYSKEYUP)); return 0;
    case WM_SYSCHAR: return 0;
    case WM_SYSCOMMAND: {
        WPARAM command = wp & 0xFFF0;
        if (command >= 16 && command <= 111) {
            if (modal_depth == 0) {
                host_menu_command(static_cast<int32_t>(command));
                update_menu_checks();
            }
            return 0;
        }
        // F10 or Alt alone: no menu bar to open.
        if (command == SC_KEYMENU && lp == 0) return 0;
        break;
    }
    case WM_INITMENUPOPUP: update_menu_checks(); break;
    case WM_TIMER:
        if (wp == kTimerModal) host_idle_tick();
        else if (wp == kTimerCursor) host_cursor_timer();
        return 0;
    case WM_MOUSEMOVE: push(mouse_event(kEventMouseMove, lp, wp)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        HostEvent e = mouse_event(kEventMouseButton, lp, wp);
        e.button = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP ? kMouseLeft : kMouseRight;
        push(e);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        POINT p = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
        ScreenToClient(hwnd, &p);
        HostEvent e{};
        e.kind = kEventMouseWheel;
        e.wheel = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
        e.x = p.x;
        e.y = p.y;
        if (e.wheel) push(e);
        return 0;
    }
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
        w32.in_modal_loop = true;
        SetTimer(hwnd, kTimerModal, 5, nullptr);
        break;
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE:
        w32.in_modal_loop = false;
        KillTimer(hwnd, kTimerModal);
        break;
    case WM_DPICHANGED:
        if (!w32.fullscreen) {
            const RECT* r = reinterpret_cast<const RECT*>(lp);
            SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

int32_t w_window_create(const char* title, HostRect client) {
    if (!w32.class_registered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = window_proc;
        wc.hInstance = w32.instance;
        wc.hIcon = static_cast<HICON>(LoadImageW(w32.instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
        wc.hIconSm = static_cast<HICON>(LoadImageW(w32.instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = kClassName;
        if (!RegisterClassExW(&wc)) return 0;
        w32.class_registered = true;
        if (w32.test_log) {
            std::fprintf(stderr, "window icons: large %s, small %s\n", wc.hIcon ? "loaded" : "missing",
                         wc.hIconSm ? "loaded" : "missing");
            std::fflush(stderr);
        }
    }
    int32_t fw, fh;
    frame_size(&fw, &fh);
    std::wstring wtitle = win32_wide(title);
    HWND hwnd = CreateWindowExW(0, kClassName, wtitle.c_str(), kWindowStyle, client.x, client.y, client.w + fw,
                                client.h + fh, nullptr, nullptr, w32.instance, nullptr);
    if (!hwnd) return 0;
    w32.window = hwnd;
    w32.presents = 0;
    // For the window's whole life; it only acts in full screen.
    SetTimer(hwnd, kTimerCursor, 500, nullptr);
    return 1;
}

void free_surface() {
    if (w32.surface_dc) {
        SelectObject(w32.surface_dc, w32.surface_old);
        DeleteDC(w32.surface_dc);
    }
    if (w32.surface) DeleteObject(w32.surface);
    w32.surface = nullptr;
    w32.surface_dc = nullptr;
    w32.surface_old = nullptr;
    w32.surface_bits = nullptr;
    w32.surface_w = w32.surface_h = 0;
}

void w_window_destroy() {
    if (!w32.window) return;
    free_surface();
    // The time the window ran, before the window system takes its time to remove it.
    uint32_t open_ms = GetTickCount() - w32.shown_at;
    DestroyWindow(w32.window);
    w32.window = nullptr;
    w32.events.clear();
    if (w32.test_log) {
        std::fprintf(stderr, "window closed after %llu emulated and %llu presented frames in %u ms\n",
                     static_cast<unsigned long long>(frames_run), static_cast<unsigned long long>(w32.presents),
                     static_cast<unsigned>(open_ms));
        std::fprintf(stderr, "load: unknown\n");
        std::fflush(stderr);
    }
}

// Shown as the program was asked to show it (a shortcut's "minimised" or
// "maximised"), or maximized when it was closed so.
void w_window_show(int32_t maximized) {
    int show = maximized ? SW_SHOWMAXIMIZED : w32.show_command;
    ShowWindow(w32.window, show);
    UpdateWindow(w32.window);
    bool activates = show != SW_SHOWMINIMIZED && show != SW_MINIMIZE && show != SW_SHOWMINNOACTIVE &&
                     show != SW_SHOWNA && show != SW_SHOWNOACTIVATE && show != SW_FORCEMINIMIZE && show != SW_HIDE;
    if (activates) SetForegroundWindow(w32.window);
    w32.shown_at = GetTickCount();
    if (w32.test_log) {
        std::fprintf(stderr, "window shown with show command %d: %s\n", show,
                     IsIconic(w32.window)   ? "minimized"
                     : IsZoomed(w32.window) ? "maximized"
                                            : "normal");
        RECT r;
        GetClientRect(w32.window, &r);
        POINT origin = {0, 0};
        ClientToScreen(w32.window, &origin);
        std::fprintf(stderr, "window open %ldx%ld, client area at %ld,%ld\n", static_cast<long>(r.right - r.left),
                     static_cast<long>(r.bottom - r.top), static_cast<long>(origin.x), static_cast<long>(origin.y));
        std::fflush(stderr);
    }
}

void w_window_client_size(int32_t* w, int32_t* h) {
    *w = *h = 0;
    if (!w32.window || IsIconic(w32.window)) return;
    RECT r;
    if (!GetClientRect(w32.window, &r)) return;
    *w = r.right - r.left;
    *h = r.bottom - r.top;
}

int32_t w_window_placement(HostRect* normal, int32_t* maximized) {
    if (!w32.window) return 0;
    WINDOWPLACEMENT p = {};
    p.length = sizeof p;
    if (!GetWindowPlacement(w32.window, &p)) return 0;
    int32_t fw, fh;
    frame_size(&fw, &fh);
    const RECT& r = p.rcNormalPosition;
    *normal = {r.left, r.top, r.right - r.left - fw, r.bottom - r.top - fh};
    *maximized = p.showCmd == SW_SHOWMAXIMIZED ? 1 : 0;
    return 1;
}

void w_window_set_placement(HostRect normal, int32_t maximized) {
    if (!w32.window) return;
    int32_t fw, fh;
    frame_size(&fw, &fh);
    WINDOWPLACEMENT p = {};
    p.length = sizeof p;
    p.showCmd = maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    p.rcNormalPosition = {normal.x, normal.y, normal.x + normal.w + fw, normal.y + normal.h + fh};
    SetWindowPlacement(w32.window, &p);
}

int32_t w_window_set_fullscreen(int32_t on) {
    if (!w32.window) return 0;
    if (on) {
        HMONITOR m = MonitorFromWindow(w32.window, MONITOR_DEFAULTTONEAREST);
        MONITORINFO info = {};
        info.cbSize = sizeof info;
        if (!GetMonitorInfoW(m, &info)) return 0;
        const RECT& r = info.rcMonitor;
        SetWindowLongPtrW(w32.window, GWL_STYLE, kFullscreenStyle);
        SetWindowPos(w32.window, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
        w32.fullscreen = true;
        if (w32.test_log) {
            RECT c;
            GetClientRect(w32.window, &c);
            POINT origin = {0, 0};
            ClientToScreen(w32.window, &origin);
            std::fprintf(stderr, "full screen on: client area %ldx%ld at %ld,%ld\n",
                         static_cast<long>(c.right - c.left), static_cast<long>(c.bottom - c.top),
                         static_cast<long>(origin.x), static_cast<long>(origin.y));
            std::fflush(stderr);
        }
    } else {
        w32.fullscreen = false;
        SetWindowLongPtrW(w32.window, GWL_STYLE, kWindowStyle | WS_VISIBLE);
        SetWindowPos(w32.window, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    }
    update_menu_checks();
    InvalidateRect(w32.window, nullptr, FALSE);
    return 1;
}

// A 32-bit bitmap of w x h pixels, top row first.
static BITMAPINFO top_down_bitmap(int32_t w, int32_t h) {
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = -h;  // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    return bmi;
}

// The picture, 32-bit pixels top row first, at the client area's origin.
void w_window_present(const uint32_t* pixels, int32_t w, int32_t h) {
    if (!w32.window || !pixels || w <= 0 || h <= 0) return;
    BITMAPINFO bmi = top_down_bitmap(w, h);
    HDC dc = GetDC(w32.window);
    if (!dc) return;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(h), pixels,
                      &bmi, DIB_RGB_COLORS);
    ReleaseDC(w32.window, dc);
    ++w32.presents;
}

// The surface for a client of w x h: the DIB section, made again for a new
// size (32-bit pixels, top row first, rows of exactly w pixels); nullptr when
// it cannot be made (the shell then draws into its own buffer).
uint32_t* w_window_surface(int32_t w, int32_t h) {
    if (!w32.window || w <= 0 || h <= 0) return nullptr;
    if (w32.surface && w32.surface_w == w && w32.surface_h == h) {
        GdiFlush();  // the last present's copy out of the section is done before the shell writes to it
        return w32.surface_bits;
    }
    free_surface();
    BITMAPINFO bmi = top_down_bitmap(w, h);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        DeleteObject(bitmap);
        return nullptr;
    }
    w32.surface = bitmap;
    w32.surface_dc = dc;
    w32.surface_old = SelectObject(dc, bitmap);
    w32.surface_bits = static_cast<uint32_t*>(bits);
    w32.surface_w = w;
    w32.surface_h = h;
    return w32.surface_bits;
}

void w_window_present_surface() {
    if (!w32.window || !w32.surface_dc) return;
    HDC dc = GetDC(w32.window);
    if (!dc) return;
    BitBlt(dc, 0, 0, w32.surface_w, w32.surface_h, w32.surface_dc, 0, 0, SRCCOPY);
    ReleaseDC(w32.window, dc);
    ++w32.presents;
}

void w_set_cursor_visible(int32_t visible) {
    if (w32.test_log && w32.cursor_visible != (visible != 0)) {
        std::fprintf(stderr, "cursor %s\n", visible ? "shown" : "hidden");
        std::fflush(stderr);
    }
    w32.cursor_visible = visible != 0;
    POINT p;
    if (w32.window && GetCursorPos(&p) && WindowFromPoint(p) == w32.window)
        SetCursor(visible ? LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)) : nullptr);
}

void w_set_mouse_capture(int32_t on) {
    if (!w32.window) return;
    if (on) SetCapture(w32.window);
    else if (GetCapture() == w32.window) ReleaseCapture();
}

int32_t w_poll_event(HostEvent* e) {
    for (;;) {
        if (!w32.events.empty()) {
            *e = w32.events.front();
            w32.events.pop_front();
            return 1;
        }
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return 0;
        if (msg.message == WM_QUIT) {
            push_kind(kEventClose);
            continue;
        }
        // No translation step: keys are read as keys, no character messages.
        DispatchMessageW(&msg);
    }
}

// The character the key of the press being handled types in the active layout,
// without Ctrl or Alt: translated from the press's own virtual key.
uint32_t w_key_character(uint32_t scan_index) {
    HKL layout = GetKeyboardLayout(0);
    UINT scan = scan_index & 0xFF;
    UINT vk = w32.pressed_vk[scan_index & 0x1FF];
    if (!vk) vk = MapVirtualKeyExW(scan_index & 0x100 ? (0xE000 | scan) : scan, MAPVK_VSC_TO_VK_EX, layout);
    return win32_layout_character(vk, scan, layout, GetKeyboardState);
}

// ---- Gamepads ---------------------------------------------------------------------------

int32_t w_pad_load() {
    HMODULE lib = LoadLibraryExW(L"xinput1_4.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!lib) lib = LoadLibraryExW(L"xinput9_1_0.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!lib) return 0;
    w32.xinput_get_state =
        reinterpret_cast<XInputGetStateFn>(reinterpret_cast<void*>(GetProcAddress(lib, "XInputGetState")));
    return w32.xinput_get_state ? 1 : 0;
}

int32_t w_pad_get_state(int32_t slot, PadState* state) {
    if (!w32.xinput_get_state || slot < 0 || slot > 3) return 1;
    XINPUT_STATE s = {};
    DWORD r = w32.xinput_get_state(static_cast<DWORD>(slot), &s);
    if (r != ERROR_SUCCESS) return static_cast<int32_t>(r ? r : 1);
    state->buttons = s.Gamepad.wButtons;
    state->stick_x = s.Gamepad.sThumbLX;
    state->stick_y = s.Gamepad.sThumbLY;  // up is already positive
    return 0;
}

// ---- Audio: wave-out, one prepared header per buffer --------------------------------

// The driver marks a played header done and signals the wave-out event, which
// the wait wakes on; no code of the program runs on the driver's side. The
// shell's buffers learn of it here, on the program's own thread.
void take_done_flags() {
    if (!w32.wave_out) return;
    for (int i = 0; i < kHeaders; ++i) {
        AudioBuffer& b = audio_out.buffers[i];
        if (!b.done.load() && (static_cast<volatile DWORD&>(w32.headers[i].dwFlags) & WHDR_DONE)) {
            b.done.store(1);
            ++w32.played;
        }
    }
}

void unprepare_headers(int count) {
    for (int i = 0; i < count; ++i) waveOutUnprepareHeader(w32.wave_out, &w32.headers[i], sizeof w32.headers[i]);
}

int32_t w_audio_open() {
    if (!w32.wave_event) w32.wave_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!w32.wave_event) return 0;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 48000;
    format.nAvgBytesPerSec = 192000;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    if (waveOutOpen(&w32.wave_out, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(w32.wave_event), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        w32.wave_out = nullptr;
        return 0;
    }
    for (int i = 0; i < kHeaders; ++i) {
        WAVEHDR& h = w32.headers[i];
        h = WAVEHDR{};
        h.lpData = reinterpret_cast<LPSTR>(audio_out.buffers[i].samples);
        h.dwBufferLength = sizeof audio_out.buffers[i].samples;
        // A header that cannot be prepared could never be played: the device
        // is given up, and the clock paces the frames.
        if (waveOutPrepareHeader(w32.wave_out, &h, sizeof h) != MMSYSERR_NOERROR) {
            unprepare_headers(i);
            waveOutClose(w32.wave_out);
            w32.wave_out = nullptr;
            return 0;
        }
        h.dwFlags |= WHDR_DONE;  // free
        audio_out.buffers[i].done.store(1);
    }
    w32.reset_since_write = false;
    w32.written = w32.played = w32.resets = 0;
    if (w32.test_log) {
        std::fprintf(stderr, "wave-out open: event callback, %d headers of %u bytes prepared\n", kHeaders,
                     static_cast<unsigned>(w32.headers[0].dwBufferLength));
        std::fflush(stderr);
    }
    return 1;
}

int32_t w_audio_write(AudioBuffer* buffer) {
    if (!w32.wave_out) return 0;
    int64_t i = buffer - audio_out.buffers;
    if (i < 0 || i >= kHeaders) return 0;
    WAVEHDR& h = w32.headers[i];
    h.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    if (waveOutWrite(w32.wave_out, &h, sizeof h) != MMSYSERR_NOERROR) {
        h.dwFlags |= WHDR_DONE;
        return 0;
    }
    w32.reset_since_write = false;
    ++w32.written;
    return 1;
}

void w_audio_pause() {
    if (w32.wave_out) waveOutPause(w32.wave_out);
}
void w_audio_restart() {
    if (w32.wave_out) waveOutRestart(w32.wave_out);
}

// Stops playing; the device marks every header done.
void w_audio_reset() {
    if (!w32.wave_out) return;
    waveOutReset(w32.wave_out);
    ++w32.resets;
    w32.reset_since_write = true;
    for (AudioBuffer& b : audio_out.buffers) b.done.store(1);
}

// Reset (unless that has just been done), unprepare the twelve headers, close.
void w_audio_close() {
    if (!w32.wave_out) return;
    if (!w32.reset_since_write) {
        waveOutReset(w32.wave_out);
        ++w32.resets;
    }
    unprepare_headers(kHeaders);
    waveOutClose(w32.wave_out);
    w32.wave_out = nullptr;
    for (AudioBuffer& b : audio_out.buffers) b.done.store(1);
    if (w32.test_log) {
        std::fprintf(stderr,
                     "wave-out closed: %llu buffers written, %llu seen played, %llu reset, %d headers unprepared\n",
                     static_cast<unsigned long long>(w32.written), static_cast<unsigned long long>(w32.played),
                     static_cast<unsigned long long>(w32.resets), kHeaders);
        std::fflush(stderr);
    }
}

// Each idle tick asks this first: the buffers' done flags are taken then.
int32_t w_audio_lost() {
    take_done_flags();
    return w32.wave_out ? 0 : 1;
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

}  // namespace

void win32_note_paths() {
    if (!w32.test_log) return;
    std::fprintf(stderr, "settings file: %s\nsaves folder: %s\n", settings_path.c_str(), saves_path.c_str());
    std::fflush(stderr);
}

uint32_t win32_layout_character(UINT vk, UINT scan, HKL layout, BOOL(WINAPI* read_state)(PBYTE)) {
    if (!vk) return 0;
    // Without the keyboard's state there is nothing to translate against: the
    // key keeps its place.
    BYTE state[256] = {};
    if (!read_state(state)) return 0;
    for (int k : {VK_CONTROL, VK_MENU, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU}) state[k] = 0;
    wchar_t out[4];
    int n = ToUnicodeEx(vk, scan, state, out, 4, 4, layout);
    return n == 1 ? static_cast<uint32_t>(out[0]) : 0;
}

std::string win32_own_licence(const std::string& text) {
    // The shared licence text ends with the notices of the libraries the
    // desktop program links; this program links none of them.
    size_t at = text.find(kDesktopLibraryNotices);
    if (at == std::string::npos) return text;
    std::string own = text.substr(0, at);
    while (!own.empty() && (own.back() == '\n' || own.back() == '\r')) own.pop_back();
    return own + (text.find("\r\n") != std::string::npos ? "\r\n" : "\n");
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
