// The allocator of the four sound slots: a request goes to the slot its owner
// holds at the same priority, else to the slot of lowest priority when the
// request's priority is at least as high; a sample request is handed on to the
// sample player with the chosen slot. Every register is kept.
#include "game/sound/sound.h"
#include "machine/instr.h"

// range $492D2-$49392
static_assert(kSndSlotAlloc == 0x492D2 && kSndSlotAllocEnd == 0x49392);
void snd_slot_alloc() {
    constexpr uint16_t saved = reg_d(0) | reg_d(1) | reg_d(2) | reg_d(3) | reg_a(0) | reg_a(1) | reg_a(3);
    switch (cpu.pc) {
    AT(0x492D2):  // MOVEM.L D0-D3/A0/A1/A3,-(A7)
        movem_push(saved);
    AT(0x492D6):  // LEA sound_request,A1
        cyc(12); cpu.a[1] = kSoundRequest;
    AT(0x492DC):  // MOVE.W 12(A1),D0
        cyc(12); move_w(mem_read16(kReqOwner), D{0});
    AT(0x492E0):  // MOVE.B (A1),D1
        cyc(8); move_b(mem_read8(kReqPriority), D{1});
    // The slot this owner holds at this priority, free or not.
    AT(0x492E2):  // LEA sound_slots,A3
        cyc(12); cpu.a[3] = kSoundSlots;
    AT(0x492E8):  // MOVEQ #3,D2
        cyc(4); move_l(3, D{2});
    AT(0x492EA):  // CMP.W $E(A3),D0
        cyc(12); cmp(mem_read16(cpu.a[3] + kSlotOwner), cpu.d[0], 2);
    AT(0x492EE):  // BNE.S $492F6
        cyc(10); if (cc_ne()) GOTO(0x492F6);
    AT(0x492F0):  // CMP.B 1(A3),D1
        cyc(12); cmp(mem_read8(cpu.a[3] + kSlotPriority), cpu.d[1], 1);
    AT(0x492F4):  // BEQ.S $49342
        cyc(10); if (cc_eq()) GOTO(0x49342);
    AT(0x492F6):  // LEA 16(A3),A3
        cyc(8); cpu.a[3] += kSlotSize;
    AT(0x492FA):  // DBF D2,$492EA
        cyc(10); if (dbf(D{2})) BACK_TO(0x492EA);
    // Else the slot of lowest priority, the lowest-numbered one on a tie (the
    // three-slot machine leaves slot 3 out).
    AT(0x492FE):  // LEA sound_slots,A3
        cyc(12); cpu.a[3] = kSoundSlots;
    AT(0x49304):  // LEA 16(A3),A0
        cyc(8); cpu.a[0] = cpu.a[3] + kSlotSize;
    AT(0x49308):  // MOVEQ #2,D2
        cyc(4); move_l(2, D{2});
    AT(0x4930A):  // TST.B $47C5A
        cyc(16); tst(mem_read8(kMachineVariant), 1);
    AT(0x49310):  // BNE.S $49314
        cyc(10); if (cc_ne()) GOTO(0x49314);
    AT(0x49312):  // MOVEQ #1,D2
        cyc(4); move_l(1, D{2});
    AT(0x49314):  // MOVE.B 1(A3),D3
        cyc(12); move_b(mem_read8(cpu.a[3] + kSlotPriority), D{3});
    AT(0x49318):  // CMP.B 1(A0),D3
        cyc(12); cmp(mem_read8(cpu.a[0] + kSlotPriority), cpu.d[3], 1);
    AT(0x4931C):  // BLE.S $49320
        cyc(10); if (cc_le()) GOTO(0x49320);
    AT(0x4931E):  // MOVEA.L A0,A3
        cyc(4); cpu.a[3] = cpu.a[0];
    AT(0x49320):  // LEA 16(A0),A0
        cyc(8); cpu.a[0] += kSlotSize;
    AT(0x49324):  // DBF D2,$49314
        cyc(10); if (dbf(D{2})) BACK_TO(0x49314);
    // A slot of higher priority than the request keeps its sound.
    AT(0x49328):  // CMP.B 1(A3),D1
        cyc(12); cmp(mem_read8(cpu.a[3] + kSlotPriority), cpu.d[1], 1);
    AT(0x4932C):  // BLT.S $49386
        cyc(10); if (cc_lt()) GOTO(0x49386);
    AT(0x4932E):  // TST.B $47C5A
        cyc(16); tst(mem_read8(kMachineVariant), 1);
    AT(0x49334):  // BNE.S $49342
        cyc(10); if (cc_ne()) GOTO(0x49342);
    AT(0x49336):  // TST.B $47D9C
        cyc(16); tst(mem_read8(kMusicPlaying), 1);
    AT(0x4933C):  // BEQ.S $49342
        cyc(10); if (cc_eq()) GOTO(0x49342);
    AT(0x4933E):  // BSR.W snd_stop_all
        cyc(18); CALL(kSndStopAll, 0x49342);
    AT(0x49342):  // TST.B 1(A1)
        cyc(12); tst(mem_read8(cpu.a[1] + (kReqKind - kSoundRequest)), 1);
    AT(0x49346):  // BPL.S $4934E
        cyc(10); if (cc_pl()) GOTO(0x4934E);
    AT(0x49348):  // BSR.W snd_sample_start
        cyc(18); CALL(kSndSampleStart, 0x4934C);
    AT(0x4934C):  // BRA.S $49386
        cyc(10); GOTO(0x49386);
    // A tone or noise: the slot filled behind state $80, marked playing last.
    AT(0x4934E):  // MOVE.B #$80,(A3)
        cyc(12); move_b(0x80, Mem{cpu.a[3] + kSlotState});
    AT(0x49352):  // MOVE.B D1,1(A3)
        cyc(12); move_b(D{1}, Mem{cpu.a[3] + kSlotPriority});
    AT(0x49356):  // MOVE.B 1(A1),2(A3)
        cyc(20); move_b(mem_read8(cpu.a[1] + (kReqKind - kSoundRequest)), Mem{cpu.a[3] + kSlotKind});
    AT(0x4935C):  // MOVE.W 4(A1),$A(A3)
        cyc(20); move_w(mem_read16(cpu.a[1] + (kReqPitch - kSoundRequest)), Mem{cpu.a[3] + kSlotPitch});
    AT(0x49362):  // MOVE.W 6(A1),$C(A3)
        cyc(20); move_w(mem_read16(cpu.a[1] + (kReqPitchStep - kSoundRequest)), Mem{cpu.a[3] + kSlotPitchStep});
    AT(0x49368):  // MOVE.B 8(A1),6(A3)
        cyc(20); move_b(mem_read8(cpu.a[1] + (kReqVolume - kSoundRequest)), Mem{cpu.a[3] + kSlotVolume});
    AT(0x4936E):  // CLR.B 7(A3)
        cyc(16); move_b(0, Mem{cpu.a[3] + kSlotVolume + 1});
    AT(0x49372):  // MOVE.W 10(A1),8(A3)
        cyc(20); move_w(mem_read16(cpu.a[1] + (kReqVolumeStep - kSoundRequest)), Mem{cpu.a[3] + kSlotVolumeStep});
    AT(0x49378):  // MOVE.W 2(A1),4(A3)
        cyc(20); move_w(mem_read16(cpu.a[1] + (kReqDuration - kSoundRequest)), Mem{cpu.a[3] + kSlotDuration});
    AT(0x4937E):  // MOVE.W D0,$E(A3)
        cyc(12); move_w(D{0}, Mem{cpu.a[3] + kSlotOwner});
    AT(0x49382):  // MOVE.B #2,(A3)
        cyc(12); move_b(2, Mem{cpu.a[3] + kSlotState});
    AT(0x49386):  // MOVEM.L (A7)+,D0-D3/A0/A1/A3
        movem_pop(saved);
    AT(0x4938A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
