// The program's icon, drawn in code: a small monitor showing an evening scene
// (a sky fading to the horizon, a sun, two hills) on a stand. icon_draw paints
// it at any size with smoothed edges; icon_file writes the Windows icon file
// that the Windows program's resources hold, one 32-bit image with its alpha
// channel per size.
//
//   std::vector<uint8_t> ico = icon_file({16, 24, 32, 48, 256});
//
// Pure standard C++: the tool that writes the file runs on the build machine.
#pragma once
#include <cstdint>
#include <vector>

// The icon at size x size pixels, as 0xAARRGGBB, top row first (alpha 0 around
// the monitor).
std::vector<uint32_t> icon_draw(int32_t size);

// A whole .ico file with one image per size (1-256, in the order given).
std::vector<uint8_t> icon_file(const std::vector<int32_t>& sizes);

// The sizes the program's icon file holds: the system's small and large icon
// sizes at the usual display scales, and the largest one for the shell's views.
std::vector<int32_t> icon_standard_sizes();
