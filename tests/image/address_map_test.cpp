/*
 * Checks that image_check passes the program's own address maps and reports each kind of faulty
 * map, and that image_assemble turns a map into image bytes and a handler table. The faulty maps
 * are small SubsystemMap values built by hand, which hold only pointers and counts, so the arrays
 * behind them must outlive the call. Problems come back as text and are matched by a fragment of
 * it, so rewording a message in the checker makes these tests fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "image/address_map.h"

namespace {

void routine_a() {}

// A substring is enough, so a message may also carry names and addresses, and further problems may
// stand beside the expected one.
bool mentions(const std::vector<std::string>& problems, const std::string& what) {
    for (const std::string& p : problems)
        if (p.find(what) != std::string::npos) return true;
    return false;
}

TEST(AddressMap, TheGameMapIsSound) {
    std::vector<std::string> problems = image_check(image_maps());
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST(AddressMap, FaultyMapsAreRejected) {
    static const uint8_t bytes[] = {1, 2, 3, 4};
    struct Case {
        std::vector<MapRoutine> routines;
        std::vector<MapData> data;
        const char* problem;  // nullptr: sound
    };
    // Ends are exclusive. In the first case $04000E lies below the end $040010, so two bytes are
    // shared; in the last, the cell at $040100 may touch the routine that ends there. That case
    // also holds data inside a routine, which is sound because its last field is true. In 32 bits
    // $FFFFFFF0 + $40 would wrap to $30, and $041000 + $FFFC0000 to $1000.
    const Case cases[] = {
        {{{0x040008, 0x040010, routine_a, "a"}, {0x04000E, 0x040020, routine_a, "b"}}, {}, "routines overlap"},
        {{{0x040000, 0x040010, routine_a, "a"}}, {}, "outside the translated range"},
        {{{0x04AC00, 0x04AD00, routine_a, "a"}}, {}, "outside the translated range"},
        {{{0x040010, 0x040010, routine_a, "a"}}, {}, "empty routine"},
        {{}, {MAP_BYTES(0x041000, "x", bytes), MAP_BYTES(0x041002, "y", bytes)}, "data items overlap"},
        {{}, {MAP_BYTES(0x04ACFE, "x", bytes)}, "outside the image"},
        {{}, {MAP_BYTES(0x03FFFE, "x", bytes)}, "outside the image"},
        {{{0x040008, 0x040100, routine_a, "a"}}, {MAP_BYTES(0x040080, "table", bytes)}, "data inside a routine"},
        // Ends that wrap past $FFFFFFFF are outside the image, not near its start.
        {{{0x040008, 0x040010, routine_a, "a"}}, {MapData{0xFFFFFFF0, 0x40, bytes, 4, "x", false}}, "outside the image"},
        {{{0x040008, 0x040010, routine_a, "a"}}, {MapData{0x041000, 0xFFFC0000, bytes, 4, "x", false}}, "outside the image"},
        {{{0x040010, 0x040020, routine_a, "a"}}, {}, "no routine starts at the program's entry"},
        {{{0x040008, 0x040100, routine_a, "a"}},
         {MapData{0x040080, 4, bytes, 4, "table", true}, MAP_CELL(0x040100, "cell", 2)},
         nullptr},
    };
    for (const Case& c : cases) {
        SubsystemMap m{"test", c.routines.data(), static_cast<uint32_t>(c.routines.size()), c.data.data(),
                       static_cast<uint32_t>(c.data.size())};
        std::vector<std::string> problems = image_check({&m});
        // The message after << is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        if (c.problem) EXPECT_TRUE(mentions(problems, c.problem)) << c.problem;
        else EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

TEST(AddressMap, AWordTableWhoseEndWrapsIsOutsideTheImage) {
    static const char* const handlers[] = {nullptr, nullptr};
    const MapRoutine routines[] = {{0x040008, 0x040010, routine_a, "a"}};
    // Two words take four bytes, so a 32-bit end would wrap from $FFFFFFFE to 2 and look small.
    const MapWordTable tables[] = {{0xFFFFFFFE, handlers, 2, 1, "wrapping"}};
    SubsystemMap m{"test", routines, 1, nullptr, 0, tables, 1};
    EXPECT_TRUE(mentions(image_check({&m}), "outside the image"));
}

TEST(AddressMap, AssemblyPlacesStartBytesAndSortsTheTable) {
    static const uint8_t bytes[] = {0xAA, 0xBB};
    static const char text[] = "MAIN.AO";
    // Listed in descending order, so that the table comes out right only if assembly sorts it by
    // first_pc.
    const MapRoutine routines[] = {{0x040100, 0x040200, routine_a, "late"}, {0x040008, 0x040100, routine_a, "early"}};
    // The cell is eight bytes long but has two bytes of content; the byte after them must read as
    // zero.
    const MapData data[] = {MAP_TEXT(0x040C92, "name", text), MapData{0x041000, 8, bytes, 2, "cell", false}};
    SubsystemMap m{"test", routines, 2, data, 2};
    std::vector<uint8_t> image;
    std::vector<HandlerEntry> table;
    ASSERT_TRUE(image_assemble({&m}, image, table, nullptr));
    ASSERT_EQ(image.size(), kImageSize);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[0xC92])), "MAIN.AO");
    EXPECT_EQ(image[0x1000], 0xAA);
    EXPECT_EQ(image[0x1001], 0xBB);
    EXPECT_EQ(image[0x1002], 0);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].first_pc, 0x040008u);
    EXPECT_EQ(table[1].first_pc, 0x040100u);
}

}  // namespace
