// Sound start-up and shutdown: the tone and noise waves at the start of the
// engine heap, the noise read from its file, and the sample player's level-4
// server swapped in for the program's run and out again at its end.
#include "game/platform/platform.h"
#include "game/sound/sound.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kSndStartup == 0x40906 && kSndStartupEnd == 0x409A0);
static_assert(kSndShutdown == 0x409AC && kSndShutdownEnd == 0x409FE);

// range $40906-$409A0
void snd_startup() {
    switch (cpu.pc) {
    AT(0x40906):  // MOVE.L $47880,D0
        cyc(20); move_l(mem_read32(kHeapStart), D{0});
    AT(0x4090C):  // MOVE.L D0,$47884
        cyc(20); move_l(D{0}, Mem{kToneWave});
    AT(0x40912):  // ADDQ.L #2,D0
        cyc(8); add_l(2, D{0});
    AT(0x40914):  // MOVE.L D0,$47888
        cyc(20); move_l(D{0}, Mem{kNoiseWave});
    // The tone: one word, +80 then -80.
    AT(0x4091A):  // MOVEA.L $47884,A0
        cyc(20); cpu.a[0] = mem_read32(kToneWave);
    AT(0x40920):  // MOVE.B #$50,(A0)+
        cyc(12); move_b(0x50, Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x40924):  // MOVE.B #$B0,(A0)
        cyc(12); move_b(0xB0, Mem{cpu.a[0]});
    // The noise: the first 2,000 bytes of its file.
    AT(0x40928):  // LEA $409A0,A0
        cyc(12); cpu.a[0] = kNoiseFileName;
    AT(0x4092E):  // MOVEQ #2,D0
        cyc(4); move_l(2, D{0});
    AT(0x40930):  // JSR $474AE
        cyc(20); CALL(kFileOpen, 0x40936);
    AT(0x40936):  // MOVEA.L $47888,A1
        cyc(20); cpu.a[1] = mem_read32(kNoiseWave);
    AT(0x4093C):  // MOVE.L #2000,D1
        cyc(12); move_l(kNoiseBytes, D{1});
    AT(0x40942):  // JSR $475C2
        cyc(20); CALL(kFileRead, 0x40948);
    AT(0x40948):  // JSR $47538
        cyc(20); CALL(kFileClose, 0x4094E);
    // No audio interrupt while the level-4 vector is exchanged.
    AT(0x4094E):  // MOVE.W #$0780,$DFF09A
        CHECK_IO(0x4094E);
        cyc(20); move_w(0x0780, Mem{kIntena});
    EXEC_CALL(0x40956, lvo::kSuperState)
    AT(0x40962):  // MOVE.L D0,$47D04
        cyc(20); move_l(D{0}, Mem{kSuperStackSave});
    AT(0x40968):  // MOVE.L $70.W,$47864
        cyc(32); move_l(mem_read32(kLevel4Vector), Mem{kSavedLevel4Vector});
    AT(0x40970):  // MOVE.L #$49092,$70.W
        cyc(24); move_l(kSndAudioInterrupt, Mem{kLevel4Vector});
    AT(0x40978):  // MOVE.L $47D04,D0
        cyc(20); move_l(mem_read32(kSuperStackSave), D{0});
    EXEC_CALL(0x4097E, lvo::kUserState)
    AT(0x4098A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $409AC-$409FE
void snd_shutdown() {
    switch (cpu.pc) {
    AT(0x409AC):  // JSR snd_stop_all
        cyc(20); CALL(kSndStopAll, 0x409B2);
    AT(0x409B2):  // JSR music_stop
        cyc(20); CALL(kMusicStop, 0x409B8);
    AT(0x409B8):  // MOVE.W #$000F,$DFF096
        CHECK_IO(0x409B8);
        cyc(20); move_w(0x000F, Mem{kDmacon});
    AT(0x409C0):  // MOVE.W #$0780,$DFF09A
        CHECK_IO(0x409C0);
        cyc(20); move_w(0x0780, Mem{kIntena});
    EXEC_CALL(0x409C8, lvo::kSuperState)
    AT(0x409D4):  // MOVE.L D0,$47D04
        cyc(20); move_l(D{0}, Mem{kSuperStackSave});
    AT(0x409DA):  // MOVE.L $47864,$70.W
        cyc(32); move_l(mem_read32(kSavedLevel4Vector), Mem{kLevel4Vector});
    AT(0x409E2):  // MOVE.L $47D04,D0
        cyc(20); move_l(mem_read32(kSuperStackSave), D{0});
    EXEC_CALL(0x409E8, lvo::kUserState)
    AT(0x409F4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
