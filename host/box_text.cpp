// A message box's text broken into lines that fit the box's screen: the boxes
// of some systems never break a line, so the shell breaks them itself.
#include <cstdint>
#include <string>

#include "host/shell.h"

namespace {

// The code points of the combining marks (general categories Mn and Me of the
// Unicode Character Database, 14.0): each is drawn on the character before it,
// so it takes no column of its own and is never parted from that character.
struct CodeRange {
    uint32_t first, last;
};
constexpr CodeRange kCombiningMarks[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
    {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
    {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0711, 0x0711}, {0x0730, 0x074A}, {0x07A6, 0x07B0}, {0x07EB, 0x07F3},
    {0x07FD, 0x07FD}, {0x0816, 0x0819}, {0x081B, 0x0823}, {0x0825, 0x0827}, {0x0829, 0x082D}, {0x0859, 0x085B},
    {0x0898, 0x089F}, {0x08CA, 0x08E1}, {0x08E3, 0x0902}, {0x093A, 0x093A}, {0x093C, 0x093C}, {0x0941, 0x0948},
    {0x094D, 0x094D}, {0x0951, 0x0957}, {0x0962, 0x0963}, {0x0981, 0x0981}, {0x09BC, 0x09BC}, {0x09C1, 0x09C4},
    {0x09CD, 0x09CD}, {0x09E2, 0x09E3}, {0x09FE, 0x09FE}, {0x0A01, 0x0A02}, {0x0A3C, 0x0A3C}, {0x0A41, 0x0A42},
    {0x0A47, 0x0A48}, {0x0A4B, 0x0A4D}, {0x0A51, 0x0A51}, {0x0A70, 0x0A71}, {0x0A75, 0x0A75}, {0x0A81, 0x0A82},
    {0x0ABC, 0x0ABC}, {0x0AC1, 0x0AC5}, {0x0AC7, 0x0AC8}, {0x0ACD, 0x0ACD}, {0x0AE2, 0x0AE3}, {0x0AFA, 0x0AFF},
    {0x0B01, 0x0B01}, {0x0B3C, 0x0B3C}, {0x0B3F, 0x0B3F}, {0x0B41, 0x0B44}, {0x0B4D, 0x0B4D}, {0x0B55, 0x0B56},
    {0x0B62, 0x0B63}, {0x0B82, 0x0B82}, {0x0BC0, 0x0BC0}, {0x0BCD, 0x0BCD}, {0x0C00, 0x0C00}, {0x0C04, 0x0C04},
    {0x0C3C, 0x0C3C}, {0x0C3E, 0x0C40}, {0x0C46, 0x0C48}, {0x0C4A, 0x0C4D}, {0x0C55, 0x0C56}, {0x0C62, 0x0C63},
    {0x0C81, 0x0C81}, {0x0CBC, 0x0CBC}, {0x0CBF, 0x0CBF}, {0x0CC6, 0x0CC6}, {0x0CCC, 0x0CCD}, {0x0CE2, 0x0CE3},
    {0x0D00, 0x0D01}, {0x0D3B, 0x0D3C}, {0x0D41, 0x0D44}, {0x0D4D, 0x0D4D}, {0x0D62, 0x0D63}, {0x0D81, 0x0D81},
    {0x0DCA, 0x0DCA}, {0x0DD2, 0x0DD4}, {0x0DD6, 0x0DD6}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},
    {0x0EB1, 0x0EB1}, {0x0EB4, 0x0EBC}, {0x0EC8, 0x0ECD}, {0x0F18, 0x0F19}, {0x0F35, 0x0F35}, {0x0F37, 0x0F37},
    {0x0F39, 0x0F39}, {0x0F71, 0x0F7E}, {0x0F80, 0x0F84}, {0x0F86, 0x0F87}, {0x0F8D, 0x0F97}, {0x0F99, 0x0FBC},
    {0x0FC6, 0x0FC6}, {0x102D, 0x1030}, {0x1032, 0x1037}, {0x1039, 0x103A}, {0x103D, 0x103E}, {0x1058, 0x1059},
    {0x105E, 0x1060}, {0x1071, 0x1074}, {0x1082, 0x1082}, {0x1085, 0x1086}, {0x108D, 0x108D}, {0x109D, 0x109D},
    {0x135D, 0x135F}, {0x1712, 0x1714}, {0x1732, 0x1733}, {0x1752, 0x1753}, {0x1772, 0x1773}, {0x17B4, 0x17B5},
    {0x17B7, 0x17BD}, {0x17C6, 0x17C6}, {0x17C9, 0x17D3}, {0x17DD, 0x17DD}, {0x180B, 0x180D}, {0x180F, 0x180F},
    {0x1885, 0x1886}, {0x18A9, 0x18A9}, {0x1920, 0x1922}, {0x1927, 0x1928}, {0x1932, 0x1932}, {0x1939, 0x193B},
    {0x1A17, 0x1A18}, {0x1A1B, 0x1A1B}, {0x1A56, 0x1A56}, {0x1A58, 0x1A5E}, {0x1A60, 0x1A60}, {0x1A62, 0x1A62},
    {0x1A65, 0x1A6C}, {0x1A73, 0x1A7C}, {0x1A7F, 0x1A7F}, {0x1AB0, 0x1ACE}, {0x1B00, 0x1B03}, {0x1B34, 0x1B34},
    {0x1B36, 0x1B3A}, {0x1B3C, 0x1B3C}, {0x1B42, 0x1B42}, {0x1B6B, 0x1B73}, {0x1B80, 0x1B81}, {0x1BA2, 0x1BA5},
    {0x1BA8, 0x1BA9}, {0x1BAB, 0x1BAD}, {0x1BE6, 0x1BE6}, {0x1BE8, 0x1BE9}, {0x1BED, 0x1BED}, {0x1BEF, 0x1BF1},
    {0x1C2C, 0x1C33}, {0x1C36, 0x1C37}, {0x1CD0, 0x1CD2}, {0x1CD4, 0x1CE0}, {0x1CE2, 0x1CE8}, {0x1CED, 0x1CED},
    {0x1CF4, 0x1CF4}, {0x1CF8, 0x1CF9}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20F0}, {0x2CEF, 0x2CF1}, {0x2D7F, 0x2D7F},
    {0x2DE0, 0x2DFF}, {0x302A, 0x302D}, {0x3099, 0x309A}, {0xA66F, 0xA672}, {0xA674, 0xA67D}, {0xA69E, 0xA69F},
    {0xA6F0, 0xA6F1}, {0xA802, 0xA802}, {0xA806, 0xA806}, {0xA80B, 0xA80B}, {0xA825, 0xA826}, {0xA82C, 0xA82C},
    {0xA8C4, 0xA8C5}, {0xA8E0, 0xA8F1}, {0xA8FF, 0xA8FF}, {0xA926, 0xA92D}, {0xA947, 0xA951}, {0xA980, 0xA982},
    {0xA9B3, 0xA9B3}, {0xA9B6, 0xA9B9}, {0xA9BC, 0xA9BD}, {0xA9E5, 0xA9E5}, {0xAA29, 0xAA2E}, {0xAA31, 0xAA32},
    {0xAA35, 0xAA36}, {0xAA43, 0xAA43}, {0xAA4C, 0xAA4C}, {0xAA7C, 0xAA7C}, {0xAAB0, 0xAAB0}, {0xAAB2, 0xAAB4},
    {0xAAB7, 0xAAB8}, {0xAABE, 0xAABF}, {0xAAC1, 0xAAC1}, {0xAAEC, 0xAAED}, {0xAAF6, 0xAAF6}, {0xABE5, 0xABE5},
    {0xABE8, 0xABE8}, {0xABED, 0xABED}, {0xFB1E, 0xFB1E}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0x101FD, 0x101FD},
    {0x102E0, 0x102E0}, {0x10376, 0x1037A}, {0x10A01, 0x10A03}, {0x10A05, 0x10A06}, {0x10A0C, 0x10A0F},
    {0x10A38, 0x10A3A}, {0x10A3F, 0x10A3F}, {0x10AE5, 0x10AE6}, {0x10D24, 0x10D27}, {0x10EAB, 0x10EAC},
    {0x10F46, 0x10F50}, {0x10F82, 0x10F85}, {0x11001, 0x11001}, {0x11038, 0x11046}, {0x11070, 0x11070},
    {0x11073, 0x11074}, {0x1107F, 0x11081}, {0x110B3, 0x110B6}, {0x110B9, 0x110BA}, {0x110C2, 0x110C2},
    {0x11100, 0x11102}, {0x11127, 0x1112B}, {0x1112D, 0x11134}, {0x11173, 0x11173}, {0x11180, 0x11181},
    {0x111B6, 0x111BE}, {0x111C9, 0x111CC}, {0x111CF, 0x111CF}, {0x1122F, 0x11231}, {0x11234, 0x11234},
    {0x11236, 0x11237}, {0x1123E, 0x1123E}, {0x112DF, 0x112DF}, {0x112E3, 0x112EA}, {0x11300, 0x11301},
    {0x1133B, 0x1133C}, {0x11340, 0x11340}, {0x11366, 0x1136C}, {0x11370, 0x11374}, {0x11438, 0x1143F},
    {0x11442, 0x11444}, {0x11446, 0x11446}, {0x1145E, 0x1145E}, {0x114B3, 0x114B8}, {0x114BA, 0x114BA},
    {0x114BF, 0x114C0}, {0x114C2, 0x114C3}, {0x115B2, 0x115B5}, {0x115BC, 0x115BD}, {0x115BF, 0x115C0},
    {0x115DC, 0x115DD}, {0x11633, 0x1163A}, {0x1163D, 0x1163D}, {0x1163F, 0x11640}, {0x116AB, 0x116AB},
    {0x116AD, 0x116AD}, {0x116B0, 0x116B5}, {0x116B7, 0x116B7}, {0x1171D, 0x1171F}, {0x11722, 0x11725},
    {0x11727, 0x1172B}, {0x1182F, 0x11837}, {0x11839, 0x1183A}, {0x1193B, 0x1193C}, {0x1193E, 0x1193E},
    {0x11943, 0x11943}, {0x119D4, 0x119D7}, {0x119DA, 0x119DB}, {0x119E0, 0x119E0}, {0x11A01, 0x11A0A},
    {0x11A33, 0x11A38}, {0x11A3B, 0x11A3E}, {0x11A47, 0x11A47}, {0x11A51, 0x11A56}, {0x11A59, 0x11A5B},
    {0x11A8A, 0x11A96}, {0x11A98, 0x11A99}, {0x11C30, 0x11C36}, {0x11C38, 0x11C3D}, {0x11C3F, 0x11C3F},
    {0x11C92, 0x11CA7}, {0x11CAA, 0x11CB0}, {0x11CB2, 0x11CB3}, {0x11CB5, 0x11CB6}, {0x11D31, 0x11D36},
    {0x11D3A, 0x11D3A}, {0x11D3C, 0x11D3D}, {0x11D3F, 0x11D45}, {0x11D47, 0x11D47}, {0x11D90, 0x11D91},
    {0x11D95, 0x11D95}, {0x11D97, 0x11D97}, {0x11EF3, 0x11EF4}, {0x16AF0, 0x16AF4}, {0x16B30, 0x16B36},
    {0x16F4F, 0x16F4F}, {0x16F8F, 0x16F92}, {0x16FE4, 0x16FE4}, {0x1BC9D, 0x1BC9E}, {0x1CF00, 0x1CF2D},
    {0x1CF30, 0x1CF46}, {0x1D167, 0x1D169}, {0x1D17B, 0x1D182}, {0x1D185, 0x1D18B}, {0x1D1AA, 0x1D1AD},
    {0x1D242, 0x1D244}, {0x1DA00, 0x1DA36}, {0x1DA3B, 0x1DA6C}, {0x1DA75, 0x1DA75}, {0x1DA84, 0x1DA84},
    {0x1DA9B, 0x1DA9F}, {0x1DAA1, 0x1DAAF}, {0x1E000, 0x1E006}, {0x1E008, 0x1E018}, {0x1E01B, 0x1E021},
    {0x1E023, 0x1E024}, {0x1E026, 0x1E02A}, {0x1E130, 0x1E136}, {0x1E2AE, 0x1E2AE}, {0x1E2EC, 0x1E2EF},
    {0x1E8D0, 0x1E8D6}, {0x1E944, 0x1E94A}, {0xE0100, 0xE01EF},
};

bool is_combining_mark(uint32_t code) {
    if (code < kCombiningMarks[0].first) return false;
    size_t low = 0, high = sizeof kCombiningMarks / sizeof kCombiningMarks[0];
    while (low < high) {  // the first range that ends at or after `code`
        size_t middle = (low + high) / 2;
        if (kCombiningMarks[middle].last < code) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low < sizeof kCombiningMarks / sizeof kCombiningMarks[0] && kCombiningMarks[low].first <= code;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The bytes of the UTF-8 character that starts at text[i] (1 for a byte that
// starts none, so that any text is walked to its end), never past `end`, and
// its code point (0xFFFD for a byte sequence that is not a character).
size_t character_at(const std::string& text, size_t i, size_t end, uint32_t* code) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = c >= 0xF0 && c <= 0xF7 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (i + n > end) {  // cut short by the end of the line
        *code = 0xFFFD;
        return end - i;
    }
    *code = n == 1 ? (c < 0x80 ? c : 0xFFFD) : c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        unsigned char follow = static_cast<unsigned char>(text[i + k]);
        if ((follow & 0xC0) != 0x80) {
            *code = 0xFFFD;
            break;
        }
        *code = *code << 6 | (follow & 0x3F);
    }
    return n;
}

// The end of what the eye takes for one character, starting at text[i]: the
// character there with the combining marks that follow it. It takes one column.
size_t cluster_end(const std::string& text, size_t i, size_t end) {
    uint32_t code = 0;
    i += character_at(text, i, end, &code);
    while (i < end) {
        size_t n = character_at(text, i, end, &code);
        if (!is_combining_mark(code)) break;
        i += n;
    }
    return i;
}

// A plain space at text[i]: one that carries no combining mark.
bool is_space(const std::string& text, size_t i, size_t end) {
    return i < end && text[i] == ' ' && cluster_end(text, i, end) == i + 1;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether the space at text[space] parts a command-line option from its value,
// as in "--data FOLDER" or "--data /home/player/game": the word before it is
// an option ("-d", "--data"), and the word after it names a value (a
// placeholder in capitals) or a path (it starts as one or holds a separator).
// An option named in a sentence ("given with --data does not ...") is followed
// by an ordinary word and may be broken after as any word.
bool parts_option_from_value(const std::string& text, size_t line_start, size_t space, size_t end) {
    size_t word = space;
    while (word > line_start && text[word - 1] != ' ') --word;
    if (space - word < 2 || text[word] != '-') return false;
    if (!is_letter(text[word + 1]) && !(text[word + 1] == '-' && space - word > 2 && is_letter(text[word + 2])))
        return false;
    size_t value = space;
    while (value < end && text[value] == ' ') ++value;
    size_t value_end = value;
    while (value_end < end && text[value_end] != ' ') ++value_end;
    if (value == value_end) return false;
    const char first = text[value];
    if (is_separator(first) || first == '~' || first == '.' || first == '"' || first == '\'') return true;
    if (value_end - value >= 2 && is_letter(first) && text[value + 1] == ':') return true;  // a drive, C:...
    bool capitals = false, placeholder = true;
    for (size_t k = value; k < value_end; ++k) {
        char c = text[k];
        if (is_separator(c)) return true;
        if (c >= 'A' && c <= 'Z') {
            capitals = true;
        } else if (!(c >= '0' && c <= '9') && c != '_' && c != '-') {
            placeholder = false;
        }
    }
    return capitals && placeholder;
}

// Appends one line of the text (without its line break), broken so that no
// part holds more than `columns` characters.
void wrap_line(const std::string& text, size_t start, size_t end, uint32_t columns, std::string* out) {
    const size_t line_start = start;
    for (;;) {
        // Walks the characters that fit, noting the last place a break may go:
        // before a space (the run of spaces there gives way to the break), or
        // after a separator that does not start the part or a word. A break
        // between an option and its value is taken only where there is no
        // other place.
        size_t i = start, cut = 0, option_cut = 0;
        uint32_t count = 0;
        while (i < end && count <= columns) {
            if (count > 0 && is_space(text, i, end) && text[i - 1] != ' ') {
                if (!parts_option_from_value(text, line_start, i, end)) {
                    cut = i;
                } else if (cut == 0) {
                    option_cut = i;
                }
            } else if (count > 1 && is_separator(text[i - 1]) && text[i] != ' ' && i - 2 >= line_start &&
                       text[i - 2] != ' ') {
                cut = i;
            }
            if (count == columns) break;
            i = cluster_end(text, i, end);
            ++count;
        }
        if (i >= end && count <= columns) {  // the rest fits
            out->append(text, start, end - start);
            return;
        }
        if (cut == 0) cut = option_cut;
        if (cut == 0) cut = i;  // a word with no place to break: cut at the width
        size_t resume = cut;
        while (is_space(text, resume, end)) ++resume;
        if (text.find_first_not_of(' ', start) >= cut) {
            // Nothing but spaces fit (a line that starts with more spaces than
            // the width, or holds nothing else): they give way to the break.
            start = resume;
            if (start >= end) return;
            continue;
        }
        out->append(text, start, cut - start);
        if (resume >= end) return;  // only spaces were left
        out->push_back('\n');
        start = resume;
    }
}

}  // namespace

std::string host_wrap_box_text(const std::string& text, uint32_t columns) {
    if (columns == 0) columns = 1;
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        wrap_line(text, start, end, columns, &out);
        if (end == text.size()) return out;
        out.push_back('\n');
        start = end + 1;
    }
}

uint32_t host_box_columns(int32_t usable_width, int32_t character_width, int32_t margin) {
    if (character_width <= 0) character_width = 1;
    int64_t room = usable_width > 0 ? int64_t{usable_width} - margin : int64_t{kBoxUnknownScreenWidth} - margin;
    int64_t columns = room / character_width;
    if (columns > kBoxMaxColumns) columns = kBoxMaxColumns;
    if (columns < kBoxMinColumns) columns = kBoxMinColumns;
    return static_cast<uint32_t>(columns);
}
