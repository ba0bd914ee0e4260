// The redraw of one rectangle of the back buffer: prepared from the bounding
// box or a node's drawn rectangle, clipped to the root node and to the
// screen, widened to 16-pixel words; cleared and repainted through every
// enabled view that meets it, with the cursor on top; then copied to the
// screen (single buffer) or recorded (double buffer). And the test whether a
// node's old and new rectangles meet.
//
// Map. These routines did not fit their planned ranges; each begins in its
// own range and goes on by a jump in the spare room behind the frame
// routine's or the view update's own code (compositor_frame.cpp). PCs of the
// first and the last instruction:
//   scene_redraw_rect          $43C90-$43D0A; the start of its walk of a
//                              view's chain is the subroutine
//                              scene_redraw_chain_start, $437C0-$437CC, in
//                              scene_update_view's range; its steps from
//                              view to view are scene_redraw_views
//   scene_redraw_views         $438EA-$438FA, in scene_update_view's range:
//                              entered at $438EA for the first view and at
//                              $438F0 with the next one read (BRA from
//                              $43CA8 and $43D0A); back to $43CAC for each
//                              view, to the tail at the end
//   scene_redraw_rect_tail     $43678-$436CE, in scene_render_frame's range:
//                              the walk's count dropped, the cursor on top,
//                              the flush or the dirty
//                              record; "done" ($436CA) restores the registers
//                              and $436CE returns; scene_redraw_rect jumps to
//                              $436CE for a disabled view and to $436CA when
//                              there is nothing to redraw
//   scene_prepare_redraw_rect  $43D10-$43D66; BRA $43886 at $43D60, with
//                              D1/D3 saved for the tail, which pops them
//   scene_prepare_redraw_tail  $43886-$438E6, in scene_update_view's range
//   scene_rects_overlap        $43DC0-$43DE4, the body at $43800 reached by
//                              BRA; "apart" at $43DDA
//   scene_rects_overlap_body   $43800-$43882, in scene_update_view's range;
//                              it jumps back to "apart" when the rectangles
//                              do not meet, else returns itself
// Stack: scene_redraw_rect saves D0-D7/A0-A6 at $43C98 and its tail restores
// them; above them, from $43CA4 until the tail's first instruction, a word
// counts down the views the walk may still take; scene_rects_overlap saves D1-D7 at $43DC0, restored at "apart" or by
// the body.
#include "game/scene/compositor.h"
#include "game/scene/scene.h"
#include "machine/instr.h"

using namespace frame;

// Each routine starts where the address plan puts it.
static_assert(kSceneRedrawRect == 0x43C90 && kSceneRedrawRectEnd == 0x43D10);
static_assert(kSceneRedrawChainStart == 0x437C0 && kSceneRedrawChainStartEnd == 0x437D0);
static_assert(kSceneRedrawTail == 0x43678 && kSceneRedrawTailEnd == 0x436D0);
static_assert(kSceneRedrawViews == 0x438EA && kSceneRedrawViewTest == 0x438F0 && kSceneRedrawViewsEnd == 0x438FE);
static_assert(kSceneRedrawView == 0x43CAC);
static_assert(kScenePrepareRedrawRect == 0x43D10 && kScenePrepareRedrawRectEnd == 0x43D70);
static_assert(kScenePrepareTail == 0x43886 && kScenePrepareTailEnd == 0x438EA);
static_assert(kSceneRectsOverlap == 0x43DC0 && kSceneRectsOverlapEnd == 0x43DF0);
static_assert(kSceneOverlapBody == 0x43800 && kSceneOverlapBodyEnd == 0x43886);

namespace {
// MOVEM.W d16(An),Dx-Dy with sign extension.
MACHINE_INLINE void load_words(uint32_t address, int first, int count) {
    cyc(12 + 4 * count);
    for (int i = 0; i < count; ++i) cpu.d[first + i] = sext16(mem_read16(address + 2 * i));
}
MACHINE_INLINE void store_words(uint32_t address, int first, int count) {
    cyc(8 + 4 * count);
    for (int i = 0; i < count; ++i) mem_write16(address + 2 * i, cpu.d[first + i]);
}
// The ImageRecord of the slot in the low 24 bits of D0, into A-register an.
MACHINE_INLINE void record_of_slot(A an) {
    cpu.a[an.n] = cpu.d[0] & 0xFFFFFF;
    cpu.a[an.n] += mem_read32(cpu.a[an.n]);
}
}  // namespace

// A1 = sprite_pool, A2 = the ViewRecord that governs the redraw, D3 = the
// root node that bounds it, D1 = the node whose drawn rectangle is redrawn
// when bbox_valid is 0. Keeps every register. The walk of view_list takes no
// more views than the global variables hold: one more stops the game.
// range $43C90-$43D10
void scene_redraw_rect() {
    switch (cpu.pc) {
    AT(0x43C90):  // BTST #6,(A2)
        cyc(12); btst(kFlagDisabled, mem_read8(cpu.a[2] + kViewFlags));
    AT(0x43C94):  // BNE.W return  (a disabled view redraws nothing)
        cyc(10); if (cc_ne()) JUMP(kSceneRedrawTailEnd - 2);
    AT(0x43C98):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(0x7FFF);
    AT(0x43C9C):  // BSR.W scene_prepare_redraw_rect
        cyc(18); CALL(kScenePrepareRedrawRect, 0x43CA0);
    AT(0x43CA0):  // BNE.W done
        cyc(10); if (cc_ne()) JUMP(kSceneRedrawTailEnd - 6);
    // The views, no more of them than the global variables hold (counted
    // in a word on the stack, which the tail drops).
    AT(0x43CA4):  // MOVE.W #683,-(A7)
        cyc(12); push_w(kMaxViews, A{7});
    AT(0x43CA8):  // BRA.W first_view
        cyc(10); JUMP(kSceneRedrawViews);
    AT(0x43CAC):  // MOVEA.L global_vars,A3
        cyc(20); cpu.a[3] = mem_read32(scripts_layer::kGlobalVars);
    AT(0x43CB2):  // ADDA.W D0,A3
        cyc(8); cpu.a[3] += sext16(cpu.d[0]);
    AT(0x43CB4):  // BTST #6,(A3)
        cyc(12); btst(kFlagDisabled, mem_read8(cpu.a[3] + kViewFlags));
    AT(0x43CB8):  // BNE.S next_view
        cyc(10); if (cc_ne()) GOTO(0x43D06);
    AT(0x43CBA):  // MOVE.W 2(A3),D1
        cyc(12); move_w(mem_read16(cpu.a[3] + kViewRootNode), D{1});
    AT(0x43CBE):  // BEQ.S next_view
        cyc(10); if (cc_eq()) GOTO(0x43D06);
    AT(0x43CC0):  // BSR.W scene_clip_to_view
        cyc(18); CALL(kSceneClipToView, 0x43CC4);
    AT(0x43CC4):  // TST.B clip_nonempty
        cyc(16); tst(mem_read8(kClipNonempty), 1);
    AT(0x43CCA):  // BEQ.S next_view
        cyc(10); if (cc_eq()) GOTO(0x43D06);
    // Unless no_clear, the whole rectangle is cleared for this view.
    AT(0x43CCC):  // BTST #6,1(A3)
        cyc(16); btst(kModeNoClear, mem_read8(cpu.a[3] + kViewMode));
    AT(0x43CD2):  // BNE.S draw
        cyc(10); if (cc_ne()) GOTO(0x43CD8);
    AT(0x43CD4):  // BSR.W draw_clear_rect
        cyc(18); CALL(kDrawClearRect, 0x43CD8);
    // The chain from its head, no further than the pool has nodes: nodes
    // whose state, mirror byte and drawn depth are all not negative.
    AT(0x43CD8):  // BSR.W chain_start  (D1 := the root, D7 := the bound)
        cyc(18); CALL(kSceneRedrawChainStart, 0x43CDC);
    AT(0x43CDC):  // MOVE.W 6(A1,D1.W),D1
        cyc(14); move_w(mem_read16(indexed(A{1}, D{1}) + kNodeNextInView), D{1});
    AT(0x43CE0):  // BEQ.S next_view
        cyc(10); if (cc_eq()) GOTO(0x43D06);
    AT(0x43CE2):  // LEA 0(A1,D1.W),A0
        cyc(12); cpu.a[0] = indexed(A{1}, D{1});
    AT(0x43CE6):  // TST.B (A0)
        cyc(8); tst(mem_read8(cpu.a[0] + kNodeState), 1);
    AT(0x43CE8):  // BMI.S next
        cyc(10); if (cc_mi()) GOTO(0x43D02);
    AT(0x43CEA):  // TST.B 8(A0)
        cyc(12); tst(mem_read8(cpu.a[0] + kNodeDrawnImage), 1);
    AT(0x43CEE):  // BMI.S next
        cyc(10); if (cc_mi()) GOTO(0x43D02);
    AT(0x43CF0):  // TST.W $10(A0)
        cyc(12); tst(mem_read16(cpu.a[0] + kNodeDrawnDepth), 2);
    AT(0x43CF4):  // BMI.S next
        cyc(10); if (cc_mi()) GOTO(0x43D02);
    AT(0x43CF6):  // MOVEM.L D1/D7/A1-A3,-(A7)
        movem_push(reg_d(1) | reg_d(7) | reg_a(1) | reg_a(2) | reg_a(3));
    AT(0x43CFA):  // BSR.W draw_sprite_node
        cyc(18); CALL(kDrawSpriteNode, 0x43CFE);
    AT(0x43CFE):  // MOVEM.L (A7)+,D1/D7/A1-A3
        movem_pop(reg_d(1) | reg_d(7) | reg_a(1) | reg_a(2) | reg_a(3));
    AT(0x43D02):  // DBF D7,nodes
        cyc(10); if (dbf(D{7})) BACK_TO(0x43CDC);
    AT(0x43D06):  // MOVE.W 4(A3),D0
        cyc(12); move_w(mem_read16(cpu.a[3] + kViewNextView), D{0});
    AT(0x43D0A):  // BRA.W view_test
        cyc(10); JUMP(kSceneRedrawViewTest);
    BAD_ENTRY();
    }
}

// scene_redraw_rect's steps from view to view: D0 := the first view (or,
// entered at the test, the next one); at the end of the list, on to the tail,
// which drops the count; else the view while the count on the stack lasts,
// and past it the game stops.
// range $438EA-$438FE
void scene_redraw_views() {
    switch (cpu.pc) {
    AT(0x438EA):  // MOVE.W view_list,D0
        cyc(16); move_w(mem_read16(kViewList), D{0});
    AT(0x438F0):  // BEQ.W tail
        cyc(10); if (cc_eq()) JUMP(kSceneRedrawTail);
    AT(0x438F4):  // SUBQ.W #1,(A7)
        cyc(12); sub_w(1, Mem{cpu.a[7]});
    AT(0x438F6):  // BCC.W loop
        cyc(10); if (cc_cc()) JUMP(kSceneRedrawView);
    AT(0x438FA):  // BRA.W scene_view_ring_stop
        cyc(10); JUMP(kSceneViewRingStop);
    BAD_ENTRY();
    }
}

// The start of scene_redraw_rect's walk of a view's chain: D1 := the view's
// root, D7 := the pool's nodes - 1 (for DBF).
// range $437C0-$437D0
void scene_redraw_chain_start() {
    switch (cpu.pc) {
    AT(0x437C0):  // MOVE.W 2(A3),D1
        cyc(12); move_w(mem_read16(cpu.a[3] + kViewRootNode), D{1});
    AT(0x437C4):  // MOVE.W $4800C,D7
        cyc(16); move_w(mem_read16(scene::kLaidOutNodeCount), D{7});
    AT(0x437CA):  // ADDQ.W #2,D7
        cyc(4); add_w(2, D{7});
    AT(0x437CC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The rest of scene_redraw_rect: the cursor on top, then the copy to the
// screen or the record in the dirty list, unless no_flush.
// range $43678-$436D0
void scene_redraw_rect_tail() {
    switch (cpu.pc) {
    AT(0x43678):  // ADDQ.L #2,A7  (the walk's count of views goes)
        cyc(8); cpu.a[7] += 2;
    AT(0x4367A):  // TST.B cursor_enabled
        cyc(16); tst(mem_read8(kCursorEnabled), 1);
    AT(0x43680):  // BEQ.S flush
        cyc(10); if (cc_eq()) GOTO(0x436B0);
    AT(0x43682):  // MOVE.W cursor_node,D1
        cyc(16); move_w(mem_read16(kCursorNode), D{1});
    AT(0x43688):  // LEA 0(A1,D1.W),A0
        cyc(12); cpu.a[0] = indexed(A{1}, D{1});
    AT(0x4368C):  // TST.B (A0)
        cyc(8); tst(mem_read8(cpu.a[0] + kNodeState), 1);
    AT(0x4368E):  // BMI.S flush
        cyc(10); if (cc_mi()) GOTO(0x436B0);
    AT(0x43690):  // MOVE.L blit_rect,clip_window
        cyc(36); move_l(mem_read32(kBlitRect), Mem{kClipWindow});
    AT(0x4369A):  // MOVE.L blit_rect+4,clip_window+4
        cyc(36); move_l(mem_read32(kBlitRect + 4), Mem{kClipWindow + 4});
    AT(0x436A4):  // MOVEM.L A1-A2,-(A7)
        movem_push(reg_a(1) | reg_a(2));
    AT(0x436A8):  // BSR.W draw_sprite_node
        cyc(18); CALL(kDrawSpriteNode, 0x436AC);
    AT(0x436AC):  // MOVEM.L (A7)+,A1-A2
        movem_pop(reg_a(1) | reg_a(2));
    AT(0x436B0):  // BTST #5,1(A2)
        cyc(16); btst(kModeNoFlush, mem_read8(cpu.a[2] + kViewMode));
    AT(0x436B6):  // BNE.S done
        cyc(10); if (cc_ne()) GOTO(0x436CA);
    AT(0x436B8):  // TST.B double_buffer
        cyc(16); tst(mem_read8(kDoubleBuffer), 1);
    AT(0x436BE):  // BEQ.S single
        cyc(10); if (cc_eq()) GOTO(0x436C6);
    AT(0x436C0):  // BSR.W scene_record_dirty_rect
        cyc(18); CALL(kSceneRecordDirtyRect, 0x436C4);
    AT(0x436C4):  // BRA.S done
        cyc(10); GOTO(0x436CA);
    AT(0x436C6):  // BSR.W draw_flush_rect
        cyc(18); CALL(kDrawFlushRect, 0x436CA);
    AT(0x436CA):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(0x7FFF);
    AT(0x436CE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A1, D1 = node, D3 = root; bbox_valid. blit_rect := the bounding box (or the
// node's drawn rectangle) cut to the root's clip rectangle and to the screen,
// widened to 16-pixel words, with its quarter width; Z set. Z clear when
// there is nothing to redraw. Keeps D1, D3 and A2.
// range $43D10-$43D70
void scene_prepare_redraw_rect() {
    switch (cpu.pc) {
    AT(0x43D10):  // TST.B bbox_valid
        cyc(16); tst(mem_read8(kBboxValid), 1);
    AT(0x43D16):  // BNE.S box
        cyc(10); if (cc_ne()) GOTO(0x43D42);
    AT(0x43D18):  // TST.W $10(A1,D1.W)
        cyc(14); tst(mem_read16(indexed(A{1}, D{1}) + kNodeDrawnDepth), 2);
    AT(0x43D1C):  // BMI.S nothing
        cyc(10); if (cc_mi()) GOTO(0x43D64);
    AT(0x43D1E):  // MOVEM.W $C(A1,D1.W),D4-D5
        load_words(indexed(A{1}, D{1}) + kNodeDrawnX, 4, 2);
    AT(0x43D24):  // MOVE.L 8(A1,D1.W),D0
        cyc(18); move_l(mem_read32(indexed(A{1}, D{1}) + kNodeDrawnImage), D{0});
    AT(0x43D28):  // ANDI.L #$FFFFFF,D0
        cyc(16); move_l(cpu.d[0] & 0xFFFFFF, D{0});
    AT(0x43D2E):  // MOVEA.L D0,A0
        cyc(4); cpu.a[0] = cpu.d[0];
    AT(0x43D30):  // ADDA.L (A0),A0
        cyc(14); record_of_slot(A{0});
    AT(0x43D32):  // MOVEM.W 2(A0),D6-D7
        load_words(cpu.a[0] + 2, 6, 2);
    AT(0x43D38):  // ADD.W D4,D6
        cyc(4); add_w(D{4}, D{6});
    AT(0x43D3A):  // ADD.W D5,D7
        cyc(4); add_w(D{5}, D{7});
    AT(0x43D3C):  // MOVEM.W D4-D7,clipped_rect
        store_words(kClippedRect, 4, 4);
    AT(0x43D42):  // MOVE.L clipped_rect,blit_rect
        cyc(36); move_l(mem_read32(kClippedRect), Mem{kBlitRect});
    AT(0x43D4C):  // MOVE.L clipped_rect+4,blit_rect+4
        cyc(36); move_l(mem_read32(kClippedRect + 4), Mem{kBlitRect + 4});
    AT(0x43D56):  // MOVEM.L D1/D3,-(A7)
        movem_push(reg_d(1) | reg_d(3));
    AT(0x43D5A):  // MOVE.W D3,D1
        cyc(4); move_w(D{3}, D{1});
    AT(0x43D5C):  // BSR.W scene_clip_to_view
        cyc(18); CALL(kSceneClipToView, 0x43D60);
    AT(0x43D60):  // BRA.W tail
        cyc(10); JUMP(kScenePrepareTail);
    AT(0x43D64):  // MOVEQ #1,D0  (Z clear: nothing to redraw)
        cyc(4); move_l(1, D{0});
    AT(0x43D66):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The rest of scene_prepare_redraw_rect: the part inside the root, cut to
// the screen (the screen root's rectangle), widened to words.
// range $43886-$438EA
void scene_prepare_redraw_tail() {
    switch (cpu.pc) {
    AT(0x43886):  // MOVEM.L (A7)+,D1/D3
        movem_pop(reg_d(1) | reg_d(3));
    AT(0x4388A):  // TST.B clip_nonempty
        cyc(16); tst(mem_read8(kClipNonempty), 1);
    AT(0x43890):  // BEQ.S nothing
        cyc(10); if (cc_eq()) GOTO(0x438E4);
    AT(0x43892):  // MOVE.L clip_window,blit_rect
        cyc(36); move_l(mem_read32(kClipWindow), Mem{kBlitRect});
    AT(0x4389C):  // MOVE.L clip_window+4,blit_rect+4
        cyc(36); move_l(mem_read32(kClipWindow + 4), Mem{kBlitRect + 4});
    AT(0x438A6):  // MOVEM.L D1/D3,-(A7)
        movem_push(reg_d(1) | reg_d(3));
    AT(0x438AA):  // MOVE.W screen_root_node,D1
        cyc(16); move_w(mem_read16(kScreenRootNode), D{1});
    AT(0x438B0):  // BSR.W scene_clip_to_view
        cyc(18); CALL(kSceneClipToView, 0x438B4);
    AT(0x438B4):  // MOVEM.L (A7)+,D1/D3
        movem_pop(reg_d(1) | reg_d(3));
    AT(0x438B8):  // TST.B clip_nonempty
        cyc(16); tst(mem_read8(kClipNonempty), 1);
    AT(0x438BE):  // BEQ.S nothing
        cyc(10); if (cc_eq()) GOTO(0x438E4);
    AT(0x438C0):  // MOVEM.W clip_window,D4-D7
        load_words(kClipWindow, 4, 4);
    AT(0x438C6):  // ANDI.W #$FFF0,D4
        cyc(8); set_word(cpu.d[4], cpu.d[4] & 0xFFF0); m68k_flags_logic(cpu.d[4], 2);
    AT(0x438CA):  // ORI.W #$000F,D6
        cyc(8); set_word(cpu.d[6], cpu.d[6] | 0x000F); m68k_flags_logic(cpu.d[6], 2);
    AT(0x438CE):  // MOVEM.W D4-D7,blit_rect
        store_words(kBlitRect, 4, 4);
    AT(0x438D4):  // SUB.W D4,D6
        cyc(4); sub_w(D{4}, D{6});
    AT(0x438D6):  // ADDQ.W #1,D6
        cyc(4); add_w(1, D{6});
    AT(0x438D8):  // LSR.W #2,D6
        cyc(10); set_word(cpu.d[6], m68k_shift_right(cpu.d[6], 2, 2));
    AT(0x438DA):  // MOVE.W D6,blit_rect_quarter_width
        cyc(16); move_w(D{6}, Mem{kBlitRectQuarterWidth});
    AT(0x438E0):  // MOVEQ #0,D0  (Z set: ready)
        cyc(4); move_l(0, D{0});
    AT(0x438E2):  // RTS
        cyc(16); RTS();
    AT(0x438E4):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x438E6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A1, D1 = node; projection_result. Z clear when the node's drawn rectangle
// and the one it will now cover meet (edges inclusive): bbox_valid := 1 and
// clipped_rect := their union. Z set and bbox_valid := 0 when they do not,
// or when either depth is negative. Keeps D1-D7.
// range $43DC0-$43DF0
void scene_rects_overlap() {
    switch (cpu.pc) {
    AT(0x43DC0):  // MOVEM.L D1-D7,-(A7)
        movem_push(0xFE);
    AT(0x43DC4):  // LEA 0(A1,D1.W),A0
        cyc(12); cpu.a[0] = indexed(A{1}, D{1});
    AT(0x43DC8):  // TST.W $10(A0)
        cyc(12); tst(mem_read16(cpu.a[0] + kNodeDrawnDepth), 2);
    AT(0x43DCC):  // BMI.S apart
        cyc(10); if (cc_mi()) GOTO(0x43DDA);
    AT(0x43DCE):  // TST.W projection_result+8
        cyc(16); tst(mem_read16(kProjDepth), 2);
    AT(0x43DD4):  // BMI.S apart
        cyc(10); if (cc_mi()) GOTO(0x43DDA);
    AT(0x43DD6):  // BRA.W body
        cyc(10); JUMP(kSceneOverlapBody);
    AT(0x43DDA):  // CLR.B bbox_valid  (Z set)
        cyc(20); mem_write8(kBboxValid, 0); m68k_flags_logic(0, 1);
    AT(0x43DE0):  // MOVEM.L (A7)+,D1-D7
        movem_pop(0xFE);
    AT(0x43DE4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The rest of scene_rects_overlap: O into D1-D4, N into D5, D6, D0, D7.
// range $43800-$43886
void scene_rects_overlap_body() {
    constexpr uint32_t kApart = 0x43DDA;
    switch (cpu.pc) {
    AT(0x43800):  // MOVEM.W $C(A0),D1-D2
        load_words(cpu.a[0] + kNodeDrawnX, 1, 2);
    AT(0x43806):  // MOVE.L 8(A0),D0
        cyc(16); move_l(mem_read32(cpu.a[0] + kNodeDrawnImage), D{0});
    AT(0x4380A):  // ANDI.L #$FFFFFF,D0
        cyc(16); move_l(cpu.d[0] & 0xFFFFFF, D{0});
    AT(0x43810):  // MOVEA.L D0,A5
        cyc(4); cpu.a[5] = cpu.d[0];
    AT(0x43812):  // ADDA.L (A5),A5
        cyc(14); record_of_slot(A{5});
    AT(0x43814):  // MOVEM.W 2(A5),D3-D4
        load_words(cpu.a[5] + 2, 3, 2);
    AT(0x4381A):  // ADD.W D1,D3
        cyc(4); add_w(D{1}, D{3});
    AT(0x4381C):  // ADD.W D2,D4
        cyc(4); add_w(D{2}, D{4});
    AT(0x4381E):  // LEA projection_result,A6
        cyc(12); cpu.a[6] = kProjectionResult;
    AT(0x43824):  // MOVE.L (A6),D0
        cyc(12); move_l(mem_read32(cpu.a[6]), D{0});
    AT(0x43826):  // ANDI.L #$FFFFFF,D0
        cyc(16); move_l(cpu.d[0] & 0xFFFFFF, D{0});
    AT(0x4382C):  // MOVEA.L D0,A5
        cyc(4); cpu.a[5] = cpu.d[0];
    AT(0x4382E):  // ADDA.L (A5),A5
        cyc(14); record_of_slot(A{5});
    AT(0x43830):  // MOVEM.W 4(A6),D5-D6
        load_words(cpu.a[6] + 4, 5, 2);
    AT(0x43836):  // MOVEM.W 2(A5),D0/D7
        cyc(20);
        cpu.d[0] = sext16(mem_read16(cpu.a[5] + 2));
        cpu.d[7] = sext16(mem_read16(cpu.a[5] + 4));
    AT(0x4383C):  // ADD.W D5,D0
        cyc(4); add_w(D{5}, D{0});
    AT(0x4383E):  // ADD.W D6,D7
        cyc(4); add_w(D{6}, D{7});
    AT(0x43840):  // CMP.W D0,D1
        cyc(4); cmp(cpu.d[0], cpu.d[1], 2);
    AT(0x43842):  // BGT.W apart
        cyc(10); if (cc_gt()) JUMP(kApart);
    AT(0x43846):  // CMP.W D7,D2
        cyc(4); cmp(cpu.d[7], cpu.d[2], 2);
    AT(0x43848):  // BGT.W apart
        cyc(10); if (cc_gt()) JUMP(kApart);
    AT(0x4384C):  // CMP.W D5,D3
        cyc(4); cmp(cpu.d[5], cpu.d[3], 2);
    AT(0x4384E):  // BLT.W apart
        cyc(10); if (cc_lt()) JUMP(kApart);
    AT(0x43852):  // CMP.W D6,D4
        cyc(4); cmp(cpu.d[6], cpu.d[4], 2);
    AT(0x43854):  // BLT.W apart
        cyc(10); if (cc_lt()) JUMP(kApart);
    // The union.
    AT(0x43858):  // CMP.W D5,D1
        cyc(4); cmp(cpu.d[5], cpu.d[1], 2);
    AT(0x4385A):  // BLE.S +2
        cyc(10); if (cc_le()) GOTO(0x4385E);
    AT(0x4385C):  // MOVE.W D5,D1
        cyc(4); move_w(D{5}, D{1});
    AT(0x4385E):  // CMP.W D6,D2
        cyc(4); cmp(cpu.d[6], cpu.d[2], 2);
    AT(0x43860):  // BLE.S +2
        cyc(10); if (cc_le()) GOTO(0x43864);
    AT(0x43862):  // MOVE.W D6,D2
        cyc(4); move_w(D{6}, D{2});
    AT(0x43864):  // CMP.W D0,D3
        cyc(4); cmp(cpu.d[0], cpu.d[3], 2);
    AT(0x43866):  // BGE.S +2
        cyc(10); if (cc_ge()) GOTO(0x4386A);
    AT(0x43868):  // MOVE.W D0,D3
        cyc(4); move_w(D{0}, D{3});
    AT(0x4386A):  // CMP.W D7,D4
        cyc(4); cmp(cpu.d[7], cpu.d[4], 2);
    AT(0x4386C):  // BGE.S +2
        cyc(10); if (cc_ge()) GOTO(0x43870);
    AT(0x4386E):  // MOVE.W D7,D4
        cyc(4); move_w(D{7}, D{4});
    AT(0x43870):  // MOVEM.W D1-D4,clipped_rect
        store_words(kClippedRect, 1, 4);
    AT(0x43876):  // MOVE.B #1,bbox_valid  (Z clear)
        cyc(20); move_b(1, Mem{kBboxValid});
    AT(0x4387E):  // MOVEM.L (A7)+,D1-D7
        movem_pop(0xFE);
    AT(0x43882):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
