// The machine as the host shell sees it: the program it is given, the game and
// saves folders, the reset, a frame's run, and the picture and sound a frame
// made. The shell includes this header, machine/fatal.h for the text of the
// error that stopped a run (emu_error_text) and machine/input.h for the input
// ports, and no other of the machine, the OS emulation or the game
// (layers_check).
#pragma once
#include <cstdint>
#include <string>

#include "machine/program.h"

// --- The program --------------------------------------------------------------

// Assembles the game's program from the address map of its layers and hands it
// to the machine (image/program_image.cpp). Answers false, with a message, when
// the map is not sound.
bool image_install(std::string* message);

// The program the machine runs: the image copied to $040000 at every reset and
// the handler table in ascending, non-overlapping order. Set before a reset.
void emu_set_program(const uint8_t* image, const HandlerEntry* table, uint32_t count);

// Attaches the OS emulation to the machine (os/stubs.cpp), once, before the
// first reset: the machine's reset then calls os_init, its dispatcher
// os_machine_trap for every PC in the OS area, and its vertical blank
// os_frame_update.
void os_attach();

// --- The folders --------------------------------------------------------------

// Whether a folder holds the game's main script file (MAIN.CO in any case).
int emu_folder_has_main(const char* folder);
// How the reset's check that the game and saves folders lie apart compares one
// name of a path with another: exactly, unless the host supplies a comparison
// of its own (one that ignores case where file names do); nullptr restores the
// exact one. The host's own check of the saves folder uses the same.
using FolderNameEqualFn = bool (*)(const char* a, const char* b);
void emu_set_folder_name_equal(FolderNameEqualFn equal);
bool emu_folder_names_equal(const char* a, const char* b);

// --- The run ------------------------------------------------------------------

// Resets the machine, with the program set, on a game folder and a saves
// folder ("" for none: nothing is then ever written). Answers 0, or 1 with a
// message of why not.
int emu_reset_machine(const char* game, const char* saves, char* message, uint32_t message_size);
// Runs the machine to the end of the next frame. Answers 1, or 0 once the run
// has stopped (emu_error_text, machine/fatal.h, then says why).
int emu_run_frame();

// --- What a frame made --------------------------------------------------------

const uint32_t* video_front_frame(int32_t* width, int32_t* height);
// A count that moves on whenever the front frame's picture changes: the same
// count means the same picture. With `rows`, also the count at which each row
// of the picture last changed (a row changed since count c has a larger one).
uint64_t video_front_writes(const uint64_t** rows = nullptr);
// Takes up to max_frames frames of sound (left and right, 48 kHz) from the
// machine's audio ring; answers how many.
uint32_t audio_pull_frames(int16_t* destination, uint32_t max_frames);
