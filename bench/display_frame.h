// The display-only frame of the benchmarks: five planes of 320x200, planes and 32
// colours set by the copper at the top of every frame, and a colour change every
// eight lines, on freshly reset chips with the CPU doing nothing.
#pragma once
#include <cstring>

#include "machine/chips.h"
#include "machine/cia.h"
#include "machine/cpu.h"
#include "machine/memory.h"
#include "machine/paula.h"

namespace display_frame {

constexpr uint32_t kCopperList = 0x010000;
constexpr uint32_t kPlanes = 0x020000;
constexpr uint32_t kPlaneBytes = 8000;

inline void reset_chips() {
    mem_reset();
    std::memset(&cpu, 0, sizeof cpu);
    chip_reset_display();
    cia_reset();
    paula_reset();
}

inline void set_up() {
    reset_chips();
    uint32_t seed = 12345;
    for (uint32_t i = 0; i < 5 * kPlaneBytes; ++i) {
        seed = seed * 1103515245u + 12345u;
        mem_poke8(kPlanes + i, seed >> 24);
    }
    uint32_t a = kCopperList;
    auto put = [&](uint32_t first, uint32_t second) {
        mem_poke16(a, first);
        mem_poke16(a + 2, second);
        a += 4;
    };
    put(0x008E, 0x3D81);
    put(0x0090, 0x05C1);
    put(0x0092, 0x0038);
    put(0x0094, 0x00D0);
    put(0x0100, 0x5200);
    put(0x0108, 0);
    put(0x010A, 0);
    for (uint32_t p = 0; p < 5; ++p) {
        put(0x00E0 + 4 * p, (kPlanes + p * kPlaneBytes) >> 16);
        put(0x00E2 + 4 * p, (kPlanes + p * kPlaneBytes) & 0xFFFF);
    }
    for (uint32_t i = 0; i < 32; ++i) put(0x0180 + 2 * i, (i * 0x0137) & 0x0FFF);
    for (uint32_t line = 61; line < 256; line += 8) {
        put((line << 8) | 0x07, 0xFFFE);
        put(0x0180, line & 0x0FFF);
    }
    put(0xFFFF, 0xFFFE);
    chip_write(0x080, kCopperList >> 16);
    chip_write(0x082, kCopperList & 0xFFFF);
    chip_write(0x096, 0x8380);
    for (int i = 0; i < 2; ++i) {
        cpu.cycles += kCpuCyclesPerFrame;
        chip_advance(cpu.cycles);
    }
}

// One frame of it.
inline void run() {
    cpu.cycles += kCpuCyclesPerFrame;
    chip_advance(cpu.cycles);
}

}  // namespace display_frame
