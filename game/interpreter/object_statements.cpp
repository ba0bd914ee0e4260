// Object and script statements: spawn (at the running object's place or at a
// collision shape's hotspot), kill, yield, return and yield, end, load and
// unload of scripts; and the test of an object id that kill and the event
// statements share.
#include "game/interpreter/statements.h"
#include "game/scripts/files.h"

// Each routine starts where the address plan puts it.
static_assert(kOpSpawn == 0x42794 && kOpSpawnEnd == 0x4281E);
static_assert(kOpKill == 0x4281E && kOpKillEnd == 0x42842);
static_assert(kOpEnd == 0x42842 && kOpEndEnd == 0x42852);
static_assert(kOpLoadScript == 0x42852 && kOpLoadScriptEnd == 0x42864);
static_assert(kOpUnloadScript == 0x42864 && kOpUnloadScriptEnd == 0x4286E);
static_assert(kOpUnloadScriptTail == 0x46B80 && kOpUnloadScriptTailEnd == 0x46BC0);
static_assert(kOpSpawnAtHotspot == 0x423D6 && kOpYield == 0x42476 && kOpReturnYield == 0x4247C);
static_assert(kVmEvalNext == 0x45EB8 && kVmStoreResult == 0x422EE && kVmExit == 0x41EDC);
static_assert(kCollReadHotspot == 0x43F78 && kQueryPoint == 0x47A56 && kViewList == 0x47CCC);
static_assert(res::kResFindScript == 0x47198 && res::kResNewObject == 0x472E2 && res::kResKillObject == 0x473F8 &&
              res::kResLoadScript == 0x46E64 && res::kResUnloadScript == 0x46FE6);
static_assert(res::kObjectTable == 0x47C82 && res::kMaxObjects == 0x47C8E);
// The out-of-line routines lie in the free space after ex_next_event.
static_assert(kExNextEventEnd <= kOpDivertEvent && kOpLoadScriptTailEnd <= kVmOtherBase);

// ---- Spawn -------------------------------------------------------------------------
// A new object of the script with the inline id, linked after the running one,
// at its position plus query_point, with its room, velocity, view and header
// bytes; its id (or -1 when the script is not loaded) through the store target.
// range $42794-$4281E
void op_spawn() {
    switch (cpu.pc) {
    AT(0x42794):  // CLR.L $47A56
        cyc(28); move_l(0, Mem{kQueryPoint});
    AT(0x4279A):  // CLR.W $47A5A
        cyc(20); move_w(0, Mem{kQueryPoint + 4});
    // spawn_at_hotspot goes on here with its own query_point.
    AT(0x427A0):  // MOVE.B (A3)+,D2
        cyc(8); move_b(read8_postinc(A{3}), D{2});
    AT(0x427A2):  // LSL.W #8,D2
        cyc(22); lsl_w(8, D{2});
    AT(0x427A4):  // MOVE.B (A3)+,D2
        cyc(8); move_b(read8_postinc(A{3}), D{2});
    AT(0x427A6):  // BSR.W $47198 (res_find_script)
        cyc(18); CALL(res::kResFindScript, 0x427AA);
    AT(0x427AA):  // BEQ.S $427B2
        cyc(10); if (cc_eq()) GOTO(0x427B2);
    AT(0x427AC):  // MOVEQ #-1,D7
        cyc(4); move_l(0xFFFFFFFFu, D{7});
    AT(0x427AE):  // BRA.W $422EE (vm_store_result)
        cyc(10); JUMP(kVmStoreResult);
    AT(0x427B2):  // BSR.W $472E2 (res_new_object)
        cyc(18); CALL(res::kResNewObject, 0x427B6);
    AT(0x427B6):  // MOVE.W D1,D7
        cyc(4); move_w(D{1}, D{7});
    AT(0x427B8):  // MOVE.L (A6),(A0)
        cyc(20); move_l(mem_read32(cpu.a[6]), Mem{cpu.a[0]});
    AT(0x427BA):  // MOVE.L 4(A6),4(A0)
        cyc(28); move_l(mem_read32(cpu.a[6] + 4), Mem{cpu.a[0] + 4});
    AT(0x427C0):  // MOVE.B 9(A6),9(A0)
        cyc(20); move_b(mem_read8(cpu.a[6] + kFieldVelocity), Mem{cpu.a[0] + kFieldVelocity});
    AT(0x427C6):  // MOVE.B $A(A6),$A(A0)
        cyc(20); move_b(mem_read8(cpu.a[6] + kFieldVelocity + 1), Mem{cpu.a[0] + kFieldVelocity + 1});
    AT(0x427CC):  // MOVE.B $B(A6),$B(A0)
        cyc(20); move_b(mem_read8(cpu.a[6] + kFieldVelocity + 2), Mem{cpu.a[0] + kFieldVelocity + 2});
    AT(0x427D2):  // MOVE.W -$0E(A6),-$28(A0)
        cyc(20); move_w(mem_read16(cpu.a[6] + kFieldObjectId), Mem{cpu.a[0] + kFieldParentId});
    AT(0x427D8):  // LEA $47A56,A1
        cyc(12); cpu.a[1] = kQueryPoint;
    AT(0x427DE):  // MOVE.W (A1)+,D0
        cyc(8); move_w(mem_read16(cpu.a[1]), D{0}); cpu.a[1] += 2;
    AT(0x427E0):  // ADD.W D0,(A0)
        cyc(12); add_w(D{0}, Mem{cpu.a[0]});
    AT(0x427E2):  // MOVE.W (A1)+,D0
        cyc(8); move_w(mem_read16(cpu.a[1]), D{0}); cpu.a[1] += 2;
    AT(0x427E4):  // ADD.W D0,2(A0)
        cyc(16); add_w(D{0}, Mem{cpu.a[0] + 2});
    AT(0x427E8):  // MOVE.W (A1),D0
        cyc(8); move_w(mem_read16(cpu.a[1]), D{0});
    AT(0x427EA):  // ADD.W D0,4(A0)
        cyc(16); add_w(D{0}, Mem{cpu.a[0] + 4});
    AT(0x427EE):  // MOVE.W -$16(A6),-$16(A0)
        cyc(20); move_w(mem_read16(cpu.a[6] + kFieldCurrentView), Mem{cpu.a[0] + kFieldCurrentView});
    AT(0x427F4):  // MOVE.W -$22(A6),-$22(A0)
        cyc(20); move_w(mem_read16(cpu.a[6] + kFieldHeaderBytes), Mem{cpu.a[0] + kFieldHeaderBytes});
    AT(0x427FA):  // MOVE.W -$0E(A0),-$2A(A0)
        cyc(20); move_w(mem_read16(cpu.a[0] + kFieldObjectId), Mem{cpu.a[0] + kFieldSpriteGroup});
    AT(0x42800):  // BRA.W $422EE (vm_store_result)
        cyc(10); JUMP(kVmStoreResult);
    BAD_ENTRY();
    }
}

// As spawn, placed at the hotspot of a collision shape of the running
// object's script: the offset becomes query_point.
// part of range $423D6-$42476
static void spawn_at_hotspot_own() {
    switch (cpu.pc) {
    AT(0x423D6):  // BSR.W $43F78 (coll_read_hotspot)
        cyc(18); CALL(kCollReadHotspot, 0x423DA);
    AT(0x423DA):  // LEA $47A56,A0
        cyc(12); cpu.a[0] = kQueryPoint;
    AT(0x423E0):  // MOVE.W D0,(A0)+
        cyc(8); move_w(D{0}, Mem{cpu.a[0]}); cpu.a[0] += 2;
    AT(0x423E2):  // MOVE.W D1,(A0)+
        cyc(8); move_w(D{1}, Mem{cpu.a[0]}); cpu.a[0] += 2;
    AT(0x423E4):  // MOVE.W D2,(A0)
        cyc(8); move_w(D{2}, Mem{cpu.a[0]});
    AT(0x423E6):  // BRA.W $427A0 (op_spawn, the script id)
        cyc(10); JUMP(kSpawnAfterQueryPoint);
    BAD_ENTRY();
    }
}

// ---- Kill --------------------------------------------------------------------------
// An id that names no live object, and object 0, are left alone. The running
// object's own id goes into the kill's self path, which ends the turn;
// after any other kill A6 is read again from the running object's entry, since
// its block may have moved down.
// range $4281E-$42842
void op_kill() {
    switch (cpu.pc) {
    AT(0x4281E):  // BSR.W $45EB8 (vm_eval_next)
        cyc(18); CALL(kVmEvalNext, 0x42822);
    AT(0x42822):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x42824):  // BLE.S $42840
        cyc(10); if (cc_le()) GOTO(0x42840);
    AT(0x42826):  // BSR.W $42726 (vm_object_record)
        cyc(18); CALL(kVmObjectRecord, 0x4282A);
    AT(0x4282A):  // BEQ.S $42840
        cyc(10); if (cc_eq()) GOTO(0x42840);
    AT(0x4282C):  // CMP.W D5,D0
        cyc(4); cmp_w(D{5}, D{0});
    AT(0x4282E):  // BEQ.W $473F8 (res_kill_object, the self path)
        cyc(10); if (cc_eq()) JUMP(res::kResKillObject);
    AT(0x42832):  // BSR.W $473F8 (res_kill_object)
        cyc(18); CALL(res::kResKillObject, 0x42836);
    AT(0x42836):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(res::kObjectTable);
    AT(0x4283C):  // MOVEA.L 0(A0,D5.W),A6
        cyc(18); cpu.a[6] = mem_read32(indexed(A{0}, D{5}));
    AT(0x42840):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// ---- Yield and return_yield ---------------------------------------------------------
// The run ends: the dispatch loop's return address goes, and the return lands
// in the scheduler.
// range $42476-$4247C
void op_yield() {
    switch (cpu.pc) {
    AT(0x42476):  // ADDQ.L #4,A7
        cyc(8); cpu.a[7] += 4;
    AT(0x42478):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A main run returns from its current call first; the next main run starts at
// the popped address. Other runs just end.
// range $4247C-$424BC
void op_return_yield() {
    switch (cpu.pc) {
    AT(0x4247C):  // TST.B $47A4E
        cyc(16); tst(mem_read8(kMainPhase), 1);
    AT(0x42482):  // BEQ.W $42476 (op_yield)
        cyc(10); if (cc_eq()) JUMP(kOpYield);
    AT(0x42486):  // BSR.W $420BE (op_return)
        cyc(18); CALL(kOpReturn, 0x4248A);
    AT(0x4248A):  // BRA.W $42476 (op_yield)
        cyc(10); JUMP(kOpYield);
    BAD_ENTRY();
    }
}

// ---- End ---------------------------------------------------------------------------
// Object 0 ends the program; any other object removes itself.
// range $42842-$42852
void op_end() {
    switch (cpu.pc) {
    AT(0x42842):  // TST.W D5
        cyc(4); tst(cpu.d[5], 2);
    AT(0x42844):  // BEQ.W $41EDC (vm_exit)
        cyc(10); if (cc_eq()) JUMP(kVmExit);
    AT(0x42848):  // MOVE.W D5,D0
        cyc(4); move_w(D{5}, D{0});
    AT(0x4284A):  // BRA.W $473F8 (res_kill_object, the self path)
        cyc(10); JUMP(res::kResKillObject);
    BAD_ENTRY();
    }
}

// ---- Load and unload --------------------------------------------------------------
// The loader takes the id and the inline name; the rest is out of line.
// range $42852-$42864
void op_load_script() {
    switch (cpu.pc) {
    AT(0x42852):  // MOVE.B (A3)+,D2
        cyc(8); move_b(read8_postinc(A{3}), D{2});
    AT(0x42854):  // LSL.W #8,D2
        cyc(22); lsl_w(8, D{2});
    AT(0x42856):  // MOVE.B (A3)+,D2
        cyc(8); move_b(read8_postinc(A{3}), D{2});
    AT(0x42858):  // MOVEA.L A3,A0
        cyc(4); cpu.a[0] = cpu.a[3];
    AT(0x4285A):  // BSR.W $46E64 (res_load_script)
        cyc(18); CALL(res::kResLoadScript, 0x4285E);
    AT(0x4285E):  // BRA.W $46C3C (op_load_script_tail)
        cyc(10); JUMP(kOpLoadScriptTail);
    BAD_ENTRY();
    }
}

// After the loader: D0 -1 says that a main file laid the memory out anew. Then
// nothing of the run is left to go on with: its two return addresses go, the
// active views (in the old object 0's variables) are forgotten, and the new
// object 0 has the next turn as after the start-up. Otherwise the name is
// skipped and the run goes on.
// range $46C3C-$46C5C
void op_load_script_tail() {
    switch (cpu.pc) {
    AT(0x46C3C):  // TST.L D0
        cyc(4); tst(cpu.d[0], 4);
    AT(0x46C3E):  // BNE.S $46C46
        cyc(10); if (cc_ne()) GOTO(0x46C46);
    AT(0x46C40):  // TST.B (A3)+
        cyc(8); tst(read8_postinc(A{3}), 1);
    AT(0x46C42):  // BNE.S $46C40
        cyc(10); if (cc_ne()) BACK_TO(0x46C40);
    AT(0x46C44):  // RTS
        cyc(16); RTS();
    AT(0x46C46):  // ADDQ.L #8,A7
        cyc(8); cpu.a[7] += 8;
    AT(0x46C48):  // CLR.W $47CCC
        cyc(20); move_w(0, Mem{kViewList});
    AT(0x46C4E):  // JMP $41F1A (vm_start: A2, A5, D5 := 0, object 0's turn)
        cyc(12); JUMP(kVmStartAfterLoad);
    BAD_ENTRY();
    }
}

// range $42864-$4286E
void op_unload_script() {
    switch (cpu.pc) {
    AT(0x42864):  // MOVE.B (A3)+,D2
        cyc(8); move_b(read8_postinc(A{3}), D{2});
    AT(0x42866):  // LSL.W #8,D2
        cyc(22); lsl_w(8, D{2});
    AT(0x42868):  // MOVE.B (A3)+,D2
        cyc(8); move_b(read8_postinc(A{3}), D{2});
    AT(0x4286A):  // BRA.W $46B80 (op_unload_script_tail)
        cyc(10); JUMP(kOpUnloadScriptTail);
    BAD_ENTRY();
    }
}

// The script that object 0 runs stays: object 0 is never killed, and the
// scheduler goes on with it, so its script must not move away under it.
// The unload lowers each object's return addresses from its stored stack
// index up; for the running object it must reach the live index D4 too, and
// a divert made in this event or post run lies below D4: so the stored index
// is lowered to the smaller of the two for the unload and put back after.
// The kills may move the running object's block: A6 is read again.
// range $46B80-$46BC0
void op_unload_script_tail() {
    switch (cpu.pc) {
    AT(0x46B80):  // MOVEA.L $47CAA,A0 (object 0's record)
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x46B86):  // CMP.W -$10(A0),D2
        cyc(12); cmp_w(mem_read16(cpu.a[0] + kFieldScriptId), D{2});
    AT(0x46B8A):  // BEQ.S $46BAE
        cyc(10); if (cc_eq()) GOTO(0x46BAE);
    AT(0x46B8C):  // MOVE.W -$0A(A6),-(A7)
        cyc(12); push_w(mem_read16(cpu.a[6] + kStackIndex), A{7});
    AT(0x46B90):  // CMP.W -$0A(A6),D4
        cyc(12); cmp_w(mem_read16(cpu.a[6] + kStackIndex), D{4});
    AT(0x46B94):  // BGE.S $46B9A
        cyc(10); if (cc_ge()) GOTO(0x46B9A);
    AT(0x46B96):  // MOVE.W D4,-$0A(A6)
        cyc(12); move_w(D{4}, Mem{cpu.a[6] + kStackIndex});
    AT(0x46B9A):  // BSR.W $46FE6 (res_unload_script)
        cyc(18); CALL(res::kResUnloadScript, 0x46B9E);
    AT(0x46B9E):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(res::kObjectTable);
    AT(0x46BA4):  // MOVEA.L 0(A0,D5.W),A6
        cyc(18); cpu.a[6] = mem_read32(indexed(A{0}, D{5}));
    AT(0x46BA8):  // MOVE.W (A7)+,-$0A(A6)
        cyc(16); move_w(pop_w(A{7}), Mem{cpu.a[6] + kStackIndex});
    AT(0x46BAC):  // RTS
        cyc(16); RTS();
    AT(0x46BAE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// op_spawn_at_hotspot's range holds, behind its own code, the marks and the
// byte budget of the resource conversion after a load (res_conversion_marks,
// from $423EA); each PC goes to the part that holds it.
// range $423D6-$42476
void op_spawn_at_hotspot() {
    if (cpu.pc >= kResMarkImage) res_conversion_marks();
    else spawn_at_hotspot_own();
}
