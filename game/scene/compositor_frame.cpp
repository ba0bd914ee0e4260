// The frame: pacing to tick_frames, in double-buffer mode the replay of the
// last frame's rectangles, the update of every view (a full redraw of its
// viewport, or the incremental redraw of the nodes that are new, changed or to
// be erased, alone or by group), the mouse cursor, and in double-buffer mode
// the exchange of the buffers.
//
// Map. The compositor's routines did not all fit their planned ranges: the
// redraw routines' tails (redraw.cpp) and the end of the full redraw lie in
// the spare room behind other routines' own code, reached by jumps, and
// scene_render_frame, scene_update_view and scene_node_cases below hand each
// PC of their range to the part that holds it. PCs of the first and the last
// instruction:
//   scene_render_frame, range $43500-$436D0:
//     $43500-$43674  its own steps (render_frame_part); its walk of the views
//                    goes on in render_views_part ($4353E and $43552 jump
//                    there; it comes back to $43542 for each view, $43558 at
//                    the end)
//     $43678-$436CE  scene_redraw_rect's tail: the walk's count dropped, the
//                    cursor, the flush or the dirty record, its registers
//                    back; RTS
//   scene_update_view, range $436D0-$43910:
//     $436D0-$437BC  its own steps (update_view_part); the end of every
//                    update is at $4371C (done_update); a full redraw leaves
//                    with BRA $439D0
//     $437C0-$437CC  the start of scene_redraw_rect's walk of a chain
//     $437D0-$437E4  the frame's steps from view to view (render_views_part)
//     $437E8-$437F8  the full redraw's steps from view to view
//                    (full_draw_views_part; back to $439DE or $43A3A)
//     $43800-$43882  scene_rects_overlap's body (BRA $43DDA when apart)
//     $43886-$438E6  scene_prepare_redraw_rect's tail
//     $438EA-$438FA  scene_redraw_rect's steps from view to view (back to
//                    $43CAC, or to its tail at $43678)
//   scene_node_cases, range $43910-$43A50:
//     $43910-$439C2  its own steps (node_cases_part)
//     $439D0-$43A4A  the full redraw's end (full_draw_part): the views' nodes
//                    drawn into the viewport, the copy in single-buffer mode;
//                    back to done_update, $4371C, by jumps
//   scene_place_node $43A50-$43A88, scene_drop_node $43AA0-$43ABE and
//   scene_group_redraw $43AD0-$43AD4: in their own ranges.
//
// Stack slots, from A7:
//   scene_render_frame and scene_update_view: D0-D7/A0-A6, saved at $4351A
//     (after the pacing) and at $436D0.
//   full redraw, $43774-$439D0: 0(A7) holds clip_nonempty, a byte in a word
//     (the viewport meets the screen); full_draw_part pops it first.
//   full redraw's walk of the views, $439DA-$43A3A: 0(A7) the views it may
//     still take, less one (a word); dropped at $43A3A.
//   scene_node_cases: 0(A7) the node (D1), 2(A7) its predecessor (D2); the
//     predecessor is popped into D1 for the return.
#include "game/platform/platform.h"
#include "game/scene/compositor.h"
#include "game/scene/scene.h"
#include "machine/instr.h"

using namespace frame;

// Each routine starts where the address plan puts it.
static_assert(kSceneRenderFrame == 0x43500 && kSceneRenderFrameEnd == 0x436D0);
static_assert(kSceneUpdateView == 0x436D0 && kSceneDoneUpdate == 0x4371C);
static_assert(kSceneRenderViews == 0x437D0 && kSceneRenderNextView == 0x437D8 && kSceneFullDrawViews == 0x437E8);
static_assert(kSceneFullDrawViewTest == 0x437EE && kSceneFullDrawViewsEnd == 0x437FC);
static_assert(kSceneRenderView == 0x43542 && kSceneRenderAfterViews == 0x43558);
static_assert(kSceneFullDrawView == 0x439DE && kSceneFullDrawViewsDone == 0x43A3A);
static_assert(kSceneNodeCases == 0x43910);
static_assert(kSceneFullDraw == 0x439D0 && kSceneNodeCasesEnd == 0x43A50);
static_assert(kScenePlaceNode == 0x43A50 && kScenePlaceNodeEnd == 0x43AA0);
static_assert(kSceneDropNode == 0x43AA0 && kSceneDropNodeEnd == 0x43AD0);
static_assert(kSceneGroupRedraw == 0x43AD0 && kSceneGroupRedrawEnd == 0x43AE4);

namespace {
// The node states that a view's chain tells apart: every state but drawn, new
// and changed is erase.
using scene::kStateChanged;
using scene::kStateNew;
using scene::kLaidOutNodeCount;
// MOVE.B <value>,-(A7) and TST.B (A7)+: a byte on the stack takes a word.
MACHINE_INLINE void push_byte(uint32_t v) { cpu.a[7] -= 2; move_b(v, Mem{cpu.a[7]}); }
MACHINE_INLINE void pop_byte_test() { tst(mem_read8(cpu.a[7]), 1); cpu.a[7] += 2; }
}  // namespace

// The frame, called by the scheduler when its walk of the ObjectTable wraps.
// Keeps every register but D0 (its low byte returns holding tick_frames). The
// walk of view_list takes no more views than the global variables hold: one
// more stops the game (the list has come back on itself).
// range $43500-$43678
static void render_frame_part() {
    switch (cpu.pc) {
    AT(0x43500):  // TST.B double_buffer
        cyc(16); tst(mem_read8(kDoubleBuffer), 1);
    AT(0x43506):  // BEQ.S pace
        cyc(10); if (cc_eq()) GOTO(0x4350C);
    AT(0x43508):  // BSR.W sys_wait_frame
        cyc(18); CALL(kSysWaitFrame, 0x4350C);
    AT(0x4350C):  // MOVE.B tick_frames,D0
        cyc(16); move_b(mem_read8(kTickFrames), D{0});
    AT(0x43512):  // CMP.B vblank_count,D0
        cyc(16); cmp(mem_read8(kVblankCount), cpu.d[0], 1);
    AT(0x43518):  // BHI.S wait  (tick_frames above the count)
        cyc(10); if (cc_hi()) BACK_TO(0x43512);
    AT(0x4351A):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(0x7FFF);
    AT(0x4351E):  // CLR.B vblank_count
        cyc(20); mem_write8(kVblankCount, 0); m68k_flags_logic(0, 1);
    AT(0x43524):  // TST.B double_buffer
        cyc(16); tst(mem_read8(kDoubleBuffer), 1);
    AT(0x4352A):  // BEQ.S views
        cyc(10); if (cc_eq()) GOTO(0x4353A);
    AT(0x4352C):  // BSR.W scene_replay_dirty_rects
        cyc(18); CALL(kSceneReplayDirtyRects, 0x43530);
    AT(0x43530):  // MOVE.L #dirty_list,dirty_list_end
        cyc(28); move_l(kDirtyList, Mem{kDirtyListEnd});
    // The views, no more of them than the global variables hold (D6).
    AT(0x4353A):  // MOVE.W #683,D6
        cyc(8); move_w(kMaxViews, D{6});
    AT(0x4353E):  // BRA.W first_view
        cyc(10); JUMP(kSceneRenderViews);
    AT(0x43542):  // MOVEA.L global_vars,A2
        cyc(20); cpu.a[2] = mem_read32(scripts_layer::kGlobalVars);
    AT(0x43548):  // ADDA.W D0,A2
        cyc(8); cpu.a[2] += sext16(cpu.d[0]);
    AT(0x4354A):  // MOVE.W 2(A2),D3
        cyc(12); move_w(mem_read16(cpu.a[2] + kViewRootNode), D{3});
    AT(0x4354E):  // BSR.W scene_update_view
        cyc(18); CALL(kSceneUpdateView, 0x43552);
    AT(0x43552):  // BRA.W next_view
        cyc(10); JUMP(kSceneRenderNextView);
    AT(0x43558):  // CLR.B reproject_all
        cyc(20); mem_write8(kReprojectAll, 0); m68k_flags_logic(0, 1);
    AT(0x4355E):  // TST.B cursor_enabled
        cyc(16); tst(mem_read8(kCursorEnabled), 1);
    AT(0x43564):  // BEQ.W flip
        cyc(10); if (cc_eq()) GOTO(0x4364E);
    AT(0x43568):  // MOVEA.L sprite_pool,A1
        cyc(20); cpu.a[1] = mem_read32(kSpritePool);
    AT(0x4356E):  // MOVE.W cursor_node,D1
        cyc(16); move_w(mem_read16(kCursorNode), D{1});
    AT(0x43574):  // LEA 0(A1,D1.W),A0
        cyc(12); cpu.a[0] = indexed(A{1}, D{1});
    AT(0x43578):  // TST.B double_buffer
        cyc(16); tst(mem_read8(kDoubleBuffer), 1);
    AT(0x4357E):  // BNE.W cursor_double
        cyc(10); if (cc_ne()) GOTO(0x43604);
    AT(0x43582):  // MOVE.W screen_root_node,D3
        cyc(16); move_w(mem_read16(kScreenRootNode), D{3});
    AT(0x43588):  // CLR.B bbox_valid
        cyc(20); mem_write8(kBboxValid, 0); m68k_flags_logic(0, 1);
    AT(0x4358E):  // MOVE.B (A0),D0
        cyc(8); move_b(mem_read8(cpu.a[0] + kNodeState), D{0});
    AT(0x43590):  // BEQ.W flip  (drawn)
        cyc(10); if (cc_eq()) GOTO(0x4364E);
    AT(0x43594):  // CMPI.B #$FE,D0
        cyc(8); cmp(0xFE, cpu.d[0], 1);
    AT(0x43598):  // BEQ.W flip  (inactive)
        cyc(10); if (cc_eq()) GOTO(0x4364E);
    AT(0x4359C):  // CMPI.B #1,D0
        cyc(8); cmp(1, cpu.d[0], 1);
    AT(0x435A0):  // BEQ.S erase
        cyc(10); if (cc_eq()) GOTO(0x435BE);
    AT(0x435A2):  // CMPI.B #2,D0
        cyc(8); cmp(2, cpu.d[0], 1);
    AT(0x435A6):  // BEQ.S changed
        cyc(10); if (cc_eq()) GOTO(0x435CA);
    AT(0x435A8):  // MOVE.L $12(A0),8(A0)  (drawn_image := image)
        cyc(28); move_l(mem_read32(cpu.a[0] + kNodeImage), Mem{cpu.a[0] + kNodeDrawnImage});
    AT(0x435AE):  // MOVE.L $16(A0),$C(A0)  (drawn_x, drawn_y := x, y)
        cyc(28); move_l(mem_read32(cpu.a[0] + kNodeX), Mem{cpu.a[0] + kNodeDrawnX});
    AT(0x435B4):  // CLR.B (A0)
        cyc(12); mem_write8(cpu.a[0] + kNodeState, 0); m68k_flags_logic(0, 1);
    AT(0x435B6):  // BSR.W scene_redraw_rect
        cyc(18); CALL(kSceneRedrawRect, 0x435BA);
    AT(0x435BA):  // BRA.W flip
        cyc(10); GOTO(0x4364E);
    AT(0x435BE):  // MOVE.B #$FE,(A0)
        cyc(12); move_b(0xFE, Mem{cpu.a[0] + kNodeState});
    AT(0x435C2):  // BSR.W scene_redraw_rect
        cyc(18); CALL(kSceneRedrawRect, 0x435C6);
    AT(0x435C6):  // BRA.W flip
        cyc(10); GOTO(0x4364E);
    AT(0x435CA):  // MOVE.L $12(A0),D0
        cyc(16); move_l(mem_read32(cpu.a[0] + kNodeImage), D{0});
    AT(0x435CE):  // ANDI.L #$FFFFFF,D0
        cyc(16); move_l(cpu.d[0] & 0xFFFFFF, D{0});
    AT(0x435D4):  // MOVE.L D0,projection_result
        cyc(20); move_l(D{0}, Mem{kProjectionResult});
    AT(0x435DA):  // MOVE.L $16(A0),projection_result+4
        cyc(28); move_l(mem_read32(cpu.a[0] + kNodeX), Mem{kProjX});
    AT(0x435E0):  // CLR.W projection_result+8
        cyc(20); mem_write16(kProjDepth, 0); m68k_flags_logic(0, 2);
    AT(0x435E6):  // BSR.W scene_rects_overlap
        cyc(18); CALL(kSceneRectsOverlap, 0x435EA);
    AT(0x435EA):  // LEA 0(A1,D1.W),A0
        cyc(12); cpu.a[0] = indexed(A{1}, D{1});
    AT(0x435EE):  // TST.B bbox_valid
        cyc(16); tst(mem_read8(kBboxValid), 1);
    AT(0x435F4):  // BNE.S new  (one redraw of the union)
        cyc(10); if (cc_ne()) BACK_TO(0x435A8);
    AT(0x435F6):  // MOVE.B #$FF,(A0)  (new for the moment: not drawn)
        cyc(12); move_b(0xFF, Mem{cpu.a[0] + kNodeState});
    AT(0x435FA):  // BSR.W scene_redraw_rect  (the old rectangle)
        cyc(18); CALL(kSceneRedrawRect, 0x435FE);
    AT(0x435FE):  // LEA 0(A1,D1.W),A0
        cyc(12); cpu.a[0] = indexed(A{1}, D{1});
    AT(0x43602):  // BRA.S new
        cyc(10); BACK_TO(0x435A8);
    AT(0x43604):  // MOVE.B (A0),D0
        cyc(8); move_b(mem_read8(cpu.a[0] + kNodeState), D{0});
    AT(0x43606):  // BEQ.S flip
        cyc(10); if (cc_eq()) GOTO(0x4364E);
    AT(0x43608):  // CMPI.B #$FE,D0
        cyc(8); cmp(0xFE, cpu.d[0], 1);
    AT(0x4360C):  // BEQ.S flip
        cyc(10); if (cc_eq()) GOTO(0x4364E);
    AT(0x4360E):  // CMPI.B #1,D0
        cyc(8); cmp(1, cpu.d[0], 1);
    AT(0x43612):  // BNE.S draw
        cyc(10); if (cc_ne()) GOTO(0x4361A);
    AT(0x43614):  // MOVE.B #$FE,(A0)
        cyc(12); move_b(0xFE, Mem{cpu.a[0] + kNodeState});
    AT(0x43618):  // BRA.S flip
        cyc(10); GOTO(0x4364E);
    AT(0x4361A):  // MOVE.B #2,(A0)  (drawn again next frame)
        cyc(12); move_b(2, Mem{cpu.a[0] + kNodeState});
    AT(0x4361E):  // MOVE.L $12(A0),8(A0)
        cyc(28); move_l(mem_read32(cpu.a[0] + kNodeImage), Mem{cpu.a[0] + kNodeDrawnImage});
    AT(0x43624):  // MOVE.L $16(A0),$C(A0)
        cyc(28); move_l(mem_read32(cpu.a[0] + kNodeX), Mem{cpu.a[0] + kNodeDrawnX});
    AT(0x4362A):  // MOVE.W $1A(A0),$10(A0)  (drawn_depth := z)
        cyc(20); move_w(mem_read16(cpu.a[0] + kNodeZ), Mem{cpu.a[0] + kNodeDrawnDepth});
    AT(0x43630):  // MOVEM.L screen_rect,D0/D2
        cyc(28); cpu.d[0] = mem_read32(kScreenRect); cpu.d[2] = mem_read32(kScreenRect + 4);
    AT(0x43636):  // MOVEM.L D0/D2,blit_rect
        cyc(24); mem_write32(kBlitRect, cpu.d[0]); mem_write32(kBlitRect + 4, cpu.d[2]);
    AT(0x4363C):  // MOVEM.L D0/D2,clip_window
        cyc(24); mem_write32(kClipWindow, cpu.d[0]); mem_write32(kClipWindow + 4, cpu.d[2]);
    AT(0x43642):  // MOVE.W #80,blit_rect_quarter_width
        cyc(20); move_w(80, Mem{kBlitRectQuarterWidth});
    AT(0x4364A):  // BSR.W draw_sprite_node
        cyc(18); CALL(kDrawSpriteNode, 0x4364E);
    AT(0x4364E):  // TST.B double_buffer
        cyc(16); tst(mem_read8(kDoubleBuffer), 1);
    AT(0x43654):  // BEQ.S end
        cyc(10); if (cc_eq()) GOTO(0x43670);
    AT(0x43656):  // MOVE.L front_planes,D0
        cyc(20); move_l(mem_read32(kFrontPlanes), D{0});
    AT(0x4365C):  // MOVE.L back_planes,front_planes
        cyc(36); move_l(mem_read32(kBackPlanes), Mem{kFrontPlanes});
    AT(0x43666):  // MOVE.L D0,back_planes
        cyc(20); move_l(D{0}, Mem{kBackPlanes});
    AT(0x4366C):  // BSR.W sys_flip_buffers
        cyc(18); CALL(kSysFlipBuffers, 0x43670);
    AT(0x43670):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(0x7FFF);
    AT(0x43674):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A2 = a ViewRecord, D3 = its root node: the camera step when the view or
// every view is to be re-projected, then the full redraw or the incremental
// update. Keeps every register.
// range $436D0-$437C0
static void update_view_part() {
    switch (cpu.pc) {
    AT(0x436D0):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(0x7FFF);
    AT(0x436D4):  // MOVEA.L sprite_pool,A1
        cyc(20); cpu.a[1] = mem_read32(kSpritePool);
    AT(0x436DA):  // TST.B reproject_all
        cyc(16); tst(mem_read8(kReprojectAll), 1);
    AT(0x436E0):  // BNE.S step
        cyc(10); if (cc_ne()) GOTO(0x436E6);
    AT(0x436E2):  // TST.B (A2)  (flags bit 7: reproject)
        cyc(8); tst(mem_read8(cpu.a[2] + kViewFlags), 1);
    AT(0x436E4):  // BPL.S mode
        cyc(10); if (cc_pl()) GOTO(0x436EA);
    AT(0x436E6):  // BSR.W scene_camera_step
        cyc(18); CALL(kSceneCameraStep, 0x436EA);
    AT(0x436EA):  // BTST #4,1(A2)  (full_redraw)
        cyc(16); btst(kModeFullRedraw, mem_read8(cpu.a[2] + kViewMode));
    AT(0x436F0):  // BNE.W full
        cyc(10); if (cc_ne()) GOTO(0x43722);
    // The chain, no further than twice the pool's nodes (a node the walk
    // places again behind the walker is met a second time): a chain that
    // comes back on itself is left there.
    AT(0x436F4):  // MOVE.W D3,D1
        cyc(4); move_w(D{3}, D{1});
    AT(0x436F6):  // MOVE.W $4800C,D5
        cyc(16); move_w(mem_read16(kLaidOutNodeCount), D{5});
    AT(0x436FC):  // ADD.W D5,D5
        cyc(4); add_w(D{5}, D{5});
    AT(0x436FE):  // ADDQ.W #5,D5  (twice the pool's nodes - 1, for DBF)
        cyc(4); add_w(5, D{5});
    AT(0x43700):  // MOVE.W D1,D2
        cyc(4); move_w(D{1}, D{2});
    AT(0x43702):  // MOVE.W 6(A1,D1.W),D1
        cyc(14); move_w(mem_read16(indexed(A{1}, D{1}) + kNodeNextInView), D{1});
    AT(0x43706):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x4371C);
    AT(0x43708):  // CLR.B bbox_valid
        cyc(20); mem_write8(kBboxValid, 0); m68k_flags_logic(0, 1);
    AT(0x4370E):  // MOVE.B 0(A1,D1.W),D0
        cyc(14); move_b(mem_read8(indexed(A{1}, D{1}) + kNodeState), D{0});
    AT(0x43712):  // BEQ.S next  (drawn)
        cyc(10); if (cc_eq()) GOTO(0x43718);
    AT(0x43714):  // BSR.W scene_node_cases
        cyc(18); CALL(kSceneNodeCases, 0x43718);
    AT(0x43718):  // DBF D5,walk
        cyc(10); if (dbf(D{5})) BACK_TO(0x43700);
    AT(0x4371C):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(0x7FFF);
    AT(0x43720):  // RTS
        cyc(16); RTS();
    AT(0x43722):  // MOVE.W $E(A2),D4  (left)
        cyc(12); move_w(mem_read16(cpu.a[2] + kViewLeft), D{4});
    AT(0x43726):  // MOVE.W $10(A2),D5  (top)
        cyc(12); move_w(mem_read16(cpu.a[2] + kViewTop), D{5});
    AT(0x4372A):  // MOVE.W D4,D6
        cyc(4); move_w(D{4}, D{6});
    AT(0x4372C):  // ADD.W $12(A2),D6  (+ width)
        cyc(12); add_w(mem_read16(cpu.a[2] + kViewWidth), D{6});
    AT(0x43730):  // MOVE.W D5,D7
        cyc(4); move_w(D{5}, D{7});
    AT(0x43732):  // ADD.W $14(A2),D7  (+ height)
        cyc(12); add_w(mem_read16(cpu.a[2] + kViewHeight), D{7});
    AT(0x43736):  // MOVEM.W D4-D7,blit_rect
        cyc(24); for (int n = 0; n < 4; ++n) mem_write16(kBlitRect + 2 * n, cpu.d[4 + n]);
    AT(0x4373C):  // MOVE.W screen_root_node,D1  (the viewport cut to the screen)
        cyc(16); move_w(mem_read16(kScreenRootNode), D{1});
    AT(0x43742):  // BSR.W scene_clip_to_view
        cyc(18); CALL(kSceneClipToView, 0x43746);
    AT(0x43746):  // MOVE.W 2(A2),D3  (the root again)
        cyc(12); move_w(mem_read16(cpu.a[2] + kViewRootNode), D{3});
    AT(0x4374A):  // MOVE.L clip_window,blit_rect
        cyc(36); move_l(mem_read32(kClipWindow), Mem{kBlitRect});
    AT(0x43754):  // MOVE.L clip_window+4,blit_rect+4
        cyc(36); move_l(mem_read32(kClipWindow + 4), Mem{kBlitRect + 4});
    AT(0x4375E):  // MOVE.W blit_rect+4,D0
        cyc(16); move_w(mem_read16(kBlitRect + 4), D{0});
    AT(0x43764):  // SUB.W blit_rect,D0
        cyc(16); sub_w(mem_read16(kBlitRect), D{0});
    AT(0x4376A):  // ADDQ.W #1,D0
        cyc(4); add_w(1, D{0});
    AT(0x4376C):  // LSR.W #2,D0
        cyc(10); set_word(cpu.d[0], m68k_shift_right(cpu.d[0], 2, 2));
    AT(0x4376E):  // MOVE.W D0,blit_rect_quarter_width
        cyc(16); move_w(D{0}, Mem{kBlitRectQuarterWidth});
    AT(0x43774):  // MOVE.B clip_nonempty,-(A7)
        cyc(20); push_byte(mem_read8(kClipNonempty));
    AT(0x4377A):  // BEQ.S nodes  (off the screen)
        cyc(10); if (cc_eq()) GOTO(0x43788);
    AT(0x4377C):  // BTST #6,1(A2)  (no_clear)
        cyc(16); btst(kModeNoClear, mem_read8(cpu.a[2] + kViewMode));
    AT(0x43782):  // BNE.S nodes
        cyc(10); if (cc_ne()) GOTO(0x43788);
    AT(0x43784):  // BSR.W draw_clear_rect
        cyc(18); CALL(kDrawClearRect, 0x43788);
    // The chain, bounded as the incremental walk is.
    AT(0x43788):  // MOVE.W D3,D1
        cyc(4); move_w(D{3}, D{1});
    AT(0x4378A):  // MOVE.W $4800C,D5
        cyc(16); move_w(mem_read16(kLaidOutNodeCount), D{5});
    AT(0x43790):  // ADD.W D5,D5
        cyc(4); add_w(D{5}, D{5});
    AT(0x43792):  // ADDQ.W #5,D5
        cyc(4); add_w(5, D{5});
    AT(0x43794):  // MOVE.W D1,D2
        cyc(4); move_w(D{1}, D{2});
    AT(0x43796):  // MOVE.W 6(A1,D1.W),D1
        cyc(14); move_w(mem_read16(indexed(A{1}, D{1}) + kNodeNextInView), D{1});
    AT(0x4379A):  // BEQ.S draw
        cyc(10); if (cc_eq()) GOTO(0x437BC);
    AT(0x4379C):  // MOVE.B 0(A1,D1.W),D0
        cyc(14); move_b(mem_read8(indexed(A{1}, D{1}) + kNodeState), D{0});
    AT(0x437A0):  // BEQ.S next  (drawn)
        cyc(10); if (cc_eq()) GOTO(0x437B8);
    AT(0x437A2):  // CMPI.B #2,D0
        cyc(8); cmp(kStateChanged, cpu.d[0], 1);
    AT(0x437A6):  // BEQ.S place
        cyc(10); if (cc_eq()) GOTO(0x437B4);
    AT(0x437A8):  // CMPI.B #$FF,D0
        cyc(8); cmp(kStateNew, cpu.d[0], 1);
    AT(0x437AC):  // BEQ.S place
        cyc(10); if (cc_eq()) GOTO(0x437B4);
    AT(0x437AE):  // BSR.W scene_drop_node  (any state but new and changed)
        cyc(18); CALL(kSceneDropNode, 0x437B2);
    AT(0x437B2):  // BRA.S next
        cyc(10); GOTO(0x437B8);
    AT(0x437B4):  // BSR.W scene_place_node
        cyc(18); CALL(kScenePlaceNode, 0x437B8);
    AT(0x437B8):  // DBF D5,walk
        cyc(10); if (dbf(D{5})) BACK_TO(0x43794);
    AT(0x437BC):  // BRA.W full_draw
        cyc(10); JUMP(kSceneFullDraw);
    BAD_ENTRY();
    }
}

// The incremental cases, entered from the walk of scene_update_view with D0 =
// the node's state (new, changed or erase), D1 = the node, D2 = its
// predecessor; they return with D1 = that predecessor.
// range $43910-$439D0
static void node_cases_part() {
    switch (cpu.pc) {
    AT(0x43910):  // MOVE.W D2,-(A7)
        cyc(8); cpu.a[7] -= 2; mem_write16(cpu.a[7], cpu.d[2]);
    AT(0x43912):  // MOVE.W D1,-(A7)
        cyc(8); cpu.a[7] -= 2; mem_write16(cpu.a[7], cpu.d[1]);
    AT(0x43914):  // BSR.W scene_bbox_reset  (D4 := the group)
        cyc(18); CALL(kSceneBboxReset, 0x43918);
    AT(0x43918):  // CMPI.B #2,D0
        cyc(8); cmp(2, cpu.d[0], 1);
    AT(0x4391C):  // BEQ.S changed
        cyc(10); if (cc_eq()) GOTO(0x43930);
    AT(0x4391E):  // CMPI.B #$FF,D0
        cyc(8); cmp(kStateNew, cpu.d[0], 1);
    AT(0x43922):  // BNE.S erase  (any state but new and changed)
        cyc(10); if (cc_ne()) GOTO(0x4392A);
    AT(0x43924):  // BSR.W scene_place_node  (new)
        cyc(18); CALL(kScenePlaceNode, 0x43928);
    AT(0x43928):  // BRA.S group_or_alone
        cyc(10); GOTO(0x4393A);
    AT(0x4392A):  // BSR.W scene_drop_node
        cyc(18); CALL(kSceneDropNode, 0x4392E);
    AT(0x4392E):  // BRA.S group_or_alone
        cyc(10); GOTO(0x4393A);
    AT(0x43930):  // TST.W D4
        cyc(4); tst(cpu.d[4], 2);
    AT(0x43932):  // BMI.S alone
        cyc(10); if (cc_mi()) GOTO(0x4394E);
    AT(0x43934):  // BSR.W scene_group_redraw
        cyc(18); CALL(kSceneGroupRedraw, 0x43938);
    AT(0x43938):  // BRA.S gather
        cyc(10); GOTO(0x4397E);
    AT(0x4393A):  // TST.W D4
        cyc(4); tst(cpu.d[4], 2);
    AT(0x4393C):  // BPL.S gather
        cyc(10); if (cc_pl()) GOTO(0x4397E);
    AT(0x4393E):  // MOVE.B #1,bbox_valid
        cyc(20); move_b(1, Mem{kBboxValid});
    AT(0x43946):  // MOVE.W (A7),D1
        cyc(8); move_w(mem_read16(cpu.a[7]), D{1});
    AT(0x43948):  // BSR.W scene_redraw_rect
        cyc(18); CALL(kSceneRedrawRect, 0x4394C);
    AT(0x4394C):  // BRA.S end
        cyc(10); GOTO(0x439BE);
    AT(0x4394E):  // BSR.W scene_project_node
        cyc(18); CALL(kSceneProjectNode, 0x43952);
    AT(0x43952):  // BSR.W scene_rects_overlap
        cyc(18); CALL(kSceneRectsOverlap, 0x43956);
    AT(0x43956):  // BEQ.S apart
        cyc(10); if (cc_eq()) GOTO(0x4395E);
    AT(0x43958):  // BSR.W scene_place_node
        cyc(18); CALL(kScenePlaceNode, 0x4395C);
    AT(0x4395C):  // BRA.S one  (the union)
        cyc(10); BACK_TO(0x4393E);
    AT(0x4395E):  // LEA 0(A1,D1.W),A0
        cyc(12); cpu.a[0] = indexed(A{1}, D{1});
    AT(0x43962):  // MOVE.W 6(A0),6(A1,D2.W)  (out of the chain)
        cyc(22); move_w(mem_read16(cpu.a[0] + kNodeNextInView), Mem{indexed(A{1}, D{2}) + kNodeNextInView});
    AT(0x43968):  // BSR.W scene_redraw_rect  (the old rectangle, without it)
        cyc(18); CALL(kSceneRedrawRect, 0x4396C);
    AT(0x4396C):  // BSR.W scene_place_node
        cyc(18); CALL(kScenePlaceNode, 0x43970);
    AT(0x43970):  // MOVE.W (A7),D1
        cyc(8); move_w(mem_read16(cpu.a[7]), D{1});
    AT(0x43972):  // CLR.B bbox_valid
        cyc(20); mem_write8(kBboxValid, 0); m68k_flags_logic(0, 1);
    AT(0x43978):  // BSR.W scene_redraw_rect  (the new one)
        cyc(18); CALL(kSceneRedrawRect, 0x4397C);
    AT(0x4397C):  // BRA.S end
        cyc(10); GOTO(0x439BE);
    // The group's other nodes, gathered from the rest of the chain; no
    // further than twice the pool's nodes, as the walk that called.
    AT(0x4397E):  // MOVE.W $4800C,D6
        cyc(16); move_w(mem_read16(kLaidOutNodeCount), D{6});
    AT(0x43984):  // ADD.W D6,D6
        cyc(4); add_w(D{6}, D{6});
    AT(0x43986):  // ADDQ.W #5,D6  (twice the pool's nodes - 1, for DBF)
        cyc(4); add_w(5, D{6});
    AT(0x43988):  // MOVE.W D1,D2
        cyc(4); move_w(D{1}, D{2});
    AT(0x4398A):  // MOVE.W 6(A1,D1.W),D1
        cyc(14); move_w(mem_read16(indexed(A{1}, D{1}) + kNodeNextInView), D{1});
    AT(0x4398E):  // BEQ.S gathered
        cyc(10); if (cc_eq()) GOTO(0x439BC);
    AT(0x43990):  // CMP.W $1E(A1,D1.W),D4
        cyc(14); cmp(mem_read16(indexed(A{1}, D{1}) + kNodeGroup), cpu.d[4], 2);
    AT(0x43994):  // BNE.S next
        cyc(10); if (cc_ne()) GOTO(0x439B8);
    AT(0x43996):  // MOVE.B 0(A1,D1.W),D0
        cyc(14); move_b(mem_read8(indexed(A{1}, D{1}) + kNodeState), D{0});
    AT(0x4399A):  // BEQ.S next  (drawn)
        cyc(10); if (cc_eq()) GOTO(0x439B8);
    AT(0x4399C):  // CMPI.B #$FF,D0
        cyc(8); cmp(kStateNew, cpu.d[0], 1);
    AT(0x439A0):  // BEQ.S g_new
        cyc(10); if (cc_eq()) GOTO(0x439AE);
    AT(0x439A2):  // CMPI.B #2,D0
        cyc(8); cmp(kStateChanged, cpu.d[0], 1);
    AT(0x439A6):  // BNE.S g_erase  (any state but new and changed)
        cyc(10); if (cc_ne()) GOTO(0x439B4);
    AT(0x439A8):  // BSR.W scene_group_redraw
        cyc(18); CALL(kSceneGroupRedraw, 0x439AC);
    AT(0x439AC):  // BRA.S next
        cyc(10); GOTO(0x439B8);
    AT(0x439AE):  // BSR.W scene_place_node
        cyc(18); CALL(kScenePlaceNode, 0x439B2);
    AT(0x439B2):  // BRA.S next
        cyc(10); GOTO(0x439B8);
    AT(0x439B4):  // BSR.W scene_drop_node
        cyc(18); CALL(kSceneDropNode, 0x439B8);
    AT(0x439B8):  // DBF D6,gather
        cyc(10); if (dbf(D{6})) BACK_TO(0x43988);
    AT(0x439BC):  // BRA.S one
        cyc(10); BACK_TO(0x4393E);
    AT(0x439BE):  // ADDQ.L #2,A7
        cyc(8); cpu.a[7] += 2;
    AT(0x439C0):  // MOVE.W (A7)+,D1  (the walk goes on from the node's predecessor)
        cyc(8); move_w(mem_read16(cpu.a[7]), D{1}); cpu.a[7] += 2;
    AT(0x439C2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The rest of a full redraw, behind the incremental cases: the enabled
// views' nodes drawn into the viewport (cut to the screen), then in single-
// buffer mode the copy to the screen. The flag on the stack: the viewport
// meets the screen.
// range $439D0-$43A50
static void full_draw_part() {
    switch (cpu.pc) {
    AT(0x439D0):  // TST.B (A7)+
        cyc(8); pop_byte_test();
    AT(0x439D2):  // BEQ.W done
        cyc(10); if (cc_eq()) JUMP(kSceneDoneUpdate);
    // The views, no more of them than the global variables hold (counted
    // in a word on the stack).
    AT(0x439D6):  // MOVE.W #683,-(A7)
        cyc(12); push_w(kMaxViews, A{7});
    AT(0x439DA):  // BRA.W first_view
        cyc(10); JUMP(kSceneFullDrawViews);
    AT(0x439DE):  // MOVEA.L global_vars,A3
        cyc(20); cpu.a[3] = mem_read32(scripts_layer::kGlobalVars);
    AT(0x439E4):  // ADDA.W D0,A3
        cyc(8); cpu.a[3] += sext16(cpu.d[0]);
    AT(0x439E6):  // BTST #6,(A3)
        cyc(12); btst(kFlagDisabled, mem_read8(cpu.a[3] + kViewFlags));
    AT(0x439EA):  // BNE.S next_view
        cyc(10); if (cc_ne()) GOTO(0x43A32);
    AT(0x439EC):  // MOVE.W 2(A3),D1
        cyc(12); move_w(mem_read16(cpu.a[3] + kViewRootNode), D{1});
    AT(0x439F0):  // BSR.W scene_clip_to_view
        cyc(18); CALL(kSceneClipToView, 0x439F4);
    AT(0x439F4):  // TST.B clip_nonempty
        cyc(16); tst(mem_read8(kClipNonempty), 1);
    AT(0x439FA):  // BEQ.S next_view
        cyc(10); if (cc_eq()) GOTO(0x43A32);
    // The chain, no further than the pool has nodes.
    AT(0x439FC):  // MOVE.W 2(A3),D1
        cyc(12); move_w(mem_read16(cpu.a[3] + kViewRootNode), D{1});
    AT(0x43A00):  // MOVE.W $4800C,D5
        cyc(16); move_w(mem_read16(kLaidOutNodeCount), D{5});
    AT(0x43A06):  // ADDQ.W #2,D5  (nodes - 1, for DBF)
        cyc(4); add_w(2, D{5});
    AT(0x43A08):  // MOVE.W 6(A1,D1.W),D1
        cyc(14); move_w(mem_read16(indexed(A{1}, D{1}) + kNodeNextInView), D{1});
    AT(0x43A0C):  // BEQ.S next_view
        cyc(10); if (cc_eq()) GOTO(0x43A32);
    AT(0x43A0E):  // LEA 0(A1,D1.W),A0
        cyc(12); cpu.a[0] = indexed(A{1}, D{1});
    AT(0x43A12):  // TST.B (A0)
        cyc(8); tst(mem_read8(cpu.a[0] + kNodeState), 1);
    AT(0x43A14):  // BMI.S next
        cyc(10); if (cc_mi()) GOTO(0x43A2E);
    AT(0x43A16):  // TST.B 8(A0)
        cyc(12); tst(mem_read8(cpu.a[0] + kNodeDrawnImage), 1);
    AT(0x43A1A):  // BMI.S next
        cyc(10); if (cc_mi()) GOTO(0x43A2E);
    AT(0x43A1C):  // TST.W $10(A0)
        cyc(12); tst(mem_read16(cpu.a[0] + kNodeDrawnDepth), 2);
    AT(0x43A20):  // BMI.S next
        cyc(10); if (cc_mi()) GOTO(0x43A2E);
    AT(0x43A22):  // MOVEM.L D1/D5/A1-A3,-(A7)
        movem_push(reg_d(1) | reg_d(5) | reg_a(1) | reg_a(2) | reg_a(3));
    AT(0x43A26):  // BSR.W draw_sprite_node
        cyc(18); CALL(kDrawSpriteNode, 0x43A2A);
    AT(0x43A2A):  // MOVEM.L (A7)+,D1/D5/A1-A3
        movem_pop(reg_d(1) | reg_d(5) | reg_a(1) | reg_a(2) | reg_a(3));
    AT(0x43A2E):  // DBF D5,nodes
        cyc(10); if (dbf(D{5})) BACK_TO(0x43A08);
    AT(0x43A32):  // MOVE.W 4(A3),D0
        cyc(12); move_w(mem_read16(cpu.a[3] + kViewNextView), D{0});
    AT(0x43A36):  // BRA.W view_test
        cyc(10); JUMP(kSceneFullDrawViewTest);
    AT(0x43A3A):  // ADDQ.L #2,A7  (the count of views goes)
        cyc(8); cpu.a[7] += 2;
    AT(0x43A3C):  // TST.B double_buffer
        cyc(16); tst(mem_read8(kDoubleBuffer), 1);
    AT(0x43A42):  // BNE.W done
        cyc(10); if (cc_ne()) JUMP(kSceneDoneUpdate);
    AT(0x43A46):  // BSR.W draw_flush_rect
        cyc(18); CALL(kDrawFlushRect, 0x43A4A);
    AT(0x43A4A):  // BRA.W done
        cyc(10); JUMP(kSceneDoneUpdate);
    BAD_ENTRY();
    }
}

// A1, D1 = node, D2 = predecessor, D3 = root: projected, out of the chain,
// its new drawn fields, its new rectangle into the bounding box, back into
// the chain in order; D1 := D2. D0 and A0 change.
// range $43A50-$43AA0
void scene_place_node() {
    switch (cpu.pc) {
    AT(0x43A50):  // BSR.W scene_project_node
        cyc(18); CALL(kSceneProjectNode, 0x43A54);
    AT(0x43A54):  // LEA 0(A1,D1.W),A0
        cyc(12); cpu.a[0] = indexed(A{1}, D{1});
    AT(0x43A58):  // MOVE.W 6(A0),6(A1,D2.W)  (out of the chain)
        cyc(22); move_w(mem_read16(cpu.a[0] + kNodeNextInView), Mem{indexed(A{1}, D{2}) + kNodeNextInView});
    AT(0x43A5E):  // MOVE.L projection_result,8(A0)
        cyc(28); move_l(mem_read32(kProjectionResult), Mem{cpu.a[0] + kNodeDrawnImage});
    AT(0x43A66):  // MOVE.L projection_result+4,$C(A0)
        cyc(28); move_l(mem_read32(kProjX), Mem{cpu.a[0] + kNodeDrawnX});
    AT(0x43A6E):  // MOVE.W projection_result+8,$10(A0)
        cyc(20); move_w(mem_read16(kProjDepth), Mem{cpu.a[0] + kNodeDrawnDepth});
    AT(0x43A76):  // MOVE.B projection_result+10,8(A0)  (the mirror byte on top)
        cyc(20); move_b(mem_read8(kProjectionResult + 10), Mem{cpu.a[0] + kNodeDrawnImage});
    AT(0x43A7E):  // BSR.W scene_bbox_add_node
        cyc(18); CALL(kSceneBboxAddNode, 0x43A82);
    AT(0x43A82):  // BSR.W scene_sort_insert
        cyc(18); CALL(kSceneSortInsert, 0x43A86);
    AT(0x43A86):  // MOVE.W D2,D1
        cyc(4); move_w(D{2}, D{1});
    AT(0x43A88):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A1, D1 = node, D2 = predecessor: its rectangle into the bounding box, out
// of the chain, freed; D1 := D2. D0 and A0 change.
// range $43AA0-$43AD0
void scene_drop_node() {
    switch (cpu.pc) {
    AT(0x43AA0):  // BSR.W scene_bbox_add_node
        cyc(18); CALL(kSceneBboxAddNode, 0x43AA4);
    AT(0x43AA4):  // LEA 0(A1,D1.W),A0
        cyc(12); cpu.a[0] = indexed(A{1}, D{1});
    AT(0x43AA8):  // MOVE.W 6(A0),6(A1,D2.W)
        cyc(22); move_w(mem_read16(cpu.a[0] + kNodeNextInView), Mem{indexed(A{1}, D{2}) + kNodeNextInView});
    AT(0x43AAE):  // MOVE.W sprite_free_list,4(A0)
        cyc(20); move_w(mem_read16(kSpriteFreeList), Mem{cpu.a[0] + kNodeNextInObject});
    AT(0x43AB6):  // MOVE.W D1,sprite_free_list
        cyc(16); move_w(D{1}, Mem{kSpriteFreeList});
    AT(0x43ABC):  // MOVE.W D2,D1
        cyc(4); move_w(D{2}, D{1});
    AT(0x43ABE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The node's old rectangle into the bounding box, then scene_place_node.
// range $43AD0-$43AE4
void scene_group_redraw() {
    switch (cpu.pc) {
    AT(0x43AD0):  // BSR.W scene_bbox_add_node  (the old rectangle)
        cyc(18); CALL(kSceneBboxAddNode, 0x43AD4);
    AT(0x43AD4):  // BRA.W scene_place_node
        cyc(10); JUMP(kScenePlaceNode);
    BAD_ENTRY();
    }
}

// Each range holds its routine and, behind it, the out-of-line parts of
// neighbouring routines.
// The frame's steps from view to view, behind the view update's own code:
// D0 := the first view or the next one; at the end of the list, on with the
// frame; else the view while D6 lasts, and past it the game stops.
// range $437D0-$437E8
static void render_views_part() {
    switch (cpu.pc) {
    AT(0x437D0):  // MOVE.W view_list,D0
        cyc(16); move_w(mem_read16(kViewList), D{0});
    AT(0x437D6):  // BRA.S test
        cyc(10); GOTO(0x437DC);
    AT(0x437D8):  // MOVE.W 4(A2),D0
        cyc(12); move_w(mem_read16(cpu.a[2] + kViewNextView), D{0});
    AT(0x437DC):  // BEQ.W after
        cyc(10); if (cc_eq()) JUMP(kSceneRenderAfterViews);
    AT(0x437E0):  // DBF D6,view
        cyc(10); if (dbf(D{6})) JUMP(kSceneRenderView);
    AT(0x437E4):  // BRA.W scene_view_ring_stop
        cyc(10); JUMP(kSceneViewRingStop);
    BAD_ENTRY();
    }
}

// The full redraw's steps from view to view, behind the frame's: D0 := the
// first view (or, entered at the test, the next one); at the end of the list,
// the count is dropped and the viewport copied; else the view while the count
// on the stack lasts, and past it the game stops.
// range $437E8-$437FC
static void full_draw_views_part() {
    switch (cpu.pc) {
    AT(0x437E8):  // MOVE.W view_list,D0
        cyc(16); move_w(mem_read16(kViewList), D{0});
    AT(0x437EE):  // BEQ.W views_done
        cyc(10); if (cc_eq()) JUMP(kSceneFullDrawViewsDone);
    AT(0x437F2):  // SUBQ.W #1,(A7)
        cyc(12); sub_w(1, Mem{cpu.a[7]});
    AT(0x437F4):  // BCC.W view
        cyc(10); if (cc_cc()) JUMP(kSceneFullDrawView);
    AT(0x437F8):  // BRA.W scene_view_ring_stop
        cyc(10); JUMP(kSceneViewRingStop);
    BAD_ENTRY();
    }
}

void scene_render_frame() {
    if (cpu.pc >= kSceneRedrawTail) scene_redraw_rect_tail();
    else render_frame_part();
}
void scene_update_view() {
    if (cpu.pc >= kSceneRedrawViews) scene_redraw_views();
    else if (cpu.pc >= kScenePrepareTail) scene_prepare_redraw_tail();
    else if (cpu.pc >= kSceneOverlapBody) scene_rects_overlap_body();
    else if (cpu.pc >= kSceneFullDrawViews) full_draw_views_part();
    else if (cpu.pc >= kSceneRenderViews) render_views_part();
    else if (cpu.pc >= kSceneRedrawChainStart) scene_redraw_chain_start();
    else update_view_part();
}
void scene_node_cases() {
    if (cpu.pc >= kSceneFullDraw) full_draw_part();
    else node_cases_part();
}
