// The game-folder search: the --data folder, the remembered folder, the
// executable's folder, each as it is and with "data" and "Dravone/data"
// appended; else a message and the folder picker (or, on a system without a
// picker, the one message that says how to give the folder).
#include <filesystem>
#include <string>
#include <system_error>

#include "host/shell.h"
#include "machine/host_interface.h"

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

static constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

std::string host_join_path(const std::string& folder, const std::string& name) {
    // On Windows a drive's root ("C:\\") already ends in the separator.
    if (kSeparator == '\\' && !folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
    return folder + kSeparator + name;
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
    const std::string candidates[3] = {folder, host_join_path(folder, "data"),
                                       host_join_path(host_join_path(folder, "Dravone"), "data")};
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
    // A drive's root ("C:\\") keeps its separator: without it, it would name
    // the drive's current folder.
    while (text.size() > 1 && (text.back() == '/' || text.back() == kSeparator) &&
           !(kSeparator == '\\' && text.size() == 3 && text[1] == ':'))
        text.pop_back();
    return text;
}

static const char* const kNeedsText =
    "Dravone 64rov needs the files of the original Amiga game (the folder with MAIN.CO and the "
    "other data files).";
// Where no folder can be picked in a window: how to give it instead.
static const char* const kNoPickerText =
    "No folder picker was found on this system (zenity or kdialog is needed).\n\n"
    "Start Dravone 64rov with the game's folder given: --data FOLDER";

static bool picker_available() {
    return !host_platform.folder_picker_available || host_platform.folder_picker_available();
}

// The box about a --data folder that does not hold the game, its text built on
// `after` (empty, or what to do next).
static std::string wrong_data_text(const HostOptions& options, const std::string& given, const char* after) {
    std::string text = given.size() > kMaxFolderBytes
                           ? kTooLongText + options.data
                           : "The folder given with --data does not hold the game:\n\n" + options.data;
    if (*after) text = text + "\n\n" + after;
    return text;
}

int32_t host_find_game_folder(const HostOptions& options, std::string* folder) {
    // Without a picker a folder that cannot be found ends the start-up: the one
    // box then says why and how to start instead (the folders are looked at
    // first, so that it is not preceded by another box).
    const bool can_pick = picker_available();
    std::string given;
    if (options.has_data) {
        given = absolute_folder(options.data);
        if (host_probe_game_folder(given, folder)) return 1;
        if (can_pick) {
            host_message(wrong_data_text(options, given, ""), kBoxOkWarning, 0);
            // Asked to end while the box was open: the start-up ends here.
            if (host_quit_signalled()) return 0;
        }
    }
    bool found = (settings.data[0] && host_probe_game_folder(settings.data, folder)) ||
                 host_probe_game_folder(exe_folder, folder);
    if (!can_pick) {
        if (options.has_data) {
            host_message(wrong_data_text(options, given, found ? "" : kNoPickerText), kBoxOkWarning, 0);
            if (host_quit_signalled()) return 0;
        } else if (!found) {
            host_message(std::string(kNeedsText) + "\n\n" + kNoPickerText + " (it is remembered for the next start).",
                         kBoxOkInformation, 0);
        }
        return found ? 1 : 0;
    }
    if (found) return 1;
    host_message(std::string(kNeedsText) +
                     "\n\nChoose the game's folder in the next window. It is remembered for the next start.",
                 kBoxOkInformation, 0);
    if (host_quit_signalled()) return 0;
    for (;;) {
        std::string picked;
        int32_t r = host_platform.pick_folder("Choose the folder of the Amiga game (it holds MAIN.CO)", &picked);
        if (r == kPickUnavailable) {
            // The picker said it was there, but could not be shown.
            host_message(kNoPickerText, kBoxOkError, 0);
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
