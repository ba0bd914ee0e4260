// The file statements of the bytecode ($70-$78): open, close, create and
// delete a file by name, and read or write a word, a text or a block of the
// running object's memory in the current file. Each reads its operands at A3
// (names and texts NUL-terminated, words high byte first, unaligned) and
// leaves A3 just past them; A6 is the running object's record.
#include "game/scripts/files.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kOpOpenFile == 0x458E4 && kOpOpenFileEnd == 0x458F4);
static_assert(kOpCloseFile == 0x458F4 && kOpCloseFileEnd == 0x458F8);
static_assert(kOpCreateFile == 0x458F8 && kOpCreateFileEnd == 0x4590E);
static_assert(kOpDeleteFile == 0x4590E && kOpDeleteFileEnd == 0x45918);
static_assert(kOpReadFileWord == 0x45918 && kOpReadFileWordEnd == 0x4592E);
static_assert(kOpWriteFileWord == 0x4592E && kOpWriteFileWordEnd == 0x45946);
static_assert(kOpWriteFileText == 0x45946 && kOpWriteFileTextEnd == 0x45956);
static_assert(kOpReadFileBlock == 0x45956 && kOpReadFileBlockEnd == 0x4596E);
static_assert(kOpWriteFileBlock == 0x4596E && kOpWriteFileBlockEnd == 0x45986);

namespace {
// Mode bit 9 of file_open: the open of an old file, or of a new one when the
// name is missing; both are the alias open.
constexpr uint32_t kOpenOldOrNew = 0x200;

// MOVE.B (A3)+,Dn
void take_operand_byte(int n) {
    cyc(8);
    move_b(mem_read8(cpu.a[3]), D{n});
    cpu.a[3] += 1;
}
// LSL.W #8,Dn
void shift_word_left_8(int n) {
    cyc(22);
    lsl_w(8, D{n});
}
// TST.B (A3)+
void skip_text_byte() {
    cyc(8);
    tst(mem_read8(cpu.a[3]), 1);
    cpu.a[3] += 1;
}
}  // namespace

// $70: z name, w mode.
// range $458E4-$458F4
void op_open_file() {
    switch (cpu.pc) {
    AT(0x458E4):  // MOVEA.L A3,A0
        cyc(4); cpu.a[0] = cpu.a[3];
    AT(0x458E6):  // TST.B (A3)+
        skip_text_byte();
    AT(0x458E8):  // BNE.S $458E6
        if (cc_ne()) { cyc(10); BACK_TO(0x458E6); }
        cyc(8);
    AT(0x458EA):  // MOVE.B (A3)+,D0
        take_operand_byte(0);
    AT(0x458EC):  // LSL.W #8,D0
        shift_word_left_8(0);
    AT(0x458EE):  // MOVE.B (A3)+,D0
        take_operand_byte(0);
    AT(0x458F0):  // BRA.W $474AE
        cyc(10); JUMP(kFileOpen);
    BAD_ENTRY();
    }
}

// $71.
// range $458F4-$458F8
void op_close_file() {
    switch (cpu.pc) {
    AT(0x458F4):  // BRA.W $47538
        cyc(10); JUMP(kFileClose);
    BAD_ENTRY();
    }
}

// $72: z name, w mode (passed over, of no effect). Opens and closes at once.
// The open goes through file_open, so that a file still open is closed first
// (an open of its own would leave that file's dos stream behind), with the
// mode that takes the alias open whether the file exists or not.
// range $458F8-$4590E
void op_create_file() {
    switch (cpu.pc) {
    AT(0x458F8):  // MOVEA.L A3,A0
        cyc(4); cpu.a[0] = cpu.a[3];
    AT(0x458FA):  // TST.B (A3)+
        skip_text_byte();
    AT(0x458FC):  // BNE.S $458FA
        if (cc_ne()) { cyc(10); BACK_TO(0x458FA); }
        cyc(8);
    AT(0x458FE):  // ADDQ.L #2,A3
        cyc(8); cpu.a[3] += 2;
    AT(0x45900):  // MOVE.W #$200,D0
        cyc(8); set_word(cpu.d[0], kOpenOldOrNew); m68k_flags_logic(kOpenOldOrNew, 2);
    AT(0x45904):  // BSR.W $474AE (file_open)
        cyc(18); CALL(kFileOpen, 0x45908);
    AT(0x45908):  // BSR.W $47538
        cyc(18); CALL(kFileClose, 0x4590C);
    AT(0x4590C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $73: z name.
// range $4590E-$45918
void op_delete_file() {
    switch (cpu.pc) {
    AT(0x4590E):  // MOVEA.L A3,A0
        cyc(4); cpu.a[0] = cpu.a[3];
    AT(0x45910):  // TST.B (A3)+
        skip_text_byte();
    AT(0x45912):  // BNE.S $45910
        if (cc_ne()) { cyc(10); BACK_TO(0x45910); }
        cyc(8);
    AT(0x45914):  // BRA.W $475AA
        cyc(10); JUMP(kFileDelete);
    BAD_ENTRY();
    }
}

// $74: V. Two bytes into the word buffer, then the store of D7's low word.
// range $45918-$4592E
void op_read_file_word() {
    switch (cpu.pc) {
    AT(0x45918):  // LEA $47FF8,A1
        cyc(12); cpu.a[1] = kFileWordBuffer;
    AT(0x4591E):  // MOVEQ #2,D1
        cyc(4); move_l(2, D{1});
    AT(0x45920):  // BSR.W $475C2
        cyc(18); CALL(kFileRead, 0x45924);
    AT(0x45924):  // MOVE.W $47FF8,D7
        cyc(16); move_w(mem_read16(kFileWordBuffer), D{7});
    AT(0x4592A):  // BRA.W $422EE
        cyc(10); JUMP(kVmStoreResult);
    BAD_ENTRY();
    }
}

// $75: E. The item's low word through the word buffer.
// range $4592E-$45946
void op_write_file_word() {
    switch (cpu.pc) {
    AT(0x4592E):  // BSR.W $45EBA
        cyc(18); CALL(kVmEvalItem, 0x45932);
    AT(0x45932):  // MOVE.W D7,$47FF8
        cyc(16); move_w(D{7}, Mem{kFileWordBuffer});
    AT(0x45938):  // LEA $47FF8,A1
        cyc(12); cpu.a[1] = kFileWordBuffer;
    AT(0x4593E):  // MOVEQ #2,D1
        cyc(4); move_l(2, D{1});
    AT(0x45940):  // BSR.W $475E8
        cyc(18); CALL(kFileWrite, 0x45944);
    AT(0x45944):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $76: z text, written with its NUL.
// range $45946-$45956
void op_write_file_text() {
    switch (cpu.pc) {
    AT(0x45946):  // MOVEA.L A3,A1
        cyc(4); cpu.a[1] = cpu.a[3];
    AT(0x45948):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x4594A):  // ADDQ.L #1,D1
        cyc(8); add_l(1, D{1});
    AT(0x4594C):  // TST.B (A3)+
        skip_text_byte();
    AT(0x4594E):  // BNE.S $4594A
        if (cc_ne()) { cyc(10); BACK_TO(0x4594A); }
        cyc(8);
    AT(0x45950):  // BSR.W $475E8
        cyc(18); CALL(kFileWrite, 0x45954);
    AT(0x45954):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $77: w offset, w count. Reads count bytes to A6 + the signed offset.
// range $45956-$4596E
void op_read_file_block() {
    switch (cpu.pc) {
    AT(0x45956):  // MOVE.B (A3)+,D0
        take_operand_byte(0);
    AT(0x45958):  // LSL.W #8,D0
        shift_word_left_8(0);
    AT(0x4595A):  // MOVE.B (A3)+,D0
        take_operand_byte(0);
    AT(0x4595C):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x4595E):  // MOVE.B (A3)+,D1
        take_operand_byte(1);
    AT(0x45960):  // LSL.W #8,D1
        shift_word_left_8(1);
    AT(0x45962):  // MOVE.B (A3)+,D1
        take_operand_byte(1);
    AT(0x45964):  // LEA 0(A6,D0.W),A1
        cyc(12); cpu.a[1] = cpu.a[6] + sext16(cpu.d[0]);
    AT(0x45968):  // BSR.W $475C2
        cyc(18); CALL(kFileRead, 0x4596C);
    AT(0x4596C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// $78: w offset, w count. Writes count bytes from A6 + the signed offset.
// range $4596E-$45986
void op_write_file_block() {
    switch (cpu.pc) {
    AT(0x4596E):  // MOVE.B (A3)+,D0
        take_operand_byte(0);
    AT(0x45970):  // LSL.W #8,D0
        shift_word_left_8(0);
    AT(0x45972):  // MOVE.B (A3)+,D0
        take_operand_byte(0);
    AT(0x45974):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x45976):  // MOVE.B (A3)+,D1
        take_operand_byte(1);
    AT(0x45978):  // LSL.W #8,D1
        shift_word_left_8(1);
    AT(0x4597A):  // MOVE.B (A3)+,D1
        take_operand_byte(1);
    AT(0x4597C):  // LEA 0(A6,D0.W),A1
        cyc(12); cpu.a[1] = cpu.a[6] + sext16(cpu.d[0]);
    AT(0x45980):  // BSR.W $475E8
        cyc(18); CALL(kFileWrite, 0x45984);
    AT(0x45984):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
