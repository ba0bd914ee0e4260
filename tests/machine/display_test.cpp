// The line renderer: bitplanes, colours, delays, modulos, window and data fetch.
#include <random>

#include "chips_support.h"

namespace {

constexpr uint32_t kList = 0x20000;
constexpr uint32_t kPlanes = 0x30000;
constexpr uint32_t kPlaneStride = 0x4000;  // room for 200 lines of 80 bytes

using Display = ChipTest;

// One set of scroll delays and row gaps. The low nibble of bplcon1 delays planes 0, 2 and 4 and
// the next nibble planes 1 and 3, so 0x00F3 shifts them by 3 and 15 pixels.
struct PictureCase {
    uint16_t bplcon1;
    uint16_t modulo;  // both modulos
};

static void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << "bplcon1_" << std::hex << c.bplcon1 << "_mod" << std::dec << c.modulo;
}

class FivePlanePicture : public ChipTest, public ::testing::WithParamInterface<PictureCase> {};

// The bit of plane p for the pixel at (x, y), read straight from the plane bytes,
// with the plane's delay taken as that many pixels to the right.
static int plane_bit(int p, int x, int y, const PictureCase& c) {
    int delay = (p & 1) ? (c.bplcon1 >> 4) & 15 : c.bplcon1 & 15;
    int sx = x - delay;
    // Pixels left of the delayed start read as 0, not as the tail of the row above.
    if (sx < 0) return 0;
    // A row takes 40 bytes plus the modulo, and bit 7 is a byte's leftmost pixel. With bplcon1
    // 0x0077, x = 20 gives sx = 13, which is byte 1, bit 2.
    uint32_t address = kPlanes + p * kPlaneStride + static_cast<uint32_t>(y) * (40 + c.modulo) + sx / 8;
    return (mem_peek8(address) >> (7 - sx % 8)) & 1;
}

TEST_P(FivePlanePicture, MatchesThePlanesPixelByPixel) {
    const PictureCase& c = GetParam();
    std::mt19937 rng(1234);
    // The fixed seed repeats the same picture on each run. The bytes skipped by the modulo are
    // random too, so a wrong row step shows up as wrong pixels.
    for (uint32_t i = 0; i < 5 * kPlaneStride; ++i) mem_poke8(kPlanes + i, rng() & 0xFF);
    // The game's display: DIWSTRT $3D81, DIWSTOP $05C1, DDFSTRT $0038, DDFSTOP $00D0,
    // five planes, planes and colours set by the copper at the top of the frame.
    std::vector<uint16_t> list = {0x008E, 0x3D81, 0x0090, 0x05C1, 0x0092, 0x0038, 0x0094, 0x00D0,
                                  0x0100, 0x5200, 0x0102, c.bplcon1, 0x0108, c.modulo, 0x010A, c.modulo};
    // Each plane pointer is two copper moves, high word first. Plane 2 lies at 0x38000, so 0x00E8
    // gets 0x0003 and 0x00EA gets 0x8000.
    for (int p = 0; p < 5; ++p) {
        uint32_t a = kPlanes + p * kPlaneStride;
        list.insert(list.end(), {static_cast<uint16_t>(0x00E0 + 4 * p), static_cast<uint16_t>(a >> 16),
                                 static_cast<uint16_t>(0x00E2 + 4 * p), static_cast<uint16_t>(a)});
    }
    uint16_t colours[32];
    for (int i = 0; i < 32; ++i) {
        // The multiplier is odd, so the 32 colours stay distinct after the 12-bit mask and a wrong
        // index cannot pass as the right colour.
        colours[i] = static_cast<uint16_t>((i * 0x0137 + 0x0421) & 0x0FFF);
        list.insert(list.end(), {static_cast<uint16_t>(0x0180 + 2 * i), colours[i]});
    }
    // This wait is for a beam position that never comes, which ends the list for the frame.
    list.insert(list.end(), {0xFFFF, 0xFFFE});
    install_copper(kList, list);
    // Frame 1 takes the window size at its start; frame 2 is drawn with it.
    run_to_clock(3 * kClocksPerFrame);
    // The size follows from the window registers: $1C1 - $81 = 320 across and $105 - $3D = 200
    // down. The stop's bit 8 is implied, horizontally in every case and vertically because the top
    // bit of $05 is clear. Line $3D = 61 becomes row 0.
    ASSERT_EQ(front_frame.width, 320);
    ASSERT_EQ(front_frame.height, 200);
    ASSERT_EQ(chip_state.display_top, 61);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            int index = 0;
            for (int p = 0; p < 5; ++p) index |= plane_bit(p, x, y, c) << p;
            // Multiplying by 17 repeats the nibble in both halves of the byte, so 15 becomes 255
            // and 8 becomes 0x88.
            int r = (colours[index] >> 8) & 15, g = (colours[index] >> 4) & 15, b = colours[index] & 15;
            uint32_t expect = static_cast<uint32_t>(r * 17) << 16 | static_cast<uint32_t>(g * 17) << 8 |
                              static_cast<uint32_t>(b * 17);
            ASSERT_EQ(front_frame.pixels[y * 320 + x], expect) << "x " << x << " y " << y;
        }
}

// The cases are no delay, equal delays, different delays for the two plane groups, and different
// delays with 40 bytes skipped after each row.
INSTANTIATE_TEST_SUITE_P(Pictures, FivePlanePicture,
                         ::testing::Values(PictureCase{0x0000, 0}, PictureCase{0x0077, 0}, PictureCase{0x00F3, 0},
                                           PictureCase{0x001F, 40}));

TEST_F(Display, ColourConversion) {
    EXPECT_EQ(chip_rgb(0x0FFF), 0x00FFFFFFu);
    EXPECT_EQ(chip_rgb(0x0000), 0x00000000u);
    EXPECT_EQ(chip_rgb(0x0F80), 0x00FF8800u);
    EXPECT_EQ(chip_rgb(0x0123), 0x00112233u);
}

// One line rendered straight from the registers, on a 320-wide frame from line 0.
static void render_one(uint32_t line) {
    // With display_top at 0 a line number is also its row in the frame. The height of 300 leaves
    // room for the highest line used here, 244.
    back_frame.width = 320;
    back_frame.height = 300;
    chip_state.display_top = 0;
    chip_state.line = line;
    render_line();
}

TEST_F(Display, DataFetchWordsAndPointerSteps) {
    struct Case {
        uint16_t ddfstrt, ddfstop;
        int16_t modulo;
        uint32_t step;
    } cases[] = {{0x38, 0xD0, 0, 40}, {0x38, 0xD0, -40, 0}, {0xD0, 0x38, 0, 2}, {0x38, 0x38, 6, 8}, {0x38, 0xD4, 0, 40}};
    for (const Case& k : cases) {
        chip_state.dmacon = 0x0300;
        chip_state.bplcon0 = 0x2000;
        chip_state.diwstrt = 0x0081;
        chip_state.diwstop = 0xFFC1;
        chip_state.ddfstrt = k.ddfstrt;
        chip_state.ddfstop = k.ddfstop;
        chip_state.bplmod[0] = chip_state.bplmod[1] = k.modulo;
        // Rendering moves the pointers, so each case sets them again.
        chip_state.bplpt[0] = 0x40000;
        chip_state.bplpt[1] = 0x50001;  // odd: the fetch works on the even address
        chip_state.bplpt[2] = 0x60000;
        render_one(10);
        EXPECT_EQ(chip_state.bplpt[0], 0x40000 + k.step) << k.ddfstrt << " " << k.ddfstop;
        EXPECT_EQ(chip_state.bplpt[1], 0x50000 + k.step);
        EXPECT_EQ(chip_state.bplpt[2], 0x60000u);  // only two planes fetched
    }
}

TEST_F(Display, BlankRowsShowColourZeroAndFetchNothing) {
    struct Case {
        uint16_t dmacon, bplcon0;
        uint32_t line;
    } cases[] = {{0x0200, 0x1000, 50}, {0x0100, 0x1000, 50}, {0x0300, 0x0000, 50}, {0x0300, 0x1000, 0x2B},
                 {0x0300, 0x1000, 0x2C + 200}};
    for (const Case& k : cases) {
        chip_state.dmacon = k.dmacon;
        chip_state.bplcon0 = k.bplcon0;
        chip_state.diwstrt = 0x2C81;
        chip_state.diwstop = 0xF4C1;  // lines $2C-$F3
        chip_state.color[0] = 0x0F0F;
        chip_state.bplpt[0] = 0x40000;
        mem_poke16(0x40000, 0xFFFF);
        render_one(k.line);
        // An unmoved pointer shows that nothing was fetched. The first and last pixels show that
        // colour 0 reaches both ends of the row.
        EXPECT_EQ(chip_state.bplpt[0], 0x40000u);
        EXPECT_EQ(back_frame.pixels[k.line * 320], 0xFF00FFu);
        EXPECT_EQ(back_frame.pixels[k.line * 320 + 319], 0xFF00FFu);
    }
}

TEST_F(Display, RowsOutsideTheFrameAreNotTouched) {
    chip_state.dmacon = 0x0300;
    chip_state.bplcon0 = 0x1000;
    chip_state.bplpt[0] = 0x40000;
    back_frame.pixels[0] = 0x123456;
    back_frame.width = 320;
    back_frame.height = 16;
    chip_state.display_top = 20;
    chip_state.line = 19;
    render_line();
    chip_state.line = 36;
    render_line();
    EXPECT_EQ(chip_state.bplpt[0], 0x40000u);
    EXPECT_EQ(back_frame.pixels[0], 0x123456u);
}

TEST_F(Display, DelayAndStartPositionClipAtTheEdges) {
    // One plane, word $8001 repeated: set pixels at 16k and 16k + 15 from x0.
    chip_state.dmacon = 0x0300;
    chip_state.bplcon0 = 0x1000;
    chip_state.diwstrt = 0x0081;
    chip_state.diwstop = 0xFFC1;
    chip_state.color[0] = 0;
    chip_state.color[1] = 0x0FFF;
    for (uint32_t i = 0; i < 64; ++i) mem_poke16(0x40000 + 2 * i, 0x8001);
    struct Case {
        uint16_t ddfstrt, ddfstop, diwstrt, bplcon1;
        int first_set;  // x of the first set pixel
        int words;
    } cases[] = {{0x38, 0xD0, 0x0081, 0, 0, 20},  {0x38, 0xD0, 0x0081, 15, 15, 20}, {0x38, 0xD0, 0x0089, 0, -8, 20},
                 {0x30, 0xD0, 0x0081, 0, -16, 21}, {0x40, 0xC8, 0x0081, 0, 16, 18},   {0x00, 0xFC, 0x00FF, 0, -238, 32}};
    for (const Case& k : cases) {
        chip_state.ddfstrt = k.ddfstrt;
        chip_state.ddfstop = k.ddfstop;
        chip_state.diwstrt = k.diwstrt;
        chip_state.bplcon1 = k.bplcon1;
        chip_state.bplpt[0] = 0x40000;
        render_one(5);
        for (int x = 0; x < 320; ++x) {
            int rel = x - k.first_set;
            // The test for rel >= 0 comes first because % of a negative number is negative or zero
            // in C++ and would mark wrong pixels.
            bool set = rel >= 0 && rel < 16 * k.words && (rel % 16 == 0 || rel % 16 == 15);
            ASSERT_EQ(back_frame.pixels[5 * 320 + x], set ? 0xFFFFFFu : 0u) << "case " << k.ddfstrt << "/" << k.diwstrt
                                                                              << " x " << x;
        }
    }
}

TEST_F(Display, SixPlanesDropTheSixthBitAndSevenCountsAsSix) {
    chip_state.dmacon = 0x0300;
    chip_state.diwstrt = 0x0081;
    chip_state.diwstop = 0xFFC1;
    for (int p = 0; p < 6; ++p) {
        chip_state.bplpt[p] = 0x40000 + 0x1000 * p;
        // Only planes 0 and 5 have set bits in their first word. The full index would be 33, and
        // without the sixth bit it is 1, which is red.
        mem_poke16(0x40000 + 0x1000 * p, p == 5 ? 0xFFFF : (p == 0 ? 0xFFFF : 0));
    }
    chip_state.color[1] = 0x0F00;
    chip_state.color[0] = 0x000F;
    for (uint16_t con0 : {0x6000, 0x7000}) {
        for (int p = 0; p < 6; ++p) chip_state.bplpt[p] = 0x40000 + 0x1000 * p;
        chip_state.bplcon0 = con0;
        render_one(3);
        EXPECT_EQ(back_frame.pixels[3 * 320], 0xFF0000u);
        // The sixth plane is still fetched although its bit is dropped, so its pointer moves on by
        // a whole row.
        EXPECT_EQ(chip_state.bplpt[5], 0x45000u + 40);
    }
}

TEST_F(Display, PlanePointersWrapInsideTwoMegabytes) {
    chip_state.dmacon = 0x0300;
    chip_state.bplcon0 = 0x1000;
    chip_state.diwstrt = 0x0081;
    chip_state.diwstop = 0xFFC1;
    chip_state.ddfstrt = 0x38;
    chip_state.ddfstop = 0xD0;
    chip_state.color[1] = 0x0FFF;
    chip_state.bplpt[0] = 0x1FFFF0;
    // Eight words fill 0x1FFFF0 to 0x1FFFFF, so the ninth comes from address 0 and starts at pixel
    // 128.
    mem_poke16(0x000000, 0x8000);  // the 9th word wraps to address 0
    render_one(1);
    EXPECT_EQ(back_frame.pixels[320 + 16 * 8], 0xFFFFFFu);
    // Only the fetch address wraps. The stored pointer runs on past two megabytes to 0x200018.
    EXPECT_EQ(chip_state.bplpt[0], 0x1FFFF0u + 40);
}

}  // namespace
