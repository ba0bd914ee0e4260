// The drawing layer: image records drawn from sprite nodes through the blitter
// (masked, opaque, solid fill, mirrored), the screen-buffer rectangles, and the
// palettes with their fades. Addresses come from the address plan; the
// routines below are registered at them in drawing_map.cpp.
#pragma once
#include <cstdint>

#include "game/address_plan.h"

// Sprite node fields the drawing reads.
constexpr uint32_t kNodeDrawnImage = 0x08;   // long: top byte the mirror flag, low 24 bits the image slot
constexpr uint32_t kNodeDrawnX = 0x0C;       // signed word
constexpr uint32_t kNodeDrawnY = 0x0E;       // signed word

// Image record kinds.
constexpr uint8_t kKindMasked4 = 0x00, kKindMasked5 = 0x10, kKindOpaque4 = 0x02, kKindOpaque5 = 0x12,
                  kKindFill = 0x01, kKindFill5 = 0x13, kKindAlias = 0x03, kKindPalette = 0xFE;

// ---- The translated routines ----
// A function per row of DRAWING_ROUTINES in the address plan: the blits from
// sprite nodes, the screen-buffer rectangles and the palettes with their fades.
DRAWING_ROUTINES(PLAN_DECLARE)
