// Sprite-node drawing: the image record of a node, rejected or clipped against
// the clip window and handed to its blit; after it, two helpers of the image
// blits.
#include <utility>

#include "game/drawing/drawing.h"
#include "machine/instr.h"


static_assert(kDrawSpriteNode == 0x4A426 && kDrawSpriteNodeEnd >= 0x4A554);
static_assert(kFirstCleared == 0x4A510 && kBlitFinish == 0x4A53A);
static_assert(kFivePlaneMode == kClippedRect + 8 && kImageFlags == kClippedRect + 9, "the blit state follows clipped_rect");

// A0 = a sprite node: its image is looked up, rejected when it lies wholly
// outside the clip window, clipped into clipped_rect and handed on by its
// kind to one of the three blits, which return for it.
// range $4A426-$4A510
static void sprite_node_part() {
    switch (cpu.pc) {
    AT(0x4A426):  // MOVE.L 8(A0),D0
        cyc(16); move_l(mem_read32(cpu.a[0] + 8), D{0});
    AT(0x4A42A):  // ANDI.L #$FFFFFF,D0
        cyc(16); and_l(0xFFFFFF, D{0});
    AT(0x4A430):  // MOVEA.L D0,A2
        cyc(4); cpu.a[2] = cpu.d[0];
    AT(0x4A432):  // ADDA.L (A2),A2
        cyc(14); cpu.a[2] += mem_read32(cpu.a[2]);
    // Composites and palette records are never drawn here.
    AT(0x4A434):  // TST.B (A2)
        cyc(8); tst(mem_read8(cpu.a[2]), 1);
    AT(0x4A436):  // BMI.W $4A4E6
        cyc(10); if (cc_mi()) GOTO(0x4A4E6);
    AT(0x4A43A):  // MOVE.W $C(A0),D0
        cyc(12); move_w(mem_read16(cpu.a[0] + 0xC), D{0});
    AT(0x4A43E):  // MOVE.W $E(A0),D1
        cyc(12); move_w(mem_read16(cpu.a[0] + 0xE), D{1});
    AT(0x4A442):  // MOVE.W 2(A2),D2
        cyc(12); move_w(mem_read16(cpu.a[2] + 2), D{2});
    AT(0x4A446):  // ADD.W D0,D2
        cyc(4); add_w(D{0}, D{2});
    AT(0x4A448):  // MOVE.W 4(A2),D3
        cyc(12); move_w(mem_read16(cpu.a[2] + 4), D{3});
    AT(0x4A44C):  // ADD.W D1,D3
        cyc(4); add_w(D{1}, D{3});
    // Wholly outside the window: nothing is drawn.
    AT(0x4A44E):  // LEA $47A70,A1
        cyc(12); cpu.a[1] = kClipWindow;
    AT(0x4A454):  // CMP.W 4(A1),D0
        cyc(12); cmp(mem_read16(cpu.a[1] + 4), cpu.d[0], 2);
    AT(0x4A458):  // BGT.W $4A4E6
        cyc(10); if (cc_gt()) GOTO(0x4A4E6);
    AT(0x4A45C):  // CMP.W 6(A1),D1
        cyc(12); cmp(mem_read16(cpu.a[1] + 6), cpu.d[1], 2);
    AT(0x4A460):  // BGT.W $4A4E6
        cyc(10); if (cc_gt()) GOTO(0x4A4E6);
    AT(0x4A464):  // CMP.W (A1),D2
        cyc(8); cmp(mem_read16(cpu.a[1]), cpu.d[2], 2);
    AT(0x4A466):  // BLT.W $4A4E6
        cyc(10); if (cc_lt()) GOTO(0x4A4E6);
    AT(0x4A46A):  // CMP.W 2(A1),D3
        cyc(12); cmp(mem_read16(cpu.a[1] + 2), cpu.d[3], 2);
    AT(0x4A46E):  // BLT.W $4A4E6
        cyc(10); if (cc_lt()) GOTO(0x4A4E6);
    AT(0x4A472):  // MOVE.W D0,D4
        cyc(4); move_w(D{0}, D{4});
    AT(0x4A474):  // CMP.W (A1),D4
        cyc(8); cmp(mem_read16(cpu.a[1]), cpu.d[4], 2);
    AT(0x4A476):  // BGE.S $4A47A
        cyc(10); if (cc_ge()) GOTO(0x4A47A);
    AT(0x4A478):  // MOVE.W (A1),D4
        cyc(8); move_w(mem_read16(cpu.a[1]), D{4});
    AT(0x4A47A):  // MOVE.W D1,D5
        cyc(4); move_w(D{1}, D{5});
    AT(0x4A47C):  // CMP.W 2(A1),D5
        cyc(12); cmp(mem_read16(cpu.a[1] + 2), cpu.d[5], 2);
    AT(0x4A480):  // BGE.S $4A486
        cyc(10); if (cc_ge()) GOTO(0x4A486);
    AT(0x4A482):  // MOVE.W 2(A1),D5
        cyc(12); move_w(mem_read16(cpu.a[1] + 2), D{5});
    AT(0x4A486):  // MOVE.W D2,D6
        cyc(4); move_w(D{2}, D{6});
    AT(0x4A488):  // CMP.W 4(A1),D6
        cyc(12); cmp(mem_read16(cpu.a[1] + 4), cpu.d[6], 2);
    AT(0x4A48C):  // BLE.S $4A492
        cyc(10); if (cc_le()) GOTO(0x4A492);
    AT(0x4A48E):  // MOVE.W 4(A1),D6
        cyc(12); move_w(mem_read16(cpu.a[1] + 4), D{6});
    AT(0x4A492):  // MOVE.W D3,D7
        cyc(4); move_w(D{3}, D{7});
    AT(0x4A494):  // CMP.W 6(A1),D7
        cyc(12); cmp(mem_read16(cpu.a[1] + 6), cpu.d[7], 2);
    AT(0x4A498):  // BLE.S $4A49E
        cyc(10); if (cc_le()) GOTO(0x4A49E);
    AT(0x4A49A):  // MOVE.W 6(A1),D7
        cyc(12); move_w(mem_read16(cpu.a[1] + 6), D{7});
    AT(0x4A49E):  // LEA $47A78,A1
        cyc(12); cpu.a[1] = kClippedRect;
    AT(0x4A4A4):  // MOVEM.W D4-D7,(A1)
        cyc(24);
        mem_write16(cpu.a[1], cpu.d[4]);
        mem_write16(cpu.a[1] + 2, cpu.d[5]);
        mem_write16(cpu.a[1] + 4, cpu.d[6]);
        mem_write16(cpu.a[1] + 6, cpu.d[7]);
    AT(0x4A4A8):  // CLR.B 8(A1)
        cyc(16); move_b(0, Mem{cpu.a[1] + (kFivePlaneMode - kClippedRect)});
    AT(0x4A4AC):  // MOVE.B 1(A2),9(A1)
        cyc(20); move_b(mem_read8(cpu.a[2] + 1), Mem{cpu.a[1] + (kImageFlags - kClippedRect)});
    // By kind. A width-1 or height-1 of $8000 or more is no image (its rows
    // or words would come out 0 or wrap): its kind is taken as $FF, which
    // names none that is drawn.
    AT(0x4A4B2):  // MOVE.B 2(A2),D0
        cyc(12); move_b(mem_read8(cpu.a[2] + 2), D{0});
    AT(0x4A4B6):  // OR.B 4(A2),D0
        cyc(12);
        set_byte(cpu.d[0], (cpu.d[0] | mem_read8(cpu.a[2] + 4)) & 0xFF);
        m68k_flags_logic(cpu.d[0] & 0xFF, 1);
    AT(0x4A4BA):  // SMI D0
        cyc(cc_mi() ? 6 : 4); scc(cc_mi(), D{0});
    AT(0x4A4BC):  // OR.B (A2),D0
        cyc(8);
        set_byte(cpu.d[0], (cpu.d[0] | mem_read8(cpu.a[2])) & 0xFF);
        m68k_flags_logic(cpu.d[0] & 0xFF, 1);
    AT(0x4A4BE):  // BEQ.W $4A566
        cyc(10); if (cc_eq()) JUMP(kDrawBlitMasked);
    AT(0x4A4C2):  // CMPI.B #$02,D0
        cyc(8); cmp(0x02, cpu.d[0], 1);
    AT(0x4A4C6):  // BEQ.W $4A886
        cyc(10); if (cc_eq()) JUMP(kDrawBlitOpaque);
    AT(0x4A4CA):  // CMPI.B #$10,D0
        cyc(8); cmp(0x10, cpu.d[0], 1);
    AT(0x4A4CE):  // BEQ.S $4A4E8
        cyc(10); if (cc_eq()) GOTO(0x4A4E8);
    AT(0x4A4D0):  // CMPI.B #$12,D0
        cyc(8); cmp(0x12, cpu.d[0], 1);
    AT(0x4A4D4):  // BEQ.S $4A4FA
        cyc(10); if (cc_eq()) GOTO(0x4A4FA);
    AT(0x4A4D6):  // CMPI.B #$01,D0
        cyc(8); cmp(0x01, cpu.d[0], 1);
    AT(0x4A4DA):  // BEQ.W $4A9A6
        cyc(10); if (cc_eq()) JUMP(kDrawBlitFill);
    AT(0x4A4DE):  // CMPI.B #$13,D0
        cyc(8); cmp(0x13, cpu.d[0], 1);
    AT(0x4A4E2):  // BEQ.W $4A9A6
        cyc(10); if (cc_eq()) JUMP(kDrawBlitFill);
    // Kinds that are not drawn.
    AT(0x4A4E6):  // RTS
        cyc(16); RTS();
    // Five planes: all of them are drawn.
    AT(0x4A4E8):  // MOVE.B #1,$47A80
        cyc(20); move_b(1, Mem{kFivePlaneMode});
    AT(0x4A4F0):  // CLR.B $47A81
        cyc(20); move_b(0, Mem{kImageFlags});
    AT(0x4A4F6):  // BRA.W $4A566
        cyc(10); JUMP(kDrawBlitMasked);
    // Five planes: all of them are drawn.
    AT(0x4A4FA):  // MOVE.B #1,$47A80
        cyc(20); move_b(1, Mem{kFivePlaneMode});
    AT(0x4A502):  // CLR.B $47A81
        cyc(20); move_b(0, Mem{kImageFlags});
    AT(0x4A508):  // BRA.W $4A886
        cyc(10); JUMP(kDrawBlitOpaque);
    BAD_ENTRY();
    }
}

// first_cleared, a helper of the image blits behind draw_sprite_node's own
// steps: the first plane cleared instead of drawn.
// range $4A510-$4A53A
static void first_cleared() {
    switch (cpu.pc) {
    // D5 := the first plane cleared instead of drawn, 5 for none.
    AT(0x4A510):  // MOVEQ #4,D5
        cyc(4); move_l(4, D{5});
    AT(0x4A512):  // BTST #4,$47A81
        cyc(20); btst(4, mem_read8(kImageFlags));
    AT(0x4A51A):  // BEQ.S $4A520
        cyc(10); if (cc_eq()) GOTO(0x4A520);
    AT(0x4A51C):  // MOVEQ #2,D5
        cyc(4); move_l(2, D{5});
    AT(0x4A51E):  // RTS
        cyc(16); RTS();
    AT(0x4A520):  // BTST #5,$47A81
        cyc(20); btst(5, mem_read8(kImageFlags));
    AT(0x4A528):  // BEQ.S $4A52E
        cyc(10); if (cc_eq()) GOTO(0x4A52E);
    AT(0x4A52A):  // MOVEQ #3,D5
        cyc(4); move_l(3, D{5});
    AT(0x4A52C):  // RTS
        cyc(16); RTS();
    AT(0x4A52E):  // TST.B $47A80
        cyc(16); tst(mem_read8(kFivePlaneMode), 1);
    AT(0x4A534):  // BEQ.S $4A538
        cyc(10); if (cc_eq()) GOTO(0x4A538);
    AT(0x4A536):  // MOVEQ #5,D5
        cyc(4); move_l(5, D{5});
    AT(0x4A538):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// blit_finish, the other helper: the mirror undone, and return.
// range $4A53A-$4A566
static void blit_finish() {
    switch (cpu.pc) {
    // The end of the image blits: mirrored in place, mirrored back.
    AT(0x4A53A):  // TST.B 8(A6)
        cyc(12); tst(mem_read8(cpu.a[6] + 8), 1);
    AT(0x4A53E):  // BEQ.S $4A54C
        cyc(10); if (cc_eq()) GOTO(0x4A54C);
    AT(0x4A540):  // TST.B $47A94
        cyc(16); tst(mem_read8(kMirrorCopyMade), 1);
    AT(0x4A546):  // BNE.S $4A54C
        cyc(10); if (cc_ne()) GOTO(0x4A54C);
    AT(0x4A548):  // BSR.W $4A786
        cyc(18); CALL(kDrawMirrorImage, 0x4A54C);
    AT(0x4A54C):  // CLR.B $47A94
        cyc(20); move_b(0, Mem{kMirrorCopyMade});
    AT(0x4A552):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// draw_sprite_node's range: its own steps, then the two helpers of the image
// blits behind them; each PC handed to the part that holds it.
// range $4A426-$4A566
void draw_sprite_node() {
    if (cpu.pc >= kBlitFinish) blit_finish();
    else if (cpu.pc >= kFirstCleared) first_cleared();
    else sprite_node_part();
}
