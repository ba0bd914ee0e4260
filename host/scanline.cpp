// The CRT scanline filter: two scanlines per source row, laid out over the
// height the picture has in full screen, shaded in linear light by the pixel's
// brightest channel. All transcendental maths goes into tables once.
#include <cmath>
#include <cstring>
#include <new>

#include "host/shell.h"

// Dims an already scaled picture in place, row by row, with no trigonometry or powers per pixel.
// The global tables hold the colour conversions and a gain for each pair of row weight and
// brightest channel; they do not depend on the layout. A ScanlineTables adds one weight per
// picture row for one layout, and scanline_apply uses it to pick the gain row. Build before
// applying, and build again when scanline_tables_match answers 0.
ScanlineTables scanline_tables;
uint16_t srgb_to_linear[256];
uint8_t linear_to_srgb[65536];
uint32_t scanline_gain[256][256];
static bool global_tables_built;

static double clamp_double(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

void scanline_build_global_tables() {
    if (global_tables_built) return;
    for (int i = 0; i < 256; ++i) {
        double v = std::floor(std::pow((i / 255.0 + 0.055) / 1.055, 2.4) * 65535.0 + 0.5);
        srgb_to_linear[i] = static_cast<uint16_t>(clamp_double(v, 0, 65535));
    }
    for (int i = 0; i < 65536; ++i) {
        double v = std::floor((std::pow(i / 65535.0, 0.4166666666666667) * 1.055 - 0.055) * 255.0 + 0.5);
        // The curve dips below zero near black (entry 0 computes to -14), so the clamp must come
        // before the cast.
        linear_to_srgb[i] = static_cast<uint8_t>(clamp_double(v, 0, 255));
    }
    for (int w = 0; w < 256; ++w) {
        double s = w / 255.0;
        for (int i = 0; i < 256; ++i) {
            double t = srgb_to_linear[i] * s / 65535.0;
            if (t < 5.960464477539063e-08) t = 5.960464477539063e-08;
            double d = t * 0.18292682926829268 + 0.8170731707317073;
            // 16.16 fixed point. The divisor is 1 for white at full weight, giving 65536
            // (unchanged), and falls towards 0.817 for dark pixels, which are lifted by up to
            // about 1.22.
            scanline_gain[w][i] = static_cast<uint32_t>(std::floor(s / d * 65536.0 + 0.5));
        }
    }
    global_tables_built = true;
}

int32_t scanline_tables_match(const ScanlineTables& t, const OutputLayout& layout, int32_t ref_height) {
    if (!t.valid) return 0;
    if (std::memcmp(&t.layout, &layout, sizeof layout) != 0) return 0;
    // Same fallback as in the build, or a table built without a reference height would never
    // match.
    return t.ref_height == (ref_height > 0 ? ref_height : layout.dst_h);
}

void scanline_free_tables(ScanlineTables* t) {
    delete[] t->row_weights;
    std::memset(t, 0, sizeof *t);
}

void scanline_build_tables(ScanlineTables* t, const OutputLayout& layout, int32_t src_w, int32_t src_h,
                           int32_t ref_height) {
    scanline_free_tables(t);
    scanline_build_global_tables();
    t->layout = layout;
    t->src_w = src_w < 2 ? 1 : src_w;
    t->src_h = src_h < 2 ? 1 : src_h;
    t->ref_height = ref_height > 0 ? ref_height : layout.dst_h;
    const int64_t lines = 2 * static_cast<int64_t>(t->src_h);
    const int64_t r = t->ref_height;
    // Integer form of a ratio test on r / lines: below 1.4, or from 1.75 up to 2.25. With 200
    // source rows (400 lines), heights under 560 and from 700 to 899 alternate.
    t->alternating = (4 * r < 9 * lines && (5 * r < 7 * lines || 4 * r >= 7 * lines)) ? 1 : 0;
    int32_t rows = layout.dst_h < 2 ? 1 : layout.dst_h;
    t->row_weights = new (std::nothrow) uint8_t[rows];
    // valid is still 0 here, so scanline_apply leaves the picture untouched.
    if (!t->row_weights) return;
    for (int32_t y = 0; y < layout.dst_h; ++y) {
        double f;
        if (t->alternating) {
            // Even rows get weight 255, odd rows 139.
            f = (y & 1) ? 0.5 : 0.0;
        } else {
            double v = (y + 0.5) * 2.0 * t->src_h / (r > 0 ? r : 1);
            // Distance from the row's centre to the nearest scanline's centre, 0 to 0.5.
            f = std::fabs(v - (std::floor(v) + 0.5));
        }
        // Capping at half a turn ends the falloff at zero; beyond it the cosine would rise again.
        double a = std::cos(std::fmin(0.65 * f, 0.5) * 6.28318530717958);
        double b = std::cos(std::fmin(0.65 * (1.0 - f), 0.5) * 6.28318530717958);
        double weight = std::floor(std::fmin(1.0, (0.5 + 0.5 * a) + (0.5 + 0.5 * b)) * 255.0 + 0.5);
        t->row_weights[y] = static_cast<uint8_t>(clamp_double(weight, 0, 255));
    }
    t->valid = 1;
}

void scanline_apply(const ScanlineTables& t, uint32_t* out) {
    const OutputLayout& l = t.layout;
    if (!t.valid || !t.row_weights || l.dst_w <= 0 || l.dst_h <= 0) return;
    for (int32_t r = 0; r < l.dst_h; ++r) {
        const uint32_t* gain = scanline_gain[t.row_weights[r]];
        uint32_t* p = out + (static_cast<size_t>(l.y_off) + r) * l.client_w + l.x_off;
        // Runs of equal pixels are shaded once. The cache restarts on each row because the gain
        // changes, and compares unfiltered values, since p is overwritten.
        uint32_t last_in = p[0], last_out = scanline_shade(p[0], gain);
        p[0] = last_out;
        for (int32_t i = 1; i < l.dst_w; ++i) {
            uint32_t in = p[i];
            if (in != last_in) {
                last_in = in;
                last_out = scanline_shade(in, gain);
            }
            p[i] = last_out;
        }
    }
}
