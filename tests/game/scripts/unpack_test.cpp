#include <gtest/gtest.h>

#include "game/scripts/files.h"
#include "scripts_test_util.h"

namespace {

constexpr uint8_t kGuard = 0xEE;
constexpr uint32_t kGuardBytes = 16;

struct Unpacked {
    sf::Bytes body;
    bool guards_kept = true;
    bool registers_kept = true;
};

// res_unpack as the loader calls it: the stream is the open file, A1 the
// destination (script_memory_end), D1 the size; guard bytes around the body.
Unpacked unpack(ScriptsRig& rig, const sf::Bytes& stream, uint32_t size, bool columns) {
    Unpacked out;
    rig.write("PACK.DAT", stream);
    const std::string name = "PACK.DAT";
    poke_bytes(kTestNameArea, std::vector<uint8_t>(name.begin(), name.end()));
    mem_poke8(kTestNameArea + static_cast<uint32_t>(name.size()), 0);
    cpu.a[0] = kTestNameArea;
    cpu.d[0] = 2;
    EXPECT_TRUE(call_routine(rig.h, kFileOpen)) << rig.h.error();
    mem_poke8(kResourceFlags, columns ? 0xC0 : 0x80);
    uint32_t dest = mem_peek32(kScriptMemoryEnd) + kGuardBytes;
    for (uint32_t i = 0; i < size + 2 * kGuardBytes; ++i) mem_poke8(dest - kGuardBytes + i, kGuard);
    cpu.a[1] = dest;
    cpu.d[1] = size;
    CpuState before = cpu;
    EXPECT_TRUE(call_routine(rig.h, kResUnpack, 400000000)) << rig.h.error();
    for (int i = 0; i < 8; ++i)
        if (cpu.d[i] != before.d[i] || cpu.a[i] != before.a[i]) out.registers_kept = false;
    out.body = peek_bytes(dest, size);
    for (uint32_t i = 0; i < kGuardBytes; ++i)
        if (mem_peek8(dest - 1 - i) != kGuard || mem_peek8(dest + size + i) != kGuard) out.guards_kept = false;
    call_routine(rig.h, kFileClose);
    return out;
}

struct Started {
    ScriptsRig rig;
    explicit Started(uint32_t memory = 0x8000) {
        sf::MainFileHeader layout = small_layout();
        layout.script_memory_size = memory;
        rig.write("MAIN.CO", sf::main_file(layout, small_script(0)));
        EXPECT_TRUE(rig.start()) << rig.h.error();
    }
};

sf::Bytes iota(size_t n, uint8_t first = 0) {
    sf::Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(first + i);
    return b;
}

}  // namespace

// Literal and repeat runs, in one column and in eight; the body is never
// written past, whatever the stream holds after it.
TEST(ScriptsUnpackTest, RunsAndColumns) {
    struct Case {
        const char* what;
        sf::Bytes stream;
        uint32_t size;
        bool columns;
        sf::Bytes body;
    } cases[] = {
        {"literal abc, four zeros; the next run writes nothing",
         {0x03, 'a', 'b', 'c', 0x84, 0x00, 0x85, 0x77, 0x02, 1, 2}, 7, false,
         {'a', 'b', 'c', 0, 0, 0, 0}},
        {"eight columns: offsets 0, 8, 1, 9, ...", sf::RleStream().literal(iota(16)).bytes(), 16, true,
         {0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15}},
        {"a run goes on into the next column",
         sf::RleStream().repeat(0xAA, 3).literal(iota(13, 1)).bytes(), 16, true,
         {0xAA, 0xAA, 2, 4, 6, 8, 10, 12, 0xAA, 1, 3, 5, 7, 9, 11, 13}},
        {"a run longer than the body", {0x8A, 0x33}, 6, false, {0x33, 0x33, 0x33, 0x33, 0x33, 0x33}},
        {"eight columns of a body shorter than 8 bytes", sf::RleStream().literal(iota(12, 1)).bytes(), 5, true,
         {1, 2, 3, 4, 5}},
        {"eight columns of a 9-byte body", sf::RleStream().literal(iota(9, 1)).bytes(), 9, true,
         {1, 3, 4, 5, 6, 7, 8, 9, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Started s;
        Unpacked u = unpack(s.rig, c.stream, c.size, c.columns);
        EXPECT_EQ(u.body, c.body);
        EXPECT_TRUE(u.guards_kept);
        EXPECT_TRUE(u.registers_kept);
        EXPECT_EQ(mem_peek16(kUnpackStep), c.columns ? 8 : 1);
    }
}

// The codes 0 and $80 count 65,536.
TEST(ScriptsUnpackTest, CodeZeroCounts65536) {
    Started s(0x40000);
    sf::Bytes literal(65536);
    for (size_t i = 0; i < literal.size(); ++i) literal[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    sf::Bytes stream = sf::RleStream().literal(literal).repeat(0x5A, 65536).literal({0x99}).bytes();
    ASSERT_EQ(stream[0], 0x00);
    ASSERT_EQ(stream[65537], 0x80);
    Unpacked u = unpack(s.rig, stream, 2 * 65536 + 1, false);
    sf::Bytes want = literal;
    want.resize(2 * 65536, 0x5A);
    want.push_back(0x99);
    EXPECT_EQ(u.body, want);
    EXPECT_TRUE(u.guards_kept);
}

// A stream of exactly 30,000 bytes whose last run fills the body: one more
// read at the end of the file gets nothing and passes, and the code byte
// then taken (a stale buffer byte) ends the unpacking.
TEST(ScriptsUnpackTest, StreamOfOneBufferEndingWithTheBody) {
    Started s;
    sf::RleStream stream;
    sf::Bytes body;
    uint8_t v = 1;
    for (int run = 0; run < 234; ++run) {
        sf::Bytes lit(127);
        for (uint8_t& b : lit) b = v++;
        stream.literal(lit);
        sf::append(body, lit);
    }
    sf::Bytes last(47, 0x42);
    stream.literal(last);
    sf::append(body, last);
    ASSERT_EQ(stream.bytes().size(), 30000u);
    Unpacked u = unpack(s.rig, stream.bytes(), static_cast<uint32_t>(body.size()), false);
    EXPECT_EQ(u.body, body);
    EXPECT_TRUE(u.guards_kept);
}

// A stream that ends before the body is full goes on with what the buffer
// still holds from before.
TEST(ScriptsUnpackTest, ShortStreamFillsFromStaleBufferBytes) {
    Started s;
    uint32_t buffer = mem_peek32(kBackPlaneZero);
    poke_bytes(buffer, {0, 0, 0, 0x83, 0x5A, 0x81, 0x66, 0x81, 0x00});
    Unpacked u = unpack(s.rig, {0x02, 'a', 'b'}, 6, false);
    EXPECT_EQ(u.body, (sf::Bytes{'a', 'b', 0x5A, 0x5A, 0x5A, 0x66}));
    EXPECT_TRUE(u.guards_kept);
}

// The first "L6:" followed by $14 inside the body gets $0A; a marker at
// offset 0, one whose fourth byte lies past the body, and every later one
// stay.
TEST(ScriptsUnpackTest, TextMarkerCases) {
    const uint8_t L = 0x4C, six = 0x36, colon = 0x3A;
    struct Case {
        const char* what;
        sf::Bytes body;
        sf::Bytes after;   // the body after the fix
    } cases[] = {
        {"marker at offset 1", {0x78, L, six, colon, 0x14}, {0x78, L, six, colon, 0x0A}},
        {"only the first", {0x78, L, six, colon, 0x14, L, six, colon, 0x14}, {0x78, L, six, colon, 0x0A, L, six, colon, 0x14}},
        {"a marker followed by another byte is passed over", {0, L, six, colon, 0x15, L, six, colon, 0x14},
         {0, L, six, colon, 0x15, L, six, colon, 0x0A}},
        {"offset 0 never matches", {L, six, colon, 0x14, 0, 0}, {L, six, colon, 0x14, 0, 0}},
        {"the $14 past the body", {0, 0, L, six, colon}, {0, 0, L, six, colon}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Started s;
        uint32_t dest = mem_peek32(kScriptMemoryEnd) + 8;
        poke_bytes(dest, c.body);
        mem_poke8(dest + static_cast<uint32_t>(c.body.size()), 0x14);
        res_fix_text_marker(dest, static_cast<uint32_t>(c.body.size()));
        EXPECT_EQ(peek_bytes(dest, static_cast<uint32_t>(c.body.size())), c.after);
        EXPECT_EQ(mem_peek8(dest + static_cast<uint32_t>(c.body.size())), 0x14);
    }
}

// A whole script through the loader: stored packed in eight columns, loaded
// by id, it reads back as written, the text fix applied once.
TEST(ScriptsUnpackTest, PackedScriptLoadsByIdAsWritten) {
    sf::ScriptSpec spec;
    spec.script_id = 12;
    spec.vars_size = 30;
    for (int i = 0; i < 900; ++i) spec.code.push_back(static_cast<uint8_t>(i % 3 == 0 ? 0 : i));
    spec.code.insert(spec.code.begin() + 100, {0x4C, 0x36, 0x3A, 0x14, 0x4C, 0x36, 0x3A, 0x14});
    sf::Bytes body = sf::build_script(spec);
    for (bool columns : {false, true}) {
        SCOPED_TRACE(columns);
        Started s;
        s.rig.write("ROOM.CO", sf::script_file(body, {.packed = true, .columns = columns}));
        uint32_t at = mem_peek32(kScriptMemoryEnd);
        ASSERT_TRUE(s.rig.load(12, "ROOM.AO")) << s.rig.h.error();
        EXPECT_EQ(s.rig.find(12), at);
        sf::Bytes want = body;
        want[kScriptHeaderSize + 103] = 0x0A;
        EXPECT_EQ(peek_bytes(at, static_cast<uint32_t>(body.size())), want);
        EXPECT_EQ(mem_peek32(kScriptMemoryEnd), at + body.size());
    }
}
