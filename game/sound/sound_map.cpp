// This layer's part of the program image: every routine range with its
// function, and every cell and table with its address and start bytes.
#include "game/sound/sound.h"
#include "image/address_map.h"

namespace {

// The Paula volume less 1 of a noise, by the volume byte shifted right by 2.
const uint8_t noise_volume_table[64] = {
    0,  1,  1,  1,  1,  1,  1,  1,  2,  2,  2,  2,  3,  3,  3,  3,
    4,  4,  5,  6,  7,  9,  12, 16, 20, 25, 30, 38, 48, 53, 60, 64,
    0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30,
    32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 52, 54, 56, 58, 61, 64,
};

// The Paula period of each sample rate index (big-endian words).
const uint8_t sample_rate_periods[40] = {
    0x0D, 0xFC, 0x0D, 0xFC, 0x06, 0xFE, 0x04, 0xA9, 0x03, 0x7F,  // 3580 3580 1790 1193 895
    0x02, 0xCC, 0x02, 0x54, 0x01, 0xFF, 0x01, 0xBF, 0x01, 0x8D,  //  716  596  511  447 397
    0x01, 0x66, 0x01, 0x45, 0x01, 0x2A, 0x01, 0x13, 0x00, 0xFF,  //  358  325  298  275 255
    0x00, 0xEE, 0x00, 0xD2, 0x00, 0xC6, 0x00, 0xBC, 0x00, 0xB3,  //  238  210  198  188 179
};

const MapRoutine routines[] = {
    {kSndStartupPc, kSndStartupEnd, snd_startup, "snd_startup"},
    {kSndShutdownPc, kSndShutdownEnd, snd_shutdown, "snd_shutdown"},
    {kSndVoiceRestartPc, kSndVoiceRestartEnd, snd_voice_restart, "snd_voice_restart"},
    {kSndVoiceProgramPc, kSndVoiceProgramEnd, snd_voice_program, "snd_voice_program"},
    {kSndFrameTickPc, kSndFrameTickEnd, snd_frame_tick, "snd_frame_tick"},
    {kSndSlotStepPc, kSndSlotStepEnd, snd_slot_step, "snd_slot_step"},
    {kSndSlotsResetPc, kSndSlotsResetEnd, snd_slots_reset, "snd_slots_reset"},
    {kSndSlotClearPc, kSndSlotClearEnd, snd_slot_clear, "snd_slot_clear"},
    {kMusicEnvelopeStepPc, kMusicEnvelopeStepEnd, music_envelope_step, "music_envelope_step"},
    {kSndAudioInterruptPc, kSndAudioInterruptEnd, snd_audio_interrupt, "snd_audio_interrupt"},
    {kSndSlotAllocPc, kSndSlotAllocEnd, snd_slot_alloc, "snd_slot_alloc"},
    {kSndSampleStartPc, kSndSampleStartEnd, snd_sample_start, "snd_sample_start"},
    {kSndSampleProgramPc, kSndSampleProgramEnd, snd_sample_program, "snd_sample_program"},
    {kSndSampleStopPc, kSndSampleStopEnd, snd_sample_stop, "snd_sample_stop"},
    {kSndStopAllPc, kSndStopAllEnd, snd_stop_all, "snd_stop_all"},
    {kSndSampleRepeatPc, kSndSampleRepeatEnd, snd_sample_repeat, "snd_sample_repeat"},
    {kSndFindResourcePc, kSndFindResourceEnd, snd_find_resource, "snd_find_resource"},
    {kSndFindResourceOwnPc, kSndFindResourceOwnEnd, snd_find_resource_own, "snd_find_resource_own"},
    {kOpPlayTonePc, kOpPlayToneEnd, op_play_tone, "op_play_tone"},
    {kOpPlayToneFadePc, kOpPlayFadeEnd, op_play_fade, "op_play_tone_fade"},
    {kOpPlaySamplePc, kOpPlaySampleEnd, op_play_sample, "op_play_sample"},
    {kOpStopSoundsPc, kOpStopSoundsEnd, op_stop_sounds, "op_stop_sounds"},
    {kOpDiscardFourPc, kOpDiscardFourEnd, op_discard_four, "op_discard_four"},
    {kOpSetSpareSoundWordPc, kOpSetSpareSoundWordEnd, op_set_spare_sound_word, "op_set_spare_sound_word"},
    {kMusicStopPc, kMusicStopPc + 2, music_stop, "music_stop"},
    {kMusicSetVolumePc, kMusicSetVolumePc + 2, music_set_volume, "music_set_volume"},
    {kMusicSetTempoPc, kMusicSetTempoPc + 2, music_set_tempo, "music_set_tempo"},
};

const MapData data[] = {
    MAP_CELL(kSavedLevel4Vector, "saved_level4_vector", 4),
    MAP_CELL(kToneWave, "tone_wave", 4),
    MAP_CELL(kNoiseWave, "noise_wave", 4),
    MAP_CELL(kVoiceTable, "voice_table", 4 * kVoiceEntrySize),
    MAP_CELL(kFrameTickRunning, "frame_tick_running", 1),
    MAP_CELL(kMusicPlaying, "music_playing", 1),
    MAP_CELL(kSoundSlots, "sound_slots", 4 * kSlotSize),
    MAP_CELL(kSoundRequest, "sound_request", kSoundRequestSize),
    MAP_CELL(kSampleRequest, "sample_request", kSampleRequestSize),
    MAP_CELL(kSpareSoundWord, "spare_sound_word", 2),
    MAP_CELL(kMusicEnvelopeOn, "music_envelope_on", 1),
    MAP_CELL(kMusicTempo, "music_tempo", 1),
    MAP_CELL(kMusicVolume, "music_volume", 2),
    MAP_CELL(kMusicTargetVolume, "music_target_volume", 2),
    MAP_CELL(kMusicFadeInLeft, "music_fade_in_left", 2),
    MAP_CELL(kMusicHoldLeft, "music_hold_left", 2),
    MAP_CELL(kMusicFadeOutLeft, "music_fade_out_left", 2),
    MAP_CELL(kMusicFadeInStep, "music_fade_in_step", 2),
    MAP_CELL(kMusicFadeOutStep, "music_fade_out_step", 2),
    MAP_BYTES(kNoiseVolumeTable, "noise_volume_table", noise_volume_table),
    MAP_BYTES(kSampleRatePeriods, "sample_rate_periods", sample_rate_periods),
};

}  // namespace

extern const SubsystemMap sound_map;
const SubsystemMap sound_map = {"sound", routines, map_count(routines), data, map_count(data)};
