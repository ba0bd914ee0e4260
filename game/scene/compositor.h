// The frame compositor's rectangles: the dirty list of double-buffer mode and
// its replay, and the clip of a redraw rectangle to a view. Addresses come
// from the address plan; the routines are registered at them in
// compositor_map.cpp.
#pragma once
#include <cstdint>

#include "game/address_plan.h"

namespace frame {
// SpriteNode fields read here (a root node's clip rectangle is drawn_x,
// drawn_y to x, y).
constexpr uint32_t kNodeDrawnX = 0x0C, kNodeX = 0x16;
// DirtyRect: x1, quarter width, y1, y2 (words).
constexpr uint32_t kDirtyRectSize = 8, kDirtyRectCount = 50;
static_assert(kDirtyRectSize * kDirtyRectCount == kDirtyListSize);
// Fatal error code: the dirty list is full.
constexpr uint16_t kErrDirtyListFull = 22;
}  // namespace frame

// ---- The translated routines ----
void scene_record_dirty_rect();
void scene_replay_dirty_rects();
void scene_clip_to_view();
