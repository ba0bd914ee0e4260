// The script interpreter: start-up, scheduler and statement dispatch, the
// expression evaluator with its operand items and operators, the value stack
// and the three rotating string buffers. Shared declarations of the
// interpreter's routines, cells and register convention; the places of the
// routines and cells come from the game's address plan.
#pragma once
#include <cstdint>

#include "game/address_plan.h"
#include "game/platform/platform.h"

// The scripts layer's routines and cells (object_table, global_vars, res_load_main).
namespace res = scripts_layer;

// Entries inside the interpreter's routines besides their first PCs.
constexpr uint32_t kVmSchedulerTurn = 0x41F42;   // vm_next_object: a turn (vm_start enters here)

// ---- Register convention of all interpreter code ------------------------------------
// A2 statement_table, A3 the script pointer (next bytecode byte), A4 the value
// stack (words, growing down from value_stack_top), A5 expression_table, A6 the
// current ObjectRecord (at its variable area), D4 the call-stack index (a
// signed word offset from A6), D5 the current object's id (its ObjectTable
// entry offset), D6 the previous value (left operand), D7 the accumulator.
// Values are the low words of D6 and D7; truth values are -1 and 0; D6 and D7
// are never reset. D0-D3, A0 and A1 are scratch for every handler.
struct VmRegisters {
    static constexpr int kStatementTableA = 2;
    static constexpr int kScriptA = 3;
    static constexpr int kValueStackA = 4;
    static constexpr int kExpressionTableA = 5;
    static constexpr int kObjectA = 6;
    static constexpr int kStackIndexD = 4;
    static constexpr int kObjectIdD = 5;
    static constexpr int kPreviousD = 6;
    static constexpr int kAccumulatorD = 7;
};

// ---- Bytecode ---------------------------------------------------------------------------
constexpr uint32_t kLastStatementCode = 0xD5;   // statement_table: 214 words, $00-$D5
constexpr uint32_t kLastItemCode = 0xA4;        // expression_table: 83 words, even codes $00-$A4
constexpr uint32_t kLastTargetCode = 0x3A;      // store_table, add_table: 30 words, even codes $00-$3A
constexpr uint32_t kStatementTableWords = 214;
constexpr uint32_t kExpressionTableWords = 83;
constexpr uint32_t kTargetTableWords = 30;

// ---- The value stack and the string buffers --------------------------------------------------
constexpr uint32_t kValueStackBytes = 264;      // 132 words directly below value_stack_top
constexpr uint32_t kStringBufferBytes = 256;    // three buffers, one after another
constexpr uint32_t kStringMaxChars = 255;       // every copy into a buffer stops here

// ---- ObjectRecord fields the scheduler uses (offsets from A6) ------------------------------------
constexpr int32_t kEventFlags = -0x24;      // byte: bit 7 event pending, bit 1 event script off
constexpr int32_t kScriptHeaderField = -0x14;   // long: the object's ScriptHeader
constexpr int32_t kStackIndex = -0x0A;      // word
constexpr int32_t kMainPc = -0x08;          // long
constexpr int32_t kMainState = -0x04;       // byte: 0 stopped, negative start pending, positive running
constexpr int32_t kRunPeriod = -0x02;       // byte
constexpr int32_t kRunCountdown = -0x01;    // byte
// ScriptHeader fields: entries as offsets from the field's own address (0 = none).
constexpr uint32_t kPostEntryField = 0x06;
constexpr uint32_t kEventEntryField = 0x0A;

// ---- The translated routines ---------------------------------------------------------------
// vm_start's routine holds the four tables, vm_exit and vm_start. The others
// are a function per row of INTERPRETER_ROUTINES in the address plan: the
// scheduler and dispatch, the evaluator core, the value stack's bounded
// pushes, the operand items, and the operators and random numbers.
void vm_start();
INTERPRETER_ROUTINES(PLAN_DECLARE)

static_assert(kStringBuffersSize == 3 * kStringBufferBytes);
static_assert(kValueStackSize == kValueStackBytes);
static_assert(kStringLeft == kStringAcc + 4 && kStringStore == kStringLeft + 4,
              "vm_start sets the three string cells one after another");
