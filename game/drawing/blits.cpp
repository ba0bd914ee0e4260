// The blits of the image records into the back buffer through the blitter:
// masked (with the mask and the mirror), opaque and solid fill.
//
// Map. The routines did not fit their planned ranges, so some of their steps
// lie in the spare room behind other routines' own code and are reached by
// jumps; draw_blit_masked, draw_blit_opaque and draw_blit_fill (at the end of
// this file) hand each PC of their range to the part that holds it. PCs of
// the first and the last instruction:
//   $4A566-$4A670  draw_blit_masked's own steps (blit_masked_part), then BRA
//                  to blit_finish
//   $4A674-$4A6D4    blit_setup, middle (blit_setup_middle): source offset,
//                    destination modulo, plane size, BLTSIZE value and blit
//                    area, the mirror step and the source of a mirrored
//                    copy; BRA $4AA6A
//   $4A6E6-$4A77E  draw_build_mask's own steps, then BRA $4AA72
//   $4A786-$4A858  draw_mirror_image's own steps, then BRA $47F90
//   $47F90-$47FDC    draw_mirror_planes: the charge to the part budget, the
//                    plane count; in place, the test that the bytes to
//                    exchange lie in script memory (else JMP $4ACD0: nothing
//                    is mirrored); BRA $4A864
//   $4A864-$4A882  draw_mirror_image, the plane and row steps; BRA $4ACA6
//   $4A886-$4A902  draw_blit_opaque's own steps (blit_opaque_part), then BRA
//                  to blit_finish
//   $4A906-$4A9A0    blit_setup, start (blit_setup_start): the word masks,
//                    rows, words, destination offset, lead and source column,
//                    row length and source modulo; BRA $4A674
//   $4A9A6-$4AA68  draw_blit_fill's own steps (blit_fill_part)
//   $4AA6A-$4AA70    blit_setup, end (blit_setup_tail): A3 := the custom
//                    chips; RTS
//   $4AA72-$4AA92    draw_build_mask, end (build_mask_tail): the last wait,
//                    then mask_pointer (from $4AA82 the mask stored in plane
//                    3); RTS
//   $4ACA6-$4ACD4  draw_mirror_image_tail: the mirror's byte loop, then the
//                    row and plane loops, which go back to $4A86A and $4A864
//                    in draw_mirror_image; RTS
// blit_setup ($4A906), with which both image blits begin, is called by
// draw_blit_masked and draw_blit_opaque. first_cleared ($4A510) and
// blit_finish ($4A53A) lie behind draw_sprite_node.
//
// draw_blit_masked's frame on the 68000 stack during its band loop
// ($4A5A0-$4A666):
//   0(A7)   word  band rows: the rows of one band; all of them, unless a mask
//                 built of them would pass the 8,000 bytes from mask_buffer
//   2(A7)   word  first cleared plane, from first_cleared (5 for none)
//   4(A7)   long  blit area (D1 as saved), for blit_finish's mirror step
//   8(A7)   long  D7 as saved; its low word, 10(A7), is the whole blit's
//                 BLTSIZE value: the rows are read from its top ten bits
//                 ($4A5A0), each band's words from its low six ($4A5B2,
//                 $4A656)
// ADDQ.L #4,A7 ($4A66A) drops the two words; MOVEM restores D1 and D7.
#include <utility>

#include "game/drawing/drawing.h"
#include "machine/instr.h"


namespace {
// draw_mirror_image's plane and row steps, which its tail goes back to, and
// the tail's end, where a mirror that is not made goes.
constexpr uint32_t kDrawMirrorImagePlane = 0x4A864, kDrawMirrorImageRow = 0x4A86A;
constexpr uint32_t kDrawMirrorImageDone = 0x4ACD0;
}  // namespace

static_assert(kDrawBlitMasked == 0x4A566 && kDrawBlitMaskedEnd >= 0x4A6E6);
static_assert(kDrawBuildMask == 0x4A6E6 && kDrawBuildMaskEnd >= 0x4A782);
static_assert(kDrawMirrorImage == 0x4A786 && kDrawMirrorImageEnd >= 0x4A886);
static_assert(kDrawBlitOpaque == 0x4A886 && kDrawBlitOpaqueEnd >= 0x4A9A4);
static_assert(kDrawBlitFill == 0x4A9A6 && kDrawBlitFillEnd >= 0x4AA94);
static_assert(kDrawMirrorImageTail == 0x4ACA6 && kDrawMirrorImageTailEnd >= 0x4ACE2);
static_assert(kBlitSetup == 0x4A906 && kBlitSetupMiddle == 0x4A674 && kBlitSetupTail == 0x4AA6A);
static_assert(kDrawBuildMaskTail == 0x4AA72 && kDrawBuildMaskStored == 0x4AA82);
static_assert(kFirstCleared == 0x4A510 && kBlitFinish == 0x4A53A);
static_assert(kDrawMirrorPlanes == 0x47F90 && kDrawMirrorPlanesEnd >= 0x47FE2);
static_assert(kMirrorCopyPlaneSize == 0x47A92 && kPartBudget == 0x47C48);

// blit_setup, with which both image blits begin (draw_blit_masked and
// draw_blit_opaque call it), in three parts behind three blits' own code:
// its start behind draw_blit_opaque, its middle behind draw_blit_masked, its
// end behind draw_blit_fill. A0 = the node, A2 = its image record.

// The start: the word masks, rows, words, destination offset, lead and
// source column, row length and source modulo.
// range $4A906-$4A9A6
static void blit_setup_start() {
    switch (cpu.pc) {
    AT(0x4A906):  // MOVEA.L A0,A6
        cyc(4); cpu.a[6] = cpu.a[0];
    AT(0x4A908):  // MOVEA.L A2,A4
        cyc(4); cpu.a[4] = cpu.a[2];
    AT(0x4A90A):  // MOVEA.L $47870,A5
        cyc(20); cpu.a[5] = mem_read32(kBackPlanes);
    // Both word masks.
    AT(0x4A910):  // CLR.L $47A96
        cyc(28); move_l(0, Mem{kFirstWordMask});
    // D0 := the shift, x AND 15. D1 := the last-word mask: all ones unshifted; shifted, the bits left of the shift when the image goes on past the last visible word, else none.
    AT(0x4A916):  // MOVEQ #-1,D1
        cyc(4); move_l(0xFFFFFFFF, D{1});
    AT(0x4A918):  // MOVEQ #15,D0
        cyc(4); move_l(15, D{0});
    AT(0x4A91A):  // AND.W $C(A6),D0
        cyc(12); and_w(mem_read16(cpu.a[6] + 0xC), D{0});
    AT(0x4A91E):  // BEQ.S $4A938
        cyc(10); if (cc_eq()) GOTO(0x4A938);
    AT(0x4A920):  // MOVE.W $C(A6),D2
        cyc(12); move_w(mem_read16(cpu.a[6] + 0xC), D{2});
    AT(0x4A924):  // ADD.W 2(A4),D2
        cyc(12); add_w(mem_read16(cpu.a[4] + 2), D{2});
    AT(0x4A928):  // MOVE.W D6,D3
        cyc(4); move_w(D{6}, D{3});
    AT(0x4A92A):  // ORI.W #$F,D3
        cyc(8); or_w(0xF, D{3});
    AT(0x4A92E):  // CMP.W D3,D2
        cyc(4); cmp(cpu.d[3], cpu.d[2], 2);
    AT(0x4A930):  // BGT.S $4A936
        cyc(10); if (cc_gt()) GOTO(0x4A936);
    AT(0x4A932):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x4A934):  // BRA.S $4A938
        cyc(10); GOTO(0x4A938);
    AT(0x4A936):  // LSL.W D0,D1
        cyc(22); lsl_w(D{0}, D{1});
    AT(0x4A938):  // MOVE.W D1,$47A98
        cyc(16); move_w(D{1}, Mem{kLastWordMask});
    // D1 := rows.
    AT(0x4A93E):  // MOVE.W D7,D1
        cyc(4); move_w(D{7}, D{1});
    AT(0x4A940):  // SUB.W D5,D1
        cyc(4); sub_w(D{5}, D{1});
    AT(0x4A942):  // ADDQ.W #1,D1
        cyc(4); add_w(1, D{1});
    // D7 := words, one more when shifted.
    AT(0x4A944):  // MOVE.W D6,D7
        cyc(4); move_w(D{6}, D{7});
    AT(0x4A946):  // ORI.W #$F,D7
        cyc(8); or_w(0xF, D{7});
    AT(0x4A94A):  // MOVE.W D4,D2
        cyc(4); move_w(D{4}, D{2});
    AT(0x4A94C):  // ANDI.W #$FFF0,D2
        cyc(8); and_w(0xFFF0, D{2});
    AT(0x4A950):  // SUB.W D2,D7
        cyc(4); sub_w(D{2}, D{7});
    AT(0x4A952):  // ADDQ.W #1,D7
        cyc(4); add_w(1, D{7});
    AT(0x4A954):  // LSR.W #4,D7
        cyc(14); lsr_w(4, D{7});
    // D3 := destination offset; shifted, a word further left and one more word.
    AT(0x4A956):  // MOVE.W D5,D3
        cyc(4); move_w(D{5}, D{3});
    AT(0x4A958):  // MULU.W #40,D3
        cyc(50); mulu_w(40, D{3});
    AT(0x4A95C):  // LSR.W #3,D2
        cyc(12); lsr_w(3, D{2});
    AT(0x4A95E):  // ADD.W D2,D3
        cyc(4); add_w(D{2}, D{3});
    AT(0x4A960):  // TST.W D0
        cyc(4); tst(cpu.d[0], 2);
    AT(0x4A962):  // BEQ.S $4A968
        cyc(10); if (cc_eq()) GOTO(0x4A968);
    AT(0x4A964):  // ADDQ.W #1,D7
        cyc(4); add_w(1, D{7});
    AT(0x4A966):  // SUBQ.W #2,D3
        cyc(4); sub_w(2, D{3});
    AT(0x4A968):  // EXT.L D3
        cyc(4); ext_l(D{3});
    // D6 := lead, from the image's left edge to the first visible word.
    AT(0x4A96A):  // MOVE.W D4,D6
        cyc(4); move_w(D{4}, D{6});
    AT(0x4A96C):  // ANDI.W #$FFF0,D6
        cyc(8); and_w(0xFFF0, D{6});
    AT(0x4A970):  // SUB.W $C(A6),D6
        cyc(12); sub_w(mem_read16(cpu.a[6] + 0xC), D{6});
    AT(0x4A974):  // BMI.S $4A98C
        cyc(10); if (cc_mi()) GOTO(0x4A98C);
    // Source column and first-word mask.
    AT(0x4A976):  // LSR.W #4,D6
        cyc(14); lsr_w(4, D{6});
    AT(0x4A978):  // ADD.W D6,D6
        cyc(4); add_w(D{6}, D{6});
    AT(0x4A97A):  // MOVEQ #-1,D4
        cyc(4); move_l(0xFFFFFFFF, D{4});
    AT(0x4A97C):  // TST.W D0
        cyc(4); tst(cpu.d[0], 2);
    AT(0x4A97E):  // BEQ.S $4A984
        cyc(10); if (cc_eq()) GOTO(0x4A984);
    AT(0x4A980):  // LSL.W D0,D4
        cyc(22); lsl_w(D{0}, D{4});
    AT(0x4A982):  // NOT.W D4
        cyc(4); not_w(D{4});
    AT(0x4A984):  // MOVE.W D4,$47A96
        cyc(16); move_w(D{4}, Mem{kFirstWordMask});
    AT(0x4A98A):  // BRA.S $4A98E
        cyc(10); GOTO(0x4A98E);
    // The image starts inside the first word: the word before the row, hidden.
    AT(0x4A98C):  // MOVEQ #-2,D6
        cyc(4); move_l(0xFFFFFFFE, D{6});
    // D4 := the row length in bytes.
    AT(0x4A98E):  // MOVE.W 2(A4),D4
        cyc(12); move_w(mem_read16(cpu.a[4] + 2), D{4});
    AT(0x4A992):  // ADDQ.W #1,D4
        cyc(4); add_w(1, D{4});
    AT(0x4A994):  // LSR.W #3,D4
        cyc(12); lsr_w(3, D{4});
    // A2 := source modulo.
    AT(0x4A996):  // MOVE.W D4,D2
        cyc(4); move_w(D{4}, D{2});
    AT(0x4A998):  // SUB.W D7,D2
        cyc(4); sub_w(D{7}, D{2});
    AT(0x4A99A):  // SUB.W D7,D2
        cyc(4); sub_w(D{7}, D{2});
    AT(0x4A99C):  // MOVEA.W D2,A2
        cyc(4); cpu.a[2] = sext16(cpu.d[2]);
    // D2 := source offset, 32 bits.
    AT(0x4A99E):  // MOVE.W D5,D2
        cyc(4); move_w(D{5}, D{2});
    AT(0x4A9A0):  // BRA.W $4A674
        cyc(10); JUMP(kBlitSetupMiddle);
    BAD_ENTRY();
    }
}

// The middle: source offset, destination modulo, plane size, BLTSIZE value
// and blit area, the mirror step and the source of a mirrored copy.
// range $4A674-$4A6E6
static void blit_setup_middle() {
    switch (cpu.pc) {
    AT(0x4A674):  // SUB.W $E(A6),D2
        cyc(12); sub_w(mem_read16(cpu.a[6] + 0xE), D{2});
    AT(0x4A678):  // MULU.W D4,D2
        cyc(50); mulu_w(D{4}, D{2});
    AT(0x4A67A):  // EXT.L D6
        cyc(4); ext_l(D{6});
    AT(0x4A67C):  // ADD.L D6,D2
        cyc(8); add_l(D{6}, D{2});
    // D5 := destination modulo.
    AT(0x4A67E):  // MOVEQ #40,D5
        cyc(4); move_l(40, D{5});
    AT(0x4A680):  // SUB.W D7,D5
        cyc(4); sub_w(D{7}, D{5});
    AT(0x4A682):  // SUB.W D7,D5
        cyc(4); sub_w(D{7}, D{5});
    // D4 := plane size.
    AT(0x4A684):  // MOVE.W 4(A4),D6
        cyc(12); move_w(mem_read16(cpu.a[4] + 4), D{6});
    AT(0x4A688):  // ADDQ.W #1,D6
        cyc(4); add_w(1, D{6});
    AT(0x4A68A):  // MULU.W D4,D6
        cyc(50); mulu_w(D{4}, D{6});
    AT(0x4A68C):  // MOVE.L D6,D4
        cyc(4); move_l(D{6}, D{4});
    // D7 := BLTSIZE, D6 := words, D1 := blit area.
    AT(0x4A68E):  // MOVE.W D1,D6
        cyc(4); move_w(D{1}, D{6});
    AT(0x4A690):  // LSL.W #6,D6
        cyc(18); lsl_w(6, D{6});
    AT(0x4A692):  // OR.W D7,D6
        cyc(4); or_w(D{7}, D{6});
    AT(0x4A694):  // MULU.W D7,D1
        cyc(50); mulu_w(D{7}, D{1});
    AT(0x4A696):  // ADD.L D1,D1
        cyc(8); add_l(D{1}, D{1});
    AT(0x4A698):  // EXG D6,D7
        cyc(6); std::swap(cpu.d[6], cpu.d[7]);
    AT(0x4A69A):  // LEA 6(A4),A0
        cyc(8); cpu.a[0] = cpu.a[4] + 6;
    // Mirrored: through the mirror; from a copy, the copy is the source.
    AT(0x4A69E):  // TST.B 8(A6)
        cyc(12); tst(mem_read8(cpu.a[6] + 8), 1);
    AT(0x4A6A2):  // BEQ.W $4AA6A
        cyc(10); if (cc_eq()) JUMP(kBlitSetupTail);
    AT(0x4A6A6):  // BSR.W $4A786
        cyc(18); CALL(kDrawMirrorImage, 0x4A6AA);
    AT(0x4A6AA):  // TST.B $47A94
        cyc(16); tst(mem_read8(kMirrorCopyMade), 1);
    AT(0x4A6B0):  // BEQ.W $4AA6A
        cyc(10); if (cc_eq()) JUMP(kBlitSetupTail);
    AT(0x4A6B4):  // MOVEA.L $47A8E,A0
        cyc(20); cpu.a[0] = mem_read32(kMirrorCopyAddress);
    AT(0x4A6BA):  // MOVEQ #0,D4
        cyc(4); move_l(0, D{4});
    AT(0x4A6BC):  // MOVE.W $47A92,D4
        cyc(16); move_w(mem_read16(kMirrorCopyPlaneSize), D{4});
    // Source offset -2 when the image starts inside the first word (its first-word mask is 0).
    AT(0x4A6C2):  // MOVEQ #0,D2
        cyc(4); move_l(0, D{2});
    AT(0x4A6C4):  // TST.W $47A96
        cyc(16); tst(mem_read16(kFirstWordMask), 2);
    AT(0x4A6CA):  // BNE.S $4A6CE
        cyc(10); if (cc_ne()) GOTO(0x4A6CE);
    AT(0x4A6CC):  // MOVEQ #-2,D2
        cyc(4); move_l(0xFFFFFFFE, D{2});
    // Source modulo: the copy's row length, which draw_mirror_image leaves in D1, less the blit's words.
    AT(0x4A6CE):  // SUB.W D6,D1
        cyc(4); sub_w(D{6}, D{1});
    AT(0x4A6D0):  // SUB.W D6,D1
        cyc(4); sub_w(D{6}, D{1});
    AT(0x4A6D2):  // MOVEA.W D1,A2
        cyc(4); cpu.a[2] = sext16(cpu.d[1]);
    AT(0x4A6D4):  // BRA.W $4AA6A
        cyc(10); JUMP(kBlitSetupTail);
    BAD_ENTRY();
    }
}

// The end: A3 := the custom chips.
// range $4AA6A-$4AA72
static void blit_setup_tail() {
    switch (cpu.pc) {
    AT(0x4AA6A):  // LEA $DFF000,A3
        cyc(12); cpu.a[3] = 0xDFF000;
    AT(0x4AA70):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Cookie-cut drawing of the masked kinds through the built or stored mask.
// A built mask that would not fit the 8,000 bytes from mask_buffer is made
// and used in bands of rows, each as tall as fits.
// range $4A566-$4A674
static void blit_masked_part() {
    switch (cpu.pc) {
    AT(0x4A566):  // BSR.W $4A906
        cyc(18); CALL(kBlitSetup, 0x4A56A);
    // Frame: band rows, first cleared plane, blit area, BLTSIZE.
    AT(0x4A56A):  // MOVEM.L D1/D7,-(A7)
        movem_push(reg_d(1) | reg_d(7));
    AT(0x4A56E):  // BSR.W $4A510
        cyc(18); CALL(kFirstCleared, 0x4A572);
    AT(0x4A572):  // MOVE.W D5,-(A7)
        cyc(8); cpu.a[7] -= 2; move_w(D{5}, Mem{cpu.a[7]});
    // Rows of a band: all of them, unless a built mask of them would pass 8,000 bytes.
    AT(0x4A574):  // MOVE.W D7,D1
        cyc(4); move_w(D{7}, D{1});
    AT(0x4A576):  // LSR.W #6,D1
        cyc(18); lsr_w(6, D{1});
    AT(0x4A578):  // MOVE.B 1(A4),D5
        cyc(12); move_b(mem_read8(cpu.a[4] + 1), D{5});
    AT(0x4A57C):  // ANDI.B #$30,D5
        cyc(8); and_b(0x30, D{5});
    AT(0x4A580):  // BNE.S $4A59E
        cyc(10); if (cc_ne()) GOTO(0x4A59E);
    AT(0x4A582):  // MOVE.L #8000,D5
        cyc(12); move_l(8000, D{5});
    AT(0x4A588):  // SUB.W D6,D5
        cyc(4); sub_w(D{6}, D{5});
    AT(0x4A58A):  // SUB.W D6,D5
        cyc(4); sub_w(D{6}, D{5});
    AT(0x4A58C):  // MOVE.W D6,D7
        cyc(4); move_w(D{6}, D{7});
    AT(0x4A58E):  // ADD.W D7,D7
        cyc(4); add_w(D{7}, D{7});
    AT(0x4A590):  // ADD.W A2,D7
        cyc(8); add_w(A{2}, D{7});
    AT(0x4A592):  // BLE.S $4A59E
        cyc(10); if (cc_le()) GOTO(0x4A59E);
    AT(0x4A594):  // DIVU.W D7,D5
        cyc(140); DIVU_W(5, static_cast<uint16_t>(cpu.d[7]), 0x4A594);
    AT(0x4A596):  // ADDQ.W #1,D5
        cyc(4); add_w(1, D{5});
    AT(0x4A598):  // CMP.W D1,D5
        cyc(4); cmp(cpu.d[1], cpu.d[5], 2);
    AT(0x4A59A):  // BCC.S $4A59E
        cyc(10); if (!cpu.flag_c) GOTO(0x4A59E);
    AT(0x4A59C):  // MOVE.W D5,D1
        cyc(4); move_w(D{5}, D{1});
    AT(0x4A59E):  // MOVE.W D1,-(A7)
        cyc(8); cpu.a[7] -= 2; move_w(D{1}, Mem{cpu.a[7]});
    // D1 := rows still to draw.
    AT(0x4A5A0):  // MOVE.W 10(A7),D1
        cyc(12); move_w(mem_read16(cpu.a[7] + 10), D{1});
    AT(0x4A5A4):  // LSR.W #6,D1
        cyc(18); lsr_w(6, D{1});
    AT(0x4A5A6):  // MOVE.W (A7),D7
        cyc(8); move_w(mem_read16(cpu.a[7]), D{7});
    AT(0x4A5A8):  // CMP.W D1,D7
        cyc(4); cmp(cpu.d[1], cpu.d[7], 2);
    AT(0x4A5AA):  // BLS.S $4A5AE
        cyc(10); if (cc_ls()) GOTO(0x4A5AE);
    AT(0x4A5AC):  // MOVE.W D1,D7
        cyc(4); move_w(D{1}, D{7});
    AT(0x4A5AE):  // SUB.W D7,D1
        cyc(4); sub_w(D{7}, D{1});
    AT(0x4A5B0):  // LSL.W #6,D7
        cyc(18); lsl_w(6, D{7});
    AT(0x4A5B2):  // MOVE.W 10(A7),D6
        cyc(12); move_w(mem_read16(cpu.a[7] + 10), D{6});
    AT(0x4A5B6):  // ANDI.W #$3F,D6
        cyc(8); and_w(0x3F, D{6});
    AT(0x4A5BA):  // OR.W D6,D7
        cyc(4); or_w(D{6}, D{7});
    AT(0x4A5BC):  // BSR.W $4A6E6
        cyc(18); CALL(kDrawBuildMask, 0x4A5C0);
    AT(0x4A5C0):  // MOVE.L $47A96,$44(A3)
        CHECK_IO(0x4A5C0);
        cyc(28); move_l(mem_read32(kFirstWordMask), Mem{cpu.a[3] + 0x44});
    AT(0x4A5C8):  // MOVE.W D0,D5
        cyc(4); move_w(D{0}, D{5});
    AT(0x4A5CA):  // ROR.W #4,D5
        cyc(14); ror_w(4, D{5});
    AT(0x4A5CC):  // MOVE.W D5,$42(A3)
        CHECK_IO(0x4A5CC);
        cyc(12); move_w(D{5}, Mem{cpu.a[3] + 0x42});
    AT(0x4A5D0):  // ORI.W #$0FCA,D5
        cyc(8); or_w(0x0FCA, D{5});
    AT(0x4A5D4):  // MOVE.W D5,$40(A3)
        CHECK_IO(0x4A5D4);
        cyc(12); move_w(D{5}, Mem{cpu.a[3] + 0x40});
    AT(0x4A5D8):  // MOVE.W #$8400,$96(A3)
        CHECK_IO(0x4A5D8);
        cyc(16); move_w(0x8400, Mem{cpu.a[3] + 0x96});
    AT(0x4A5DE):  // MOVE.W A2,$62(A3)
        CHECK_IO(0x4A5DE);
        cyc(12); move_w(A{2}, Mem{cpu.a[3] + 0x62});
    AT(0x4A5E2):  // MOVE.W A2,$64(A3)
        CHECK_IO(0x4A5E2);
        cyc(12); move_w(A{2}, Mem{cpu.a[3] + 0x64});
    AT(0x4A5E6):  // MOVEQ #40,D5
        cyc(4); move_l(40, D{5});
    AT(0x4A5E8):  // SUB.W D6,D5
        cyc(4); sub_w(D{6}, D{5});
    AT(0x4A5EA):  // SUB.W D6,D5
        cyc(4); sub_w(D{6}, D{5});
    AT(0x4A5EC):  // MOVE.W D5,$60(A3)
        CHECK_IO(0x4A5EC);
        cyc(12); move_w(D{5}, Mem{cpu.a[3] + 0x60});
    AT(0x4A5F0):  // MOVE.W D5,$66(A3)
        CHECK_IO(0x4A5F0);
        cyc(12); move_w(D{5}, Mem{cpu.a[3] + 0x66});
    AT(0x4A5F4):  // MOVEA.L A0,A1
        cyc(4); cpu.a[1] = cpu.a[0];
    AT(0x4A5F6):  // ADDA.L D2,A1
        cyc(8); cpu.a[1] += cpu.d[2];
    AT(0x4A5F8):  // MOVEA.L $47870,A5
        cyc(20); cpu.a[5] = mem_read32(kBackPlanes);
    AT(0x4A5FE):  // MOVEQ #0,D6
        cyc(4); move_l(0, D{6});
    AT(0x4A600):  // CMP.W 2(A7),D6
        cyc(12); cmp(mem_read16(cpu.a[7] + 2), cpu.d[6], 2);
    AT(0x4A604):  // BNE.S $4A612
        cyc(10); if (cc_ne()) GOTO(0x4A612);
    // From here on the planes are cleared under the mask.
    AT(0x4A606):  // MOVE.W D0,D5
        cyc(4); move_w(D{0}, D{5});
    AT(0x4A608):  // ROR.W #4,D5
        cyc(14); ror_w(4, D{5});
    AT(0x4A60A):  // ORI.W #$0B0A,D5
        cyc(8); or_w(0x0B0A, D{5});
    AT(0x4A60E):  // MOVE.W D5,$40(A3)
        CHECK_IO(0x4A60E);
        cyc(12); move_w(D{5}, Mem{cpu.a[3] + 0x40});
    AT(0x4A612):  // MOVE.L A1,$4C(A3)
        CHECK_IO(0x4A612);
        cyc(16); move_l(A{1}, Mem{cpu.a[3] + 0x4C});
    AT(0x4A616):  // MOVE.L $47A8A,$50(A3)
        CHECK_IO(0x4A616);
        cyc(28); move_l(mem_read32(kMaskPointer), Mem{cpu.a[3] + 0x50});
    AT(0x4A61E):  // MOVE.L (A5)+,D5
        cyc(12); move_l(mem_read32(cpu.a[5]), D{5}); cpu.a[5] += 4;
    AT(0x4A620):  // ADD.L D3,D5
        cyc(8); add_l(D{3}, D{5});
    AT(0x4A622):  // MOVE.L D5,$54(A3)
        CHECK_IO(0x4A622);
        cyc(16); move_l(D{5}, Mem{cpu.a[3] + 0x54});
    AT(0x4A626):  // MOVE.L D5,$48(A3)
        CHECK_IO(0x4A626);
        cyc(16); move_l(D{5}, Mem{cpu.a[3] + 0x48});
    AT(0x4A62A):  // MOVE.W D7,$58(A3)
        CHECK_IO(0x4A62A);
        cyc(12); move_w(D{7}, Mem{cpu.a[3] + 0x58});
    AT(0x4A62E):  // BTST #6,2(A3)
        CHECK_IO(0x4A62E);
        cyc(16); btst(6, mem_read8(cpu.a[3] + 2));
    AT(0x4A634):  // BNE.S $4A62E
        cyc(10); if (cc_ne()) BACK_TO(0x4A62E);
    AT(0x4A636):  // ADDA.L D4,A1
        cyc(8); cpu.a[1] += cpu.d[4];
    AT(0x4A638):  // ADDQ.W #1,D6
        cyc(4); add_w(1, D{6});
    AT(0x4A63A):  // CMPI.W #5,D6
        cyc(8); cmp(5, cpu.d[6], 2);
    AT(0x4A63E):  // BLT.S $4A600
        cyc(10); if (cc_lt()) BACK_TO(0x4A600);
    AT(0x4A640):  // MOVE.W #$0400,$96(A3)
        CHECK_IO(0x4A640);
        cyc(16); move_w(0x0400, Mem{cpu.a[3] + 0x96});
    AT(0x4A646):  // TST.W D1
        cyc(4); tst(cpu.d[1], 2);
    AT(0x4A648):  // BEQ.S $4A66A
        cyc(10); if (cc_eq()) GOTO(0x4A66A);
    // The next band: the offsets move down by the rows drawn.
    AT(0x4A64A):  // MOVE.W D7,D5
        cyc(4); move_w(D{7}, D{5});
    AT(0x4A64C):  // LSR.W #6,D5
        cyc(18); lsr_w(6, D{5});
    AT(0x4A64E):  // MOVE.W D5,D6
        cyc(4); move_w(D{5}, D{6});
    AT(0x4A650):  // MULU.W #40,D6
        cyc(50); mulu_w(40, D{6});
    AT(0x4A654):  // ADD.L D6,D3
        cyc(8); add_l(D{6}, D{3});
    AT(0x4A656):  // MOVE.W 10(A7),D6
        cyc(12); move_w(mem_read16(cpu.a[7] + 10), D{6});
    AT(0x4A65A):  // ANDI.W #$3F,D6
        cyc(8); and_w(0x3F, D{6});
    AT(0x4A65E):  // ADD.W D6,D6
        cyc(4); add_w(D{6}, D{6});
    AT(0x4A660):  // ADD.W A2,D6
        cyc(8); add_w(A{2}, D{6});
    AT(0x4A662):  // MULU.W D5,D6
        cyc(50); mulu_w(D{5}, D{6});
    AT(0x4A664):  // ADD.L D6,D2
        cyc(8); add_l(D{6}, D{2});
    AT(0x4A666):  // BRA.W $4A5A6
        cyc(10); BACK_TO(0x4A5A6);
    AT(0x4A66A):  // ADDQ.L #4,A7
        cyc(8); cpu.a[7] += 4;
    AT(0x4A66C):  // MOVEM.L (A7)+,D1/D7
        movem_pop(reg_d(1) | reg_d(7));
    AT(0x4A670):  // BRA.W $4A53A
        cyc(10); JUMP(kBlitFinish);
    BAD_ENTRY();
    }
}

// The mask of a masked blit: the image's plane 3 when the flags say it holds
// the mask, else the OR of all its planes, built into mask_buffer with the
// source's stride. Keeps every register.
// It ends in build_mask_tail, behind draw_blit_fill.
// range $4A6E6-$4A786
void draw_build_mask() {
    switch (cpu.pc) {
    AT(0x4A6E6):  // MOVEM.L A0/A1,-(A7)
        movem_push(reg_a(0) | reg_a(1));
    // A0 := plane 0 at the source offset.
    AT(0x4A6EA):  // ADDA.L D2,A0
        cyc(8); cpu.a[0] += cpu.d[2];
    AT(0x4A6EC):  // BTST #4,1(A4)
        cyc(16); btst(4, mem_read8(cpu.a[4] + 1));
    AT(0x4A6F2):  // BNE.W $4AA82
        cyc(10); if (cc_ne()) JUMP(kDrawBuildMaskStored);
    AT(0x4A6F6):  // BTST #5,1(A4)
        cyc(16); btst(5, mem_read8(cpu.a[4] + 1));
    AT(0x4A6FC):  // BNE.W $4AA82
        cyc(10); if (cc_ne()) JUMP(kDrawBuildMaskStored);
    AT(0x4A700):  // LEA $DFF000,A1
        cyc(12); cpu.a[1] = 0xDFF000;
    AT(0x4A706):  // MOVE.W #$8400,$96(A1)
        CHECK_IO(0x4A706);
        cyc(16); move_w(0x8400, Mem{cpu.a[1] + 0x96});
    AT(0x4A70C):  // MOVE.W A2,$64(A1)
        CHECK_IO(0x4A70C);
        cyc(12); move_w(A{2}, Mem{cpu.a[1] + 0x64});
    AT(0x4A710):  // MOVE.W A2,$62(A1)
        CHECK_IO(0x4A710);
        cyc(12); move_w(A{2}, Mem{cpu.a[1] + 0x62});
    AT(0x4A714):  // MOVE.W A2,$60(A1)
        CHECK_IO(0x4A714);
        cyc(12); move_w(A{2}, Mem{cpu.a[1] + 0x60});
    AT(0x4A718):  // MOVE.W A2,$66(A1)
        CHECK_IO(0x4A718);
        cyc(12); move_w(A{2}, Mem{cpu.a[1] + 0x66});
    AT(0x4A71C):  // MOVE.L #$FFFFFFFF,$44(A1)
        CHECK_IO(0x4A71C);
        cyc(24); move_l(0xFFFFFFFF, Mem{cpu.a[1] + 0x44});
    AT(0x4A722):  // MOVE.L #$0FFE0000,$40(A1)
        CHECK_IO(0x4A722);
        cyc(24); move_l(0x0FFE0000, Mem{cpu.a[1] + 0x40});
    AT(0x4A728):  // MOVE.L A0,$50(A1)
        CHECK_IO(0x4A728);
        cyc(16); move_l(A{0}, Mem{cpu.a[1] + 0x50});
    AT(0x4A72C):  // ADDA.L D4,A0
        cyc(8); cpu.a[0] += cpu.d[4];
    AT(0x4A72E):  // MOVE.L A0,$4C(A1)
        CHECK_IO(0x4A72E);
        cyc(16); move_l(A{0}, Mem{cpu.a[1] + 0x4C});
    AT(0x4A732):  // ADDA.L D4,A0
        cyc(8); cpu.a[0] += cpu.d[4];
    AT(0x4A734):  // MOVE.L A0,$48(A1)
        CHECK_IO(0x4A734);
        cyc(16); move_l(A{0}, Mem{cpu.a[1] + 0x48});
    AT(0x4A738):  // MOVE.L $47904,$54(A1)
        CHECK_IO(0x4A738);
        cyc(28); move_l(mem_read32(kMaskBuffer), Mem{cpu.a[1] + 0x54});
    AT(0x4A740):  // MOVE.W D7,$58(A1)
        CHECK_IO(0x4A740);
        cyc(12); move_w(D{7}, Mem{cpu.a[1] + 0x58});
    AT(0x4A744):  // BTST #6,2(A1)
        CHECK_IO(0x4A744);
        cyc(16); btst(6, mem_read8(cpu.a[1] + 2));
    AT(0x4A74A):  // BNE.S $4A744
        cyc(10); if (cc_ne()) BACK_TO(0x4A744);
    // Then plane 3, and plane 4 of a five-plane image, into the mask.
    AT(0x4A74C):  // ADDA.L D4,A0
        cyc(8); cpu.a[0] += cpu.d[4];
    AT(0x4A74E):  // MOVE.L A0,$50(A1)
        CHECK_IO(0x4A74E);
        cyc(16); move_l(A{0}, Mem{cpu.a[1] + 0x50});
    AT(0x4A752):  // MOVE.W #$0BFA,$40(A1)
        CHECK_IO(0x4A752);
        cyc(16); move_w(0x0BFA, Mem{cpu.a[1] + 0x40});
    AT(0x4A758):  // TST.B $47A80
        cyc(16); tst(mem_read8(kFivePlaneMode), 1);
    AT(0x4A75E):  // BEQ.S $4A76C
        cyc(10); if (cc_eq()) GOTO(0x4A76C);
    AT(0x4A760):  // MOVE.W #$0FFE,$40(A1)
        CHECK_IO(0x4A760);
        cyc(16); move_w(0x0FFE, Mem{cpu.a[1] + 0x40});
    AT(0x4A766):  // ADDA.L D4,A0
        cyc(8); cpu.a[0] += cpu.d[4];
    AT(0x4A768):  // MOVE.L A0,$4C(A1)
        CHECK_IO(0x4A768);
        cyc(16); move_l(A{0}, Mem{cpu.a[1] + 0x4C});
    AT(0x4A76C):  // MOVEA.L $47904,A0
        cyc(20); cpu.a[0] = mem_read32(kMaskBuffer);
    AT(0x4A772):  // MOVE.L A0,$48(A1)
        CHECK_IO(0x4A772);
        cyc(16); move_l(A{0}, Mem{cpu.a[1] + 0x48});
    AT(0x4A776):  // MOVE.L A0,$54(A1)
        CHECK_IO(0x4A776);
        cyc(16); move_l(A{0}, Mem{cpu.a[1] + 0x54});
    AT(0x4A77A):  // MOVE.W D7,$58(A1)
        CHECK_IO(0x4A77A);
        cyc(12); move_w(D{7}, Mem{cpu.a[1] + 0x58});
    AT(0x4A77E):  // BRA.W $4AA72
        cyc(10); JUMP(kDrawBuildMaskTail);
    BAD_ENTRY();
    }
}

// The end of draw_build_mask: the last wait, then mask_pointer (from
// kDrawBuildMaskStored the mask stored in plane 3). Keeps every register.
// range $4AA72-$4AAA6
static void build_mask_tail() {
    switch (cpu.pc) {
    AT(0x4AA72):  // BTST #6,2(A1)
        CHECK_IO(0x4AA72);
        cyc(16); btst(6, mem_read8(cpu.a[1] + 2));
    AT(0x4AA78):  // BNE.S $4AA72
        cyc(10); if (cc_ne()) BACK_TO(0x4AA72);
    AT(0x4AA7A):  // MOVE.W #$0400,$96(A1)
        CHECK_IO(0x4AA7A);
        cyc(16); move_w(0x0400, Mem{cpu.a[1] + 0x96});
    AT(0x4AA80):  // BRA.S $4AA88
        cyc(10); GOTO(0x4AA88);
    // The mask stored in plane 3.
    AT(0x4AA82):  // ADDA.L D4,A0
        cyc(8); cpu.a[0] += cpu.d[4];
    AT(0x4AA84):  // ADDA.L D4,A0
        cyc(8); cpu.a[0] += cpu.d[4];
    AT(0x4AA86):  // ADDA.L D4,A0
        cyc(8); cpu.a[0] += cpu.d[4];
    AT(0x4AA88):  // MOVE.L A0,$47A8A
        cyc(20); move_l(A{0}, Mem{kMaskPointer});
    AT(0x4AA8E):  // MOVEM.L (A7)+,A0/A1
        movem_pop(reg_a(0) | reg_a(1));
    AT(0x4AA92):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Mirrors the bytes a blit reads, left to right: into a copy in mirror_buffer
// for small four-plane areas whose copy fits there, else in place (a second
// call mirrors them back). Keeps every register, but for a copy D1 comes back
// as the copy's row length.
// It goes on in draw_mirror_image_tail.
// range $4A786-$4A886
void draw_mirror_image() {
    switch (cpu.pc) {
    AT(0x4A786):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(0x7FFF);
    AT(0x4A78A):  // CLR.B $47A94
        cyc(20); move_b(0, Mem{kMirrorCopyMade});
    // D6 := rows, D5 := row length, D3 := right edge.
    AT(0x4A790):  // MOVE.W D7,D6
        cyc(4); move_w(D{7}, D{6});
    AT(0x4A792):  // LSR.W #6,D6
        cyc(18); lsr_w(6, D{6});
    AT(0x4A794):  // MOVE.W 2(A4),D5
        cyc(12); move_w(mem_read16(cpu.a[4] + 2), D{5});
    AT(0x4A798):  // ADDQ.W #1,D5
        cyc(4); add_w(1, D{5});
    AT(0x4A79A):  // LSR.W #3,D5
        cyc(12); lsr_w(3, D{5});
    AT(0x4A79C):  // MOVE.W $C(A6),D3
        cyc(12); move_w(mem_read16(cpu.a[6] + 0xC), D{3});
    AT(0x4A7A0):  // ADD.W 2(A4),D3
        cyc(12); add_w(mem_read16(cpu.a[4] + 2), D{3});
    AT(0x4A7A4):  // MOVE.W $47A78+4,D2
        cyc(16); move_w(mem_read16(kClippedRect + 4), D{2});
    AT(0x4A7AA):  // ORI.W #$F,D2
        cyc(8); or_w(0xF, D{2});
    // D3.b := the image ends in the last visible word.
    AT(0x4A7AE):  // CMP.W D2,D3
        cyc(4); cmp(cpu.d[2], cpu.d[3], 2);
    AT(0x4A7B0):  // SLE D3
        cyc(6); scc(cc_le(), D{3});
    AT(0x4A7B2):  // MOVE.W $47A78,D7
        cyc(16); move_w(mem_read16(kClippedRect), D{7});
    AT(0x4A7B8):  // ANDI.W #$FFF0,D7
        cyc(8); and_w(0xFFF0, D{7});
    // D2 := the span of the visible words in bytes.
    AT(0x4A7BC):  // SUB.W D7,D2
        cyc(4); sub_w(D{7}, D{2});
    AT(0x4A7BE):  // ADDQ.W #1,D2
        cyc(4); add_w(1, D{2});
    AT(0x4A7C0):  // LSR.W #3,D2
        cyc(12); lsr_w(3, D{2});
    // D7 := the first byte, D2 := the count of bytes.
    AT(0x4A7C2):  // SUB.W $C(A6),D7
        cyc(12); sub_w(mem_read16(cpu.a[6] + 0xC), D{7});
    AT(0x4A7C6):  // BMI.S $4A7D0
        cyc(10); if (cc_mi()) GOTO(0x4A7D0);
    AT(0x4A7C8):  // LSR.W #4,D7
        cyc(14); lsr_w(4, D{7});
    AT(0x4A7CA):  // ADD.W D7,D7
        cyc(4); add_w(D{7}, D{7});
    AT(0x4A7CC):  // ADDQ.W #2,D2
        cyc(4); add_w(2, D{2});
    AT(0x4A7CE):  // BRA.S $4A7D2
        cyc(10); GOTO(0x4A7D2);
    AT(0x4A7D0):  // MOVEQ #0,D7
        cyc(4); move_l(0, D{7});
    AT(0x4A7D2):  // TST.B D3
        cyc(4); tst(cpu.d[3], 1);
    AT(0x4A7D4):  // BEQ.S $4A7D8
        cyc(10); if (cc_eq()) GOTO(0x4A7D8);
    AT(0x4A7D6):  // SUBQ.W #2,D2
        cyc(4); sub_w(2, D{2});
    AT(0x4A7D8):  // CMP.W D5,D2
        cyc(4); cmp(cpu.d[5], cpu.d[2], 2);
    AT(0x4A7DA):  // BLE.S $4A7DE
        cyc(10); if (cc_le()) GOTO(0x4A7DE);
    AT(0x4A7DC):  // MOVE.W D5,D2
        cyc(4); move_w(D{5}, D{2});
    // No byte or no row: nothing to mirror.
    AT(0x4A7DE):  // TST.W D2
        cyc(4); tst(cpu.d[2], 2);
    AT(0x4A7E0):  // BLE.W $4ACD0
        cyc(10); if (cc_le()) JUMP(kDrawMirrorImageDone);
    // A copy for a four-plane area below 1,400 bytes whose copy fits mirror_buffer.
    AT(0x4A7E4):  // CMPI.W #1400,D1
        cyc(8); cmp(1400, cpu.d[1], 2);
    AT(0x4A7E8):  // BGE.S $4A814
        cyc(10); if (cc_ge()) GOTO(0x4A814);
    AT(0x4A7EA):  // TST.B $47A80
        cyc(16); tst(mem_read8(kFivePlaneMode), 1);
    AT(0x4A7F0):  // BNE.S $4A814
        cyc(10); if (cc_ne()) GOTO(0x4A814);
    AT(0x4A7F2):  // MOVE.W D2,D0
        cyc(4); move_w(D{2}, D{0});
    AT(0x4A7F4):  // MULU.W D6,D0
        cyc(50); mulu_w(D{6}, D{0});
    AT(0x4A7F6):  // CMPI.L #1500,D0
        cyc(14); cmp(1500, cpu.d[0], 4);
    AT(0x4A7FC):  // BHI.S $4A814
        cyc(10); if (cc_hi()) GOTO(0x4A814);
    AT(0x4A7FE):  // MOVE.B #1,$47A94
        cyc(20); move_b(1, Mem{kMirrorCopyMade});
    AT(0x4A806):  // MOVEA.L $4790C,A2
        cyc(20); cpu.a[2] = mem_read32(kMirrorBuffer);
    AT(0x4A80C):  // MOVE.L A2,$47A8E
        cyc(20); move_l(A{2}, Mem{kMirrorCopyAddress});
    AT(0x4A812):  // BRA.S $4A832
        cyc(10); GOTO(0x4A832);
    // In place, a range across the middle of the row is cut to its longer side, so each pair is exchanged once.
    AT(0x4A814):  // MOVE.W D5,D0
        cyc(4); move_w(D{5}, D{0});
    AT(0x4A816):  // LSR.W #1,D0
        cyc(8); lsr_w(1, D{0});
    AT(0x4A818):  // MOVE.W D7,D1
        cyc(4); move_w(D{7}, D{1});
    AT(0x4A81A):  // ADD.W D2,D1
        cyc(4); add_w(D{2}, D{1});
    AT(0x4A81C):  // SUB.W D0,D1
        cyc(4); sub_w(D{0}, D{1});
    AT(0x4A81E):  // BMI.S $4A832
        cyc(10); if (cc_mi()) GOTO(0x4A832);
    AT(0x4A820):  // MOVE.W D0,D3
        cyc(4); move_w(D{0}, D{3});
    AT(0x4A822):  // SUB.W D7,D3
        cyc(4); sub_w(D{7}, D{3});
    AT(0x4A824):  // BMI.S $4A832
        cyc(10); if (cc_mi()) GOTO(0x4A832);
    AT(0x4A826):  // CMP.W D1,D3
        cyc(4); cmp(cpu.d[1], cpu.d[3], 2);
    AT(0x4A828):  // BLT.S $4A82E
        cyc(10); if (cc_lt()) GOTO(0x4A82E);
    AT(0x4A82A):  // MOVE.W D3,D2
        cyc(4); move_w(D{3}, D{2});
    AT(0x4A82C):  // BRA.S $4A832
        cyc(10); GOTO(0x4A832);
    AT(0x4A82E):  // MOVE.W D1,D2
        cyc(4); move_w(D{1}, D{2});
    AT(0x4A830):  // MOVE.W D0,D7
        cyc(4); move_w(D{0}, D{7});
    AT(0x4A832):  // MOVE.W D2,D0
        cyc(4); move_w(D{2}, D{0});
    AT(0x4A834):  // MULU.W D6,D0
        cyc(50); mulu_w(D{6}, D{0});
    AT(0x4A836):  // MOVE.W D0,$47A92
        cyc(16); move_w(D{0}, Mem{kMirrorCopyPlaneSize});
    // A0 := the first visible row of plane 0; A4 := plane size, A6 := row length.
    AT(0x4A83C):  // MOVE.W $47A78+2,D0
        cyc(16); move_w(mem_read16(kClippedRect + 2), D{0});
    AT(0x4A842):  // SUB.W $E(A6),D0
        cyc(12); sub_w(mem_read16(cpu.a[6] + 0xE), D{0});
    AT(0x4A846):  // MULU.W D5,D0
        cyc(50); mulu_w(D{5}, D{0});
    AT(0x4A848):  // LEA 6(A4),A0
        cyc(8); cpu.a[0] = cpu.a[4] + 6;
    AT(0x4A84C):  // ADDA.L D0,A0
        cyc(8); cpu.a[0] += cpu.d[0];
    AT(0x4A84E):  // LEA $48788,A3
        cyc(12); cpu.a[3] = kBitReverseTable;
    AT(0x4A854):  // MOVEA.L D4,A4
        cyc(4); cpu.a[4] = cpu.d[4];
    AT(0x4A856):  // MOVEA.W D5,A6
        cyc(4); cpu.a[6] = sext16(cpu.d[5]);
    // The plane count, and the test of an in-place mirror's bytes.
    AT(0x4A858):  // BRA.W $47F90 (draw_mirror_planes)
        cyc(10); JUMP(kDrawMirrorPlanes);
    AT(0x4A864):  // MOVEA.L A0,A1
        cyc(4); cpu.a[1] = cpu.a[0];
    AT(0x4A866):  // MOVE.W D6,D4
        cyc(4); move_w(D{6}, D{4});
    AT(0x4A868):  // SUBQ.W #1,D4
        cyc(4); sub_w(1, D{4});
    // A5 := just after the row's byte R-1-first; A2 := byte first (in place) or the copy's next byte.
    AT(0x4A86A):  // MOVEA.L A1,A5
        cyc(4); cpu.a[5] = cpu.a[1];
    AT(0x4A86C):  // ADDA.L A6,A5
        cyc(8); cpu.a[5] += cpu.a[6];
    AT(0x4A86E):  // SUBA.W D7,A5
        cyc(8); cpu.a[5] -= sext16(cpu.d[7]);
    AT(0x4A870):  // MOVE.W D2,D5
        cyc(4); move_w(D{2}, D{5});
    AT(0x4A872):  // SUBQ.W #1,D5
        cyc(4); sub_w(1, D{5});
    AT(0x4A874):  // TST.B $47A94
        cyc(16); tst(mem_read8(kMirrorCopyMade), 1);
    AT(0x4A87A):  // BNE.W $4ACA6
        cyc(10); if (cc_ne()) JUMP(kDrawMirrorImageTail);
    AT(0x4A87E):  // LEA 0(A1,D7.W),A2
        cyc(12); cpu.a[2] = cpu.a[1] + sext16(cpu.d[7]);
    AT(0x4A882):  // BRA.W $4ACA6
        cyc(10); JUMP(kDrawMirrorImageTail);
    BAD_ENTRY();
    }
}

// draw_mirror_image's charge to part_budget: the bytes a plane it turns
// (mirror_copy_plane_size), 16 to a part, so that the parts of a composite
// drawn at the pen that are mirrored count for the time their mirror takes (a
// mirror takes far longer than a blit: a full-screen image mirrored in place,
// turned and turned back, some 500 parts, and as long as some 700 plain
// ones). Sprites mirrored by the compositor charge it too, between
// statements, which no statement sees: each that draws at the pen sets the
// budget first. Then the plane count, D3 := 3 (planes 0-3) or 4 (plane 4 of a
// five-plane image too); then, for a mirror in place, the test that every
// byte it would exchange and exchange back lies in script memory, where the
// record is: from A0 (plane 0's first visible row) to D3 planes of P (A4)
// and D6 rows of R (D5) further. A record whose planes reach out of it (its
// sizes promise more than it holds, or the row offset wraps the address
// space) is not mirrored: the image is drawn as stored. Changes D0, D1 and
// D4, which the row steps set anew.
// range $47F90-$47FE8
void draw_mirror_planes() {
    switch (cpu.pc) {
    // The charge: the bytes a plane, 16 to a part.
    AT(0x47F90):  // MOVE.W $47A92,D0
        cyc(16); move_w(mem_read16(kMirrorCopyPlaneSize), D{0});
    AT(0x47F96):  // LSR.W #4,D0
        cyc(14); lsr_w(4, D{0});
    AT(0x47F98):  // SUB.W D0,$47C48
        cyc(20); sub_w(D{0}, Mem{kPartBudget});
    AT(0x47F9E):  // MOVEQ #3,D3
        cyc(4); move_l(3, D{3});
    AT(0x47FA0):  // TST.B $47A80
        cyc(16); tst(mem_read8(kFivePlaneMode), 1);
    AT(0x47FA6):  // BEQ.S $47FAA
        cyc(10); if (cc_eq()) GOTO(0x47FAA);
    AT(0x47FA8):  // MOVEQ #4,D3
        cyc(4); move_l(4, D{3});
    // A copy only reads the record.
    AT(0x47FAA):  // TST.B $47A94
        cyc(16); tst(mem_read8(kMirrorCopyMade), 1);
    AT(0x47FB0):  // BNE.S $47FD8
        cyc(10); if (cc_ne()) GOTO(0x47FD8);
    AT(0x47FB2):  // MOVE.L A0,D0
        cyc(4); move_l(A{0}, D{0});
    AT(0x47FB4):  // CMP.L $47C72,D0
        cyc(22); cmp(mem_read32(scripts_layer::kScriptMemoryStart), cpu.d[0], 4);
    AT(0x47FBA):  // BCS.S $47FDC
        cyc(10); if (cc_cs()) GOTO(0x47FDC);
    AT(0x47FBC):  // MOVE.W D3,D4
        cyc(4); move_w(D{3}, D{4});
    AT(0x47FBE):  // BRA.S $47FC4
        cyc(10); GOTO(0x47FC4);
    AT(0x47FC0):  // ADD.L A4,D0
        cyc(8); add_l(A{4}, D{0});
    AT(0x47FC2):  // BCS.S $47FDC
        cyc(10); if (cc_cs()) GOTO(0x47FDC);
    AT(0x47FC4):  // DBF D4,$47FC0
        cyc(10); if (dbf(D{4})) BACK_TO(0x47FC0);
    AT(0x47FC8):  // MOVE.W D6,D1
        cyc(4); move_w(D{6}, D{1});
    AT(0x47FCA):  // MULU.W D5,D1
        cyc(70); mulu_w(D{5}, D{1});
    AT(0x47FCC):  // ADD.L D1,D0
        cyc(8); add_l(D{1}, D{0});
    AT(0x47FCE):  // BCS.S $47FDC
        cyc(10); if (cc_cs()) GOTO(0x47FDC);
    AT(0x47FD0):  // CMP.L $47C76,D0
        cyc(22); cmp(mem_read32(scripts_layer::kScriptMemoryEnd), cpu.d[0], 4);
    AT(0x47FD6):  // BHI.S $47FDC
        cyc(10); if (cc_hi()) GOTO(0x47FDC);
    AT(0x47FD8):  // BRA.W $4A864
        cyc(10); JUMP(kDrawMirrorImagePlane);
    // Out of script memory: nothing is mirrored.
    AT(0x47FDC):  // JMP $4ACD0
        cyc(12); JUMP(kDrawMirrorImageDone);
    BAD_ENTRY();
    }
}

// The rest of draw_mirror_image, out of line.
// range $4ACA6-$4ACF0
void draw_mirror_image_tail() {
    switch (cpu.pc) {
    AT(0x4ACA6):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x4ACA8):  // MOVE.B -(A5),D1
        cyc(10); cpu.a[5] -= 1; move_b(mem_read8(cpu.a[5]), D{1});
    AT(0x4ACAA):  // MOVE.B 0(A3,D1.W),D1
        cyc(14); move_b(mem_read8(cpu.a[3] + sext16(cpu.d[1])), D{1});
    AT(0x4ACAE):  // TST.B $47A94
        cyc(16); tst(mem_read8(kMirrorCopyMade), 1);
    AT(0x4ACB4):  // BNE.S $4ACBE
        cyc(10); if (cc_ne()) GOTO(0x4ACBE);
    AT(0x4ACB6):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x4ACB8):  // MOVE.B (A2),D0
        cyc(8); move_b(mem_read8(cpu.a[2]), D{0});
    AT(0x4ACBA):  // MOVE.B 0(A3,D0.W),(A5)
        cyc(18); move_b(mem_read8(cpu.a[3] + sext16(cpu.d[0])), Mem{cpu.a[5]});
    AT(0x4ACBE):  // MOVE.B D1,(A2)+
        cyc(8); move_b(D{1}, Mem{cpu.a[2]}); cpu.a[2] += 1;
    AT(0x4ACC0):  // DBF D5,$4ACA6
        cyc(10); if (dbf(D{5})) BACK_TO(0x4ACA6);
    AT(0x4ACC4):  // ADDA.L A6,A1
        cyc(8); cpu.a[1] += cpu.a[6];
    AT(0x4ACC6):  // DBF D4,$4A86A
        cyc(10); if (dbf(D{4})) JUMP(kDrawMirrorImageRow);
    AT(0x4ACCA):  // ADDA.L A4,A0
        cyc(8); cpu.a[0] += cpu.a[4];
    AT(0x4ACCC):  // DBF D3,$4A864
        cyc(10); if (dbf(D{3})) JUMP(kDrawMirrorImagePlane);
    // A copy: its row length, count, goes back in the caller's D1 (the low
    // word of D1's place in the saved registers).
    AT(0x4ACD0):  // TST.B $47A94
        cyc(16); tst(mem_read8(kMirrorCopyMade), 1);
    AT(0x4ACD6):  // BEQ.S $4ACDC
        cyc(10); if (cc_eq()) GOTO(0x4ACDC);
    AT(0x4ACD8):  // MOVE.W D2,6(A7)
        cyc(12); move_w(D{2}, Mem{cpu.a[7] + 6});
    AT(0x4ACDC):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(0x7FFF);
    AT(0x4ACE0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The opaque kinds: the image's whole rectangle, within the visible words,
// replaces the screen.
// range $4A886-$4A906
static void blit_opaque_part() {
    switch (cpu.pc) {
    AT(0x4A886):  // BSR.W $4A906
        cyc(18); CALL(kBlitSetup, 0x4A88A);
    AT(0x4A88A):  // MOVE.L $47A96,$44(A3)
        CHECK_IO(0x4A88A);
        cyc(28); move_l(mem_read32(kFirstWordMask), Mem{cpu.a[3] + 0x44});
    AT(0x4A892):  // ROR.W #4,D0
        cyc(14); ror_w(4, D{0});
    AT(0x4A894):  // MOVE.W D0,$42(A3)
        CHECK_IO(0x4A894);
        cyc(12); move_w(D{0}, Mem{cpu.a[3] + 0x42});
    AT(0x4A898):  // MOVE.W D0,D6
        cyc(4); move_w(D{0}, D{6});
    AT(0x4A89A):  // ORI.W #$07CA,D6
        cyc(8); or_w(0x07CA, D{6});
    AT(0x4A89E):  // MOVE.W D6,$40(A3)
        CHECK_IO(0x4A89E);
        cyc(12); move_w(D{6}, Mem{cpu.a[3] + 0x40});
    AT(0x4A8A2):  // MOVE.W #$8400,$96(A3)
        CHECK_IO(0x4A8A2);
        cyc(16); move_w(0x8400, Mem{cpu.a[3] + 0x96});
    AT(0x4A8A8):  // MOVE.W A2,$62(A3)
        CHECK_IO(0x4A8A8);
        cyc(12); move_w(A{2}, Mem{cpu.a[3] + 0x62});
    AT(0x4A8AC):  // MOVE.W A2,$64(A3)
        CHECK_IO(0x4A8AC);
        cyc(12); move_w(A{2}, Mem{cpu.a[3] + 0x64});
    AT(0x4A8B0):  // MOVE.W D5,$60(A3)
        CHECK_IO(0x4A8B0);
        cyc(12); move_w(D{5}, Mem{cpu.a[3] + 0x60});
    AT(0x4A8B4):  // MOVE.W D5,$66(A3)
        CHECK_IO(0x4A8B4);
        cyc(12); move_w(D{5}, Mem{cpu.a[3] + 0x66});
    AT(0x4A8B8):  // BSR.W $4A510
        cyc(18); CALL(kFirstCleared, 0x4A8BC);
    AT(0x4A8BC):  // MOVEA.L A0,A1
        cyc(4); cpu.a[1] = cpu.a[0];
    AT(0x4A8BE):  // ADDA.L D2,A1
        cyc(8); cpu.a[1] += cpu.d[2];
    AT(0x4A8C0):  // MOVEQ #0,D6
        cyc(4); move_l(0, D{6});
    AT(0x4A8C2):  // CMP.W D5,D6
        cyc(4); cmp(cpu.d[5], cpu.d[6], 2);
    AT(0x4A8C4):  // BNE.S $4A8D0
        cyc(10); if (cc_ne()) GOTO(0x4A8D0);
    // From here on the planes are cleared under the rectangle.
    AT(0x4A8C6):  // MOVE.W D0,D2
        cyc(4); move_w(D{0}, D{2});
    AT(0x4A8C8):  // ORI.W #$030A,D2
        cyc(8); or_w(0x030A, D{2});
    AT(0x4A8CC):  // MOVE.W D2,$40(A3)
        CHECK_IO(0x4A8CC);
        cyc(12); move_w(D{2}, Mem{cpu.a[3] + 0x40});
    AT(0x4A8D0):  // MOVE.L A1,$4C(A3)
        CHECK_IO(0x4A8D0);
        cyc(16); move_l(A{1}, Mem{cpu.a[3] + 0x4C});
    AT(0x4A8D4):  // MOVE.W #$FFFF,$74(A3)
        CHECK_IO(0x4A8D4);
        cyc(16); move_w(0xFFFF, Mem{cpu.a[3] + 0x74});
    AT(0x4A8DA):  // MOVE.L (A5)+,D2
        cyc(12); move_l(mem_read32(cpu.a[5]), D{2}); cpu.a[5] += 4;
    AT(0x4A8DC):  // ADD.L D3,D2
        cyc(8); add_l(D{3}, D{2});
    AT(0x4A8DE):  // MOVE.L D2,$54(A3)
        CHECK_IO(0x4A8DE);
        cyc(16); move_l(D{2}, Mem{cpu.a[3] + 0x54});
    AT(0x4A8E2):  // MOVE.L D2,$48(A3)
        CHECK_IO(0x4A8E2);
        cyc(16); move_l(D{2}, Mem{cpu.a[3] + 0x48});
    AT(0x4A8E6):  // MOVE.W D7,$58(A3)
        CHECK_IO(0x4A8E6);
        cyc(12); move_w(D{7}, Mem{cpu.a[3] + 0x58});
    AT(0x4A8EA):  // BTST #6,2(A3)
        CHECK_IO(0x4A8EA);
        cyc(16); btst(6, mem_read8(cpu.a[3] + 2));
    AT(0x4A8F0):  // BNE.S $4A8EA
        cyc(10); if (cc_ne()) BACK_TO(0x4A8EA);
    AT(0x4A8F2):  // ADDA.L D4,A1
        cyc(8); cpu.a[1] += cpu.d[4];
    AT(0x4A8F4):  // ADDQ.W #1,D6
        cyc(4); add_w(1, D{6});
    AT(0x4A8F6):  // CMPI.W #5,D6
        cyc(8); cmp(5, cpu.d[6], 2);
    AT(0x4A8FA):  // BLT.S $4A8C2
        cyc(10); if (cc_lt()) BACK_TO(0x4A8C2);
    AT(0x4A8FC):  // MOVE.W #$0400,$96(A3)
        CHECK_IO(0x4A8FC);
        cyc(16); move_w(0x0400, Mem{cpu.a[3] + 0x96});
    AT(0x4A902):  // BRA.W $4A53A
        cyc(10); JUMP(kBlitFinish);
    BAD_ENTRY();
    }
}

// The solid fills: clipped_rect, exactly, in the record's colour.
// range $4A9A6-$4AA6A
static void blit_fill_part() {
    switch (cpu.pc) {
    AT(0x4A9A6):  // MOVEA.L A0,A6
        cyc(4); cpu.a[6] = cpu.a[0];
    AT(0x4A9A8):  // MOVEA.L A2,A4
        cyc(4); cpu.a[4] = cpu.a[2];
    AT(0x4A9AA):  // MOVEA.L $47870,A5
        cyc(20); cpu.a[5] = mem_read32(kBackPlanes);
    // D1 := rows.
    AT(0x4A9B0):  // MOVE.W D7,D1
        cyc(4); move_w(D{7}, D{1});
    AT(0x4A9B2):  // SUB.W D5,D1
        cyc(4); sub_w(D{5}, D{1});
    AT(0x4A9B4):  // ADDQ.W #1,D1
        cyc(4); add_w(1, D{1});
    // Word masks from the rectangle's own columns.
    AT(0x4A9B6):  // MOVE.W D4,D0
        cyc(4); move_w(D{4}, D{0});
    AT(0x4A9B8):  // ANDI.W #$F,D0
        cyc(8); and_w(0xF, D{0});
    AT(0x4A9BC):  // MOVEQ #-1,D2
        cyc(4); move_l(0xFFFFFFFF, D{2});
    AT(0x4A9BE):  // LSR.W D0,D2
        cyc(22); lsr_w(D{0}, D{2});
    AT(0x4A9C0):  // MOVE.W D2,$47A96
        cyc(16); move_w(D{2}, Mem{kFirstWordMask});
    AT(0x4A9C6):  // MOVEQ #15,D0
        cyc(4); move_l(15, D{0});
    AT(0x4A9C8):  // MOVE.W D6,D2
        cyc(4); move_w(D{6}, D{2});
    AT(0x4A9CA):  // ANDI.W #$F,D2
        cyc(8); and_w(0xF, D{2});
    AT(0x4A9CE):  // SUB.W D2,D0
        cyc(4); sub_w(D{2}, D{0});
    AT(0x4A9D0):  // MOVEQ #-1,D2
        cyc(4); move_l(0xFFFFFFFF, D{2});
    AT(0x4A9D2):  // LSL.W D0,D2
        cyc(22); lsl_w(D{0}, D{2});
    AT(0x4A9D4):  // MOVE.W D2,$47A98
        cyc(16); move_w(D{2}, Mem{kLastWordMask});
    // D2 := words.
    AT(0x4A9DA):  // MOVE.W D6,D2
        cyc(4); move_w(D{6}, D{2});
    AT(0x4A9DC):  // ORI.W #$F,D2
        cyc(8); or_w(0xF, D{2});
    AT(0x4A9E0):  // MOVE.W D4,D0
        cyc(4); move_w(D{4}, D{0});
    AT(0x4A9E2):  // ANDI.W #$FFF0,D0
        cyc(8); and_w(0xFFF0, D{0});
    AT(0x4A9E6):  // SUB.W D0,D2
        cyc(4); sub_w(D{0}, D{2});
    AT(0x4A9E8):  // ADDQ.W #1,D2
        cyc(4); add_w(1, D{2});
    AT(0x4A9EA):  // LSR.W #4,D2
        cyc(14); lsr_w(4, D{2});
    // D3 := destination offset.
    AT(0x4A9EC):  // MOVE.W D5,D3
        cyc(4); move_w(D{5}, D{3});
    AT(0x4A9EE):  // MULU.W #40,D3
        cyc(50); mulu_w(40, D{3});
    AT(0x4A9F2):  // LSR.W #3,D0
        cyc(12); lsr_w(3, D{0});
    AT(0x4A9F4):  // ADD.L D0,D3
        cyc(8); add_l(D{0}, D{3});
    // D0 := destination modulo, D7 := BLTSIZE.
    AT(0x4A9F6):  // MOVEQ #40,D0
        cyc(4); move_l(40, D{0});
    AT(0x4A9F8):  // SUB.W D2,D0
        cyc(4); sub_w(D{2}, D{0});
    AT(0x4A9FA):  // SUB.W D2,D0
        cyc(4); sub_w(D{2}, D{0});
    AT(0x4A9FC):  // MOVE.W D1,D7
        cyc(4); move_w(D{1}, D{7});
    AT(0x4A9FE):  // LSL.W #6,D7
        cyc(18); lsl_w(6, D{7});
    AT(0x4AA00):  // OR.W D2,D7
        cyc(4); or_w(D{2}, D{7});
    AT(0x4AA02):  // LEA $DFF000,A3
        cyc(12); cpu.a[3] = 0xDFF000;
    AT(0x4AA08):  // MOVE.L $47A96,$44(A3)
        CHECK_IO(0x4AA08);
        cyc(28); move_l(mem_read32(kFirstWordMask), Mem{cpu.a[3] + 0x44});
    AT(0x4AA10):  // MOVE.W #0,$42(A3)
        CHECK_IO(0x4AA10);
        cyc(16); move_w(0, Mem{cpu.a[3] + 0x42});
    AT(0x4AA16):  // MOVE.W #$03CA,$40(A3)
        CHECK_IO(0x4AA16);
        cyc(16); move_w(0x03CA, Mem{cpu.a[3] + 0x40});
    AT(0x4AA1C):  // MOVE.W #$8400,$96(A3)
        CHECK_IO(0x4AA1C);
        cyc(16); move_w(0x8400, Mem{cpu.a[3] + 0x96});
    AT(0x4AA22):  // MOVE.W #$FFFF,$74(A3)
        CHECK_IO(0x4AA22);
        cyc(16); move_w(0xFFFF, Mem{cpu.a[3] + 0x74});
    AT(0x4AA28):  // MOVE.W D0,$60(A3)
        CHECK_IO(0x4AA28);
        cyc(12); move_w(D{0}, Mem{cpu.a[3] + 0x60});
    AT(0x4AA2C):  // MOVE.W D0,$66(A3)
        CHECK_IO(0x4AA2C);
        cyc(12); move_w(D{0}, Mem{cpu.a[3] + 0x66});
    // Plane p all ones where bit p of the colour is set, else zeros.
    AT(0x4AA30):  // MOVE.B 1(A4),D5
        cyc(12); move_b(mem_read8(cpu.a[4] + 1), D{5});
    AT(0x4AA34):  // MOVEQ #0,D6
        cyc(4); move_l(0, D{6});
    AT(0x4AA36):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x4AA38):  // BTST D6,D5
        cyc(6); btst(cpu.d[6] & 31, cpu.d[5]);
    AT(0x4AA3A):  // BEQ.S $4AA3E
        cyc(10); if (cc_eq()) GOTO(0x4AA3E);
    AT(0x4AA3C):  // MOVEQ #-1,D0
        cyc(4); move_l(0xFFFFFFFF, D{0});
    AT(0x4AA3E):  // MOVE.W D0,$72(A3)
        CHECK_IO(0x4AA3E);
        cyc(12); move_w(D{0}, Mem{cpu.a[3] + 0x72});
    AT(0x4AA42):  // MOVE.L (A5)+,D2
        cyc(12); move_l(mem_read32(cpu.a[5]), D{2}); cpu.a[5] += 4;
    AT(0x4AA44):  // ADD.L D3,D2
        cyc(8); add_l(D{3}, D{2});
    AT(0x4AA46):  // MOVE.L D2,$54(A3)
        CHECK_IO(0x4AA46);
        cyc(16); move_l(D{2}, Mem{cpu.a[3] + 0x54});
    AT(0x4AA4A):  // MOVE.L D2,$48(A3)
        CHECK_IO(0x4AA4A);
        cyc(16); move_l(D{2}, Mem{cpu.a[3] + 0x48});
    AT(0x4AA4E):  // MOVE.W D7,$58(A3)
        CHECK_IO(0x4AA4E);
        cyc(12); move_w(D{7}, Mem{cpu.a[3] + 0x58});
    AT(0x4AA52):  // BTST #6,2(A3)
        CHECK_IO(0x4AA52);
        cyc(16); btst(6, mem_read8(cpu.a[3] + 2));
    AT(0x4AA58):  // BNE.S $4AA52
        cyc(10); if (cc_ne()) BACK_TO(0x4AA52);
    AT(0x4AA5A):  // ADDQ.W #1,D6
        cyc(4); add_w(1, D{6});
    AT(0x4AA5C):  // CMPI.W #5,D6
        cyc(8); cmp(5, cpu.d[6], 2);
    AT(0x4AA60):  // BLT.S $4AA36
        cyc(10); if (cc_lt()) BACK_TO(0x4AA36);
    AT(0x4AA62):  // MOVE.W #$0400,$96(A3)
        CHECK_IO(0x4AA62);
        cyc(16); move_w(0x0400, Mem{cpu.a[3] + 0x96});
    AT(0x4AA68):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The three ranges that hold parts of blit_setup and draw_build_mask, each
// PC handed to the part that holds it.
// range $4A566-$4A6E6
void draw_blit_masked() {
    if (cpu.pc >= kBlitSetupMiddle) blit_setup_middle();
    else blit_masked_part();
}
// range $4A886-$4A9A6
void draw_blit_opaque() {
    if (cpu.pc >= kBlitSetup) blit_setup_start();
    else blit_opaque_part();
}
// range $4A9A6-$4AAA6
void draw_blit_fill() {
    if (cpu.pc >= kDrawBuildMaskTail) build_mask_tail();
    else if (cpu.pc >= kBlitSetupTail) blit_setup_tail();
    else blit_fill_part();
}
