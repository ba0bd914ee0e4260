// The blitter: a BLTSIZE write carries out the whole blit at once, area or line,
// leaves the registers as the hardware leaves them, charges the CPU 4 cycles and
// requests the blit-finished interrupt. Every address is masked into the first
// 2 MB (even), so no register value reaches outside emulated memory; the fast
// area loops take only blits whose every address is already there, and give the
// same words and registers as the general loop.
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "machine/blitter.h"
#include "machine/chips.h"
#include "machine/cpu.h"
#include "machine/memory.h"

static constexpr uint32_t kDmaMask = 0x1FFFFE;

static inline uint16_t blt_read(uint32_t address) {
    uint32_t a = address & kDmaMask;
    return static_cast<uint16_t>((memory.bytes[a] << 8) | memory.bytes[a + 1]);
}

static inline void blt_write(uint32_t address, uint16_t value) {
    uint32_t a = address & kDmaMask;
    mem_note_write(a, 2);
    memory.bytes[a] = static_cast<uint8_t>(value >> 8);
    memory.bytes[a + 1] = static_cast<uint8_t>(value);
}

// D for each bit position: bit (4a + 2b + c) of the minterm byte, chosen by a
// tree of selects on A, then B, then C over the eight minterm bits spread to
// whole words (terms[i] is $FFFF when LF bit i is set).
struct Minterm {
    uint32_t terms[8];
    explicit constexpr Minterm(uint32_t lf) : terms{} {
        for (int i = 0; i < 8; ++i) terms[i] = ((lf >> i) & 1) ? 0xFFFFu : 0u;
    }
};

static constexpr uint32_t select_bits(uint32_t s, uint32_t one, uint32_t zero) { return zero ^ ((one ^ zero) & s); }

static constexpr uint16_t minterm(const Minterm& m, uint32_t a, uint32_t b, uint32_t c) {
    const uint32_t* t = m.terms;
    uint32_t a1 = select_bits(b, select_bits(c, t[7], t[6]), select_bits(c, t[5], t[4]));
    uint32_t a0 = select_bits(b, select_bits(c, t[3], t[2]), select_bits(c, t[1], t[0]));
    return static_cast<uint16_t>(select_bits(a, a1, a0));
}

// Area fill of one byte, taken from its bit 0 upwards, for both carry states
// and both fill kinds: out[kind][carry][byte] is the filled byte with the carry
// out in bit 8. Kind 0 is exclusive, 1 inclusive.
namespace {
struct FillTable {
    uint16_t out[2][2][256];
    FillTable() {
        for (int kind = 0; kind < 2; ++kind)
            for (int carry_in = 0; carry_in < 2; ++carry_in)
                for (int b = 0; b < 256; ++b) {
                    int carry = carry_in;
                    int r = 0;
                    for (int i = 0; i < 8; ++i) {
                        int bit = (b >> i) & 1;
                        carry ^= bit;
                        int o = kind == 0 ? carry : (bit | carry);
                        r |= o << i;
                    }
                    out[kind][carry_in][b] = static_cast<uint16_t>(r | (carry << 8));
                }
    }
};
const FillTable fill_table;
}  // namespace

// What both area loops take from the registers: the shifts and the step as the
// direction has them, the modulos turned with the direction, and the masks.
struct AreaSetup {
    uint32_t a_shift, b_shift, step, amod, bmod, cmod, dmod, first_mask, last_mask;
};

template <bool Desc>
static AreaSetup area_setup(const ChipState& c) {
    const uint32_t ash = c.bltcon0 >> 12, bsh = c.bltcon1 >> 12;
    auto mod = [](int16_t m) {
        uint32_t v = static_cast<uint32_t>(static_cast<int32_t>(m));
        return Desc ? 0u - v : v;
    };
    AreaSetup s;
    s.a_shift = Desc ? 16 - ash : ash;
    s.b_shift = Desc ? 16 - bsh : bsh;
    s.step = Desc ? static_cast<uint32_t>(-2) : 2u;
    s.amod = mod(c.bltamod);
    s.bmod = mod(c.bltbmod);
    s.cmod = mod(c.bltcmod);
    s.dmod = mod(c.bltdmod);
    s.first_mask = c.bltafwm;
    s.last_mask = c.bltalwm;
    return s;
}

// One word's barrel shift: the word's bits joined with the previous word's of
// the same channel, shifted right (ascending) or left (descending).
template <bool Desc>
[[gnu::always_inline]] static inline uint32_t shift_in(uint32_t word, uint32_t prev, uint32_t shift) {
    return (Desc ? (((word << 16) | prev) >> shift) : (((prev << 16) | word) >> shift)) & 0xFFFF;
}

// The area loop, compiled once for each set of channels in use and each
// direction, so that the per-word work carries no tests of them.
template <bool UseA, bool UseB, bool UseC, bool UseD, bool Desc>
static void blit_area_loop(uint32_t height, uint32_t width) {
    ChipState& c = chip_state;
    const uint32_t con0 = c.bltcon0, con1 = c.bltcon1;
    const Minterm lf(con0 & 0xFF);
    const auto [a_shift, b_shift, step, amod, bmod, cmod, dmod, first_mask, last_mask] = area_setup<Desc>(c);
    const bool fill = con1 & 0x18;
    const int fill_kind = (con1 & 0x10) ? 0 : 1;  // exclusive wins when both are set
    const uint32_t fci = (con1 >> 2) & 1;

    uint32_t apt = c.bltapt, bpt = c.bltbpt, cpt = c.bltcpt, dpt = c.bltdpt;
    uint32_t a_data = c.bltadat, b_data = c.bltbdat, c_data = c.bltcdat;
    uint32_t prev_a = 0, prev_b = 0;
    uint32_t any = 0;

    for (uint32_t row = 0; row < height; ++row) {
        uint32_t carry = fci;
        for (uint32_t word = 0; word < width; ++word) {
            if (UseA) {
                a_data = blt_read(apt);
                apt += step;
            }
            if (UseB) {
                b_data = blt_read(bpt);
                bpt += step;
            }
            if (UseC) {
                c_data = blt_read(cpt);
                cpt += step;
            }
            uint32_t a = a_data;
            if (word == 0) a &= first_mask;
            if (word == width - 1) a &= last_mask;
            uint32_t a_shifted = shift_in<Desc>(a, prev_a, a_shift);
            uint32_t b_shifted = shift_in<Desc>(b_data, prev_b, b_shift);
            prev_a = a;
            prev_b = b_data;
            uint32_t d = minterm(lf, a_shifted, b_shifted, c_data);
            if (fill) {
                uint32_t lo = fill_table.out[fill_kind][carry][d & 0xFF];
                carry = lo >> 8;
                uint32_t hi = fill_table.out[fill_kind][carry][d >> 8];
                carry = hi >> 8;
                d = (lo & 0xFF) | ((hi & 0xFF) << 8);
            }
            any |= d;
            if (UseD) {
                blt_write(dpt, static_cast<uint16_t>(d));
                dpt += step;
            }
        }
        if (UseA) apt += amod;
        if (UseB) bpt += bmod;
        if (UseC) cpt += cmod;
        if (UseD) dpt += dmod;
    }

    c.bltapt = apt & kDmaMask;
    c.bltbpt = bpt & kDmaMask;
    c.bltcpt = cpt & kDmaMask;
    c.bltdpt = dpt & kDmaMask;
    c.bltadat = static_cast<uint16_t>(a_data);
    c.bltbdat = static_cast<uint16_t>(b_data);
    c.bltcdat = static_cast<uint16_t>(c_data);
    c.blit_zero = any == 0;
}

using AreaLoop = void (*)(uint32_t, uint32_t);

template <unsigned Index>
static constexpr AreaLoop area_loop_for() {
    return blit_area_loop<(Index & 8) != 0, (Index & 4) != 0, (Index & 2) != 0, (Index & 1) != 0, (Index & 16) != 0>;
}

template <unsigned... I>
static constexpr auto make_area_loops(std::integer_sequence<unsigned, I...>) {
    return std::array<AreaLoop, sizeof...(I)>{area_loop_for<I>()...};
}

// Indexed by DESC << 4 | USEA << 3 | USEB << 2 | USEC << 1 | USED.
static constexpr auto area_loops = make_area_loops(std::make_integer_sequence<unsigned, 32>{});

// A big-endian word at p, as one host load and store.
static inline uint32_t load_word(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    if constexpr (std::endian::native == std::endian::little) v = static_cast<uint16_t>((v >> 8) | (v << 8));
    return v;
}

static inline void store_word(uint8_t* p, uint32_t value) {
    uint16_t v = static_cast<uint16_t>(value);
    if constexpr (std::endian::native == std::endian::little) v = static_cast<uint16_t>((v >> 8) | (v << 8));
    mem_note_write(static_cast<uint32_t>(p - memory.bytes), 2);
    std::memcpy(p, &v, 2);
}

// The fast area loop: no fill, and every address the blit visits already inside
// the first 2 MB, so that it needs no mask (the caller checks that). Words are
// read and written in the same order as above, word by word, so that a
// destination over a source sees the same words. Lf >= 0 compiles the minterm in,
// which folds its tree of selects down to the few operations that minterm needs
// (LF $CA becomes C ^ ((B ^ C) & A)); Lf < 0 takes the minterm from BLTCON0.
// Width > 0 compiles the row's width in (the caller passes only that width):
// the row becomes straight code, each word with its own A mask, for the narrow
// blits of the game's objects; Width 0 loops over the words and puts the first
// and last word masks on by a count of the words left in the row. Unshifted
// compiles in shifts of 0 for A and B (the caller checks that), which leaves the
// words as they are read and carries nothing from one word to the next.
template <bool UseA, bool UseB, bool UseC, bool UseD, bool Desc, int Lf, unsigned Width = 0, bool Unshifted = false>
static void blit_area_fast(uint32_t height, uint32_t width) {
    ChipState& c = chip_state;
    uint8_t* const mem = memory.bytes;
    const uint32_t con0 = c.bltcon0;
    const Minterm lf(Lf >= 0 ? static_cast<uint32_t>(Lf) : con0 & 0xFF);
    // Named copies, not a structured binding: the lambda below uses them, and
    // some compilers do not yet let a lambda capture a binding.
    const AreaSetup setup = area_setup<Desc>(c);
    const uint32_t a_shift = setup.a_shift, b_shift = setup.b_shift, step = setup.step;
    const uint32_t amod = setup.amod, bmod = setup.bmod, cmod = setup.cmod, dmod = setup.dmod;
    const uint32_t first_mask = setup.first_mask, last_mask = setup.last_mask;

    uint32_t apt = c.bltapt, bpt = c.bltbpt, cpt = c.bltcpt, dpt = c.bltdpt;
    uint32_t a_data = c.bltadat, b_data = c.bltbdat, c_data = c.bltcdat;
    uint32_t prev_a = 0, prev_b = 0;
    uint32_t any = 0;

    // One word of the row, with the A mask that its place in the row takes.
    auto word = [&](uint32_t a_mask) __attribute__((always_inline)) {
        if (UseA) {
            a_data = load_word(mem + apt);
            apt += step;
        }
        if (UseB) {
            b_data = load_word(mem + bpt);
            bpt += step;
        }
        if (UseC) {
            c_data = load_word(mem + cpt);
            cpt += step;
        }
        uint32_t a = a_data & a_mask;
        uint32_t a_shifted = a, b_shifted = b_data;
        if (!Unshifted) {
            a_shifted = shift_in<Desc>(a, prev_a, a_shift);
            b_shifted = shift_in<Desc>(b_data, prev_b, b_shift);
        }
        prev_a = a;
        prev_b = b_data;
        uint32_t d = minterm(lf, a_shifted, b_shifted, c_data);
        any |= d;
        if (UseD) {
            store_word(mem + dpt, d);
            dpt += step;
        }
    };

    // The A mask of each word of a row of Width words.
    constexpr auto row_masks = [](uint32_t first, uint32_t last) {
        std::array<uint32_t, Width == 0 ? 1 : Width> m{};
        for (uint32_t i = 0; i < m.size(); ++i) m[i] = (i == 0 ? first : 0xFFFFu) & (i + 1 == m.size() ? last : 0xFFFFu);
        return m;
    };
    const auto masks = row_masks(first_mask, last_mask);

    for (uint32_t row = 0; row < height; ++row) {
        if constexpr (Width == 0) {
            uint32_t a_mask = first_mask;
            for (uint32_t left = width;;) {
                if (left == 1) a_mask &= last_mask;
                word(a_mask);
                if (--left == 0) break;
                a_mask = 0xFFFF;
            }
        } else {
            [&]<size_t... K>(std::index_sequence<K...>) { (word(masks[K]), ...); }(std::make_index_sequence<Width>{});
        }
        if (UseA) apt += amod;
        if (UseB) bpt += bmod;
        if (UseC) cpt += cmod;
        if (UseD) dpt += dmod;
    }

    c.bltapt = apt & kDmaMask;
    c.bltbpt = bpt & kDmaMask;
    c.bltcpt = cpt & kDmaMask;
    c.bltdpt = dpt & kDmaMask;
    c.bltadat = static_cast<uint16_t>(a_data);
    c.bltbdat = static_cast<uint16_t>(b_data);
    c.bltcdat = static_cast<uint16_t>(c_data);
    c.blit_zero = any == 0;
}

// Four big-endian words at p as one host load, the first in bits 63-48.
static inline uint64_t load_four_words(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
}

// The minterm of LF over four words at once, bit for bit as minterm().
template <uint32_t Lf>
static constexpr uint64_t minterm_words(uint64_t a, uint64_t b, uint64_t c) {
    constexpr auto t = [](int i) { return ((Lf >> i) & 1) ? ~uint64_t{0} : uint64_t{0}; };
    auto sel = [](uint64_t s, uint64_t one, uint64_t zero) { return zero ^ ((one ^ zero) & s); };
    uint64_t a1 = sel(b, sel(c, t(7), t(6)), sel(c, t(5), t(4)));
    uint64_t a0 = sel(b, sel(c, t(3), t(2)), sel(c, t(1), t(0)));
    return sel(a, a1, a0);
}

// How a blit shifts A and B: neither, both by the same count, or each by its own.
enum class Shifts { kNone, kSame, kEach };

// Ascending rows taken four words at a time, each group of words as one 64-bit
// value per channel (its first word in bits 63-48): one load for each source,
// one shift for A and B that brings in the last word of the group before, one
// minterm and one store of D. A group's sources are read before its D is
// written, which the caller allows only when no source reads a word that the
// group's D has written before it (see rows_at_once). A load reaches up to three
// words past the row, still inside the host memory, and their bits go unused.
// Width 2 to 4 compiles the row's width in, a row being one group; Width 0
// takes it from the caller, the last group of a row having one to four words.
// CAtD compiles in C and D on the same words (the caller checks that their
// pointers and modulos are the same), which then step one pointer.
template <bool UseA, bool UseB, bool UseC, bool UseD, int Lf, unsigned Width, Shifts Shift, bool CAtD = false>
static void blit_area_rows(uint32_t height, uint32_t width) {
    constexpr bool Unshifted = Shift == Shifts::kNone;
    static_assert((Width == 0 || (Width >= 2 && Width <= 4)) && Lf >= 0);
    ChipState& c = chip_state;
    uint8_t* const mem = memory.bytes;
    constexpr uint64_t kAll = ~uint64_t{0};
    constexpr uint64_t kTop = uint64_t{0xFFFF} << 48;
    if (Width != 0) width = Width;
    const uint32_t groups = (width + 3) / 4;
    const uint32_t last_words = width - 4 * (groups - 1);
    const uint32_t below = 64 - 16 * last_words;  // the bits under the row's last word
    const uint64_t last_group = kAll << below;
    const uint32_t a_shift = Unshifted ? 0 : c.bltcon0 >> 12;
    const uint32_t b_shift = Shift == Shifts::kEach ? c.bltcon1 >> 12 : a_shift;
    const uint64_t first_mask = ~(uint64_t{0xFFFFu ^ c.bltafwm} << 48);
    const uint64_t last_mask = last_group & ~(uint64_t{0xFFFFu ^ c.bltalwm} << below);
    // The pointers as 64-bit offsets, which index memory without a widening
    // step and keep the low bits that the registers get back.
    const uint64_t amod = static_cast<uint64_t>(int64_t{c.bltamod});
    const uint64_t bmod = static_cast<uint64_t>(int64_t{c.bltbmod});
    const uint64_t cmod = static_cast<uint64_t>(int64_t{c.bltcmod});
    const uint64_t dmod = static_cast<uint64_t>(int64_t{c.bltdmod});
    uint64_t apt = c.bltapt, bpt = c.bltbpt, cpt = c.bltcpt, dpt = c.bltdpt;
    // A channel that is off gives its data register's word again and again.
    constexpr uint64_t kEveryWord = 0x0001000100010001;
    uint64_t a_group = c.bltadat * kEveryWord, b_group = c.bltbdat * kEveryWord, c_group = c.bltcdat * kEveryWord;
    uint64_t prev_a = 0, prev_b = 0;  // the last word of the group before, in bits 63-48
    uint64_t any = 0;

    // A group shifted right, the word before it coming in from the top.
    auto shifted = [](uint64_t group, uint64_t prev, uint32_t shift) {
        return Unshifted ? group : (group >> shift) | (prev << (16 - shift));
    };
    // One group of `words` words, its A words under a_mask and its D words
    // those under keep.
    auto group = [&](uint32_t words, uint64_t a_mask, uint64_t keep) __attribute__((always_inline)) {
        const uint32_t bytes = 2 * words;
        if (UseA) {
            a_group = load_four_words(mem + apt);
            apt += bytes;
        }
        if (UseB) {
            b_group = load_four_words(mem + bpt);
            bpt += bytes;
        }
        if (UseC) {
            c_group = load_four_words(mem + (CAtD ? dpt : cpt));
            cpt += bytes;
        }
        const uint64_t a = a_group & a_mask;
        const uint64_t d = minterm_words<static_cast<uint32_t>(Lf)>(shifted(a, prev_a, a_shift),
                                                                   shifted(b_group, prev_b, b_shift), c_group);
        prev_a = (a << (16 * (words - 1))) & kTop;
        prev_b = (b_group << (16 * (words - 1))) & kTop;
        any |= Width == 0 ? d & keep : d;
        if (UseD) {
            uint64_t out = d;
            if (Width == 0 && keep != kAll) out = (d & keep) | (load_four_words(mem + dpt) & ~keep);
            if constexpr (std::endian::native == std::endian::little) out = __builtin_bswap64(out);
            mem_note_write(dpt, Width == 0 ? 8 : 2 * Width);
            std::memcpy(mem + dpt, &out, Width == 0 ? 8 : 2 * Width);
            dpt += bytes;
        }
    };

    for (uint32_t rows = height; rows != 0; --rows) {
        if (Width != 0) {
            group(Width, first_mask & last_mask, last_group);
        } else {
            uint64_t a_mask = first_mask;
            for (uint32_t left = groups; left > 1; --left) {
                group(4, a_mask, kAll);
                a_mask = kAll;
            }
            group(last_words, a_mask & last_mask, last_group);
        }
        apt += amod;
        bpt += bmod;
        cpt += cmod;
        dpt += dmod;
    }

    c.bltapt = static_cast<uint32_t>(UseA ? apt : c.bltapt) & kDmaMask;
    c.bltbpt = static_cast<uint32_t>(UseB ? bpt : c.bltbpt) & kDmaMask;
    c.bltcpt = static_cast<uint32_t>(UseC ? (CAtD ? dpt : cpt) : c.bltcpt) & kDmaMask;
    c.bltdpt = static_cast<uint32_t>(UseD ? dpt : c.bltdpt) & kDmaMask;
    if (UseA) c.bltadat = static_cast<uint16_t>(a_group >> below);
    if (UseB) c.bltbdat = static_cast<uint16_t>(b_group >> below);
    if (UseC) c.bltcdat = static_cast<uint16_t>(c_group >> below);
    // With a fixed width, any has taken whole groups, the bits under the row too.
    c.blit_zero = (Width == 0 ? any : any & last_group) == 0;
}

template <unsigned Index>
static constexpr AreaLoop fast_loop_for() {
    return blit_area_fast<(Index & 8) != 0, (Index & 4) != 0, (Index & 2) != 0, (Index & 1) != 0, (Index & 16) != 0,
                          -1>;
}

template <unsigned... I>
static constexpr auto make_fast_loops(std::integer_sequence<unsigned, I...>) {
    return std::array<AreaLoop, sizeof...(I)>{fast_loop_for<I>()...};
}

// Indexed as area_loops, with the minterm from BLTCON0.
static constexpr auto fast_loops = make_fast_loops(std::make_integer_sequence<unsigned, 32>{});

// The channel sets and minterms that the game's drawing writes to BLTCON0
// (bits 11-0), each with the minterm compiled in: copy and fill from A, the
// cookie cut with and without the mask channel, clearing C under a mask or a
// rectangle, and the ORs of an image's planes into its mask.
template <unsigned Con0, bool Desc, unsigned Width = 0, bool Unshifted = false>
static constexpr AreaLoop common_loop() {
    return blit_area_fast<(Con0 & 0x800) != 0, (Con0 & 0x400) != 0, (Con0 & 0x200) != 0, (Con0 & 0x100) != 0, Desc,
                          static_cast<int>(Con0 & 0xFF), Width, Unshifted>;
}

template <unsigned Con0, unsigned Width, Shifts Shift>
static constexpr AreaLoop common_loop_rows(bool c_at_d) {
    constexpr bool kUseC = (Con0 & 0x200) != 0, kUseD = (Con0 & 0x100) != 0;
    if constexpr (kUseC && kUseD) {
        if (c_at_d)
            return blit_area_rows<(Con0 & 0x800) != 0, (Con0 & 0x400) != 0, true, true, static_cast<int>(Con0 & 0xFF),
                                  Width, Shift, true>;
    }
    return blit_area_rows<(Con0 & 0x800) != 0, (Con0 & 0x400) != 0, kUseC, kUseD, static_cast<int>(Con0 & 0xFF), Width,
                          Shift>;
}

template <unsigned Con0, unsigned Width>
static constexpr AreaLoop common_loop_narrow(Shifts shifts, bool rows, bool c_at_d) {
    if constexpr (Width != 1) {
        if (rows) {
            switch (shifts) {
            case Shifts::kNone: return common_loop_rows<Con0, Width, Shifts::kNone>(c_at_d);
            case Shifts::kSame: return common_loop_rows<Con0, Width, Shifts::kSame>(c_at_d);
            case Shifts::kEach: return common_loop_rows<Con0, Width, Shifts::kEach>(c_at_d);
            }
        }
    }
    if constexpr (Width == 0) return common_loop<Con0, false>();
    return shifts == Shifts::kNone ? common_loop<Con0, false, Width, true>() : common_loop<Con0, false, Width>();
}

// The objects the game draws are one to four words wide; ascending blits of
// those widths have loops of their own, and of those the ones that shift
// neither A nor B. Ascending rows of two words or more go through
// blit_area_rows when rows_at_once allows it.
template <unsigned Con0, bool Desc>
static AreaLoop common_loop_width(uint32_t width, Shifts shifts, bool rows, bool c_at_d) {
    if (Desc) return common_loop<Con0, Desc>();
    switch (width) {
    case 1: return common_loop_narrow<Con0, 1>(shifts, rows, c_at_d);
    case 2: return common_loop_narrow<Con0, 2>(shifts, rows, c_at_d);
    case 3: return common_loop_narrow<Con0, 3>(shifts, rows, c_at_d);
    case 4: return common_loop_narrow<Con0, 4>(shifts, rows, c_at_d);
    default: return common_loop_narrow<Con0, 0>(shifts, rows, c_at_d);
    }
}

template <bool Desc>
static AreaLoop common_loop_for(uint32_t con0, uint32_t con1, uint32_t width, bool rows, bool c_at_d) {
    const Shifts shifts = ((con0 | con1) & 0xF000) == 0   ? Shifts::kNone
                          : ((con0 ^ con1) & 0xF000) == 0 ? Shifts::kSame
                                                          : Shifts::kEach;
    switch (con0 & 0x0FFF) {
    case 0x9F0: return common_loop_width<0x9F0, Desc>(width, shifts, rows, c_at_d);
    case 0x1F0: return common_loop_width<0x1F0, Desc>(width, shifts, rows, c_at_d);
    case 0xFCA: return common_loop_width<0xFCA, Desc>(width, shifts, rows, c_at_d);
    case 0x7CA: return common_loop_width<0x7CA, Desc>(width, shifts, rows, c_at_d);
    case 0x3CA: return common_loop_width<0x3CA, Desc>(width, shifts, rows, c_at_d);
    case 0xB0A: return common_loop_width<0xB0A, Desc>(width, shifts, rows, c_at_d);
    case 0x30A: return common_loop_width<0x30A, Desc>(width, shifts, rows, c_at_d);
    case 0xFFE: return common_loop_width<0xFFE, Desc>(width, shifts, rows, c_at_d);
    case 0xBFA: return common_loop_width<0xBFA, Desc>(width, shifts, rows, c_at_d);
    default: return nullptr;
    }
}

// Whether every word a channel visits, at start + row * (width * step + modulo)
// + word * step, lies inside the first 2 MB as counted and at an even address, so
// that masking it would change nothing. The extremes are on the first and the
// last row. (A line blit can leave BLTAPT odd.)
MACHINE_INLINE static bool stays_inside(uint32_t start, int16_t modulo, uint32_t height, uint32_t width, bool desc) {
    if ((start | static_cast<uint16_t>(modulo)) & 1) return false;
    const int64_t row = 2 * static_cast<int64_t>(width) + modulo;
    const int64_t last_row = row * static_cast<int64_t>(height - 1);
    int64_t low = last_row < 0 ? last_row : 0;
    int64_t high = (last_row > 0 ? last_row : 0) + 2 * static_cast<int64_t>(width - 1);
    if (desc) {
        const int64_t l = low;
        low = -high;
        high = -l;
    }
    return static_cast<int64_t>(start) + low >= 0 && static_cast<int64_t>(start) + high <= static_cast<int64_t>(kDmaMask);
}

// Whether an ascending blit may read each group of four words of its sources
// before writing the group's D (blit_area_rows): no source word that a group
// reads after writing a D word lies at that D word. Source word j of a row lies
// at D word k when the source's row start is 2 * (k - j) bytes from D's; with
// j > k in one group that distance is -2 to -6, or to -2 * (width - 1) in a
// narrower row. Each distance moves by the same step each row, so stays
// between its values on the first and the last row.
static bool rows_at_once(const ChipState& c, uint32_t height, uint32_t width) {
    if (!(c.bltcon0 & 0x100)) return true;
    const int64_t rows = static_cast<int64_t>(height) - 1;
    const int64_t nearest = -2 * (static_cast<int64_t>(width < 4 ? width : 4) - 1);
    auto apart = [&](uint32_t pt, int16_t modulo) {
        const int64_t first = static_cast<int64_t>(pt) - static_cast<int64_t>(c.bltdpt);
        const int64_t last = first + rows * (static_cast<int64_t>(modulo) - c.bltdmod);
        const int64_t low = first < last ? first : last, high = first < last ? last : first;
        return high < nearest || low > -2;
    };
    return (!(c.bltcon0 & 0x800) || apart(c.bltapt, c.bltamod)) &&
           (!(c.bltcon0 & 0x400) || apart(c.bltbpt, c.bltbmod)) &&
           (!(c.bltcon0 & 0x200) || apart(c.bltcpt, c.bltcmod));
}

static void blit_area(uint32_t height, uint32_t width, bool fast_paths) {
    const ChipState& c = chip_state;
    const uint32_t con0 = c.bltcon0, con1 = c.bltcon1;
    const bool desc = con1 & 2;
    unsigned index = ((con0 >> 8) & 0xF) | ((con1 & 2u) << 3);
    if (fast_paths && (con1 & 0x18) == 0 &&
        (!(con0 & 0x800) || stays_inside(c.bltapt, c.bltamod, height, width, desc)) &&
        (!(con0 & 0x400) || stays_inside(c.bltbpt, c.bltbmod, height, width, desc)) &&
        (!(con0 & 0x200) || stays_inside(c.bltcpt, c.bltcmod, height, width, desc)) &&
        (!(con0 & 0x100) || stays_inside(c.bltdpt, c.bltdmod, height, width, desc))) {
        const bool c_at_d = c.bltcpt == c.bltdpt && c.bltcmod == c.bltdmod;
        AreaLoop loop = desc ? common_loop_for<true>(con0, con1, width, false, false)
                             : common_loop_for<false>(con0, con1, width, rows_at_once(c, height, width), c_at_d);
        (loop ? loop : fast_loops[index])(height, width);
        return;
    }
    area_loops[index](height, width);
}

static inline uint16_t rotl16(uint32_t v, uint32_t n) {
    n &= 15;
    v &= 0xFFFF;
    return static_cast<uint16_t>(((v << n) | (v >> (16 - n))) & 0xFFFF);
}

static void blit_line(uint32_t height) {
    ChipState& c = chip_state;
    const uint32_t con1 = c.bltcon1;
    const Minterm lf(c.bltcon0 & 0xFF);
    const bool sud = con1 & 0x10, sul = con1 & 0x08, aul = con1 & 0x04, sing = con1 & 0x02;
    const uint32_t row_bytes = static_cast<uint32_t>(static_cast<int32_t>(c.bltcmod));
    uint32_t p = c.bltcon0 >> 12;
    uint32_t address = c.bltcpt;
    uint16_t error = static_cast<uint16_t>(c.bltapt);
    bool negative = con1 & 0x40;
    uint16_t texture = rotl16(c.bltbdat, con1 >> 12);
    bool same_row = false;
    uint32_t any = 0;

    auto move_horizontal = [&](bool left) {
        if (left) {
            if (p == 0) {
                p = 15;
                address -= 2;
            } else {
                p -= 1;
            }
        } else if (p == 15) {
            p = 0;
            address += 2;
        } else {
            p += 1;
        }
    };
    auto move_vertical = [&](bool up) { address = up ? address - row_bytes : address + row_bytes; };

    for (uint32_t i = 0; i < height; ++i) {
        uint32_t a = (static_cast<uint32_t>(c.bltadat) >> p) & 0xFFFF;
        uint32_t b = (texture & 0x8000) ? 0xFFFF : 0;
        uint32_t cw = blt_read(address);
        if (sing && same_row) a = 0;
        uint16_t d = minterm(lf, a, b, cw);
        blt_write(address, d);
        any |= d;
        if (sud) {
            move_horizontal(aul);
            if (!negative) move_vertical(sul);
            same_row = negative;
        } else {
            move_vertical(aul);
            if (!negative) move_horizontal(sul);
            same_row = false;
        }
        error = static_cast<uint16_t>(error + static_cast<uint16_t>(negative ? c.bltbmod : c.bltamod));
        negative = error & 0x8000;
        texture = rotl16(texture, 1);
    }

    c.bltcpt = address & kDmaMask;
    c.bltdpt = address & kDmaMask;
    c.bltapt = (c.bltapt & 0xFFFF0000u) | error;
    c.bltcon0 = static_cast<uint16_t>((c.bltcon0 & 0x0FFF) | (p << 12));
    c.bltcon1 = static_cast<uint16_t>((c.bltcon1 & ~0x0040u) | (negative ? 0x0040u : 0u));
    c.blit_zero = any == 0;
}

static void run_blit(bool fast_paths) {
    ChipState& c = chip_state;
    uint16_t size = c.regs[0x058 / 2];
    uint32_t height = size >> 6;
    if (height == 0) height = 1024;
    if (c.bltcon1 & 1) {
        blit_line(height);
    } else {
        uint32_t width = size & 0x3F;
        if (width == 0) width = 64;
        blit_area(height, width, fast_paths);
    }
    cpu.cycles += 4;
    chip_request_interrupt(0x0040);
}

void blitter_run() { run_blit(true); }

void blitter_run_general() { run_blit(false); }
