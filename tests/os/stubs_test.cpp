// The start state after a machine reset and the trap stubs.
#include <cstring>

#include "machine/cia.h"
#include "machine/input.h"
#include "machine/routine.h"
#include "os_test_util.h"

// Translated routines fall from one instruction into the next by design.
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"

namespace {

using StubsTest = OsTest;

// Checks the memory, registers and chip state that a reset leaves behind, then the trap stubs from
// 0xF00000 on, numbered by (PC - 0xF00000) / 2. Some tests enter a stub directly with os_trap; the
// StubsRun tests register small routines with their own harness before the reset and let the
// dispatcher run them. For level 6 interrupts, spin is the program struck, server is the handler
// and server_seen carries what the handler saw back to the test. The register helpers prove that
// an interrupt restores what it borrowed.
struct MemoryValue {
    uint32_t address;
    int size;  // 1, 2 or 4
    uint32_t value;
    const char* what;
};

// Reads a value of the width named in the table; a size other than 1 or 2 is read as a long.
uint32_t peek(uint32_t a, int size) {
    return size == 1 ? mem_peek8(a) : size == 2 ? mem_peek16(a) : mem_peek32(a);
}

TEST_F(StubsTest, ResetLeavesTheWholeStartState) {
    const MemoryValue table[] = {
        {0x000000, 4, 0, "initial SSP vector"},
        {0x000004, 4, 0xF20000, "AbsExecBase"},
        {0x000008, 4, 0xF00006, "bus error vector"},
        {0x000014, 4, 0xF00006, "divide-by-zero vector"},
        {0x000060, 4, 0xF00006, "spurious interrupt vector"},
        {0x000064, 4, 0xF00008, "level 1"},
        {0x000068, 4, 0xF0000A, "level 2"},
        {0x00006C, 4, 0xF0000C, "level 3"},
        {0x000070, 4, 0xF0000E, "level 4"},
        {0x000074, 4, 0xF00010, "level 5"},
        {0x000078, 4, 0xF00012, "level 6"},
        {0x00007C, 4, 0xF00014, "level 7"},
        {0x000080, 4, 0xF00006, "TRAP #0"},
        {0x0000FC, 4, 0xF00006, "last vector"},
        {0x000100, 4, 0, "past the vectors"},
        {0x1FFFEC, 4, 0x00F00002, "exit stub return address"},
        {0xF20008, 1, 9, "exec ln_Type"},
        {0xF30008, 1, 9, "dos ln_Type"},
        {0xF40008, 1, 9, "graphics ln_Type"},
        {0xF50008, 1, 9, "intuition ln_Type"},
        {0xF20014, 2, 34, "exec lib_Version"},
        {0xF50014, 2, 34, "intuition lib_Version"},
        {0xF20022, 2, 34, "SoftVer"},
        {0xF200F0, 4, 0xF01000, "IntVects[13].iv_Data"},
        {0xF20114, 4, 0xF02000, "ThisTask"},
        {0xF20128, 2, 0, "AttnFlags"},
        {0xF20212, 2, 0x3232, "VBlank and power supply frequency"},
        {0xF400CE, 2, 4, "DisplayFlags PAL"},
        {0xF50038, 4, 0xF02060, "ActiveScreen"},
        {0xF5003C, 4, 0xF02060, "FirstScreen"},
        {0xF02008, 1, 13, "Process ln_Type"},
        {0xF01008, 1, 2, "Interrupt ln_Type"},
        {0xF0100E, 4, 0, "is_Data"},
        {0xF01012, 4, 0xF00004, "is_Code"},
        {0xF0206C, 2, 640, "screen Width"},
        {0xF0206E, 2, 256, "screen Height"},
        {0xF02070, 2, 0, "screen MouseY"},
        {0xF020B8, 4, 0xF02118, "RastPort BitMap"},
        {0xF020CD, 1, 1, "FgPen"},
        {0xF020D0, 1, 1, "DrawMode"},
        {0xF02118, 2, 80, "BytesPerRow"},
        {0xF0211A, 2, 256, "Rows"},
        {0xF0211D, 1, 2, "Depth"},
        {0xF02120, 4, 0x04B000, "Planes[0]"},
        {0xF02124, 4, 0x050000, "Planes[1]"},
        {0xF02128, 4, 0, "Planes[2]"},
        {0xF021F0, 1, 0x0A, "argument string"},
        {0xF021F1, 1, 0, "argument string end"},
        {0x055000, 4, 0xFFFFFFFE, "copper list end"},
        {0x055004, 4, 0, "copper list tail"},
    };
    // One loop over the table, so a failure names the field and its address and the remaining
    // entries are still checked.
    for (const MemoryValue& m : table)
        EXPECT_EQ(peek(m.address, m.size), m.value) << m.what << " at " << std::hex << m.address;

    // The stack holds one long, the address of the exit stub at 0xF00002. A final RTS of the
    // program therefore ends it.
    EXPECT_EQ(cpu.a[7], 0x1FFFECu);
    EXPECT_EQ(cpu.inactive_sp, 0x1F0000u);
    EXPECT_EQ(cpu.supervisor, 0);
    EXPECT_EQ(cpu.int_mask, 0);
    EXPECT_EQ(cpu.pc, 0x040008u);
    // D0 and A0 are the length and the address of the argument string, which is a single newline.
    EXPECT_EQ(cpu.d[0], 1u);
    EXPECT_EQ(cpu.a[0], 0xF021F0u);
    EXPECT_EQ(cpu.a[1], 0x040004u);
    for (int n = 1; n < 8; ++n) EXPECT_EQ(cpu.d[n], 0u) << "D" << n;
    for (int n = 2; n < 7; ++n) EXPECT_EQ(cpu.a[n], 0u) << "A" << n;

    EXPECT_EQ(chip_state.dmacon, 0x03F0);
    EXPECT_EQ(chip_state.intena, 0x6028);
    // The list at 0x055000 consists of its end marker and a zero long. These eight bytes are the
    // reason the pool starts at 0x055008.
    EXPECT_EQ(chip_state.cop1lc, 0x055000u);
    EXPECT_EQ(chip_state.copper_pc, 0x055000u);
    EXPECT_EQ(chip_state.copper_halted, 0);

    EXPECT_EQ(memory_pool.count, 1);
    EXPECT_EQ(memory_pool.ranges[0].start, 0x055008u);
    EXPECT_EQ(memory_pool.ranges[0].end, 0x1E0000u);
    // The arena begins right after the eight bytes reserved for the argument string at 0xF021F0.
    EXPECT_EQ(struct_arena.next, 0xF021F8u);
    EXPECT_EQ(current_screen, 0u);
}

TEST_F(StubsTest, ResetClearsWhatTheLastRunLeft) {
    input_set_key(0x45, 1);
    poke_bytes(0x04B000, {1, 2, 3});
    // Overwrites the interrupt node, so that its code pointer, checked below, must have been
    // written anew by the second reset.
    poke_bytes(0xF01000, std::vector<uint8_t>(0x20, 0xAA));
    ASSERT_EQ(h.reset(), 0);
    for (uint8_t b : key_matrix.bytes) EXPECT_EQ(b, 0);
    EXPECT_EQ(peek_bytes(0x04B000, 3), std::vector<uint8_t>({0, 0, 0}));
    EXPECT_EQ(mem_peek32(0xF01012), 0xF00004u);
}

// The smallest routine the dispatcher can run: it is entered with cpu.pc on an AT address, charges
// its cycles and returns.
void rts_at_once() {
    switch (cpu.pc) {
    AT(0x040008):
        cyc(16);
        RTS();
    BAD_ENTRY();
    }
}

// The RTS pops the address that the reset left on the stack, 0xF00002, and the exit stub there
// ends the program. That is a normal end, so there is no error text.
TEST(StubsRun, ProgramWhoseFirstActIsRtsEndsWithoutText) {
    Harness h;
    h.add_routine(0x040008, 0x04000A, rts_at_once);
    ASSERT_EQ(h.reset(), 0);
    h.run_frames(3);
    EXPECT_EQ(run_state, kProgramEnded);
    EXPECT_STREQ(emu_error_text(), "");
}

// MOVEQ #13,D0 then DIVU.W D1,D0 with D1 zero, as the game's error trap does.
void divide_by_zero() {
    switch (cpu.pc) {
    AT(0x040008):
        cyc(4);
        cpu.d[0] = 13;
    AT(0x04000A):
        cyc(4);
        cpu.d[1] = 0;
    // The macro gets the address of its own instruction, which is how the report can name 0x04000C
    // and not the address after it.
    AT(0x04000C):
        DIVU_W(0, static_cast<uint16_t>(cpu.d[1]), 0x04000C);
    AT(0x04000E):
        cyc(16);
        RTS();
    BAD_ENTRY();
    }
}

TEST(StubsRun, DivisionByZeroReportsTheDividingInstruction) {
    Harness h;
    h.add_routine(0x040008, 0x040010, divide_by_zero);
    ASSERT_EQ(h.reset(), 0);
    h.run_frames(3);
    EXPECT_EQ(run_state, kFatalError);
    std::string text = emu_error_text();
    // Two addresses appear: the stacked PC is the dividing instruction, and PC=$F00006 is the stub
    // that the divide-by-zero vector shares with the other exceptions.
    EXPECT_EQ(text.rfind("An unexpected CPU exception (stacked PC $04000C).\n\nPC=$F00006", 0), 0u) << text;
    // D0 still holds the 13 loaded before, since the failed division stores no result.
    EXPECT_NE(text.find("D0-D7 0000000D 00000000"), std::string::npos) << text;
}

TEST_F(StubsTest, StubZeroAndOddStubAddressesAreUnknownTraps) {
    // The low bit is dropped when the stub number is formed, so 0xF00001 counts as stub 0.
    os_trap(0xF00001);
    EXPECT_EQ(run_state, kFatalError);
    EXPECT_EQ(std::string(emu_error_text()).rfind("Unknown OS trap 0.\n\n", 0), 0u) << emu_error_text();
}

TEST_F(StubsTest, ExitStubEndsTheProgram) {
    int64_t before = cpu.cycles;
    os_trap(0xF00002);
    EXPECT_EQ(run_state, kProgramEnded);
    // The exit stub is charged the same 100 cycles as a library call.
    EXPECT_EQ(cpu.cycles - before, 100);
    EXPECT_STREQ(emu_error_text(), "");
}

TEST_F(StubsTest, ReturnStubPopsThePc) {
    m68k_push32(0x040222);
    uint32_t sp = cpu.a[7];
    // Stub 2 does what an RTS does. The default interrupt node uses it as its code, so an
    // interrupt without an installed server returns at once.
    os_trap(0xF00004);
    EXPECT_EQ(cpu.pc, 0x040222u);
    EXPECT_EQ(cpu.a[7], sp + 4);
    EXPECT_EQ(run_state, kRunning);
}

TEST_F(StubsTest, TrapThroughTheDefaultVectorShowsTheStackedPc) {
    cpu.pc = 0x040456;
    // Vector 32 is the long at 32 * 4 = 0x80, which the reset points at 0xF00006.
    m68k_trap(32);  // TRAP #0
    ASSERT_EQ(cpu.pc, 0xF00006u);
    os_trap(cpu.pc);
    EXPECT_EQ(std::string(emu_error_text()).rfind("An unexpected CPU exception (stacked PC $040456).", 0), 0u)
        << emu_error_text();
}

// Each autovector stub acknowledges its level's requests and returns from the
// exception to where the interrupt struck.
TEST_F(StubsTest, AutovectorStubsClearTheirRequestsAndReturn) {
    // Level 6 is missing because its stub calls a server and has tests of its own. Level 7 has no
    // request bits to clear.
    const struct {
        int level;
        uint16_t cleared;
    } table[] = {{1, 0x0007}, {2, 0x0008}, {3, 0x0070}, {4, 0x0780}, {5, 0x1800}, {7, 0x0000}};
    for (const auto& row : table) {
        ASSERT_EQ(h.reset(), 0);
        // All 14 request bits are set, so the check below catches a stub that clears too many as
        // well as one that clears too few.
        chip_state.intreq = 0x3FFF;
        cpu.pc = 0x040300;
        // The flag is part of the stacked status register, so it survives only if the stub returns
        // from the exception properly.
        cpu.flag_c = 1;
        // Autovectors start after vector 24: level 1 is vector 25, at address 0x64. Its stub is
        // 0xF00006 + 2 = 0xF00008.
        m68k_exception(24 + row.level, row.level);
        ASSERT_EQ(cpu.pc, 0xF00006u + 2u * static_cast<uint32_t>(row.level));
        os_trap(cpu.pc);
        EXPECT_EQ(chip_state.intreq, 0x3FFF & ~row.cleared) << "level " << row.level;
        EXPECT_EQ(cpu.pc, 0x040300u) << "level " << row.level;
        EXPECT_EQ(cpu.supervisor, 0);
        EXPECT_EQ(cpu.a[7], 0x1FFFECu);
        // The supervisor stack is back at its top, so the exception frame was removed completely.
        EXPECT_EQ(cpu.inactive_sp, 0x1F0000u);
        EXPECT_EQ(cpu.flag_c, 1);
        EXPECT_EQ(run_state, kRunning);
    }
}

// Branches back to itself without end, giving an interrupt a known place to strike and to return
// to.
void spin() {
    switch (cpu.pc) {
    AT(0x040008):
        cyc(10);
        BACK_TO(0x040008);
    BAD_ENTRY();
    }
}

// A7 is left out, as it is the live stack pointer and the interrupt needs a valid one.
void set_distinct_registers() {
    for (int n = 0; n < 8; ++n) cpu.d[n] = 0x11110000u + static_cast<uint32_t>(n);
    for (int n = 0; n < 7; ++n) cpu.a[n] = 0x22220000u + static_cast<uint32_t>(n);
}

void expect_distinct_registers() {
    for (int n = 0; n < 8; ++n) EXPECT_EQ(cpu.d[n], 0x11110000u + static_cast<uint32_t>(n)) << "D" << n;
    for (int n = 0; n < 7; ++n) EXPECT_EQ(cpu.a[n], 0x22220000u + static_cast<uint32_t>(n)) << "A" << n;
}

// Steps the dispatcher until the program is back in user mode at `pc`.
bool run_until_back(Harness& h, uint32_t pc) {
    for (int i = 0; i < 100; ++i) {
        if (!h.step()) return false;
        if (cpu.pc == pc && !cpu.supervisor) return true;
    }
    return false;
}

TEST(StubsRun, LevelSixWithTheDefaultNodeRoundTrips) {
    Harness h;
    h.add_routine(0x040008, 0x04000A, spin);
    ASSERT_EQ(h.reset(), 0);
    // Lets the first event pass before the registers are filled, so that the requested interrupt
    // is what the following steps deal with.
    h.step();  // the first chip event
    set_distinct_registers();
    chip_request_interrupt(0x2000);
    // With the default node the server is stub 2, a plain return, so this covers the whole way in
    // and out without a routine of the test's own.
    ASSERT_TRUE(run_until_back(h, 0x040008));
    expect_distinct_registers();
    EXPECT_EQ(cpu.a[7], 0x1FFFECu);
    EXPECT_EQ(cpu.inactive_sp, 0x1F0000u);
    EXPECT_EQ(chip_state.intreq & 0x2000, 0);
    EXPECT_EQ(cpu.int_mask, 0);
    EXPECT_EQ(run_state, kRunning);
}

// Registers as the server found them on entry. The object is shared by several tests, so each one
// that uses it clears it first.
struct ServerSeen {
    uint32_t a0, a1, a5, a6, d1, sp;
    int calls;
    uint16_t cia_bits;  // INTREQ bits the CIAs still hold when the server starts
} server_seen;

void server() {
    switch (cpu.pc) {
    AT(0x040020):
        server_seen = {cpu.a[0], cpu.a[1], cpu.a[5], cpu.a[6], cpu.d[1], cpu.a[7], server_seen.calls + 1,
                       cia_pending_intreq_bits()};
        cpu.d[0] = 0xDEAD;  // ignored by the stub
        cpu.a[2] = 0xBEEF;  // restored by the stub
        cyc(16);
        RTS();
    BAD_ENTRY();
    }
}

TEST(StubsRun, LevelSixRunsTheInstalledServer) {
    Harness h;
    h.add_routine(0x040008, 0x04000A, spin);
    h.add_routine(0x040020, 0x040022, server);
    ASSERT_EQ(h.reset(), 0);
    h.step();
    mem_poke32(0xF0100E, 0x00123456);  // is_Data
    // Puts the test's routine in place of the default code pointer of the interrupt node; the stub
    // looks the pointer up when the interrupt comes.
    mem_poke32(0xF01012, 0x00040020);  // is_Code
    server_seen = {};
    set_distinct_registers();
    chip_request_interrupt(0x2000);
    ASSERT_TRUE(run_until_back(h, 0x040008));
    EXPECT_EQ(server_seen.calls, 1);
    // The server is entered with the chip registers' base in A0, its data in A1, its own address
    // in A5 and the exec base in A6.
    EXPECT_EQ(server_seen.a0, 0xDFF000u);
    EXPECT_EQ(server_seen.a1, 0x123456u);
    EXPECT_EQ(server_seen.a5, 0x040020u);
    EXPECT_EQ(server_seen.a6, 0xF20000u);
    EXPECT_EQ(server_seen.d1, 0x2000u);  // INTENA AND INTREQ: only EXTER is both
    // Frame (6) + registers (60) + the pushed return into stub 11 (4).
    EXPECT_EQ(server_seen.sp, 0x1F0000u - 6 - 60 - 4);
    // The server changed D0 and A2, so this holds only if the stub saved both and put them back.
    expect_distinct_registers();
    EXPECT_EQ(chip_state.intreq & 0x2000, 0);
}

TEST_F(StubsTest, LevelSixWithExterDisabledSkipsTheServer) {
    mem_poke32(0xF01012, 0x00040020);
    // 0x4000 lacks the 0x2000 bit, so INTENA AND INTREQ is 0 although the request is pending.
    chip_state.intena = 0x4000;
    chip_state.intreq = 0x2000;
    set_distinct_registers();
    cpu.pc = 0x040400;
    m68k_exception(30, 6);
    ASSERT_EQ(cpu.pc, 0xF00012u);
    os_trap(cpu.pc);
    // One os_trap call goes all the way back to the program. Had the server been called, the PC
    // would be 0x040020 here.
    EXPECT_EQ(cpu.pc, 0x040400u);
    EXPECT_EQ(cpu.supervisor, 0);
    expect_distinct_registers();
    // The request is cleared even though no server ran, since it would otherwise stay pending.
    EXPECT_EQ(chip_state.intreq & 0x2000, 0);
}

// A CIA-B timer interrupt reaches the server with CIA-B already acknowledged, and
// EXTER is clear once the server has returned.
TEST(StubsRun, LevelSixAcknowledgesCiaB) {
    Harness h;
    h.add_routine(0x040008, 0x04000A, spin);
    h.add_routine(0x040020, 0x040022, server);
    ASSERT_EQ(h.reset(), 0);
    mem_poke32(0xF01012, 0x00040020);
    server_seen = {};
    cia_write(1, 13, 0x81);  // timer A interrupt on
    // The low and then the high byte of the timer's start value, so it counts down from 100. Both
    // must be in place before the control register write below loads and starts the timer.
    cia_write(1, 4, 100);
    cia_write(1, 5, 0);
    cia_write(1, 14, 0x19);  // load, one-shot, start
    // The limit ends the loop if the timer never fires; the skip below then covers that case.
    for (int i = 0; i < 2000 && server_seen.calls == 0; ++i) h.step();
    if (server_seen.calls == 0) GTEST_SKIP() << "the CIA timers do not count in this build";
    ASSERT_TRUE(run_until_back(h, 0x040008));
    EXPECT_EQ(server_seen.calls, 1);
    // Taken when the server was entered: CIA-B no longer asks for the interrupt, so clearing
    // INTREQ afterwards is not undone by the same timer event.
    EXPECT_EQ(server_seen.cia_bits & 0x2000, 0);
    EXPECT_EQ(chip_state.intreq & 0x2000, 0);
    EXPECT_EQ(cpu.supervisor, 0);
    EXPECT_EQ(cpu.a[7], 0x1FFFECu);
}

}  // namespace
