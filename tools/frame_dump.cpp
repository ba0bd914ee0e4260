// frame_dump: a debug aid that runs the emulated chips for a number of frames on
// a built-in test display and writes the front framebuffer as a binary PPM, so the
// picture can be looked at.
//
//   frame_dump OUT.ppm [FRAMES]
//
// The test display is the game's: a 320x200 five-plane low-resolution screen
// (DIWSTRT $3D81, DIWSTOP $05C1, DDFSTRT $0038, DDFSTOP $00D0, BPLCON0 $5200)
// set up by a copper list that also changes colour 0 every eight lines. The
// planes hold 32 colour bars with a checker pattern; the blitter then draws a
// filled triangle and a line on top of them, so the copper, the line renderer and
// the blitter all show in the picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/chips.h"
#include "machine/cia.h"
#include "machine/cpu.h"
#include "machine/memory.h"
#include "machine/paula.h"

namespace {

constexpr uint32_t kCopperList = 0x010000;
constexpr uint32_t kPlaneBase = 0x020000;
constexpr uint32_t kPlaneBytes = 8000;
constexpr int kRowBytes = 40;

void write_reg(uint32_t offset, uint16_t value) { chip_write(offset, value); }

void set_pixel(int plane, int x, int y) {
    uint32_t a = kPlaneBase + plane * kPlaneBytes + y * kRowBytes + x / 8;
    mem_poke8(a, mem_peek8(a) | (0x80 >> (x % 8)));
}

void build_planes() {
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            int colour = x / 10;  // 32 bars of 10 pixels
            if (((x / 5) ^ (y / 5)) & 1 && y >= 150) colour ^= 0x1F;
            for (int p = 0; p < 5; ++p)
                if (colour & (1 << p)) set_pixel(p, x, y);
        }
}

void build_copper_list() {
    uint32_t a = kCopperList;
    auto put = [&](uint16_t first, uint16_t second) {
        mem_poke16(a, first);
        mem_poke16(a + 2, second);
        a += 4;
    };
    put(0x008E, 0x3D81);
    put(0x0090, 0x05C1);
    put(0x0092, 0x0038);
    put(0x0094, 0x00D0);
    put(0x0100, 0x5200);
    put(0x0102, 0x0000);
    put(0x0108, 0x0000);
    put(0x010A, 0x0000);
    for (int p = 0; p < 5; ++p) {
        uint32_t plane = kPlaneBase + p * kPlaneBytes;
        put(static_cast<uint16_t>(0x00E0 + 4 * p), static_cast<uint16_t>(plane >> 16));
        put(static_cast<uint16_t>(0x00E2 + 4 * p), static_cast<uint16_t>(plane));
    }
    for (int i = 1; i < 32; ++i) {
        int r = (i * 7) & 15, g = (i * 3 + 4) & 15, b = (15 - i / 2) & 15;
        put(static_cast<uint16_t>(0x0180 + 2 * i), static_cast<uint16_t>((r << 8) | (g << 4) | b));
    }
    // A blue-to-red gradient in colour 0, one step every eight lines from line 61.
    for (int step = 0; step < 25; ++step) {
        int line = 61 + 8 * step;
        put(static_cast<uint16_t>(((line & 0xFF) << 8) | 0x07), 0xFFFE);
        int r = step * 15 / 24, b = 15 - r;
        put(0x0180, static_cast<uint16_t>((r << 8) | b));
    }
    put(0xFFFF, 0xFFFE);
}

// A line from (x0, y0) to (x1, y1) in one plane, drawn with the blitter's line
// mode in exclusive-or (LF $4A) with one pixel per row, ready for an area fill.
void blit_line(int plane, int x0, int y0, int x1, int y1, bool single) {
    int dx = x1 - x0, dy = y1 - y0;
    int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    bool x_major = adx >= ady;
    int major = x_major ? adx : ady, minor = x_major ? ady : adx;
    uint16_t con1 = 1;
    if (x_major) {
        con1 |= 0x10;
        if (dx < 0) con1 |= 0x04;
        if (dy < 0) con1 |= 0x08;
    } else {
        if (dy < 0) con1 |= 0x04;
        if (dx < 0) con1 |= 0x08;
    }
    if (single) con1 |= 0x02;
    int error = 4 * minor - 2 * major;
    if (error < 0) con1 |= 0x40;
    uint32_t start = kPlaneBase + plane * kPlaneBytes + y0 * kRowBytes + (x0 / 16) * 2;
    write_reg(0x040, static_cast<uint16_t>(((x0 & 15) << 12) | 0x0B4A));
    write_reg(0x042, con1);
    write_reg(0x074, 0x8000);
    write_reg(0x072, 0xFFFF);
    write_reg(0x060, kRowBytes);
    write_reg(0x066, kRowBytes);
    write_reg(0x062, static_cast<uint16_t>(4 * minor));
    write_reg(0x064, static_cast<uint16_t>(4 * (minor - major)));
    write_reg(0x050, 0);
    write_reg(0x052, static_cast<uint16_t>(error));
    write_reg(0x048, static_cast<uint16_t>(start >> 16));
    write_reg(0x04A, static_cast<uint16_t>(start));
    write_reg(0x054, static_cast<uint16_t>(start >> 16));
    write_reg(0x056, static_cast<uint16_t>(start));
    write_reg(0x058, static_cast<uint16_t>(((major + 1) << 6) | 2));
}

// Fills the outline in a plane between rows top and bottom with a descending
// exclusive fill over the left half of the screen (where the bars leave plane 4 clear).
void blit_fill(int plane, int top, int bottom) {
    uint32_t last = kPlaneBase + plane * kPlaneBytes + bottom * kRowBytes + kRowBytes / 2 - 2;
    write_reg(0x040, 0x09F0);
    write_reg(0x042, 0x0012);
    write_reg(0x044, 0xFFFF);
    write_reg(0x046, 0xFFFF);
    write_reg(0x064, kRowBytes / 2);
    write_reg(0x066, kRowBytes / 2);
    write_reg(0x050, static_cast<uint16_t>(last >> 16));
    write_reg(0x052, static_cast<uint16_t>(last));
    write_reg(0x054, static_cast<uint16_t>(last >> 16));
    write_reg(0x056, static_cast<uint16_t>(last));
    write_reg(0x058, static_cast<uint16_t>(((bottom - top + 1) << 6) | 10));
}

void draw_with_blitter() {
    // A triangle in plane 4 (colour index +16): its two sides from the top vertex,
    // one pixel a row, filled between them; then a thin diagonal line in plane 0.
    blit_line(4, 60, 20, 140, 120, true);
    blit_line(4, 60, 20, 20, 120, true);
    blit_fill(4, 20, 120);
    blit_line(0, 0, 199, 319, 0, false);
}

bool write_ppm(const char* path) {
    int32_t w = front_frame.width, h = front_frame.height;
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (int32_t i = 0; i < w * h; ++i) {
        uint32_t p = front_frame.pixels[i];
        unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, f);
    }
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUT.ppm [FRAMES]\n", argv[0]);
        return 2;
    }
    long frames = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 3;
    if (frames < 1 || frames > 100000) {
        std::fprintf(stderr, "FRAMES must be 1-100000\n");
        return 2;
    }
    // The machine's reset without the OS emulation: memory, CPU, chips, CIAs, Paula.
    mem_reset();
    std::memset(&cpu, 0, sizeof cpu);
    chip_reset_display();
    cia_reset();
    paula_reset();

    build_planes();
    draw_with_blitter();
    build_copper_list();
    write_reg(0x080, static_cast<uint16_t>(kCopperList >> 16));
    write_reg(0x082, static_cast<uint16_t>(kCopperList));
    write_reg(0x096, 0x8380);  // DMAEN, BPLEN, COPEN

    // The copper starts at the first vertical blank and sets the window during the
    // second frame; the size is taken at the second blank, so the 320x200 picture
    // is the front framebuffer from the third frame on.
    for (long i = 0; i < frames; ++i) {
        cpu.cycles += kCpuCyclesPerFrame;
        chip_advance(cpu.cycles);
    }
    if (!write_ppm(argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %dx%d after %ld frames\n", argv[1], front_frame.width, front_frame.height, frames);
    return 0;
}
