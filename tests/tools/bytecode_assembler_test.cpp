/*
 * Feeds the bytecode assembler short source texts and checks the bytes, errors, listing and entry
 * offsets that come back. Texts whose code alone matters go through code_of; tests of errors,
 * header settings or the listing call bytecode::assemble and keep the whole Program. The expected
 * bytes stand as literals, so a changed opcode, operand width or displacement base shows up as a
 * mismatch. The tests share no state, and errors are indexed only after ok() has been asserted
 * false.
 */
#include <gtest/gtest.h>

#include "bytecode/assembler.h"

namespace {

using bytecode::Bytes;

// A failed assembly is recorded with its listing but does not stop the test: the code still comes
// back and the caller's comparison runs on it. The origin is the address of the first byte, which
// matters where padding depends on parity.
Bytes code_of(const std::string& text, uint32_t origin = 0) {
    bytecode::Program p = bytecode::assemble(text, origin);
    EXPECT_TRUE(p.ok()) << p.listing();
    return p.code;
}

struct Case {
    const char* text;
    Bytes bytes;
};

TEST(BytecodeAssemblerTest, StatementsEncodeByTheirOperandShapes) {
    // A bare number takes the form its operand calls for: in assign, 5 becomes item 0x02 and a
    // word (02 00 05); in open_file, 3 is a plain word (00 03); after jump_short, -2 is the
    // displacement itself (FE). A name can have a different code by position: push is 0x40 between
    // operands in a group but 0x36 as the target of assign. Operators in a group stay in source
    // order, with no precedence of mul over add. dim_array stores its count of sizes less one (two
    // give 01), set_bytes its count as a full word (00 02).
    const Case cases[] = {
        {"nop", {0x00}},
        {"op_yield", {0x42}},
        {"assign lit_byte 5, own_word $20", {0x1E, 0x00, 0x05, 0x08, 0x00, 0x20}},
        {"assign 5 own_word_short 2", {0x1E, 0x02, 0x00, 0x05, 0x14, 0x02}},
        {"assign \"AB\" own_string 0", {0x1E, 0x04, 'A', 'B', 0x00, 0x0A, 0x00, 0x00}},
        {"eval (lit_byte 5 add lit_byte 3 mul lit_byte 2)",
         {0x1F, 0x38, 0x00, 0x05, 0x56, 0x00, 0x03, 0x5E, 0x00, 0x02, 0x3A}},
        {"add_assign lit_byte -1 other_word 4 6", {0x20, 0x00, 0xFF, 0x2C, 0x00, 0x04, 0x00, 0x06}},
        {"assign lit_byte 7 indexed (lit_byte 1 push lit_byte 2) own_word_elem $40",
         {0x1E, 0x00, 0x07, 0x38, 0x00, 0x01, 0x40, 0x00, 0x02, 0x3A, 0x10, 0x00, 0x40}},
        {"assign lit_byte 7 push", {0x1E, 0x00, 0x07, 0x36}},
        {"assign lit_byte 7 end_group", {0x1E, 0x00, 0x07, 0x3A}},
        {"loop_near 0 ad_own_byte 3", {0x2C, 0x00, 0x00, 0x06, 0x00, 0x03}},
        {"load_script 12 \"ROOM\"", {0x45, 0x00, 0x0C, 'R', 'O', 'O', 'M', 0x00}},
        {"set_view_motion 1 2 3", {0x38, 0x02, 0x00, 0x01, 0x02, 0x00, 0x02, 0x02, 0x00, 0x03}},
        {"dim_array $40 16 40", {0x29, 0x00, 0x40, 0x01, 0x10, 0x00, 0x28}},
        {"dim_array 8 0", {0x29, 0x00, 0x08, 0x00, 0x00}},
        {"set_bytes -4 1 2", {0x6F, 0xFF, 0xFC, 0x00, 0x02, 0x01, 0x02}},
        {"post_event lit_byte 6 lit_byte 1 lit_byte 2", {0x61, 0x01, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02}},
        {"direction_table 1 2 3 4 5 6", {0x89, 0x01, 1, 2, 3, 4, 5, 6}},
        {"raw $D6 $3C", {0xD6, 0x3C}},
        {"eval raw $3C", {0x1F, 0x3C}},
        {"jump_far 0", {0x0A, 0x00, 0x00, 0x00}},
        {"jump_short -2", {0x08, 0xFE}},
        {"eval other_word_elem $10 4", {0x1F, 0x34, 0x00, 0x10, 0x00, 0x04}},
        {"eval ('A')", {0x1F, 0x38, 0x02, 0x00, 0x41, 0x3A}},
        // shapes of the later layers' statements
        {"read_mouse own_word 0 own_word 2 push", {0x86, 0x08, 0x00, 0x00, 0x08, 0x00, 0x02, 0x36}},
        {"open_file \"A\" 3", {0x70, 'A', 0x00, 0x00, 0x03}},
        {"spawn_at_hotspot lit_byte 1 5 own_word 0", {0x3C, 0x00, 0x01, 0x00, 0x05, 0x08, 0x00, 0x00}},
        {"set_six_bytes 2 1 2 3 4 5 6", {0x91, 0x00, 0x02, 1, 2, 3, 4, 5, 6}},
        {"touch_offset 1 2 3 4 st_own_word 6",
         {0x53, 0x02, 0, 1, 0x02, 0, 2, 0x02, 0, 3, 0x02, 0, 4, 0x08, 0, 6}},
        {"set_header_bytes 1 2", {0x92, 1, 2}},
        {"print_text \"Hi\\n\"", {0x25, 'H', 'i', '\n', 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(code_of(c.text), c.bytes) << c.text;
}

// The opcode, a word, a byte and 32 data bytes make 36, so index 35 holds the last value, 31; the
// size is asserted first to keep that index in range. A short list is an error, not filled up with
// zeros.
TEST(BytecodeAssemblerTest, CreateViewTakesItsThirtyTwoBytes) {
    std::string text = "create_view 4 1";
    for (int i = 0; i < 32; ++i) text += " " + std::to_string(i);
    Bytes code = code_of(text);
    ASSERT_EQ(code.size(), 1u + 2 + 1 + 32);
    EXPECT_EQ(code[0], 0x46);
    EXPECT_EQ(code[35], 31);
    EXPECT_FALSE(bytecode::assemble("create_view 4 1 2 3").ok());
}

TEST(BytecodeAssemblerTest, LabelsResolveForwardAndBackFromTheByteAfterTheDisplacement) {
    // Here next is at 3 and jump_short ends at 2, giving 1. jump_near ends at 6, so top is -6 (FF
    // FA); jump_far has a three-byte displacement ending at 10, giving -10 (FF FF F6).
    Bytes code = code_of(
        "top:  jump_short next\n"
        "      nop\n"
        "next: jump_near top\n"
        "      jump_far top\n");
    EXPECT_EQ(code, (Bytes{0x08, 0x01, 0x00, 0x09, 0xFF, 0xFA, 0x0A, 0xFF, 0xFF, 0xF6}));
}

// With 128 nops the label lies 128 bytes past the displacement, one more than a signed byte holds.
// The jump is not widened to a longer form: the error names the line of the jump, not that of the
// label.
TEST(BytecodeAssemblerTest, ALabelOutOfRangeOfTheWrittenFormIsAnError) {
    std::string text = "jump_short far\n";
    for (int i = 0; i < 128; ++i) text += "nop\n";
    text += "far: nop\n";
    bytecode::Program p = bytecode::assemble(text);
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.errors[0].line, 1);
    EXPECT_NE(p.errors[0].message.find("_short"), std::string::npos) << p.errors[0].message;
    // One byte nearer fits.
    text = "jump_short far\n";
    for (int i = 0; i < 127; ++i) text += "nop\n";
    text += "far: nop\n";
    EXPECT_TRUE(bytecode::assemble(text).ok());
}

// The byte before the table is the number of targets less one. Each displacement counts from the
// end of its own word: in the first case a is at 12 and the two words end at 8 and 12, so they
// hold 4 and 0.
TEST(BytecodeAssemblerTest, SwitchAndJumpIndexedPadOnlyAtAnOddAddress) {
    // switch at offset 0: opcode, item (2 bytes), n at 3, next byte at 4: no pad.
    EXPECT_EQ(code_of("switch lit_byte 1 1 a 5 a\na: nop"),
              (Bytes{0x2E, 0x00, 0x01, 0x01, 0x00, 0x01, 0x00, 0x04, 0x00, 0x05, 0x00, 0x00, 0x00}));
    // One byte later the byte after n is odd: a pad byte.
    EXPECT_EQ(code_of("nop\nswitch lit_byte 1 1 a\na: nop"),
              (Bytes{0x00, 0x2E, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));
    // The origin's parity counts too.
    EXPECT_EQ(code_of("switch lit_byte 1 1 a\na: nop", 1),
              (Bytes{0x2E, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));
    // FF FF is the written -1. The labels at 10 and 11 are measured from 8 and 10, giving 2 and 1.
    EXPECT_EQ(code_of("jump_indexed lit_byte 0 -1 a b\na: nop\nb: nop"),
              (Bytes{0x2F, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00}));
}

TEST(BytecodeAssemblerTest, EveryStatementOfTheTableIsExpressibleByName) {
    for (int code = 0; code <= 0xD5; ++code) {
        std::string name = bytecode::statement_name(code);
        ASSERT_FALSE(name.empty()) << code;
        int found = bytecode::statement_code(name);
        ASSERT_GE(found, 0) << name;
        // Codes may share a name, and the lookup may then answer with a lower code than the one
        // the name came from, but not a higher one.
        EXPECT_LE(found, code) << name;
    }
    EXPECT_EQ(bytecode::statement_code("op_nop"), 0x00);
    EXPECT_EQ(bytecode::item_code("ex_machine_constant_small"), 0xA4);
    EXPECT_EQ(bytecode::store_code("st_other_word_elem"), 0x34);
    EXPECT_EQ(bytecode::add_code("ad_indexed"), 0x38);
    // A code without a name gives an empty string; source can still write it with raw, as "eval
    // raw $3C" does above.
    EXPECT_EQ(bytecode::item_name(0x3C), "");
}

TEST(BytecodeAssemblerTest, MistakesAreReportedWithTheirLine) {
    const char* bad[] = {
        "assign lit_byte 5",             // no target
        "assign add own_word 2",         // the operator's right operand is the target's name
        "frobnicate",                    // no such statement
        "eval (lit_byte 1",              // group not closed
        "jump_near nowhere",             // no label
        "eval lit_byte 300",             // byte out of range
        "nop 5",                         // too many operands
        "assign lit_byte 1 own_word_elem", // operand missing
        "switch lit_byte 1",             // no case
    };
    for (const char* text : bad) {
        bytecode::Program p = bytecode::assemble(std::string("nop\n") + text);
        ASSERT_FALSE(p.ok()) << text;
        EXPECT_EQ(p.errors[0].line, 2) << text;
    }
}

TEST(BytecodeAssemblerTest, TheListingShowsOffsetBytesAndSourceLine) {
    // Listed offsets start at the origin: the one-byte nop is at $1000 and the assign at $1001.
    // The source line is shown with its trailing comment.
    bytecode::Program p = bytecode::assemble("nop\nassign lit_word $1234 own_word 2 ; set\n", 0x1000);
    ASSERT_TRUE(p.ok());
    std::string l = p.listing();
    EXPECT_NE(l.find("001000  00"), std::string::npos) << l;
    EXPECT_NE(l.find("001001  1E 02 12 34 08 00 02"), std::string::npos) << l;
    EXPECT_NE(l.find("2: assign lit_word $1234 own_word 2 ; set"), std::string::npos) << l;
}

// The directives emit no bytes, so an entry is the offset of the statement after it: nop takes 0,
// and the three entries fall at 1, 2 and 3.
TEST(BytecodeAssemblerTest, EntriesAndHeaderSettingsComeFromDirectives) {
    bytecode::Program p = bytecode::assemble(
        ".script_id 7\n.vars_size 64\n.version 21\n"
        "nop\n.post\nyield\n.event\nyield\n.main\nend\n");
    ASSERT_TRUE(p.ok()) << p.listing();
    EXPECT_EQ(p.header.script_id, 7);
    EXPECT_EQ(p.header.vars_size, 64);
    EXPECT_EQ(p.header.script_version, 21);
    EXPECT_EQ(p.post_at, 1u);
    EXPECT_EQ(p.event_at, 2u);
    EXPECT_EQ(p.main_at, 3u);
}

}  // namespace

namespace {

TEST(BytecodeAssemblerTest, AMainFileCarriesTheMainHeaderTheScriptHeaderAndTheCode) {
    bytecode::Program p = bytecode::assemble(
        ".max_objects 20\n.vars_size 64\n.post\nyield\n.main\nassign lit_byte 1 own_word 0\nend\n",
        bytecode::kCodeOffset);
    ASSERT_TRUE(p.ok()) << p.listing();
    bytecode::Bytes file = bytecode::main_file(p);
    ASSERT_GT(file.size(), 22u + 24u + p.code.size());
    EXPECT_EQ(file[4], 0);  // file_kind 0: a main file
    EXPECT_EQ(file[5], 0);
    EXPECT_EQ(file[8], 0);  // max_objects
    EXPECT_EQ(file[9], 20);
    // The script header follows the 22 bytes of the main header and is 24 bytes long. Its entries
    // are relative to their own fields: main, at 4, holds 23 and counts from 2, reaching 25, which
    // is code + 1.
    const uint8_t* header = file.data() + 22;
    EXPECT_EQ((header[4] << 8) | header[5], 22 + 1);       // main: header + 2 + main_entry = code + 1
    EXPECT_EQ(header[9], 24 - 6 + 0);                       // post: header + 6 + post_entry = code + 0
    EXPECT_EQ((header[0x14] << 8) | header[0x15], 64);      // vars_size
    EXPECT_EQ(bytecode::Bytes(header + 24, header + 24 + p.code.size()), p.code);
}

}  // namespace
