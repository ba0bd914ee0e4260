#include <gtest/gtest.h>

#include <cstring>

#include "game/scripts/scripts_test_util.h"
#include "platform_test_util.h"

namespace {

struct RegisterFile {
    uint32_t d[8], a[8];
};
RegisterFile registers() {
    RegisterFile r;
    std::memcpy(r.d, cpu.d, sizeof r.d);
    std::memcpy(r.a, cpu.a, sizeof r.a);
    return r;
}
void fill_registers() {
    for (int i = 0; i < 8; ++i) cpu.d[i] = 0xD0D0D000u + i * 0x11;
    for (int i = 0; i < 7; ++i) cpu.a[i] = 0xA0A0A000u + i * 0x11;
}

// Sets CIA-A's time-of-day counter as the game would: high byte first (which
// halts it), then the middle and low bytes.
void set_tod(uint32_t t) {
    mem_write8(0xBFEA01, t >> 16);
    mem_write8(0xBFE901, t >> 8);
    mem_write8(0xBFE801, t);
}

}  // namespace

// Every fixed-value routine: what it leaves in D0 (or A0), with every other
// register as it was.
TEST(PlatformHooksTest, ConstantsSeedAndHooksTable) {
    struct Case {
        uint32_t pc;
        uint32_t tod;             // time-of-day counter set before the call
        int reg;                  // 0 = D0, 8 = A0, -1 = none
        uint32_t expected;
    } cases[] = {
        {kSysMachineConstantLarge, 0, 0, 0xD0D00BB8u},   // high word of D0 kept
        {kSysMachineConstantSmall, 0, 0, 0xD0D00064u},
        {kSysTimeSeed, 0x000102, 0, 0xD0D00201u},        // TODLO x 256 + TODMID
        {kSysTimeSeed, 0xABCDEF, 0, 0xD0D0EFCDu},
        {kSysTimeSeed, 0x0000FF, 0, 0xD0D0FF00u},
        {kSysMainFileName, 0, 8, 0x40C92u},
        {kSysPaletteHook, 0, -1, 0},
        {kSysHookSendTriple, 0, -1, 0},
        {kSysHookReceiveTriple, 0, -1, 0},
        {kSysScriptLoadedHook, 0, -1, 0},
        {kOpUnused04, 0, -1, 0},
    };
    for (const Case& c : cases) {
        Harness h(Harness::Base::GameMap);
        ASSERT_EQ(h.reset(), 0);
        set_tod(c.tod);
        fill_registers();
        RegisterFile before = registers();
        uint32_t sp = cpu.a[7];
        ASSERT_TRUE(call_routine(h, c.pc)) << std::hex << c.pc;
        RegisterFile after = registers();
        for (int i = 0; i < 8; ++i) {
            uint32_t want_d = (c.reg == i) ? c.expected : before.d[i];
            EXPECT_EQ(after.d[i], want_d) << std::hex << c.pc << " D" << i;
            uint32_t want_a = (c.reg == 8 + i) ? c.expected : before.a[i];
            if (i < 7) {
                EXPECT_EQ(after.a[i], want_a) << std::hex << c.pc << " A" << i;
            }
        }
        EXPECT_EQ(cpu.a[7], sp) << std::hex << c.pc;
        EXPECT_EQ(run_state, kRunning);
    }
}

// The main file's name in the image is only read: after the main script has
// been loaded through it (the loader's copy takes the machine's letter), the
// text still reads "MAIN.AO".
TEST(PlatformHooksTest, TheMainFileNameIsUnchangedAfterTheMainScriptIsLoaded) {
    ScriptsRig rig;
    rig.write("MAIN.CO", sf::main_file(small_layout(), small_script(0)));
    ASSERT_TRUE(rig.start()) << rig.h.error();
    EXPECT_EQ(mem_peek16(kScriptCount), 1);
    EXPECT_EQ(peek_name(kTestStringBuffer), "MAIN.CO");
    ASSERT_TRUE(call_routine(rig.h, kSysMainFileName));
    EXPECT_EQ(cpu.a[0], 0x40C92u);
    EXPECT_EQ(peek_bytes(0x40C92, 10), (std::vector<uint8_t>{'M', 'A', 'I', 'N', '.', 'A', 'O', 0, 0, 0}));
}

// The corner routine on its own needs no OS: ordering and clamping in place.
TEST(PlatformHooksTest, OrderCornersTable) {
    struct Case {
        int16_t in[4];
        int16_t out[4];
    } cases[] = {
        {{50, 80, 10, 20}, {10, 20, 50, 80}},      // both pairs swapped
        {{10, 20, 50, 80}, {10, 20, 50, 80}},
        {{-5, -3, 400, 250}, {0, 0, 319, 199}},    // clamped, not clipped
        {{-20, 5, -5, 6}, {0, 5, 0, 6}},           // wholly left: a column at x = 0
        {{7, 9, 7, 9}, {7, 9, 7, 9}},              // equal corners stay
        {{319, 199, 320, 200}, {319, 199, 319, 199}},
        {{-32768, 32767, 32767, -32768}, {0, 0, 319, 199}},
    };
    for (const Case& c : cases) {
        Harness h(Harness::Base::GameMap);
        ASSERT_EQ(h.reset(), 0);
        for (int i = 0; i < 4; ++i) cpu.d[i] = 0x55550000u | static_cast<uint16_t>(c.in[i]);
        ASSERT_TRUE(call_routine(h, kSysOrderCorners));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(static_cast<int16_t>(cpu.d[i]), c.out[i]) << c.in[0] << "," << c.in[1] << " D" << i;
            EXPECT_EQ(cpu.d[i] >> 16, 0x5555u);
        }
    }
}

// Statement $04 in a stream of opcodes acts as a one-byte no-operation: its
// handler returns to the dispatcher's pushed address at once.
TEST(PlatformHooksTest, UnusedStatementReturnsToTheDispatcher) {
    Harness h(Harness::Base::GameMap);
    ASSERT_EQ(h.reset(), 0);
    m68k_push32(0x4ACE0);                  // the dispatcher's loop address
    cpu.pc = kOpUnused04;
    while (cpu.cycles >= cpu.next_event_cycle) h.step();
    int64_t before = cpu.cycles;
    dispatch_once(h);
    EXPECT_EQ(cpu.pc, 0x4ACE0u);
    EXPECT_EQ(cpu.cycles - before, 16);
}
