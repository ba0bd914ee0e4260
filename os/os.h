// The OS emulation's entry points for the machine: its part of the reset, the
// handler of every PC in the OS area, and the per-frame update.
#pragma once
#include <cstdint>

constexpr uint32_t kOsAreaStart = 0xF00000;
constexpr uint32_t kExitStub = 0xF00002;
constexpr uint32_t kInitialUserStack = 0x1FFFEC;
constexpr uint32_t kInitialSupervisorStack = 0x1F0000;
constexpr uint32_t kProgramEntry = 0x040008;

void os_init();
void os_trap(uint32_t address);
void os_frame_update();
