// Naming a PC by the image's maps: every routine's range and every data item
// of the game's maps is found from each of its ends, and the places between
// and outside them are told apart.
#include <gtest/gtest.h>

#include <string>

#include "image/pc_names.h"

namespace {

void routine_a() {}
void routine_b() {}

TEST(PcNames, EveryRoutineOfTheGameIsFoundFromEachEnd) {
    const std::vector<const SubsystemMap*>& maps = image_maps();
    size_t routines = 0;
    for (const SubsystemMap* m : maps)
        for (uint32_t i = 0; i < m->routine_count; ++i) {
            const MapRoutine& r = m->routines[i];
            for (uint32_t pc : {r.first_pc, r.end_pc - 2, r.first_pc | 0xFF000000u}) {
                PcPlace p = image_find_pc(maps, pc);
                ASSERT_EQ(p.routine, &r) << r.name << " at " << std::hex << pc;
                EXPECT_EQ(p.routine_map, m);
            }
            // Just past the range: the next routine, or none.
            PcPlace past = image_find_pc(maps, r.end_pc);
            EXPECT_NE(past.routine, &r) << r.name;
            ++routines;
        }
    EXPECT_GT(routines, 500u);
}

TEST(PcNames, EveryDataItemOfTheGameIsFound) {
    const std::vector<const SubsystemMap*>& maps = image_maps();
    for (const SubsystemMap* m : maps) {
        for (uint32_t i = 0; i < m->data_count; ++i) {
            const MapData& d = m->data[i];
            for (uint32_t at : {d.address, d.address + d.size - 1}) {
                PcPlace p = image_find_pc(maps, at);
                EXPECT_STREQ(p.data, d.name) << std::hex << at;
                EXPECT_EQ(p.data_first, d.address);
                EXPECT_EQ(p.data_map, m);
            }
        }
        for (uint32_t i = 0; i < m->word_table_count; ++i) {
            const MapWordTable& t = m->word_tables[i];
            PcPlace p = image_find_pc(maps, t.address + 2 * t.count - 2);
            EXPECT_STREQ(p.data, t.name);
            EXPECT_EQ(p.data_end, t.address + 2 * t.count);
        }
    }
}

TEST(PcNames, DescriptionsOfASmallMap) {
    static const uint8_t bytes[] = {1, 2, 3, 4};
    static const MapRoutine routines[] = {{0x040008, 0x040020, routine_a, "alpha"},
                                          {0x040040, 0x040080, routine_b, "beta"}};
    static const MapData data[] = {MAP_BYTES(0x040100, "table", bytes),
                                   MapData{0x040050, 4, bytes, 4, "inner", true}};
    static const SubsystemMap map{"small", routines, 2, data, 2};
    const std::vector<const SubsystemMap*> maps = {&map};
    struct Case {
        uint32_t pc;
        const char* text;
    };
    const Case cases[] = {
        {0x040008, "$040008  alpha+$00  $040008-$040020  small"},
        {0x04001E, "$04001E  alpha+$16  $040008-$040020  small"},
        {0x0104001E, "$04001E ($0104001E)  alpha+$16  $040008-$040020  small"},
        {0x040052, "$040052  beta+$12  $040040-$040080  small  in the data item inner+$02  $040050-$040054  small"},
        {0x040101, "$040101  the data item table+$01  $040100-$040104  small  (odd: no instruction starts there)"},
        {0x040030, "$040030  no routine: between alpha (to $040020) and beta (from $040040)"},
        {0x040090, "$040090  no routine: between beta (to $040080) and the image's end"},
        {0x040000, "$040000  no routine: between the image's start and alpha (from $040008)"},
        {0xF00010, "$F00010  in the OS area"},
        {0x000100, "$000100  outside the program image"},
    };
    for (const Case& c : cases) EXPECT_EQ(image_describe_pc(maps, c.pc), c.text) << std::hex << c.pc;
}

}  // namespace
