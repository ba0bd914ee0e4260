/*
 * Checks the four tables of words through which script codes reach their handler routines. The
 * rule behind the tests is that a table's address plus the signed word for a code gives the
 * handler's entry, and a word of 0 means that there is none. Some tests look only at the name
 * lists in kDispatchTables; others read words back from the game's image, which is assembled once
 * on first use and then shared. The rest join small made-up maps with dispatch_map to see how
 * unbuilt, unreachable and doubly named handlers are treated.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/address_plan.h"
#include "game/interpreter/dispatch_tables.h"
#include "image/address_map.h"

namespace {

// Fills the function field of the made-up routines below, where only the addresses and names
// matter.
void dummy() {}

// An unknown name counts as a failure, but a reference must still refer to something, so the first
// table is returned and the test runs on.
const MapWordTable& table(const char* name) {
    for (const MapWordTable& t : kDispatchTables)
        if (std::strcmp(t.name, name) == 0) return t;
    ADD_FAILURE() << "no table " << name;
    return kDispatchTables[0];
}

// Compares the characters, not the pointers, because equal names in two lists need not be the same
// string object.
bool planned(const char* name) {
    for (const PlannedRoutine& r : kPlannedRoutines)
        if (std::strcmp(r.name, name) == 0) return true;
    return false;
}

// Words are stored high byte first, and the image's first byte stands for kImageBase. The bytes F0
// 10 make 0xF010, which reads as -4080. Both bytes must lie inside the image, as no bounds are
// checked.
int16_t word_at(const std::vector<uint8_t>& image, uint32_t address) {
    return static_cast<int16_t>((image[address - kImageBase] << 8) | image[address - kImageBase + 1]);
}

// The program image as the game's map assembles it.
const std::vector<uint8_t>& game_image() {
    // Assembled by the first test that asks and kept for the others. A problem is therefore
    // reported in that first test alone, while later ones work on the same bytes.
    static std::vector<uint8_t> image = [] {
        std::vector<uint8_t> bytes;
        std::vector<HandlerEntry> handlers;
        std::vector<std::string> problems;
        // EXPECT and not ASSERT, because this lambda returns a value. The first problem is enough
        // for the message; TheGameMapResolves lists them all.
        EXPECT_TRUE(image_assemble(image_maps(), bytes, handlers, &problems))
            << (problems.empty() ? "" : problems.front());
        return bytes;
    }();
    return image;
}

// The first PC of the game map's routine of that name (0: none).
uint32_t routine_pc(const char* name) {
    // The first match in map order wins. Callers that could meet a missing routine check for 0
    // first, so that it shows up under its name and not as a wrong address.
    for (const SubsystemMap* m : image_maps())
        for (uint32_t i = 0; i < m->routine_count; ++i)
            if (std::strcmp(m->routines[i].name, name) == 0) return m->routines[i].first_pc;
    return 0;
}

// Where the word for a code of a table of the assembled image sends the dispatch.
uint32_t dispatched_pc(const char* table_name, uint32_t code) {
    const MapWordTable& t = table(table_name);
    // The division turns a code into a word index: in a table with step 2, code $3A is word 29, at
    // byte offset 58. A negative word becomes a large unsigned number, and the addition wraps
    // round to an address in front of the table.
    return t.address + static_cast<uint32_t>(word_at(game_image(), t.address + 2 * (code / t.code_step)));
}

// The tables must leave no gap, and the last must end exactly at kVmExit. With 214, 83, 30 and 30
// words they start at 0x041C12, 0x041DBE, 0x041E64 and 0x041EA0, and end at 0x041EDC. Adding a
// code to one table moves every address after it.
TEST(DispatchTables, LieOneAfterAnotherFromTheStatementTable) {
    EXPECT_EQ(kDispatchTables[0].address, 0x041C12u);
    uint32_t next = kDispatchTables[0].address;
    // These lists are indexed by table number, so a fifth table would need an entry in each of
    // them.
    const uint32_t counts[] = {214, 83, 30, 30};
    const uint32_t steps[] = {1, 2, 2, 2};
    for (uint32_t i = 0; i < kDispatchTableCount; ++i) {
        EXPECT_EQ(kDispatchTables[i].address, next) << kDispatchTables[i].name;
        EXPECT_EQ(kDispatchTables[i].count, counts[i]) << kDispatchTables[i].name;
        EXPECT_EQ(kDispatchTables[i].code_step, steps[i]) << kDispatchTables[i].name;
        // Two bytes for each word, whatever the code step: the 83 words of the second table take
        // 166 bytes.
        next += 2 * kDispatchTables[i].count;
    }
    EXPECT_EQ(next, kVmExit);
}

TEST(DispatchTables, EveryHandlerNameIsAPlannedRoutine) {
    for (const MapWordTable& t : kDispatchTables)
        for (uint32_t n = 0; n < t.count; ++n) {
            const char* name = t.handlers[n];
            // A null name marks a reserved code; the next test settles which codes may have one.
            if (!name) continue;
            if (std::strcmp(name, "op_unused_04") == 0) continue;  // the platform layer's
            EXPECT_TRUE(planned(name)) << t.name << " code " << n * t.code_step << ": " << name;
        }
}

TEST(DispatchTables, OnlyTheReservedCodesHaveNoHandler) {
    std::set<std::string> none;
    // Collects each null entry as table name and decimal code, so expression 60 and 62 are $3C and
    // $3E. Comparing whole sets catches both a handler lost from a code and one given to a
    // reserved code.
    for (const MapWordTable& t : kDispatchTables)
        for (uint32_t n = 0; n < t.count; ++n)
            if (!t.handlers[n]) none.insert(std::string(t.name) + " " + std::to_string(n * t.code_step));
    const std::set<std::string> expected = {"expression_table 60", "expression_table 62", "store_table 0",
                                            "store_table 2",        "store_table 4",        "add_table 0",
                                            "add_table 2",          "add_table 4"};
    EXPECT_EQ(none, expected);
}

// The codes that share a handler get the same word in the assembled image,
// and it reaches that handler; the codes around them reach others.
TEST(DispatchTables, SharedHandlersServeEachOfTheirCodes) {
    struct Case {
        const char* table;
        // Codes as the scripts use them, not word indexes; dispatched_pc divides by the table's
        // step.
        std::vector<uint32_t> codes;
        const char* handler;
    };
    const Case cases[] = {
        {"statement_table", {0x00, 0x36, 0x37, 0x8B, 0xB2, 0xB3, 0xB4, 0xB5}, "op_nop"},
        {"expression_table", {0x3A}, "ex_end_group"},
        {"store_table", {0x3A}, "ex_end_group"},
        {"add_table", {0x3A}, "ex_end_group"},
        {"store_table", {0x36}, "st_push"},
        {"add_table", {0x36}, "st_push"},
        {"store_table", {0x38}, "st_indexed"},
        {"add_table", {0x38}, "ad_indexed"},
    };
    for (const Case& c : cases) {
        uint32_t pc = routine_pc(c.handler);
        // Without this check, a handler missing from the map would have address 0 and each of its
        // codes would fail with a puzzling number.
        ASSERT_NE(pc, 0u) << c.handler;
        for (uint32_t code : c.codes) EXPECT_EQ(dispatched_pc(c.table, code), pc) << c.table << " " << code;
    }
    // The direct neighbours of the shared codes: $35 and $38 enclose $36 and $37, and $B1 and $B6
    // enclose $B2 to $B5. A run that is one entry too long or shifted by one would show here.
    for (uint32_t code : {0x01u, 0x35u, 0x38u, 0x8Au, 0x8Cu, 0xB1u, 0xB6u})
        EXPECT_NE(dispatched_pc("statement_table", code), routine_pc("op_nop")) << code;
    // Code $38 has its own handler in each of the two target tables. If both names led to one
    // routine, the cases above would still pass.
    EXPECT_NE(routine_pc("st_indexed"), routine_pc("ad_indexed"));
}

// Every word of the statement table in the assembled image, against the
// table of handlers by code: $04's lies in front of the table, every other
// one after it.
TEST(DispatchTables, TheImagesStatementWordsReachTheirHandlers) {
    // Written out here and not taken from kDispatchTables, so a wrong name in that table is
    // noticed. The position in the list is the code. The bound of 214 refuses an extra name, but
    // one left out would put a null pointer at the end, which routine_pc would pass to strcmp.
    const char* const handlers[214] = {
    /* $00 */ "op_nop", "op_unused_01", "op_unused_02", "op_unused_03",
    /* $04 */ "op_unused_04", "op_call_short", "op_call_near", "op_call_far",
    /* $08 */ "op_jump_short", "op_jump_near", "op_jump_far", "op_unused_0b",
    /* $0C */ "op_unused_0c", "op_unused_0d", "op_unused_0e", "op_unused_0f",
    /* $10 */ "op_unused_10", "op_return", "op_jump_if_zero_short", "op_jump_if_zero_near",
    /* $14 */ "op_jump_if_zero_far", "op_jump_if_nonzero_short", "op_jump_if_nonzero_near",
    /* $17 */ "op_jump_if_nonzero_far", "op_jump_if_equal_short", "op_jump_if_equal_near",
    /* $1A */ "op_jump_if_equal_far", "op_jump_if_unequal_short", "op_jump_if_unequal_near",
    /* $1D */ "op_jump_if_unequal_far", "op_assign", "op_eval", "op_add_assign",
    /* $21 */ "op_sub_assign", "op_unused_22", "op_unused_23", "op_print_number",
    /* $25 */ "op_print_text", "op_print_string", "op_locate", "op_set_column",
    /* $29 */ "op_dim_array", "op_randomize", "op_loop_short", "op_loop_near",
    /* $2D */ "op_loop_far", "op_switch", "op_jump_indexed", "op_divert_short",
    /* $31 */ "op_divert_near", "op_divert_far", "op_resume", "op_set_spare_word",
    /* $35 */ "op_deactivate", "op_nop", "op_nop", "op_set_view_motion",
    /* $39 */ "op_move_view_to", "op_double_buffer_off", "op_double_buffer_on", "op_spawn_at_hotspot",
    /* $3D */ "op_unload_script", "op_activate", "op_deactivate_self", "op_spawn",
    /* $41 */ "op_kill", "op_yield", "op_return_yield", "op_end",
    /* $45 */ "op_load_script", "op_create_view", "op_select_view", "op_show_sprite",
    /* $49 */ "op_show_sprite_at", "op_remove_view_sprites", "op_remove_layer_sprites", "op_set_position",
    /* $4D */ "op_move_by", "op_enable_view", "op_disable_view", "op_remove_all_sprites",
    /* $51 */ "op_set_collision_shape", "op_clear_collision_shape", "op_touch_offset", "op_touch_point",
    /* $55 */ "op_touch_offset_shape", "op_touch_point_shape", "op_next_result", "op_previous_result",
    /* $59 */ "op_check_near", "op_find_near_by_script", "op_find_near_by_mask", "op_check_seen",
    /* $5D */ "op_find_seen_by_script", "op_find_seen_by_mask", "op_set_direction", "op_first_result",
    /* $61 */ "op_post_event", "op_accept_events", "op_refuse_events", "op_event_script_on",
    /* $65 */ "op_event_script_off", "op_flush_events", "op_all_matches", "op_set_palette",
    /* $69 */ "op_set_colour", "op_set_tick_frames", "op_play_tone", "op_play_noise_fade_alt",
    /* $6D */ "op_play_tone_fade", "op_play_noise_fade", "op_set_bytes", "op_open_file",
    /* $71 */ "op_close_file", "op_create_file", "op_delete_file", "op_read_file_word",
    /* $75 */ "op_write_file_word", "op_write_file_text", "op_read_file_block", "op_write_file_block",
    /* $79 */ "op_plot", "op_draw_line", "op_draw_box", "op_fill_box",
    /* $7D */ "op_set_pen", "op_move_pen_to", "op_move_pen_by", "op_set_draw_mode",
    /* $81 */ "op_draw_image", "op_discard_two", "op_set_sprite_group", "op_show_cursor",
    /* $85 */ "op_hide_cursor", "op_read_mouse", "op_set_cursor_image", "op_move_cursor",
    /* $89 */ "op_direction_table", "op_select_direction_table", "op_nop", "op_face_towards",
    /* $8D */ "op_face_away", "op_touch_ahead", "op_touch_ahead_shape", "op_apply_velocity",
    /* $91 */ "op_set_six_bytes", "op_set_header_bytes", "op_find_by_mask", "op_find_by_script",
    /* $95 */ "op_play_music", "op_fade_music", "op_set_music_tempo", "op_set_music_volume",
    /* $99 */ "op_toggle_mirror", "op_set_mirror", "op_clear_mirror", "op_find_all_objects",
    /* $9D */ "op_play_sample", "op_play_main_sample", "op_perspective_sprites", "op_flat_sprites",
    /* $A1 */ "op_stop_sounds", "op_move_by_hotspot", "op_touch_hotspot", "op_touch_hotspot_shape",
    /* $A5 */ "op_touch_shape", "op_show_sprite_flipped", "op_show_sprite_at_flipped", "op_show_main_sprite",
    /* $A9 */ "op_show_main_sprite_at", "op_show_main_sprite_flipped", "op_show_main_sprite_at_flipped",
    /* $AC */ "op_play_main_music", "op_assign_collision_shape", "op_hook_send_triple",
    /* $AF */ "op_hook_receive_triple", "op_input_number", "op_input_line", "op_nop",
    /* $B3 */ "op_nop", "op_nop", "op_nop", "op_glyph_print_number",
    /* $B7 */ "op_glyph_print_string", "op_sprite_print_number", "op_sprite_print_string",
    /* $BA */ "op_set_glyph_font", "op_set_back_pen", "op_fade_to_base", "op_adjust_colour",
    /* $BE */ "op_fade_to_palette", "op_set_sprite_text_origin", "op_set_view_centre", "op_set_view_origin",
    /* $C2 */ "op_set_view_size", "op_set_view_axis_x", "op_set_view_axis_y", "op_set_view_depth",
    /* $C6 */ "op_set_view_screen_shift", "op_set_sprite_scale", "op_unused_c8", "op_unused_c9",
    /* $CA */ "op_find_by_tag", "op_find_near_by_tag", "op_find_seen_by_tag", "op_set_instrument",
    /* $CE */ "op_set_main_instrument", "op_set_sprite_sort_key", "op_set_sprite_snap",
    /* $D1 */ "op_set_view_full_redraw", "op_set_spare_block", "op_discard_four", "op_unused_d4",
    /* $D5 */ "op_set_spare_sound_word",
    };
    for (uint32_t code = 0; code < 214; ++code) {
        uint32_t pc = routine_pc(handlers[code]);
        // Stops at the first name without a routine, since no word can be compared with it.
        ASSERT_NE(pc, 0u) << handlers[code];
        int16_t word = word_at(game_image(), kStatementTable + 2 * code);
        // Adding the sign-extended word as an unsigned number wraps correctly for a handler in
        // front of the table.
        EXPECT_EQ(kStatementTable + static_cast<uint32_t>(word), pc) << "code $" << std::hex << code << " " << handlers[code];
        // Checked both ways: the word for $04 must be negative, and no other may be.
        EXPECT_EQ(word < 0, code == 0x04) << "code $" << std::hex << code;
    }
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
    // dispatch_map brings in the four tables, and the made-up map holds the only handlers that
    // their names can find.
    std::vector<const SubsystemMap*> maps = {&built, &dispatch_map};
    std::vector<uint8_t> image;
    std::vector<HandlerEntry> handlers;
    std::vector<std::string> problems;
    ASSERT_TRUE(image_assemble(maps, image, handlers, &problems)) << (problems.empty() ? "" : problems.front());

    // Returns the raw word of the local image and not an address, so that 0 for an unbuilt handler
    // can be told from a real offset.
    auto word = [&](const char* t, uint32_t code) { return word_at(image, table(t).address + 2 * (code / table(t).code_step)); };
    // Signed, so that the subtraction for $04 gives a negative number that can be compared with
    // the word.
    const int32_t st = static_cast<int32_t>(kStatementTable);
    EXPECT_EQ(word("statement_table", 0x04), 0x04000C - st);  // negative: in front of the table
    EXPECT_LT(word("statement_table", 0x04), 0);
    // One routine serves all eight codes, so each of these entries must hold the same offset.
    for (uint32_t code : {0x00u, 0x36u, 0x37u, 0x8Bu, 0xB2u, 0xB3u, 0xB4u, 0xB5u})
        EXPECT_EQ(word("statement_table", code), static_cast<int32_t>(kOpNop) - st) << code;
    EXPECT_EQ(word("statement_table", 0x79), static_cast<int32_t>(kOpPlot) - st);
    // A handler that is named but not built leaves 0 and does not make the assembly fail.
    EXPECT_EQ(word("statement_table", 0x05), 0);  // op_call_short is not built here
    EXPECT_EQ(word("expression_table", 0x56), static_cast<int32_t>(kExAdd - kExpressionTable));
    EXPECT_EQ(word("expression_table", 0x3A), static_cast<int32_t>(kExEndGroup - kExpressionTable));
    // A reserved code gives 0 too, so the word alone does not tell it from an unbuilt handler.
    EXPECT_EQ(word("expression_table", 0x3C), 0);
    // Offsets count from the start of the table that holds them: st_push is a single routine, yet
    // its word in the store table differs from its word in the add table.
    EXPECT_EQ(word("store_table", 0x36), static_cast<int32_t>(kStPush - kStoreTable));
    EXPECT_EQ(word("store_table", 0x3A), static_cast<int32_t>(kExEndGroup - kStoreTable));
    EXPECT_EQ(word("add_table", 0x36), static_cast<int32_t>(kStPush - kAddTable));
    EXPECT_EQ(word("add_table", 0x38), static_cast<int32_t>(kAdIndexed - kAddTable));
    EXPECT_EQ(word("add_table", 0x00), 0);

    // The codes still waiting for a handler: none of the built ones.
    std::vector<UnbuiltCode> unbuilt = dispatch_unbuilt_codes(maps);
    // A set of names, so a handler that waits for several codes is held once. The total below is
    // taken from the list itself, which has one entry per code.
    std::set<std::string> waiting;
    for (const UnbuiltCode& u : unbuilt) waiting.insert(u.handler);
    for (const char* built_name : {"op_unused_04", "op_nop", "op_plot", "ex_add", "ex_end_group", "st_push", "ad_indexed"})
        EXPECT_EQ(waiting.count(built_name), 0u) << built_name;
    // One name from the statement table and one from the add table, to show that unbuilt handlers
    // are listed and not just left out.
    EXPECT_EQ(waiting.count("op_call_short"), 1u);
    EXPECT_EQ(waiting.count("ad_other_word"), 1u);
    // 214 + 83 + 30 + 30 codes, 8 without a handler, 15 built above (op_nop for 8 codes,
    // ex_end_group for 3, st_push for 2).
    EXPECT_EQ(unbuilt.size(), 214u + 83 + 30 + 30 - 8 - (1 + 8 + 1 + 1 + 3 + 2 + 1));
}

// A signed word reaches from 0x8000 bytes below its table to 0x7FFF above. The entries tried are
// even, so 0x7FFE is the last that fits upwards and 0x8000 the first that does not; downwards,
// -0x8000 still fits and -0x8002 does not.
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
        // A map of a single routine, two bytes long, so that its distance from the table is the
        // only thing that changes from case to case.
        const MapRoutine routines[] = {{c.first_pc, c.first_pc + 2, dummy, c.name}};
        SubsystemMap built{"test", routines, 1, nullptr, 0};
        std::vector<std::string> problems = image_check({&built, &dispatch_map});
        bool reported = false;
        for (const std::string& p : problems)
            if (p.find("out of reach") != std::string::npos && p.find(c.name) != std::string::npos) reported = true;
        // A message must hold both the phrase and the handler's name to count, so other problems
        // found in so small a map do not disturb the result.
        EXPECT_EQ(reported, !c.sound) << c.name << " at " << std::hex << c.first_pc;
    }
}

// Handlers are found by name, so two routines with the same name would leave it open which address
// the word for op_nop should reach. The check has to report this and not settle it by order.
TEST(DispatchTables, AHandlerNameUsedByTwoRoutinesIsReported) {
    const MapRoutine routines[] = {{kOpNop, kOpNopEnd, dummy, "op_nop"}, {kOpPlot, kOpPlotEnd, dummy, "op_nop"}};
    SubsystemMap built{"test", routines, 2, nullptr, 0};
    std::vector<std::string> problems = image_check({&built, &dispatch_map});
    bool reported = false;
    // Looks for the message with the name in it; a change to the wording in image_check has to be
    // made here too.
    for (const std::string& p : problems)
        if (p.find("more than one routine: op_nop") != std::string::npos) reported = true;
    EXPECT_TRUE(reported);
}

// In the game's map every built handler resolves; the codes still waiting are
// listed by dispatch_unbuilt_codes, which is empty once every layer is built.
TEST(DispatchTables, TheGameMapResolves) {
    // Each problem becomes a failure of its own, so one run shows them all.
    std::vector<std::string> problems = image_check(image_maps());
    for (const std::string& p : problems) ADD_FAILURE() << p;
    // Every word of the four tables in the assembled image: a named handler's
    // word reaches that routine's entry, the reserved codes' word is 0.
    for (const MapWordTable& t : kDispatchTables)
        for (uint32_t n = 0; n < t.count; ++n) {
            uint32_t code = n * t.code_step;
            const char* name = t.handlers[n];
            if (!name) {
                // The index n is used directly here, because the loop already counts words; code
                // serves only for the message.
                EXPECT_EQ(word_at(game_image(), t.address + 2 * n), 0) << t.name << " " << code;
                continue;
            }
            // An unbuilt handler fails here as well: its word of 0 leads to the table's own
            // address, while routine_pc gives 0.
            EXPECT_EQ(dispatched_pc(t.name, code), routine_pc(name)) << t.name << " " << code << " " << name;
        }
}

}  // namespace

// Every code of the four tables that names a handler reaches a routine of the
// game's map: only the reserved codes (expression $3C/$3E, target $00/$02/$04)
// keep the word 0 that stops the game.
TEST(DispatchTables, EveryNamedHandlerIsBuilt) {
    // Passes only when the list is empty. Each code still waiting is a separate failure that names
    // its table, its code in hexadecimal and the handler it needs.
    for (const UnbuiltCode& u : dispatch_unbuilt_codes(image_maps()))
        ADD_FAILURE() << u.table << " code $" << std::hex << u.code << ": " << u.handler << " is not built";
}
