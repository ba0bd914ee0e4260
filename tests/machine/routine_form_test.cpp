// The form of translated routines: entry by PC, check points (backward branches
// and I/O accesses), calls, returns, status-register writes and division traps.
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "machine/instr.h"
#include "machine/routine.h"

namespace {

// The worked example: wait until bit 4 of the byte at $DFF01D (INTENA's low
// byte, the copper interrupt enable) is set, then return.
void example_wait() {
    switch (cpu.pc) {
    AT(0x040850):  // BTST #4,$DFF01D
        CHECK_IO(0x040850);
        cyc(20);
        cpu.flag_z = !(mem_read8(0xDFF01D) & 0x10);
    AT(0x040858):  // BEQ.S $040850
        cyc(10);
        if (cpu.flag_z) BACK_TO(0x040850);
    AT(0x04085A):  // RTS
        cyc(16);
        RTS();
    BAD_ENTRY();
    }
}

// A loop that multiplies, writes COLOR00 and counts in D0:
//   $040870 MULU D1,D1 / $040872 MOVE.W D0,$DFF180 / $040876 ADDQ.W #1,D0 / $040878 BRA.S $040870
void color_loop() {
    switch (cpu.pc) {
    AT(0x040870):
        cyc(70);
        cpu.d[1] = (cpu.d[1] & 0xFFFF) * (cpu.d[1] & 0xFFFF);
    AT(0x040872):
        CHECK_IO(0x040872);
        cyc(16);
        mem_write16(0xDFF180, cpu.d[0]);
    AT(0x040876):
        cyc(4);
        set_word(cpu.d[0], cpu.d[0] + 1);
    AT(0x040878):
        cyc(10);
        BACK_TO(0x040870);
    BAD_ENTRY();
    }
}

// $040880 MOVE #$2000,SR / $040884 ADDQ.L #1,D2 / $040886 RTS
void lower_mask() {
    switch (cpu.pc) {
    AT(0x040880):
        cyc(16);
        move_to_sr(0x2000);
    AT(0x040884):
        cyc(8);
        cpu.d[2] += 1;
    AT(0x040886):
        cyc(16);
        RTS();
    BAD_ENTRY();
    }
}

// $040890 DIVU D1,D0 / $040892 RTS
void divide() {
    switch (cpu.pc) {
    AT(0x040890):
        cyc(140);
        DIVU_W(0, static_cast<uint16_t>(cpu.d[1]), 0x040890);
    AT(0x040892):
        cyc(16);
        RTS();
    BAD_ENTRY();
    }
}

// $0408A0 JSR -552(A6) / $0408A4 RTS
void library_call() {
    switch (cpu.pc) {
    AT(0x0408A0):
        cyc(24);
        CALL(cpu.a[6] - 552, 0x0408A4);
    AT(0x0408A4):
        cyc(16);
        RTS();
    BAD_ENTRY();
    }
}

// $0408B0 SUBQ.W #1,D0 / $0408B2 BEQ.S $0408BA / $0408B4 BSR.W $0408B0 (the
// routine calls itself) / $0408B8 ADDQ.L #1,D1 / $0408BA RTS: D0 calls deep.
void countdown() {
    switch (cpu.pc) {
    AT(0x0408B0):
        cyc(4);
        set_word(cpu.d[0], m68k_sub(1, cpu.d[0], 2));
    AT(0x0408B2):
        cyc(10);
        if (cc_eq()) GOTO(0x0408BA);
    AT(0x0408B4):
        cyc(18);
        CALL(0x0408B0, 0x0408B8);
    AT(0x0408B8):
        cyc(8);
        cpu.d[1] += 1;
    AT(0x0408BA):
        cyc(16);
        RTS();
    BAD_ENTRY();
    }
}

// Threaded code, as an interpreter's items run: $0408C0 SUBQ.W #1,D0 /
// $0408C2 BEQ.S $0408C8 / $0408C4 JMP $0408D0 / $0408C8 RTS, and in another
// routine $0408D0 ADDQ.L #1,D2 / $0408D2 JMP $0408C0: D0 - 1 jumps each way.
void thread_item() {
    switch (cpu.pc) {
    AT(0x0408C0):
        cyc(4);
        set_word(cpu.d[0], m68k_sub(1, cpu.d[0], 2));
    AT(0x0408C2):
        cyc(10);
        if (cc_eq()) GOTO(0x0408C8);
    AT(0x0408C4):
        cyc(12);
        JUMP(0x0408D0);
    AT(0x0408C8):
        cyc(16);
        RTS();
    BAD_ENTRY();
    }
}

void thread_next() {
    switch (cpu.pc) {
    AT(0x0408D0):
        cyc(8);
        cpu.d[2] += 1;
    AT(0x0408D2):
        cyc(12);
        JUMP(0x0408C0);
    BAD_ENTRY();
    }
}

// $0408E0 BSR.W $0408C0 / $0408E4 ADDQ.L #1,D3 / $0408E6 RTS: the thread's caller.
void thread_caller() {
    switch (cpu.pc) {
    AT(0x0408E0):
        cyc(18);
        CALL(0x0408C0, 0x0408E4);
    AT(0x0408E4):
        cyc(8);
        cpu.d[3] += 1;
    AT(0x0408E6):
        cyc(16);
        RTS();
    BAD_ENTRY();
    }
}

// A stop of the machine (as a fatal error in the chips would make), then
// $0408F0 JMP $0408D0, or $0408F4 BSR.W $0408D0 / $0408F8 RTS.
void stop_then_transfer() {
    switch (cpu.pc) {
    AT(0x0408F0):
        cyc(12);
        emu_fatal_error("Stopped before the jump.");
        JUMP(0x0408D0);
    AT(0x0408F4):
        cyc(18);
        emu_fatal_error("Stopped before the call.");
        CALL(0x0408D0, 0x0408F8);
    AT(0x0408F8):
        cyc(16);
        RTS();
    BAD_ENTRY();
    }
}

constexpr uint32_t kReturnStub = 0x040A00;
constexpr uint32_t kServerStub = 0x040A02;

class RoutineFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.add_routine(0x040850, 0x04085C, example_wait);
        h.add_routine(0x040870, 0x04087A, color_loop);
        h.add_routine(0x040880, 0x040888, lower_mask);
        h.add_routine(0x040890, 0x040894, divide);
        h.add_routine(0x0408A0, 0x0408A6, library_call);
        h.add_routine(0x0408B0, 0x0408BC, countdown);
        h.add_routine(0x0408C0, 0x0408CA, thread_item);
        h.add_routine(0x0408D0, 0x0408D6, thread_next);
        h.add_routine(0x0408E0, 0x0408E8, thread_caller);
        h.add_routine(0x0408F0, 0x0408FA, stop_then_transfer);
        h.add_stub(kReturnStub);
        h.add_routine(kServerStub, kServerStub + 2, [] {
            Harness::calls().push_back(cpu.pc);
            cyc(20);
            m68k_rte();
        });
        ASSERT_EQ(h.reset(), 0) << h.reset_message();
    }
    void start_at(uint32_t pc) {
        m68k_push32(kReturnStub);
        cpu.pc = pc;
    }
    Harness h;
};

TEST_F(RoutineFormTest, PollingLoopLeavesAtItsBranchTargetAndEndsWhenTheBitIsSet) {
    chip_state.intena = 0;
    start_at(0x040850);
    EXPECT_EQ(h.run_frame(), 1);
    EXPECT_EQ(cpu.pc, 0x040850u);  // left at a check point, never in between
    EXPECT_TRUE(Harness::calls().empty());
    // Once the bit is set the routine returns into the stub, whose own return
    // reaches the program-exit stub at the top of the initial stack.
    chip_state.intena |= 0x0010;
    EXPECT_EQ(h.run_frame(), 0);
    EXPECT_EQ(run_state, kProgramEnded);
    ASSERT_EQ(Harness::calls().size(), 1u);
    EXPECT_EQ(Harness::calls()[0], kReturnStub);
}

TEST_F(RoutineFormTest, IoWriteDueAtAnEventWaitsForTheChipsAndTheInterrupt) {
    mem_poke32(0x6C, kServerStub);
    chip_state.intena = 0x4020;  // master enable + vertical blank
    cpu.d[0] = 0;
    cpu.pc = 0x040870;
    ASSERT_EQ(h.step(), 1);  // chip event at cycle 0
    // A turn is 100 cycles; the first line ends at 454, so turn 4's check before
    // its write (at 470) finds the event due. A line start with no interrupt to
    // take is worked at the check point itself and the loop goes on, so the one
    // dispatch runs through every line start of the frame. It leaves at the
    // frame's end, inside turn 1421's MULU, before that turn's write, with the
    // chips brought up to the CPU's time.
    ASSERT_EQ(h.step(), 1);
    EXPECT_EQ(cpu.pc, 0x040872u);
    EXPECT_EQ(cpu.cycles, 142170);
    EXPECT_EQ(cpu.d[0], 1421u);
    EXPECT_EQ(chip_state.regs[0x180 / 2], 1420);
    EXPECT_EQ(chip_state.chip_clock, 142170 / 2);
    EXPECT_TRUE(chip_state.intreq & 0x0020);
    // The dispatcher's own event step takes the vertical-blank interrupt with
    // the writing instruction's own address stacked; the write waits for it.
    ASSERT_EQ(h.step(), 1);
    EXPECT_EQ(cpu.pc, kServerStub);
    EXPECT_EQ(mem_read32(cpu.a[7] + 2), 0x040872u);
    EXPECT_EQ(chip_state.regs[0x180 / 2], 1420);
}

TEST_F(RoutineFormTest, AnInterruptHeldBackByTheMaskDoesNotStopTheRoutine) {
    // The vertical-blank request is pending but below the mask: the check points
    // work the line starts in place as the dispatcher's step would (which takes
    // nothing), until the frame ends.
    mem_poke32(0x6C, kServerStub);
    m68k_set_sr(0x2700);
    chip_state.intena = 0x4020;
    chip_state.intreq = 0x0020;
    cpu.d[0] = 0;
    cpu.pc = 0x040870;
    ASSERT_EQ(h.step(), 1);  // chip event at cycle 0: held back
    ASSERT_EQ(h.step(), 1);
    EXPECT_EQ(cpu.pc, 0x040872u);
    EXPECT_EQ(cpu.d[0], 1421u);
    EXPECT_EQ(chip_state.chip_clock, 142170 / 2);
}

TEST_F(RoutineFormTest, LoweredMaskIsServedAtTheNextReturnNotAtOnce) {
    mem_poke32(0x6C, kServerStub);
    m68k_set_sr(0x2700);
    cpu.a[7] = 0x1E0000;
    chip_state.intena = 0x4020;
    chip_state.intreq = 0x0020;
    start_at(0x040880);
    ASSERT_EQ(h.step(), 1);  // chip event: the mask holds the interrupt back
    EXPECT_EQ(cpu.pc, 0x040880u);
    ASSERT_EQ(h.step(), 1);  // the routine runs on past the SR write to its return
    EXPECT_EQ(cpu.d[2], 1u);
    EXPECT_EQ(cpu.pc, kReturnStub);
    ASSERT_EQ(h.step(), 1);  // now the event check takes it, stacking the return address
    EXPECT_EQ(cpu.pc, kServerStub);
    EXPECT_EQ(mem_read32(cpu.a[7] + 2), kReturnStub);
}

TEST_F(RoutineFormTest, DivideByZeroStacksTheDividingInstruction) {
    mem_poke32(0x14, kServerStub);
    cpu.d[0] = 0x12345678;
    cpu.d[1] = 0xFFFF0000;  // low word 0
    start_at(0x040890);
    ASSERT_EQ(h.step(), 1);
    ASSERT_EQ(h.step(), 1);
    EXPECT_EQ(cpu.pc, kServerStub);
    EXPECT_EQ(mem_read32(cpu.a[7] + 2), 0x040890u);
    EXPECT_EQ(cpu.d[0], 0x12345678u);
    EXPECT_EQ(cpu.d[1], 0xFFFF0000u);
}

TEST_F(RoutineFormTest, EntryBetweenInstructionStartsIsFatalAndChangesNothing) {
    cpu.pc = 0x040852;  // second word of the BTST
    cpu.d[3] = 0x33;
    int64_t cycles = cpu.cycles;
    h.step();
    EXPECT_EQ(h.step(), 0);
    EXPECT_EQ(std::string(h.error()).rfind(
                  "The recompiled code was entered at $040852, which is not an instruction start.", 0),
              0u);
    EXPECT_EQ(cpu.d[3], 0x33u);
    EXPECT_EQ(cpu.cycles, cycles);
}

TEST_F(RoutineFormTest, LibraryCallLeavesForTheOsAreaWithTheReturnOnTheStackWhenCallsDoNotRunInPlace) {
    emu_set_calls_in_place(false);
    cpu.a[6] = 0xF20000;
    uint32_t sp = cpu.a[7];
    cpu.pc = 0x0408A0;
    h.step();
    h.step();
    EXPECT_EQ(cpu.pc, 0xF20000u - 552);
    EXPECT_EQ(cpu.a[7], sp - 4);
    EXPECT_EQ(mem_read32(cpu.a[7]), 0x0408A4u);
}

TEST_F(RoutineFormTest, CallsRunInPlaceAndGoOnAtTheirReturn) {
    // A library call: the OS trap is taken from the call, and the routine goes
    // on at its RTS, which pops into the stub.
    cpu.a[6] = mem_read32(4);
    start_at(0x0408A0);
    uint32_t sp = cpu.a[7];
    ASSERT_EQ(h.step(), 1);  // chip event at cycle 0
    ASSERT_EQ(h.step(), 1);
    EXPECT_EQ(cpu.pc, kReturnStub);
    EXPECT_EQ(cpu.a[7], sp + 4);
    // A routine calling itself 200 deep: the calls past the nesting limit leave
    // for the dispatcher, and the returns climb back to the stub in the end.
    cpu.d[0] = 201;
    cpu.d[1] = 0;
    start_at(0x0408B0);
    sp = cpu.a[7];
    int steps = 0;
    while (cpu.pc != kReturnStub && steps < 1000 && h.step()) ++steps;
    EXPECT_EQ(cpu.pc, kReturnStub);
    EXPECT_EQ(cpu.d[0] & 0xFFFF, 0u);
    EXPECT_EQ(cpu.d[1], 200u);
    EXPECT_EQ(cpu.a[7], sp + 4);
    EXPECT_EQ(emu_calls_in_place, 0);
    // Each call and return of a chain of calls in place is no step of its
    // own: only those of the returns to callers whose C++ frames were left.
    EXPECT_LT(steps, 2 * 201);
    emu_set_calls_in_place(false);
    cpu.d[0] = 201;
    start_at(0x0408B0);
    int one_by_one = 0;
    while (cpu.pc != kReturnStub && one_by_one < 1000 && h.step()) ++one_by_one;
    EXPECT_EQ(cpu.pc, kReturnStub);
    EXPECT_GE(one_by_one, 2 * 201);
}

TEST_F(RoutineFormTest, JumpsRunInPlaceSoThatAThreadedCallComesBackToItsCaller) {
    // A thread of jumps, the called routine's own and those of the routines it
    // jumps to, runs from the call: the caller goes on at its return within
    // the same step. Jumps nest as calls do: a thread past the nesting limit
    // leaves for the dispatcher and ends as it would one step at a time.
    struct Case {
        uint32_t items;
        bool in_place;
    };
    for (const Case c : {Case{10, true}, Case{200, true}, Case{10, false}}) {
        SCOPED_TRACE(testing::Message() << c.items << " items, in place " << c.in_place);
        emu_set_calls_in_place(c.in_place);
        cpu.d[0] = c.items;
        cpu.d[2] = 0;
        cpu.d[3] = 0;
        start_at(0x0408E0);
        const uint32_t sp = cpu.a[7];
        const int64_t cycles = cpu.cycles;
        int steps = 0;
        while (cpu.pc != kReturnStub && steps < 2000 && h.step()) ++steps;
        EXPECT_EQ(cpu.pc, kReturnStub);
        EXPECT_EQ(cpu.d[2], c.items - 1);
        EXPECT_EQ(cpu.d[3], 1u);
        EXPECT_EQ(cpu.a[7], sp + 4);
        EXPECT_EQ(emu_calls_in_place, 0);
        // The same cycles however the steps fall: the chip events seen between them.
        const int64_t expected = 18 + 8 + 16 + c.items * (4 + 10) + (c.items - 1) * (12 + 8 + 12) + 16;
        EXPECT_EQ(cpu.cycles - cycles, expected);
        if (!c.in_place) EXPECT_GE(steps, static_cast<int>(2 * c.items));
        else if (c.items < kMaxCallsInPlace / 2) EXPECT_LE(steps, 2);  // a chip event, then the call
        else EXPECT_LT(steps, static_cast<int>(c.items));
    }
}

TEST_F(RoutineFormTest, AJumpOrACallAfterAStopRunsNothingMore) {
    // A stop makes the next event due at once: the step a jump or a call takes
    // in place sees it first and leaves, as the dispatcher takes no step then.
    struct Case {
        uint32_t pc;
        const char* error;
    };
    for (const Case c : {Case{0x0408F0, "Stopped before the jump."}, Case{0x0408F4, "Stopped before the call."}}) {
        SCOPED_TRACE(c.error);
        ASSERT_EQ(h.reset(), 0) << h.reset_message();
        cpu.d[2] = 0;
        cpu.pc = c.pc;
        h.step();  // chip event at cycle 0
        EXPECT_EQ(h.step(), 0);
        EXPECT_EQ(cpu.pc, 0x0408D0u);
        EXPECT_EQ(cpu.d[2], 0u);
        EXPECT_EQ(std::string(h.error()).rfind(c.error, 0), 0u);
        EXPECT_EQ(emu_calls_in_place, 0);
    }
}

TEST_F(RoutineFormTest, AnInterruptDueAtACallIsTakenAtItsTarget) {
    // The call finds the event due: it leaves with its return on the stack, as
    // a call that does not run in place, and the dispatcher's step takes the
    // interrupt with the callee's first instruction stacked.
    mem_poke32(0x6C, kServerStub);
    chip_state.intena = 0x4020;
    cpu.d[0] = 3;
    start_at(0x0408B0);
    ASSERT_EQ(h.step(), 1);  // chip event at cycle 0: nothing requested
    chip_state.intreq = 0x0020;
    cpu.next_event_cycle = cpu.cycles + 4 + 10 + 18;  // due once the BSR's cycles are in
    ASSERT_EQ(h.step(), 1);
    EXPECT_EQ(cpu.pc, 0x0408B0u);
    EXPECT_EQ(mem_read32(cpu.a[7]), 0x0408B8u);
    EXPECT_EQ(cpu.d[0] & 0xFFFF, 2u);
    ASSERT_EQ(h.step(), 1);
    EXPECT_EQ(cpu.pc, kServerStub);
    EXPECT_EQ(mem_read32(cpu.a[7] + 2), 0x0408B0u);
}

TEST(Division, QuotientsRemaindersAndOverflow) {
    struct Case {
        bool is_signed;
        uint32_t dividend;
        uint16_t divisor;
        uint32_t result;  // the register afterwards
        int n, z, v;
    };
    const Case cases[] = {
        {false, 100, 7, (2u << 16) | 14, 0, 0, 0},
        {false, 0x00010000, 1, 0x00010000, 1, 0, 1},     // quotient too big: unchanged, V N
        {false, 5, 10, (5u << 16) | 0, 0, 1, 0},
        {true, static_cast<uint32_t>(-100), 7, (0xFFFEu << 16) | 0xFFF2, 1, 0, 0},  // -14 rem -2
        {true, 0x80000000, 0xFFFF, 0x80000000, 1, 0, 1},  // would be +2^31
        {true, 0x00008000, 1, 0x00008000, 1, 0, 1},       // 32768 does not fit
        {true, static_cast<uint32_t>(-32768), 1, 0x00008000, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dividend);
        cpu.d[4] = c.dividend;
        cpu.flag_c = 1;
        bool went_on = c.is_signed ? m68k_divs_w(4, c.divisor, 0x040000) : m68k_divu_w(4, c.divisor, 0x040000);
        EXPECT_TRUE(went_on);
        EXPECT_EQ(cpu.d[4], c.result);
        EXPECT_EQ(cpu.flag_n, c.n);
        EXPECT_EQ(cpu.flag_z, c.z);
        EXPECT_EQ(cpu.flag_v, c.v);
        EXPECT_EQ(cpu.flag_c, 0);
    }
}

TEST(Movem, StoresInRegisterOrderAndWritesTheAddressRegisterOnce) {
    Harness h;
    ASSERT_EQ(h.reset(), 0);
    cpu.a[7] = 0x1000;
    cpu.d[0] = 0xD0;
    cpu.d[7] = 0xD7;
    cpu.a[0] = 0xA0;
    int64_t c = cpu.cycles;
    movem_push(reg_d(0) | reg_d(7) | reg_a(0) | reg_a(7));
    EXPECT_EQ(cpu.cycles - c, 14 + 8 * 4);
    EXPECT_EQ(cpu.a[7], 0x1000u - 16);
    EXPECT_EQ(mem_read32(0x0FF0), 0xD0u);
    EXPECT_EQ(mem_read32(0x0FF4), 0xD7u);
    EXPECT_EQ(mem_read32(0x0FF8), 0xA0u);
    EXPECT_EQ(mem_read32(0x0FFC), 0x1000u);  // A7 as it was before the transfer
    cpu.d[0] = cpu.d[7] = cpu.a[0] = 0;
    movem_pop(reg_d(0) | reg_d(7) | reg_a(0));
    EXPECT_EQ(cpu.d[0], 0xD0u);
    EXPECT_EQ(cpu.d[7], 0xD7u);
    EXPECT_EQ(cpu.a[0], 0xA0u);
    EXPECT_EQ(cpu.a[7], 0x0FFCu);
}

}  // namespace

namespace {

// The status-register instructions of the routine form: which change the mode
// and exchange the stack pointers, and which force the next event check.
TEST(StatusRegister, InstructionsSwitchModeExchangeStacksAndForceTheEventCheck) {
    enum Op { kMoveTo, kOriTo, kPush, kPop };
    struct Case {
        const char* what;
        Op op;
        uint16_t operand;     // the value or immediate; for kPop the word on the stack
        uint16_t sr_before;
        uint16_t sr_after;
        uint32_t a7_after;    // before: $1000 active, $2000 inactive
        uint32_t inactive_after;
        bool event_forced;
        int32_t stacked;      // the word at the new A7 after a push, else -1
    };
    const Case cases[] = {
        {"MOVE to SR into supervisor", kMoveTo, 0x2700, 0x0000, 0x2700, 0x2000, 0x1000, true, -1},
        {"MOVE to SR into user", kMoveTo, 0x0004, 0x2700, 0x0004, 0x2000, 0x1000, true, -1},
        {"MOVE to SR, same mode", kMoveTo, 0x2300, 0x2700, 0x2300, 0x1000, 0x2000, true, -1},
        // ORI is privileged: only ever run in supervisor mode, it never switches.
        {"ORI to SR raises the mask", kOriTo, 0x0700, 0x2011, 0x2711, 0x1000, 0x2000, true, -1},
        {"MOVE SR,-(A7) in supervisor", kPush, 0, 0x2715, 0x2715, 0x0FFE, 0x2000, false, 0x2715},
        {"MOVE SR,-(A7) in user", kPush, 0, 0x000A, 0x000A, 0x0FFE, 0x2000, false, 0x000A},
        {"MOVE (A7)+,SR staying in supervisor", kPop, 0x2300, 0x2700, 0x2300, 0x1002, 0x2000, true, -1},
        // The supervisor stack pointer is increased before the exchange.
        {"MOVE (A7)+,SR into user", kPop, 0x0000, 0x2700, 0x0000, 0x2000, 0x1002, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        ASSERT_EQ(h.reset(), 0);
        m68k_set_sr(c.sr_before);
        cpu.a[7] = 0x1000;
        cpu.inactive_sp = 0x2000;
        mem_write16(0x1000, c.operand);
        cpu.cycles = 5000;
        cpu.next_event_cycle = 90000;
        switch (c.op) {
        case kMoveTo: move_to_sr(c.operand); break;
        case kOriTo: ori_to_sr(c.operand); break;
        case kPush: push_sr(); break;
        case kPop: pop_sr(); break;
        }
        EXPECT_EQ(m68k_get_sr(), c.sr_after);
        EXPECT_EQ(cpu.supervisor, (c.sr_after >> 13) & 1);
        EXPECT_EQ(cpu.a[7], c.a7_after);
        EXPECT_EQ(cpu.inactive_sp, c.inactive_after);
        EXPECT_EQ(cpu.next_event_cycle, c.event_forced ? 5000 : 90000);
        if (c.stacked >= 0) {
            EXPECT_EQ(mem_read16(c.a7_after), c.stacked);
        }
        EXPECT_EQ(cpu.cycles, 5000) << "the instruction charges its own cycles";
    }
}

}  // namespace
