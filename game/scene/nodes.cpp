// Sprite nodes: the search of an object's list, allocation from the free list,
// removal, the view-chain unlink, and the three remove statements.
//
// Map. Two routines go on out of line, in the free room before
// scene_alloc_node. PCs of the first and the last instruction:
//   $42F7A-$42F8E  scene_alloc_node_chain: the rest of scene_alloc_node,
//                  reached by BRA from $42FE6
//   $42F90-$42F98  scene_find_node_bound: the count of scene_find_node's
//                  walk in D4, a subroutine called at $42FFC
// Every walk of a list, and each remove statement's repeat, goes no further
// than the pool has nodes (the laid-out count at $4800C plus 3), so that a
// list that comes back on itself ends; each saves the register it counts in.
#include "game/scene/scene.h"
#include "machine/instr.h"

using namespace scene;
namespace res = scripts_layer;

// N, Z, V and C clear: "not found" and "no match".
static void clear_nzvc() { cpu.flag_n = cpu.flag_z = cpu.flag_v = cpu.flag_c = 0; }

// Each routine starts where the address plan puts it.
static_assert(kSceneAllocNode == 0x42FA8 && kSceneAllocNodeEnd == 0x42FE8);
static_assert(kSceneAllocNodeChain == 0x42F7A && kSceneAllocNodeChainEnd == 0x42F90);
static_assert(kSceneFindNode == 0x42FE8 && kSceneFindNodeEnd == 0x43028);
static_assert(kSceneFindNodeBound == 0x42F90 && kSceneFindNodeBoundEnd == 0x42FA0);
static_assert(kSceneFindViewNode == 0x43028 && kSceneFindViewNodeEnd == 0x43068);
static_assert(kSceneNextObjectNode == 0x43068 && kSceneNextObjectNodeEnd == 0x43098);
static_assert(kSceneNodeMatches == 0x43098 && kSceneNodeMatchesEnd == 0x430C8);
static_assert(kSceneRemoveNode == 0x430C8 && kSceneRemoveNodeEnd == 0x43128);
static_assert(kSceneUnlinkFromView == 0x43128 && kSceneUnlinkFromViewEnd == 0x43168);
static_assert(kOpRemoveLayerSprites == 0x43168 && kOpRemoveLayerSpritesEnd == 0x431A8);
static_assert(kOpRemoveViewSprites == 0x431A8 && kOpRemoveViewSpritesEnd == 0x431E8);
static_assert(kOpSetMirror == 0x431E8 && kOpSetMirrorEnd == 0x431F4);
static_assert(kOpClearMirror == 0x431F4 && kOpClearMirrorEnd == 0x43200);
static_assert(kOpToggleMirror == 0x43200 && kOpToggleMirrorEnd == 0x4320C);
static_assert(kOpRemoveAllSprites == 0x432CA && kOpRemoveAllSpritesEnd == 0x4331A);

// scene_alloc_node: a node from the free list, linked into the object's list
// between D2 and D1 and at the head of its view's chain; D1 := the node,
// D0 := the view's root node, A0 := global_vars.
// range $42FA8-$42FE8
void scene_alloc_node() {
    switch (cpu.pc) {
    AT(0x42FA8):  // MOVE.W $47CA0,D0
        cyc(16); move_w(mem_read16(res::kSpriteFreeList), D{0});
    AT(0x42FAE):  // BNE.S take
        cyc(10); if (cc_ne()) GOTO(0x42FB6);
    AT(0x42FB0):  // MOVEQ #10,D0
        cyc(4); move_l(kErrNoFreeNode, D{0});
    AT(0x42FB2):  // BRA.W $47848 (res_fatal_error)
        cyc(10); JUMP(res::kResFatalError);
    AT(0x42FB6):  // MOVE.W 4(A1,D0.W),$47CA0
        cyc(26); move_w(mem_read16(indexed(A{1}, D{0}, kNodeNextInObject)), Mem{res::kSpriteFreeList});
    AT(0x42FBE):  // TST.W D2
        cyc(4); tst(cpu.d[2], 2);
    AT(0x42FC0):  // BEQ.S head
        cyc(10); if (cc_eq()) GOTO(0x42FC8);
    AT(0x42FC2):  // MOVE.W D0,4(A1,D2.W)
        cyc(14); move_w(D{0}, Mem{indexed(A{1}, D{2}, kNodeNextInObject)});
    AT(0x42FC6):  // BRA.S link
        cyc(10); GOTO(0x42FCC);
    AT(0x42FC8):  // MOVE.W D0,-$18(A6)
        cyc(12); move_w(D{0}, Mem{cpu.a[6] + kObjSpriteList});
    AT(0x42FCC):  // MOVE.W D1,4(A1,D0.W)
        cyc(14); move_w(D{1}, Mem{indexed(A{1}, D{0}, kNodeNextInObject)});
    AT(0x42FD0):  // MOVE.W D0,D1
        cyc(4); move_w(D{0}, D{1});
    AT(0x42FD2):  // MOVE.W -$16(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjCurrentView), D{0});
    AT(0x42FD6):  // MOVE.W D0,2(A1,D1.W)
        cyc(14); move_w(D{0}, Mem{indexed(A{1}, D{1}, kNodeView)});
    AT(0x42FDA):  // MOVE.B $47C36,1(A1,D1.W)
        cyc(24); move_b(mem_read8(kSpriteLayer), Mem{indexed(A{1}, D{1}, kNodeLayer)});
    AT(0x42FE2):  // ST 0(A1,D1.W)
        cyc(18); mem_write8(indexed(A{1}, D{1}, kNodeState), kStateNew);
    AT(0x42FE6):  // BRA.S $42F7A (scene_alloc_node_chain)
        cyc(10); JUMP(kSceneAllocNodeChain);
    BAD_ENTRY();
    }
}

// scene_alloc_node_chain: the rest of scene_alloc_node, out of line: the new
// node goes to the head of the view's chain.
// range $42F7A-$42F90
void scene_alloc_node_chain() {
    switch (cpu.pc) {
    AT(0x42F7A):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x42F80):  // MOVE.W 2(A0,D0.W),D0
        cyc(14); move_w(mem_read16(indexed(A{0}, D{0}, kViewRootNode)), D{0});
    AT(0x42F84):  // MOVE.W 6(A1,D0.W),6(A1,D1.W)
        cyc(24); move_w(mem_read16(indexed(A{1}, D{0}, kNodeNextInView)), Mem{indexed(A{1}, D{1}, kNodeNextInView)});
    AT(0x42F8A):  // MOVE.W D1,6(A1,D0.W)
        cyc(14); move_w(D{1}, Mem{indexed(A{1}, D{0}, kNodeNextInView)});
    AT(0x42F8E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_find_node: the first node of the object's list with the current view
// and sprite_layer (Z set, D2 its predecessor), or the place where one would
// go (Z clear: D1 the node before which, D2 the node after which; 0 = end, head).
// On a list that comes back on itself the walk stops after as many nodes as
// the pool has, with Z clear at that place. D4 is saved for the count, which
// scene_find_node_bound sets.
// range $42FE8-$43028
void scene_find_node() {
    switch (cpu.pc) {
    AT(0x42FE8):  // MOVE.L D4,-(A7)
        cyc(14); push_l(D{4});
    AT(0x42FEA):  // MOVEQ #0,D2
        cyc(4); move_l(0, D{2});
    AT(0x42FEC):  // MOVE.W -$18(A6),D1
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjSpriteList), D{1});
    AT(0x42FF0):  // BEQ.S none
        cyc(10); if (cc_eq()) GOTO(0x43022);
    AT(0x42FF2):  // MOVE.W -$16(A6),D3
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjCurrentView), D{3});
    AT(0x42FF6):  // MOVE.B $47C36,D0
        cyc(16); move_b(mem_read8(kSpriteLayer), D{0});
    AT(0x42FFC):  // BSR.W scene_find_node_bound
        cyc(18); CALL(kSceneFindNodeBound, 0x43000);
    AT(0x43000):  // CMP.W 2(A1,D1.W),D3
        cyc(14); cmp(mem_read16(indexed(A{1}, D{1}, kNodeView)), cpu.d[3], 2);
    AT(0x43004):  // BLT.S step
        cyc(10); if (cc_lt()) GOTO(0x43016);
    AT(0x43006):  // BGT.S none
        cyc(10); if (cc_gt()) GOTO(0x43022);
    AT(0x43008):  // CMP.B 1(A1,D1.W),D0
        cyc(14); cmp(mem_read8(indexed(A{1}, D{1}, kNodeLayer)), cpu.d[0], 1);
    AT(0x4300C):  // BLT.S step
        cyc(10); if (cc_lt()) GOTO(0x43016);
    AT(0x4300E):  // BGT.S none
        cyc(10); if (cc_gt()) GOTO(0x43022);
    AT(0x43010):  // MOVEM.L (A7)+,D4
        movem_pop(reg_d(4));
    AT(0x43014):  // RTS
        cyc(16); RTS();
    AT(0x43016):  // MOVE.W D1,D2
        cyc(4); move_w(D{1}, D{2});
    AT(0x43018):  // MOVE.W 4(A1,D2.W),D1
        cyc(14); move_w(mem_read16(indexed(A{1}, D{2}, kNodeNextInObject)), D{1});
    AT(0x4301C):  // BEQ.S none
        cyc(10); if (cc_eq()) GOTO(0x43022);
    AT(0x4301E):  // DBF D4,loop
        cyc(10); if (dbf(D{4})) BACK_TO(0x43000);
    AT(0x43022):  // ANDI #$F0,CCR
        cyc(20); clear_nzvc();
    AT(0x43026):  // BRA.S done
        cyc(10); BACK_TO(0x43010);
    BAD_ENTRY();
    }
}

// scene_find_node_bound, out of line: D4 := the pool's nodes - 1 (for DBF),
// the count of scene_find_node's walk.
// range $42F90-$42FA0
void scene_find_node_bound() {
    switch (cpu.pc) {
    AT(0x42F90):  // MOVE.W $4800C,D4
        cyc(16); move_w(mem_read16(kLaidOutNodeCount), D{4});
    AT(0x42F96):  // ADDQ.W #2,D4
        cyc(4); add_w(2, D{4});
    AT(0x42F98):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_find_view_node: the same, matching the view alone; on a list that
// comes back on itself, the walk stops after as many nodes as the pool has,
// with Z clear at that place.
// range $43028-$43068
void scene_find_view_node() {
    switch (cpu.pc) {
    AT(0x43028):  // MOVEQ #0,D2
        cyc(4); move_l(0, D{2});
    AT(0x4302A):  // MOVE.W -$18(A6),D1
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjSpriteList), D{1});
    AT(0x4302E):  // BEQ.S none
        cyc(10); if (cc_eq()) GOTO(0x4305E);
    AT(0x43030):  // MOVE.W -$16(A6),D3
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjCurrentView), D{3});
    // The list, no further than the pool has nodes: on one that comes back
    // on itself the place is where the walk stops.
    AT(0x43034):  // MOVEM.L D4,-(A7)
        movem_push(reg_d(4));
    AT(0x43038):  // MOVE.W $4800C,D4
        cyc(16); move_w(mem_read16(kLaidOutNodeCount), D{4});
    AT(0x4303E):  // ADDQ.W #2,D4  (nodes - 1, for DBF)
        cyc(4); add_w(2, D{4});
    AT(0x43040):  // CMP.W 2(A1,D1.W),D3
        cyc(14); cmp(mem_read16(indexed(A{1}, D{1}, kNodeView)), cpu.d[3], 2);
    AT(0x43044):  // BLT.S step
        cyc(10); if (cc_lt()) GOTO(0x4304E);
    AT(0x43046):  // BGT.S none
        cyc(10); if (cc_gt()) GOTO(0x4305A);
    AT(0x43048):  // MOVEM.L (A7)+,D4
        movem_pop(reg_d(4));
    AT(0x4304C):  // RTS
        cyc(16); RTS();
    AT(0x4304E):  // MOVE.W D1,D2
        cyc(4); move_w(D{1}, D{2});
    AT(0x43050):  // MOVE.W 4(A1,D2.W),D1
        cyc(14); move_w(mem_read16(indexed(A{1}, D{2}, kNodeNextInObject)), D{1});
    AT(0x43054):  // BEQ.S none
        cyc(10); if (cc_eq()) GOTO(0x4305A);
    AT(0x43056):  // DBF D4,loop
        cyc(10); if (dbf(D{4})) BACK_TO(0x43040);
    AT(0x4305A):  // MOVEM.L (A7)+,D4
        movem_pop(reg_d(4));
    AT(0x4305E):  // ANDI #$F0,CCR
        cyc(20); clear_nzvc();
    AT(0x43062):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_next_object_node: D2 := D1, D1 := the next node of the list; Z set
// when it exists and has the current view and sprite_layer.
// range $43068-$43098
void scene_next_object_node() {
    switch (cpu.pc) {
    AT(0x43068):  // MOVE.W D1,D2
        cyc(4); move_w(D{1}, D{2});
    AT(0x4306A):  // MOVE.W 4(A1,D2.W),D1
        cyc(14); move_w(mem_read16(indexed(A{1}, D{2}, kNodeNextInObject)), D{1});
    AT(0x4306E):  // BNE.W $43098 (scene_node_matches)
        cyc(10); if (cc_ne()) JUMP(kSceneNodeMatches);
    AT(0x43072):  // ANDI #$F0,CCR
        cyc(20); clear_nzvc();
    AT(0x43076):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_node_matches: Z set when node D1 has the current view and sprite_layer.
// range $43098-$430C8
void scene_node_matches() {
    switch (cpu.pc) {
    AT(0x43098):  // MOVE.W -$16(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjCurrentView), D{0});
    AT(0x4309C):  // CMP.W 2(A1,D1.W),D0
        cyc(14); cmp(mem_read16(indexed(A{1}, D{1}, kNodeView)), cpu.d[0], 2);
    AT(0x430A0):  // BNE.S no
        cyc(10); if (cc_ne()) GOTO(0x430B0);
    AT(0x430A2):  // MOVE.B $47C36,D0
        cyc(16); move_b(mem_read8(kSpriteLayer), D{0});
    AT(0x430A8):  // CMP.B 1(A1,D1.W),D0
        cyc(14); cmp(mem_read8(indexed(A{1}, D{1}, kNodeLayer)), cpu.d[0], 1);
    AT(0x430AC):  // BNE.S no
        cyc(10); if (cc_ne()) GOTO(0x430B0);
    AT(0x430AE):  // RTS
        cyc(16); RTS();
    AT(0x430B0):  // ANDI #$F0,CCR
        cyc(20); clear_nzvc();
    AT(0x430B4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_remove_node: node D1 (predecessor D2) leaves the object's list; a drawn
// or changed node becomes erase and stays in its chain, a never-drawn one goes
// back to the free list at once. D1 := the node now after D2.
// range $430C8-$43128
void scene_remove_node() {
    switch (cpu.pc) {
    AT(0x430C8):  // TST.B 0(A1,D1.W)
        cyc(14); tst(mem_read8(indexed(A{1}, D{1}, kNodeState)), 1);
    AT(0x430CC):  // BMI.S never
        cyc(10); if (cc_mi()) GOTO(0x430D8);
    AT(0x430CE):  // MOVE.B #1,0(A1,D1.W)
        cyc(18); move_b(kStateErase, Mem{indexed(A{1}, D{1}, kNodeState)});
    AT(0x430D4):  // BSR.S unlink
        cyc(18); CALL_BACK(0x430FC, 0x430D6);
    AT(0x430D6):  // BRA.S after
        cyc(10); GOTO(0x430EC);
    AT(0x430D8):  // BSR.S unlink
        cyc(18); CALL_BACK(0x430FC, 0x430DA);
    AT(0x430DA):  // MOVE.W $47CA0,4(A1,D1.W)
        cyc(26); move_w(mem_read16(res::kSpriteFreeList), Mem{indexed(A{1}, D{1}, kNodeNextInObject)});
    AT(0x430E2):  // MOVE.W D1,$47CA0
        cyc(16); move_w(D{1}, Mem{res::kSpriteFreeList});
    AT(0x430E8):  // BSR.W $43128 (scene_unlink_from_view)
        cyc(18); CALL(kSceneUnlinkFromView, 0x430EC);
    AT(0x430EC):  // TST.W D2
        cyc(4); tst(cpu.d[2], 2);
    AT(0x430EE):  // BNE.S behind
        cyc(10); if (cc_ne()) GOTO(0x430F6);
    AT(0x430F0):  // MOVE.W -$18(A6),D1
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjSpriteList), D{1});
    AT(0x430F4):  // RTS
        cyc(16); RTS();
    AT(0x430F6):  // MOVE.W 4(A1,D2.W),D1
        cyc(14); move_w(mem_read16(indexed(A{1}, D{2}, kNodeNextInObject)), D{1});
    AT(0x430FA):  // RTS
        cyc(16); RTS();
    // Out of the object's list: D2's link (or sprite_list) := D1's link.
    AT(0x430FC):  // MOVE.W 4(A1,D1.W),D0
        cyc(14); move_w(mem_read16(indexed(A{1}, D{1}, kNodeNextInObject)), D{0});
    AT(0x43100):  // TST.W D2
        cyc(4); tst(cpu.d[2], 2);
    AT(0x43102):  // BNE.S linked
        cyc(10); if (cc_ne()) GOTO(0x4310A);
    AT(0x43104):  // MOVE.W D0,-$18(A6)
        cyc(12); move_w(D{0}, Mem{cpu.a[6] + kObjSpriteList});
    AT(0x43108):  // RTS
        cyc(16); RTS();
    AT(0x4310A):  // MOVE.W D0,4(A1,D2.W)
        cyc(14); move_w(D{0}, Mem{indexed(A{1}, D{2}, kNodeNextInObject)});
    AT(0x4310E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// scene_unlink_from_view: node D1 leaves the chain of its view. A node that is
// not in that chain changes nothing: the walk stops at the chain's end, or
// after as many nodes as the pool has, on a chain that comes back on itself.
// D0 and A0 change.
// range $43128-$43168
void scene_unlink_from_view() {
    switch (cpu.pc) {
    AT(0x43128):  // MOVEM.L D3,-(A7)
        movem_push(reg_d(3));
    AT(0x4312C):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x43132):  // MOVE.W 2(A1,D1.W),D0
        cyc(14); move_w(mem_read16(indexed(A{1}, D{1}, kNodeView)), D{0});
    AT(0x43136):  // MOVE.W 2(A0,D0.W),D0
        cyc(14); move_w(mem_read16(indexed(A{0}, D{0}, kViewRootNode)), D{0});
    AT(0x4313A):  // MOVE.W $4800C,D3
        cyc(16); move_w(mem_read16(kLaidOutNodeCount), D{3});
    AT(0x43140):  // ADDQ.W #2,D3  (nodes - 1, for DBF)
        cyc(4); add_w(2, D{3});
    AT(0x43142):  // CMP.W 6(A1,D0.W),D1
        cyc(14); cmp(mem_read16(indexed(A{1}, D{0}, kNodeNextInView)), cpu.d[1], 2);
    AT(0x43146):  // BEQ.S found
        cyc(10); if (cc_eq()) GOTO(0x43158);
    AT(0x43148):  // MOVE.W 6(A1,D0.W),D0
        cyc(14); move_w(mem_read16(indexed(A{1}, D{0}, kNodeNextInView)), D{0});
    AT(0x4314C):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x43152);
    AT(0x4314E):  // DBF D3,loop
        cyc(10); if (dbf(D{3})) BACK_TO(0x43142);
    AT(0x43152):  // MOVEM.L (A7)+,D3
        movem_pop(reg_d(3));
    AT(0x43156):  // RTS
        cyc(16); RTS();
    AT(0x43158):  // MOVE.W 6(A1,D1.W),6(A1,D0.W)
        cyc(24); move_w(mem_read16(indexed(A{1}, D{1}, kNodeNextInView)), Mem{indexed(A{1}, D{0}, kNodeNextInView)});
    AT(0x4315E):  // BRA.S done
        cyc(10); GOTO(0x43152);
    BAD_ENTRY();
    }
}

// op_remove_layer_sprites: E; sprite_layer := its low byte, and every node of
// the object's list with the current view and that layer is removed: the
// search and the removal are repeated no more often than the pool has nodes
// (D4 is saved for the count).
// range $43168-$431A8
void op_remove_layer_sprites() {
    switch (cpu.pc) {
    AT(0x43168):  // BSR.W $45EB8 (vm_eval_next)
        cyc(18); CALL(kVmEvalNext, 0x4316C);
    AT(0x4316C):  // MOVE.B D7,$47C36
        cyc(16); move_b(D{7}, Mem{kSpriteLayer});
    AT(0x43172):  // MOVEA.L $47C9C,A1
        cyc(20); cpu.a[1] = mem_read32(res::kSpritePool);
    AT(0x43178):  // MOVEM.L D4,-(A7)
        movem_push(reg_d(4));
    AT(0x4317C):  // MOVE.W $4800C,D4
        cyc(16); move_w(mem_read16(kLaidOutNodeCount), D{4});
    AT(0x43182):  // ADDQ.W #2,D4  (nodes - 1, for DBF)
        cyc(4); add_w(2, D{4});
    AT(0x43184):  // BSR.W $42FE8 (scene_find_node)
        cyc(18); CALL(kSceneFindNode, 0x43188);
    AT(0x43188):  // BNE.S done
        cyc(10); if (cc_ne()) GOTO(0x43192);
    AT(0x4318A):  // BSR.W $430C8 (scene_remove_node)
        cyc(18); CALL(kSceneRemoveNode, 0x4318E);
    AT(0x4318E):  // DBF D4,loop
        cyc(10); if (dbf(D{4})) BACK_TO(0x43184);
    AT(0x43192):  // MOVEM.L (A7)+,D4
        movem_pop(reg_d(4));
    AT(0x43196):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_remove_view_sprites: every node of the object's list with the current
// view, from the first one on, no more than the pool has nodes (D4 is saved
// for the count).
// range $431A8-$431E8
void op_remove_view_sprites() {
    switch (cpu.pc) {
    AT(0x431A8):  // MOVEA.L $47C9C,A1
        cyc(20); cpu.a[1] = mem_read32(res::kSpritePool);
    AT(0x431AE):  // MOVEM.L D4,-(A7)
        movem_push(reg_d(4));
    AT(0x431B2):  // BSR.W $43028 (scene_find_view_node)
        cyc(18); CALL(kSceneFindViewNode, 0x431B6);
    AT(0x431B6):  // BNE.S done
        cyc(10); if (cc_ne()) GOTO(0x431D6);
    AT(0x431B8):  // MOVE.W $4800C,D4
        cyc(16); move_w(mem_read16(kLaidOutNodeCount), D{4});
    AT(0x431BE):  // ADDQ.W #2,D4  (nodes - 1, for DBF)
        cyc(4); add_w(2, D{4});
    AT(0x431C0):  // BSR.W $430C8 (scene_remove_node)
        cyc(18); CALL(kSceneRemoveNode, 0x431C4);
    AT(0x431C4):  // TST.W D1
        cyc(4); tst(cpu.d[1], 2);
    AT(0x431C6):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x431D6);
    AT(0x431C8):  // MOVE.W -$16(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjCurrentView), D{0});
    AT(0x431CC):  // CMP.W 2(A1,D1.W),D0
        cyc(14); cmp(mem_read16(indexed(A{1}, D{1}, kNodeView)), cpu.d[0], 2);
    AT(0x431D0):  // BNE.S done
        cyc(10); if (cc_ne()) GOTO(0x431D6);
    AT(0x431D2):  // DBF D4,loop
        cyc(10); if (dbf(D{4})) BACK_TO(0x431C0);
    AT(0x431D6):  // MOVEM.L (A7)+,D4
        movem_pop(reg_d(4));
    AT(0x431DA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_mirror, op_clear_mirror, op_toggle_mirror: the object's mirrored byte.
// range $431E8-$431F4
void op_set_mirror() {
    switch (cpu.pc) {
    AT(0x431E8):  // MOVE.B #1,-3(A6)
        cyc(16); move_b(1, Mem{cpu.a[6] + kObjMirrored});
    AT(0x431EE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $431F4-$43200
void op_clear_mirror() {
    switch (cpu.pc) {
    AT(0x431F4):  // CLR.B -3(A6)
        cyc(16); move_b(0, Mem{cpu.a[6] + kObjMirrored});
    AT(0x431F8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $43200-$4320C
void op_toggle_mirror() {
    switch (cpu.pc) {
    AT(0x43200):  // BCHG #0,-3(A6)
        cyc(20); mem_write8(cpu.a[6] + kObjMirrored, mem_read8(cpu.a[6] + kObjMirrored) ^ 1);
    AT(0x43206):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_remove_all_sprites: every node of the object at A6 (also the object kill's
// way of giving up an object's sprites). Ends with D1 = D2 = 0. The head is
// removed no more often than the pool has nodes (D4 is saved for the count);
// on a list that comes back on itself sprite_list is then cleared, as at the
// list's end.
// range $432CA-$4331A
void op_remove_all_sprites() {
    switch (cpu.pc) {
    AT(0x432CA):  // MOVEA.L $47C9C,A1
        cyc(20); cpu.a[1] = mem_read32(res::kSpritePool);
    AT(0x432D0):  // MOVEQ #0,D2
        cyc(4); move_l(0, D{2});
    AT(0x432D2):  // MOVEM.L D4,-(A7)
        movem_push(reg_d(4));
    AT(0x432D6):  // MOVE.W $4800C,D4
        cyc(16); move_w(mem_read16(kLaidOutNodeCount), D{4});
    AT(0x432DC):  // ADDQ.W #2,D4  (nodes - 1, for DBF)
        cyc(4); add_w(2, D{4});
    AT(0x432DE):  // MOVE.W -$18(A6),D1
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjSpriteList), D{1});
    AT(0x432E2):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x432F2);
    AT(0x432E4):  // BSR.W $430C8 (scene_remove_node)
        cyc(18); CALL(kSceneRemoveNode, 0x432E8);
    AT(0x432E8):  // DBF D4,loop
        cyc(10); if (dbf(D{4})) BACK_TO(0x432DE);
    AT(0x432EC):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x432EE):  // MOVE.W D1,-$18(A6)
        cyc(12); move_w(D{1}, Mem{cpu.a[6] + kObjSpriteList});
    AT(0x432F2):  // MOVEM.L (A7)+,D4
        movem_pop(reg_d(4));
    AT(0x432F6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
