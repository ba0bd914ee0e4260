// The entries of the music player that the sound layer calls. The player is
// not here yet: with both driver flags clear no song can start, so stopping,
// setting the volume and setting the tempo have nothing to act on.
#include "game/sound/sound.h"
#include "machine/instr.h"

// range $49534-$49536
void music_stop() {
    switch (cpu.pc) {
    AT(0x49534):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $49536-$49538
void music_set_volume() {
    switch (cpu.pc) {
    AT(0x49536):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $49538-$4953A
void music_set_tempo() {
    switch (cpu.pc) {
    AT(0x49538):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
