// Shared set-up of the tests of immediate drawing, text output and the pen
// statements: recorders that stand in for a routine and note how it was
// called, and record bytes for composite and alias images written through the
// script file writer.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "drawing_test_util.h"
#include "game/drawing/text.h"
#include "machine/instr.h"

namespace text_test {

using drawing_test::Bytes;
using drawing_test::Image;

// One call noted by a recorder.
struct Call {
    uint32_t pc = 0;   // the routine stood in
    uint32_t d[8];
    uint32_t a[8];
    uint32_t node_image = 0;
    int16_t node_x = 0, node_y = 0;
    uint8_t use_main = 0, flip = 0, force_new = 0;
    int16_t pen_x = 0, pen_y = 0;
    int16_t offset_x = 0, offset_z = 0;
};
inline std::vector<Call>& calls() {
    static std::vector<Call> c;
    return c;
}
inline void note_call() {
    Call c;
    c.pc = cpu.pc;
    for (int i = 0; i < 8; ++i) {
        c.d[i] = cpu.d[i];
        c.a[i] = cpu.a[i];
    }
    if (cpu.a[0] > 0x1000 && cpu.a[0] < 0xF00000) {
        c.node_image = mem_read32(cpu.a[0] + kNodeDrawnImage);
        c.node_x = static_cast<int16_t>(mem_read16(cpu.a[0] + kNodeDrawnX));
        c.node_y = static_cast<int16_t>(mem_read16(cpu.a[0] + kNodeDrawnY));
    }
    c.use_main = mem_read8(kUseMainResources);
    c.flip = mem_read8(kDrawFlip);
    c.force_new = mem_read8(kSpriteForceNew);
    c.pen_x = static_cast<int16_t>(mem_read16(kPenX));
    c.pen_y = static_cast<int16_t>(mem_read16(kPenY));
    c.offset_x = static_cast<int16_t>(mem_read16(kSpriteOffset));
    c.offset_z = static_cast<int16_t>(mem_read16(kSpriteOffset + 4));
    calls().push_back(c);
}
// A recorder: notes the call and returns with every register kept.
inline void recorder() {
    note_call();
    cyc(40);
    cpu.pc = m68k_pop32();
}
inline void add_recorder(Harness& h, uint32_t pc) { h.add_routine(pc, pc + 2, recorder); }

inline Image record(const Bytes& bytes) { return Image::from_record(bytes); }
struct Part {
    uint16_t image;
    int16_t dx, dy;
};
inline Image composite(const std::vector<Part>& parts, uint8_t kind = 0x80) {
    Bytes b{kind, static_cast<uint8_t>(parts.size())};
    for (const Part& p : parts) {
        scriptfile::put16(b, p.image);
        scriptfile::put16(b, static_cast<uint16_t>(p.dx));
        scriptfile::put16(b, static_cast<uint16_t>(p.dy));
        scriptfile::put16(b, 0);
    }
    while (b.size() < 6) b.push_back(0);
    return record(b);
}
inline Image alias(int16_t delta, int16_t dx, int16_t dy, uint8_t toggle = 0) {
    Bytes b{3, toggle};
    scriptfile::put16(b, static_cast<uint16_t>(delta));
    scriptfile::put16(b, static_cast<uint16_t>(dx));
    scriptfile::put16(b, static_cast<uint16_t>(dy));
    return record(b);
}

}  // namespace text_test
