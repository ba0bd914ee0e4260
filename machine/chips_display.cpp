// The copper and the line renderer. Both run once at the start of each raster
// line: the copper carries out its instructions for that line, then the whole line
// is drawn from the bitplanes with the register values that hold after it.
#include <cstring>

#include "machine/chips.h"
#include "machine/memory.h"

static constexpr uint32_t kDmaMask = 0x1FFFFE;
static constexpr int kCopperInstructionsPerLine = 512;

static inline uint16_t dma_word(uint32_t address) {
    uint32_t a = address & kDmaMask;
    return static_cast<uint16_t>((memory.bytes[a] << 8) | memory.bytes[a + 1]);
}

// The WAIT (and SKIP) vertical test: VE with bit 7 always included, so bit 8 of
// the line drops out and lines 256-312 compare as 0-56.
static inline uint32_t vertical_mask(uint16_t second) { return ((second >> 8) | 0x80u) & 0xFFu; }

static bool wait_is_over(uint32_t line) {
    const ChipState& c = chip_state;
    uint32_t mask = vertical_mask(c.wait_second);
    uint32_t masked_line = line & mask;
    uint32_t masked_vp = (c.wait_first >> 8) & mask;
    if (masked_line > masked_vp) return true;
    return masked_line == masked_vp && (c.wait_first & c.wait_second & 0xFEu) < 227;
}

// The first line after `line` on which the copper's current WAIT is over, or
// kLinesPerFrame when it is not over within the frame.
static uint32_t copper_wait_end(uint32_t line) {
    ChipState& c = chip_state;
    if (c.wait_memo_first == c.wait_first && c.wait_memo_second == c.wait_second && c.wait_from <= line &&
        line < c.wait_end)
        return c.wait_end;
    uint32_t end = line + 1;
    while (end < kLinesPerFrame && !wait_is_over(end)) ++end;
    c.wait_memo_first = c.wait_first;
    c.wait_memo_second = c.wait_second;
    c.wait_from = line;
    c.wait_end = end;
    return end;
}

uint32_t chip_next_busy_line() {
    const ChipState& c = chip_state;
    uint32_t busy = kLinesPerFrame;
    if ((c.dmacon & 0x0280) == 0x0280 && !c.copper_halted)
        busy = c.copper_waiting ? copper_wait_end(c.line) : c.line + 1;
    const CiaState& b = cias[1];
    if (!b.tod_halted) {
        // CIA-B's clock counts line starts.
        uint32_t ticks = (b.tod_alarm - b.tod) & 0xFFFFFF;
        if (ticks != 0 && ticks < busy - c.line) busy = c.line + ticks;
    }
    return busy;
}

void copper_run_line() {
    ChipState& c = chip_state;
    uint32_t line = c.line;
    for (int count = 0; count < kCopperInstructionsPerLine; ++count) {
        if (c.copper_waiting) {
            if (!wait_is_over(line)) return;
            c.copper_waiting = 0;
        }
        uint16_t first = dma_word(c.copper_pc);
        uint16_t second = dma_word(c.copper_pc + 2);
        c.copper_pc = (c.copper_pc & kDmaMask) + 4;
        if ((first & 1) == 0) {
            uint32_t reg = first & 0x1FE;
            if (reg < 0x40 || (reg < 0x80 && !c.copper_danger)) {
                c.copper_halted = 1;
                return;
            }
            // The chips are already at the copper's time: the effect applies
            // without advancing the clock again.
            chip_write_register(reg, second);
            // A MOVE that clears a running blit's or the copper's DMA keeps the
            // rest of this line's list running, as the line's instructions all
            // belong to its start; a COPJMP continues from the new address.
        } else if ((second & 1) == 0) {
            c.wait_first = first;
            c.wait_second = second;
            c.copper_waiting = 1;
        } else {
            uint32_t mask = vertical_mask(second);
            if ((line & mask) >= ((first >> 8) & mask)) c.copper_pc = (c.copper_pc & kDmaMask) + 4;
        }
    }
}

// Expands one bitplane byte into eight colour-index bytes holding 0 or 1, in
// pixel order, packed so that a 64-bit OR adds a plane's bits to eight pixels
// at once whatever the host's byte order.
namespace {
struct ExpandTable {
    uint64_t v[256];
    ExpandTable() {
        for (int b = 0; b < 256; ++b) {
            uint8_t bytes[8];
            for (int j = 0; j < 8; ++j) bytes[j] = static_cast<uint8_t>((b >> (7 - j)) & 1);
            std::memcpy(&v[b], bytes, 8);
        }
    }
};
const ExpandTable expand_table;
}  // namespace

static inline void or_pixels(uint8_t* dst, uint32_t byte, int plane) {
    uint64_t cur;
    std::memcpy(&cur, dst, 8);
    cur |= expand_table.v[byte] << plane;
    std::memcpy(dst, &cur, 8);
}

// The 32 colour registers as output pixels, converted again only when a
// register has changed since the last line.
static const uint32_t* palette_rgb(const uint16_t* color) {
    static uint16_t converted[32];
    static uint32_t rgb[32];
    static bool valid = false;
    if (!valid || std::memcmp(converted, color, sizeof converted) != 0) {
        std::memcpy(converted, color, sizeof converted);
        for (int i = 0; i < 32; ++i) rgb[i] = chip_rgb(color[i]);
        valid = true;
    }
    return rgb;
}

// Aligned to a cache line: where the link happens to place it moved its loops
// across line boundaries and changed its cost by up to a seventh.
#if defined(__GNUC__)
__attribute__((aligned(64)))
#endif
void render_line() {
    ChipState& c = chip_state;
    int32_t row = static_cast<int32_t>(c.line) - c.display_top;
    if (row < 0 || row >= back_frame.height) return;
    const int32_t w = back_frame.width;
    uint32_t* out = back_frame.pixels + static_cast<size_t>(row) * static_cast<size_t>(w);

    int planes = (c.bplcon0 >> 12) & 7;
    if (planes == 7) planes = 6;
    uint32_t vstop = (c.diwstop & 0x8000) ? (c.diwstop >> 8) : (c.diwstop >> 8) + 256u;
    if ((c.dmacon & 0x0300) != 0x0300 || planes == 0 || c.line < static_cast<uint32_t>(c.diwstrt >> 8) ||
        c.line >= vstop) {
#if defined(DRAVONE_FUZZ_BUILD)
        if (chip_picture_off) return;
#endif
        uint32_t bg = chip_rgb(c.color[0]);
        for (int32_t x = 0; x < w; ++x) out[x] = bg;
        return;
    }

    int32_t words = ((static_cast<int32_t>(c.ddfstop & 0xFC) - static_cast<int32_t>(c.ddfstrt & 0xFC)) >> 3);
    if (words < 0) words = 0;
    words += 1;
    const int32_t fetch_bytes = 2 * words;
    const int32_t x0 = 2 * static_cast<int32_t>(c.ddfstrt & 0xFC) - static_cast<int32_t>(c.diwstrt & 0xFF) + 17;
#if defined(DRAVONE_FUZZ_BUILD)
    if (chip_picture_off) {
        for (int p = 0; p < planes; ++p)
            c.bplpt[p] = (c.bplpt[p] & kDmaMask) + static_cast<uint32_t>(fetch_bytes) +
                         static_cast<uint32_t>(static_cast<int32_t>(c.bplmod[p & 1]));
        return;
    }
#endif

    // Colour indices for the row, with 16 spare bytes on either side so that a
    // word reaching partly past an edge can be ORed in whole; only 0..w-1 is shown.
    constexpr int kPad = 16;
    alignas(8) uint8_t index[kPad + kFrameMaxWidth + kPad];
    std::memset(index, 0, sizeof index);

    // The words of a plane that reach into 0..w-1 when its first pixel is at xs.
    auto visible_words = [&](int32_t xs, int32_t& k_first, int32_t& k_end) {
        k_first = xs < -15 ? (-xs) / 16 : 0;
        k_end = xs > w - 1 ? 0 : (w - 1 - xs) / 16 + 1;
        if (k_end > words) k_end = words;
    };
    const int32_t delay_odd_planes = c.bplcon1 & 0xF;  // planes 1, 3, 5
    const int32_t delay_even_planes = (c.bplcon1 >> 4) & 0xF;
    uint32_t base[6];
    for (int p = 0; p < planes; ++p) base[p] = c.bplpt[p] & kDmaMask;

    if (delay_odd_planes == delay_even_planes) {
        // All planes line up: each 16-pixel group's indices are built in registers
        // from every plane at once and stored whole.
        const int32_t xs = x0 + delay_odd_planes;
        int32_t k_first, k_end;
        visible_words(xs, k_first, k_end);
        for (int32_t k = k_first; k < k_end; ++k) {
            uint64_t left = 0, right = 0;
            for (int p = 0; p < planes; ++p) {
                uint16_t data = dma_word(base[p] + 2u * static_cast<uint32_t>(k));
                left |= expand_table.v[data >> 8] << p;
                right |= expand_table.v[data & 0xFF] << p;
            }
            uint8_t* dst = index + kPad + xs + 16 * k;
            std::memcpy(dst, &left, 8);
            std::memcpy(dst + 8, &right, 8);
        }
    } else {
        for (int p = 0; p < planes; ++p) {
            const int32_t xs = x0 + ((p & 1) ? delay_even_planes : delay_odd_planes);
            int32_t k_first, k_end;
            visible_words(xs, k_first, k_end);
            for (int32_t k = k_first; k < k_end; ++k) {
                uint16_t data = dma_word(base[p] + 2u * static_cast<uint32_t>(k));
                if (data == 0) continue;
                uint8_t* dst = index + kPad + xs + 16 * k;
                or_pixels(dst, data >> 8, p);
                or_pixels(dst + 8, data & 0xFF, p);
            }
        }
    }
    for (int p = 0; p < planes; ++p)
        c.bplpt[p] = base[p] + static_cast<uint32_t>(fetch_bytes) + static_cast<uint32_t>(static_cast<int32_t>(c.bplmod[p & 1]));

    const uint32_t* rgb = palette_rgb(c.color);
    const uint8_t* idx = index + kPad;
    int32_t x = 0;
    for (; x + 8 <= w; x += 8) {
        out[x] = rgb[idx[x] & 0x1F];
        out[x + 1] = rgb[idx[x + 1] & 0x1F];
        out[x + 2] = rgb[idx[x + 2] & 0x1F];
        out[x + 3] = rgb[idx[x + 3] & 0x1F];
        out[x + 4] = rgb[idx[x + 4] & 0x1F];
        out[x + 5] = rgb[idx[x + 5] & 0x1F];
        out[x + 6] = rgb[idx[x + 6] & 0x1F];
        out[x + 7] = rgb[idx[x + 7] & 0x1F];
    }
    for (; x < w; ++x) out[x] = rgb[idx[x] & 0x1F];
}
