// The file side of the scripts layer in the program image: the conversion
// routines, the dos wrappers, the drive queries, the file statements and the
// file layer, with their texts, tables and cells.
#include "game/scripts/files.h"
#include "image/address_map.h"

namespace {

// Steps of the packed samples, index 0-15; there is no zero step.
const uint8_t delta_table[16] = {
    0xDE, 0xEB, 0xF3, 0xF8, 0xFB, 0xFD, 0xFE, 0xFF,  // -34 -21 -13 -8 -5 -3 -2 -1
    0x01, 0x02, 0x03, 0x05, 0x08, 0x0D, 0x15, 0x22,  // 1 2 3 5 8 13 21 34
};

// The four lines of the save-disk prompt, 34 characters and a NUL each.
const char prompt_messages[] =
    "Please, unprotect the disk, then  \0"
    "press RETURN.                     \0"
    "Please wait...                    \0"
    "                                  ";
static_assert(sizeof(prompt_messages) == 4 * (kPromptLineLength + 1));

const char drive_names[] = "DF0:\0DF1:\0DH0:";
static_assert(sizeof(drive_names) == 15);

const MapRoutine routines[] = {
    {kResUnpackSamples, kDeltaTable, res_unpack_samples, "res_unpack_samples"},
    {kResConvertImages, kResExpandSample, res_convert_images, "res_convert_images"},
    {kResExpandSample, kResCheckSpan, res_expand_sample, "res_expand_sample"},
    {kResCheckSpan, 0x40F46, res_check_span, "res_check_span"},
    {kFileDosOpen, kFileDosOpenHook, file_dos_open, "file_dos_open"},
    {kFileDosOpenHook, kFileDosExists, file_dos_open_hook, "file_dos_open_hook"},
    {kFileDosExists, kFileDosClose, file_dos_exists, "file_dos_exists"},
    {kFileDosClose, kFileDosOpenAlias, file_dos_close, "file_dos_close"},
    {kFileDosOpenAlias, kFileDosCreate, file_dos_open_alias, "file_dos_open_alias"},
    {kFileDosCreate, kFileDosDelete, file_dos_create, "file_dos_create"},
    {kFileDosDelete, kFileDosRead, file_dos_delete, "file_dos_delete"},
    {kFileDosRead, kFileDosWrite, file_dos_read, "file_dos_read"},
    {kFileDosWrite, kFileWaitWritable, file_dos_write, "file_dos_write"},
    {kFileWaitWritable, kPromptUnprotect, file_wait_writable, "file_wait_writable"},
    {kFileSavePromptArea, kFileRestorePromptArea, file_save_prompt_area, "file_save_prompt_area"},
    {kFileRestorePromptArea, kFileDriveStub, file_restore_prompt_area, "file_restore_prompt_area"},
    {kFileDriveStub, kFileFreeSpace, file_drive_stub, "file_drive_stub"},
    {kFileFreeSpace, kFileDriveInfo, file_free_space, "file_free_space"},
    {kFileDriveInfo, kDriveNameDf0, file_drive_info, "file_drive_info"},
    {kOpOpenFile, kOpCloseFile, op_open_file, "op_open_file"},
    {kOpCloseFile, kOpCreateFile, op_close_file, "op_close_file"},
    {kOpCreateFile, kOpDeleteFile, op_create_file, "op_create_file"},
    {kOpDeleteFile, kOpReadFileWord, op_delete_file, "op_delete_file"},
    {kOpReadFileWord, kOpWriteFileWord, op_read_file_word, "op_read_file_word"},
    {kOpWriteFileWord, kOpWriteFileText, op_write_file_word, "op_write_file_word"},
    {kOpWriteFileText, kOpReadFileBlock, op_write_file_text, "op_write_file_text"},
    {kOpReadFileBlock, kOpWriteFileBlock, op_read_file_block, "op_read_file_block"},
    {kOpWriteFileBlock, kOpWriteFileBlockEnd, op_write_file_block, "op_write_file_block"},
    {kFileOpen, kFileExists, file_open, "file_open"},
    {kFileExists, kFileClose, file_exists, "file_exists"},
    {kFileClose, kFileOpenNew, file_close, "file_close"},
    {kFileOpenNew, kFileOpenOld, file_open_new, "file_open_new"},
    {kFileOpenOld, kFileRead, file_open_old_or_delete, "file_open_old"},  // and file_delete at $475AA
    {kFileRead, kFileWrite, file_read, "file_read"},
    {kFileWrite, kFileLayerEnd, file_write, "file_write"},
};

const MapData data[] = {
    MAP_TEXT(kNoiseFileName, "noise_file_name", "BLANC.SND"),
    MAP_BYTES(kDeltaTable, "delta_table", delta_table),
    MapData{kPromptUnprotect, sizeof(prompt_messages), reinterpret_cast<const uint8_t*>(prompt_messages),
            sizeof(prompt_messages), "prompt_messages", false},
    MapData{kDriveNameDf0, sizeof(drive_names), reinterpret_cast<const uint8_t*>(drive_names),
            sizeof(drive_names), "drive_names", false},
    MAP_CELL(kDiskInfo, "disk_info", kDiskInfoSize),
    MAP_CELL(kDriveLock, "drive_lock", 4),
    MAP_CELL(kDiskWritten, "disk_written", 1),
    MAP_CELL(kFileHandle, "file_handle", 4),
};

}  // namespace

extern const SubsystemMap files_map;
const SubsystemMap files_map = {"files", routines, map_count(routines), data, map_count(data)};
