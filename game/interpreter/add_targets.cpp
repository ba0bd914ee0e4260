// Add targets: a number added to a variable in place, or a text appended to it.
//
// The targets read their offset words with OFFSET_WORD (targets.h), whose
// moves leave X alone. The rest of a plain target leaves X alone too
// (vm_other_base's MOVEA, TST, CMPA, ADDA, DIVU and SWAP, the LEA and MOVEA of
// the addresses, an append's search for the end of the text with TST and SUBQ
// to an address register, the string copies and the push), so X changes only
// where a target's own arithmetic sets it: the ADD of a number add target, the
// ADDs of the element-offset routines that the element targets call, and in
// the indexed target the group's items and the LSR of the code.
// So the condition codes on return are those of the addition for the
// number targets (C and X its carry), and for the plain string appends and
// st_push those of their last move with X as the statement found it. The
// short forms read a single byte with MOVEQ #0 and MOVE.B, which keep X too.
#include "game/interpreter/targets.h"

using namespace result_ops;

// Target $06: own byte += the low byte of D7; the condition codes of the addition.
// Operands: offset word.
// range $0468B0-$0468C4
void ad_own_byte() {
    switch (cpu.pc) {
    OFFSET_WORD(0x0468B0, 0)  // the offset word into D0
    AT(0x0468B6):  // ADD.B D7,0(A6,D0.W)
        cyc(18); add_to_memory(indexed(6, 0), 1);
    AT(0x0468BA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x0468B0 == kAdOwnByte);

// Target $08: own word += the low word of D7; the condition codes of the addition.
// Operands: offset word.
// range $0468C4-$0468D8
void ad_own_word() {
    switch (cpu.pc) {
    OFFSET_WORD(0x0468C4, 0)  // the offset word into D0
    AT(0x0468CA):  // ADD.W D7,0(A6,D0.W)
        cyc(18); add_to_memory(indexed(6, 0), 2);
    AT(0x0468CE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x0468C4 == kAdOwnWord);

// Target $0A: appends the stored text to the own string.
// Operands: offset word.
// range $0468D8-$046908
void ad_own_string() {
    switch (cpu.pc) {
    OFFSET_WORD(0x0468D8, 0)  // the offset word into D0
    AT(0x0468DE):  // LEA 0(A6,D0.W),A1
        cyc(12); cpu.a[1] = indexed(6, 0);
    AT(0x0468E2):  // TST.B (A1)+
        cyc(8); tst(mem_read8(cpu.a[1]), 1); cpu.a[1] += 1;
    AT(0x0468E4):  // BNE.S $0468E2
        cyc(10); if (cc_ne()) BACK_TO(0x0468E2);
    AT(0x0468E6):  // SUBQ.L #1,A1
        cyc(8); cpu.a[1] -= 1;
    AT(0x0468E8):  // MOVEA.L $047D16,A0
        cyc(20); cpu.a[0] = mem_read32(kStringStore);
    AT(0x0468EE):  // MOVE.B (A0)+,(A1)+
        cyc(12); copy_byte(0, 1);
    AT(0x0468F0):  // BNE.S $0468EE
        cyc(10); if (cc_ne()) BACK_TO(0x0468EE);
    AT(0x0468F2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x0468D8 == kAdOwnString);

// Target $0C: appends the stored text to the own string array element.
// Operands: array offset word.
// range $046908-$046948
void ad_own_string_elem() {
    switch (cpu.pc) {
    OFFSET_WORD(0x046908, 0)  // the offset word into D0
    AT(0x04690E):  // BSR.W $0419C8
        cyc(18); CALL(kVmElemStringOffset, 0x046912);
    AT(0x046912):  // LEA 0(A6,D0.W),A1
        cyc(12); cpu.a[1] = indexed(6, 0);
    AT(0x046916):  // TST.B (A1)+
        cyc(8); tst(mem_read8(cpu.a[1]), 1); cpu.a[1] += 1;
    AT(0x046918):  // BNE.S $046916
        cyc(10); if (cc_ne()) BACK_TO(0x046916);
    AT(0x04691A):  // SUBQ.L #1,A1
        cyc(8); cpu.a[1] -= 1;
    AT(0x04691C):  // MOVEA.L $047D16,A0
        cyc(20); cpu.a[0] = mem_read32(kStringStore);
    AT(0x046922):  // MOVE.B (A0)+,(A1)+
        cyc(12); copy_byte(0, 1);
    AT(0x046924):  // BNE.S $046922
        cyc(10); if (cc_ne()) BACK_TO(0x046922);
    AT(0x046926):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x046908 == kAdOwnStringElem);

// Target $0E: own byte array element += the popped amount.
// Operands: array offset word.
// range $046948-$046970
void ad_own_byte_elem() {
    switch (cpu.pc) {
    OFFSET_WORD(0x046948, 0)  // the offset word into D0
    AT(0x04694E):  // BSR.W $041928
        cyc(18); CALL(kVmElemByteOffset, 0x046952);
    AT(0x046952):  // MOVE.W (A4)+,D7
        cyc(8); mov_d_w(7, pop_value());
    AT(0x046954):  // ADD.B D7,0(A6,D0.W)
        cyc(18); add_to_memory(indexed(6, 0), 1);
    AT(0x046958):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x046948 == kAdOwnByteElem);

// Target $10: own word array element += the popped amount.
// Operands: array offset word.
// range $046970-$046998
void ad_own_word_elem() {
    switch (cpu.pc) {
    OFFSET_WORD(0x046970, 0)  // the offset word into D0
    AT(0x046976):  // BSR.W $041978
        cyc(18); CALL(kVmElemWordOffset, 0x04697A);
    AT(0x04697A):  // MOVE.W (A4)+,D7
        cyc(8); mov_d_w(7, pop_value());
    AT(0x04697C):  // ADD.W D7,0(A6,D0.W)
        cyc(18); add_to_memory(indexed(6, 0), 2);
    AT(0x046980):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x046970 == kAdOwnWordElem);

// Target $12: own byte += the low byte of D7; the condition codes of the addition.
// Operands: offset byte (0-255).
// range $046998-$0469AC
void ad_own_byte_short() {
    switch (cpu.pc) {
    AT(0x046998):  // MOVEQ #0,D0
        cyc(4); mov_d_l(0, 0);
    AT(0x04699A):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, script_byte());
    AT(0x04699C):  // ADD.B D7,0(A6,D0.W)
        cyc(18); add_to_memory(indexed(6, 0), 1);
    AT(0x0469A0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x046998 == kAdOwnByteShort);

// Target $14: own word += the low word of D7; the condition codes of the addition.
// Operands: offset byte (0-255).
// range $0469AC-$0469C0
void ad_own_word_short() {
    switch (cpu.pc) {
    AT(0x0469AC):  // MOVEQ #0,D0
        cyc(4); mov_d_l(0, 0);
    AT(0x0469AE):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, script_byte());
    AT(0x0469B0):  // ADD.W D7,0(A6,D0.W)
        cyc(18); add_to_memory(indexed(6, 0), 2);
    AT(0x0469B4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x0469AC == kAdOwnWordShort);

// Target $16: appends the stored text to the own string.
// Operands: offset byte (0-255).
// range $0469C0-$0469F0
void ad_own_string_short() {
    switch (cpu.pc) {
    AT(0x0469C0):  // MOVEQ #0,D0
        cyc(4); mov_d_l(0, 0);
    AT(0x0469C2):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, script_byte());
    AT(0x0469C4):  // LEA 0(A6,D0.W),A1
        cyc(12); cpu.a[1] = indexed(6, 0);
    AT(0x0469C8):  // TST.B (A1)+
        cyc(8); tst(mem_read8(cpu.a[1]), 1); cpu.a[1] += 1;
    AT(0x0469CA):  // BNE.S $0469C8
        cyc(10); if (cc_ne()) BACK_TO(0x0469C8);
    AT(0x0469CC):  // SUBQ.L #1,A1
        cyc(8); cpu.a[1] -= 1;
    AT(0x0469CE):  // MOVEA.L $047D16,A0
        cyc(20); cpu.a[0] = mem_read32(kStringStore);
    AT(0x0469D4):  // MOVE.B (A0)+,(A1)+
        cyc(12); copy_byte(0, 1);
    AT(0x0469D6):  // BNE.S $0469D4
        cyc(10); if (cc_ne()) BACK_TO(0x0469D4);
    AT(0x0469D8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x0469C0 == kAdOwnStringShort);

// Target $18: appends the stored text to the own string array element.
// Operands: array offset byte.
// range $0469F0-$046A30
void ad_own_string_elem_short() {
    switch (cpu.pc) {
    AT(0x0469F0):  // MOVEQ #0,D0
        cyc(4); mov_d_l(0, 0);
    AT(0x0469F2):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, script_byte());
    AT(0x0469F4):  // BSR.W $0419C8
        cyc(18); CALL(kVmElemStringOffset, 0x0469F8);
    AT(0x0469F8):  // LEA 0(A6,D0.W),A1
        cyc(12); cpu.a[1] = indexed(6, 0);
    AT(0x0469FC):  // TST.B (A1)+
        cyc(8); tst(mem_read8(cpu.a[1]), 1); cpu.a[1] += 1;
    AT(0x0469FE):  // BNE.S $0469FC
        cyc(10); if (cc_ne()) BACK_TO(0x0469FC);
    AT(0x046A00):  // SUBQ.L #1,A1
        cyc(8); cpu.a[1] -= 1;
    AT(0x046A02):  // MOVEA.L $047D16,A0
        cyc(20); cpu.a[0] = mem_read32(kStringStore);
    AT(0x046A08):  // MOVE.B (A0)+,(A1)+
        cyc(12); copy_byte(0, 1);
    AT(0x046A0A):  // BNE.S $046A08
        cyc(10); if (cc_ne()) BACK_TO(0x046A08);
    AT(0x046A0C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x0469F0 == kAdOwnStringElemShort);

// Target $1A: own byte array element += the popped amount.
// Operands: array offset byte.
// range $046A30-$046A58
void ad_own_byte_elem_short() {
    switch (cpu.pc) {
    AT(0x046A30):  // MOVEQ #0,D0
        cyc(4); mov_d_l(0, 0);
    AT(0x046A32):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, script_byte());
    AT(0x046A34):  // BSR.W $041928
        cyc(18); CALL(kVmElemByteOffset, 0x046A38);
    AT(0x046A38):  // MOVE.W (A4)+,D7
        cyc(8); mov_d_w(7, pop_value());
    AT(0x046A3A):  // ADD.B D7,0(A6,D0.W)
        cyc(18); add_to_memory(indexed(6, 0), 1);
    AT(0x046A3E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x046A30 == kAdOwnByteElemShort);

// Target $1C: own word array element += the popped amount.
// Operands: array offset byte.
// range $046A58-$046A80
void ad_own_word_elem_short() {
    switch (cpu.pc) {
    AT(0x046A58):  // MOVEQ #0,D0
        cyc(4); mov_d_l(0, 0);
    AT(0x046A5A):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, script_byte());
    AT(0x046A5C):  // BSR.W $041978
        cyc(18); CALL(kVmElemWordOffset, 0x046A60);
    AT(0x046A60):  // MOVE.W (A4)+,D7
        cyc(8); mov_d_w(7, pop_value());
    AT(0x046A62):  // ADD.W D7,0(A6,D0.W)
        cyc(18); add_to_memory(indexed(6, 0), 2);
    AT(0x046A66):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x046A58 == kAdOwnWordElemShort);

// Target $1E: global byte += the low byte of D7; the condition codes of the addition.
// Operands: offset word.
// range $046A80-$046A98
void ad_global_byte() {
    switch (cpu.pc) {
    OFFSET_WORD(0x046A80, 0)  // the offset word into D0
    AT(0x046A86):  // MOVEA.L $047CAA,A0
        cyc(20); cpu.a[0] = mem_read32(scripts_layer::kGlobalVars);
    AT(0x046A8C):  // ADD.B D7,0(A0,D0.W)
        cyc(18); add_to_memory(indexed(0, 0), 1);
    AT(0x046A90):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x046A80 == kAdGlobalByte);

// Target $20: global word += the low word of D7; the condition codes of the addition.
// Operands: offset word.
// range $046A98-$046AB0
void ad_global_word() {
    switch (cpu.pc) {
    OFFSET_WORD(0x046A98, 0)  // the offset word into D0
    AT(0x046A9E):  // MOVEA.L $047CAA,A0
        cyc(20); cpu.a[0] = mem_read32(scripts_layer::kGlobalVars);
    AT(0x046AA4):  // ADD.W D7,0(A0,D0.W)
        cyc(18); add_to_memory(indexed(0, 0), 2);
    AT(0x046AA8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x046A98 == kAdGlobalWord);

// Target $22: appends the stored text to the global string.
// Operands: offset word.
// range $046AB0-$046AE4
void ad_global_string() {
    switch (cpu.pc) {
    OFFSET_WORD(0x046AB0, 0)  // the offset word into D0
    AT(0x046AB6):  // MOVEA.L $047CAA,A1
        cyc(20); cpu.a[1] = mem_read32(scripts_layer::kGlobalVars);
    AT(0x046ABC):  // ADDA.W D0,A1
        cyc(8); cpu.a[1] += sext16(cpu.d[0]);
    AT(0x046ABE):  // TST.B (A1)+
        cyc(8); tst(mem_read8(cpu.a[1]), 1); cpu.a[1] += 1;
    AT(0x046AC0):  // BNE.S $046ABE
        cyc(10); if (cc_ne()) BACK_TO(0x046ABE);
    AT(0x046AC2):  // SUBQ.L #1,A1
        cyc(8); cpu.a[1] -= 1;
    AT(0x046AC4):  // MOVEA.L $047D16,A0
        cyc(20); cpu.a[0] = mem_read32(kStringStore);
    AT(0x046ACA):  // MOVE.B (A0)+,(A1)+
        cyc(12); copy_byte(0, 1);
    AT(0x046ACC):  // BNE.S $046ACA
        cyc(10); if (cc_ne()) BACK_TO(0x046ACA);
    AT(0x046ACE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x046AB0 == kAdGlobalString);

// Target $24: appends the stored text to the global string array element.
// Operands: array offset word.
// range $046AE4-$046B28
void ad_global_string_elem() {
    switch (cpu.pc) {
    OFFSET_WORD(0x046AE4, 0)  // the offset word into D0
    AT(0x046AEA):  // MOVEA.L $047CAA,A1
        cyc(20); cpu.a[1] = mem_read32(scripts_layer::kGlobalVars);
    AT(0x046AF0):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x046AF2):  // BSR.W $0419C8
        cyc(18); CALL(kVmElemStringOffset, 0x046AF6);
    AT(0x046AF6):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x046AF8):  // ADDA.W D0,A1
        cyc(8); cpu.a[1] += sext16(cpu.d[0]);
    AT(0x046AFA):  // TST.B (A1)+
        cyc(8); tst(mem_read8(cpu.a[1]), 1); cpu.a[1] += 1;
    AT(0x046AFC):  // BNE.S $046AFA
        cyc(10); if (cc_ne()) BACK_TO(0x046AFA);
    AT(0x046AFE):  // SUBQ.L #1,A1
        cyc(8); cpu.a[1] -= 1;
    AT(0x046B00):  // MOVEA.L $047D16,A0
        cyc(20); cpu.a[0] = mem_read32(kStringStore);
    AT(0x046B06):  // MOVE.B (A0)+,(A1)+
        cyc(12); copy_byte(0, 1);
    AT(0x046B08):  // BNE.S $046B06
        cyc(10); if (cc_ne()) BACK_TO(0x046B06);
    AT(0x046B0A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x046AE4 == kAdGlobalStringElem);

// Target $26: global byte array element += the popped amount.
// Operands: array offset word.
// range $046B28-$046B54
void ad_global_byte_elem() {
    switch (cpu.pc) {
    OFFSET_WORD(0x046B28, 0)  // the offset word into D0
    AT(0x046B2E):  // MOVEA.L $047CAA,A1
        cyc(20); cpu.a[1] = mem_read32(scripts_layer::kGlobalVars);
    AT(0x046B34):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x046B36):  // BSR.W $041928
        cyc(18); CALL(kVmElemByteOffset, 0x046B3A);
    AT(0x046B3A):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x046B3C):  // MOVE.W (A4)+,D7
        cyc(8); mov_d_w(7, pop_value());
    AT(0x046B3E):  // ADD.B D7,0(A1,D0.W)
        cyc(18); add_to_memory(indexed(1, 0), 1);
    AT(0x046B42):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x046B28 == kAdGlobalByteElem);

// Target $28: global word array element += the popped amount.
// Operands: array offset word.
// range $046B54-$046B80
void ad_global_word_elem() {
    switch (cpu.pc) {
    OFFSET_WORD(0x046B54, 0)  // the offset word into D0
    AT(0x046B5A):  // MOVEA.L $047CAA,A1
        cyc(20); cpu.a[1] = mem_read32(scripts_layer::kGlobalVars);
    AT(0x046B60):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x046B62):  // BSR.W $041978
        cyc(18); CALL(kVmElemWordOffset, 0x046B66);
    AT(0x046B66):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x046B68):  // MOVE.W (A4)+,D7
        cyc(8); mov_d_w(7, pop_value());
    AT(0x046B6A):  // ADD.W D7,0(A1,D0.W)
        cyc(18); add_to_memory(indexed(1, 0), 2);
    AT(0x046B6E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x046B54 == kAdGlobalWordElem);

// Target $2A: another object's byte += the low byte of D7; the condition codes of the addition.
// Operands: id variable word, offset word.
// An id that names no live object writes nothing; the operands are read and the pops made.
// range $049392-$0493D2
void ad_other_byte() {
    switch (cpu.pc) {
    OFFSET_WORD(0x049392, 0)  // the offset word into D0
    AT(0x049398):  // MOVE.W 0(A6,D0.W),D1
        cyc(14); mov_d_w(1, mem_read16(indexed(6, 0)));
    OFFSET_WORD(0x04939C, 0)  // the offset word into D0
    AT(0x0493A2):  // BSR.W $046C6C
        cyc(18); CALL(kVmOtherBase, 0x0493A6);
    AT(0x0493A6):  // BEQ.S $0493AC
        cyc(10); if (cc_eq()) GOTO(0x0493AC);
    AT(0x0493A8):  // ADD.B D7,0(A1,D0.W)
        cyc(18); add_to_memory(indexed(1, 0), 1);
    AT(0x0493AC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x049392 == kAdOtherByte);

// Target $2C: another object's word += the low word of D7; the condition codes of the addition.
// Operands: id variable word, offset word.
// An id that names no live object writes nothing; the operands are read and the pops made.
// range $0493D2-$049412
void ad_other_word() {
    switch (cpu.pc) {
    OFFSET_WORD(0x0493D2, 0)  // the offset word into D0
    AT(0x0493D8):  // MOVE.W 0(A6,D0.W),D1
        cyc(14); mov_d_w(1, mem_read16(indexed(6, 0)));
    OFFSET_WORD(0x0493DC, 0)  // the offset word into D0
    AT(0x0493E2):  // BSR.W $046C6C
        cyc(18); CALL(kVmOtherBase, 0x0493E6);
    AT(0x0493E6):  // BEQ.S $0493EC
        cyc(10); if (cc_eq()) GOTO(0x0493EC);
    AT(0x0493E8):  // ADD.W D7,0(A1,D0.W)
        cyc(18); add_to_memory(indexed(1, 0), 2);
    AT(0x0493EC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x0493D2 == kAdOtherWord);

// Target $2E: appends the stored text to the another object's string.
// Operands: id variable word, offset word.
// An id that names no live object writes nothing; the operands are read and the pops made.
// range $049412-$049462
void ad_other_string() {
    switch (cpu.pc) {
    OFFSET_WORD(0x049412, 0)  // the offset word into D0
    AT(0x049418):  // MOVE.W 0(A6,D0.W),D1
        cyc(14); mov_d_w(1, mem_read16(indexed(6, 0)));
    OFFSET_WORD(0x04941C, 0)  // the offset word into D0
    AT(0x049422):  // BSR.W $046C6C
        cyc(18); CALL(kVmOtherBase, 0x049426);
    AT(0x049426):  // BEQ.S $04943A
        cyc(10); if (cc_eq()) GOTO(0x04943A);
    AT(0x049428):  // ADDA.W D0,A1
        cyc(8); cpu.a[1] += sext16(cpu.d[0]);
    AT(0x04942A):  // TST.B (A1)+
        cyc(8); tst(mem_read8(cpu.a[1]), 1); cpu.a[1] += 1;
    AT(0x04942C):  // BNE.S $04942A
        cyc(10); if (cc_ne()) BACK_TO(0x04942A);
    AT(0x04942E):  // SUBQ.L #1,A1
        cyc(8); cpu.a[1] -= 1;
    AT(0x049430):  // MOVEA.L $047D16,A0
        cyc(20); cpu.a[0] = mem_read32(kStringStore);
    AT(0x049436):  // MOVE.B (A0)+,(A1)+
        cyc(12); copy_byte(0, 1);
    AT(0x049438):  // BNE.S $049436
        cyc(10); if (cc_ne()) BACK_TO(0x049436);
    AT(0x04943A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x049412 == kAdOtherString);

// Target $30: appends the stored text to the another object's string array element.
// Operands: array offset word, id variable word.
// An id that names no live object writes nothing; the operands are read and the pops made.
// range $049462-$0494C2
void ad_other_string_elem() {
    switch (cpu.pc) {
    OFFSET_WORD(0x049462, 0)  // the offset word into D0
    OFFSET_WORD(0x049468, 1)  // the offset word into D1
    AT(0x04946E):  // MOVE.W 0(A6,D1.W),D1
        cyc(14); mov_d_w(1, mem_read16(indexed(6, 1)));
    AT(0x049472):  // BSR.W $046C6C
        cyc(18); CALL(kVmOtherBase, 0x049476);
    AT(0x049476):  // BEQ.S $049492
        cyc(10); if (cc_eq()) GOTO(0x049492);
    AT(0x049478):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x04947A):  // BSR.W $0419C8
        cyc(18); CALL(kVmElemStringOffset, 0x04947E);
    AT(0x04947E):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x049480):  // ADDA.W D0,A1
        cyc(8); cpu.a[1] += sext16(cpu.d[0]);
    AT(0x049482):  // TST.B (A1)+
        cyc(8); tst(mem_read8(cpu.a[1]), 1); cpu.a[1] += 1;
    AT(0x049484):  // BNE.S $049482
        cyc(10); if (cc_ne()) BACK_TO(0x049482);
    AT(0x049486):  // SUBQ.L #1,A1
        cyc(8); cpu.a[1] -= 1;
    AT(0x049488):  // MOVEA.L $047D16,A0
        cyc(20); cpu.a[0] = mem_read32(kStringStore);
    AT(0x04948E):  // MOVE.B (A0)+,(A1)+
        cyc(12); copy_byte(0, 1);
    AT(0x049490):  // BNE.S $04948E
        cyc(10); if (cc_ne()) BACK_TO(0x04948E);
    AT(0x049492):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x049462 == kAdOtherStringElem);

// Target $32: another object's byte array element += the popped amount.
// Operands: array offset word, id variable word.
// An id that names no live object writes nothing; the operands are read and the pops made.
// range $0494C2-$049512
void ad_other_byte_elem() {
    switch (cpu.pc) {
    OFFSET_WORD(0x0494C2, 0)  // the offset word into D0
    OFFSET_WORD(0x0494C8, 1)  // the offset word into D1
    AT(0x0494CE):  // MOVE.W 0(A6,D1.W),D1
        cyc(14); mov_d_w(1, mem_read16(indexed(6, 1)));
    AT(0x0494D2):  // BSR.W $046C6C
        cyc(18); CALL(kVmOtherBase, 0x0494D6);
    AT(0x0494D6):  // BEQ.S $0494E8
        cyc(10); if (cc_eq()) GOTO(0x0494E8);
    AT(0x0494D8):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x0494DA):  // BSR.W $041928
        cyc(18); CALL(kVmElemByteOffset, 0x0494DE);
    AT(0x0494DE):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x0494E0):  // MOVE.W (A4)+,D7
        cyc(8); mov_d_w(7, pop_value());
    AT(0x0494E2):  // ADD.B D7,0(A1,D0.W)
        cyc(18); add_to_memory(indexed(1, 0), 1);
    AT(0x0494E6):  // RTS
        cyc(16); RTS();
    AT(0x0494E8):  // MOVE.W (A4)+,D7
        cyc(8); mov_d_w(7, pop_value());
    AT(0x0494EA):  // MOVEQ #0,D2
        cyc(4); mov_d_l(2, 0);
    AT(0x0494EC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x0494C2 == kAdOtherByteElem);

// Target $34: another object's word array element += the popped amount.
// Operands: array offset word, id variable word.
// An id that names no live object writes nothing; the operands are read and the pops made.
// range $049512-$049562
void ad_other_word_elem() {
    switch (cpu.pc) {
    OFFSET_WORD(0x049512, 0)  // the offset word into D0
    OFFSET_WORD(0x049518, 1)  // the offset word into D1
    AT(0x04951E):  // MOVE.W 0(A6,D1.W),D1
        cyc(14); mov_d_w(1, mem_read16(indexed(6, 1)));
    AT(0x049522):  // BSR.W $046C6C
        cyc(18); CALL(kVmOtherBase, 0x049526);
    AT(0x049526):  // BEQ.S $049538
        cyc(10); if (cc_eq()) GOTO(0x049538);
    AT(0x049528):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x04952A):  // BSR.W $041978
        cyc(18); CALL(kVmElemWordOffset, 0x04952E);
    AT(0x04952E):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x049530):  // MOVE.W (A4)+,D7
        cyc(8); mov_d_w(7, pop_value());
    AT(0x049532):  // ADD.W D7,0(A1,D0.W)
        cyc(18); add_to_memory(indexed(1, 0), 2);
    AT(0x049536):  // RTS
        cyc(16); RTS();
    AT(0x049538):  // MOVE.W (A4)+,D7
        cyc(8); mov_d_w(7, pop_value());
    AT(0x04953A):  // MOVEQ #0,D2
        cyc(4); mov_d_l(2, 0);
    AT(0x04953C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
static_assert(0x049512 == kAdOtherWordElem);

// Target $38: pushes the number, evaluates the index group up to its end_group
// item, then carries out one more add target (its code read sign-extended)
// through add_table; after a string element target the pushed word is
// removed again. A code that is odd, negative or above $3A goes to the
// table's first byte, as a code without a handler does. As in st_indexed, an
// element target of another object that names no live object finds A4 back at
// the number's place (vm_dead_element_target).
// range $049562-$0495A2
void ad_indexed() {
    switch (cpu.pc) {
    AT(0x049562):  // BSR.W $0419B0 (vm_indexed_push: the number, and where it lies under the return)
        cyc(18); CALL(kVmIndexedPush, 0x049566);
    AT(0x049566):  // BSR.W $045AC2
        cyc(18); CALL(kExGroup, 0x04956A);
    AT(0x04956A):  // LEA $041EA0(PC),A0
        cyc(8); cpu.a[0] = kAddTable;
    AT(0x04956E):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, script_byte());
    AT(0x049570):  // EXT.W D0
        cyc(4); ext_w(0);
    AT(0x049572):  // CMPI.W #$3A,D0
        cyc(8); cmp(0x3A, cpu.d[0], 2);
    AT(0x049576):  // BHI.S $0495A0
        cyc(10); if (cc_hi()) GOTO(0x0495A0);
    AT(0x049578):  // BTST #0,D0
        cyc(10); btst(0, cpu.d[0]);
    AT(0x04957C):  // BNE.S $0495A0
        cyc(10); if (cc_ne()) GOTO(0x0495A0);
    AT(0x04957E):  // BSR.W $041BE8 (vm_dead_element_target)
        cyc(18); CALL(kVmDeadElementTarget, 0x049582);
    AT(0x049582):  // ADDQ.L #4,A7
        cyc(8); cpu.a[7] += 4;
    AT(0x049584):  // MOVE.W 0(A0,D0.W),D1
        cyc(14); mov_d_w(1, mem_read16(indexed(0, 0)));
    AT(0x049588):  // LSR.W #1,D0
        cyc(8); lsr_w(0, 1);
    AT(0x04958A):  // MOVE.L #$01041040,D2
        cyc(12); mov_d_l(2, kStringElemCodes);
    AT(0x049590):  // BTST D0,D2
        cyc(6); btst(cpu.d[0] & 31, cpu.d[2]);
    AT(0x049592):  // BNE.S $049598
        cyc(10); if (cc_ne()) GOTO(0x049598);
    AT(0x049594):  // JMP 0(A0,D1.W)
        cyc(14); JUMP(indexed(0, 1));
    AT(0x049598):  // JSR 0(A0,D1.W)
        cyc(22); CALL(indexed(0, 1), 0x04959C);
    AT(0x04959C):  // ADDQ.L #2,A4
        cyc(8); cpu.a[4] += 2;
    AT(0x04959E):  // RTS
        cyc(16); RTS();
    AT(0x0495A0):  // JMP (A0) (the game stops there)
        cyc(8); JUMP(cpu.a[0]);
    BAD_ENTRY();
    }
}
static_assert(0x049562 == kAdIndexed);
