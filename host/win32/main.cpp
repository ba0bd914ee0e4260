// The program's entry on Windows: the Win32 backend under the host shell. The
// arguments are taken from the wide command line, as UTF-8.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "host/shell.h"
#include "host/win32/win32.h"
#include "host/win32/win32_text.h"
#include "machine/host_interface.h"

static bool install_program(std::string* message) {
    win32_note_paths();
    return image_install(message);
}

int main(int, char**) {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 0; wide && i < count; ++i) args.push_back(win32_utf8(wide[i]));
    if (wide) LocalFree(wide);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int code = 1;
    if (win32_install()) code = host_main(static_cast<int>(args.size()), argv.data(), install_program);
    win32_shutdown();
    return code;
}
