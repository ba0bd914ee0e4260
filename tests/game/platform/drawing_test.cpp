/*
 * Runs the emulated drawing and console routines one at a time and checks the pixels, rastport
 * fields and cursor they leave in memory. A test builds a Started, which brings the platform up
 * with pen 1, loads registers as a caller would, calls a routine, then inspects memory and the
 * registers expected to survive. Pixels are read from plane 0 of the game screen, so drawing shows
 * up when the pen has bit 0 set. Cases that share a Started inherit its pen, mode and cursor.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform_test_util.h"

namespace {

constexpr uint32_t kRpFgPen = 0x19, kRpBgPen = 0x1A, kRpDrawMode = 0x1C, kRpCpX = 0x24, kRpCpY = 0x26;

uint32_t plane0() { return mem_peek32(mem_peek32(kGameScreen) + 0xC0); }
// Rows are 40 bytes and the leftmost pixel is the top bit: (10, 20) is byte 801, mask 0x20. The
// plane is looked up anew because printing a character can repoint the screen's planes.
bool pixel(int x, int y) { return mem_peek8(plane0() + y * 40 + x / 8) & (0x80 >> (x % 8)); }
void clear_plane0() {
    uint32_t p = plane0();
    for (int i = 0; i < 8000; ++i) mem_poke8(p + i, 0);
}
int count_pixels() {
    int n = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) n += pixel(x, y);
    return n;
}

struct Started {
    Harness h{Harness::Base::GameMap};
    // The checks are EXPECT because a failing ASSERT returns a value-less result from the
    // function, which a constructor does not allow.
    Started() {
        add_later_layer_stubs(h);
        EXPECT_TRUE(start_platform(h)) << h.error();
        cpu.d[0] = 1;
        EXPECT_TRUE(call_routine(h, kSysSetForePen));
    }
};

}  // namespace

// The clamp and order of the three drawing routines: which pixels each call sets.
TEST(PlatformDrawingTest, ClampAndOrderTable) {
    // Expected counts include both ends: 10 to 50 is 41 columns, 20 to 80 is 61 rows. With
    // clamping, x from -20 to -5 still leaves column 0, where clipping would leave nothing.
    struct Case {
        uint32_t pc;
        int16_t d[4];
        int x0, y0, x1, y1;   // the rectangle of pixels expected (inclusive)
        int count;            // pixels set in all
    } cases[] = {
        {kSysFillRect, {50, 80, 10, 20}, 10, 20, 50, 80, 41 * 61},
        {kSysFillRect, {10, 20, 50, 80}, 10, 20, 50, 80, 41 * 61},
        {kSysFillRect, {-20, 5, -5, 6}, 0, 5, 0, 6, 2},          // clamped, not clipped
        {kSysFillRect, {300, -3, 400, 250}, 300, 0, 319, 199, 20 * 200},
        {kSysPlot, {400, 250, 5, 5}, 319, 199, 319, 199, 1},     // D2 and D3 play no part
        {kSysPlot, {-5, 3, -100, 900}, 0, 3, 0, 3, 1},
        {kSysPlot, {12, -3, 0, 0}, 12, 0, 12, 0, 1},
        {kSysDrawLine, {3, 7, 3, 7}, 3, 7, 3, 7, 1},
        {kSysDrawLine, {-10, 5, 5, 5}, 0, 5, 5, 5, 6},           // a clamped end point
        {kSysDrawLine, {4, 250, 4, 190}, 4, 190, 4, 199, 10},
    };
    Started s;
    for (const Case& c : cases) {
        clear_plane0();
        // The upper halves hold junk, to show that the routine works on the signed low words and
        // gives the registers back whole.
        for (int i = 0; i < 4; ++i) cpu.d[i] = 0x99990000u | static_cast<uint16_t>(c.d[i]);
        cpu.a[1] = 0xA1A1u;
        ASSERT_TRUE(call_routine(s.h, c.pc)) << s.h.error();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(cpu.d[i], 0x99990000u | static_cast<uint16_t>(c.d[i])) << c.pc << " D" << i;
        EXPECT_EQ(cpu.a[1], 0xA1A1u);
        EXPECT_EQ(count_pixels(), c.count) << std::hex << c.pc << std::dec << " " << c.d[0] << "," << c.d[1];
        EXPECT_TRUE(pixel(c.x0, c.y0));
        EXPECT_TRUE(pixel(c.x1, c.y1));
    }
}

TEST(PlatformDrawingTest, LinesKeepTheirDirection) {
    Started s;
    clear_plane0();
    // One point is further right and the other lower, so sorting x and y separately, harmless for
    // a rectangle, would draw the other diagonal.
    cpu.d[0] = 10, cpu.d[1] = 0, cpu.d[2] = 0, cpu.d[3] = 10;
    ASSERT_TRUE(call_routine(s.h, kSysDrawLine));
    EXPECT_EQ(count_pixels(), 11);
    for (int i = 0; i <= 10; ++i) EXPECT_TRUE(pixel(10 - i, i)) << i;
    uint32_t rp = mem_peek32(kGameRastport);
    EXPECT_EQ(mem_peek16(rp + kRpCpX), 0);    // drawn from the first point to the second
    EXPECT_EQ(mem_peek16(rp + kRpCpY), 10);
}

TEST(PlatformDrawingTest, PenAndDrawModeSetters) {
    struct Case {
        uint32_t pc;
        uint32_t d0;
        // A setter writes the rastport and the console's text record alike and keeps the low byte:
        // 0x12345607 is stored as 7.
        uint32_t rp_offset, itext_offset;
        uint8_t value;
    } cases[] = {
        {kSysSetForePen, 0x12345607, kRpFgPen, 0, 7},
        {kSysSetBackPen, 0x00000003, kRpBgPen, 1, 3},
        {kSysSetDrawMode, 0, kRpDrawMode, 2, 0},
        {kSysSetDrawMode, 1, kRpDrawMode, 2, 1},
        {kSysSetDrawMode, 2, kRpDrawMode, 2, 2},
        {kSysSetDrawMode, 3, kRpDrawMode, 2, 4},     // mode 3 is INVERSVID
        {kSysSetDrawMode, 4, kRpDrawMode, 2, 4},
        {kSysSetDrawMode, 5, kRpDrawMode, 2, 5},
        {kSysSetDrawMode, 0x00000103, kRpDrawMode, 2, 3},   // the whole word is compared
    };
    Started s;
    uint32_t rp = mem_peek32(kGameRastport);
    for (const Case& c : cases) {
        cpu.d[0] = c.d0;
        cpu.a[1] = 0x5151u;
        ASSERT_TRUE(call_routine(s.h, c.pc));
        EXPECT_EQ(mem_peek8(rp + c.rp_offset), c.value) << c.d0;
        EXPECT_EQ(mem_peek8(kConsoleItext + c.itext_offset), c.value) << c.d0;
        EXPECT_EQ(cpu.d[0], c.d0);
        EXPECT_EQ(cpu.a[1], 0x5151u);
    }
}

// The console's cursor: wrap, line steps and the clamps of the cursor setter.
TEST(PlatformConsoleTest, CharactersWrapAndStep) {
    struct Step {
        const char* text;
        // A character moves x by 9 and a row is 8 high. After 40 characters x rests at 360; the
        // wrap comes when the 41st is printed, leaving x at 9 on the next row.
        int16_t x, y;   // cursor after the text
    };
    // A sequence starts on a fresh machine and its steps continue from the previous cursor. Code
    // 13 moves down a row and keeps x, code 10 sets x to 0 and keeps y, and code 8 moves x right
    // by 9.
    const std::vector<std::vector<Step>> sequences = {
        {{"0123456789012345678901234567890123456789", 360, 0},   // 40 characters
         {"X", 9, 8}},                                           // the 41st on the next row
        {{"\r\n", 0, 8}, {"\b", 9, 8}, {"\n", 0, 8}, {"ab\r", 18, 16}},
        {{"\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r", 0, 192},   // row 24
         {"0123456789012345678901234567890123456789", 360, 192},
         {"Y", 9, 192},                                          // the wrap stays on row 24
         {"\r", 9, 200},                                         // code 13 has no bound
         {"\r", 9, 208},
         {"\n0123456789012345678901234567890123456789Z", 9, 192}},   // a wrap from there: 192
    };
    for (const auto& seq : sequences) {
        Started s;
        for (const Step& st : seq) {
            std::string text = st.text;
            poke_bytes(0x4AC00, std::vector<uint8_t>(text.begin(), text.end()));
            mem_poke8(0x4AC00 + static_cast<uint32_t>(text.size()), 0);
            cpu.a[0] = 0x4AC00;
            cpu.d[0] = 0x12345678u;
            cpu.d[1] = 0x87654321u;
            ASSERT_TRUE(call_routine(s.h, kSysPutString));
            // A0 ends one past the zero byte. D0's low byte is 0, like the terminator, and its
            // upper bytes are kept.
            EXPECT_EQ(cpu.a[0], 0x4AC00u + text.size() + 1);
            EXPECT_EQ(cpu.d[0], 0x12345600u);
            EXPECT_EQ(cpu.d[1], 0x87654321u);
            EXPECT_EQ(static_cast<int16_t>(mem_peek16(kConsoleX)), st.x) << st.text;
            EXPECT_EQ(static_cast<int16_t>(mem_peek16(kConsoleY)), st.y) << st.text;
        }
    }
}

// Positions are column times 9 and row times 8, held at 39 * 9 = 351 and 24 * 8 = 192, while -1
// passes through. The extremes sit around 16-bit wrap: -32728 - 40 is -32768, still negative, but
// -32768 - 40 wraps to 32728, and there the upper bound is expected.
TEST(PlatformConsoleTest, SetCursorTable) {
    struct Case {
        int16_t column, row, x, y;
    } cases[] = {{0, 0, 0, 0},         {50, 30, 351, 192},   {39, 24, 351, 192}, {40, 25, 351, 192},
                 {-1, 0, -9, 0},       {0, -1, 0, -8},       {-32728, 0, static_cast<int16_t>(-32728 * 9), 0},
                 {-32768, -32768, 351, 192}};
    Started s;
    for (const Case& c : cases) {
        cpu.d[0] = 0xAAAA0000u | static_cast<uint16_t>(c.column);
        cpu.d[1] = 0xBBBB0000u | static_cast<uint16_t>(c.row);
        uint32_t d0 = cpu.d[0], d1 = cpu.d[1];
        ASSERT_TRUE(call_routine(s.h, kSysSetCursor));
        EXPECT_EQ(static_cast<int16_t>(mem_peek16(kConsoleX)), c.x) << c.column;
        EXPECT_EQ(static_cast<int16_t>(mem_peek16(kConsoleY)), c.y) << c.row;
        EXPECT_EQ(cpu.d[0], d0);
        EXPECT_EQ(cpu.d[1], d1);
    }
}

// Every character sets the pens and JAM2; a printed one also points the game
// screen's planes at the buffer on display, so later pen graphics go there.
TEST(PlatformConsoleTest, PensModeAndPlanesAfterACharacter) {
    Started s;
    uint32_t rp = mem_peek32(kGameRastport);
    uint32_t screen = mem_peek32(kGameScreen);
    for (uint32_t code : {13u, 'A' + 0u}) {
        // Pen 5 and mode 3 go in first, so that the character's own pens and mode show as a
        // change.
        cpu.d[0] = 5;
        ASSERT_TRUE(call_routine(s.h, kSysSetForePen));
        cpu.d[0] = 3;
        ASSERT_TRUE(call_routine(s.h, kSysSetDrawMode));
        cpu.d[0] = 0xFFFFFF00u | code;
        ASSERT_TRUE(call_routine(s.h, kSysPutChar));
        EXPECT_EQ(mem_peek8(rp + kRpFgPen), 1);
        EXPECT_EQ(mem_peek8(rp + kRpBgPen), 0);
        EXPECT_EQ(mem_peek8(rp + kRpDrawMode), 1);
        EXPECT_EQ(peek_bytes(kConsoleItext, 3), (std::vector<uint8_t>{1, 0, 1}));
        EXPECT_EQ(cpu.d[0], 0xFFFFFF00u | code);
    }
    EXPECT_EQ(mem_peek8(kConsoleChar), 'A');
    // The rastport moves by the 8-pixel glyph while the console cursor moves by 9. The y below is
    // row 1, reached through code 13, plus 6.
    EXPECT_EQ(mem_peek16(rp + kRpCpX), 8);   // Text moved the pen by one character from x 0
    EXPECT_EQ(mem_peek16(rp + kRpCpY), 8 + 6);

    mem_poke32(kFrontPlanes, kPlaneTableA);
    cpu.d[0] = 'B';
    ASSERT_TRUE(call_routine(s.h, kSysPutChar));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mem_peek32(screen + 0xC0 + 4 * i), mem_peek32(kPlaneTableA + 4 * i)) << i;
    // A pen plot now lands in plane 0 of the first buffer.
    uint32_t a0 = mem_peek32(kPlaneTableA);
    // Cleared first because printed text may have set pixels in this byte; the plot then uses pen
    // 1, left by the character.
    mem_poke8(a0, 0);
    cpu.d[0] = 0, cpu.d[1] = 0;
    ASSERT_TRUE(call_routine(s.h, kSysPlot));
    EXPECT_EQ(mem_peek8(a0), 0x80);
}

TEST(PlatformConsoleTest, EmptyStringPrintsNothing) {
    Started s;
    mem_poke8(0x4AC00, 0);
    cpu.a[0] = 0x4AC00;
    ASSERT_TRUE(call_routine(s.h, kSysPutString));
    // A0 moves past the terminator even when there is nothing to print.
    EXPECT_EQ(cpu.a[0], 0x4AC01u);
    EXPECT_EQ(mem_peek16(kConsoleX), 0);
}
