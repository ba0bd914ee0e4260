#include <gtest/gtest.h>

#include "scripts_test_util.h"

namespace {

sf::Bytes main_body() {
    sf::ScriptSpec spec;
    spec.script_id = 0;
    spec.script_version = 9;
    spec.stack_size = 64;
    spec.vars_size = 200;
    spec.event_queue_size = 16;
    spec.code = {0x10, 0x20, 0x4C, 0x36, 0x3A, 0x14, 0x00};   // a text marker, fixed only in packed files
    spec.code.resize(300, 0x55);
    spec.main_at = 2;
    spec.images.push_back(sf::Image::solid(16, 4, 3));
    sf::Bytes body = sf::build_script(spec);
    body.push_back(0x77);   // an odd body: padded in script memory
    return body;
}

struct Expected {
    uint32_t registry, table, table_end, limit, sprite_end, memory_end, work_end, record;
};

Expected expected_layout(const sf::MainFileHeader& m, uint32_t work_start, uint32_t work_end_before,
                         uint32_t body_size) {
    Expected e;
    e.registry = work_start;
    e.table = e.registry + 4u * m.max_scripts;
    e.table_end = e.table + 6u * m.max_objects;
    e.limit = ((e.table_end + m.object_pool_size) | 15) + 1;
    e.sprite_end = e.limit + 36u * ((m.sprite_node_count + 3) & 0xFFFF);
    e.memory_end = e.sprite_end + ((body_size + 1) & ~1u);
    e.work_end = e.sprite_end + m.script_memory_size <= work_end_before ? e.sprite_end + m.script_memory_size
                                                                          : work_end_before;
    e.record = e.table_end + 64 + 16 + 46;
    return e;
}

}  // namespace

// MAIN.CO through the real start-up, stored plain, packed and packed in eight
// columns: the same layout, registry, object 0 and sprite pool every time.
TEST(ScriptsLayoutTest, MainFileThroughTheStartUpLaysOutTheWorkArea) {
    const sf::Bytes body = main_body();
    const sf::MainFileHeader layout{.max_scripts = 5, .max_objects = 7, .script_memory_size = 0x9000,
                                    .object_pool_size = 0x1234, .sprite_node_count = 40};
    struct Case {
        const char* what;
        sf::FileOptions options;
    } cases[] = {
        {"plain", {}},
        {"packed", {.packed = true}},
        {"packed in eight columns", {.packed = true, .columns = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptsRig rig;
        rig.write("MAIN.CO", sf::main_file(layout, body, c.options));
        ASSERT_TRUE(rig.start()) << rig.h.error();
        uint32_t work_start = mem_peek32(kWorkAreaStart);
        Expected e = expected_layout(layout, work_start, stub_log().work_area_end_before,
                                     static_cast<uint32_t>(body.size()));

        EXPECT_EQ(stub_log().load_main_d0, 0xFFFFFFFFu);   // a layout happened
        EXPECT_EQ(mem_peek32(kScriptRegistry), e.registry);
        EXPECT_EQ(mem_peek32(kScriptRegistryEnd), e.registry + 4);
        EXPECT_EQ(mem_peek16(kScriptCount), 1);
        EXPECT_EQ(mem_peek16(kMaxScripts), 5);
        EXPECT_EQ(mem_peek32(kObjectTable), e.table);
        EXPECT_EQ(mem_peek16(kMaxObjects), 7);
        EXPECT_EQ(mem_peek32(kObjectTableEnd), e.table_end);
        EXPECT_EQ(mem_peek32(kObjectPoolLimit), e.limit);
        EXPECT_EQ(mem_peek32(kSpriteAreaEnd), e.sprite_end);
        EXPECT_EQ(mem_peek32(kScriptMemoryStart), e.sprite_end);
        EXPECT_EQ(mem_peek32(kScriptMemoryEnd), e.memory_end);
        EXPECT_EQ(mem_peek32(kWorkAreaEnd), e.work_end);
        EXPECT_LT(e.work_end, stub_log().work_area_end_before);
        EXPECT_EQ(mem_peek8(kResourceFlags), sf::file_flags(c.options));

        // The main script, the registry's one entry.
        EXPECT_EQ(mem_peek32(e.registry), e.sprite_end);
        sf::Bytes loaded = peek_bytes(e.sprite_end, static_cast<uint32_t>(body.size()));
        sf::Bytes want = body;
        if (c.options.packed) want[kScriptHeaderSize + 5] = 0x0A;   // the text fix after unpacking
        EXPECT_EQ(loaded, want);

        // Object 0 at the bottom of the pool, the only live object.
        EXPECT_EQ(mem_peek32(kGlobalVars), e.record);
        EXPECT_EQ(rig.record(0), e.record);
        EXPECT_EQ(rig.link(0), 0);
        EXPECT_EQ(mem_peek16(kObjectCount), 1);
        EXPECT_EQ(mem_peek16(kFreeObjectEntry), 6);
        EXPECT_EQ(rig.record(6), 0u);
        EXPECT_EQ(rig.link(6), 12);
        EXPECT_EQ(rig.link(36), 42);   // the last free entry links one past the table
        EXPECT_EQ(mem_peek32(kObjectPoolTop), e.record + 200);
        uint32_t r = e.record;
        EXPECT_EQ(mem_peek16(r + kObjCurrentView), 0);
        EXPECT_EQ(mem_peek32(r + kObjMainPc), e.sprite_end + kScriptHeaderSize + 2);
        EXPECT_EQ(mem_peek32(r + kObjScriptHeader), e.sprite_end);
        EXPECT_EQ(static_cast<int16_t>(mem_peek16(r + kObjStackIndex)), -(16 + 46));
        EXPECT_EQ(static_cast<int16_t>(mem_peek16(r + kObjEventWrite)), -(16 + 46));
        EXPECT_EQ(static_cast<int16_t>(mem_peek16(r + kObjEventRead)), -(16 + 46));
        EXPECT_EQ(mem_peek8(r + kObjRunCountdown), 1);
        EXPECT_EQ(mem_peek8(r + kObjRunPeriod), 1);
        EXPECT_EQ(mem_peek8(r + kObjMainState), 0xFF);
        EXPECT_EQ(mem_peek8(r + kObjEventFlags), 2);
        EXPECT_EQ(mem_peek8(r + kObjScaleShift), 0xFF);
        EXPECT_EQ(mem_peek16(r + kObjCollisionShape), 0xFFFF);
        EXPECT_EQ(mem_peek8(r + kObjScriptVersion), 9);
        EXPECT_EQ(mem_peek16(r + kObjObjectId), 0);
        EXPECT_EQ(mem_peek16(r + kObjScriptId), 0);

        // The sprite pool: three fixed nodes, then the free list.
        uint32_t pool = mem_peek32(kSpritePool);
        EXPECT_EQ(pool, e.limit + 0x8000);
        EXPECT_EQ(mem_peek16(kScreenRootNode), 0x8000);
        EXPECT_EQ(mem_peek16(kDrawNode), 0x8024);
        EXPECT_EQ(mem_peek16(kCursorNode), 0x8048);
        EXPECT_EQ(mem_peek16(e.limit + kSpriteNodeX), 319);
        EXPECT_EQ(mem_peek16(e.limit + kSpriteNodeY), 199);
        EXPECT_EQ(mem_peek8(e.limit + 72 + kSpriteNodeState), 0xFE);
        EXPECT_EQ(mem_peek8(kCursorEnabled), 0);
        EXPECT_EQ(mem_peek16(kSpriteFreeList), 0x806C);
        int free_nodes = 0;
        for (uint16_t n = mem_peek16(kSpriteFreeList); n != 0 && free_nodes < 100; ++free_nodes)
            n = mem_peek16(pool + static_cast<uint32_t>(static_cast<int16_t>(n)) + kSpriteNodeNextInObject);
        EXPECT_EQ(free_nodes, 40);

        // The palette is asked for; the main file's name stays as it is.
        EXPECT_EQ(std::count(Harness::calls().begin(), Harness::calls().end(), kPalRequestUpload), 1);
        EXPECT_EQ(peek_bytes(kMainFileName, 8), (std::vector<uint8_t>{'M', 'A', 'I', 'N', '.', 'A', 'O', 0}));
    }
}

// The object pool's end is the next multiple of 16 above the sum, so a sum
// already on a multiple gets 16 bytes more.
TEST(ScriptsLayoutTest, PoolLimitRounding) {
    struct Case {
        uint32_t low_bits, limit_low_bits;
    } cases[] = {{0x230, 0x240}, {0x23F, 0x240}, {0x240, 0x250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low_bits);
        // The table's end is known only after the start-up: lay out once, then
        // pick the pool size that makes the sum end in the bits asked for.
        sf::MainFileHeader layout = small_layout();
        uint32_t table_end;
        {
            ScriptsRig probe;
            probe.write("MAIN.CO", sf::main_file(layout, small_script(0)));
            ASSERT_TRUE(probe.start()) << probe.h.error();
            table_end = mem_peek32(kObjectTableEnd);
        }
        uint32_t sum = ((table_end + 0x1000) & ~0xFFFu) | c.low_bits;
        layout.object_pool_size = sum - table_end;
        ScriptsRig rig;
        rig.write("MAIN.CO", sf::main_file(layout, small_script(0)));
        ASSERT_TRUE(rig.start()) << rig.h.error();
        EXPECT_EQ(mem_peek32(kObjectTableEnd), table_end);
        EXPECT_EQ(mem_peek32(kObjectPoolLimit), (sum & ~0xFFFu) | c.limit_low_bits);
    }
}

// total_size counts the unpacked body, whatever the packed file's length.
TEST(ScriptsLayoutTest, PackedMainFileGetsTheBodyItsHeaderCounts) {
    sf::ScriptSpec spec;
    spec.vars_size = 20;
    spec.code.assign(40000 - kScriptHeaderSize - sf::kResourceBlockSize, 0);
    for (size_t i = 0; i < spec.code.size(); i += 1000) spec.code[i] = static_cast<uint8_t>(i / 1000 + 1);
    sf::Bytes body = sf::build_script(spec);
    ASSERT_EQ(body.size(), 40000u);
    sf::MainFileHeader layout = small_layout();
    layout.script_memory_size = 50000;
    sf::Bytes file = sf::main_file(layout, body, {.packed = true});
    ASSERT_EQ((file[1] << 16 | file[2] << 8 | file[3]), 40022);
    ASSERT_LT(file.size(), 2000u);
    ScriptsRig rig;
    rig.write("MAIN.CO", file);
    ASSERT_TRUE(rig.start()) << rig.h.error();
    uint32_t start = mem_peek32(kScriptMemoryStart);
    EXPECT_EQ(mem_peek32(kScriptMemoryEnd), start + 40000);
    EXPECT_EQ(peek_bytes(start, 40000), body);
}

// A script memory larger than the work area leaves work_area_end alone; the
// main script still loads while it fits. So does one whose sum with the
// sprite area's end wraps round 32 bits (that sum, small as it is, would
// otherwise lower work_area_end below the main script).
TEST(ScriptsLayoutTest, ScriptMemoryLargerThanTheWorkAreaKeepsItsEnd) {
    for (uint32_t size : {0x7FFFFFFFu, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(size);
        sf::MainFileHeader layout = small_layout();
        layout.script_memory_size = size;
        ScriptsRig rig;
        rig.write("MAIN.CO", sf::main_file(layout, small_script(0)));
        ASSERT_TRUE(rig.start()) << rig.h.error();
        EXPECT_EQ(mem_peek32(kWorkAreaEnd), stub_log().work_area_end_before);
        EXPECT_EQ(mem_peek16(kScriptCount), 1);
    }
}

// A main file met by id lays everything out anew from its own header, says
// so in D0, and never raises work_area_end again.
TEST(ScriptsLayoutTest, MainFileLoadedByIdLaysOutAnew) {
    sf::MainFileHeader first = small_layout();
    first.script_memory_size = 0x6000;
    ScriptsRig rig;
    rig.write("MAIN.CO", sf::main_file(first, small_script(0)));
    rig.write("ROOM.CO", sf::script_file(small_script(4)));
    sf::MainFileHeader second{.max_scripts = 3, .max_objects = 4, .script_memory_size = 0x9000,
                              .object_pool_size = 0x800, .sprite_node_count = 5};
    rig.write("OTHER.CO", sf::main_file(second, small_script(0, 32, 40, 8)));
    ASSERT_TRUE(rig.start()) << rig.h.error();
    uint32_t end_after_first = mem_peek32(kWorkAreaEnd);
    ASSERT_TRUE(rig.load(4, "ROOM.AO"));
    EXPECT_EQ(cpu.d[0], 0u);
    uint16_t spawned;
    ASSERT_TRUE(rig.spawn(0, rig.find(4), &spawned));
    ASSERT_EQ(mem_peek16(kObjectCount), 2);

    ASSERT_TRUE(rig.load(9, "OTHER.AO")) << rig.h.error();
    EXPECT_EQ(cpu.d[0], 0xFFFFFFFFu);
    EXPECT_EQ(mem_peek16(kMaxScripts), 3);
    EXPECT_EQ(mem_peek16(kMaxObjects), 4);
    EXPECT_EQ(rig.registry_ids(), (std::vector<uint16_t>{0}));
    EXPECT_EQ(mem_peek16(kObjectCount), 1);
    EXPECT_EQ(rig.live_list(), (std::vector<uint16_t>{0}));
    EXPECT_EQ(rig.find(4), 0u);
    uint32_t table_end = mem_peek32(kWorkAreaStart) + 12 + 24;
    EXPECT_EQ(mem_peek32(kGlobalVars), table_end + 32 + 8 + 46);
    EXPECT_EQ(mem_peek32(kScriptMemoryStart), mem_peek32(kSpriteAreaEnd));
    // The larger script memory does not raise the end the first layout set.
    EXPECT_EQ(mem_peek32(kWorkAreaEnd), end_after_first);
}

// Loading twice: the second load of a registered id opens nothing.
TEST(ScriptsLayoutTest, RegisteredIdIsNotLoadedAgain) {
    ScriptsRig rig;
    rig.write("MAIN.CO", sf::main_file(small_layout(), small_script(0)));
    rig.write("ROOM.CO", sf::script_file(small_script(4)));
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.load(4, "ROOM.AO"));
    uint32_t end = mem_peek32(kScriptMemoryEnd);
    std::filesystem::remove(rig.h.game_folder() / "ROOM.CO");   // a second open would stop the game
    ASSERT_TRUE(rig.load(4, "ROOM.AO")) << rig.h.error();
    EXPECT_EQ(cpu.d[0], 0u);
    EXPECT_EQ(mem_peek32(kScriptMemoryEnd), end);
    EXPECT_EQ(rig.registry_ids(), (std::vector<uint16_t>{0, 4}));
}

// A file whose header carries another id is registered under its own id;
// asking for the requested id again reads the file again.
TEST(ScriptsLayoutTest, ScriptIsRegisteredUnderItsOwnId) {
    ScriptsRig rig;
    rig.write("MAIN.CO", sf::main_file(small_layout(), small_script(0)));
    rig.write("ROOM.CO", sf::script_file(small_script(6)));
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.load(4, "ROOM.AO"));
    EXPECT_EQ(rig.registry_ids(), (std::vector<uint16_t>{0, 6}));
    ASSERT_TRUE(rig.load(4, "ROOM.AO"));
    EXPECT_EQ(rig.registry_ids(), (std::vector<uint16_t>{0, 6, 6}));
}

// The extension letter: the one after the last '.', 'C' on this machine.
TEST(ScriptsLayoutTest, FileNameGetsTheMachinesLetter) {
    struct Case {
        const char* asked;
        const char* file;
        const char* prepared;
    } cases[] = {
        {"ROOM.AO", "ROOM.CO", "ROOM.CO"},
        {"A.B.XO", "A.B.CO", "A.B.CO"},
        {"PLAIN", "PLAIN", "PLAIN"},
        {"END.", "END.", "END."},   // a '.' that ends the name changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        ScriptsRig rig;
        rig.write("MAIN.CO", sf::main_file(small_layout(), small_script(0)));
        rig.write(c.file, sf::script_file(small_script(3)));
        ASSERT_TRUE(rig.start());
        ASSERT_TRUE(rig.load(3, c.asked)) << rig.h.error();
        EXPECT_EQ(peek_name(kTestStringBuffer), c.prepared);
        EXPECT_NE(rig.find(3), 0u);
    }
}

// The whole road: a packed MAIN.CO through the start-up, a compact script
// packed in eight columns (chunky image, delta-packed sample) and a plain one
// loaded by id, an object of the plain one, then the compact one unloaded:
// the plain script and its object's pointers come down, its conversion
// stays as it was done once.
TEST(ScriptsLayoutTest, ScriptsLoadConvertAndUnloadAfterTheStartUp) {
    ScriptsRig rig;
    rig.write("MAIN.CO", sf::main_file(small_layout(), main_body(), {.packed = true}));

    sf::ScriptSpec compact;
    compact.script_id = 20;
    compact.vars_size = 24;
    compact.code = {1, 2, 3, 4};
    sf::Image ramp;
    ramp.kind = 2;
    for (int i = 0; i < 16; ++i) ramp.pixels.push_back(static_cast<uint8_t>(i));
    compact.images = {ramp};
    compact.sounds = {sf::Sound::delta_packed({0x10, 0x8F, 0x00, 0x00})};
    compact.chunky = true;
    sf::ScriptLayout compact_at;
    sf::Bytes compact_body = sf::build_script(compact, &compact_at);
    rig.write("PICS.CO", sf::script_file(compact_body, {.packed = true, .columns = true, .compact = true}));

    sf::ScriptSpec plain;
    plain.script_id = 21;
    plain.vars_size = 16;
    plain.code = {9, 8, 7, 6, 5};
    plain.images = {ramp};   // planar, no mask bits: left as stored
    sf::ScriptLayout plain_at;
    sf::Bytes plain_body = sf::build_script(plain, &plain_at);
    rig.write("ROOM.CO", sf::script_file(plain_body));

    ASSERT_TRUE(rig.start()) << rig.h.error();
    ASSERT_TRUE(rig.load(20, "PICS.AO")) << rig.h.error();
    ASSERT_TRUE(rig.load(21, "ROOM.AO")) << rig.h.error();
    uint32_t pics = rig.find(20), room = rig.find(21);
    ASSERT_NE(pics, 0u);
    ASSERT_EQ(room, pics + compact_body.size());
    // Converted once, after the load.
    sf::Bytes planes{0x55, 0x55, 0x33, 0x33, 0x0F, 0x0F, 0x00, 0xFF};
    EXPECT_EQ(peek_bytes(pics + compact_at.images[0] + 6, 8), planes);
    EXPECT_EQ(peek_bytes(pics + compact_at.sounds[0] + 16, 7), (sf::Bytes{0x10, 0x11, 0x33, 0x11, 0xEF, 0, 0}));
    EXPECT_EQ(mem_peek32(pics + compact_at.sounds[0] + 2), 22u);
    EXPECT_EQ(peek_bytes(room, static_cast<uint32_t>(plain_body.size())), plain_body);

    uint16_t id;
    ASSERT_TRUE(rig.spawn(0, room, &id));
    uint32_t rec = rig.record(id);
    cpu.a[6] = mem_peek32(kGlobalVars);
    set_word(cpu.d[5], 0);
    set_word(cpu.d[2], 20);
    cpu.a[3] = room + 30;
    ASSERT_TRUE(call_routine(rig.h, kResUnloadScript)) << rig.h.error();
    EXPECT_EQ(rig.registry_ids(), (std::vector<uint16_t>{0, 21}));
    EXPECT_EQ(rig.find(21), pics);
    EXPECT_EQ(peek_bytes(pics, static_cast<uint32_t>(plain_body.size())), plain_body);
    EXPECT_EQ(mem_peek32(kScriptMemoryEnd), pics + plain_body.size());
    EXPECT_EQ(rig.record(id), rec);
    EXPECT_EQ(mem_peek32(rec + kObjScriptHeader), pics);
    EXPECT_EQ(mem_peek32(rec + kObjMainPc), pics + kScriptHeaderSize);
    EXPECT_EQ(cpu.a[3], pics + 30);
}

// A name of more than 255 characters is cut to 255 in the string buffer and
// ends with its NUL there; nothing after the buffer is written.
TEST(ScriptsLayoutTest, LongFileNameStaysInTheStringBuffer) {
    ScriptsRig rig;
    rig.write("MAIN.CO", sf::main_file(small_layout(), small_script(0)));
    std::string kept(255, 'R');
    rig.write(kept, sf::script_file(small_script(3)));
    ASSERT_TRUE(rig.start());
    poke_bytes(kTestStringBuffer + 256, sf::Bytes(64, 0x99));
    ASSERT_TRUE(rig.load(3, std::string(300, 'R') + ".AO")) << rig.h.error();
    EXPECT_EQ(peek_name(kTestStringBuffer), kept);
    EXPECT_EQ(mem_peek8(kTestStringBuffer + 255), 0);
    EXPECT_EQ(peek_bytes(kTestStringBuffer + 256, 64), sf::Bytes(64, 0x99));
    EXPECT_NE(rig.find(3), 0u);
}
