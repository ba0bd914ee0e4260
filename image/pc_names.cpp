/*
 * Turns addresses of the program image into readable places and works out which bytes are unused,
 * reading the subsystem maps and an optional table of instruction starts. image_find_pc gathers
 * the facts into a PcPlace and image_describe_pc words them. image_free_room and image_range_room
 * compute the stretches of room, which image_describe_free_room groups under map headings and
 * totals. The structs returned point into the caller's maps and starts, so those must outlive
 * them. The starts must be sorted by PC, because they are searched by bisection.
 */
#include "image/pc_names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "machine/os_link.h"

// A mnemonic counts only when the text ends or a space follows it, so "BRA.S $041000" gives 2 and
// "BRA.SX" would not match. A null or unlisted text falls through to the longest length, which
// callers must take as an upper bound. exact must not be null, since both paths write it.
uint32_t image_instruction_length(const InstructionStart& start, bool* exact) {
    static const struct {
        const char* mnemonic;
        uint32_t length;
    } known[] = {{"RTS", 2}, {"RTE", 2}, {"ILLEGAL", 2}, {"BRA.S", 2}, {"BRA.W", 4}};
    const char* text = start.text ? start.text : "";
    for (const auto& k : known) {
        size_t n = std::strlen(k.mnemonic);
        if (std::strncmp(text, k.mnemonic, n) == 0 && (text[n] == '\0' || text[n] == ' ')) {
            *exact = true;
            return k.length;
        }
    }
    *exact = false;
    return kLongestInstruction;
}

// Scans every map without stopping at a hit, so before and after end up as the nearest neighbours
// over all maps, in whatever order the maps come. Where several data items cover the address, the
// last one seen is kept.
PcPlace image_find_pc(const std::vector<const SubsystemMap*>& maps, uint32_t pc, InstructionStarts starts) {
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
            // Subtracting after the lower bound is tested keeps the comparison right even where
            // address plus size would pass 32 bits.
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
    if (place.routine) {
        // Neighbours describe a gap, so they are dropped inside a range: a set before or after
        // means that no routine covers the PC.
        place.before = place.after = nullptr;
        const InstructionStart* begin = starts.starts;
        const InstructionStart* end = starts.starts + starts.count;
        // upper_bound gives the first start above the PC, so the element before it is the last
        // start at or below. With starts at $041000 and $041004, PC $041002 gets $041000 as its
        // instruction and $041004 as next_start.
        const InstructionStart* above =
            std::upper_bound(begin, end, at, [](uint32_t v, const InstructionStart& s) { return v < s.pc; });
        // A start below the range's first PC belongs to other code, so instruction stays null
        // then. An empty table also leaves it null, and next_start becomes the range's end.
        if (above != begin && (above - 1)->pc >= place.routine->first_pc) place.instruction = above - 1;
        place.next_start = above != end && above->pc < place.routine->end_pc ? above->pc : place.routine->end_pc;
    }
    return place;
}

namespace {

// digits is a minimum width: with 2 digits, $1E prints as $1E and $123 still prints in full.
std::string hex(uint32_t v, int digits) {
    char b[16];
    std::snprintf(b, sizeof b, "$%0*X", digits, v);
    return b;
}

std::string range(uint32_t first, uint32_t end) { return hex(first, 6) + "-" + hex(end, 6); }

// "at $043F3E (MOVE.W $4800C,D3)", of an instruction start.
std::string at_start(const InstructionStart& s) {
    std::string text = "at " + hex(s.pc, 6);
    if (s.text && *s.text) text += " (" + std::string(s.text) + ")";
    return text;
}

// Where a PC of a routine's range lies among its instructions: the part that
// holds it, and the instruction it is inside when it is no instruction start.
// A PC of a data item in the range is not among them.
std::string instruction_place(const PcPlace& p, InstructionStarts starts) {
    // p.routine must be set from here on; image_describe_pc calls this under that test.
    if (!starts.count || p.data) return "";
    if (!p.instruction) {
        if (p.next_start < p.routine->end_pc)
            return "  before the range's first instruction, at " + hex(p.next_start, 6);
        return "  no instruction starts in the range";
    }
    const InstructionStart& s = *p.instruction;
    std::string text;
    if (std::strcmp(s.function, p.routine->name) != 0) text += "  in the part " + std::string(s.function);
    if (p.pc == s.pc) return text;
    bool exact = false;
    const uint32_t length = image_instruction_length(s, &exact);
    const uint32_t past = p.pc - s.pc;
    const bool last = p.next_start == p.routine->end_pc;
    // An RTS at $041000 has 2 bytes, so $041001 is inside it and $041002 is behind it. With an
    // unknown length, a PC less than 10 bytes past the start is put inside the instruction if
    // another start follows in the range. Behind the last start nothing bounds the instruction, so
    // the wording leaves both possibilities open.
    if (past < length && (exact || !last))
        text += "  inside the instruction " + at_start(s);
    else if (past < length)
        text += "  inside the range's last instruction, " + at_start(s) + ", or in the room behind it";
    else if (last)
        text += "  in the room behind the range's last instruction, " + at_start(s);
    else
        text += "  no instruction holds it: it lies between the instruction " + at_start(s) + " and the next, at " +
                hex(p.next_start, 6);
    return text;
}

}  // namespace

std::string image_describe_pc(const std::vector<const SubsystemMap*>& maps, uint32_t pc, InstructionStarts starts) {
    PcPlace p = image_find_pc(maps, pc, starts);
    std::string text = hex(p.pc, 6);
    // Shows the caller's value too when bits 24-31 were set: $FF041000 prints as $041000
    // ($FF041000).
    if (p.pc != pc) text += " (" + hex(pc, 8) + ")";
    if (p.routine) {
        text += "  " + std::string(p.routine->name) + "+" + hex(p.pc - p.routine->first_pc, 2) + "  " +
                range(p.routine->first_pc, p.routine->end_pc) + "  " + p.routine_map->name;
        text += instruction_place(p, starts);
    }
    // Not an alternative to the routine: a table inside a routine's range gets both named on the
    // line.
    if (p.data) {
        text += std::string(p.routine ? "  in the data item " : "  the data item ") + p.data + "+" +
                hex(p.pc - p.data_first, 2) + "  " + range(p.data_first, p.data_end) + "  " + p.data_map->name;
    }
    if (!p.routine && !p.data) {
        // Tested before the image bounds, so that an address of this area is named as such and not
        // as merely outside the image.
        if ((p.pc & kTrapAreaMask) == kTrapAreaBase) {
            text += "  in the OS area";
        } else if (p.pc < kImageBase || p.pc >= kImageBase + kImageSize) {
            text += "  outside the program image";
        } else if (p.before || p.after) {
            text += "  no routine: between ";
            // Below the first routine or above the last one a neighbour is null, and the image's
            // edge is named in its place.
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

namespace {

// A routine's range or a data item, as the free room's edges.
struct Held {
    uint32_t first, end;
    const char* name;
    const SubsystemMap* map;
};

}  // namespace

// Sweeps the entries by start address, with at as the first address not yet covered. Entries at
// $041000-$041020 and $041030-$041040 leave $041020-$041030 free.
std::vector<FreeRoom> image_free_room(const std::vector<const SubsystemMap*>& maps) {
    std::vector<Held> held;
    for (const SubsystemMap* m : maps) {
        for (uint32_t i = 0; i < m->routine_count; ++i)
            held.push_back(Held{m->routines[i].first_pc, m->routines[i].end_pc, m->routines[i].name, m});
        for (uint32_t i = 0; i < m->data_count; ++i)
            held.push_back(Held{m->data[i].address, m->data[i].address + m->data[i].size, m->data[i].name, m});
        for (uint32_t i = 0; i < m->word_table_count; ++i) {
            const MapWordTable& t = m->word_tables[i];
            held.push_back(Held{t.address, t.address + 2 * t.count, t.name, m});
        }
    }
    std::sort(held.begin(), held.end(), [](const Held& x, const Held& y) { return x.first < y.first; });
    std::vector<FreeRoom> room;
    uint32_t at = kCodeStart;
    const Held* below = nullptr;
    for (const Held& h : held) {
        // Entries wholly outside the translated range are skipped. One that straddles its start
        // still counts, because its end moves at forward.
        if (h.end <= kCodeStart || h.first >= kCodeEnd) continue;
        if (h.first > at) {
            room.push_back(FreeRoom{at, h.first, below ? below->name : nullptr, below ? below->map : nullptr, h.name,
                                    h.map});
        }
        // A table inside a routine ends before the routine does and must not pull at back: with
        // the routine ending at $041100 and the table at $041060, at stays $041100 and below stays
        // the routine. The pointer kept in below is good because held no longer changes after the
        // sort.
        if (h.end > at) {
            at = h.end;
            below = &h;
        }
    }
    if (at < kCodeEnd)
        room.push_back(FreeRoom{at, kCodeEnd, below ? below->name : nullptr, below ? below->map : nullptr});
    return room;
}

std::vector<RangeRoom> image_range_room(const std::vector<const SubsystemMap*>& maps, InstructionStarts starts) {
    std::vector<RangeRoom> room;
    if (!starts.count) return room;
    // The data items that lie inside ranges by design hold their bytes.
    std::vector<std::pair<uint32_t, uint32_t>> data;
    for (const SubsystemMap* m : maps) {
        for (uint32_t i = 0; i < m->data_count; ++i)
            data.emplace_back(m->data[i].address, m->data[i].address + m->data[i].size);
        for (uint32_t i = 0; i < m->word_table_count; ++i)
            data.emplace_back(m->word_tables[i].address, m->word_tables[i].address + 2 * m->word_tables[i].count);
    }
    const InstructionStart* begin = starts.starts;
    const InstructionStart* end = starts.starts + starts.count;
    auto add = [&](uint32_t first, uint32_t last, const MapRoutine& r, const SubsystemMap* m,
                   const InstructionStart* below) {
        // Less the data items in the stretch.
        for (const auto& d : data) {
            if (d.second <= first || d.first >= last) continue;
            if (d.first > first) room.push_back(RangeRoom{first, d.first, &r, m, below});
            first = d.second;
        }
        if (first < last) room.push_back(RangeRoom{first, last, &r, m, below});
    };
    for (const SubsystemMap* m : maps)
        for (uint32_t i = 0; i < m->routine_count; ++i) {
            const MapRoutine& r = m->routines[i];
            // The first start at or after the range's first PC; the walk then runs until a start
            // reaches the range's end.
            const InstructionStart* s = std::lower_bound(
                begin, end, r.first_pc, [](const InstructionStart& x, uint32_t v) { return x.pc < v; });
            uint32_t at = r.first_pc;
            const InstructionStart* below = nullptr;
            for (; s != end && s->pc < r.end_pc; ++s) {
                if (s->pc > at) add(at, s->pc, r, m, below);
                // An instruction ends by the next start at the latest.
                bool exact = false;
                uint32_t covered = s->pc + image_instruction_length(*s, &exact);
                // An RTS at $041000 with the next start at $041004 covers up to $041002 and leaves
                // 2 bytes of room. An instruction of unknown length there would reach $04100A, is
                // cut to $041004 and leaves none.
                if (s + 1 != end && (s + 1)->pc < covered) covered = (s + 1)->pc;
                at = std::max(at, covered);
                below = s;
            }
            // If the last instruction has an unknown length, its 10 bytes may reach past the
            // range's end, and then no room is reported.
            if (at < r.end_pc) add(at, r.end_pc, r, m, below);
        }
    // The maps need not come in address order, so the stretches are sorted at the end.
    std::sort(room.begin(), room.end(), [](const RangeRoom& x, const RangeRoom& y) { return x.first < y.first; });
    return room;
}

namespace {

// The number is padded to three places and "byte" gets a trailing space, so that the text after it
// lines up between rows.
std::string bytes_text(uint32_t n) {
    char b[32];
    std::snprintf(b, sizeof b, "  %3u %s", n, n == 1 ? "byte " : "bytes");
    return b;
}

// "N stretches, M bytes in all, the largest L bytes ($X-$Y)"
template <typename Room>
std::string totals(const std::vector<Room>& room) {
    uint32_t total = 0;
    const Room* largest = nullptr;
    for (const Room& r : room) {
        total += r.end - r.first;
        if (!largest || r.end - r.first > largest->end - largest->first) largest = &r;
    }
    if (!largest) return "none\n";
    return std::to_string(room.size()) + " stretches, " + std::to_string(total) + " bytes in all, the largest " +
           std::to_string(largest->end - largest->first) + " bytes (" + range(largest->first, largest->end) + ")\n";
}

}  // namespace

std::string image_describe_free_room(const std::vector<const SubsystemMap*>& maps, InstructionStarts starts) {
    const std::vector<FreeRoom> room = image_free_room(maps);
    std::string text = "Free room between the ranges and data items of the translated range " +
                       range(kCodeStart, kCodeEnd) + ", under the map of what lies below it:\n";
    std::vector<const SubsystemMap*> order = maps;
    // The null entry matches stretches whose below_map is null, so room at the range's start gets
    // its own heading, ahead of the maps.
    order.insert(order.begin(), nullptr);  // the room at the range's start, below which nothing lies
    for (const SubsystemMap* m : order) {
        bool heading = false;
        for (const FreeRoom& r : room) {
            if (r.below_map != m) continue;
            // The heading is written at a map's first stretch, so a map without room leaves no
            // empty heading.
            if (!heading) {
                text += std::string(m ? m->name : "(the range's start)") + "\n";
                heading = true;
            }
            text += "  " + range(r.first, r.end) + bytes_text(r.end - r.first) + "  after " +
                    (r.below ? r.below : "the range's start") + ", before " + (r.above ? r.above : "the range's end");
            if (r.above_map && r.above_map != r.below_map) text += std::string(" (") + r.above_map->name + ")";
            // 68000 instructions must start at even addresses, so a stretch from $041235 can take
            // code from $041236.
            if (r.first & 1) text += "  (from an odd address: code starts at " + hex(r.first + 1, 6) + ")";
            text += "\n";
        }
    }
    text += "Between the ranges: " + totals(room);
    // Without instruction starts the room inside ranges cannot be told, so the text ends after the
    // first part.
    if (!starts.count) return text;

    const std::vector<RangeRoom> inside = image_range_room(maps, starts);
    text += "\nRoom inside the routines' ranges that no instruction covers (counted from " +
            std::to_string(kLongestInstruction) +
            " bytes past an instruction whose length its text does not give), under the routines' maps:\n";
    for (const SubsystemMap* m : maps) {
        bool heading = false;
        for (const RangeRoom& r : inside) {
            if (r.map != m) continue;
            if (!heading) {
                text += std::string(m->name) + "\n";
                heading = true;
            }
            text += "  " + range(r.first, r.end) + bytes_text(r.end - r.first) + "  in " + r.routine->name;
            // The null test must come first: a range without instructions also has a stretch that
            // reaches its end, and at_start would then read through a null pointer.
            if (!r.below) text += ", before its first instruction";
            else if (r.end == r.routine->end_pc) text += ", behind its last instruction, " + at_start(*r.below);
            else text += ", behind the instruction " + at_start(*r.below);
            text += "\n";
        }
    }
    text += "Inside the ranges: " + totals(inside);
    return text;
}
