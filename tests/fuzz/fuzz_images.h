// Image records for the fuzz targets that draw: records written as they lie
// in memory, a set of every kind the drawing takes, and a script that draws
// each image of its table plain and mirrored.
#pragma once
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "bytecode/assembler.h"
#include "script_file.h"

namespace fuzz {

inline scriptfile::Image record(scriptfile::Bytes bytes) { return scriptfile::Image::from_record(std::move(bytes)); }

// A script image whose image table holds these records byte for byte (the
// writer makes kinds 0 and 2 from pixels: they are written as another kind and
// their kind byte put back after).
inline scriptfile::Bytes build_with_records(scriptfile::ScriptSpec spec, const std::vector<scriptfile::Bytes>& records) {
    spec.images.clear();
    for (const scriptfile::Bytes& r : records) {
        scriptfile::Image image = record(r);
        image.kind = 0x55;
        spec.images.push_back(image);
    }
    scriptfile::ScriptLayout layout;
    scriptfile::Bytes out = scriptfile::build_script(spec, &layout);
    for (size_t i = 0; i < records.size() && i < layout.images.size(); ++i)
        out[layout.images[i]] = records[i].empty() ? 0 : records[i][0];
    return out;
}

// A composite of parts {image (bit 15: mirrored), dx, dy}.
inline scriptfile::Image composite(const std::vector<std::array<int, 3>>& parts) {
    scriptfile::Bytes b{0x80, static_cast<uint8_t>(parts.size())};
    for (const auto& p : parts)
        for (int v : {p[0], p[1], p[2], 0}) scriptfile::put16(b, static_cast<uint32_t>(v));
    return record(b);
}

// An alias record: the slot `delta` entries away, drawn at (dx, dy) from it.
inline scriptfile::Image alias(int delta, int dx, int dy) {
    scriptfile::Bytes b{0x03, 0x00};
    for (int v : {delta, dx, dy}) scriptfile::put16(b, static_cast<uint32_t>(v));
    return record(b);
}

// A composite of `count` parts that each name `image`, at (dx, dy).
inline scriptfile::Image composite_of(int count, int image, int dx, int dy) {
    return composite(std::vector<std::array<int, 3>>(static_cast<size_t>(count), {image, dx, dy}));
}

// Masked (4 and 5 planes), opaque, fill, an alias, composites (a mirrored
// part; one naming another composite), an opaque 5-plane record and a palette.
inline std::vector<scriptfile::Image> drawn_images() {
    std::vector<scriptfile::Image> v;
    v.push_back(scriptfile::Image::solid(32, 12, 5, 0x00));
    v.push_back(scriptfile::Image::solid(16, 20, 9, 0x00, 0x10));
    v.push_back(scriptfile::Image::solid(48, 6, 3, 0x02));
    v.push_back(record({0x01, 0x00, 0x00, 0x1F, 0x00, 0x07, 0x00, 0x0C}));
    v.push_back(record({0x03, 0x00, 0xFF, 0xFD, 0x00, 0x04, 0xFF, 0xFE}));
    v.push_back(composite({{0, 10, 0}, {0x8000 | 1, -8, 4}, {2, 0, -6}}));
    v.push_back(composite({{5, 3, 3}, {3, 0, 0}}));
    v.push_back(record({0x12, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11,
                        0x22}));
    scriptfile::Bytes palette{0xFE, 0x00, 0x00, 0x00, 0x00, 0x00};
    for (int i = 0; i < 16; ++i) scriptfile::put16(palette, static_cast<uint32_t>(i * 0x111));
    v.push_back(record(palette));
    return v;
}

// Draws images 0 to 11 at the pen, each plain and mirrored, then two
// composites into the back buffer near the screen's edge.
inline constexpr char kDrawEveryImage[] =
    "        move_pen_to lit_word 160 lit_word 100\n"
    "        assign lit_byte 0 own_word 16\n"
    "again:  draw_image own_word 16\n"
    "        toggle_mirror\n"
    "        draw_image own_word 16\n"
    "        toggle_mirror\n"
    "        add_assign lit_byte 1 own_word 16\n"
    "        eval ( own_word 16 lt lit_byte 12 )\n"
    "        jump_if_nonzero_short again\n"
    "        double_buffer_on\n"
    "        move_pen_to lit_word -10 lit_word 190\n"
    "        draw_image lit_byte 5\n"
    "        set_mirror\n"
    "        draw_image lit_byte 6\n"
    "        yield\n"
    "        end\n";

inline bytecode::Program assemble_or_abort(const char* text) {
    bytecode::Program p = bytecode::assemble(text, bytecode::kCodeOffset);
    if (!p.ok()) {
        std::fprintf(stderr, "a fixed script does not assemble:\n%s", p.listing().c_str());
        std::abort();
    }
    return p;
}

}  // namespace fuzz
