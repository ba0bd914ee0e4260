#include "image/pc_names.h"

#include <cstdio>

#include "machine/os_link.h"

PcPlace image_find_pc(const std::vector<const SubsystemMap*>& maps, uint32_t pc) {
    PcPlace place;
    place.pc = pc & 0xFFFFFF;
    const uint32_t at = place.pc;
    for (const SubsystemMap* m : maps) {
        for (uint32_t i = 0; i < m->routine_count; ++i) {
            const MapRoutine& r = m->routines[i];
            if (at >= r.first_pc && at < r.end_pc) {
                place.routine = &r;
                place.routine_map = m;
            }
            if (r.end_pc <= at && (!place.before || r.end_pc > place.before->end_pc)) place.before = &r;
            if (r.first_pc > at && (!place.after || r.first_pc < place.after->first_pc)) place.after = &r;
        }
        for (uint32_t i = 0; i < m->data_count; ++i) {
            const MapData& d = m->data[i];
            if (at >= d.address && at - d.address < d.size) {
                place.data = d.name;
                place.data_first = d.address;
                place.data_end = d.address + d.size;
                place.data_map = m;
            }
        }
        for (uint32_t i = 0; i < m->word_table_count; ++i) {
            const MapWordTable& t = m->word_tables[i];
            if (at >= t.address && at - t.address < 2 * t.count) {
                place.data = t.name;
                place.data_first = t.address;
                place.data_end = t.address + 2 * t.count;
                place.data_map = m;
            }
        }
    }
    if (place.routine) place.before = place.after = nullptr;
    return place;
}

namespace {

std::string hex(uint32_t v, int digits) {
    char b[16];
    std::snprintf(b, sizeof b, "$%0*X", digits, v);
    return b;
}

std::string range(uint32_t first, uint32_t end) { return hex(first, 6) + "-" + hex(end, 6); }

}  // namespace

std::string image_describe_pc(const std::vector<const SubsystemMap*>& maps, uint32_t pc) {
    PcPlace p = image_find_pc(maps, pc);
    std::string text = hex(p.pc, 6);
    if (p.pc != pc) text += " (" + hex(pc, 8) + ")";
    if (p.routine) {
        text += "  " + std::string(p.routine->name) + "+" + hex(p.pc - p.routine->first_pc, 2) + "  " +
                range(p.routine->first_pc, p.routine->end_pc) + "  " + p.routine_map->name;
    }
    if (p.data) {
        text += std::string(p.routine ? "  in the data item " : "  the data item ") + p.data + "+" +
                hex(p.pc - p.data_first, 2) + "  " + range(p.data_first, p.data_end) + "  " + p.data_map->name;
    }
    if (!p.routine && !p.data) {
        if ((p.pc & kTrapAreaMask) == kTrapAreaBase) {
            text += "  in the OS area";
        } else if (p.pc < kImageBase || p.pc >= kImageBase + kImageSize) {
            text += "  outside the program image";
        } else if (p.before || p.after) {
            text += "  no routine: between ";
            text += p.before ? std::string(p.before->name) + " (to " + hex(p.before->end_pc, 6) + ")" : "the image's start";
            text += " and ";
            text += p.after ? std::string(p.after->name) + " (from " + hex(p.after->first_pc, 6) + ")" : "the image's end";
        } else {
            text += "  no routine";
        }
    }
    if (p.pc & 1) text += "  (odd: no instruction starts there)";
    return text;
}
