#include "machine/memory.h"

#include <cstring>

#include "machine/chips.h"
#include "machine/cia.h"

MachineMemory memory;
uint8_t page_flags[256];
uint32_t page_word_end[256];
uint32_t page_long_end[256];
#if defined(DRAVONE_FUZZ_BUILD)
uint8_t mem_page_written[kWritePages];
uint32_t mem_written_pages[kWritePages];
uint32_t mem_written_count;
#endif

void mem_reset() {
    mem_note_write(0, sizeof memory.bytes);
    std::memset(memory.bytes, 0, sizeof memory.bytes);
    std::memset(page_flags, 0, sizeof page_flags);
    page_flags[0xBF] = 1;
    page_flags[0xDC] = 1;
    page_flags[0xDF] = 1;
    for (uint32_t page = 0; page < 256; ++page) {
        const uint32_t start = page << 16;
        if (page_flags[page]) {
            page_word_end[page] = page_long_end[page] = start;
            continue;
        }
        // The last page's word at $FFFFFF takes the spare byte after it, as the
        // byte-wise access does; its long from $FFFFFD on wraps to address 0.
        const bool next_io = page < 255 && page_flags[page + 1];
        page_word_end[page] = start + (next_io ? 0xFFFF : 0x10000);
        page_long_end[page] = start + (next_io || page == 255 ? 0xFFFD : 0x10000);
    }
}

// CIA-A sits on the odd byte lane and is selected by address bit 12 = 0;
// CIA-B on the even lane, selected by bit 13 = 0. Register = bits 8-11.
static uint16_t cia_word_read(uint32_t a) {
    int r = (a >> 8) & 15;
    uint16_t low = 0xFF, high = 0xFF;
    if (!(a & 0x1000)) low = cia_read(0, r) & 0xFF;
    if (!(a & 0x2000)) high = cia_read(1, r) & 0xFF;
    return static_cast<uint16_t>((high << 8) | low);
}

static inline uint16_t io_read_masked(uint32_t a, int size) {
    uint32_t page = a >> 16;
    if (page == 0xBF) {
        uint16_t w = cia_word_read(a);
        if (size == 1) return (a & 1) ? (w & 0xFF) : (w >> 8);
        return w;
    }
    if (page == 0xDF) {
        if ((a & 0xF000) != 0xF000) return 0;
        uint16_t w = chip_read(a & 0x1FE);
        if (size == 1) return (a & 1) ? (w & 0xFF) : (w >> 8);
        return w;
    }
    return 0;  // the clock page: no battery-backed clock
}

static inline void io_write_masked(uint32_t a, uint32_t value, int size) {
    uint32_t page = a >> 16;
    if (page == 0xBF) {
        int r = (a >> 8) & 15;
        if (size == 1) {
            uint8_t b = value & 0xFF;
            if ((a & 1) && !(a & 0x1000)) cia_write(0, r, b);
            else if (!(a & 1) && !(a & 0x2000)) cia_write(1, r, b);
            return;
        }
        if (!(a & 0x1000)) cia_write(0, r, value & 0xFF);
        if (!(a & 0x2000)) cia_write(1, r, (value >> 8) & 0xFF);
        return;
    }
    if (page == 0xDF) {
        if ((a & 0xF000) != 0xF000) return;
        uint16_t v = size == 1 ? static_cast<uint16_t>((value & 0xFF) * 257) : static_cast<uint16_t>(value);
        chip_write(a & 0x1FE, v);
        return;
    }
}

uint16_t io_read(uint32_t address, int size) { return io_read_masked(address & kAddressMask, size); }

void io_write(uint32_t address, uint32_t value, int size) { io_write_masked(address & kAddressMask, value, size); }

// A word across a page boundary is two byte accesses, each routed by its own
// page. The second byte of a word at $FFFFFF is the first spare byte, ordinary
// memory.
static bool byte_is_io(uint32_t a) { return a < kMemorySize && mem_is_io(a); }

// The custom chip registers ($DFF000-$DFFFFE) are the I/O that translated code
// reads and writes most (a blit's set-up is some eight of them), so their words go first.
static bool is_chip_register_word(uint32_t a) { return (a & 0xFFF000) == 0xDFF000 && (a & 0xFFF) != 0xFFF; }

uint16_t mem_read16_slow(uint32_t a) {
    if (is_chip_register_word(a)) return chip_read(a & 0x1FE);
    if (!mem_word_crosses_page(a)) return io_read_masked(a, 2);
    uint32_t b = a + 1;
    uint32_t high = byte_is_io(a) ? io_read(a, 1) & 0xFF : memory.bytes[a];
    uint32_t low = byte_is_io(b) ? io_read(b, 1) & 0xFF : memory.bytes[b];
    return static_cast<uint16_t>((high << 8) | low);
}

// The other words of mem_write16_slow, out of line so that a chip register
// word goes on with no registers saved.
[[gnu::noinline]] static void write16_other(uint32_t a, uint32_t value) {
    if (!mem_word_crosses_page(a)) {
        io_write_masked(a, value & 0xFFFF, 2);
        return;
    }
    uint32_t b = a + 1;
    if (byte_is_io(a)) io_write(a, (value >> 8) & 0xFF, 1);
    else {
        mem_note_write(a, 1);
        memory.bytes[a] = static_cast<uint8_t>(value >> 8);
    }
    if (byte_is_io(b)) io_write(b, value & 0xFF, 1);
    else {
        mem_note_write(b, 1);
        memory.bytes[b] = static_cast<uint8_t>(value);
    }
}

// Not inlined into translated code, which calls it from many places: it costs
// two jumps to the register write.
[[gnu::noinline]] void mem_write16_slow(uint32_t a, uint32_t value) {
    if (is_chip_register_word(a)) {
        chip_write(a & 0x1FE, static_cast<uint16_t>(value));
        return;
    }
    write16_other(a, value);
}

uint32_t mem_read32_slow(uint32_t address) {
    uint32_t hi = mem_read16(address);
    return (hi << 16) | mem_read16(address + 2);
}

[[gnu::noinline]] static void write32_other(uint32_t address, uint32_t value) {
    mem_write16(address, value >> 16);
    mem_write16(address + 2, value & 0xFFFF);
}

// Not inlined either: translated code calls it from over a thousand places.
[[gnu::noinline]] void mem_write32_slow(uint32_t address, uint32_t value) {
    const uint32_t a = address & kAddressMask;
    if ((a & 0xFFF000) == 0xDFF000 && (a & 0xFFF) <= 0xFFC) {  // both words chip registers
        chip_write_long(a & 0x1FE, value);
        return;
    }
    write32_other(address, value);
}
