// The address plan of the game layers above the platform: the PC range of
// every routine of the interpreter, drawing, scene, collision and sound layers,
// and the address of every cell, buffer and table they own. Each layer takes its
// entry constants from here and declares the same ranges in its map
// (game/<area>/<area>_map.cpp); the map check rejects any overlap, and the plan
// test checks the plan as a whole against the built maps.
//
// Naming: routine `some_name` has kSomeName (its first PC, which is its entry)
// and kSomeNameEnd (just past its range); a part of two hex digits is written in
// capitals (op_unused_0b: kOpUnused0B). A data item `some_name` has kSomeName and,
// when it is not a plain byte, word or long, kSomeNameSize. The entries that the
// platform layer already names (kVmStart, kSndStartup, kSndShutdown,
// kSndVoiceRestart, kSndFrameTick) come from game/platform/platform.h; the plan
// adds their End constants. The one exception to "first PC = entry" is the
// routine registered as "vm_start": its range starts at the statement table
// (kVmStartFirst), so that the four dispatch tables lie inside it, and it has two
// entries, kVmExit and kVmStart. An entry that lies in another routine's range
// (a part of a routine continued out of line, a helper placed behind another
// routine's code, or an entry into such a part) has its constant alone, with no
// End, beside the range that holds it; an entry in the middle of a routine's
// own range is named in the routine's file, beside it.
//
// A layer registers each planned routine under its plan name with exactly the
// plan's range: the dispatch tables find their handlers by that name.
//
// Ranges are sized with room to spare; a routine that outgrows its range gets an
// out-of-line continuation in free space rather than moving its neighbours.
#pragma once
#include <cstdint>

#include "game/platform/platform.h"

// A layer's routines are listed once, in a list macro of its section below
// (COLLISION_ROUTINES, ...) with a row per routine:
//     X(kSomeName, some_name, first PC, end PC)
// From the list come the constants kSomeName and kSomeNameEnd (PLAN_CONSTANTS,
// just after the list), the plan table's rows (kPlannedRoutines), the layer
// header's declarations (PLAN_DECLARE) and the layer map's rows (MAP_ROUTINE,
// image/address_map.h); a search for kSomeName finds the row of both
// constants. A routine is then written in its list and as its body; the body's
// file checks the ranges of its routines against the plan in one block of
// static_asserts at its top. The few routines left out of the lists
// (vm_start's, the four whose entries the platform layer names and
// file_open_old) are written out beside their lists, each section saying why.
#define PLAN_CONSTANTS(k, fn, first, end) constexpr uint32_t k = first, k##End = end;
#define PLAN_DECLARE(k, fn, first, end) void fn();

// The translated range holds the whole plan; statement handlers must start
// below kStatementReachEnd, expression items below kExpressionReachEnd, store and
// add targets below kStoreReachEnd and kAddReachEnd (signed word offsets).

constexpr uint32_t kStatementTable = 0x041C12, kStatementTableSize = 214 * 2;
constexpr uint32_t kExpressionTable = kStatementTable + kStatementTableSize, kExpressionTableSize = 83 * 2;
constexpr uint32_t kStoreTable = kExpressionTable + kExpressionTableSize, kStoreTableSize = 30 * 2;
constexpr uint32_t kAddTable = kStoreTable + kStoreTableSize, kAddTableSize = 30 * 2;
constexpr uint32_t kDispatchTablesEnd = kAddTable + kAddTableSize;
constexpr uint32_t kStatementReachEnd = kStatementTable + 0x8000;
constexpr uint32_t kExpressionReachEnd = kExpressionTable + 0x8000;
constexpr uint32_t kStoreReachEnd = kStoreTable + 0x8000;
constexpr uint32_t kAddReachEnd = kAddTable + 0x8000;

// ----------------------------------------------------------------------------
// Interpreter: start-up, scheduler, dispatch, statements, expression items, store and add targets
//
// Four lists, one per header and map: the start-up, scheduler, evaluator,
// value stack, operand items and operators (interpreter.h,
// interpreter_map.cpp), the statements that steer the scripts (statements.h,
// statements_map.cpp), the functions and string items (functions.h,
// functions_map.cpp) and the assignments, arrays and store and add targets
// (targets.h, targets_map.cpp). Their ranges interleave; each list keeps the
// plan's groupings of the ranges its routines lie in.
//
// vm_start's routine is left out of the lists: its range starts at the
// statement table, so that the four dispatch tables lie inside it, and it has
// two entries, kVmExit and kVmStart (the latter from the platform layer).
// routines in $41C12-$422EE
constexpr uint32_t kVmStartFirst = 0x041C12, kVmStartEnd = 0x041F30;  // holds the four tables
constexpr uint32_t kVmExit = 0x041EDC;  // entry of vm_start's routine, just before kVmStart

// interpreter.h, interpreter_map.cpp
#define INTERPRETER_ROUTINES(X)                                            \
    /* routines in $41928-$41C12 */                                        \
    /* the value stack's bounded pushes, in the room the element routines left */ \
    X(kVmPushWord,           vm_push_word,             0x041994, 0x0419B0) \
    X(kVmIndexedPush,        vm_indexed_push,          0x0419B0, 0x0419BC) \
    X(kVmValueStackAbove,    vm_value_stack_above,     0x0419BC, 0x0419C8) \
    X(kVmValueStackRoom,     vm_value_stack_room,      0x0419E8, 0x041A28) \
    /* the value stack's room test for the deep region, in the free room after music_envelope_step */ \
    X(kVmValueStackDeep,     vm_value_stack_deep,      0x04782E, 0x047848) \
    X(kVmRandomStep,         vm_random_step,           0x041A28, 0x041A58) \
    /* routines in $41C12-$422EE */                                        \
    X(kVmNextObject,         vm_next_object,           0x041F30, 0x04200A) \
    X(kVmDispatch,           vm_dispatch,              0x04200A, 0x04202A) \
    /* the scheduler's frame routine at the live list's end, in the free room after op_divert_near */ \
    X(kVmSchedulerFrame,     vm_scheduler_frame,       0x0422DE, 0x0422EE) \
    /* routines in $459A0-$45EBA */                                        \
    X(kVmEvalSecond,         vm_eval_second,           0x045A80, 0x045A98) \
    X(kVmEvalStringRight,    vm_eval_string_right,     0x045A98, 0x045AB0) \
    X(kExPush,               ex_push,                  0x045AB0, 0x045AB8) \
    X(kExPop,                ex_pop,                   0x045AB8, 0x045AC2) \
    X(kExGroup,              ex_group,                 0x045AC2, 0x045ACE) \
    X(kExLitByte,            ex_lit_byte,              0x045AD2, 0x045AE0) \
    X(kExLitWord,            ex_lit_word,              0x045AE0, 0x045AF0) \
    X(kExLitString,          ex_lit_string,            0x045AF0, 0x045B10) \
    X(kExOwnByte,            ex_own_byte,              0x045B10, 0x045B24) \
    X(kExOwnWord,            ex_own_word,              0x045B24, 0x045B38) \
    X(kExOwnString,          ex_own_string,            0x045B38, 0x045B60) \
    X(kExOwnStringElem,      ex_own_string_elem,       0x045B60, 0x045B90) \
    X(kExOwnByteElem,        ex_own_byte_elem,         0x045B90, 0x045BB0) \
    X(kExOwnWordElem,        ex_own_word_elem,         0x045BB0, 0x045BD0) \
    X(kExOwnByteShort,       ex_own_byte_short,        0x045BD0, 0x045BE4) \
    X(kExOwnWordShort,       ex_own_word_short,        0x045BE4, 0x045BF8) \
    X(kExOwnStringShort,     ex_own_string_short,      0x045BF8, 0x045C20) \
    X(kExOwnStringElemShort, ex_own_string_elem_short, 0x045C20, 0x045C50) \
    X(kExOwnByteElemShort,   ex_own_byte_elem_short,   0x045C50, 0x045C70) \
    X(kExOwnWordElemShort,   ex_own_word_elem_short,   0x045C70, 0x045C90) \
    X(kExGlobalByte,         ex_global_byte,           0x045C90, 0x045CA8) \
    X(kExGlobalWord,         ex_global_word,           0x045CA8, 0x045CC0) \
    X(kExGlobalString,       ex_global_string,         0x045CC0, 0x045CEC) \
    X(kExGlobalStringElem,   ex_global_string_elem,    0x045CEC, 0x045D1C) \
    X(kExGlobalByteElem,     ex_global_byte_elem,      0x045D1C, 0x045D40) \
    X(kExGlobalWordElem,     ex_global_word_elem,      0x045D40, 0x045D64) \
    X(kExOtherByte,          ex_other_byte,            0x045D64, 0x045D8C) \
    X(kExOtherWord,          ex_other_word,            0x045D8C, 0x045DB4) \
    X(kExOtherString,        ex_other_string,          0x045DB4, 0x045DEC) \
    X(kExOtherStringElem,    ex_other_string_elem,     0x045DEC, 0x045E2C) \
    X(kExOtherByteElem,      ex_other_byte_elem,       0x045E2C, 0x045E60) \
    X(kExOtherWordElem,      ex_other_word_elem,       0x045E60, 0x045E94) \
    /* ex_end_group lies here, where it has the room to tell a group's end from one met outside any group */ \
    X(kExEndGroup,           ex_end_group,             0x045E94, 0x045EB8) \
    X(kVmEvalNext,           vm_eval_next,             0x045EB8, 0x045EBA) \
    /* routines in $45EBA-$46CAC */                                        \
    X(kVmEvalItem,           vm_eval_item,             0x045EBA, 0x045EDA) \
    X(kExAnd,                ex_and,                   0x045EDA, 0x045EE6) \
    X(kExOr,                 ex_or,                    0x045EE6, 0x045EF2) \
    X(kExXor,                ex_xor,                   0x045EF2, 0x045EFE) \
    X(kExEqv,                ex_eqv,                   0x045EFE, 0x045F0C) \
    X(kExEq,                 ex_eq,                    0x045F0C, 0x045F1E) \
    X(kExNe,                 ex_ne,                    0x045F1E, 0x045F30) \
    X(kExLe,                 ex_le,                    0x045F30, 0x045F42) \
    X(kExGe,                 ex_ge,                    0x045F42, 0x045F54) \
    X(kExLt,                 ex_lt,                    0x045F54, 0x045F66) \
    X(kExGt,                 ex_gt,                    0x045F66, 0x045F78) \
    X(kExAdd,                ex_add,                   0x045F78, 0x045F84) \
    X(kExSub,                ex_sub,                   0x045F84, 0x045F92) \
    X(kExMod,                ex_mod,                   0x045F92, 0x045FBA) \
    X(kExDiv,                ex_div,                   0x045FBA, 0x045FE2) \
    X(kExMul,                ex_mul,                   0x045FE2, 0x045FEE) \
    X(kExNeg,                ex_neg,                   0x045FEE, 0x045FF2) \
    X(kExAbs,                ex_abs,                   0x045FF2, 0x045FFA) \
    X(kExRnd,                ex_rnd,                   0x045FFA, 0x04601A)
INTERPRETER_ROUTINES(PLAN_CONSTANTS)

// statements.h, statements_map.cpp
#define STATEMENT_ROUTINES(X)                                              \
    /* routines in $40432-$40442 */                                        \
    X(kVmEmptyTickHook,      vm_empty_tick_hook,       0x040432, 0x040436) \
    /* routines in $41C12-$422EE */                                        \
    X(kOpNop,                op_nop,                   0x04202A, 0x04202C) \
    X(kOpUnused01,           op_unused_01,             0x04202C, 0x04202E) \
    X(kOpUnused02,           op_unused_02,             0x04202E, 0x042030) \
    X(kOpUnused03,           op_unused_03,             0x042030, 0x042032) \
    X(kOpUnused0B,           op_unused_0b,             0x042032, 0x042034) \
    X(kOpUnused0C,           op_unused_0c,             0x042034, 0x042036) \
    X(kOpUnused0D,           op_unused_0d,             0x042036, 0x042038) \
    X(kOpUnused0E,           op_unused_0e,             0x042038, 0x04203A) \
    X(kOpUnused0F,           op_unused_0f,             0x04203A, 0x04203C) \
    X(kOpUnused10,           op_unused_10,             0x04203C, 0x04203E) \
    X(kOpCallShort,          op_call_short,            0x04203E, 0x042056) \
    X(kOpCallNear,           op_call_near,             0x042056, 0x042070) \
    X(kOpCallFar,            op_call_far,              0x042070, 0x042090) \
    X(kOpJumpShort,          op_jump_short,            0x042090, 0x04209C) \
    X(kOpJumpNear,           op_jump_near,             0x04209C, 0x0420AA) \
    X(kOpJumpFar,            op_jump_far,              0x0420AA, 0x0420BE) \
    X(kOpReturn,             op_return,                0x0420BE, 0x0420EE) \
    X(kOpJumpIfZeroShort,    op_jump_if_zero_short,    0x0420EE, 0x042102) \
    X(kOpJumpIfZeroNear,     op_jump_if_zero_near,     0x042102, 0x042118) \
    X(kOpJumpIfZeroFar,      op_jump_if_zero_far,      0x042118, 0x042134) \
    X(kOpJumpIfNonzeroShort, op_jump_if_nonzero_short, 0x042134, 0x042148) \
    X(kOpJumpIfNonzeroNear,  op_jump_if_nonzero_near,  0x042148, 0x04215E) \
    X(kOpJumpIfNonzeroFar,   op_jump_if_nonzero_far,   0x04215E, 0x04217A) \
    X(kOpJumpIfEqualShort,   op_jump_if_equal_short,   0x04217A, 0x04218E) \
    X(kOpJumpIfEqualNear,    op_jump_if_equal_near,    0x04218E, 0x0421A4) \
    X(kOpJumpIfEqualFar,     op_jump_if_equal_far,     0x0421A4, 0x0421C0) \
    X(kOpJumpIfUnequalShort, op_jump_if_unequal_short, 0x0421C0, 0x0421D4) \
    X(kOpJumpIfUnequalNear,  op_jump_if_unequal_near,  0x0421D4, 0x0421EA) \
    X(kOpJumpIfUnequalFar,   op_jump_if_unequal_far,   0x0421EA, 0x042206) \
    X(kOpLoopShort,          op_loop_short,            0x042206, 0x04222A) \
    X(kOpLoopNear,           op_loop_near,             0x04222A, 0x042250) \
    X(kOpLoopFar,            op_loop_far,              0x042250, 0x04227C) \
    X(kOpDivertShort,        op_divert_short,          0x04227C, 0x0422AC) \
    X(kOpDivertNear,         op_divert_near,           0x0422AC, 0x0422DE) \
    /* routines in $422EE-$42794 */                                        \
    X(kOpDivertFar,          op_divert_far,            0x04232E, 0x042366) \
    X(kOpResume,             op_resume,                0x042366, 0x042396) \
    X(kOpSpawnAtHotspot,     op_spawn_at_hotspot,      0x0423D6, 0x042476) \
    X(kOpYield,              op_yield,                 0x042476, 0x04247C) \
    X(kOpReturnYield,        op_return_yield,          0x04247C, 0x0424BC) \
    X(kOpPostEvent,          op_post_event,            0x0425DC, 0x04267C) \
    X(kOpAcceptEvents,       op_accept_events,         0x04267C, 0x04268C) \
    X(kOpRefuseEvents,       op_refuse_events,         0x04268C, 0x04269C) \
    X(kOpEventScriptOn,      op_event_script_on,       0x04269C, 0x0426AC) \
    X(kOpEventScriptOff,     op_event_script_off,      0x0426AC, 0x0426BC) \
    X(kOpFlushEvents,        op_flush_events,          0x0426BC, 0x0426D4) \
    X(kOpActivate,           op_activate,              0x0426D4, 0x042714) \
    X(kOpDeactivate,         op_deactivate,            0x042714, 0x042754) \
    X(kOpDeactivateSelf,     op_deactivate_self,       0x042754, 0x042784) \
    /* routines in $42794-$4286E */                                        \
    X(kOpSpawn,              op_spawn,                 0x042794, 0x04281E) \
    X(kOpKill,               op_kill,                  0x04281E, 0x042842) \
    X(kOpEnd,                op_end,                   0x042842, 0x042852) \
    X(kOpLoadScript,         op_load_script,           0x042852, 0x042864) \
    X(kOpUnloadScript,       op_unload_script,         0x042864, 0x04286E) \
    /* routines in $459A0-$45EBA */                                        \
    X(kOpSetTickFrames,      op_set_tick_frames,       0x0459A0, 0x0459B0) \
    X(kOpSetBytes,           op_set_bytes,             0x0459B0, 0x0459E0) \
    X(kOpSetViewFullRedraw,  op_set_view_full_redraw,  0x0459E0, 0x045A50) \
    X(kOpSetSpareBlock,      op_set_spare_block,       0x045A50, 0x045A80) \
    /* routines in $45EBA-$46CAC */                                        \
    X(kOpUnloadScriptTail,   op_unload_script_tail,    0x046B80, 0x046BC0) \
    X(kExNextEvent,          ex_next_event,            0x046BC0, 0x046C10) \
    /* the divert of an event or post run (A0 = the block's address), in the free space after ex_next_event */ \
    X(kOpDivertEvent,        op_divert_event,          0x046C10, 0x046C3C) \
    /* load_script after the loader: the name skipped, or a new layout's first turn */ \
    X(kOpLoadScriptTail,     op_load_script_tail,      0x046C3C, 0x046C5C)
STATEMENT_ROUTINES(PLAN_CONSTANTS)

// functions.h, functions_map.cpp
#define FUNCTION_ROUTINES(X)                                                  \
    /* routines in $41928-$41C12 */                                           \
    X(kVmPushString,           vm_push_string,            0x041A58, 0x041A98) \
    X(kVmPopString,            vm_pop_string,             0x041A98, 0x041AD8) \
    X(kVmPushLeftString,       vm_push_left_string,       0x041AD8, 0x041B18) \
    X(kVmPopLeftString,        vm_pop_left_string,        0x041B18, 0x041B58) \
    X(kVmStringCompare,        vm_string_compare,         0x041B58, 0x041B7A) \
    /* the test that the live object list ends, in the room behind vm_string_compare */ \
    X(kVmCheckObjectList,      vm_check_object_list,      0x041B7A, 0x041BA8) \
    /* routines in $44DB8-$458E4 */                                           \
    X(kOpUnusedD4,             op_unused_d4,              0x045842, 0x045844) \
    /* routines in $45EBA-$46CAC */                                           \
    X(kExSgn,                  ex_sgn,                    0x04601A, 0x04602E) \
    X(kExNot,                  ex_not,                    0x04602E, 0x046032) \
    X(kExInkey,                ex_inkey,                  0x046032, 0x046052) \
    X(kExNop,                  ex_nop,                    0x046052, 0x046054) \
    X(kExJoystick,             ex_joystick,               0x046054, 0x046068) \
    X(kExRndSeeded,            ex_rnd_seeded,             0x046068, 0x046090) \
    X(kExQualifiers,           ex_qualifiers,             0x046090, 0x0460A4) \
    X(kExSystemInfo,           ex_system_info,            0x0460A4, 0x046144) \
    X(kExMachineConstantLarge, ex_machine_constant_large, 0x046144, 0x046154) \
    X(kExWaitKey,              ex_wait_key,               0x046154, 0x046168) \
    X(kExLeft,                 ex_left,                   0x046168, 0x046198) \
    X(kExRight,                ex_right,                  0x046198, 0x0461D8) \
    X(kExMid,                  ex_mid,                    0x0461D8, 0x046228) \
    X(kExLen,                  ex_len,                    0x046228, 0x046240) \
    X(kExAsc,                  ex_asc,                    0x046240, 0x046250) \
    X(kExStr,                  ex_str,                    0x046250, 0x046270) \
    X(kExVal,                  ex_val,                    0x046270, 0x0462D0) \
    X(kExFileExists,           ex_file_exists,            0x0462D0, 0x0462F0) \
    X(kExChr,                  ex_chr,                    0x0462F0, 0x046304) \
    X(kExDriveQuery,           ex_drive_query,            0x046304, 0x046344) \
    X(kExSpareByte,            ex_spare_byte,             0x046344, 0x046350) \
    X(kExMachineConstantSmall, ex_machine_constant_small, 0x046350, 0x046360) \
    X(kExConcat,               ex_concat,                 0x046360, 0x0463A0) \
    X(kExStrEq,                ex_str_eq,                 0x0463A0, 0x0463B4) \
    X(kExStrNe,                ex_str_ne,                 0x0463B4, 0x0463C8) \
    X(kExStrLe,                ex_str_le,                 0x0463C8, 0x0463DC) \
    X(kExStrGe,                ex_str_ge,                 0x0463DC, 0x0463F0) \
    X(kExStrLt,                ex_str_lt,                 0x0463F0, 0x046404) \
    X(kExStrGt,                ex_str_gt,                 0x046404, 0x046418) \
    X(kExPushString,           ex_push_string,            0x046418, 0x046428) \
    X(kExPopString,            ex_pop_string,             0x046428, 0x046440)
FUNCTION_ROUTINES(PLAN_CONSTANTS)

// targets.h, targets_map.cpp
#define TARGET_ROUTINES(X)                                                 \
    /* routines in $41928-$41C12 */                                        \
    X(kVmElemByteOffset,     vm_elem_byte_offset,      0x041928, 0x041978) \
    X(kVmElemWordOffset,     vm_elem_word_offset,      0x041978, 0x041994) \
    X(kVmElemStringOffset,   vm_elem_string_offset,    0x0419C8, 0x0419E8) \
    X(kVmAddResult,          vm_add_result,            0x041BA8, 0x041BE8) \
    /* the indexed targets' test of an other-object element target whose id names no live object */ \
    X(kVmDeadElementTarget,  vm_dead_element_target,   0x041BE8, 0x041C12) \
    /* routines in $422EE-$42794 */                                        \
    X(kVmStoreResult,        vm_store_result,          0x0422EE, 0x04232E) \
    X(kOpAssign,             op_assign,                0x042396, 0x0423A6) \
    X(kOpEval,               op_eval,                  0x0423A6, 0x0423AE) \
    X(kOpAddAssign,          op_add_assign,            0x0423AE, 0x0423BE) \
    X(kOpSubAssign,          op_sub_assign,            0x0423BE, 0x0423D2) \
    X(kOpUnused22,           op_unused_22,             0x0423D2, 0x0423D4) \
    X(kOpUnused23,           op_unused_23,             0x0423D4, 0x0423D6) \
    X(kOpDimArray,           op_dim_array,             0x0424BC, 0x04252C) \
    X(kOpSwitch,             op_switch,                0x04252C, 0x04258C) \
    X(kOpJumpIndexed,        op_jump_indexed,          0x04258C, 0x0425DC) \
    /* routines in $45EBA-$46CAC */                                        \
    X(kStOwnByte,            st_own_byte,              0x046440, 0x046454) \
    X(kStOwnWord,            st_own_word,              0x046454, 0x046468) \
    X(kStOwnString,          st_own_string,            0x046468, 0x046488) \
    X(kStOwnStringElem,      st_own_string_elem,       0x046488, 0x0464B8) \
    X(kStOwnByteElem,        st_own_byte_elem,         0x0464B8, 0x0464E0) \
    X(kStOwnWordElem,        st_own_word_elem,         0x0464E0, 0x046508) \
    X(kStOwnByteShort,       st_own_byte_short,        0x046508, 0x04651C) \
    X(kStOwnWordShort,       st_own_word_short,        0x04651C, 0x046530) \
    X(kStOwnStringShort,     st_own_string_short,      0x046530, 0x046550) \
    X(kStOwnStringElemShort, st_own_string_elem_short, 0x046550, 0x046580) \
    X(kStOwnByteElemShort,   st_own_byte_elem_short,   0x046580, 0x0465A8) \
    X(kStOwnWordElemShort,   st_own_word_elem_short,   0x0465A8, 0x0465D0) \
    X(kStGlobalByte,         st_global_byte,           0x0465D0, 0x0465E8) \
    X(kStGlobalWord,         st_global_word,           0x0465E8, 0x046600) \
    X(kStGlobalString,       st_global_string,         0x046600, 0x046624) \
    X(kStGlobalStringElem,   st_global_string_elem,    0x046624, 0x046658) \
    X(kStGlobalByteElem,     st_global_byte_elem,      0x046658, 0x046684) \
    X(kStGlobalWordElem,     st_global_word_elem,      0x046684, 0x0466B0) \
    X(kStOtherByte,          st_other_byte,            0x0466B0, 0x0466F0) \
    X(kStOtherWord,          st_other_word,            0x0466F0, 0x046730) \
    X(kStOtherString,        st_other_string,          0x046730, 0x046778) \
    X(kStOtherStringElem,    st_other_string_elem,     0x046778, 0x0467C8) \
    X(kStOtherByteElem,      st_other_byte_elem,       0x0467C8, 0x046818) \
    X(kStOtherWordElem,      st_other_word_elem,       0x046818, 0x046868) \
    X(kStPush,               st_push,                  0x046868, 0x046870) \
    X(kStIndexed,            st_indexed,               0x046870, 0x0468B0) \
    X(kAdOwnByte,            ad_own_byte,              0x0468B0, 0x0468C4) \
    X(kAdOwnWord,            ad_own_word,              0x0468C4, 0x0468D8) \
    X(kAdOwnString,          ad_own_string,            0x0468D8, 0x046908) \
    X(kAdOwnStringElem,      ad_own_string_elem,       0x046908, 0x046948) \
    X(kAdOwnByteElem,        ad_own_byte_elem,         0x046948, 0x046970) \
    X(kAdOwnWordElem,        ad_own_word_elem,         0x046970, 0x046998) \
    X(kAdOwnByteShort,       ad_own_byte_short,        0x046998, 0x0469AC) \
    X(kAdOwnWordShort,       ad_own_word_short,        0x0469AC, 0x0469C0) \
    X(kAdOwnStringShort,     ad_own_string_short,      0x0469C0, 0x0469F0) \
    X(kAdOwnStringElemShort, ad_own_string_elem_short, 0x0469F0, 0x046A30) \
    X(kAdOwnByteElemShort,   ad_own_byte_elem_short,   0x046A30, 0x046A58) \
    X(kAdOwnWordElemShort,   ad_own_word_elem_short,   0x046A58, 0x046A80) \
    X(kAdGlobalByte,         ad_global_byte,           0x046A80, 0x046A98) \
    X(kAdGlobalWord,         ad_global_word,           0x046A98, 0x046AB0) \
    X(kAdGlobalString,       ad_global_string,         0x046AB0, 0x046AE4) \
    X(kAdGlobalStringElem,   ad_global_string_elem,    0x046AE4, 0x046B28) \
    X(kAdGlobalByteElem,     ad_global_byte_elem,      0x046B28, 0x046B54) \
    X(kAdGlobalWordElem,     ad_global_word_elem,      0x046B54, 0x046B80) \
    /* the id test and base lookup shared by the other-object store and add targets */ \
    X(kVmOtherBase,          vm_other_base,            0x046C6C, 0x046CAC) \
    /* routines after the data area ($48E68-$4ACFE) */                     \
    X(kAdOtherByte,          ad_other_byte,            0x049392, 0x0493D2) \
    X(kAdOtherWord,          ad_other_word,            0x0493D2, 0x049412) \
    X(kAdOtherString,        ad_other_string,          0x049412, 0x049462) \
    X(kAdOtherStringElem,    ad_other_string_elem,     0x049462, 0x0494C2) \
    X(kAdOtherByteElem,      ad_other_byte_elem,       0x0494C2, 0x049512) \
    X(kAdOtherWordElem,      ad_other_word_elem,       0x049512, 0x049562) \
    X(kAdIndexed,            ad_indexed,               0x049562, 0x0495A2)
TARGET_ROUTINES(PLAN_CONSTANTS)

// cells, buffers and tables
constexpr uint32_t kMainPhase = 0x047A4E;
constexpr uint32_t kAllMatchesFlag = 0x047A4F;
constexpr uint32_t kEventStackBase = 0x047A50;
constexpr uint32_t kLoopPc = 0x047A52;
constexpr uint32_t kQueryPoint = 0x047A56, kQueryPointSize = 6;
constexpr uint32_t kRandomSeed = 0x047A5C;
// The scheduler's turns left before it tests that the live object list ends,
// in the free room after plane_base_a.
constexpr uint32_t kObjectTurnsLeft = 0x0478DA;
constexpr uint32_t kSpareBlock = 0x047A5E, kSpareBlockSize = 16;
constexpr uint32_t kSpareByte = 0x047A6E;
constexpr uint32_t kStringAcc = 0x047D0E;
constexpr uint32_t kStringLeft = 0x047D12;
constexpr uint32_t kStringStore = 0x047D16;
constexpr uint32_t kValueStack = 0x048888, kValueStackSize = 264;  // 132 words, growing down from kValueStackTop
constexpr uint32_t kValueStackTop = kValueStack + kValueStackSize;
// The value stack's deep region: a turn whose stack outgrows the 264 bytes
// above goes on here, in the 768 bytes between the program image's end and the
// free pool, which nothing else uses (so it is no item of the image's map).
constexpr uint32_t kDeepValueStack = 0x04AD00, kDeepValueStackSize = 768;
constexpr uint32_t kDeepValueStackTop = kDeepValueStack + kDeepValueStackSize;
constexpr uint32_t kStringBuffers = 0x048990, kStringBuffersSize = 768;

// ----------------------------------------------------------------------------
// Drawing, text and palette

// Two lists, one per header and map: the blits, screen rectangles and
// palettes (drawing.h, drawing_map.cpp), and the drawing at the pen, text
// output, keyboard input and the pen statements (text.h, text_map.cpp). Their
// ranges interleave; each list keeps the plan's groupings of the ranges its
// routines lie in.

// drawing.h, drawing_map.cpp
#define DRAWING_ROUTINES(X)                                                         \
    /* routines in $4286E-$42FA8 */                                                 \
    X(kDrawClearRect,           draw_clear_rect,              0x042EFA, 0x042F7A)   \
    /* routines in $44DB8-$458E4 */                                                 \
    X(kPalRequestUpload,        pal_request_upload,           0x044DB8, 0x044DC2)   \
    X(kOpSetPalette,            op_set_palette,               0x044DC2, 0x044DF2)   \
    X(kOpSetColour,             op_set_colour,                0x044DF2, 0x044E22)   \
    X(kOpAdjustColour,          op_adjust_colour,             0x044E22, 0x044E72)   \
    X(kOpFadeToPalette,         op_fade_to_palette,           0x044E72, 0x044EC2)   \
    X(kOpFadeToBase,            op_fade_to_base,              0x044EC2, 0x044F02)   \
    X(kPalInstallRecord,        pal_install_record,           0x044F02, 0x044F42)   \
    X(kPalFadeStep,             pal_fade_step,                0x044F42, 0x044FA2)   \
    X(kPalGunAdd,               pal_gun_add,                  0x044FA2, 0x044FCA)   \
    X(kPalGunSub,               pal_gun_sub,                  0x044FCA, 0x044FF2)   \
    X(kPalGunUp,                pal_gun_up,                   0x044FF2, 0x04501A)   \
    X(kPalGunDown,              pal_gun_down,                 0x04501A, 0x045042)   \
    /* the mirror's charge to the part budget, its plane count and, in place, */    \
    /* its test that the bytes it would exchange lie in script memory, in the */    \
    /* free room after music_command_table */                                       \
    X(kDrawMirrorPlanes,        draw_mirror_planes,           0x047F90, 0x047FE8)   \
    /* routines after the data area ($48E68-$4ACFE) */                              \
    X(kDrawSpriteNode,          draw_sprite_node,             0x04A426, 0x04A566)   \
    X(kDrawBlitMasked,          draw_blit_masked,             0x04A566, 0x04A6E6)   \
    X(kDrawBuildMask,           draw_build_mask,              0x04A6E6, 0x04A786)   \
    X(kDrawMirrorImage,         draw_mirror_image,            0x04A786, 0x04A886)   \
    X(kDrawBlitOpaque,          draw_blit_opaque,             0x04A886, 0x04A9A6)   \
    X(kDrawBlitFill,            draw_blit_fill,               0x04A9A6, 0x04AAA6)   \
    X(kDrawCopyFrontToBack,     draw_copy_front_to_back,      0x04AAA6, 0x04AB26)   \
    X(kDrawFlushRect,           draw_flush_rect,              0x04AB26, 0x04ABB6)   \
    X(kDrawCopyBackToScreen,    draw_copy_back_to_screen,     0x04ABB6, 0x04AC36)   \
    X(kDrawCopyBackToScreenCpu, draw_copy_back_to_screen_cpu, 0x04AC36, 0x04ACA6)   \
    /* the rest of draw_mirror_image, out of line in free space */                  \
    X(kDrawMirrorImageTail,     draw_mirror_image_tail,       0x04ACA6, 0x04ACF0)
DRAWING_ROUTINES(PLAN_CONSTANTS)

// text.h, text_map.cpp
#define TEXT_ROUTINES(X)                                                           \
    /* routines in $43F78-$44DB8 */                                                \
    X(kTextReadLine,          text_read_line,            0x044CF0, 0x044D90)       \
    /* routines in $44DB8-$458E4, after the palette's */                           \
    X(kOpPrintNumber,         op_print_number,           0x045042, 0x045052)       \
    X(kOpPrintText,           op_print_text,             0x045052, 0x045072)       \
    X(kOpPrintString,         op_print_string,           0x045072, 0x04508A)       \
    X(kOpLocate,              op_locate,                 0x04508A, 0x0450BA)       \
    X(kOpSetColumn,           op_set_column,             0x0450BA, 0x0450DA)       \
    X(kOpRandomize,           op_randomize,              0x0450DA, 0x0450FA)       \
    X(kOpHookSendTriple,      op_hook_send_triple,       0x0450FA, 0x04512A)       \
    X(kOpHookReceiveTriple,   op_hook_receive_triple,    0x04512A, 0x04516A)       \
    X(kOpGlyphPrintNumber,    op_glyph_print_number,     0x04516A, 0x045182)       \
    X(kOpGlyphPrintString,    op_glyph_print_string,     0x045182, 0x04519A)       \
    X(kOpSpritePrintNumber,   op_sprite_print_number,    0x04519A, 0x0451B2)       \
    X(kOpSpritePrintString,   op_sprite_print_string,    0x0451B2, 0x0451CA)       \
    X(kOpSetGlyphFont,        op_set_glyph_font,         0x0451CA, 0x04521A)       \
    X(kOpSetSpriteTextOrigin, op_set_sprite_text_origin, 0x04521A, 0x04525A)       \
    X(kTextPutChar,           text_put_char,             0x04525A, 0x04535A)       \
    X(kTextPrintString,       text_print_string,         0x04535A, 0x04538A)       \
    X(kTextPrintValue,        text_print_value,          0x04538A, 0x0453AA)       \
    X(kTextPrintNumber,       text_print_number,         0x0453AA, 0x0453CA)       \
    X(kTextFormatDecimal,     text_format_decimal,       0x0453CA, 0x04542A)       \
    X(kOpInputLine,           op_input_line,             0x04542A, 0x04545A)       \
    X(kOpInputNumber,         op_input_number,           0x04545A, 0x04548A)       \
    X(kTextReadNumber,        text_read_number,          0x04548A, 0x0454CA)       \
    X(kTextGetKey,            text_get_key,              0x0454CA, 0x0454FA)       \
    X(kOpPlot,                op_plot,                   0x0454FA, 0x04552A)       \
    X(kOpDrawLine,            op_draw_line,              0x04552A, 0x04556A)       \
    X(kOpDrawBox,             op_draw_box,               0x04556A, 0x0455EA)       \
    X(kOpFillBox,             op_fill_box,               0x0455EA, 0x04562A)       \
    X(kOpSetPen,              op_set_pen,                0x04562A, 0x045642)       \
    X(kOpSetBackPen,          op_set_back_pen,           0x045642, 0x04565A)       \
    X(kOpMovePenTo,           op_move_pen_to,            0x04565A, 0x04567A)       \
    X(kOpMovePenBy,           op_move_pen_by,            0x04567A, 0x04569A)       \
    X(kOpSetDrawMode,         op_set_draw_mode,          0x04569A, 0x0456B2)       \
    X(kOpDrawImage,           op_draw_image,             0x0456B2, 0x0456E2)       \
    X(kDrawImageAtPen,        draw_image_at_pen,         0x0456E2, 0x045742)       \
    X(kDrawImageRecord,       draw_image_record,         0x045742, 0x045842)       \
    /* the plain-image end of draw_image_record, out of line after op_unused_d4 */ \
    X(kDrawImageRecordTail,   draw_image_record_tail,    0x045844, 0x045890)
TEXT_ROUTINES(PLAN_CONSTANTS)

// Entries that lie in another routine's range: a part of a routine placed
// behind another's code, or an entry into such a part.
constexpr uint32_t kFadeStart = 0x044EAC;  // the start of any fade, behind op_fade_to_palette
// behind op_fade_to_base: fade_start's end, entered at kFadeStartInterval for a fade of one step
constexpr uint32_t kFadeStartTail = 0x044EE4, kFadeStartInterval = 0x044EEE;
constexpr uint32_t kPalCopyRecord = 0x044F18;  // a record's colours into a palette, behind pal_install_record
constexpr uint32_t kPalCopyRecordTail = 0x044FF6;  // pal_copy_record's base colours, behind pal_gun_up
// two helpers of the image blits, behind draw_sprite_node's own code
constexpr uint32_t kFirstCleared = 0x04A510;
constexpr uint32_t kBlitFinish = 0x04A53A;
constexpr uint32_t kBlitSetupMiddle = 0x04A674;  // blit_setup's middle, behind draw_blit_masked
constexpr uint32_t kBlitSetup = 0x04A906;  // blit_setup, behind draw_blit_opaque
// behind draw_blit_fill: blit_setup's end; draw_build_mask's end, entered at
// kDrawBuildMaskStored too for a mask stored in plane 3
constexpr uint32_t kBlitSetupTail = 0x04AA6A;
constexpr uint32_t kDrawBuildMaskTail = 0x04AA72, kDrawBuildMaskStored = 0x04AA82;
// the screen rectangles' clip, behind draw_flush_rect: rect_clip_x2 goes on into rect_clip
constexpr uint32_t kRectClipX2 = 0x04AB48, kRectClip = 0x04AB60;

// cells, buffers and tables
constexpr uint32_t kClipWindow = 0x047A70, kClipWindowSize = 8;
constexpr uint32_t kClippedRect = 0x047A78, kClippedRectSize = 8;
constexpr uint32_t kFivePlaneMode = 0x047A80;
constexpr uint32_t kImageFlags = 0x047A81;
constexpr uint32_t kScreenRect = 0x047A82, kScreenRectSize = 8;
constexpr uint32_t kMaskPointer = 0x047A8A;
constexpr uint32_t kMirrorCopyAddress = 0x047A8E;
constexpr uint32_t kMirrorCopyPlaneSize = 0x047A92;
constexpr uint32_t kMirrorCopyMade = 0x047A94;
constexpr uint32_t kFirstWordMask = 0x047A96;
constexpr uint32_t kLastWordMask = 0x047A98;
constexpr uint32_t kPartOffset = 0x047A9A;
constexpr uint32_t kBlitRect = 0x047B28, kBlitRectSize = 8;
constexpr uint32_t kBlitRectQuarterWidth = 0x047B30;
constexpr uint32_t kDrawFlip = 0x047B32;
constexpr uint32_t kInComposite = 0x047B33;
constexpr uint32_t kUseMainResources = 0x047B34;
constexpr uint32_t kPaletteCurrent = 0x047B36, kPaletteCurrentSize = 64;
constexpr uint32_t kPaletteTarget = 0x047B76, kPaletteTargetSize = 64;
constexpr uint32_t kPaletteBase = 0x047BB6, kPaletteBaseSize = 64;
constexpr uint32_t kFadeStepsLeft = 0x047BF6;
constexpr uint32_t kFadeInterval = 0x047BF7;
constexpr uint32_t kFadeCountdown = 0x047BF8;
constexpr uint32_t kTextMode = 0x047BF9;
constexpr uint32_t kGlyphFirstChar = 0x047BFA;
constexpr uint32_t kGlyphBaseImage = 0x047BFC;
constexpr uint32_t kGlyphAdvance = 0x047BFE;
constexpr uint32_t kGlyphLineStep = 0x047BFF;
constexpr uint32_t kGlyphCount = 0x047C00;
constexpr uint32_t kPenX = 0x047C02;
constexpr uint32_t kPenY = 0x047C04;
constexpr uint32_t kConsoleCursor = 0x047C06;
constexpr uint32_t kPowersOfTen = 0x047C08, kPowersOfTenSize = 40;
constexpr uint32_t kPaletteState = 0x047D50;
// The composite parts that the running statement's drawing at the pen, show or
// text of letter sprites may still take, in the free room after work_area_end.
constexpr uint32_t kPartBudget = 0x047C48;
constexpr uint32_t kBitReverseTable = 0x048788, kBitReverseTableSize = 256;

// ----------------------------------------------------------------------------
// Scene and sprites

// Two lists, one per header and map: the views, sprite nodes, shows,
// projection and motion (scene.h, scene_map.cpp), and the frame compositor
// with its redraw rectangles, dirty list and the mouse pointer (compositor.h,
// compositor_map.cpp). Their ranges interleave; each list keeps the plan's
// groupings of the ranges its routines lie in.

// scene.h, scene_map.cpp
#define SCENE_ROUTINES(X)                                                               \
    /* routines in $40432-$40442 */                                                     \
    X(kSceneRotateHook,           scene_rotate_hook,              0x040436, 0x040438)   \
    /* routines in $4286E-$42FA8 */                                                     \
    X(kOpCreateView,              op_create_view,                 0x04286E, 0x04292E)   \
    X(kOpSelectView,              op_select_view,                 0x04292E, 0x04294A)   \
    X(kOpEnableView,              op_enable_view,                 0x04294A, 0x04297A)   \
    X(kOpDisableView,             op_disable_view,                0x04297A, 0x0429AA)   \
    X(kOpSetViewCentre,           op_set_view_centre,             0x0429AA, 0x0429D2)   \
    X(kOpSetViewOrigin,           op_set_view_origin,             0x0429D2, 0x042A1A)   \
    X(kOpSetViewSize,             op_set_view_size,               0x042A1A, 0x042A62)   \
    X(kOpSetViewAxisX,            op_set_view_axis_x,             0x042A62, 0x042AB2)   \
    X(kOpSetViewAxisY,            op_set_view_axis_y,             0x042AB2, 0x042B02)   \
    X(kOpSetViewDepth,            op_set_view_depth,              0x042B02, 0x042B52)   \
    X(kOpSetViewScreenShift,      op_set_view_screen_shift,       0x042B52, 0x042B76)   \
    X(kOpSetViewMotion,           op_set_view_motion,             0x042B76, 0x042BAE)   \
    X(kOpMoveViewTo,              op_move_view_to,                0x042BAE, 0x042BFE)   \
    X(kOpDoubleBufferOn,          op_double_buffer_on,            0x042BFE, 0x042C0A)   \
    X(kOpDoubleBufferOff,         op_double_buffer_off,           0x042C0A, 0x042C16)   \
    X(kOpUnusedC8,                op_unused_c8,                   0x042C16, 0x042C18)   \
    X(kOpUnusedC9,                op_unused_c9,                   0x042C18, 0x042C1A)   \
    X(kSceneSyncViewFlags,        scene_sync_view_flags,          0x042C1A, 0x042C4A)   \
    X(kSceneAppendView,           scene_append_view,              0x042C4A, 0x042C8A)   \
    X(kSceneUnlinkView,           scene_unlink_view,              0x042C8A, 0x042CCA)   \
    X(kSceneComputeAxisC,         scene_compute_axis_c,           0x042CCA, 0x042D2A)   \
    X(kSceneRotateViewAxis,       scene_rotate_view_axis,         0x042D2A, 0x042D6A)   \
    X(kOpSetSpriteGroup,          op_set_sprite_group,            0x042D6A, 0x042D7E)   \
    X(kOpSetSpriteScale,          op_set_sprite_scale,            0x042D7E, 0x042DA6)   \
    X(kOpPerspectiveSprites,      op_perspective_sprites,         0x042DA6, 0x042DB6)   \
    X(kOpFlatSprites,             op_flat_sprites,                0x042DB6, 0x042DC6)   \
    X(kOpSetSpriteSnap,           op_set_sprite_snap,             0x042DC6, 0x042E06)   \
    X(kOpSetSpriteSortKey,        op_set_sprite_sort_key,         0x042E06, 0x042E1A)   \
    X(kSceneImageLookup,          scene_image_lookup,             0x042E1A, 0x042E5A)   \
    X(kSceneObjectImage,          scene_object_image,             0x042E5A, 0x042E8A)   \
    X(kSceneViewTransform,        scene_view_transform,           0x042E8A, 0x042EFA)   \
    /* the rest of scene_alloc_node: the new node at the head of its view's */          \
    /* chain, out of line */                                                            \
    X(kSceneAllocNodeChain,       scene_alloc_node_chain,         0x042F7A, 0x042F90)   \
    /* the count of scene_find_node's walk, in the free room before scene_alloc_node */ \
    X(kSceneFindNodeBound,        scene_find_node_bound,          0x042F90, 0x042FA0)   \
    /* the stop of a walk of the view list that goes past the views the global */       \
    /* variables hold, in the free room before scene_alloc_node */                      \
    X(kSceneViewRingStop,         scene_view_ring_stop,           0x042FA0, 0x042FA8)   \
    /* routines in $42FA8-$432CA */                                                     \
    X(kSceneAllocNode,            scene_alloc_node,               0x042FA8, 0x042FE8)   \
    X(kSceneFindNode,             scene_find_node,                0x042FE8, 0x043028)   \
    X(kSceneFindViewNode,         scene_find_view_node,           0x043028, 0x043068)   \
    X(kSceneNextObjectNode,       scene_next_object_node,         0x043068, 0x043098)   \
    X(kSceneNodeMatches,          scene_node_matches,             0x043098, 0x0430C8)   \
    X(kSceneRemoveNode,           scene_remove_node,              0x0430C8, 0x043128)   \
    X(kSceneUnlinkFromView,       scene_unlink_from_view,         0x043128, 0x043168)   \
    X(kOpRemoveLayerSprites,      op_remove_layer_sprites,        0x043168, 0x0431A8)   \
    X(kOpRemoveViewSprites,       op_remove_view_sprites,         0x0431A8, 0x0431E8)   \
    X(kOpSetMirror,               op_set_mirror,                  0x0431E8, 0x0431F4)   \
    X(kOpClearMirror,             op_clear_mirror,                0x0431F4, 0x043200)   \
    X(kOpToggleMirror,            op_toggle_mirror,               0x043200, 0x04320C)   \
    /* a show's fill of its node, followed by the removal of the stale nodes of */      \
    /* a top-level show */                                                              \
    X(kSceneShowImageFill,        scene_show_image_fill,          0x04320C, 0x0432CA)   \
    /* routines in $432CA-$43500 */                                                     \
    X(kOpRemoveAllSprites,        op_remove_all_sprites,          0x0432CA, 0x04331A)   \
    X(kOpShowSprite,              op_show_sprite,                 0x04331A, 0x04332A)   \
    X(kOpShowSpriteAt,            op_show_sprite_at,              0x04332A, 0x04335A)   \
    X(kOpShowSpriteFlipped,       op_show_sprite_flipped,         0x04335A, 0x04336A)   \
    X(kOpShowSpriteAtFlipped,     op_show_sprite_at_flipped,      0x04336A, 0x04339A)   \
    X(kOpShowMainSprite,          op_show_main_sprite,            0x04339A, 0x0433AA)   \
    X(kOpShowMainSpriteAt,        op_show_main_sprite_at,         0x0433AA, 0x0433DA)   \
    X(kOpShowMainSpriteFlipped,   op_show_main_sprite_flipped,    0x0433DA, 0x0433EA)   \
    X(kOpShowMainSpriteAtFlipped, op_show_main_sprite_at_flipped, 0x0433EA, 0x04341A)   \
    X(kSceneShowImage,            scene_show_image,               0x04341A, 0x043422)   \
    X(kSceneShowImagePart,        scene_show_image_part,          0x043422, 0x043500)   \
    /* routines in $43C00-$43F78, after the compositor's */                             \
    X(kSceneProjectNode,          scene_project_node,             0x043DF0, 0x043F10)   \
    /* the choice of a show's node */                                                   \
    X(kSceneShowImageNode,        scene_show_image_node,          0x043F10, 0x043F78)   \
    /* a show's lookup of its image, with the number tested against the image */        \
    /* table, in the free room after draw_image_record_tail */                          \
    X(kSceneShowImageLookup,      scene_show_image_lookup,        0x045890, 0x0458CA)   \
    /* routines after the data area ($48E68-$4ACFE) */                                  \
    X(kOpSetPosition,             op_set_position,                0x0495A2, 0x0495D2)   \
    X(kOpMoveBy,                  op_move_by,                     0x0495D2, 0x049622)   \
    X(kOpApplyVelocity,           op_apply_velocity,              0x049622, 0x049662)   \
    X(kOpMoveByHotspot,           op_move_by_hotspot,             0x049662, 0x0496A2)   \
    X(kOpSetDirection,            op_set_direction,               0x0496A2, 0x0496D2)   \
    X(kSceneSaveObjectPosition,   scene_save_object_position,     0x0496D2, 0x0496F6)   \
    X(kSceneMoveObjectNodes,      scene_move_object_nodes,        0x0496F6, 0x049766)   \
    X(kSceneCameraStep,           scene_camera_step,              0x049766, 0x0497D6)   \
    X(kSceneRotateVelocity,       scene_rotate_velocity,          0x0497D6, 0x049816)
SCENE_ROUTINES(PLAN_CONSTANTS)

// compositor.h, compositor_map.cpp
#define COMPOSITOR_ROUTINES(X)                                                      \
    /* routines in $43500-$43C00 */                                                 \
    X(kSceneRenderFrame,       scene_render_frame,        0x043500, 0x0436D0)       \
    X(kSceneUpdateView,        scene_update_view,         0x0436D0, 0x043910)       \
    X(kSceneNodeCases,         scene_node_cases,          0x043910, 0x043A50)       \
    X(kScenePlaceNode,         scene_place_node,          0x043A50, 0x043AA0)       \
    X(kSceneDropNode,          scene_drop_node,           0x043AA0, 0x043AD0)       \
    X(kSceneGroupRedraw,       scene_group_redraw,        0x043AD0, 0x043AE4)       \
    X(kSceneBboxReset,         scene_bbox_reset,          0x043AE4, 0x043B00)       \
    X(kSceneBboxAddNode,       scene_bbox_add_node,       0x043B00, 0x043B40)       \
    X(kSceneSortInsert,        scene_sort_insert,         0x043B40, 0x043BB0)       \
    /* the rest of scene_bbox_add_node, in the free room after scene_sort_insert */ \
    X(kSceneBboxGrow,          scene_bbox_grow,           0x043BB0, 0x043BE0)       \
    /* routines in $43C00-$43F78 */                                                 \
    X(kSceneRecordDirtyRect,   scene_record_dirty_rect,   0x043C00, 0x043C40)       \
    X(kSceneReplayDirtyRects,  scene_replay_dirty_rects,  0x043C40, 0x043C90)       \
    X(kSceneRedrawRect,        scene_redraw_rect,         0x043C90, 0x043D10)       \
    X(kScenePrepareRedrawRect, scene_prepare_redraw_rect, 0x043D10, 0x043D70)       \
    X(kSceneClipToView,        scene_clip_to_view,        0x043D70, 0x043DC0)       \
    X(kSceneRectsOverlap,      scene_rects_overlap,       0x043DC0, 0x043DF0)       \
    /* routines after the data area ($48E68-$4ACFE): the mouse pointer */           \
    X(kOpShowCursor,           op_show_cursor,            0x049816, 0x049836)       \
    X(kOpHideCursor,           op_hide_cursor,            0x049836, 0x049856)       \
    X(kOpReadMouse,            op_read_mouse,             0x049856, 0x049896)       \
    X(kOpSetCursorImage,       op_set_cursor_image,       0x049896, 0x0498D6)       \
    X(kOpMoveCursor,           op_move_cursor,            0x0498D6, 0x049916)
COMPOSITOR_ROUTINES(PLAN_CONSTANTS)

// cells, buffers and tables
constexpr uint32_t kSpriteOffset = 0x047C30, kSpriteOffsetSize = 6;
constexpr uint32_t kSpriteLayer = 0x047C36;
constexpr uint32_t kSpriteForceNew = 0x047C37;
constexpr uint32_t kSpriteBasePosition = 0x047C38, kSpriteBasePositionSize = 8;
constexpr uint32_t kProjectionResult = 0x047CAE, kProjectionResultSize = 11;
constexpr uint32_t kBboxValid = 0x047CB9;
constexpr uint32_t kClipNonempty = 0x047CBA;
constexpr uint32_t kDirtyListEnd = 0x047CBC;
constexpr uint32_t kReprojectAll = 0x047CC7;
constexpr uint32_t kViewList = 0x047CCC;
// The views lie in object 0's variable area, each at the signed word offset
// that names it: at most 683 of them (32,768 offsets / 48 bytes, rounded up)
// fit there apart from each other, so no well-formed view list is longer, and
// a walk of the list that would take one view more stops the game
// (kSceneViewRingStop): the list has come back on itself.
constexpr uint32_t kMaxViews = 683;
constexpr uint32_t kDoubleBuffer = 0x047CF5;
constexpr uint32_t kDirtyList = 0x0485F8, kDirtyListSize = 400;

// ----------------------------------------------------------------------------
// Collision and object queries
//
// Two lists, one per header and map: the shapes and hotspots with the direction
// tables and facing (collision.h, collision_map.cpp), and the object queries
// (queries.h, queries_map.cpp). In $43F78-$44DB8 the shapes come first, then
// the queries, then the direction tables.

// collision.h, collision_map.cpp
#define COLLISION_ROUTINES(X)                                                 \
    /* routines in $43F78-$44DB8: collision shapes and hotspots */            \
    X(kCollReadHotspot,        coll_read_hotspot,         0x043F78, 0x044008) \
    X(kCollShapeRecord,        coll_shape_record,         0x044008, 0x044038) \
    X(kCollError18,            coll_error_18,             0x044038, 0x044040) \
    X(kOpSetCollisionShape,    op_set_collision_shape,    0x044040, 0x044054) \
    X(kOpClearCollisionShape,  op_clear_collision_shape,  0x044054, 0x044060) \
    X(kOpAssignCollisionShape, op_assign_collision_shape, 0x044060, 0x044078) \
    /* direction tables and facing, after the queries */                      \
    X(kOpDirectionTable,       op_direction_table,        0x044AEC, 0x044B1C) \
    X(kOpSelectDirectionTable, op_select_direction_table, 0x044B1C, 0x044B4C) \
    X(kOpFaceTowards,          op_face_towards,           0x044B4C, 0x044B9C) \
    X(kOpFaceAway,             op_face_away,              0x044B9C, 0x044BEC) \
    X(kOpSetSixBytes,          op_set_six_bytes,          0x044BEC, 0x044C0C) \
    X(kOpSetHeaderBytes,       op_set_header_bytes,       0x044C0C, 0x044C20) \
    X(kOpDiscardTwo,           op_discard_two,            0x044C20, 0x044C30) \
    X(kOpSetSpareWord,         op_set_spare_word,         0x044C30, 0x044C40) \
    X(kCollHeadingVector,      coll_heading_vector,       0x044C40, 0x044C90) \
    X(kCollHeadingDot,         coll_heading_dot,          0x044C90, 0x044CF0)
COLLISION_ROUTINES(PLAN_CONSTANTS)

// queries.h, queries_map.cpp
#define QUERY_ROUTINES(X)                                                     \
    /* routines in $40432-$40442 */                                           \
    X(kCollEmptyHook,          coll_empty_hook,           0x040438, 0x04043A) \
    X(kCollViewTestHook,       coll_view_test_hook,       0x04043A, 0x04043C) \
    /* routines in $43F78-$44DB8, after the shapes */                         \
    X(kCollBoxQuery,           coll_box_query,            0x044078, 0x0440E8) \
    X(kCollTestOwnCompound,    coll_test_own_compound,    0x0440E8, 0x044128) \
    X(kCollTestOwnPart,        coll_test_own_part,        0x044128, 0x044168) \
    X(kCollTestOwnBox,         coll_test_own_box,         0x044168, 0x0441E8) \
    X(kCollTestTargetCompound, coll_test_target_compound, 0x0441E8, 0x044228) \
    X(kCollTestTargetBox,      coll_test_target_box,      0x044228, 0x0442B8) \
    X(kCollHasMatchingShape,   coll_has_matching_shape,   0x0442B8, 0x0442E8) \
    X(kCollMatchCompound,      coll_match_compound,       0x0442E8, 0x044328) \
    X(kCollMatchPart,          coll_match_part,           0x044328, 0x044358) \
    X(kCollMatchMask,          coll_match_mask,           0x044358, 0x044378) \
    /* the touch statements and the result cursor */                          \
    X(kOpTouchHotspot,         op_touch_hotspot,          0x044378, 0x0443B8) \
    X(kOpTouchHotspotShape,    op_touch_hotspot_shape,    0x0443B8, 0x044400) \
    X(kOpTouchShape,           op_touch_shape,            0x044400, 0x044438) \
    X(kOpTouchOffset,          op_touch_offset,           0x044438, 0x044480) \
    X(kOpTouchPoint,           op_touch_point,            0x044480, 0x0444C0) \
    X(kOpTouchOffsetShape,     op_touch_offset_shape,     0x0444C0, 0x044510) \
    X(kOpTouchPointShape,      op_touch_point_shape,      0x044510, 0x044558) \
    X(kOpTouchAhead,           op_touch_ahead,            0x044558, 0x0445A8) \
    X(kOpTouchAheadShape,      op_touch_ahead_shape,      0x0445A8, 0x044600) \
    X(kOpFirstResult,          op_first_result,           0x044600, 0x044620) \
    X(kOpNextResult,           op_next_result,            0x044620, 0x044640) \
    X(kOpPreviousResult,       op_previous_result,        0x044640, 0x044660) \
    /* the selection queries */                                               \
    X(kOpFindByMask,           op_find_by_mask,           0x044660, 0x0446A0) \
    X(kOpFindByScript,         op_find_by_script,         0x0446A0, 0x0446E0) \
    X(kOpFindByTag,            op_find_by_tag,            0x0446E0, 0x044720) \
    X(kOpFindAllObjects,       op_find_all_objects,       0x044720, 0x044760) \
    X(kOpFindNearByMask,       op_find_near_by_mask,      0x044760, 0x0447B0) \
    X(kOpFindNearByScript,     op_find_near_by_script,    0x0447B0, 0x044800) \
    X(kOpFindNearByTag,        op_find_near_by_tag,       0x044800, 0x044850) \
    X(kOpCheckNear,            op_check_near,             0x044850, 0x044890) \
    X(kOpFindSeenByMask,       op_find_seen_by_mask,      0x044890, 0x0448F0) \
    X(kOpFindSeenByScript,     op_find_seen_by_script,    0x0448F0, 0x044950) \
    X(kOpFindSeenByTag,        op_find_seen_by_tag,       0x044950, 0x0449B0) \
    X(kOpCheckSeen,            op_check_seen,             0x0449B0, 0x044A00) \
    X(kOpAllMatches,           op_all_matches,            0x044A00, 0x044A0C) \
    X(kCollRangeTest,          coll_range_test,           0x044A0C, 0x044A8C) \
    X(kCollSortByDistance,     coll_sort_by_distance,     0x044A8C, 0x044AEC)
QUERY_ROUTINES(PLAN_CONSTANTS)

// cells, buffers and tables
constexpr uint32_t kQueryShape = 0x047CC0;
constexpr uint32_t kQueryMask = 0x047CC2;
constexpr uint32_t kQueryViewTest = 0x047CC4;
constexpr uint32_t kQueryShapeTable = 0x047CCE;
constexpr uint32_t kQueryBox = 0x047CD2, kQueryBoxSize = 12;
constexpr uint32_t kResultCursor = 0x047CDE;
constexpr uint32_t kQueryRadiusSq = 0x047CE2;
constexpr uint32_t kQueryViewFactor = 0x047CE6;
constexpr uint32_t kSpareWord = 0x047CE8;
// The part tests that the running query may still take, in the free room
// after key_request.
constexpr uint32_t kQueryPartBudget = 0x047A0C;
constexpr uint32_t kDefaultDirections = 0x047D9D, kDefaultDirectionsSize = 79;
constexpr uint32_t kResultDistances = 0x047FF8, kResultDistancesSize = 1024;
constexpr uint32_t kResultList = 0x0483F8, kResultListSize = 512;

// ----------------------------------------------------------------------------
// Sound and music

// Two lists, one per header and map: the sound effects, samples, voices and
// the frame tick (sound.h, sound_map.cpp), and the music statements, player
// and driver (music.h, music_map.cpp). Their ranges interleave; each list
// keeps the plan's groupings of the ranges its routines lie in.
//
// The four routines whose entries the platform layer names (snd_startup,
// snd_shutdown, snd_voice_restart, snd_frame_tick) are left out of the lists:
// the plan adds their End constants, written out below.

// routines in $40906-$409A0
constexpr uint32_t kSndStartupEnd = 0x0409A0;  // kSndStartup = 0x040906 (platform.h)
// routines in $409AC-$409FE
constexpr uint32_t kSndShutdownEnd = 0x0409FE;  // kSndShutdown = 0x0409AC (platform.h)
// routines in $40ABC-$40C86
constexpr uint32_t kSndVoiceRestartEnd = 0x040B6C;  // kSndVoiceRestart = 0x040ABC (platform.h)
// routines in $4760E-$47848
constexpr uint32_t kSndFrameTickEnd = 0x0476BE;  // kSndFrameTick = 0x04760E (platform.h)

// sound.h, sound_map.cpp
#define SOUND_ROUTINES(X)                                                \
    /* routines in $40ABC-$40C86, after snd_voice_restart */             \
    X(kSndVoiceProgram,     snd_voice_program,       0x040B6C, 0x040C4C) \
    X(kSndSlotsReset,       snd_slots_reset,         0x040C4C, 0x040C6C) \
    X(kSndSlotClear,        snd_slot_clear,          0x040C6C, 0x040C84) \
    /* routines in $4760E-$47848, after snd_frame_tick */                \
    X(kSndSlotStep,         snd_slot_step,           0x0476BE, 0x04777E) \
    X(kMusicEnvelopeStep,   music_envelope_step,     0x04777E, 0x04782E) \
    /* routines after the data area ($48E68-$4ACFE) */                   \
    X(kOpPlayTone,          op_play_tone,            0x048E68, 0x048EB8) \
    X(kOpPlayToneFade,      op_play_tone_fade,       0x048EB8, 0x048F08) \
    X(kOpPlayNoiseFade,     op_play_noise_fade,      0x048F08, 0x048F58) \
    X(kOpPlayNoiseFadeAlt,  op_play_noise_fade_alt,  0x048F58, 0x048FA8) \
    X(kOpPlaySample,        op_play_sample,          0x048FA8, 0x049038) \
    X(kOpPlayMainSample,    op_play_main_sample,     0x049038, 0x049048) \
    X(kOpStopSounds,        op_stop_sounds,          0x049048, 0x049058) \
    X(kOpDiscardFour,       op_discard_four,         0x049058, 0x049070) \
    X(kOpSetSpareSoundWord, op_set_spare_sound_word, 0x049070, 0x049080) \
    X(kSndAudioInterrupt,   snd_audio_interrupt,     0x049092, 0x049102) \
    X(kSndFindResource,     snd_find_resource,       0x049102, 0x049142) \
    X(kSndFindResourceOwn,  snd_find_resource_own,   0x049142, 0x049162) \
    X(kSndSlotAlloc,        snd_slot_alloc,          0x0492D2, 0x049392) \
    X(kSndSampleStart,      snd_sample_start,        0x049916, 0x049996) \
    X(kSndSampleProgram,    snd_sample_program,      0x049996, 0x049A26) \
    X(kSndSampleStop,       snd_sample_stop,         0x049A26, 0x049A66) \
    X(kSndStopAll,          snd_stop_all,            0x049A66, 0x049A96) \
    X(kSndSampleRepeat,     snd_sample_repeat,       0x049A96, 0x049AD6)
SOUND_ROUTINES(PLAN_CONSTANTS)

// music.h, music_map.cpp
#define MUSIC_ROUTINES(X)                                                              \
    /* routines in $40432-$40442 */                                                    \
    X(kMusicStartAltPlayer,        music_start_alt_player,         0x04043C, 0x04043E) \
    /* routines after the data area ($48E68-$4ACFE) */                                 \
    X(kOpPlayMainMusic,            op_play_main_music,             0x049080, 0x049090) \
    X(kOpPlayMusic,                op_play_music,                  0x049162, 0x0491E2) \
    X(kOpFadeMusic,                op_fade_music,                  0x0491E2, 0x049222) \
    X(kOpSetMusicVolume,           op_set_music_volume,            0x049222, 0x049252) \
    X(kOpSetMusicTempo,            op_set_music_tempo,             0x049252, 0x049282) \
    X(kOpSetInstrument,            op_set_instrument,              0x049282, 0x0492C2) \
    X(kOpSetMainInstrument,        op_set_main_instrument,         0x0492C2, 0x0492D2) \
    X(kMusicStart,                 music_start,                    0x049AD6, 0x049B26) \
    X(kMusicStop,                  music_stop,                     0x049B26, 0x049B46) \
    X(kMusicSetVolume,             music_set_volume,               0x049B46, 0x049B66) \
    X(kMusicSetTempo,              music_set_tempo,                0x049B66, 0x049B86) \
    X(kMusicDriverStart,           music_driver_start,             0x049B86, 0x049C86) \
    X(kMusicDriverStop,            music_driver_stop,              0x049C86, 0x049D26) \
    X(kMusicDriverSetVolume,       music_driver_set_volume,        0x049D26, 0x049D76) \
    X(kMusicDriverResume,          music_driver_resume,            0x049D76, 0x049DD6) \
    X(kMusicResumeSaved,           music_resume_saved,             0x049DD6, 0x049DF6) \
    X(kMusicDriverPlayFreeChannel, music_driver_play_free_channel, 0x049DF6, 0x049E96) \
    X(kMusicTimerDmaPhase,         music_timer_dma_phase,          0x049E96, 0x049F06) \
    X(kMusicTimerTickPhase,        music_timer_tick_phase,         0x049F06, 0x049F56) \
    X(kMusicAudioInterrupt,        music_audio_interrupt,          0x049F56, 0x049FB6) \
    X(kMusicIrqLoop0,              music_irq_loop_0,               0x049FB6, 0x049FE6) \
    X(kMusicIrqFirst0,             music_irq_first_0,              0x049FE6, 0x04A016) \
    X(kMusicIrqEnd0,               music_irq_end_0,                0x04A016, 0x04A046) \
    X(kMusicIrqLoop1,              music_irq_loop_1,               0x04A046, 0x04A076) \
    X(kMusicIrqFirst1,             music_irq_first_1,              0x04A076, 0x04A0A6) \
    X(kMusicIrqEnd1,               music_irq_end_1,                0x04A0A6, 0x04A0D6) \
    X(kMusicIrqLoop2,              music_irq_loop_2,               0x04A0D6, 0x04A106) \
    X(kMusicIrqFirst2,             music_irq_first_2,              0x04A106, 0x04A136) \
    X(kMusicIrqEnd2,               music_irq_end_2,                0x04A136, 0x04A166) \
    X(kMusicIrqCh3Sample,          music_irq_ch3_sample,           0x04A166, 0x04A1A6) \
    X(kMusicTick,                  music_tick,                     0x04A1A6, 0x04A2A6) \
    X(kMusicCmdLoop,               music_cmd_loop,                 0x04A2A6, 0x04A2D6) \
    X(kMusicCmdNote,               music_cmd_note,                 0x04A2D6, 0x04A396) \
    X(kMusicCmdInstrument,         music_cmd_instrument,           0x04A396, 0x04A3D6) \
    X(kMusicCmdRelease,            music_cmd_release,              0x04A3D6, 0x04A426)
MUSIC_ROUTINES(PLAN_CONSTANTS)

// Entries that lie in another routine's range: a part of a routine placed
// behind another's code, or an entry into such a part.
// behind op_set_music_volume's own code: op_set_instrument's store, which
// drops the instrument statements' operands from kInstrumentDrop
constexpr uint32_t kInstrumentStore = 0x049236, kInstrumentDrop = 0x04924C;
// behind op_set_music_tempo's own code: op_play_music's call of the player
constexpr uint32_t kPlayMusicCallPlayer = 0x049264;
// the music statements' envelope step sizes and their division, behind music_start's own code
constexpr uint32_t kMusicStepSizes = 0x049AFA, kMusicStepDivision = 0x049B16;

// cells, buffers and tables
constexpr uint32_t kSavedLevel4Vector = 0x047864;
constexpr uint32_t kToneWave = 0x047884;
constexpr uint32_t kNoiseWave = 0x047888;
constexpr uint32_t kVoiceTable = 0x04788C, kVoiceTableSize = 64;
constexpr uint32_t kMusicEnvelopeOn = 0x047CC5;
constexpr uint32_t kFrameTickBusy = 0x047CC6;
constexpr uint32_t kSpareSoundWord = 0x047CEA;
constexpr uint32_t kMusicTempo = 0x047CEC;
constexpr uint32_t kMusicVolume = 0x047CEE;
constexpr uint32_t kMusicTargetVolume = 0x047CF0;
constexpr uint32_t kMusicFadeInLeft = 0x047CF2;
constexpr uint32_t kRunningStatus = 0x047CF4;
constexpr uint32_t kSoundRequest = 0x047CF6, kSoundRequestSize = 14;
constexpr uint32_t kMusicSongStart = 0x047D1A;
constexpr uint32_t kMusicFadeOutLeft = 0x047D1E;
constexpr uint32_t kMusicHoldLeft = 0x047D20;
constexpr uint32_t kMusicFadeInStep = 0x047D22;
constexpr uint32_t kMusicFadeOutStep = 0x047D24;
constexpr uint32_t kSampleReqRate = 0x047D27;
constexpr uint32_t kSampleReqRepeats = 0x047D28;
constexpr uint32_t kSampleReqData = 0x047D2A;
constexpr uint32_t kSampleReqLength = 0x047D2E;
constexpr uint32_t kDriverFlags = 0x047D32;
constexpr uint32_t kDriverPausedFlags = 0x047D34;
constexpr uint32_t kDriverInstruments = 0x047D36;
constexpr uint32_t kDriverTempo = 0x047D3A;
constexpr uint32_t kDriverSongPosition = 0x047D3C;
constexpr uint32_t kDriverMasterVolume = 0x047D40;
constexpr uint32_t kCh3RepeatsLeft = 0x047D42;
constexpr uint32_t kDriverNoteTranspose = 0x047D44;
constexpr uint32_t kDriverWait = 0x047D46;
constexpr uint32_t kPendingDmacon = 0x047D48;
constexpr uint32_t kPendingIntena = 0x047D4A;
constexpr uint32_t kNoiseVolumeTable = 0x047D52, kNoiseVolumeTableSize = 64;
constexpr uint32_t kTimerInterruptNode = 0x047D92;
constexpr uint32_t kSavedAudioVector = 0x047D96;
constexpr uint32_t kMusicPlaying = 0x047D9C;
constexpr uint32_t kSoundSlots = 0x047DEC, kSoundSlotsSize = 64;
constexpr uint32_t kInstrumentTable = 0x047E2C, kInstrumentTableSize = 256;
constexpr uint32_t kSampleRatePeriods = 0x047F2C, kSampleRatePeriodsSize = 40;
constexpr uint32_t kAudioIrqSlots = 0x047F54, kAudioIrqSlotsSize = 32;
constexpr uint32_t kMusicLoopRoutines = 0x047F74, kMusicLoopRoutinesSize = 12;
constexpr uint32_t kMusicCommandTable = 0x047F80, kMusicCommandTableSize = 16;
constexpr uint32_t kMusicChannelTables = 0x048C90, kMusicChannelTablesSize = 216;
constexpr uint32_t kNotePeriods = 0x048D68, kNotePeriodsSize = 256;

// ----------------------------------------------------------------------------
// The scripts layer's routines and data, in namespace scripts_layer: that
// layer's headers name its routines and cells unqualified, and other layers
// reach them as scripts_layer::kSomeName. A fixed routine owns the space up
// to the next fixed item. file_header ($047FF8, 6 bytes) and main_file_header
// ($047FFE, 16 bytes) are views of the first bytes of kResultDistances,
// declared once as that item.
//
// Two lists, one per header and map: the loading side (scripts.h,
// scripts_map.cpp) and the file side (files.h, files_map.cpp); each header
// names its list's constants unqualified with SCRIPTS_LAYER_USING.
// file_open_old is written out below the lists: its function,
// file_open_old_or_delete, holds file_delete's entry as well.

// scripts.h, scripts_map.cpp
#define SCRIPTS_ROUTINES(X)                                                        \
    /* routines in $46CAC-$47198: loading, unpacking and unloading */              \
    X(kResLoadMain,         res_load_main,          0x046CAC, 0x046CC4)            \
    /* res_layout_main has two entries: kResLayoutMainSecondEntry */               \
    X(kResLayoutMain,       res_layout_main,        0x046CC4, 0x046DD6)            \
    X(kResInitSpritePool,   res_init_sprite_pool,   0x046DD6, 0x046E64)            \
    X(kResLoadScript,       res_load_script,        0x046E64, 0x046F28)            \
    X(kResUnpack,           res_unpack,             0x046F28, 0x046FA0)            \
    X(kResUnpackGetByte,    res_unpack_get_byte,    0x046FA0, 0x046FC2)            \
    X(kResUnpackPutByte,    res_unpack_put_byte,    0x046FC2, 0x046FE6)            \
    X(kResUnloadScript,     res_unload_script,      0x046FE6, 0x047198)            \
    /* the unload's registers for the script found and its test that the live */ \
    /* object list ends, in the free room after op_deactivate_self */             \
    X(kResUnloadListCheck,  res_unload_list_check,  0x042784, 0x042794)            \
    /* the start of the unload's walk of a view's chain, in the free room after */ \
    /* op_load_script_tail */                                                      \
    X(kResUnloadChainStart, res_unload_chain_start, 0x046C5C, 0x046C6C)            \
    /* the unload's steps from view to view, with their count, in the free room */ \
    /* after scene_bbox_grow */                                                    \
    X(kResUnloadViews,      res_unload_views,       0x043BE0, 0x043C00)            \
    /* routines in $47198-$474AE: the registry and the object table */             \
    X(kResFindScript,       res_find_script,        0x047198, 0x0471DE)            \
    X(kResInitObjectTable,  res_init_object_table,  0x0471DE, 0x04721A)            \
    X(kResRegisterScript,   res_register_script,    0x04721A, 0x0472E2)            \
    /* res_new_object falls through into res_create_object */                      \
    X(kResNewObject,        res_new_object,         0x0472E2, 0x047318)            \
    X(kResCreateObject,     res_create_object,      0x047318, 0x0473F8)            \
    X(kResKillObject,       res_kill_object,        0x0473F8, 0x0474AE)            \
    /* routines in $47848-$47860: the fatal error trap */                          \
    X(kResFatalError,       res_fatal_error,        0x047848, 0x047860)

// files.h, files_map.cpp
#define FILE_ROUTINES(X)                                                            \
    /* routines in $40C9E-$40F46: the conversion after load */                      \
    X(kResUnpackSamples,      res_unpack_samples,       0x040C9E, 0x040D66)         \
    X(kResConvertImages,      res_convert_images,       0x040D76, 0x040EF0)         \
    X(kResExpandSample,       res_expand_sample,        0x040EF0, 0x040F3C)         \
    X(kResCheckSpan,          res_check_span,           0x040F3C, 0x040F46)         \
    /* routines in $414CE-$418F2: the dos wrappers, the save-disk prompt and the */ \
    /* drive queries */                                                             \
    X(kFileDosOpen,           file_dos_open,            0x0414CE, 0x0414FE)         \
    X(kFileDosOpenHook,       file_dos_open_hook,       0x0414FE, 0x041502)         \
    X(kFileDosExists,         file_dos_exists,          0x041502, 0x04154E)         \
    X(kFileDosClose,          file_dos_close,           0x04154E, 0x0415CE)         \
    X(kFileDosOpenAlias,      file_dos_open_alias,      0x0415CE, 0x0415D2)         \
    X(kFileDosCreate,         file_dos_create,          0x0415D2, 0x041602)         \
    X(kFileDosDelete,         file_dos_delete,          0x041602, 0x041620)         \
    X(kFileDosRead,           file_dos_read,            0x041620, 0x041642)         \
    X(kFileDosWrite,          file_dos_write,           0x041642, 0x041672)         \
    X(kFileWaitWritable,      file_wait_writable,       0x041672, 0x041732)         \
    X(kFileSavePromptArea,    file_save_prompt_area,    0x0417C0, 0x04180E)         \
    X(kFileRestorePromptArea, file_restore_prompt_area, 0x04180E, 0x041848)         \
    X(kFileDriveStub,         file_drive_stub,          0x041848, 0x04184A)         \
    X(kFileFreeSpace,         file_free_space,          0x04184A, 0x041866)         \
    X(kFileDriveInfo,         file_drive_info,          0x041866, 0x0418F2)         \
    /* routines in $458E4-$45986: the file statements ($70-$78) */                  \
    X(kOpOpenFile,            op_open_file,             0x0458E4, 0x0458F4)         \
    X(kOpCloseFile,           op_close_file,            0x0458F4, 0x0458F8)         \
    X(kOpCreateFile,          op_create_file,           0x0458F8, 0x04590E)         \
    X(kOpDeleteFile,          op_delete_file,           0x04590E, 0x045918)         \
    X(kOpReadFileWord,        op_read_file_word,        0x045918, 0x04592E)         \
    X(kOpWriteFileWord,       op_write_file_word,       0x04592E, 0x045946)         \
    X(kOpWriteFileText,       op_write_file_text,       0x045946, 0x045956)         \
    X(kOpReadFileBlock,       op_read_file_block,       0x045956, 0x04596E)         \
    X(kOpWriteFileBlock,      op_write_file_block,      0x04596E, 0x045986)         \
    /* routines in $474AE-$4760E: the file layer (file_open_old, between */         \
    /* file_open_new and file_read, is written out below the lists) */              \
    X(kFileOpen,              file_open,                0x0474AE, 0x047528)         \
    X(kFileExists,            file_exists,              0x047528, 0x047538)         \
    X(kFileClose,             file_close,               0x047538, 0x04755E)         \
    X(kFileOpenNew,           file_open_new,            0x04755E, 0x047584)         \
    X(kFileRead,              file_read,                0x0475C2, 0x0475E8)         \
    X(kFileWrite,             file_write,               0x0475E8, 0x04760E)

#define SCRIPTS_LAYER_USING(k, fn, first, end) using scripts_layer::k, scripts_layer::k##End;

namespace scripts_layer {
SCRIPTS_ROUTINES(PLAN_CONSTANTS)
FILE_ROUTINES(PLAN_CONSTANTS)
constexpr uint32_t kFileOpenOld = 0x047584, kFileOpenOldEnd = 0x0475C2;
constexpr uint32_t kFileDelete = 0x0475AA;  // a second entry of file_open_old
constexpr uint32_t kResLayoutMainSecondEntry = 0x046CD8;
// behind op_spawn_at_hotspot's own code: the conversions' marks of a record
// done (res_mark_image, entered from res_convert_images) and their clearing
// once the table has been walked (res_clear_image_marks falls into
// res_clear_marks, which res_unpack_samples enters too; res_conversion_done is
// the shared exit of both); conversion_marks tells that there are marks
constexpr uint32_t kResMarkImage = 0x0423EA;
constexpr uint32_t kResClearImageMarks = 0x042402;
constexpr uint32_t kResClearMarks = 0x04240C;
constexpr uint32_t kResConversionDone = 0x042450;
// behind those: a conversion's byte budget, which bounds what overlapping
// records can cost (res_start_conversion_budget, entered from the start of
// each conversion, then res_charge_record, entered for each record it is to
// convert); conversion_budget is what is left of it
constexpr uint32_t kResStartConversionBudget = 0x042456;
constexpr uint32_t kResChargeRecord = 0x042460;
constexpr uint32_t kNoiseFileName = 0x0409A0, kNoiseFileNameSize = 10;
constexpr uint32_t kDeltaTable = 0x040D66, kDeltaTableSize = 16;
constexpr uint32_t kPromptMessages = 0x041732, kPromptMessagesSize = 140;
constexpr uint32_t kDriveNames = 0x0418F2, kDriveNamesSize = 15;
constexpr uint32_t kDiskInfo = 0x041904, kDiskInfoSize = 36;
constexpr uint32_t kDriveLock = 0x047AA6;
constexpr uint32_t kDiskWritten = 0x047AAA;
constexpr uint32_t kUnpackStep = 0x047C5C;
constexpr uint32_t kResourceFlags = 0x047C5E;
constexpr uint32_t kConversionMarks = 0x047C60;
constexpr uint32_t kConversionBudget = 0x047D08;
constexpr uint32_t kFileHandle = 0x047C68;
constexpr uint32_t kScriptRegistry = 0x047C6E;
constexpr uint32_t kScriptMemoryStart = 0x047C72;
constexpr uint32_t kScriptMemoryEnd = 0x047C76;
constexpr uint32_t kMaxScripts = 0x047C7A;
constexpr uint32_t kScriptCount = 0x047C7C;
constexpr uint32_t kScriptRegistryEnd = 0x047C7E;
constexpr uint32_t kObjectTable = 0x047C82;
constexpr uint32_t kObjectTableEnd = 0x047C86;
constexpr uint32_t kObjectPoolTop = 0x047C8A;
constexpr uint32_t kMaxObjects = 0x047C8E;
constexpr uint32_t kObjectCount = 0x047C90;
constexpr uint32_t kFreeObjectEntry = 0x047C92;
constexpr uint32_t kObjectPoolLimit = 0x047C94;
constexpr uint32_t kSpriteAreaEnd = 0x047C98;
constexpr uint32_t kSpritePool = 0x047C9C;
constexpr uint32_t kSpriteFreeList = 0x047CA0;
constexpr uint32_t kScreenRootNode = 0x047CA2;
constexpr uint32_t kDrawNode = 0x047CA4;
constexpr uint32_t kCursorNode = 0x047CA6;
constexpr uint32_t kCursorEnabled = 0x047CA8;
constexpr uint32_t kDisplayKind = 0x047CA9;
constexpr uint32_t kGlobalVars = 0x047CAA;
constexpr uint32_t kFileHeader = 0x047FF8, kFileHeaderSize = 6;
constexpr uint32_t kMainFileHeader = 0x047FFE, kMainFileHeaderSize = 16;
}  // namespace scripts_layer

// ---------------------------------------------------------------------------
// The plan as tables, for the checks and the dispatch tables.

enum class PlanLayer : uint8_t { kInterpreter, kDrawing, kScene, kCollision, kSound, kScripts };

struct PlannedRoutine {
    const char* name;
    uint32_t first_pc;
    uint32_t end_pc;
    PlanLayer layer;
};

struct PlannedData {
    const char* name;
    uint32_t address;
    uint32_t size;
    PlanLayer layer;
};

inline constexpr PlannedRoutine kPlannedRoutines[] = {
    // The interpreter's rows, from its four lists, and vm_start's.
#define PLAN_INTERPRETER_ROW(k, fn, first, end) {#fn, k, k##End, PlanLayer::kInterpreter},
    INTERPRETER_ROUTINES(PLAN_INTERPRETER_ROW)
    STATEMENT_ROUTINES(PLAN_INTERPRETER_ROW)
    FUNCTION_ROUTINES(PLAN_INTERPRETER_ROW)
    TARGET_ROUTINES(PLAN_INTERPRETER_ROW)
#undef PLAN_INTERPRETER_ROW
    {"vm_start", kVmStartFirst, kVmStartEnd, PlanLayer::kInterpreter},
#define PLAN_SCENE_ROW(k, fn, first, end) {#fn, k, k##End, PlanLayer::kScene},
    SCENE_ROUTINES(PLAN_SCENE_ROW)
    COMPOSITOR_ROUTINES(PLAN_SCENE_ROW)
#undef PLAN_SCENE_ROW
#define PLAN_SOUND_ROW(k, fn, first, end) {#fn, k, k##End, PlanLayer::kSound},
    SOUND_ROUTINES(PLAN_SOUND_ROW)
    MUSIC_ROUTINES(PLAN_SOUND_ROW)
#undef PLAN_SOUND_ROW
    {"snd_startup", kSndStartup, kSndStartupEnd, PlanLayer::kSound},
    {"snd_shutdown", kSndShutdown, kSndShutdownEnd, PlanLayer::kSound},
    {"snd_voice_restart", kSndVoiceRestart, kSndVoiceRestartEnd, PlanLayer::kSound},
    {"snd_frame_tick", kSndFrameTick, kSndFrameTickEnd, PlanLayer::kSound},
#define PLAN_DRAWING_ROW(k, fn, first, end) {#fn, k, k##End, PlanLayer::kDrawing},
    DRAWING_ROUTINES(PLAN_DRAWING_ROW)
    TEXT_ROUTINES(PLAN_DRAWING_ROW)
#undef PLAN_DRAWING_ROW
    // The collision layer's rows, from its two lists.
#define PLAN_COLLISION_ROW(k, fn, first, end) {#fn, k, k##End, PlanLayer::kCollision},
    COLLISION_ROUTINES(PLAN_COLLISION_ROW)
    QUERY_ROUTINES(PLAN_COLLISION_ROW)
#undef PLAN_COLLISION_ROW
#define PLAN_SCRIPTS_ROW(k, fn, first, end) {#fn, scripts_layer::k, scripts_layer::k##End, PlanLayer::kScripts},
    SCRIPTS_ROUTINES(PLAN_SCRIPTS_ROW)
    FILE_ROUTINES(PLAN_SCRIPTS_ROW)
#undef PLAN_SCRIPTS_ROW
    {"file_open_old", scripts_layer::kFileOpenOld, scripts_layer::kFileOpenOldEnd, PlanLayer::kScripts},
};

inline constexpr PlannedData kPlannedData[] = {
    {"statement_table", kStatementTable, kStatementTableSize, PlanLayer::kInterpreter},
    {"expression_table", kExpressionTable, kExpressionTableSize, PlanLayer::kInterpreter},
    {"store_table", kStoreTable, kStoreTableSize, PlanLayer::kInterpreter},
    {"add_table", kAddTable, kAddTableSize, PlanLayer::kInterpreter},
    {"saved_level4_vector", kSavedLevel4Vector, 4, PlanLayer::kSound},
    {"tone_wave", kToneWave, 4, PlanLayer::kSound},
    {"noise_wave", kNoiseWave, 4, PlanLayer::kSound},
    {"voice_table", kVoiceTable, kVoiceTableSize, PlanLayer::kSound},
    {"query_part_budget", kQueryPartBudget, 2, PlanLayer::kCollision},
    {"main_phase", kMainPhase, 1, PlanLayer::kInterpreter},
    {"all_matches_flag", kAllMatchesFlag, 1, PlanLayer::kInterpreter},
    {"event_stack_base", kEventStackBase, 2, PlanLayer::kInterpreter},
    {"loop_pc", kLoopPc, 4, PlanLayer::kInterpreter},
    {"query_point", kQueryPoint, kQueryPointSize, PlanLayer::kInterpreter},
    {"random_seed", kRandomSeed, 2, PlanLayer::kInterpreter},
    {"object_turns_left", kObjectTurnsLeft, 2, PlanLayer::kInterpreter},
    {"spare_block", kSpareBlock, kSpareBlockSize, PlanLayer::kInterpreter},
    {"spare_byte", kSpareByte, 1, PlanLayer::kInterpreter},
    {"clip_window", kClipWindow, kClipWindowSize, PlanLayer::kDrawing},
    {"clipped_rect", kClippedRect, kClippedRectSize, PlanLayer::kDrawing},
    {"five_plane_mode", kFivePlaneMode, 1, PlanLayer::kDrawing},
    {"image_flags", kImageFlags, 1, PlanLayer::kDrawing},
    {"screen_rect", kScreenRect, kScreenRectSize, PlanLayer::kDrawing},
    {"mask_pointer", kMaskPointer, 4, PlanLayer::kDrawing},
    {"mirror_copy_address", kMirrorCopyAddress, 4, PlanLayer::kDrawing},
    {"mirror_copy_plane_size", kMirrorCopyPlaneSize, 2, PlanLayer::kDrawing},
    {"mirror_copy_made", kMirrorCopyMade, 1, PlanLayer::kDrawing},
    {"first_word_mask", kFirstWordMask, 2, PlanLayer::kDrawing},
    {"last_word_mask", kLastWordMask, 2, PlanLayer::kDrawing},
    {"part_offset", kPartOffset, 4, PlanLayer::kDrawing},
    {"blit_rect", kBlitRect, kBlitRectSize, PlanLayer::kDrawing},
    {"blit_rect_quarter_width", kBlitRectQuarterWidth, 2, PlanLayer::kDrawing},
    {"draw_flip", kDrawFlip, 1, PlanLayer::kDrawing},
    {"in_composite", kInComposite, 1, PlanLayer::kDrawing},
    {"use_main_resources", kUseMainResources, 1, PlanLayer::kDrawing},
    {"palette_current", kPaletteCurrent, kPaletteCurrentSize, PlanLayer::kDrawing},
    {"palette_target", kPaletteTarget, kPaletteTargetSize, PlanLayer::kDrawing},
    {"palette_base", kPaletteBase, kPaletteBaseSize, PlanLayer::kDrawing},
    {"fade_steps_left", kFadeStepsLeft, 1, PlanLayer::kDrawing},
    {"fade_interval", kFadeInterval, 1, PlanLayer::kDrawing},
    {"fade_countdown", kFadeCountdown, 1, PlanLayer::kDrawing},
    {"text_mode", kTextMode, 1, PlanLayer::kDrawing},
    {"glyph_first_char", kGlyphFirstChar, 2, PlanLayer::kDrawing},
    {"glyph_base_image", kGlyphBaseImage, 2, PlanLayer::kDrawing},
    {"glyph_advance", kGlyphAdvance, 1, PlanLayer::kDrawing},
    {"glyph_line_step", kGlyphLineStep, 1, PlanLayer::kDrawing},
    {"glyph_count", kGlyphCount, 2, PlanLayer::kDrawing},
    {"pen_x", kPenX, 2, PlanLayer::kDrawing},
    {"pen_y", kPenY, 2, PlanLayer::kDrawing},
    {"console_cursor", kConsoleCursor, 2, PlanLayer::kDrawing},
    {"powers_of_ten", kPowersOfTen, kPowersOfTenSize, PlanLayer::kDrawing},
    {"sprite_offset", kSpriteOffset, kSpriteOffsetSize, PlanLayer::kScene},
    {"sprite_layer", kSpriteLayer, 1, PlanLayer::kScene},
    {"sprite_force_new", kSpriteForceNew, 1, PlanLayer::kScene},
    {"sprite_base_position", kSpriteBasePosition, kSpriteBasePositionSize, PlanLayer::kScene},
    {"projection_result", kProjectionResult, kProjectionResultSize, PlanLayer::kScene},
    {"bbox_valid", kBboxValid, 1, PlanLayer::kScene},
    {"clip_nonempty", kClipNonempty, 1, PlanLayer::kScene},
    {"dirty_list_end", kDirtyListEnd, 4, PlanLayer::kScene},
    {"query_shape", kQueryShape, 2, PlanLayer::kCollision},
    {"query_mask", kQueryMask, 2, PlanLayer::kCollision},
    {"query_view_test", kQueryViewTest, 1, PlanLayer::kCollision},
    {"music_envelope_on", kMusicEnvelopeOn, 1, PlanLayer::kSound},
    {"frame_tick_busy", kFrameTickBusy, 1, PlanLayer::kSound},
    {"reproject_all", kReprojectAll, 1, PlanLayer::kScene},
    {"view_list", kViewList, 2, PlanLayer::kScene},
    {"query_shape_table", kQueryShapeTable, 4, PlanLayer::kCollision},
    {"query_box", kQueryBox, kQueryBoxSize, PlanLayer::kCollision},
    {"result_cursor", kResultCursor, 4, PlanLayer::kCollision},
    {"query_radius_sq", kQueryRadiusSq, 4, PlanLayer::kCollision},
    {"query_view_factor", kQueryViewFactor, 2, PlanLayer::kCollision},
    {"spare_word", kSpareWord, 2, PlanLayer::kCollision},
    {"spare_sound_word", kSpareSoundWord, 2, PlanLayer::kSound},
    {"music_tempo", kMusicTempo, 1, PlanLayer::kSound},
    {"music_volume", kMusicVolume, 2, PlanLayer::kSound},
    {"music_target_volume", kMusicTargetVolume, 2, PlanLayer::kSound},
    {"music_fade_in_left", kMusicFadeInLeft, 2, PlanLayer::kSound},
    {"running_status", kRunningStatus, 1, PlanLayer::kSound},
    {"double_buffer", kDoubleBuffer, 1, PlanLayer::kScene},
    {"sound_request", kSoundRequest, kSoundRequestSize, PlanLayer::kSound},
    {"string_acc", kStringAcc, 4, PlanLayer::kInterpreter},
    {"string_left", kStringLeft, 4, PlanLayer::kInterpreter},
    {"string_store", kStringStore, 4, PlanLayer::kInterpreter},
    {"music_song_start", kMusicSongStart, 4, PlanLayer::kSound},
    {"music_fade_out_left", kMusicFadeOutLeft, 2, PlanLayer::kSound},
    {"music_hold_left", kMusicHoldLeft, 2, PlanLayer::kSound},
    {"music_fade_in_step", kMusicFadeInStep, 2, PlanLayer::kSound},
    {"music_fade_out_step", kMusicFadeOutStep, 2, PlanLayer::kSound},
    {"sample_req_rate", kSampleReqRate, 1, PlanLayer::kSound},
    {"sample_req_repeats", kSampleReqRepeats, 2, PlanLayer::kSound},
    {"sample_req_data", kSampleReqData, 4, PlanLayer::kSound},
    {"sample_req_length", kSampleReqLength, 4, PlanLayer::kSound},
    {"driver_flags", kDriverFlags, 2, PlanLayer::kSound},
    {"driver_paused_flags", kDriverPausedFlags, 2, PlanLayer::kSound},
    {"driver_instruments", kDriverInstruments, 4, PlanLayer::kSound},
    {"driver_tempo", kDriverTempo, 2, PlanLayer::kSound},
    {"driver_song_position", kDriverSongPosition, 4, PlanLayer::kSound},
    {"driver_master_volume", kDriverMasterVolume, 2, PlanLayer::kSound},
    {"ch3_repeats_left", kCh3RepeatsLeft, 2, PlanLayer::kSound},
    {"driver_note_transpose", kDriverNoteTranspose, 2, PlanLayer::kSound},
    {"driver_wait", kDriverWait, 2, PlanLayer::kSound},
    {"pending_dmacon", kPendingDmacon, 2, PlanLayer::kSound},
    {"pending_intena", kPendingIntena, 2, PlanLayer::kSound},
    {"palette_state", kPaletteState, 1, PlanLayer::kDrawing},
    {"part_budget", kPartBudget, 2, PlanLayer::kDrawing},
    {"noise_volume_table", kNoiseVolumeTable, kNoiseVolumeTableSize, PlanLayer::kSound},
    {"timer_interrupt_node", kTimerInterruptNode, 4, PlanLayer::kSound},
    {"saved_audio_vector", kSavedAudioVector, 4, PlanLayer::kSound},
    {"music_playing", kMusicPlaying, 1, PlanLayer::kSound},
    {"default_directions", kDefaultDirections, kDefaultDirectionsSize, PlanLayer::kCollision},
    {"sound_slots", kSoundSlots, kSoundSlotsSize, PlanLayer::kSound},
    {"instrument_table", kInstrumentTable, kInstrumentTableSize, PlanLayer::kSound},
    {"sample_rate_periods", kSampleRatePeriods, kSampleRatePeriodsSize, PlanLayer::kSound},
    {"audio_irq_slots", kAudioIrqSlots, kAudioIrqSlotsSize, PlanLayer::kSound},
    {"music_loop_routines", kMusicLoopRoutines, kMusicLoopRoutinesSize, PlanLayer::kSound},
    {"music_command_table", kMusicCommandTable, kMusicCommandTableSize, PlanLayer::kSound},
    {"result_distances", kResultDistances, kResultDistancesSize, PlanLayer::kCollision},
    {"result_list", kResultList, kResultListSize, PlanLayer::kCollision},
    {"dirty_list", kDirtyList, kDirtyListSize, PlanLayer::kScene},
    {"bit_reverse_table", kBitReverseTable, kBitReverseTableSize, PlanLayer::kDrawing},
    {"value_stack", kValueStack, kValueStackSize, PlanLayer::kInterpreter},
    {"string_buffers", kStringBuffers, kStringBuffersSize, PlanLayer::kInterpreter},
    {"music_channel_tables", kMusicChannelTables, kMusicChannelTablesSize, PlanLayer::kSound},
    {"note_periods", kNotePeriods, kNotePeriodsSize, PlanLayer::kSound},
    {"noise_file_name", scripts_layer::kNoiseFileName, scripts_layer::kNoiseFileNameSize, PlanLayer::kScripts},
    {"delta_table", scripts_layer::kDeltaTable, scripts_layer::kDeltaTableSize, PlanLayer::kScripts},
    {"prompt_messages", scripts_layer::kPromptMessages, scripts_layer::kPromptMessagesSize, PlanLayer::kScripts},
    {"drive_names", scripts_layer::kDriveNames, scripts_layer::kDriveNamesSize, PlanLayer::kScripts},
    {"disk_info", scripts_layer::kDiskInfo, scripts_layer::kDiskInfoSize, PlanLayer::kScripts},
    {"drive_lock", scripts_layer::kDriveLock, 4, PlanLayer::kScripts},
    {"disk_written", scripts_layer::kDiskWritten, 1, PlanLayer::kScripts},
    {"unpack_step", scripts_layer::kUnpackStep, 2, PlanLayer::kScripts},
    {"resource_flags", scripts_layer::kResourceFlags, 1, PlanLayer::kScripts},
    {"conversion_marks", scripts_layer::kConversionMarks, 1, PlanLayer::kScripts},
    {"conversion_budget", scripts_layer::kConversionBudget, 4, PlanLayer::kScripts},
    {"file_handle", scripts_layer::kFileHandle, 4, PlanLayer::kScripts},
    {"script_registry", scripts_layer::kScriptRegistry, 4, PlanLayer::kScripts},
    {"script_memory_start", scripts_layer::kScriptMemoryStart, 4, PlanLayer::kScripts},
    {"script_memory_end", scripts_layer::kScriptMemoryEnd, 4, PlanLayer::kScripts},
    {"max_scripts", scripts_layer::kMaxScripts, 2, PlanLayer::kScripts},
    {"script_count", scripts_layer::kScriptCount, 2, PlanLayer::kScripts},
    {"script_registry_end", scripts_layer::kScriptRegistryEnd, 4, PlanLayer::kScripts},
    {"object_table", scripts_layer::kObjectTable, 4, PlanLayer::kScripts},
    {"object_table_end", scripts_layer::kObjectTableEnd, 4, PlanLayer::kScripts},
    {"object_pool_top", scripts_layer::kObjectPoolTop, 4, PlanLayer::kScripts},
    {"max_objects", scripts_layer::kMaxObjects, 2, PlanLayer::kScripts},
    {"object_count", scripts_layer::kObjectCount, 2, PlanLayer::kScripts},
    {"free_object_entry", scripts_layer::kFreeObjectEntry, 2, PlanLayer::kScripts},
    {"object_pool_limit", scripts_layer::kObjectPoolLimit, 4, PlanLayer::kScripts},
    {"sprite_area_end", scripts_layer::kSpriteAreaEnd, 4, PlanLayer::kScripts},
    {"sprite_pool", scripts_layer::kSpritePool, 4, PlanLayer::kScripts},
    {"sprite_free_list", scripts_layer::kSpriteFreeList, 2, PlanLayer::kScripts},
    {"screen_root_node", scripts_layer::kScreenRootNode, 2, PlanLayer::kScripts},
    {"draw_node", scripts_layer::kDrawNode, 2, PlanLayer::kScripts},
    {"cursor_node", scripts_layer::kCursorNode, 2, PlanLayer::kScripts},
    {"cursor_enabled", scripts_layer::kCursorEnabled, 1, PlanLayer::kScripts},
    {"display_kind", scripts_layer::kDisplayKind, 1, PlanLayer::kScripts},
    {"global_vars", scripts_layer::kGlobalVars, 4, PlanLayer::kScripts},
};

// ---------------------------------------------------------------------------
// Adjacencies the layers rely on.

// The four tables follow one another and end where vm_exit begins, inside the
// range of the routine that holds vm_start.
static_assert(kDispatchTablesEnd == kVmExit && kVmExit + 4 == kVmStart);
static_assert(kVmStartFirst <= kStatementTable && kVmStartEnd > kVmStart && kVmStartEnd <= kVmNextObject);
// bit_reverse_table lies directly below the value stack's 264 bytes.
static_assert(kBitReverseTable + kBitReverseTableSize == kValueStack && kValueStackSize == 264 &&
              kValueStackTop - 264 == kBitReverseTable + 256 && kValueStackTop % 2 == 0);
// Three 256-byte string buffers in a row.
static_assert(kStringBuffersSize == 3 * 256 && kStringBuffers % 2 == 0);
// The query results and the dirty-rectangle list.
static_assert(kResultDistances + 1024 == kResultList && kResultList + 512 == kDirtyList);
// blit_rect's quarter width follows its four words; in_composite is the byte
// after draw_flip, the two saved as one word.
static_assert(kBlitRect + 8 == kBlitRectQuarterWidth && kBlitRect % 2 == 0);
static_assert(kDrawFlip + 1 == kInComposite && kDrawFlip % 2 == 0);
// The sample request: a byte at an odd address, then a word and two longs.
static_assert(kSampleReqRate % 2 == 1 && kSampleReqRate + 1 == kSampleReqRepeats &&
              kSampleReqRepeats + 2 == kSampleReqData && kSampleReqData + 4 == kSampleReqLength);
// The string pointers beside string_acc.
static_assert(kStringAcc + 4 == kStringLeft && kStringLeft + 4 == kStringStore);
// vm_eval_next falls into vm_eval_item.
static_assert(kVmEvalNextEnd == kVmEvalItem);
// op_unload_script has ten bytes; its continuation lies out of line.
static_assert(kOpUnloadScriptEnd == kOpCreateView && kOpUnloadScriptEnd - kOpUnloadScript == 10);
