/*
 * Translates lines of script assembly text into bytecode and prints listings of the result. A line
 * is cut into tokens, which recursive operand parsers take through one shared cursor while
 * appending bytes straight to the program; shape strings from the opcode tables decide which
 * parser runs. A label used as a displacement leaves zeros and a fixup that is patched after the
 * last line, so labels can be used before they are defined. Errors are collected with their line
 * numbers and do not stop the run, so callers have to look at them before using the code.
 */
#include "assembler.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <sstream>

#include "tables.h"

namespace bytecode {

namespace {

// End is never stored by the tokenizer; it is what peek and next give past the last token.
enum class Tok { Name, Label, Number, Text, Open, Close, End };

struct Token {
    Tok kind = Tok::End;
    std::string text;   // name, label (without ':'), text contents
    // Set for numbers and character constants, so 'A' carries 65; the text then keeps the spelling
    // for error messages.
    int64_t value = 0;
};

struct Fixup {
    uint32_t at;       // first byte of the displacement
    int width;         // 1, 2 or 3 bytes
    uint32_t base;     // offset the displacement counts from
    std::string label;
    // Kept here because fixups are resolved after the last line, when line_ no longer tells where
    // the label was used.
    int line;
};

// Built from the table on first use. If a name occurred twice in the table, emplace would keep the
// first entry.
const std::map<std::string, int>& statement_codes() {
    static const std::map<std::string, int> m = [] {
        std::map<std::string, int> r;
        for (int i = 0; i < kStatementCount; ++i) r.emplace(kStatements[i].name, kStatements[i].code);
        return r;
    }();
    return m;
}

// Keys are full table names with their ex_ prefix; the values point into the kItems table itself.
const std::map<std::string, const ItemInfo*>& item_infos() {
    static const std::map<std::string, const ItemInfo*> m = [] {
        std::map<std::string, const ItemInfo*> r;
        for (int i = 0; i < kItemCount; ++i) r.emplace(kItems[i].name, &kItems[i]);
        return r;
    }();
    return m;
}

// Gives the first table entry with this code, or null when there is none.
const ItemInfo* item_by_code(int code) {
    for (int i = 0; i < kItemCount; ++i)
        if (kItems[i].code == code) return &kItems[i];
    return nullptr;
}

const StatementInfo* statement_by_code(int code) {
    for (int i = 0; i < kStatementCount; ++i)
        if (kStatements[i].code == code) return &kStatements[i];
    return nullptr;
}

// Lets a name be written with or without its prefix: the callers put the prefix back on before
// looking it up, so both spellings reach the same key.
std::string strip_prefix(const std::string& name, const char* prefix) {
    std::string p(prefix);
    return name.compare(0, p.size(), p) == 0 ? name.substr(p.size()) : name;
}

// The code of a target name (store or add), -1 when it names none.
int target_code(const std::string& name, bool add) {
    std::string base = name;
    const char* own_prefix = add ? "ad_" : "st_";
    // One prefix at most is removed, so st_x, ex_x and x name the same store target, while st_x is
    // unknown as an add target.
    if (base.compare(0, 3, own_prefix) == 0) base = base.substr(3);
    else if (base.compare(0, 3, "ex_") == 0) base = base.substr(3);
    // These three have fixed codes and are answered before the item table is asked.
    if (base == "push") return 0x36;
    if (base == "indexed") return 0x38;
    if (base == "end_group") return 0x3A;
    auto it = item_infos().find("ex_" + base);
    if (it == item_infos().end()) return -1;
    int code = it->second->code;
    // Targets share the codes of expression items, but only this range can be written to; an item
    // outside it, such as the literal word 0x02, is no target.
    return (code >= 0x06 && code <= 0x34) ? code : -1;
}

// Holds the state of a single run. run moves the program out at its end, so a new object is needed
// for each text.
class Assembler {
public:
    explicit Assembler(uint32_t origin) { program_.origin = origin; }

    // Mode 0 reads statements, 1 an expression item, 2 a store target and 3 an add target. In
    // modes 1 to 3 every line has to hold one operand, so a blank or comment line is an error
    // there.
    Program run(const std::string& text, int mode) {
        std::istringstream in(text);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            // Texts with CR LF line ends would otherwise carry the CR into the listing.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            line_ = number;
            uint32_t start = static_cast<uint32_t>(program_.code.size());
            // A line that cannot be cut into tokens emits nothing and defines no label, but still
            // gets its entry in the listing.
            if (tokenize(line)) {
                pos_ = 0;
                if (mode == 0) statement_line();
                else single_operand(mode);
            }
            program_.lines.push_back(
                SourceLine{number, line, start, static_cast<uint32_t>(program_.code.size()) - start});
        }
        // Has to wait for the last line, as a label may be defined after its use.
        resolve();
        return std::move(program_);
    }

private:
    Program program_;
    std::vector<Token> toks_;
    size_t pos_ = 0;
    int line_ = 0;
    std::vector<Fixup> fixups_;
    // Offsets from the first code byte, without the origin. Displacements are differences, so the
    // origin would cancel out.
    std::map<std::string, uint32_t> labels_;

    void error(const std::string& message) { program_.errors.push_back(Error{line_, message}); }

    uint32_t here() const { return static_cast<uint32_t>(program_.code.size()); }
    // Keeps the low 8 bits, which turns -1 into 0xFF and lets emit16 pass its value without
    // masking.
    void emit(uint32_t byte) { program_.code.push_back(static_cast<uint8_t>(byte)); }
    // High byte first: 0x1234 is stored as 12 34.
    void emit16(uint32_t v) {
        emit(v >> 8);
        emit(v);
    }

    // ---- Tokens ----
    bool tokenize(const std::string& line) {
        toks_.clear();
        size_t i = 0, n = line.size();
        while (i < n) {
            char c = line[i];
            // A semicolon inside quotes does not get here, since quoted text is consumed by its
            // own loop below.
            if (c == ';') break;
            // Commas count as blanks, so "1,2" and "1 2" give the same tokens.
            if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
                ++i;
                continue;
            }
            if (c == '(' || c == ')') {
                toks_.push_back(Token{c == '(' ? Tok::Open : Tok::Close, std::string(1, c), 0});
                ++i;
                continue;
            }
            if (c == '"') {
                std::string s;
                ++i;
                bool closed = false;
                while (i < n) {
                    char d = line[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    // A backslash as the last character of the line has nothing to escape. It is
                    // taken as plain text, and the missing quote is then reported.
                    if (d == '\\' && i < n) {
                        char e = line[i++];
                        switch (e) {
                        case 'n': s += '\n'; break;
                        case 'r': s += '\r'; break;
                        case 't': s += '\t'; break;
                        case '0': s += '\0'; break;
                        // Takes two hex digits at most, so \x41B is the character 'A' followed by
                        // 'B'; with no digit at all it gives a zero byte.
                        case 'x': {
                            int v = 0, k = 0;
                            while (k < 2 && i < n && std::isxdigit(static_cast<unsigned char>(line[i]))) {
                                v = v * 16 + std::stoi(std::string(1, line[i]), nullptr, 16);
                                ++i;
                                ++k;
                            }
                            s += static_cast<char>(v);
                            break;
                        }
                        default: s += e;
                        }
                    } else {
                        s += d;
                    }
                }
                if (!closed) {
                    error("a text without its closing quote");
                    return false;
                }
                toks_.push_back(Token{Tok::Text, s, 0});
                continue;
            }
            if (c == '\'') {
                // The middle character can be anything, even a blank or a semicolon, but escapes
                // are not known here: '\n' has four characters and is refused. The value is taken
                // unsigned, 0..255.
                if (i + 2 < n && line[i + 2] == '\'') {
                    toks_.push_back(Token{Tok::Number, line.substr(i, 3), static_cast<unsigned char>(line[i + 1])});
                    i += 3;
                    continue;
                }
                error("a character must be written 'c'");
                return false;
            }
            size_t j = i;
            while (j < n && !std::isspace(static_cast<unsigned char>(line[j])) && line[j] != ',' &&
                   line[j] != '(' && line[j] != ')' && line[j] != ';' && line[j] != '"')
                ++j;
            std::string word = line.substr(i, j - i);
            i = j;
            int64_t value;
            // Numbers are tried first, then labels with their closing colon; the rest are names. A
            // lone ':' is too short for a label and becomes a name.
            if (parse_number_text(word, value)) {
                toks_.push_back(Token{Tok::Number, word, value});
            } else if (word.size() > 1 && word.back() == ':') {
                toks_.push_back(Token{Tok::Label, word.substr(0, word.size() - 1), 0});
            } else {
                toks_.push_back(Token{Tok::Name, word, 0});
            }
        }
        return true;
    }

    // Reads an optional sign, then $ or 0x for hex, then digits, so -$10 is -16. A sign or prefix
    // without digits is no number. On false the value is left alone and the word goes on as a
    // label or name.
    static bool parse_number_text(const std::string& w, int64_t& value) {
        if (w.empty()) return false;
        size_t i = 0;
        bool negative = false;
        if (w[0] == '-' || w[0] == '+') {
            negative = w[0] == '-';
            i = 1;
        }
        int base = 10;
        if (i < w.size() && w[i] == '$') {
            base = 16;
            ++i;
        } else if (i + 1 < w.size() && w[i] == '0' && (w[i + 1] == 'x' || w[i + 1] == 'X')) {
            base = 16;
            i += 2;
        }
        if (i >= w.size()) return false;
        int64_t v = 0;
        for (; i < w.size(); ++i) {
            char c = w[i];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c))) d = std::tolower(c) - 'a' + 10;
            else return false;
            v = v * base + d;
            // Checked after each digit, so v never exceeds 32 bits before the next multiplication
            // and the 64-bit arithmetic cannot overflow.
            if (v > 0xFFFFFFFFll) return false;
        }
        value = negative ? -v : v;
        return true;
    }

    // Does not move the cursor. The reference stays valid while the line is parsed, because toks_
    // changes only in tokenize.
    const Token& peek() const {
        static const Token end{};
        return pos_ < toks_.size() ? toks_[pos_] : end;
    }
    // Returns a copy, and past the end gives an End token without moving the cursor.
    Token next() { return pos_ < toks_.size() ? toks_[pos_++] : Token{}; }
    bool at_end() const { return pos_ >= toks_.size(); }

    // Both limits are included. A token of the wrong kind stays unread and v is left alone; a
    // number out of range has been consumed when the error is reported.
    bool number(int64_t lo, int64_t hi, int64_t& v, const char* what) {
        if (peek().kind != Tok::Number) {
            error(std::string("expected ") + what + (at_end() ? " at the end of the line" : ", found '" + peek().text + "'"));
            return false;
        }
        v = next().value;
        if (v < lo || v > hi) {
            error(std::string(what) + " " + std::to_string(v) + " out of range " + std::to_string(lo) + ".." +
                  std::to_string(hi));
            return false;
        }
        return true;
    }
    // The range covers signed and unsigned spellings: -1 and 255 both emit FF.
    bool byte_operand(const char* what = "a byte") {
        int64_t v;
        if (!number(-128, 255, v, what)) return false;
        emit(static_cast<uint32_t>(v));
        return true;
    }
    bool word_operand(const char* what = "a word") {
        int64_t v;
        if (!number(-32768, 65535, v, what)) return false;
        emit16(static_cast<uint32_t>(v));
        return true;
    }
    // The bytes are followed by a zero that ends the text, so an empty text emits a single zero.
    bool text_operand() {
        if (peek().kind != Tok::Text) {
            error("expected a text in quotes");
            return false;
        }
        std::string s = next().text;
        for (char c : s) emit(static_cast<unsigned char>(c));
        emit(0);
        return true;
    }
    // Takes all the numbers that follow, so a numeric operand placed after raw bytes on the same
    // line would be read as one of them.
    bool raw_bytes() {
        if (peek().kind != Tok::Number) {
            error("raw needs at least one byte");
            return false;
        }
        while (peek().kind == Tok::Number)
            if (!byte_operand("a raw byte")) return false;
        return true;
    }

    // A displacement of width bytes: a label or a number as it is.
    bool displacement(int width) {
        // The signed range of the width: -128..127 for one byte, -32768..32767 for two.
        int64_t lo = -(int64_t(1) << (8 * width - 1)), hi = (int64_t(1) << (8 * width - 1)) - 1;
        uint32_t at = here();
        if (peek().kind == Tok::Name) {
            std::string label = next().text;
            for (int i = 0; i < width; ++i) emit(0);
            // The distance counts from the byte after the displacement. A d8 at offset 10 with its
            // label at 20 has base 11 and becomes 9. The zeros emitted above keep the following
            // offsets right until then.
            fixups_.push_back(Fixup{at, width, at + static_cast<uint32_t>(width), label, line_});
            return true;
        }
        int64_t v;
        // A number is written unchanged as the distance itself; it is not taken as an address to
        // aim at.
        if (!number(lo, hi, v, "a displacement")) return false;
        for (int i = width - 1; i >= 0; --i) emit(static_cast<uint32_t>(v >> (8 * i)));
        return true;
    }
    // A d16 counted from the byte after it, whose base is given (switch tables).
    bool table_displacement() { return displacement(2); }

    // Tests the address including the origin, not just the offset, because the words that follow
    // are to lie at even addresses.
    void pad_if_odd() {
        if ((program_.origin + here()) & 1) emit(0);
    }

    // ---- Items and targets ----
    bool item() {
        const Token& t = peek();
        switch (t.kind) {
        case Tok::Open: {
            next();
            // A group is 0x38, its items and 0x3A: "(1 2)" becomes 38 02 00 01 02 00 02 3A. Groups
            // may nest through the recursive call and may be empty.
            emit(0x38);
            while (peek().kind != Tok::Close) {
                // Without this test a missing bracket would end in a less helpful complaint from
                // item.
                if (at_end()) {
                    error("a group without its ')'");
                    return false;
                }
                if (!item()) return false;
            }
            next();
            emit(0x3A);
            return true;
        }
        case Tok::Number: {
            // A bare number becomes a literal: code 02 and a word, so -1 emits 02 FF FF.
            emit(0x02);
            return word_operand("a literal word");
        }
        case Tok::Text:
            emit(0x04);
            return text_operand();
        case Tok::Name: {
            std::string name = next().text;
            if (name == "raw") return raw_bytes();
            auto it = item_infos().find("ex_" + strip_prefix(name, "ex_"));
            if (it == item_infos().end()) {
                error("no expression item named '" + name + "'");
                return false;
            }
            const ItemInfo* info = it->second;
            std::string shape = info->shape;
            // Such items need a closing code after their contents, which the bracket form
            // supplies.
            if (shape == "group") {
                error("write a group as ( ... )");
                return false;
            }
            emit(static_cast<uint32_t>(info->code));
            return item_operands(shape);
        }
        default:
            error(at_end() ? "expected an expression item at the end of the line"
                           : "expected an expression item, found '" + t.text + "'");
            return false;
        }
    }

    // Parses what follows an item's code, as its shape says. The shape E means one further item,
    // so prefix operators can be chained to any depth.
    bool item_operands(const std::string& shape) {
        if (shape.empty()) return true;
        if (shape == "b") return byte_operand("a byte operand");
        if (shape == "w") return word_operand("a word operand");
        if (shape == "w w") return word_operand("a word operand") && word_operand("a second word operand");
        if (shape == "z") return text_operand();
        if (shape == "E") return item();
        error("unknown operand shape " + shape);
        return false;
    }

    // Parses one destination. The add flag chooses the accepted prefix and the wording of errors;
    // the bytes that follow the code have the same form for both kinds.
    bool target(bool add) {
        const Token& t = peek();
        if (t.kind != Tok::Name) {
            error(std::string("expected ") + (add ? "an add" : "a store") + " target" +
                  (at_end() ? " at the end of the line" : ", found '" + t.text + "'"));
            return false;
        }
        std::string name = next().text;
        if (name == "raw") return raw_bytes();
        int code = target_code(name, add);
        if (code < 0) {
            error(std::string("no ") + (add ? "add" : "store") + " target named '" + name + "'");
            return false;
        }
        emit(static_cast<uint32_t>(code));
        // push and end_group consist of the code alone.
        if (code == 0x36 || code == 0x3A) return true;
        if (code == 0x38) {
            if (peek().kind != Tok::Open) {
                error("indexed needs its index group ( ... ) and a target");
                return false;
            }
            // The group's items, its end, then one more target.
            next();
            while (peek().kind != Tok::Close) {
                if (at_end()) {
                    error("a group without its ')'");
                    return false;
                }
                if (!item()) return false;
            }
            next();
            // The index group is closed before the inner target is parsed, which may be indexed
            // again: "indexed (2) push" becomes 38 02 00 02 3A 36.
            emit(0x3A);
            return target(add);
        }
        // The lookup cannot give null: a code that gets here was taken from the item table by
        // target_code.
        return item_operands(item_by_code(code)->shape);
    }

    // ---- Statements ----
    void statement_line() {
        // Several labels may precede a statement or stand alone on a line; they then mark the next
        // byte emitted.
        while (peek().kind == Tok::Label) {
            std::string label = next().text;
            if (labels_.count(label)) error("label '" + label + "' defined twice");
            labels_[label] = here();
            program_.labels.emplace_back(label, here());
        }
        if (at_end()) return;
        Token t = next();
        if (t.kind != Tok::Name) {
            error("expected a statement name, found '" + t.text + "'");
            return;
        }
        const std::string& name = t.text;
        if (name[0] == '.') {
            directive(name);
        } else if (name == "raw") {
            raw_bytes();
        } else {
            auto it = statement_codes().find("op_" + strip_prefix(name, "op_"));
            if (it == statement_codes().end()) {
                error("no statement named '" + name + "'");
                return;
            }
            // The code goes out before its operands are checked, so a line with an error can leave
            // part of a statement behind.
            emit(static_cast<uint32_t>(it->second));
            if (!operands(statement_by_code(it->second)->shape)) return;
        }
        // Reached by directives and raw lines too, so leftover tokens are reported for them as
        // well.
        if (!at_end()) error("more operands than the statement takes: '" + peek().text + "'");
    }

    // Directives emit no bytes. They either record the current offset, without the origin, or set
    // a header field.
    void directive(const std::string& name) {
        HeaderSettings& h = program_.header;
        if (name == ".main") {
            program_.main_at = here();
            return;
        }
        if (name == ".post") {
            program_.post_at = here();
            return;
        }
        if (name == ".event") {
            program_.event_at = here();
            return;
        }
        int64_t v;
        struct Setting {
            const char* name;
            int64_t hi;
        };
        // Each limit fits the type its value is cast to below, so a number that passes the range
        // check is stored whole; .version, for one, stops at 0xFF.
        static const Setting settings[] = {
            {".script_id", 0xFFFF},       {".version", 0xFF},           {".stack_size", 0x7FFF},
            {".vars_size", 0xFFFF},       {".event_queue_size", 0x7FFF}, {".max_scripts", 0xFFFF},
            {".max_objects", 0xFFFF},     {".script_memory_size", 0xFFFFFF}, {".object_pool_size", 0xFFFFFF},
            {".sprite_node_count", 0xFFFF},
        };
        for (const Setting& s : settings)
            if (name == s.name) {
                if (!number(0, s.hi, v, "a value")) return;
                // The name is known to be in the table here, so the last branch can only be
                // .sprite_node_count.
                if (name == ".script_id") h.script_id = static_cast<uint16_t>(v);
                else if (name == ".version") h.script_version = static_cast<uint8_t>(v);
                else if (name == ".stack_size") h.stack_size = static_cast<uint16_t>(v);
                else if (name == ".vars_size") h.vars_size = static_cast<uint16_t>(v);
                else if (name == ".event_queue_size") h.event_queue_size = static_cast<uint16_t>(v);
                else if (name == ".max_scripts") h.max_scripts = static_cast<uint16_t>(v);
                else if (name == ".max_objects") h.max_objects = static_cast<uint16_t>(v);
                else if (name == ".script_memory_size") h.script_memory_size = static_cast<uint32_t>(v);
                else if (name == ".object_pool_size") h.object_pool_size = static_cast<uint32_t>(v);
                else h.sprite_node_count = static_cast<uint32_t>(v);
                return;
            }
        error("no directive named '" + name + "'");
    }

    // Maps one kind from a shape to its parser. E and S are read alike; V is a store target and A
    // an add target.
    bool operand(const std::string& kind) {
        if (kind == "E" || kind == "S") return item();
        if (kind == "V") return target(false);
        if (kind == "A") return target(true);
        if (kind == "d8") return displacement(1);
        if (kind == "d16") return displacement(2);
        if (kind == "d24") return displacement(3);
        if (kind == "w") return word_operand();
        if (kind == "b") return byte_operand();
        if (kind == "z") return text_operand();
        error("unknown operand kind " + kind);
        return false;
    }

    // Handles the shapes with a counted list by name; any other shape is a list of operand kinds
    // separated by blanks. On false the error has already been recorded.
    bool operands(const std::string& shape) {
        if (shape == "switch") {
            if (!item()) return false;
            // The count comes before the entries, so a zero holds its place. An index is kept
            // rather than a pointer, because emitting more bytes can move the vector's storage.
            uint32_t count_at = here();
            emit(0);
            // With the statement code at address 0 and a literal word at 1..3, the count lies at
            // 4, the pad at 5 and the first case value at 6.
            pad_if_odd();
            int pairs = 0;
            while (!at_end()) {
                if (!word_operand("a case value")) return false;
                // Each distance counts from the end of its own entry, not from a common base for
                // the whole table.
                if (!table_displacement()) return false;
                ++pairs;
            }
            return table_count(count_at, pairs, "switch needs at least one case (value label)");
        }
        if (shape == "jump_indexed") {
            if (!item()) return false;
            uint32_t count_at = here();
            emit(0);
            pad_if_odd();
            // The bias word stands before the entries and is not part of the count.
            if (!word_operand("the bias word")) return false;
            int entries = 0;
            while (!at_end()) {
                if (!table_displacement()) return false;
                ++entries;
            }
            return table_count(count_at, entries, "jump_indexed needs at least one entry");
        }
        if (shape == "dim_array") {
            if (!word_operand("the array offset")) return false;
            uint32_t count_at = here();
            emit(0);
            if (!byte_operand("the element size")) return false;
            int strides = 0;
            while (!at_end()) {
                if (!word_operand("a stride")) return false;
                ++strides;
            }
            if (strides > 255) {
                error("more than 255 strides");
                return false;
            }
            // Stored as it is, unlike the counts of table_count: three strides give 3, and none is
            // allowed.
            program_.code[count_at] = static_cast<uint8_t>(strides);
            return true;
        }
        if (shape == "post_event") {
            // The count lies before the receiver, which is not counted; only the values after it
            // are.
            uint32_t count_at = here();
            emit(0);
            if (!item()) return false;
            int values = 0;
            while (!at_end()) {
                if (!item()) return false;
                ++values;
            }
            return table_count(count_at, values, "post_event needs a receiver and at least one value");
        }
        if (shape == "set_bytes") {
            if (!word_operand("the offset")) return false;
            uint32_t count_at = here();
            emit16(0);
            int count = 0;
            while (!at_end()) {
                if (!byte_operand()) return false;
                ++count;
            }
            // A 16-bit count, high byte first: 300 bytes are stored as 01 2C. An empty list stores
            // 0.
            program_.code[count_at] = static_cast<uint8_t>(count >> 8);
            program_.code[count_at + 1] = static_cast<uint8_t>(count);
            return true;
        }
        if (shape == "direction_table") {
            uint32_t count_at = here();
            emit(0);
            int count = 0;
            while (!at_end()) {
                if (!byte_operand()) return false;
                ++count;
            }
            // The bytes come in groups of three, and 256 groups are the most that a count byte of
            // groups less one can express.
            if (count == 0 || count % 3 != 0 || count > 768) {
                error("direction_table needs 3, 6, ... 768 bytes");
                return false;
            }
            // Six bytes make two groups and are stored as 1.
            program_.code[count_at] = static_cast<uint8_t>(count / 3 - 1);
            return true;
        }
        std::istringstream kinds(shape);
        std::string k;
        while (kinds >> k) {
            int repeat = 1;
            size_t star = k.find('*');
            if (star != std::string::npos) {
                // A star repeats a kind: a shape such as "w b*3" reads one word and then three
                // bytes. The number has to be read before the star is cut off.
                repeat = std::stoi(k.substr(star + 1));
                k = k.substr(0, star);
            }
            for (int i = 0; i < repeat; ++i)
                if (!operand(k)) return false;
        }
        return true;
    }

    // The count byte n of a table of n + 1 entries.
    bool table_count(uint32_t at, int entries, const char* message) {
        // 1 to 256 entries are stored as 0 to 255, so an empty table has no encoding and is
        // refused.
        if (entries < 1 || entries > 256) {
            error(entries < 1 ? message : "more than 256 entries");
            return false;
        }
        program_.code[at] = static_cast<uint8_t>(entries - 1);
        return true;
    }

    void single_operand(int mode) {
        bool good = mode == 1 ? item() : target(mode == 3);
        if (good && !at_end()) error("more than one operand: '" + peek().text + "'");
    }

    void resolve() {
        for (const Fixup& f : fixups_) {
            auto it = labels_.find(f.label);
            if (it == labels_.end()) {
                // Names the line that used the label; error would report the last line of the
                // text.
                program_.errors.push_back(Error{f.line, "no label named '" + f.label + "'"});
                continue;
            }
            // With a d16 at 0x10 and its label at 0x20 the base is 0x12, so the distance is 0x0E
            // and the bytes are 00 0E.
            int64_t d = int64_t(it->second) - int64_t(f.base);
            int64_t lo = -(int64_t(1) << (8 * f.width - 1)), hi = (int64_t(1) << (8 * f.width - 1)) - 1;
            if (d < lo || d > hi) {
                const char* form = f.width == 1 ? "_short" : f.width == 2 ? "_near" : "_far";
                program_.errors.push_back(Error{f.line, "label '" + f.label + "' at distance " + std::to_string(d) +
                                                            " does not fit a " + form + " displacement"});
                // The zeros stay in the code and the remaining fixups are still tried, so one run
                // reports all bad labels.
                continue;
            }
            for (int i = 0; i < f.width; ++i)
                program_.code[f.at + i] = static_cast<uint8_t>(d >> (8 * (f.width - 1 - i)));
        }
    }
};

}  // namespace

// Gives the offset without the origin. The 64-bit result keeps -1, for an unknown name, apart from
// any 32-bit offset.
int64_t Program::label(const std::string& name) const {
    for (const auto& l : labels)
        if (l.first == name) return l.second;
    return -1;
}

// Prints rows of an address with the origin added, up to eight bytes, and the source text; the
// errors follow at the end.
std::string Program::listing() const {
    std::string out;
    char buf[64];
    for (const SourceLine& l : lines) {
        uint32_t i = 0;
        // The body runs at least once, so lines that emitted nothing are shown too.
        do {
            std::snprintf(buf, sizeof buf, "%06X  ", origin + l.offset + i);
            out += buf;
            std::string hexes;
            for (uint32_t k = 0; k < 8 && i < l.size; ++k, ++i) {
                std::snprintf(buf, sizeof buf, "%02X ", l.offset + i < code.size() ? code[l.offset + i] : 0);
                hexes += buf;
            }
            // Eight bytes at three characters each plus one blank make 25, which keeps the source
            // text in one column.
            hexes.resize(25, ' ');
            out += hexes;
            // True for the first row alone: a line of 10 bytes ends its rows at i = 8 and i = 10,
            // and the second gets no text.
            if (i <= 8) out += std::to_string(l.number) + ": " + l.text;
            out += "\n";
        } while (i < l.size);
    }
    for (const Error& e : errors) out += "error, line " + std::to_string(e.line) + ": " + e.message + "\n";
    return out;
}

Program assemble(const std::string& text, uint32_t origin) { return Assembler(origin).run(text, 0); }
Program assemble_item(const std::string& text, uint32_t origin) { return Assembler(origin).run(text, 1); }
Program assemble_store_target(const std::string& text, uint32_t origin) { return Assembler(origin).run(text, 2); }
Program assemble_add_target(const std::string& text, uint32_t origin) { return Assembler(origin).run(text, 3); }

// Takes the full table name, prefix included, unlike the assembly text, where the op_ may be left
// out; -1 means unknown.
int statement_code(const std::string& name) {
    auto it = statement_codes().find(name);
    return it == statement_codes().end() ? -1 : it->second;
}
int item_code(const std::string& name) {
    auto it = item_infos().find(name);
    return it == item_infos().end() ? -1 : it->second->code;
}
// Bare names and ex_ names other than ex_end_group give -1 here, although the assembler takes them
// as targets.
int store_code(const std::string& name) { return name.compare(0, 3, "st_") == 0 || name == "ex_end_group" ? target_code(name, false) : -1; }
int add_code(const std::string& name) {
    // target_code does not remove an st_ prefix for add targets, so this name needs its own
    // answer.
    if (name == "st_push") return 0x36;
    return name.compare(0, 3, "ad_") == 0 || name == "ex_end_group" ? target_code(name, true) : -1;
}
// An unknown code gives an empty string. Where entries share a code, the first one in the table
// supplies the name.
std::string statement_name(int code) {
    const StatementInfo* s = statement_by_code(code);
    return s ? s->name : "";
}
std::string item_name(int code) {
    const ItemInfo* i = item_by_code(code);
    return i ? i->name : "";
}

}  // namespace bytecode
