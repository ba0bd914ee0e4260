// This layer's part of the program image: every routine range with its
// function, and every cell with its address and start bytes.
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

// Item codes and their handlers: the words of expression_table.
struct TableWord {
    uint32_t code;
    uint32_t handler;
};
const TableWord item_words[] = {
    {0x00, kExLitByte},
    {0x02, kExLitWord},
    {0x04, kExLitString},
    {0x06, kExOwnByte},
    {0x08, kExOwnWord},
    {0x0A, kExOwnString},
    {0x0C, kExOwnStringElem},
    {0x0E, kExOwnByteElem},
    {0x10, kExOwnWordElem},
    {0x12, kExOwnByteShort},
    {0x14, kExOwnWordShort},
    {0x16, kExOwnStringShort},
    {0x18, kExOwnStringElemShort},
    {0x1A, kExOwnByteElemShort},
    {0x1C, kExOwnWordElemShort},
    {0x1E, kExGlobalByte},
    {0x20, kExGlobalWord},
    {0x22, kExGlobalString},
    {0x24, kExGlobalStringElem},
    {0x26, kExGlobalByteElem},
    {0x28, kExGlobalWordElem},
    {0x2A, kExOtherByte},
    {0x2C, kExOtherWord},
    {0x2E, kExOtherString},
    {0x30, kExOtherStringElem},
    {0x32, kExOtherByteElem},
    {0x34, kExOtherWordElem},
    {0x36, kExPop},
    {0x38, kExGroup},
    {0x3A, kExEndGroup},
    {0x40, kExPush},
    {0x42, kExAnd},
    {0x44, kExOr},
    {0x46, kExXor},
    {0x48, kExEqv},
    {0x4A, kExEq},
    {0x4C, kExNe},
    {0x4E, kExLe},
    {0x50, kExGe},
    {0x52, kExLt},
    {0x54, kExGt},
    {0x56, kExAdd},
    {0x58, kExSub},
    {0x5A, kExMod},
    {0x5C, kExDiv},
    {0x5E, kExMul},
    {0x60, kExNeg},
    {0x62, kExAbs},
    {0x64, kExRnd},
};

// The four dispatch tables, one after another, lying inside vm_start's range.
struct Tables {
    uint8_t bytes[2 * kStatementTableWords + 2 * kExpressionTableWords + 4 * kTargetTableWords] = {};
    Tables() {
        for (const TableWord& w : item_words) {
            uint32_t at = kExpressionTable - kStatementTable + w.code;
            uint32_t offset = w.handler - kExpressionTable;
            bytes[at] = static_cast<uint8_t>(offset >> 8);
            bytes[at + 1] = static_cast<uint8_t>(offset);
        }
    }
};
const Tables tables;

const MapData data[] = {
    MapData{kStatementTable, sizeof(tables.bytes), tables.bytes, sizeof(tables.bytes), "dispatch_tables", true},
    MAP_CELL(kStringAcc, "string_acc", 4),
    MAP_CELL(kStringLeft, "string_left", 4),
    MAP_CELL(kStringStore, "string_store", 4),
    MAP_CELL(kStringBuffers, "string_buffers", 3 * kStringBufferBytes),
    MAP_CELL(kValueStack, "value_stack", kValueStackBytes),
    MAP_CELL(kMainPhase, "main_phase", 1),
    MAP_CELL(kAllMatchesFlag, "all_matches_flag", 1),
    MAP_CELL(kEventStackBase, "event_stack_base", 2),
    MAP_CELL(kRandomSeed, "random_seed", 2),
};

}  // namespace

extern const SubsystemMap interpreter_map;
const SubsystemMap interpreter_map = {"interpreter", routines, map_count(routines), data, map_count(data)};
