// The sound-effect statements: tones and noises, with constant or fading
// volume, requested through the slot allocator; samples of the current or the
// main script's sound table; the stop of all samples; and two statements that
// only read their operands. Each is entered with A3 at its operands and returns
// to the dispatcher with A3 past them. Also the lookup of a sound resource.
#include "game/platform/platform.h"
#include "game/sound/sound.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kSndFindResource == 0x49102 && kSndFindResourceEnd == 0x49142);
static_assert(kSndFindResourceOwn == 0x49142 && kSndFindResourceOwnEnd == 0x49162);
static_assert(kOpPlayTone == 0x48E68 && kOpPlayToneEnd == 0x48EB8);
static_assert(kOpPlayToneFade == 0x48EB8 && kOpPlayToneFadeEnd == 0x48F08);
static_assert(kOpPlayNoiseFade == 0x48F08 && kOpPlayNoiseFadeEnd == 0x48F58);
static_assert(kOpPlayNoiseFadeAlt == 0x48F58 && kOpPlayNoiseFadeAltEnd == 0x48FA8);
static_assert(kOpPlaySample == 0x48FA8 && kOpPlaySampleEnd == 0x49038);
static_assert(kOpPlayMainSample == 0x49038 && kOpPlayMainSampleEnd == 0x49048);
static_assert(kOpStopSounds == 0x49048 && kOpStopSoundsEnd == 0x49058);
static_assert(kOpDiscardFour == 0x49058 && kOpDiscardFourEnd == 0x49070);
static_assert(kOpSetSpareSoundWord == 0x49070 && kOpSetSpareSoundWordEnd == 0x49080);

// D7 = sound number, A6 = the current object. Answers the SoundResource in A0
// and D0, from the main script's table when use_main_resources is set.
// range $49102-$49142
void snd_find_resource() {
    switch (cpu.pc) {
    AT(0x49102):  // TST.B use_main_resources
        cyc(16); tst(mem_read8(kUseMainResources), 1);
    AT(0x49108):  // BEQ.W snd_find_resource_own
        cyc(10); if (cc_eq()) JUMP(kSndFindResourceOwn);
    AT(0x4910C):  // MOVE.L A6,-(A7)
        cyc(12); push_l(A{6});
    AT(0x4910E):  // MOVEA.L $47CAA,A6
        cyc(20); cpu.a[6] = mem_read32(kGlobalVars);
    AT(0x49114):  // JSR snd_find_resource_own
        cyc(20); CALL(kSndFindResourceOwn, 0x4911A);
    AT(0x4911A):  // MOVEA.L (A7)+,A6
        cyc(12); cpu.a[6] = m68k_pop32();
    AT(0x4911C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The same lookup in the table of the script of the object in A6.
// range $49142-$49162
void snd_find_resource_own() {
    switch (cpu.pc) {
    AT(0x49142):  // MOVEA.L -20(A6),A0
        cyc(16); cpu.a[0] = mem_read32(cpu.a[6] + kScriptHeader);
    AT(0x49146):  // ADDA.L $E(A0),A0
        cyc(18); cpu.a[0] += mem_read32(cpu.a[0] + kResourcesOffset);
    AT(0x4914A):  // ADDA.L $C(A0),A0
        cyc(18); cpu.a[0] += mem_read32(cpu.a[0] + kSoundTableOffset);
    AT(0x4914E):  // ADD.W D7,D7
        cyc(4); add_w(D{7}, D{7});
    AT(0x49150):  // ADD.W D7,D7
        cyc(4); add_w(D{7}, D{7});
    AT(0x49152):  // ADDA.W D7,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[7]);
    AT(0x49154):  // ADDA.L (A0),A0
        cyc(14); cpu.a[0] += mem_read32(cpu.a[0]);
    AT(0x49156):  // MOVE.L A0,D0
        cyc(4); move_l(A{0}, D{0});
    AT(0x49158):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

namespace {
// The fading statements' shared part behind their entries, and the tails that
// lie behind the two noise statements' entries.
constexpr uint32_t kFadeOperands = 0x48EBC;   // in op_play_tone_fade
constexpr uint32_t kToneTail = 0x48F10;       // in op_play_noise_fade
constexpr uint32_t kFadeTail = 0x48F60;       // in op_play_noise_fade_alt
constexpr uint32_t kSampleOperands = 0x48FAE; // in op_play_sample
}  // namespace

// $6B: priority, volume, pitch, duration, pitch step; a tone at constant volume.
// range $48E68-$48EB8
void op_play_tone() {
    switch (cpu.pc) {
    AT(0x48E68):  // MOVE.W -14(A6),req_owner
        cyc(20); move_w(mem_read16(cpu.a[6] + kObjectId), Mem{kReqOwner});
    AT(0x48E70):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x48E74);
    AT(0x48E74):  // MOVE.B D7,req_priority
        cyc(16); move_b(D{7}, Mem{kReqPriority});
    AT(0x48E7A):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x48E7E);
    AT(0x48E7E):  // MOVE.B D7,req_volume
        cyc(16); move_b(D{7}, Mem{kReqVolume});
    AT(0x48E84):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x48E88);
    AT(0x48E88):  // MOVE.W D7,req_pitch
        cyc(16); move_w(D{7}, Mem{kReqPitch});
    AT(0x48E8E):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x48E92);
    AT(0x48E92):  // MOVE.W D7,req_duration
        cyc(16); move_w(D{7}, Mem{kReqDuration});
    AT(0x48E98):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x48E9C);
    AT(0x48E9C):  // MOVE.W D7,req_pitch_step
        cyc(16); move_w(D{7}, Mem{kReqPitchStep});
    // Duration 0 asks for nothing.
    AT(0x48EA2):  // TST.W req_duration
        cyc(16); tst(mem_read16(kReqDuration), 2);
    AT(0x48EA8):  // BEQ.S $48EAE
        cyc(10); if (cc_eq()) GOTO(0x48EAE);
    AT(0x48EAA):  // BRA.W $48F10
        cyc(10); JUMP(kToneTail);
    AT(0x48EAE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $6D: priority, volume, pitch, duration; a tone whose volume falls to 0 over
// the duration. The kind goes on the stack; the operands are read here for all
// three fading statements.
// range $48EB8-$48F08
void op_play_tone_fade() {
    switch (cpu.pc) {
    AT(0x48EB8):  // MOVE.W #1,-(A7)
        cyc(12); cpu.a[7] -= 2; move_w(1, Mem{cpu.a[7]});
    AT(0x48EBC):  // MOVE.W -14(A6),req_owner
        cyc(20); move_w(mem_read16(cpu.a[6] + kObjectId), Mem{kReqOwner});
    AT(0x48EC4):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x48EC8);
    AT(0x48EC8):  // MOVE.B D7,req_priority
        cyc(16); move_b(D{7}, Mem{kReqPriority});
    AT(0x48ECE):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x48ED2);
    AT(0x48ED2):  // MOVE.B D7,req_volume
        cyc(16); move_b(D{7}, Mem{kReqVolume});
    AT(0x48ED8):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x48EDC);
    AT(0x48EDC):  // MOVE.W D7,req_pitch
        cyc(16); move_w(D{7}, Mem{kReqPitch});
    AT(0x48EE2):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x48EE6);
    AT(0x48EE6):  // MOVE.W D7,req_duration
        cyc(16); move_w(D{7}, Mem{kReqDuration});
    AT(0x48EEC):  // BNE.W $48F60
        cyc(10); if (cc_ne()) JUMP(kFadeTail);
    // Duration 0 asks for nothing.
    AT(0x48EF0):  // ADDQ.L #2,A7
        cyc(8); cpu.a[7] += 2;
    AT(0x48EF2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $6E: as $6D, a noise. Behind it, the end of the constant tone.
// range $48F08-$48F58
void op_play_noise_fade() {
    switch (cpu.pc) {
    AT(0x48F08):  // MOVE.W #2,-(A7)
        cyc(12); cpu.a[7] -= 2; move_w(2, Mem{cpu.a[7]});
    AT(0x48F0C):  // BRA.W $48EBC
        cyc(10); JUMP(kFadeOperands);
    AT(0x48F10):  // CLR.W req_volume_step
        cyc(20); move_w(0, Mem{kReqVolumeStep});
    AT(0x48F16):  // MOVE.B #1,req_kind
        cyc(20); move_b(1, Mem{kReqKind});
    AT(0x48F1E):  // BSR.W snd_slot_alloc
        cyc(18); CALL(kSndSlotAlloc, 0x48F22);
    AT(0x48F22):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $6C: as $6D, a noise of the second kind. Behind it, the end of the three
// fading statements: the step s = volume x 256 / duration (at least 1), taken
// off each frame, and the kind from the stack.
// range $48F58-$48FA8
void op_play_noise_fade_alt() {
    switch (cpu.pc) {
    AT(0x48F58):  // MOVE.W #3,-(A7)
        cyc(12); cpu.a[7] -= 2; move_w(3, Mem{cpu.a[7]});
    AT(0x48F5C):  // BRA.W $48EBC
        cyc(10); JUMP(kFadeOperands);
    AT(0x48F60):  // CLR.W req_pitch_step
        cyc(20); move_w(0, Mem{kReqPitchStep});
    AT(0x48F66):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x48F68):  // MOVE.B req_volume,D0
        cyc(16); move_b(mem_read8(kReqVolume), D{0});
    AT(0x48F6E):  // LSL.L #8,D0
        cyc(24); lsl_l(8, D{0});
    AT(0x48F70):  // DIVU req_duration,D0
        cyc(156); DIVU_W(0, mem_read16(kReqDuration), 0x48F70);
    AT(0x48F76):  // BNE.S $48F7A
        cyc(10); if (cc_ne()) GOTO(0x48F7A);
    AT(0x48F78):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x48F7A):  // NEG.W D0
        cyc(4); set_word(cpu.d[0], m68k_sub(cpu.d[0], 0, 2));
    AT(0x48F7C):  // MOVE.W D0,req_volume_step
        cyc(16); move_w(D{0}, Mem{kReqVolumeStep});
    AT(0x48F82):  // MOVE.W (A7)+,D0
        cyc(8); move_w(mem_read16(cpu.a[7]), D{0}); cpu.a[7] += 2;
    AT(0x48F84):  // MOVE.B D0,req_kind
        cyc(16); move_b(D{0}, Mem{kReqKind});
    AT(0x48F8A):  // BSR.W snd_slot_alloc
        cyc(18); CALL(kSndSlotAlloc, 0x48F8E);
    AT(0x48F8E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $9D: sound number, priority, volume, repeats, rate index (0 = the sample's
// own); a sample of the current object's script.
// range $48FA8-$49038
void op_play_sample() {
    switch (cpu.pc) {
    AT(0x48FA8):  // CLR.B use_main_resources
        cyc(20); move_b(0, Mem{kUseMainResources});
    AT(0x48FAE):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x48FB2);
    AT(0x48FB2):  // MOVE.W D7,-(A7)
        cyc(8); cpu.a[7] -= 2; move_w(D{7}, Mem{cpu.a[7]});
    AT(0x48FB4):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x48FB8);
    AT(0x48FB8):  // MOVE.B D7,req_priority
        cyc(16); move_b(D{7}, Mem{kReqPriority});
    AT(0x48FBE):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x48FC2);
    AT(0x48FC2):  // MOVE.B D7,req_volume
        cyc(16); move_b(D{7}, Mem{kReqVolume});
    AT(0x48FC8):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x48FCC);
    AT(0x48FCC):  // MOVE.W D7,sample_req_repeats
        cyc(16); move_w(D{7}, Mem{kSampleReqRepeats});
    AT(0x48FD2):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x48FD6);
    AT(0x48FD6):  // MOVE.B D7,sample_req_rate
        cyc(16); move_b(D{7}, Mem{kSampleReqRate});
    AT(0x48FDC):  // MOVE.W (A7)+,D7
        cyc(8); move_w(mem_read16(cpu.a[7]), D{7}); cpu.a[7] += 2;
    AT(0x48FDE):  // BSR.W snd_find_resource
        cyc(18); CALL(kSndFindResource, 0x48FE2);
    // Only a sample of kind 1 or 2 plays, and only one of two bytes or more:
    // a shorter one would give Paula a length of 0, which plays 65,536 words.
    AT(0x48FE2):  // MOVE.B (A0),D0
        cyc(8); move_b(mem_read8(cpu.a[0] + kSoundKind), D{0});
    AT(0x48FE4):  // SUBQ.B #1,D0
        cyc(4); sub_b(1, D{0});
    AT(0x48FE6):  // CMPI.B #1,D0
        cyc(8); cmp(1, cpu.d[0], 1);
    AT(0x48FEA):  // BHI.S $4902E
        cyc(10); if (cc_hi()) GOTO(0x4902E);
    AT(0x48FEC):  // MOVE.L 2(A0),D0
        cyc(16); move_l(mem_read32(cpu.a[0] + kSoundSize), D{0});
    AT(0x48FF0):  // MOVEQ #16,D1
        cyc(4); move_l(kSoundHeaderSize, D{1});
    AT(0x48FF2):  // SUB.L D1,D0
        cyc(8); sub_l(D{1}, D{0});
    AT(0x48FF4):  // MOVEQ #2,D1
        cyc(4); move_l(2, D{1});
    AT(0x48FF6):  // CMP.L D1,D0
        cyc(6); cmp(cpu.d[1], cpu.d[0], 4);
    AT(0x48FF8):  // BLT.S $4902E
        cyc(10); if (cc_lt()) GOTO(0x4902E);
    AT(0x48FFA):  // TST.B sample_req_rate
        cyc(16); tst(mem_read8(kSampleReqRate), 1);
    AT(0x49000):  // BNE.S $4900A
        cyc(10); if (cc_ne()) GOTO(0x4900A);
    AT(0x49002):  // MOVE.B 1(A0),sample_req_rate
        cyc(24); move_b(mem_read8(cpu.a[0] + kSoundDefaultRate), Mem{kSampleReqRate});
    AT(0x4900A):  // MOVE.L D0,sample_req_length
        cyc(20); move_l(D{0}, Mem{kSampleReqLength});
    AT(0x49010):  // LEA 16(A0),A1
        cyc(8); cpu.a[1] = cpu.a[0] + kSoundHeaderSize;
    AT(0x49014):  // MOVE.L A1,sample_req_data
        cyc(20); move_l(A{1}, Mem{kSampleReqData});
    AT(0x4901A):  // MOVE.B #$80,req_kind
        cyc(20); move_b(0x80, Mem{kReqKind});
    AT(0x49022):  // TST.B $47C5A
        cyc(16); tst(mem_read8(kMachineVariant), 1);
    AT(0x49028):  // BEQ.S $49030
        cyc(10); if (cc_eq()) GOTO(0x49030);
    AT(0x4902A):  // BSR.W snd_slot_alloc
        cyc(18); CALL(kSndSlotAlloc, 0x4902E);
    AT(0x4902E):  // RTS
        cyc(16); RTS();
    // The three-slot machine starts the sample without the allocator.
    AT(0x49030):  // BSR.W snd_sample_start
        cyc(18); CALL(kSndSampleStart, 0x49034);
    AT(0x49034):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $9E: as $9D with the main script's sounds.
// range $49038-$49048
void op_play_main_sample() {
    switch (cpu.pc) {
    AT(0x49038):  // MOVE.B #1,use_main_resources
        cyc(20); move_b(1, Mem{kUseMainResources});
    AT(0x49040):  // BRA.W $48FAE
        cyc(10); JUMP(kSampleOperands);
    BAD_ENTRY();
    }
}

// $A1: the samples of all channels stop.
// range $49048-$49058
void op_stop_sounds() {
    switch (cpu.pc) {
    AT(0x49048):  // BSR.W snd_stop_all
        cyc(18); CALL(kSndStopAll, 0x4904C);
    AT(0x4904C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $D3: four operands evaluated, nothing else.
// range $49058-$49070
void op_discard_four() {
    switch (cpu.pc) {
    AT(0x49058):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x4905C);
    AT(0x4905C):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x49060);
    AT(0x49060):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x49064);
    AT(0x49064):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x49068);
    AT(0x49068):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $D5: spare_sound_word := the operand.
// range $49070-$49080
void op_set_spare_sound_word() {
    switch (cpu.pc) {
    AT(0x49070):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x49074);
    AT(0x49074):  // MOVE.W D7,spare_sound_word
        cyc(16); move_w(D{7}, Mem{kSpareSoundWord});
    AT(0x4907A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
