// This layer's part of the program image: every routine range with its
// function, and every cell, structure, template and text with its address and
// start bytes.
#include "game/platform/platform.h"
#include "image/address_map.h"

namespace {

// The copper template: 51 moves and the end, as the game's list starts out.
// Each line is one instruction (register offset, value).
const uint8_t copper_template[] = {
    0x00, 0xE0, 0x00, 0x00,
    0x00, 0xE2, 0x00, 0x00,
    0x00, 0xE4, 0x00, 0x00,
    0x00, 0xE6, 0x00, 0x00,
    0x00, 0xE8, 0x00, 0x00,
    0x00, 0xEA, 0x00, 0x00,
    0x00, 0xEC, 0x00, 0x00,
    0x00, 0xEE, 0x00, 0x00,
    0x00, 0xF0, 0x00, 0x00,
    0x00, 0xF2, 0x00, 0x00,
    0x00, 0x8E, 0x29, 0x81,
    0x00, 0x90, 0xF1, 0xC1,
    0x00, 0x92, 0x00, 0x38,
    0x00, 0x94, 0x00, 0xD0,
    0x01, 0x08, 0x00, 0x00,
    0x01, 0x0A, 0x00, 0x00,
    0x01, 0x00, 0x52, 0x00,
    0x00, 0x9A, 0x80, 0x10,
    0x01, 0x80, 0x00, 0x00,
    0x01, 0x82, 0x0F, 0x00,
    0x01, 0x84, 0x00, 0x00,
    0x01, 0x86, 0x00, 0xF0,
    0x01, 0x88, 0x00, 0x00,
    0x01, 0x8A, 0x00, 0x0F,
    0x01, 0x8C, 0x00, 0x00,
    0x01, 0x8E, 0x0F, 0x00,
    0x01, 0x90, 0x00, 0x00,
    0x01, 0x92, 0x00, 0xF0,
    0x01, 0x94, 0x00, 0x00,
    0x01, 0x96, 0x00, 0x0F,
    0x01, 0x98, 0x00, 0x00,
    0x01, 0x9A, 0x0F, 0x00,
    0x01, 0x9C, 0x00, 0x00,
    0x01, 0x9E, 0x00, 0xF0,
    0x01, 0xA0, 0x00, 0x00,
    0x01, 0xA2, 0x00, 0x0F,
    0x01, 0xA4, 0x00, 0x00,
    0x01, 0xA6, 0x0F, 0x00,
    0x01, 0xA8, 0x00, 0x00,
    0x01, 0xAA, 0x00, 0xF0,
    0x01, 0xAC, 0x00, 0x00,
    0x01, 0xAE, 0x00, 0x0F,
    0x01, 0xB0, 0x00, 0x00,
    0x01, 0xB2, 0x0F, 0x00,
    0x01, 0xB4, 0x00, 0x00,
    0x01, 0xB6, 0x00, 0xF0,
    0x01, 0xB8, 0x00, 0x00,
    0x01, 0xBA, 0x00, 0x0F,
    0x01, 0xBC, 0x00, 0x00,
    0x01, 0xBE, 0x0F, 0x00,
    0xFF, 0xFF, 0xFF, 0xFE,
};
// sys_start_display sizes its copy from these same two constants: 51 instructions of 4 bytes are
// 204 bytes or 102 words, so DBF starts from 101. Positions count as well as size.
// sys_flip_buffers writes ten words from byte 2 in steps of 4, the values of the five plane
// pointer pairs. The palette pointer is the list plus $4A, 18 * 4 + 2, the value of the colour 0
// move, and colour n lies 4 * n further on. An instruction added or dropped before the colours
// would make palette writes hit the wrong words.
static_assert(sizeof(copper_template) == kCopperTemplateEnd - kCopperTemplate);

// Codes of raw keys $00-$5F; 0 gives no code.
const uint8_t keymap[] = {
    0x60, 0x26, 0x20, 0x22, 0x27, 0x28, 0x20, 0x20,  // $00
    0x21, 0x20, 0x20, 0x29, 0x2D, 0x5C, 0x00, 0x30,  // $08
    0x71, 0x77, 0x65, 0x72, 0x74, 0x79, 0x75, 0x69,  // $10
    0x6F, 0x70, 0x00, 0x24, 0x00, 0x31, 0x32, 0x33,  // $18
    0x61, 0x73, 0x64, 0x66, 0x67, 0x68, 0x6A, 0x6B,  // $20
    0x6C, 0x3B, 0x25, 0x0D, 0x00, 0x34, 0x35, 0x36,  // $28
    0x3C, 0x7A, 0x78, 0x63, 0x76, 0x62, 0x6E, 0x6D,  // $30
    0x2C, 0x2E, 0x2F, 0x00, 0x2E, 0x37, 0x38, 0x39,  // $38
    0x20, 0x08, 0x09, 0x0D, 0x0D, 0x1B, 0x7F, 0x00,  // $40
    0x00, 0x00, 0x2D, 0x00, 0xC8, 0xD0, 0xCD, 0xCB,  // $48
    0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xC1, 0xC2,  // $50
    0xC3, 0xC4, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE2,  // $58
};
// The size follows from the matrix: sys_read_key indexes by byte * 8 + bit, and byte 12, the
// qualifiers, branches away before the lookup, so the highest index is 11 * 8 + 7 = 95. Byte 8
// with bit 5 newly set gives 69 ($45) and the code $1B. A shorter table would let high keys read
// whatever follows it. A code of 0 is stored in last_key like any other, so pressing such a key
// also ends the repeat of a key already held, and the first loop of sys_wait_key goes on polling
// past it.
static_assert(sizeof(keymap) == 96);

// NewScreen: 320x200, four planes, view modes 3, custom screen.
const uint8_t new_screen[32] = {
    0x00, 0x00, 0x00, 0x00, 0x01, 0x40, 0x00, 0xC8,  // LeftEdge, TopEdge, Width, Height
    0x00, 0x04, 0x01, 0x00, 0x00, 0x03, 0x00, 0x0F,  // Depth, DetailPen, BlockPen, ViewModes, Type
};

// NewWindow: 320x200, borderless, activated, right-button trap, mouse reports;
// its Screen field (+$1E) is the game_screen cell.
const uint8_t new_window[48] = {
    0x00, 0x00, 0x00, 0x00, 0x01, 0x40, 0x00, 0xC8,  // LeftEdge, TopEdge, Width, Height
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00,              // DetailPen, BlockPen, IDCMPFlags
    0x00, 0x01, 0x1A, 0x00,                          // Flags
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // FirstGadget, CheckMark
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // Title, Screen
    0x00, 0x00, 0x00, 0x00,                          // BitMap
    0x00, 0x96, 0x00, 0x32, 0x01, 0x40, 0x00, 0xC8,  // MinWidth, MinHeight, MaxWidth, MaxHeight
    0x00, 0x0F,                                      // Type
};

// IntuiText of the pen setters: FrontPen 1, IText = console_char.
const uint8_t console_itext[20] = {
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x04, 0x7A, 0xC6, 0x00, 0x00, 0x00, 0x00,
};

// "MAIN.AO" and two zero bytes.
const uint8_t main_file_name[10] = {'M', 'A', 'I', 'N', '.', 'A', 'O', 0, 0, 0};

// The second column is the first address after the range: sys_set_palette ends at $40F80, where
// sys_set_colour begins, and sys_start_display ends at $4072C, where the copper template begins.
// The ends rise from row to row, so a new row belongs at its place by address. sys_decode_joystick
// is listed under the start of its range, $41466, while sys_read_joystick jumps to $41472 inside
// it. That works because the function picks its instruction from cpu.pc, so the address to jump to
// and the address to list are separate constants and must not be swapped.
const MapRoutine routines[] = {
    {kSysProgramEntry, 0x4000C, sys_program_entry, "sys_program_entry"},
    {kOpUnused04, 0x4000E, op_unused_04, "op_unused_04"},
    {kSysStartup, 0x40302, sys_startup, "sys_startup"},
    {kSysOpenKeyboard, 0x40421, sys_open_keyboard, "sys_open_keyboard"},
    {kSysShutdown, 0x4054C, sys_shutdown, "sys_shutdown"},
    {kSysCloseKeyboard, 0x40564, sys_close_keyboard, "sys_close_keyboard"},
    {kSysStartupHook, 0x40566, sys_startup_hook, "sys_startup_hook"},
    {kSysShutdownHook, 0x40568, sys_shutdown_hook, "sys_shutdown_hook"},
    {kSysOpenGameScreen, 0x40682, sys_open_game_screen, "sys_open_game_screen"},
    {kSysStartDisplay, 0x4072C, sys_start_display, "sys_start_display"},
    {kSysCloseGameScreen, 0x4082C, sys_close_game_screen, "sys_close_game_screen"},
    {kSysClearScreen, 0x40850, sys_clear_screen, "sys_clear_screen"},
    {kSysWaitFrame, 0x4085C, sys_wait_frame, "sys_wait_frame"},
    {kSysFlipBuffers, 0x408BE, sys_flip_buffers, "sys_flip_buffers"},
    {kSysCopyPlanes, 0x40906, sys_copy_planes, "sys_copy_planes"},
    {kSysInstallVblank, 0x40A56, sys_install_vblank, "sys_install_vblank"},
    {kSysRemoveVblank, 0x40A94, sys_remove_vblank, "sys_remove_vblank"},
    {kSysVblankServer, 0x40ABC, sys_vblank_server, "sys_vblank_server"},
    {kSysHookSendTriple, 0x40C88, sys_hook_send_triple, "sys_hook_send_triple"},
    {kSysHookReceiveTriple, 0x40C8A, sys_hook_receive_triple, "sys_hook_receive_triple"},
    {kSysMainFileName, 0x40C92, sys_main_file_name, "sys_main_file_name"},
    {kSysScriptLoadedHook, 0x40C9E, sys_script_loaded_hook, "sys_script_loaded_hook"},
    {kSysMachineConstantLarge, 0x40F4C, sys_machine_constant_large, "sys_machine_constant_large"},
    {kSysMachineConstantSmall, 0x40F52, sys_machine_constant_small, "sys_machine_constant_small"},
    {kSysTimeSeed, 0x40F62, sys_time_seed, "sys_time_seed"},
    {kSysPaletteHook, 0x40F64, sys_palette_hook, "sys_palette_hook"},
    {kSysSetPalette, 0x40F80, sys_set_palette, "sys_set_palette"},
    {kSysSetColour, 0x40FE8, sys_set_colour, "sys_set_colour"},
    {kSysPlot, 0x4100E, sys_plot, "sys_plot"},
    {kSysDrawLine, 0x4104A, sys_draw_line, "sys_draw_line"},
    {kSysFillRect, 0x41070, sys_fill_rect, "sys_fill_rect"},
    {kSysOrderCorners, 0x410C2, sys_order_corners, "sys_order_corners"},
    {kSysSetForePen, 0x410EA, sys_set_fore_pen, "sys_set_fore_pen"},
    {kSysSetBackPen, 0x41112, sys_set_back_pen, "sys_set_back_pen"},
    {kSysSetDrawMode, 0x41144, sys_set_draw_mode, "sys_set_draw_mode"},
    {kSysWaitKey, 0x41162, sys_wait_key, "sys_wait_key"},
    {kSysPutChar, 0x4125E, sys_put_char, "sys_put_char"},
    {kSysPutString, 0x4126C, sys_put_string, "sys_put_string"},
    {kSysSetCursor, 0x412A2, sys_set_cursor, "sys_set_cursor"},
    {kSysReadMouse, 0x412DE, sys_read_mouse, "sys_read_mouse"},
    {kSysMouseCounters, 0x41310, sys_mouse_counters, "sys_mouse_counters"},
    {kSysReadKey, 0x413D4, sys_read_key, "sys_read_key"},
    {kSysReadMatrix, 0x41456, sys_read_matrix, "sys_read_matrix"},
    {kSysReadJoystick, 0x41466, sys_read_joystick, "sys_read_joystick"},
    {kSysDecodeJoystickRange, 0x414CE, sys_decode_joystick, "sys_decode_joystick"},
};

// Several sizes and neighbours are fixed by the code. sys_read_key reaches the previous matrix as
// 16 bytes past current_keys, so the two must stay adjacent and 16 bytes long. mouse_counters is
// three words: the last JOY0DAT value, then the two sums at +2 and +4. front_planes and
// back_planes hold the address of a plane table, not of a plane; sys_flip_buffers follows
// front_planes and reads ten words, five addresses, which is why a plane table takes 20 bytes.
// game_screen has no row because it lies within new_window, and a second row would cover the same
// bytes twice.
const MapData data[] = {
    // Texts of the start-up and the names it opens.
    MAP_TEXT(kTextOpenLibFailed, "text_openlib_failed", "erreur openlib"),
    MAP_TEXT(kTextLowMemory0, "text_low_memory_0", "Not enough memory.Please disconnect"),
    MAP_TEXT(kTextLowMemory1, "text_low_memory_1", "the external drive and reboot."),
    MAP_TEXT(kTextDosLibrary, "text_dos_library", "dos.library"),
    MAP_TEXT(kTextGraphicsLibrary, "text_graphics_library", "graphics.library"),
    MAP_TEXT(kTextIntuitionLibrary, "text_intuition_library", "intuition.library"),
    MAP_TEXT(kTextKeyboardDevice, "text_keyboard_device", "keyboard.device"),
    MAP_BYTES(kCopperTemplate, "copper_template", copper_template),
    MAP_BYTES(kMainFileName, "main_file_name", main_file_name),
    // Cells of the data area.
    MAP_CELL(kStartupSp, "startup_sp", 4),
    MAP_CELL(kSavedLevel3Vector, "saved_level3_vector", 4),
    MAP_CELL(kFrontPlanes, "front_planes", 4),
    MAP_CELL(kBackPlanes, "back_planes", 4),
    MAP_CELL(kBackPlaneZero, "back_plane_zero", 4),
    MAP_CELL(kChipBlock, "chip_block", 4),
    MAP_CELL(kHeapStart, "heap_start", 4),
    MAP_CELL(kPlaneBaseA, "plane_base_a", 4),
    MAP_CELL(kPlaneTableA, "plane_table_a", 20),
    MAP_CELL(kExtraPlane, "extra_plane", 4),
    MAP_CELL(kMaskBuffer, "mask_buffer", 4),
    MAP_CELL(kMirrorBuffer, "mirror_buffer", 4),
    MAP_CELL(kCopperList, "copper_list", 4),
    MAP_CELL(kPaletteSlots, "palette_slots", 4),
    MAP_CELL(kInitialFrontPlanes, "initial_front_planes", 4),
    MAP_CELL(kInitialBackPlanes, "initial_back_planes", 4),
    MAP_CELL(kHeapBlock, "heap_block", 4),
    MAP_CELL(kHeapSize, "heap_size", 4),
    MAP_CELL(kDosBase, "dos_base", 4),
    MAP_CELL(kGraphicsBase, "graphics_base", 4),
    MAP_CELL(kIntuitionBase, "intuition_base", 4),
    MAP_CELL(kActiveScreen, "active_screen", 4),
    MAP_CELL(kActiveViewport, "active_viewport", 4),
    MAP_CELL(kPalFlag, "pal_flag", 1),
    MAP_CELL(kGameRastport, "game_rastport", 4),
    MAP_CELL(kGameViewport, "game_viewport", 4),
    MAP_CELL(kPlaneTableB, "plane_table_b", 20),
    MAP_BYTES(kNewScreen, "new_screen", new_screen),
    MAP_CELL(kGameWindow, "game_window", 4),
    MAP_BYTES(kNewWindow, "new_window", new_window),  // holds game_screen at +$1E
    // The reply port ends where the request begins: its last two bytes (the
    // message list's type and pad) would lie under the request, and nothing
    // reads them.
    MAP_CELL(kKeyPort, "key_port", kKeyRequest - kKeyPort),
    MAP_CELL(kKeyRequest, "key_request", 48),
    MAP_CELL(kLastKey, "last_key", 1),
    MAP_CELL(kKeyQualifiers, "key_qualifiers", 1),
    MAP_CELL(kCurrentKeys, "current_keys", 16),
    MAP_CELL(kPreviousKeys, "previous_keys", 16),
    MAP_CELL(kMouseCounters, "mouse_counters", 6),
    MAP_CELL(kTickCount, "tick_count", 2),
    MAP_CELL(kConsoleX, "console_x", 2),
    MAP_CELL(kConsoleY, "console_y", 2),
    MAP_BYTES(kConsoleItext, "console_itext", console_itext),
    MAP_CELL(kConsoleChar, "console_char", 1),
    MAP_BYTES(kKeymap, "keymap", keymap),
    MAP_CELL(kWorkAreaStart, "work_area_start", 4),
    MAP_CELL(kWorkAreaEnd, "work_area_end", 4),
    MAP_CELL(kMachineVariant, "machine_variant", 1),
    MAP_CELL(kSuperStackSave, "super_stack_save", 4),
    MAP_CELL(kVblankByte, "vblank_byte", 1),
    MAP_CELL(kTickFrames, "tick_frames", 1),
    MAP_CELL(kVblankCount, "vblank_count", 1),
};

}  // namespace

// A const object at namespace scope has internal linkage in C++ unless an earlier declaration says
// extern. This line gives platform_map external linkage, so that other source files can link to
// it; the tables themselves stay private to the unnamed namespace and are reached through the map.
// The type here must match the definition exactly.
extern const SubsystemMap platform_map;
// Each table is passed with a count taken from the array itself, so a row can be added or removed
// without a number to update here. The order of the initialisers matters: routines with their
// count first, then data with theirs. Both tables have static storage, so references to them stay
// valid for the whole run of the program.
const SubsystemMap platform_map = {"platform", routines, map_count(routines), data, map_count(data)};
