// The game-folder search: the --data folder, the remembered folder, the
// executable's folder, each as it is and with "data" and "Dravone/data"
// appended; else a message and the folder picker.
#include <filesystem>
#include <string>
#include <system_error>

#include "host/shell.h"
#include "machine/dispatch.h"

static const char* const kTooLongText =
    "This folder's path is longer than the 1,023 bytes Dravone 64rov can use:\n\n";

std::filesystem::path host_utf8_path(const std::string& text) {
    try {
        return std::filesystem::path(std::u8string(text.begin(), text.end()));
    } catch (...) {
        return std::filesystem::path(text);
    }
}

std::string host_path_text(const std::filesystem::path& path) {
    try {
        std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    } catch (...) {
        return path.string();
    }
}

bool host_ascii_names_equal(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
        if (!x) return true;
    }
}

int32_t host_probe_game_folder(const std::string& folder, std::string* result) {
    if (folder.empty()) return 0;
    const std::string candidates[3] = {folder, folder + "/data", folder + "/Dravone/data"};
    for (const std::string& candidate : candidates) {
        // A path the machine cannot hold is never probed in a shortened form.
        if (candidate.size() > kMaxFolderBytes) continue;
        if (emu_folder_has_main(candidate.c_str())) {
            *result = candidate;
            return 1;
        }
    }
    return 0;
}

// A relative folder is taken from the current folder, so that the folder
// remembered names the same place from wherever the program starts next time.
static std::string absolute_folder(const std::string& folder) {
    if (folder.empty()) return folder;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(host_utf8_path(folder), ec);
    if (ec) return folder;
    std::string text = host_path_text(p.lexically_normal());
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

int32_t host_find_game_folder(const HostOptions& options, std::string* folder) {
    if (options.has_data) {
        std::string given = absolute_folder(options.data);
        if (host_probe_game_folder(given, folder)) return 1;
        if (given.size() > kMaxFolderBytes)
            host_message(kTooLongText + options.data, kBoxOkWarning, 0);
        else
            host_message("The folder given with --data does not hold the game:\n\n" + options.data,
                         kBoxOkWarning, 0);
        // Asked to end while the box was open: the start-up ends here.
        if (host_quit_signalled()) return 0;
    }
    if (settings.data[0] && host_probe_game_folder(settings.data, folder)) return 1;
    if (host_probe_game_folder(exe_folder, folder)) return 1;
    host_message(
        "Dravone 64rov needs the files of the original Amiga game (the folder with MAIN.CO and the "
        "other data files).\n\nChoose the game's folder in the next window. It is remembered for the "
        "next start.",
        kBoxOkInformation, 0);
    if (host_quit_signalled()) return 0;
    for (;;) {
        std::string picked;
        int32_t r = host_platform.pick_folder("Choose the folder of the Amiga game (it holds MAIN.CO)", &picked);
        if (r == kPickUnavailable) {
            host_message(
                "No folder picker was found on this system (zenity or kdialog is needed).\n\n"
                "Start Dravone 64rov with the game's folder given: --data FOLDER",
                kBoxOkError, 0);
            return 0;
        }
        if (r != kPickChosen || picked.empty()) return 0;
        picked = absolute_folder(picked);
        if (host_probe_game_folder(picked, folder)) return 1;
        if (picked.size() > kMaxFolderBytes) host_message(kTooLongText + picked, kBoxOkWarning, 0);
        if (host_quit_signalled()) return 0;
        if (host_message("That folder does not hold the game's files (MAIN.CO was not found). Choose another?",
                         kBoxYesNoWarning, 0) != kBoxYes ||
            host_quit_signalled())
            return 0;
    }
}
