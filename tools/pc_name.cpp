// pc_name: names what lies at a PC of the program image by the image's maps:
// the routine and the offset into it, its range and its layer's map, or the
// data item, or the routines on either side of a gap; by the routines'
// instruction starts (tools/instructions/) also the part function that holds
// it and, for a PC that is no instruction start, the instruction it lies
// inside. For the PCs that the message of a stopped run gives; and the free
// room of the translated range, for placing new code.
//
//   pc_name PC...    each PC in hex, as $04784E, 04784E or 0x04784E
//   pc_name -        every $-address of five or more hex digits in the text on
//                    the standard input (a stop message pasted whole)
//   pc_name --free   the stretches of the translated range that no routine and
//                    no data item holds, and those inside the routines' ranges
//                    that no instruction covers, under their layers' maps
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "image/pc_names.h"
#include "tools/instructions/instruction_starts.h"

namespace {

bool parse_pc(const char* text, uint32_t* pc) {
    if (text[0] == '$') ++text;
    else if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
    if (!*text || std::strlen(text) > 8) return false;
    for (const char* c = text; *c; ++c)
        if (!std::isxdigit(static_cast<unsigned char>(*c))) return false;
    *pc = static_cast<uint32_t>(std::strtoul(text, nullptr, 16));
    return true;
}

// The $-addresses of a text, in order, each once.
std::vector<uint32_t> addresses_in(const std::string& text) {
    std::vector<uint32_t> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '$') continue;
        size_t n = 0;
        while (i + 1 + n < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1 + n]))) ++n;
        if (n < 5 || n > 8) continue;
        uint32_t pc = static_cast<uint32_t>(std::strtoul(text.substr(i + 1, n).c_str(), nullptr, 16));
        bool seen = false;
        for (uint32_t f : found) seen = seen || f == pc;
        if (!seen) found.push_back(pc);
        i += n;
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pc_name PC...   or   pc_name - < message   or   pc_name --free\n");
        return 2;
    }
    const InstructionStarts starts{kInstructionStarts, kInstructionStartCount};
    if (argc == 2 && std::strcmp(argv[1], "--free") == 0) {
        std::fputs(image_describe_free_room(image_maps(), starts).c_str(), stdout);
        return 0;
    }
    std::vector<uint32_t> pcs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-") == 0) {
            std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
            for (uint32_t pc : addresses_in(text)) pcs.push_back(pc);
            continue;
        }
        uint32_t pc;
        if (!parse_pc(argv[i], &pc)) {
            std::fprintf(stderr, "pc_name: not a PC in hex: %s\n", argv[i]);
            return 2;
        }
        pcs.push_back(pc);
    }
    for (uint32_t pc : pcs) std::printf("%s\n", image_describe_pc(image_maps(), pc, starts).c_str());
    return 0;
}
