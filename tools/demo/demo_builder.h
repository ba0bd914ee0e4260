// The demonstration game folder: MAIN.CO and the scripts it loads, assembled
// from the text sources in tools/demo/, with their pictures, sounds and song,
// "BLANC.SND" and the save file the game reads back.
#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "script_file.h"

namespace demo {

// The files of the folder by name. False with a message when a source is
// missing or does not assemble.
bool build_files(const std::filesystem::path& sources, std::map<std::string, scriptfile::Bytes>* files,
                 std::string* error);
// Writes them into `folder` (created when missing).
bool write_folder(const std::filesystem::path& sources, const std::filesystem::path& folder, std::string* error);

// The title picture, drawn centred on the pen at (kTitleX, kTitleY): its
// top left corner is at (kTitleX - (width - 1) / 2, kTitleY - (height - 1) / 2).
constexpr int kTitleX = 160, kTitleY = 48, kTitleWidth = 128, kTitleHeight = 32;
// The colour index of the title picture at (x, y) of the picture.
uint8_t title_colour(int x, int y);
// Colours of the scene: the player (its border kPlayerBorder), its flash on a
// touch, the roamers, the background's sky and floor (the floor from y = 150).
constexpr int kPlayerColour = 5, kPlayerBorder = 1, kFlashColour = 7, kRoamerColour = 2, kSkyColour = 14,
              kFloorColour = 9;
// The colour index of the background at (x, y) of the screen, which it covers.
uint8_t background_colour(int x, int y);
// The player's place stays within these bounds (its 16x16 square from 7
// before to 8 after its place, inside the picture).
constexpr int kPlayerMinX = 7, kPlayerMaxX = 311, kPlayerMinY = 7, kPlayerMaxY = 191;

// The glyph font (FONT.txt): cells of kGlyphWidth x kGlyphHeight pixels, in
// images of MAIN.CO from kGlyphImage on for the codes from kGlyphFirst, 16
// pixels wide with the cell in columns 5 to 9, drawn in kGlyphColour. A glyph
// drawn on the pen at (x, y), or shown as a letter sprite there, has its cell
// from (x - 2, y - 3); the pen moves on by kGlyphAdvance.
constexpr int kGlyphWidth = 5, kGlyphHeight = 7, kGlyphAdvance = 6, kGlyphColour = 1;
constexpr int kGlyphImage = 4, kGlyphFirst = '0', kGlyphCount = 'Z' - '0' + 1;
using Glyph = std::array<std::string, kGlyphHeight>;   // rows of '#' and '.'
using Font = std::map<char, Glyph>;
// Reads FONT.txt of `sources`; false with a message when it is malformed.
bool read_font(const std::filesystem::path& sources, Font* font, std::string* error);
// Where the texts stand: the pen at the first character (glyph text), or the
// first letter's place on the screen (the score's letter sprites).
constexpr int kPromptX = 100, kPromptY = 120;   // "PRESS RETURN TO START"
constexpr int kBestX = 142, kBestY = 140;       // "BEST n"
constexpr int kScoreX = 12, kScoreY = 8;        // "SCORE n", during play
constexpr int kSavingX = 145, kSavingY = 70;    // "SAVING", after Esc
// The colours of the title palette (image 1 of MAIN.CO), $0RGB.
extern const uint16_t kTitlePalette[16];

// The touch's sound effect (sound 0 of PLAYER.CO, stored delta-packed): a ping
// that dies away, kEffectWave bytes a cycle, played at rate index kEffectRate
// (Paula period kEffectPeriod): about 744 Hz, apart from every note of the song.
constexpr int kEffectWave = 16, kEffectRate = 12, kEffectPeriod = 298;
constexpr int kEffectBytes = 2400;   // a fifth of a second
// The ping as signed 8-bit samples, before packing.
scriptfile::Bytes touch_effect();

}  // namespace demo
