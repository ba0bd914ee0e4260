// The music statements: a song with its envelope (fade-in, hold, fade-out),
// its fade, volume and tempo, and the instruments its notes play. Each is
// entered with A3 at its operands and returns to the dispatcher with A3 past
// them. The statements share tails that lie behind one another's code.
//
// Map. The statements did not fit their planned ranges, so their shared
// steps lie in the spare room behind one another's code and behind the
// player's start, reached by jumps and calls; op_set_music_volume and
// op_set_music_tempo (at the end of this file) and music_start
// (music_player.cpp) hand each PC of their range to the part that holds it.
// PCs of the first and the last instruction:
//   op_play_music ($95; $AC enters at $49168) has its parts in two files:
//     $49162-$491E0  the operands into the envelope cells, then the player
//                    called and music_envelope_on := 1
//     $49264-$4927C  behind op_set_music_tempo (play_music_player_call): the
//                    call of the player, music_start for a song,
//                    music_start_alt_player (music_stream.cpp) for the
//                    player that plays nothing
//     $49AFA-$49B22  behind music_start (music_step_sizes): the envelope
//                    steps and the step division
//     $49058-$49068  statements.cpp, op_discard_four: for a sound that is
//                    no song, the last four of its five remaining operands
//                    read and dropped (the first is read here, at $4917E)
//   op_fade_music      $491E2-$4920C, then the step division at $49B16
//   op_set_music_volume $49222-$49232 (set_music_volume_part), then the
//                    envelope steps at $49AFA; behind it, $49236-$4924E,
//                    the instrument statements' store (instrument_store),
//                    which drops their three words
//   op_set_music_tempo $49252-$49262 (set_music_tempo_part), behind it the
//                    player call above
//   op_set_instrument ($CD; $CE enters at $49288) $49282-$492C0, the store
//                    at $49236
// Stack slots, from A7:
//   op_play_music: 0(A7) the sound's resource (A0), from $49170; popped
//     into A1 at $491D0 for the player's call, dropped at $4917C for a sound
//     that is no song.
//   op_set_instrument: 0(A7) the transpose, 2(A7) the sound number, 4(A7)
//     the instrument number, until the store (or $492BE) drops them.
#include "game/platform/platform.h"
#include "game/sound/music.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kOpPlayMainMusic == 0x49080 && kOpPlayMainMusicEnd == 0x49090);
static_assert(kOpPlayMusic == 0x49162 && kOpPlayMusicEnd == 0x491E2);
static_assert(kMusicStepSizes == 0x49AFA && kMusicStepDivision == 0x49B16 && kMusicStartEnd == 0x49B26);
static_assert(kOpFadeMusic == 0x491E2 && kOpFadeMusicEnd == 0x49222);
static_assert(kOpSetInstrument == 0x49282 && kOpSetInstrumentEnd == 0x492C2);
static_assert(kOpSetMainInstrument == 0x492C2 && kOpSetMainInstrumentEnd == 0x492D2);
static_assert(kOpSetMusicVolume == 0x49222 && kOpSetMusicVolumeEnd == 0x49252);
static_assert(kInstrumentStore == 0x49236 && kInstrumentDrop == 0x4924C);
static_assert(kOpSetMusicTempo == 0x49252 && kOpSetMusicTempoEnd == 0x49282 && kPlayMusicCallPlayer == 0x49264);

namespace {

constexpr uint32_t kPlayOperands = 0x49168;      // in op_play_music
constexpr uint32_t kInstrumentOperands = 0x49288;  // in op_set_instrument
}  // namespace

// $AC: as $95 with the main script's sounds.
// range $49080-$49090
void op_play_main_music() {
    switch (cpu.pc) {
    AT(0x49080):  // MOVE.B #1,use_main_resources
        cyc(20); move_b(1, Mem{kUseMainResources});
    AT(0x49088):  // BRA.W $49168
        cyc(10); JUMP(kPlayOperands);
    BAD_ENTRY();
    }
}

// $95: sound number, volume, tempo, fade-in, hold and fade-out frames. A song
// of the current object's script starts silent and its envelope begins.
// range $49162-$491E2
void op_play_music() {
    switch (cpu.pc) {
    AT(0x49162):  // CLR.B use_main_resources
        cyc(20); move_b(0, Mem{kUseMainResources});
    AT(0x49168):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x4916C);
    AT(0x4916C):  // BSR.W snd_find_resource
        cyc(18); CALL(kSndFindResource, 0x49170);
    AT(0x49170):  // MOVE.L A0,-(A7)
        cyc(12); push_l(A{0});
    // Only a song (kind 0, or 3 for the player that plays nothing) counts;
    // for anything else the five operands are read and dropped.
    AT(0x49172):  // MOVE.B (A0),D0
        cyc(8); move_b(mem_read8(cpu.a[0] + kSoundKind), D{0});
    AT(0x49174):  // BEQ.S $49186
        cyc(10); if (cc_eq()) GOTO(0x49186);
    AT(0x49176):  // CMPI.B #3,D0
        cyc(8); cmp(3, cpu.d[0], 1);
    AT(0x4917A):  // BEQ.S $49186
        cyc(10); if (cc_eq()) GOTO(0x49186);
    AT(0x4917C):  // ADDQ.L #4,A7
        cyc(8); cpu.a[7] += 4;
    AT(0x4917E):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x49182);
    AT(0x49182):  // BRA.W op_discard_four
        cyc(10); JUMP(kOpDiscardFour);
    AT(0x49186):  // ADDQ.L #6,A0
        cyc(8); cpu.a[0] += 6;
    AT(0x49188):  // MOVE.L A0,music_song_start
        cyc(20); move_l(A{0}, Mem{kMusicSongStart});
    // Volume: the target is the byte x 256; the song starts at 0.
    AT(0x4918E):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x49192);
    AT(0x49192):  // LSL.W #8,D7
        cyc(22); lsl_w(8, D{7});
    AT(0x49194):  // MOVE.W D7,music_target_volume
        cyc(16); move_w(D{7}, Mem{kMusicTargetVolume});
    AT(0x4919A):  // CLR.W music_volume
        cyc(20); move_w(0, Mem{kMusicVolume});
    AT(0x491A0):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x491A4);
    AT(0x491A4):  // MOVE.B D7,music_tempo
        cyc(16); move_b(D{7}, Mem{kMusicTempo});
    AT(0x491AA):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x491AE);
    AT(0x491AE):  // ADDQ.W #1,D7
        cyc(4); add_w(1, D{7});
    AT(0x491B0):  // MOVE.W D7,music_fade_in_left
        cyc(16); move_w(D{7}, Mem{kMusicFadeInLeft});
    AT(0x491B6):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x491BA);
    AT(0x491BA):  // MOVE.W D7,music_hold_left
        cyc(16); move_w(D{7}, Mem{kMusicHoldLeft});
    AT(0x491C0):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x491C4);
    AT(0x491C4):  // ADDQ.W #1,D7
        cyc(4); add_w(1, D{7});
    AT(0x491C6):  // MOVE.W D7,music_fade_out_left
        cyc(16); move_w(D{7}, Mem{kMusicFadeOutLeft});
    AT(0x491CC):  // BSR.W music envelope steps
        cyc(18); CALL(kMusicStepSizes, 0x491D0);
    AT(0x491D0):  // MOVEA.L (A7)+,A1
        cyc(12); cpu.a[1] = m68k_pop32();
    AT(0x491D2):  // TST.B (A1)
        cyc(8); tst(mem_read8(cpu.a[1] + kSoundKind), 1);
    AT(0x491D4):  // BSR.W $49264
        cyc(18); CALL(kPlayMusicCallPlayer, 0x491D8);
    // The envelope cells are complete: the frame tick may take them up.
    AT(0x491D8):  // MOVE.B #1,music_envelope_on
        cyc(20); move_b(1, Mem{kMusicEnvelopeOn});
    AT(0x491E0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_play_music's call of the player, behind op_set_music_tempo: Z set = a
// song for the driver (A1 = its resource), else the player that plays
// nothing.
// range $49264-$49282
static void play_music_player_call() {
    switch (cpu.pc) {
    AT(0x49264):  // BNE.S $4927C
        cyc(10); if (cc_ne()) GOTO(0x4927C);
    AT(0x49266):  // ADDQ.L #6,A1
        cyc(8); cpu.a[1] += 6;
    AT(0x49268):  // LEA instrument_table,A0
        cyc(12); cpu.a[0] = kInstrumentTable;
    AT(0x4926E):  // MOVE.B music_tempo,D0
        cyc(16); move_b(mem_read8(kMusicTempo), D{0});
    // The volume's high byte, just cleared: every song starts silent.
    AT(0x49274):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x49276):  // BRA.W music_start
        cyc(10); JUMP(kMusicStart);
    AT(0x4927A):  // NOP
        cyc(4);
    AT(0x4927C):  // JMP music_start_alt_player
        cyc(12); JUMP(kMusicStartAltPlayer);
    BAD_ENTRY();
    }
}

// The envelope step sizes and their division, behind music_start's own code:
// op_play_music calls them, op_fade_music and op_set_music_volume end in them.
// range $49AFA-$49B26
void music_step_sizes() {
    switch (cpu.pc) {
    // The two envelope steps from the target volume: fade-in step by the
    // fade-in frames, fade-out step by the fade-out frames. Changes D0-D2, A1.
    AT(0x49AFA):  // MOVE.W music_target_volume,D2
        cyc(16); move_w(mem_read16(kMusicTargetVolume), D{2});
    AT(0x49B00):  // MOVE.W music_fade_in_left,D1
        cyc(16); move_w(mem_read16(kMusicFadeInLeft), D{1});
    AT(0x49B06):  // LEA music_fade_in_step,A1
        cyc(12); cpu.a[1] = kMusicFadeInStep;
    AT(0x49B0C):  // BSR.S $49B16
        cyc(18); CALL_BACK(0x49B16, 0x49B0E);
    AT(0x49B0E):  // MOVE.W music_fade_out_left,D1
        cyc(16); move_w(mem_read16(kMusicFadeOutLeft), D{1});
    AT(0x49B14):  // ADDQ.L #2,A1
        cyc(8); cpu.a[1] += 2;
    // The step division: D2 = volume word, D1 = frames, A1 = the step cell,
    // left alone for 0 frames. A quotient beyond 16 bits leaves D0 as it is,
    // so that the step is the volume word itself.
    AT(0x49B16):  // MOVE.W D2,D0
        cyc(4); move_w(D{2}, D{0});
    AT(0x49B18):  // TST.W D1
        cyc(4); tst(cpu.d[1], 2);
    AT(0x49B1A):  // BEQ.S $49B22
        cyc(10); if (cc_eq()) GOTO(0x49B22);
    AT(0x49B1C):  // EXT.L D0
        cyc(4); move_l(sext16(cpu.d[0]), D{0});
    AT(0x49B1E):  // DIVU D1,D0
        cyc(140); DIVU_W(0, static_cast<uint16_t>(cpu.d[1]), 0x49B1E);
    AT(0x49B20):  // MOVE.W D0,(A1)
        cyc(8); move_w(D{0}, Mem{cpu.a[1]});
    AT(0x49B22):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $96: the song fades out over the operand + 16 frames after one frame held.
// Behind it, nothing.
// range $491E2-$49222
void op_fade_music() {
    switch (cpu.pc) {
    AT(0x491E2):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x491E6);
    AT(0x491E6):  // ADDI.W #16,D7
        cyc(8); add_w(16, D{7});
    AT(0x491EA):  // MOVE.W D7,music_fade_out_left
        cyc(16); move_w(D{7}, Mem{kMusicFadeOutLeft});
    AT(0x491F0):  // CLR.W music_fade_in_left
        cyc(20); move_w(0, Mem{kMusicFadeInLeft});
    AT(0x491F6):  // MOVE.W #1,music_hold_left
        cyc(20); move_w(1, Mem{kMusicHoldLeft});
    AT(0x491FE):  // MOVE.W music_volume,D2
        cyc(16); move_w(mem_read16(kMusicVolume), D{2});
    AT(0x49204):  // MOVE.W D7,D1
        cyc(4); move_w(D{7}, D{1});
    AT(0x49206):  // LEA music_fade_out_step,A1
        cyc(12); cpu.a[1] = kMusicFadeOutStep;
    AT(0x4920C):  // BRA.W the step division
        cyc(10); JUMP(kMusicStepDivision);
    BAD_ENTRY();
    }
}

// $98: the current and the target volume's high bytes := the operand; the
// steps follow.
// range $49222-$49236
static void set_music_volume_part() {
    switch (cpu.pc) {
    AT(0x49222):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x49226);
    AT(0x49226):  // MOVE.B D7,music_volume
        cyc(16); move_b(D{7}, Mem{kMusicVolume});
    AT(0x4922C):  // MOVE.B D7,music_target_volume
        cyc(16); move_b(D{7}, Mem{kMusicTargetVolume});
    AT(0x49232):  // BRA.W music envelope steps
        cyc(10); JUMP(kMusicStepSizes);
    BAD_ENTRY();
    }
}

// $97: music_tempo := the operand, 0 becoming 1.
// range $49252-$49264
static void set_music_tempo_part() {
    switch (cpu.pc) {
    AT(0x49252):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x49256);
    AT(0x49256):  // TST.W D7
        cyc(4); tst(cpu.d[7], 2);
    AT(0x49258):  // BNE.S $4925C
        cyc(10); if (cc_ne()) GOTO(0x4925C);
    AT(0x4925A):  // MOVEQ #1,D7
        cyc(4); move_l(1, D{7});
    AT(0x4925C):  // MOVE.B D7,music_tempo
        cyc(16); move_b(D{7}, Mem{kMusicTempo});
    AT(0x49262):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The instrument statements' store, behind op_set_music_volume.
// range $49236-$49252
static void instrument_store() {
    switch (cpu.pc) {
    // The instrument entry (number at 4(A7)) := sample A0, transpose at (A7);
    // the three operands dropped.
    AT(0x49236):  // MOVEQ #31,D1
        cyc(4); move_l(31, D{1});
    AT(0x49238):  // AND.W 4(A7),D1
        cyc(12); move_w(cpu.d[1] & mem_read16(cpu.a[7] + 4), D{1});
    AT(0x4923C):  // LSL.W #3,D1
        cyc(12); lsl_w(3, D{1});
    AT(0x4923E):  // LEA instrument_table,A1
        cyc(12); cpu.a[1] = kInstrumentTable;
    AT(0x49244):  // ADDA.W D1,A1
        cyc(8); cpu.a[1] += sext16(cpu.d[1]);
    AT(0x49246):  // MOVE.L A0,(A1)
        cyc(12); move_l(A{0}, Mem{cpu.a[1] + kInstrumentSample});
    AT(0x49248):  // MOVE.W (A7),4(A1)
        cyc(16); move_w(mem_read16(cpu.a[7]), Mem{cpu.a[1] + kInstrumentTranspose});
    AT(0x4924C):  // ADDQ.L #6,A7
        cyc(8); cpu.a[7] += 6;
    AT(0x4924E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $CD: instrument number, sound number, transpose. A sample of the current
// object's script becomes the instrument; a negative sound number clears it.
// A sound that is no sample, or a sample of fewer than two bytes, changes
// nothing.
// range $49282-$492C2
void op_set_instrument() {
    switch (cpu.pc) {
    AT(0x49282):  // CLR.B use_main_resources
        cyc(20); move_b(0, Mem{kUseMainResources});
    AT(0x49288):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x4928C);
    AT(0x4928C):  // MOVE.W D7,-(A7)
        cyc(8); cpu.a[7] -= 2; move_w(D{7}, Mem{cpu.a[7]});
    AT(0x4928E):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x49292);
    AT(0x49292):  // MOVE.W D7,-(A7)
        cyc(8); cpu.a[7] -= 2; move_w(D{7}, Mem{cpu.a[7]});
    AT(0x49294):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x49298);
    AT(0x49298):  // MOVE.W D7,-(A7)
        cyc(8); cpu.a[7] -= 2; move_w(D{7}, Mem{cpu.a[7]});
    AT(0x4929A):  // SUBA.L A0,A0
        cyc(8); cpu.a[0] = 0;
    AT(0x4929C):  // MOVE.W 2(A7),D7
        cyc(12); move_w(mem_read16(cpu.a[7] + 2), D{7});
    AT(0x492A0):  // BPL.S $492A8
        cyc(10); if (cc_pl()) GOTO(0x492A8);
    AT(0x492A2):  // CLR.W (A7)
        cyc(12); move_w(0, Mem{cpu.a[7]});
    AT(0x492A4):  // BRA.W $49236
        cyc(10); JUMP(kInstrumentStore);
    AT(0x492A8):  // BSR.W snd_find_resource
        cyc(18); CALL(kSndFindResource, 0x492AC);
    // Only a sample (kind 1 or 2) of two bytes or more is an instrument, as
    // only such a one plays: a shorter one would give Paula a length of 0,
    // which plays 65,536 words. Anything else drops the three operands.
    AT(0x492AC):  // MOVE.B (A0),D0
        cyc(8); move_b(mem_read8(cpu.a[0] + kSoundKind), D{0});
    AT(0x492AE):  // SUBQ.B #1,D0
        cyc(4); sub_b(1, D{0});
    AT(0x492B0):  // SUBQ.B #2,D0
        cyc(4); sub_b(2, D{0});
    AT(0x492B2):  // BCC.S $4924C
        cyc(10); if (!cpu.flag_c) JUMP(kInstrumentDrop);
    AT(0x492B4):  // MOVEQ #-18,D0
        cyc(4); move_l(0xFFFFFFEEu, D{0});
    AT(0x492B6):  // ADD.L 2(A0),D0
        cyc(18); add_l(mem_read32(cpu.a[0] + kSoundSize), D{0});
    AT(0x492BA):  // BLT.S $4924C
        cyc(10); if (cc_lt()) JUMP(kInstrumentDrop);
    AT(0x492BC):  // LEA 16(A0),A0
        cyc(8); cpu.a[0] += kSoundHeaderSize;
    AT(0x492C0):  // BRA.S $492A4
        cyc(10); BACK_TO(0x492A4);
    BAD_ENTRY();
    }
}

// $CE: as $CD with the main script's sounds.
// range $492C2-$492D2
void op_set_main_instrument() {
    switch (cpu.pc) {
    AT(0x492C2):  // MOVE.B #1,use_main_resources
        cyc(20); move_b(1, Mem{kUseMainResources});
    AT(0x492CA):  // BRA.W $49288
        cyc(10); JUMP(kInstrumentOperands);
    BAD_ENTRY();
    }
}

// The two ranges that hold parts of other statements, each PC handed to the
// part that holds it.
// range $49222-$49252
void op_set_music_volume() {
    if (cpu.pc >= kInstrumentStore) instrument_store();
    else set_music_volume_part();
}
// range $49252-$49282
void op_set_music_tempo() {
    if (cpu.pc >= kPlayMusicCallPlayer) play_music_player_call();
    else set_music_tempo_part();
}
