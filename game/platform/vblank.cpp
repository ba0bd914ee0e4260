// The level-3 interrupt server: installed over the level-3 autovector at the end
// of the start-up, it counts the 50 Hz tick, restarts pending sound voices on
// channels 3 to 0, runs the per-frame tick and passes on to the vector it
// replaced, which ends the interrupt.
#include "machine/instr.h"
#include "game/platform/platform.h"

namespace {
constexpr uint32_t kLevel3Vector = 0x6C;
}

// range $409FE-$40A56
void sys_install_vblank() {
    switch (cpu.pc) {
    AT(0x409FE):  // CLR.B $47D4E
        cyc(20); move_b(0, Mem{kTickFrames});
    AT(0x40A04):  // CLR.B $47D4F
        cyc(20); move_b(0, Mem{kVblankCount});
    AT(0x40A0A):  // CLR.B $47D4D
        cyc(20); move_b(0, Mem{kVblankByte});
    EXEC_CALL(0x40A10, lvo::kSuperState)
    AT(0x40A1C):  // MOVE.L D0,$47D04
        cyc(20); move_l(D{0}, Mem{kSuperStackSave});
    // The vector is exchanged with every interrupt masked.
    AT(0x40A22):  // MOVE SR,-(A7)
        cyc(14); push_sr();
    AT(0x40A24):  // MOVE #$2700,SR
        cyc(16); move_to_sr(0x2700);
    AT(0x40A28):  // MOVE.L $6C.W,$47868
        cyc(32); move_l(mem_read32(kLevel3Vector), Mem{kSavedLevel3Vector});
    AT(0x40A30):  // MOVE.L #$40A94,$6C.W
        cyc(24); move_l(kSysVblankServer, Mem{kLevel3Vector});
    AT(0x40A38):  // MOVE (A7)+,SR
        cyc(16); pop_sr();
    AT(0x40A3A):  // MOVE.L $47D04,D0
        cyc(20); move_l(mem_read32(kSuperStackSave), D{0});
    EXEC_CALL(0x40A40, lvo::kUserState)
    AT(0x40A4C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $40A56-$40A94
void sys_remove_vblank() {
    switch (cpu.pc) {
    EXEC_CALL(0x40A56, lvo::kSuperState)
    AT(0x40A62):  // MOVE.L D0,$47D04
        cyc(20); move_l(D{0}, Mem{kSuperStackSave});
    AT(0x40A68):  // MOVE SR,-(A7)
        cyc(14); push_sr();
    AT(0x40A6A):  // MOVE #$2700,SR
        cyc(16); move_to_sr(0x2700);
    AT(0x40A6E):  // MOVE.L $47868,$6C.W
        cyc(32); move_l(mem_read32(kSavedLevel3Vector), Mem{kLevel3Vector});
    AT(0x40A76):  // MOVE (A7)+,SR
        cyc(16); pop_sr();
    AT(0x40A78):  // MOVE.L $47D04,D0
        cyc(20); move_l(mem_read32(kSuperStackSave), D{0});
    EXEC_CALL(0x40A7E, lvo::kUserState)
    AT(0x40A8A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Entered through the level-3 autovector on the interrupt's exception frame.
// range $40A94-$40ABC
void sys_vblank_server() {
    constexpr uint16_t all = 0x7FFF;  // D0-D7/A0-A6
    switch (cpu.pc) {
    AT(0x40A94):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(all);
    AT(0x40A98):  // ADDQ.W #1,$47AAC
        cyc(20); add_w(1, Mem{kTickCount});
    AT(0x40A9E):  // MOVEQ #3,D3
        cyc(4); move_l(3, D{3});
    AT(0x40AA0):  // BSR.W $40ABC
        cyc(18); CALL(kSndVoiceRestart, 0x40AA4);
    AT(0x40AA4):  // DBF D3,$40AA0
        cyc(10); if (dbf(D{3})) BACK_TO(0x40AA0);
    AT(0x40AA8):  // JSR $4760E
        cyc(28); CALL(kSndFrameTick, 0x40AAE);
    AT(0x40AAE):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(all);
    // Into the previous handler with the stack as the interrupt left it.
    AT(0x40AB2):  // MOVE.L $47868,-(A7)
        cyc(28); push_l(mem_read32(kSavedLevel3Vector));
    AT(0x40AB8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
