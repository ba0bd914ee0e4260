// The allocator of the four sound slots: a request goes to the slot its owner
// holds at the same priority, else to the slot of lowest priority when the
// request's priority is at least as high; a sample request is handed on to the
// sample player with the chosen slot. Every register is kept.
#include "game/platform/platform.h"
#include "game/sound/sound.h"
#include "machine/instr.h"

// range $490D0-$4919C
void snd_slot_alloc() {
    constexpr uint16_t saved = reg_d(0) | reg_d(1) | reg_d(2) | reg_d(3) | reg_a(0) | reg_a(3);
    switch (cpu.pc) {
    AT(0x490D0):  // MOVEM.L D0-D3/A0/A3,-(A7)
        movem_push(saved);
    AT(0x490D4):  // MOVE.W req_owner,D0
        cyc(16); mov_d_w(0, mem_read16(kReqOwner));
    AT(0x490DA):  // MOVE.B req_priority,D1
        cyc(16); mov_d_b(1, mem_read8(kReqPriority));
    // The slot this owner holds at this priority, free or not.
    AT(0x490E0):  // LEA sound_slots,A3
        cyc(12); cpu.a[3] = kSoundSlots;
    AT(0x490E6):  // MOVEQ #3,D2
        cyc(4); mov_d_l(2, 3);
    AT(0x490E8):  // CMP.W $E(A3),D0
        cyc(12); cmp(mem_read16(cpu.a[3] + kSlotOwner), cpu.d[0], 2);
    AT(0x490EC):  // BNE.S $490F4
        cyc(10); if (cc_ne()) GOTO(0x490F4);
    AT(0x490EE):  // CMP.B 1(A3),D1
        cyc(12); cmp(mem_read8(cpu.a[3] + kSlotPriority), cpu.d[1], 1);
    AT(0x490F2):  // BEQ.S $49142
        cyc(10); if (cc_eq()) GOTO(0x49142);
    AT(0x490F4):  // LEA 16(A3),A3
        cyc(8); cpu.a[3] += kSlotSize;
    AT(0x490F8):  // DBF D2,$490E8
        cyc(10); if (dbf(2)) BACK_TO(0x490E8);
    // Else the slot of lowest priority, the lowest-numbered one on a tie (the
    // three-slot machine leaves slot 3 out).
    AT(0x490FC):  // LEA sound_slots,A3
        cyc(12); cpu.a[3] = kSoundSlots;
    AT(0x49102):  // LEA 16(A3),A0
        cyc(8); cpu.a[0] = cpu.a[3] + kSlotSize;
    AT(0x49106):  // MOVEQ #2,D2
        cyc(4); mov_d_l(2, 2);
    AT(0x49108):  // TST.B $47C5A
        cyc(16); tst(mem_read8(kMachineVariant), 1);
    AT(0x4910E):  // BNE.S $49112
        cyc(10); if (cc_ne()) GOTO(0x49112);
    AT(0x49110):  // MOVEQ #1,D2
        cyc(4); mov_d_l(2, 1);
    AT(0x49112):  // MOVE.B 1(A3),D3
        cyc(12); mov_d_b(3, mem_read8(cpu.a[3] + kSlotPriority));
    AT(0x49116):  // CMP.B 1(A0),D3
        cyc(12); cmp(mem_read8(cpu.a[0] + kSlotPriority), cpu.d[3], 1);
    AT(0x4911A):  // BLE.S $4911E
        cyc(10); if (cc_le()) GOTO(0x4911E);
    AT(0x4911C):  // MOVEA.L A0,A3
        cyc(4); cpu.a[3] = cpu.a[0];
    AT(0x4911E):  // LEA 16(A0),A0
        cyc(8); cpu.a[0] += kSlotSize;
    AT(0x49122):  // DBF D2,$49112
        cyc(10); if (dbf(2)) BACK_TO(0x49112);
    // A slot of higher priority than the request keeps its sound.
    AT(0x49126):  // CMP.B 1(A3),D1
        cyc(12); cmp(mem_read8(cpu.a[3] + kSlotPriority), cpu.d[1], 1);
    AT(0x4912A):  // BLT.S $49196
        cyc(10); if (cc_lt()) GOTO(0x49196);
    AT(0x4912C):  // TST.B $47C5A
        cyc(16); tst(mem_read8(kMachineVariant), 1);
    AT(0x49132):  // BNE.S $49142
        cyc(10); if (cc_ne()) GOTO(0x49142);
    AT(0x49134):  // TST.B $47D9C
        cyc(16); tst(mem_read8(kMusicPlaying), 1);
    AT(0x4913A):  // BEQ.S $49142
        cyc(10); if (cc_eq()) GOTO(0x49142);
    AT(0x4913C):  // JSR snd_stop_all
        cyc(20); CALL(kSndStopAllPc, 0x49142);
    AT(0x49142):  // TST.B req_kind
        cyc(16); tst(mem_read8(kReqKind), 1);
    AT(0x49148):  // BPL.S $49152
        cyc(10); if (cc_pl()) GOTO(0x49152);
    AT(0x4914A):  // JSR snd_sample_start
        cyc(20); CALL(kSndSampleStartPc, 0x49150);
    AT(0x49150):  // BRA.S $49196
        cyc(10); GOTO(0x49196);
    // A tone or noise: the slot filled behind state $80, marked playing last.
    AT(0x49152):  // MOVE.B #$80,(A3)
        cyc(12); mov_m_b(cpu.a[3] + kSlotState, 0x80);
    AT(0x49156):  // MOVE.B D1,1(A3)
        cyc(12); mov_m_b(cpu.a[3] + kSlotPriority, cpu.d[1]);
    AT(0x4915A):  // MOVE.B req_kind,2(A3)
        cyc(24); mov_m_b(cpu.a[3] + kSlotKind, mem_read8(kReqKind));
    AT(0x49162):  // MOVE.W req_pitch,$A(A3)
        cyc(24); mov_m_w(cpu.a[3] + kSlotPitch, mem_read16(kReqPitch));
    AT(0x4916A):  // MOVE.W req_pitch_step,$C(A3)
        cyc(24); mov_m_w(cpu.a[3] + kSlotPitchStep, mem_read16(kReqPitchStep));
    AT(0x49172):  // MOVE.B req_volume,6(A3)
        cyc(24); mov_m_b(cpu.a[3] + kSlotVolume, mem_read8(kReqVolume));
    AT(0x4917A):  // CLR.B 7(A3)
        cyc(16); mov_m_b(cpu.a[3] + kSlotVolume + 1, 0);
    AT(0x4917E):  // MOVE.W req_volume_step,8(A3)
        cyc(24); mov_m_w(cpu.a[3] + kSlotVolumeStep, mem_read16(kReqVolumeStep));
    AT(0x49186):  // MOVE.W req_duration,4(A3)
        cyc(24); mov_m_w(cpu.a[3] + kSlotDuration, mem_read16(kReqDuration));
    AT(0x4918E):  // MOVE.W D0,$E(A3)
        cyc(12); mov_m_w(cpu.a[3] + kSlotOwner, cpu.d[0]);
    AT(0x49192):  // MOVE.B #2,(A3)
        cyc(12); mov_m_b(cpu.a[3] + kSlotState, 2);
    AT(0x49196):  // MOVEM.L (A7)+,D0-D3/A0/A3
        movem_pop(saved);
    AT(0x4919A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
