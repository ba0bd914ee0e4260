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

}  // namespace win32_backend
