// The dirty list of double-buffer mode: each rectangle redrawn in a frame is
// recorded, and at the start of the next double-buffer frame every recorded
// rectangle is copied from the buffer on display into the new back buffer.
// And the clip of the redraw rectangle to a view's root rectangle.
#include "game/scene/compositor.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kSceneRecordDirtyRect == 0x43C00 && kSceneRecordDirtyRectEnd == 0x43C40);
static_assert(kSceneReplayDirtyRects == 0x43C40 && kSceneReplayDirtyRectsEnd == 0x43C90);
static_assert(kSceneClipToView == 0x43D70 && kSceneClipToViewEnd == 0x43DC0);

// blit_rect and blit_rect_quarter_width appended to dirty_list; with 50
// entries already there the game stops with fatal error 22. A0 changes.
// range $43C00-$43C40
void scene_record_dirty_rect() {
    switch (cpu.pc) {
    AT(0x43C00):  // MOVEA.L dirty_list_end,A0
        cyc(20); cpu.a[0] = mem_read32(kDirtyListEnd);
    AT(0x43C06):  // CMPA.L #dirty_list+400,A0
        cyc(14); cmp(kDirtyList + kDirtyListSize, cpu.a[0], 4);
    AT(0x43C0C):  // BCS.S store
        cyc(10); if (cpu.flag_c) GOTO(0x43C18);
    AT(0x43C0E):  // MOVE.W #22,D0
        cyc(8); move_w(frame::kErrDirtyListFull, D{0});
    AT(0x43C12):  // JMP res_fatal_error
        cyc(12); JUMP(scripts_layer::kResFatalError);
    AT(0x43C18):  // MOVE.W blit_rect,(A0)+
        cyc(20); move_w(mem_read16(kBlitRect), Mem{cpu.a[0]}); cpu.a[0] += 2;
    AT(0x43C1E):  // MOVE.W blit_rect_quarter_width,(A0)+
        cyc(20); move_w(mem_read16(kBlitRectQuarterWidth), Mem{cpu.a[0]}); cpu.a[0] += 2;
    AT(0x43C24):  // MOVE.W blit_rect+2,(A0)+
        cyc(20); move_w(mem_read16(kBlitRect + 2), Mem{cpu.a[0]}); cpu.a[0] += 2;
    AT(0x43C2A):  // MOVE.W blit_rect+6,(A0)+
        cyc(20); move_w(mem_read16(kBlitRect + 6), Mem{cpu.a[0]}); cpu.a[0] += 2;
    AT(0x43C30):  // MOVE.L A0,dirty_list_end
        cyc(20); move_l(A{0}, Mem{kDirtyListEnd});
    AT(0x43C36):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Every recorded rectangle copied from the front planes to the back planes
// (x2 of blit_rect is left as it was); the list is not emptied. Keeps every
// register.
// range $43C40-$43C90
void scene_replay_dirty_rects() {
    switch (cpu.pc) {
    AT(0x43C40):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(0x7FFF);
    AT(0x43C44):  // LEA dirty_list,A0
        cyc(12); cpu.a[0] = kDirtyList;
    AT(0x43C4A):  // BRA.S test
        cyc(10); GOTO(0x43C6A);
    AT(0x43C4C):  // MOVE.W (A0)+,blit_rect
        cyc(20); move_w(mem_read16(cpu.a[0]), Mem{kBlitRect}); cpu.a[0] += 2;
    AT(0x43C52):  // MOVE.W (A0)+,blit_rect_quarter_width
        cyc(20); move_w(mem_read16(cpu.a[0]), Mem{kBlitRectQuarterWidth}); cpu.a[0] += 2;
    AT(0x43C58):  // MOVE.W (A0)+,blit_rect+2
        cyc(20); move_w(mem_read16(cpu.a[0]), Mem{kBlitRect + 2}); cpu.a[0] += 2;
    AT(0x43C5E):  // MOVE.W (A0)+,blit_rect+6
        cyc(20); move_w(mem_read16(cpu.a[0]), Mem{kBlitRect + 6}); cpu.a[0] += 2;
    AT(0x43C64):  // JSR draw_copy_front_to_back
        cyc(20); CALL(kDrawCopyFrontToBack, 0x43C6A);
    AT(0x43C6A):  // CMPA.L dirty_list_end,A0
        cyc(22); cmp(mem_read32(kDirtyListEnd), cpu.a[0], 4);
    AT(0x43C70):  // BCS.S loop
        cyc(10); if (cpu.flag_c) BACK_TO(0x43C4C);
    AT(0x43C72):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(0x7FFF);
    AT(0x43C76):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A1 = sprite_pool, D1 = a root node: clip_nonempty := 1 and clip_window :=
// the intersection of its clip rectangle and blit_rect when that intersection
// holds at least one pixel, else clip_nonempty := 0 and clip_window stays. So
// a rectangle or a root whose right edge lies left of its left edge, or whose
// bottom lies above its top, meets nothing: no caller draws into an empty
// window (whose blits would count no rows as 1,024). D0-D7 change.
// range $43D70-$43DC0
void scene_clip_to_view() {
    switch (cpu.pc) {
    AT(0x43D70):  // MOVEM.W $C(A1,D1.W),D4-D5  (the root's x1, y1)
        cyc(22);
        cpu.d[4] = sext16(mem_read16(cpu.a[1] + sext16(cpu.d[1]) + frame::kNodeDrawnX));
        cpu.d[5] = sext16(mem_read16(cpu.a[1] + sext16(cpu.d[1]) + frame::kNodeDrawnX + 2));
    AT(0x43D76):  // MOVEM.W $16(A1,D1.W),D6-D7  (its x2, y2)
        cyc(22);
        cpu.d[6] = sext16(mem_read16(cpu.a[1] + sext16(cpu.d[1]) + frame::kNodeX));
        cpu.d[7] = sext16(mem_read16(cpu.a[1] + sext16(cpu.d[1]) + frame::kNodeX + 2));
    AT(0x43D7C):  // MOVEM.W blit_rect,D0-D3
        cyc(32); for (int n = 0; n < 4; ++n) cpu.d[n] = sext16(mem_read16(kBlitRect + 2 * n));
    // The larger left and top edges, the smaller right and bottom ones.
    AT(0x43D82):  // CMP.W D0,D4
        cyc(4); cmp(cpu.d[0], cpu.d[4], 2);
    AT(0x43D84):  // BGE.S +2
        cyc(10); if (cc_ge()) GOTO(0x43D88);
    AT(0x43D86):  // MOVE.W D0,D4
        cyc(4); move_w(D{0}, D{4});
    AT(0x43D88):  // CMP.W D1,D5
        cyc(4); cmp(cpu.d[1], cpu.d[5], 2);
    AT(0x43D8A):  // BGE.S +2
        cyc(10); if (cc_ge()) GOTO(0x43D8E);
    AT(0x43D8C):  // MOVE.W D1,D5
        cyc(4); move_w(D{1}, D{5});
    AT(0x43D8E):  // CMP.W D2,D6
        cyc(4); cmp(cpu.d[2], cpu.d[6], 2);
    AT(0x43D90):  // BLE.S +2
        cyc(10); if (cc_le()) GOTO(0x43D94);
    AT(0x43D92):  // MOVE.W D2,D6
        cyc(4); move_w(D{2}, D{6});
    AT(0x43D94):  // CMP.W D3,D7
        cyc(4); cmp(cpu.d[3], cpu.d[7], 2);
    AT(0x43D96):  // BLE.S +2
        cyc(10); if (cc_le()) GOTO(0x43D9A);
    AT(0x43D98):  // MOVE.W D3,D7
        cyc(4); move_w(D{3}, D{7});
    // Nothing left: no pixel column or no row.
    AT(0x43D9A):  // CMP.W D6,D4
        cyc(4); cmp(cpu.d[6], cpu.d[4], 2);
    AT(0x43D9C):  // BGT.S apart
        cyc(10); if (cc_gt()) GOTO(0x43DAC);
    AT(0x43D9E):  // CMP.W D7,D5
        cyc(4); cmp(cpu.d[7], cpu.d[5], 2);
    AT(0x43DA0):  // BGT.S apart
        cyc(10); if (cc_gt()) GOTO(0x43DAC);
    AT(0x43DA2):  // MOVEM.W D4-D7,clip_window
        cyc(28); for (int n = 0; n < 4; ++n) mem_write16(kClipWindow + 2 * n, cpu.d[4 + n]);
    AT(0x43DA8):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x43DAA):  // BRA.S store
        cyc(10); GOTO(0x43DAE);
    AT(0x43DAC):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x43DAE):  // MOVE.B D0,clip_nonempty
        cyc(16); move_b(D{0}, Mem{kClipNonempty});
    AT(0x43DB4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
