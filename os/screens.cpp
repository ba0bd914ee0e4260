// intuition.library and graphics.library: screens and windows built as AmigaOS
// structures in the structure arena, pixels, lines, rectangles and clears drawn
// into the bitplanes a BitMap names, and the mouse position written into the
// current screen once a frame. Nothing here reaches the display: the picture
// comes from the game's own copper list, so SetRGB4 does nothing and Text only
// moves the pen.
#include <cstring>

#include "machine/chips.h"
#include "machine/cpu.h"
#include "machine/fatal.h"
#include "machine/memory.h"
#include "os/os.h"
#include "os/os_internal.h"

// Drawing and screen calls take their arguments from the emulated CPU's registers, and those that
// return a value leave it in D0. The two call handlers at the end pick the work by LVO, and a
// false answer makes os_trap stop with a fatal error. Screens and windows are carved from
// struct_arena, which only grows until os_init rewinds it, while a new screen's planes come from
// the memory pool. Drawing starts at a RastPort, follows it to its BitMap and ends in plot, except
// that SetRast fills whole planes directly.
StructArena struct_arena;
uint32_t current_screen;

namespace {

// The last field used is the eighth plane pointer of the embedded BitMap, which ends at 0xB8 +
// 0x08 + 32 = 0xE0 (224), well inside the 400 bytes.
constexpr uint32_t kScreenSize = 400;
constexpr uint32_t kWindowSize = 160;

// Screen fields.
constexpr uint32_t kScreenLeftEdge = 0x08;
constexpr uint32_t kScreenTopEdge = 0x0A;
constexpr uint32_t kScreenWidth = 0x0C;
constexpr uint32_t kScreenHeight = 0x0E;
// Y comes before X here, the reverse of the edge and size pairs above.
constexpr uint32_t kScreenMouseY = 0x10;
constexpr uint32_t kScreenMouseX = 0x12;
constexpr uint32_t kScreenFlags = 0x14;
// The RastPort and the BitMap lie inside the Screen itself, so their addresses are sums and not
// pointers to follow.
constexpr uint32_t kScreenRastPort = 0x54;
constexpr uint32_t kScreenBitMap = 0xB8;

// RastPort fields.
constexpr uint32_t kRpBitMap = 0x04;
constexpr uint32_t kRpFgPen = 0x19;
constexpr uint32_t kRpBgPen = 0x1A;
constexpr uint32_t kRpDrawMode = 0x1C;
constexpr uint32_t kRpCpX = 0x24;
constexpr uint32_t kRpCpY = 0x26;

// BitMap fields.
constexpr uint32_t kBmBytesPerRow = 0x00;
constexpr uint32_t kBmRows = 0x02;
constexpr uint32_t kBmDepth = 0x05;
constexpr uint32_t kBmPlanes = 0x08;

// Window fields.
constexpr uint32_t kWindowWidth = 0x08;
constexpr uint32_t kWindowHeight = 0x0A;
constexpr uint32_t kWindowScreen = 0x2E;
constexpr uint32_t kWindowRPort = 0x32;

constexpr uint32_t kSetRastLimit = 0x200000;

// Takes the low 16 bits as a signed coordinate: $0000FFFF gives -1, whatever the upper half of the
// register holds.
int32_t low_word(uint32_t reg) { return static_cast<int16_t>(static_cast<uint16_t>(reg)); }

// A BitMap as the drawing calls see it; `valid` is false when there is nothing
// to draw into.
struct PlaneTarget {
    bool valid;
    int32_t bytes_per_row;
    int32_t rows;
    int depth;  // at most 8
    uint32_t planes[8];
};

// Copies the BitMap's fields once per call, so a loop over many pixels does not read them again. A
// null BitMap pointer or a depth of 0 leaves `valid` false.
PlaneTarget plane_target(uint32_t rastport) {
    PlaneTarget t{};
    uint32_t bm = os_get32(rastport + kRpBitMap);
    if (bm == 0) return t;
    t.bytes_per_row = os_get16(bm + kBmBytesPerRow);
    t.rows = os_get16(bm + kBmRows);
    int depth = os_get8(bm + kBmDepth);
    // The cap matches the size of `planes`; a depth byte of 200 would otherwise write past the
    // array.
    t.depth = depth < 8 ? depth : 8;
    for (int i = 0; i < t.depth; ++i) t.planes[i] = os_get32(bm + kBmPlanes + 4 * static_cast<uint32_t>(i));
    t.valid = t.depth > 0;
    return t;
}

// Sets one pixel in every plane to the matching bit of the pen. With 40 bytes per row, x = 19 and
// y = 2 give offset 82 and mask 0x10; pen 2 then clears that bit in plane 0 and sets it in plane
// 1. Pixels outside the BitMap are dropped, which lets the line drawing pass coordinates
// unchecked.
void plot(const PlaneTarget& t, int32_t x, int32_t y, uint32_t pen) {
    if (!t.valid || x < 0 || y < 0 || x >= 8 * t.bytes_per_row || y >= t.rows) return;
    uint32_t offset = static_cast<uint32_t>(y) * static_cast<uint32_t>(t.bytes_per_row) + static_cast<uint32_t>(x / 8);
    uint8_t mask = static_cast<uint8_t>(0x80u >> (x % 8));
    for (int i = 0; i < t.depth; ++i) {
        // A plane pointer is 0 when the pool had no room for it; writing there would hit the
        // exception vectors.
        if (t.planes[i] == 0) continue;
        uint32_t a = t.planes[i] + offset;
        uint8_t v = os_get8(a);
        os_put8(a, (pen >> i) & 1 ? (v | mask) : (v & ~mask));
    }
}

// Bresenham's line from the pen position to (D0, D1), both ends included. From (0,0) to (3,1), dx
// = 3, dy = 1 and err starts at 2, which plots (0,0), (1,0), (2,1) and (3,1).
void gfx_draw() {
    uint32_t rp = cpu.a[1];
    int32_t x = low_word(os_get16(rp + kRpCpX));
    int32_t y = low_word(os_get16(rp + kRpCpY));
    int32_t x1 = low_word(cpu.d[0]);
    int32_t y1 = low_word(cpu.d[1]);
    uint32_t pen = os_get8(rp + kRpFgPen);
    PlaneTarget t = plane_target(rp);
    int32_t dx = x1 > x ? x1 - x : x - x1;
    int32_t dy = y1 > y ? y1 - y : y - y1;
    int32_t sx = x1 > x ? 1 : -1;
    int32_t sy = y1 > y ? 1 : -1;
    int32_t err = dx - dy;
    plot(t, x, y, pen);
    while (x != x1 || y != y1) {
        // Both tests use the same e2, taken before err changes, so one pass can step x and y
        // together for a diagonal move.
        int32_t e2 = 2 * err;
        if (e2 >= -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
        plot(t, x, y, pen);
    }
    // The pen ends at the target even when the line was clipped, so the next Draw continues from
    // there.
    os_put16(rp + kRpCpX, static_cast<uint32_t>(x1));
    os_put16(rp + kRpCpY, static_cast<uint32_t>(y1));
}

// Both corners belong to the rectangle, and reversed corners draw nothing.
void gfx_rect_fill() {
    uint32_t rp = cpu.a[1];
    int32_t xmin = low_word(cpu.d[0]), ymin = low_word(cpu.d[1]);
    int32_t xmax = low_word(cpu.d[2]), ymax = low_word(cpu.d[3]);
    if (ymin > ymax || xmin > xmax) return;
    PlaneTarget t = plane_target(rp);
    if (!t.valid) return;
    // Pixels outside the BitMap are skipped anyway; clipping first keeps a huge
    // rectangle from costing a pass over every coordinate.
    if (xmin < 0) xmin = 0;
    if (ymin < 0) ymin = 0;
    // A rectangle wholly outside ends up with its minimum above its maximum, so the loops do not
    // run.
    if (xmax >= 8 * t.bytes_per_row) xmax = 8 * t.bytes_per_row - 1;
    if (ymax >= t.rows) ymax = t.rows - 1;
    uint32_t pen = os_get8(rp + kRpFgPen);
    for (int32_t y = ymin; y <= ymax; ++y)
        for (int32_t x = xmin; x <= xmax; ++x) plot(t, x, y, pen);
}

void gfx_set_rast() {
    PlaneTarget t = plane_target(cpu.a[1]);
    if (!t.valid) return;
    uint32_t size = static_cast<uint32_t>(t.bytes_per_row) * static_cast<uint32_t>(t.rows);
    for (int i = 0; i < t.depth; ++i) {
        uint32_t plane = t.planes[i];
        // The memset below bypasses the 24-bit wrapping of os_put8, so the whole plane must end at
        // or below the limit. The sum is taken in 64 bits because a high plane address could wrap
        // in 32.
        if (plane == 0 || static_cast<uint64_t>(plane) + size > kSetRastLimit) continue;
        if (size) mem_note_write(plane, size);
        std::memset(memory.bytes + plane, (cpu.d[0] >> i) & 1 ? 0xFF : 0x00, size);
    }
}

void gfx_text() {
    uint32_t rp = cpu.a[1];
    uint32_t n = cpu.d[0] & 0xFFFF;
    // Leaves room for the terminator in `text`. The pen moves by the capped count too, so at most
    // 255 * 8 = 2040 pixels.
    if (n > 255) n = 255;
    char text[256];
    for (uint32_t i = 0; i < n; ++i) text[i] = static_cast<char>(os_get8(cpu.a[0] + i));
    text[n] = 0;
    emu_trace("graphics Text \"%s\"", text);
    os_put16(rp + kRpCpX, os_get16(rp + kRpCpX) + 8 * n);
}

void open_screen() {
    uint32_t ns = cpu.a[0];
    int32_t width = low_word(os_get16(ns + 0x04));
    int32_t height = low_word(os_get16(ns + 0x06));
    int32_t depth = low_word(os_get16(ns + 0x08));
    // Unusable sizes get defaults: a width of 0 becomes 320, and a depth of 7 becomes 4.
    if (width <= 0) width = 320;
    if (height <= 0) height = 200;
    if (depth < 1 || depth > 6) depth = 4;
    uint32_t s = os_build_screen(width, height, depth, 0, false);
    current_screen = s;
    // The edges must follow os_build_screen, whose arena block starts out cleared.
    os_put16(s + kScreenLeftEdge, os_get16(ns + 0x00));
    os_put16(s + kScreenTopEdge, os_get16(ns + 0x02));
    cpu.d[0] = s;
}

void open_window() {
    uint32_t nw = cpu.a[0];
    uint32_t w = os_arena_block(kWindowSize);
    os_put16(w + kWindowWidth, os_get16(nw + 0x04));
    os_put16(w + kWindowHeight, os_get16(nw + 0x06));
    os_put32(w + kWindowScreen, current_screen);
    // The window shares the screen's RastPort, so drawing through it uses screen coordinates and
    // moves the same pen.
    os_put32(w + kWindowRPort, current_screen + kScreenRastPort);
    cpu.d[0] = w;
}

void move_screen() {
    uint32_t s = cpu.a[0];
    // The sum keeps its low 16 bits, so negative deltas work: 10 + $FFFB stores 5.
    os_put16(s + kScreenLeftEdge, os_get16(s + kScreenLeftEdge) + cpu.d[0]);
    os_put16(s + kScreenTopEdge, os_get16(s + kScreenTopEdge) + cpu.d[1]);
}

}  // namespace

// Blocks are never given back, so each OpenScreen and OpenWindow uses up arena space until the
// next reset. The first block after a reset is the default screen: 400 bytes from $F02060 put the
// next one at $F021F0, the address of kArgumentBuffer, so the order of calls in os_init matters.
uint32_t os_arena_block(uint32_t size) {
    uint32_t address = struct_arena.next;
    uint32_t next = (address + size + 7) & ~7u;
    struct_arena.next = next;
    // The second test catches a sum that wrapped past 32 bits and would look small.
    if (next > kArenaEnd || next < address) {
        emu_fatal_error("The OS emulation ran out of structure space.");
        return kMainProcess;
    }
    os_clear_bytes(address, size);
    return address;
}

// Does not touch current_screen, so the default screen made at reset gets no mouse position. With
// `contiguous` the planes follow one another from `planes`, which the caller has reserved and
// cleared; otherwise `planes` is ignored.
uint32_t os_build_screen(int32_t width, int32_t height, int32_t depth, uint32_t planes, bool contiguous) {
    uint32_t s = os_arena_block(kScreenSize);
    os_put16(s + kScreenWidth, static_cast<uint32_t>(width));
    os_put16(s + kScreenHeight, static_cast<uint32_t>(height));
    uint32_t rp = s + kScreenRastPort;
    uint32_t bm = s + kScreenBitMap;
    os_put32(rp + kRpBitMap, bm);
    os_put8(rp + kRpFgPen, 1);
    os_put8(rp + kRpDrawMode, 1);
    // Rows are whole 16-bit words: width 321 takes 42 bytes. The default screen's 640 pixels take
    // 80, so its two planes of 80 * 256 bytes fill exactly kDefaultScreenPlaneBytes.
    uint32_t bytes_per_row = 2 * ((static_cast<uint32_t>(width) + 15) / 16);
    os_put16(bm + kBmBytesPerRow, bytes_per_row);
    os_put16(bm + kBmRows, static_cast<uint32_t>(height));
    os_put8(bm + kBmDepth, static_cast<uint32_t>(depth));
    uint32_t plane_size = (bytes_per_row & 0xFFFF) * static_cast<uint32_t>(height);
    for (int32_t i = 0; i < depth && i < 8; ++i) {
        uint32_t plane = contiguous ? planes + static_cast<uint32_t>(i) * plane_size
                                    : os_pool_take((plane_size + 7) & ~7u);
        os_put32(bm + kBmPlanes + 4 * static_cast<uint32_t>(i), plane);
    }
    return s;
}

void os_write_pixel(uint32_t rastport, int32_t x, int32_t y, uint32_t pen) { plot(plane_target(rastport), x, y, pen); }

void os_frame_update() {
    // Nothing is written until the game's first OpenScreen.
    if (current_screen == 0) return;
    uint32_t y = static_cast<uint32_t>(chip_state.last_mouse_y) & 0xFFFF;
    uint32_t x = static_cast<uint32_t>(chip_state.last_mouse_x) & 0xFFFF;
    os_put16(current_screen + kScreenMouseY, y);
    os_put16(current_screen + kScreenMouseX, x);
    os_put16(current_screen + kScreenFlags, y);
}

bool os_intuition_call(int lvo) {
    switch (lvo) {
    case -60:   // ClearPointer
    case -66:   // CloseScreen: the screen stays, its planes stay allocated
    case -72:   // CloseWindow
    case -270:  // SetPointer
        // D0 keeps the game's value on these calls.
        return true;
    case -162: move_screen(); return true;
    case -198: open_screen(); return true;
    case -204: open_window(); return true;
    default: return false;
    }
}

bool os_graphics_call(int lvo) {
    uint32_t rp = cpu.a[1];
    switch (lvo) {
    case -60: gfx_text(); return true;
    case -234: gfx_set_rast(); return true;
    case -240:  // Move
        os_put16(rp + kRpCpX, cpu.d[0]);
        os_put16(rp + kRpCpY, cpu.d[1]);
        return true;
    case -246: gfx_draw(); return true;
    case -288: return true;  // SetRGB4: colours come from the game's copper list
    case -306: gfx_rect_fill(); return true;
    case -324:  // WritePixel
        os_write_pixel(rp, low_word(cpu.d[0]), low_word(cpu.d[1]), os_get8(rp + kRpFgPen));
        // Zero reports success, even when the pixel was clipped.
        cpu.d[0] = 0;
        return true;
    case -342: os_put8(rp + kRpFgPen, cpu.d[0]); return true;   // SetAPen
    case -348: os_put8(rp + kRpBgPen, cpu.d[0]); return true;   // SetBPen
    case -354: os_put8(rp + kRpDrawMode, cpu.d[0]); return true;  // SetDrMd
    default: return false;
    }
}
