// The interpreter's built-in functions and its string items: strings saved on
// the value stack, compared and joined, and the postfix functions (sign,
// complement, seeded random numbers, the key, qualifier and joystick readers,
// engine figures, the file test and drive query, and the text functions).
// Their places come from the address plan; functions_map.cpp registers them.
#pragma once
#include <cstdint>

#include "game/address_plan.h"

// ---- The translated routines ----
// A function per row of FUNCTION_ROUTINES in the address plan: the strings
// on the value stack, their comparison and concatenation, and the built-in
// functions.
FUNCTION_ROUTINES(PLAN_DECLARE)
