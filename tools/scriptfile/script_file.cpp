/*
 * Turns descriptions of scripts, images and sounds into big-endian script files held in byte
 * vectors. build_script lays out one script image by appending its parts and writing each offset
 * into a slot as soon as its target's position is known. script_file and main_file pack that image
 * if asked, work out the header and join the pieces through raw_file; write_file puts the result
 * on disk. The encoders share no state: each returns a new vector.
 */
#include "script_file.h"

#include <cstdlib>
#include <fstream>

namespace scriptfile {

// Keeps only the low 8 bits, which lets the callers pass unmasked shifts: put16 of 0x1234 appends
// 0x12, then 0x34.
void put8(Bytes& out, uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
void put16(Bytes& out, uint32_t v) {
    put8(out, v >> 8);
    put8(out, v);
}
void put32(Bytes& out, uint32_t v) {
    put16(out, v >> 16);
    put16(out, v);
}
// Overwrites in place and grows the buffer with zeros only if the two bytes reach past its end.
void store16(Bytes& out, size_t at, uint32_t v) {
    if (out.size() < at + 2) out.resize(at + 2);
    out[at] = static_cast<uint8_t>(v >> 8);
    out[at + 1] = static_cast<uint8_t>(v);
}
void store32(Bytes& out, size_t at, uint32_t v) {
    store16(out, at, v >> 16);
    store16(out, at + 2, v);
}
void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

Bytes ScriptFileHeader::encode() const {
    Bytes out;
    put8(out, file_flags);
    // The 24-bit size goes out as its top byte and then its low word, so 0x012345 becomes 01 23
    // 45; higher bits are dropped.
    put8(out, total_size >> 16);
    put16(out, total_size);
    put16(out, file_kind);
    return out;
}

Bytes MainFileHeader::encode() const {
    Bytes out;
    put16(out, max_scripts);
    put16(out, max_objects);
    put32(out, script_memory_size);
    put32(out, object_pool_size);
    put32(out, sprite_node_count);
    return out;
}

// The order and widths of these writes fix the layout: resources_offset lands at 2+1+1+2+4+4 =
// 0x0E, where build_script patches it later.
Bytes ScriptHeader::encode() const {
    Bytes out;
    put16(out, script_id);
    put8(out, script_version);
    put8(out, spare);
    put16(out, main_entry);
    put32(out, post_entry);
    put32(out, event_entry);
    put32(out, resources_offset);
    put16(out, stack_size);
    put16(out, vars_size);
    put16(out, event_queue_size);
    return out;
}

// ---- Images ---------------------------------------------------------------------

Image Image::solid(uint16_t width, uint16_t height, uint8_t colour, uint8_t kind, uint8_t flags) {
    Image image;
    image.kind = kind;
    image.flags = flags;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, colour & 15);
    return image;
}

Image Image::from_record(Bytes bytes) {
    while (bytes.size() < 6) bytes.push_back(0);
    Image image;
    image.kind = bytes[0];
    image.flags = bytes[1];
    // Sizes are stored less one, so the bytes 00 0F give 16. FF FF wraps to 0 in 16 bits, and
    // encode() turns that 0 back into FF FF.
    image.width = static_cast<uint16_t>((bytes[2] << 8 | bytes[3]) + 1);
    image.height = static_cast<uint16_t>((bytes[4] << 8 | bytes[5]) + 1);
    image.raw.assign(bytes.begin() + 6, bytes.end());
    return image;
}

// Pixels missing from a short vector read as colour 0, so the encoders can ask for any position.
static uint8_t pixel_at(const Image& image, size_t x, size_t y) {
    size_t i = y * image.width + x;
    return i < image.pixels.size() ? image.pixels[i] & 15 : 0;
}

// Words are placed by plane, row and column. For a 16x2 image a plane takes 4 bytes, so plane 2,
// row 1 lies at 2*4 + 1*2 = 10. Only whole groups of 16 pixels are written: a width of 20 loses
// its last 4.
Bytes Image::planar_data() const {
    size_t w = words_per_row();
    Bytes out(plane_bytes() * 4, 0);
    for (int plane = 0; plane < 4; ++plane)
        for (size_t y = 0; y < height; ++y)
            for (size_t word = 0; word < w; ++word) {
                uint32_t bits = 0;
                // The leftmost pixel goes to bit 15. Colour 5 (binary 0101) sets its bit in planes
                // 0 and 2 only.
                for (size_t p = 0; p < 16; ++p)
                    if (pixel_at(*this, word * 16 + p, y) & (1u << plane)) bits |= 0x8000u >> p;
                store16(out, plane * plane_bytes() + (y * w + word) * 2, bits);
            }
    return out;
}

Bytes Image::chunky_data() const {
    size_t w = words_per_row();
    Bytes out;
    for (size_t y = 0; y < height; ++y)
        for (size_t group = 0; group < w; ++group)
            for (size_t p = 0; p < 16; p += 2)
                put8(out, pixel_at(*this, group * 16 + p, y) << 4 | pixel_at(*this, group * 16 + p + 1, y));
    return out;
}

Bytes Image::encode(bool chunky) const {
    Bytes out;
    put8(out, kind);
    put8(out, flags);
    put16(out, width - 1u);
    put16(out, height - 1u);
    if (kind == 0 || kind == 2) append(out, chunky ? chunky_data() : planar_data());
    else append(out, raw);
    return out;
}

// ---- Sounds ------------------------------------------------------------------------

const int8_t kDeltaSteps[16] = {-34, -21, -13, -8, -5, -3, -2, -1, 1, 2, 3, 5, 8, 13, 21, 34};

Sound Sound::plain(const Bytes& samples, uint8_t kind) {
    Sound sound;
    sound.kind = kind;
    sound.data = samples;
    return sound;
}

Sound Sound::delta_packed(const Bytes& packed, uint8_t kind) {
    Sound sound;
    sound.kind = kind;
    sound.packing = 1;
    sound.data = packed;
    // encode() counts this room in the size field: 100 packed bytes give 200 data bytes and a size
    // of 216.
    sound.data.resize(packed.size() * 2, 0);   // room for the expansion
    return sound;
}

Sound Sound::resource(const Bytes& bytes) {
    Sound sound;
    sound.kind = bytes.empty() ? 0 : bytes[0];
    sound.whole = bytes;
    return sound;
}

Bytes Sound::encode() const {
    // A whole resource bypasses the other fields. An empty one falls through and gets a bare
    // 16-byte head.
    if (!whole.empty()) return whole;
    Bytes out;
    put8(out, kind);
    put8(out, 0);
    put32(out, static_cast<uint32_t>(16 + data.size()));
    put8(out, packing);
    // Seven bytes are written so far; the zeros fill the head up to the data at 0x10.
    out.resize(16, 0);
    append(out, data);
    return out;
}

// Measures the shorter way round the 256 byte values, as the additions in delta_pack wrap: 250 and
// 5 are 11 apart, not 245.
static int wrapped_distance(uint8_t a, uint8_t b) {
    int d = std::abs(static_cast<int>(a) - static_cast<int>(b));
    return d > 128 ? 256 - d : d;
}

// Picks the nearest step for each sample greedily. v follows the value an unpacker would have
// reached, not the true sample, so rounding errors do not add up. Samples 0, 10, 12 give 00 CA:
// step 12 (+8) reaches 8, then step 10 (+3) reaches 11.
Bytes delta_pack(const Bytes& samples) {
    Bytes out;
    if (samples.empty()) return out;
    uint8_t v = samples[0];
    put8(out, v);
    auto step = [&](uint8_t target) {
        int best = 0;
        // The strict comparison keeps the lower index on a tie. The table has no zero step, so a
        // flat signal alternates between -1 and +1.
        for (int i = 1; i < 16; ++i)
            if (wrapped_distance(static_cast<uint8_t>(v + kDeltaSteps[i]), target) <
                wrapped_distance(static_cast<uint8_t>(v + kDeltaSteps[best]), target))
                best = i;
        v = static_cast<uint8_t>(v + kDeltaSteps[best]);
        return best;
    };
    for (size_t i = 1; i < samples.size(); i += 2) {
        // Each call moves v, so the high nibble must be found before the low one.
        int high = step(samples[i]);
        // If the pair lacks its second sample, the first serves as the target again.
        int low = step(i + 1 < samples.size() ? samples[i + 1] : samples[i]);
        put8(out, high << 4 | low);
    }
    return out;
}

// ---- Script images ---------------------------------------------------------------------

static void pad_even(Bytes& out) {
    // Keeps whatever is appended next at an even offset from the start of the image.
    if (out.size() & 1) out.push_back(0);
}

Bytes build_script(const ScriptSpec& spec, ScriptLayout* layout) {
    ScriptLayout where;
    ScriptHeader header;
    header.script_id = spec.script_id;
    header.script_version = spec.script_version;
    header.stack_size = spec.stack_size;
    header.vars_size = spec.vars_size;
    header.event_queue_size = spec.event_queue_size;
    // Entries are relative to their own header fields, hence the 2, 6 and 0x0A taken off. With
    // main_at 10 the entry is 32, and 2 + 32 = 34 is byte 10 of the code. A post or event script
    // at code offset 0 gets 18 or 14, so it cannot be mistaken for 0, which means none.
    header.main_entry = static_cast<uint16_t>(kScriptHeaderSize - 2 + spec.main_at);
    if (spec.post_at) header.post_entry = static_cast<uint32_t>(kScriptHeaderSize - 6 + *spec.post_at);
    if (spec.event_at) header.event_entry = static_cast<uint32_t>(kScriptHeaderSize - 0x0A + *spec.event_at);

    Bytes out = header.encode();
    append(out, spec.code);
    pad_even(out);

    // The ResourceBlock, then its tables and records.
    uint32_t block = static_cast<uint32_t>(out.size());
    where.resources = block;
    store32(out, 0x0E, block);
    // The block is reserved before any table, because everything later is appended at the current
    // end. Bytes not stored below, such as those at +10, stay zero.
    out.resize(block + kResourceBlockSize, 0);

    uint32_t image_table = static_cast<uint32_t>(out.size());
    store32(out, block + 0, image_table - block);
    store16(out, block + 4, static_cast<uint32_t>(spec.images.size()));
    // All slots must exist before the first record is appended, or the records would land inside
    // the table.
    out.resize(image_table + 4 * spec.images.size(), 0);
    for (size_t i = 0; i < spec.images.size(); ++i) {
        uint32_t record = static_cast<uint32_t>(out.size());
        where.images.push_back(record);
        uint32_t slot = image_table + static_cast<uint32_t>(4 * i);
        // Image and sound offsets count from their own slot, not from the table. With a table at
        // 100 and two images, record 0 lies at 108 and its slot holds 8.
        store32(out, slot, record - slot);
        // spec.chunky and FileOptions::compact are set separately, so the caller must keep them in
        // agreement.
        append(out, spec.images[i].encode(spec.chunky));
        pad_even(out);
    }

    uint32_t shape_table = static_cast<uint32_t>(out.size());
    store32(out, block + 6, shape_table - block);
    out.resize(shape_table + 2 * spec.shapes.size(), 0);
    for (size_t i = 0; i < spec.shapes.size(); ++i) {
        uint32_t record = static_cast<uint32_t>(out.size());
        where.shapes.push_back(record);
        // Shape offsets count from the table's start and have 16 bits, so each record must begin
        // within 65,535 bytes of it. No shape count is stored.
        store16(out, shape_table + 2 * i, record - shape_table);
        append(out, spec.shapes[i]);
        pad_even(out);
    }

    uint32_t sound_table = static_cast<uint32_t>(out.size());
    store32(out, block + 0x0C, sound_table - block);
    store16(out, block + 0x10, static_cast<uint32_t>(spec.sounds.size()));
    out.resize(sound_table + 4 * spec.sounds.size(), 0);
    for (size_t i = 0; i < spec.sounds.size(); ++i) {
        uint32_t record = static_cast<uint32_t>(out.size());
        where.sounds.push_back(record);
        uint32_t slot = sound_table + static_cast<uint32_t>(4 * i);
        store32(out, slot, record - slot);
        append(out, spec.sounds[i].encode());
        pad_even(out);
    }
    if (layout) *layout = where;
    return out;
}

// ---- RLE packing ---------------------------------------------------------------------------

RleStream& RleStream::literal(const Bytes& bytes) {
    put8(out_, bytes.size() >= 0x10000 ? 0 : bytes.size());
    append(out_, bytes);
    return *this;
}

RleStream& RleStream::repeat(uint8_t value, uint32_t count) {
    // Bit 7 marks a repeat and the low seven bits hold its count: five times AA is written as 85
    // AA.
    put8(out_, 0x80 | (count >= 0x10000 ? 0 : count & 0x7F));
    put8(out_, value);
    return *this;
}

RleStream& RleStream::raw(const Bytes& bytes) {
    append(out_, bytes);
    return *this;
}

std::vector<uint32_t> column_order(uint32_t size, bool columns) {
    std::vector<uint32_t> order;
    order.reserve(size);
    uint32_t step = columns ? 8 : 1;
    // Sizes that are no multiple of 8 work too: 10 bytes in columns give 0, 8, 1, 9, 2, 3 and so
    // on to 7, each offset once.
    for (uint32_t k = 0; k < step; ++k)
        for (uint32_t offset = k; offset < size; offset += step) order.push_back(offset);
    return order;
}

Bytes rle_pack(const Bytes& body, const PackOptions& options) {
    Bytes seq;
    seq.reserve(body.size());
    // Reordering comes first, so that equal bytes eight apart become neighbours and can form runs.
    for (uint32_t offset : column_order(static_cast<uint32_t>(body.size()), options.columns))
        seq.push_back(body[offset]);

    RleStream stream;
    Bytes pending;
    auto flush = [&] {
        if (!pending.empty()) stream.literal(pending);
        pending.clear();
    };
    size_t i = 0;
    while (i < seq.size()) {
        size_t run = 1;
        while (i + run < seq.size() && seq[i + run] == seq[i] && run < 127) ++run;
        // A repeat costs two bytes, so a pair gains nothing and stays literal. Runs stop at 127,
        // the most seven bits hold: 300 equal bytes become repeats of 127, 127 and 46.
        if (run >= 3) {
            // Waiting literals precede this run in the body, so they must be written before it.
            flush();
            stream.repeat(seq[i], static_cast<uint32_t>(run));
            i += run;
        } else {
            pending.push_back(seq[i++]);
            if (pending.size() == 127) flush();
        }
    }
    flush();
    if (options.end_run) stream.repeat(0, 1);
    return stream.bytes();
}

// ---- Whole files -------------------------------------------------------------------------------

uint8_t file_flags(const FileOptions& options) {
    uint8_t flags = 0;
    if (options.packed) flags |= kFlagPacked;
    // The columns flag is set only with packing, since an unpacked body is stored in its plain
    // order.
    if (options.packed && options.columns) flags |= kFlagColumns;
    if (options.compact) flags |= kFlagCompact;
    return flags;
}

static Bytes stored_body(const Bytes& body, const FileOptions& options) {
    if (!options.packed) return body;
    return rle_pack(body, {.columns = options.columns});
}

Bytes script_file(const Bytes& body, const FileOptions& options) {
    // The size is taken from the body before packing: 100 bytes give 106 however small the payload
    // gets. A file_kind of 0 becomes 1, because 0 marks a main file.
    ScriptFileHeader header{file_flags(options), static_cast<uint32_t>(kScriptFileHeaderSize + body.size()),
                            options.file_kind ? options.file_kind : uint16_t{1}};
    return raw_file(header, nullptr, stored_body(body, options));
}

Bytes main_file(const MainFileHeader& layout, const Bytes& body, const FileOptions& options) {
    ScriptFileHeader header{file_flags(options),
                            static_cast<uint32_t>(kScriptFileHeaderSize + kMainFileHeaderSize + body.size()), 0};
    // Only the body goes through packing; the MainFileHeader is stored as it is, though total_size
    // counts its 16 bytes.
    return raw_file(header, &layout, stored_body(body, options));
}

// Nothing is checked against the payload, so a header may disagree with it on purpose.
Bytes raw_file(const ScriptFileHeader& header, const MainFileHeader* layout, const Bytes& payload) {
    Bytes out = header.encode();
    if (layout) append(out, layout->encode());
    append(out, payload);
    return out;
}

// Replaces an existing file but creates no folders; a missing one makes the open fail and gives
// false.
bool write_file(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace scriptfile
