// Paula: the four audio channels, their DMA, the mixer, filters and the audio ring.
#pragma once
#include <cstdint>

constexpr int kAudioRingFrames = 16384;

void paula_reset();
void paula_set_led_filter(int32_t on);
void paula_write_channel(uint32_t offset, uint16_t value);
void paula_dma_changed(uint16_t old_dmacon, uint16_t new_dmacon);
void paula_advance(int64_t colour_clocks);
// Copies up to max_frames stereo frames (left, right) out of the ring; returns the count.
uint32_t paula_read_ring(int16_t* destination, uint32_t max_frames);
