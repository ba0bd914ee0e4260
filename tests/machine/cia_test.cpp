// The CIAs: timers, interrupt control, time of day and ports.
#include "chips_support.h"
#include "machine/input.h"
#include "machine/paula.h"

namespace {

using Cia = ChipTest;

// Starts timer A or B of a CIA with a latch value and a control byte (LOAD added).
static void start_timer(int cia, bool timer_b, uint16_t latch, uint8_t control) {
    int lo = timer_b ? 6 : 4;
    cia_write(cia, timer_b ? 15 : 14, 0x00);
    cia_write(cia, lo, static_cast<uint8_t>(latch));
    cia_write(cia, lo + 1, static_cast<uint8_t>(latch >> 8));
    cia_write(cia, timer_b ? 15 : 14, static_cast<uint8_t>(control | 0x10));
}

// The chip clocks at which a timer flags an underflow, found by stepping the
// chips one colour clock at a time and reading ICR.
static std::vector<int64_t> underflows(int cia, uint8_t flag, int64_t until) {
    std::vector<int64_t> at;
    for (int64_t t = chip_state.chip_clock + 1; t <= until; ++t) {
        run_to_clock(t);
        if (cia_read(cia, 13) & flag) at.push_back(t);
    }
    return at;
}

struct TimerCase {
    int cia;
    bool timer_b;
    uint16_t latch;
    bool one_shot;
};

static void PrintTo(const TimerCase& k, std::ostream* os) {
    *os << (k.cia ? "B" : "A") << (k.timer_b ? "_timerB" : "_timerA") << "_latch" << k.latch
        << (k.one_shot ? "_oneshot" : "_continuous");
}

class CiaTimer : public ChipTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(CiaTimer, UnderflowsOnTheRightETick) {
    const TimerCase& k = GetParam();
    run_to_clock(12);  // E count 2, part-way into an E tick
    start_timer(k.cia, k.timer_b, k.latch, k.one_shot ? 0x09 : 0x01);
    int64_t period = (static_cast<int64_t>(k.latch) + 1) * 5;
    int64_t first = (2 + k.latch + 1) * 5;
    EXPECT_EQ(cia_next_event(), first);
    EXPECT_EQ(chip_next_event(), 2 * std::min<int64_t>(first, kColourClocksPerLine));
    std::vector<int64_t> at = underflows(k.cia, k.timer_b ? 2 : 1, first + 3 * period);
    std::vector<int64_t> expect = {first};
    if (!k.one_shot)
        for (int i = 1; i <= 3; ++i) expect.push_back(first + i * period);
    EXPECT_EQ(at, expect);
    const CiaState& s = cias[k.cia];
    uint8_t control = k.timer_b ? s.crb : s.cra;
    EXPECT_EQ(control & 1, k.one_shot ? 0 : 1);
    if (k.one_shot) {
        EXPECT_EQ(k.timer_b ? s.tb_counter : s.ta_counter, k.latch);
        EXPECT_EQ(cia_next_event(), INT64_MAX);
    }
}

INSTANTIATE_TEST_SUITE_P(Timers, CiaTimer,
                         ::testing::Values(TimerCase{0, false, 3, false}, TimerCase{0, false, 10, true},
                                           TimerCase{1, true, 0, false}, TimerCase{1, true, 7, true},
                                           TimerCase{1, false, 60, false}, TimerCase{0, true, 1, false}));

TEST_F(Cia, OneShotStartsFromTheHighByteWrite) {
    cia_write(0, 14, 0x08);  // one-shot, stopped
    cia_write(0, 4, 4);
    cpu.next_event_cycle = 999999;
    cia_write(0, 5, 0);
    EXPECT_EQ(cias[0].ta_running, 1);
    EXPECT_EQ(cias[0].cra & 1, 1);
    EXPECT_EQ(cpu.next_event_cycle, cpu.cycles);
    EXPECT_EQ(cia_next_event(), 25);
    run_to_clock(100);
    EXPECT_EQ(cias[0].ta_running, 0);
    EXPECT_EQ(cias[0].icr_data & 1, 1);
}

TEST_F(Cia, ChipStepsStopAtUnderflows) {
    // One long advance still requests the interrupt at the underflow's clock:
    // the request shows in INTREQ and the counter is reloaded the right number of times.
    cia_write(1, 13, 0x82);
    start_timer(1, true, 99, 0x01);
    run_to_clock(5 * 100 * 7 + 3);  // seven underflows, three colour clocks into the next period
    EXPECT_EQ(chip_state.intreq & 0x2000, 0x2000);
    EXPECT_EQ(cia_read(1, 6), 99);
    run_to_clock(5 * 100 * 7 + 5);
    EXPECT_EQ(cia_read(1, 6), 98);
}

TEST_F(Cia, ContinuousLatchZeroUnderflowsOncePerAdvance) {
    start_timer(0, false, 0, 0x01);
    cia_read(0, 13);
    run_to_clock(10 * 5 + 2);  // the chip steps stop at every E tick
    EXPECT_EQ(cia_read(0, 13) & 1, 1);
    cias[0].icr_data = 0;
    cia_advance_timers(10 * 5 + 4);  // E unchanged
    EXPECT_EQ(cias[0].icr_data, 0);
    cia_advance_timers(200 * 5);  // many ticks in one call: one underflow
    EXPECT_EQ(cias[0].icr_data, 1);
    EXPECT_EQ(cias[0].ta_counter, 0);
}

// The counters read the same however the chips are brought up to time: in
// advances of any length, across line ends and underflows, a counter shows the
// E ticks since its start, less a full period at each underflow.
TEST_F(Cia, CountersReadRightAfterAdvancesOfAnyLength) {
    run_to_clock(7);  // E count 1
    start_timer(1, false, 700, 0x01);
    start_timer(0, true, 123, 0x01);
    const int64_t start_e = 1;
    uint32_t seed = 99;
    int64_t clock = chip_state.chip_clock;
    int underflows_a = 0, underflows_b = 0;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 1103515245u + 12345u;
        clock += 1 + (seed >> 16) % 600;
        run_to_clock(clock);
        const int64_t ticks = clock / 5 - start_e;
        const uint16_t expect_a = static_cast<uint16_t>(700 - ticks % 701);
        const uint16_t expect_b = static_cast<uint16_t>(123 - ticks % 124);
        ASSERT_EQ(cia_read(1, 4) | (cia_read(1, 5) << 8), expect_a) << "after the advance to " << clock;
        ASSERT_EQ(cia_read(0, 6) | (cia_read(0, 7) << 8), expect_b) << "after the advance to " << clock;
        underflows_a += cia_read(1, 13) & 1;
        underflows_b += (cia_read(0, 13) >> 1) & 1;
        ASSERT_EQ(cia_next_event(), std::min((start_e + (ticks / 701 + 1) * 701) * 5,
                                             (start_e + (ticks / 124 + 1) * 124) * 5));
    }
    EXPECT_GT(underflows_a, 100);
    EXPECT_GT(underflows_b, 500);
}

TEST_F(Cia, TimerBWithCountModeNeverRuns) {
    start_timer(1, true, 5, 0x41);
    EXPECT_EQ(cia_next_event(), INT64_MAX);
    run_to_clock(1000);
    EXPECT_EQ(cias[1].icr_data & 2, 0);
    EXPECT_EQ(cias[1].tb_counter, 5);
}

static uint16_t timer_count(int cia, bool timer_b) {
    int lo = timer_b ? 6 : 4;
    return static_cast<uint16_t>(cia_read(cia, lo) | (cia_read(cia, lo + 1) << 8));
}

// A control write part-way through a count takes the count at its own time: a
// stopped timer (or timer B switched to its other input) keeps it however long
// the chips run, and counts on from it when started again without LOAD. A latch
// write to a running timer leaves the count alone.
TEST_F(Cia, ControlWritesMidCountKeepTheCount) {
    run_to_clock(3);  // E count 0
    start_timer(0, false, 1000, 0x01);
    start_timer(1, true, 900, 0x01);
    run_to_clock(5 * 300 + 2);
    EXPECT_EQ(timer_count(0, false), 700);
    cia_write(0, 4, 0x34);
    cia_write(0, 5, 0x12);
    cia_write(1, 15, 0x41);  // timer B off the E clock at E count 300
    run_to_clock(5 * 400);
    EXPECT_EQ(timer_count(0, false), 600);
    cia_write(0, 14, 0x00);  // stopped at E count 400
    EXPECT_EQ(cia_next_event(), INT64_MAX);
    run_to_clock(5 * 5000 + 1);  // across many line ends
    EXPECT_EQ(timer_count(0, false), 600);
    EXPECT_EQ(timer_count(1, true), 600);
    cia_write(0, 14, 0x01);
    cia_write(1, 15, 0x01);
    EXPECT_EQ(cia_next_event(), (5000 + 600 + 1) * 5);
    cia_read(0, 13);
    run_to_clock((5000 + 600) * 5 + 4);
    EXPECT_EQ(timer_count(0, false), 0);
    EXPECT_EQ(cia_read(0, 13) & 1, 0);
    run_to_clock((5000 + 601) * 5);
    EXPECT_EQ(cia_read(0, 13) & 1, 1);
    EXPECT_EQ(cia_read(1, 13) & 2, 2);
    EXPECT_EQ(timer_count(0, false), 0x1234);
    EXPECT_EQ(timer_count(1, true), 900);
}

TEST_F(Cia, IcrReadClearsFlagsAndLine) {
    cia_write(0, 13, 0x81);
    start_timer(0, false, 2, 0x01);
    run_to_clock(20);
    EXPECT_EQ(chip_state.intreq & 0x0008, 0x0008);
    EXPECT_EQ(cia_read(0, 13), 0x81);
    EXPECT_EQ(cia_read(0, 13), 0x00);
    EXPECT_EQ(cia_pending_intreq_bits(), 0);
}

TEST_F(Cia, MaskedFlagRaisesWhenEnabled) {
    start_timer(1, false, 2, 0x09);  // one-shot, no mask
    run_to_clock(100);
    EXPECT_EQ(cias[1].icr_data, 1);
    EXPECT_EQ(chip_state.intreq & 0x2000, 0);
    cia_write(1, 13, 0x81);
    EXPECT_EQ(chip_state.intreq & 0x2000, 0x2000);
    EXPECT_EQ(cia_pending_intreq_bits(), 0x2000);
    cia_write(1, 13, 0x01);  // clearing the mask keeps the line until ICR is read
    EXPECT_EQ(cias[1].icr_mask, 0);
    EXPECT_EQ(cia_read(1, 13), 0x81);
}

TEST_F(Cia, FurtherEventsOnlyAddFlags) {
    cia_write(0, 13, 0x83);
    start_timer(0, false, 1, 0x01);
    run_to_clock(20);
    chip_state.intreq = 0;
    cpu.next_event_cycle = 555555;
    run_to_clock(40);  // more underflows while the line is active
    EXPECT_EQ(chip_state.intreq, 0);
    EXPECT_EQ(cpu.next_event_cycle, 555555);
}

TEST_F(Cia, TimeOfDayCountsFramesAndLines) {
    run_to_clock(3 * kClocksPerFrame + 10 * kColourClocksPerLine);
    EXPECT_EQ(cia_read(0, 10), 0);
    EXPECT_EQ(cia_read(0, 9), 0);
    EXPECT_EQ(cia_read(0, 8), 3);
    uint32_t lines = 3 * kLinesPerFrame + 10;
    EXPECT_EQ(cia_read(1, 10), (lines >> 16) & 0xFF);
    EXPECT_EQ(cia_read(1, 9), (lines >> 8) & 0xFF);
    EXPECT_EQ(cia_read(1, 8), lines & 0xFF);
}

TEST_F(Cia, ReadingTheHighByteLatchesUntilTheLowByte) {
    cias[1].tod = 0x0001FE;
    EXPECT_EQ(cia_read(1, 10), 0x00);
    run_to_clock(5 * kColourClocksPerLine);  // five more lines
    EXPECT_EQ(cia_read(1, 9), 0x01);
    EXPECT_EQ(cia_read(1, 8), 0xFE);
    EXPECT_EQ(cia_read(1, 8), 0x03);  // live again: $000203
    EXPECT_EQ(cia_read(1, 9), 0x02);
}

TEST_F(Cia, WritingTheHighByteHaltsUntilTheLowByte) {
    cia_write(1, 10, 0x12);
    cia_write(1, 9, 0x34);
    run_to_clock(20 * kColourClocksPerLine);
    EXPECT_EQ(cias[1].tod, 0x123400u);
    cia_write(1, 8, 0x56);
    run_to_clock(22 * kColourClocksPerLine);
    EXPECT_EQ(cias[1].tod, 0x123458u);
}

TEST_F(Cia, AlarmFlagsAndInterrupts) {
    cia_write(1, 15, 0x80);  // writes go to the alarm
    cia_write(1, 10, 0);
    cia_write(1, 9, 0);
    cia_write(1, 8, 30);
    cia_write(1, 15, 0x00);
    EXPECT_EQ(cias[1].tod_alarm, 30u);
    EXPECT_EQ(cias[1].tod, 0u);
    cia_write(1, 13, 0x84);
    run_to_clock(29 * kColourClocksPerLine);
    EXPECT_EQ(cias[1].icr_data & 4, 0);
    run_to_clock(30 * kColourClocksPerLine);
    EXPECT_EQ(cias[1].icr_data & 4, 4);
    EXPECT_EQ(chip_state.intreq & 0x2000, 0x2000);
    EXPECT_EQ(cia_read(1, 13), 0x84);
}

TEST_F(Cia, PortAInputs) {
    EXPECT_EQ(cia_read(0, 0), 0xFC);
    EXPECT_EQ(mem_read8(0xBFE001), 0xFC);
    input_set_mouse(0, 0, 1);
    EXPECT_EQ(cia_read(0, 0), 0xBC);
    input_set_joystick(16);
    EXPECT_EQ(cia_read(0, 0), 0x3C);
    input_set_mouse(0, 0, 2);  // the right button is not on the port
    input_set_joystick(0);
    EXPECT_EQ(cia_read(0, 0), 0xFC);
    cia_write(0, 2, 0xC3);  // outputs read back from PRA
    cia_write(0, 0, 0x41);
    EXPECT_EQ(cia_read(0, 0), 0x7D);
    cia_write(0, 2, 0x00);
    EXPECT_EQ(cia_read(0, 0), 0xFC);  // bits 1-0 read 0 as inputs
    EXPECT_EQ(cia_read(1, 0), 0xFF);
    cia_write(1, 2, 0x0F);
    cia_write(1, 0, 0x05);
    EXPECT_EQ(cia_read(1, 0), 0xF5);
    EXPECT_EQ(cia_read(1, 1), 0xFF);
    cia_write(1, 1, 0x5A);
    EXPECT_EQ(cia_read(1, 1), 0x5A);
    cia_write(1, 3, 0xF0);
    EXPECT_EQ(cia_read(1, 1), 0x5F);
}

TEST_F(Cia, AudioFilterFollowsTheLedPin) {
    EXPECT_EQ(paula_mixer.led_filter, 1);  // reset: LED pin an output at level 0
    cia_write(0, 0, 0x02);
    EXPECT_EQ(paula_mixer.led_filter, 0);
    cia_write(0, 0, 0x00);
    EXPECT_EQ(paula_mixer.led_filter, 1);
    cia_write(0, 2, 0x00);  // an input pin reads high: filter off
    EXPECT_EQ(paula_mixer.led_filter, 0);
    cia_write(0, 2, 0x02);
    EXPECT_EQ(paula_mixer.led_filter, 1);
    cia_write(1, 0, 0x02);  // CIA-B's port has no LED
    cia_write(1, 2, 0x00);
    EXPECT_EQ(paula_mixer.led_filter, 1);
}

TEST_F(Cia, OtherRegisters) {
    EXPECT_EQ(cia_read(0, 4), 0xFF);  // counters and latches start at $FFFF
    EXPECT_EQ(cia_read(1, 7), 0xFF);
    EXPECT_EQ(cia_read(0, 3), 0);
    EXPECT_EQ(cia_read(1, 3), 0xFF);
    EXPECT_EQ(cia_read(0, 11), 0xFF);
    cia_write(0, 12, 0x42);
    EXPECT_EQ(cia_read(0, 12), 0x42);
    cia_write(1, 14, 0xFE);
    EXPECT_EQ(cia_read(1, 14), 0xEE);  // LOAD is not kept
    EXPECT_EQ(cia_read(0, 16), 0xFF);
    cia_write(0, 16, 0);
    EXPECT_EQ(cia_read(0, 14), 0);
    // CIA-B through its even byte lane, CIA-A through the odd one.
    mem_write8(0xBFD200, 0x77);
    EXPECT_EQ(cias[1].ddra, 0x77);
    EXPECT_EQ(cias[0].ddra, 3);
}

}  // namespace
