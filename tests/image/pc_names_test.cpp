// Naming a PC by the image's maps: every routine's range and every data item
// of the game's maps is found from each of its ends, and the places between
// and outside them are told apart. By the table of instruction starts, a PC is
// placed among its routine's instructions and parts; and the free room of the
// translated range is what no range, data item or instruction holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "image/pc_names.h"
#include "machine/cpu.h"
#include "machine/fatal.h"
#include "tools/instructions/instruction_starts.h"

namespace {

void routine_a() {}
void routine_b() {}
void routine_c() {}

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

// The small map again, with instruction starts: alpha's last two are a part
// of another function, beta's code leaves room between and behind its
// instructions, gamma's first instruction is not at its range's start.
TEST(PcNames, DescriptionsAmongTheInstructionsOfASmallMap) {
    static const uint8_t bytes[] = {1, 2, 3, 4};
    static const MapRoutine routines[] = {{0x040008, 0x040020, routine_a, "alpha"},
                                          {0x040040, 0x040080, routine_b, "beta"},
                                          {0x040090, 0x0400A0, routine_c, "gamma"}};
    static const MapData data[] = {MapData{0x040050, 4, bytes, 4, "inner", true}};
    static const SubsystemMap map{"small", routines, 3, data, 1};
    static const InstructionStart starts[] = {
        {0x040008, "alpha", "MOVEQ #0,D0"},        {0x04000A, "alpha", "MOVE.W $4800C,D3"},
        {0x040010, "alpha", ""},                   {0x040014, "alpha_part", "SUB.W $E(A6),D2"},
        {0x040018, "alpha_part", "MOVE.L D0,(A1)"}, {0x040040, "beta", "MOVE.L $47C6E,A0"},
        {0x040046, "beta", "RTS"},                 {0x040060, "beta", "JMP $40008"},
        {0x040094, "gamma", "RTS"},
    };
    const InstructionStarts table{starts, 9};
    const std::vector<const SubsystemMap*> maps = {&map};
    struct Case {
        uint32_t pc;
        const char* text;
    };
    const Case cases[] = {
        {0x040008, "$040008  alpha+$00  $040008-$040020  small"},
        {0x04000C, "$04000C  alpha+$04  $040008-$040020  small  inside the instruction at $04000A (MOVE.W $4800C,D3)"},
        {0x04000D, "$04000D  alpha+$05  $040008-$040020  small  inside the instruction at $04000A (MOVE.W $4800C,D3)"
                   "  (odd: no instruction starts there)"},
        {0x040012, "$040012  alpha+$0A  $040008-$040020  small  inside the instruction at $040010"},
        {0x040014, "$040014  alpha+$0C  $040008-$040020  small  in the part alpha_part"},
        {0x040016, "$040016  alpha+$0E  $040008-$040020  small  in the part alpha_part"
                   "  inside the instruction at $040014 (SUB.W $E(A6),D2)"},
        {0x04001A, "$04001A  alpha+$12  $040008-$040020  small  in the part alpha_part"
                   "  inside the range's last instruction, at $040018 (MOVE.L D0,(A1)), or in the room behind it"},
        {0x040048, "$040048  beta+$08  $040040-$040080  small  no instruction holds it: it lies between the"
                   " instruction at $040046 (RTS) and the next, at $040060"},
        {0x040052, "$040052  beta+$12  $040040-$040080  small  in the data item inner+$02  $040050-$040054  small"},
        {0x040062, "$040062  beta+$22  $040040-$040080  small  inside the range's last instruction, at $040060"
                   " (JMP $40008), or in the room behind it"},
        {0x040070, "$040070  beta+$30  $040040-$040080  small  in the room behind the range's last instruction,"
                   " at $040060 (JMP $40008)"},
        {0x040092, "$040092  gamma+$02  $040090-$0400A0  small  before the range's first instruction, at $040094"},
        {0x040096, "$040096  gamma+$06  $040090-$0400A0  small  in the room behind the range's last instruction,"
                   " at $040094 (RTS)"},
        {0x040030, "$040030  no routine: between alpha (to $040020) and beta (from $040040)"},
    };
    for (const Case& c : cases) EXPECT_EQ(image_describe_pc(maps, c.pc, table), c.text) << std::hex << c.pc;

    // The room in the ranges: none in alpha (its last instruction's length
    // unknown, it may reach the range's end), between beta's RTS and JMP less
    // the data item, from 10 bytes past the JMP, and gamma's before and behind.
    struct Room {
        uint32_t first, end;
        const char* routine;
        uint32_t below;  // 0: none
    };
    const Room expect[] = {{0x040048, 0x040050, "beta", 0x040046}, {0x040054, 0x040060, "beta", 0x040046},
                           {0x04006A, 0x040080, "beta", 0x040060},     {0x040090, 0x040094, "gamma", 0},
                           {0x040096, 0x0400A0, "gamma", 0x040094}};
    const std::vector<RangeRoom> room = image_range_room(maps, table);
    ASSERT_EQ(room.size(), std::size(expect));
    for (size_t i = 0; i < room.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(room[i].first, expect[i].first);
        EXPECT_EQ(room[i].end, expect[i].end);
        EXPECT_STREQ(room[i].routine->name, expect[i].routine);
        EXPECT_EQ(room[i].below ? room[i].below->pc : 0, expect[i].below);
    }
    EXPECT_TRUE(image_range_room(maps, {}).empty());
}

// The room between ranges and data items: from the translated range's start to
// its end, an item's odd end included.
TEST(PcNames, FreeRoomOfASmallMap) {
    static const uint8_t bytes[] = {1, 2, 3};
    static const MapRoutine routines[] = {{0x040010, 0x040020, routine_a, "alpha"},
                                          {0x040040, 0x040080, routine_b, "beta"}};
    static const MapData data[] = {MAP_BYTES(0x040024, "odd_table", bytes)};
    static const SubsystemMap map{"small", routines, 2, data, 1};
    const std::vector<const SubsystemMap*> maps = {&map};
    const std::vector<FreeRoom> room = image_free_room(maps);
    ASSERT_EQ(room.size(), 4u);
    EXPECT_EQ(room[0].first, kCodeStart);
    EXPECT_EQ(room[0].end, 0x040010u);
    EXPECT_EQ(room[0].below, nullptr);
    EXPECT_STREQ(room[0].above, "alpha");
    EXPECT_EQ(room[1].first, 0x040020u);
    EXPECT_EQ(room[1].end, 0x040024u);
    EXPECT_EQ(room[2].first, 0x040027u);
    EXPECT_EQ(room[2].end, 0x040040u);
    EXPECT_STREQ(room[2].below, "odd_table");
    EXPECT_STREQ(room[2].above, "beta");
    EXPECT_EQ(room[3].first, 0x040080u);
    EXPECT_EQ(room[3].end, kCodeEnd);
    EXPECT_STREQ(room[3].below, "beta");
    EXPECT_EQ(room[3].above, nullptr);
    const std::string text = image_describe_free_room(maps);
    EXPECT_THAT(text, testing::HasSubstr("  $040027-$040040   25 bytes  after odd_table, before beta  (from an odd"
                                         " address: code starts at $040028)\n"));
    EXPECT_THAT(text, testing::HasSubstr("Between the ranges: 4 stretches, "));
}

const InstructionStarts kGameStarts{kInstructionStarts, kInstructionStartCount};

// The game's table, as the build lists it from the routines' case labels: in
// PC order, each start in a routine's range, labelled by the routine's own
// function or by a part that no map registers; every entry is a start (but
// vm_start's, whose range begins with the dispatch tables).
TEST(PcNames, TheGameTableListsEachRoutinesStarts) {
    if (kInstructionStartCount == 0) GTEST_SKIP() << "no instruction starts in this build";
    const std::vector<const SubsystemMap*>& maps = image_maps();
    auto registered = [&](const char* name) {
        for (const SubsystemMap* m : maps)
            for (uint32_t i = 0; i < m->routine_count; ++i)
                if (std::strcmp(m->routines[i].name, name) == 0) return true;
        return false;
    };
    for (uint32_t i = 0; i < kInstructionStartCount; ++i) {
        const InstructionStart& s = kInstructionStarts[i];
        if (i > 0) ASSERT_LT(kInstructionStarts[i - 1].pc, s.pc);
        PcPlace p = image_find_pc(maps, s.pc);
        ASSERT_NE(p.routine, nullptr) << std::hex << s.pc << " " << s.function;
        if (std::strcmp(s.function, p.routine->name) != 0)
            EXPECT_FALSE(registered(s.function)) << std::hex << s.pc << ": " << s.function << " in " << p.routine->name;
    }
    for (const SubsystemMap* m : maps)
        for (uint32_t i = 0; i < m->routine_count; ++i) {
            const MapRoutine& r = m->routines[i];
            PcPlace p = image_find_pc(maps, r.first_pc, kGameStarts);
            if (p.data) continue;
            ASSERT_NE(p.instruction, nullptr) << r.name;
            EXPECT_EQ(p.instruction->pc, r.first_pc) << r.name;
        }
}

// The converse, on the built routines: every even PC of a range that the table
// does not list (outside its data items) is refused at once, as an entry
// between instruction starts, with nothing run. A refusal reads no memory, so
// the machine needs no reset for it.
TEST(PcNames, EveryPcTheGameTableDoesNotListIsRefusedByItsRoutine) {
    if (kInstructionStartCount == 0) GTEST_SKIP() << "no instruction starts in this build";
    const std::vector<const SubsystemMap*>& maps = image_maps();
    uint32_t probed = 0;
    for (const SubsystemMap* m : maps)
        for (uint32_t i = 0; i < m->routine_count; ++i) {
            const MapRoutine& r = m->routines[i];
            for (uint32_t pc = r.first_pc; pc < r.end_pc; pc += 2) {
                PcPlace p = image_find_pc(maps, pc, kGameStarts);
                if (p.data || (p.instruction && p.instruction->pc == pc)) continue;
                run_state = kRunning;
                cpu.pc = pc;
                const int64_t cycles = cpu.cycles;
                r.routine();
                ASSERT_EQ(run_state, kFatalError) << r.name << " at " << std::hex << pc;
                ASSERT_EQ(cpu.cycles, cycles) << r.name << " at " << std::hex << pc;
                ++probed;
            }
        }
    run_state = kRunning;
    EXPECT_GT(probed, 5000u);
}

// A stop's PC inside an instruction, and one in a part of a routine.
TEST(PcNames, AGamePcInsideAnInstructionOrAPart) {
    if (kInstructionStartCount == 0) GTEST_SKIP() << "no instruction starts in this build";
    EXPECT_THAT(image_describe_pc(image_maps(), 0x043F40, kGameStarts),
                testing::EndsWith("  scene  inside the instruction at $043F3E (MOVE.W $4800C,D3)"));
    EXPECT_THAT(image_describe_pc(image_maps(), 0x04A676, kGameStarts),
                testing::HasSubstr("  drawing  in the part blit_setup_middle  inside the instruction at $04A674 ("));
    EXPECT_THAT(image_describe_pc(image_maps(), 0x04A674, kGameStarts),
                testing::EndsWith("  drawing  in the part blit_setup_middle"));
}

// The game's free room holds nothing: no routine's range or data item between
// the ranges, and no instruction or data item inside them.
TEST(PcNames, TheGameFreeRoomHoldsNothing) {
    const std::vector<const SubsystemMap*>& maps = image_maps();
    const std::vector<FreeRoom> room = image_free_room(maps);
    ASSERT_FALSE(room.empty());
    for (const FreeRoom& r : room) {
        ASSERT_LT(r.first, r.end);
        ASSERT_GE(r.first, kCodeStart);
        ASSERT_LE(r.end, kCodeEnd);
        for (uint32_t pc = r.first; pc < r.end; ++pc) {
            PcPlace p = image_find_pc(maps, pc);
            ASSERT_EQ(p.routine, nullptr) << std::hex << pc;
            ASSERT_EQ(p.data, nullptr) << std::hex << pc;
        }
    }
    if (kInstructionStartCount == 0) return;
    const std::vector<RangeRoom> inside = image_range_room(maps, kGameStarts);
    ASSERT_FALSE(inside.empty());
    for (const RangeRoom& r : inside) {
        ASSERT_LT(r.first, r.end);
        for (uint32_t pc = r.first; pc < r.end; ++pc) {
            PcPlace p = image_find_pc(maps, pc, kGameStarts);
            ASSERT_EQ(p.routine, r.routine) << std::hex << pc;
            ASSERT_EQ(p.data, nullptr) << std::hex << pc;
            ASSERT_TRUE(!p.instruction || p.instruction->pc < r.first) << std::hex << pc;
        }
    }
}

}  // namespace
