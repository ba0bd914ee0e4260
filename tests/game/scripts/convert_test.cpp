#include <gtest/gtest.h>

#include <random>

#include "files_test_util.h"
#include "script_file.h"

namespace {

using scriptfile::Bytes;
using scriptfile::Image;
using scriptfile::Sound;

void put16(Bytes& b, size_t at, uint32_t v) { scriptfile::store16(b, at, v); }
void put32(Bytes& b, size_t at, uint32_t v) { scriptfile::store32(b, at, v); }
uint32_t get32(const Bytes& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// A script image from the file writer, with where its records and their
// table slots lie.
struct Built {
    Bytes bytes;
    std::vector<uint32_t> image_at, sound_at;   // record offsets in the script
    std::vector<uint32_t> image_slot, sound_slot;
};

Built build_script(const std::vector<Image>& images, const std::vector<Sound>& sounds, bool chunky = false) {
    scriptfile::ScriptSpec spec;
    spec.script_id = 0x42;
    spec.code = {0x44};
    spec.images = images;
    spec.sounds = sounds;
    spec.chunky = chunky;
    scriptfile::ScriptLayout layout;
    Built out;
    out.bytes = scriptfile::build_script(spec, &layout);
    out.image_at = layout.images;
    out.sound_at = layout.sounds;
    uint32_t block = layout.resources;
    for (size_t i = 0; i < images.size(); ++i)
        out.image_slot.push_back(block + get32(out.bytes, block) + 4 * static_cast<uint32_t>(i));
    for (size_t i = 0; i < sounds.size(); ++i)
        out.sound_slot.push_back(block + get32(out.bytes, block + 0x0C) + 4 * static_cast<uint32_t>(i));
    return out;
}

// A 16-pixel-wide image from its four plane words (one row), or any kind
// stored as the same eight bytes.
Image image_of_planes(uint8_t kind, uint8_t flags, const uint16_t (&planes)[4]) {
    Image im;
    im.kind = kind;
    im.flags = flags;
    im.width = 16;
    im.height = 1;
    for (int i = 0; i < 16; ++i) {
        uint8_t v = 0;
        for (int k = 0; k < 4; ++k) v |= ((planes[k] >> (15 - i)) & 1) << k;
        im.pixels.push_back(v);
    }
    for (int k = 0; k < 4; ++k) {
        im.raw.push_back(planes[k] >> 8);
        im.raw.push_back(planes[k] & 0xFF);
    }
    return im;
}

// Colours 0 to 15 in one row: the chunky bytes $01 $23 ... $EF.
Image colour_ramp(uint8_t kind = 2, uint8_t flags = 0) {
    Image im;
    im.kind = kind;
    im.flags = flags;
    for (uint8_t i = 0; i < 16; ++i) im.pixels.push_back(i);
    return im;
}

// A sample record with its data bytes as given (size = 16 + data).
Sound sound_bytes(uint8_t kind, uint8_t packing, const Bytes& data) {
    Sound s;
    s.kind = kind;
    s.packing = packing;
    s.data = data;
    return s;
}

constexpr uint32_t kScript = 0x301000;

// Places the script, as the last one registered, with the file's flags byte.
void place(const Built& s, uint8_t file_flags) {
    poke_bytes(kScript, s.bytes);
    mem_poke32(kScriptMemoryEnd, kScript + static_cast<uint32_t>(s.bytes.size()));
    mem_poke8(kResourceFlags, file_flags);
}

bool convert(FilesMachine& m, uint32_t pc) {
    cpu.a[1] = kScript;
    return m.call(pc);
}

// The four plane words of a 16x1 image at a record.
std::vector<uint16_t> plane_words(uint32_t record, uint32_t words_a_plane, uint32_t index = 0) {
    std::vector<uint16_t> out;
    for (uint32_t k = 0; k < 4; ++k) out.push_back(mem_peek16(record + 6 + (k * words_a_plane + index) * 2));
    return out;
}

}  // namespace

TEST(FilesConvertTest, ChunkyImageBecomesFourPlanes) {
    FilesMachine m;
    ASSERT_TRUE(m.start());
    Built s = build_script({colour_ramp()}, {}, true);
    ASSERT_EQ(Bytes(s.bytes.begin() + s.image_at[0] + 6, s.bytes.begin() + s.image_at[0] + 14),
              (Bytes{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}));
    place(s, 0x01);
    ASSERT_TRUE(convert(m, kResConvertImages));
    EXPECT_EQ(plane_words(kScript + s.image_at[0], 1), (std::vector<uint16_t>{0x5555, 0x3333, 0x0F0F, 0x00FF}));
    EXPECT_EQ(mem_peek8(kReprojectAll), 1);
}

// A chunky image of two rows of two groups: rows and groups in order.
TEST(FilesConvertTest, ChunkyRowsAndGroupsInOrder) {
    FilesMachine m;
    ASSERT_TRUE(m.start());
    Image im;
    im.width = 32;
    im.height = 2;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 32; ++x) im.pixels.push_back(static_cast<uint8_t>(1 << (y * 2 + x / 16)));
    Built s = build_script({im}, {}, true);
    place(s, 0x01);
    ASSERT_TRUE(convert(m, kResConvertImages));
    // Group g (row-major) is all colour 1 << g: plane g all ones there.
    uint32_t rec = kScript + s.image_at[0];
    for (uint32_t g = 0; g < 4; ++g)
        for (uint32_t k = 0; k < 4; ++k)
            EXPECT_EQ(mem_peek16(rec + 6 + (k * 4 + g) * 2), k == g ? 0xFFFF : 0x0000) << "group " << g << " plane " << k;
}

// The mask rule over flags bits 4 and 5, in the planar and the chunky form.
TEST(FilesConvertTest, MaskRuleTable) {
    const uint16_t p0 = 0x8001, p1 = 0x4002, p2 = 0x2004, p3 = 0x1008;
    struct Case {
        uint8_t file_flags, kind, flags;
        bool chunky_source;
        std::vector<uint16_t> planes;   // expected planes 0-3
    } cases[] = {
        {0x00, 0, 0x00, false, {p0, p1, p2, p3}},                  // planar, no mask asked: untouched
        {0x00, 0, 0x10, false, {p0, p1, p2, uint16_t(p0 | p1)}},
        {0x00, 2, 0x20, false, {p0, p1, p2, uint16_t(p0 | p1 | p2)}},
        {0x00, 0, 0x30, false, {p0, p1, p2, uint16_t(p0 | p1)}},   // bit 4 is tested first
        {0x00, 0x10, 0x10, false, {p0, p1, p2, p3}},               // 5-plane kinds never
        {0x00, 0x12, 0x30, false, {p0, p1, p2, p3}},
        {0x01, 0x10, 0x10, false, {p0, p1, p2, p3}},
        {0x00, 1, 0x10, false, {p0, p1, p2, p3}},                  // other kinds never
        {0x01, 2, 0x00, true, {p0, p1, p2, p3}},                   // chunky keeps all four planes
        {0x01, 0, 0x10, true, {p0, p1, p2, uint16_t(p0 | p1)}},    // and loses bit 3 to a mask
        {0x01, 2, 0x20, true, {p0, p1, p2, uint16_t(p0 | p1 | p2)}},
    };
    for (const Case& c : cases) {
        FilesMachine m;
        ASSERT_TRUE(m.start());
        const uint16_t planes[4] = {p0, p1, p2, p3};
        Built s = build_script({image_of_planes(c.kind, c.flags, planes)}, {}, c.chunky_source);
        place(s, c.file_flags);
        ASSERT_TRUE(convert(m, kResConvertImages));
        uint32_t rec = kScript + s.image_at[0];
        EXPECT_EQ(plane_words(rec, 1), c.planes)
            << "file flags " << int(c.file_flags) << " kind " << int(c.kind) << " flags " << int(c.flags);
    }
}

TEST(FilesConvertTest, NoImagesStillAsksForReprojection) {
    FilesMachine m;
    ASSERT_TRUE(m.start());
    Built s = build_script({}, {});
    place(s, 0x01);
    mem_poke8(kReprojectAll, 0);
    ASSERT_TRUE(convert(m, kResConvertImages));
    EXPECT_EQ(mem_peek8(kReprojectAll), 1);
    EXPECT_EQ(peek_bytes(kScript, static_cast<uint32_t>(s.bytes.size())), s.bytes);
}

TEST(FilesConvertTest, RegistersAreKept) {
    FilesMachine m;
    ASSERT_TRUE(m.start());
    Built s = build_script({colour_ramp(2, 0x10)}, {Sound::delta_packed({0x10, 0x8F, 0x00, 0x00})}, true);
    for (uint32_t pc : {kResConvertImages, kResUnpackSamples}) {
        place(s, 0x01);
        for (int i = 0; i < 8; ++i) cpu.d[i] = 0x11110000u * (i + 1) + 0x1234;
        for (int i = 0; i < 7; ++i) cpu.a[i] = 0x00220000u * (i + 1) + 0x56;
        cpu.a[1] = kScript;
        uint32_t d[8], a[7], sp = cpu.a[7];
        for (int i = 0; i < 8; ++i) d[i] = cpu.d[i];
        for (int i = 0; i < 7; ++i) a[i] = cpu.a[i];
        ASSERT_TRUE(m.call(pc));
        for (int i = 0; i < 8; ++i) EXPECT_EQ(cpu.d[i], d[i]) << std::hex << pc << " D" << i;
        for (int i = 0; i < 7; ++i) EXPECT_EQ(cpu.a[i], a[i]) << std::hex << pc << " A" << i;
        EXPECT_EQ(cpu.a[7], sp);
    }
}

TEST(FilesConvertTest, SampleExpansionExample) {
    FilesMachine m;
    ASSERT_TRUE(m.start());
    Built s = build_script({}, {Sound::delta_packed({0x10, 0x8F, 0x00, 0x00})});
    ASSERT_EQ(s.bytes[s.sound_at[0] + 5], 24);
    place(s, 0x01);
    ASSERT_TRUE(convert(m, kResUnpackSamples));
    uint32_t rec = kScript + s.sound_at[0];
    EXPECT_EQ(peek_bytes(rec + 16, 8), (std::vector<uint8_t>{0x10, 0x11, 0x33, 0x11, 0xEF, 0x00, 0x00, 0x00}));
    EXPECT_EQ(mem_peek32(rec + 2), 22u);
    EXPECT_EQ(mem_peek8(rec + 6), 1);   // still marked packed
}

TEST(FilesConvertTest, SampleTable) {
    struct Case {
        uint8_t file_flags, kind, packing;
        uint32_t size;
        std::vector<uint8_t> data;
        std::vector<uint8_t> expected;  // data bytes afterwards
        uint32_t size_after;
    } cases[] = {
        {0x01, 2, 1, 20, {0x7F, 0xF0, 0, 0}, {0x7F, 0x00, 0x00, 0x00}, 18},        // P = 2: the two outputs cleared
        {0x01, 2, 1, 22, {0x7F, 0xF8, 0x00}, {0x7F, 0xA1, 0xA2, 0x00, 0x00, 0x00}, 20},  // wraps; odd N
        {0x01, 1, 1, 21, {0x7F, 0xF8, 0x00}, {0x7F, 0x00, 0x00, 0x00, 0x00}, 19},  // odd N, P = 2
        {0x00, 1, 1, 24, {0x10, 0x8F, 0, 0}, {0x10, 0x8F, 0, 0}, 24},              // flags bit 0 clear
        {0x01, 1, 0, 24, {0x10, 0x8F, 0, 0}, {0x10, 0x8F, 0, 0}, 24},              // not packed
        {0x01, 3, 1, 24, {0x10, 0x8F, 0, 0}, {0x10, 0x8F, 0, 0}, 24},              // music kind
        {0x01, 0, 1, 24, {0x10, 0x8F, 0, 0}, {0x10, 0x8F, 0, 0}, 24},
        {0x01, 1, 1, 19, {0x10, 0x8F, 0}, {0x10, 0x8F, 0}, 19},                    // fewer than 2 packed bytes
        {0x01, 1, 1, 16, {}, {}, 16},
    };
    for (const Case& c : cases) {
        FilesMachine m;
        ASSERT_TRUE(m.start());
        Bytes data = c.data;
        data.resize(c.size - 16, 0);
        Built s = build_script({}, {sound_bytes(c.kind, c.packing, data)});
        place(s, c.file_flags);
        ASSERT_TRUE(convert(m, kResUnpackSamples));
        uint32_t rec = kScript + s.sound_at[0];
        EXPECT_EQ(peek_bytes(rec + 16, static_cast<uint32_t>(c.expected.size())), c.expected)
            << "size " << c.size << " kind " << int(c.kind);
        EXPECT_EQ(mem_peek32(rec + 2), c.size_after) << "size " << c.size;
    }
}

// A long packed sample: the expansion's running value over many bytes.
TEST(FilesConvertTest, LongSampleMatchesTheDeltaRule) {
    const int8_t steps[16] = {-34, -21, -13, -8, -5, -3, -2, -1, 1, 2, 3, 5, 8, 13, 21, 34};
    FilesMachine m;
    ASSERT_TRUE(m.start());
    const uint32_t p = 5001;
    std::vector<uint8_t> packed(p);
    for (uint32_t i = 0; i < p; ++i) packed[i] = static_cast<uint8_t>(i * 37 + 11);
    Built s = build_script({}, {Sound::delta_packed(packed)});
    place(s, 0x01);
    ASSERT_TRUE(convert(m, kResUnpackSamples));
    std::vector<uint8_t> want;
    uint8_t v = packed[0];
    want.push_back(v);
    for (uint32_t i = 1; i < p; ++i) {
        v = static_cast<uint8_t>(v + steps[packed[i] >> 4]);
        want.push_back(v);
        v = static_cast<uint8_t>(v + steps[packed[i] & 15]);
        want.push_back(v);
    }
    want[want.size() - 1] = 0;
    want[want.size() - 2] = 0;
    uint32_t rec = kScript + s.sound_at[0];
    EXPECT_EQ(peek_bytes(rec + 16, static_cast<uint32_t>(want.size())), want);
    EXPECT_EQ(mem_peek32(rec + 2), 16 + 2 * p - 2);
}

// Records whose data would lie outside the loaded script are skipped, and
// nothing past the script's end is written; the records inside are converted.
TEST(FilesConvertTest, RecordsOutsideTheScriptAreSkipped) {
    FilesMachine m;
    ASSERT_TRUE(m.start());
    const Bytes chunky = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    Built s = build_script({colour_ramp(),           // converted
                            colour_ramp(),           // slot pointed past the end
                            colour_ramp(2, 0x10),    // height raised past the end
                            colour_ramp(2, 0x10)},   // slot pointed before the script
                           {Sound::delta_packed({0x10, 0x8F, 0x00, 0x00}),    // expanded
                            Sound::delta_packed({0x10, 0x8F, 0x00, 0x00})},   // its size raised past the end
                           true);
    uint32_t end = static_cast<uint32_t>(s.bytes.size());
    put32(s.bytes, s.image_slot[1], end + 0x100 - s.image_slot[1]);
    put16(s.bytes, s.image_at[2] + 4, 400 - 1);
    put32(s.bytes, s.image_slot[3], static_cast<uint32_t>(-0x40 - static_cast<int32_t>(s.image_slot[3])));
    put32(s.bytes, s.sound_at[1] + 2, end - s.sound_at[1] + 2);
    // Image records that the stray slots find outside the script.
    std::vector<uint8_t> guard(0x400, 0xA5);
    const std::vector<uint8_t> stray = {0x02, 0x10, 0x00, 0x0F, 0x00, 0x00,     // kind 2, 16x1
                                        0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    std::copy(stray.begin(), stray.end(), guard.begin() + 0x100);
    std::vector<uint8_t> below(0x100, 0x5A);
    std::copy(stray.begin(), stray.end(), below.begin() + 0xC0);
    poke_bytes(kScript + end, guard);
    poke_bytes(kScript - 0x100, below);
    place(s, 0x01);
    ASSERT_TRUE(convert(m, kResConvertImages));
    ASSERT_TRUE(convert(m, kResUnpackSamples));
    EXPECT_EQ(plane_words(kScript + s.image_at[0], 1), (std::vector<uint16_t>{0x5555, 0x3333, 0x0F0F, 0x00FF}));
    for (int i : {1, 2, 3}) EXPECT_EQ(peek_bytes(kScript + s.image_at[i] + 6, 8), chunky) << "image " << i;
    EXPECT_EQ(peek_bytes(kScript + s.sound_at[0] + 16, 5), (std::vector<uint8_t>{0x10, 0x11, 0x33, 0x11, 0xEF}));
    EXPECT_EQ(peek_bytes(kScript + s.sound_at[1] + 16, 4), (std::vector<uint8_t>{0x10, 0x8F, 0, 0}));
    EXPECT_EQ(peek_bytes(kScript + end, 0x400), guard);
    EXPECT_EQ(peek_bytes(kScript - 0x100, 0x100), below);
}

// A resource block outside the script, and an image larger than a staging
// plane, leave the script as it was.
TEST(FilesConvertTest, BlockOutsideTheScriptAndOversizedImagesAreSkipped) {
    {
        FilesMachine m;
        ASSERT_TRUE(m.start());
        Built s = build_script({colour_ramp()}, {Sound::delta_packed({0x10, 0x8F, 0x00, 0x00})}, true);
        put32(s.bytes, 0x0E, 0x00FFFFF0);
        place(s, 0x01);
        ASSERT_TRUE(convert(m, kResConvertImages));
        ASSERT_TRUE(convert(m, kResUnpackSamples));
        EXPECT_EQ(peek_bytes(kScript, static_cast<uint32_t>(s.bytes.size())), s.bytes);
        EXPECT_EQ(mem_peek8(kReprojectAll), 1);
    }
    {
        // 320x201: 8,040 bytes a plane, more than the 8,000 of a staging plane.
        FilesMachine m;
        ASSERT_TRUE(m.start());
        Built s = build_script({Image::solid(320, 201, 1, 0, 0x10), Image::solid(320, 200, 1, 0, 0x10)}, {});
        place(s, 0x00);
        ASSERT_TRUE(convert(m, kResConvertImages));
        EXPECT_EQ(mem_peek16(kScript + s.image_at[0] + 6 + 3 * 8040), 0x0000);
        EXPECT_EQ(mem_peek16(kScript + s.image_at[0] + 6 + 4 * 8040 - 2), 0x0000);
        // A full 320x200 plane is converted: plane 3 := 0 OR 1.
        uint32_t rec = kScript + s.image_at[1];
        EXPECT_EQ(mem_peek16(rec + 6 + 3 * 8000), 0xFFFF);
        EXPECT_EQ(mem_peek16(rec + 6 + 4 * 8000 - 2), 0xFFFF);
    }
}

// Arbitrary script bytes, with resource tables that point anywhere: the two
// conversions return and write nothing outside the script.
TEST(FilesConvertTest, ArbitraryScriptsWriteOnlyInsideThemselves) {
    FilesMachine m;
    ASSERT_TRUE(m.start());
    std::mt19937 random(20261216);
    const Bytes below(0x1000, 0xC3), above(0x10000, 0x3C);
    for (int round = 0; round < 300; ++round) {
        uint32_t size = 24 + random() % 3000;
        Bytes body(size);
        for (uint8_t& b : body) b = static_cast<uint8_t>(random());
        // Mostly tables and records near the script, sometimes anywhere.
        auto near = [&](uint32_t span) { return random() % 4 == 0 ? static_cast<uint32_t>(random()) : random() % span; };
        uint32_t block = near(size);
        put32(body, 0x0E, block);
        if (block + 0x12 <= size) {
            put32(body, block, near(size));
            put16(body, block + 4, random() % 3 == 0 ? random() & 0xFFFF : random() % 12);
            put32(body, block + 0x0C, near(size));
            put16(body, block + 0x10, random() % 3 == 0 ? random() & 0xFFFF : random() % 12);
            // Plausible record heads where the first slots point.
            for (uint32_t table : {block + get32(body, block), block + get32(body, block + 0x0C)}) {
                bool images = table == block + get32(body, block);
                for (uint32_t i = 0; i < 12; ++i) {
                    uint32_t slot = table + 4 * i;
                    if (slot < table || slot + 4 > size) break;
                    uint32_t record = slot + (random() % 2 ? get32(body, slot) : (random() % size) - slot);
                    put32(body, slot, record - slot);
                    if (record + 8 > size || record >= size) continue;
                    if (images) {
                        body[record] = (random() % 2) * 2;
                        body[record + 1] = static_cast<uint8_t>(random() & 0x30);
                        put16(body, record + 2, random() % 320);
                        put16(body, record + 4, random() % 64);
                    } else {
                        body[record] = 1 + random() % 2;
                        put32(body, record + 2, 20 + random() % (2 * size));
                        body[record + 6] = 1;
                    }
                }
            }
        }
        poke_bytes(kScript - static_cast<uint32_t>(below.size()), below);
        poke_bytes(kScript + size, above);
        Built s;
        s.bytes = body;
        place(s, static_cast<uint8_t>(random() & 1));
        ASSERT_TRUE(convert(m, kResConvertImages)) << "round " << round;
        ASSERT_TRUE(convert(m, kResUnpackSamples)) << "round " << round;
        ASSERT_EQ(peek_bytes(kScript - static_cast<uint32_t>(below.size()), static_cast<uint32_t>(below.size())), below)
            << "round " << round;
        ASSERT_EQ(peek_bytes(kScript + size, static_cast<uint32_t>(above.size())), above) << "round " << round;
    }
}
