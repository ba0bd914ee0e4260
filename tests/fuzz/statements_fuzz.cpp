// Fuzz target of the interpreter's statements: arbitrary bytes as object 0's
// scripts in a MAIN.CO, run through the real start-up, scheduler and dispatch,
// with every layer real, for a bounded number of frames, with a second script file (ROOM.CO, script
// 5) in the game folder for the load, spawn and unload statements to find.
// Every input must end in a fatal error, end the program, or keep running; a
// sanitizer report is a finding.
//
// The input: byte 0 selects a post script (bit 0) and an event script (bit 1),
// bytes 1 and 2 are their offsets in the code (taken modulo its length), and
// the rest is the code, whose main script starts at its first byte.
//
// The machine is brought up once to the loader's read of MAIN.CO and put
// back there from a snapshot before each input.
//
// With DRAVONE_FUZZ_SEEDS=DIR in the environment, the target first writes a
// seed corpus (programs written in the assembler's text form) into DIR.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bytecode/assembler.h"
#include "fuzz_machine.h"
#include "game/interpreter/interpreter.h"
#include "game/platform/platform_test_util.h"
#include "game/interpreter/statements.h"
#include "script_file.h"
#include "song_writer.h"

namespace sf = scriptfile;

namespace {

constexpr int kFrames = 4;

// The script that the load, spawn and unload statements of the input meet.
sf::Bytes room_file() {
    bytecode::Program p = bytecode::assemble(
        ".script_id 5\n.event_queue_size 8\n"
        "again: post_event lit_byte 0 own_word 0 lit_byte 7\n"
        "       add_assign lit_byte 1 own_word 14\n"
        "       yield\n"
        "       jump_short again\n"
        ".event\n"
        "       eval next_event\n"
        "       return\n",
        bytecode::kCodeOffset);
    return bytecode::script_file(p);
}

sf::Bytes main_from(const uint8_t* data, size_t size) {
    sf::ScriptSpec spec;
    spec.vars_size = 256;
    spec.event_queue_size = 8;
    spec.stack_size = 32;
    uint8_t select = size > 0 ? data[0] : 0;
    size_t post = size > 1 ? data[1] : 0, event = size > 2 ? data[2] : 0;
    if (size > 3) spec.code.assign(data + 3, data + size);
    spec.code.push_back(0x42);   // a yield after the last byte
    if (select & 1) spec.post_at = static_cast<uint32_t>(post % spec.code.size());
    if (select & 2) spec.event_at = static_cast<uint32_t>(event % spec.code.size());
    return sf::main_file({.max_scripts = 4, .max_objects = 6, .script_memory_size = 0x8000,
                          .object_pool_size = 0x1800, .sprite_node_count = 8},
                         sf::build_script(spec));
}

void write_seeds(const char* dir) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    const char* const programs[] = {
        "       assign lit_byte 3 own_word 16\n"
        "again: add_assign lit_byte 1 own_word 18\n"
        "       loop_short again own_word 16\n"
        "       call_short sub\n"
        "       yield\n"
        "       jump_short again\n"
        "sub:   eval lit_byte 0\n"
        "       jump_if_zero_short out\n"
        "out:   return\n",
        "       load_script 5 \"ROOM.CO\"\n"
        "       spawn 5 own_word 20\n"
        "       spawn 5 own_word 22\n"
        "       post_event own_word 20 lit_byte 1 lit_byte 2\n"
        "       activate own_word 22\n"
        "       deactivate own_word 20\n"
        "       yield\n"
        "       kill own_word 22\n"
        "       unload_script 5\n"
        "       yield\n"
        "       end\n",
        "       divert_short block\n"
        "       yield\n"
        "block: event_script_on\n"
        "       post_event lit_byte 0 lit_byte 9 lit_byte 8 lit_byte 7\n"
        "       resume\n"
        "       set_bytes -4 1\n"
        "       set_tick_frames lit_byte 2\n"
        "       set_spare_block 1 2 3 4 5 6 7 8\n"
        "       set_view_full_redraw 1 2 3 4 5 6\n"
        "       return_yield\n",
    };
    int n = 0;
    for (const char* text : programs) {
        bytecode::Program p = bytecode::assemble(text, bytecode::kCodeOffset);
        if (!p.ok()) {
            std::fprintf(stderr, "seed %d does not assemble:\n%s", n, p.listing().c_str());
            std::abort();
        }
        for (uint8_t select = 0; select < 4; ++select) {
            sf::Bytes input{select, static_cast<uint8_t>(p.code.size() / 2), static_cast<uint8_t>(p.code.size() / 3)};
            input.insert(input.end(), p.code.begin(), p.code.end());
            sf::write_file(fs::path(dir) / ("seed" + std::to_string(n++)), input);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("DRAVONE_FUZZ_SEEDS")) write_seeds(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Machine& m =
        fuzz::machine_at_loader([](Harness& h) { h.write_game_file("ROOM.CO", room_file()); });
    m.restore();
    fuzz::UntouchedCheck untouched(m);
    m.h.write_game_file("MAIN.CO", main_from(data, size));
    m.h.run_frames(kFrames);
    return 0;
}
