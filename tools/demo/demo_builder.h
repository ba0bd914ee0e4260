// The demonstration game folder: MAIN.CO and the scripts it loads, assembled
// from the text sources in tools/demo/, with their pictures, sounds and song,
// "BLANC.SND" and the save file the game reads back.
#pragma once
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
// Colours of the scene: the player, its flash on a touch, the roamers, the
// background's sky and floor (the floor from y = 150).
constexpr int kPlayerColour = 5, kFlashColour = 7, kRoamerColour = 2, kSkyColour = 14, kFloorColour = 9;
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
