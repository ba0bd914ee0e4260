// exec.library: libraries by exact name, keyboard.device's read-matrix
// request, the supervisor-state calls and the calls that have nothing to do on a
// single-tasking machine.
#include <cstring>

#include "machine/cpu.h"
#include "machine/fatal.h"
#include "machine/input.h"
#include "os/os.h"
#include "os/os_internal.h"

namespace {

constexpr int kShortNameLength = 63;  // library and device names

// IORequest fields.
constexpr uint32_t kIoDevice = 0x14;
constexpr uint32_t kIoUnit = 0x18;
constexpr uint32_t kIoCommand = 0x1C;
constexpr uint32_t kIoError = 0x1F;
constexpr uint32_t kIoActual = 0x20;
constexpr uint32_t kIoLength = 0x24;
constexpr uint32_t kIoData = 0x28;
constexpr uint16_t kKbdReadMatrix = 10;

void open_library() {
    char name[kShortNameLength + 1];
    os_read_name(cpu.a[1], name, kShortNameLength);
    static const struct {
        const char* name;
        uint32_t base;
    } kLibraries[] = {{"exec.library", kExecBase},
                      {"dos.library", kDosLibraryBase},
                      {"graphics.library", kGraphicsLibraryBase},
                      {"intuition.library", kIntuitionLibraryBase}};
    for (const auto& lib : kLibraries) {
        if (std::strcmp(name, lib.name) == 0) {
            cpu.d[0] = lib.base;
            return;
        }
    }
    emu_trace("exec OpenLibrary \"%s\": not available", name);
    cpu.d[0] = 0;
}

void open_device() {
    char name[kShortNameLength + 1];
    os_read_name(cpu.a[0], name, kShortNameLength);
    uint32_t request = cpu.a[1];
    if (std::strcmp(name, "keyboard.device") == 0) {
        os_put32(request + kIoDevice, kKeyboardDevice);
        os_put32(request + kIoUnit, 0);
        os_put8(request + kIoError, 0);
        cpu.d[0] = 0;
    } else {
        os_put8(request + kIoError, 0xFF);
        cpu.d[0] = 255;
    }
}

// DoIO and SendIO: the request is complete on return.
void do_io() {
    uint32_t request = cpu.a[1];
    if (os_get32(request + kIoDevice) != kKeyboardDevice || os_get16(request + kIoCommand) != kKbdReadMatrix) {
        os_put8(request + kIoError, 0xFD);
        cpu.d[0] = static_cast<uint32_t>(-3);
        return;
    }
    uint32_t n = os_get32(request + kIoLength);
    if (n > sizeof key_matrix.bytes) n = sizeof key_matrix.bytes;
    uint32_t data = os_get32(request + kIoData);
    for (uint32_t i = 0; i < n; ++i) os_put8(data + i, key_matrix.bytes[i]);
    os_put32(request + kIoActual, n);
    os_put8(request + kIoError, 0);
    cpu.d[0] = 0;
}

void super_state() {
    if (cpu.supervisor) {
        cpu.d[0] = 0;
        return;
    }
    cpu.d[0] = cpu.inactive_sp;
    cpu.inactive_sp = cpu.a[7];
    cpu.supervisor = 1;
}

void user_state() {
    if (!cpu.supervisor) return;
    cpu.inactive_sp = cpu.d[0];
    cpu.supervisor = 0;
    cpu.next_event_cycle = cpu.cycles;  // a pending interrupt may be taken now
}

}  // namespace

bool os_exec_call(int lvo) {
    switch (lvo) {
    case -120:  // Disable
    case -126:  // Enable
    case -132:  // Forbid
    case -138:  // Permit
    case -354:  // AddPort
    case -360:  // RemPort
    case -414:  // CloseLibrary
    case -450:  // CloseDevice
        return true;
    case -150: super_state(); return true;
    case -156: user_state(); return true;
    case -168:  // AddIntServer: the game's servers are reached through the vectors
        emu_trace("exec AddIntServer %u $%06X", cpu.d[0], cpu.a[1]);
        return true;
    case -174:  // RemIntServer: nothing was installed
        emu_trace("exec RemIntServer %u $%06X", cpu.d[0], cpu.a[1]);
        return true;
    case -198: cpu.d[0] = os_alloc_mem(cpu.d[0], cpu.d[1]); return true;
    case -210: os_free_mem(cpu.a[1], cpu.d[0]); return true;
    case -216: cpu.d[0] = os_avail_mem(cpu.d[1]); return true;
    case -294: cpu.d[0] = kMainProcess; return true;  // FindTask, whatever the name
    case -408:  // OldOpenLibrary
    case -552:  // OpenLibrary; the version is not tested
        open_library();
        return true;
    case -444: open_device(); return true;
    case -456:  // DoIO
    case -462:  // SendIO
        do_io();
        return true;
    default: return false;
    }
}
