/*
 * Divides a 32-bit data register by a 16-bit divisor, unsigned or signed, and packs remainder and
 * quotient back into it. A quotient that does not fit in 16 bits leaves the register as it was and
 * sets V. The result is false only for a zero divisor, when the exception has already replaced pc.
 */
#include "machine/routine.h"

static bool divide_by_zero(uint32_t instruction_pc) {
    // Set before the trap, which stacks this pc in its frame.
    cpu.pc = instruction_pc;
    m68k_trap(5);
    return false;
}

static void division_overflow() {
    cpu.flag_v = 1;
    cpu.flag_n = 1;
    cpu.flag_z = 0;
    cpu.flag_c = 0;
}

static void division_result(int dn, uint32_t quotient, uint32_t remainder) {
    cpu.d[dn] = ((remainder & 0xFFFF) << 16) | (quotient & 0xFFFF);
    cpu.flag_n = (quotient >> 15) & 1;
    cpu.flag_z = (quotient & 0xFFFF) == 0;
    cpu.flag_v = 0;
    cpu.flag_c = 0;
}

bool m68k_divu_w(int dn, uint16_t divisor, uint32_t instruction_pc) {
    if (divisor == 0) return divide_by_zero(instruction_pc);
    uint32_t dividend = cpu.d[dn];
    uint32_t quotient = dividend / divisor;
    if (quotient > 0xFFFF) {
        division_overflow();
        return true;
    }
    division_result(dn, quotient, dividend % divisor);
    return true;
}

bool m68k_divs_w(int dn, uint16_t divisor, uint32_t instruction_pc) {
    if (divisor == 0) return divide_by_zero(instruction_pc);
    // In 64 bits, so that $80000000 / -1 is an ordinary overflow, not undefined.
    int64_t dividend = static_cast<int32_t>(cpu.d[dn]);
    int64_t div = static_cast<int16_t>(divisor);
    int64_t quotient = dividend / div;
    if (quotient < -32768 || quotient > 32767) {
        division_overflow();
        return true;
    }
    int64_t remainder = dividend % div;
    // For -7 / 2 the quotient is -3 and the remainder -1, stored as $FFFFFFFD with N set.
    division_result(dn, static_cast<uint32_t>(quotient), static_cast<uint32_t>(remainder));
    return true;
}
