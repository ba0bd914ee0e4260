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
// Composite parts: one show statement, or one text of letter sprites for all
// its letters, takes at most this many parts at all levels together, those
// that take no node (a number past the table, a composite of no parts, a
// palette record) as well; the parts past them show nothing, so that a
// composite that fans out ends within some 50 frames. The statement sets
// part_budget to it and each part counts it down, as drawing at the pen does,
// with the same count. A show of real sprites takes far fewer: the sprite pool
// holds at most 1,821 nodes.
constexpr uint16_t kShowPartBudget = 4096;

// Fatal error code: no free sprite node.
constexpr uint16_t kErrNoFreeNode = 10;

}  // namespace scene

// ---- The translated routines -------------------------------------------------------
// A function per row of SCENE_ROUTINES in the address plan: the views and view
// statements, the sprite nodes, showing images as sprites (with the show's
// out-of-line parts), projection and image lookup, and object motion and the
// sprite attributes.
SCENE_ROUTINES(PLAN_DECLARE)

// ---- Entries inside the ranges --------------------------------------------------------
namespace scene {
constexpr uint32_t kSceneShowImageStale = 0x04328E;   // inside scene_show_image_fill
constexpr uint32_t kSceneShowImageStep6 = 0x0434E0;   // inside scene_show_image_part: after a show
constexpr uint32_t kSceneShowImageFound = 0x043426;     // inside scene_show_image_part: step 1's end
constexpr uint32_t kSceneShowImageNothing = 0x0434EA;   // inside scene_show_image_part: force_new := 0, return
// The operand code the show statements share, inside their ranges.
constexpr uint32_t kSceneShowPlainOperands = 0x043336;    // in op_show_sprite_at
constexpr uint32_t kSceneShowPlacedOperands = 0x0433B6;   // in op_show_main_sprite_at
constexpr uint32_t kSceneShowPlacedRest = 0x0433F6;       // in op_show_main_sprite_at_flipped
constexpr uint32_t kSceneShowWithBudget = 0x043410;       // in it: the part budget, then scene_show_image
}  // namespace scene
