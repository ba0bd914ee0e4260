// The palette statements called as the dispatch calls them (A3 at their
// operands), the record install, and fades carried by the sound layer's frame
// tick. Operands are word literals ($02 hi lo) read by stand-ins of the
// evaluator's entries; images are looked up by the scene's own lookup.
#include "drawing_test_util.h"

#include "game/sound/sound.h"
#include "machine/instr.h"

using namespace drawing_test;

namespace {

// vm_eval_item: D7.w := the word literal at A3; vm_eval_second: D6.w := the next one.
void eval_literal(int reg) {
    uint32_t a = cpu.a[3];
    EXPECT_EQ(mem_read8(a), 0x02) << "an operand that is not a word literal";
    set_word(cpu.d[reg], static_cast<uint32_t>(mem_read8(a + 1) << 8 | mem_read8(a + 2)));
    cpu.a[3] = a + 3;
}
void test_eval_item() {
    cyc(40);
    eval_literal(7);
    RTS();
}
void test_eval_second() {
    cyc(40);
    eval_literal(6);
    RTS();
}

// The platform tests' set-up stubs the sound layer; the frame tick is put back
// as it is, since it carries the fades (its sound slots and envelope are idle
// here, so only its palette duty runs). The statements are called on their
// own, without the interpreter's registers, so their operands are read by the
// evaluator stand-ins above.
void add_palette_routines(Harness& h) {
    h.add_routine(kVmEvalItem, kVmEvalItemEnd, test_eval_item);
    h.add_routine(kVmEvalSecond, kVmEvalSecondEnd, test_eval_second);
    h.add_routine(kSndFrameTick, kSndFrameTickEnd, snd_frame_tick);
}

const uint16_t kStartPalette[32] = {0x000, 0xE00, 0x0C0, 0x00E, 0x00A, 0xA40, 0x0A0, 0xCCC, 0xAAA, 0x444, 0x0EE,
                                    0x0AA, 0xE0E, 0xA0A, 0xAA0, 0x000, 0xEEE, 0xE00, 0x0C0, 0x00E, 0x00A, 0xA40,
                                    0x0A0, 0xCCC, 0xAAA, 0x444, 0x0EE, 0x0AA, 0xE0E, 0xA0A, 0xAA0, 0x000};

std::vector<uint16_t> colours(int n, uint16_t first) {
    std::vector<uint16_t> v;
    for (int i = 0; i < n; ++i) v.push_back(static_cast<uint16_t>((first + 0x123 * i) & 0x0FFF));
    return v;
}

std::vector<uint16_t> palette(uint32_t at) {
    std::vector<uint16_t> v;
    for (int i = 0; i < 32; ++i) v.push_back(mem_peek16(at + 2 * i));
    return v;
}
void set_palette_cells(uint32_t at, const std::vector<uint16_t>& v) {
    for (int i = 0; i < 32; ++i) mem_poke16(at + 2 * i, v[i]);
}

// The colours the copper list sets, as the display shows them.
std::vector<uint16_t> shown() {
    uint32_t list = mem_peek32(kCopperList);
    std::vector<uint16_t> v;
    for (int i = 0; i < 32; ++i) v.push_back(mem_peek16(list + (18 + i) * 4 + 2));
    return v;
}

class PaletteMachine : public DrawingMachine {
public:
    PaletteMachine() : DrawingMachine(add_palette_routines) {
        object = heap + 0x8000;
        operands = heap + 0x9000;
    }
    // An object running the loaded script.
    void use_script() { mem_poke32(object - 0x14, script); }

    // Calls a statement handler with these word operands.
    bool statement(uint32_t handler, std::vector<int> words) {
        Bytes code;
        for (int w : words) code.insert(code.end(), {0x02, static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w)});
        poke_bytes(operands, code);
        cpu.a[3] = operands;
        cpu.a[6] = object;
        uint32_t a2 = cpu.a[2], a5 = cpu.a[5], d5 = cpu.d[5];
        bool ok = call_routine(h, handler);
        EXPECT_EQ(cpu.a[3], operands + 3 * words.size());
        EXPECT_EQ(cpu.a[2], a2);
        EXPECT_EQ(cpu.a[5], a5);
        EXPECT_EQ(cpu.d[5], d5);
        return ok;
    }
    // Runs frames (one tick each) and comes back to the idle loop.
    void ticks(int n) { ASSERT_EQ(run_frames_to_idle(h, n), n) << h.error(); }

    uint32_t object = 0, operands = 0;
};

}  // namespace

// The start palette is in place and the tick shows it once asked.
TEST(DrawingPaletteTest, StartPaletteAndUploadRequest) {
    PaletteMachine m;
    ASSERT_TRUE(m.started) << m.h.error();
    EXPECT_EQ(palette(kPaletteCurrent), std::vector<uint16_t>(kStartPalette, kStartPalette + 32));
    EXPECT_EQ(palette(kPaletteBase), std::vector<uint16_t>(32, 0));
    EXPECT_EQ(mem_peek8(kPaletteState), 0);
    ASSERT_TRUE(call_routine(m.h, kPalRequestUpload));
    EXPECT_EQ(mem_peek8(kPaletteState), 0xFF);
    m.ticks(1);
    EXPECT_EQ(mem_peek8(kPaletteState), 0);
    EXPECT_EQ(shown(), std::vector<uint16_t>(kStartPalette, kStartPalette + 32));
}

// set_palette: counts 16, 0 and 200 give 16 colours and black 16-31; 32 gives
// all 32; 4 gives 0-3, black 4-19 and keeps 20-31; 20 and 40 (which do not fit)
// write nothing past entry 31; negative numbers, numbers past the table and
// images that are not palettes do nothing.
TEST(DrawingPaletteTest, SetPaletteRecordCounts) {
    PaletteMachine m;
    ASSERT_TRUE(m.started);
    std::vector<uint16_t> c40 = colours(40, 0x111);
    m.load_script({palette_image(16, colours(16, 0x100)), palette_image(0, colours(16, 0x200)),
                   palette_image(200, colours(16, 0x300)), palette_image(32, colours(32, 0x400)),
                   palette_image(4, colours(4, 0x500)), palette_image(20, colours(20, 0x600)), palette_image(40, c40),
                   fill_image(0x01, 5, 16, 16)});
    m.use_script();
    std::vector<uint16_t> start = colours(32, 0x0F0);
    struct Case {
        int number;
        std::vector<uint16_t> want;
    };
    auto with = [&](const std::vector<uint16_t>& from, int n, int black) {
        std::vector<uint16_t> v = start;
        for (int i = 0; i < n; ++i) v[i] = from[i];
        for (int i = n; i < n + black && i < 32; ++i) v[i] = 0;
        return v;
    };
    std::vector<Case> cases = {
        {0, with(colours(16, 0x100), 16, 16)}, {1, with(colours(16, 0x200), 16, 16)},
        {2, with(colours(16, 0x300), 16, 16)}, {3, colours(32, 0x400)},
        {4, with(colours(4, 0x500), 4, 16)},   {5, with(colours(20, 0x600), 20, 12)},
        {6, with(c40, 32, 0)},
    };
    for (const Case& c : cases) {
        set_palette_cells(kPaletteCurrent, start);
        set_palette_cells(kPaletteTarget, colours(32, 0x777));
        mem_poke8(kPaletteState, 0);
        ASSERT_TRUE(m.statement(kOpSetPalette, {c.number})) << m.h.error();
        EXPECT_EQ(palette(kPaletteCurrent), c.want) << c.number;
        EXPECT_EQ(palette(kPaletteTarget), colours(32, 0x777)) << c.number;
        EXPECT_EQ(mem_peek8(kPaletteState), 0xFF) << c.number;
        EXPECT_EQ(mem_peek8(kUseMainResources), 0);
    }
    for (int number : {-1, 8, 100, 7, 0x7FFF}) {
        set_palette_cells(kPaletteCurrent, start);
        mem_poke8(kPaletteState, 0);
        ASSERT_TRUE(m.statement(kOpSetPalette, {number}));
        EXPECT_EQ(palette(kPaletteCurrent), start) << number;
        EXPECT_EQ(mem_peek8(kPaletteState), 0) << number;
    }
    // The record install: A0 ends at the first colour, A1 kept.
    cpu.a[0] = m.records[0];
    cpu.a[1] = 0x12345678;
    ASSERT_TRUE(call_routine(m.h, kPalInstallRecord));
    EXPECT_EQ(cpu.a[0], m.records[0] + 2);
    EXPECT_EQ(cpu.a[1], 0x12345678u);
}

// set_colour and adjust_colour.
TEST(DrawingPaletteTest, SetAndAdjustColour) {
    PaletteMachine m;
    ASSERT_TRUE(m.started);
    std::vector<uint16_t> start = colours(32, 0x0F0);
    struct Case {
        uint32_t handler;
        int index, value;
        uint16_t entry_before, entry_after;
        bool upload;
    } cases[] = {
        {kOpSetColour, 32, 0x0123, 0, 0, false},        {kOpSetColour, -1, 0x0123, 0, 0, false},
        {kOpSetColour, 5, 0xF123, 0x0EF0, 0xF123, true}, {kOpAdjustColour, 5, 0x0111, 0x0EF0, 0x0FF1, true},
        {kOpAdjustColour, 5, -0x0111, 0x0EF0, 0x0DE0, true}, {kOpAdjustColour, 32, 0x0111, 0, 0, false},
        {kOpAdjustColour, 31, 0x0FFF, 0x0888, 0x0FFF, true}, {kOpAdjustColour, 0, -0x0FFF, 0x0888, 0x0000, true},
        {kOpAdjustColour, 7, 0x0000, 0xF345, 0x0345, true},
    };
    for (const Case& c : cases) {
        set_palette_cells(kPaletteCurrent, start);
        int index = c.index & 0xFFFF;
        if (index < 32) mem_poke16(kPaletteCurrent + 2 * index, c.entry_before);
        std::vector<uint16_t> want = palette(kPaletteCurrent);
        if (index < 32) want[index] = c.entry_after;
        mem_poke8(kPaletteState, 0);
        ASSERT_TRUE(m.statement(c.handler, {c.index, c.value}));
        EXPECT_EQ(palette(kPaletteCurrent), want) << c.index << " " << c.value;
        EXPECT_EQ(mem_peek8(kPaletteState), c.upload ? 0xFF : 0) << c.index;
        EXPECT_EQ(cpu.d[7] & 0xFFFF, static_cast<uint32_t>(c.index & 0xFFFF));
        EXPECT_EQ(cpu.d[6] & 0xFFFF, static_cast<uint32_t>(c.value & 0xFFFF));
    }
}

// The fade timing table, through the frame tick: the tick of each step, the
// steps made and the colours shown.
TEST(DrawingPaletteTest, FadeTiming) {
    PaletteMachine m;
    ASSERT_TRUE(m.started);
    std::vector<uint16_t> target = colours(32, 0xF0F);
    m.load_script({palette_image(32, target)});
    m.use_script();
    struct Case {
        bool to_base;
        int speed, interval, steps;
    } cases[] = {{false, 0, 1, 1},   {false, 16, 1, 15},     {false, 31, 1, 15},     {false, 160, 10, 15},
                 {true, 32, 2, 15},  {false, 0x1000, 256, 2}, {false, 0xFFFF, 255, 2}};
    for (const Case& c : cases) {
        std::vector<uint16_t> start = colours(32, 0x080);
        set_palette_cells(kPaletteCurrent, start);
        mem_poke8(kPaletteState, 0);
        m.ticks(1);
        if (c.to_base) ASSERT_TRUE(m.statement(kOpFadeToBase, {c.speed}));
        else ASSERT_TRUE(m.statement(kOpFadeToPalette, {0, c.speed}));
        EXPECT_EQ(mem_peek8(kPaletteState), 1);
        std::vector<uint16_t> goal = c.to_base ? std::vector<uint16_t>(32, 0) : target;
        EXPECT_EQ(palette(kPaletteTarget), goal);
        // Model of the steps: every gun one nearer.
        std::vector<uint16_t> model = start;
        auto step = [&] {
            for (int i = 0; i < 32; ++i) {
                uint16_t r = 0;
                for (int s = 0; s < 12; s += 4) {
                    int g = model[i] >> s & 15, t = goal[i] >> s & 15;
                    g += (t > g) - (t < g);
                    r |= static_cast<uint16_t>(g << s);
                }
                model[i] = r;
            }
        };
        for (int k = 0; k < c.steps; ++k) {
            m.ticks(c.interval - 1);
            EXPECT_EQ(palette(kPaletteCurrent), model) << c.speed << " before step " << k;
            m.ticks(1);
            step();
            EXPECT_EQ(palette(kPaletteCurrent), model) << c.speed << " step " << k;
            EXPECT_EQ(shown(), model) << c.speed << " step " << k;
        }
        if (c.steps == 15) {
            EXPECT_EQ(palette(kPaletteCurrent), goal) << c.speed;
            EXPECT_EQ(mem_peek8(kPaletteState), 0) << c.speed;
        } else if (c.speed == 0) {
            EXPECT_EQ(mem_peek8(kPaletteState), 0);
            EXPECT_NE(palette(kPaletteCurrent), goal);
        }
        m.ticks(3);
        if (c.steps != 2) {
            EXPECT_EQ(palette(kPaletteCurrent), model) << c.speed << " after the fade";
        }
    }
}

// An upload request during a fade ends it at the next tick, which shows the
// palette as it then stands; a colour set just before a fade starts reaches the
// display only with the fade's first step, one unit nearer the target.
TEST(DrawingPaletteTest, UploadRequestsAndFades) {
    PaletteMachine m;
    ASSERT_TRUE(m.started);
    std::vector<uint16_t> target(32, 0x0FFF);
    m.load_script({palette_image(32, target)});
    m.use_script();
    set_palette_cells(kPaletteCurrent, std::vector<uint16_t>(32, 0x0000));
    mem_poke8(kPaletteState, 0);
    m.ticks(1);
    ASSERT_TRUE(m.statement(kOpFadeToPalette, {0, 160}));
    m.ticks(25);   // two steps
    EXPECT_EQ(palette(kPaletteCurrent), std::vector<uint16_t>(32, 0x0222));
    ASSERT_TRUE(m.statement(kOpSetColour, {3, 0x0F00}));
    m.ticks(1);
    EXPECT_EQ(mem_peek8(kPaletteState), 0);
    std::vector<uint16_t> now(32, 0x0222);
    now[3] = 0x0F00;
    EXPECT_EQ(shown(), now);
    m.ticks(40);
    EXPECT_EQ(palette(kPaletteCurrent), now);

    set_palette_cells(kPaletteCurrent, std::vector<uint16_t>(32, 0x0000));
    ASSERT_TRUE(m.statement(kOpSetColour, {4, 0x0A0F}));
    ASSERT_TRUE(m.statement(kOpFadeToPalette, {0, 160}));
    std::vector<uint16_t> before = shown();
    m.ticks(9);
    EXPECT_EQ(shown(), before);
    m.ticks(1);
    std::vector<uint16_t> first(32, 0x0111);
    first[4] = 0x0B1F;
    EXPECT_EQ(shown(), first);
}
