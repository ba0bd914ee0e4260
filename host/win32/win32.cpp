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
#include "host/win32/win32_text.h"

namespace {

constexpr const wchar_t* kClassName = L"Dravone64Window";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kFullscreenStyle = WS_POPUP | WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr UINT_PTR kTimerModal = 1;   // runs frames inside a menu or move/size loop
constexpr DWORD kWakeMask = 0x1CFF;   // all input, plus touch and pointer input
constexpr int kHeaders = kAudioBuffers;

using XInputGetStateFn = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);
using SetAppModeFn = int(WINAPI*)(int);
using AllowDarkWindowFn = BOOL(WINAPI*)(HWND, BOOL);
using VoidFn = void(WINAPI*)();
using DwmSetAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);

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
    uint64_t presents = 0;
    uint32_t shown_at = 0;  // tick at which the window was shown
    // Gamepad.
    XInputGetStateFn xinput_get_state = nullptr;
    // Audio.
    HWAVEOUT wave_out = nullptr;
    HANDLE wave_event = nullptr;
    WAVEHDR headers[kHeaders] = {};
    AudioBuffer* header_buffer[kHeaders] = {};
    // Theme.
    bool theme_ready = false;
    DWORD os_build = 0;
    SetAppModeFn set_app_mode = nullptr;
    AllowDarkWindowFn allow_dark_window = nullptr;
    VoidFn refresh_policy = nullptr;
    VoidFn flush_menus = nullptr;
    DwmSetAttributeFn dwm_set_attribute = nullptr;
};
Win32 w32;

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
}

// ---- Paths ------------------------------------------------------------------------------

std::string w_exe_folder() {
    wchar_t path[MAX_PATH + 1];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return ".";
    path[n] = 0;
    wchar_t* slash = std::wcsrchr(path, L'\\');
    if (!slash) return ".";
    *slash = 0;
    return win32_utf8(path);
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

int32_t w_pick_folder(const char* title, std::string* folder) {
    if (w32.test_log) {
        std::fprintf(stderr, "folder picker: %s (answered: cancelled)\n", title);
        std::fflush(stderr);
        return kPickCancelled;
    }
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(&dialog))))
        return kPickUnavailable;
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
int32_t w_theme_dark() {
    init_theme_api();
    DWORD light = 1, size = sizeof light;
    bool read = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                             L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size) == ERROR_SUCCESS;
    int32_t dark = read && light == 0 ? 1 : 0;
    if (w32.set_app_mode) {
        w32.set_app_mode(dark ? 2 : 3);
        w32.refresh_policy();
        w32.flush_menus();
    }
    return dark;
}

void w_window_set_title_dark(int32_t dark) {
    if (!w32.window) return;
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
    std::wstring w = win32_wide(url);
    ShellExecuteW(nullptr, L"open", w.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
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
        if (w32.in_modal_loop && modal_depth == 0) host_redraw();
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
    }
    int32_t fw, fh;
    frame_size(&fw, &fh);
    std::wstring wtitle = win32_wide(title);
    HWND hwnd = CreateWindowExW(0, kClassName, wtitle.c_str(), kWindowStyle, client.x, client.y, client.w + fw,
                                client.h + fh, nullptr, nullptr, w32.instance, nullptr);
    if (!hwnd) return 0;
    w32.window = hwnd;
    w32.presents = 0;
    return 1;
}

void w_window_destroy() {
    if (!w32.window) return;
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

void w_window_show(int32_t maximized) {
    ShowWindow(w32.window, maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    UpdateWindow(w32.window);
    SetForegroundWindow(w32.window);
    w32.shown_at = GetTickCount();
    if (w32.test_log) {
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

// The picture, 32-bit pixels top row first, at the client area's origin.
void w_window_present(const uint32_t* pixels, int32_t w, int32_t h) {
    if (!w32.window || !pixels || w <= 0 || h <= 0) return;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = -h;  // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(w32.window);
    if (!dc) return;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(h), pixels,
                      &bmi, DIB_RGB_COLORS);
    ReleaseDC(w32.window, dc);
    ++w32.presents;
}

void w_set_cursor_visible(int32_t visible) {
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

// The character a key types in the active layout, without Ctrl or Alt.
uint32_t w_key_character(uint32_t scan_index) {
    HKL layout = GetKeyboardLayout(0);
    UINT scan = scan_index & 0xFF;
    UINT vk = MapVirtualKeyExW(scan_index & 0x100 ? (0xE000 | scan) : scan, MAPVK_VSC_TO_VK_EX, layout);
    if (!vk) return 0;
    BYTE state[256] = {};
    if (GetKeyboardState(state)) {
        for (int k : {VK_CONTROL, VK_MENU, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU}) state[k] = 0;
    }
    wchar_t out[4];
    int n = ToUnicodeEx(vk, scan, state, out, 4, 4, layout);
    return n == 1 ? static_cast<uint32_t>(out[0]) : 0;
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

// ---- Audio: wave-out with one header per buffer ------------------------------------------

// Runs in the driver's context: only marks the buffer played and wakes the wait.
void CALLBACK wave_callback(HWAVEOUT, UINT msg, DWORD_PTR, DWORD_PTR param1, DWORD_PTR) {
    if (msg != WOM_DONE) return;
    auto* header = reinterpret_cast<WAVEHDR*>(param1);
    auto* buffer = reinterpret_cast<AudioBuffer*>(header->dwUser);
    if (buffer) buffer->done.store(1);
    SetEvent(w32.wave_event);
}

int32_t w_audio_open() {
    if (!w32.wave_event) w32.wave_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 48000;
    format.nAvgBytesPerSec = 192000;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    if (waveOutOpen(&w32.wave_out, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(wave_callback), 0,
                    CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
        w32.wave_out = nullptr;
        return 0;
    }
    for (int i = 0; i < kHeaders; ++i) {
        w32.headers[i] = WAVEHDR{};
        w32.header_buffer[i] = nullptr;
    }
    return 1;
}

// The header for a buffer: the one it had before, else a fresh one prepared for it.
WAVEHDR* header_for(AudioBuffer* buffer) {
    for (int i = 0; i < kHeaders; ++i)
        if (w32.header_buffer[i] == buffer) return &w32.headers[i];
    for (int i = 0; i < kHeaders; ++i) {
        if (w32.header_buffer[i]) continue;
        WAVEHDR& h = w32.headers[i];
        h = WAVEHDR{};
        h.lpData = reinterpret_cast<LPSTR>(buffer->samples);
        h.dwBufferLength = sizeof buffer->samples;
        h.dwUser = reinterpret_cast<DWORD_PTR>(buffer);
        if (waveOutPrepareHeader(w32.wave_out, &h, sizeof h) != MMSYSERR_NOERROR) return nullptr;
        w32.header_buffer[i] = buffer;
        return &h;
    }
    return nullptr;
}

int32_t w_audio_write(AudioBuffer* buffer) {
    if (!w32.wave_out) return 0;
    WAVEHDR* h = header_for(buffer);
    if (!h) return 0;
    h->dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    if (waveOutWrite(w32.wave_out, h, sizeof *h) != MMSYSERR_NOERROR) {
        buffer->done.store(1);
        return 0;
    }
    return 1;
}

void w_audio_pause() {
    if (w32.wave_out) waveOutPause(w32.wave_out);
}
void w_audio_restart() {
    if (w32.wave_out) waveOutRestart(w32.wave_out);
}

void w_audio_reset() {
    if (w32.wave_out) waveOutReset(w32.wave_out);
    for (AudioBuffer* b : w32.header_buffer)
        if (b) b->done.store(1);
}

void w_audio_close() {
    if (!w32.wave_out) return;
    waveOutReset(w32.wave_out);
    for (int i = 0; i < kHeaders; ++i) {
        if (!w32.header_buffer[i]) continue;
        waveOutUnprepareHeader(w32.wave_out, &w32.headers[i], sizeof w32.headers[i]);
        w32.header_buffer[i]->done.store(1);
        w32.header_buffer[i] = nullptr;
    }
    waveOutClose(w32.wave_out);
    w32.wave_out = nullptr;
}

int32_t w_audio_lost() { return w32.wave_out ? 0 : 1; }

}  // namespace

void win32_install() {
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
    HostPlatform& p = host_platform;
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
