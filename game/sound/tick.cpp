// The per-frame tick, run by the vertical-blank server after the voice
// restarts: the frame count for the compositor, the palette upload or fade step,
// the envelopes of the four sound slots and the music envelope. Also the reset
// of the slots at the interpreter's start.
#include "game/platform/platform.h"
#include "game/sound/sound.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kSndFrameTick == 0x4760E && kSndFrameTickEnd == 0x476BE);
static_assert(kSndSlotStep == 0x476BE && kSndSlotStepEnd == 0x4777E);
static_assert(kSndSlotsReset == 0x40C4C && kSndSlotsResetEnd == 0x40C6C);
static_assert(kSndSlotClear == 0x40C6C && kSndSlotClearEnd == 0x40C84);
static_assert(kMusicEnvelopeStep == 0x4777E && kMusicEnvelopeStepEnd == 0x4782E);

// Any register may change (the server saves them all).
// range $4760E-$476BE
void snd_frame_tick() {
    switch (cpu.pc) {
    AT(0x4760E):  // MOVE.B #1,$47CC6
        cyc(20); move_b(1, Mem{kFrameTickBusy});
    // The frame count stops at 255.
    AT(0x47616):  // ADDQ.B #1,$47D4F
        cyc(20); add_b(1, Mem{kVblankCount});
    AT(0x4761C):  // BNE.S $47624
        cyc(10); if (cc_ne()) GOTO(0x47624);
    AT(0x4761E):  // SUBQ.B #1,$47D4F
        cyc(20); sub_b(1, Mem{kVblankCount});
    // The palette: an upload asked for, or the next step of a fade.
    AT(0x47624):  // TST.B $47D50
        cyc(16); tst(mem_read8(kPaletteState), 1);
    AT(0x4762A):  // BEQ.S $47668
        cyc(10); if (cc_eq()) GOTO(0x47668);
    AT(0x4762C):  // BPL.S $47642
        cyc(10); if (cc_pl()) GOTO(0x47642);
    AT(0x4762E):  // LEA palette_current,A0
        cyc(12); cpu.a[0] = kPaletteCurrent;
    AT(0x47634):  // JSR $40F64
        cyc(20); CALL(kSysSetPalette, 0x4763A);
    AT(0x4763A):  // CLR.B $47D50
        cyc(20); move_b(0, Mem{kPaletteState});
    AT(0x47640):  // BRA.S $47668
        cyc(10); GOTO(0x47668);
    AT(0x47642):  // SUBQ.B #1,fade_countdown
        cyc(20); sub_b(1, Mem{kFadeCountdown});
    AT(0x47648):  // BNE.S $47668
        cyc(10); if (cc_ne()) GOTO(0x47668);
    AT(0x4764A):  // MOVE.B fade_interval,fade_countdown
        cyc(28); move_b(mem_read8(kFadeInterval), Mem{kFadeCountdown});
    AT(0x47654):  // JSR pal_fade_step
        cyc(20); CALL(kPalFadeStep, 0x4765A);
    AT(0x4765A):  // SUBQ.B #1,fade_steps_left
        cyc(20); sub_b(1, Mem{kFadeStepsLeft});
    AT(0x47660):  // BNE.S $47668
        cyc(10); if (cc_ne()) GOTO(0x47668);
    AT(0x47662):  // CLR.B $47D50
        cyc(20); move_b(0, Mem{kPaletteState});
    // The slots of channels 0 to 3, each stepped while its state is positive.
    AT(0x47668):  // LEA sound_slots,A3
        cyc(12); cpu.a[3] = kSoundSlots;
    AT(0x4766E):  // MOVEQ #0,D3
        cyc(4); move_l(0, D{3});
    AT(0x47670):  // TST.B (A3)
        cyc(8); tst(mem_read8(cpu.a[3] + kSlotState), 1);
    AT(0x47672):  // BLE.S $47686
        cyc(10); if (cc_le()) GOTO(0x47686);
    AT(0x47674):  // JSR snd_slot_step
        cyc(20); CALL(kSndSlotStep, 0x4767A);
    AT(0x4767A):  // CMPI.W #2,D3
        cyc(8); cmp(2, cpu.d[3], 2);
    AT(0x4767E):  // BNE.S $47686
        cyc(10); if (cc_ne()) GOTO(0x47686);
    AT(0x47680):  // JSR vm_empty_tick_hook
        cyc(20); CALL(kVmEmptyTickHook, 0x47686);
    AT(0x47686):  // LEA 16(A3),A3
        cyc(8); cpu.a[3] += kSlotSize;
    AT(0x4768A):  // ADDQ.W #1,D3
        cyc(4); add_w(1, D{3});
    AT(0x4768C):  // CMPI.W #4,D3
        cyc(8); cmp(4, cpu.d[3], 2);
    AT(0x47690):  // BNE.S $47670
        cyc(10); if (cc_ne()) BACK_TO(0x47670);
    AT(0x47692):  // TST.B music_envelope_on
        cyc(16); tst(mem_read8(kMusicEnvelopeOn), 1);
    AT(0x47698):  // BEQ.S $476A0
        cyc(10); if (cc_eq()) GOTO(0x476A0);
    AT(0x4769A):  // JSR music_envelope_step
        cyc(20); CALL(kMusicEnvelopeStep, 0x476A0);
    AT(0x476A0):  // CLR.B $47CC6
        cyc(20); move_b(0, Mem{kFrameTickBusy});
    AT(0x476A6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// D3 = channel, A3 = its SoundSlot: one frame of the slot's duration, volume
// and pitch, then its channel programmed. Changes D0, D1 and A0.
// range $476BE-$4777E
void snd_slot_step() {
    switch (cpu.pc) {
    AT(0x476BE):  // SUBQ.W #1,4(A3)
        cyc(16); sub_w(1, Mem{cpu.a[3] + kSlotDuration});
    AT(0x476C2):  // BEQ.S $476FA
        cyc(10); if (cc_eq()) GOTO(0x476FA);
    AT(0x476C4):  // MOVE.W 6(A3),D0
        cyc(12); move_w(mem_read16(cpu.a[3] + kSlotVolume), D{0});
    AT(0x476C8):  // EXT.L D0
        cyc(4); move_l(sext16(cpu.d[0]), D{0});
    AT(0x476CA):  // MOVE.W 8(A3),D1
        cyc(12); move_w(mem_read16(cpu.a[3] + kSlotVolumeStep), D{1});
    AT(0x476CE):  // EXT.L D1
        cyc(4); move_l(sext16(cpu.d[1]), D{1});
    AT(0x476D0):  // ADD.L D1,D0
        cyc(8); add_l(D{1}, D{0});
    AT(0x476D2):  // BMI.S $476FA
        cyc(10); if (cc_mi()) GOTO(0x476FA);
    AT(0x476D4):  // CMPI.L #$7FFF,D0
        cyc(14); cmp(0x7FFF, cpu.d[0], 4);
    AT(0x476DA):  // BLE.S $476E0
        cyc(10); if (cc_le()) GOTO(0x476E0);
    AT(0x476DC):  // MOVE.W #$7FFF,D0
        cyc(8); move_w(0x7FFF, D{0});
    AT(0x476E0):  // MOVE.W D0,6(A3)
        cyc(12); move_w(D{0}, Mem{cpu.a[3] + kSlotVolume});
    AT(0x476E4):  // MOVE.W $A(A3),D0
        cyc(12); move_w(mem_read16(cpu.a[3] + kSlotPitch), D{0});
    AT(0x476E8):  // ADD.W $C(A3),D0
        cyc(12); add_w(mem_read16(cpu.a[3] + kSlotPitchStep), D{0});
    AT(0x476EC):  // BMI.S $476FA
        cyc(10); if (cc_mi()) GOTO(0x476FA);
    AT(0x476EE):  // MOVE.W D0,$A(A3)
        cyc(12); move_w(D{0}, Mem{cpu.a[3] + kSlotPitch});
    AT(0x476F2):  // JSR snd_voice_program
        cyc(20); CALL(kSndVoiceProgram, 0x476F8);
    AT(0x476F8):  // RTS
        cyc(16); RTS();
    // The sound is over: the slot free, its channel silenced.
    AT(0x476FA):  // CLR.W 6(A3)
        cyc(16); move_w(0, Mem{cpu.a[3] + kSlotVolume});
    AT(0x476FE):  // CLR.W $A(A3)
        cyc(16); move_w(0, Mem{cpu.a[3] + kSlotPitch});
    AT(0x47702):  // CLR.B 1(A3)
        cyc(16); move_b(0, Mem{cpu.a[3] + kSlotPriority});
    AT(0x47706):  // CLR.B 2(A3)
        cyc(16); move_b(0, Mem{cpu.a[3] + kSlotKind});
    AT(0x4770A):  // CLR.B (A3)
        cyc(12); move_b(0, Mem{cpu.a[3] + kSlotState});
    AT(0x4770C):  // JSR snd_voice_program
        cyc(20); CALL(kSndVoiceProgram, 0x47712);
    AT(0x47712):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Leaves A3 at slot 3.
// range $40C4C-$40C6C
void snd_slots_reset() {
    switch (cpu.pc) {
    AT(0x40C4C):  // LEA sound_slots,A3
        cyc(12); cpu.a[3] = kSoundSlots;
    AT(0x40C52):  // BSR.S $40C6C
        cyc(18); CALL(kSndSlotClear, 0x40C54);
    AT(0x40C54):  // LEA 16(A3),A3
        cyc(8); cpu.a[3] += kSlotSize;
    AT(0x40C58):  // BSR.S $40C6C
        cyc(18); CALL(kSndSlotClear, 0x40C5A);
    AT(0x40C5A):  // LEA 16(A3),A3
        cyc(8); cpu.a[3] += kSlotSize;
    AT(0x40C5E):  // BSR.S $40C6C
        cyc(18); CALL(kSndSlotClear, 0x40C60);
    AT(0x40C60):  // LEA 16(A3),A3
        cyc(8); cpu.a[3] += kSlotSize;
    AT(0x40C64):  // BSR.S $40C6C
        cyc(18); CALL(kSndSlotClear, 0x40C66);
    AT(0x40C66):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A3 = a SoundSlot: state, kind, priority, volume and pitch cleared.
// range $40C6C-$40C84
void snd_slot_clear() {
    switch (cpu.pc) {
    AT(0x40C6C):  // CLR.B (A3)
        cyc(12); move_b(0, Mem{cpu.a[3] + kSlotState});
    AT(0x40C6E):  // CLR.B 2(A3)
        cyc(16); move_b(0, Mem{cpu.a[3] + kSlotKind});
    AT(0x40C72):  // CLR.B 1(A3)
        cyc(16); move_b(0, Mem{cpu.a[3] + kSlotPriority});
    AT(0x40C76):  // CLR.W 6(A3)
        cyc(16); move_w(0, Mem{cpu.a[3] + kSlotVolume});
    AT(0x40C7A):  // CLR.W $A(A3)
        cyc(16); move_w(0, Mem{cpu.a[3] + kSlotPitch});
    AT(0x40C7E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// One phase of the music envelope a frame: fade-in, hold or fade-out, then
// the volume and tempo handed to the player; at the end the music stops.
// Changes D0 and D1 (and A0 when it stops the music).
// range $4777E-$4782E
void music_envelope_step() {
    switch (cpu.pc) {
    AT(0x4777E):  // TST.W music_fade_in_left
        cyc(16); tst(mem_read16(kMusicFadeInLeft), 2);
    AT(0x47784):  // BEQ.S $477BC
        cyc(10); if (cc_eq()) GOTO(0x477BC);
    AT(0x47786):  // MOVE.W music_volume,D0
        cyc(16); move_w(mem_read16(kMusicVolume), D{0});
    AT(0x4778C):  // EXT.L D0
        cyc(4); move_l(sext16(cpu.d[0]), D{0});
    AT(0x4778E):  // MOVE.W music_fade_in_step,D1
        cyc(16); move_w(mem_read16(kMusicFadeInStep), D{1});
    AT(0x47794):  // EXT.L D1
        cyc(4); move_l(sext16(cpu.d[1]), D{1});
    AT(0x47796):  // ADD.L D1,D0
        cyc(8); add_l(D{1}, D{0});
    AT(0x47798):  // MOVE.W music_target_volume,D1
        cyc(16); move_w(mem_read16(kMusicTargetVolume), D{1});
    AT(0x4779E):  // EXT.L D1
        cyc(4); move_l(sext16(cpu.d[1]), D{1});
    AT(0x477A0):  // CMP.L D1,D0
        cyc(6); cmp(cpu.d[1], cpu.d[0], 4);
    AT(0x477A2):  // BLE.S $477AE
        cyc(10); if (cc_le()) GOTO(0x477AE);
    // The target is reached: this is the fade-in's last frame.
    AT(0x477A4):  // MOVE.L D1,D0
        cyc(4); move_l(D{1}, D{0});
    AT(0x477A6):  // MOVE.W #1,music_fade_in_left
        cyc(20); move_w(1, Mem{kMusicFadeInLeft});
    AT(0x477AE):  // MOVE.W D0,music_volume
        cyc(16); move_w(D{0}, Mem{kMusicVolume});
    AT(0x477B4):  // SUBQ.W #1,music_fade_in_left
        cyc(20); sub_w(1, Mem{kMusicFadeInLeft});
    AT(0x477BA):  // BRA.S $477F0
        cyc(10); GOTO(0x477F0);
    AT(0x477BC):  // TST.W music_hold_left
        cyc(16); tst(mem_read16(kMusicHoldLeft), 2);
    AT(0x477C2):  // BEQ.S $477CC
        cyc(10); if (cc_eq()) GOTO(0x477CC);
    AT(0x477C4):  // SUBQ.W #1,music_hold_left
        cyc(20); sub_w(1, Mem{kMusicHoldLeft});
    AT(0x477CA):  // BRA.S $477F0
        cyc(10); GOTO(0x477F0);
    AT(0x477CC):  // TST.W music_fade_out_left
        cyc(16); tst(mem_read16(kMusicFadeOutLeft), 2);
    AT(0x477D2):  // BLE.S $4780C
        cyc(10); if (cc_le()) GOTO(0x4780C);
    AT(0x477D4):  // MOVE.W music_volume,D0
        cyc(16); move_w(mem_read16(kMusicVolume), D{0});
    AT(0x477DA):  // SUB.W music_fade_out_step,D0
        cyc(16); sub_w(mem_read16(kMusicFadeOutStep), D{0});
    AT(0x477E0):  // BEQ.S $4780C
        cyc(10); if (cc_eq()) GOTO(0x4780C);
    AT(0x477E2):  // BMI.S $4780C
        cyc(10); if (cc_mi()) GOTO(0x4780C);
    AT(0x477E4):  // MOVE.W D0,music_volume
        cyc(16); move_w(D{0}, Mem{kMusicVolume});
    AT(0x477EA):  // SUBQ.W #1,music_fade_out_left
        cyc(20); sub_w(1, Mem{kMusicFadeOutLeft});
    // The volume's high byte and the tempo to the player.
    AT(0x477F0):  // MOVE.W music_volume,D0
        cyc(16); move_w(mem_read16(kMusicVolume), D{0});
    AT(0x477F6):  // LSR.W #8,D0
        cyc(22); set_word(cpu.d[0], m68k_shift_right(cpu.d[0], 8, 2));
    AT(0x477F8):  // JSR music_set_volume
        cyc(20); CALL(kMusicSetVolume, 0x477FE);
    AT(0x477FE):  // MOVE.B music_tempo,D0
        cyc(16); move_b(mem_read8(kMusicTempo), D{0});
    AT(0x47804):  // JSR music_set_tempo
        cyc(20); CALL(kMusicSetTempo, 0x4780A);
    AT(0x4780A):  // RTS
        cyc(16); RTS();
    AT(0x4780C):  // JSR music_stop
        cyc(20); CALL(kMusicStop, 0x47812);
    AT(0x47812):  // CLR.B music_envelope_on
        cyc(20); move_b(0, Mem{kMusicEnvelopeOn});
    AT(0x47818):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
