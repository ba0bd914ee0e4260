#include "machine/cia.h"

#include <cstdint>

#include "machine/chips.h"
#include "machine/cpu.h"
#include "machine/paula.h"

// Timers, time of day and ports are filled in with the CIA work; until then the
// CIAs count nothing and read $FF.
void cia_reset() { paula_set_led_filter(1); }
void cia_advance_timers(int64_t) {}
int64_t cia_next_event() { return INT64_MAX; }
void cia_tod_tick(int) {}
uint8_t cia_read(int, int) {
    chip_advance(cpu.cycles);
    return 0xFF;
}
void cia_write(int, int, uint8_t) { chip_advance(cpu.cycles); }
uint16_t cia_pending_intreq_bits() { return 0; }
