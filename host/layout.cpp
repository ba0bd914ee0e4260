// Output layout and scaling: the front framebuffer becomes an image exactly as
// large as the window's client area, scaled by a whole factor or fitted, with
// square pixels or stretched to a 4:3 monitor, centred with black borders.
#include <cstring>
#include <new>

#include "host/shell.h"
#include "machine/dispatch.h"

OutputLayout output_layout;
uint32_t* output_buffer;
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

void video_scale_nearest(const OutputLayout& l, const uint32_t* src, uint32_t* out) {
    if (column_capacity < l.dst_w) {
        delete[] column_map;
        column_map = new (std::nothrow) int32_t[l.dst_w];
        column_capacity = column_map ? l.dst_w : 0;
        if (!column_map) return;
    }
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

void host_release_output() {
    delete[] output_buffer;
    output_buffer = nullptr;
    output_w = output_h = 0;
}

void host_render_output() {
    if (!window_open) return;
    int32_t fw = 0, fh = 0;
    const uint32_t* frame = video_front_frame(&fw, &fh);
    int32_t cw = 0, ch = 0;
    host_platform.window_client_size(&cw, &ch);
    if (cw <= 0 || ch <= 0 || fw <= 0 || fh <= 0 || !frame) return;
    if (cw != output_w || ch != output_h || !output_buffer) {
        host_release_output();
        // A new buffer starts black.
        output_buffer = new (std::nothrow) uint32_t[static_cast<size_t>(cw) * static_cast<size_t>(ch)]();
        if (!output_buffer) return;
        output_w = cw;
        output_h = ch;
    }
    layout_compute(&output_layout, output_w, output_h, fw, fh, settings.fit, settings.aspect_4_3);
    video_scale_nearest(output_layout, frame, output_buffer);
    if (settings.crt) {
        int32_t ref_height = 0;
        HostRect monitor{};
        if (host_platform.window_monitor(&monitor)) {
            OutputLayout scratch;
            layout_compute(&scratch, monitor.w, monitor.h, fw, fh, settings.fit, settings.aspect_4_3);
            ref_height = scratch.dst_h;
        }
        if (!scanline_tables_match(scanline_tables, output_layout, ref_height))
            scanline_build_tables(&scanline_tables, output_layout, fw, fh, ref_height);
        scanline_apply(scanline_tables, output_buffer);
    }
    if (about_open) host_draw_about(output_buffer, output_w, output_h);
    if (popup_menu.open) host_draw_menu(output_buffer, output_w, output_h);
}
