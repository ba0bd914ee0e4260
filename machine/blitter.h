// The blitter's general area loop, for the tests of its fast paths.
#pragma once

// The blit that a BLTSIZE write starts (blitter_run in chips.h), carried out
// without the fast paths: every area blit through the general loop, which masks
// each address and handles fill and any minterm. blitter_run's fast paths must
// leave memory and every register exactly as this does.
void blitter_run_general();
