// The program the machine runs: the image copied to $040000 at every reset and
// the translated routines that cover its code, each over a range of PCs.
#pragma once
#include <cstdint>

constexpr uint32_t kImageBase = 0x040000;
constexpr uint32_t kImageSize = 44288;          // $AD00 bytes, copied to $040000 at reset
constexpr uint32_t kCodeStart = 0x040008;       // first PC of the translated range
constexpr uint32_t kCodeEnd = 0x04ACFE;         // just past the translated range

using RoutineFn = void (*)();

struct HandlerEntry {
    uint32_t first_pc;
    uint32_t end_pc;
    RoutineFn routine;
};
