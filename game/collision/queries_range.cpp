// The distance test of the near, seen and check queries, with the view cone
// of the seen ones, and the sort of every match by distance.
#include "game/collision/queries.h"

using namespace coll_ops;

// Each routine starts where the address plan puts it.
static_assert(kCollViewTestHook == 0x4043A && kCollViewTestHookEnd == 0x4043C);
static_assert(kCollRangeTest == 0x44A0C && kCollRangeTestEnd == 0x44A8C);
static_assert(kCollSortByDistance == 0x44A8C && kCollSortByDistanceEnd == 0x44AEC);

// Does nothing; called at the start of every view-cone test.
// range $4043A-$4043C
void coll_view_test_hook() {
    switch (cpu.pc) {
    AT(0x4043A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A6 = the current object, A1 = the other. D0 := the squared distance (the
// differences wrap on 16 bits); Z clear when it is within query_radius_sq
// and, with query_view_test set, inside the view cone. Keeps the other
// registers.
// range $44A0C-$44A8C
void coll_range_test() {
    switch (cpu.pc) {
    AT(0x44A0C):  // MOVEM.L D1-D5,-(A7)
        movem_push(reg_d(1) | reg_d(2) | reg_d(3) | reg_d(4) | reg_d(5));
    AT(0x44A10):  // MOVE.W (A1),D1
        cyc(8); move_w(mem_read16(cpu.a[1] + kQPosX), D{1});
    AT(0x44A12):  // SUB.W (A6),D1
        cyc(8); sub_w(mem_read16(cpu.a[6] + kQPosX), D{1});
    AT(0x44A14):  // MOVE.W 2(A1),D2
        cyc(12); move_w(mem_read16(cpu.a[1] + kQPosY), D{2});
    AT(0x44A18):  // SUB.W 2(A6),D2
        cyc(12); sub_w(mem_read16(cpu.a[6] + kQPosY), D{2});
    AT(0x44A1C):  // MOVE.W 4(A1),D3
        cyc(12); move_w(mem_read16(cpu.a[1] + kQPosZ), D{3});
    AT(0x44A20):  // SUB.W 4(A6),D3
        cyc(12); sub_w(mem_read16(cpu.a[6] + kQPosZ), D{3});
    AT(0x44A24):  // MOVE.W D1,D0
        cyc(4); move_w(D{1}, D{0});
    AT(0x44A26):  // MULS D0,D0
        cyc(54); muls_w(D{0}, D{0});
    AT(0x44A28):  // MOVE.W D2,D4
        cyc(4); move_w(D{2}, D{4});
    AT(0x44A2A):  // MULS D4,D4
        cyc(54); muls_w(D{4}, D{4});
    AT(0x44A2C):  // ADD.L D4,D0
        cyc(8); add_l(D{4}, D{0});
    AT(0x44A2E):  // MOVE.W D3,D4
        cyc(4); move_w(D{3}, D{4});
    AT(0x44A30):  // MULS D4,D4
        cyc(54); muls_w(D{4}, D{4});
    AT(0x44A32):  // ADD.L D4,D0
        cyc(8); add_l(D{4}, D{0});
    AT(0x44A34):  // CMP.L query_radius_sq,D0
        cyc(22); cmp(mem_read32(kQueryRadiusSq), cpu.d[0], 4);
    AT(0x44A3A):  // BGT.S fail
        cyc(10); if (cc_gt()) GOTO(0x44A72);
    AT(0x44A3C):  // TST.B query_view_test
        cyc(16); tst(mem_read8(kQueryViewTest), 1);
    AT(0x44A42):  // BEQ.S pass
        cyc(10); if (cc_eq()) GOTO(0x44A6E);
    AT(0x44A44):  // BSR.W coll_view_test_hook
        cyc(18); CALL(kCollViewTestHook, 0x44A48);
    // p = velocity . difference, of which only the low word is scaled.
    AT(0x44A48):  // MOVE.B 9(A6),D4
        cyc(12); move_b(mem_read8(cpu.a[6] + kQVelocity), D{4});
    AT(0x44A4C):  // EXT.W D4
        cyc(4); ext_w(D{4});
    AT(0x44A4E):  // MULS D4,D1
        cyc(54); muls_w(D{4}, D{1});
    AT(0x44A50):  // MOVE.B 10(A6),D4
        cyc(12); move_b(mem_read8(cpu.a[6] + kQVelocity + 1), D{4});
    AT(0x44A54):  // EXT.W D4
        cyc(4); ext_w(D{4});
    AT(0x44A56):  // MULS D4,D2
        cyc(54); muls_w(D{4}, D{2});
    AT(0x44A58):  // ADD.L D2,D1
        cyc(8); add_l(D{2}, D{1});
    AT(0x44A5A):  // MOVE.B 11(A6),D4
        cyc(12); move_b(mem_read8(cpu.a[6] + kQVelocity + 2), D{4});
    AT(0x44A5E):  // EXT.W D4
        cyc(4); ext_w(D{4});
    AT(0x44A60):  // MULS D4,D3
        cyc(54); muls_w(D{4}, D{3});
    AT(0x44A62):  // ADD.L D3,D1
        cyc(8); add_l(D{3}, D{1});
    AT(0x44A64):  // MULS query_view_factor,D1
        cyc(62); muls_w(mem_read16(kQueryViewFactor), D{1});
    AT(0x44A6A):  // CMP.L D1,D0
        cyc(6); cmp(cpu.d[1], cpu.d[0], 4);
    AT(0x44A6C):  // BGT.S fail
        cyc(10); if (cc_gt()) GOTO(0x44A72);
    AT(0x44A6E):  // MOVEQ #1,D1  (Z clear)
        cyc(4); move_l(1, D{1});
    AT(0x44A70):  // BRA.S return
        cyc(10); GOTO(0x44A74);
    AT(0x44A72):  // MOVEQ #0,D1  (Z set)
        cyc(4); move_l(0, D{1});
    AT(0x44A74):  // MOVEM.L (A7)+,D1-D5
        movem_pop(reg_d(1) | reg_d(2) | reg_d(3) | reg_d(4) | reg_d(5));
    AT(0x44A78):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A3 = past the last distance in result_distances, A2 = past the end marker
// of result_list: both lists sorted nearest first by exchanging neighbours,
// pass after pass until one exchanges nothing; equal distances stay in order.
// range $44A8C-$44AEC
void coll_sort_by_distance() {
    switch (cpu.pc) {
    AT(0x44A8C):  // MOVEM.L A0-A1,-(A7)
        movem_push(reg_a(0) | reg_a(1));
    AT(0x44A90):  // SUBQ.L #2,A2  (the end marker)
        cyc(8); cpu.a[2] -= 2;
    AT(0x44A92):  // MOVEQ #0,D2
        cyc(4); move_l(0, D{2});
    AT(0x44A94):  // MOVEA.L A3,A0
        cyc(4); cpu.a[0] = cpu.a[3];
    AT(0x44A96):  // MOVEA.L A2,A1
        cyc(4); cpu.a[1] = cpu.a[2];
    AT(0x44A98):  // CMPA.L #result_distances+4,A0
        cyc(14); cmp(kResultDistances + 4, cpu.a[0], 4);
    AT(0x44A9E):  // BLS.S end_of_pass
        cyc(10); if (cc_ls()) GOTO(0x44AC0);
    AT(0x44AA0):  // MOVE.L -(A0),D0
        cyc(14); cpu.a[0] -= 4; move_l(mem_read32(cpu.a[0]), D{0});
    AT(0x44AA2):  // SUBQ.L #2,A1
        cyc(8); cpu.a[1] -= 2;
    AT(0x44AA4):  // CMP.L -4(A0),D0
        cyc(18); cmp(mem_read32(cpu.a[0] - 4), cpu.d[0], 4);
    AT(0x44AA8):  // BGE.S pair
        cyc(10); if (cc_ge()) BACK_TO(0x44A98);
    AT(0x44AAA):  // MOVE.L -4(A0),(A0)
        cyc(26); mem_write32(cpu.a[0], mem_read32(cpu.a[0] - 4));
    AT(0x44AAE):  // MOVE.L D0,-4(A0)
        cyc(16); mem_write32(cpu.a[0] - 4, cpu.d[0]);
    AT(0x44AB2):  // MOVE.W (A1),D0
        cyc(8); move_w(mem_read16(cpu.a[1]), D{0});
    AT(0x44AB4):  // MOVE.W -2(A1),(A1)
        cyc(16); mem_write16(cpu.a[1], mem_read16(cpu.a[1] - 2));
    AT(0x44AB8):  // MOVE.W D0,-2(A1)
        cyc(12); mem_write16(cpu.a[1] - 2, cpu.d[0]);
    AT(0x44ABC):  // MOVEQ #1,D2
        cyc(4); move_l(1, D{2});
    AT(0x44ABE):  // BRA.S pair
        cyc(10); BACK_TO(0x44A98);
    AT(0x44AC0):  // TST.B D2
        cyc(4); tst(cpu.d[2], 1);
    AT(0x44AC2):  // BNE.S pass
        cyc(10); if (cc_ne()) BACK_TO(0x44A92);
    AT(0x44AC4):  // MOVEM.L (A7)+,A0-A1
        movem_pop(reg_a(0) | reg_a(1));
    AT(0x44AC8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
