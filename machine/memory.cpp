#include "machine/memory.h"

#include <cstring>

#include "machine/chips.h"
#include "machine/cia.h"

MachineMemory memory;
uint8_t page_flags[256];

void mem_reset() {
    std::memset(memory.bytes, 0, sizeof memory.bytes);
    std::memset(page_flags, 0, sizeof page_flags);
    page_flags[0xBF] = 1;
    page_flags[0xDC] = 1;
    page_flags[0xDF] = 1;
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

uint16_t io_read(uint32_t address, int size) {
    uint32_t a = address & kAddressMask;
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

void io_write(uint32_t address, uint32_t value, int size) {
    uint32_t a = address & kAddressMask;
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
