// The desktop program around a machine whose program only idles: its one
// routine at the entry waits for the next chip event, forever. The shell then
// runs frame after frame as it would for the game, which lets the window, the
// pacing and the CPU use of the shell be watched before the game's own layers
// exist. Used by the end-to-end test and for measuring.
#include <cstdint>
#include <string>

#include "host/desktop/desktop.h"
#include "host/shell.h"
#include "machine/cpu.h"
#include "machine/host_interface.h"

static uint8_t idle_image[kImageSize];

static void idle_routine() {
    // Nothing to do until the next chip event: spend the time up to it.
    if (cpu.cycles < cpu.next_event_cycle) cpu.cycles = cpu.next_event_cycle;
}

static const HandlerEntry idle_table[1] = {{kCodeStart, kCodeStart + 2, idle_routine}};

static bool install_idle_program(std::string* message) {
    if (!image_install(message)) return false;
    emu_set_program(idle_image, idle_table, 1);
    return true;
}

int main(int argc, char** argv) {
    int code = 1;  // without a display there is nothing to show the game in
    if (desktop_install(argc, argv)) code = host_main(argc, argv, install_idle_program);
    desktop_shutdown();
    return code;
}
