// Custom register reads and writes.
#include <cstring>

#include "chips_support.h"

namespace {

using ChipRegisters = ChipTest;

// Checks how custom register accesses change the chips and the CPU's next event. Most tests write
// through reg or the memory accessors and then look at chip_state or read a register back.
// Accesses happen at the time in cpu.cycles, so several tests move that counter alone and rely on
// the access to bring the chips level. The last test replays the same writes as one long and as
// two words from an identical start and compares the whole outcome.
struct SetClearCase {
    uint32_t offset;
    uint16_t start, write, expect;
};

static void PrintTo(const SetClearCase& c, std::ostream* os) {
    *os << std::hex << c.offset << "_" << c.start << "_" << c.write;
}

class SetClear : public ChipTest, public ::testing::WithParamInterface<SetClearCase> {};

// Returns a reference, so the test can place the start value directly without passing through the
// write logic it is checking. An offset not listed gives adkcon, which the 0x09E case relies on.
static uint16_t& set_clear_field(uint32_t offset) {
    switch (offset) {
    case 0x096: return chip_state.dmacon;
    case 0x09A: return chip_state.intena;
    case 0x09C: return chip_state.intreq;
    default: return chip_state.adkcon;
    }
}

TEST_P(SetClear, Register) {
    const SetClearCase& c = GetParam();
    set_clear_field(c.offset) = c.start;
    reg(c.offset, c.write);
    EXPECT_EQ(set_clear_field(c.offset), c.expect);
}

// Bit 15 of the written word selects set or clear for the other bits that are 1; bits that are 0
// stay as they were. So 0x4000 written over 0x4028 leaves 0x0028, and 0x8000 sets nothing. Writing
// 0xFFFF to 0x096 gives 0x07FF because only its low 11 bits can be written.
INSTANTIATE_TEST_SUITE_P(Registers, SetClear,
                         ::testing::Values(SetClearCase{0x09C, 0x0000, 0x8020, 0x0020},
                                           SetClearCase{0x09C, 0x0020, 0x0020, 0x0000},
                                           SetClearCase{0x09C, 0x3FFF, 0x7FFF, 0x0000},
                                           SetClearCase{0x09A, 0x0000, 0xC000, 0x4000},
                                           SetClearCase{0x09A, 0x4028, 0x4000, 0x0028},
                                           SetClearCase{0x096, 0x0123, 0x8000, 0x0123},
                                           SetClearCase{0x096, 0x0000, 0xFFFF, 0x07FF},
                                           SetClearCase{0x096, 0x07FF, 0x7FFF, 0x0000},
                                           SetClearCase{0x09E, 0x0000, 0xFFFF, 0x7FFF}));

TEST_F(ChipRegisters, IntenaAndIntreqForceAnEventCheck) {
    for (uint32_t offset : {0x09Au, 0x09Cu}) {
        cpu.cycles = 4000;
        cpu.next_event_cycle = 90000;
        reg(offset, 0x8001);
        EXPECT_EQ(cpu.next_event_cycle, 4000) << offset;
    }
}

TEST_F(ChipRegisters, IntreqCannotClearAPendingCiaRequest) {
    // Timer A of CIA-A underflows with its interrupt enabled.
    cia_write(0, 13, 0x81);
    // A latch of 2 makes the timer underflow well within the 100 clocks run below.
    cia_write(0, 4, 2);
    cia_write(0, 5, 0);
    cia_write(0, 14, 0x11);
    run_to_clock(100);
    ASSERT_EQ(chip_state.intreq & 0x0008, 0x0008);
    reg(0x09C, 0x7FFF);
    EXPECT_EQ(chip_state.intreq, 0x0008);
    // The order matters: the timer is stopped so that it cannot underflow again, then reading
    // register 13 drops the CIA's request, and only then can the INTREQ bit be cleared.
    cia_write(0, 14, 0x00);
    EXPECT_EQ(cia_read(0, 13) & 0x81, 0x81);
    reg(0x09C, 0x0008);
    EXPECT_EQ(chip_state.intreq, 0x0000);
}

// Pointers keep the bits of 0x1FFFFE, whichever half is written: 0x0FFF and 0x1235 give 0x1F1234.
// Modulos lose bit 0 and are signed, so 0xFFFF becomes -2.
TEST_F(ChipRegisters, PointerHalves) {
    reg(0x080, 0x0FFF);
    reg(0x082, 0x1235);
    EXPECT_EQ(chip_state.cop1lc, 0x1F1234u);
    reg(0x0E2, 0x0123);
    EXPECT_EQ(chip_state.bplpt[0], 0x000122u);
    reg(0x0F4, 0xFFFF);
    reg(0x0F6, 0xFFFF);
    EXPECT_EQ(chip_state.bplpt[5], 0x1FFFFEu);
    reg(0x054, 0x0021);
    reg(0x056, 0x8001);
    EXPECT_EQ(chip_state.bltdpt, 0x018000u);
    reg(0x064, 0xFFFF);
    EXPECT_EQ(chip_state.bltamod, -2);
    reg(0x10A, 0x0051);
    EXPECT_EQ(chip_state.bplmod[1], 0x50);
    reg(0x092, 0xFFFF);
    EXPECT_EQ(chip_state.ddfstrt, 0xFC);
    reg(0x1BE, 0xFFFF);
    EXPECT_EQ(chip_state.color[31], 0x0FFF);
}

TEST_F(ChipRegisters, ByteWriteGoesToBothHalves) {
    mem_write8(0xDFF181, 0x12);
    EXPECT_EQ(chip_state.regs[0x180 / 2], 0x1212);
    // The raw word is kept whole in regs, while the colour keeps only its low 12 bits.
    EXPECT_EQ(chip_state.color[0], 0x0212);
    mem_write8(0xDFF100, 0x52);
    EXPECT_EQ(chip_state.bplcon0, 0x5252);
}

TEST_F(ChipRegisters, Reads) {
    chip_state.dmacon = 0x0380;
    chip_state.blit_zero = 1;
    // A blit whose result was all zero shows as bit 13, added to the DMACON bits.
    EXPECT_EQ(chip_read(0x002), 0x2380);
    chip_state.blit_zero = 0;
    EXPECT_EQ(chip_read(0x002), 0x0380);
    EXPECT_EQ(chip_read(0x000), 0xFFFF);
    EXPECT_EQ(chip_read(0x096), 0xFFFF);  // write-only
    EXPECT_EQ(chip_read(0x180), 0xFFFF);
    EXPECT_EQ(chip_read(0x012), 0);
    EXPECT_EQ(chip_read(0x01A), 0);
    reg(0x09E, 0x8011);
    EXPECT_EQ(chip_read(0x010), 0x0011);
    reg(0x036, 0x1234);
    EXPECT_EQ(chip_read(0x00A), 0x1234);
    EXPECT_EQ(chip_read(0x00C), 0x1234);
    reg(0x09A, 0xC020);
    reg(0x09C, 0x8040);
    EXPECT_EQ(chip_read(0x01C), 0x4020);
    EXPECT_EQ(mem_read16(0xDFF01E), 0x0040);
    EXPECT_EQ(mem_read8(0xDFF01F), 0x40);
}

TEST_F(ChipRegisters, RasterPosition) {
    cpu.cycles = 2 * (300 * 227);
    EXPECT_EQ(chip_read(0x006), 0x2C00);
    EXPECT_EQ(chip_read(0x004), 0x8001);
    // The odd CPU cycle is dropped when halved, leaving horizontal position 226, or 0xE2.
    cpu.cycles = 2 * (300 * 227 + 226) + 1;
    EXPECT_EQ(chip_read(0x006), 0x2CE2);
    cpu.cycles = 2 * (kClocksPerFrame + 255 * 227 + 5);
    EXPECT_EQ(chip_read(0x006), 0xFF05);
    EXPECT_EQ(chip_read(0x004), 0x8000);
}

TEST_F(ChipRegisters, WriteBringsTheChipsUpFirst) {
    // A colour written mid-frame by the CPU: the line already rendered keeps the
    // old colour; the register is in place for every later line.
    reg(0x08E, 0x2C81);
    reg(0x090, 0x2CC1);
    reg(0x096, 0x8300);
    run_to_clock(kClocksPerFrame);  // size fixed: 320x256 from line 44
    reg(0x180, 0x0F00);
    cpu.cycles = 2 * (kClocksPerFrame + 50 * 227 + 100);
    reg(0x180, 0x00F0);
    run_to_clock(2 * kClocksPerFrame);
    EXPECT_EQ(front_frame.pixels[(50 - 44) * 320], 0xFF0000u);
    EXPECT_EQ(front_frame.pixels[(51 - 44) * 320], 0x00FF00u);
}

// A long to two registers leaves the machine as its two word writes do: both
// words at the CPU's time, the second after whatever the first did (a blit moves
// the CPU on before the word after BLTSIZE). Each case runs from the same start
// both ways, with the chips behind the CPU within a line and across a line end.
TEST_F(ChipRegisters, ALongWriteIsItsTwoWordWrites) {
    struct Outcome {
        ChipState chips;
        PaulaBacklog backlog;
        int64_t cycles, next_event_cycle;
        uint8_t blitted[64];
    };
    // Resets the machine on each call, so the long and the word variant start alike. DMA,
    // interrupts and the copper are turned off to leave the tested write as the main cause of
    // change.
    const auto run = [this](uint32_t address, uint32_t value, int64_t lag, bool as_long) {
        EXPECT_EQ(h.reset(), 0);
        reg(0x096, 0x7FFF);
        reg(0x09A, 0x7FFF);
        reg(0x09C, 0x7FFF);
        chip_state.copper_halted = 1;
        reg(0x096, 0x8240);  // blitter DMA: a BLTSIZE write blits
        reg(0x040, 0x01FF);  // D only, all ones
        reg(0x054, 0x0001);
        reg(0x056, 0x0000);
        run_to_clock(1000);  // line 4, which ends at clock 1135
        cpu.cycles += lag;
        // Far enough ahead that a write which forces an event check visibly changes it.
        cpu.next_event_cycle = cpu.cycles + 100000;
        if (as_long) {
            mem_write32(address, value);
        } else {
            mem_write16(address, value >> 16);
            mem_write16(address + 2, value & 0xFFFF);
        }
        Outcome o;
        // Copies the raw bytes, padding included, because the snapshots are later compared with
        // memcmp.
        std::memcpy(&o.chips, &chip_state, sizeof o.chips);
        o.backlog = paula_backlog;
        o.cycles = cpu.cycles;
        o.next_event_cycle = cpu.next_event_cycle;
        std::memcpy(o.blitted, memory.bytes + 0x10000, sizeof o.blitted);
        return o;
    };
    const uint32_t offsets[] = {0x040, 0x042, 0x044, 0x048, 0x04C, 0x050, 0x054, 0x056, 0x058, 0x060,
                                0x062, 0x064, 0x080, 0x084, 0x094, 0x096, 0x09A, 0x0E0, 0x0F4, 0x0F6,
                                0x180, 0x1FC};
    for (int64_t lag : {int64_t{60}, int64_t{400}}) {
        for (uint32_t offset : offsets) {
            // The second form has a bit set above the low 24 and an odd address, so both paths
            // must also treat such addresses alike.
            for (uint32_t address : {0xDFF000 + offset, 0x01DFF001 + offset}) {
                // At 0x056 the long sets the low pointer half to 0x0010 and then writes 0x0042 to
                // BLTSIZE: one row of two words at 0x10010, inside the 64 bytes captured from
                // 0x10000. The other value has bit 15 set in both words, so a set/clear register
                // in either half sets bits.
                const uint32_t value = offset == 0x056 ? 0x00100042u : 0x8123A5B7u;
                SCOPED_TRACE(testing::Message() << std::hex << address << " lag " << std::dec << lag);
                const Outcome words = run(address, value, lag, false);
                const Outcome longs = run(address, value, lag, true);
                EXPECT_EQ(std::memcmp(&words.chips, &longs.chips, sizeof words.chips), 0);
                // Repeats part of the comparison above so that a failure names the offset of the
                // register that differs.
                for (int r = 0; r < 256; ++r) EXPECT_EQ(words.chips.regs[r], longs.chips.regs[r]) << 2 * r;
                EXPECT_EQ(words.chips.chip_clock, longs.chips.chip_clock);
                EXPECT_EQ(words.backlog.clocks, longs.backlog.clocks);
                EXPECT_EQ(words.backlog.request_due, longs.backlog.request_due);
                EXPECT_EQ(words.cycles, longs.cycles);
                EXPECT_EQ(words.next_event_cycle, longs.next_event_cycle);
                EXPECT_EQ(std::memcmp(words.blitted, longs.blitted, sizeof words.blitted), 0);
            }
        }
    }
}

}  // namespace
