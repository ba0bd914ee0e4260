#include "harness/snapshot.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <type_traits>

#include "harness/machine_globals.h"
#include "machine/dispatch.h"
#include "machine/fatal.h"
#include "machine/memory.h"
#include "os/os.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kSpaceBytes = sizeof memory.bytes;
constexpr uint32_t kPageBytes = 1u << kWritePageShift;

// The picture's pixels that a frame of these dimensions shows.
size_t frame_pixels(const FrameBuffer& f) {
    size_t n = static_cast<size_t>(std::clamp(f.width, 0, kFrameMaxWidth)) *
               static_cast<size_t>(std::clamp(f.height, 0, kFrameMaxHeight));
    return n;
}

void copy_frame(FrameBuffer& to, const FrameBuffer& from) {
    // The whole buffer when the dimensions changed, else the rows they show.
    size_t n = to.width == from.width && to.height == from.height ? frame_pixels(from)
                                                                    : kFrameMaxWidth * kFrameMaxHeight;
    to.width = from.width;
    to.height = from.height;
    std::memcpy(to.pixels, from.pixels, n * sizeof(uint32_t));
}

int64_t mtime_of(const struct stat& st) {
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::vector<uint8_t> read_bytes(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// What a snapshot does with a global it leaves.
#define SNAPSHOT_NONE(library, symbol, why)

// A copy of one global, on the heap: the address space and the frames are large.
template <typename T>
class Copy {
public:
    T& get() { return held_->value; }
    const T& get() const { return held_->value; }

private:
    struct Held {
        T value;
    };
    std::unique_ptr<Held> held_ = std::make_unique<Held>();
};

}  // namespace

struct SnapshotParts {
    struct Stream {
        int fd = -1;           // a duplicate of the stream's descriptor, -1 for a free slot
        FILE* file = nullptr;  // the stream in the slot when taken (or reopened since)
        dev_t device = 0;
        ino_t inode = 0;
        long position = 0;
        int access = 0;        // O_RDONLY, O_WRONLY or O_RDWR
    };
    struct SavedFile {
        fs::path path;         // relative to the saves folder
        std::string generic;   // the same, '/'-separated
        bool folder = false;
        std::vector<uint8_t> bytes;
        int64_t mtime = 0;
        uintmax_t size = 0;
    };

    // One copy of each global of the run's state, under the global's name.
#define SNAPSHOT_COPY(library, name) Copy<decltype(::name)> name;
    MACHINE_GLOBALS(SNAPSHOT_COPY, SNAPSHOT_NONE)
#undef SNAPSHOT_COPY

    Stream streams[kDosSlots];   // the host's side of the dos layer's streams
    std::vector<SavedFile> saves;
    int64_t saves_mtime = 0;     // the saves folder's own time
    uint32_t pages = 0;          // the pages of memory the last restore copied

    ~SnapshotParts() {
        for (Stream& s : streams)
            if (s.fd >= 0) close(s.fd);
    }
};

namespace {

using Parts = SnapshotParts;

// A global whose bytes are all of its state: copied as they are.
template <typename T>
void take_part(T& copy, const T& live, Parts&) {
    static_assert(std::is_trivially_copyable_v<T>, "a global of this type needs a copy of its own");
    std::memcpy(&copy, &live, sizeof live);
}

template <typename T>
void restore_part(T& live, const T& copy, Parts&) {
    static_assert(std::is_trivially_copyable_v<T>, "a global of this type needs a copy of its own");
    std::memcpy(&live, &copy, sizeof live);
}

// The address space: in the fuzz build only the pages written since are put
// back, and the note of them starts again at each take and restore.
void take_part(MachineMemory& copy, const MachineMemory& live, Parts&) {
    std::memcpy(copy.bytes, live.bytes, kSpaceBytes);
#if defined(DRAVONE_FUZZ_BUILD)
    for (uint32_t i = 0; i < mem_written_count; ++i) mem_page_written[mem_written_pages[i]] = 0;
    mem_written_count = 0;
#endif
}

void restore_part(MachineMemory& live, const MachineMemory& copy, Parts& p) {
#if defined(DRAVONE_FUZZ_BUILD)
    for (uint32_t i = 0; i < mem_written_count; ++i) {
        uint32_t page = mem_written_pages[i];
        size_t at = static_cast<size_t>(page) << kWritePageShift;
        size_t n = std::min<size_t>(kPageBytes, kSpaceBytes - at);
        std::memcpy(live.bytes + at, copy.bytes + at, n);
        mem_page_written[page] = 0;
    }
    p.pages = mem_written_count;
    mem_written_count = 0;
#else
    std::memcpy(live.bytes, copy.bytes, kSpaceBytes);
    p.pages = kWritePages;
#endif
}

void take_part(FrameBuffer& copy, const FrameBuffer& live, Parts&) { copy = live; }

void restore_part(FrameBuffer& live, const FrameBuffer& copy, Parts&) {
#if defined(DRAVONE_FUZZ_BUILD)
    // With the picture off, no pixel has been made since: only the sizes.
    if (chip_picture_off) {
        live.width = copy.width;
        live.height = copy.height;
        return;
    }
#endif
    copy_frame(live, copy);
}

void take_part(PaulaPendingFrames& copy, const PaulaPendingFrames& live, Parts&) { copy = live; }

// The sums the count holds.
void restore_part(PaulaPendingFrames& live, const PaulaPendingFrames& copy, Parts&) {
    live.count = copy.count;
    live.sounds[0] = copy.sounds[0];
    live.sounds[1] = copy.sounds[1];
    for (int side = 0; side < 2; ++side)
        std::memcpy(live.sums[side], copy.sums[side],
                    sizeof(int64_t) * static_cast<size_t>(std::clamp(copy.count, 0, kPaulaBatchFrames)));
}

void take_part(AudioRing& copy, const AudioRing& live, Parts&) { copy = live; }

// The ring: when nothing has read it since, only the frames written after the
// snapshot's last one differ from it.
void restore_part(AudioRing& live, const AudioRing& copy, Parts&) {
    if (live.read_index == copy.read_index && live.count >= copy.count && live.count <= kAudioRingFrames) {
        for (uint64_t i = copy.count; i < live.count; ++i) {
            uint64_t at = (copy.read_index + i) % kAudioRingFrames;
            live.frames[at] = copy.frames[at];
        }
        live.count = copy.count;
    } else {
        live = copy;
    }
}

void take_part(MemoryPool& copy, const MemoryPool& live, Parts&) { copy = live; }

// The ranges the count holds.
void restore_part(MemoryPool& live, const MemoryPool& copy, Parts&) {
    live.count = copy.count;
    std::memcpy(live.ranges, copy.ranges,
                sizeof(MemoryRange) * static_cast<size_t>(std::clamp(copy.count, 0, kPoolMaxRanges)));
}

// The dos layer's slots, and for each open stream a duplicate of its
// descriptor with the file's identity and position.
void take_part(DosStream (&copy)[kDosSlots], const DosStream (&live)[kDosSlots], Parts& p) {
    for (int i = 0; i < kDosSlots; ++i) {
        Parts::Stream& s = p.streams[i];
        if (s.fd >= 0) close(s.fd);
        s = Parts::Stream{};
        const DosStream& d = live[i];
        copy[i] = d;
        if (!d.in_use || !d.file) continue;
        std::fflush(d.file);
        int fd = fileno(d.file);
        struct stat st;
        s.fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (s.fd < 0 || fstat(fd, &st) != 0) continue;
        s.file = d.file;
        s.device = st.st_dev;
        s.inode = st.st_ino;
        s.position = std::ftell(d.file);
        s.access = fcntl(fd, F_GETFL) & O_ACCMODE;
    }
}

// A stream taken is put back at its position when its slot still holds it, and
// reopened over the duplicate descriptor when the game closed it since; a stream
// opened since is closed.
void restore_part(DosStream (&live)[kDosSlots], const DosStream (&copy)[kDosSlots], Parts& p) {
    for (int i = 0; i < kDosSlots; ++i) {
        Parts::Stream& s = p.streams[i];
        DosStream& d = live[i];
        bool same = false;
        if (d.in_use && d.file && s.fd >= 0 && d.file == s.file) {
            struct stat st;
            same = fstat(fileno(d.file), &st) == 0 && st.st_dev == s.device && st.st_ino == s.inode;
        }
        if (d.in_use && d.file && !same) std::fclose(d.file);
        if (s.fd < 0) {
            std::memset(&d, 0, sizeof d);
            continue;
        }
        FILE* file = same ? d.file : nullptr;
        if (!file) {
            int fd = fcntl(s.fd, F_DUPFD_CLOEXEC, 0);
            const char* mode = s.access == O_RDONLY ? "rb" : s.access == O_WRONLY ? "wb" : "r+b";
            file = fd >= 0 ? fdopen(fd, mode) : nullptr;
            if (!file) {
                if (fd >= 0) close(fd);
                std::memset(&d, 0, sizeof d);
                continue;
            }
            if (s.access != O_RDONLY) std::setvbuf(file, nullptr, _IONBF, 0);
            s.file = file;
        }
        std::clearerr(file);
        std::fseek(file, s.position, SEEK_SET);
        d = copy[i];
        d.file = file;
    }
}

// The saves folder's files and folders, each file with its bytes.
void take_saves(Parts& p) {
    std::vector<Parts::SavedFile>& saves = p.saves;
    saves.clear();
    struct stat root_st;
    p.saves_mtime = saves_folder[0] != 0 && stat(saves_folder, &root_st) == 0 ? mtime_of(root_st) : 0;
    std::error_code ec;
    fs::path root = saves_folder;
    if (saves_folder[0] == 0 || !fs::is_directory(root, ec)) return;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        struct stat st;
        if (lstat(it->path().c_str(), &st) != 0) continue;
        Parts::SavedFile f;
        f.path = fs::relative(it->path(), root, ec);
        f.generic = f.path.generic_string();
        f.folder = S_ISDIR(st.st_mode);
        f.mtime = mtime_of(st);
        f.size = static_cast<uintmax_t>(st.st_size);
        if (S_ISREG(st.st_mode)) f.bytes = read_bytes(it->path());
        else if (!f.folder) continue;
        saves.push_back(std::move(f));
    }
}

// The folder and every file and folder taken as they were: an entry made,
// removed or renamed changes the time of its folder, a write the time of its
// file.
bool saves_unchanged(const Parts& p) {
    struct stat st;
    if (saves_folder[0] == 0 || stat(saves_folder, &st) != 0 || !S_ISDIR(st.st_mode)) return p.saves.empty();
    if (mtime_of(st) != p.saves_mtime) return false;
    for (const Parts::SavedFile& f : p.saves)
        if (lstat((std::string(saves_folder) + "/" + f.generic).c_str(), &st) != 0 || f.folder != S_ISDIR(st.st_mode) ||
            f.mtime != mtime_of(st) || (!f.folder && f.size != static_cast<uintmax_t>(st.st_size)))
            return false;
    return true;
}

// Puts the saves folder back as it was when it has changed since.
void restore_saves(Parts& p) {
    if (saves_folder[0] == 0 || saves_unchanged(p)) return;
    std::error_code ec;
    fs::path root = saves_folder;
    for (auto& entry : fs::directory_iterator(root, ec)) fs::remove_all(entry.path(), ec);
    fs::create_directories(root, ec);
    for (Parts::SavedFile& f : p.saves) {
        fs::path path = root / f.path;
        if (f.folder) {
            fs::create_directories(path, ec);
        } else {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
        }
    }
    // The times of the files written anew.
    for (Parts::SavedFile& f : p.saves) {
        struct stat st;
        if (lstat((root / f.path).c_str(), &st) == 0) f.mtime = mtime_of(st);
    }
    struct stat st;
    if (stat(saves_folder, &st) == 0) p.saves_mtime = mtime_of(st);
}

}  // namespace

MachineSnapshot::MachineSnapshot() : parts_(new SnapshotParts) {}

MachineSnapshot::~MachineSnapshot() = default;

bool MachineSnapshot::tracking() {
#if defined(DRAVONE_FUZZ_BUILD)
    return true;
#else
    return false;
#endif
}

void MachineSnapshot::take() {
    SnapshotParts& p = *parts_;
#define SNAPSHOT_TAKE(library, name) take_part(p.name.get(), ::name, p);
    MACHINE_GLOBALS(SNAPSHOT_TAKE, SNAPSHOT_NONE)
#undef SNAPSHOT_TAKE
    take_saves(p);
    taken_ = true;
}

uint32_t MachineSnapshot::restore() {
    SnapshotParts& p = *parts_;
#define SNAPSHOT_RESTORE(library, name) restore_part(::name, p.name.get(), p);
    MACHINE_GLOBALS(SNAPSHOT_RESTORE, SNAPSHOT_NONE)
#undef SNAPSHOT_RESTORE
    restore_saves(p);
    return p.pages;
}

bool MachineSnapshot::memory_matches() const {
    return std::memcmp(memory.bytes, parts_->memory.get().bytes, kSpaceBytes) == 0;
}

MachineState MachineState::capture() {
    paula_catch_up();
    MachineState s;
    s.registers = cpu;
    s.space.assign(memory.bytes, memory.bytes + kSpaceBytes);
    s.width = front_frame.width;
    s.height = front_frame.height;
    s.picture.assign(front_frame.pixels, front_frame.pixels + frame_pixels(front_frame));
    s.ring_count = audio_ring.count;
    s.ring_read = audio_ring.read_index;
    // The frames not yet taken: a reset leaves the others as they were, unread.
    for (uint64_t i = 0; i < audio_ring.count && i < kAudioRingFrames; ++i) {
        const AudioFrame& f = audio_ring.frames[(audio_ring.read_index + i) % kAudioRingFrames];
        s.ring.push_back(f.left);
        s.ring.push_back(f.right);
    }
    s.state = run_state;
    s.error = error_text;
    return s;
}

bool MachineState::equal(const MachineState& o, std::string* why) const {
    auto differ = [&](const std::string& what) {
        if (why) *why = what;
        return false;
    };
    if (std::memcmp(&registers, &o.registers, sizeof registers) != 0) return differ("the CPU");
    if (space != o.space) {
        size_t i = 0;
        while (space[i] == o.space[i]) ++i;
        char text[64];
        std::snprintf(text, sizeof text, "memory at $%06zX", i);
        return differ(text);
    }
    if (width != o.width || height != o.height || picture != o.picture) return differ("the picture");
    if (ring_count != o.ring_count || ring_read != o.ring_read || ring != o.ring) return differ("the audio ring");
    if (state != o.state || error != o.error) return differ("the run state");
    return true;
}
