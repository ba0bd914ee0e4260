// This layer's part of the program image: the string items and routines, the
// built-in functions and their one cell, each under its planned name and range
// (game/address_plan.h), so that the dispatch tables find them.
#include "game/interpreter/functions.h"
#include "image/address_map.h"

namespace {

// Every routine of FUNCTION_ROUTINES in the address plan.
const MapRoutine routines[] = {FUNCTION_ROUTINES(MAP_ROUTINE)};

const MapData data[] = {
    MAP_CELL(kSpareByte, "spare_byte", 1),
};

}  // namespace

extern const SubsystemMap interpreter_functions_map;
const SubsystemMap interpreter_functions_map = {"interpreter functions", routines, map_count(routines), data,
                                                map_count(data)};
