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

// ---- Entries of these statements beyond the plan's routines ------------------------------------
// The live record of an object id (D0.W): Z set when the id names no live
// object, else A0 = its record. Changes D1 and A0. It lies in op_deactivate's
// range, after that statement.
constexpr uint32_t kVmObjectRecord = 0x42726;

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
// A function per row of STATEMENT_ROUTINES in the address plan: control flow,
// objects and scripts, event queues and object activation, and the small
// statements.
STATEMENT_ROUTINES(PLAN_DECLARE)
