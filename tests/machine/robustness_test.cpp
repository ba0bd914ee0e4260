// Whatever the game program does - any PC, any address, any register value -
// the host stays inside its own arrays (run under the sanitizers in CI).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "harness/harness.h"
#include "machine/ops.h"

namespace {

TEST(Robustness, AccessesAnywhereInTheAddressSpace) {
    Harness h;
    ASSERT_EQ(h.reset(), 0);
    std::mt19937 rng(1234);
    const uint32_t edges[] = {0x00000000, 0x00FFFFFF, 0x00FFFFFE, 0xFFFFFFFF, 0x00BFE001, 0x00BFD000,
                              0x00DFF09A, 0x00DFF1FF, 0x00DC0000, 0x00DFEFFF, 0x80BFEF01, 0x00DFFFFF};
    // Words and longs whose bytes reach into an I/O page from the page below it.
    const uint32_t into_io[] = {0x00BEFFFF, 0x00BEFFFD, 0x00DBFFFF, 0x00DBFFFE, 0x00DEFFFF, 0x00DEFFFD};
    for (int i = 0; i < 200000; ++i) {
        uint32_t a = i < 12 ? edges[i] : rng();
        if (i % 97 == 3) a = into_io[(i / 97) % 6];
        if (i % 4 == 1) a = 0xBF0000 | (a & 0xFFFF);   // many CIA addresses
        if (i % 4 == 2) a = 0xDFF000 | (a & 0xFFF);    // many custom registers
        uint32_t v = rng();
        switch (i % 97 == 3 ? 1 + (i / 97) % 2 + 3 * ((i / 194) % 2) : i % 6) {
        case 0: mem_write8(a, v); break;
        case 1: mem_write16(a, v); break;
        case 2: mem_write32(a, v); break;
        case 3: (void)mem_read8(a); break;
        case 4: (void)mem_read16(a); break;
        default: (void)mem_read32(a); break;
        }
    }
    // Accesses to the I/O pages never reach the bytes of the array under them.
    for (uint32_t page : {0xBFu, 0xDCu, 0xDFu})
        for (uint32_t i = 0; i < 0x10000; ++i) ASSERT_EQ(memory.bytes[(page << 16) | i], 0) << page;
}

TEST(Robustness, AnyPcAndStackPointerStopsCleanly) {
    Harness h;
    std::mt19937 rng(99);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(h.reset(), 0);
        cpu.pc = rng();
        cpu.a[7] = rng();
        cpu.next_event_cycle = 0;
        for (int f = 0; f < 3 && h.run_frame(); ++f) {
        }
        // A stop by a fatal error always carries its message and the register dump.
        if (run_state == kFatalError) {
            std::string text = emu_error_text();
            EXPECT_NE(text.find("\n\nPC=$"), std::string::npos) << text;
            EXPECT_NE(text.find("\nA0-A7 "), std::string::npos) << text;
        } else {
            EXPECT_STREQ(emu_error_text(), "");
        }
    }
}

// The game's own routines entered at arbitrary PCs of the translated range (an
// instruction start or not, odd or even) with arbitrary registers.
TEST(Robustness, TheGameMapEnteredAtAnyPcStopsCleanly) {
    Harness h(Harness::Base::GameMap);
    std::mt19937 rng(2024);
    int entered = 0, ran_a_frame = 0;
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(h.reset(), 0) << h.reset_message();
        for (uint32_t& r : cpu.d) r = rng();
        for (uint32_t& r : cpu.a) r = rng();
        if (i % 2) cpu.a[7] = 0x1FF000 + (rng() & 0xFFE);  // half of them with a plausible stack
        // Two thirds inside a routine's range, the rest anywhere in the translated range.
        uint32_t pc = kCodeStart + rng() % (kCodeEnd - kCodeStart);
        if (i % 3 != 2 && handler_count > 0) {
            const HandlerEntry& e = handler_table[rng() % handler_count];
            pc = e.first_pc + rng() % (e.end_pc - e.first_pc);
        }
        if (i % 3 == 0) pc &= ~1u;
        cpu.pc = pc | (i % 5 == 0 ? rng() & 0xFF000000 : 0);
        if (emu_routine_at(cpu.pc)) ++entered;
        cpu.next_event_cycle = 0;
        int frames = 0;
        while (frames < 3 && h.run_frame()) ++frames;
        if (frames > 0) ++ran_a_frame;
        if (run_state == kFatalError) {
            std::string text = emu_error_text();
            EXPECT_NE(text.find("\n\nPC=$"), std::string::npos) << text;
            EXPECT_NE(text.find("\nA0-A7 "), std::string::npos) << text;
        } else {
            EXPECT_STREQ(emu_error_text(), "");
        }
    }
    // The draw reaches the routines: most PCs lie in a routine's range.
    EXPECT_GT(entered, 150);
    EXPECT_GT(ran_a_frame, 0);
}

TEST(Robustness, StackOperationsWrapAroundTheAddressSpace) {
    Harness h;
    ASSERT_EQ(h.reset(), 0);
    cpu.a[7] = 0x1FFFEC;
    m68k_push32(0x12345678);
    EXPECT_EQ(cpu.a[7], 0x1FFFE8u);
    EXPECT_EQ(mem_read16(0x1FFFE8), 0x1234);
    EXPECT_EQ(mem_read16(0x1FFFEA), 0x5678);
    EXPECT_EQ(m68k_pop32(), 0x12345678u);
    EXPECT_EQ(cpu.a[7], 0x1FFFECu);

    cpu.a[7] = 2;  // the push wraps below address 0
    m68k_push32(0xAABBCCDD);
    EXPECT_EQ(cpu.a[7], 0xFFFFFFFEu);
    EXPECT_EQ(mem_read16(0xFFFFFE), 0xAABB);
    EXPECT_EQ(mem_read16(0x000000), 0xCCDD);
}

}  // namespace
