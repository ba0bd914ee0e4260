// Helpers of the OS emulation tests: calling a library function the way the
// game's JSR -LVO(A6) does, and placing strings and structures in memory.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "harness/harness.h"
#include "machine/cpu.h"
#include "machine/memory.h"
#include "machine/ops.h"
#include "os/os.h"

constexpr uint32_t kTestReturn = 0x040100;  // where the calls "return" to
constexpr uint32_t kNameArea = 0x100000;    // scratch for names and structures

// Pushes a return address and enters the OS area at base + lvo, as a JSR does.
inline uint32_t os_call(uint32_t base, int lvo) {
    m68k_push32(kTestReturn);
    os_trap(base + static_cast<uint32_t>(lvo));
    return cpu.d[0];
}

inline void put_string(uint32_t address, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) mem_poke8(address + static_cast<uint32_t>(i), static_cast<uint8_t>(text[i]));
    mem_poke8(address + static_cast<uint32_t>(text.size()), 0);
}

// A harness reset on its temporary game folder, checked.
class OsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(h.reset(), 0) << h.reset_message(); }
    Harness h;
};
