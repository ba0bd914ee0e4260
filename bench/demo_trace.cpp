// Runs the demonstration as demo_bench does (title, Return, the scene with the
// player moved back and forth) and hashes the machine after every frame: the CPU
// state, the first 2 MB of memory, the chip state, the shown picture and the
// sound the frame produced. A speed change that must leave the run as it was is
// checked by comparing the output of the builds before and after it. With
// --pictures only the shown pictures are hashed, for a change that moves
// cycles but must leave every picture as it was.
//
//   demo_trace [FRAMES] [--each] [--pictures]   prints the final hash (and each frame's)
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "demo_builder.h"
#include "harness/harness.h"
#include "machine/chips.h"
#include "machine/fatal.h"
#include "machine/input.h"
#include "machine/paula.h"

namespace {

uint64_t mix(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

uint64_t picture_hash(uint64_t h) {
    h = mix(h, &front_frame.width, sizeof front_frame.width);
    h = mix(h, &front_frame.height, sizeof front_frame.height);
    return mix(h, front_frame.pixels, sizeof(uint32_t) * static_cast<size_t>(front_frame.width) *
                                          static_cast<size_t>(front_frame.height));
}

uint64_t frame_hash(uint64_t h) {
    h = mix(h, cpu.d, sizeof cpu.d);
    h = mix(h, cpu.a, sizeof cpu.a);
    const uint8_t flags[] = {cpu.flag_x, cpu.flag_n, cpu.flag_z, cpu.flag_v, cpu.flag_c, cpu.supervisor, cpu.int_mask};
    h = mix(h, flags, sizeof flags);
    h = mix(h, &cpu.pc, sizeof cpu.pc);
    h = mix(h, &cpu.inactive_sp, sizeof cpu.inactive_sp);
    h = mix(h, &cpu.cycles, sizeof cpu.cycles);
    h = mix(h, memory.bytes, 0x200000);
    h = mix(h, &chip_state.chip_clock, sizeof chip_state.chip_clock);
    h = mix(h, &chip_state.intena, sizeof chip_state.intena);
    h = mix(h, &chip_state.intreq, sizeof chip_state.intreq);
    h = mix(h, &chip_state.dmacon, sizeof chip_state.dmacon);
    h = mix(h, chip_state.regs, sizeof chip_state.regs);
    h = picture_hash(h);
    int16_t buf[2 * 1024];
    uint32_t n;
    while ((n = paula_read_ring(buf, 1024)) != 0) h = mix(h, buf, 4 * n);
    return h;
}

// Out of line, so that a profiler can count the frames' own work:
//   valgrind --tool=callgrind --toggle-collect='demo_trace_frame*' bench/demo_trace 600
extern "C" [[gnu::noinline]] int demo_trace_frame(Harness& h) { return h.run_frame(); }

}  // namespace

int main(int argc, char** argv) {
    int frames = 3000;
    bool each = false, pictures = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--each") == 0) each = true;
        else if (std::strcmp(argv[i], "--pictures") == 0) pictures = true;
        else frames = std::atoi(argv[i]);
    }
    Harness h{Harness::Base::GameMap};
    std::map<std::string, std::vector<uint8_t>> files;
    std::string error;
    if (!demo::build_files(DEMO_SOURCES, &files, &error)) {
        std::fprintf(stderr, "demo_trace: %s\n", error.c_str());
        return 1;
    }
    for (const auto& [name, bytes] : files) h.write_game_file(name, bytes);
    if (h.reset() != 0) {
        std::fprintf(stderr, "demo_trace: reset failed: %s\n", h.reset_message().c_str());
        return 1;
    }
    input_clear_keys();
    input_set_joystick(0);
    uint64_t hash = 14695981039346656037ull;
    for (int frame = 0; frame < frames; ++frame) {
        if (frame == 60) input_set_key(0x44, 1);  // Return
        if (frame == 63) input_set_key(0x44, 0);
        if (frame >= 83 && (frame - 83) % 40 == 0) input_set_joystick(((frame - 83) / 40) % 2 ? 8 : 4);
        demo_trace_frame(h);
        if (pictures) {
            hash = picture_hash(hash);
            int16_t buf[2 * 1024];
            while (paula_read_ring(buf, 1024) != 0) {}  // drained as frame_hash drains it
        } else {
            hash = frame_hash(hash);
        }
        if (each) std::printf("%d %016llx\n", frame, static_cast<unsigned long long>(hash));
        if (run_state != kRunning) {
            std::fprintf(stderr, "demo_trace: stopped at frame %d: %s\n", frame, h.error().c_str());
            return 1;
        }
    }
    std::printf("%016llx\n", static_cast<unsigned long long>(hash));
    return 0;
}
