// This layer's part of the program image: the routines of the control-flow,
// object and script, event and small statements at the address plan's ranges
// (the dispatch tables find them by name), and the cells they own.
#include "game/interpreter/statements.h"
#include "image/address_map.h"

namespace {

// Every routine of STATEMENT_ROUTINES in the address plan.
const MapRoutine routines[] = {STATEMENT_ROUTINES(MAP_ROUTINE)};

const MapData data[] = {
    MAP_CELL(kLoopPc, "loop_pc", 4),
    MAP_CELL(kQueryPoint, "query_point", kQueryPointSize),
    MAP_CELL(kSpareBlock, "spare_block", kSpareBlockSize),
};

}  // namespace

extern const SubsystemMap interpreter_statements_map;
const SubsystemMap interpreter_statements_map = {"interpreter statements", routines, map_count(routines), data,
                                                 map_count(data)};
