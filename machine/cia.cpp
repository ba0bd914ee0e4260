#include "machine/cia.h"

#include <cstdint>
#include <cstring>

#include "machine/chips.h"
#include "machine/cpu.h"
#include "machine/paula.h"

CiaState cias[2];

// The colour clock of the next underflow stays the same while the timers count
// down without one; it is worked out again after an underflow or a register write.
int64_t cia_next_underflow = INT64_MAX;

static void schedule_next_underflow() {
    int64_t best = INT64_MAX;
    for (const CiaState& s : cias) {
        if (s.ta_running) {
            int64_t t = (s.e_time + s.ta_counter + 1) * 5;
            if (t < best) best = t;
        }
        if (s.tb_running && !(s.crb & 0x40)) {
            int64_t t = (s.e_time + s.tb_counter + 1) * 5;
            if (t < best) best = t;
        }
    }
    cia_next_underflow = best;
}

static constexpr uint16_t kCiaIntreqBit[2] = {0x0008, 0x2000};  // PORTS, EXTER

void cia_reset() {
    std::memset(cias, 0, sizeof cias);
    for (CiaState& s : cias) {
        s.ta_latch = s.ta_counter = 0xFFFF;
        s.tb_latch = s.tb_counter = 0xFFFF;
    }
    cias[0].ddra = 3;  // the LED pin is an output at level 0: filter on
    cias[1].prb = 0xFF;
    cias[1].ddrb = 0xFF;
    schedule_next_underflow();
    paula_set_led_filter(1);
}

static void raise_interrupt(int index) {
    cias[index].irq_pending = 1;
    chip_request_interrupt(kCiaIntreqBit[index]);
}

// An event's flag is kept; the interrupt is raised when its enable is set and
// the line is not already active.
static void flag_event(int index, uint8_t bit) {
    CiaState& s = cias[index];
    s.icr_data |= bit;
    if ((s.icr_mask & bit) && !s.irq_pending) raise_interrupt(index);
}

// Brings a CIA's running counters down to the chips' time. chip_advance has run
// every underflow up to that time, so a counter only goes down on the way.
static void count_down(CiaState& s) {
    int64_t delta = chip_state.chip_clock / 5 - s.e_time;
    if (delta <= 0) return;
    s.e_time += delta;
    if (s.ta_running) s.ta_counter = static_cast<uint16_t>(s.ta_counter - delta);
    if (s.tb_running && !(s.crb & 0x40)) s.tb_counter = static_cast<uint16_t>(s.tb_counter - delta);
}

// Set by run_timer at an underflow: the next one is worked out again.
static bool underflowed;

// Runs one timer over delta E ticks, reloading it and flagging each underflow.
static void run_timer(int index, int64_t delta, uint16_t& counter, uint16_t latch, int32_t& running,
                      int32_t one_shot, uint8_t& control, uint8_t icr_bit) {
    while (delta > 0) {
        if (delta <= counter) {
            counter = static_cast<uint16_t>(counter - delta);
            return;
        }
        delta -= static_cast<int64_t>(counter) + 1;
        counter = latch;
        underflowed = true;
        flag_event(index, icr_bit);
        if (one_shot) {
            running = 0;
            control &= static_cast<uint8_t>(~1u);
            return;
        }
        if (latch == 0) return;  // at most one underflow per call
    }
}

void cia_advance_timers(int64_t chip_clock) {
    int64_t e = chip_clock / 5;
    underflowed = false;
    for (int i = 0; i < 2; ++i) {
        CiaState& s = cias[i];
        int64_t delta = e - s.e_time;
        if (delta <= 0) continue;
        s.e_time = e;
        if (s.ta_running) run_timer(i, delta, s.ta_counter, s.ta_latch, s.ta_running, s.ta_one_shot, s.cra, 1);
        if (s.tb_running && !(s.crb & 0x40))
            run_timer(i, delta, s.tb_counter, s.tb_latch, s.tb_running, s.tb_one_shot, s.crb, 2);
    }
    if (underflowed) schedule_next_underflow();
}

void cia_tod_alarm(int index) { flag_event(index, 4); }

// Input pins of CIA-A port A: bit 7 fire and bit 6 the left mouse button, each
// low while pressed; bits 5-2 high; bits 1-0 low.
static uint8_t cia_a_port_a_pins() {
    uint8_t pins = 0x3C;
    if (!chip_state.fire) pins |= 0x80;
    if (!(chip_state.buttons & 1)) pins |= 0x40;
    return pins;
}

// The audio filter follows the LED pin (bit 1 of CIA-A port A): on while it is low.
static void update_led_filter() {
    const CiaState& s = cias[0];
    uint8_t level = static_cast<uint8_t>(s.pra | static_cast<uint8_t>(~s.ddra));
    paula_set_led_filter((level & 2) ? 0 : 1);
}

uint8_t cia_read(int index, int reg) {
    chip_advance(cpu.cycles);
    if (index < 0 || index > 1 || reg < 0 || reg > 15) return 0xFF;
    CiaState& s = cias[index];
    switch (reg) {
    case 0: {
        uint8_t pins = index == 0 ? cia_a_port_a_pins() : 0xFF;
        return static_cast<uint8_t>((s.pra & s.ddra) | (pins & ~s.ddra));
    }
    case 1: return static_cast<uint8_t>((s.prb & s.ddrb) | (~s.ddrb & 0xFF));
    case 2: return s.ddra;
    case 3: return s.ddrb;
    case 4:
    case 5:
    case 6:
    case 7: {
        count_down(s);
        uint16_t counter = reg < 6 ? s.ta_counter : s.tb_counter;
        return static_cast<uint8_t>((reg & 1) ? counter >> 8 : counter);
    }
    case 8: {
        uint8_t v = static_cast<uint8_t>(s.tod_latched ? s.tod_latch : s.tod);
        s.tod_latched = 0;
        return v;
    }
    case 9: return static_cast<uint8_t>((s.tod_latched ? s.tod_latch : s.tod) >> 8);
    case 10:
        s.tod_latch = s.tod;
        s.tod_latched = 1;
        return static_cast<uint8_t>(s.tod >> 16);
    case 11: return 0xFF;
    case 12: return s.sdr;
    case 13: {
        uint8_t v = static_cast<uint8_t>(s.icr_data | (s.irq_pending ? 0x80 : 0));
        s.icr_data = 0;
        s.irq_pending = 0;
        return v;
    }
    case 14: return s.cra;
    default: return s.crb;
    }
}

static void set_byte_at(uint32_t& value, int shift, uint8_t byte) {
    value = (value & ~(0xFFu << shift)) | (static_cast<uint32_t>(byte) << shift);
}

static void cia_write_register(CiaState& s, int index, int reg, uint8_t value);

void cia_write(int index, int reg, uint8_t value) {
    chip_advance(cpu.cycles);
    if (index < 0 || index > 1 || reg < 0 || reg > 15) return;
    count_down(cias[index]);
    cia_write_register(cias[index], index, reg, value);
    schedule_next_underflow();
}

static void cia_write_register(CiaState& s, int index, int reg, uint8_t value) {
    bool alarm = s.crb & 0x80;
    switch (reg) {
    case 0:
        s.pra = value;
        if (index == 0) update_led_filter();
        break;
    case 1: s.prb = value; break;
    case 2:
        s.ddra = value;
        if (index == 0) update_led_filter();
        break;
    case 3: s.ddrb = value; break;
    case 4: s.ta_latch = static_cast<uint16_t>((s.ta_latch & 0xFF00) | value); break;
    case 5:
        s.ta_latch = static_cast<uint16_t>((s.ta_latch & 0x00FF) | (value << 8));
        if (!s.ta_running) s.ta_counter = s.ta_latch;
        if (s.ta_one_shot) {
            s.ta_counter = s.ta_latch;
            s.ta_running = 1;
            s.cra |= 1;
        }
        cpu.next_event_cycle = cpu.cycles;
        break;
    case 6: s.tb_latch = static_cast<uint16_t>((s.tb_latch & 0xFF00) | value); break;
    case 7:
        s.tb_latch = static_cast<uint16_t>((s.tb_latch & 0x00FF) | (value << 8));
        if (!s.tb_running) s.tb_counter = s.tb_latch;
        if (s.tb_one_shot) {
            s.tb_counter = s.tb_latch;
            s.tb_running = 1;
            s.crb |= 1;
        }
        cpu.next_event_cycle = cpu.cycles;
        break;
    case 8:
        if (alarm) {
            set_byte_at(s.tod_alarm, 0, value);
        } else {
            set_byte_at(s.tod, 0, value);
            s.tod_halted = 0;
        }
        break;
    case 9: set_byte_at(alarm ? s.tod_alarm : s.tod, 8, value); break;
    case 10:
        if (alarm) {
            set_byte_at(s.tod_alarm, 16, value);
        } else {
            set_byte_at(s.tod, 16, value);
            s.tod_halted = 1;
        }
        break;
    case 11: break;
    case 12: s.sdr = value; break;
    case 13:
        if (value & 0x80) s.icr_mask = static_cast<uint8_t>(s.icr_mask | (value & 0x1F));
        else s.icr_mask = static_cast<uint8_t>(s.icr_mask & ~(value & 0x1F));
        if ((s.icr_data & s.icr_mask) && !s.irq_pending) raise_interrupt(index);
        break;
    case 14:
        s.ta_one_shot = (value >> 3) & 1;
        if (value & 0x10) s.ta_counter = s.ta_latch;
        s.ta_running = value & 1;
        s.cra = value & 0xEF;
        cpu.next_event_cycle = cpu.cycles;
        break;
    default:
        s.tb_one_shot = (value >> 3) & 1;
        if (value & 0x10) s.tb_counter = s.tb_latch;
        s.tb_running = value & 1;
        s.crb = value & 0xEF;
        cpu.next_event_cycle = cpu.cycles;
        break;
    }
}

uint16_t cia_pending_intreq_bits() {
    return static_cast<uint16_t>((cias[0].irq_pending ? kCiaIntreqBit[0] : 0) |
                                 (cias[1].irq_pending ? kCiaIntreqBit[1] : 0));
}
