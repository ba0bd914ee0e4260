/*
 * Builds the start image and the handler table of the program from the subsystem maps and hands
 * both to the machine. Control runs from image_install through image_assemble to image_check, and
 * nothing is written to the image unless the check finds no problem. The copying code relies on
 * this: it does no bounds tests of its own. Word tables refer to routines by name, so their words
 * are computed here from the routines' first PCs.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "image/address_map.h"

// A const object at namespace scope is local to its file by default in C++, so each definition
// needs external linkage for these declarations to link.
extern const SubsystemMap platform_map;
extern const SubsystemMap scripts_map;
extern const SubsystemMap files_map;
extern const SubsystemMap interpreter_map;
extern const SubsystemMap interpreter_targets_map;
extern const SubsystemMap interpreter_statements_map;
extern const SubsystemMap interpreter_functions_map;
extern const SubsystemMap drawing_map;
extern const SubsystemMap text_map;
extern const SubsystemMap scene_map;
extern const SubsystemMap collision_map;
extern const SubsystemMap queries_map;
extern const SubsystemMap compositor_map;
extern const SubsystemMap sound_map;
extern const SubsystemMap music_map;
extern const SubsystemMap dispatch_map;

const std::vector<const SubsystemMap*>& image_maps() {
    // Built once, at the first call. The order here sets the order in which maps are scanned and
    // problems are found; the handler table does not depend on it, as image_assemble sorts that by
    // PC.
    static const std::vector<const SubsystemMap*> maps = {
        &platform_map, &scripts_map,   &files_map,     &interpreter_map, &interpreter_targets_map,
        &interpreter_statements_map, &interpreter_functions_map, &drawing_map, &text_map, &scene_map, &compositor_map,
        &collision_map, &queries_map, &sound_map, &music_map, &dispatch_map};
    return maps;
}

namespace {
// A half-open range: end is the first address past it. inside_routine exempts a data item from the
// check against routine ranges.
struct Range {
    uint32_t first, end;
    const char* name;
    bool inside_routine;
};

std::string hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "$%06X", v);
    return b;
}

std::string describe(const Range& r) { return std::string(r.name) + " " + hex(r.first) + "-" + hex(r.end); }

// Routines registered under a name: how many, and the first PC of the first.
struct NameHit {
    uint32_t count = 0;
    uint32_t first_pc = 0;
};

// Goes on after the first match, so that count tells image_check whether a name is ambiguous. name
// must not be null; callers skip empty table entries first.
NameHit find_routine(const std::vector<const SubsystemMap*>& maps, const char* name) {
    NameHit hit;
    for (const SubsystemMap* m : maps)
        for (uint32_t i = 0; i < m->routine_count; ++i)
            if (std::strcmp(m->routines[i].name, name) == 0) {
                if (hit.count++ == 0) hit.first_pc = m->routines[i].first_pc;
            }
    return hit;
}

// The word of a table entry: the handler's offset from the table, 0 for no handler.
int32_t table_offset(const MapWordTable& t, const NameHit& hit) {
    if (hit.count == 0) return 0;
    // Both sides are made signed so that a handler below its table gives a negative offset: table
    // $042000 and handler $041F00 give -256.
    return static_cast<int32_t>(hit.first_pc) - static_cast<int32_t>(t.address);
}

// Gives the code a word stands for, not its index: word 5 of a table with code_step 2 is $0A.
std::string code_text(const MapWordTable& t, uint32_t index) {
    char b[16];
    std::snprintf(b, sizeof b, "$%02X", index * t.code_step);
    return b;
}

// Takes the ranges by value, so sorting leaves the caller's list alone. Comparing neighbours is
// enough to detect that an overlap exists: whatever starts between two overlapping ranges overlaps
// the first as well. Not every overlapping pair gets its own message.
void check_overlaps(std::vector<Range> ranges, const char* what, std::vector<std::string>& problems) {
    std::sort(ranges.begin(), ranges.end(), [](const Range& x, const Range& y) { return x.first < y.first; });
    for (size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].first < ranges[i - 1].end)
            problems.push_back(std::string(what) + " overlap: " + describe(ranges[i - 1]) + " and " +
                               describe(ranges[i]));
}
}  // namespace

// Collects problems instead of stopping at the first, so one run can report several.
std::vector<std::string> image_check(const std::vector<const SubsystemMap*>& maps) {
    std::vector<std::string> problems;
    std::vector<Range> routines, data;
    for (const SubsystemMap* m : maps) {
        for (uint32_t i = 0; i < m->routine_count; ++i) {
            const MapRoutine& r = m->routines[i];
            Range range{r.first_pc, r.end_pc, r.name, false};
            if (r.end_pc <= r.first_pc) problems.push_back("empty routine range: " + describe(range));
            if (r.first_pc < kCodeStart || r.end_pc > kCodeEnd)
                problems.push_back("routine outside the translated range: " + describe(range));
            if (!r.routine) problems.push_back("routine without a function: " + describe(range));
            routines.push_back(range);
        }
        for (uint32_t i = 0; i < m->data_count; ++i) {
            const MapData& d = m->data[i];
            Range range{d.address, d.address + d.size, d.name, d.inside_routine};
            // The end in 64 bits: an item near $FFFFFFFF must not wrap into the image.
            uint64_t end = static_cast<uint64_t>(d.address) + d.size;
            if (d.size == 0) problems.push_back("empty data item: " + describe(range));
            if (d.address < kImageBase || end > kImageBase + kImageSize)
                problems.push_back("data outside the image: " + describe(range));
            if (d.byte_count > d.size) problems.push_back("start bytes longer than the item: " + describe(range));
            data.push_back(range);
        }
    }
    for (const SubsystemMap* m : maps)
        for (uint32_t i = 0; i < m->word_table_count; ++i) {
            const MapWordTable& t = m->word_tables[i];
            Range range{t.address, t.address + 2 * t.count, t.name, true};
            if (t.count == 0) problems.push_back("empty word table: " + describe(range));
            // The 2ull makes the sum 64 bits wide, so a huge count cannot wrap back into the
            // image.
            if (t.address < kImageBase || t.address + 2ull * t.count > kImageBase + kImageSize)
                problems.push_back("data outside the image: " + describe(range));
            data.push_back(range);
            for (uint32_t n = 0; n < t.count; ++n) {
                if (!t.handlers[n]) continue;
                NameHit hit = find_routine(maps, t.handlers[n]);
                if (hit.count > 1)
                    problems.push_back(std::string("handler named by more than one routine: ") + t.handlers[n]);
                // A name that no routine has gives offset 0, which passes: the entry stays without
                // a handler and is not reported.
                int32_t offset = table_offset(t, hit);
                if (offset < -32768 || offset > 32767)
                    problems.push_back(std::string("handler out of reach of ") + t.name + " (code " + code_text(t, n) +
                                       "): " + t.handlers[n] + " at " + hex(hit.first_pc));
            }
        }
    bool entry_found = false;
    for (const Range& r : routines) entry_found = entry_found || r.first == kCodeStart;
    if (!entry_found) problems.push_back("no routine starts at the program's entry " + hex(kCodeStart));
    check_overlaps(routines, "routines", problems);
    check_overlaps(data, "data items", problems);
    // Routines and data were each checked among themselves above; this compares the two groups.
    // Ranges that merely touch do not count, as the ends are exclusive. Word tables were entered
    // with inside_routine true, so they pass.
    for (const Range& d : data)
        for (const Range& r : routines)
            if (d.first < r.end && r.first < d.end && !d.inside_routine)
                problems.push_back("data inside a routine: " + describe(d) + " in " + describe(r));
    if (routines.size() > 65535) problems.push_back("more routines than the PC index can number");
    return problems;
}

// On failure image and table keep their old contents. problems may be null, and it is written only
// on failure.
bool image_assemble(const std::vector<const SubsystemMap*>& maps, std::vector<uint8_t>& image,
                    std::vector<HandlerEntry>& table, std::vector<std::string>* problems) {
    std::vector<std::string> found = image_check(maps);
    if (!found.empty()) {
        if (problems) *problems = found;
        return false;
    }
    // Zeroing first gives cells without start bytes, and the tail of items whose byte_count is
    // below their size, their zero contents.
    image.assign(kImageSize, 0);
    table.clear();
    for (const SubsystemMap* m : maps) {
        for (uint32_t i = 0; i < m->routine_count; ++i) {
            const MapRoutine& r = m->routines[i];
            table.push_back(HandlerEntry{r.first_pc, r.end_pc, r.routine});
        }
        for (uint32_t i = 0; i < m->data_count; ++i) {
            const MapData& d = m->data[i];
            if (d.bytes) std::memcpy(image.data() + (d.address - kImageBase), d.bytes, d.byte_count);
        }
    }
    for (const SubsystemMap* m : maps)
        for (uint32_t i = 0; i < m->word_table_count; ++i) {
            const MapWordTable& t = m->word_tables[i];
            for (uint32_t n = 0; n < t.count; ++n) {
                int32_t offset = t.handlers[n] ? table_offset(t, find_routine(maps, t.handlers[n])) : 0;
                uint8_t* p = image.data() + (t.address - kImageBase) + 2 * n;
                // The high byte goes first, as the 68000 reads words big-endian: -256 is stored as
                // $FF, $00 and 256 as $01, $00.
                p[0] = static_cast<uint8_t>((offset >> 8) & 0xFF);
                p[1] = static_cast<uint8_t>(offset & 0xFF);
            }
        }
    std::sort(table.begin(), table.end(),
              [](const HandlerEntry& x, const HandlerEntry& y) { return x.first_pc < y.first_pc; });
    return true;
}

bool image_install(std::string* message) {
    // Static, because the machine is handed raw pointers into these vectors, which must stay good
    // after this function returns.
    static std::vector<uint8_t> image;
    static std::vector<HandlerEntry> table;
    std::vector<std::string> problems;
    if (!image_assemble(image_maps(), image, table, &problems)) {
        // message may be null, and it is left untouched on success.
        if (message) {
            *message = "The program image's address map is not sound:";
            for (const std::string& p : problems) *message += "\n" + p;
        }
        return false;
    }
    emu_set_program(image.data(), table.data(), static_cast<uint32_t>(table.size()));
    return true;
}
