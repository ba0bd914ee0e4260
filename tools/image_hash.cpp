// image_hash: prints hashes of the program as the machine is given it, for a
// change that must leave the program as it was (a file moved or renamed, a
// header split, routines regrouped): compare its output before and after.
//
//   image_hash
//
// image     the bytes the address map assembles (every data item and word
//           table, kImageSize bytes)
// handlers  the handler table the dispatcher covers the PCs with, entry by
//           entry: the range and the C++ function it enters, by its symbol
//           name (so the hash holds from one build to the next, where the
//           functions' addresses do not)
// tables    each word table of the maps on its own (the interpreter's
//           dispatch tables), by name, address and words
// pc-index  the PC index and the routine of each PC that a reset builds from
//           the handler table (a reset on a folder of its own that holds an
//           empty MAIN.CO: no frame runs)
// total     all of the above
#include <dlfcn.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "image/address_map.h"
#include "machine/memory.h"
#include "os/os.h"

namespace {

constexpr uint64_t kHashStart = 14695981039346656037ull;

uint64_t mix(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

uint64_t mix_u32(uint64_t h, uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v)};
    return mix(h, b, sizeof b);
}

uint64_t mix_text(uint64_t h, const std::string& text) { return mix(h, text.c_str(), text.size() + 1); }

// The symbol a routine's function is known by in this executable (its exported
// name), or the map's name for its range when the executable does not say.
std::string function_name(RoutineFn fn, const std::map<RoutineFn, std::string>& map_names, int* unnamed) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(fn), &info) != 0 && info.dli_sname &&
        info.dli_saddr == reinterpret_cast<void*>(fn))
        return info.dli_sname;
    ++*unnamed;
    auto it = map_names.find(fn);
    return it != map_names.end() ? "map:" + it->second : "?";
}

void print(const char* what, uint64_t hash, const std::string& detail) {
    std::printf("%-9s %016llx  %s\n", what, static_cast<unsigned long long>(hash), detail.c_str());
}

}  // namespace

int main() {
    const std::vector<const SubsystemMap*>& maps = image_maps();
    std::vector<uint8_t> image;
    std::vector<HandlerEntry> assembled;
    std::vector<std::string> problems;
    if (!image_assemble(maps, image, assembled, &problems)) {
        std::fprintf(stderr, "image_hash: the address map is not sound:\n");
        for (const std::string& p : problems) std::fprintf(stderr, "  %s\n", p.c_str());
        return 1;
    }

    // The program as the shell installs it, and a reset that builds the PC index.
    std::string message;
    if (!image_install(&message)) {
        std::fprintf(stderr, "image_hash: %s\n", message.c_str());
        return 1;
    }
    char folder[] = "/tmp/image_hash_XXXXXX";
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "image_hash: no temporary folder\n");
        return 1;
    }
    std::ofstream(std::string(folder) + "/MAIN.CO").put(0);
    os_attach();
    char reset_message[1024] = "";
    int reset = emu_reset_machine(folder, "", reset_message, sizeof reset_message);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (reset != 0) {
        std::fprintf(stderr, "image_hash: reset failed: %s\n", reset_message);
        return 1;
    }
    if (std::memcmp(memory.bytes + kImageBase, image.data(), kImageSize) != 0 || handler_count != assembled.size()) {
        std::fprintf(stderr, "image_hash: the reset's image or handler table is not the one assembled\n");
        return 1;
    }

    std::map<RoutineFn, std::string> map_names;
    for (const SubsystemMap* m : maps)
        for (uint32_t i = 0; i < m->routine_count; ++i) map_names.emplace(m->routines[i].routine, m->routines[i].name);

    uint64_t image_hash = mix(kHashStart, image.data(), image.size());

    uint64_t handlers_hash = kHashStart;
    int unnamed = 0;
    for (uint32_t n = 0; n < handler_count; ++n) {
        const HandlerEntry& e = handler_table[n];
        handlers_hash = mix_u32(handlers_hash, e.first_pc);
        handlers_hash = mix_u32(handlers_hash, e.end_pc);
        handlers_hash = mix_text(handlers_hash, function_name(e.routine, map_names, &unnamed));
    }

    uint64_t tables_hash = kHashStart;
    uint32_t word_tables = 0;
    for (const SubsystemMap* m : maps)
        for (uint32_t i = 0; i < m->word_table_count; ++i) {
            const MapWordTable& t = m->word_tables[i];
            tables_hash = mix_text(tables_hash, t.name);
            tables_hash = mix_u32(tables_hash, t.address);
            tables_hash = mix_u32(tables_hash, t.count);
            tables_hash = mix(tables_hash, image.data() + (t.address - kImageBase), 2 * t.count);
            ++word_tables;
        }

    // Each even PC's entry and routine as the dispatcher finds them.
    uint64_t index_hash = kHashStart;
    int unnamed_index = 0;
    for (uint32_t i = 0; i < kPcIndexEntries; ++i) {
        index_hash = mix_u32(index_hash, pc_index[i]);
        if (pc_routines[i]) index_hash = mix_text(index_hash, function_name(pc_routines[i], map_names, &unnamed_index));
    }

    uint64_t total = kHashStart;
    for (uint64_t h : {image_hash, handlers_hash, tables_hash, index_hash}) total = mix(total, &h, sizeof h);

    print("image", image_hash, std::to_string(image.size()) + " bytes");
    print("handlers", handlers_hash,
          std::to_string(handler_count) + " entries" +
              (unnamed ? ", " + std::to_string(unnamed) + " functions by their map names" : std::string()));
    print("tables", tables_hash, std::to_string(word_tables) + " word tables");
    print("pc-index", index_hash, std::to_string(kPcIndexEntries) + " entries");
    print("total", total, "");
    return 0;
}
