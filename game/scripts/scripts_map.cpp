// The loading side of the scripts layer in the program image: its routines,
// and the layout cells, registry, object and sprite-pool cells and the file
// header buffers of the data area.
#include "game/platform/platform.h"
#include "game/scripts/files.h"
#include "game/scripts/scripts.h"
#include "image/address_map.h"

namespace {

// Every routine of SCRIPTS_ROUTINES in the address plan.
const MapRoutine routines[] = {SCRIPTS_ROUTINES(MAP_ROUTINE)};

const MapData data[] = {
    MAP_CELL(kUnpackStep, "unpack_step", 2),
    MAP_CELL(kResourceFlags, "resource_flags", 1),
    MAP_CELL(kScriptRegistry, "script_registry", 4),
    MAP_CELL(kScriptMemoryStart, "script_memory_start", 4),
    MAP_CELL(kScriptMemoryEnd, "script_memory_end", 4),
    MAP_CELL(kMaxScripts, "max_scripts", 2),
    MAP_CELL(kScriptCount, "script_count", 2),
    MAP_CELL(kScriptRegistryEnd, "script_registry_end", 4),
    MAP_CELL(kObjectTable, "object_table", 4),
    MAP_CELL(kObjectTableEnd, "object_table_end", 4),
    MAP_CELL(kObjectPoolTop, "object_pool_top", 4),
    MAP_CELL(kMaxObjects, "max_objects", 2),
    MAP_CELL(kObjectCount, "object_count", 2),
    MAP_CELL(kFreeObjectEntry, "free_object_entry", 2),
    MAP_CELL(kObjectPoolLimit, "object_pool_limit", 4),
    MAP_CELL(kSpriteAreaEnd, "sprite_area_end", 4),
    MAP_CELL(kSpritePool, "sprite_pool", 4),
    MAP_CELL(kSpriteFreeList, "sprite_free_list", 2),
    MAP_CELL(kScreenRootNode, "screen_root_node", 2),
    MAP_CELL(kDrawNode, "draw_node", 2),
    MAP_CELL(kCursorNode, "cursor_node", 2),
    MAP_CELL(kCursorEnabled, "cursor_enabled", 1),
    MAP_CELL(kDisplayKind, "display_kind", 1),
    MAP_CELL(kGlobalVars, "global_vars", 4),
    // The file statements' word buffer and the query results start here too.
    MAP_CELL(kFileHeader, "file_header", kScriptFileHeaderSize),
    MAP_CELL(kMainFileHeader, "main_file_header", kMainFileHeaderSize),
};

}  // namespace

extern const SubsystemMap scripts_map;
const SubsystemMap scripts_map = {"scripts", routines, map_count(routines), data, map_count(data)};
