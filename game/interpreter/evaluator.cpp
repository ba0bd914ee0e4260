// The expression evaluator's entries and its structural items: push, pop,
// group and the end of a group.
#include "game/interpreter/interpreter.h"
#include "game/interpreter/vm_ops.h"

using namespace vm_ops;

// Each routine starts where the address plan puts it.
static_assert(kVmEvalStringRight == 0x45A98);
static_assert(kVmEvalStringRightEnd == 0x45AB0);
static_assert(kVmEvalSecond == 0x45A80);
static_assert(kVmEvalSecondEnd == 0x45A98);
static_assert(kVmEvalNext == 0x45EB8);
static_assert(kVmEvalNextEnd == 0x45EBA);
static_assert(kVmEvalItem == 0x45EBA);
static_assert(kVmEvalItemEnd == 0x45EDA);
static_assert(kExPush == 0x45AB0);
static_assert(kExPushEnd == 0x45AB8);
static_assert(kExPop == 0x45AB8);
static_assert(kExPopEnd == 0x45AC2);
static_assert(kExGroup == 0x45AC2);
static_assert(kExGroupEnd == 0x45ACE);
static_assert(kExEndGroup == 0x45ACE);
static_assert(kExEndGroupEnd == 0x45AD2);

// The right operand of a string operator: the accumulator text becomes the left one.
// range $45A98-$45AB0
void vm_eval_string_right() {
    switch (cpu.pc) {
    AT(0x45A98):  // MOVEM.L $47D0E,D0-D1
        cyc(32); cpu.d[0] = mem_read32(kStringAcc); cpu.d[1] = mem_read32(kStringLeft);
    AT(0x45AA0):  // MOVE.L D1,$47D0E
        cyc(20); mov_m_l(kStringAcc, cpu.d[1]);
    AT(0x45AA6):  // MOVE.L D0,$47D12
        cyc(20); mov_m_l(kStringLeft, cpu.d[0]);
    AT(0x45AAC):  // BRA.W $45EBA
        cyc(10); JUMP(kVmEvalItem);
    BAD_ENTRY();
    }
}

// One more item into D6, keeping D7.
// range $45A80-$45A98
void vm_eval_second() {
    switch (cpu.pc) {
    AT(0x45A80):  // MOVE.W D7,-(A7)
        cyc(8); push_w(7, cpu.d[7]);
    AT(0x45A82):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45A86);
    AT(0x45A86):  // MOVE.W D7,D6
        cyc(4); mov_d_w(6, cpu.d[7]);
    AT(0x45A88):  // MOVE.W (A7)+,D7
        cyc(8); mov_d_w(7, pop_w(7));
    AT(0x45A8A):  // RTS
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
// range $45EBA-$45EDA
void vm_eval_item() {
    switch (cpu.pc) {
    AT(0x45EBA):  // CLR.W D0
        cyc(4); set_word(cpu.d[0], 0);  // its flags: overwritten by the compare
    AT(0x45EBC):  // MOVE.B (A3)+,D0
        cyc(8); set_byte(cpu.d[0], read8_postinc(3));
    AT(0x45EBE):  // CMPI.B #$A4,D0
        cyc(8); cmp(kLastItemCode, cpu.d[0], 1);
    AT(0x45EC2):  // BHI.S $45ED2
        cyc(10); if (cc_hi()) GOTO(0x45ED2);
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
// range $45AB0-$45AB8
void ex_push() {
    switch (cpu.pc) {
    AT(0x45AB0):  // MOVE.W D7,-(A4)
        cyc(8); push_w(4, cpu.d[7]);
    AT(0x45AB2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $36: D7 := D6, D6 := a word from the value stack.
// range $45AB8-$45AC2
void ex_pop() {
    switch (cpu.pc) {
    AT(0x45AB8):  // MOVE.W D6,D7
        cyc(4); mov_d_w(7, cpu.d[6]);
    AT(0x45ABA):  // MOVE.W (A4)+,D6
        cyc(8); mov_d_w(6, pop_w(4));
    AT(0x45ABC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $38: items one after another until an end_group item ends the loop.
// range $45AC2-$45ACE
void ex_group() {
    switch (cpu.pc) {
    AT(0x45AC2):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x45AC6);
    AT(0x45AC6):  // BRA.S $45AC2
        cyc(10); BACK_TO(0x45AC2);
    BAD_ENTRY();
    }
}

// Item $3A (and target $3A): drops the return address on top and returns through the one below.
// range $45ACE-$45AD2
void ex_end_group() {
    switch (cpu.pc) {
    AT(0x45ACE):  // ADDQ.L #4,A7
        cyc(8); cpu.a[7] += 4;
    AT(0x45AD0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
