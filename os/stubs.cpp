// The OS area at reset and its trap stubs: exception vectors, library bases,
// the running Process, the level-6 server node, the default screen, the start
// registers; and what happens when the PC reaches one of the twelve stubs or a
// library call area.
#include <cstring>

#include "machine/chips.h"
#include "machine/cia.h"
#include "machine/cpu.h"
#include "machine/fatal.h"
#include "machine/host_interface.h"
#include "machine/input.h"
#include "machine/memory.h"
#include "machine/ops.h"
#include "machine/paula.h"
#include "os/os.h"
#include "os/os_internal.h"

namespace {

constexpr uint32_t kLibraryBases[4] = {kExecBase, kDosLibraryBase, kGraphicsLibraryBase, kIntuitionLibraryBase};

void write_vectors() {
    for (uint32_t v = 0x08; v < 0x100; v += 4) os_put32(v, kExceptionStub);
    for (uint32_t level = 1; level <= 7; ++level) os_put32(0x60 + 4 * level, kAutovectorStub1 + 2 * (level - 1));
    os_put32(0x000004, kExecBase);
}

void write_library_bases() {
    for (uint32_t base : kLibraryBases) {
        os_put8(base + 0x08, 9);      // ln_Type: library
        os_put16(base + 0x14, 34);    // lib_Version
        os_put16(base + 0x16, 0);     // lib_Revision
    }
    os_put16(kExecBase + 0x22, 34);   // SoftVer
    os_put16(kExecBase + 0x128, 0);   // AttnFlags: plain 68000
    os_put8(kExecBase + 0x212, 50);   // VBlankFrequency
    os_put8(kExecBase + 0x213, 50);   // PowerSupplyFrequency
    os_put16(kGraphicsLibraryBase + 0xCE, 4);  // DisplayFlags: PAL
}

void return_from_exception() { m68k_rte(); }

void clear_requests(uint16_t bits) { chip_write(0x09C, bits & 0x7FFF); }

// Stub 11: the end of the level-6 server path.
void server_return() {
    uint32_t sp = cpu.a[7];
    for (int n = 0; n < 15; ++n) {
        uint32_t v = mem_read32(sp + 4 * static_cast<uint32_t>(n));
        if (n < 8) cpu.d[n] = v;
        else cpu.a[n - 8] = v;
    }
    cpu.a[7] = sp + 60;
    clear_requests(0x2000);
    return_from_exception();
}

// Stub 9: the level-6 autovector, which runs the one server of the EXTER node.
void level6_server() {
    uint32_t code = os_get32(kExterServerNode + 0x12);
    // MOVEM.L D0-D7/A0-A6,-(A7): D0 at the lowest address.
    uint32_t sp = cpu.a[7] - 60;
    for (int n = 0; n < 15; ++n) mem_write32(sp + 4 * static_cast<uint32_t>(n), n < 8 ? cpu.d[n] : cpu.a[n - 8]);
    cpu.a[7] = sp;
    cia_read(1, 13);  // acknowledges CIA-B
    if (code != 0 && (chip_state.intena & 0x2000)) {
        cpu.a[1] = os_get32(kExterServerNode + 0x0E);
        cpu.a[5] = code;
        cpu.a[0] = 0xDFF000;
        cpu.a[6] = kExecBase;
        cpu.d[1] = chip_state.intena & chip_state.intreq;
        m68k_push32(kServerReturnStub);
        cpu.pc = code;
        return;
    }
    server_return();
}

void run_stub(uint32_t q) {
    int stub = static_cast<int>((q - kOsAreaStart) / 2);
    switch (stub) {
    case 1:
        run_state = kProgramEnded;
        cpu.next_event_cycle = cpu.cycles;
        return;
    case 2: cpu.pc = m68k_pop32(); return;
    case 3:
        emu_fatal_error("An unexpected CPU exception (stacked PC $%06X).", mem_read32(cpu.a[7] + 2) & 0xFFFFFF);
        return;
    case 4: clear_requests(chip_state.intreq & 0x0007); return_from_exception(); return;
    case 5:
        cia_read(0, 13);  // acknowledges CIA-A
        clear_requests(0x0008);
        return_from_exception();
        return;
    case 6: clear_requests(chip_state.intreq & 0x0070); return_from_exception(); return;
    case 7: clear_requests(chip_state.intreq & 0x0780); return_from_exception(); return;
    case 8: clear_requests(chip_state.intreq & 0x1800); return_from_exception(); return;
    case 9: level6_server(); return;
    case 10: return_from_exception(); return;
    case 11: server_return(); return;
    default: emu_fatal_error("Unknown OS trap %d.", stub); return;
    }
}

}  // namespace

void os_clear_bytes(uint32_t address, uint32_t count) {
    uint32_t a = address & kAddressMask;
    if (count >= kMemorySize) count = kMemorySize;  // every address once, wrapping or not
    if (static_cast<uint64_t>(a) + count <= kMemorySize) {
        if (count) mem_note_write(a, count);
        std::memset(memory.bytes + a, 0, count);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) os_put8(a + i, 0);
}

int os_read_name(uint32_t address, char* out, int max_length) {
    for (int i = 0; i <= max_length; ++i) {
        char c = static_cast<char>(os_get8(address + static_cast<uint32_t>(i)));
        if (i == max_length && c != 0) break;
        out[i] = c;
        if (c == 0) return i;
    }
    out[max_length] = 0;
    return -1;
}

void os_init() {
    input_clear_keys();
    os_dos_reset();
    current_screen = 0;
    os_pool_reset();
    write_vectors();
    write_library_bases();

    struct_arena.next = kArenaStart;
    os_clear_bytes(kMainProcess, 92);
    os_put8(kMainProcess + 0x08, 13);  // ln_Type: process
    os_put32(kExecBase + 0x114, kMainProcess);  // ThisTask

    // The default screen's planes come straight off the start of the fresh pool.
    memory_pool.ranges[0].start += kDefaultScreenPlaneBytes;
    os_clear_bytes(kDefaultScreenPlanes, kDefaultScreenPlaneBytes);
    uint32_t screen = os_build_screen(640, 256, 2, kDefaultScreenPlanes, true);
    os_put32(kIntuitionLibraryBase + 0x38, screen);  // ActiveScreen
    os_put32(kIntuitionLibraryBase + 0x3C, screen);  // FirstScreen

    os_put8(kExterServerNode + 0x08, 2);  // ln_Type: interrupt
    os_put32(kExterServerNode + 0x0E, 0);
    os_put32(kExterServerNode + 0x12, kReturnStub);
    os_put32(kExecBase + 0xF0, kExterServerNode);  // IntVects[13].iv_Data

    // A copper list that ends at once, until the game installs its own.
    uint32_t copper = os_pool_take(8);
    os_put32(copper, 0xFFFFFFFE);
    chip_state.cop1lc = copper;
    chip_state.copper_pc = copper;
    chip_state.copper_halted = 0;
    chip_state.dmacon = 0x03F0;
    chip_state.intena = 0x6028;

    uint32_t arguments = os_arena_block(4);
    os_put8(arguments, 0x0A);

    cpu.supervisor = 0;
    cpu.inactive_sp = kInitialSupervisorStack;
    cpu.a[7] = kInitialUserStack;
    os_put16(kInitialUserStack, kExitStub >> 16);
    os_put16(kInitialUserStack + 2, kExitStub & 0xFFFF);
    cpu.d[0] = 1;
    cpu.a[0] = arguments;
    cpu.a[1] = 0x040004;
    cpu.pc = kProgramEntry;
    cpu.int_mask = 0;
}

void os_machine_trap(uint32_t address) {
    // A library call may load or clear the memory a channel plays. The stubs (the
    // exception and interrupt paths, the exit) touch only the stack and the chip
    // and CIA registers, which bring Paula up to time themselves where they must.
    if ((address & kAddressMask) >= kStubsEnd) paula_catch_up();
    os_trap(address);
}

void os_attach() {
    static const OsLink link = {os_init, os_machine_trap, os_frame_update};
    emu_attach_os(&link);
}

void os_trap(uint32_t address) {
    uint32_t q = address & kAddressMask;
    cpu.cycles += kOsCallCycles;
    if (q >= kOsAreaStart && q < kStubsEnd) {
        run_stub(q);
        return;
    }
    static const char* const kNames[4] = {"exec", "dos", "graphics", "intuition"};
    static bool (*const kCalls[4])(int) = {os_exec_call, os_dos_call, os_graphics_call, os_intuition_call};
    for (int lib = 0; lib < 4; ++lib) {
        uint32_t base = kLibraryBases[lib];
        if (q < base - kCallAreaSize || q >= base) continue;
        cpu.pc = m68k_pop32();
        int lvo = static_cast<int>(q) - static_cast<int>(base);
        if (!kCalls[lib](lvo)) emu_fatal_error("%s.library call %d is not emulated.", kNames[lib], lvo);
        return;
    }
    emu_fatal_error("The game called $%06X in the OS area, which is not emulated.", q);
}
