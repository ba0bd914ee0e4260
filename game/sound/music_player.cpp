// The music player's interface: a song started with the script's tempo and
// volume bytes turned into the driver's scales, the stop, and the volume and
// tempo that the frame tick hands over every frame. Behind the start lies the
// envelope steps' division, which the music statements share.
#include "game/sound/music.h"
#include "machine/instr.h"

namespace {
constexpr uint16_t kAllRegisters = 0x7FFF;  // D0-D7/A0-A6
}  // namespace

// D0 = tempo byte, D1 = volume byte, A1 = the song's first event. Every
// register is kept.
// range $49AD6-$49B26
static_assert(kMusicStart == 0x49AD6 && kMusicStartEnd == 0x49B26);
void music_start() {
    switch (cpu.pc) {
    AT(0x49AD6):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(kAllRegisters);
    // Volume 0-63 from the low 7 bits, halved.
    AT(0x49ADA):  // ANDI.W #$7F,D1
        cyc(8); move_w(cpu.d[1] & 0x7F, D{1});
    AT(0x49ADE):  // LSR.W #1,D1
        cyc(8); lsr_w(1, D{1});
    // Tempo in wait units a tick: (b AND 127) x 8 - 7.
    AT(0x49AE0):  // ANDI.W #$7F,D0
        cyc(8); move_w(cpu.d[0] & 0x7F, D{0});
    AT(0x49AE4):  // LSL.W #3,D0
        cyc(12); lsl_w(3, D{0});
    AT(0x49AE6):  // SUBQ.W #7,D0
        cyc(4); set_word(cpu.d[0], m68k_sub(7, cpu.d[0], 2));
    AT(0x49AE8):  // MOVEA.L A1,A2
        cyc(4); cpu.a[2] = cpu.a[1];
    AT(0x49AEA):  // LEA instrument_table,A1
        cyc(12); cpu.a[1] = kInstrumentTable;
    AT(0x49AF0):  // BSR.W music_driver_start
        cyc(18); CALL(kMusicDriverStart, 0x49AF4);
    AT(0x49AF4):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(kAllRegisters);
    AT(0x49AF8):  // RTS
        cyc(16); RTS();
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

// The music stops if the driver is active. D0 is kept.
// range $49B26-$49B46
static_assert(kMusicStop == 0x49B26 && kMusicStopEnd == 0x49B46);
void music_stop() {
    switch (cpu.pc) {
    AT(0x49B26):  // MOVE.L D0,-(A7)
        cyc(12); push_l(D{0});
    AT(0x49B28):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x49B2A):  // JSR music_driver_stop
        cyc(20); CALL(kMusicDriverStop, 0x49B30);
    AT(0x49B30):  // MOVE.L (A7)+,D0
        cyc(12); move_l(m68k_pop32(), D{0});
    AT(0x49B32):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// D0 = volume byte: the master volume (b AND 127) / 2 at once. Every register
// is kept.
// range $49B46-$49B66
static_assert(kMusicSetVolume == 0x49B46 && kMusicSetVolumeEnd == 0x49B66);
void music_set_volume() {
    constexpr uint16_t saved = reg_d(0) | reg_d(1) | reg_a(0);
    switch (cpu.pc) {
    AT(0x49B46):  // MOVEM.L D0-D1/A0,-(A7)
        movem_push(saved);
    AT(0x49B4A):  // ANDI.L #$7F,D0
        cyc(16); move_l(cpu.d[0] & 0x7F, D{0});
    AT(0x49B50):  // LSR.L #1,D0
        cyc(10); cpu.d[0] = m68k_shift_right(cpu.d[0], 1, 4);
    AT(0x49B52):  // JSR music_driver_set_volume
        cyc(20); CALL(kMusicDriverSetVolume, 0x49B58);
    AT(0x49B58):  // MOVEM.L (A7)+,D0-D1/A0
        movem_pop(saved);
    AT(0x49B5C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// D0 = tempo byte: driver_tempo := (b AND 127) x 8 - 7, left in D0's low word.
// range $49B66-$49B86
static_assert(kMusicSetTempo == 0x49B66 && kMusicSetTempoEnd == 0x49B86);
void music_set_tempo() {
    switch (cpu.pc) {
    AT(0x49B66):  // ANDI.W #$7F,D0
        cyc(8); move_w(cpu.d[0] & 0x7F, D{0});
    AT(0x49B6A):  // LSL.W #3,D0
        cyc(12); lsl_w(3, D{0});
    AT(0x49B6C):  // SUBQ.W #7,D0
        cyc(4); set_word(cpu.d[0], m68k_sub(7, cpu.d[0], 2));
    AT(0x49B6E):  // MOVE.W D0,driver_tempo
        cyc(16); move_w(D{0}, Mem{kDriverTempo});
    AT(0x49B74):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
