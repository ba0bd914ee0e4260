// Library call dispatch and the exec functions.
#include <string>
#include <vector>

#include "machine/fatal.h"
#include "machine/input.h"
#include "os_test_util.h"

namespace {

using ExecTest = OsTest;

// Sets registers by hand, enters the OS area through os_call and checks the registers, memory and
// run state that come back. The tests start from the reset state of OsTest::SetUp, and loops whose
// rows stop the machine reset it again first. The device tests share the request block at
// kRequest, which keyboard_request refills before a DoIO call because the call writes into it. The
// last two tests mark out where the callable area below a library base begins and ends.
TEST_F(ExecTest, OpenLibraryTakesExactNamesOnly) {
    const struct {
        int lvo;
        const char* name;
        uint32_t base;
    } table[] = {
        {-552, "exec.library", 0xF20000},
        {-552, "dos.library", 0xF30000},
        {-552, "graphics.library", 0xF40000},
        {-552, "intuition.library", 0xF50000},
        {-408, "intuition.library", 0xF50000},
        {-408, "dos.library", 0xF30000},
        {-552, "DOS.library", 0},
        {-552, "dos.library ", 0},
        {-552, "dos.librar", 0},
        {-552, "", 0},
        {-552, "mathffp.library", 0},
    };
    for (const auto& row : table) {
        put_string(kNameArea, row.name);
        cpu.a[1] = kNameArea;
        // D0 also receives the result, so it has to be loaded again for every row.
        cpu.d[0] = 50;  // the version asked for is not tested
        // A name that is not an exact match gives 0 in D0 and leaves the machine running. Case, a
        // trailing blank and a missing last letter all count as differences.
        EXPECT_EQ(os_call(0xF20000, row.lvo), row.base) << row.name << " via " << row.lvo;
    }
    // A name cut at 63 bytes never matches, whatever follows.
    put_string(kNameArea, "dos.library" + std::string(80, 'x'));
    // The string has 91 characters. Its first 63 are "dos.library" and 52 x's, so the cut leaves a
    // different name and not the one that would match.
    EXPECT_EQ(os_call(0xF20000, -552), 0u);
}

// The registers get distinct values so that a swapped or clobbered one shows up. D0 is left out
// because it carries the result, and A7 is checked separately against its value from before the
// call.
TEST_F(ExecTest, ACallPopsTheReturnAddressChangesOnlyD0AndCosts100Cycles) {
    for (int n = 1; n < 8; ++n) cpu.d[n] = 0x100 + static_cast<uint32_t>(n);
    for (int n = 0; n < 7; ++n) cpu.a[n] = 0x200 + static_cast<uint32_t>(n);
    // Read before os_call pushes the return address, so equality afterwards proves that the call
    // popped those four bytes again.
    uint32_t sp = cpu.a[7];
    int64_t before = cpu.cycles;
    EXPECT_EQ(os_call(0xF20000, -294), 0xF02000u);  // FindTask
    EXPECT_EQ(cpu.pc, kTestReturn);
    EXPECT_EQ(cpu.a[7], sp);
    EXPECT_EQ(cpu.cycles - before, 100);
    for (int n = 1; n < 8; ++n) EXPECT_EQ(cpu.d[n], 0x100 + static_cast<uint32_t>(n));
    for (int n = 0; n < 7; ++n) EXPECT_EQ(cpu.a[n], 0x200 + static_cast<uint32_t>(n));
    // A heavy call costs the same.
    before = cpu.cycles;
    // AllocMem of 100,000 bytes with the clear bit set: the emulator has real work to do, yet the
    // emulated time charged stays at 100 cycles.
    cpu.d[0] = 100000;
    cpu.d[1] = 0x10000;
    os_call(0xF20000, -198);
    EXPECT_EQ(cpu.cycles - before, 100);
}

TEST_F(ExecTest, CallsThatDoNothingChangeNothing) {
    // A1 carries the structure of these calls (an interrupt node, a library, a
    // request): a filled block that must come back untouched.
    constexpr uint32_t kBlock = 0x070000;
    std::vector<uint8_t> filled(64);
    // The 64 bytes run from 0xC0 to 0xFF. None is zero and no two are equal, so a cleared, copied
    // or shifted byte cannot go unnoticed.
    for (size_t i = 0; i < filled.size(); ++i) filled[i] = static_cast<uint8_t>(0xC0 + i);
    for (int lvo : {-120, -126, -132, -138, -168, -174, -354, -360, -414, -450}) {
        cpu.d[0] = 0x12345678;
        cpu.a[1] = kBlock;
        poke_bytes(kBlock, filled);
        // Snapshot of the first 64 bytes of the exec library structure, taken anew for every call
        // so that a failure points at the call that caused it.
        uint8_t before[64];
        for (int i = 0; i < 64; ++i) before[i] = mem_peek8(0xF20000 + static_cast<uint32_t>(i));
        EXPECT_EQ(os_call(0xF20000, lvo), 0x12345678u) << lvo;
        for (int i = 0; i < 64; ++i) EXPECT_EQ(mem_peek8(0xF20000 + static_cast<uint32_t>(i)), before[i]);
        EXPECT_EQ(peek_bytes(kBlock, 64), filled) << lvo;
        EXPECT_EQ(cpu.a[1], kBlock) << lvo;
        EXPECT_EQ(run_state, kRunning) << lvo;
    }
}

// Address of the I/O request. The tests use the device at +0x14, the unit at +0x18, the command at
// +0x1C, the error byte at +0x1F, the actual length at +0x20, the wanted length at +0x24 and the
// data pointer at +0x28.
constexpr uint32_t kRequest = 0x060000;

// Device, unit and error start out as junk, so the values read back must have been written by the
// call. Unit 3 is asked for in D0, yet the unit field ends up 0.
TEST_F(ExecTest, OpenDeviceServesKeyboardDeviceOnly) {
    mem_poke32(kRequest + 0x14, 0xCAFEBABE);
    mem_poke32(kRequest + 0x18, 0x11111111);
    mem_poke8(kRequest + 0x1F, 0x55);
    put_string(kNameArea, "keyboard.device");
    cpu.a[0] = kNameArea;
    cpu.a[1] = kRequest;
    cpu.d[0] = 3;
    EXPECT_EQ(os_call(0xF20000, -444), 0u);
    EXPECT_EQ(mem_peek32(kRequest + 0x14), 0xF60000u);
    EXPECT_EQ(mem_peek32(kRequest + 0x18), 0u);
    EXPECT_EQ(mem_peek8(kRequest + 0x1F), 0);

    put_string(kNameArea, "input.device");
    mem_poke32(kRequest + 0x14, 0);
    // A0 and A1 still point at the name and the request from the first call, since a call changes
    // only D0. The failure is 255 in D0, not sign-extended, and 0xFF in the error byte, while the
    // device field keeps its 0.
    EXPECT_EQ(os_call(0xF20000, -444), 255u);
    EXPECT_EQ(mem_peek8(kRequest + 0x1F), 0xFF);
    EXPECT_EQ(mem_peek32(kRequest + 0x14), 0u);
}

// Fills a read request for the keyboard device. The error byte 0x77 and the actual length
// 0x99999999 are markers: a test can tell from them whether the call wrote these fields or left
// them alone.
void keyboard_request(uint32_t length, uint32_t data, uint16_t command = 10) {
    mem_poke32(kRequest + 0x14, 0xF60000);
    mem_poke16(kRequest + 0x1C, command);
    mem_poke8(kRequest + 0x1F, 0x77);
    mem_poke32(kRequest + 0x20, 0x99999999);
    mem_poke32(kRequest + 0x24, length);
    mem_poke32(kRequest + 0x28, data);
    cpu.a[1] = kRequest;
}

TEST_F(ExecTest, DoIoCopiesAtMostSixteenBytesOfTheKeyMatrix) {
    input_set_key(0x45, 1);  // byte 8 bit 5
    input_set_key(0x60, 1);  // byte 12 bit 0
    // Key codes map to byte code / 8 and bit code % 8, so key 0 lands in byte 0 and even a copy of
    // one byte carries a set bit.
    input_set_key(0x00, 1);
    const struct {
        uint32_t length;
        uint32_t copied;
    } table[] = {{0, 0}, {1, 1}, {9, 9}, {16, 16}, {100, 16}, {0xFFFFFFFF, 16}};
    // Both I/O entry points must give the same result, and both finish the copy before they
    // return.
    for (int lvo : {-456, -462}) {
        for (const auto& row : table) {
            // Twenty bytes are marked though at most 16 may be copied; the last four catch an
            // overrun. The length is unsigned, so 0xFFFFFFFF also means 16.
            poke_bytes(0x070000, std::vector<uint8_t>(20, 0xEE));
            keyboard_request(row.length, 0x070000);
            EXPECT_EQ(os_call(0xF20000, lvo), 0u);
            EXPECT_EQ(mem_peek32(kRequest + 0x20), row.copied);
            EXPECT_EQ(mem_peek8(kRequest + 0x1F), 0);
            std::vector<uint8_t> want(20, 0xEE);
            for (uint32_t i = 0; i < row.copied; ++i) want[i] = key_matrix.bytes[i];
            EXPECT_EQ(peek_bytes(0x070000, 20), want) << "length " << row.length;
        }
    }
    // 0x45 is 69 = 8 * 8 + 5, so byte 8 holds 1 << 5 = 0x20. This also proves that the reads did
    // not clear the matrix.
    EXPECT_EQ(key_matrix.bytes[8], 0x20);
}

TEST_F(ExecTest, DoIoWrapsItsDestinationAt24Bits) {
    input_set_key(0x7F, 1);  // byte 15 bit 7
    // The last of the 16 bytes goes to 0xFFFFF8 + 15 = 0x1000007, which the 24-bit address space
    // turns into 0x000007.
    keyboard_request(16, 0xFFFFF8);
    EXPECT_EQ(os_call(0xF20000, -456), 0u);
    EXPECT_EQ(mem_peek8(0x000007), 0x80);
}

TEST_F(ExecTest, DoIoRefusesOtherCommandsAndDevices) {
    poke_bytes(0x070000, {0xEE});
    keyboard_request(16, 0x070000, 9);
    // The error is -3: the byte 0xFD in the request, sign-extended to a long in D0. A refused
    // request leaves the actual length and the destination untouched.
    EXPECT_EQ(os_call(0xF20000, -456), 0xFFFFFFFDu);
    EXPECT_EQ(mem_peek8(kRequest + 0x1F), 0xFD);
    EXPECT_EQ(mem_peek32(kRequest + 0x20), 0x99999999u);
    EXPECT_EQ(mem_peek8(0x070000), 0xEE);

    keyboard_request(16, 0x070000);
    // The low 24 bits still equal the keyboard device's address, so a comparison that masked the
    // pointer would accept this request.
    mem_poke32(kRequest + 0x14, 0x01F60000);  // the whole long is compared
    EXPECT_EQ(os_call(0xF20000, -456), 0xFFFFFFFDu);
}

// From user mode, -150 returns the old supervisor stack pointer in D0 and carries on in supervisor
// mode on the same stack. Handing that value to -156 undoes it, while a second -150 in between
// changes nothing and returns 0.
TEST_F(ExecTest, SuperStateAndUserStateSwapTheStacks) {
    uint32_t sp = cpu.a[7];
    EXPECT_EQ(os_call(0xF20000, -150), 0x1F0000u);
    EXPECT_EQ(cpu.supervisor, 1);
    EXPECT_EQ(cpu.a[7], sp);
    EXPECT_EQ(cpu.inactive_sp, sp);
    uint32_t saved = cpu.d[0];
    EXPECT_EQ(os_call(0xF20000, -150), 0u);
    EXPECT_EQ(cpu.supervisor, 1);
    // The second call put 0 in D0, so the stack pointer from the first one must be loaded again
    // before the way back.
    cpu.d[0] = saved;
    // Puts the next event well beyond the 100 cycles of the call, so that finding it at the
    // current cycle afterwards proves that the call moved it.
    cpu.next_event_cycle = cpu.cycles + 1000;
    os_call(0xF20000, -156);
    EXPECT_EQ(cpu.supervisor, 0);
    EXPECT_EQ(cpu.inactive_sp, 0x1F0000u);
    EXPECT_EQ(cpu.a[7], sp);
    EXPECT_EQ(cpu.next_event_cycle, cpu.cycles);
    // In user mode UserState does nothing.
    cpu.d[0] = 0x123;
    os_call(0xF20000, -156);
    // The 0x123 in D0 was not taken as a stack pointer.
    EXPECT_EQ(cpu.inactive_sp, 0x1F0000u);
    EXPECT_EQ(cpu.supervisor, 0);
}

TEST_F(ExecTest, UnlistedLvosStopWithTheirLibraryAndSignedLvo) {
    const struct {
        uint32_t base;
        int lvo;
        const char* text;
    } table[] = {
        {0xF20000, -30, "exec.library call -30 is not emulated."},
        {0xF20000, -4096, "exec.library call -4096 is not emulated."},
        {0xF30000, -1, "dos.library call -1 is not emulated."},
        {0xF40000, -66, "graphics.library call -66 is not emulated."},
        {0xF50000, -6, "intuition.library call -6 is not emulated."},
    };
    for (const auto& row : table) {
        // An unlisted call stops the machine, so every row needs a fresh reset.
        ASSERT_EQ(h.reset(), 0);
        os_call(row.base, row.lvo);
        std::string text = emu_error_text();
        // rfind with position 0 tests for a prefix. The PC in the report is kTestReturn, the
        // caller's address, because the return address was popped first.
        EXPECT_EQ(text.rfind(std::string(row.text) + "\n\nPC=$040100", 0), 0u) << text;
        EXPECT_EQ(cpu.a[7], 0x1FFFECu);  // popped before the message
    }
}

TEST_F(ExecTest, PcsOutsideTheCallAreasAreNotEmulated) {
    // A call area is the 4,096 bytes below a library base, the base itself excluded. For exec it
    // starts at 0xF1F000, so 0xF1EFFE is just too low; 0xF2EFFF is one byte short of the area of
    // dos at 0xF2F000.
    for (uint32_t pc : {0xF00018u, 0xF10000u, 0xF1EFFEu, 0xF20000u, 0xF2EFFFu, 0xF50000u, 0xF7FFFEu}) {
        ASSERT_EQ(h.reset(), 0);
        m68k_push32(kTestReturn);
        // Read after the push, unlike in the tests that use os_call: the return address must still
        // be on the stack when the error is reported.
        uint32_t sp = cpu.a[7];
        os_trap(pc);
        char want[96];
        std::snprintf(want, sizeof want, "The game called $%06X in the OS area, which is not emulated.", pc);
        EXPECT_EQ(std::string(emu_error_text()).rfind(want, 0), 0u) << emu_error_text();
        EXPECT_EQ(cpu.a[7], sp);  // nothing popped
    }
}

}  // namespace
