// What lies at a PC of the program image, by the image's maps: the routine
// whose range covers it, the data item or word table it lies in, or the
// routines on either side of a gap; with a table of the routines' instruction
// starts also the instruction that holds it and the part function it lies in.
// And the free room of the translated range. For reading the PCs that a stopped
// run's message gives, and for placing new code (tools/pc_name.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image/address_map.h"

// An instruction start of a translated routine: its PC, the function whose
// switch labels it (the routine's own, or a part that the routine's range hands
// the PC to) and the instruction as the source writes it beside the label
// ("MOVE.W $4800C,D3"; empty where the source does not).
struct InstructionStart {
    uint32_t pc;
    const char* function;
    const char* text;
};

// A table of instruction starts sorted by PC (tools/instructions/ writes the
// game's); none by default.
struct InstructionStarts {
    const InstructionStart* starts = nullptr;
    uint32_t count = 0;
};

// The 68000's longest instruction, in bytes: a PC further than this past an
// instruction's start is not inside it.
constexpr uint32_t kLongestInstruction = 10;

// The length of the instruction at a start where its text gives it (RTS, RTE,
// ILLEGAL and BRA.S are 2 bytes, BRA.W 4: the forms that end most routines),
// else kLongestInstruction, with *exact false.
uint32_t image_instruction_length(const InstructionStart& start, bool* exact);

struct PcPlace {
    uint32_t pc = 0;                            // the PC as the 68000 reads it: bits 24-31 ignored
    const MapRoutine* routine = nullptr;        // the routine whose range covers pc
    const SubsystemMap* routine_map = nullptr;
    const char* data = nullptr;                 // the data item or word table pc lies in
    uint32_t data_first = 0, data_end = 0;
    const SubsystemMap* data_map = nullptr;
    const MapRoutine* before = nullptr;         // with no routine: the nearest one below pc
    const MapRoutine* after = nullptr;          // and above it
    // With instruction starts, in a routine's range: the last start at or
    // below pc, and the next start of the range (or the range's end).
    const InstructionStart* instruction = nullptr;
    uint32_t next_start = 0;
};

PcPlace image_find_pc(const std::vector<const SubsystemMap*>& maps, uint32_t pc, InstructionStarts starts = {});

// One line: the PC, then the routine and the offset into it with the range and
// the map ("$04784E  draw_blit_masked+$1E  $047830-$0478A0  drawing"), the data
// item or word table, or where the PC lies instead (a gap between two routines,
// the OS area, outside the image); an odd PC is said to be one. With
// instruction starts, a PC in a part function names the part ("in the part
// blit_setup_middle") and a PC that is no instruction start says which
// instruction holds it ("inside the instruction at $043F3E (MOVE.W ...)"), or
// that none does. An instruction whose length its text does not give is taken
// to reach the next start of the range, or kLongestInstruction bytes when that
// lies further.
std::string image_describe_pc(const std::vector<const SubsystemMap*>& maps, uint32_t pc, InstructionStarts starts = {});

// A stretch of the translated range that no routine's range and no data item
// holds, with what lies just below and just above it (a routine or a data
// item, and its map; none at the range's ends).
struct FreeRoom {
    uint32_t first, end;
    const char* below = nullptr;
    const SubsystemMap* below_map = nullptr;
    const char* above = nullptr;
    const SubsystemMap* above_map = nullptr;
};

// The free room of the translated range ($040008-$04ACFE), in address order.
std::vector<FreeRoom> image_free_room(const std::vector<const SubsystemMap*>& maps);

// A stretch inside a routine's range that no instruction covers and no data
// item holds: behind the range's last instruction, between two instructions
// or before the first. Where the length of the instruction below is not known
// the stretch is counted from kLongestInstruction past its start, so that it
// is room for certain.
struct RangeRoom {
    uint32_t first, end;
    const MapRoutine* routine;
    const SubsystemMap* map;
    const InstructionStart* below;  // the instruction below the stretch; none before the first
};

// The room inside the routines' ranges, in address order; none without
// instruction starts.
std::vector<RangeRoom> image_range_room(const std::vector<const SubsystemMap*>& maps, InstructionStarts starts);

// The free room as pc_name --free prints it: the stretches between the
// ranges and data items, each under the map of what lies below it, then with
// instruction starts the room inside the ranges, under the routines' maps;
// each part with its totals.
std::string image_describe_free_room(const std::vector<const SubsystemMap*>& maps, InstructionStarts starts = {});
