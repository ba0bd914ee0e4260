// Drive queries: the InfoData of one of the three drives, and the free space
// of a drive in units of 1,000 bytes.
#include "game/platform/platform.h"
#include "game/scripts/files.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kFileDriveStub == 0x41848 && kFileDriveStubEnd == 0x4184A);
static_assert(kFileFreeSpace == 0x4184A && kFileFreeSpaceEnd == 0x41866);
static_assert(kFileDriveInfo == 0x41866 && kFileDriveInfoEnd == 0x418F2);

namespace {
constexpr uint16_t kD1D2A0 = reg_d(1) | reg_d(2) | reg_a(0);
}

// range $41848-$4184A
void file_drive_stub() {
    switch (cpu.pc) {
    AT(0x41848):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Free blocks times the block size, divided by 1,000 when the quotient fits a
// word (the remainder then in the high word).
// range $4184A-$41866
void file_free_space() {
    switch (cpu.pc) {
    AT(0x4184A):  // BSR.S $41866
        cyc(18); CALL(kFileDriveInfo, 0x4184C);
    AT(0x4184C):  // MOVE.L $41910,D0
        cyc(20); move_l(mem_read32(kDiskNumBlocks), D{0});
    AT(0x41852):  // SUB.L $41914,D0
        cyc(22); sub_l(mem_read32(kDiskNumBlocksUsed), D{0});
    AT(0x41858):  // MULU $4191A,D0
        {
            uint32_t product = (cpu.d[0] & 0xFFFF) * mem_read16(kDiskBytesPerBlock + 2);
            cyc(74);
            move_l(product, D{0});
        }
    AT(0x4185E):  // DIVU #1000,D0
        cyc(140); DIVU_W(0, 1000, 0x4185E);
    AT(0x41862):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Lock of "DF0:", "DF1:" or "DH0:" by the low byte of D0; Info into disk_info
// and UnLock when the lock was given. A refused lock: $FFFF in D0's low word.
// range $41866-$418F2
void file_drive_info() {
    switch (cpu.pc) {
    AT(0x41866):  // MOVEM.L D1/D2/A0,-(A7)
        movem_push(kD1D2A0);
    AT(0x4186A):  // MOVE.L #$418F2,D1
        cyc(12); move_l(kDriveNameDf0, D{1});
    AT(0x41870):  // CMPI.B #1,D0
        cyc(8); cmp(1, cpu.d[0], 1);
    AT(0x41874):  // BNE.S $4187C
        if (cc_ne()) { cyc(10); GOTO(0x4187C); }
        cyc(8);
    AT(0x41876):  // MOVE.L #$418F7,D1
        cyc(12); move_l(kDriveNameDf1, D{1});
    AT(0x4187C):  // CMPI.B #2,D0
        cyc(8); cmp(2, cpu.d[0], 1);
    AT(0x41880):  // BNE.S $41888
        if (cc_ne()) { cyc(10); GOTO(0x41888); }
        cyc(8);
    AT(0x41882):  // MOVE.L #$418FC,D1
        cyc(12); move_l(kDriveNameDh0, D{1});
    AT(0x41888):  // MOVEQ #-2,D2
        cyc(4); move_l(0xFFFFFFFEu, D{2});
    LIB_CALL(0x4188A, kDosBase, dos_lvo::kLock)
    AT(0x41898):  // TST.L D0
        cyc(4); tst(cpu.d[0], 4);
    AT(0x4189A):  // BNE.S $418A2
        if (cc_ne()) { cyc(10); GOTO(0x418A2); }
        cyc(8);
    AT(0x4189C):  // MOVE.W #$FFFF,D0
        cyc(8); move_w(0xFFFF, D{0});
    AT(0x418A0):  // BRA.S $418D2
        cyc(10); GOTO(0x418D2);
    AT(0x418A2):  // MOVE.L D0,$47AA6
        cyc(20); move_l(D{0}, Mem{kDriveLock});
    AT(0x418A8):  // MOVE.L D0,D1
        cyc(4); move_l(D{0}, D{1});
    AT(0x418AA):  // MOVE.L #$41904,D2
        cyc(12); move_l(kDiskInfo, D{2});
    LIB_CALL(0x418B0, kDosBase, dos_lvo::kInfo)
    AT(0x418BE):  // MOVE.L $47AA6,D1
        cyc(20); move_l(mem_read32(kDriveLock), D{1});
    LIB_CALL(0x418C4, kDosBase, dos_lvo::kUnLock)
    AT(0x418D2):  // MOVEM.L (A7)+,D1/D2/A0
        movem_pop(kD1D2A0);
    AT(0x418D6):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
