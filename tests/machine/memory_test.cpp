#include <gtest/gtest.h>

#include <cstring>

#include "harness/harness.h"
#include "machine/chips.h"
#include "machine/cia.h"

namespace {

class MemoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(h.reset(), 0) << h.reset_message(); }
    Harness h;
};

TEST_F(MemoryTest, LongAccessWrapsAndSpareBytesHoldTheOddWord) {
    mem_write16(0xFFFFFE, 0x1234);
    mem_write16(0x000000, 0x5678);
    EXPECT_EQ(mem_read32(0xFFFFFE), 0x12345678u);

    mem_write16(0xFFFFFF, 0xABCD);
    EXPECT_EQ(memory.bytes[0xFFFFFF], 0xAB);
    EXPECT_EQ(memory.bytes[0x1000000], 0xCD);
    EXPECT_EQ(mem_read16(0xFFFFFF), 0xABCD);
}

TEST_F(MemoryTest, HighAddressBitsAreIgnoredAndOddWordsNeedNoAlignment) {
    mem_write32(0x01040000, 0xDEADBEEF);
    EXPECT_EQ(mem_read32(0x040000), 0xDEADBEEFu);
    EXPECT_EQ(mem_read8(0xFF040001), 0xAD);

    mem_write16(0x050001, 0x1122);
    EXPECT_EQ(memory.bytes[0x050001], 0x11);
    EXPECT_EQ(memory.bytes[0x050002], 0x22);
    EXPECT_EQ(mem_read16(0x050001), 0x1122);
}

TEST_F(MemoryTest, ResetMarksExactlyTheThreeIoPages) {
    for (int p = 0; p < 256; ++p) EXPECT_EQ(page_flags[p] != 0, p == 0xBF || p == 0xDC || p == 0xDF) << p;
}

// The custom-chip page: only $DFF000-$DFFFFF reach the registers, offset = A & $1FE;
// bytes are written to both halves; the clock page and the rest of $DF read 0.
TEST_F(MemoryTest, CustomChipAndClockPageRouting) {
    struct Case {
        uint32_t address;
        int size;
        uint32_t value;
        uint16_t intena_after;  // INTENA is a set/clear register that reads back at $DFF01C
    };
    const Case writes[] = {
        {0xDFF09B, 1, 0x82, 0x0282},   // byte $82 -> $8282: sets bits 1, 7 and 9
        {0xDFF09A, 1, 0x02, 0x0080},   // byte $02 -> $0202: clears bits 1 and 9
        {0xDFF09A, 2, 0x7FFF, 0x0000}, // clears every bit
        {0xDFF29A, 2, 0xC020, 0x4020}, // the register block repeats: $29A is INTENA too
        {0xDFE09A, 2, 0x8001, 0x4020}, // below $DFF000: ignored
        {0xDC009A, 2, 0x8001, 0x4020}, // clock page: ignored
    };
    chip_state.intena = 0;
    for (const Case& c : writes) {
        SCOPED_TRACE(c.address);
        if (c.size == 1) mem_write8(c.address, c.value);
        else mem_write16(c.address, c.value);
        EXPECT_EQ(chip_state.intena, c.intena_after);
    }
    EXPECT_EQ(mem_read16(0xDFF01C), 0x4020);
    EXPECT_EQ(mem_read16(0xDFF61C), 0x4020);
    EXPECT_EQ(mem_read8(0xDFF01C), 0x40);
    EXPECT_EQ(mem_read8(0xDFF01D), 0x20);
    for (uint32_t a : {0xDC0000u, 0xDCFFFEu, 0xDF0000u, 0xDFEFFEu}) EXPECT_EQ(mem_read16(a), 0) << a;

    chip_state.dmacon = 0;
    mem_write16(0xDFF296, 0x8200);  // DMACON through an alias
    EXPECT_EQ(chip_state.dmacon, 0x0200);
}

// A word whose second byte lies in the next page is two byte accesses, each
// routed by its own page: a byte in an I/O page goes to I/O, never to the array.
TEST_F(MemoryTest, AWordAcrossAPageBoundaryRoutesEachByteByItsPage) {
    cia_write(1, 2, 0xFF);  // CIA-B port A all outputs: register 0 reads back what was written
    struct Case {
        uint32_t address;
        int size;  // 2 or 4
        uint32_t value;
        uint32_t read_back;
        uint32_t ordinary;          // the ordinary byte that takes part
        uint8_t ordinary_byte;      // what it holds after the write
        uint8_t cia_b_port_a;       // CIA-B register 0 after the write
    };
    const Case cases[] = {
        // $BF0000 is CIA-B's register 0 (even lane, bit 13 clear).
        {0xBEFFFF, 2, 0x1234, 0x1234, 0xBEFFFF, 0x12, 0x34},
        {0x01BEFFFF, 2, 0x5678, 0x5678, 0xBEFFFF, 0x56, 0x78},
        // A long: the word at $BEFFFD, then the word at $BEFFFF across the boundary.
        {0xBEFFFD, 4, 0xA1B2C3D4, 0xA1B2C3D4, 0xBEFFFF, 0xC3, 0xD4},
        // $BFFFFF selects no CIA (bits 12 and 13 set): the byte is dropped, reads $FF.
        {0xBFFFFF, 2, 0x9911, 0xFF11, 0xC00000, 0x11, 0xD4},
        // The clock page reads 0 and drops writes.
        {0xDBFFFF, 2, 0x4455, 0x4400, 0xDBFFFF, 0x44, 0xD4},
        {0xDEFFFF, 2, 0x6677, 0x6600, 0xDEFFFF, 0x66, 0xD4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        if (c.size == 2) mem_write16(c.address, c.value);
        else mem_write32(c.address, c.value);
        EXPECT_EQ(memory.bytes[c.ordinary], c.ordinary_byte);
        EXPECT_EQ(cia_read(1, 0), c.cia_b_port_a);
        EXPECT_EQ(c.size == 2 ? mem_read16(c.address) : mem_read32(c.address), c.read_back);
    }
    // The custom-chip page's last byte reaches register $1FE; the byte after it is memory.
    mem_write16(0xDFFFFF, 0xEE42);
    EXPECT_EQ(memory.bytes[0xE00000], 0x42);
    EXPECT_EQ(mem_read16(0xDFFFFF) & 0xFF, 0x42);
    for (uint32_t page : {0xBFu, 0xDCu, 0xDFu})
        for (uint32_t i = 0; i < 0x10000; ++i) ASSERT_EQ(memory.bytes[(page << 16) | i], 0) << page;

    // Words across the boundary of two ordinary pages stay plain accesses.
    mem_write16(0x04FFFF, 0xCAFE);
    EXPECT_EQ(memory.bytes[0x04FFFF], 0xCA);
    EXPECT_EQ(memory.bytes[0x050000], 0xFE);
    EXPECT_EQ(mem_read16(0x04FFFF), 0xCAFE);
}

// Words and longs that run from one ordinary page into the next are their bytes
// in order; a long past $FFFFFF wraps its second word to address 0, a word at
// $FFFFFF takes the spare byte. Each access reads back as it was written.
TEST_F(MemoryTest, AccessesAcrossOrdinaryPagesAreTheirBytesInOrder) {
    for (uint32_t page_end : {0x050000u, 0xBF0000u - 0x010000u, 0xFF0000u}) {
        for (uint32_t back = 1; back <= 3; ++back) {
            const uint32_t a = page_end - back;
            SCOPED_TRACE(a);
            for (uint32_t i = 0; i < 8; ++i) memory.bytes[page_end - 4 + i] = 0;
            mem_write32(a, 0x8192A3B4);
            const uint8_t expected[4] = {0x81, 0x92, 0xA3, 0xB4};
            for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(memory.bytes[a + i], expected[i]) << i;
            EXPECT_EQ(mem_read32(a), 0x8192A3B4u);
            EXPECT_EQ(mem_read16(a + 1), 0x92A3u);
            mem_write16(a + 2, 0x5566);
            EXPECT_EQ(memory.bytes[a + 2], 0x55);
            EXPECT_EQ(memory.bytes[a + 3], 0x66);
        }
    }
    std::memset(memory.bytes, 0, 4);
    memory.bytes[0x1000000] = 0;
    mem_write32(0xFFFFFF, 0x11223344);  // the word at $FFFFFF, then the word at 1
    EXPECT_EQ(memory.bytes[0xFFFFFF], 0x11);
    EXPECT_EQ(memory.bytes[0x1000000], 0x22);
    EXPECT_EQ(memory.bytes[0], 0);
    EXPECT_EQ(memory.bytes[1], 0x33);
    EXPECT_EQ(memory.bytes[2], 0x44);
    EXPECT_EQ(mem_read32(0xFFFFFF), 0x11223344u);
}

// A long is one direct access only when its four bytes lie in one ordinary page;
// at the last three offsets of a page, or in an I/O page, it is its two words,
// each routed on its own. The page before CIA-B's shows where each byte went.
TEST_F(MemoryTest, ALongIsDirectOnlyWhenItsFourBytesLieInOneOrdinaryPage) {
    cia_write(1, 2, 0xFF);  // CIA-B port A all outputs: register 0 reads back what was written
    struct Case {
        uint32_t address;
        uint8_t before_page[4];  // $BEFFFC-$BEFFFF after the write
        uint8_t cia_b_port_a;    // $5A when no byte reached it
        uint32_t read_back;      // CIA-B's byte reads back its last value
        uint32_t read_mask;      // the bits that do not come from CIA-A
    };
    const Case cases[] = {
        {0xBEFFFC, {0xA1, 0xB2, 0xC3, 0xD4}, 0x5A, 0xA1B2C3D4, 0xFFFFFFFF},
        {0xBEFFFD, {0x00, 0xA1, 0xB2, 0xC3}, 0xD4, 0xA1B2C3D4, 0xFFFFFFFF},
        {0xBEFFFE, {0x00, 0x00, 0xA1, 0xB2}, 0xC3, 0xA1B2C300, 0xFFFFFF00},  // $BF0000: a word of both CIAs
        {0xBEFFFF, {0x00, 0x00, 0x00, 0xA1}, 0xC3, 0xA1C3C300, 0xFFFFFF00},  // CIA-B takes $B2, then $C3
        {0x02BEFFFE, {0x00, 0x00, 0xA1, 0xB2}, 0xC3, 0xA1B2C300, 0xFFFFFF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        for (uint32_t i = 0; i < 4; ++i) memory.bytes[0xBEFFFC + i] = 0;
        cia_write(1, 0, 0x5A);
        mem_write32(c.address, 0xA1B2C3D4);
        for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(memory.bytes[0xBEFFFC + i], c.before_page[i]) << i;
        EXPECT_EQ(cia_read(1, 0), c.cia_b_port_a);
        for (uint32_t i = 0; i < 8; ++i) ASSERT_EQ(memory.bytes[0xBF0000 + i], 0) << i;
        EXPECT_EQ(mem_read32(c.address) & c.read_mask, c.read_back);
    }
    // A long in the I/O page itself: two word accesses to CIA-B (the odd lane unselected).
    cia_write(1, 0, 0x5A);
    mem_write32(0xBF1000, 0x11226677);
    EXPECT_EQ(cia_read(1, 0), 0x66);
    EXPECT_EQ(mem_read32(0xBF1000) & 0xFF00FF00u, 0x66006600u);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(memory.bytes[0xBF1000 + i], 0) << i;
}

// A long to the custom-chip page is its two words, each reaching the register its
// own address selects; at the page's end the second word goes on into ordinary
// memory (or across it), and a long from the page before reaches only its second word.
TEST_F(MemoryTest, ALongToTheChipRegistersIsTwoRegisterWritesUpToThePageEnd) {
    struct Case {
        uint32_t address;
        int32_t first_register, second_register;  // -1: not a register
        uint8_t after_page[2];                   // $E00000-$E00001 after the write
    };
    const Case cases[] = {
        {0xDFF180, 0x180, 0x182, {0, 0}},
        {0x01DFF0A1, 0x0A0, 0x0A2, {0, 0}},  // odd: each word's register is its address & $1FE
        {0xDFFFFC, 0x1FC, 0x1FE, {0, 0}},
        {0xDFFFFD, 0x1FC, 0x1FE, {0xD4, 0}},  // the second word's low byte lies past the page
        {0xDFFFFE, 0x1FE, -1, {0xC3, 0xD4}},
        {0xDFEFFE, -1, 0x000, {0, 0}},       // below $DFF000 a word is dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        std::memset(chip_state.regs, 0, sizeof chip_state.regs);
        memory.bytes[0xE00000] = memory.bytes[0xE00001] = 0;
        mem_write32(c.address, 0xA1B2C3D4);
        uint16_t expected[0x100] = {};
        if (c.first_register >= 0) expected[c.first_register / 2] = 0xA1B2;
        if (c.second_register >= 0) expected[c.second_register / 2] |= c.address == 0xDFFFFD ? 0xC3C3 : 0xC3D4;
        for (int r = 0; r < 0x100; ++r) ASSERT_EQ(chip_state.regs[r], expected[r]) << 2 * r;
        EXPECT_EQ(memory.bytes[0xE00000], c.after_page[0]);
        EXPECT_EQ(memory.bytes[0xE00001], c.after_page[1]);
    }
}

}  // namespace
