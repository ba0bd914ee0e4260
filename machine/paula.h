// Paula: the four audio channels, their DMA, the mixer, filters and the audio ring.
//
// Time here is counted in units of 1/48,000 colour clock: a sample byte of period
// P lasts P * 48,000 units and one 48 kHz output frame lasts 3,546,895 units, so
// the output rate is tied exactly to the chip clock (48,000 frames per emulated
// second of 3,546,895 colour clocks) and all timing stays in integers.
#pragma once
#include <cstdint>

constexpr int kAudioRingFrames = 16384;
constexpr int64_t kAudioUnitsPerColourClock = 48000;
constexpr int64_t kAudioUnitsPerFrame = 3546895;  // one 48 kHz output frame
constexpr uint32_t kAudioMinPeriod = 64;           // shorter periods play at 64 colour clocks
constexpr uint32_t kAudioDmaMask = 0x1FFFFE;       // audio DMA reaches only chip memory
constexpr double kAudioOutputGain = 1.9;

// One channel (AUD0-AUD3).
struct PaulaChannel {
    uint32_t location;     // AUDxLC: block address (high word bits 0-4, low word even)
    uint32_t pointer;      // address of the next data word to fetch
    uint16_t length;       // AUDxLEN: words in a block, 0 meaning 65,536
    uint16_t period;       // AUDxPER: colour clocks per byte (below 64 plays as 64)
    uint16_t volume;       // AUDxVOL: 0-64
    int32_t words_left;    // words of the current block still to fetch
    uint16_t data_word;    // the word being played, high byte first
    uint32_t second_byte;  // 1 while the low byte of data_word plays
    uint32_t dma_on;       // 1 while the channel plays by DMA
    int8_t sample;         // the channel's current output sample
    int64_t time_left;     // units until the current byte ends
};

// Mixer state: the box-filter sums over the current output frame and the states
// and coefficients of the output filters, index 0 left and 1 right.
struct PaulaMixer {
    int64_t sample_phase;           // units into the current output frame
    int64_t left_sum, right_sum;    // time-weighted sums of the mix over the frame
    double lowpass[2];              // one-pole low-pass state
    double led_x1[2], led_x2[2];    // LED filter: last two inputs
    double led_y1[2], led_y2[2];    // LED filter: last two outputs
    double dc_x[2], dc_y[2];        // DC blocker: last input and output
    int32_t led_filter;             // 1 while the LED filter is on
    double lowpass_coef;
    double led_b0, led_b1, led_b2;
    double led_a1, led_a2;
    double dc_coef;
};

struct AudioFrame {
    int16_t left;
    int16_t right;
};

// Frames made by the mixer and not yet taken by the shell. The next frame is
// written at (read_index + count) mod kAudioRingFrames; a full ring drops new frames.
struct AudioRing {
    uint64_t count;       // unread frames, 0-16,384
    uint64_t read_index;  // oldest unread frame, 0-16,383
    AudioFrame frames[kAudioRingFrames];
};

// Paula runs behind the chip clock: the chips hand it their colour clocks with
// paula_run_later, and it runs what it owes (paula_catch_up) before anything can
// see or change its state, so that the result is the same as running it step by
// step: a write to its registers or DMACON, the LED filter switch, a blit over a
// playing block, an OS
// call, the vertical blank, a read of the ring, and the colour clock of its next
// block-end interrupt request.
struct PaulaBacklog {
    int64_t clocks;       // colour clocks handed over and not yet run
    int64_t request_due;  // from Paula's own time to its next interrupt request; INT64_MAX when none
};

// Finished output frames whose sums wait for the filter chain (paula.cpp):
// part of Paula's state, which a snapshot of the machine saves whole.
constexpr int kPaulaBatchFrames = 256;
struct PaulaPendingFrames {
    int64_t sums[2][kPaulaBatchFrames];
    int count;
    bool sounds[2];  // whether a side's sums may be other than 0
};

extern PaulaChannel paula_channels[4];
extern PaulaMixer paula_mixer;
extern AudioRing audio_ring;
extern PaulaBacklog paula_backlog;
extern PaulaPendingFrames paula_pending;

void paula_reset();
// on != 0 switches the LED filter on (after the backlog).
void paula_set_led_filter(int32_t on);
// After the backlog: an AUDx register write, offset $0A0-$0DE from $DFF000; other offsets are ignored.
void paula_write_channel(uint32_t offset, uint16_t value);
// DMACON before and after a write, after the backlog: starts the channels turned on, stops those turned off.
void paula_dma_changed(uint16_t old_dmacon, uint16_t new_dmacon);
// The end of the current byte of a playing channel (0-3), after the backlog: next
// byte, next word or block restart with its interrupt request.
void paula_channel_step(int channel);
// Runs the channels and the mixer on by the backlog and then a number of colour
// clocks, with every finished frame through the filters and in the ring.
void paula_advance(int64_t colour_clocks);
// Runs the backlog. Its finished frames may wait for the filter chain: the ring
// and the filter states show them after paula_read_ring or paula_advance.
void paula_catch_up();
// Whether a playing channel may fetch a word of the chip memory bytes [first, end)
// in the colour clocks Paula owes: a write there must wait for paula_catch_up.
bool paula_may_fetch(uint32_t first, uint32_t end);
// Hands Paula colour clocks to run later; runs them at once when they reach its
// next interrupt request.
inline void paula_run_later(int64_t colour_clocks) {
    paula_backlog.clocks += colour_clocks;
    if (paula_backlog.clocks >= paula_backlog.request_due) paula_catch_up();
}
// Runs the backlog, then copies up to max_frames stereo frames (left, right) out
// of the ring; returns the count.
uint32_t paula_read_ring(int16_t* destination, uint32_t max_frames);
