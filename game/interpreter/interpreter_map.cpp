// This layer's part of the program image: every routine range with its
// function, and every cell with its address and start bytes. The four dispatch
// tables are assembled from their handler names (dispatch_tables.cpp).
#include "game/interpreter/interpreter.h"
#include "image/address_map.h"

namespace {

const MapRoutine routines[] = {
    {kVmStartFirst, kVmStartEnd, vm_start, "vm_start"},
    {kVmNextObject, kVmNextObjectEnd, vm_next_object, "vm_next_object"},
    {kVmDispatch, kVmDispatchEnd, vm_dispatch, "vm_dispatch"},
    {kVmEvalStringRight, kVmEvalStringRightEnd, vm_eval_string_right, "vm_eval_string_right"},
    {kVmEvalSecond, kVmEvalSecondEnd, vm_eval_second, "vm_eval_second"},
    {kVmEvalNext, kVmEvalNextEnd, vm_eval_next, "vm_eval_next"},
    {kVmEvalItem, kVmEvalItemEnd, vm_eval_item, "vm_eval_item"},
    {kExPush, kExPushEnd, ex_push, "ex_push"},
    {kExPop, kExPopEnd, ex_pop, "ex_pop"},
    {kExGroup, kExGroupEnd, ex_group, "ex_group"},
    {kExEndGroup, kExEndGroupEnd, ex_end_group, "ex_end_group"},
    {kVmPushWord, kVmPushWordEnd, vm_push_word, "vm_push_word"},
    {kVmIndexedPush, kVmIndexedPushEnd, vm_indexed_push, "vm_indexed_push"},
    {kVmValueStackRoom, kVmValueStackRoomEnd, vm_value_stack_room, "vm_value_stack_room"},
    {kVmValueStackAbove, kVmValueStackAboveEnd, vm_value_stack_above, "vm_value_stack_above"},
    {kVmValueStackDeep, kVmValueStackDeepEnd, vm_value_stack_deep, "vm_value_stack_deep"},
    {kExLitByte, kExLitByteEnd, ex_lit_byte, "ex_lit_byte"},
    {kExLitWord, kExLitWordEnd, ex_lit_word, "ex_lit_word"},
    {kExLitString, kExLitStringEnd, ex_lit_string, "ex_lit_string"},
    {kExOwnByte, kExOwnByteEnd, ex_own_byte, "ex_own_byte"},
    {kExOwnWord, kExOwnWordEnd, ex_own_word, "ex_own_word"},
    {kExOwnString, kExOwnStringEnd, ex_own_string, "ex_own_string"},
    {kExOwnStringElem, kExOwnStringElemEnd, ex_own_string_elem, "ex_own_string_elem"},
    {kExOwnByteElem, kExOwnByteElemEnd, ex_own_byte_elem, "ex_own_byte_elem"},
    {kExOwnWordElem, kExOwnWordElemEnd, ex_own_word_elem, "ex_own_word_elem"},
    {kExOwnByteShort, kExOwnByteShortEnd, ex_own_byte_short, "ex_own_byte_short"},
    {kExOwnWordShort, kExOwnWordShortEnd, ex_own_word_short, "ex_own_word_short"},
    {kExOwnStringShort, kExOwnStringShortEnd, ex_own_string_short, "ex_own_string_short"},
    {kExOwnStringElemShort, kExOwnStringElemShortEnd, ex_own_string_elem_short, "ex_own_string_elem_short"},
    {kExOwnByteElemShort, kExOwnByteElemShortEnd, ex_own_byte_elem_short, "ex_own_byte_elem_short"},
    {kExOwnWordElemShort, kExOwnWordElemShortEnd, ex_own_word_elem_short, "ex_own_word_elem_short"},
    {kExGlobalByte, kExGlobalByteEnd, ex_global_byte, "ex_global_byte"},
    {kExGlobalWord, kExGlobalWordEnd, ex_global_word, "ex_global_word"},
    {kExGlobalString, kExGlobalStringEnd, ex_global_string, "ex_global_string"},
    {kExGlobalStringElem, kExGlobalStringElemEnd, ex_global_string_elem, "ex_global_string_elem"},
    {kExGlobalByteElem, kExGlobalByteElemEnd, ex_global_byte_elem, "ex_global_byte_elem"},
    {kExGlobalWordElem, kExGlobalWordElemEnd, ex_global_word_elem, "ex_global_word_elem"},
    {kExOtherByte, kExOtherByteEnd, ex_other_byte, "ex_other_byte"},
    {kExOtherWord, kExOtherWordEnd, ex_other_word, "ex_other_word"},
    {kExOtherString, kExOtherStringEnd, ex_other_string, "ex_other_string"},
    {kExOtherStringElem, kExOtherStringElemEnd, ex_other_string_elem, "ex_other_string_elem"},
    {kExOtherByteElem, kExOtherByteElemEnd, ex_other_byte_elem, "ex_other_byte_elem"},
    {kExOtherWordElem, kExOtherWordElemEnd, ex_other_word_elem, "ex_other_word_elem"},
    {kExAnd, kExAndEnd, ex_and, "ex_and"},
    {kExOr, kExOrEnd, ex_or, "ex_or"},
    {kExXor, kExXorEnd, ex_xor, "ex_xor"},
    {kExEqv, kExEqvEnd, ex_eqv, "ex_eqv"},
    {kExEq, kExEqEnd, ex_eq, "ex_eq"},
    {kExNe, kExNeEnd, ex_ne, "ex_ne"},
    {kExLe, kExLeEnd, ex_le, "ex_le"},
    {kExGe, kExGeEnd, ex_ge, "ex_ge"},
    {kExLt, kExLtEnd, ex_lt, "ex_lt"},
    {kExGt, kExGtEnd, ex_gt, "ex_gt"},
    {kExAdd, kExAddEnd, ex_add, "ex_add"},
    {kExSub, kExSubEnd, ex_sub, "ex_sub"},
    {kExMod, kExModEnd, ex_mod, "ex_mod"},
    {kExDiv, kExDivEnd, ex_div, "ex_div"},
    {kExMul, kExMulEnd, ex_mul, "ex_mul"},
    {kExNeg, kExNegEnd, ex_neg, "ex_neg"},
    {kExAbs, kExAbsEnd, ex_abs, "ex_abs"},
    {kExRnd, kExRndEnd, ex_rnd, "ex_rnd"},
    {kVmRandomStep, kVmRandomStepEnd, vm_random_step, "vm_random_step"},
};

const MapData data[] = {
    MAP_CELL(kStringAcc, "string_acc", 4),
    MAP_CELL(kStringLeft, "string_left", 4),
    MAP_CELL(kStringStore, "string_store", 4),
    MAP_CELL(kStringBuffers, "string_buffers", kStringBuffersSize),
    MAP_CELL(kValueStack, "value_stack", kValueStackSize),
    MAP_CELL(kMainPhase, "main_phase", 1),
    MAP_CELL(kAllMatchesFlag, "all_matches_flag", 1),
    MAP_CELL(kEventStackBase, "event_stack_base", 2),
    MAP_CELL(kRandomSeed, "random_seed", 2),
};

}  // namespace

extern const SubsystemMap interpreter_map;
const SubsystemMap interpreter_map = {"interpreter", routines, map_count(routines), data, map_count(data)};
