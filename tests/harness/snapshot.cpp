#include "harness/snapshot.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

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

}  // namespace

struct MachineSnapshot::Os {
    struct Stream {
        int fd = -1;           // a duplicate of the stream's descriptor, -1 for a free slot
        FILE* file = nullptr;  // the stream in the slot when taken (or reopened since)
        dev_t device = 0;
        ino_t inode = 0;
        long position = 0;
        int access = 0;        // O_RDONLY, O_WRONLY or O_RDWR
        DosStream slot{};
    };
    struct SavedFile {
        fs::path path;         // relative to the saves folder
        std::string generic;   // the same, '/'-separated
        bool folder = false;
        std::vector<uint8_t> bytes;
        int64_t mtime = 0;
        uintmax_t size = 0;
    };
    MemoryPool pool{};
    StructArena arena{};
    uint32_t current_screen = 0;
    Stream streams[kDosSlots];
    std::vector<SavedFile> saves;
    int64_t saves_mtime = 0;   // the saves folder's own time
};

MachineSnapshot::MachineSnapshot()
    : memory_(new uint8_t[kSpaceBytes]), front_(new FrameBuffer), back_(new FrameBuffer), pending_(new PaulaPendingFrames),
      ring_(new AudioRing), os_(new Os) {}

MachineSnapshot::~MachineSnapshot() {
    for (Os::Stream& s : os_->streams)
        if (s.fd >= 0) close(s.fd);
}

bool MachineSnapshot::tracking() {
#if defined(DRAVONE_FUZZ_BUILD)
    return true;
#else
    return false;
#endif
}

void MachineSnapshot::take() {
    std::memcpy(memory_.get(), memory.bytes, kSpaceBytes);
#if defined(DRAVONE_FUZZ_BUILD)
    for (uint32_t i = 0; i < mem_written_count; ++i) mem_page_written[mem_written_pages[i]] = 0;
    mem_written_count = 0;
#endif
    cpu_ = cpu;
    chips_ = chip_state;
    *front_ = front_frame;
    *back_ = back_frame;
    std::memcpy(cias_, cias, sizeof cias_);
    cia_next_underflow_ = cia_next_underflow;
    std::memcpy(channels_, paula_channels, sizeof channels_);
    mixer_ = paula_mixer;
    backlog_ = paula_backlog;
    *pending_ = paula_pending;
    *ring_ = audio_ring;
    keys_ = key_matrix;
    run_state_ = run_state;
    error_text_ = error_text;
    calls_in_place_ = emu_calls_in_place;
    calls_in_place_limit_ = emu_calls_in_place_limit;
    std::memcpy(page_flags_, page_flags, sizeof page_flags_);
    std::memcpy(page_word_end_, page_word_end, sizeof page_word_end_);
    std::memcpy(page_long_end_, page_long_end, sizeof page_long_end_);
    os_->pool = memory_pool;
    os_->arena = struct_arena;
    os_->current_screen = current_screen;
    take_streams();
    take_saves();
    taken_ = true;
}

uint32_t MachineSnapshot::restore() {
    uint32_t pages = 0;
#if defined(DRAVONE_FUZZ_BUILD)
    for (uint32_t i = 0; i < mem_written_count; ++i) {
        uint32_t page = mem_written_pages[i];
        size_t at = static_cast<size_t>(page) << kWritePageShift;
        size_t n = std::min<size_t>(kPageBytes, kSpaceBytes - at);
        std::memcpy(memory.bytes + at, memory_.get() + at, n);
        mem_page_written[page] = 0;
    }
    pages = mem_written_count;
    mem_written_count = 0;
#else
    std::memcpy(memory.bytes, memory_.get(), kSpaceBytes);
    pages = kWritePages;
#endif
    cpu = cpu_;
    chip_state = chips_;
#if defined(DRAVONE_FUZZ_BUILD)
    // With the picture off, no pixel has been made since: only the sizes.
    if (chip_picture_off) {
        front_frame.width = front_->width;
        front_frame.height = front_->height;
        back_frame.width = back_->width;
        back_frame.height = back_->height;
    } else
#endif
    {
        copy_frame(front_frame, *front_);
        copy_frame(back_frame, *back_);
    }
    std::memcpy(cias, cias_, sizeof cias_);
    cia_next_underflow = cia_next_underflow_;
    std::memcpy(paula_channels, channels_, sizeof channels_);
    paula_mixer = mixer_;
    paula_backlog = backlog_;
    paula_pending.count = pending_->count;
    paula_pending.sounds[0] = pending_->sounds[0];
    paula_pending.sounds[1] = pending_->sounds[1];
    for (int side = 0; side < 2; ++side)
        std::memcpy(paula_pending.sums[side], pending_->sums[side],
                    sizeof(int64_t) * static_cast<size_t>(std::clamp(pending_->count, 0, kPaulaBatchFrames)));
    // The ring: when nothing has read it since, only the frames written after
    // the snapshot's last one differ from it.
    if (audio_ring.read_index == ring_->read_index && audio_ring.count >= ring_->count &&
        audio_ring.count <= kAudioRingFrames) {
        for (uint64_t i = ring_->count; i < audio_ring.count; ++i) {
            uint64_t at = (ring_->read_index + i) % kAudioRingFrames;
            audio_ring.frames[at] = ring_->frames[at];
        }
        audio_ring.count = ring_->count;
    } else {
        audio_ring = *ring_;
    }
    key_matrix = keys_;
    run_state = run_state_;
    std::memcpy(error_text, error_text_.c_str(), error_text_.size() + 1);
    emu_calls_in_place = calls_in_place_;
    emu_calls_in_place_limit = calls_in_place_limit_;
    std::memcpy(page_flags, page_flags_, sizeof page_flags_);
    std::memcpy(page_word_end, page_word_end_, sizeof page_word_end_);
    std::memcpy(page_long_end, page_long_end_, sizeof page_long_end_);
    memory_pool.count = os_->pool.count;
    std::memcpy(memory_pool.ranges, os_->pool.ranges,
                sizeof(MemoryRange) * static_cast<size_t>(std::clamp(os_->pool.count, 0, kPoolMaxRanges)));
    struct_arena = os_->arena;
    current_screen = os_->current_screen;
    restore_streams();
    restore_saves();
    return pages;
}

bool MachineSnapshot::memory_matches() const { return std::memcmp(memory.bytes, memory_.get(), kSpaceBytes) == 0; }

void MachineSnapshot::take_streams() {
    for (int i = 0; i < kDosSlots; ++i) {
        Os::Stream& s = os_->streams[i];
        if (s.fd >= 0) close(s.fd);
        s = Os::Stream{};
        const DosStream& d = dos_streams[i];
        s.slot = d;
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
void MachineSnapshot::restore_streams() {
    for (int i = 0; i < kDosSlots; ++i) {
        Os::Stream& s = os_->streams[i];
        DosStream& d = dos_streams[i];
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
        d = s.slot;
        d.file = file;
    }
}

// The saves folder's files and folders, each file with its bytes.
void MachineSnapshot::take_saves() {
    std::vector<Os::SavedFile>& saves_ = os_->saves;
    saves_.clear();
    struct stat root_st;
    os_->saves_mtime = saves_folder[0] != 0 && stat(saves_folder, &root_st) == 0 ? mtime_of(root_st) : 0;
    std::error_code ec;
    fs::path root = saves_folder;
    if (saves_folder[0] == 0 || !fs::is_directory(root, ec)) return;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        struct stat st;
        if (lstat(it->path().c_str(), &st) != 0) continue;
        Os::SavedFile f;
        f.path = fs::relative(it->path(), root, ec);
        f.generic = f.path.generic_string();
        f.folder = S_ISDIR(st.st_mode);
        f.mtime = mtime_of(st);
        f.size = static_cast<uintmax_t>(st.st_size);
        if (S_ISREG(st.st_mode)) f.bytes = read_bytes(it->path());
        else if (!f.folder) continue;
        saves_.push_back(std::move(f));
    }
}

// The folder and every file and folder taken as they were: an entry made,
// removed or renamed changes the time of its folder, a write the time of its
// file.
bool MachineSnapshot::saves_unchanged() const {
    const Os& o = *os_;
    struct stat st;
    if (saves_folder[0] == 0 || stat(saves_folder, &st) != 0 || !S_ISDIR(st.st_mode)) return o.saves.empty();
    if (mtime_of(st) != o.saves_mtime) return false;
    for (const Os::SavedFile& f : o.saves)
        if (lstat((std::string(saves_folder) + "/" + f.generic).c_str(), &st) != 0 || f.folder != S_ISDIR(st.st_mode) ||
            f.mtime != mtime_of(st) || (!f.folder && f.size != static_cast<uintmax_t>(st.st_size)))
            return false;
    return true;
}

// Puts the saves folder back as it was when it has changed since.
void MachineSnapshot::restore_saves() {
    if (saves_folder[0] == 0 || saves_unchanged()) return;
    std::vector<Os::SavedFile>& saves_ = os_->saves;
    std::error_code ec;
    fs::path root = saves_folder;
    for (auto& entry : fs::directory_iterator(root, ec)) fs::remove_all(entry.path(), ec);
    fs::create_directories(root, ec);
    for (Os::SavedFile& f : saves_) {
        fs::path p = root / f.path;
        if (f.folder) {
            fs::create_directories(p, ec);
        } else {
            std::ofstream out(p, std::ios::binary);
            out.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
        }
    }
    // The times of the files written anew.
    for (Os::SavedFile& f : saves_) {
        struct stat st;
        if (lstat((root / f.path).c_str(), &st) == 0) f.mtime = mtime_of(st);
    }
    struct stat st;
    if (stat(saves_folder, &st) == 0) os_->saves_mtime = mtime_of(st);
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
