// The object queries' part of the program image: every routine range with
// its function, and the query cells and result lists.
#include "game/collision/queries.h"
#include "image/address_map.h"

namespace {

const MapRoutine routines[] = {
    {kCollEmptyHook, kCollEmptyHookEnd, coll_empty_hook, "coll_empty_hook"},
    {kCollViewTestHook, kCollViewTestHookEnd, coll_view_test_hook, "coll_view_test_hook"},
    {kCollBoxQuery, kCollBoxQueryEnd, coll_box_query, "coll_box_query"},
    {kCollTestOwnCompound, kCollTestOwnCompoundEnd, coll_test_own_compound, "coll_test_own_compound"},
    {kCollTestOwnPart, kCollTestOwnPartEnd, coll_test_own_part, "coll_test_own_part"},
    {kCollTestOwnBox, kCollTestOwnBoxEnd, coll_test_own_box, "coll_test_own_box"},
    {kCollTestTargetCompound, kCollTestTargetCompoundEnd, coll_test_target_compound, "coll_test_target_compound"},
    {kCollTestTargetBox, kCollTestTargetBoxEnd, coll_test_target_box, "coll_test_target_box"},
    {kCollHasMatchingShape, kCollHasMatchingShapeEnd, coll_has_matching_shape, "coll_has_matching_shape"},
    {kCollMatchCompound, kCollMatchCompoundEnd, coll_match_compound, "coll_match_compound"},
    {kCollMatchPart, kCollMatchPartEnd, coll_match_part, "coll_match_part"},
    {kCollMatchMask, kCollMatchMaskEnd, coll_match_mask, "coll_match_mask"},
    {kOpTouchHotspot, kOpTouchHotspotEnd, op_touch_hotspot, "op_touch_hotspot"},
    {kOpTouchHotspotShape, kOpTouchHotspotShapeEnd, op_touch_hotspot_shape, "op_touch_hotspot_shape"},
    {kOpTouchShape, kOpTouchShapeEnd, op_touch_shape, "op_touch_shape"},
    {kOpTouchOffset, kOpTouchOffsetEnd, op_touch_offset, "op_touch_offset"},
    {kOpTouchPoint, kOpTouchPointEnd, op_touch_point, "op_touch_point"},
    {kOpTouchOffsetShape, kOpTouchOffsetShapeEnd, op_touch_offset_shape, "op_touch_offset_shape"},
    {kOpTouchPointShape, kOpTouchPointShapeEnd, op_touch_point_shape, "op_touch_point_shape"},
    {kOpTouchAhead, kOpTouchAheadEnd, op_touch_ahead, "op_touch_ahead"},
    {kOpTouchAheadShape, kOpTouchAheadShapeEnd, op_touch_ahead_shape, "op_touch_ahead_shape"},
    {kOpFirstResult, kOpFirstResultEnd, op_first_result, "op_first_result"},
    {kOpNextResult, kOpNextResultEnd, op_next_result, "op_next_result"},
    {kOpPreviousResult, kOpPreviousResultEnd, op_previous_result, "op_previous_result"},
    {kOpFindByMask, kOpFindByMaskEnd, op_find_by_mask, "op_find_by_mask"},
    {kOpFindByScript, kOpFindByScriptEnd, op_find_by_script, "op_find_by_script"},
    {kOpFindByTag, kOpFindByTagEnd, op_find_by_tag, "op_find_by_tag"},
    {kOpFindAllObjects, kOpFindAllObjectsEnd, op_find_all_objects, "op_find_all_objects"},
    {kOpFindNearByMask, kOpFindNearByMaskEnd, op_find_near_by_mask, "op_find_near_by_mask"},
    {kOpFindNearByScript, kOpFindNearByScriptEnd, op_find_near_by_script, "op_find_near_by_script"},
    {kOpFindNearByTag, kOpFindNearByTagEnd, op_find_near_by_tag, "op_find_near_by_tag"},
    {kOpCheckNear, kOpCheckNearEnd, op_check_near, "op_check_near"},
    {kOpFindSeenByMask, kOpFindSeenByMaskEnd, op_find_seen_by_mask, "op_find_seen_by_mask"},
    {kOpFindSeenByScript, kOpFindSeenByScriptEnd, op_find_seen_by_script, "op_find_seen_by_script"},
    {kOpFindSeenByTag, kOpFindSeenByTagEnd, op_find_seen_by_tag, "op_find_seen_by_tag"},
    {kOpCheckSeen, kOpCheckSeenEnd, op_check_seen, "op_check_seen"},
    {kOpAllMatches, kOpAllMatchesEnd, op_all_matches, "op_all_matches"},
    {kCollRangeTest, kCollRangeTestEnd, coll_range_test, "coll_range_test"},
    {kCollSortByDistance, kCollSortByDistanceEnd, coll_sort_by_distance, "coll_sort_by_distance"},
};

// result_distances begins with the file layer's header buffers, which that
// layer declares; the rest of its 1,024 bytes follows them.
constexpr uint32_t kDistancesAfterHeaders = scripts_layer::kMainFileHeader + scripts_layer::kMainFileHeaderSize;
static_assert(kDistancesAfterHeaders > kResultDistances && kDistancesAfterHeaders < kResultList);

const MapData data[] = {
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
