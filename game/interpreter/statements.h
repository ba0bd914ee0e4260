// The interpreter's statements that steer the scripts: control flow (jumps,
// calls and returns on the object's call stack, conditional jumps, counted
// loops, divert and resume), objects and scripts (spawn, kill, yield, end,
// load and unload), event queues and object activation, and the small
// statements (tick frames, literal bytes, a view's full redraw, the spare
// block). Entries and record fields shared by their
// routines; the places come from the game's address plan.
#pragma once
#include <cstdint>

#include "game/address_plan.h"
#include "game/interpreter/interpreter.h"
#include "machine/instr.h"

// ---- Routines and entries of these statements beyond the plan's handler entries -----------
// The live record of an object id (D0.W): Z set when the id names no live
// object, else A0 = its record. Changes D1 and A0. It lies in op_deactivate's
// range, after that statement.
constexpr uint32_t kVmObjectRecord = 0x42726;
// The divert of an event or post run (A0 = the block's address), in the free
// space after ex_next_event.
constexpr uint32_t kOpDivertEvent = 0x46C10, kOpDivertEventEnd = 0x46C3C;
// load_script after the loader: the name skipped, or a new layout's first turn.
constexpr uint32_t kOpLoadScriptTail = 0x46C3C, kOpLoadScriptTailEnd = 0x46C5C;

// Entries inside other routines.
constexpr uint32_t kSpawnAfterQueryPoint = 0x427A0;   // op_spawn: read the script id
constexpr uint32_t kVmStartAfterLoad = 0x41F1A;       // vm_start: registers set, object 0's turn

// ---- ObjectRecord fields (offsets from A6) -------------------------------------------
constexpr int32_t kFieldVelocity = 0x09;          // three signed bytes
constexpr int32_t kFieldObjectId = -0x0E;         // word
constexpr int32_t kFieldScriptId = -0x10;         // word
constexpr int32_t kFieldDivertSlot = -0x0C;       // word
constexpr int32_t kFieldCurrentView = -0x16;      // word
constexpr int32_t kFieldEventWrite = -0x1C;       // word
constexpr int32_t kFieldEventRead = -0x1E;        // word
constexpr int32_t kFieldHeaderBytes = -0x22;      // two bytes
constexpr int32_t kFieldParentId = -0x28;         // word
constexpr int32_t kFieldSpriteGroup = -0x2A;      // word
constexpr int32_t kFixedFieldsStart = -0x2E;      // the lowest fixed field; the queue ends below it
constexpr uint32_t kEventQueueSizeField = 0x16;   // ScriptHeader: bytes of the event queue
// The largest queue whose lowest slot, at -($2E + size), is a word offset.
constexpr uint32_t kLargestEventQueue = 0x8000 + kFixedFieldsStart;
// event_flags bits.
constexpr int kEventPendingBit = 7, kEventScriptOffBit = 1, kEventsRefusedBit = 0;
// ViewRecord: the mode byte, whose bits 3 and 4 are the full-redraw flags.
constexpr uint32_t kViewMode = 1;
constexpr uint8_t kViewFullRedrawBits = 0x18;

// ---- The translated routines ---------------------------------------------------------
// Control flow.
void op_nop();
void op_unused_01();
void op_unused_02();
void op_unused_03();
void op_unused_0b();
void op_unused_0c();
void op_unused_0d();
void op_unused_0e();
void op_unused_0f();
void op_unused_10();
void op_call_short();
void op_call_near();
void op_call_far();
void op_jump_short();
void op_jump_near();
void op_jump_far();
void op_return();
void op_jump_if_zero_short();
void op_jump_if_zero_near();
void op_jump_if_zero_far();
void op_jump_if_nonzero_short();
void op_jump_if_nonzero_near();
void op_jump_if_nonzero_far();
void op_jump_if_equal_short();
void op_jump_if_equal_near();
void op_jump_if_equal_far();
void op_jump_if_unequal_short();
void op_jump_if_unequal_near();
void op_jump_if_unequal_far();
void op_loop_short();
void op_loop_near();
void op_loop_far();
void op_divert_short();
void op_divert_near();
void op_divert_far();
void op_divert_event();
void op_resume();
// Objects and scripts.
void op_spawn();
void op_spawn_at_hotspot();
void op_kill();
void op_yield();
void op_return_yield();
void op_end();
void op_load_script();
void op_load_script_tail();
void op_unload_script();
void op_unload_script_tail();
// Event queues and object activation.
void op_post_event();
void op_accept_events();
void op_refuse_events();
void op_event_script_on();
void op_event_script_off();
void op_flush_events();
void op_activate();
void op_deactivate();
void op_deactivate_self();
void ex_next_event();
void vm_empty_tick_hook();
// Small statements.
void op_set_tick_frames();
void op_set_bytes();
void op_set_view_full_redraw();
void op_set_spare_block();
