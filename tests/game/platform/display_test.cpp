#include <gtest/gtest.h>

#include "machine/chips.h"
#include "platform_test_util.h"

namespace {

uint16_t test_colour(int n) { return static_cast<uint16_t>(0x100 * (n % 16) + 0x10 * (n / 16 * 8) + (n * 7) % 16); }
uint32_t rgb(uint16_t c) {
    return ((c >> 8 & 0xF) * 17u) << 16 | ((c >> 4 & 0xF) * 17u) << 8 | (c & 0xF) * 17u;
}
int test_index(int x, int y) { return (x / 3 + y) & 31; }

// Writes the index pattern into the five planes of a plane table.
void write_pattern(uint32_t table) {
    for (int p = 0; p < 5; ++p) {
        uint32_t plane = mem_peek32(table + 4 * p);
        for (int y = 0; y < 200; ++y)
            for (int xb = 0; xb < 40; ++xb) {
                uint8_t b = 0;
                for (int i = 0; i < 8; ++i)
                    if (test_index(xb * 8 + i, y) >> p & 1) b |= 0x80 >> i;
                mem_poke8(plane + y * 40 + xb, b);
            }
    }
}

// A palette table in free image space.
constexpr uint32_t kPaletteTable = 0x4AC00;
void write_palette() {
    for (int n = 0; n < 32; ++n) mem_poke16(kPaletteTable + 2 * n, test_colour(n));
}

}  // namespace

// The first picture of the real display path: the front buffer's planes and a
// palette uploaded through sys_set_palette reach the framebuffer through the
// game's copper list, 320x200 from line 61.
TEST(PlatformDisplayTest, FrontPlanesAndPaletteMakeThePicture) {
    Harness h(Harness::Base::GameMap);
    add_later_layer_stubs(h);
    ASSERT_TRUE(start_platform(h)) << h.error();
    write_pattern(mem_peek32(kFrontPlanes));
    cpu.a[0] = kPaletteTable;
    write_palette();
    ASSERT_TRUE(call_routine(h, kSysSetPalette));
    EXPECT_EQ(cpu.a[0], kPaletteTable + 64);
    ASSERT_EQ(h.run_frames(3), 3) << h.error();
    EXPECT_EQ(chip_state.display_top, 61);
    int32_t w = 0, hgt = 0;
    const uint32_t* pixels = video_front_frame(&w, &hgt);
    ASSERT_EQ(w, 320);
    ASSERT_EQ(hgt, 200);
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (pixels[y * 320 + x] != rgb(test_colour(test_index(x, y))) && ++wrong < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " " << std::hex << pixels[y * 320 + x];
    EXPECT_EQ(wrong, 0);
}

// The flip handshake through INTENA bit 4.
TEST(PlatformDisplayTest, FlipHandshake) {
    Harness h(Harness::Base::GameMap);
    add_later_layer_stubs(h);
    ASSERT_TRUE(start_platform(h)) << h.error();
    ASSERT_EQ(run_frames_to_idle(h, 2), 2);
    uint32_t list = mem_peek32(kCopperList);
    auto plane_words = [&](uint32_t table) {
        for (int i = 0; i < 5; ++i) {
            uint32_t plane = mem_peek32(table + 4 * i);
            EXPECT_EQ(mem_peek16(list + 8 * i + 2), plane >> 16) << i;
            EXPECT_EQ(mem_peek16(list + 8 * i + 6), plane & 0xFFFF) << i;
        }
    };
    // No flip since the copper's last pass: the wait returns at once.
    EXPECT_TRUE(chip_state.intena & 0x10);
    int64_t before = cpu.cycles;
    ASSERT_TRUE(call_routine(h, kSysWaitFrame));
    EXPECT_EQ(cpu.cycles - before, 20 + 10 + 16);

    // Two flips within one frame: the second one's plane words win and the
    // flag stays clear until the copper's next pass.
    mem_poke32(kFrontPlanes, kPlaneTableA);
    mem_poke32(kBackPlanes, kPlaneTableB);
    for (int i = 0; i < 15; ++i) cpu.d[i % 8] = 0x1000 + i;
    uint32_t d5 = cpu.d[5], a5 = cpu.a[5];
    ASSERT_TRUE(call_routine(h, kSysFlipBuffers));
    EXPECT_EQ(cpu.d[5], d5);
    EXPECT_EQ(cpu.a[5], a5);
    EXPECT_FALSE(chip_state.intena & 0x10);
    EXPECT_EQ(mem_peek32(kBackPlaneZero), mem_peek32(kPlaneTableB));   // of the back table
    plane_words(kPlaneTableA);
    mem_poke32(kFrontPlanes, kPlaneTableB);
    mem_poke32(kBackPlanes, kPlaneTableA);
    ASSERT_TRUE(call_routine(h, kSysFlipBuffers));
    EXPECT_FALSE(chip_state.intena & 0x10);
    EXPECT_EQ(mem_peek32(kBackPlaneZero), 0x04B000u);
    plane_words(kPlaneTableB);
    EXPECT_TRUE(chip_state.dmacon & 0x40);   // blitter DMA back on

    // The wait now lasts until the copper's next pass over the list.
    // (the copper's pass comes at the top of the next frame).
    int64_t start = cpu.cycles;
    ASSERT_TRUE(call_routine(h, kSysWaitFrame));
    EXPECT_TRUE(chip_state.intena & 0x10);
    EXPECT_GT(cpu.cycles - start, 130000);
    EXPECT_EQ(chip_state.line, 0);
    // Pass by pass (20 cycles to the read, 10 for the branch), ending on the
    // first read at or after the start of the line where the copper set the bit.
    int64_t last_read = cpu.cycles - 16 - 10;
    EXPECT_EQ((last_read - start - 20) % 30, 0);
    EXPECT_GE(last_read >> 1, chip_state.line_start);
    EXPECT_LT((last_read - 30) >> 1, chip_state.line_start);
    EXPECT_EQ(chip_state.bplpt[4], mem_peek32(kPlaneTableB + 16) & 0x1FFFFE);
}

namespace {
// A graphics library of the test's own, so that the SetRGB4 calls can be seen.
constexpr uint32_t kFakeGraphics = 0x4AB20;   // SetRGB4 lands at $4AA00
struct Rgb4Call {
    uint32_t viewport;
    uint16_t colour, r, g, b;
};
std::vector<Rgb4Call> rgb4_calls;
void fake_set_rgb4() {
    rgb4_calls.push_back({cpu.a[0], uint16_t(cpu.d[0]), uint16_t(cpu.d[1]), uint16_t(cpu.d[2]), uint16_t(cpu.d[3])});
    cpu.cycles += 16;
    cpu.pc = m68k_pop32();
}
}  // namespace

TEST(PlatformDisplayTest, PaletteUploadFillsTheCopperColoursInOrder) {
    Harness h(Harness::Base::GameMap);
    add_later_layer_stubs(h);
    h.add_routine(kFakeGraphics - 288, kFakeGraphics - 286, fake_set_rgb4);
    ASSERT_TRUE(start_platform(h)) << h.error();
    mem_poke32(kGraphicsBase, kFakeGraphics);
    rgb4_calls.clear();
    write_palette();
    mem_poke16(kPaletteTable + 2 * 7, 0xF123);   // bits 12-15 reach the list, not SetRGB4
    for (int i = 0; i < 8; ++i) cpu.d[i] = 0xCAFE0000u + i;
    for (int i = 1; i < 7; ++i) cpu.a[i] = 0xBEEF0000u + i;
    cpu.a[0] = kPaletteTable;
    ASSERT_TRUE(call_routine(h, kSysSetPalette));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(cpu.d[i], 0xCAFE0000u + i);
    for (int i = 1; i < 7; ++i) EXPECT_EQ(cpu.a[i], 0xBEEF0000u + i);
    EXPECT_EQ(cpu.a[0], kPaletteTable + 64);
    uint32_t slots = mem_peek32(kPaletteSlots);
    for (int n = 0; n < 32; ++n) {
        uint16_t want = n == 7 ? 0xF123 : test_colour(n);
        EXPECT_EQ(mem_peek16(slots + 4 * n), want) << n;
        EXPECT_EQ(mem_peek16(slots + 4 * n - 2), 0x180 + 2 * n) << n;   // the COLORnn move itself
    }
    EXPECT_EQ(slots + 124, mem_peek32(kCopperList) + 0xC6);

    // Colour 0 twice (game screen, then the start-up screen), the others once.
    ASSERT_EQ(rgb4_calls.size(), 33u);
    uint32_t game_vp = mem_peek32(kGameViewport), active_vp = mem_peek32(kActiveViewport);
    EXPECT_EQ(rgb4_calls[0].viewport, game_vp);
    EXPECT_EQ(rgb4_calls[1].viewport, active_vp);
    EXPECT_EQ(rgb4_calls[1].colour, 0);
    for (size_t i = 2; i < rgb4_calls.size(); ++i) {
        const Rgb4Call& c = rgb4_calls[i];
        int n = static_cast<int>(i) - 1;
        uint16_t word = n == 7 ? 0xF123 : test_colour(n);
        EXPECT_EQ(c.viewport, game_vp);
        EXPECT_EQ(c.colour, n);
        EXPECT_EQ(c.r, word >> 8 & 0xF);
        EXPECT_EQ(c.g, word >> 4 & 0xF);
        EXPECT_EQ(c.b, word & 0xF);
    }
}

// The display start flips the buffers (the list shows the front table, the back
// table's plane 0 is noted, the flip is pending) and returns to its caller with
// the stack as it was.
TEST(PlatformDisplayTest, StartDisplayFlipsAndReturnsToItsCaller) {
    Harness h(Harness::Base::GameMap);
    add_later_layer_stubs(h);
    ASSERT_TRUE(start_platform(h)) << h.error();
    ASSERT_EQ(run_frames_to_idle(h, 1), 1);
    ASSERT_TRUE(chip_state.intena & 0x10) << "the copper's pass has taken the start-up's flip";
    uint32_t list = mem_peek32(kCopperList);
    for (int i = 0; i < 10; ++i) mem_poke16(list + 4 * i + 2, 0);
    mem_poke32(kBackPlaneZero, 0);
    uint32_t sp = cpu.a[7];

    ASSERT_TRUE(call_routine(h, kSysStartDisplay)) << h.error();
    EXPECT_EQ(run_state, kRunning);
    EXPECT_EQ(cpu.a[7], sp);
    uint32_t front = mem_peek32(kFrontPlanes), back = mem_peek32(kBackPlanes);
    ASSERT_NE(front, back);
    for (int i = 0; i < 5; ++i) {
        uint32_t plane = mem_peek32(front + 4 * i);
        ASSERT_NE(plane, 0u);
        EXPECT_EQ(mem_peek16(list + 8 * i + 2), plane >> 16) << i;
        EXPECT_EQ(mem_peek16(list + 8 * i + 6), plane & 0xFFFF) << i;
    }
    EXPECT_EQ(mem_peek32(kBackPlaneZero), mem_peek32(back));
    EXPECT_NE(mem_peek32(kBackPlaneZero), 0u);
    EXPECT_FALSE(chip_state.intena & 0x10) << "the flip is pending until the copper's next pass";
}
