// The built-in functions: postfix items that work on what the items before
// them left in D7, in string_acc or on the value stack, and leave a number in
// D7 or a text in string_acc. None reads an inline operand.
#include "game/interpreter/functions.h"
#include "game/interpreter/interpreter.h"
#include "machine/instr.h"


namespace sl = scripts_layer;

// Each routine starts where the address plan puts it.
static_assert(kExSgn == 0x4601A && kExSgnEnd == 0x4602E);
static_assert(kExNot == 0x4602E && kExNotEnd == 0x46032);
static_assert(kExInkey == 0x46032 && kExInkeyEnd == 0x46052);
static_assert(kExNop == 0x46052 && kExNopEnd == 0x46054);
static_assert(kExJoystick == 0x46054 && kExJoystickEnd == 0x46068);
static_assert(kExRndSeeded == 0x46068 && kExRndSeededEnd == 0x46090);
static_assert(kExQualifiers == 0x46090 && kExQualifiersEnd == 0x460A4);
static_assert(kExSystemInfo == 0x460A4 && kExSystemInfoEnd == 0x46144);
static_assert(kExMachineConstantLarge == 0x46144 && kExMachineConstantLargeEnd == 0x46154);
static_assert(kExWaitKey == 0x46154 && kExWaitKeyEnd == 0x46168);
static_assert(kExLeft == 0x46168 && kExLeftEnd == 0x46198);
static_assert(kExRight == 0x46198 && kExRightEnd == 0x461D8);
static_assert(kExMid == 0x461D8 && kExMidEnd == 0x46228);
static_assert(kExLen == 0x46228 && kExLenEnd == 0x46240);
static_assert(kExAsc == 0x46240 && kExAscEnd == 0x46250);
static_assert(kExStr == 0x46250 && kExStrEnd == 0x46270);
static_assert(kExVal == 0x46270 && kExValEnd == 0x462D0);
static_assert(kExFileExists == 0x462D0 && kExFileExistsEnd == 0x462F0);
static_assert(kExChr == 0x462F0 && kExChrEnd == 0x46304);
static_assert(kExDriveQuery == 0x46304 && kExDriveQueryEnd == 0x46344);
static_assert(kExSpareByte == 0x46344 && kExSpareByteEnd == 0x46350);
static_assert(kExMachineConstantSmall == 0x46350 && kExMachineConstantSmallEnd == 0x46360);
static_assert(kOpUnusedD4 == 0x45842 && kOpUnusedD4End == 0x45844);


// Item $66: -1, 0 or 1 by the sign of D7.
// range $4601A-$4602E
void ex_sgn() {
    switch (cpu.pc) {
    AT(0x4601A):  // TST.W D7
        cyc(4); tst(cpu.d[7], 2);
    AT(0x4601C):  // BEQ.S $4602C
        cyc(10); if (cc_eq()) GOTO(0x4602C);
    AT(0x4601E):  // BMI.S $46026
        cyc(10); if (cc_mi()) GOTO(0x46026);
    AT(0x46020):  // MOVE.W #1,D7
        cyc(8); move_w(1, D{7});
    AT(0x46024):  // RTS
        cyc(16); RTS();
    AT(0x46026):  // MOVE.W #-1,D7
        cyc(8); move_w(0xFFFF, D{7});
    AT(0x4602A):  // RTS
        cyc(16); RTS();
    AT(0x4602C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $68: the complement of D7.
// range $4602E-$46032
void ex_not() {
    switch (cpu.pc) {
    AT(0x4602E):  // NOT.W D7
        cyc(4); not_w(D{7});
    AT(0x46030):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $6A: the code of a newly pressed key, 0 when none; never waits.
// range $46032-$46052
void ex_inkey() {
    switch (cpu.pc) {
    AT(0x46032):  // BSR.W $41310
        cyc(18); CALL(kSysReadKey, 0x46036);
    AT(0x46036):  // MOVE.W D0,D7
        cyc(4); move_w(D{0}, D{7});
    AT(0x46038):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $6C: nothing.
// range $46052-$46054
void ex_nop() {
    switch (cpu.pc) {
    AT(0x46052):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $6E: the joystick bits (the port in D7 is handed on and not used).
// range $46054-$46068
void ex_joystick() {
    switch (cpu.pc) {
    AT(0x46054):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x46056):  // BSR.W $41456
        cyc(18); CALL(kSysReadJoystick, 0x4605A);
    AT(0x4605A):  // CLR.W D7
        cyc(4); move_w(0, D{7});
    AT(0x4605C):  // MOVE.B D0,D7
        cyc(4); move_b(D{0}, D{7});
    AT(0x4605E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $70: a number below the range in D7 from a seed word on the value
// stack; random_seed is left alone.
// range $46068-$46090
void ex_rnd_seeded() {
    switch (cpu.pc) {
    AT(0x46068):  // MOVE.W (A4)+,D0
        cyc(8); move_w(pop_w(A{4}), D{0});
    AT(0x4606A):  // ROR.W #6,D0
        cyc(18);
        {
            uint32_t w = cpu.d[0] & 0xFFFF;
            w = ((w >> 6) | (w << 10)) & 0xFFFF;
            set_word(cpu.d[0], w);
            m68k_flags_logic(w, 2);
            cpu.flag_c = (w >> 15) & 1;
        }
    AT(0x4606C):  // BSR.W $41A28
        cyc(18); CALL(kVmRandomStep, 0x46070);
    AT(0x46070):  // MULU.W D0,D7
        cyc(70); mulu_w(D{0}, D{7});
    AT(0x46072):  // SWAP D7
        cyc(4); swap(D{7});
    AT(0x46074):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $74: the qualifier keys' bits.
// range $46090-$460A4
void ex_qualifiers() {
    switch (cpu.pc) {
    AT(0x46090):  // BSR.W $413D4
        cyc(18); CALL(kSysReadMatrix, 0x46094);
    AT(0x46094):  // CLR.W D7
        cyc(4); move_w(0, D{7});
    AT(0x46096):  // MOVE.B D0,D7
        cyc(4); move_b(D{0}, D{7});
    AT(0x46098):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $76: a figure of the engine chosen by D7, -1 for an unknown selector.
// range $460A4-$46144
void ex_system_info() {
    switch (cpu.pc) {
    AT(0x460A4):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x460A6):  // BEQ.S $460D8
        cyc(10); if (cc_eq()) GOTO(0x460D8);
    AT(0x460A8):  // SUBQ.W #1,D0
        cyc(4); sub_w(1, D{0});
    AT(0x460AA):  // BEQ.S $460E6
        cyc(10); if (cc_eq()) GOTO(0x460E6);
    AT(0x460AC):  // SUBQ.W #1,D0
        cyc(4); sub_w(1, D{0});
    AT(0x460AE):  // BEQ.S $460F8
        cyc(10); if (cc_eq()) GOTO(0x460F8);
    AT(0x460B0):  // SUBQ.W #1,D0
        cyc(4); sub_w(1, D{0});
    AT(0x460B2):  // BEQ.S $46106
        cyc(10); if (cc_eq()) GOTO(0x46106);
    AT(0x460B4):  // SUBQ.W #1,D0
        cyc(4); sub_w(1, D{0});
    AT(0x460B6):  // BEQ.S $46114
        cyc(10); if (cc_eq()) GOTO(0x46114);
    // The letters a to c in either case: drives 1 to 3.
    AT(0x460B8):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x460BA):  // ANDI.W #$FFDF,D0
        cyc(8); and_w(0xFFDF, D{0});
    AT(0x460BE):  // SUBI.W #$41,D0
        cyc(8); sub_w(0x41, D{0});
    AT(0x460C2):  // CMPI.W #2,D0
        cyc(8); cmp(2, cpu.d[0], 2);
    AT(0x460C6):  // BHI.S $460D2
        cyc(10); if (cc_hi()) GOTO(0x460D2);
    AT(0x460C8):  // ADDQ.W #1,D0
        cyc(4); add_w(1, D{0});
    AT(0x460CA):  // BSR.W $4184A
        cyc(18); CALL(sl::kFileFreeSpace, 0x460CE);
    AT(0x460CE):  // MOVE.W D0,D7
        cyc(4); move_w(D{0}, D{7});
    AT(0x460D0):  // RTS
        cyc(16); RTS();
    AT(0x460D2):  // MOVE.W #-1,D7
        cyc(8); move_w(0xFFFF, D{7});
    AT(0x460D6):  // RTS
        cyc(16); RTS();
    // 0: free script memory, 1: free object pool, in thousands of bytes.
    AT(0x460D8):  // MOVE.L $47C44,D7
        cyc(20); move_l(mem_read32(kWorkAreaEnd), D{7});
    AT(0x460DE):  // SUB.L $47C76,D7
        cyc(22); sub_l(mem_read32(sl::kScriptMemoryEnd), D{7});
    AT(0x460E4):  // BRA.S $460F2
        cyc(10); GOTO(0x460F2);
    AT(0x460E6):  // MOVE.L $47C94,D7
        cyc(20); move_l(mem_read32(sl::kObjectPoolLimit), D{7});
    AT(0x460EC):  // SUB.L $47C8A,D7
        cyc(22); sub_l(mem_read32(sl::kObjectPoolTop), D{7});
    AT(0x460F2):  // DIVU.W #1000,D7
        cyc(140); DIVU_W(7, 1000, 0x460F2);
    AT(0x460F6):  // RTS
        cyc(16); RTS();
    // 2: free script entries, 3: free object entries.
    AT(0x460F8):  // MOVE.W $47C7A,D7
        cyc(16); move_w(mem_read16(sl::kMaxScripts), D{7});
    AT(0x460FE):  // SUB.W $47C7C,D7
        cyc(16); sub_w(mem_read16(sl::kScriptCount), D{7});
    AT(0x46104):  // RTS
        cyc(16); RTS();
    AT(0x46106):  // MOVE.W $47C8E,D7
        cyc(16); move_w(mem_read16(sl::kMaxObjects), D{7});
    AT(0x4610C):  // SUB.W $47C90,D7
        cyc(16); sub_w(mem_read16(sl::kObjectCount), D{7});
    AT(0x46112):  // RTS
        cyc(16); RTS();
    // 4: the free sprite nodes, counted along their chain, no more of them
    // than the layout made free (the laid-out count at $4800C): a chain that
    // comes back on itself counts one more, and the count ends there.
    AT(0x46114):  // CLR.W D7
        cyc(4); move_w(0, D{7});
    AT(0x46116):  // MOVEA.L $47C9C,A0
        cyc(20); cpu.a[0] = mem_read32(sl::kSpritePool);
    AT(0x4611C):  // MOVE.W $47CA0,D0
        cyc(16); move_w(mem_read16(sl::kSpriteFreeList), D{0});
    AT(0x46122):  // BEQ.S $46134
        cyc(10); if (cc_eq()) GOTO(0x46134);
    AT(0x46124):  // ADDQ.W #1,D7
        cyc(4); add_w(1, D{7});
    AT(0x46126):  // MOVE.W 4(A0,D0.W),D0
        cyc(14); move_w(mem_read16(indexed(A{0}, D{0}, 4)), D{0});
    AT(0x4612A):  // BEQ.S $46134
        cyc(10); if (cc_eq()) GOTO(0x46134);
    AT(0x4612C):  // CMP.W $4800C,D7
        cyc(16); cmp(mem_read16(sl::kMainFileHeader + 0x0E), cpu.d[7], 2);
    AT(0x46132):  // BLS.S $46124
        cyc(10); if (cc_ls()) BACK_TO(0x46124);
    AT(0x46134):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $78: the platform's larger fixed figure.
// range $46144-$46154
void ex_machine_constant_large() {
    switch (cpu.pc) {
    AT(0x46144):  // BSR.W $40F46
        cyc(18); CALL(kSysMachineConstantLarge, 0x46148);
    AT(0x46148):  // MOVE.W D0,D7
        cyc(4); move_w(D{0}, D{7});
    AT(0x4614A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $7A: waits for a key to be pressed and released; its code.
// range $46154-$46168
void ex_wait_key() {
    switch (cpu.pc) {
    AT(0x46154):  // BSR.W $41144
        cyc(18); CALL(kSysWaitKey, 0x46158);
    AT(0x46158):  // MOVE.W D0,D7
        cyc(4); move_w(D{0}, D{7});
    AT(0x4615A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $7C: the first D7 characters (count modulo 256) of a popped text.
// range $46168-$46198
void ex_left() {
    switch (cpu.pc) {
    AT(0x46168):  // BSR.W $41A98
        cyc(18); CALL(kVmPopString, 0x4616C);
    AT(0x4616C):  // ANDI.W #$FF,D7
        cyc(8); and_w(0xFF, D{7});
    AT(0x46170):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x46176):  // CLR.B 0(A0,D7.W)
        cyc(18); move_b(0, Mem{indexed(A{0}, D{7})});
    AT(0x4617A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $7E: the last D7 characters of a popped text; a negative count gives
// the empty text.
// range $46198-$461D8
void ex_right() {
    switch (cpu.pc) {
    AT(0x46198):  // BSR.W $41A98
        cyc(18); CALL(kVmPopString, 0x4619C);
    AT(0x4619C):  // MOVEA.L $47D0E,A1
        cyc(20); cpu.a[1] = mem_read32(kStringAcc);
    AT(0x461A2):  // TST.W D7
        cyc(4); tst(cpu.d[7], 2);
    AT(0x461A4):  // BMI.S $461BC
        cyc(10); if (cc_mi()) GOTO(0x461BC);
    AT(0x461A6):  // MOVEA.L A1,A0
        cyc(4); cpu.a[0] = cpu.a[1];
    AT(0x461A8):  // TST.B (A0)+
        cyc(8); tst(read8_postinc(A{0}), 1);
    AT(0x461AA):  // BNE.S $461A8
        cyc(10); if (cc_ne()) BACK_TO(0x461A8);
    AT(0x461AC):  // SUBQ.L #1,A0
        cyc(8); cpu.a[0] -= 1;
    AT(0x461AE):  // SUBA.W D7,A0
        cyc(8); cpu.a[0] -= sext16(cpu.d[7]);
    AT(0x461B0):  // CMPA.L A1,A0
        cyc(6); cmp(cpu.a[1], cpu.a[0], 4);
    AT(0x461B2):  // BHI.S $461B6
        cyc(10); if (cc_hi()) GOTO(0x461B6);
    AT(0x461B4):  // MOVEA.L A1,A0
        cyc(4); cpu.a[0] = cpu.a[1];
    AT(0x461B6):  // MOVE.B (A0)+,(A1)+
        cyc(12);
        {
            uint32_t v = read8_postinc(A{0});
            move_b(v, Mem{cpu.a[1]});
            cpu.a[1] += 1;
        }
    AT(0x461B8):  // BNE.S $461B6
        cyc(10); if (cc_ne()) BACK_TO(0x461B6);
    AT(0x461BA):  // RTS
        cyc(16); RTS();
    AT(0x461BC):  // CLR.B (A1)
        cyc(12); move_b(0, Mem{cpu.a[1]});
    AT(0x461BE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $80: D7 characters from a popped start (0 = the first; taken within
// 0 to the length) of a popped text; a count of 0 or less runs to the end.
// range $461D8-$46228
void ex_mid() {
    switch (cpu.pc) {
    AT(0x461D8):  // MOVE.W (A4)+,D1
        cyc(8); move_w(pop_w(A{4}), D{1});
    AT(0x461DA):  // BSR.W $41A98
        cyc(18); CALL(kVmPopString, 0x461DE);
    AT(0x461DE):  // MOVEA.L $47D0E,A1
        cyc(20); cpu.a[1] = mem_read32(kStringAcc);
    AT(0x461E4):  // MOVEA.L A1,A0
        cyc(4); cpu.a[0] = cpu.a[1];
    // The start, no further than the terminator.
    AT(0x461E6):  // TST.W D1
        cyc(4); tst(cpu.d[1], 2);
    AT(0x461E8):  // BLE.S $461F4
        cyc(10); if (cc_le()) GOTO(0x461F4);
    AT(0x461EA):  // TST.B (A0)
        cyc(8); tst(mem_read8(cpu.a[0]), 1);
    AT(0x461EC):  // BEQ.S $461F4
        cyc(10); if (cc_eq()) GOTO(0x461F4);
    AT(0x461EE):  // ADDQ.L #1,A0
        cyc(8); cpu.a[0] += 1;
    AT(0x461F0):  // SUBQ.W #1,D1
        cyc(4); sub_w(1, D{1});
    AT(0x461F2):  // BNE.S $461EA
        cyc(10); if (cc_ne()) BACK_TO(0x461EA);
    AT(0x461F4):  // SUBQ.W #1,D7
        cyc(4); sub_w(1, D{7});
    AT(0x461F6):  // MOVE.B (A0)+,(A1)+
        cyc(12);
        {
            uint32_t v = read8_postinc(A{0});
            move_b(v, Mem{cpu.a[1]});
            cpu.a[1] += 1;
        }
    AT(0x461F8):  // DBEQ D7,$461F6
        cyc(10); if (dbcc(cc_eq(), D{7})) BACK_TO(0x461F6);
    AT(0x461FC):  // BEQ.S $46200
        cyc(10); if (cc_eq()) GOTO(0x46200);
    AT(0x461FE):  // CLR.B (A1)
        cyc(12); move_b(0, Mem{cpu.a[1]});
    AT(0x46200):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $82: the length of the current text.
// range $46228-$46240
void ex_len() {
    switch (cpu.pc) {
    AT(0x46228):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x4622E):  // MOVE.W #-1,D7
        cyc(8); move_w(0xFFFF, D{7});
    AT(0x46232):  // ADDQ.W #1,D7
        cyc(4); add_w(1, D{7});
    AT(0x46234):  // TST.B (A0)+
        cyc(8); tst(read8_postinc(A{0}), 1);
    AT(0x46236):  // BNE.S $46232
        cyc(10); if (cc_ne()) BACK_TO(0x46232);
    AT(0x46238):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $84: the first byte of the current text.
// range $46240-$46250
void ex_asc() {
    switch (cpu.pc) {
    AT(0x46240):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x46246):  // CLR.W D7
        cyc(4); move_w(0, D{7});
    AT(0x46248):  // MOVE.B (A0),D7
        cyc(8); move_b(mem_read8(cpu.a[0]), D{7});
    AT(0x4624A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $86: D7 as decimal text.
// range $46250-$46270
void ex_str() {
    switch (cpu.pc) {
    AT(0x46250):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x46256):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x46258):  // BSR.W $453CA
        cyc(18); CALL(kTextFormatDecimal, 0x4625C);
    AT(0x4625C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $9A: the number written in the current text: an optional '-', then
// decimal digits or '$' and hexadecimal digits, up to the first other byte.
// The value wraps in 16 bits. The number editor calls it too.
// range $46270-$462D0
void ex_val() {
    switch (cpu.pc) {
    AT(0x46270):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x46276):  // CLR.W D7
        cyc(4); move_w(0, D{7});
    AT(0x46278):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x4627A):  // CMPI.B #'-',(A0)
        cyc(12); cmp('-', mem_read8(cpu.a[0]), 1);
    AT(0x4627E):  // BNE.S $46284
        cyc(10); if (cc_ne()) GOTO(0x46284);
    AT(0x46280):  // MOVEQ #1,D1
        cyc(4); move_l(1, D{1});
    AT(0x46282):  // ADDQ.L #1,A0
        cyc(8); cpu.a[0] += 1;
    AT(0x46284):  // CMPI.B #'$',(A0)
        cyc(12); cmp('$', mem_read8(cpu.a[0]), 1);
    AT(0x46288):  // BNE.S $462B2
        cyc(10); if (cc_ne()) GOTO(0x462B2);
    AT(0x4628A):  // ADDQ.L #1,A0
        cyc(8); cpu.a[0] += 1;
    // Hexadecimal digits.
    AT(0x4628C):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x4628E):  // MOVE.B (A0)+,D0
        cyc(8); move_b(read8_postinc(A{0}), D{0});
    AT(0x46290):  // SUBI.B #'0',D0
        cyc(8); sub_b('0', D{0});
    AT(0x46294):  // CMPI.B #9,D0
        cyc(8); cmp(9, cpu.d[0], 1);
    AT(0x46298):  // BLS.S $462AC
        cyc(10); if (cc_ls()) GOTO(0x462AC);
    AT(0x4629A):  // ANDI.B #$DF,D0
        cyc(8); and_b(0xDF, D{0});
    AT(0x4629E):  // SUBI.B #$11,D0
        cyc(8); sub_b(0x11, D{0});
    AT(0x462A2):  // CMPI.B #5,D0
        cyc(8); cmp(5, cpu.d[0], 1);
    AT(0x462A6):  // BHI.S $462C8
        cyc(10); if (cc_hi()) GOTO(0x462C8);
    AT(0x462A8):  // ADDI.B #10,D0
        cyc(8); add_b(10, D{0});
    AT(0x462AC):  // LSL.W #4,D7
        cyc(14); lsl_w(4, D{7});
    AT(0x462AE):  // ADD.W D0,D7
        cyc(4); add_w(D{0}, D{7});
    AT(0x462B0):  // BRA.S $4628C
        cyc(10); BACK_TO(0x4628C);
    // Decimal digits.
    AT(0x462B2):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x462B4):  // MOVE.B (A0)+,D0
        cyc(8); move_b(read8_postinc(A{0}), D{0});
    AT(0x462B6):  // SUBI.B #'0',D0
        cyc(8); sub_b('0', D{0});
    AT(0x462BA):  // CMPI.B #9,D0
        cyc(8); cmp(9, cpu.d[0], 1);
    AT(0x462BE):  // BHI.S $462C8
        cyc(10); if (cc_hi()) GOTO(0x462C8);
    AT(0x462C0):  // MULU.W #10,D7
        cyc(42); mulu_w(10, D{7});
    AT(0x462C4):  // ADD.W D0,D7
        cyc(4); add_w(D{0}, D{7});
    AT(0x462C6):  // BRA.S $462B2
        cyc(10); BACK_TO(0x462B2);
    AT(0x462C8):  // TST.B D1
        cyc(4); tst(cpu.d[1], 1);
    AT(0x462CA):  // BEQ.S $462CE
        cyc(10); if (cc_eq()) GOTO(0x462CE);
    AT(0x462CC):  // NEG.W D7
        cyc(4); neg_w(D{7});
    AT(0x462CE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $9C: -1 when a file or folder of the current text's name exists.
// range $462D0-$462F0
void ex_file_exists() {
    switch (cpu.pc) {
    AT(0x462D0):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x462D6):  // BSR.W $41502
        cyc(18); CALL(sl::kFileDosExists, 0x462DA);
    AT(0x462DA):  // SEQ D7
        cyc(6); scc(cc_eq(), D{7});
    AT(0x462DC):  // EXT.W D7
        cyc(4); ext_w(D{7});
    AT(0x462DE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $9E: the character of D7's low byte.
// range $462F0-$46304
void ex_chr() {
    switch (cpu.pc) {
    AT(0x462F0):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x462F6):  // MOVE.B D7,(A0)+
        cyc(8); move_b(cpu.d[7] & 0xFF, Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x462F8):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0]});
    AT(0x462FA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $A0: a drive letter back, or for '?' the letter of the drive the
// platform names; 0 for anything else.
// range $46304-$46344
void ex_drive_query() {
    switch (cpu.pc) {
    AT(0x46304):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x46306):  // CMPI.W #'?',D0
        cyc(8); cmp('?', cpu.d[0], 2);
    AT(0x4630A):  // BEQ.S $46328
        cyc(10); if (cc_eq()) GOTO(0x46328);
    AT(0x4630C):  // ANDI.W #$FFDF,D0
        cyc(8); and_w(0xFFDF, D{0});
    AT(0x46310):  // SUBI.W #$41,D0
        cyc(8); sub_w(0x41, D{0});
    AT(0x46314):  // CMPI.W #2,D0
        cyc(8); cmp(2, cpu.d[0], 2);
    AT(0x46318):  // BHI.S $46324
        cyc(10); if (cc_hi()) GOTO(0x46324);
    AT(0x4631A):  // BSR.W $41848
        cyc(18); CALL(sl::kFileDriveStub, 0x4631E);
    AT(0x4631E):  // TST.W D0
        cyc(4); tst(cpu.d[0], 2);
    AT(0x46320):  // BMI.S $46324
        cyc(10); if (cc_mi()) GOTO(0x46324);
    AT(0x46322):  // RTS
        cyc(16); RTS();
    AT(0x46324):  // CLR.W D7
        cyc(4); move_w(0, D{7});
    AT(0x46326):  // RTS
        cyc(16); RTS();
    AT(0x46328):  // MOVEQ #-1,D0
        cyc(4); move_l(0xFFFFFFFFu, D{0});
    AT(0x4632A):  // BSR.W $41848
        cyc(18); CALL(sl::kFileDriveStub, 0x4632E);
    AT(0x4632E):  // TST.W D0
        cyc(4); tst(cpu.d[0], 2);
    AT(0x46330):  // BMI.S $46324
        cyc(10); if (cc_mi()) GOTO(0x46324);
    AT(0x46332):  // CMPI.W #2,D0
        cyc(8); cmp(2, cpu.d[0], 2);
    AT(0x46336):  // BHI.S $46324
        cyc(10); if (cc_hi()) GOTO(0x46324);
    AT(0x46338):  // ADDI.W #$41,D0
        cyc(8); add_w(0x41, D{0});
    AT(0x4633C):  // MOVE.W D0,D7
        cyc(4); move_w(D{0}, D{7});
    AT(0x4633E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $A2: spare_byte, which nothing writes.
// range $46344-$46350
void ex_spare_byte() {
    switch (cpu.pc) {
    AT(0x46344):  // CLR.W D7
        cyc(4); move_w(0, D{7});
    AT(0x46346):  // MOVE.B $47A6E,D7
        cyc(16); move_b(mem_read8(kSpareByte), D{7});
    AT(0x4634C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Item $A4: the platform's smaller fixed figure.
// range $46350-$46360
void ex_machine_constant_small() {
    switch (cpu.pc) {
    AT(0x46350):  // BSR.W $40F4C
        cyc(18); CALL(kSysMachineConstantSmall, 0x46354);
    AT(0x46354):  // MOVE.W D0,D7
        cyc(4); move_w(D{0}, D{7});
    AT(0x46356):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $D4: nothing.
// range $45842-$45844
void op_unused_d4() {
    switch (cpu.pc) {
    AT(0x45842):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
