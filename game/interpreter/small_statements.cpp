// Small statements: the frames between two scene frames, literal bytes into
// the running object's memory, a view's full redraw, and the spare block.
#include "game/interpreter/statements.h"


// Each routine starts where the address plan puts it.
static_assert(kOpSetTickFrames == 0x459A0 && kOpSetTickFramesEnd == 0x459B0);
static_assert(kOpSetBytes == 0x459B0 && kOpSetBytesEnd == 0x459E0);
static_assert(kOpSetViewFullRedraw == 0x459E0 && kOpSetViewFullRedrawEnd == 0x45A50);
static_assert(kOpSetSpareBlock == 0x45A50 && kOpSetSpareBlockEnd == 0x45A80);
static_assert(kTickFrames == 0x47D4E && kSpareBlock == 0x47A5E && kSpareBlockSize == 16 &&
              kSceneSyncViewFlags == 0x42C1A && res::kGlobalVars == 0x47CAA);

// tick_frames := the low byte of the value.
// range $459A0-$459B0
void op_set_tick_frames() {
    switch (cpu.pc) {
    AT(0x459A0):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x459A4);
    AT(0x459A4):  // MOVE.B D7,$47D4E
        cyc(16); move_b(D{7}, Mem{kTickFrames});
    AT(0x459AA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// n literal bytes to A6 + offset. The copy counts down from n with the loop
// test first, so a count of 0 copies nothing.
// range $459B0-$459E0
void op_set_bytes() {
    switch (cpu.pc) {
    AT(0x459B0):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x459B2):  // LSL.W #8,D0
        cyc(22); lsl_w(8, D{0});
    AT(0x459B4):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x459B6):  // MOVE.B (A3)+,D1
        cyc(8); move_b(read8_postinc(A{3}), D{1});
    AT(0x459B8):  // LSL.W #8,D1
        cyc(22); lsl_w(8, D{1});
    AT(0x459BA):  // MOVE.B (A3)+,D1
        cyc(8); move_b(read8_postinc(A{3}), D{1});
    AT(0x459BC):  // LEA 0(A6,D0.W),A0
        cyc(12); cpu.a[0] = indexed(A{6}, D{0});
    AT(0x459C0):  // BRA.S $459C4
        cyc(10); GOTO(0x459C4);
    AT(0x459C2):  // MOVE.B (A3)+,(A0)+
        cyc(12); move_b(read8_postinc(A{3}), Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x459C4):  // DBF D1,$459C2
        cyc(10); if (dbf(D{1})) BACK_TO(0x459C2);
    AT(0x459C8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Six operands, the first the switch; the current view's full-redraw bits
// cleared, and with a non-zero switch set again and copied to its root node.
// An object without a view (current_view 0 or negative) changes nothing.
// range $459E0-$45A50
void op_set_view_full_redraw() {
    switch (cpu.pc) {
    AT(0x459E0):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x459E4);
    AT(0x459E4):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    // The other five are evaluated for their operands only.
    AT(0x459E6):  // BSR.W $45EB8 (vm_eval_next)
        cyc(18); CALL(kVmEvalNext, 0x459EA);
    AT(0x459EA):  // BSR.W $45EB8 (vm_eval_next)
        cyc(18); CALL(kVmEvalNext, 0x459EE);
    AT(0x459EE):  // BSR.W $45EB8 (vm_eval_next)
        cyc(18); CALL(kVmEvalNext, 0x459F2);
    AT(0x459F2):  // BSR.W $45EB8 (vm_eval_next)
        cyc(18); CALL(kVmEvalNext, 0x459F6);
    AT(0x459F6):  // BSR.W $45EB8 (vm_eval_next)
        cyc(18); CALL(kVmEvalNext, 0x459FA);
    AT(0x459FA):  // MOVE.W (A7)+,D1
        cyc(8); move_w(pop_w(A{7}), D{1});
    AT(0x459FC):  // MOVE.W -$16(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kFieldCurrentView), D{0});
    AT(0x45A00):  // BLE.S $45A20
        cyc(10); if (cc_le()) GOTO(0x45A20);
    AT(0x45A02):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x45A08):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x45A0A):  // ANDI.B #$E7,1(A0)
        cyc(20); move_b(mem_read8(cpu.a[0] + kViewMode) & ~kViewFullRedrawBits, Mem{cpu.a[0] + kViewMode});
    AT(0x45A10):  // TST.W D1
        cyc(4); tst(cpu.d[1], 2);
    AT(0x45A12):  // BEQ.S $45A20
        cyc(10); if (cc_eq()) GOTO(0x45A20);
    AT(0x45A14):  // ORI.B #$18,1(A0)
        cyc(20); move_b(mem_read8(cpu.a[0] + kViewMode) | kViewFullRedrawBits, Mem{cpu.a[0] + kViewMode});
    AT(0x45A1A):  // JSR $42C1A (scene_sync_view_flags)
        cyc(20); CALL(kSceneSyncViewFlags, 0x45A20);
    AT(0x45A20):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Eight values into the eight words of spare_block, in order.
// range $45A50-$45A80
void op_set_spare_block() {
    switch (cpu.pc) {
    AT(0x45A50):  // PEA $47A5E
        cyc(20); m68k_push32(kSpareBlock);
    AT(0x45A56):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x45A5A);
    AT(0x45A5A):  // MOVEA.L (A7),A0
        cyc(12); cpu.a[0] = mem_read32(cpu.a[7]);
    AT(0x45A5C):  // MOVE.W D7,(A0)+
        cyc(8); move_w(D{7}, Mem{cpu.a[0]}); cpu.a[0] += 2;
    AT(0x45A5E):  // MOVE.L A0,(A7)
        cyc(12); move_l(A{0}, Mem{cpu.a[7]});
    AT(0x45A60):  // CMPA.L #$47A6E,A0
        cyc(14); cmp(kSpareBlock + kSpareBlockSize, cpu.a[0], 4);
    AT(0x45A66):  // BCS.S $45A56
        cyc(10); if (cc_cs()) BACK_TO(0x45A56);
    AT(0x45A68):  // ADDQ.L #4,A7
        cyc(8); cpu.a[7] += 4;
    AT(0x45A6A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
