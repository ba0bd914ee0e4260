// The address map of the 68000 program image: every translated routine's range
// and every data item (cell, table, template, text) with its address, size and
// start bytes. Each subsystem declares its own part beside its code; the image
// and the handler table are assembled from the whole map.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "machine/dispatch.h"

struct MapRoutine {
    uint32_t first_pc;  // first byte of the range
    uint32_t end_pc;    // just past the range
    RoutineFn routine;
    const char* name;
};

struct MapData {
    uint32_t address;
    uint32_t size;            // bytes the item occupies
    const uint8_t* bytes;     // start bytes (may be fewer than size; the rest is zero)
    uint32_t byte_count;
    const char* name;
    bool inside_routine;      // lies inside a routine's range by design (dispatch tables)
};

struct SubsystemMap {
    const char* name;
    const MapRoutine* routines;
    uint32_t routine_count;
    const MapData* data;
    uint32_t data_count;
};

template <typename T, uint32_t N>
constexpr uint32_t map_count(const T (&)[N]) { return N; }

// Data item helpers: a text with its zero terminator, and raw bytes.
#define MAP_TEXT(address, name, text) \
    MapData { address, sizeof(text), reinterpret_cast<const uint8_t*>(text), sizeof(text), name, false }
#define MAP_BYTES(address, name, array) \
    MapData { address, sizeof(array), array, sizeof(array), name, false }
#define MAP_CELL(address, name, size) \
    MapData { address, size, nullptr, 0, name, false }

// The maps of all subsystems, in address-map order of their declaration.
const std::vector<const SubsystemMap*>& image_maps();

// Problems of a map (overlaps, items outside the image, routines outside the
// translated range, data inside a routine not declared as lying there); empty
// when the map is sound.
std::vector<std::string> image_check(const std::vector<const SubsystemMap*>& maps);

// Assembles the image bytes and the sorted handler table from a map. Answers
// false with the problems when the map is not sound.
bool image_assemble(const std::vector<const SubsystemMap*>& maps, std::vector<uint8_t>& image,
                    std::vector<HandlerEntry>& table, std::vector<std::string>* problems);

// Assembles the whole program once and hands it to the machine. Answers false
// (with a message) when the map is not sound.
bool image_install(std::string* message);
