// A check of the Windows program's folder names, run under the smoke test:
// file names ignore case here, so names are compared alike but for case (ASCII
// letters and other letters), the machine's reset must refuse a saves folder
// that is the game folder, or lies in it, or holds it, named in another case,
// and the shell must move the saves of a program kept in its game folder given
// in another case; a folder named beyond ASCII is found. Real folders are
// made in the temporary folder and removed again. Prints each failure and ends
// with exit code 0 when all cases hold, else 1.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

#include "host/shell.h"
#include "host/win32/win32.h"
#include "host/win32/win32_text.h"
#include "machine/host_interface.h"

static int failures = 0;

static void check(bool ok, const std::string& what) {
    if (ok) return;
    std::printf("FAIL: %s\n", what.c_str());
    ++failures;
}

static void make_folder(const std::string& path) { CreateDirectoryW(win32_wide(path).c_str(), nullptr); }

static void make_game(const std::string& path) {
    make_folder(path);
    HANDLE f = CreateFileW(win32_wide(path + "\\MAIN.CO").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(f, "x", 1, &written, nullptr);
        CloseHandle(f);
    }
}

static void remove_tree(const std::wstring& path) {
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &d);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = d.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring full = path + L"\\" + name;
            if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) remove_tree(full);
            else DeleteFileW(full.c_str());
        } while (FindNextFileW(h, &d));
        FindClose(h);
    }
    RemoveDirectoryW(path.c_str());
}

int main() {
    if (!win32_install()) return 1;
    wchar_t temp[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH, temp);
    if (n == 0 || n >= MAX_PATH) {
        std::printf("FAIL: no temporary folder\n");
        return 1;
    }
    const std::string root = win32_utf8(temp) + "dravone-names-" + std::to_string(GetCurrentProcessId());
    make_folder(root);
    make_game(root + "\\Spiel");
    make_game(root + "\\\xC3\x84rger");                                 // Ärger
    make_game(root + "\\\xCE\xA3\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1");  // Σοφια
    make_folder(root + "\\Outer");
    make_game(root + "\\Outer\\inner");

    // The comparison itself.
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } names[] = {
        {"Spiel", "SPIEL", true},
        {"C:", "c:", true},
        {"Spiel", "Spiele", false},
        {"\xC3\x84rger", "\xC3\xA4RGER", true},                                       // Ärger, äRGER
        {"\xC3\x84rger", "Arger", false},                                             // Ä is not A
        {"\xCE\xA3\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1", "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91", true},  // Σοφια, ΣΟΦΙΑ
        {"\xC3\x84rger", "\xC3\x84rger", true},
        {"\xFF\xFE", "\xFF\xFE", true},  // not UTF-8: itself only
        {"\xFF\xFE", "\xFF\xFF", false},
    };
    for (const auto& c : names) {
        check(win32_names_equal(c.a, c.b) == c.equal, std::string("names ") + c.a + " | " + c.b);
        check(win32_names_equal(c.b, c.a) == c.equal, std::string("names ") + c.b + " | " + c.a);
    }

    // A folder whose name is beyond ASCII is found.
    std::string found;
    check(host_probe_game_folder(root + "\\\xC3\x84rger", &found) == 1 && found == root + "\\\xC3\x84rger",
          "the game in a folder named beyond ASCII not found: " + found);

    // The machine's reset.
    const struct {
        std::string game, saves;
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {root + "\\Spiel", root + "\\SPIEL", "\" is the game folder"},
        {root + "\\Spiel", root + "\\spiel\\", "\" is the game folder"},
        {root + "\\Spiel", root + "\\sPiEl\\saves", "\" lies inside the game folder \""},
        {root + "\\Outer\\inner", root + "\\OUTER", "\" lies inside the saves folder \""},
        {root + "\\\xC3\x84rger", root + "\\\xC3\xA4RGER", "\" is the game folder"},
        {root + "\\\xC3\x84rger", root + "\\\xC3\xA4rger\\saves", "\" lies inside the game folder \""},
        {root + "\\\xCE\xA3\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1", root + "\\\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91",
         "\" is the game folder"},
        {root + "\\\xC3\x84rger", root + "\\Arger", nullptr},
        {root + "\\Spiel", root + "\\SPIEL-saves", nullptr},
        {root + "\\Spiel", root + "\\saves", nullptr},
    };
    os_attach();
    for (const auto& c : cases) {
        char message[1024] = {0};
        int r = emu_reset_machine(c.game.c_str(), c.saves.c_str(), message, sizeof message);
        std::string what = "reset " + c.game + " | " + c.saves + ": " + message;
        if (!c.refusal) check(r == 0, what);
        else check(r == 1 && std::string(message).find(c.refusal) != std::string::npos, what);
    }

    // The shell's own step before the reset: a program kept in its game folder,
    // given in another case, keeps its saves in the application-data folder.
    saves_path = root + "\\Spiel\\saves";
    host_keep_saves_apart(root + "\\SPIEL");
    check(saves_path.find("Dravone 64rov") != std::string::npos && saves_path.find(root) == std::string::npos,
          "saves not moved away from the game folder in another case: " + saves_path);
    saves_path = root + "\\saves";
    host_keep_saves_apart(root + "\\SPIEL");
    check(saves_path == root + "\\saves", "saves beside the game folder moved: " + saves_path);

    remove_tree(win32_wide(root));
    win32_shutdown();
    std::printf("names check: %d failure(s)\n", failures);
    return failures ? 1 : 0;
}
