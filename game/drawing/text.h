// Immediate drawing at the pen (composite and alias images expanded), text
// output on the console, as glyph images and as letter sprites, the keyboard
// line and number editors, and the pen statements. Addresses come from the
// address plan; text_map.cpp registers the routines at them.
#pragma once
#include <cstdint>

#include "game/address_plan.h"

// Composite nesting: parts deeper than this below the image drawn at the pen
// draw nothing (a composite that names itself would otherwise never end).
constexpr int kCompositeDepthLimit = 16;
// Composite parts: one image drawn at the pen takes at most this many parts at
// all levels together (counted in the high word of D3); the parts past them
// draw nothing, so that composites that fan out (a few records of many parts
// of many parts) end in a few frames. No real picture has near so many.
constexpr int kCompositePartBudget = 4096;

// Entries inside the line editor that the number editor shares.
constexpr uint32_t kTextEditStart = 0x44CF6;   // A1 = the filter, A0 := string_acc
constexpr uint32_t kTextEditNextKey = 0x44CFC;
constexpr uint32_t kTextEditStore = 0x44D2E;   // D0 = a key to store and echo
constexpr uint32_t kTextEditMaxChars = 255;

// ---- Composite drawing ----
void draw_image_at_pen();
void draw_image_record();
void draw_image_record_tail();
// ---- Text output ----
void op_print_number();
void op_print_text();
void op_print_string();
void op_locate();
void op_set_column();
void op_randomize();
void op_hook_send_triple();
void op_hook_receive_triple();
void op_glyph_print_number();
void op_glyph_print_string();
void op_sprite_print_number();
void op_sprite_print_string();
void op_set_glyph_font();
void op_set_sprite_text_origin();
void text_put_char();
void text_print_string();
void text_print_value();
void text_print_number();
void text_format_decimal();
// ---- Keyboard input ----
void op_input_line();
void op_input_number();
void text_read_line();
void text_read_number();
void text_get_key();
// ---- Pen drawing ----
void op_plot();
void op_draw_line();
void op_draw_box();
void op_fill_box();
void op_set_pen();
void op_set_back_pen();
void op_move_pen_to();
void op_move_pen_by();
void op_set_draw_mode();
void op_draw_image();
