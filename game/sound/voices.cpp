// The tone and noise voices: the channel of a sound slot programmed from the
// slot's kind, volume and pitch, and the vertical-blank restart that switches a
// reprogrammed channel's DMA back on a set number of interrupts later.
#include "game/sound/sound.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kSndVoiceRestart == 0x40ABC && kSndVoiceRestartEnd == 0x40B6C);
static_assert(kSndVoiceProgram == 0x40B6C && kSndVoiceProgramEnd == 0x40C4C);

// D3 = channel. Every register is kept.
// range $40ABC-$40B6C
void snd_voice_restart() {
    switch (cpu.pc) {
    AT(0x40ABC):  // TST.B $47D9C
        cyc(16); tst(mem_read8(kMusicPlaying), 1);
    AT(0x40AC2):  // BNE.S $40B1A
        cyc(10); if (cc_ne()) GOTO(0x40B1A);
    AT(0x40AC4):  // MOVEM.L D0/A0,-(A7)
        movem_push(reg_d(0) | reg_a(0));
    AT(0x40AC8):  // LEA $4788C,A0
        cyc(12); cpu.a[0] = kVoiceTable;
    AT(0x40ACE):  // MOVE.W D3,D0
        cyc(4); move_w(D{3}, D{0});
    AT(0x40AD0):  // LSL.W #4,D0
        cyc(14); lsl_w(4, D{0});
    AT(0x40AD2):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x40AD4):  // TST.B (A0)
        cyc(8); tst(mem_read8(cpu.a[0] + kVoiceKind), 1);
    AT(0x40AD6):  // BEQ.S $40B16
        cyc(10); if (cc_eq()) GOTO(0x40B16);
    AT(0x40AD8):  // TST.B 1(A0)
        cyc(12); tst(mem_read8(cpu.a[0] + kVoiceCountdown), 1);
    AT(0x40ADC):  // BEQ.S $40B16
        cyc(10); if (cc_eq()) GOTO(0x40B16);
    AT(0x40ADE):  // SUBQ.B #1,1(A0)
        cyc(16); sub_b(1, Mem{cpu.a[0] + kVoiceCountdown});
    AT(0x40AE2):  // BNE.S $40B16
        cyc(10); if (cc_ne()) GOTO(0x40B16);
    // The count has run out: the channel's interrupt off, its DMA on.
    AT(0x40AE4):  // MOVE.W #$0080,D0
        cyc(8); move_w(0x0080, D{0});
    AT(0x40AE8):  // LSL.W D3,D0
        cyc(6 + 2 * (cpu.d[3] & 63)); lsl_w(D{3}, D{0});
    AT(0x40AEA):  // MOVE.W D0,$DFF09A
        CHECK_IO(0x40AEA);
        cyc(16); move_w(D{0}, Mem{kIntena});
    AT(0x40AF0):  // LSR.W #7,D0
        cyc(20); lsr_w(7, D{0});
    AT(0x40AF2):  // ORI.W #$8200,D0
        cyc(8); move_w(cpu.d[0] | 0x8200, D{0});
    AT(0x40AF6):  // MOVE.W D0,$DFF096
        CHECK_IO(0x40AF6);
        cyc(16); move_w(D{0}, Mem{kDmacon});
    // A sample whose passes are counted gets its interrupt back.
    AT(0x40AFC):  // TST.B (A0)
        cyc(8); tst(mem_read8(cpu.a[0] + kVoiceKind), 1);
    AT(0x40AFE):  // BPL.S $40B16
        cyc(10); if (cc_pl()) GOTO(0x40B16);
    AT(0x40B00):  // TST.W 2(A0)
        cyc(12); tst(mem_read16(cpu.a[0] + kVoiceRepeats), 2);
    AT(0x40B04):  // BEQ.S $40B16
        cyc(10); if (cc_eq()) GOTO(0x40B16);
    AT(0x40B06):  // MOVE.W #$0080,D0
        cyc(8); move_w(0x0080, D{0});
    AT(0x40B0A):  // LSL.W D3,D0
        cyc(6 + 2 * (cpu.d[3] & 63)); lsl_w(D{3}, D{0});
    AT(0x40B0C):  // ORI.W #$8000,D0
        cyc(8); move_w(cpu.d[0] | 0x8000, D{0});
    AT(0x40B10):  // MOVE.W D0,$DFF09A
        CHECK_IO(0x40B10);
        cyc(16); move_w(D{0}, Mem{kIntena});
    AT(0x40B16):  // MOVEM.L (A7)+,D0/A0
        movem_pop(reg_d(0) | reg_a(0));
    AT(0x40B1A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// D3 = channel, A3 = its SoundSlot. D0-D7 and A1 are kept; A0 is changed.
// range $40B6C-$40C4C
void snd_voice_program() {
    constexpr uint16_t saved = reg_d(0) | reg_d(1) | reg_d(2) | reg_d(4) | reg_a(1);
    switch (cpu.pc) {
    AT(0x40B6C):  // TST.B $47D9C
        cyc(16); tst(mem_read8(kMusicPlaying), 1);
    AT(0x40B72):  // BNE.W $40C3E
        cyc(10); if (cc_ne()) GOTO(0x40C3E);
    AT(0x40B76):  // MOVEM.L D0-D2/D4/A1,-(A7)
        movem_push(saved);
    AT(0x40B7A):  // LEA $4788C,A0
        cyc(12); cpu.a[0] = kVoiceTable;
    AT(0x40B80):  // MOVE.W D3,D0
        cyc(4); move_w(D{3}, D{0});
    AT(0x40B82):  // LSL.W #4,D0
        cyc(14); lsl_w(4, D{0});
    AT(0x40B84):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    // A sample owns the channel: leave it alone.
    AT(0x40B86):  // TST.B (A0)
        cyc(8); tst(mem_read8(cpu.a[0] + kVoiceKind), 1);
    AT(0x40B88):  // BMI.W $40C3A
        cyc(10); if (cc_mi()) GOTO(0x40C3A);
    AT(0x40B8C):  // MOVE.B 2(A3),D2
        cyc(12); move_b(mem_read8(cpu.a[3] + kSlotKind), D{2});
    AT(0x40B90):  // BNE.S $40BA0
        cyc(10); if (cc_ne()) GOTO(0x40BA0);
    // No sound in the slot: the channel's DMA off.
    AT(0x40B92):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x40B94):  // LSL.W D3,D0
        cyc(6 + 2 * (cpu.d[3] & 63)); lsl_w(D{3}, D{0});
    AT(0x40B96):  // MOVE.W D0,$DFF096
        CHECK_IO(0x40B96);
        cyc(16); move_w(D{0}, Mem{kDmacon});
    AT(0x40B9C):  // BRA.W $40C3A
        cyc(10); GOTO(0x40C3A);
    // D0 := the volume byte, D1 := the pitch.
    AT(0x40BA0):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x40BA2):  // MOVE.B 6(A3),D0
        cyc(12); move_b(mem_read8(cpu.a[3] + kSlotVolume), D{0});
    AT(0x40BA6):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x40BA8):  // MOVE.W $A(A3),D1
        cyc(12); move_w(mem_read16(cpu.a[3] + kSlotPitch), D{1});
    AT(0x40BAC):  // BTST #1,D2
        cyc(10); btst(1, cpu.d[2]);
    AT(0x40BB0):  // BNE.S $40BCA
        cyc(10); if (cc_ne()) GOTO(0x40BCA);
    // Tone: the two-byte wave, volume v/2 + 1, period 7p/8 + 200.
    AT(0x40BB2):  // LSR.W #1,D0
        cyc(8); lsr_w(1, D{0});
    AT(0x40BB4):  // ADDQ.W #1,D0
        cyc(4); add_w(1, D{0});
    AT(0x40BB6):  // MULU #7,D1
        cyc(46); cpu.d[1] = (cpu.d[1] & 0xFFFF) * 7; m68k_flags_logic(cpu.d[1], 4);
    AT(0x40BBA):  // LSR.L #3,D1
        cyc(14); cpu.d[1] = m68k_shift_right(cpu.d[1], 3, 4);
    AT(0x40BBC):  // ADDI.W #200,D1
        cyc(8); add_w(200, D{1});
    AT(0x40BC0):  // MOVEA.L $47884,A1
        cyc(20); cpu.a[1] = mem_read32(kToneWave);
    AT(0x40BC6):  // MOVEQ #1,D4
        cyc(4); move_l(1, D{4});
    AT(0x40BC8):  // BRA.S $40BE8
        cyc(10); GOTO(0x40BE8);
    // Noise: the 2,000-byte wave, volume from the table, period p/32 + 358.
    AT(0x40BCA):  // LSR.W #2,D0
        cyc(10); lsr_w(2, D{0});
    AT(0x40BCC):  // LEA noise_volume_table,A1
        cyc(12); cpu.a[1] = kNoiseVolumeTable;
    AT(0x40BD2):  // MOVE.B 0(A1,D0.W),D0
        cyc(14); move_b(mem_read8(cpu.a[1] + sext16(cpu.d[0])), D{0});
    AT(0x40BD6):  // ADDQ.W #1,D0
        cyc(4); add_w(1, D{0});
    AT(0x40BD8):  // LSR.W #5,D1
        cyc(16); lsr_w(5, D{1});
    AT(0x40BDA):  // ADDI.W #358,D1
        cyc(8); add_w(358, D{1});
    AT(0x40BDE):  // MOVEA.L $47888,A1
        cyc(20); cpu.a[1] = mem_read32(kNoiseWave);
    AT(0x40BE4):  // MOVE.W #1000,D4
        cyc(8); move_w(kNoiseBytes / 2, D{4});
    // A new kind restarts the wave at the next vertical blank; the same kind
    // changes volume and period only.
    AT(0x40BE8):  // CMP.B (A0),D2
        cyc(8); cmp(mem_read8(cpu.a[0] + kVoiceKind), cpu.d[2], 1);
    AT(0x40BEA):  // BEQ.S $40C1A
        cyc(10); if (cc_eq()) GOTO(0x40C1A);
    AT(0x40BEC):  // MOVE.B D2,(A0)
        cyc(8); move_b(D{2}, Mem{cpu.a[0] + kVoiceKind});
    AT(0x40BEE):  // MOVE.B #1,1(A0)
        cyc(16); move_b(1, Mem{cpu.a[0] + kVoiceCountdown});
    AT(0x40BF4):  // MOVE.W D3,D2
        cyc(4); move_w(D{3}, D{2});
    AT(0x40BF6):  // LSL.W #4,D2
        cyc(14); lsl_w(4, D{2});
    AT(0x40BF8):  // LEA $DFF0A0,A0
        cyc(12); cpu.a[0] = kAud0;
    AT(0x40BFE):  // ADDA.W D2,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[2]);
    AT(0x40C00):  // MOVE.W D0,8(A0)
        CHECK_IO(0x40C00);
        cyc(12); move_w(D{0}, Mem{cpu.a[0] + kAudVol});
    AT(0x40C04):  // MOVE.W D1,6(A0)
        CHECK_IO(0x40C04);
        cyc(12); move_w(D{1}, Mem{cpu.a[0] + kAudPer});
    AT(0x40C08):  // MOVE.L A1,(A0)
        CHECK_IO(0x40C08);
        cyc(12); move_l(A{1}, Mem{cpu.a[0] + kAudLc});
    AT(0x40C0A):  // MOVE.W D4,4(A0)
        CHECK_IO(0x40C0A);
        cyc(12); move_w(D{4}, Mem{cpu.a[0] + kAudLen});
    AT(0x40C0E):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x40C10):  // LSL.W D3,D0
        cyc(6 + 2 * (cpu.d[3] & 63)); lsl_w(D{3}, D{0});
    AT(0x40C12):  // MOVE.W D0,$DFF096
        CHECK_IO(0x40C12);
        cyc(16); move_w(D{0}, Mem{kDmacon});
    AT(0x40C18):  // BRA.S $40C3A
        cyc(10); GOTO(0x40C3A);
    AT(0x40C1A):  // MOVE.W D3,D2
        cyc(4); move_w(D{3}, D{2});
    AT(0x40C1C):  // LSL.W #4,D2
        cyc(14); lsl_w(4, D{2});
    AT(0x40C1E):  // LEA $DFF0A0,A0
        cyc(12); cpu.a[0] = kAud0;
    AT(0x40C24):  // ADDA.W D2,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[2]);
    AT(0x40C26):  // MOVE.W D0,8(A0)
        CHECK_IO(0x40C26);
        cyc(12); move_w(D{0}, Mem{cpu.a[0] + kAudVol});
    AT(0x40C2A):  // MOVE.W D1,6(A0)
        CHECK_IO(0x40C2A);
        cyc(12); move_w(D{1}, Mem{cpu.a[0] + kAudPer});
    AT(0x40C2E):  // MOVE.W #$8200,D0
        cyc(8); move_w(0x8200, D{0});
    AT(0x40C32):  // BSET D3,D0
        cyc(8); bset(D{3}, D{0});
    AT(0x40C34):  // MOVE.W D0,$DFF096
        CHECK_IO(0x40C34);
        cyc(16); move_w(D{0}, Mem{kDmacon});
    AT(0x40C3A):  // MOVEM.L (A7)+,D0-D2/D4/A1
        movem_pop(saved);
    AT(0x40C3E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
