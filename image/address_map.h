// The address map of the 68000 program image: every translated routine's range
// and every data item (cell, table, template, text) with its address, size and
// start bytes. Each subsystem declares its own part beside its code; the image
// and the handler table are assembled from the whole map.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "machine/dispatch.h"
#include "machine/host_interface.h"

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

// A table of signed 16-bit offsets to routines, computed when the image is
// assembled: word n is the first PC of the routine named handlers[n] minus the
// table's first byte, or 0 when handlers[n] is nullptr or no routine of the map
// has that name yet. The table is a data item that lies inside a routine's
// range by design (the dispatch tables lie in the range of vm_start's routine).
struct MapWordTable {
    uint32_t address;              // first byte; the words are offsets from here
    const char* const* handlers;   // one routine name per word, nullptr for none
    uint32_t count;                // words
    uint32_t code_step;            // codes per word: 1 for opcodes, 2 for even item codes
    const char* name;
};

struct SubsystemMap {
    const char* name;
    const MapRoutine* routines;
    uint32_t routine_count;
    const MapData* data;
    uint32_t data_count;
    const MapWordTable* word_tables = nullptr;
    uint32_t word_table_count = 0;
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

// A map's row for a routine of a list of the address plan (game/address_plan.h):
// its plan range, its function and its plan name, with the comma that ends the
// row. const MapRoutine routines[] = {COLLISION_ROUTINES(MAP_ROUTINE)};
#define MAP_ROUTINE(k, fn, first, end) MapRoutine{k, k##End, fn, #fn},

// The maps of all subsystems, in address-map order of their declaration.
const std::vector<const SubsystemMap*>& image_maps();

// Problems of a map (overlaps, items outside the image, routines outside the
// translated range, data inside a routine not declared as lying there, a word
// table's handler beyond the reach of a signed word or named by two routines);
// empty when the map is sound.
std::vector<std::string> image_check(const std::vector<const SubsystemMap*>& maps);

// Assembles the image bytes and the sorted handler table from a map; word
// tables get their words from the routines' names. Answers
// false with the problems when the map is not sound.
bool image_assemble(const std::vector<const SubsystemMap*>& maps, std::vector<uint8_t>& image,
                    std::vector<HandlerEntry>& table, std::vector<std::string>* problems);

// image_install, which assembles the whole program once and hands it to the
// machine, is one of the machine's entries for the host (machine/host_interface.h).
