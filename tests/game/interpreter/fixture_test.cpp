#include <cstdio>

#include "vm_test_util.h"

namespace {

// The end-to-end fixture: MAIN.CO in the assembler's text form, started through
// the program entry and vm_start; object 0 assigns, evaluates, dims arrays,
// switches and jumps by index, stores and adds every width, and ends.
const char* const kFixture = R"(
        .vars_size 512
        ; words, bytes and a short offset
        assign lit_word $1234, own_word 0
        assign lit_word $1234, own_byte 2
        assign (lit_byte 5 add lit_byte 3 mul lit_byte 2), own_word_short 4
        assign lit_byte -1, own_byte_short 6
        add_assign lit_byte 1, own_byte_short 6          ; $FF + 1 wraps to 0
        add_assign lit_byte 1, own_word 0                ; $1235
        assign lit_byte 7, global_word 8
        assign lit_word $BEEF, other_word $0C $0A        ; id variable $0C holds 0: object 0
        add_assign lit_byte 1, other_word $0C $0A        ; $BEF0
        assign lit_byte 3, own_word $50
        sub_assign lit_byte 5, own_word $50              ; $FFFE
        assign lit_byte 3, own_byte $52
        sub_assign lit_byte 5, own_byte $52              ; $FE
        ; texts
        assign "HELLO", own_string $10
        add_assign " WORLD", own_string $10
        assign "OTHER", other_string $0C $30
        ; arrays
        dim_array $100 0 20                              ; words, one more index of stride 20
        assign lit_byte 42, indexed (lit_byte 2 push lit_byte 3) own_word_elem $100
        add_assign lit_byte 8, indexed (lit_byte 2 push lit_byte 3) global_word_elem $100
        dim_array $140 0                                 ; bytes
        assign lit_byte 7, indexed (lit_byte 5) own_byte_elem $140
        add_assign lit_byte 3, indexed (lit_byte 5) own_byte_elem $140
        dim_array $160 16                                ; texts of 16 bytes
        assign "AB", indexed (lit_byte 2) own_string_elem $160
        add_assign "CD", indexed (lit_byte 2) own_string_elem $160
        assign (lit_byte 5 own_byte_elem $140), own_word $5C    ; read back: 10
        ; expressions
        assign (lit_byte 10 push (lit_byte 2 mul lit_byte 3) sub pop), own_word $58
        assign (lit_word 100 rnd), own_word $5A
        ; switch and jump_indexed
        switch own_word 8  5 bad  7 seven  9 bad
        raw $FF
bad:    raw $FF
seven:  assign lit_byte 77, own_word $54
        jump_indexed lit_byte 1  0  bad here bad
        raw $FF
here:   assign lit_byte 88, own_word $56
        end
)";

uint16_t word(uint32_t a) { return mem_read16(a); }

TEST(InterpreterFixtureTest, ObjectZeroRunsEveryKindOfStatementAndEnds) {
    Harness h(Harness::Base::GameMap);
    vmtest::add_later_layer_stubs(h);
    vmtest::add_statement_stand_ins(h);
    std::string listing;
    vmtest::RunResult r = vmtest::run_main_file(h, kFixture, 50, &listing);
    ASSERT_TRUE(r.ended) << r.error << "\n" << listing;
    uint32_t v = mem_read32(res::kGlobalVars);
    EXPECT_EQ(word(v + 0x00), 0x1235) << listing;
    EXPECT_EQ(mem_read8(v + 0x02), 0x34);
    EXPECT_EQ(word(v + 0x04), 16);
    EXPECT_EQ(mem_read8(v + 0x06), 0x00);
    EXPECT_EQ(word(v + 0x08), 7);
    EXPECT_EQ(word(v + 0x0A), 0xBEF0);
    EXPECT_EQ(word(v + 0x50), 0xFFFE);
    EXPECT_EQ(mem_read8(v + 0x52), 0xFE);
    auto text = [](uint32_t a) {
        std::string s;
        for (uint8_t c; (c = mem_read8(a)) != 0 && s.size() < 300; ++a) s += static_cast<char>(c);
        return s;
    };
    EXPECT_EQ(text(v + 0x10), "HELLO WORLD");
    EXPECT_EQ(text(v + 0x30), "OTHER");
    EXPECT_EQ(word(v + 0x100 + 2 * 3 + 20 * 2), 50);   // 42, then 8 added through object 0's globals
    EXPECT_EQ(mem_read8(v + 0x145), 10);
    EXPECT_EQ(text(v + 0x160 + 32), "ABCD");
    EXPECT_EQ(word(v + 0x5C), 10);
    EXPECT_EQ(word(v + 0x58), 4);
    EXPECT_EQ(word(v + 0x5A), 97);                      // the first draw from seed 0
    EXPECT_EQ(word(v + 0x54), 77);
    EXPECT_EQ(word(v + 0x56), 88);
    // The program ended through vm_exit at the exit stub.
    EXPECT_EQ(cpu.a[7], 0x1FFFECu + 4);
    EXPECT_EQ(cpu.d[0], 0u);
}

}  // namespace

namespace {

std::string bad_entry(uint32_t pc) {
    char b[100];
    std::snprintf(b, sizeof b, "The recompiled code was entered at $%06X, which is not an instruction start.", pc);
    return b;
}

// Codes without a handler stop the game at their table's first byte, whether
// the table word is 0 or the code lies outside the table; a division by zero
// stops it with the CPU exception at the dividing instruction.
TEST(InterpreterFixtureTest, CodesWithoutAHandlerStopTheGameAtTheirTable) {
    char divide[80];
    std::snprintf(divide, sizeof divide, "An unexpected CPU exception (stacked PC $%06X).", kExDiv + 6);
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        {"raw $D6", bad_entry(kStatementTable)},
        {"raw $FF", bad_entry(kStatementTable)},
        {"eval raw $3C", bad_entry(kExpressionTable)},
        {"eval raw $3E", bad_entry(kExpressionTable)},
        {"eval raw $07", bad_entry(kExpressionTable)},
        {"eval raw $A6", bad_entry(kExpressionTable)},
        {"assign lit_byte 1, raw $00", bad_entry(kStoreTable)},
        {"assign lit_byte 1, raw $02", bad_entry(kStoreTable)},
        {"assign lit_byte 1, raw $04", bad_entry(kStoreTable)},
        {"assign lit_byte 1, raw $09", bad_entry(kStoreTable)},
        {"assign lit_byte 1, raw $3C", bad_entry(kStoreTable)},
        {"add_assign lit_byte 1, raw $00", bad_entry(kAddTable)},
        {"add_assign lit_byte 1, raw $04", bad_entry(kAddTable)},
        {"add_assign lit_byte 1, raw $41", bad_entry(kAddTable)},
        {"assign lit_byte 1, indexed (lit_byte 0) raw $80", bad_entry(kStoreTable)},
        {"eval (lit_byte 1 div lit_byte 0)", divide},
    };
    for (const auto& c : cases) {
        Harness h(Harness::Base::GameMap);
        vmtest::add_later_layer_stubs(h);
        vmtest::add_statement_stand_ins(h);
        std::string listing;
        vmtest::RunResult r = vmtest::run_main_file(h, std::string(c.text) + "\nend\n", 10, &listing);
        EXPECT_FALSE(r.ended) << c.text;
        EXPECT_EQ(r.error.rfind(c.message, 0), 0u) << c.text << ": " << r.error << "\n" << listing;
    }
}

// An end_group met where a statement expects its operand or target ends the
// run as yield does; the main script goes on after it at its next run.
TEST(InterpreterFixtureTest, EndGroupInPlaceOfAnOperandEndsTheRun) {
    for (const char* text : {"eval raw $3A", "assign lit_byte 4, end_group", "add_assign lit_byte 4, end_group"}) {
        Harness h(Harness::Base::GameMap);
        vmtest::add_later_layer_stubs(h);
        vmtest::add_statement_stand_ins(h);
        std::string listing;
        vmtest::RunResult r = vmtest::run_main_file(
            h, std::string(".vars_size 16\n") + text + "\nset_spare_word own_word 0\nend\n", 10, &listing);
        ASSERT_TRUE(r.ended) << text << ": " << r.error << "\n" << listing;
        ASSERT_EQ(vmtest::probes().size(), 1u) << text;
        EXPECT_EQ(vmtest::probes()[0].frames, 1) << text;   // in the next pass
        EXPECT_EQ(vmtest::probes()[0].d7, 0) << text;       // nothing was stored
    }
}

}  // namespace
