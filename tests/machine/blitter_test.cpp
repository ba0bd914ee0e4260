// The blitter in area, fill and line mode, checked against a pixel-by-pixel
// reference model written here from the register description.
#include <map>
#include <random>

#include "chips_support.h"

namespace {

using Blitter = ChipTest;

struct AreaSetup {
    uint16_t con0, con1, afwm, alwm;
    uint16_t adat, bdat, cdat;
    int16_t amod, bmod, cmod, dmod;
    uint32_t apt, bpt, cpt, dpt;
    uint32_t height, width;
};

static int bit_of(uint16_t word, int j) { return (word >> (15 - j)) & 1; }  // j = 0 is the leftmost pixel

// Reference: every channel is a stream of words in the order the blit visits
// them; each output pixel is looked up in the stream shifted by the channel's
// shift, combined by the minterm table, then filled pixel by pixel.
struct AreaResult {
    std::map<uint32_t, uint16_t> writes;
    bool zero;
};

static AreaResult reference_area(const AreaSetup& s) {
    const bool desc = s.con1 & 2;
    const int step = desc ? -2 : 2;
    const int ash = s.con0 >> 12, bsh = s.con1 >> 12;
    auto address = [&](uint32_t start, int16_t mod, uint32_t row, uint32_t word) {
        int64_t a = start + static_cast<int64_t>(row) * (static_cast<int64_t>(s.width) * step + (desc ? -mod : mod)) +
                    static_cast<int64_t>(word) * step;
        return static_cast<uint32_t>(a) & 0x1FFFFE;
    };
    const uint32_t n = s.height * s.width;
    std::vector<uint16_t> a(n), b(n), c(n);
    for (uint32_t r = 0; r < s.height; ++r)
        for (uint32_t w = 0; w < s.width; ++w) {
            uint32_t i = r * s.width + w;
            uint16_t av = (s.con0 & 0x800) ? mem_peek16(address(s.apt, s.amod, r, w)) : s.adat;
            if (w == 0) av &= s.afwm;
            if (w == s.width - 1) av &= s.alwm;
            a[i] = av;
            b[i] = (s.con0 & 0x400) ? mem_peek16(address(s.bpt, s.bmod, r, w)) : s.bdat;
            c[i] = (s.con0 & 0x200) ? mem_peek16(address(s.cpt, s.cmod, r, w)) : s.cdat;
        }
    // Pixel j of word i after a shift of `sh`: ascending reads sh pixels to the left
    // in the stream, descending sh pixels to the right.
    auto shifted = [&](const std::vector<uint16_t>& v, uint32_t i, int j, int sh) {
        if (!desc) {
            int src = j - sh;
            if (src >= 0) return bit_of(v[i], src);
            return i == 0 ? 0 : bit_of(v[i - 1], src + 16);
        }
        int src = j + sh;
        if (src < 16) return bit_of(v[i], src);
        return i == 0 ? 0 : bit_of(v[i - 1], src - 16);
    };
    AreaResult out{{}, true};
    const bool fill = s.con1 & 0x18, exclusive = s.con1 & 0x10;
    for (uint32_t r = 0; r < s.height; ++r) {
        int carry = (s.con1 >> 2) & 1;
        for (uint32_t w = 0; w < s.width; ++w) {
            uint32_t i = r * s.width + w;
            int pix[16];
            for (int j = 0; j < 16; ++j) {
                int ab = shifted(a, i, j, ash), bb = shifted(b, i, j, bsh), cb = bit_of(c[i], j);
                pix[j] = (s.con0 >> (ab * 4 + bb * 2 + cb)) & 1;
            }
            if (fill)
                for (int j = 15; j >= 0; --j) {
                    carry ^= pix[j];
                    pix[j] = exclusive ? carry : (pix[j] | carry);
                }
            uint16_t d = 0;
            for (int j = 0; j < 16; ++j) d = static_cast<uint16_t>(d | (pix[j] << (15 - j)));
            if (d) out.zero = false;
            if (s.con0 & 0x100) out.writes[address(s.dpt, s.dmod, r, w)] = d;
        }
    }
    return out;
}

static void load_and_run(const AreaSetup& s) {
    reg(0x040, s.con0);
    reg(0x042, s.con1);
    reg(0x044, s.afwm);
    reg(0x046, s.alwm);
    reg(0x074, s.adat);
    reg(0x072, s.bdat);
    reg(0x070, s.cdat);
    reg(0x064, static_cast<uint16_t>(s.amod));
    reg(0x062, static_cast<uint16_t>(s.bmod));
    reg(0x060, static_cast<uint16_t>(s.cmod));
    reg(0x066, static_cast<uint16_t>(s.dmod));
    const uint32_t* pts[4] = {&s.cpt, &s.bpt, &s.apt, &s.dpt};
    for (int k = 0; k < 4; ++k) {
        reg(0x048 + 4 * k, static_cast<uint16_t>(*pts[k] >> 16));
        reg(0x04A + 4 * k, static_cast<uint16_t>(*pts[k]));
    }
    reg(0x058, static_cast<uint16_t>(((s.height & 1023) << 6) | (s.width & 63)));
}

static void PrintTo(const AreaSetup& s, std::ostream* os) {
    *os << std::hex << s.con0 << "_" << s.con1 << "_" << std::dec << s.height << "x" << s.width;
}

class AreaBlit : public ChipTest, public ::testing::WithParamInterface<AreaSetup> {};

TEST_P(AreaBlit, MatchesTheReference) {
    const AreaSetup& s = GetParam();
    std::mt19937 rng(s.con0 * 31 + s.con1);
    for (uint32_t i = 0; i < 0x8000; ++i) mem_poke8(0x10000 + i, rng() & 0xFF);
    AreaResult expect = reference_area(s);
    int64_t cycles = cpu.cycles;
    load_and_run(s);
    for (const auto& [address, value] : expect.writes)
        ASSERT_EQ(mem_peek16(address), value) << std::hex << "at $" << address;
    EXPECT_EQ(chip_state.blit_zero, expect.zero ? 1 : 0);
    EXPECT_EQ(chip_state.intreq & 0x40, 0x40);
    EXPECT_EQ(cpu.cycles, cycles + 4);
    // The pointers end past the last row, modulo included, for the channels in use.
    const bool desc = s.con1 & 2;
    auto end = [&](uint32_t start, int16_t mod, uint16_t use) {
        if (!(s.con0 & use)) return start & 0x1FFFFE;
        int64_t row = static_cast<int64_t>(s.width) * 2 + mod;
        return static_cast<uint32_t>(start + (desc ? -row : row) * s.height) & 0x1FFFFE;
    };
    EXPECT_EQ(chip_state.bltapt, end(s.apt, s.amod, 0x800));
    EXPECT_EQ(chip_state.bltbpt, end(s.bpt, s.bmod, 0x400));
    EXPECT_EQ(chip_state.bltcpt, end(s.cpt, s.cmod, 0x200));
    EXPECT_EQ(chip_state.bltdpt, end(s.dpt, s.dmod, 0x100));
}

// Sources in $10000-$15FFF, destinations at $16000 and above, or D on C.
INSTANTIATE_TEST_SUITE_P(
    Blits, AreaBlit,
    ::testing::Values(
        // A to D copy, modulos on both.
        AreaSetup{0x09F0, 0x0000, 0xFFFF, 0xFFFF, 0, 0, 0, 4, 0, 0, 6, 0x10000, 0, 0, 0x16000, 5, 3},
        // Clear and fill with D alone.
        AreaSetup{0x0100, 0x0000, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x16000, 3, 4},
        AreaSetup{0x01FF, 0x0000, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x16000, 3, 4},
        // Cookie cut: B where A is 1, C elsewhere, D on C, then with A and B shifted by 4.
        AreaSetup{0x0FCA, 0x0000, 0xFFFF, 0xFFFF, 0, 0, 0, 2, 0, 8, 8, 0x10000, 0x12000, 0x16000, 0x16000, 6, 4},
        AreaSetup{0x4FCA, 0x4000, 0xFFFF, 0xFFFF, 0, 0, 0, 2, 0, 8, 8, 0x10000, 0x12000, 0x16000, 0x16000, 6, 4},
        // Masks, different A and B shifts, one word wide (both masks on every word).
        AreaSetup{0x7FE4, 0xB000, 0x0FFF, 0xFF0F, 0, 0, 0, 0, -2, 0, 0, 0x10000, 0x12000, 0x14000, 0x16000, 7, 5},
        AreaSetup{0x3FD2, 0x9000, 0x0FF0, 0xF00F, 0, 0, 0, 0, 0, 0, 0, 0x10000, 0x12000, 0x14000, 0x16000, 9, 1},
        // A from BLTADAT (USEA clear), masks still applied.
        AreaSetup{0x25A6, 0x0000, 0x00FF, 0xFF00, 0xA5C3, 0x1234, 0, 0, 0, 0, 0, 0, 0, 0x14000, 0x16000, 4, 3},
        // Descending, with shifts and modulos, starting at the last word.
        AreaSetup{0x4BF0, 0x3002, 0xF0FF, 0xFF0F, 0, 0, 0, 2, 4, 0, 2, 0x11FFE, 0x13FFE, 0, 0x17FFE, 5, 4},
        AreaSetup{0x0DD8, 0xF002, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0x11FFE, 0x13FFE, 0, 0x17FFE, 3, 6},
        // Fill, exclusive and inclusive, descending as drawn shapes are filled, and
        // ascending with carry in.
        AreaSetup{0x09F0, 0x0012, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0x11FFE, 0, 0, 0x17FFE, 8, 3},
        AreaSetup{0x09F0, 0x000A, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0x11FFE, 0, 0, 0x17FFE, 8, 3},
        AreaSetup{0x0DF0, 0x001C, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0x10000, 0x12000, 0, 0x16000, 4, 2},
        // All minterms in one set: LF = $96 (A XOR B XOR C) and $1E, $E8.
        AreaSetup{0x0F96, 0x0000, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0x10000, 0x12000, 0x14000, 0x16000, 2, 5},
        AreaSetup{0x0F1E, 0x0000, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0x10000, 0x12000, 0x14000, 0x16000, 2, 5},
        AreaSetup{0x8FE8, 0x5000, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0x10000, 0x12000, 0x14000, 0x16000, 2, 5}));

struct FillCase {
    uint16_t con1;
    uint16_t word, expect;
};

static void PrintTo(const FillCase& f, std::ostream* os) {
    *os << std::hex << f.con1 << "_" << f.word;
}

class FillWord : public ChipTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillWord, KnownResults) {
    const FillCase& f = GetParam();
    AreaSetup s{0x01F0, f.con1, 0xFFFF, 0xFFFF, f.word, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x16000, 1, 1};
    load_and_run(s);
    EXPECT_EQ(mem_peek16(0x16000), f.expect);
}

INSTANTIATE_TEST_SUITE_P(Fills, FillWord,
                         ::testing::Values(FillCase{0x0010, 0x0240, 0x01C0}, FillCase{0x0008, 0x0240, 0x03C0},
                                           FillCase{0x0014, 0x0240, 0xFE3F}, FillCase{0x000C, 0x0240, 0xFE7F},
                                           FillCase{0x0014, 0x0000, 0xFFFF}, FillCase{0x000C, 0x0000, 0xFFFF},
                                           FillCase{0x0018, 0x0240, 0x01C0}));  // exclusive wins

TEST_F(Blitter, FillCarryGoesOnIntoTheNextWordOnly) {
    // FCI 1, words $0240, 0 in one row: the carry stays on; the next row starts at FCI.
    put_words(0x10000, {0x0240, 0x0000, 0x0000, 0x0000});
    load_and_run(AreaSetup{0x09F0, 0x0014, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0x10000, 0, 0, 0x16000, 2, 2});
    EXPECT_EQ(mem_peek16(0x16000), 0xFE3F);
    EXPECT_EQ(mem_peek16(0x16002), 0xFFFF);
    EXPECT_EQ(mem_peek16(0x16004), 0xFFFF);
}

TEST_F(Blitter, SizeFieldsOfZero) {
    // Height 0 is 1,024 rows of one word; width 0 is one row of 64 words.
    for (uint16_t size : {uint16_t{0x0001}, uint16_t{0x0040}}) {
        for (uint32_t i = 0; i < 0x900; i += 2) mem_poke16(0x16000 + i, 0);
        load_and_run(AreaSetup{0x01FF, 0, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x16000, 1, 1});
        reg(0x054, 0x0001);
        reg(0x056, 0x6000);
        reg(0x058, size);
        uint32_t words = size == 0x0001 ? 1024 : 64;
        EXPECT_EQ(chip_state.bltdpt, 0x16000 + 2 * words) << size;
        EXPECT_EQ(mem_peek16(0x16000 + 2 * (words - 1)), 0xFFFF);
        EXPECT_EQ(mem_peek16(0x16000 + 2 * words), 0x0000);
    }
}

TEST_F(Blitter, WithoutDestinationOnlyZeroIsReported) {
    put_words(0x10000, {0x0000, 0x0010});
    put_words(0x16000, {0x5555, 0x5555});
    load_and_run(AreaSetup{0x08F0, 0, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0x10000, 0, 0, 0x16000, 1, 2});
    EXPECT_EQ(chip_state.blit_zero, 0);
    EXPECT_EQ(mem_peek16(0x16000), 0x5555);
    EXPECT_EQ(chip_read(0x002) & 0x2000, 0);
    load_and_run(AreaSetup{0x08F0, 0, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0x10000, 0, 0, 0x16000, 1, 1});
    EXPECT_EQ(chip_state.blit_zero, 1);
    EXPECT_EQ(chip_read(0x002) & 0x2000, 0x2000);
    EXPECT_EQ(chip_state.intreq & 0x40, 0x40);
}

TEST_F(Blitter, EndRegistersHoldTheLastWords) {
    put_words(0x10000, {0x1111, 0x2222, 0x3333});
    put_words(0x12000, {0x4444, 0x5555, 0x6666});
    load_and_run(AreaSetup{0x0CF0, 0, 0x0000, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x10000, 0x12000, 0, 0x16000, 1, 3});
    EXPECT_EQ(chip_state.bltadat, 0x3333);  // unmasked
    EXPECT_EQ(chip_state.bltbdat, 0x6666);
}

TEST_F(Blitter, AddressesWrapInsideTwoMegabytes) {
    // A destination at the very end of the first 2 MB wraps to address 0.
    load_and_run(AreaSetup{0x01FF, 0, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1FFFFE, 1, 2});
    EXPECT_EQ(mem_peek16(0x1FFFFE), 0xFFFF);
    EXPECT_EQ(mem_peek16(0x000000), 0xFFFF);
    EXPECT_EQ(mem_peek16(0x200000), 0x0000);
    EXPECT_EQ(chip_state.bltdpt, 0x000002u);
    // Large negative modulos in descending mode stay inside too.
    load_and_run(AreaSetup{0x0FCA, 0x0002, 0xFFFF, 0xFFFF, 0, 0, 0, -32768, -32768, -32768, -32768, 0x10, 0x20, 0x30,
                           0x40, 1023, 63});
    EXPECT_LT(chip_state.bltdpt, 0x200000u);
}

// ---- Line mode -----------------------------------------------------------

constexpr uint32_t kPlane = 0x18000;
constexpr int kRowBytes = 40;

static bool pixel(int x, int y) {
    return (mem_peek8(kPlane + y * kRowBytes + x / 8) >> (7 - x % 8)) & 1;
}

// Sets up a line from (x0, y0) to (x1, y1) with the usual octant registers and
// LF $CA (the pixel where A is 1, the screen elsewhere), solid texture.
static void draw_line(int x0, int y0, int x1, int y1, bool single) {
    int dx = x1 - x0, dy = y1 - y0;
    int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    bool x_major = adx >= ady;
    int major = x_major ? adx : ady, minor = x_major ? ady : adx;
    uint16_t con1 = 1;
    if (x_major) {
        con1 |= 0x10;                  // SUD: step horizontally every pixel
        if (dx < 0) con1 |= 0x04;      // AUL: left
        if (dy < 0) con1 |= 0x08;      // SUL: up
    } else {
        if (dy < 0) con1 |= 0x04;      // AUL: up
        if (dx < 0) con1 |= 0x08;      // SUL: left
    }
    if (single) con1 |= 0x02;
    // The usual doubled terms: the modulo and pointer registers keep even values.
    int error = 4 * minor - 2 * major;
    if (error < 0) con1 |= 0x40;
    reg(0x040, static_cast<uint16_t>(((x0 & 15) << 12) | 0x0BCA));
    reg(0x042, con1);
    reg(0x074, 0x8000);
    reg(0x072, 0xFFFF);
    reg(0x044, 0xFFFF);
    reg(0x046, 0xFFFF);
    reg(0x060, kRowBytes);
    reg(0x066, kRowBytes);
    reg(0x062, static_cast<uint16_t>(4 * minor));
    reg(0x064, static_cast<uint16_t>(4 * (minor - major)));
    reg(0x050, 0);
    reg(0x052, static_cast<uint16_t>(error));
    uint32_t start = kPlane + y0 * kRowBytes + (x0 / 16) * 2;
    reg(0x048, static_cast<uint16_t>(start >> 16));
    reg(0x04A, static_cast<uint16_t>(start));
    reg(0x054, static_cast<uint16_t>(start >> 16));
    reg(0x056, static_cast<uint16_t>(start));
    reg(0x058, static_cast<uint16_t>(((major + 1) << 6) | 2));
}

// Reference: the integer midpoint line over pixel coordinates.
static std::vector<std::pair<int, int>> reference_line(int x0, int y0, int x1, int y1, bool single) {
    std::vector<std::pair<int, int>> out;
    int dx = x1 - x0, dy = y1 - y0;
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    int adx = dx * sx, ady = dy * sy;
    bool x_major = adx >= ady;
    int major = x_major ? adx : ady, minor = x_major ? ady : adx;
    int e = 2 * minor - major;
    int x = x0, y = y0;
    int last_y = -1;
    for (int i = 0; i <= major; ++i) {
        if (!single || y != last_y) out.push_back({x, y});
        last_y = y;
        bool minor_step = e >= 0;
        if (x_major) {
            x += sx;
            if (minor_step) y += sy;
        } else {
            y += sy;
            if (minor_step) x += sx;
        }
        e += minor_step ? 2 * (minor - major) : 2 * minor;
    }
    return out;
}

struct LineCase {
    int x0, y0, x1, y1;
    bool single;
};

static void PrintTo(const LineCase& l, std::ostream* os) {
    *os << l.x0 << "," << l.y0 << "_to_" << l.x1 << "," << l.y1 << (l.single ? "_single" : "");
}

class LineBlit : public ChipTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineBlit, DrawsTheReferencePixels) {
    const LineCase& l = GetParam();
    for (uint32_t i = 0; i < 200 * kRowBytes; ++i) mem_poke8(kPlane + i, 0);
    draw_line(l.x0, l.y0, l.x1, l.y1, l.single);
    std::vector<std::vector<bool>> expect(200, std::vector<bool>(320, false));
    for (auto [x, y] : reference_line(l.x0, l.y0, l.x1, l.y1, l.single)) expect[y][x] = true;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(pixel(x, y), expect[y][x]) << "x " << x << " y " << y;
    EXPECT_EQ(chip_state.blit_zero, 0);
    EXPECT_EQ(chip_state.intreq & 0x40, 0x40);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineBlit,
                         ::testing::Values(LineCase{3, 5, 60, 20, false}, LineCase{60, 20, 3, 5, false},
                                           LineCase{10, 10, 17, 90, false}, LineCase{100, 150, 90, 10, false},
                                           LineCase{14, 40, 200, 40, false}, LineCase{31, 7, 31, 70, false},
                                           LineCase{5, 5, 80, 25, true}, LineCase{300, 190, 200, 100, true}));

TEST_F(Blitter, LineOfOnePixelStepsTheRegistersOnce) {
    for (uint32_t i = 0; i < 8 * kRowBytes; ++i) mem_poke8(kPlane + i, 0);
    reg(0x040, static_cast<uint16_t>((15 << 12) | 0x0BCA));
    reg(0x042, 0x0051);  // line, SUD (x-major), right and down, SIGN: error negative
    reg(0x074, 0x8000);
    reg(0x072, 0xFFFF);
    reg(0x060, kRowBytes);
    reg(0x062, 4);                // BLTBMOD, added while the error is negative
    reg(0x064, static_cast<uint16_t>(-6));
    reg(0x050, 0x0003);           // the high word of BLTAPT stays
    reg(0x052, 0xFFFE);           // error -2
    reg(0x048, static_cast<uint16_t>(kPlane >> 16));
    reg(0x04A, static_cast<uint16_t>(kPlane));
    reg(0x058, (1 << 6) | 2);
    EXPECT_TRUE(pixel(15, 0));
    EXPECT_EQ(mem_peek16(kPlane), 0x0001);
    EXPECT_EQ(mem_peek16(kPlane + 2), 0x0000);
    EXPECT_EQ(chip_state.bltcon0 >> 12, 0);    // pixel 15 -> pixel 0 of the next word
    EXPECT_EQ(chip_state.bltcpt, kPlane + 2);  // no row step: the error was negative
    EXPECT_EQ(chip_state.bltdpt, kPlane + 2);
    EXPECT_EQ(chip_state.bltapt, 0x00030002u);  // -2 + 4
    EXPECT_EQ(chip_state.bltcon1 & 0x40, 0);    // the new error is not negative
}

}  // namespace
