// Command-line options and the settings file "dravone64.cfg".
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host/shell.h"
#include "machine/host_interface.h"

Settings settings;
int32_t kept_aspect = -1;
int32_t kept_crt = -1;
std::string settings_unwritable;

int32_t host_parse_int(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        if (value > 2147483648LL) value = 2147483648LL;  // saturate; never overflow
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return static_cast<int32_t>(value);
}

void host_parse_options(int argc, char** argv, HostOptions* options) {
    options->has_data = 0;
    options->data.clear();
    options->aspect = -1;
    options->crt = -1;
    if (argc < 2 || !argv) return;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!arg || i + 1 >= argc) continue;  // an option without a value is skipped alone
        if (!std::strcmp(arg, "--data")) {
            options->has_data = 1;
            options->data = argv[++i];
        } else if (!std::strcmp(arg, "--crt")) {
            options->crt = host_parse_int(argv[++i]) != 0;
        } else if (!std::strcmp(arg, "--aspect")) {
            options->aspect = !std::strcmp(argv[++i], "4:3");
        }
    }
}

// Creates a new file beside `path` under a fresh name (never one that exists
// already, so no file or link lying in the folder is opened); answers its
// descriptor and name, or -1.
static int create_beside(const std::string& path, std::string* name) {
    std::vector<char> pattern(path.begin(), path.end());
    for (char c : std::string(".XXXXXX")) pattern.push_back(c);
    pattern.push_back(0);
    int fd = mkstemp(pattern.data());
    if (fd >= 0) *name = pattern.data();
    return fd;
}

// The write test: the folder is writable when the settings file opens for
// reading and writing (created when missing). A file of 0 bytes is removed again.
// As the file is saved through a new file renamed over it, the folder must also
// take a new file: a writable settings file in a folder that is not writable
// could never be saved.
static bool settings_folder_writable(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "a+b");
    if (!f) return false;
    bool empty = std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) == 0;
    std::fclose(f);
    if (empty) std::remove(path.c_str());
    std::string probe;
    int fd = create_beside(path, &probe);
    if (fd < 0) return false;
    close(fd);
    std::remove(probe.c_str());
    return true;
}

// What host_locate_settings found, for the warning host_check_saves gives: the
// folders tried for the settings (one a line) when none could be written.
static bool settings_kept = true;
static std::string settings_tried;

// Set when the saves folder is left inside the game's folder (no configuration
// folder to move it to): the machine refuses it, and nothing there is probed.
static bool saves_in_game_folder = false;

void host_locate_settings() {
    saves_in_game_folder = false;
    settings_kept = true;
    settings_tried.clear();
    settings_unwritable.clear();
    // With the executable's folder unknown, nothing goes to the current folder
    // (which may be anything): only the configuration folder is used.
    if (!exe_folder.empty()) {
        settings_path = host_join_path(exe_folder, "dravone64.cfg");
        saves_path = host_join_path(exe_folder, "saves");
        if (settings_folder_writable(settings_path)) return;
        settings_tried = exe_folder + "\n";
    } else {
        settings_path.clear();
        saves_path.clear();
    }
    std::string home = host_platform.config_home ? host_platform.config_home() : std::string();
    if (home.empty()) {
        settings_kept = false;
        return;
    }
    std::string folder = host_join_path(home, kProgramTitle);
    std::error_code ec;
    std::filesystem::create_directories(host_utf8_path(folder), ec);
    settings_path = host_join_path(folder, "dravone64.cfg");
    saves_path = host_join_path(folder, "saves");
    // The fallback is tested as the first folder was: a folder that cannot be
    // written would lose the settings at exit and stop the game at its first save.
    if (!settings_folder_writable(settings_path)) {
        settings_kept = false;
        settings_tried += folder + "\n";
    }
}

// The start-up check asks the system whether the game could write its saves
// rather than trying: opening each save for writing and making a file in the
// folder would change the folder's time and show every save as written to a
// watcher (a sync or backup tool). Where the system's answer is not as sure as
// trying, the check tries instead.
//
// On Linux the kernel answers an access question (faccessat with the effective
// ids, as an open uses them) with the same checks an open makes: permissions,
// access lists, the superuser's rights, a read-only mount, an immutable file.
// It leaves out an append-only file, which cannot be opened for writing except
// to append: that flag is read apart. The answer is the open's only where the
// kernel decides, on a local disk file system; on FUSE and network file systems
// the server decides at the open (a FUSE file system may grant every access
// question). With the real and effective ids apart, an older system's C library
// answers from the mode bits alone.
#ifdef __linux__
static bool access_decided_here(const char* path, int folder) {
    struct statfs fs;
    if ((folder >= 0 ? fstatfs(folder, &fs) : statfs(path, &fs)) != 0) return false;
    if (getuid() != geteuid() || getgid() != getegid()) return false;
    static const unsigned long kLocal[] = {
        0xEF53,      // ext2, ext3, ext4
        0x58465342,  // xfs
        0x9123683E,  // btrfs
        0xF2F52010,  // f2fs
        0x2FC12FC1,  // zfs
        0xCA451A4E,  // bcachefs
        0x3153464A,  // jfs
        0x52654973,  // reiserfs
        0x3434,      // nilfs2
        0x01021994,  // tmpfs
        0x858458F6,  // ramfs
        0x794C7630,  // overlayfs
        0x4D44,      // vfat, msdos
        0x2011BAB0,  // exfat
        0x7366746E,  // ntfs3
        0x482B,      // hfsplus
        0x73717368,  // squashfs
        0xE0F5E1E2,  // erofs
        0x9660,      // iso9660
        0x15013346,  // udf
    };
    unsigned long type = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFUL;
    return std::find(std::begin(kLocal), std::end(kLocal), type) != std::end(kLocal);
}
#endif

// Whether the entry `name` of `folder` (or the path `name` when `folder` is
// AT_FDCWD), of the type `type`, may be opened for reading and writing (a plain
// file) or take new files and folders (a folder), as the system answers without
// anything being opened or made: 1 yes, 0 no with the reason in errno, -1 where
// the answer would not be as sure as trying.
static int writable_as_answered(int folder, const char* name, mode_t type) {
    int mode = S_ISDIR(type) ? W_OK | X_OK : R_OK | W_OK;
#if defined(__linux__)
    if (!access_decided_here(name, folder == AT_FDCWD ? -1 : folder)) return -1;
    struct statx st {};
    if (!S_ISDIR(type)) {
        // Still that file, on the folder's file system (not one mounted over the
        // file alone), whose append-only flag that file system reports.
        struct stat in;
        if (fstat(folder, &in) != 0 || statx(folder, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE, &st) != 0) return -1;
        if ((st.stx_mode & S_IFMT) != (type & S_IFMT) || makedev(st.stx_dev_major, st.stx_dev_minor) != in.st_dev ||
            !(st.stx_attributes_mask & STATX_ATTR_APPEND))
            return -1;
    }
    if (faccessat(folder, name, mode, AT_EACCESS) != 0) return 0;
    if (st.stx_attributes & STATX_ATTR_APPEND) {
        errno = EPERM;  // as the open answers, after the permissions
        return 0;
    }
    return 1;
#elif defined(_WIN32)
    // The attributes and access rights of the entry and its volume; ENOSYS
    // where they cannot tell (a network drive, a security that cannot be read).
    (void)type;
    if (faccessat(folder, name, mode, AT_EACCESS) == 0) return 1;
    return errno == ENOSYS ? -1 : 0;
#else
    (void)folder, (void)name, (void)type, (void)mode;
    return -1;
#endif
}

// Whether the game can create files in its saves folder: the folder takes a new
// file, or, when it is not there yet, the folder that is to hold it does (the
// game makes it at its first save).
static bool saves_folder_writable(const std::string& saves, bool* exists) {
    std::error_code ec;
    std::filesystem::path folder = host_utf8_path(saves);
    *exists = std::filesystem::is_directory(folder, ec);
    if (!*exists) {
        if (std::filesystem::exists(std::filesystem::symlink_status(folder, ec))) return false;  // a file, say
        folder = folder.parent_path();
    }
    std::string text = host_path_text(folder);
    int answer = writable_as_answered(AT_FDCWD, text.c_str(), S_IFDIR);
    if (answer >= 0) return answer == 1;
    // Tried instead: a new file made there and removed again.
    std::string probe;
    int fd = create_beside(host_join_path(text, ".dravone64-probe"), &probe);
    if (fd < 0) return false;
    close(fd);
    std::remove(probe.c_str());
    return true;
}

// The entries of the saves folder that the game cannot open as it opens its
// saves, for reading and writing. A saved copy the game cannot open so stops it
// (the game folder's older file is never a stand-in), so the system is asked
// about each plain file; where its answer is not as sure, the file is opened
// that way, as the game would open it (never through a link), and closed again
// unchanged. Subfolders are looked into, never through a link. A
// link, or any entry but a plain file or a folder, the game refuses whenever it
// opens that name.
namespace {
struct Unopenable {
    std::vector<std::string> named;  // the first few: the host path and why
    size_t count = 0;
    size_t looked = 0;  // entries looked at, bounded so a huge folder cannot hold the start-up
};
constexpr size_t kUnopenableNamed = 10;
constexpr size_t kSavesLookLimit = 10000;
constexpr int kSavesDepthLimit = 16;
}  // namespace

static void find_unopenable(int folder, const std::string& path, int depth, Unopenable* u) {
    int copy = fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* listing = copy >= 0 ? fdopendir(copy) : nullptr;
    if (!listing) {
        if (copy >= 0) close(copy);
        return;
    }
    std::vector<std::string> names;
    while (dirent* e = readdir(listing)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (u->looked + names.size() >= kSavesLookLimit) break;
        names.push_back(name);
    }
    closedir(listing);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (u->looked++ >= kSavesLookLimit) return;  // the entries of subfolders count too
        std::string entry = host_join_path(path, name);
        struct stat st;
        if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
        if (S_ISDIR(st.st_mode)) {
            if (depth >= kSavesDepthLimit) continue;
            // A folder that cannot be opened, the game cannot walk into either:
            // the names in it are missing for the game, never a failure.
            int inner = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner < 0) continue;
            find_unopenable(inner, entry, depth + 1, u);
            close(inner);
            continue;
        }
        std::string why;
        if ((st.st_mode & S_IFMT) == S_IFLNK) {
            why = "a symbolic link, which the game never follows";
        } else if (!S_ISREG(st.st_mode)) {
            why = "not a plain file";
        } else {
            errno = 0;
            int answer = writable_as_answered(folder, name.c_str(), st.st_mode);
            if (answer == 1) continue;
            int fd = answer == 0 ? -1 : openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                close(fd);
                continue;
            }
            why = errno == ELOOP ? "a symbolic link, which the game never follows" : std::strerror(errno);
        }
        if (u->named.size() < kUnopenableNamed) u->named.push_back(entry + " (" + why + ")");
        ++u->count;
    }
}

void host_check_saves() {
    settings_unwritable.clear();
    bool saves_exist = false;
    // Inside the game's folder nothing is probed or opened for writing (the
    // machine refuses that folder as it starts).
    bool saves_ok = saves_in_game_folder || (!saves_path.empty() && saves_folder_writable(saves_path, &saves_exist));
    Unopenable unopenable;
    if (saves_exist) {
        int folder = open(saves_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            find_unopenable(folder, saves_path, 0, &unopenable);
            close(folder);
        }
    }
    if (settings_kept && saves_ok && unopenable.count == 0) return;

    std::string& text = settings_unwritable;
    if (!settings_kept) {
        std::string tried = settings_tried;
        while (!tried.empty() && tried.back() == '\n') tried.pop_back();
        text = std::string(kProgramTitle) + " cannot write in any folder for its settings" +
               (saves_ok ? "" : " and the game's saves");
        if (tried.empty()) text += ": neither the program's folder nor a configuration folder is known.";
        else text += ". It tried:\n\n" + tried;
        text += saves_ok ? "\n\nThe settings cannot be kept."
                         : "\n\nThe game's saves and the settings cannot be kept.";
    } else if (!saves_ok) {
        text = std::string(kProgramTitle) + " cannot create files in the game's saves folder:\n\n" + saves_path;
    }
    // Where the saves folder holds files already, those can still be saved over.
    const char* saving = saves_exist ? "when the game saves a file that is not in the saves folder yet"
                                     : "when the game saves";
    if (unopenable.count == 0) {
        if (!saves_ok)
            text += std::string(settings_kept ? "\n\nYou" : " You") + " can play, but " + saving +
                    ", it stops with an error.";
        return;
    }
    bool one = unopenable.count == 1;
    text += text.empty() ? std::string(kProgramTitle) + " cannot" : "\n\nIt also cannot";
    text += one ? " open this file in the game's saves folder for reading and writing:\n\n"
                : " open these files in the game's saves folder for reading and writing:\n\n";
    for (size_t i = 0; i < unopenable.named.size(); ++i) text += (i ? "\n" : "") + unopenable.named[i];
    if (unopenable.count > unopenable.named.size())
        text += "\nand " + std::to_string(unopenable.count - unopenable.named.size()) + " more";
    text += "\n\nThe game opens its saves for reading and writing: it stops with an error when it opens ";
    text += one ? "that file" : "one of them";
    text += saves_ok ? "." : std::string(", and ") + saving + ".";
}

// The saves folder may not lie in the game's folder (the machine refuses that,
// as the game's writes could then reach its own files). Beside an executable
// kept in the game's folder it would: the saves then go to the configuration
// folder instead; the settings stay beside the executable.
static bool path_within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto i = inner.begin(), o = outer.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || !emu_folder_names_equal(host_path_text(*i).c_str(), host_path_text(*o).c_str()))
            return false;
    }
    return true;
}

void host_keep_saves_apart(const std::string& game_folder) {
    saves_in_game_folder = false;
    if (saves_path.empty() || game_folder.empty()) return;
    std::error_code ec;
    std::filesystem::path game = std::filesystem::weakly_canonical(host_utf8_path(game_folder), ec);
    if (ec) return;
    std::filesystem::path saves = std::filesystem::weakly_canonical(host_utf8_path(saves_path), ec);
    if (ec || !path_within(saves, game)) return;
    std::string home = host_platform.config_home ? host_platform.config_home() : std::string();
    if (home.empty()) {
        saves_in_game_folder = true;  // the machine's refusal says what is wrong
        return;
    }
    std::string folder = host_join_path(home, kProgramTitle);
    std::filesystem::create_directories(host_utf8_path(folder), ec);
    saves_path = host_join_path(folder, "saves");
}

static void apply_line(const std::string& line) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) return;
    std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
    if (key == "data") {
        // A folder longer than the machine can hold is not remembered at all: cut
        // short, it would name another folder (or none), and that is never probed.
        std::memset(settings.data, 0, sizeof settings.data);
        if (value.size() <= kMaxFolderBytes) std::memcpy(settings.data, value.data(), value.size());
    } else if (key == "window") {
        // Four decimal integers separated by commas; the fields after the first
        // mismatch keep their values.
        int32_t* fields[4] = {&settings.window_x, &settings.window_y, &settings.window_w,
                              &settings.window_h};
        const char* p = value.c_str();
        for (int i = 0; i < 4; ++i) {
            if (i > 0) {
                if (*p != ',') break;
                ++p;
            }
            const char* q = p;
            while (*q == ' ' || *q == '\t' || *q == '\n' || *q == '\v' || *q == '\f' || *q == '\r') ++q;
            if (*q == '+' || *q == '-') ++q;
            if (*q < '0' || *q > '9') break;
            *fields[i] = host_parse_int(p);
            while (*q >= '0' && *q <= '9') ++q;
            p = q;
        }
    } else if (key == "maximized") {
        settings.maximized = host_parse_int(value.c_str()) != 0;
    } else if (key == "fullscreen") {
        settings.fullscreen = host_parse_int(value.c_str()) != 0;
    } else if (key == "crt") {
        settings.crt = host_parse_int(value.c_str()) != 0;
    } else if (key == "scale") {
        settings.fit = value == "fit";
    } else if (key == "aspect") {
        settings.aspect_4_3 = value == "4:3";
    }
}

void host_read_settings_file(const std::string& path) {
    std::memset(&settings, 0, sizeof settings);
    if (path.empty()) return;  // no place for settings is known
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    char buffer[1200];
    // A line longer than the buffer arrives in pieces, each taken as a line.
    while (std::fgets(buffer, sizeof buffer, f)) apply_line(buffer);
    std::fclose(f);
}

void host_read_settings(const HostOptions& options) {
    host_read_settings_file(settings_path);
    if (options.aspect >= 0) {
        kept_aspect = settings.aspect_4_3;
        settings.aspect_4_3 = options.aspect;
    }
    if (options.crt >= 0) {
        kept_crt = settings.crt;
        settings.crt = options.crt;
    }
}

int32_t host_write_settings_file(const std::string& path) {
    if (path.empty()) return 0;  // no place for settings is known
    std::string text = "# Dravone 64rov 1.0.0 settings\r\n";
    // A folder name holding a line break cannot be stored in a line-based file.
    bool data_ok = !std::strpbrk(settings.data, "\r\n");
    text += "data=";
    if (data_ok) text += settings.data;
    text += "\r\n";
    char line[160];
    if (settings.window_w > 0) {
        std::snprintf(line, sizeof line, "window=%d,%d,%d,%d\r\n", settings.window_x, settings.window_y,
                      settings.window_w, settings.window_h);
        text += line;
    }
    int32_t aspect = kept_aspect >= 0 ? kept_aspect : settings.aspect_4_3;
    int32_t crt = kept_crt >= 0 ? kept_crt : settings.crt;
    std::snprintf(line, sizeof line, "maximized=%d\r\nfullscreen=%d\r\nscale=%s\r\naspect=%s\r\ncrt=%d\r\n",
                  settings.maximized, settings.fullscreen, settings.fit ? "fit" : "integer",
                  aspect ? "4:3" : "square", crt);
    text += line;
    // Written to a temporary file beside it and renamed over the old one, so an
    // interrupted write never leaves a damaged settings file. The temporary file
    // is created under a fresh name that did not exist before, so nothing already
    // lying in the folder (a file or a link planted under a fixed name) is ever
    // opened and overwritten.
    std::string temp;
    int fd = create_beside(path, &temp);
    if (fd < 0) return 0;
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);  // the permissions of a plainly created file, not mkstemp's 0600
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        std::remove(temp.c_str());
        return 0;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return 0;
    }
    return 1;
}

void host_write_settings() {
    if (window_open) {
        HostRect normal{};
        int32_t maximized = 0;
        bool captured;
        if (fullscreen_on) {
            normal = saved_placement;
            maximized = saved_maximized;
            captured = true;
        } else {
            captured = host_platform.window_placement(&normal, &maximized) != 0;
        }
        if (captured) {
            settings.window_x = normal.x;
            settings.window_y = normal.y;
            settings.window_w = normal.w;
            settings.window_h = normal.h;
            settings.maximized = maximized ? 1 : 0;
            settings.fullscreen = fullscreen_on;
        }
    }
    host_write_settings_file(settings_path);
}
