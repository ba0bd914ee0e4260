// Text output: the statements called as the dispatch calls them (A3 at their
// operands, written in the assembler's text form), the decimal formatter, the
// character routine in its three modes. Glyph images and letter sprites are
// noted by recorders in the place of draw_image_at_pen and scene_show_image.
#include "bytecode/assembler.h"
#include "text_test_util.h"

using namespace drawing_test;
using namespace text_test;

namespace {

// Each statement is assembled to this address, with its one-byte code here and its operands from
// kCode + 1. The next statement overwrites it.
constexpr uint32_t kCode = 0x30000;

// Handed to DrawingMachine by the fixture. Because the recorders return with every register kept,
// put() can still check D0, D7 and A0 after a character that draws.
void extra(Harness& h) {
    add_recorder(h, kDrawImageAtPen);
    add_recorder(h, kSceneShowImage);
}

class TextTest : public ::testing::Test {
protected:
    DrawingMachine m{extra};
    uint32_t record = 0;
    void SetUp() override {
        ASSERT_TRUE(m.started);
        m.load_script({Image::solid(16, 1, 1)});
        // Rounded down to an even address: a script_end of 0x1235 gives 0x1434. The gap of nearly
        // 0x200 bytes keeps the poke at record - 0x14 clear of the script.
        record = (m.script_end + 0x200) & ~1u;
        mem_poke32(record - 0x14, m.script);
        mem_poke32(scripts_layer::kGlobalVars, record);
        // The three string pointers get buffers 0x100 bytes apart. Tests read printed numbers back
        // from the first, the accumulator's.
        mem_poke32(kStringAcc, kStringBuffers);
        mem_poke32(kStringLeft, kStringBuffers + 0x100);
        mem_poke32(kStringStore, kStringBuffers + 0x200);
        // The list is a function's static and outlives each test, so calls noted earlier would
        // upset the counts.
        calls().clear();
    }
    // One statement through its table word, A3 at its operands.
    bool statement(const std::string& text) {
        // A failed assembly is only noted here, since ASSERT macros need a function returning
        // void. The caller sees the listing and the run goes on.
        bytecode::Program p = bytecode::assemble(text, kCode);
        EXPECT_TRUE(p.ok()) << p.listing();
        poke_bytes(kCode, p.code);
        // The first address after the statement. A test that finds A3 here knows that the handler
        // has read all its operands and nothing more.
        code_end = kCode + static_cast<uint32_t>(p.code.size());
        cpu.a[2] = kStatementTable;
        cpu.a[3] = kCode + 1;
        cpu.a[4] = kValueStackTop;
        cpu.a[5] = kExpressionTable;
        cpu.a[6] = record;
        // The table holds signed offsets from its own start, two bytes per code: code $79 has its
        // word at offset $F2. The sign extension lets a handler lie in front of the table.
        uint32_t handler = kStatementTable + sext16(mem_peek16(kStatementTable + 2 * p.code[0]));
        return call_routine(m.h, handler);
    }
    // Sends one character through the character routine in the given mode. Markers in D0, D7 and
    // A0 must come back unchanged; for 'x', D0 is 0xABCD0078 before and after.
    bool put(uint8_t mode, uint8_t c) {
        mem_poke8(kTextMode, mode);
        cpu.d[0] = 0xABCD0000u | c;
        cpu.d[7] = 0x77777777u;
        cpu.a[0] = 0xA0A0A0u;
        bool ok = call_routine(m.h, kTextPutChar);
        EXPECT_EQ(cpu.d[0], 0xABCD0000u | c);
        EXPECT_EQ(cpu.d[7], 0x77777777u);
        EXPECT_EQ(cpu.a[0], 0xA0A0A0u);
        return ok;
    }
    // Operands in order: first character, base image, advance, line step, count. An ASSERT that
    // fails in here leaves only this helper, not the test that called it.
    void font(int first, int base, int advance, int step, int count) {
        ASSERT_TRUE(statement("set_glyph_font " + std::to_string(first) + " " + std::to_string(base) + " " +
                              std::to_string(advance) + " " + std::to_string(step) + " " + std::to_string(count)));
    }
    // Reads up to the first zero byte, which must be there because nothing else ends the loop.
    std::string text_at(uint32_t a) {
        std::string s;
        while (mem_peek8(a)) s += static_cast<char>(mem_peek8(a++));
        return s;
    }
    uint32_t code_end = 0;
};

// Covers zero, both ends of the signed word range, and zeros at the end and in the middle of a
// number, which must not be dropped.
TEST_F(TextTest, FormatDecimal) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {{0, "0"}, {100, "100"}, {-32768, "-32768"}, {32767, "32767"}, {-1, "-1"}, {10, "10"}, {9009, "9009"}};
    for (const Case& c : cases) {
        // The longest text, "-32768", takes 7 bytes with its NUL, so the filler after it stays
        // visible within these 16 bytes.
        for (uint32_t i = 0; i < 16; ++i) mem_poke8(0x31000 + i, 0xAA);
        cpu.a[0] = 0x31000;
        cpu.a[1] = 0x1111;
        // Only the low word is the number: -1 goes in as 0x1234FFFF and must still print as "-1",
        // with the high word kept.
        cpu.d[0] = 0x12340000u | static_cast<uint16_t>(c.value);
        for (int i = 1; i <= 4; ++i) cpu.d[i] = 0x01010101u * i;
        ASSERT_TRUE(call_routine(m.h, kTextFormatDecimal));
        EXPECT_EQ(text_at(0x31000), c.text);
        // For "0" this is byte 2: the digit is at 0, the NUL at 1, and the filler must begin again
        // right after.
        EXPECT_EQ(mem_peek8(0x31000 + std::string(c.text).size() + 1), 0xAA) << "one NUL";
        EXPECT_EQ(cpu.a[0], 0x31000u);
        EXPECT_EQ(cpu.a[1], 0x1111u);
        EXPECT_EQ(cpu.d[0], 0x12340000u | static_cast<uint16_t>(c.value));
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(cpu.d[i], 0x01010101u * i);
    }
}

// Printing a number leaves its text in the accumulator, in any mode.
TEST_F(TextTest, PrintedNumbersStayInTheAccumulator) {
    ASSERT_TRUE(statement("print_number lit_word -204"));
    EXPECT_EQ(text_at(kStringBuffers), "-204");
    EXPECT_EQ(mem_peek8(kTextMode), 0);
    EXPECT_EQ(cpu.a[3], code_end);
    ASSERT_TRUE(statement("glyph_print_number lit_word 77"));
    EXPECT_EQ(text_at(kStringBuffers), "77");
    EXPECT_EQ(mem_peek8(kTextMode), 1);
    // An empty text still takes one byte after the code, so A3 ends at kCode + 2. The mode goes
    // back from 1 to 0.
    ASSERT_TRUE(statement("print_text \"\""));
    EXPECT_EQ(cpu.a[3], kCode + 2);
    EXPECT_EQ(mem_peek8(kTextMode), 0);
}

// First 32, count 64, advance 9: 31 and 96 only advance, 95 is the last glyph.
TEST_F(TextTest, GlyphRange) {
    font(32, 10, 9, 12, 64);
    mem_poke16(kPenX, 50);
    mem_poke16(kPenY, 60);
    // Both flags start at the opposite of what the recorder must see, which shows that the glyph
    // path itself sets them for the drawing.
    mem_poke8(kUseMainResources, 0);
    mem_poke8(kDrawFlip, 1);
    // The pen goes 50, 59, 68, 77, 86, 95 and ends at 104. Only 95 (at 68) and 33 (at 86) are
    // drawn; the space lies in the range but is not.
    for (uint8_t c : {31, 96, 95, 32, 33, 255}) ASSERT_TRUE(put(1, c));
    ASSERT_EQ(calls().size(), 2u);
    // The image is base + character - first: 10 + 95 - 32 = 73.
    EXPECT_EQ(calls()[0].d[7] & 0xFFFF, 10u + 63u);
    EXPECT_EQ(calls()[0].pen_x, 50 + 18);   // drawn at the pen before it advances
    EXPECT_EQ(calls()[0].pen_y, 60);
    EXPECT_EQ(calls()[0].use_main, 1);
    EXPECT_EQ(calls()[0].flip, 0);
    EXPECT_EQ(calls()[1].d[7] & 0xFFFF, 11u);
    EXPECT_EQ(static_cast<int16_t>(mem_peek16(kPenX)), 50 + 6 * 9);
    // Mode 2 makes letter sprites, each one a new node.
    calls().clear();
    mem_poke16(kSpriteOffset, 5);
    // 'A' is image 43 at offset 5, the space only advances, and 'B' stands at 23. The offset ends
    // at 32.
    for (uint8_t c : {'A', ' ', 'B'}) ASSERT_TRUE(put(2, c));
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].d[7] & 0xFFFF, 10u + 'A' - 32);
    EXPECT_EQ(calls()[0].offset_x, 5);
    EXPECT_EQ(calls()[0].force_new, 1);
    EXPECT_EQ(calls()[0].use_main, 1);
    EXPECT_EQ(calls()[1].offset_x, 5 + 18);
    EXPECT_EQ(static_cast<int16_t>(mem_peek16(kSpriteOffset)), 5 + 27);
}

TEST_F(TextTest, WithoutAFontGlyphTextOnlyMovesThePenForSpaces) {
    mem_poke16(kPenX, 40);
    // Advance, first character and count are all valid, so the missing base image alone keeps the
    // letters from being drawn. Only the space moves the pen, from 40 to 48.
    mem_poke8(kGlyphAdvance, 8);
    mem_poke16(kGlyphFirstChar, 32);
    mem_poke16(kGlyphCount, 64);
    ASSERT_EQ(mem_peek16(kGlyphBaseImage), 0xFFFF);   // no font at start
    ASSERT_TRUE(statement("glyph_print_string lit_string \"A B\""));
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(mem_peek16(kPenX), 48);
}

// 13 and 10 in the three modes: the console reads them the other way round.
TEST_F(TextTest, ReturnAndLineFeedInTheThreeModes) {
    font(32, 10, 9, 12, 64);
    mem_poke16(kPenX, 100);
    mem_poke16(kPenY, 50);
    // In mode 1, 13 returns the pen to X 4, not 0, and 10 adds the font's line step: 50 + 12 = 62.
    ASSERT_TRUE(put(1, 13));
    EXPECT_EQ(mem_peek16(kPenX), 4);
    EXPECT_EQ(mem_peek16(kPenY), 50);
    ASSERT_TRUE(put(1, 10));
    EXPECT_EQ(mem_peek16(kPenX), 4);
    EXPECT_EQ(mem_peek16(kPenY), 62);
    mem_poke16(kSpriteOffset, 30);
    // The third word of the sprite offset is the height here: a line feed takes the step off it,
    // 100 - 12 = 88.
    mem_poke16(kSpriteOffset + 4, 100);
    ASSERT_TRUE(put(2, 13));
    EXPECT_EQ(mem_peek16(kSpriteOffset), 0);
    ASSERT_TRUE(put(2, 10));
    EXPECT_EQ(mem_peek16(kSpriteOffset + 4), 88);
    EXPECT_TRUE(calls().empty());
    // The console: 13 a line down in the same column, 10 back to column 0.
    mem_poke16(kConsoleX, 45);
    mem_poke16(kConsoleY, 16);
    ASSERT_TRUE(put(0, 13));
    EXPECT_EQ(mem_peek16(kConsoleX), 45);
    EXPECT_EQ(mem_peek16(kConsoleY), 24);
    ASSERT_TRUE(put(0, 10));
    EXPECT_EQ(mem_peek16(kConsoleX), 0);
    EXPECT_EQ(mem_peek16(kConsoleY), 24);
    ASSERT_TRUE(put(0, 'x'));
    EXPECT_EQ(mem_peek16(kConsoleX), 9);
}

TEST_F(TextTest, LocateThenSetColumn) {
    // The cursor bytes keep what was asked for, while the console position is held to column 39
    // and row 24, in cells of 9 by 8.
    ASSERT_TRUE(statement("locate 45 30"));
    EXPECT_EQ(mem_peek8(kConsoleCursor), 45);
    EXPECT_EQ(mem_peek8(kConsoleCursor + 1), 30);
    EXPECT_EQ(mem_peek16(kConsoleX), 39 * 9);
    EXPECT_EQ(mem_peek16(kConsoleY), 24 * 8);
    ASSERT_TRUE(put(0, 13));   // output does not move the remembered cursor
    // The row comes from the remembered cursor: 30 again, held to 24, gives 192.
    ASSERT_TRUE(statement("set_column 3"));
    EXPECT_EQ(mem_peek8(kConsoleCursor), 3);
    EXPECT_EQ(mem_peek8(kConsoleCursor + 1), 30);
    EXPECT_EQ(mem_peek16(kConsoleX), 3 * 9);
    EXPECT_EQ(mem_peek16(kConsoleY), 24 * 8);
    // $0105 is 261. The cursor byte keeps only the low 5, but the position is worked out from 261
    // and held to row 24; row 5 would give 40.
    ASSERT_TRUE(statement("locate 2 $0105"));
    EXPECT_EQ(mem_peek8(kConsoleCursor + 1), 5);
    EXPECT_EQ(mem_peek16(kConsoleY), 24 * 8);   // the platform takes the whole word
}

TEST_F(TextTest, RandomizeWithFiveAndWithZero) {
    ASSERT_TRUE(statement("randomize 5"));
    EXPECT_EQ(mem_peek16(kRandomSeed), 5);
    EXPECT_EQ(cpu.d[7] & 0xFFFF, 5u);
    ASSERT_EQ(run_frames_to_idle(m.h, 3), 3);
    ASSERT_TRUE(statement("randomize 0"));
    uint16_t seeded = mem_peek16(kRandomSeed);
    // Zero takes the seed from this routine. The comparison relies on it giving the same low word
    // when called again straight away.
    ASSERT_TRUE(call_routine(m.h, kSysTimeSeed));
    EXPECT_EQ(seeded, cpu.d[0] & 0xFFFF);
    EXPECT_NE(seeded, 5);
}

TEST_F(TextTest, SpriteTextOriginAndFont) {
    // The three offsets are stored as words, -2 as 0xFFFE, but the layer is a byte, so $0104
    // leaves 4.
    ASSERT_TRUE(statement("set_sprite_text_origin 1 -2 3 $0104"));
    EXPECT_EQ(mem_peek16(kSpriteOffset), 1);
    EXPECT_EQ(mem_peek16(kSpriteOffset + 2), 0xFFFE);
    EXPECT_EQ(mem_peek16(kSpriteOffset + 4), 3);
    EXPECT_EQ(mem_peek8(kSpriteLayer), 4);
    // Advance and line step keep only their low bytes, 0x109 giving 9 and 0x20A giving 10, while
    // the negative base stays a whole word, 0xFFF9.
    font(33, -7, 0x109, 0x20A, 50);
    EXPECT_EQ(mem_peek16(kGlyphFirstChar), 33);
    EXPECT_EQ(mem_peek16(kGlyphBaseImage), 0xFFF9);
    EXPECT_EQ(mem_peek8(kGlyphAdvance), 9);
    EXPECT_EQ(mem_peek8(kGlyphLineStep), 10);
    EXPECT_EQ(mem_peek16(kGlyphCount), 50);
    EXPECT_EQ(cpu.a[3], code_end);
}

// The receiving hook is empty: the targets get what D0-D2 held, D0 the table word.
TEST_F(TextTest, HookReceiveTripleStoresTheRegisters) {
    cpu.d[1] = 0x11112222u;
    cpu.d[2] = 0x33334444u;
    // The handler is called directly here, so the test itself loads D0 with the table word for
    // code $AF.
    cpu.d[0] = mem_peek16(kStatementTable + 2 * 0xAF);
    bytecode::Program p = bytecode::assemble("hook_receive_triple own_word 0 own_word 2 own_word 4", kCode);
    ASSERT_TRUE(p.ok()) << p.listing();
    poke_bytes(kCode, p.code);
    cpu.a[3] = kCode + 1;
    cpu.a[4] = kValueStackTop;
    cpu.a[5] = kExpressionTable;
    cpu.a[6] = record;
    ASSERT_TRUE(call_routine(m.h, kOpHookReceiveTriple)) << m.h.error();
    // Each target takes the low word of its register: D1 = 0x11112222 leaves 0x2222 at record + 2.
    EXPECT_EQ(mem_peek16(record), mem_peek16(kStatementTable + 2 * 0xAF));
    EXPECT_EQ(mem_peek16(record + 2), 0x2222);
    EXPECT_EQ(mem_peek16(record + 4), 0x4444);
    EXPECT_EQ(cpu.a[3], kCode + p.code.size());
    ASSERT_TRUE(statement("hook_send_triple 1 2 3"));
    // D7 still holds the last operand evaluated, which shows that all three were worked out.
    EXPECT_EQ(cpu.d[7] & 0xFFFF, 3u);
    EXPECT_EQ(cpu.a[3], code_end);
}

}  // namespace
