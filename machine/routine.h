// The form of a translated routine.
//
// Each stretch of the game's 68000 code is one C++ function, registered in the
// address map under its PC range. The dispatcher calls it with cpu.pc at one of
// the routine's instruction starts; the routine enters by a switch on cpu.pc,
// carries out the 68000 instructions in order on `cpu` and `memory`, adds each
// instruction's cycles before that instruction's memory accesses, and returns to
// the dispatcher when control leaves its range or at a check point where an
// event is due that the dispatcher must see (an interrupt to take, the frame's
// end); a due event with nothing in it for the dispatcher, such as most line
// starts, is worked at the check point and the routine goes on. Nothing lives in
// C++ locals across a return: a routine may be left at any check point or
// transfer and resumed later at any instruction start.
//
// Rules:
//  * Every instruction start is an entry: `AT(pc):` gives both the case label
//    and the label L_<pc> for native jumps. Any other PC ends in BAD_ENTRY().
//  * Rule 1 - a taken backward branch, DBcc or BSR inside the routine is a check
//    point: BACK_TO(target) / CALL_BACK(target, return_pc). Forward branches
//    inside the routine are plain GOTO(target).
//  * Rule 2 - before every instruction that reaches an I/O register through an
//    address known when the routine is made ($BFxxxx, $DFFxxx, or an address
//    register the routine loads with an I/O or OS-area constant), CHECK_IO(pc)
//    with that instruction's own PC.
//  * Transfers out of the range: CALL(target, return_pc) for JSR/BSR (CALL_OUT
//    when the return PC lies past the routine), JUMP(target) for branches and
//    computed jumps, RTS(), RTE(). Each leaves, but for a CALL whose target the
//    dispatcher's step can run from the call: it comes back at return_pc and
//    the routine goes on there (see CALL). A JUMP takes the dispatcher's step
//    for its target from where it stands too, and leaves after it (see JUMP);
//    JUMP_RETURNING(target, return_pc) is the JMP whose return address the
//    routine pushed itself, which goes on at return_pc as a CALL does.
//  * Cycles: cyc(n) with the instruction's count, first thing in the instruction.
//    MOVEM helpers charge their own count (14 + 8n to -(An), 12 + 8n from (An)+).
//  * Division: DIVU_W / DIVS_W raise the zero-divide exception with the dividing
//    instruction's own PC and leave.
//  * machine/instr.h adds MOVE-style flag helpers, branch conditions, DBF and the
//    fixed form of an OS call (EXEC_CALL, LIB_CALL).
//
// Worked example, three instructions at $040850: wait until bit 4 of the byte
// at $DFF01D is set, then return.
//
//   void example_wait() {
//       switch (cpu.pc) {
//       AT(0x040850):                      // BTST #4,$DFF01D
//           CHECK_IO(0x040850);            // rule 2: an I/O operand
//           cyc(20);
//           cpu.flag_z = !(mem_read8(0xDFF01D) & 0x10);
//       AT(0x040858):                      // BEQ.S $040850
//           cyc(10);
//           if (cpu.flag_z) BACK_TO(0x040850);  // rule 1: backward and taken
//       AT(0x04085A):                      // RTS
//           cyc(16);
//           RTS();
//       BAD_ENTRY();
//       }
//   }
#pragma once
#include <bit>
#include <cstdint>

#include "machine/cpu.h"
#include "machine/dispatch.h"
#include "machine/fatal.h"
#include "machine/memory.h"
#include "machine/ops.h"

// Every instruction start carries a label for native jumps (most are never jumped
// to), and each instruction falls through into the next one's case.
#pragma GCC diagnostic ignored "-Wunused-label"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"

MACHINE_INLINE void cyc(int n) { cpu.cycles += n; }

// A check point: when an event is due, leaves pc at resume_pc and answers true,
// unless the event needs nothing of the dispatcher (a line start with no
// interrupt to take), which is then worked here and the routine goes on.
MACHINE_INLINE bool leave_at(uint32_t resume_pc) {
    if (cpu.cycles < cpu.next_event_cycle) [[likely]]
        return false;
    cpu.pc = resume_pc;
    return emu_check_point_event();
}

// The dispatcher's step at cpu.pc taken from where a call or a jump stands: its
// due event first, then the routine or OS trap at pc, nested. Not taken (false)
// past the nesting limit or when the event needs the dispatcher, as it does
// once the machine has stopped (a stop makes the next event due at once);
// false too when nothing covers pc, which is then the dispatcher's error to raise.
MACHINE_INLINE bool emu_step_in_place() {
    if (emu_calls_in_place >= emu_calls_in_place_limit) return false;
    if (cpu.cycles >= cpu.next_event_cycle && emu_check_point_event()) return false;
    ++emu_calls_in_place;
    const bool known = emu_dispatch_known();
    --emu_calls_in_place;
    return known;
}

// A call's step: true when control is back at return_pc and the caller may go on.
MACHINE_INLINE bool emu_call_in_place(uint32_t return_pc) {
    if (!emu_step_in_place() || run_state != kRunning || cpu.pc != return_pc) return false;
    return !leave_at(return_pc);
}

#define AT(pc) \
    case pc:   \
    L_##pc
#define GOTO(pc) goto L_##pc
#define CHECK_IO(pc)              \
    do {                          \
        if (leave_at(pc)) return; \
    } while (0)
#define BACK_TO(pc)                \
    do {                           \
        if (leave_at(pc)) return;  \
        goto L_##pc;               \
    } while (0)
#define CALL_BACK(pc, return_pc)   \
    do {                           \
        m68k_push32(return_pc);    \
        if (leave_at(pc)) return;  \
        goto L_##pc;               \
    } while (0)
// A call is run from the caller where it can be: the dispatcher's step for the
// target is taken here (its due event first, as the dispatcher would), and when
// control comes back to return_pc with nothing due, the caller goes on there
// itself. Anything else (a check point that had to leave, a transfer elsewhere,
// a stop, calls nested too deep) leaves with pc as it stands, for the
// dispatcher to carry on from: a routine's locals still hold nothing.
#define CALL(target, return_pc)          \
    do {                                 \
        CALL_NEXT(target, return_pc);    \
        goto L_##return_pc;              \
    } while (0)
// A call whose return PC lies past the routine (a call that is not expected
// to come back): it leaves for the dispatcher, as every call once did.
#define CALL_OUT(target, return_pc) \
    do {                            \
        m68k_push32(return_pc);     \
        cpu.pc = (target);          \
        return;                     \
    } while (0)
// CALL where the return PC's instruction follows in the source, as in the
// instruction macros that take their PCs as expressions: it falls through to it.
#define CALL_NEXT(target, return_pc)               \
    do {                                           \
        m68k_push32(return_pc);                    \
        cpu.pc = (target);                         \
        if (!emu_call_in_place(return_pc)) return; \
    } while (0)
// A jump is run from where it stands as well: the dispatcher's step for the
// target (its due event first) is taken here, nested as a call in place is,
// and the routine then leaves with pc as the target left it. The dispatcher
// would have taken that very step next. A thread of jumps that ends in a
// return (an interpreter's items, each jumping to the next) so comes back to
// the call that started it, which goes on in place.
#define JUMP(target)          \
    do {                      \
        cpu.pc = (target);    \
        emu_step_in_place();  \
        return;               \
    } while (0)
// A jump to code that is to return to return_pc, an instruction of this
// routine whose address the routine pushed itself (PEA of its own address, then
// JMP through a table): it runs as a call in place does, the routine going on
// at return_pc when control comes back there with nothing due, and leaving as a
// jump does otherwise.
#define JUMP_RETURNING(target, return_pc)          \
    do {                                           \
        cpu.pc = (target);                         \
        if (!emu_call_in_place(return_pc)) return; \
        goto L_##return_pc;                        \
    } while (0)
#define RTS()                    \
    do {                         \
        cpu.pc = m68k_pop32();   \
        return;                  \
    } while (0)
#define RTE()        \
    do {             \
        m68k_rte();  \
        return;      \
    } while (0)
#define BAD_ENTRY()             \
    default:                    \
        emu_bad_entry_error();  \
        return

// Register sets for MOVEM: bit n is Dn for n 0-7 and A(n-8) for n 8-15.
constexpr uint16_t reg_d(int n) { return static_cast<uint16_t>(1u << n); }
constexpr uint16_t reg_a(int n) { return static_cast<uint16_t>(1u << (8 + n)); }

MACHINE_INLINE int reg_count(uint16_t set) { return std::popcount(set); }

// MOVEM.L set,-(An): highest register at the highest address, An written once after.
MACHINE_INLINE void movem_store_predec(uint16_t set, int an) {
    cyc(14 + 8 * reg_count(set));
    uint32_t addr = cpu.a[an];
    uint32_t values[16];
    for (int n = 0; n < 8; ++n) {
        values[n] = cpu.d[n];
        values[8 + n] = cpu.a[n];
    }
#pragma GCC unroll 16
    for (int n = 15; n >= 0; --n)
        if (set & (1u << n)) {
            addr -= 4;
            mem_write32(addr, values[n]);
        }
    cpu.a[an] = addr;
}

// MOVEM.L (An)+,set: registers from ascending addresses, An written once after.
MACHINE_INLINE void movem_load_postinc(uint16_t set, int an) {
    cyc(12 + 8 * reg_count(set));
    uint32_t addr = cpu.a[an];
#pragma GCC unroll 16
    for (int n = 0; n < 16; ++n)
        if (set & (1u << n)) {
            uint32_t v = mem_read32(addr);
            if (n < 8) cpu.d[n] = v;
            else cpu.a[n - 8] = v;
            addr += 4;
        }
    cpu.a[an] = addr;
}

MACHINE_INLINE void movem_push(uint16_t set) { movem_store_predec(set, 7); }
MACHINE_INLINE void movem_pop(uint16_t set) { movem_load_postinc(set, 7); }

// Status register instructions (the instruction adds its own cycles first).
MACHINE_INLINE uint16_t move_from_sr() { return m68k_get_sr(); }
MACHINE_INLINE void move_to_sr(uint32_t value) { m68k_set_sr(value); }
MACHINE_INLINE void ori_to_sr(uint16_t imm) { m68k_set_sr(m68k_get_sr() | imm); }
// MOVE SR,-(A7) and MOVE (A7)+,SR, the pair around a critical section.
MACHINE_INLINE void push_sr() {
    cpu.a[7] -= 2;
    mem_write16(cpu.a[7], m68k_get_sr());
}
MACHINE_INLINE void pop_sr() {
    uint32_t sr = mem_read16(cpu.a[7]);
    cpu.a[7] += 2;
    m68k_set_sr(sr);
}

// Parts of registers.
MACHINE_INLINE void set_byte(uint32_t& reg, uint32_t v) { reg = (reg & 0xFFFFFF00u) | (v & 0xFF); }
MACHINE_INLINE void set_word(uint32_t& reg, uint32_t v) { reg = (reg & 0xFFFF0000u) | (v & 0xFFFF); }
MACHINE_INLINE uint32_t sext8(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v))); }
MACHINE_INLINE uint32_t sext16(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))); }

// DIVU.W / DIVS.W divisor,Dn. Answer false after raising the zero-divide
// exception (pc = the dividing instruction), when the routine must return.
bool m68k_divu_w(int dn, uint16_t divisor, uint32_t instruction_pc);
bool m68k_divs_w(int dn, uint16_t divisor, uint32_t instruction_pc);
#define DIVU_W(dn, divisor, pc)                   \
    do {                                          \
        if (!m68k_divu_w(dn, divisor, pc)) return; \
    } while (0)
#define DIVS_W(dn, divisor, pc)                   \
    do {                                          \
        if (!m68k_divs_w(dn, divisor, pc)) return; \
    } while (0)
