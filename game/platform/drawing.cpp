// Pen graphics through the graphics library on the game screen's RastPort
// (coordinates clamped to the 320x200 screen, never dropped), the pen and draw
// mode setters, and the system-font console with its 40x25 cursor grid.
#include <utility>

#include "machine/instr.h"
#include "game/platform/platform.h"

namespace {
constexpr uint16_t kD0toD3A1 = 0x020F;
constexpr uint16_t kD0A1 = 0x0201;
// The clamp alone, in sys_order_corners, which the point and line routines call.
constexpr uint32_t kSysClampCorners = 0x4107C;
}  // namespace

// range $40FE8-$4100E
void sys_plot() {
    switch (cpu.pc) {
    AT(0x40FE8):  // MOVEM.L D0-D3/A1,-(A7)
        movem_push(kD0toD3A1);
    AT(0x40FEC):  // BSR.W $4107C
        cyc(18); CALL(kSysClampCorners, 0x40FF0);
    AT(0x40FF0):  // MOVEA.L $4794C,A1
        cyc(20); cpu.a[1] = mem_read32(kGameRastport);
    LIB_CALL(0x40FF6, kGraphicsBase, lvo::kWritePixel)
    AT(0x41004):  // MOVEM.L (A7)+,D0-D3/A1
        movem_pop(kD0toD3A1);
    AT(0x41008):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $4100E-$4104A
void sys_draw_line() {
    switch (cpu.pc) {
    AT(0x4100E):  // MOVEM.L D0-D3/A1,-(A7)
        movem_push(kD0toD3A1);
    AT(0x41012):  // BSR.W $4107C
        cyc(18); CALL(kSysClampCorners, 0x41016);
    AT(0x41016):  // MOVEA.L $4794C,A1
        cyc(20); cpu.a[1] = mem_read32(kGameRastport);
    LIB_CALL(0x4101C, kGraphicsBase, lvo::kMove)
    AT(0x4102A):  // MOVE.W D2,D0
        cyc(4); move_w(D{2}, D{0});
    AT(0x4102C):  // MOVE.W D3,D1
        cyc(4); move_w(D{3}, D{1});
    AT(0x4102E):  // MOVEA.L $4794C,A1
        cyc(20); cpu.a[1] = mem_read32(kGameRastport);
    LIB_CALL(0x41034, kGraphicsBase, lvo::kDraw)
    AT(0x41042):  // MOVEM.L (A7)+,D0-D3/A1
        movem_pop(kD0toD3A1);
    AT(0x41046):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $4104A-$41070
void sys_fill_rect() {
    switch (cpu.pc) {
    AT(0x4104A):  // MOVEM.L D0-D3/A1,-(A7)
        movem_push(kD0toD3A1);
    AT(0x4104E):  // BSR.S $41070
        cyc(18); CALL(kSysOrderCorners, 0x41050);
    AT(0x41050):  // MOVEA.L $4794C,A1
        cyc(20); cpu.a[1] = mem_read32(kGameRastport);
    LIB_CALL(0x41056, kGraphicsBase, lvo::kRectFill)
    AT(0x41064):  // MOVEM.L (A7)+,D0-D3/A1
        movem_pop(kD0toD3A1);
    AT(0x41068):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Orders the corners (D0,D1) and (D2,D3) and clamps all four to the screen.
// From $4107C on it is the clamp alone, which the point and line routines use.
// range $41070-$410C2
void sys_order_corners() {
    switch (cpu.pc) {
    AT(0x41070):  // CMP.W D0,D2
        cyc(4); cmp(cpu.d[0], cpu.d[2], 2);
    AT(0x41072):  // BGT.S $41076
        cyc(10); if (cc_gt()) GOTO(0x41076);
    AT(0x41074):  // EXG D0,D2
        cyc(6); std::swap(cpu.d[0], cpu.d[2]);
    AT(0x41076):  // CMP.W D1,D3
        cyc(4); cmp(cpu.d[1], cpu.d[3], 2);
    AT(0x41078):  // BGT.S $4107C
        cyc(10); if (cc_gt()) GOTO(0x4107C);
    AT(0x4107A):  // EXG D1,D3
        cyc(6); std::swap(cpu.d[1], cpu.d[3]);
    AT(0x4107C):  // TST.W D0
        cyc(4); tst(cpu.d[0], 2);
    AT(0x4107E):  // BPL.S $41082
        cyc(10); if (cc_pl()) GOTO(0x41082);
    AT(0x41080):  // CLR.W D0
        cyc(4); move_w(0, D{0});
    AT(0x41082):  // CMPI.W #319,D0
        cyc(8); cmp(319, cpu.d[0], 2);
    AT(0x41086):  // BLE.S $4108C
        cyc(10); if (cc_le()) GOTO(0x4108C);
    AT(0x41088):  // MOVE.W #319,D0
        cyc(8); move_w(319, D{0});
    AT(0x4108C):  // TST.W D1
        cyc(4); tst(cpu.d[1], 2);
    AT(0x4108E):  // BPL.S $41092
        cyc(10); if (cc_pl()) GOTO(0x41092);
    AT(0x41090):  // CLR.W D1
        cyc(4); move_w(0, D{1});
    AT(0x41092):  // CMPI.W #199,D1
        cyc(8); cmp(199, cpu.d[1], 2);
    AT(0x41096):  // BLE.S $4109C
        cyc(10); if (cc_le()) GOTO(0x4109C);
    AT(0x41098):  // MOVE.W #199,D1
        cyc(8); move_w(199, D{1});
    AT(0x4109C):  // TST.W D2
        cyc(4); tst(cpu.d[2], 2);
    AT(0x4109E):  // BPL.S $410A2
        cyc(10); if (cc_pl()) GOTO(0x410A2);
    AT(0x410A0):  // CLR.W D2
        cyc(4); move_w(0, D{2});
    AT(0x410A2):  // CMPI.W #319,D2
        cyc(8); cmp(319, cpu.d[2], 2);
    AT(0x410A6):  // BLE.S $410AC
        cyc(10); if (cc_le()) GOTO(0x410AC);
    AT(0x410A8):  // MOVE.W #319,D2
        cyc(8); move_w(319, D{2});
    AT(0x410AC):  // TST.W D3
        cyc(4); tst(cpu.d[3], 2);
    AT(0x410AE):  // BPL.S $410B2
        cyc(10); if (cc_pl()) GOTO(0x410B2);
    AT(0x410B0):  // CLR.W D3
        cyc(4); move_w(0, D{3});
    AT(0x410B2):  // CMPI.W #199,D3
        cyc(8); cmp(199, cpu.d[3], 2);
    AT(0x410B6):  // BLE.S $410BC
        cyc(10); if (cc_le()) GOTO(0x410BC);
    AT(0x410B8):  // MOVE.W #199,D3
        cyc(8); move_w(199, D{3});
    AT(0x410BC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $410C2-$410EA
void sys_set_fore_pen() {
    switch (cpu.pc) {
    AT(0x410C2):  // MOVEM.L D0/A1,-(A7)
        movem_push(kD0A1);
    AT(0x410C6):  // MOVE.B D0,$47AB2
        cyc(16); move_b(D{0}, Mem{kConsoleItext + 0});
    AT(0x410CC):  // MOVEA.L $4794C,A1
        cyc(20); cpu.a[1] = mem_read32(kGameRastport);
    LIB_CALL(0x410D2, kGraphicsBase, lvo::kSetAPen)
    AT(0x410E0):  // MOVEM.L (A7)+,D0/A1
        movem_pop(kD0A1);
    AT(0x410E4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $410EA-$41112
void sys_set_back_pen() {
    switch (cpu.pc) {
    AT(0x410EA):  // MOVEM.L D0/A1,-(A7)
        movem_push(kD0A1);
    AT(0x410EE):  // MOVE.B D0,$47AB3
        cyc(16); move_b(D{0}, Mem{kConsoleItext + 1});
    AT(0x410F4):  // MOVEA.L $4794C,A1
        cyc(20); cpu.a[1] = mem_read32(kGameRastport);
    LIB_CALL(0x410FA, kGraphicsBase, lvo::kSetBPen)
    AT(0x41108):  // MOVEM.L (A7)+,D0/A1
        movem_pop(kD0A1);
    AT(0x4110C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A script's mode 3 is the OS's INVERSVID (4).
// range $41112-$41144
void sys_set_draw_mode() {
    switch (cpu.pc) {
    AT(0x41112):  // MOVEM.L D0/A1,-(A7)
        movem_push(kD0A1);
    AT(0x41116):  // CMPI.W #3,D0
        cyc(8); cmp(3, cpu.d[0], 2);
    AT(0x4111A):  // BNE.S $4111E
        cyc(10); if (cc_ne()) GOTO(0x4111E);
    AT(0x4111C):  // MOVEQ #4,D0
        cyc(4); move_l(4, D{0});
    AT(0x4111E):  // MOVE.B D0,$47AB4
        cyc(16); move_b(D{0}, Mem{kConsoleItext + 2});
    AT(0x41124):  // MOVEA.L $4794C,A1
        cyc(20); cpu.a[1] = mem_read32(kGameRastport);
    LIB_CALL(0x4112A, kGraphicsBase, lvo::kSetDrMd)
    AT(0x41138):  // MOVEM.L (A7)+,D0/A1
        movem_pop(kD0A1);
    AT(0x4113C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// One character at the console cursor: 13 steps a line down, 10 returns to
// column 0, anything else is drawn (after the wrap at column 40) and advances
// the cursor 9 pixels. The game screen's planes follow the displayed buffer.
// range $41162-$4125E
void sys_put_char() {
    constexpr uint16_t saved = 0x0303;  // D0/D1/A0/A1
    switch (cpu.pc) {
    AT(0x41162):  // MOVEM.L D0/D1/A0/A1,-(A7)
        movem_push(saved);
    AT(0x41166):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x41168):  // BSR.W $410EA
        cyc(18); CALL(kSysSetBackPen, 0x4116C);
    AT(0x4116C):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x4116E):  // BSR.W $410C2
        cyc(18); CALL(kSysSetForePen, 0x41172);
    AT(0x41172):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x41174):  // BSR.W $41112
        cyc(18); CALL(kSysSetDrawMode, 0x41178);
    AT(0x41178):  // MOVE.B 3(A7),D0
        cyc(12); move_b(mem_read8(cpu.a[7] + 3), D{0});
    AT(0x4117C):  // CMPI.B #13,D0
        cyc(8); cmp(13, cpu.d[0], 1);
    AT(0x41180):  // BNE.S $4118C
        cyc(10); if (cc_ne()) GOTO(0x4118C);
    AT(0x41182):  // ADDQ.W #8,$47AB0
        cyc(20); add_w(8, Mem{kConsoleY});
    AT(0x41188):  // BRA.W $4122C
        cyc(10); GOTO(0x4122C);
    AT(0x4118C):  // CMPI.B #10,D0
        cyc(8); cmp(10, cpu.d[0], 1);
    AT(0x41190):  // BNE.S $4119C
        cyc(10); if (cc_ne()) GOTO(0x4119C);
    AT(0x41192):  // CLR.W $47AAE
        cyc(20); move_w(0, Mem{kConsoleX});
    AT(0x41198):  // BRA.W $4122C
        cyc(10); GOTO(0x4122C);
    AT(0x4119C):  // MOVE.B D0,$47AC6
        cyc(16); move_b(D{0}, Mem{kConsoleChar});
    AT(0x411A2):  // CMPI.W #360,$47AAE
        cyc(20); cmp(360, mem_read16(kConsoleX), 2);
    AT(0x411AA):  // BNE.S $411CA
        cyc(10); if (cc_ne()) GOTO(0x411CA);
    AT(0x411AC):  // CLR.W $47AAE
        cyc(20); move_w(0, Mem{kConsoleX});
    AT(0x411B2):  // MOVE.W $47AB0,D0
        cyc(16); move_w(mem_read16(kConsoleY), D{0});
    AT(0x411B8):  // CMPI.W #192,D0
        cyc(8); cmp(192, cpu.d[0], 2);
    AT(0x411BC):  // BLT.S $411C2
        cyc(10); if (cc_lt()) GOTO(0x411C2);
    AT(0x411BE):  // MOVE.W #184,D0
        cyc(8); move_w(184, D{0});
    AT(0x411C2):  // ADDQ.W #8,D0
        cyc(4); add_w(8, D{0});
    AT(0x411C4):  // MOVE.W D0,$47AB0
        cyc(16); move_w(D{0}, Mem{kConsoleY});
    AT(0x411CA):  // MOVE.W $47AAE,D0
        cyc(16); move_w(mem_read16(kConsoleX), D{0});
    AT(0x411D0):  // MOVE.W $47AB0,D1
        cyc(16); move_w(mem_read16(kConsoleY), D{1});
    AT(0x411D6):  // ADDQ.W #6,D1
        cyc(4); add_w(6, D{1});
    AT(0x411D8):  // MOVEA.L $4794C,A1
        cyc(20); cpu.a[1] = mem_read32(kGameRastport);
    LIB_CALL(0x411DE, kGraphicsBase, lvo::kMove)
    AT(0x411EC):  // MOVEA.L $4786C,A0
        cyc(20); cpu.a[0] = mem_read32(kFrontPlanes);
    AT(0x411F2):  // MOVEA.L $479AA,A1
        cyc(20); cpu.a[1] = mem_read32(kGameScreen);
    AT(0x411F8):  // MOVE.L (A0)+,$C0(A1)
        cyc(24); move_l(mem_read32(cpu.a[0]), Mem{cpu.a[1] + 0xC0}); cpu.a[0] += 4;
    AT(0x411FC):  // MOVE.L (A0)+,$C4(A1)
        cyc(24); move_l(mem_read32(cpu.a[0]), Mem{cpu.a[1] + 0xC4}); cpu.a[0] += 4;
    AT(0x41200):  // MOVE.L (A0)+,$C8(A1)
        cyc(24); move_l(mem_read32(cpu.a[0]), Mem{cpu.a[1] + 0xC8}); cpu.a[0] += 4;
    AT(0x41204):  // MOVE.L (A0)+,$CC(A1)
        cyc(24); move_l(mem_read32(cpu.a[0]), Mem{cpu.a[1] + 0xCC}); cpu.a[0] += 4;
    AT(0x41208):  // LEA $47AC6,A0
        cyc(12); cpu.a[0] = kConsoleChar;
    AT(0x4120E):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x41210):  // MOVEA.L $4794C,A1
        cyc(20); cpu.a[1] = mem_read32(kGameRastport);
    LIB_CALL(0x41216, kGraphicsBase, lvo::kText)
    AT(0x41224):  // ADDI.W #9,$47AAE
        cyc(24); add_w(9, Mem{kConsoleX});
    AT(0x4122C):  // MOVEM.L (A7)+,D0/D1/A0/A1
        movem_pop(saved);
    AT(0x41230):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $4125E-$4126C
void sys_put_string() {
    switch (cpu.pc) {
    AT(0x4125E):  // MOVE.B (A0)+,D0
        cyc(8); move_b(mem_read8(cpu.a[0]), D{0}); cpu.a[0] += 1;
    AT(0x41260):  // BEQ.S $41268
        cyc(10); if (cc_eq()) GOTO(0x41268);
    AT(0x41262):  // BSR.W $41162
        cyc(18); CALL(kSysPutChar, 0x41266);
    AT(0x41266):  // BRA.S $4125E
        cyc(10); BACK_TO(0x4125E);
    AT(0x41268):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Column D0.w and row D1.w, each limited at its top (39, 24) only.
// range $4126C-$412A2
void sys_set_cursor() {
    switch (cpu.pc) {
    AT(0x4126C):  // MOVEM.L D0/D1,-(A7)
        movem_push(reg_d(0) | reg_d(1));
    AT(0x41270):  // CMPI.W #40,D0
        cyc(8); cmp(40, cpu.d[0], 2);
    AT(0x41274):  // BMI.S $4127A
        cyc(10); if (cc_mi()) GOTO(0x4127A);
    AT(0x41276):  // MOVE.W #39,D0
        cyc(8); move_w(39, D{0});
    AT(0x4127A):  // CMPI.W #25,D1
        cyc(8); cmp(25, cpu.d[1], 2);
    AT(0x4127E):  // BMI.S $41284
        cyc(10); if (cc_mi()) GOTO(0x41284);
    AT(0x41280):  // MOVE.W #24,D1
        cyc(8); move_w(24, D{1});
    AT(0x41284):  // MULU #9,D0
        cyc(74); move_l((cpu.d[0] & 0xFFFF) * 9u, D{0});
    AT(0x41288):  // MOVE.W D0,$47AAE
        cyc(16); move_w(D{0}, Mem{kConsoleX});
    AT(0x4128E):  // LSL.W #3,D1
        cyc(12); lsl_w(3, D{1});
    AT(0x41290):  // MOVE.W D1,$47AB0
        cyc(16); move_w(D{1}, Mem{kConsoleY});
    AT(0x41296):  // MOVEM.L (A7)+,D0/D1
        movem_pop(reg_d(0) | reg_d(1));
    AT(0x4129A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
