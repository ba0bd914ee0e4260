// The compositor's part of the program image: its routine ranges and the
// cells of the redraw rectangles and the dirty list.
#include "game/scene/compositor.h"
#include "image/address_map.h"

namespace {

// Every routine of COMPOSITOR_ROUTINES in the address plan.
const MapRoutine routines[] = {COMPOSITOR_ROUTINES(MAP_ROUTINE)};

const MapData data[] = {
    MAP_CELL(kBboxValid, "bbox_valid", 1),
    MAP_CELL(kClipNonempty, "clip_nonempty", 1),
    MAP_CELL(kDirtyListEnd, "dirty_list_end", 4),
    MAP_CELL(kDirtyList, "dirty_list", kDirtyListSize),
};

}  // namespace

extern const SubsystemMap compositor_map;
const SubsystemMap compositor_map = {"compositor", routines, sizeof routines / sizeof routines[0], data,
                                     sizeof data / sizeof data[0]};
