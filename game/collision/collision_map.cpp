// Collision and object queries in the program image: the routines of shapes,
// hotspots, direction tables and facing, with default_directions and spare_word.
#include "game/collision/collision.h"
#include "image/address_map.h"

using namespace collision;

namespace {

// Every routine of COLLISION_ROUTINES in the address plan.
const MapRoutine routines[] = {COLLISION_ROUTINES(MAP_ROUTINE)};

const MapData data[] = {
    MAP_CELL(kSpareWord, "spare_word", 2),
    MAP_BYTES(kDefaultDirections, "default_directions", kDefaultDirectionBytes),
};

}  // namespace

extern const SubsystemMap collision_map;
const SubsystemMap collision_map = {"collision", routines, map_count(routines), data, map_count(data)};
