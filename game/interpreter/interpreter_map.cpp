// This layer's part of the program image: every routine range with its
// function, and every cell with its address and start bytes. The four dispatch
// tables are assembled from their handler names (dispatch_tables.cpp).
#include "game/interpreter/interpreter.h"
#include "image/address_map.h"

namespace {

// vm_start's routine, then every routine of INTERPRETER_ROUTINES in the address plan.
const MapRoutine routines[] = {
    {kVmStartFirst, kVmStartEnd, vm_start, "vm_start"},
    INTERPRETER_ROUTINES(MAP_ROUTINE)
};

const MapData data[] = {
    MAP_CELL(kStringAcc, "string_acc", 4),
    MAP_CELL(kStringLeft, "string_left", 4),
    MAP_CELL(kStringStore, "string_store", 4),
    MAP_CELL(kStringBuffers, "string_buffers", kStringBuffersSize),
    MAP_CELL(kValueStack, "value_stack", kValueStackSize),
    MAP_CELL(kMainPhase, "main_phase", 1),
    MAP_CELL(kAllMatchesFlag, "all_matches_flag", 1),
    MAP_CELL(kEventStackBase, "event_stack_base", 2),
    MAP_CELL(kRandomSeed, "random_seed", 2),
    MAP_CELL(kObjectTurnsLeft, "object_turns_left", 2),
};

}  // namespace

extern const SubsystemMap interpreter_map;
const SubsystemMap interpreter_map = {"interpreter", routines, map_count(routines), data, map_count(data)};
