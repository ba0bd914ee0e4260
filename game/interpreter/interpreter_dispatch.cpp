// The interpreter's start-up, the scheduler over the live objects and the
// statement dispatch loop.
//
// Map. The scheduler keeps to its range, but its two ends of a step along the
// live list lie out of line:
//   $41F3A-$41F42  the list's end: BEQ.W $422DE (vm_scheduler_frame: the
//                  frame routine, then BRA.W $41F42); another object: BSR.W
//                  $41FF6, the turn count, which returns to $41F42
//   $41FF6-$42008  the turn count, behind the scheduler's last instruction:
//                  once object_turns_left is spent, it is set to max_objects
//                  again and vm_check_object_list ($41B7A, behind
//                  vm_string_compare) tests that the list ends, stopping the game
//                  when it comes back on itself
#include "game/interpreter/interpreter.h"
#include "machine/fatal.h"
#include "machine/instr.h"


// Each routine starts where the address plan puts it.
static_assert(kVmStartFirst == 0x41C12 && kVmStartEnd == 0x41F30);
static_assert(kVmExit == 0x41EDC && kVmStart == 0x41EE0);
static_assert(kVmNextObject == 0x41F30);
static_assert(kVmSchedulerTurn == 0x41F42);
static_assert(kVmNextObjectEnd == 0x4200A);
static_assert(kVmDispatch == 0x4200A);
static_assert(kVmDispatchEnd == 0x4202A);
static_assert(kVmCheckObjectList == 0x41B7A && kVmCheckObjectListEnd == 0x41BA8);
static_assert(kVmSchedulerFrame == 0x422DE && kVmSchedulerFrameEnd == 0x422EE);
// The turn count addresses its cells from A5, which holds the expression table
// at every turn.
static_assert(kObjectTurnsLeft == kExpressionTable + 0x5B1C && res::kMaxObjects == kExpressionTable + 0x5ED0);

// The routine whose range holds the four dispatch tables, the exit and the
// start-up. A jump to a table's first byte (a code without a handler) is no
// instruction start and stops the game.
// range $41C12-$41F30
void vm_start() {
    switch (cpu.pc) {
    // vm_exit: the end statement of object 0 leaves the program here.
    AT(0x41EDC):  // BRA.W $40442
        cyc(10); JUMP(kSysShutdown);
    // vm_start, entered by the jump of the program entry.
    AT(0x41EE0):  // MOVE.L A7,$47860
        cyc(20); move_l(A{7}, Mem{kStartupSp});
    AT(0x41EE6):  // LEA $47D0E,A1
        cyc(12); cpu.a[1] = kStringAcc;
    AT(0x41EEC):  // MOVE.L #$48990,(A1)+
        cyc(20); move_l(kStringBuffers, Mem{cpu.a[1]}); cpu.a[1] += 4;
    AT(0x41EF2):  // MOVE.L #$48A90,(A1)+
        cyc(20); move_l(kStringBuffers + 0x100, Mem{cpu.a[1]}); cpu.a[1] += 4;
    AT(0x41EF8):  // MOVE.L #$48B90,(A1)
        cyc(20); move_l(kStringBuffers + 0x200, Mem{cpu.a[1]});
    AT(0x41EFE):  // MOVE.L #$485F8,$47CBC
        cyc(28); move_l(kDirtyList, Mem{kDirtyListEnd});
    AT(0x41F08):  // JSR $40010
        cyc(20); CALL(kSysStartup, 0x41F0E);
    AT(0x41F0E):  // JSR $40C4C
        cyc(20); CALL(kSndSlotsReset, 0x41F14);
    AT(0x41F14):  // JSR $46CAC
        cyc(20); CALL(res::kResLoadMain, 0x41F1A);
    AT(0x41F1A):  // LEA $41C12(PC),A2
        cyc(8); cpu.a[2] = kStatementTable;
    AT(0x41F1E):  // LEA $41DBE(PC),A5
        cyc(8); cpu.a[5] = kExpressionTable;
    AT(0x41F22):  // CLR.W D5
        cyc(4); move_w(0, D{5});
    AT(0x41F24):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(res::kObjectTable);
    AT(0x41F2A):  // BRA.W $41F42
        cyc(10); JUMP(kVmSchedulerTurn);
    BAD_ENTRY();
    }
}

// The scheduler: the next live object's turn, with its event, main and post
// runs; the frame routine when the list has ended.
// range $41F30-$4200A
void vm_next_object() {
    switch (cpu.pc) {
    AT(0x41F30):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(res::kObjectTable);
    AT(0x41F36):  // MOVE.W 4(A0,D5.W),D5
        cyc(14); move_w(mem_read16(indexed(A{0}, D{5}, 4)), D{5});
    AT(0x41F3A):  // BEQ.W $422DE (vm_scheduler_frame)
        cyc(10); if (cc_eq()) JUMP(kVmSchedulerFrame);
    AT(0x41F3E):  // BSR.W $41FF6 (the turn count)
        cyc(18); m68k_push32(0x41F42); GOTO(0x41FF6);
    // A turn; vm_start enters here for object 0.
    AT(0x41F42):  // MOVEA.L 0(A0,D5.W),A6
        cyc(18); cpu.a[6] = mem_read32(indexed(A{0}, D{5}));
    AT(0x41F46):  // CLR.B $47A4F
        cyc(20); move_b(0, Mem{kAllMatchesFlag});
    AT(0x41F4C):  // CLR.B $47A4E
        cyc(20); move_b(0, Mem{kMainPhase});
    AT(0x41F52):  // LEA $48990,A4
        cyc(12); cpu.a[4] = kValueStackTop;
    // Event run: an event pending, the event script on, and the script has one.
    AT(0x41F58):  // BTST #7,-$24(A6)
        cyc(16); btst(7, mem_read8(cpu.a[6] - 0x24));
    AT(0x41F5E):  // BEQ.S $41F90
        cyc(10); if (cc_eq()) GOTO(0x41F90);
    AT(0x41F60):  // BTST #1,-$24(A6)
        cyc(16); btst(1, mem_read8(cpu.a[6] - 0x24));
    AT(0x41F66):  // BNE.S $41F90
        cyc(10); if (cc_ne()) GOTO(0x41F90);
    AT(0x41F68):  // MOVEA.L -$14(A6),A3
        cyc(16); cpu.a[3] = mem_read32(cpu.a[6] - 0x14);
    AT(0x41F6C):  // LEA $0A(A3),A3
        cyc(8); cpu.a[3] += 0x0A;
    AT(0x41F70):  // MOVE.L (A3),D0
        cyc(12); move_l(mem_read32(cpu.a[3]), D{0});
    AT(0x41F72):  // BEQ.S $41F90
        cyc(10); if (cc_eq()) GOTO(0x41F90);
    AT(0x41F74):  // ADDA.L D0,A3
        cyc(8); cpu.a[3] += cpu.d[0];
    AT(0x41F76):  // MOVE.W -$0A(A6),D4
        cyc(12); move_w(mem_read16(cpu.a[6] - 0x0A), D{4});
    AT(0x41F7A):  // MOVE.W D4,$47A50
        cyc(16); move_w(D{4}, Mem{kEventStackBase});
    AT(0x41F80):  // JSR $496D2
        cyc(20); CALL(kSceneSaveObjectPosition, 0x41F86);
    AT(0x41F86):  // BSR.W $4200A
        cyc(18); CALL(kVmDispatch, 0x41F8A);
    AT(0x41F8A):  // JSR $496F6
        cyc(20); CALL(kSceneMoveObjectNodes, 0x41F90);
    // Main run, while the main script is not stopped, when its countdown expires.
    AT(0x41F90):  // TST.B -$04(A6)
        cyc(12); tst(mem_read8(cpu.a[6] - 0x04), 1);
    AT(0x41F94):  // BEQ.S $41F30
        cyc(10); if (cc_eq()) BACK_TO(0x41F30);
    AT(0x41F96):  // BPL.S $41F9E
        cyc(10); if (cc_pl()) GOTO(0x41F9E);
    AT(0x41F98):  // MOVE.B #1,-$04(A6)
        cyc(16); move_b(1, Mem{cpu.a[6] - 0x04});
    AT(0x41F9E):  // SUBQ.B #1,-$01(A6)
        cyc(16); sub_b(1, Mem{cpu.a[6] - 0x01});
    AT(0x41FA2):  // BNE.S $41F30
        cyc(10); if (cc_ne()) BACK_TO(0x41F30);
    AT(0x41FA4):  // JSR $496D2
        cyc(20); CALL(kSceneSaveObjectPosition, 0x41FAA);
    AT(0x41FAA):  // MOVEA.L -$08(A6),A3
        cyc(16); cpu.a[3] = mem_read32(cpu.a[6] - 0x08);
    AT(0x41FAE):  // MOVE.W -$0A(A6),D4
        cyc(12); move_w(mem_read16(cpu.a[6] - 0x0A), D{4});
    AT(0x41FB2):  // MOVE.B #1,$47A4E
        cyc(20); move_b(1, Mem{kMainPhase});
    AT(0x41FBA):  // BSR.W $4200A
        cyc(18); CALL(kVmDispatch, 0x41FBE);
    AT(0x41FBE):  // MOVE.W D4,-$0A(A6)
        cyc(12); move_w(D{4}, Mem{cpu.a[6] - 0x0A});
    AT(0x41FC2):  // MOVE.L A3,-$08(A6)
        cyc(16); move_l(A{3}, Mem{cpu.a[6] - 0x08});
    // Post run, when the script has one.
    AT(0x41FC6):  // MOVEA.L -$14(A6),A3
        cyc(16); cpu.a[3] = mem_read32(cpu.a[6] - 0x14);
    AT(0x41FCA):  // ADDQ.L #6,A3
        cyc(8); cpu.a[3] += 6;
    AT(0x41FCC):  // MOVE.L (A3),D0
        cyc(12); move_l(mem_read32(cpu.a[3]), D{0});
    AT(0x41FCE):  // BEQ.S $41FE6
        cyc(10); if (cc_eq()) GOTO(0x41FE6);
    AT(0x41FD0):  // CLR.B $47A4E
        cyc(20); move_b(0, Mem{kMainPhase});
    AT(0x41FD6):  // ADDA.L D0,A3
        cyc(8); cpu.a[3] += cpu.d[0];
    AT(0x41FD8):  // MOVE.W -$0A(A6),D4
        cyc(12); move_w(mem_read16(cpu.a[6] - 0x0A), D{4});
    AT(0x41FDC):  // MOVE.W D4,$47A50
        cyc(16); move_w(D{4}, Mem{kEventStackBase});
    AT(0x41FE2):  // BSR.W $4200A
        cyc(18); CALL(kVmDispatch, 0x41FE6);
    AT(0x41FE6):  // JSR $496F6
        cyc(20); CALL(kSceneMoveObjectNodes, 0x41FEC);
    AT(0x41FEC):  // MOVE.B -$02(A6),-$01(A6)
        cyc(20); move_b(mem_read8(cpu.a[6] - 0x02), Mem{cpu.a[6] - 0x01});
    AT(0x41FF2):  // BRA.W $41F30
        cyc(10); BACK_TO(0x41F30);
    // The turn count: one turn less before the list's end is tested. A pass
    // along a list that ends takes at most max_objects turns after the last
    // test, and one more for each object spawned in it; so the test comes
    // at most once every max_objects turns, and a list that comes back on
    // itself without reaching the end is found within twice that.
    AT(0x41FF6):  // SUBQ.W #1,$5B1C(A5) (object_turns_left)
        cyc(16); sub_w(1, Mem{cpu.a[5] + 0x5B1C});
    AT(0x41FFA):  // BCS.S $41FFE
        cyc(10); if (cc_cs()) GOTO(0x41FFE);
    AT(0x41FFC):  // RTS
        cyc(16); RTS();
    AT(0x41FFE):  // MOVE.W $5ED0(A5),$5B1C(A5) (max_objects into object_turns_left)
        cyc(20); move_w(mem_read16(cpu.a[5] + 0x5ED0), Mem{cpu.a[5] + 0x5B1C});
    AT(0x42004):  // BRA.W $41B7A (vm_check_object_list)
        cyc(10); JUMP(kVmCheckObjectList);
    BAD_ENTRY();
    }
}

// The scheduler's end of the live list: the frame routine, then object 0's
// turn.
// range $422DE-$422EE
void vm_scheduler_frame() {
    switch (cpu.pc) {
    AT(0x422DE):  // JSR $43500
        cyc(20); CALL(kSceneRenderFrame, 0x422E4);
    AT(0x422E4):  // BRA.W $41F42
        cyc(10); JUMP(kVmSchedulerTurn);
    BAD_ENTRY();
    }
}

// A live list that has not ended within as many links as the object table has
// entries: it comes back on itself (or has left the table for memory that
// does). The game stops, naming the table's size.
[[gnu::cold]] static void object_list_ring() {
    emu_fatal_error("The live object list does not end within the %u entries of the object table: it comes back on "
                    "itself.",
                    static_cast<unsigned>(mem_read16(res::kMaxObjects)));
}

// The live object list from object 0 followed for at most max_objects links
// (65,536 for a table of 0 entries, which no layout gives): a list that ends
// within them returns with A0 = object_table (the only register changed; as
// the MOVEA.L $47C82,A0 it stands in for at the start of the walks that follow
// the list), one that does not stops the game.
// range $41B7A-$41BA8
void vm_check_object_list() {
    switch (cpu.pc) {
    AT(0x41B7A):  // MOVEM.L D0-D1,-(A7)
        movem_push(reg_d(0) | reg_d(1));
    AT(0x41B7E):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(res::kObjectTable);
    AT(0x41B84):  // MOVE.W $47C8E,D1
        cyc(16); move_w(mem_read16(res::kMaxObjects), D{1});
    AT(0x41B8A):  // SUBQ.W #1,D1
        cyc(4); sub_w(1, D{1});
    AT(0x41B8C):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x41B8E):  // MOVE.W 4(A0,D0.W),D0
        cyc(14); move_w(mem_read16(indexed(A{0}, D{0}, 4)), D{0});
    AT(0x41B92):  // DBEQ D1,$41B8E
        cyc(10); if (dbcc(cc_eq(), D{1})) BACK_TO(0x41B8E);
    AT(0x41B96):  // BNE.S $41B9E
        cyc(10); if (cc_ne()) GOTO(0x41B9E);
    AT(0x41B98):  // MOVEM.L (A7)+,D0-D1
        movem_pop(reg_d(0) | reg_d(1));
    AT(0x41B9C):  // RTS
        cyc(16); RTS();
    AT(0x41B9E):  // ILLEGAL
        cyc(34); object_list_ring(); return;
    BAD_ENTRY();
    }
}

// The dispatch loop: one statement after another through the statement table.
// A byte past the table's last code goes to the table's first byte, the stop
// for a code without a handler.
// range $4200A-$4202A
void vm_dispatch() {
    switch (cpu.pc) {
    AT(0x4200A):  // PEA $4200A(PC)
        cyc(16); m68k_push32(0x4200A);
    AT(0x4200E):  // MOVEQ #0,D0
        cyc(4); cpu.d[0] = 0;  // its flags: overwritten by the compare
    AT(0x42010):  // MOVE.B (A3)+,D0
        cyc(8); set_byte(cpu.d[0], read8_postinc(A{3}));
    AT(0x42012):  // CMPI.B #$D5,D0
        cyc(8); cmp(kLastStatementCode, cpu.d[0], 1);
    AT(0x42016):  // BHI.S $42022
        cyc(10); if (cc_hi()) GOTO(0x42022);
    AT(0x42018):  // ADD.W D0,D0
        cyc(4); set_word(cpu.d[0], cpu.d[0] << 1);  // its flags: overwritten by the move
    AT(0x4201A):  // MOVE.W 0(A2,D0.W),D0
        cyc(14); move_w(mem_read16(indexed(A{2}, D{0})), D{0});
    AT(0x4201E):  // JMP 0(A2,D0.W)
        cyc(14); JUMP_RETURNING(indexed(A{2}, D{0}), 0x4200A);
    AT(0x42022):  // JMP (A2)
        cyc(8); JUMP_RETURNING(cpu.a[2], 0x4200A);
    BAD_ENTRY();
    }
}
