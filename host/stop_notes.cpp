// What the shell adds to the game's own words when something about its files is
// wrong: the lines of the stop box that name the file at fault and say what the
// game's error code means, and the check of MAIN.CO before the game starts.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/scripts/scripts.h"
#include "host/shell.h"
#include "machine/cpu.h"
#include "machine/dispatch.h"
#include "machine/fatal.h"
#include "machine/memory.h"
#include "os/os.h"

namespace {

// The game's error trap divides by zero; the exception stacks this address.
constexpr uint32_t kErrorTrapPc = kResFatalDividePc;
constexpr uint32_t kMainHeaderBytes = 22;  // the file header and the main header
constexpr const char* kMainFile = "MAIN.CO";

std::string with_commas(uint64_t n) {
    std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string bytes_text(uint64_t n) { return with_commas(n) + (n == 1 ? " byte" : " bytes"); }

std::string reason(int error_number) {
    if (error_number == 0 || error_number == EEXIST) return std::string();  // EEXIST: a folder that was there
    return std::string(" (") + std::strerror(error_number) + ")";
}

std::string saves_place() {
    return saves_path.empty() ? std::string("the saves folder") : "the saves folder " + saves_path;
}

// The saves folder named, and why it could not be made (after "... NAME in"):
// the host's reason, and for a parent folder that cannot be written or is not
// there, that folder.
std::string unmade_saves_place(int error_number) {
    std::string text = saves_place() + ", which could not be made";
    std::filesystem::path parent = host_utf8_path(saves_path).parent_path();
    if (!parent.has_relative_path()) return text + reason(error_number);
    if (error_number == EACCES || error_number == EPERM || error_number == EROFS)
        return text + ", as its parent folder " + host_path_text(parent) + " cannot be written" +
               reason(error_number);
    if (error_number != ENOENT) return text + reason(error_number);
    text += ", as its parent folder " + host_path_text(parent) + " does not exist";
    // The nearest folder above it that is there, when that is what cannot be
    // written (the parent could not be made in it either).
    std::error_code ec;
    std::filesystem::path above = parent.parent_path();
    while (above.has_relative_path() && !std::filesystem::exists(above, ec)) above = above.parent_path();
    if (!std::filesystem::is_directory(above, ec)) return text;
    std::string folder = host_path_text(above);
    int refused = access(folder.c_str(), W_OK) == 0 ? 0 : errno;
    if (refused == EACCES || refused == EPERM || refused == EROFS)
        text += " and the folder " + folder + " above it cannot be written" + reason(refused);
    return text;
}

std::string failure_line(const DosFailure& f) {
    std::string name = std::string("\"") + f.name + "\"";
    const char* folder = f.in_saves ? "the saves folder" : "the game folder";
    switch (f.op) {
    case kDosFailOpen:
        switch (f.cause) {
        case kDosCauseMissing: return "The game could not open " + name + " in the game folder or the saves folder.";
        case kDosCauseLink:
            return "The game could not open " + name + ": in " + folder +
                   " it is a symbolic link, and links are never followed.";
        case kDosCauseNotFile: return "The game could not open " + name + ": in " + folder + " it is not a plain file.";
        case kDosCauseNoSlot: return "The game could not open " + name + ": it already had every file slot in use.";
        case kDosCauseBadName:
            return "The game could not open " + name + ": that is not the name of a file in the game's folders.";
        default: return "The game could not open " + name + " in " + folder + reason(f.error_number) + ".";
        }
    case kDosFailCreate:
        if (f.cause == kDosCauseLink)
            return "The game could not create " + name + " in the saves folder: the name meets a symbolic link.";
        if (f.cause == kDosCauseBadName)
            return "The game could not create " + name + ": that is not the name of a file in the game's folders.";
        if (f.folder_error)
            return "The game could not create " + name + " in " + unmade_saves_place(f.folder_error) + ".";
        return "The game could not create " + name + " in " + saves_place() + reason(f.error_number) + ".";
    case kDosFailRead:
        if (f.cause == kDosCauseBadHandle) return "The game tried to read from a file that was not open.";
        return "The game could not read " + name + " from " + folder + reason(f.error_number) + ".";
    case kDosFailWrite:
        if (f.cause == kDosCauseBadHandle) return "The game tried to write to a file that was not open.";
        if (f.cause == kDosCauseCopy)
            return "The game could not write " + name + ": it could not be copied from the game folder into " +
                   (f.folder_error ? unmade_saves_place(f.folder_error) : saves_place() + reason(f.error_number)) +
                   ".";
        return "The game could not write " + name + " in " + saves_place() + reason(f.error_number) + ".";
    default: return std::string();
    }
}

std::string code_meaning(uint32_t code) {
    switch (code) {
    case 1: return "a file could not be opened";
    case 5: return "the table of the game's objects is full";
    case 7: return "a file could not be written";
    case 8: return "a file could not be opened for saving";
    case 9: return "a file could not be deleted";
    case 10: return "no sprite is free";
    case 11:
        return "a script does not fit in the game's script memory, or a script file's header gives sizes "
               "that cannot be (a damaged file)";
    case 12: return "the game's object pool is full";
    case 13: return "a file could not be read";
    case 14: return "a file could not be closed";
    case 19: return "the table of loaded scripts is full";
    case 20: return "a hotspot was asked of a shape that has none (a compound shape)";
    case 22: return "more parts of the picture changed in one frame than the game can keep track of";
    default: return "a code the game does not use";
    }
}

}  // namespace

// How many bytes of a packed body's stream the unpacking takes to fill `body`
// bytes; answers false when the file ends before that.
static bool packed_stream_fills(FILE* f, uint64_t body, uint64_t* taken) {
    uint64_t left = body;
    *taken = 0;
    while (left > 0) {
        int code = std::fgetc(f);
        if (code == EOF) return false;
        ++*taken;
        if (code < 0x80) {
            uint64_t run = code ? static_cast<uint64_t>(code) : 65536;
            uint64_t need = run < left ? run : left;
            for (uint64_t i = 0; i < need; ++i) {
                if (std::fgetc(f) == EOF) return false;
                ++*taken;
            }
            left -= need;
        } else {
            uint64_t run = (code & 0x7F) ? static_cast<uint64_t>(code & 0x7F) : 65536;
            if (std::fgetc(f) == EOF) return false;
            ++*taken;
            left -= run < left ? run : left;
        }
    }
    return true;
}

// Whether the script file the game's Open of `name` reads holds all that its
// own header says: its headers (6 bytes, 22 for a main file, or `header_bytes`
// when the kind is known) and its body, stored plain or packed. Answers false
// with the sentence that says how it falls short (after "... NAME"), and the
// host path. A file that cannot be opened passes: the game's stop names it.
static bool script_file_whole(const char* name, uint32_t header_bytes, std::string* shortfall, std::string* path) {
    FILE* f = os_dos_open_for_reading(name, path);
    if (!f) return true;
    uint8_t header[kMainHeaderBytes];
    size_t got = std::fread(header, 1, 6, f);
    if (got == 6 && header_bytes == 0) header_bytes = (header[4] | header[5]) == 0 ? kMainHeaderBytes : 6;
    if (header_bytes == 0) header_bytes = 6;
    if (got == 6 && header_bytes > 6) got += std::fread(header + 6, 1, header_bytes - 6, f);
    if (got < header_bytes) {
        std::fclose(f);
        *shortfall = " is " + bytes_text(got) + " long, shorter than the " + with_commas(header_bytes) +
                     " bytes of its own header";
        return false;
    }
    uint32_t total = (static_cast<uint32_t>(header[1]) << 16) | (static_cast<uint32_t>(header[2]) << 8) | header[3];
    bool packed = (header[0] & 0x80) != 0;
    bool whole = true;
    if (total > header_bytes) {
        uint64_t body = total - header_bytes;
        if (packed) {
            uint64_t taken = 0;
            whole = packed_stream_fills(f, body, &taken);
            if (!whole)
                *shortfall = " is " + bytes_text(header_bytes + taken) +
                             " long, but its header says it holds a packed script of " + bytes_text(body) +
                             ", and its packed contents end before that is complete";
        } else {
            // Counted by reading, as the size the system gives may not be what
            // a read finds.
            uint64_t have = got;
            uint8_t chunk[65536];
            size_t n;
            while (have < total && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0) have += n;
            whole = have >= total;
            if (!whole)
                *shortfall = " is " + bytes_text(have) + " long, but its header says it holds " + bytes_text(total);
        }
    }
    std::fclose(f);
    return whole;
}

// Whether a name is that of a script file: its extension is .CO.
static bool script_name(const char* name) {
    size_t n = std::strlen(name);
    return n >= 3 && name[n - 3] == '.' && (name[n - 2] == 'C' || name[n - 2] == 'c') &&
           (name[n - 1] == 'O' || name[n - 1] == 'o');
}

// The file line for the reads that found their file's end early: the latest
// script file that does not hold what its header says, else the latest other
// file (a script file that is whole was only read to its end, as a packed
// body's last piece always is).
static std::string short_read_line() {
    for (int32_t i = dos_short_read_count - 1; i >= 0; --i) {
        const DosShortRead& r = dos_short_reads[i];
        std::string shortfall, path;
        if (script_name(r.name) && !script_file_whole(r.name, 0, &shortfall, &path))
            return std::string("The game's file \"") + r.name + "\"" + shortfall + ": it is damaged or cut short.";
    }
    for (int32_t i = dos_short_read_count - 1; i >= 0; --i) {
        const DosShortRead& r = dos_short_reads[i];
        if (!script_name(r.name))
            return std::string("The game could not read all of \"") + r.name + "\": it asked for " +
                   bytes_text(r.asked) + " and the file held only " + with_commas(r.got) + " more.";
    }
    return std::string();
}

// When nothing failed, the one file the game had open at the stop (a script
// file it was loading, say, whose header it could not use).
static std::string open_file_line() {
    const DosStream* open = nullptr;
    for (const DosStream& s : dos_streams) {
        if (!s.in_use) continue;
        if (open) return std::string();  // several: which one mattered is not known
        open = &s;
    }
    if (!open) return std::string();
    return std::string("When it stopped, the game had \"") + open->name + "\" open, from " +
           (open->copy_on_write ? "the game folder." : "the saves folder.");
}

std::string host_stop_notes() {
    std::string lines;
    if (run_state != kFatalError) return lines;
    std::string file = failure_line(dos_last_failure);
    if (file.empty()) file = short_read_line();
    if (file.empty()) file = open_file_line();
    lines += file;
    // A stop through the game's error trap: the exception frame it left holds
    // the dividing instruction's address, and D0's low word holds the code.
    if (std::strncmp(emu_error_text(), "An unexpected CPU exception", 27) == 0 &&
        (mem_read32((cpu.a[7] + 2) & 0xFFFFFE) & 0xFFFFFF) == kErrorTrapPc) {
        uint32_t code = cpu.d[0] & 0xFFFF;
        if (!lines.empty()) lines += "\n";
        lines += "The game's error code is " + std::to_string(code) + " (D0's low word): " + code_meaning(code) + ".";
    }
    return lines;
}

int32_t host_check_main_file(std::string* message) {
    // Only a program that loads MAIN.CO with the game's own loader reads it.
    if (!emu_routine_at(kResLoadMain)) return 1;
    std::string shortfall, path;
    if (script_file_whole(kMainFile, kMainHeaderBytes, &shortfall, &path)) return 1;
    *message = std::string("The game's file ") + kMainFile + shortfall + ":\n\n" + path +
               "\n\nThe file is damaged or was cut short (a broken copy or download): copy it again from the "
               "original game. The game was not started.";
    return 0;
}
