// The operand items: literals, and the byte, word and string variables and
// array elements of the own object, of object 0 and of another object.
#include "game/interpreter/interpreter.h"
#include "game/interpreter/vm_ops.h"

// Each routine starts where the address plan puts it.
static_assert(kExLitByte == 0x45EE8);
static_assert(kExLitByteEnd == 0x45EEE);
static_assert(kExLitWord == 0x45EEE);
static_assert(kExLitWordEnd == 0x45EF6);
static_assert(kExLitString == 0x45EF6);
static_assert(kExLitStringEnd == 0x45F10);
static_assert(kExOwnByte == 0x45F10);
static_assert(kExOwnByteEnd == 0x45F1E);
static_assert(kExOwnWord == 0x45F1E);
static_assert(kExOwnWordEnd == 0x45F2A);
static_assert(kExOwnString == 0x45F2A);
static_assert(kExOwnStringEnd == 0x45F4A);
static_assert(kExOwnStringElem == 0x45F4A);
static_assert(kExOwnStringElemEnd == 0x45F70);
static_assert(kExOwnByteElem == 0x45F70);
static_assert(kExOwnByteElemEnd == 0x45F84);
static_assert(kExOwnWordElem == 0x45F84);
static_assert(kExOwnWordElemEnd == 0x45F96);
static_assert(kExOwnByteShort == 0x45F96);
static_assert(kExOwnByteShortEnd == 0x45FA2);
static_assert(kExOwnWordShort == 0x45FA2);
static_assert(kExOwnWordShortEnd == 0x45FAC);
static_assert(kExOwnStringShort == 0x45FAC);
static_assert(kExOwnStringShortEnd == 0x45FCA);
static_assert(kExOwnStringElemShort == 0x45FCA);
static_assert(kExOwnStringElemShortEnd == 0x45FEE);
static_assert(kExOwnByteElemShort == 0x45FEE);
static_assert(kExOwnByteElemShortEnd == 0x46000);
static_assert(kExOwnWordElemShort == 0x46000);
static_assert(kExOwnWordElemShortEnd == 0x46010);
static_assert(kExGlobalByte == 0x46010);
static_assert(kExGlobalByteEnd == 0x46024);
static_assert(kExGlobalWord == 0x46024);
static_assert(kExGlobalWordEnd == 0x46036);
static_assert(kExGlobalString == 0x46036);
static_assert(kExGlobalStringEnd == 0x4605C);
static_assert(kExGlobalStringElem == 0x4605C);
static_assert(kExGlobalStringElemEnd == 0x4608C);
static_assert(kExGlobalByteElem == 0x4608C);
static_assert(kExGlobalByteElemEnd == 0x460AA);
static_assert(kExGlobalWordElem == 0x460AA);
static_assert(kExGlobalWordElemEnd == 0x460C6);
static_assert(kExOtherByte == 0x460C6);
static_assert(kExOtherByteEnd == 0x460E8);
static_assert(kExOtherWord == 0x460E8);
static_assert(kExOtherWordEnd == 0x46108);
static_assert(kExOtherString == 0x46108);
static_assert(kExOtherStringEnd == 0x4613C);
static_assert(kExOtherStringElem == 0x4613C);
static_assert(kExOtherStringElemEnd == 0x4617A);
static_assert(kExOtherByteElem == 0x4617A);
static_assert(kExOtherByteElemEnd == 0x461A6);
static_assert(kExOtherWordElem == 0x461A6);
static_assert(kExOtherWordElemEnd == 0x461D0);

// Item $00: a byte, sign-extended.
// range $45EE8-$45EEE
void ex_lit_byte() {
    switch (cpu.pc) {
    AT(0x45EE8):  // MOVE.B (A3)+,D7
        cyc(8); mov_d_b(7, read8_postinc(3));
    AT(0x45EEA):  // EXT.W D7
        cyc(4); ext_w(7);
    AT(0x45EEC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $02: a word, high byte first.
// range $45EEE-$45EF6
void ex_lit_word() {
    switch (cpu.pc) {
    AT(0x45EEE):  // MOVE.B (A3)+,D7
        cyc(8); mov_d_b(7, read8_postinc(3));
    AT(0x45EF0):  // LSL.W #8,D7
        cyc(22); lsl_w(7, 8);
    AT(0x45EF2):  // MOVE.B (A3)+,D7
        cyc(8); mov_d_b(7, read8_postinc(3));
    AT(0x45EF4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $04: a text into the accumulator; a text past 255 characters is cut there.
// range $45EF6-$45F10
void ex_lit_string() {
    switch (cpu.pc) {
    AT(0x45EF6):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x45EFC):  // MOVE.W #254,D0
        cyc(8); mov_d_w(0, 254);
    AT(0x45F00):  // MOVE.B (A3)+,(A0)+
        cyc(12); mov_m_b(cpu.a[0], read8_postinc(3)); cpu.a[0] += 1;
    AT(0x45F02):  // DBEQ D0,$45F00
        cyc(10); if (dbcc(cc_eq(), 0)) BACK_TO(0x45F00);
    AT(0x45F06):  // BEQ.S $45F0E
        cyc(10); if (cc_eq()) GOTO(0x45F0E);
    AT(0x45F08):  // CLR.B (A0)
        cyc(12); mov_m_b(cpu.a[0], 0);
    AT(0x45F0A):  // TST.B (A3)+
        cyc(8); tst(read8_postinc(3), 1);
    AT(0x45F0C):  // BNE.S $45F0A
        cyc(10); if (cc_ne()) BACK_TO(0x45F0A);
    AT(0x45F0E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $06: own byte variable.
// range $45F10-$45F1E
void ex_own_byte() {
    switch (cpu.pc) {
    AT(0x45F10):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45F12):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x45F14):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45F16):  // MOVE.B 0(A6,D0.W),D7
        cyc(14); mov_d_b(7, mem_read8(indexed(6, 0)));
    AT(0x45F1A):  // EXT.W D7
        cyc(4); ext_w(7);
    AT(0x45F1C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $08: own word variable.
// range $45F1E-$45F2A
void ex_own_word() {
    switch (cpu.pc) {
    AT(0x45F1E):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45F20):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x45F22):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45F24):  // MOVE.W 0(A6,D0.W),D7
        cyc(14); mov_d_w(7, mem_read16(indexed(6, 0)));
    AT(0x45F28):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $0A: own string variable.
// range $45F2A-$45F4A
void ex_own_string() {
    switch (cpu.pc) {
    AT(0x45F2A):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45F2C):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x45F2E):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45F30):  // LEA 0(A6,D0.W),A1
        cyc(12); cpu.a[1] = indexed(6, 0);
    AT(0x45F34):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x45F3A):  // MOVE.W #254,D1
        cyc(8); mov_d_w(1, 254);
    AT(0x45F3E):  // MOVE.B (A1)+,(A0)+
        cyc(12); mov_m_b(cpu.a[0], read8_postinc(1)); cpu.a[0] += 1;
    AT(0x45F40):  // DBEQ D1,$45F3E
        cyc(10); if (dbcc(cc_eq(), 1)) BACK_TO(0x45F3E);
    AT(0x45F44):  // BEQ.S $45F48
        cyc(10); if (cc_eq()) GOTO(0x45F48);
    AT(0x45F46):  // CLR.B (A0)
        cyc(12); mov_m_b(cpu.a[0], 0);
    AT(0x45F48):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $0C: own string array element; the last index in D7.
// range $45F4A-$45F70
void ex_own_string_elem() {
    switch (cpu.pc) {
    AT(0x45F4A):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45F4C):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x45F4E):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45F50):  // JSR $42180
        cyc(20); CALL(kVmElemStringOffset, 0x45F56);
    AT(0x45F56):  // LEA 0(A6,D0.W),A1
        cyc(12); cpu.a[1] = indexed(6, 0);
    AT(0x45F5A):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x45F60):  // MOVE.W #254,D1
        cyc(8); mov_d_w(1, 254);
    AT(0x45F64):  // MOVE.B (A1)+,(A0)+
        cyc(12); mov_m_b(cpu.a[0], read8_postinc(1)); cpu.a[0] += 1;
    AT(0x45F66):  // DBEQ D1,$45F64
        cyc(10); if (dbcc(cc_eq(), 1)) BACK_TO(0x45F64);
    AT(0x45F6A):  // BEQ.S $45F6E
        cyc(10); if (cc_eq()) GOTO(0x45F6E);
    AT(0x45F6C):  // CLR.B (A0)
        cyc(12); mov_m_b(cpu.a[0], 0);
    AT(0x45F6E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $0E: own byte array element; the last index in D7.
// range $45F70-$45F84
void ex_own_byte_elem() {
    switch (cpu.pc) {
    AT(0x45F70):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45F72):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x45F74):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45F76):  // JSR $42100
        cyc(20); CALL(kVmElemByteOffset, 0x45F7C);
    AT(0x45F7C):  // MOVE.B 0(A6,D0.W),D7
        cyc(14); mov_d_b(7, mem_read8(indexed(6, 0)));
    AT(0x45F80):  // EXT.W D7
        cyc(4); ext_w(7);
    AT(0x45F82):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $10: own word array element; the last index in D7.
// range $45F84-$45F96
void ex_own_word_elem() {
    switch (cpu.pc) {
    AT(0x45F84):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45F86):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x45F88):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45F8A):  // JSR $42140
        cyc(20); CALL(kVmElemWordOffset, 0x45F90);
    AT(0x45F90):  // MOVE.W 0(A6,D0.W),D7
        cyc(14); mov_d_w(7, mem_read16(indexed(6, 0)));
    AT(0x45F94):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $12: own byte variable at a byte offset (0-255).
// range $45F96-$45FA2
void ex_own_byte_short() {
    switch (cpu.pc) {
    AT(0x45F96):  // MOVEQ #0,D0
        cyc(4); mov_d_l(0, 0);
    AT(0x45F98):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45F9A):  // MOVE.B 0(A6,D0.W),D7
        cyc(14); mov_d_b(7, mem_read8(indexed(6, 0)));
    AT(0x45F9E):  // EXT.W D7
        cyc(4); ext_w(7);
    AT(0x45FA0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $14: own word variable at a byte offset (0-255).
// range $45FA2-$45FAC
void ex_own_word_short() {
    switch (cpu.pc) {
    AT(0x45FA2):  // MOVEQ #0,D0
        cyc(4); mov_d_l(0, 0);
    AT(0x45FA4):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45FA6):  // MOVE.W 0(A6,D0.W),D7
        cyc(14); mov_d_w(7, mem_read16(indexed(6, 0)));
    AT(0x45FAA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $16: own string variable at a byte offset (0-255).
// range $45FAC-$45FCA
void ex_own_string_short() {
    switch (cpu.pc) {
    AT(0x45FAC):  // MOVEQ #0,D0
        cyc(4); mov_d_l(0, 0);
    AT(0x45FAE):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45FB0):  // LEA 0(A6,D0.W),A1
        cyc(12); cpu.a[1] = indexed(6, 0);
    AT(0x45FB4):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x45FBA):  // MOVE.W #254,D1
        cyc(8); mov_d_w(1, 254);
    AT(0x45FBE):  // MOVE.B (A1)+,(A0)+
        cyc(12); mov_m_b(cpu.a[0], read8_postinc(1)); cpu.a[0] += 1;
    AT(0x45FC0):  // DBEQ D1,$45FBE
        cyc(10); if (dbcc(cc_eq(), 1)) BACK_TO(0x45FBE);
    AT(0x45FC4):  // BEQ.S $45FC8
        cyc(10); if (cc_eq()) GOTO(0x45FC8);
    AT(0x45FC6):  // CLR.B (A0)
        cyc(12); mov_m_b(cpu.a[0], 0);
    AT(0x45FC8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $18: own string array element at a byte offset.
// range $45FCA-$45FEE
void ex_own_string_elem_short() {
    switch (cpu.pc) {
    AT(0x45FCA):  // MOVEQ #0,D0
        cyc(4); mov_d_l(0, 0);
    AT(0x45FCC):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45FCE):  // JSR $42180
        cyc(20); CALL(kVmElemStringOffset, 0x45FD4);
    AT(0x45FD4):  // LEA 0(A6,D0.W),A1
        cyc(12); cpu.a[1] = indexed(6, 0);
    AT(0x45FD8):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x45FDE):  // MOVE.W #254,D1
        cyc(8); mov_d_w(1, 254);
    AT(0x45FE2):  // MOVE.B (A1)+,(A0)+
        cyc(12); mov_m_b(cpu.a[0], read8_postinc(1)); cpu.a[0] += 1;
    AT(0x45FE4):  // DBEQ D1,$45FE2
        cyc(10); if (dbcc(cc_eq(), 1)) BACK_TO(0x45FE2);
    AT(0x45FE8):  // BEQ.S $45FEC
        cyc(10); if (cc_eq()) GOTO(0x45FEC);
    AT(0x45FEA):  // CLR.B (A0)
        cyc(12); mov_m_b(cpu.a[0], 0);
    AT(0x45FEC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $1A: own byte array element at a byte offset.
// range $45FEE-$46000
void ex_own_byte_elem_short() {
    switch (cpu.pc) {
    AT(0x45FEE):  // MOVEQ #0,D0
        cyc(4); mov_d_l(0, 0);
    AT(0x45FF0):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45FF2):  // JSR $42100
        cyc(20); CALL(kVmElemByteOffset, 0x45FF8);
    AT(0x45FF8):  // MOVE.B 0(A6,D0.W),D7
        cyc(14); mov_d_b(7, mem_read8(indexed(6, 0)));
    AT(0x45FFC):  // EXT.W D7
        cyc(4); ext_w(7);
    AT(0x45FFE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $1C: own word array element at a byte offset.
// range $46000-$46010
void ex_own_word_elem_short() {
    switch (cpu.pc) {
    AT(0x46000):  // MOVEQ #0,D0
        cyc(4); mov_d_l(0, 0);
    AT(0x46002):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x46004):  // JSR $42140
        cyc(20); CALL(kVmElemWordOffset, 0x4600A);
    AT(0x4600A):  // MOVE.W 0(A6,D0.W),D7
        cyc(14); mov_d_w(7, mem_read16(indexed(6, 0)));
    AT(0x4600E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $1E: global byte variable (object 0's).
// range $46010-$46024
void ex_global_byte() {
    switch (cpu.pc) {
    AT(0x46010):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x46012):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x46014):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x46016):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(kGlobalVars);
    AT(0x4601C):  // MOVE.B 0(A0,D0.W),D7
        cyc(14); mov_d_b(7, mem_read8(indexed(0, 0)));
    AT(0x46020):  // EXT.W D7
        cyc(4); ext_w(7);
    AT(0x46022):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $20: global word variable (object 0's).
// range $46024-$46036
void ex_global_word() {
    switch (cpu.pc) {
    AT(0x46024):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x46026):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x46028):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x4602A):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(kGlobalVars);
    AT(0x46030):  // MOVE.W 0(A0,D0.W),D7
        cyc(14); mov_d_w(7, mem_read16(indexed(0, 0)));
    AT(0x46034):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $22: global string variable (object 0's).
// range $46036-$4605C
void ex_global_string() {
    switch (cpu.pc) {
    AT(0x46036):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x46038):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x4603A):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x4603C):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(kGlobalVars);
    AT(0x46042):  // LEA 0(A0,D0.W),A1
        cyc(12); cpu.a[1] = indexed(0, 0);
    AT(0x46046):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x4604C):  // MOVE.W #254,D1
        cyc(8); mov_d_w(1, 254);
    AT(0x46050):  // MOVE.B (A1)+,(A0)+
        cyc(12); mov_m_b(cpu.a[0], read8_postinc(1)); cpu.a[0] += 1;
    AT(0x46052):  // DBEQ D1,$46050
        cyc(10); if (dbcc(cc_eq(), 1)) BACK_TO(0x46050);
    AT(0x46056):  // BEQ.S $4605A
        cyc(10); if (cc_eq()) GOTO(0x4605A);
    AT(0x46058):  // CLR.B (A0)
        cyc(12); mov_m_b(cpu.a[0], 0);
    AT(0x4605A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $24: global string array element; the descriptor is read in object 0's area.
// range $4605C-$4608C
void ex_global_string_elem() {
    switch (cpu.pc) {
    AT(0x4605C):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x4605E):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x46060):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x46062):  // MOVEA.L $47CAA,A1
        cyc(20); cpu.a[1] = mem_read32(kGlobalVars);
    AT(0x46068):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x4606A):  // JSR $42180
        cyc(20); CALL(kVmElemStringOffset, 0x46070);
    AT(0x46070):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x46072):  // LEA 0(A1,D0.W),A1
        cyc(12); cpu.a[1] = indexed(1, 0);
    AT(0x46076):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x4607C):  // MOVE.W #254,D1
        cyc(8); mov_d_w(1, 254);
    AT(0x46080):  // MOVE.B (A1)+,(A0)+
        cyc(12); mov_m_b(cpu.a[0], read8_postinc(1)); cpu.a[0] += 1;
    AT(0x46082):  // DBEQ D1,$46080
        cyc(10); if (dbcc(cc_eq(), 1)) BACK_TO(0x46080);
    AT(0x46086):  // BEQ.S $4608A
        cyc(10); if (cc_eq()) GOTO(0x4608A);
    AT(0x46088):  // CLR.B (A0)
        cyc(12); mov_m_b(cpu.a[0], 0);
    AT(0x4608A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $26: global byte array element; the descriptor is read in object 0's area.
// range $4608C-$460AA
void ex_global_byte_elem() {
    switch (cpu.pc) {
    AT(0x4608C):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x4608E):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x46090):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x46092):  // MOVEA.L $47CAA,A1
        cyc(20); cpu.a[1] = mem_read32(kGlobalVars);
    AT(0x46098):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x4609A):  // JSR $42100
        cyc(20); CALL(kVmElemByteOffset, 0x460A0);
    AT(0x460A0):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x460A2):  // MOVE.B 0(A1,D0.W),D7
        cyc(14); mov_d_b(7, mem_read8(indexed(1, 0)));
    AT(0x460A6):  // EXT.W D7
        cyc(4); ext_w(7);
    AT(0x460A8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $28: global word array element; the descriptor is read in object 0's area.
// range $460AA-$460C6
void ex_global_word_elem() {
    switch (cpu.pc) {
    AT(0x460AA):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x460AC):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x460AE):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x460B0):  // MOVEA.L $47CAA,A1
        cyc(20); cpu.a[1] = mem_read32(kGlobalVars);
    AT(0x460B6):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x460B8):  // JSR $42140
        cyc(20); CALL(kVmElemWordOffset, 0x460BE);
    AT(0x460BE):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x460C0):  // MOVE.W 0(A1,D0.W),D7
        cyc(14); mov_d_w(7, mem_read16(indexed(1, 0)));
    AT(0x460C4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $2A: byte variable of the object whose id an own word variable holds.
// range $460C6-$460E8
void ex_other_byte() {
    switch (cpu.pc) {
    AT(0x460C6):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x460C8):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x460CA):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x460CC):  // MOVE.W 0(A6,D0.W),D1
        cyc(14); mov_d_w(1, mem_read16(indexed(6, 0)));
    AT(0x460D0):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(kObjectTable);
    AT(0x460D6):  // MOVEA.L 0(A0,D1.W),A0
        cyc(18); cpu.a[0] = mem_read32(indexed(0, 1));
    AT(0x460DA):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x460DC):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x460DE):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x460E0):  // MOVE.B 0(A0,D0.W),D7
        cyc(14); mov_d_b(7, mem_read8(indexed(0, 0)));
    AT(0x460E4):  // EXT.W D7
        cyc(4); ext_w(7);
    AT(0x460E6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $2C: word variable of the object whose id an own word variable holds.
// range $460E8-$46108
void ex_other_word() {
    switch (cpu.pc) {
    AT(0x460E8):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x460EA):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x460EC):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x460EE):  // MOVE.W 0(A6,D0.W),D1
        cyc(14); mov_d_w(1, mem_read16(indexed(6, 0)));
    AT(0x460F2):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(kObjectTable);
    AT(0x460F8):  // MOVEA.L 0(A0,D1.W),A0
        cyc(18); cpu.a[0] = mem_read32(indexed(0, 1));
    AT(0x460FC):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x460FE):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x46100):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x46102):  // MOVE.W 0(A0,D0.W),D7
        cyc(14); mov_d_w(7, mem_read16(indexed(0, 0)));
    AT(0x46106):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $2E: string variable of the object whose id an own word variable holds.
// range $46108-$4613C
void ex_other_string() {
    switch (cpu.pc) {
    AT(0x46108):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x4610A):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x4610C):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x4610E):  // MOVE.W 0(A6,D0.W),D1
        cyc(14); mov_d_w(1, mem_read16(indexed(6, 0)));
    AT(0x46112):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(kObjectTable);
    AT(0x46118):  // MOVEA.L 0(A0,D1.W),A0
        cyc(18); cpu.a[0] = mem_read32(indexed(0, 1));
    AT(0x4611C):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x4611E):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x46120):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x46122):  // LEA 0(A0,D0.W),A1
        cyc(12); cpu.a[1] = indexed(0, 0);
    AT(0x46126):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x4612C):  // MOVE.W #254,D1
        cyc(8); mov_d_w(1, 254);
    AT(0x46130):  // MOVE.B (A1)+,(A0)+
        cyc(12); mov_m_b(cpu.a[0], read8_postinc(1)); cpu.a[0] += 1;
    AT(0x46132):  // DBEQ D1,$46130
        cyc(10); if (dbcc(cc_eq(), 1)) BACK_TO(0x46130);
    AT(0x46136):  // BEQ.S $4613A
        cyc(10); if (cc_eq()) GOTO(0x4613A);
    AT(0x46138):  // CLR.B (A0)
        cyc(12); mov_m_b(cpu.a[0], 0);
    AT(0x4613A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $30: string array element of another object: the array offset, then the id variable.
// range $4613C-$4617A
void ex_other_string_elem() {
    switch (cpu.pc) {
    AT(0x4613C):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x4613E):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x46140):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x46142):  // MOVE.B (A3)+,D1
        cyc(8); mov_d_b(1, read8_postinc(3));
    AT(0x46144):  // LSL.W #8,D1
        cyc(22); lsl_w(1, 8);
    AT(0x46146):  // MOVE.B (A3)+,D1
        cyc(8); mov_d_b(1, read8_postinc(3));
    AT(0x46148):  // MOVE.W 0(A6,D1.W),D1
        cyc(14); mov_d_w(1, mem_read16(indexed(6, 1)));
    AT(0x4614C):  // MOVEA.L $47C82,A1
        cyc(20); cpu.a[1] = mem_read32(kObjectTable);
    AT(0x46152):  // MOVEA.L 0(A1,D1.W),A1
        cyc(18); cpu.a[1] = mem_read32(indexed(1, 1));
    AT(0x46156):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x46158):  // JSR $42180
        cyc(20); CALL(kVmElemStringOffset, 0x4615E);
    AT(0x4615E):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x46160):  // LEA 0(A1,D0.W),A1
        cyc(12); cpu.a[1] = indexed(1, 0);
    AT(0x46164):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x4616A):  // MOVE.W #254,D1
        cyc(8); mov_d_w(1, 254);
    AT(0x4616E):  // MOVE.B (A1)+,(A0)+
        cyc(12); mov_m_b(cpu.a[0], read8_postinc(1)); cpu.a[0] += 1;
    AT(0x46170):  // DBEQ D1,$4616E
        cyc(10); if (dbcc(cc_eq(), 1)) BACK_TO(0x4616E);
    AT(0x46174):  // BEQ.S $46178
        cyc(10); if (cc_eq()) GOTO(0x46178);
    AT(0x46176):  // CLR.B (A0)
        cyc(12); mov_m_b(cpu.a[0], 0);
    AT(0x46178):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $32: byte array element of another object: the array offset, then the id variable.
// range $4617A-$461A6
void ex_other_byte_elem() {
    switch (cpu.pc) {
    AT(0x4617A):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x4617C):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x4617E):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x46180):  // MOVE.B (A3)+,D1
        cyc(8); mov_d_b(1, read8_postinc(3));
    AT(0x46182):  // LSL.W #8,D1
        cyc(22); lsl_w(1, 8);
    AT(0x46184):  // MOVE.B (A3)+,D1
        cyc(8); mov_d_b(1, read8_postinc(3));
    AT(0x46186):  // MOVE.W 0(A6,D1.W),D1
        cyc(14); mov_d_w(1, mem_read16(indexed(6, 1)));
    AT(0x4618A):  // MOVEA.L $47C82,A1
        cyc(20); cpu.a[1] = mem_read32(kObjectTable);
    AT(0x46190):  // MOVEA.L 0(A1,D1.W),A1
        cyc(18); cpu.a[1] = mem_read32(indexed(1, 1));
    AT(0x46194):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x46196):  // JSR $42100
        cyc(20); CALL(kVmElemByteOffset, 0x4619C);
    AT(0x4619C):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x4619E):  // MOVE.B 0(A1,D0.W),D7
        cyc(14); mov_d_b(7, mem_read8(indexed(1, 0)));
    AT(0x461A2):  // EXT.W D7
        cyc(4); ext_w(7);
    AT(0x461A4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $34: word array element of another object: the array offset, then the id variable.
// range $461A6-$461D0
void ex_other_word_elem() {
    switch (cpu.pc) {
    AT(0x461A6):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x461A8):  // LSL.W #8,D0
        cyc(22); lsl_w(0, 8);
    AT(0x461AA):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x461AC):  // MOVE.B (A3)+,D1
        cyc(8); mov_d_b(1, read8_postinc(3));
    AT(0x461AE):  // LSL.W #8,D1
        cyc(22); lsl_w(1, 8);
    AT(0x461B0):  // MOVE.B (A3)+,D1
        cyc(8); mov_d_b(1, read8_postinc(3));
    AT(0x461B2):  // MOVE.W 0(A6,D1.W),D1
        cyc(14); mov_d_w(1, mem_read16(indexed(6, 1)));
    AT(0x461B6):  // MOVEA.L $47C82,A1
        cyc(20); cpu.a[1] = mem_read32(kObjectTable);
    AT(0x461BC):  // MOVEA.L 0(A1,D1.W),A1
        cyc(18); cpu.a[1] = mem_read32(indexed(1, 1));
    AT(0x461C0):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x461C2):  // JSR $42140
        cyc(20); CALL(kVmElemWordOffset, 0x461C8);
    AT(0x461C8):  // EXG A1,A6
        cyc(6); exg_a(1, 6);
    AT(0x461CA):  // MOVE.W 0(A1,D0.W),D7
        cyc(14); mov_d_w(7, mem_read16(indexed(1, 0)));
    AT(0x461CE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
