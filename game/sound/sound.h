// The sound layer: start-up and shutdown, the tone and noise voices, the four
// sound slots and their allocator, the sound-effect statements, the per-frame
// tick (frame count, palette duty, slot envelopes, music envelope) and the
// sample player with its level-4 server. Addresses of the routines and cells,
// the record layouts and the routines themselves.
#pragma once
#include <cstdint>

#include "game/address_plan.h"

// Routine ranges and cell addresses come from the address plan; the entries
// that the platform layer calls (kSndStartup, kSndShutdown, kSndVoiceRestart,
// kSndFrameTick) from its header. Named here besides: the records' layouts and
// the chip registers.

// The file layer's entries and the noise file's name.
using scripts_layer::kFileClose;
using scripts_layer::kFileOpen;
using scripts_layer::kFileRead;
using scripts_layer::kGlobalVars;
using scripts_layer::kNoiseFileName;
using scripts_layer::kResFatalError;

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
static_assert(kSoundRequestSize == 14);

// sample_request: the sample player's input, four cells in this order: the
// rate index (signed byte), the repeat count (word, -1 = until stopped), the
// data address (long) and the length in bytes (long).
static_assert(kSampleReqRepeats == kSampleReqRate + 1 && kSampleReqData == kSampleReqRate + 3 &&
              kSampleReqLength == kSampleReqRate + 7);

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
// The four whose entries the platform layer names, and a function per row of
// SOUND_ROUTINES in the address plan.
void snd_startup();
void snd_shutdown();
void snd_voice_restart();
void snd_frame_tick();
SOUND_ROUTINES(PLAN_DECLARE)
// The music player's routines that the sound routines call (music.h).
void music_stop();
void music_set_volume();
void music_set_tempo();
