// The host shell: start-up, settings, the game-folder search, the idle loop and
// its pacing, audio output, the window with its menu and full screen, output
// layout and scaling, the CRT scanline filter, input mapping, theme and About.
// Portable logic; everything that needs the operating system goes through
// host_platform (host/platform.h). State lives in single global variables.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "host/platform.h"

// ---- Start-up and the shell's globals ------------------------------------------

constexpr const char* kProgramTitle = "Dravone 64rov";
constexpr int64_t kFrameCycles = 142102;     // CPU cycles of one PAL frame
constexpr int64_t kCpuClockHz = 7093790;

// Hands the program image to the machine before the reset; answers false with a
// message when it cannot.
using HostInstallFn = bool (*)(std::string* message);

// Runs the whole program: start-up, the event loop, shutdown. Answers the exit code.
int host_main(int argc, char** argv, HostInstallFn install);

extern std::string exe_folder;
extern std::string settings_path;
extern std::string saves_path;
extern int32_t modal_depth;
extern int32_t minimized;
extern uint8_t stopped;
extern int64_t qpc_frequency;
extern int64_t frame_deadline;
extern uint32_t start_ms;  // the millisecond tick at the start, for the times in the log lines
extern int32_t window_open;     // the one window exists
extern int32_t quit_requested;  // the window has been destroyed: leave the loop
extern int32_t close_pending;   // a close has been posted to the window

// Resets every global of the shell to its start-up value (used before each run).
void host_reset_state();

// A text made safe for a message box: invalid UTF-8 bytes become '?', and the
// text is cut to at most max_bytes on a character boundary.
std::string host_box_text(const char* text, uint32_t max_bytes);
// A box's text with line breaks put in so that no line holds more than
// `columns` characters (UTF-8 characters, not bytes, a combining mark counted
// with the letter it is drawn on and never parted from it): a line breaks
// before a space (the spaces there give way to the break, and never make a
// line of their own) or after a path's separator ('/' or '\\') inside a word,
// at the last such place that fits. An option and the value it is given with
// ("--data FOLDER") part only where nothing else fits; a word with no place
// is cut at the width, as the last resort that keeps the box on the screen.
// The line breaks and blank lines already there are kept; nothing else
// changes but for spaces that cannot fit at a line's start.
std::string host_wrap_box_text(const std::string& text, uint32_t columns);
// The width of a box's line in characters on a screen `usable_width` pixels
// wide (0 or less when it is not known: kBoxUnknownScreenWidth is taken), with
// `character_width` pixels a character and `margin` pixels of the screen left
// to the box's frame and padding; never more than kBoxMaxColumns (a
// comfortable line to read) and never fewer than kBoxMinColumns.
constexpr uint32_t kBoxMaxColumns = 90;
constexpr uint32_t kBoxMinColumns = 20;
constexpr int32_t kBoxUnknownScreenWidth = 800;
uint32_t host_box_columns(int32_t usable_width, int32_t character_width, int32_t margin);
// A message box in the current theme; `owned` when the window should own it.
int32_t host_message(const std::string& text, int32_t kind, int32_t owned);
// Whether the program has been asked to end from outside (SIGTERM, SIGINT).
int32_t host_quit_signalled();
// The lines the stop box adds below the game's message after a fatal error:
// the game file the dos layer last failed to open, read or write, and what the
// code of a stop through the game's error trap means. Empty when none applies.
std::string host_stop_notes();
// Checks, after the reset, that the MAIN.CO the game will read holds all that
// its own header says it does; answers 0 with the text of a box when it does not.
int32_t host_check_main_file(std::string* message);

// ---- Command line and settings ---------------------------------------------------

struct Settings {
    char data[1024];
    int32_t window_x, window_y, window_w, window_h;
    int32_t maximized;
    int32_t fullscreen;
    int32_t fit;
    int32_t aspect_4_3;
    int32_t crt;
};
extern Settings settings;
extern int32_t kept_aspect;
extern int32_t kept_crt;

struct HostOptions {
    int32_t has_data;
    std::string data;
    int32_t aspect;  // -1 = not given
    int32_t crt;     // -1 = not given
};

// Decimal integer of a text as the C library reads it (leading white space, a
// sign, digits up to the first non-digit; 0 when there are none), saturating at
// the 32-bit limits instead of overflowing.
int32_t host_parse_int(const char* text);
void host_parse_options(int argc, char** argv, HostOptions* options);
// Sets settings_path and saves_path: beside the executable when that folder is
// known and writable, else in "Dravone 64rov" under the configuration folder;
// both are left empty when neither is known (nothing is then read or written).
void host_locate_settings();
// Set by host_check_saves when the settings or the game's saves cannot be kept,
// or a saved file cannot be opened as the game opens it: the text of the warning.
extern std::string settings_unwritable;
// Moves saves_path to the configuration folder when it lies in the game folder.
void host_keep_saves_apart(const std::string& game_folder);
// Once saves_path is settled (after host_keep_saves_apart): tries whether the
// game can create files in the saves folder and open every file already in it
// for reading and writing (each closed again unchanged), and sets
// settings_unwritable with what host_locate_settings found.
void host_check_saves();
void host_read_settings(const HostOptions& options);
// Reads one settings file into `settings` (zeroed first); no overrides.
void host_read_settings_file(const std::string& path);
// Captures the window geometry (when the window exists) and writes the file.
void host_write_settings();
// Writes the settings file through a temporary file and a rename; answers 1 on success.
int32_t host_write_settings_file(const std::string& path);

// ---- Game folder search -----------------------------------------------------------

constexpr uint32_t kMaxFolderBytes = 1023;  // what the machine can hold
// Answers 1 and fills `result` when the folder, its "data" subfolder or its
// "Dravone/data" subfolder holds the game.
int32_t host_probe_game_folder(const std::string& folder, std::string* result);
// The whole search with its boxes and the picker; answers 1 with the folder, or 0
// when the program must end with exit code 1.
int32_t host_find_game_folder(const HostOptions& options, std::string* folder);
// Whether two names of a path are equal when the letters A-Z and a-z are taken
// alike (every other byte exactly): for the folder checks of a system whose
// file names ignore case.
bool host_ascii_names_equal(const char* a, const char* b);
// A path made from a UTF-8 text, and a path's UTF-8 text: the shell's folder
// names are UTF-8 on every system, whatever encoding the C++ library takes a
// plain string in (a text that is not valid UTF-8 is taken as it is).
std::filesystem::path host_utf8_path(const std::string& text);
std::string host_path_text(const std::filesystem::path& path);
// A name in a folder, joined with this system's own separator ('\\' on Windows,
// '/' elsewhere); on Windows a folder that already ends in one gets no second one.
std::string host_join_path(const std::string& folder, const std::string& name);

// ---- Idle loop, pacing, frame hand-over ------------------------------------------

extern uint64_t frames_run;  // emulated frames completed since start-up
void host_idle_tick();
void host_idle_wait();
int32_t host_run_frame();

// ---- Audio output --------------------------------------------------------------------

constexpr int32_t kAudioBuffers = 12;
constexpr uint32_t kStagingFrames = 16384;
struct AudioOut {
    int32_t open;
    // The device plays: the frames' sound goes to it and its queue paces them.
    // Clear after the open and after a stall, while it is only watched.
    int32_t playing;
    AudioBuffer buffers[kAudioBuffers];
    int16_t staging[kStagingFrames * 2];
    uint64_t staged_frames;
    uint8_t paused;
    uint32_t in_flight;          // bit i: buffer i was written and not yet seen finished
    int32_t taken;               // buffers a watched device has taken since it last stood still
    uint32_t last_progress_ms;   // tick of the last buffer seen finishing (or of the open)
    uint32_t last_check_ms;      // tick of the last look
    int32_t lost;                // the device went away: it is opened again from time to time
    uint32_t lost_ms;            // tick of the loss or of the last try to open it again
    int32_t silent;              // a line said the sound has not started (1) or stopped (2)
    // After an open, until the device plays or is found not to have started:
    // the frames' own sound goes to it (paced by the clock), so that a device
    // that plays from the start plays it from its first buffers.
    int32_t starting;
    int32_t sound_written;       // the frames' own sound has gone to the device since its open
    uint32_t fade_frames;        // frames of the next sound still to be faded in
    // Figures for a test log: frames pulled from the machine, and the seconds
    // each frame was held in staging for a later hand-over (the start of a block
    // whose rest the next frame brings), summed over the frames.
    uint64_t pulled_frames;
    double held_frame_seconds;
    int64_t last_hand_over;  // counter at the last hand-over, 0 before the first
};
extern AudioOut audio_out;

void host_audio_open();
void host_audio_close();
int32_t host_audio_queued();
void host_audio_pause();    // when open and not paused: pause
void host_audio_restart();  // when open and paused: restart
void host_audio_hand_over();
// Where the hand-over takes the frames from: the machine's audio ring.
extern uint32_t (*host_audio_source)(int16_t* destination, uint32_t max_frames);
// Looked at before each tick's frames: a playing device that has taken nothing
// for a while, or one that has gone away, hands the pacing to the clock; a
// watched device that takes its buffer plays again; a lost one is opened again
// every few seconds. Writes a line on stderr when the sound stops and when it
// plays again.
void host_audio_watchdog();

// ---- Window, menu, full screen ---------------------------------------------------

enum MenuCommand : int32_t {
    kMenuFullscreen = 16,
    kMenuInteger = 32,
    kMenuFit = 48,
    kMenuAspect = 64,
    kMenuCrt = 80,
    kMenuAbout = 96,
    kMenuClose = 0xF060,
};

struct MenuItem {
    int32_t id;         // 0 = separator
    const char* text;   // '&' marks the access letter; '\t' starts the shortcut text
};
constexpr int32_t kMenuItemCount = 10;
extern const MenuItem menu_items[kMenuItemCount];

struct PopupMenu {
    int32_t open;
    int32_t x, y;     // top-left corner in client pixels
    int32_t hover;    // index into menu_items, -1 = none
};
extern PopupMenu popup_menu;

extern int32_t fullscreen_on;
extern HostRect saved_placement;
extern int32_t saved_maximized;
extern uint32_t last_mouse_move;
extern int32_t cursor_hidden;

// Initial client size: the saved size when it is at least 320 x 200 (clamped so
// that the window with its frame fits the work area), else the largest factor
// of 6-2 filling at most 85% of the work area.
void host_initial_client_size(const HostRect& work, int32_t frame_w, int32_t frame_h, int32_t* w, int32_t* h);
// Creates and shows the window; answers 0 when it cannot be created.
int32_t host_create_window();
void host_set_fullscreen(int32_t on);
void host_menu_command(int32_t id);
// Whether a menu item is checked (check and radio items).
int32_t host_menu_checked(int32_t id);
void host_redraw();
void host_handle_event(const HostEvent& event);
void host_close_window();
void host_cursor_timer();
void host_menu_open_at(int32_t x, int32_t y);
void host_menu_close();
// The item of the open menu under a client position, -1 when none.
int32_t host_menu_item_at(int32_t x, int32_t y);

// ---- Output layout and scaling ---------------------------------------------------

struct OutputLayout {
    int32_t client_w, client_h;
    int32_t src_w, src_h;
    int32_t x_off, y_off;
    int32_t dst_w, dst_h;
};
extern OutputLayout output_layout;
extern uint32_t* output_buffer;
extern int32_t output_w, output_h;

void layout_compute(OutputLayout* layout, int32_t client_w, int32_t client_h, int32_t src_w,
                    int32_t src_h, int32_t fit, int32_t aspect_4_3);
void video_scale_nearest(const OutputLayout& layout, const uint32_t* src, uint32_t* out);
struct ScanlineTables;
// The scaling with the scanline filter in the same pass (`crt`: tables built
// for this layout, or nullptr for none); the borders are cleared only with
// `borders` (they are known to be black already otherwise). With `row_writes`
// (the machine's count at which each source row last changed), only the rows
// of source rows changed after `since` are drawn: the others are as drawn then.
// Answers 0 when the column map could not be allocated, and nothing was drawn.
int32_t video_render(const OutputLayout& layout, const uint32_t* src, uint32_t* out, const ScanlineTables* crt,
                     int32_t borders, const uint64_t* row_writes, uint64_t since);
// Builds the image for the window, into the backend's surface when it has one
// (output_buffer is then released), else into output_buffer.
void host_render_output();
// The idle tick's draw: renders and shows the image unless neither the picture
// nor anything else it shows has changed since it was last shown.
void host_show_frame();
// Where the last image was built: the backend's surface, nullptr for output_buffer.
extern uint32_t* output_surface;
void host_release_output();

// ---- CRT scanline filter ------------------------------------------------------------

struct ScanlineTables {
    int32_t valid;
    OutputLayout layout;
    int32_t src_w, src_h;
    uint8_t* row_weights;
    int32_t alternating;
    int32_t ref_height;
};
extern ScanlineTables scanline_tables;
extern uint16_t srgb_to_linear[256];
extern uint8_t linear_to_srgb[65536];
extern uint32_t scanline_gain[256][256];

int32_t scanline_tables_match(const ScanlineTables& tables, const OutputLayout& layout, int32_t ref_height);
void scanline_build_tables(ScanlineTables* tables, const OutputLayout& layout, int32_t src_w,
                           int32_t src_h, int32_t ref_height);
void scanline_apply(const ScanlineTables& tables, uint32_t* out);
// One pixel through the filter, with the gain row of its picture row.
inline uint32_t scanline_shade(uint32_t pixel, const uint32_t* gain) {
    uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    uint32_t m = r > g ? r : g;
    if (b > m) m = b;
    uint64_t k = gain[m];
    auto channel = [k](uint32_t c) {
        uint64_t v = (static_cast<uint64_t>(srgb_to_linear[c]) * k) >> 16;
        return static_cast<uint32_t>(linear_to_srgb[v > 65535 ? 65535 : v]);
    };
    return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}
void scanline_free_tables(ScanlineTables* tables);
// Builds the three global tables once.
void scanline_build_global_tables();

// ---- Keyboard, mouse and gamepad ---------------------------------------------------

extern uint8_t scancode_map[512];
extern uint8_t key_state[512];
extern uint8_t key_joy_state[512];
extern uint32_t key_joy_bits;
extern uint32_t pad_joy_bits;
extern int32_t pad_index;
extern uint32_t pad_last_try;
extern int32_t pad_loaded;
extern uint32_t mouse_buttons;

struct KeyPair {
    uint32_t scan_index;
    uint8_t raw_key;
};
constexpr int32_t kKeyPairs = 95;
extern const KeyPair key_table[kKeyPairs];

void host_build_key_map();
uint32_t host_key_joystick_bits(uint32_t scan_index);
void host_key_event(const HostEvent& event);
void host_key_release(const HostEvent& event);
void host_release_all_input();
void host_mouse_event(int32_t x, int32_t y);
void host_pad_load();
void host_pad_poll();
uint32_t host_pad_decode(const PadState& state);

// ---- Theme and About -----------------------------------------------------------------

extern int32_t dark_mode;
extern int32_t about_dark;
extern int32_t about_open;
extern uint16_t dialog_template[1024];
extern uint64_t template_words;

constexpr const char* kProjectUrl = "https://dravone64rov.example.org/";

// The desktop's colour-scheme choice: the colour-scheme setting when it states
// a preference ('prefer-dark' or 'prefer-light'); else (no setting, 'default',
// anything unknown) dark when the GTK theme names a dark variant.
int32_t host_theme_from_desktop(const char* color_scheme, const char* gtk_theme);
void host_apply_dark_mode(int32_t refresh);
void host_about_build_template();
void host_dialog_add_item(uint32_t style, int16_t x, int16_t y, int16_t w, int16_t h, uint16_t id,
                          uint16_t class_atom, const char* text);
void host_about_run();
extern const char* const about_licence_text;

// Where the About box and its parts lie in the output image as it is now sized.
struct AboutLayout {
    HostRect dialog;      // the whole box, caption and border included
    HostRect caption;
    HostRect ok;
    HostRect link;
    HostRect licence;     // the licence box
    HostRect scroll_bar;  // its vertical scroll bar, arrows included
    HostRect track;       // the bar between the arrows
    HostRect thumb;
    int32_t scroll;       // the first licence line shown
    int32_t max_scroll;
    int32_t rows;         // licence lines shown at once
};
void host_about_layout(AboutLayout* layout);

// ---- Drawing into the output image (menu and About) -------------------------------

// Draws a text with the built-in 5x7 font at a pixel scale; answers the width drawn.
int32_t host_draw_text(uint32_t* out, int32_t out_w, int32_t out_h, int32_t x, int32_t y,
                       const char* text, uint32_t colour, int32_t scale);
int32_t host_text_width(const char* text, int32_t scale);
void host_fill_rect(uint32_t* out, int32_t out_w, int32_t out_h, int32_t x, int32_t y, int32_t w,
                    int32_t h, uint32_t colour);
void host_draw_menu(uint32_t* out, int32_t out_w, int32_t out_h);
void host_draw_about(uint32_t* out, int32_t out_w, int32_t out_h);

// ---- Desktop key codes -------------------------------------------------------------

// The PC set-1 scan-code index (0x100 for an extended key) of a USB HID keyboard
// usage (the numbering SDL's scan codes follow); 0 when the key has none. The
// Pause key has no index of its own: the backend marks it separately.
uint32_t host_usb_to_scan_index(uint32_t usb_usage);
// The reverse: the USB usage of a scan index, 0 when none.
uint32_t host_scan_index_to_usb(uint32_t scan_index);
