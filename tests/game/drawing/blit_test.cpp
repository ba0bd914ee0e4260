// Image records drawn from sprite nodes through the real routines and the
// machine's blitter, compared with the picture model pixel by pixel.
#include "drawing_test_util.h"

#include <random>

#include "image/address_map.h"

using namespace drawing_test;

namespace {

std::vector<uint8_t> random_pixels(std::mt19937& rng, int w, int h, int colours, int zero_percent) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h);
    for (auto& p : px) p = static_cast<uint8_t>(static_cast<int>(rng() % 100) < zero_percent ? 0 : rng() % colours);
    return px;
}

struct Drawn {
    Planes want, got;
};

// Draws image 0 of the loaded script over a noise picture and models it.
Drawn draw_and_model(DrawingMachine& m, int x, int y, bool mirrored, Window w, uint32_t seed, int image = 0) {
    uint32_t back = mem_peek32(kBackPlanes);
    Planes before = noise_planes(seed);
    write_planes(back, before);
    m.set_clip(w.x1, w.y1, w.x2, w.y2);
    Record r = Record::read(m.records[image], record_planes(mem_peek8(m.records[image])));
    Drawn d{before, {}};
    model_draw(d.want, r, x, y, mirrored, w);
    EXPECT_TRUE(m.draw(image, static_cast<int16_t>(x), static_cast<int16_t>(y), mirrored)) << m.h.error();
    d.got = read_planes(back);
    return d;
}

Window kScreen{0, 0, 319, 199};

}  // namespace

// A table of random images, kinds, flags, positions, windows and mirror flags:
// every picture is the model's, the record is unchanged afterwards, the front
// buffer untouched, and no mirror copy is left marked.
TEST(DrawingBlitTest, RandomImagesMatchTheModel) {
    DrawingMachine m;
    ASSERT_TRUE(m.started) << m.h.error();
    std::mt19937 rng(1234);
    const uint8_t kinds[] = {0x00, 0x02, 0x10, 0x12, 0x01, 0x13};
    const uint8_t flag_values[] = {0x00, 0x00, 0x10, 0x20, 0x30};
    uint32_t front = mem_peek32(kFrontPlanes);
    write_planes(front, noise_planes(99));
    Planes front_before = read_planes(front);
    int changed = 0;
    for (int n = 0; n < 400; ++n) {
        uint8_t kind = kinds[rng() % 6];
        uint8_t flags = flag_values[rng() % 5];
        int w = 16 * static_cast<int>(1 + rng() % (n % 10 == 0 ? 22 : 6));
        int h = static_cast<int>(1 + rng() % (n % 10 == 0 ? 210 : 40));
        bool mirrored = rng() % 2;
        Window win = kScreen;
        if (rng() % 2) {
            win.x1 = static_cast<int>(rng() % 320);
            win.x2 = win.x1 + static_cast<int>(rng() % (320 - win.x1));
            win.y1 = static_cast<int>(rng() % 200);
            win.y2 = win.y1 + static_cast<int>(rng() % (200 - win.y1));
            if (rng() % 2) {   // word-aligned, as the scene gives them
                win.x1 &= ~15;
                win.x2 |= 15;
            }
        }
        // Mostly around the window, its edges included; now and then anywhere.
        int x = win.x1 - w + static_cast<int>(rng() % static_cast<uint32_t>(win.x2 - win.x1 + w + 8));
        int y = win.y1 - h + static_cast<int>(rng() % static_cast<uint32_t>(win.y2 - win.y1 + h + 4));
        if (n % 7 == 0) {
            x = static_cast<int>(rng() % 520) - 150;
            y = static_cast<int>(rng() % 330) - 80;
        }
        Image image;
        if (kind == 0x01 || kind == 0x13)
            image = fill_image(kind, static_cast<uint8_t>(rng()), static_cast<uint16_t>(w), static_cast<uint16_t>(h));
        else if (kind & 0x10)
            image = five_plane_image(kind, flags, static_cast<uint16_t>(w), static_cast<uint16_t>(h), random_pixels(rng, w, h, 32, 40));
        else
            image = four_plane_image(kind, flags, static_cast<uint16_t>(w), static_cast<uint16_t>(h), random_pixels(rng, w, h, 16, 40));
        m.load_script({image});
        Bytes record = peek_bytes(m.records[0], static_cast<uint32_t>(image.encode(false).size()));
        Drawn d = draw_and_model(m, x, y, mirrored, win, static_cast<uint32_t>(n));
        ASSERT_TRUE(d.want == d.got) << "case " << n << " kind " << int(kind) << " flags " << int(flags) << " " << w
                                     << "x" << h << " at " << x << "," << y << (mirrored ? " mirrored" : "")
                                     << " window " << win.x1 << "," << win.y1 << "-" << win.x2 << "," << win.y2
                                     << first_differences(d.want, d.got);
        ASSERT_EQ(peek_bytes(m.records[0], static_cast<uint32_t>(record.size())), record) << "case " << n;
        ASSERT_EQ(mem_peek8(kMirrorCopyMade), 0) << "case " << n;
        Planes before = noise_planes(static_cast<uint32_t>(n));
        if (!(d.want == before)) ++changed;
    }
    EXPECT_GT(changed, 320);
    EXPECT_TRUE(read_planes(front) == front_before);
}

namespace {

// Solid-coloured or patterned images with a pixel function.
template <typename F>
std::vector<uint8_t> pixels_of(int w, int h, F f) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(f(x, y));
    return px;
}

// Chip memory before a drawing, to find every byte it changed.
struct ChipSnapshot {
    std::vector<uint8_t> bytes;
    ChipSnapshot() : bytes(memory.bytes, memory.bytes + 0x200000) {}
    // Changed bytes of the chip memory above the program image (the planes, the
    // chip block, the heap with the record) outside the back planes, the mask and
    // mirror area, the stack and the node the test fills. (The frame tick may
    // run meanwhile and change cells of the image.)
    std::vector<uint32_t> stray_writes(uint32_t node) const {
        uint32_t back = mem_peek32(kBackPlanes);
        uint32_t scratch = mem_peek32(kMaskBuffer), block_end = mem_peek32(kChipBlock) + kChipBlockSize;
        std::vector<uint32_t> out;
        for (uint32_t a = 0x4B000; a < 0x200000; ++a) {
            if (memory.bytes[a] == bytes[a]) continue;
            bool ok = a >= scratch && a < block_end;
            for (int p = 0; p < 5 && !ok; ++p) {
                uint32_t plane = plane_address(back, p);
                ok = a >= plane && a < plane + kPlaneSize;
            }
            ok = ok || (a + 0x400 >= cpu.a[7] && a < cpu.a[7] + 0x40);
            ok = ok || (a + 0x400 >= cpu.inactive_sp && a < cpu.inactive_sp + 0x40);   // the interrupt's stack
            ok = ok || (a >= kClipWindow && a < kLastWordMask + 2);   // the drawing's own cells
            ok = ok || (a >= node && a < node + 0x10);                 // the node the test fills
            if (!ok) out.push_back(a);
        }
        return out;
    }
};

}  // namespace

// The four blit geometries of a 32-pixel image on the whole screen: shift,
// words, destination offset, word masks and source modulo, as the blitter was
// left, and the picture.
TEST(DrawingBlitTest, TheFourGeometryExamples) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    struct Case {
        int x, shift, words, offset, first_mask, last_mask, source_modulo;
    } cases[] = {
        {32, 0, 2, 4 + 400, 0xFFFF, 0xFFFF, 0},
        {21, 5, 4, 400, 0x0000, 0x0000, -4},
        {-5, 11, 3, 400 - 2, 0x07FF, 0x0000, -2},
        {300, 12, 3, 34 + 400, 0x0000, 0xF000, -2},
    };
    m.load_script({four_plane_image(0x00, 0, 32, 8, pixels_of(32, 8, [](int x, int y) { return (x * 3 + y) % 16; }))});
    uint32_t back = mem_peek32(kBackPlanes);
    for (const Case& c : cases) {
        Drawn d = draw_and_model(m, c.x, 10, false, kScreen, static_cast<uint32_t>(c.x + 100));
        EXPECT_TRUE(d.want == d.got) << c.x << first_differences(d.want, d.got);
        EXPECT_EQ(mem_peek16(kFirstWordMask), c.first_mask) << c.x;
        EXPECT_EQ(mem_peek16(kLastWordMask), c.last_mask) << c.x;
        EXPECT_EQ(chip_state.bltcon0 >> 12, c.shift) << c.x;
        EXPECT_EQ(chip_state.bltcon1 >> 12, c.shift) << c.x;
        EXPECT_EQ(chip_state.regs[0x058 / 2], 8 << 6 | c.words) << c.x;
        EXPECT_EQ(chip_state.bltbmod, c.source_modulo) << c.x;
        EXPECT_EQ(chip_state.bltdmod, 40 - 2 * c.words) << c.x;
        // D ends 8 rows of 40 bytes past the last plane's first destination word.
        EXPECT_EQ(chip_state.bltdpt - 8 * 40, (plane_address(back, 4) + c.offset) & 0x1FFFFE) << c.x;
    }
}

// At x = -5 on row 0 the word before each plane is written back with its own
// value; an image at shift 0 never touches the word left of it.
TEST(DrawingBlitTest, TheExtraWordLeftOfAShiftedBlitKeepsItsValue) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    m.load_script({four_plane_image(0x02, 0, 32, 4, pixels_of(32, 4, [](int x, int) { return x % 16; }))});
    uint32_t back = mem_peek32(kBackPlanes);
    write_planes(back, noise_planes(7));
    std::vector<Bytes> before;
    for (int p = 0; p < 5; ++p) before.push_back(peek_bytes(plane_address(back, p) - 2, 2));
    m.set_clip(0, 0, 319, 199);
    ASSERT_TRUE(m.draw(0, -5, 0));
    Planes got = read_planes(back);
    for (int p = 0; p < 5; ++p) EXPECT_EQ(peek_bytes(plane_address(back, p) - 2, 2), before[p]) << p;
    Drawn d{noise_planes(7), got};
    model_draw(d.want, Record::read(m.records[0], 4), -5, 0, false, kScreen);
    EXPECT_TRUE(d.want == d.got) << first_differences(d.want, d.got);
    for (int x = 0; x < 27; ++x) EXPECT_EQ(d.got.colour(x, 0), (x + 5) % 16) << x;
    EXPECT_EQ(d.got.colour(27, 0), d.want.colour(27, 0));
    // Shift 0: the word left of the image is not part of the blit.
    d = draw_and_model(m, 48, 0, false, kScreen, 8);
    EXPECT_EQ(chip_state.regs[0x058 / 2] & 63, 2);
    EXPECT_TRUE(d.want == d.got);
}

// Edges of a word-aligned window (x 16-95, y 20-59): an image touching it by
// one column or row is drawn there, one beside it is not drawn at all.
TEST(DrawingBlitTest, ImagesTouchingTheWindowEdges) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    m.load_script({four_plane_image(0x02, 0, 16, 8, pixels_of(16, 8, [](int, int) { return 5; }))});
    uint32_t back = mem_peek32(kBackPlanes);
    struct Case {
        int x, y, pixels;
    } cases[] = {{95, 30, 8}, {96, 30, 0}, {1, 30, 8}, {0, 30, 0}, {40, 59, 16}, {40, 60, 0}, {40, 13, 16}, {40, 12, 0}};
    for (const Case& c : cases) {
        write_planes(back, Planes{});
        for (auto& p : read_planes(back).p) ASSERT_EQ(p.size(), static_cast<size_t>(kPlaneSize));
        Planes empty = read_planes(back);
        for (auto& p : empty.p) std::fill(p.begin(), p.end(), 0);
        write_planes(back, empty);
        m.set_clip(16, 20, 95, 59);
        ASSERT_TRUE(m.draw(0, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)));
        Planes got = read_planes(back);
        int drawn = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                drawn += got.colour(x, y) == 5;
                if (got.colour(x, y)) {
                    EXPECT_TRUE(x >= 16 && x <= 95 && y >= 20 && y <= 59) << x << "," << y;
                }
            }
        EXPECT_EQ(drawn, c.pixels) << c.x << "," << c.y;
    }
    // A window whose x1 is not on a word: the image's pixels from x1 AND $FFF0 on are drawn.
    Drawn d = draw_and_model(m, 16, 30, false, Window{20, 20, 95, 59}, 4);
    EXPECT_EQ(d.got.colour(16, 30), 5);
    EXPECT_TRUE(d.want == d.got);
}

// Over a screen of colour 31: a masked four-plane image keeps the screen under
// its colour-0 pixels and clears plane 4 under the others; a five-plane one
// draws all five planes; flag bits 4 and 5 (the mask in plane 3) leave colours
// 0-3 and 0-7, bit 4 winning; a five-plane image with flag bit 4 draws all
// five planes through its plane 3; an opaque image replaces every pixel.
TEST(DrawingBlitTest, MaskedAndOpaquePlanesOverColour31) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    auto c4 = [](int x, int) { return x % 16; };
    auto with_mask = [](int planes_or) {
        return [planes_or](int x, int) { int c = x % 16 & planes_or; return c ? c | 8 : 0; };
    };
    struct Case {
        Image image;
        int (*expect)(int x);
    } cases[] = {
        {four_plane_image(0x00, 0, 16, 2, pixels_of(16, 2, c4)), [](int x) { return x == 0 ? 31 : x; }},
        {five_plane_image(0x10, 0, 32, 2, pixels_of(32, 2, [](int x, int) { return x; })), [](int x) { return x == 0 ? 31 : x; }},
        {four_plane_image(0x00, 0x10, 16, 2, pixels_of(16, 2, with_mask(3))), [](int x) { return x % 4 == 0 ? 31 : x % 4; }},
        {four_plane_image(0x00, 0x20, 16, 2, pixels_of(16, 2, with_mask(7))), [](int x) { return x % 8 == 0 ? 31 : x % 8; }},
        {four_plane_image(0x00, 0x30, 16, 2, pixels_of(16, 2, with_mask(3))), [](int x) { return x % 4 == 0 ? 31 : x % 4; }},
        {five_plane_image(0x10, 0x10, 32, 2, pixels_of(32, 2, [](int x, int) { return x & 8 ? x : 0; })),
         [](int x) { return x & 8 ? x : 31; }},
        {four_plane_image(0x02, 0, 16, 2, pixels_of(16, 2, c4)), [](int x) { return x; }},
        {four_plane_image(0x02, 0x10, 16, 2, pixels_of(16, 2, with_mask(3))), [](int x) { return x % 4; }},
    };
    uint32_t back = mem_peek32(kBackPlanes);
    Planes white;
    for (auto& p : white.p) p.assign(kPlaneSize, 0xFF);
    int n = 0;
    for (const Case& c : cases) {
        m.load_script({c.image});
        write_planes(back, white);
        m.set_clip(0, 0, 319, 199);
        ASSERT_TRUE(m.draw(0, 64, 50));
        Planes got = read_planes(back);
        for (int x = 0; x < c.image.width; ++x) EXPECT_EQ(got.colour(64 + x, 51), c.expect(x)) << "case " << n << " x " << x;
        EXPECT_EQ(got.colour(63, 51), 31);
        EXPECT_EQ(got.colour(64, 52), 31);
        ++n;
    }
}

// A mirrored image shows column width-1-i at x+i, from a copy when its area is
// below 1,400 bytes (8 words over 87 rows) and in place at 1,400 (7 words over
// 100 rows); drawn twice it gives the same picture and its record is unchanged.
TEST(DrawingBlitTest, MirroredByCopyOrInPlace) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    struct Case {
        int width, height;
        bool copy;
    } cases[] = {{128, 87, true}, {112, 100, false}};
    for (const Case& c : cases) {
        m.load_script({four_plane_image(0x00, 0, static_cast<uint16_t>(c.width), static_cast<uint16_t>(c.height),
                                        pixels_of(c.width, c.height, [](int x, int y) { return (x / 3 + y) % 16; }))});
        Bytes record = peek_bytes(m.records[0], static_cast<uint32_t>(6 + c.width / 2 * c.height));
        uint32_t copy = mem_peek32(kMirrorBuffer);
        poke_bytes(copy, Bytes(6000, 0));
        Drawn first = draw_and_model(m, 16, 20, true, kScreen, 11);
        EXPECT_TRUE(first.want == first.got) << c.width << first_differences(first.want, first.got);
        for (int i = 0; i < c.width; ++i) EXPECT_EQ(first.got.colour(16 + i, 20) , ((c.width - 1 - i) / 3) % 16 ? ((c.width - 1 - i) / 3) % 16 : noise_planes(11).colour(16 + i, 20)) << i;
        EXPECT_EQ(peek_bytes(copy, 6000) != Bytes(6000, 0), c.copy) << c.width;
        Drawn second = draw_and_model(m, 16, 20, true, kScreen, 11);
        EXPECT_TRUE(first.got == second.got);
        EXPECT_EQ(peek_bytes(m.records[0], static_cast<uint32_t>(record.size())), record);
    }
}

// A mirrored five-plane image 16 pixels wide is mirrored in place, both bytes
// of each row exchanged and reversed, and exchanged back.
TEST(DrawingBlitTest, MirroredFivePlaneImageSixteenWide) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    m.load_script({five_plane_image(0x10, 0, 16, 6, pixels_of(16, 6, [](int x, int y) { return (x * 2 + y) % 32; }))});
    Bytes record = peek_bytes(m.records[0], 6 + 2 * 6 * 5);
    Drawn d = draw_and_model(m, 100, 100, true, kScreen, 12);
    EXPECT_TRUE(d.want == d.got) << first_differences(d.want, d.got);
    EXPECT_EQ(peek_bytes(m.records[0], static_cast<uint32_t>(record.size())), record);
}

// Mask and mirror never write past the chip block: a copy that would need
// 6,400 bytes (3 words over 200 rows, the image going on past the window) is
// mirrored in place instead, and full-screen images whose mask would need
// 8,002 bytes (shift 5) or rows longer than 40 bytes are drawn in bands; the
// pictures are the model's and nothing else in chip memory changes.
TEST(DrawingBlitTest, MaskAndMirrorStayInsideTheChipBlock) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    struct Case {
        uint8_t kind;
        int width, height, x, y;
        bool mirrored;
        Window window;
    } cases[] = {
        {0x00, 64, 200, 0, 0, true, {0, 0, 47, 199}},
        {0x00, 320, 200, 0, 0, false, kScreen},
        {0x10, 320, 200, 5, 0, false, kScreen},
        {0x10, 320, 200, -7, 0, true, kScreen},
        {0x00, 640, 200, -100, 0, true, kScreen},
        {0x10, 352, 200, -9, 0, false, kScreen},
        // Planes of more than 32 KB, a copy made from far into them, and a
        // first visible row past 32 KB into the plane.
        {0x00, 320, 840, 0, -820, true, {0, 0, 15, 19}},
        {0x00, 320, 1100, 0, -1000, false, {0, 0, 319, 50}},
    };
    ASSERT_GE(mem_peek32(kHeapSize), 0x100u + 6 + 4 * 40 * 1100 + 0x400);
    for (const Case& c : cases) {
        auto px = pixels_of(c.width, c.height, [](int x, int y) { return (x * 7 + y * 3) % 32 * ((x + y) % 5 != 0); });
        m.load_script({c.kind & 0x10 ? five_plane_image(c.kind, 0, static_cast<uint16_t>(c.width), static_cast<uint16_t>(c.height), px)
                                     : four_plane_image(c.kind, 0, static_cast<uint16_t>(c.width), static_cast<uint16_t>(c.height),
                                                        pixels_of(c.width, c.height, [&](int x, int y) { return px[y * c.width + x] % 16; }))},
                      0x100);
        uint32_t back = mem_peek32(kBackPlanes);
        write_planes(back, noise_planes(5));
        ChipSnapshot snap;
        Drawn d = draw_and_model(m, c.x, c.y, c.mirrored, c.window, 5);
        EXPECT_TRUE(d.want == d.got) << c.width << " at " << c.x << first_differences(d.want, d.got);
        std::vector<uint32_t> stray = snap.stray_writes(m.node);
        // The record itself lies in chip memory too and may be mirrored in place, then back.
        EXPECT_TRUE(stray.empty()) << c.width << " at " << c.x << ": " << stray.size() << " bytes, first at $" << std::hex
                                   << (stray.empty() ? 0 : stray[0]);
    }
}

// Kinds with bit 7 return before clipped_rect is written; kinds $03 and $11
// write it, five_plane_mode and image_flags, and draw nothing.
TEST(DrawingBlitTest, KindsThatAreNotDrawn) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    Image composite = fill_image(0x80, 0x55, 16, 4), alias = fill_image(0x03, 0x66, 16, 4), other = fill_image(0x11, 0x77, 16, 4);
    m.load_script({composite, alias, other});
    uint32_t back = mem_peek32(kBackPlanes);
    write_planes(back, noise_planes(1));
    Planes before = read_planes(back);
    m.set_clip(0, 0, 319, 199);
    DrawingMachine::set_rect(kClippedRect, 1, 2, 3, 4);
    mem_poke8(kFivePlaneMode, 9);
    ASSERT_TRUE(m.draw(0, 10, 20));
    EXPECT_EQ(peek_bytes(kClippedRect, 8), (Bytes{0, 1, 0, 2, 0, 3, 0, 4}));
    EXPECT_EQ(mem_peek8(kFivePlaneMode), 9);
    for (int i : {1, 2}) {
        ASSERT_TRUE(m.draw(i, 10, 20));
        EXPECT_EQ(peek_bytes(kClippedRect, 8), (Bytes{0, 10, 0, 20, 0, 25, 0, 23}));
        EXPECT_EQ(mem_peek8(kFivePlaneMode), 0);
        EXPECT_EQ(mem_peek8(kImageFlags), i == 1 ? 0x66 : 0x77);
    }
    EXPECT_TRUE(read_planes(back) == before);
}

// Fills: x 3..40 gives word masks $1FFF and $FF80 over 3 words at offset
// 40 x cy1; one pixel changes one pixel in each plane; colours 0 and 31 (bits
// 5-7 ignored); kinds $01 and $13 alike; the mirror flag changes nothing; a
// window whose x1 is not on a word is kept exactly.
TEST(DrawingBlitTest, Fills) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    m.load_script({fill_image(0x01, 0xE5, 38, 10), fill_image(0x13, 0xE5, 38, 10), fill_image(0x01, 0, 1, 1),
                   fill_image(0x13, 31, 1, 1), fill_image(0x01, 0x1F, 3, 1)});
    uint32_t back = mem_peek32(kBackPlanes);
    Drawn d = draw_and_model(m, 3, 50, false, kScreen, 21);
    EXPECT_TRUE(d.want == d.got);
    EXPECT_EQ(mem_peek16(kFirstWordMask), 0x1FFF);
    EXPECT_EQ(mem_peek16(kLastWordMask), 0xFF80);
    EXPECT_EQ(chip_state.regs[0x058 / 2], 10 << 6 | 3);
    EXPECT_EQ(chip_state.bltdpt - 10 * 40, (plane_address(back, 4) + 40 * 50) & 0x1FFFFE);
    for (int x = 3; x <= 40; ++x) EXPECT_EQ(d.got.colour(x, 55), 5);
    Planes first = d.got;
    for (bool mirrored : {false, true}) {
        write_planes(back, noise_planes(21));
        ASSERT_TRUE(m.draw(1, 3, 50, mirrored));
        EXPECT_TRUE(read_planes(back) == first);
    }
    for (int image : {2, 3}) {
        write_planes(back, noise_planes(22));
        Planes want = read_planes(back);
        for (int p = 0; p < 5; ++p) want.set(200, 7, p, image == 3);
        ASSERT_TRUE(m.draw(image, 200, 7));
        EXPECT_TRUE(read_planes(back) == want) << image;
    }
    // Pixels 3 to 5 of one word.
    Drawn one = draw_and_model(m, 3, 90, false, kScreen, 23, 4);
    EXPECT_TRUE(one.want == one.got);
    EXPECT_EQ(chip_state.regs[0x058 / 2], 1 << 6 | 1);
    EXPECT_EQ(mem_peek16(kFirstWordMask) & mem_peek16(kLastWordMask), 0x1C00);
    // A window from x 20 keeps the fill from column 20 on.
    m.load_script({fill_image(0x01, 0x1F, 64, 4)});
    Drawn w = draw_and_model(m, 0, 10, false, Window{20, 0, 319, 199}, 24);
    EXPECT_TRUE(w.want == w.got);
    EXPECT_EQ(w.got.colour(19, 11), noise_planes(24).colour(19, 11));
    EXPECT_EQ(w.got.colour(20, 11), 31);
}

// The picture on display: images drawn into the buffer the copper shows, with
// the start palette uploaded, reach the framebuffer pixel by pixel.
TEST(DrawingBlitTest, PictureThroughTheCopper) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    m.load_script({five_plane_image(0x10, 0, 48, 30, pixels_of(48, 30, [](int x, int y) { return (x + 2 * y) % 32; })),
                   four_plane_image(0x02, 0x20, 32, 12, pixels_of(32, 12, [](int x, int) { return x % 8 ? (x % 8) | 8 : 0; })),
                   fill_image(0x13, 17, 40, 9)});
    uint32_t front = mem_peek32(kFrontPlanes);
    mem_poke32(kBackPlanes, front);
    Planes want = noise_planes(31);
    write_planes(front, want);
    m.set_clip(0, 0, 319, 199);
    struct {
        int image, x, y;
        bool mirrored;
    } draws[] = {{0, 37, 20, false}, {0, 250, 150, true}, {1, -7, 100, false}, {2, 100, 190, false}};
    for (auto& d : draws) {
        model_draw(want, Record::read(m.records[d.image], record_planes(mem_peek8(m.records[d.image]))), d.x, d.y, d.mirrored,
                   kScreen);
        ASSERT_TRUE(m.draw(d.image, static_cast<int16_t>(d.x), static_cast<int16_t>(d.y), d.mirrored));
    }
    for (int i = 0; i < 32; ++i) mem_poke16(kPaletteCurrent + 2 * i, static_cast<uint16_t>((i * 0x137 + 0x21) & 0xFFF));
    cpu.a[0] = kPaletteCurrent;
    ASSERT_TRUE(call_routine(m.h, kSysSetPalette));
    ASSERT_EQ(run_frames_to_idle(m.h, 3), 3) << m.h.error();
    int32_t w = 0, h = 0;
    const uint32_t* pixels = video_front_frame(&w, &h);
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 200);
    auto rgb = [](uint16_t c) { return ((c >> 8 & 15) * 17u) << 16 | ((c >> 4 & 15) * 17u) << 8 | (c & 15) * 17u; };
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (pixels[y * 320 + x] != rgb(mem_peek16(kPaletteCurrent + 2 * want.colour(x, y))) && ++wrong < 5)
                ADD_FAILURE() << x << "," << y;
    EXPECT_EQ(wrong, 0);
}

// The tables and cells of the layer in the program image.
TEST(DrawingBlitTest, TheImageHoldsTheDrawingTables) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    EXPECT_EQ(peek_bytes(kScreenRect, 8), (Bytes{0, 0, 0, 0, 0x01, 0x3F, 0x00, 0xC7}));
    for (int i : {0x00, 0x01, 0x80, 0x0F, 0xA5, 0x3C, 0xFF, 0x12})
        EXPECT_EQ(mem_peek8(kBitReverseTable + i), [i] { int r = 0; for (int b = 0; b < 8; ++b) if (i >> b & 1) r |= 0x80 >> b; return r; }()) << i;
    EXPECT_EQ(peek_bytes(kBlitRect, 10), Bytes(10, 0));
    EXPECT_EQ(mem_peek8(kMirrorCopyMade), 0);
}

// Images of a compact file (chunky pixels), converted by the loader, draw the
// pictures of the same images stored planar: masked with its mask built, masked
// with the mask in plane 3 (flag bits 4 and 5), opaque; mirrored and not.
TEST(DrawingBlitTest, ChunkyImagesDrawAsPlanarOnes) {
    bool converter = false;
    for (const SubsystemMap* map : image_maps())
        for (uint32_t i = 0; i < map->routine_count; ++i)
            converter |= std::string(map->routines[i].name) == "res_convert_images";
    ASSERT_TRUE(converter) << "the loader's image conversion is not in the program map";
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    std::mt19937 rng(77);
    std::vector<Image> images = {
        four_plane_image(0x00, 0x00, 48, 20, random_pixels(rng, 48, 20, 16, 30)),
        four_plane_image(0x00, 0x10, 32, 16, random_pixels(rng, 32, 16, 4, 30)),
        four_plane_image(0x00, 0x20, 32, 16, random_pixels(rng, 32, 16, 8, 30)),
        four_plane_image(0x02, 0x00, 64, 9, random_pixels(rng, 64, 9, 16, 30)),
    };
    uint32_t back = mem_peek32(kBackPlanes);
    for (int i = 0; i < static_cast<int>(images.size()); ++i)
        for (bool mirrored : {false, true}) {
            Planes pictures[2];
            for (int chunky = 0; chunky < 2; ++chunky) {
                m.load_script(images, 0x100, chunky);
                ASSERT_TRUE(m.convert_images(static_cast<uint8_t>(chunky))) << m.h.error();
                Drawn d = draw_and_model(m, 37 + 9 * i, 50, mirrored, kScreen, 40, i);
                EXPECT_TRUE(d.want == d.got) << i << first_differences(d.want, d.got);
                pictures[chunky] = read_planes(back);
            }
            EXPECT_TRUE(pictures[0] == pictures[1]) << i << (mirrored ? " mirrored" : "");
            EXPECT_FALSE(pictures[0] == noise_planes(40));
        }
}
