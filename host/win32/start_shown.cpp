// Starts a program the way a shortcut does, with a show command for its first
// window, for the smoke test:
//   dravone64_start_shown SHOW_COMMAND CLOSE_AFTER_MS PROGRAM [ARGUMENTS...]
// The program gets this one's standard handles. With CLOSE_AFTER_MS above 0,
// that long after the program's window has appeared it is asked to close
// (WM_CLOSE, as the close box does). Ends with the program's exit code, or 2
// when it cannot be started, 3 when its window never appeared.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <string>

static std::wstring quoted(const wchar_t* arg) {
    std::wstring out = L"\"";
    for (const wchar_t* p = arg; *p; ++p) {
        if (*p == L'"') out += L'\\';
        out += *p;
    }
    return out + L"\"";
}

int main() {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count < 4) return 2;
    int show = _wtoi(args[1]);
    int close_after = _wtoi(args[2]);
    std::wstring command;
    for (int i = 3; i < count; ++i) command += (i > 3 ? L" " : L"") + quoted(args[i]);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = static_cast<WORD>(show);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return 2;
    CloseHandle(process.hThread);
    if (close_after > 0) {
        HWND window = nullptr;
        for (int i = 0; i < 600 && !window; ++i) {
            if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) break;
            window = FindWindowW(L"Dravone64Window", nullptr);
        }
        if (!window) {
            TerminateProcess(process.hProcess, 3);
        } else {
            Sleep(static_cast<DWORD>(close_after));
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
    }
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 2;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
