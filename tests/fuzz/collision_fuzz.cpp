// Fuzz target of the collision shapes and the queries over them: arbitrary
// bytes as the shape table (shapes and hotspots) of a MAIN.CO and of the
// script its three other objects run, and as the places, shape numbers,
// masks and hotspot numbers its well-formed statements use: the touch
// statements (offset, point, shape, ahead, hotspot), the result cursor, the
// selection queries (by mask, by script, near, seen, every object), facing,
// and the hotspot spawn and move, plain and mirrored, through the real
// start-up, loader, interpreter and collision layer for three frames. A
// sanitizer report, a host crash or a hang (libFuzzer's timeout) is a
// finding; a stop of the game is recorded (fuzz_machine.h), and is a finding
// with DRAVONE_FUZZ_STRICT=1.
//
// The machine is brought up once to the loader's read of MAIN.CO and put
// back there from a snapshot before each input.
//
// The input: bytes 0-19 ten big-endian words (the parameters P0 to P9 of the
// script below), then up to 16 shape entries, each a length byte and that
// many bytes, as stored.
// With DRAVONE_FUZZ_SEEDS=DIR the target first writes seeds.
#include <array>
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

constexpr int kFrames = 3;
constexpr size_t kParams = 10;
constexpr size_t kMaxShapes = 16;

// Object 0: its own shape, three objects of ROOM.CO placed with theirs, then
// the queries. $7AF0 + n stands for parameter n.
const char kMainCode[] =
    "        set_collision_shape lit_word $7AF9\n"
    "        load_script 5 \"ROOM.CO\"\n"
    "        spawn 5 own_word 40\n"
    "        spawn 5 own_word 42\n"
    "        spawn 5 own_word 44\n"
    "        assign lit_word $7AF0, other_word 40 0\n"
    "        assign lit_word $7AF1, other_word 40 2\n"
    "        assign lit_word $7AF2, other_word 42 0\n"
    "        assign lit_word $7AF3, other_word 42 4\n"
    "        assign lit_word $7AF4, other_word 44 2\n"
    "        assign lit_word $7AF5, other_word 40 16\n"
    "        assign lit_word $7AF6, other_word 42 16\n"
    "        assign lit_word $7AF7, other_word 44 16\n"
    "        yield\n"
    "again:  touch_offset 5 -5 0 lit_word $7AF8 own_word 50\n"
    "        touch_point 0 0 0 lit_word $7AF8 own_word 50\n"
    "        touch_offset_shape 0 0 0 lit_word $7AF8 lit_word $7AF9 own_word 50\n"
    "        touch_point_shape 1 2 3 lit_word $7AF8 lit_word $7AF5 own_word 50\n"
    "        touch_shape lit_word $7AF8 lit_word $7AF6 own_word 50\n"
    "        touch_ahead lit_word $7AF8 own_word 50\n"
    "        touch_ahead_shape lit_word $7AF8 lit_word $7AF7 own_word 50\n"
    "        touch_hotspot lit_word $7AF8 lit_word $7AF5 own_word 50\n"
    "        touch_hotspot_shape lit_word $7AF8 lit_word $7AF6 lit_word $7AF7 own_word 50\n"
    "        first_result own_word 52\n"
    "        next_result own_word 52\n"
    "        previous_result own_word 52\n"
    "        find_by_mask lit_word $7AF8 own_word 50\n"
    "        all_matches\n"
    "        find_near_by_mask lit_word 200 lit_word $7AF8 own_word 50\n"
    "        find_near_by_script lit_word 200 lit_byte 5 own_word 50\n"
    "        find_seen_by_mask lit_word 200 lit_word $7AF8 lit_word $7AF9 own_word 50\n"
    "        find_seen_by_script lit_word 200 lit_byte 5 lit_word $7AF9 own_word 50\n"
    "        find_by_script lit_byte 5 own_word 50\n"
    "        find_all_objects own_word 50\n"
    "        check_near own_word 40 lit_word 100 own_word 50\n"
    "        face_towards own_word 40\n"
    "        face_away own_word 42\n"
    "        spawn_at_hotspot lit_word $7AF5 5 own_word 46\n"
    "        move_by_hotspot lit_word $7AF6\n"
    "        assign_collision_shape lit_word $7AF7\n"
    "        add_assign lit_byte 1 own_word 54\n"
    "        toggle_mirror\n"
    "        eval ( own_word 54 lt lit_byte 2 )\n"
    "        jump_if_nonzero_near again\n"
    "        yield\n"
    "        end\n";

// The other objects: their shape from own word 16, then a touch a frame.
const char kRoomCode[] =
    "        set_collision_shape own_word 16\n"
    "again:  touch_shape lit_byte -1 own_word 16 own_word 20\n"
    "        touch_hotspot lit_byte -1 own_word 16 own_word 20\n"
    "        yield\n"
    "        jump_short again\n";

struct Code {
    sf::Bytes bytes;
    std::vector<std::pair<size_t, size_t>> params;   // (offset, parameter)
};

Code with_params(const char* text) {
    Code c;
    c.bytes = fuzz::assemble_or_abort(text).code;
    for (size_t i = 0; i + 1 < c.bytes.size(); ++i)
        if (c.bytes[i] == 0x7A && (c.bytes[i + 1] & 0xF0) == 0xF0 && (c.bytes[i + 1] & 15) < kParams)
            c.params.push_back({i, c.bytes[i + 1] & 15u});
    return c;
}

sf::Bytes script(const Code& code, uint16_t id, const uint8_t* params, const std::vector<sf::Bytes>& shapes) {
    sf::ScriptSpec spec;
    spec.script_id = id;
    spec.vars_size = 64;
    spec.code = code.bytes;
    for (const auto& [at, n] : code.params) {
        spec.code[at] = params[2 * n];
        spec.code[at + 1] = params[2 * n + 1];
    }
    spec.shapes = shapes;
    return sf::build_script(spec);
}

std::vector<sf::Bytes> shapes_of(const uint8_t* data, size_t size) {
    std::vector<sf::Bytes> shapes;
    for (size_t at = 2 * kParams; at < size && shapes.size() < kMaxShapes;) {
        size_t n = std::min<size_t>(data[at], size - at - 1);
        shapes.emplace_back(data + at + 1, data + at + 1 + n);
        at += 1 + n;
    }
    return shapes;
}

using Bytes = sf::Bytes;
Bytes byte_box(uint16_t mask, int8_t cx, int8_t cy, int8_t cz, int8_t sx, int8_t sy, int8_t sz) {
    return {0, 0, uint8_t(mask >> 8), uint8_t(mask), uint8_t(cx), uint8_t(cy), uint8_t(cz), uint8_t(sx), uint8_t(sy),
            uint8_t(sz)};
}
Bytes word_box(uint16_t mask, int cx, int cy, int cz, int sx, int sy, int sz) {
    Bytes b = {0x01, 0x00};
    for (int v : {int(mask), cx, cy, cz, sx, sy, sz}) sf::put16(b, static_cast<uint32_t>(v));
    return b;
}
Bytes point_shape(int x, int y, int z) {
    Bytes b = {0x02, 0x00};
    for (int v : {x, y, z}) sf::put16(b, static_cast<uint32_t>(v));
    return b;
}
Bytes compound(const std::vector<int>& parts) {
    Bytes b = {0x80, uint8_t(parts.size())};
    for (int p : parts) sf::put16(b, static_cast<uint32_t>(p));
    return b;
}

void write_seeds(const char* dir) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    auto seed = [&](const std::string& name, const std::array<int, kParams>& params, const std::vector<Bytes>& shapes) {
        Bytes input;
        for (int p : params) sf::put16(input, static_cast<uint32_t>(p));
        for (const Bytes& s : shapes) {
            input.push_back(static_cast<uint8_t>(s.size()));
            sf::append(input, s);
        }
        sf::write_file(fs::path(dir) / name, input);
    };
    std::vector<Bytes> table = {byte_box(0x0001, 0, 0, 0, 10, 10, 10), word_box(0x0003, 2, -2, 0, 30, 8, 20),
                                point_shape(12, -4, 0), compound({0, 1}), compound({3, 2}),
                                byte_box(0x0010, -5, 5, 0, 4, 4, 4), point_shape(-100, 40, 3)};
    seed("seed-near", {5, 0, -6, 0, 4, 0, 1, 3, 1, 0}, table);
    seed("seed-apart", {400, 200, -300, 50, 90, 3, 4, 5, -1, 4}, table);
    seed("seed-hotspots", {2, 2, 2, 2, 2, 2, 6, 6, 3, 6}, table);
    seed("seed-small", {0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, {byte_box(1, 0, 0, 0, 1, 1, 1)});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("DRAVONE_FUZZ_SEEDS")) write_seeds(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 * kParams || size > 8192) return 0;
    static const Code main_code = with_params(kMainCode), room_code = with_params(kRoomCode);
    fuzz::Machine& m = fuzz::machine_at_loader();
    m.restore();
    fuzz::UntouchedCheck untouched(m);
    std::vector<sf::Bytes> shapes = shapes_of(data, size);
    m.h.write_game_file("MAIN.CO", sf::main_file({.max_scripts = 4, .max_objects = 8, .script_memory_size = 0x10000,
                                                  .object_pool_size = 0x2000, .sprite_node_count = 16},
                                                 script(main_code, 0, data, shapes)));
    m.h.write_game_file("ROOM.CO", sf::script_file(script(room_code, 5, data, shapes)));
    m.h.run_frames(kFrames);
    m.note_stop(data, size);
    return 0;
}
