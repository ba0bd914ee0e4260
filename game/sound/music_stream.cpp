// The music event stream: the sequencer tick, which counts the wait down by
// the tempo and, when it is used up, reads delays and commands until the next
// delay; the four commands (loop, note, instrument, release) that the reader
// jumps to by the command's kind; and the player of the second song kind,
// which plays nothing.
//
// The reader keeps the song position in A0 and a count of the commands left
// for this tick on the stack. A song that never reaches a delay reads its
// events from the start once a tick: a tick that comes to a loop command
// after it has read from the song's start ends at that command, and the next
// tick goes on from it; a tick also ends after 48 events (kCommandsPerTick:
// a stream of more commands without a delay, or one that repeats a release
// without end) and the next goes on where it stopped. A well-formed song's
// moments are read whole, each in its own tick. A command on channel 3, or one
// whose bits 2 to 5 are not 0, is passed over with its parameters; so is an
// instrument number of 32 or more. A note's number plus transpose is held to
// 0-127, and a note or release on a channel without a sample is a note off.
#include "game/sound/music.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kMusicTick == 0x4A1A6 && kMusicTickEnd == 0x4A2A6);
static_assert(kMusicCmdLoop == 0x4A2A6 && kMusicCmdLoopEnd == 0x4A2D6);
static_assert(kMusicCmdNote == 0x4A2D6 && kMusicCmdNoteEnd == 0x4A396);
static_assert(kMusicCmdInstrument == 0x4A396 && kMusicCmdInstrumentEnd == 0x4A3D6);
static_assert(kMusicCmdRelease == 0x4A3D6 && kMusicCmdReleaseEnd == 0x4A426);
static_assert(kMusicStartAltPlayer == 0x4043C && kMusicStartAltPlayerEnd == 0x4043E);

namespace {

constexpr uint32_t kNextEvent = 0x4A1DC;     // in music_tick
constexpr uint32_t kReleaseTail = 0x4A248;   // in music_tick
constexpr uint32_t kTickEnd = 0x4A226;       // in music_tick
constexpr uint32_t kQueueStart = 0x49EE4;    // in music_timer_dma_phase
constexpr uint32_t kReleaseOff = 0x4A40A;    // in music_cmd_release
}  // namespace

// One sequencer tick. Keeps D0, and D1, D2, A0, A3, A5 and A6 while it reads.
// range $4A1A6-$4A2A6
void music_tick() {
    constexpr uint16_t saved = reg_d(1) | reg_d(2) | reg_a(0) | reg_a(3) | reg_a(5) | reg_a(6);
    switch (cpu.pc) {
    // A timer interrupt left pending across a stop runs nothing.
    AT(0x4A1A6):  // TST.B timer flag
        cyc(16); tst(mem_read8(kTimerFlag), 1);
    AT(0x4A1AC):  // BNE.S $4A1B0
        cyc(10); if (cc_ne()) GOTO(0x4A1B0);
    AT(0x4A1AE):  // RTS
        cyc(16); RTS();
    AT(0x4A1B0):  // MOVE.L D0,-(A7)
        cyc(12); push_l(D{0});
    // The wait counts down by the tempo; what is left below the tempo is
    // dropped when the events are read.
    AT(0x4A1B2):  // MOVE.W driver_wait,D0
        cyc(16); move_w(mem_read16(kDriverWait), D{0});
    AT(0x4A1B8):  // SUB.W driver_tempo,D0
        cyc(16); sub_w(mem_read16(kDriverTempo), D{0});
    AT(0x4A1BE):  // BLS.S $4A1C8
        cyc(10); if (cc_ls()) GOTO(0x4A1C8);
    AT(0x4A1C0):  // MOVE.W D0,driver_wait
        cyc(16); move_w(D{0}, Mem{kDriverWait});
    AT(0x4A1C6):  // BRA.S $4A232
        cyc(10); GOTO(0x4A232);
    AT(0x4A1C8):  // CLR.W driver_wait
        cyc(20); move_w(0, Mem{kDriverWait});
    AT(0x4A1CE):  // MOVEM.L D1-D2/A0/A3/A5-A6,-(A7)
        movem_push(saved);
    AT(0x4A1D2):  // MOVEA.L driver_song_position,A0
        cyc(20); cpu.a[0] = mem_read32(kDriverSongPosition);
    AT(0x4A1D8):  // MOVE.W #48,-(A7)
        cyc(12); cpu.a[7] -= 2; move_w(kCommandsPerTick, Mem{cpu.a[7]});
    // The next event; the commands come back here.
    AT(0x4A1DC):  // SUBQ.W #1,(A7)
        cyc(12); sub_w(1, Mem{cpu.a[7]});
    AT(0x4A1DE):  // BMI.S $4A226
        cyc(10); if (cc_mi()) GOTO(0x4A226);
    AT(0x4A1E0):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x4A1E2):  // MOVE.B (A0)+,D0
        cyc(8); move_b(mem_read8(cpu.a[0]), D{0}); cpu.a[0] += 1;
    AT(0x4A1E4):  // BMI.S $4A1F0
        cyc(10); if (cc_mi()) GOTO(0x4A1F0);
    // A parameter byte: the last command once more.
    AT(0x4A1E6):  // SUBQ.L #1,A0
        cyc(8); cpu.a[0] -= 1;
    AT(0x4A1E8):  // MOVE.B running_status,D0
        cyc(16); move_b(mem_read8(kRunningStatus), D{0});
    AT(0x4A1EE):  // BRA.S $4A1FE
        cyc(10); GOTO(0x4A1FE);
    AT(0x4A1F0):  // CMPI.B #$FF,D0
        cyc(8); cmp(0xFF, cpu.d[0], 1);
    AT(0x4A1F4):  // BNE.S $4A21A
        cyc(10); if (cc_ne()) GOTO(0x4A21A);
    AT(0x4A1F6):  // MOVE.B (A0)+,D0
        cyc(8); move_b(mem_read8(cpu.a[0]), D{0}); cpu.a[0] += 1;
    AT(0x4A1F8):  // MOVE.B D0,running_status
        cyc(16); move_b(D{0}, Mem{kRunningStatus});
    // The command's kind chooses the routine; $FF is a loop.
    AT(0x4A1FE):  // CMPI.B #$FF,D0
        cyc(8); cmp(0xFF, cpu.d[0], 1);
    AT(0x4A202):  // BNE.S $4A206
        cyc(10); if (cc_ne()) GOTO(0x4A206);
    AT(0x4A204):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x4A206):  // MOVE.W D0,D1
        cyc(4); move_w(D{0}, D{1});
    AT(0x4A208):  // ANDI.W #3,D1
        cyc(8); move_w(cpu.d[1] & 3, D{1});
    AT(0x4A20C):  // LSL.W #2,D1
        cyc(10); lsl_w(2, D{1});
    AT(0x4A20E):  // LEA music_command_table,A3
        cyc(12); cpu.a[3] = kMusicCommandTable;
    AT(0x4A214):  // MOVEA.L 0(A3,D1.W),A3
        cyc(18); cpu.a[3] = mem_read32(index_w(cpu.a[3], cpu.d[1], 0));
    AT(0x4A218):  // JMP (A3)
        cyc(8); JUMP(cpu.a[3]);
    // A delay: (b - $80) x 256 wait units; the tick ends.
    AT(0x4A21A):  // SUBI.B #$80,D0
        cyc(8); sub_b(0x80, D{0});
    AT(0x4A21E):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x4A220):  // MOVE.W D0,driver_wait
        cyc(16); move_w(D{0}, Mem{kDriverWait});
    AT(0x4A226):  // MOVE.L A0,driver_song_position
        cyc(20); move_l(A{0}, Mem{kDriverSongPosition});
    AT(0x4A22C):  // ADDQ.L #2,A7
        cyc(8); cpu.a[7] += 2;
    AT(0x4A22E):  // MOVEM.L (A7)+,D1-D2/A0/A3/A5-A6
        movem_pop(saved);
    AT(0x4A232):  // MOVE.L A0,-(A7)
        cyc(12); push_l(A{0});
    AT(0x4A234):  // MOVEA.L timer_interrupt_node,A0
        cyc(20); cpu.a[0] = mem_read32(kTimerInterruptNode);
    AT(0x4A23A):  // MOVE.L #music_timer_dma_phase,$12(A0)
        cyc(24); move_l(kMusicTimerDmaPhase, Mem{cpu.a[0] + kNodeCode});
    AT(0x4A242):  // MOVEA.L (A7)+,A0
        cyc(12); cpu.a[0] = m68k_pop32();
    AT(0x4A244):  // MOVE.L (A7)+,D0
        cyc(12); move_l(m68k_pop32(), D{0});
    AT(0x4A246):  // RTS
        cyc(16); RTS();
    // The release of a looped sample (A5 = the channel tables, D1 = channel
    // x 2, D0 = channel x 4, A6 = the sample): the tail after loop_end plays
    // once, started at once; a tail of less than a word only stops the channel.
    AT(0x4A248):  // MOVE.W 0(A5,D1.W),$DFF09A
        CHECK_IO(0x4A248);
        cyc(24); move_w(mem_read16(index_w(cpu.a[5], cpu.d[1], 0)), Mem{kIntena});
    AT(0x4A250):  // MOVE.W 42(A5,D1.W),$DFF096
        CHECK_IO(0x4A250);
        cyc(24); move_w(mem_read16(index_w(cpu.a[5], cpu.d[1], 42)), Mem{kDmacon});
    AT(0x4A258):  // MOVEQ #-16,D2
        cyc(4); move_l(0xFFFFFFF0u, D{2});
    AT(0x4A25A):  // ADD.L -14(A6),D2
        cyc(18); add_l(mem_read32(cpu.a[6] + kSampleSize), D{2});
    AT(0x4A25E):  // SUB.L -4(A6),D2
        cyc(18); sub_l(mem_read32(cpu.a[6] + kSampleLoopEnd), D{2});
    AT(0x4A262):  // BMI.S $4A2A0
        cyc(10); if (cc_mi()) GOTO(0x4A2A0);
    AT(0x4A264):  // LSR.L #1,D2
        cyc(10); cpu.d[2] = m68k_shift_right(cpu.d[2], 1, 4);
    AT(0x4A266):  // BEQ.S $4A2A0
        cyc(10); if (cc_eq()) GOTO(0x4A2A0);
    AT(0x4A268):  // LSL.W #2,D0
        cyc(10); lsl_w(2, D{0});
    AT(0x4A26A):  // LEA $DFF0A0,A3
        cyc(12); cpu.a[3] = kAud0;
    AT(0x4A270):  // ADDA.W D0,A3
        cyc(8); cpu.a[3] += sext16(cpu.d[0]);
    AT(0x4A272):  // MOVE.W D2,4(A3)
        CHECK_IO(0x4A272);
        cyc(12); move_w(D{2}, Mem{cpu.a[3] + kAudLen});
    AT(0x4A276):  // MOVE.L -4(A6),D2
        cyc(16); move_l(mem_read32(cpu.a[6] + kSampleLoopEnd), D{2});
    AT(0x4A27A):  // ADD.L A6,D2
        cyc(8); add_l(A{6}, D{2});
    AT(0x4A27C):  // MOVE.L D2,(A3)
        CHECK_IO(0x4A27C);
        cyc(12); move_l(D{2}, Mem{cpu.a[3] + kAudLc});
    AT(0x4A27E):  // MOVE.W D1,D0
        cyc(4); move_w(D{1}, D{0});
    AT(0x4A280):  // ADD.W D0,D0
        cyc(4); add_w(D{0}, D{0});
    AT(0x4A282):  // MOVEA.L 30(A5,D0.W),A3
        cyc(18); cpu.a[3] = mem_read32(index_w(cpu.a[5], cpu.d[0], 30));
    AT(0x4A286):  // MOVE.L 60(A5,D0.W),4(A3)
        cyc(26); move_l(mem_read32(index_w(cpu.a[5], cpu.d[0], 60)), Mem{cpu.a[3] + kIrqCode});
    AT(0x4A28C):  // MOVE.W 54(A5,D1.W),$DFF09A
        CHECK_IO(0x4A28C);
        cyc(24); move_w(mem_read16(index_w(cpu.a[5], cpu.d[1], 54)), Mem{kIntena});
    AT(0x4A294):  // MOVE.W 48(A5,D1.W),$DFF096
        CHECK_IO(0x4A294);
        cyc(24); move_w(mem_read16(index_w(cpu.a[5], cpu.d[1], 48)), Mem{kDmacon});
    AT(0x4A29C):  // BRA.W $4A1DC
        cyc(10); BACK_TO(0x4A1DC);
    AT(0x4A2A0):  // BRA.W $4A40A
        cyc(10); JUMP(kReleaseOff);
    BAD_ENTRY();
    }
}

// Kind 0: reading goes on at the song's start. The song position cell holds
// where the tick began until the tick ends; the first loop command puts the
// song's start there. A loop command that finds the start there (the tick
// began at the start, or has already been taken back to it) ends the tick at
// itself, so that the next tick reads it again: A0 back at its $FF, or, for
// one read by running status, which happens only at the song's start, left
// there.
// range $4A2A6-$4A2D6
void music_cmd_loop() {
    switch (cpu.pc) {
    AT(0x4A2A6):  // MOVEA.L music_song_start,A3
        cyc(20); cpu.a[3] = mem_read32(kMusicSongStart);
    AT(0x4A2AC):  // CMPA.L driver_song_position,A3
        cyc(22); cmp(mem_read32(kDriverSongPosition), cpu.a[3], 4);
    AT(0x4A2B2):  // BEQ.S $4A2C6
        cyc(10); if (cc_eq()) GOTO(0x4A2C6);
    AT(0x4A2B4):  // MOVE.L A3,driver_song_position
        cyc(20); move_l(A{3}, Mem{kDriverSongPosition});
    AT(0x4A2BA):  // CLR.B running_status
        cyc(20); move_b(0, Mem{kRunningStatus});
    AT(0x4A2C0):  // MOVEA.L A3,A0
        cyc(4); cpu.a[0] = cpu.a[3];
    AT(0x4A2C2):  // BRA.W $4A1DC
        cyc(10); JUMP(kNextEvent);
    AT(0x4A2C6):  // CMPA.L A3,A0
        cyc(6); cmp(cpu.a[3], cpu.a[0], 4);
    AT(0x4A2C8):  // BEQ.S $4A2CC
        cyc(10); if (cc_eq()) GOTO(0x4A2CC);
    AT(0x4A2CA):  // SUBQ.L #2,A0
        cyc(8); cpu.a[0] -= 2;
    AT(0x4A2CC):  // BRA.W $4A226
        cyc(10); JUMP(kTickEnd);
    BAD_ENTRY();
    }
}

// Kind 1: note number and velocity. The channel falls silent; velocity 0 is a
// note off, else the sample, length, period and volume are set and the start
// is queued.
// range $4A2D6-$4A396
void music_cmd_note() {
    switch (cpu.pc) {
    AT(0x4A2D6):  // MOVEQ #$3C,D1
        cyc(4); move_l(0x3C, D{1});
    AT(0x4A2D8):  // AND.W D0,D1
        cyc(4); move_w(cpu.d[1] & cpu.d[0], D{1});
    AT(0x4A2DA):  // BNE.S $4A30A
        cyc(10); if (cc_ne()) GOTO(0x4A30A);
    AT(0x4A2DC):  // CMPI.B #$C0,D0
        cyc(8); cmp(0xC0, cpu.d[0], 1);
    AT(0x4A2E0):  // BCC.S $4A30A
        cyc(10); if (!cpu.flag_c) GOTO(0x4A30A);
    AT(0x4A2E2):  // MOVE.W D0,D1
        cyc(4); move_w(D{0}, D{1});
    AT(0x4A2E4):  // LSR.W #5,D1
        cyc(16); lsr_w(5, D{1});
    AT(0x4A2E6):  // LEA music_channel_tables,A5
        cyc(12); cpu.a[5] = kMusicChannelTables;
    AT(0x4A2EC):  // MOVE.W 0(A5,D1.W),$DFF09A
        CHECK_IO(0x4A2EC);
        cyc(24); move_w(mem_read16(index_w(cpu.a[5], cpu.d[1], 0)), Mem{kIntena});
    AT(0x4A2F4):  // MOVE.W 42(A5,D1.W),$DFF096
        CHECK_IO(0x4A2F4);
        cyc(24); move_w(mem_read16(index_w(cpu.a[5], cpu.d[1], 42)), Mem{kDmacon});
    AT(0x4A2FC):  // TST.B 1(A0)
        cyc(12); tst(mem_read8(cpu.a[0] + 1), 1);
    AT(0x4A300):  // BEQ.S $4A30A
        cyc(10); if (cc_eq()) GOTO(0x4A30A);
    AT(0x4A302):  // ADD.W D1,D1
        cyc(4); add_w(D{1}, D{1});
    AT(0x4A304):  // MOVE.L 18(A5,D1.W),D2
        cyc(18); move_l(mem_read32(index_w(cpu.a[5], cpu.d[1], 18)), D{2});
    AT(0x4A308):  // BNE.S $4A310
        cyc(10); if (cc_ne()) GOTO(0x4A310);
    AT(0x4A30A):  // ADDQ.L #2,A0
        cyc(8); cpu.a[0] += 2;
    AT(0x4A30C):  // BRA.W $4A1DC
        cyc(10); JUMP(kNextEvent);
    AT(0x4A310):  // MOVE.W 6(A5,D1.W),driver_note_transpose
        cyc(22); move_w(mem_read16(index_w(cpu.a[5], cpu.d[1], 6)), Mem{kDriverNoteTranspose});
    AT(0x4A318):  // MOVEA.L D2,A6
        cyc(4); cpu.a[6] = cpu.d[2];
    AT(0x4A31A):  // MOVE.W D1,D0
        cyc(4); move_w(D{1}, D{0});
    AT(0x4A31C):  // LSL.W #2,D0
        cyc(10); lsl_w(2, D{0});
    AT(0x4A31E):  // LEA $DFF0A0,A3
        cyc(12); cpu.a[3] = kAud0;
    AT(0x4A324):  // ADDA.W D0,A3
        cyc(8); cpu.a[3] += sext16(cpu.d[0]);
    AT(0x4A326):  // MOVE.L D2,(A3)
        CHECK_IO(0x4A326);
        cyc(12); move_l(D{2}, Mem{cpu.a[3] + kAudLc});
    // The first block: up to loop_end, or the whole data.
    AT(0x4A328):  // MOVE.L -4(A6),D0
        cyc(16); move_l(mem_read32(cpu.a[6] + kSampleLoopEnd), D{0});
    AT(0x4A32C):  // BNE.S $4A334
        cyc(10); if (cc_ne()) GOTO(0x4A334);
    AT(0x4A32E):  // MOVEQ #-16,D0
        cyc(4); move_l(0xFFFFFFF0u, D{0});
    AT(0x4A330):  // ADD.L -14(A6),D0
        cyc(18); add_l(mem_read32(cpu.a[6] + kSampleSize), D{0});
    AT(0x4A334):  // LSR.L #1,D0
        cyc(10); cpu.d[0] = m68k_shift_right(cpu.d[0], 1, 4);
    AT(0x4A336):  // MOVE.W D0,4(A3)
        CHECK_IO(0x4A336);
        cyc(12); move_w(D{0}, Mem{cpu.a[3] + kAudLen});
    // The period of note + transpose, held to the table's 0-127.
    AT(0x4A33A):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x4A33C):  // MOVE.B (A0),D0
        cyc(8); move_b(mem_read8(cpu.a[0]), D{0});
    AT(0x4A33E):  // ADD.W driver_note_transpose,D0
        cyc(16); add_w(mem_read16(kDriverNoteTranspose), D{0});
    AT(0x4A344):  // CMPI.W #127,D0
        cyc(8); cmp(127, cpu.d[0], 2);
    AT(0x4A348):  // BLS.S $4A350
        cyc(10); if (cc_ls()) GOTO(0x4A350);
    AT(0x4A34A):  // SGE D0
        cyc(6); set_byte(cpu.d[0], cc_ge() ? 0xFF : 0x00);
    AT(0x4A34C):  // ANDI.W #$7F,D0
        cyc(8); move_w(cpu.d[0] & 0x7F, D{0});
    AT(0x4A350):  // ADD.W D0,D0
        cyc(4); add_w(D{0}, D{0});
    AT(0x4A352):  // LEA note_periods,A6
        cyc(12); cpu.a[6] = kNotePeriods;
    AT(0x4A358):  // MOVE.W 0(A6,D0.W),6(A3)
        CHECK_IO(0x4A358);
        cyc(22); move_w(mem_read16(index_w(cpu.a[6], cpu.d[0], 0)), Mem{cpu.a[3] + kAudPer});
    AT(0x4A35E):  // MOVEA.L D2,A6
        cyc(4); cpu.a[6] = cpu.d[2];
    // Volume: velocity x master / 64.
    AT(0x4A360):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x4A362):  // MOVE.B 1(A0),D0
        cyc(12); move_b(mem_read8(cpu.a[0] + 1), D{0});
    AT(0x4A366):  // MULU driver_master_volume,D0
        cyc(54); move_l((cpu.d[0] & 0xFFFF) * mem_read16(kDriverMasterVolume), D{0});
    AT(0x4A36C):  // LSR.W #6,D0
        cyc(18); lsr_w(6, D{0});
    AT(0x4A36E):  // MOVE.W D0,8(A3)
        CHECK_IO(0x4A36E);
        cyc(12); move_w(D{0}, Mem{cpu.a[3] + kAudVol});
    // The slot: a one-shot routine, or the loop routine with the sample.
    AT(0x4A372):  // MOVEA.L 30(A5,D1.W),A3
        cyc(18); cpu.a[3] = mem_read32(index_w(cpu.a[5], cpu.d[1], 30));
    AT(0x4A376):  // TST.L -8(A6)
        cyc(16); tst(mem_read32(cpu.a[6] + kSampleLoopStart), 4);
    AT(0x4A37A):  // BNE.S $4A382
        cyc(10); if (cc_ne()) GOTO(0x4A382);
    AT(0x4A37C):  // LEA 60(A5),A6
        cyc(8); cpu.a[6] = cpu.a[5] + 60;
    AT(0x4A380):  // BRA.S $4A38A
        cyc(10); GOTO(0x4A38A);
    AT(0x4A382):  // MOVE.L D2,(A3)
        cyc(12); move_l(D{2}, Mem{cpu.a[3] + kIrqData});
    AT(0x4A384):  // LEA music_loop_routines,A6
        cyc(12); cpu.a[6] = kMusicLoopRoutines;
    AT(0x4A38A):  // MOVE.L 0(A6,D1.W),4(A3)
        cyc(26); move_l(mem_read32(index_w(cpu.a[6], cpu.d[1], 0)), Mem{cpu.a[3] + kIrqCode});
    AT(0x4A390):  // BRA.W $49EE4
        cyc(10); JUMP(kQueueStart);
    BAD_ENTRY();
    }
}

// Kind 2: instrument number. The channel's transpose and sample := the
// entry's; a note that sounds keeps its sample.
// range $4A396-$4A3D6
void music_cmd_instrument() {
    switch (cpu.pc) {
    AT(0x4A396):  // MOVEQ #$3C,D1
        cyc(4); move_l(0x3C, D{1});
    AT(0x4A398):  // AND.W D0,D1
        cyc(4); move_w(cpu.d[1] & cpu.d[0], D{1});
    AT(0x4A39A):  // BNE.S $4A3CA
        cyc(10); if (cc_ne()) GOTO(0x4A3CA);
    AT(0x4A39C):  // CMPI.B #$C0,D0
        cyc(8); cmp(0xC0, cpu.d[0], 1);
    AT(0x4A3A0):  // BCC.S $4A3CA
        cyc(10); if (!cpu.flag_c) GOTO(0x4A3CA);
    AT(0x4A3A2):  // MOVE.W D0,D1
        cyc(4); move_w(D{0}, D{1});
    AT(0x4A3A4):  // LSR.W #4,D1
        cyc(14); lsr_w(4, D{1});
    AT(0x4A3A6):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x4A3A8):  // MOVE.B (A0),D0
        cyc(8); move_b(mem_read8(cpu.a[0]), D{0});
    AT(0x4A3AA):  // CMPI.W #32,D0
        cyc(8); cmp(kInstrumentCount, cpu.d[0], 2);
    AT(0x4A3AE):  // BCC.S $4A3CA
        cyc(10); if (!cpu.flag_c) GOTO(0x4A3CA);
    AT(0x4A3B0):  // LSL.W #3,D0
        cyc(12); lsl_w(3, D{0});
    AT(0x4A3B2):  // MOVEA.L driver_instruments,A3
        cyc(20); cpu.a[3] = mem_read32(kDriverInstruments);
    AT(0x4A3B8):  // ADDA.W D0,A3
        cyc(8); cpu.a[3] += sext16(cpu.d[0]);
    AT(0x4A3BA):  // LEA music_channel_tables,A5
        cyc(12); cpu.a[5] = kMusicChannelTables;
    AT(0x4A3C0):  // MOVE.W 4(A3),6(A5,D1.W)
        cyc(22); move_w(mem_read16(cpu.a[3] + kInstrumentTranspose), Mem{index_w(cpu.a[5], cpu.d[1], 6)});
    AT(0x4A3C6):  // MOVE.L (A3),18(A5,D1.W)
        cyc(26); move_l(mem_read32(cpu.a[3] + kInstrumentSample), Mem{index_w(cpu.a[5], cpu.d[1], 18)});
    AT(0x4A3CA):  // ADDQ.L #1,A0
        cyc(8); cpu.a[0] += 1;
    AT(0x4A3CC):  // BRA.W $4A1DC
        cyc(10); JUMP(kNextEvent);
    BAD_ENTRY();
    }
}

// Kind 3: no parameters. A sample without loop_end only stops; one with it
// plays its tail (in music_tick's range).
// range $4A3D6-$4A426
void music_cmd_release() {
    switch (cpu.pc) {
    AT(0x4A3D6):  // MOVEQ #$3C,D1
        cyc(4); move_l(0x3C, D{1});
    AT(0x4A3D8):  // AND.W D0,D1
        cyc(4); move_w(cpu.d[1] & cpu.d[0], D{1});
    AT(0x4A3DA):  // BNE.S $4A412
        cyc(10); if (cc_ne()) GOTO(0x4A412);
    AT(0x4A3DC):  // CMPI.B #$C0,D0
        cyc(8); cmp(0xC0, cpu.d[0], 1);
    AT(0x4A3E0):  // BCC.S $4A412
        cyc(10); if (!cpu.flag_c) GOTO(0x4A412);
    AT(0x4A3E2):  // MOVE.W D0,D1
        cyc(4); move_w(D{0}, D{1});
    AT(0x4A3E4):  // LSR.W #5,D1
        cyc(16); lsr_w(5, D{1});
    AT(0x4A3E6):  // LEA music_channel_tables,A5
        cyc(12); cpu.a[5] = kMusicChannelTables;
    AT(0x4A3EC):  // MOVE.W D1,D0
        cyc(4); move_w(D{1}, D{0});
    AT(0x4A3EE):  // ADD.W D0,D0
        cyc(4); add_w(D{0}, D{0});
    AT(0x4A3F0):  // MOVE.L 18(A5,D0.W),D2
        cyc(18); move_l(mem_read32(index_w(cpu.a[5], cpu.d[0], 18)), D{2});
    AT(0x4A3F4):  // BEQ.S $4A402
        cyc(10); if (cc_eq()) GOTO(0x4A402);
    AT(0x4A3F6):  // MOVEA.L D2,A6
        cyc(4); cpu.a[6] = cpu.d[2];
    AT(0x4A3F8):  // TST.L -4(A6)
        cyc(16); tst(mem_read32(cpu.a[6] + kSampleLoopEnd), 4);
    AT(0x4A3FC):  // BEQ.S $4A40A
        cyc(10); if (cc_eq()) GOTO(0x4A40A);
    AT(0x4A3FE):  // BRA.W $4A248
        cyc(10); JUMP(kReleaseTail);
    // No sample: as a note off.
    AT(0x4A402):  // MOVE.W 0(A5,D1.W),$DFF09A
        CHECK_IO(0x4A402);
        cyc(24); move_w(mem_read16(index_w(cpu.a[5], cpu.d[1], 0)), Mem{kIntena});
    AT(0x4A40A):  // MOVE.W 42(A5,D1.W),$DFF096
        CHECK_IO(0x4A40A);
        cyc(24); move_w(mem_read16(index_w(cpu.a[5], cpu.d[1], 42)), Mem{kDmacon});
    AT(0x4A412):  // BRA.W $4A1DC
        cyc(10); JUMP(kNextEvent);
    BAD_ENTRY();
    }
}

// The player of the second song kind: nothing.
// range $4043C-$4043E
void music_start_alt_player() {
    switch (cpu.pc) {
    AT(0x4043C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
