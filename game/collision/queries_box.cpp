// The box-overlap query: the query shape placed at query_point against the
// collision shape of every other object of the querying object's room, in
// ObjectTable order, with compound shapes taken part by part on both sides;
// and the class-mask match of the selection queries. Each query takes at
// most kQueryPartLimit parts of compound shapes (queries.h).
//
// Map. The budget's steps did not fit the routines' ranges, so they lie in
// the spare room behind sys_startup's own steps, which hands each PC from
// $4025E to coll_query_budget_steps (at the end of this file). PCs of the
// first and the last instruction:
//   $4025E-$4026C  the box query's start (JSR from $4407C in coll_box_query):
//                  a whole budget, A5 := result_list; RTS
//   $4026E-$4027C  a statement by class mask (JSR from op_find_by_mask,
//                  op_find_near_by_mask, op_find_seen_by_mask): a whole
//                  budget, query_mask := D7; RTS
//   $4027E-$40286  a part of a compound query shape (BSR from $44104 in
//                  coll_test_own_compound): one test of the budget, BRA.W
//                  coll_test_own_part
//   $4028A-$40292  a part of a compound target shape (BSR from $44206 in
//                  coll_test_target_compound): one test, BRA.W
//                  coll_test_target_box
//   $40296         the box query's budget spent: the game stops
//   $40298-$402A4  a part of a compound shape matched by class (BRA.W from
//                  $44318 in coll_match_compound): one test, the part's
//                  first two steps, BRA.W $4431C
//   $402A8         the class-mask match's budget spent: the game stops
#include "game/collision/queries.h"
#include "machine/fatal.h"

using namespace coll_ops;

// Each routine starts where the address plan puts it, and each out-of-line
// part where queries.h puts it.
static_assert(kCollEmptyHook == 0x40438 && kCollEmptyHookEnd == 0x4043A);
static_assert(kCollBoxQuery == 0x44078 && kCollBoxQueryEnd == 0x440E8);
static_assert(kCollTestOwnCompound == 0x440E8 && kCollTestOwnCompoundEnd == 0x44128);
static_assert(kCollTestOwnPart == 0x44128 && kCollTestOwnPartEnd == 0x44168);
static_assert(kBoxQueryHit == 0x4413E && kBoxQueryDone == 0x44154);
static_assert(kCollTestOwnBox == 0x44168 && kCollTestOwnBoxEnd == 0x441E8);
static_assert(kCollTestTargetCompound == 0x441E8 && kCollTestTargetCompoundEnd == 0x44228);
static_assert(kTargetCompoundLevel == 0x441EA);
static_assert(kCollTestTargetBox == 0x44228 && kCollTestTargetBoxEnd == 0x442B8);
static_assert(kTargetBoxTest == 0x44236 && kTargetPlace == 0x44256);
static_assert(kCollHasMatchingShape == 0x442B8 && kCollHasMatchingShapeEnd == 0x442E8);
static_assert(kCollMatchCompound == 0x442E8 && kCollMatchCompoundEnd == 0x44328);
static_assert(kCollMatchPart == 0x44328 && kCollMatchPartEnd == 0x44358 && kTargetByteBox == 0x4433A);
static_assert(kCollMatchMask == 0x44358 && kCollMatchMaskEnd == 0x44378);
static_assert(kCollQueryBudgetSteps == 0x4025E && kMaskQueryStart == 0x4026E && kOwnPartCounted == 0x4027E);
static_assert(kTargetPartCounted == 0x4028A && kMatchPartCounted == 0x40298 && kCollQueryBudgetStepsEnd == 0x40302);
static_assert(kSysStartup == 0x40010 && kQueryPartBudget == 0x47A0C && kQueryPartLimit == 4096);

namespace {
using scripts_layer::kObjectTable;
MACHINE_INLINE uint32_t a5_cell(uint32_t cell) { return cpu.a[5] + static_cast<uint32_t>(rel_to_results(cell)); }
// coll_match_compound's step that finds the part D0 of the table A4, which it
// calls, and its third instruction, where the part's test of the budget goes on.
constexpr uint32_t kCompoundPart = 0x44318, kCompoundPartRecord = 0x4431C;

// A compound shape nested more than kMaxShapeDepth deep (one that holds
// itself, directly or through other parts): the game stops. The shape named
// is the part that the enclosing compound was taking: its part pointer, past
// that part's number, was saved at frame_offset(A7) before the call; record
// is the object whose script holds the table.
[[gnu::cold]] void shape_nested_too_deep(uint32_t frame_offset, uint32_t record) {
    const uint32_t part_pointer = mem_read32(cpu.a[7] + frame_offset);
    emu_fatal_error("A compound collision shape is nested more than %u levels deep (shape %u of script %u).",
                    kMaxShapeDepth, static_cast<unsigned>(mem_read16(part_pointer - 2)),
                    static_cast<unsigned>(mem_read16(record + kQScriptId)));
}

// A query that would take more than kQueryPartLimit parts of compound shapes:
// the game stops, naming the query shape and its script (A6, the querying
// object) and the target's shape and script (A1).
[[gnu::cold]] void box_query_budget_spent() {
    emu_fatal_error("A collision query takes more than %u part tests "
                    "(shape %u of script %u against shape %u of script %u).",
                    unsigned{kQueryPartLimit}, static_cast<unsigned>(mem_read16(kQueryShape)),
                    static_cast<unsigned>(mem_read16(cpu.a[6] + kQScriptId)),
                    static_cast<unsigned>(mem_read16(cpu.a[1] + kQCollisionShape)),
                    static_cast<unsigned>(mem_read16(cpu.a[1] + kQScriptId)));
}
// The same for the class-mask match of the object A1.
[[gnu::cold]] void match_budget_spent() {
    emu_fatal_error("A class-mask match takes more than %u part tests (shape %u of script %u).",
                    unsigned{kQueryPartLimit}, static_cast<unsigned>(mem_read16(cpu.a[1] + kQCollisionShape)),
                    static_cast<unsigned>(mem_read16(cpu.a[1] + kQScriptId)));
}
}  // namespace

// Does nothing; called after every image drawn at once.
// range $40438-$4043A
void coll_empty_hook() {
    switch (cpu.pc) {
    AT(0x40438):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A6 = the querying object; query_point, query_shape, query_mask and
// all_matches_flag set. Fills result_list and leaves result_cursor past its
// end marker; keeps every register. D7 is the list pointer, A5 the list's
// address (the cells are reached from it). The query starts with a whole
// part budget.
// range $44078-$440E8
void coll_box_query() {
    switch (cpu.pc) {
    AT(0x44078):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(0x7FFF);
    AT(0x4407C):  // JSR box_query_start  (a whole part budget, A5 := result_list)
        cyc(20); CALL(kCollQueryBudgetSteps, 0x44082);
    AT(0x44082):  // MOVE.L A5,D7
        cyc(4); move_l(A{5}, D{7});
    AT(0x44084):  // TST.W query_shape(A5)
        cyc(12); tst(mem_read16(a5_cell(kQueryShape)), 2);
    AT(0x44088):  // BMI.W done
        cyc(10); if (cc_mi()) JUMP(kBoxQueryDone);
    // The querying object's shape table, kept for the parts of its shape.
    AT(0x4408C):  // MOVEA.L -20(A6),A3
        cyc(16); cpu.a[3] = mem_read32(cpu.a[6] + kQScriptHeader);
    AT(0x44090):  // ADDA.L $E(A3),A3
        cyc(18); cpu.a[3] += mem_read32(cpu.a[3] + kQResources);
    AT(0x44094):  // ADDA.L 6(A3),A3
        cyc(18); cpu.a[3] += mem_read32(cpu.a[3] + kQShapeTable);
    AT(0x44098):  // MOVE.L A3,query_shape_table(A5)
        cyc(16); move_l(A{3}, Mem{a5_cell(kQueryShapeTable)});
    AT(0x4409C):  // BSR.W vm_check_object_list  (A0 := object_table, once the live list is seen to end)
        cyc(18); CALL(kVmCheckObjectList, 0x440A0);
    AT(0x440A0):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    // The walk: room, shape, self, then the shapes.
    AT(0x440A2):  // MOVEA.L 0(A0,D1.W),A1
        cyc(18); cpu.a[1] = mem_read32(cpu.a[0] + sext16(cpu.d[1]));
    AT(0x440A6):  // MOVE.W 6(A1),D0
        cyc(12); move_w(mem_read16(cpu.a[1] + kQRoom), D{0});
    AT(0x440AA):  // CMP.W 6(A6),D0
        cyc(12); cmp(mem_read16(cpu.a[6] + kQRoom), cpu.d[0], 2);
    AT(0x440AE):  // BNE.S next
        cyc(10); if (cc_ne()) GOTO(0x440E0);
    AT(0x440B0):  // MOVE.W -26(A1),D0
        cyc(12); move_w(mem_read16(cpu.a[1] + kQCollisionShape), D{0});
    AT(0x440B4):  // BMI.S next
        cyc(10); if (cc_mi()) GOTO(0x440E0);
    AT(0x440B6):  // CMPA.L A6,A1
        cyc(6); cmp(cpu.a[6], cpu.a[1], 4);
    AT(0x440B8):  // BEQ.S next
        cyc(10); if (cc_eq()) GOTO(0x440E0);
    // The target's shape table in A4 and its shape in A2.
    AT(0x440BA):  // MOVEA.L -20(A1),A4
        cyc(16); cpu.a[4] = mem_read32(cpu.a[1] + kQScriptHeader);
    AT(0x440BE):  // ADDA.L $E(A4),A4
        cyc(18); cpu.a[4] += mem_read32(cpu.a[4] + kQResources);
    AT(0x440C2):  // ADDA.L 6(A4),A4
        cyc(18); cpu.a[4] += mem_read32(cpu.a[4] + kQShapeTable);
    AT(0x440C6):  // ADD.W D0,D0
        cyc(4); add_w(D{0}, D{0});
    AT(0x440C8):  // MOVEA.W 0(A4,D0.W),A2
        cyc(14); cpu.a[2] = sext16(mem_read16(cpu.a[4] + sext16(cpu.d[0])));
    AT(0x440CC):  // ADDA.L A4,A2
        cyc(8); cpu.a[2] += cpu.a[4];
    // The query shape, looked up as a part of its own table.
    AT(0x440CE):  // MOVE.W query_shape(A5),D0
        cyc(12); move_w(mem_read16(a5_cell(kQueryShape)), D{0});
    AT(0x440D2):  // MOVE.L D1,-(A7)
        cyc(12); push_l(D{1});
    AT(0x440D4):  // BSR.W coll_test_own_part
        cyc(18); CALL(kCollTestOwnPart, 0x440D8);
    AT(0x440D8):  // MOVEM.L (A7)+,D1
        movem_pop(reg_d(1));
    AT(0x440DC):  // BNE.W hit
        cyc(10); if (cc_ne()) JUMP(kBoxQueryHit);
    AT(0x440E0):  // MOVE.W 4(A0,D1.W),D1
        cyc(14); move_w(mem_read16(cpu.a[0] + sext16(cpu.d[1]) + kQueryEntryLink), D{1});
    AT(0x440E4):  // BNE.S loop
        cyc(10); if (cc_ne()) BACK_TO(0x440A2);
    AT(0x440E6):  // BRA.S done
        cyc(10); JUMP(kBoxQueryDone);
    BAD_ENTRY();
    }
}

// A3 = the part list of a compound query shape (its count in the byte
// before), A2 = the target shape. Z clear at the first part that hits. The
// high word of D1 counts the levels of compound query shapes: 0 from
// coll_box_query (its entry offsets are words), one more in each level, and
// each level's saved D1 brings it back after its parts. Each part takes a test
// of the query's part budget first ($4027E).
// range $440E8-$44128
void coll_test_own_compound() {
    switch (cpu.pc) {
    AT(0x440E8):  // SWAP D1
        cyc(4); swap(D{1});
    AT(0x440EA):  // ADDQ.W #1,D1
        cyc(4); add_w(1, D{1});
    AT(0x440EC):  // CMPI.W #32,D1
        cyc(8); cmp(kMaxShapeDepth, cpu.d[1], 2);
    AT(0x440F0):  // BHI.S too_deep
        cyc(10); if (cc_hi()) GOTO(0x44116);
    AT(0x440F2):  // SWAP D1
        cyc(4); swap(D{1});
    AT(0x440F4):  // MOVEQ #0,D2
        cyc(4); move_l(0, D{2});
    AT(0x440F6):  // MOVE.B -1(A3),D2
        cyc(12); move_b(mem_read8(cpu.a[3] - 1), D{2});
    AT(0x440FA):  // BRA.S test
        cyc(10); GOTO(0x4410E);
    AT(0x440FC):  // MOVE.W (A3)+,D0
        cyc(8); move_w(mem_read16(cpu.a[3]), D{0}); cpu.a[3] += 2;
    AT(0x440FE):  // BMI.S test
        cyc(10); if (cc_mi()) GOTO(0x4410E);
    AT(0x44100):  // MOVEM.L D1-D2/A2-A3,-(A7)
        movem_push(reg_d(1) | reg_d(2) | reg_a(2) | reg_a(3));
    AT(0x44104):  // BSR.W own_part_counted  (the budget, then coll_test_own_part)
        cyc(18); CALL(kOwnPartCounted, 0x44108);
    AT(0x44108):  // MOVEM.L (A7)+,D1-D2/A2-A3
        movem_pop(reg_d(1) | reg_d(2) | reg_a(2) | reg_a(3));
    AT(0x4410C):  // BNE.S return
        cyc(10); if (cc_ne()) GOTO(0x44114);
    AT(0x4410E):  // DBF D2,loop
        cyc(10); if (dbf(D{2})) BACK_TO(0x440FC);
    AT(0x44112):  // MOVEQ #0,D0  (Z set: no part hit)
        cyc(4); move_l(0, D{0});
    AT(0x44114):  // RTS
        cyc(16); RTS();
    // Nested too deep: the caller's frame holds its A3 at 16(A7).
    AT(0x44116):  // ILLEGAL
        cyc(34); shape_nested_too_deep(16, cpu.a[6]); return;
    BAD_ENTRY();
    }
}

// D0 = a shape number of the querying object's script, A2 = the target
// shape: a compound part goes on part by part, any other shape is placed
// and tested. Behind it, the box query's tail: an id found, and the end.
// range $44128-$44168
void coll_test_own_part() {
    switch (cpu.pc) {
    AT(0x44128):  // MOVEA.L query_shape_table,A3
        cyc(20); cpu.a[3] = mem_read32(kQueryShapeTable);
    AT(0x4412E):  // ADD.W D0,D0
        cyc(4); add_w(D{0}, D{0});
    AT(0x44130):  // ADDA.W 0(A3,D0.W),A3
        cyc(18); cpu.a[3] += sext16(mem_read16(cpu.a[3] + sext16(cpu.d[0])));
    AT(0x44134):  // MOVE.W (A3)+,D0
        cyc(8); move_w(mem_read16(cpu.a[3]), D{0}); cpu.a[3] += 2;
    AT(0x44136):  // BMI.W coll_test_own_compound
        cyc(10); if (cc_mi()) JUMP(kCollTestOwnCompound);
    AT(0x4413A):  // BRA.W coll_test_own_box
        cyc(10); JUMP(kCollTestOwnBox);
    // The box query (A5 = result_list, D7 = the list pointer): an id found.
    AT(0x4413E):  // MOVEA.L D7,A3
        cyc(4); cpu.a[3] = cpu.d[7];
    AT(0x44140):  // MOVE.W D1,(A3)+
        cyc(8); move_w(D{1}, Mem{cpu.a[3]}); cpu.a[3] += 2;
    AT(0x44142):  // MOVE.L A3,D7
        cyc(4); move_l(A{3}, D{7});
    // 255 ids fill the list but for its end marker.
    AT(0x44144):  // CMPI.L #result_list+510,D7
        cyc(14); cmp(kResultListLimit, cpu.d[7], 4);
    AT(0x4414A):  // BCC.S done
        cyc(10); if (!cpu.flag_c) GOTO(0x44154);
    AT(0x4414C):  // TST.B all_matches_flag(A5)
        cyc(12); tst(mem_read8(a5_cell(kAllMatchesFlag)), 1);
    AT(0x44150):  // BNE.W next
        cyc(10); if (cc_ne()) JUMP(kBoxQueryNext);
    AT(0x44154):  // MOVEA.L D7,A3
        cyc(4); cpu.a[3] = cpu.d[7];
    AT(0x44156):  // MOVE.W #-1,(A3)+
        cyc(12); move_w(0xFFFF, Mem{cpu.a[3]}); cpu.a[3] += 2;
    AT(0x4415A):  // MOVE.L A3,result_cursor(A5)
        cyc(16); move_l(A{3}, Mem{a5_cell(kResultCursor)});
    AT(0x4415E):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(0x7FFF);
    AT(0x44162):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A3 = a non-compound query shape + 2 (N and Z from its kind word), A2 = the
// target shape. Places the query box, then tests the target.
// range $44168-$441E8
void coll_test_own_box() {
    switch (cpu.pc) {
    AT(0x44168):  // BEQ.S byte_box
        cyc(10); if (cc_eq()) GOTO(0x44176);
    AT(0x4416A):  // CMPI.B #1,-2(A3)
        cyc(16); cmp(1, mem_read8(cpu.a[3] - 2), 1);
    AT(0x44170):  // BEQ.S word_box
        cyc(10); if (cc_eq()) GOTO(0x44192);
    // Points and the other kinds never hit.
    AT(0x44172):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x44174):  // RTS
        cyc(16); RTS();
    // Byte box: corner into D0-D2, size into D3-D5; the class mask skipped.
    AT(0x44176):  // ADDQ.L #2,A3
        cyc(8); cpu.a[3] += 2;
    AT(0x44178):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x4417A):  // EXT.W D0
        cyc(4); ext_w(D{0});
    AT(0x4417C):  // MOVE.B (A3)+,D1
        cyc(8); move_b(read8_postinc(A{3}), D{1});
    AT(0x4417E):  // EXT.W D1
        cyc(4); ext_w(D{1});
    AT(0x44180):  // MOVE.B (A3)+,D2
        cyc(8); move_b(read8_postinc(A{3}), D{2});
    AT(0x44182):  // EXT.W D2
        cyc(4); ext_w(D{2});
    AT(0x44184):  // MOVE.B (A3)+,D3
        cyc(8); move_b(read8_postinc(A{3}), D{3});
    AT(0x44186):  // EXT.W D3
        cyc(4); ext_w(D{3});
    AT(0x44188):  // MOVE.B (A3)+,D4
        cyc(8); move_b(read8_postinc(A{3}), D{4});
    AT(0x4418A):  // EXT.W D4
        cyc(4); ext_w(D{4});
    AT(0x4418C):  // MOVE.B (A3)+,D5
        cyc(8); move_b(read8_postinc(A{3}), D{5});
    AT(0x4418E):  // EXT.W D5
        cyc(4); ext_w(D{5});
    AT(0x44190):  // BRA.S place
        cyc(10); GOTO(0x44198);
    // Word box.
    AT(0x44192):  // ADDQ.L #2,A3
        cyc(8); cpu.a[3] += 2;
    AT(0x44194):  // MOVEM.W (A3)+,D0-D5
        movem_w_load(3, 0, 5);
    // A mirrored querier mirrors the box about query_point's x.
    AT(0x44198):  // TST.B -3(A6)
        cyc(12); tst(mem_read8(cpu.a[6] + kQMirrored), 1);
    AT(0x4419C):  // BEQ.S not_mirrored
        cyc(10); if (cc_eq()) GOTO(0x441A2);
    AT(0x4419E):  // NEG.W D0
        cyc(4); set_word(cpu.d[0], m68k_sub(cpu.d[0], 0, 2));
    AT(0x441A0):  // NEG.W D3
        cyc(4); set_word(cpu.d[3], m68k_sub(cpu.d[3], 0, 2));
    AT(0x441A2):  // ADD.W query_point,D0
        cyc(16); add_w(mem_read16(kQueryPoint), D{0});
    AT(0x441A8):  // ADD.W query_point+2,D1
        cyc(16); add_w(mem_read16(kQueryPoint + 2), D{1});
    AT(0x441AE):  // ADD.W query_point+4,D2
        cyc(16); add_w(mem_read16(kQueryPoint + 4), D{2});
    AT(0x441B4):  // ADD.W D0,D3
        cyc(4); add_w(D{0}, D{3});
    AT(0x441B6):  // ADD.W D1,D4
        cyc(4); add_w(D{1}, D{4});
    AT(0x441B8):  // ADD.W D2,D5
        cyc(4); add_w(D{2}, D{5});
    // Each pair smaller first: y, z, x.
    AT(0x441BA):  // CMP.W D1,D4
        cyc(4); cmp(cpu.d[1], cpu.d[4], 2);
    AT(0x441BC):  // BGE.S +2
        cyc(10); if (cc_ge()) GOTO(0x441C0);
    AT(0x441BE):  // EXG D1,D4
        cyc(6); exg(D{1}, D{4});
    AT(0x441C0):  // CMP.W D2,D5
        cyc(4); cmp(cpu.d[2], cpu.d[5], 2);
    AT(0x441C2):  // BGE.S +2
        cyc(10); if (cc_ge()) GOTO(0x441C6);
    AT(0x441C4):  // EXG D2,D5
        cyc(6); exg(D{2}, D{5});
    AT(0x441C6):  // CMP.W D0,D3
        cyc(4); cmp(cpu.d[0], cpu.d[3], 2);
    AT(0x441C8):  // BGE.S +2
        cyc(10); if (cc_ge()) GOTO(0x441CC);
    AT(0x441CA):  // EXG D0,D3
        cyc(6); exg(D{0}, D{3});
    AT(0x441CC):  // MOVEM.W D0-D5,query_box
        cyc(12 + 4 * 6);
        for (int n = 0; n < 6; ++n) mem_write16(kQueryBox + 2 * n, cpu.d[n]);
    // The target: compound part by part, else its box.
    AT(0x441D2):  // MOVE.W (A2)+,D0
        cyc(8); move_w(mem_read16(cpu.a[2]), D{0}); cpu.a[2] += 2;
    AT(0x441D4):  // BMI.W coll_test_target_compound
        cyc(10); if (cc_mi()) JUMP(kCollTestTargetCompound);
    AT(0x441D8):  // BRA.W box_test
        cyc(10); JUMP(kTargetBoxTest);
    BAD_ENTRY();
    }
}

// A2 = the part list of a compound target shape (its count in the byte
// before), A4 = the target's shape table. Z clear at the first part that hits.
// The high word of D1 counts the levels of compound target shapes: cleared at
// the first PC (a target's own shape, from coll_test_own_box), one more at
// each level (kTargetCompoundLevel, from coll_test_target_box's lookup), and
// each level's saved D1 brings it back after its parts. Each part takes a test
// of the query's part budget first ($4028A).
// range $441E8-$44228
void coll_test_target_compound() {
    switch (cpu.pc) {
    AT(0x441E8):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x441EA):  // SWAP D1
        cyc(4); swap(D{1});
    AT(0x441EC):  // ADDQ.W #1,D1
        cyc(4); add_w(1, D{1});
    AT(0x441EE):  // CMPI.W #32,D1
        cyc(8); cmp(kMaxShapeDepth, cpu.d[1], 2);
    AT(0x441F2):  // BHI.S too_deep
        cyc(10); if (cc_hi()) GOTO(0x44218);
    AT(0x441F4):  // SWAP D1
        cyc(4); swap(D{1});
    AT(0x441F6):  // MOVEQ #0,D2
        cyc(4); move_l(0, D{2});
    AT(0x441F8):  // MOVE.B -1(A2),D2
        cyc(12); move_b(mem_read8(cpu.a[2] - 1), D{2});
    AT(0x441FC):  // BRA.S test
        cyc(10); GOTO(0x44210);
    AT(0x441FE):  // MOVE.W (A2)+,D0
        cyc(8); move_w(mem_read16(cpu.a[2]), D{0}); cpu.a[2] += 2;
    AT(0x44200):  // BMI.S test
        cyc(10); if (cc_mi()) GOTO(0x44210);
    AT(0x44202):  // MOVEM.L D1-D2/A2,-(A7)
        movem_push(reg_d(1) | reg_d(2) | reg_a(2));
    AT(0x44206):  // BSR.W target_part_counted  (the budget, then coll_test_target_box)
        cyc(18); CALL(kTargetPartCounted, 0x4420A);
    AT(0x4420A):  // MOVEM.L (A7)+,D1-D2/A2
        movem_pop(reg_d(1) | reg_d(2) | reg_a(2));
    AT(0x4420E):  // BNE.S return
        cyc(10); if (cc_ne()) GOTO(0x44216);
    AT(0x44210):  // DBF D2,loop
        cyc(10); if (dbf(D{2})) BACK_TO(0x441FE);
    AT(0x44214):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x44216):  // RTS
        cyc(16); RTS();
    // Nested too deep: the caller's frame holds its A2 at 12(A7).
    AT(0x44218):  // ILLEGAL
        cyc(34); shape_nested_too_deep(12, cpu.a[1]); return;
    BAD_ENTRY();
    }
}

// D0 = a part number of the target's table A4 (at the first PC), or A2 = a
// non-compound target shape + 2 with N and Z from its kind (at the box test).
// Tests its class mask, places it at the target's position and compares it
// with query_box: D1's low byte 1 and Z clear on a hit, 0 and Z set on a miss.
// range $44228-$442B8
void coll_test_target_box() {
    switch (cpu.pc) {
    AT(0x44228):  // ADD.W D0,D0
        cyc(4); add_w(D{0}, D{0});
    AT(0x4422A):  // MOVEA.L A4,A2
        cyc(4); cpu.a[2] = cpu.a[4];
    AT(0x4422C):  // ADDA.W 0(A4,D0.W),A2
        cyc(18); cpu.a[2] += sext16(mem_read16(cpu.a[4] + sext16(cpu.d[0])));
    AT(0x44230):  // MOVE.W (A2)+,D0
        cyc(8); move_w(mem_read16(cpu.a[2]), D{0}); cpu.a[2] += 2;
    AT(0x44232):  // BMI.W coll_test_target_compound+2  (one level deeper)
        cyc(10); if (cc_mi()) JUMP(kTargetCompoundLevel);
    AT(0x44236):  // BEQ.S class
        cyc(10); if (cc_eq()) GOTO(0x44240);
    AT(0x44238):  // CMPI.B #1,-2(A2)
        cyc(16); cmp(1, mem_read8(cpu.a[2] - 2), 1);
    AT(0x4423E):  // BNE.S miss
        cyc(10); if (cc_ne()) GOTO(0x442B0);
    AT(0x44240):  // MOVE.W (A2)+,D0
        cyc(8); move_w(mem_read16(cpu.a[2]), D{0}); cpu.a[2] += 2;
    AT(0x44242):  // AND.W query_mask,D0
        cyc(16); set_word(cpu.d[0], cpu.d[0] & mem_read16(kQueryMask)); m68k_flags_logic(cpu.d[0], 2);
    AT(0x44248):  // BEQ.S miss
        cyc(10); if (cc_eq()) GOTO(0x442B0);
    AT(0x4424A):  // TST.W -4(A2)
        cyc(12); tst(mem_read16(cpu.a[2] - 4), 2);
    AT(0x4424E):  // BEQ.W byte_box
        cyc(10); if (cc_eq()) JUMP(kTargetByteBox);
    AT(0x44252):  // MOVEM.W (A2)+,D1-D6
        movem_w_load(2, 1, 6);
    // Corner D1-D3 and size D4-D6, mirrored for a mirrored target.
    AT(0x44256):  // TST.B -3(A1)
        cyc(12); tst(mem_read8(cpu.a[1] + kQMirrored), 1);
    AT(0x4425A):  // BEQ.S not_mirrored
        cyc(10); if (cc_eq()) GOTO(0x44260);
    AT(0x4425C):  // NEG.W D1
        cyc(4); set_word(cpu.d[1], m68k_sub(cpu.d[1], 0, 2));
    AT(0x4425E):  // NEG.W D4
        cyc(4); set_word(cpu.d[4], m68k_sub(cpu.d[4], 0, 2));
    AT(0x44260):  // ADD.W (A1),D1
        cyc(8); add_w(mem_read16(cpu.a[1] + kQPosX), D{1});
    AT(0x44262):  // ADD.W 2(A1),D2
        cyc(12); add_w(mem_read16(cpu.a[1] + kQPosY), D{2});
    AT(0x44266):  // ADD.W 4(A1),D3
        cyc(12); add_w(mem_read16(cpu.a[1] + kQPosZ), D{3});
    AT(0x4426A):  // ADD.W D1,D4
        cyc(4); add_w(D{1}, D{4});
    AT(0x4426C):  // ADD.W D2,D5
        cyc(4); add_w(D{2}, D{5});
    AT(0x4426E):  // ADD.W D3,D6
        cyc(4); add_w(D{3}, D{6});
    AT(0x44270):  // LEA query_box,A3
        cyc(12); cpu.a[3] = kQueryBox;
    // y: order the pair, then no hit when it lies wholly below or above.
    AT(0x44276):  // CMP.W D2,D5
        cyc(4); cmp(cpu.d[2], cpu.d[5], 2);
    AT(0x44278):  // BGE.S +2
        cyc(10); if (cc_ge()) GOTO(0x4427C);
    AT(0x4427A):  // EXG D2,D5
        cyc(6); exg(D{2}, D{5});
    AT(0x4427C):  // CMP.W 2(A3),D5
        cyc(12); cmp(mem_read16(cpu.a[3] + 2), cpu.d[5], 2);
    AT(0x44280):  // BLT.S miss
        cyc(10); if (cc_lt()) GOTO(0x442B0);
    AT(0x44282):  // CMP.W 8(A3),D2
        cyc(12); cmp(mem_read16(cpu.a[3] + 8), cpu.d[2], 2);
    AT(0x44286):  // BGT.S miss
        cyc(10); if (cc_gt()) GOTO(0x442B0);
    // z.
    AT(0x44288):  // CMP.W D3,D6
        cyc(4); cmp(cpu.d[3], cpu.d[6], 2);
    AT(0x4428A):  // BGE.S +2
        cyc(10); if (cc_ge()) GOTO(0x4428E);
    AT(0x4428C):  // EXG D3,D6
        cyc(6); exg(D{3}, D{6});
    AT(0x4428E):  // CMP.W 4(A3),D6
        cyc(12); cmp(mem_read16(cpu.a[3] + 4), cpu.d[6], 2);
    AT(0x44292):  // BLT.S miss
        cyc(10); if (cc_lt()) GOTO(0x442B0);
    AT(0x44294):  // CMP.W 10(A3),D3
        cyc(12); cmp(mem_read16(cpu.a[3] + 10), cpu.d[3], 2);
    AT(0x44298):  // BGT.S miss
        cyc(10); if (cc_gt()) GOTO(0x442B0);
    // x.
    AT(0x4429A):  // CMP.W D1,D4
        cyc(4); cmp(cpu.d[1], cpu.d[4], 2);
    AT(0x4429C):  // BGE.S +2
        cyc(10); if (cc_ge()) GOTO(0x442A0);
    AT(0x4429E):  // EXG D1,D4
        cyc(6); exg(D{1}, D{4});
    AT(0x442A0):  // CMP.W (A3),D4
        cyc(8); cmp(mem_read16(cpu.a[3]), cpu.d[4], 2);
    AT(0x442A2):  // BLT.S miss
        cyc(10); if (cc_lt()) GOTO(0x442B0);
    AT(0x442A4):  // CMP.W 6(A3),D1
        cyc(12); cmp(mem_read16(cpu.a[3] + 6), cpu.d[1], 2);
    AT(0x442A8):  // BGT.S miss
        cyc(10); if (cc_gt()) GOTO(0x442B0);
    AT(0x442AA):  // MOVEQ #1,D1
        cyc(4); move_l(1, D{1});
    AT(0x442AC):  // RTS
        cyc(16); RTS();
    AT(0x442B0):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x442B2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A1 = an object, A6 = the querying object: Z clear when A1 is another
// object whose collision shape, or a part of it, meets query_mask.
// range $442B8-$442E8
void coll_has_matching_shape() {
    switch (cpu.pc) {
    AT(0x442B8):  // MOVEM.L D1/A0-A2/A4,-(A7)
        movem_push(reg_d(1) | reg_a(0) | reg_a(1) | reg_a(2) | reg_a(4));
    AT(0x442BC):  // CMPA.L A6,A1
        cyc(6); cmp(cpu.a[6], cpu.a[1], 4);
    AT(0x442BE):  // BEQ.S no_match
        cyc(10); if (cc_eq()) GOTO(0x442D8);
    AT(0x442C0):  // MOVE.W -26(A1),D0
        cyc(12); move_w(mem_read16(cpu.a[1] + kQCollisionShape), D{0});
    AT(0x442C4):  // BMI.S no_match
        cyc(10); if (cc_mi()) GOTO(0x442D8);
    AT(0x442C6):  // MOVEA.L -20(A1),A4
        cyc(16); cpu.a[4] = mem_read32(cpu.a[1] + kQScriptHeader);
    AT(0x442CA):  // ADDA.L $E(A4),A4
        cyc(18); cpu.a[4] += mem_read32(cpu.a[4] + kQResources);
    AT(0x442CE):  // ADDA.L 6(A4),A4
        cyc(18); cpu.a[4] += mem_read32(cpu.a[4] + kQShapeTable);
    AT(0x442D2):  // BSR.W coll_match_part
        cyc(18); CALL(kCollMatchPart, 0x442D6);
    AT(0x442D6):  // BRA.S return
        cyc(10); GOTO(0x442DA);
    AT(0x442D8):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x442DA):  // MOVEM.L (A7)+,D1/A0-A2/A4
        movem_pop(reg_d(1) | reg_a(0) | reg_a(1) | reg_a(2) | reg_a(4));
    AT(0x442DE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A2 = the part list of a compound shape, A4 = its shape table: Z clear at
// the first part that matches query_mask. The low word of D1 counts the parts
// left, its high word the levels of compound shapes: cleared at the first PC
// (an object's own shape, from coll_match_part), one more at each level. The
// parts are looked up by this routine's own copy of coll_match_part, whose
// compound parts come back one level deeper; each level's saved D1 brings the
// count back after its parts. Each part takes a test of the query's part
// budget first ($40298).
// range $442E8-$44328
void coll_match_compound() {
    switch (cpu.pc) {
    AT(0x442E8):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x442EA):  // SWAP D1
        cyc(4); swap(D{1});
    AT(0x442EC):  // ADDQ.W #1,D1
        cyc(4); add_w(1, D{1});
    AT(0x442EE):  // CMPI.W #32,D1
        cyc(8); cmp(kMaxShapeDepth, cpu.d[1], 2);
    AT(0x442F2):  // BHI.S too_deep
        cyc(10); if (cc_hi()) GOTO(0x44326);
    AT(0x442F4):  // SWAP D1
        cyc(4); swap(D{1});
    AT(0x442F6):  // CLR.W D1
        cyc(4); set_word(cpu.d[1], 0); m68k_flags_logic(0, 2);
    AT(0x442F8):  // MOVE.B -1(A2),D1
        cyc(12); move_b(mem_read8(cpu.a[2] - 1), D{1});
    AT(0x442FC):  // BRA.S test
        cyc(10); GOTO(0x44310);
    AT(0x442FE):  // MOVE.W (A2)+,D0
        cyc(8); move_w(mem_read16(cpu.a[2]), D{0}); cpu.a[2] += 2;
    AT(0x44300):  // BMI.S test
        cyc(10); if (cc_mi()) GOTO(0x44310);
    AT(0x44302):  // MOVEM.L D1/A2,-(A7)
        movem_push(reg_d(1) | reg_a(2));
    AT(0x44306):  // BSR.S part
        cyc(18); CALL(kCompoundPart, 0x4430A);
    AT(0x4430A):  // MOVEM.L (A7)+,D1/A2
        movem_pop(reg_d(1) | reg_a(2));
    AT(0x4430E):  // BNE.S return
        cyc(10); if (cc_ne()) GOTO(0x44316);
    AT(0x44310):  // DBF D1,loop
        cyc(10); if (dbf(D{1})) BACK_TO(0x442FE);
    AT(0x44314):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x44316):  // RTS
        cyc(16); RTS();
    // The part D0 of the table A4, as coll_match_part takes it, after its test
    // of the budget.
    AT(0x44318):  // BRA.W match_part_counted
        cyc(10); JUMP(kMatchPartCounted);
    AT(0x4431C):  // ADDA.W 0(A4,D0.W),A2
        cyc(18); cpu.a[2] += sext16(mem_read16(cpu.a[4] + sext16(cpu.d[0])));
    AT(0x44320):  // MOVE.W (A2)+,D0
        cyc(8); move_w(mem_read16(cpu.a[2]), D{0}); cpu.a[2] += 2;
    AT(0x44322):  // BMI.S level  (one level deeper)
        cyc(10); if (cc_mi()) BACK_TO(0x442EA);
    AT(0x44324):  // BRA.S coll_match_mask
        cyc(10); JUMP(kCollMatchMask);
    // Nested too deep: the caller's frame holds its A2 at 8(A7).
    AT(0x44326):  // ILLEGAL
        cyc(34); shape_nested_too_deep(8, cpu.a[1]); return;
    BAD_ENTRY();
    }
}

// D0 = a part number of the table A4: a compound part goes on part by part,
// any other is matched by the word after its kind. Behind it, the byte box
// of the target box test.
// range $44328-$44358
void coll_match_part() {
    switch (cpu.pc) {
    AT(0x44328):  // ADD.W D0,D0
        cyc(4); add_w(D{0}, D{0});
    AT(0x4432A):  // MOVEA.L A4,A2
        cyc(4); cpu.a[2] = cpu.a[4];
    AT(0x4432C):  // ADDA.W 0(A4,D0.W),A2
        cyc(18); cpu.a[2] += sext16(mem_read16(cpu.a[4] + sext16(cpu.d[0])));
    AT(0x44330):  // MOVE.W (A2)+,D0
        cyc(8); move_w(mem_read16(cpu.a[2]), D{0}); cpu.a[2] += 2;
    AT(0x44332):  // BMI.W coll_match_compound
        cyc(10); if (cc_mi()) JUMP(kCollMatchCompound);
    AT(0x44336):  // BRA.W coll_match_mask
        cyc(10); JUMP(kCollMatchMask);
    // The target box test: a byte box's corner into D1-D3, size into D4-D6.
    AT(0x4433A):  // MOVE.B (A2)+,D1
        cyc(8); move_b(read8_postinc(A{2}), D{1});
    AT(0x4433C):  // EXT.W D1
        cyc(4); ext_w(D{1});
    AT(0x4433E):  // MOVE.B (A2)+,D2
        cyc(8); move_b(read8_postinc(A{2}), D{2});
    AT(0x44340):  // EXT.W D2
        cyc(4); ext_w(D{2});
    AT(0x44342):  // MOVE.B (A2)+,D3
        cyc(8); move_b(read8_postinc(A{2}), D{3});
    AT(0x44344):  // EXT.W D3
        cyc(4); ext_w(D{3});
    AT(0x44346):  // MOVE.B (A2)+,D4
        cyc(8); move_b(read8_postinc(A{2}), D{4});
    AT(0x44348):  // EXT.W D4
        cyc(4); ext_w(D{4});
    AT(0x4434A):  // MOVE.B (A2)+,D5
        cyc(8); move_b(read8_postinc(A{2}), D{5});
    AT(0x4434C):  // EXT.W D5
        cyc(4); ext_w(D{5});
    AT(0x4434E):  // MOVE.B (A2)+,D6
        cyc(8); move_b(read8_postinc(A{2}), D{6});
    AT(0x44350):  // EXT.W D6
        cyc(4); ext_w(D{6});
    AT(0x44352):  // BRA.W place
        cyc(10); JUMP(kTargetPlace);
    BAD_ENTRY();
    }
}

// A2 = a non-compound shape + 2: D0's low word := the word there AND
// query_mask, Z set when 0; A2 past it.
// range $44358-$44378
void coll_match_mask() {
    switch (cpu.pc) {
    AT(0x44358):  // MOVE.W (A2)+,D0
        cyc(8); move_w(mem_read16(cpu.a[2]), D{0}); cpu.a[2] += 2;
    AT(0x4435A):  // AND.W query_mask,D0
        cyc(16); set_word(cpu.d[0], cpu.d[0] & mem_read16(kQueryMask)); m68k_flags_logic(cpu.d[0], 2);
    AT(0x44360):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The part budget's steps, behind sys_startup's own steps. A budget spent
// stops the game, as a shape nested too deep does: the budget lies far above
// what a shape of a real game takes, so a query that spends it holds shapes
// that fan out (a few records of many parts of many parts). Ending the query
// with the hits it has would answer it wrongly without a word (a touch that
// is missed, an object not found) and cost a spent budget again at every
// query of every tick, so that the game would crawl on at a few ticks a
// second; the stop names the shapes and their scripts instead.
// range $4025E-$40302
void coll_query_budget_steps() {
    switch (cpu.pc) {
    // The box query's start (JSR from coll_box_query): a whole budget, the list.
    AT(0x4025E):  // MOVE.W #4096,query_part_budget
        cyc(20); move_w(kQueryPartLimit, Mem{kQueryPartBudget});
    AT(0x40266):  // LEA result_list,A5
        cyc(12); cpu.a[5] = kResultList;
    AT(0x4026C):  // RTS
        cyc(16); RTS();
    // A statement by class mask (JSR from its mask's store): a whole budget,
    // then the mask, whose flags the statement is left with.
    AT(0x4026E):  // MOVE.W #4096,query_part_budget
        cyc(20); move_w(kQueryPartLimit, Mem{kQueryPartBudget});
    AT(0x40276):  // MOVE.W D7,query_mask
        cyc(16); move_w(D{7}, Mem{kQueryMask});
    AT(0x4027C):  // RTS
        cyc(16); RTS();
    // A part of a compound query shape, then its test.
    AT(0x4027E):  // SUBQ.W #1,query_part_budget
        cyc(20); sub_w(1, Mem{kQueryPartBudget});
    AT(0x40284):  // BMI.S spent
        cyc(10); if (cc_mi()) GOTO(0x40296);
    AT(0x40286):  // BRA.W coll_test_own_part
        cyc(10); JUMP(kCollTestOwnPart);
    // A part of a compound target shape, then its test.
    AT(0x4028A):  // SUBQ.W #1,query_part_budget
        cyc(20); sub_w(1, Mem{kQueryPartBudget});
    AT(0x40290):  // BMI.S spent
        cyc(10); if (cc_mi()) GOTO(0x40296);
    AT(0x40292):  // BRA.W coll_test_target_box
        cyc(10); JUMP(kCollTestTargetBox);
    // The box query's budget spent: A6 is the querying object, A1 the target.
    AT(0x40296):  // ILLEGAL
        cyc(34); box_query_budget_spent(); return;
    // A part of a compound shape matched by class: its test, then the part's
    // first two steps, in coll_match_compound.
    AT(0x40298):  // SUBQ.W #1,query_part_budget
        cyc(20); sub_w(1, Mem{kQueryPartBudget});
    AT(0x4029E):  // BMI.S spent
        cyc(10); if (cc_mi()) GOTO(0x402A8);
    AT(0x402A0):  // ADD.W D0,D0
        cyc(4); add_w(D{0}, D{0});
    AT(0x402A2):  // MOVEA.L A4,A2
        cyc(4); cpu.a[2] = cpu.a[4];
    AT(0x402A4):  // BRA.W $4431C
        cyc(10); JUMP(kCompoundPartRecord);
    // The class-mask match's budget spent: A1 is the object matched.
    AT(0x402A8):  // ILLEGAL
        cyc(34); match_budget_spent(); return;
    BAD_ENTRY();
    }
}
