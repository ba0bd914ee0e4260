// instruction_table: writes the table of the translated routines' instruction
// starts, which tools/pc_name uses to say which instruction holds a PC, from the
// game's sources as the preprocessor leaves them (so that the case labels that
// macros write are found too).
//
//   instruction_table OUT.cpp PREPROCESSED...
//
// Every `AT(pc):` and `AT_ALSO(pc)` of a routine is a `case` label of a switch
// on cpu.pc once preprocessed, its PC a sum of literals; each is listed with
// the function whose switch holds it (the routine's own, or a part that the
// routine's range hands the PC to) and the instruction's text from the comment
// beside the label in the source, where the label is written there as
// AT(<its PC>). The labels of any other switch (on a value of the game's data,
// inside a routine or in a helper of its own) are not read. Fails on a label of
// a switch on cpu.pc that is not such a sum or lies outside any function, and
// on a PC that two functions label.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

struct Start {
    uint32_t pc;
    std::string function;
    std::string file;
    int line;
    std::string text;
};

bool is_word(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

size_t skip_space(const std::string& s, size_t i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

// At s[i] (just past the word "void"): an identifier, possibly qualified, then
// "()" and "{". Answers the name's last part, or "" when that is not what follows.
std::string function_definition_at(const std::string& s, size_t i) {
    i = skip_space(s, i);
    size_t name_start = i;
    while (i < s.size() && (is_word(s[i]) || s[i] == ':')) ++i;
    if (i == name_start) return "";
    std::string name = s.substr(name_start, i - name_start);
    i = skip_space(s, i);
    if (i >= s.size() || s[i] != '(') return "";
    i = skip_space(s, i + 1);
    if (i >= s.size() || s[i] != ')') return "";
    i = skip_space(s, i + 1);
    if (i >= s.size() || s[i] != '{') return "";
    size_t colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

// A case label's value as the preprocessor leaves it: integer literals joined
// by + and - ("0x46600 + 6 + 4", from AT_ALSO(first + OFFSET_WORD_LENGTH)),
// up to the colon at s[i..]. False when the label is written otherwise.
bool case_value(const std::string& s, size_t i, long* value) {
    long sum = 0;
    int sign = 1;
    bool operand = true;  // a literal is expected next
    for (i = skip_space(s, i); i < s.size(); i = skip_space(s, i)) {
        char c = s[i];
        if (operand) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            size_t end = i;
            while (end < s.size() && (is_word(s[end]))) ++end;
            std::string literal = s.substr(i, end - i);
            char* stop = nullptr;
            long v = std::strtol(literal.c_str(), &stop, 0);
            if (*stop) return false;
            sum += sign * v;
            operand = false;
            i = end;
        } else if (c == '+' || c == '-') {
            sign = c == '+' ? 1 : -1;
            operand = true;
            ++i;
        } else if (c == ':') {
            *value = sum;
            return true;
        } else {
            return false;
        }
    }
    return false;
}

// The source files' lines, read once each.
std::map<std::string, std::vector<std::string>> sources;

const std::vector<std::string>& source_lines(const std::string& file) {
    auto found = sources.find(file);
    if (found != sources.end()) return found->second;
    std::vector<std::string>& lines = sources[file];
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The comment beside `AT(pc)` on the label's own source line, when the line
// writes that label with its PC: "AT(0x43F3E):  // MOVE.W $4800C,D3".
std::string instruction_text(const std::string& file, int line, uint32_t pc) {
    const std::vector<std::string>& lines = source_lines(file);
    if (line < 1 || line > static_cast<int>(lines.size())) return "";
    const std::string& s = lines[line - 1];
    for (size_t at = s.find("AT(0x"); at != std::string::npos; at = s.find("AT(0x", at + 1)) {
        if (at > 0 && is_word(s[at - 1])) continue;
        size_t close = s.find(')', at);
        if (close == std::string::npos) break;
        char* stop = nullptr;
        if (std::strtoul(s.c_str() + at + 5, &stop, 16) != pc || stop != s.c_str() + close) continue;
        size_t comment = s.find("//", close);
        if (comment == std::string::npos) return "";
        size_t b = skip_space(s, comment + 2), e = s.size();
        while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
        return s.substr(b, e - b);
    }
    return "";
}

// Where a scan of the preprocessed text stands between the words it looks at:
// the braces open around it, what each opened, and a `switch` whose body's
// brace is still to come.
struct Scope {
    enum Kind { kBlock, kSwitch, kPcSwitch };
    std::vector<Kind> braces;
    // A switch read up to its condition ("(", then the condition to its ")"),
    // and then up to the brace that opens its body.
    enum Pending { kNone, kCondition, kInCondition, kBody };
    Pending pending = kNone;
    int parentheses = 0;
    std::string condition;
    bool pc_condition = false;
    // The end of a raw string literal that a line left open (")delimiter\"").
    std::string raw_end;

    // Whether a case label here belongs to a switch on cpu.pc: the innermost
    // switch around it is one (a switch on anything else inside a routine, or
    // in a function of its own, has labels that are no PCs).
    bool in_pc_switch() const {
        for (auto kind = braces.rbegin(); kind != braces.rend(); ++kind)
            if (*kind != kBlock) return *kind == kPcSwitch;
        return false;
    }
};

// At s[i], the opening quote of a string or character literal: the index just
// past its end on this line (the line's end for one left open, which does not
// happen in code that compiles, but for a raw string whose end is then kept).
size_t skip_literal(const std::string& s, size_t i, Scope& scope) {
    const char quote = s[i];
    if (quote == '"' && i > 0 && s[i - 1] == 'R') {
        size_t open = s.find('(', i + 1);
        if (open == std::string::npos) return s.size();
        scope.raw_end = ")" + s.substr(i + 1, open - i - 1) + "\"";
        size_t close = s.find(scope.raw_end, open + 1);
        if (close == std::string::npos) return s.size();
        size_t after = close + scope.raw_end.size();
        scope.raw_end.clear();
        return after;
    }
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
        } else if (s[i] == quote) {
            return i + 1;
        }
    }
    return s.size();
}

// Whether the ' at s[i] is a digit separator (0x1'0000) rather than the start
// of a character literal: it follows a word that is a number.
bool digit_separator(const std::string& s, size_t i) {
    size_t word = i;
    while (word > 0 && is_word(s[word - 1])) --word;
    return word < i && std::isdigit(static_cast<unsigned char>(s[word]));
}

bool word_at(const std::string& s, size_t i, const char* word, size_t length) {
    return s.compare(i, length, word) == 0 && (i + length >= s.size() || !is_word(s[i + length]));
}

// The labels of one preprocessed source, outside the system headers. A line
// marker `# N "file" flags` says that the next line is line N of file. The
// braces are followed through the text (the literals skipped), so that only
// the case labels of a switch on cpu.pc are read: every routine enters by
// one, and every label of one is an instruction start.
bool read_preprocessed(const char* path, std::vector<Start>& starts) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "instruction_table: cannot read %s\n", path);
        return false;
    }
    std::string s, file, function;
    int line = 0;
    bool system_header = false;
    Scope scope;
    while (std::getline(in, s)) {
        if (scope.raw_end.empty() && s.size() > 2 && s[0] == '#' && s[1] == ' ' &&
            std::isdigit(static_cast<unsigned char>(s[2]))) {
            line = std::atoi(s.c_str() + 2);
            size_t q = s.find('"'), q2 = q == std::string::npos ? q : s.find('"', q + 1);
            if (q2 != std::string::npos) {
                file = s.substr(q + 1, q2 - q - 1);
                // Flag 3: a system header (the standard library's own switches).
                system_header = s.find(" 3", q2) != std::string::npos;
            }
            continue;
        }
        if (system_header) {
            ++line;
            continue;
        }
        size_t i = 0;
        if (!scope.raw_end.empty()) {  // the rest of a raw string that a line before opened
            size_t close = s.find(scope.raw_end);
            if (close == std::string::npos) {
                ++line;
                continue;
            }
            i = close + scope.raw_end.size();
            scope.raw_end.clear();
        }
        for (; i < s.size(); ++i) {
            const char c = s[i];
            if (c == '"' || (c == '\'' && !digit_separator(s, i))) {
                i = skip_literal(s, i, scope) - 1;
                continue;
            }
            if (scope.pending == Scope::kInCondition) {
                if (c == '(') {
                    ++scope.parentheses;
                } else if (c == ')' && --scope.parentheses == 0) {
                    scope.pc_condition = scope.condition == "cpu.pc";
                    scope.pending = Scope::kBody;
                    continue;
                }
                if (!std::isspace(static_cast<unsigned char>(c))) scope.condition += c;
                continue;
            }
            if (c == '{') {
                Scope::Kind kind = Scope::kBlock;
                if (scope.pending == Scope::kBody) kind = scope.pc_condition ? Scope::kPcSwitch : Scope::kSwitch;
                scope.braces.push_back(kind);
                scope.pending = Scope::kNone;
                continue;
            }
            if (c == '}') {
                if (!scope.braces.empty()) scope.braces.pop_back();
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c))) continue;
            if (scope.pending == Scope::kCondition) {
                // "switch" then its condition; anything else was no statement.
                scope.pending = c == '(' ? Scope::kInCondition : Scope::kNone;
                scope.parentheses = 1;
                scope.condition.clear();
                continue;
            }
            // A switch whose body is a single statement, without braces, has
            // no labels that this scan gives to it.
            if (scope.pending == Scope::kBody) scope.pending = Scope::kNone;
            if (!is_word(c) || (i > 0 && is_word(s[i - 1]))) continue;
            if (word_at(s, i, "void", 4)) {
                std::string name = function_definition_at(s, i + 4);
                if (!name.empty()) function = name;
            } else if (word_at(s, i, "switch", 6)) {
                scope.pending = Scope::kCondition;
                i += 5;
            } else if (word_at(s, i, "case", 4) && scope.in_pc_switch()) {
                long pc = 0;
                if (!case_value(s, i + 4, &pc) || pc < 0 || pc > 0xFFFFFF) {
                    std::fprintf(stderr, "instruction_table: %s:%d: a case label that is not a PC\n", file.c_str(),
                                 line);
                    return false;
                }
                if (function.empty()) {
                    std::fprintf(stderr, "instruction_table: %s:%d: a label outside any function\n", file.c_str(),
                                 line);
                    return false;
                }
                uint32_t at = static_cast<uint32_t>(pc);
                starts.push_back(Start{at, function, file, line, instruction_text(file, line, at)});
            }
        }
        ++line;
    }
    return true;
}

std::string quoted(const std::string& text) {
    std::string q = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: instruction_table OUT.cpp PREPROCESSED...\n");
        return 2;
    }
    std::vector<Start> starts;
    for (int i = 2; i < argc; ++i)
        if (!read_preprocessed(argv[i], starts)) return 1;
    std::sort(starts.begin(), starts.end(), [](const Start& x, const Start& y) {
        return x.pc != y.pc ? x.pc < y.pc : x.function < y.function;
    });
    // A header's label reaches every source that includes it: the same start, once.
    starts.erase(std::unique(starts.begin(), starts.end(),
                             [](const Start& x, const Start& y) { return x.pc == y.pc && x.function == y.function; }),
                 starts.end());
    for (size_t i = 1; i < starts.size(); ++i)
        if (starts[i].pc == starts[i - 1].pc) {
            std::fprintf(stderr, "instruction_table: $%06X is labelled in %s (%s:%d) and in %s (%s:%d)\n", starts[i].pc,
                         starts[i - 1].function.c_str(), starts[i - 1].file.c_str(), starts[i - 1].line,
                         starts[i].function.c_str(), starts[i].file.c_str(), starts[i].line);
            return 1;
        }
    std::string out = "// Written by tools/instructions/instruction_table from the preprocessed game\n"
                      "// sources: every instruction start of the translated routines.\n"
                      "#include \"tools/instructions/instruction_starts.h\"\n\n"
                      "const InstructionStart kInstructionStarts[] = {\n";
    char b[32];
    for (const Start& s : starts) {
        std::snprintf(b, sizeof b, "    {0x%06X, ", s.pc);
        out += b + quoted(s.function) + ", " + quoted(s.text) + "},\n";
    }
    if (starts.empty()) out += "    {0, \"\", \"\"},\n";
    out += "};\nconst uint32_t kInstructionStartCount = " + std::to_string(starts.size()) + ";\n";
    // Written only when it changed, so that what links it is not built again for nothing.
    std::ifstream old(argv[1], std::ios::binary);
    std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (previous == out) return 0;
    std::ofstream file(argv[1], std::ios::binary);
    file << out;
    return file.good() ? 0 : 1;
}
