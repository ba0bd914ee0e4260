// intuition screens and windows, graphics drawing and the per-frame mouse update.
#include <string>

#include "machine/fatal.h"
#include "machine/input.h"
#include "os_test_util.h"

namespace {

using ScreensTest = OsTest;

// Opens screens and windows through intuition, draws through graphics and checks the result in
// emulated memory. open_screen and open_window fill a structure at these scratch addresses and
// return the new structure's address. A screen holds its RastPort at +0x54 and its BitMap at
// +0xB8, so most drawing tests add 0x54 and pass the sum to gfx, while pixel follows the pointers
// back to the planes. Planes come from memory_pool and structures from struct_arena, and
// current_screen ties windows and mouse updates to the screen opened last.
constexpr uint32_t kNewScreen = 0x0A0000;
constexpr uint32_t kNewWindow = 0x0A1000;

// The five words are stored as bit patterns, so negative sizes and depths reach the call
// unchanged. D0 returns the screen's address.
uint32_t open_screen(int16_t left, int16_t top, int16_t width, int16_t height, int16_t depth) {
    mem_poke16(kNewScreen + 0, static_cast<uint16_t>(left));
    mem_poke16(kNewScreen + 2, static_cast<uint16_t>(top));
    mem_poke16(kNewScreen + 4, static_cast<uint16_t>(width));
    mem_poke16(kNewScreen + 6, static_cast<uint16_t>(height));
    mem_poke16(kNewScreen + 8, static_cast<uint16_t>(depth));
    cpu.a[0] = kNewScreen;
    return os_call(0xF50000, -198);
}

uint32_t open_window(uint16_t width, uint16_t height) {
    mem_poke16(kNewWindow + 4, width);
    mem_poke16(kNewWindow + 6, height);
    cpu.a[0] = kNewWindow;
    return os_call(0xF50000, -204);
}

// Overwrites D0 to D3 on every call, with 0 for arguments left out. A0 is not set here, so calls
// that need it, such as Text, must load it beforehand.
uint32_t gfx(int lvo, uint32_t rastport, int32_t d0 = 0, int32_t d1 = 0, int32_t d2 = 0, int32_t d3 = 0) {
    cpu.a[1] = rastport;
    cpu.d[0] = static_cast<uint32_t>(d0);
    cpu.d[1] = static_cast<uint32_t>(d1);
    cpu.d[2] = static_cast<uint32_t>(d2);
    cpu.d[3] = static_cast<uint32_t>(d3);
    return os_call(0xF40000, lvo);
}

// The colour number of a pixel, from the BitMap the RastPort names.
uint32_t pixel(uint32_t rastport, int x, int y) {
    // The RastPort has its BitMap pointer at +4. The BitMap starts with the bytes per row, has its
    // depth at +5 and its plane pointers from +8.
    uint32_t bm = mem_peek32(rastport + 4);
    uint32_t bpr = mem_peek16(bm);
    uint32_t depth = mem_peek8(bm + 5);
    uint32_t colour = 0;
    for (uint32_t i = 0; i < depth; ++i) {
        uint32_t plane = mem_peek32(bm + 8 + 4 * i);
        uint32_t byte = mem_peek8(plane + static_cast<uint32_t>(y) * bpr + static_cast<uint32_t>(x) / 8);
        // The leftmost pixel is the top bit of its byte. For x = 10 that is byte 1 and mask 0x80
        // >> 2 = 0x20. Plane i supplies bit i of the colour.
        if (byte & (0x80 >> (x % 8))) colour |= 1u << i;
    }
    return colour;
}

// Counts pixels of a nonzero colour. Width and height must stay within the BitMap, because pixel
// does not check its coordinates.
int count_set_pixels(uint32_t rastport, int width, int height) {
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) n += pixel(rastport, x, y) != 0;
    return n;
}

TEST_F(ScreensTest, OpenScreenBuildsAScreenWithPlanesFromThePool) {
    // Dirties the memory the planes will come from, so that finding zeros there later proves that
    // the call clears them.
    poke_bytes(0x055008, std::vector<uint8_t>(32000, 0xAA));
    uint32_t s = open_screen(3, 5, 320, 200, 4);
    EXPECT_EQ(s, 0xF021F8u);
    EXPECT_EQ(current_screen, s);
    EXPECT_EQ(mem_peek16(s + 0x08), 3);
    EXPECT_EQ(mem_peek16(s + 0x0A), 5);
    EXPECT_EQ(mem_peek16(s + 0x0C), 320);
    EXPECT_EQ(mem_peek16(s + 0x0E), 200);
    // The RastPort's BitMap pointer, at 0x54 + 4, refers to the BitMap inside the same screen.
    EXPECT_EQ(mem_peek32(s + 0x58), s + 0xB8);
    // These are RastPort fields at +0x19, +0x1A and +0x1C: foreground pen 1, background pen 0,
    // draw mode 1.
    EXPECT_EQ(mem_peek8(s + 0x6D), 1);
    EXPECT_EQ(mem_peek8(s + 0x6E), 0);
    EXPECT_EQ(mem_peek8(s + 0x70), 1);
    EXPECT_EQ(mem_peek16(s + 0xB8), 40);
    EXPECT_EQ(mem_peek16(s + 0xBA), 200);
    EXPECT_EQ(mem_peek8(s + 0xBD), 4);
    // Four planes of 40 * 200 = 8,000 bytes follow one another from the start of the pool.
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(mem_peek32(s + 0xC0 + 4 * i), 0x055008 + 8000 * i);
    // The pointer after the last plane stays 0.
    EXPECT_EQ(mem_peek32(s + 0xD0), 0u);
    EXPECT_EQ(peek_bytes(0x055008, 32000), std::vector<uint8_t>(32000, 0));
    EXPECT_EQ(memory_pool.ranges[0].start, 0x055008u + 32000);
}

// A width of 0 or less becomes 320, a height of 0 becomes 200 and a depth outside 1 to 6 becomes
// 4. Rows are padded to 16 pixels: width 321 needs 336 pixels or 42 bytes, and width 17 needs 32
// pixels or 4 bytes.
TEST_F(ScreensTest, OpenScreenDefaults) {
    const struct {
        int16_t width, height, depth;
        uint16_t bytes_per_row, rows;
        uint8_t depth_built;
    } table[] = {
        {0, 200, 4, 40, 200, 4},  {-1, 200, 4, 40, 200, 4}, {320, 0, 4, 40, 200, 4},
        {320, 200, 0, 40, 200, 4}, {320, 200, 7, 40, 200, 4}, {320, 200, 6, 40, 200, 6},
        {321, 1, 1, 42, 1, 1},     {17, 5, -3, 4, 5, 4},
    };
    for (const auto& row : table) {
        ASSERT_EQ(h.reset(), 0);
        uint32_t s = open_screen(0, 0, row.width, row.height, row.depth);
        EXPECT_EQ(mem_peek16(s + 0xB8), row.bytes_per_row) << row.width;
        EXPECT_EQ(mem_peek16(s + 0xBA), row.rows) << row.height;
        EXPECT_EQ(mem_peek8(s + 0xBD), row.depth_built) << row.depth;
    }
}

TEST_F(ScreensTest, PlanesThePoolCannotHoldAreZero) {
    // Takes all of the pool but 8,000 bytes, exactly one plane of a 320 by 200 screen.
    cpu.d[0] = 0x1E0000 - 0x055008 - 8000;
    cpu.d[1] = 0;
    os_call(0xF20000, -198);  // leaves room for one plane only
    uint32_t s = open_screen(0, 0, 320, 200, 3);
    EXPECT_NE(mem_peek32(s + 0xC0), 0u);
    EXPECT_EQ(mem_peek32(s + 0xC4), 0u);
    EXPECT_EQ(mem_peek32(s + 0xC8), 0u);
    // A lack of plane memory is no fatal error: the screen is still built and the program goes on.
    EXPECT_EQ(run_state, kRunning);
    // Drawing skips the missing planes.
    EXPECT_EQ(gfx(-324, s + 0x54, 0, 0), 0u);
    // The missing planes have pointer 0, so pixel reads their bits from address 0, which holds 0
    // after a reset. The 1 comes from plane 0 alone.
    EXPECT_EQ(pixel(s + 0x54, 0, 0), 1u);
}

TEST_F(ScreensTest, OpenWindowBelongsToTheScreenOpenedLast) {
    // No screen has been opened yet, so the window gets screen 0, and its RastPort pointer is
    // simply 0 + 0x54.
    uint32_t w = open_window(320, 200);
    EXPECT_EQ(mem_peek16(w + 0x08), 320);
    EXPECT_EQ(mem_peek16(w + 0x0A), 200);
    EXPECT_EQ(mem_peek32(w + 0x2E), 0u);
    EXPECT_EQ(mem_peek32(w + 0x32), 0x54u);
    uint32_t s = open_screen(0, 0, 320, 200, 4);
    w = open_window(100, 50);
    EXPECT_EQ(mem_peek32(w + 0x2E), s);
    EXPECT_EQ(mem_peek32(w + 0x32), s + 0x54);
}

TEST_F(ScreensTest, TheArenaHolds142MoreScreens) {
    // Tiny one-plane screens cost the pool next to nothing, so the structure arena is what runs
    // out first.
    for (int i = 0; i < 142; ++i) {
        open_screen(0, 0, 16, 1, 1);
        ASSERT_EQ(run_state, kRunning) << "screen " << i;
    }
    uint32_t s = open_screen(0, 0, 16, 1, 1);
    EXPECT_EQ(std::string(emu_error_text()).rfind("The OS emulation ran out of structure space.", 0), 0u);
    // An exhausted arena still returns an address, that of the main process, alongside the fatal
    // error.
    EXPECT_EQ(s, 0xF02000u);
}

// The arena's end is the first byte it cannot hand out: a block may end exactly there.
TEST_F(ScreensTest, AnArenaBlockMayEndExactlyAtTheArenaEnd) {
    // A marker in the last block, so that the check for 0 below shows the clearing.
    mem_poke32(kArenaEnd - 0x100, 0xFFFFFFFF);
    struct_arena.next = kArenaEnd - 0x100;
    EXPECT_EQ(os_arena_block(0x100), kArenaEnd - 0x100);
    EXPECT_EQ(run_state, kRunning);
    EXPECT_EQ(struct_arena.next, kArenaEnd);
    EXPECT_EQ(mem_peek32(kArenaEnd - 0x100), 0u) << "the block is cleared";

    struct_arena.next = kArenaEnd - 0x100;
    // Eight bytes more than are left, so the arena stops the machine and hands back kMainProcess.
    EXPECT_EQ(os_arena_block(0x108), kMainProcess);
    EXPECT_EQ(std::string(emu_error_text()).rfind("The OS emulation ran out of structure space.", 0), 0u);
}

// Closing gives back neither the structures nor the planes, and the closed screen stays current.
// Memory is therefore used up by every open and recovered only by a reset.
TEST_F(ScreensTest, CloseCallsAndPointerCallsDoNothing) {
    uint32_t s = open_screen(0, 0, 320, 200, 4);
    uint32_t next = struct_arena.next;
    MemoryPool pool = memory_pool;
    for (int lvo : {-60, -66, -72, -270}) {
        cpu.a[0] = s;
        cpu.d[0] = 0x1234;
        EXPECT_EQ(os_call(0xF50000, lvo), 0x1234u);
    }
    EXPECT_EQ(struct_arena.next, next);
    EXPECT_EQ(memory_pool.count, pool.count);
    EXPECT_EQ(memory_pool.ranges[0].start, pool.ranges[0].start);
    EXPECT_EQ(current_screen, s);
}

TEST_F(ScreensTest, MoveScreenMovesTheEdgesOnly) {
    uint32_t s = open_screen(0, 10, 320, 200, 4);
    cpu.a[0] = s;
    cpu.d[0] = 20;
    // The distances are relative: 10 - 15 gives a top edge of -5, stored as 0xFFFB.
    cpu.d[1] = static_cast<uint32_t>(-15);
    os_call(0xF50000, -162);
    EXPECT_EQ(mem_peek16(s + 0x08), 20);
    EXPECT_EQ(mem_peek16(s + 0x0A), 0xFFFB);
    EXPECT_EQ(mem_peek16(s + 0x0C), 320);
}

TEST_F(ScreensTest, DrawFollowsTheLineSteps) {
    uint32_t rp = open_screen(0, 0, 320, 200, 4) + 0x54;
    gfx(-240, rp, 0, 0);
    // The line starts at the pen position set by the -240 call. Three steps in x and one in y give
    // four pixels, with the step down halfway, between x = 1 and x = 2.
    EXPECT_EQ(gfx(-246, rp, 3, 1), 3u);  // D0 unchanged
    EXPECT_EQ(count_set_pixels(rp, 8, 4), 4);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {2, 1}, {3, 1}}) EXPECT_EQ(pixel(rp, x, y), 1u) << x << "," << y;
    EXPECT_EQ(mem_peek16(rp + 0x24), 3);
    EXPECT_EQ(mem_peek16(rp + 0x26), 1);

    gfx(-234, rp, 0);  // SetRast 0
    gfx(-240, rp, 10, 10);
    gfx(-246, rp, 10, 10);
    // A line that ends where it starts still sets its one pixel.
    EXPECT_EQ(count_set_pixels(rp, 320, 200), 1);
    EXPECT_EQ(pixel(rp, 10, 10), 1u);

    // A line that leaves the BitMap is clipped pixel by pixel.
    gfx(-234, rp, 0);
    gfx(-240, rp, -5, 2);
    gfx(-246, rp, 5, 2);
    // Of the 11 pixels from x = -5 to 5, those from 0 to 5 are inside the BitMap.
    EXPECT_EQ(count_set_pixels(rp, 320, 200), 6);
    // The pen moves to the end point as given, whatever was clipped on the way.
    EXPECT_EQ(mem_peek16(rp + 0x24), 5);
    // From one far corner of the coordinate space to the other.
    gfx(-240, rp, -32768, -32768);
    gfx(-246, rp, 32767, 32767);
    // The differences of 65,535 do not fit in 16 bits, so this diagonal also checks that the line
    // steps are computed in a wider type.
    EXPECT_EQ(pixel(rp, 199, 199), 1u);
    EXPECT_EQ(run_state, kRunning);
}

TEST_F(ScreensTest, WritePixelUsesEveryPlaneOfThePen) {
    uint32_t rp = open_screen(0, 0, 320, 200, 4) + 0x54;
    uint32_t bm = mem_peek32(rp + 4);
    // Presets the first byte of all four planes to ones, so that the planes whose pen bit is 0
    // have something to clear.
    for (uint32_t i = 0; i < 4; ++i) mem_poke8(mem_peek32(bm + 8 + 4 * i), 0xFF);
    gfx(-342, rp, 0x105);  // SetAPen: the low byte
    EXPECT_EQ(mem_peek8(rp + 0x19), 5);
    EXPECT_EQ(gfx(-324, rp, 1, 0), 0u);
    // Pen 5 is binary 0101 and x = 1 is mask 0x40. Planes 0 and 2 keep the bit set; planes 1 and 3
    // lose it and go from 0xFF to 0xBF.
    EXPECT_EQ(mem_peek8(mem_peek32(bm + 8)), 0xFF);
    EXPECT_EQ(mem_peek8(mem_peek32(bm + 12)), 0xBF);
    EXPECT_EQ(mem_peek8(mem_peek32(bm + 16)), 0xFF);
    EXPECT_EQ(mem_peek8(mem_peek32(bm + 20)), 0xBF);
    // Outside the BitMap nothing changes.
    std::vector<uint8_t> before = peek_bytes(mem_peek32(bm + 8), 8000);
    EXPECT_EQ(gfx(-324, rp, -1, 0), 0u);
    EXPECT_EQ(gfx(-324, rp, 0, 200), 0u);
    // Without the check on x, this would set the first pixel of the next row, because 320 / 8 is
    // 40 bytes on, a full row.
    EXPECT_EQ(gfx(-324, rp, 320, 0), 0u);
    EXPECT_EQ(peek_bytes(mem_peek32(bm + 8), 8000), before);
}

TEST_F(ScreensTest, SetRastFillsPlanesByPenBits) {
    uint32_t rp = open_screen(0, 0, 320, 200, 4) + 0x54;
    uint32_t bm = mem_peek32(rp + 4);
    EXPECT_EQ(gfx(-234, rp, 5), 5u);
    // Colour 5 has bits 0 and 2 set, so those planes are filled with ones and the other two with
    // zeros. The pen of the RastPort plays no part.
    const uint8_t want[4] = {0xFF, 0x00, 0xFF, 0x00};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(peek_bytes(mem_peek32(bm + 8 + 4 * i), 8000), std::vector<uint8_t>(8000, want[i])) << i;
}

TEST_F(ScreensTest, SetRastLeavesPlanesBeyondTwoMegabytes) {
    uint32_t rp = open_screen(0, 0, 320, 200, 2) + 0x54;
    uint32_t bm = mem_peek32(rp + 4);
    mem_poke32(bm + 8, 0x200000 - 8000);  // ends exactly at 2 MB: filled
    mem_poke32(bm + 12, 0x200000 - 7999); // one byte past: left alone
    gfx(-234, rp, 3);
    EXPECT_EQ(mem_peek8(0x200000 - 1), 0xFF);
    EXPECT_EQ(mem_peek8(0x200000 - 8000), 0xFF);
    // Only the second plane reaches this byte, so it tells whether that plane was skipped. Every
    // other byte of it that matters here overlaps the first plane.
    EXPECT_EQ(mem_peek8(0x200000), 0);
}

TEST_F(ScreensTest, RectFillIncludesBothEdges) {
    uint32_t rp = open_screen(0, 0, 320, 200, 4) + 0x54;
    // The right edge lies left of the left edge here, and in the next call the bottom lies above
    // the top. Both draw nothing; the edges are not swapped.
    gfx(-306, rp, 2, 3, 1, 5);
    gfx(-306, rp, 2, 5, 3, 3);
    EXPECT_EQ(count_set_pixels(rp, 320, 200), 0);
    gfx(-306, rp, 0, 0, 0, 0);
    EXPECT_EQ(count_set_pixels(rp, 320, 200), 1);
    gfx(-342, rp, 3);
    gfx(-306, rp, 10, 20, 12, 21);
    // Columns 10 to 12 and rows 20 to 21 make 3 * 2 = 6 pixels, plus the one at the origin from
    // before.
    EXPECT_EQ(count_set_pixels(rp, 320, 200), 7);
    EXPECT_EQ(pixel(rp, 12, 21), 3u);
    // The whole coordinate space: every pixel of the BitMap, at once.
    gfx(-306, rp, -32768, -32768, 32767, 32767);
    EXPECT_EQ(count_set_pixels(rp, 320, 200), 320 * 200);
}

TEST_F(ScreensTest, DrawingWithoutABitMapDoesNothing) {
    uint32_t rp = 0x0B0000;  // a RastPort whose BitMap pointer is 0
    gfx(-324, rp, 0, 0);
    gfx(-306, rp, 0, 0, 10, 10);
    gfx(-234, rp, 1);
    gfx(-246, rp, 5, 5);
    // Draw moves the pen to its end point even though there is nothing to draw on.
    EXPECT_EQ(mem_peek16(rp + 0x24), 5);
    EXPECT_EQ(run_state, kRunning);
}

TEST_F(ScreensTest, TextMovesThePenOnly) {
    uint32_t rp = open_screen(0, 0, 320, 200, 4) + 0x54;
    put_string(kNameArea, std::string(300, 'W'));
    cpu.a[0] = kNameArea;
    gfx(-240, rp, 10, 20);
    cpu.a[0] = kNameArea;
    EXPECT_EQ(gfx(-60, rp, 300), 300u);
    // A character advances the pen by 8 pixels. The count is held to 255, so 300 characters move
    // it by 255 * 8 = 2,040, while D0 still returns 300.
    EXPECT_EQ(mem_peek16(rp + 0x24), 10 + 2040);
    EXPECT_EQ(mem_peek16(rp + 0x26), 20);
    cpu.a[0] = kNameArea;
    gfx(-60, rp, 0);
    EXPECT_EQ(mem_peek16(rp + 0x24), 10 + 2040);
    cpu.a[0] = kNameArea;
    gfx(-60, rp, 0x10002);  // the count is the low word
    EXPECT_EQ(mem_peek16(rp + 0x24), 10 + 2040 + 16);
    // No glyphs are drawn, so programs can rely on Text for the pen position alone.
    EXPECT_EQ(count_set_pixels(rp, 320, 200), 0);
}

TEST_F(ScreensTest, PenAndModeSettersAndSetRgb4) {
    uint32_t rp = open_screen(0, 0, 320, 200, 4) + 0x54;
    gfx(-348, rp, 0x1FE);
    gfx(-354, rp, 0x203);
    gfx(-240, rp, 0x12345, -2);
    // Pens and modes keep the low byte of the argument, as 0x1FE becomes 0xFE. Coordinates keep
    // the low word, as 0x12345 becomes 0x2345.
    EXPECT_EQ(mem_peek8(rp + 0x1A), 0xFE);
    EXPECT_EQ(mem_peek8(rp + 0x1C), 0x03);
    EXPECT_EQ(mem_peek16(rp + 0x24), 0x2345);
    EXPECT_EQ(mem_peek16(rp + 0x26), 0xFFFE);
    // Covers the default structures and the start of the arena with the open screen, to show that
    // setting a colour leaves them untouched.
    std::vector<uint8_t> before = peek_bytes(0xF02000, 0x400);
    cpu.a[0] = current_screen + 0x2C;
    EXPECT_EQ(gfx(-288, rp, 1, 15, 15, 15), 1u);
    EXPECT_EQ(peek_bytes(0xF02000, 0x400), before);
}

TEST_F(ScreensTest, FrameUpdateWritesTheMouseIntoTheCurrentScreenOnly) {
    input_set_mouse(123, 45, 0);
    os_frame_update();
    // After a reset current_screen is 0, so the update has no screen to write to, and the default
    // screen at 0xF02060 keeps its zeros.
    EXPECT_EQ(mem_peek16(0xF02070), 0);  // the default screen is not current
    EXPECT_EQ(mem_peek16(0xF02072), 0);
    uint32_t s = open_screen(0, 0, 320, 200, 4);
    os_frame_update();
    // Y comes before X in the structure: +0x10 is the vertical and +0x12 the horizontal position.
    EXPECT_EQ(mem_peek16(s + 0x10), 45);
    EXPECT_EQ(mem_peek16(s + 0x12), 123);
    EXPECT_EQ(mem_peek16(s + 0x14), 45);
    input_set_mouse(-3, 70000, 0);
    os_frame_update();
    EXPECT_EQ(mem_peek16(s + 0x12), 0xFFFD);
    // Coordinates are cut to 16 bits: 70000 - 65536 = 4464, and -3 above becomes 0xFFFD.
    EXPECT_EQ(mem_peek16(s + 0x10), 70000 & 0xFFFF);
    // A second screen takes over; the first keeps its last values.
    uint32_t t = open_screen(0, 0, 320, 200, 1);
    input_set_mouse(1, 2, 0);
    os_frame_update();
    EXPECT_EQ(mem_peek16(t + 0x12), 1);
    EXPECT_EQ(mem_peek16(s + 0x12), 0xFFFD);
}

}  // namespace
