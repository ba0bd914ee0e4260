// The infix operators, neg, abs and rnd, and the random generator's step.
#include "game/interpreter/interpreter.h"
#include "machine/instr.h"


// Each routine starts where the address plan puts it.
static_assert(kExAnd == 0x45EDA);
static_assert(kExAndEnd == 0x45EE6);
static_assert(kExOr == 0x45EE6);
static_assert(kExOrEnd == 0x45EF2);
static_assert(kExXor == 0x45EF2);
static_assert(kExXorEnd == 0x45EFE);
static_assert(kExEqv == 0x45EFE);
static_assert(kExEqvEnd == 0x45F0C);
static_assert(kExEq == 0x45F0C);
static_assert(kExEqEnd == 0x45F1E);
static_assert(kExNe == 0x45F1E);
static_assert(kExNeEnd == 0x45F30);
static_assert(kExLe == 0x45F30);
static_assert(kExLeEnd == 0x45F42);
static_assert(kExGe == 0x45F42);
static_assert(kExGeEnd == 0x45F54);
static_assert(kExLt == 0x45F54);
static_assert(kExLtEnd == 0x45F66);
static_assert(kExGt == 0x45F66);
static_assert(kExGtEnd == 0x45F78);
static_assert(kExAdd == 0x45F78);
static_assert(kExAddEnd == 0x45F84);
static_assert(kExSub == 0x45F84);
static_assert(kExSubEnd == 0x45F92);
static_assert(kExMod == 0x45F92);
static_assert(kExModEnd == 0x45FBA);
static_assert(kExDiv == 0x45FBA);
static_assert(kExDivEnd == 0x45FE2);
static_assert(kExMul == 0x45FE2);
static_assert(kExMulEnd == 0x45FEE);
static_assert(kExNeg == 0x45FEE);
static_assert(kExNegEnd == 0x45FF2);
static_assert(kExAbs == 0x45FF2);
static_assert(kExAbsEnd == 0x45FFA);
static_assert(kExRnd == 0x45FFA);
static_assert(kExRndEnd == 0x4601A);
static_assert(kVmRandomStep == 0x41A28);
static_assert(kVmRandomStepEnd == 0x41A58);

// Item $42: left AND right.
// range $45EDA-$45EE6
void ex_and() {
    switch (cpu.pc) {
    AT(0x45EDA):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45EDE);
    AT(0x45EDE):  // AND.W D6,D7
        cyc(4); and_w(D{6}, D{7});
    AT(0x45EE0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $44: left OR right.
// range $45EE6-$45EF2
void ex_or() {
    switch (cpu.pc) {
    AT(0x45EE6):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45EEA);
    AT(0x45EEA):  // OR.W D6,D7
        cyc(4); or_w(D{6}, D{7});
    AT(0x45EEC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $46: left XOR right.
// range $45EF2-$45EFE
void ex_xor() {
    switch (cpu.pc) {
    AT(0x45EF2):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45EF6);
    AT(0x45EF6):  // EOR.W D6,D7
        cyc(4); eor_w(D{6}, D{7});
    AT(0x45EF8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $48: NOT (left XOR right).
// range $45EFE-$45F0C
void ex_eqv() {
    switch (cpu.pc) {
    AT(0x45EFE):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45F02);
    AT(0x45F02):  // EOR.W D6,D7
        cyc(4); eor_w(D{6}, D{7});
    AT(0x45F04):  // NOT.W D7
        cyc(4); not_w(D{7});
    AT(0x45F06):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $4A: left = right. True is -1, false 0.
// range $45F0C-$45F1E
void ex_eq() {
    switch (cpu.pc) {
    AT(0x45F0C):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45F10);
    AT(0x45F10):  // CMP.W D7,D6
        cyc(4); cmp(cpu.d[7], cpu.d[6], 2);
    AT(0x45F12):  // SEQ D7
        cyc(6); scc(cc_eq(), D{7});
    AT(0x45F14):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x45F16):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $4C: left <> right. True is -1, false 0.
// range $45F1E-$45F30
void ex_ne() {
    switch (cpu.pc) {
    AT(0x45F1E):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45F22);
    AT(0x45F22):  // CMP.W D7,D6
        cyc(4); cmp(cpu.d[7], cpu.d[6], 2);
    AT(0x45F24):  // SNE D7
        cyc(6); scc(cc_ne(), D{7});
    AT(0x45F26):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x45F28):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $4E: left <= right, signed. True is -1, false 0.
// range $45F30-$45F42
void ex_le() {
    switch (cpu.pc) {
    AT(0x45F30):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45F34);
    AT(0x45F34):  // CMP.W D7,D6
        cyc(4); cmp(cpu.d[7], cpu.d[6], 2);
    AT(0x45F36):  // SLE D7
        cyc(6); scc(cc_le(), D{7});
    AT(0x45F38):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x45F3A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $50: left >= right, signed. True is -1, false 0.
// range $45F42-$45F54
void ex_ge() {
    switch (cpu.pc) {
    AT(0x45F42):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45F46);
    AT(0x45F46):  // CMP.W D7,D6
        cyc(4); cmp(cpu.d[7], cpu.d[6], 2);
    AT(0x45F48):  // SGE D7
        cyc(6); scc(cc_ge(), D{7});
    AT(0x45F4A):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x45F4C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $52: left < right, signed. True is -1, false 0.
// range $45F54-$45F66
void ex_lt() {
    switch (cpu.pc) {
    AT(0x45F54):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45F58);
    AT(0x45F58):  // CMP.W D7,D6
        cyc(4); cmp(cpu.d[7], cpu.d[6], 2);
    AT(0x45F5A):  // SLT D7
        cyc(6); scc(cc_lt(), D{7});
    AT(0x45F5C):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x45F5E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $54: left > right, signed. True is -1, false 0.
// range $45F66-$45F78
void ex_gt() {
    switch (cpu.pc) {
    AT(0x45F66):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45F6A);
    AT(0x45F6A):  // CMP.W D7,D6
        cyc(4); cmp(cpu.d[7], cpu.d[6], 2);
    AT(0x45F6C):  // SGT D7
        cyc(6); scc(cc_gt(), D{7});
    AT(0x45F6E):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x45F70):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $56: left + right, wrapping.
// range $45F78-$45F84
void ex_add() {
    switch (cpu.pc) {
    AT(0x45F78):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45F7C);
    AT(0x45F7C):  // ADD.W D6,D7
        cyc(4); add_w(D{6}, D{7});
    AT(0x45F7E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $58: left - right, wrapping; the difference in D6 and D7.
// range $45F84-$45F92
void ex_sub() {
    switch (cpu.pc) {
    AT(0x45F84):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45F88);
    AT(0x45F88):  // SUB.W D7,D6
        cyc(4); sub_w(D{7}, D{6});
    AT(0x45F8A):  // MOVE.W D6,D7
        cyc(4); move_w(D{6}, D{7});
    AT(0x45F8C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $5A: remainder of the signed division; the quotient in the upper word.
// range $45F92-$45FBA
void ex_mod() {
    switch (cpu.pc) {
    AT(0x45F92):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45F96);
    AT(0x45F96):  // EXT.L D6
        cyc(4); ext_l(D{6});
    AT(0x45F98):  // DIVS.W D7,D6
        cyc(158); DIVS_W(6, static_cast<uint16_t>(cpu.d[7]), 0x45F98);
    AT(0x45F9A):  // MOVE.L D6,D7
        cyc(4); move_l(D{6}, D{7});
    AT(0x45F9C):  // SWAP D7
        cyc(4); swap(D{7});
    AT(0x45F9E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $5C: quotient of the signed division, truncated towards zero.
// range $45FBA-$45FE2
void ex_div() {
    switch (cpu.pc) {
    AT(0x45FBA):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45FBE);
    AT(0x45FBE):  // EXT.L D6
        cyc(4); ext_l(D{6});
    AT(0x45FC0):  // DIVS.W D7,D6
        cyc(158); DIVS_W(6, static_cast<uint16_t>(cpu.d[7]), 0x45FC0);
    AT(0x45FC2):  // MOVE.W D6,D7
        cyc(4); move_w(D{6}, D{7});
    AT(0x45FC4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $5E: the signed product; its low word is the value.
// range $45FE2-$45FEE
void ex_mul() {
    switch (cpu.pc) {
    AT(0x45FE2):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x45FE6);
    AT(0x45FE6):  // MULS.W D6,D7
        cyc(70); muls_w(D{6}, D{7});
    AT(0x45FE8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $60: D7 negated.
// range $45FEE-$45FF2
void ex_neg() {
    switch (cpu.pc) {
    AT(0x45FEE):  // NEG.W D7
        cyc(4); neg_w(D{7});
    AT(0x45FF0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $62: the absolute value of D7.
// range $45FF2-$45FFA
void ex_abs() {
    switch (cpu.pc) {
    AT(0x45FF2):  // TST.W D7
        cyc(4); tst(cpu.d[7], 2);
    AT(0x45FF4):  // BPL.S $45FF8
        cyc(10); if (cc_pl()) GOTO(0x45FF8);
    AT(0x45FF6):  // NEG.W D7
        cyc(4); neg_w(D{7});
    AT(0x45FF8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $64: a random number below D7 (unsigned); the generator steps on.
// range $45FFA-$4601A
void ex_rnd() {
    switch (cpu.pc) {
    AT(0x45FFA):  // MOVE.W $47A5C,D0
        cyc(16); move_w(mem_read16(kRandomSeed), D{0});
    AT(0x46000):  // BSR.W $41A28
        cyc(18); CALL(kVmRandomStep, 0x46004);
    AT(0x46004):  // MOVE.W D0,$47A5C
        cyc(16); move_w(D{0}, Mem{kRandomSeed});
    AT(0x4600A):  // MULU.W D0,D7
        cyc(70); mulu_w(D{0}, D{7});
    AT(0x4600C):  // SWAP D7
        cyc(4); swap(D{7});
    AT(0x4600E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The generator's step: D0 := D0.w x 31,415 + 850,000,001.
// range $41A28-$41A58
void vm_random_step() {
    switch (cpu.pc) {
    AT(0x41A28):  // MULU.W #$7AB7,D0
        cyc(74); mulu_w(0x7AB7, D{0});
    AT(0x41A2C):  // ADDI.L #$32A9F881,D0
        cyc(16); add_l(0x32A9F881, D{0});
    AT(0x41A32):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
