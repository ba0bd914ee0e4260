// The file side of the scripts layer: the conversion of a freshly loaded
// script's images and samples, the file layer with its one current file and
// its error policy, the dos wrappers with the save-disk prompt, the drive
// queries and the file statements of the bytecode. Addresses of the routines
// and of the cells they own in the program image, and the routines themselves.
#pragma once
#include <cstdint>

#include "game/scripts/scripts.h"   // the fatal error trap and the loader's cells

// ---- Routine entry PCs -------------------------------------------------------
// Conversion after load.
constexpr uint32_t kResUnpackSamples = 0x40C9E;
constexpr uint32_t kResConvertImages = 0x40D76;
constexpr uint32_t kResExpandSample = 0x40EF0;     // one packed sample, for res_unpack_samples
constexpr uint32_t kResCheckSpan = 0x40F3C;        // does a span lie inside the script?

// dos wrappers and the save-disk prompt.
constexpr uint32_t kFileDosOpen = 0x414CE;
constexpr uint32_t kFileDosOpenHook = 0x414FE;
constexpr uint32_t kFileDosExists = 0x41502;
constexpr uint32_t kFileDosClose = 0x4154E;
constexpr uint32_t kFileDosOpenAlias = 0x415CE;
constexpr uint32_t kFileDosCreate = 0x415D2;
constexpr uint32_t kFileDosDelete = 0x41602;
constexpr uint32_t kFileDosRead = 0x41620;
constexpr uint32_t kFileDosWrite = 0x41642;
constexpr uint32_t kFileWaitWritable = 0x41672;
constexpr uint32_t kFileSavePromptArea = 0x417C0;
constexpr uint32_t kFileRestorePromptArea = 0x4180E;

// Drive queries.
constexpr uint32_t kFileDriveStub = 0x41848;
constexpr uint32_t kFileFreeSpace = 0x4184A;
constexpr uint32_t kFileDriveInfo = 0x41866;

// File statements ($70-$78).
constexpr uint32_t kOpOpenFile = 0x458E4;
constexpr uint32_t kOpCloseFile = 0x458F4;
constexpr uint32_t kOpCreateFile = 0x458F8;
constexpr uint32_t kOpDeleteFile = 0x4590E;
constexpr uint32_t kOpReadFileWord = 0x45918;
constexpr uint32_t kOpWriteFileWord = 0x4592E;
constexpr uint32_t kOpWriteFileText = 0x45946;
constexpr uint32_t kOpReadFileBlock = 0x45956;
constexpr uint32_t kOpWriteFileBlock = 0x4596E;
constexpr uint32_t kOpWriteFileBlockEnd = 0x45986;

// File layer.
constexpr uint32_t kFileOpen = 0x474AE;
constexpr uint32_t kFileExists = 0x47528;
constexpr uint32_t kFileClose = 0x47538;
constexpr uint32_t kFileOpenNew = 0x4755E;
constexpr uint32_t kFileOpenOld = 0x47584;
constexpr uint32_t kFileDelete = 0x475AA;         // second entry of file_open_old's routine
constexpr uint32_t kFileRead = 0x475C2;
constexpr uint32_t kFileWrite = 0x475E8;
constexpr uint32_t kFileLayerEnd = 0x4760E;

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
constexpr uint32_t kReprojectAll = 0x47CC7;        // scene: reproject every view next frame
constexpr uint32_t kFileWordBuffer = 0x47FF8;      // file_header: the word of the word statements

// Interpreter routines these statements call or jump to.
constexpr uint32_t kVmStoreResult = 0x422EE;
constexpr uint32_t kVmEvalItem = 0x45EBA;

// The loader's routine and cells used here (kResFatalError, kResourceFlags,
// kScriptMemoryEnd) come from its header.

// ---- The translated routines -------------------------------------------------------
void res_unpack_samples();
void res_convert_images();
void res_expand_sample();
void res_check_span();

void file_dos_open();
void file_dos_open_hook();
void file_dos_exists();
void file_dos_close();
void file_dos_open_alias();
void file_dos_create();
void file_dos_delete();
void file_dos_read();
void file_dos_write();
void file_wait_writable();
void file_save_prompt_area();
void file_restore_prompt_area();

void file_drive_stub();
void file_free_space();
void file_drive_info();

void op_open_file();
void op_close_file();
void op_create_file();
void op_delete_file();
void op_read_file_word();
void op_write_file_word();
void op_write_file_text();
void op_read_file_block();
void op_write_file_block();

void file_open();
void file_exists();
void file_close();
void file_open_new();
void file_open_old_or_delete();
void file_read();
void file_write();
