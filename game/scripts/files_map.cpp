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

// Every routine of FILE_ROUTINES in the address plan, and file_open_old's
// routine, which holds file_delete's entry at $475AA as well.
const MapRoutine routines[] = {
    FILE_ROUTINES(MAP_ROUTINE)
    {kFileOpenOld, kFileOpenOldEnd, file_open_old_or_delete, "file_open_old"},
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
    MAP_CELL(kConversionMarks, "conversion_marks", 1),
    MAP_CELL(kConversionBudget, "conversion_budget", 4),
};

}  // namespace

extern const SubsystemMap files_map;
const SubsystemMap files_map = {"files", routines, map_count(routines), data, map_count(data)};
