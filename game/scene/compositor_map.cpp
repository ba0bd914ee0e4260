// The compositor's part of the program image: its routine ranges and the
// cells of the redraw rectangles and the dirty list.
#include "game/scene/compositor.h"
#include "image/address_map.h"

namespace {

const MapRoutine routines[] = {
    {kOpShowCursor, kOpShowCursorEnd, op_show_cursor, "op_show_cursor"},
    {kOpHideCursor, kOpHideCursorEnd, op_hide_cursor, "op_hide_cursor"},
    {kOpReadMouse, kOpReadMouseEnd, op_read_mouse, "op_read_mouse"},
    {kOpSetCursorImage, kOpSetCursorImageEnd, op_set_cursor_image, "op_set_cursor_image"},
    {kOpMoveCursor, kOpMoveCursorEnd, op_move_cursor, "op_move_cursor"},
    {kSceneRenderFrame, kSceneRenderFrameEnd, scene_render_frame, "scene_render_frame"},
    {kSceneUpdateView, kSceneUpdateViewEnd, scene_update_view, "scene_update_view"},
    {kSceneNodeCases, kSceneNodeCasesEnd, scene_node_cases, "scene_node_cases"},
    {kScenePlaceNode, kScenePlaceNodeEnd, scene_place_node, "scene_place_node"},
    {kSceneDropNode, kSceneDropNodeEnd, scene_drop_node, "scene_drop_node"},
    {kSceneGroupRedraw, kSceneGroupRedrawEnd, scene_group_redraw, "scene_group_redraw"},
    {kSceneRecordDirtyRect, kSceneRecordDirtyRectEnd, scene_record_dirty_rect, "scene_record_dirty_rect"},
    {kSceneReplayDirtyRects, kSceneReplayDirtyRectsEnd, scene_replay_dirty_rects, "scene_replay_dirty_rects"},
    {kSceneBboxReset, kSceneBboxResetEnd, scene_bbox_reset, "scene_bbox_reset"},
    {kSceneBboxAddNode, kSceneBboxAddNodeEnd, scene_bbox_add_node, "scene_bbox_add_node"},
    {frame::kSceneBboxGrow, frame::kSceneBboxGrowEnd, scene_bbox_grow, "scene_bbox_grow"},
    {kSceneSortInsert, kSceneSortInsertEnd, scene_sort_insert, "scene_sort_insert"},
    {kSceneRedrawRect, kSceneRedrawRectEnd, scene_redraw_rect, "scene_redraw_rect"},
    {kScenePrepareRedrawRect, kScenePrepareRedrawRectEnd, scene_prepare_redraw_rect, "scene_prepare_redraw_rect"},
    {kSceneRectsOverlap, kSceneRectsOverlapEnd, scene_rects_overlap, "scene_rects_overlap"},
    {kSceneClipToView, kSceneClipToViewEnd, scene_clip_to_view, "scene_clip_to_view"},
};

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
