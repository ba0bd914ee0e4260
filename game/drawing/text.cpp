// Text output in three modes: the console (mode 0), glyph images drawn at once
// centred on the pen (mode 1) and letter sprites of the running object (mode
// 2); the number formatter, the console cursor statements, the glyph font and
// sprite-text origin, the random seed and the two hook statements.
#include "machine/instr.h"
#include "game/drawing/text.h"
#include "game/platform/platform.h"
#include "machine/routine.h"


// Each routine starts where the address plan puts it.
static_assert(kOpPrintNumber == 0x45042 && kOpPrintText == 0x45052 && kOpPrintString == 0x45072);
static_assert(kOpLocate == 0x4508A && kOpSetColumn == 0x450BA && kOpRandomize == 0x450DA);
static_assert(kOpHookSendTriple == 0x450FA && kOpHookReceiveTriple == 0x4512A);
static_assert(kOpGlyphPrintNumber == 0x4516A && kOpGlyphPrintString == 0x45182);
static_assert(kOpSpritePrintNumber == 0x4519A && kOpSpritePrintString == 0x451B2);
static_assert(kOpSetGlyphFont == 0x451CA && kOpSetSpriteTextOrigin == 0x4521A && kOpSetSpriteTextOriginEnd == 0x4525A);
static_assert(kTextPutChar == 0x4525A && kTextPrintString == 0x4535A && kTextPrintValue == 0x4538A);
static_assert(kTextPrintNumber == 0x453AA && kTextFormatDecimal == 0x453CA && kTextFormatDecimalEnd == 0x4542A);
static_assert(kSysPutChar == 0x41162 && kSysSetCursor == 0x4126C && kSysTimeSeed == 0x40F52);
static_assert(kVmStoreResult == 0x422EE && kVmEvalNext == 0x45EB8 && kVmEvalItem == 0x45EBA);
static_assert(kVmEvalSecond == 0x45A80 && kVmEvalStringRight == 0x45A98);
static_assert(kDrawImageAtPen == 0x456E2 && kSceneShowImage == 0x4341A);
static_assert(kPartBudget == 0x47C48 && kCompositePartBudget == 4096);

namespace {
constexpr uint16_t kD0A0 = 0x0101;
constexpr uint16_t kD0D7A0 = 0x0181;
constexpr uint16_t kD0D3A0A1 = 0x030F;
}  // namespace

// Statement $24: a number on the console.
// range $45042-$45052
void op_print_number() {
    switch (cpu.pc) {
    AT(0x45042):  // CLR.B $47BF9
        cyc(20); move_b(0, Mem{kTextMode});
    AT(0x45048):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x4504C);
    AT(0x4504C):  // BRA.W $4538A
        cyc(10); JUMP(kTextPrintValue);
    BAD_ENTRY();
    }
}

// Statement $25: the inline text after the opcode on the console; A3 ends after
// its NUL.
// range $45052-$45072
void op_print_text() {
    switch (cpu.pc) {
    AT(0x45052):  // CLR.B $47BF9
        cyc(20); move_b(0, Mem{kTextMode});
    AT(0x45058):  // MOVE.B (A3)+,D0
        cyc(8); move_b(read8_postinc(A{3}), D{0});
    AT(0x4505A):  // BEQ.S $45062
        cyc(10); if (cpu.flag_z) GOTO(0x45062);
    AT(0x4505C):  // BSR.W $4525A
        cyc(18); CALL(kTextPutChar, 0x45060);
    AT(0x45060):  // BRA.S $45052
        cyc(10); BACK_TO(0x45052);
    AT(0x45062):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $26: a string on the console.
// range $45072-$4508A
void op_print_string() {
    switch (cpu.pc) {
    AT(0x45072):  // CLR.B $47BF9
        cyc(20); move_b(0, Mem{kTextMode});
    AT(0x45078):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x4507C);
    AT(0x4507C):  // BRA.W $4535A
        cyc(10); JUMP(kTextPrintString);
    BAD_ENTRY();
    }
}

// Statement $27: the console cursor to a column and row, remembered as given.
// range $4508A-$450BA
void op_locate() {
    switch (cpu.pc) {
    AT(0x4508A):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x4508E);
    AT(0x4508E):  // BSR.W $45A80
        cyc(18); CALL(kVmEvalSecond, 0x45092);
    AT(0x45092):  // MOVE.B D7,$47C06
        cyc(16); move_b(D{7}, Mem{kConsoleCursor});
    AT(0x45098):  // MOVE.B D6,$47C07
        cyc(16); move_b(D{6}, Mem{kConsoleCursor + 1});
    AT(0x4509E):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x450A0):  // MOVE.W D6,D1
        cyc(4); move_w(D{6}, D{1});
    AT(0x450A2):  // BSR.W $4126C
        cyc(18); CALL(kSysSetCursor, 0x450A6);
    AT(0x450A6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $28: the console cursor to a column of the row last given to locate.
// range $450BA-$450DA
void op_set_column() {
    switch (cpu.pc) {
    AT(0x450BA):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x450BE);
    AT(0x450BE):  // MOVE.B D7,$47C06
        cyc(16); move_b(D{7}, Mem{kConsoleCursor});
    AT(0x450C4):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x450C6):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x450C8):  // MOVE.B $47C07,D1
        cyc(16); move_b(mem_read8(kConsoleCursor + 1), D{1});
    AT(0x450CE):  // BSR.W $4126C
        cyc(18); CALL(kSysSetCursor, 0x450D2);
    AT(0x450D2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $2A: the random seed, or for 0 the time-of-day seed.
// range $450DA-$450FA
void op_randomize() {
    switch (cpu.pc) {
    AT(0x450DA):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x450DE);
    AT(0x450DE):  // TST.W D7
        cyc(4); tst(cpu.d[7], 2);
    AT(0x450E0):  // BEQ.S $450EA
        cyc(10); if (cpu.flag_z) GOTO(0x450EA);
    AT(0x450E2):  // MOVE.W D7,$47A5C
        cyc(16); move_w(D{7}, Mem{kRandomSeed});
    AT(0x450E8):  // RTS
        cyc(16); RTS();
    AT(0x450EA):  // BSR.W $40F52
        cyc(18); CALL(kSysTimeSeed, 0x450EE);
    AT(0x450EE):  // MOVE.W D0,$47A5C
        cyc(16); move_w(D{0}, Mem{kRandomSeed});
    AT(0x450F4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $AE: three values to the platform's empty hook (D1, D0, D2).
// range $450FA-$4512A
void op_hook_send_triple() {
    switch (cpu.pc) {
    AT(0x450FA):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x450FE);
    AT(0x450FE):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x45100):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x45104);
    AT(0x45104):  // MOVE.W D7,-(A7)
        cyc(8); push_w(D{7}, A{7});
    AT(0x45106):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x4510A);
    AT(0x4510A):  // MOVE.W D7,D2
        cyc(4); move_w(D{7}, D{2});
    AT(0x4510C):  // MOVE.W (A7)+,D0
        cyc(8); move_w(pop_w(A{7}), D{0});
    AT(0x4510E):  // MOVE.W (A7)+,D1
        cyc(8); move_w(pop_w(A{7}), D{1});
    AT(0x45110):  // BSR.W $40C86
        cyc(18); CALL(kSysHookSendTriple, 0x45114);
    AT(0x45114):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $AF: the three words of the platform's empty hook (what D0-D2
// held) into three store targets.
// range $4512A-$4516A
void op_hook_receive_triple() {
    switch (cpu.pc) {
    AT(0x4512A):  // BSR.W $40C88
        cyc(18); CALL(kSysHookReceiveTriple, 0x4512E);
    AT(0x4512E):  // MOVE.W D2,-(A7)
        cyc(8); push_w(D{2}, A{7});
    AT(0x45130):  // MOVE.W D1,-(A7)
        cyc(8); push_w(D{1}, A{7});
    AT(0x45132):  // MOVE.W D0,D7
        cyc(4); move_w(D{0}, D{7});
    AT(0x45134):  // BSR.W $422EE
        cyc(18); CALL(kVmStoreResult, 0x45138);
    AT(0x45138):  // MOVE.W (A7)+,D7
        cyc(8); move_w(pop_w(A{7}), D{7});
    AT(0x4513A):  // BSR.W $422EE
        cyc(18); CALL(kVmStoreResult, 0x4513E);
    AT(0x4513E):  // MOVE.W (A7)+,D7
        cyc(8); move_w(pop_w(A{7}), D{7});
    AT(0x45140):  // BRA.W $422EE
        cyc(10); JUMP(kVmStoreResult);
    BAD_ENTRY();
    }
}

// Statement $B6: a number as glyph images at the pen, all its glyphs with one
// budget of composite parts.
// range $4516A-$45182
void op_glyph_print_number() {
    switch (cpu.pc) {
    AT(0x4516A):  // MOVE.B #1,$47BF9
        cyc(20); move_b(1, Mem{kTextMode});
    AT(0x45172):  // MOVE.W #4096,$47C48
        cyc(20); move_w(kCompositePartBudget, Mem{kPartBudget});
    AT(0x4517A):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x4517E);
    AT(0x4517E):  // BRA.W $4538A
        cyc(10); JUMP(kTextPrintValue);
    BAD_ENTRY();
    }
}

// Statement $B7: a string as glyph images at the pen, all its glyphs with one
// budget of composite parts.
// range $45182-$4519A
void op_glyph_print_string() {
    switch (cpu.pc) {
    AT(0x45182):  // MOVE.B #1,$47BF9
        cyc(20); move_b(1, Mem{kTextMode});
    AT(0x4518A):  // MOVE.W #4096,$47C48
        cyc(20); move_w(kCompositePartBudget, Mem{kPartBudget});
    AT(0x45192):  // BSR.W $45A98
        cyc(18); CALL(kVmEvalStringRight, 0x45196);
    AT(0x45196):  // BRA.W $4535A
        cyc(10); JUMP(kTextPrintString);
    BAD_ENTRY();
    }
}

// Statement $B8: a number as letter sprites, all its letters with one budget
// of composite parts.
// range $4519A-$451B2
void op_sprite_print_number() {
    switch (cpu.pc) {
    AT(0x4519A):  // MOVE.B #2,$47BF9
        cyc(20); move_b(2, Mem{kTextMode});
    AT(0x451A2):  // MOVE.W #4096,$47C48
        cyc(20); move_w(kCompositePartBudget, Mem{kPartBudget});
    AT(0x451AA):  // BSR.W $45EB8
        cyc(18); CALL(kVmEvalNext, 0x451AE);
    AT(0x451AE):  // BRA.W $4538A
        cyc(10); JUMP(kTextPrintValue);
    BAD_ENTRY();
    }
}

// Statement $B9: a string as letter sprites, all its letters with one budget
// of composite parts.
// range $451B2-$451CA
void op_sprite_print_string() {
    switch (cpu.pc) {
    AT(0x451B2):  // MOVE.B #2,$47BF9
        cyc(20); move_b(2, Mem{kTextMode});
    AT(0x451BA):  // MOVE.W #4096,$47C48
        cyc(20); move_w(kCompositePartBudget, Mem{kPartBudget});
    AT(0x451C2):  // BSR.W $45A98
        cyc(18); CALL(kVmEvalStringRight, 0x451C6);
    AT(0x451C6):  // BRA.W $4535A
        cyc(10); JUMP(kTextPrintString);
    BAD_ENTRY();
    }
}

// Statement $BA: first character, first image, advance, line step and count of
// the glyph font, each stored before the next is read.
// range $451CA-$4521A
void op_set_glyph_font() {
    switch (cpu.pc) {
    AT(0x451CA):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x451CE);
    AT(0x451CE):  // MOVE.W D7,$47BFA
        cyc(16); move_w(D{7}, Mem{kGlyphFirstChar});
    AT(0x451D4):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x451D8);
    AT(0x451D8):  // MOVE.W D7,$47BFC
        cyc(16); move_w(D{7}, Mem{kGlyphBaseImage});
    AT(0x451DE):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x451E2);
    AT(0x451E2):  // MOVE.B D7,$47BFE
        cyc(16); move_b(D{7}, Mem{kGlyphAdvance});
    AT(0x451E8):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x451EC);
    AT(0x451EC):  // MOVE.B D7,$47BFF
        cyc(16); move_b(D{7}, Mem{kGlyphLineStep});
    AT(0x451F2):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x451F6);
    AT(0x451F6):  // MOVE.W D7,$47C00
        cyc(16); move_w(D{7}, Mem{kGlyphCount});
    AT(0x451FC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $BF: where the next letter sprite goes (x, y, z) and its layer.
// range $4521A-$4525A
void op_set_sprite_text_origin() {
    switch (cpu.pc) {
    AT(0x4521A):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x4521E);
    AT(0x4521E):  // MOVE.W D7,$47C30
        cyc(16); move_w(D{7}, Mem{kSpriteOffset});
    AT(0x45224):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x45228);
    AT(0x45228):  // MOVE.W D7,$47C32
        cyc(16); move_w(D{7}, Mem{kSpriteOffset + 2});
    AT(0x4522E):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x45232);
    AT(0x45232):  // MOVE.W D7,$47C34
        cyc(16); move_w(D{7}, Mem{kSpriteOffset + 4});
    AT(0x45238):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x4523C);
    AT(0x4523C):  // MOVE.B D7,$47C36
        cyc(16); move_b(D{7}, Mem{kSpriteLayer});
    AT(0x45242):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// One character (D0's low byte) in the current text mode: the console; a glyph
// image drawn centred on the pen, which then advances; or a letter sprite at the
// sprite offset, which then advances. 10 and 13 move to the next line and to
// the line's start in modes 1 and 2 (the console reads them the other way
// round); a space and characters outside the font only advance. Keeps D0, D7
// and A0 (every register in mode 0).
// range $4525A-$4535A
void text_put_char() {
    switch (cpu.pc) {
    AT(0x4525A):  // TST.B $47BF9
        cyc(16); tst(mem_read8(kTextMode), 1);
    AT(0x45260):  // BNE.S $45266
        cyc(10); if (!cpu.flag_z) GOTO(0x45266);
    AT(0x45262):  // BRA.W $41162
        cyc(10); JUMP(kSysPutChar);
    AT(0x45266):  // MOVEM.L D0/D7/A0,-(A7)
        movem_push(kD0D7A0);
    AT(0x4526A):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x4526C):  // MOVE.B D0,D1
        cyc(4); move_b(D{0}, D{1});
    AT(0x4526E):  // CMPI.B #10,D1
        cyc(8); m68k_flags_cmp(10, cpu.d[1], 1);
    AT(0x45272):  // BEQ.S $452A2
        cyc(10); if (cpu.flag_z) GOTO(0x452A2);
    AT(0x45274):  // CMPI.B #13,D1
        cyc(8); m68k_flags_cmp(13, cpu.d[1], 1);
    AT(0x45278):  // BEQ.S $452C4
        cyc(10); if (cpu.flag_z) GOTO(0x452C4);
    AT(0x4527A):  // CMPI.B #32,D1
        cyc(8); m68k_flags_cmp(32, cpu.d[1], 1);
    AT(0x4527E):  // BEQ.S $452E8
        cyc(10); if (cpu.flag_z) GOTO(0x452E8);
    AT(0x45280):  // TST.W $47BFC
        cyc(16); tst(mem_read16(kGlyphBaseImage), 2);
    AT(0x45286):  // BMI.W $4530A
        cyc(10); if (cpu.flag_n) GOTO(0x4530A);
    AT(0x4528A):  // SUB.W $47BFA,D1
        cyc(16); sub_w(mem_read16(kGlyphFirstChar), D{1});
    AT(0x45290):  // BMI.S $452E8
        cyc(10); if (cpu.flag_n) GOTO(0x452E8);
    AT(0x45292):  // CMP.W $47C00,D1
        cyc(16); m68k_flags_cmp(mem_read16(kGlyphCount), cpu.d[1], 2);
    AT(0x45298):  // BPL.S $452E8
        cyc(10); if (!cpu.flag_n) GOTO(0x452E8);
    AT(0x4529A):  // ADD.W $47BFC,D1
        cyc(16); add_w(mem_read16(kGlyphBaseImage), D{1});
    AT(0x452A0):  // BRA.S $45310
        cyc(10); GOTO(0x45310);
    // 10: the next line.
    AT(0x452A2):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x452A4):  // MOVE.B $47BFF,D0
        cyc(16); move_b(mem_read8(kGlyphLineStep), D{0});
    AT(0x452AA):  // CMPI.B #2,$47BF9
        cyc(20); m68k_flags_cmp(2, mem_read8(kTextMode), 1);
    AT(0x452B2):  // BEQ.S $452BC
        cyc(10); if (cpu.flag_z) GOTO(0x452BC);
    AT(0x452B4):  // ADD.W D0,$47C04
        cyc(20); add_w(D{0}, Mem{kPenY});
    AT(0x452BA):  // BRA.S $4530A
        cyc(10); GOTO(0x4530A);
    AT(0x452BC):  // SUB.W D0,$47C34
        cyc(20); sub_w(D{0}, Mem{kSpriteOffset + 4});
    AT(0x452C2):  // BRA.S $4530A
        cyc(10); GOTO(0x4530A);
    // 13: the line's start.
    AT(0x452C4):  // CMPI.B #2,$47BF9
        cyc(20); m68k_flags_cmp(2, mem_read8(kTextMode), 1);
    AT(0x452CC):  // BEQ.S $452E0
        cyc(10); if (cpu.flag_z) GOTO(0x452E0);
    AT(0x452CE):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x452D0):  // MOVE.B $47BFE,D0
        cyc(16); move_b(mem_read8(kGlyphAdvance), D{0});
    AT(0x452D6):  // LSR.W #1,D0
        cyc(8); lsr_w(1, D{0});
    AT(0x452D8):  // MOVE.W D0,$47C02
        cyc(16); move_w(D{0}, Mem{kPenX});
    AT(0x452DE):  // BRA.S $4530A
        cyc(10); GOTO(0x4530A);
    AT(0x452E0):  // CLR.W $47C30
        cyc(20); move_w(0, Mem{kSpriteOffset});
    AT(0x452E6):  // BRA.S $4530A
        cyc(10); GOTO(0x4530A);
    // A space, and the advance after a glyph.
    AT(0x452E8):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x452EA):  // MOVE.B $47BFE,D0
        cyc(16); move_b(mem_read8(kGlyphAdvance), D{0});
    AT(0x452F0):  // CMPI.B #2,$47BF9
        cyc(20); m68k_flags_cmp(2, mem_read8(kTextMode), 1);
    AT(0x452F8):  // BEQ.S $45302
        cyc(10); if (cpu.flag_z) GOTO(0x45302);
    AT(0x452FA):  // ADD.W D0,$47C02
        cyc(20); add_w(D{0}, Mem{kPenX});
    AT(0x45300):  // BRA.S $4530A
        cyc(10); GOTO(0x4530A);
    AT(0x45302):  // ADD.W D0,$47C30
        cyc(20); add_w(D{0}, Mem{kSpriteOffset});
    AT(0x45308):  // BRA.S $4530A
        cyc(10); GOTO(0x4530A);
    AT(0x4530A):  // MOVEM.L (A7)+,D0/D7/A0
        movem_pop(kD0D7A0);
    AT(0x4530E):  // RTS
        cyc(16); RTS();
    // A glyph: image D1 of the main script.
    AT(0x45310):  // MOVE.B #1,$47B34
        cyc(20); move_b(1, Mem{kUseMainResources});
    AT(0x45318):  // CLR.B $47B32
        cyc(20); move_b(0, Mem{kDrawFlip});
    AT(0x4531E):  // MOVE.W D1,D7
        cyc(4); move_w(D{1}, D{7});
    AT(0x45320):  // CMPI.B #2,$47BF9
        cyc(20); m68k_flags_cmp(2, mem_read8(kTextMode), 1);
    AT(0x45328):  // BEQ.S $45330
        cyc(10); if (cpu.flag_z) GOTO(0x45330);
    AT(0x4532A):  // BSR.W $456E2
        cyc(18); CALL(kDrawImageAtPen, 0x4532E);
    AT(0x4532E):  // BRA.S $452E8
        cyc(10); BACK_TO(0x452E8);
    AT(0x45330):  // MOVE.B #1,$47C37
        cyc(20); move_b(1, Mem{kSpriteForceNew});
    AT(0x45338):  // BSR.W $4341A
        cyc(18); CALL(kSceneShowImage, 0x4533C);
    AT(0x4533C):  // BRA.S $452E8
        cyc(10); BACK_TO(0x452E8);
    BAD_ENTRY();
    }
}

// The text at string_acc, character by character. Keeps D0 and A0.
// range $4535A-$4538A
void text_print_string() {
    switch (cpu.pc) {
    AT(0x4535A):  // MOVEM.L D0/A0,-(A7)
        movem_push(kD0A0);
    AT(0x4535E):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x45364):  // MOVE.B (A0)+,D0
        cyc(8); move_b(read8_postinc(A{0}), D{0});
    AT(0x45366):  // BEQ.S $4536E
        cyc(10); if (cpu.flag_z) GOTO(0x4536E);
    AT(0x45368):  // BSR.W $4525A
        cyc(18); CALL(kTextPutChar, 0x4536C);
    AT(0x4536C):  // BRA.S $45364
        cyc(10); BACK_TO(0x45364);
    AT(0x4536E):  // MOVEM.L (A7)+,D0/A0
        movem_pop(kD0A0);
    AT(0x45372):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// D7 as a decimal number in the current text mode.
// range $4538A-$453AA
void text_print_value() {
    switch (cpu.pc) {
    AT(0x4538A):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x4538C):  // BRA.W $453AA
        cyc(10); JUMP(kTextPrintNumber);
    BAD_ENTRY();
    }
}

// D0 as a decimal number in the current text mode, formatted in string_acc's
// buffer. Keeps D0 and A0.
// range $453AA-$453CA
void text_print_number() {
    switch (cpu.pc) {
    AT(0x453AA):  // MOVEM.L D0/A0,-(A7)
        movem_push(kD0A0);
    AT(0x453AE):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x453B4):  // BSR.W $453CA
        cyc(18); CALL(kTextFormatDecimal, 0x453B8);
    AT(0x453B8):  // BSR.W $4535A
        cyc(18); CALL(kTextPrintString, 0x453BC);
    AT(0x453BC):  // MOVEM.L (A7)+,D0/A0
        movem_pop(kD0A0);
    AT(0x453C0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// D0's low word, signed, as decimal text with its NUL at A0: a minus sign for
// negative numbers, no leading zeros. Keeps D0-D4, A0 and A1.
// range $453CA-$4542A
void text_format_decimal() {
    switch (cpu.pc) {
    AT(0x453CA):  // MOVEM.L D0-D3/A0/A1,-(A7)
        movem_push(kD0D3A0A1);
    AT(0x453CE):  // EXT.L D0
        cyc(4); ext_l(D{0});
    AT(0x453D0):  // BPL.S $453D8
        cyc(10); if (!cpu.flag_n) GOTO(0x453D8);
    AT(0x453D2):  // MOVE.B #'-',(A0)+
        cyc(12); move_b('-', Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x453D6):  // NEG.L D0
        cyc(6); cpu.d[0] = m68k_sub(cpu.d[0], 0, 4);
    AT(0x453D8):  // LEA $47C08,A1
        cyc(12); cpu.a[1] = kPowersOfTen;
    AT(0x453DE):  // MOVEQ #9,D1
        cyc(4); move_l(9, D{1});
    AT(0x453E0):  // MOVEQ #0,D3
        cyc(4); move_l(0, D{3});
    AT(0x453E2):  // MOVEQ #'0',D2
        cyc(4); move_l('0', D{2});
    AT(0x453E4):  // CMP.L (A1),D0
        cyc(14); m68k_flags_cmp(mem_read32(cpu.a[1]), cpu.d[0], 4);
    AT(0x453E6):  // BCS.S $453EE
        cyc(10); if (cpu.flag_c) GOTO(0x453EE);
    AT(0x453E8):  // SUB.L (A1),D0
        cyc(14); sub_l(mem_read32(cpu.a[1]), D{0});
    AT(0x453EA):  // ADDQ.B #1,D2
        cyc(4); add_b(1, D{2});
    AT(0x453EC):  // BRA.S $453E4
        cyc(10); BACK_TO(0x453E4);
    AT(0x453EE):  // ADDQ.L #4,A1
        cyc(8); cpu.a[1] += 4;
    AT(0x453F0):  // CMPI.B #'0',D2
        cyc(8); m68k_flags_cmp('0', cpu.d[2], 1);
    AT(0x453F4):  // BNE.S $453FA
        cyc(10); if (!cpu.flag_z) GOTO(0x453FA);
    AT(0x453F6):  // TST.B D3
        cyc(4); tst(cpu.d[3], 1);
    AT(0x453F8):  // BEQ.S $453FE
        cyc(10); if (cpu.flag_z) GOTO(0x453FE);
    AT(0x453FA):  // MOVE.B D2,(A0)+
        cyc(8); move_b(D{2}, Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x453FC):  // MOVEQ #1,D3
        cyc(4); move_l(1, D{3});
    AT(0x453FE):  // DBF D1,$453E2
        cyc(10); if (dbf(D{1})) BACK_TO(0x453E2);
    AT(0x45402):  // TST.B D3
        cyc(4); tst(cpu.d[3], 1);
    AT(0x45404):  // BNE.S $4540A
        cyc(10); if (!cpu.flag_z) GOTO(0x4540A);
    AT(0x45406):  // MOVE.B #'0',(A0)+
        cyc(12); move_b('0', Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x4540A):  // CLR.B (A0)
        cyc(12); move_b(0, Mem{cpu.a[0]});
    AT(0x4540C):  // MOVEM.L (A7)+,D0-D3/A0/A1
        movem_pop(kD0D3A0A1);
    AT(0x45410):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
