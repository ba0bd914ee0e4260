// What lies at a PC of the program image, by the image's maps: the routine
// whose range covers it, the data item or word table it lies in, or the
// routines on either side of a gap. For reading the PCs that a stopped run's
// message gives (tools/pc_name.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image/address_map.h"

struct PcPlace {
    uint32_t pc = 0;                            // the PC as the 68000 reads it: bits 24-31 ignored
    const MapRoutine* routine = nullptr;        // the routine whose range covers pc
    const SubsystemMap* routine_map = nullptr;
    const char* data = nullptr;                 // the data item or word table pc lies in
    uint32_t data_first = 0, data_end = 0;
    const SubsystemMap* data_map = nullptr;
    const MapRoutine* before = nullptr;         // with no routine: the nearest one below pc
    const MapRoutine* after = nullptr;          // and above it
};

PcPlace image_find_pc(const std::vector<const SubsystemMap*>& maps, uint32_t pc);

// One line: the PC, then the routine and the offset into it with the range and
// the map ("$04784E  draw_blit_masked+$1E  $047830-$0478A0  drawing"), the data
// item or word table, or where the PC lies instead (a gap between two routines,
// the OS area, outside the image); an odd PC is said to be one.
std::string image_describe_pc(const std::vector<const SubsystemMap*>& maps, uint32_t pc);
