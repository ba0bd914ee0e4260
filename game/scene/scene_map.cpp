// The scene in the program image: its routines, with their out-of-line parts,
// and its cells. The sprite-pool cells belong to the loader, which lays the
// pool out; draw_flip, in_composite and use_main_resources to the drawing layer.
#include "game/scene/scene.h"
#include "image/address_map.h"

using namespace scene;

namespace {

// Every routine of SCENE_ROUTINES in the address plan.
const MapRoutine routines[] = {SCENE_ROUTINES(MAP_ROUTINE)};

const MapData data[] = {
    MAP_CELL(kSpriteOffset, "sprite_offset", kSpriteOffsetSize),
    MAP_CELL(kSpriteLayer, "sprite_layer", 1),
    MAP_CELL(kSpriteForceNew, "sprite_force_new", 1),
    MAP_CELL(kSpriteBasePosition, "sprite_base_position", kSpriteBasePositionSize),
    MAP_CELL(kProjectionResult, "projection_result", kProjectionResultSize),
    MAP_CELL(kReprojectAll, "reproject_all", 1),
    MAP_CELL(kViewList, "view_list", 2),
    MAP_CELL(kDoubleBuffer, "double_buffer", 1),
};

}  // namespace

extern const SubsystemMap scene_map;
const SubsystemMap scene_map = {"scene", routines, map_count(routines), data, map_count(data)};
