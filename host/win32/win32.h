// The Windows backend on the Win32 API: the window with its client-area picture
// and system-menu commands, full screen, per-monitor DPI, keyboard and mouse,
// XInput gamepads (loaded at run time), wave-out audio, message boxes, the
// folder picker, the settings folders, the light or dark title bar, the About
// dialog and the cursor hidden at rest in full screen.
//
// Test hook: with the environment variable DRAVONE64_TEST_LOG=1 every message
// box is written to standard error (as "message box (<kind>): <text>") and
// answered at once (OK, or No for a Yes/No box), the folder picker answers
// "cancelled", and the program notes on standard error when its window opens
// (its client size and the client area's screen position) and how many frames it
// ran and presented before it closed (up to the close, not counting the window
// system's time to remove the window), whether the window's icons loaded,
// each light or dark title bar set, and each time the cursor is hidden or shown; a web address is written there
// ("open address: <url>") instead of opened; the About dialog, which does
// wait for a person (or a test's click), writes where it and its controls lie
// on the screen when it opens, a line when it follows a theme change, and one
// when it closes. Nothing else then
// ever waits for a person, so the program can run unattended.
#pragma once

// Fills host_platform with the Windows backend.
void win32_install();
// Releases what the backend holds (window, devices, the timer resolution).
void win32_shutdown();
// Whether two names of a path name the same file or folder here: alike but for
// case (A-Z by the shell's own rule, other letters by the system's upper-case
// table). win32_install hands it to the machine's folder checks.
bool win32_names_equal(const char* a, const char* b);
