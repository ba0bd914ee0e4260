// The desktop program around a machine whose program plays one steady tone: on
// its first entry its routine puts a sine cycle in chip memory and starts all
// four audio channels on it, looped; after that it idles like dravone64_steady.
// The sound never falls silent by itself, so a recording of the output shows
// every gap the path to the speaker made. Used by scripts/audio_soak.sh.
#include <cmath>
#include <cstdint>
#include <string>

#include "host/desktop/desktop.h"
#include "host/shell.h"
#include "machine/cpu.h"
#include "machine/host_interface.h"
#include "machine/memory.h"

static uint8_t tone_image[kImageSize];
static bool tone_started;

constexpr uint32_t kWaveAddress = 0x010000;  // chip memory the program never uses otherwise
constexpr uint32_t kWaveBytes = 32;          // one cycle
constexpr uint16_t kPeriod = 254;            // 3,546,895 / 254 / 32: about 436 Hz

static void start_tone() {
    const double pi = 3.14159265358979323846;
    for (uint32_t i = 0; i < kWaveBytes; ++i) {
        long v = std::lround(96.0 * std::sin(2 * pi * (i + 0.5) / kWaveBytes));
        mem_write8(kWaveAddress + i, static_cast<uint8_t>(static_cast<int8_t>(v)));
    }
    for (uint32_t n = 0; n < 4; ++n) {
        const uint32_t base = 0xDFF0A0 + 16 * n;
        mem_write16(base + 0x00, kWaveAddress >> 16);
        mem_write16(base + 0x02, kWaveAddress & 0xFFFF);
        mem_write16(base + 0x04, kWaveBytes / 2);
        mem_write16(base + 0x06, kPeriod);
        mem_write16(base + 0x08, 48);
    }
    mem_write16(0xDFF096, 0x8000 | 0x0200 | 0x000F);  // DMACON: master and the four channels on
}

static void tone_routine() {
    if (!tone_started) {
        tone_started = true;
        start_tone();
    }
    if (cpu.cycles < cpu.next_event_cycle) cpu.cycles = cpu.next_event_cycle;
}

static const HandlerEntry tone_table[1] = {{kCodeStart, kCodeStart + 2, tone_routine}};

static bool install_tone_program(std::string* message) {
    if (!image_install(message)) return false;
    emu_set_program(tone_image, tone_table, 1);
    return true;
}

int main(int argc, char** argv) {
    int code = 1;  // without a display there is nothing to show the game in
    if (desktop_install(argc, argv)) code = host_main(argc, argv, install_tone_program);
    desktop_shutdown();
    return code;
}
