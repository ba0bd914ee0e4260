#include "machine/dispatch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "machine/chips.h"
#include "machine/cia.h"
#include "machine/cpu.h"
#include "machine/fatal.h"
#include "machine/host_interface.h"
#include "machine/memory.h"
#include "machine/os_link.h"
#include "machine/paula.h"

const HandlerEntry* handler_table;
uint32_t handler_count;
uint16_t* pc_index;
RoutineFn* pc_routines;
char game_folder[1024];
char saves_folder[1024];
static const uint8_t* program_image;
const OsLink* emu_os;

void emu_attach_os(const OsLink* link) { emu_os = link; }

void emu_set_program(const uint8_t* image, const HandlerEntry* table, uint32_t count) {
    program_image = image;
    handler_table = table;
    handler_count = count;
}

// Folder and file names are UTF-8 on every system. A path is made from them as
// UTF-8, not as the plain string the C++ library may read in another encoding
// (byte by byte on Windows); a name that is not valid UTF-8 there is taken as
// the plain string.
static std::filesystem::path utf8_path(const std::string& text) {
    try {
        return std::filesystem::path(std::u8string(text.begin(), text.end()));
    } catch (...) {
        return std::filesystem::path(text);
    }
}

static std::string utf8_text(const std::filesystem::path& path) {
    try {
        std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    } catch (...) {
        return path.string();
    }
}

static bool file_opens(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(utf8_path(path), ec)) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// Looks for the main script file as "MAIN.CO", then "main.co", then in any other
// case: the game's files may have been copied from their disks in any case.
int emu_folder_has_main(const char* folder) {
    std::string base(folder ? folder : "");
    if (base.size() + 8 > 1100) return 0;  // never probe a path cut short
    if (file_opens(base + "/MAIN.CO") || file_opens(base + "/main.co")) return 1;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(utf8_path(base.empty() ? "/" : base), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = utf8_text(it->path().filename());
        if (name.size() != 7) continue;
        bool same = true;
        for (size_t i = 0; i < 7 && same; ++i) {
            char c = name[i];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            same = c == "MAIN.CO"[i];
        }
        if (same && file_opens(base + "/" + name)) return 1;
    }
    return 0;
}

static void write_message(char* message, uint32_t size, const std::string& text) {
    if (!message || size == 0) return;
    std::string copy = text;
    uint32_t n = utf8_cut_length(copy.c_str(), size - 1);
    std::memcpy(message, copy.data(), n);
    message[n] = 0;
}

static void build_pc_index() {
    for (uint32_t i = 0; i < handler_count; ++i) {
        const HandlerEntry& e = handler_table[i];
        uint32_t first = e.first_pc < kCodeStart ? kCodeStart : e.first_pc;
        uint32_t end = e.end_pc > kCodeEnd ? kCodeEnd : e.end_pc;
        // An empty or reversed range covers nothing; testing it first also keeps
        // the even-rounding of a first PC of $FFFFFFFF from wrapping to 0.
        if (first >= end) continue;
        for (uint32_t pc = (first + 1) & ~1u; pc < end; pc += 2)
            pc_index[(pc - kCodeStart) / 2] = static_cast<uint16_t>(i + 1);
    }
    for (uint32_t k = 0; k < kPcIndexEntries; ++k)
        pc_routines[k] = pc_index[k] ? handler_table[pc_index[k] - 1].routine : nullptr;
}

// The names of a folder's canonical path (links resolved as far as the folder
// exists), without empty ones, so that a trailing separator changes nothing.
static std::vector<std::string> canonical_names(const char* folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::weakly_canonical(utf8_path(folder), ec);
    if (ec) p = fs::absolute(utf8_path(folder), ec).lexically_normal();
    std::vector<std::string> names;
    for (const fs::path& part : p)
        if (!part.empty()) names.push_back(utf8_text(part));
    return names;
}

static FolderNameEqualFn folder_name_equal;

void emu_set_folder_name_equal(FolderNameEqualFn equal) { folder_name_equal = equal; }

bool emu_folder_names_equal(const char* a, const char* b) {
    return folder_name_equal ? folder_name_equal(a, b) : std::strcmp(a, b) == 0;
}

static bool same_names(const std::string& a, const std::string& b) {
    return emu_folder_names_equal(a.c_str(), b.c_str());
}

// Whether `inner` is `outer` or lies inside it.
static bool names_within(const std::vector<std::string>& inner, const std::vector<std::string>& outer) {
    return inner.size() >= outer.size() && std::equal(outer.begin(), outer.end(), inner.begin(), same_names);
}

// The game folder is only ever read and the saves folder takes every write, so
// neither may contain the other: the game's writes would then reach its own files.
static bool folders_overlap(const char* game, const char* saves, std::string& text) {
    if (saves[0] == 0) return false;  // no saves folder: nothing is ever written
    std::vector<std::string> g = canonical_names(game);
    std::vector<std::string> s = canonical_names(saves);
    const char* advice = " Keep the game's files and the saves folder apart, neither inside the other.";
    if (g.size() == s.size() && names_within(s, g)) {
        text = std::string("The saves folder \"") + saves + "\" is the game folder, so the game's saves would overwrite "
               "its own files." + advice;
        return true;
    }
    if (names_within(s, g)) {
        text = std::string("The saves folder \"") + saves + "\" lies inside the game folder \"" + game +
               "\", so the game's saves could overwrite its own files." + advice;
        return true;
    }
    if (names_within(g, s)) {
        text = std::string("The game folder \"") + game + "\" lies inside the saves folder \"" + saves +
               "\", so the game's saves could overwrite its own files." + advice;
        return true;
    }
    return false;
}

int emu_reset_machine(const char* game, const char* saves, char* message, uint32_t message_size) {
    if (!game) game = "";
    const char* saves_text = saves ? saves : "";
    // The lengths first: a folder the machine cannot hold is never searched.
    if (std::strlen(game) > 1023 || std::strlen(saves_text) > 1023) {
        write_message(message, message_size,
                      std::string("The path of the ") + (std::strlen(game) > 1023 ? "game" : "saves") +
                          " folder is longer than the 1,023 bytes the machine can hold.");
        return 1;
    }
    if (!emu_folder_has_main(game)) {
        write_message(message, message_size,
                      std::string("The folder \"") + game + "\" does not hold the game's files (MAIN.CO not found).");
        return 1;
    }
    std::string overlap;
    if (folders_overlap(game, saves_text, overlap)) {
        write_message(message, message_size, overlap);
        return 1;
    }
    if (!emu_os) {
        write_message(message, message_size, "No OS emulation is attached to the machine.");
        return 1;
    }
    std::strcpy(game_folder, game);
    std::strcpy(saves_folder, saves_text);
    mem_reset();
    std::memset(&cpu, 0, sizeof cpu);
    if (program_image) {
        mem_note_write(kImageBase, kImageSize);
        std::memcpy(memory.bytes + kImageBase, program_image, kImageSize);
    }
    delete[] pc_index;
    delete[] pc_routines;
    pc_index = new (std::nothrow) uint16_t[kPcIndexEntries]();
    pc_routines = new (std::nothrow) RoutineFn[kPcIndexEntries]();
    if (!pc_index || !pc_routines) {
        write_message(message, message_size, "Out of memory.");
        return 1;
    }
    build_pc_index();
    emu_set_calls_in_place(true);
    run_state = kRunning;
    error_text[0] = 0;
    chip_reset_display();
    cia_reset();
    paula_reset();
    emu_os->reset();
    cpu.next_event_cycle = 0;
    return 0;
}

// The chip event; emu_run_frame has its own copy inlined in its loop.
static inline void chip_event_step() {
    chip_advance(cpu.cycles);
    // Most events find no enabled request: the interrupt step is called only for one.
    if ((chip_state.intena & 0x4000) && (chip_state.intena & chip_state.intreq & 0x3FFF))
        m68k_take_interrupt(chip_state.intena, chip_state.intreq);
    cpu.next_event_cycle = chip_next_event();
}

void emu_chip_event_step() { chip_event_step(); }

bool emu_check_point_event() {
    do {
        chip_advance(cpu.cycles);
        if (run_state != kRunning || chip_state.frame_ended) return true;
        // An enabled request is seldom pending here: its level is found only for one.
        if ((chip_state.intena & 0x4000) && (chip_state.intena & chip_state.intreq & 0x3FFF) &&
            m68k_interrupt_level(chip_state.intena, chip_state.intreq) > cpu.int_mask)
            return true;
        cpu.next_event_cycle = chip_next_event();
    } while (cpu.cycles >= cpu.next_event_cycle);
    return false;
}

// One dispatch on pc; emu_run_frame has its own copy inlined in its loop.
static inline void dispatch_step() {
    if (!emu_dispatch_known())
        emu_fatal_error("The game jumped to $%06X, which is not recompiled code.", cpu.pc & 0xFFFFFF);
}

void emu_dispatch() { dispatch_step(); }

int emu_calls_in_place = 0;
int emu_calls_in_place_limit = kMaxCallsInPlace;

void emu_set_calls_in_place(bool on) { emu_calls_in_place_limit = on ? kMaxCallsInPlace : 0; }

bool emu_os_trap_at_pc() {
    if ((cpu.pc & kTrapAreaMask) != kTrapAreaBase || !emu_os) return false;
    emu_os->trap(cpu.pc & 0xFFFFFF);
    return true;
}

int emu_run_frame() {
    chip_state.frame_ended = 0;
    if (run_state != kRunning) return 0;
    for (;;) {
        while (cpu.cycles >= cpu.next_event_cycle) {
            chip_event_step();
            if (run_state != kRunning || chip_state.frame_ended) return run_state == kRunning ? 1 : 0;
        }
        dispatch_step();
        if (run_state != kRunning) return 0;
    }
}

const uint32_t* video_front_frame(int32_t* width, int32_t* height) {
    if (width) *width = front_frame.width;
    if (height) *height = front_frame.height;
    return front_frame.pixels;
}

uint64_t video_front_writes(const uint64_t** rows) {
    if (rows) *rows = front_row_writes;
    return front_frame_writes;
}

uint32_t audio_pull_frames(int16_t* destination, uint32_t max_frames) {
    return paula_read_ring(destination, max_frames);
}

void emu_bad_entry_error() {
    emu_fatal_error("The recompiled code was entered at $%06X, which is not an instruction start.", cpu.pc);
}
