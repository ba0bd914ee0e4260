// The Windows program around a machine whose program only idles: its one
// routine at the entry waits for the next chip event, forever. The shell then
// runs frame after frame as it would for the game, so that the window, its
// picture and the pacing can be watched under test. With the test log on
// (DRAVONE64_TEST_LOG=1) it also notes each change of the right mouse button
// as the machine's POTGOR register shows it to a program.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/shell.h"
#include "host/win32/win32.h"
#include "machine/chips.h"
#include "machine/cpu.h"
#include "machine/host_interface.h"

static uint8_t idle_image[kImageSize];

static bool test_log;
static uint16_t last_potgor = 0xFF00;  // no button held

static void idle_routine() {
    if (test_log) {
        uint16_t potgor = chip_read(0x016);
        if (potgor != last_potgor) {
            std::fprintf(stderr, "machine POTGOR $%04X: right button %s\n", potgor,
                         potgor == 0xFF00 ? "released" : "pressed");
            std::fflush(stderr);
            last_potgor = potgor;
        }
    }
    // Nothing to do until the next chip event: spend the time up to it.
    if (cpu.cycles < cpu.next_event_cycle) cpu.cycles = cpu.next_event_cycle;
}

static const HandlerEntry idle_table[1] = {{kCodeStart, kCodeStart + 2, idle_routine}};

static bool install_idle_program(std::string* message) {
    const char* log = std::getenv("DRAVONE64_TEST_LOG");
    test_log = log && log[0] == '1';
    win32_note_paths();
    if (!image_install(message)) return false;
    emu_set_program(idle_image, idle_table, 1);
    return true;
}

int main(int argc, char** argv) {
    int code = 1;
    if (win32_install()) code = host_main(argc, argv, install_idle_program);
    win32_shutdown();
    return code;
}
