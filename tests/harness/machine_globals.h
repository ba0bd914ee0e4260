// The machine's mutable globals, listed once: the machine's own (machine/),
// the OS emulation's on it (os/) and the program image's (image/). The game's
// layers have none: their state lies in the emulated memory.
//
//   STATE(library, name)        the state of the run, which the machine
//                               snapshot (harness/snapshot.h) takes and puts
//                               back, each entry by the copy of its type
//   LEFT(library, symbol, why)  a global the snapshot leaves as it stands,
//                               and why; `symbol` is its name with the
//                               function it lies in (function::name) for a
//                               static in a function
//
// The test globals_check reads the data symbols of the core's libraries from
// their object files (cmake/globals_check.cmake): a global there that is not
// listed here, or an entry here that names none, fails it. A global added to
// the machine is listed here as STATE (and then needs a copy of its type in
// snapshot.cpp unless a plain copy of its bytes puts it back) or as LEFT with
// the reason.
#pragma once

#if defined(DRAVONE_FUZZ_BUILD)
// The fuzz build's own: the switch of the picture and the note of the memory
// pages written since the snapshot was taken or put back, which the snapshot
// keeps itself.
#define MACHINE_FUZZ_GLOBALS(STATE, LEFT)                                                           \
    LEFT(machine, chip_picture_off, "set by the fuzz targets for the whole run")                  \
    LEFT(machine, mem_page_written, "the snapshot's own note of the pages written")                \
    LEFT(machine, mem_written_pages, "the snapshot's own note of the pages written")               \
    LEFT(machine, mem_written_count, "the snapshot's own note of the pages written")
#else
#define MACHINE_FUZZ_GLOBALS(STATE, LEFT)
#endif

#define MACHINE_GLOBALS(STATE, LEFT)                                                                \
    /* The CPU and the address space. */                                                            \
    STATE(machine, cpu)                                                                             \
    STATE(machine, memory)                                                                          \
    STATE(machine, page_flags)                                                                      \
    STATE(machine, page_word_end)                                                                   \
    STATE(machine, page_long_end)                                                                   \
    /* The chips, their two frames and the CIAs. */                                                 \
    STATE(machine, chip_state)                                                                      \
    STATE(machine, front_frame)                                                                     \
    STATE(machine, back_frame)                                                                      \
    STATE(machine, cias)                                                                            \
    STATE(machine, cia_next_underflow)                                                              \
    /* Paula and the audio ring the host takes its sound from. */                                   \
    STATE(machine, paula_channels)                                                                  \
    STATE(machine, paula_mixer)                                                                     \
    STATE(machine, paula_backlog)                                                                   \
    STATE(machine, paula_pending)                                                                   \
    STATE(machine, audio_ring)                                                                      \
    /* The input ports and the run. */                                                              \
    STATE(machine, key_matrix)                                                                      \
    STATE(machine, run_state)                                                                       \
    STATE(machine, error_text)                                                                      \
    STATE(machine, emu_calls_in_place)                                                              \
    STATE(machine, emu_calls_in_place_limit)                                                        \
    /* The program and the folders a reset was given: a snapshot is put back */                     \
    /* on the machine it was taken of. */                                                           \
    LEFT(machine, handler_table, "the program")                                                     \
    LEFT(machine, handler_count, "the program")                                                     \
    LEFT(machine, program_image, "the program")                                                     \
    LEFT(machine, pc_index, "the program's PC index, built at reset")                               \
    LEFT(machine, pc_routines, "the program's PC index, built at reset")                            \
    LEFT(machine, game_folder, "the folders of the reset")                                          \
    LEFT(machine, saves_folder, "the folders of the reset (the snapshot puts back its files)")     \
    LEFT(machine, emu_os, "the OS emulation attached, once at start-up")                            \
    LEFT(machine, folder_name_equal, "the host's comparison of names, once at start-up")            \
    /* Counts that only move on: the shell compares them to find a new picture. */                  \
    LEFT(machine, front_frame_writes, "a count that only moves on")                                 \
    LEFT(machine, front_row_writes, "counts that only move on")                                     \
    /* Scratch, memos and tables. */                                                                \
    LEFT(machine, underflowed, "scratch of one advance of the CIA timers")                          \
    LEFT(machine, palette_rgb::converted, "a memo of the palette's conversion, checked at each use") \
    LEFT(machine, palette_rgb::rgb, "a memo of the palette's conversion, checked at each use")      \
    LEFT(machine, palette_rgb::valid, "a memo of the palette's conversion, checked at each use")    \
    LEFT(machine, fill_table, "a constant table built at start-up")                                 \
    LEFT(machine, expand_table, "a constant table built at start-up")                               \
    MACHINE_FUZZ_GLOBALS(STATE, LEFT)                                                               \
    /* The OS emulation. */                                                                         \
    STATE(os, memory_pool)                                                                          \
    STATE(os, struct_arena)                                                                         \
    STATE(os, current_screen)                                                                       \
    STATE(os, dos_streams)                                                                          \
    STATE(os, dos_last_failure)                                                                     \
    STATE(os, dos_short_reads)                                                                      \
    STATE(os, dos_short_read_count)                                                                 \
    LEFT(os, create_fresh::rng, "random names of fresh files, never the same twice")                \
    /* The program image, assembled once. */                                                        \
    LEFT(image, image_maps::maps, "the program's address map")                                      \
    LEFT(image, image_install::image, "the program")                                                \
    LEFT(image, image_install::table, "the program")
