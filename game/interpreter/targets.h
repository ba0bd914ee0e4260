// Assignment and result storage: the assignment statements, the two routines
// through which every result reaches its target (vm_store_result and
// vm_add_result), the store and add targets, the array descriptors with their
// element-offset routines, and the switch and indexed-jump statements.
//
// Registers as in the whole interpreter: A3 the script pointer, A4 the value
// stack (words, growing down), A6 the current ObjectRecord, D7 the number to
// store or add, D6 the previous value. A target reads its operands at A3 and
// returns with RTS to whoever entered vm_store_result or vm_add_result; it
// changes D0-D2, A0 and A1.
#pragma once
#include <cstdint>

#include "game/address_plan.h"
#include "machine/instr.h"
#include "machine/routine.h"

// ---- The translated routines ---------------------------------------------------------------
// A function per row of TARGET_ROUTINES in the address plan: the assignment,
// array and multi-way branch statements, the result routines and element
// offsets, and the store targets (store_table) and add targets (add_table).
// vm_other_base gives the base of another object's variables (D1 = id): A1 =
// the record, Z clear; Z set when the id names no live object (negative, no
// entry offset, or a free entry).
TARGET_ROUTINES(PLAN_DECLARE)

// The string element target codes $0C, $18, $24 and $30 as bits of code / 2:
// after one of them the indexed targets remove the word they pushed.
constexpr uint32_t kStringElemCodes = (1u << (0x0C / 2)) | (1u << (0x18 / 2)) | (1u << (0x24 / 2)) | (1u << (0x30 / 2));

// The array descriptor below an array's first element (offsets from it).
constexpr int32_t kDimCount = -1;     // byte: extra dimensions, 0-255
constexpr int32_t kElemSize = -2;     // byte: bytes per string element
constexpr int32_t kFirstStride = -4;  // word: stride of the first index popped; the next lie below

// ---- The memory add of the add targets --------------------------------------------------------
// (The value stack is read with pop_w(A{4}); every push goes through
// vm_push_word, which keeps the stack inside its region.)
namespace result_ops {

// ADD.B / ADD.W D7,<memory>: the sum written back, the condition codes of the addition.
MACHINE_INLINE void add_to_memory(uint32_t address, int size) {
    if (size == 1) add_b(D{7}, Mem{address});
    else add_w(D{7}, Mem{address});
}

}  // namespace result_ops

// ---- Instruction groups of the targets -------------------------------------------------------------
// The offset word at A3 into the low word of Dn, three instructions (6 bytes):
//   MOVE.B (A3)+,-(A7); MOVE.W (A7)+,Dn; MOVE.B (A3)+,Dn
// The bytecode may put an operand word at an odd address, where a 68000 word
// read would fault, so the word is put together from its two bytes: the high
// byte onto the stack (a byte push takes a word, the byte in its upper half),
// popped into bits 8-15 of Dn, then the low byte into bits 0-7. The word is
// then used sign-extended as a displacement. Only moves are used, and a move
// leaves X alone, where the usual LSL.W #8,Dn would set X to the top bit of
// the high byte. pc is the first instruction; no native jump targets these.
#define OFFSET_WORD(pc, n)                                                                  \
    AT_ALSO(pc) cyc(12); cpu.a[7] -= 2; move_b(read8_postinc(A{3}), Mem{cpu.a[7]});         \
    AT_ALSO(pc + 2) cyc(8); move_w(mem_read16(cpu.a[7]), D{n}); cpu.a[7] += 2;              \
    AT_ALSO(pc + 4) cyc(8); move_b(read8_postinc(A{3}), D{n});
// The offset byte of a short form (0-255) into Dn, two instructions (4 bytes):
//   MOVEQ #0,Dn; MOVE.B (A3)+,Dn
// They keep X too.
#define OFFSET_BYTE(pc, n)                                                                  \
    AT_ALSO(pc) cyc(4); move_l(0, D{n});                                                    \
    AT_ALSO(pc + 2) cyc(8); move_b(read8_postinc(A{3}), D{n});
// The bytes each read takes, for the routine forms that start with either.
#define OFFSET_WORD_LENGTH 6
#define OFFSET_BYTE_LENGTH 4

// BACK_TO for a branch to a label of a group, where the target's PC is an
// expression: the check point at pc, then the group's own label.
#define BACK_TO_LABEL(pc, label)      \
    do {                              \
        if (leave_at(pc)) return;     \
        goto label;                   \
    } while (0)

// The stored text copied to A1 with its NUL, three instructions (10 bytes):
//   MOVEA.L $047D16,A0; MOVE.B (A0)+,(A1)+; BNE.S pc + 6
#define COPY_TEXT(pc)                                                                       \
    AT_ALSO(pc) cyc(20); cpu.a[0] = mem_read32(kStringStore);                               \
    AT_ALSO(pc + 6) copy_next: cyc(12); copy_byte(A{0}, A{1});                              \
    AT_ALSO(pc + 8) cyc(10); if (cc_ne()) BACK_TO_LABEL(pc + 6, copy_next);
#define COPY_TEXT_LENGTH 10

// The stored text appended to the text at A1, six instructions (16 bytes):
//   TST.B (A1)+; BNE.S pc; SUBQ.L #1,A1; then COPY_TEXT
#define APPEND_TEXT(pc)                                                                     \
    AT_ALSO(pc) find_end: cyc(8); tst(mem_read8(cpu.a[1]), 1); cpu.a[1] += 1;               \
    AT_ALSO(pc + 2) cyc(10); if (cc_ne()) BACK_TO_LABEL(pc, find_end);                      \
    AT_ALSO(pc + 4) cyc(8); cpu.a[1] -= 1;                                                  \
    COPY_TEXT(pc + 6)
#define APPEND_TEXT_LENGTH 16

// An own string target: the offset read, the string at 0(A6,D0.W), then the
// text group (COPY_TEXT for a store, APPEND_TEXT for an add) and RTS. The
// element form first turns the array offset into the element's
// (vm_elem_string_offset).
#define OWN_STRING_TARGET(name, first, read, text)                                          \
    void name() {                                                                           \
        switch (cpu.pc) {                                                                   \
        read(first, 0)                                                                      \
        AT_ALSO(first + read##_LENGTH)  /* LEA 0(A6,D0.W),A1 */                             \
            cyc(12); cpu.a[1] = indexed(A{6}, D{0});                                        \
        text(first + read##_LENGTH + 4)                                                     \
        AT_ALSO(first + read##_LENGTH + 4 + text##_LENGTH)  /* RTS */                       \
            cyc(16); RTS();                                                                 \
        BAD_ENTRY();                                                                        \
        }                                                                                   \
    }
#define OWN_STRING_ELEM_TARGET(name, first, read, text)                                     \
    void name() {                                                                           \
        switch (cpu.pc) {                                                                   \
        read(first, 0)                                                                      \
        AT_ALSO(first + read##_LENGTH)  /* BSR.W $0419C8 */                                 \
            cyc(18); CALL_NEXT(kVmElemStringOffset, first + read##_LENGTH + 4);             \
        AT_ALSO(first + read##_LENGTH + 4)  /* LEA 0(A6,D0.W),A1 */                         \
            cyc(12); cpu.a[1] = indexed(A{6}, D{0});                                        \
        text(first + read##_LENGTH + 8)                                                     \
        AT_ALSO(first + read##_LENGTH + 8 + text##_LENGTH)  /* RTS */                       \
            cyc(16); RTS();                                                                 \
        BAD_ENTRY();                                                                        \
        }                                                                                   \
    }
