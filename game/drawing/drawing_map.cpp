// This layer's part of the program image: the routine ranges of the drawing
// and the palette, and the cells, palettes and tables they own.
#include "game/drawing/drawing.h"
#include "image/address_map.h"

namespace {

// Every routine of DRAWING_ROUTINES in the address plan.
const MapRoutine routines[] = {DRAWING_ROUTINES(MAP_ROUTINE)};

// The whole screen, x 0-319 and y 0-199.
const uint8_t screen_rect[8] = {0x00, 0x00, 0x00, 0x00, 0x01, 0x3F, 0x00, 0xC7};

// The colours until a script sets its own: 0-15, then 16-31.
const uint8_t palette_current[64] = {
    0x00, 0x00, 0x0E, 0x00, 0x00, 0xC0, 0x00, 0x0E, 0x00, 0x0A, 0x0A, 0x40, 0x00, 0xA0, 0x0C, 0xCC,
    0x0A, 0xAA, 0x04, 0x44, 0x00, 0xEE, 0x00, 0xAA, 0x0E, 0x0E, 0x0A, 0x0A, 0x0A, 0xA0, 0x00, 0x00,
    0x0E, 0xEE, 0x0E, 0x00, 0x00, 0xC0, 0x00, 0x0E, 0x00, 0x0A, 0x0A, 0x40, 0x00, 0xA0, 0x0C, 0xCC,
    0x0A, 0xAA, 0x04, 0x44, 0x00, 0xEE, 0x00, 0xAA, 0x0E, 0x0E, 0x0A, 0x0A, 0x0A, 0xA0, 0x00, 0x00,
};

// Byte i is i with its bits in reverse order.
struct BitReverse {
    uint8_t bytes[256];
    constexpr BitReverse() : bytes() {
        for (int i = 0; i < 256; ++i) {
            int r = 0;
            for (int b = 0; b < 8; ++b)
                if (i & (1 << b)) r |= 0x80 >> b;
            bytes[i] = static_cast<uint8_t>(r);
        }
    }
};
constexpr BitReverse bit_reverse{};

const MapData data[] = {
    MAP_CELL(kClipWindow, "clip_window", kClipWindowSize),
    MAP_CELL(kClippedRect, "clipped_rect", kClippedRectSize),
    MAP_CELL(kFivePlaneMode, "five_plane_mode", 1),
    MAP_CELL(kImageFlags, "image_flags", 1),
    MAP_BYTES(kScreenRect, "screen_rect", screen_rect),
    MAP_CELL(kMaskPointer, "mask_pointer", 4),
    MAP_CELL(kMirrorCopyAddress, "mirror_copy_address", 4),
    MAP_CELL(kMirrorCopyPlaneSize, "mirror_copy_plane_size", 2),
    MAP_CELL(kMirrorCopyMade, "mirror_copy_made", 1),
    MAP_CELL(kFirstWordMask, "first_word_mask", 2),
    MAP_CELL(kLastWordMask, "last_word_mask", 2),
    MAP_CELL(kBlitRect, "blit_rect", kBlitRectSize),
    MAP_CELL(kBlitRectQuarterWidth, "blit_rect_quarter_width", 2),
    MAP_CELL(kUseMainResources, "use_main_resources", 1),
    MAP_BYTES(kPaletteCurrent, "palette_current", palette_current),
    MAP_CELL(kPaletteTarget, "palette_target", kPaletteTargetSize),
    MAP_CELL(kPaletteBase, "palette_base", kPaletteBaseSize),
    MAP_CELL(kFadeStepsLeft, "fade_steps_left", 1),
    MAP_CELL(kFadeInterval, "fade_interval", 1),
    MAP_CELL(kFadeCountdown, "fade_countdown", 1),
    MAP_CELL(kPaletteState, "palette_state", 1),
    MapData{kBitReverseTable, kBitReverseTableSize, bit_reverse.bytes, 256, "bit_reverse_table", false},
};
static_assert(sizeof(palette_current) == kPaletteCurrentSize);

}  // namespace

extern const SubsystemMap drawing_map;
const SubsystemMap drawing_map = {"drawing", routines, map_count(routines), data, map_count(data)};
