// Showing images as sprites: the eight show statements and the show itself,
// which finds, reuses or allocates the nodes of the object's current view and
// layer, expands composites into their parts and installs palette records.
//
// Each show statement and each text of letter sprites (text_put_char's
// letter-sprite mode, for all the letters of one statement) has one budget of
// kShowPartBudget composite parts: the statement sets part_budget, and each
// part at any level counts it down before it is shown, whatever it turns out
// to be (a number past the table, a composite, a palette record, an image
// that takes a node). Once it is spent a composite ends at once and the show
// goes back out through every level; the parts past it show nothing, and a
// top-level show removes its stale nodes as after any show. Parts that take
// nodes still stop the game when the pool has none (code 10).
//
// Map. The show did not fit its planned range ($4341A-$43500), so its steps
// go on in the spare room of two other ranges, reached by jumps; the operand
// code of the eight statements lies behind three of them. PCs of the first
// and the last instruction:
//   $43336-$43352  op_show_sprite_at: the plain forms' operands: draw_flip,
//                  the image; no offset, layer 0; BRA $43410
//   $433B6-$433D4  op_show_main_sprite_at: the placed forms' operands, first
//                  half: draw_flip, then x, y and z onto the stack
//   $433F6-$43418  op_show_main_sprite_at_flipped: the second half: the image
//                  onto the stack, the layer; then z, y and x popped into
//                  sprite_offset and the image into D7; from $43410, for
//                  every form, part_budget := 4096; BRA scene_show_image
//   $4341A-$43420  scene_show_image: in_composite := 0, depth 0
//   $43422-$434FA  scene_show_image_part: steps 1 to 3 (the jump to the
//                  lookup, a palette record, a composite's parts, each part
//                  counted at $43452), step 6 from $434E0, the stop for a
//                  composite nested too deep at $434F2, and at $434F4 the
//                  jump to step 4
//   $45890-$458C8  scene_show_image_lookup, behind draw_image_record_tail:
//                  step 1, the image's slot and record when the number names
//                  a slot of the table; BRA $43426, or BRA $434EA when not
//   $43F10-$43F64  scene_show_image_node, behind scene_project_node: step 4,
//                  the choice of the node; BRA $4320C
//   $4320C-$4328A  scene_show_image_fill, behind the mirror statements: step
//                  5, the node filled; BRA $434E0 (step 6)
//   $4328E-$432C8  its stale part, reached from step 6 at top level: step 7,
//                  the nodes not shown again removed; RTS
//
// A composite's frame on the 68000 stack at the BSR of each part ($434B2,
// whose return address then goes on top):
//   0(A7)   long  the pointer to the next part
//   4(A7)   word  the remaining count (D3)
//   6(A7)   word  sprite_offset z, 8(A7) y, 10(A7) x, as before the part
//   12(A7)  word  the draw_flip/in_composite word
// 18 bytes a nesting level with the return address.
#include "game/scene/scene.h"
#include "machine/instr.h"
#include "machine/fatal.h"

using namespace scene;
namespace res = scripts_layer;

// A number outside the image table (0 to image_count - 1) shows nothing: the
// show clears sprite_force_new and returns, leaving every node as it was, as a
// letter outside the font does.

// Each routine starts where the address plan puts it.
static_assert(kOpShowSprite == 0x4331A && kOpShowSpriteEnd == 0x4332A);
static_assert(kOpShowSpriteAt == 0x4332A && kOpShowSpriteAtEnd == 0x4335A);
static_assert(kOpShowSpriteFlipped == 0x4335A && kOpShowSpriteFlippedEnd == 0x4336A);
static_assert(kOpShowSpriteAtFlipped == 0x4336A && kOpShowSpriteAtFlippedEnd == 0x4339A);
static_assert(kOpShowMainSprite == 0x4339A && kOpShowMainSpriteEnd == 0x433AA);
static_assert(kOpShowMainSpriteAt == 0x433AA && kOpShowMainSpriteAtEnd == 0x433DA);
static_assert(kOpShowMainSpriteFlipped == 0x433DA && kOpShowMainSpriteFlippedEnd == 0x433EA);
static_assert(kOpShowMainSpriteAtFlipped == 0x433EA && kOpShowMainSpriteAtFlippedEnd == 0x4341A);
static_assert(kSceneShowImage == 0x4341A && kSceneShowImageEnd == 0x43422);
static_assert(kSceneShowImagePart == 0x43422 && kSceneShowImagePartEnd == 0x43500);
static_assert(kSceneShowImageNode == 0x43F10 && kSceneShowImageNodeEnd == 0x43F78);
static_assert(kSceneShowImageFill == 0x4320C && kSceneShowImageFillEnd == 0x432CA);
static_assert(kSceneShowImageLookup == 0x45890 && kSceneShowImageLookupEnd == 0x458CA);
static_assert(kSceneShowWithBudget == 0x43410 && kSceneShowImageStep6 == 0x434E0 && kSceneShowImageNothing == 0x434EA);
static_assert(kPartBudget == 0x47C48 && kShowPartBudget == 4096);
// The budget is a positive word. A show that runs out takes it to -1 (the levels
// it goes back out through only test it), a text 1 lower for each composite
// letter after that (255 at most): far from wrapping.
static_assert(kShowPartBudget > 0 && kShowPartBudget < 0x8000 - 256);

// The show statements: D0 := 1 for the flipped forms, then the operand code
// shared by the plain forms (image) or by the forms with a place (x, y, z,
// image, layer), which continues into scene_show_image.
// Three statements' ranges hold that code behind their own steps:
// op_show_sprite_at the plain forms' (show_plain_operands),
// op_show_main_sprite_at the first half of the placed forms', into which its
// own steps go on, and op_show_main_sprite_at_flipped the second half
// (show_placed_rest). op_show_sprite_at and op_show_main_sprite_at_flipped,
// after the statements, hand each PC of their range to the part that holds it.

// The operand code of the plain forms, behind op_show_sprite_at's own steps,
// on into scene_show_image.
// range $43336-$4335A
static void show_plain_operands() {
    switch (cpu.pc) {
    // The plain forms: draw_flip := mirrored, bit 0 inverted by D0; no offset, layer 0.
    AT(0x43336):  // MOVE.B -3(A6),D1
        cyc(12); move_b(mem_read8(cpu.a[6] + kObjMirrored), D{1});
    AT(0x4333A):  // EOR.B D0,D1
        cyc(4); move_b(cpu.d[1] ^ cpu.d[0], D{1});
    AT(0x4333C):  // MOVE.B D1,$47B32
        cyc(16); move_b(D{1}, Mem{kDrawFlip});
    AT(0x43342):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x43346);
    AT(0x43346):  // LEA $47C30,A0
        cyc(12); cpu.a[0] = kSpriteOffset;
    AT(0x4334C):  // CLR.L (A0)+
        cyc(20); move_l(0, Mem{cpu.a[0]}); cpu.a[0] += 4;
    AT(0x4334E):  // CLR.W (A0)+
        cyc(12); move_w(0, Mem{cpu.a[0]}); cpu.a[0] += 2;
    AT(0x43350):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0]});
    AT(0x43352):  // BRA.W $43410 (the budget, then scene_show_image)
        cyc(10); JUMP(kSceneShowWithBudget);
    BAD_ENTRY();
    }
}

// range $4331A-$4332A
void op_show_sprite() {
    switch (cpu.pc) {
    AT(0x4331A):  // CLR.B $47B34
        cyc(20); move_b(0, Mem{kUseMainResources});
    AT(0x43320):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x43322):  // BRA.S $43336
        cyc(10); JUMP(kSceneShowPlainOperands);
    BAD_ENTRY();
    }
}

// op_show_sprite_at's own steps.
// range $4332A-$43336
static void show_sprite_at_part() {
    switch (cpu.pc) {
    AT(0x4332A):  // CLR.B $47B34
        cyc(20); move_b(0, Mem{kUseMainResources});
    AT(0x43330):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x43332):  // BRA.W $433B6
        cyc(10); JUMP(kSceneShowPlacedOperands);
    BAD_ENTRY();
    }
}

// range $4335A-$4336A
void op_show_sprite_flipped() {
    switch (cpu.pc) {
    AT(0x4335A):  // CLR.B $47B34
        cyc(20); move_b(0, Mem{kUseMainResources});
    AT(0x43360):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x43362):  // BRA.S $43336
        cyc(10); JUMP(kSceneShowPlainOperands);
    BAD_ENTRY();
    }
}

// range $4336A-$4339A
void op_show_sprite_at_flipped() {
    switch (cpu.pc) {
    AT(0x4336A):  // CLR.B $47B34
        cyc(20); move_b(0, Mem{kUseMainResources});
    AT(0x43370):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x43372):  // BRA.W $433B6
        cyc(10); JUMP(kSceneShowPlacedOperands);
    BAD_ENTRY();
    }
}

// range $4339A-$433AA
void op_show_main_sprite() {
    switch (cpu.pc) {
    AT(0x4339A):  // MOVE.B #1,$47B34
        cyc(20); move_b(1, Mem{kUseMainResources});
    AT(0x433A2):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x433A4):  // BRA.W $43336
        cyc(10); JUMP(kSceneShowPlainOperands);
    BAD_ENTRY();
    }
}

// op_show_main_sprite_at, and after it the first half of the operand code of
// the forms with a place: draw_flip, then x, y and z onto the stack.
// range $433AA-$433DA
void op_show_main_sprite_at() {
    switch (cpu.pc) {
    AT(0x433AA):  // MOVE.B #1,$47B34
        cyc(20); move_b(1, Mem{kUseMainResources});
    AT(0x433B2):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x433B4):  // BRA.S placed
        cyc(10); GOTO(0x433B6);
    AT(0x433B6):  // MOVE.B -3(A6),D1
        cyc(12); move_b(mem_read8(cpu.a[6] + kObjMirrored), D{1});
    AT(0x433BA):  // EOR.B D0,D1
        cyc(4); move_b(cpu.d[1] ^ cpu.d[0], D{1});
    AT(0x433BC):  // MOVE.B D1,$47B32
        cyc(16); move_b(D{1}, Mem{kDrawFlip});
    AT(0x433C2):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x433C6);
    AT(0x433C6):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x433C8):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x433CC);
    AT(0x433CC):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x433CE):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x433D2);
    AT(0x433D2):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x433D4):  // BRA.S $433F6
        cyc(10); JUMP(kSceneShowPlacedRest);
    BAD_ENTRY();
    }
}

// The second half of the operand code of the forms with a place, behind
// op_show_main_sprite_at_flipped's own steps: the image and the layer, then
// the offset; on into scene_show_image.
// range $433F6-$4341A
static void show_placed_rest() {
    switch (cpu.pc) {
    AT(0x433F6):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x433FA);
    AT(0x433FA):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x433FC):  // BSR.W $45EBA (vm_eval_item)
        cyc(18); CALL(kVmEvalItem, 0x43400);
    AT(0x43400):  // LEA $47C36,A0
        cyc(12); cpu.a[0] = kSpriteLayer;
    AT(0x43406):  // MOVE.B D7,(A0)
        cyc(8); move_b(D{7}, Mem{cpu.a[0]});
    AT(0x43408):  // MOVE.W (A7)+,D7
        cyc(8); move_w(pop_w(A{7}), D{7});
    AT(0x4340A):  // MOVE.W (A7)+,-(A0)
        cyc(14); cpu.a[0] -= 2; move_w(pop_w(A{7}), Mem{cpu.a[0]});
    AT(0x4340C):  // MOVE.W (A7)+,-(A0)
        cyc(14); cpu.a[0] -= 2; move_w(pop_w(A{7}), Mem{cpu.a[0]});
    AT(0x4340E):  // MOVE.W (A7)+,-(A0)
        cyc(14); cpu.a[0] -= 2; move_w(pop_w(A{7}), Mem{cpu.a[0]});
    // Every show statement, the plain forms too: a whole budget of composite
    // parts for this show, then the show.
    AT(0x43410):  // MOVE.W #4096,$47C48
        cyc(20); move_w(kShowPartBudget, Mem{kPartBudget});
    AT(0x43418):  // BRA.S $4341A (scene_show_image)
        cyc(10); JUMP(kSceneShowImage);
    BAD_ENTRY();
    }
}

// range $433DA-$433EA
void op_show_main_sprite_flipped() {
    switch (cpu.pc) {
    AT(0x433DA):  // MOVE.B #1,$47B34
        cyc(20); move_b(1, Mem{kUseMainResources});
    AT(0x433E2):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x433E4):  // BRA.W $43336
        cyc(10); JUMP(kSceneShowPlainOperands);
    BAD_ENTRY();
    }
}

// op_show_main_sprite_at_flipped's own steps.
// range $433EA-$433F6
static void show_main_sprite_at_flipped_part() {
    switch (cpu.pc) {
    AT(0x433EA):  // MOVE.B #1,$47B34
        cyc(20); move_b(1, Mem{kUseMainResources});
    AT(0x433F2):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x433F4):  // BRA.S $433B6
        cyc(10); JUMP(kSceneShowPlacedOperands);
    BAD_ENTRY();
    }
}

// The two statements' ranges that hold operand code of the others, each PC
// handed to the part that holds it.
// range $4332A-$4335A
void op_show_sprite_at() {
    if (cpu.pc >= kSceneShowPlainOperands) show_plain_operands();
    else show_sprite_at_part();
}
// range $433EA-$4341A
void op_show_main_sprite_at_flipped() {
    if (cpu.pc >= kSceneShowPlacedRest) show_placed_rest();
    else show_main_sprite_at_flipped_part();
}

// scene_show_image: a top-level show of image D7: not inside a composite, at
// nesting depth 0 (D6), and on into scene_show_image_part.
// range $4341A-$43422
void scene_show_image() {
    switch (cpu.pc) {
    AT(0x4341A):  // CLR.B $47B33
        cyc(20); move_b(0, Mem{kInComposite});
    AT(0x43420):  // MOVEQ #0,D6
        cyc(4); move_l(0, D{6});
        cpu.pc = kSceneShowImagePart;  // falls into scene_show_image_part
        return;
    BAD_ENTRY();
    }
}

// scene_show_image_part: image D7 at the nesting depth D6. A palette record is
// installed; a composite shows each of its parts here again with the part's
// offset and mirror toggle; a plain image or an alias goes to a node.
// range $43422-$43500
void scene_show_image_part() {
    switch (cpu.pc) {
    AT(0x43422):  // BRA.W $45890 (scene_show_image_lookup)
        cyc(10); JUMP(kSceneShowImageLookup);
    AT(0x43426):  // MOVEA.L $47C9C,A1
        cyc(20); cpu.a[1] = mem_read32(res::kSpritePool);
    AT(0x4342C):  // CMPI.B #$FE,(A0)
        cyc(12); cmp(kKindPalette, mem_read8(cpu.a[0]), 1);
    AT(0x43430):  // BNE.S kind
        cyc(10); if (cc_ne()) GOTO(0x43436);
    AT(0x43432):  // BRA.W $44F02 (pal_install_record)
        cyc(10); JUMP(kPalInstallRecord);
    AT(0x43436):  // TST.B (A0)
        cyc(8); tst(mem_read8(cpu.a[0]), 1);
    AT(0x43438):  // BPL.W plain
        cyc(10); if (cc_pl()) GOTO(0x434F4);
    // A composite: one level deeper, its parts in order.
    AT(0x4343C):  // ADDQ.W #1,D6
        cyc(4); add_w(1, D{6});
    AT(0x4343E):  // CMPI.W #32,D6
        cyc(8); cmp(kMaxCompositeDepth, cpu.d[6], 2);
    AT(0x43442):  // BHI.W too_deep
        cyc(10); if (cc_hi()) GOTO(0x434F2);
    AT(0x43446):  // MOVEQ #0,D3
        cyc(4); move_l(0, D{3});
    AT(0x43448):  // MOVE.B 1(A0),D3
        cyc(12); move_b(mem_read8(cpu.a[0] + 1), D{3});
    AT(0x4344C):  // ADDQ.L #2,A0
        cyc(8); cpu.a[0] += 2;
    AT(0x4344E):  // BRA.W next_part
        cyc(10); GOTO(0x434DA);
    // One part more of the statement's budget: with it spent, the composite
    // ends here.
    AT(0x43452):  // SUBQ.W #1,$47C48
        cyc(20); sub_w(1, Mem{kPartBudget});
    AT(0x43458):  // BMI.W done
        cyc(10); if (cc_mi()) GOTO(0x434DE);
    AT(0x4345C):  // MOVE.W $47B32,-(A7)
        cyc(20); push_w(mem_read16(kDrawFlip), A{7});
    AT(0x43462):  // MOVE.W $47C30,-(A7)
        cyc(20); push_w(mem_read16(kSpriteOffset), A{7});
    AT(0x43468):  // MOVE.W $47C32,-(A7)
        cyc(20); push_w(mem_read16(kSpriteOffset + 2), A{7});
    AT(0x4346E):  // MOVE.W $47C34,-(A7)
        cyc(20); push_w(mem_read16(kSpriteOffset + 4), A{7});
    AT(0x43474):  // MOVE.B #1,$47B33
        cyc(20); move_b(1, Mem{kInComposite});
    AT(0x4347C):  // MOVE.W (A0)+,D7
        cyc(8); move_w(mem_read16(cpu.a[0]), D{7}); cpu.a[0] += 2;
    AT(0x4347E):  // MOVE.W (A0)+,D0
        cyc(8); move_w(mem_read16(cpu.a[0]), D{0}); cpu.a[0] += 2;
    AT(0x43480):  // TST.B $47B32
        cyc(16); tst(mem_read8(kDrawFlip), 1);
    AT(0x43486):  // BEQ.S dx
        cyc(10); if (cc_eq()) GOTO(0x4348A);
    AT(0x43488):  // NEG.W D0
        cyc(4); neg_w(D{0});
    AT(0x4348A):  // ADD.W D0,$47C30
        cyc(20); add_w(D{0}, Mem{kSpriteOffset});
    AT(0x43490):  // MOVE.W (A0)+,D0
        cyc(8); move_w(mem_read16(cpu.a[0]), D{0}); cpu.a[0] += 2;
    AT(0x43492):  // ADD.W D0,$47C32
        cyc(20); add_w(D{0}, Mem{kSpriteOffset + 2});
    AT(0x43498):  // MOVE.W (A0)+,D0
        cyc(8); move_w(mem_read16(cpu.a[0]), D{0}); cpu.a[0] += 2;
    AT(0x4349A):  // ADD.W D0,$47C34
        cyc(20); add_w(D{0}, Mem{kSpriteOffset + 4});
    AT(0x434A0):  // BCLR #15,D7
        cyc(14); btst(15, cpu.d[7]); cpu.d[7] &= ~0x8000u;
    AT(0x434A4):  // BEQ.S unmirrored
        cyc(10); if (cc_eq()) GOTO(0x434AE);
    AT(0x434A6):  // BCHG #0,$47B32
        cyc(20); mem_write8(kDrawFlip, mem_read8(kDrawFlip) ^ 1);
    AT(0x434AE):  // MOVE.W D3,-(A7)
        cyc(8); push_w(D{3}, A{7});
    AT(0x434B0):  // MOVE.L A0,-(A7)
        cyc(14); m68k_push32(cpu.a[0]);
    AT(0x434B2):  // BSR.W part
        cyc(18); CALL_BACK(0x43422, 0x434B6);
    AT(0x434B6):  // MOVEA.L (A7)+,A0
        cyc(12); cpu.a[0] = m68k_pop32();
    AT(0x434B8):  // MOVE.W (A7)+,D3
        cyc(8); move_w(pop_w(A{7}), D{3});
    AT(0x434BA):  // MOVE.W (A7)+,$47C34
        cyc(20); move_w(pop_w(A{7}), Mem{kSpriteOffset + 4});
    AT(0x434C0):  // MOVE.W (A7)+,$47C32
        cyc(20); move_w(pop_w(A{7}), Mem{kSpriteOffset + 2});
    AT(0x434C6):  // MOVE.W (A7)+,$47C30
        cyc(20); move_w(pop_w(A{7}), Mem{kSpriteOffset});
    AT(0x434CC):  // MOVE.W (A7)+,$47B32
        cyc(20); move_w(pop_w(A{7}), Mem{kDrawFlip});
    // With the budget spent the composite ends, as its parts left would show
    // nothing: the show goes back out through every level at once.
    AT(0x434D2):  // TST.W $47C48
        cyc(16); tst(mem_read16(kPartBudget), 2);
    AT(0x434D8):  // BLE.S done
        cyc(10); if (cc_le()) GOTO(0x434DE);
    AT(0x434DA):  // DBF D3,part_loop
        cyc(10); if (dbf(D{3})) BACK_TO(0x43452);
    AT(0x434DE):  // SUBQ.W #1,D6
        cyc(4); sub_w(1, D{6});
    // Inside a composite: done; at top level the stale nodes go.
    AT(0x434E0):  // TST.B $47B33
        cyc(16); tst(mem_read8(kInComposite), 1);
    AT(0x434E6):  // BEQ.W $4328E (scene_show_image_fill: stale)
        cyc(10); if (cc_eq()) JUMP(kSceneShowImageStale);
    AT(0x434EA):  // CLR.B $47C37
        cyc(20); move_b(0, Mem{kSpriteForceNew});
    AT(0x434F0):  // RTS
        cyc(16); RTS();
    // A composite nested beyond any real image: the game stops.
    AT(0x434F2):  // ILLEGAL
        cyc(34); emu_fatal_error("A composite image is nested more than %u levels deep (image %u).", kMaxCompositeDepth, static_cast<unsigned>(cpu.d[7] & 0x7FFF)); return;
    // A plain image or an alias: a node only when the object has a current view.
    AT(0x434F4):  // TST.W -$16(A6)
        cyc(12); tst(mem_read16(cpu.a[6] + kObjCurrentView), 2);
    AT(0x434F8):  // BEQ.S step6
        cyc(10); if (cc_eq()) BACK_TO(0x434E0);
    AT(0x434FA):  // BRA.W $43F10 (scene_show_image_node)
        cyc(10); JUMP(kSceneShowImageNode);
    BAD_ENTRY();
    }
}

// scene_show_image_lookup, out of line: step 1, image D7 of the running
// object's script, or of the main script when use_main_resources is set, as
// scene_image_lookup finds it (D2 := its slot, A0 := D0 := its record), when
// the number is below the table's image_count; back to step 1's end. Any other
// number shows nothing. A6 stays: the main script's header is read through
// global_vars.
// range $45890-$458CA
void scene_show_image_lookup() {
    switch (cpu.pc) {
    AT(0x45890):  // TST.B $47B34
        cyc(16); tst(mem_read8(kUseMainResources), 1);
    AT(0x45896):  // BNE.S main
        cyc(10); if (cc_ne()) GOTO(0x458BE);
    AT(0x45898):  // MOVEA.L -$14(A6),A0
        cyc(16); cpu.a[0] = mem_read32(cpu.a[6] + kObjScriptHeader);
    AT(0x4589C):  // ADDA.L $E(A0),A0  (the ResourceBlock)
        cyc(18); cpu.a[0] += mem_read32(cpu.a[0] + 0x0E);
    AT(0x458A0):  // CMP.W 4(A0),D7  (image_count)
        cyc(12); cmp(mem_read16(cpu.a[0] + 4), cpu.d[7], 2);
    AT(0x458A4):  // BCC.S none
        cyc(10); if (cc_cc()) GOTO(0x458BA);
    AT(0x458A6):  // MOVEQ #0,D2
        cyc(4); move_l(0, D{2});
    AT(0x458A8):  // MOVE.W D7,D2
        cyc(4); move_w(D{7}, D{2});
    AT(0x458AA):  // LSL.L #2,D2
        cyc(12); asl_l(2, D{2});
    AT(0x458AC):  // ADD.L (A0),D2  (the image table's offset)
        cyc(14); add_l(mem_read32(cpu.a[0]), D{2});
    AT(0x458AE):  // ADD.L A0,D2
        cyc(8); add_l(A{0}, D{2});
    AT(0x458B0):  // MOVEA.L D2,A0
        cyc(4); cpu.a[0] = cpu.d[2];
    AT(0x458B2):  // ADDA.L (A0),A0
        cyc(14); cpu.a[0] += mem_read32(cpu.a[0]);
    AT(0x458B4):  // MOVE.L A0,D0
        cyc(4); move_l(A{0}, D{0});
    AT(0x458B6):  // BRA.W $43426
        cyc(10); JUMP(kSceneShowImageFound);
    AT(0x458BA):  // BRA.W $434EA
        cyc(10); JUMP(kSceneShowImageNothing);
    AT(0x458BE):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x458C4):  // MOVEA.L -$14(A0),A0
        cyc(16); cpu.a[0] = mem_read32(cpu.a[0] + kObjScriptHeader);
    AT(0x458C8):  // BRA.S $4589C
        cyc(10); BACK_TO(0x4589C);
    BAD_ENTRY();
    }
}

// scene_show_image_node, out of line: the node of the (view, layer) that this
// show takes. A top-level plain show takes the first; a part or a letter takes
// the first drawn one; with none, a new node after the last of the run.
// range $43F10-$43F78
void scene_show_image_node() {
    switch (cpu.pc) {
    AT(0x43F10):  // TST.B $47C37
        cyc(16); tst(mem_read8(kSpriteForceNew), 1);
    AT(0x43F16):  // BNE.S drawn_one
        cyc(10); if (cc_ne()) GOTO(0x43F38);
    AT(0x43F18):  // TST.B $47B33
        cyc(16); tst(mem_read8(kInComposite), 1);
    AT(0x43F1E):  // BNE.S drawn_one
        cyc(10); if (cc_ne()) GOTO(0x43F38);
    AT(0x43F20):  // BSR.W $42FE8 (scene_find_node)
        cyc(18); CALL(kSceneFindNode, 0x43F24);
    AT(0x43F24):  // BNE.S alloc
        cyc(10); if (cc_ne()) GOTO(0x43F60);
    AT(0x43F26):  // TST.B 0(A1,D1.W)
        cyc(14); tst(mem_read8(indexed(A{1}, D{1}, kNodeState)), 1);
    AT(0x43F2A):  // BMI.W $4320C (scene_show_image_fill)
        cyc(10); if (cc_mi()) JUMP(kSceneShowImageFill);
    AT(0x43F2E):  // MOVE.B #2,0(A1,D1.W)
        cyc(18); move_b(kStateChanged, Mem{indexed(A{1}, D{1}, kNodeState)});
    AT(0x43F34):  // BRA.W $4320C (scene_show_image_fill)
        cyc(10); JUMP(kSceneShowImageFill);
    AT(0x43F38):  // BSR.W $42FE8 (scene_find_node)
        cyc(18); CALL(kSceneFindNode, 0x43F3C);
    AT(0x43F3C):  // BNE.S alloc
        cyc(10); if (cc_ne()) GOTO(0x43F60);
    // The run, no further than the pool has nodes, counted in D3 (the
    // current view from scene_find_node, which nothing reads after it): on
    // one that comes back on itself the new node goes where the walk stops.
    AT(0x43F3E):  // MOVE.W $4800C,D3
        cyc(16); move_w(mem_read16(kLaidOutNodeCount), D{3});
    AT(0x43F44):  // ADDQ.W #2,D3  (nodes - 1, for DBF)
        cyc(4); add_w(2, D{3});
    AT(0x43F46):  // TST.B 0(A1,D1.W)
        cyc(14); tst(mem_read8(indexed(A{1}, D{1}, kNodeState)), 1);
    AT(0x43F4A):  // BNE.S skip
        cyc(10); if (cc_ne()) GOTO(0x43F56);
    AT(0x43F4C):  // MOVE.B #2,0(A1,D1.W)
        cyc(18); move_b(kStateChanged, Mem{indexed(A{1}, D{1}, kNodeState)});
    AT(0x43F52):  // BRA.W $4320C (scene_show_image_fill)
        cyc(10); JUMP(kSceneShowImageFill);
    AT(0x43F56):  // BSR.W $43068 (scene_next_object_node)
        cyc(18); CALL(kSceneNextObjectNode, 0x43F5A);
    AT(0x43F5A):  // BNE.S alloc
        cyc(10); if (cc_ne()) GOTO(0x43F60);
    AT(0x43F5C):  // DBF D3,look
        cyc(10); if (dbf(D{3})) BACK_TO(0x43F46);
    AT(0x43F60):  // BSR.W $42FA8 (scene_alloc_node)
        cyc(18); CALL(kSceneAllocNode, 0x43F64);
    AT(0x43F64):  // BRA.W $4320C (scene_show_image_fill)
        cyc(10); JUMP(kSceneShowImageFill);
    BAD_ENTRY();
    }
}

// scene_show_image_fill, out of line: node D1 gets the image slot with the
// mirror in its top byte, the object's attributes and its place; then the
// stale nodes of a top-level show are removed (scene_show_image_stale).
// range $4320C-$432CA
void scene_show_image_fill() {
    switch (cpu.pc) {
    AT(0x4320C):  // BSR.W $42E1A (scene_image_lookup)
        cyc(18); CALL(kSceneImageLookup, 0x43210);
    AT(0x43210):  // MOVE.L D2,$12(A1,D1.W)
        cyc(18); move_l(D{2}, Mem{indexed(A{1}, D{1}, kNodeImage)});
    AT(0x43214):  // MOVE.B $47B32,$12(A1,D1.W)
        cyc(24); move_b(mem_read8(kDrawFlip), Mem{indexed(A{1}, D{1}, kNodeImage)});
    AT(0x4321C):  // MOVE.W -$2A(A6),$1E(A1,D1.W)
        cyc(24); move_w(mem_read16(cpu.a[6] + kObjSpriteGroup), Mem{indexed(A{1}, D{1}, kNodeGroup)});
    AT(0x43222):  // MOVE.B -$2C(A6),$22(A1,D1.W)
        cyc(24); move_b(mem_read8(cpu.a[6] + kObjSnapShift), Mem{indexed(A{1}, D{1}, kNodeSnapShift)});
    AT(0x43228):  // MOVE.B -$2D(A6),$23(A1,D1.W)
        cyc(24); move_b(mem_read8(cpu.a[6] + kObjSnapLevel), Mem{indexed(A{1}, D{1}, kNodeSnapLevel)});
    AT(0x4322E):  // MOVE.B -$2B(A6),$20(A1,D1.W)
        cyc(24); move_b(mem_read8(cpu.a[6] + kObjSortKey), Mem{indexed(A{1}, D{1}, kNodeSortKey)});
    // Flat sprites keep the level bias they had.
    AT(0x43234):  // MOVE.B -$25(A6),$1C(A1,D1.W)
        cyc(24); move_b(mem_read8(cpu.a[6] + kObjFlatSprites), Mem{indexed(A{1}, D{1}, kNodeScaleShift)});
    AT(0x4323A):  // BMI.S place
        cyc(10); if (cc_mi()) GOTO(0x4325E);
    AT(0x4323C):  // MOVE.B -$27(A6),$1D(A1,D1.W)
        cyc(24); move_b(mem_read8(cpu.a[6] + kObjLevelBias), Mem{indexed(A{1}, D{1}, kNodeLevelBias)});
    AT(0x43242):  // MOVE.B -$26(A6),$1C(A1,D1.W)
        cyc(24); move_b(mem_read8(cpu.a[6] + kObjScaleShift), Mem{indexed(A{1}, D{1}, kNodeScaleShift)});
    AT(0x43248):  // BPL.S place
        cyc(10); if (cc_pl()) GOTO(0x4325E);
    AT(0x4324A):  // CLR.B $1D(A1,D1.W)
        cyc(18); move_b(0, Mem{indexed(A{1}, D{1}, kNodeLevelBias)});
    AT(0x4324E):  // MOVEA.L $47CAA,A0
        cyc(20); cpu.a[0] = mem_read32(res::kGlobalVars);
    AT(0x43254):  // ADDA.W -$16(A6),A0
        cyc(16); cpu.a[0] += sext16(mem_read16(cpu.a[6] + kObjCurrentView));
    AT(0x43258):  // MOVE.B $1F(A0),$1C(A1,D1.W)
        cyc(24); move_b(mem_read8(cpu.a[0] + kViewDefaultScaleShift), Mem{indexed(A{1}, D{1}, kNodeScaleShift)});
    // The place: sprite_base_position + sprite_offset.
    AT(0x4325E):  // MOVEM.W D4-D5,-(A7)
        cyc(16); cpu.a[7] -= 4; mem_write16(cpu.a[7], cpu.d[4]); mem_write16(cpu.a[7] + 2, cpu.d[5]);
    AT(0x43262):  // LEA $47C30,A0
        cyc(12); cpu.a[0] = kSpriteOffset;
    AT(0x43268):  // MOVE.W 8(A0),D4
        cyc(12); move_w(mem_read16(cpu.a[0] + 8), D{4});
    AT(0x4326C):  // ADD.W (A0)+,D4
        cyc(8); add_w(mem_read16(cpu.a[0]), D{4}); cpu.a[0] += 2;
    AT(0x4326E):  // MOVE.W D4,$16(A1,D1.W)
        cyc(14); move_w(D{4}, Mem{indexed(A{1}, D{1}, kNodeX)});
    AT(0x43272):  // MOVE.W 8(A0),D4
        cyc(12); move_w(mem_read16(cpu.a[0] + 8), D{4});
    AT(0x43276):  // ADD.W (A0)+,D4
        cyc(8); add_w(mem_read16(cpu.a[0]), D{4}); cpu.a[0] += 2;
    AT(0x43278):  // MOVE.W D4,$18(A1,D1.W)
        cyc(14); move_w(D{4}, Mem{indexed(A{1}, D{1}, kNodeY)});
    AT(0x4327C):  // MOVE.W 8(A0),D4
        cyc(12); move_w(mem_read16(cpu.a[0] + 8), D{4});
    AT(0x43280):  // ADD.W (A0)+,D4
        cyc(8); add_w(mem_read16(cpu.a[0]), D{4}); cpu.a[0] += 2;
    AT(0x43282):  // MOVE.W D4,$1A(A1,D1.W)
        cyc(14); move_w(D{4}, Mem{indexed(A{1}, D{1}, kNodeZ)});
    AT(0x43286):  // MOVEM.W (A7)+,D4-D5
        cyc(20); cpu.d[4] = sext16(mem_read16(cpu.a[7])); cpu.d[5] = sext16(mem_read16(cpu.a[7] + 2)); cpu.a[7] += 4;
    AT(0x4328A):  // BRA.W $434E0
        cyc(10); JUMP(kSceneShowImageStep6);
    // At top level: every node of the (view, layer) still in the drawn state was not
    // shown again and is removed. The run, no further than the pool has nodes,
    // counted in D3 (the current view from scene_find_node, which nothing reads
    // after it).
    AT(0x4328E):  // TST.W -$16(A6)
        cyc(12); tst(mem_read16(cpu.a[6] + kObjCurrentView), 2);
    AT(0x43292):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x432C2);
    AT(0x43294):  // BSR.W $42FE8 (scene_find_node)
        cyc(18); CALL(kSceneFindNode, 0x43298);
    AT(0x43298):  // BNE.S done
        cyc(10); if (cc_ne()) GOTO(0x432C2);
    AT(0x4329A):  // MOVE.W $4800C,D3
        cyc(16); move_w(mem_read16(kLaidOutNodeCount), D{3});
    AT(0x432A0):  // ADDQ.W #2,D3  (nodes - 1, for DBF)
        cyc(4); add_w(2, D{3});
    AT(0x432A2):  // TST.B 0(A1,D1.W)
        cyc(14); tst(mem_read8(indexed(A{1}, D{1}, kNodeState)), 1);
    AT(0x432A6):  // BNE.S pass
        cyc(10); if (cc_ne()) GOTO(0x432AE);
    AT(0x432A8):  // BSR.W $430C8 (scene_remove_node)
        cyc(18); CALL(kSceneRemoveNode, 0x432AC);
    AT(0x432AC):  // BRA.S check
        cyc(10); GOTO(0x432B4);
    AT(0x432AE):  // MOVE.W D1,D2
        cyc(4); move_w(D{1}, D{2});
    AT(0x432B0):  // MOVE.W 4(A1,D2.W),D1
        cyc(14); move_w(mem_read16(indexed(A{1}, D{2}, kNodeNextInObject)), D{1});
    AT(0x432B4):  // TST.W D1
        cyc(4); tst(cpu.d[1], 2);
    AT(0x432B6):  // BEQ.S done
        cyc(10); if (cc_eq()) GOTO(0x432C2);
    AT(0x432B8):  // BSR.W $43098 (scene_node_matches)
        cyc(18); CALL(kSceneNodeMatches, 0x432BC);
    AT(0x432BC):  // BNE.S done
        cyc(10); if (cc_ne()) GOTO(0x432C2);
    AT(0x432BE):  // DBF D3,walk
        cyc(10); if (dbf(D{3})) BACK_TO(0x432A2);
    AT(0x432C2):  // CLR.B $47C37
        cyc(20); move_b(0, Mem{kSpriteForceNew});
    AT(0x432C8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
