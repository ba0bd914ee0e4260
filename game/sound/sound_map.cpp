// This layer's part of the program image: every routine range with its
// function, and every cell and table with its address and start bytes.
#include "game/sound/sound.h"
#include "image/address_map.h"

namespace {

// The Paula volume less 1 of a noise, by the volume byte shifted right by 2.
const uint8_t noise_volume_table[kNoiseVolumeTableSize] = {
    0,  1,  1,  1,  1,  1,  1,  1,  2,  2,  2,  2,  3,  3,  3,  3,
    4,  4,  5,  6,  7,  9,  12, 16, 20, 25, 30, 38, 48, 53, 60, 64,
    0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30,
    32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 52, 54, 56, 58, 61, 64,
};

// The Paula period of each sample rate index (big-endian words).
const uint8_t sample_rate_periods[kSampleRatePeriodsSize] = {
    0x0D, 0xFC, 0x0D, 0xFC, 0x06, 0xFE, 0x04, 0xA9, 0x03, 0x7F,  // 3580 3580 1790 1193 895
    0x02, 0xCC, 0x02, 0x54, 0x01, 0xFF, 0x01, 0xBF, 0x01, 0x8D,  //  716  596  511  447 397
    0x01, 0x66, 0x01, 0x45, 0x01, 0x2A, 0x01, 0x13, 0x00, 0xFF,  //  358  325  298  275 255
    0x00, 0xEE, 0x00, 0xD2, 0x00, 0xC6, 0x00, 0xBC, 0x00, 0xB3,  //  238  210  198  188 179
};

// The four routines whose entries the platform layer names, and every
// routine of SOUND_ROUTINES in the address plan.
const MapRoutine routines[] = {
    {kSndStartup, kSndStartupEnd, snd_startup, "snd_startup"},
    {kSndShutdown, kSndShutdownEnd, snd_shutdown, "snd_shutdown"},
    {kSndVoiceRestart, kSndVoiceRestartEnd, snd_voice_restart, "snd_voice_restart"},
    {kSndFrameTick, kSndFrameTickEnd, snd_frame_tick, "snd_frame_tick"},
    SOUND_ROUTINES(MAP_ROUTINE)
};

const MapData data[] = {
    MAP_CELL(kSavedLevel4Vector, "saved_level4_vector", 4),
    MAP_CELL(kToneWave, "tone_wave", 4),
    MAP_CELL(kNoiseWave, "noise_wave", 4),
    MAP_CELL(kVoiceTable, "voice_table", kVoiceTableSize),
    MAP_CELL(kMusicEnvelopeOn, "music_envelope_on", 1),
    MAP_CELL(kFrameTickBusy, "frame_tick_busy", 1),
    MAP_CELL(kSpareSoundWord, "spare_sound_word", 2),
    MAP_CELL(kMusicTempo, "music_tempo", 1),
    MAP_CELL(kMusicVolume, "music_volume", 2),
    MAP_CELL(kMusicTargetVolume, "music_target_volume", 2),
    MAP_CELL(kMusicFadeInLeft, "music_fade_in_left", 2),
    MAP_CELL(kSoundRequest, "sound_request", kSoundRequestSize),
    MAP_CELL(kMusicFadeOutLeft, "music_fade_out_left", 2),
    MAP_CELL(kMusicHoldLeft, "music_hold_left", 2),
    MAP_CELL(kMusicFadeInStep, "music_fade_in_step", 2),
    MAP_CELL(kMusicFadeOutStep, "music_fade_out_step", 2),
    MAP_CELL(kSampleReqRate, "sample_req_rate", 1),
    MAP_CELL(kSampleReqRepeats, "sample_req_repeats", 2),
    MAP_CELL(kSampleReqData, "sample_req_data", 4),
    MAP_CELL(kSampleReqLength, "sample_req_length", 4),
    MAP_CELL(kMusicPlaying, "music_playing", 1),
    MAP_CELL(kSoundSlots, "sound_slots", kSoundSlotsSize),
    MAP_BYTES(kNoiseVolumeTable, "noise_volume_table", noise_volume_table),
    MAP_BYTES(kSampleRatePeriods, "sample_rate_periods", sample_rate_periods),
};

}  // namespace

extern const SubsystemMap sound_map;
const SubsystemMap sound_map = {"sound", routines, map_count(routines), data, map_count(data)};
