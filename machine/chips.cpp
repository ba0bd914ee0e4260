#include "machine/chips.h"

#include <cstring>
#include <initializer_list>

#include "machine/cia.h"
#include "machine/cpu.h"
#include "machine/paula.h"
#include "os/os.h"

ChipState chip_state;
FrameBuffer front_frame;
FrameBuffer back_frame;

void chip_reset_display() {
    int32_t display_top = chip_state.display_top;
    std::memset(&chip_state, 0, sizeof chip_state);
    chip_state.display_top = display_top;
    chip_state.diwstrt = 0x2C81;
    chip_state.diwstop = 0x2CC1;
    chip_state.ddfstrt = 0x0038;
    chip_state.ddfstop = 0x00D0;
    chip_state.copper_halted = 1;
    chip_state.blit_zero = 1;
    for (FrameBuffer* f : {&front_frame, &back_frame}) {
        f->width = 320;
        f->height = 200;
        std::memset(f->pixels, 0, sizeof f->pixels);
    }
}

void chip_request_interrupt(uint16_t bits) {
    if ((chip_state.intreq & bits) == bits) return;
    chip_state.intreq |= bits;
    cpu.next_event_cycle = cpu.cycles;
}

static int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

static void line_start_steps() {
    chip_state.line_start = chip_state.chip_clock;
    cia_tod_tick(1);
    if ((chip_state.dmacon & 0x0280) == 0x0280 && !chip_state.copper_halted) copper_run_line();
    render_line();
}

static void vertical_blank() {
    ChipState& c = chip_state;
    c.line = 0;
    front_frame.width = back_frame.width;
    front_frame.height = back_frame.height;
    std::memcpy(front_frame.pixels, back_frame.pixels, sizeof front_frame.pixels);
    c.frame_ended = 1;
    if (!(c.intreq & 0x0020)) {
        c.intreq |= 0x0020;
        cpu.next_event_cycle = cpu.cycles;
    }
    cia_tod_tick(0);
    c.copper_pc = c.cop1lc;
    c.copper_waiting = 0;
    c.copper_halted = 0;
    os_frame_update();
    int32_t width = ((c.diwstop & 0xFF) | 0x100) - (c.diwstrt & 0xFF);
    int32_t vstop = (c.diwstop & 0x8000) ? (c.diwstop >> 8) : (c.diwstop >> 8) + 256;
    int32_t height = vstop - (c.diwstrt >> 8);
    back_frame.width = clamp(width, 16, kFrameMaxWidth);
    back_frame.height = clamp(height, 16, kFrameMaxHeight);
    c.display_top = c.diwstrt >> 8;
}

void chip_advance(int64_t cpu_cycles) {
    ChipState& c = chip_state;
    int64_t target = cpu_cycles >> 1;
    while (c.chip_clock < target) {
        int64_t line_end = c.line_start + kColourClocksPerLine;
        int64_t step_end = line_end;
        int64_t cia_event = cia_next_event();
        if (cia_event < step_end) step_end = cia_event;
        if (target < step_end) step_end = target;
        if (step_end <= c.chip_clock) step_end = c.chip_clock + 1;
        paula_advance(step_end - c.chip_clock);
        c.chip_clock = step_end;
        cia_advance_timers(c.chip_clock);
        if (c.chip_clock < line_end) continue;
        c.line += 1;
        if (c.line >= kLinesPerFrame) vertical_blank();
        line_start_steps();
    }
}

int64_t chip_next_event() {
    int64_t line_end = chip_state.line_start + kColourClocksPerLine;
    int64_t cia_event = cia_next_event();
    return 2 * (cia_event < line_end ? cia_event : line_end);
}

static void set_clear(uint16_t& reg, uint16_t value, uint16_t mask) {
    if (value & 0x8000) reg |= value & mask;
    else reg &= ~(value & mask);
}

uint16_t chip_read(uint32_t offset) {
    chip_advance(cpu.cycles);
    const ChipState& c = chip_state;
    switch (offset & 0x1FE) {
    case 0x002: return (c.dmacon & 0x07FF) | (c.blit_zero ? 0x2000 : 0);
    case 0x01C: return c.intena;
    case 0x01E: return c.intreq;
    default: return 0xFFFF;
    }
}

void chip_write(uint32_t offset, uint16_t value) {
    chip_advance(cpu.cycles);
    ChipState& c = chip_state;
    offset &= 0x1FE;
    c.regs[offset / 2] = value;
    switch (offset) {
    case 0x096: {
        uint16_t old = c.dmacon;
        set_clear(c.dmacon, value, 0x07FF);
        paula_dma_changed(old, c.dmacon);
        break;
    }
    case 0x09A:
        set_clear(c.intena, value, 0x7FFF);
        cpu.next_event_cycle = cpu.cycles;
        break;
    case 0x09C:
        set_clear(c.intreq, value, 0x7FFF);
        c.intreq |= cia_pending_intreq_bits();
        cpu.next_event_cycle = cpu.cycles;
        break;
    case 0x09E: set_clear(c.adkcon, value, 0x7FFF); break;
    default:
        if (offset >= 0x0A0 && offset <= 0x0DE) paula_write_channel(offset, value);
        break;
    }
}
