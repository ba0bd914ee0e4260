// The screen-buffer rectangles of blit_rect: copied from the front buffer to
// the back one, flushed from the back buffer to the display, cleared.
#include <utility>

#include "game/drawing/drawing.h"
#include "machine/instr.h"


static_assert(kDrawCopyFrontToBack == 0x4AAA6 && kDrawCopyFrontToBackEnd >= 0x4AB20);
static_assert(kDrawFlushRect == 0x4AB26 && kDrawFlushRectEnd >= 0x4ABA6);
static_assert(kDrawCopyBackToScreen == 0x4ABB6 && kDrawCopyBackToScreenEnd >= 0x4AC2A);
static_assert(kDrawCopyBackToScreenCpu == 0x4AC36 && kDrawCopyBackToScreenCpuEnd >= 0x4ACA0);
static_assert(kDrawClearRect == 0x42EFA && kDrawClearRectEnd >= 0x42F5A);
static_assert(kRectClipX2 == 0x4AB48 && kRectClip == 0x4AB60);

// Copies blit_rect from the front buffer into the back buffer, five planes,
// its width from blit_rect_quarter_width alone.
// range $4AAA6-$4AB26
void draw_copy_front_to_back() {
    switch (cpu.pc) {
    AT(0x4AAA6):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(0x7FFF);
    AT(0x4AAAA):  // LEA $47B28,A0
        cyc(12); cpu.a[0] = kBlitRect;
    AT(0x4AAB0):  // MOVE.W (A0),D0
        cyc(8); move_w(mem_read16(cpu.a[0]), D{0});
    AT(0x4AAB2):  // ASR.W #4,D0
        cyc(14); asr_w(4, D{0});
    AT(0x4AAB4):  // MOVE.W 8(A0),D1
        cyc(12); move_w(mem_read16(cpu.a[0] + 8), D{1});
    AT(0x4AAB8):  // LSR.W #2,D1
        cyc(10); lsr_w(2, D{1});
    AT(0x4AABA):  // BSR.W $4AB60
        cyc(18); CALL(kRectClip, 0x4AABE);
    AT(0x4AABE):  // BLE.S $4AB1A
        cyc(10); if (cc_le()) GOTO(0x4AB1A);
    AT(0x4AAC0):  // LEA $DFF000,A5
        cyc(12); cpu.a[5] = 0xDFF000;
    AT(0x4AAC6):  // MOVE.L #$FFFFFFFF,$44(A5)
        CHECK_IO(0x4AAC6);
        cyc(24); move_l(0xFFFFFFFF, Mem{cpu.a[5] + 0x44});
    AT(0x4AACC):  // MOVE.W D4,$64(A5)
        CHECK_IO(0x4AACC);
        cyc(12); move_w(D{4}, Mem{cpu.a[5] + 0x64});
    AT(0x4AAD0):  // MOVE.W D4,$66(A5)
        CHECK_IO(0x4AAD0);
        cyc(12); move_w(D{4}, Mem{cpu.a[5] + 0x66});
    AT(0x4AAD4):  // MOVE.L #$09F00000,$40(A5)
        CHECK_IO(0x4AAD4);
        cyc(24); move_l(0x09F00000, Mem{cpu.a[5] + 0x40});
    // D5 := BLTSIZE.
    AT(0x4AADA):  // MOVE.W D3,D5
        cyc(4); move_w(D{3}, D{5});
    AT(0x4AADC):  // LSL.W #6,D5
        cyc(18); lsl_w(6, D{5});
    AT(0x4AADE):  // ADD.W D1,D5
        cyc(4); add_w(D{1}, D{5});
    AT(0x4AAE0):  // MOVE.W #$8400,$96(A5)
        CHECK_IO(0x4AAE0);
        cyc(16); move_w(0x8400, Mem{cpu.a[5] + 0x96});
    AT(0x4AAE6):  // MOVEA.L $4786C,A1
        cyc(20); cpu.a[1] = mem_read32(kFrontPlanes);
    AT(0x4AAEC):  // MOVEA.L $47870,A2
        cyc(20); cpu.a[2] = mem_read32(kBackPlanes);
    AT(0x4AAF2):  // MOVEQ #4,D7
        cyc(4); move_l(4, D{7});
    AT(0x4AAF4):  // MOVEA.L (A1)+,A3
        cyc(12); cpu.a[3] = mem_read32(cpu.a[1]); cpu.a[1] += 4;
    AT(0x4AAF6):  // ADDA.L D6,A3
        cyc(8); cpu.a[3] += cpu.d[6];
    AT(0x4AAF8):  // MOVE.L A3,$50(A5)
        CHECK_IO(0x4AAF8);
        cyc(16); move_l(A{3}, Mem{cpu.a[5] + 0x50});
    AT(0x4AAFC):  // MOVEA.L (A2)+,A3
        cyc(12); cpu.a[3] = mem_read32(cpu.a[2]); cpu.a[2] += 4;
    AT(0x4AAFE):  // ADDA.L D6,A3
        cyc(8); cpu.a[3] += cpu.d[6];
    AT(0x4AB00):  // MOVE.L A3,$54(A5)
        CHECK_IO(0x4AB00);
        cyc(16); move_l(A{3}, Mem{cpu.a[5] + 0x54});
    AT(0x4AB04):  // MOVE.W D5,$58(A5)
        CHECK_IO(0x4AB04);
        cyc(12); move_w(D{5}, Mem{cpu.a[5] + 0x58});
    AT(0x4AB08):  // BTST #6,2(A5)
        CHECK_IO(0x4AB08);
        cyc(16); btst(6, mem_read8(cpu.a[5] + 2));
    AT(0x4AB0E):  // BNE.S $4AB08
        cyc(10); if (cc_ne()) BACK_TO(0x4AB08);
    AT(0x4AB10):  // DBF D7,$4AAF4
        cyc(10); if (dbf(D{7})) BACK_TO(0x4AAF4);
    AT(0x4AB14):  // MOVE.W #$0400,$96(A5)
        CHECK_IO(0x4AB14);
        cyc(16); move_w(0x0400, Mem{cpu.a[5] + 0x96});
    AT(0x4AB1A):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(0x7FFF);
    AT(0x4AB1E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Brings blit_rect of the back buffer onto the buffer on display: by CPU
// below 200 pixels and at the full 320, by blitter rows from 200 to 319.
// range $4AB26-$4AB48
static void flush_rect_part() {
    switch (cpu.pc) {
    AT(0x4AB26):  // MOVE.W $47B28+4,D0
        cyc(16); move_w(mem_read16(kBlitRect + 4), D{0});
    AT(0x4AB2C):  // SUB.W $47B28,D0
        cyc(16); sub_w(mem_read16(kBlitRect), D{0});
    AT(0x4AB32):  // ADDQ.W #1,D0
        cyc(4); add_w(1, D{0});
    AT(0x4AB34):  // CMPI.W #200,D0
        cyc(8); cmp(200, cpu.d[0], 2);
    AT(0x4AB38):  // BLT.W $4AC36
        cyc(10); if (cc_lt()) JUMP(kDrawCopyBackToScreenCpu);
    AT(0x4AB3C):  // CMPI.W #320,D0
        cyc(8); cmp(320, cpu.d[0], 2);
    AT(0x4AB40):  // BEQ.W $4AC36
        cyc(10); if (cc_eq()) JUMP(kDrawCopyBackToScreenCpu);
    AT(0x4AB44):  // BRA.W $4ABB6
        cyc(10); JUMP(kDrawCopyBackToScreen);
    BAD_ENTRY();
    }
}

// The clipping of blit_rect that the rectangle routines share, behind
// draw_flush_rect's own steps: rect_clip_x2, then rect_clip.
// range $4AB48-$4ABB6
static void rect_clip() {
    switch (cpu.pc) {
    // rect_clip_x2: D1 := the whole words of x1..x2, D0 := the word of x1; on into rect_clip.
    AT(0x4AB48):  // LEA $47B28,A0
        cyc(12); cpu.a[0] = kBlitRect;
    AT(0x4AB4E):  // MOVE.W 4(A0),D1
        cyc(12); move_w(mem_read16(cpu.a[0] + 4), D{1});
    AT(0x4AB52):  // EXT.L D1
        cyc(4); ext_l(D{1});
    AT(0x4AB54):  // MOVE.W (A0),D0
        cyc(8); move_w(mem_read16(cpu.a[0]), D{0});
    AT(0x4AB56):  // EXT.L D0
        cyc(4); ext_l(D{0});
    AT(0x4AB58):  // SUB.L D0,D1
        cyc(8); sub_l(D{0}, D{1});
    AT(0x4AB5A):  // ADDQ.L #1,D1
        cyc(8); add_l(1, D{1});
    AT(0x4AB5C):  // ASR.L #4,D1
        cyc(16); asr_l(4, D{1});
    AT(0x4AB5E):  // ASR.W #4,D0
        cyc(14); asr_w(4, D{0});
    // rect_clip: words D0..D0+D1-1 and rows y1..y2 of blit_rect (A0) met with the screen: D0 first word, D1 words, D2 first row, D3 rows, D4 modulo, D6 offset; LE when nothing is left.
    AT(0x4AB60):  // MOVE.W 2(A0),D2
        cyc(12); move_w(mem_read16(cpu.a[0] + 2), D{2});
    AT(0x4AB64):  // MOVE.W 6(A0),D3
        cyc(12); move_w(mem_read16(cpu.a[0] + 6), D{3});
    AT(0x4AB68):  // TST.W D0
        cyc(4); tst(cpu.d[0], 2);
    AT(0x4AB6A):  // BPL.S $4AB70
        cyc(10); if (cc_pl()) GOTO(0x4AB70);
    AT(0x4AB6C):  // ADD.W D0,D1
        cyc(4); add_w(D{0}, D{1});
    AT(0x4AB6E):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x4AB70):  // MOVEQ #20,D4
        cyc(4); move_l(20, D{4});
    AT(0x4AB72):  // SUB.W D0,D4
        cyc(4); sub_w(D{0}, D{4});
    AT(0x4AB74):  // CMP.W D4,D1
        cyc(4); cmp(cpu.d[4], cpu.d[1], 2);
    AT(0x4AB76):  // BLE.S $4AB7A
        cyc(10); if (cc_le()) GOTO(0x4AB7A);
    AT(0x4AB78):  // MOVE.W D4,D1
        cyc(4); move_w(D{4}, D{1});
    AT(0x4AB7A):  // TST.W D2
        cyc(4); tst(cpu.d[2], 2);
    AT(0x4AB7C):  // BPL.S $4AB80
        cyc(10); if (cc_pl()) GOTO(0x4AB80);
    AT(0x4AB7E):  // MOVEQ #0,D2
        cyc(4); move_l(0, D{2});
    AT(0x4AB80):  // CMPI.W #199,D3
        cyc(8); cmp(199, cpu.d[3], 2);
    AT(0x4AB84):  // BLE.S $4AB8A
        cyc(10); if (cc_le()) GOTO(0x4AB8A);
    AT(0x4AB86):  // MOVE.W #199,D3
        cyc(8); move_w(199, D{3});
    AT(0x4AB8A):  // SUB.W D2,D3
        cyc(4); sub_w(D{2}, D{3});
    AT(0x4AB8C):  // ADDQ.W #1,D3
        cyc(4); add_w(1, D{3});
    AT(0x4AB8E):  // MOVE.W D2,D6
        cyc(4); move_w(D{2}, D{6});
    AT(0x4AB90):  // MULU.W #40,D6
        cyc(50); mulu_w(40, D{6});
    AT(0x4AB94):  // ADD.W D0,D6
        cyc(4); add_w(D{0}, D{6});
    AT(0x4AB96):  // ADD.W D0,D6
        cyc(4); add_w(D{0}, D{6});
    AT(0x4AB98):  // MOVEQ #40,D4
        cyc(4); move_l(40, D{4});
    AT(0x4AB9A):  // SUB.W D1,D4
        cyc(4); sub_w(D{1}, D{4});
    AT(0x4AB9C):  // SUB.W D1,D4
        cyc(4); sub_w(D{1}, D{4});
    AT(0x4AB9E):  // TST.W D1
        cyc(4); tst(cpu.d[1], 2);
    AT(0x4ABA0):  // BLE.S $4ABA4
        cyc(10); if (cc_le()) GOTO(0x4ABA4);
    AT(0x4ABA2):  // TST.W D3
        cyc(4); tst(cpu.d[3], 2);
    AT(0x4ABA4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The flush by blitter, one blit per row and plane, into the table that
// front_planes names.
// range $4ABB6-$4AC36
void draw_copy_back_to_screen() {
    switch (cpu.pc) {
    AT(0x4ABB6):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(0x7FFF);
    AT(0x4ABBA):  // BSR.W $4AB48
        cyc(18); CALL(kRectClipX2, 0x4ABBE);
    AT(0x4ABBE):  // BLE.S $4AC24
        cyc(10); if (cc_le()) GOTO(0x4AC24);
    AT(0x4ABC0):  // LEA $DFF000,A5
        cyc(12); cpu.a[5] = 0xDFF000;
    AT(0x4ABC6):  // MOVE.L #$FFFFFFFF,$44(A5)
        CHECK_IO(0x4ABC6);
        cyc(24); move_l(0xFFFFFFFF, Mem{cpu.a[5] + 0x44});
    AT(0x4ABCC):  // MOVE.W D4,$64(A5)
        CHECK_IO(0x4ABCC);
        cyc(12); move_w(D{4}, Mem{cpu.a[5] + 0x64});
    AT(0x4ABD0):  // MOVE.W D4,$66(A5)
        CHECK_IO(0x4ABD0);
        cyc(12); move_w(D{4}, Mem{cpu.a[5] + 0x66});
    AT(0x4ABD4):  // MOVE.L #$09F00000,$40(A5)
        CHECK_IO(0x4ABD4);
        cyc(24); move_l(0x09F00000, Mem{cpu.a[5] + 0x40});
    // D5 := BLTSIZE of one row.
    AT(0x4ABDA):  // MOVEQ #64,D5
        cyc(4); move_l(64, D{5});
    AT(0x4ABDC):  // ADD.W D1,D5
        cyc(4); add_w(D{1}, D{5});
    AT(0x4ABDE):  // MOVE.W #$8400,$96(A5)
        CHECK_IO(0x4ABDE);
        cyc(16); move_w(0x8400, Mem{cpu.a[5] + 0x96});
    AT(0x4ABE4):  // SUBQ.W #1,D3
        cyc(4); sub_w(1, D{3});
    AT(0x4ABE6):  // MOVEA.L $47870,A1
        cyc(20); cpu.a[1] = mem_read32(kBackPlanes);
    AT(0x4ABEC):  // MOVEA.L $4786C,A2
        cyc(20); cpu.a[2] = mem_read32(kFrontPlanes);
    AT(0x4ABF2):  // MOVEQ #4,D7
        cyc(4); move_l(4, D{7});
    AT(0x4ABF4):  // MOVEA.L (A1)+,A3
        cyc(12); cpu.a[3] = mem_read32(cpu.a[1]); cpu.a[1] += 4;
    AT(0x4ABF6):  // ADDA.L D6,A3
        cyc(8); cpu.a[3] += cpu.d[6];
    AT(0x4ABF8):  // MOVE.L A3,$50(A5)
        CHECK_IO(0x4ABF8);
        cyc(16); move_l(A{3}, Mem{cpu.a[5] + 0x50});
    AT(0x4ABFC):  // MOVEA.L (A2)+,A3
        cyc(12); cpu.a[3] = mem_read32(cpu.a[2]); cpu.a[2] += 4;
    AT(0x4ABFE):  // ADDA.L D6,A3
        cyc(8); cpu.a[3] += cpu.d[6];
    AT(0x4AC00):  // MOVE.L A3,$54(A5)
        CHECK_IO(0x4AC00);
        cyc(16); move_l(A{3}, Mem{cpu.a[5] + 0x54});
    AT(0x4AC04):  // MOVE.W D5,$58(A5)
        CHECK_IO(0x4AC04);
        cyc(12); move_w(D{5}, Mem{cpu.a[5] + 0x58});
    AT(0x4AC08):  // BTST #6,2(A5)
        CHECK_IO(0x4AC08);
        cyc(16); btst(6, mem_read8(cpu.a[5] + 2));
    AT(0x4AC0E):  // BNE.S $4AC08
        cyc(10); if (cc_ne()) BACK_TO(0x4AC08);
    AT(0x4AC10):  // DBF D7,$4ABF4
        cyc(10); if (dbf(D{7})) BACK_TO(0x4ABF4);
    AT(0x4AC14):  // ADDI.L #40,D6
        cyc(16); add_l(40, D{6});
    AT(0x4AC1A):  // DBF D3,$4ABE6
        cyc(10); if (dbf(D{3})) BACK_TO(0x4ABE6);
    AT(0x4AC1E):  // MOVE.W #$0400,$96(A5)
        CHECK_IO(0x4AC1E);
        cyc(16); move_w(0x0400, Mem{cpu.a[5] + 0x96});
    AT(0x4AC24):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(0x7FFF);
    AT(0x4AC28):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The flush by CPU: word by word, planes 4 to 0, into the table that
// front_planes names.
// range $4AC36-$4ACA6
void draw_copy_back_to_screen_cpu() {
    switch (cpu.pc) {
    AT(0x4AC36):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(0x7FFF);
    AT(0x4AC3A):  // BSR.W $4AB48
        cyc(18); CALL(kRectClipX2, 0x4AC3E);
    AT(0x4AC3E):  // BLE.S $4AC9A
        cyc(10); if (cc_le()) GOTO(0x4AC9A);
    // A5 := the skip to the next row, A6 := words - 1, D7 := rows - 1.
    AT(0x4AC40):  // MOVEA.W D4,A5
        cyc(4); cpu.a[5] = sext16(cpu.d[4]);
    AT(0x4AC42):  // SUBQ.W #1,D1
        cyc(4); sub_w(1, D{1});
    AT(0x4AC44):  // MOVEA.W D1,A6
        cyc(4); cpu.a[6] = sext16(cpu.d[1]);
    AT(0x4AC46):  // MOVE.W D3,D7
        cyc(4); move_w(D{3}, D{7});
    AT(0x4AC48):  // SUBQ.W #1,D7
        cyc(4); sub_w(1, D{7});
    // A0-A4 := the back planes there, D0-D4 := the distance to the same word on display.
    AT(0x4AC4A):  // MOVEA.L $47870,A0
        cyc(20); cpu.a[0] = mem_read32(kBackPlanes);
    AT(0x4AC50):  // MOVEA.L $4786C,A1
        cyc(20); cpu.a[1] = mem_read32(kFrontPlanes);
    AT(0x4AC56):  // MOVEM.L (A1),D0-D4
        cyc(52); for (int p = 0; p < 5; ++p) cpu.d[p] = mem_read32(cpu.a[1] + 4 * p);
    AT(0x4AC5A):  // MOVEM.L (A0),A0-A4
        cyc(52); {
            uint32_t table = cpu.a[0];
            for (int p = 0; p < 5; ++p) cpu.a[p] = mem_read32(table + 4 * p);
        }
    AT(0x4AC5E):  // SUB.L A0,D0
        cyc(8); sub_l(A{0}, D{0});
    AT(0x4AC60):  // SUB.L A1,D1
        cyc(8); sub_l(A{1}, D{1});
    AT(0x4AC62):  // SUB.L A2,D2
        cyc(8); sub_l(A{2}, D{2});
    AT(0x4AC64):  // SUB.L A3,D3
        cyc(8); sub_l(A{3}, D{3});
    AT(0x4AC66):  // SUB.L A4,D4
        cyc(8); sub_l(A{4}, D{4});
    AT(0x4AC68):  // ADDA.L D6,A0
        cyc(8); cpu.a[0] += cpu.d[6];
    AT(0x4AC6A):  // ADDA.L D6,A1
        cyc(8); cpu.a[1] += cpu.d[6];
    AT(0x4AC6C):  // ADDA.L D6,A2
        cyc(8); cpu.a[2] += cpu.d[6];
    AT(0x4AC6E):  // ADDA.L D6,A3
        cyc(8); cpu.a[3] += cpu.d[6];
    AT(0x4AC70):  // ADDA.L D6,A4
        cyc(8); cpu.a[4] += cpu.d[6];
    AT(0x4AC72):  // MOVE.W A6,D5
        cyc(4); move_w(A{6}, D{5});
    AT(0x4AC74):  // MOVE.W (A4)+,-2(A4,D4.L)
        cyc(18); cpu.a[4] += 2; move_w(mem_read16(cpu.a[4] - 2), Mem{cpu.a[4] - 2 + cpu.d[4]});
    AT(0x4AC78):  // MOVE.W (A3)+,-2(A3,D3.L)
        cyc(18); cpu.a[3] += 2; move_w(mem_read16(cpu.a[3] - 2), Mem{cpu.a[3] - 2 + cpu.d[3]});
    AT(0x4AC7C):  // MOVE.W (A2)+,-2(A2,D2.L)
        cyc(18); cpu.a[2] += 2; move_w(mem_read16(cpu.a[2] - 2), Mem{cpu.a[2] - 2 + cpu.d[2]});
    AT(0x4AC80):  // MOVE.W (A1)+,-2(A1,D1.L)
        cyc(18); cpu.a[1] += 2; move_w(mem_read16(cpu.a[1] - 2), Mem{cpu.a[1] - 2 + cpu.d[1]});
    AT(0x4AC84):  // MOVE.W (A0)+,-2(A0,D0.L)
        cyc(18); cpu.a[0] += 2; move_w(mem_read16(cpu.a[0] - 2), Mem{cpu.a[0] - 2 + cpu.d[0]});
    AT(0x4AC88):  // DBF D5,$4AC74
        cyc(10); if (dbf(D{5})) BACK_TO(0x4AC74);
    AT(0x4AC8C):  // ADDA.L A5,A4
        cyc(8); cpu.a[4] += cpu.a[5];
    AT(0x4AC8E):  // ADDA.L A5,A3
        cyc(8); cpu.a[3] += cpu.a[5];
    AT(0x4AC90):  // ADDA.L A5,A2
        cyc(8); cpu.a[2] += cpu.a[5];
    AT(0x4AC92):  // ADDA.L A5,A1
        cyc(8); cpu.a[1] += cpu.a[5];
    AT(0x4AC94):  // ADDA.L A5,A0
        cyc(8); cpu.a[0] += cpu.a[5];
    AT(0x4AC96):  // DBF D7,$4AC72
        cyc(10); if (dbf(D{7})) BACK_TO(0x4AC72);
    AT(0x4AC9A):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(0x7FFF);
    AT(0x4AC9E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Clears blit_rect to colour 0 in the five back planes.
// range $42EFA-$42F7A
void draw_clear_rect() {
    switch (cpu.pc) {
    AT(0x42EFA):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(0x7FFF);
    AT(0x42EFE):  // JSR $4AB48
        cyc(20); CALL(kRectClipX2, 0x42F04);
    AT(0x42F04):  // BLE.S $42F54
        cyc(10); if (cc_le()) GOTO(0x42F54);
    // D5 := BLTSIZE.
    AT(0x42F06):  // MOVE.W D3,D5
        cyc(4); move_w(D{3}, D{5});
    AT(0x42F08):  // LSL.W #6,D5
        cyc(18); lsl_w(6, D{5});
    AT(0x42F0A):  // ADD.W D1,D5
        cyc(4); add_w(D{1}, D{5});
    AT(0x42F0C):  // LEA $DFF000,A5
        cyc(12); cpu.a[5] = 0xDFF000;
    AT(0x42F12):  // MOVE.W #$8400,$96(A5)
        CHECK_IO(0x42F12);
        cyc(16); move_w(0x8400, Mem{cpu.a[5] + 0x96});
    AT(0x42F18):  // MOVE.W #0,$74(A5)
        CHECK_IO(0x42F18);
        cyc(16); move_w(0, Mem{cpu.a[5] + 0x74});
    AT(0x42F1E):  // MOVE.L #$01F00000,$40(A5)
        CHECK_IO(0x42F1E);
        cyc(24); move_l(0x01F00000, Mem{cpu.a[5] + 0x40});
    AT(0x42F24):  // MOVE.L #$FFFFFFFF,$44(A5)
        CHECK_IO(0x42F24);
        cyc(24); move_l(0xFFFFFFFF, Mem{cpu.a[5] + 0x44});
    AT(0x42F2A):  // MOVE.W D4,$66(A5)
        CHECK_IO(0x42F2A);
        cyc(12); move_w(D{4}, Mem{cpu.a[5] + 0x66});
    AT(0x42F2E):  // MOVEA.L $47870,A1
        cyc(20); cpu.a[1] = mem_read32(kBackPlanes);
    AT(0x42F34):  // MOVEQ #4,D7
        cyc(4); move_l(4, D{7});
    AT(0x42F36):  // MOVEA.L (A1)+,A3
        cyc(12); cpu.a[3] = mem_read32(cpu.a[1]); cpu.a[1] += 4;
    AT(0x42F38):  // ADDA.L D6,A3
        cyc(8); cpu.a[3] += cpu.d[6];
    AT(0x42F3A):  // MOVE.L A3,$54(A5)
        CHECK_IO(0x42F3A);
        cyc(16); move_l(A{3}, Mem{cpu.a[5] + 0x54});
    AT(0x42F3E):  // MOVE.W D5,$58(A5)
        CHECK_IO(0x42F3E);
        cyc(12); move_w(D{5}, Mem{cpu.a[5] + 0x58});
    AT(0x42F42):  // BTST #6,2(A5)
        CHECK_IO(0x42F42);
        cyc(16); btst(6, mem_read8(cpu.a[5] + 2));
    AT(0x42F48):  // BNE.S $42F42
        cyc(10); if (cc_ne()) BACK_TO(0x42F42);
    AT(0x42F4A):  // DBF D7,$42F36
        cyc(10); if (dbf(D{7})) BACK_TO(0x42F36);
    AT(0x42F4E):  // MOVE.W #$0400,$96(A5)
        CHECK_IO(0x42F4E);
        cyc(16); move_w(0x0400, Mem{cpu.a[5] + 0x96});
    AT(0x42F54):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(0x7FFF);
    AT(0x42F58):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// draw_flush_rect's range, which holds the shared clipping behind its own
// steps: each PC handed to the part that holds it.
// range $4AB26-$4ABB6
void draw_flush_rect() {
    if (cpu.pc >= kRectClipX2) rect_clip();
    else flush_rect_part();
}
