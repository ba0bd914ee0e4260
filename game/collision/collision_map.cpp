// Collision and object queries in the program image: the routines of shapes,
// hotspots, direction tables and facing, with default_directions and spare_word.
#include "game/collision/collision.h"
#include "image/address_map.h"

using namespace collision;

namespace {

const MapRoutine routines[] = {
    {kCollReadHotspot, kCollReadHotspotEnd, coll_read_hotspot, "coll_read_hotspot"},
    {kCollShapeRecord, kCollShapeRecordEnd, coll_shape_record, "coll_shape_record"},
    {kCollError18, kCollError18End, coll_error_18, "coll_error_18"},
    {kOpSetCollisionShape, kOpSetCollisionShapeEnd, op_set_collision_shape, "op_set_collision_shape"},
    {kOpClearCollisionShape, kOpClearCollisionShapeEnd, op_clear_collision_shape, "op_clear_collision_shape"},
    {kOpAssignCollisionShape, kOpAssignCollisionShapeEnd, op_assign_collision_shape, "op_assign_collision_shape"},
    {kOpDirectionTable, kOpDirectionTableEnd, op_direction_table, "op_direction_table"},
    {kOpSelectDirectionTable, kOpSelectDirectionTableEnd, op_select_direction_table, "op_select_direction_table"},
    {kOpFaceTowards, kOpFaceTowardsEnd, op_face_towards, "op_face_towards"},
    {kOpFaceAway, kOpFaceAwayEnd, op_face_away, "op_face_away"},
    {kOpSetSixBytes, kOpSetSixBytesEnd, op_set_six_bytes, "op_set_six_bytes"},
    {kOpSetHeaderBytes, kOpSetHeaderBytesEnd, op_set_header_bytes, "op_set_header_bytes"},
    {kOpDiscardTwo, kOpDiscardTwoEnd, op_discard_two, "op_discard_two"},
    {kOpSetSpareWord, kOpSetSpareWordEnd, op_set_spare_word, "op_set_spare_word"},
    {kCollHeadingVector, kCollHeadingVectorEnd, coll_heading_vector, "coll_heading_vector"},
    {kCollHeadingDot, kCollHeadingDotEnd, coll_heading_dot, "coll_heading_dot"},
};

const MapData data[] = {
    MAP_CELL(kSpareWord, "spare_word", 2),
    MAP_BYTES(kDefaultDirections, "default_directions", kDefaultDirectionBytes),
};

}  // namespace

extern const SubsystemMap collision_map;
const SubsystemMap collision_map = {"collision", routines, map_count(routines), data, map_count(data)};
