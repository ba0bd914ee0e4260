// The program's entry, the start-up that takes over the machine from the OS
// (libraries, keyboard.device, screens, chip memory, engine heap, display,
// vertical-blank server, sound) and the shutdown that ends the run through the
// stack pointer kept at the interpreter's start.
#include "machine/instr.h"
#include "game/collision/queries.h"
#include "game/platform/platform.h"

// range $40008-$4000C
void sys_program_entry() {
    switch (cpu.pc) {
    AT(0x40008):  // BRA.W $41EE0
        cyc(10);
        JUMP(kVmStart);
    BAD_ENTRY();
    }
}

// Statement $04 of the interpreter lands here: a return to the dispatcher.
// range $4000C-$4000E
void op_unused_04() {
    switch (cpu.pc) {
    AT(0x4000C):  // RTS
        cyc(16);
        RTS();
    BAD_ENTRY();
    }
}

// sys_startup's own steps.
// range $40010-$4025E
static void sys_startup_part() {
    switch (cpu.pc) {
    AT(0x40010):  // MOVE.B #1,$47C5A
        cyc(20); move_b(1, Mem{kMachineVariant});
    // The three libraries; a library that does not open ends the run.
    AT(0x40018):  // LEA $40354,A1
        cyc(12); cpu.a[1] = kTextDosLibrary;
    AT(0x4001E):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    EXEC_CALL(0x40020, lvo::kOldOpenLibrary)
    AT(0x4002C):  // MOVE.L D0,$47930
        cyc(20); move_l(D{0}, Mem{kDosBase});
    AT(0x40032):  // BEQ.W $40232
        cyc(10); if (cc_eq()) GOTO(0x40232);
    AT(0x40036):  // LEA $40360,A1
        cyc(12); cpu.a[1] = kTextGraphicsLibrary;
    AT(0x4003C):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    EXEC_CALL(0x4003E, lvo::kOldOpenLibrary)
    AT(0x4004A):  // MOVE.L D0,$47934
        cyc(20); move_l(D{0}, Mem{kGraphicsBase});
    AT(0x40050):  // BEQ.W $40232
        cyc(10); if (cc_eq()) GOTO(0x40232);
    AT(0x40054):  // LEA $40371,A1
        cyc(12); cpu.a[1] = kTextIntuitionLibrary;
    AT(0x4005A):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    EXEC_CALL(0x4005C, lvo::kOldOpenLibrary)
    AT(0x40068):  // MOVE.L D0,$47938
        cyc(20); move_l(D{0}, Mem{kIntuitionBase});
    AT(0x4006E):  // BEQ.W $40232
        cyc(10); if (cc_eq()) GOTO(0x40232);
    AT(0x40072):  // JSR $40384
        cyc(28); CALL(kSysOpenKeyboard, 0x40078);
    // The active screen: its ViewPort and RastPort, PAL always.
    AT(0x40078):  // MOVEA.L $47938,A0
        cyc(20); cpu.a[0] = mem_read32(kIntuitionBase);
    AT(0x4007E):  // MOVE.L $38(A0),$4793C
        cyc(32); move_l(mem_read32(cpu.a[0] + 0x38), Mem{kActiveScreen});
    AT(0x40086):  // MOVE.B #1,$47949
        cyc(20); move_b(1, Mem{kPalFlag});
    AT(0x4008E):  // MOVEA.L $4793C,A0
        cyc(20); cpu.a[0] = mem_read32(kActiveScreen);
    AT(0x40094):  // LEA $2C(A0),A1
        cyc(8); cpu.a[1] = cpu.a[0] + 0x2C;
    AT(0x40098):  // MOVE.L A1,$47940
        cyc(20); move_l(A{1}, Mem{kActiveViewport});
    AT(0x4009E):  // MOVE.L A1,$47950
        cyc(20); move_l(A{1}, Mem{kGameViewport});
    AT(0x400A4):  // LEA $54(A0),A1
        cyc(8); cpu.a[1] = cpu.a[0] + 0x54;
    AT(0x400A8):  // MOVE.L A1,$4794C
        cyc(20); move_l(A{1}, Mem{kGameRastport});
    AT(0x400AE):  // BSR.W $4082C
        cyc(18); CALL(kSysClearScreen, 0x400B2);
    // Five 8,000-byte blocks of the active screen's plane memory.
    AT(0x400B2):  // MOVEA.L $4793C,A0
        cyc(20); cpu.a[0] = mem_read32(kActiveScreen);
    AT(0x400B8):  // MOVE.L $C0(A0),D0
        cyc(16); move_l(mem_read32(cpu.a[0] + 0xC0), D{0});
    AT(0x400BC):  // MOVE.L D0,$478D6
        cyc(20); move_l(D{0}, Mem{kPlaneBaseA});
    AT(0x400C2):  // LEA $478E8,A0
        cyc(12); cpu.a[0] = kPlaneTableA;
    AT(0x400C8):  // MOVE.L D0,(A0)+
        cyc(12); move_l(D{0}, Mem{cpu.a[0]}); cpu.a[0] += 4;
    AT(0x400CA):  // ADDI.L #8000,D0
        cyc(16); add_l(kPlaneBytes, D{0});
    AT(0x400D0):  // MOVE.L D0,(A0)+
        cyc(12); move_l(D{0}, Mem{cpu.a[0]}); cpu.a[0] += 4;
    AT(0x400D2):  // ADDI.L #8000,D0
        cyc(16); add_l(kPlaneBytes, D{0});
    AT(0x400D8):  // MOVE.L D0,(A0)+
        cyc(12); move_l(D{0}, Mem{cpu.a[0]}); cpu.a[0] += 4;
    AT(0x400DA):  // ADDI.L #8000,D0
        cyc(16); add_l(kPlaneBytes, D{0});
    AT(0x400E0):  // MOVE.L D0,(A0)+
        cyc(12); move_l(D{0}, Mem{cpu.a[0]}); cpu.a[0] += 4;
    AT(0x400E2):  // ADDI.L #8000,D0
        cyc(16); add_l(kPlaneBytes, D{0});
    AT(0x400E8):  // MOVE.L D0,(A0)+
        cyc(12); move_l(D{0}, Mem{cpu.a[0]}); cpu.a[0] += 4;
    AT(0x400EA):  // MOVE.L D0,$47900
        cyc(20); move_l(D{0}, Mem{kExtraPlane});
    // The chip block: pointer image, copper list, mask and mirror scratch.
    AT(0x400F0):  // MOVE.L #8288,D0
        cyc(12); move_l(kChipBlockSize, D{0});
    AT(0x400F6):  // MOVE.L #$10002,D1
        cyc(12); move_l(kMemChipClear, D{1});
    EXEC_CALL(0x400FC, lvo::kAllocMem)
    AT(0x40108):  // MOVE.L D0,$4787C
        cyc(20); move_l(D{0}, Mem{kChipBlock});
    AT(0x4010E):  // MOVEA.L D0,A0
        cyc(4); cpu.a[0] = cpu.d[0];
    AT(0x40110):  // CLR.L (A0)+
        cyc(20); move_l(0, Mem{cpu.a[0]}); cpu.a[0] += 4;
    AT(0x40112):  // CLR.L (A0)+
        cyc(20); move_l(0, Mem{cpu.a[0]}); cpu.a[0] += 4;
    AT(0x40114):  // CLR.L (A0)+
        cyc(20); move_l(0, Mem{cpu.a[0]}); cpu.a[0] += 4;
    AT(0x40116):  // CLR.L (A0)+
        cyc(20); move_l(0, Mem{cpu.a[0]}); cpu.a[0] += 4;
    AT(0x40118):  // MOVE.L D0,D1
        cyc(4); move_l(D{0}, D{1});
    AT(0x4011A):  // ADDI.L #$20,D1
        cyc(16); add_l(0x20, D{1});
    AT(0x40120):  // MOVE.L D1,$47918
        cyc(20); move_l(D{1}, Mem{kCopperList});
    AT(0x40126):  // MOVE.L D0,D1
        cyc(4); move_l(D{0}, D{1});
    AT(0x40128):  // ADDI.L #$120,D1
        cyc(16); add_l(0x120, D{1});
    AT(0x4012E):  // MOVE.L D1,$47904
        cyc(20); move_l(D{1}, Mem{kMaskBuffer});
    AT(0x40134):  // ADDI.L #$8F0,D0
        cyc(16); add_l(0x8F0, D{0});
    AT(0x4013A):  // MOVE.L D0,$4790C
        cyc(20); move_l(D{0}, Mem{kMirrorBuffer});
    // The active screen moves down 20 lines; then the game's own screen.
    AT(0x40140):  // MOVEA.L $4793C,A0
        cyc(20); cpu.a[0] = mem_read32(kActiveScreen);
    AT(0x40146):  // CLR.W D0
        cyc(4); move_w(0, D{0});
    AT(0x40148):  // MOVE.W #20,D1
        cyc(8); move_w(20, D{1});
    LIB_CALL(0x4014C, kIntuitionBase, lvo::kMoveScreen)
    AT(0x4015A):  // JSR $40568
        cyc(28); CALL(kSysOpenGameScreen, 0x40160);
    AT(0x40160):  // MOVE.L #$47954,$47920
        cyc(28); move_l(kPlaneTableB, Mem{kInitialFrontPlanes});
    AT(0x4016A):  // MOVE.L #$478E8,$47924
        cyc(28); move_l(kPlaneTableA, Mem{kInitialBackPlanes});
    AT(0x40174):  // MOVE.L $47920,$4786C
        cyc(36); move_l(mem_read32(kInitialFrontPlanes), Mem{kFrontPlanes});
    // The engine heap: the largest chip block less a reserve.
    AT(0x4017E):  // MOVE.L #$20002,D1
        cyc(12); move_l(kMemChipLargest, D{1});
    EXEC_CALL(0x40184, lvo::kAvailMem)
    AT(0x40190):  // SUBI.L #6000,D0
        cyc(16); sub_l(kHeapReserve, D{0});
    AT(0x40196):  // MOVE.L D0,$4792C
        cyc(20); move_l(D{0}, Mem{kHeapSize});
    AT(0x4019C):  // CMPI.L #302000,D0
        cyc(14); cmp(static_cast<uint32_t>(kHeapMinimum), cpu.d[0], 4);
    AT(0x401A2):  // BGE.W $401DA
        cyc(10); if (cc_ge()) GOTO(0x401DA);
    // Too little memory: a two-line message and a key press, then on.
    AT(0x401A6):  // CLR.W D0
        cyc(4); move_w(0, D{0});
    AT(0x401A8):  // CLR.W D1
        cyc(4); move_w(0, D{1});
    AT(0x401AA):  // JSR $4126C
        cyc(28); CALL(kSysSetCursor, 0x401B0);
    AT(0x401B0):  // LEA $40311,A0
        cyc(12); cpu.a[0] = kTextLowMemory0;
    AT(0x401B6):  // JSR $4125E
        cyc(28); CALL(kSysPutString, 0x401BC);
    AT(0x401BC):  // CLR.W D0
        cyc(4); move_w(0, D{0});
    AT(0x401BE):  // MOVE.W #1,D1
        cyc(8); move_w(1, D{1});
    AT(0x401C2):  // JSR $4126C
        cyc(28); CALL(kSysSetCursor, 0x401C8);
    AT(0x401C8):  // LEA $40335,A0
        cyc(12); cpu.a[0] = kTextLowMemory1;
    AT(0x401CE):  // JSR $4125E
        cyc(28); CALL(kSysPutString, 0x401D4);
    AT(0x401D4):  // JSR $41144
        cyc(28); CALL(kSysWaitKey, 0x401DA);
    AT(0x401DA):  // MOVE.L $4792C,D0
        cyc(20); move_l(mem_read32(kHeapSize), D{0});
    AT(0x401E0):  // MOVE.L #$30002,D1
        cyc(12); move_l(kMemChipClearLargest, D{1});
    EXEC_CALL(0x401E6, lvo::kAllocMem)
    AT(0x401F2):  // MOVE.L D0,$47928
        cyc(20); move_l(D{0}, Mem{kHeapBlock});
    AT(0x401F8):  // MOVE.L D0,$47880
        cyc(20); move_l(D{0}, Mem{kHeapStart});
    AT(0x401FE):  // MOVE.L D0,D1
        cyc(4); move_l(D{0}, D{1});
    AT(0x40200):  // ADD.L $4792C,D1
        cyc(22); add_l(mem_read32(kHeapSize), D{1});
    AT(0x40206):  // MOVE.L D1,$47C44
        cyc(20); move_l(D{1}, Mem{kWorkAreaEnd});
    AT(0x4020C):  // ADDI.L #2002,D0
        cyc(16); add_l(2002, D{0});
    AT(0x40212):  // MOVE.L D0,$47C40
        cyc(20); move_l(D{0}, Mem{kWorkAreaStart});
    // The display, the hook, the vertical-blank server and the sound.
    AT(0x40218):  // JSR $40682
        cyc(28); CALL(kSysStartDisplay, 0x4021E);
    AT(0x4021E):  // JSR $40564
        cyc(28); CALL(kSysStartupHook, 0x40224);
    AT(0x40224):  // JSR $409FE
        cyc(28); CALL(kSysInstallVblank, 0x4022A);
    AT(0x4022A):  // JSR $40906
        cyc(28); CALL(kSndStartup, 0x40230);
    AT(0x40230):  // RTS
        cyc(16); RTS();
    // A library did not open: say so on the console and end the run. The
    // console draws through the graphics library and the game's RastPort, so
    // the message is written only when both are there; without them the call
    // would go through a zero library base.
    AT(0x40232):  // MOVEM.L D0/A0,-(A7)
        movem_push(reg_d(0) | reg_a(0));
    AT(0x40236):  // TST.L $47934
        cyc(20); tst(mem_read32(kGraphicsBase), 4);
    AT(0x4023C):  // BEQ.S $40252
        cyc(10); if (cc_eq()) GOTO(0x40252);
    AT(0x4023E):  // TST.L $4794C
        cyc(20); tst(mem_read32(kGameRastport), 4);
    AT(0x40244):  // BEQ.S $40252
        cyc(10); if (cc_eq()) GOTO(0x40252);
    AT(0x40246):  // LEA $40302,A0
        cyc(12); cpu.a[0] = kTextOpenLibFailed;
    AT(0x4024C):  // JSR $4125E
        cyc(28); CALL(kSysPutString, 0x40252);
    AT(0x40252):  // MOVEM.L (A7)+,D0/A0
        movem_pop(reg_d(0) | reg_a(0));
    AT(0x40256):  // MOVEA.L $47860,A7
        cyc(20); cpu.a[7] = mem_read32(kStartupSp);
    AT(0x4025C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// sys_startup's range, which holds the collision queries' part budget steps
// behind its own: each PC handed to the part that holds it.
// range $40010-$40302
void sys_startup() {
    if (cpu.pc >= kCollQueryBudgetSteps) coll_query_budget_steps();
    else sys_startup_part();
}

// range $40384-$40421
void sys_open_keyboard() {
    switch (cpu.pc) {
    AT(0x40384):  // SUBA.L A1,A1
        cyc(8); cpu.a[1] = 0;
    EXEC_CALL(0x40386, lvo::kFindTask)
    AT(0x40392):  // MOVE.L D0,$479CC
        cyc(20); move_l(D{0}, Mem{kKeyPort + 0x10});
    AT(0x40398):  // LEA $479BC,A1
        cyc(12); cpu.a[1] = kKeyPort;
    EXEC_CALL(0x4039E, lvo::kAddPort)
    AT(0x403AA):  // LEA $479DC,A1
        cyc(12); cpu.a[1] = kKeyRequest;
    AT(0x403B0):  // MOVE.L #$479BC,$E(A1)
        cyc(24); move_l(kKeyPort, Mem{cpu.a[1] + 0x0E});
    AT(0x403B8):  // MOVE.W #10,$1C(A1)
        cyc(16); move_w(10, Mem{cpu.a[1] + 0x1C});
    AT(0x403BE):  // MOVE.L #13,$24(A1)
        cyc(24); move_l(13, Mem{cpu.a[1] + 0x24});
    AT(0x403C6):  // MOVE.L #$47A2E,$28(A1)
        cyc(24); move_l(kCurrentKeys, Mem{cpu.a[1] + 0x28});
    AT(0x403CE):  // LEA $40421,A0
        cyc(12); cpu.a[0] = kTextKeyboardDevice;
    AT(0x403D4):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x403D6):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    EXEC_CALL(0x403D8, lvo::kOpenDevice)
    AT(0x403E4):  // TST.L D0
        cyc(4); tst(cpu.d[0], 4);
    AT(0x403E6):  // BNE.S $403EA
        cyc(10); if (cc_ne()) GOTO(0x403EA);
    AT(0x403E8):  // RTS
        cyc(16); RTS();
    AT(0x403EA):  // MOVEA.L $47860,A7
        cyc(20); cpu.a[7] = mem_read32(kStartupSp);
    AT(0x403F0):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $40442-$4054C
void sys_shutdown() {
    switch (cpu.pc) {
    AT(0x40442):  // JSR $409AC
        cyc(28); CALL(kSndShutdown, 0x40448);
    AT(0x40448):  // JSR $40A56
        cyc(28); CALL(kSysRemoveVblank, 0x4044E);
    AT(0x4044E):  // JSR $40566
        cyc(28); CALL(kSysShutdownHook, 0x40454);
    AT(0x40454):  // JSR $407FA
        cyc(28); CALL(kSysCloseGameScreen, 0x4045A);
    // Colour 0 of the start-up screen black, and that screen back up.
    AT(0x4045A):  // MOVEA.L $47940,A0
        cyc(20); cpu.a[0] = mem_read32(kActiveViewport);
    AT(0x40460):  // CLR.W D0
        cyc(4); move_w(0, D{0});
    AT(0x40462):  // CLR.W D1
        cyc(4); move_w(0, D{1});
    AT(0x40464):  // CLR.W D2
        cyc(4); move_w(0, D{2});
    AT(0x40466):  // CLR.W D3
        cyc(4); move_w(0, D{3});
    LIB_CALL(0x40468, kGraphicsBase, lvo::kSetRGB4)
    AT(0x40476):  // MOVEA.L $4793C,A0
        cyc(20); cpu.a[0] = mem_read32(kActiveScreen);
    AT(0x4047C):  // CLR.W D0
        cyc(4); move_w(0, D{0});
    AT(0x4047E):  // MOVE.W #-20,D1
        cyc(8); move_w(0xFFEC, D{1});
    LIB_CALL(0x40482, kIntuitionBase, lvo::kMoveScreen)
    // Memory back to the system.
    AT(0x40490):  // MOVEA.L $47928,A1
        cyc(20); cpu.a[1] = mem_read32(kHeapBlock);
    AT(0x40496):  // MOVE.L $4792C,D0
        cyc(20); move_l(mem_read32(kHeapSize), D{0});
    EXEC_CALL(0x4049C, lvo::kFreeMem)
    AT(0x404A8):  // MOVEA.L $47900,A1
        cyc(20); cpu.a[1] = mem_read32(kExtraPlane);
    AT(0x404AE):  // MOVE.L #8000,D0
        cyc(12); move_l(kPlaneBytes, D{0});
    EXEC_CALL(0x404B4, lvo::kFreeMem)
    AT(0x404C0):  // MOVEA.L $4787C,A1
        cyc(20); cpu.a[1] = mem_read32(kChipBlock);
    AT(0x404C6):  // MOVE.L #8000,D0
        cyc(12); move_l(kPlaneBytes, D{0});
    EXEC_CALL(0x404CC, lvo::kFreeMem)
    AT(0x404D8):  // BSR.W $4054C
        cyc(18); CALL(kSysCloseKeyboard, 0x404DC);
    AT(0x404DC):  // MOVEA.L $47930,A1
        cyc(20); cpu.a[1] = mem_read32(kDosBase);
    EXEC_CALL(0x404E2, lvo::kCloseLibrary)
    AT(0x404EE):  // MOVEA.L $47934,A1
        cyc(20); cpu.a[1] = mem_read32(kGraphicsBase);
    EXEC_CALL(0x404F4, lvo::kCloseLibrary)
    AT(0x40500):  // MOVEA.L $47938,A1
        cyc(20); cpu.a[1] = mem_read32(kIntuitionBase);
    EXEC_CALL(0x40506, lvo::kCloseLibrary)
    // Out through the stack pointer of the interpreter's start.
    AT(0x40512):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x40514):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x40516):  // MOVEA.L $47860,A7
        cyc(20); cpu.a[7] = mem_read32(kStartupSp);
    AT(0x4051C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $4054C-$40564
void sys_close_keyboard() {
    switch (cpu.pc) {
    AT(0x4054C):  // LEA $479DC,A1
        cyc(12); cpu.a[1] = kKeyRequest;
    EXEC_CALL(0x40552, lvo::kCloseDevice)
    AT(0x4055E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $40564-$40566
void sys_startup_hook() {
    switch (cpu.pc) {
    AT(0x40564):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $40566-$40568
void sys_shutdown_hook() {
    switch (cpu.pc) {
    AT(0x40566):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $40568-$40682
void sys_open_game_screen() {
    switch (cpu.pc) {
    AT(0x40568):  // LEA $47968,A0
        cyc(12); cpu.a[0] = kNewScreen;
    LIB_CALL(0x4056E, kIntuitionBase, lvo::kOpenScreen)
    // The result goes straight into the Screen field of the NewWindow.
    AT(0x4057C):  // MOVE.L D0,$479AA
        cyc(20); move_l(D{0}, Mem{kGameScreen});
    AT(0x40582):  // MOVEA.L D0,A0
        cyc(4); cpu.a[0] = cpu.d[0];
    AT(0x40584):  // LEA $54(A0),A1
        cyc(8); cpu.a[1] = cpu.a[0] + 0x54;
    AT(0x40588):  // MOVE.L A1,$4794C
        cyc(20); move_l(A{1}, Mem{kGameRastport});
    AT(0x4058E):  // LEA $2C(A0),A1
        cyc(8); cpu.a[1] = cpu.a[0] + 0x2C;
    AT(0x40592):  // MOVE.L A1,$47950
        cyc(20); move_l(A{1}, Mem{kGameViewport});
    AT(0x40598):  // LEA $4798C,A0
        cyc(12); cpu.a[0] = kNewWindow;
    LIB_CALL(0x4059E, kIntuitionBase, lvo::kOpenWindow)
    AT(0x405AC):  // MOVE.L D0,$47988
        cyc(20); move_l(D{0}, Mem{kGameWindow});
    AT(0x405B2):  // BSR.W $4082C
        cyc(18); CALL(kSysClearScreen, 0x405B6);
    AT(0x405B6):  // MOVEA.L $479AA,A0
        cyc(20); cpu.a[0] = mem_read32(kGameScreen);
    AT(0x405BC):  // CLR.W D0
        cyc(4); move_w(0, D{0});
    AT(0x405BE):  // MOVE.W #20,D1
        cyc(8); move_w(20, D{1});
    LIB_CALL(0x405C2, kIntuitionBase, lvo::kMoveScreen)
    // A blank 1x1 pointer from the cleared start of the chip block.
    AT(0x405D0):  // MOVEA.L $47988,A0
        cyc(20); cpu.a[0] = mem_read32(kGameWindow);
    AT(0x405D6):  // MOVEA.L $4787C,A1
        cyc(20); cpu.a[1] = mem_read32(kChipBlock);
    AT(0x405DC):  // MOVE.W #1,D0
        cyc(8); move_w(1, D{0});
    AT(0x405E0):  // MOVE.W #1,D1
        cyc(8); move_w(1, D{1});
    AT(0x405E4):  // CLR.W D2
        cyc(4); move_w(0, D{2});
    AT(0x405E6):  // CLR.W D3
        cyc(4); move_w(0, D{3});
    LIB_CALL(0x405E8, kIntuitionBase, lvo::kSetPointer)
    // Planes 0-3 of the second buffer are the game screen's own.
    AT(0x405F6):  // MOVEA.L $479AA,A0
        cyc(20); cpu.a[0] = mem_read32(kGameScreen);
    AT(0x405FC):  // LEA $47954,A1
        cyc(12); cpu.a[1] = kPlaneTableB;
    AT(0x40602):  // MOVE.L $C0(A0),(A1)+
        cyc(24); move_l(mem_read32(cpu.a[0] + 0xC0), Mem{cpu.a[1]}); cpu.a[1] += 4;
    AT(0x40606):  // MOVE.L $C4(A0),(A1)+
        cyc(24); move_l(mem_read32(cpu.a[0] + 0xC4), Mem{cpu.a[1]}); cpu.a[1] += 4;
    AT(0x4060A):  // MOVE.L $C8(A0),(A1)+
        cyc(24); move_l(mem_read32(cpu.a[0] + 0xC8), Mem{cpu.a[1]}); cpu.a[1] += 4;
    AT(0x4060E):  // MOVE.L $CC(A0),(A1)+
        cyc(24); move_l(mem_read32(cpu.a[0] + 0xCC), Mem{cpu.a[1]}); cpu.a[1] += 4;
    // A fresh plane becomes plane 3 of the first buffer, whose fourth block
    // moves to plane 4; its fifth block becomes plane 4 of the second buffer.
    AT(0x40612):  // MOVE.L #8000,D0
        cyc(12); move_l(kPlaneBytes, D{0});
    AT(0x40618):  // MOVE.L #$10002,D1
        cyc(12); move_l(kMemChipClear, D{1});
    EXEC_CALL(0x4061E, lvo::kAllocMem)
    AT(0x4062A):  // MOVE.L D0,$47964
        cyc(20); move_l(D{0}, Mem{kPlaneTableB + 16});
    AT(0x40630):  // MOVE.L $478F8,D0
        cyc(20); move_l(mem_read32(kPlaneTableA + 16), D{0});
    AT(0x40636):  // MOVE.L $478F4,$478F8
        cyc(36); move_l(mem_read32(kPlaneTableA + 12), Mem{kPlaneTableA + 16});
    AT(0x40640):  // MOVE.L $47964,$478F4
        cyc(36); move_l(mem_read32(kPlaneTableB + 16), Mem{kPlaneTableA + 12});
    AT(0x4064A):  // MOVE.L D0,$47964
        cyc(20); move_l(D{0}, Mem{kPlaneTableB + 16});
    AT(0x40650):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $407FA-$4082C
void sys_close_game_screen() {
    switch (cpu.pc) {
    AT(0x407FA):  // MOVEA.L $47988,A0
        cyc(20); cpu.a[0] = mem_read32(kGameWindow);
    LIB_CALL(0x40800, kIntuitionBase, lvo::kCloseWindow)
    AT(0x4080E):  // MOVEA.L $479AA,A0
        cyc(20); cpu.a[0] = mem_read32(kGameScreen);
    LIB_CALL(0x40814, kIntuitionBase, lvo::kCloseScreen)
    AT(0x40822):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
