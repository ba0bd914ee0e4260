// The shell's platform layer: everything the shell needs from the operating
// system, as one table of function pointers. The shell's logic calls only these;
// a backend (the SDL2 desktop one, the Win32 one, or the headless one the tests
// drive) fills a table and installs it (host_platform_install) before host_main
// runs.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

// Message box kinds; every box has the caption "Dravone 64rov".
enum HostBoxKind : int32_t {
    kBoxOkWarning = 0,
    kBoxOkInformation = 1,
    kBoxOkError = 2,
    kBoxYesNoWarning = 3,
};

// Answers of a message box: OK and Yes are 1; No and closing the box are 0.
constexpr int32_t kBoxYes = 1;
constexpr int32_t kBoxNo = 0;

// Results of the folder picker.
enum HostPickResult : int32_t {
    kPickChosen = 1,       // a folder was chosen
    kPickCancelled = 0,    // cancelled, failed, or no file-system path
    kPickUnavailable = -1, // there is no folder picker on this system
};

enum HostEventKind : int32_t {
    kEventNone = 0,
    kEventClose,        // the user asked to close the window (close box, window manager)
    kEventKey,          // a key went down or up
    kEventMouseMove,    // x, y in client pixels; buttons as now held
    kEventMouseButton,  // x, y, buttons after the change; button = the one that changed
    kEventMouseWheel,   // wheel: positive away from the user
    kEventResized,      // the client area has a new size (x = width, y = height)
    kEventMoved,        // the window moved (x, y = outer position)
    kEventMinimized,
    kEventMaximized,
    kEventRestored,
    kEventFocusLost,    // the window lost the keyboard focus or was deactivated
    kEventExpose,       // the window needs to be drawn again
    kEventThemeChanged, // the desktop's light or dark choice may have changed
};

// Mouse buttons, as the shell and the machine take them.
constexpr uint32_t kMouseLeft = 1;
constexpr uint32_t kMouseRight = 2;

struct HostEvent {
    int32_t kind;
    // Keys: the PC set-1 scan-code index (8-bit code, plus 0x100 for an extended
    // key), 0 when the key has none. `pause` marks the Pause key.
    uint32_t scan_index;
    int32_t pressed;
    int32_t repeat;  // an auto-repeat of a key already down
    int32_t alt;     // Alt was held
    int32_t pause;
    int32_t x, y;
    uint32_t buttons;
    uint32_t button;
    int32_t wheel;
};

struct HostRect {
    int32_t x, y, w, h;
};

// Gamepad state in XInput's shape: button bits (D-pad up 0x0001, down 0x0002,
// left 0x0004, right 0x0008, A 0x1000, B 0x2000) and the left stick, y up positive.
struct PadState {
    uint16_t buttons;
    int16_t stick_x;
    int16_t stick_y;
};

// One audio buffer of 512 stereo frames. `done` is set by the backend once the
// buffer has played (or when it is handed back unplayed); the shell writes a
// buffer only while its done flag is set.
constexpr uint32_t kAudioBufferFrames = 512;
struct AudioBuffer {
    int16_t samples[kAudioBufferFrames * 2];
    std::atomic<uint32_t> done;
};

// The backend's table. Its entries are grouped by concern: time, the program's
// folders and its end, boxes, the window, input, audio and the theme. Each one
// is marked:
//   required            the shell calls it without looking; it must be set.
//   required with X     it must be set when X is, and is never called without X.
//   optional            it may be left unset (null), and the shell does without,
//                       as its comment says.
//   setting             a value, not a function; it has a default.
// host_platform_install refuses a table that lacks a required entry.
struct HostPlatform {
    // --- Time ---
    // A high-resolution counter, its frequency, and a millisecond tick.
    int64_t (*counter_now)();        // required
    int64_t (*counter_frequency)();  // required
    uint32_t (*tick_ms)();           // required
    // Sleeps until an event is waiting, an audio buffer has finished playing,
    // or timeout_ms has passed; a negative timeout waits for an event alone.
    void (*wait)(int32_t timeout_ms);  // required

    // --- The program's folders and its end ---
    // The folder of the executable, and the user's configuration folder
    // ($XDG_CONFIG_HOME, else ~/.config). Empty when unknown (never a guess such
    // as the current folder). Without config_home there is no such folder.
    std::string (*exe_folder)();   // required
    std::string (*config_home)();  // optional
    // 1 once the program has been asked to end from outside (SIGTERM, SIGINT).
    // The backend also reports it once as a kEventClose, so a running program
    // closes its window in order (settings saved). Without it the program is
    // never asked.
    int32_t (*quit_signalled)();  // optional

    // --- Boxes ---
    // A modal message box; `owned` when the window exists, `dark` for the dark
    // theme's colours. Answers kBoxYes or kBoxNo. A box still open when the
    // program is asked to end (see quit_signalled) closes and answers kBoxNo.
    int32_t (*message_box)(const char* text, int32_t kind, int32_t owned, int32_t dark);  // required
    // The folder picker with its title; fills `folder` when one is chosen. A
    // picker still open when the program is asked to end closes as cancelled.
    int32_t (*pick_folder)(const char* title, std::string* folder);  // required
    // 0 when the system has no folder picker to show, so that the shell can
    // say so at once instead of promising one. Without it there is one.
    int32_t (*folder_picker_available)() = nullptr;  // optional

    // --- The window ---
    // Monitors: the primary work area; whether a rectangle touches a monitor;
    // the bounds of the monitor nearest to the window.
    int32_t (*work_area)(HostRect* area);       // required
    int32_t (*rect_on_monitor)(HostRect outer);  // required
    int32_t (*window_monitor)(HostRect* bounds);  // required
    // The window. `client` is the client rectangle (x, y its outer position).
    int32_t (*window_create)(const char* title, HostRect client);  // required
    void (*window_destroy)();                                      // required
    void (*window_show)(int32_t maximized);                        // required
    void (*window_client_size)(int32_t* w, int32_t* h);            // required
    // Outer frame sizes around the client (left+right, top+bottom).
    void (*window_frame)(int32_t* w, int32_t* h);  // required
    // The restored (normal) client rectangle and whether the window is maximized.
    int32_t (*window_placement)(HostRect* normal, int32_t* maximized);  // required
    void (*window_set_placement)(HostRect normal, int32_t maximized);  // required
    // Switches full screen on or off; answers 1 when the switch was made.
    int32_t (*window_set_fullscreen)(int32_t on);                          // required
    void (*window_present)(const uint32_t* pixels, int32_t w, int32_t h);  // required
    // The window's own pixels (0x00RRGGBB, top row first, rows of exactly w
    // pixels) when the backend has such a surface of the client's size w x h,
    // for the shell to draw its image straight into; nullptr when it has none
    // now. What was drawn there last stays until it is drawn over; the pointer
    // holds until the next call. window_present_surface shows it. A backend
    // without a surface leaves both unset, and the shell draws into an output
    // buffer of its own, which window_present shows.
    uint32_t* (*window_surface)(int32_t w, int32_t h) = nullptr;  // optional
    void (*window_present_surface)() = nullptr;                  // required with window_surface
    void (*window_set_title_dark)(int32_t dark);                 // required
    void (*set_cursor_visible)(int32_t visible);                 // required
    // 1 when the window has the system's own menu, which the backend fills with
    // the program's commands (and answers through host_menu_command): the right
    // mouse button then goes to the game, and the shell draws no menu of its own.
    int32_t system_menu = 0;  // setting
    // 1 when the backend calls host_cursor_timer from a timer of its own (every
    // 500 ms while the window exists); the shell's loop then leaves it out.
    int32_t own_cursor_timer;  // setting (0)

    // --- Input ---
    // The next event (of the window, the keys and the mouse); 0 when none is
    // waiting.
    int32_t (*poll_event)(HostEvent* event);  // required
    void (*set_mouse_capture)(int32_t on);    // required
    // The character a key types in the active layout, without modifiers: one
    // character, or 0 for none, several or a dead key. Without it a key is
    // placed by its scan code alone, and the menu's letters choose nothing.
    uint32_t (*key_character)(uint32_t scan_index);  // optional
    // Gamepads: whether gamepad support loaded at all, and the state of slot
    // 0-3 (0 = success, else the pad is not there). Without pad_load there are
    // no gamepads.
    int32_t (*pad_load)();                                // optional
    int32_t (*pad_get_state)(int32_t slot, PadState* state);  // required with pad_load

    // --- Audio ---
    // 48 kHz, 16-bit stereo. open answers 0 on failure; without it there is no
    // sound, and the others are never called. write queues one buffer (its done
    // flag already clear) and answers 0 when the device refused it. lost answers
    // 1 once the device has gone away; the shell then closes it and calls open
    // again every few seconds. A device that merely stops taking buffers is not
    // lost: the shell keeps it open and watches it.
    int32_t (*audio_open)();                     // optional
    int32_t (*audio_write)(AudioBuffer* buffer);  // required with audio_open
    void (*audio_pause)();                       // required with audio_open
    void (*audio_restart)();                     // required with audio_open
    void (*audio_reset)();  // required with audio_open; stops playing and marks every queued buffer done
    void (*audio_close)();                       // required with audio_open
    int32_t (*audio_lost)();                     // required with audio_open
    // Why the last open failed, in the system's words, for a line on stderr.
    const char* (*audio_failure)() = nullptr;  // optional
    // 1 once the backend opens no device again (a close it gave up on left the
    // old one behind): the shell stops trying.
    int32_t (*audio_given_up)() = nullptr;  // optional
    // A frame runs while at most this many buffers wait to be played. With the
    // device's queue as the only buffer five are kept; a backend whose sound
    // server keeps a buffer of its own behind the queue keeps fewer, so that
    // the sound's whole latency stays short.
    int32_t audio_buffers_ahead = 5;  // setting
    // 1 while the device is asking for more than its queue holds. With it, a
    // frame runs only then (besides the limit above), so that its sound goes to
    // the device as late as it can and waits in the queue as little as it can;
    // the backend wakes the wait when the device asks.
    int32_t (*audio_wanted)() = nullptr;  // optional

    // --- The theme ---
    // The desktop's light or dark choice (1 = dark), as last read: answers at
    // once (it may read the desktop's setting in the background, and then
    // reports a kEventThemeChanged when the answer is there). Without it the
    // theme is light.
    int32_t (*theme_dark)();  // optional
    // Opens a web address. Without it the About box's address opens nothing.
    void (*open_url)(const char* url);  // optional
    // The system's own modal About dialog, run from the template the shell has
    // built (dialog_template, with about_licence_text for its licence box);
    // returns when the dialog has closed. Without one the shell draws its own
    // About box into the window.
    void (*about_dialog)();  // optional
};

// The backend in use; set by host_platform_install before host_main.
extern HostPlatform host_platform;

// The first required entry that `table` lacks (its name), or nullptr when it
// has them all.
const char* host_platform_missing(const HostPlatform& table);
// Makes `table` the backend in use. A table that lacks a required entry is
// refused: host_platform stays as it was, a message naming the entry goes to
// standard error, and the answer is 0. Otherwise the answer is 1.
int32_t host_platform_install(const HostPlatform& table);
