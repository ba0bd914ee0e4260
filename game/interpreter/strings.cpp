// Strings saved on the value stack, the comparison of two strings and the
// string items: join, the six comparisons, push and pop. A string on the stack
// is its characters and terminator, padded with a zero byte to an even length,
// first character at A4. Every copy into a string buffer stops after 255
// characters and ends the text there.
#include "game/interpreter/functions.h"
#include "game/interpreter/interpreter.h"
#include "machine/instr.h"


// Each routine starts where the address plan puts it.
static_assert(kVmPushString == 0x41A58 && kVmPushStringEnd == 0x41A98);
static_assert(kVmPopString == 0x41A98 && kVmPopStringEnd == 0x41AD8);
static_assert(kVmPushLeftString == 0x41AD8 && kVmPushLeftStringEnd == 0x41B18);
static_assert(kVmPopLeftString == 0x41B18 && kVmPopLeftStringEnd == 0x41B58);
static_assert(kVmStringCompare == 0x41B58 && kVmStringCompareEnd == 0x41B7A);
static_assert(kExConcat == 0x46360 && kExConcatEnd == 0x463A0);
static_assert(kExStrEq == 0x463A0 && kExStrNe == 0x463B4 && kExStrLe == 0x463C8);
static_assert(kExStrGe == 0x463DC && kExStrLt == 0x463F0 && kExStrGt == 0x46404 && kExStrGtEnd == 0x46418);
static_assert(kExPushString == 0x46418 && kExPushStringEnd == 0x46428);
static_assert(kExPopString == 0x46428 && kExPopStringEnd == 0x46440);

namespace {
constexpr uint16_t kD0A0 = 0x0101;
}  // namespace

// The text at string_acc onto the value stack, once vm_value_stack_room has
// made room for it (its first 256 bytes when no terminator lies among them).
// range $41A58-$41A98
void vm_push_string() {
    switch (cpu.pc) {
    AT(0x41A58):  // MOVEM.L D0/A0,-(A7)
        movem_push(kD0A0);
    AT(0x41A5C):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x41A62):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    // k: the characters and the terminator.
    AT(0x41A64):  // ADDQ.W #1,D0
        cyc(4); add_w(1, D{0});
    AT(0x41A66):  // TST.B (A0)+
        cyc(8); tst(read8_postinc(A{0}), 1);
    AT(0x41A68):  // BNE.S $41A64
        cyc(10); if (cc_ne()) BACK_TO(0x41A64);
    AT(0x41A6A):  // CMPI.W #256,D0
        cyc(8); cmp(256, cpu.d[0], 2);
    AT(0x41A6E):  // BLS.S $41A7C
        cyc(10); if (cc_ls()) GOTO(0x41A7C);
    // No terminator in the buffer's 256 bytes: those 256 are pushed.
    AT(0x41A70):  // MOVE.W #256,D0
        cyc(8); move_w(256, D{0});
    AT(0x41A74):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x41A7A):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x41A7C):  // BSR.W $419E8 (vm_value_stack_room)
        cyc(18); CALL(kVmValueStackRoom, 0x41A80);
    AT(0x41A80):  // BTST #0,D0
        cyc(10); btst(0, cpu.d[0]);
    AT(0x41A84):  // BEQ.S $41A88
        cyc(10); if (cc_eq()) GOTO(0x41A88);
    AT(0x41A86):  // CLR.B -(A4)
        cyc(14); cpu.a[4] -= 1; move_b(0, Mem{cpu.a[4]});
    AT(0x41A88):  // MOVE.B -(A0),-(A4)
        cyc(14); cpu.a[0] -= 1; cpu.a[4] -= 1; move_b(mem_read8(cpu.a[0]), Mem{cpu.a[4]});
    AT(0x41A8A):  // SUBQ.W #1,D0
        cyc(4); sub_w(1, D{0});
    AT(0x41A8C):  // BNE.S $41A88
        cyc(10); if (cc_ne()) BACK_TO(0x41A88);
    AT(0x41A8E):  // MOVEM.L (A7)+,D0/A0
        movem_pop(kD0A0);
    AT(0x41A92):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A string from the value stack into string_acc's buffer.
// range $41A98-$41AD8
void vm_pop_string() {
    switch (cpu.pc) {
    AT(0x41A98):  // MOVEM.L D0/A0,-(A7)
        movem_push(kD0A0);
    AT(0x41A9C):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x41AA2):  // MOVE.W #254,D0
        cyc(8); move_w(254, D{0});
    AT(0x41AA6):  // MOVE.B (A4)+,(A0)+
        cyc(12); copy_byte(A{4}, A{0});
    AT(0x41AA8):  // DBEQ D0,$41AA6
        cyc(10); if (dbcc(cc_eq(), D{0})) BACK_TO(0x41AA6);
    AT(0x41AAC):  // BEQ.S $41AB4
        cyc(10); if (cc_eq()) GOTO(0x41AB4);
    // 255 characters and no end: the text ends here, the rest is passed over.
    AT(0x41AAE):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0]});
    AT(0x41AB0):  // TST.B (A4)+
        cyc(8); tst(read8_postinc(A{4}), 1);
    AT(0x41AB2):  // BNE.S $41AB0
        cyc(10); if (cc_ne()) BACK_TO(0x41AB0);
    // The pad byte after an even number of characters.
    AT(0x41AB4):  // MOVE.W A4,D0
        cyc(4); move_w(A{4}, D{0});
    AT(0x41AB6):  // BTST #0,D0
        cyc(10); btst(0, cpu.d[0]);
    AT(0x41ABA):  // BEQ.S $41ABE
        cyc(10); if (cc_eq()) GOTO(0x41ABE);
    AT(0x41ABC):  // ADDQ.L #1,A4
        cyc(8); cpu.a[4] += 1;
    AT(0x41ABE):  // MOVEM.L (A7)+,D0/A0
        movem_pop(kD0A0);
    AT(0x41AC2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The text at string_left onto the value stack, as vm_push_string pushes
// string_acc's. Nothing calls it.
// range $41AD8-$41B18
void vm_push_left_string() {
    switch (cpu.pc) {
    AT(0x41AD8):  // MOVEM.L D0/A0,-(A7)
        movem_push(kD0A0);
    AT(0x41ADC):  // MOVEA.L $47D12,A0
        cyc(20); cpu.a[0] = mem_read32(kStringLeft);
    AT(0x41AE2):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    // k: the characters and the terminator.
    AT(0x41AE4):  // ADDQ.W #1,D0
        cyc(4); add_w(1, D{0});
    AT(0x41AE6):  // TST.B (A0)+
        cyc(8); tst(read8_postinc(A{0}), 1);
    AT(0x41AE8):  // BNE.S $41AE4
        cyc(10); if (cc_ne()) BACK_TO(0x41AE4);
    AT(0x41AEA):  // CMPI.W #256,D0
        cyc(8); cmp(256, cpu.d[0], 2);
    AT(0x41AEE):  // BLS.S $41AFC
        cyc(10); if (cc_ls()) GOTO(0x41AFC);
    // No terminator in the buffer's 256 bytes: those 256 are pushed.
    AT(0x41AF0):  // MOVE.W #256,D0
        cyc(8); move_w(256, D{0});
    AT(0x41AF4):  // MOVEA.L $47D12,A0
        cyc(20); cpu.a[0] = mem_read32(kStringLeft);
    AT(0x41AFA):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x41AFC):  // BSR.W $419E8 (vm_value_stack_room)
        cyc(18); CALL(kVmValueStackRoom, 0x41B00);
    AT(0x41B00):  // BTST #0,D0
        cyc(10); btst(0, cpu.d[0]);
    AT(0x41B04):  // BEQ.S $41B08
        cyc(10); if (cc_eq()) GOTO(0x41B08);
    AT(0x41B06):  // CLR.B -(A4)
        cyc(14); cpu.a[4] -= 1; move_b(0, Mem{cpu.a[4]});
    AT(0x41B08):  // MOVE.B -(A0),-(A4)
        cyc(14); cpu.a[0] -= 1; cpu.a[4] -= 1; move_b(mem_read8(cpu.a[0]), Mem{cpu.a[4]});
    AT(0x41B0A):  // SUBQ.W #1,D0
        cyc(4); sub_w(1, D{0});
    AT(0x41B0C):  // BNE.S $41B08
        cyc(10); if (cc_ne()) BACK_TO(0x41B08);
    AT(0x41B0E):  // MOVEM.L (A7)+,D0/A0
        movem_pop(kD0A0);
    AT(0x41B12):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A string from the value stack into string_left's buffer; A0 ends one past
// the terminator written.
// range $41B18-$41B58
void vm_pop_left_string() {
    switch (cpu.pc) {
    AT(0x41B18):  // MOVE.L D0,-(A7)
        cyc(14); push_l(D{0});
    AT(0x41B1A):  // MOVEA.L $47D12,A0
        cyc(20); cpu.a[0] = mem_read32(kStringLeft);
    AT(0x41B20):  // MOVE.W #254,D0
        cyc(8); move_w(254, D{0});
    AT(0x41B24):  // MOVE.B (A4)+,(A0)+
        cyc(12); copy_byte(A{4}, A{0});
    AT(0x41B26):  // DBEQ D0,$41B24
        cyc(10); if (dbcc(cc_eq(), D{0})) BACK_TO(0x41B24);
    AT(0x41B2A):  // BEQ.S $41B32
        cyc(10); if (cc_eq()) GOTO(0x41B32);
    AT(0x41B2C):  // CLR.B (A0)+
        cyc(12); move_b(0, Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x41B2E):  // TST.B (A4)+
        cyc(8); tst(read8_postinc(A{4}), 1);
    AT(0x41B30):  // BNE.S $41B2E
        cyc(10); if (cc_ne()) BACK_TO(0x41B2E);
    AT(0x41B32):  // MOVE.W A4,D0
        cyc(4); move_w(A{4}, D{0});
    AT(0x41B34):  // BTST #0,D0
        cyc(10); btst(0, cpu.d[0]);
    AT(0x41B38):  // BEQ.S $41B3C
        cyc(10); if (cc_eq()) GOTO(0x41B3C);
    AT(0x41B3A):  // ADDQ.L #1,A4
        cyc(8); cpu.a[4] += 1;
    AT(0x41B3C):  // MOVE.L (A7)+,D0
        cyc(12); cpu.d[0] = m68k_pop32();
    AT(0x41B3E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// string_left against string_acc, byte by byte as signed numbers; the answer
// is in the condition codes. A left text that ends first counts as equal.
// range $41B58-$41B7A
void vm_string_compare() {
    switch (cpu.pc) {
    AT(0x41B58):  // MOVEA.L $47D12,A0
        cyc(20); cpu.a[0] = mem_read32(kStringLeft);
    AT(0x41B5E):  // MOVEA.L $47D0E,A1
        cyc(20); cpu.a[1] = mem_read32(kStringAcc);
    AT(0x41B64):  // MOVE.B (A0)+,D0
        cyc(8); move_b(read8_postinc(A{0}), D{0});
    AT(0x41B66):  // CMP.B (A1)+,D0
        cyc(8); cmp(read8_postinc(A{1}), cpu.d[0], 1);
    AT(0x41B68):  // BNE.S $41B70
        cyc(10); if (cc_ne()) GOTO(0x41B70);
    AT(0x41B6A):  // TST.B D0
        cyc(4); tst(cpu.d[0], 1);
    AT(0x41B6C):  // BNE.S $41B64
        cyc(10); if (cc_ne()) BACK_TO(0x41B64);
    AT(0x41B6E):  // RTS
        cyc(16); RTS();
    AT(0x41B70):  // TST.B D0
        cyc(4); tst(cpu.d[0], 1);
    AT(0x41B72):  // BEQ.S $41B78
        cyc(10); if (cc_eq()) GOTO(0x41B78);
    AT(0x41B74):  // SUB.B -1(A1),D0
        cyc(12); sub_b(mem_read8(cpu.a[1] - 1), D{0});
    AT(0x41B78):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $88: the current text followed by the next item's text.
// range $46360-$463A0
void ex_concat() {
    switch (cpu.pc) {
    AT(0x46360):  // BSR.W $45A98
        cyc(18); CALL(kVmEvalStringRight, 0x46364);
    AT(0x46364):  // MOVEA.L $47D12,A0
        cyc(20); cpu.a[0] = mem_read32(kStringLeft);
    AT(0x4636A):  // MOVEA.L $47D0E,A1
        cyc(20); cpu.a[1] = mem_read32(kStringAcc);
    AT(0x46370):  // MOVE.W #255,D0
        cyc(8); move_w(255, D{0});
    // The end of the left text; D0 counts the room that is left.
    AT(0x46374):  // TST.B (A0)
        cyc(8); tst(mem_read8(cpu.a[0]), 1);
    AT(0x46376):  // BEQ.S $4637E
        cyc(10); if (cc_eq()) GOTO(0x4637E);
    AT(0x46378):  // ADDQ.L #1,A0
        cyc(8); cpu.a[0] += 1;
    AT(0x4637A):  // SUBQ.W #1,D0
        cyc(4); sub_w(1, D{0});
    AT(0x4637C):  // BNE.S $46374
        cyc(10); if (cc_ne()) BACK_TO(0x46374);
    AT(0x4637E):  // SUBQ.W #1,D0
        cyc(4); sub_w(1, D{0});
    AT(0x46380):  // BMI.S $4638A
        cyc(10); if (cc_mi()) GOTO(0x4638A);
    AT(0x46382):  // MOVE.B (A1)+,(A0)+
        cyc(12); copy_byte(A{1}, A{0});
    AT(0x46384):  // DBEQ D0,$46382
        cyc(10); if (dbcc(cc_eq(), D{0})) BACK_TO(0x46382);
    AT(0x46388):  // BEQ.S $4638C
        cyc(10); if (cc_eq()) GOTO(0x4638C);
    AT(0x4638A):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0]});
    // string_left and string_acc change places: the joined text is the result.
    AT(0x4638C):  // LEA $47D0E,A1
        cyc(12); cpu.a[1] = kStringAcc;
    AT(0x46392):  // MOVE.L (A1)+,D0
        cyc(12); move_l(mem_read32(cpu.a[1]), D{0}); cpu.a[1] += 4;
    AT(0x46394):  // MOVE.L (A1),-4(A1)
        cyc(24); move_l(mem_read32(cpu.a[1]), Mem{cpu.a[1] - 4});
    AT(0x46398):  // MOVE.L D0,(A1)
        cyc(12); move_l(D{0}, Mem{cpu.a[1]});
    AT(0x4639A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $8A: -1 when the current text is equal to the next item's, else 0.
// range $463A0-$463B4
void ex_str_eq() {
    switch (cpu.pc) {
    AT(0x463A0):  // BSR.W $45A98
        cyc(18); CALL(kVmEvalStringRight, 0x463A4);
    AT(0x463A4):  // BSR.W $41B58
        cyc(18); CALL(kVmStringCompare, 0x463A8);
    AT(0x463A8):  // SEQ D7
        cyc(6); scc(cc_eq(), D{7});
    AT(0x463AA):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x463AC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $8C: -1 when the current text is not equal to the next item's, else 0.
// range $463B4-$463C8
void ex_str_ne() {
    switch (cpu.pc) {
    AT(0x463B4):  // BSR.W $45A98
        cyc(18); CALL(kVmEvalStringRight, 0x463B8);
    AT(0x463B8):  // BSR.W $41B58
        cyc(18); CALL(kVmStringCompare, 0x463BC);
    AT(0x463BC):  // SNE D7
        cyc(6); scc(cc_ne(), D{7});
    AT(0x463BE):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x463C0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $8E: -1 when the current text is less or equal to the next item's, else 0.
// range $463C8-$463DC
void ex_str_le() {
    switch (cpu.pc) {
    AT(0x463C8):  // BSR.W $45A98
        cyc(18); CALL(kVmEvalStringRight, 0x463CC);
    AT(0x463CC):  // BSR.W $41B58
        cyc(18); CALL(kVmStringCompare, 0x463D0);
    AT(0x463D0):  // SLE D7
        cyc(6); scc(cc_le(), D{7});
    AT(0x463D2):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x463D4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $90: -1 when the current text is greater or equal to the next item's, else 0.
// range $463DC-$463F0
void ex_str_ge() {
    switch (cpu.pc) {
    AT(0x463DC):  // BSR.W $45A98
        cyc(18); CALL(kVmEvalStringRight, 0x463E0);
    AT(0x463E0):  // BSR.W $41B58
        cyc(18); CALL(kVmStringCompare, 0x463E4);
    AT(0x463E4):  // SGE D7
        cyc(6); scc(cc_ge(), D{7});
    AT(0x463E6):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x463E8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $92: -1 when the current text is less to the next item's, else 0.
// range $463F0-$46404
void ex_str_lt() {
    switch (cpu.pc) {
    AT(0x463F0):  // BSR.W $45A98
        cyc(18); CALL(kVmEvalStringRight, 0x463F4);
    AT(0x463F4):  // BSR.W $41B58
        cyc(18); CALL(kVmStringCompare, 0x463F8);
    AT(0x463F8):  // SLT D7
        cyc(6); scc(cc_lt(), D{7});
    AT(0x463FA):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x463FC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $94: -1 when the current text is greater to the next item's, else 0.
// range $46404-$46418
void ex_str_gt() {
    switch (cpu.pc) {
    AT(0x46404):  // BSR.W $45A98
        cyc(18); CALL(kVmEvalStringRight, 0x46408);
    AT(0x46408):  // BSR.W $41B58
        cyc(18); CALL(kVmStringCompare, 0x4640C);
    AT(0x4640C):  // SGT D7
        cyc(6); scc(cc_gt(), D{7});
    AT(0x4640E):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x46410):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $96: the current text onto the value stack.
// range $46418-$46428
void ex_push_string() {
    switch (cpu.pc) {
    AT(0x46418):  // BSR.W $41A58
        cyc(18); CALL(kVmPushString, 0x4641C);
    AT(0x4641C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $98: the current text back to string_acc, the popped text into
// string_left (the left operand of the operator before it).
// range $46428-$46440
void ex_pop_string() {
    switch (cpu.pc) {
    AT(0x46428):  // LEA $47D0E,A1
        cyc(12); cpu.a[1] = kStringAcc;
    AT(0x4642E):  // MOVE.L (A1)+,D0
        cyc(12); move_l(mem_read32(cpu.a[1]), D{0}); cpu.a[1] += 4;
    AT(0x46430):  // MOVE.L (A1),-4(A1)
        cyc(24); move_l(mem_read32(cpu.a[1]), Mem{cpu.a[1] - 4});
    AT(0x46434):  // MOVE.L D0,(A1)
        cyc(12); move_l(D{0}, Mem{cpu.a[1]});
    AT(0x46436):  // BSR.W $41B18
        cyc(18); CALL(kVmPopLeftString, 0x4643A);
    AT(0x4643A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
