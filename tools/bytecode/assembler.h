// Bytecode assembler: turns a small text form into the interpreter's bytecode,
// and wraps it into a script image, a script file or a MAIN.CO, so that tests
// and fixture folders write their scripts as text.
//
// THE TEXT FORM
//
// One statement a line:      [label:] name operand operand ...
//   ; starts a comment; commas between operands are optional (read as spaces).
//   name is a handler name of the statement table, with or without its op_
//   prefix (op_assign or assign). A name that several codes share (op_nop)
//   gives its first code; write the others with raw.
//
// Numbers: 12, -3, $1F, 0x1F, 'A'. Texts: "..." with \n \r \t \0 \\ \" \xNN.
//
// Operands of a statement, by the shape its table entry gives:
//   E, S   one expression item (below)
//   V      one store target (below)          A   one add target (below)
//   d8, d16, d24
//          a displacement: a label (counted from the byte after the
//          displacement) or a number written as it is. The width is the one of
//          the statement written (_short, _near, _far): a label out of range
//          is an error, never a silent change of form.
//   w, b   a number (a word, a byte)           z   a text (its NUL is added)
//   fixed counts are operands one after another: set_view_motion E E E
//   Statements with inline tables:
//     switch E  value label  value label ...        n + 1 pairs
//     jump_indexed E  bias  label label ...          n + 1 entries
//     dim_array offset elem_size [stride ...]        k = number of strides
//     post_event E_receiver E_value ...              n + 1 values
//     set_bytes offset byte ...                      n = number of bytes
//     direction_table byte ...                       3 (n + 1) bytes
//   switch and jump_indexed insert their pad byte when the byte after n lies
//   at an odd address (counted from the origin, see below).
//
// Expression items (E), names with or without their ex_ prefix:
//   lit_byte N, lit_word N, lit_string "text"; a bare number is lit_word N and
//   a bare text lit_string "text".
//   own_word OFFSET, own_byte_short OFFSET, global_string OFFSET, ...;
//   other_word IDVAR OFFSET (plain other forms: id variable, then offset);
//   other_word_elem ARRAY IDVAR (element other forms: array, then id variable).
//   ( items ... )   a group ($38 ... $3A), nesting freely.
//   Infix operators (add, sub, ..., eq, and, concat, str_eq, ...) take the one
//   item that follows as their right operand: ( lit_byte 5 add lit_byte 3 ).
//   Functions (neg, abs, rnd, len, ...) and push, pop take nothing.
//   raw BYTE ...    bytes as they are, counted as one item.
//
// Store (V) and add (A) targets: the item names of codes $06-$34 (own_word
// OFFSET, other_byte IDVAR OFFSET, ...) or their st_ / ad_ names; push ($36);
// indexed ( items ... ) TARGET ($38, the group, then one more target);
// end_group ($3A); raw BYTE ... .
//
// Lines that are not statements:
//   raw BYTE ...            bytes as they are (invalid codes, odd codes, ...)
//   .main / .post / .event  the script's entry at this point (main defaults to
//                           the first byte)
//   .script_id N  .version N  .stack_size N  .vars_size N  .event_queue_size N
//   .max_scripts N  .max_objects N  .script_memory_size N  .object_pool_size N
//   .sprite_node_count N    (the main header of a MAIN.CO)
//
// Example, a counted loop:
//          assign lit_word 1000, own_word 0
//   again: add_assign lit_byte 1, own_word 2
//          loop_short again, own_word 0
//          end
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "script_file.h"

namespace bytecode {

using Bytes = std::vector<uint8_t>;

struct SourceLine {
    int number;          // 1-based
    std::string text;
    uint32_t offset;     // of its first byte in the code
    uint32_t size;       // bytes it produced
};

struct Error {
    int line;
    std::string message;
};

// Header fields a text may set, with their defaults.
struct HeaderSettings {
    uint16_t script_id = 0;
    uint8_t script_version = 0;
    uint16_t stack_size = 64;
    uint16_t vars_size = 256;
    uint16_t event_queue_size = 16;
    uint16_t max_scripts = 8;
    uint16_t max_objects = 16;
    uint32_t script_memory_size = 0x10000;
    uint32_t object_pool_size = 0x2000;
    uint32_t sprite_node_count = 32;
};

struct Program {
    Bytes code;
    std::vector<SourceLine> lines;
    std::vector<Error> errors;
    uint32_t main_at = 0;
    std::optional<uint32_t> post_at;
    std::optional<uint32_t> event_at;
    HeaderSettings header;
    uint32_t origin = 0;

    bool ok() const { return errors.empty(); }
    // Offset of a label in the code (throws nothing: -1 when unknown).
    int64_t label(const std::string& name) const;
    // The listing: one row a source line (offset, bytes, text), then the errors.
    std::string listing() const;

    std::vector<std::pair<std::string, uint32_t>> labels;
};

// Assembles a text. origin: the address (or offset within the script image) of
// the code's first byte; only its parity matters, for the pad rule. Code in a
// script image starts at an even offset (after the 24-byte header).
Program assemble(const std::string& text, uint32_t origin = 0);

// One expression item, store target or add target alone (for tests that poke
// an operand into memory). Errors go into the program's error list.
Program assemble_item(const std::string& text, uint32_t origin = 0);
Program assemble_store_target(const std::string& text, uint32_t origin = 0);
Program assemble_add_target(const std::string& text, uint32_t origin = 0);

// Codes of the tables, by handler name (with prefix): -1 when unknown.
int statement_code(const std::string& name);
int item_code(const std::string& name);
int store_code(const std::string& name);
int add_code(const std::string& name);
// Handler names by code ("" where the table has none).
std::string statement_name(int code);
std::string item_name(int code);

// ---- Wrapping (on top of the script file writer) ----------------------------------
// The writer's description of the script: header fields, code and entries;
// add images, sounds or shapes to it before building.
scriptfile::ScriptSpec script_spec(const Program& program);
// The script image: ScriptHeader, the code, and an empty resource block.
Bytes script_image(const Program& program);
// An ordinary script file of that image, stored plain.
Bytes script_file(const Program& program);
// MAIN.CO: the main header from the program's settings and that image.
Bytes main_file(const Program& program);
// Offset of the code within the script image.
constexpr uint32_t kCodeOffset = 24;

}  // namespace bytecode
