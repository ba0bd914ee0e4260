// The instruction starts of the translated routines, sorted by PC: the table
// that instruction_table writes at build time from the preprocessed game
// sources, for tools/pc_name and its tests. Empty (a count of 0) in a cross
// build and with a compiler other than g++ or clang.
#pragma once
#include <cstdint>

#include "image/pc_names.h"

extern const InstructionStart kInstructionStarts[];
extern const uint32_t kInstructionStartCount;
