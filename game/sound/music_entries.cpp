// The entries of the music player that the sound layer calls. The player is
// not here yet: with both driver flags clear no song can start, so stopping,
// setting the volume and setting the tempo have nothing to act on.
#include "game/sound/sound.h"
#include "machine/instr.h"

// range $49B26-$49B46
static_assert(kMusicStop == 0x49B26 && kMusicStopEnd == 0x49B46);
void music_stop() {
    switch (cpu.pc) {
    AT(0x49B26):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $49B46-$49B66
static_assert(kMusicSetVolume == 0x49B46 && kMusicSetVolumeEnd == 0x49B66);
void music_set_volume() {
    switch (cpu.pc) {
    AT(0x49B46):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $49B66-$49B86
static_assert(kMusicSetTempo == 0x49B66 && kMusicSetTempoEnd == 0x49B86);
void music_set_tempo() {
    switch (cpu.pc) {
    AT(0x49B66):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
