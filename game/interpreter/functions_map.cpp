// This layer's part of the program image: the string items and routines, the
// built-in functions and their one cell, each under its planned name and range
// (game/address_plan.h), so that the dispatch tables find them.
#include "game/interpreter/functions.h"
#include "image/address_map.h"

namespace {

const MapRoutine routines[] = {
    {kVmPushString, kVmPushStringEnd, vm_push_string, "vm_push_string"},
    {kVmPopString, kVmPopStringEnd, vm_pop_string, "vm_pop_string"},
    {kVmPushLeftString, kVmPushLeftStringEnd, vm_push_left_string, "vm_push_left_string"},
    {kVmPopLeftString, kVmPopLeftStringEnd, vm_pop_left_string, "vm_pop_left_string"},
    {kVmStringCompare, kVmStringCompareEnd, vm_string_compare, "vm_string_compare"},
    {kExConcat, kExConcatEnd, ex_concat, "ex_concat"},
    {kExStrEq, kExStrEqEnd, ex_str_eq, "ex_str_eq"},
    {kExStrNe, kExStrNeEnd, ex_str_ne, "ex_str_ne"},
    {kExStrLe, kExStrLeEnd, ex_str_le, "ex_str_le"},
    {kExStrGe, kExStrGeEnd, ex_str_ge, "ex_str_ge"},
    {kExStrLt, kExStrLtEnd, ex_str_lt, "ex_str_lt"},
    {kExStrGt, kExStrGtEnd, ex_str_gt, "ex_str_gt"},
    {kExPushString, kExPushStringEnd, ex_push_string, "ex_push_string"},
    {kExPopString, kExPopStringEnd, ex_pop_string, "ex_pop_string"},
    {kExSgn, kExSgnEnd, ex_sgn, "ex_sgn"},
    {kExNot, kExNotEnd, ex_not, "ex_not"},
    {kExInkey, kExInkeyEnd, ex_inkey, "ex_inkey"},
    {kExNop, kExNopEnd, ex_nop, "ex_nop"},
    {kExJoystick, kExJoystickEnd, ex_joystick, "ex_joystick"},
    {kExRndSeeded, kExRndSeededEnd, ex_rnd_seeded, "ex_rnd_seeded"},
    {kExQualifiers, kExQualifiersEnd, ex_qualifiers, "ex_qualifiers"},
    {kExSystemInfo, kExSystemInfoEnd, ex_system_info, "ex_system_info"},
    {kExMachineConstantLarge, kExMachineConstantLargeEnd, ex_machine_constant_large, "ex_machine_constant_large"},
    {kExWaitKey, kExWaitKeyEnd, ex_wait_key, "ex_wait_key"},
    {kExLeft, kExLeftEnd, ex_left, "ex_left"},
    {kExRight, kExRightEnd, ex_right, "ex_right"},
    {kExMid, kExMidEnd, ex_mid, "ex_mid"},
    {kExLen, kExLenEnd, ex_len, "ex_len"},
    {kExAsc, kExAscEnd, ex_asc, "ex_asc"},
    {kExStr, kExStrEnd, ex_str, "ex_str"},
    {kExVal, kExValEnd, ex_val, "ex_val"},
    {kExFileExists, kExFileExistsEnd, ex_file_exists, "ex_file_exists"},
    {kExChr, kExChrEnd, ex_chr, "ex_chr"},
    {kExDriveQuery, kExDriveQueryEnd, ex_drive_query, "ex_drive_query"},
    {kExSpareByte, kExSpareByteEnd, ex_spare_byte, "ex_spare_byte"},
    {kExMachineConstantSmall, kExMachineConstantSmallEnd, ex_machine_constant_small, "ex_machine_constant_small"},
    {kOpUnusedD4, kOpUnusedD4End, op_unused_d4, "op_unused_d4"},
};

const MapData data[] = {
    MAP_CELL(kSpareByte, "spare_byte", 1),
};

}  // namespace

extern const SubsystemMap interpreter_functions_map;
const SubsystemMap interpreter_functions_map = {"interpreter functions", routines, map_count(routines), data,
                                                map_count(data)};
