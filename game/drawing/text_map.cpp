// This layer's part of the program image: immediate drawing at the pen, text
// output, the keyboard editors and the pen statements, each under its planned
// name and range (game/address_plan.h) so that the dispatch tables find them,
// and the cells they own.
#include "game/drawing/text.h"
#include "image/address_map.h"

namespace {

const MapRoutine routines[] = {
    {kDrawImageAtPen, kDrawImageAtPenEnd, draw_image_at_pen, "draw_image_at_pen"},
    {kDrawImageRecord, kDrawImageRecordEnd, draw_image_record, "draw_image_record"},
    {kDrawImageRecordTail, kDrawImageRecordTailEnd, draw_image_record_tail, "draw_image_record_tail"},
    {kOpPrintNumber, kOpPrintNumberEnd, op_print_number, "op_print_number"},
    {kOpPrintText, kOpPrintTextEnd, op_print_text, "op_print_text"},
    {kOpPrintString, kOpPrintStringEnd, op_print_string, "op_print_string"},
    {kOpLocate, kOpLocateEnd, op_locate, "op_locate"},
    {kOpSetColumn, kOpSetColumnEnd, op_set_column, "op_set_column"},
    {kOpRandomize, kOpRandomizeEnd, op_randomize, "op_randomize"},
    {kOpHookSendTriple, kOpHookSendTripleEnd, op_hook_send_triple, "op_hook_send_triple"},
    {kOpHookReceiveTriple, kOpHookReceiveTripleEnd, op_hook_receive_triple, "op_hook_receive_triple"},
    {kOpGlyphPrintNumber, kOpGlyphPrintNumberEnd, op_glyph_print_number, "op_glyph_print_number"},
    {kOpGlyphPrintString, kOpGlyphPrintStringEnd, op_glyph_print_string, "op_glyph_print_string"},
    {kOpSpritePrintNumber, kOpSpritePrintNumberEnd, op_sprite_print_number, "op_sprite_print_number"},
    {kOpSpritePrintString, kOpSpritePrintStringEnd, op_sprite_print_string, "op_sprite_print_string"},
    {kOpSetGlyphFont, kOpSetGlyphFontEnd, op_set_glyph_font, "op_set_glyph_font"},
    {kOpSetSpriteTextOrigin, kOpSetSpriteTextOriginEnd, op_set_sprite_text_origin, "op_set_sprite_text_origin"},
    {kTextPutChar, kTextPutCharEnd, text_put_char, "text_put_char"},
    {kTextPrintString, kTextPrintStringEnd, text_print_string, "text_print_string"},
    {kTextPrintValue, kTextPrintValueEnd, text_print_value, "text_print_value"},
    {kTextPrintNumber, kTextPrintNumberEnd, text_print_number, "text_print_number"},
    {kTextFormatDecimal, kTextFormatDecimalEnd, text_format_decimal, "text_format_decimal"},
    {kOpInputLine, kOpInputLineEnd, op_input_line, "op_input_line"},
    {kOpInputNumber, kOpInputNumberEnd, op_input_number, "op_input_number"},
    {kTextReadLine, kTextReadLineEnd, text_read_line, "text_read_line"},
    {kTextReadNumber, kTextReadNumberEnd, text_read_number, "text_read_number"},
    {kTextGetKey, kTextGetKeyEnd, text_get_key, "text_get_key"},
    {kOpPlot, kOpPlotEnd, op_plot, "op_plot"},
    {kOpDrawLine, kOpDrawLineEnd, op_draw_line, "op_draw_line"},
    {kOpDrawBox, kOpDrawBoxEnd, op_draw_box, "op_draw_box"},
    {kOpFillBox, kOpFillBoxEnd, op_fill_box, "op_fill_box"},
    {kOpSetPen, kOpSetPenEnd, op_set_pen, "op_set_pen"},
    {kOpSetBackPen, kOpSetBackPenEnd, op_set_back_pen, "op_set_back_pen"},
    {kOpMovePenTo, kOpMovePenToEnd, op_move_pen_to, "op_move_pen_to"},
    {kOpMovePenBy, kOpMovePenByEnd, op_move_pen_by, "op_move_pen_by"},
    {kOpSetDrawMode, kOpSetDrawModeEnd, op_set_draw_mode, "op_set_draw_mode"},
    {kOpDrawImage, kOpDrawImageEnd, op_draw_image, "op_draw_image"},
};

// 10^9 down to 1, for the decimal formatter.
const uint8_t powers_of_ten[40] = {
    0x3B, 0x9A, 0xCA, 0x00, 0x05, 0xF5, 0xE1, 0x00, 0x00, 0x98, 0x96, 0x80, 0x00, 0x0F, 0x42, 0x40,
    0x00, 0x01, 0x86, 0xA0, 0x00, 0x00, 0x27, 0x10, 0x00, 0x00, 0x03, 0xE8, 0x00, 0x00, 0x00, 0x64,
    0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x01,
};
// No glyph font until a script sets one.
const uint8_t glyph_base_image[2] = {0xFF, 0xFF};

const MapData data[] = {
    MAP_CELL(kPartOffset, "part_offset", 4),
    MAP_CELL(kDrawFlip, "draw_flip", 1),
    MAP_CELL(kInComposite, "in_composite", 1),
    MAP_CELL(kTextMode, "text_mode", 1),
    MAP_CELL(kGlyphFirstChar, "glyph_first_char", 2),
    MAP_BYTES(kGlyphBaseImage, "glyph_base_image", glyph_base_image),
    MAP_CELL(kGlyphAdvance, "glyph_advance", 1),
    MAP_CELL(kGlyphLineStep, "glyph_line_step", 1),
    MAP_CELL(kGlyphCount, "glyph_count", 2),
    MAP_CELL(kPenX, "pen_x", 2),
    MAP_CELL(kPenY, "pen_y", 2),
    MAP_CELL(kConsoleCursor, "console_cursor", 2),
    MAP_BYTES(kPowersOfTen, "powers_of_ten", powers_of_ten),
};
static_assert(sizeof(powers_of_ten) == kPowersOfTenSize);

}  // namespace

extern const SubsystemMap text_map;
const SubsystemMap text_map = {"text", routines, map_count(routines), data, map_count(data)};
