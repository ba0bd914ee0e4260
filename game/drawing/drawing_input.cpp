// The keyboard line and number editors: keys one press at a time (no repeat),
// echoed on the console, Backspace taking back the last character, ended by
// Return; the result goes to the statement's store target.
#include "game/drawing/text.h"
#include "machine/instr.h"
#include "game/platform/platform.h"
#include "machine/routine.h"

// Each routine starts where the address plan puts it.
static_assert(kOpInputLine == 0x4542A && kOpInputNumber == 0x4545A && kOpInputNumberEnd == 0x4548A);
static_assert(kTextReadLine == 0x44CF0 && kTextReadLineEnd == 0x44D90);
static_assert(kTextReadNumber == 0x4548A && kTextReadNumberEnd == 0x454CA);
static_assert(kTextGetKey == 0x454CA && kTextGetKeyEnd == 0x454FA);
static_assert(kSysWaitKey == 0x41144 && kExVal == 0x46270 && kTextPutChar == 0x4525A);

namespace {
constexpr uint16_t kA0A2 = 0x0700;
}  // namespace

// Statement $B1: a typed line into a store target.
// range $4542A-$4545A
void op_input_line() {
    switch (cpu.pc) {
    AT(0x4542A):  // CLR.B $47BF9
        cyc(20); move_b(0, Mem{kTextMode});
    AT(0x45430):  // BSR.W $44CF0
        cyc(18); CALL(kTextReadLine, 0x45434);
    AT(0x45434):  // BRA.W $422EE
        cyc(10); JUMP(kVmStoreResult);
    BAD_ENTRY();
    }
}

// Statement $B0: a typed number into a store target.
// range $4545A-$4548A
void op_input_number() {
    switch (cpu.pc) {
    AT(0x4545A):  // CLR.B $47BF9
        cyc(20); move_b(0, Mem{kTextMode});
    AT(0x45460):  // BSR.W $4548A
        cyc(18); CALL(kTextReadNumber, 0x45464);
    AT(0x45464):  // BRA.W $422EE
        cyc(10); JUMP(kVmStoreResult);
    BAD_ENTRY();
    }
}

// The line editor: keys into string_acc's buffer with echo on the console
// until Return; Backspace takes back the last character. A1 names the filter
// each key other than Return and Backspace goes through (here: none, straight
// to the store); the number editor enters at kTextEditStart with its own. At
// most 255 characters are held; further keys are neither stored nor echoed.
// range $44CF0-$44D90
void text_read_line() {
    switch (cpu.pc) {
    AT(0x44CF0):  // LEA $44D2E,A1
        cyc(12); cpu.a[1] = kTextEditStore;
    AT(0x44CF6):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x44CFC):  // BSR.W $454CA
        cyc(18); CALL(kTextGetKey, 0x44D00);
    AT(0x44D00):  // CMPI.B #13,D0
        cyc(8); m68k_flags_cmp(13, cpu.d[0], 1);
    AT(0x44D04):  // BNE.S $44D0A
        cyc(10); if (!cpu.flag_z) GOTO(0x44D0A);
    AT(0x44D06):  // CLR.B (A0)+
        cyc(12); move_b(0, Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x44D08):  // RTS
        cyc(16); RTS();
    AT(0x44D0A):  // CMPI.B #8,D0
        cyc(8); m68k_flags_cmp(8, cpu.d[0], 1);
    AT(0x44D0E):  // BNE.S $44D2C
        cyc(10); if (!cpu.flag_z) GOTO(0x44D2C);
    AT(0x44D10):  // CMPA.L $47D0E,A0
        cyc(22); m68k_flags_cmp(mem_read32(kStringAcc), cpu.a[0], 4);
    AT(0x44D16):  // BEQ.S $44CFC
        cyc(10); if (cpu.flag_z) BACK_TO(0x44CFC);
    AT(0x44D18):  // CLR.B -(A0)
        cyc(14); cpu.a[0] -= 1; move_b(0, Mem{cpu.a[0]});
    AT(0x44D1A):  // BSR.W $4525A
        cyc(18); CALL(kTextPutChar, 0x44D1E);
    AT(0x44D1E):  // MOVEQ #32,D0
        cyc(4); move_l(32, D{0});
    AT(0x44D20):  // BSR.W $4525A
        cyc(18); CALL(kTextPutChar, 0x44D24);
    AT(0x44D24):  // MOVEQ #8,D0
        cyc(4); move_l(8, D{0});
    AT(0x44D26):  // BSR.W $4525A
        cyc(18); CALL(kTextPutChar, 0x44D2A);
    AT(0x44D2A):  // BRA.S $44CFC
        cyc(10); BACK_TO(0x44CFC);
    AT(0x44D2C):  // JMP (A1)
        cyc(8); JUMP(cpu.a[1]);
    AT(0x44D2E):  // MOVE.L A0,D1
        cyc(4); move_l(A{0}, D{1});
    AT(0x44D30):  // SUB.L $47D0E,D1
        cyc(22); sub_l(mem_read32(kStringAcc), D{1});
    AT(0x44D36):  // CMPI.W #255,D1
        cyc(8); m68k_flags_cmp(kTextEditMaxChars, cpu.d[1], 2);
    AT(0x44D3A):  // BCC.S $44CFC
        cyc(10); if (!cpu.flag_c) BACK_TO(0x44CFC);
    AT(0x44D3C):  // MOVE.B D0,(A0)+
        cyc(8); move_b(D{0}, Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x44D3E):  // BSR.W $4525A
        cyc(18); CALL(kTextPutChar, 0x44D42);
    AT(0x44D42):  // BRA.S $44CFC
        cyc(10); BACK_TO(0x44CFC);
    BAD_ENTRY();
    }
}

// The number editor: the line editor with a filter that lets only '-' and the
// digits through; then the text's number into D7.
// range $4548A-$454CA
void text_read_number() {
    switch (cpu.pc) {
    AT(0x4548A):  // LEA $4549A,A1
        cyc(12); cpu.a[1] = 0x4549A;
    AT(0x45490):  // BSR.W $44CF6
        cyc(18); CALL(kTextEditStart, 0x45494);
    AT(0x45494):  // BSR.W $46270
        cyc(18); CALL(kExVal, 0x45498);
    AT(0x45498):  // RTS
        cyc(16); RTS();
    AT(0x4549A):  // CMPI.B #'-',D0
        cyc(8); m68k_flags_cmp('-', cpu.d[0], 1);
    AT(0x4549E):  // BEQ.S $454AC
        cyc(10); if (cpu.flag_z) GOTO(0x454AC);
    AT(0x454A0):  // CMPI.B #'0',D0
        cyc(8); m68k_flags_cmp('0', cpu.d[0], 1);
    AT(0x454A4):  // BCS.S $454B0
        cyc(10); if (cpu.flag_c) GOTO(0x454B0);
    AT(0x454A6):  // CMPI.B #'9',D0
        cyc(8); m68k_flags_cmp('9', cpu.d[0], 1);
    AT(0x454AA):  // BHI.S $454B0
        cyc(10); if (cc_hi()) GOTO(0x454B0);
    AT(0x454AC):  // BRA.W $44D2E
        cyc(10); JUMP(kTextEditStore);
    AT(0x454B0):  // BRA.W $44CFC
        cyc(10); JUMP(kTextEditNextKey);
    BAD_ENTRY();
    }
}

// The next key below 128, pressed and released (no repeat). Keeps A0-A2.
// range $454CA-$454FA
void text_get_key() {
    switch (cpu.pc) {
    AT(0x454CA):  // MOVEM.L A0-A2,-(A7)
        movem_push(kA0A2);
    AT(0x454CE):  // BSR.W $41144
        cyc(18); CALL(kSysWaitKey, 0x454D2);
    AT(0x454D2):  // TST.B D0
        cyc(4); tst(cpu.d[0], 1);
    AT(0x454D4):  // BMI.S $454CE
        cyc(10); if (cpu.flag_n) BACK_TO(0x454CE);
    AT(0x454D6):  // MOVEM.L (A7)+,A0-A2
        movem_pop(kA0A2);
    AT(0x454DA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
