// The expression evaluator's entries and its structural items: push, pop,
// group and the end of a group; and the value stack's bounded pushes.
//
// The value stack is the 264 bytes below value_stack_top, and the scheduler
// empties it at every object's turn. Every push onto it first makes sure it
// has room. A turn whose stack outgrows those bytes (two long texts on it
// already do) goes on in the deep region, the 768 bytes between the program
// image's end and the free pool: the push that finds the 264 bytes too few
// copies the stack's bytes to the top of the deep region and A4 follows them,
// so every word and text on it keeps its place relative to A4 and pops find
// them as pushed; the next turn starts again at value_stack_top. A push that
// finds the deep region too small forgets the oldest bytes on the stack
// (those nearest its top) to make room, so a turn that leaves words behind (a
// group pushing more than it pops, a dead id's element read that pops no
// index) keeps its newest 384 words right. Nothing is ever written below
// either region: below the first lie bit_reverse_table and the dirty list,
// which keep their bytes. A4 outside both regions (more popped than pushed)
// counts as an empty stack. Pops are not bounded: past a region's top they
// only read.
#include "game/interpreter/interpreter.h"
#include "machine/instr.h"
#include "machine/dispatch.h"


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
static_assert(kExEndGroup == 0x45E94);
static_assert(kExEndGroupEnd == 0x45EB8);
static_assert(kVmPushWord == 0x41994 && kVmPushWordEnd == 0x419B0);
static_assert(kVmIndexedPush == 0x419B0 && kVmIndexedPushEnd == 0x419BC);
static_assert(kVmValueStackRoom == 0x419E8 && kVmValueStackRoomEnd == 0x41A28);
static_assert(kVmValueStackAbove == 0x419BC && kVmValueStackAboveEnd == 0x419C8);
static_assert(kVmValueStackDeep == 0x4782E && kVmValueStackDeepEnd == 0x47848);
// The deep region lies between the image's end and the free pool, which the
// LEAs above reach from value_stack_top.
static_assert(kDeepValueStack == kImageBase + kImageSize && kDeepValueStackTop == 0x04B000);  // the pool's start
static_assert(kDeepValueStack - kValueStackTop == 0x2370 && kDeepValueStackTop - kValueStackTop == 0x2670);
static_assert(kDeepValueStackSize >= kValueStackSize + 256 && kDeepValueStack % 2 == 0);
static_assert(kValueStack == 0x48888 && kValueStackTop == 0x48990);
// The group loop's return, which ex_end_group looks for on top of the stack.
constexpr uint32_t kGroupLoopReturn = 0x45AC6;
static_assert(kGroupLoopReturn > kExGroup && kGroupLoopReturn < kExGroupEnd);
// vm_value_stack_room's steps that its region tests go on in: the stack that
// lies in neither region (nothing is kept), and the room's count once a
// region's bounds are in A0 and A1.
constexpr uint32_t kValueStackOutside = 0x419FE, kValueStackRoomCount = 0x41A02;
static_assert(kValueStackOutside > kVmValueStackRoom && kValueStackRoomCount < kVmValueStackRoomEnd);

// The right operand of a string operator: the accumulator text becomes the left one.
// range $45A98-$45AB0
void vm_eval_string_right() {
    switch (cpu.pc) {
    AT(0x45A98):  // MOVEM.L $47D0E,D0-D1
        cyc(32); cpu.d[0] = mem_read32(kStringAcc); cpu.d[1] = mem_read32(kStringLeft);
    AT(0x45AA0):  // MOVE.L D1,$47D0E
        cyc(20); move_l(D{1}, Mem{kStringAcc});
    AT(0x45AA6):  // MOVE.L D0,$47D12
        cyc(20); move_l(D{0}, Mem{kStringLeft});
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
        cyc(8); push_w(D{7}, A{7});
    AT(0x45A82):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45A86);
    AT(0x45A86):  // MOVE.W D7,D6
        cyc(4); move_w(D{7}, D{6});
    AT(0x45A88):  // MOVE.W (A7)+,D7
        cyc(8); move_w(pop_w(A{7}), D{7});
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
        cyc(4); move_w(D{7}, D{6}); JUMP(kVmEvalItem);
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
        cyc(8); set_byte(cpu.d[0], read8_postinc(A{3}));
    AT(0x45EBE):  // CMPI.B #$A4,D0
        cyc(8); cmp(kLastItemCode, cpu.d[0], 1);
    AT(0x45EC2):  // BHI.S $45ED2
        cyc(10); if (cc_hi()) GOTO(0x45ED2);
    AT(0x45EC4):  // BTST #0,D0
        cyc(10); btst(0, cpu.d[0]);
    AT(0x45EC8):  // BNE.S $45ED2
        cyc(10); if (cc_ne()) GOTO(0x45ED2);
    AT(0x45ECA):  // MOVE.W 0(A5,D0.W),D0
        cyc(14); move_w(mem_read16(indexed(A{5}, D{0})), D{0});
    AT(0x45ECE):  // JMP 0(A5,D0.W)
        cyc(14); JUMP(indexed(A{5}, D{0}));
    AT(0x45ED2):  // JMP (A5)
        cyc(8); JUMP(cpu.a[5]);
    BAD_ENTRY();
    }
}

// Item $40: D7 onto the value stack (vm_push_word).
// range $45AB0-$45AB8
void ex_push() {
    switch (cpu.pc) {
    AT(0x45AB0):  // BRA.W $41994
        cyc(10); JUMP(kVmPushWord);
    BAD_ENTRY();
    }
}

// D7.w onto the value stack, within its region: the push of the item $40,
// the target $36 and the indexed targets. D7 and D6 unchanged; D0 changed
// when the stack had to make room. The condition codes are the move's.
// range $41994-$419B0
void vm_push_word() {
    switch (cpu.pc) {
    AT(0x41994):  // CMPA.L #$4888A,A4
        cyc(14); cmp(kValueStack + 2, cpu.a[4], 4);
    AT(0x4199A):  // BCS.S $419A8
        cyc(10); if (cc_cs()) GOTO(0x419A8);
    AT(0x4199C):  // CMPA.L #$48990,A4
        cyc(14); cmp(kValueStackTop, cpu.a[4], 4);
    AT(0x419A2):  // BHI.S $419A8
        cyc(10); if (cc_hi()) GOTO(0x419A8);
    AT(0x419A4):  // MOVE.W D7,-(A4)
        cyc(8); push_w(D{7}, A{4});
    AT(0x419A6):  // RTS
        cyc(16); RTS();
    AT(0x419A8):  // MOVEQ #2,D0
        cyc(4); move_l(2, D{0});
    AT(0x419AA):  // BSR.W $419E8
        cyc(18); CALL(kVmValueStackRoom, 0x419AE);
    AT(0x419AE):  // BRA.S $419A4
        cyc(10); BACK_TO(0x419A4);
    BAD_ENTRY();
    }
}

// The indexed targets' first step: D7 onto the value stack as vm_push_word
// does, and where it now lies onto the 68000 stack under the return address,
// where the target keeps it while its index group runs.
// range $419B0-$419BC
void vm_indexed_push() {
    switch (cpu.pc) {
    AT(0x419B0):  // BSR.W $41994
        cyc(18); CALL(kVmPushWord, 0x419B4);
    AT(0x419B4):  // MOVE.L (A7),-(A7)
        cyc(20); push_l(mem_read32(cpu.a[7]));
    AT(0x419B6):  // MOVE.L A4,4(A7)
        cyc(16); move_l(A{4}, Mem{cpu.a[7] + 4});
    AT(0x419BA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Room for D0.W more bytes (1 to 256; an odd count gets its pad byte too) on
// the value stack: afterwards the region's start + the room <= A4 <= its top.
// A4 outside both regions is taken as an empty stack at value_stack_top. When
// the 264 bytes below value_stack_top are too few, the stack's bytes are
// copied to end at the deep region's top and A4 moves with them (the deep
// region then has room for at least 504 bytes more); when the deep region's
// are too few, its bytes move up by the shortfall, and the oldest that many,
// at its top, are gone. Keeps every register but A4.
// range $419E8-$41A28
void vm_value_stack_room() {
    switch (cpu.pc) {
    AT(0x419E8):  // MOVEM.L D0-D1/A0-A1,-(A7)
        movem_push(reg_d(0) | reg_d(1) | reg_a(0) | reg_a(1));
    AT(0x419EC):  // LEA $48888(PC),A0
        cyc(8); cpu.a[0] = kValueStack;
    AT(0x419F0):  // LEA $48990(PC),A1
        cyc(8); cpu.a[1] = kValueStackTop;
    AT(0x419F4):  // CMPA.L A1,A4
        cyc(6); cmp(cpu.a[1], cpu.a[4], 4);
    AT(0x419F6):  // BHI.W $419BC (vm_value_stack_above: the deep region, or none)
        cyc(10); if (cc_hi()) JUMP(kVmValueStackAbove);
    AT(0x419FA):  // CMPA.L A0,A4
        cyc(6); cmp(cpu.a[0], cpu.a[4], 4);
    AT(0x419FC):  // BCC.S $41A00
        cyc(10); if (cc_cc()) GOTO(0x41A00);
    // Outside both regions (more popped than pushed): nothing is kept.
    AT(0x419FE):  // MOVEA.L A1,A4
        cyc(4); cpu.a[4] = cpu.a[1];
    // A0: the lowest A4 that leaves the room asked for (A4 and the region's
    // start are even, so an odd count gets its pad byte too).
    AT(0x41A00):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    // From the deep region's test: D0 = 0.
    AT(0x41A02):  // MOVE.L A4,D1
        cyc(4); move_l(A{4}, D{1});
    AT(0x41A04):  // SUB.L A0,D1
        cyc(8); sub_l(A{0}, D{1});
    AT(0x41A06):  // BCC.S $41A22
        cyc(10); if (cc_cc()) GOTO(0x41A22);
    // Short by -D1 bytes, made even: in the deep region the kept bytes end
    // that many below its top, and each moves up by as many.
    AT(0x41A08):  // ANDI.W #$FFFE,D1
        cyc(8); set_word(cpu.d[1], cpu.d[1] & 0xFFFE); m68k_flags_logic(cpu.d[1] & 0xFFFF, 2);
    AT(0x41A0C):  // LEA 0(A1,D1.L),A0
        cyc(12); cpu.a[0] = cpu.a[1] + cpu.d[1];
    AT(0x41A10):  // TST.W D0
        cyc(4); tst(cpu.d[0], 2);
    AT(0x41A12):  // BEQ.S $41A1A
        cyc(10); if (cc_eq()) GOTO(0x41A1A);
    // In the first region: all of its bytes, to end at the deep region's top.
    AT(0x41A14):  // MOVEA.L A1,A0
        cyc(4); cpu.a[0] = cpu.a[1];
    AT(0x41A16):  // LEA $2670(A1),A1
        cyc(8); cpu.a[1] += kDeepValueStackTop - kValueStackTop;
    AT(0x41A1A):  // MOVE.B -(A0),-(A1)
        cyc(14); cpu.a[0] -= 1; cpu.a[1] -= 1; move_b(mem_read8(cpu.a[0]), Mem{cpu.a[1]});
    AT(0x41A1C):  // CMPA.L A4,A0
        cyc(6); cmp(cpu.a[4], cpu.a[0], 4);
    AT(0x41A1E):  // BHI.S $41A1A
        cyc(10); if (cc_hi()) BACK_TO(0x41A1A);
    AT(0x41A20):  // MOVEA.L A1,A4
        cyc(4); cpu.a[4] = cpu.a[1];
    AT(0x41A22):  // MOVEM.L (A7)+,D0-D1/A0-A1
        movem_pop(reg_d(0) | reg_d(1) | reg_a(0) | reg_a(1));
    AT(0x41A26):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// vm_value_stack_room with A4 above value_stack_top (A0 and A1 that region's
// start and top): A4 at most the deep region's top goes on in its test;
// above it the stack is empty.
// range $419BC-$419C8
void vm_value_stack_above() {
    switch (cpu.pc) {
    AT(0x419BC):  // CMPA.L #$4B000,A4
        cyc(14); cmp(kDeepValueStackTop, cpu.a[4], 4);
    AT(0x419C2):  // BHI.S $419FE
        cyc(10); if (cc_hi()) JUMP(kValueStackOutside);
    AT(0x419C4):  // BRA.W $4782E (vm_value_stack_deep)
        cyc(10); JUMP(kVmValueStackDeep);
    BAD_ENTRY();
    }
}

// vm_value_stack_room's test in the deep region: A4 below it (between the
// two regions) is an empty stack; in it, A0 and A1 become the deep region's
// lowest A4 with room for D0.W bytes and its top, D0 := 0 to tell the region,
// and the test goes on.
// range $4782E-$47848
void vm_value_stack_deep() {
    switch (cpu.pc) {
    AT(0x4782E):  // CMPA.L #$4AD00,A4
        cyc(14); cmp(kDeepValueStack, cpu.a[4], 4);
    AT(0x47834):  // BCS.W $419FE
        cyc(10); if (cc_cs()) JUMP(kValueStackOutside);
    AT(0x47838):  // LEA $2370(A1),A0
        cyc(8); cpu.a[0] = cpu.a[1] + (kDeepValueStack - kValueStackTop);
    AT(0x4783C):  // LEA $2670(A1),A1
        cyc(8); cpu.a[1] += kDeepValueStackTop - kValueStackTop;
    AT(0x47840):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x47842):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x47844):  // BRA.W $41A02
        cyc(10); JUMP(kValueStackRoomCount);
    BAD_ENTRY();
    }
}

// Item $36: D7 := D6, D6 := a word from the value stack.
// range $45AB8-$45AC2
void ex_pop() {
    switch (cpu.pc) {
    AT(0x45AB8):  // MOVE.W D6,D7
        cyc(4); move_w(D{6}, D{7});
    AT(0x45ABA):  // MOVE.W (A4)+,D6
        cyc(8); move_w(pop_w(A{4}), D{6});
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

// Item $3A (and target $3A). In a group, the return address on top is the
// group loop's: it is dropped, and the group returns to whoever evaluated it.
// Met outside any group, it does the same where that is sound: with the
// dispatch loop's return on top (a statement that reached the evaluator or
// its store by a jump) the script run ends as with yield; with a statement's
// return on top and nothing of the statement's own under it, the rest of the
// statement is skipped. During a script run the dispatch loop's return lies
// 8 bytes below startup_sp (the scheduler runs there, calls the loop, and the
// loop pushes its return). Anywhere else words that the caller keeps lie
// under its return address, so the item ends nothing: it returns to its
// caller with D7 as it was. Changes D0 when not in a group.
// range $45E94-$45EB8
void ex_end_group() {
    switch (cpu.pc) {
    AT(0x45E94):  // CMPI.L #$45AC6,(A7)
        cyc(20); cmp(kGroupLoopReturn, mem_read32(cpu.a[7]), 4);
    AT(0x45E9A):  // BNE.S $45EA0
        cyc(10); if (cc_ne()) GOTO(0x45EA0);
    AT(0x45E9C):  // ADDQ.L #4,A7
        cyc(8); cpu.a[7] += 4;
    AT(0x45E9E):  // RTS
        cyc(16); RTS();
    // D0: how far A7 lies below the dispatch loop's return.
    AT(0x45EA0):  // MOVE.L $47860,D0
        cyc(20); move_l(mem_read32(kStartupSp), D{0});
    AT(0x45EA6):  // SUB.L A7,D0
        cyc(8); sub_l(A{7}, D{0});
    AT(0x45EA8):  // SUBQ.L #8,D0
        cyc(8); sub_l(8, D{0});
    AT(0x45EAA):  // BEQ.S $45E9C
        cyc(10); if (cc_eq()) BACK_TO(0x45E9C);
    AT(0x45EAC):  // SUBQ.L #4,D0
        cyc(8); sub_l(4, D{0});
    AT(0x45EAE):  // BEQ.S $45E9C
        cyc(10); if (cc_eq()) BACK_TO(0x45E9C);
    AT(0x45EB0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
