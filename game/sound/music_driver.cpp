// The music driver's control: a song takes the channels and starts the timer
// chain, the stop gives them back, the master volume; and three routines that
// nothing calls (the resume after a pause and a channel-3 sample under the
// driver).
#include "game/platform/platform.h"
#include "game/sound/music.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kMusicDriverStart == 0x49B86 && kMusicDriverStartEnd == 0x49C86);
static_assert(kMusicDriverStop == 0x49C86 && kMusicDriverStopEnd == 0x49D26);
static_assert(kMusicDriverSetVolume == 0x49D26 && kMusicDriverSetVolumeEnd == 0x49D76);
static_assert(kMusicDriverResume == 0x49D76 && kMusicDriverResumeEnd == 0x49DD6);
static_assert(kMusicResumeSaved == 0x49DD6 && kMusicResumeSavedEnd == 0x49DF6);
static_assert(kMusicDriverPlayFreeChannel == 0x49DF6 && kMusicDriverPlayFreeChannelEnd == 0x49E96);

namespace {
constexpr uint32_t kAud3 = kAud0 + 0x30;
constexpr uint32_t kSlot3 = kAudioIrqSlots + 3 * kIrqSlotSize;
}  // namespace

// A1 = instrument table, D0 = tempo in wait units, A2 = the song's first event,
// D1 = master volume. Changes D0, A0 and A1.
// range $49B86-$49C86
void music_driver_start() {
    switch (cpu.pc) {
    AT(0x49B86):  // MOVE.L A1,driver_instruments
        cyc(20); move_l(A{1}, Mem{kDriverInstruments});
    AT(0x49B8C):  // MOVE.W D0,driver_tempo
        cyc(16); move_w(D{0}, Mem{kDriverTempo});
    AT(0x49B92):  // MOVE.L A2,driver_song_position
        cyc(20); move_l(A{2}, Mem{kDriverSongPosition});
    AT(0x49B98):  // MOVE.W D1,driver_master_volume
        cyc(16); move_w(D{1}, Mem{kDriverMasterVolume});
    EXEC_CALL(0x49B9E, lvo::kSuperState)
    AT(0x49BAA):  // MOVE.L D0,$47D04
        cyc(20); move_l(D{0}, Mem{kSuperStackSave});
    AT(0x49BB0):  // MOVE SR,-(A7)
        cyc(14); push_sr();
    AT(0x49BB2):  // ORI.W #$0700,SR
        cyc(20); ori_to_sr(0x0700);
    // All four channels fall silent and the effects let go of them.
    AT(0x49BB6):  // MOVE.W #$000F,$DFF096
        CHECK_IO(0x49BB6);
        cyc(16); move_w(0x000F, Mem{kDmacon});
    AT(0x49BBE):  // LEA $DFF0A0,A0
        cyc(12); cpu.a[0] = kAud0;
    AT(0x49BC4):  // CLR.W 8(A0)
        CHECK_IO(0x49BC4);
        cyc(16); move_w(0, Mem{cpu.a[0] + kAudVol});
    AT(0x49BC8):  // CLR.W $18(A0)
        CHECK_IO(0x49BC8);
        cyc(16); move_w(0, Mem{cpu.a[0] + 0x10 + kAudVol});
    AT(0x49BCC):  // CLR.W $28(A0)
        CHECK_IO(0x49BCC);
        cyc(16); move_w(0, Mem{cpu.a[0] + 0x20 + kAudVol});
    AT(0x49BD0):  // CLR.W $38(A0)
        CHECK_IO(0x49BD0);
        cyc(16); move_w(0, Mem{cpu.a[0] + 0x30 + kAudVol});
    AT(0x49BD4):  // LEA voice_table,A0
        cyc(12); cpu.a[0] = kVoiceTable;
    AT(0x49BDA):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0] + kVoiceKind});
    AT(0x49BDC):  // CLR.B $10(A0)
        cyc(16); move_b(0, Mem{cpu.a[0] + kVoiceEntrySize + kVoiceKind});
    AT(0x49BE0):  // CLR.B $20(A0)
        cyc(16); move_b(0, Mem{cpu.a[0] + 2 * kVoiceEntrySize + kVoiceKind});
    AT(0x49BE4):  // CLR.B $30(A0)
        cyc(16); move_b(0, Mem{cpu.a[0] + 3 * kVoiceEntrySize + kVoiceKind});
    AT(0x49BE8):  // MOVE.B #1,music_playing
        cyc(20); move_b(1, Mem{kMusicPlaying});
    // Every song starts as the first: no wait left, no running status and no
    // channel starts queued from the song before.
    AT(0x49BF0):  // CLR.W driver_wait
        cyc(20); move_w(0, Mem{kDriverWait});
    AT(0x49BF6):  // CLR.B running_status
        cyc(20); move_b(0, Mem{kRunningStatus});
    AT(0x49BFC):  // CLR.W pending_dmacon
        cyc(20); move_w(0, Mem{kPendingDmacon});
    AT(0x49C02):  // CLR.W pending_intena
        cyc(20); move_w(0, Mem{kPendingIntena});
    // A song started while another plays leaves the chain in its phase.
    AT(0x49C08):  // TST.B timer flag
        cyc(16); tst(mem_read8(kTimerFlag), 1);
    AT(0x49C0E):  // BMI.S $49C66
        cyc(10); if (cc_mi()) GOTO(0x49C66);
    AT(0x49C10):  // TST.B channel-3 flag
        cyc(16); tst(mem_read8(kCh3Flag), 1);
    AT(0x49C16):  // BMI.S $49C20
        cyc(10); if (cc_mi()) GOTO(0x49C20);
    AT(0x49C18):  // MOVE.L $70.W,saved_audio_vector
        cyc(28); move_l(mem_read32(kLevel4Vector), Mem{kSavedAudioVector});
    AT(0x49C20):  // MOVE.L #music_audio_interrupt,$70.W
        cyc(24); move_l(kMusicAudioInterrupt, Mem{kLevel4Vector});
    AT(0x49C28):  // ST timer flag
        cyc(20); mem_write8(kTimerFlag, 0xFF);
    AT(0x49C2E):  // MOVE.L #exter_server_node,timer_interrupt_node
        cyc(28); move_l(kServerNode, Mem{kTimerInterruptNode});
    AT(0x49C38):  // MOVEA.L timer_interrupt_node,A0
        cyc(20); cpu.a[0] = mem_read32(kTimerInterruptNode);
    AT(0x49C3E):  // MOVE.L #music_tick,$12(A0)
        cyc(24); move_l(kMusicTick, Mem{cpu.a[0] + kNodeCode});
    // Timer A: latch 4096 into the stopped counter, its interrupt on, started.
    AT(0x49C46):  // MOVE.B #$00,$BFD400
        CHECK_IO(0x49C46);
        cyc(20); move_b(0x00, Mem{kCiabTalo});
    AT(0x49C4E):  // MOVE.B #$10,$BFD500
        CHECK_IO(0x49C4E);
        cyc(20); move_b(0x10, Mem{kCiabTahi});
    AT(0x49C56):  // MOVE.B #$81,$BFDD00
        CHECK_IO(0x49C56);
        cyc(20); move_b(0x81, Mem{kCiabIcr});
    AT(0x49C5E):  // ORI.B #$01,$BFDE00
        CHECK_IO(0x49C5E);
        cyc(28); move_b(mem_read8(kCiabCra) | 0x01, Mem{kCiabCra});
    AT(0x49C66):  // MOVE (A7)+,SR
        cyc(12); pop_sr();
    AT(0x49C68):  // MOVE.L $47D04,D0
        cyc(20); move_l(mem_read32(kSuperStackSave), D{0});
    EXEC_CALL(0x49C6E, lvo::kUserState)
    AT(0x49C7A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// D0 low word: positive stops the music, negative the channel-3 sample, zero
// pauses. Nothing happens while neither flag is set.
// range $49C86-$49D26
void music_driver_stop() {
    switch (cpu.pc) {
    AT(0x49C86):  // TST.W driver_flags
        cyc(16); tst(mem_read16(kDriverFlags), 2);
    AT(0x49C8C):  // BNE.S $49C90
        cyc(10); if (cc_ne()) GOTO(0x49C90);
    AT(0x49C8E):  // RTS
        cyc(16); RTS();
    AT(0x49C90):  // TST.W D0
        cyc(4); tst(cpu.d[0], 2);
    AT(0x49C92):  // BMI.S $49CCC
        cyc(10); if (cc_mi()) GOTO(0x49CCC);
    AT(0x49C94):  // BEQ.S $49CF4
        cyc(10); if (cc_eq()) GOTO(0x49CF4);
    // The music stops. The timer flag goes first, so that a phase whose
    // interrupt is still pending does nothing.
    AT(0x49C96):  // CLR.B timer flag
        cyc(20); move_b(0, Mem{kTimerFlag});
    AT(0x49C9C):  // CLR.B music_playing
        cyc(20); move_b(0, Mem{kMusicPlaying});
    AT(0x49CA2):  // ANDI.B #$F6,$BFDE00
        CHECK_IO(0x49CA2);
        cyc(28); move_b(mem_read8(kCiabCra) & 0xF6, Mem{kCiabCra});
    AT(0x49CAA):  // MOVE.W #$0380,$DFF09A
        CHECK_IO(0x49CAA);
        cyc(20); move_w(0x0380, Mem{kIntena});
    AT(0x49CB2):  // MOVE.W #$0007,$DFF096
        CHECK_IO(0x49CB2);
        cyc(20); move_w(0x0007, Mem{kDmacon});
    AT(0x49CBA):  // TST.B channel-3 flag
        cyc(16); tst(mem_read8(kCh3Flag), 1);
    AT(0x49CC0):  // BNE.S $49CCA
        cyc(10); if (cc_ne()) GOTO(0x49CCA);
    AT(0x49CC2):  // MOVE.L saved_audio_vector,$70.W
        cyc(28); move_l(mem_read32(kSavedAudioVector), Mem{kLevel4Vector});
    AT(0x49CCA):  // RTS
        cyc(16); RTS();
    // The channel-3 sample stops.
    AT(0x49CCC):  // MOVE.W #$0400,$DFF09A
        CHECK_IO(0x49CCC);
        cyc(20); move_w(0x0400, Mem{kIntena});
    AT(0x49CD4):  // MOVE.W #$0008,$DFF096
        CHECK_IO(0x49CD4);
        cyc(20); move_w(0x0008, Mem{kDmacon});
    AT(0x49CDC):  // CLR.B channel-3 flag
        cyc(20); move_b(0, Mem{kCh3Flag});
    AT(0x49CE2):  // TST.B timer flag
        cyc(16); tst(mem_read8(kTimerFlag), 1);
    AT(0x49CE8):  // BNE.S $49CF2
        cyc(10); if (cc_ne()) GOTO(0x49CF2);
    AT(0x49CEA):  // MOVE.L saved_audio_vector,$70.W
        cyc(28); move_l(mem_read32(kSavedAudioVector), Mem{kLevel4Vector});
    AT(0x49CF2):  // RTS
        cyc(16); RTS();
    // The pause: the flags kept aside, the timer and all four channels off.
    AT(0x49CF4):  // MOVE.W driver_flags,driver_paused_flags
        cyc(28); move_w(mem_read16(kDriverFlags), Mem{kDriverPausedFlags});
    AT(0x49CFE):  // CLR.W driver_flags
        cyc(20); move_w(0, Mem{kDriverFlags});
    AT(0x49D04):  // ANDI.B #$F6,$BFDE00
        CHECK_IO(0x49D04);
        cyc(28); move_b(mem_read8(kCiabCra) & 0xF6, Mem{kCiabCra});
    AT(0x49D0C):  // MOVE.W #$0780,$DFF09A
        CHECK_IO(0x49D0C);
        cyc(20); move_w(0x0780, Mem{kIntena});
    AT(0x49D14):  // MOVE.W #$000F,$DFF096
        CHECK_IO(0x49D14);
        cyc(20); move_w(0x000F, Mem{kDmacon});
    AT(0x49D1C):  // MOVE.L saved_audio_vector,$70.W
        cyc(28); move_l(mem_read32(kSavedAudioVector), Mem{kLevel4Vector});
    AT(0x49D24):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// D0 = volume (at most 100): the master volume of channels 0 to 2 at once; a
// negative long sets channel 3's volume alone. Changes D0.
// range $49D26-$49D76
void music_driver_set_volume() {
    switch (cpu.pc) {
    AT(0x49D26):  // CMPI.W #100,D0
        cyc(8); cmp(100, cpu.d[0], 2);
    AT(0x49D2A):  // BLE.S $49D30
        cyc(10); if (cc_le()) GOTO(0x49D30);
    AT(0x49D2C):  // MOVE.W #100,D0
        cyc(8); move_w(100, D{0});
    AT(0x49D30):  // TST.L D0
        cyc(4); tst(cpu.d[0], 4);
    AT(0x49D32):  // BMI.S $49D4E
        cyc(10); if (cc_mi()) GOTO(0x49D4E);
    AT(0x49D34):  // MOVE.W D0,driver_master_volume
        cyc(16); move_w(D{0}, Mem{kDriverMasterVolume});
    AT(0x49D3A):  // LEA $DFF0A0,A0
        cyc(12); cpu.a[0] = kAud0;
    AT(0x49D40):  // MOVE.W D0,8(A0)
        CHECK_IO(0x49D40);
        cyc(12); move_w(D{0}, Mem{cpu.a[0] + kAudVol});
    AT(0x49D44):  // MOVE.W D0,$18(A0)
        CHECK_IO(0x49D44);
        cyc(12); move_w(D{0}, Mem{cpu.a[0] + 0x10 + kAudVol});
    AT(0x49D48):  // MOVE.W D0,$28(A0)
        CHECK_IO(0x49D48);
        cyc(12); move_w(D{0}, Mem{cpu.a[0] + 0x20 + kAudVol});
    AT(0x49D4C):  // RTS
        cyc(16); RTS();
    AT(0x49D4E):  // MOVE.W D0,$DFF0D8
        CHECK_IO(0x49D4E);
        cyc(16); move_w(D{0}, Mem{kAud3 + kAudVol});
    AT(0x49D54):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// After a pause: the driver's level-4 server again, channel 3 and timer A
// (one-shot, from the count the pause left) as the flags kept aside say.
// range $49D76-$49DD6
void music_driver_resume() {
    switch (cpu.pc) {
    AT(0x49D76):  // MOVE.L #music_audio_interrupt,$70.W
        cyc(24); move_l(kMusicAudioInterrupt, Mem{kLevel4Vector});
    AT(0x49D7E):  // TST.B driver_paused_flags
        cyc(16); tst(mem_read8(kDriverPausedFlags), 1);
    AT(0x49D84):  // BEQ.S $49D96
        cyc(10); if (cc_eq()) GOTO(0x49D96);
    AT(0x49D86):  // MOVE.W #$8400,$DFF09A
        CHECK_IO(0x49D86);
        cyc(20); move_w(0x8400, Mem{kIntena});
    AT(0x49D8E):  // MOVE.W #$8208,$DFF096
        CHECK_IO(0x49D8E);
        cyc(20); move_w(0x8208, Mem{kDmacon});
    AT(0x49D96):  // TST.B driver_paused_flags+1
        cyc(16); tst(mem_read8(kDriverPausedFlags + 1), 1);
    AT(0x49D9C):  // BEQ.S $49DA6
        cyc(10); if (cc_eq()) GOTO(0x49DA6);
    AT(0x49D9E):  // ORI.B #$09,$BFDE00
        CHECK_IO(0x49D9E);
        cyc(28); move_b(mem_read8(kCiabCra) | 0x09, Mem{kCiabCra});
    AT(0x49DA6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The resume with D0, A0 and A1 kept.
// range $49DD6-$49DF6
void music_resume_saved() {
    constexpr uint16_t saved = reg_d(0) | reg_a(0) | reg_a(1);
    switch (cpu.pc) {
    AT(0x49DD6):  // MOVEM.L D0/A0-A1,-(A7)
        movem_push(saved);
    AT(0x49DDA):  // JSR music_driver_resume
        cyc(20); CALL(kMusicDriverResume, 0x49DE0);
    AT(0x49DE0):  // MOVEM.L (A7)+,D0/A0-A1
        movem_pop(saved);
    AT(0x49DE4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A sample on channel 3 under the driver: A1 = data, D1 = length in words,
// D2 = rate index, D4 = twice the volume, D0 = repeats (negative: endless,
// with no interrupt). Changes A0, A3, D2, D3 and D4.
// range $49DF6-$49E96
void music_driver_play_free_channel() {
    switch (cpu.pc) {
    AT(0x49DF6):  // TST.B channel-3 flag
        cyc(16); tst(mem_read8(kCh3Flag), 1);
    AT(0x49DFC):  // BMI.S $49E1C
        cyc(10); if (cc_mi()) GOTO(0x49E1C);
    // The level-4 vector is kept aside only when the song has not done so.
    AT(0x49DFE):  // TST.B timer flag
        cyc(16); tst(mem_read8(kTimerFlag), 1);
    AT(0x49E04):  // BMI.S $49E0E
        cyc(10); if (cc_mi()) GOTO(0x49E0E);
    AT(0x49E06):  // MOVE.L $70.W,saved_audio_vector
        cyc(28); move_l(mem_read32(kLevel4Vector), Mem{kSavedAudioVector});
    AT(0x49E0E):  // MOVE.L #music_audio_interrupt,$70.W
        cyc(24); move_l(kMusicAudioInterrupt, Mem{kLevel4Vector});
    AT(0x49E16):  // ST channel-3 flag
        cyc(20); mem_write8(kCh3Flag, 0xFF);
    AT(0x49E1C):  // MOVE.W D0,ch3_repeats_left
        cyc(16); move_w(D{0}, Mem{kCh3RepeatsLeft});
    AT(0x49E22):  // LEA $DFF0D0,A0
        cyc(12); cpu.a[0] = kAud3;
    AT(0x49E28):  // MOVE.W #$0008,$DFF096
        CHECK_IO(0x49E28);
        cyc(20); move_w(0x0008, Mem{kDmacon});
    AT(0x49E30):  // MOVE.L A1,(A0)
        CHECK_IO(0x49E30);
        cyc(12); move_l(A{1}, Mem{cpu.a[0] + kAudLc});
    AT(0x49E32):  // MOVE.W D1,4(A0)
        CHECK_IO(0x49E32);
        cyc(12); move_w(D{1}, Mem{cpu.a[0] + kAudLen});
    AT(0x49E36):  // LEA sample_rate_periods,A3
        cyc(12); cpu.a[3] = kSampleRatePeriods;
    AT(0x49E3C):  // ADD.W D2,D2
        cyc(4); add_w(D{2}, D{2});
    AT(0x49E3E):  // MOVE.W 0(A3,D2.W),6(A0)
        CHECK_IO(0x49E3E);
        cyc(22); move_w(mem_read16(cpu.a[3] + sext16(cpu.d[2])), Mem{cpu.a[0] + kAudPer});
    AT(0x49E44):  // LSR.W #1,D4
        cyc(8); set_word(cpu.d[4], m68k_shift_right(cpu.d[4], 1, 2));
    AT(0x49E46):  // MOVE.W D4,8(A0)
        CHECK_IO(0x49E46);
        cyc(12); move_w(D{4}, Mem{cpu.a[0] + kAudVol});
    AT(0x49E4A):  // LEA audio_irq_slots+24,A3
        cyc(12); cpu.a[3] = kSlot3;
    AT(0x49E50):  // MOVE.L #music_irq_ch3_sample,4(A3)
        cyc(24); move_l(kMusicIrqCh3Sample, Mem{cpu.a[3] + kIrqCode});
    AT(0x49E58):  // MOVE.W #$0400,D3
        cyc(8); move_w(0x0400, D{3});
    AT(0x49E5C):  // TST.W D0
        cyc(4); tst(cpu.d[0], 2);
    AT(0x49E5E):  // BMI.S $49E64
        cyc(10); if (cc_mi()) GOTO(0x49E64);
    AT(0x49E60):  // ORI.W #$8000,D3
        cyc(8); move_w(cpu.d[3] | 0x8000, D{3});
    AT(0x49E64):  // MOVE.W D3,$DFF09A
        CHECK_IO(0x49E64);
        cyc(16); move_w(D{3}, Mem{kIntena});
    AT(0x49E6A):  // MOVE.W #$8208,$DFF096
        CHECK_IO(0x49E6A);
        cyc(20); move_w(0x8208, Mem{kDmacon});
    AT(0x49E72):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
