// The pen statements called as the dispatch calls them, with the platform's
// drawing wrappers stood in by recorders: what each statement hands on and
// where it leaves the pen.
#include "bytecode/assembler.h"
#include "text_test_util.h"

using namespace drawing_test;
using namespace text_test;

namespace {

// Statements are assembled for this address and their bytes poked at the same one, so the handler
// reads them where the assembler placed them.
constexpr uint32_t kCode = 0x30000;

// Given to the DrawingMachine constructor by the table test only; the figures test leaves it out,
// so there the real wrappers run.
void extra(Harness& h) {
    for (uint32_t pc : {kSysPlot, kSysDrawLine, kSysFillRect, kSysSetForePen, kSysSetBackPen, kSysSetDrawMode})
        add_recorder(h, pc);
}

// One recorded call: the wrapper's entry address and the low words of D0 to D3, taken as signed.
struct Wrapper {
    uint32_t pc;
    int d0, d1, d2, d3;
    bool operator==(const Wrapper& o) const {
        return pc == o.pc && d0 == o.d0 && d1 == o.d1 && d2 == o.d2 && d3 == o.d3;
    }
};
// The address is printed in hex; std::dec then switches back so that coordinates stay decimal.
std::ostream& operator<<(std::ostream& o, const Wrapper& w) {
    return o << "{$" << std::hex << w.pc << std::dec << " " << w.d0 << "," << w.d1 << "," << w.d2 << "," << w.d3 << "}";
}

TEST(PenTest, StatementsTable) {
    DrawingMachine m{extra};
    ASSERT_TRUE(m.started);
    // Box and line operands are offsets from the pen: draw_box 4 -3 at 10,20 has its opposite
    // corner at 14,17, and the pen ends there. Pen sums wrap at 16 bits: 1 + 32767 gives -32768.
    struct Case {
        const char* statement;
        int pen_x, pen_y;   // before
        std::vector<Wrapper> calls;   // D2, D3 compared only for lines and fills
        int after_x, after_y;
    } cases[] = {
        {"plot 10 20", 0, 0, {{kSysPlot, 10, 20, 0, 0}}, 10, 20},
        {"draw_line 5 -5", 10, 20, {{kSysDrawLine, 10, 20, 15, 15}}, 15, 15},
        {"draw_box 0 0", 30, 40,
         {{kSysDrawLine, 30, 40, 30, 40}, {kSysDrawLine, 30, 40, 30, 40}, {kSysDrawLine, 30, 40, 30, 40},
          {kSysDrawLine, 30, 40, 30, 40}}, 30, 40},
        {"draw_box 4 -3", 10, 20,
         {{kSysDrawLine, 10, 20, 14, 20}, {kSysDrawLine, 14, 20, 14, 17}, {kSysDrawLine, 14, 17, 10, 17},
          {kSysDrawLine, 10, 20, 10, 17}}, 14, 17},
        {"fill_box -3 -2", 10, 20, {{kSysFillRect, 10, 20, 7, 18}}, 7, 18},
        {"set_pen 12", 1, 2, {{kSysSetForePen, 12, 0, 0, 0}}, 1, 2},
        {"set_back_pen 3", 1, 2, {{kSysSetBackPen, 3, 0, 0, 0}}, 1, 2},
        {"set_draw_mode 3", 1, 2, {{kSysSetDrawMode, 3, 0, 0, 0}}, 1, 2},
        {"move_pen_to -5 300", 1, 2, {}, -5, 300},
        {"move_pen_by 32767 -1", 1, 2, {}, -32768, 1},
        {"move_pen_by lit_word 4 own_word 0", 1, 2, {}, 5, 2},
    };
    // Kept clear of the loaded script and rounded down to an even address, as the 68000 needs for
    // word access.
    uint32_t record = (m.script_end + 0x400) & ~1u;
    for (const Case& c : cases) {
        bytecode::Program p = bytecode::assemble(c.statement, kCode);
        ASSERT_TRUE(p.ok()) << p.listing();
        poke_bytes(kCode, p.code);
        mem_poke16(kPenX, static_cast<uint16_t>(c.pen_x));
        mem_poke16(kPenY, static_cast<uint16_t>(c.pen_y));
        // own_word 0 reads this word, so the last row adds 0 to y and leaves it at 2.
        mem_poke16(record, 0);
        calls().clear();
        // A3 starts past the opcode byte, at the first operand.
        cpu.a[3] = kCode + 1;
        cpu.a[4] = kValueStackTop;
        cpu.a[5] = kExpressionTable;
        cpu.a[6] = record;
        // Marker values: the handler must give D4 and D5 back unchanged.
        cpu.d[4] = 0x4444;
        cpu.d[5] = 0x5555;
        // The table holds signed word offsets from its own start, indexed by opcode, so a handler
        // may lie before or after it.
        uint32_t handler = kStatementTable + sext16(mem_peek16(kStatementTable + 2 * p.code[0]));
        ASSERT_TRUE(call_routine(m.h, handler)) << c.statement << m.h.error();
        std::vector<Wrapper> got;
        for (const Call& k : calls()) {
            got.push_back({k.pc, static_cast<int16_t>(k.d[0]), static_cast<int16_t>(k.d[1]), static_cast<int16_t>(k.d[2]),
                           static_cast<int16_t>(k.d[3])});
        }
        // A fatal check, because the loop below indexes the expected calls by the recorded count.
        ASSERT_EQ(got.size(), c.calls.size()) << c.statement;
        for (size_t i = 0; i < got.size(); ++i) {
            Wrapper want = c.calls[i];
            uint32_t pc = want.pc;
            // Registers that a wrapper takes no argument in hold leftovers, so the expected value
            // is copied over them before comparing. Plot keeps D0 and D1, the pen and mode setters
            // D0 alone.
            if (pc != kSysDrawLine && pc != kSysFillRect) {
                got[i].d2 = want.d2;
                got[i].d3 = want.d3;
            }
            if (pc != kSysDrawLine && pc != kSysFillRect && pc != kSysPlot) got[i].d1 = want.d1;
            EXPECT_EQ(got[i], want) << c.statement << " call " << i;
        }
        EXPECT_EQ(static_cast<int16_t>(mem_peek16(kPenX)), c.after_x) << c.statement;
        EXPECT_EQ(static_cast<int16_t>(mem_peek16(kPenY)), c.after_y) << c.statement;
        // A3 must stop just past the last operand byte, neither short of it nor beyond.
        EXPECT_EQ(cpu.a[3], kCode + p.code.size()) << c.statement;
        EXPECT_EQ(cpu.d[4], 0x4444u) << c.statement;
        EXPECT_EQ(cpu.d[5], 0x5555u) << c.statement;
    }
}

}  // namespace

namespace {

// Through the platform's real wrappers: figures land in the game screen's
// bitmap, the buffer on display; coordinates below 0 are raised to 0 and,
// as the platform does, those past the right or bottom edge lowered to it.
TEST(PenTest, FiguresThroughThePlatformWrappers) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    uint32_t front = mem_peek32(kFrontPlanes);
    // All five planes are blanked, so a pixel that reads 0 later was not drawn on.
    write_planes(front, Planes{{std::vector<uint8_t>(kPlaneSize), std::vector<uint8_t>(kPlaneSize),
                                std::vector<uint8_t>(kPlaneSize), std::vector<uint8_t>(kPlaneSize),
                                std::vector<uint8_t>(kPlaneSize)}});
    // The pen position and colour carry over from one run to the next, so the order of the calls
    // below matters. A failed ASSERT leaves only this lambda, not the test. A6 is not set here,
    // and the statements used take literal operands only.
    auto run = [&](const std::string& text) {
        bytecode::Program p = bytecode::assemble(text, kCode);
        ASSERT_TRUE(p.ok()) << p.listing();
        poke_bytes(kCode, p.code);
        cpu.a[3] = kCode + 1;
        cpu.a[4] = kValueStackTop;
        cpu.a[5] = kExpressionTable;
        uint32_t handler = kStatementTable + sext16(mem_peek16(kStatementTable + 2 * p.code[0]));
        ASSERT_TRUE(call_routine(m.h, handler)) << text << m.h.error();
    };
    run("set_pen 3");
    run("plot 10 20");
    // The pixel is lowered to 319,199, but the pen keeps the unclipped 400.
    run("plot 400 250");
    EXPECT_EQ(static_cast<int16_t>(mem_peek16(kPenX)), 400);
    run("set_pen 5");
    run("move_pen_to -20 50");
    // The box spans x -20 to -10; both edges are raised to 0, which leaves a single column, 0, on
    // rows 50 to 52.
    run("fill_box 10 2");
    EXPECT_EQ(static_cast<int16_t>(mem_peek16(kPenX)), -10);
    run("set_pen 6");
    run("move_pen_to 100 100");
    // Negative offsets put the second corner up and to the left, at 97,98. Both corners are
    // included, so the block is 4 by 3 pixels.
    run("fill_box -3 -2");
    Planes got = read_planes(front);
    EXPECT_EQ(got.colour(10, 20), 3);
    EXPECT_EQ(got.colour(319, 199), 3);
    for (int y = 50; y <= 52; ++y) {
        EXPECT_EQ(got.colour(0, y), 5) << y;
        EXPECT_EQ(got.colour(1, y), 0) << y;
    }
    for (int y = 98; y <= 100; ++y)
        for (int x = 97; x <= 100; ++x) EXPECT_EQ(got.colour(x, y), 6) << x << "," << y;
    // Neighbours just left, right and above must stay blank, which catches a box one pixel too
    // large on those sides.
    EXPECT_EQ(got.colour(96, 99), 0);
    EXPECT_EQ(got.colour(101, 99), 0);
    EXPECT_EQ(got.colour(99, 97), 0);
}

}  // namespace
