// The Windows backend's About dialog, and the licence text it shows.
#include "host/win32/win32_backend.h"

namespace win32_backend {

// ---- The About dialog -------------------------------------------------------------------

constexpr int kAboutIcon = 201, kAboutLink = 202, kAboutLicence = 203;

// Runs once: the flag is set before the load, so a failed load is not tried again. The library is
// never freed, because the pointers kept in w32 lead into it.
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
    // The three drawing functions are kept all together or not at all, so about_draw_ok needs to
    // test open_theme_data alone. set_window_theme stands apart and is tested where it is used.
    if (!w32.open_theme_data || !w32.close_theme_data || !w32.draw_theme_background) {
        w32.open_theme_data = nullptr;
        w32.close_theme_data = nullptr;
        w32.draw_theme_background = nullptr;
    }
}

// Does nothing below build 17763 or without the DWM function. The attribute's number depends on
// the build: 18363 takes 19, 19045 takes 20.
void set_dark_attribute(HWND hwnd, int32_t dark) {
    if (w32.os_build >= 17763 && w32.dwm_set_attribute) {
        BOOL value = dark ? TRUE : FALSE;
        w32.dwm_set_attribute(hwnd, w32.os_build < 18985 ? 19 : 20, &value, sizeof value);
    }
}

// The dialog and its licence box in the user's light or dark theme, read anew.
void about_apply_theme(HWND dialog) {
    HWND licence = GetDlgItem(dialog, kAboutLicence);
    // Read before anything else: the calls below and the later paint and colour messages all go by
    // this flag.
    about_dark = read_dark_setting();
    init_theme_api();
    init_styles_api();
    if (w32.allow_dark_window) w32.allow_dark_window(dialog, about_dark ? TRUE : FALSE);
    set_dark_attribute(dialog, about_dark);
    if (licence) {
        if (w32.allow_dark_window) w32.allow_dark_window(licence, about_dark ? TRUE : FALSE);
        // A null theme name gives the box back its default theme, which undoes the dark one after
        // a switch to light.
        if (w32.set_window_theme) w32.set_window_theme(licence, about_dark ? L"DarkMode_Explorer" : nullptr, nullptr);
        SendMessageW(licence, WM_THEMECHANGED, 0, 0);
    }
    // The button is owner-drawn, so it takes the new colours only when it is painted again.
    InvalidateRect(GetDlgItem(dialog, IDOK), nullptr, TRUE);
}

// The OK button, drawn to match the theme.
void about_draw_ok(const DRAWITEMSTRUCT* item) {
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(item->hwndItem, WM_GETFONT, 0, 0));
    // The device context is lent for this one drawing, so its own font is put back at the end.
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
        // Both brushes are made anew at each painting and must be deleted here, or every repaint
        // would leak two GDI objects.
        DeleteObject(face);
        DeleteObject(edge);
        SetTextColor(dc, RGB(255, 255, 255));
    } else {
        // The handle is null when visual styles are off or uxtheme could not be used; the classic
        // frame is drawn then.
        HTHEME theme = w32.open_theme_data ? w32.open_theme_data(item->hwndItem, L"BUTTON") : nullptr;
        if (theme) {
            // The themed button can leave its corners transparent, so the dialog's face colour
            // goes under it first.
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
            w32.draw_theme_background(theme, dc, BP_PUSHBUTTON, pressed ? PBS_PRESSED : PBS_DEFAULTED, &r, nullptr);
            w32.close_theme_data(theme);
        } else {
            DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
        }
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        // Only the light button gets a focus rectangle, and only if the system does not ask to
        // hide it; the dark one shows focus by its edge colour. The inset of 3 on each side makes
        // a 75x23 button's rectangle 69x17.
        if (focused && !(item->itemState & ODS_NOFOCUSRECT)) {
            RECT f = r;
            InflateRect(&f, -3, -3);
            DrawFocusRect(dc, &f);
        }
    }
    SetBkMode(dc, TRANSPARENT);
    // Moved only after the frame is drawn, so that just the caption shifts by a pixel while the
    // button is held down.
    if (pressed) OffsetRect(&r, 1, 1);
    DrawTextW(dc, text, -1, &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | ((item->itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0));
    if (font) SelectObject(dc, old_font);
}

// The colours of the statics and of the read-only licence box.
INT_PTR about_static_colour(HDC dc, HWND control) {
    // The brush returned paints the control's background and stays owned by the dialog or the
    // system, so the caller must not delete it. An answer of 0 leaves the colours to the default
    // handling.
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
            // The background behind the letters has to equal the colour of about_edit_brush, or
            // the text would stand in visible bands. The same holds below for about_dialog_brush
            // and 32, 32, 32.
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
    // With "a\r\nb" (size 4) the passes start at 0 and 3, and the next start, 6, ends the loop.
    // Since a start equal to the size still counts, text that ends in CR LF logs a last empty
    // line, and empty text logs one.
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
        // One character more than the text, for the terminator GetWindowTextW writes; it is cut
        // off again below.
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        GetWindowTextW(child, text.data(), length + 1);
        text.resize(static_cast<size_t>(length));
        std::string shown = win32_utf8(text.c_str());
        // The whole licence is logged before the text is shortened to its first line for the
        // item's own entry. The character count in that entry is still that of the full text.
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

// TRUE means a message was handled and FALSE leaves it to the dialog manager, except that
// WM_INITDIALOG answers about the focus and the colour messages answer with a brush. The icon and
// the two brushes live from WM_INITDIALOG to WM_DESTROY.
INT_PTR CALLBACK about_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: {
        w32.about_icon = static_cast<HICON>(LoadImageW(w32.instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0));
        if (w32.about_icon)
            SendDlgItemMessageW(dialog, kAboutIcon, STM_SETICON, reinterpret_cast<WPARAM>(w32.about_icon), 0);
        // The edit box breaks lines at CR LF.
        std::string licence;
        for (const char* p = about_licence_text; *p; ++p) {
            // Puts a CR before each LF, so "a\nb" becomes "a\r\nb". The source text must have bare
            // LFs: an existing CR LF would get a second CR.
            if (*p == '\n') licence += '\r';
            licence += *p;
        }
        licence = win32_own_licence(licence);
        SetDlgItemTextW(dialog, kAboutLicence, win32_wide(licence).c_str());
        // Both dark brushes are made even in the light theme, because the user may switch to dark
        // while the dialog is open.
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
        // Cleared so that no later message uses a deleted brush, and the next opening starts from
        // empty fields.
        w32.about_dialog_brush = w32.about_edit_brush = nullptr;
        w32.about_icon = nullptr;
        return FALSE;
    case WM_SETTINGCHANGE:
        // Other setting changes may come with a null lp, so it is tested before it is read as a
        // string.
        if (lp && CompareStringOrdinal(reinterpret_cast<LPCWSTR>(lp), -1, L"ImmersiveColorSet", -1, TRUE) ==
                      CSTR_EQUAL) {
            about_apply_theme(dialog);
            // about_apply_theme invalidates only the OK button itself; this repaints the dialog,
            // its frame and every child in the new colours.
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
            // A dialog procedure hands back this message's result through DWLP_MSGRESULT. TRUE
            // there stops further processing, which could set the arrow again.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        // Comparing all of wp checks the notification code too: a double click (code 1) gives
        // 65536 + 202 and is not taken.
        if (wp == kAboutLink) {  // a click on the link (STN_CLICKED is 0)
            w_open_url(kProjectUrl);
            return TRUE;
        }
        // IDCANCEL is what Esc and the close box send, so they close the dialog just as OK does.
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
    // Set for exactly as long as the modal call below runs; that call returns only once the dialog
    // has ended.
    w32.about_running = true;
    // The tick count wraps after about 49.7 days, but the unsigned difference taken at the close
    // stays right across one wrap.
    DWORD opened = GetTickCount();
    DialogBoxIndirectParamW(w32.instance, reinterpret_cast<LPCDLGTEMPLATEW>(aligned), w32.window, about_proc, 0);
    w32.about_running = false;
    if (w32.test_log) {
        // No frames run meanwhile: the time lets a test tell the frame rate apart.
        std::fprintf(stderr, "about dialog closed after %u ms\n", static_cast<unsigned>(GetTickCount() - opened));
        std::fflush(stderr);
    }
}

}  // namespace win32_backend

// Keeps what stands before the first kDesktopLibraryNotices, drops the line breaks at its end and
// adds a single one. Thus "A\r\n\r\n" ahead of the notices becomes "A\r\n".
std::string win32_own_licence(const std::string& text) {
    // The shared licence text ends with the notices of the libraries the
    // desktop program links; this program links none of them.
    size_t at = text.find(kDesktopLibraryNotices);
    // Text without those notices comes back unchanged, its closing line breaks included.
    if (at == std::string::npos) return text;
    std::string own = text.substr(0, at);
    while (!own.empty() && (own.back() == '\n' || own.back() == '\r')) own.pop_back();
    // The style of line break is looked up in the full text, because the shortened one may have
    // just lost its only breaks.
    return own + (text.find("\r\n") != std::string::npos ? "\r\n" : "\n");
}
