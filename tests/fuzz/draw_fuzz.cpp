// Fuzz target of the drawing: arbitrary bytes as the image records of a
// MAIN.CO whose well-formed script draws every image of its table at the pen,
// plain and mirrored, then two of them into the back buffer at the screen's
// edge (fuzz_images.h), through the real start-up, loader, interpreter and
// drawing for two frames. The records reach the masked, opaque and fill
// draws, the mirror, aliases and composites (nested, mirrored, naming
// themselves). A sanitizer report, a host crash or a hang (libFuzzer's
// timeout) is a finding; a stop of the game is recorded (fuzz_machine.h), and
// is a finding with DRAVONE_FUZZ_STRICT=1, for the script itself is sound.
//
// The machine is brought up once to the loader's read of MAIN.CO and put
// back there from a snapshot before each input.
//
// The input: bytes 0-3 the pen's x and y (big-endian words), then up to 12
// records, each a length byte and that many bytes (kind, flags, width - 1,
// height - 1, the data; a short head is filled with zeros).
// With DRAVONE_FUZZ_SEEDS=DIR the target first writes seeds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_images.h"
#include "fuzz_machine.h"
#include "game/interpreter/interpreter.h"
#include "script_file.h"
#include "song_writer.h"

namespace sf = scriptfile;

namespace {

constexpr int kFrames = 2;
constexpr size_t kMaxRecords = 12;

// The script with the pen's place as two words to fill in.
struct Code {
    sf::Bytes bytes;
    size_t pen_x = 0, pen_y = 0;
};

const Code& code() {
    static const Code c = [] {
        std::string text = fuzz::kDrawEveryImage;
        text.replace(text.find("lit_word 160 lit_word 100"), 25, "lit_word $7AF1 lit_word $7AF2");
        bytecode::Program p = fuzz::assemble_or_abort(text.c_str());
        Code made;
        made.bytes = p.code;
        for (size_t i = 0; i + 1 < made.bytes.size(); ++i) {
            if (made.bytes[i] == 0x7A && made.bytes[i + 1] == 0xF1) made.pen_x = i;
            if (made.bytes[i] == 0x7A && made.bytes[i + 1] == 0xF2) made.pen_y = i;
        }
        if (!made.pen_x || !made.pen_y) std::abort();
        return made;
    }();
    return c;
}

sf::Bytes main_file(const uint8_t* data, size_t size) {
    sf::ScriptSpec spec;
    spec.vars_size = 64;
    spec.code = code().bytes;
    spec.code[code().pen_x] = data[0];
    spec.code[code().pen_x + 1] = data[1];
    spec.code[code().pen_y] = data[2];
    spec.code[code().pen_y + 1] = data[3];
    std::vector<sf::Bytes> records;
    for (size_t at = 4; at < size && records.size() < kMaxRecords;) {
        size_t n = std::min<size_t>(data[at], size - at - 1);
        records.emplace_back(data + at + 1, data + at + 1 + n);
        at += 1 + n;
    }
    return sf::main_file({.max_scripts = 4, .max_objects = 8, .script_memory_size = 0x10000,
                          .object_pool_size = 0x2000, .sprite_node_count = 16},
                         fuzz::build_with_records(spec, records));
}

void write_seeds(const char* dir) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    // The set of every kind, each record as the writer lays it out.
    std::vector<sf::Image> images = fuzz::drawn_images();
    auto seed = [&](const std::string& name, int16_t x, int16_t y, const std::vector<sf::Image>& list) {
        sf::Bytes input{static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x), static_cast<uint8_t>(y >> 8),
                        static_cast<uint8_t>(y)};
        for (const sf::Image& image : list) {
            sf::Bytes r = image.encode(false);
            if (r.size() > 255) r.resize(255);
            input.push_back(static_cast<uint8_t>(r.size()));
            sf::append(input, r);
        }
        sf::write_file(fs::path(dir) / name, input);
    };
    seed("seed-all", 160, 100, images);
    seed("seed-edge", -20, 195, images);
    seed("seed-corner", 319, -5, {images[0], images[5], images[6], images[4]});
    seed("seed-composites", 100, 60,
         {fuzz::composite({{1, 0, 0}, {2, 5, 5}}), fuzz::composite({{0, 3, 0}}), images[0],
          fuzz::composite({{0x8000 | 0, -4, 0}, {4, 0, 0}}), images[3]});
    // Composites that fan out past the part budget (31 parts of 31 of 31 of
    // 31 images), and an alias of its own slot whose dx and dy read as a
    // height of no rows.
    seed("seed-fan", 160, 100,
         {fuzz::composite_of(31, 1, 0, 0), fuzz::composite_of(31, 2, 1, 0), fuzz::composite_of(31, 3, 0, 1),
          fuzz::composite_of(31, 4, -1, 0), images[0]});
    seed("seed-own-alias", 160, 100, {fuzz::alias(0, -1, -32768), images[2]});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("DRAVONE_FUZZ_SEEDS")) write_seeds(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > 8192) return 0;
    fuzz::Machine& m = fuzz::machine_at_loader();
    m.restore();
    fuzz::UntouchedCheck untouched(m);
    m.h.write_game_file("MAIN.CO", main_file(data, size));
    m.h.run_frames(kFrames);
    m.note_stop(data, size);
    return 0;
}
