// Collision shapes and hotspots: a shape of an object's script, the hotspot of
// a box or a point, and the statements that give an object its shape.
#include "game/collision/collision.h"
#include "machine/instr.h"

using namespace collision;
namespace res = scripts_layer;

// Each routine starts where the address plan puts it.
static_assert(kCollReadHotspot == 0x43F78 && kCollReadHotspotEnd == 0x44008);
static_assert(kCollShapeRecord == 0x44008 && kCollShapeRecordEnd == 0x44038);
static_assert(kCollError18 == 0x44038 && kCollError18End == 0x44040);
static_assert(kOpSetCollisionShape == 0x44040 && kOpSetCollisionShapeEnd == 0x44054);
static_assert(kOpClearCollisionShape == 0x44054 && kOpClearCollisionShapeEnd == 0x44060);
static_assert(kOpAssignCollisionShape == 0x44060 && kOpAssignCollisionShapeEnd == 0x44078);

// coll_read_hotspot: A3 at a shape-number item; D0, D1, D2 := the hotspot of
// that shape of the object's script (x negated for a mirrored object of a
// newer script). A compound shape has none: fatal error 20.
// range $43F78-$44008
void coll_read_hotspot() {
    switch (cpu.pc) {
    AT(0x43F78):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x43F7C);
    AT(0x43F7C):  // BSR.W $44008 (coll_shape_record)
        cyc(18); CALL(kCollShapeRecord, 0x43F80);
    AT(0x43F80):  // MOVE.L D3,-(A7)
        cyc(14); m68k_push32(cpu.d[3]);
    AT(0x43F82):  // MOVE.B (A0),D3
        cyc(8); move_b(mem_read8(cpu.a[0]), D{3});
    AT(0x43F84):  // BEQ.S byte_box
        cyc(10); if (cc_eq()) GOTO(0x43F9C);
    AT(0x43F86):  // BMI.S compound
        cyc(10); if (cc_mi()) GOTO(0x43F96);
    AT(0x43F88):  // CMPI.B #1,D3
        cyc(8); cmp(kShapeWordBox, cpu.d[3], 1);
    AT(0x43F8C):  // BEQ.S word_box
        cyc(10); if (cc_eq()) GOTO(0x43FCE);
    // A point: the point itself.
    AT(0x43F8E):  // MOVEM.W 2(A0),D0-D2
        cyc(24); cpu.d[0] = sext16(mem_read16(cpu.a[0] + 2)); cpu.d[1] = sext16(mem_read16(cpu.a[0] + 4)); cpu.d[2] = sext16(mem_read16(cpu.a[0] + 6));
    AT(0x43F94):  // BRA.S mirror
        cyc(10); GOTO(0x43FF2);
    AT(0x43F96):  // MOVEQ #20,D0
        cyc(4); move_l(kErrCompoundHotspot, D{0});
    AT(0x43F98):  // BRA.W $47848 (res_fatal_error)
        cyc(10); JUMP(res::kResFatalError);
    // Boxes: the corner plus half the size (arithmetic shift) on each axis.
    AT(0x43F9C):  // MOVE.B 4(A0),D0
        cyc(12); move_b(mem_read8(cpu.a[0] + 4), D{0});
    AT(0x43FA0):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x43FA2):  // MOVE.B 7(A0),D3
        cyc(12); move_b(mem_read8(cpu.a[0] + 7), D{3});
    AT(0x43FA6):  // EXT.W D3
        cyc(4); ext_w(D{3});
    AT(0x43FA8):  // ASR.W #1,D3
        cyc(8); asr_w(1, D{3});
    AT(0x43FAA):  // ADD.W D3,D0
        cyc(4); add_w(D{3}, D{0});
    AT(0x43FAC):  // MOVE.B 5(A0),D1
        cyc(12); move_b(mem_read8(cpu.a[0] + 5), D{1});
    AT(0x43FB0):  // EXT.W D1
        cyc(4); ext_w(D{1});
    AT(0x43FB2):  // MOVE.B 8(A0),D3
        cyc(12); move_b(mem_read8(cpu.a[0] + 8), D{3});
    AT(0x43FB6):  // EXT.W D3
        cyc(4); ext_w(D{3});
    AT(0x43FB8):  // ASR.W #1,D3
        cyc(8); asr_w(1, D{3});
    AT(0x43FBA):  // ADD.W D3,D1
        cyc(4); add_w(D{3}, D{1});
    AT(0x43FBC):  // MOVE.B 6(A0),D2
        cyc(12); move_b(mem_read8(cpu.a[0] + 6), D{2});
    AT(0x43FC0):  // EXT.W D2
        cyc(4); ext_w(D{2});
    AT(0x43FC2):  // MOVE.B 9(A0),D3
        cyc(12); move_b(mem_read8(cpu.a[0] + 9), D{3});
    AT(0x43FC6):  // EXT.W D3
        cyc(4); ext_w(D{3});
    AT(0x43FC8):  // ASR.W #1,D3
        cyc(8); asr_w(1, D{3});
    AT(0x43FCA):  // ADD.W D3,D2
        cyc(4); add_w(D{3}, D{2});
    AT(0x43FCC):  // BRA.S mirror
        cyc(10); GOTO(0x43FF2);
    AT(0x43FCE):  // MOVE.W 4(A0),D0
        cyc(12); move_w(mem_read16(cpu.a[0] + 4), D{0});
    AT(0x43FD2):  // MOVE.W 10(A0),D3
        cyc(12); move_w(mem_read16(cpu.a[0] + 10), D{3});
    AT(0x43FD6):  // ASR.W #1,D3
        cyc(8); asr_w(1, D{3});
    AT(0x43FD8):  // ADD.W D3,D0
        cyc(4); add_w(D{3}, D{0});
    AT(0x43FDA):  // MOVE.W 6(A0),D1
        cyc(12); move_w(mem_read16(cpu.a[0] + 6), D{1});
    AT(0x43FDE):  // MOVE.W 12(A0),D3
        cyc(12); move_w(mem_read16(cpu.a[0] + 12), D{3});
    AT(0x43FE2):  // ASR.W #1,D3
        cyc(8); asr_w(1, D{3});
    AT(0x43FE4):  // ADD.W D3,D1
        cyc(4); add_w(D{3}, D{1});
    AT(0x43FE6):  // MOVE.W 8(A0),D2
        cyc(12); move_w(mem_read16(cpu.a[0] + 8), D{2});
    AT(0x43FEA):  // MOVE.W 14(A0),D3
        cyc(12); move_w(mem_read16(cpu.a[0] + 14), D{3});
    AT(0x43FEE):  // ASR.W #1,D3
        cyc(8); asr_w(1, D{3});
    AT(0x43FF0):  // ADD.W D3,D2
        cyc(4); add_w(D{3}, D{2});
    // Mirrored objects of version 21 to 127 get x negated.
    AT(0x43FF2):  // MOVE.L (A7)+,D3
        cyc(12); move_l(m68k_pop32(), D{3});
    AT(0x43FF4):  // CMPI.B #21,-$2E(A6)
        cyc(16); cmp(kMirroredHotspotVersion, mem_read8(cpu.a[6] + kObjScriptVersion), 1);
    AT(0x43FFA):  // BLT.S done
        cyc(10); if (cc_lt()) GOTO(0x44004);
    AT(0x43FFC):  // TST.B -3(A6)
        cyc(12); tst(mem_read8(cpu.a[6] + kObjMirrored), 1);
    AT(0x44000):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x44004);
    AT(0x44002):  // NEG.W D0
        cyc(4); neg_w(D{0});
    AT(0x44004):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// coll_shape_record: A0 := shape D7 of the script of the object at A6; D7's
// low word is left doubled.
// range $44008-$44038
void coll_shape_record() {
    switch (cpu.pc) {
    AT(0x44008):  // MOVEA.L -$14(A6),A0
        cyc(16); cpu.a[0] = mem_read32(cpu.a[6] + kObjScriptHeader);
    AT(0x4400C):  // ADDA.L $E(A0),A0
        cyc(18); cpu.a[0] += mem_read32(cpu.a[0] + kShResources);
    AT(0x44010):  // ADDA.L 6(A0),A0
        cyc(18); cpu.a[0] += mem_read32(cpu.a[0] + kRbShapeTable);
    AT(0x44014):  // ADD.W D7,D7
        cyc(4); add_w(D{7}, D{7});
    AT(0x44016):  // ADDA.W 0(A0,D7.W),A0
        cyc(18); cpu.a[0] += sext16(mem_read16(indexed(A{0}, D{7})));
    AT(0x4401A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// coll_error_18: fatal error 18; nothing calls it.
// range $44038-$44040
void coll_error_18() {
    switch (cpu.pc) {
    AT(0x44038):  // MOVEQ #18,D0
        cyc(4); move_l(kErrUnused18, D{0});
    AT(0x4403A):  // BSR.W $47848 (res_fatal_error)
        cyc(18); CALL(res::kResFatalError, 0x4403E);
    AT(0x4403E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_collision_shape: E, the object's shape; a negative value is none.
// range $44040-$44054
void op_set_collision_shape() {
    switch (cpu.pc) {
    AT(0x44040):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x44044);
    AT(0x44044):  // MOVE.W D7,-$1A(A6)
        cyc(12); move_w(D{7}, Mem{cpu.a[6] + kObjCollisionShape});
    AT(0x44048):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_clear_collision_shape: no shape.
// range $44054-$44060
void op_clear_collision_shape() {
    switch (cpu.pc) {
    AT(0x44054):  // MOVE.W #-1,-$1A(A6)
        cyc(16); move_w(0xFFFF, Mem{cpu.a[6] + kObjCollisionShape});
    AT(0x4405A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_assign_collision_shape: the same as op_set_collision_shape.
// range $44060-$44078
void op_assign_collision_shape() {
    switch (cpu.pc) {
    AT(0x44060):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x44064);
    AT(0x44064):  // MOVE.W D7,-$1A(A6)
        cyc(12); move_w(D{7}, Mem{cpu.a[6] + kObjCollisionShape});
    AT(0x44068):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
