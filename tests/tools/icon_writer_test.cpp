#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "icon_writer.h"

namespace {

uint32_t u16(const std::vector<uint8_t>& v, size_t at) { return v[at] | uint32_t(v[at + 1]) << 8; }
uint32_t u32(const std::vector<uint8_t>& v, size_t at) { return u16(v, at) | u16(v, at + 2) << 16; }

// The file as the system's icon loader reads it: the directory, then for each
// entry a bitmap header of twice the height, the colour rows bottom-up and the
// mask, whose bit is set exactly where the colour is fully transparent.
TEST(IconWriter, WritesAnIconFileTheSystemCanRead) {
    const std::vector<int32_t> sizes = {16, 32, 256};
    std::vector<uint8_t> file = icon_file(sizes);
    ASSERT_GE(file.size(), 6u + 16 * sizes.size());
    EXPECT_EQ(u16(file, 0), 0u);
    EXPECT_EQ(u16(file, 2), 1u);  // an icon, not a cursor
    ASSERT_EQ(u16(file, 4), sizes.size());
    size_t next = 6 + 16 * sizes.size();
    for (size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        const size_t e = 6 + 16 * i;
        const uint32_t s = uint32_t(sizes[i]);
        EXPECT_EQ(file[e], s == 256 ? 0 : s);
        EXPECT_EQ(file[e + 1], s == 256 ? 0 : s);
        EXPECT_EQ(u16(file, e + 4), 1u);
        EXPECT_EQ(u16(file, e + 6), 32u);
        const uint32_t mask_row = (s + 31) / 32 * 4;
        const uint32_t bytes = u32(file, e + 8), offset = u32(file, e + 12);
        ASSERT_EQ(bytes, 40 + s * s * 4 + mask_row * s);
        ASSERT_EQ(offset, next);  // the images follow each other, none overlapping
        ASSERT_LE(size_t(offset) + bytes, file.size());
        next = offset + bytes;
        EXPECT_EQ(u32(file, offset), 40u);
        EXPECT_EQ(u32(file, offset + 4), s);
        EXPECT_EQ(u32(file, offset + 8), 2 * s);
        EXPECT_EQ(u16(file, offset + 14), 32u);
        EXPECT_EQ(u32(file, offset + 16), 0u);
        std::vector<uint32_t> drawn = icon_draw(int32_t(s));
        const size_t colour = offset + 40, mask = colour + size_t(s) * s * 4;
        uint32_t mismatches = 0;
        for (uint32_t y = 0; y < s; ++y) {
            for (uint32_t x = 0; x < s; ++x) {
                const uint32_t row = s - 1 - y;  // bottom-up
                uint32_t stored = u32(file, colour + (size_t(row) * s + x) * 4);
                bool transparent = (file[mask + row * mask_row + x / 8] & (0x80 >> (x % 8))) != 0;
                if (stored != drawn[size_t(y) * s + x] || transparent != ((stored >> 24) == 0)) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0u);
    }
    EXPECT_EQ(next, file.size());
}

// The picture: transparent in the corners, the opaque monitor in the middle
// with the scene on its screen, the edges smoothed (partly covered pixels).
TEST(IconWriter, DrawsTheMonitorWithSmoothEdges) {
    for (int32_t s : {16, 48, 256}) {
        SCOPED_TRACE(s);
        std::vector<uint32_t> p = icon_draw(s);
        ASSERT_EQ(p.size(), size_t(s) * size_t(s));
        auto at = [&](double x, double y) { return p[size_t(y * s) * size_t(s) + size_t(x * s)]; };
        EXPECT_EQ(at(0, 0) >> 24, 0u);
        EXPECT_EQ(at(0.99, 0.99) >> 24, 0u);
        EXPECT_EQ(at(0.05, 0.97) >> 24, 0u);
        EXPECT_EQ(at(0.5, 0.3) >> 24, 0xFFu);   // the sky
        EXPECT_EQ(at(0.07, 0.4) >> 24, 0xFFu);  // the casing
        EXPECT_EQ(at(0.5, 0.9) >> 24, 0xFFu);   // the foot
        uint32_t sky = at(0.5, 0.2), casing = at(0.07, 0.4);
        EXPECT_GT(sky & 0xFF, (sky >> 16) & 0xFF);  // blue above
        EXPECT_NE(sky, casing);
        int32_t partial = 0;
        for (uint32_t v : p) partial += (v >> 24) > 0 && (v >> 24) < 0xFF;
        EXPECT_GT(partial, 0);
    }
    EXPECT_TRUE(icon_draw(0).empty());
}

TEST(IconWriter, StandardSizesCoverTheSystemIconSizes) {
    std::vector<int32_t> sizes = icon_standard_sizes();
    for (int32_t s : {16, 24, 32, 48, 256}) EXPECT_NE(std::find(sizes.begin(), sizes.end(), s), sizes.end()) << s;
}

}  // namespace
