// The output path against the way it was first written (kept here as the
// reference): the picture scaled through the column map into a buffer of the
// client's size, then the scanline filter as a second pass over it. The shell's
// image must be the same pixel for pixel, into its own buffer and into a
// backend's surface, drawn whole or only where the picture changed.
#include <cmath>
#include <cstring>
#include <vector>

#include "host_fixture.h"
#include "machine/chips.h"
#include "machine/dispatch.h"

namespace {

void reference_scale(const OutputLayout& l, const uint32_t* src, uint32_t* out) {
    std::vector<int32_t> column_map(static_cast<size_t>(l.dst_w));
    for (int64_t i = 0; i < l.dst_w; ++i)
        column_map[i] = static_cast<int32_t>(((2 * i + 1) * l.src_w) / (2 * static_cast<int64_t>(l.dst_w)));
    const size_t stride = static_cast<size_t>(l.client_w);
    for (int32_t y = 0; y < l.y_off; ++y) std::memset(out + y * stride, 0, stride * 4);
    for (int32_t y = l.y_off + l.dst_h; y < l.client_h; ++y) std::memset(out + y * stride, 0, stride * 4);
    int64_t previous = -1;
    for (int32_t j = 0; j < l.dst_h; ++j) {
        int64_t src_row = ((2 * static_cast<int64_t>(j) + 1) * l.src_h) / (2 * static_cast<int64_t>(l.dst_h));
        uint32_t* row = out + (static_cast<size_t>(l.y_off) + j) * stride;
        if (l.x_off > 0) std::memset(row, 0, static_cast<size_t>(l.x_off) * 4);
        int32_t right = l.client_w - l.x_off - l.dst_w;
        if (right > 0) std::memset(row + l.x_off + l.dst_w, 0, static_cast<size_t>(right) * 4);
        if (src_row == previous) {
            std::memcpy(row + l.x_off, row - stride + l.x_off, static_cast<size_t>(l.dst_w) * 4);
        } else {
            const uint32_t* s = src + src_row * l.src_w;
            uint32_t* d = row + l.x_off;
            for (int32_t i = 0; i < l.dst_w; ++i) d[i] = s[column_map[i]];
        }
        previous = src_row;
    }
}

uint32_t reference_shade(uint32_t pixel, const uint32_t* gain) {
    uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    uint32_t m = r > g ? r : g;
    if (b > m) m = b;
    uint64_t k = gain[m];
    auto channel = [k](uint32_t c) {
        uint64_t v = (static_cast<uint64_t>(srgb_to_linear[c]) * k) >> 16;
        return static_cast<uint32_t>(linear_to_srgb[v > 65535 ? 65535 : v]);
    };
    return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

void reference_filter(const ScanlineTables& t, uint32_t* out) {
    const OutputLayout& l = t.layout;
    for (int32_t r = 0; r < l.dst_h; ++r) {
        const uint32_t* gain = scanline_gain[t.row_weights[r]];
        uint32_t* p = out + (static_cast<size_t>(l.y_off) + r) * l.client_w + l.x_off;
        uint32_t last_in = p[0], last_out = reference_shade(p[0], gain);
        p[0] = last_out;
        for (int32_t i = 1; i < l.dst_w; ++i) {
            if (p[i] != last_in) {
                last_in = p[i];
                last_out = reference_shade(p[i], gain);
            }
            p[i] = last_out;
        }
    }
}

// The whole image for a client size: the old render of the front frame.
std::vector<uint32_t> reference_image(int32_t cw, int32_t ch, const HostRect* monitor) {
    std::vector<uint32_t> out(static_cast<size_t>(cw) * ch, 0x777777u);
    OutputLayout l;
    layout_compute(&l, cw, ch, front_frame.width, front_frame.height, settings.fit, settings.aspect_4_3);
    reference_scale(l, front_frame.pixels, out.data());
    if (settings.crt) {
        int32_t ref_height = 0;
        if (monitor) {
            OutputLayout scratch;
            layout_compute(&scratch, monitor->w, monitor->h, front_frame.width, front_frame.height, settings.fit,
                           settings.aspect_4_3);
            ref_height = scratch.dst_h;
        }
        ScanlineTables t{};
        scanline_build_tables(&t, l, front_frame.width, front_frame.height, ref_height);
        reference_filter(t, out.data());
        scanline_free_tables(&t);
    }
    return out;
}

uint32_t next_random(uint32_t* seed) {
    *seed ^= *seed << 13;
    *seed ^= *seed >> 17;
    *seed ^= *seed << 5;
    return *seed;
}

// A picture of runs of a few colours, with single pixels between (the filter
// reuses a result only for a pixel equal to the one before it).
void fill_picture(int32_t w, int32_t h, uint32_t seed) {
    front_frame.width = w;
    front_frame.height = h;
    uint32_t palette[12];
    for (uint32_t& c : palette) c = next_random(&seed) & 0xFFFFFF;
    palette[0] = 0;
    palette[1] = 0xFFFFFF;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w;) {
            int32_t run = 1 + static_cast<int32_t>(next_random(&seed) % 9);
            uint32_t colour = palette[next_random(&seed) % 12];
            for (; run > 0 && x < w; --run, ++x) front_frame.pixels[y * w + x] = colour;
        }
    ++front_frame_writes;
    for (uint64_t& row : front_row_writes) row = front_frame_writes;
}

// The image the shell shows now: the backend's surface or the last present.
const std::vector<uint32_t>& shown_image() {
    return headless.has_surface ? headless.surface : headless.last_present;
}

struct OutputCase {
    int32_t cw, ch, fit, aspect, crt;
    int32_t full;  // the window is the monitor (the filter's reference is its own height)
};

const OutputCase kCases[] = {
    {960, 600, 0, 0, 0, 0},   {960, 600, 0, 0, 1, 0},   {960, 600, 1, 0, 1, 0},   {1000, 700, 0, 1, 1, 0},
    {1000, 700, 1, 1, 0, 0},  {1000, 700, 1, 0, 1, 0},  {1920, 1080, 0, 0, 1, 1}, {1920, 1080, 1, 0, 1, 1},
    {1920, 1080, 0, 1, 1, 1}, {1920, 1080, 1, 1, 0, 1}, {1366, 768, 0, 0, 1, 1},  {1366, 768, 1, 1, 1, 1},
    {300, 150, 0, 0, 1, 0},   {321, 201, 0, 0, 0, 0},   {1283, 803, 0, 0, 1, 0},  {1283, 803, 1, 1, 1, 0},
    {640, 480, 0, 1, 1, 0},   {2560, 1440, 0, 0, 1, 1}, {7, 5, 1, 0, 1, 0},
};

class OutputTest : public HostTest {
protected:
    // A fresh shell and backend for the next case.
    void restart() {
        host_audio_close();
        host_reset_state();
        headless_install();
        headless.exe_folder = exe_dir().string();
        headless.config_home = (root() / "config").string();
    }
    // Opens the window at the case's size; the monitor is 1920 x 1080 unless
    // the window fills one, or there is none (no reference height).
    void open(const OutputCase& c, int32_t surface, int32_t monitor) {
        headless.has_surface = surface;
        start_shell();
        settings.fit = c.fit;
        settings.aspect_4_3 = c.aspect;
        settings.crt = c.crt;
        if (!monitor) headless.monitors.clear();
        else if (c.full) headless.monitors = {{0, 0, c.cw, c.ch}};
        else headless.monitors = {{0, 0, 1920, 1080}};
        headless.window.w = c.cw;
        headless.window.h = c.ch;
    }
    std::vector<uint32_t> expected(const OutputCase& c) {
        return reference_image(c.cw, c.ch, headless.monitors.empty() ? nullptr : &headless.monitors[0]);
    }
};

#define EXPECT_SAME_IMAGE(expected_image, what)                                                   \
    do {                                                                                          \
        const std::vector<uint32_t> want = (expected_image);                                      \
        const std::vector<uint32_t>& got = shown_image();                                         \
        ASSERT_EQ(got.size(), want.size()) << what;                                               \
        size_t first = 0;                                                                         \
        while (first < got.size() && got[first] == want[first]) ++first;                          \
        EXPECT_EQ(first, got.size()) << what << ": first difference at pixel " << first;         \
    } while (0)

std::string describe(const OutputCase& c, int32_t surface, int32_t monitor, int32_t w, int32_t h) {
    return std::to_string(c.cw) + "x" + std::to_string(c.ch) + " fit " + std::to_string(c.fit) + " aspect " +
           std::to_string(c.aspect) + " crt " + std::to_string(c.crt) + " full " + std::to_string(c.full) +
           " surface " + std::to_string(surface) + " monitor " + std::to_string(monitor) + " source " +
           std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

TEST_F(OutputTest, TheImageIsTheOldPathsPixelForPixel) {
    const int32_t sources[][2] = {{320, 200}, {352, 283}, {16, 16}};
    for (const OutputCase& c : kCases)
        for (int32_t surface : {0, 1})
            for (int32_t monitor : {1, 0})
                for (auto& source : sources) {
                    if (!monitor && !c.crt) continue;  // the monitor counts only for the filter
                    restart();
                    open(c, surface, monitor);
                    fill_picture(source[0], source[1], 17u + static_cast<uint32_t>(c.cw));
                    const std::string what = describe(c, surface, monitor, source[0], source[1]);
                    host_redraw();
                    EXPECT_EQ(headless.present_w, c.cw) << what;
                    EXPECT_SAME_IMAGE(expected(c), what);
                }
}

// The idle tick's draw after a few rows of the picture changed draws only
// those, and the image is still the whole new picture's.
TEST_F(OutputTest, ChangedRowsGiveTheWholeNewImage) {
    for (const OutputCase& c : kCases)
        for (int32_t surface : {0, 1}) {
            restart();
            open(c, surface, 1);
            fill_picture(320, 200, 99);
            host_redraw();
            uint32_t seed = 5;
            for (int32_t round = 0; round < 3; ++round) {
                ++front_frame_writes;
                for (int32_t n = 0; n < 6; ++n) {
                    int32_t row = static_cast<int32_t>(next_random(&seed) % 200);
                    for (int32_t x = 0; x < 320; x += 1 + static_cast<int32_t>(next_random(&seed) % 5))
                        front_frame.pixels[row * 320 + x] = next_random(&seed) & 0xFFFFFF;
                    front_row_writes[row] = front_frame_writes;
                }
                int32_t presents = headless.presents;
                host_show_frame();
                EXPECT_EQ(headless.presents, presents + 1);
                EXPECT_SAME_IMAGE(expected(c), describe(c, surface, 1, 320, 200) + " round " + std::to_string(round));
            }
        }
}

TEST_F(OutputTest, AnUnchangedPictureIsNotDrawnOrPresentedAgain) {
    open(kCases[1], 1, 1);
    fill_picture(320, 200, 3);
    host_show_frame();
    int32_t presents = headless.presents;
    headless.surface[0] = 0x123456;  // a mark that a draw would clear
    host_show_frame();
    host_show_frame();
    EXPECT_EQ(headless.presents, presents);
    EXPECT_EQ(headless.surface[0], 0x123456u);
    // A changed window is drawn again, the same picture in it.
    headless.window.w = 1000;
    headless.window.h = 700;
    host_show_frame();
    EXPECT_EQ(headless.presents, presents + 1);
    EXPECT_SAME_IMAGE(expected(OutputCase{1000, 700, 0, 0, 1, 0}), "resized");
    // So is a picture the machine wrote again.
    ++front_frame_writes;
    front_row_writes[0] = front_frame_writes;
    host_show_frame();
    EXPECT_EQ(headless.presents, presents + 2);
}

// A menu closed without a redraw of its own (the focus went) is gone at the
// next frame's draw, however unchanged the picture; the borders under it are
// black again.
TEST_F(OutputTest, AMenuClosedWithoutARedrawGoesAtTheNextFrame) {
    for (int32_t surface : {0, 1}) {
        restart();
        open(OutputCase{1000, 700, 0, 0, 0, 0}, surface, 1);
        fill_picture(320, 200, 11);
        host_redraw();
        host_menu_open_at(0, 0);  // over the left border and the picture
        ASSERT_EQ(popup_menu.open, 1);
        host_handle_event(HostEvent{kEventFocusLost, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        ASSERT_EQ(popup_menu.open, 0);
        host_show_frame();
        EXPECT_SAME_IMAGE(expected(OutputCase{1000, 700, 0, 0, 0, 0}), "surface " + std::to_string(surface));
    }
}

// Frames that leave the picture as it was are not presented again; the
// machine's count moves on only when a row of the picture changed.
TEST_F(OutputTest, TheMachineCountsOnlyChangedPictures) {
    host_audio_source = [](int16_t*, uint32_t) -> uint32_t { return 0; };  // the queue never fills
    start_shell();
    device_starts();
    host_idle_tick();
    uint64_t writes = video_front_writes();
    int32_t presents = headless.presents;
    uint64_t frames = frames_run;
    for (int32_t i = 0; i < 4; ++i) host_idle_tick();  // the idle program draws nothing new
    EXPECT_GT(frames_run, frames);
    EXPECT_EQ(video_front_writes(), writes);
    EXPECT_EQ(headless.presents, presents);
}
