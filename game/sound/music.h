// The music player: the music statements, the player's interface to the rest
// of the game, the driver that takes the channels for a song, its timer chain
// on CIA-B timer A through the level-6 server node, its level-4 server with the
// channel routines, and the event stream's sequencer tick with its commands.
// Addresses, record layouts and the routines.
#pragma once
#include <cstdint>

#include "game/address_plan.h"
#include "game/sound/sound.h"

// CIA-B registers (even byte lane) and the level-6 server node's fields.
constexpr uint32_t kCiabTalo = 0xBFD400;
constexpr uint32_t kCiabTahi = 0xBFD500;
constexpr uint32_t kCiabIcr = 0xBFDD00;
constexpr uint32_t kCiabCra = 0xBFDE00;
constexpr uint32_t kDmaconr = 0xDFF002;
constexpr uint32_t kServerNode = 0xF01000;   // the OS's level-6 Interrupt node
constexpr uint32_t kNodeData = 0x0E;         // is_Data
constexpr uint32_t kNodeCode = 0x12;         // is_Code

// driver_flags: the channel-3 flag, then the timer flag.
constexpr uint32_t kCh3Flag = kDriverFlags + 0;
constexpr uint32_t kTimerFlag = kDriverFlags + 1;

// AudioIrqSlot, 8 bytes per channel.
constexpr uint32_t kIrqData = 0;
constexpr uint32_t kIrqCode = 4;
constexpr uint32_t kIrqSlotSize = 8;

// InstrumentEntry, 8 bytes.
constexpr uint32_t kInstrumentSample = 0;
constexpr uint32_t kInstrumentTranspose = 4;
constexpr uint32_t kInstrumentSize = 8;
constexpr uint32_t kInstrumentCount = 32;

// A sample's fields before its data address.
constexpr int32_t kSampleSize = -14;
constexpr int32_t kSampleLoopStart = -8;
constexpr int32_t kSampleLoopEnd = -4;

// music_channel_tables: arrays of three elements, channels 0 to 2.
constexpr uint32_t kChIntenaOff = kMusicChannelTables + 0;    // words
constexpr uint32_t kChTranspose = kMusicChannelTables + 6;    // word + spare word each
constexpr uint32_t kChSample = kMusicChannelTables + 18;      // longs
constexpr uint32_t kChSlot = kMusicChannelTables + 30;        // longs
constexpr uint32_t kChDmaconOff = kMusicChannelTables + 42;   // words
constexpr uint32_t kChDmaconOn = kMusicChannelTables + 48;    // words
constexpr uint32_t kChIntenaOn = kMusicChannelTables + 54;    // words
constexpr uint32_t kChOneShot = kMusicChannelTables + 60;     // longs
constexpr uint32_t kChTablesUsed = 72;
static_assert(kChTablesUsed <= kMusicChannelTablesSize);

// Events read in one sequencer tick at most, the delay that ends the tick
// among them. A well-formed song's busiest tick, the loop tick, reads the end
// of the song, the loop command, the first moment and its delay: 32 events
// with a first and a last moment of 15 commands each, which this leaves room
// for. A stream that never reaches a delay or a loop (it runs on past its
// resource) costs one tick no more than a third of a video frame: a note
// costs about 840 cycles, and a tick of 48 notes about 41,700 of the
// frame's 142,102 (a third is 47,367).
constexpr uint32_t kCommandsPerTick = 48;

// ---- The translated routines ------------------------------------------------------
// A function per row of MUSIC_ROUTINES in the address plan.
MUSIC_ROUTINES(PLAN_DECLARE)
// The envelope step sizes and their division, shared by the music statements
// (music_statements.cpp), in music_start's range.
void music_step_sizes();
