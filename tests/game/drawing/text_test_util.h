// Shared set-up of the tests of immediate drawing, text output and the pen
// statements: stand-ins for the scene's image lookup and the collision layer's
// empty hook while those layers are not in the map, recorders that stand in
// for a routine and note how it was called, and record bytes for composite and
// alias images written through the script file writer.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "drawing_test_util.h"
#include "game/drawing/text.h"
#include "image/address_map.h"
#include "machine/instr.h"

namespace text_test {

using drawing_test::Bytes;
using drawing_test::Image;

// scene_image_lookup: A0 = D0 = the record of image D7 of the script of the
// object at A6 (of object 0 when use_main_resources is set), D2 = its slot.
inline void image_lookup_stand_in() {
    cyc(60);
    uint32_t record = mem_read8(kUseMainResources) ? mem_read32(scripts_layer::kGlobalVars) : cpu.a[6];
    uint32_t header = mem_read32(record - 0x14);
    uint32_t block = header + mem_read32(header + 0x0E);
    uint32_t slot = block + mem_read32(block) + 4 * sext16(cpu.d[7]);
    cpu.d[2] = slot;
    cpu.a[0] = cpu.d[0] = slot + mem_read32(slot);
    cpu.pc = m68k_pop32();
}

inline bool map_has(uint32_t pc) {
    for (const SubsystemMap* m : image_maps())
        for (uint32_t i = 0; i < m->routine_count; ++i)
            if (m->routines[i].first_pc <= pc && pc < m->routines[i].end_pc) return true;
    return false;
}

// The routines of layers not built yet that the drawing at the pen calls.
inline void add_neighbour_stand_ins(Harness& h) {
    if (!map_has(kSceneImageLookup)) h.add_routine(kSceneImageLookup, kSceneImageLookupEnd, image_lookup_stand_in);
    if (!map_has(kCollEmptyHook)) h.add_stub(kCollEmptyHook);
}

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

// A record written as it lies in memory (composites, aliases): the writer
// takes its first six bytes as kind, flags, width - 1 and height - 1.
inline Image record(const Bytes& bytes) {
    Image image;
    image.kind = bytes[0];
    image.flags = bytes[1];
    image.width = static_cast<uint16_t>((bytes[2] << 8 | bytes[3]) + 1);
    image.height = static_cast<uint16_t>((bytes[4] << 8 | bytes[5]) + 1);
    image.raw.assign(bytes.begin() + 6, bytes.end());
    return image;
}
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
