// The 16 MB big-endian address space, its I/O page flags and the accessors that
// translated code uses. Ordinary memory costs one table load, one compare and a
// direct, byte-swapped access; only the I/O pages ($BF CIAs, $DC clock, $DF
// custom chips) go through a call, and so does a word or long that runs from an
// ordinary page into one of them (or a long past $FFFFFF), so that a byte in an
// I/O page always goes to I/O.
#pragma once
#include <cstdint>

// The accessors and flag operations of translated code: always inlined where the
// compiler allows it to be asked, for a big routine may otherwise get calls.
#if defined(__GNUC__) || defined(__clang__)
#define MACHINE_INLINE inline __attribute__((always_inline))
#else
#define MACHINE_INLINE inline
#endif

constexpr uint32_t kAddressMask = 0xFFFFFF;
constexpr uint32_t kMemorySize = 0x1000000;

struct MachineMemory {
    // 16 spare bytes after $FFFFFF, reached only by a word access at $FFFFFF.
    uint8_t bytes[kMemorySize + 16];
};

extern MachineMemory memory;
extern uint8_t page_flags[256];

// Write tracking, in the fuzz build only (DRAVONE_FUZZ_BUILD): every store
// into `memory` notes its 4 KB page, so that a snapshot of the machine is put
// back by copying only the pages written since (tests/harness/snapshot.h).
// In every other build mem_note_write is empty and the accessors are unchanged.
constexpr uint32_t kWritePageShift = 12;
constexpr uint32_t kWritePages = (kMemorySize >> kWritePageShift) + 1;  // and the spare bytes' page
#if defined(DRAVONE_FUZZ_BUILD)
extern uint8_t mem_page_written[kWritePages];
extern uint32_t mem_written_pages[kWritePages];  // the pages noted, in the order first written
extern uint32_t mem_written_count;
MACHINE_INLINE void mem_note_page(uint32_t page) {
    if (mem_page_written[page]) return;
    mem_page_written[page] = 1;
    mem_written_pages[mem_written_count++] = page;
}
// A store of `size` (1 or more) bytes at the masked offset `a` into memory.bytes.
MACHINE_INLINE void mem_note_write(uint32_t a, uint32_t size) {
    uint32_t last = (a + size - 1) >> kWritePageShift;
    if (last >= kWritePages) last = kWritePages - 1;
    for (uint32_t page = a >> kWritePageShift; page <= last; ++page) mem_note_page(page);
}
#else
MACHINE_INLINE void mem_note_write(uint32_t, uint32_t) {}
#endif
// For each page, the masked address from which a word (page_word_end) or a long
// (page_long_end) starting in it is no longer one direct access: the page's start
// for an I/O page; for an ordinary page its end when the accesses that run into
// the next page read and write the same bytes as their words one by one (the next
// page ordinary, or a word's second byte the spare byte after $FFFFFF), else the
// offset from which a word or long reaches an I/O page or wraps past $FFFFFF.
// Set by mem_reset from page_flags.
extern uint32_t page_word_end[256];
extern uint32_t page_long_end[256];

// I/O routing for an address in a marked page; size 1 is a byte, any other a word.
uint16_t io_read(uint32_t address, int size);
void io_write(uint32_t address, uint32_t value, int size);

// Clears memory and the page flags and marks the three I/O pages.
void mem_reset();

MACHINE_INLINE bool mem_is_io(uint32_t masked) { return page_flags[masked >> 16] != 0; }
// The second byte of a word at this masked address lies in the next page.
MACHINE_INLINE bool mem_word_crosses_page(uint32_t masked) { return (masked & 0xFFFF) == 0xFFFF; }
// One compare with the page's end: a plain word, or one that goes out of line.
MACHINE_INLINE bool mem_word_is_plain(uint32_t masked) { return masked < page_word_end[masked >> 16]; }

// The word accesses that the inline test sends out of line: an I/O page, or a
// word across the boundary into one, whose bytes each go to their own page.
uint16_t mem_read16_slow(uint32_t masked);
void mem_write16_slow(uint32_t masked, uint32_t value);

MACHINE_INLINE uint8_t mem_read8(uint32_t address) {
    uint32_t a = address & kAddressMask;
    if (mem_is_io(a)) return static_cast<uint8_t>(io_read(a, 1));
    return memory.bytes[a];
}

MACHINE_INLINE void mem_write8(uint32_t address, uint32_t value) {
    uint32_t a = address & kAddressMask;
    if (mem_is_io(a)) {
        io_write(a, value & 0xFF, 1);
        return;
    }
    mem_note_write(a, 1);
    memory.bytes[a] = static_cast<uint8_t>(value);
}

MACHINE_INLINE uint16_t mem_read16(uint32_t address) {
    uint32_t a = address & kAddressMask;
    if (!mem_word_is_plain(a)) [[unlikely]]
        return mem_read16_slow(a);
    const uint8_t* p = memory.bytes + a;  // bytes by pointer: the compiler joins them into one load
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

MACHINE_INLINE void mem_write16(uint32_t address, uint32_t value) {
    uint32_t a = address & kAddressMask;
    if (!mem_word_is_plain(a)) [[unlikely]] {
        mem_write16_slow(a, value);
        return;
    }
    mem_note_write(a, 2);
    uint8_t* p = memory.bytes + a;
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
}

// A long is two word accesses, high word first, each masked and tested on its own.
// When the first word's page is ordinary memory and all four bytes lie in it or
// in an ordinary next page, neither word goes out of line and the long is one
// direct access; otherwise the two words are taken one by one.
MACHINE_INLINE bool mem_long_is_plain(uint32_t masked) { return masked < page_long_end[masked >> 16]; }
// The two word accesses one by one (address unmasked: each word masks its own).
uint32_t mem_read32_slow(uint32_t address);
void mem_write32_slow(uint32_t address, uint32_t value);

MACHINE_INLINE uint32_t mem_read32(uint32_t address) {
    uint32_t a = address & kAddressMask;
    if (mem_long_is_plain(a)) [[likely]] {
        const uint8_t* p = memory.bytes + a;
        return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
               (static_cast<uint32_t>(p[2]) << 8) | p[3];
    }
    return mem_read32_slow(address);
}

MACHINE_INLINE void mem_write32(uint32_t address, uint32_t value) {
    uint32_t a = address & kAddressMask;
    if (mem_long_is_plain(a)) [[likely]] {
        mem_note_write(a, 4);
        uint8_t* p = memory.bytes + a;
        p[0] = static_cast<uint8_t>(value >> 24);
        p[1] = static_cast<uint8_t>(value >> 16);
        p[2] = static_cast<uint8_t>(value >> 8);
        p[3] = static_cast<uint8_t>(value);
        return;
    }
    mem_write32_slow(address, value);
}

// The same as mem_read32; exception entry reads its vector and RTE its PC with it.
MACHINE_INLINE uint32_t mem_read32_any(uint32_t address) { return mem_read32(address); }

// Direct access for native code that knows the target is ordinary memory
// (OS structures, DMA fetches); always masked to 24 bits, never routed to I/O.
MACHINE_INLINE uint8_t mem_peek8(uint32_t address) { return memory.bytes[address & kAddressMask]; }
MACHINE_INLINE uint16_t mem_peek16(uint32_t address) {
    uint32_t a = address & kAddressMask;
    return static_cast<uint16_t>((memory.bytes[a] << 8) | memory.bytes[a + 1]);
}
MACHINE_INLINE uint32_t mem_peek32(uint32_t address) {
    return (static_cast<uint32_t>(mem_peek16(address)) << 16) | mem_peek16(address + 2);
}
MACHINE_INLINE void mem_poke8(uint32_t address, uint32_t value) {
    mem_note_write(address & kAddressMask, 1);
    memory.bytes[address & kAddressMask] = static_cast<uint8_t>(value);
}
MACHINE_INLINE void mem_poke16(uint32_t address, uint32_t value) {
    uint32_t a = address & kAddressMask;
    mem_note_write(a, 2);
    memory.bytes[a] = static_cast<uint8_t>(value >> 8);
    memory.bytes[a + 1] = static_cast<uint8_t>(value);
}
MACHINE_INLINE void mem_poke32(uint32_t address, uint32_t value) {
    mem_poke16(address, value >> 16);
    mem_poke16(address + 2, value);
}
