// The operand items: literals, and the byte, word and string variables and
// array elements of the own object, of object 0 and of another object.
#include "game/interpreter/interpreter.h"
#include "machine/instr.h"


// Each routine starts where the address plan puts it.
static_assert(kExLitByte == 0x45AD2);
static_assert(kExLitByteEnd == 0x45AE0);
static_assert(kExLitWord == 0x45AE0);
static_assert(kExLitWordEnd == 0x45AF0);
static_assert(kExLitString == 0x45AF0);
static_assert(kExLitStringEnd == 0x45B10);
static_assert(kExOwnByte == 0x45B10);
static_assert(kExOwnByteEnd == 0x45B24);
static_assert(kExOwnWord == 0x45B24);
static_assert(kExOwnWordEnd == 0x45B38);
static_assert(kExOwnString == 0x45B38);
static_assert(kExOwnStringEnd == 0x45B60);
static_assert(kExOwnStringElem == 0x45B60);
static_assert(kExOwnStringElemEnd == 0x45B90);
static_assert(kExOwnByteElem == 0x45B90);
static_assert(kExOwnByteElemEnd == 0x45BB0);
static_assert(kExOwnWordElem == 0x45BB0);
static_assert(kExOwnWordElemEnd == 0x45BD0);
static_assert(kExOwnByteShort == 0x45BD0);
static_assert(kExOwnByteShortEnd == 0x45BE4);
static_assert(kExOwnWordShort == 0x45BE4);
static_assert(kExOwnWordShortEnd == 0x45BF8);
static_assert(kExOwnStringShort == 0x45BF8);
static_assert(kExOwnStringShortEnd == 0x45C20);
static_assert(kExOwnStringElemShort == 0x45C20);
static_assert(kExOwnStringElemShortEnd == 0x45C50);
static_assert(kExOwnByteElemShort == 0x45C50);
static_assert(kExOwnByteElemShortEnd == 0x45C70);
static_assert(kExOwnWordElemShort == 0x45C70);
static_assert(kExOwnWordElemShortEnd == 0x45C90);
static_assert(kExGlobalByte == 0x45C90);
static_assert(kExGlobalByteEnd == 0x45CA8);
static_assert(kExGlobalWord == 0x45CA8);
static_assert(kExGlobalWordEnd == 0x45CC0);
static_assert(kExGlobalString == 0x45CC0);
static_assert(kExGlobalStringEnd == 0x45CEC);
static_assert(kExGlobalStringElem == 0x45CEC);
static_assert(kExGlobalStringElemEnd == 0x45D1C);
static_assert(kExGlobalByteElem == 0x45D1C);
static_assert(kExGlobalByteElemEnd == 0x45D40);
static_assert(kExGlobalWordElem == 0x45D40);
static_assert(kExGlobalWordElemEnd == 0x45D64);
static_assert(kExOtherByte == 0x45D64);
static_assert(kExOtherByteEnd == 0x45D8C);
static_assert(kExOtherWord == 0x45D8C);
static_assert(kExOtherWordEnd == 0x45DB4);
static_assert(kExOtherString == 0x45DB4);
static_assert(kExOtherStringEnd == 0x45DEC);
static_assert(kExOtherStringElem == 0x45DEC);
static_assert(kExOtherStringElemEnd == 0x45E2C);
static_assert(kExOtherByteElem == 0x45E2C);
static_assert(kExOtherByteElemEnd == 0x45E60);
static_assert(kExOtherWordElem == 0x45E60);
static_assert(kExOtherWordElemEnd == 0x45E94);

// Item $00: a byte, sign-extended.
// range $45AD2-$45AE0
void ex_lit_byte() {
    switch (cpu.pc) {
    AT(0x45AD2):  // MOVE.B (A3)+,D7
        cyc(8); move_b(read8_postinc(A{3}), D{7});
    AT(0x45AD4):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x45AD6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $02: a word, high byte first.
// range $45AE0-$45AF0
void ex_lit_word() {
    switch (cpu.pc) {
    AT(0x45AE0):  // MOVE.B (A3)+,D7
        cyc(8); move_b(read8_postinc(A{3}), D{7});
    AT(0x45AE2):  // LSL.W #8,D7
        cyc(22); lsl_w(8, D{7});
    AT(0x45AE4):  // MOVE.B (A3)+,D7
        cyc(8); move_b(read8_postinc(A{3}), D{7});
    AT(0x45AE6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $04: a text into the accumulator; a text past 255 characters is cut there.
// range $45AF0-$45B10
void ex_lit_string() {
    switch (cpu.pc) {
    AT(0x45AF0):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x45AF6):  // MOVE.W #254,D0
        cyc(8); move_w(254, D{0});
    AT(0x45AFA):  // MOVE.B (A3)+,(A0)+
        cyc(12); move_b(read8_postinc(A{3}), Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x45AFC):  // DBEQ D0,$45AFA
        cyc(10); if (dbcc(cc_eq(), D{0})) BACK_TO(0x45AFA);
    AT(0x45B00):  // BEQ.S $45B08
        cyc(10); if (cc_eq()) GOTO(0x45B08);
    AT(0x45B02):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0]});
    AT(0x45B04):  // TST.B (A3)+
        cyc(8); tst(read8_postinc(A{3}), 1);
    AT(0x45B06):  // BNE.S $45B04
        cyc(10); if (cc_ne()) BACK_TO(0x45B04);
    AT(0x45B08):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $06: own byte variable.
// range $45B10-$45B24
void ex_own_byte() {
    switch (cpu.pc) {
    AT(0x45B10):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45B12):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45B14):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45B16):  // MOVE.B 0(A6,D0.W),D7
        cyc(14); move_b(mem_read8(indexed(A{6}, D{0})), D{7});
    AT(0x45B1A):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x45B1C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $08: own word variable.
// range $45B24-$45B38
void ex_own_word() {
    switch (cpu.pc) {
    AT(0x45B24):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45B26):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45B28):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45B2A):  // MOVE.W 0(A6,D0.W),D7
        cyc(14); move_w(mem_read16(indexed(A{6}, D{0})), D{7});
    AT(0x45B2E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $0A: own string variable.
// range $45B38-$45B60
void ex_own_string() {
    switch (cpu.pc) {
    AT(0x45B38):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45B3A):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45B3C):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45B3E):  // LEA 0(A6,D0.W),A1
        cyc(12); cpu.a[1] = indexed(A{6}, D{0});
    AT(0x45B42):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x45B48):  // MOVE.W #254,D1
        cyc(8); move_w(254, D{1});
    AT(0x45B4C):  // MOVE.B (A1)+,(A0)+
        cyc(12); move_b(read8_postinc(A{1}), Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x45B4E):  // DBEQ D1,$45B4C
        cyc(10); if (dbcc(cc_eq(), D{1})) BACK_TO(0x45B4C);
    AT(0x45B52):  // BEQ.S $45B56
        cyc(10); if (cc_eq()) GOTO(0x45B56);
    AT(0x45B54):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0]});
    AT(0x45B56):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $0C: own string array element; the last index in D7.
// range $45B60-$45B90
void ex_own_string_elem() {
    switch (cpu.pc) {
    AT(0x45B60):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45B62):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45B64):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45B66):  // JSR $419C8
        cyc(20); CALL(kVmElemStringOffset, 0x45B6C);
    AT(0x45B6C):  // LEA 0(A6,D0.W),A1
        cyc(12); cpu.a[1] = indexed(A{6}, D{0});
    AT(0x45B70):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x45B76):  // MOVE.W #254,D1
        cyc(8); move_w(254, D{1});
    AT(0x45B7A):  // MOVE.B (A1)+,(A0)+
        cyc(12); move_b(read8_postinc(A{1}), Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x45B7C):  // DBEQ D1,$45B7A
        cyc(10); if (dbcc(cc_eq(), D{1})) BACK_TO(0x45B7A);
    AT(0x45B80):  // BEQ.S $45B84
        cyc(10); if (cc_eq()) GOTO(0x45B84);
    AT(0x45B82):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0]});
    AT(0x45B84):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $0E: own byte array element; the last index in D7.
// range $45B90-$45BB0
void ex_own_byte_elem() {
    switch (cpu.pc) {
    AT(0x45B90):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45B92):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45B94):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45B96):  // JSR $41928
        cyc(20); CALL(kVmElemByteOffset, 0x45B9C);
    AT(0x45B9C):  // MOVE.B 0(A6,D0.W),D7
        cyc(14); move_b(mem_read8(indexed(A{6}, D{0})), D{7});
    AT(0x45BA0):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x45BA2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $10: own word array element; the last index in D7.
// range $45BB0-$45BD0
void ex_own_word_elem() {
    switch (cpu.pc) {
    AT(0x45BB0):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45BB2):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45BB4):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45BB6):  // JSR $41978
        cyc(20); CALL(kVmElemWordOffset, 0x45BBC);
    AT(0x45BBC):  // MOVE.W 0(A6,D0.W),D7
        cyc(14); move_w(mem_read16(indexed(A{6}, D{0})), D{7});
    AT(0x45BC0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $12: own byte variable at a byte offset (0-255).
// range $45BD0-$45BE4
void ex_own_byte_short() {
    switch (cpu.pc) {
    AT(0x45BD0):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x45BD2):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45BD4):  // MOVE.B 0(A6,D0.W),D7
        cyc(14); move_b(mem_read8(indexed(A{6}, D{0})), D{7});
    AT(0x45BD8):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x45BDA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $14: own word variable at a byte offset (0-255).
// range $45BE4-$45BF8
void ex_own_word_short() {
    switch (cpu.pc) {
    AT(0x45BE4):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x45BE6):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45BE8):  // MOVE.W 0(A6,D0.W),D7
        cyc(14); move_w(mem_read16(indexed(A{6}, D{0})), D{7});
    AT(0x45BEC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $16: own string variable at a byte offset (0-255).
// range $45BF8-$45C20
void ex_own_string_short() {
    switch (cpu.pc) {
    AT(0x45BF8):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x45BFA):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45BFC):  // LEA 0(A6,D0.W),A1
        cyc(12); cpu.a[1] = indexed(A{6}, D{0});
    AT(0x45C00):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x45C06):  // MOVE.W #254,D1
        cyc(8); move_w(254, D{1});
    AT(0x45C0A):  // MOVE.B (A1)+,(A0)+
        cyc(12); move_b(read8_postinc(A{1}), Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x45C0C):  // DBEQ D1,$45C0A
        cyc(10); if (dbcc(cc_eq(), D{1})) BACK_TO(0x45C0A);
    AT(0x45C10):  // BEQ.S $45C14
        cyc(10); if (cc_eq()) GOTO(0x45C14);
    AT(0x45C12):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0]});
    AT(0x45C14):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $18: own string array element at a byte offset.
// range $45C20-$45C50
void ex_own_string_elem_short() {
    switch (cpu.pc) {
    AT(0x45C20):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x45C22):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45C24):  // JSR $419C8
        cyc(20); CALL(kVmElemStringOffset, 0x45C2A);
    AT(0x45C2A):  // LEA 0(A6,D0.W),A1
        cyc(12); cpu.a[1] = indexed(A{6}, D{0});
    AT(0x45C2E):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x45C34):  // MOVE.W #254,D1
        cyc(8); move_w(254, D{1});
    AT(0x45C38):  // MOVE.B (A1)+,(A0)+
        cyc(12); move_b(read8_postinc(A{1}), Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x45C3A):  // DBEQ D1,$45C38
        cyc(10); if (dbcc(cc_eq(), D{1})) BACK_TO(0x45C38);
    AT(0x45C3E):  // BEQ.S $45C42
        cyc(10); if (cc_eq()) GOTO(0x45C42);
    AT(0x45C40):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0]});
    AT(0x45C42):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $1A: own byte array element at a byte offset.
// range $45C50-$45C70
void ex_own_byte_elem_short() {
    switch (cpu.pc) {
    AT(0x45C50):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x45C52):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45C54):  // JSR $41928
        cyc(20); CALL(kVmElemByteOffset, 0x45C5A);
    AT(0x45C5A):  // MOVE.B 0(A6,D0.W),D7
        cyc(14); move_b(mem_read8(indexed(A{6}, D{0})), D{7});
    AT(0x45C5E):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x45C60):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $1C: own word array element at a byte offset.
// range $45C70-$45C90
void ex_own_word_elem_short() {
    switch (cpu.pc) {
    AT(0x45C70):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x45C72):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45C74):  // JSR $41978
        cyc(20); CALL(kVmElemWordOffset, 0x45C7A);
    AT(0x45C7A):  // MOVE.W 0(A6,D0.W),D7
        cyc(14); move_w(mem_read16(indexed(A{6}, D{0})), D{7});
    AT(0x45C7E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $1E: global byte variable (object 0's).
// range $45C90-$45CA8
void ex_global_byte() {
    switch (cpu.pc) {
    AT(0x45C90):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45C92):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45C94):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45C96):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x45C9C):  // MOVE.B 0(A0,D0.W),D7
        cyc(14); move_b(mem_read8(indexed(A{0}, D{0})), D{7});
    AT(0x45CA0):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x45CA2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $20: global word variable (object 0's).
// range $45CA8-$45CC0
void ex_global_word() {
    switch (cpu.pc) {
    AT(0x45CA8):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45CAA):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45CAC):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45CAE):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x45CB4):  // MOVE.W 0(A0,D0.W),D7
        cyc(14); move_w(mem_read16(indexed(A{0}, D{0})), D{7});
    AT(0x45CB8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $22: global string variable (object 0's).
// range $45CC0-$45CEC
void ex_global_string() {
    switch (cpu.pc) {
    AT(0x45CC0):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45CC2):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45CC4):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45CC6):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x45CCC):  // LEA 0(A0,D0.W),A1
        cyc(12); cpu.a[1] = indexed(A{0}, D{0});
    AT(0x45CD0):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x45CD6):  // MOVE.W #254,D1
        cyc(8); move_w(254, D{1});
    AT(0x45CDA):  // MOVE.B (A1)+,(A0)+
        cyc(12); move_b(read8_postinc(A{1}), Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x45CDC):  // DBEQ D1,$45CDA
        cyc(10); if (dbcc(cc_eq(), D{1})) BACK_TO(0x45CDA);
    AT(0x45CE0):  // BEQ.S $45CE4
        cyc(10); if (cc_eq()) GOTO(0x45CE4);
    AT(0x45CE2):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0]});
    AT(0x45CE4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $24: global string array element; the descriptor is read in object 0's area.
// range $45CEC-$45D1C
void ex_global_string_elem() {
    switch (cpu.pc) {
    AT(0x45CEC):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45CEE):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45CF0):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45CF2):  // MOVEA.L $47CAA,A1
        cyc(20); cpu.a[1] = mem_read32(res::kGlobalVars);
    AT(0x45CF8):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x45CFA):  // JSR $419C8
        cyc(20); CALL(kVmElemStringOffset, 0x45D00);
    AT(0x45D00):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x45D02):  // LEA 0(A1,D0.W),A1
        cyc(12); cpu.a[1] = indexed(A{1}, D{0});
    AT(0x45D06):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x45D0C):  // MOVE.W #254,D1
        cyc(8); move_w(254, D{1});
    AT(0x45D10):  // MOVE.B (A1)+,(A0)+
        cyc(12); move_b(read8_postinc(A{1}), Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x45D12):  // DBEQ D1,$45D10
        cyc(10); if (dbcc(cc_eq(), D{1})) BACK_TO(0x45D10);
    AT(0x45D16):  // BEQ.S $45D1A
        cyc(10); if (cc_eq()) GOTO(0x45D1A);
    AT(0x45D18):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0]});
    AT(0x45D1A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $26: global byte array element; the descriptor is read in object 0's area.
// range $45D1C-$45D40
void ex_global_byte_elem() {
    switch (cpu.pc) {
    AT(0x45D1C):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45D1E):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45D20):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45D22):  // MOVEA.L $47CAA,A1
        cyc(20); cpu.a[1] = mem_read32(res::kGlobalVars);
    AT(0x45D28):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x45D2A):  // JSR $41928
        cyc(20); CALL(kVmElemByteOffset, 0x45D30);
    AT(0x45D30):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x45D32):  // MOVE.B 0(A1,D0.W),D7
        cyc(14); move_b(mem_read8(indexed(A{1}, D{0})), D{7});
    AT(0x45D36):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x45D38):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $28: global word array element; the descriptor is read in object 0's area.
// range $45D40-$45D64
void ex_global_word_elem() {
    switch (cpu.pc) {
    AT(0x45D40):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45D42):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45D44):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45D46):  // MOVEA.L $47CAA,A1
        cyc(20); cpu.a[1] = mem_read32(res::kGlobalVars);
    AT(0x45D4C):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x45D4E):  // JSR $41978
        cyc(20); CALL(kVmElemWordOffset, 0x45D54);
    AT(0x45D54):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x45D56):  // MOVE.W 0(A1,D0.W),D7
        cyc(14); move_w(mem_read16(indexed(A{1}, D{0})), D{7});
    AT(0x45D5A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $2A: byte variable of the object whose id an own word variable holds.
// range $45D64-$45D8C
void ex_other_byte() {
    switch (cpu.pc) {
    AT(0x45D64):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45D66):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45D68):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45D6A):  // MOVE.W 0(A6,D0.W),D1
        cyc(14); move_w(mem_read16(indexed(A{6}, D{0})), D{1});
    AT(0x45D6E):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(res::kObjectTable);
    AT(0x45D74):  // MOVEA.L 0(A0,D1.W),A0
        cyc(18); cpu.a[0] = mem_read32(indexed(A{0}, D{1}));
    AT(0x45D78):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45D7A):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45D7C):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45D7E):  // MOVE.B 0(A0,D0.W),D7
        cyc(14); move_b(mem_read8(indexed(A{0}, D{0})), D{7});
    AT(0x45D82):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x45D84):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $2C: word variable of the object whose id an own word variable holds.
// range $45D8C-$45DB4
void ex_other_word() {
    switch (cpu.pc) {
    AT(0x45D8C):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45D8E):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45D90):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45D92):  // MOVE.W 0(A6,D0.W),D1
        cyc(14); move_w(mem_read16(indexed(A{6}, D{0})), D{1});
    AT(0x45D96):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(res::kObjectTable);
    AT(0x45D9C):  // MOVEA.L 0(A0,D1.W),A0
        cyc(18); cpu.a[0] = mem_read32(indexed(A{0}, D{1}));
    AT(0x45DA0):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45DA2):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45DA4):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45DA6):  // MOVE.W 0(A0,D0.W),D7
        cyc(14); move_w(mem_read16(indexed(A{0}, D{0})), D{7});
    AT(0x45DAA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $2E: string variable of the object whose id an own word variable holds.
// range $45DB4-$45DEC
void ex_other_string() {
    switch (cpu.pc) {
    AT(0x45DB4):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45DB6):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45DB8):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45DBA):  // MOVE.W 0(A6,D0.W),D1
        cyc(14); move_w(mem_read16(indexed(A{6}, D{0})), D{1});
    AT(0x45DBE):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(res::kObjectTable);
    AT(0x45DC4):  // MOVEA.L 0(A0,D1.W),A0
        cyc(18); cpu.a[0] = mem_read32(indexed(A{0}, D{1}));
    AT(0x45DC8):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45DCA):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45DCC):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45DCE):  // LEA 0(A0,D0.W),A1
        cyc(12); cpu.a[1] = indexed(A{0}, D{0});
    AT(0x45DD2):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x45DD8):  // MOVE.W #254,D1
        cyc(8); move_w(254, D{1});
    AT(0x45DDC):  // MOVE.B (A1)+,(A0)+
        cyc(12); move_b(read8_postinc(A{1}), Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x45DDE):  // DBEQ D1,$45DDC
        cyc(10); if (dbcc(cc_eq(), D{1})) BACK_TO(0x45DDC);
    AT(0x45DE2):  // BEQ.S $45DE6
        cyc(10); if (cc_eq()) GOTO(0x45DE6);
    AT(0x45DE4):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0]});
    AT(0x45DE6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The element items of another object ($30-$34) read their base through
// vm_other_base: an id that names no live object (-1 or any negative id, one
// that is no entry of the table, a free entry) has no descriptor to read, so
// the item reads its operands, pops no index and changes nothing: it answers
// 0, or the empty text.
// Item $30: string array element of another object: the array offset, then the id variable.
// range $45DEC-$45E2C
void ex_other_string_elem() {
    switch (cpu.pc) {
    AT(0x45DEC):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45DEE):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45DF0):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45DF2):  // MOVE.B (A3)+,D1
        cyc(8); move_b(read8_postinc(A{3}), D{1});
    AT(0x45DF4):  // LSL.W #8,D1
        cyc(22); lsl_w(8, D{1});
    AT(0x45DF6):  // MOVE.B (A3)+,D1
        cyc(8); move_b(read8_postinc(A{3}), D{1});
    AT(0x45DF8):  // MOVE.W 0(A6,D1.W),D1
        cyc(14); move_w(mem_read16(indexed(A{6}, D{1})), D{1});
    AT(0x45DFC):  // BSR.W $46C6C (vm_other_base)
        cyc(18); CALL(kVmOtherBase, 0x45E00);
    AT(0x45E00):  // BEQ.S $45E24
        cyc(10); if (cc_eq()) GOTO(0x45E24);
    AT(0x45E02):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x45E04):  // BSR.W $419C8
        cyc(18); CALL(kVmElemStringOffset, 0x45E08);
    AT(0x45E08):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x45E0A):  // LEA 0(A1,D0.W),A1
        cyc(12); cpu.a[1] = indexed(A{1}, D{0});
    AT(0x45E0E):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x45E14):  // MOVE.W #254,D1
        cyc(8); move_w(254, D{1});
    AT(0x45E18):  // MOVE.B (A1)+,(A0)+
        cyc(12); move_b(read8_postinc(A{1}), Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x45E1A):  // DBEQ D1,$45E18
        cyc(10); if (dbcc(cc_eq(), D{1})) BACK_TO(0x45E18);
    AT(0x45E1E):  // BEQ.S $45E22
        cyc(10); if (cc_eq()) GOTO(0x45E22);
    AT(0x45E20):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0]});
    AT(0x45E22):  // RTS
        cyc(16); RTS();
    // No live object: the empty text.
    AT(0x45E24):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x45E2A):  // BRA.S $45E20
        cyc(10); BACK_TO(0x45E20);
    BAD_ENTRY();
    }
}

// Item $32: byte array element of another object: the array offset, then the id variable.
// range $45E2C-$45E60
void ex_other_byte_elem() {
    switch (cpu.pc) {
    AT(0x45E2C):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45E2E):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45E30):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45E32):  // MOVE.B (A3)+,D1
        cyc(8); move_b(read8_postinc(A{3}), D{1});
    AT(0x45E34):  // LSL.W #8,D1
        cyc(22); lsl_w(8, D{1});
    AT(0x45E36):  // MOVE.B (A3)+,D1
        cyc(8); move_b(read8_postinc(A{3}), D{1});
    AT(0x45E38):  // MOVE.W 0(A6,D1.W),D1
        cyc(14); move_w(mem_read16(indexed(A{6}, D{1})), D{1});
    AT(0x45E3C):  // BSR.W $46C6C (vm_other_base)
        cyc(18); CALL(kVmOtherBase, 0x45E40);
    AT(0x45E40):  // BEQ.S $45E54
        cyc(10); if (cc_eq()) GOTO(0x45E54);
    AT(0x45E42):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x45E44):  // JSR $41928
        cyc(20); CALL(kVmElemByteOffset, 0x45E4A);
    AT(0x45E4A):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x45E4C):  // MOVE.B 0(A1,D0.W),D7
        cyc(14); move_b(mem_read8(indexed(A{1}, D{0})), D{7});
    AT(0x45E50):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x45E52):  // RTS
        cyc(16); RTS();
    // No live object: 0.
    AT(0x45E54):  // CLR.W D7
        cyc(4); set_word(cpu.d[7], 0); m68k_flags_logic(0, 2);
    AT(0x45E56):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $34: word array element of another object: the array offset, then the id variable.
// range $45E60-$45E94
void ex_other_word_elem() {
    switch (cpu.pc) {
    AT(0x45E60):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45E62):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x45E64):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x45E66):  // MOVE.B (A3)+,D1
        cyc(8); move_b(read8_postinc(A{3}), D{1});
    AT(0x45E68):  // LSL.W #8,D1
        cyc(22); lsl_w(8, D{1});
    AT(0x45E6A):  // MOVE.B (A3)+,D1
        cyc(8); move_b(read8_postinc(A{3}), D{1});
    AT(0x45E6C):  // MOVE.W 0(A6,D1.W),D1
        cyc(14); move_w(mem_read16(indexed(A{6}, D{1})), D{1});
    AT(0x45E70):  // BSR.W $46C6C (vm_other_base)
        cyc(18); CALL(kVmOtherBase, 0x45E74);
    AT(0x45E74):  // BEQ.S $45E86
        cyc(10); if (cc_eq()) GOTO(0x45E86);
    AT(0x45E76):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x45E78):  // JSR $41978
        cyc(20); CALL(kVmElemWordOffset, 0x45E7E);
    AT(0x45E7E):  // EXG A1,A6
        cyc(6); exg(A{1}, A{6});
    AT(0x45E80):  // MOVE.W 0(A1,D0.W),D7
        cyc(14); move_w(mem_read16(indexed(A{1}, D{0})), D{7});
    AT(0x45E84):  // RTS
        cyc(16); RTS();
    // No live object: 0.
    AT(0x45E86):  // CLR.W D7
        cyc(4); set_word(cpu.d[7], 0); m68k_flags_logic(0, 2);
    AT(0x45E88):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
