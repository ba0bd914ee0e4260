// The dos wrappers: each puts its arguments into the registers of one dos call,
// makes the call through dos_base and answers a negative D0 for a failure. The
// write wrapper first waits until the save disk in DF0: can be written, asking
// the player to unprotect it; the close wrapper, after a file has been written,
// opens and closes the noise sample's file and waits 400 ticks so that the
// drive has finished. The prompt borrows the top 18 lines of the picture.
#include "game/platform/platform.h"
#include "game/scripts/files.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kFileDosOpen == 0x414CE && kFileDosOpenEnd == 0x414FE);
static_assert(kFileDosOpenHook == 0x414FE && kFileDosOpenHookEnd == 0x41502);
static_assert(kFileDosExists == 0x41502 && kFileDosExistsEnd == 0x4154E);
static_assert(kFileDosClose == 0x4154E && kFileDosCloseEnd == 0x415CE);
static_assert(kFileDosOpenAlias == 0x415CE && kFileDosOpenAliasEnd == 0x415D2);
static_assert(kFileDosCreate == 0x415D2 && kFileDosCreateEnd == 0x41602);
static_assert(kFileDosDelete == 0x41602 && kFileDosDeleteEnd == 0x41620);
static_assert(kFileDosRead == 0x41620 && kFileDosReadEnd == 0x41642);
static_assert(kFileDosWrite == 0x41642 && kFileDosWriteEnd == 0x41672);
static_assert(kFileWaitWritable == 0x41672 && kFileWaitWritableEnd == 0x41732);
static_assert(kFileSavePromptArea == 0x417C0 && kFileSavePromptAreaEnd == 0x4180E);
static_assert(kFileRestorePromptArea == 0x4180E && kFileRestorePromptAreaEnd == 0x41848);

namespace {
constexpr uint16_t kD1D2A0A1 = reg_d(1) | reg_d(2) | reg_a(0) | reg_a(1);
constexpr uint16_t kD0D1D2A0A1 = reg_d(0) | kD1D2A0A1;
constexpr uint16_t kD1A1 = reg_d(1) | reg_a(1);
constexpr uint16_t kD2D3 = reg_d(2) | reg_d(3);
constexpr uint16_t kAll = 0x7FFF;
constexpr uint16_t kD0A0A6 = reg_d(0) | 0x7F00;

// MOVEM.L (A0),A1-A5: the five plane pointers of a PlaneTable.
void load_plane_pointers() {
    cyc(12 + 8 * 5);
    for (int n = 0; n < 5; ++n) cpu.a[1 + n] = mem_read32(cpu.a[0] + 4 * static_cast<uint32_t>(n));
}
}  // namespace

// Open with read-write access; -1 instead of a zero answer.
// range $414CE-$414FE
void file_dos_open() {
    switch (cpu.pc) {
    AT(0x414CE):  // MOVEM.L D1/D2/A0/A1,-(A7)
        movem_push(kD1D2A0A1);
    AT(0x414D2):  // MOVE.L A0,D1
        cyc(4); move_l(A{0}, D{1});
    AT(0x414D4):  // MOVE.L #1004,D2
        cyc(12); move_l(kModeReadWrite, D{2});
    LIB_CALL(0x414DA, kDosBase, dos_lvo::kOpen)
    AT(0x414E8):  // TST.L D0
        cyc(4); tst(cpu.d[0], 4);
    AT(0x414EA):  // BNE.S $414EE
        if (cc_ne()) { cyc(10); GOTO(0x414EE); }
        cyc(8);
    AT(0x414EC):  // MOVEQ #-1,D0
        cyc(4); move_l(0xFFFFFFFFu, D{0});
    AT(0x414EE):  // MOVEM.L (A7)+,D1/D2/A0/A1
        movem_pop(kD1D2A0A1);
    AT(0x414F2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Handles of this system never ask for it; answers 0.
// range $414FE-$41502
void file_dos_open_hook() {
    switch (cpu.pc) {
    AT(0x414FE):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x41500):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Z set when the name can be locked (it exists); Z clear and N set when not.
// range $41502-$4154E
void file_dos_exists() {
    switch (cpu.pc) {
    AT(0x41502):  // MOVEM.L D0-D2/A0/A1,-(A7)
        movem_push(kD0D1D2A0A1);
    AT(0x41506):  // MOVE.L A0,D1
        cyc(4); move_l(A{0}, D{1});
    AT(0x41508):  // MOVEQ #-2,D2
        cyc(4); move_l(0xFFFFFFFEu, D{2});
    LIB_CALL(0x4150A, kDosBase, dos_lvo::kLock)
    AT(0x41518):  // TST.L D0
        cyc(4); tst(cpu.d[0], 4);
    AT(0x4151A):  // BEQ.S $41530
        if (cc_eq()) { cyc(10); GOTO(0x41530); }
        cyc(8);
    AT(0x4151C):  // MOVE.L D0,D1
        cyc(4); move_l(D{0}, D{1});
    LIB_CALL(0x4151E, kDosBase, dos_lvo::kUnLock)
    AT(0x4152C):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x4152E):  // BRA.S $41532
        cyc(10); GOTO(0x41532);
    AT(0x41530):  // MOVEQ #-1,D0
        cyc(4); move_l(0xFFFFFFFFu, D{0});
    AT(0x41532):  // MOVEM.L (A7)+,D0-D2/A0/A1 (the flags stay)
        movem_pop(kD0D1D2A0A1);
    AT(0x41536):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Close; after a write also open and close the noise sample's file and wait
// 400 ticks, then clear the written mark.
// range $4154E-$415CE
void file_dos_close() {
    switch (cpu.pc) {
    AT(0x4154E):  // MOVEM.L D1/A1,-(A7)
        movem_push(kD1A1);
    AT(0x41552):  // MOVE.L D0,D1
        cyc(4); move_l(D{0}, D{1});
    LIB_CALL(0x41554, kDosBase, dos_lvo::kClose)
    AT(0x41562):  // TST.L D0
        cyc(4); tst(cpu.d[0], 4);
    AT(0x41564):  // BEQ.S $4156A
        if (cc_eq()) { cyc(10); GOTO(0x4156A); }
        cyc(8);
    AT(0x41566):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x41568):  // BRA.S $4156C
        cyc(10); GOTO(0x4156C);
    AT(0x4156A):  // MOVEQ #-1,D0
        cyc(4); move_l(0xFFFFFFFFu, D{0});
    AT(0x4156C):  // TST.B $47AAA
        cyc(16); tst(mem_read8(kDiskWritten), 1);
    AT(0x41572):  // BEQ.S $415B8
        if (cc_eq()) { cyc(10); GOTO(0x415B8); }
        cyc(8);
    AT(0x41574):  // MOVE.L D0,-(A7)
        cyc(12); push_l(D{0});
    AT(0x41576):  // MOVE.L #$409A0,D1
        cyc(12); move_l(kNoiseFileName, D{1});
    AT(0x4157C):  // MOVE.L #1004,D2
        cyc(12); move_l(kModeReadWrite, D{2});
    LIB_CALL(0x41582, kDosBase, dos_lvo::kOpen)
    AT(0x41590):  // MOVE.L D0,D1
        cyc(4); move_l(D{0}, D{1});
    LIB_CALL(0x41592, kDosBase, dos_lvo::kClose)
    AT(0x415A0):  // CLR.W $47AAC
        cyc(20); m68k_flags_logic(0, 2); mem_write16(kTickCount, 0);
    AT(0x415A6):  // CMPI.W #400,$47AAC
        cyc(20); cmp(kFlushTicks, mem_read16(kTickCount), 2);
    AT(0x415AE):  // BNE.S $415A6
        if (cc_ne()) { cyc(10); BACK_TO(0x415A6); }
        cyc(8);
    AT(0x415B0):  // CLR.B $47AAA
        cyc(20); m68k_flags_logic(0, 1); mem_write8(kDiskWritten, 0);
    AT(0x415B6):  // MOVE.L (A7)+,D0
        cyc(12); move_l(m68k_pop32(), D{0});
    AT(0x415B8):  // MOVEM.L (A7)+,D1/A1
        movem_pop(kD1A1);
    AT(0x415BC):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $415CE-$415D2
void file_dos_open_alias() {
    switch (cpu.pc) {
    AT(0x415CE):  // BRA.W $414CE
        cyc(10); JUMP(kFileDosOpen);
    BAD_ENTRY();
    }
}

// Open creating or emptying the file. Nothing calls it.
// range $415D2-$41602
void file_dos_create() {
    switch (cpu.pc) {
    AT(0x415D2):  // MOVEM.L D1/D2/A0/A1,-(A7)
        movem_push(kD1D2A0A1);
    AT(0x415D6):  // MOVE.L A0,D1
        cyc(4); move_l(A{0}, D{1});
    AT(0x415D8):  // MOVE.L #1006,D2
        cyc(12); move_l(kModeNewFile, D{2});
    LIB_CALL(0x415DE, kDosBase, dos_lvo::kOpen)
    AT(0x415EC):  // TST.L D0
        cyc(4); tst(cpu.d[0], 4);
    AT(0x415EE):  // BNE.S $415F2
        if (cc_ne()) { cyc(10); GOTO(0x415F2); }
        cyc(8);
    AT(0x415F0):  // MOVEQ #-1,D0
        cyc(4); move_l(0xFFFFFFFFu, D{0});
    AT(0x415F2):  // MOVEM.L (A7)+,D1/D2/A0/A1
        movem_pop(kD1D2A0A1);
    AT(0x415F6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// 0 when the file was deleted, -1 when not.
// range $41602-$41620
void file_dos_delete() {
    switch (cpu.pc) {
    AT(0x41602):  // MOVE.L D1,-(A7)
        cyc(12); push_l(D{1});
    AT(0x41604):  // MOVE.L A0,D1
        cyc(4); move_l(A{0}, D{1});
    LIB_CALL(0x41606, kDosBase, dos_lvo::kDeleteFile)
    AT(0x41614):  // TST.L D0
        cyc(4); tst(cpu.d[0], 4);
    AT(0x41616):  // SEQ D0
        cyc(cc_eq() ? 6 : 4); set_byte(cpu.d[0], cc_eq() ? 0xFF : 0);
    AT(0x41618):  // EXT.W D0
        cyc(4); move_w(sext8(cpu.d[0]), D{0});
    AT(0x4161A):  // EXT.L D0
        cyc(4); move_l(sext16(cpu.d[0]), D{0});
    AT(0x4161C):  // MOVE.L (A7)+,D1
        cyc(12); move_l(m68k_pop32(), D{1});
    AT(0x4161E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// D0 = Read's answer; D1 = the handle.
// range $41620-$41642
void file_dos_read() {
    switch (cpu.pc) {
    AT(0x41620):  // MOVEM.L D2/D3,-(A7)
        movem_push(kD2D3);
    AT(0x41624):  // MOVE.L D1,D3
        cyc(4); move_l(D{1}, D{3});
    AT(0x41626):  // MOVE.L D0,D1
        cyc(4); move_l(D{0}, D{1});
    AT(0x41628):  // MOVE.L A1,D2
        cyc(4); move_l(A{1}, D{2});
    LIB_CALL(0x4162A, kDosBase, dos_lvo::kRead)
    AT(0x41638):  // MOVEM.L (A7)+,D2/D3
        movem_pop(kD2D3);
    AT(0x4163C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Waits for a writable disk, writes, and marks that a write happened.
// range $41642-$41672
void file_dos_write() {
    switch (cpu.pc) {
    AT(0x41642):  // BSR.S $41672
        cyc(18); CALL(kFileWaitWritable, 0x41644);
    AT(0x41644):  // MOVEM.L D2/D3,-(A7)
        movem_push(kD2D3);
    AT(0x41648):  // MOVE.L D1,D3
        cyc(4); move_l(D{1}, D{3});
    AT(0x4164A):  // MOVE.L D0,D1
        cyc(4); move_l(D{0}, D{1});
    AT(0x4164C):  // MOVE.L A1,D2
        cyc(4); move_l(A{1}, D{2});
    LIB_CALL(0x4164E, kDosBase, dos_lvo::kWrite)
    AT(0x4165C):  // MOVE.B #1,$47AAA
        cyc(20); move_b(1, Mem{kDiskWritten});
    AT(0x41664):  // MOVEM.L (A7)+,D2/D3
        movem_pop(kD2D3);
    AT(0x41668):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Polls DF0: until a disk is in and writable; a protected disk brings up the
// prompt, waits for Return and then 400 ticks before the drive is asked again.
// range $41672-$41732
void file_wait_writable() {
    switch (cpu.pc) {
    AT(0x41672):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(kAll);
    AT(0x41676):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x41678):  // BSR.W $41866
        cyc(18); CALL(kFileDriveInfo, 0x4167C);
    AT(0x4167C):  // TST.L $41924
        cyc(20); tst(mem_read32(kDiskInUse), 4);
    AT(0x41682):  // BEQ.S $41676
        if (cc_eq()) { cyc(10); BACK_TO(0x41676); }
        cyc(8);
    AT(0x41684):  // CMPI.L #-1,$4191C
        cyc(28); cmp(0xFFFFFFFFu, mem_read32(kDiskType), 4);
    AT(0x4168E):  // BEQ.S $41676
        if (cc_eq()) { cyc(10); BACK_TO(0x41676); }
        cyc(8);
    AT(0x41690):  // MOVE.L $4190C,D0
        cyc(20); move_l(mem_read32(kDiskState), D{0});
    AT(0x41696):  // CMPI.L #$52,D0
        cyc(14); cmp(0x52, cpu.d[0], 4);
    AT(0x4169C):  // BEQ.S $4171A
        if (cc_eq()) { cyc(10); GOTO(0x4171A); }
        cyc(8);
    AT(0x4169E):  // CMPI.L #$51,D0
        cyc(14); cmp(0x51, cpu.d[0], 4);
    AT(0x416A4):  // BEQ.S $4171A
        if (cc_eq()) { cyc(10); GOTO(0x4171A); }
        cyc(8);
    AT(0x416A6):  // BSR.W $417C0
        cyc(18); CALL(kFileSavePromptArea, 0x416AA);
    AT(0x416AA):  // MOVEQ #15,D0
        cyc(4); move_l(15, D{0});
    AT(0x416AC):  // BSR.W $410C2
        cyc(18); CALL(kSysSetForePen, 0x416B0);
    AT(0x416B0):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x416B2):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x416B4):  // BSR.W $4126C
        cyc(18); CALL(kSysSetCursor, 0x416B8);
    AT(0x416B8):  // LEA $41732,A0
        cyc(12); cpu.a[0] = kPromptUnprotect;
    AT(0x416BE):  // BSR.W $4125E
        cyc(18); CALL(kSysPutString, 0x416C2);
    AT(0x416C2):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x416C4):  // MOVEQ #1,D1
        cyc(4); move_l(1, D{1});
    AT(0x416C6):  // BSR.W $4126C
        cyc(18); CALL(kSysSetCursor, 0x416CA);
    AT(0x416CA):  // LEA $41755,A0
        cyc(12); cpu.a[0] = kPromptPressReturn;
    AT(0x416D0):  // BSR.W $4125E
        cyc(18); CALL(kSysPutString, 0x416D4);
    AT(0x416D4):  // BSR.W $41144
        cyc(18); CALL(kSysWaitKey, 0x416D8);
    AT(0x416D8):  // CMPI.B #13,D0
        cyc(8); cmp(13, cpu.d[0], 1);
    AT(0x416DC):  // BNE.S $416D4
        if (cc_ne()) { cyc(10); BACK_TO(0x416D4); }
        cyc(8);
    AT(0x416DE):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x416E0):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x416E2):  // BSR.W $4126C
        cyc(18); CALL(kSysSetCursor, 0x416E6);
    AT(0x416E6):  // LEA $41778,A0
        cyc(12); cpu.a[0] = kPromptPleaseWait;
    AT(0x416EC):  // BSR.W $4125E
        cyc(18); CALL(kSysPutString, 0x416F0);
    AT(0x416F0):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x416F2):  // MOVEQ #1,D1
        cyc(4); move_l(1, D{1});
    AT(0x416F4):  // BSR.W $4126C
        cyc(18); CALL(kSysSetCursor, 0x416F8);
    AT(0x416F8):  // LEA $4179B,A0
        cyc(12); cpu.a[0] = kPromptBlank;
    AT(0x416FE):  // BSR.W $4125E
        cyc(18); CALL(kSysPutString, 0x41702);
    AT(0x41702):  // CLR.W $47AAC
        cyc(20); m68k_flags_logic(0, 2); mem_write16(kTickCount, 0);
    AT(0x41708):  // CMPI.W #400,$47AAC
        cyc(20); cmp(kFlushTicks, mem_read16(kTickCount), 2);
    AT(0x41710):  // BNE.S $41708
        if (cc_ne()) { cyc(10); BACK_TO(0x41708); }
        cyc(8);
    AT(0x41712):  // BSR.W $4180E
        cyc(18); CALL(kFileRestorePromptArea, 0x41716);
    AT(0x41716):  // BRA.W $41676
        cyc(10); BACK_TO(0x41676);
    AT(0x4171A):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(kAll);
    AT(0x4171E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Word i of front planes 0-4 in turn into the buffer, each plane word cleared.
// range $417C0-$4180E
void file_save_prompt_area() {
    switch (cpu.pc) {
    AT(0x417C0):  // MOVEM.L D0/A0-A6,-(A7)
        movem_push(kD0A0A6);
    AT(0x417C4):  // MOVEA.L $4786C,A0
        cyc(20); cpu.a[0] = mem_read32(kFrontPlanes);
    AT(0x417CA):  // MOVEM.L (A0),A1-A5
        load_plane_pointers();
    AT(0x417CE):  // MOVEA.L $47904,A6
        cyc(20); cpu.a[6] = mem_read32(kMaskBuffer);
    AT(0x417D4):  // MOVE.W #359,D0
        cyc(8); move_w(kPromptAreaWords - 1, D{0});
    AT(0x417D8):  // MOVE.W (A1),(A6)+
        cyc(12); move_w(mem_read16(cpu.a[1]), Mem{cpu.a[6]}); cpu.a[6] += 2;
    AT(0x417DA):  // CLR.W (A1)+
        cyc(12); m68k_flags_logic(0, 2); mem_write16(cpu.a[1], 0); cpu.a[1] += 2;
    AT(0x417DC):  // MOVE.W (A2),(A6)+
        cyc(12); move_w(mem_read16(cpu.a[2]), Mem{cpu.a[6]}); cpu.a[6] += 2;
    AT(0x417DE):  // CLR.W (A2)+
        cyc(12); m68k_flags_logic(0, 2); mem_write16(cpu.a[2], 0); cpu.a[2] += 2;
    AT(0x417E0):  // MOVE.W (A3),(A6)+
        cyc(12); move_w(mem_read16(cpu.a[3]), Mem{cpu.a[6]}); cpu.a[6] += 2;
    AT(0x417E2):  // CLR.W (A3)+
        cyc(12); m68k_flags_logic(0, 2); mem_write16(cpu.a[3], 0); cpu.a[3] += 2;
    AT(0x417E4):  // MOVE.W (A4),(A6)+
        cyc(12); move_w(mem_read16(cpu.a[4]), Mem{cpu.a[6]}); cpu.a[6] += 2;
    AT(0x417E6):  // CLR.W (A4)+
        cyc(12); m68k_flags_logic(0, 2); mem_write16(cpu.a[4], 0); cpu.a[4] += 2;
    AT(0x417E8):  // MOVE.W (A5),(A6)+
        cyc(12); move_w(mem_read16(cpu.a[5]), Mem{cpu.a[6]}); cpu.a[6] += 2;
    AT(0x417EA):  // CLR.W (A5)+
        cyc(12); m68k_flags_logic(0, 2); mem_write16(cpu.a[5], 0); cpu.a[5] += 2;
    AT(0x417EC):  // DBF D0,$417D8
        cyc(10); if (dbf(D{0})) BACK_TO(0x417D8);
    AT(0x417F0):  // MOVEM.L (A7)+,D0/A0-A6
        movem_pop(kD0A0A6);
    AT(0x417F4):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The saved words back, in the order they were saved.
// range $4180E-$41848
void file_restore_prompt_area() {
    switch (cpu.pc) {
    AT(0x4180E):  // MOVEM.L D0/A0-A6,-(A7)
        movem_push(kD0A0A6);
    AT(0x41812):  // MOVEA.L $4786C,A0
        cyc(20); cpu.a[0] = mem_read32(kFrontPlanes);
    AT(0x41818):  // MOVEM.L (A0),A1-A5
        load_plane_pointers();
    AT(0x4181C):  // MOVEA.L $47904,A6
        cyc(20); cpu.a[6] = mem_read32(kMaskBuffer);
    AT(0x41822):  // MOVE.W #359,D0
        cyc(8); move_w(kPromptAreaWords - 1, D{0});
    AT(0x41826):  // MOVE.W (A6)+,(A1)+
        cyc(12); move_w(mem_read16(cpu.a[6]), Mem{cpu.a[1]}); cpu.a[6] += 2; cpu.a[1] += 2;
    AT(0x41828):  // MOVE.W (A6)+,(A2)+
        cyc(12); move_w(mem_read16(cpu.a[6]), Mem{cpu.a[2]}); cpu.a[6] += 2; cpu.a[2] += 2;
    AT(0x4182A):  // MOVE.W (A6)+,(A3)+
        cyc(12); move_w(mem_read16(cpu.a[6]), Mem{cpu.a[3]}); cpu.a[6] += 2; cpu.a[3] += 2;
    AT(0x4182C):  // MOVE.W (A6)+,(A4)+
        cyc(12); move_w(mem_read16(cpu.a[6]), Mem{cpu.a[4]}); cpu.a[6] += 2; cpu.a[4] += 2;
    AT(0x4182E):  // MOVE.W (A6)+,(A5)+
        cyc(12); move_w(mem_read16(cpu.a[6]), Mem{cpu.a[5]}); cpu.a[6] += 2; cpu.a[5] += 2;
    AT(0x41830):  // DBF D0,$41826
        cyc(10); if (dbf(D{0})) BACK_TO(0x41826);
    AT(0x41834):  // MOVEM.L (A7)+,D0/A0-A6
        movem_pop(kD0A0A6);
    AT(0x41838):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
