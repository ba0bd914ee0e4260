// Store targets: the write half of every statement that leaves a result.
//
// The targets read their offset words with OFFSET_WORD (targets.h), whose
// moves leave X alone. The rest of a plain target leaves X alone too
// (vm_other_base's MOVEA, TST, CMPA, ADDA, DIVU and SWAP, the LEA and MOVEA of
// the addresses, the string copies, the moves of the stores), so X changes
// only where a target's own arithmetic sets it: the ADD of a number add
// target, the ADDs of the element-offset routines that the element targets
// call, and in the indexed target the group's items and the LSR of the code.
// The store targets keep X in the same way as the add targets, whose
// condition codes the loop statements test, though nothing reads what a
// store target leaves. The short forms read a single byte with MOVEQ #0 and
// MOVE.B, which keep X too.
#include "game/interpreter/targets.h"

using namespace result_ops;

// Each routine starts where the address plan puts it (the families below are
// given their first PCs as numbers).
static_assert(0x046C6C == kVmOtherBase);
static_assert(0x041BE8 == kVmDeadElementTarget);
static_assert(0x046440 == kStOwnByte);
static_assert(0x046454 == kStOwnWord);
static_assert(0x046508 == kStOwnByteShort);
static_assert(0x04651C == kStOwnWordShort);
static_assert(0x0464B8 == kStOwnByteElem);
static_assert(0x0464E0 == kStOwnWordElem);
static_assert(0x046580 == kStOwnByteElemShort);
static_assert(0x0465A8 == kStOwnWordElemShort);
static_assert(0x046468 == kStOwnString);
static_assert(0x046530 == kStOwnStringShort);
static_assert(0x046488 == kStOwnStringElem);
static_assert(0x046550 == kStOwnStringElemShort);
static_assert(0x0465D0 == kStGlobalByte);
static_assert(0x0465E8 == kStGlobalWord);
static_assert(0x046658 == kStGlobalByteElem);
static_assert(0x046684 == kStGlobalWordElem);
static_assert(0x046600 == kStGlobalString);
static_assert(0x046624 == kStGlobalStringElem);
static_assert(0x0466B0 == kStOtherByte);
static_assert(0x0466F0 == kStOtherWord);
static_assert(0x0467C8 == kStOtherByteElem);
static_assert(0x046818 == kStOtherWordElem);
static_assert(0x046730 == kStOtherString);
static_assert(0x046778 == kStOtherStringElem);
static_assert(0x046868 == kStPush);
static_assert(0x046870 == kStIndexed);

// The base of another object's variables: takes D1 = an object id, answers
// A1 = the object's record and the Z flag clear; for -1 or any negative id,
// an id that is no entry offset of the object table, or a free entry,
// answers A1 = 0 with Z set. Changes D2; keeps D0 and A0.
// range $046C6C-$046CAC
void vm_other_base() {
    switch (cpu.pc) {
    AT(0x046C6C):  // MOVEA.L $047C82,A1
        cyc(20); cpu.a[1] = mem_read32(scripts_layer::kObjectTable);
    AT(0x046C72):  // TST.W D1
        cyc(4); tst(cpu.d[1], 2);
    AT(0x046C74):  // BMI.S $046C94
        cyc(10); if (cc_mi()) GOTO(0x046C94);
    AT(0x046C76):  // ADDA.W D1,A1
        cyc(8); cpu.a[1] += sext16(cpu.d[1]);
    AT(0x046C78):  // CMPA.L $047C86,A1
        cyc(22); cmp(mem_read32(scripts_layer::kObjectTableEnd), cpu.a[1], 4);
    AT(0x046C7E):  // BCC.S $046C94
        cyc(10); if (!cpu.flag_c) GOTO(0x046C94);
    AT(0x046C80):  // MOVEQ #0,D2
        cyc(4); move_l(0, D{2});
    AT(0x046C82):  // MOVE.W D1,D2
        cyc(4); move_w(D{1}, D{2});
    AT(0x046C84):  // DIVU #6,D2
        cyc(140); DIVU_W(2, 6, 0x046C84);
    AT(0x046C88):  // SWAP D2
        cyc(4); swap(D{2});
    AT(0x046C8A):  // TST.W D2
        cyc(4); tst(cpu.d[2], 2);
    AT(0x046C8C):  // BNE.S $046C94
        cyc(10); if (cc_ne()) GOTO(0x046C94);
    AT(0x046C8E):  // MOVEA.L (A1),A1
        cyc(12); cpu.a[1] = mem_read32(cpu.a[1]);
    AT(0x046C90):  // MOVE.L A1,D2
        cyc(4); move_l(A{1}, D{2});
    AT(0x046C92):  // RTS
        cyc(16); RTS();
    AT(0x046C94):  // SUBA.L A1,A1
        cyc(8); cpu.a[1] = 0;
    AT(0x046C96):  // MOVEQ #0,D2
        cyc(4); move_l(0, D{2});
    AT(0x046C98):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// For st_indexed and ad_indexed, once the group is evaluated: D0 = the code of
// the target to carry out, A3 at its operands, and on the stack above the
// return the place where the indexed target pushed its number. An element
// target of another object ($30, $32, $34) whose id names no live object has no
// descriptor to say how many indices lie above that number; for such a target
// A4 is put back to the number's place, so that the target, which writes
// nothing for that id, finds the number on top: a number element target pops
// it into D7, and a string element target leaves it for the indexed target to
// remove. The statement then leaves A4 and D7 as a live store into a
// well-formed array leaves them. Every other target finds A4 as it was. Keeps
// D0, A0 and A3; changes D1, D2 and A1.
// range $041BE8-$041C12
void vm_dead_element_target() {
    switch (cpu.pc) {
    AT(0x041BE8):  // MOVEQ #-$30,D1
        cyc(4); move_l(static_cast<uint32_t>(-0x30), D{1});
    AT(0x041BEA):  // ADD.W D0,D1
        cyc(4); add_w(D{0}, D{1});
    AT(0x041BEC):  // CMPI.W #4,D1
        cyc(8); cmp(4, cpu.d[1], 2);
    AT(0x041BF0):  // BHI.S $041C0A
        cyc(10); if (cc_hi()) GOTO(0x041C0A);
    AT(0x041BF2):  // MOVE.B 2(A3),D1
        cyc(12); move_b(mem_read8(cpu.a[3] + 2), D{1});
    AT(0x041BF6):  // LSL.W #8,D1
        cyc(22); lsl_w(8, D{1});
    AT(0x041BF8):  // MOVE.B 3(A3),D1
        cyc(12); move_b(mem_read8(cpu.a[3] + 3), D{1});
    AT(0x041BFC):  // MOVE.W 0(A6,D1.W),D1
        cyc(14); move_w(mem_read16(indexed(A{6}, D{1})), D{1});
    AT(0x041C00):  // BSR.W $046C6C
        cyc(18); CALL(kVmOtherBase, 0x041C04);
    AT(0x041C04):  // BNE.S $041C0A
        cyc(10); if (!cpu.flag_z) GOTO(0x041C0A);
    AT(0x041C06):  // MOVEA.L 4(A7),A4
        cyc(16); cpu.a[4] = mem_read32(cpu.a[7] + 4);
    AT(0x041C0A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// ---- Own variables: D7 stored at 0(A6,D0.W) --------------------------------------------------
// The offset comes as a word (OFFSET_WORD) or, in the short forms, as a byte
// (OFFSET_BYTE); the element forms first turn the array offset into the
// element's (vm_elem_byte_offset, vm_elem_word_offset) and pop the value
// into D7. move is move_b for a byte, move_w for a word.
#define OWN_STORE(name, first, read, move)                                         \
    void name() {                                                                  \
        switch (cpu.pc) {                                                          \
        read(first, 0)                                                             \
        AT_ALSO(first + read##_LENGTH)  /* MOVE.B or MOVE.W D7,0(A6,D0.W) */       \
            cyc(14); move(D{7}, Mem{indexed(A{6}, D{0})});                         \
        AT_ALSO(first + read##_LENGTH + 4)  /* RTS */                              \
            cyc(16); RTS();                                                        \
        BAD_ENTRY();                                                               \
        }                                                                          \
    }
#define OWN_ELEM_STORE(name, first, read, elem_offset, move)                       \
    void name() {                                                                  \
        switch (cpu.pc) {                                                          \
        read(first, 0)                                                             \
        AT_ALSO(first + read##_LENGTH)  /* BSR.W elem_offset */                    \
            cyc(18); CALL_NEXT(elem_offset, first + read##_LENGTH + 4);            \
        AT_ALSO(first + read##_LENGTH + 4)  /* MOVE.W (A4)+,D7 */                  \
            cyc(8); move_w(pop_w(A{4}), D{7});                                     \
        AT_ALSO(first + read##_LENGTH + 6)  /* MOVE.B or MOVE.W D7,0(A6,D0.W) */   \
            cyc(14); move(D{7}, Mem{indexed(A{6}, D{0})});                         \
        AT_ALSO(first + read##_LENGTH + 10)  /* RTS */                             \
            cyc(16); RTS();                                                        \
        BAD_ENTRY();                                                               \
        }                                                                          \
    }
// Target $06: own byte := the low byte of D7. range $046440-$046454
OWN_STORE(st_own_byte, 0x046440, OFFSET_WORD, move_b)
// Target $08: own word := the low word of D7. range $046454-$046468
OWN_STORE(st_own_word, 0x046454, OFFSET_WORD, move_w)
// Target $12: own byte, offset byte. range $046508-$04651C
OWN_STORE(st_own_byte_short, 0x046508, OFFSET_BYTE, move_b)
// Target $14: own word, offset byte. range $04651C-$046530
OWN_STORE(st_own_word_short, 0x04651C, OFFSET_BYTE, move_w)
// Target $0E: own byte array element := the popped value. range $0464B8-$0464E0
OWN_ELEM_STORE(st_own_byte_elem, 0x0464B8, OFFSET_WORD, kVmElemByteOffset, move_b)
// Target $10: own word array element := the popped value. range $0464E0-$046508
OWN_ELEM_STORE(st_own_word_elem, 0x0464E0, OFFSET_WORD, kVmElemWordOffset, move_w)
// Target $1A: own byte array element, array offset byte. range $046580-$0465A8
OWN_ELEM_STORE(st_own_byte_elem_short, 0x046580, OFFSET_BYTE, kVmElemByteOffset, move_b)
// Target $1C: own word array element, array offset byte. range $0465A8-$0465D0
OWN_ELEM_STORE(st_own_word_elem_short, 0x0465A8, OFFSET_BYTE, kVmElemWordOffset, move_w)
#undef OWN_STORE
#undef OWN_ELEM_STORE

// ---- Own strings: the stored text copied to 0(A6,D0.W), with its NUL ------------------------------
// Target $0A: own string := the stored text. range $046468-$046488
OWN_STRING_TARGET(st_own_string, 0x046468, OFFSET_WORD, COPY_TEXT)
// Target $16: own string, offset byte. range $046530-$046550
OWN_STRING_TARGET(st_own_string_short, 0x046530, OFFSET_BYTE, COPY_TEXT)
// Target $0C: own string array element := the stored text. range $046488-$0464B8
OWN_STRING_ELEM_TARGET(st_own_string_elem, 0x046488, OFFSET_WORD, COPY_TEXT)
// Target $18: own string array element, array offset byte. range $046550-$046580
OWN_STRING_ELEM_TARGET(st_own_string_elem_short, 0x046550, OFFSET_BYTE, COPY_TEXT)

// ---- Global variables: the block at $047CAA, offset word -------------------------------------------
// A plain number target stores at 0(A0,D0.W); an element target works out
// the element's offset with the block in A6 (EXG A1,A6 around the BSR), pops
// the value into D7 and stores at 0(A1,D0.W).
#define GLOBAL_STORE(name, first, move)                                            \
    void name() {                                                                  \
        switch (cpu.pc) {                                                          \
        OFFSET_WORD(first, 0)                                                      \
        AT_ALSO(first + 6)  /* MOVEA.L $047CAA,A0 */                               \
            cyc(20); cpu.a[0] = mem_read32(scripts_layer::kGlobalVars);            \
        AT_ALSO(first + 12)  /* MOVE.B or MOVE.W D7,0(A0,D0.W) */                  \
            cyc(14); move(D{7}, Mem{indexed(A{0}, D{0})});                         \
        AT_ALSO(first + 16)  /* RTS */                                             \
            cyc(16); RTS();                                                        \
        BAD_ENTRY();                                                               \
        }                                                                          \
    }
#define GLOBAL_ELEM_STORE(name, first, elem_offset, move)                          \
    void name() {                                                                  \
        switch (cpu.pc) {                                                          \
        OFFSET_WORD(first, 0)                                                      \
        AT_ALSO(first + 6)  /* MOVEA.L $047CAA,A1 */                               \
            cyc(20); cpu.a[1] = mem_read32(scripts_layer::kGlobalVars);            \
        AT_ALSO(first + 12)  /* EXG A1,A6 */                                       \
            cyc(6); exg(A{1}, A{6});                                               \
        AT_ALSO(first + 14)  /* BSR.W elem_offset */                               \
            cyc(18); CALL_NEXT(elem_offset, first + 18);                           \
        AT_ALSO(first + 18)  /* EXG A1,A6 */                                       \
            cyc(6); exg(A{1}, A{6});                                               \
        AT_ALSO(first + 20)  /* MOVE.W (A4)+,D7 */                                 \
            cyc(8); move_w(pop_w(A{4}), D{7});                                     \
        AT_ALSO(first + 22)  /* MOVE.B or MOVE.W D7,0(A1,D0.W) */                  \
            cyc(14); move(D{7}, Mem{indexed(A{1}, D{0})});                         \
        AT_ALSO(first + 26)  /* RTS */                                             \
            cyc(16); RTS();                                                        \
        BAD_ENTRY();                                                               \
        }                                                                          \
    }
// Target $1E: global byte := the low byte of D7. range $0465D0-$0465E8
GLOBAL_STORE(st_global_byte, 0x0465D0, move_b)
// Target $20: global word := the low word of D7. range $0465E8-$046600
GLOBAL_STORE(st_global_word, 0x0465E8, move_w)
// Target $26: global byte array element := the popped value. range $046658-$046684
GLOBAL_ELEM_STORE(st_global_byte_elem, 0x046658, kVmElemByteOffset, move_b)
// Target $28: global word array element := the popped value. range $046684-$0466B0
GLOBAL_ELEM_STORE(st_global_word_elem, 0x046684, kVmElemWordOffset, move_w)
#undef GLOBAL_STORE
#undef GLOBAL_ELEM_STORE

// Target $22: global string := the stored text, with its NUL.
// Operands: offset word.
// range $046600-$046624
void st_global_string() {
    switch (cpu.pc) {
    OFFSET_WORD(0x046600, 0)  // the offset word into D0
    AT(0x046606):  // MOVEA.L $047CAA,A1
        cyc(20); cpu.a[1] = mem_read32(scripts_layer::kGlobalVars);
    AT(0x04660C):  // ADDA.W D0,A1
        cyc(8); cpu.a[1] += sext16(cpu.d[0]);
    COPY_TEXT(0x04660E)  // MOVEA.L $047D16,A0 / MOVE.B (A0)+,(A1)+ / BNE.S $046614
    AT(0x046618):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Target $24: global string array element := the stored text.
// Operands: array offset word.
// range $046624-$046658
void st_global_string_elem() {
    switch (cpu.pc) {
    OFFSET_WORD(0x046624, 0)  // the offset word into D0
    AT(0x04662A):  // MOVEA.L $047CAA,A1
        cyc(20); cpu.a[1] = mem_read32(scripts_layer::kGlobalVars);
    AT(0x046630):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x046632):  // BSR.W $0419C8
        cyc(18); CALL(kVmElemStringOffset, 0x046636);
    AT(0x046636):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x046638):  // ADDA.W D0,A1
        cyc(8); cpu.a[1] += sext16(cpu.d[0]);
    COPY_TEXT(0x04663A)  // MOVEA.L $047D16,A0 / MOVE.B (A0)+,(A1)+ / BNE.S $046640
    AT(0x046644):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// ---- Another object's variables: operands an id variable and an offset ----------------------------
// An id that names no live object writes nothing; the operands are read and
// the pops made. A plain target reads the id variable's offset word, then the
// variable's offset word; an element target reads the array offset word into
// D0, then the id variable's offset word into D1. The element's offset is
// worked out with the object's record in A6 (EXG A1,A6 around the BSR), and
// the store is at 0(A1,D0.W). An element target whose id names no live object
// pops the value into D7 all the same and answers D2 = 0.
#define OTHER_STORE(name, first, move)                                             \
    void name() {                                                                  \
        switch (cpu.pc) {                                                          \
        OFFSET_WORD(first, 0)                                                      \
        AT_ALSO(first + 6)  /* MOVE.W 0(A6,D0.W),D1 */                             \
            cyc(14); move_w(mem_read16(indexed(A{6}, D{0})), D{1});                \
        OFFSET_WORD(first + 10, 0)                                                 \
        AT_ALSO(first + 16)  /* BSR.W $046C6C */                                   \
            cyc(18); CALL_NEXT(kVmOtherBase, first + 20);                          \
        AT_ALSO(first + 20)  /* BEQ.S first + 26 */                                \
            cyc(10); if (cc_eq()) goto no_object;                                  \
        AT_ALSO(first + 22)  /* MOVE.B or MOVE.W D7,0(A1,D0.W) */                  \
            cyc(14); move(D{7}, Mem{indexed(A{1}, D{0})});                         \
        AT_ALSO(first + 26)  /* RTS */                                             \
        no_object:                                                                 \
            cyc(16); RTS();                                                        \
        BAD_ENTRY();                                                               \
        }                                                                          \
    }
#define OTHER_ELEM_STORE(name, first, elem_offset, move)                           \
    void name() {                                                                  \
        switch (cpu.pc) {                                                          \
        OFFSET_WORD(first, 0)                                                      \
        OFFSET_WORD(first + 6, 1)                                                  \
        AT_ALSO(first + 12)  /* MOVE.W 0(A6,D1.W),D1 */                            \
            cyc(14); move_w(mem_read16(indexed(A{6}, D{1})), D{1});                \
        AT_ALSO(first + 16)  /* BSR.W $046C6C */                                   \
            cyc(18); CALL_NEXT(kVmOtherBase, first + 20);                          \
        AT_ALSO(first + 20)  /* BEQ.S first + 38 */                                \
            cyc(10); if (cc_eq()) goto no_object;                                  \
        AT_ALSO(first + 22)  /* EXG A1,A6 */                                       \
            cyc(6); exg(A{1}, A{6});                                               \
        AT_ALSO(first + 24)  /* BSR.W elem_offset */                               \
            cyc(18); CALL_NEXT(elem_offset, first + 28);                           \
        AT_ALSO(first + 28)  /* EXG A1,A6 */                                       \
            cyc(6); exg(A{1}, A{6});                                               \
        AT_ALSO(first + 30)  /* MOVE.W (A4)+,D7 */                                 \
            cyc(8); move_w(pop_w(A{4}), D{7});                                     \
        AT_ALSO(first + 32)  /* MOVE.B or MOVE.W D7,0(A1,D0.W) */                  \
            cyc(14); move(D{7}, Mem{indexed(A{1}, D{0})});                         \
        AT_ALSO(first + 36)  /* RTS */                                             \
            cyc(16); RTS();                                                        \
        AT_ALSO(first + 38)  /* MOVE.W (A4)+,D7 */                                 \
        no_object:                                                                 \
            cyc(8); move_w(pop_w(A{4}), D{7});                                     \
        AT_ALSO(first + 40)  /* MOVEQ #0,D2 */                                     \
            cyc(4); move_l(0, D{2});                                               \
        AT_ALSO(first + 42)  /* RTS */                                             \
            cyc(16); RTS();                                                        \
        BAD_ENTRY();                                                               \
        }                                                                          \
    }
// Target $2A: another object's byte := the low byte of D7. range $0466B0-$0466F0
OTHER_STORE(st_other_byte, 0x0466B0, move_b)
// Target $2C: another object's word := the low word of D7. range $0466F0-$046730
OTHER_STORE(st_other_word, 0x0466F0, move_w)
// Target $32: another object's byte array element := the popped value. range $0467C8-$046818
OTHER_ELEM_STORE(st_other_byte_elem, 0x0467C8, kVmElemByteOffset, move_b)
// Target $34: another object's word array element := the popped value. range $046818-$046868
OTHER_ELEM_STORE(st_other_word_elem, 0x046818, kVmElemWordOffset, move_w)
#undef OTHER_STORE
#undef OTHER_ELEM_STORE

// Target $2E: another object's string := the stored text, with its NUL.
// Operands: id variable word, offset word.
// range $046730-$046778
void st_other_string() {
    switch (cpu.pc) {
    OFFSET_WORD(0x046730, 0)  // the offset word into D0
    AT(0x046736):  // MOVE.W 0(A6,D0.W),D1
        cyc(14); move_w(mem_read16(indexed(A{6}, D{0})), D{1});
    OFFSET_WORD(0x04673A, 0)  // the offset word into D0
    AT(0x046740):  // BSR.W $046C6C
        cyc(18); CALL(kVmOtherBase, 0x046744);
    AT(0x046744):  // BEQ.S $046752
        cyc(10); if (cc_eq()) GOTO(0x046752);
    AT(0x046746):  // ADDA.W D0,A1
        cyc(8); cpu.a[1] += sext16(cpu.d[0]);
    COPY_TEXT(0x046748)  // MOVEA.L $047D16,A0 / MOVE.B (A0)+,(A1)+ / BNE.S $04674E
    AT(0x046752):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Target $30: another object's string array element := the stored text.
// Operands: array offset word, id variable word.
// range $046778-$0467C8
void st_other_string_elem() {
    switch (cpu.pc) {
    OFFSET_WORD(0x046778, 0)  // the offset word into D0
    OFFSET_WORD(0x04677E, 1)  // the offset word into D1
    AT(0x046784):  // MOVE.W 0(A6,D1.W),D1
        cyc(14); move_w(mem_read16(indexed(A{6}, D{1})), D{1});
    AT(0x046788):  // BSR.W $046C6C
        cyc(18); CALL(kVmOtherBase, 0x04678C);
    AT(0x04678C):  // BEQ.S $0467A2
        cyc(10); if (cc_eq()) GOTO(0x0467A2);
    AT(0x04678E):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x046790):  // BSR.W $0419C8
        cyc(18); CALL(kVmElemStringOffset, 0x046794);
    AT(0x046794):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x046796):  // ADDA.W D0,A1
        cyc(8); cpu.a[1] += sext16(cpu.d[0]);
    COPY_TEXT(0x046798)  // MOVEA.L $047D16,A0 / MOVE.B (A0)+,(A1)+ / BNE.S $04679E
    AT(0x0467A2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Target $36 (both tables): pushes the low word of D7 on the value stack, as
// the item $40 does (vm_push_word).
// range $046868-$046870
void st_push() {
    switch (cpu.pc) {
    AT(0x046868):  // BRA.W $041994
        cyc(10); JUMP(kVmPushWord);
    BAD_ENTRY();
    }
}

// Target $38: pushes the number (vm_indexed_push), evaluates the index group
// up to its end_group item, then carries out one more store target (its code read sign-extended)
// through store_table; after a string element target the pushed word is
// removed again. A code that is odd, negative or above $3A goes to the
// table's first byte, as a code without a handler does. Where the number lies
// is kept on the stack while the group runs, for an element target of another
// object that names no live object (vm_dead_element_target puts A4 back there).
// range $046870-$0468B0
void st_indexed() {
    switch (cpu.pc) {
    AT(0x046870):  // BSR.W $0419B0 (vm_indexed_push: the number, and where it lies under the return)
        cyc(18); CALL(kVmIndexedPush, 0x046874);
    AT(0x046874):  // BSR.W $045AC2
        cyc(18); CALL(kExGroup, 0x046878);
    AT(0x046878):  // LEA $041E64(PC),A0
        cyc(8); cpu.a[0] = kStoreTable;
    AT(0x04687C):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x04687E):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x046880):  // CMPI.W #$3A,D0
        cyc(8); cmp(0x3A, cpu.d[0], 2);
    AT(0x046884):  // BHI.S $0468AE
        cyc(10); if (cc_hi()) GOTO(0x0468AE);
    AT(0x046886):  // BTST #0,D0
        cyc(10); btst(0, cpu.d[0]);
    AT(0x04688A):  // BNE.S $0468AE
        cyc(10); if (cc_ne()) GOTO(0x0468AE);
    AT(0x04688C):  // BSR.W $041BE8 (vm_dead_element_target)
        cyc(18); CALL(kVmDeadElementTarget, 0x046890);
    AT(0x046890):  // ADDQ.L #4,A7
        cyc(8); cpu.a[7] += 4;
    AT(0x046892):  // MOVE.W 0(A0,D0.W),D1
        cyc(14); move_w(mem_read16(indexed(A{0}, D{0})), D{1});
    AT(0x046896):  // LSR.W #1,D0
        cyc(8); lsr_w(1, D{0});
    AT(0x046898):  // MOVE.L #$01041040,D2
        cyc(12); move_l(kStringElemCodes, D{2});
    AT(0x04689E):  // BTST D0,D2
        cyc(6); btst(cpu.d[0] & 31, cpu.d[2]);
    AT(0x0468A0):  // BNE.S $0468A6
        cyc(10); if (cc_ne()) GOTO(0x0468A6);
    AT(0x0468A2):  // JMP 0(A0,D1.W)
        cyc(14); JUMP(indexed(A{0}, D{1}));
    AT(0x0468A6):  // JSR 0(A0,D1.W)
        cyc(22); CALL(indexed(A{0}, D{1}), 0x0468AA);
    AT(0x0468AA):  // ADDQ.L #2,A4
        cyc(8); cpu.a[4] += 2;
    AT(0x0468AC):  // RTS
        cyc(16); RTS();
    AT(0x0468AE):  // JMP (A0) (the game stops there)
        cyc(8); JUMP(cpu.a[0]);
    BAD_ENTRY();
    }
}
