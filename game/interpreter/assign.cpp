// Assignment statements and the two routines through which results reach their targets.
#include "game/interpreter/targets.h"

using namespace result_ops;

// Each routine starts where the address plan puts it.
static_assert(0x0422EE == kVmStoreResult);
static_assert(0x041BA8 == kVmAddResult);
static_assert(0x042396 == kOpAssign);
static_assert(0x0423A6 == kOpEval);
static_assert(0x0423AE == kOpAddAssign);
static_assert(0x0423BE == kOpSubAssign);
static_assert(0x0423D2 == kOpUnused22);
static_assert(0x0423D4 == kOpUnused23);

// Hands the number in D7 or the text just built to a store target: exchanges
// string_acc and string_store, reads the code at A3 and jumps through store_table.
// An odd code or one above $3A goes to the table's first byte, as a code
// without a handler does.
// range $0422EE-$04232E
void vm_store_result() {
    switch (cpu.pc) {
    AT(0x0422EE):  // MOVE.L $047D0E,D0
        cyc(20); move_l(mem_read32(kStringAcc), D{0});
    AT(0x0422F4):  // MOVE.L $047D16,$047D0E
        cyc(36); move_l(mem_read32(kStringStore), Mem{kStringAcc});
    AT(0x0422FE):  // MOVE.L D0,$047D16
        cyc(20); move_l(D{0}, Mem{kStringStore});
    AT(0x042304):  // LEA $041E64,A0
        cyc(12); cpu.a[0] = kStoreTable;
    AT(0x04230A):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x04230C):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x04230E):  // CMPI.B #$3A,D0
        cyc(8); cmp(0x3A, cpu.d[0], 1);
    AT(0x042312):  // BHI.S $042320
        cyc(10); if (cc_hi()) GOTO(0x042320);
    AT(0x042314):  // BTST #0,D0
        cyc(10); btst(0, cpu.d[0]);
    AT(0x042318):  // BNE.S $042320
        cyc(10); if (cc_ne()) GOTO(0x042320);
    AT(0x04231A):  // MOVE.W 0(A0,D0.W),D0
        cyc(14); move_w(mem_read16(indexed(A{0}, D{0})), D{0});
    AT(0x04231E):  // BRA.S $042322
        cyc(10); GOTO(0x042322);
    AT(0x042320):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x042322):  // JMP 0(A0,D0.W)
        cyc(14); JUMP(indexed(A{0}, D{0}));
    BAD_ENTRY();
    }
}

// Hands the number in D7 or the text just built to an add target: exchanges
// string_acc and string_store, reads the code at A3 and jumps through add_table.
// An odd code or one above $3A goes to the table's first byte, as a code
// without a handler does.
// range $041BA8-$041BE8
void vm_add_result() {
    switch (cpu.pc) {
    AT(0x041BA8):  // MOVE.L $047D0E,D0
        cyc(20); move_l(mem_read32(kStringAcc), D{0});
    AT(0x041BAE):  // MOVE.L $047D16,$047D0E
        cyc(36); move_l(mem_read32(kStringStore), Mem{kStringAcc});
    AT(0x041BB8):  // MOVE.L D0,$047D16
        cyc(20); move_l(D{0}, Mem{kStringStore});
    AT(0x041BBE):  // LEA $041EA0,A0
        cyc(12); cpu.a[0] = kAddTable;
    AT(0x041BC4):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x041BC6):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x041BC8):  // CMPI.B #$3A,D0
        cyc(8); cmp(0x3A, cpu.d[0], 1);
    AT(0x041BCC):  // BHI.S $041BDA
        cyc(10); if (cc_hi()) GOTO(0x041BDA);
    AT(0x041BCE):  // BTST #0,D0
        cyc(10); btst(0, cpu.d[0]);
    AT(0x041BD2):  // BNE.S $041BDA
        cyc(10); if (cc_ne()) GOTO(0x041BDA);
    AT(0x041BD4):  // MOVE.W 0(A0,D0.W),D0
        cyc(14); move_w(mem_read16(indexed(A{0}, D{0})), D{0});
    AT(0x041BD8):  // BRA.S $041BDC
        cyc(10); GOTO(0x041BDC);
    AT(0x041BDA):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x041BDC):  // JMP 0(A0,D0.W)
        cyc(14); JUMP(indexed(A{0}, D{0}));
    BAD_ENTRY();
    }
}

// Statement $1E (E, V): evaluates one item and stores it.
// range $042396-$0423A6
void op_assign() {
    switch (cpu.pc) {
    AT(0x042396):  // BSR.W $045EB8
        cyc(18); CALL(kVmEvalNext, 0x04239A);
    AT(0x04239A):  // BRA.W $0422EE
        cyc(10); JUMP(kVmStoreResult);
    BAD_ENTRY();
    }
}

// Statement $1F (E): D6 := the old D7, D7 := the item; the item returns to the dispatch loop.
// range $0423A6-$0423AE
void op_eval() {
    switch (cpu.pc) {
    AT(0x0423A6):  // BRA.W $045EB8
        cyc(10); JUMP(kVmEvalNext);
    BAD_ENTRY();
    }
}

// Statement $20 (E, A): evaluates one item and adds it to the target (a text is appended).
// range $0423AE-$0423BE
void op_add_assign() {
    switch (cpu.pc) {
    AT(0x0423AE):  // BSR.W $045EB8
        cyc(18); CALL(kVmEvalNext, 0x0423B2);
    AT(0x0423B2):  // BRA.W $041BA8
        cyc(10); JUMP(kVmAddResult);
    BAD_ENTRY();
    }
}

// Statement $21 (E, A): evaluates one item, negates its low word and adds it
// to the target (a text is appended all the same).
// range $0423BE-$0423D2
void op_sub_assign() {
    switch (cpu.pc) {
    AT(0x0423BE):  // BSR.W $045EB8
        cyc(18); CALL(kVmEvalNext, 0x0423C2);
    AT(0x0423C2):  // NEG.W D7
        cyc(4); neg_w(D{7});
    AT(0x0423C4):  // BRA.W $041BA8
        cyc(10); JUMP(kVmAddResult);
    BAD_ENTRY();
    }
}

// Statement $22: does nothing.
// range $0423D2-$0423D4
void op_unused_22() {
    switch (cpu.pc) {
    AT(0x0423D2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $23: does nothing.
// range $0423D4-$0423D6
void op_unused_23() {
    switch (cpu.pc) {
    AT(0x0423D4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
