#include "icon_writer.h"

#include <algorithm>
#include <cmath>

namespace {

struct Colour {
    double r, g, b;
};

Colour rgb(uint32_t c) { return {double((c >> 16) & 0xFF), double((c >> 8) & 0xFF), double(c & 0xFF)}; }

Colour mix(Colour a, Colour b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Whether a point lies in the rectangle x0..x1, y0..y1 with corners of radius r.
bool in_rounded(double x, double y, double x0, double y0, double x1, double y1, double r) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

bool in_circle(double x, double y, double cx, double cy, double r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// The colour at a point of the unit square (y down), or false where the icon is
// transparent.
bool sample(double x, double y, Colour* out) {
    // The screen, inside the casing: the scene.
    if (in_rounded(x, y, 0.11, 0.17, 0.89, 0.69, 0.03)) {
        if (in_circle(x, y, 0.80, 1.08, 0.47)) *out = rgb(0x24482A);       // the near hill
        else if (in_circle(x, y, 0.28, 0.98, 0.44)) *out = rgb(0x3F7A3C);  // the far hill
        else if (in_circle(x, y, 0.62, 0.50, 0.11)) *out = rgb(0xFFE38C);  // the sun
        else *out = mix(rgb(0x26388F), rgb(0xFFAE66), (y - 0.17) / 0.38);   // the sky
        return true;
    }
    if (in_rounded(x, y, 0.04, 0.10, 0.96, 0.76, 0.08)) {
        *out = mix(rgb(0x3558A8), rgb(0x1E3270), (y - 0.10) / 0.66);  // the casing
        return true;
    }
    if (x >= 0.43 && x <= 0.57 && y >= 0.76 && y <= 0.87) {
        *out = rgb(0x9EA3AD);  // the stand's neck
        return true;
    }
    if (in_rounded(x, y, 0.24, 0.86, 0.76, 0.94, 0.035)) {
        *out = rgb(0xCDD2DA);  // the foot
        return true;
    }
    return false;
}

void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

// One image of the file: a bitmap header (twice the height: colour and mask),
// the colour rows bottom-up as blue, green, red, alpha, then the mask's rows
// (1 = transparent), each padded to 4 bytes.
std::vector<uint8_t> icon_image(int32_t size) {
    std::vector<uint32_t> pixels = icon_draw(size);
    uint32_t mask_row = uint32_t((size + 31) / 32) * 4;
    std::vector<uint8_t> v;
    put32(v, 40);
    put32(v, uint32_t(size));
    put32(v, uint32_t(size) * 2);
    put16(v, 1);   // planes
    put16(v, 32);  // bits a pixel
    put32(v, 0);   // no compression
    put32(v, uint32_t(size) * uint32_t(size) * 4 + mask_row * uint32_t(size));
    for (int i = 0; i < 4; ++i) put32(v, 0);
    for (int32_t y = size - 1; y >= 0; --y)
        for (int32_t x = 0; x < size; ++x) put32(v, pixels[size_t(y) * size_t(size) + size_t(x)]);
    for (int32_t y = size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(mask_row, 0);
        for (int32_t x = 0; x < size; ++x)
            if ((pixels[size_t(y) * size_t(size) + size_t(x)] >> 24) == 0) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        v.insert(v.end(), row.begin(), row.end());
    }
    return v;
}

}  // namespace

std::vector<uint32_t> icon_draw(int32_t size) {
    std::vector<uint32_t> pixels;
    if (size <= 0) return pixels;
    pixels.resize(size_t(size) * size_t(size));
    // Samples a pixel side: more for the small sizes, whose edges show most.
    const int32_t n = size < 64 ? 8 : 4;
    for (int32_t py = 0; py < size; ++py) {
        for (int32_t px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0;
            int32_t covered = 0;
            for (int32_t sy = 0; sy < n; ++sy) {
                for (int32_t sx = 0; sx < n; ++sx) {
                    Colour c;
                    double x = (px + (sx + 0.5) / n) / size, y = (py + (sy + 0.5) / n) / size;
                    if (!sample(x, y, &c)) continue;
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++covered;
                }
            }
            uint32_t value = 0;
            if (covered) {
                auto channel = [covered](double sum) { return uint32_t(std::lround(sum / covered)) & 0xFF; };
                uint32_t alpha = uint32_t(std::lround(255.0 * covered / (n * n)));
                value = (alpha << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
            }
            pixels[size_t(py) * size_t(size) + size_t(px)] = value;
        }
    }
    return pixels;
}

std::vector<uint8_t> icon_file(const std::vector<int32_t>& sizes) {
    std::vector<std::vector<uint8_t>> images;
    for (int32_t s : sizes) images.push_back(icon_image(std::clamp(s, 1, 256)));
    std::vector<uint8_t> v;
    put16(v, 0);  // reserved
    put16(v, 1);  // an icon file
    put16(v, uint32_t(images.size()));
    uint32_t offset = 6 + 16 * uint32_t(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        int32_t s = std::clamp(sizes[i], 1, 256);
        v.push_back(uint8_t(s == 256 ? 0 : s));  // 0 stands for 256
        v.push_back(uint8_t(s == 256 ? 0 : s));
        v.push_back(0);  // no palette
        v.push_back(0);
        put16(v, 1);   // planes
        put16(v, 32);  // bits a pixel
        put32(v, uint32_t(images[i].size()));
        put32(v, offset);
        offset += uint32_t(images[i].size());
    }
    for (const std::vector<uint8_t>& image : images) v.insert(v.end(), image.begin(), image.end());
    return v;
}

std::vector<int32_t> icon_standard_sizes() { return {16, 20, 24, 32, 40, 48, 64, 256}; }
