// Image records drawn from sprite nodes through the real routines and the
// machine's blitter, compared with the picture model pixel by pixel.
#include "drawing_test_util.h"

#include <random>

using namespace drawing_test;

namespace {

std::vector<uint8_t> random_pixels(std::mt19937& rng, int w, int h, int colours, int zero_percent) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h);
    for (auto& p : px) p = static_cast<uint8_t>(static_cast<int>(rng() % 100) < zero_percent ? 0 : rng() % colours);
    return px;
}

struct Drawn {
    Planes want, got;
};

// Draws image 0 of the loaded script over a noise picture and models it.
Drawn draw_and_model(DrawingMachine& m, int x, int y, bool mirrored, Window w, uint32_t seed) {
    uint32_t back = mem_peek32(kBackPlanes);
    Planes before = noise_planes(seed);
    write_planes(back, before);
    m.set_clip(w.x1, w.y1, w.x2, w.y2);
    Record r = Record::read(m.records[0], record_planes(mem_peek8(m.records[0])));
    Drawn d{before, {}};
    model_draw(d.want, r, x, y, mirrored, w);
    EXPECT_TRUE(m.draw(0, static_cast<int16_t>(x), static_cast<int16_t>(y), mirrored)) << m.h.error();
    d.got = read_planes(back);
    return d;
}

Window kScreen{0, 0, 319, 199};

}  // namespace

// A table of random images, kinds, flags, positions, windows and mirror flags:
// every picture is the model's, the record is unchanged afterwards, the front
// buffer untouched, and no mirror copy is left marked.
TEST(DrawingBlitTest, RandomImagesMatchTheModel) {
    DrawingMachine m;
    ASSERT_TRUE(m.started) << m.h.error();
    std::mt19937 rng(1234);
    const uint8_t kinds[] = {0x00, 0x02, 0x10, 0x12, 0x01, 0x13};
    const uint8_t flag_values[] = {0x00, 0x00, 0x10, 0x20, 0x30};
    uint32_t front = mem_peek32(kFrontPlanes);
    write_planes(front, noise_planes(99));
    Planes front_before = read_planes(front);
    int changed = 0;
    for (int n = 0; n < 400; ++n) {
        uint8_t kind = kinds[rng() % 6];
        uint8_t flags = flag_values[rng() % 5];
        int w = 16 * static_cast<int>(1 + rng() % (n % 10 == 0 ? 22 : 6));
        int h = static_cast<int>(1 + rng() % (n % 10 == 0 ? 210 : 40));
        bool mirrored = rng() % 2;
        Window win = kScreen;
        if (rng() % 2) {
            win.x1 = static_cast<int>(rng() % 320);
            win.x2 = win.x1 + static_cast<int>(rng() % (320 - win.x1));
            win.y1 = static_cast<int>(rng() % 200);
            win.y2 = win.y1 + static_cast<int>(rng() % (200 - win.y1));
            if (rng() % 2) {   // word-aligned, as the scene gives them
                win.x1 &= ~15;
                win.x2 |= 15;
            }
        }
        // Mostly around the window, its edges included; now and then anywhere.
        int x = win.x1 - w + static_cast<int>(rng() % static_cast<uint32_t>(win.x2 - win.x1 + w + 8));
        int y = win.y1 - h + static_cast<int>(rng() % static_cast<uint32_t>(win.y2 - win.y1 + h + 4));
        if (n % 7 == 0) {
            x = static_cast<int>(rng() % 520) - 150;
            y = static_cast<int>(rng() % 330) - 80;
        }
        Image image;
        if (kind == 0x01 || kind == 0x13)
            image = fill_image(kind, static_cast<uint8_t>(rng()), static_cast<uint16_t>(w), static_cast<uint16_t>(h));
        else if (kind & 0x10)
            image = five_plane_image(kind, flags, static_cast<uint16_t>(w), static_cast<uint16_t>(h), random_pixels(rng, w, h, 32, 40));
        else
            image = four_plane_image(kind, flags, static_cast<uint16_t>(w), static_cast<uint16_t>(h), random_pixels(rng, w, h, 16, 40));
        m.load_script({image});
        Bytes record = peek_bytes(m.records[0], static_cast<uint32_t>(image.encode(false).size()));
        Drawn d = draw_and_model(m, x, y, mirrored, win, static_cast<uint32_t>(n));
        ASSERT_TRUE(d.want == d.got) << "case " << n << " kind " << int(kind) << " flags " << int(flags) << " " << w
                                     << "x" << h << " at " << x << "," << y << (mirrored ? " mirrored" : "")
                                     << " window " << win.x1 << "," << win.y1 << "-" << win.x2 << "," << win.y2
                                     << first_differences(d.want, d.got);
        ASSERT_EQ(peek_bytes(m.records[0], static_cast<uint32_t>(record.size())), record) << "case " << n;
        ASSERT_EQ(mem_peek8(kMirrorCopyMade), 0) << "case " << n;
        Planes before = noise_planes(static_cast<uint32_t>(n));
        if (!(d.want == before)) ++changed;
    }
    EXPECT_GT(changed, 320);
    EXPECT_TRUE(read_planes(front) == front_before);
}
