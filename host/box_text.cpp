// A message box's text broken into lines that fit the box's screen: the boxes
// of some systems never break a line, so the shell breaks them itself.
#include <cstdint>
#include <string>

#include "host/shell.h"

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The bytes of the UTF-8 character that starts with `c` (1 for a byte that
// starts none, so that any text is walked to its end).
size_t character_bytes(unsigned char c) {
    if (c >= 0xF0 && c <= 0xF7) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// Appends one line of the text (without its line break), broken so that no
// part holds more than `columns` characters.
void wrap_line(const std::string& text, size_t start, size_t end, uint32_t columns, std::string* out) {
    for (;;) {
        // Walks the characters that fit, noting the last place a break may go:
        // before a space (the run of spaces there gives way to the break), or
        // after a separator that is not the part's first character.
        size_t i = start, cut = 0, resume = 0;
        uint32_t count = 0;
        while (i < end && count <= columns) {
            char c = text[i];
            if (count > 0 && c == ' ' && text[i - 1] != ' ') {
                cut = i;
                resume = i;
                while (resume < end && text[resume] == ' ') ++resume;
            } else if (count > 1 && is_separator(text[i - 1]) && c != ' ') {
                cut = i;
                resume = i;
            }
            if (count == columns) break;
            size_t n = character_bytes(static_cast<unsigned char>(c));
            i = i + n < end ? i + n : end;
            ++count;
        }
        if (i >= end && count <= columns) {  // the rest fits
            out->append(text, start, end - start);
            return;
        }
        if (cut == 0) {  // a word with no place to break: cut at the width
            cut = i;
            resume = i;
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
