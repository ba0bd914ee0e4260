// Fuzz target of the interpreter: arbitrary bytes as object 0's main script in
// a MAIN.CO, started through the real start-up, scheduler, dispatch loop,
// evaluator and targets, with every layer real (the scene, the drawing, the
// sound), for two frames. The script's image table holds a record of every
// kind (fuzz_images.h), so that its draw statements reach masked, opaque and
// fill draws, aliases and composites, plain and mirrored. Any stop of the game
// is a possible outcome of arbitrary bytecode (a code without a handler, a
// division by zero, a jump out of the program); a sanitizer report, a host
// crash or a hang (libFuzzer's timeout) is a finding.
//
// The machine is brought up once to the loader's read of MAIN.CO and put
// back there from a snapshot before each input.
//
// The first input byte sets the variables' size (x 16 + 16), the rest is the
// bytecode. With DRAVONE_FUZZ_SEEDS=DIR the target first writes seeds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bytecode/assembler.h"
#include "fuzz_images.h"
#include "fuzz_machine.h"
#include "game/interpreter/interpreter.h"
#include "script_file.h"
#include "song_writer.h"

namespace {

constexpr int kFrames = 2;

void write_seeds(const char* dir) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    const char* texts[] = {
        "assign (lit_byte 5 add lit_byte 3 mul lit_byte 2), own_word 0\nassign \"AB\", own_string 4\n",
        "dim_array $40 0 8\nassign lit_byte 9, indexed (lit_byte 1 push lit_byte 2) own_word_elem $40\n",
        "switch own_word 0  0 a  5 a\na: jump_indexed lit_byte 0  0 b\nb: add_assign lit_byte 1 own_word 2\n",
        "eval (lit_word 100 rnd push lit_byte 7 sub pop)\nassign lit_word -1, other_word 0 2\n",
        fuzz::kDrawEveryImage,
    };
    int n = 0;
    for (const char* t : texts) {
        bytecode::Program p = fuzz::assemble_or_abort(t);
        bytecode::Bytes input{15};
        input.insert(input.end(), p.code.begin(), p.code.end());
        scriptfile::write_file(fs::path(dir) / ("seed" + std::to_string(n++)), input);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("DRAVONE_FUZZ_SEEDS")) write_seeds(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 8192) return 0;
    fuzz::Machine& m = fuzz::machine_at_loader();
    m.restore();
    fuzz::UntouchedCheck untouched(m);
    scriptfile::ScriptSpec spec;
    spec.vars_size = static_cast<uint16_t>(16 * data[0] + 16);
    spec.code.assign(data + 1, data + size);
    spec.images = fuzz::drawn_images();
    m.h.write_game_file("MAIN.CO", scriptfile::main_file({.max_scripts = 4, .max_objects = 8,
                                                           .script_memory_size = 0x10000, .object_pool_size = 0x4000,
                                                           .sprite_node_count = 8},
                                                          scriptfile::build_script(spec)));
    m.h.run_frames(kFrames);
    return 0;
}
