// The file side of the scripts layer: the conversion of a freshly loaded
// script's images and samples, the file layer with its one current file and
// its error policy, the dos wrappers with the save-disk prompt, the drive
// queries and the file statements of the bytecode. Addresses of the routines
// and of the cells they own in the program image, and the routines themselves.
#pragma once
#include <cstdint>

#include "game/scripts/scripts.h"   // the fatal error trap and the loader's cells

// ---- Routine entry PCs -------------------------------------------------------
// kSomeName and kSomeNameEnd of every routine of FILE_ROUTINES in the address
// plan (the conversion after load, the dos wrappers and the save-disk prompt,
// the drive queries, the file statements $70-$78 and the file layer), and
// file_open_old's routine, which holds file_delete's entry as well.
FILE_ROUTINES(SCRIPTS_LAYER_USING)
using scripts_layer::kFileOpenOld, scripts_layer::kFileOpenOldEnd;
constexpr uint32_t kFileDelete = 0x475AA;         // second entry of file_open_old's routine
constexpr uint32_t kFileLayerEnd = 0x4760E;
// The conversions' marks, behind op_spawn_at_hotspot's own code (the part
// res_conversion_marks, which op_spawn_at_hotspot hands these PCs to).
using scripts_layer::kResMarkImage, scripts_layer::kResClearImageMarks, scripts_layer::kResClearMarks,
    scripts_layer::kResConversionDone;
void res_conversion_marks();
// byte: non-zero while a conversion has marked records that are still to be
// cleared (set by the marks, cleared when they are)
constexpr uint32_t kConversionMarks = 0x47C60;
// The conversions' byte budget, behind the marks in the same part: its start
// (the script's size) and each record's charge.
using scripts_layer::kResStartConversionBudget, scripts_layer::kResChargeRecord;
// long: the bytes of records that the conversion under way may still convert
constexpr uint32_t kConversionBudget = 0x47D08;

// ---- Texts and tables in the image ---------------------------------------------
constexpr uint32_t kNoiseFileName = 0x409A0;       // "BLANC.SND"
constexpr uint32_t kDeltaTable = 0x40D66;          // 16 signed steps of the packed samples
constexpr uint32_t kPromptUnprotect = 0x41732;     // four lines of 34 characters, 35 bytes apart
constexpr uint32_t kPromptPressReturn = 0x41755;
constexpr uint32_t kPromptPleaseWait = 0x41778;
constexpr uint32_t kPromptBlank = 0x4179B;
constexpr uint32_t kPromptLineLength = 34;
constexpr uint32_t kDriveNameDf0 = 0x418F2;        // "DF0:", "DF1:", "DH0:", 5 bytes apart
constexpr uint32_t kDriveNameDf1 = 0x418F7;
constexpr uint32_t kDriveNameDh0 = 0x418FC;
constexpr uint32_t kDiskInfo = 0x41904;            // InfoData, 36 bytes

// InfoData fields read by the game.
constexpr uint32_t kDiskState = kDiskInfo + 0x08;
constexpr uint32_t kDiskNumBlocks = kDiskInfo + 0x0C;
constexpr uint32_t kDiskNumBlocksUsed = kDiskInfo + 0x10;
constexpr uint32_t kDiskBytesPerBlock = kDiskInfo + 0x14;
constexpr uint32_t kDiskType = kDiskInfo + 0x18;
constexpr uint32_t kDiskInUse = kDiskInfo + 0x20;
constexpr uint32_t kDiskInfoSize = 36;

// ---- Cells in the data area ---------------------------------------------------
constexpr uint32_t kDriveLock = 0x47AA6;
constexpr uint32_t kDiskWritten = 0x47AAA;
constexpr uint32_t kFileHandle = 0x47C68;

// ---- Sizes --------------------------------------------------------------------------
constexpr uint32_t kStagingPlaneBytes = 8000;      // staging planes of the image conversion
constexpr uint32_t kMaxConvertedPlaneWords = 4000; // one staging plane
constexpr uint32_t kMaxPackedSampleBytes = 30000;  // the scratch area at back_plane_zero
constexpr uint32_t kPromptAreaWords = 360;         // the top 18 lines of a plane
constexpr uint16_t kFlushTicks = 400;              // the wait after a written file is closed

// dos library vector offsets used here.
namespace dos_lvo {
constexpr int32_t kOpen = -30, kClose = -36, kRead = -42, kWrite = -48, kDeleteFile = -72, kLock = -84,
                  kUnLock = -90, kInfo = -114;
}
constexpr uint32_t kModeReadWrite = 1004;
constexpr uint32_t kModeNewFile = 1006;

// ---- Routines and cells of other layers used here -------------------------------------
// Cells of other layers of the data area that these routines read or write.
// kReprojectAll (scene: reproject every view next frame), from the address plan.
constexpr uint32_t kFileWordBuffer = 0x47FF8;      // file_header: the word of the word statements

// Interpreter routines these statements call or jump to: kVmStoreResult and
// kVmEvalItem, from the address plan.

// The loader's routine and cells used here (kResFatalError, kResourceFlags,
// kScriptMemoryEnd) come from its header.

// ---- The translated routines -------------------------------------------------------
// A function per row of FILE_ROUTINES in the address plan, and
// file_open_old_or_delete, file_open_old's routine with file_delete's entry.
FILE_ROUTINES(PLAN_DECLARE)
void file_open_old_or_delete();
