// The mouse cursor's statements: show and hide it, read the mouse, choose its
// image and move it. The cursor is one sprite node placed by its top-left
// screen pixel; the frame draws it (the cursor step of scene_render_frame).
#include "game/platform/platform.h"
#include "game/scene/compositor.h"
#include "machine/instr.h"

using namespace frame;

// Each routine starts where the address plan puts it.
static_assert(kOpShowCursor == 0x49816 && kOpShowCursorEnd == 0x49836);
static_assert(kOpHideCursor == 0x49836 && kOpHideCursorEnd == 0x49856);
static_assert(kOpReadMouse == 0x49856 && kOpReadMouseEnd == 0x49896);
static_assert(kOpSetCursorImage == 0x49896 && kOpSetCursorImageEnd == 0x498D6);
static_assert(kOpMoveCursor == 0x498D6 && kOpMoveCursorEnd == 0x49916);

namespace {
// MOVEA.L sprite_pool,A1 / MOVE.W cursor_node,D0 / LEA 0(A1,D0.W),A0: the cursor node.
#define CURSOR_NODE(pc)                                                                   \
    AT(pc) : cyc(20); cpu.a[1] = mem_read32(kSpritePool);                                 \
    AT_ALSO(pc + 6) cyc(16); move_w(mem_read16(kCursorNode), D{0});                       \
    AT_ALSO(pc + 12) cyc(12); cpu.a[0] = cpu.a[1] + sext16(cpu.d[0]);
}  // namespace

// $84: an inactive, new or erase cursor becomes new; drawn and changed stay.
// range $49816-$49836
void op_show_cursor() {
    switch (cpu.pc) {
    CURSOR_NODE(0x49816)  // MOVEA.L sprite_pool,A1 / MOVE.W cursor_node,D0 / LEA 0(A1,D0.W),A0
    AT(0x49826):  // MOVE.B (A0),D0
        cyc(8); move_b(mem_read8(cpu.a[0] + kNodeState), D{0});
    AT(0x49828):  // BEQ.S return
        cyc(10); if (cc_eq()) GOTO(0x49834);
    AT(0x4982A):  // CMPI.B #2,D0
        cyc(8); cmp(2, cpu.d[0], 1);
    AT(0x4982E):  // BEQ.S return
        cyc(10); if (cc_eq()) GOTO(0x49834);
    AT(0x49830):  // MOVE.B #$FF,(A0)
        cyc(12); move_b(0xFF, Mem{cpu.a[0] + kNodeState});
    AT(0x49834):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $85: a drawn, erase or changed cursor is to be erased; a new one becomes inactive.
// range $49836-$49856
void op_hide_cursor() {
    switch (cpu.pc) {
    CURSOR_NODE(0x49836)  // MOVEA.L sprite_pool,A1 / MOVE.W cursor_node,D0 / LEA 0(A1,D0.W),A0
    AT(0x49846):  // TST.B (A0)
        cyc(8); tst(mem_read8(cpu.a[0] + kNodeState), 1);
    AT(0x49848):  // BMI.S inactive
        cyc(10); if (cc_mi()) GOTO(0x49850);
    AT(0x4984A):  // MOVE.B #1,(A0)
        cyc(12); move_b(1, Mem{cpu.a[0] + kNodeState});
    AT(0x4984E):  // RTS
        cyc(16); RTS();
    AT(0x49850):  // MOVE.B #$FE,(A0)
        cyc(12); move_b(0xFE, Mem{cpu.a[0] + kNodeState});
    AT(0x49854):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $86 V V V: the mouse x, y and buttons stored in turn.
// range $49856-$49896
void op_read_mouse() {
    switch (cpu.pc) {
    AT(0x49856):  // JSR sys_read_mouse
        cyc(20); CALL(kSysReadMouse, 0x4985C);
    AT(0x4985C):  // MOVEM.L D1-D2,-(A7)
        movem_push(reg_d(1) | reg_d(2));
    AT(0x49860):  // MOVE.W D0,D7
        cyc(4); move_w(D{0}, D{7});
    AT(0x49862):  // BSR.W vm_store_result
        cyc(18); CALL(kVmStoreResult, 0x49866);
    AT(0x49866):  // MOVEM.L (A7)+,D1-D2
        movem_pop(reg_d(1) | reg_d(2));
    AT(0x4986A):  // MOVE.W D1,D7
        cyc(4); move_w(D{1}, D{7});
    AT(0x4986C):  // MOVE.L D2,-(A7)
        cyc(12); push_l(D{2});
    AT(0x4986E):  // BSR.W vm_store_result
        cyc(18); CALL(kVmStoreResult, 0x49872);
    AT(0x49872):  // MOVE.L (A7)+,D7
        cyc(12); move_l(m68k_pop32(), D{7});
    AT(0x49874):  // BRA.W vm_store_result
        cyc(10); JUMP(kVmStoreResult);
    BAD_ENTRY();
    }
}

// $87 E: image E of the object's own script as the cursor, when it is a
// masked four-plane image; the wanted place goes back to the drawn one.
// range $49896-$498D6
void op_set_cursor_image() {
    switch (cpu.pc) {
    AT(0x49896):  // CLR.B use_main_resources
        cyc(20); mem_write8(kUseMainResources, 0); m68k_flags_logic(0, 1);
    AT(0x4989C):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x498A0);
    AT(0x498A0):  // BSR.W scene_image_lookup
        cyc(18); CALL(kSceneImageLookup, 0x498A4);
    AT(0x498A4):  // TST.B (A0)  (the kind)
        cyc(8); tst(mem_read8(cpu.a[0]), 1);
    AT(0x498A6):  // BNE.S return
        cyc(10); if (cc_ne()) GOTO(0x498D2);
    CURSOR_NODE(0x498A8)  // MOVEA.L sprite_pool,A1 / MOVE.W cursor_node,D0 / LEA 0(A1,D0.W),A0
    AT(0x498B8):  // MOVE.L D2,$12(A0)
        cyc(16); move_l(D{2}, Mem{cpu.a[0] + kNodeImage});
    AT(0x498BC):  // MOVE.B #1,cursor_enabled
        cyc(20); move_b(1, Mem{kCursorEnabled});
    AT(0x498C4):  // MOVE.L $C(A0),$16(A0)
        cyc(24); move_l(mem_read32(cpu.a[0] + kNodeDrawnX), Mem{cpu.a[0] + kNodeX});
    AT(0x498CA):  // TST.B (A0)
        cyc(8); tst(mem_read8(cpu.a[0] + kNodeState), 1);
    AT(0x498CC):  // BMI.S return
        cyc(10); if (cc_mi()) GOTO(0x498D2);
    AT(0x498CE):  // MOVE.B #2,(A0)
        cyc(12); move_b(2, Mem{cpu.a[0] + kNodeState});
    AT(0x498D2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $88 E E: the wanted place := (x, y) unless it is the drawn place.
// range $498D6-$49916
void op_move_cursor() {
    switch (cpu.pc) {
    AT(0x498D6):  // BSR.W vm_eval_item
        cyc(18); CALL(kVmEvalItem, 0x498DA);
    AT(0x498DA):  // BSR.W vm_eval_second
        cyc(18); CALL(kVmEvalSecond, 0x498DE);
    CURSOR_NODE(0x498DE)  // MOVEA.L sprite_pool,A1 / MOVE.W cursor_node,D0 / LEA 0(A1,D0.W),A0
    AT(0x498EE):  // CMP.W $C(A0),D7
        cyc(12); cmp(mem_read16(cpu.a[0] + kNodeDrawnX), cpu.d[7], 2);
    AT(0x498F2):  // BNE.S move
        cyc(10); if (cc_ne()) GOTO(0x498FA);
    AT(0x498F4):  // CMP.W $E(A0),D6
        cyc(12); cmp(mem_read16(cpu.a[0] + kNodeDrawnX + 2), cpu.d[6], 2);
    AT(0x498F8):  // BEQ.S return
        cyc(10); if (cc_eq()) GOTO(0x4990A);
    AT(0x498FA):  // MOVE.W D7,$16(A0)
        cyc(12); move_w(D{7}, Mem{cpu.a[0] + kNodeX});
    AT(0x498FE):  // MOVE.W D6,$18(A0)
        cyc(12); move_w(D{6}, Mem{cpu.a[0] + kNodeX + 2});
    AT(0x49902):  // TST.B (A0)
        cyc(8); tst(mem_read8(cpu.a[0] + kNodeState), 1);
    AT(0x49904):  // BMI.S return
        cyc(10); if (cc_mi()) GOTO(0x4990A);
    AT(0x49906):  // MOVE.B #2,(A0)
        cyc(12); move_b(2, Mem{cpu.a[0] + kNodeState});
    AT(0x4990A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
