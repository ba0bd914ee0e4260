// The selection queries: the first or every object by class mask, script or
// tag, every live object, the nearest or every object in range (with or
// without the view cone) by mask, script or tag, and the check of one given
// object. Each fills result_list and ends in the common end behind
// op_first_result, which stores the first entry. And op_all_matches.
#include "game/collision/queries.h"

using namespace coll_ops;

// Each routine starts where the address plan puts it, and each out-of-line
// part where queries.h puts it.
static_assert(kOpFindByMask == 0x44660 && kOpFindByMaskEnd == 0x446A0);
static_assert(kOpFindByScript == 0x446A0 && kOpFindByScriptEnd == 0x446E0);
static_assert(kOpFindByTag == 0x446E0 && kOpFindByTagEnd == 0x44720);
static_assert(kOpFindAllObjects == 0x44720 && kOpFindAllObjectsEnd == 0x44760);
static_assert(kOpFindNearByMask == 0x44760 && kOpFindNearByMaskEnd == 0x447B0 && kNearWalkMask == 0x4477C);
static_assert(kOpFindNearByScript == 0x447B0 && kOpFindNearByScriptEnd == 0x44800 && kNearWalkScript == 0x447C6);
static_assert(kOpFindNearByTag == 0x44800 && kOpFindNearByTagEnd == 0x44850 && kNearWalkTag == 0x44816);
static_assert(kOpCheckNear == 0x44850 && kOpCheckNearEnd == 0x44890 && kCheckBody == 0x44866);
static_assert(kOpFindSeenByMask == 0x44890 && kOpFindSeenByMaskEnd == 0x448F0 && kNearStart == 0x448BC);
static_assert(kOpFindSeenByScript == 0x448F0 && kOpFindSeenByScriptEnd == 0x44950 && kNearMatch == 0x44916);
static_assert(kOpFindSeenByTag == 0x44950 && kOpFindSeenByTagEnd == 0x449B0 && kNearFinish == 0x44976);
static_assert(kOpCheckSeen == 0x449B0 && kOpCheckSeenEnd == 0x44A00 && kCheckTail == 0x449D6);
static_assert(kOpAllMatches == 0x44A00 && kOpAllMatchesEnd == 0x44A0C);

namespace {
using scripts_layer::kObjectTable;
#define EVAL(pc, ret) AT(pc) : cyc(18); CALL(kVmEvalItem, ret);
// MOVEA.L 0(A0,D1.W),A1: the record of entry D1.
MACHINE_INLINE void entry_record() { cyc(18); cpu.a[1] = mem_read32(cpu.a[0] + sext16(cpu.d[1])); }
// MOVE.W 4(A0,D1.W),D1: the next live entry.
MACHINE_INLINE void entry_next() { cyc(14); move_w(mem_read16(cpu.a[0] + sext16(cpu.d[1]) + kQueryEntryLink), D{1}); }
// CMPA.L #result_list+510,A2: C clear once 255 ids are listed.
MACHINE_INLINE void list_full_test() { cyc(14); cmp(kResultListLimit, cpu.a[2], 4); }
}  // namespace

// $93 E V: the first (or every) other object whose shape meets the mask.
// range $44660-$446A0
void op_find_by_mask() {
    switch (cpu.pc) {
    EVAL(0x44660, 0x44664)
    AT(0x44664):  // JSR mask_query_start  (a whole part budget, then query_mask)
        cyc(20); CALL(kMaskQueryStart, 0x4466A);
    AT(0x4466A):  // JSR vm_check_object_list  (A0 := object_table, once the live list is seen to end)
        cyc(20); CALL(kVmCheckObjectList, 0x44670);
    AT(0x44670):  // LEA result_list,A2
        cyc(12); cpu.a[2] = kResultList;
    AT(0x44676):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x44678):  // MOVEA.L 0(A0,D1.W),A1
        entry_record();
    AT(0x4467C):  // BSR.W coll_has_matching_shape
        cyc(18); CALL(kCollHasMatchingShape, 0x44680);
    AT(0x44680):  // BEQ.S next
        cyc(10); if (cc_eq()) GOTO(0x44694);
    AT(0x44682):  // MOVE.W D1,(A2)+
        cyc(8); move_w(D{1}, Mem{cpu.a[2]}); cpu.a[2] += 2;
    AT(0x44684):  // TST.B all_matches_flag
        cyc(16); tst(mem_read8(kAllMatchesFlag), 1);
    AT(0x4468A):  // BEQ.S end
        cyc(10); if (cc_eq()) GOTO(0x4469A);
    AT(0x4468C):  // CMPA.L #result_list+510,A2
        list_full_test();
    AT(0x44692):  // BCC.S end
        cyc(10); if (!cpu.flag_c) GOTO(0x4469A);
    AT(0x44694):  // MOVE.W 4(A0,D1.W),D1
        entry_next();
    AT(0x44698):  // BNE.S loop
        cyc(10); if (cc_ne()) BACK_TO(0x44678);
    AT(0x4469A):  // BRA.W end_marker
        cyc(10); JUMP(kQueryEndMarker);
    BAD_ENTRY();
    }
}

// $94 E V: the first (or every) other object of the script.
// range $446A0-$446E0
void op_find_by_script() {
    switch (cpu.pc) {
    EVAL(0x446A0, 0x446A4)
    AT(0x446A4):  // JSR vm_check_object_list  (A0 := object_table, once the live list is seen to end)
        cyc(20); CALL(kVmCheckObjectList, 0x446AA);
    AT(0x446AA):  // LEA result_list,A2
        cyc(12); cpu.a[2] = kResultList;
    AT(0x446B0):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x446B2):  // MOVEA.L 0(A0,D1.W),A1
        entry_record();
    AT(0x446B6):  // CMP.W -16(A1),D7
        cyc(12); cmp(mem_read16(cpu.a[1] + kQScriptId), cpu.d[7], 2);
    AT(0x446BA):  // BNE.S next
        cyc(10); if (cc_ne()) GOTO(0x446D2);
    AT(0x446BC):  // CMPA.L A6,A1
        cyc(6); cmp(cpu.a[6], cpu.a[1], 4);
    AT(0x446BE):  // BEQ.S next
        cyc(10); if (cc_eq()) GOTO(0x446D2);
    AT(0x446C0):  // MOVE.W D1,(A2)+
        cyc(8); move_w(D{1}, Mem{cpu.a[2]}); cpu.a[2] += 2;
    AT(0x446C2):  // TST.B all_matches_flag
        cyc(16); tst(mem_read8(kAllMatchesFlag), 1);
    AT(0x446C8):  // BEQ.S end
        cyc(10); if (cc_eq()) GOTO(0x446D8);
    AT(0x446CA):  // CMPA.L #result_list+510,A2
        list_full_test();
    AT(0x446D0):  // BCC.S end
        cyc(10); if (!cpu.flag_c) GOTO(0x446D8);
    AT(0x446D2):  // MOVE.W 4(A0,D1.W),D1
        entry_next();
    AT(0x446D6):  // BNE.S loop
        cyc(10); if (cc_ne()) BACK_TO(0x446B2);
    AT(0x446D8):  // BRA.W end_marker
        cyc(10); JUMP(kQueryEndMarker);
    BAD_ENTRY();
    }
}

// $CA E V: the first (or every) other object whose tag is the value's low byte.
// range $446E0-$44720
void op_find_by_tag() {
    switch (cpu.pc) {
    EVAL(0x446E0, 0x446E4)
    AT(0x446E4):  // JSR vm_check_object_list  (A0 := object_table, once the live list is seen to end)
        cyc(20); CALL(kVmCheckObjectList, 0x446EA);
    AT(0x446EA):  // LEA result_list,A2
        cyc(12); cpu.a[2] = kResultList;
    AT(0x446F0):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x446F2):  // MOVEA.L 0(A0,D1.W),A1
        entry_record();
    AT(0x446F6):  // CMP.B 12(A1),D7
        cyc(12); cmp(mem_read8(cpu.a[1] + kQObjectTag), cpu.d[7], 1);
    AT(0x446FA):  // BNE.S next
        cyc(10); if (cc_ne()) GOTO(0x44712);
    AT(0x446FC):  // CMPA.L A6,A1
        cyc(6); cmp(cpu.a[6], cpu.a[1], 4);
    AT(0x446FE):  // BEQ.S next
        cyc(10); if (cc_eq()) GOTO(0x44712);
    AT(0x44700):  // MOVE.W D1,(A2)+
        cyc(8); move_w(D{1}, Mem{cpu.a[2]}); cpu.a[2] += 2;
    AT(0x44702):  // TST.B all_matches_flag
        cyc(16); tst(mem_read8(kAllMatchesFlag), 1);
    AT(0x44708):  // BEQ.S end
        cyc(10); if (cc_eq()) GOTO(0x44718);
    AT(0x4470A):  // CMPA.L #result_list+510,A2
        list_full_test();
    AT(0x44710):  // BCC.S end
        cyc(10); if (!cpu.flag_c) GOTO(0x44718);
    AT(0x44712):  // MOVE.W 4(A0,D1.W),D1
        entry_next();
    AT(0x44716):  // BNE.S loop
        cyc(10); if (cc_ne()) BACK_TO(0x446F2);
    AT(0x44718):  // BRA.W end_marker
        cyc(10); JUMP(kQueryEndMarker);
    BAD_ENTRY();
    }
}

// $9C V: every live entry after entry 0, in chain order.
// range $44720-$44760
void op_find_all_objects() {
    switch (cpu.pc) {
    AT(0x44720):  // JSR vm_check_object_list  (A0 := object_table, once the live list is seen to end)
        cyc(20); CALL(kVmCheckObjectList, 0x44726);
    AT(0x44726):  // LEA result_list,A2
        cyc(12); cpu.a[2] = kResultList;
    AT(0x4472C):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x4472E):  // BRA.S next
        cyc(10); GOTO(0x4473A);
    AT(0x44730):  // MOVE.W D1,(A2)+
        cyc(8); move_w(D{1}, Mem{cpu.a[2]}); cpu.a[2] += 2;
    AT(0x44732):  // CMPA.L #result_list+510,A2
        list_full_test();
    AT(0x44738):  // BCC.S end
        cyc(10); if (!cpu.flag_c) GOTO(0x44740);
    AT(0x4473A):  // MOVE.W 4(A0,D1.W),D1
        entry_next();
    AT(0x4473E):  // BNE.S loop
        cyc(10); if (cc_ne()) BACK_TO(0x44730);
    AT(0x44740):  // BRA.W end_marker
        cyc(10); JUMP(kQueryEndMarker);
    BAD_ENTRY();
    }
}

namespace {
// CLR.B query_view_test; the radius item; query_radius_sq := its low word squared.
#define NEAR_RADIUS(pc)                                                     \
    AT(pc) : cyc(20); mem_write8(kQueryViewTest, 0); m68k_flags_logic(0, 1); \
    AT_ALSO(pc + 6) cyc(18); CALL_NEXT(kVmEvalItem, pc + 10);               \
    AT_ALSO(pc + 10) cyc(54); mulu_w(D{7}, D{7});                           \
    AT_ALSO(pc + 12) cyc(20); move_l(D{7}, Mem{kQueryRadiusSq});
// MOVE.B #1,query_view_test; the radius item; then the factor item into
// query_view_factor (30 bytes).
#define SEEN_RADIUS_FACTOR(pc)                                               \
    AT(pc) : cyc(20); move_b(1, Mem{kQueryViewTest});                        \
    AT_ALSO(pc + 8) cyc(18); CALL_NEXT(kVmEvalItem, pc + 12);                \
    AT_ALSO(pc + 12) cyc(54); mulu_w(D{7}, D{7});                            \
    AT_ALSO(pc + 14) cyc(20); move_l(D{7}, Mem{kQueryRadiusSq});             \
    AT_ALSO(pc + 20) cyc(18); CALL_NEXT(kVmEvalItem, pc + 24);               \
    AT_ALSO(pc + 24) cyc(16); move_w(D{7}, Mem{kQueryViewFactor});
}  // namespace

// $5B E E V: the nearest (or every, nearest first) other object of the room
// whose shape meets the mask, within the radius.
// range $44760-$447B0
void op_find_near_by_mask() {
    switch (cpu.pc) {
    NEAR_RADIUS(0x44760)
    EVAL(0x44772, 0x44776)
    AT(0x44776):  // JSR mask_query_start  (a whole part budget, then query_mask)
        cyc(20); CALL(kMaskQueryStart, 0x4477C);
    AT(0x4477C):  // MOVE.L A3,-(A7)
        cyc(12); push_l(A{3});
    AT(0x4477E):  // BSR.W near_start
        cyc(18); CALL(kNearStart, 0x44782);
    AT(0x44782):  // MOVEA.L 0(A0,D1.W),A1
        entry_record();
    AT(0x44786):  // MOVE.W 6(A1),D0
        cyc(12); move_w(mem_read16(cpu.a[1] + kQRoom), D{0});
    AT(0x4478A):  // CMP.W 6(A6),D0
        cyc(12); cmp(mem_read16(cpu.a[6] + kQRoom), cpu.d[0], 2);
    AT(0x4478E):  // BNE.S next
        cyc(10); if (cc_ne()) GOTO(0x447A2);
    AT(0x44790):  // BSR.W coll_has_matching_shape
        cyc(18); CALL(kCollHasMatchingShape, 0x44794);
    AT(0x44794):  // BEQ.S next
        cyc(10); if (cc_eq()) GOTO(0x447A2);
    AT(0x44796):  // BSR.W coll_range_test
        cyc(18); CALL(kCollRangeTest, 0x4479A);
    AT(0x4479A):  // BEQ.S next
        cyc(10); if (cc_eq()) GOTO(0x447A2);
    AT(0x4479C):  // BSR.W near_match
        cyc(18); CALL(kNearMatch, 0x447A0);
    AT(0x447A0):  // BCC.S end
        cyc(10); if (!cpu.flag_c) GOTO(0x447A8);
    AT(0x447A2):  // MOVE.W 4(A0,D1.W),D1
        entry_next();
    AT(0x447A6):  // BNE.S loop
        cyc(10); if (cc_ne()) BACK_TO(0x44782);
    AT(0x447A8):  // BRA.W near_finish
        cyc(10); JUMP(kNearFinish);
    BAD_ENTRY();
    }
}

// $5A E E V: by script id.
// range $447B0-$44800
void op_find_near_by_script() {
    switch (cpu.pc) {
    NEAR_RADIUS(0x447B0)
    EVAL(0x447C2, 0x447C6)
    AT(0x447C6):  // MOVE.L A3,-(A7)
        cyc(12); push_l(A{3});
    AT(0x447C8):  // BSR.W near_start
        cyc(18); CALL(kNearStart, 0x447CC);
    AT(0x447CC):  // MOVEA.L 0(A0,D1.W),A1
        entry_record();
    AT(0x447D0):  // CMP.W -16(A1),D7
        cyc(12); cmp(mem_read16(cpu.a[1] + kQScriptId), cpu.d[7], 2);
    AT(0x447D4):  // BNE.S next
        cyc(10); if (cc_ne()) GOTO(0x447F0);
    AT(0x447D6):  // MOVE.W 6(A1),D0
        cyc(12); move_w(mem_read16(cpu.a[1] + kQRoom), D{0});
    AT(0x447DA):  // CMP.W 6(A6),D0
        cyc(12); cmp(mem_read16(cpu.a[6] + kQRoom), cpu.d[0], 2);
    AT(0x447DE):  // BNE.S next
        cyc(10); if (cc_ne()) GOTO(0x447F0);
    AT(0x447E0):  // CMPA.L A6,A1
        cyc(6); cmp(cpu.a[6], cpu.a[1], 4);
    AT(0x447E2):  // BEQ.S next
        cyc(10); if (cc_eq()) GOTO(0x447F0);
    AT(0x447E4):  // BSR.W coll_range_test
        cyc(18); CALL(kCollRangeTest, 0x447E8);
    AT(0x447E8):  // BEQ.S next
        cyc(10); if (cc_eq()) GOTO(0x447F0);
    AT(0x447EA):  // BSR.W near_match
        cyc(18); CALL(kNearMatch, 0x447EE);
    AT(0x447EE):  // BCC.S end
        cyc(10); if (!cpu.flag_c) GOTO(0x447F6);
    AT(0x447F0):  // MOVE.W 4(A0,D1.W),D1
        entry_next();
    AT(0x447F4):  // BNE.S loop
        cyc(10); if (cc_ne()) BACK_TO(0x447CC);
    AT(0x447F6):  // BRA.W near_finish
        cyc(10); JUMP(kNearFinish);
    BAD_ENTRY();
    }
}

// $CB E E V: by tag (the value's low byte).
// range $44800-$44850
void op_find_near_by_tag() {
    switch (cpu.pc) {
    NEAR_RADIUS(0x44800)
    EVAL(0x44812, 0x44816)
    AT(0x44816):  // MOVE.L A3,-(A7)
        cyc(12); push_l(A{3});
    AT(0x44818):  // BSR.W near_start
        cyc(18); CALL(kNearStart, 0x4481C);
    AT(0x4481C):  // MOVEA.L 0(A0,D1.W),A1
        entry_record();
    AT(0x44820):  // CMP.B 12(A1),D7
        cyc(12); cmp(mem_read8(cpu.a[1] + kQObjectTag), cpu.d[7], 1);
    AT(0x44824):  // BNE.S next
        cyc(10); if (cc_ne()) GOTO(0x44840);
    AT(0x44826):  // MOVE.W 6(A1),D0
        cyc(12); move_w(mem_read16(cpu.a[1] + kQRoom), D{0});
    AT(0x4482A):  // CMP.W 6(A6),D0
        cyc(12); cmp(mem_read16(cpu.a[6] + kQRoom), cpu.d[0], 2);
    AT(0x4482E):  // BNE.S next
        cyc(10); if (cc_ne()) GOTO(0x44840);
    AT(0x44830):  // CMPA.L A6,A1
        cyc(6); cmp(cpu.a[6], cpu.a[1], 4);
    AT(0x44832):  // BEQ.S next
        cyc(10); if (cc_eq()) GOTO(0x44840);
    AT(0x44834):  // BSR.W coll_range_test
        cyc(18); CALL(kCollRangeTest, 0x44838);
    AT(0x44838):  // BEQ.S next
        cyc(10); if (cc_eq()) GOTO(0x44840);
    AT(0x4483A):  // BSR.W near_match
        cyc(18); CALL(kNearMatch, 0x4483E);
    AT(0x4483E):  // BCC.S end
        cyc(10); if (!cpu.flag_c) GOTO(0x44846);
    AT(0x44840):  // MOVE.W 4(A0,D1.W),D1
        entry_next();
    AT(0x44844):  // BNE.S loop
        cyc(10); if (cc_ne()) BACK_TO(0x4481C);
    AT(0x44846):  // BRA.W near_finish
        cyc(10); JUMP(kNearFinish);
    BAD_ENTRY();
    }
}

// $59 E E V: the given object when it is in the room and in range. An id
// that names no live entry (negative, or an entry whose record pointer is 0)
// is no match.
// range $44850-$44890
void op_check_near() {
    switch (cpu.pc) {
    NEAR_RADIUS(0x44850)
    EVAL(0x44862, 0x44866)
    AT(0x44866):  // LEA result_list,A2
        cyc(12); cpu.a[2] = kResultList;
    AT(0x4486C):  // TST.W D7
        cyc(4); tst(cpu.d[7], 2);
    AT(0x4486E):  // BMI.S none
        cyc(10); if (cc_mi()) GOTO(0x4488C);
    AT(0x44870):  // JSR vm_check_object_list  (A0 := object_table, once the live list is seen to end)
        cyc(20); CALL(kVmCheckObjectList, 0x44876);
    AT(0x44876):  // MOVE.L 0(A0,D7.W),D0
        cyc(18); move_l(mem_read32(cpu.a[0] + sext16(cpu.d[7])), D{0});
    AT(0x4487A):  // BEQ.S none
        cyc(10); if (cc_eq()) GOTO(0x4488C);
    AT(0x4487C):  // MOVEA.L D0,A1
        cyc(4); cpu.a[1] = cpu.d[0];
    AT(0x4487E):  // MOVE.W 6(A1),D0
        cyc(12); move_w(mem_read16(cpu.a[1] + kQRoom), D{0});
    AT(0x44882):  // CMP.W 6(A6),D0
        cyc(12); cmp(mem_read16(cpu.a[6] + kQRoom), cpu.d[0], 2);
    AT(0x44886):  // BNE.S none
        cyc(10); if (cc_ne()) GOTO(0x4488C);
    AT(0x44888):  // BRA.W check_tail
        cyc(10); JUMP(kCheckTail);
    AT(0x4488C):  // BRA.W end_marker
        cyc(10); JUMP(kQueryEndMarker);
    BAD_ENTRY();
    }
}

// $5E E E E V: as $5B with the view cone of the factor. Behind it the start
// of the near walks: the list pointers, the start values of the nearest
// mode, the table and entry 0.
// range $44890-$448F0
void op_find_seen_by_mask() {
    switch (cpu.pc) {
    SEEN_RADIUS_FACTOR(0x44890)
    EVAL(0x448AE, 0x448B2)
    AT(0x448B2):  // JSR mask_query_start  (a whole part budget, then query_mask)
        cyc(20); CALL(kMaskQueryStart, 0x448B8);
    AT(0x448B8):  // BRA.W walk
        cyc(10); JUMP(kNearWalkMask);
    AT(0x448BC):  // LEA result_list,A2
        cyc(12); cpu.a[2] = kResultList;
    AT(0x448C2):  // LEA result_distances,A3
        cyc(12); cpu.a[3] = kResultDistances;
    AT(0x448C8):  // TST.B all_matches_flag
        cyc(16); tst(mem_read8(kAllMatchesFlag), 1);
    AT(0x448CE):  // BNE.S walk
        cyc(10); if (cc_ne()) GOTO(0x448DA);
    AT(0x448D0):  // MOVE.L #$7FFFFFFF,(A3)+
        cyc(20); move_l(0x7FFFFFFF, Mem{cpu.a[3]}); cpu.a[3] += 4;
    AT(0x448D6):  // MOVE.W #-1,(A2)+
        cyc(12); move_w(0xFFFF, Mem{cpu.a[2]}); cpu.a[2] += 2;
    AT(0x448DA):  // JSR vm_check_object_list  (A0 := object_table, once the live list is seen to end)
        cyc(20); CALL(kVmCheckObjectList, 0x448E0);
    AT(0x448E0):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x448E2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $5D E E E V: as $5A with the view cone. Behind it the match of the near
// walks (D0 = squared distance, D1 = entry): without all_matches_flag only a
// strictly nearer match replaces the one kept; answers C clear once the list
// is full.
// range $448F0-$44950
void op_find_seen_by_script() {
    switch (cpu.pc) {
    SEEN_RADIUS_FACTOR(0x448F0)
    EVAL(0x4490E, 0x44912)
    AT(0x44912):  // BRA.W walk
        cyc(10); JUMP(kNearWalkScript);
    AT(0x44916):  // TST.B all_matches_flag
        cyc(16); tst(mem_read8(kAllMatchesFlag), 1);
    AT(0x4491C):  // BNE.S keep
        cyc(10); if (cc_ne()) GOTO(0x44928);
    AT(0x4491E):  // CMP.L -4(A3),D0
        cyc(18); cmp(mem_read32(cpu.a[3] - 4), cpu.d[0], 4);
    AT(0x44922):  // BGE.S test
        cyc(10); if (cc_ge()) GOTO(0x4492C);
    AT(0x44924):  // SUBQ.L #4,A3
        cyc(8); cpu.a[3] -= 4;
    AT(0x44926):  // SUBQ.L #2,A2
        cyc(8); cpu.a[2] -= 2;
    AT(0x44928):  // MOVE.L D0,(A3)+
        cyc(12); move_l(D{0}, Mem{cpu.a[3]}); cpu.a[3] += 4;
    AT(0x4492A):  // MOVE.W D1,(A2)+
        cyc(8); move_w(D{1}, Mem{cpu.a[2]}); cpu.a[2] += 2;
    AT(0x4492C):  // CMPA.L #result_list+510,A2
        list_full_test();
    AT(0x44932):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $CC E E E V: as $CB with the view cone. Behind it the end of the near
// walks: the end marker, the sort of every match, A3 back, the common end.
// range $44950-$449B0
void op_find_seen_by_tag() {
    switch (cpu.pc) {
    SEEN_RADIUS_FACTOR(0x44950)
    EVAL(0x4496E, 0x44972)
    AT(0x44972):  // BRA.W walk
        cyc(10); JUMP(kNearWalkTag);
    AT(0x44976):  // MOVE.W #-1,(A2)+
        cyc(12); move_w(0xFFFF, Mem{cpu.a[2]}); cpu.a[2] += 2;
    AT(0x4497A):  // TST.B all_matches_flag
        cyc(16); tst(mem_read8(kAllMatchesFlag), 1);
    AT(0x44980):  // BEQ.S restore
        cyc(10); if (cc_eq()) GOTO(0x44986);
    AT(0x44982):  // BSR.W coll_sort_by_distance
        cyc(18); CALL(kCollSortByDistance, 0x44986);
    AT(0x44986):  // MOVEA.L (A7)+,A3
        cyc(12); cpu.a[3] = m68k_pop32();
    AT(0x44988):  // BRA.W common_end
        cyc(10); JUMP(kQueryCommonEnd);
    BAD_ENTRY();
    }
}

// $5C E E E V: as $59 with the view cone. Behind it the check's range test.
// range $449B0-$44A00
void op_check_seen() {
    switch (cpu.pc) {
    SEEN_RADIUS_FACTOR(0x449B0)
    EVAL(0x449CE, 0x449D2)
    AT(0x449D2):  // BRA.W check
        cyc(10); JUMP(kCheckBody);
    AT(0x449D6):  // BSR.W coll_range_test
        cyc(18); CALL(kCollRangeTest, 0x449DA);
    AT(0x449DA):  // BEQ.S none
        cyc(10); if (cc_eq()) GOTO(0x449DE);
    AT(0x449DC):  // MOVE.W D7,(A2)+
        cyc(8); move_w(D{7}, Mem{cpu.a[2]}); cpu.a[2] += 2;
    AT(0x449DE):  // BRA.W end_marker
        cyc(10); JUMP(kQueryEndMarker);
    BAD_ENTRY();
    }
}

// $67: the next queries of this turn keep every match.
// range $44A00-$44A0C
void op_all_matches() {
    switch (cpu.pc) {
    AT(0x44A00):  // MOVE.B #1,all_matches_flag
        cyc(20); move_b(1, Mem{kAllMatchesFlag});
    AT(0x44A08):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
