// The music player's interface: a song started with the script's tempo and
// volume bytes turned into the driver's scales, the stop, and the volume and
// tempo that the frame tick hands over every frame. Behind the start lie the
// envelope step sizes that the music statements share (music_statements.cpp).
#include "game/sound/music.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kMusicStart == 0x49AD6 && kMusicStepSizes == 0x49AFA && kMusicStartEnd == 0x49B26);
static_assert(kMusicStop == 0x49B26 && kMusicStopEnd == 0x49B46);
static_assert(kMusicSetVolume == 0x49B46 && kMusicSetVolumeEnd == 0x49B66);
static_assert(kMusicSetTempo == 0x49B66 && kMusicSetTempoEnd == 0x49B86);

namespace {
constexpr uint16_t kAllRegisters = 0x7FFF;  // D0-D7/A0-A6
}  // namespace

// D0 = tempo byte, D1 = volume byte, A1 = the song's first event. Every
// register is kept.
// range $49AD6-$49AFA
static void start_part() {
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
        cyc(4); sub_w(7, D{0});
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
    BAD_ENTRY();
    }
}

// music_start's range: its own steps, then the music statements' envelope
// step sizes (music_step_sizes, music_statements.cpp).
// range $49AD6-$49B26
void music_start() {
    if (cpu.pc >= kMusicStepSizes) music_step_sizes();
    else start_part();
}

// The music stops if the driver is active. D0 is kept.
// range $49B26-$49B46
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
void music_set_tempo() {
    switch (cpu.pc) {
    AT(0x49B66):  // ANDI.W #$7F,D0
        cyc(8); move_w(cpu.d[0] & 0x7F, D{0});
    AT(0x49B6A):  // LSL.W #3,D0
        cyc(12); lsl_w(3, D{0});
    AT(0x49B6C):  // SUBQ.W #7,D0
        cyc(4); sub_w(7, D{0});
    AT(0x49B6E):  // MOVE.W D0,driver_tempo
        cyc(16); move_w(D{0}, Mem{kDriverTempo});
    AT(0x49B74):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
