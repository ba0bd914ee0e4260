// Fuzz target of the script loader: arbitrary bytes as MAIN.CO through the
// real start-up, or as a script loaded by id after a sound MAIN.CO. Every
// input must end in a clean load or in the fatal error trap's stop; any other
// stop, a load that does not end, or a sanitizer report is a finding. A main
// file that loads then runs for two frames, so that the images of its table
// are drawn by its own statements (the seeds' scripts draw every kind of
// record, mirrored and not, and composites).
//
// The machine is brought up once, through the real start-up (the platform,
// the sound layer reading "BLANC.SND") to the loader's entry, and put back
// there from a snapshot before each input.
//
// The first input byte picks the case: even, the rest is MAIN.CO; odd, the
// rest is ROOM.CO, loaded as script 5 (and then unloaded).
//
// With DRAVONE_FUZZ_SEEDS=DIR in the environment, the target first writes a
// seed corpus (well-formed files of both kinds) into DIR.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bytecode/assembler.h"
#include "fuzz_images.h"
#include "fuzz_machine.h"
#include "game/interpreter/interpreter.h"
#include "script_file.h"
#include "song_writer.h"

namespace sf = scriptfile;

namespace {

constexpr uint32_t kNameArea = 0x4AB00;
constexpr int64_t kStepLimit = 20000000;
constexpr int kFrames = 2;

sf::Bytes sound_main() {
    sf::ScriptSpec spec;
    spec.vars_size = 64;
    spec.code = {0x44, 0x00};
    return sf::main_file({.max_scripts = 6, .max_objects = 10, .script_memory_size = 0x20000,
                          .object_pool_size = 0x2000, .sprite_node_count = 30},
                         sf::build_script(spec));
}

// A stop other than the trap's, or the refusal of a script whose objects'
// variable areas cannot hold their fixed fields, is a finding.
void check_stop(Harness& h, const char* what) {
    if (run_state == kRunning) return;
    std::string text = h.error();
    if (run_state == kFatalError && text.rfind("An unexpected CPU exception (stacked PC $04784E).", 0) == 0) return;
    if (run_state == kFatalError && text.rfind("Script ", 0) == 0 &&
        text.find(" gives its objects a variable area of ") != std::string::npos)
        return;
    std::fprintf(stderr, "%s: unexpected stop %d: %s\n", what, run_state, text.c_str());
    std::abort();
}

void write_seeds(const char* dir) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    int n = 0;
    auto seed = [&](uint8_t kind, const sf::Bytes& file) {
        sf::Bytes input{kind};
        sf::append(input, file);
        sf::write_file(fs::path(dir) / ("seed" + std::to_string(n++)), input);
    };
    sf::ScriptSpec spec;
    spec.script_id = 5;
    spec.vars_size = 40;
    spec.code = {1, 2, 3, 0x4C, 0x36, 0x3A, 0x14, 9, 9, 9, 9, 9, 9, 0};
    spec.images = {sf::Image::solid(16, 2, 5, 0, 0x10), sf::Image::solid(32, 1, 9, 2)};
    spec.sounds = {sf::Sound::delta_packed(sf::delta_pack({0, 10, 30, 20, 0, 0})), sf::Sound::plain({1, 2, 3, 4})};
    sf::Bytes script = sf::build_script(spec);
    spec.chunky = true;
    sf::Bytes chunky = sf::build_script(spec);
    seed(0, sound_main());
    seed(0, sf::main_file({.max_scripts = 3, .max_objects = 3, .script_memory_size = 0x1000,
                           .object_pool_size = 0x400, .sprite_node_count = 2},
                          script, {.packed = true}));
    seed(0, sf::main_file({}, script, {.packed = true, .columns = true}));
    seed(1, sf::script_file(script));
    seed(1, sf::script_file(script, {.packed = true}));
    seed(1, sf::script_file(chunky, {.packed = true, .columns = true, .compact = true}));
    seed(1, sf::main_file({.max_scripts = 2, .max_objects = 2, .script_memory_size = 0x800,
                           .object_pool_size = 0x200, .sprite_node_count = 1},
                          script));
    // Main files whose script draws its images.
    bytecode::Program p = fuzz::assemble_or_abort(fuzz::kDrawEveryImage);
    sf::ScriptSpec drawing;
    drawing.vars_size = 64;
    drawing.code = p.code;
    drawing.images = fuzz::drawn_images();
    sf::MainFileHeader layout{.max_scripts = 4, .max_objects = 8, .script_memory_size = 0x10000,
                              .object_pool_size = 0x2000, .sprite_node_count = 16};
    seed(0, sf::main_file(layout, sf::build_script(drawing)));
    seed(0, sf::main_file(layout, sf::build_script(drawing), {.packed = true}));
    drawing.chunky = true;
    seed(0, sf::main_file(layout, sf::build_script(drawing), {.packed = true, .compact = true}));
    // A main script whose objects' variable area is too small, and a script
    // by id whose area is odd: both refused at their registration.
    sf::ScriptSpec small = spec;
    small.script_id = 0;
    small.vars_size = 3;
    seed(0, sf::main_file(layout, sf::build_script(small)));
    small.script_id = 5;
    small.vars_size = 15;
    seed(1, sf::script_file(sf::build_script(small)));
    // A composite that fans out: 255 parts of 7 of 7 of 7 images, drawn at
    // the pen.
    bytecode::Program fan = fuzz::assemble_or_abort("        move_pen_to lit_word 160 lit_word 100\n"
                                                    "        draw_image lit_byte 0\n"
                                                    "        yield\n        end\n");
    sf::ScriptSpec fanned;
    fanned.vars_size = 64;
    fanned.code = fan.code;
    fanned.images = {fuzz::composite_of(255, 1, 0, 0), fuzz::composite_of(7, 2, 1, 0), fuzz::composite_of(7, 3, 0, 1),
                     fuzz::composite_of(7, 4, -1, 0), sf::Image::solid(16, 8, 5, 0)};
    seed(0, sf::main_file(layout, sf::build_script(fanned)));
    // A sprite whose redraw rectangle has no rows (an alias of its own slot,
    // dx $FFFF, dy $8000) over an opaque background, double-buffered.
    bytecode::Program empty = fuzz::assemble_or_abort(
        "        create_view $100 0  17 17 34 34  0 160 0 100 0 0 0 0 1 63 0 199  0 0 0 0 0 0  0 255 7 5  1 0 0  0 1 0\n"
        "        double_buffer_on\n        enable_view $100\n        select_view $100\n"
        "        show_sprite_at 0 lit_word 100 lit_word 100 lit_byte 0 lit_byte 0\n"
        "        show_sprite_at 0 0 0 lit_byte 1 lit_byte 1\n        yield\n        yield\n        end\n");
    sf::ScriptSpec scene;
    scene.vars_size = 512;
    scene.code = empty.code;
    scene.images = {sf::Image::solid(320, 200, 6, 2), fuzz::alias(0, -1, -32768)};
    seed(0, sf::main_file({.max_scripts = 4, .max_objects = 8, .script_memory_size = 0x20000,
                           .object_pool_size = 0x1000, .sprite_node_count = 20},
                          sf::build_script(scene)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("DRAVONE_FUZZ_SEEDS")) write_seeds(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    bool by_id = data[0] & 1;
    sf::Bytes file(data + 1, data + size);

    fuzz::Machine& m = fuzz::machine_at_loader();
    Harness& h = m.h;
    m.restore();
    fuzz::UntouchedCheck untouched(m);
    h.write_game_file("MAIN.CO", by_id ? sound_main() : file);
    std::filesystem::remove(h.game_folder() / "ROOM.CO");
    if (by_id) h.write_game_file("ROOM.CO", file);

    // The load, up to the first turn of object 0.
    bool loaded = h.run_to_entry(kVmSchedulerTurn, kStepLimit);
    check_stop(h, "MAIN.CO");
    if (run_state != kRunning) return 0;
    if (!loaded) {
        std::fprintf(stderr, "MAIN.CO: the load did not end\n");
        std::abort();
    }
    if (!by_id) {
        h.run_frames(kFrames);
        m.note_stop(data, size);
        return 0;
    }

    // The load statement's call, then the unload statement's, from object 0.
    const char name[] = "ROOM.AO";
    for (size_t i = 0; i < sizeof name; ++i) mem_poke8(kNameArea + static_cast<uint32_t>(i), name[i]);
    cpu.a[0] = kNameArea;
    cpu.d[2] = 5;
    begin_call(res::kResLoadScript);
    bool returned = run_until_return(h, kStepLimit);
    check_stop(h, "ROOM.CO");
    if (run_state != kRunning) return 0;
    if (!returned) {
        std::fprintf(stderr, "ROOM.CO: the load did not end\n");
        std::abort();
    }
    if (cpu.d[0] != 0) return 0;   // a main file: laid out anew
    // Unload every script but the main one, as object 0 would.
    uint16_t count = mem_peek16(res::kScriptCount);
    for (uint16_t i = 1; i < count && run_state == kRunning; ++i) {
        uint32_t header = mem_peek32(mem_peek32(res::kScriptRegistry) + 4);
        cpu.d[2] = mem_peek16(header);
        cpu.d[5] = 0;
        cpu.a[6] = mem_peek32(res::kGlobalVars);
        cpu.a[3] = header;
        begin_call(res::kResUnloadScript);
        returned = run_until_return(h, kStepLimit);
        check_stop(h, "unload");
        if (run_state == kRunning && !returned) {
            std::fprintf(stderr, "unload did not end\n");
            std::abort();
        }
    }
    return 0;
}
