#include <gtest/gtest.h>

#include "machine/chips.h"
#include "platform_test_util.h"

namespace {

// What the machine looked like between the start-up and the shutdown.
struct Snapshot {
    bool taken = false;
    uint32_t level3_vector, saved_vector, cop1lc;
    uint16_t dmacon, active_top, game_top;
    std::vector<uint8_t> cells;      // $47860-$47C60
    std::vector<uint8_t> copper;     // the list in chip memory
};
Snapshot snapshot;

// The interpreter's start as far as the platform layer sees it: keep A7, call
// the start-up, then end the run through the shutdown.
void vm_start_then_exit() {
    switch (cpu.pc) {
    case 0x41EE0:
        mem_write32(kStartupSp, cpu.a[7]);
        CALL_NEXT(kSysStartup, 0x41EE6);
    case 0x41EE6: {
        snapshot.taken = true;
        snapshot.level3_vector = mem_peek32(0x6C);
        snapshot.saved_vector = mem_peek32(kSavedLevel3Vector);
        snapshot.cop1lc = chip_state.cop1lc;
        snapshot.dmacon = chip_state.dmacon;
        snapshot.active_top = mem_peek16(mem_peek32(kActiveScreen) + 0x0A);
        snapshot.game_top = mem_peek16(mem_peek32(kGameScreen) + 0x0A);
        snapshot.cells = peek_bytes(0x47860, 0x400);
        uint32_t list = mem_peek32(kCopperList);
        snapshot.copper = peek_bytes(list, 204);
        JUMP(kSysShutdown);
    }
    default:
        emu_bad_entry_error();
    }
}

uint32_t cell32(uint32_t address) {
    const std::vector<uint8_t>& c = snapshot.cells;
    uint32_t o = address - 0x47860;
    return (uint32_t(c[o]) << 24) | (uint32_t(c[o + 1]) << 16) | (uint32_t(c[o + 2]) << 8) | c[o + 3];
}

}  // namespace

TEST(PlatformStartupTest, StartupThenShutdownEndsTheRunAtTheExitStub) {
    snapshot = Snapshot{};
    Harness h(Harness::Base::GameMap);
    add_later_layer_stubs(h);
    h.add_routine(kVmStart, kVmStart + 0x10, vm_start_then_exit);
    ASSERT_EQ(h.reset(), 0);
    h.run_frames(20);
    ASSERT_EQ(run_state, kProgramEnded) << h.error();
    ASSERT_TRUE(snapshot.taken);
    EXPECT_EQ(cpu.d[0], 0u);
    EXPECT_EQ(cpu.d[1], 0u);
    EXPECT_EQ(cpu.a[7], 0x1FFFECu + 4);

    // Libraries and keyboard.device.
    EXPECT_EQ(cell32(kDosBase), 0xF30000u);
    EXPECT_EQ(cell32(kGraphicsBase), 0xF40000u);
    EXPECT_EQ(cell32(kIntuitionBase), 0xF50000u);
    EXPECT_EQ(cell32(kKeyPort + 0x10), 0xF02000u);
    EXPECT_EQ(cell32(kKeyRequest + 0x0E), kKeyPort);
    EXPECT_EQ(cell32(kKeyRequest + 0x14), 0xF60000u);
    EXPECT_EQ(cell32(kKeyRequest + 0x24), 13u);
    EXPECT_EQ(cell32(kKeyRequest + 0x28), kCurrentKeys);
    EXPECT_EQ(snapshot.cells[kKeyRequest + 0x1C - 0x47860], 0);
    EXPECT_EQ(snapshot.cells[kKeyRequest + 0x1D - 0x47860], 10);

    // Screens: the active one moved down and back, the game's own moved down.
    uint32_t screen = cell32(kGameScreen);
    EXPECT_EQ(cell32(kActiveScreen), 0xF02060u);
    EXPECT_EQ(cell32(kActiveViewport), 0xF02060u + 0x2C);
    EXPECT_EQ(cell32(kGameRastport), screen + 0x54);
    EXPECT_EQ(cell32(kGameViewport), screen + 0x2C);
    EXPECT_EQ(mem_peek32(cell32(kGameWindow) + 0x2E), screen);   // the window is on the game screen
    EXPECT_EQ(snapshot.active_top, 20);
    EXPECT_EQ(snapshot.game_top, 20);
    EXPECT_EQ(mem_peek16(0xF02060 + 0x0A), 0);
    EXPECT_EQ(snapshot.cells[kPalFlag - 0x47860], 1);
    EXPECT_EQ(snapshot.cells[kMachineVariant - 0x47860], 1);

    // The plane tables.
    uint32_t p = cell32(kPlaneTableA + 12);
    EXPECT_EQ(cell32(kPlaneBaseA), 0x04B000u);
    EXPECT_EQ(cell32(kPlaneTableA + 0), 0x04B000u);
    EXPECT_EQ(cell32(kPlaneTableA + 4), 0x04CF40u);
    EXPECT_EQ(cell32(kPlaneTableA + 8), 0x04EE80u);
    EXPECT_EQ(cell32(kPlaneTableA + 16), 0x050DC0u);
    EXPECT_EQ(cell32(kExtraPlane), 0x052D00u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cell32(kPlaneTableB + 4 * i), mem_peek32(screen + 0xC0 + 4 * i)) << i;
    EXPECT_EQ(cell32(kPlaneTableB + 4), cell32(kPlaneTableB) + 8000);   // contiguous from the pool
    EXPECT_EQ(cell32(kPlaneTableB + 16), 0x052D00u);
    EXPECT_GE(p, 0x055008u);
    EXPECT_NE(p, cell32(kPlaneTableB + 12));
    EXPECT_EQ(cell32(kFrontPlanes), kPlaneTableB);
    EXPECT_EQ(cell32(kBackPlanes), kPlaneTableA);
    EXPECT_EQ(cell32(kBackPlaneZero), 0x04B000u);

    // Chip block, engine heap.
    uint32_t chip = cell32(kChipBlock);
    EXPECT_EQ(chip, 0x055008u);   // the first allocation after reset
    EXPECT_EQ(cell32(kCopperList), chip + 0x20);
    EXPECT_EQ(cell32(kMaskBuffer), chip + 0x120);
    EXPECT_EQ(cell32(kMirrorBuffer), chip + 0x8F0);
    EXPECT_EQ(cell32(kPaletteSlots), chip + 0x20 + 0x4A);
    EXPECT_EQ(cell32(kHeapSize), 518288u);
    uint32_t heap = cell32(kHeapBlock);
    EXPECT_EQ(cell32(kHeapStart), heap);
    EXPECT_EQ(cell32(kWorkAreaStart), heap + 2002);
    EXPECT_EQ(cell32(kWorkAreaEnd), heap + 518288);

    // The display: the game's copper list, COP1LC and DMA.
    EXPECT_EQ(snapshot.cop1lc, chip + 0x20);
    EXPECT_EQ(snapshot.dmacon & 0x03E0, 0x03C0);   // master, bitplane, copper, blitter on; sprites off
    std::vector<uint8_t> want = peek_bytes(0x4072C, 204);
    for (int i = 0; i < 10; ++i) {   // the plane words name plane_table_b
        uint32_t plane = cell32(kPlaneTableB + 4 * (i / 2));
        uint16_t w = (i & 1) ? plane & 0xFFFF : plane >> 16;
        want[4 * i + 2] = w >> 8;
        want[4 * i + 3] = w & 0xFF;
    }
    EXPECT_EQ(snapshot.copper, want);
    EXPECT_EQ(snapshot.copper[0x2A], 0x3D);
    EXPECT_EQ(snapshot.copper[0x2B], 0x81);
    EXPECT_EQ(snapshot.copper[0x2E], 0x05);
    EXPECT_EQ(snapshot.copper[0x2F], 0xC1);
    EXPECT_EQ(mem_peek16(0x40756), 0x3D81);
    EXPECT_EQ(mem_peek16(0x4075A), 0x05C1);
    EXPECT_EQ(chip_state.cop1lc, chip + 0x20);   // the shutdown leaves the display alone

    // The level-3 vector: installed, then restored.
    EXPECT_EQ(snapshot.level3_vector, kSysVblankServer);
    EXPECT_EQ(snapshot.saved_vector, 0xF0000Cu);
    EXPECT_EQ(mem_peek32(0x6C), 0xF0000Cu);
    EXPECT_EQ(cpu.supervisor, 0);

    // Sound started last and stopped first.
    int starts = 0, stops = 0;
    for (uint32_t pc : Harness::calls()) {
        starts += pc == kSndStartup;
        stops += pc == kSndShutdown;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
}

// The too-little-memory path: the pool is cut up so that the largest block
// gives the heap size wanted; the message waits for a key and the start-up
// then goes on with the smaller heap.
TEST(PlatformStartupTest, LowMemoryMessageBelowTheMinimumHeapOnly) {
    struct Case {
        uint32_t largest;
        bool message;
    } cases[] = {{302000 + 6000, false}, {301992 + 6000, true}};
    for (const Case& c : cases) {
        Harness h(Harness::Base::GameMap);
        add_later_layer_stubs(h);
        ASSERT_EQ(h.reset(), 0);
        // Everything from the pool, then give back room for the small blocks
        // and, apart from it, one block of the size wanted.
        uint32_t all = exec_call(h, -198, 1617912, 0, 0);
        ASSERT_EQ(all, 0x055008u);
        exec_call(h, -210, 100000, 0, 0x055008);
        exec_call(h, -210, c.largest, 0, 0x080000);
        mem_write32(kStartupSp, cpu.a[7]);
        begin_call(kSysStartup);
        bool returned = run_until_return(h, 400000);
        if (c.message) {
            ASSERT_FALSE(returned) << "the start-up waits for a key";
            EXPECT_EQ(mem_peek16(kConsoleY), 8);                 // row 1
            EXPECT_EQ(mem_peek16(kConsoleX), 30 * 9);            // "the external drive and reboot."
            input_set_key(0x40, 1);
            EXPECT_FALSE(run_until_return(h, 200000));
            input_set_key(0x40, 0);
            ASSERT_TRUE(run_until_return(h));
        } else {
            ASSERT_TRUE(returned);
            EXPECT_EQ(mem_peek16(kConsoleX), 0);
        }
        EXPECT_EQ(mem_peek32(kHeapSize), c.largest - 6000);
        EXPECT_EQ(mem_peek32(kHeapBlock), 0x080000u);
        EXPECT_EQ(run_state, kRunning);
    }
}

// The two ways the start-up gives up, reached by spoiling a name in the image
// (the OS emulation opens every name the game asks for): the run ends through
// startup_sp at the exit stub with D0 = 0. A library failure comes before the
// game's RastPort exists, so the console message is left out rather than
// drawn through a zero library base or RastPort.
TEST(PlatformStartupTest, FailurePathsEndTheRunThroughStartupSp) {
    struct Case {
        uint32_t name;
        uint32_t graphics_base, intuition_base;   // what the start-up got before it gave up
        uint32_t d0;                              // the failed call's result
    } cases[] = {
        {kTextDosLibrary, 0, 0, 0},
        {kTextGraphicsLibrary, 0, 0, 0},
        {kTextIntuitionLibrary, 0xF40000, 0, 0},
        {kTextKeyboardDevice, 0xF40000, 0xF50000, 255},
    };
    for (const Case& c : cases) {
        snapshot = Snapshot{};
        Harness h(Harness::Base::GameMap);
        add_later_layer_stubs(h);
        h.add_routine(kVmStart, kVmStart + 0x10, vm_start_then_exit);
        ASSERT_EQ(h.reset(), 0);
        mem_poke8(c.name, 'X');
        h.run_frames(5);
        EXPECT_EQ(run_state, kProgramEnded) << h.error();
        EXPECT_FALSE(snapshot.taken);             // the start-up never returned
        EXPECT_EQ(cpu.d[0], c.d0);
        EXPECT_EQ(cpu.a[7], 0x1FFFECu + 4);
        EXPECT_EQ(mem_peek32(kGraphicsBase), c.graphics_base);
        EXPECT_EQ(mem_peek32(kIntuitionBase), c.intuition_base);
        EXPECT_EQ(mem_peek32(kActiveScreen), 0u);
        EXPECT_EQ(mem_peek16(kConsoleX), 0);
        EXPECT_EQ(mem_peek32(0x6C), 0xF0000Cu);
        EXPECT_EQ(mem_peek32(0xC0), 0xF00006u);   // low memory untouched
    }
}

// With the graphics library and a RastPort in place the failure path writes
// its message at the console cursor before it ends the run.
TEST(PlatformStartupTest, FailureMessageWhenTheConsoleCanDraw) {
    Harness h(Harness::Base::GameMap);
    add_later_layer_stubs(h);
    ASSERT_TRUE(start_platform(h)) << h.error();
    cpu.pc = 0x40232;
    h.run_frames(5);
    EXPECT_EQ(run_state, kProgramEnded) << h.error();
    EXPECT_EQ(mem_peek16(kConsoleX), 14 * 9);   // "erreur openlib"
    EXPECT_EQ(cpu.a[7], 0x1FFFECu + 4);
}

// Nothing calls it, but it copies the four taken-over blocks into the game
// screen's planes and keeps every register.
TEST(PlatformStartupTest, CopyPlanesCopiesTheFourBlocks) {
    Harness h(Harness::Base::GameMap);
    add_later_layer_stubs(h);
    ASSERT_TRUE(start_platform(h)) << h.error();
    uint32_t a = mem_peek32(kPlaneBaseA);
    for (uint32_t i = 0; i < 32000; ++i) mem_poke8(a + i, (i * 7 + i / 8000) & 0xFF);
    for (int i = 0; i < 8; ++i) cpu.d[i] = 0x0D000000u + i;
    for (int i = 0; i < 7; ++i) cpu.a[i] = 0x0A000000u + i;
    ASSERT_TRUE(call_routine(h, kSysCopyPlanes));
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(peek_bytes(mem_peek32(kPlaneTableB + 4 * p), 8000), peek_bytes(a + 8000 * p, 8000)) << p;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(cpu.d[i], 0x0D000000u + i);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(cpu.a[i], 0x0A000000u + i);
}
