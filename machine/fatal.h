// Fatal errors: one message with a register dump, first one wins, stops the
// dispatcher. The trace logger for OS calls discards everything.
#pragma once
#include <cstdint>

enum RunState : int32_t { kRunning = 0, kProgramEnded = 1, kFatalError = 2 };

extern int32_t run_state;
extern char error_text[1024];

void emu_fatal_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* emu_error_text();
inline void emu_trace(const char*, ...) {}

// Cuts a UTF-8 text to at most max_bytes bytes without splitting a character;
// returns the length kept.
uint32_t utf8_cut_length(const char* text, uint32_t max_bytes);
