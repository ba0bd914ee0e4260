// The interpreter's built-in functions and its string items: strings saved on
// the value stack, compared and joined, and the postfix functions (sign,
// complement, seeded random numbers, the key, qualifier and joystick readers,
// engine figures, the file test and drive query, and the text functions).
// Their places come from the address plan; functions_map.cpp registers them.
#pragma once
#include <cstdint>

#include "game/address_plan.h"

// ---- Strings on the value stack, comparison and concatenation ----
void vm_push_string();
void vm_pop_string();
void vm_push_left_string();
void vm_pop_left_string();
void vm_string_compare();
void ex_concat();
void ex_str_eq();
void ex_str_ne();
void ex_str_le();
void ex_str_ge();
void ex_str_lt();
void ex_str_gt();
void ex_push_string();
void ex_pop_string();

// ---- Built-in functions ----
void ex_sgn();
void ex_not();
void ex_inkey();
void ex_nop();
void ex_joystick();
void ex_rnd_seeded();
void ex_qualifiers();
void ex_system_info();
void ex_machine_constant_large();
void ex_wait_key();
void ex_left();
void ex_right();
void ex_mid();
void ex_len();
void ex_asc();
void ex_str();
void ex_val();
void ex_file_exists();
void ex_chr();
void ex_drive_query();
void ex_spare_byte();
void ex_machine_constant_small();
void op_unused_d4();
