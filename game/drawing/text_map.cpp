// This layer's part of the program image: immediate drawing at the pen, text
// output, the keyboard editors and the pen statements, each under its planned
// name and range (game/address_plan.h) so that the dispatch tables find them,
// and the cells they own.
#include "game/drawing/text.h"
#include "image/address_map.h"

namespace {

// Every routine of TEXT_ROUTINES in the address plan.
const MapRoutine routines[] = {TEXT_ROUTINES(MAP_ROUTINE)};

// 10^9 down to 1, for the decimal formatter.
const uint8_t powers_of_ten[40] = {
    0x3B, 0x9A, 0xCA, 0x00, 0x05, 0xF5, 0xE1, 0x00, 0x00, 0x98, 0x96, 0x80, 0x00, 0x0F, 0x42, 0x40,
    0x00, 0x01, 0x86, 0xA0, 0x00, 0x00, 0x27, 0x10, 0x00, 0x00, 0x03, 0xE8, 0x00, 0x00, 0x00, 0x64,
    0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x01,
};
// No glyph font until a script sets one.
const uint8_t glyph_base_image[2] = {0xFF, 0xFF};
// A whole budget of parts before any statement has set one.
const uint8_t part_budget[2] = {kCompositePartBudget >> 8, kCompositePartBudget & 0xFF};

const MapData data[] = {
    MAP_CELL(kPartOffset, "part_offset", 4),
    MAP_CELL(kDrawFlip, "draw_flip", 1),
    MAP_CELL(kInComposite, "in_composite", 1),
    MAP_BYTES(kPartBudget, "part_budget", part_budget),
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
