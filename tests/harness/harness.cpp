/*
 * Owns what a test machine is built from: a temporary folder tree, a memory image and a table of
 * routines by address range. The add functions change only the image and the table, and reset
 * hands both to the emulator before frames or steps run. The machine state (cpu, run_state,
 * pc_routines) is global, as is the call log, so two harness objects do not give two independent
 * machines.
 */
#include "harness/harness.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <random>
#include <unistd.h>

#include "image/address_map.h"
#include "machine/ops.h"
#include "os/os.h"

namespace fs = std::filesystem;

std::vector<uint32_t>& Harness::calls() {
    static std::vector<uint32_t> log;
    return log;
}

static void stub_routine() {
    Harness::calls().push_back(cpu.pc);
    cpu.cycles += 16;
    cpu.pc = m68k_pop32();
}

Harness::Harness(Base base) {
    os_attach();
    static std::atomic<unsigned> counter{0};
    // The process id separates test programs running at the same time, the counter the harnesses
    // within one.
    dir_ = fs::temp_directory_path() /
           ("dravone-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(game_folder());
    fs::create_directories(saves_folder());
    write_game_file("MAIN.CO", {0});
    image_.assign(kImageSize, 0);
    if (base == Base::GameMap) {
        std::vector<std::string> problems;
        image_assemble(image_maps(), image_, table_, &problems);
    }
    calls().clear();
}

Harness::~Harness() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void Harness::add_routine(uint32_t first_pc, uint32_t end_pc, RoutineFn routine) {
    // Ranges are half open, so [0x100, 0x102) and [0x102, 0x104) can both stay. Overlapping
    // entries go first, then the sort restores ascending order after the new one is appended.
    table_.erase(std::remove_if(table_.begin(), table_.end(),
                                [&](const HandlerEntry& e) { return e.first_pc < end_pc && first_pc < e.end_pc; }),
                 table_.end());
    table_.push_back(HandlerEntry{first_pc, end_pc, routine});
    std::sort(table_.begin(), table_.end(),
              [](const HandlerEntry& x, const HandlerEntry& y) { return x.first_pc < y.first_pc; });
}

void Harness::add_stub(uint32_t pc) { add_routine(pc, pc + 2, stub_routine); }

void Harness::add_data(uint32_t address, const std::vector<uint8_t>& bytes) {
    if (address < kImageBase || address + bytes.size() > kImageBase + kImageSize) return;
    std::memcpy(image_.data() + (address - kImageBase), bytes.data(), bytes.size());
}

int Harness::reset() {
    emu_set_program(image_.data(), table_.data(), static_cast<uint32_t>(table_.size()));
    char text[1024] = {0};
    int r = emu_reset_machine(game_folder().c_str(), saves_folder().c_str(), text, sizeof text);
    message_ = text;
    // Calls made during the reset are dropped, so the log starts with the first frame or step.
    calls().clear();
    return r;
}

int Harness::run_frames(int max_frames) {
    int n = 0;
    while (n < max_frames && emu_run_frame()) ++n;
    return n;
}

int Harness::step() {
    if (run_state != kRunning) return 0;
    if (cpu.cycles >= cpu.next_event_cycle) emu_chip_event_step();
    else emu_dispatch();
    return run_state == kRunning;
}

namespace {
bool parked = false;
// Stands in for the routine at an entry until control gets there: it leaves at
// once with nothing done, so that a call in place unwinds to the dispatcher.
void park_routine() { parked = true; }
}  // namespace

bool Harness::run_to_entry(uint32_t pc, int64_t max_steps) {
    // Below kCodeStart the unsigned subtraction wraps to a huge offset, so one comparison rejects
    // addresses on both sides of the code.
    uint32_t offset = (pc & 0xFFFFFF) - kCodeStart;
    if ((pc & 1) || offset >= kCodeEnd - kCodeStart || !pc_routines) return false;
    RoutineFn& slot = pc_routines[offset / 2];
    RoutineFn routine = slot;
    // The swap must be undone whichever way the loop ends, or the entry would stay parked for
    // later runs.
    slot = park_routine;
    parked = false;
    for (int64_t i = 0; i < max_steps && !parked && step(); ++i) {
    }
    slot = routine;
    return parked && run_state == kRunning && (cpu.pc & 0xFFFFFF) == (pc & 0xFFFFFF);
}

void Harness::write_game_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream f(game_folder() / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void poke_bytes(uint32_t address, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) mem_poke8(address + static_cast<uint32_t>(i), bytes[i]);
}

std::vector<uint8_t> peek_bytes(uint32_t address, uint32_t count) {
    std::vector<uint8_t> out(count);
    for (uint32_t i = 0; i < count; ++i) out[i] = mem_peek8(address + i);
    return out;
}
