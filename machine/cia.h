// The two 8520 CIAs: index 0 is CIA-A, index 1 is CIA-B.
#pragma once
#include <cstdint>

void cia_reset();
void cia_advance_timers(int64_t chip_clock);
int64_t cia_next_event();      // colour clock of the next timer underflow, INT64_MAX when none
void cia_tod_tick(int cia);
uint8_t cia_read(int cia, int reg);
void cia_write(int cia, int reg, uint8_t value);
// INTREQ bits kept set while a CIA's interrupt is pending: bit 3 for CIA-A, 13 for CIA-B.
uint16_t cia_pending_intreq_bits();
