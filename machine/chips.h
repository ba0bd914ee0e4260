// The chip clock, the raster, INTENA/INTREQ, the custom registers and the
// framebuffers. The chips run lazily behind the CPU: chip_advance brings them up
// to a CPU cycle count in steps bounded by line ends, CIA underflows and the target,
// and hand each step's colour clocks on to Paula, which runs behind them (paula.h).
#pragma once
#include <cstdint>

#include "machine/cia.h"
#include "machine/cpu.h"
#include "machine/paula.h"

constexpr int kColourClocksPerLine = 227;
constexpr int kLinesPerFrame = 313;
constexpr int64_t kCpuCyclesPerFrame = 2LL * kColourClocksPerLine * kLinesPerFrame;  // 142,102
constexpr int kFrameMaxWidth = 384;
constexpr int kFrameMaxHeight = 300;

struct FrameBuffer {
    int32_t width;   // 16-384
    int32_t height;  // 16-300
    uint32_t pixels[kFrameMaxWidth * kFrameMaxHeight];  // 0x00RRGGBB, rows of `width`
};

struct ChipState {
    int64_t chip_clock;   // colour clocks run since reset
    int64_t line_start;   // chip clock at which the current line began
    uint32_t line;        // 0-312
    int32_t frame_ended;  // set at the vertical blank, cleared by the dispatcher
    uint16_t intena;
    uint16_t intreq;
    uint16_t dmacon;
    uint16_t adkcon;
    uint16_t regs[256];   // last value written to each register, by offset / 2
    uint32_t cop1lc, cop2lc;
    uint32_t copper_pc;
    int32_t copper_waiting;
    int32_t copper_halted;
    uint16_t wait_first, wait_second;
    int32_t copper_danger;
    uint32_t bplpt[6];
    uint16_t bplcon0, bplcon1, bplcon2;
    uint16_t diwstrt, diwstop, ddfstrt, ddfstop;
    int16_t bplmod[2];
    uint16_t color[32];
    uint16_t bltcon0, bltcon1, bltafwm, bltalwm, bltadat, bltbdat, bltcdat;
    int16_t bltamod, bltbmod, bltcmod, bltdmod;
    uint32_t bltapt, bltbpt, bltcpt, bltdpt;
    int32_t blit_zero;
    // Input ports, cleared with the chip state.
    uint16_t joy0dat;
    uint16_t joy1dat;
    int32_t last_mouse_x;
    int32_t last_mouse_y;
    uint32_t buttons;
    uint32_t fire;
    int32_t display_top;  // raster line shown as the first framebuffer row
    // The line a copper WAIT ends on, as found from line `wait_from`: it holds for
    // the same WAIT while the beam is in [wait_from, wait_end).
    uint16_t wait_memo_first, wait_memo_second;
    uint32_t wait_from, wait_end;
};

extern ChipState chip_state;
extern FrameBuffer front_frame;
extern FrameBuffer back_frame;
// Moves on each time the front frame's picture (its size or a pixel) changes;
// each row keeps the count at which it last changed.
extern uint64_t front_frame_writes;
extern uint64_t front_row_writes[kFrameMaxHeight];

void chip_reset_display();
#if defined(DRAVONE_FUZZ_BUILD)
// The fuzz build's switch of the picture: while off, the lines are fetched
// (the bitplane pointers move on as they do) but no pixel is made, and the
// vertical blank copies no picture; nothing the machine reads changes.
extern bool chip_picture_off;
#endif
void chip_request_interrupt(uint16_t bits);
// The steps of an advance that meets a line end or CIA underflow (chips.cpp).
void chip_run_steps(int64_t target);
// Whether the chips can be brought to chip clock `target` without a step: it lies
// before the current line's end and before the next CIA underflow.
inline bool chip_target_in_line(int64_t target) {
    return target < chip_state.line_start + kColourClocksPerLine && target < cia_next_underflow;
}
// Brings the chips up to a CPU cycle count. Inline for the usual case, an access
// within a line: one step with no line start or underflow in it, which only
// hands Paula its colour clocks.
inline void chip_advance(int64_t cpu_cycles) {
    ChipState& c = chip_state;
    int64_t target = cpu_cycles >> 1;
    if (c.chip_clock >= target) return;
    if (!chip_target_in_line(target)) {
        chip_run_steps(target);
        return;
    }
    int64_t clocks = target - c.chip_clock;
    c.chip_clock = target;
    paula_run_later(clocks);
}
// The CPU cycle of the next line start or CIA underflow, whichever comes first.
inline int64_t chip_next_event() {
    int64_t line_end = chip_state.line_start + kColourClocksPerLine;
    int64_t cia_event = cia_next_event();
    return 2 * (cia_event < line_end ? cia_event : line_end);
}
// The first line after the current one at whose start a register other than the
// beam position may change: the line of the copper's next instruction (none while
// it waits past the frame or is halted), CIA-B's time-of-day alarm or the
// vertical blank (kLinesPerFrame). The lines before it only draw (chips_display.cpp).
uint32_t chip_next_busy_line();
// The first CPU cycle at which a polled register (DMACONR, ADKCONR, INTENAR,
// INTREQR) may read differently: the start of the next busy line, a CIA underflow
// or a Paula request. Before it, only the CPU itself changes them.
inline int64_t chip_quiet_until() {
    const ChipState& c = chip_state;
    int64_t until = c.line_start + int64_t{kColourClocksPerLine} * (chip_next_busy_line() - c.line);
    int64_t cia_event = cia_next_event();
    if (cia_event < until) until = cia_event;
    if (paula_backlog.request_due != INT64_MAX) {
        int64_t paula_event = c.chip_clock + (paula_backlog.request_due - paula_backlog.clocks);
        if (paula_event < until) until = paula_event;
    }
    return 2 * until;
}
// For a waiting loop that polls one of those registers and has just seen its
// answer unchanged: counts the loop's passes whose reads (read_offset cycles
// into a pass of loop_cycles) would still come before that cycle, as if they had
// run; the quiet line starts passed on the way are run at the next check point,
// all in one advance. An event brought forward (an interrupt requested) bounds
// the count too. The passes that remain run as before, so the loop ends at the
// same cycle with the same registers. Inline, so that a loop's constant length
// divides without a division instruction.
inline void chip_skip_quiet_polls(int64_t loop_cycles, int64_t read_offset) {
    int64_t limit = chip_quiet_until();
    if (cpu.next_event_cycle < limit && cpu.next_event_cycle < chip_next_event()) limit = cpu.next_event_cycle;
    int64_t room = limit - cpu.cycles - read_offset - 1;
    if (room < 0 || loop_cycles <= 0) return;
    cpu.cycles += (room / loop_cycles + 1) * loop_cycles;
}
uint16_t chip_read(uint32_t offset);
void chip_write(uint32_t offset, uint16_t value);
// A long to two registers, offset and offset + 2: the high word first, each
// written as chip_write writes it (a pair of plain stores in one pass).
void chip_write_long(uint32_t offset, uint32_t value);
// A register write at the chips' current time: stores the value in regs and applies
// its effect without bringing the chip clock up first. chip_write calls it after
// advancing; the copper's MOVEs call it directly, the chips being already at the
// copper's time.
void chip_write_register(uint32_t offset, uint16_t value);
// The whole blit that a BLTSIZE write starts, carried out at once (blitter.cpp).
void blitter_run();
// Converts a 12-bit $0RGB colour into the framebuffer's 0x00RRGGBB.
inline uint32_t chip_rgb(uint16_t c) {
    return ((c >> 8) & 0xFu) * 0x110000u + ((c >> 4) & 0xFu) * 0x1100u + (c & 0xFu) * 0x11u;
}

// Steps of a line start: the copper's work for the new line and the rendering of
// that line into back_frame.
void copper_run_line();
void render_line();
