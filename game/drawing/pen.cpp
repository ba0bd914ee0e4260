// The pen statements: pixels, lines, box outlines and filled boxes from the pen
// through the platform's drawing wrappers, the pens and the draw mode, the pen's
// moves, and an image of the running object drawn at the pen.
#include "machine/instr.h"
#include "game/drawing/text.h"
#include "game/platform/platform.h"
#include "machine/routine.h"


// Each routine starts where the address plan puts it.
static_assert(kOpPlot == 0x454FA && kOpDrawLine == 0x4552A && kOpDrawBox == 0x4556A);
static_assert(kOpFillBox == 0x455EA && kOpSetPen == 0x4562A && kOpSetBackPen == 0x45642);
static_assert(kOpMovePenTo == 0x4565A && kOpMovePenBy == 0x4567A && kOpSetDrawMode == 0x4569A);
static_assert(kOpDrawImage == 0x456B2 && kOpDrawImageEnd == 0x456E2);
static_assert(kPartBudget == 0x47C48 && kCompositePartBudget == 4096);
static_assert(kSysPlot == 0x40FE8 && kSysDrawLine == 0x4100E && kSysFillRect == 0x4104A);
static_assert(kSysSetForePen == 0x410C2 && kSysSetBackPen == 0x410EA && kSysSetDrawMode == 0x41112);

namespace {
constexpr int32_t kObjMirrored = -0x03;   // ObjectRecord: the mirrored byte
}  // namespace

// Statement $79: one pixel in the fore pen; the pen moves there first.
// range $454FA-$4552A
void op_plot() {
    switch (cpu.pc) {
    AT(0x454FA):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x454FE);
    AT(0x454FE):  // BSR.W $45A80
        cyc(18); CALL(kVmEvalSecond, 0x45502);
    AT(0x45502):  // MOVE.W D7,$47C02
        cyc(16); move_w(D{7}, Mem{kPenX});
    AT(0x45508):  // MOVE.W D6,$47C04
        cyc(16); move_w(D{6}, Mem{kPenY});
    AT(0x4550E):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x45510):  // MOVE.W D6,D1
        cyc(4); move_w(D{6}, D{1});
    AT(0x45512):  // BSR.W $40FE8
        cyc(18); CALL(kSysPlot, 0x45516);
    AT(0x45516):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $7A: a line from the pen by (dx, dy); the pen moves to its end first.
// range $4552A-$4556A
void op_draw_line() {
    switch (cpu.pc) {
    AT(0x4552A):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x4552E);
    AT(0x4552E):  // BSR.W $45A80
        cyc(18); CALL(kVmEvalSecond, 0x45532);
    AT(0x45532):  // MOVE.W $47C02,D0
        cyc(16); move_w(mem_read16(kPenX), D{0});
    AT(0x45538):  // MOVE.W $47C04,D1
        cyc(16); move_w(mem_read16(kPenY), D{1});
    AT(0x4553E):  // MOVE.W D0,D2
        cyc(4); move_w(D{0}, D{2});
    AT(0x45540):  // ADD.W D7,D2
        cyc(4); add_w(D{7}, D{2});
    AT(0x45542):  // MOVE.W D1,D3
        cyc(4); move_w(D{1}, D{3});
    AT(0x45544):  // ADD.W D6,D3
        cyc(4); add_w(D{6}, D{3});
    AT(0x45546):  // MOVE.W D2,$47C02
        cyc(16); move_w(D{2}, Mem{kPenX});
    AT(0x4554C):  // MOVE.W D3,$47C04
        cyc(16); move_w(D{3}, Mem{kPenY});
    AT(0x45552):  // BSR.W $4100E
        cyc(18); CALL(kSysDrawLine, 0x45556);
    AT(0x45556):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $7B: the outline of the box from the pen to the pen + (dx, dy):
// top, right, bottom, then the left edge from the pen down; then the pen moves
// by (dx, dy).
// range $4556A-$455EA
void op_draw_box() {
    switch (cpu.pc) {
    AT(0x4556A):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x4556E);
    AT(0x4556E):  // BSR.W $45A80
        cyc(18); CALL(kVmEvalSecond, 0x45572);
    AT(0x45572):  // MOVE.W $47C02,D0
        cyc(16); move_w(mem_read16(kPenX), D{0});
    AT(0x45578):  // MOVE.W $47C04,D1
        cyc(16); move_w(mem_read16(kPenY), D{1});
    AT(0x4557E):  // MOVE.W D0,D2
        cyc(4); move_w(D{0}, D{2});
    AT(0x45580):  // ADD.W D7,D2
        cyc(4); add_w(D{7}, D{2});
    AT(0x45582):  // MOVE.W D1,D3
        cyc(4); move_w(D{1}, D{3});
    AT(0x45584):  // BSR.W $4100E
        cyc(18); CALL(kSysDrawLine, 0x45588);
    AT(0x45588):  // MOVE.W D2,D0
        cyc(4); move_w(D{2}, D{0});
    AT(0x4558A):  // ADD.W D6,D3
        cyc(4); add_w(D{6}, D{3});
    AT(0x4558C):  // BSR.W $4100E
        cyc(18); CALL(kSysDrawLine, 0x45590);
    AT(0x45590):  // MOVE.W D3,D1
        cyc(4); move_w(D{3}, D{1});
    AT(0x45592):  // MOVE.W $47C02,D2
        cyc(16); move_w(mem_read16(kPenX), D{2});
    AT(0x45598):  // BSR.W $4100E
        cyc(18); CALL(kSysDrawLine, 0x4559C);
    AT(0x4559C):  // MOVE.W D2,D0
        cyc(4); move_w(D{2}, D{0});
    AT(0x4559E):  // MOVE.W $47C04,D1
        cyc(16); move_w(mem_read16(kPenY), D{1});
    AT(0x455A4):  // BSR.W $4100E
        cyc(18); CALL(kSysDrawLine, 0x455A8);
    AT(0x455A8):  // ADD.W D7,$47C02
        cyc(20); add_w(D{7}, Mem{kPenX});
    AT(0x455AE):  // ADD.W D6,$47C04
        cyc(20); add_w(D{6}, Mem{kPenY});
    AT(0x455B4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $7C: the filled box between the pen and the pen + (dx, dy), both
// corners included; the pen moves to the second corner first.
// range $455EA-$4562A
void op_fill_box() {
    switch (cpu.pc) {
    AT(0x455EA):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x455EE);
    AT(0x455EE):  // BSR.W $45A80
        cyc(18); CALL(kVmEvalSecond, 0x455F2);
    AT(0x455F2):  // MOVE.W $47C02,D0
        cyc(16); move_w(mem_read16(kPenX), D{0});
    AT(0x455F8):  // MOVE.W $47C04,D1
        cyc(16); move_w(mem_read16(kPenY), D{1});
    AT(0x455FE):  // MOVE.W D0,D2
        cyc(4); move_w(D{0}, D{2});
    AT(0x45600):  // ADD.W D7,D2
        cyc(4); add_w(D{7}, D{2});
    AT(0x45602):  // MOVE.W D1,D3
        cyc(4); move_w(D{1}, D{3});
    AT(0x45604):  // ADD.W D6,D3
        cyc(4); add_w(D{6}, D{3});
    AT(0x45606):  // MOVE.W D2,$47C02
        cyc(16); move_w(D{2}, Mem{kPenX});
    AT(0x4560C):  // MOVE.W D3,$47C04
        cyc(16); move_w(D{3}, Mem{kPenY});
    AT(0x45612):  // BSR.W $4104A
        cyc(18); CALL(kSysFillRect, 0x45616);
    AT(0x45616):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $7D: the fore pen.
// range $4562A-$45642
void op_set_pen() {
    switch (cpu.pc) {
    AT(0x4562A):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x4562E);
    AT(0x4562E):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x45630):  // BSR.W $410C2
        cyc(18); CALL(kSysSetForePen, 0x45634);
    AT(0x45634):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $BB: the back pen.
// range $45642-$4565A
void op_set_back_pen() {
    switch (cpu.pc) {
    AT(0x45642):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x45646);
    AT(0x45646):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x45648):  // BSR.W $410EA
        cyc(18); CALL(kSysSetBackPen, 0x4564C);
    AT(0x4564C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $7E: the pen to (x, y), x stored before y is read.
// range $4565A-$4567A
void op_move_pen_to() {
    switch (cpu.pc) {
    AT(0x4565A):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x4565E);
    AT(0x4565E):  // MOVE.W D7,$47C02
        cyc(16); move_w(D{7}, Mem{kPenX});
    AT(0x45664):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x45668);
    AT(0x45668):  // MOVE.W D7,$47C04
        cyc(16); move_w(D{7}, Mem{kPenY});
    AT(0x4566E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $7F: the pen moved by (dx, dy), wrapping in 16 bits.
// range $4567A-$4569A
void op_move_pen_by() {
    switch (cpu.pc) {
    AT(0x4567A):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x4567E);
    AT(0x4567E):  // ADD.W D7,$47C02
        cyc(20); add_w(D{7}, Mem{kPenX});
    AT(0x45684):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x45688);
    AT(0x45688):  // ADD.W D7,$47C04
        cyc(20); add_w(D{7}, Mem{kPenY});
    AT(0x4568E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $80: the draw mode (3 reaches the library as 4).
// range $4569A-$456B2
void op_set_draw_mode() {
    switch (cpu.pc) {
    AT(0x4569A):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x4569E);
    AT(0x4569E):  // MOVE.W D7,D0
        cyc(4); move_w(D{7}, D{0});
    AT(0x456A0):  // BSR.W $41112
        cyc(18); CALL(kSysSetDrawMode, 0x456A4);
    AT(0x456A4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Statement $81: one of the running object's images at the pen, mirrored as
// the object is, with a whole budget of composite parts.
// range $456B2-$456E2
void op_draw_image() {
    switch (cpu.pc) {
    AT(0x456B2):  // CLR.B $47B34
        cyc(20); move_b(0, Mem{kUseMainResources});
    AT(0x456B8):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x456BC);
    AT(0x456BC):  // MOVE.B -3(A6),$47B32
        cyc(24); move_b(mem_read8(cpu.a[6] + kObjMirrored), Mem{kDrawFlip});
    AT(0x456C4):  // MOVE.W #4096,$47C48
        cyc(20); move_w(kCompositePartBudget, Mem{kPartBudget});
    AT(0x456CC):  // BRA.W $456E2
        cyc(10); JUMP(kDrawImageAtPen);
    BAD_ENTRY();
    }
}
