// Shared pieces of the OS emulation's own files: emulated-memory access that
// wraps every byte address at 24 bits, name reading, and the per-library call
// handlers that the library dispatch hands an LVO to.
#pragma once
#include <cstdint>

#include "machine/memory.h"

// OS structures and arguments are read and written byte by byte, each address
// reduced to 24 bits, so a structure that runs past $FFFFFF continues at $000000.
inline uint8_t os_get8(uint32_t a) { return memory.bytes[a & kAddressMask]; }
inline uint16_t os_get16(uint32_t a) { return static_cast<uint16_t>((os_get8(a) << 8) | os_get8(a + 1)); }
inline uint32_t os_get32(uint32_t a) { return (static_cast<uint32_t>(os_get16(a)) << 16) | os_get16(a + 2); }
inline void os_put8(uint32_t a, uint32_t v) {
    mem_note_write(a & kAddressMask, 1);
    memory.bytes[a & kAddressMask] = static_cast<uint8_t>(v);
}
inline void os_put16(uint32_t a, uint32_t v) {
    os_put8(a, v >> 8);
    os_put8(a + 1, v);
}
inline void os_put32(uint32_t a, uint32_t v) {
    os_put16(a, v >> 16);
    os_put16(a + 2, v);
}
void os_clear_bytes(uint32_t address, uint32_t count);

// Reads a NUL-terminated string of at most max_length bytes into out (which holds
// max_length + 1). Answers the length, or -1 when no NUL came within max_length
// bytes (out then holds the first max_length bytes).
int os_read_name(uint32_t address, char* out, int max_length);

// Each answers false when the library has no function at that LVO. The return
// address has been popped already.
bool os_exec_call(int lvo);
bool os_dos_call(int lvo);
bool os_graphics_call(int lvo);
bool os_intuition_call(int lvo);
