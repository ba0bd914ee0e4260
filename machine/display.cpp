#include "machine/chips.h"

// The copper and the line renderer: filled in with the display work.
void copper_run_line() {}
void render_line() {}
