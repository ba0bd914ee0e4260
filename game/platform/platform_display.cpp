// The game's own display: the copper list built from the template in the image,
// the two five-plane screen buffers flipped into it, the wait for the copper's
// pass after a flip, the screen clear through the OS, and the palette upload
// into the list's colour moves.
#include "machine/chips.h"
#include "machine/instr.h"
#include "game/platform/platform.h"

// range $40682-$4072C
void sys_start_display() {
    switch (cpu.pc) {
    // The display window of the PAL picture, 200 lines from line $3D.
    AT(0x40682):  // MOVE.W #$3D81,$40756
        cyc(20); move_w(0x3D81, Mem{kCopperTemplateDiwstrt});
    AT(0x4068A):  // MOVE.W #$05C1,$4075A
        cyc(20); move_w(0x05C1, Mem{kCopperTemplateDiwstop});
    AT(0x40692):  // LEA $4072C,A0
        cyc(12); cpu.a[0] = kCopperTemplate;
    AT(0x40698):  // MOVEA.L $47918,A1
        cyc(20); cpu.a[1] = mem_read32(kCopperList);
    AT(0x4069E):  // MOVE.W #101,D0
        cyc(8); move_w((kCopperTemplateEnd - kCopperTemplate) / 2 - 1, D{0});
    AT(0x406A2):  // MOVE.W (A0)+,(A1)+
        cyc(12);
        move_w(mem_read16(cpu.a[0]), Mem{cpu.a[1]});
        cpu.a[0] += 2;
        cpu.a[1] += 2;
    AT(0x406A4):  // DBF D0,$406A2
        cyc(10); if (dbf(D{0})) BACK_TO(0x406A2);
    AT(0x406A8):  // MOVE.L $47918,D0
        cyc(20); move_l(mem_read32(kCopperList), D{0});
    AT(0x406AE):  // ADDI.L #$4A,D0
        cyc(16); add_l(0x4A, D{0});
    AT(0x406B4):  // MOVE.L D0,$4791C
        cyc(20); move_l(D{0}, Mem{kPaletteSlots});
    AT(0x406BA):  // MOVE.L $47920,$4786C
        cyc(36); move_l(mem_read32(kInitialFrontPlanes), Mem{kFrontPlanes});
    AT(0x406C4):  // MOVE.L $47924,$47870
        cyc(36); move_l(mem_read32(kInitialBackPlanes), Mem{kBackPlanes});
    AT(0x406CE):  // JSR $4085C
        cyc(28); CALL(kSysFlipBuffers, 0x406D4);
    EXEC_CALL(0x406D4, lvo::kForbid)
    // The copper restarts on the game's list with sprite DMA off.
    AT(0x406E0):  // MOVE.W #$03E0,$DFF096
        CHECK_IO(0x406E0);
        cyc(20); move_w(0x03E0, Mem{0xDFF096});
    AT(0x406E8):  // MOVE.L $47918,$DFF080
        CHECK_IO(0x406E8);
        cyc(36); move_l(mem_read32(kCopperList), Mem{0xDFF080});
    AT(0x406F2):  // MOVE.W #0,$DFF088
        CHECK_IO(0x406F2);
        cyc(20); move_w(0, Mem{0xDFF088});
    AT(0x406FA):  // MOVE.W #$83C0,$DFF096
        CHECK_IO(0x406FA);
        cyc(20); move_w(0x83C0, Mem{0xDFF096});
    EXEC_CALL(0x40702, lvo::kPermit)
    AT(0x4070E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $4082C-$40850
void sys_clear_screen() {
    switch (cpu.pc) {
    AT(0x4082C):  // MOVEM.L D0/A1,-(A7)
        movem_push(reg_d(0) | reg_a(1));
    AT(0x40830):  // MOVEA.L $4794C,A1
        cyc(20); cpu.a[1] = mem_read32(kGameRastport);
    AT(0x40836):  // CLR.W D0
        cyc(4); move_w(0, D{0});
    LIB_CALL(0x40838, kGraphicsBase, lvo::kSetRast)
    AT(0x40846):  // MOVEM.L (A7)+,D0/A1
        movem_pop(reg_d(0) | reg_a(1));
    AT(0x4084A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Waits until the copper has passed its INTENA move since the last flip.
// range $40850-$4085C
void sys_wait_frame() {
    switch (cpu.pc) {
    AT(0x40850):  // BTST #4,$DFF01D
        CHECK_IO(0x40850);
        cyc(20); btst(4, mem_read8(0xDFF01D));
    AT(0x40858):  // BEQ.S $40850
        cyc(10);
        if (cc_eq()) {
            // The passes whose reads come before the bit can change are counted, not run.
            chip_skip_quiet_polls(30, 20);
            BACK_TO(0x40850);
        }
    AT(0x4085A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The caller has made front_planes the table to show: its plane addresses go
// into the list's first ten moves, and INTENA bit 4 is cleared until the
// copper's next pass sets it again.
// range $4085C-$408BE
void sys_flip_buffers() {
    constexpr uint16_t all = 0x7FFF;  // D0-D7/A0-A6
    switch (cpu.pc) {
    AT(0x4085C):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(all);
    AT(0x40860):  // MOVEA.L $47870,A0
        cyc(20); cpu.a[0] = mem_read32(kBackPlanes);
    AT(0x40866):  // MOVE.L (A0),$47874
        cyc(28); move_l(mem_read32(cpu.a[0]), Mem{kBackPlaneZero});
    AT(0x4086C):  // LEA $DFF000,A5
        cyc(12); cpu.a[5] = 0xDFF000;
    AT(0x40872):  // MOVE.W #$0040,$96(A5)
        CHECK_IO(0x40872);
        cyc(16); move_w(0x0040, Mem{cpu.a[5] + 0x96});
    AT(0x40878):  // MOVE.W #$0010,$9A(A5)
        CHECK_IO(0x40878);
        cyc(16); move_w(0x0010, Mem{cpu.a[5] + 0x9A});
    AT(0x4087E):  // MOVEA.L $4786C,A0
        cyc(20); cpu.a[0] = mem_read32(kFrontPlanes);
    AT(0x40884):  // MOVEA.L $47918,A1
        cyc(20); cpu.a[1] = mem_read32(kCopperList);
    AT(0x4088A):  // ADDQ.L #2,A1
        cyc(8); cpu.a[1] += 2;
    AT(0x4088C):  // MOVEQ #9,D0
        cyc(4); move_l(9, D{0});
    AT(0x4088E):  // MOVE.W (A0)+,(A1)
        cyc(12); move_w(mem_read16(cpu.a[0]), Mem{cpu.a[1]}); cpu.a[0] += 2;
    AT(0x40890):  // ADDQ.L #4,A1
        cyc(8); cpu.a[1] += 4;
    AT(0x40892):  // DBF D0,$4088E
        cyc(10); if (dbf(D{0})) BACK_TO(0x4088E);
    AT(0x40896):  // MOVE.W #$8040,$96(A5)
        CHECK_IO(0x40896);
        cyc(16); move_w(0x8040, Mem{cpu.a[5] + 0x96});
    AT(0x4089C):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(all);
    AT(0x408A0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Copies the first four blocks of the taken-over display memory into the game
// screen's planes. Nothing calls it.
// range $408BE-$40906
void sys_copy_planes() {
    constexpr uint16_t all = 0x7FFF;
    switch (cpu.pc) {
    AT(0x408BE):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(all);
    AT(0x408C2):  // MOVEA.L $478D6,A0
        cyc(20); cpu.a[0] = mem_read32(kPlaneBaseA);
    AT(0x408C8):  // LEA $47954,A2
        cyc(12); cpu.a[2] = kPlaneTableB;
    AT(0x408CE):  // MOVEQ #3,D2
        cyc(4); move_l(3, D{2});
    AT(0x408D0):  // MOVEA.L (A2)+,A1
        cyc(12); cpu.a[1] = mem_read32(cpu.a[2]); cpu.a[2] += 4;
    AT(0x408D2):  // MOVE.W #199,D1
        cyc(8); move_w(199, D{1});
    AT(0x408D6):  // MOVEQ #19,D0
        cyc(4); move_l(19, D{0});
    AT(0x408D8):  // MOVE.W (A0)+,(A1)+
        cyc(12);
        move_w(mem_read16(cpu.a[0]), Mem{cpu.a[1]});
        cpu.a[0] += 2;
        cpu.a[1] += 2;
    AT(0x408DA):  // DBF D0,$408D8
        cyc(10); if (dbf(D{0})) BACK_TO(0x408D8);
    AT(0x408DE):  // DBF D1,$408D6
        cyc(10); if (dbf(D{1})) BACK_TO(0x408D6);
    AT(0x408E2):  // DBF D2,$408D0
        cyc(10); if (dbf(D{2})) BACK_TO(0x408D0);
    AT(0x408E6):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(all);
    AT(0x408EA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// All 32 colours from the table at A0, in order; A0 ends past the table.
// range $40F64-$40F80
void sys_set_palette() {
    switch (cpu.pc) {
    AT(0x40F64):  // MOVEM.L D0/D1,-(A7)
        movem_push(reg_d(0) | reg_d(1));
    AT(0x40F68):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x40F6A):  // MOVE.W (A0)+,D1
        cyc(8); move_w(mem_read16(cpu.a[0]), D{1}); cpu.a[0] += 2;
    AT(0x40F6C):  // BSR.S $40F80
        cyc(18); CALL(kSysSetColour, 0x40F6E);
    AT(0x40F6E):  // ADDQ.W #1,D0
        cyc(4); add_w(1, D{0});
    AT(0x40F70):  // CMPI.W #31,D0
        cyc(8); cmp(31, cpu.d[0], 2);
    AT(0x40F74):  // BLE.S $40F6A
        cyc(10); if (cc_le()) BACK_TO(0x40F6A);
    AT(0x40F76):  // MOVEM.L (A7)+,D0/D1
        movem_pop(reg_d(0) | reg_d(1));
    AT(0x40F7A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Colour D0.w := the colour word D1.w: into the copper list's colour move, and
// through SetRGB4 on the game screen (colour 0 also on the start-up screen).
// range $40F80-$40FE8
void sys_set_colour() {
    constexpr uint16_t saved = 0x010F;  // D0-D3/A0
    switch (cpu.pc) {
    AT(0x40F80):  // MOVEM.L D0-D3/A0,-(A7)
        movem_push(saved);
    AT(0x40F84):  // MOVEA.L $4791C,A0
        cyc(20); cpu.a[0] = mem_read32(kPaletteSlots);
    AT(0x40F8A):  // MOVE.W D0,D2
        cyc(4); move_w(D{0}, D{2});
    AT(0x40F8C):  // EXT.L D2
        cyc(4); move_l(sext16(cpu.d[2]), D{2});
    AT(0x40F8E):  // ADD.L D2,D2
        cyc(8); add_l(D{2}, D{2});
    AT(0x40F90):  // ADD.L D2,D2
        cyc(8); add_l(D{2}, D{2});
    AT(0x40F92):  // MOVE.W D1,0(A0,D2.L)
        cyc(14); move_w(D{1}, Mem{cpu.a[0] + cpu.d[2]});
    AT(0x40F96):  // MOVE.W D1,D3
        cyc(4); move_w(D{1}, D{3});
    AT(0x40F98):  // ANDI.W #$F,D3
        cyc(8); move_w(cpu.d[3] & 0xF, D{3});
    AT(0x40F9C):  // MOVE.W D1,D2
        cyc(4); move_w(D{1}, D{2});
    AT(0x40F9E):  // LSR.W #4,D2
        cyc(14); set_word(cpu.d[2], m68k_shift_right(cpu.d[2], 4, 2));
    AT(0x40FA0):  // ANDI.W #$F,D2
        cyc(8); move_w(cpu.d[2] & 0xF, D{2});
    AT(0x40FA4):  // LSR.W #8,D1
        cyc(22); set_word(cpu.d[1], m68k_shift_right(cpu.d[1], 8, 2));
    AT(0x40FA6):  // ANDI.W #$F,D1
        cyc(8); move_w(cpu.d[1] & 0xF, D{1});
    AT(0x40FAA):  // MOVE.W D0,-(A7)
        cyc(10);
        m68k_flags_logic(cpu.d[0], 2);
        cpu.a[7] -= 2;
        mem_write16(cpu.a[7], cpu.d[0]);
    AT(0x40FAC):  // MOVEA.L $47950,A0
        cyc(20); cpu.a[0] = mem_read32(kGameViewport);
    LIB_CALL(0x40FB2, kGraphicsBase, lvo::kSetRGB4)
    AT(0x40FC0):  // MOVE.W (A7)+,D0
        cyc(8); move_w(mem_read16(cpu.a[7]), D{0}); cpu.a[7] += 2;
    AT(0x40FC2):  // TST.B D0
        cyc(4); tst(cpu.d[0], 1);
    AT(0x40FC4):  // BNE.S $40FDA
        cyc(10); if (cc_ne()) GOTO(0x40FDA);
    AT(0x40FC6):  // MOVEA.L $47940,A0
        cyc(20); cpu.a[0] = mem_read32(kActiveViewport);
    LIB_CALL(0x40FCC, kGraphicsBase, lvo::kSetRGB4)
    AT(0x40FDA):  // MOVEM.L (A7)+,D0-D3/A0
        movem_pop(saved);
    AT(0x40FDE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
