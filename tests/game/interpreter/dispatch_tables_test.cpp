#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "game/address_plan.h"
#include "game/interpreter/dispatch_tables.h"
#include "image/address_map.h"

namespace {

void dummy() {}

const MapWordTable& table(const char* name) {
    for (const MapWordTable& t : kDispatchTables)
        if (std::strcmp(t.name, name) == 0) return t;
    ADD_FAILURE() << "no table " << name;
    return kDispatchTables[0];
}

bool planned(const char* name) {
    for (const PlannedRoutine& r : kPlannedRoutines)
        if (std::strcmp(r.name, name) == 0) return true;
    return false;
}

int16_t word_at(const std::vector<uint8_t>& image, uint32_t address) {
    return static_cast<int16_t>((image[address - kImageBase] << 8) | image[address - kImageBase + 1]);
}

TEST(DispatchTables, LieOneAfterAnotherFromTheStatementTable) {
    EXPECT_EQ(kDispatchTables[0].address, 0x041C12u);
    uint32_t next = kDispatchTables[0].address;
    const uint32_t counts[] = {214, 83, 30, 30};
    const uint32_t steps[] = {1, 2, 2, 2};
    for (uint32_t i = 0; i < kDispatchTableCount; ++i) {
        EXPECT_EQ(kDispatchTables[i].address, next) << kDispatchTables[i].name;
        EXPECT_EQ(kDispatchTables[i].count, counts[i]) << kDispatchTables[i].name;
        EXPECT_EQ(kDispatchTables[i].code_step, steps[i]) << kDispatchTables[i].name;
        next += 2 * kDispatchTables[i].count;
    }
    EXPECT_EQ(next, kVmExit);
}

TEST(DispatchTables, EveryHandlerNameIsAPlannedRoutine) {
    for (const MapWordTable& t : kDispatchTables)
        for (uint32_t n = 0; n < t.count; ++n) {
            const char* name = t.handlers[n];
            if (!name) continue;
            if (std::strcmp(name, "op_unused_04") == 0) continue;  // the platform layer's
            EXPECT_TRUE(planned(name)) << t.name << " code " << n * t.code_step << ": " << name;
        }
}

TEST(DispatchTables, OnlyTheReservedCodesHaveNoHandler) {
    std::set<std::string> none;
    for (const MapWordTable& t : kDispatchTables)
        for (uint32_t n = 0; n < t.count; ++n)
            if (!t.handlers[n]) none.insert(std::string(t.name) + " " + std::to_string(n * t.code_step));
    const std::set<std::string> expected = {"expression_table 60", "expression_table 62", "store_table 0",
                                            "store_table 2",        "store_table 4",        "add_table 0",
                                            "add_table 2",          "add_table 4"};
    EXPECT_EQ(none, expected);
}

TEST(DispatchTables, SharedHandlersServeEachOfTheirCodes) {
    struct Case {
        const char* table;
        uint32_t code;
        const char* handler;
    };
    const Case cases[] = {
        {"statement_table", 0x00, "op_nop"},        {"statement_table", 0x36, "op_nop"},
        {"statement_table", 0x37, "op_nop"},        {"statement_table", 0x8B, "op_nop"},
        {"statement_table", 0xB2, "op_nop"},        {"statement_table", 0xB5, "op_nop"},
        {"statement_table", 0x04, "op_unused_04"},  {"statement_table", 0x40, "op_spawn"},
        {"statement_table", 0x74, "op_read_file_word"}, {"statement_table", 0xD5, "op_set_spare_sound_word"},
        {"expression_table", 0x36, "ex_pop"},       {"expression_table", 0x3A, "ex_end_group"},
        {"expression_table", 0x40, "ex_push"},      {"expression_table", 0xA4, "ex_machine_constant_small"},
        {"store_table", 0x36, "st_push"},           {"store_table", 0x38, "st_indexed"},
        {"store_table", 0x3A, "ex_end_group"},      {"add_table", 0x36, "st_push"},
        {"add_table", 0x38, "ad_indexed"},          {"add_table", 0x3A, "ex_end_group"},
    };
    for (const Case& c : cases) {
        const char* h = dispatch_handler(table(c.table), c.code);
        ASSERT_NE(h, nullptr) << c.table << " " << c.code;
        EXPECT_STREQ(h, c.handler) << c.table << " " << c.code;
    }
    EXPECT_EQ(dispatch_handler(table("statement_table"), 0xD6), nullptr);
    EXPECT_EQ(dispatch_handler(table("expression_table"), 0x41), nullptr);
    EXPECT_EQ(dispatch_handler(table("store_table"), 0x3C), nullptr);
}

// A small map with a few handlers built: their words point at them, the rest are 0.
TEST(DispatchTables, BuiltHandlersResolveAndTheRestStayZero) {
    const MapRoutine routines[] = {
        {0x040008, 0x04000C, dummy, "sys_program_entry"},  // every program has its entry
        {0x04000C, 0x04000E, dummy, "op_unused_04"},
        {kOpNop, kOpNopEnd, dummy, "op_nop"},
        {kOpPlot, kOpPlotEnd, dummy, "op_plot"},
        {kExAdd, kExAddEnd, dummy, "ex_add"},
        {kExEndGroup, kExEndGroupEnd, dummy, "ex_end_group"},
        {kStPush, kStPushEnd, dummy, "st_push"},
        {kAdIndexed, kAdIndexedEnd, dummy, "ad_indexed"},
    };
    SubsystemMap built{"test", routines, map_count(routines), nullptr, 0};
    std::vector<const SubsystemMap*> maps = {&built, &dispatch_map};
    std::vector<uint8_t> image;
    std::vector<HandlerEntry> handlers;
    std::vector<std::string> problems;
    ASSERT_TRUE(image_assemble(maps, image, handlers, &problems)) << (problems.empty() ? "" : problems.front());

    auto word = [&](const char* t, uint32_t code) { return word_at(image, table(t).address + 2 * (code / table(t).code_step)); };
    const int32_t st = static_cast<int32_t>(kStatementTable);
    EXPECT_EQ(word("statement_table", 0x04), 0x04000C - st);  // negative: in front of the table
    EXPECT_LT(word("statement_table", 0x04), 0);
    for (uint32_t code : {0x00u, 0x36u, 0x37u, 0x8Bu, 0xB2u, 0xB3u, 0xB4u, 0xB5u})
        EXPECT_EQ(word("statement_table", code), static_cast<int32_t>(kOpNop) - st) << code;
    EXPECT_EQ(word("statement_table", 0x79), static_cast<int32_t>(kOpPlot) - st);
    EXPECT_EQ(word("statement_table", 0x05), 0);  // op_call_short is not built here
    EXPECT_EQ(word("expression_table", 0x56), static_cast<int32_t>(kExAdd - kExpressionTable));
    EXPECT_EQ(word("expression_table", 0x3A), static_cast<int32_t>(kExEndGroup - kExpressionTable));
    EXPECT_EQ(word("expression_table", 0x3C), 0);
    EXPECT_EQ(word("store_table", 0x36), static_cast<int32_t>(kStPush - kStoreTable));
    EXPECT_EQ(word("store_table", 0x3A), static_cast<int32_t>(kExEndGroup - kStoreTable));
    EXPECT_EQ(word("add_table", 0x36), static_cast<int32_t>(kStPush - kAddTable));
    EXPECT_EQ(word("add_table", 0x38), static_cast<int32_t>(kAdIndexed - kAddTable));
    EXPECT_EQ(word("add_table", 0x00), 0);

    // The codes still waiting for a handler: none of the built ones.
    std::vector<UnbuiltCode> unbuilt = dispatch_unbuilt_codes(maps);
    std::set<std::string> waiting;
    for (const UnbuiltCode& u : unbuilt) waiting.insert(u.handler);
    for (const char* built_name : {"op_unused_04", "op_nop", "op_plot", "ex_add", "ex_end_group", "st_push", "ad_indexed"})
        EXPECT_EQ(waiting.count(built_name), 0u) << built_name;
    EXPECT_EQ(waiting.count("op_call_short"), 1u);
    EXPECT_EQ(waiting.count("ad_other_word"), 1u);
    // 214 + 83 + 30 + 30 codes, 8 without a handler, 15 built above (op_nop for 8 codes,
    // ex_end_group for 3, st_push for 2).
    EXPECT_EQ(unbuilt.size(), 214u + 83 + 30 + 30 - 8 - (1 + 8 + 1 + 1 + 3 + 2 + 1));
}

TEST(DispatchTables, AHandlerBeyondTheReachOfAWordIsReported) {
    struct Case {
        const char* name;
        uint32_t first_pc;
        bool sound;
    };
    const Case cases[] = {
        {"op_plot", kStatementTable + 0x7FFE, true},
        {"op_plot", kStatementTable + 0x8000, false},
        {"op_unused_04", kStatementTable - 0x8000, true},
        {"op_unused_04", kStatementTable - 0x8002, false},
        {"ex_add", kExpressionTable + 0x8000, false},
        {"ad_indexed", kAddTable + 0x7FFE, true},
        {"ad_indexed", kAddTable + 0x8000, false},
    };
    for (const Case& c : cases) {
        const MapRoutine routines[] = {{c.first_pc, c.first_pc + 2, dummy, c.name}};
        SubsystemMap built{"test", routines, 1, nullptr, 0};
        std::vector<std::string> problems = image_check({&built, &dispatch_map});
        bool reported = false;
        for (const std::string& p : problems)
            if (p.find("out of reach") != std::string::npos && p.find(c.name) != std::string::npos) reported = true;
        EXPECT_EQ(reported, !c.sound) << c.name << " at " << std::hex << c.first_pc;
    }
}

TEST(DispatchTables, AHandlerNameUsedByTwoRoutinesIsReported) {
    const MapRoutine routines[] = {{kOpNop, kOpNopEnd, dummy, "op_nop"}, {kOpPlot, kOpPlotEnd, dummy, "op_nop"}};
    SubsystemMap built{"test", routines, 2, nullptr, 0};
    std::vector<std::string> problems = image_check({&built, &dispatch_map});
    bool reported = false;
    for (const std::string& p : problems)
        if (p.find("more than one routine: op_nop") != std::string::npos) reported = true;
    EXPECT_TRUE(reported);
}

// In the game's map every built handler resolves; the codes still waiting are
// listed by dispatch_unbuilt_codes, which is empty once every layer is built.
TEST(DispatchTables, TheGameMapResolves) {
    std::vector<std::string> problems = image_check(image_maps());
    for (const std::string& p : problems) ADD_FAILURE() << p;
    for (const UnbuiltCode& u : dispatch_unbuilt_codes(image_maps())) EXPECT_TRUE(planned(u.handler)) << u.handler;
}

}  // namespace

// Every code of the four tables that names a handler reaches a routine of the
// game's map: only the reserved codes (expression $3C/$3E, target $00/$02/$04)
// keep the word 0 that stops the game.
TEST(DispatchTables, EveryNamedHandlerIsBuilt) {
    for (const UnbuiltCode& u : dispatch_unbuilt_codes(image_maps()))
        ADD_FAILURE() << u.table << " code $" << std::hex << u.code << ": " << u.handler << " is not built";
}
