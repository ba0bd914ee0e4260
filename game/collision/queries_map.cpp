// The object queries' part of the program image: every routine range with
// its function, and the query cells and result lists.
#include "game/collision/queries.h"
#include "image/address_map.h"

namespace {

// Every routine of QUERY_ROUTINES in the address plan.
const MapRoutine routines[] = {QUERY_ROUTINES(MAP_ROUTINE)};

// result_distances begins with the file layer's header buffers, which that
// layer declares; the rest of its 1,024 bytes follows them.
constexpr uint32_t kDistancesAfterHeaders = scripts_layer::kMainFileHeader + scripts_layer::kMainFileHeaderSize;
static_assert(kDistancesAfterHeaders > kResultDistances && kDistancesAfterHeaders < kResultList);

const MapData data[] = {
    MAP_CELL(kQueryPartBudget, "query_part_budget", 2),
    MAP_CELL(kQueryShape, "query_shape", 2),
    MAP_CELL(kQueryMask, "query_mask", 2),
    MAP_CELL(kQueryViewTest, "query_view_test", 1),
    MAP_CELL(kQueryShapeTable, "query_shape_table", 4),
    MAP_CELL(kQueryBox, "query_box", kQueryBoxSize),
    MAP_CELL(kResultCursor, "result_cursor", 4),
    MAP_CELL(kQueryRadiusSq, "query_radius_sq", 4),
    MAP_CELL(kQueryViewFactor, "query_view_factor", 2),
    MAP_CELL(kDistancesAfterHeaders, "result_distances", kResultList - kDistancesAfterHeaders),
    MAP_CELL(kResultList, "result_list", kResultListSize),
};

}  // namespace

extern const SubsystemMap queries_map;
const SubsystemMap queries_map = {"queries", routines, sizeof routines / sizeof routines[0], data,
                                  sizeof data / sizeof data[0]};
