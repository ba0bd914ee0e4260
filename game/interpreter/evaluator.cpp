// The expression evaluator's entries and its structural items: push, pop,
// group and the end of a group.
#include "game/interpreter/interpreter.h"
#include "game/interpreter/vm_ops.h"

// Each routine starts where the address plan puts it.
static_assert(kVmEvalStringRight == 0x45E90);
static_assert(kVmEvalStringRightEnd == 0x45EAA);
static_assert(kVmEvalSecond == 0x45EAA);
static_assert(kVmEvalSecondEnd == 0x45EB6);
static_assert(kVmEvalNext == 0x45EB8);
static_assert(kVmEvalNextEnd == 0x45EBA);
static_assert(kVmEvalItem == 0x45EBA);
static_assert(kVmEvalItemEnd == 0x45ED4);
static_assert(kExPush == 0x45ED4);
static_assert(kExPushEnd == 0x45ED8);
static_assert(kExPop == 0x45ED8);
static_assert(kExPopEnd == 0x45EDE);
static_assert(kExGroup == 0x45EDE);
static_assert(kExGroupEnd == 0x45EE4);
static_assert(kExEndGroup == 0x45EE4);
static_assert(kExEndGroupEnd == 0x45EE8);

// The right operand of a string operator: the accumulator text becomes the left one.
// range $45E90-$45EAA
void vm_eval_string_right() {
    switch (cpu.pc) {
    AT(0x45E90):  // MOVE.L $47D0E,D0
        cyc(20); mov_d_l(0, mem_read32(kStringAcc));
    AT(0x45E96):  // MOVE.L $47D12,$47D0E
        cyc(36); mov_m_l(kStringAcc, mem_read32(kStringLeft));
    AT(0x45EA0):  // MOVE.L D0,$47D12
        cyc(20); mov_m_l(kStringLeft, cpu.d[0]);
    AT(0x45EA6):  // BRA.W $45EBA
        cyc(10); JUMP(kVmEvalItem);
    BAD_ENTRY();
    }
}

// One more item into D6, keeping D7.
// range $45EAA-$45EB6
void vm_eval_second() {
    switch (cpu.pc) {
    AT(0x45EAA):  // MOVE.W D7,-(A7)
        cyc(8); push_w(7, cpu.d[7]);
    AT(0x45EAC):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45EB0);
    AT(0x45EB0):  // MOVE.W D7,D6
        cyc(4); mov_d_w(6, cpu.d[7]);
    AT(0x45EB2):  // MOVE.W (A7)+,D7
        cyc(8); mov_d_w(7, pop_w(7));
    AT(0x45EB4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The current value becomes the previous one; then the next item (vm_eval_item follows).
// range $45EB8-$45EBA
void vm_eval_next() {
    switch (cpu.pc) {
    AT(0x45EB8):  // MOVE.W D7,D6
        cyc(4); mov_d_w(6, cpu.d[7]); JUMP(kVmEvalItem);
    BAD_ENTRY();
    }
}

// One expression item through the expression table. An odd code or one past
// the table's last goes to the table's first byte, the stop for a code without
// a handler.
// range $45EBA-$45ED4
void vm_eval_item() {
    switch (cpu.pc) {
    AT(0x45EBA):  // CLR.W D0
        cyc(4); mov_d_w(0, 0);
    AT(0x45EBC):  // MOVE.B (A3)+,D0
        cyc(8); mov_d_b(0, read8_postinc(3));
    AT(0x45EBE):  // CMPI.B #$A4,D0
        cyc(8); cmp(kLastItemCode, cpu.d[0], 1);
    AT(0x45EC2):  // BHI.S $45ED2
        cyc(10); if (!cpu.flag_c && !cpu.flag_z) GOTO(0x45ED2);
    AT(0x45EC4):  // BTST #0,D0
        cyc(10); btst(0, cpu.d[0]);
    AT(0x45EC8):  // BNE.S $45ED2
        cyc(10); if (cc_ne()) GOTO(0x45ED2);
    AT(0x45ECA):  // MOVE.W 0(A5,D0.W),D0
        cyc(14); mov_d_w(0, mem_read16(indexed(5, 0)));
    AT(0x45ECE):  // JMP 0(A5,D0.W)
        cyc(14); JUMP(indexed(5, 0));
    AT(0x45ED2):  // JMP (A5)
        cyc(8); JUMP(cpu.a[5]);
    BAD_ENTRY();
    }
}

// Item $40: D7 onto the value stack.
// range $45ED4-$45ED8
void ex_push() {
    switch (cpu.pc) {
    AT(0x45ED4):  // MOVE.W D7,-(A4)
        cyc(8); push_w(4, cpu.d[7]);
    AT(0x45ED6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $36: D7 := D6, D6 := a word from the value stack.
// range $45ED8-$45EDE
void ex_pop() {
    switch (cpu.pc) {
    AT(0x45ED8):  // MOVE.W D6,D7
        cyc(4); mov_d_w(7, cpu.d[6]);
    AT(0x45EDA):  // MOVE.W (A4)+,D6
        cyc(8); mov_d_w(6, pop_w(4));
    AT(0x45EDC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $38: items one after another until an end_group item ends the loop.
// range $45EDE-$45EE4
void ex_group() {
    switch (cpu.pc) {
    AT(0x45EDE):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x45EE2);
    AT(0x45EE2):  // BRA.S $45EDE
        cyc(10); BACK_TO(0x45EDE);
    BAD_ENTRY();
    }
}

// Item $3A (and target $3A): drops the return address on top and returns through the one below.
// range $45EE4-$45EE8
void ex_end_group() {
    switch (cpu.pc) {
    AT(0x45EE4):  // ADDQ.L #4,A7
        cyc(8); cpu.a[7] += 4;
    AT(0x45EE6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
