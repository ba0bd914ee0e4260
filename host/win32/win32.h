// The Windows backend on the Win32 API: the window with its client-area picture
// and system-menu commands, full screen, per-monitor DPI, keyboard and mouse,
// XInput gamepads (loaded at run time), wave-out audio, message boxes, the
// folder picker, the settings folders, the light or dark title bar, the About
// dialog and the cursor hidden at rest in full screen.
//
// Test hook: with the environment variable DRAVONE64_TEST_LOG=1 every message
// box is written to standard error (as "message box (<kind>): <text>") and
// answered at once (OK, or No for a Yes/No box), the folder picker is created
// and answers "cancelled" (or notes that it could not be created), the licence
// box's lines are written when the About dialog opens, the wave-out device
// notes its open and, at its close, its buffers written and played, its resets
// and its headers unprepared, and the program notes on standard error when its window opens
// (its client size and the client area's screen position, and the show
// command it was shown with and the state that gave) and how many frames it
// ran and presented before it closed (up to the close, not counting the window
// system's time to remove the window), whether the window's icons loaded,
// each light or dark title bar set, and each time the cursor is hidden or shown; a web address is written there
// ("open address: <url>") instead of opened; the About dialog, which does
// wait for a person (or a test's click), writes where it and its controls lie
// on the screen when it opens, a line when it follows a theme change, and one
// when it closes. Nothing else then
// ever waits for a person, so the program can run unattended.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <string>

// Fills host_platform with the Windows backend. Answers 0, after a message on
// standard error, when its table lacks a required entry (see
// host_platform_install).
int win32_install();
// Releases what the backend holds (window, devices, the timer resolution).
void win32_shutdown();
// Whether two names of a path name the same file or folder here: alike but for
// case (A-Z by the shell's own rule, other letters by the system's upper-case
// table). win32_install hands it to the machine's folder checks.
bool win32_names_equal(const char* a, const char* b);
// The character a key types in a layout, with Ctrl and Alt left out of the
// keyboard's state that read_state reads: one character, or 0 for none,
// several, a dead key, or a state that cannot be read.
uint32_t win32_layout_character(UINT vk, UINT scan, HKL layout, BOOL(WINAPI* read_state)(PBYTE));
// Where the shared licence text starts on the notices of the libraries that
// only the desktop program links.
constexpr const char* kDesktopLibraryNotices = "Simple DirectMedia Layer (SDL2)";
// The licence text as this program shows it: without those notices.
std::string win32_own_licence(const std::string& text);
// Test hook: writes the settings file's and the saves folder's paths to the
// test log (when it is on).
void win32_note_paths();
