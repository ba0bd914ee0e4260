// This layer's part of the program image: the assignment statements, the result
// routines, the store and add targets, the array routines and the multi-way
// branches, each under its planned name and range (game/address_plan.h), so that
// the dispatch tables find them.
#include "game/interpreter/targets.h"
#include "image/address_map.h"

namespace {

// Every routine of TARGET_ROUTINES in the address plan.
const MapRoutine routines[] = {TARGET_ROUTINES(MAP_ROUTINE)};

}  // namespace

extern const SubsystemMap interpreter_targets_map;
const SubsystemMap interpreter_targets_map = {"interpreter_targets", routines, map_count(routines), nullptr, 0};
