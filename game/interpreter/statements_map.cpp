// This layer's part of the program image: the routines of the control-flow,
// object and script, event and small statements at the address plan's ranges
// (the dispatch tables find them by name), two routines of their own in the free
// space after ex_next_event, and the cells they own.
#include "game/interpreter/statements.h"
#include "image/address_map.h"

namespace {

const MapRoutine routines[] = {
    {kOpNop, kOpNopEnd, op_nop, "op_nop"},
    {kOpUnused01, kOpUnused01End, op_unused_01, "op_unused_01"},
    {kOpUnused02, kOpUnused02End, op_unused_02, "op_unused_02"},
    {kOpUnused03, kOpUnused03End, op_unused_03, "op_unused_03"},
    {kOpUnused0B, kOpUnused0BEnd, op_unused_0b, "op_unused_0b"},
    {kOpUnused0C, kOpUnused0CEnd, op_unused_0c, "op_unused_0c"},
    {kOpUnused0D, kOpUnused0DEnd, op_unused_0d, "op_unused_0d"},
    {kOpUnused0E, kOpUnused0EEnd, op_unused_0e, "op_unused_0e"},
    {kOpUnused0F, kOpUnused0FEnd, op_unused_0f, "op_unused_0f"},
    {kOpUnused10, kOpUnused10End, op_unused_10, "op_unused_10"},
    {kOpCallShort, kOpCallShortEnd, op_call_short, "op_call_short"},
    {kOpCallNear, kOpCallNearEnd, op_call_near, "op_call_near"},
    {kOpCallFar, kOpCallFarEnd, op_call_far, "op_call_far"},
    {kOpJumpShort, kOpJumpShortEnd, op_jump_short, "op_jump_short"},
    {kOpJumpNear, kOpJumpNearEnd, op_jump_near, "op_jump_near"},
    {kOpJumpFar, kOpJumpFarEnd, op_jump_far, "op_jump_far"},
    {kOpReturn, kOpReturnEnd, op_return, "op_return"},
    {kOpJumpIfZeroShort, kOpJumpIfZeroShortEnd, op_jump_if_zero_short, "op_jump_if_zero_short"},
    {kOpJumpIfZeroNear, kOpJumpIfZeroNearEnd, op_jump_if_zero_near, "op_jump_if_zero_near"},
    {kOpJumpIfZeroFar, kOpJumpIfZeroFarEnd, op_jump_if_zero_far, "op_jump_if_zero_far"},
    {kOpJumpIfNonzeroShort, kOpJumpIfNonzeroShortEnd, op_jump_if_nonzero_short, "op_jump_if_nonzero_short"},
    {kOpJumpIfNonzeroNear, kOpJumpIfNonzeroNearEnd, op_jump_if_nonzero_near, "op_jump_if_nonzero_near"},
    {kOpJumpIfNonzeroFar, kOpJumpIfNonzeroFarEnd, op_jump_if_nonzero_far, "op_jump_if_nonzero_far"},
    {kOpJumpIfEqualShort, kOpJumpIfEqualShortEnd, op_jump_if_equal_short, "op_jump_if_equal_short"},
    {kOpJumpIfEqualNear, kOpJumpIfEqualNearEnd, op_jump_if_equal_near, "op_jump_if_equal_near"},
    {kOpJumpIfEqualFar, kOpJumpIfEqualFarEnd, op_jump_if_equal_far, "op_jump_if_equal_far"},
    {kOpJumpIfUnequalShort, kOpJumpIfUnequalShortEnd, op_jump_if_unequal_short, "op_jump_if_unequal_short"},
    {kOpJumpIfUnequalNear, kOpJumpIfUnequalNearEnd, op_jump_if_unequal_near, "op_jump_if_unequal_near"},
    {kOpJumpIfUnequalFar, kOpJumpIfUnequalFarEnd, op_jump_if_unequal_far, "op_jump_if_unequal_far"},
    {kOpLoopShort, kOpLoopShortEnd, op_loop_short, "op_loop_short"},
    {kOpLoopNear, kOpLoopNearEnd, op_loop_near, "op_loop_near"},
    {kOpLoopFar, kOpLoopFarEnd, op_loop_far, "op_loop_far"},
    {kOpDivertShort, kOpDivertShortEnd, op_divert_short, "op_divert_short"},
    {kOpDivertNear, kOpDivertNearEnd, op_divert_near, "op_divert_near"},
    {kOpDivertFar, kOpDivertFarEnd, op_divert_far, "op_divert_far"},
    {kOpResume, kOpResumeEnd, op_resume, "op_resume"},
    {kOpSpawn, kOpSpawnEnd, op_spawn, "op_spawn"},
    {kOpSpawnAtHotspot, kOpSpawnAtHotspotEnd, op_spawn_at_hotspot, "op_spawn_at_hotspot"},
    {kOpKill, kOpKillEnd, op_kill, "op_kill"},
    {kOpYield, kOpYieldEnd, op_yield, "op_yield"},
    {kOpReturnYield, kOpReturnYieldEnd, op_return_yield, "op_return_yield"},
    {kOpEnd, kOpEndEnd, op_end, "op_end"},
    {kOpLoadScript, kOpLoadScriptEnd, op_load_script, "op_load_script"},
    {kOpUnloadScript, kOpUnloadScriptEnd, op_unload_script, "op_unload_script"},
    {kOpUnloadScriptTail, kOpUnloadScriptTailEnd, op_unload_script_tail, "op_unload_script_tail"},
    {kOpPostEvent, kOpPostEventEnd, op_post_event, "op_post_event"},
    {kOpAcceptEvents, kOpAcceptEventsEnd, op_accept_events, "op_accept_events"},
    {kOpRefuseEvents, kOpRefuseEventsEnd, op_refuse_events, "op_refuse_events"},
    {kOpEventScriptOn, kOpEventScriptOnEnd, op_event_script_on, "op_event_script_on"},
    {kOpEventScriptOff, kOpEventScriptOffEnd, op_event_script_off, "op_event_script_off"},
    {kOpFlushEvents, kOpFlushEventsEnd, op_flush_events, "op_flush_events"},
    {kOpActivate, kOpActivateEnd, op_activate, "op_activate"},
    {kOpDeactivate, kOpDeactivateEnd, op_deactivate, "op_deactivate"},
    {kOpDeactivateSelf, kOpDeactivateSelfEnd, op_deactivate_self, "op_deactivate_self"},
    {kExNextEvent, kExNextEventEnd, ex_next_event, "ex_next_event"},
    {kVmEmptyTickHook, kVmEmptyTickHookEnd, vm_empty_tick_hook, "vm_empty_tick_hook"},
    {kOpSetTickFrames, kOpSetTickFramesEnd, op_set_tick_frames, "op_set_tick_frames"},
    {kOpSetBytes, kOpSetBytesEnd, op_set_bytes, "op_set_bytes"},
    {kOpSetViewFullRedraw, kOpSetViewFullRedrawEnd, op_set_view_full_redraw, "op_set_view_full_redraw"},
    {kOpSetSpareBlock, kOpSetSpareBlockEnd, op_set_spare_block, "op_set_spare_block"},
    {kOpDivertEvent, kOpDivertEventEnd, op_divert_event, "op_divert_event"},
    {kOpLoadScriptTail, kOpLoadScriptTailEnd, op_load_script_tail, "op_load_script_tail"},
};

const MapData data[] = {
    MAP_CELL(kLoopPc, "loop_pc", 4),
    MAP_CELL(kQueryPoint, "query_point", kQueryPointSize),
    MAP_CELL(kSpareBlock, "spare_block", kSpareBlockSize),
};

}  // namespace

extern const SubsystemMap interpreter_statements_map;
const SubsystemMap interpreter_statements_map = {"interpreter statements", routines, map_count(routines), data,
                                                 map_count(data)};
