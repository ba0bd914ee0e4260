// The Windows backend's monitors and window: its class, menu, placement, full
// screen and picture, its messages turned into events, the keys' layout, and
// the XInput gamepads.
#include "host/win32/win32_backend.h"

namespace win32_backend {

// Events wait here in order until w_poll_event takes them from the front. One message may add
// several, and the system also calls window_proc outside that poll, so the queue can grow during
// other calls on the window.
void push(const HostEvent& e) { w32.events.push_back(e); }
void push_kind(int32_t kind) {
    HostEvent e{};
    e.kind = kind;
    push(e);
}

// ---- Monitors -------------------------------------------------------------------------

int32_t w_work_area(HostRect* area) {
    RECT r;
    // This is the primary monitor's area without the taskbar, turned from RECT's edges into a
    // position and a size.
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return 0;
    *area = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    return 1;
}

int32_t w_rect_on_monitor(HostRect outer) {
    // In 64 bits: a saved position may be anything the settings file held.
    int64_t right = int64_t{outer.x} + outer.w, bottom = int64_t{outer.y} + outer.h;
    // Such an edge does not fit a RECT's LONG: x = 2147483000 with w = 1000 ends at 2147484000,
    // and the position counts as off the monitors.
    if (right > INT32_MAX || bottom > INT32_MAX) return 0;
    RECT r = {outer.x, outer.y, static_cast<LONG>(right), static_cast<LONG>(bottom)};
    // Any overlap with a monitor is enough; the rectangle need not lie wholly on it.
    return MonitorFromRect(&r, MONITOR_DEFAULTTONULL) ? 1 : 0;
}

int32_t w_window_monitor(HostRect* bounds) {
    if (!w32.window) return 0;
    // The nearest monitor is given even when the window lies outside them all.
    HMONITOR m = MonitorFromWindow(w32.window, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!m || !GetMonitorInfoW(m, &info)) return 0;
    const RECT& r = info.rcMonitor;
    *bounds = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    return 1;
}

// ---- The window -----------------------------------------------------------------------

// The outer frame around the client area, at the window's own DPI where the
// system can say (the monitor it is on may differ from the primary one).
void frame_size(int32_t* w, int32_t* h) {
    using DpiForWindowFn = UINT(WINAPI*)(HWND);
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    // Looked up once and kept. These functions are missing on older systems, so they are found at
    // run time instead of being linked, which would stop the program from starting there.
    static HMODULE user = GetModuleHandleW(L"user32.dll");
    static auto dpi_for_window =
        user ? reinterpret_cast<DpiForWindowFn>(reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")))
             : nullptr;
    static auto adjust_for_dpi = user ? reinterpret_cast<AdjustForDpiFn>(reinterpret_cast<void*>(
                                            GetProcAddress(user, "AdjustWindowRectExForDpi")))
                                      : nullptr;
    // Growing an empty rectangle leaves just the frame: edges of -8, -31, 8 and 8 give 16 by 39.
    RECT r = {0, 0, 0, 0};
    // Before the window exists there is no DPI to ask for, so 0 leads to the plain
    // AdjustWindowRectEx below. w_window_create relies on this when it sizes the first window.
    UINT dpi = w32.window && dpi_for_window ? dpi_for_window(w32.window) : 0;
    if (!dpi || !adjust_for_dpi || !adjust_for_dpi(&r, kWindowStyle, FALSE, 0, dpi))
        AdjustWindowRectEx(&r, kWindowStyle, FALSE, 0);
    *w = r.right - r.left;
    *h = r.bottom - r.top;
}

void w_window_frame(int32_t* w, int32_t* h) { frame_size(w, h); }

// The program's commands, above Close in the system menu.
void build_system_menu() {
    // FALSE gives the window its own copy of the system menu, which can be changed without
    // touching other windows.
    HMENU menu = GetSystemMenu(w32.window, FALSE);
    if (!menu) return;
    int count = GetMenuItemCount(menu);
    // Without a Close item the commands go to the end; a failed count (-1) puts them at the top.
    int close_at = count < 0 ? 0 : count;
    for (int i = 0; i < count; ++i)
        if (GetMenuItemID(menu, i) == SC_CLOSE) close_at = i;
    // The position rises with each insertion, so the commands keep the order of menu_items and
    // push Close down: with Close at 6, three entries take 6, 7 and 8, and Close ends at 9.
    int at = close_at;
    for (const MenuItem& m : menu_items) {
        // The system menu has its own Close, so the program's is left out; an entry with id 0 is a
        // separator.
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
    // Marks one item and clears the others in the id range from kMenuInteger to kMenuFit, so the
    // two scalings never show as chosen together.
    CheckMenuRadioItem(menu, kMenuInteger, kMenuFit, host_menu_checked(kMenuFit) ? kMenuFit : kMenuInteger,
                       MF_BYCOMMAND);
    CheckMenuItem(menu, kMenuAspect, MF_BYCOMMAND | (host_menu_checked(kMenuAspect) ? MF_CHECKED : 0));
    CheckMenuItem(menu, kMenuCrt, MF_BYCOMMAND | (host_menu_checked(kMenuCrt) ? MF_CHECKED : 0));
}

HostEvent key_event(WPARAM wp, LPARAM lp, bool pressed, bool system) {
    HostEvent e{};
    // Nine bits: the scan code, with the extended-key flag as 0x100. Right Ctrl (0x1D, extended)
    // gives 0x11D. The largest value, 0x1FF, is the last place in pressed_vk, and w_key_character
    // looks the key up by the same index.
    uint32_t index = (static_cast<uint32_t>(lp) >> 16) & 0x1FF;
    if (pressed) w32.pressed_vk[index] = static_cast<uint8_t>(wp);
    e.kind = kEventKey;
    e.pressed = pressed;
    // Bit 30 says the key was down before the message. It is set on releases too, so only a press
    // can count as a repeat.
    e.repeat = pressed && (lp & (1 << 30)) != 0;
    // Bit 29 is tested as well because F10 arrives as a system key without Alt being held.
    e.alt = system && (lp & (1 << 29)) != 0;
    e.pause = wp == VK_PAUSE;
    uint32_t scan = (static_cast<uint32_t>(lp) >> 16) & 0xFF;
    // Pause gets a fixed index. A scan code of 0, which a synthesized key may carry, stays 0
    // whatever its extended flag says.
    e.scan_index = e.pause ? 0x45 : scan == 0 ? 0 : scan | ((lp & (1 << 24)) ? 0x100 : 0);
    return e;
}

HostEvent mouse_event(int32_t kind, LPARAM lp, WPARAM wp) {
    HostEvent e{};
    e.kind = kind;
    // The cast keeps the sign: with the mouse captured, a pointer 10 pixels left of the client
    // area comes as 0xFFF6 and must read as -10, not 65526.
    e.x = static_cast<int16_t>(LOWORD(lp));
    e.y = static_cast<int16_t>(HIWORD(lp));
    e.buttons = ((wp & MK_LBUTTON) ? kMouseLeft : 0) | ((wp & MK_RBUTTON) ? kMouseRight : 0);
    return e;
}

// Turns the window's messages into queued events for w_poll_event. It runs on the program's own
// thread, from DispatchMessageW or straight from calls such as SetWindowPos and DestroyWindow,
// which return only after it has. A case that returns has dealt with the message; one that breaks
// leaves the rest to DefWindowProcW.
LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        // CreateWindowExW has not returned yet, but build_system_menu and the messages that follow
        // already need the handle.
        w32.window = hwnd;
        build_system_menu();
        return 0;
    // DefWindowProcW would destroy the window at once. Here closing is only an event, and the
    // window stays until w_window_destroy is called.
    case WM_CLOSE: push_kind(kEventClose); return 0;
    // No quit message is posted, so destroying the window does not by itself end the message loop.
    case WM_DESTROY: return 0;
    // Claiming the background is erased keeps the system from painting it black before each
    // picture.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The pair draws nothing but marks the area as painted; without it the system would send
        // WM_PAINT again and again.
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
        // A minimized window that comes back to normal size is reported as restored, without a
        // size. One that comes back maximized is reported as maximized, so was_minimized is
        // cleared there too.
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
        // The message itself carries the client area's corner; the event reports the outer
        // window's, frame included.
        GetWindowRect(hwnd, &r);
        HostEvent e{};
        e.kind = kEventMoved;
        e.x = r.left;
        e.y = r.top;
        push(e);
        return 0;
    }
    case WM_ACTIVATE:
        // Switching away can queue kEventFocusLost twice, here and at WM_KILLFOCUS. On activation
        // DefWindowProcW must still run, since it gives the window the keyboard focus.
        if (LOWORD(wp) == WA_INACTIVE) push_kind(kEventFocusLost);
        break;
    case WM_KILLFOCUS: push_kind(kEventFocusLost); break;
    case WM_SETTINGCHANGE:
        // The changed setting's name comes in lParam, which is null for some changes; the
        // comparison ignores case.
        if (lp && CompareStringOrdinal(reinterpret_cast<LPCWSTR>(lp), -1, L"ImmersiveColorSet", -1, TRUE) == CSTR_EQUAL)
            push_kind(kEventThemeChanged);
        break;
    case WM_SETCURSOR:
        // Over the frame the default handling chooses the cursor, such as the sizing arrows. TRUE
        // stops it from replacing the one set here.
        if (LOWORD(lp) == HTCLIENT) {
            SetCursor(w32.cursor_visible ? LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)) : nullptr);
            return TRUE;
        }
        break;
    case WM_GETMINMAXINFO: {
        int32_t fw, fh;
        frame_size(&fw, &fh);
        auto* info = reinterpret_cast<MINMAXINFO*>(lp);
        // The limit applies to the outer window, so the frame is added to a client area of 320 by
        // 200: a 16 by 39 frame gives 336 by 239.
        info->ptMinTrackSize.x = 320 + fw;
        info->ptMinTrackSize.y = 200 + fh;
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        HostEvent e = key_event(wp, lp, true, msg == WM_SYSKEYDOWN);
        // Input is released first because the menu's own loop takes the keyboard until it closes,
        // and the releases of Alt and Space would not arrive as events. The space passed as lParam
        // keeps this command from being dropped by the lp == 0 test under WM_SYSCOMMAND.
        if (e.alt && wp == VK_SPACE) {
            // Alt+Space opens the system menu, which holds the program's commands.
            host_release_all_input();
            SendMessageW(hwnd, WM_SYSCOMMAND, SC_KEYMENU, ' ');
            return 0;
        }
        // System keys do not reach DefWindowProcW, so Alt+F4 is queued as a key press and does not
        // close the window.
        push(e);
        return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: push(key_event(wp, lp, false, msg == WM_SYSKEYUP)); return 0;
    // The default handling would look for a menu letter and beep when there is none.
    case WM_SYSCHAR: return 0;
    case WM_SYSCOMMAND: {
        // The system uses the low four bits for itself, so the program's command ids must be
        // multiples of 16: 0x23 is read as 0x20. Its own commands start at 0xF000, well above the
        // range tested here.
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
        // The system's menu and move loops still dispatch timer messages, which is how frames go
        // on while w_poll_event is not being called.
        if (wp == kTimerModal) host_idle_tick();
        else if (wp == kTimerCursor) host_cursor_timer();
        return 0;
    case WM_MOUSEMOVE: push(mouse_event(kEventMouseMove, lp, wp)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        HostEvent e = mouse_event(kEventMouseButton, lp, wp);
        // The event's pressed field is not set: a press shows as this button being present in
        // e.buttons, a release as its being absent.
        e.button = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP ? kMouseLeft : kMouseRight;
        push(e);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // Unlike the other mouse messages, the wheel's position is in screen coordinates and has
        // to be converted.
        POINT p = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
        ScreenToClient(hwnd, &p);
        HostEvent e{};
        e.kind = kEventMouseWheel;
        // Whole notches of 120: 240 gives 2, -120 gives -1, and a finer step of 40 gives 0 and
        // queues nothing.
        e.wheel = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
        e.x = p.x;
        e.y = p.y;
        if (e.wheel) push(e);
        return 0;
    }
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
        w32.in_modal_loop = true;
        // The system raises intervals below 10 ms to 10 ms, so this asks for the shortest one it
        // offers.
        SetTimer(hwnd, kTimerModal, 5, nullptr);
        break;
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE:
        w32.in_modal_loop = false;
        KillTimer(hwnd, kTimerModal);
        break;
    case WM_DPICHANGED:
        // The system suggests a rectangle that suits the new DPI. In full screen it is ignored,
        // since the window must go on covering its monitor.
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
    // The class outlives the window, so a window created after w_window_destroy uses it again. A
    // failed registration leaves the flag unset, and the next call tries once more.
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
    // The position is that of the outer window while the size is the client area's, so only the
    // size has the frame added.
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
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first. The pixels go with the bitmap, and a pointer that w_window_surface
        // returned earlier is no longer valid. The cleared fields make a second call harmless.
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
    // Destroying sends messages to window_proc before it returns, so the handle is cleared and the
    // queue emptied only afterwards; no event of the old window is left for a new one.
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
    // These ways of showing a window leave the active one alone, so the foreground is not taken
    // for them.
    bool activates = show != SW_SHOWMINIMIZED && show != SW_MINIMIZE && show != SW_SHOWMINNOACTIVE &&
                     show != SW_SHOWNA && show != SW_SHOWNOACTIVATE && show != SW_FORCEMINIMIZE && show != SW_HIDE;
    if (activates) SetForegroundWindow(w32.window);
    // The difference taken in w_window_destroy is unsigned and stays right when the tick count
    // wraps, after about 49.7 days.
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
    // A missing or minimized window gives 0 by 0, sizes that w_window_surface and w_window_present
    // refuse.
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
    // This is the restored position even while the window is maximized. The frame is taken off
    // here and added back in w_window_set_placement, so a width of 656 with a 16-pixel frame is
    // saved as 640 and comes back as 656.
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
        // A failure leaves before the style is touched, so the window stays as it was.
        if (!GetMonitorInfoW(m, &info)) return 0;
        const RECT& r = info.rcMonitor;
        // The style comes first, and SWP_FRAMECHANGED in the next call makes it take effect. The
        // whole monitor is used, not the work area, so the taskbar is covered too.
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
        // The call replaces the whole style, so WS_VISIBLE must be given again. Only the frame
        // returns here: the window keeps the monitor's place and size until it is moved, as
        // w_window_set_placement does.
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
    // At four bytes a pixel each row is a multiple of four bytes, as bitmaps require, so rows
    // follow one another without padding.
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
    // At an unchanged size the same pointer is returned, and it stays valid until the size changes
    // or the window is destroyed.
    if (w32.surface && w32.surface_w == w && w32.surface_h == h) {
        GdiFlush();  // the last present's copy out of the section is done before the shell writes to it
        return w32.surface_bits;
    }
    // The old surface goes before the new one is made. If that fails there is none, and
    // w_window_present_surface does nothing.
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
    // The fields are filled only once both the bitmap and its context exist, so free_surface never
    // meets a half-made surface.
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
    // WM_SETCURSOR comes only when the mouse moves, so a resting pointer is changed here at once,
    // but only over this window; elsewhere the cursor belongs to another.
    if (w32.window && GetCursorPos(&p) && WindowFromPoint(p) == w32.window)
        SetCursor(visible ? LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)) : nullptr);
}

void w_set_mouse_capture(int32_t on) {
    if (!w32.window) return;
    // While captured, mouse messages keep coming when the pointer leaves the window, with
    // positions outside the client area.
    if (on) SetCapture(w32.window);
    else if (GetCapture() == w32.window) ReleaseCapture();
}

int32_t w_poll_event(HostEvent* e) {
    for (;;) {
        // Queued events go first. Otherwise one message is dispatched, which may queue several
        // events or none, and the loop looks again; 0 means that both the queue and the system's
        // messages are used up.
        if (!w32.events.empty()) {
            *e = w32.events.front();
            w32.events.pop_front();
            return 1;
        }
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return 0;
        // WM_QUIT belongs to no window and cannot be dispatched, so it becomes the same event as
        // the close button.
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
    // No press was recorded for this key, so the layout is asked instead. An extended key is
    // marked by the 0xE0 prefix: index 0x11D becomes 0xE01D.
    if (!vk) vk = MapVirtualKeyExW(scan_index & 0x100 ? (0xE000 | scan) : scan, MAPVK_VSC_TO_VK_EX, layout);
    return win32_layout_character(vk, scan, layout, GetKeyboardState);
}

// ---- Gamepads ---------------------------------------------------------------------------

int32_t w_pad_load() {
    // The library is never freed, since the function pointer kept in w32 points into it.
    HMODULE lib = LoadLibraryExW(L"xinput1_4.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!lib) lib = LoadLibraryExW(L"xinput9_1_0.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!lib) return 0;
    w32.xinput_get_state =
        reinterpret_cast<XInputGetStateFn>(reinterpret_cast<void*>(GetProcAddress(lib, "XInputGetState")));
    return w32.xinput_get_state ? 1 : 0;
}

int32_t w_pad_get_state(int32_t slot, PadState* state) {
    // XInput knows four pads, 0 to 3. A result other than 0 means no reading, and the state is
    // then left unwritten.
    if (!w32.xinput_get_state || slot < 0 || slot > 3) return 1;
    XINPUT_STATE s = {};
    DWORD r = w32.xinput_get_state(static_cast<DWORD>(slot), &s);
    if (r != ERROR_SUCCESS) return static_cast<int32_t>(r ? r : 1);
    state->buttons = s.Gamepad.wButtons;
    state->stick_x = s.Gamepad.sThumbLX;
    state->stick_y = s.Gamepad.sThumbLY;  // up is already positive
    return 0;
}

}  // namespace win32_backend

uint32_t win32_layout_character(UINT vk, UINT scan, HKL layout, BOOL(WINAPI* read_state)(PBYTE)) {
    if (!vk) return 0;
    // Without the keyboard's state there is nothing to translate against: the
    // key keeps its place.
    BYTE state[256] = {};
    if (!read_state(state)) return 0;
    // Both the general and the left and right entries are cleared, as AltGr counts as Ctrl with
    // Alt. Shift and Caps Lock stay, so the letter's case follows them.
    for (int k : {VK_CONTROL, VK_MENU, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU}) state[k] = 0;
    wchar_t out[4];
    // The second 4 is a flag that, since Windows 10 version 1607, keeps the call from changing the
    // keyboard's state, such as a dead key waiting for its letter.
    int n = ToUnicodeEx(vk, scan, state, out, 4, 4, layout);
    // A dead key gives a negative count, a key without a character 0, and some keys several
    // characters; these all return 0.
    return n == 1 ? static_cast<uint32_t>(out[0]) : 0;
}
