// The scene: views and their statements, sprite nodes and their lists, showing
// images as sprites, projection and image lookup, object motion and the sprite
// attributes of objects. Layouts of the records the scene reads and writes, and
// its translated routines; the places of the routines and cells come from the
// game's address plan.
#pragma once
#include <cstdint>

#include "game/address_plan.h"

namespace scene {

// ViewRecord: 48 bytes at global_vars + the view's offset.
constexpr uint32_t kViewFlags = 0x00;          // bit 7 reproject, bit 6 disabled
constexpr uint32_t kViewMode = 0x01;           // bit 7 matrix, 6 no_clear, 5 no_flush, 4 full_redraw
constexpr uint32_t kViewRootNode = 0x02;
constexpr uint32_t kViewNextView = 0x04;
constexpr uint32_t kViewParamA = 0x06;
constexpr uint32_t kViewCentreX = 0x0A, kViewCentreY = 0x0C;
constexpr uint32_t kViewLeft = 0x0E, kViewTop = 0x10, kViewWidth = 0x12, kViewHeight = 0x14;
constexpr uint32_t kViewCameraX = 0x16, kViewCameraY = 0x18, kViewCameraZ = 0x1A;
constexpr uint32_t kViewScreenShift = 0x1C, kViewPerspectiveShift = 0x1D, kViewMaxLevel = 0x1E,
                   kViewDefaultScaleShift = 0x1F;
constexpr uint32_t kViewAxisA = 0x20, kViewAxisB = 0x23, kViewAxisC = 0x26;
constexpr uint32_t kViewMoveX = 0x2A, kViewMoveY = 0x2C, kViewMoveZ = 0x2E;
constexpr uint32_t kViewRecordSize = 48;
constexpr uint8_t kViewReproject = 0x80, kViewDisabled = 0x40, kModeMatrix = 0x80;

// SpriteNode: 36 bytes at sprite_pool + its handle (a signed word; 0 = none).
constexpr uint32_t kNodeState = 0x00, kNodeLayer = 0x01, kNodeView = 0x02, kNodeNextInObject = 0x04,
                   kNodeNextInView = 0x06, kNodeDrawnImage = 0x08, kNodeDrawnX = 0x0C, kNodeDrawnY = 0x0E,
                   kNodeDrawnDepth = 0x10, kNodeImage = 0x12, kNodeX = 0x16, kNodeY = 0x18, kNodeZ = 0x1A,
                   kNodeScaleShift = 0x1C, kNodeLevelBias = 0x1D, kNodeGroup = 0x1E, kNodeSortKey = 0x20,
                   kNodeSnapShift = 0x22, kNodeSnapLevel = 0x23;
constexpr uint32_t kNodeSize = 36;
constexpr uint8_t kStateDrawn = 0, kStateErase = 1, kStateChanged = 2, kStateNew = 0xFF, kStateInactive = 0xFE;
// The low word of the main file's sprite_node_count as the layout took it (at
// most 1,818; the pool holds 3 nodes more): no chain of nodes is longer, and a
// walk of a chain goes no further, so that one that comes back on itself ends.
constexpr uint32_t kLaidOutNodeCount = scripts_layer::kMainFileHeader + 0x0E;

// ObjectRecord fields, offsets from the record (its variable area).
constexpr int32_t kObjPosX = 0, kObjPosY = 2, kObjPosZ = 4, kObjRoom = 6, kObjDirectionIndex = 8,
                  kObjVelocity = 9, kObjMirrored = -3, kObjScriptHeader = -0x14, kObjCurrentView = -0x16,
                  kObjSpriteList = -0x18, kObjDirectionTable = -0x20, kObjFlatSprites = -0x25,
                  kObjScaleShift = -0x26, kObjLevelBias = -0x27, kObjSpriteGroup = -0x2A, kObjSortKey = -0x2B,
                  kObjSnapShift = -0x2C, kObjSnapLevel = -0x2D;

// ImageRecord kinds the scene tells apart.
constexpr uint8_t kKindAlias = 3, kKindPalette = 0xFE;
// The deepest nesting of composite images that a show follows.
constexpr uint32_t kMaxCompositeDepth = 32;

// Fatal error code: no free sprite node.
constexpr uint16_t kErrNoFreeNode = 10;

}  // namespace scene

// ---- The translated routines -------------------------------------------------------
// Views and view statements.
void op_create_view();
void op_select_view();
void op_enable_view();
void op_disable_view();
void op_set_view_centre();
void op_set_view_origin();
void op_set_view_size();
void op_set_view_axis_x();
void op_set_view_axis_y();
void op_set_view_depth();
void op_set_view_screen_shift();
void op_set_view_motion();
void op_move_view_to();
void op_double_buffer_on();
void op_double_buffer_off();
void op_unused_c8();
void op_unused_c9();
void scene_sync_view_flags();
void scene_append_view();
void scene_unlink_view();
void scene_compute_axis_c();
void scene_rotate_view_axis();
// Sprite nodes.
void scene_find_node();
void scene_find_node_bound();
void scene_find_view_node();
void scene_next_object_node();
void scene_node_matches();
void scene_alloc_node();
void scene_remove_node();
void scene_unlink_from_view();
void op_remove_layer_sprites();
void op_remove_view_sprites();
void op_remove_all_sprites();
// Showing images as sprites.
void op_set_mirror();
void op_clear_mirror();
void op_toggle_mirror();
void op_show_sprite();
void op_show_sprite_at();
void op_show_sprite_flipped();
void op_show_sprite_at_flipped();
void op_show_main_sprite();
void op_show_main_sprite_at();
void op_show_main_sprite_flipped();
void op_show_main_sprite_at_flipped();
void scene_show_image();
void scene_show_image_part();
// Projection and image lookup.
void scene_project_node();
void scene_view_transform();
void scene_rotate_hook();
void scene_image_lookup();
void scene_object_image();
// Object motion and sprite attributes.
void op_set_sprite_group();
void op_set_sprite_scale();
void op_perspective_sprites();
void op_flat_sprites();
void op_set_sprite_snap();
void op_set_sprite_sort_key();
void op_set_position();
void op_move_by();
void op_apply_velocity();
void op_move_by_hotspot();
void op_set_direction();
void scene_save_object_position();
void scene_move_object_nodes();
void scene_camera_step();
void scene_rotate_velocity();

// ---- Out-of-line parts and second entries ------------------------------------------
namespace scene {
// The rest of scene_alloc_node: the new node at the head of its view's chain.
constexpr uint32_t kSceneAllocNodeChain = 0x042F7A, kSceneAllocNodeChainEnd = 0x042F90;
// The choice of a show's node, and its fill followed by the removal of the
// stale nodes of a top-level show.
constexpr uint32_t kSceneShowImageNode = 0x043F10, kSceneShowImageNodeEnd = 0x043F78;
constexpr uint32_t kSceneShowImageFill = 0x04320C, kSceneShowImageFillEnd = 0x0432CA;
constexpr uint32_t kSceneShowImageStale = 0x04328E;   // inside scene_show_image_fill
constexpr uint32_t kSceneShowImageStep6 = 0x0434CE;   // inside scene_show_image_part: after a show
constexpr uint32_t kSceneShowImageFound = 0x043426;     // inside scene_show_image_part: step 1's end
constexpr uint32_t kSceneShowImageNothing = 0x0434D8;   // inside scene_show_image_part: force_new := 0, return
// The operand code the show statements share, inside their ranges.
constexpr uint32_t kSceneShowPlainOperands = 0x043336;    // in op_show_sprite_at
constexpr uint32_t kSceneShowPlacedOperands = 0x0433B6;   // in op_show_main_sprite_at
constexpr uint32_t kSceneShowPlacedRest = 0x0433F6;       // in op_show_main_sprite_at_flipped
}  // namespace scene
void scene_alloc_node_chain();
void scene_show_image_node();
void scene_show_image_fill();
void scene_show_image_lookup();
