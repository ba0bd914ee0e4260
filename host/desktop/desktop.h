// The desktop backend on SDL2: window, presenting, keyboard, mouse, game
// controllers, audio, message boxes, the folder picker and the theme.
//
// Test hook: with the environment variable DRAVONE64_TEST_LOG=1 every message
// box is written to standard error (as "message box (<kind>): <text>") and
// answered at once (OK, or No for a Yes/No box), the folder picker answers
// "cancelled", and the program notes on standard error when its window opens
// and how many frames it presented before it closed, with how long it waited for
// a processor and for the display meanwhile. Nothing then ever waits for
// a person, so the program can run unattended under a virtual display.
#pragma once

// Fills host_platform with the desktop backend. Takes the program's arguments:
// the program runs itself again to show a message box, and in that role shows
// the box and exits here. Answers 0, after a message on standard error, when
// there is no display to show the window on: SDL's video cannot start, or it
// found only a driver that shows nothing ("offscreen", "dummy") without
// SDL_VIDEODRIVER naming it; or when its table lacks a required entry (see
// host_platform_install).
int desktop_install(int argc, char** argv);
// Releases what the backend holds (windows, devices, SDL itself).
void desktop_shutdown();
