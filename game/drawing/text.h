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
// Composite parts: each statement that walks composites takes at most this
// many parts at all levels together: a draw_image, a show (the scene's
// kShowPartBudget, the same count), and a text in glyphs or in letter
// sprites, whose glyphs share one budget of 4,096 parts in all (a glyph has
// no budget of its own). A mirrored image drawn at the pen takes 1 more for
// each 16 bytes a plane that its mirror turns. The parts past them draw or
// show nothing, so that composites that fan out (a few records of many parts
// of many parts, or of large mirrored parts) end within a few seconds however
// many glyphs share them. The statement sets part_budget to it and each part
// counts it down. No real picture has near so many.
constexpr int kCompositePartBudget = 4096;

// Entries inside the line editor that the number editor shares.
constexpr uint32_t kTextEditStart = 0x44CF6;   // A1 = the filter, A0 := string_acc
constexpr uint32_t kTextEditNextKey = 0x44CFC;
constexpr uint32_t kTextEditStore = 0x44D2E;   // D0 = a key to store and echo
constexpr uint32_t kTextEditMaxChars = 255;

// ---- The translated routines ----
// A function per row of TEXT_ROUTINES in the address plan: composite drawing
// at the pen, text output, keyboard input and the pen statements.
TEXT_ROUTINES(PLAN_DECLARE)
