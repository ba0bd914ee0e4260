// The object queries: the box-overlap query with its shape tests, the touch
// statements and the result cursor, the selection queries by class mask,
// script, tag, distance and view cone, the distance test and the sort by
// distance. Addresses come from the address plan; the routines are
// registered at them in queries_map.cpp.
#pragma once
#include <cstdint>

#include "game/address_plan.h"
#include "machine/instr.h"

// ObjectTable entries: record pointer (long), link (word).
constexpr uint32_t kQueryEntryLink = 4;
// ObjectRecord fields read by the queries (offsets from the record).
constexpr int32_t kQPosX = 0, kQPosY = 2, kQPosZ = 4, kQRoom = 6, kQVelocity = 9, kQObjectTag = 12;
constexpr int32_t kQMirrored = -3, kQScriptId = -16, kQScriptHeader = -20, kQCollisionShape = -26;
// ScriptHeader +$0E: the offset of the ResourceBlock; ResourceBlock +6: of the shape table.
constexpr uint32_t kQResources = 0x0E, kQShapeTable = 0x06;

// The end of result_list's room for ids: 255 ids, then the end marker in its
// last word. A query stops collecting when it reaches it.
constexpr uint32_t kResultListLimit = kResultList + 2 * 255;

// The deepest nesting of compound collision shapes that the tests and the
// class-mask match follow.
constexpr uint32_t kMaxShapeDepth = 32;

// The part tests that one query may take, for all its targets together: each
// part of a compound shape that the box query takes, on the query's side and
// on the target's, at any level, and each part that the class-mask match
// takes, counts one in query_part_budget. The box query sets the budget at its
// start and each selection statement by class mask with its mask; a query
// that would take one more stops the game. No real game's shapes come near
// it: shapes of 39 parts (three levels of three) on each side, queried
// against three targets of which two are walked in full, take some 2,200
// tests, and some 8 frames. A spent
// budget costs one query at most some 24 frames, half a second, once: a part
// of a compound query shape, whose box is placed and tested anew, takes some
// 830 cycles, a part of a compound target some 560, a part matched by class
// some 240.
constexpr uint16_t kQueryPartLimit = 4096;

// Cells reached as displacements from result_list (the box query keeps the
// list's address in A5).
constexpr int32_t rel_to_results(uint32_t cell) { return static_cast<int32_t>(cell) - static_cast<int32_t>(kResultList); }
static_assert(rel_to_results(scripts_layer::kObjectTable) >= -32768 && rel_to_results(kAllMatchesFlag) >= -32768);

// Out-of-line parts of the routines, in the spare room of neighbouring ranges.
constexpr uint32_t kBoxQueryHit = 0x04413E;      // in coll_test_own_part: an id found
constexpr uint32_t kBoxQueryDone = 0x044154;     // in coll_test_own_part: the end marker, return
constexpr uint32_t kBoxQueryNext = 0x0440E0;     // in coll_box_query: the next entry
constexpr uint32_t kTargetByteBox = 0x04433A;    // in coll_match_part: a byte box's corner and size
constexpr uint32_t kTargetPlace = 0x044256;      // in coll_test_target_box: place and compare
constexpr uint32_t kTargetBoxTest = 0x044236;    // in coll_test_target_box: a target shape in A2
constexpr uint32_t kTargetCompoundLevel = 0x0441EA;  // in coll_test_target_compound: a compound part
constexpr uint32_t kQueryEndMarker = 0x04460C;   // in op_first_result: end marker, then the common end
constexpr uint32_t kQueryCommonEnd = 0x044610;   // in op_first_result: A2, the flag, the first result
constexpr uint32_t kNearWalkMask = 0x04477C;     // in op_find_near_by_mask
constexpr uint32_t kNearWalkScript = 0x0447C6;   // in op_find_near_by_script
constexpr uint32_t kNearWalkTag = 0x044816;      // in op_find_near_by_tag
constexpr uint32_t kCheckBody = 0x044866;        // in op_check_near
constexpr uint32_t kNearStart = 0x0448BC;        // in op_find_seen_by_mask: the lists' start values
constexpr uint32_t kNearMatch = 0x044916;        // in op_find_seen_by_script: keep a match
constexpr uint32_t kNearFinish = 0x044976;       // in op_find_seen_by_tag: end marker, sort, common end
constexpr uint32_t kCheckTail = 0x0449D6;        // in op_check_seen: the range test of a check

// The part budget's steps, in the room behind sys_startup's own steps
// (coll_query_budget_steps in queries_box.cpp, to which sys_startup hands every
// PC from kCollQueryBudgetSteps to its range's end).
constexpr uint32_t kCollQueryBudgetSteps = 0x04025E;  // the box query's start: result_list, the budget
constexpr uint32_t kMaskQueryStart = 0x04026E;        // a statement by class mask: the budget, query_mask
constexpr uint32_t kOwnPartCounted = 0x04027E;        // a part of a compound query shape
constexpr uint32_t kTargetPartCounted = 0x04028A;     // a part of a compound target shape
constexpr uint32_t kMatchPartCounted = 0x040298;      // a part of a compound shape matched by class
constexpr uint32_t kCollQueryBudgetStepsEnd = 0x040302;

// The one instruction form of the queries that machine/instr.h does not carry.
namespace coll_ops {

// MOVEM.W (An)+,<first..last data registers>: words sign-extended.
MACHINE_INLINE void movem_w_load(int an, int first, int last) {
    cyc(12 + 4 * (last - first + 1));
    for (int n = first; n <= last; ++n) {
        cpu.d[n] = sext16(mem_read16(cpu.a[an]));
        cpu.a[an] += 2;
    }
}

}  // namespace coll_ops

// ---- The translated routines: a function per row of QUERY_ROUTINES in the address plan.
QUERY_ROUTINES(PLAN_DECLARE)
// The part budget's steps, in sys_startup's range (queries_box.cpp).
void coll_query_budget_steps();
