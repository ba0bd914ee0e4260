// The sound layer: start-up and shutdown, the tone and noise voices, the four
// sound slots and their allocator, the sound-effect statements, the per-frame
// tick (frame count, palette duty, slot envelopes, music envelope) and the
// sample player with its level-4 server. Addresses of the routines and cells,
// the record layouts and the routines themselves.
#pragma once
#include <cstdint>

#include "game/scripts/files.h"

// ---- Routines ------------------------------------------------------------------
// Entered by the platform layer's start-up, shutdown and vertical-blank server.
constexpr uint32_t kSndStartupPc = 0x40906;
constexpr uint32_t kSndStartupEnd = 0x4098C;
constexpr uint32_t kSndShutdownPc = 0x409AC;
constexpr uint32_t kSndShutdownEnd = 0x409F6;
constexpr uint32_t kSndVoiceRestartPc = 0x40ABC;
constexpr uint32_t kSndVoiceRestartEnd = 0x40B1C;
constexpr uint32_t kSndFrameTickPc = 0x4760E;
constexpr uint32_t kSndFrameTickEnd = 0x476A8;
constexpr uint32_t kSndAudioInterruptPc = 0x49092;   // the level-4 server
constexpr uint32_t kSndAudioInterruptEnd = 0x490D0;

// PLAN-BEGIN
constexpr uint32_t kSndVoiceProgramPc = 0x40B1C;
constexpr uint32_t kSndVoiceProgramEnd = 0x40BF0;
constexpr uint32_t kSndSlotStepPc = 0x476A8;
constexpr uint32_t kSndSlotStepEnd = 0x476FE;
constexpr uint32_t kSndSlotsResetPc = 0x476FE;
constexpr uint32_t kSndSlotsResetEnd = 0x4772A;
constexpr uint32_t kSndSlotClearPc = 0x4772A;
constexpr uint32_t kSndSlotClearEnd = 0x4773E;
constexpr uint32_t kMusicEnvelopeStepPc = 0x4773E;
constexpr uint32_t kMusicEnvelopeStepEnd = 0x477DA;
constexpr uint32_t kSndSlotAllocPc = 0x490D0;
constexpr uint32_t kSndSlotAllocEnd = 0x4919C;
constexpr uint32_t kSndSampleStartPc = 0x4919C;
constexpr uint32_t kSndSampleStartEnd = 0x49208;
constexpr uint32_t kSndSampleProgramPc = 0x49208;
constexpr uint32_t kSndSampleProgramEnd = 0x492A6;
constexpr uint32_t kSndSampleStopPc = 0x492A6;
constexpr uint32_t kSndSampleStopEnd = 0x492DC;
constexpr uint32_t kSndStopAllPc = 0x492DC;
constexpr uint32_t kSndStopAllEnd = 0x49300;
constexpr uint32_t kSndSampleRepeatPc = 0x49300;
constexpr uint32_t kSndSampleRepeatEnd = 0x49334;
constexpr uint32_t kSndFindResourcePc = 0x49334;
constexpr uint32_t kSndFindResourceEnd = 0x49350;
constexpr uint32_t kSndFindResourceOwnPc = 0x49350;
constexpr uint32_t kSndFindResourceOwnEnd = 0x49368;
constexpr uint32_t kOpPlayTonePc = 0x49368;
constexpr uint32_t kOpPlayToneEnd = 0x493CA;
constexpr uint32_t kOpPlayToneFadePc = 0x493CA;
constexpr uint32_t kOpPlayNoiseFadePc = 0x493D8;
constexpr uint32_t kOpPlayNoiseFadeAltPc = 0x493E6;
constexpr uint32_t kOpPlayFadeEnd = 0x49458;
constexpr uint32_t kOpPlaySamplePc = 0x49458;
constexpr uint32_t kOpPlayMainSamplePc = 0x49460;
constexpr uint32_t kOpPlaySampleEnd = 0x49504;
constexpr uint32_t kOpStopSoundsPc = 0x49504;
constexpr uint32_t kOpStopSoundsEnd = 0x4950C;
constexpr uint32_t kOpDiscardFourPc = 0x4950C;
constexpr uint32_t kOpDiscardFourEnd = 0x49526;
constexpr uint32_t kOpSetSpareSoundWordPc = 0x49526;
constexpr uint32_t kOpSetSpareSoundWordEnd = 0x49534;
// Entries of the music player, which does nothing yet: no song can start.
constexpr uint32_t kMusicStopPc = 0x49534;
constexpr uint32_t kMusicSetVolumePc = 0x49536;
constexpr uint32_t kMusicSetTempoPc = 0x49538;

// Cells and tables of this layer.
constexpr uint32_t kSoundSlots = 0x47DA0;          // 4 x SoundSlot
constexpr uint32_t kSoundRequest = 0x47DE0;        // 14 bytes, see below
constexpr uint32_t kSampleRequest = 0x47DEF;       // rate byte at an odd address
constexpr uint32_t kSpareSoundWord = 0x47DFA;
constexpr uint32_t kMusicEnvelopeOn = 0x47DFC;
constexpr uint32_t kMusicTempo = 0x47DFD;
constexpr uint32_t kMusicVolume = 0x47DFE;
constexpr uint32_t kMusicTargetVolume = 0x47E00;
constexpr uint32_t kMusicFadeInLeft = 0x47E02;
constexpr uint32_t kMusicHoldLeft = 0x47E04;
constexpr uint32_t kMusicFadeOutLeft = 0x47E06;
constexpr uint32_t kMusicFadeInStep = 0x47E08;
constexpr uint32_t kMusicFadeOutStep = 0x47E0A;
constexpr uint32_t kNoiseVolumeTable = 0x4AB00;    // 64 bytes
constexpr uint32_t kSampleRatePeriods = 0x4AB40;   // 20 words

// Neighbours: interpreter, drawing and palette.
constexpr uint32_t kVmEmptyTickHook = 0x41F10;
constexpr uint32_t kPalFadeStep = 0x44E00;
constexpr uint32_t kUseMainResources = 0x47D52;
constexpr uint32_t kPaletteCurrent = 0x47D60;
constexpr uint32_t kFadeCountdown = 0x47D53;
constexpr uint32_t kFadeInterval = 0x47D54;
constexpr uint32_t kFadeStepsLeft = 0x47D55;
// PLAN-END

// Neighbours with fixed addresses (the file layer and vm_eval_item come from
// the scripts layer's header).
constexpr uint32_t kGlobalVars = 0x47CAA;
constexpr uint32_t kPaletteState = 0x47D50;

// ---- Cells with fixed addresses -------------------------------------------------
constexpr uint32_t kSavedLevel4Vector = 0x47864;
constexpr uint32_t kToneWave = 0x47884;
constexpr uint32_t kNoiseWave = 0x47888;
constexpr uint32_t kVoiceTable = 0x4788C;          // 4 x VoiceEntry
constexpr uint32_t kFrameTickRunning = 0x47CC6;    // 1 while the frame tick runs
constexpr uint32_t kMusicPlaying = 0x47D9C;

// ---- Records ----------------------------------------------------------------------
// VoiceEntry, 16 bytes per channel in voice_table.
constexpr uint32_t kVoiceKind = 0;        // 0 none, 1 tone, 2/3 noise, $80 sample
constexpr uint32_t kVoiceCountdown = 1;   // vertical blanks until the DMA comes on
constexpr uint32_t kVoiceRepeats = 2;     // sample passes still to count (word)
constexpr uint32_t kVoiceEntrySize = 16;

// SoundSlot, 16 bytes per channel in sound_slots.
constexpr uint32_t kSlotState = 0;        // 0 free, $80 being filled, 2 playing
constexpr uint32_t kSlotPriority = 1;     // signed byte
constexpr uint32_t kSlotKind = 2;         // 0 none, 1 tone, 2/3 noise
constexpr uint32_t kSlotDuration = 4;     // word, frames left
constexpr uint32_t kSlotVolume = 6;       // word, 8.8
constexpr uint32_t kSlotVolumeStep = 8;   // signed word, 8.8
constexpr uint32_t kSlotPitch = 0xA;      // word
constexpr uint32_t kSlotPitchStep = 0xC;  // signed word
constexpr uint32_t kSlotOwner = 0xE;      // word, object id
constexpr uint32_t kSlotSize = 16;

// sound_request: the allocator's input, in this order.
constexpr uint32_t kReqPriority = kSoundRequest + 0;    // signed byte
constexpr uint32_t kReqKind = kSoundRequest + 1;        // 1 tone, 2/3 noise, $80 sample
constexpr uint32_t kReqDuration = kSoundRequest + 2;    // word
constexpr uint32_t kReqPitch = kSoundRequest + 4;       // word
constexpr uint32_t kReqPitchStep = kSoundRequest + 6;   // word
constexpr uint32_t kReqVolume = kSoundRequest + 8;      // byte (+9 spare)
constexpr uint32_t kReqVolumeStep = kSoundRequest + 10; // word, 8.8
constexpr uint32_t kReqOwner = kSoundRequest + 12;      // word
constexpr uint32_t kSoundRequestSize = 14;

// sample_request: the sample player's input, in this order.
constexpr uint32_t kSampleReqRate = kSampleRequest + 0;     // signed byte
constexpr uint32_t kSampleReqRepeats = kSampleRequest + 1;  // word, -1 = until stopped
constexpr uint32_t kSampleReqData = kSampleRequest + 3;     // long
constexpr uint32_t kSampleReqLength = kSampleRequest + 7;   // long, bytes
constexpr uint32_t kSampleRequestSize = 11;

// SoundResource, an entry of a script's sound table.
constexpr uint32_t kSoundKind = 0;        // 1 or 2 sample, 0 and 3 songs
constexpr uint32_t kSoundDefaultRate = 1;
constexpr uint32_t kSoundSize = 2;        // long, the 16-byte header included
constexpr uint32_t kSoundHeaderSize = 16;

// ObjectRecord and ScriptHeader fields read here.
constexpr int32_t kObjectId = -14;
constexpr int32_t kScriptHeader = -20;
constexpr uint32_t kResourcesOffset = 0x0E;
constexpr uint32_t kSoundTableOffset = 0x0C;

// Paula and interrupt registers.
constexpr uint32_t kIntenar = 0xDFF01C;
constexpr uint32_t kIntreqr = 0xDFF01E;
constexpr uint32_t kDmacon = 0xDFF096;
constexpr uint32_t kIntena = 0xDFF09A;
constexpr uint32_t kIntreq = 0xDFF09C;
constexpr uint32_t kAud0 = 0xDFF0A0;      // AUDx at kAud0 + 16 x
constexpr uint32_t kAudLc = 0, kAudLen = 4, kAudPer = 6, kAudVol = 8;
constexpr uint32_t kLevel4Vector = 0x70;

constexpr uint32_t kNoiseBytes = 2000;

// ---- The translated routines ------------------------------------------------------
void snd_startup();
void snd_shutdown();
void snd_voice_restart();
void snd_voice_program();
void snd_frame_tick();
void snd_slot_step();
void snd_slots_reset();
void snd_slot_clear();
void music_envelope_step();
void snd_slot_alloc();
void snd_sample_start();
void snd_sample_program();
void snd_sample_stop();
void snd_stop_all();
void snd_audio_interrupt();
void snd_sample_repeat();
void snd_find_resource();
void snd_find_resource_own();
void op_play_tone();
void op_play_fade();   // $6D, $6E and $6C: three entries of one routine
void op_play_sample(); // $9D and $9E
void op_stop_sounds();
void op_discard_four();
void op_set_spare_sound_word();
void music_stop();
void music_set_volume();
void music_set_tempo();
