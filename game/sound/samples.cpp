// The sample player: a sample set up on the channel of the slot the allocator
// chose, its DMA switched on three vertical blanks later by the voice restart,
// its passes counted by the level-4 server, and the stops.
#include "game/platform/platform.h"
#include "game/sound/sound.h"
#include "machine/instr.h"

namespace {
constexpr uint16_t kAllRegisters = 0x7FFF;  // D0-D7/A0-A6
inline void lsl_w(int n, uint32_t count) { set_word(cpu.d[n], m68k_shift_left(cpu.d[n], count & 63, 2)); }
inline void lsr_w(int n, uint32_t count) { set_word(cpu.d[n], m68k_shift_right(cpu.d[n], count & 63, 2)); }
inline void bset_dd(int bit_reg, int n) { bset_d(n, static_cast<int>(cpu.d[bit_reg] & 31)); }
}  // namespace

// A3 = the chosen SoundSlot; input in sample_request and sound_request.
// Every register is kept. While the music owns the channels nothing happens.
// range $4919C-$49208
void snd_sample_start() {
    switch (cpu.pc) {
    AT(0x4919C):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(kAllRegisters);
    AT(0x491A0):  // TST.B $47D9C
        cyc(16); tst(mem_read8(kMusicPlaying), 1);
    AT(0x491A6):  // BNE.S $49202
        cyc(10); if (cc_ne()) GOTO(0x49202);
    // The channel is the slot's index; anything but one of the four slots
    // plays nothing.
    AT(0x491A8):  // MOVE.L A3,D3
        cyc(4); mov_d_l(3, cpu.a[3]);
    AT(0x491AA):  // SUBI.L #sound_slots,D3
        cyc(16); cpu.d[3] = m68k_sub(kSoundSlots, cpu.d[3], 4);
    AT(0x491B0):  // CMPI.L #$30,D3
        cyc(14); cmp(3 * kSlotSize, cpu.d[3], 4);
    AT(0x491B6):  // BHI.S $49202
        cyc(10); if (!cpu.flag_c && !cpu.flag_z) GOTO(0x49202);
    AT(0x491B8):  // MOVE.B D3,D0
        cyc(4); mov_d_b(0, cpu.d[3]);
    AT(0x491BA):  // ANDI.B #$0F,D0
        cyc(8); mov_d_b(0, cpu.d[0] & 0x0F);
    AT(0x491BE):  // BNE.S $49202
        cyc(10); if (cc_ne()) GOTO(0x49202);
    AT(0x491C0):  // LSR.L #4,D3
        cyc(16); cpu.d[3] = m68k_shift_right(cpu.d[3], 4, 4);
    AT(0x491C2):  // MOVE.B req_priority,1(A3)
        cyc(24); mov_m_b(cpu.a[3] + kSlotPriority, mem_read8(kReqPriority));
    AT(0x491CA):  // MOVEA.L sample_req_data,A1
        cyc(20); cpu.a[1] = mem_read32(kSampleReqData);
    AT(0x491D0):  // MOVE.W sample_req_repeats,D0
        cyc(16); mov_d_w(0, mem_read16(kSampleReqRepeats));
    AT(0x491D6):  // MOVE.L sample_req_length,D1
        cyc(20); mov_d_l(1, mem_read32(kSampleReqLength));
    AT(0x491DC):  // MOVEQ #0,D4
        cyc(4); mov_d_l(4, 0);
    AT(0x491DE):  // MOVE.B req_volume,D4
        cyc(16); mov_d_b(4, mem_read8(kReqVolume));
    // Rate indices outside 1-19 play at 10.
    AT(0x491E4):  // MOVE.B sample_req_rate,D2
        cyc(16); mov_d_b(2, mem_read8(kSampleReqRate));
    AT(0x491EA):  // EXT.W D2
        cyc(4); mov_d_w(2, sext8(cpu.d[2]));
    AT(0x491EC):  // EXT.L D2
        cyc(4); mov_d_l(2, sext16(cpu.d[2]));
    AT(0x491EE):  // MOVEQ #1,D5
        cyc(4); mov_d_l(5, 1);
    AT(0x491F0):  // CMP.L D5,D2
        cyc(6); cmp(cpu.d[5], cpu.d[2], 4);
    AT(0x491F2):  // BLT.S $491FA
        cyc(10); if (cc_lt()) GOTO(0x491FA);
    AT(0x491F4):  // MOVEQ #19,D5
        cyc(4); mov_d_l(5, 19);
    AT(0x491F6):  // CMP.L D5,D2
        cyc(6); cmp(cpu.d[5], cpu.d[2], 4);
    AT(0x491F8):  // BLE.S $491FC
        cyc(10); if (cc_le()) GOTO(0x491FC);
    AT(0x491FA):  // MOVEQ #10,D2
        cyc(4); mov_d_l(2, 10);
    AT(0x491FC):  // JSR snd_sample_program
        cyc(20); CALL(kSndSampleProgramPc, 0x49202);
    AT(0x49202):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(kAllRegisters);
    AT(0x49206):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// D0 = repeat count, D1 = length in bytes, D2 = rate index 1-19, D3 = channel,
// D4 = volume byte, A1 = the sample data. Every register is kept. The channel
// is set up with its DMA and its interrupt off, the interrupt mask at 7.
// range $49208-$492A6
void snd_sample_program() {
    switch (cpu.pc) {
    AT(0x49208):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(kAllRegisters);
    AT(0x4920C):  // MOVE.W D0,D5
        cyc(4); mov_d_w(5, cpu.d[0]);
    EXEC_CALL(0x4920E, lvo::kSuperState)
    AT(0x4921A):  // MOVE.L D0,$47D04
        cyc(20); mov_m_l(kSuperStackSave, cpu.d[0]);
    AT(0x49220):  // MOVE SR,-(A7)
        cyc(14); push_sr();
    AT(0x49222):  // ORI.W #$0700,SR
        cyc(20); ori_to_sr(0x0700);
    AT(0x49226):  // MOVEQ #0,D6
        cyc(4); mov_d_l(6, 0);
    AT(0x49228):  // BSET D3,D6
        cyc(8); bset_dd(3, 6);
    AT(0x4922A):  // MOVE.W D6,$DFF096
        CHECK_IO(0x4922A);
        cyc(16); mov_m_w(kDmacon, cpu.d[6]);
    AT(0x49230):  // MOVE.W D3,D7
        cyc(4); mov_d_w(7, cpu.d[3]);
    AT(0x49232):  // LSL.W #4,D7
        cyc(14); lsl_w(7, 4);
    AT(0x49234):  // LEA $DFF0A0,A0
        cyc(12); cpu.a[0] = kAud0;
    AT(0x4923A):  // ADDA.W D7,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[7]);
    // Volume: half the byte plus 1, at most 100.
    AT(0x4923C):  // ANDI.W #$FF,D4
        cyc(8); mov_d_w(4, cpu.d[4] & 0xFF);
    AT(0x49240):  // LSR.W #1,D4
        cyc(8); lsr_w(4, 1);
    AT(0x49242):  // ADDQ.W #1,D4
        cyc(4); set_word(cpu.d[4], m68k_add(1, cpu.d[4], 2));
    AT(0x49244):  // CMPI.W #100,D4
        cyc(8); cmp(100, cpu.d[4], 2);
    AT(0x49248):  // BLS.S $4924E
        cyc(10); if (cpu.flag_c || cpu.flag_z) GOTO(0x4924E);
    AT(0x4924A):  // MOVE.W #100,D4
        cyc(8); mov_d_w(4, 100);
    AT(0x4924E):  // MOVE.W D4,8(A0)
        CHECK_IO(0x4924E);
        cyc(12); mov_m_w(cpu.a[0] + kAudVol, cpu.d[4]);
    AT(0x49252):  // LEA sample_rate_periods,A2
        cyc(12); cpu.a[2] = kSampleRatePeriods;
    AT(0x49258):  // ADD.W D2,D2
        cyc(4); set_word(cpu.d[2], m68k_add(cpu.d[2], cpu.d[2], 2));
    AT(0x4925A):  // MOVE.W 0(A2,D2.W),6(A0)
        CHECK_IO(0x4925A);
        cyc(22); mov_m_w(cpu.a[0] + kAudPer, mem_read16(cpu.a[2] + sext16(cpu.d[2])));
    AT(0x49260):  // MOVE.L A1,(A0)
        CHECK_IO(0x49260);
        cyc(12); mov_m_l(cpu.a[0] + kAudLc, cpu.a[1]);
    AT(0x49262):  // LSR.L #1,D1
        cyc(10); cpu.d[1] = m68k_shift_right(cpu.d[1], 1, 4);
    AT(0x49264):  // MOVE.W D1,4(A0)
        CHECK_IO(0x49264);
        cyc(12); mov_m_w(cpu.a[0] + kAudLen, cpu.d[1]);
    AT(0x49268):  // LEA $4788C,A2
        cyc(12); cpu.a[2] = kVoiceTable;
    AT(0x4926E):  // ADDA.W D7,A2
        cyc(8); cpu.a[2] += sext16(cpu.d[7]);
    AT(0x49270):  // ADDQ.W #1,D5
        cyc(4); set_word(cpu.d[5], m68k_add(1, cpu.d[5], 2));
    AT(0x49272):  // MOVE.W D5,2(A2)
        cyc(12); mov_m_w(cpu.a[2] + kVoiceRepeats, cpu.d[5]);
    AT(0x49276):  // MOVE.B #$80,(A2)
        cyc(12); mov_m_b(cpu.a[2] + kVoiceKind, 0x80);
    AT(0x4927A):  // MOVE.B #3,1(A2)
        cyc(16); mov_m_b(cpu.a[2] + kVoiceCountdown, 3);
    AT(0x49280):  // MOVE.W #$0080,D6
        cyc(8); mov_d_w(6, 0x0080);
    AT(0x49284):  // LSL.W D3,D6
        cyc(6 + 2 * (cpu.d[3] & 63)); lsl_w(6, cpu.d[3]);
    AT(0x49286):  // MOVE.W D6,$DFF09A
        CHECK_IO(0x49286);
        cyc(16); mov_m_w(kIntena, cpu.d[6]);
    AT(0x4928C):  // MOVE (A7)+,SR
        cyc(12); pop_sr();
    AT(0x4928E):  // MOVE.L $47D04,D0
        cyc(20); mov_d_l(0, mem_read32(kSuperStackSave));
    EXEC_CALL(0x49294, lvo::kUserState)
    AT(0x492A0):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(kAllRegisters);
    AT(0x492A4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// D3 = channel, A3 = its SoundSlot: a sample there stops at once; a tone or
// noise is left alone. Every register is kept.
// range $492A6-$492DC
void snd_sample_stop() {
    switch (cpu.pc) {
    AT(0x492A6):  // MOVEM.L D0/A0,-(A7)
        movem_push(reg_d(0) | reg_a(0));
    AT(0x492AA):  // LEA $4788C,A0
        cyc(12); cpu.a[0] = kVoiceTable;
    AT(0x492B0):  // MOVE.W D3,D0
        cyc(4); mov_d_w(0, cpu.d[3]);
    AT(0x492B2):  // LSL.W #4,D0
        cyc(14); lsl_w(0, 4);
    AT(0x492B4):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x492B6):  // TST.B (A0)
        cyc(8); tst(mem_read8(cpu.a[0] + kVoiceKind), 1);
    AT(0x492B8):  // BPL.S $492D6
        cyc(10); if (cc_pl()) GOTO(0x492D6);
    AT(0x492BA):  // CLR.B (A0)
        cyc(12); mov_m_b(cpu.a[0] + kVoiceKind, 0);
    AT(0x492BC):  // CLR.B 1(A3)
        cyc(16); mov_m_b(cpu.a[3] + kSlotPriority, 0);
    AT(0x492C0):  // MOVEQ #0,D0
        cyc(4); mov_d_l(0, 0);
    AT(0x492C2):  // BSET D3,D0
        cyc(8); bset_dd(3, 0);
    AT(0x492C4):  // MOVE.W D0,$DFF096
        CHECK_IO(0x492C4);
        cyc(16); mov_m_w(kDmacon, cpu.d[0]);
    AT(0x492CA):  // MOVE.W #$0080,D0
        cyc(8); mov_d_w(0, 0x0080);
    AT(0x492CE):  // LSL.W D3,D0
        cyc(6 + 2 * (cpu.d[3] & 63)); lsl_w(0, cpu.d[3]);
    AT(0x492D0):  // MOVE.W D0,$DFF09A
        CHECK_IO(0x492D0);
        cyc(16); mov_m_w(kIntena, cpu.d[0]);
    AT(0x492D6):  // MOVEM.L (A7)+,D0/A0
        movem_pop(reg_d(0) | reg_a(0));
    AT(0x492DA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The samples of all four channels stop; tones and noises play on.
// range $492DC-$49300
void snd_stop_all() {
    switch (cpu.pc) {
    AT(0x492DC):  // MOVEM.L D3/A3,-(A7)
        movem_push(reg_d(3) | reg_a(3));
    AT(0x492E0):  // LEA sound_slots,A3
        cyc(12); cpu.a[3] = kSoundSlots;
    AT(0x492E6):  // MOVEQ #0,D3
        cyc(4); mov_d_l(3, 0);
    AT(0x492E8):  // JSR snd_sample_stop
        cyc(20); CALL(kSndSampleStopPc, 0x492EE);
    AT(0x492EE):  // LEA 16(A3),A3
        cyc(8); cpu.a[3] += kSlotSize;
    AT(0x492F2):  // ADDQ.W #1,D3
        cyc(4); set_word(cpu.d[3], m68k_add(1, cpu.d[3], 2));
    AT(0x492F4):  // CMPI.W #4,D3
        cyc(8); cmp(4, cpu.d[3], 2);
    AT(0x492F8):  // BNE.S $492E8
        cyc(10); if (cc_ne()) BACK_TO(0x492E8);
    AT(0x492FA):  // MOVEM.L (A7)+,D3/A3
        movem_pop(reg_d(3) | reg_a(3));
    AT(0x492FE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The level-4 server: every channel whose audio interrupt is requested and
// enabled counts a pass, channel 0 first; then all four requests are cleared.
// range $49092-$490D0
void snd_audio_interrupt() {
    constexpr uint16_t saved = reg_d(1) | reg_d(2) | reg_d(3) | reg_a(1) | reg_a(3);
    switch (cpu.pc) {
    AT(0x49092):  // MOVEM.L D1-D3/A1/A3,-(A7)
        movem_push(saved);
    AT(0x49096):  // MOVE.W $DFF01E,D2
        CHECK_IO(0x49096);
        cyc(16); mov_d_w(2, mem_read16(kIntreqr));
    AT(0x4909C):  // AND.W $DFF01C,D2
        CHECK_IO(0x4909C);
        cyc(16); mov_d_w(2, cpu.d[2] & mem_read16(kIntenar));
    AT(0x490A2):  // LSR.W #7,D2
        cyc(20); lsr_w(2, 7);
    AT(0x490A4):  // LEA sound_slots,A3
        cyc(12); cpu.a[3] = kSoundSlots;
    AT(0x490AA):  // MOVEQ #0,D3
        cyc(4); mov_d_l(3, 0);
    AT(0x490AC):  // LSR.W #1,D2
        cyc(8); lsr_w(2, 1);
    AT(0x490AE):  // BCC.S $490B6
        cyc(10); if (!cpu.flag_c) GOTO(0x490B6);
    AT(0x490B0):  // JSR snd_sample_repeat
        cyc(20); CALL(kSndSampleRepeatPc, 0x490B6);
    AT(0x490B6):  // LEA 16(A3),A3
        cyc(8); cpu.a[3] += kSlotSize;
    AT(0x490BA):  // ADDQ.W #1,D3
        cyc(4); set_word(cpu.d[3], m68k_add(1, cpu.d[3], 2));
    AT(0x490BC):  // CMPI.W #4,D3
        cyc(8); cmp(4, cpu.d[3], 2);
    AT(0x490C0):  // BNE.S $490AC
        cyc(10); if (cc_ne()) BACK_TO(0x490AC);
    AT(0x490C2):  // MOVEM.L (A7)+,D1-D3/A1/A3
        movem_pop(saved);
    AT(0x490C6):  // MOVE.W #$0780,$DFF09C
        CHECK_IO(0x490C6);
        cyc(20); mov_m_w(kIntreq, 0x0780);
    AT(0x490CE):  // RTE
        cyc(20); RTE();
    BAD_ENTRY();
    }
}

// D3 = channel, A3 = its SoundSlot: one pass counted; at the last the sample
// is over. Changes D1 only.
// range $49300-$49334
void snd_sample_repeat() {
    switch (cpu.pc) {
    AT(0x49300):  // MOVE.L A0,-(A7)
        cyc(12); push_l(cpu.a[0]);
    AT(0x49302):  // LEA $4788C,A0
        cyc(12); cpu.a[0] = kVoiceTable;
    AT(0x49308):  // MOVE.W D3,D1
        cyc(4); mov_d_w(1, cpu.d[3]);
    AT(0x4930A):  // LSL.W #4,D1
        cyc(14); lsl_w(1, 4);
    AT(0x4930C):  // ADDA.W D1,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[1]);
    AT(0x4930E):  // SUBQ.W #1,2(A0)
        cyc(16); mem_write16(cpu.a[0] + kVoiceRepeats, m68k_sub(1, mem_read16(cpu.a[0] + kVoiceRepeats), 2));
    AT(0x49312):  // BNE.S $49330
        cyc(10); if (cc_ne()) GOTO(0x49330);
    AT(0x49314):  // CLR.B 1(A3)
        cyc(16); mov_m_b(cpu.a[3] + kSlotPriority, 0);
    AT(0x49318):  // CLR.B (A0)
        cyc(12); mov_m_b(cpu.a[0] + kVoiceKind, 0);
    AT(0x4931A):  // MOVEQ #0,D1
        cyc(4); mov_d_l(1, 0);
    AT(0x4931C):  // BSET D3,D1
        cyc(8); bset_dd(3, 1);
    AT(0x4931E):  // MOVE.W D1,$DFF096
        CHECK_IO(0x4931E);
        cyc(16); mov_m_w(kDmacon, cpu.d[1]);
    AT(0x49324):  // MOVE.W #$0080,D1
        cyc(8); mov_d_w(1, 0x0080);
    AT(0x49328):  // LSL.W D3,D1
        cyc(6 + 2 * (cpu.d[3] & 63)); lsl_w(1, cpu.d[3]);
    AT(0x4932A):  // MOVE.W D1,$DFF09A
        CHECK_IO(0x4932A);
        cyc(16); mov_m_w(kIntena, cpu.d[1]);
    AT(0x49330):  // MOVEA.L (A7)+,A0
        cyc(12); cpu.a[0] = m68k_pop32();
    AT(0x49332):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
