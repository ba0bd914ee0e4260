#include "demo_builder.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "bytecode/assembler.h"
#include "song_writer.h"

namespace demo {

namespace sf = scriptfile;

const uint16_t kTitlePalette[16] = {0x000, 0xFFF, 0xE00, 0x0C0, 0x00E, 0xEE0, 0x0EE, 0xE0E,
                                    0x888, 0x444, 0xF80, 0x08F, 0x8F0, 0xF08, 0x333, 0xCCC};

namespace {

bool read_text(const std::filesystem::path& path, std::string* text, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path.string();
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

bool assemble_file(const std::filesystem::path& path, bytecode::Program* program, std::string* error) {
    std::string text;
    if (!read_text(path, &text, error)) return false;
    *program = bytecode::assemble(text, bytecode::kCodeOffset);
    if (!program->ok()) {
        *error = path.string() + ":\n" + program->listing();
        return false;
    }
    return true;
}

// A palette record (kind $FE) of 16 colours. The writer's head is kind,
// flags, width - 1 and height - 1; a palette record is kind, count and the
// colours, so the count goes in the flags byte and the first two colours in
// the two size words.
sf::Image palette(const uint16_t* colours) {
    sf::Image image;
    image.kind = 0xFE;
    image.flags = 16;
    image.width = static_cast<uint16_t>(colours[0] + 1);
    image.height = static_cast<uint16_t>(colours[1] + 1);
    for (int i = 2; i < 16; ++i) sf::put16(image.raw, colours[i]);
    return image;
}

sf::Image pattern(uint16_t width, uint16_t height, uint8_t kind, uint8_t (*colour)(int x, int y)) {
    sf::Image image;
    image.kind = kind;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.pixels[static_cast<size_t>(y) * width + x] = colour(x, y);
    return image;
}

}  // namespace

// The title: a frame of colour 1 around bands of colours 2 to 7.
uint8_t title_colour(int x, int y) {
    if (x < 2 || y < 2 || x >= kTitleWidth - 2 || y >= kTitleHeight - 2) return 1;
    return static_cast<uint8_t>(2 + (x / 16) % 6);
}

// The background: a dark field with a lighter floor.
uint8_t background_colour(int, int y) { return y < 150 ? kSkyColour : kFloorColour; }

bool read_font(const std::filesystem::path& sources, Font* font, std::string* error) {
    std::string text;
    if (!read_text(sources / "FONT.txt", &text, error)) return false;
    std::istringstream in(text);
    std::string line;
    int number = 0, row = kGlyphHeight;
    char glyph = 0;
    font->clear();
    auto fail = [&](const std::string& what) {
        *error = "FONT.txt, line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (row < kGlyphHeight) {
            if (line.size() != kGlyphWidth || line.find_first_not_of("#.") != std::string::npos)
                return fail("a row of five '#' or '.' expected");
            (*font)[glyph][static_cast<size_t>(row++)] = line;
            continue;
        }
        if (line == "space") glyph = ' ';
        else if (line.size() == 1) glyph = line[0];
        else return fail("a glyph's character expected");
        if (font->count(glyph)) return fail("the glyph of '" + line + "' given twice");
        (*font)[glyph];
        row = 0;
    }
    if (row < kGlyphHeight) return fail("the last glyph has fewer than seven rows");
    return true;
}

namespace {

// The glyph image of one code: its cell in columns 5 to 9 of a masked image
// 16 pixels wide, so that the image's centre column (7) is the cell's.
sf::Image glyph_image(const Font& font, char code) {
    sf::Image image;
    image.kind = 0;
    image.width = 16;
    image.height = kGlyphHeight;
    image.pixels.assign(16 * kGlyphHeight, 0);
    auto it = font.find(code);
    if (it == font.end()) return image;   // the codes between the digits and the letters
    for (int y = 0; y < kGlyphHeight; ++y)
        for (int x = 0; x < kGlyphWidth; ++x)
            if (it->second[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#')
                image.pixels[static_cast<size_t>(y) * 16 + 5 + x] = kGlyphColour;
    return image;
}
// The player: a filled square of colour 5 with a colour 1 border; masked,
// so colour 0 is see-through (the corners).
uint8_t player_colour(int x, int y) {
    if ((x == 0 || x == 15) && (y == 0 || y == 15)) return 0;
    if (x == 0 || y == 0 || x == 15 || y == 15) return kPlayerBorder;
    return kPlayerColour;
}
// The player touching a roamer: the same square in colour 7.
uint8_t flash_colour(int x, int y) { return player_colour(x, y) == kPlayerColour ? kFlashColour : player_colour(x, y); }
// A collision box of byte corners and sizes: its kind (0, a byte box), its
// class mask, the corner and the size.
sf::Bytes byte_box(uint16_t classes, int8_t cx, int8_t cy, int8_t cz, int8_t sx, int8_t sy, int8_t sz) {
    sf::Bytes b;
    sf::put16(b, 0);
    sf::put16(b, classes);
    for (int8_t v : {cx, cy, cz, sx, sy, sz}) sf::put8(b, static_cast<uint8_t>(v));
    return b;
}

// A roamer: a diamond of colour 2.
uint8_t roamer_colour(int x, int y) { return std::abs(x - 8) + std::abs(y - 8) < 8 ? 2 : 0; }

}  // namespace

// A sine of amplitude 84 falling to a fifteenth over its length: its steps stay
// within the largest of the packing's step table (34), so the packed ping keeps
// its shape.
sf::Bytes touch_effect() {
    const double pi = 3.14159265358979323846, fall = std::log(15.0) / kEffectBytes;
    sf::Bytes out(kEffectBytes);
    for (int i = 0; i < kEffectBytes; ++i) {
        double v = 84.0 * std::exp(-fall * i) * std::sin(2 * pi * i / kEffectWave);
        out[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<int8_t>(std::lround(v)));
    }
    return out;
}

bool build_files(const std::filesystem::path& sources, std::map<std::string, sf::Bytes>* files, std::string* error) {
    bytecode::Program main_p, player_p, roamer_p;
    if (!assemble_file(sources / "MAIN.txt", &main_p, error)) return false;
    if (!assemble_file(sources / "PLAYER.txt", &player_p, error)) return false;
    if (!assemble_file(sources / "ROAMER.txt", &roamer_p, error)) return false;
    std::string song_text;
    if (!read_text(sources / "SONG.txt", &song_text, error)) return false;
    songwriter::Song song;
    if (!songwriter::parse_song(song_text, &song, error)) {
        *error = "SONG.txt: " + *error;
        return false;
    }
    Font font;
    if (!read_font(sources, &font, error)) return false;
    for (int c = kGlyphFirst; c < kGlyphFirst + kGlyphCount; ++c)
        if ((c <= '9' || c >= 'A') && !font.count(static_cast<char>(c))) {
            *error = std::string("FONT.txt: no glyph of '") + static_cast<char>(c) + "'";
            return false;
        }

    // MAIN.CO: palettes, the title, the background, the glyph font, the song and
    // its sample; plain.
    sf::ScriptSpec main_spec = bytecode::script_spec(main_p);
    static const uint16_t black[16] = {};
    main_spec.images.push_back(palette(black));
    main_spec.images.push_back(palette(kTitlePalette));
    main_spec.images.push_back(pattern(kTitleWidth, kTitleHeight, 2, title_colour));
    main_spec.images.push_back(pattern(320, 200, 2, background_colour));
    for (int c = kGlyphFirst; c < kGlyphFirst + kGlyphCount; ++c)
        main_spec.images.push_back(glyph_image(font, static_cast<char>(c)));
    main_spec.sounds.push_back(sf::Sound::resource(song.resource()));
    main_spec.sounds.push_back(sf::Sound::resource(songwriter::sample(songwriter::square_wave(32, 4, 90), 32)));
    sf::MainFileHeader layout{.max_scripts = main_p.header.max_scripts,
                              .max_objects = main_p.header.max_objects,
                              .script_memory_size = main_p.header.script_memory_size,
                              .object_pool_size = main_p.header.object_pool_size,
                              .sprite_node_count = main_p.header.sprite_node_count};
    (*files)["MAIN.CO"] = sf::main_file(layout, sf::build_script(main_spec));

    // PLAYER.CO: chunky images and the delta-packed touch effect (expanded by
    // the loader) in a compact file, RLE-packed.
    sf::ScriptSpec player_spec = bytecode::script_spec(player_p);
    player_spec.images.push_back(pattern(16, 16, 0, player_colour));
    player_spec.images.push_back(pattern(16, 16, 0, flash_colour));
    player_spec.shapes.push_back(byte_box(0, -7, -7, 0, 14, 14, 0));   // the square, centred
    player_spec.sounds.push_back(sf::Sound::delta_packed(sf::delta_pack(touch_effect())));
    player_spec.chunky = true;
    (*files)["PLAYER.CO"] = sf::script_file(sf::build_script(player_spec), {.packed = true, .compact = true});

    // ROAMER.CO: planar image, RLE-packed in eight columns.
    sf::ScriptSpec roamer_spec = bytecode::script_spec(roamer_p);
    roamer_spec.images.push_back(pattern(16, 16, 0, roamer_colour));
    roamer_spec.shapes.push_back(byte_box(1, -6, -6, 0, 12, 12, 0));
    (*files)["ROAMER.CO"] = sf::script_file(sf::build_script(roamer_spec), {.packed = true, .columns = true});

    // BLANC.SND: the 2,000 bytes of noise the sound layer reads at start-up.
    sf::Bytes noise(2000);
    uint32_t seed = 0x1234567;
    for (uint8_t& b : noise) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    (*files)["BLANC.SND"] = noise;
    // SCORE.DAT: the best score, a word; the game writes its copy in the saves folder.
    (*files)["SCORE.DAT"] = {0, 0};
    return true;
}

bool write_folder(const std::filesystem::path& sources, const std::filesystem::path& folder, std::string* error) {
    std::map<std::string, sf::Bytes> files;
    if (!build_files(sources, &files, error)) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& [name, bytes] : files) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            *error = "cannot write " + (folder / name).string();
            return false;
        }
    }
    return true;
}

}  // namespace demo
