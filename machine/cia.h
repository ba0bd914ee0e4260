// The two 8520 CIAs: index 0 is CIA-A, index 1 is CIA-B. Timers count the E clock
// (a fifth of the colour clock). chip_advance stops its steps at their underflows
// and runs the timers only there (cia_advance_timers). In between, a running
// counter only goes down by the E ticks that passed, so it is left as it was at
// e_time and worked out when it is read or its CIA is written (the sum e_time +
// counter of a running timer stays the same, and so does its next underflow).
#pragma once
#include <cstdint>

struct CiaState {
    uint8_t pra, prb;    // port output registers
    uint8_t ddra, ddrb;  // data direction, 1 = output
    uint8_t sdr;         // stored and read back only
    uint8_t icr_data;    // bit 0 timer A, bit 1 timer B, bit 2 alarm
    uint8_t icr_mask;    // enables, bits 0-4
    uint8_t cra, crb;    // control registers as written, less the LOAD bit
    uint16_t ta_latch, ta_counter;
    int32_t ta_running, ta_one_shot;
    uint16_t tb_latch, tb_counter;
    int32_t tb_running, tb_one_shot;
    uint32_t tod;        // 24 bits
    uint32_t tod_latch;  // copy of tod taken when the high byte is read
    uint32_t tod_alarm;  // 24 bits
    int32_t tod_latched;
    int32_t tod_halted;
    int32_t irq_pending;  // interrupt line active: set with the request, cleared by an ICR read
    int64_t e_time;       // E-clock count at which the counters were last brought up to time
};

extern CiaState cias[2];

// Colour clock of the next timer underflow, INT64_MAX when none; worked out again
// after each underflow and register write.
extern int64_t cia_next_underflow;

void cia_reset();
// Runs the timers up to chip_clock, flagging and reloading at each underflow.
void cia_advance_timers(int64_t chip_clock);
inline int64_t cia_next_event() { return cia_next_underflow; }
void cia_tod_alarm(int cia);
inline void cia_tod_tick(int cia) {
    if (cia < 0 || cia > 1) return;
    CiaState& s = cias[cia];
    if (s.tod_halted) return;
    s.tod = (s.tod + 1) & 0xFFFFFF;
    if (s.tod == s.tod_alarm) cia_tod_alarm(cia);
}
uint8_t cia_read(int cia, int reg);
void cia_write(int cia, int reg, uint8_t value);
// INTREQ bits kept set while a CIA's interrupt is pending: bit 3 for CIA-A, 13 for CIA-B.
uint16_t cia_pending_intreq_bits();
