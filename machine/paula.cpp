#include "machine/paula.h"

#include <cstring>

#include "machine/chips.h"
#include "machine/memory.h"

PaulaChannel paula_channels[4];
PaulaMixer paula_mixer;
AudioRing audio_ring;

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

// One side of an output frame through the filter chain; side 0 left, 1 right.
inline int16_t filter_side(PaulaMixer& m, int side, int64_t sum) {
    double x = static_cast<double>(sum) / static_cast<double>(kAudioUnitsPerFrame);
    m.lowpass[side] += m.lowpass_coef * (x - m.lowpass[side]);
    double y = m.lowpass[side];
    if (m.led_filter == 1) {
        double z = m.led_b0 * y + m.led_b1 * m.led_x1[side] + m.led_b2 * m.led_x2[side] -
                   m.led_a1 * m.led_y1[side] - m.led_a2 * m.led_y2[side];
        m.led_x2[side] = m.led_x1[side];
        m.led_x1[side] = y;
        m.led_y2[side] = m.led_y1[side];
        m.led_y1[side] = z;
        y = z;
    }
    m.dc_y[side] = m.dc_coef * (m.dc_y[side] + y - m.dc_x[side]);
    m.dc_x[side] = y;
    double out = m.dc_y[side] * kAudioOutputGain;
    // Limited, never wrapped; the comparisons also keep the conversion defined.
    if (!(out < 32767.0)) return 32767;
    if (!(out > -32768.0)) return -32768;
    return static_cast<int16_t>(out);  // toward zero
}

void output_frame() {
    PaulaMixer& m = paula_mixer;
    int16_t left = filter_side(m, 0, m.left_sum);
    int16_t right = filter_side(m, 1, m.right_sum);
    AudioRing& r = audio_ring;
    if (r.count < kAudioRingFrames) {
        AudioFrame& f = r.frames[(r.read_index + r.count) % kAudioRingFrames];
        f.left = left;
        f.right = right;
        r.count += 1;
    }
    m.left_sum = 0;
    m.right_sum = 0;
}

void advance_units(int64_t remaining) {
    PaulaMixer& m = paula_mixer;
    PaulaChannel* ch = paula_channels;
    while (remaining > 0) {
        int64_t step = kAudioUnitsPerFrame - m.sample_phase;
        for (int n = 0; n < 4; ++n)
            if (ch[n].dma_on && ch[n].time_left < step) step = ch[n].time_left;
        if (remaining < step) step = remaining;
        if (step < 1) step = 1;

        int64_t left = int64_t{ch[0].sample} * ch[0].volume + int64_t{ch[3].sample} * ch[3].volume;
        int64_t right = int64_t{ch[1].sample} * ch[1].volume + int64_t{ch[2].sample} * ch[2].volume;
        m.left_sum += left * step;
        m.right_sum += right * step;
        m.sample_phase += step;
        if (m.sample_phase >= kAudioUnitsPerFrame) {
            m.sample_phase -= kAudioUnitsPerFrame;
            output_frame();
        }
        for (int n = 0; n < 4; ++n) {
            if (!ch[n].dma_on) continue;
            ch[n].time_left -= step;
            if (ch[n].time_left <= 0) paula_channel_step(n);
        }
        remaining -= step;
    }
}

}  // namespace

void paula_reset() {
    std::memset(paula_channels, 0, sizeof paula_channels);
    std::memset(&paula_mixer, 0, sizeof paula_mixer);
    // The ring is emptied; its old frame contents are never read again.
    audio_ring.count = 0;
    audio_ring.read_index = 0;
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

void paula_set_led_filter(int32_t on) { paula_mixer.led_filter = on != 0 ? 1 : 0; }

void paula_write_channel(uint32_t offset, uint16_t value) {
    if (offset < 0x0A0 || offset > 0x0DF) return;
    PaulaChannel& ch = paula_channels[(offset - 0x0A0) / 16];
    switch (offset & 0x0E) {
    case 0x00: ch.location = (static_cast<uint32_t>(value & 0x1F) << 16) | (ch.location & 0xFFFF); break;
    case 0x02: ch.location = (ch.location & 0xFFFF0000u) | (value & 0xFFFEu); break;
    case 0x04: ch.length = value; break;
    case 0x06: ch.period = value; break;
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
}

void paula_channel_step(int channel) {
    if (channel < 0 || channel > 3) return;
    PaulaChannel& ch = paula_channels[channel];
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
    ch.time_left += byte_time(ch);
}

void paula_advance(int64_t colour_clocks) {
    while (colour_clocks > 0) {
        int64_t pass = colour_clocks < kMaxColourClocksPerPass ? colour_clocks : kMaxColourClocksPerPass;
        colour_clocks -= pass;
        advance_units(pass * kAudioUnitsPerColourClock);
    }
}

uint32_t paula_read_ring(int16_t* destination, uint32_t max_frames) {
    AudioRing& r = audio_ring;
    if (!destination) return 0;
    uint64_t n = max_frames < r.count ? max_frames : r.count;
    for (uint64_t i = 0; i < n; ++i) {
        const AudioFrame& f = r.frames[(r.read_index + i) % kAudioRingFrames];
        destination[2 * i] = f.left;
        destination[2 * i + 1] = f.right;
    }
    r.read_index = (r.read_index + n) % kAudioRingFrames;
    r.count -= n;
    return static_cast<uint32_t>(n);
}
