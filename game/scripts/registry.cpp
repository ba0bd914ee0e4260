// The script registry: the sorted table of loaded scripts, its binary search,
// the registration of a freshly loaded script, and the unload that closes the
// script's gap in script memory and lowers every pointer into the scripts
// that moved.
//
// Map. res_unload_script keeps to its range ($46FE6-$47198), but one step
// lies out of order: the cursor node's image slots, added after the routine
// was laid out, sit behind its return so that no other step moved; and the
// start of each walk of a view's chain is a subroutine out of line. PCs of
// the first and the last instruction:
//   $46FE6-$4715E  the unload: the scripts that stay, the lookup, the
//                  script's objects killed, its size, the gap closed, its
//                  registry entry removed, the scripts above lowered, the
//                  objects' script pointers and call stacks, the image slots
//                  of the chain nodes (each chain no further than the pool
//                  has nodes, counted in D7; the views no more than the
//                  global variables hold, counted in D5, with the steps from
//                  view to view out of line: BRA from $470F2 and $4714E);
//                  at the end of the views $47160; from $47154 the running
//                  bytecode pointer (A3), the registers back, RTS at $4715E
//   $47160-$47192  the cursor node's image slots (the cursor switched off
//                  when its image lay in the unloaded script); BRA $47154
//   $46C5C-$46C68  res_unload_chain_start, in the free room after
//                  op_load_script_tail: a chain's root and count, called at
//                  $47104
//   $43BE0-$43BF4  res_unload_views, in the free room after scene_bbox_grow:
//                  the first view ($43BE0) or the next ($43BE8); back to
//                  $470F6 for each view, to $47160 at the end
//   $42784-$4278A  res_unload_list_check, in the free room after
//                  op_deactivate_self: the registers for the script found,
//                  then BRA $41B7A (vm_check_object_list), called at $47002
// Stack: D0-D7/A0-A2/A4-A6 saved at $46FF6 and restored at $4715A (A3 comes
// back lowered); D1-D7/A0-A6 saved around each kill.
#include "game/platform/platform.h"
#include "game/scripts/files.h"
#include "game/scripts/scripts.h"
#include "machine/instr.h"
#include "machine/fatal.h"

// Each routine starts where the address plan puts it.
static_assert(kResUnloadScript == 0x46FE6 && kResUnloadScriptEnd == 0x47198);
static_assert(kResUnloadChainStart == 0x46C5C && kResUnloadChainStartEnd == 0x46C6C);
static_assert(kResUnloadViews == 0x43BE0 && kResUnloadViewsEnd == 0x43C00 && kResUnloadNextView == 0x43BE8);
static_assert(kResUnloadListCheck == 0x42784 && kResUnloadListCheckEnd == 0x42794);
static_assert(kVmCheckObjectList == 0x41B7A);
static_assert(kResFindScript == 0x47198 && kResFindScriptEnd == 0x471DE);
static_assert(kResRegisterScript == 0x4721A && kResRegisterScriptEnd == 0x472E2);

// Registers saved around the work: all but A3, which comes back lowered.
static constexpr uint16_t kUnloadSaved = 0x7FFF & ~reg_a(3);
// Saved around each kill: all but D0.
static constexpr uint16_t kKillSaved = 0x7FFE;

// The script's objects are killed first, while its header still describes
// their blocks; then the gap is closed and the pointers lowered.
// range $46FE6-$47198
void res_unload_script() {
    switch (cpu.pc) {
    // Script -1 and the running object's own script stay.
    AT(0x46FE6):  // CMPI.W #-1,D2
        cyc(8); cmp(0xFFFF, cpu.d[2], 2);
    AT(0x46FEA):  // BEQ.W $4715E
        cyc(10); if (cc_eq()) GOTO(0x4715E);
    AT(0x46FEE):  // CMP.W -$10(A6),D2
        cyc(12); cmp(mem_read16(cpu.a[6] + kObjScriptId), cpu.d[2], 2);
    AT(0x46FF2):  // BEQ.W $4715E
        cyc(10); if (cc_eq()) GOTO(0x4715E);
    AT(0x46FF6):  // MOVEM.L D0-D7/A0-A2/A4-A6,-(A7)
        movem_push(kUnloadSaved);
    AT(0x46FFA):  // BSR.W $47198 (res_find_script)
        cyc(18); CALL(kResFindScript, 0x46FFE);
    AT(0x46FFE):  // BNE.W $4715A
        cyc(10); if (cc_ne()) GOTO(0x4715A);
    // The script in A5, 4 x its registry index in A4, its id in D6; the live
    // list tested (res_unload_list_check), so that the walks along it below end.
    AT(0x47002):  // JSR $42784 (res_unload_list_check)
        cyc(20); CALL(kResUnloadListCheck, 0x47008);
    // Its objects, in live-list order from object 0's successor. D7 is the
    // entry before the one looked at.
    AT(0x47008):  // MOVEQ #0,D7
        cyc(4); move_l(0, D{7});
    AT(0x4700A):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(kObjectTable);
    AT(0x47010):  // MOVE.W 4(A0,D7.W),D0
        cyc(14); move_w(mem_read16(index_w(cpu.a[0], cpu.d[7], 4)), D{0});
    AT(0x47014):  // BEQ.S $47032
        cyc(10); if (cc_eq()) GOTO(0x47032);
    AT(0x47016):  // MOVEA.L 0(A0,D0.W),A2
        cyc(18); cpu.a[2] = mem_read32(index_w(cpu.a[0], cpu.d[0], 0));
    AT(0x4701A):  // CMP.W -$10(A2),D6
        cyc(12); cmp(mem_read16(cpu.a[2] + kObjScriptId), cpu.d[6], 2);
    AT(0x4701E):  // BNE.S $4702E
        cyc(10); if (cc_ne()) GOTO(0x4702E);
    AT(0x47020):  // MOVEM.L D1-D7/A0-A6,-(A7)
        movem_push(kKillSaved);
    AT(0x47024):  // BSR.W $473F8 (res_kill_object)
        cyc(18); CALL(kResKillObject, 0x47028);
    AT(0x47028):  // MOVEM.L (A7)+,D1-D7/A0-A6
        movem_pop(kKillSaved);
    AT(0x4702C):  // BRA.S $4700A
        cyc(10); BACK_TO(0x4700A);
    AT(0x4702E):  // MOVE.W D0,D7
        cyc(4); move_w(D{0}, D{7});
    AT(0x47030):  // BRA.S $4700A
        cyc(10); BACK_TO(0x4700A);
    // Its size: up to the next script above it, or to script_memory_end.
    AT(0x47032):  // MOVE.L $47C76,D3
        cyc(20); move_l(mem_read32(kScriptMemoryEnd), D{3});
    AT(0x47038):  // MOVEA.L $47C6E,A0
        cyc(20); cpu.a[0] = mem_read32(kScriptRegistry);
    AT(0x4703E):  // CMPA.L $47C7E,A0
        cyc(22); cmp(mem_read32(kScriptRegistryEnd), cpu.a[0], 4);
    AT(0x47044):  // BCC.S $47054
        cyc(10); if (cc_cc()) GOTO(0x47054);
    AT(0x47046):  // MOVE.L (A0)+,D1
        cyc(12); move_l(mem_read32(cpu.a[0]), D{1}); cpu.a[0] += 4;
    AT(0x47048):  // CMP.L A5,D1
        cyc(6); cmp(cpu.a[5], cpu.d[1], 4);
    AT(0x4704A):  // BLS.S $4703E
        cyc(10); if (cc_ls()) BACK_TO(0x4703E);
    AT(0x4704C):  // CMP.L D3,D1
        cyc(6); cmp(cpu.d[3], cpu.d[1], 4);
    AT(0x4704E):  // BCC.S $4703E
        cyc(10); if (cc_cc()) BACK_TO(0x4703E);
    AT(0x47050):  // MOVE.L D1,D3
        cyc(4); move_l(D{1}, D{3});
    AT(0x47052):  // BRA.S $4703E
        cyc(10); BACK_TO(0x4703E);
    AT(0x47054):  // MOVE.L D3,D4
        cyc(4); move_l(D{3}, D{4});
    AT(0x47056):  // SUB.L A5,D4
        cyc(8); sub_l(A{5}, D{4});
    // Close the gap.
    AT(0x47058):  // MOVEA.L A5,A2
        cyc(4); cpu.a[2] = cpu.a[5];
    AT(0x4705A):  // MOVEA.L D3,A0
        cyc(4); cpu.a[0] = cpu.d[3];
    AT(0x4705C):  // CMPA.L $47C76,A0
        cyc(22); cmp(mem_read32(kScriptMemoryEnd), cpu.a[0], 4);
    AT(0x47062):  // BCC.S $47068
        cyc(10); if (cc_cc()) GOTO(0x47068);
    AT(0x47064):  // MOVE.W (A0)+,(A2)+
        cyc(12); move_w(mem_read16(cpu.a[0]), Mem{cpu.a[2]}); cpu.a[0] += 2; cpu.a[2] += 2;
    AT(0x47066):  // BRA.S $4705C
        cyc(10); BACK_TO(0x4705C);
    AT(0x47068):  // SUB.L D4,$47C76
        cyc(28); sub_l(D{4}, Mem{kScriptMemoryEnd});
    // Its registry entry goes.
    AT(0x4706E):  // MOVEA.L $47C6E,A0
        cyc(20); cpu.a[0] = mem_read32(kScriptRegistry);
    AT(0x47074):  // ADDA.L A4,A0
        cyc(8); cpu.a[0] += cpu.a[4];
    AT(0x47076):  // LEA 4(A0),A2
        cyc(8); cpu.a[2] = cpu.a[0] + 4;
    AT(0x4707A):  // CMPA.L $47C7E,A2
        cyc(22); cmp(mem_read32(kScriptRegistryEnd), cpu.a[2], 4);
    AT(0x47080):  // BCC.S $47086
        cyc(10); if (cc_cc()) GOTO(0x47086);
    AT(0x47082):  // MOVE.L (A2)+,(A0)+
        cyc(20); move_l(mem_read32(cpu.a[2]), Mem{cpu.a[0]}); cpu.a[0] += 4; cpu.a[2] += 4;
    AT(0x47084):  // BRA.S $4707A
        cyc(10); BACK_TO(0x4707A);
    AT(0x47086):  // SUBQ.L #4,$47C7E
        cyc(28); sub_l(4, Mem{kScriptRegistryEnd});
    AT(0x4708C):  // SUBQ.W #1,$47C7C
        cyc(20); sub_w(1, Mem{kScriptCount});
    // The scripts above it come down.
    AT(0x47092):  // MOVEA.L $47C6E,A0
        cyc(20); cpu.a[0] = mem_read32(kScriptRegistry);
    AT(0x47098):  // CMPA.L $47C7E,A0
        cyc(22); cmp(mem_read32(kScriptRegistryEnd), cpu.a[0], 4);
    AT(0x4709E):  // BCC.S $470AC
        cyc(10); if (cc_cc()) GOTO(0x470AC);
    AT(0x470A0):  // MOVE.L (A0)+,D1
        cyc(12); move_l(mem_read32(cpu.a[0]), D{1}); cpu.a[0] += 4;
    AT(0x470A2):  // CMP.L A5,D1
        cyc(6); cmp(cpu.a[5], cpu.d[1], 4);
    AT(0x470A4):  // BLS.S $47098
        cyc(10); if (cc_ls()) BACK_TO(0x47098);
    AT(0x470A6):  // SUB.L D4,-4(A0)
        cyc(24); sub_l(D{4}, Mem{cpu.a[0] - 4});
    AT(0x470AA):  // BRA.S $47098
        cyc(10); BACK_TO(0x47098);
    // The objects of moved scripts: their script pointers and call stacks.
    AT(0x470AC):  // MOVEQ #0,D7
        cyc(4); move_l(0, D{7});
    AT(0x470AE):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(kObjectTable);
    AT(0x470B4):  // MOVE.W 4(A0,D7.W),D7
        cyc(14); move_w(mem_read16(index_w(cpu.a[0], cpu.d[7], 4)), D{7});
    AT(0x470B8):  // BEQ.S $470EE
        cyc(10); if (cc_eq()) GOTO(0x470EE);
    AT(0x470BA):  // MOVEA.L 0(A0,D7.W),A2
        cyc(18); cpu.a[2] = mem_read32(index_w(cpu.a[0], cpu.d[7], 0));
    AT(0x470BE):  // MOVE.L -$14(A2),D1
        cyc(16); move_l(mem_read32(cpu.a[2] + kObjScriptHeader), D{1});
    AT(0x470C2):  // CMP.L A5,D1
        cyc(6); cmp(cpu.a[5], cpu.d[1], 4);
    AT(0x470C4):  // BLT.S $470AE
        cyc(10); if (cc_lt()) BACK_TO(0x470AE);
    AT(0x470C6):  // SUB.L D4,-$14(A2)
        cyc(24); sub_l(D{4}, Mem{cpu.a[2] + kObjScriptHeader});
    AT(0x470CA):  // SUB.L D4,-8(A2)
        cyc(24); sub_l(D{4}, Mem{cpu.a[2] + kObjMainPc});
    AT(0x470CE):  // MOVEA.L -$14(A2),A0
        cyc(16); cpu.a[0] = mem_read32(cpu.a[2] + kObjScriptHeader);
    AT(0x470D2):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x470D4):  // MOVE.W $16(A0),D1
        cyc(12); move_w(mem_read16(cpu.a[0] + kShEventQueueSize), D{1});
    AT(0x470D8):  // MOVEA.L A2,A1
        cyc(4); cpu.a[1] = cpu.a[2];
    AT(0x470DA):  // SUBA.L D1,A1
        cyc(8); cpu.a[1] -= cpu.d[1];
    AT(0x470DC):  // LEA -50(A1),A1 (the stack's highest long)
        cyc(8); cpu.a[1] -= kObjFixedBytes + 4;
    AT(0x470E0):  // MOVEA.L A2,A0
        cyc(4); cpu.a[0] = cpu.a[2];
    AT(0x470E2):  // ADDA.W -$0A(A2),A0
        cyc(12); cpu.a[0] += sext16(mem_read16(cpu.a[2] + kObjStackIndex));
    AT(0x470E6):  // CMPA.L A1,A0
        cyc(6); cmp(cpu.a[1], cpu.a[0], 4);
    AT(0x470E8):  // BHI.S $470AE
        cyc(10); if (cc_hi()) BACK_TO(0x470AE);
    AT(0x470EA):  // SUB.L D4,(A0)+
        cyc(20); sub_l(D{4}, Mem{cpu.a[0]}); cpu.a[0] += 4;
    AT(0x470EC):  // BRA.S $470E6
        cyc(10); BACK_TO(0x470E6);
    // The image slots of the nodes in the active views' chains, no more views
    // than the global variables hold (D5; res_unload_views takes the steps
    // from view to view).
    AT(0x470EE):  // MOVE.W #683,D5
        cyc(8); move_w(kMaxViews, D{5});
    AT(0x470F2):  // BRA.W res_unload_views (the first view)
        cyc(10); JUMP(kResUnloadViews);
    AT(0x470F6):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(kGlobalVars);
    AT(0x470FC):  // ADDA.W D0,A0
        cyc(8); cpu.a[0] += sext16(cpu.d[0]);
    AT(0x470FE):  // MOVEA.L $47C9C,A1
        cyc(20); cpu.a[1] = mem_read32(kSpritePool);
    AT(0x47104):  // BSR.W res_unload_chain_start (D1 := the root, D7 := the count)
        cyc(18); CALL(kResUnloadChainStart, 0x47108);
    AT(0x47108):  // MOVE.W 6(A1,D1.W),D1
        cyc(14); move_w(mem_read16(index_w(cpu.a[1], cpu.d[1], kSpriteNodeNextInView)), D{1});
    AT(0x4710C):  // BEQ.S $4714E
        cyc(10); if (cc_eq()) GOTO(0x4714E);
    AT(0x4710E):  // LEA 0(A1,D1.W),A2
        cyc(12); cpu.a[2] = index_w(cpu.a[1], cpu.d[1], 0);
    AT(0x47112):  // MOVE.L 8(A2),D2
        cyc(16); move_l(mem_read32(cpu.a[2] + kSpriteNodeDrawnImage), D{2});
    AT(0x47116):  // ANDI.L #$FFFFFF,D2
        cyc(16); move_l(cpu.d[2] & 0xFFFFFF, D{2});
    AT(0x4711C):  // CMP.L A5,D2
        cyc(6); cmp(cpu.a[5], cpu.d[2], 4);
    AT(0x4711E):  // BLS.S $4712C
        cyc(10); if (cc_ls()) GOTO(0x4712C);
    AT(0x47120):  // MOVE.B 8(A2),D3 (the mirror flag stays)
        cyc(12); move_b(mem_read8(cpu.a[2] + kSpriteNodeDrawnImage), D{3});
    AT(0x47124):  // SUB.L D4,8(A2)
        cyc(24); sub_l(D{4}, Mem{cpu.a[2] + kSpriteNodeDrawnImage});
    AT(0x47128):  // MOVE.B D3,8(A2)
        cyc(12); move_b(D{3}, Mem{cpu.a[2] + kSpriteNodeDrawnImage});
    AT(0x4712C):  // MOVE.L $12(A2),D2
        cyc(16); move_l(mem_read32(cpu.a[2] + kSpriteNodeImage), D{2});
    AT(0x47130):  // ANDI.L #$FFFFFF,D2
        cyc(16); move_l(cpu.d[2] & 0xFFFFFF, D{2});
    AT(0x47136):  // CMP.L A5,D2
        cyc(6); cmp(cpu.a[5], cpu.d[2], 4);
    AT(0x47138):  // BLS.S $47146
        cyc(10); if (cc_ls()) GOTO(0x47146);
    AT(0x4713A):  // MOVE.B $12(A2),D3
        cyc(12); move_b(mem_read8(cpu.a[2] + kSpriteNodeImage), D{3});
    AT(0x4713E):  // SUB.L D4,$12(A2)
        cyc(24); sub_l(D{4}, Mem{cpu.a[2] + kSpriteNodeImage});
    AT(0x47142):  // MOVE.B D3,$12(A2)
        cyc(12); move_b(D{3}, Mem{cpu.a[2] + kSpriteNodeImage});
    AT(0x47146):  // MOVE.W 6(A2),D1
        cyc(12); move_w(mem_read16(cpu.a[2] + kSpriteNodeNextInView), D{1});
    AT(0x4714A):  // DBF D7,$4710C (the flags stay those of the MOVE)
        cyc(10); if (dbf(D{7})) BACK_TO(0x4710C);
    AT(0x4714E):  // BRA.W res_unload_views (the next view)
        cyc(10); JUMP(kResUnloadNextView);
    // The running bytecode pointer.
    AT(0x47154):  // CMPA.L A5,A3
        cyc(6); cmp(cpu.a[5], cpu.a[3], 4);
    AT(0x47156):  // BLT.S $4715A
        cyc(10); if (cc_lt()) GOTO(0x4715A);
    AT(0x47158):  // SUBA.L D4,A3
        cyc(8); cpu.a[3] -= cpu.d[4];
    AT(0x4715A):  // MOVEM.L (A7)+,D0-D7/A0-A2/A4-A6
        movem_pop(kUnloadSaved);
    AT(0x4715E):  // RTS
        cyc(16); RTS();
    // The cursor node's image slots, lowered like a chain node's; when its
    // image lay in the unloaded script the cursor is switched off, so that it
    // never draws from memory that no longer holds the image.
    AT(0x47160):  // MOVEA.L $47C9C,A1
        cyc(20); cpu.a[1] = mem_read32(kSpritePool);
    AT(0x47166):  // ADDA.W $47CA6,A1
        cyc(20); cpu.a[1] += sext16(mem_read16(kCursorNode));
    AT(0x4716C):  // MOVE.L A5,D1
        cyc(4); move_l(A{5}, D{1});
    AT(0x4716E):  // ADD.L D4,D1 (the end of the unloaded script)
        cyc(8); cpu.d[1] += cpu.d[4];
    AT(0x47170):  // MOVE.L $12(A1),D2
        cyc(16); move_l(mem_read32(cpu.a[1] + kSpriteNodeImage), D{2});
    AT(0x47174):  // CMP.L A5,D2
        cyc(6); cmp(cpu.a[5], cpu.d[2], 4);
    AT(0x47176):  // BLS.S $47186
        cyc(10); if (cc_ls()) GOTO(0x47186);
    AT(0x47178):  // CMP.L D1,D2
        cyc(6); cmp(cpu.d[1], cpu.d[2], 4);
    AT(0x4717A):  // BCC.S $47182
        cyc(10); if (!cpu.flag_c) GOTO(0x47182);
    AT(0x4717C):  // CLR.B $47CA8
        cyc(20); mem_write8(kCursorEnabled, 0); m68k_flags_logic(0, 1);
    AT(0x47182):  // SUB.L D4,$12(A1)
        cyc(24); sub_l(D{4}, Mem{cpu.a[1] + kSpriteNodeImage});
    AT(0x47186):  // MOVE.L 8(A1),D2
        cyc(16); move_l(mem_read32(cpu.a[1] + kSpriteNodeDrawnImage), D{2});
    AT(0x4718A):  // CMP.L A5,D2
        cyc(6); cmp(cpu.a[5], cpu.d[2], 4);
    AT(0x4718C):  // BLS.S $47192
        cyc(10); if (cc_ls()) GOTO(0x47192);
    AT(0x4718E):  // SUB.L D4,8(A1)
        cyc(24); sub_l(D{4}, Mem{cpu.a[1] + kSpriteNodeDrawnImage});
    AT(0x47192):  // BRA.S $47154
        cyc(10); BACK_TO(0x47154);
    BAD_ENTRY();
    }
}

// res_unload_chain_start, out of line: the start of the unload's walk of the
// chain of the view at A0: D1 := its root node, D7 := the pool's nodes - 1
// (for DBF; the laid-out count at $4800C plus 3), so that a chain that comes
// back on itself ends there.
// range $46C5C-$46C6C
void res_unload_chain_start() {
    switch (cpu.pc) {
    AT(0x46C5C):  // MOVE.W 2(A0),D1
        cyc(12); move_w(mem_read16(cpu.a[0] + kViewRootNode), D{1});
    AT(0x46C60):  // MOVE.W $4800C,D7
        cyc(16); move_w(mem_read16(kMainFileHeader + 0x0E), D{7});
    AT(0x46C66):  // ADDQ.W #2,D7
        cyc(4); add_w(2, D{7});
    AT(0x46C68):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// res_unload_views, out of line: the unload's steps along view_list. Entered
// at its start for the first view and at kResUnloadNextView for the one after
// the view at A0: at the end of the list, on to the cursor's slots; else the
// view while D5 lasts. A list that goes on past the views the global
// variables hold has come back on itself: the game stops.
// range $43BE0-$43C00
void res_unload_views() {
    switch (cpu.pc) {
    AT(0x43BE0):  // MOVE.W $47CCC,D0
        cyc(16); move_w(mem_read16(kViewList), D{0});
    AT(0x43BE6):  // BRA.S $43BEC
        cyc(10); GOTO(0x43BEC);
    AT(0x43BE8):  // MOVE.W 4(A0),D0
        cyc(12); move_w(mem_read16(cpu.a[0] + kViewNextView), D{0});
    AT(0x43BEC):  // BEQ.W $47160 (the cursor)
        cyc(10); if (cc_eq()) JUMP(kResUnloadCursor);
    AT(0x43BF0):  // DBF D5,$470F6 (the view)
        cyc(10); if (dbf(D{5})) JUMP(kResUnloadView);
    AT(0x43BF4):  // BRA.W scene_view_ring_stop
        cyc(10); JUMP(kSceneViewRingStop);
    BAD_ENTRY();
    }
}

// res_unload_list_check, out of line: the unload's registers for the script
// res_find_script found (A5 := the script, A4 := 4 x its registry index, D6 :=
// its id), then vm_check_object_list, which stops the game on a live list
// that comes back on itself and otherwise returns to the unload with A0 :=
// object_table.
// range $42784-$42794
void res_unload_list_check() {
    switch (cpu.pc) {
    AT(0x42784):  // MOVEA.L A1,A5
        cyc(4); cpu.a[5] = cpu.a[1];
    AT(0x42786):  // MOVEA.L D0,A4 (4 x its registry index)
        cyc(4); cpu.a[4] = cpu.d[0];
    AT(0x42788):  // MOVE.W D2,D6
        cyc(4); move_w(D{2}, D{6});
    AT(0x4278A):  // BRA.W $41B7A (vm_check_object_list)
        cyc(10); JUMP(kVmCheckObjectList);
    BAD_ENTRY();
    }
}

// range $47198-$471DE
void res_find_script() {
    switch (cpu.pc) {
    AT(0x47198):  // MOVEM.L D1/D3-D4,-(A7)
        movem_push(reg_d(1) | reg_d(3) | reg_d(4));
    AT(0x4719C):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x4719E):  // MOVE.W $47C7C,D3
        cyc(16); move_w(mem_read16(kScriptCount), D{3});
    AT(0x471A4):  // SUBQ.W #1,D3
        cyc(4); sub_w(1, D{3});
    AT(0x471A6):  // CMP.W D1,D3
        cyc(4); cmp(cpu.d[1], cpu.d[3], 2);
    AT(0x471A8):  // BLT.S $471D2
        cyc(10); if (cc_lt()) GOTO(0x471D2);
    AT(0x471AA):  // MOVE.W D1,D4
        cyc(4); move_w(D{1}, D{4});
    AT(0x471AC):  // ADD.W D3,D4
        cyc(4); add_w(D{3}, D{4});
    AT(0x471AE):  // LSR.W #1,D4
        cyc(8); set_word(cpu.d[4], m68k_shift_right(cpu.d[4], 1, 2));
    AT(0x471B0):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x471B2):  // MOVE.W D4,D0
        cyc(4); move_w(D{4}, D{0});
    AT(0x471B4):  // LSL.L #2,D0
        cyc(12); lsl_l(2, D{0});
    AT(0x471B6):  // MOVEA.L $47C6E,A1
        cyc(20); cpu.a[1] = mem_read32(kScriptRegistry);
    AT(0x471BC):  // MOVEA.L 0(A1,D0.L),A1
        cyc(18); cpu.a[1] = mem_read32(cpu.a[1] + cpu.d[0]);
    AT(0x471C0):  // CMP.W (A1),D2
        cyc(8); cmp(mem_read16(cpu.a[1]), cpu.d[2], 2);
    AT(0x471C2):  // BEQ.S $471D2
        cyc(10); if (cc_eq()) GOTO(0x471D2);
    AT(0x471C4):  // BHI.S $471CC
        cyc(10); if (cc_hi()) GOTO(0x471CC);
    AT(0x471C6):  // MOVE.W D4,D3
        cyc(4); move_w(D{4}, D{3});
    AT(0x471C8):  // SUBQ.W #1,D3
        cyc(4); sub_w(1, D{3});
    AT(0x471CA):  // BRA.S $471A6
        cyc(10); BACK_TO(0x471A6);
    AT(0x471CC):  // MOVE.W D4,D1
        cyc(4); move_w(D{4}, D{1});
    AT(0x471CE):  // ADDQ.W #1,D1
        cyc(4); add_w(1, D{1});
    AT(0x471D0):  // BRA.S $471A6
        cyc(10); BACK_TO(0x471A6);
    AT(0x471D2):  // MOVEM.L (A7)+,D1/D3-D4 (Z from the search)
        movem_pop(reg_d(1) | reg_d(3) | reg_d(4));
    AT(0x471D6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A script whose objects' variable areas could not hold their fixed fields
// (an odd size, or one below kMinVarsSize): the game stops, naming it. A1 =
// the script.
[[gnu::cold]] static void vars_size_refused() {
    emu_fatal_error("Script %u gives its objects a variable area of %u bytes; it must be even and at least %u.",
                    static_cast<unsigned>(mem_read16(cpu.a[1] + kShScriptId)),
                    static_cast<unsigned>(mem_read16(cpu.a[1] + kShVarsSize)), static_cast<unsigned>(kMinVarsSize));
}

// A1 = the new script at script_memory_end, D1 = its size: registered in
// order of its id, then its images and samples converted.
// range $4721A-$472E2
void res_register_script() {
    switch (cpu.pc) {
    // Its objects' variable areas must hold their fixed fields: an odd size,
    // or one below 14, stops the game before anything is registered.
    AT(0x4721A):  // MOVE.W $14(A1),D0
        cyc(12); move_w(mem_read16(cpu.a[1] + kShVarsSize), D{0});
    AT(0x4721E):  // CMPI.W #14,D0
        cyc(8); cmp(kMinVarsSize, cpu.d[0], 2);
    AT(0x47222):  // BCS.S $472CA
        cyc(10); if (cc_cs()) GOTO(0x472CA);
    AT(0x47224):  // BTST #0,D0
        cyc(10); btst(0, cpu.d[0]);
    AT(0x47228):  // BNE.S $472CA
        cyc(10); if (cc_ne()) GOTO(0x472CA);
    AT(0x4722A):  // ADDQ.L #1,D1
        cyc(8); add_l(1, D{1});
    AT(0x4722C):  // ANDI.B #$FE,D1
        cyc(8); set_byte(cpu.d[1], cpu.d[1] & 0xFE); m68k_flags_logic(cpu.d[1], 1);
    AT(0x47230):  // ADD.L D1,$47C76
        cyc(28); add_l(D{1}, Mem{kScriptMemoryEnd});
    AT(0x47236):  // MOVE.L $47C76,D0
        cyc(20); move_l(mem_read32(kScriptMemoryEnd), D{0});
    AT(0x4723C):  // CMP.L $47C44,D0
        cyc(22); cmp(mem_read32(kWorkAreaEnd), cpu.d[0], 4);
    AT(0x47242):  // BHI.S $472B4
        cyc(10); if (cc_hi()) GOTO(0x472B4);
    AT(0x47244):  // MOVE.W $47C7C,D0
        cyc(16); move_w(mem_read16(kScriptCount), D{0});
    AT(0x4724A):  // CMP.W $47C7A,D0
        cyc(16); cmp(mem_read16(kMaxScripts), cpu.d[0], 2);
    AT(0x47250):  // BCC.S $472BE
        cyc(10); if (cc_cc()) GOTO(0x472BE);
    // The first entry whose script's id is not below the new one's.
    AT(0x47252):  // MOVE.L A2,-(A7)
        cyc(12); m68k_push32(cpu.a[2]);
    AT(0x47254):  // MOVEA.L $47C6E,A0
        cyc(20); cpu.a[0] = mem_read32(kScriptRegistry);
    AT(0x4725A):  // CMPA.L $47C7E,A0
        cyc(22); cmp(mem_read32(kScriptRegistryEnd), cpu.a[0], 4);
    AT(0x47260):  // BCC.S $4727C
        cyc(10); if (cc_cc()) GOTO(0x4727C);
    AT(0x47262):  // MOVEA.L (A0)+,A2
        cyc(12); cpu.a[2] = mem_read32(cpu.a[0]); cpu.a[0] += 4;
    AT(0x47264):  // MOVE.W (A2),D0
        cyc(8); move_w(mem_read16(cpu.a[2]), D{0});
    AT(0x47266):  // CMP.W (A1),D0
        cyc(8); cmp(mem_read16(cpu.a[1]), cpu.d[0], 2);
    AT(0x47268):  // BCS.S $4725A
        cyc(10); if (cc_cs()) BACK_TO(0x4725A);
    AT(0x4726A):  // SUBQ.L #4,A0
        cyc(8); cpu.a[0] -= 4;
    // The entries from there on move up one place.
    AT(0x4726C):  // MOVEA.L $47C7E,A2
        cyc(20); cpu.a[2] = mem_read32(kScriptRegistryEnd);
    AT(0x47272):  // CMPA.L A0,A2
        cyc(6); cmp(cpu.a[0], cpu.a[2], 4);
    AT(0x47274):  // BLS.S $4727C
        cyc(10); if (cc_ls()) GOTO(0x4727C);
    AT(0x47276):  // MOVE.L -(A2),4(A2)
        cyc(26); cpu.a[2] -= 4; move_l(mem_read32(cpu.a[2]), Mem{cpu.a[2] + 4});
    AT(0x4727A):  // BRA.S $47272
        cyc(10); BACK_TO(0x47272);
    AT(0x4727C):  // MOVE.L A1,(A0)
        cyc(12); move_l(A{1}, Mem{cpu.a[0]});
    AT(0x4727E):  // ADDQ.L #4,$47C7E
        cyc(28); add_l(4, Mem{kScriptRegistryEnd});
    AT(0x47284):  // ADDQ.W #1,$47C7C
        cyc(20); add_w(1, Mem{kScriptCount});
    AT(0x4728A):  // MOVEA.L (A7)+,A2
        cyc(12); cpu.a[2] = m68k_pop32();
    // Its images and samples into the forms the game draws and plays.
    AT(0x4728C):  // JSR $40D76 (res_convert_images)
        cyc(20); CALL(kResConvertImages, 0x47292);
    AT(0x47292):  // JSR $40C9E (res_unpack_samples)
        cyc(20); CALL(kResUnpackSamples, 0x47298);
    AT(0x47298):  // MOVE.B $47CA9,D0
        cyc(20); move_b(mem_read8(kDisplayKind), D{0});
    AT(0x4729E):  // BEQ.S $472B2
        cyc(10); if (cc_eq()) GOTO(0x472B2);
    AT(0x472A0):  // CMPI.B #4,D0
        cyc(8); cmp(4, cpu.d[0], 1);
    AT(0x472A4):  // BEQ.S $472B2
        cyc(10); if (cc_eq()) GOTO(0x472B2);
    AT(0x472A6):  // CMPI.B #5,D0
        cyc(8); cmp(5, cpu.d[0], 1);
    AT(0x472AA):  // BHI.S $472B2
        cyc(10); if (cc_hi()) GOTO(0x472B2);
    AT(0x472AC):  // JSR $40C9C (sys_script_loaded_hook)
        cyc(20); CALL(kSysScriptLoadedHook, 0x472B2);
    AT(0x472B2):  // RTS
        cyc(16); RTS();
    AT(0x472B4):  // MOVE.W #11,D0
        cyc(8); move_w(kErrScriptMemoryFull, D{0});
    AT(0x472B8):  // JSR $47848 (res_fatal_error)
        cyc(20); CALL(kResFatalError, 0x472BE);
    AT(0x472BE):  // MOVE.W #19,D0
        cyc(8); move_w(kErrRegistryFull, D{0});
    AT(0x472C2):  // JSR $47848 (res_fatal_error)
        cyc(20); CALL_OUT(kResFatalError, 0x472C8);
    AT(0x472CA):  // ILLEGAL
        cyc(34); vars_size_refused(); return;
    BAD_ENTRY();
    }
}
