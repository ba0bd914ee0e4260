// The sample player: a sample set up on the channel of the slot the allocator
// chose, its DMA switched on three vertical blanks later by the voice restart,
// its passes counted by the level-4 server, and the stops.
#include "game/platform/platform.h"
#include "game/sound/sound.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kSndSampleStart == 0x49916 && kSndSampleStartEnd == 0x49996);
static_assert(kSndSampleProgram == 0x49996 && kSndSampleProgramEnd == 0x49A26);
static_assert(kSndSampleStop == 0x49A26 && kSndSampleStopEnd == 0x49A66);
static_assert(kSndStopAll == 0x49A66 && kSndStopAllEnd == 0x49A96);
static_assert(kSndAudioInterrupt == 0x49092 && kSndAudioInterruptEnd == 0x49102);
static_assert(kSndSampleRepeat == 0x49A96 && kSndSampleRepeatEnd == 0x49AD6);

namespace {
constexpr uint16_t kAllRegisters = 0x7FFF;  // D0-D7/A0-A6
}  // namespace

// A3 = the chosen SoundSlot; input in sample_request and sound_request.
// Every register is kept. While the music owns the channels nothing happens.
// range $49916-$49996
void snd_sample_start() {
    switch (cpu.pc) {
    AT(0x49916):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(kAllRegisters);
    AT(0x4991A):  // TST.B $47D9C
        cyc(16); tst(mem_read8(kMusicPlaying), 1);
    AT(0x49920):  // BNE.S $4997C
        cyc(10); if (cc_ne()) GOTO(0x4997C);
    // The channel is the slot's index; anything but one of the four slots
    // plays nothing.
    AT(0x49922):  // MOVE.L A3,D3
        cyc(4); move_l(A{3}, D{3});
    AT(0x49924):  // SUBI.L #sound_slots,D3
        cyc(16); sub_l(kSoundSlots, D{3});
    AT(0x4992A):  // CMPI.L #$30,D3
        cyc(14); cmp(3 * kSlotSize, cpu.d[3], 4);
    AT(0x49930):  // BHI.S $4997C
        cyc(10); if (cc_hi()) GOTO(0x4997C);
    AT(0x49932):  // MOVE.B D3,D0
        cyc(4); move_b(D{3}, D{0});
    AT(0x49934):  // ANDI.B #$0F,D0
        cyc(8); move_b(cpu.d[0] & 0x0F, D{0});
    AT(0x49938):  // BNE.S $4997C
        cyc(10); if (cc_ne()) GOTO(0x4997C);
    AT(0x4993A):  // LSR.L #4,D3
        cyc(16); cpu.d[3] = m68k_shift_right(cpu.d[3], 4, 4);
    AT(0x4993C):  // MOVE.B req_priority,1(A3)
        cyc(24); move_b(mem_read8(kReqPriority), Mem{cpu.a[3] + kSlotPriority});
    AT(0x49944):  // MOVEA.L sample_req_data,A1
        cyc(20); cpu.a[1] = mem_read32(kSampleReqData);
    AT(0x4994A):  // MOVE.W sample_req_repeats,D0
        cyc(16); move_w(mem_read16(kSampleReqRepeats), D{0});
    AT(0x49950):  // MOVE.L sample_req_length,D1
        cyc(20); move_l(mem_read32(kSampleReqLength), D{1});
    AT(0x49956):  // MOVEQ #0,D4
        cyc(4); move_l(0, D{4});
    AT(0x49958):  // MOVE.B req_volume,D4
        cyc(16); move_b(mem_read8(kReqVolume), D{4});
    // Rate indices outside 1-19 play at 10.
    AT(0x4995E):  // MOVE.B sample_req_rate,D2
        cyc(16); move_b(mem_read8(kSampleReqRate), D{2});
    AT(0x49964):  // EXT.W D2
        cyc(4); move_w(sext8(cpu.d[2]), D{2});
    AT(0x49966):  // EXT.L D2
        cyc(4); move_l(sext16(cpu.d[2]), D{2});
    AT(0x49968):  // MOVEQ #1,D5
        cyc(4); move_l(1, D{5});
    AT(0x4996A):  // CMP.L D5,D2
        cyc(6); cmp(cpu.d[5], cpu.d[2], 4);
    AT(0x4996C):  // BLT.S $49974
        cyc(10); if (cc_lt()) GOTO(0x49974);
    AT(0x4996E):  // MOVEQ #19,D5
        cyc(4); move_l(19, D{5});
    AT(0x49970):  // CMP.L D5,D2
        cyc(6); cmp(cpu.d[5], cpu.d[2], 4);
    AT(0x49972):  // BLE.S $49976
        cyc(10); if (cc_le()) GOTO(0x49976);
    AT(0x49974):  // MOVEQ #10,D2
        cyc(4); move_l(10, D{2});
    AT(0x49976):  // JSR snd_sample_program
        cyc(20); CALL(kSndSampleProgram, 0x4997C);
    AT(0x4997C):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(kAllRegisters);
    AT(0x49980):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// D0 = repeat count, D1 = length in bytes, D2 = rate index 1-19, D3 = channel,
// D4 = volume byte, A1 = the sample data. Every register is kept. The channel
// is set up with its DMA and its interrupt off, the interrupt mask at 7.
// range $49996-$49A26
void snd_sample_program() {
    switch (cpu.pc) {
    AT(0x49996):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(kAllRegisters);
    AT(0x4999A):  // MOVE.W D0,D5
        cyc(4); move_w(D{0}, D{5});
    EXEC_CALL(0x4999C, lvo::kSuperState)
    AT(0x499A8):  // MOVE.L D0,$47D04
        cyc(20); move_l(D{0}, Mem{kSuperStackSave});
    AT(0x499AE):  // MOVE SR,-(A7)
        cyc(14); push_sr();
    AT(0x499B0):  // ORI.W #$0700,SR
        cyc(20); ori_to_sr(0x0700);
    // Whatever the channel played stops.
    AT(0x499B4):  // MOVEQ #0,D6
        cyc(4); move_l(0, D{6});
    AT(0x499B6):  // BSET D3,D6
        cyc(8); bset(D{3}, D{6});
    AT(0x499B8):  // MOVE.W D6,$DFF096
        CHECK_IO(0x499B8);
        cyc(16); move_w(D{6}, Mem{kDmacon});
    AT(0x499BE):  // MOVE.W D3,D7
        cyc(4); move_w(D{3}, D{7});
    AT(0x499C0):  // LSL.W #4,D7
        cyc(14); lsl_w(4, D{7});
    AT(0x499C2):  // LEA $DFF0A0,A0
        cyc(12); cpu.a[0] = kAud0;
    AT(0x499C8):  // ADDA.W D7,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[7]);
    // Volume: half the byte plus 1, at most 100.
    AT(0x499CA):  // ANDI.W #$FF,D4
        cyc(8); move_w(cpu.d[4] & 0xFF, D{4});
    AT(0x499CE):  // LSR.W #1,D4
        cyc(8); lsr_w(1, D{4});
    AT(0x499D0):  // ADDQ.W #1,D4
        cyc(4); add_w(1, D{4});
    AT(0x499D2):  // MOVEQ #100,D0
        cyc(4); move_l(100, D{0});
    AT(0x499D4):  // CMP.W D0,D4
        cyc(4); cmp(cpu.d[0], cpu.d[4], 2);
    AT(0x499D6):  // BLS.S $499DA
        cyc(10); if (cc_ls()) GOTO(0x499DA);
    AT(0x499D8):  // MOVE.W D0,D4
        cyc(4); move_w(D{0}, D{4});
    AT(0x499DA):  // MOVE.W D4,8(A0)
        CHECK_IO(0x499DA);
        cyc(12); move_w(D{4}, Mem{cpu.a[0] + kAudVol});
    AT(0x499DE):  // LEA sample_rate_periods(PC),A2
        cyc(8); cpu.a[2] = kSampleRatePeriods;
    AT(0x499E2):  // ADD.W D2,D2
        cyc(4); add_w(D{2}, D{2});
    AT(0x499E4):  // MOVE.W 0(A2,D2.W),6(A0)
        CHECK_IO(0x499E4);
        cyc(22); move_w(mem_read16(cpu.a[2] + sext16(cpu.d[2])), Mem{cpu.a[0] + kAudPer});
    AT(0x499EA):  // MOVE.L A1,(A0)
        CHECK_IO(0x499EA);
        cyc(12); move_l(A{1}, Mem{cpu.a[0] + kAudLc});
    AT(0x499EC):  // LSR.L #1,D1
        cyc(10); cpu.d[1] = m68k_shift_right(cpu.d[1], 1, 4);
    AT(0x499EE):  // MOVE.W D1,4(A0)
        CHECK_IO(0x499EE);
        cyc(12); move_w(D{1}, Mem{cpu.a[0] + kAudLen});
    // The voice entry: passes + 1, kind $80 with the three-frame countdown.
    AT(0x499F2):  // LEA voice_table(PC),A2
        cyc(8); cpu.a[2] = kVoiceTable;
    AT(0x499F6):  // ADDA.W D7,A2
        cyc(8); cpu.a[2] += sext16(cpu.d[7]);
    AT(0x499F8):  // ADDQ.W #1,D5
        cyc(4); add_w(1, D{5});
    AT(0x499FA):  // MOVE.W D5,2(A2)
        cyc(12); move_w(D{5}, Mem{cpu.a[2] + kVoiceRepeats});
    AT(0x499FE):  // MOVE.W #$8003,(A2)
        cyc(12); move_w(0x8003, Mem{cpu.a[2] + kVoiceKind});
    AT(0x49A02):  // LSL.W #7,D6
        cyc(20); lsl_w(7, D{6});
    AT(0x49A04):  // MOVE.W D6,$DFF09A
        CHECK_IO(0x49A04);
        cyc(16); move_w(D{6}, Mem{kIntena});
    AT(0x49A0A):  // MOVE (A7)+,SR
        cyc(12); pop_sr();
    AT(0x49A0C):  // MOVE.L $47D04,D0
        cyc(20); move_l(mem_read32(kSuperStackSave), D{0});
    EXEC_CALL(0x49A12, lvo::kUserState)
    AT(0x49A1E):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(kAllRegisters);
    AT(0x49A22):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// D3 = channel, A3 = its SoundSlot: a sample there stops at once; a tone or
// noise is left alone. Every register is kept.
// range $49A26-$49A66
void snd_sample_stop() {
    switch (cpu.pc) {
    AT(0x49A26):  // MOVEM.L D0/A0,-(A7)
        movem_push(reg_d(0) | reg_a(0));
    AT(0x49A2A):  // LEA $4788C,A0
        cyc(12); cpu.a[0] = kVoiceTable;
    AT(0x49A30):  // MOVE.W D3,D0
        cyc(4); move_w(D{3}, D{0});
    AT(0x49A32):  // LSL.W #4,D0
        cyc(14); lsl_w(4, D{0});
    AT(0x49A34):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x49A36):  // TST.B (A0)
        cyc(8); tst(mem_read8(cpu.a[0] + kVoiceKind), 1);
    AT(0x49A38):  // BPL.S $49A56
        cyc(10); if (cc_pl()) GOTO(0x49A56);
    AT(0x49A3A):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0] + kVoiceKind});
    AT(0x49A3C):  // CLR.B 1(A3)
        cyc(16); move_b(0, Mem{cpu.a[3] + kSlotPriority});
    AT(0x49A40):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x49A42):  // BSET D3,D0
        cyc(8); bset(D{3}, D{0});
    AT(0x49A44):  // MOVE.W D0,$DFF096
        CHECK_IO(0x49A44);
        cyc(16); move_w(D{0}, Mem{kDmacon});
    AT(0x49A4A):  // MOVE.W #$0080,D0
        cyc(8); move_w(0x0080, D{0});
    AT(0x49A4E):  // LSL.W D3,D0
        cyc(6 + 2 * (cpu.d[3] & 63)); lsl_w(D{3}, D{0});
    AT(0x49A50):  // MOVE.W D0,$DFF09A
        CHECK_IO(0x49A50);
        cyc(16); move_w(D{0}, Mem{kIntena});
    AT(0x49A56):  // MOVEM.L (A7)+,D0/A0
        movem_pop(reg_d(0) | reg_a(0));
    AT(0x49A5A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The samples of all four channels stop; tones and noises play on.
// range $49A66-$49A96
void snd_stop_all() {
    switch (cpu.pc) {
    AT(0x49A66):  // MOVEM.L D3/A3,-(A7)
        movem_push(reg_d(3) | reg_a(3));
    AT(0x49A6A):  // LEA sound_slots,A3
        cyc(12); cpu.a[3] = kSoundSlots;
    AT(0x49A70):  // MOVEQ #0,D3
        cyc(4); move_l(0, D{3});
    AT(0x49A72):  // JSR snd_sample_stop
        cyc(20); CALL(kSndSampleStop, 0x49A78);
    AT(0x49A78):  // LEA 16(A3),A3
        cyc(8); cpu.a[3] += kSlotSize;
    AT(0x49A7C):  // ADDQ.W #1,D3
        cyc(4); add_w(1, D{3});
    AT(0x49A7E):  // CMPI.W #4,D3
        cyc(8); cmp(4, cpu.d[3], 2);
    AT(0x49A82):  // BNE.S $49A72
        cyc(10); if (cc_ne()) BACK_TO(0x49A72);
    AT(0x49A84):  // MOVEM.L (A7)+,D3/A3
        movem_pop(reg_d(3) | reg_a(3));
    AT(0x49A88):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The level-4 server: every channel whose audio interrupt is requested and
// enabled counts a pass, channel 0 first; then all four requests are cleared.
// range $49092-$49102
void snd_audio_interrupt() {
    constexpr uint16_t saved = reg_d(1) | reg_d(2) | reg_d(3) | reg_a(1) | reg_a(3);
    switch (cpu.pc) {
    AT(0x49092):  // MOVEM.L D1-D3/A1/A3,-(A7)
        movem_push(saved);
    AT(0x49096):  // MOVE.W $DFF01E,D2
        CHECK_IO(0x49096);
        cyc(16); move_w(mem_read16(kIntreqr), D{2});
    AT(0x4909C):  // AND.W $DFF01C,D2
        CHECK_IO(0x4909C);
        cyc(16); move_w(cpu.d[2] & mem_read16(kIntenar), D{2});
    AT(0x490A2):  // LSR.W #7,D2
        cyc(20); lsr_w(7, D{2});
    AT(0x490A4):  // LEA sound_slots,A3
        cyc(12); cpu.a[3] = kSoundSlots;
    AT(0x490AA):  // MOVEQ #0,D3
        cyc(4); move_l(0, D{3});
    AT(0x490AC):  // LSR.W #1,D2
        cyc(8); lsr_w(1, D{2});
    AT(0x490AE):  // BCC.S $490B6
        cyc(10); if (!cpu.flag_c) GOTO(0x490B6);
    AT(0x490B0):  // JSR snd_sample_repeat
        cyc(20); CALL(kSndSampleRepeat, 0x490B6);
    AT(0x490B6):  // LEA 16(A3),A3
        cyc(8); cpu.a[3] += kSlotSize;
    AT(0x490BA):  // ADDQ.W #1,D3
        cyc(4); add_w(1, D{3});
    AT(0x490BC):  // CMPI.W #4,D3
        cyc(8); cmp(4, cpu.d[3], 2);
    AT(0x490C0):  // BNE.S $490AC
        cyc(10); if (cc_ne()) BACK_TO(0x490AC);
    AT(0x490C2):  // MOVEM.L (A7)+,D1-D3/A1/A3
        movem_pop(saved);
    AT(0x490C6):  // MOVE.W #$0780,$DFF09C
        CHECK_IO(0x490C6);
        cyc(20); move_w(0x0780, Mem{kIntreq});
    AT(0x490CE):  // RTE
        cyc(20); RTE();
    BAD_ENTRY();
    }
}

// D3 = channel, A3 = its SoundSlot: one pass counted; at the last the sample
// is over. Changes D1 only.
// range $49A96-$49AD6
void snd_sample_repeat() {
    switch (cpu.pc) {
    AT(0x49A96):  // MOVE.L A0,-(A7)
        cyc(12); push_l(A{0});
    AT(0x49A98):  // LEA $4788C,A0
        cyc(12); cpu.a[0] = kVoiceTable;
    AT(0x49A9E):  // MOVE.W D3,D1
        cyc(4); move_w(D{3}, D{1});
    AT(0x49AA0):  // LSL.W #4,D1
        cyc(14); lsl_w(4, D{1});
    AT(0x49AA2):  // ADDA.W D1,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[1]);
    AT(0x49AA4):  // SUBQ.W #1,2(A0)
        cyc(16); sub_w(1, Mem{cpu.a[0] + kVoiceRepeats});
    AT(0x49AA8):  // BNE.S $49AC6
        cyc(10); if (cc_ne()) GOTO(0x49AC6);
    AT(0x49AAA):  // CLR.B 1(A3)
        cyc(16); move_b(0, Mem{cpu.a[3] + kSlotPriority});
    AT(0x49AAE):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0] + kVoiceKind});
    AT(0x49AB0):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x49AB2):  // BSET D3,D1
        cyc(8); bset(D{3}, D{1});
    AT(0x49AB4):  // MOVE.W D1,$DFF096
        CHECK_IO(0x49AB4);
        cyc(16); move_w(D{1}, Mem{kDmacon});
    AT(0x49ABA):  // MOVE.W #$0080,D1
        cyc(8); move_w(0x0080, D{1});
    AT(0x49ABE):  // LSL.W D3,D1
        cyc(6 + 2 * (cpu.d[3] & 63)); lsl_w(D{3}, D{1});
    AT(0x49AC0):  // MOVE.W D1,$DFF09A
        CHECK_IO(0x49AC0);
        cyc(16); move_w(D{1}, Mem{kIntena});
    AT(0x49AC6):  // MOVEA.L (A7)+,A0
        cyc(12); cpu.a[0] = m68k_pop32();
    AT(0x49AC8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
