// The interpreter's four dispatch tables as lists of handler names, one per
// code. Their words are computed when the image is assembled: each word is the
// handler routine's first PC minus the table's first byte (a signed 16-bit
// offset), and a code whose handler is not in the map yet gets word 0, the stop
// for a code without a handler. A layer makes its handlers reachable by
// registering each one in its map under its planned name (game/address_plan.h).
#pragma once
#include <cstdint>
#include <vector>

#include "image/address_map.h"

// statement_table (opcodes $00-$D5), expression_table (even codes $00-$A4),
// store_table and add_table (even codes $00-$3A), in this order in the image.
constexpr uint32_t kDispatchTableCount = 4;
extern const MapWordTable kDispatchTables[kDispatchTableCount];

// The part of the program image that holds the four tables (no routines).
extern const SubsystemMap dispatch_map;

// The handler name of a code (nullptr: none, or a code outside the table).
const char* dispatch_handler(const MapWordTable& table, uint32_t code);

struct UnbuiltCode {
    const char* table;
    uint32_t code;
    const char* handler;
};

// The codes whose handler has a name but no routine in the maps yet, table by
// table in code order. Empty once every layer is built.
std::vector<UnbuiltCode> dispatch_unbuilt_codes(const std::vector<const SubsystemMap*>& maps);
