// Views and the view statements: creating, selecting, enabling and disabling
// views, the statements on the current view, the buffer mode, and the list and
// matrix routines behind them.
#include <vector>

#include "game/scene/scene.h"
#include "machine/fatal.h"
#include "machine/instr.h"

using namespace scene;
namespace res = scripts_layer;

// Each routine starts where the address plan puts it.
static_assert(kOpCreateView == 0x4286E && kOpCreateViewEnd == 0x4292E);
static_assert(kOpSelectView == 0x4292E && kOpSelectViewEnd == 0x4294A);
static_assert(kOpEnableView == 0x4294A && kOpEnableViewEnd == 0x4297A);
static_assert(kOpDisableView == 0x4297A && kOpDisableViewEnd == 0x429AA);
static_assert(kOpSetViewCentre == 0x429AA && kOpSetViewCentreEnd == 0x429D2);
static_assert(kOpSetViewOrigin == 0x429D2 && kOpSetViewOriginEnd == 0x42A1A);
static_assert(kOpSetViewSize == 0x42A1A && kOpSetViewSizeEnd == 0x42A62);
static_assert(kOpSetViewAxisX == 0x42A62 && kOpSetViewAxisXEnd == 0x42AB2);
static_assert(kOpSetViewAxisY == 0x42AB2 && kOpSetViewAxisYEnd == 0x42B02);
static_assert(kOpSetViewDepth == 0x42B02 && kOpSetViewDepthEnd == 0x42B52);
static_assert(kOpSetViewScreenShift == 0x42B52 && kOpSetViewScreenShiftEnd == 0x42B76);
static_assert(kOpSetViewMotion == 0x42B76 && kOpSetViewMotionEnd == 0x42BAE);
static_assert(kOpMoveViewTo == 0x42BAE && kOpMoveViewToEnd == 0x42BFE);
static_assert(kOpDoubleBufferOn == 0x42BFE && kOpDoubleBufferOnEnd == 0x42C0A);
static_assert(kOpDoubleBufferOff == 0x42C0A && kOpDoubleBufferOffEnd == 0x42C16);
static_assert(kOpUnusedC8 == 0x42C16 && kOpUnusedC8End == 0x42C18);
static_assert(kOpUnusedC9 == 0x42C18 && kOpUnusedC9End == 0x42C1A);
static_assert(kSceneSyncViewFlags == 0x42C1A && kSceneSyncViewFlagsEnd == 0x42C4A);
static_assert(kSceneAppendView == 0x42C4A && kSceneAppendViewEnd == 0x42C8A);
static_assert(kSceneUnlinkView == 0x42C8A && kSceneUnlinkViewEnd == 0x42CCA);
static_assert(kSceneComputeAxisC == 0x42CCA && kSceneComputeAxisCEnd == 0x42D2A);
static_assert(kSceneRotateViewAxis == 0x42D2A && kSceneRotateViewAxisEnd == 0x42D6A);
static_assert(kSceneViewRingStop == 0x42FA0 && kSceneViewRingStopEnd == 0x42FA8);

// op_create_view: the ViewRecord at global_vars + w from the bytecode, a
// root node from the free list, appended at the end of view_list. A view that
// is in the list already is taken out first, so that the list stays a list.
// range $4286E-$4292E
void op_create_view() {
    switch (cpu.pc) {
    AT(0x4286E):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x42870):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x42872):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x42874):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x4287A):  // LEA 0(A0,D0.W),A1
        cyc(12); cpu.a[1] = indexed(A{0}, D{0});
    AT(0x4287E):  // BSET #6,(A1)
        cyc(16); mem_write8(cpu.a[1], mem_read8(cpu.a[1])|kViewDisabled);
    AT(0x42882):  // MOVE.B (A3)+,1(A1)
        cyc(16); move_b(read8_postinc(A{3}), Mem{cpu.a[1] + kViewMode});
    // The 32 set-up bytes, from view_param_a to axis_b.
    AT(0x42886):  // LEA 6(A1),A1
        cyc(8); cpu.a[1] += kViewParamA;
    AT(0x4288A):  // MOVEQ #31,D1
        cyc(4); move_l(31, D{1});
    AT(0x4288C):  // MOVE.B (A3)+,(A1)+
        cyc(12); move_b(read8_postinc(A{3}), Mem{cpu.a[1]}); cpu.a[1] += 1;
    AT(0x4288E):  // DBF D1,copy
        cyc(10); if (dbf(D{1})) BACK_TO(0x4288C);
    AT(0x42892):  // LEA -$26(A1),A1
        cyc(8); cpu.a[1] -= kViewParamA + 32;
    AT(0x42896):  // BSR.W $42C8A (scene_unlink_view)
        cyc(18); CALL(kSceneUnlinkView, 0x4289A);
    // The root node: the head of the free list.
    AT(0x4289A):  // MOVE.W $47CA0,D1
        cyc(16); move_w(mem_read16(res::kSpriteFreeList), D{1});
    AT(0x428A0):  // BNE.S take
        cyc(10); if (cc_ne()) GOTO(0x428AA);
    AT(0x428A2):  // MOVEQ #10,D0
        cyc(4); move_l(kErrNoFreeNode, D{0});
    AT(0x428A4):  // JMP $47848 (res_fatal_error)
        cyc(12); JUMP(res::kResFatalError);
    AT(0x428AA):  // MOVEA.L $47C9C,A2
        cyc(20); cpu.a[2] = mem_read32(res::kSpritePool);
    AT(0x428B0):  // MOVE.W 4(A2,D1.W),$47CA0
        cyc(26); move_w(mem_read16(indexed(A{2}, D{1}, kNodeNextInObject)), Mem{res::kSpriteFreeList});
    AT(0x428B8):  // MOVE.W D1,2(A1)
        cyc(12); move_w(D{1}, Mem{cpu.a[1] + kViewRootNode});
    AT(0x428BC):  // CLR.W 6(A2,D1.W)
        cyc(18); move_w(0, Mem{indexed(A{2}, D{1}, kNodeNextInView)});
    AT(0x428C0):  // CLR.W 4(A1)
        cyc(16); move_w(0, Mem{cpu.a[1] + kViewNextView});
    AT(0x428C4):  // MOVE.B 1(A1),1(A2,D1.W)
        cyc(24); move_b(mem_read8(cpu.a[1] + kViewMode), Mem{indexed(A{2}, D{1}, kNodeLayer)});
    // The clip rectangle: x on 16-pixel words, all four sides inclusive.
    AT(0x428CA):  // MOVE.W $E(A1),D2
        cyc(12); move_w(mem_read16(cpu.a[1] + kViewLeft), D{2});
    AT(0x428CE):  // ANDI.W #$FFF0,D2
        cyc(8); move_w(cpu.d[2] & 0xFFF0, D{2});
    AT(0x428D2):  // MOVE.W D2,$C(A2,D1.W)
        cyc(14); move_w(D{2}, Mem{indexed(A{2}, D{1}, kNodeDrawnX)});
    AT(0x428D6):  // MOVE.W $10(A1),$E(A2,D1.W)
        cyc(24); move_w(mem_read16(cpu.a[1] + kViewTop), Mem{indexed(A{2}, D{1}, kNodeDrawnY)});
    AT(0x428DC):  // MOVE.W $E(A1),D2
        cyc(12); move_w(mem_read16(cpu.a[1] + kViewLeft), D{2});
    AT(0x428E0):  // ADD.W $12(A1),D2
        cyc(12); add_w(mem_read16(cpu.a[1] + kViewWidth), D{2});
    AT(0x428E4):  // ORI.W #$F,D2
        cyc(8); move_w(cpu.d[2]|0x000F, D{2});
    AT(0x428E8):  // MOVE.W D2,$16(A2,D1.W)
        cyc(14); move_w(D{2}, Mem{indexed(A{2}, D{1}, kNodeX)});
    AT(0x428EC):  // MOVE.W $10(A1),D2
        cyc(12); move_w(mem_read16(cpu.a[1] + kViewTop), D{2});
    AT(0x428F0):  // ADD.W $14(A1),D2
        cyc(12); add_w(mem_read16(cpu.a[1] + kViewHeight), D{2});
    AT(0x428F4):  // MOVE.W D2,$18(A2,D1.W)
        cyc(14); move_w(D{2}, Mem{indexed(A{2}, D{1}, kNodeY)});
    // The move vector starts at 0.
    AT(0x428F8):  // CLR.W $2A(A1)
        cyc(16); move_w(0, Mem{cpu.a[1] + kViewMoveX});
    AT(0x428FC):  // CLR.L $2C(A1)
        cyc(24); move_l(0, Mem{cpu.a[1] + kViewMoveY});
    AT(0x42900):  // LEA $41C12(PC),A2
        cyc(8); cpu.a[2] = kStatementTable;
    AT(0x42904):  // BSR.W $42C4A (scene_append_view)
        cyc(18); CALL(kSceneAppendView, 0x42908);
    AT(0x42908):  // MOVEA.L A1,A0
        cyc(4); cpu.a[0] = cpu.a[1];
    AT(0x4290A):  // BRA.W $42CCA (scene_compute_axis_c)
        cyc(10); JUMP(kSceneComputeAxisC);
    BAD_ENTRY();
    }
}

// op_select_view: current_view := w.
// range $4292E-$4294A
void op_select_view() {
    switch (cpu.pc) {
    AT(0x4292E):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x42930):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x42932):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x42934):  // MOVE.W D0,-$16(A6)
        cyc(12); move_w(D{0}, Mem{cpu.a[6] + kObjCurrentView});
    AT(0x42938):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_enable_view: view w enabled, to be reprojected, moved to the end of view_list.
// range $4294A-$4297A
void op_enable_view() {
    switch (cpu.pc) {
    AT(0x4294A):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x4294C):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x4294E):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x42950):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x42956):  // BCLR #6,0(A0,D0.W)
        cyc(22); mem_write8(indexed(A{0}, D{0}), mem_read8(indexed(A{0}, D{0})) & ~kViewDisabled);
    AT(0x4295C):  // BSET #7,0(A0,D0.W)
        cyc(22); mem_write8(indexed(A{0}, D{0}), mem_read8(indexed(A{0}, D{0}))|kViewReproject);
    AT(0x42962):  // BSR.W $42C8A (scene_unlink_view)
        cyc(18); CALL(kSceneUnlinkView, 0x42966);
    AT(0x42966):  // BRA.W $42C4A (scene_append_view)
        cyc(10); JUMP(kSceneAppendView);
    BAD_ENTRY();
    }
}

// op_disable_view: view w disabled; it keeps its place in view_list.
// range $4297A-$429AA
void op_disable_view() {
    switch (cpu.pc) {
    AT(0x4297A):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x4297C):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x4297E):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x42980):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x42986):  // BSET #6,0(A0,D0.W)
        cyc(22); mem_write8(indexed(A{0}, D{0}), mem_read8(indexed(A{0}, D{0}))|kViewDisabled);
    AT(0x4298C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_view_centre: E E, the projection centre of the current view.
// range $429AA-$429D2
void op_set_view_centre() {
    switch (cpu.pc) {
    AT(0x429AA):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x429AE);
    AT(0x429AE):  // BSR.W $45EB8 (vm_eval_next)
        cyc(18); CALL(kVmEvalNext, 0x429B2);
    AT(0x429B2):  // MOVE.W -$16(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjCurrentView), D{0});
    AT(0x429B6):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x429CC);
    AT(0x429B8):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x429BE):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x429C0):  // MOVE.W D6,$A(A0)
        cyc(12); move_w(D{6}, Mem{cpu.a[0] + kViewCentreX});
    AT(0x429C4):  // MOVE.W D7,$C(A0)
        cyc(12); move_w(D{7}, Mem{cpu.a[0] + kViewCentreY});
    AT(0x429C8):  // BSET #7,(A0)
        cyc(16); mem_write8(cpu.a[0], mem_read8(cpu.a[0])|kViewReproject);
    AT(0x429CC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_view_origin: E E, the viewport's left column and top row (the root
// node's clip rectangle stays as the view was created).
// range $429D2-$42A1A
void op_set_view_origin() {
    switch (cpu.pc) {
    AT(0x429D2):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x429D6);
    AT(0x429D6):  // BSR.W $45EB8 (vm_eval_next)
        cyc(18); CALL(kVmEvalNext, 0x429DA);
    AT(0x429DA):  // MOVE.W -$16(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjCurrentView), D{0});
    AT(0x429DE):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x429F4);
    AT(0x429E0):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x429E6):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x429E8):  // MOVE.W D6,$E(A0)
        cyc(12); move_w(D{6}, Mem{cpu.a[0] + kViewLeft});
    AT(0x429EC):  // MOVE.W D7,$10(A0)
        cyc(12); move_w(D{7}, Mem{cpu.a[0] + kViewTop});
    AT(0x429F0):  // BSET #7,(A0)
        cyc(16); mem_write8(cpu.a[0], mem_read8(cpu.a[0])|kViewReproject);
    AT(0x429F4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_view_size: E E, the viewport's width and height.
// range $42A1A-$42A62
void op_set_view_size() {
    switch (cpu.pc) {
    AT(0x42A1A):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42A1E);
    AT(0x42A1E):  // BSR.W $45EB8 (vm_eval_next)
        cyc(18); CALL(kVmEvalNext, 0x42A22);
    AT(0x42A22):  // MOVE.W -$16(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjCurrentView), D{0});
    AT(0x42A26):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x42A3C);
    AT(0x42A28):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x42A2E):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x42A30):  // MOVE.W D6,$12(A0)
        cyc(12); move_w(D{6}, Mem{cpu.a[0] + kViewWidth});
    AT(0x42A34):  // MOVE.W D7,$14(A0)
        cyc(12); move_w(D{7}, Mem{cpu.a[0] + kViewHeight});
    AT(0x42A38):  // BSET #7,(A0)
        cyc(16); mem_write8(cpu.a[0], mem_read8(cpu.a[0])|kViewReproject);
    AT(0x42A3C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_view_axis_x: E E E, the first row of the view matrix; axis_c stays.
// range $42A62-$42AB2
void op_set_view_axis_x() {
    switch (cpu.pc) {
    AT(0x42A62):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42A66);
    AT(0x42A66):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x42A68):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42A6C);
    AT(0x42A6C):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x42A6E):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42A72);
    AT(0x42A72):  // MOVE.W (A7)+,D6
        cyc(8); move_w(pop_w(A{7}), D{6});
    AT(0x42A74):  // MOVE.W (A7)+,D1
        cyc(8); move_w(pop_w(A{7}), D{1});
    AT(0x42A76):  // MOVE.W -$16(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjCurrentView), D{0});
    AT(0x42A7A):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x42A94);
    AT(0x42A7C):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x42A82):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x42A84):  // MOVE.B D1,$20(A0)
        cyc(12); move_b(D{1}, Mem{cpu.a[0] + kViewAxisA});
    AT(0x42A88):  // MOVE.B D6,$21(A0)
        cyc(12); move_b(D{6}, Mem{cpu.a[0] + kViewAxisA + 1});
    AT(0x42A8C):  // MOVE.B D7,$22(A0)
        cyc(12); move_b(D{7}, Mem{cpu.a[0] + kViewAxisA + 2});
    AT(0x42A90):  // BSET #7,(A0)
        cyc(16); mem_write8(cpu.a[0], mem_read8(cpu.a[0])|kViewReproject);
    AT(0x42A94):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_view_axis_y: E E E, the second row, then axis_c := axis_a x axis_b.
// range $42AB2-$42B02
void op_set_view_axis_y() {
    switch (cpu.pc) {
    AT(0x42AB2):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42AB6);
    AT(0x42AB6):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x42AB8):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42ABC);
    AT(0x42ABC):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x42ABE):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42AC2);
    AT(0x42AC2):  // MOVE.W (A7)+,D6
        cyc(8); move_w(pop_w(A{7}), D{6});
    AT(0x42AC4):  // MOVE.W (A7)+,D1
        cyc(8); move_w(pop_w(A{7}), D{1});
    AT(0x42AC6):  // MOVE.W -$16(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjCurrentView), D{0});
    AT(0x42ACA):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x42AE8);
    AT(0x42ACC):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x42AD2):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x42AD4):  // MOVE.B D1,$23(A0)
        cyc(12); move_b(D{1}, Mem{cpu.a[0] + kViewAxisB});
    AT(0x42AD8):  // MOVE.B D6,$24(A0)
        cyc(12); move_b(D{6}, Mem{cpu.a[0] + kViewAxisB + 1});
    AT(0x42ADC):  // MOVE.B D7,$25(A0)
        cyc(12); move_b(D{7}, Mem{cpu.a[0] + kViewAxisB + 2});
    AT(0x42AE0):  // BSR.W $42CCA (scene_compute_axis_c)
        cyc(18); CALL(kSceneComputeAxisC, 0x42AE4);
    AT(0x42AE4):  // BSET #7,(A0)
        cyc(16); mem_write8(cpu.a[0], mem_read8(cpu.a[0])|kViewReproject);
    AT(0x42AE8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_view_depth: E E E, the perspective shift, the number of depth levels
// (stored as the highest level) and the default scale shift.
// range $42B02-$42B52
void op_set_view_depth() {
    switch (cpu.pc) {
    AT(0x42B02):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42B06);
    AT(0x42B06):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x42B08):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42B0C);
    AT(0x42B0C):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x42B0E):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42B12);
    AT(0x42B12):  // MOVE.W (A7)+,D6
        cyc(8); move_w(pop_w(A{7}), D{6});
    AT(0x42B14):  // MOVE.W (A7)+,D1
        cyc(8); move_w(pop_w(A{7}), D{1});
    AT(0x42B16):  // MOVE.W -$16(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjCurrentView), D{0});
    AT(0x42B1A):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x42B36);
    AT(0x42B1C):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x42B22):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x42B24):  // MOVE.B D1,$1D(A0)
        cyc(12); move_b(D{1}, Mem{cpu.a[0] + kViewPerspectiveShift});
    AT(0x42B28):  // SUBQ.B #1,D6
        cyc(4); sub_b(1, D{6});
    AT(0x42B2A):  // MOVE.B D6,$1E(A0)
        cyc(12); move_b(D{6}, Mem{cpu.a[0] + kViewMaxLevel});
    AT(0x42B2E):  // MOVE.B D7,$1F(A0)
        cyc(12); move_b(D{7}, Mem{cpu.a[0] + kViewDefaultScaleShift});
    AT(0x42B32):  // BSET #7,(A0)
        cyc(16); mem_write8(cpu.a[0], mem_read8(cpu.a[0])|kViewReproject);
    AT(0x42B36):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_view_screen_shift: E, the right shift of projected x and y.
// range $42B52-$42B76
void op_set_view_screen_shift() {
    switch (cpu.pc) {
    AT(0x42B52):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42B56);
    AT(0x42B56):  // MOVE.W -$16(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjCurrentView), D{0});
    AT(0x42B5A):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x42B6C);
    AT(0x42B5C):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x42B62):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x42B64):  // MOVE.B D7,$1C(A0)
        cyc(12); move_b(D{7}, Mem{cpu.a[0] + kViewScreenShift});
    AT(0x42B68):  // BSET #7,(A0)
        cyc(16); mem_write8(cpu.a[0], mem_read8(cpu.a[0])|kViewReproject);
    AT(0x42B6C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_view_motion: E E E, the move vector added at every camera step.
// range $42B76-$42BAE
void op_set_view_motion() {
    switch (cpu.pc) {
    AT(0x42B76):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42B7A);
    AT(0x42B7A):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x42B7C):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42B80);
    AT(0x42B80):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x42B82):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42B86);
    AT(0x42B86):  // MOVE.W (A7)+,D6
        cyc(8); move_w(pop_w(A{7}), D{6});
    AT(0x42B88):  // MOVE.W (A7)+,D1
        cyc(8); move_w(pop_w(A{7}), D{1});
    AT(0x42B8A):  // MOVE.W -$16(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjCurrentView), D{0});
    AT(0x42B8E):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x42BA8);
    AT(0x42B90):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x42B96):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x42B98):  // MOVE.W D1,$2A(A0)
        cyc(12); move_w(D{1}, Mem{cpu.a[0] + kViewMoveX});
    AT(0x42B9C):  // MOVE.W D6,$2C(A0)
        cyc(12); move_w(D{6}, Mem{cpu.a[0] + kViewMoveY});
    AT(0x42BA0):  // MOVE.W D7,$2E(A0)
        cyc(12); move_w(D{7}, Mem{cpu.a[0] + kViewMoveZ});
    AT(0x42BA4):  // BSET #7,(A0)
        cyc(16); mem_write8(cpu.a[0], mem_read8(cpu.a[0])|kViewReproject);
    AT(0x42BA8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_move_view_to: E E E, a point; the move vector := the point - the camera.
// range $42BAE-$42BFE
void op_move_view_to() {
    switch (cpu.pc) {
    AT(0x42BAE):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42BB2);
    AT(0x42BB2):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x42BB4):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42BB8);
    AT(0x42BB8):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x42BBA):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42BBE);
    AT(0x42BBE):  // MOVE.W (A7)+,D6
        cyc(8); move_w(pop_w(A{7}), D{6});
    AT(0x42BC0):  // MOVE.W (A7)+,D1
        cyc(8); move_w(pop_w(A{7}), D{1});
    AT(0x42BC2):  // MOVE.W -$16(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjCurrentView), D{0});
    AT(0x42BC6):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x42BEC);
    AT(0x42BC8):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x42BCE):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x42BD0):  // SUB.W $16(A0),D1
        cyc(12); sub_w(mem_read16(cpu.a[0] + kViewCameraX), D{1});
    AT(0x42BD4):  // MOVE.W D1,$2A(A0)
        cyc(12); move_w(D{1}, Mem{cpu.a[0] + kViewMoveX});
    AT(0x42BD8):  // SUB.W $18(A0),D6
        cyc(12); sub_w(mem_read16(cpu.a[0] + kViewCameraY), D{6});
    AT(0x42BDC):  // MOVE.W D6,$2C(A0)
        cyc(12); move_w(D{6}, Mem{cpu.a[0] + kViewMoveY});
    AT(0x42BE0):  // SUB.W $1A(A0),D7
        cyc(12); sub_w(mem_read16(cpu.a[0] + kViewCameraZ), D{7});
    AT(0x42BE4):  // MOVE.W D7,$2E(A0)
        cyc(12); move_w(D{7}, Mem{cpu.a[0] + kViewMoveZ});
    AT(0x42BE8):  // BSET #7,(A0)
        cyc(16); mem_write8(cpu.a[0], mem_read8(cpu.a[0])|kViewReproject);
    AT(0x42BEC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_double_buffer_on: the compositor draws into the back buffer and flips.
// range $42BFE-$42C0A
void op_double_buffer_on() {
    switch (cpu.pc) {
    AT(0x42BFE):  // MOVE.B #1,$47CF5
        cyc(20); move_b(1, Mem{kDoubleBuffer});
    AT(0x42C06):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_double_buffer_off: each finished rectangle is copied to the screen.
// range $42C0A-$42C16
void op_double_buffer_off() {
    switch (cpu.pc) {
    AT(0x42C0A):  // CLR.B $47CF5
        cyc(20); move_b(0, Mem{kDoubleBuffer});
    AT(0x42C10):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_unused_c8, op_unused_c9: no operands, nothing done.
// range $42C16-$42C18
void op_unused_c8() {
    switch (cpu.pc) {
    AT(0x42C16):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $42C18-$42C1A
void op_unused_c9() {
    switch (cpu.pc) {
    AT(0x42C18):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_sync_view_flags: A0 = a view; its root node's layer byte := its mode.
// Every register comes back; the flags are those of the byte move.
// range $42C1A-$42C4A
void scene_sync_view_flags() {
    switch (cpu.pc) {
    AT(0x42C1A):  // MOVEM.L D1/A1,-(A7)
        movem_push(reg_d(1)|reg_a(1));
    AT(0x42C1E):  // MOVEA.L $47C9C,A1
        cyc(20); cpu.a[1] = mem_read32(res::kSpritePool);
    AT(0x42C24):  // MOVE.W 2(A0),D1
        cyc(12); move_w(mem_read16(cpu.a[0] + kViewRootNode), D{1});
    AT(0x42C28):  // MOVE.B 1(A0),1(A1,D1.W)
        cyc(24); move_b(mem_read8(cpu.a[0] + kViewMode), Mem{indexed(A{1}, D{1}, kNodeLayer)});
    AT(0x42C2E):  // MOVEM.L (A7)+,D1/A1
        movem_pop(reg_d(1)|reg_a(1));
    AT(0x42C32):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_append_view: A0 = global_vars, D0 = a view offset that is not in the
// list; the view becomes the last of view_list. D1 and D2 change. The walk to
// the last view takes no more views than the global variables hold (D3 counts
// them and comes back as it was): a list that goes on past them has come back
// on itself, and the game stops.
// range $42C4A-$42C8A
void scene_append_view() {
    switch (cpu.pc) {
    AT(0x42C4A):  // CLR.W 4(A0,D0.W)
        cyc(18); move_w(0, Mem{indexed(A{0}, D{0}, kViewNextView)});
    AT(0x42C4E):  // MOVE.W $47CCC,D1
        cyc(16); move_w(mem_read16(kViewList), D{1});
    AT(0x42C54):  // BNE.S walk
        cyc(10); if (cc_ne()) GOTO(0x42C5E);
    AT(0x42C56):  // MOVE.W D0,$47CCC
        cyc(16); move_w(D{0}, Mem{kViewList});
    AT(0x42C5C):  // RTS
        cyc(16); RTS();
    AT(0x42C5E):  // MOVE.W D3,-(A7)
        cyc(8); push_w(D{3}, A{7});
    AT(0x42C60):  // MOVE.W #682,D3  (the views after the head, for DBEQ)
        cyc(8); move_w(kMaxViews - 1, D{3});
    AT(0x42C64):  // MOVE.W D1,D2
        cyc(4); move_w(D{1}, D{2});
    AT(0x42C66):  // MOVE.W 4(A0,D2.W),D1
        cyc(14); move_w(mem_read16(indexed(A{0}, D{2}, kViewNextView)), D{1});
    AT(0x42C6A):  // DBEQ D3,walk
        cyc(10); if (dbcc(cc_eq(), D{3})) BACK_TO(0x42C64);
    AT(0x42C6E):  // BNE.W scene_view_ring_stop  (views beyond the count)
        cyc(10); if (cc_ne()) JUMP(kSceneViewRingStop);
    AT(0x42C72):  // MOVE.W (A7)+,D3
        cyc(8); move_w(pop_w(A{7}), D{3});
    AT(0x42C74):  // MOVE.W D0,4(A0,D2.W)
        cyc(14); move_w(D{0}, Mem{indexed(A{0}, D{2}, kViewNextView)});
    AT(0x42C78):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_unlink_view: A0 = global_vars, D0 = a view offset; the view leaves
// view_list (a view not in it changes nothing). D1 and D2 change. The walk
// takes no more views than the global variables hold (D3 counts them and
// comes back as it was); past them the game stops, as in scene_append_view.
// range $42C8A-$42CCA
void scene_unlink_view() {
    switch (cpu.pc) {
    AT(0x42C8A):  // MOVE.W $47CCC,D1
        cyc(16); move_w(mem_read16(kViewList), D{1});
    AT(0x42C90):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x42CC0);
    AT(0x42C92):  // CMP.W D0,D1
        cyc(4); cmp(cpu.d[0], cpu.d[1], 2);
    AT(0x42C94):  // BNE.S walk
        cyc(10); if (cc_ne()) GOTO(0x42CA0);
    AT(0x42C96):  // MOVE.W 4(A0,D0.W),$47CCC
        cyc(26); move_w(mem_read16(indexed(A{0}, D{0}, kViewNextView)), Mem{kViewList});
    AT(0x42C9E):  // RTS
        cyc(16); RTS();
    AT(0x42CA0):  // MOVE.W D3,-(A7)
        cyc(8); push_w(D{3}, A{7});
    AT(0x42CA2):  // MOVE.W #682,D3  (the views after the head, for DBEQ)
        cyc(8); move_w(kMaxViews - 1, D{3});
    AT(0x42CA6):  // MOVE.W D1,D2
        cyc(4); move_w(D{1}, D{2});
    AT(0x42CA8):  // MOVE.W 4(A0,D2.W),D1
        cyc(14); move_w(mem_read16(indexed(A{0}, D{2}, kViewNextView)), D{1});
    AT(0x42CAC):  // BEQ.S restore
        cyc(10); if (cc_eq()) GOTO(0x42CBE);
    AT(0x42CAE):  // CMP.W D0,D1
        cyc(4); cmp(cpu.d[0], cpu.d[1], 2);
    AT(0x42CB0):  // DBEQ D3,walk
        cyc(10); if (dbcc(cc_eq(), D{3})) BACK_TO(0x42CA6);
    AT(0x42CB4):  // BNE.W scene_view_ring_stop  (views beyond the count)
        cyc(10); if (cc_ne()) JUMP(kSceneViewRingStop);
    AT(0x42CB8):  // MOVE.W 4(A0,D1.W),4(A0,D2.W)
        cyc(24); move_w(mem_read16(indexed(A{0}, D{1}, kViewNextView)), Mem{indexed(A{0}, D{2}, kViewNextView)});
    AT(0x42CBE):  // MOVE.W (A7)+,D3
        cyc(8); move_w(pop_w(A{7}), D{3});
    AT(0x42CC0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_compute_axis_c: A0 = a view; axis_c := axis_a x axis_b, each component
// the low byte of its 16-bit difference. D0-D3 change.
// range $42CCA-$42D2A
void scene_compute_axis_c() {
    switch (cpu.pc) {
    // x := a1 b2 - b1 a2
    AT(0x42CCA):  // MOVE.B $21(A0),D0
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewAxisA + 1), D{0});
    AT(0x42CCE):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x42CD0):  // MOVE.B $25(A0),D1
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewAxisB + 2), D{1});
    AT(0x42CD4):  // EXT.W D1
        cyc(4); ext_w(D{1});
    AT(0x42CD6):  // MULS.W D1,D0
        cyc(54); muls_w(D{1}, D{0});
    AT(0x42CD8):  // MOVE.B $24(A0),D2
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewAxisB + 1), D{2});
    AT(0x42CDC):  // EXT.W D2
        cyc(4); ext_w(D{2});
    AT(0x42CDE):  // MOVE.B $22(A0),D3
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewAxisA + 2), D{3});
    AT(0x42CE2):  // EXT.W D3
        cyc(4); ext_w(D{3});
    AT(0x42CE4):  // MULS.W D3,D2
        cyc(54); muls_w(D{3}, D{2});
    AT(0x42CE6):  // SUB.W D2,D0
        cyc(4); sub_w(D{2}, D{0});
    AT(0x42CE8):  // MOVE.B D0,$26(A0)
        cyc(12); move_b(D{0}, Mem{cpu.a[0] + kViewAxisC});
    // y := a2 b0 - b2 a0, with a2 still in D3 and b2 in D1
    AT(0x42CEC):  // MOVE.B $23(A0),D0
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewAxisB), D{0});
    AT(0x42CF0):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x42CF2):  // MULS.W D3,D0
        cyc(54); muls_w(D{3}, D{0});
    AT(0x42CF4):  // MOVE.B $20(A0),D2
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewAxisA), D{2});
    AT(0x42CF8):  // EXT.W D2
        cyc(4); ext_w(D{2});
    AT(0x42CFA):  // MULS.W D1,D2
        cyc(54); muls_w(D{1}, D{2});
    AT(0x42CFC):  // SUB.W D2,D0
        cyc(4); sub_w(D{2}, D{0});
    AT(0x42CFE):  // MOVE.B D0,$27(A0)
        cyc(12); move_b(D{0}, Mem{cpu.a[0] + kViewAxisC + 1});
    // z := a0 b1 - b0 a1
    AT(0x42D02):  // MOVE.B $20(A0),D0
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewAxisA), D{0});
    AT(0x42D06):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x42D08):  // MOVE.B $24(A0),D1
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewAxisB + 1), D{1});
    AT(0x42D0C):  // EXT.W D1
        cyc(4); ext_w(D{1});
    AT(0x42D0E):  // MULS.W D1,D0
        cyc(54); muls_w(D{1}, D{0});
    AT(0x42D10):  // MOVE.B $23(A0),D2
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewAxisB), D{2});
    AT(0x42D14):  // EXT.W D2
        cyc(4); ext_w(D{2});
    AT(0x42D16):  // MOVE.B $21(A0),D3
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewAxisA + 1), D{3});
    AT(0x42D1A):  // EXT.W D3
        cyc(4); ext_w(D{3});
    AT(0x42D1C):  // MULS.W D3,D2
        cyc(54); muls_w(D{3}, D{2});
    AT(0x42D1E):  // SUB.W D2,D0
        cyc(4); sub_w(D{2}, D{0});
    AT(0x42D20):  // MOVE.B D0,$28(A0)
        cyc(12); move_b(D{0}, Mem{cpu.a[0] + kViewAxisC + 2});
    AT(0x42D24):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_rotate_view_axis: reached by nothing; three operands, then axis_a of
// the current view through the empty rotation hook and back.
// range $42D2A-$42D6A
void scene_rotate_view_axis() {
    switch (cpu.pc) {
    AT(0x42D2A):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42D2E);
    AT(0x42D2E):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x42D30):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42D34);
    AT(0x42D34):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x42D36):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42D3A);
    AT(0x42D3A):  // ADDQ.L #4,A7
        cyc(8); cpu.a[7] += 4;
    AT(0x42D3C):  // MOVE.W -$16(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjCurrentView), D{0});
    AT(0x42D40):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x42D66);
    AT(0x42D42):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x42D48):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x42D4A):  // MOVE.B $20(A0),D1
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewAxisA), D{1});
    AT(0x42D4E):  // MOVE.B $21(A0),D2
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewAxisA + 1), D{2});
    AT(0x42D52):  // MOVE.B $22(A0),D3
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewAxisA + 2), D{3});
    AT(0x42D56):  // BSR.W $40436 (scene_rotate_hook)
        cyc(18); CALL(kSceneRotateHook, 0x42D5A);
    AT(0x42D5A):  // MOVE.B D1,$20(A0)
        cyc(12); move_b(D{1}, Mem{cpu.a[0] + kViewAxisA});
    AT(0x42D5E):  // MOVE.B D2,$21(A0)
        cyc(12); move_b(D{2}, Mem{cpu.a[0] + kViewAxisA + 1});
    AT(0x42D62):  // MOVE.B D3,$22(A0)
        cyc(12); move_b(D{3}, Mem{cpu.a[0] + kViewAxisA + 2});
    AT(0x42D66):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A walk of view_list has met one view more than the global variables hold:
// the list has come back on itself (a script wrote a view's next_view). The
// game stops, naming the view whose link closes the ring and the view it
// links back to, found by following the list from its head.
[[gnu::cold]] static void view_list_ring() {
    const uint32_t vars = mem_read32(res::kGlobalVars);
    std::vector<bool> seen(0x10000);
    uint32_t view = mem_read16(kViewList), before = 0;
    for (uint32_t n = 0; view != 0 && n <= kMaxViews; ++n) {
        if (seen[view]) {
            emu_fatal_error("The view list comes back on itself: view $%04X links to view $%04X, which is earlier "
                            "in the list.", static_cast<unsigned>(before), static_cast<unsigned>(view));
            return;
        }
        seen[view] = true;
        before = view;
        view = mem_read16(vars + sext16(view) + kViewNextView);
    }
    emu_fatal_error("The view list holds more than the %u views that the global variables can hold.",
                    static_cast<unsigned>(kMaxViews));
}

// scene_view_ring_stop: reached by every walk of view_list when its count of
// views runs out; the game stops.
// range $42FA0-$42FA8
void scene_view_ring_stop() {
    switch (cpu.pc) {
    AT(0x42FA0):  // ILLEGAL
        cyc(34); view_list_ring(); return;
    BAD_ENTRY();
    }
}
