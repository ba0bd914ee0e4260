// The blitter's fast area loops against its general loop: over random
// registers and memory, with sources and destination on top of each other and
// pointers near both ends of the 2 MB wrap, a blit through blitter_run must
// leave memory and every register as the general loop leaves them.
#include <algorithm>
#include <array>
#include <random>

#include "chips_support.h"
#include "machine/blitter.h"

namespace {

using BlitterFastPaths = ChipTest;

// The memory a case may touch. Pointers start in the ranges below, near both
// ends of the 2 MB and in the middle, and no blit here reaches further than $800
// bytes from its start, so a blit that wraps below 0 stays in the top window and
// one past $1FFFFF in the bottom one.
struct Window {
    uint32_t start, size;
};
constexpr std::array<Window, 3> kWindows{{{0x000000, 0x2000}, {0x1FE000, 0x2000}, {0x00E000, 0x4000}}};
constexpr std::array<Window, 3> kPointerRanges{{{0x000000, 0x800}, {0x1FF800, 0x800}, {0x00F000, 0x2000}}};

struct Snapshot {
    std::array<std::vector<uint8_t>, 3> bytes;
    uint32_t apt, bpt, cpt, dpt;
    uint16_t adat, bdat, cdat, con0, con1, afwm, alwm, intreq;
    int16_t amod, bmod, cmod, dmod;
    int32_t zero;
    int64_t cycles;
};

Snapshot take() {
    const ChipState& c = chip_state;
    Snapshot s;
    for (size_t w = 0; w < kWindows.size(); ++w)
        s.bytes[w].assign(memory.bytes + kWindows[w].start, memory.bytes + kWindows[w].start + kWindows[w].size);
    s.apt = c.bltapt, s.bpt = c.bltbpt, s.cpt = c.bltcpt, s.dpt = c.bltdpt;
    s.adat = c.bltadat, s.bdat = c.bltbdat, s.cdat = c.bltcdat;
    s.con0 = c.bltcon0, s.con1 = c.bltcon1, s.afwm = c.bltafwm, s.alwm = c.bltalwm, s.intreq = c.intreq;
    s.amod = c.bltamod, s.bmod = c.bltbmod, s.cmod = c.bltcmod, s.dmod = c.bltdmod;
    s.zero = c.blit_zero;
    s.cycles = cpu.cycles;
    return s;
}

void restore(const Snapshot& s) {
    ChipState& c = chip_state;
    for (size_t w = 0; w < kWindows.size(); ++w)
        std::copy(s.bytes[w].begin(), s.bytes[w].end(), memory.bytes + kWindows[w].start);
    c.bltapt = s.apt, c.bltbpt = s.bpt, c.bltcpt = s.cpt, c.bltdpt = s.dpt;
    c.bltadat = s.adat, c.bltbdat = s.bdat, c.bltcdat = s.cdat;
    c.bltcon0 = s.con0, c.bltcon1 = s.con1, c.bltafwm = s.afwm, c.bltalwm = s.alwm, c.intreq = s.intreq;
    c.bltamod = s.amod, c.bltbmod = s.bmod, c.bltcmod = s.cmod, c.bltdmod = s.dmod;
    c.blit_zero = s.zero;
    cpu.cycles = s.cycles;
}

// The BLTCON0 forms the game's drawing writes (channels and minterm), which
// have loops of their own, and LF values chosen at random.
constexpr uint16_t kCommon[] = {0x9F0, 0x1F0, 0xFCA, 0x7CA, 0x3CA, 0xB0A, 0x30A, 0xFFE, 0xBFA};

TEST_F(BlitterFastPaths, LeaveMemoryAndRegistersAsTheGeneralLoop) {
    std::mt19937 rng(20261216);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    auto pointer_in = [&](const Window& w) { return (w.start + pick(w.size)) & ~1u; };
    for (int n = 0; n < 4000; ++n) {
        // Now and then memory all zero but for one word that a source reads
        // (below), so that the blit's zero flag turns on one word of D.
        const bool sparse = pick(8) == 0;
        for (const Window& w : kWindows)
            for (uint32_t i = 0; i < w.size; i += 4) mem_poke32(w.start + i, sparse ? 0 : rng());
        ChipState& c = chip_state;
        // A quarter of the cases shift neither A nor B, as the copies and fills do.
        const bool unshifted = pick(4) == 0;
        const uint32_t shifts = unshifted ? 0 : pick(0x10000) & 0xF000;
        const uint32_t b_shift = unshifted ? 0 : pick(0x10000) & 0xF000;
        c.bltcon0 = static_cast<uint16_t>(shifts | (pick(2) ? kCommon[pick(std::size(kCommon))] : pick(0x1000)));
        c.bltcon1 = static_cast<uint16_t>(b_shift | (pick(2) << 1) | (pick(10) == 0 ? pick(4) << 3 : 0) | (pick(2) << 2));
        c.bltafwm = static_cast<uint16_t>(pick(4) == 0 ? 0xFFFF : pick(0x10000));
        c.bltalwm = static_cast<uint16_t>(pick(4) == 0 ? 0xFFFF : pick(0x10000));
        c.bltadat = static_cast<uint16_t>(sparse ? 0 : rng());
        c.bltbdat = static_cast<uint16_t>(sparse ? 0 : rng());
        c.bltcdat = static_cast<uint16_t>(sparse ? 0 : rng());
        const uint32_t height = 1 + pick(12);
        const uint32_t width = pick(16) == 0 ? 64 : 1 + pick(6);
        // Modulos of -40 to 40, now and then one that skips the whole row back;
        // rarely odd, as only a direct store can leave them.
        int16_t* mods[4] = {&c.bltamod, &c.bltbmod, &c.bltcmod, &c.bltdmod};
        for (int16_t* m : mods) {
            int v = pick(8) == 0 ? -2 * static_cast<int>(width) : 2 * (static_cast<int>(pick(41)) - 20);
            if (pick(50) == 0) v += 1;
            *m = static_cast<int16_t>(v);
        }
        // Mostly all four pointers near one base, so that D runs over the
        // sources ahead of or behind them; sometimes each in its own window.
        const uint32_t base = pointer_in(kPointerRanges[pick(3)]);
        uint32_t* pts[4] = {&c.bltapt, &c.bltbpt, &c.bltcpt, &c.bltdpt};
        for (uint32_t* p : pts) {
            *p = pick(4) == 0 ? pointer_in(kPointerRanges[pick(3)]) : (base + 2 * (pick(65) - 32)) & 0x1FFFFE;
        }
        // Now and then C on D's words, as the cookie cut has them.
        if (pick(4) == 0) {
            c.bltcpt = c.bltdpt;
            c.bltcmod = c.bltdmod;
        }
        // Now and then a source a few words before or after D, where reading
        // words of a row before writing the D words ahead of them would read
        // what the general loop has already overwritten.
        if (pick(4) == 0) *pts[pick(3)] = (c.bltdpt + 2 * (static_cast<int>(pick(12)) - 8)) & 0x1FFFFE;
        // Now and then one channel placed so that its highest or lowest word,
        // found by walking the blit, lies just inside or just past one end.
        if (pick(3) == 0) {
            const int k = static_cast<int>(pick(4));
            const int64_t step = (c.bltcon1 & 2) ? -2 : 2;
            int64_t low = 0, high = 0, at = 0;
            for (uint32_t r = 0; r < height; ++r) {
                for (uint32_t w = 0; w < width; ++w, at += step) {
                    low = std::min(low, at);
                    high = std::max(high, at);
                }
                at += step > 0 ? *mods[k] : -*mods[k];
            }
            const int64_t target = pick(2) ? 0x1FFFFE + 2 * pick(2) - high : -2 * static_cast<int64_t>(pick(2)) - low;
            *pts[k] = static_cast<uint32_t>(target) & 0x1FFFFE;
        }
        if (sparse) mem_poke16((*pts[pick(3)] + 2 * pick(height * width)) & 0x1FFFFE, 1u << pick(16));
        if (pick(50) == 0) c.bltapt |= 1;  // a line blit leaves the error there
        c.regs[0x058 / 2] = static_cast<uint16_t>((height << 6) | (width & 63));

        const Snapshot before = take();
        blitter_run_general();
        const Snapshot expect = take();
        restore(before);
        blitter_run();
        const Snapshot got = take();

        SCOPED_TRACE(testing::Message() << "case " << n << std::hex << " con0 $" << before.con0 << " con1 $"
                                        << before.con1 << std::dec << " " << height << "x" << width);
        for (size_t w = 0; w < kWindows.size(); ++w) ASSERT_EQ(got.bytes[w], expect.bytes[w]) << "window " << w;
        ASSERT_EQ(got.apt, expect.apt);
        ASSERT_EQ(got.bpt, expect.bpt);
        ASSERT_EQ(got.cpt, expect.cpt);
        ASSERT_EQ(got.dpt, expect.dpt);
        ASSERT_EQ(got.adat, expect.adat);
        ASSERT_EQ(got.bdat, expect.bdat);
        ASSERT_EQ(got.cdat, expect.cdat);
        ASSERT_EQ(got.con0, expect.con0);
        ASSERT_EQ(got.con1, expect.con1);
        ASSERT_EQ(got.zero, expect.zero);
        ASSERT_EQ(got.intreq, expect.intreq);
        ASSERT_EQ(got.cycles, expect.cycles);
    }
}

}  // namespace
