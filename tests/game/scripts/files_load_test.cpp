// The conversion and the file layer under the real loader: a game folder
// written with the script file writer goes through the start-up, and a
// compact script loaded by id has its images and samples converted.
#include <gtest/gtest.h>

#include "game/scripts/files.h"
#include "scripts_test_util.h"

namespace {

sf::Image colour_ramp(uint8_t kind, uint8_t flags) {
    sf::Image im;
    im.kind = kind;
    im.flags = flags;
    for (uint8_t i = 0; i < 16; ++i) im.pixels.push_back(i);
    return im;
}

uint32_t be32(const sf::Bytes& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// Script 5: a chunky ramp, the same with a mask, and a packed sample.
sf::Bytes room_body(sf::ScriptLayout* layout) {
    sf::ScriptSpec spec;
    spec.script_id = 5;
    spec.code = {0x44, 0x00};
    spec.images = {colour_ramp(2, 0x00), colour_ramp(0, 0x10)};
    spec.sounds = {sf::Sound::delta_packed({0x10, 0x8F, 0x00, 0x00})};
    spec.chunky = true;
    return sf::build_script(spec, layout);
}

std::vector<uint16_t> planes_at(uint32_t record) {
    std::vector<uint16_t> out;
    for (uint32_t k = 0; k < 4; ++k) out.push_back(mem_peek16(record + 6 + 2 * k));
    return out;
}

}  // namespace

TEST(FilesLoadTest, CompactScriptLoadedByIdIsConverted) {
    for (sf::FileOptions options : {sf::FileOptions{.compact = true}, sf::FileOptions{.packed = true, .compact = true},
                                    sf::FileOptions{.packed = true, .columns = true, .compact = true}}) {
        ScriptsRig rig;
        rig.write("MAIN.CO", sf::main_file(small_layout(), small_script(0)));
        sf::ScriptLayout layout;
        rig.write("ROOM.CO", sf::script_file(room_body(&layout), options));
        ASSERT_TRUE(rig.start()) << rig.h.error();
        mem_poke8(kReprojectAll, 0);
        ASSERT_TRUE(rig.load(5, "ROOM.CO")) << rig.h.error();
        uint32_t script = rig.find(5);
        ASSERT_NE(script, 0u);
        EXPECT_EQ(planes_at(script + layout.images[0]), (std::vector<uint16_t>{0x5555, 0x3333, 0x0F0F, 0x00FF}));
        EXPECT_EQ(planes_at(script + layout.images[1]), (std::vector<uint16_t>{0x5555, 0x3333, 0x0F0F, 0x7777}));
        uint32_t sound = script + layout.sounds[0];
        EXPECT_EQ(peek_bytes(sound + 16, 6), (std::vector<uint8_t>{0x10, 0x11, 0x33, 0x11, 0xEF, 0x00}));
        EXPECT_EQ(mem_peek32(sound + 2), 22u);
        EXPECT_EQ(mem_peek8(kReprojectAll), 1);
        EXPECT_EQ(mem_peek32(kFileHandle), 0u);   // the loader closed its file
    }
}

// A slot of the loaded script that points past its end finds a record in free
// script memory: it is left alone, and nothing past the script is written.
TEST(FilesLoadTest, RecordPastTheLoadedScriptIsLeftAlone) {
    ScriptsRig rig;
    rig.write("MAIN.CO", sf::main_file(small_layout(), small_script(0)));
    sf::ScriptLayout layout;
    sf::Bytes body = room_body(&layout);
    uint32_t image_table = layout.resources + be32(body, layout.resources);
    uint32_t stray_offset = static_cast<uint32_t>(body.size() + 0x40);
    sf::store32(body, image_table + 4, stray_offset - (image_table + 4));
    rig.write("ROOM.CO", sf::script_file(body, {.packed = true, .compact = true}));
    ASSERT_TRUE(rig.start()) << rig.h.error();
    uint32_t at = mem_peek32(kScriptMemoryEnd);
    sf::Bytes stray = colour_ramp(0, 0x10).encode(true);
    poke_bytes(at + stray_offset, stray);
    ASSERT_TRUE(rig.load(5, "ROOM.CO")) << rig.h.error();
    ASSERT_EQ(rig.find(5), at);
    EXPECT_EQ(mem_peek32(kScriptMemoryEnd), at + ((body.size() + 1) & ~size_t(1)));
    EXPECT_EQ(peek_bytes(at + stray_offset, static_cast<uint32_t>(stray.size())), stray);
    EXPECT_EQ(planes_at(at + layout.images[0]), (std::vector<uint16_t>{0x5555, 0x3333, 0x0F0F, 0x00FF}));
}

// A missing script file named by a load stops the game with code 1.
TEST(FilesLoadTest, MissingScriptFileStopsWithCodeOne) {
    ScriptsRig rig;
    rig.write("MAIN.CO", sf::main_file(small_layout(), small_script(0)));
    ASSERT_TRUE(rig.start()) << rig.h.error();
    EXPECT_FALSE(rig.load(9, "NOWHERE.CO"));
    EXPECT_TRUE(stopped_with(rig.h, 1));
}

namespace {

// The main script with one 320x200 chunky image and one packed sample, and
// `repeats` more slots in each table that name that same record (the records
// the writer placed for those slots are left unnamed).
sf::Bytes repeating_main(int repeats, bool image_repeats, sf::ScriptLayout* layout) {
    sf::ScriptSpec spec;
    spec.script_id = 0;
    spec.code = {0x44, 0x00};
    sf::Image picture;
    picture.width = 320;
    picture.height = 200;
    for (int i = 0; i < 320 * 200; ++i) picture.pixels.push_back(static_cast<uint8_t>((i * 7 + i / 320) & 15));
    std::vector<uint8_t> packed(300);
    for (size_t i = 0; i < packed.size(); ++i) packed[i] = static_cast<uint8_t>(i * 37 + 11);
    spec.images = {picture};
    spec.sounds = {sf::Sound::delta_packed(packed)};
    for (int i = 0; i < repeats; ++i) {
        if (image_repeats) spec.images.push_back(sf::Image::solid(16, 1, 0));
        else spec.sounds.push_back(sf::Sound::plain({0, 0, 0, 0}));
    }
    spec.chunky = true;
    sf::Bytes body = sf::build_script(spec, layout);
    uint32_t table = layout->resources + be32(body, layout->resources + (image_repeats ? 0x00 : 0x0C));
    uint32_t record = image_repeats ? layout->images[0] : layout->sounds[0];
    for (int i = 1; i <= repeats; ++i) {
        uint32_t slot = table + 4 * static_cast<uint32_t>(i);
        sf::store32(body, slot, record - slot);
    }
    return body;
}

struct Loaded {
    bool started = false;
    int frames = 0;
    std::string error;
    sf::Bytes picture, sound, slots;
};

// The start-up with that main file, counting frames until its load returns;
// the converted record and the table's slots afterwards.
Loaded load_repeating_main(int repeats, bool image_repeats) {
    ScriptsRig rig;
    sf::ScriptLayout layout;
    sf::Bytes body = repeating_main(repeats, image_repeats, &layout);
    sf::MainFileHeader header = small_layout();
    header.script_memory_size = 0x10000;
    rig.write("MAIN.CO", sf::main_file(header, body, {.compact = true}));
    Loaded out;
    if (rig.h.reset() != 0) return out;
    for (; out.frames < 1000 && run_state == kRunning && !stub_log().started; ++out.frames) rig.h.run_frame();
    out.started = stub_log().started && run_state == kRunning && run_until_return(rig.h);
    out.error = rig.h.error();
    uint32_t script = mem_peek32(kScriptMemoryStart);
    out.picture = peek_bytes(script + layout.images[0], 6 + 4 * 8000);
    out.sound = peek_bytes(script + layout.sounds[0], 16 + 600);
    uint32_t table = layout.resources + be32(body, layout.resources + (image_repeats ? 0x00 : 0x0C));
    out.slots = peek_bytes(script + table, 4 * static_cast<uint32_t>(repeats + 1));
    EXPECT_EQ(out.slots, sf::Bytes(body.begin() + table, body.begin() + table + 4 * (repeats + 1)));
    return out;
}

}  // namespace

// A record that 1,000 more slots name is converted once: the picture and the
// sound are those of the file with one slot, its slots are as written, and
// the load ends within a few hundred frames (one slot: 28 frames to the end
// of the load; 1,000 more image slots: 31, where each slot's conversion took
// 27,416).
TEST(FilesLoadTest, RecordNamedByManySlotsIsConvertedOnce) {
    const Loaded once = load_repeating_main(0, true);
    ASSERT_TRUE(once.started) << once.error;
    for (bool image_repeats : {true, false}) {
        const Loaded many = load_repeating_main(1000, image_repeats);
        ASSERT_TRUE(many.started) << (image_repeats ? "images" : "samples") << " " << many.error;
        EXPECT_LT(many.frames, 300) << (image_repeats ? "images" : "samples");
        EXPECT_EQ(many.picture, once.picture) << (image_repeats ? "images" : "samples");
        EXPECT_EQ(many.sound, once.sound) << (image_repeats ? "images" : "samples");
    }
}

namespace {

// The main script with one big record (a 320x200 chunky image, or a packed
// sample of 32,016 bytes) whose data reads, every 8 bytes, as the head of
// another record: a 250x250 image of 30,006 bytes (kind 0, flags $F9, each
// size $F9), or a packed sample of 16,384 bytes. 1,001 slots of its table
// name those records, the highest first, so that no conversion reaches a
// head still to be read: each is a distinct record, converted in turn.
sf::Bytes overlapping_main(bool images) {
    sf::ScriptSpec spec;
    spec.script_id = 0;
    spec.code = {0x44, 0x00};
    spec.chunky = true;
    constexpr int kSlots = 1001;
    if (images) {
        spec.images.push_back(sf::Image::solid(320, 200, 0));
        for (int i = 1; i < kSlots; ++i) spec.images.push_back(sf::Image::solid(16, 1, 0));
    } else {
        spec.sounds.push_back(sf::Sound::delta_packed(sf::Bytes(16000, 0)));
        for (int i = 1; i < kSlots; ++i) spec.sounds.push_back(sf::Sound::plain({0, 0, 0, 0}));
    }
    sf::ScriptLayout layout;
    sf::Bytes body = sf::build_script(spec, &layout);
    const uint32_t data = images ? layout.images[0] + 6 : layout.sounds[0] + 16;
    const sf::Bytes head = images ? sf::Bytes{0x00, 0xF9, 0x00, 0xF9, 0x00, 0xF9, 0x00, 0xF9}
                                  : sf::Bytes{0x01, 0x00, 0x00, 0x00, 0x40, 0x00, 0x01, 0x00};
    for (uint32_t at = 0; at < 32000; ++at) body[data + at] = head[at % 8];
    const uint32_t table = layout.resources + be32(body, layout.resources + (images ? 0x00 : 0x0C));
    for (uint32_t i = 0; i < kSlots; ++i) {
        const uint32_t slot = table + 4 * i;
        sf::store32(body, slot, data + 8 * (kSlots - 1 - i) - slot);
    }
    return body;
}

}  // namespace

// Records that overlap one another, each named by its own slot, are distinct
// records: each was converted in turn, though converting one destroys the
// others (1,001 image slots: 25,652 frames to the end of the load; sample
// slots: 5,974). A conversion is charged each record's size against the
// script's own size, which records that do not overlap cannot exceed: the
// load stops with a message (images: after 26 frames; samples: 19).
TEST(FilesLoadTest, OverlappingRecordsStopTheLoad) {
    for (bool images : {true, false}) {
        SCOPED_TRACE(images ? "images" : "samples");
        ScriptsRig rig;
        sf::MainFileHeader header = small_layout();
        header.script_memory_size = 0x10000;
        rig.write("MAIN.CO", sf::main_file(header, overlapping_main(images), {.compact = true}));
        ASSERT_EQ(rig.h.reset(), 0);
        int frames = 0;
        for (; frames < 1000 && run_state == kRunning && !stub_log().started; ++frames) rig.h.run_frame();
        EXPECT_LT(frames, 300);
        EXPECT_FALSE(stub_log().started);
        ASSERT_EQ(run_state, kFatalError);
        const std::string stop = std::string("The ") + (images ? "images" : "samples") + " of script 0 overlap";
        EXPECT_EQ(rig.h.error().substr(0, stop.size()), stop) << rig.h.error();
    }
}
