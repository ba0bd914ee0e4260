// Output layout and scaling: the front framebuffer becomes an image exactly as
// large as the window's client area, scaled by a whole factor or fitted, with
// square pixels or stretched to a 4:3 monitor, centred with black borders.
#include <cstring>
#include <new>

#include "host/shell.h"
#include "machine/host_interface.h"

OutputLayout output_layout;
uint32_t* output_buffer;
uint32_t* output_surface;
int32_t output_w, output_h;
static int32_t* column_map;
static int32_t column_capacity;

void layout_compute(OutputLayout* l, int32_t client_w, int32_t client_h, int32_t src_w, int32_t src_h,
                    int32_t fit, int32_t aspect_4_3) {
    l->client_w = client_w < 1 ? 1 : client_w;
    l->client_h = client_h < 1 ? 1 : client_h;
    l->src_w = src_w < 1 ? 1 : src_w;
    l->src_h = src_h < 1 ? 1 : src_h;
    const int64_t num = aspect_4_3 ? 6 : 1;
    const int64_t den = aspect_4_3 ? 5 : 1;
    const int64_t cw = l->client_w, ch = l->client_h, sw = l->src_w, sh = l->src_h;
    bool placed = false;
    if (!fit && sw <= cw) {
        for (int64_t n = cw / sw; n >= 1; --n) {
            int64_t h = n * sh * num / den;
            if (h <= ch) {
                l->dst_w = static_cast<int32_t>(n * sw);
                l->dst_h = static_cast<int32_t>(h);
                placed = true;
                break;
            }
        }
    }
    if (!placed) {
        if (cw * num * sh > ch * den * sw) {
            l->dst_h = l->client_h;
            int64_t w = (ch * den * sw + (num * sh) / 2) / (num * sh);
            l->dst_w = static_cast<int32_t>(w < 1 ? 1 : w);
        } else {
            l->dst_w = l->client_w;
            int64_t h = (cw * num * sh + (den * sw) / 2) / (den * sw);
            l->dst_h = static_cast<int32_t>(h < 1 ? 1 : h);
        }
    }
    l->x_off = (l->client_w - l->dst_w) / 2;
    l->y_off = (l->client_h - l->dst_h) / 2;
}

// Each source pixel's run of `factor` output pixels, for a whole factor: the
// run is written four pixels at a time, the last four overlapping into the next
// run (written over by it), as long as that stays inside the picture's row; the
// rest pixel by pixel. With `gain` the pixels go through the scanline filter; a
// pixel equal to the one before it takes the result before it.
static void scale_row_whole(const uint32_t* s, int32_t src_w, uint32_t* d, int32_t dst_w, int32_t factor,
                            const uint32_t* gain) {
    const int32_t span = (factor + 3) & ~3;
    int32_t wide = dst_w >= span ? (dst_w - span) / factor + 1 : 0;
    if (wide > src_w) wide = src_w;
    uint32_t last_in = 0, last_out = 0;
    bool have_last = false;
    auto value = [&](uint32_t in) {
        if (!gain) return in;
        if (!have_last || in != last_in) {
            last_in = in;
            last_out = scanline_shade(in, gain);
            have_last = true;
        }
        return last_out;
    };
    int32_t x = 0;
    for (; x < wide; ++x) {
        const uint32_t v = value(s[x]);
        const uint32_t quad[4] = {v, v, v, v};
        uint32_t* run = d + static_cast<size_t>(x) * factor;
        for (int32_t k = 0; k < factor; k += 4) std::memcpy(run + k, quad, sizeof quad);
    }
    for (; x < src_w; ++x) {
        const uint32_t v = value(s[x]);
        uint32_t* run = d + static_cast<size_t>(x) * factor;
        for (int32_t k = 0; k < factor; ++k) run[k] = v;
    }
}

// Any other width: through the column map.
static void scale_row_mapped(const uint32_t* s, const int32_t* map, uint32_t* d, int32_t dst_w, const uint32_t* gain) {
    if (!gain) {
        for (int32_t i = 0; i < dst_w; ++i) d[i] = s[map[i]];
        return;
    }
    uint32_t last_in = s[map[0]], last_out = scanline_shade(last_in, gain);
    d[0] = last_out;
    for (int32_t i = 1; i < dst_w; ++i) {
        const uint32_t in = s[map[i]];
        if (in != last_in) {
            last_in = in;
            last_out = scanline_shade(in, gain);
        }
        d[i] = last_out;
    }
}

int32_t video_render(const OutputLayout& l, const uint32_t* src, uint32_t* out, const ScanlineTables* crt,
                     int32_t borders, const uint64_t* row_writes, uint64_t since) {
    if (crt && (!crt->valid || !crt->row_weights)) crt = nullptr;
    const int32_t factor = l.dst_w % l.src_w == 0 ? l.dst_w / l.src_w : 0;
    if (!factor) {
        if (column_capacity < l.dst_w) {
            delete[] column_map;
            column_map = new (std::nothrow) int32_t[l.dst_w];
            column_capacity = column_map ? l.dst_w : 0;
            if (!column_map) return 0;
        }
        for (int64_t i = 0; i < l.dst_w; ++i)
            column_map[i] = static_cast<int32_t>(((2 * i + 1) * l.src_w) / (2 * static_cast<int64_t>(l.dst_w)));
    }
    const size_t stride = static_cast<size_t>(l.client_w);
    const int32_t right = l.client_w - l.x_off - l.dst_w;
    if (borders) {
        for (int32_t y = 0; y < l.y_off; ++y) std::memset(out + y * stride, 0, stride * 4);
        for (int32_t y = l.y_off + l.dst_h; y < l.client_h; ++y) std::memset(out + y * stride, 0, stride * 4);
    }
    // The rows made so far from the current source row, by the filter's weight
    // (all 0 without the filter): a row of the same source row and weight as
    // one of them is a copy of it.
    constexpr int32_t kMade = 8;
    int32_t made_row[kMade], made_weight[kMade], made = 0;
    int64_t made_src = -1;
    for (int32_t j = 0; j < l.dst_h; ++j) {
        const int64_t src_row = ((2 * static_cast<int64_t>(j) + 1) * l.src_h) / (2 * static_cast<int64_t>(l.dst_h));
        const int32_t weight = crt ? crt->row_weights[j] : 0;
        uint32_t* row = out + (static_cast<size_t>(l.y_off) + j) * stride;
        if (borders) {
            if (l.x_off > 0) std::memset(row, 0, static_cast<size_t>(l.x_off) * 4);
            if (right > 0) std::memset(row + l.x_off + l.dst_w, 0, static_cast<size_t>(right) * 4);
        }
        uint32_t* d = row + l.x_off;
        if (row_writes && row_writes[src_row] <= since) continue;
        if (src_row != made_src) {
            made_src = src_row;
            made = 0;
        }
        int32_t same = -1;
        for (int32_t k = made - 1; k >= 0 && same < 0; --k)
            if (made_weight[k] == weight) same = made_row[k];
        if (same >= 0) {
            std::memcpy(d, d - static_cast<size_t>(j - same) * stride, static_cast<size_t>(l.dst_w) * 4);
            continue;
        }
        const uint32_t* s = src + src_row * l.src_w;
        const uint32_t* gain = crt ? scanline_gain[weight] : nullptr;
        if (factor) scale_row_whole(s, l.src_w, d, l.dst_w, factor, gain);
        else scale_row_mapped(s, column_map, d, l.dst_w, gain);
        if (made < kMade) {
            made_row[made] = j;
            made_weight[made] = weight;
            ++made;
        }
    }
    return 1;
}

void video_scale_nearest(const OutputLayout& l, const uint32_t* src, uint32_t* out) {
    video_render(l, src, out, nullptr, 1, nullptr, 0);
}

// What the image last shown was made of, besides the picture's pixels: when
// all of it and the picture are the same, the image would be the same.
struct ShownImage {
    uint64_t picture;  // the machine's count of front-frame writes
    const uint32_t* frame;
    int32_t frame_w, frame_h;
    const uint32_t* target;
    OutputLayout layout;
    int32_t crt, ref_height;
    int32_t about, menu, menu_x, menu_y, menu_hover, dark;
};
static ShownImage shown;
static int32_t shown_valid;     // `shown` describes the image in the target
static int32_t borders_black;   // and its borders are black (no box drawn over them)

void host_release_output() {
    delete[] output_buffer;
    output_buffer = nullptr;
    output_surface = nullptr;
    output_w = output_h = 0;
    shown_valid = 0;
    borders_black = 0;
}

// Whether two images are the same but for the picture's pixels.
static bool same_setting(const ShownImage& a, const ShownImage& b) {
    return a.frame == b.frame && a.frame_w == b.frame_w && a.frame_h == b.frame_h &&
           a.target == b.target && std::memcmp(&a.layout, &b.layout, sizeof a.layout) == 0 && a.crt == b.crt &&
           a.ref_height == b.ref_height && a.about == b.about && a.menu == b.menu && a.menu_x == b.menu_x &&
           a.menu_y == b.menu_y && a.menu_hover == b.menu_hover && a.dark == b.dark;
}

// Builds the image. For the idle tick's draw (`idle`), only when it would
// differ from the one last shown, and without clearing borders known to be
// black; every other draw follows a change of the window or of what it shows,
// which may have left the target's pixels unknown, and clears them.
static int32_t render_output(int32_t idle) {
    if (!window_open) return 0;
    int32_t fw = 0, fh = 0;
    const uint32_t* frame = video_front_frame(&fw, &fh);
    int32_t cw = 0, ch = 0;
    host_platform.window_client_size(&cw, &ch);
    if (cw <= 0 || ch <= 0 || fw <= 0 || fh <= 0 || !frame) return 0;
    uint32_t* surface = host_platform.window_surface ? host_platform.window_surface(cw, ch) : nullptr;
    if (surface) {
        if (output_buffer || surface != output_surface) {
            delete[] output_buffer;
            output_buffer = nullptr;
            shown_valid = 0;
        }
        output_surface = surface;
        output_w = cw;
        output_h = ch;
    } else if (cw != output_w || ch != output_h || !output_buffer) {
        host_release_output();
        // A new buffer starts black.
        output_buffer = new (std::nothrow) uint32_t[static_cast<size_t>(cw) * static_cast<size_t>(ch)]();
        if (!output_buffer) return 0;
        output_w = cw;
        output_h = ch;
    }
    uint32_t* target = surface ? surface : output_buffer;
    layout_compute(&output_layout, output_w, output_h, fw, fh, settings.fit, settings.aspect_4_3);
    int32_t ref_height = 0;
    if (settings.crt) {
        HostRect monitor{};
        if (host_platform.window_monitor(&monitor)) {
            OutputLayout scratch;
            layout_compute(&scratch, monitor.w, monitor.h, fw, fh, settings.fit, settings.aspect_4_3);
            ref_height = scratch.dst_h;
        }
    }
    const uint64_t* row_writes = nullptr;
    ShownImage now{video_front_writes(&row_writes), frame, fw, fh, target, output_layout, settings.crt, ref_height,
                   about_open, popup_menu.open, popup_menu.x, popup_menu.y, popup_menu.hover, dark_mode};
    // The idle tick's image differs from the one shown, when all else is the
    // same, only in the picture's rows that have changed since: without the
    // menu or the About box over them, only they are drawn again.
    const bool same = idle && shown_valid && same_setting(now, shown);
    if (same && now.picture == shown.picture) return 0;
    const bool partial = same && !now.about && !now.menu;
    const ScanlineTables* crt = nullptr;
    if (settings.crt) {
        if (!scanline_tables_match(scanline_tables, output_layout, ref_height))
            scanline_build_tables(&scanline_tables, output_layout, fw, fh, ref_height);
        crt = &scanline_tables;
    }
    const bool borders = !(idle && shown_valid && borders_black && shown.target == target &&
                           std::memcmp(&shown.layout, &output_layout, sizeof output_layout) == 0);
    if (!video_render(output_layout, frame, target, crt, borders, partial ? row_writes : nullptr, shown.picture)) {
        // Without its column map nothing was drawn: the next render tries again.
        shown_valid = 0;
        return 1;
    }
    if (about_open) host_draw_about(target, output_w, output_h);
    if (popup_menu.open) host_draw_menu(target, output_w, output_h);
    shown = now;
    shown_valid = 1;
    borders_black = !(about_open || popup_menu.open);
    return 1;
}

void host_render_output() { render_output(0); }

// Shows the image built last: the surface or the output buffer.
static void present_output() {
    if (output_surface) host_platform.window_present_surface();
    else if (output_buffer) host_platform.window_present(output_buffer, output_w, output_h);
}

void host_redraw() {
    render_output(0);
    present_output();
}

void host_show_frame() {
    if (render_output(1)) present_output();
}
