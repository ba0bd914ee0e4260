// Object motion and sprite attributes: the attribute statements, the position
// and direction statements, the scheduler's bracket that moves an object's
// nodes after its run, and the camera step of a view.
#include "game/scene/scene.h"
#include "machine/instr.h"

using namespace scene;
namespace res = scripts_layer;

// Each routine starts where the address plan puts it.
static_assert(kOpSetSpriteGroup == 0x42D6A && kOpSetSpriteGroupEnd == 0x42D7E);
static_assert(kOpSetSpriteScale == 0x42D7E && kOpSetSpriteScaleEnd == 0x42DA6);
static_assert(kOpPerspectiveSprites == 0x42DA6 && kOpPerspectiveSpritesEnd == 0x42DB6);
static_assert(kOpFlatSprites == 0x42DB6 && kOpFlatSpritesEnd == 0x42DC6);
static_assert(kOpSetSpriteSnap == 0x42DC6 && kOpSetSpriteSnapEnd == 0x42E06);
static_assert(kOpSetSpriteSortKey == 0x42E06 && kOpSetSpriteSortKeyEnd == 0x42E1A);
static_assert(kOpSetPosition == 0x495A2 && kOpSetPositionEnd == 0x495D2);
static_assert(kOpMoveBy == 0x495D2 && kOpMoveByEnd == 0x49622);
static_assert(kOpApplyVelocity == 0x49622 && kOpApplyVelocityEnd == 0x49662);
static_assert(kOpMoveByHotspot == 0x49662 && kOpMoveByHotspotEnd == 0x496A2);
static_assert(kOpSetDirection == 0x496A2 && kOpSetDirectionEnd == 0x496D2);
static_assert(kSceneSaveObjectPosition == 0x496D2 && kSceneSaveObjectPositionEnd == 0x496F6);
static_assert(kSceneMoveObjectNodes == 0x496F6 && kSceneMoveObjectNodesEnd == 0x49766);
static_assert(kSceneCameraStep == 0x49766 && kSceneCameraStepEnd == 0x497D6);
static_assert(kSceneRotateVelocity == 0x497D6 && kSceneRotateVelocityEnd == 0x49816);

// op_set_sprite_group: E, the redraw group of the object's later sprites.
// range $42D6A-$42D7E
void op_set_sprite_group() {
    switch (cpu.pc) {
    AT(0x42D6A):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42D6E);
    AT(0x42D6E):  // MOVE.W D7,-$2A(A6)
        cyc(12); move_w(D{7}, Mem{cpu.a[6] + kObjSpriteGroup});
    AT(0x42D72):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_sprite_scale: E E, the scale shift and the level bias.
// range $42D7E-$42DA6
void op_set_sprite_scale() {
    switch (cpu.pc) {
    AT(0x42D7E):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42D82);
    AT(0x42D82):  // MOVE.B D7,-$26(A6)
        cyc(12); move_b(D{7}, Mem{cpu.a[6] + kObjScaleShift});
    AT(0x42D86):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42D8A);
    AT(0x42D8A):  // MOVE.B D7,-$27(A6)
        cyc(12); move_b(D{7}, Mem{cpu.a[6] + kObjLevelBias});
    AT(0x42D8E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_perspective_sprites, op_flat_sprites: the object's later sprites.
// range $42DA6-$42DB6
void op_perspective_sprites() {
    switch (cpu.pc) {
    AT(0x42DA6):  // CLR.B -$25(A6)
        cyc(16); move_b(0, Mem{cpu.a[6] + kObjFlatSprites});
    AT(0x42DAA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $42DB6-$42DC6
void op_flat_sprites() {
    switch (cpu.pc) {
    AT(0x42DB6):  // ST -$25(A6)
        cyc(16); mem_write8(cpu.a[6] + kObjFlatSprites, 0xFF);
    AT(0x42DBA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_sprite_snap: E E; the snap shift is the number of the highest set bit
// among bits 1 to 4 of the first value (0 when none), the snap level the second.
// range $42DC6-$42E06
void op_set_sprite_snap() {
    switch (cpu.pc) {
    AT(0x42DC6):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42DCA);
    AT(0x42DCA):  // MOVEQ #4,D0
        cyc(4); move_l(4, D{0});
    AT(0x42DCC):  // BTST D0,D7
        cyc(6); btst(cpu.d[0] & 31, cpu.d[7]);
    AT(0x42DCE):  // BNE.S found
        cyc(10); if (cc_ne()) GOTO(0x42DD4);
    AT(0x42DD0):  // SUBQ.W #1,D0
        cyc(4); sub_w(1, D{0});
    AT(0x42DD2):  // BNE.S bit
        cyc(10); if (cc_ne()) BACK_TO(0x42DCC);
    AT(0x42DD4):  // MOVE.B D0,-$2C(A6)
        cyc(12); move_b(D{0}, Mem{cpu.a[6] + kObjSnapShift});
    AT(0x42DD8):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42DDC);
    AT(0x42DDC):  // MOVE.B D7,-$2D(A6)
        cyc(12); move_b(D{7}, Mem{cpu.a[6] + kObjSnapLevel});
    AT(0x42DE0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_sprite_sort_key: E, the second key of the depth sort.
// range $42E06-$42E1A
void op_set_sprite_sort_key() {
    switch (cpu.pc) {
    AT(0x42E06):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42E0A);
    AT(0x42E0A):  // MOVE.B D7,-$2B(A6)
        cyc(12); move_b(D{7}, Mem{cpu.a[6] + kObjSortKey});
    AT(0x42E0E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_position: E E E; each coordinate is stored before the next is read.
// range $495A2-$495D2
void op_set_position() {
    switch (cpu.pc) {
    AT(0x495A2):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x495A6);
    AT(0x495A6):  // MOVE.W D7,(A6)
        cyc(8); move_w(D{7}, Mem{cpu.a[6] + kObjPosX});
    AT(0x495A8):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x495AC);
    AT(0x495AC):  // MOVE.W D7,2(A6)
        cyc(12); move_w(D{7}, Mem{cpu.a[6] + kObjPosY});
    AT(0x495B0):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x495B4);
    AT(0x495B4):  // MOVE.W D7,4(A6)
        cyc(12); move_w(D{7}, Mem{cpu.a[6] + kObjPosZ});
    AT(0x495B8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_move_by: E E E added to the position.
// range $495D2-$49622
void op_move_by() {
    switch (cpu.pc) {
    AT(0x495D2):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x495D6);
    AT(0x495D6):  // ADD.W D7,(A6)
        cyc(12); add_w(D{7}, Mem{cpu.a[6] + kObjPosX});
    AT(0x495D8):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x495DC);
    AT(0x495DC):  // ADD.W D7,2(A6)
        cyc(16); add_w(D{7}, Mem{cpu.a[6] + kObjPosY});
    AT(0x495E0):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x495E4);
    AT(0x495E4):  // ADD.W D7,4(A6)
        cyc(16); add_w(D{7}, Mem{cpu.a[6] + kObjPosZ});
    AT(0x495E8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_apply_velocity: the three velocity bytes added to the position.
// range $49622-$49662
void op_apply_velocity() {
    switch (cpu.pc) {
    AT(0x49622):  // MOVE.B 9(A6),D0
        cyc(12); move_b(mem_read8(cpu.a[6] + kObjVelocity), D{0});
    AT(0x49626):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x49628):  // ADD.W D0,(A6)
        cyc(12); add_w(D{0}, Mem{cpu.a[6] + kObjPosX});
    AT(0x4962A):  // MOVE.B 10(A6),D0
        cyc(12); move_b(mem_read8(cpu.a[6] + kObjVelocity + 1), D{0});
    AT(0x4962E):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x49630):  // ADD.W D0,2(A6)
        cyc(16); add_w(D{0}, Mem{cpu.a[6] + kObjPosY});
    AT(0x49634):  // MOVE.B 11(A6),D0
        cyc(12); move_b(mem_read8(cpu.a[6] + kObjVelocity + 2), D{0});
    AT(0x49638):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x4963A):  // ADD.W D0,4(A6)
        cyc(16); add_w(D{0}, Mem{cpu.a[6] + kObjPosZ});
    AT(0x4963E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_move_by_hotspot: E, a shape of the object's script; the position moves by
// its hotspot.
// range $49662-$496A2
void op_move_by_hotspot() {
    switch (cpu.pc) {
    AT(0x49662):  // BSR.W $43F78 (coll_read_hotspot)
        cyc(18); CALL(kCollReadHotspot, 0x49666);
    AT(0x49666):  // ADD.W D0,(A6)
        cyc(12); add_w(D{0}, Mem{cpu.a[6] + kObjPosX});
    AT(0x49668):  // ADD.W D1,2(A6)
        cyc(16); add_w(D{1}, Mem{cpu.a[6] + kObjPosY});
    AT(0x4966C):  // ADD.W D2,4(A6)
        cyc(16); add_w(D{2}, Mem{cpu.a[6] + kObjPosZ});
    AT(0x49670):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_direction: E, an entry number; the velocity := that entry of the
// object's direction table (default_directions when it has none).
// range $496A2-$496D2
void op_set_direction() {
    switch (cpu.pc) {
    AT(0x496A2):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x496A6);
    AT(0x496A6):  // MOVE.W -$20(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjDirectionTable), D{0});
    AT(0x496AA):  // BNE.S own
        cyc(10); if (cc_ne()) GOTO(0x496B4);
    AT(0x496AC):  // LEA $47D9D,A0
        cyc(12); cpu.a[0] = kDefaultDirections;
    AT(0x496B2):  // BRA.S entry
        cyc(10); GOTO(0x496BA);
    AT(0x496B4):  // MOVEA.L -$14(A6),A0
        cyc(16); cpu.a[0] = mem_read32(cpu.a[6] + kObjScriptHeader);
    AT(0x496B8):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x496BA):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x496BC):  // ADD.W D0,D0
        cyc(4); add_w(D{0}, D{0});
    AT(0x496BE):  // ADD.W D7,D0
        cyc(4); add_w(D{7}, D{0});
    AT(0x496C0):  // LEA 1(A0,D0.W),A0
        cyc(12); cpu.a[0] = indexed(A{0}, D{0}, 1);
    AT(0x496C4):  // MOVE.B (A0)+,9(A6)
        cyc(16); move_b(read8_postinc(A{0}), Mem{cpu.a[6] + kObjVelocity});
    AT(0x496C8):  // MOVE.B (A0)+,10(A6)
        cyc(16); move_b(read8_postinc(A{0}), Mem{cpu.a[6] + kObjVelocity + 1});
    AT(0x496CC):  // MOVE.B (A0)+,11(A6)
        cyc(16); move_b(read8_postinc(A{0}), Mem{cpu.a[6] + kObjVelocity + 2});
    AT(0x496D0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_save_object_position: sprite_base_position := the position of the
// object at A6 (two longs: the word after it gets the room).
// range $496D2-$496F6
void scene_save_object_position() {
    switch (cpu.pc) {
    AT(0x496D2):  // MOVE.L (A6),$47C38
        cyc(28); move_l(mem_read32(cpu.a[6] + kObjPosX), Mem{kSpriteBasePosition});
    AT(0x496D8):  // MOVE.L 4(A6),$47C3C
        cyc(32); move_l(mem_read32(cpu.a[6] + kObjPosZ), Mem{kSpriteBasePosition + 4});
    AT(0x496E0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_move_object_nodes: after a run, every node of the object's list moves
// by the distance the object moved, and the drawn ones become changed. The
// list is walked no further than the pool has nodes: one that comes back on
// itself is left there.
// range $496F6-$49766
void scene_move_object_nodes() {
    switch (cpu.pc) {
    AT(0x496F6):  // MOVEM.L D0-D4/A1,-(A7)
        movem_push(reg_d(0)|reg_d(1)|reg_d(2)|reg_d(3)|reg_d(4)|reg_a(1));
    AT(0x496FA):  // MOVE.W (A6),D1
        cyc(8); move_w(mem_read16(cpu.a[6] + kObjPosX), D{1});
    AT(0x496FC):  // SUB.W $47C38,D1
        cyc(16); sub_w(mem_read16(kSpriteBasePosition), D{1});
    AT(0x49702):  // MOVE.W 2(A6),D2
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjPosY), D{2});
    AT(0x49706):  // SUB.W $47C3A,D2
        cyc(16); sub_w(mem_read16(kSpriteBasePosition + 2), D{2});
    AT(0x4970C):  // MOVE.W 4(A6),D3
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjPosZ), D{3});
    AT(0x49710):  // SUB.W $47C3C,D3
        cyc(16); sub_w(mem_read16(kSpriteBasePosition + 4), D{3});
    AT(0x49716):  // MOVE.W D1,D0
        cyc(4); move_w(D{1}, D{0});
    AT(0x49718):  // OR.W D2,D0
        cyc(4); move_w(cpu.d[0]|cpu.d[2], D{0});
    AT(0x4971A):  // OR.W D3,D0
        cyc(4); move_w(cpu.d[0]|cpu.d[3], D{0});
    AT(0x4971C):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x49754);
    AT(0x4971E):  // MOVEA.L $47C9C,A1
        cyc(20); cpu.a[1] = mem_read32(res::kSpritePool);
    AT(0x49724):  // MOVE.W $4800C,D4
        cyc(16); move_w(mem_read16(kLaidOutNodeCount), D{4});
    AT(0x4972A):  // ADDQ.W #2,D4  (nodes - 1, for DBF)
        cyc(4); add_w(2, D{4});
    AT(0x4972C):  // MOVE.W -$18(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjSpriteList), D{0});
    AT(0x49730):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x49754);
    AT(0x49732):  // TST.B 0(A1,D0.W)
        cyc(14); tst(mem_read8(indexed(A{1}, D{0}, kNodeState)), 1);
    AT(0x49736):  // BNE.S shift
        cyc(10); if (cc_ne()) GOTO(0x4973E);
    AT(0x49738):  // MOVE.B #2,0(A1,D0.W)
        cyc(18); move_b(kStateChanged, Mem{indexed(A{1}, D{0}, kNodeState)});
    AT(0x4973E):  // ADD.W D1,$16(A1,D0.W)
        cyc(18); add_w(D{1}, Mem{indexed(A{1}, D{0}, kNodeX)});
    AT(0x49742):  // ADD.W D2,$18(A1,D0.W)
        cyc(18); add_w(D{2}, Mem{indexed(A{1}, D{0}, kNodeY)});
    AT(0x49746):  // ADD.W D3,$1A(A1,D0.W)
        cyc(18); add_w(D{3}, Mem{indexed(A{1}, D{0}, kNodeZ)});
    AT(0x4974A):  // MOVE.W 4(A1,D0.W),D0
        cyc(14); move_w(mem_read16(indexed(A{1}, D{0}, kNodeNextInObject)), D{0});
    AT(0x4974E):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x49754);
    AT(0x49750):  // DBF D4,loop
        cyc(10); if (dbf(D{4})) BACK_TO(0x49732);
    AT(0x49754):  // MOVEM.L (A7)+,D0-D4/A1
        movem_pop(reg_d(0)|reg_d(1)|reg_d(2)|reg_d(3)|reg_d(4)|reg_a(1));
    AT(0x49758):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_camera_step: A2 = a view, A1 = sprite_pool, D3 = its root node; the
// camera moves by the move vector, the view's drawn nodes become changed and
// reproject is cleared. D1, D4, D5 and D6 change.
// range $49766-$497D6
void scene_camera_step() {
    switch (cpu.pc) {
    AT(0x49766):  // MOVE.W $2A(A2),D4
        cyc(12); move_w(mem_read16(cpu.a[2] + kViewMoveX), D{4});
    AT(0x4976A):  // ADD.W D4,$16(A2)
        cyc(16); add_w(D{4}, Mem{cpu.a[2] + kViewCameraX});
    AT(0x4976E):  // MOVE.W $2C(A2),D5
        cyc(12); move_w(mem_read16(cpu.a[2] + kViewMoveY), D{5});
    AT(0x49772):  // ADD.W D5,$18(A2)
        cyc(16); add_w(D{5}, Mem{cpu.a[2] + kViewCameraY});
    AT(0x49776):  // MOVE.W $2E(A2),D6
        cyc(12); move_w(mem_read16(cpu.a[2] + kViewMoveZ), D{6});
    AT(0x4977A):  // ADD.W D6,$1A(A2)
        cyc(16); add_w(D{6}, Mem{cpu.a[2] + kViewCameraZ});
    // The chain, no further than the pool has nodes: a chain that comes
    // back on itself is left there.
    AT(0x4977E):  // MOVE.W D3,D1
        cyc(4); move_w(D{3}, D{1});
    AT(0x49780):  // MOVE.W $4800C,D4
        cyc(16); move_w(mem_read16(kLaidOutNodeCount), D{4});
    AT(0x49786):  // ADDQ.W #2,D4  (nodes - 1, for DBF)
        cyc(4); add_w(2, D{4});
    AT(0x49788):  // MOVE.W 6(A1,D1.W),D1
        cyc(14); move_w(mem_read16(indexed(A{1}, D{1}, kNodeNextInView)), D{1});
    AT(0x4978C):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x4979E);
    AT(0x4978E):  // TST.B 0(A1,D1.W)
        cyc(14); tst(mem_read8(indexed(A{1}, D{1}, kNodeState)), 1);
    AT(0x49792):  // BNE.S next
        cyc(10); if (cc_ne()) GOTO(0x4979A);
    AT(0x49794):  // MOVE.B #2,0(A1,D1.W)
        cyc(18); move_b(kStateChanged, Mem{indexed(A{1}, D{1}, kNodeState)});
    AT(0x4979A):  // DBF D4,loop
        cyc(10); if (dbf(D{4})) BACK_TO(0x49788);
    AT(0x4979E):  // BCLR #7,(A2)
        cyc(16); mem_write8(cpu.a[2], mem_read8(cpu.a[2]) & ~kViewReproject);
    AT(0x497A2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_rotate_velocity: reached by nothing; three operands, then the velocity
// through the empty rotation hook and back.
// range $497D6-$49816
void scene_rotate_velocity() {
    switch (cpu.pc) {
    AT(0x497D6):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x497DA);
    AT(0x497DA):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x497DC):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x497E0);
    AT(0x497E0):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x497E2):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x497E6);
    AT(0x497E6):  // ADDQ.L #4,A7
        cyc(8); cpu.a[7] += 4;
    AT(0x497E8):  // MOVE.B 9(A6),D1
        cyc(12); move_b(mem_read8(cpu.a[6] + kObjVelocity), D{1});
    AT(0x497EC):  // EXT.W D1
        cyc(4); ext_w(D{1});
    AT(0x497EE):  // MOVE.B 10(A6),D2
        cyc(12); move_b(mem_read8(cpu.a[6] + kObjVelocity + 1), D{2});
    AT(0x497F2):  // EXT.W D2
        cyc(4); ext_w(D{2});
    AT(0x497F4):  // MOVE.B 11(A6),D3
        cyc(12); move_b(mem_read8(cpu.a[6] + kObjVelocity + 2), D{3});
    AT(0x497F8):  // EXT.W D3
        cyc(4); ext_w(D{3});
    AT(0x497FA):  // JSR $40436 (scene_rotate_hook)
        cyc(20); CALL(kSceneRotateHook, 0x49800);
    AT(0x49800):  // MOVE.B D1,9(A6)
        cyc(12); move_b(D{1}, Mem{cpu.a[6] + kObjVelocity});
    AT(0x49804):  // MOVE.B D2,10(A6)
        cyc(12); move_b(D{2}, Mem{cpu.a[6] + kObjVelocity + 1});
    AT(0x49808):  // MOVE.B D3,11(A6)
        cyc(12); move_b(D{3}, Mem{cpu.a[6] + kObjVelocity + 2});
    AT(0x4980C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
