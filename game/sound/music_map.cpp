// The music player's part of the program image: its routines, the driver's
// cells, the instrument table, the channel slots, the routine tables (whose
// longs are the routines' entry addresses) and the period of every note.
#include "game/sound/music.h"
#include "image/address_map.h"

namespace {

#define W(v) uint8_t((v) >> 8), uint8_t(v)
#define L(v) uint8_t((v) >> 24), uint8_t((v) >> 16), uint8_t((v) >> 8), uint8_t(v)

// The Paula period of each note number: flat below 22 and above 86, an
// equal-tempered scale between (note 69 is 358).
const uint8_t note_periods[kNotePeriodsSize] = {
    W(5728), W(5728), W(5728), W(5728), W(5728), W(5728), W(5728), W(5728),  // 0-7
    W(5728), W(5728), W(5728), W(5728), W(5728), W(5728), W(5728), W(5728),  // 8-15
    W(5728), W(5728), W(5728), W(5728), W(5728), W(5728), W(5404), W(5104),  // 16-23
    W(4816), W(4544), W(4288), W(4048), W(3824), W(3608), W(3404), W(3214),  // 24-31
    W(3034), W(2864), W(2703), W(2551), W(2408), W(2273), W(2145), W(2025),  // 32-39
    W(1911), W(1804), W(1703), W(1607), W(1517), W(1432), W(1351), W(1276),  // 40-47
    W(1204), W(1136), W(1072), W(1012), W(956), W(902), W(851), W(804),  // 48-55
    W(758), W(716), W(676), W(638), W(602), W(568), W(536), W(506),  // 56-63
    W(478), W(451), W(426), W(402), W(379), W(358), W(338), W(319),  // 64-71
    W(301), W(284), W(268), W(253), W(239), W(226), W(213), W(201),  // 72-79
    W(190), W(179), W(169), W(159), W(150), W(142), W(134), W(127),  // 80-87
    W(127), W(127), W(127), W(127), W(127), W(127), W(127), W(127),  // 88-95
    W(127), W(127), W(127), W(127), W(127), W(127), W(127), W(127),  // 96-103
    W(127), W(127), W(127), W(127), W(127), W(127), W(127), W(127),  // 104-111
    W(127), W(127), W(127), W(127), W(127), W(127), W(127), W(127),  // 112-119
    W(127), W(127), W(127), W(127), W(127), W(127), W(127), W(127),  // 120-127
};

// Per channel 0, 1, 2: INTENA off; transpose (with a spare word); sample;
// slot; DMACON off; DMACON on; INTENA on; one-shot routine. The rest of the
// block is spare.
const uint8_t music_channel_tables[kChTablesUsed] = {
    W(0x0080), W(0x0100), W(0x0200),
    W(0), W(0), W(0), W(0), W(0), W(0),
    L(0), L(0), L(0),
    L(kAudioIrqSlots), L(kAudioIrqSlots + kIrqSlotSize), L(kAudioIrqSlots + 2 * kIrqSlotSize),
    W(0x0001), W(0x0002), W(0x0004),
    W(0x8201), W(0x8202), W(0x8204),
    W(0x8080), W(0x8100), W(0x8200),
    L(kMusicIrqFirst0), L(kMusicIrqFirst1), L(kMusicIrqFirst2),
};
static_assert(kChIntenaOff - kMusicChannelTables == 0 && kChTranspose - kMusicChannelTables == 6 &&
              kChSample - kMusicChannelTables == 18 && kChSlot - kMusicChannelTables == 30 &&
              kChDmaconOff - kMusicChannelTables == 42 && kChDmaconOn - kMusicChannelTables == 48 &&
              kChIntenaOn - kMusicChannelTables == 54 && kChOneShot - kMusicChannelTables == 60);

const uint8_t music_loop_routines[kMusicLoopRoutinesSize] = {
    L(kMusicIrqLoop0), L(kMusicIrqLoop1), L(kMusicIrqLoop2),
};

// By the command's kind: loop, note, instrument, release.
const uint8_t music_command_table[kMusicCommandTableSize] = {
    L(kMusicCmdLoop), L(kMusicCmdNote), L(kMusicCmdInstrument), L(kMusicCmdRelease),
};

#undef W
#undef L

// Every routine of MUSIC_ROUTINES in the address plan.
const MapRoutine routines[] = {MUSIC_ROUTINES(MAP_ROUTINE)};

const MapData data[] = {
    MAP_CELL(kRunningStatus, "running_status", 1),
    MAP_CELL(kMusicSongStart, "music_song_start", 4),
    MAP_CELL(kDriverFlags, "driver_flags", 2),
    MAP_CELL(kDriverPausedFlags, "driver_paused_flags", 2),
    MAP_CELL(kDriverInstruments, "driver_instruments", 4),
    MAP_CELL(kDriverTempo, "driver_tempo", 2),
    MAP_CELL(kDriverSongPosition, "driver_song_position", 4),
    MAP_CELL(kDriverMasterVolume, "driver_master_volume", 2),
    MAP_CELL(kCh3RepeatsLeft, "ch3_repeats_left", 2),
    MAP_CELL(kDriverNoteTranspose, "driver_note_transpose", 2),
    MAP_CELL(kDriverWait, "driver_wait", 2),
    MAP_CELL(kPendingDmacon, "pending_dmacon", 2),
    MAP_CELL(kPendingIntena, "pending_intena", 2),
    MAP_CELL(kTimerInterruptNode, "timer_interrupt_node", 4),
    MAP_CELL(kSavedAudioVector, "saved_audio_vector", 4),
    MAP_CELL(kInstrumentTable, "instrument_table", kInstrumentTableSize),
    MAP_CELL(kAudioIrqSlots, "audio_irq_slots", kAudioIrqSlotsSize),
    MAP_BYTES(kMusicLoopRoutines, "music_loop_routines", music_loop_routines),
    MAP_BYTES(kMusicCommandTable, "music_command_table", music_command_table),
    MapData{kMusicChannelTables, kMusicChannelTablesSize, music_channel_tables, kChTablesUsed,
            "music_channel_tables", false},
    MAP_BYTES(kNotePeriods, "note_periods", note_periods),
};

}  // namespace

extern const SubsystemMap music_map;
const SubsystemMap music_map = {"music", routines, map_count(routines), data, map_count(data)};
