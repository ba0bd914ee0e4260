// Event queues and object activation: posting values to an object's ring,
// the flags that let events in and run the event script, reading the next
// value, and starting and stopping objects' main scripts.
//
// The ring of an object whose script declares S bytes of queue is the S bytes
// directly below its fixed fields: word slots from -$2E - S to -$30, read and
// write indices as offsets from the record, equal when the queue is empty, one
// slot always kept free.
#include "game/interpreter/statements.h"


// Each routine starts where the address plan puts it.
static_assert(kOpPostEvent == 0x425DC && kOpPostEventEnd == 0x4267C);
static_assert(kOpAcceptEvents == 0x4267C && kOpRefuseEvents == 0x4268C && kOpEventScriptOn == 0x4269C &&
              kOpEventScriptOff == 0x426AC && kOpFlushEvents == 0x426BC);
static_assert(kOpActivate == 0x426D4 && kOpDeactivate == 0x42714 && kOpDeactivateSelf == 0x42754);
static_assert(kExNextEvent == 0x46BC0 && kExNextEventEnd == 0x46C10);
static_assert(kVmEmptyTickHook == 0x40432 && kVmEvalItem == 0x45EBA);

// ---- post_event ----------------------------------------------------------------------
// n + 1 values into the receiver's ring. A receiver that is no live object,
// refuses events, or has no usable ring (a size of 0 or odd, or one so large
// that its slots' offsets would not fit in a word and the indices, formed in
// words, would wrap into the record itself) gets nothing, and its values are
// only evaluated. A post that does not fit is dropped whole:
// the write index stays, so the values already queued stay too.
// On the stack while the values are evaluated: the slot to write (W), the
// receiver (0 once the post no longer fits) and the count still to go.
// range $425DC-$4267C
void op_post_event() {
    switch (cpu.pc) {
    AT(0x425DC):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x425DE):  // MOVE.B (A3)+,D1
        cyc(8); move_b(read8_postinc(A{3}), D{1});
    AT(0x425E0):  // MOVE.W D1,-(A7)
        cyc(8); push_w(D{1}, A{7});
    AT(0x425E2):  // BSR.W $45EBA (vm_eval_item): the receiver
        cyc(18); CALL(kVmEvalItem, 0x425E6);
    AT(0x425E6):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x425E8):  // BSR.W $42726 (vm_object_record)
        cyc(18); CALL(kVmObjectRecord, 0x425EC);
    AT(0x425EC):  // BEQ.S $42662
        cyc(10); if (cc_eq()) GOTO(0x42662);
    AT(0x425EE):  // BTST #0,-$24(A0)
        cyc(16); btst(kEventsRefusedBit, mem_read8(cpu.a[0] + kEventFlags));
    AT(0x425F4):  // BNE.S $42662
        cyc(10); if (cc_ne()) GOTO(0x42662);
    AT(0x425F6):  // MOVEA.L -$14(A0),A1
        cyc(16); cpu.a[1] = mem_read32(cpu.a[0] + kScriptHeaderField);
    AT(0x425FA):  // MOVE.W $16(A1),D1
        cyc(12); move_w(mem_read16(cpu.a[1] + kEventQueueSizeField), D{1});
    AT(0x425FE):  // BEQ.S $42662
        cyc(10); if (cc_eq()) GOTO(0x42662);
    AT(0x42600):  // BTST #0,D1
        cyc(10); btst(0, cpu.d[1]);
    AT(0x42604):  // BNE.S $42662
        cyc(10); if (cc_ne()) GOTO(0x42662);
    AT(0x42606):  // CMPI.W #$7FD2,D1
        cyc(8); cmp_w(kLargestEventQueue, D{1});
    AT(0x4260A):  // BHI.S $42662
        cyc(10); if (cc_hi()) GOTO(0x42662);
    AT(0x4260C):  // MOVE.L A0,-(A7)
        cyc(12); push_l(A{0});
    AT(0x4260E):  // MOVE.W -$1C(A0),-(A7)
        cyc(16); push_w(mem_read16(cpu.a[0] + kFieldEventWrite), A{7});
    // One value: evaluated, then stored in slot W unless the ring is full.
    AT(0x42612):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42616);
    AT(0x42616):  // MOVE.L 2(A7),D0
        cyc(16); move_l(mem_read32(cpu.a[7] + 2), D{0});
    AT(0x4261A):  // BEQ.S $42644
        cyc(10); if (cc_eq()) GOTO(0x42644);
    AT(0x4261C):  // MOVEA.L D0,A0
        cyc(4); cpu.a[0] = cpu.d[0];
    AT(0x4261E):  // MOVE.W (A7),D0
        cyc(8); move_w(mem_read16(cpu.a[7]), D{0});
    AT(0x42620):  // MOVE.W D0,D1
        cyc(4); move_w(D{0}, D{1});
    AT(0x42622):  // ADDQ.W #2,D1
        cyc(4); add_w(2, D{1});
    AT(0x42624):  // CMPI.W #-$2E,D1
        cyc(8); cmp_w(static_cast<uint32_t>(kFixedFieldsStart), D{1});
    AT(0x42628):  // BLT.S $42632
        cyc(10); if (cc_lt()) GOTO(0x42632);
    AT(0x4262A):  // MOVEA.L -$14(A0),A1
        cyc(16); cpu.a[1] = mem_read32(cpu.a[0] + kScriptHeaderField);
    AT(0x4262E):  // SUB.W $16(A1),D1
        cyc(12); sub_w(mem_read16(cpu.a[1] + kEventQueueSizeField), D{1});
    AT(0x42632):  // CMP.W -$1E(A0),D1
        cyc(12); cmp_w(mem_read16(cpu.a[0] + kFieldEventRead), D{1});
    AT(0x42636):  // BNE.S $4263E
        cyc(10); if (cc_ne()) GOTO(0x4263E);
    AT(0x42638):  // CLR.L 2(A7): no room, the rest is only evaluated
        cyc(24); move_l(0, Mem{cpu.a[7] + 2});
    AT(0x4263C):  // BRA.S $42644
        cyc(10); GOTO(0x42644);
    AT(0x4263E):  // MOVE.W D7,0(A0,D0.W)
        cyc(14); move_w(D{7}, Mem{indexed(A{0}, D{0})});
    AT(0x42642):  // MOVE.W D1,(A7)
        cyc(8); move_w(D{1}, Mem{cpu.a[7]});
    AT(0x42644):  // SUBQ.W #1,6(A7)
        cyc(16); sub_w(1, Mem{cpu.a[7] + 6});
    AT(0x42648):  // BCC.S $42612
        cyc(10); if (cc_cc()) BACK_TO(0x42612);
    // All stored: the write index moves on and the events are pending.
    AT(0x4264A):  // MOVE.W (A7)+,D1
        cyc(8); move_w(pop_w(A{7}), D{1});
    AT(0x4264C):  // MOVE.L (A7)+,D0
        cyc(12); move_l(m68k_pop32(), D{0});
    AT(0x4264E):  // ADDQ.L #2,A7
        cyc(8); cpu.a[7] += 2;
    AT(0x42650):  // TST.L D0
        cyc(4); tst(cpu.d[0], 4);
    AT(0x42652):  // BEQ.S $42660
        cyc(10); if (cc_eq()) GOTO(0x42660);
    AT(0x42654):  // MOVEA.L D0,A0
        cyc(4); cpu.a[0] = cpu.d[0];
    AT(0x42656):  // MOVE.W D1,-$1C(A0)
        cyc(12); move_w(D{1}, Mem{cpu.a[0] + kFieldEventWrite});
    AT(0x4265A):  // BSET #7,-$24(A0)
        cyc(20); bset(kEventPendingBit, Mem{cpu.a[0] + kEventFlags});
    AT(0x42660):  // RTS
        cyc(16); RTS();
    // Refused: the values are evaluated and dropped.
    AT(0x42662):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42666);
    AT(0x42666):  // SUBQ.W #1,(A7)
        cyc(12); sub_w(1, Mem{cpu.a[7]});
    AT(0x42668):  // BCC.S $42662
        cyc(10); if (cc_cc()) BACK_TO(0x42662);
    AT(0x4266A):  // ADDQ.L #2,A7
        cyc(8); cpu.a[7] += 2;
    AT(0x4266C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// ---- The flags of the own object -------------------------------------------------------
// range $4267C-$4268C
void op_accept_events() {
    switch (cpu.pc) {
    AT(0x4267C):  // BCLR #0,-$24(A6)
        cyc(20); bclr(kEventsRefusedBit, Mem{cpu.a[6] + kEventFlags});
    AT(0x42682):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $4268C-$4269C
void op_refuse_events() {
    switch (cpu.pc) {
    AT(0x4268C):  // BSET #0,-$24(A6)
        cyc(20); bset(kEventsRefusedBit, Mem{cpu.a[6] + kEventFlags});
    AT(0x42692):  // BSR.W $426BC (op_flush_events)
        cyc(18); CALL(kOpFlushEvents, 0x42696);
    AT(0x42696):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $4269C-$426AC
void op_event_script_on() {
    switch (cpu.pc) {
    AT(0x4269C):  // BCLR #1,-$24(A6)
        cyc(20); bclr(kEventScriptOffBit, Mem{cpu.a[6] + kEventFlags});
    AT(0x426A2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $426AC-$426BC
void op_event_script_off() {
    switch (cpu.pc) {
    AT(0x426AC):  // BSET #1,-$24(A6)
        cyc(20); bset(kEventScriptOffBit, Mem{cpu.a[6] + kEventFlags});
    AT(0x426B2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $426BC-$426D4
void op_flush_events() {
    switch (cpu.pc) {
    AT(0x426BC):  // MOVE.W -$1C(A6),-$1E(A6)
        cyc(20); move_w(mem_read16(cpu.a[6] + kFieldEventWrite), Mem{cpu.a[6] + kFieldEventRead});
    AT(0x426C2):  // BCLR #7,-$24(A6)
        cyc(20); bclr(kEventPendingBit, Mem{cpu.a[6] + kEventFlags});
    AT(0x426C8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// ---- next_event (item $72) -------------------------------------------------------------
// The next value of the own queue into D7, or -1 when it is empty; taking the
// last value clears the pending bit.
// range $46BC0-$46C10
void ex_next_event() {
    switch (cpu.pc) {
    AT(0x46BC0):  // MOVE.W -$1E(A6),D0
        cyc(12); move_w(mem_read16(cpu.a[6] + kFieldEventRead), D{0});
    AT(0x46BC4):  // CMP.W -$1C(A6),D0
        cyc(12); cmp_w(mem_read16(cpu.a[6] + kFieldEventWrite), D{0});
    AT(0x46BC8):  // BNE.S $46BCE
        cyc(10); if (cc_ne()) GOTO(0x46BCE);
    AT(0x46BCA):  // MOVEQ #-1,D7
        cyc(4); move_l(0xFFFFFFFFu, D{7});
    AT(0x46BCC):  // RTS
        cyc(16); RTS();
    AT(0x46BCE):  // MOVE.W 0(A6,D0.W),D7
        cyc(14); move_w(mem_read16(indexed(A{6}, D{0})), D{7});
    AT(0x46BD2):  // EXT.L D7
        cyc(4); ext_l(D{7});
    AT(0x46BD4):  // ADDQ.W #2,D0
        cyc(4); add_w(2, D{0});
    AT(0x46BD6):  // CMPI.W #-$2E,D0
        cyc(8); cmp_w(static_cast<uint32_t>(kFixedFieldsStart), D{0});
    AT(0x46BDA):  // BLT.S $46BE4
        cyc(10); if (cc_lt()) GOTO(0x46BE4);
    AT(0x46BDC):  // MOVEA.L -$14(A6),A1
        cyc(16); cpu.a[1] = mem_read32(cpu.a[6] + kScriptHeaderField);
    AT(0x46BE0):  // SUB.W $16(A1),D0
        cyc(12); sub_w(mem_read16(cpu.a[1] + kEventQueueSizeField), D{0});
    AT(0x46BE4):  // MOVE.W D0,-$1E(A6)
        cyc(12); move_w(D{0}, Mem{cpu.a[6] + kFieldEventRead});
    AT(0x46BE8):  // CMP.W -$1C(A6),D0
        cyc(12); cmp_w(mem_read16(cpu.a[6] + kFieldEventWrite), D{0});
    AT(0x46BEC):  // BNE.S $46BF4
        cyc(10); if (cc_ne()) GOTO(0x46BF4);
    AT(0x46BEE):  // BCLR #7,-$24(A6)
        cyc(20); bclr(kEventPendingBit, Mem{cpu.a[6] + kEventFlags});
    AT(0x46BF4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// ---- Activation -----------------------------------------------------------------------
// An id that names no live object is left alone. Neither touches the
// countdown: the main script runs when it next expires.
// range $426D4-$42714
void op_activate() {
    switch (cpu.pc) {
    AT(0x426D4):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x426D8);
    AT(0x426D8):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x426DA):  // BSR.W $42726 (vm_object_record)
        cyc(18); CALL(kVmObjectRecord, 0x426DE);
    AT(0x426DE):  // BEQ.S $426E6
        cyc(10); if (cc_eq()) GOTO(0x426E6);
    AT(0x426E0):  // MOVE.B #1,-$04(A0)
        cyc(16); move_b(1, Mem{cpu.a[0] + kMainState});
    AT(0x426E6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $42714-$42754, with vm_object_record after the statement
void op_deactivate() {
    switch (cpu.pc) {
    AT(0x42714):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x42718);
    AT(0x42718):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x4271A):  // BSR.W $42726 (vm_object_record)
        cyc(18); CALL_BACK(0x42726, 0x4271E);
    AT(0x4271E):  // BEQ.S $42724
        cyc(10); if (cc_eq()) GOTO(0x42724);
    AT(0x42720):  // CLR.B -$04(A0)
        cyc(16); move_b(0, Mem{cpu.a[0] + kMainState});
    AT(0x42724):  // RTS
        cyc(16); RTS();
    // vm_object_record: the record of a live object. D0.W an id; Z set when the
    // id is negative, not a multiple of 6, not below 6 x max_objects, or names
    // a free entry; else A0 = the record. Changes D1 and A0.
    AT(0x42726):  // MOVE.W D0,D1
        cyc(4); move_w(D{0}, D{1});
    AT(0x42728):  // BMI.S $4274C
        cyc(10); if (cc_mi()) GOTO(0x4274C);
    AT(0x4272A):  // EXT.L D1
        cyc(4); ext_l(D{1});
    AT(0x4272C):  // DIVU.W #6,D1
        cyc(140); DIVU_W(1, 6, 0x4272C);
    AT(0x42730):  // CMP.W $47C8E,D1
        cyc(16); cmp_w(mem_read16(res::kMaxObjects), D{1});
    AT(0x42736):  // BCC.S $4274C
        cyc(10); if (cc_cc()) GOTO(0x4274C);
    AT(0x42738):  // SWAP D1
        cyc(4); swap(D{1});
    AT(0x4273A):  // TST.W D1
        cyc(4); tst(cpu.d[1], 2);
    AT(0x4273C):  // BNE.S $4274C
        cyc(10); if (cc_ne()) GOTO(0x4274C);
    AT(0x4273E):  // MOVEA.L $47C82,A0
        cyc(20); cpu.a[0] = mem_read32(res::kObjectTable);
    AT(0x42744):  // MOVEA.L 0(A0,D0.W),A0
        cyc(18); cpu.a[0] = mem_read32(indexed(A{0}, D{0}));
    AT(0x42748):  // MOVE.L A0,D1
        cyc(4); move_l(A{0}, D{1});
    AT(0x4274A):  // RTS
        cyc(16); RTS();
    AT(0x4274C):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x4274E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The own main script stops; a main run ends here as yield ends it.
// range $42754-$42784
void op_deactivate_self() {
    switch (cpu.pc) {
    AT(0x42754):  // CLR.B -$04(A6)
        cyc(16); move_b(0, Mem{cpu.a[6] + kMainState});
    AT(0x42758):  // TST.B $47A4E
        cyc(16); tst(mem_read8(kMainPhase), 1);
    AT(0x4275E):  // BNE.W $42476 (op_yield)
        cyc(10); if (cc_ne()) JUMP(kOpYield);
    AT(0x42762):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// ---- The sound tick's hook: nothing ------------------------------------------------------
// range $40432-$40436
void vm_empty_tick_hook() {
    switch (cpu.pc) {
    AT(0x40432):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
