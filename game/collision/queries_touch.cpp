// The touch statements, which fill the query cells from their operands and
// the object's own fields and run the box-overlap query, and the three
// statements that read result_list one entry at a time. op_first_result is
// also the common end of every query statement.
#include "game/collision/queries.h"

using namespace coll_ops;

// Each routine starts where the address plan puts it.
static_assert(kOpTouchHotspot == 0x44378 && kOpTouchHotspotEnd == 0x443B8);
static_assert(kOpTouchHotspotShape == 0x443B8 && kOpTouchHotspotShapeEnd == 0x44400);
static_assert(kOpTouchShape == 0x44400 && kOpTouchShapeEnd == 0x44438);
static_assert(kOpTouchOffset == 0x44438 && kOpTouchOffsetEnd == 0x44480);
static_assert(kOpTouchPoint == 0x44480 && kOpTouchPointEnd == 0x444C0);
static_assert(kOpTouchOffsetShape == 0x444C0 && kOpTouchOffsetShapeEnd == 0x44510);
static_assert(kOpTouchPointShape == 0x44510 && kOpTouchPointShapeEnd == 0x44558);
static_assert(kOpTouchAhead == 0x44558 && kOpTouchAheadEnd == 0x445A8);
static_assert(kOpTouchAheadShape == 0x445A8 && kOpTouchAheadShapeEnd == 0x44600);
static_assert(kOpFirstResult == 0x44600 && kOpFirstResultEnd == 0x44620);
static_assert(kQueryEndMarker == 0x4460C && kQueryCommonEnd == 0x44610);
static_assert(kOpNextResult == 0x44620 && kOpNextResultEnd == 0x44640);
static_assert(kOpPreviousResult == 0x44640 && kOpPreviousResultEnd == 0x44660);

namespace {
// The value of the item at A3 into D7 (BSR.W vm_eval_item).
#define EVAL(pc, ret) AT(pc) : cyc(18); CALL(kVmEvalItem, ret);
}  // namespace

// $A3 E E V: query_point := own position + hotspot of shape E1, mask E2, own shape.
// range $44378-$443B8
void op_touch_hotspot() {
    switch (cpu.pc) {
    AT(0x44378):  // BSR.W coll_read_hotspot
        cyc(18); CALL(kCollReadHotspot, 0x4437C);
    AT(0x4437C):  // ADD.W (A6),D0
        cyc(8); add_w(mem_read16(cpu.a[6] + kQPosX), D{0});
    AT(0x4437E):  // ADD.W 2(A6),D1
        cyc(12); add_w(mem_read16(cpu.a[6] + kQPosY), D{1});
    AT(0x44382):  // ADD.W 4(A6),D2
        cyc(12); add_w(mem_read16(cpu.a[6] + kQPosZ), D{2});
    AT(0x44386):  // MOVEM.W D0-D2,query_point
        cyc(24); for (int n = 0; n < 3; ++n) mem_write16(kQueryPoint + 2 * n, cpu.d[n]);
    EVAL(0x4438C, 0x44390)
    AT(0x44390):  // MOVE.W D7,query_mask
        cyc(16); move_w(D{7}, Mem{kQueryMask});
    AT(0x44396):  // MOVE.W -26(A6),query_shape
        cyc(24); move_w(mem_read16(cpu.a[6] + kQCollisionShape), Mem{kQueryShape});
    AT(0x4439C):  // BSR.W coll_box_query
        cyc(18); CALL(kCollBoxQuery, 0x443A0);
    AT(0x443A0):  // BRA.W op_first_result
        cyc(10); JUMP(kOpFirstResult);
    BAD_ENTRY();
    }
}

// $A4 E E E V: as $A3 with the shape E3.
// range $443B8-$44400
void op_touch_hotspot_shape() {
    switch (cpu.pc) {
    AT(0x443B8):  // BSR.W coll_read_hotspot
        cyc(18); CALL(kCollReadHotspot, 0x443BC);
    AT(0x443BC):  // ADD.W (A6),D0
        cyc(8); add_w(mem_read16(cpu.a[6] + kQPosX), D{0});
    AT(0x443BE):  // ADD.W 2(A6),D1
        cyc(12); add_w(mem_read16(cpu.a[6] + kQPosY), D{1});
    AT(0x443C2):  // ADD.W 4(A6),D2
        cyc(12); add_w(mem_read16(cpu.a[6] + kQPosZ), D{2});
    AT(0x443C6):  // MOVEM.W D0-D2,query_point
        cyc(24); for (int n = 0; n < 3; ++n) mem_write16(kQueryPoint + 2 * n, cpu.d[n]);
    EVAL(0x443CC, 0x443D0)
    AT(0x443D0):  // MOVE.W D7,query_mask
        cyc(16); move_w(D{7}, Mem{kQueryMask});
    EVAL(0x443D6, 0x443DA)
    AT(0x443DA):  // MOVE.W D7,query_shape
        cyc(16); move_w(D{7}, Mem{kQueryShape});
    AT(0x443E0):  // BSR.W coll_box_query
        cyc(18); CALL(kCollBoxQuery, 0x443E4);
    AT(0x443E4):  // BRA.W op_first_result
        cyc(10); JUMP(kOpFirstResult);
    BAD_ENTRY();
    }
}

// $A5 E E V: query_point := own position, mask E1, shape E2.
// range $44400-$44438
void op_touch_shape() {
    switch (cpu.pc) {
    AT(0x44400):  // MOVE.L (A6),query_point
        cyc(20); move_l(mem_read32(cpu.a[6] + kQPosX), Mem{kQueryPoint});
    AT(0x44406):  // MOVE.W 4(A6),query_point+4
        cyc(24); move_w(mem_read16(cpu.a[6] + kQPosZ), Mem{kQueryPoint + 4});
    EVAL(0x4440E, 0x44412)
    AT(0x44412):  // MOVE.W D7,query_mask
        cyc(16); move_w(D{7}, Mem{kQueryMask});
    EVAL(0x44418, 0x4441C)
    AT(0x4441C):  // MOVE.W D7,query_shape
        cyc(16); move_w(D{7}, Mem{kQueryShape});
    AT(0x44422):  // BSR.W coll_box_query
        cyc(18); CALL(kCollBoxQuery, 0x44426);
    AT(0x44426):  // BRA.W op_first_result
        cyc(10); JUMP(kOpFirstResult);
    BAD_ENTRY();
    }
}

// $53 E E E E V: query_point := own position + (E1, E2, E3), mask E4, own shape.
// range $44438-$44480
void op_touch_offset() {
    switch (cpu.pc) {
    EVAL(0x44438, 0x4443C)
    AT(0x4443C):  // ADD.W (A6),D7
        cyc(8); add_w(mem_read16(cpu.a[6] + kQPosX), D{7});
    AT(0x4443E):  // MOVE.W D7,query_point
        cyc(16); move_w(D{7}, Mem{kQueryPoint});
    EVAL(0x44444, 0x44448)
    AT(0x44448):  // ADD.W 2(A6),D7
        cyc(12); add_w(mem_read16(cpu.a[6] + kQPosY), D{7});
    AT(0x4444C):  // MOVE.W D7,query_point+2
        cyc(16); move_w(D{7}, Mem{kQueryPoint + 2});
    EVAL(0x44452, 0x44456)
    AT(0x44456):  // ADD.W 4(A6),D7
        cyc(12); add_w(mem_read16(cpu.a[6] + kQPosZ), D{7});
    AT(0x4445A):  // MOVE.W D7,query_point+4
        cyc(16); move_w(D{7}, Mem{kQueryPoint + 4});
    EVAL(0x44460, 0x44464)
    AT(0x44464):  // MOVE.W D7,query_mask
        cyc(16); move_w(D{7}, Mem{kQueryMask});
    AT(0x4446A):  // MOVE.W -26(A6),query_shape
        cyc(24); move_w(mem_read16(cpu.a[6] + kQCollisionShape), Mem{kQueryShape});
    AT(0x44470):  // BSR.W coll_box_query
        cyc(18); CALL(kCollBoxQuery, 0x44474);
    AT(0x44474):  // BRA.W op_first_result
        cyc(10); JUMP(kOpFirstResult);
    BAD_ENTRY();
    }
}

// $54 E E E E V: query_point := (E1, E2, E3), mask E4, own shape.
// range $44480-$444C0
void op_touch_point() {
    switch (cpu.pc) {
    EVAL(0x44480, 0x44484)
    AT(0x44484):  // MOVE.W D7,query_point
        cyc(16); move_w(D{7}, Mem{kQueryPoint});
    EVAL(0x4448A, 0x4448E)
    AT(0x4448E):  // MOVE.W D7,query_point+2
        cyc(16); move_w(D{7}, Mem{kQueryPoint + 2});
    EVAL(0x44494, 0x44498)
    AT(0x44498):  // MOVE.W D7,query_point+4
        cyc(16); move_w(D{7}, Mem{kQueryPoint + 4});
    EVAL(0x4449E, 0x444A2)
    AT(0x444A2):  // MOVE.W D7,query_mask
        cyc(16); move_w(D{7}, Mem{kQueryMask});
    AT(0x444A8):  // MOVE.W -26(A6),query_shape
        cyc(24); move_w(mem_read16(cpu.a[6] + kQCollisionShape), Mem{kQueryShape});
    AT(0x444AE):  // BSR.W coll_box_query
        cyc(18); CALL(kCollBoxQuery, 0x444B2);
    AT(0x444B2):  // BRA.W op_first_result
        cyc(10); JUMP(kOpFirstResult);
    BAD_ENTRY();
    }
}

// $55 E E E E E V: as $53 with the shape E5.
// range $444C0-$44510
void op_touch_offset_shape() {
    switch (cpu.pc) {
    EVAL(0x444C0, 0x444C4)
    AT(0x444C4):  // ADD.W (A6),D7
        cyc(8); add_w(mem_read16(cpu.a[6] + kQPosX), D{7});
    AT(0x444C6):  // MOVE.W D7,query_point
        cyc(16); move_w(D{7}, Mem{kQueryPoint});
    EVAL(0x444CC, 0x444D0)
    AT(0x444D0):  // ADD.W 2(A6),D7
        cyc(12); add_w(mem_read16(cpu.a[6] + kQPosY), D{7});
    AT(0x444D4):  // MOVE.W D7,query_point+2
        cyc(16); move_w(D{7}, Mem{kQueryPoint + 2});
    EVAL(0x444DA, 0x444DE)
    AT(0x444DE):  // ADD.W 4(A6),D7
        cyc(12); add_w(mem_read16(cpu.a[6] + kQPosZ), D{7});
    AT(0x444E2):  // MOVE.W D7,query_point+4
        cyc(16); move_w(D{7}, Mem{kQueryPoint + 4});
    EVAL(0x444E8, 0x444EC)
    AT(0x444EC):  // MOVE.W D7,query_mask
        cyc(16); move_w(D{7}, Mem{kQueryMask});
    EVAL(0x444F2, 0x444F6)
    AT(0x444F6):  // MOVE.W D7,query_shape
        cyc(16); move_w(D{7}, Mem{kQueryShape});
    AT(0x444FC):  // BSR.W coll_box_query
        cyc(18); CALL(kCollBoxQuery, 0x44500);
    AT(0x44500):  // BRA.W op_first_result
        cyc(10); JUMP(kOpFirstResult);
    BAD_ENTRY();
    }
}

// $56 E E E E E V: as $54 with the shape E5.
// range $44510-$44558
void op_touch_point_shape() {
    switch (cpu.pc) {
    EVAL(0x44510, 0x44514)
    AT(0x44514):  // MOVE.W D7,query_point
        cyc(16); move_w(D{7}, Mem{kQueryPoint});
    EVAL(0x4451A, 0x4451E)
    AT(0x4451E):  // MOVE.W D7,query_point+2
        cyc(16); move_w(D{7}, Mem{kQueryPoint + 2});
    EVAL(0x44524, 0x44528)
    AT(0x44528):  // MOVE.W D7,query_point+4
        cyc(16); move_w(D{7}, Mem{kQueryPoint + 4});
    EVAL(0x4452E, 0x44532)
    AT(0x44532):  // MOVE.W D7,query_mask
        cyc(16); move_w(D{7}, Mem{kQueryMask});
    EVAL(0x44538, 0x4453C)
    AT(0x4453C):  // MOVE.W D7,query_shape
        cyc(16); move_w(D{7}, Mem{kQueryShape});
    AT(0x44542):  // BSR.W coll_box_query
        cyc(18); CALL(kCollBoxQuery, 0x44546);
    AT(0x44546):  // BRA.W op_first_result
        cyc(10); JUMP(kOpFirstResult);
    BAD_ENTRY();
    }
}

namespace {
// query_point := own position + velocity, each byte sign-extended; the
// instructions from pc (40 bytes).
#define AHEAD(pc)                                                                                      \
    AT(pc) : cyc(12); move_b(mem_read8(cpu.a[6] + kQVelocity), D{0});                                  \
    AT_ALSO(pc + 4) cyc(4); ext_w(D{0});                                                               \
    AT_ALSO(pc + 6) cyc(8); add_w(mem_read16(cpu.a[6] + kQPosX), D{0});                                \
    AT_ALSO(pc + 8) cyc(16); move_w(D{0}, Mem{kQueryPoint});                                           \
    AT_ALSO(pc + 14) cyc(12); move_b(mem_read8(cpu.a[6] + kQVelocity + 1), D{0});                      \
    AT_ALSO(pc + 18) cyc(4); ext_w(D{0});                                                              \
    AT_ALSO(pc + 20) cyc(12); add_w(mem_read16(cpu.a[6] + kQPosY), D{0});                              \
    AT_ALSO(pc + 24) cyc(16); move_w(D{0}, Mem{kQueryPoint + 2});                                      \
    AT_ALSO(pc + 30) cyc(12); move_b(mem_read8(cpu.a[6] + kQVelocity + 2), D{0});                      \
    AT_ALSO(pc + 34) cyc(4); ext_w(D{0});                                                              \
    AT_ALSO(pc + 36) cyc(12); add_w(mem_read16(cpu.a[6] + kQPosZ), D{0});                              \
    AT_ALSO(pc + 40) cyc(16); move_w(D{0}, Mem{kQueryPoint + 4});
}  // namespace

// $8E E V: query_point := own position + velocity, mask E1, own shape.
// range $44558-$445A8
void op_touch_ahead() {
    switch (cpu.pc) {
    AHEAD(0x44558)  // MOVE.B 9(A6),D0 / EXT.W D0 / ADD.W (A6),D0 / MOVE.W D0,query_point ...
    EVAL(0x44586, 0x4458A)
    AT(0x4458A):  // MOVE.W D7,query_mask
        cyc(16); move_w(D{7}, Mem{kQueryMask});
    AT(0x44590):  // MOVE.W -26(A6),query_shape
        cyc(24); move_w(mem_read16(cpu.a[6] + kQCollisionShape), Mem{kQueryShape});
    AT(0x44596):  // BSR.W coll_box_query
        cyc(18); CALL(kCollBoxQuery, 0x4459A);
    AT(0x4459A):  // BRA.W op_first_result
        cyc(10); JUMP(kOpFirstResult);
    BAD_ENTRY();
    }
}

// $8F E E V: as $8E with the shape E2.
// range $445A8-$44600
void op_touch_ahead_shape() {
    switch (cpu.pc) {
    AHEAD(0x445A8)
    EVAL(0x445D6, 0x445DA)
    AT(0x445DA):  // MOVE.W D7,query_mask
        cyc(16); move_w(D{7}, Mem{kQueryMask});
    EVAL(0x445E0, 0x445E4)
    AT(0x445E4):  // MOVE.W D7,query_shape
        cyc(16); move_w(D{7}, Mem{kQueryShape});
    AT(0x445EA):  // BSR.W coll_box_query
        cyc(18); CALL(kCollBoxQuery, 0x445EE);
    AT(0x445EE):  // BRA.W op_first_result
        cyc(10); JUMP(kOpFirstResult);
    BAD_ENTRY();
    }
}

// $60 V: rewinds result_cursor, then as $57. Behind it the common end of the
// selection queries: the end marker at A2 (at its first PC), then A2 :=
// statement_table, all_matches_flag := 0 and the first result.
// range $44600-$44620
void op_first_result() {
    switch (cpu.pc) {
    AT(0x44600):  // MOVE.L #result_list,result_cursor
        cyc(28); move_l(kResultList, Mem{kResultCursor});
    AT(0x4460A):  // BRA.S op_next_result
        cyc(10); JUMP(kOpNextResult);
    AT(0x4460C):  // MOVE.W #-1,(A2)
        cyc(12); move_w(0xFFFF, Mem{cpu.a[2]});
    AT(0x44610):  // LEA statement_table,A2
        cyc(12); cpu.a[2] = kStatementTable;
    AT(0x44616):  // CLR.B all_matches_flag
        cyc(20); mem_write8(kAllMatchesFlag, 0); m68k_flags_logic(0, 1);
    AT(0x4461C):  // BRA.S op_first_result
        cyc(10); BACK_TO(0x44600);
    BAD_ENTRY();
    }
}

// $57 V: the entry at result_cursor, which moves on unless it is the end marker.
// range $44620-$44640
void op_next_result() {
    switch (cpu.pc) {
    AT(0x44620):  // MOVEA.L result_cursor,A0
        cyc(20); cpu.a[0] = mem_read32(kResultCursor);
    AT(0x44626):  // MOVE.W (A0),D7
        cyc(8); move_w(mem_read16(cpu.a[0]), D{7});
    AT(0x44628):  // BMI.S store
        cyc(10); if (cc_mi()) GOTO(0x44632);
    AT(0x4462A):  // ADDQ.L #2,A0
        cyc(8); cpu.a[0] += 2;
    AT(0x4462C):  // MOVE.L A0,result_cursor
        cyc(20); move_l(A{0}, Mem{kResultCursor});
    AT(0x44632):  // BRA.W vm_store_result
        cyc(10); JUMP(kVmStoreResult);
    BAD_ENTRY();
    }
}

// $58 V: the entry before result_cursor, which moves back to it; -1 at the
// start of the list.
// range $44640-$44660
void op_previous_result() {
    switch (cpu.pc) {
    AT(0x44640):  // MOVEA.L result_cursor,A0
        cyc(20); cpu.a[0] = mem_read32(kResultCursor);
    AT(0x44646):  // CMPA.L #result_list,A0
        cyc(14); cmp(kResultList, cpu.a[0], 4);
    AT(0x4464C):  // BNE.S back
        cyc(10); if (cc_ne()) GOTO(0x44656);
    AT(0x4464E):  // MOVE.W #-1,D7
        cyc(8); move_w(0xFFFF, D{7});
    AT(0x44652):  // BRA.W vm_store_result
        cyc(10); JUMP(kVmStoreResult);
    AT(0x44656):  // MOVE.W -(A0),D7
        cyc(10); cpu.a[0] -= 2; move_w(mem_read16(cpu.a[0]), D{7});
    AT(0x44658):  // MOVE.L A0,result_cursor
        cyc(20); move_l(A{0}, Mem{kResultCursor});
    AT(0x4465E):  // BRA.S store
        cyc(10); BACK_TO(0x44652);
    BAD_ENTRY();
    }
}
