/*
 * Ties every interpreter code to the name of the routine that serves it, through four name lists
 * whose position alone decides the code. The lists are wrapped as word tables, and those tables
 * form one subsystem map, so the rest of the program sees them as data to place in the image. Two
 * queries work on the same tables: one turns a code into a handler name, the other compares the
 * names with the routines registered in a set of maps and reports the codes still without one.
 * Nothing here changes at run time, and handlers are matched by the text of their names.
 */
#include "game/interpreter/dispatch_tables.h"

#include <cstring>

#include "game/address_plan.h"

namespace {

// Handler names by code. Shared handlers appear under every code they serve;
// nullptr marks a code without a handler.
const char* const kStatementHandlers[] = {
    "op_nop",  // $00
    "op_unused_01",  // $01
    "op_unused_02",  // $02
    "op_unused_03",  // $03
    "op_unused_04",  // $04
    "op_call_short",  // $05
    "op_call_near",  // $06
    "op_call_far",  // $07
    "op_jump_short",  // $08
    "op_jump_near",  // $09
    "op_jump_far",  // $0A
    "op_unused_0b",  // $0B
    "op_unused_0c",  // $0C
    "op_unused_0d",  // $0D
    "op_unused_0e",  // $0E
    "op_unused_0f",  // $0F
    "op_unused_10",  // $10
    "op_return",  // $11
    "op_jump_if_zero_short",  // $12
    "op_jump_if_zero_near",  // $13
    "op_jump_if_zero_far",  // $14
    "op_jump_if_nonzero_short",  // $15
    "op_jump_if_nonzero_near",  // $16
    "op_jump_if_nonzero_far",  // $17
    "op_jump_if_equal_short",  // $18
    "op_jump_if_equal_near",  // $19
    "op_jump_if_equal_far",  // $1A
    "op_jump_if_unequal_short",  // $1B
    "op_jump_if_unequal_near",  // $1C
    "op_jump_if_unequal_far",  // $1D
    "op_assign",  // $1E
    "op_eval",  // $1F
    "op_add_assign",  // $20
    "op_sub_assign",  // $21
    "op_unused_22",  // $22
    "op_unused_23",  // $23
    "op_print_number",  // $24
    "op_print_text",  // $25
    "op_print_string",  // $26
    "op_locate",  // $27
    "op_set_column",  // $28
    "op_dim_array",  // $29
    "op_randomize",  // $2A
    "op_loop_short",  // $2B
    "op_loop_near",  // $2C
    "op_loop_far",  // $2D
    "op_switch",  // $2E
    "op_jump_indexed",  // $2F
    "op_divert_short",  // $30
    "op_divert_near",  // $31
    "op_divert_far",  // $32
    "op_resume",  // $33
    "op_set_spare_word",  // $34
    "op_deactivate",  // $35
    "op_nop",  // $36
    "op_nop",  // $37
    "op_set_view_motion",  // $38
    "op_move_view_to",  // $39
    "op_double_buffer_off",  // $3A
    "op_double_buffer_on",  // $3B
    "op_spawn_at_hotspot",  // $3C
    "op_unload_script",  // $3D
    "op_activate",  // $3E
    "op_deactivate_self",  // $3F
    "op_spawn",  // $40
    "op_kill",  // $41
    "op_yield",  // $42
    "op_return_yield",  // $43
    "op_end",  // $44
    "op_load_script",  // $45
    "op_create_view",  // $46
    "op_select_view",  // $47
    "op_show_sprite",  // $48
    "op_show_sprite_at",  // $49
    "op_remove_view_sprites",  // $4A
    "op_remove_layer_sprites",  // $4B
    "op_set_position",  // $4C
    "op_move_by",  // $4D
    "op_enable_view",  // $4E
    "op_disable_view",  // $4F
    "op_remove_all_sprites",  // $50
    "op_set_collision_shape",  // $51
    "op_clear_collision_shape",  // $52
    "op_touch_offset",  // $53
    "op_touch_point",  // $54
    "op_touch_offset_shape",  // $55
    "op_touch_point_shape",  // $56
    "op_next_result",  // $57
    "op_previous_result",  // $58
    "op_check_near",  // $59
    "op_find_near_by_script",  // $5A
    "op_find_near_by_mask",  // $5B
    "op_check_seen",  // $5C
    "op_find_seen_by_script",  // $5D
    "op_find_seen_by_mask",  // $5E
    "op_set_direction",  // $5F
    "op_first_result",  // $60
    "op_post_event",  // $61
    "op_accept_events",  // $62
    "op_refuse_events",  // $63
    "op_event_script_on",  // $64
    "op_event_script_off",  // $65
    "op_flush_events",  // $66
    "op_all_matches",  // $67
    "op_set_palette",  // $68
    "op_set_colour",  // $69
    "op_set_tick_frames",  // $6A
    "op_play_tone",  // $6B
    "op_play_noise_fade_alt",  // $6C
    "op_play_tone_fade",  // $6D
    "op_play_noise_fade",  // $6E
    "op_set_bytes",  // $6F
    "op_open_file",  // $70
    "op_close_file",  // $71
    "op_create_file",  // $72
    "op_delete_file",  // $73
    "op_read_file_word",  // $74
    "op_write_file_word",  // $75
    "op_write_file_text",  // $76
    "op_read_file_block",  // $77
    "op_write_file_block",  // $78
    "op_plot",  // $79
    "op_draw_line",  // $7A
    "op_draw_box",  // $7B
    "op_fill_box",  // $7C
    "op_set_pen",  // $7D
    "op_move_pen_to",  // $7E
    "op_move_pen_by",  // $7F
    "op_set_draw_mode",  // $80
    "op_draw_image",  // $81
    "op_discard_two",  // $82
    "op_set_sprite_group",  // $83
    "op_show_cursor",  // $84
    "op_hide_cursor",  // $85
    "op_read_mouse",  // $86
    "op_set_cursor_image",  // $87
    "op_move_cursor",  // $88
    "op_direction_table",  // $89
    "op_select_direction_table",  // $8A
    "op_nop",  // $8B
    "op_face_towards",  // $8C
    "op_face_away",  // $8D
    "op_touch_ahead",  // $8E
    "op_touch_ahead_shape",  // $8F
    "op_apply_velocity",  // $90
    "op_set_six_bytes",  // $91
    "op_set_header_bytes",  // $92
    "op_find_by_mask",  // $93
    "op_find_by_script",  // $94
    "op_play_music",  // $95
    "op_fade_music",  // $96
    "op_set_music_tempo",  // $97
    "op_set_music_volume",  // $98
    "op_toggle_mirror",  // $99
    "op_set_mirror",  // $9A
    "op_clear_mirror",  // $9B
    "op_find_all_objects",  // $9C
    "op_play_sample",  // $9D
    "op_play_main_sample",  // $9E
    "op_perspective_sprites",  // $9F
    "op_flat_sprites",  // $A0
    "op_stop_sounds",  // $A1
    "op_move_by_hotspot",  // $A2
    "op_touch_hotspot",  // $A3
    "op_touch_hotspot_shape",  // $A4
    "op_touch_shape",  // $A5
    "op_show_sprite_flipped",  // $A6
    "op_show_sprite_at_flipped",  // $A7
    "op_show_main_sprite",  // $A8
    "op_show_main_sprite_at",  // $A9
    "op_show_main_sprite_flipped",  // $AA
    "op_show_main_sprite_at_flipped",  // $AB
    "op_play_main_music",  // $AC
    "op_assign_collision_shape",  // $AD
    "op_hook_send_triple",  // $AE
    "op_hook_receive_triple",  // $AF
    "op_input_number",  // $B0
    "op_input_line",  // $B1
    "op_nop",  // $B2
    "op_nop",  // $B3
    "op_nop",  // $B4
    "op_nop",  // $B5
    "op_glyph_print_number",  // $B6
    "op_glyph_print_string",  // $B7
    "op_sprite_print_number",  // $B8
    "op_sprite_print_string",  // $B9
    "op_set_glyph_font",  // $BA
    "op_set_back_pen",  // $BB
    "op_fade_to_base",  // $BC
    "op_adjust_colour",  // $BD
    "op_fade_to_palette",  // $BE
    "op_set_sprite_text_origin",  // $BF
    "op_set_view_centre",  // $C0
    "op_set_view_origin",  // $C1
    "op_set_view_size",  // $C2
    "op_set_view_axis_x",  // $C3
    "op_set_view_axis_y",  // $C4
    "op_set_view_depth",  // $C5
    "op_set_view_screen_shift",  // $C6
    "op_set_sprite_scale",  // $C7
    "op_unused_c8",  // $C8
    "op_unused_c9",  // $C9
    "op_find_by_tag",  // $CA
    "op_find_near_by_tag",  // $CB
    "op_find_seen_by_tag",  // $CC
    "op_set_instrument",  // $CD
    "op_set_main_instrument",  // $CE
    "op_set_sprite_sort_key",  // $CF
    "op_set_sprite_snap",  // $D0
    "op_set_view_full_redraw",  // $D1
    "op_set_spare_block",  // $D2
    "op_discard_four",  // $D3
    "op_unused_d4",  // $D4
    "op_set_spare_sound_word",  // $D5
};

// Entry i serves code 2 * i, because vm_eval_item adds the code itself to the table's start as a
// byte offset and reads a two-byte word there. Code $40 is byte 64, so entry 32, ex_push. The
// nullptr entries for $3C and $3E must stay: without them ex_push and everything after it would
// move down two places and answer to the wrong codes.
const char* const kExpressionHandlers[] = {
    "ex_lit_byte",  // $00
    "ex_lit_word",  // $02
    "ex_lit_string",  // $04
    "ex_own_byte",  // $06
    "ex_own_word",  // $08
    "ex_own_string",  // $0A
    "ex_own_string_elem",  // $0C
    "ex_own_byte_elem",  // $0E
    "ex_own_word_elem",  // $10
    "ex_own_byte_short",  // $12
    "ex_own_word_short",  // $14
    "ex_own_string_short",  // $16
    "ex_own_string_elem_short",  // $18
    "ex_own_byte_elem_short",  // $1A
    "ex_own_word_elem_short",  // $1C
    "ex_global_byte",  // $1E
    "ex_global_word",  // $20
    "ex_global_string",  // $22
    "ex_global_string_elem",  // $24
    "ex_global_byte_elem",  // $26
    "ex_global_word_elem",  // $28
    "ex_other_byte",  // $2A
    "ex_other_word",  // $2C
    "ex_other_string",  // $2E
    "ex_other_string_elem",  // $30
    "ex_other_byte_elem",  // $32
    "ex_other_word_elem",  // $34
    "ex_pop",  // $36
    "ex_group",  // $38
    "ex_end_group",  // $3A
    nullptr,  // $3C
    nullptr,  // $3E
    "ex_push",  // $40
    "ex_and",  // $42
    "ex_or",  // $44
    "ex_xor",  // $46
    "ex_eqv",  // $48
    "ex_eq",  // $4A
    "ex_ne",  // $4C
    "ex_le",  // $4E
    "ex_ge",  // $50
    "ex_lt",  // $52
    "ex_gt",  // $54
    "ex_add",  // $56
    "ex_sub",  // $58
    "ex_mod",  // $5A
    "ex_div",  // $5C
    "ex_mul",  // $5E
    "ex_neg",  // $60
    "ex_abs",  // $62
    "ex_rnd",  // $64
    "ex_sgn",  // $66
    "ex_not",  // $68
    "ex_inkey",  // $6A
    "ex_nop",  // $6C
    "ex_joystick",  // $6E
    "ex_rnd_seeded",  // $70
    "ex_next_event",  // $72
    "ex_qualifiers",  // $74
    "ex_system_info",  // $76
    "ex_machine_constant_large",  // $78
    "ex_wait_key",  // $7A
    "ex_left",  // $7C
    "ex_right",  // $7E
    "ex_mid",  // $80
    "ex_len",  // $82
    "ex_asc",  // $84
    "ex_str",  // $86
    "ex_concat",  // $88
    "ex_str_eq",  // $8A
    "ex_str_ne",  // $8C
    "ex_str_le",  // $8E
    "ex_str_ge",  // $90
    "ex_str_lt",  // $92
    "ex_str_gt",  // $94
    "ex_push_string",  // $96
    "ex_pop_string",  // $98
    "ex_val",  // $9A
    "ex_file_exists",  // $9C
    "ex_chr",  // $9E
    "ex_drive_query",  // $A0
    "ex_spare_byte",  // $A2
    "ex_machine_constant_small",  // $A4
};

// Codes $06 to $34 name the same places as in the expression table, for writing instead of
// reading: $08 is ex_own_word there and st_own_word here. The three leading nullptr entries stand
// where the expression table has its literals, which are no targets, and keep st_own_byte at entry
// 3, code $06. At $36 the item pops while the target pushes, and $3A shares ex_end_group with the
// expression table.
const char* const kStoreHandlers[] = {
    nullptr,  // $00
    nullptr,  // $02
    nullptr,  // $04
    "st_own_byte",  // $06
    "st_own_word",  // $08
    "st_own_string",  // $0A
    "st_own_string_elem",  // $0C
    "st_own_byte_elem",  // $0E
    "st_own_word_elem",  // $10
    "st_own_byte_short",  // $12
    "st_own_word_short",  // $14
    "st_own_string_short",  // $16
    "st_own_string_elem_short",  // $18
    "st_own_byte_elem_short",  // $1A
    "st_own_word_elem_short",  // $1C
    "st_global_byte",  // $1E
    "st_global_word",  // $20
    "st_global_string",  // $22
    "st_global_string_elem",  // $24
    "st_global_byte_elem",  // $26
    "st_global_word_elem",  // $28
    "st_other_byte",  // $2A
    "st_other_word",  // $2C
    "st_other_string",  // $2E
    "st_other_string_elem",  // $30
    "st_other_byte_elem",  // $32
    "st_other_word_elem",  // $34
    "st_push",  // $36
    "st_indexed",  // $38
    "ex_end_group",  // $3A
};

// Runs parallel to the store table code for code, so an entry added to or taken from one needs the
// same change in the other to keep a target's code equal in both. Two entries are not ad_
// routines: $36 reuses st_push and $3A reuses ex_end_group, so those two codes act alike in both
// tables.
const char* const kAddHandlers[] = {
    nullptr,  // $00
    nullptr,  // $02
    nullptr,  // $04
    "ad_own_byte",  // $06
    "ad_own_word",  // $08
    "ad_own_string",  // $0A
    "ad_own_string_elem",  // $0C
    "ad_own_byte_elem",  // $0E
    "ad_own_word_elem",  // $10
    "ad_own_byte_short",  // $12
    "ad_own_word_short",  // $14
    "ad_own_string_short",  // $16
    "ad_own_string_elem_short",  // $18
    "ad_own_byte_elem_short",  // $1A
    "ad_own_word_elem_short",  // $1C
    "ad_global_byte",  // $1E
    "ad_global_word",  // $20
    "ad_global_string",  // $22
    "ad_global_string_elem",  // $24
    "ad_global_byte_elem",  // $26
    "ad_global_word_elem",  // $28
    "ad_other_byte",  // $2A
    "ad_other_word",  // $2C
    "ad_other_string",  // $2E
    "ad_other_string_elem",  // $30
    "ad_other_byte_elem",  // $32
    "ad_other_word_elem",  // $34
    "st_push",  // $36
    "ad_indexed",  // $38
    "ex_end_group",  // $3A
};

// Each name becomes one two-byte word in the image, so 214 names for $00 to $D5 must fill exactly
// 428 bytes. A line dropped or added by mistake stops the build here instead of shifting every
// later opcode. Only the number of entries is checked, so their order still has to be kept by
// hand.
static_assert(sizeof(kStatementHandlers) / sizeof(kStatementHandlers[0]) * 2 == kStatementTableSize);
// 83 names give 166 bytes, $A6, which puts the last word at byte $A4, the highest item code that
// vm_eval_item looks up. The nullptr entries count too, since they also occupy a word.
static_assert(sizeof(kExpressionHandlers) / sizeof(kExpressionHandlers[0]) * 2 == kExpressionTableSize);
// 30 names give 60 bytes, $3C, so the last word is the one for code $3A.
static_assert(sizeof(kStoreHandlers) / sizeof(kStoreHandlers[0]) * 2 == kStoreTableSize);
// The same 30 entries as the store table, checked against this table's own size.
static_assert(sizeof(kAddHandlers) / sizeof(kAddHandlers[0]) * 2 == kAddTableSize);

}  // namespace

// Each row joins a table's place in the image with its names, their count, the step between
// neighbouring codes and a label for reports. The step is 1 for statements and 2 for the others,
// so code $1E means entry 30, op_assign, in the first table but entry 15, ex_global_byte, in the
// second. The row order is also the order in which dispatch_unbuilt_codes reports. The header's
// extern declaration gives this const array external linkage, so that header has to be included
// before this definition.
const MapWordTable kDispatchTables[kDispatchTableCount] = {
    {kStatementTable, kStatementHandlers, map_count(kStatementHandlers), 1, "statement_table"},
    {kExpressionTable, kExpressionHandlers, map_count(kExpressionHandlers), 2, "expression_table"},
    {kStoreTable, kStoreHandlers, map_count(kStoreHandlers), 2, "store_table"},
    {kAddTable, kAddHandlers, map_count(kAddHandlers), 2, "add_table"},
};

// The two null pointers with their zero counts are empty lists; this map contributes word tables
// alone. Passing it to dispatch_unbuilt_codes is harmless but satisfies no handler name, as its
// routine count is 0.
const SubsystemMap dispatch_map = {"dispatch tables", nullptr, 0, nullptr, 0, kDispatchTables, kDispatchTableCount};

// Divides the code by the table's step to get an entry. A nullptr result does not tell why: in the
// expression table $3C has an empty entry, $41 is odd and $A6 lies past the end, and all three
// give nullptr.
const char* dispatch_handler(const MapWordTable& table, uint32_t code) {
    // The step must not be 0, as it divides here; the tables above use 1 and 2. The remainder test
    // has to come first in meaning, since $41 / 2 would otherwise round down to entry 32 and pass
    // for $40. For the upper bound, $A4 / 2 = 82 is below the count of 83, while $A6 / 2 = 83 is
    // refused.
    if (code % table.code_step != 0 || code / table.code_step >= table.count) return nullptr;
    return table.handlers[code / table.code_step];
}

namespace {

// Searches the maps one after another and stops at the first match, so a name registered in
// several maps counts once. Names are compared by their characters, not their addresses, because
// the same name in another source file may be a different literal. The name must not be null, as
// strcmp reads it.
bool has_routine(const std::vector<const SubsystemMap*>& maps, const char* name) {
    // The map pointers are followed without a test, so the list must hold no null pointer. A map
    // with a routine count of 0 is passed over without touching its routine list.
    for (const SubsystemMap* m : maps)
        for (uint32_t i = 0; i < m->routine_count; ++i)
            if (std::strcmp(m->routines[i].name, name) == 0) return true;
    return false;
}

}  // namespace

// Reports codes, not distinct handlers: if op_nop had no routine, it would appear eight times, for
// $00, $36, $37, $8B and $B2 to $B5. An empty list of maps therefore yields all 349 named codes,
// 214 + 81 + 27 + 27. The strings in the result are borrowed from the literals above, so they
// outlive the vector and must not be freed.
std::vector<UnbuiltCode> dispatch_unbuilt_codes(const std::vector<const SubsystemMap*>& maps) {
    std::vector<UnbuiltCode> codes;
    // The test for a null name must stay ahead of has_routine, which would hand it to strcmp; it
    // also keeps codes that have no handler by design out of the report. The entry number is
    // multiplied by the step to get the code back, the reverse of dispatch_handler: entry 32 of
    // the expression table is reported as $40.
    for (const MapWordTable& t : kDispatchTables)
        for (uint32_t n = 0; n < t.count; ++n)
            if (t.handlers[n] && !has_routine(maps, t.handlers[n]))
                codes.push_back(UnbuiltCode{t.name, n * t.code_step, t.handlers[n]});
    return codes;
}
