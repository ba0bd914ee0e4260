// This layer's part of the program image: the assignment statements, the result
// routines, the store and add targets, the array routines and the multi-way
// branches, each under its planned name and range (game/address_plan.h), so that
// the dispatch tables find them.
#include "game/interpreter/targets.h"
#include "image/address_map.h"

namespace {

const MapRoutine routines[] = {
    {kVmOtherBase, kVmOtherBaseEnd, vm_other_base, "vm_other_base"},
    {kStOwnByte, kStOwnByteEnd, st_own_byte, "st_own_byte"},
    {kStOwnWord, kStOwnWordEnd, st_own_word, "st_own_word"},
    {kStOwnString, kStOwnStringEnd, st_own_string, "st_own_string"},
    {kStOwnStringElem, kStOwnStringElemEnd, st_own_string_elem, "st_own_string_elem"},
    {kStOwnByteElem, kStOwnByteElemEnd, st_own_byte_elem, "st_own_byte_elem"},
    {kStOwnWordElem, kStOwnWordElemEnd, st_own_word_elem, "st_own_word_elem"},
    {kStOwnByteShort, kStOwnByteShortEnd, st_own_byte_short, "st_own_byte_short"},
    {kStOwnWordShort, kStOwnWordShortEnd, st_own_word_short, "st_own_word_short"},
    {kStOwnStringShort, kStOwnStringShortEnd, st_own_string_short, "st_own_string_short"},
    {kStOwnStringElemShort, kStOwnStringElemShortEnd, st_own_string_elem_short, "st_own_string_elem_short"},
    {kStOwnByteElemShort, kStOwnByteElemShortEnd, st_own_byte_elem_short, "st_own_byte_elem_short"},
    {kStOwnWordElemShort, kStOwnWordElemShortEnd, st_own_word_elem_short, "st_own_word_elem_short"},
    {kStGlobalByte, kStGlobalByteEnd, st_global_byte, "st_global_byte"},
    {kStGlobalWord, kStGlobalWordEnd, st_global_word, "st_global_word"},
    {kStGlobalString, kStGlobalStringEnd, st_global_string, "st_global_string"},
    {kStGlobalStringElem, kStGlobalStringElemEnd, st_global_string_elem, "st_global_string_elem"},
    {kStGlobalByteElem, kStGlobalByteElemEnd, st_global_byte_elem, "st_global_byte_elem"},
    {kStGlobalWordElem, kStGlobalWordElemEnd, st_global_word_elem, "st_global_word_elem"},
    {kStOtherByte, kStOtherByteEnd, st_other_byte, "st_other_byte"},
    {kStOtherWord, kStOtherWordEnd, st_other_word, "st_other_word"},
    {kStOtherString, kStOtherStringEnd, st_other_string, "st_other_string"},
    {kStOtherStringElem, kStOtherStringElemEnd, st_other_string_elem, "st_other_string_elem"},
    {kStOtherByteElem, kStOtherByteElemEnd, st_other_byte_elem, "st_other_byte_elem"},
    {kStOtherWordElem, kStOtherWordElemEnd, st_other_word_elem, "st_other_word_elem"},
    {kStPush, kStPushEnd, st_push, "st_push"},
    {kStIndexed, kStIndexedEnd, st_indexed, "st_indexed"},
    {kAdOwnByte, kAdOwnByteEnd, ad_own_byte, "ad_own_byte"},
    {kAdOwnWord, kAdOwnWordEnd, ad_own_word, "ad_own_word"},
    {kAdOwnString, kAdOwnStringEnd, ad_own_string, "ad_own_string"},
    {kAdOwnStringElem, kAdOwnStringElemEnd, ad_own_string_elem, "ad_own_string_elem"},
    {kAdOwnByteElem, kAdOwnByteElemEnd, ad_own_byte_elem, "ad_own_byte_elem"},
    {kAdOwnWordElem, kAdOwnWordElemEnd, ad_own_word_elem, "ad_own_word_elem"},
    {kAdOwnByteShort, kAdOwnByteShortEnd, ad_own_byte_short, "ad_own_byte_short"},
    {kAdOwnWordShort, kAdOwnWordShortEnd, ad_own_word_short, "ad_own_word_short"},
    {kAdOwnStringShort, kAdOwnStringShortEnd, ad_own_string_short, "ad_own_string_short"},
    {kAdOwnStringElemShort, kAdOwnStringElemShortEnd, ad_own_string_elem_short, "ad_own_string_elem_short"},
    {kAdOwnByteElemShort, kAdOwnByteElemShortEnd, ad_own_byte_elem_short, "ad_own_byte_elem_short"},
    {kAdOwnWordElemShort, kAdOwnWordElemShortEnd, ad_own_word_elem_short, "ad_own_word_elem_short"},
    {kAdGlobalByte, kAdGlobalByteEnd, ad_global_byte, "ad_global_byte"},
    {kAdGlobalWord, kAdGlobalWordEnd, ad_global_word, "ad_global_word"},
    {kAdGlobalString, kAdGlobalStringEnd, ad_global_string, "ad_global_string"},
    {kAdGlobalStringElem, kAdGlobalStringElemEnd, ad_global_string_elem, "ad_global_string_elem"},
    {kAdGlobalByteElem, kAdGlobalByteElemEnd, ad_global_byte_elem, "ad_global_byte_elem"},
    {kAdGlobalWordElem, kAdGlobalWordElemEnd, ad_global_word_elem, "ad_global_word_elem"},
    {kAdOtherByte, kAdOtherByteEnd, ad_other_byte, "ad_other_byte"},
    {kAdOtherWord, kAdOtherWordEnd, ad_other_word, "ad_other_word"},
    {kAdOtherString, kAdOtherStringEnd, ad_other_string, "ad_other_string"},
    {kAdOtherStringElem, kAdOtherStringElemEnd, ad_other_string_elem, "ad_other_string_elem"},
    {kAdOtherByteElem, kAdOtherByteElemEnd, ad_other_byte_elem, "ad_other_byte_elem"},
    {kAdOtherWordElem, kAdOtherWordElemEnd, ad_other_word_elem, "ad_other_word_elem"},
    {kAdIndexed, kAdIndexedEnd, ad_indexed, "ad_indexed"},
    {kVmStoreResult, kVmStoreResultEnd, vm_store_result, "vm_store_result"},
    {kVmAddResult, kVmAddResultEnd, vm_add_result, "vm_add_result"},
    {kVmDeadElementTarget, kVmDeadElementTargetEnd, vm_dead_element_target, "vm_dead_element_target"},
    {kOpAssign, kOpAssignEnd, op_assign, "op_assign"},
    {kOpEval, kOpEvalEnd, op_eval, "op_eval"},
    {kOpAddAssign, kOpAddAssignEnd, op_add_assign, "op_add_assign"},
    {kOpSubAssign, kOpSubAssignEnd, op_sub_assign, "op_sub_assign"},
    {kOpUnused22, kOpUnused22End, op_unused_22, "op_unused_22"},
    {kOpUnused23, kOpUnused23End, op_unused_23, "op_unused_23"},
    {kOpDimArray, kOpDimArrayEnd, op_dim_array, "op_dim_array"},
    {kVmElemByteOffset, kVmElemByteOffsetEnd, vm_elem_byte_offset, "vm_elem_byte_offset"},
    {kVmElemWordOffset, kVmElemWordOffsetEnd, vm_elem_word_offset, "vm_elem_word_offset"},
    {kVmElemStringOffset, kVmElemStringOffsetEnd, vm_elem_string_offset, "vm_elem_string_offset"},
    {kOpSwitch, kOpSwitchEnd, op_switch, "op_switch"},
    {kOpJumpIndexed, kOpJumpIndexedEnd, op_jump_indexed, "op_jump_indexed"},
};

}  // namespace

extern const SubsystemMap interpreter_targets_map;
const SubsystemMap interpreter_targets_map = {"interpreter_targets", routines, map_count(routines), nullptr, 0};
