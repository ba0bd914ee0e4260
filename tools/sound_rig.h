// The machine set-up shared by the sound tools: the real start-up on a scratch
// game folder with a made-up noise file, statements run one at a time with a
// stand-in item evaluator (one big-endian word per operand), and the header of
// the 48 kHz 16-bit stereo WAV they write.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/sound/sound.h"
#include "image/address_map.h"
#include "machine/chips.h"
#include "machine/instr.h"

// From os/os.h, whose library base names the game's own cells share.
void os_attach();

namespace sound_rig {

constexpr int kSampleRate = 48000;
constexpr uint32_t kIdle = 0x4ACF0;  // where the machine waits between statements
constexpr uint32_t kOperands = 0x60000;
constexpr uint32_t kObject = 0x61000;
constexpr uint32_t kScript = 0x64000;

inline void eval_word_item() {
    cyc(24);
    cpu.d[7] = sext16(mem_read16(cpu.a[3]));
    cpu.a[3] += 2;
    cpu.pc = m68k_pop32();
}
inline void idle_loop() {
    for (;;) {
        cyc(10);
        if (leave_at(kIdle)) return;
    }
}
inline void return_at_once() {
    cyc(16);
    cpu.pc = m68k_pop32();
}

inline bool step() {
    if (run_state != kRunning) return false;
    if (cpu.cycles >= cpu.next_event_cycle) emu_chip_event_step();
    else emu_dispatch();
    return run_state == kRunning;
}
inline bool run_to_idle() {
    for (int64_t i = 0; i < 20000000; ++i) {
        if ((cpu.pc & 0xFFFFFF) == kIdle) return true;
        if (!step()) return false;
    }
    return false;
}
inline bool call(uint32_t pc) {
    m68k_push32(kIdle);
    cpu.pc = pc;
    return run_to_idle();
}

// Resets the machine on the game's program (with the idle loop and the item
// stand-in placed) over a scratch game folder, and runs the real start-up.
// Answers false with the reason printed under the tool's name.
inline bool start_machine(const char* tool) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / (std::string(tool) + "-" + std::to_string(getpid()));
    std::error_code ec;
    fs::create_directories(dir / "game", ec);
    fs::create_directories(dir / "saves", ec);
    {
        std::ofstream(dir / "game" / "MAIN.CO", std::ios::binary).put(0);
        std::ofstream noise(dir / "game" / "BLANC.SND", std::ios::binary);
        uint32_t x = 12345;
        for (uint32_t i = 0; i < kNoiseBytes; ++i) {
            x = x * 1664525u + 1013904223u;
            noise.put(static_cast<char>(int((x >> 24) % 161) - 80));
        }
    }
    static std::vector<uint8_t> image;
    static std::vector<HandlerEntry> table;
    std::vector<std::string> problems;
    if (!image_assemble(image_maps(), image, table, &problems)) {
        std::fprintf(stderr, "%s: the program's map is not sound: %s\n", tool, problems[0].c_str());
        fs::remove_all(dir, ec);
        return false;
    }
    auto place = [&](uint32_t pc, RoutineFn fn) {
        std::erase_if(table, [&](const HandlerEntry& e) { return e.first_pc < pc + 2 && pc < e.end_pc; });
        table.push_back(HandlerEntry{pc, pc + 2, fn});
    };
    place(kIdle, idle_loop);
    place(kVmEvalItem, eval_word_item);
    std::sort(table.begin(), table.end(),
              [](const HandlerEntry& a, const HandlerEntry& b) { return a.first_pc < b.first_pc; });
    emu_set_program(image.data(), table.data(), static_cast<uint32_t>(table.size()));
    char message[1024] = {0};
    os_attach();
    const bool reset_ok =
        emu_reset_machine((dir / "game").c_str(), (dir / "saves").c_str(), message, sizeof message) == 0;
    bool ok = reset_ok;
    if (ok) {
        mem_write32(kStartupSp, cpu.a[7]);
        ok = call(kSysStartup);
    }
    fs::remove_all(dir, ec);
    if (!ok) std::fprintf(stderr, "%s: the start-up failed: %s\n", tool, reset_ok ? emu_error_text() : message);
    return ok;
}

inline void put16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void put32(unsigned char* p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}
inline void wav_header(unsigned char* h, uint32_t frames) {
    const uint32_t data_bytes = frames * 4;
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + data_bytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);
    put16(h + 22, 2);
    put32(h + 24, kSampleRate);
    put32(h + 28, kSampleRate * 4);
    put16(h + 32, 4);
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, data_bytes);
}

}  // namespace sound_rig
