/*
 * Holds the planned addresses of routines and data to the rules the image depends on: ranges in
 * bounds, no overlaps, unique names, fixed addresses and handlers within reach of their dispatch
 * tables. The plan's tables are turned into Span lists, to which the entries of platform_map are
 * added, so planned and platform ranges are compared together. Built routines are then matched by
 * name against the plan. The tests share no changing state and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/address_plan.h"
#include "game/interpreter/dispatch_tables.h"
#include "image/address_map.h"

// Declared outside the unnamed namespace on purpose: inside it, this would name a different object
// with internal linkage, and the link would fail.
extern const SubsystemMap platform_map;

namespace {

// A half-open range: end is the first address after the last byte, so end - first is the size.
struct Span {
    uint32_t first, end;
    std::string name;
};

std::string show(const Span& s) {
    char b[64];
    std::snprintf(b, sizeof b, " $%06X-$%06X", s.first, s.end);
    return s.name + b;
}

std::vector<Span> planned_routines() {
    std::vector<Span> v;
    for (const PlannedRoutine& r : kPlannedRoutines) v.push_back({r.first_pc, r.end_pc, r.name});
    return v;
}

// Planned data carry a size where routines carry an end, so the exclusive end is worked out here.
std::vector<Span> planned_data() {
    std::vector<Span> v;
    for (const PlannedData& d : kPlannedData) v.push_back({d.address, d.address + d.size, d.name});
    return v;
}

// Takes the list by value, so sorting leaves the caller's order alone. Once sorted by start,
// comparing neighbours is enough to prove the whole list free of overlaps. Equal end and start
// pass, since ranges may touch. A long range covering several others may be reported only against
// the next one.
void expect_no_overlap(std::vector<Span> spans, const char* what) {
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
    for (size_t i = 1; i < spans.size(); ++i)
        EXPECT_LE(spans[i - 1].end, spans[i].first) << what << ": " << show(spans[i - 1]) << " and " << show(spans[i]);
}

// Both comparisons are strict, so $10-$20 and $20-$30 do not meet, while $10-$22 and $20-$30 do.
bool meets(const Span& a, const Span& b) { return a.first < b.end && b.first < a.end; }

// Returns a pointer into the plan itself, or nullptr for an unknown name, which callers must check
// before use. The first match wins; NamesAreUnique makes sure there is no second.
const PlannedRoutine* find(const char* name) {
    for (const PlannedRoutine& r : kPlannedRoutines)
        if (std::strcmp(r.name, name) == 0) return &r;
    return nullptr;
}

TEST(AddressPlan, RoutinesAreEvenNonEmptyAndInsideTheTranslatedRange) {
    for (const PlannedRoutine& r : kPlannedRoutines) {
        EXPECT_LT(r.first_pc, r.end_pc) << r.name;
        EXPECT_EQ(r.first_pc % 2, 0u) << r.name;
        EXPECT_EQ(r.end_pc % 2, 0u) << r.name;
        EXPECT_GE(r.first_pc, kCodeStart) << r.name;
        EXPECT_LE(r.end_pc, kCodeEnd) << r.name;
    }
}

TEST(AddressPlan, NamesAreUnique) {
    std::vector<std::string> names;
    for (const PlannedRoutine& r : kPlannedRoutines) names.push_back(r.name);
    for (const PlannedData& d : kPlannedData) names.push_back(d.name);
    std::sort(names.begin(), names.end());
    // Sorting brings equal names together, so one pass over neighbours finds duplicates, also
    // between a routine and a data item.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

TEST(AddressPlan, NoRoutinesOverlapEachOtherOrThePlatform) {
    std::vector<Span> spans = planned_routines();
    for (uint32_t i = 0; i < platform_map.routine_count; ++i) {
        const MapRoutine& r = platform_map.routines[i];
        // The prefix tells in a failure message which side of the overlap came from the platform.
        spans.push_back({r.first_pc, r.end_pc, std::string("platform ") + r.name});
    }
    expect_no_overlap(spans, "routines");
}

TEST(AddressPlan, DataLieInTheImageApartFromEachOtherAndOutsideRoutines) {
    std::vector<Span> data = planned_data();
    for (const Span& d : data) {
        EXPECT_GE(d.first, kImageBase) << show(d);
        EXPECT_LE(d.end, kImageBase + kImageSize) << show(d);
    }
    std::vector<Span> all = data;
    for (uint32_t i = 0; i < platform_map.data_count; ++i) {
        const MapData& d = platform_map.data[i];
        all.push_back({d.address, d.address + d.size, std::string("platform ") + d.name});
    }
    expect_no_overlap(all, "data");

    std::vector<Span> routines = planned_routines();
    for (uint32_t i = 0; i < platform_map.routine_count; ++i) {
        const MapRoutine& r = platform_map.routines[i];
        routines.push_back({r.first_pc, r.end_pc, std::string("platform ") + r.name});
    }
    const PlannedRoutine* vm_start = find("vm_start");
    ASSERT_NE(vm_start, nullptr);
    for (const Span& d : all) {
        // Only dispatch tables may lie inside code. The name must end in the six characters of
        // "_table", and the size test keeps size() - 6 from wrapping on shorter names. The address
        // bounds deny the exemption to tables of similar name elsewhere in the image.
        bool table = d.name.size() > 6 && d.name.compare(d.name.size() - 6, 6, "_table") == 0 &&
                     d.first >= kStatementTable && d.end <= kDispatchTablesEnd;
        for (const Span& r : routines) {
            if (!meets(d, r)) continue;
            if (table) {
                EXPECT_EQ(r.name, "vm_start") << show(d);
            } else {
                ADD_FAILURE() << "data inside a routine: " << show(d) << " in " << show(r);
            }
        }
        if (table) {
            // Meeting vm_start is not enough: a table that stuck out at either end would still
            // meet it, so both ends are checked.
            EXPECT_TRUE(d.first >= vm_start->first_pc && d.end <= vm_start->end_pc) << show(d);
        }
    }
}

// The addresses the game's other parts already rely on.
TEST(AddressPlan, FixedPointsKeepTheirAddresses) {
    struct Fixed {
        const char* name;
        uint32_t address;
    };
    const Fixed routines[] = {
        {"vm_next_object", 0x041F30}, {"vm_dispatch", 0x04200A},     {"vm_store_result", 0x0422EE},
        {"op_spawn", 0x042794},       {"op_kill", 0x04281E},          {"op_end", 0x042842},
        {"op_load_script", 0x042852}, {"op_unload_script", 0x042864}, {"op_create_view", 0x04286E},
        {"scene_alloc_node", 0x042FA8}, {"op_remove_all_sprites", 0x0432CA}, {"scene_render_frame", 0x043500},
        {"scene_record_dirty_rect", 0x043C00}, {"coll_read_hotspot", 0x043F78}, {"pal_request_upload", 0x044DB8},
        {"vm_eval_item", 0x045EBA},   {"snd_startup", 0x040906},      {"snd_shutdown", 0x0409AC},
        {"snd_voice_restart", 0x040ABC}, {"snd_frame_tick", 0x04760E}, {"snd_audio_interrupt", 0x049092},
        {"res_load_main", 0x046CAC},  {"res_kill_object", 0x0473F8},  {"res_fatal_error", 0x047848},
        {"op_open_file", 0x0458E4},   {"op_write_file_block", 0x04596E},
    };
    // The expected addresses are written out as literals, so changing the plan alone cannot make
    // this test agree with itself.
    for (const Fixed& f : routines) {
        const PlannedRoutine* r = find(f.name);
        ASSERT_NE(r, nullptr) << f.name;
        EXPECT_EQ(r->first_pc, f.address) << f.name;
    }
    EXPECT_EQ(kVmExit, 0x041EDCu);
    EXPECT_EQ(kVmStart, 0x041EE0u);
    EXPECT_EQ(kStatementTable, 0x041C12u);
    EXPECT_EQ(kExpressionTable, 0x041DBEu);
    EXPECT_EQ(kStoreTable, 0x041E64u);
    EXPECT_EQ(kAddTable, 0x041EA0u);
    const Fixed data[] = {
        {"string_acc", 0x047D0E},     {"palette_state", 0x047D50},   {"music_playing", 0x047D9C},
        {"reproject_all", 0x047CC7},  {"view_list", 0x047CCC},       {"double_buffer", 0x047CF5},
        {"frame_tick_busy", 0x047CC6}, {"saved_level4_vector", 0x047864}, {"tone_wave", 0x047884},
        {"noise_wave", 0x047888},     {"voice_table", 0x04788C},     {"result_distances", 0x047FF8},
        {"result_list", 0x0483F8},    {"dirty_list", 0x0485F8},      {"sprite_pool", 0x047C9C},
        {"cursor_enabled", 0x047CA8}, {"global_vars", 0x047CAA},     {"object_table", 0x047C82},
    };
    for (const Fixed& f : data) {
        // Without this flag a name missing from the plan would match nothing and pass unnoticed.
        bool seen = false;
        for (const PlannedData& d : kPlannedData)
            if (std::strcmp(d.name, f.name) == 0) {
                EXPECT_EQ(d.address, f.address) << f.name;
                seen = true;
            }
        EXPECT_TRUE(seen) << f.name;
    }
}

// Every dispatched handler lies within a signed word of its table.
TEST(AddressPlan, HandlersLieWithinReachOfTheirTables) {
    for (const MapWordTable& t : kDispatchTables)
        for (uint32_t n = 0; n < t.count; ++n) {
            // Empty slots have no handler to measure, and op_unused_04 is left out because it lies
            // before the tables, which the last check below forbids.
            if (!t.handlers[n] || std::strcmp(t.handlers[n], "op_unused_04") == 0) continue;
            const PlannedRoutine* r = find(t.handlers[n]);
            ASSERT_NE(r, nullptr) << t.handlers[n];
            // Widened to signed 64 bits before subtracting, so a handler below its table gives a
            // negative offset and not a huge unsigned one. A handler at $042794 and a table at
            // $041C12 give $B82, or 2946.
            int64_t offset = static_cast<int64_t>(r->first_pc) - t.address;
            EXPECT_GE(offset, -32768) << t.name << ": " << r->name;
            EXPECT_LE(offset, 32767) << t.name << ": " << r->name;
            // Only statement $04's handler lies in front of the tables.
            EXPECT_GT(r->first_pc, kDispatchTablesEnd) << t.name << ": " << r->name;
        }
}

// A built layer registers each planned routine with the plan's range, so that the
// plan stays the one source of the layers' addresses.
TEST(AddressPlan, BuiltRoutinesMatchThePlan) {
    for (const SubsystemMap* m : image_maps())
        for (uint32_t i = 0; i < m->routine_count; ++i) {
            const MapRoutine& r = m->routines[i];
            const PlannedRoutine* p = find(r.name);
            // A built routine whose name is not in the plan is passed over, and a planned routine
            // not yet built is not reported; only names present on both sides are compared.
            if (!p) continue;
            EXPECT_EQ(r.first_pc, p->first_pc) << m->name << " " << r.name;
            EXPECT_EQ(r.end_pc, p->end_pc) << m->name << " " << r.name;
        }
}

// The stack is measured downward from kValueStackTop in two-byte words. 133 words are 266 bytes
// and end two bytes below the end of the bit-reverse table, so 132 words, or 264 bytes, fit
// exactly between the table and the top. Moving either one or resizing the table changes that
// depth.
TEST(AddressPlan, TheValueStackSitsOnTheBitReverseTable) {
    // A 133rd word on the stack would reach the table's last byte.
    EXPECT_EQ(kValueStackTop - 2 * 133, kBitReverseTable + kBitReverseTableSize - 2);
    // The string buffers begin exactly where the stack's space ends, with no gap between them.
    EXPECT_EQ(kStringBuffers, kValueStackTop);
}

}  // namespace
