// Projection and image lookup: a node's image slot at its depth level, through
// one alias step, and its top-left screen position and depth through its view;
// image numbers to image-table slots of the object's or the main script.
#include "game/scene/scene.h"
#include "machine/instr.h"

using namespace scene;
namespace res = scripts_layer;

// Each routine starts where the address plan puts it.
static_assert(kSceneRotateHook == 0x40436 && kSceneRotateHookEnd == 0x40438);
static_assert(kSceneImageLookup == 0x42E1A && kSceneImageLookupEnd == 0x42E5A);
static_assert(kSceneObjectImage == 0x42E5A && kSceneObjectImageEnd == 0x42E8A);
static_assert(kSceneViewTransform == 0x42E8A && kSceneViewTransformEnd == 0x42EFA);
static_assert(kSceneProjectNode == 0x43DF0 && kSceneProjectNodeEnd == 0x43F10);

// scene_rotate_hook: the rotation of the unreachable axis and velocity
// statements; it does nothing.
// range $40436-$40438
void scene_rotate_hook() {
    switch (cpu.pc) {
    AT(0x40436):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_image_lookup: image D7 of the running object's script, or of the main
// script when use_main_resources is set. D2 := its slot, A0 := D0 := its record.
// range $42E1A-$42E5A
void scene_image_lookup() {
    switch (cpu.pc) {
    AT(0x42E1A):  // TST.B $47B34
        cyc(16); tst(mem_read8(kUseMainResources), 1);
    AT(0x42E20):  // BEQ.S own
        cyc(10); if (cc_eq()) GOTO(0x42E32);
    AT(0x42E22):  // MOVE.L A6,-(A7)
        cyc(14); m68k_push32(cpu.a[6]);
    AT(0x42E24):  // MOVEA.L $47CAA,A6
        cyc(20); cpu.a[6] = mem_read32(res::kGlobalVars);
    AT(0x42E2A):  // BSR.W $42E5A (scene_object_image)
        cyc(18); CALL(kSceneObjectImage, 0x42E2E);
    AT(0x42E2E):  // MOVEA.L (A7)+,A6
        cyc(12); cpu.a[6] = m68k_pop32();
    AT(0x42E30):  // RTS
        cyc(16); RTS();
    AT(0x42E32):  // BRA.W $42E5A (scene_object_image)
        cyc(10); JUMP(kSceneObjectImage);
    BAD_ENTRY();
    }
}

// scene_object_image: image D7 of the script of the object at A6.
// range $42E5A-$42E8A
void scene_object_image() {
    switch (cpu.pc) {
    AT(0x42E5A):  // MOVEA.L -$14(A6),A0
        cyc(16); cpu.a[0] = mem_read32(cpu.a[6] + kObjScriptHeader);
    AT(0x42E5E):  // ADDA.L $E(A0),A0
        cyc(18); cpu.a[0] += mem_read32(cpu.a[0] + 0x0E);
    AT(0x42E62):  // ADDA.L (A0),A0
        cyc(14); cpu.a[0] += mem_read32(cpu.a[0]);
    // D2 := the slot: 4 x the number formed on 32 bits, so that every number
    // up to 65,535 reads its own slot forward of the table.
    AT(0x42E64):  // MOVEQ #0,D2
        cyc(4); move_l(0, D{2});
    AT(0x42E66):  // MOVE.W D7,D2
        cyc(4); move_w(D{7}, D{2});
    AT(0x42E68):  // LSL.L #2,D2
        cyc(12); asl_l(2, D{2});
    AT(0x42E6A):  // ADD.L A0,D2
        cyc(8); add_l(A{0}, D{2});
    AT(0x42E6C):  // MOVEA.L D2,A0
        cyc(4); cpu.a[0] = cpu.d[2];
    AT(0x42E6E):  // ADDA.L (A0),A0
        cyc(14); cpu.a[0] += mem_read32(cpu.a[0]);
    AT(0x42E70):  // MOVE.L A0,D0
        cyc(4); move_l(A{0}, D{0});
    AT(0x42E72):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_view_transform: A0 = a view, D4, D5, D6 = a vector from the camera;
// D4, D5, D6 := screen x, screen y and depth before the perspective.
// range $42E8A-$42EFA
void scene_view_transform() {
    switch (cpu.pc) {
    AT(0x42E8A):  // BTST #7,1(A0)
        cyc(16); btst(7, mem_read8(cpu.a[0] + kViewMode));
    AT(0x42E90):  // BNE.S matrix
        cyc(10); if (cc_ne()) GOTO(0x42EA2);
    // Oblique: x stays, y := y k - z with k the y of axis_b, depth := y.
    AT(0x42E92):  // MOVE.B $24(A0),D0
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewAxisB + 1), D{0});
    AT(0x42E96):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x42E98):  // MULS.W D5,D0
        cyc(54); muls_w(D{5}, D{0});
    AT(0x42E9A):  // SUB.W D6,D0
        cyc(4); sub_w(D{6}, D{0});
    AT(0x42E9C):  // MOVE.W D5,D6
        cyc(4); move_w(D{5}, D{6});
    AT(0x42E9E):  // MOVE.W D0,D5
        cyc(4); move_w(D{0}, D{5});
    AT(0x42EA0):  // RTS
        cyc(16); RTS();
    // Matrix: the three rows with the vector.
    AT(0x42EA2):  // MOVEM.L D0-D3/A1,-(A7)
        movem_push(reg_d(0)|reg_d(1)|reg_d(2)|reg_d(3)|reg_a(1));
    AT(0x42EA6):  // LEA $20(A0),A1
        cyc(8); cpu.a[1] = cpu.a[0] + kViewAxisA;
    AT(0x42EAA):  // MOVE.B (A1)+,D1
        cyc(8); move_b(read8_postinc(A{1}), D{1});
    AT(0x42EAC):  // EXT.W D1
        cyc(4); ext_w(D{1});
    AT(0x42EAE):  // MULS.W D4,D1
        cyc(54); muls_w(D{4}, D{1});
    AT(0x42EB0):  // MOVE.B (A1)+,D0
        cyc(8); move_b(read8_postinc(A{1}), D{0});
    AT(0x42EB2):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x42EB4):  // MULS.W D5,D0
        cyc(54); muls_w(D{5}, D{0});
    AT(0x42EB6):  // ADD.W D0,D1
        cyc(4); add_w(D{0}, D{1});
    AT(0x42EB8):  // MOVE.B (A1)+,D0
        cyc(8); move_b(read8_postinc(A{1}), D{0});
    AT(0x42EBA):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x42EBC):  // MULS.W D6,D0
        cyc(54); muls_w(D{6}, D{0});
    AT(0x42EBE):  // ADD.W D0,D1
        cyc(4); add_w(D{0}, D{1});
    AT(0x42EC0):  // MOVE.B (A1)+,D2
        cyc(8); move_b(read8_postinc(A{1}), D{2});
    AT(0x42EC2):  // EXT.W D2
        cyc(4); ext_w(D{2});
    AT(0x42EC4):  // MULS.W D4,D2
        cyc(54); muls_w(D{4}, D{2});
    AT(0x42EC6):  // MOVE.B (A1)+,D0
        cyc(8); move_b(read8_postinc(A{1}), D{0});
    AT(0x42EC8):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x42ECA):  // MULS.W D5,D0
        cyc(54); muls_w(D{5}, D{0});
    AT(0x42ECC):  // ADD.W D0,D2
        cyc(4); add_w(D{0}, D{2});
    AT(0x42ECE):  // MOVE.B (A1)+,D0
        cyc(8); move_b(read8_postinc(A{1}), D{0});
    AT(0x42ED0):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x42ED2):  // MULS.W D6,D0
        cyc(54); muls_w(D{6}, D{0});
    AT(0x42ED4):  // ADD.W D0,D2
        cyc(4); add_w(D{0}, D{2});
    AT(0x42ED6):  // MOVE.B (A1)+,D3
        cyc(8); move_b(read8_postinc(A{1}), D{3});
    AT(0x42ED8):  // EXT.W D3
        cyc(4); ext_w(D{3});
    AT(0x42EDA):  // MULS.W D4,D3
        cyc(54); muls_w(D{4}, D{3});
    AT(0x42EDC):  // MOVE.B (A1)+,D0
        cyc(8); move_b(read8_postinc(A{1}), D{0});
    AT(0x42EDE):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x42EE0):  // MULS.W D5,D0
        cyc(54); muls_w(D{5}, D{0});
    AT(0x42EE2):  // ADD.W D0,D3
        cyc(4); add_w(D{0}, D{3});
    AT(0x42EE4):  // MOVE.B (A1)+,D0
        cyc(8); move_b(read8_postinc(A{1}), D{0});
    AT(0x42EE6):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x42EE8):  // MULS.W D6,D0
        cyc(54); muls_w(D{6}, D{0});
    AT(0x42EEA):  // ADD.W D0,D3
        cyc(4); add_w(D{0}, D{3});
    AT(0x42EEC):  // MOVE.W D1,D4
        cyc(4); move_w(D{1}, D{4});
    AT(0x42EEE):  // MOVE.W D2,D5
        cyc(4); move_w(D{2}, D{5});
    AT(0x42EF0):  // MOVE.W D3,D6
        cyc(4); move_w(D{3}, D{6});
    AT(0x42EF2):  // MOVEM.L (A7)+,D0-D3/A1
        movem_pop(reg_d(0)|reg_d(1)|reg_d(2)|reg_d(3)|reg_a(1));
    AT(0x42EF6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The registers that scene_project_node works in, every one but D0: saved
// on entry and restored before it returns.
constexpr uint16_t kProjectSaved = reg_d(1) | reg_d(2) | reg_d(3) | reg_d(4) | reg_d(5) | reg_d(6) | reg_d(7) |
                                   reg_a(0) | reg_a(2) | reg_a(3);

// scene_project_node: A1 = sprite_pool, D1 = a node; projection_result := the
// slot to draw, its top-left x and y, the depth and the mirror flag. Only D0
// changes.
// range $43DF0-$43F10
void scene_project_node() {
    switch (cpu.pc) {
    AT(0x43DF0):  // MOVEM.L D1-D7/A0/A2-A3,-(A7)
        movem_push(kProjectSaved);
    AT(0x43DF4):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x43DFA):  // ADDA.W 2(A1,D1.W),A0
        cyc(18); cpu.a[0] += sext16(mem_read16(indexed(A{1}, D{1}, kNodeView)));
    AT(0x43DFE):  // LEA $47CAE,A2
        cyc(12); cpu.a[2] = kProjectionResult;
    AT(0x43E04):  // MOVE.B $12(A1,D1.W),$A(A2)
        cyc(24); move_b(mem_read8(indexed(A{1}, D{1}, kNodeImage)), Mem{cpu.a[2] + 10});
    // The vector from the camera, through the view.
    AT(0x43E0A):  // MOVE.W $16(A1,D1.W),D4
        cyc(14); move_w(mem_read16(indexed(A{1}, D{1}, kNodeX)), D{4});
    AT(0x43E0E):  // SUB.W $16(A0),D4
        cyc(12); sub_w(mem_read16(cpu.a[0] + kViewCameraX), D{4});
    AT(0x43E12):  // MOVE.W $18(A1,D1.W),D5
        cyc(14); move_w(mem_read16(indexed(A{1}, D{1}, kNodeY)), D{5});
    AT(0x43E16):  // SUB.W $18(A0),D5
        cyc(12); sub_w(mem_read16(cpu.a[0] + kViewCameraY), D{5});
    AT(0x43E1A):  // MOVE.W $1A(A1,D1.W),D6
        cyc(14); move_w(mem_read16(indexed(A{1}, D{1}, kNodeZ)), D{6});
    AT(0x43E1E):  // SUB.W $1A(A0),D6
        cyc(12); sub_w(mem_read16(cpu.a[0] + kViewCameraZ), D{6});
    AT(0x43E22):  // BSR.W $42E8A (scene_view_transform)
        cyc(18); CALL(kSceneViewTransform, 0x43E26);
    // Perspective, when both the view and the node ask for it: level D3.
    AT(0x43E26):  // MOVEQ #0,D3
        cyc(4); move_l(0, D{3});
    AT(0x43E28):  // MOVE.B $1D(A0),D0
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewPerspectiveShift), D{0});
    AT(0x43E2C):  // BMI.S scale
        cyc(10); if (cc_mi()) GOTO(0x43E64);
    AT(0x43E2E):  // MOVE.B $1C(A1,D1.W),D7
        cyc(14); move_b(mem_read8(indexed(A{1}, D{1}, kNodeScaleShift)), D{7});
    AT(0x43E32):  // BMI.S scale
        cyc(10); if (cc_mi()) GOTO(0x43E64);
    AT(0x43E34):  // EXT.L D4
        cyc(4); ext_l(D{4});
    AT(0x43E36):  // ASL.L D0,D4
        cyc(12); asl_l(cpu.d[0] & 0xFF, D{4});
    AT(0x43E38):  // EXT.L D5
        cyc(4); ext_l(D{5});
    AT(0x43E3A):  // ASL.L D0,D5
        cyc(12); asl_l(cpu.d[0] & 0xFF, D{5});
    AT(0x43E3C):  // TST.W D6
        cyc(4); tst(cpu.d[6], 2);
    AT(0x43E3E):  // BNE.S divide
        cyc(10); if (cc_ne()) GOTO(0x43E42);
    AT(0x43E40):  // MOVEQ #1,D6
        cyc(4); move_l(1, D{6});
    AT(0x43E42):  // DIVS.W D6,D4
        cyc(158); DIVS_W(4, cpu.d[6], 0x43E42);
    AT(0x43E44):  // DIVS.W D6,D5
        cyc(158); DIVS_W(5, cpu.d[6], 0x43E44);
    AT(0x43E46):  // MOVE.W D6,D3
        cyc(4); move_w(D{6}, D{3});
    AT(0x43E48):  // ASR.W D7,D3
        cyc(10); asr_w(cpu.d[7] & 0xFF, D{3});
    AT(0x43E4A):  // MOVE.B $1D(A1,D1.W),D0
        cyc(14); move_b(mem_read8(indexed(A{1}, D{1}, kNodeLevelBias)), D{0});
    AT(0x43E4E):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x43E50):  // ADD.W D0,D3
        cyc(4); add_w(D{0}, D{3});
    AT(0x43E52):  // BPL.S cap
        cyc(10); if (cc_pl()) GOTO(0x43E58);
    AT(0x43E54):  // MOVEQ #0,D3
        cyc(4); move_l(0, D{3});
    AT(0x43E56):  // BRA.S scale
        cyc(10); GOTO(0x43E64);
    AT(0x43E58):  // MOVE.B $1E(A0),D0
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewMaxLevel), D{0});
    AT(0x43E5C):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x43E5E):  // CMP.W D0,D3
        cyc(4); cmp(cpu.d[0], cpu.d[3], 2);
    AT(0x43E60):  // BLS.S scale
        cyc(10); if (cc_ls()) GOTO(0x43E64);
    AT(0x43E62):  // MOVE.W D0,D3
        cyc(4); move_w(D{0}, D{3});
    // Screen scale and centre.
    AT(0x43E64):  // MOVE.B $1C(A0),D0
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewScreenShift), D{0});
    AT(0x43E68):  // ASR.W D0,D4
        cyc(10); asr_w(cpu.d[0] & 0xFF, D{4});
    AT(0x43E6A):  // ASR.W D0,D5
        cyc(10); asr_w(cpu.d[0] & 0xFF, D{5});
    AT(0x43E6C):  // ADD.W $A(A0),D4
        cyc(12); add_w(mem_read16(cpu.a[0] + kViewCentreX), D{4});
    AT(0x43E70):  // ADD.W $C(A0),D5
        cyc(12); add_w(mem_read16(cpu.a[0] + kViewCentreY), D{5});
    AT(0x43E74):  // MOVE.W D6,8(A2)
        cyc(12); move_w(D{6}, Mem{cpu.a[2] + 8});
    // The image of the level: the slot 4 x level further on.
    AT(0x43E78):  // MOVE.L $12(A1,D1.W),D2
        cyc(18); move_l(mem_read32(indexed(A{1}, D{1}, kNodeImage)), D{2});
    AT(0x43E7C):  // LSL.L #8,D2
        cyc(24); asl_l(8, D{2});
    AT(0x43E7E):  // LSR.L #8,D2
        cyc(24); lsr_l(8, D{2});
    AT(0x43E80):  // MOVE.W D3,D0
        cyc(4); move_w(D{3}, D{0});
    AT(0x43E82):  // ADD.W D0,D0
        cyc(4); add_w(D{0}, D{0});
    AT(0x43E84):  // ADD.W D0,D0
        cyc(4); add_w(D{0}, D{0});
    AT(0x43E86):  // EXT.L D0
        cyc(4); ext_l(D{0});
    AT(0x43E88):  // ADD.L D0,D2
        cyc(8); add_l(D{0}, D{2});
    AT(0x43E8A):  // MOVEA.L D2,A3
        cyc(4); cpu.a[3] = cpu.d[2];
    AT(0x43E8C):  // ADDA.L (A3),A3
        cyc(14); cpu.a[3] += mem_read32(cpu.a[3]);
    // An alias, one step: its offset, mirror toggle and slot delta.
    AT(0x43E8E):  // CMPI.B #3,(A3)
        cyc(12); cmp(kKindAlias, mem_read8(cpu.a[3]), 1);
    AT(0x43E92):  // BNE.S snap
        cyc(10); if (cc_ne()) GOTO(0x43EC2);
    AT(0x43E94):  // MOVE.W 4(A3),D0
        cyc(12); move_w(mem_read16(cpu.a[3] + 4), D{0});
    AT(0x43E98):  // TST.B $12(A1,D1.W)
        cyc(14); tst(mem_read8(indexed(A{1}, D{1}, kNodeImage)), 1);
    AT(0x43E9C):  // BEQ.S right
        cyc(10); if (cc_eq()) GOTO(0x43EA0);
    AT(0x43E9E):  // NEG.W D0
        cyc(4); neg_w(D{0});
    AT(0x43EA0):  // ADD.W D0,D4
        cyc(4); add_w(D{0}, D{4});
    AT(0x43EA2):  // ADD.W 6(A3),D5
        cyc(12); add_w(mem_read16(cpu.a[3] + 6), D{5});
    AT(0x43EA6):  // TST.B 1(A3)
        cyc(12); tst(mem_read8(cpu.a[3] + 1), 1);
    AT(0x43EAA):  // BEQ.S delta
        cyc(10); if (cc_eq()) GOTO(0x43EB2);
    AT(0x43EAC):  // BCHG #0,$A(A2)
        cyc(20); mem_write8(cpu.a[2] + 10, mem_read8(cpu.a[2] + 10) ^ 1);
    AT(0x43EB2):  // MOVE.W 2(A3),D0
        cyc(12); move_w(mem_read16(cpu.a[3] + 2), D{0});
    AT(0x43EB6):  // ADD.W D0,D0
        cyc(4); add_w(D{0}, D{0});
    AT(0x43EB8):  // ADD.W D0,D0
        cyc(4); add_w(D{0}, D{0});
    AT(0x43EBA):  // EXT.L D0
        cyc(4); ext_l(D{0});
    AT(0x43EBC):  // ADD.L D0,D2
        cyc(8); add_l(D{0}, D{2});
    AT(0x43EBE):  // MOVEA.L D2,A3
        cyc(4); cpu.a[3] = cpu.d[2];
    AT(0x43EC0):  // ADDA.L (A3),A3
        cyc(14); cpu.a[3] += mem_read32(cpu.a[3]);
    // The x snap, full up to snap_level and growing from there to max_level.
    AT(0x43EC2):  // MOVE.L D2,(A2)
        cyc(12); move_l(D{2}, Mem{cpu.a[2]});
    AT(0x43EC4):  // MOVE.B $22(A1,D1.W),D0
        cyc(14); move_b(mem_read8(indexed(A{1}, D{1}, kNodeSnapShift)), D{0});
    AT(0x43EC8):  // BEQ.S centre
        cyc(10); if (cc_eq()) GOTO(0x43EEE);
    AT(0x43ECA):  // MOVE.B $23(A1,D1.W),D7
        cyc(14); move_b(mem_read8(indexed(A{1}, D{1}, kNodeSnapLevel)), D{7});
    AT(0x43ECE):  // BMI.S cut
        cyc(10); if (cc_mi()) GOTO(0x43EEA);
    AT(0x43ED0):  // CMP.B D7,D3
        cyc(4); cmp(cpu.d[7], cpu.d[3], 1);
    AT(0x43ED2):  // BLS.S cut
        cyc(10); if (cc_ls()) GOTO(0x43EEA);
    AT(0x43ED4):  // MOVE.B $1E(A0),D6
        cyc(12); move_b(mem_read8(cpu.a[0] + kViewMaxLevel), D{6});
    AT(0x43ED8):  // SUB.B D7,D6
        cyc(4); sub_b(D{7}, D{6});
    AT(0x43EDA):  // EXT.W D6
        cyc(4); ext_w(D{6});
    AT(0x43EDC):  // BLE.S cut
        cyc(10); if (cc_le()) GOTO(0x43EEA);
    AT(0x43EDE):  // MOVE.B D3,D2
        cyc(4); move_b(D{3}, D{2});
    AT(0x43EE0):  // SUB.B D7,D2
        cyc(4); sub_b(D{7}, D{2});
    AT(0x43EE2):  // EXT.W D2
        cyc(4); ext_w(D{2});
    AT(0x43EE4):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x43EE6):  // MULU.W D2,D0
        cyc(54); mulu_w(D{2}, D{0});
    AT(0x43EE8):  // DIVU.W D6,D0
        cyc(140); DIVU_W(0, cpu.d[6], 0x43EE8);
    AT(0x43EEA):  // LSR.W D0,D4
        cyc(10); lsr_w(cpu.d[0] & 0xFF, D{4});
    AT(0x43EEC):  // LSL.W D0,D4
        cyc(10); asl_w(cpu.d[0] & 0xFF, D{4});
    // Centred by the final record's size.
    AT(0x43EEE):  // MOVE.W 2(A3),D0
        cyc(12); move_w(mem_read16(cpu.a[3] + 2), D{0});
    AT(0x43EF2):  // LSR.W #1,D0
        cyc(8); lsr_w(1, D{0});
    AT(0x43EF4):  // SUB.W D0,D4
        cyc(4); sub_w(D{0}, D{4});
    AT(0x43EF6):  // MOVE.W 4(A3),D0
        cyc(12); move_w(mem_read16(cpu.a[3] + 4), D{0});
    AT(0x43EFA):  // LSR.W #1,D0
        cyc(8); lsr_w(1, D{0});
    AT(0x43EFC):  // SUB.W D0,D5
        cyc(4); sub_w(D{0}, D{5});
    AT(0x43EFE):  // MOVE.W D4,4(A2)
        cyc(12); move_w(D{4}, Mem{cpu.a[2] + 4});
    AT(0x43F02):  // MOVE.W D5,6(A2)
        cyc(12); move_w(D{5}, Mem{cpu.a[2] + 6});
    AT(0x43F06):  // MOVEM.L (A7)+,D1-D7/A0/A2-A3
        movem_pop(kProjectSaved);
    AT(0x43F0A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
