// The sound-effect statements: tones and noises, with constant or fading
// volume, requested through the slot allocator; samples of the current or the
// main script's sound table; the stop of all samples; and two statements that
// only read their operands. Each is entered with A3 at its operands and returns
// to the dispatcher with A3 past them. Also the lookup of a sound resource.
#include "game/platform/platform.h"
#include "game/sound/sound.h"
#include "machine/instr.h"

// D7 = sound number, A6 = the current object. Answers the SoundResource in A0
// and D0, from the main script's table when use_main_resources is set.
// range $49334-$49350
void snd_find_resource() {
    switch (cpu.pc) {
    AT(0x49334):  // TST.B use_main_resources
        cyc(16); tst(mem_read8(kUseMainResources), 1);
    AT(0x4933A):  // BEQ.W snd_find_resource_own
        cyc(10); if (cc_eq()) JUMP(kSndFindResourceOwnPc);
    AT(0x4933E):  // MOVE.L A6,-(A7)
        cyc(12); push_l(cpu.a[6]);
    AT(0x49340):  // MOVEA.L $47CAA,A6
        cyc(20); cpu.a[6] = mem_read32(kGlobalVars);
    AT(0x49346):  // JSR snd_find_resource_own
        cyc(20); CALL(kSndFindResourceOwnPc, 0x4934C);
    AT(0x4934C):  // MOVEA.L (A7)+,A6
        cyc(12); cpu.a[6] = m68k_pop32();
    AT(0x4934E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The same lookup in the table of the script of the object in A6.
// range $49350-$49368
void snd_find_resource_own() {
    switch (cpu.pc) {
    AT(0x49350):  // MOVEA.L -20(A6),A0
        cyc(16); cpu.a[0] = mem_read32(cpu.a[6] + kScriptHeader);
    AT(0x49354):  // ADDA.L $E(A0),A0
        cyc(18); cpu.a[0] += mem_read32(cpu.a[0] + kResourcesOffset);
    AT(0x49358):  // ADDA.L $C(A0),A0
        cyc(18); cpu.a[0] += mem_read32(cpu.a[0] + kSoundTableOffset);
    AT(0x4935C):  // ADD.W D7,D7
        cyc(4); set_word(cpu.d[7], m68k_add(cpu.d[7], cpu.d[7], 2));
    AT(0x4935E):  // ADD.W D7,D7
        cyc(4); set_word(cpu.d[7], m68k_add(cpu.d[7], cpu.d[7], 2));
    AT(0x49360):  // ADDA.W D7,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[7]);
    AT(0x49362):  // ADDA.L (A0),A0
        cyc(14); cpu.a[0] += mem_read32(cpu.a[0]);
    AT(0x49364):  // MOVE.L A0,D0
        cyc(4); mov_d_l(0, cpu.a[0]);
    AT(0x49366):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $6B: priority, volume, pitch, duration, pitch step; a tone at constant volume.
// range $49368-$493CA
void op_play_tone() {
    switch (cpu.pc) {
    AT(0x49368):  // MOVE.W -14(A6),req_owner
        cyc(20); mov_m_w(kReqOwner, mem_read16(cpu.a[6] + kObjectId));
    AT(0x49370):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x49376);
    AT(0x49376):  // MOVE.B D7,req_priority
        cyc(16); mov_m_b(kReqPriority, cpu.d[7]);
    AT(0x4937C):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x49382);
    AT(0x49382):  // MOVE.B D7,req_volume
        cyc(16); mov_m_b(kReqVolume, cpu.d[7]);
    AT(0x49388):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x4938E);
    AT(0x4938E):  // MOVE.W D7,req_pitch
        cyc(16); mov_m_w(kReqPitch, cpu.d[7]);
    AT(0x49394):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x4939A);
    AT(0x4939A):  // MOVE.W D7,req_duration
        cyc(16); mov_m_w(kReqDuration, cpu.d[7]);
    AT(0x493A0):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x493A6);
    AT(0x493A6):  // MOVE.W D7,req_pitch_step
        cyc(16); mov_m_w(kReqPitchStep, cpu.d[7]);
    // Duration 0 asks for nothing.
    AT(0x493AC):  // TST.W req_duration
        cyc(16); tst(mem_read16(kReqDuration), 2);
    AT(0x493B2):  // BEQ.S $493C8
        cyc(10); if (cc_eq()) GOTO(0x493C8);
    AT(0x493B4):  // CLR.W req_volume_step
        cyc(20); mov_m_w(kReqVolumeStep, 0);
    AT(0x493BA):  // MOVE.B #1,req_kind
        cyc(20); mov_m_b(kReqKind, 1);
    AT(0x493C2):  // JSR snd_slot_alloc
        cyc(20); CALL(kSndSlotAllocPc, 0x493C8);
    AT(0x493C8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $6D tone, $6E noise, $6C noise of the second kind: priority, volume, pitch,
// duration; the volume falls to 0 over the duration.
// range $493CA-$49458
void op_play_fade() {
    switch (cpu.pc) {
    AT(0x493CA):  // BSR.S $493FA (op_play_tone_fade)
        cyc(18); CALL_BACK(0x493FA, 0x493CC);
    AT(0x493CC):  // BEQ.S $493F8
        cyc(10); if (cc_eq()) GOTO(0x493F8);
    AT(0x493CE):  // MOVE.B #1,req_kind
        cyc(20); mov_m_b(kReqKind, 1);
    AT(0x493D6):  // BRA.S $493F2
        cyc(10); GOTO(0x493F2);
    AT(0x493D8):  // BSR.S $493FA (op_play_noise_fade)
        cyc(18); CALL_BACK(0x493FA, 0x493DA);
    AT(0x493DA):  // BEQ.S $493F8
        cyc(10); if (cc_eq()) GOTO(0x493F8);
    AT(0x493DC):  // MOVE.B #2,req_kind
        cyc(20); mov_m_b(kReqKind, 2);
    AT(0x493E4):  // BRA.S $493F2
        cyc(10); GOTO(0x493F2);
    AT(0x493E6):  // BSR.S $493FA (op_play_noise_fade_alt)
        cyc(18); CALL_BACK(0x493FA, 0x493E8);
    AT(0x493E8):  // BEQ.S $493F8
        cyc(10); if (cc_eq()) GOTO(0x493F8);
    AT(0x493EA):  // MOVE.B #3,req_kind
        cyc(20); mov_m_b(kReqKind, 3);
    AT(0x493F2):  // JSR snd_slot_alloc
        cyc(20); CALL(kSndSlotAllocPc, 0x493F8);
    AT(0x493F8):  // RTS
        cyc(16); RTS();
    // The operands and the step; Z set when the duration is 0.
    AT(0x493FA):  // MOVE.W -14(A6),req_owner
        cyc(20); mov_m_w(kReqOwner, mem_read16(cpu.a[6] + kObjectId));
    AT(0x49402):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x49408);
    AT(0x49408):  // MOVE.B D7,req_priority
        cyc(16); mov_m_b(kReqPriority, cpu.d[7]);
    AT(0x4940E):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x49414);
    AT(0x49414):  // MOVE.B D7,req_volume
        cyc(16); mov_m_b(kReqVolume, cpu.d[7]);
    AT(0x4941A):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x49420);
    AT(0x49420):  // MOVE.W D7,req_pitch
        cyc(16); mov_m_w(kReqPitch, cpu.d[7]);
    AT(0x49426):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x4942C);
    AT(0x4942C):  // MOVE.W D7,req_duration
        cyc(16); mov_m_w(kReqDuration, cpu.d[7]);
    AT(0x49432):  // BEQ.S $49456
        cyc(10); if (cc_eq()) GOTO(0x49456);
    AT(0x49434):  // CLR.W req_pitch_step
        cyc(20); mov_m_w(kReqPitchStep, 0);
    // Step s = volume x 256 / duration, at least 1, taken off each frame.
    AT(0x4943A):  // MOVEQ #0,D0
        cyc(4); mov_d_l(0, 0);
    AT(0x4943C):  // MOVE.B req_volume,D0
        cyc(16); mov_d_b(0, mem_read8(kReqVolume));
    AT(0x49442):  // LSL.L #8,D0
        cyc(24); cpu.d[0] = m68k_shift_left(cpu.d[0], 8, 4);
    AT(0x49444):  // DIVU req_duration,D0
        cyc(156); DIVU_W(0, mem_read16(kReqDuration), 0x49444);
    AT(0x4944A):  // BNE.S $4944E
        cyc(10); if (cc_ne()) GOTO(0x4944E);
    AT(0x4944C):  // MOVEQ #1,D0
        cyc(4); mov_d_l(0, 1);
    AT(0x4944E):  // NEG.W D0
        cyc(4); set_word(cpu.d[0], m68k_sub(cpu.d[0], 0, 2));
    AT(0x49450):  // MOVE.W D0,req_volume_step
        cyc(16); mov_m_w(kReqVolumeStep, cpu.d[0]);
    AT(0x49456):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $9D / $9E: sound number, priority, volume, repeats, rate index (0 = the
// sample's own); a sample of the current object's or the main script's table.
// range $49458-$49504
void op_play_sample() {
    switch (cpu.pc) {
    AT(0x49458):  // CLR.B use_main_resources (op_play_sample)
        cyc(20); mov_m_b(kUseMainResources, 0);
    AT(0x4945E):  // BRA.S $49468
        cyc(10); GOTO(0x49468);
    AT(0x49460):  // MOVE.B #1,use_main_resources (op_play_main_sample)
        cyc(20); mov_m_b(kUseMainResources, 1);
    AT(0x49468):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x4946E);
    AT(0x4946E):  // MOVE.W D7,-(A7)
        cyc(8); cpu.a[7] -= 2; mov_m_w(cpu.a[7], cpu.d[7]);
    AT(0x49470):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x49476);
    AT(0x49476):  // MOVE.B D7,req_priority
        cyc(16); mov_m_b(kReqPriority, cpu.d[7]);
    AT(0x4947C):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x49482);
    AT(0x49482):  // MOVE.B D7,req_volume
        cyc(16); mov_m_b(kReqVolume, cpu.d[7]);
    AT(0x49488):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x4948E);
    AT(0x4948E):  // MOVE.W D7,sample_req_repeats
        cyc(16); mov_m_w(kSampleReqRepeats, cpu.d[7]);
    AT(0x49494):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x4949A);
    AT(0x4949A):  // MOVE.B D7,sample_req_rate
        cyc(16); mov_m_b(kSampleReqRate, cpu.d[7]);
    AT(0x494A0):  // MOVE.W (A7)+,D7
        cyc(8); mov_d_w(7, mem_read16(cpu.a[7])); cpu.a[7] += 2;
    AT(0x494A2):  // JSR snd_find_resource
        cyc(20); CALL(kSndFindResourcePc, 0x494A8);
    // Only a sample plays, and only one of two bytes or more.
    AT(0x494A8):  // MOVE.B (A0),D0
        cyc(8); mov_d_b(0, mem_read8(cpu.a[0] + kSoundKind));
    AT(0x494AA):  // CMPI.B #1,D0
        cyc(8); cmp(1, cpu.d[0], 1);
    AT(0x494AE):  // BEQ.S $494B6
        cyc(10); if (cc_eq()) GOTO(0x494B6);
    AT(0x494B0):  // CMPI.B #2,D0
        cyc(8); cmp(2, cpu.d[0], 1);
    AT(0x494B4):  // BNE.S $494FA
        cyc(10); if (cc_ne()) GOTO(0x494FA);
    AT(0x494B6):  // MOVE.L 2(A0),D0
        cyc(16); mov_d_l(0, mem_read32(cpu.a[0] + kSoundSize));
    AT(0x494BA):  // MOVEQ #16,D1
        cyc(4); mov_d_l(1, kSoundHeaderSize);
    AT(0x494BC):  // SUB.L D1,D0
        cyc(8); cpu.d[0] = m68k_sub(cpu.d[1], cpu.d[0], 4);
    AT(0x494BE):  // MOVEQ #2,D1
        cyc(4); mov_d_l(1, 2);
    AT(0x494C0):  // CMP.L D1,D0
        cyc(6); cmp(cpu.d[1], cpu.d[0], 4);
    AT(0x494C2):  // BLT.S $494FA
        cyc(10); if (cc_lt()) GOTO(0x494FA);
    AT(0x494C4):  // TST.B sample_req_rate
        cyc(16); tst(mem_read8(kSampleReqRate), 1);
    AT(0x494CA):  // BNE.S $494D4
        cyc(10); if (cc_ne()) GOTO(0x494D4);
    AT(0x494CC):  // MOVE.B 1(A0),sample_req_rate
        cyc(24); mov_m_b(kSampleReqRate, mem_read8(cpu.a[0] + kSoundDefaultRate));
    AT(0x494D4):  // MOVE.L D0,sample_req_length
        cyc(20); mov_m_l(kSampleReqLength, cpu.d[0]);
    AT(0x494DA):  // LEA 16(A0),A1
        cyc(8); cpu.a[1] = cpu.a[0] + kSoundHeaderSize;
    AT(0x494DE):  // MOVE.L A1,sample_req_data
        cyc(20); mov_m_l(kSampleReqData, cpu.a[1]);
    AT(0x494E4):  // MOVE.B #$80,req_kind
        cyc(20); mov_m_b(kReqKind, 0x80);
    AT(0x494EC):  // TST.B $47C5A
        cyc(16); tst(mem_read8(kMachineVariant), 1);
    AT(0x494F2):  // BEQ.S $494FC
        cyc(10); if (cc_eq()) GOTO(0x494FC);
    AT(0x494F4):  // JSR snd_slot_alloc
        cyc(20); CALL(kSndSlotAllocPc, 0x494FA);
    AT(0x494FA):  // RTS
        cyc(16); RTS();
    // The three-slot machine starts the sample without the allocator.
    AT(0x494FC):  // JSR snd_sample_start
        cyc(20); CALL(kSndSampleStartPc, 0x49502);
    AT(0x49502):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $A1: the samples of all channels stop.
// range $49504-$4950C
void op_stop_sounds() {
    switch (cpu.pc) {
    AT(0x49504):  // JSR snd_stop_all
        cyc(20); CALL(kSndStopAllPc, 0x4950A);
    AT(0x4950A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $D3: four operands evaluated, nothing else.
// range $4950C-$49526
void op_discard_four() {
    switch (cpu.pc) {
    AT(0x4950C):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x49512);
    AT(0x49512):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x49518);
    AT(0x49518):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x4951E);
    AT(0x4951E):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x49524);
    AT(0x49524):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $D5: spare_sound_word := the operand.
// range $49526-$49534
void op_set_spare_sound_word() {
    switch (cpu.pc) {
    AT(0x49526):  // JSR vm_eval_item
        cyc(20); CALL(kVmEvalItem, 0x4952C);
    AT(0x4952C):  // MOVE.W D7,spare_sound_word
        cyc(16); mov_m_w(kSpareSoundWord, cpu.d[7]);
    AT(0x49532):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
