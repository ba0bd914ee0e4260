#include "machine/chips.h"

#include <cstring>
#include <initializer_list>

#include "machine/cia.h"
#include "machine/cpu.h"
#include "machine/os_link.h"
#include "machine/paula.h"

ChipState chip_state;
FrameBuffer front_frame;
FrameBuffer back_frame;
uint64_t front_frame_writes;
uint64_t front_row_writes[kFrameMaxHeight];
#if defined(DRAVONE_FUZZ_BUILD)
bool chip_picture_off = false;
#endif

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
    ++front_frame_writes;
    for (uint64_t& row : front_row_writes) row = front_frame_writes;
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
    paula_catch_up();  // Paula is never more than a frame behind
    c.line = 0;
    // Only the picture's own entries are copied, its first width x height (rows
    // of `width`): those past them are never shown, and the back frame, which
    // keeps them all, gives each picture whatever size it has. A row is copied
    // only where it differs, and the count of writes moves on only when some
    // part of the picture did, so that the shell can tell a new picture and
    // its new rows.
    const uint64_t count = front_frame_writes + 1;
    const bool resized = front_frame.width != back_frame.width || front_frame.height != back_frame.height;
    bool written = resized;
    front_frame.width = back_frame.width;
    front_frame.height = back_frame.height;
    const size_t row_bytes = sizeof(uint32_t) * static_cast<size_t>(back_frame.width);
#if defined(DRAVONE_FUZZ_BUILD)
    if (!chip_picture_off)
#endif
    for (int32_t y = 0; y < back_frame.height; ++y) {
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(back_frame.width);
        if (!resized && std::memcmp(front_frame.pixels + at, back_frame.pixels + at, row_bytes) == 0) continue;
        std::memcpy(front_frame.pixels + at, back_frame.pixels + at, row_bytes);
        front_row_writes[y] = count;
        written = true;
    }
    if (written) front_frame_writes = count;
    c.frame_ended = 1;
    if (!(c.intreq & 0x0020)) {
        c.intreq |= 0x0020;
        cpu.next_event_cycle = cpu.cycles;
    }
    cia_tod_tick(0);
    c.copper_pc = c.cop1lc;
    c.copper_waiting = 0;
    c.copper_halted = 0;
    if (emu_os) emu_os->frame_update();
    int32_t width = ((c.diwstop & 0xFF) | 0x100) - (c.diwstrt & 0xFF);
    int32_t vstop = (c.diwstop & 0x8000) ? (c.diwstop >> 8) : (c.diwstop >> 8) + 256;
    int32_t height = vstop - (c.diwstrt >> 8);
    back_frame.width = clamp(width, 16, kFrameMaxWidth);
    back_frame.height = clamp(height, 16, kFrameMaxHeight);
    c.display_top = c.diwstrt >> 8;
}

// The steps up to target, each ending at a line end, a CIA underflow or target.
void chip_run_steps(int64_t target) {
    ChipState& c = chip_state;
    do {
        int64_t line_end = c.line_start + kColourClocksPerLine;
        int64_t step_end = line_end;
        int64_t cia_event = cia_next_underflow;
        if (cia_event < step_end) step_end = cia_event;
        if (target < step_end) step_end = target;
        if (step_end <= c.chip_clock) step_end = c.chip_clock + 1;
        paula_run_later(step_end - c.chip_clock);
        c.chip_clock = step_end;
        // The timers run at an underflow; in between they are counted down when read.
        if (step_end >= cia_event) cia_advance_timers(step_end);
        if (step_end < line_end) continue;
        c.line += 1;
        if (c.line >= kLinesPerFrame) vertical_blank();
        line_start_steps();
    } while (c.chip_clock < target);
}

static void set_clear(uint16_t& reg, uint16_t value, uint16_t mask) {
    if (value & 0x8000) reg |= value & mask;
    else reg &= ~(value & mask);
}

// The usual advance of a register access: within a line, with no CIA underflow
// or Paula request in it, it only moves the clock on and hands Paula its colour
// clocks. Answers false, having changed nothing, when the access needs the steps
// of chip_advance, which the caller then runs out of line, so that the usual
// access saves no registers for a call.
static inline bool advance_without_steps() {
    ChipState& c = chip_state;
    const int64_t target = cpu.cycles >> 1;
    if (c.chip_clock >= target) return true;
    const int64_t clocks = target - c.chip_clock;
    if (!chip_target_in_line(target) || paula_backlog.clocks + clocks >= paula_backlog.request_due) return false;
    c.chip_clock = target;
    paula_backlog.clocks += clocks;
    return true;
}

// A register read at the chips' current time.
static uint16_t read_register(uint32_t offset) {
    const ChipState& c = chip_state;
    switch (offset) {
    case 0x002: return static_cast<uint16_t>((c.dmacon & 0x07FF) | (c.blit_zero ? 0x2000 : 0));
    case 0x004: return static_cast<uint16_t>(0x8000 | ((c.line >> 8) & 1));
    case 0x006: {
        int64_t h = c.chip_clock - c.line_start;
        if (h > kColourClocksPerLine - 1) h = kColourClocksPerLine - 1;
        if (h < 0) h = 0;
        return static_cast<uint16_t>(((c.line & 0xFF) << 8) | static_cast<uint32_t>(h));
    }
    case 0x00A: return c.joy0dat;
    case 0x00C: return c.joy1dat;
    case 0x010: return c.adkcon;
    case 0x012:
    case 0x014:
    case 0x018:
    case 0x01A: return 0;
    case 0x016: return (c.buttons & 2) ? 0xBB00 : 0xFF00;
    case 0x01C: return c.intena;
    case 0x01E: return c.intreq;
    default: return 0xFFFF;
    }
}

[[gnu::noinline]] static uint16_t read_after_advance(uint32_t offset) {
    chip_advance(cpu.cycles);
    return read_register(offset);
}

uint16_t chip_read(uint32_t offset) {
    offset &= 0x1FE;
    if (!advance_without_steps()) return read_after_advance(offset);
    return read_register(offset);
}

// Sets bits 16-31 (high) or 0-15 (low) of a DMA pointer, keeping it even and
// inside the first 2 MB.
static void set_pointer_half(uint32_t& ptr, uint32_t offset, uint16_t value) {
    if ((offset & 2) == 0) ptr = (ptr & 0xFFFFu) | (static_cast<uint32_t>(value & 0x1F) << 16);
    else ptr = (ptr & 0xFFFF0000u) | (value & 0xFFFEu);
}

// A write whose advance meets a line end, a CIA underflow or Paula's next request.
[[gnu::noinline]] static void write_after_advance(uint32_t offset, uint16_t value) {
    chip_advance(cpu.cycles);
    chip_write_register(offset, value);
}

void chip_write(uint32_t offset, uint16_t value) {
    if (!advance_without_steps()) {
        write_after_advance(offset, value);
        return;
    }
    chip_write_register(offset, value);
}

// A long to two registers as two writes, the second with its own advance: out of
// line, so that the pairs that chip_write_long stores at once save no registers.
[[gnu::noinline]] static void write_long_apart(uint32_t offset, uint32_t value, bool advanced) {
    if (advanced) chip_write_register(offset, static_cast<uint16_t>(value >> 16));
    else write_after_advance(offset, static_cast<uint16_t>(value >> 16));
    chip_write((offset + 2) & 0x1FE, static_cast<uint16_t>(value));
}

// A long to a pair of registers whose writes only store (the blitter's set-up,
// the copper's and the bitplanes' pointers): after the one advance both words
// are stored at once, as the second word's own advance would find the chips
// already at the CPU's time. Any other pair is its two writes, the second with
// its own advance, for the first may move the CPU on (a blit) or hand work to
// Paula. The stores are chip_write_register's for those registers, written out
// here so that a long takes one dispatch on its offset, not two.
void chip_write_long(uint32_t offset, uint32_t value) {
    if (!advance_without_steps()) {
        write_long_apart(offset, value, false);
        return;
    }
    ChipState& c = chip_state;
    const uint16_t high = static_cast<uint16_t>(value >> 16);
    const uint16_t low = static_cast<uint16_t>(value);
    const uint32_t pointer = value & 0x001FFFFEu;
    switch (offset) {
    case 0x040: c.bltcon0 = high; c.bltcon1 = low; break;
    case 0x044: c.bltafwm = high; c.bltalwm = low; break;
    case 0x048: c.bltcpt = pointer; break;
    case 0x04C: c.bltbpt = pointer; break;
    case 0x050: c.bltapt = pointer; break;
    case 0x054: c.bltdpt = pointer; break;
    case 0x060:
        c.bltcmod = static_cast<int16_t>(high & 0xFFFE);
        c.bltbmod = static_cast<int16_t>(low & 0xFFFE);
        break;
    case 0x064:
        c.bltamod = static_cast<int16_t>(high & 0xFFFE);
        c.bltdmod = static_cast<int16_t>(low & 0xFFFE);
        break;
    case 0x080: c.cop1lc = pointer; break;
    case 0x084: c.cop2lc = pointer; break;
    case 0x0E0:
    case 0x0E4:
    case 0x0E8:
    case 0x0EC:
    case 0x0F0:
    case 0x0F4: c.bplpt[(offset - 0x0E0) / 4] = pointer; break;
    default: write_long_apart(offset, value, true); return;
    }
    c.regs[offset / 2] = high;
    c.regs[offset / 2 + 1] = low;
}

// Whether the blit a BLTSIZE write starts may write memory that a playing channel
// fetches in the time Paula owes. An area blit writes D row by row from BLTDPT,
// each row 2 * width bytes on from the last one's start plus the modulo (back
// from it when descending); a line may go anywhere near its start.
static bool blit_may_write_audio(uint16_t size) {
    const ChipState& c = chip_state;
    if (paula_backlog.clocks <= 0) return false;
    if (c.bltcon1 & 1) return true;
    if (!(c.bltcon0 & 0x0100)) return false;  // D off: nothing is written
    const int64_t height = (size >> 6) ? (size >> 6) : 1024;
    const int64_t width = (size & 0x3F) ? (size & 0x3F) : 64;
    const bool descending = c.bltcon1 & 2;
    const int64_t row = 2 * width + c.bltdmod;
    const int64_t first_row = c.bltdpt & 0x1FFFFE;
    const int64_t last_row = first_row + (height - 1) * (descending ? -row : row);
    int64_t low = first_row < last_row ? first_row : last_row;
    int64_t high = first_row < last_row ? last_row : first_row;
    low -= descending ? 2 * width - 2 : 0;
    high += descending ? 2 : 2 * width;
    if (low < 0 || high > 0x200000) return true;  // wraps round chip memory
    return paula_may_fetch(static_cast<uint32_t>(low), static_cast<uint32_t>(high));
}

// A BLTSIZE write: the whole blit, after Paula's backlog when the blit may write
// what it plays. Kept out of chip_write_register, whose other cases are stores
// that need no saved registers.
[[gnu::noinline]] static void start_blit(uint16_t size) {
    if (blit_may_write_audio(size)) paula_catch_up();
    blitter_run();
}

// Writes that hand on to Paula, out of line too.
[[gnu::noinline]] static void write_dmacon(uint16_t value) {
    ChipState& c = chip_state;
    uint16_t old = c.dmacon;
    set_clear(c.dmacon, value, 0x07FF);
    paula_dma_changed(old, c.dmacon);
}

[[gnu::noinline]] static void write_audio(uint32_t offset, uint16_t value) { paula_write_channel(offset, value); }

void chip_write_register(uint32_t offset, uint16_t value) {
    ChipState& c = chip_state;
    offset &= 0x1FE;
    c.regs[offset / 2] = value;
    switch (offset) {
    case 0x02E: c.copper_danger = (value >> 1) & 1; break;
    case 0x036:
        c.joy0dat = value;
        c.joy1dat = value;
        break;
    case 0x040: c.bltcon0 = value; break;
    case 0x042: c.bltcon1 = value; break;
    case 0x044: c.bltafwm = value; break;
    case 0x046: c.bltalwm = value; break;
    case 0x048:
    case 0x04A: set_pointer_half(c.bltcpt, offset, value); break;
    case 0x04C:
    case 0x04E: set_pointer_half(c.bltbpt, offset, value); break;
    case 0x050:
    case 0x052: set_pointer_half(c.bltapt, offset, value); break;
    case 0x054:
    case 0x056: set_pointer_half(c.bltdpt, offset, value); break;
    case 0x058: start_blit(value); break;
    case 0x060: c.bltcmod = static_cast<int16_t>(value & 0xFFFE); break;
    case 0x062: c.bltbmod = static_cast<int16_t>(value & 0xFFFE); break;
    case 0x064: c.bltamod = static_cast<int16_t>(value & 0xFFFE); break;
    case 0x066: c.bltdmod = static_cast<int16_t>(value & 0xFFFE); break;
    case 0x070: c.bltcdat = value; break;
    case 0x072: c.bltbdat = value; break;
    case 0x074: c.bltadat = value; break;
    case 0x080:
    case 0x082: set_pointer_half(c.cop1lc, offset, value); break;
    case 0x084:
    case 0x086: set_pointer_half(c.cop2lc, offset, value); break;
    case 0x088:
    case 0x08A:
        c.copper_pc = offset == 0x088 ? c.cop1lc : c.cop2lc;
        c.copper_waiting = 0;
        c.copper_halted = 0;
        break;
    case 0x08E: c.diwstrt = value; break;
    case 0x090: c.diwstop = value; break;
    case 0x092: c.ddfstrt = value & 0xFC; break;
    case 0x094: c.ddfstop = value & 0xFC; break;
    case 0x096: write_dmacon(value); break;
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
    case 0x100: c.bplcon0 = value; break;
    case 0x102: c.bplcon1 = value; break;
    case 0x104: c.bplcon2 = value; break;
    case 0x108: c.bplmod[0] = static_cast<int16_t>(value & 0xFFFE); break;
    case 0x10A: c.bplmod[1] = static_cast<int16_t>(value & 0xFFFE); break;
    default:
        if (offset >= 0x0A0 && offset <= 0x0DE) write_audio(offset, value);
        else if (offset >= 0x0E0 && offset <= 0x0F6) set_pointer_half(c.bplpt[(offset - 0x0E0) / 4], offset, value);
        else if (offset >= 0x180 && offset <= 0x1BE) c.color[(offset - 0x180) / 2] = value & 0x0FFF;
        break;
    }
}
