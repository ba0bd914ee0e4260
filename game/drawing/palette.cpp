// Palettes and fades: the palette statements, the record install, the upload
// request and the fade step of the frame tick, and the gun arithmetic.
#include <utility>

#include "game/drawing/drawing.h"
#include "machine/instr.h"


static_assert(kPalRequestUpload == 0x44DB8 && kPalRequestUploadEnd >= 0x44DC2);
static_assert(kOpSetPalette == 0x44DC2 && kOpSetPaletteEnd >= 0x44DEE);
static_assert(kOpSetColour == 0x44DF2 && kOpSetColourEnd >= 0x44E12);
static_assert(kOpAdjustColour == 0x44E22 && kOpAdjustColourEnd >= 0x44E72);
static_assert(kOpFadeToPalette == 0x44E72 && kOpFadeToPaletteEnd >= 0x44EBE);
static_assert(kOpFadeToBase == 0x44EC2 && kOpFadeToBaseEnd >= 0x44EFE);
static_assert(kPalInstallRecord == 0x44F02 && kPalInstallRecordEnd >= 0x44F40);
static_assert(kPalFadeStep == 0x44F42 && kPalFadeStepEnd >= 0x44F9C);
static_assert(kPalGunAdd == 0x44FA2 && kPalGunAddEnd >= 0x44FB6);
static_assert(kPalGunSub == 0x44FCA && kPalGunSubEnd >= 0x44FDA);
static_assert(kPalGunUp == 0x44FF2 && kPalGunUpEnd >= 0x45016);
static_assert(kPalGunDown == 0x4501A && kPalGunDownEnd >= 0x4501E);
static_assert(kFadeStart == 0x44EAC && kFadeStartTail == 0x44EE4 && kFadeStartInterval == 0x44EEE);
static_assert(kPalCopyRecord == 0x44F18 && kPalCopyRecordTail == 0x44FF6);

// The next frame tick uploads palette_current.
// range $44DB8-$44DC2
void pal_request_upload() {
    switch (cpu.pc) {
    AT(0x44DB8):  // MOVE.B #$FF,$47D50
        cyc(20); move_b(0xFF, Mem{kPaletteState});
    AT(0x44DC0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// set_palette N: installs palette record N of the running object's script.
// range $44DC2-$44DF2
void op_set_palette() {
    switch (cpu.pc) {
    AT(0x44DC2):  // CLR.B $47B34
        cyc(20); move_b(0, Mem{kUseMainResources});
    AT(0x44DC8):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x44DCC);
    AT(0x44DCC):  // TST.W D7
        cyc(4); tst(cpu.d[7], 2);
    AT(0x44DCE):  // BMI.S $44DEC
        cyc(10); if (cc_mi()) GOTO(0x44DEC);
    // A number outside the script's image table names no record.
    AT(0x44DD0):  // MOVEA.L -$14(A6),A0
        cyc(16); cpu.a[0] = mem_read32(cpu.a[6] - 0x14);
    AT(0x44DD4):  // MOVEA.L A0,A1
        cyc(4); cpu.a[1] = cpu.a[0];
    AT(0x44DD6):  // ADDA.L $E(A0),A1
        cyc(18); cpu.a[1] += mem_read32(cpu.a[0] + 0xE);
    AT(0x44DDA):  // CMP.W 4(A1),D7
        cyc(12); cmp(mem_read16(cpu.a[1] + 4), cpu.d[7], 2);
    AT(0x44DDE):  // BCC.S $44DEC
        cyc(10); if (!cpu.flag_c) GOTO(0x44DEC);
    AT(0x44DE0):  // BSR.W $42E1A
        cyc(18); CALL(kSceneImageLookup, 0x44DE4);
    AT(0x44DE4):  // CMPI.B #$FE,(A0)
        cyc(12); cmp(0xFE, mem_read8(cpu.a[0]), 1);
    AT(0x44DE8):  // BEQ.W $44F02
        cyc(10); if (cc_eq()) JUMP(kPalInstallRecord);
    AT(0x44DEC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// set_colour i, v: colour i := v, all sixteen bits.
// range $44DF2-$44E22
void op_set_colour() {
    switch (cpu.pc) {
    AT(0x44DF2):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x44DF6);
    AT(0x44DF6):  // BSR.W $45A80
        cyc(18); CALL(kVmEvalSecond, 0x44DFA);
    AT(0x44DFA):  // CMPI.W #31,D7
        cyc(8); cmp(31, cpu.d[7], 2);
    AT(0x44DFE):  // BHI.S $44E10
        cyc(10); if (cc_hi()) GOTO(0x44E10);
    AT(0x44E00):  // LEA $47B36,A0
        cyc(12); cpu.a[0] = kPaletteCurrent;
    AT(0x44E06):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x44E08):  // ADD.W D0,D0
        cyc(4); add_w(D{0}, D{0});
    AT(0x44E0A):  // MOVE.W D6,0(A0,D0.W)
        cyc(14); move_w(D{6}, Mem{cpu.a[0] + sext16(cpu.d[0])});
    AT(0x44E0E):  // BRA.S $44DB8
        cyc(10); JUMP(kPalRequestUpload);
    AT(0x44E10):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// adjust_colour i, d: each gun of colour i moved by the same nibble of d,
// up for d >= 0, down by those of -d otherwise, held within 0-15.
// range $44E22-$44E72
void op_adjust_colour() {
    switch (cpu.pc) {
    AT(0x44E22):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x44E26);
    AT(0x44E26):  // BSR.W $45A80
        cyc(18); CALL(kVmEvalSecond, 0x44E2A);
    AT(0x44E2A):  // CMPI.W #31,D7
        cyc(8); cmp(31, cpu.d[7], 2);
    AT(0x44E2E):  // BHI.S $44E70
        cyc(10); if (cc_hi()) GOTO(0x44E70);
    AT(0x44E30):  // LEA $47B36,A1
        cyc(12); cpu.a[1] = kPaletteCurrent;
    AT(0x44E36):  // ADDA.W D7,A1
        cyc(8); cpu.a[1] += sext16(cpu.d[7]);
    AT(0x44E38):  // ADDA.W D7,A1
        cyc(8); cpu.a[1] += sext16(cpu.d[7]);
    AT(0x44E3A):  // MOVE.W (A1),D3
        cyc(8); move_w(mem_read16(cpu.a[1]), D{3});
    AT(0x44E3C):  // MOVE.W D6,D4
        cyc(4); move_w(D{6}, D{4});
    AT(0x44E3E):  // BPL.S $44E42
        cyc(10); if (cc_pl()) GOTO(0x44E42);
    AT(0x44E40):  // NEG.W D4
        cyc(4); neg_w(D{4});
    // Blue, green, red: each in the low nibble of D3 in turn, D3 turned on by a nibble.
    AT(0x44E42):  // MOVEQ #2,D2
        cyc(4); move_l(2, D{2});
    AT(0x44E44):  // MOVE.W D4,D0
        cyc(4); move_w(D{4}, D{0});
    AT(0x44E46):  // MOVE.W D3,D1
        cyc(4); move_w(D{3}, D{1});
    AT(0x44E48):  // TST.W D6
        cyc(4); tst(cpu.d[6], 2);
    AT(0x44E4A):  // BMI.S $44E52
        cyc(10); if (cc_mi()) GOTO(0x44E52);
    AT(0x44E4C):  // BSR.W $44FA2
        cyc(18); CALL(kPalGunAdd, 0x44E50);
    AT(0x44E50):  // BRA.S $44E56
        cyc(10); GOTO(0x44E56);
    AT(0x44E52):  // BSR.W $44FCA
        cyc(18); CALL(kPalGunSub, 0x44E56);
    AT(0x44E56):  // ANDI.W #$FFF0,D3
        cyc(8); and_w(0xFFF0, D{3});
    AT(0x44E5A):  // OR.W D1,D3
        cyc(4); or_w(D{1}, D{3});
    AT(0x44E5C):  // ROR.W #4,D3
        cyc(14); ror_w(4, D{3});
    AT(0x44E5E):  // ROR.W #4,D4
        cyc(14); ror_w(4, D{4});
    AT(0x44E60):  // DBF D2,$44E44
        cyc(10); if (dbf(D{2})) BACK_TO(0x44E44);
    AT(0x44E64):  // ROR.W #4,D3
        cyc(14); ror_w(4, D{3});
    AT(0x44E66):  // ANDI.W #$0FFF,D3
        cyc(8); and_w(0x0FFF, D{3});
    AT(0x44E6A):  // MOVE.W D3,(A1)
        cyc(8); move_w(D{3}, Mem{cpu.a[1]});
    AT(0x44E6C):  // BRA.W $44DB8
        cyc(10); JUMP(kPalRequestUpload);
    AT(0x44E70):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// fade_to_palette N, speed: fades towards palette record N of the running
// object's script.
// It goes on in fade_start, the start of any fade, which ends after
// op_fade_to_base.
// range $44E72-$44EC2
void op_fade_to_palette() {
    switch (cpu.pc) {
    AT(0x44E72):  // CLR.B $47B34
        cyc(20); move_b(0, Mem{kUseMainResources});
    AT(0x44E78):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x44E7C);
    AT(0x44E7C):  // BSR.W $45A80
        cyc(18); CALL(kVmEvalSecond, 0x44E80);
    // A number outside the script's image table names no record.
    AT(0x44E80):  // MOVEA.L -$14(A6),A0
        cyc(16); cpu.a[0] = mem_read32(cpu.a[6] - 0x14);
    AT(0x44E84):  // MOVEA.L A0,A1
        cyc(4); cpu.a[1] = cpu.a[0];
    AT(0x44E86):  // ADDA.L $E(A0),A1
        cyc(18); cpu.a[1] += mem_read32(cpu.a[0] + 0xE);
    AT(0x44E8A):  // CMP.W 4(A1),D7
        cyc(12); cmp(mem_read16(cpu.a[1] + 4), cpu.d[7], 2);
    AT(0x44E8E):  // BCC.S $44E9A
        cyc(10); if (!cpu.flag_c) GOTO(0x44E9A);
    AT(0x44E90):  // BSR.W $42E1A
        cyc(18); CALL(kSceneImageLookup, 0x44E94);
    AT(0x44E94):  // CMPI.B #$FE,(A0)
        cyc(12); cmp(0xFE, mem_read8(cpu.a[0]), 1);
    AT(0x44E98):  // BEQ.S $44E9C
        cyc(10); if (cc_eq()) GOTO(0x44E9C);
    AT(0x44E9A):  // RTS
        cyc(16); RTS();
    // No tick steps while the target and the counters are written.
    AT(0x44E9C):  // CLR.B $47D50
        cyc(20); move_b(0, Mem{kPaletteState});
    AT(0x44EA2):  // LEA $47B76,A1
        cyc(12); cpu.a[1] = kPaletteTarget;
    AT(0x44EA8):  // BSR.W $44F18
        cyc(18); CALL(kPalCopyRecord, 0x44EAC);
    // fade_start, the start of a fade for both fade statements, speed in D6: 0, one step at the next tick; else 15 steps, (speed >> 4) AND $FF ticks apart (0 = 256).
    AT(0x44EAC):  // LEA $47BF6,A0
        cyc(12); cpu.a[0] = kFadeStepsLeft;
    AT(0x44EB2):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x44EB4):  // MOVE.B D0,(A0)
        cyc(8); move_b(D{0}, Mem{cpu.a[0]});
    AT(0x44EB6):  // MOVE.W D6,D1
        cyc(4); move_w(D{6}, D{1});
    AT(0x44EB8):  // BEQ.S $44EEE
        cyc(10); if (cc_eq()) JUMP(kFadeStartInterval);
    AT(0x44EBA):  // BRA.W $44EE4
        cyc(10); JUMP(kFadeStartTail);
    BAD_ENTRY();
    }
}

// fade_start's end, behind op_fade_to_base's own steps: the steps' count and
// their interval, then palette_state := 1.
// range $44EE4-$44F02
static void fade_start_tail() {
    switch (cpu.pc) {
    AT(0x44EE4):  // MOVE.B #15,(A0)
        cyc(12); move_b(15, Mem{cpu.a[0]});
    AT(0x44EE8):  // LSR.W #4,D1
        cyc(14); lsr_w(4, D{1});
    AT(0x44EEA):  // BEQ.S $44EEE
        cyc(10); if (cc_eq()) GOTO(0x44EEE);
    AT(0x44EEC):  // MOVE.W D1,D0
        cyc(4); move_w(D{1}, D{0});
    AT(0x44EEE):  // MOVE.B D0,1(A0)
        cyc(12); move_b(D{0}, Mem{cpu.a[0] + 1});
    AT(0x44EF2):  // MOVE.B D0,2(A0)
        cyc(12); move_b(D{0}, Mem{cpu.a[0] + 2});
    // palette_state := 1.
    AT(0x44EF6):  // MOVE.B #1,$15A(A0)
        cyc(16); move_b(1, Mem{cpu.a[0] + (kPaletteState - kFadeStepsLeft)});
    AT(0x44EFC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// fade_to_base speed: fades towards the base palette (black).
// range $44EC2-$44EE4
static void fade_to_base_part() {
    switch (cpu.pc) {
    AT(0x44EC2):  // BSR.W $45A80
        cyc(18); CALL(kVmEvalSecond, 0x44EC6);
    AT(0x44EC6):  // CLR.B $47D50
        cyc(20); move_b(0, Mem{kPaletteState});
    AT(0x44ECC):  // LEA $47BB6,A0
        cyc(12); cpu.a[0] = kPaletteBase;
    AT(0x44ED2):  // LEA $47B76,A1
        cyc(12); cpu.a[1] = kPaletteTarget;
    AT(0x44ED8):  // MOVEQ #31,D0
        cyc(4); move_l(31, D{0});
    AT(0x44EDA):  // MOVE.W (A0)+,(A1)+
        cyc(12); move_w(mem_read16(cpu.a[0]), Mem{cpu.a[1]}); cpu.a[0] += 2; cpu.a[1] += 2;
    AT(0x44EDC):  // DBF D0,$44EDA
        cyc(10); if (dbf(D{0})) BACK_TO(0x44EDA);
    AT(0x44EE0):  // BRA.W $44EAC
        cyc(10); JUMP(kFadeStart);
    BAD_ENTRY();
    }
}

// A0 = a palette record: its colours into palette_current, then an upload
// request. A0 ends at the record's first colour; keeps A1.
// range $44F02-$44F18
static void install_record_part() {
    switch (cpu.pc) {
    AT(0x44F02):  // MOVE.L A1,-(A7)
        cyc(12); push_l(A{1});
    AT(0x44F04):  // PEA 2(A0)
        cyc(16); m68k_push32(cpu.a[0] + 2);
    AT(0x44F08):  // LEA $47B36,A1
        cyc(12); cpu.a[1] = kPaletteCurrent;
    AT(0x44F0E):  // BSR.S $44F18
        cyc(18); CALL(kPalCopyRecord, 0x44F10);
    AT(0x44F10):  // MOVEA.L (A7)+,A0
        cyc(12); cpu.a[0] = m68k_pop32();
    AT(0x44F12):  // MOVEA.L (A7)+,A1
        cyc(12); cpu.a[1] = m68k_pop32();
    AT(0x44F14):  // BRA.W $44DB8
        cyc(10); JUMP(kPalRequestUpload);
    BAD_ENTRY();
    }
}

// pal_copy_record, behind pal_install_record's own steps: the colours of the
// record A0 into the palette A1; it ends behind pal_gun_up.
// range $44F18-$44F42
static void pal_copy_record() {
    switch (cpu.pc) {
    // D0 := the colours the record supplies: its count, 16 for 0 and above 128.
    AT(0x44F18):  // ADDQ.L #1,A0
        cyc(8); cpu.a[0] += 1;
    AT(0x44F1A):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x44F1C):  // MOVE.B (A0)+,D0
        cyc(8); move_b(mem_read8(cpu.a[0]), D{0}); cpu.a[0] += 1;
    AT(0x44F1E):  // BEQ.S $44F26
        cyc(10); if (cc_eq()) GOTO(0x44F26);
    AT(0x44F20):  // CMPI.W #128,D0
        cyc(8); cmp(128, cpu.d[0], 2);
    AT(0x44F24):  // BLS.S $44F28
        cyc(10); if (cc_ls()) GOTO(0x44F28);
    AT(0x44F26):  // MOVEQ #16,D0
        cyc(4); move_l(16, D{0});
    // The colours, no more than the 32 entries.
    AT(0x44F28):  // MOVE.W D0,D1
        cyc(4); move_w(D{0}, D{1});
    AT(0x44F2A):  // CMPI.W #32,D1
        cyc(8); cmp(32, cpu.d[1], 2);
    AT(0x44F2E):  // BLS.S $44F32
        cyc(10); if (cc_ls()) GOTO(0x44F32);
    AT(0x44F30):  // MOVEQ #32,D1
        cyc(4); move_l(32, D{1});
    AT(0x44F32):  // SUBQ.W #1,D1
        cyc(4); sub_w(1, D{1});
    AT(0x44F34):  // MOVE.W (A0)+,(A1)+
        cyc(12); move_w(mem_read16(cpu.a[0]), Mem{cpu.a[1]}); cpu.a[0] += 2; cpu.a[1] += 2;
    AT(0x44F36):  // DBF D1,$44F34
        cyc(10); if (dbf(D{1})) BACK_TO(0x44F34);
    // Then up to 16 base colours, as far as entry 31.
    AT(0x44F3A):  // MOVEQ #32,D1
        cyc(4); move_l(32, D{1});
    AT(0x44F3C):  // BRA.W $44FF6
        cyc(10); JUMP(kPalCopyRecordTail);
    BAD_ENTRY();
    }
}

// The end of pal_copy_record, behind pal_gun_up's own steps: up to 16 base
// colours, as far as entry 31.
// range $44FF6-$4501A
static void pal_copy_record_tail() {
    switch (cpu.pc) {
    AT(0x44FF6):  // SUB.W D0,D1
        cyc(4); sub_w(D{0}, D{1});
    AT(0x44FF8):  // BLE.S $45014
        cyc(10); if (cc_le()) GOTO(0x45014);
    AT(0x44FFA):  // CMPI.W #16,D1
        cyc(8); cmp(16, cpu.d[1], 2);
    AT(0x44FFE):  // BLS.S $45002
        cyc(10); if (cc_ls()) GOTO(0x45002);
    AT(0x45000):  // MOVEQ #16,D1
        cyc(4); move_l(16, D{1});
    AT(0x45002):  // SUBQ.W #1,D1
        cyc(4); sub_w(1, D{1});
    AT(0x45004):  // MOVE.L A0,-(A7)
        cyc(12); push_l(A{0});
    AT(0x45006):  // LEA $47BB6,A0
        cyc(12); cpu.a[0] = kPaletteBase;
    AT(0x4500C):  // MOVE.W (A0)+,(A1)+
        cyc(12); move_w(mem_read16(cpu.a[0]), Mem{cpu.a[1]}); cpu.a[0] += 2; cpu.a[1] += 2;
    AT(0x4500E):  // DBF D1,$4500C
        cyc(10); if (dbf(D{1})) BACK_TO(0x4500C);
    AT(0x45012):  // MOVEA.L (A7)+,A0
        cyc(12); cpu.a[0] = m68k_pop32();
    AT(0x45014):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// One fade step: every gun of every colour one unit nearer its target,
// then all 32 colours to the display.
// range $44F42-$44FA2
void pal_fade_step() {
    switch (cpu.pc) {
    AT(0x44F42):  // MOVEM.L D0-D5/A0-A1,-(A7)
        movem_push(0x033F);
    AT(0x44F46):  // LEA $47B36+64,A0
        cyc(12); cpu.a[0] = kPaletteCurrent + 64;
    AT(0x44F4C):  // LEA $47B76+64,A1
        cyc(12); cpu.a[1] = kPaletteTarget + 64;
    // Entries 31 down to 0; blue, green, red in the low nibble of D2 and D3 in turn.
    AT(0x44F52):  // MOVEQ #31,D4
        cyc(4); move_l(31, D{4});
    AT(0x44F54):  // MOVE.W -(A0),D2
        cyc(10); cpu.a[0] -= 2; move_w(mem_read16(cpu.a[0]), D{2});
    AT(0x44F56):  // MOVE.W -(A1),D3
        cyc(10); cpu.a[1] -= 2; move_w(mem_read16(cpu.a[1]), D{3});
    AT(0x44F58):  // MOVEQ #2,D5
        cyc(4); move_l(2, D{5});
    AT(0x44F5A):  // MOVE.W D2,D1
        cyc(4); move_w(D{2}, D{1});
    AT(0x44F5C):  // ANDI.W #$F,D1
        cyc(8); and_w(0xF, D{1});
    AT(0x44F60):  // MOVE.W D3,D0
        cyc(4); move_w(D{3}, D{0});
    AT(0x44F62):  // ANDI.W #$F,D0
        cyc(8); and_w(0xF, D{0});
    AT(0x44F66):  // CMP.W D1,D0
        cyc(4); cmp(cpu.d[1], cpu.d[0], 2);
    AT(0x44F68):  // BEQ.S $44F76
        cyc(10); if (cc_eq()) GOTO(0x44F76);
    AT(0x44F6A):  // BHI.S $44F72
        cyc(10); if (cc_hi()) GOTO(0x44F72);
    AT(0x44F6C):  // BSR.W $4501A
        cyc(18); CALL(kPalGunDown, 0x44F70);
    AT(0x44F70):  // BRA.S $44F76
        cyc(10); GOTO(0x44F76);
    AT(0x44F72):  // BSR.W $44FF2
        cyc(18); CALL(kPalGunUp, 0x44F76);
    AT(0x44F76):  // ANDI.W #$FFF0,D2
        cyc(8); and_w(0xFFF0, D{2});
    AT(0x44F7A):  // OR.W D1,D2
        cyc(4); or_w(D{1}, D{2});
    AT(0x44F7C):  // ROR.W #4,D2
        cyc(14); ror_w(4, D{2});
    AT(0x44F7E):  // ROR.W #4,D3
        cyc(14); ror_w(4, D{3});
    AT(0x44F80):  // DBF D5,$44F5A
        cyc(10); if (dbf(D{5})) BACK_TO(0x44F5A);
    AT(0x44F84):  // ROR.W #4,D2
        cyc(14); ror_w(4, D{2});
    AT(0x44F86):  // ANDI.W #$0FFF,D2
        cyc(8); and_w(0x0FFF, D{2});
    AT(0x44F8A):  // MOVE.W D2,(A0)
        cyc(8); move_w(D{2}, Mem{cpu.a[0]});
    AT(0x44F8C):  // DBF D4,$44F54
        cyc(10); if (dbf(D{4})) BACK_TO(0x44F54);
    // A0 is back at palette_current.
    AT(0x44F90):  // JSR $40F64
        cyc(20); CALL(kSysSetPalette, 0x44F96);
    AT(0x44F96):  // MOVEM.L (A7)+,D0-D5/A0-A1
        movem_pop(0x033F);
    AT(0x44F9A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// D1 := min(15, gun D1 + gun D0).
// range $44FA2-$44FCA
void pal_gun_add() {
    switch (cpu.pc) {
    AT(0x44FA2):  // ANDI.W #$F,D1
        cyc(8); and_w(0xF, D{1});
    AT(0x44FA6):  // ANDI.W #$F,D0
        cyc(8); and_w(0xF, D{0});
    AT(0x44FAA):  // ADD.W D0,D1
        cyc(4); add_w(D{0}, D{1});
    AT(0x44FAC):  // CMPI.W #15,D1
        cyc(8); cmp(15, cpu.d[1], 2);
    AT(0x44FB0):  // BLS.S $44FB4
        cyc(10); if (cc_ls()) GOTO(0x44FB4);
    AT(0x44FB2):  // MOVEQ #15,D1
        cyc(4); move_l(15, D{1});
    AT(0x44FB4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// D1 := max(0, gun D1 - gun D0).
// range $44FCA-$44FF2
void pal_gun_sub() {
    switch (cpu.pc) {
    AT(0x44FCA):  // ANDI.W #$F,D1
        cyc(8); and_w(0xF, D{1});
    AT(0x44FCE):  // ANDI.W #$F,D0
        cyc(8); and_w(0xF, D{0});
    AT(0x44FD2):  // SUB.W D0,D1
        cyc(4); sub_w(D{0}, D{1});
    AT(0x44FD4):  // BPL.S $44FD8
        cyc(10); if (cc_pl()) GOTO(0x44FD8);
    AT(0x44FD6):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x44FD8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// D1 := gun D1 + 1, at most 15.
// range $44FF2-$44FF6
static void gun_up_part() {
    switch (cpu.pc) {
    AT(0x44FF2):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x44FF4):  // BRA.S $44FA2
        cyc(10); JUMP(kPalGunAdd);
    BAD_ENTRY();
    }
}

// D1 := gun D1 - 1, at least 0.
// range $4501A-$45042
void pal_gun_down() {
    switch (cpu.pc) {
    AT(0x4501A):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x4501C):  // BRA.S $44FCA
        cyc(10); JUMP(kPalGunSub);
    BAD_ENTRY();
    }
}

// The three ranges that hold parts of fade_start and pal_copy_record, each PC
// handed to the part that holds it.
// range $44EC2-$44F02
void op_fade_to_base() {
    if (cpu.pc >= kFadeStartTail) fade_start_tail();
    else fade_to_base_part();
}
// range $44F02-$44F42
void pal_install_record() {
    if (cpu.pc >= kPalCopyRecord) pal_copy_record();
    else install_record_part();
}
// range $44FF2-$4501A
void pal_gun_up() {
    if (cpu.pc >= kPalCopyRecordTail) pal_copy_record_tail();
    else gun_up_part();
}
