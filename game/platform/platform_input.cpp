// The keyboard, mouse and joystick readers. The keyboard is polled through
// keyboard.device's read-matrix request and compared with the previous matrix;
// a newly pressed key becomes a code through the game's own keymap. The mouse
// position comes from the game screen, the buttons and the joystick from CIA-A
// and JOY1DAT.
#include "machine/instr.h"
#include "game/platform/platform.h"

namespace {
constexpr uint32_t kCiaAPortA = 0xBFE001;
constexpr uint32_t kJoy0Dat = 0xDFF00A;
constexpr uint32_t kJoy1Dat = 0xDFF00C;
constexpr uint32_t kQualifierByte = kCurrentKeys + 12;
}  // namespace

// Waits for a key with a code, then for every key to be up; answers the code.
// range $41144-$41162
void sys_wait_key() {
    switch (cpu.pc) {
    AT(0x41144):  // BSR.W $41310
        cyc(18); CALL(kSysReadKey, 0x41148);
    AT(0x41148):  // TST.B D0
        cyc(4); tst(cpu.d[0], 1);
    AT(0x4114A):  // BEQ.S $41144
        cyc(10); if (cc_eq()) BACK_TO(0x41144);
    AT(0x4114C):  // MOVE.L D0,-(A7)
        cyc(14); push_l(D{0});
    AT(0x4114E):  // BSR.W $41310
        cyc(18); CALL(kSysReadKey, 0x41152);
    AT(0x41152):  // TST.B D0
        cyc(4); tst(cpu.d[0], 1);
    AT(0x41154):  // BNE.S $4114E
        cyc(10); if (cc_ne()) BACK_TO(0x4114E);
    AT(0x41156):  // MOVE.L (A7)+,D0
        cyc(12); move_l(m68k_pop32(), D{0});
    AT(0x41158):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $412A6-$412DE
void sys_read_mouse() {
    switch (cpu.pc) {
    AT(0x412A6):  // MOVE.L A0,-(A7)
        cyc(14); push_l(A{0});
    AT(0x412A8):  // CLR.W D2
        cyc(4); move_w(0, D{2});
    AT(0x412AA):  // MOVE.B $BFE001,D1
        CHECK_IO(0x412AA);
        cyc(16); move_b(mem_read8(kCiaAPortA), D{1});
    AT(0x412B0):  // BTST #6,D1
        cyc(10); btst(6, cpu.d[1]);
    AT(0x412B4):  // BNE.S $412BA
        cyc(10); if (cc_ne()) GOTO(0x412BA);
    AT(0x412B6):  // BSET #0,D2
        cyc(12); bset(0, D{2});
    AT(0x412BA):  // BTST #5,D1
        cyc(10); btst(5, cpu.d[1]);
    AT(0x412BE):  // BNE.S $412C4
        cyc(10); if (cc_ne()) GOTO(0x412C4);
    AT(0x412C0):  // BSET #1,D2
        cyc(12); bset(1, D{2});
    AT(0x412C4):  // MOVEA.L $479AA,A0
        cyc(20); cpu.a[0] = mem_read32(kGameScreen);
    AT(0x412CA):  // MOVE.W $12(A0),D0
        cyc(12); move_w(mem_read16(cpu.a[0] + 0x12), D{0});
    AT(0x412CE):  // MOVE.W $14(A0),D1
        cyc(12); move_w(mem_read16(cpu.a[0] + 0x14), D{1});
    AT(0x412D2):  // MOVEA.L (A7)+,A0
        cyc(12); cpu.a[0] = m68k_pop32();
    AT(0x412D4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Sums the JOY0DAT counter changes. Nothing calls it.
// range $412DE-$41310
void sys_mouse_counters() {
    switch (cpu.pc) {
    AT(0x412DE):  // MOVEM.L D0/D1,-(A7)
        movem_push(reg_d(0) | reg_d(1));
    AT(0x412E2):  // MOVE.W $DFF00A,D0
        CHECK_IO(0x412E2);
        cyc(16); move_w(mem_read16(kJoy0Dat), D{0});
    AT(0x412E8):  // MOVE.W D0,D1
        cyc(4); move_w(D{0}, D{1});
    AT(0x412EA):  // SUB.W $47A9E,D0
        cyc(16); sub_w(mem_read16(kMouseCounters), D{0});
    AT(0x412F0):  // MOVE.W D1,$47A9E
        cyc(16); move_w(D{1}, Mem{kMouseCounters});
    AT(0x412F6):  // MOVE.W D0,D1
        cyc(4); move_w(D{0}, D{1});
    AT(0x412F8):  // EXT.W D1
        cyc(4); move_w(sext8(cpu.d[1]), D{1});
    AT(0x412FA):  // ADD.W D1,$47AA0
        cyc(20); add_w(D{1}, Mem{kMouseCounters + 2});
    AT(0x41300):  // ASR.W #8,D0
        cyc(22);
        {
            uint32_t w = cpu.d[0] & 0xFFFF;
            uint32_t r = static_cast<uint32_t>(static_cast<int16_t>(w) >> 8) & 0xFFFF;
            cpu.flag_c = cpu.flag_x = (w >> 7) & 1;
            cpu.flag_v = 0;
            cpu.flag_n = (r >> 15) & 1;
            cpu.flag_z = r == 0;
            set_word(cpu.d[0], r);
        }
    AT(0x41302):  // ADD.W D0,$47AA2
        cyc(20); add_w(D{0}, Mem{kMouseCounters + 4});
    AT(0x41308):  // MOVEM.L (A7)+,D0/D1
        movem_pop(reg_d(0) | reg_d(1));
    AT(0x4130C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The code of the lowest newly pressed key of the lowest changed matrix byte,
// repeated while keys stay held; 0 when none.
// range $41310-$413D4
void sys_read_key() {
    constexpr uint16_t saved = 0x011E;  // D1-D4/A0
    switch (cpu.pc) {
    AT(0x41310):  // MOVEM.L D1-D4/A0,-(A7)
        movem_push(saved);
    AT(0x41314):  // BSR.W $413D4
        cyc(18); CALL(kSysReadMatrix, 0x41318);
    // The first byte that differs from the previous matrix.
    AT(0x41318):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x4131A):  // LEA $47A2E,A0
        cyc(12); cpu.a[0] = kCurrentKeys;
    AT(0x41320):  // MOVE.B 0(A0,D1.W),D2
        cyc(14); move_b(mem_read8(cpu.a[0] + sext16(cpu.d[1])), D{2});
    AT(0x41324):  // MOVE.B 16(A0,D1.W),D3
        cyc(14); move_b(mem_read8(cpu.a[0] + 16 + sext16(cpu.d[1])), D{3});
    AT(0x41328):  // CMP.B D2,D3
        cyc(4); cmp(cpu.d[2], cpu.d[3], 1);
    AT(0x4132A):  // BNE.S $41336
        cyc(10); if (cc_ne()) GOTO(0x41336);
    AT(0x4132C):  // ADDQ.W #1,D1
        cyc(4); add_w(1, D{1});
    AT(0x4132E):  // CMPI.W #13,D1
        cyc(8); cmp(13, cpu.d[1], 2);
    AT(0x41332):  // BLT.S $41320
        cyc(10); if (cc_lt()) BACK_TO(0x41320);
    AT(0x41334):  // BRA.S $41370
        cyc(10); GOTO(0x41370);
    // The qualifier byte is passed over.
    AT(0x41336):  // CMPI.W #12,D1
        cyc(8); cmp(12, cpu.d[1], 2);
    AT(0x4133A):  // BEQ.S $41370
        cyc(10); if (cc_eq()) GOTO(0x41370);
    AT(0x4133C):  // EOR.B D2,D3
        cyc(4); move_b(cpu.d[3] ^ cpu.d[2], D{3});
    AT(0x4133E):  // AND.B D2,D3
        cyc(4); move_b(cpu.d[3] & cpu.d[2], D{3});
    AT(0x41340):  // BNE.S $41354
        cyc(10); if (cc_ne()) GOTO(0x41354);
    // Only releases: forget the previous matrix and scan again.
    AT(0x41342):  // CLR.B $47A2C
        cyc(20); move_b(0, Mem{kLastKey});
    AT(0x41348):  // MOVEQ #12,D1
        cyc(4); move_l(12, D{1});
    AT(0x4134A):  // CLR.B 16(A0,D1.W)
        cyc(18); move_b(0, Mem{cpu.a[0] + 16 + sext16(cpu.d[1])});
    AT(0x4134E):  // DBF D1,$4134A
        cyc(10); if (dbf(D{1})) BACK_TO(0x4134A);
    AT(0x41352):  // BRA.S $41318
        cyc(10); BACK_TO(0x41318);
    // The lowest pressed bit, through the keymap.
    AT(0x41354):  // MOVEQ #0,D4
        cyc(4); move_l(0, D{4});
    AT(0x41356):  // BTST D4,D3
        cyc(6); btst(cpu.d[4] & 31, cpu.d[3]);
    AT(0x41358):  // BNE.S $4135E
        cyc(10); if (cc_ne()) GOTO(0x4135E);
    AT(0x4135A):  // ADDQ.B #1,D4
        cyc(4); add_b(1, D{4});
    AT(0x4135C):  // BRA.S $41356
        cyc(10); BACK_TO(0x41356);
    AT(0x4135E):  // LSL.W #3,D1
        cyc(12); lsl_w(3, D{1});
    AT(0x41360):  // ADD.W D4,D1
        cyc(4); add_w(D{4}, D{1});
    AT(0x41362):  // LEA $47AC8,A1
        cyc(12); cpu.a[1] = kKeymap;
    AT(0x41368):  // MOVE.B 0(A1,D1.W),$47A2C
        cyc(26); move_b(mem_read8(cpu.a[1] + sext16(cpu.d[1])), Mem{kLastKey});
    // This matrix becomes the previous one.
    AT(0x41370):  // LEA $47A2E,A0
        cyc(12); cpu.a[0] = kCurrentKeys;
    AT(0x41376):  // MOVE.L (A0),16(A0)
        cyc(24); move_l(mem_read32(cpu.a[0]), Mem{cpu.a[0] + 16});
    AT(0x4137A):  // MOVE.L 4(A0),20(A0)
        cyc(28); move_l(mem_read32(cpu.a[0] + 4), Mem{cpu.a[0] + 20});
    AT(0x41380):  // MOVE.L 8(A0),24(A0)
        cyc(28); move_l(mem_read32(cpu.a[0] + 8), Mem{cpu.a[0] + 24});
    AT(0x41386):  // MOVE.L 12(A0),28(A0)
        cyc(28); move_l(mem_read32(cpu.a[0] + 12), Mem{cpu.a[0] + 28});
    // No key with a code held: no key.
    AT(0x4138C):  // MOVE.L (A0)+,D1
        cyc(12); move_l(mem_read32(cpu.a[0]), D{1}); cpu.a[0] += 4;
    AT(0x4138E):  // OR.L (A0)+,D1
        cyc(14); move_l(cpu.d[1] | mem_read32(cpu.a[0]), D{1}); cpu.a[0] += 4;
    AT(0x41390):  // OR.L (A0)+,D1
        cyc(14); move_l(cpu.d[1] | mem_read32(cpu.a[0]), D{1}); cpu.a[0] += 4;
    AT(0x41392):  // BNE.S $4139A
        cyc(10); if (cc_ne()) GOTO(0x4139A);
    AT(0x41394):  // CLR.B $47A2C
        cyc(20); move_b(0, Mem{kLastKey});
    AT(0x4139A):  // CLR.W D0
        cyc(4); move_w(0, D{0});
    AT(0x4139C):  // MOVE.B $47A2C,D0
        cyc(16); move_b(mem_read8(kLastKey), D{0});
    AT(0x413A2):  // MOVEM.L (A7)+,D1-D4/A0
        movem_pop(saved);
    AT(0x413A6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Reads the matrix through keyboard.device and answers the qualifier bits.
// range $413D4-$41456
void sys_read_matrix() {
    constexpr uint16_t saved = 0x0300;  // A0/A1
    switch (cpu.pc) {
    AT(0x413D4):  // MOVEM.L A0/A1,-(A7)
        movem_push(saved);
    AT(0x413D8):  // LEA $479DC,A1
        cyc(12); cpu.a[1] = kKeyRequest;
    EXEC_CALL(0x413DE, lvo::kDoIO)
    AT(0x413EA):  // CLR.W D0
        cyc(4); move_w(0, D{0});
    AT(0x413EC):  // BTST #4,$47A3A
        cyc(20); btst(4, mem_read8(kQualifierByte));
    AT(0x413F4):  // BNE.S $41400
        cyc(10); if (cc_ne()) GOTO(0x41400);
    AT(0x413F6):  // BTST #5,$47A3A
        cyc(20); btst(5, mem_read8(kQualifierByte));
    AT(0x413FE):  // BEQ.S $41404
        cyc(10); if (cc_eq()) GOTO(0x41404);
    AT(0x41400):  // BSET #3,D0
        cyc(12); bset(3, D{0});
    AT(0x41404):  // BTST #0,$47A3A
        cyc(20); btst(0, mem_read8(kQualifierByte));
    AT(0x4140C):  // BEQ.S $41412
        cyc(10); if (cc_eq()) GOTO(0x41412);
    AT(0x4140E):  // BSET #1,D0
        cyc(12); bset(1, D{0});
    AT(0x41412):  // BTST #1,$47A3A
        cyc(20); btst(1, mem_read8(kQualifierByte));
    AT(0x4141A):  // BEQ.S $41420
        cyc(10); if (cc_eq()) GOTO(0x41420);
    AT(0x4141C):  // BSET #0,D0
        cyc(12); bset(0, D{0});
    AT(0x41420):  // BTST #3,$47A3A
        cyc(20); btst(3, mem_read8(kQualifierByte));
    AT(0x41428):  // BEQ.S $4142E
        cyc(10); if (cc_eq()) GOTO(0x4142E);
    AT(0x4142A):  // BSET #2,D0
        cyc(12); bset(2, D{0});
    AT(0x4142E):  // BTST #2,$47A3A
        cyc(20); btst(2, mem_read8(kQualifierByte));
    AT(0x41436):  // BEQ.S $4143C
        cyc(10); if (cc_eq()) GOTO(0x4143C);
    AT(0x41438):  // BSET #4,D0
        cyc(12); bset(4, D{0});
    AT(0x4143C):  // MOVE.B D0,$47A2D
        cyc(16); move_b(D{0}, Mem{kKeyQualifiers});
    AT(0x41442):  // MOVEM.L (A7)+,A0/A1
        movem_pop(saved);
    AT(0x41446):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Port A is read here; the decoding of port 2 follows at $41472.
// range $41456-$41466
void sys_read_joystick() {
    switch (cpu.pc) {
    AT(0x41456):  // MOVEM.L D1/D2,-(A7)
        movem_push(reg_d(1) | reg_d(2));
    AT(0x4145A):  // MOVE.B $BFE001,D2
        CHECK_IO(0x4145A);
        cyc(16); move_b(mem_read8(kCiaAPortA), D{2});
    AT(0x41460):  // TST.B D0
        cyc(4); tst(cpu.d[0], 1);
    AT(0x41462):  // BRA.W $41472
        cyc(10); JUMP(kSysDecodeJoystick);
    BAD_ENTRY();
    }
}

// Joystick bits from JOY1DAT's counter encoding and the fire bit of port A.
// The port-1 path at its start is never entered.
// range $41466-$414CE
void sys_decode_joystick() {
    switch (cpu.pc) {
    AT(0x41466):  // MOVE.W $DFF00A,D1
        CHECK_IO(0x41466);
        cyc(16); move_w(mem_read16(kJoy0Dat), D{1});
    AT(0x4146C):  // ADD.B D2,D2
        cyc(4); add_b(D{2}, D{2});
    AT(0x4146E):  // BRA.W $41478
        cyc(10); GOTO(0x41478);
    AT(0x41472):  // MOVE.W $DFF00C,D1
        CHECK_IO(0x41472);
        cyc(16); move_w(mem_read16(kJoy1Dat), D{1});
    AT(0x41478):  // CLR.W D0
        cyc(4); move_w(0, D{0});
    AT(0x4147A):  // BTST #7,D2
        cyc(10); btst(7, cpu.d[2]);
    AT(0x4147E):  // BNE.S $41484
        cyc(10); if (cc_ne()) GOTO(0x41484);
    AT(0x41480):  // BSET #7,D0
        cyc(12); bset(7, D{0});
    AT(0x41484):  // MOVE.W D1,D2
        cyc(4); move_w(D{1}, D{2});
    AT(0x41486):  // LSR.W #1,D2
        cyc(8); set_word(cpu.d[2], m68k_shift_right(cpu.d[2], 1, 2));
    AT(0x41488):  // EOR.W D1,D2
        cyc(4); move_w(cpu.d[2] ^ cpu.d[1], D{2});
    AT(0x4148A):  // BTST #1,D1
        cyc(10); btst(1, cpu.d[1]);
    AT(0x4148E):  // BEQ.S $41494
        cyc(10); if (cc_eq()) GOTO(0x41494);
    AT(0x41490):  // BSET #3,D0
        cyc(12); bset(3, D{0});
    AT(0x41494):  // BTST #0,D2
        cyc(10); btst(0, cpu.d[2]);
    AT(0x41498):  // BEQ.S $4149E
        cyc(10); if (cc_eq()) GOTO(0x4149E);
    AT(0x4149A):  // BSET #1,D0
        cyc(12); bset(1, D{0});
    AT(0x4149E):  // BTST #9,D1
        cyc(10); btst(9, cpu.d[1]);
    AT(0x414A2):  // BEQ.S $414A8
        cyc(10); if (cc_eq()) GOTO(0x414A8);
    AT(0x414A4):  // BSET #2,D0
        cyc(12); bset(2, D{0});
    AT(0x414A8):  // BTST #8,D2
        cyc(10); btst(8, cpu.d[2]);
    AT(0x414AC):  // BEQ.S $414B2
        cyc(10); if (cc_eq()) GOTO(0x414B2);
    AT(0x414AE):  // BSET #0,D0
        cyc(12); bset(0, D{0});
    AT(0x414B2):  // MOVEM.L (A7)+,D1/D2
        movem_pop(reg_d(1) | reg_d(2));
    AT(0x414B6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
