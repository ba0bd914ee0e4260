// Script file writer: builds the game's script files (MAIN.CO and the scripts
// loaded by id) byte for byte, so that tests and fixture folders need no game
// data. Everything is big-endian, as the game reads it.
//
// A script file is
//   ScriptFileHeader (6 bytes)
//   [MainFileHeader (16 bytes), main files only]
//   body: the script image, stored as it is or RLE-packed
// and the script image begins with its 24-byte ScriptHeader.
//
// Typical use:
//
//   scriptfile::ScriptSpec spec;
//   spec.script_id = 7;
//   spec.vars_size = 32;
//   spec.code = {0x44};                         // bytecode after the header
//   spec.images.push_back(scriptfile::Image::solid(16, 2, 5));
//   scriptfile::Bytes body = scriptfile::build_script(spec);
//   scriptfile::Bytes file = scriptfile::script_file(body, {.packed = true});
//   scriptfile::write_file(folder / "ROOM.CO", file);
//
//   scriptfile::MainFileHeader layout{.max_scripts = 8, .max_objects = 16,
//       .script_memory_size = 60000, .object_pool_size = 4000, .sprite_node_count = 40};
//   scriptfile::write_file(folder / "MAIN.CO", scriptfile::main_file(layout, main_body));
//
// Hand-made streams for edge cases: RleStream writes runs exactly as asked,
// raw_file() writes headers and a payload as given (any total_size, any flags).
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace scriptfile {

using Bytes = std::vector<uint8_t>;

// Big-endian appends and stores.
void put8(Bytes& out, uint32_t v);
void put16(Bytes& out, uint32_t v);
void put32(Bytes& out, uint32_t v);
void store16(Bytes& out, size_t at, uint32_t v);
void store32(Bytes& out, size_t at, uint32_t v);
void append(Bytes& out, const Bytes& more);

// ---- File flags -------------------------------------------------------------
constexpr uint8_t kFlagPacked = 0x80;     // the body is RLE-packed
constexpr uint8_t kFlagColumns = 0x40;    // a packed body is written in eight columns
constexpr uint8_t kFlagCompact = 0x01;    // chunky images and delta-packed samples

// The first 6 bytes of every script file.
struct ScriptFileHeader {
    uint8_t file_flags = 0;
    uint32_t total_size = 0;   // 24 bits: header bytes plus the unpacked body
    uint16_t file_kind = 1;    // 0: a main file (a MainFileHeader follows)
    Bytes encode() const;
};
constexpr size_t kScriptFileHeaderSize = 6;

// The 16 bytes that size the engine's memory, at offset 6 of a main file.
struct MainFileHeader {
    uint16_t max_scripts = 8;
    uint16_t max_objects = 16;
    uint32_t script_memory_size = 0x10000;
    uint32_t object_pool_size = 0x2000;
    uint32_t sprite_node_count = 32;
    Bytes encode() const;
};
constexpr size_t kMainFileHeaderSize = 16;

// The fixed head of every script image (24 bytes).
struct ScriptHeader {
    uint16_t script_id = 0;
    uint8_t script_version = 0;
    uint8_t spare = 0;
    uint16_t main_entry = 22;       // main script at header + 2 + main_entry
    uint32_t post_entry = 0;        // post script at header + 6 + post_entry; 0 none
    uint32_t event_entry = 0;       // event script at header + $0A + event_entry; 0 none
    uint32_t resources_offset = 0;  // ResourceBlock at header + resources_offset
    uint16_t stack_size = 64;
    uint16_t vars_size = 32;        // even, at least 14
    uint16_t event_queue_size = 16;
    Bytes encode() const;
};
constexpr size_t kScriptHeaderSize = 24;
constexpr size_t kResourceBlockSize = 18;

// ---- Images -------------------------------------------------------------------
// One ImageRecord: kind, flags, width - 1, height - 1, then the pixel data.
// Kinds 0 (masked) and 2 (opaque) are 4-plane images, stored planar or, in a
// compact file, as 4-bit chunky pixels. Any other kind is written from `raw`
// after the 6-byte head exactly as given.
struct Image {
    uint8_t kind = 0;
    uint8_t flags = 0;       // bit 4: mask = planes 0|1; bit 5: mask = planes 0|1|2
    uint16_t width = 16;     // pixels; words per row = width / 16
    uint16_t height = 1;
    std::vector<uint8_t> pixels;  // width x height colour indices 0-15, row by row
    Bytes raw;                    // kinds other than 0 and 2: the data after the head

    static Image solid(uint16_t width, uint16_t height, uint8_t colour, uint8_t kind = 0, uint8_t flags = 0);
    // A record as it lies in memory: kind, flags, width - 1, height - 1 (a
    // shorter head is filled with zeros), then the rest as `raw`. For records
    // the other constructors cannot make: composites, aliases, bad sizes.
    static Image from_record(Bytes bytes);
    size_t words_per_row() const { return width >> 4; }
    size_t plane_bytes() const { return words_per_row() * 2 * height; }
    Bytes planar_data() const;   // plane 0, 1, 2, 3, each row by row
    Bytes chunky_data() const;   // groups of 16 pixels in 8 bytes, high nibble first
    Bytes encode(bool chunky) const;
};

// ---- Sounds -------------------------------------------------------------------
// One SoundResource: kind (+0), size with the 16-byte head (+2), packing (+6),
// data from +$10. A delta-packed sample holds P packed bytes and P bytes of room
// for its expansion (packing byte 1, expanded only in a compact file).
struct Sound {
    uint8_t kind = 1;        // 1 and 2: samples
    uint8_t packing = 0;     // 1: delta packed
    Bytes data;              // the data after the head, as stored

    static Sound plain(const Bytes& samples, uint8_t kind = 1);
    // packed: the first byte is the start value, each further byte two 4-bit
    // indices into the step table (high nibble first).
    static Sound delta_packed(const Bytes& packed, uint8_t kind = 1);
    // A whole resource as given, its head included (songs, samples with loop
    // points): written as it is.
    static Sound resource(const Bytes& bytes);
    Bytes encode() const;
    Bytes whole;             // non-empty: the resource as written
};

// The game's step table for delta-packed samples (index 0 to 15).
extern const int8_t kDeltaSteps[16];
// Packs signed 8-bit samples as closely as the step table allows: the first
// sample is the start value, each further pair two steps. Odd counts are padded.
Bytes delta_pack(const Bytes& samples);

// ---- Script images ----------------------------------------------------------------
// A whole script image: header, bytecode and a ResourceBlock with its tables.
struct ScriptSpec {
    uint16_t script_id = 0;
    uint8_t script_version = 0;
    uint16_t stack_size = 64;
    uint16_t vars_size = 32;
    uint16_t event_queue_size = 16;
    Bytes code;                          // bytes after the header
    uint32_t main_at = 0;                // offset of the main script in `code`
    std::optional<uint32_t> post_at;     // offset of the post script in `code`
    std::optional<uint32_t> event_at;    // offset of the event script in `code`
    std::vector<Image> images;
    std::vector<Sound> sounds;
    std::vector<Bytes> shapes;           // collision shapes, as stored
    bool chunky = false;                 // images in chunky form (a compact file)
};

// Where build_script put things (offsets from the start of the script image).
struct ScriptLayout {
    uint32_t code = kScriptHeaderSize;
    uint32_t resources = 0;
    std::vector<uint32_t> images;        // each ImageRecord
    std::vector<uint32_t> sounds;        // each SoundResource
    std::vector<uint32_t> shapes;
};

Bytes build_script(const ScriptSpec& spec, ScriptLayout* layout = nullptr);

// ---- RLE packing ----------------------------------------------------------------------
// A packed stream made run by run. Counts run from 1 to 65,536; 65,536 is
// written as the code 0 (literal) or $80 (repeat).
class RleStream {
public:
    RleStream& literal(const Bytes& bytes);             // 1 to 65,536 bytes
    RleStream& repeat(uint8_t value, uint32_t count);   // 1 to 65,536 times
    RleStream& raw(const Bytes& bytes);                 // bytes as they are (codes of your own)
    const Bytes& bytes() const { return out_; }
private:
    Bytes out_;
};

// The order in which the unpacker fills a body: offsets 0, 1, 2, ... or, in
// eight columns, 0, 8, 16, ..., 1, 9, 17, ..., 7, 15, ...
std::vector<uint32_t> column_order(uint32_t size, bool columns);

struct PackOptions {
    bool columns = false;     // eight interleaved columns
    bool end_run = true;      // add a run after the body, which the unpacker takes and drops
};
// Packs a body into runs (repeats of 3 or more equal bytes, literals between).
Bytes rle_pack(const Bytes& body, const PackOptions& options = {});

// ---- Whole files ----------------------------------------------------------------------------
struct FileOptions {
    bool packed = false;
    bool columns = false;     // with packed: eight columns
    bool compact = false;     // bit 0: chunky images, delta-packed samples
    uint16_t file_kind = 1;   // ordinary scripts: any non-zero value
};
uint8_t file_flags(const FileOptions& options);

// An ordinary script file around a script image.
Bytes script_file(const Bytes& body, const FileOptions& options = {});
// A main file around the main script's image (file_kind 0).
Bytes main_file(const MainFileHeader& layout, const Bytes& body, const FileOptions& options = {});
// Headers and a payload exactly as given (the payload is the stored body).
Bytes raw_file(const ScriptFileHeader& header, const MainFileHeader* layout, const Bytes& payload);

bool write_file(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace scriptfile
