// The scene in the program image: its routines, with their out-of-line parts,
// and its cells. The sprite-pool cells belong to the loader, which lays the
// pool out; draw_flip, in_composite and use_main_resources to the drawing layer.
#include "game/scene/scene.h"
#include "image/address_map.h"

using namespace scene;

namespace {

const MapRoutine routines[] = {
    {kSceneRotateHook, kSceneRotateHookEnd, scene_rotate_hook, "scene_rotate_hook"},
    {kOpCreateView, kOpCreateViewEnd, op_create_view, "op_create_view"},
    {kOpSelectView, kOpSelectViewEnd, op_select_view, "op_select_view"},
    {kOpEnableView, kOpEnableViewEnd, op_enable_view, "op_enable_view"},
    {kOpDisableView, kOpDisableViewEnd, op_disable_view, "op_disable_view"},
    {kOpSetViewCentre, kOpSetViewCentreEnd, op_set_view_centre, "op_set_view_centre"},
    {kOpSetViewOrigin, kOpSetViewOriginEnd, op_set_view_origin, "op_set_view_origin"},
    {kOpSetViewSize, kOpSetViewSizeEnd, op_set_view_size, "op_set_view_size"},
    {kOpSetViewAxisX, kOpSetViewAxisXEnd, op_set_view_axis_x, "op_set_view_axis_x"},
    {kOpSetViewAxisY, kOpSetViewAxisYEnd, op_set_view_axis_y, "op_set_view_axis_y"},
    {kOpSetViewDepth, kOpSetViewDepthEnd, op_set_view_depth, "op_set_view_depth"},
    {kOpSetViewScreenShift, kOpSetViewScreenShiftEnd, op_set_view_screen_shift, "op_set_view_screen_shift"},
    {kOpSetViewMotion, kOpSetViewMotionEnd, op_set_view_motion, "op_set_view_motion"},
    {kOpMoveViewTo, kOpMoveViewToEnd, op_move_view_to, "op_move_view_to"},
    {kOpDoubleBufferOn, kOpDoubleBufferOnEnd, op_double_buffer_on, "op_double_buffer_on"},
    {kOpDoubleBufferOff, kOpDoubleBufferOffEnd, op_double_buffer_off, "op_double_buffer_off"},
    {kOpUnusedC8, kOpUnusedC8End, op_unused_c8, "op_unused_c8"},
    {kOpUnusedC9, kOpUnusedC9End, op_unused_c9, "op_unused_c9"},
    {kSceneSyncViewFlags, kSceneSyncViewFlagsEnd, scene_sync_view_flags, "scene_sync_view_flags"},
    {kSceneAppendView, kSceneAppendViewEnd, scene_append_view, "scene_append_view"},
    {kSceneUnlinkView, kSceneUnlinkViewEnd, scene_unlink_view, "scene_unlink_view"},
    {kSceneComputeAxisC, kSceneComputeAxisCEnd, scene_compute_axis_c, "scene_compute_axis_c"},
    {kSceneRotateViewAxis, kSceneRotateViewAxisEnd, scene_rotate_view_axis, "scene_rotate_view_axis"},
    {kOpSetSpriteGroup, kOpSetSpriteGroupEnd, op_set_sprite_group, "op_set_sprite_group"},
    {kOpSetSpriteScale, kOpSetSpriteScaleEnd, op_set_sprite_scale, "op_set_sprite_scale"},
    {kOpPerspectiveSprites, kOpPerspectiveSpritesEnd, op_perspective_sprites, "op_perspective_sprites"},
    {kOpFlatSprites, kOpFlatSpritesEnd, op_flat_sprites, "op_flat_sprites"},
    {kOpSetSpriteSnap, kOpSetSpriteSnapEnd, op_set_sprite_snap, "op_set_sprite_snap"},
    {kOpSetSpriteSortKey, kOpSetSpriteSortKeyEnd, op_set_sprite_sort_key, "op_set_sprite_sort_key"},
    {kSceneImageLookup, kSceneImageLookupEnd, scene_image_lookup, "scene_image_lookup"},
    {kSceneObjectImage, kSceneObjectImageEnd, scene_object_image, "scene_object_image"},
    {kSceneViewTransform, kSceneViewTransformEnd, scene_view_transform, "scene_view_transform"},
    {kSceneAllocNodeChain, kSceneAllocNodeChainEnd, scene_alloc_node_chain, "scene_alloc_node_chain"},
    {kSceneAllocNode, kSceneAllocNodeEnd, scene_alloc_node, "scene_alloc_node"},
    {kSceneFindNode, kSceneFindNodeEnd, scene_find_node, "scene_find_node"},
    {kSceneFindViewNode, kSceneFindViewNodeEnd, scene_find_view_node, "scene_find_view_node"},
    {kSceneNextObjectNode, kSceneNextObjectNodeEnd, scene_next_object_node, "scene_next_object_node"},
    {kSceneNodeMatches, kSceneNodeMatchesEnd, scene_node_matches, "scene_node_matches"},
    {kSceneRemoveNode, kSceneRemoveNodeEnd, scene_remove_node, "scene_remove_node"},
    {kSceneUnlinkFromView, kSceneUnlinkFromViewEnd, scene_unlink_from_view, "scene_unlink_from_view"},
    {kOpRemoveLayerSprites, kOpRemoveLayerSpritesEnd, op_remove_layer_sprites, "op_remove_layer_sprites"},
    {kOpRemoveViewSprites, kOpRemoveViewSpritesEnd, op_remove_view_sprites, "op_remove_view_sprites"},
    {kOpSetMirror, kOpSetMirrorEnd, op_set_mirror, "op_set_mirror"},
    {kOpClearMirror, kOpClearMirrorEnd, op_clear_mirror, "op_clear_mirror"},
    {kOpToggleMirror, kOpToggleMirrorEnd, op_toggle_mirror, "op_toggle_mirror"},
    {kSceneShowImageFill, kSceneShowImageFillEnd, scene_show_image_fill, "scene_show_image_fill"},
    {kOpRemoveAllSprites, kOpRemoveAllSpritesEnd, op_remove_all_sprites, "op_remove_all_sprites"},
    {kOpShowSprite, kOpShowSpriteEnd, op_show_sprite, "op_show_sprite"},
    {kOpShowSpriteAt, kOpShowSpriteAtEnd, op_show_sprite_at, "op_show_sprite_at"},
    {kOpShowSpriteFlipped, kOpShowSpriteFlippedEnd, op_show_sprite_flipped, "op_show_sprite_flipped"},
    {kOpShowSpriteAtFlipped, kOpShowSpriteAtFlippedEnd, op_show_sprite_at_flipped, "op_show_sprite_at_flipped"},
    {kOpShowMainSprite, kOpShowMainSpriteEnd, op_show_main_sprite, "op_show_main_sprite"},
    {kOpShowMainSpriteAt, kOpShowMainSpriteAtEnd, op_show_main_sprite_at, "op_show_main_sprite_at"},
    {kOpShowMainSpriteFlipped, kOpShowMainSpriteFlippedEnd, op_show_main_sprite_flipped,
     "op_show_main_sprite_flipped"},
    {kOpShowMainSpriteAtFlipped, kOpShowMainSpriteAtFlippedEnd, op_show_main_sprite_at_flipped,
     "op_show_main_sprite_at_flipped"},
    {kSceneShowImage, kSceneShowImageEnd, scene_show_image, "scene_show_image"},
    {kSceneShowImagePart, kSceneShowImagePartEnd, scene_show_image_part, "scene_show_image_part"},
    {kSceneProjectNode, kSceneProjectNodeEnd, scene_project_node, "scene_project_node"},
    {kSceneShowImageNode, kSceneShowImageNodeEnd, scene_show_image_node, "scene_show_image_node"},
    {kSceneShowImageLookup, kSceneShowImageLookupEnd, scene_show_image_lookup, "scene_show_image_lookup"},
    {kOpSetPosition, kOpSetPositionEnd, op_set_position, "op_set_position"},
    {kOpMoveBy, kOpMoveByEnd, op_move_by, "op_move_by"},
    {kOpApplyVelocity, kOpApplyVelocityEnd, op_apply_velocity, "op_apply_velocity"},
    {kOpMoveByHotspot, kOpMoveByHotspotEnd, op_move_by_hotspot, "op_move_by_hotspot"},
    {kOpSetDirection, kOpSetDirectionEnd, op_set_direction, "op_set_direction"},
    {kSceneSaveObjectPosition, kSceneSaveObjectPositionEnd, scene_save_object_position, "scene_save_object_position"},
    {kSceneMoveObjectNodes, kSceneMoveObjectNodesEnd, scene_move_object_nodes, "scene_move_object_nodes"},
    {kSceneCameraStep, kSceneCameraStepEnd, scene_camera_step, "scene_camera_step"},
    {kSceneRotateVelocity, kSceneRotateVelocityEnd, scene_rotate_velocity, "scene_rotate_velocity"},
};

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
