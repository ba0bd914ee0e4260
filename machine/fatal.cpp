/*
 * Records the first fatal error with a register dump and stops the machine through run_state, and
 * cuts UTF-8 text at character boundaries. Later errors are dropped until run_state is set to
 * something else.
 */
#include "machine/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "machine/cpu.h"

int32_t run_state;
char error_text[1024];

void emu_fatal_error(const char* format, ...) {
    if (run_state == kFatalError) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(error_text, sizeof error_text, format, args);
    va_end(args);
    size_t n = std::strlen(error_text);
    // The message is cut at 1,023 bytes, so n stays inside the buffer; a long message leaves less
    // room for the dump.
    std::snprintf(error_text + n, sizeof error_text - n,
                  "\n\nPC=$%06X SR=$%04X\nD0-D7 %08X %08X %08X %08X %08X %08X %08X %08X\n"
                  "A0-A7 %08X %08X %08X %08X %08X %08X %08X %08X",
                  cpu.pc, m68k_get_sr(), cpu.d[0], cpu.d[1], cpu.d[2], cpu.d[3], cpu.d[4], cpu.d[5],
                  cpu.d[6], cpu.d[7], cpu.a[0], cpu.a[1], cpu.a[2], cpu.a[3], cpu.a[4], cpu.a[5],
                  cpu.a[6], cpu.a[7]);
    run_state = kFatalError;
    // Makes an event due at once, so that emu_check_point_event finds the stopped state.
    cpu.next_event_cycle = 0;
}

const char* emu_error_text() { return error_text; }

// With a one-byte character followed by a two-byte one, a limit of 2 gives 1.
uint32_t utf8_cut_length(const char* text, uint32_t max_bytes) {
    uint32_t n = static_cast<uint32_t>(std::strlen(text));
    if (n <= max_bytes) return n;
    n = max_bytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}
