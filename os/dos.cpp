// dos.library over two host folders: the game folder, which is only ever read,
// and the saves folder, which receives every file the game writes. Reads find the
// saves copy first; the first Write to a game-folder file copies it into the
// saves folder completely (or not at all) and continues there.
//
// Names are AmigaDOS names (an optional volume, a colon, a '/'-separated path).
// Every component must be a plain file or folder name and no symbolic link below
// either folder is followed, so a host path always stays inside its folder.
// Components are matched without regard to case, as the original system and
// Windows match them, so the game's files may be in any case on the host.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "machine/cpu.h"
#include "machine/dispatch.h"
#include "machine/fatal.h"
#include "machine/memory.h"
#include "os/os.h"
#include "os/os_internal.h"

DosStream dos_streams[kDosSlots];
DosFailure dos_last_failure;
DosShortRead dos_short_reads[kDosShortReads];
int32_t dos_short_read_count;

namespace {

constexpr int kNameLength = 255;
constexpr size_t kHostPathMax = 1300;
constexpr size_t kVolumeMax = 31;
constexpr uint32_t kModeNewFile = 1006;
constexpr uint32_t kVolumeLock = 512;
constexpr uint32_t kFileLock = 513;

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    return true;
}

// Names that Windows gives to devices in every folder, with or without an extension.
bool reserved_device_name(std::string_view component) {
    std::string_view base = component.substr(0, component.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* d : kDevices)
        if (same_ignoring_case(base, d)) return true;
    for (const char* prefix : {"COM", "LPT"}) {
        if (base.size() < 4 || !same_ignoring_case(base.substr(0, 3), prefix)) continue;
        std::string_view rest = base.substr(3);
        if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '9') return true;
        // Superscript one, two and three in UTF-8.
        if (rest == "\xC2\xB9" || rest == "\xC2\xB2" || rest == "\xC2\xB3") return true;
    }
    return false;
}

bool component_acceptable(std::string_view c) {
    if (c.empty()) return false;
    for (char ch : c) {
        unsigned char u = static_cast<unsigned char>(ch);
        if (u < 0x20 || u == 0x7F) return false;
        if (std::strchr("\\:*?\"<>|", ch)) return false;
    }
    size_t n = c.size();
    while (n > 0 && (c[n - 1] == '.' || c[n - 1] == ' ')) --n;
    if (n == 0) return false;  // ".", "..", and names of dots and spaces alone
    return !reserved_device_name(c);
}

enum class NameKind { kRefused, kVolume, kPath };

// Splits an AmigaDOS name into its path components; kVolume is an accepted
// volume with an empty path.
NameKind parse_name(const char* name, std::vector<std::string>& components) {
    components.clear();
    std::string_view text(name);
    std::string_view path = text;
    size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        std::string_view volume = text.substr(0, colon);
        if (volume.size() > kVolumeMax) return NameKind::kRefused;
        if (!volume.empty() && !same_ignoring_case(volume, "DF0") && !same_ignoring_case(volume, "SYS"))
            return NameKind::kRefused;
        path = text.substr(colon + 1);
    }
    if (path.empty()) return NameKind::kVolume;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        std::string_view c = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!component_acceptable(c)) return NameKind::kRefused;
        components.emplace_back(c);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return NameKind::kPath;
}

// Host folders are walked one name at a time through open folder descriptors,
// and no symbolic link is ever followed below the game or the saves folder: a
// name that meets a link is refused, so that a link planted in either folder
// (by an unpacked archive, say) cannot carry a read, write, creation or deletion
// outside its folder, nor a write into the game folder.

// An open folder and one entry name in it, as found by walk().
struct HostEntry {
    int folder = -1;   // the folder holding the entry, open; -1 when not reached
    std::string leaf;  // the entry's name in that folder as the host spells it
    std::string path;  // the whole host path, for traces and the length limit
    bool exists = false;
    mode_t type = 0;   // S_IFREG, S_IFDIR, ... of an existing entry
    HostEntry() = default;
    HostEntry(const HostEntry&) = delete;
    HostEntry& operator=(const HostEntry&) = delete;
    ~HostEntry() {
        if (folder >= 0) close(folder);
    }
};

enum class Walk {
    kFound,    // the entry exists (and is no link)
    kMissing,  // it does not; `folder` is set when its folder was reached
    kRefused,  // the name meets a symbolic link
};

// The entry of the open folder `dir` called `name`: that exact name when it
// exists, otherwise the first entry in byte order that differs from it in case
// only. Links are reported as links, never followed.
bool find_entry(int dir, const std::string& name, std::string& found, mode_t& type) {
    struct stat st;
    if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        found = name;
        type = st.st_mode & S_IFMT;
        return true;
    }
    found.clear();
    int copy = fcntl(dir, F_DUPFD_CLOEXEC, 0);
    DIR* listing = copy >= 0 ? fdopendir(copy) : nullptr;
    if (!listing) {
        if (copy >= 0) close(copy);
        return false;
    }
    rewinddir(listing);
    while (dirent* e = readdir(listing)) {
        std::string entry = e->d_name;
        if (same_ignoring_case(entry, name) && (found.empty() || entry < found)) found = entry;
    }
    closedir(listing);
    if (found.empty() || fstatat(dir, found.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    type = st.st_mode & S_IFMT;
    return true;
}

// Opens a folder below `dir` without following a link; -1 with errno ELOOP when
// the entry has become a link.
int open_folder_at(int dir, const std::string& name) {
    return openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Walks `components` below the folder `root` (which itself may be reached
// through links: the user chose it). With create_folders, missing folders on the
// way are made. A too-long host path counts as missing.
Walk walk(const char* root, const std::vector<std::string>& components, bool create_folders, HostEntry& e) {
    if (root[0] == 0 || components.empty()) return Walk::kMissing;
    int dir = open(root, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return Walk::kMissing;
    std::string path = root;
    std::string found;
    mode_t type = 0;
    for (size_t i = 0; i + 1 < components.size(); ++i) {
        const std::string& c = components[i];
        int next = -1;
        if (find_entry(dir, c, found, type)) {
            if (type == S_IFLNK) {
                close(dir);
                return Walk::kRefused;
            }
            if (type == S_IFDIR) {
                next = open_folder_at(dir, found);
                if (next < 0 && errno == ELOOP) {  // it became a link meanwhile
                    close(dir);
                    return Walk::kRefused;
                }
            }
        } else if (create_folders && path.size() + 1 + c.size() <= kHostPathMax && mkdirat(dir, c.c_str(), 0777) == 0) {
            fsync(dir);  // the new folder's entry survives a power loss
            found = c;
            next = open_folder_at(dir, found);
        }
        close(dir);
        if (next < 0) return Walk::kMissing;
        dir = next;
        path += "/" + found;
    }
    e.folder = dir;
    if (find_entry(dir, components.back(), found, type)) {
        if (type == S_IFLNK) return Walk::kRefused;
        e.leaf = found;
        e.exists = true;
        e.type = type;
    } else {
        e.leaf = components.back();
    }
    e.path = path + "/" + e.leaf;
    if (e.path.size() > kHostPathMax) {
        close(e.folder);
        e.folder = -1;
        e.exists = false;
        return Walk::kMissing;
    }
    return e.exists ? Walk::kFound : Walk::kMissing;
}

// The saves folder itself is made on the first use that may write. Answers 0
// when it is there, else the host's reason why it could not be made.
int make_saves_folder() {
    if (saves_folder[0] == 0 || mkdir(saves_folder, 0777) == 0 || errno == EEXIST) return 0;
    return errno ? errno : EIO;
}

// Writable streams go unbuffered, so that every Write reaches the file at once
// and a short count is seen by the call that caused it.
FILE* stream_over(int fd, const char* mode) {
    FILE* f = fdopen(fd, mode);
    if (!f) {
        close(fd);
        return nullptr;
    }
    if (mode[0] == 'w' || mode[1] == '+' || mode[2] == '+') std::setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

// Opens an existing regular file of a walk without following a link (never a
// folder, device or pipe; O_NONBLOCK keeps a pipe swapped in from blocking).
FILE* open_existing(const HostEntry& e, int flags, const char* mode) {
    if (!e.exists || e.type != S_IFREG) return nullptr;
    int fd = openat(e.folder, e.leaf.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return stream_over(fd, mode);
}

// Creates a new file in `folder` under a fresh name that did not exist before,
// so that nothing already lying there (a file, or a link planted under a name
// that could be guessed) is ever opened. Answers the descriptor, or -1.
int create_fresh(int folder, std::string& name) {
    static std::mt19937_64 rng(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                               (static_cast<uint64_t>(getpid()) << 40));
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ".dravone-";
        for (int i = 0; i < 10; ++i) name += kLetters[rng() % 36];
        int fd = openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool write_all(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Puts a complete new file under the walk's name: written under a fresh name,
// flushed to the disk, renamed into place and the folder flushed, so that after
// a power loss the folder holds either no such file or the whole of it. Answers
// the open descriptor of the file now in place, or -1 with nothing left behind.
int place_new_file(const HostEntry& e, const uint8_t* data, size_t size) {
    std::string temporary;
    int fd = create_fresh(e.folder, temporary);
    if (fd < 0) return -1;
    bool ok = write_all(fd, data, size) && fsync(fd) == 0 &&
              renameat(e.folder, temporary.c_str(), e.folder, e.leaf.c_str()) == 0;
    if (!ok) {
        close(fd);
        unlinkat(e.folder, temporary.c_str(), 0);
        return -1;
    }
    fsync(e.folder);
    return fd;
}

DosStream* stream_of(uint32_t handle) {
    if (handle < kFirstDosHandle || handle >= kFirstDosHandle + kDosSlots) return nullptr;
    DosStream* s = &dos_streams[handle - kFirstDosHandle];
    return s->in_use ? s : nullptr;
}

// The amount of a transfer at `buffer` that stays inside the 16 MB space.
uint32_t clip_transfer(uint32_t buffer, uint32_t length) {
    uint32_t room = kMemorySize - buffer;
    return length < room ? length : room;
}

// Notes a call the dos layer could not carry out (see DosFailure).
void note_failure(int32_t op, int32_t cause, const char* name, int32_t in_saves, int32_t error_number = 0,
                  int32_t folder_error = 0) {
    DosFailure& f = dos_last_failure;
    f.op = op;
    f.cause = cause;
    f.in_saves = in_saves;
    f.error_number = error_number;
    f.folder_error = folder_error;
    std::memset(f.name, 0, sizeof f.name);
    if (name) std::strncpy(f.name, name, sizeof f.name - 1);
}

// Notes a read that found the end of its file first (see DosShortRead).
void note_short_read(const char* name, uint32_t asked, uint32_t got) {
    int32_t& n = dos_short_read_count;
    int32_t at = 0;
    while (at < n && std::strncmp(dos_short_reads[at].name, name, sizeof dos_short_reads[at].name) != 0) ++at;
    if (at == n && n == kDosShortReads) at = 0;  // full: the oldest goes
    if (at == n) ++n;
    for (int32_t i = at; i + 1 < n; ++i) dos_short_reads[i] = dos_short_reads[i + 1];
    DosShortRead& r = dos_short_reads[n - 1];
    std::memset(r.name, 0, sizeof r.name);
    std::strncpy(r.name, name, sizeof r.name - 1);
    r.asked = asked;
    r.got = got;
}

// Why open_existing() found nothing it may open.
int32_t open_cause(const HostEntry& e, int error_number) {
    if (!e.exists) return kDosCauseMissing;
    if (e.type != S_IFREG) return kDosCauseNotFile;
    if (error_number == ELOOP) return kDosCauseLink;
    return kDosCauseSystem;
}

// The host file an Open of an existing file reads: the saves copy when there
// is one, else the game folder's. Fills the walk's cause on failure.
FILE* open_for_game(const std::vector<std::string>& components, std::string& host, int& copy_on_write,
                    int32_t& cause, int32_t& in_saves, int& error_number) {
    copy_on_write = 0;
    error_number = 0;
    HostEntry saved;
    Walk in_saves_walk = walk(saves_folder, components, false, saved);
    if (in_saves_walk == Walk::kFound) {
        // A saves copy that cannot be opened is a failure: the game folder's
        // older file is not a stand-in for it.
        host = saved.path;
        in_saves = 1;
        errno = 0;
        FILE* file = open_existing(saved, O_RDWR, "r+b");
        if (!file) {
            error_number = errno;
            cause = open_cause(saved, error_number);
        }
        return file;
    }
    if (in_saves_walk == Walk::kRefused) {
        in_saves = 1;
        cause = kDosCauseLink;
        return nullptr;
    }
    in_saves = 0;
    HostEntry original;
    Walk in_game = walk(game_folder, components, false, original);
    if (in_game == Walk::kRefused) {
        cause = kDosCauseLink;
        return nullptr;
    }
    if (in_game != Walk::kFound) {
        cause = kDosCauseMissing;
        return nullptr;
    }
    host = original.path;
    errno = 0;
    FILE* file = open_existing(original, O_RDONLY, "rb");
    if (!file) {
        error_number = errno;
        cause = open_cause(original, error_number);
    }
    copy_on_write = file != nullptr;
    return file;
}

void dos_open() {
    uint32_t mode = cpu.d[2];
    cpu.d[0] = 0;
    char name[kNameLength + 1];
    bool name_fits = os_read_name(cpu.d[1], name, kNameLength) >= 0;
    if (!name_fits) name[0] = 0;
    int slot = 0;
    while (slot < kDosSlots && dos_streams[slot].in_use) ++slot;
    if (slot == kDosSlots) {
        note_failure(mode == kModeNewFile ? kDosFailCreate : kDosFailOpen, kDosCauseNoSlot, name, 0);
        return;
    }
    std::vector<std::string> components;
    FILE* file = nullptr;
    int copy_on_write = 0;
    std::string host;
    int32_t cause = kDosCauseBadName;
    int32_t in_saves = mode == kModeNewFile;
    int error_number = 0;
    int folder_error = 0;
    if (name_fits && parse_name(name, components) == NameKind::kPath) {
        if (mode == kModeNewFile) {
            int made = make_saves_folder();
            errno = 0;
            HostEntry e;
            Walk w = walk(saves_folder, components, true, e);
            int walk_errno = errno;
            errno = 0;
            if (w != Walk::kRefused && e.folder >= 0) {
                host = e.path;
                if (e.exists) {
                    file = open_existing(e, O_WRONLY | O_TRUNC, "wb");
                    if (!file) cause = open_cause(e, errno);
                } else {
                    int fd = place_new_file(e, nullptr, 0);
                    if (fd >= 0) file = stream_over(fd, "wb");
                    if (!file) cause = kDosCauseSystem;
                }
                error_number = errno;
            } else {
                cause = w == Walk::kRefused ? kDosCauseLink : kDosCauseSystem;
                error_number = walk_errno == EEXIST ? 0 : walk_errno;
                if (w != Walk::kRefused) folder_error = made;  // the folder was not there to walk into
            }
        } else {
            file = open_for_game(components, host, copy_on_write, cause, in_saves, error_number);
        }
    }
    emu_trace("dos Open \"%s\" %u -> %s", name, mode, file ? host.c_str() : "(fail)");
    if (!file) {
        note_failure(mode == kModeNewFile ? kDosFailCreate : kDosFailOpen, cause, name, in_saves,
                     cause == kDosCauseSystem ? error_number : 0, folder_error);
        return;
    }
    DosStream& s = dos_streams[slot];
    s.file = file;
    s.in_use = 1;
    s.copy_on_write = copy_on_write;
    s.last_op = kDosOpNone;
    std::memcpy(s.name, name, sizeof s.name);
    cpu.d[0] = kFirstDosHandle + static_cast<uint32_t>(slot);
}

void dos_close() {
    if (DosStream* s = stream_of(cpu.d[1])) {
        std::fclose(s->file);
        std::memset(s, 0, sizeof *s);
    }
    cpu.d[0] = static_cast<uint32_t>(-1);
}

void dos_read() {
    DosStream* s = stream_of(cpu.d[1]);
    if (!s) {
        note_failure(kDosFailRead, kDosCauseBadHandle, nullptr, 0);
        cpu.d[0] = static_cast<uint32_t>(-1);
        return;
    }
    uint32_t buffer = cpu.d[2] & kAddressMask;
    uint32_t n = clip_transfer(buffer, cpu.d[3]);
    if (s->last_op == kDosOpWrite) std::fseek(s->file, 0, SEEK_CUR);
    s->last_op = kDosOpRead;
    if (n) mem_note_write(buffer, n);
    size_t got = n ? std::fread(memory.bytes + buffer, 1, n, s->file) : 0;
    int error_number = std::ferror(s->file) ? errno : 0;
    if (std::ferror(s->file)) std::clearerr(s->file);
    if (error_number) note_failure(kDosFailRead, kDosCauseSystem, s->name, !s->copy_on_write, error_number);
    else if (got < cpu.d[3]) note_short_read(s->name, cpu.d[3], static_cast<uint32_t>(got));
    cpu.d[0] = static_cast<uint32_t>(got);
    emu_trace("dos Read %x %u bytes -> %d", cpu.d[1], n, static_cast<int32_t>(cpu.d[0]));
}

// Moves a game-folder file to the saves folder: the whole file is copied and put
// in place complete (or not at all); a saves copy that appeared meanwhile is used
// as it is. On failure nothing is left in the saves folder and the slot keeps the
// game-folder stream at its position; `folder_error` says why the saves folder
// could not be made when that was the failure.
bool move_to_saves(DosStream& s, int& folder_error) {
    folder_error = 0;
    std::vector<std::string> components;
    if (parse_name(s.name, components) != NameKind::kPath) return false;
    int made = make_saves_folder();
    errno = 0;
    HostEntry e;
    Walk w = walk(saves_folder, components, true, e);
    if (w == Walk::kRefused || e.folder < 0) {
        if (w != Walk::kRefused) folder_error = made;
        return false;
    }
    long position = std::ftell(s.file);
    if (position < 0) return false;
    FILE* copy = nullptr;
    if (e.exists) {
        copy = open_existing(e, O_RDWR, "r+b");
    } else {
        bool ok = std::fseek(s.file, 0, SEEK_END) == 0;
        long size = ok ? std::ftell(s.file) : -1;
        ok = size >= 0 && std::fseek(s.file, 0, SEEK_SET) == 0;
        size_t bytes = ok ? static_cast<size_t>(size) : 0;
        uint8_t* data = ok ? new (std::nothrow) uint8_t[bytes ? bytes : 1] : nullptr;
        ok = data && std::fread(data, 1, bytes, s.file) == bytes;
        int fd = ok ? place_new_file(e, data, bytes) : -1;
        delete[] data;
        if (fd >= 0) copy = stream_over(fd, "r+b");
    }
    if (!copy || std::fseek(copy, position, SEEK_SET) != 0) {
        if (copy) std::fclose(copy);
        std::clearerr(s.file);
        std::fseek(s.file, position, SEEK_SET);
        return false;
    }
    std::fclose(s.file);
    s.file = copy;
    s.copy_on_write = 0;
    s.last_op = kDosOpNone;
    emu_trace("dos copy-on-write \"%s\" -> %s", s.name, e.path.c_str());
    return true;
}

void dos_write() {
    DosStream* s = stream_of(cpu.d[1]);
    if (!s) {
        note_failure(kDosFailWrite, kDosCauseBadHandle, nullptr, 1);
        cpu.d[0] = static_cast<uint32_t>(-1);
        return;
    }
    errno = 0;
    int folder_error = 0;
    if (s->copy_on_write && !move_to_saves(*s, folder_error)) {
        note_failure(kDosFailWrite, kDosCauseCopy, s->name, 1, errno, folder_error);
        cpu.d[0] = static_cast<uint32_t>(-1);
        return;
    }
    uint32_t buffer = cpu.d[2] & kAddressMask;
    uint32_t n = clip_transfer(buffer, cpu.d[3]);
    if (s->last_op == kDosOpRead) std::fseek(s->file, 0, SEEK_CUR);
    s->last_op = kDosOpWrite;
    size_t put = n ? std::fwrite(memory.bytes + buffer, 1, n, s->file) : 0;
    bool flushed = std::fflush(s->file) == 0;
    // A short write (a full disk) is a failure, so the game's own error path runs.
    if (put == n && flushed) {
        cpu.d[0] = n;
    } else {
        note_failure(kDosFailWrite, kDosCauseSystem, s->name, 1, errno);
        std::clearerr(s->file);
        cpu.d[0] = static_cast<uint32_t>(-1);
    }
    emu_trace("dos Write %x %u bytes -> %d", cpu.d[1], n, static_cast<int32_t>(cpu.d[0]));
}

void dos_seek() {
    DosStream* s = stream_of(cpu.d[1]);
    if (!s) {
        cpu.d[0] = static_cast<uint32_t>(-1);
        return;
    }
    int32_t mode = static_cast<int32_t>(cpu.d[3]);
    int origin = mode < 0 ? SEEK_SET : mode == 0 ? SEEK_CUR : SEEK_END;
    long before = std::ftell(s->file);
    bool ok = before >= 0 && std::fseek(s->file, static_cast<long>(static_cast<int32_t>(cpu.d[2])), origin) == 0;
    s->last_op = kDosOpNone;
    cpu.d[0] = ok ? static_cast<uint32_t>(before) : static_cast<uint32_t>(-1);
    emu_trace("dos Seek %x %d %d -> %d", cpu.d[1], static_cast<int32_t>(cpu.d[2]), mode,
              static_cast<int32_t>(cpu.d[0]));
}

// Only the saves folder is touched: a game-folder file cannot be deleted, and
// deleting a saves copy makes the game folder's version visible again.
void dos_delete_file() {
    cpu.d[0] = 0;
    char name[kNameLength + 1];
    if (os_read_name(cpu.d[1], name, kNameLength) < 0) return;
    std::vector<std::string> components;
    if (parse_name(name, components) != NameKind::kPath) return;
    make_saves_folder();
    HostEntry e;
    if (walk(saves_folder, components, false, e) != Walk::kFound || e.type == S_IFDIR) return;
    if (unlinkat(e.folder, e.leaf.c_str(), 0) == 0) {
        fsync(e.folder);
        cpu.d[0] = static_cast<uint32_t>(-1);
    }
}

void dos_lock() {
    cpu.d[0] = 0;
    char name[kNameLength + 1];
    if (os_read_name(cpu.d[1], name, kNameLength) >= 0) {
        std::vector<std::string> components;
        switch (parse_name(name, components)) {
        case NameKind::kRefused: break;
        case NameKind::kVolume: cpu.d[0] = kVolumeLock; break;
        case NameKind::kPath: {
            HostEntry saved, original;
            Walk in_saves = walk(saves_folder, components, false, saved);
            if (in_saves == Walk::kFound ||
                (in_saves == Walk::kMissing && walk(game_folder, components, false, original) == Walk::kFound))
                cpu.d[0] = kFileLock;
            break;
        }
        }
    }
    emu_trace("dos Lock \"%s\" -> %x", name, cpu.d[0]);
}

// Every volume reports the same small, validated, writable disk.
void dos_info() {
    uint32_t info = cpu.d[2];
    os_clear_bytes(info, 36);
    os_put32(info + 0x08, 82);
    os_put32(info + 0x0C, 1758);
    os_put32(info + 0x10, 5);
    os_put32(info + 0x14, 488);
    os_put32(info + 0x18, 0x444F5300);
    os_put32(info + 0x20, 1);
    cpu.d[0] = static_cast<uint32_t>(-1);
}

}  // namespace

void os_dos_reset() {
    for (DosStream& s : dos_streams)
        if (s.in_use && s.file) std::fclose(s.file);
    std::memset(dos_streams, 0, sizeof dos_streams);
    std::memset(&dos_last_failure, 0, sizeof dos_last_failure);
    std::memset(dos_short_reads, 0, sizeof dos_short_reads);
    dos_short_read_count = 0;
}

FILE* os_dos_open_for_reading(const char* name, std::string* host_path) {
    std::vector<std::string> components;
    if (!name || parse_name(name, components) != NameKind::kPath) return nullptr;
    std::string host;
    int copy_on_write = 0, error_number = 0;
    int32_t cause = 0, in_saves = 0;
    FILE* file = open_for_game(components, host, copy_on_write, cause, in_saves, error_number);
    if (file && host_path) *host_path = host;
    return file;
}

bool os_dos_call(int lvo) {
    switch (lvo) {
    case -30: dos_open(); return true;
    case -36: dos_close(); return true;
    case -42: dos_read(); return true;
    case -48: dos_write(); return true;
    case -66: dos_seek(); return true;
    case -72: dos_delete_file(); return true;
    case -84: dos_lock(); return true;
    case -90: return true;  // UnLock: locks are tokens
    case -114: dos_info(); return true;
    case -132: cpu.d[0] = 0; return true;  // IoErr
    default: return false;
    }
}
