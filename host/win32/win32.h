// The Windows backend on the Win32 API: the window with its client-area picture
// and system-menu commands, full screen, per-monitor DPI, keyboard and mouse,
// XInput gamepads (loaded at run time), wave-out audio, message boxes, the
// folder picker, the settings folders and the light or dark title bar.
//
// Test hook: with the environment variable DRAVONE64_TEST_LOG=1 every message
// box is written to standard error (as "message box (<kind>): <text>") and
// answered at once (OK, or No for a Yes/No box), the folder picker answers
// "cancelled", and the program notes on standard error when its window opens
// (its client size and the client area's screen position) and how many frames it
// ran and presented before it closed (up to the close, not counting the window
// system's time to remove the window). Nothing then ever waits for a
// person, so the program can run unattended.
#pragma once

// Fills host_platform with the Windows backend.
void win32_install();
// Releases what the backend holds (window, devices, the timer resolution).
void win32_shutdown();
