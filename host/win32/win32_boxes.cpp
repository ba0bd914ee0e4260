// The Windows backend's message boxes and its folder picker.
#include "host/win32/win32_backend.h"

namespace win32_backend {

// ---- Message boxes and the folder picker ----------------------------------------

const char* kind_name(int32_t kind) {
    switch (kind) {
    case kBoxOkWarning: return "warning";
    case kBoxOkInformation: return "information";
    case kBoxOkError: return "error";
    default: return "question";
    }
}

// MessageBox breaks a line wider than its text area only where it finds a
// place to: a line without one (a long name, or a path where the system does
// not break at its separators) is cut anywhere, or under Wine not at all, and
// the box then runs off the screen (300 letters: 2,174 pixels on a 1,024-pixel
// screen). So the text is broken first, a path at its separators, into lines
// narrower than that area: since Vista 278 dialog units of the message font
// (before, 5/8 of the work area at most), each character taken as half as wide
// again as the font's average one. That gives about 46 characters a line,
// which Wine's narrower box keeps whole (it breaks lines of 55 once more). The
// monitor is the owner's, or the primary one for a box without an owner.
uint32_t box_columns(HWND owner) {
    int32_t work = 0;
    HMONITOR monitor = MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoW(monitor, &info)) work = info.rcWork.right - info.rcWork.left;
    int32_t average = 7;  // Segoe UI of 9 points at 96 dots per inch
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        HDC dc = GetDC(nullptr);
        HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
        if (dc && font) {
            HGDIOBJ old = SelectObject(dc, font);
            static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
            SIZE size;
            // The dialog base unit's average, as the system works it out.
            if (GetTextExtentPoint32W(dc, kLetters, 52, &size) && size.cx > 0) average = (size.cx / 26 + 1) / 2;
            SelectObject(dc, old);
        }
        if (font) DeleteObject(font);
        if (dc) ReleaseDC(nullptr, dc);
    }
    int32_t area = 278 * average / 4;
    if (work > 0 && work * 5 / 8 < area) area = work * 5 / 8;
    return host_box_columns(area, average * 3 / 2, 0);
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
    HWND owner = owned ? w32.window : nullptr;
    std::wstring wtext = win32_wide(host_wrap_box_text(text, box_columns(owner)));
    std::wstring caption = win32_wide(kProgramTitle);
    int answer = MessageBoxW(owner, wtext.c_str(), caption.c_str(), flags);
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

}  // namespace win32_backend
