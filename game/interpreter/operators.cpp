// The infix operators, neg, abs and rnd, and the random generator's step.
#include "game/interpreter/interpreter.h"
#include "game/interpreter/vm_ops.h"

// Each routine starts where the address plan puts it.
static_assert(kExAnd == 0x461D0);
static_assert(kExAndEnd == 0x461D8);
static_assert(kExOr == 0x461D8);
static_assert(kExOrEnd == 0x461E0);
static_assert(kExXor == 0x461E0);
static_assert(kExXorEnd == 0x461E8);
static_assert(kExEqv == 0x461E8);
static_assert(kExEqvEnd == 0x461F2);
static_assert(kExEq == 0x461F2);
static_assert(kExEqEnd == 0x461FE);
static_assert(kExNe == 0x461FE);
static_assert(kExNeEnd == 0x4620A);
static_assert(kExLe == 0x4620A);
static_assert(kExLeEnd == 0x46216);
static_assert(kExGe == 0x46216);
static_assert(kExGeEnd == 0x46222);
static_assert(kExLt == 0x46222);
static_assert(kExLtEnd == 0x4622E);
static_assert(kExGt == 0x4622E);
static_assert(kExGtEnd == 0x4623A);
static_assert(kExAdd == 0x4623A);
static_assert(kExAddEnd == 0x46242);
static_assert(kExSub == 0x46242);
static_assert(kExSubEnd == 0x4624C);
static_assert(kExMod == 0x4624C);
static_assert(kExModEnd == 0x4625A);
static_assert(kExDiv == 0x4625A);
static_assert(kExDivEnd == 0x46266);
static_assert(kExMul == 0x46266);
static_assert(kExMulEnd == 0x4626E);
static_assert(kExNeg == 0x4626E);
static_assert(kExNegEnd == 0x46272);
static_assert(kExAbs == 0x46272);
static_assert(kExAbsEnd == 0x4627A);
static_assert(kExRnd == 0x4627A);
static_assert(kExRndEnd == 0x46290);
static_assert(kVmRandomStep == 0x46290);
static_assert(kVmRandomStepEnd == 0x4629C);

// Item $42: left AND right.
// range $461D0-$461D8
void ex_and() {
    switch (cpu.pc) {
    AT(0x461D0):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x461D4);
    AT(0x461D4):  // AND.W D6,D7
        cyc(4); and_w(6, 7);
    AT(0x461D6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $44: left OR right.
// range $461D8-$461E0
void ex_or() {
    switch (cpu.pc) {
    AT(0x461D8):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x461DC);
    AT(0x461DC):  // OR.W D6,D7
        cyc(4); or_w(6, 7);
    AT(0x461DE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $46: left XOR right.
// range $461E0-$461E8
void ex_xor() {
    switch (cpu.pc) {
    AT(0x461E0):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x461E4);
    AT(0x461E4):  // EOR.W D6,D7
        cyc(4); eor_w(6, 7);
    AT(0x461E6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $48: NOT (left XOR right).
// range $461E8-$461F2
void ex_eqv() {
    switch (cpu.pc) {
    AT(0x461E8):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x461EC);
    AT(0x461EC):  // EOR.W D6,D7
        cyc(4); eor_w(6, 7);
    AT(0x461EE):  // NOT.W D7
        cyc(4); not_w(7);
    AT(0x461F0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $4A: left = right. True is -1, false 0.
// range $461F2-$461FE
void ex_eq() {
    switch (cpu.pc) {
    AT(0x461F2):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x461F6);
    AT(0x461F6):  // CMP.W D7,D6
        cyc(4); cmp(cpu.d[7], cpu.d[6], 2);
    AT(0x461F8):  // SEQ D7
        cyc(6); scc_d(7, cc_eq());
    AT(0x461FA):  // EXT.W D7
        cyc(4); ext_w(7);
    AT(0x461FC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $4C: left <> right. True is -1, false 0.
// range $461FE-$4620A
void ex_ne() {
    switch (cpu.pc) {
    AT(0x461FE):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x46202);
    AT(0x46202):  // CMP.W D7,D6
        cyc(4); cmp(cpu.d[7], cpu.d[6], 2);
    AT(0x46204):  // SNE D7
        cyc(6); scc_d(7, cc_ne());
    AT(0x46206):  // EXT.W D7
        cyc(4); ext_w(7);
    AT(0x46208):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $4E: left <= right, signed. True is -1, false 0.
// range $4620A-$46216
void ex_le() {
    switch (cpu.pc) {
    AT(0x4620A):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x4620E);
    AT(0x4620E):  // CMP.W D7,D6
        cyc(4); cmp(cpu.d[7], cpu.d[6], 2);
    AT(0x46210):  // SLE D7
        cyc(6); scc_d(7, cc_le());
    AT(0x46212):  // EXT.W D7
        cyc(4); ext_w(7);
    AT(0x46214):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $50: left >= right, signed. True is -1, false 0.
// range $46216-$46222
void ex_ge() {
    switch (cpu.pc) {
    AT(0x46216):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x4621A);
    AT(0x4621A):  // CMP.W D7,D6
        cyc(4); cmp(cpu.d[7], cpu.d[6], 2);
    AT(0x4621C):  // SGE D7
        cyc(6); scc_d(7, cc_ge());
    AT(0x4621E):  // EXT.W D7
        cyc(4); ext_w(7);
    AT(0x46220):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $52: left < right, signed. True is -1, false 0.
// range $46222-$4622E
void ex_lt() {
    switch (cpu.pc) {
    AT(0x46222):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x46226);
    AT(0x46226):  // CMP.W D7,D6
        cyc(4); cmp(cpu.d[7], cpu.d[6], 2);
    AT(0x46228):  // SLT D7
        cyc(6); scc_d(7, cc_lt());
    AT(0x4622A):  // EXT.W D7
        cyc(4); ext_w(7);
    AT(0x4622C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $54: left > right, signed. True is -1, false 0.
// range $4622E-$4623A
void ex_gt() {
    switch (cpu.pc) {
    AT(0x4622E):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x46232);
    AT(0x46232):  // CMP.W D7,D6
        cyc(4); cmp(cpu.d[7], cpu.d[6], 2);
    AT(0x46234):  // SGT D7
        cyc(6); scc_d(7, cc_gt());
    AT(0x46236):  // EXT.W D7
        cyc(4); ext_w(7);
    AT(0x46238):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $56: left + right, wrapping.
// range $4623A-$46242
void ex_add() {
    switch (cpu.pc) {
    AT(0x4623A):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x4623E);
    AT(0x4623E):  // ADD.W D6,D7
        cyc(4); add_w(6, 7);
    AT(0x46240):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $58: left - right, wrapping; the difference in D6 and D7.
// range $46242-$4624C
void ex_sub() {
    switch (cpu.pc) {
    AT(0x46242):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x46246);
    AT(0x46246):  // SUB.W D7,D6
        cyc(4); sub_w(7, 6);
    AT(0x46248):  // MOVE.W D6,D7
        cyc(4); mov_d_w(7, cpu.d[6]);
    AT(0x4624A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $5A: remainder of the signed division; the quotient in the upper word.
// range $4624C-$4625A
void ex_mod() {
    switch (cpu.pc) {
    AT(0x4624C):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x46250);
    AT(0x46250):  // EXT.L D6
        cyc(4); ext_l(6);
    AT(0x46252):  // DIVS.W D7,D6
        cyc(158); DIVS_W(6, static_cast<uint16_t>(cpu.d[7]), 0x46252);
    AT(0x46254):  // MOVE.L D6,D7
        cyc(4); mov_d_l(7, cpu.d[6]);
    AT(0x46256):  // SWAP D7
        cyc(4); swap_d(7);
    AT(0x46258):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $5C: quotient of the signed division, truncated towards zero.
// range $4625A-$46266
void ex_div() {
    switch (cpu.pc) {
    AT(0x4625A):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x4625E);
    AT(0x4625E):  // EXT.L D6
        cyc(4); ext_l(6);
    AT(0x46260):  // DIVS.W D7,D6
        cyc(158); DIVS_W(6, static_cast<uint16_t>(cpu.d[7]), 0x46260);
    AT(0x46262):  // MOVE.W D6,D7
        cyc(4); mov_d_w(7, cpu.d[6]);
    AT(0x46264):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $5E: the signed product; its low word is the value.
// range $46266-$4626E
void ex_mul() {
    switch (cpu.pc) {
    AT(0x46266):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x4626A);
    AT(0x4626A):  // MULS.W D6,D7
        cyc(70); muls_w(cpu.d[6], 7);
    AT(0x4626C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $60: D7 negated.
// range $4626E-$46272
void ex_neg() {
    switch (cpu.pc) {
    AT(0x4626E):  // NEG.W D7
        cyc(4); neg_w(7);
    AT(0x46270):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $62: the absolute value of D7.
// range $46272-$4627A
void ex_abs() {
    switch (cpu.pc) {
    AT(0x46272):  // TST.W D7
        cyc(4); tst(cpu.d[7], 2);
    AT(0x46274):  // BPL.S $46278
        cyc(10); if (cc_pl()) GOTO(0x46278);
    AT(0x46276):  // NEG.W D7
        cyc(4); neg_w(7);
    AT(0x46278):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $64: a random number below D7 (unsigned); the generator steps on.
// range $4627A-$46290
void ex_rnd() {
    switch (cpu.pc) {
    AT(0x4627A):  // MOVE.W $48EA4,D0
        cyc(16); mov_d_w(0, mem_read16(kRandomSeed));
    AT(0x46280):  // BSR.W $46000
        cyc(18); CALL(kVmRandomStep, 0x46284);
    AT(0x46284):  // MOVE.W D0,$48EA4
        cyc(16); mov_m_w(kRandomSeed, cpu.d[0]);
    AT(0x4628A):  // MULU.W D0,D7
        cyc(70); mulu_w(cpu.d[0], 7);
    AT(0x4628C):  // SWAP D7
        cyc(4); swap_d(7);
    AT(0x4628E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The generator's step: D0 := D0.w x 31,415 + 850,000,001.
// range $46290-$4629C
void vm_random_step() {
    switch (cpu.pc) {
    AT(0x46290):  // MULU.W #$7AB7,D0
        cyc(74); mulu_w(0x7AB7, 0);
    AT(0x46294):  // ADDI.L #$32A9F881,D0
        cyc(16); cpu.d[0] = m68k_add(0x32A9F881, cpu.d[0], 4);
    AT(0x4629A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
