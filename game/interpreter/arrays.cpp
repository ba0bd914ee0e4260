// Array descriptors and element offsets, switch and indexed jumps.
#include "game/interpreter/targets.h"

using namespace result_ops;

// Each routine starts where the address plan puts it.
static_assert(0x0424BC == kOpDimArray);
static_assert(0x041928 == kVmElemByteOffset);
static_assert(0x041978 == kVmElemWordOffset);
static_assert(0x0419C8 == kVmElemStringOffset);
static_assert(0x04252C == kOpSwitch);
static_assert(0x04258C == kOpJumpIndexed);

// Statement $29 (w, b = k, b, k x w): writes the descriptor below the array at
// offset w: the count k, the element size and k strides. Nothing else.
// range $0424BC-$04252C
void op_dim_array() {
    switch (cpu.pc) {
    AT(0x0424BC):  // MOVE.B (A3)+,-(A7)
        cyc(12); cpu.a[7] -= 2; move_b(read8_postinc(A{3}), Mem{cpu.a[7]});
    AT(0x0424BE):  // MOVE.W (A7)+,D0
        cyc(8); move_w(mem_read16(cpu.a[7]), D{0}); cpu.a[7] += 2;
    AT(0x0424C0):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x0424C2):  // LEA 0(A6,D0.W),A0
        cyc(12); cpu.a[0] = indexed(A{6}, D{0});
    AT(0x0424C6):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x0424C8):  // MOVE.B (A3)+,D1
        cyc(8); move_b(read8_postinc(A{3}), D{1});
    AT(0x0424CA):  // MOVE.B D1,-1(A0)
        cyc(12); move_b(D{1}, Mem{cpu.a[0] - 1});
    AT(0x0424CE):  // MOVE.B (A3)+,-2(A0)
        cyc(16); move_b(read8_postinc(A{3}), Mem{cpu.a[0] - 2});
    AT(0x0424D2):  // SUBQ.L #2,A0
        cyc(8); cpu.a[0] -= 2;
    AT(0x0424D4):  // BRA.S $0424DE
        cyc(10); GOTO(0x0424DE);
    AT(0x0424D6):  // MOVE.B (A3)+,D2
        cyc(8); move_b(read8_postinc(A{3}), D{2});
    AT(0x0424D8):  // LSL.W #8,D2
        cyc(22); lsl_w(8, D{2});
    AT(0x0424DA):  // MOVE.B (A3)+,D2
        cyc(8); move_b(read8_postinc(A{3}), D{2});
    AT(0x0424DC):  // MOVE.W D2,-(A0)
        cyc(8); cpu.a[0] -= 2; move_w(D{2}, Mem{cpu.a[0]});
    AT(0x0424DE):  // DBF D1,$0424D6
        cyc(10); if (dbf(D{1})) BACK_TO(0x0424D6);
    AT(0x0424E2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The offset of an element of the byte array at offset D0 of the area at A6,
// the last index in D7 (scaled by 1) and one further
// index popped per extra dimension, each times its stride; answers it in D0.
// The count of extra dimensions is read unsigned, 0 to 255, as dim_array writes it.
// range $041928-$041978
void vm_elem_byte_offset() {
    switch (cpu.pc) {
    AT(0x041928):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x04192A):  // MOVE.B -1(A6,D0.W),D1
        cyc(14); move_b(mem_read8(indexed(A{6}, D{0}, -1)), D{1});
    AT(0x04192E):  // LEA -2(A6,D0.W),A0
        cyc(12); cpu.a[0] = indexed(A{6}, D{0}, -2);
    AT(0x041932):  // ADD.W D7,D0
        cyc(4); add_w(D{7}, D{0});
    AT(0x041934):  // BRA.S $04193C
        cyc(10); GOTO(0x04193C);
    AT(0x041936):  // MOVE.W (A4)+,D2
        cyc(8); move_w(pop_w(A{4}), D{2});
    AT(0x041938):  // MULU -(A0),D2
        cyc(54); cpu.a[0] -= 2; mulu_w(mem_read16(cpu.a[0]), D{2});
    AT(0x04193A):  // ADD.W D2,D0
        cyc(4); add_w(D{2}, D{0});
    AT(0x04193C):  // DBF D1,$041936
        cyc(10); if (dbf(D{1})) BACK_TO(0x041936);
    AT(0x041940):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The offset of an element of the word array at offset D0 of the area at A6,
// the last index in D7 (scaled by 2 (the low word of D7 is doubled)) and one further
// index popped per extra dimension, each times its stride; answers it in D0.
// The count of extra dimensions is read unsigned, 0 to 255, as dim_array writes it.
// range $041978-$0419C8
void vm_elem_word_offset() {
    switch (cpu.pc) {
    AT(0x041978):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x04197A):  // MOVE.B -1(A6,D0.W),D1
        cyc(14); move_b(mem_read8(indexed(A{6}, D{0}, -1)), D{1});
    AT(0x04197E):  // LEA -2(A6,D0.W),A0
        cyc(12); cpu.a[0] = indexed(A{6}, D{0}, -2);
    AT(0x041982):  // ADD.W D7,D7
        cyc(4); add_w(D{7}, D{7});
    AT(0x041984):  // ADD.W D7,D0
        cyc(4); add_w(D{7}, D{0});
    AT(0x041986):  // BRA.S $04198E
        cyc(10); GOTO(0x04198E);
    AT(0x041988):  // MOVE.W (A4)+,D2
        cyc(8); move_w(pop_w(A{4}), D{2});
    AT(0x04198A):  // MULU -(A0),D2
        cyc(54); cpu.a[0] -= 2; mulu_w(mem_read16(cpu.a[0]), D{2});
    AT(0x04198C):  // ADD.W D2,D0
        cyc(4); add_w(D{2}, D{0});
    AT(0x04198E):  // DBF D1,$041988
        cyc(10); if (dbf(D{1})) BACK_TO(0x041988);
    AT(0x041992):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The offset of an element of the string array at offset D0 of the area at A6,
// the last index in D7 (scaled by the element size (D7 := the last index x the size, 32 bits)) and one further
// index popped per extra dimension, each times its stride; answers it in D0.
// The count of extra dimensions is read unsigned, 0 to 255, as dim_array writes it.
// range $0419C8-$041A28
void vm_elem_string_offset() {
    switch (cpu.pc) {
    AT(0x0419C8):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x0419CA):  // MOVE.B -1(A6,D0.W),D1
        cyc(14); move_b(mem_read8(indexed(A{6}, D{0}, -1)), D{1});
    AT(0x0419CE):  // LEA -2(A6,D0.W),A0
        cyc(12); cpu.a[0] = indexed(A{6}, D{0}, -2);
    AT(0x0419D2):  // MOVEQ #0,D2
        cyc(4); move_l(0, D{2});
    AT(0x0419D4):  // MOVE.B (A0),D2
        cyc(8); move_b(mem_read8(cpu.a[0]), D{2});
    AT(0x0419D6):  // MULU D2,D7
        cyc(54); mulu_w(D{2}, D{7});
    AT(0x0419D8):  // ADD.W D7,D0
        cyc(4); add_w(D{7}, D{0});
    AT(0x0419DA):  // BRA.S $0419E2
        cyc(10); GOTO(0x0419E2);
    AT(0x0419DC):  // MOVE.W (A4)+,D2
        cyc(8); move_w(pop_w(A{4}), D{2});
    AT(0x0419DE):  // MULU -(A0),D2
        cyc(54); cpu.a[0] -= 2; mulu_w(mem_read16(cpu.a[0]), D{2});
    AT(0x0419E0):  // ADD.W D2,D0
        cyc(4); add_w(D{2}, D{0});
    AT(0x0419E2):  // DBF D1,$0419DC
        cyc(10); if (dbf(D{1})) BACK_TO(0x0419DC);
    AT(0x0419E6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $2E (E, b = n, pad, (n + 1) x (w case, d16)): compares the value with
// the ascending case values, signed; on a match goes on at its displacement, at
// a greater case or after the last one goes on after the table.
// range $04252C-$04258C
void op_switch() {
    switch (cpu.pc) {
    AT(0x04252C):  // BSR.W $045EBA
        cyc(18); CALL(kVmEvalItem, 0x042530);
    AT(0x042530):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x042532):  // MOVE.B (A3)+,D1
        cyc(8); move_b(read8_postinc(A{3}), D{1});
    AT(0x042534):  // MOVE.L A3,D0
        cyc(4); move_l(A{3}, D{0});
    AT(0x042536):  // BTST #0,D0
        cyc(10); btst(0, cpu.d[0]);
    AT(0x04253A):  // BEQ.S $04253E
        cyc(10); if (cc_eq()) GOTO(0x04253E);
    AT(0x04253C):  // ADDQ.L #1,A3
        cyc(8); cpu.a[3] += 1;
    AT(0x04253E):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x042540):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x042542):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x042544):  // CMP.W D0,D7
        cyc(4); cmp(cpu.d[0], cpu.d[7], 2);
    AT(0x042546):  // BEQ.S $042552
        cyc(10); if (cc_eq()) GOTO(0x042552);
    AT(0x042548):  // ADDQ.L #2,A3
        cyc(8); cpu.a[3] += 2;
    AT(0x04254A):  // BLT.S $04255C
        cyc(10); if (cc_lt()) GOTO(0x04255C);
    AT(0x04254C):  // DBF D1,$04253E
        cyc(10); if (dbf(D{1})) BACK_TO(0x04253E);
    AT(0x042550):  // RTS
        cyc(16); RTS();
    AT(0x042552):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x042554):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x042556):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x042558):  // ADDA.W D0,A3
        cyc(8); cpu.a[3] += sext16(cpu.d[0]);
    AT(0x04255A):  // RTS
        cyc(16); RTS();
    AT(0x04255C):  // LSL.W #2,D1
        cyc(10); lsl_w(2, D{1});
    AT(0x04255E):  // ADDA.W D1,A3
        cyc(8); cpu.a[3] += sext16(cpu.d[1]);
    AT(0x042560):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $2F (E, b = n, pad, w bias, (n + 1) x d16): the value plus the bias
// selects one of n + 1 displacements; a sum that is negative or above n goes on
// after the table.
// range $04258C-$0425DC
void op_jump_indexed() {
    switch (cpu.pc) {
    AT(0x04258C):  // BSR.W $045EBA
        cyc(18); CALL(kVmEvalItem, 0x042590);
    AT(0x042590):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x042592):  // MOVE.B (A3)+,D1
        cyc(8); move_b(read8_postinc(A{3}), D{1});
    AT(0x042594):  // MOVE.L A3,D0
        cyc(4); move_l(A{3}, D{0});
    AT(0x042596):  // BTST #0,D0
        cyc(10); btst(0, cpu.d[0]);
    AT(0x04259A):  // BEQ.S $04259E
        cyc(10); if (cc_eq()) GOTO(0x04259E);
    AT(0x04259C):  // ADDQ.L #1,A3
        cyc(8); cpu.a[3] += 1;
    AT(0x04259E):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x0425A0):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x0425A2):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x0425A4):  // ADD.W D0,D7
        cyc(4); add_w(D{0}, D{7});
    AT(0x0425A6):  // BMI.S $0425BA
        cyc(10); if (cc_mi()) GOTO(0x0425BA);
    AT(0x0425A8):  // CMP.W D1,D7
        cyc(4); cmp(cpu.d[1], cpu.d[7], 2);
    AT(0x0425AA):  // BHI.S $0425BA
        cyc(10); if (cc_hi()) GOTO(0x0425BA);
    AT(0x0425AC):  // ADD.W D7,D7
        cyc(4); add_w(D{7}, D{7});
    AT(0x0425AE):  // ADDA.W D7,A3
        cyc(8); cpu.a[3] += sext16(cpu.d[7]);
    AT(0x0425B0):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x0425B2):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x0425B4):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x0425B6):  // ADDA.W D0,A3
        cyc(8); cpu.a[3] += sext16(cpu.d[0]);
    AT(0x0425B8):  // RTS
        cyc(16); RTS();
    AT(0x0425BA):  // ADD.W D1,D1
        cyc(4); add_w(D{1}, D{1});
    AT(0x0425BC):  // ADDQ.W #2,D1
        cyc(4); add_w(2, D{1});
    AT(0x0425BE):  // ADDA.W D1,A3
        cyc(8); cpu.a[3] += sext16(cpu.d[1]);
    AT(0x0425C0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
