// Immediate drawing: one image of a script's image table into the back buffer
// at the pen, at once and without a sprite. Composites draw their parts in
// order (each from the composite's own position and mirror), an alias draws
// its target once, a palette record is installed, and a plain image goes to
// draw_sprite_node through the node reserved for immediate drawing, centred on
// the pen. Numbers outside the script's image table, alias targets outside it,
// parts that name an image whose parts are being drawn (a cycle), parts
// nested more than kCompositeDepthLimit deep and the parts past the first
// kCompositePartBudget of one statement draw nothing. The statements that draw
// at the pen (draw_image, and the glyph texts for all their glyphs) set
// part_budget to kCompositePartBudget, and each part of any level counts it
// down, so the glyphs of one text share one budget; a mirrored part counts
// for its mirror's work too (draw_mirror_planes takes 1 for each 16 bytes a
// plane that it turns). Once the budget is spent, a composite goes back out at
// once, through every level, rather than passing over its parts one by one.
#include "game/drawing/drawing.h"
#include "machine/instr.h"
#include "game/drawing/text.h"
#include "machine/routine.h"


namespace sl = scripts_layer;

// Each routine starts where the address plan puts it.
static_assert(kDrawImageAtPen == 0x456E2 && kDrawImageAtPenEnd == 0x45742);
static_assert(kDrawImageRecord == 0x45742 && kDrawImageRecordEnd == 0x45842);
static_assert(kDrawImageRecordTail == 0x45844 && kDrawImageRecordTailEnd == 0x45890);
static_assert(kInComposite == kDrawFlip + 1, "draw_flip and the next byte are saved as one word");
static_assert(kPartBudget == 0x47C48 && kCompositeDepthLimit == 16);
// The budget is a positive word. A count that runs out goes below 0 by at
// most one mirrored part's charge (twice $FFFF / 16), then by one part for
// each drawing at the pen that finds it spent (one a glyph, 255 at most): far
// from wrapping.
static_assert(kCompositePartBudget > 0 && kCompositePartBudget < 0x8000 && 2 * (0xFFFF / 16) + 256 < 0x8000);

namespace {
constexpr uint16_t kD1D3D7A1 = 0x028A;   // MOVEM.L D1/D3/D7/A1
constexpr int32_t kFrameImage = 16;      // a part's frame: the composite's image number (D7's low word)
constexpr int32_t kFrameSize = 26;       // a part's frame and the return address above it
constexpr uint16_t kAllButA7 = 0x7FFF;
constexpr int32_t kScriptHeader = -0x14;     // ObjectRecord: the object's ScriptHeader
constexpr uint32_t kResourcesOffset = 0x0E;  // ScriptHeader: the ResourceBlock's offset
constexpr uint32_t kImageCount = 0x04;       // ResourceBlock: image_table slots
}  // namespace

// The whole screen as rectangle and clip window, no part offset; then the image
// in D7, with the parts that part_budget leaves to the statement.
// range $456E2-$45742
void draw_image_at_pen() {
    switch (cpu.pc) {
    AT(0x456E2):  // CLR.L $47A9A
        cyc(28); move_l(0, Mem{kPartOffset});
    AT(0x456E8):  // MOVE.L $47A82,$47B28
        cyc(36); move_l(mem_read32(kScreenRect), Mem{kBlitRect});
    AT(0x456F2):  // MOVE.L $47A86,$47B2C
        cyc(36); move_l(mem_read32(kScreenRect + 4), Mem{kBlitRect + 4});
    AT(0x456FC):  // MOVE.L $47A82,$47A70
        cyc(36); move_l(mem_read32(kScreenRect), Mem{kClipWindow});
    AT(0x45706):  // MOVE.L $47A86,$47A74
        cyc(36); move_l(mem_read32(kScreenRect + 4), Mem{kClipWindow + 4});
    AT(0x45710):  // MOVE.W #80,$47B30
        cyc(20); move_w(80, Mem{kBlitRectQuarterWidth});
    AT(0x45718):  // MOVEQ #16,D3  (the levels)
        cyc(4); move_l(kCompositeDepthLimit, D{3});
    AT(0x4571A):  // BRA.W $45742
        cyc(10); JUMP(kDrawImageRecord);
    BAD_ENTRY();
    }
}

// Image D7 of the current object's script (of object 0's when
// use_main_resources is set); D3 = how many levels of parts may still follow,
// part_budget how many parts the statement's drawing may still take.
// range $45742-$45842
void draw_image_record() {
    switch (cpu.pc) {
    // The number must name a slot of the image table.
    AT(0x45742):  // MOVEA.L A6,A1
        cyc(4); cpu.a[1] = cpu.a[6];
    AT(0x45744):  // TST.B $47B34
        cyc(16); tst(mem_read8(kUseMainResources), 1);
    AT(0x4574A):  // BEQ.S $45752
        cyc(10); if (cpu.flag_z) GOTO(0x45752);
    AT(0x4574C):  // MOVEA.L $47CAA,A1
        cyc(20); cpu.a[1] = mem_read32(sl::kGlobalVars);
    AT(0x45752):  // MOVEA.L -$14(A1),A1
        cyc(16); cpu.a[1] = mem_read32(cpu.a[1] + kScriptHeader);
    AT(0x45756):  // ADDA.L $E(A1),A1
        cyc(18); cpu.a[1] += mem_read32(cpu.a[1] + kResourcesOffset);
    AT(0x4575A):  // CMP.W 4(A1),D7
        cyc(12); m68k_flags_cmp(mem_read16(cpu.a[1] + kImageCount), cpu.d[7], 2);
    AT(0x4575E):  // BCS.S $45762
        cyc(10); if (cc_cs()) GOTO(0x45762);
    AT(0x45760):  // RTS
        cyc(16); RTS();
    AT(0x45762):  // BSR.W $42E1A
        cyc(18); CALL(kSceneImageLookup, 0x45766);
    AT(0x45766):  // MOVE.B (A0),D0
        cyc(8); move_b(mem_read8(cpu.a[0]), D{0});
    AT(0x45768):  // CMPI.B #$FE,D0
        cyc(8); m68k_flags_cmp(kKindPalette, cpu.d[0], 1);
    AT(0x4576C):  // BEQ.W $44F02
        cyc(10); if (cpu.flag_z) JUMP(kPalInstallRecord);
    AT(0x45770):  // TST.B D0
        cyc(4); tst(cpu.d[0], 1);
    AT(0x45772):  // BPL.S $457EA
        cyc(10); if (!cpu.flag_n) GOTO(0x457EA);
    // A composite: each part from the composite's own position and mirror.
    AT(0x45774):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x45776):  // MOVE.B 1(A0),D1
        cyc(12); move_b(mem_read8(cpu.a[0] + 1), D{1});
    AT(0x4577A):  // LEA 2(A0),A1
        cyc(8); cpu.a[1] = cpu.a[0] + 2;
    AT(0x4577E):  // BRA.S $457E4
        cyc(10); GOTO(0x457E4);
    AT(0x45780):  // MOVEM.L D1/D3/D7/A1,-(A7)
        movem_push(kD1D3D7A1);
    AT(0x45784):  // MOVE.W $47B32,-(A7)
        cyc(20); cpu.a[7] -= 2; move_w(mem_read16(kDrawFlip), Mem{cpu.a[7]});
    AT(0x4578A):  // MOVE.L $47A9A,-(A7)
        cyc(28); push_l(mem_read32(kPartOffset));
    AT(0x45790):  // MOVE.W (A1)+,D7
        cyc(8); move_w(mem_read16(cpu.a[1]), D{7}); cpu.a[1] += 2;
    AT(0x45792):  // MOVE.W (A1)+,D0
        cyc(8); move_w(mem_read16(cpu.a[1]), D{0}); cpu.a[1] += 2;
    AT(0x45794):  // TST.B $47B32
        cyc(16); tst(mem_read8(kDrawFlip), 1);
    AT(0x4579A):  // BEQ.S $4579E
        cyc(10); if (cpu.flag_z) GOTO(0x4579E);
    AT(0x4579C):  // NEG.W D0
        cyc(4); neg_w(D{0});
    AT(0x4579E):  // ADD.W D0,$47A9A
        cyc(20); add_w(D{0}, Mem{kPartOffset});
    AT(0x457A4):  // MOVE.W (A1)+,D0
        cyc(8); move_w(mem_read16(cpu.a[1]), D{0}); cpu.a[1] += 2;
    AT(0x457A6):  // ADD.W D0,$47A9C
        cyc(20); add_w(D{0}, Mem{kPartOffset + 2});
    AT(0x457AC):  // BCLR #15,D7
        cyc(14); btst(15, cpu.d[7]); cpu.d[7] &= ~0x8000u;
    AT(0x457B0):  // BEQ.S $457BA
        cyc(10); if (cpu.flag_z) GOTO(0x457BA);
    AT(0x457B2):  // EORI.B #1,$47B32
        cyc(28);
        {
            uint32_t v = mem_read8(kDrawFlip) ^ 1u;
            m68k_flags_logic(v, 1);
            mem_write8(kDrawFlip, v);
        }
    // One part more of the budget, then one level more.
    AT(0x457BA):  // SUBQ.W #1,$47C48
        cyc(20); sub_w(1, Mem{kPartBudget});
    AT(0x457C0):  // BMI.S $457CA
        cyc(10); if (cpu.flag_n) GOTO(0x457CA);
    AT(0x457C2):  // SUBQ.W #1,D3
        cyc(4); sub_w(1, D{3});
    AT(0x457C4):  // BMI.S $457CA
        cyc(10); if (cpu.flag_n) GOTO(0x457CA);
    AT(0x457C6):  // BRA.W $45826
        cyc(10); GOTO(0x45826);
    // The composite's own position, mirror and level back; with the budget
    // spent the composite ends, as its parts left would draw nothing.
    AT(0x457CA):  // MOVE.L (A7)+,$47A9A
        cyc(28); move_l(m68k_pop32(), Mem{kPartOffset});
    AT(0x457D0):  // MOVE.W (A7)+,$47B32
        cyc(20); move_w(mem_read16(cpu.a[7]), Mem{kDrawFlip}); cpu.a[7] += 2;
    AT(0x457D6):  // MOVEM.L (A7)+,D1/D3/D7/A1
        movem_pop(kD1D3D7A1);
    AT(0x457DA):  // TST.W $47C48
        cyc(16); tst(mem_read16(kPartBudget), 2);
    AT(0x457E0):  // BLE.S $457E8
        cyc(10); if (cc_le()) GOTO(0x457E8);
    AT(0x457E2):  // ADDQ.L #8,A1
        cyc(8); cpu.a[1] += 8;
    AT(0x457E4):  // DBF D1,$45780
        cyc(10); if (dbf(D{1})) BACK_TO(0x45780);
    AT(0x457E8):  // RTS
        cyc(16); RTS();
    // A plain image or an alias: its place is the pen plus the part offset.
    AT(0x457EA):  // MOVE.W $47C02,D1
        cyc(16); move_w(mem_read16(kPenX), D{1});
    AT(0x457F0):  // ADD.W $47A9A,D1
        cyc(16); add_w(mem_read16(kPartOffset), D{1});
    AT(0x457F6):  // MOVE.W $47C04,D3
        cyc(16); move_w(mem_read16(kPenY), D{3});
    AT(0x457FC):  // ADD.W $47A9C,D3
        cyc(16); add_w(mem_read16(kPartOffset + 2), D{3});
    AT(0x45802):  // CMPI.B #3,D0
        cyc(8); m68k_flags_cmp(kKindAlias, cpu.d[0], 1);
    AT(0x45806):  // BNE.S $45822
        cyc(10); if (!cpu.flag_z) GOTO(0x45822);
    // An alias: its offsets, then the slot its delta names, if the table holds it.
    AT(0x45808):  // ADD.W 4(A0),D1
        cyc(12); add_w(mem_read16(cpu.a[0] + 4), D{1});
    AT(0x4580C):  // ADD.W 6(A0),D3
        cyc(12); add_w(mem_read16(cpu.a[0] + 6), D{3});
    AT(0x45810):  // MOVE.W 2(A0),D0
        cyc(12); move_w(mem_read16(cpu.a[0] + 2), D{0});
    AT(0x45814):  // ADD.W D0,D7
        cyc(4); add_w(D{0}, D{7});
    AT(0x45816):  // CMP.W 4(A1),D7
        cyc(12); m68k_flags_cmp(mem_read16(cpu.a[1] + kImageCount), cpu.d[7], 2);
    AT(0x4581A):  // BCC.W $45760
        cyc(10); if (cc_cc()) BACK_TO(0x45760);
    // The target's slot and record, by its number, as any image's.
    AT(0x4581E):  // BSR.W $42E1A
        cyc(18); CALL(kSceneImageLookup, 0x45822);
    AT(0x45822):  // BRA.W $45844
        cyc(10); JUMP(kDrawImageRecordTail);
    // A part: drawn unless it names an image whose parts are being drawn, in
    // this composite or in one around it (a cycle). The frames of the parts
    // being drawn lie one above the other on the stack, kCompositeDepthLimit - D3
    // of them, the innermost at A7.
    AT(0x45826):  // MOVEA.L A7,A0
        cyc(4); cpu.a[0] = cpu.a[7];
    AT(0x45828):  // MOVEQ #15,D0
        cyc(4); move_l(kCompositeDepthLimit - 1, D{0});
    AT(0x4582A):  // SUB.W D3,D0
        cyc(4); sub_w(D{3}, D{0});
    AT(0x4582C):  // CMP.W 16(A0),D7
        cyc(12); m68k_flags_cmp(mem_read16(cpu.a[0] + kFrameImage), cpu.d[7], 2);
    AT(0x45830):  // BEQ.S $4583E
        cyc(10); if (cpu.flag_z) GOTO(0x4583E);
    AT(0x45832):  // LEA 26(A0),A0
        cyc(8); cpu.a[0] += kFrameSize;
    AT(0x45836):  // DBF D0,$4582C
        cyc(10); if (dbf(D{0})) BACK_TO(0x4582C);
    AT(0x4583A):  // BSR.W $45742
        cyc(18); CALL_BACK(0x45742, 0x4583E);
    AT(0x4583E):  // BRA.W $457CA
        cyc(10); BACK_TO(0x457CA);
    BAD_ENTRY();
    }
}

// The end of draw_image_record for a plain image: the draw node filled, the
// image centred on its place, drawn, and the collision layer's hook.
// range $45844-$45890
void draw_image_record_tail() {
    switch (cpu.pc) {
    AT(0x45844):  // MOVEA.L $47C9C,A1
        cyc(20); cpu.a[1] = mem_read32(sl::kSpritePool);
    AT(0x4584A):  // ADDA.W $47CA4,A1
        cyc(20); cpu.a[1] += sext16(mem_read16(sl::kDrawNode));
    AT(0x45850):  // MOVE.L D2,8(A1)
        cyc(16); move_l(D{2}, Mem{cpu.a[1] + kNodeDrawnImage});
    AT(0x45854):  // MOVE.B $47B32,8(A1)
        cyc(24); move_b(mem_read8(kDrawFlip), Mem{cpu.a[1] + kNodeDrawnImage});
    AT(0x4585C):  // MOVE.W 2(A0),D0
        cyc(12); move_w(mem_read16(cpu.a[0] + 2), D{0});
    AT(0x45860):  // LSR.W #1,D0
        cyc(8); lsr_w(1, D{0});
    AT(0x45862):  // SUB.W D0,D1
        cyc(4); sub_w(D{0}, D{1});
    AT(0x45864):  // MOVE.W 4(A0),D0
        cyc(12); move_w(mem_read16(cpu.a[0] + 4), D{0});
    AT(0x45868):  // LSR.W #1,D0
        cyc(8); lsr_w(1, D{0});
    AT(0x4586A):  // SUB.W D0,D3
        cyc(4); sub_w(D{0}, D{3});
    AT(0x4586C):  // MOVE.W D1,$C(A1)
        cyc(12); move_w(D{1}, Mem{cpu.a[1] + kNodeDrawnX});
    AT(0x45870):  // MOVE.W D3,$E(A1)
        cyc(12); move_w(D{3}, Mem{cpu.a[1] + kNodeDrawnY});
    AT(0x45874):  // CLR.W $10(A1)
        cyc(16); move_w(0, Mem{cpu.a[1] + 0x10});
    AT(0x45878):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(kAllButA7);
    AT(0x4587C):  // MOVEA.L A1,A0
        cyc(4); cpu.a[0] = cpu.a[1];
    AT(0x4587E):  // BSR.W $4A426
        cyc(18); CALL(kDrawSpriteNode, 0x45882);
    AT(0x45882):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(kAllButA7);
    AT(0x45886):  // BSR.W $40438
        cyc(18); CALL(kCollEmptyHook, 0x4588A);
    AT(0x4588A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
