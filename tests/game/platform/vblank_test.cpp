/*
 * Checks the vertical-blank server on an emulated 68000: its exchange of the level-3 vector, the
 * work of one frame's interrupt and the wrap of its tick count. Host functions stand in for the
 * routines it calls and log into globals the tests share. In the one-frame test two more sit
 * before and behind the server and snapshot the registers; the vectors are redirected to them only
 * after start-up and a first frame.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "machine/chips.h"
#include "platform_test_util.h"

namespace {

std::vector<uint32_t> restarts;     // D3 at each voice restart
int frame_ticks = 0;
struct Regs {
    uint32_t d[8], a[8];
    uint16_t sr;
    uint32_t stacked_pc;
};
Regs at_interrupt, at_previous_handler;
bool seen_interrupt = false, seen_previous = false;

Regs grab() {
    Regs r;
    std::memcpy(r.d, cpu.d, sizeof r.d);
    std::memcpy(r.a, cpu.a, sizeof r.a);
    r.sr = m68k_get_sr();
    // The 68000 pushes the status register as a word at A7 and the return address at A7+2, so this
    // reads the right long only at the stack depth of interrupt entry.
    r.stacked_pc = mem_peek32(cpu.a[7] + 2);
    return r;
}

void voice_restart() {
    restarts.push_back(cpu.d[3]);
    cpu.cycles += 16;
    cpu.pc = m68k_pop32();
}
// The frame tick may change every register; the server must not care.
void frame_tick() {
    ++frame_ticks;
    for (int i = 0; i < 8; ++i) cpu.d[i] = 0xDEAD0000u + i;
    // A7 is left out because it points at the return address popped below.
    for (int i = 0; i < 7; ++i) cpu.a[i] = 0xDEAD0100u + i;
    cpu.cycles += 16;
    cpu.pc = m68k_pop32();
}
// Placed in front of the server (the level-3 vector) and behind it (the saved
// vector), each passing control on.
constexpr uint32_t kBefore = 0x4AC80, kAfter = 0x4AC90;
void before_server() {
    // Only the first interrupt is kept, so a later one cannot overwrite the pair being compared. A
    // test must clear the flags first, since globals outlive a test.
    if (!seen_interrupt) at_interrupt = grab();
    seen_interrupt = true;
    cpu.pc = kSysVblankServer;
}
void after_server() {
    if (!seen_previous) at_previous_handler = grab();
    seen_previous = true;
    cpu.pc = 0xF0000C;   // the OS's own level-3 handler ends the interrupt
}

void add_recorders(Harness& h) {
    add_later_layer_stubs(h);
    h.add_routine(kSndVoiceRestart, kSndVoiceRestart + 2, voice_restart);
    h.add_routine(kSndFrameTick, kSndFrameTick + 2, frame_tick);
    h.add_routine(kBefore, kBefore + 2, before_server);
    h.add_routine(kAfter, kAfter + 2, after_server);
}

}  // namespace

TEST(PlatformVblankTest, InstallAndRemoveExchangeTheVectorAndKeepUserState) {
    Harness h(Harness::Base::GameMap);
    add_recorders(h);
    ASSERT_EQ(h.reset(), 0);
    // Nonzero values go in first, so that the zeros expected below show the install cleared them.
    mem_poke8(kTickFrames, 7);
    mem_poke8(kVblankCount, 9);
    mem_poke8(kVblankByte, 1);
    mem_poke16(kTickCount, 1234);
    ASSERT_TRUE(call_routine(h, kSysInstallVblank));
    EXPECT_EQ(mem_peek32(0x6C), kSysVblankServer);
    EXPECT_EQ(mem_peek32(kSavedLevel3Vector), 0xF0000Cu);
    EXPECT_EQ(cpu.supervisor, 0);
    EXPECT_EQ(cpu.int_mask, 0);
    EXPECT_EQ(cpu.a[7], 0x1FFFECu);
    EXPECT_EQ(mem_peek8(kTickFrames), 0);
    EXPECT_EQ(mem_peek8(kVblankCount), 0);
    EXPECT_EQ(mem_peek8(kVblankByte), 0);
    EXPECT_EQ(mem_peek16(kTickCount), 1234);   // not cleared by the install
    ASSERT_TRUE(call_routine(h, kSysRemoveVblank));
    EXPECT_EQ(mem_peek32(0x6C), 0xF0000Cu);
    EXPECT_EQ(cpu.supervisor, 0);
    EXPECT_EQ(cpu.int_mask, 0);
    EXPECT_EQ(cpu.a[7], 0x1FFFECu);
    // With a raised mask the install hands the same mask back.
    cpu.int_mask = 2;
    ASSERT_TRUE(call_routine(h, kSysInstallVblank));
    EXPECT_EQ(cpu.supervisor, 0);
    // A mask of 2 tells restoring the old value from merely lowering it to 0.
    EXPECT_EQ(cpu.int_mask, 2);
}

TEST(PlatformVblankTest, OneFrameCountsOneTickRestartsVoices3To0AndRunsTheFrameTick) {
    restarts.clear();
    frame_ticks = 0;
    seen_interrupt = seen_previous = false;
    Harness h(Harness::Base::GameMap);
    add_recorders(h);
    ASSERT_TRUE(start_platform(h)) << h.error();
    ASSERT_EQ(run_frames_to_idle(h, 1), 1);
    // From here on the vector runs through the two recorders around the server.
    mem_poke32(0x6C, kBefore);
    mem_poke32(kSavedLevel3Vector, kAfter);
    // The first frame has already run the server, so its log is dropped before the measured frame.
    restarts.clear();
    frame_ticks = 0;
    uint16_t ticks = mem_peek16(kTickCount);
    // A distinct value in each register exposes swapped as well as lost ones. A7 stays as it is,
    // being the live stack.
    for (int i = 0; i < 8; ++i) cpu.d[i] = 0x12340000u + i;
    for (int i = 0; i < 7; ++i) cpu.a[i] = 0x56780000u + i;
    ASSERT_EQ(run_frames_to_idle(h, 1), 1);
    // The cast takes the difference modulo 65536, so a step from 65535 to 0 still counts as 1.
    EXPECT_EQ(static_cast<uint16_t>(mem_peek16(kTickCount) - ticks), 1);
    EXPECT_EQ(restarts, (std::vector<uint32_t>{3, 2, 1, 0}));
    EXPECT_EQ(frame_ticks, 1);
    ASSERT_TRUE(seen_interrupt);
    ASSERT_TRUE(seen_previous);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(at_previous_handler.d[i], at_interrupt.d[i]) << "D" << i;
        EXPECT_EQ(at_previous_handler.a[i], at_interrupt.a[i]) << "A" << i;
    }
    EXPECT_EQ(at_previous_handler.stacked_pc, at_interrupt.stacked_pc);
    EXPECT_EQ(at_interrupt.d[0], 0x12340000u);   // the idle loop's registers, untouched
    for (int i = 0; i < 8; ++i) EXPECT_EQ(cpu.d[i], 0x12340000u + i);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(cpu.a[i], 0x56780000u + i);
}

TEST(PlatformVblankTest, TickCountWrapsFrom65535To0) {
    Harness h(Harness::Base::GameMap);
    add_recorders(h);
    ASSERT_TRUE(start_platform(h)) << h.error();
    ASSERT_EQ(run_frames_to_idle(h, 1), 1);
    mem_poke16(kTickCount, 65535);
    ASSERT_EQ(run_frames_to_idle(h, 1), 1);
    EXPECT_EQ(mem_peek16(kTickCount), 0);
}
