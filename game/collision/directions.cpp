// Direction tables and facing: the table statements, turning an object towards
// or away from another by the best entry of its direction table, and four small
// statements of the same group.
#include "game/collision/collision.h"
#include "machine/instr.h"

using namespace collision;
namespace res = scripts_layer;

// Each routine starts where the address plan puts it.
static_assert(kOpDirectionTable == 0x44AEC && kOpDirectionTableEnd == 0x44B1C);
static_assert(kOpSelectDirectionTable == 0x44B1C && kOpSelectDirectionTableEnd == 0x44B4C);
static_assert(kOpFaceTowards == 0x44B4C && kOpFaceTowardsEnd == 0x44B9C);
static_assert(kOpFaceAway == 0x44B9C && kOpFaceAwayEnd == 0x44BEC);
static_assert(kOpSetSixBytes == 0x44BEC && kOpSetSixBytesEnd == 0x44C0C);
static_assert(kOpSetHeaderBytes == 0x44C0C && kOpSetHeaderBytesEnd == 0x44C20);
static_assert(kOpDiscardTwo == 0x44C20 && kOpDiscardTwoEnd == 0x44C30);
static_assert(kOpSetSpareWord == 0x44C30 && kOpSetSpareWordEnd == 0x44C40);
static_assert(kCollHeadingVector == 0x44C40 && kCollHeadingVectorEnd == 0x44C90);
static_assert(kCollHeadingDot == 0x44C90 && kCollHeadingDotEnd == 0x44CF0);

// op_direction_table: b n and 3(n + 1) bytes, stepped over.
// range $44AEC-$44B1C
void op_direction_table() {
    switch (cpu.pc) {
    AT(0x44AEC):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x44AEE):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x44AF0):  // ADDQ.W #1,D0
        cyc(4); add_w(1, D{0});
    AT(0x44AF2):  // MOVE.W D0,D1
        cyc(4); move_w(D{0}, D{1});
    AT(0x44AF4):  // ADD.W D0,D0
        cyc(4); add_w(D{0}, D{0});
    AT(0x44AF6):  // ADD.W D1,D0
        cyc(4); add_w(D{1}, D{0});
    AT(0x44AF8):  // ADDA.W D0,A3
        cyc(8); cpu.a[3] += sext16(cpu.d[0]);
    AT(0x44AFA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_select_direction_table: w, the offset of the object's table from its
// script header; 0 selects default_directions.
// range $44B1C-$44B4C
void op_select_direction_table() {
    switch (cpu.pc) {
    AT(0x44B1C):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x44B1E):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x44B20):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x44B22):  // MOVE.W D0,-$20(A6)
        cyc(12); move_w(D{0}, Mem{cpu.a[6] + kObjDirectionTable});
    AT(0x44B26):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_face_towards: E, an object id; the velocity := the first entry of the
// direction table with the largest dot product with the vector to that object.
// An id that names no live object (negative, or a freed entry) changes nothing.
// range $44B4C-$44B9C
void op_face_towards() {
    switch (cpu.pc) {
    AT(0x44B4C):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x44B50);
    AT(0x44B50):  // TST.W D7
        cyc(4); tst(cpu.d[7], 2);
    AT(0x44B52):  // BMI.S out
        cyc(10); if (cc_mi()) GOTO(0x44B96);
    AT(0x44B54):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(res::kObjectTable);
    AT(0x44B5A):  // TST.L 0(A0,D7.W)
        cyc(18); tst(mem_read32(indexed(A{0}, D{7})), 4);
    AT(0x44B5E):  // BEQ.S out
        cyc(10); if (cc_eq()) GOTO(0x44B96);
    AT(0x44B60):  // MOVEM.L D4-D6,-(A7)
        movem_push(reg_d(4)|reg_d(5)|reg_d(6));
    AT(0x44B64):  // BSR.W $44C40 (coll_heading_vector)
        cyc(18); CALL(kCollHeadingVector, 0x44B68);
    AT(0x44B68):  // MOVE.L #$80000000,D5
        cyc(12); move_l(0x80000000, D{5});
    AT(0x44B6E):  // BSR.W $44C90 (coll_heading_dot)
        cyc(18); CALL(kCollHeadingDot, 0x44B72);
    AT(0x44B72):  // CMP.L D5,D4
        cyc(6); cmp(cpu.d[5], cpu.d[4], 4);
    AT(0x44B74):  // BLE.S passed
        cyc(10); if (cc_le()) GOTO(0x44B7C);
    AT(0x44B76):  // MOVE.L D4,D5
        cyc(4); move_l(D{4}, D{5});
    AT(0x44B78):  // MOVE.W D7,D6
        cyc(4); move_w(D{7}, D{6});
    AT(0x44B7A):  // MOVEA.L A0,A1
        cyc(4); cpu.a[1] = cpu.a[0];
    AT(0x44B7C):  // ADDQ.L #3,A0
        cyc(8); cpu.a[0] += 3;
    AT(0x44B7E):  // DBF D7,entry
        cyc(10); if (dbf(D{7})) BACK_TO(0x44B6E);
    // direction_index (n) less the countdown when the entry was chosen: its number.
    AT(0x44B82):  // SUB.B D6,8(A6)
        cyc(16); sub_b(D{6}, Mem{cpu.a[6] + kObjDirectionIndex});
    AT(0x44B86):  // MOVE.B (A1)+,9(A6)
        cyc(16); move_b(read8_postinc(A{1}), Mem{cpu.a[6] + kObjVelocity});
    AT(0x44B8A):  // MOVE.B (A1)+,10(A6)
        cyc(16); move_b(read8_postinc(A{1}), Mem{cpu.a[6] + kObjVelocity + 1});
    AT(0x44B8E):  // MOVE.B (A1),11(A6)
        cyc(16); move_b(mem_read8(cpu.a[1]), Mem{cpu.a[6] + kObjVelocity + 2});
    AT(0x44B92):  // MOVEM.L (A7)+,D4-D6
        movem_pop(reg_d(4)|reg_d(5)|reg_d(6));
    AT(0x44B96):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_face_away: the same with the smallest dot product.
// range $44B9C-$44BEC
void op_face_away() {
    switch (cpu.pc) {
    AT(0x44B9C):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x44BA0);
    AT(0x44BA0):  // TST.W D7
        cyc(4); tst(cpu.d[7], 2);
    AT(0x44BA2):  // BMI.S out
        cyc(10); if (cc_mi()) GOTO(0x44BE6);
    AT(0x44BA4):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(res::kObjectTable);
    AT(0x44BAA):  // TST.L 0(A0,D7.W)
        cyc(18); tst(mem_read32(indexed(A{0}, D{7})), 4);
    AT(0x44BAE):  // BEQ.S out
        cyc(10); if (cc_eq()) GOTO(0x44BE6);
    AT(0x44BB0):  // MOVEM.L D4-D6,-(A7)
        movem_push(reg_d(4)|reg_d(5)|reg_d(6));
    AT(0x44BB4):  // BSR.W $44C40 (coll_heading_vector)
        cyc(18); CALL(kCollHeadingVector, 0x44BB8);
    AT(0x44BB8):  // MOVE.L #$7FFFFFFF,D5
        cyc(12); move_l(0x7FFFFFFF, D{5});
    AT(0x44BBE):  // BSR.W $44C90 (coll_heading_dot)
        cyc(18); CALL(kCollHeadingDot, 0x44BC2);
    AT(0x44BC2):  // CMP.L D5,D4
        cyc(6); cmp(cpu.d[5], cpu.d[4], 4);
    AT(0x44BC4):  // BGE.S passed
        cyc(10); if (cc_ge()) GOTO(0x44BCC);
    AT(0x44BC6):  // MOVE.L D4,D5
        cyc(4); move_l(D{4}, D{5});
    AT(0x44BC8):  // MOVE.W D7,D6
        cyc(4); move_w(D{7}, D{6});
    AT(0x44BCA):  // MOVEA.L A0,A1
        cyc(4); cpu.a[1] = cpu.a[0];
    AT(0x44BCC):  // ADDQ.L #3,A0
        cyc(8); cpu.a[0] += 3;
    AT(0x44BCE):  // DBF D7,entry
        cyc(10); if (dbf(D{7})) BACK_TO(0x44BBE);
    // direction_index (n) less the countdown when the entry was chosen: its number.
    AT(0x44BD2):  // SUB.B D6,8(A6)
        cyc(16); sub_b(D{6}, Mem{cpu.a[6] + kObjDirectionIndex});
    AT(0x44BD6):  // MOVE.B (A1)+,9(A6)
        cyc(16); move_b(read8_postinc(A{1}), Mem{cpu.a[6] + kObjVelocity});
    AT(0x44BDA):  // MOVE.B (A1)+,10(A6)
        cyc(16); move_b(read8_postinc(A{1}), Mem{cpu.a[6] + kObjVelocity + 1});
    AT(0x44BDE):  // MOVE.B (A1),11(A6)
        cyc(16); move_b(mem_read8(cpu.a[1]), Mem{cpu.a[6] + kObjVelocity + 2});
    AT(0x44BE2):  // MOVEM.L (A7)+,D4-D6
        movem_pop(reg_d(4)|reg_d(5)|reg_d(6));
    AT(0x44BE6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_six_bytes: w, then six bytes, each written into the object's byte at
// the offset w, so that the last one stays.
// range $44BEC-$44C0C
void op_set_six_bytes() {
    switch (cpu.pc) {
    AT(0x44BEC):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x44BEE):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x44BF0):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x44BF2):  // MOVEQ #5,D1
        cyc(4); move_l(5, D{1});
    AT(0x44BF4):  // MOVE.B (A3)+,0(A6,D0.W)
        cyc(18); move_b(read8_postinc(A{3}), Mem{indexed(A{6}, D{0})});
    AT(0x44BF8):  // DBF D1,byte
        cyc(10); if (dbf(D{1})) BACK_TO(0x44BF4);
    AT(0x44BFC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_header_bytes: b b, the object's two header bytes.
// range $44C0C-$44C20
void op_set_header_bytes() {
    switch (cpu.pc) {
    AT(0x44C0C):  // MOVE.B (A3)+,-$22(A6)
        cyc(16); move_b(read8_postinc(A{3}), Mem{cpu.a[6] + kObjHeaderBytes});
    AT(0x44C10):  // MOVE.B (A3)+,-$21(A6)
        cyc(16); move_b(read8_postinc(A{3}), Mem{cpu.a[6] + kObjHeaderBytes + 1});
    AT(0x44C14):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_discard_two: E E, evaluated and dropped.
// range $44C20-$44C30
void op_discard_two() {
    switch (cpu.pc) {
    AT(0x44C20):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x44C24);
    AT(0x44C24):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x44C28);
    AT(0x44C28):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_set_spare_word: E into spare_word.
// range $44C30-$44C40
void op_set_spare_word() {
    switch (cpu.pc) {
    AT(0x44C30):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x44C34);
    AT(0x44C34):  // MOVE.W D7,$47CE8
        cyc(16); move_w(D{7}, Mem{kSpareWord});
    AT(0x44C3A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// coll_heading_vector: D7 = a target's id; D1, D2, D3 := its position less the
// object's, A0 := the first entry of the object's direction table, D7 := n,
// and direction_index := n.
// range $44C40-$44C90
void coll_heading_vector() {
    switch (cpu.pc) {
    AT(0x44C40):  // MOVE.L A1,-(A7)
        cyc(14); m68k_push32(cpu.a[1]);
    AT(0x44C42):  // MOVEA.L $47C82,A1
        cyc(20); cpu.a[1] = mem_read32(res::kObjectTable);
    AT(0x44C48):  // MOVEA.L 0(A1,D7.W),A1
        cyc(18); cpu.a[1] = mem_read32(indexed(A{1}, D{7}));
    AT(0x44C4C):  // MOVE.W (A1),D1
        cyc(8); move_w(mem_read16(cpu.a[1] + kObjPosX), D{1});
    AT(0x44C4E):  // SUB.W (A6),D1
        cyc(8); sub_w(mem_read16(cpu.a[6] + kObjPosX), D{1});
    AT(0x44C50):  // MOVE.W 2(A1),D2
        cyc(12); move_w(mem_read16(cpu.a[1] + kObjPosY), D{2});
    AT(0x44C54):  // SUB.W 2(A6),D2
        cyc(12); sub_w(mem_read16(cpu.a[6] + kObjPosY), D{2});
    AT(0x44C58):  // MOVE.W 4(A1),D3
        cyc(12); move_w(mem_read16(cpu.a[1] + kObjPosZ), D{3});
    AT(0x44C5C):  // SUB.W 4(A6),D3
        cyc(12); sub_w(mem_read16(cpu.a[6] + kObjPosZ), D{3});
    AT(0x44C60):  // MOVEA.L (A7)+,A1
        cyc(12); cpu.a[1] = m68k_pop32();
    AT(0x44C62):  // MOVE.W -$20(A6),D7
        cyc(12); move_w(mem_read16(cpu.a[6] + kObjDirectionTable), D{7});
    AT(0x44C66):  // BNE.S own
        cyc(10); if (cc_ne()) GOTO(0x44C70);
    AT(0x44C68):  // LEA $47D9D,A0
        cyc(12); cpu.a[0] = kDefaultDirections;
    AT(0x44C6E):  // BRA.S count
        cyc(10); GOTO(0x44C76);
    AT(0x44C70):  // MOVEA.L -$14(A6),A0
        cyc(16); cpu.a[0] = mem_read32(cpu.a[6] + kObjScriptHeader);
    AT(0x44C74):  // ADDA.W D7,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[7]);
    AT(0x44C76):  // MOVEQ #0,D7
        cyc(4); move_l(0, D{7});
    AT(0x44C78):  // MOVE.B (A0)+,D7
        cyc(8); move_b(read8_postinc(A{0}), D{7});
    AT(0x44C7A):  // MOVE.B D7,8(A6)
        cyc(12); move_b(D{7}, Mem{cpu.a[6] + kObjDirectionIndex});
    AT(0x44C7E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// coll_heading_dot: A0 = an entry, D1-D3 = a vector; D4 := the dot product
// (a long), zero components skipped. D0 changes.
// range $44C90-$44CF0
void coll_heading_dot() {
    switch (cpu.pc) {
    AT(0x44C90):  // MOVEQ #0,D4
        cyc(4); move_l(0, D{4});
    AT(0x44C92):  // MOVE.B (A0),D0
        cyc(8); move_b(mem_read8(cpu.a[0]), D{0});
    AT(0x44C94):  // BEQ.S y
        cyc(10); if (cc_eq()) GOTO(0x44C9C);
    AT(0x44C96):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x44C98):  // MULS.W D1,D0
        cyc(54); muls_w(D{1}, D{0});
    AT(0x44C9A):  // ADD.L D0,D4
        cyc(8); add_l(D{0}, D{4});
    AT(0x44C9C):  // MOVE.B 1(A0),D0
        cyc(12); move_b(mem_read8(cpu.a[0] + 1), D{0});
    AT(0x44CA0):  // BEQ.S z
        cyc(10); if (cc_eq()) GOTO(0x44CA8);
    AT(0x44CA2):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x44CA4):  // MULS.W D2,D0
        cyc(54); muls_w(D{2}, D{0});
    AT(0x44CA6):  // ADD.L D0,D4
        cyc(8); add_l(D{0}, D{4});
    AT(0x44CA8):  // MOVE.B 2(A0),D0
        cyc(12); move_b(mem_read8(cpu.a[0] + 2), D{0});
    AT(0x44CAC):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x44CB4);
    AT(0x44CAE):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x44CB0):  // MULS.W D3,D0
        cyc(54); muls_w(D{3}, D{0});
    AT(0x44CB2):  // ADD.L D0,D4
        cyc(8); add_l(D{0}, D{4});
    AT(0x44CB4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
