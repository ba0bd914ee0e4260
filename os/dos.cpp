// dos.library over two host folders: the game folder, which is only ever read,
// and the saves folder, which receives every file the game writes. Reads find the
// saves copy first; the first Write to a game-folder file copies it into the
// saves folder completely (or not at all) and continues there.
//
// Names are AmigaDOS names (an optional volume, a colon, a '/'-separated path).
// Every component must be a plain file or folder name, so a host path always
// stays inside its folder, and components are matched without regard to case,
// as the original system and Windows match them, so the game's files may be in
// any case on the host.
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "machine/cpu.h"
#include "machine/dispatch.h"
#include "machine/fatal.h"
#include "machine/memory.h"
#include "os/os.h"
#include "os/os_internal.h"

namespace fs = std::filesystem;

DosStream dos_streams[kDosSlots];

namespace {

constexpr int kNameLength = 255;
constexpr size_t kHostPathMax = 1300;
constexpr size_t kVolumeMax = 31;
constexpr uint32_t kModeNewFile = 1006;
constexpr uint32_t kVolumeLock = 512;
constexpr uint32_t kFileLock = 513;
constexpr const char* kPartialSuffix = ".dravone-partial";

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

// The entry of `dir` called `name`: that exact name when it exists, otherwise
// the first entry in byte order that differs from it in case only.
bool find_entry(const fs::path& dir, const std::string& name, std::string& found) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(dir / name, ec))) {
        found = name;
        return true;
    }
    found.clear();
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (same_ignoring_case(entry, name) && (found.empty() || entry < found)) found = entry;
    }
    return !found.empty();
}

// The host path of an existing entry under `folder`.
bool find_existing(const char* folder, const std::vector<std::string>& components, std::string& host) {
    if (folder[0] == 0 || components.empty()) return false;
    fs::path p(folder);
    std::string found;
    for (const std::string& c : components) {
        if (!find_entry(p, c, found)) return false;
        p /= found;
    }
    host = p.string();
    return host.size() <= kHostPathMax;
}

// The saves-folder path to write a name to: an existing saves file of that name
// in any case, else the name as the game spells it. Creates the saves folder, and
// with create_folders the missing folders on the way. `existed` tells whether the
// entry was there already.
bool saves_path(const std::vector<std::string>& components, bool create_folders, std::string& host, bool& existed) {
    existed = false;
    if (saves_folder[0] == 0 || components.empty()) return false;
    std::error_code ec;
    fs::path p(saves_folder);
    fs::create_directory(p, ec);
    std::string found;
    for (size_t i = 0; i + 1 < components.size(); ++i) {
        if (find_entry(p, components[i], found)) {
            p /= found;
            continue;
        }
        if (!create_folders) return false;
        p /= components[i];
        if (p.string().size() > kHostPathMax) return false;
        fs::create_directory(p, ec);
        if (ec) return false;
    }
    if (find_entry(p, components.back(), found)) {
        p /= found;
        existed = true;
    } else {
        p /= components.back();
    }
    host = p.string();
    return host.size() + std::strlen(kPartialSuffix) <= kHostPathMax;
}

// Opens a host file; an existing path must be a regular file (never a folder,
// device or pipe), and only the writing modes may create one.
FILE* open_host_file(const std::string& path, const char* mode) {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    bool creates = mode[0] == 'w';
    if (fs::exists(st)) {
        if (!fs::is_regular_file(st)) return nullptr;
    } else if (!creates) {
        return nullptr;
    }
    FILE* f = std::fopen(path.c_str(), mode);
    // Writable streams go unbuffered, so that every Write reaches the file at once
    // and a short count is seen by the call that caused it.
    if (f && (creates || mode[1] == '+' || mode[2] == '+')) std::setvbuf(f, nullptr, _IONBF, 0);
    return f;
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

void dos_open() {
    uint32_t mode = cpu.d[2];
    cpu.d[0] = 0;
    int slot = 0;
    while (slot < kDosSlots && dos_streams[slot].in_use) ++slot;
    if (slot == kDosSlots) return;
    char name[kNameLength + 1];
    bool name_fits = os_read_name(cpu.d[1], name, kNameLength) >= 0;
    std::vector<std::string> components;
    FILE* file = nullptr;
    int copy_on_write = 0;
    std::string host;
    if (name_fits && parse_name(name, components) == NameKind::kPath) {
        if (mode == kModeNewFile) {
            bool existed = false;
            if (saves_path(components, true, host, existed)) file = open_host_file(host, "wb");
        } else if (find_existing(saves_folder, components, host)) {
            // A saves copy that cannot be opened is a failure: the game folder's
            // older file is not a stand-in for it.
            file = open_host_file(host, "r+b");
        } else if (find_existing(game_folder, components, host)) {
            file = open_host_file(host, "rb");
            copy_on_write = file != nullptr;
        }
    }
    emu_trace("dos Open \"%s\" %u -> %s", name, mode, file ? host.c_str() : "(fail)");
    if (!file) return;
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
        cpu.d[0] = static_cast<uint32_t>(-1);
        return;
    }
    uint32_t buffer = cpu.d[2] & kAddressMask;
    uint32_t n = clip_transfer(buffer, cpu.d[3]);
    if (s->last_op == kDosOpWrite) std::fseek(s->file, 0, SEEK_CUR);
    s->last_op = kDosOpRead;
    size_t got = n ? std::fread(memory.bytes + buffer, 1, n, s->file) : 0;
    if (std::ferror(s->file)) std::clearerr(s->file);
    cpu.d[0] = static_cast<uint32_t>(got);
    emu_trace("dos Read %x %u bytes -> %d", cpu.d[1], n, static_cast<int32_t>(cpu.d[0]));
}

// Moves a game-folder file to the saves folder: the whole file is copied to a
// temporary file beside its final place, checked and renamed into place; a saves
// copy that appeared meanwhile is used as it is. On failure nothing is left in
// the saves folder and the slot keeps the game-folder stream at its position.
bool move_to_saves(DosStream& s) {
    std::vector<std::string> components;
    std::string target;
    bool existed = false;
    if (parse_name(s.name, components) != NameKind::kPath || !saves_path(components, true, target, existed))
        return false;
    long position = std::ftell(s.file);
    if (position < 0) return false;
    FILE* copy = nullptr;
    if (existed) {
        copy = open_host_file(target, "r+b");
    } else {
        bool ok = std::fseek(s.file, 0, SEEK_END) == 0;
        long size = ok ? std::ftell(s.file) : -1;
        ok = size >= 0 && std::fseek(s.file, 0, SEEK_SET) == 0;
        size_t bytes = ok ? static_cast<size_t>(size) : 0;
        uint8_t* data = ok ? new (std::nothrow) uint8_t[bytes ? bytes : 1] : nullptr;
        ok = data && std::fread(data, 1, bytes, s.file) == bytes;
        std::string partial = target + kPartialSuffix;
        FILE* out = ok ? std::fopen(partial.c_str(), "wb") : nullptr;
        if (out) {
            bool written = std::fwrite(data, 1, bytes, out) == bytes;
            written = std::fflush(out) == 0 && written;
            written = std::fclose(out) == 0 && written;
            written = written && std::rename(partial.c_str(), target.c_str()) == 0;
            if (!written) std::remove(partial.c_str());
            ok = written;
        } else {
            ok = false;
        }
        delete[] data;
        if (ok) copy = open_host_file(target, "r+b");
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
    emu_trace("dos copy-on-write \"%s\" -> %s", s.name, target.c_str());
    return true;
}

void dos_write() {
    DosStream* s = stream_of(cpu.d[1]);
    if (!s || (s->copy_on_write && !move_to_saves(*s))) {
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
    std::string host;
    bool existed = false;
    if (!saves_path(components, false, host, existed) || !existed) return;
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(host, ec))) return;
    if (std::remove(host.c_str()) == 0) cpu.d[0] = static_cast<uint32_t>(-1);
}

void dos_lock() {
    cpu.d[0] = 0;
    char name[kNameLength + 1];
    if (os_read_name(cpu.d[1], name, kNameLength) >= 0) {
        std::vector<std::string> components;
        std::string host;
        switch (parse_name(name, components)) {
        case NameKind::kRefused: break;
        case NameKind::kVolume: cpu.d[0] = kVolumeLock; break;
        case NameKind::kPath:
            if (find_existing(saves_folder, components, host) || find_existing(game_folder, components, host))
                cpu.d[0] = kFileLock;
            break;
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
