// The object table and the object pool: the table's set-up, the creation of
// an object from its script's header, and the kill that closes the object's
// block in the pool at once. The fatal error trap.
#include "game/scripts/files.h"
#include "game/scripts/scripts.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kResInitObjectTable == 0x471DE && kResInitObjectTableEnd == 0x4721A);
static_assert(kResNewObject == 0x472E2 && kResNewObjectEnd == 0x47318);
static_assert(kResCreateObject == 0x47318 && kResCreateObjectEnd == 0x473F8);
static_assert(kResKillObject == 0x473F8 && kResKillObjectEnd == 0x474AE);
static_assert(kResFatalError == 0x47848 && kResFatalErrorEnd == 0x47860);

// range $471DE-$4721A
void res_init_object_table() {
    switch (cpu.pc) {
    AT(0x471DE):  // MOVEM.L D0-D1/A0,-(A7)
        movem_push(reg_d(0) | reg_d(1) | reg_a(0));
    AT(0x471E2):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(kObjectTable);
    AT(0x471E8):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x471EA):  // MOVE.W $47C8E,D1
        cyc(16); move_w(mem_read16(kMaxObjects), D{1});
    AT(0x471F0):  // BRA.S $471F8
        cyc(10); GOTO(0x471F8);
    AT(0x471F2):  // CLR.L (A0)+
        cyc(20); move_l(0, Mem{cpu.a[0]}); cpu.a[0] += 4;
    AT(0x471F4):  // ADDQ.W #6,D0
        cyc(4); add_w(kObjectEntrySize, D{0});
    AT(0x471F6):  // MOVE.W D0,(A0)+
        cyc(8); move_w(D{0}, Mem{cpu.a[0]}); cpu.a[0] += 2;
    AT(0x471F8):  // DBF D1,$471F2
        cyc(10); if (dbf(D{1})) BACK_TO(0x471F2);
    // Object 0 alone in the live list; the free list from entry 6.
    AT(0x471FC):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(kObjectTable);
    AT(0x47202):  // CLR.W 4(A0)
        cyc(16); move_w(0, Mem{cpu.a[0] + 4});
    AT(0x47206):  // MOVE.L #$10006,$47C90 (object_count 1, free_object_entry 6)
        cyc(28); move_l(0x00010006, Mem{kObjectCount});
    AT(0x47210):  // MOVEM.L (A7)+,D0-D1/A0
        movem_pop(reg_d(0) | reg_d(1) | reg_a(0));
    AT(0x47214):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Takes the free list's head and links it in after object D5, then falls
// through into res_create_object.
// range $472E2-$47318
void res_new_object() {
    switch (cpu.pc) {
    AT(0x472E2):  // MOVE.W $47C90,D0
        cyc(16); move_w(mem_read16(kObjectCount), D{0});
    AT(0x472E8):  // CMP.W $47C8E,D0
        cyc(16); cmp(mem_read16(kMaxObjects), cpu.d[0], 2);
    AT(0x472EE):  // BCC.W $473EC
        cyc(10); if (cc_cc()) JUMP(kResNewObjectTableFull);
    AT(0x472F2):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(kObjectTable);
    AT(0x472F8):  // MOVE.W $47C92,D1
        cyc(16); move_w(mem_read16(kFreeObjectEntry), D{1});
    AT(0x472FE):  // MOVE.W 4(A0,D1.W),D2
        cyc(14); move_w(mem_read16(index_w(cpu.a[0], cpu.d[1], 4)), D{2});
    AT(0x47302):  // MOVE.W 4(A0,D5.W),4(A0,D1.W)
        cyc(24); move_w(mem_read16(index_w(cpu.a[0], cpu.d[5], 4)), Mem{index_w(cpu.a[0], cpu.d[1], 4)});
    AT(0x47308):  // MOVE.W D1,4(A0,D5.W)
        cyc(14); move_w(D{1}, Mem{index_w(cpu.a[0], cpu.d[5], 4)});
    AT(0x4730C):  // MOVE.W D2,$47C92
        cyc(16); move_w(D{2}, Mem{kFreeObjectEntry});
    AT(0x47312):  // ADDQ.W #1,$47C90
        cyc(20); add_w(1, Mem{kObjectCount});
        JUMP(kResCreateObject);
    BAD_ENTRY();
    }
}

// The block: call stack, event queue, 46 fixed bytes, then the variables
// from the record on. Sizes are taken as unsigned words.
// range $47318-$473F8
void res_create_object() {
    switch (cpu.pc) {
    AT(0x47318):  // MOVEA.L $47C8A,A0
        cyc(20); cpu.a[0] = mem_read32(kObjectPoolTop);
    AT(0x4731E):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x47320):  // MOVE.W $12(A1),D0
        cyc(12); move_w(mem_read16(cpu.a[1] + kShStackSize), D{0});
    AT(0x47324):  // ADDA.L D0,A0
        cyc(8); cpu.a[0] += cpu.d[0];
    AT(0x47326):  // MOVE.W $16(A1),D0
        cyc(12); move_w(mem_read16(cpu.a[1] + kShEventQueueSize), D{0});
    AT(0x4732A):  // ADDA.L D0,A0
        cyc(8); cpu.a[0] += cpu.d[0];
    AT(0x4732C):  // LEA 46(A0),A0
        cyc(8); cpu.a[0] += kObjFixedBytes;
    AT(0x47330):  // MOVE.L A0,D2
        cyc(4); move_l(A{0}, D{2});
    AT(0x47332):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(kObjectTable);
    AT(0x47338):  // MOVE.L D2,0(A0,D1.W)
        cyc(18); move_l(D{2}, Mem{index_w(cpu.a[0], cpu.d[1], 0)});
    AT(0x4733C):  // MOVEA.L D2,A0
        cyc(4); cpu.a[0] = cpu.d[2];
    AT(0x4733E):  // MOVE.W $14(A1),D0
        cyc(12); move_w(mem_read16(cpu.a[1] + kShVarsSize), D{0});
    AT(0x47342):  // ADD.L A0,D0
        cyc(8); add_l(A{0}, D{0});
    AT(0x47344):  // CMP.L $47C94,D0
        cyc(22); cmp(mem_read32(kObjectPoolLimit), cpu.d[0], 4);
    AT(0x4734A):  // BCC.W $473E2
        cyc(10); if (cc_cc()) GOTO(0x473E2);
    AT(0x4734E):  // MOVE.L D0,$47C8A
        cyc(20); move_l(D{0}, Mem{kObjectPoolTop});
    // The variables read 0.
    AT(0x47354):  // MOVE.L A2,-(A7)
        cyc(12); m68k_push32(cpu.a[2]);
    AT(0x47356):  // MOVEA.L A0,A2
        cyc(4); cpu.a[2] = cpu.a[0];
    AT(0x47358):  // MOVE.W $14(A1),D2
        cyc(12); move_w(mem_read16(cpu.a[1] + kShVarsSize), D{2});
    AT(0x4735C):  // LSR.W #1,D2
        cyc(8); set_word(cpu.d[2], m68k_shift_right(cpu.d[2], 1, 2));
    AT(0x4735E):  // BRA.S $47362
        cyc(10); GOTO(0x47362);
    AT(0x47360):  // CLR.W (A2)+
        cyc(12); move_w(0, Mem{cpu.a[2]}); cpu.a[2] += 2;
    AT(0x47362):  // DBF D2,$47360
        cyc(10); if (dbf(D{2})) BACK_TO(0x47360);
    AT(0x47366):  // MOVEA.L (A7)+,A2
        cyc(12); cpu.a[2] = m68k_pop32();
    // The fixed fields.
    AT(0x47368):  // MOVE.W #$0101,-2(A0) (run_period, run_countdown)
        cyc(16); move_w(0x0101, Mem{cpu.a[0] + kObjRunPeriod});
    AT(0x4736E):  // MOVE.W #$FF00,-4(A0) (main_state, mirrored)
        cyc(16); move_w(0xFF00, Mem{cpu.a[0] + kObjMainState});
    AT(0x47374):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x47376):  // MOVE.W 4(A1),D0
        cyc(12); move_w(mem_read16(cpu.a[1] + kShMainEntry), D{0});
    AT(0x4737A):  // ADDQ.L #2,D0
        cyc(8); add_l(2, D{0});
    AT(0x4737C):  // ADD.L A1,D0
        cyc(8); add_l(A{1}, D{0});
    AT(0x4737E):  // MOVE.L D0,-8(A0)
        cyc(16); move_l(D{0}, Mem{cpu.a[0] + kObjMainPc});
    AT(0x47382):  // MOVE.W $16(A1),D0
        cyc(12); move_w(mem_read16(cpu.a[1] + kShEventQueueSize), D{0});
    AT(0x47386):  // ADDI.W #46,D0
        cyc(8); add_w(kObjFixedBytes, D{0});
    AT(0x4738A):  // NEG.W D0
        cyc(4); set_word(cpu.d[0], m68k_sub(cpu.d[0], 0, 2));
    AT(0x4738C):  // MOVE.W D0,-$0A(A0)
        cyc(12); move_w(D{0}, Mem{cpu.a[0] + kObjStackIndex});
    AT(0x47390):  // CLR.W -$0C(A0)
        cyc(16); move_w(0, Mem{cpu.a[0] + kObjDivertSlot});
    AT(0x47394):  // MOVE.W D1,-$0E(A0)
        cyc(12); move_w(D{1}, Mem{cpu.a[0] + kObjObjectId});
    AT(0x47398):  // MOVE.W (A1),-$10(A0)
        cyc(16); move_w(mem_read16(cpu.a[1]), Mem{cpu.a[0] + kObjScriptId});
    AT(0x4739C):  // MOVE.L A1,-$14(A0)
        cyc(16); move_l(A{1}, Mem{cpu.a[0] + kObjScriptHeader});
    AT(0x473A0):  // CLR.W -$18(A0)
        cyc(16); move_w(0, Mem{cpu.a[0] + kObjSpriteList});
    AT(0x473A4):  // MOVE.W #-1,-$1A(A0)
        cyc(16); move_w(0xFFFF, Mem{cpu.a[0] + kObjCollisionShape});
    AT(0x473AA):  // MOVE.W D0,-$1C(A0)
        cyc(12); move_w(D{0}, Mem{cpu.a[0] + kObjEventWrite});
    AT(0x473AE):  // MOVE.W D0,-$1E(A0)
        cyc(12); move_w(D{0}, Mem{cpu.a[0] + kObjEventRead});
    AT(0x473B2):  // CLR.W -$20(A0)
        cyc(16); move_w(0, Mem{cpu.a[0] + kObjDirectionTable});
    AT(0x473B6):  // CLR.W -$22(A0)
        cyc(16); move_w(0, Mem{cpu.a[0] + kObjHeaderBytes});
    AT(0x473BA):  // MOVE.B #2,-$24(A0)
        cyc(16); move_b(2, Mem{cpu.a[0] + kObjEventFlags});
    AT(0x473C0):  // CLR.B -$25(A0)
        cyc(16); move_b(0, Mem{cpu.a[0] + kObjFlatSprites});
    AT(0x473C4):  // MOVE.B #-1,-$26(A0)
        cyc(16); move_b(0xFF, Mem{cpu.a[0] + kObjScaleShift});
    AT(0x473CA):  // CLR.W -$28(A0) (parent_id, level_bias)
        cyc(16); move_w(0, Mem{cpu.a[0] + kObjParentId});
    AT(0x473CE):  // CLR.B -$2A(A0) (sprite_group's high byte)
        cyc(16); move_b(0, Mem{cpu.a[0] + kObjSpriteGroup});
    AT(0x473D2):  // CLR.B -$2C(A0)
        cyc(16); move_b(0, Mem{cpu.a[0] + kObjSnapShift});
    AT(0x473D6):  // CLR.B -$2D(A0)
        cyc(16); move_b(0, Mem{cpu.a[0] + kObjSnapLevel});
    AT(0x473DA):  // MOVE.B 2(A1),-$2E(A0)
        cyc(20); move_b(mem_read8(cpu.a[1] + kShVersion), Mem{cpu.a[0] + kObjScriptVersion});
    AT(0x473E0):  // RTS
        cyc(16); RTS();
    AT(0x473E2):  // MOVE.W #12,D0
        cyc(8); move_w(kErrObjectPoolFull, D{0});
    AT(0x473E6):  // JSR $47848 (res_fatal_error)
        cyc(20); CALL(kResFatalError, 0x473EC);
    // res_new_object's full table.
    AT(0x473EC):  // MOVE.W #5,D0
        cyc(8); move_w(kErrObjectTableFull, D{0});
    AT(0x473F0):  // JSR $47848 (res_fatal_error)
        cyc(20); CALL_OUT(kResFatalError, 0x473F6);
    BAD_ENTRY();
    }
}

// The live list is tested first (vm_check_object_list), so that the walk for
// the victim's predecessor ends: a list that comes back on itself stops the
// game.
// range $473F8-$474AE
void res_kill_object() {
    switch (cpu.pc) {
    // Object 0 heads the live list and holds the globals: never a victim.
    AT(0x473F8):  // TST.W D0
        cyc(4); tst(cpu.d[0], 2);
    AT(0x473FA):  // BEQ.W $4749C
        cyc(10); if (cc_eq()) GOTO(0x4749C);
    AT(0x473FE):  // JSR $41B7A (vm_check_object_list: A0 := object_table, the live list tested)
        cyc(20); CALL(kVmCheckObjectList, 0x47404);
    AT(0x47404):  // MOVE.L 0(A0,D0.W),D1
        cyc(18); move_l(mem_read32(index_w(cpu.a[0], cpu.d[0], 0)), D{1});
    AT(0x47408):  // BEQ.W $4749C
        cyc(10); if (cc_eq()) GOTO(0x4749C);
    // Its sprite nodes.
    AT(0x4740C):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(0x7FFF);
    AT(0x47410):  // MOVEA.L D1,A6
        cyc(4); cpu.a[6] = cpu.d[1];
    AT(0x47412):  // JSR $432CA (op_remove_all_sprites)
        cyc(20); CALL(kOpRemoveAllSprites, 0x47418);
    AT(0x47418):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(0x7FFF);
    // Its block: D2 the part below the record, D1 the whole, A1 its start.
    AT(0x4741C):  // MOVEA.L D1,A1
        cyc(4); cpu.a[1] = cpu.d[1];
    AT(0x4741E):  // MOVEA.L -$14(A1),A0
        cyc(16); cpu.a[0] = mem_read32(cpu.a[1] + kObjScriptHeader);
    AT(0x47422):  // MOVEQ #0,D2
        cyc(4); move_l(0, D{2});
    AT(0x47424):  // MOVE.W $12(A0),D2
        cyc(12); move_w(mem_read16(cpu.a[0] + kShStackSize), D{2});
    AT(0x47428):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x4742A):  // MOVE.W $16(A0),D1
        cyc(12); move_w(mem_read16(cpu.a[0] + kShEventQueueSize), D{1});
    AT(0x4742E):  // ADD.L D1,D2
        cyc(8); add_l(D{1}, D{2});
    AT(0x47430):  // MOVEQ #46,D1
        cyc(4); move_l(kObjFixedBytes, D{1});
    AT(0x47432):  // ADD.L D1,D2
        cyc(8); add_l(D{1}, D{2});
    AT(0x47434):  // SUBA.L D2,A1
        cyc(8); cpu.a[1] -= cpu.d[2];
    AT(0x47436):  // MOVE.W $14(A0),D1
        cyc(12); move_w(mem_read16(cpu.a[0] + kShVarsSize), D{1});
    AT(0x4743A):  // ADD.L D2,D1
        cyc(8); add_l(D{2}, D{1});
    // Everything above it moves down.
    AT(0x4743C):  // LEA 0(A1,D1.L),A0
        cyc(12); cpu.a[0] = cpu.a[1] + cpu.d[1];
    AT(0x47440):  // CMPA.L $47C8A,A0
        cyc(22); cmp(mem_read32(kObjectPoolTop), cpu.a[0], 4);
    AT(0x47446):  // BCC.S $4744C
        cyc(10); if (cc_cc()) GOTO(0x4744C);
    AT(0x47448):  // MOVE.W (A0)+,(A1)+
        cyc(12); move_w(mem_read16(cpu.a[0]), Mem{cpu.a[1]}); cpu.a[0] += 2; cpu.a[1] += 2;
    AT(0x4744A):  // BRA.S $47440
        cyc(10); BACK_TO(0x47440);
    AT(0x4744C):  // SUB.L D1,$47C8A
        cyc(28); sub_l(D{1}, Mem{kObjectPoolTop});
    // The live list: its predecessor into A1, the records above it lowered.
    AT(0x47452):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(kObjectTable);
    AT(0x47458):  // MOVE.L 0(A0,D0.W),D2
        cyc(18); move_l(mem_read32(index_w(cpu.a[0], cpu.d[0], 0)), D{2});
    AT(0x4745C):  // MOVEQ #0,D3
        cyc(4); move_l(0, D{3});
    AT(0x4745E):  // CMP.W 4(A0,D3.W),D0
        cyc(14); cmp(mem_read16(index_w(cpu.a[0], cpu.d[3], 4)), cpu.d[0], 2);
    AT(0x47462):  // BNE.S $47466
        cyc(10); if (cc_ne()) GOTO(0x47466);
    AT(0x47464):  // MOVEA.W D3,A1
        cyc(4); cpu.a[1] = sext16(cpu.d[3]);
    AT(0x47466):  // MOVE.W 4(A0,D3.W),D3
        cyc(14); move_w(mem_read16(index_w(cpu.a[0], cpu.d[3], 4)), D{3});
    AT(0x4746A):  // BEQ.S $47478
        cyc(10); if (cc_eq()) GOTO(0x47478);
    AT(0x4746C):  // CMP.L 0(A0,D3.W),D2
        cyc(20); cmp(mem_read32(index_w(cpu.a[0], cpu.d[3], 0)), cpu.d[2], 4);
    AT(0x47470):  // BHI.S $4745E
        cyc(10); if (cc_hi()) BACK_TO(0x4745E);
    AT(0x47472):  // SUB.L D1,0(A0,D3.W)
        cyc(26); sub_l(D{1}, Mem{index_w(cpu.a[0], cpu.d[3], 0)});
    AT(0x47476):  // BRA.S $4745E
        cyc(10); BACK_TO(0x4745E);
    // Out of the live list, onto the free list's head.
    AT(0x47478):  // MOVE.W A1,D3
        cyc(4); move_w(A{1}, D{3});
    AT(0x4747A):  // MOVE.W 4(A0,D0.W),4(A0,D3.W)
        cyc(24); move_w(mem_read16(index_w(cpu.a[0], cpu.d[0], 4)), Mem{index_w(cpu.a[0], cpu.d[3], 4)});
    AT(0x47480):  // CLR.L 0(A0,D0.W)
        cyc(26); move_l(0, Mem{index_w(cpu.a[0], cpu.d[0], 0)});
    AT(0x47484):  // MOVE.W $47C92,4(A0,D0.W)
        cyc(26); move_w(mem_read16(kFreeObjectEntry), Mem{index_w(cpu.a[0], cpu.d[0], 4)});
    AT(0x4748C):  // MOVE.W D0,$47C92
        cyc(16); move_w(D{0}, Mem{kFreeObjectEntry});
    AT(0x47492):  // SUBQ.W #1,$47C90
        cyc(20); sub_w(1, Mem{kObjectCount});
    AT(0x47498):  // CMP.W D5,D0
        cyc(4); cmp(cpu.d[5], cpu.d[0], 2);
    AT(0x4749A):  // BEQ.S $4749E
        cyc(10); if (cc_eq()) GOTO(0x4749E);
    AT(0x4749C):  // RTS
        cyc(16); RTS();
    // A self-kill: off the statement's and the scheduler's return addresses,
    // on with the object after the predecessor.
    AT(0x4749E):  // ADDQ.L #8,A7
        cyc(8); cpu.a[7] += 8;
    AT(0x474A0):  // MOVE.W D3,D5
        cyc(4); move_w(D{3}, D{5});
    AT(0x474A2):  // JMP $41F30 (vm_next_object)
        cyc(12); JUMP(kVmNextObject);
    BAD_ENTRY();
    }
}

// The trap: a division by zero whose exception stops the game; D0 keeps the
// caller's error code.
// range $47848-$47860
void res_fatal_error() {
    switch (cpu.pc) {
    AT(0x47848):  // CLR.W D2
        cyc(4); move_w(0, D{2});
    AT(0x4784A):  // MOVE.W #5,D1
        cyc(8); move_w(5, D{1});
    AT(0x4784E):  // DIVS.W D2,D1
        cyc(4);
        DIVS_W(1, static_cast<uint16_t>(cpu.d[2]), 0x4784E);
        // Not reached: the divisor is 0.
        cpu.pc = 0x47850;
        return;
    BAD_ENTRY();
    }
}
