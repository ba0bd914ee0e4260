// Control flow statements: statements that do nothing, jumps, calls and
// returns on the object's call stack, conditional jumps on D7 and D6, counted
// loops over an add target, and divert and resume of the main script.
#include "game/interpreter/statements.h"


// Each routine starts where the address plan puts it.
static_assert(kOpNop == 0x4202A);
static_assert(kOpUnused01 == 0x4202C && kOpUnused02 == 0x4202E && kOpUnused03 == 0x42030);
static_assert(kOpUnused0B == 0x42032 && kOpUnused0C == 0x42034 && kOpUnused0D == 0x42036);
static_assert(kOpUnused0E == 0x42038 && kOpUnused0F == 0x4203A && kOpUnused10 == 0x4203C);
static_assert(kOpCallShort == 0x4203E && kOpCallNear == 0x42056 && kOpCallFar == 0x42070);
static_assert(kOpJumpShort == 0x42090 && kOpJumpNear == 0x4209C && kOpJumpFar == 0x420AA);
static_assert(kOpReturn == 0x420BE);
static_assert(kOpJumpIfZeroShort == 0x420EE && kOpJumpIfZeroNear == 0x42102 && kOpJumpIfZeroFar == 0x42118);
static_assert(kOpJumpIfNonzeroShort == 0x42134 && kOpJumpIfNonzeroNear == 0x42148 &&
              kOpJumpIfNonzeroFar == 0x4215E);
static_assert(kOpJumpIfEqualShort == 0x4217A && kOpJumpIfEqualNear == 0x4218E && kOpJumpIfEqualFar == 0x421A4);
static_assert(kOpJumpIfUnequalShort == 0x421C0 && kOpJumpIfUnequalNear == 0x421D4 &&
              kOpJumpIfUnequalFar == 0x421EA);
static_assert(kOpLoopShort == 0x42206 && kOpLoopNear == 0x4222A && kOpLoopFar == 0x42250);
static_assert(kOpDivertShort == 0x4227C && kOpDivertNear == 0x422AC && kOpDivertFar == 0x4232E);
static_assert(kOpResume == 0x42366);
static_assert(kOpYield == 0x42476 && kVmAddResult == 0x41BA8 && kMainPhase == 0x47A4E &&
              kEventStackBase == 0x47A50 && kLoopPc == 0x47A52);

// ---- Statements that do nothing -------------------------------------------------------
// $00, and the codes that share it.
// range $4202A-$4202C
void op_nop() {
    switch (cpu.pc) {
    AT(0x4202A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

#define EMPTY_STATEMENT(name, first) \
    void name() {                 \
        switch (cpu.pc) {         \
        AT(first):  /* RTS */     \
            cyc(16); RTS();       \
        BAD_ENTRY();              \
        }                         \
    }
// range $4202C-$4203E, two bytes each
EMPTY_STATEMENT(op_unused_01, 0x4202C)
EMPTY_STATEMENT(op_unused_02, 0x4202E)
EMPTY_STATEMENT(op_unused_03, 0x42030)
EMPTY_STATEMENT(op_unused_0b, 0x42032)
EMPTY_STATEMENT(op_unused_0c, 0x42034)
EMPTY_STATEMENT(op_unused_0d, 0x42036)
EMPTY_STATEMENT(op_unused_0e, 0x42038)
EMPTY_STATEMENT(op_unused_0f, 0x4203A)
EMPTY_STATEMENT(op_unused_10, 0x4203C)
#undef EMPTY_STATEMENT

// ---- Calls: the address after the displacement onto the call stack, then jump -----------
// range $4203E-$42056
void op_call_short() {
    switch (cpu.pc) {
    AT(0x4203E):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x42040):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x42042):  // EXT.L D0
        cyc(4); ext_l(D{0});
    AT(0x42044):  // SUBQ.W #4,D4
        cyc(4); sub_w(4, D{4});
    AT(0x42046):  // MOVE.L A3,0(A6,D4.W)
        cyc(18); move_l(A{3}, Mem{indexed(A{6}, D{4})});
    AT(0x4204A):  // ADDA.L D0,A3
        cyc(8); cpu.a[3] += cpu.d[0];
    AT(0x4204C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $42056-$42070
void op_call_near() {
    switch (cpu.pc) {
    AT(0x42056):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x42058):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x4205A):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x4205C):  // EXT.L D0
        cyc(4); ext_l(D{0});
    AT(0x4205E):  // SUBQ.W #4,D4
        cyc(4); sub_w(4, D{4});
    AT(0x42060):  // MOVE.L A3,0(A6,D4.W)
        cyc(18); move_l(A{3}, Mem{indexed(A{6}, D{4})});
    AT(0x42064):  // ADDA.L D0,A3
        cyc(8); cpu.a[3] += cpu.d[0];
    AT(0x42066):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $42070-$42090
void op_call_far() {
    switch (cpu.pc) {
    AT(0x42070):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x42072):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x42074):  // EXT.L D0
        cyc(4); ext_l(D{0});
    AT(0x42076):  // LSL.L #8,D0
        cyc(24); lsl_l(8, D{0});
    AT(0x42078):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x4207A):  // LSL.L #8,D0
        cyc(24); lsl_l(8, D{0});
    AT(0x4207C):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x4207E):  // SUBQ.W #4,D4
        cyc(4); sub_w(4, D{4});
    AT(0x42080):  // MOVE.L A3,0(A6,D4.W)
        cyc(18); move_l(A{3}, Mem{indexed(A{6}, D{4})});
    AT(0x42084):  // ADDA.L D0,A3
        cyc(8); cpu.a[3] += cpu.d[0];
    AT(0x42086):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// ---- Jumps --------------------------------------------------------------------------
// The conditional jumps and the loops branch here when they jump.
// range $42090-$4209C
void op_jump_short() {
    switch (cpu.pc) {
    AT(0x42090):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x42092):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x42094):  // EXT.L D0
        cyc(4); ext_l(D{0});
    AT(0x42096):  // ADDA.L D0,A3
        cyc(8); cpu.a[3] += cpu.d[0];
    AT(0x42098):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $4209C-$420AA
void op_jump_near() {
    switch (cpu.pc) {
    AT(0x4209C):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x4209E):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x420A0):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x420A2):  // EXT.L D0
        cyc(4); ext_l(D{0});
    AT(0x420A4):  // ADDA.L D0,A3
        cyc(8); cpu.a[3] += cpu.d[0];
    AT(0x420A6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $420AA-$420BE
void op_jump_far() {
    switch (cpu.pc) {
    AT(0x420AA):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x420AC):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x420AE):  // EXT.L D0
        cyc(4); ext_l(D{0});
    AT(0x420B0):  // LSL.L #8,D0
        cyc(24); lsl_l(8, D{0});
    AT(0x420B2):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x420B4):  // LSL.L #8,D0
        cyc(24); lsl_l(8, D{0});
    AT(0x420B6):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x420B8):  // ADDA.L D0,A3
        cyc(8); cpu.a[3] += cpu.d[0];
    AT(0x420BA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// ---- Return ----------------------------------------------------------------------------
// At the level at which an event or post run started, the run ends as yield
// ends it; otherwise the top entry is popped (and the divert slot cleared when
// it named that entry). Also called as a subroutine by return_yield.
// range $420BE-$420EE
void op_return() {
    switch (cpu.pc) {
    AT(0x420BE):  // TST.B $47A4E
        cyc(16); tst(mem_read8(kMainPhase), 1);
    AT(0x420C4):  // BNE.S $420D2
        cyc(10); if (cc_ne()) GOTO(0x420D2);
    AT(0x420C6):  // CMP.W $47A50,D4
        cyc(16); cmp_w(mem_read16(kEventStackBase), D{4});
    AT(0x420CC):  // BLT.S $420D2
        cyc(10); if (cc_lt()) GOTO(0x420D2);
    AT(0x420CE):  // BRA.W $42476 (op_yield)
        cyc(10); JUMP(kOpYield);
    AT(0x420D2):  // MOVEA.L 0(A6,D4.W),A3
        cyc(18); cpu.a[3] = mem_read32(indexed(A{6}, D{4}));
    AT(0x420D6):  // CMP.W -$0C(A6),D4
        cyc(12); cmp_w(mem_read16(cpu.a[6] + kFieldDivertSlot), D{4});
    AT(0x420DA):  // BNE.S $420E0
        cyc(10); if (cc_ne()) GOTO(0x420E0);
    AT(0x420DC):  // CLR.W -$0C(A6)
        cyc(16); move_w(0, Mem{cpu.a[6] + kFieldDivertSlot});
    AT(0x420E0):  // ADDQ.W #4,D4
        cyc(4); add_w(4, D{4});
    AT(0x420E2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// ---- Conditional jumps: the jump's own reading when taken, else past the displacement --------
// The zero tests look at the low word of D7 (TST.W D7), the equality tests
// compare the low words of D6 and D7 (CMP.W D6,D7); then BEQ.W or BNE.W into
// the jump of the same width, or past the displacement.
#define CONDITIONAL_JUMP(name, first, test, holds, jump_pc, skip)        \
    void name() {                                                        \
        switch (cpu.pc) {                                                \
        AT(first):  /* TST.W D7 or CMP.W D6,D7 */                        \
            cyc(4); test;                                                \
        AT_ALSO(first + 2)  /* BEQ.W or BNE.W jump_pc */                 \
            cyc(10); if (holds) JUMP(jump_pc);                           \
        AT_ALSO(first + 6)  /* ADDQ.L #skip,A3 */                        \
            cyc(8); cpu.a[3] += (skip);                                  \
        AT_ALSO(first + 8)  /* RTS */                                    \
            cyc(16); RTS();                                              \
        BAD_ENTRY();                                                     \
        }                                                                \
    }
#define TEST_D7 tst(cpu.d[7], 2)
#define COMPARE_D6_D7 cmp_w(D{6}, D{7})
// ranges $420EE-$42206: short, near and far of each test
CONDITIONAL_JUMP(op_jump_if_zero_short, 0x420EE, TEST_D7, cc_eq(), kOpJumpShort, 1)
CONDITIONAL_JUMP(op_jump_if_zero_near, 0x42102, TEST_D7, cc_eq(), kOpJumpNear, 2)
CONDITIONAL_JUMP(op_jump_if_zero_far, 0x42118, TEST_D7, cc_eq(), kOpJumpFar, 3)
CONDITIONAL_JUMP(op_jump_if_nonzero_short, 0x42134, TEST_D7, cc_ne(), kOpJumpShort, 1)
CONDITIONAL_JUMP(op_jump_if_nonzero_near, 0x42148, TEST_D7, cc_ne(), kOpJumpNear, 2)
CONDITIONAL_JUMP(op_jump_if_nonzero_far, 0x4215E, TEST_D7, cc_ne(), kOpJumpFar, 3)
CONDITIONAL_JUMP(op_jump_if_equal_short, 0x4217A, COMPARE_D6_D7, cc_eq(), kOpJumpShort, 1)
CONDITIONAL_JUMP(op_jump_if_equal_near, 0x4218E, COMPARE_D6_D7, cc_eq(), kOpJumpNear, 2)
CONDITIONAL_JUMP(op_jump_if_equal_far, 0x421A4, COMPARE_D6_D7, cc_eq(), kOpJumpFar, 3)
CONDITIONAL_JUMP(op_jump_if_unequal_short, 0x421C0, COMPARE_D6_D7, cc_ne(), kOpJumpShort, 1)
CONDITIONAL_JUMP(op_jump_if_unequal_near, 0x421D4, COMPARE_D6_D7, cc_ne(), kOpJumpNear, 2)
CONDITIONAL_JUMP(op_jump_if_unequal_far, 0x421EA, COMPARE_D6_D7, cc_ne(), kOpJumpFar, 3)
#undef CONDITIONAL_JUMP
#undef TEST_D7
#undef COMPARE_D6_D7

// ---- Loops: -1 added to the add target, back through the displacement while not 0 -------
// The displacement's address waits in loop_pc while the target is worked.
#define LOOP_STATEMENT(name, first, width, jump_pc)                                \
    void name() {                                                                  \
        switch (cpu.pc) {                                                          \
        AT(first):  /* MOVE.L A3,$47A52 */                                         \
            cyc(20); move_l(A{3}, Mem{kLoopPc});                                   \
        AT_ALSO(first + 6)  /* ADDQ.L #width,A3: onto the add target */            \
            cyc(8); cpu.a[3] += (width);                                           \
        AT_ALSO(first + 8)  /* MOVEQ #-1,D7 */                                     \
            cyc(4); move_l(0xFFFFFFFFu, D{7});                                     \
        AT_ALSO(first + 10)  /* BSR.W $41BA8 (vm_add_result) */                    \
            cyc(18); CALL_NEXT(kVmAddResult, (first) + 14);                        \
        AT_ALSO(first + 14)  /* BEQ.S first + 26: the count is 0 */                \
            cyc(10); if (cc_eq()) goto done;                                       \
        AT_ALSO(first + 16)  /* MOVEA.L $47A52,A3 */                               \
            cyc(20); cpu.a[3] = mem_read32(kLoopPc);                               \
        AT_ALSO(first + 22)  /* BRA.W jump_pc */                                   \
            cyc(10); JUMP(jump_pc);                                                \
        AT_ALSO(first + 26)  /* RTS */                                             \
        done:                                                                      \
            cyc(16); RTS();                                                        \
        BAD_ENTRY();                                                               \
        }                                                                          \
    }
// range $42206-$4222A
LOOP_STATEMENT(op_loop_short, 0x42206, 1, kOpJumpShort)
// range $4222A-$42250
LOOP_STATEMENT(op_loop_near, 0x4222A, 2, kOpJumpNear)
// range $42250-$4227C
LOOP_STATEMENT(op_loop_far, 0x42250, 3, kOpJumpFar)
#undef LOOP_STATEMENT

// ---- Divert and resume --------------------------------------------------------------
// Each width reads its displacement and takes the block's address into A0. A
// main run then calls the block and marks the call's entry as the divert slot
// (with a divert pending it cuts its stack back to the slot instead); an event
// or post run goes on out of line.
#define DIVERT_MAIN_RUN(at)                                                  \
    AT_ALSO(at)  /* TST.B $47A4E */                                          \
        cyc(16); tst(mem_read8(kMainPhase), 1);                              \
    AT_ALSO(at + 6)  /* BEQ.W $46C10 (op_divert_event) */                    \
        cyc(10); if (cc_eq()) JUMP(kOpDivertEvent);                          \
    AT_ALSO(at + 10)  /* MOVE.W -$0C(A6),D1 */                               \
        cyc(12); move_w(mem_read16(cpu.a[6] + kFieldDivertSlot), D{1});      \
    AT_ALSO(at + 14)  /* BEQ.S at + 22 */                                    \
        cyc(10); if (cc_eq()) goto no_divert_pending;                        \
    AT_ALSO(at + 16)  /* MOVE.W D1,D4 */                                     \
        cyc(4); move_w(D{1}, D{4});                                          \
    AT_ALSO(at + 18)  /* MOVEA.L A0,A3 */                                    \
        cyc(4); cpu.a[3] = cpu.a[0];                                         \
    AT_ALSO(at + 20)  /* RTS */                                              \
        cyc(16); RTS();                                                      \
    AT_ALSO(at + 22)  /* SUBQ.W #4,D4 */                                     \
    no_divert_pending:                                                       \
        cyc(4); sub_w(4, D{4});                                              \
    AT_ALSO(at + 24)  /* MOVE.W D4,-$0C(A6) */                               \
        cyc(12); move_w(D{4}, Mem{cpu.a[6] + kFieldDivertSlot});             \
    AT_ALSO(at + 28)  /* MOVE.L A3,0(A6,D4.W) */                             \
        cyc(18); move_l(A{3}, Mem{indexed(A{6}, D{4})});                     \
    AT_ALSO(at + 32)  /* MOVEA.L A0,A3 */                                    \
        cyc(4); cpu.a[3] = cpu.a[0];                                         \
    AT_ALSO(at + 34)  /* RTS */                                              \
        cyc(16); RTS();

// range $4227C-$422AC
void op_divert_short() {
    switch (cpu.pc) {
    AT(0x4227C):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x4227E):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x42280):  // EXT.L D0
        cyc(4); ext_l(D{0});
    AT(0x42282):  // LEA 0(A3,D0.L),A0
        cyc(12); cpu.a[0] = cpu.a[3] + cpu.d[0];
    DIVERT_MAIN_RUN(0x42286)
    BAD_ENTRY();
    }
}

// range $422AC-$422DE
void op_divert_near() {
    switch (cpu.pc) {
    AT(0x422AC):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x422AE):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x422B0):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x422B2):  // EXT.L D0
        cyc(4); ext_l(D{0});
    AT(0x422B4):  // LEA 0(A3,D0.L),A0
        cyc(12); cpu.a[0] = cpu.a[3] + cpu.d[0];
    DIVERT_MAIN_RUN(0x422B8)
    BAD_ENTRY();
    }
}

// range $4232E-$42366
void op_divert_far() {
    switch (cpu.pc) {
    AT(0x4232E):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x42330):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x42332):  // EXT.L D0
        cyc(4); ext_l(D{0});
    AT(0x42334):  // LSL.L #8,D0
        cyc(24); lsl_l(8, D{0});
    AT(0x42336):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x42338):  // LSL.L #8,D0
        cyc(24); lsl_l(8, D{0});
    AT(0x4233A):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x4233C):  // LEA 0(A3,D0.L),A0
        cyc(12); cpu.a[0] = cpu.a[3] + cpu.d[0];
    DIVERT_MAIN_RUN(0x42340)
    BAD_ENTRY();
    }
}
#undef DIVERT_MAIN_RUN

// The divert of an event or post run, A0 = the block: it works on the main
// script's saved place and stack index, and starts the main script, whose
// next run takes the block. The running script goes on.
// range $46C10-$46C3C
void op_divert_event() {
    switch (cpu.pc) {
    AT(0x46C10):  // MOVE.W -$0C(A6),D1
        cyc(12); move_w(mem_read16(cpu.a[6] + kFieldDivertSlot), D{1});
    AT(0x46C14):  // BNE.S $46C26
        cyc(10); if (cc_ne()) GOTO(0x46C26);
    AT(0x46C16):  // MOVE.W -$0A(A6),D1
        cyc(12); move_w(mem_read16(cpu.a[6] + kStackIndex), D{1});
    AT(0x46C1A):  // SUBQ.W #4,D1
        cyc(4); sub_w(4, D{1});
    AT(0x46C1C):  // MOVE.W D1,-$0C(A6)
        cyc(12); move_w(D{1}, Mem{cpu.a[6] + kFieldDivertSlot});
    AT(0x46C20):  // MOVE.L -$08(A6),0(A6,D1.W)
        cyc(32); move_l(mem_read32(cpu.a[6] + kMainPc), Mem{indexed(A{6}, D{1})});
    AT(0x46C26):  // MOVE.W D1,-$0A(A6)
        cyc(12); move_w(D{1}, Mem{cpu.a[6] + kStackIndex});
    AT(0x46C2A):  // MOVE.L A0,-$08(A6)
        cyc(16); move_l(A{0}, Mem{cpu.a[6] + kMainPc});
    AT(0x46C2E):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x46C30):  // MOVE.B D0,-$04(A6)
        cyc(12); move_b(D{0}, Mem{cpu.a[6] + kMainState});
    AT(0x46C34):  // MOVE.B D0,-$01(A6)
        cyc(12); move_b(D{0}, Mem{cpu.a[6] + kRunCountdown});
    AT(0x46C38):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The end of a diverted block: the main script goes on where the first divert
// took it from. With no divert pending it is a return.
// range $42366-$42396
void op_resume() {
    switch (cpu.pc) {
    AT(0x42366):  // MOVE.W -$0C(A6),D1
        cyc(12); move_w(mem_read16(cpu.a[6] + kFieldDivertSlot), D{1});
    AT(0x4236A):  // BEQ.W $420BE (op_return)
        cyc(10); if (cc_eq()) JUMP(kOpReturn);
    AT(0x4236E):  // CLR.W -$0C(A6)
        cyc(16); move_w(0, Mem{cpu.a[6] + kFieldDivertSlot});
    AT(0x42372):  // TST.B $47A4E
        cyc(16); tst(mem_read8(kMainPhase), 1);
    AT(0x42378):  // BEQ.S $42384
        cyc(10); if (cc_eq()) GOTO(0x42384);
    // A main run: back to the slot's place, the block's own calls dropped.
    AT(0x4237A):  // MOVE.W D1,D4
        cyc(4); move_w(D{1}, D{4});
    AT(0x4237C):  // MOVEA.L 0(A6,D4.W),A3
        cyc(18); cpu.a[3] = mem_read32(indexed(A{6}, D{4}));
    AT(0x42380):  // ADDQ.W #4,D4
        cyc(4); add_w(4, D{4});
    AT(0x42382):  // RTS
        cyc(16); RTS();
    // An event or post run: the main script's saved state; this run goes on.
    AT(0x42384):  // MOVE.L 0(A6,D1.W),-$08(A6)
        cyc(32); move_l(mem_read32(indexed(A{6}, D{1})), Mem{cpu.a[6] + kMainPc});
    AT(0x4238A):  // ADDQ.W #4,D1
        cyc(4); add_w(4, D{1});
    AT(0x4238C):  // MOVE.W D1,-$0A(A6)
        cyc(12); move_w(D{1}, Mem{cpu.a[6] + kStackIndex});
    AT(0x42390):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
