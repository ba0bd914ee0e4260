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

// Each routine starts where the address plan puts it (the families below are
// given their first PCs as numbers).
static_assert(0x0468B0 == kAdOwnByte);
static_assert(0x0468C4 == kAdOwnWord);
static_assert(0x046998 == kAdOwnByteShort);
static_assert(0x0469AC == kAdOwnWordShort);
static_assert(0x046948 == kAdOwnByteElem);
static_assert(0x046970 == kAdOwnWordElem);
static_assert(0x046A30 == kAdOwnByteElemShort);
static_assert(0x046A58 == kAdOwnWordElemShort);
static_assert(0x0468D8 == kAdOwnString);
static_assert(0x0469C0 == kAdOwnStringShort);
static_assert(0x046908 == kAdOwnStringElem);
static_assert(0x0469F0 == kAdOwnStringElemShort);
static_assert(0x046A80 == kAdGlobalByte);
static_assert(0x046A98 == kAdGlobalWord);
static_assert(0x046B28 == kAdGlobalByteElem);
static_assert(0x046B54 == kAdGlobalWordElem);
static_assert(0x046AB0 == kAdGlobalString);
static_assert(0x046AE4 == kAdGlobalStringElem);
static_assert(0x049392 == kAdOtherByte);
static_assert(0x0493D2 == kAdOtherWord);
static_assert(0x0494C2 == kAdOtherByteElem);
static_assert(0x049512 == kAdOtherWordElem);
static_assert(0x049412 == kAdOtherString);
static_assert(0x049462 == kAdOtherStringElem);
static_assert(0x049562 == kAdIndexed);

// ---- Own variables: the low byte or word of D7 added at 0(A6,D0.W) -----------------------------
// The condition codes of the addition. The offset comes as a word
// (OFFSET_WORD) or, in the short forms, as a byte (OFFSET_BYTE); the element
// forms first turn the array offset into the element's (vm_elem_byte_offset,
// vm_elem_word_offset) and pop the amount into D7. size is 1 for a byte, 2
// for a word.
#define OWN_ADD(name, first, read, size)                                           \
    void name() {                                                                  \
        switch (cpu.pc) {                                                          \
        read(first, 0)                                                             \
        AT_ALSO(first + read##_LENGTH)  /* ADD.B or ADD.W D7,0(A6,D0.W) */         \
            cyc(18); add_to_memory(indexed(A{6}, D{0}), size);                     \
        AT_ALSO(first + read##_LENGTH + 4)  /* RTS */                              \
            cyc(16); RTS();                                                        \
        BAD_ENTRY();                                                               \
        }                                                                          \
    }
#define OWN_ELEM_ADD(name, first, read, elem_offset, size)                         \
    void name() {                                                                  \
        switch (cpu.pc) {                                                          \
        read(first, 0)                                                             \
        AT_ALSO(first + read##_LENGTH)  /* BSR.W elem_offset */                    \
            cyc(18); CALL_NEXT(elem_offset, first + read##_LENGTH + 4);            \
        AT_ALSO(first + read##_LENGTH + 4)  /* MOVE.W (A4)+,D7 */                  \
            cyc(8); move_w(pop_w(A{4}), D{7});                                     \
        AT_ALSO(first + read##_LENGTH + 6)  /* ADD.B or ADD.W D7,0(A6,D0.W) */     \
            cyc(18); add_to_memory(indexed(A{6}, D{0}), size);                     \
        AT_ALSO(first + read##_LENGTH + 10)  /* RTS */                             \
            cyc(16); RTS();                                                        \
        BAD_ENTRY();                                                               \
        }                                                                          \
    }
// Target $06: own byte += the low byte of D7. range $0468B0-$0468C4
OWN_ADD(ad_own_byte, 0x0468B0, OFFSET_WORD, 1)
// Target $08: own word += the low word of D7. range $0468C4-$0468D8
OWN_ADD(ad_own_word, 0x0468C4, OFFSET_WORD, 2)
// Target $12: own byte, offset byte. range $046998-$0469AC
OWN_ADD(ad_own_byte_short, 0x046998, OFFSET_BYTE, 1)
// Target $14: own word, offset byte. range $0469AC-$0469C0
OWN_ADD(ad_own_word_short, 0x0469AC, OFFSET_BYTE, 2)
// Target $0E: own byte array element += the popped amount. range $046948-$046970
OWN_ELEM_ADD(ad_own_byte_elem, 0x046948, OFFSET_WORD, kVmElemByteOffset, 1)
// Target $10: own word array element += the popped amount. range $046970-$046998
OWN_ELEM_ADD(ad_own_word_elem, 0x046970, OFFSET_WORD, kVmElemWordOffset, 2)
// Target $1A: own byte array element, array offset byte. range $046A30-$046A58
OWN_ELEM_ADD(ad_own_byte_elem_short, 0x046A30, OFFSET_BYTE, kVmElemByteOffset, 1)
// Target $1C: own word array element, array offset byte. range $046A58-$046A80
OWN_ELEM_ADD(ad_own_word_elem_short, 0x046A58, OFFSET_BYTE, kVmElemWordOffset, 2)
#undef OWN_ADD
#undef OWN_ELEM_ADD

// ---- Own strings: the stored text appended to the text at 0(A6,D0.W) ------------------------------
// Target $0A: appends the stored text to the own string. range $0468D8-$046908
OWN_STRING_TARGET(ad_own_string, 0x0468D8, OFFSET_WORD, APPEND_TEXT)
// Target $16: own string, offset byte. range $0469C0-$0469F0
OWN_STRING_TARGET(ad_own_string_short, 0x0469C0, OFFSET_BYTE, APPEND_TEXT)
// Target $0C: appends the stored text to the own string array element. range $046908-$046948
OWN_STRING_ELEM_TARGET(ad_own_string_elem, 0x046908, OFFSET_WORD, APPEND_TEXT)
// Target $18: own string array element, array offset byte. range $0469F0-$046A30
OWN_STRING_ELEM_TARGET(ad_own_string_elem_short, 0x0469F0, OFFSET_BYTE, APPEND_TEXT)

// ---- Global variables: the block at $047CAA, offset word -------------------------------------------
// A plain number target adds at 0(A0,D0.W); an element target works out the
// element's offset with the block in A6 (EXG A1,A6 around the BSR), pops the
// amount into D7 and adds at 0(A1,D0.W).
#define GLOBAL_ADD(name, first, size)                                              \
    void name() {                                                                  \
        switch (cpu.pc) {                                                          \
        OFFSET_WORD(first, 0)                                                      \
        AT_ALSO(first + 6)  /* MOVEA.L $047CAA,A0 */                               \
            cyc(20); cpu.a[0] = mem_read32(scripts_layer::kGlobalVars);            \
        AT_ALSO(first + 12)  /* ADD.B or ADD.W D7,0(A0,D0.W) */                    \
            cyc(18); add_to_memory(indexed(A{0}, D{0}), size);                     \
        AT_ALSO(first + 16)  /* RTS */                                             \
            cyc(16); RTS();                                                        \
        BAD_ENTRY();                                                               \
        }                                                                          \
    }
#define GLOBAL_ELEM_ADD(name, first, elem_offset, size)                            \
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
        AT_ALSO(first + 22)  /* ADD.B or ADD.W D7,0(A1,D0.W) */                    \
            cyc(18); add_to_memory(indexed(A{1}, D{0}), size);                     \
        AT_ALSO(first + 26)  /* RTS */                                             \
            cyc(16); RTS();                                                        \
        BAD_ENTRY();                                                               \
        }                                                                          \
    }
// Target $1E: global byte += the low byte of D7. range $046A80-$046A98
GLOBAL_ADD(ad_global_byte, 0x046A80, 1)
// Target $20: global word += the low word of D7. range $046A98-$046AB0
GLOBAL_ADD(ad_global_word, 0x046A98, 2)
// Target $26: global byte array element += the popped amount. range $046B28-$046B54
GLOBAL_ELEM_ADD(ad_global_byte_elem, 0x046B28, kVmElemByteOffset, 1)
// Target $28: global word array element += the popped amount. range $046B54-$046B80
GLOBAL_ELEM_ADD(ad_global_word_elem, 0x046B54, kVmElemWordOffset, 2)
#undef GLOBAL_ADD
#undef GLOBAL_ELEM_ADD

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
    APPEND_TEXT(0x046ABE)  // the stored text appended to the text at A1
    AT(0x046ACE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Target $24: appends the stored text to the global string array element.
// Operands: array offset word.
// range $046AE4-$046B28
void ad_global_string_elem() {
    switch (cpu.pc) {
    OFFSET_WORD(0x046AE4, 0)  // the offset word into D0
    AT(0x046AEA):  // MOVEA.L $047CAA,A1
        cyc(20); cpu.a[1] = mem_read32(scripts_layer::kGlobalVars);
    AT(0x046AF0):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x046AF2):  // BSR.W $0419C8
        cyc(18); CALL(kVmElemStringOffset, 0x046AF6);
    AT(0x046AF6):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x046AF8):  // ADDA.W D0,A1
        cyc(8); cpu.a[1] += sext16(cpu.d[0]);
    APPEND_TEXT(0x046AFA)  // the stored text appended to the text at A1
    AT(0x046B0A):  // RTS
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
// the addition is at 0(A1,D0.W). An element target whose id names no live
// object pops the amount into D7 all the same and answers D2 = 0.
#define OTHER_ADD(name, first, size)                                               \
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
        AT_ALSO(first + 22)  /* ADD.B or ADD.W D7,0(A1,D0.W) */                    \
            cyc(18); add_to_memory(indexed(A{1}, D{0}), size);                     \
        AT_ALSO(first + 26)  /* RTS */                                             \
        no_object:                                                                 \
            cyc(16); RTS();                                                        \
        BAD_ENTRY();                                                               \
        }                                                                          \
    }
#define OTHER_ELEM_ADD(name, first, elem_offset, size)                             \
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
        AT_ALSO(first + 32)  /* ADD.B or ADD.W D7,0(A1,D0.W) */                    \
            cyc(18); add_to_memory(indexed(A{1}, D{0}), size);                     \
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
// Target $2A: another object's byte += the low byte of D7. range $049392-$0493D2
OTHER_ADD(ad_other_byte, 0x049392, 1)
// Target $2C: another object's word += the low word of D7. range $0493D2-$049412
OTHER_ADD(ad_other_word, 0x0493D2, 2)
// Target $32: another object's byte array element += the popped amount. range $0494C2-$049512
OTHER_ELEM_ADD(ad_other_byte_elem, 0x0494C2, kVmElemByteOffset, 1)
// Target $34: another object's word array element += the popped amount. range $049512-$049562
OTHER_ELEM_ADD(ad_other_word_elem, 0x049512, kVmElemWordOffset, 2)
#undef OTHER_ADD
#undef OTHER_ELEM_ADD

// Target $2E: appends the stored text to the another object's string.
// Operands: id variable word, offset word.
// range $049412-$049462
void ad_other_string() {
    switch (cpu.pc) {
    OFFSET_WORD(0x049412, 0)  // the offset word into D0
    AT(0x049418):  // MOVE.W 0(A6,D0.W),D1
        cyc(14); move_w(mem_read16(indexed(A{6}, D{0})), D{1});
    OFFSET_WORD(0x04941C, 0)  // the offset word into D0
    AT(0x049422):  // BSR.W $046C6C
        cyc(18); CALL(kVmOtherBase, 0x049426);
    AT(0x049426):  // BEQ.S $04943A
        cyc(10); if (cc_eq()) GOTO(0x04943A);
    AT(0x049428):  // ADDA.W D0,A1
        cyc(8); cpu.a[1] += sext16(cpu.d[0]);
    APPEND_TEXT(0x04942A)  // the stored text appended to the text at A1
    AT(0x04943A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Target $30: appends the stored text to the another object's string array element.
// Operands: array offset word, id variable word.
// range $049462-$0494C2
void ad_other_string_elem() {
    switch (cpu.pc) {
    OFFSET_WORD(0x049462, 0)  // the offset word into D0
    OFFSET_WORD(0x049468, 1)  // the offset word into D1
    AT(0x04946E):  // MOVE.W 0(A6,D1.W),D1
        cyc(14); move_w(mem_read16(indexed(A{6}, D{1})), D{1});
    AT(0x049472):  // BSR.W $046C6C
        cyc(18); CALL(kVmOtherBase, 0x049476);
    AT(0x049476):  // BEQ.S $049492
        cyc(10); if (cc_eq()) GOTO(0x049492);
    AT(0x049478):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x04947A):  // BSR.W $0419C8
        cyc(18); CALL(kVmElemStringOffset, 0x04947E);
    AT(0x04947E):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x049480):  // ADDA.W D0,A1
        cyc(8); cpu.a[1] += sext16(cpu.d[0]);
    APPEND_TEXT(0x049482)  // the stored text appended to the text at A1
    AT(0x049492):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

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
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x049570):  // EXT.W D0
        cyc(4); ext_w(D{0});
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
        cyc(14); move_w(mem_read16(indexed(A{0}, D{0})), D{1});
    AT(0x049588):  // LSR.W #1,D0
        cyc(8); lsr_w(1, D{0});
    AT(0x04958A):  // MOVE.L #$01041040,D2
        cyc(12); move_l(kStringElemCodes, D{2});
    AT(0x049590):  // BTST D0,D2
        cyc(6); btst(cpu.d[0] & 31, cpu.d[2]);
    AT(0x049592):  // BNE.S $049598
        cyc(10); if (cc_ne()) GOTO(0x049598);
    AT(0x049594):  // JMP 0(A0,D1.W)
        cyc(14); JUMP(indexed(A{0}, D{1}));
    AT(0x049598):  // JSR 0(A0,D1.W)
        cyc(22); CALL(indexed(A{0}, D{1}), 0x04959C);
    AT(0x04959C):  // ADDQ.L #2,A4
        cyc(8); cpu.a[4] += 2;
    AT(0x04959E):  // RTS
        cyc(16); RTS();
    AT(0x0495A0):  // JMP (A0) (the game stops there)
        cyc(8); JUMP(cpu.a[0]);
    BAD_ENTRY();
    }
}
