// The file layer: the game's one current file in file_handle, the choice of
// the open by the mode bits, and the error policy: every failure a dos wrapper
// reports goes to the fatal error trap with its code. A short read or write is
// no failure.
//
// A file still open when another is opened is closed first, so that no host
// file is left open behind a lost handle; a close leaves file_handle at 0 (no
// current file), so a closed handle is never closed twice.
#include "game/scripts/files.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kFileOpen == 0x474AE && kFileOpenEnd == 0x47528);
static_assert(kFileExists == 0x47528 && kFileExistsEnd == 0x47538);
static_assert(kFileClose == 0x47538 && kFileCloseEnd == 0x4755E);
static_assert(kFileOpenNew == 0x4755E && kFileOpenNewEnd == 0x47584);
static_assert(kFileOpenOld == 0x47584 && kFileOpenOldEnd == 0x475C2);
static_assert(kFileRead == 0x475C2 && kFileReadEnd == 0x475E8);
static_assert(kFileWrite == 0x475E8 && kFileWriteEnd == 0x4760E);

namespace {
constexpr uint16_t kAll = 0x7FFF;
}

// Mode bit 8: a missing file takes the open of a new file. Bit 9: a missing
// file the same, an existing one the open of an old file. Otherwise the plain
// open (code 1 on failure), with the hook for handles that carry bit 10.
// range $474AE-$47528
void file_open() {
    switch (cpu.pc) {
    AT(0x474AE):  // MOVE.L D2,-(A7)
        cyc(12); push_l(D{2});
    AT(0x474B0):  // MOVE.L D0,-(A7)
        cyc(12); push_l(D{0});
    AT(0x474B2):  // MOVE.L $47C68,D0
        cyc(16); move_l(mem_read32(kFileHandle), D{0});
    AT(0x474B8):  // BLE.S $474C6
        if (cc_le()) { cyc(10); GOTO(0x474C6); }
        cyc(8);
    AT(0x474BA):  // JSR $4154E
        cyc(20); CALL(kFileDosClose, 0x474C0);
    AT(0x474C0):  // CLR.L $47C68
        cyc(28); m68k_flags_logic(0, 4); mem_write32(kFileHandle, 0);
    AT(0x474C6):  // MOVE.L (A7)+,D0
        cyc(12); move_l(m68k_pop32(), D{0});
    AT(0x474C8):  // BTST #8,D0
        cyc(10); btst(8, cpu.d[0]);
    AT(0x474CC):  // BEQ.S $474D2
        if (cc_eq()) { cyc(10); GOTO(0x474D2); }
        cyc(8);
    AT(0x474CE):  // BSR.S $47528
        cyc(18); CALL(kFileExists, 0x474D0);
    AT(0x474D0):  // BNE.S $47506
        if (cc_ne()) { cyc(10); GOTO(0x47506); }
        cyc(8);
    AT(0x474D2):  // BTST #9,D0
        cyc(10); btst(9, cpu.d[0]);
    AT(0x474D6):  // BEQ.S $474E4
        if (cc_eq()) { cyc(10); GOTO(0x474E4); }
        cyc(8);
    AT(0x474D8):  // BSR.S $47528
        cyc(18); CALL(kFileExists, 0x474DA);
    AT(0x474DA):  // BNE.S $47506
        if (cc_ne()) { cyc(10); GOTO(0x47506); }
        cyc(8);
    AT(0x474DC):  // BSR.W $47584
        cyc(18); CALL(kFileOpenOld, 0x474E0);
    AT(0x474E0):  // MOVE.L (A7)+,D2
        cyc(12); move_l(m68k_pop32(), D{2});
    AT(0x474E2):  // RTS
        cyc(16); RTS();
    AT(0x474E4):  // JSR $414CE
        cyc(20); CALL(kFileDosOpen, 0x474EA);
    AT(0x474EA):  // MOVE.L D0,$47C68
        cyc(20); move_l(D{0}, Mem{kFileHandle});
    AT(0x474F0):  // BMI.S $4750E
        if (cc_mi()) { cyc(10); GOTO(0x4750E); }
        cyc(8);
    AT(0x474F2):  // BTST #10,D0
        cyc(10); btst(10, cpu.d[0]);
    AT(0x474F6):  // BEQ.S $47502
        if (cc_eq()) { cyc(10); GOTO(0x47502); }
        cyc(8);
    AT(0x474F8):  // JSR $414FE
        cyc(20); CALL(kFileDosOpenHook, 0x474FE);
    AT(0x474FE):  // TST.L D0
        cyc(4); tst(cpu.d[0], 4);
    AT(0x47500):  // BMI.S $4750E
        if (cc_mi()) { cyc(10); GOTO(0x4750E); }
        cyc(8);
    AT(0x47502):  // MOVE.L (A7)+,D2
        cyc(12); move_l(m68k_pop32(), D{2});
    AT(0x47504):  // RTS
        cyc(16); RTS();
    AT(0x47506):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x47508):  // BSR.S $4755E
        cyc(18); CALL(kFileOpenNew, 0x4750A);
    AT(0x4750A):  // MOVE.L (A7)+,D2
        cyc(12); move_l(m68k_pop32(), D{2});
    AT(0x4750C):  // RTS
        cyc(16); RTS();
    AT(0x4750E):  // MOVE.W #1,D0
        cyc(8); move_w(1, D{0});
    AT(0x47512):  // JSR $47848
        cyc(20); CALL(kResFatalError, 0x47518);
    AT(0x47518):  // MOVE.L (A7)+,D2 (never reached: the trap does not return)
        cyc(12); move_l(m68k_pop32(), D{2});
    AT(0x4751A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Z set when the file exists; D0 kept (MOVEM leaves the flags).
// range $47528-$47538
void file_exists() {
    switch (cpu.pc) {
    AT(0x47528):  // MOVE.L D0,-(A7)
        cyc(12); push_l(D{0});
    AT(0x4752A):  // JSR $41502
        cyc(20); CALL(kFileDosExists, 0x47530);
    AT(0x47530):  // MOVEM.L (A7)+,D0
        movem_pop(reg_d(0));
    AT(0x47534):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Closes the current file; code 14 when the close fails.
// range $47538-$4755E
void file_close() {
    switch (cpu.pc) {
    AT(0x47538):  // MOVE.L D0,-(A7)
        cyc(12); push_l(D{0});
    AT(0x4753A):  // MOVE.L $47C68,D0
        cyc(16); move_l(mem_read32(kFileHandle), D{0});
    AT(0x47540):  // JSR $4154E
        cyc(20); CALL(kFileDosClose, 0x47546);
    AT(0x47546):  // CLR.L $47C68
        cyc(28); m68k_flags_logic(0, 4); mem_write32(kFileHandle, 0);
    AT(0x4754C):  // TST.L D0
        cyc(4); tst(cpu.d[0], 4);
    AT(0x4754E):  // BMI.S $47554
        if (cc_mi()) { cyc(10); GOTO(0x47554); }
        cyc(8);
    AT(0x47550):  // MOVE.L (A7)+,D0
        cyc(12); move_l(m68k_pop32(), D{0});
    AT(0x47552):  // RTS
        cyc(16); RTS();
    AT(0x47554):  // MOVE.W #14,D0
        cyc(8); move_w(14, D{0});
    AT(0x47558):  // JSR $47848
        cyc(20); CALL_OUT(kResFatalError, 0x4755E);
    BAD_ENTRY();
    }
}

// Opens through the alias of the plain open; code 8 on failure.
// range $4755E-$47584
void file_open_new() {
    switch (cpu.pc) {
    AT(0x4755E):  // MOVE.L D0,-(A7)
        cyc(12); push_l(D{0});
    AT(0x47560):  // JSR $415CE
        cyc(20); CALL(kFileDosOpenAlias, 0x47566);
    AT(0x47566):  // MOVE.L D0,$47C68
        cyc(20); move_l(D{0}, Mem{kFileHandle});
    AT(0x4756C):  // BMI.S $47572
        if (cc_mi()) { cyc(10); GOTO(0x47572); }
        cyc(8);
    AT(0x4756E):  // MOVE.L (A7)+,D0
        cyc(12); move_l(m68k_pop32(), D{0});
    AT(0x47570):  // RTS
        cyc(16); RTS();
    AT(0x47572):  // MOVE.W #8,D0
        cyc(8); move_w(8, D{0});
    AT(0x47576):  // JSR $47848
        cyc(20); CALL_OUT(kResFatalError, 0x4757C);
    BAD_ENTRY();
    }
}

// Two entries: the open of an old file (code 8 on failure) and the delete
// (code 9 on failure).
// range $47584-$475C2
void file_open_old_or_delete() {
    switch (cpu.pc) {
    AT(0x47584):  // MOVE.L D0,-(A7)
        cyc(12); push_l(D{0});
    AT(0x47586):  // JSR $415CE
        cyc(20); CALL(kFileDosOpenAlias, 0x4758C);
    AT(0x4758C):  // MOVE.L D0,$47C68
        cyc(20); move_l(D{0}, Mem{kFileHandle});
    AT(0x47592):  // BMI.S $47598
        if (cc_mi()) { cyc(10); GOTO(0x47598); }
        cyc(8);
    AT(0x47594):  // MOVE.L (A7)+,D0
        cyc(12); move_l(m68k_pop32(), D{0});
    AT(0x47596):  // RTS
        cyc(16); RTS();
    AT(0x47598):  // MOVE.W #8,D0
        cyc(8); move_w(8, D{0});
    AT(0x4759C):  // JSR $47848
        cyc(20); CALL_OUT(kResFatalError, 0x475A2);
    AT(0x475AA):  // JSR $41602
        cyc(20); CALL(kFileDosDelete, 0x475B0);
    AT(0x475B0):  // TST.L D0
        cyc(4); tst(cpu.d[0], 4);
    AT(0x475B2):  // BMI.S $475B6
        if (cc_mi()) { cyc(10); GOTO(0x475B6); }
        cyc(8);
    AT(0x475B4):  // RTS
        cyc(16); RTS();
    AT(0x475B6):  // MOVE.W #9,D0
        cyc(8); move_w(9, D{0});
    AT(0x475BA):  // JSR $47848
        cyc(20); CALL_OUT(kResFatalError, 0x475C0);
    BAD_ENTRY();
    }
}

// Reads D1 bytes of the current file to A1; code 13 when the read fails.
// range $475C2-$475E8
void file_read() {
    switch (cpu.pc) {
    AT(0x475C2):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(kAll);
    AT(0x475C6):  // MOVE.L $47C68,D0
        cyc(16); move_l(mem_read32(kFileHandle), D{0});
    AT(0x475CC):  // JSR $41620
        cyc(20); CALL(kFileDosRead, 0x475D2);
    AT(0x475D2):  // TST.L D0
        cyc(4); tst(cpu.d[0], 4);
    AT(0x475D4):  // MOVEM.L (A7)+,D0-D7/A0-A6 (the flags stay)
        movem_pop(kAll);
    AT(0x475D8):  // BMI.S $475DC
        if (cc_mi()) { cyc(10); GOTO(0x475DC); }
        cyc(8);
    AT(0x475DA):  // RTS
        cyc(16); RTS();
    AT(0x475DC):  // MOVE.W #13,D0
        cyc(8); move_w(13, D{0});
    AT(0x475E0):  // JSR $47848
        cyc(20); CALL_OUT(kResFatalError, 0x475E6);
    BAD_ENTRY();
    }
}

// Writes D1 bytes from A1 to the current file; code 7 when the write fails.
// range $475E8-$4760E
void file_write() {
    switch (cpu.pc) {
    AT(0x475E8):  // MOVE.L D0,-(A7)
        cyc(12); push_l(D{0});
    AT(0x475EA):  // MOVE.L $47C68,D0
        cyc(16); move_l(mem_read32(kFileHandle), D{0});
    AT(0x475F0):  // JSR $41642
        cyc(20); CALL(kFileDosWrite, 0x475F6);
    AT(0x475F6):  // TST.L D0
        cyc(4); tst(cpu.d[0], 4);
    AT(0x475F8):  // BMI.S $475FE
        if (cc_mi()) { cyc(10); GOTO(0x475FE); }
        cyc(8);
    AT(0x475FA):  // MOVE.L (A7)+,D0
        cyc(12); move_l(m68k_pop32(), D{0});
    AT(0x475FC):  // RTS
        cyc(16); RTS();
    AT(0x475FE):  // MOVE.W #7,D0
        cyc(8); move_w(7, D{0});
    AT(0x47602):  // JSR $47848
        cyc(20); CALL_OUT(kResFatalError, 0x47608);
    BAD_ENTRY();
    }
}
