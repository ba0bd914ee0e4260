#include "machine/paula.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "machine/chips.h"
#include "machine/memory.h"

PaulaChannel paula_channels[4];
PaulaMixer paula_mixer;
AudioRing audio_ring;
PaulaBacklog paula_backlog;
PaulaPendingFrames paula_pending;

namespace {

constexpr uint16_t kDmaEnable = 0x0200;  // DMACON DMAEN

// Filter coefficients at 48 kHz: a one-pole low-pass at 4,421 Hz, a second-order
// (RBJ cookbook) low-pass at 3,091 Hz with Q 0.66 normalised to a0 = 1 for the LED
// filter, and a DC blocker with its pole at e^(-2*pi*5.2/48000).
constexpr double kLowpassCoef = 0.43937752312130074;
constexpr double kLedB0 = 0.031097916395804222;
constexpr double kLedB1 = 0.062195832791608445;
constexpr double kLedB2 = 0.031097916395804222;
constexpr double kLedA1 = -1.416169599252894;
constexpr double kLedA2 = 0.5405612648361109;
constexpr double kDcCoef = 0.9993195532007165;

// Above this many colour clocks per pass the unit count could leave int64.
constexpr int64_t kMaxColourClocksPerPass = int64_t{1} << 32;

inline int64_t byte_time(const PaulaChannel& ch) {
    uint32_t period = ch.period < kAudioMinPeriod ? kAudioMinPeriod : ch.period;
    return static_cast<int64_t>(period) * kAudioUnitsPerColourClock;
}

inline int32_t block_words(const PaulaChannel& ch) { return ch.length == 0 ? 65536 : ch.length; }

inline uint16_t interrupt_bit(int channel) { return static_cast<uint16_t>(1u << (7 + channel)); }

// Fetches the next data word; its high byte becomes the sample.
inline void fetch_word(PaulaChannel& ch) {
    ch.data_word = mem_peek16(ch.pointer & kAudioDmaMask);
    ch.pointer += 2;
    ch.words_left -= 1;
    ch.second_byte = 0;
    ch.sample = static_cast<int8_t>(ch.data_word >> 8);
}

void channel_start(int n) {
    PaulaChannel& ch = paula_channels[n];
    ch.dma_on = 1;
    ch.pointer = ch.location;
    ch.words_left = block_words(ch);
    chip_request_interrupt(interrupt_bit(n));
    fetch_word(ch);
    ch.time_left = byte_time(ch);
}

// A filter state this small is set to exactly 0 on a silent side. It could only
// show in an output sample next to values some 2^700 times larger, where it is
// lost in the rounding of every sum it enters; left alone it would decay to the
// smallest subnormal doubles and stay there, which are slow to compute with.
constexpr double kFilterFloor = 1e-250;

inline void snap(double& v) {
    if (v < kFilterFloor && v > -kFilterFloor) v = 0;
}

inline int16_t limit_output(double out) {
    // Limited, never wrapped; the comparisons also keep the conversion defined.
    if (!(out < 32767.0)) return 32767;
    if (!(out > -32768.0)) return -32768;
    return static_cast<int16_t>(out);  // toward zero
}

// The filter states of one side, held in locals over a run of output frames.
struct SideFilter {
    double lowpass, x1, x2, y1, y2, dc_x, dc_y;

    void load(const PaulaMixer& m, int side) {
        lowpass = m.lowpass[side];
        x1 = m.led_x1[side];
        x2 = m.led_x2[side];
        y1 = m.led_y1[side];
        y2 = m.led_y2[side];
        dc_x = m.dc_x[side];
        dc_y = m.dc_y[side];
    }
    // Every state below the floor set to +0, as on a silent side.
    void snap_states() {
        snap(lowpass);
        snap(x1);
        snap(x2);
        snap(y1);
        snap(y2);
        snap(dc_x);
        snap(dc_y);
    }
    void store(PaulaMixer& m, int side) const {
        m.lowpass[side] = lowpass;
        m.led_x1[side] = x1;
        m.led_x2[side] = x2;
        m.led_y1[side] = y1;
        m.led_y2[side] = y2;
        m.dc_x[side] = dc_x;
        m.dc_y[side] = dc_y;
    }
};

// One frame's mean x through the chain: the one-pole low-pass, the LED filter
// while it is on, the DC blocker and the output gain; answers the output.
template <bool kLed>
[[gnu::always_inline]] inline double chain(const PaulaMixer& m, SideFilter& f, double x) {
    f.lowpass += m.lowpass_coef * (x - f.lowpass);
    double y = f.lowpass;
    if (kLed) {
        double z = m.led_b0 * y + m.led_b1 * f.x1 + m.led_b2 * f.x2 - m.led_a1 * f.y1 - m.led_a2 * f.y2;
        f.x2 = f.x1;
        f.x1 = y;
        f.y2 = f.y1;
        f.y1 = z;
        y = z;
    }
    f.dc_y = m.dc_coef * (f.dc_y + y - f.dc_x);
    f.dc_x = y;
    return f.dc_y * kAudioOutputGain;
}

// The filter chain for one frame of one side, answering the output before
// limit_output (filter_frame).
template <bool kLed>
[[gnu::always_inline]] inline double filter_value(const PaulaMixer& m, SideFilter& f, int64_t sum) {
    if (sum == 0 && f.lowpass == 0 && f.dc_x == 0 && (!kLed || (f.x1 == 0 && f.x2 == 0 && f.y1 == 0 && f.y2 == 0))) {
        // Silence into resting filters: the chain below works out exactly this
        // (every zero it makes is +0), with only the DC blocker's output decaying.
        f.lowpass = 0;
        if (kLed) {
            f.x2 = f.x1;
            f.x1 = 0;
            f.y2 = f.y1;
            f.y1 = 0;
        }
        f.dc_y = m.dc_coef * (f.dc_y + 0.0);
        f.dc_x = 0;
        snap(f.dc_y);
        return f.dc_y * kAudioOutputGain;
    }
    const double out = chain<kLed>(m, f, static_cast<double>(sum) / static_cast<double>(kAudioUnitsPerFrame));
    if (sum == 0) {
        f.snap_states();
    }
    return out;
}

// One output frame of one side through the filter chain: the one-pole low-pass,
// the LED filter while it is on, the DC blocker and the output gain.
template <bool kLed>
inline int16_t filter_frame(const PaulaMixer& m, SideFilter& f, int64_t sum) {
    return limit_output(filter_value<kLed>(m, f, sum));
}

// Whether a side's batch of `count` frames is silence into filters at rest: two
// frames of the chain leave every state at +0 and every sample 0.
bool side_rests(const PaulaMixer& m, int side, bool silent, int count) {
    return silent && count >= 2 && m.lowpass[side] == 0 && m.led_x1[side] == 0 && m.led_x2[side] == 0 &&
           m.led_y1[side] == 0 && m.led_y2[side] == 0 && m.dc_x[side] == 0 && m.dc_y[side] == 0;
}

// The states a resting side's batch leaves (its samples are the caller's).
template <bool kLed>
void rest_side(PaulaMixer& m, int side) {
    m.lowpass[side] = 0;
    m.dc_x[side] = 0;
    m.dc_y[side] = 0;
    if (kLed) {  // the LED filter's states are kept while it is off
        m.led_x1[side] = 0;
        m.led_x2[side] = 0;
        m.led_y1[side] = 0;
        m.led_y2[side] = 0;
    }
}

// One side's frames of a batch through the filter chain, into that side's samples
// of `out`; `silent` when every sum of the batch is 0.
template <bool kLed, int kSide>
void filter_frames(PaulaMixer& m, const int64_t* sums, bool silent, AudioFrame* out, int count) {
    if (side_rests(m, kSide, silent, count)) {
        for (int i = 0; i < count; ++i) (kSide == 0 ? out[i].left : out[i].right) = 0;
        rest_side<kLed>(m, kSide);
        return;
    }
    SideFilter f;
    f.load(m, kSide);
    for (int i = 0; i < count; ++i) (kSide == 0 ? out[i].left : out[i].right) = filter_frame<kLed>(m, f, sums[i]);
    f.store(m, kSide);
}

// Output frames gathered at a time: their sums, then their samples.
constexpr int kBatchFrames = 256;


// filter_value for a zero sum: x is +0 (the quotient of 0), and the seven snaps
// are tested together first (each changes its state only below the floor).
template <bool kLed>
[[gnu::always_inline]] inline double zero_value(const PaulaMixer& m, SideFilter& f) {
    if (f.lowpass == 0 && f.dc_x == 0 && (!kLed || (f.x1 == 0 && f.x2 == 0 && f.y1 == 0 && f.y2 == 0)))
        return filter_value<kLed>(m, f, 0);
    const double out = chain<kLed>(m, f, 0.0);
#if defined(__SSE2__)
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(INT64_MAX));
    const __m128d floor = _mm_set1_pd(kFilterFloor);
    const __m128d a = _mm_and_pd(_mm_set_pd(f.x1, f.lowpass), magnitude);
    const __m128d b = _mm_and_pd(_mm_set_pd(f.y1, f.x2), magnitude);
    const __m128d c = _mm_and_pd(_mm_set_pd(f.dc_x, f.y2), magnitude);
    const __m128d d = _mm_and_pd(_mm_set_pd(f.dc_y, f.dc_y), magnitude);
    const __m128d below = _mm_or_pd(_mm_or_pd(_mm_cmplt_pd(a, floor), _mm_cmplt_pd(b, floor)),
                                    _mm_or_pd(_mm_cmplt_pd(c, floor), _mm_cmplt_pd(d, floor)));
    if (_mm_movemask_pd(below) == 0) return out;
#endif
    f.snap_states();
    return out;
}

// One side's outputs of a batch before limit_output, into `out`. Frames come in
// pairs: a pair of non-zero sums runs the chain of filter_frame twice with the
// states kept in locals under their new names rather than moved, its two
// divisions made while the pair before runs; a pair with a zero sum goes through
// filter_value and zero_value (the snaps and the resting path).
template <bool kLed>
void side_values(PaulaMixer& m, int side, const int64_t* sums, double* out, int count) {
    constexpr double kFrame = static_cast<double>(kAudioUnitsPerFrame);
    const double lc = m.lowpass_coef, dc = m.dc_coef;
    const double b0 = m.led_b0, b1 = m.led_b1, b2 = m.led_b2, a1 = m.led_a1, a2 = m.led_a2;
    SideFilter f;
    f.load(m, side);
    double lp = f.lowpass, x1 = f.x1, x2 = f.x2, y1 = f.y1, y2 = f.y2, dc_x = f.dc_x, dc_y = f.dc_y;
    int i = 0;
    double next_a = count > 1 ? static_cast<double>(sums[0]) / kFrame : 0;
    double next_b = count > 1 ? static_cast<double>(sums[1]) / kFrame : 0;
    for (; i + 1 < count; i += 2) {
        const int64_t s0 = sums[i], s1 = sums[i + 1];
        const double xa = next_a, xb = next_b;
        if (i + 3 < count) {
            next_a = static_cast<double>(sums[i + 2]) / kFrame;
            next_b = static_cast<double>(sums[i + 3]) / kFrame;
        }
        if (s0 == 0 || s1 == 0) {
            f = SideFilter{lp, x1, x2, y1, y2, dc_x, dc_y};
            out[i] = s0 == 0 ? zero_value<kLed>(m, f) : filter_value<kLed>(m, f, s0);
            out[i + 1] = s1 == 0 ? zero_value<kLed>(m, f) : filter_value<kLed>(m, f, s1);
            lp = f.lowpass, x1 = f.x1, x2 = f.x2, y1 = f.y1, y2 = f.y2, dc_x = f.dc_x, dc_y = f.dc_y;
            continue;
        }
        const double lpa = lp + lc * (xa - lp);
        if (kLed) {
            const double za = b0 * lpa + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            const double dca = dc * (dc_y + za - dc_x);
            const double lpb = lpa + lc * (xb - lpa);
            const double zb = b0 * lpb + b1 * lpa + b2 * x1 - a1 * za - a2 * y1;
            const double dcb = dc * (dca + zb - za);
            out[i] = dca * kAudioOutputGain;
            out[i + 1] = dcb * kAudioOutputGain;
            lp = lpb, x2 = lpa, x1 = lpb, y2 = za, y1 = zb, dc_x = zb, dc_y = dcb;
        } else {
            const double dca = dc * (dc_y + lpa - dc_x);
            const double lpb = lpa + lc * (xb - lpa);
            const double dcb = dc * (dca + lpb - lpa);
            out[i] = dca * kAudioOutputGain;
            out[i + 1] = dcb * kAudioOutputGain;
            lp = lpb, dc_x = lpb, dc_y = dcb;
        }
    }
    f = SideFilter{lp, x1, x2, y1, y2, dc_x, dc_y};
    if (i < count) out[i] = filter_value<kLed>(m, f, sums[i]);
    f.store(m, side);
}

// Batch frames of one side's samples and 0 on the other side: the outputs of
// side_values through limit_output, two at a time where the vector unit does it
// (the bounds taken first, a NaN taking the upper one, then toward zero).
template <int kSide>
void write_side_frames(const double* values, AudioFrame* out, int count) {
    static_assert(sizeof(AudioFrame) == sizeof(uint32_t), "a frame is one 32-bit word");
    int i = 0;
#if defined(__SSE2__)
    const __m128d upper = _mm_set1_pd(32767.0), lower = _mm_set1_pd(-32768.0);
    for (; i + 1 < count; i += 2) {
        const __m128d v = _mm_max_pd(_mm_min_pd(_mm_loadu_pd(&values[i]), upper), lower);
        __m128i w = _mm_cvttpd_epi32(v);
        w = kSide == 0 ? _mm_and_si128(w, _mm_set1_epi32(0xFFFF)) : _mm_slli_epi32(w, 16);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[i]), w);
    }
#endif
    for (; i < count; ++i) {
        AudioFrame& frame = out[i];
        (kSide == 0 ? frame.left : frame.right) = limit_output(values[i]);
        (kSide == 0 ? frame.right : frame.left) = 0;
    }
}

#if defined(__GNUC__)
// Whether every frame of a side's batch of silence takes filter_frame's resting
// path: a low-pass, DC blocker input and (while on) LED filter at rest, where only
// the DC blocker's output may still be decaying.
bool quiet(const PaulaMixer& m, int side) {
    if (m.lowpass[side] != 0 || m.dc_x[side] != 0) return false;
    return m.led_filter != 1 ||
           (m.led_x1[side] == 0 && m.led_x2[side] == 0 && m.led_y1[side] == 0 && m.led_y2[side] == 0);
}

// Both sides through the filter chain at once, one in each lane of a vector: a
// lane does the very operations of filter_frame in the same order, and takes the
// same snaps; the resting path of filter_frame is the chain's own result but for
// the LED filter's states, which that path does not snap.
typedef double SidePair __attribute__((vector_size(16)));
typedef int64_t SideMask __attribute__((vector_size(16)));

inline SidePair both(double v) { return SidePair{v, v}; }
inline SideMask is_zero(SidePair v) { return (SideMask)(v == both(0.0)); }
// +0 in the lanes of `lanes` where v is below the floor.
inline SidePair snap_lanes(SidePair v, SideMask lanes) {
    const SideMask small = (SideMask)(v < both(kFilterFloor)) & (SideMask)(v > both(-kFilterFloor));
    return (SidePair)((SideMask)v & ~(lanes & small));
}

template <bool kLed>
void filter_both(PaulaMixer& m, const int64_t (&sums)[2][kBatchFrames], AudioFrame* out, int count) {
    SidePair lowpass = {m.lowpass[0], m.lowpass[1]};
    SidePair x1 = {m.led_x1[0], m.led_x1[1]}, x2 = {m.led_x2[0], m.led_x2[1]};
    SidePair y1 = {m.led_y1[0], m.led_y1[1]}, y2 = {m.led_y2[0], m.led_y2[1]};
    SidePair dc_x = {m.dc_x[0], m.dc_x[1]}, dc_y = {m.dc_y[0], m.dc_y[1]};
    const SidePair lowpass_coef = both(m.lowpass_coef), dc_coef = both(m.dc_coef);
    const SidePair b0 = both(m.led_b0), b1 = both(m.led_b1), b2 = both(m.led_b2);
    const SidePair a1 = both(m.led_a1), a2 = both(m.led_a2);
    const SidePair frame = both(static_cast<double>(kAudioUnitsPerFrame));
    for (int i = 0; i < count; ++i) {
        const int64_t left = sums[0][i], right = sums[1][i];
        const bool any_silent = left == 0 || right == 0;
        SideMask silent = {0, 0}, led_snap = {0, 0};
        if (any_silent) {
            silent = SideMask{left == 0 ? -1 : 0, right == 0 ? -1 : 0};
            SideMask resting = silent & is_zero(lowpass) & is_zero(dc_x);
            if (kLed) resting &= is_zero(x1) & is_zero(x2) & is_zero(y1) & is_zero(y2);
            led_snap = silent & ~resting;
        }
        const SidePair x = SidePair{static_cast<double>(left), static_cast<double>(right)} / frame;
        lowpass += lowpass_coef * (x - lowpass);
        SidePair y = lowpass;
        if (kLed) {
            SidePair z = b0 * y + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = y;
            y2 = y1;
            y1 = z;
            y = z;
        }
        dc_y = dc_coef * (dc_y + y - dc_x);
        dc_x = y;
        const SidePair o = dc_y * both(kAudioOutputGain);
        out[i].left = limit_output(o[0]);
        out[i].right = limit_output(o[1]);
        if (any_silent) {
            lowpass = snap_lanes(lowpass, silent);
            x1 = snap_lanes(x1, led_snap);
            x2 = snap_lanes(x2, led_snap);
            y1 = snap_lanes(y1, led_snap);
            y2 = snap_lanes(y2, led_snap);
            dc_x = snap_lanes(dc_x, silent);
            dc_y = snap_lanes(dc_y, silent);
        }
    }
    for (int side = 0; side < 2; ++side) {
        m.lowpass[side] = lowpass[side];
        m.led_x1[side] = x1[side];
        m.led_x2[side] = x2[side];
        m.led_y1[side] = y1[side];
        m.led_y2[side] = y2[side];
        m.dc_x[side] = dc_x[side];
        m.dc_y[side] = dc_y[side];
    }
}
#endif

template <bool kLed>
void filter_sides(PaulaMixer& m, const int64_t (&sums)[2][kBatchFrames], const bool (&silent)[2], AudioFrame* out,
                  int count) {
#if defined(__GNUC__)
    // Two sides with sound to filter run side by side; a quiet side is cheaper alone.
    if (!(silent[0] && quiet(m, 0)) && !(silent[1] && quiet(m, 1))) {
        filter_both<kLed>(m, sums, out, count);
        return;
    }
#endif
    // A side at rest is written with the other's samples, whole frames at a time.
    if (side_rests(m, 1, silent[1], count)) {
        if (side_rests(m, 0, silent[0], count)) {
            std::memset(out, 0, sizeof(AudioFrame) * static_cast<size_t>(count));
            rest_side<kLed>(m, 0);
        } else {
            double values[kBatchFrames];
            side_values<kLed>(m, 0, sums[0], values, count);
            write_side_frames<0>(values, out, count);
        }
        rest_side<kLed>(m, 1);
        return;
    }
    filter_frames<kLed, 0>(m, sums[0], silent[0], out, count);
    filter_frames<kLed, 1>(m, sums[1], silent[1], out, count);
}

// Puts finished frames through the filters and into the ring, straight into it
// when they fit before its end; a full ring drops them. `silent` tells the sides
// whose sums are all 0.
void output_frames(const int64_t (&sums)[2][kBatchFrames], const bool (&silent)[2], int count) {
    PaulaMixer& m = paula_mixer;
    AudioRing& r = audio_ring;
    const uint64_t room = kAudioRingFrames - r.count;
    const int take = room < static_cast<uint64_t>(count) ? static_cast<int>(room) : count;
    const uint64_t at = (r.read_index + r.count) % kAudioRingFrames;
    AudioFrame frames[kBatchFrames];
    const bool direct = take == count && at + static_cast<uint64_t>(count) <= kAudioRingFrames;
    AudioFrame* out = direct ? &r.frames[at] : frames;
    if (m.led_filter == 1) filter_sides<true>(m, sums, silent, out, count);
    else filter_sides<false>(m, sums, silent, out, count);
    if (!direct)
        for (int i = 0; i < take; ++i) r.frames[(at + static_cast<uint64_t>(i)) % kAudioRingFrames] = frames[i];
    r.count += static_cast<uint64_t>(take);
}

// Channels 0 and 3 play on the left, 1 and 2 on the right.
constexpr int kSide[4] = {0, 1, 1, 0};

// The end of a playing channel's current byte: its next byte, next word or the
// block again with its interrupt request. The byte's time is the caller's.
inline void next_byte(PaulaChannel& ch, int channel) {
    if (ch.second_byte) {
        if (ch.words_left <= 0) {
            // The block's last byte has ended: it starts again from its (possibly
            // rewritten) location and length.
            ch.pointer = ch.location;
            ch.words_left = block_words(ch);
            chip_request_interrupt(interrupt_bit(channel));
        }
        fetch_word(ch);
    } else {
        ch.second_byte = 1;
        ch.sample = static_cast<int8_t>(ch.data_word & 0xFF);
    }
}

void channel_step(int channel) {
    PaulaChannel& ch = paula_channels[channel];
    next_byte(ch, channel);
    ch.time_left += byte_time(ch);
}

// Whether nothing sounds: no channel plays by DMA or holds a level, the frame
// under way is silent and every filter state is 0.
bool at_rest(const PaulaMixer& m, const int64_t (&held)[2]) {
    if (held[0] != 0 || held[1] != 0 || m.left_sum != 0 || m.right_sum != 0) return false;
    for (int side = 0; side < 2; ++side)
        if (m.lowpass[side] != 0 || m.led_x1[side] != 0 || m.led_x2[side] != 0 || m.led_y1[side] != 0 ||
            m.led_y2[side] != 0 || m.dc_x[side] != 0 || m.dc_y[side] != 0)
            return false;
    return true;
}

// The path of a machine where nothing sounds, kept as it was before the one
// below so that the silent machine costs what it did: the display-only frame
// the benchmarks compare the whole frame with runs on it. Every frame's sums are
// the held mix times its span, and each side goes through the chain in turn.
template <bool kLed>
void filter_held_side(PaulaMixer& m, const int64_t* sums, int16_t* out, int count, int side) {
    SideFilter f;
    f.load(m, side);
    if (count >= 2 && f.lowpass == 0 && f.x1 == 0 && f.x2 == 0 && f.y1 == 0 && f.y2 == 0 && f.dc_x == 0 &&
        f.dc_y == 0) {
        int i = 0;
        while (i < count && sums[i] == 0) ++i;
        if (i == count) {
            std::memset(out, 0, sizeof(int16_t) * static_cast<size_t>(count));
            f = SideFilter{0, 0, 0, 0, 0, 0, 0};
            if (!kLed) {
                f.x1 = m.led_x1[side];
                f.x2 = m.led_x2[side];
                f.y1 = m.led_y1[side];
                f.y2 = m.led_y2[side];
            }
            f.store(m, side);
            return;
        }
    }
    for (int i = 0; i < count; ++i) out[i] = filter_frame<kLed>(m, f, sums[i]);
    f.store(m, side);
}

void output_held_frames(const int64_t (&sums)[2][kBatchFrames], int count) {
    PaulaMixer& m = paula_mixer;
    int16_t out[2][kBatchFrames];
    for (int side = 0; side < 2; ++side) {
        if (m.led_filter == 1) filter_held_side<true>(m, sums[side], out[side], count, side);
        else filter_held_side<false>(m, sums[side], out[side], count, side);
    }
    AudioRing& r = audio_ring;
    for (int i = 0; i < count && r.count < kAudioRingFrames; ++i) {
        AudioFrame& f = r.frames[(r.read_index + r.count) % kAudioRingFrames];
        f.left = out[0][i];
        f.right = out[1][i];
        r.count += 1;
    }
}

// Ends a batch of `count` frames whose last one reaches `last_phase` units into
// its frame: an unfinished last frame's sums and phase are kept for the next
// batch. Answers how many of the batch's frames are finished.
int end_batch(const int64_t* left, const int64_t* right, int count, int64_t last_phase) {
    PaulaMixer& m = paula_mixer;
    if (last_phase < kAudioUnitsPerFrame) {
        m.sample_phase = last_phase;
        m.left_sum = left[count - 1];
        m.right_sum = right[count - 1];
        return count - 1;
    }
    m.sample_phase = 0;
    m.left_sum = 0;
    m.right_sum = 0;
    return count;
}

void advance_held(int64_t remaining, const int64_t (&held)[2]) {
    PaulaMixer& m = paula_mixer;
    int64_t spans[kBatchFrames];
    int64_t sums[2][kBatchFrames];
    while (remaining > 0) {
        int count = 0;
        int64_t phase = m.sample_phase;
        while (remaining > 0 && count < kBatchFrames) {
            int64_t span = kAudioUnitsPerFrame - phase;
            if (remaining < span) span = remaining;
            spans[count] = span;
            sums[0][count] = held[0] * span;
            sums[1][count] = held[1] * span;
            ++count;
            remaining -= span;
            phase = 0;
        }
        sums[0][0] += m.left_sum;
        sums[1][0] += m.right_sum;
        const int finished = end_batch(sums[0], sums[1], count, (count == 1 ? m.sample_phase : 0) + spans[count - 1]);
        if (finished > 0) output_held_frames(sums, finished);
    }
}

// One playing channel's part of its side's frame sums over a batch: each frame's
// sum is the channel's level at the frame's end times a whole frame, less each
// change of level in the frame times its units from the frame's start (the cut
// short last frame and the first frame's phase are the caller's), starting from
// `level`. The channel steps at each of its byte ends up to `end`; answers the
// level at the end and notes in `changed` whether a byte end changed it.
int64_t run_channel(int n, int64_t level, int64_t* s, int count, int64_t phase, int64_t end, bool& changed) {
    PaulaChannel& c = paula_channels[n];
    constexpr int64_t kFrame = kAudioUnitsPerFrame;
    const int64_t volume = c.volume;
    const int64_t byte = byte_time(c);
    int64_t sample = c.sample;
    bool stepped = false;
    int i = 0;                 // the frame of the next byte end
    int64_t frame_end = kFrame;  // its end
    int64_t weighted = 0;      // the changes in frame i times their units from its start
    int64_t at = phase + (c.time_left > 0 ? c.time_left : 0);  // the current byte's end
    while (at <= end) {
        // A byte ending on a frame's end belongs to that frame.
        if (at > frame_end) {
            s[i] = level * kFrame - weighted;
            weighted = 0;
            // The frames after it up to the one the byte ends in hold the level;
            // the sums not yet worked out may be written in fours ahead of time.
            const int last = static_cast<int>((at - 1) / kFrame);
            const int64_t whole = level * kFrame;
            if (last + 3 < count) {
                for (int k = i + 1; k <= last; k += 4) {
                    s[k] = whole;
                    s[k + 1] = whole;
                    s[k + 2] = whole;
                    s[k + 3] = whole;
                }
            } else {
                for (int k = i + 1; k <= last; ++k) s[k] = whole;
            }
            i = last;
            frame_end = int64_t{last + 1} * kFrame;
        }
        next_byte(c, n);
        const int64_t step = (int64_t{c.sample} - sample) * volume;
        sample = c.sample;
        stepped = stepped || step != 0;
        level += step;
        weighted += step * (at - (frame_end - kFrame));
        at += byte;
    }
    c.time_left = at - end;
    s[i] = level * kFrame - weighted;
    for (++i; i < count; ++i) s[i] = level * kFrame;
    changed = changed || stepped;
    return level;
}

// A batch's frame sums where a side has more than one playing channel: each
// channel's changes of level noted in the frame they fall in, then each side's
// sums from its level at the batch's start and the changes. `level` comes with the
// held mix and leaves with the playing channels added; `changed` tells whether a
// byte end changed a side's level.
void sums_by_changes(const int* playing, int playing_count, int64_t phase, int64_t end, int count, int64_t last_end,
                     int64_t* const (&sums)[2], int64_t (&level)[2], bool (&changed)[2]) {
    // Per frame and side: the changes of level in it, and the changes times their
    // units from the frame's start.
    struct Changes {
        int64_t level[2];
        int64_t weighted[2];
    };
    Changes changes[kBatchFrames];
    PaulaChannel* ch = paula_channels;
    std::memset(changes, 0, sizeof(Changes) * static_cast<size_t>(count));
    for (int k = 0; k < playing_count; ++k) {
        const int n = playing[k];
        PaulaChannel& c = ch[n];
        const int side = kSide[n];
        const int64_t volume = c.volume;
        const int64_t byte = byte_time(c);
        int64_t sample = c.sample;
        level[side] += sample * volume;
        int64_t at = phase + (c.time_left > 0 ? c.time_left : 0);  // the current byte's end
        while (at <= end) {
            // A byte ending on a frame's end belongs to that frame.
            const int64_t i = (at > 0 ? at - 1 : 0) / kAudioUnitsPerFrame;
            next_byte(c, n);
            const int64_t step = (int64_t{c.sample} - sample) * volume;
            sample = c.sample;
            changed[side] = changed[side] || step != 0;
            changes[i].level[side] += step;
            changes[i].weighted[side] += step * (at - i * kAudioUnitsPerFrame);
            at += byte;
        }
        c.time_left = at - end;
    }
    for (int side = 0; side < 2; ++side) {
        int64_t* s = sums[side];
        int64_t at_end = level[side];
        if (changed[side]) {
            for (int i = 0; i < count; ++i) {
                at_end += changes[i].level[side];
                s[i] = at_end * kAudioUnitsPerFrame - changes[i].weighted[side];
            }
            // The last frame may be cut short, and the first starts at the
            // phase, before any change in it.
            s[count - 1] = at_end * last_end - changes[count - 1].weighted[side];
            s[0] -= level[side] * phase;
        } else if (at_end == 0) {
            std::memset(s, 0, sizeof(int64_t) * static_cast<size_t>(count));
        } else {
            for (int i = 0; i < count; ++i) s[i] = at_end * kAudioUnitsPerFrame;
            s[count - 1] = at_end * last_end;
            s[0] -= at_end * phase;
        }
    }
}

// Finished output frames whose sums wait for the filter chain: a catch-up works
// out its frames' sums and leaves them here, and they go through the filters and
// into the ring a full batch at a time, or when the ring is read, the LED filter
// switched or the machine falls silent. The chain gives each frame the same
// sample however the frames are grouped, and nothing but the ring and the filter
// states sees the difference, so the ring is the same as with every catch-up
// filtering its own frames.
static_assert(kBatchFrames == kPaulaBatchFrames);
PaulaPendingFrames& pending = paula_pending;

void flush_pending() {
    if (pending.count == 0) return;
    const bool silent[2] = {!pending.sounds[0], !pending.sounds[1]};
    output_frames(pending.sums, silent, pending.count);
    pending.count = 0;
    pending.sounds[0] = false;
    pending.sounds[1] = false;
}

// Runs the channels and the mixer on by a number of units, a batch of output
// frames at a time. The mix is linear and holds its level between byte ends, so
// each side's time-weighted sum over a frame is the side's level at the frame's
// end times the frame's span, less each change of level within it times the units
// from the span's start to the change. The channels not playing by DMA hold their
// level for the whole run; a playing one steps at each of its byte ends. A side's
// only playing channel works out its sums itself; sides with more note their
// changes first. The sums are exact integers, so the order of the
// adding is free.
void advance_units(int64_t remaining) {
    PaulaMixer& m = paula_mixer;
    PaulaChannel* ch = paula_channels;
    int64_t held[2] = {0, 0};  // mix of the channels not playing by DMA
    int playing[4];
    int playing_count = 0;
    for (int n = 0; n < 4; ++n) {
        if (ch[n].dma_on) playing[playing_count++] = n;
        else held[kSide[n]] += int64_t{ch[n].sample} * ch[n].volume;
    }
    if (playing_count == 0) {
        flush_pending();  // at_rest looks at the filter states, and the held path fills the ring itself
        if (at_rest(m, held)) {
            advance_held(remaining, held);
            return;
        }
    }
    int per_side[2] = {0, 0};
    for (int k = 0; k < playing_count; ++k) per_side[kSide[playing[k]]] += 1;
    const bool by_changes = per_side[0] > 1 || per_side[1] > 1;
    while (remaining > 0) {
        // The batch: the rest of the frame under way, then whole frames, the last
        // one possibly cut short by the end of the run, written after the frames
        // waiting for the filters. Positions in it are counted from the start of
        // the frame under way.
        if (pending.count == kBatchFrames) flush_pending();
        int64_t* const sums[2] = {pending.sums[0] + pending.count, pending.sums[1] + pending.count};
        const int64_t phase = m.sample_phase;
        const int64_t end =
            std::min(phase + remaining, int64_t{kBatchFrames - pending.count} * kAudioUnitsPerFrame);
        const int count = static_cast<int>((end - 1) / kAudioUnitsPerFrame) + 1;
        const int64_t last_end = end - int64_t{count - 1} * kAudioUnitsPerFrame;  // 1 to a frame
        remaining -= end - phase;

        int64_t level[2] = {held[0], held[1]};  // each side's level at the batch's start
        bool changed[2] = {false, false};        // whether a byte end changed a side's level
        if (by_changes) {
            sums_by_changes(playing, playing_count, phase, end, count, last_end, sums, level, changed);
        } else {
            bool filled[2] = {false, false};  // whether the side's channel wrote its sums
            for (int k = 0; k < playing_count; ++k) {
                const int n = playing[k];
                const int side = kSide[n];
                level[side] += int64_t{ch[n].sample} * ch[n].volume;
                const int64_t at_end = run_channel(n, level[side], sums[side], count, phase, end, changed[side]);
                // The last frame may be cut short, and the first starts at the
                // phase, before any change in it.
                sums[side][count - 1] -= at_end * (kAudioUnitsPerFrame - last_end);
                sums[side][0] -= level[side] * phase;
                filled[side] = true;
            }
            for (int side = 0; side < 2; ++side) {
                if (filled[side]) continue;
                int64_t* s = sums[side];
                const int64_t l = level[side];
                if (l == 0) {
                    std::memset(s, 0, sizeof(int64_t) * static_cast<size_t>(count));
                } else {
                    for (int i = 0; i < count; ++i) s[i] = l * kAudioUnitsPerFrame;
                    s[count - 1] = l * last_end;
                    s[0] -= l * phase;
                }
            }
        }
        // The first frame continues the one under way; every frame but the last
        // ends, and the last one too when the batch reaches its end.
        sums[0][0] += m.left_sum;
        sums[1][0] += m.right_sum;
        const bool silent[2] = {!changed[0] && level[0] == 0 && sums[0][0] == 0,
                                !changed[1] && level[1] == 0 && sums[1][0] == 0};
        const int finished = end_batch(sums[0], sums[1], count, last_end);
        pending.count += finished;
        pending.sounds[0] = pending.sounds[0] || !silent[0];
        pending.sounds[1] = pending.sounds[1] || !silent[1];
    }
}

// Colour clocks from Paula's own time to the next block end of a playing channel,
// whose request comes after its last word's second byte.
void update_request_due() {
    int64_t units = INT64_MAX;
    for (const PaulaChannel& ch : paula_channels) {
        if (!ch.dma_on) continue;
        const int64_t byte = byte_time(ch);
        const int64_t words = ch.words_left > 0 ? ch.words_left : 0;
        const int64_t t = ch.time_left + (ch.second_byte ? 0 : byte) + words * 2 * byte;
        if (t < units) units = t;
    }
    paula_backlog.request_due =
        units == INT64_MAX ? INT64_MAX : (units + kAudioUnitsPerColourClock - 1) / kAudioUnitsPerColourClock;
}

void run_clocks(int64_t colour_clocks) {
    while (colour_clocks > 0) {
        int64_t pass = colour_clocks < kMaxColourClocksPerPass ? colour_clocks : kMaxColourClocksPerPass;
        colour_clocks -= pass;
        advance_units(pass * kAudioUnitsPerColourClock);
    }
}

}  // namespace

void paula_reset() {
    std::memset(paula_channels, 0, sizeof paula_channels);
    std::memset(&paula_mixer, 0, sizeof paula_mixer);
    // The ring is emptied; its old frame contents are never read again.
    audio_ring.count = 0;
    audio_ring.read_index = 0;
    paula_backlog.clocks = 0;
    paula_backlog.request_due = INT64_MAX;
    pending = PaulaPendingFrames{};
    PaulaMixer& m = paula_mixer;
    m.led_filter = 1;
    m.lowpass_coef = kLowpassCoef;
    m.led_b0 = kLedB0;
    m.led_b1 = kLedB1;
    m.led_b2 = kLedB2;
    m.led_a1 = kLedA1;
    m.led_a2 = kLedA2;
    m.dc_coef = kDcCoef;
}

void paula_catch_up() {
    int64_t clocks = paula_backlog.clocks;
    if (clocks <= 0) return;
    paula_backlog.clocks = 0;
    run_clocks(clocks);
    update_request_due();
}

void paula_set_led_filter(int32_t on) {
    paula_catch_up();
    flush_pending();  // the frames before the switch keep the filter they were made under
    paula_mixer.led_filter = on != 0 ? 1 : 0;
}

void paula_write_channel(uint32_t offset, uint16_t value) {
    if (offset < 0x0A0 || offset > 0x0DF) return;
    paula_catch_up();
    PaulaChannel& ch = paula_channels[(offset - 0x0A0) / 16];
    switch (offset & 0x0E) {
    case 0x00: ch.location = (static_cast<uint32_t>(value & 0x1F) << 16) | (ch.location & 0xFFFF); break;
    case 0x02: ch.location = (ch.location & 0xFFFF0000u) | (value & 0xFFFEu); break;
    case 0x04: ch.length = value; break;
    case 0x06:
        ch.period = value;
        update_request_due();  // the bytes after the current one take the new period
        break;
    case 0x08: ch.volume = (value & 0x40) ? 64 : (value & 0x3F); break;
    case 0x0A:
        // Manual output: only a channel that is not playing by DMA takes the word.
        if (!ch.dma_on) {
            ch.data_word = value;
            ch.sample = static_cast<int8_t>(value >> 8);
        }
        break;
    default: break;
    }
}

void paula_dma_changed(uint16_t old_dmacon, uint16_t new_dmacon) {
    if (((old_dmacon ^ new_dmacon) & (kDmaEnable | 0x000F)) == 0) return;  // no audio bit changed
    paula_catch_up();
    for (int n = 0; n < 4; ++n) {
        uint16_t bits = static_cast<uint16_t>(kDmaEnable | (1u << n));
        bool was_on = (old_dmacon & bits) == bits;
        bool is_on = (new_dmacon & bits) == bits;
        if (is_on && !was_on) {
            channel_start(n);
        } else if (was_on && !is_on) {
            paula_channels[n].dma_on = 0;
            paula_channels[n].sample = 0;
        }
    }
    update_request_due();
}

bool paula_may_fetch(uint32_t first, uint32_t end) {
    if (paula_backlog.clocks <= 0) return false;  // every fetch still to come sees the change
    constexpr int64_t kChipEnd = int64_t{kAudioDmaMask} + 2;
    auto overlaps = [&](int64_t from, int64_t bytes) {
        return from + bytes > kChipEnd || (from < end && first < from + bytes);
    };
    for (const PaulaChannel& ch : paula_channels) {
        if (!ch.dma_on) continue;
        // The rest of the block under way, and the block from its location again.
        const int64_t rest = 2 * int64_t{ch.words_left > 0 ? ch.words_left : 0};
        if (overlaps(ch.pointer & kAudioDmaMask, rest)) return true;
        if (overlaps(ch.location & kAudioDmaMask, 2 * int64_t{block_words(ch)})) return true;
    }
    return false;
}

void paula_channel_step(int channel) {
    if (channel < 0 || channel > 3) return;
    paula_catch_up();
    channel_step(channel);
    update_request_due();
}

void paula_advance(int64_t colour_clocks) {
    if (colour_clocks > 0) paula_backlog.clocks += colour_clocks;
    paula_catch_up();
    flush_pending();
}

static_assert(sizeof(AudioFrame) == 2 * sizeof(int16_t) && offsetof(AudioFrame, right) == sizeof(int16_t),
              "a ring frame is its left and right samples");

uint32_t paula_read_ring(int16_t* destination, uint32_t max_frames) {
    paula_catch_up();
    flush_pending();
    AudioRing& r = audio_ring;
    if (!destination) return 0;
    const uint64_t n = max_frames < r.count ? max_frames : r.count;
    // In at most two pieces: up to the ring's end, then on from its start.
    const uint64_t to_end = kAudioRingFrames - r.read_index;
    const uint64_t first = n < to_end ? n : to_end;
    std::memcpy(destination, &r.frames[r.read_index], sizeof(AudioFrame) * first);
    std::memcpy(destination + 2 * first, &r.frames[0], sizeof(AudioFrame) * (n - first));
    r.read_index = (r.read_index + n) % kAudioRingFrames;
    r.count -= n;
    return static_cast<uint32_t>(n);
}
