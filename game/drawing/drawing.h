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

// Continuations out of line, in free space beside this layer's ranges.
constexpr uint32_t kDrawMirrorImageTail = 0x04ACA6, kDrawMirrorImageTailEnd = 0x04ACF0;

// ---- The translated routines ----
void draw_sprite_node();
void draw_blit_masked();
void draw_build_mask();
void draw_mirror_image();
void draw_blit_opaque();
void draw_blit_fill();
void draw_copy_front_to_back();
void draw_flush_rect();
void draw_copy_back_to_screen();
void draw_copy_back_to_screen_cpu();
void draw_mirror_image_tail();
void draw_mirror_planes();
void draw_clear_rect();
void pal_request_upload();
void op_set_palette();
void op_set_colour();
void op_adjust_colour();
void op_fade_to_palette();
void op_fade_to_base();
void pal_install_record();
void pal_fade_step();
void pal_gun_add();
void pal_gun_sub();
void pal_gun_up();
void pal_gun_down();
