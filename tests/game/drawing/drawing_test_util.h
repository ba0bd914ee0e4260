// Shared set-up of the drawing layer's tests: a machine after the real platform
// start-up, script images from the script file writer placed in its chip
// memory, sprite nodes that name their images, and a picture model of the back
// buffer written from the drawing rules themselves, against which the routines'
// results are compared.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "game/drawing/drawing.h"
#include "game/platform/platform_test_util.h"
#include "script_file.h"

namespace drawing_test {

using scriptfile::Bytes;
using scriptfile::Image;

constexpr int kW = 320, kH = 200, kPlaneSize = 8000;

// ---- Image fixtures -------------------------------------------------------------

// A 5-plane image (kinds $10 and $12): pixels 0-31, planes 0-4 from +6.
inline Image five_plane_image(uint8_t kind, uint8_t flags, uint16_t width, uint16_t height,
                              const std::vector<uint8_t>& pixels) {
    Image image;
    image.kind = kind;
    image.flags = flags;
    image.width = width;
    image.height = height;
    size_t row = width / 8, plane = row * height;
    image.raw.assign(plane * 5, 0);
    for (int p = 0; p < 5; ++p)
        for (size_t y = 0; y < height; ++y)
            for (size_t x = 0; x < width; ++x)
                if (pixels[y * width + x] >> p & 1) image.raw[p * plane + y * row + x / 8] |= 0x80 >> (x & 7);
    return image;
}

inline Image four_plane_image(uint8_t kind, uint8_t flags, uint16_t width, uint16_t height,
                              const std::vector<uint8_t>& pixels) {
    Image image;
    image.kind = kind;
    image.flags = flags;
    image.width = width;
    image.height = height;
    image.pixels = pixels;
    return image;
}

inline Image fill_image(uint8_t kind, uint8_t colour, uint16_t width, uint16_t height) {
    Image image;
    image.kind = kind;
    image.flags = colour;
    image.width = width;
    image.height = height;
    return image;
}

// A palette record (kind $FE): the count byte, then the colours. The writer's
// width and height words carry the first two colours.
inline Image palette_image(uint8_t count, const std::vector<uint16_t>& colours) {
    Image image;
    image.kind = 0xFE;
    image.flags = count;
    image.width = static_cast<uint16_t>((colours.size() > 0 ? colours[0] : 0) + 1);
    image.height = static_cast<uint16_t>((colours.size() > 1 ? colours[1] : 0) + 1);
    for (size_t i = 2; i < colours.size(); ++i) scriptfile::put16(image.raw, colours[i]);
    return image;
}

// ---- The machine ------------------------------------------------------------------

// A machine after sys_startup, with a script image in its engine heap (chip
// memory) and room for sprite nodes after it.
class DrawingMachine {
public:
    // extra: routines of the test's own, added before the start-up.
    explicit DrawingMachine(void (*extra)(Harness&) = nullptr) : h(Harness::Base::GameMap) {
        add_later_layer_stubs(h);
        if (extra) extra(h);
        started = start_platform(h);
        heap = mem_peek32(kHeapBlock);
    }

    // Places a script with these images, as the one script in script memory;
    // answers the script's address.
    uint32_t load_script(const std::vector<Image>& images, uint32_t at_offset = 0x100, bool chunky = false) {
        scriptfile::ScriptSpec spec;
        spec.images = images;
        spec.chunky = chunky;
        scriptfile::ScriptLayout where;
        Bytes s = scriptfile::build_script(spec, &where);
        script = heap + at_offset;
        poke_bytes(script, s);
        resources = script + where.resources;
        image_table = resources + mem_peek32(resources);
        records.clear();
        for (uint32_t r : where.images) records.push_back(script + r);
        script_end = script + static_cast<uint32_t>(s.size());
        mem_poke32(scripts_layer::kScriptMemoryStart, script);
        mem_poke32(scripts_layer::kScriptMemoryEnd, script_end);
        node = (script_end + 0x11) & ~1u;
        return script;
    }
    uint32_t slot(int image) const { return image_table + 4 * image; }

    // The loader's conversion of the images just placed, as after a load (the
    // file's flags byte: 1 for chunky images).
    bool convert_images(uint8_t file_flags) {
        mem_poke32(scripts_layer::kScriptMemoryEnd, script_end);
        mem_poke8(scripts_layer::kResourceFlags, file_flags);
        cpu.a[1] = script;
        return call_routine(h, scripts_layer::kResConvertImages);
    }

    // Fills the sprite node and draws it through draw_sprite_node.
    bool draw(int image, int16_t x, int16_t y, bool mirrored = false) {
        mem_poke32(node + kNodeDrawnImage, (mirrored ? 0x80000000u : 0) | slot(image));
        mem_poke16(node + kNodeDrawnX, static_cast<uint16_t>(x));
        mem_poke16(node + kNodeDrawnY, static_cast<uint16_t>(y));
        cpu.a[0] = node;
        return call_routine(h, kDrawSpriteNode);
    }

    void set_clip(int x1, int y1, int x2, int y2) { set_rect(kClipWindow, x1, y1, x2, y2); }
    static void set_rect(uint32_t at, int x1, int y1, int x2, int y2) {
        mem_poke16(at, static_cast<uint16_t>(x1));
        mem_poke16(at + 2, static_cast<uint16_t>(y1));
        mem_poke16(at + 4, static_cast<uint16_t>(x2));
        mem_poke16(at + 6, static_cast<uint16_t>(y2));
    }
    static void set_blit_rect(int x1, int y1, int x2, int y2, int quarter = -1) {
        set_rect(kBlitRect, x1, y1, x2, y2);
        mem_poke16(kBlitRectQuarterWidth, static_cast<uint16_t>(quarter >= 0 ? quarter : ((x2 - x1 + 1) & 0xFFFF) >> 2));
    }

    Harness h;
    bool started = false;
    uint32_t heap = 0, script = 0, resources = 0, image_table = 0, script_end = 0, node = 0;
    std::vector<uint32_t> records;
};

// ---- Pictures -----------------------------------------------------------------------

struct Planes {
    std::array<std::vector<uint8_t>, 5> p;
    bool operator==(const Planes& o) const { return p == o.p; }
    int colour(int x, int y) const {
        int c = 0;
        for (int i = 0; i < 5; ++i)
            if (p[i][y * 40 + x / 8] >> (7 - (x & 7)) & 1) c |= 1 << i;
        return c;
    }
    void set(int x, int y, int plane, bool on) {
        uint8_t& b = p[plane][y * 40 + x / 8];
        uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        b = on ? (b | bit) : (b & ~bit);
    }
};

inline uint32_t plane_address(uint32_t table, int p) { return mem_peek32(table + 4 * p); }

inline Planes read_planes(uint32_t table) {
    Planes out;
    for (int i = 0; i < 5; ++i) out.p[i] = peek_bytes(plane_address(table, i), kPlaneSize);
    return out;
}

inline void write_planes(uint32_t table, const Planes& planes) {
    for (int i = 0; i < 5; ++i) poke_bytes(plane_address(table, i), planes.p[i]);
}

// A picture of noise, the same for the same seed.
inline Planes noise_planes(uint32_t seed) {
    Planes out;
    uint32_t s = seed * 2654435761u + 1;
    for (auto& plane : out.p) {
        plane.resize(kPlaneSize);
        for (auto& b : plane) {
            s = s * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(s >> 24);
        }
    }
    return out;
}

// Where two pictures differ, as a short text.
inline std::string first_differences(const Planes& want, const Planes& got, int max = 6) {
    std::string out;
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (want.colour(x, y) != got.colour(x, y) && n++ < max)
                out += " (" + std::to_string(x) + "," + std::to_string(y) + ") want " +
                       std::to_string(want.colour(x, y)) + " got " + std::to_string(got.colour(x, y));
    if (n > max) out += " ... " + std::to_string(n) + " pixels";
    return out;
}

// ---- The picture model ------------------------------------------------------------------
// What an image record drawn at (x, y) does to the back buffer, from the drawing
// rules: images wholly outside the window are not drawn; the rest is drawn in
// the rows of the window and, across, in whole 16-pixel words of the window,
// never outside the image; a mirrored image shows column width-1-i at x+i;
// masked kinds change only the pixels of their mask (the image's own plane 3
// when its flags byte has bit 4 or 5, else its non-zero pixels); colour planes
// are 0-1 (flag bit 4), 0-2 (bit 5) or 0-3 on four-plane kinds and all five on
// five-plane kinds, and the other planes are cleared where drawn; fills set
// their colour in the window's exact rectangle.
struct Record {
    uint8_t kind = 0, flags = 0;
    int width = 0, height = 0;
    Bytes planes;   // plane data as stored from +6
    static Record read(uint32_t address, int planes_count) {
        Record r;
        r.kind = mem_peek8(address);
        r.flags = mem_peek8(address + 1);
        r.width = mem_peek16(address + 2) + 1;
        r.height = mem_peek16(address + 4) + 1;
        if (planes_count) r.planes = peek_bytes(address + 6, static_cast<uint32_t>(r.width / 8 * r.height * planes_count));
        return r;
    }
    bool bit(int plane, int i, int j) const {
        size_t row = static_cast<size_t>(width / 8);
        size_t at = static_cast<size_t>(plane) * row * height + static_cast<size_t>(j) * row + i / 8;
        return planes[at] >> (7 - (i & 7)) & 1;
    }
};

inline int record_planes(uint8_t kind) {
    switch (kind) {
    case 0x00: case 0x02: return 4;
    case 0x10: case 0x12: return 5;
    default: return 0;
    }
}

struct Window {
    int x1, y1, x2, y2;
};

inline void model_draw(Planes& screen, const Record& r, int x, int y, bool mirrored, Window w) {
    if (r.kind & 0x80) return;
    int16_t right = static_cast<int16_t>(x + r.width - 1), bottom = static_cast<int16_t>(y + r.height - 1);
    if (x > w.x2 || y > w.y2 || right < w.x1 || bottom < w.y1) return;
    int cx1 = std::max(x, w.x1), cy1 = std::max(y, w.y1), cx2 = std::min<int>(right, w.x2), cy2 = std::min<int>(bottom, w.y2);
    if (r.kind == 0x01 || r.kind == 0x13) {
        for (int sy = cy1; sy <= cy2; ++sy)
            for (int sx = cx1; sx <= cx2; ++sx)
                for (int p = 0; p < 5; ++p) screen.set(sx, sy, p, r.flags >> p & 1);
        return;
    }
    int n = record_planes(r.kind);
    if (!n) return;
    bool masked = r.kind == 0x00 || r.kind == 0x10;
    int colour_planes = n == 5 ? 5 : (r.flags & 0x10) ? 2 : (r.flags & 0x20) ? 3 : 4;
    for (int sy = cy1; sy <= cy2; ++sy)
        for (int sx = cx1 & ~15; sx <= (cx2 | 15); ++sx) {
            if (sx < x || sx > right) continue;
            int i = sx - x, j = sy - y;
            if (mirrored) i = r.width - 1 - i;
            int c = 0;
            for (int p = 0; p < n; ++p)
                if (r.bit(p, i, j)) c |= 1 << p;
            bool m = !masked || ((r.flags & 0x30) ? r.bit(3, i, j) : c != 0);
            if (!m) continue;
            for (int p = 0; p < 5; ++p) screen.set(sx, sy, p, p < colour_planes && (c >> p & 1));
        }
}

}  // namespace drawing_test
