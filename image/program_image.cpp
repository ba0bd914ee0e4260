#include <algorithm>
#include <cstdio>
#include <cstring>

#include "image/address_map.h"

extern const SubsystemMap platform_map;
extern const SubsystemMap scripts_map;
extern const SubsystemMap files_map;
extern const SubsystemMap interpreter_map;
extern const SubsystemMap drawing_map;
extern const SubsystemMap scene_map;
extern const SubsystemMap collision_map;
extern const SubsystemMap sound_map;

const std::vector<const SubsystemMap*>& image_maps() {
    static const std::vector<const SubsystemMap*> maps = {&platform_map, &scripts_map,   &files_map,   &interpreter_map,
                                                          &drawing_map,  &scene_map,     &collision_map,
                                                          &sound_map};
    return maps;
}

namespace {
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

void check_overlaps(std::vector<Range> ranges, const char* what, std::vector<std::string>& problems) {
    std::sort(ranges.begin(), ranges.end(), [](const Range& x, const Range& y) { return x.first < y.first; });
    for (size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].first < ranges[i - 1].end)
            problems.push_back(std::string(what) + " overlap: " + describe(ranges[i - 1]) + " and " +
                               describe(ranges[i]));
}
}  // namespace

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
            if (d.size == 0) problems.push_back("empty data item: " + describe(range));
            if (d.address < kImageBase || d.address + d.size > kImageBase + kImageSize)
                problems.push_back("data outside the image: " + describe(range));
            if (d.byte_count > d.size) problems.push_back("start bytes longer than the item: " + describe(range));
            data.push_back(range);
        }
    }
    check_overlaps(routines, "routines", problems);
    check_overlaps(data, "data items", problems);
    for (const Range& d : data)
        for (const Range& r : routines)
            if (d.first < r.end && r.first < d.end && !d.inside_routine)
                problems.push_back("data inside a routine: " + describe(d) + " in " + describe(r));
    if (routines.size() > 65535) problems.push_back("more routines than the PC index can number");
    return problems;
}

bool image_assemble(const std::vector<const SubsystemMap*>& maps, std::vector<uint8_t>& image,
                    std::vector<HandlerEntry>& table, std::vector<std::string>* problems) {
    std::vector<std::string> found = image_check(maps);
    if (!found.empty()) {
        if (problems) *problems = found;
        return false;
    }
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
    std::sort(table.begin(), table.end(),
              [](const HandlerEntry& x, const HandlerEntry& y) { return x.first_pc < y.first_pc; });
    return true;
}

bool image_install(std::string* message) {
    static std::vector<uint8_t> image;
    static std::vector<HandlerEntry> table;
    std::vector<std::string> problems;
    if (!image_assemble(image_maps(), image, table, &problems)) {
        if (message) {
            *message = "The program image's address map is not sound:";
            for (const std::string& p : problems) *message += "\n" + p;
        }
        return false;
    }
    emu_set_program(image.data(), table.data(), static_cast<uint32_t>(table.size()));
    return true;
}
