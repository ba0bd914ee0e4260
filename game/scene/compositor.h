// The frame compositor's rectangles: the dirty list of double-buffer mode and
// its replay, and the clip of a redraw rectangle to a view. Addresses come
// from the address plan; the routines are registered at them in
// compositor_map.cpp.
#pragma once
#include <cstdint>

#include "game/address_plan.h"

namespace frame {
using scripts_layer::kCursorEnabled;
using scripts_layer::kCursorNode;
using scripts_layer::kScreenRootNode;
using scripts_layer::kSpritePool;
// SpriteNode fields read here (a root node's clip rectangle is drawn_x,
// drawn_y to x, y).
constexpr uint32_t kNodeDrawnX = 0x0C, kNodeX = 0x16;
// DirtyRect: x1, quarter width, y1, y2 (words).
constexpr uint32_t kDirtyRectSize = 8, kDirtyRectCount = 50;
static_assert(kDirtyRectSize * kDirtyRectCount == kDirtyListSize);
// Fatal error code: the dirty list is full.
constexpr uint16_t kErrDirtyListFull = 22;
}  // namespace frame

// ---- The translated routines ----
// A function per row of COMPOSITOR_ROUTINES in the address plan: the frame
// and view updates with their node cases, the bounding box and the sort, the
// redraw rectangles, the dirty list and the mouse pointer. The out-of-line
// parts of the redraw routines that lie in other ranges are declared below.
COMPOSITOR_ROUTINES(PLAN_DECLARE)

namespace frame {
// More SpriteNode fields: state, layer, the chain link, the drawn image and
// depth, group and sort key.
constexpr uint32_t kNodeState = 0x00, kNodeLayer = 0x01, kNodeNextInView = 0x06, kNodeDrawnImage = 0x08,
                   kNodeDrawnDepth = 0x10, kNodeGroup = 0x1E, kNodeSortKey = 0x20;
// ViewRecord fields read here.
constexpr uint32_t kViewFlags = 0x00, kViewMode = 0x01, kViewRootNode = 0x02, kViewNextView = 0x04;
constexpr int kFlagDisabled = 6, kModeNoClear = 6, kModeNoFlush = 5;
// projection_result: image slot (long), x, y, depth (words), mirror (byte).
constexpr uint32_t kProjX = kProjectionResult + 4, kProjY = kProjectionResult + 6,
                   kProjDepth = kProjectionResult + 8;
// Out-of-line parts of the redraw routines, in the frame routine's and the
// view update's ranges behind their own code.
constexpr uint32_t kSceneRedrawTail = 0x043678, kSceneRedrawTailEnd = 0x0436D0;
constexpr uint32_t kSceneOverlapBody = 0x043800, kSceneOverlapBodyEnd = 0x043886;
constexpr uint32_t kSceneRedrawChainStart = 0x0437C0, kSceneRedrawChainStartEnd = 0x0437D0;
constexpr uint32_t kScenePrepareTail = 0x043886, kScenePrepareTailEnd = 0x0438EA;
// The redraw's steps from view to view, in the view update's range; the
// first is entered with D0 to be read, the test with D0 read; the view loop
// and the walk's end inside scene_redraw_rect and its tail.
constexpr uint32_t kSceneRedrawViews = 0x0438EA, kSceneRedrawViewTest = 0x0438F0,
                   kSceneRedrawViewsEnd = 0x0438FE;
constexpr uint32_t kSceneRedrawView = 0x043CAC;
}  // namespace frame

void scene_redraw_rect_tail();
void scene_prepare_redraw_tail();
void scene_rects_overlap_body();
void scene_redraw_chain_start();
void scene_redraw_views();

namespace frame {
using scripts_layer::kSpriteFreeList;
constexpr uint32_t kNodeNextInObject = 0x04, kNodeImage = 0x12, kNodeZ = 0x1A;
constexpr uint32_t kViewLeft = 0x0E, kViewTop = 0x10, kViewWidth = 0x12, kViewHeight = 0x14;
constexpr int kModeFullRedraw = 4;
// The frame routine's own part of its range, before the redraw's tail; the
// end of a view update; the full redraw's drawing, behind the incremental
// cases in their range.
constexpr uint32_t kSceneRenderFrameOwnEnd = kSceneRedrawTail;
constexpr uint32_t kSceneUpdateViewOwnEnd = kSceneRedrawChainStart;
constexpr uint32_t kSceneDoneUpdate = 0x04371C;
constexpr uint32_t kSceneNodeCasesOwnEnd = 0x0439D0;
constexpr uint32_t kSceneFullDraw = 0x0439D0;
// The frame's and the full redraw's steps from view to view, in the view
// update's range behind the redraw's chain start, and the places they go back
// to: each view, and the end of the walk.
constexpr uint32_t kSceneRenderViews = 0x0437D0, kSceneRenderNextView = 0x0437D8;
constexpr uint32_t kSceneRenderView = 0x043542, kSceneRenderAfterViews = 0x043558;
constexpr uint32_t kSceneFullDrawViews = 0x0437E8, kSceneFullDrawViewTest = 0x0437EE, kSceneFullDrawViewsEnd = 0x0437FC;
constexpr uint32_t kSceneFullDrawView = 0x0439DE, kSceneFullDrawViewsDone = 0x043A3A;
}  // namespace frame

