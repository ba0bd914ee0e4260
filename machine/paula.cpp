#include "machine/paula.h"

// Channels, mixing and the ring are filled in with the audio work; until then
// Paula is silent and the ring stays empty.
void paula_reset() {}
void paula_set_led_filter(int32_t) {}
void paula_write_channel(uint32_t, uint16_t) {}
void paula_dma_changed(uint16_t, uint16_t) {}
void paula_advance(int64_t) {}
uint32_t paula_read_ring(int16_t*, uint32_t) { return 0; }
