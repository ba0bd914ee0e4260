// The compositor's node helpers: the bounding box of a redraw, gathered from
// the drawn rectangles of nodes, and the insertion of a node into its view's
// chain in drawing order.
#include "game/scene/compositor.h"
#include "game/scene/scene.h"
#include "machine/instr.h"

using namespace frame;
using scene::kLaidOutNodeCount;

// Each routine starts where the address plan puts it.
static_assert(kSceneBboxReset == 0x43AE4 && kSceneBboxResetEnd == 0x43B00);
static_assert(kSceneBboxAddNode == 0x43B00 && kSceneBboxAddNodeEnd == 0x43B40);
static_assert(kSceneBboxGrow == 0x43BB0 && kSceneBboxGrowEnd == 0x43BE0 && kSceneSortInsertEnd <= kSceneBboxGrow);
static_assert(kSceneSortInsert == 0x43B40 && kSceneSortInsertEnd == 0x43BB0);

// A1 = sprite_pool, D1 = a node: D4 := its group; the bounding box empty.
// range $43AE4-$43B00
void scene_bbox_reset() {
    switch (cpu.pc) {
    AT(0x43AE4):  // MOVE.W $1E(A1,D1.W),D4
        cyc(14); move_w(mem_read16(cpu.a[1] + sext16(cpu.d[1]) + kNodeGroup), D{4});
    AT(0x43AE8):  // MOVE.L #$7FFF7FFF,clipped_rect
        cyc(28); move_l(0x7FFF7FFF, Mem{kClippedRect});
    AT(0x43AF2):  // MOVE.L #$80008000,clipped_rect+4
        cyc(28); move_l(0x80008000u, Mem{kClippedRect + 4});
    AT(0x43AFC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A1 = sprite_pool, D1 = a node: unless its drawn depth is negative, the
// bounding box grows to take in its drawn rectangle. D0 and A0 change.
// range $43B00-$43B40
void scene_bbox_add_node() {
    switch (cpu.pc) {
    AT(0x43B00):  // LEA 0(A1,D1.W),A0
        cyc(12); cpu.a[0] = cpu.a[1] + sext16(cpu.d[1]);
    AT(0x43B04):  // TST.W $10(A0)
        cyc(12); tst(mem_read16(cpu.a[0] + kNodeDrawnDepth), 2);
    AT(0x43B08):  // BMI.S return
        cyc(10); if (cc_mi()) GOTO(0x43B30);
    AT(0x43B0A):  // MOVEM.L D2-D5,-(A7)
        movem_push(reg_d(2) | reg_d(3) | reg_d(4) | reg_d(5));
    AT(0x43B0E):  // MOVEM.W $C(A0),D2-D3  (drawn_x, drawn_y)
        cyc(20);
        cpu.d[2] = sext16(mem_read16(cpu.a[0] + kNodeDrawnX));
        cpu.d[3] = sext16(mem_read16(cpu.a[0] + kNodeDrawnX + 2));
    AT(0x43B14):  // MOVE.L 8(A0),D0
        cyc(16); move_l(mem_read32(cpu.a[0] + kNodeDrawnImage), D{0});
    AT(0x43B18):  // ANDI.L #$FFFFFF,D0
        cyc(16); move_l(cpu.d[0] & 0xFFFFFF, D{0});
    AT(0x43B1E):  // MOVEA.L D0,A0
        cyc(4); cpu.a[0] = cpu.d[0];
    AT(0x43B20):  // ADDA.L (A0),A0  (the slot's ImageRecord)
        cyc(14); cpu.a[0] += mem_read32(cpu.a[0]);
    AT(0x43B22):  // MOVEM.W 2(A0),D4-D5  (width - 1, height - 1)
        cyc(20);
        cpu.d[4] = sext16(mem_read16(cpu.a[0] + 2));
        cpu.d[5] = sext16(mem_read16(cpu.a[0] + 4));
    AT(0x43B28):  // ADD.W D2,D4
        cyc(4); add_w(D{2}, D{4});
    AT(0x43B2A):  // ADD.W D3,D5
        cyc(4); add_w(D{3}, D{5});
    AT(0x43B2C):  // BRA.W grow
        cyc(10); JUMP(kSceneBboxGrow);
    AT(0x43B30):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The rectangle D2-D5 taken into the bounding box (signed minimum and
// maximum), then the end of scene_bbox_add_node.
// range $43BB0-$43BE0
void scene_bbox_grow() {
    switch (cpu.pc) {
    AT(0x43BB0):  // LEA clipped_rect,A0
        cyc(12); cpu.a[0] = kClippedRect;
    AT(0x43BB6):  // CMP.W (A0),D2
        cyc(8); cmp(mem_read16(cpu.a[0]), cpu.d[2], 2);
    AT(0x43BB8):  // BGE.S +2
        cyc(10); if (cc_ge()) GOTO(0x43BBC);
    AT(0x43BBA):  // MOVE.W D2,(A0)
        cyc(8); move_w(D{2}, Mem{cpu.a[0]});
    AT(0x43BBC):  // CMP.W 2(A0),D3
        cyc(12); cmp(mem_read16(cpu.a[0] + 2), cpu.d[3], 2);
    AT(0x43BC0):  // BGE.S +4
        cyc(10); if (cc_ge()) GOTO(0x43BC6);
    AT(0x43BC2):  // MOVE.W D3,2(A0)
        cyc(12); move_w(D{3}, Mem{cpu.a[0] + 2});
    AT(0x43BC6):  // CMP.W 4(A0),D4
        cyc(12); cmp(mem_read16(cpu.a[0] + 4), cpu.d[4], 2);
    AT(0x43BCA):  // BLE.S +4
        cyc(10); if (cc_le()) GOTO(0x43BD0);
    AT(0x43BCC):  // MOVE.W D4,4(A0)
        cyc(12); move_w(D{4}, Mem{cpu.a[0] + 4});
    AT(0x43BD0):  // CMP.W 6(A0),D5
        cyc(12); cmp(mem_read16(cpu.a[0] + 6), cpu.d[5], 2);
    AT(0x43BD4):  // BLE.S +4
        cyc(10); if (cc_le()) GOTO(0x43BDA);
    AT(0x43BD6):  // MOVE.W D5,6(A0)
        cyc(12); move_w(D{5}, Mem{cpu.a[0] + 6});
    AT(0x43BDA):  // MOVEM.L (A7)+,D2-D5
        movem_pop(reg_d(2) | reg_d(3) | reg_d(4) | reg_d(5));
    AT(0x43BDE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A1 = sprite_pool, D1 = a node out of the chain, D3 = the root, D2 = the
// walker's predecessor. Inserts the node in descending order of (drawn
// depth, sort key, layer), passing over nodes whose state is negative; on a
// full tie a new node goes before its equals, any other after them. The node
// becomes drawn; D2 := the node when it went in directly behind D2. D0 changes.
// The walk goes no further than the pool has nodes; on a chain that comes
// back on itself the node goes in where it stops.
// range $43B40-$43BB0
void scene_sort_insert() {
    switch (cpu.pc) {
    AT(0x43B40):  // MOVEM.L D3-D7/A0,-(A7)
        movem_push(reg_d(3) | reg_d(4) | reg_d(5) | reg_d(6) | reg_d(7) | reg_a(0));
    AT(0x43B44):  // LEA 0(A1,D1.W),A0
        cyc(12); cpu.a[0] = cpu.a[1] + sext16(cpu.d[1]);
    AT(0x43B48):  // MOVE.W $10(A0),D5
        cyc(12); move_w(mem_read16(cpu.a[0] + kNodeDrawnDepth), D{5});
    AT(0x43B4C):  // MOVE.B $20(A0),D6
        cyc(12); move_b(mem_read8(cpu.a[0] + kNodeSortKey), D{6});
    AT(0x43B50):  // MOVE.B 1(A0),D7
        cyc(12); move_b(mem_read8(cpu.a[0] + kNodeLayer), D{7});
    AT(0x43B54):  // MOVE.W D3,D4
        cyc(4); move_w(D{3}, D{4});
    AT(0x43B56):  // MOVE.W $4800C,D3
        cyc(16); move_w(mem_read16(kLaidOutNodeCount), D{3});
    AT(0x43B5C):  // ADDQ.W #2,D3  (nodes - 1, for DBF)
        cyc(4); add_w(2, D{3});
    AT(0x43B5E):  // MOVE.W 6(A1,D4.W),D0
        cyc(14); move_w(mem_read16(cpu.a[1] + sext16(cpu.d[4]) + kNodeNextInView), D{0});
    AT(0x43B62):  // BEQ.S insert
        cyc(10); if (cc_eq()) GOTO(0x43B94);
    AT(0x43B64):  // LEA 0(A1,D0.W),A0
        cyc(12); cpu.a[0] = cpu.a[1] + sext16(cpu.d[0]);
    AT(0x43B68):  // TST.B (A0)
        cyc(8); tst(mem_read8(cpu.a[0] + kNodeState), 1);
    AT(0x43B6A):  // BMI.S on
        cyc(10); if (cc_mi()) GOTO(0x43B8A);
    AT(0x43B6C):  // CMP.W $10(A0),D5
        cyc(12); cmp(mem_read16(cpu.a[0] + kNodeDrawnDepth), cpu.d[5], 2);
    AT(0x43B70):  // BLT.S on
        cyc(10); if (cc_lt()) GOTO(0x43B8A);
    AT(0x43B72):  // BGT.S insert
        cyc(10); if (cc_gt()) GOTO(0x43B94);
    AT(0x43B74):  // CMP.B $20(A0),D6
        cyc(12); cmp(mem_read8(cpu.a[0] + kNodeSortKey), cpu.d[6], 1);
    AT(0x43B78):  // BLT.S on
        cyc(10); if (cc_lt()) GOTO(0x43B8A);
    AT(0x43B7A):  // BGT.S insert
        cyc(10); if (cc_gt()) GOTO(0x43B94);
    AT(0x43B7C):  // CMP.B 1(A0),D7
        cyc(12); cmp(mem_read8(cpu.a[0] + kNodeLayer), cpu.d[7], 1);
    AT(0x43B80):  // BLT.S on
        cyc(10); if (cc_lt()) GOTO(0x43B8A);
    AT(0x43B82):  // BGT.S insert
        cyc(10); if (cc_gt()) GOTO(0x43B94);
    // A full tie: a new node goes before its equal.
    AT(0x43B84):  // TST.B 0(A1,D1.W)
        cyc(14); tst(mem_read8(cpu.a[1] + sext16(cpu.d[1]) + kNodeState), 1);
    AT(0x43B88):  // BMI.S insert
        cyc(10); if (cc_mi()) GOTO(0x43B94);
    AT(0x43B8A):  // DBF D3,step
        cyc(10); if (dbf(D{3})) GOTO(0x43B90);
    AT(0x43B8E):  // BRA.S insert  (between D4 and D0)
        cyc(10); GOTO(0x43B94);
    AT(0x43B90):  // MOVE.W D0,D4
        cyc(4); move_w(D{0}, D{4});
    AT(0x43B92):  // BRA.S loop
        cyc(10); BACK_TO(0x43B5E);
    AT(0x43B94):  // LEA 0(A1,D1.W),A0
        cyc(12); cpu.a[0] = cpu.a[1] + sext16(cpu.d[1]);
    AT(0x43B98):  // MOVE.W D0,6(A0)
        cyc(12); move_w(D{0}, Mem{cpu.a[0] + kNodeNextInView});
    AT(0x43B9C):  // MOVE.W D1,6(A1,D4.W)
        cyc(14); move_w(D{1}, Mem{cpu.a[1] + sext16(cpu.d[4]) + kNodeNextInView});
    AT(0x43BA0):  // CLR.B (A0)
        cyc(12); mem_write8(cpu.a[0] + kNodeState, 0); m68k_flags_logic(0, 1);
    AT(0x43BA2):  // CMP.W D2,D4
        cyc(4); cmp(cpu.d[2], cpu.d[4], 2);
    AT(0x43BA4):  // BNE.S done
        cyc(10); if (cc_ne()) GOTO(0x43BA8);
    AT(0x43BA6):  // MOVE.W D1,D2
        cyc(4); move_w(D{1}, D{2});
    AT(0x43BA8):  // MOVEM.L (A7)+,D3-D7/A0
        movem_pop(reg_d(3) | reg_d(4) | reg_d(5) | reg_d(6) | reg_d(7) | reg_a(0));
    AT(0x43BAC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
