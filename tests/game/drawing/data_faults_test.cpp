// Image data that a script file can hold but no image of the game has, drawn
// through the statements' real entries on a machine after the real start-up
// with a MAIN.CO from the assembler's text form: records with no size, records
// whose planes would leave script memory, cyclic composites, composites that
// fan out (in one image, in the glyphs of a text, in large mirrored parts) and
// image numbers of 8,192 and more (up to 65,535). Each draws what the rules
// give for the real parts of the data and nothing else; memory outside the
// places the statement may change is compared before and after.
#include "game/interpreter/vm_test_util.h"
#include "text_test_util.h"

using namespace drawing_test;
using namespace text_test;

namespace {

constexpr uint32_t kFrameCycles = 141875;   // one PAL frame at 7.09 MHz

// The MAIN.CO: object 0 only waits; its images are the test's. The sound
// layer is stubbed (its start-up would load the game's sample file).
class Game {
public:
    static constexpr const char* kWaits = "forever: yield\n        jump_short forever\n";
    // Object 0 runs `text` (by default it only waits).
    explicit Game(const std::vector<Image>& images, uint32_t script_memory = 0x10000, const std::string& text = kWaits) {
        h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
        for (uint32_t pc : {kSndStartup, kSndShutdown, kSndVoiceRestart, kSndFrameTick, kSndSlotsReset}) h.add_stub(pc);
        bytecode::Program p =
            bytecode::assemble("        .vars_size 512\n        .sprite_node_count 20\n" + text, bytecode::kCodeOffset);
        EXPECT_TRUE(p.ok()) << p.listing();
        scriptfile::ScriptSpec spec = bytecode::script_spec(p);
        spec.images = images;
        scriptfile::ScriptLayout layout;
        const Bytes body = scriptfile::build_script(spec, &layout);
        scriptfile::MainFileHeader header{.max_scripts = 4, .max_objects = 8, .script_memory_size = script_memory,
                                          .object_pool_size = 0x1000, .sprite_node_count = 20};
        h.write_game_file("MAIN.CO", scriptfile::main_file(header, body));
        started = h.reset() == 0;
        if (!started) ADD_FAILURE() << h.reset_message();
        // Until object 0 runs its script (a large file takes a while to load).
        for (int f = 0; f < 300 && started && run_state == kRunning; ++f) {
            h.run_frame();
            object0 = mem_peek32(scripts_layer::kGlobalVars);
            if (object0 && mem_peek32(object0 - 0x14) && f >= 2) break;
        }
        if (run_state != kRunning) ADD_FAILURE() << h.error();
        started = started && run_state == kRunning && object0 != 0;
        script = mem_peek32(object0 - 0x14);
        for (uint32_t r : layout.images) records.push_back(script + r);
        uint32_t block = script + mem_peek32(script + 0x0E);
        table = block + mem_peek32(block);
    }

    // A statement handler entered as the dispatch loop enters it, with A3 at its
    // operands (written into object 0's variables) and A6 at object 0.
    bool statement(uint32_t handler, const Bytes& operands) {
        poke_bytes(object0 + kOperands, operands);
        cpu.a[6] = object0;
        cpu.a[3] = object0 + kOperands;
        cpu.a[5] = kExpressionTable;
        return call_routine(h, handler);
    }
    bool draw_image(uint16_t n, int16_t pen_x, int16_t pen_y, bool mirrored = false) {
        mem_poke16(kPenX, static_cast<uint16_t>(pen_x));
        mem_poke16(kPenY, static_cast<uint16_t>(pen_y));
        mem_poke8(object0 - 3, mirrored);
        return statement(kOpDrawImage, lit_word(n));
    }
    static Bytes lit_word(uint16_t v) { return {0x02, static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}; }

    // Memory from the end of the program image to the end of the first 2 MB
    // (planes, chip block, heap with the script and the nodes): the addresses
    // that changed other than the back planes, the mask and mirror area, the
    // stacks and the draw node.
    struct Snapshot {
        std::vector<uint8_t> bytes{memory.bytes, memory.bytes + 0x200000};
    };
    std::vector<uint32_t> stray_writes(const Snapshot& before) const {
        uint32_t back = mem_peek32(kBackPlanes);
        uint32_t scratch = mem_peek32(kMaskBuffer), block_end = mem_peek32(kChipBlock) + kChipBlockSize;
        uint32_t node = mem_peek32(scripts_layer::kSpritePool) + static_cast<uint32_t>(sext16(mem_peek16(scripts_layer::kDrawNode)));
        std::vector<uint32_t> out;
        for (uint32_t a = 0x4B000; a < 0x200000; ++a) {
            if (memory.bytes[a] == before.bytes[a]) continue;
            bool ok = a >= scratch && a < block_end;
            for (int p = 0; p < 5 && !ok; ++p) ok = a >= plane_address(back, p) && a < plane_address(back, p) + kPlaneSize;
            ok = ok || (a + 0x800 >= cpu.a[7] && a < cpu.a[7] + 0x40) || (a + 0x400 >= cpu.inactive_sp && a < cpu.inactive_sp + 0x40);
            ok = ok || (a >= node && a < node + 0x20) || (a >= object0 + kOperands && a < object0 + kOperands + 8);
            ok = ok || a == object0 - 3;   // the object's mirror, which the test sets
            if (!ok) out.push_back(a);
        }
        return out;
    }

    static constexpr uint32_t kOperands = 0x100;
    Harness h{Harness::Base::GameMap};
    bool started = false;
    uint32_t object0 = 0, script = 0, table = 0;
    std::vector<uint32_t> records;
};

std::string hex(const std::vector<uint32_t>& v) {
    std::string s = std::to_string(v.size()) + " bytes";
    if (!v.empty()) {
        char b[16];
        std::snprintf(b, sizeof b, ", first $%X", v[0]);
        s += b;
    }
    return s;
}

// Image `image` drawn at (100, 100) over noise: the picture is slot `slot`'s
// record drawn with its centre at (x, y) (no slot: the noise alone), and
// nothing outside the planes changed.
void expect_drawn(Game& g, uint16_t image, int slot, int x, int y, const char* what) {
    const uint32_t back = mem_peek32(kBackPlanes);
    write_planes(back, noise_planes(image));
    Planes want = noise_planes(image);
    if (slot >= 0) model_draw(want, Record::read(g.records[slot], 4), x - 7, y - 3, false, {0, 0, 319, 199});
    Game::Snapshot before;
    ASSERT_TRUE(g.draw_image(image, 100, 100)) << what << ": " << g.h.error();
    Planes got = read_planes(back);
    EXPECT_TRUE(want == got) << what << first_differences(want, got);
    std::vector<uint32_t> stray = g.stray_writes(before);
    EXPECT_TRUE(stray.empty()) << what << ": " << hex(stray);
}

}  // namespace

// A sprite whose record gives it no rows: an alias of its own slot, whose dx
// of $FFFF the scene reads as the height-1 of the record that the alias
// names, and whose dy of $8000 brings it back onto the screen once it is
// centred. Its redraw rectangle (a word of columns, rows 101 down to 100) is
// empty, so no view meets it: the opaque background under it is not redrawn
// into an empty window (a blit of no rows is one of 1,024 rows), the game
// goes on flipping its buffers, and between two frames of the same buffer on
// display nothing outside the planes, the mask and mirror scratch and the
// work area changes: the copper list and the memory after the planes stay.
TEST(DataFaultsTest, SpritesWithAnEmptyRedrawRectangleDrawNothing) {
    const std::string text = R"(
        create_view $100 0  17 17 34 34  0 160 0 100 0 0 0 0 1 63 0 199  0 0 0 0 0 0  0 255 7 5  1 0 0  0 1 0
        double_buffer_on
        enable_view $100
        select_view $100
        show_sprite_at 0 lit_word 100 lit_word 100 lit_byte 0 lit_byte 0
        assign lit_byte 1, own_word $40
        yield
        yield
        yield
        yield
        show_sprite_at 0 0 0 lit_byte 1 lit_byte 1
        assign lit_byte 2, own_word $40
forever: yield
        jump_short forever
)";
    Game g({Image::solid(320, 200, 6, 2), alias(0, -1, -32768)}, 0x20000, text);
    ASSERT_TRUE(g.started) << g.h.error();
    // The background drawn, the sprite not yet shown.
    for (int f = 0; f < 20 && mem_peek16(g.object0 + 0x40) != 1; ++f) g.h.run_frame();
    ASSERT_EQ(mem_peek16(g.object0 + 0x40), 1);
    g.h.run_frame();
    ASSERT_EQ(run_state, kRunning) << g.h.error();
    const std::vector<uint8_t> before(memory.bytes, memory.bytes + 0x200000);
    const uint32_t front = mem_peek32(kFrontPlanes);
    // Six frames from the show on: two flips back to the same front buffer.
    for (int f = 0; f < 6 && run_state == kRunning; ++f) g.h.run_frame();
    ASSERT_EQ(run_state, kRunning) << g.h.error();
    ASSERT_EQ(mem_peek16(g.object0 + 0x40), 2);
    for (int f = 0; f < 4 && mem_peek32(kFrontPlanes) != front; ++f) g.h.run_frame();
    ASSERT_EQ(mem_peek32(kFrontPlanes), front);
    const uint64_t flips = cpu.cycles;
    g.h.run_frame();
    g.h.run_frame();
    EXPECT_GT(cpu.cycles, flips);
    ASSERT_EQ(run_state, kRunning) << g.h.error();
    ASSERT_EQ(mem_peek32(kFrontPlanes), front);   // the flips go on
    // Both buffers hold the background as before the show, and it covers
    // the middle of the screen.
    const Planes picture = read_planes(kPlaneTableA);
    EXPECT_EQ(first_differences(picture, read_planes(kPlaneTableB)), "");
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(picture.p[p][100 * 40 + 20], ((6 >> p) & 1) * 0xFF) << p;
    std::vector<vmtest::Range> allowed = {{0, 0x4B000},
                                          {mem_peek32(kMaskBuffer), mem_peek32(kChipBlock) + kChipBlockSize},
                                          {mem_peek32(kWorkAreaStart), mem_peek32(kWorkAreaEnd)},
                                          {cpu.a[7] - 0x800, cpu.a[7] + 0x40},
                                          {cpu.inactive_sp - 0x400, cpu.inactive_sp + 0x40}};
    for (uint32_t table : {kPlaneTableA, kPlaneTableB})
        for (int p = 0; p < 5; ++p) allowed.push_back({plane_address(table, p), plane_address(table, p) + kPlaneSize});
    const std::vector<uint8_t> after(memory.bytes, memory.bytes + 0x200000);
    for (uint32_t table : {kPlaneTableA, kPlaneTableB})
        for (int p = 0; p < 5; ++p) {
            const uint32_t plane = plane_address(table, p);
            EXPECT_TRUE(std::equal(before.begin() + plane, before.begin() + plane + kPlaneSize, after.begin() + plane))
                << "plane " << p;
        }
    std::vector<uint32_t> stray = vmtest::changed_outside(before, after, allowed);
    EXPECT_TRUE(stray.empty()) << hex(stray);
}

// Records whose width-1 or height-1 is $8000 or more (a height or width of 0,
// or a size past the 16-bit sums) draw nothing in every kind, mirrored or not:
// clipped_rect, five_plane_mode and image_flags are written as for a kind that
// is not drawn, the back buffer and the record stay as they were, nothing else
// in memory changes and the game goes on.
TEST(DataFaultsTest, RecordsWithNoSizeDrawNothing) {
    struct Case {
        uint8_t kind, flags;
        uint16_t w1, h1;
        int16_t x, y;   // the top-left corner the pen gives
        bool mirrored;
        int16_t cx1, cy1, cx2, cy2;
        const char* what;
    } cases[] = {
        {0x00, 0, 15, 0xFFFF, 100, 50, false, 100, 50, 115, 49, "masked, height 0"},
        {0x02, 0, 15, 0xFFFF, 100, 50, false, 100, 50, 115, 49, "opaque, height 0"},
        {0x02, 0x10, 0xFFFF, 3, 16, 60, true, 16, 60, 15, 63, "opaque mirrored, width 0"},
        {0x00, 0, 0xFFFF, 3, 16, 60, false, 16, 60, 15, 63, "masked, width 0"},
        {0x01, 0x1F, 15, 0xFFFF, 100, 50, false, 100, 50, 115, 49, "fill, height 0"},
        {0x13, 0x1F, 0xFFFF, 3, 16, 60, false, 16, 60, 15, 63, "fill, width 0"},
        {0x10, 0, 15, 0x8000, 40, -10, false, 40, 0, 55, 199, "five planes, 32,769 rows from above the screen"},
        {0x12, 0, 0x8000, 3, -10, 30, true, 0, 30, 319, 33, "five planes mirrored in place, 32,769 columns from left of the screen"},
        {0x00, 0, 15, 0xFFFF, 100, 50, true, 100, 50, 115, 49, "masked mirrored, height 0: a copy of no rows"},
    };
    std::vector<Image> images;
    for (const Case& c : cases)
        images.push_back(record({c.kind, c.flags, static_cast<uint8_t>(c.w1 >> 8), static_cast<uint8_t>(c.w1),
                                 static_cast<uint8_t>(c.h1 >> 8), static_cast<uint8_t>(c.h1), 0x12, 0x34, 0x56, 0x78,
                                 0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22, 0x33, 0x44}));
    Game g(images);
    ASSERT_TRUE(g.started) << g.h.error();
    const uint32_t back = mem_peek32(kBackPlanes);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        write_planes(back, noise_planes(static_cast<uint32_t>(i)));
        DrawingMachine::set_rect(kClippedRect, 1, 2, 3, 4);
        mem_poke8(kFivePlaneMode, 9);
        const Bytes record = peek_bytes(g.records[i], 6 + 64);
        Game::Snapshot before;
        ASSERT_TRUE(g.draw_image(static_cast<uint16_t>(i), static_cast<int16_t>(c.x + (c.w1 >> 1)),
                                 static_cast<int16_t>(c.y + (c.h1 >> 1)), c.mirrored))
            << c.what << ": " << g.h.error();
        EXPECT_EQ(run_state, kRunning) << c.what;
        EXPECT_TRUE(read_planes(back) == noise_planes(static_cast<uint32_t>(i))) << c.what;
        EXPECT_EQ(peek_bytes(kClippedRect, 8),
                  (Bytes{static_cast<uint8_t>(c.cx1 >> 8), static_cast<uint8_t>(c.cx1), static_cast<uint8_t>(c.cy1 >> 8),
                         static_cast<uint8_t>(c.cy1), static_cast<uint8_t>(c.cx2 >> 8), static_cast<uint8_t>(c.cx2),
                         static_cast<uint8_t>(c.cy2 >> 8), static_cast<uint8_t>(c.cy2)}))
            << c.what;
        EXPECT_EQ(mem_peek8(kFivePlaneMode), 0) << c.what;
        EXPECT_EQ(mem_peek8(kImageFlags), c.flags) << c.what;
        EXPECT_EQ(mem_peek8(kMirrorCopyMade), 0) << c.what;
        EXPECT_EQ(peek_bytes(g.records[i], 6 + 64), record) << c.what;
        std::vector<uint32_t> stray = g.stray_writes(before);
        EXPECT_TRUE(stray.empty()) << c.what << ": " << hex(stray);
    }
}

// A record whose sizes promise far more planes than it holds, drawn mirrored
// where its visible rows lie so deep inside those planes that the row offset
// wraps the address space: a mirror in place would exchange bytes all over
// memory and exchange them back, and where they lie in bit_reverse_table the
// lookups it makes change under it, so not all come back. A record whose
// bytes to exchange would leave script memory is not mirrored: its bytes,
// bit_reverse_table and the memory outside the planes stay as they were, and
// the game goes on.
TEST(DataFaultsTest, RecordsWhosePlanesLeaveScriptMemoryAreNotMirrored) {
    // Five planes of 20,256 x 26,368 pixels in an 18-byte record; then a
    // five-plane image of 32 x 4 that its record holds.
    std::vector<uint8_t> pixels(32 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 % 32);
    Game g({record({0x10, 0, 0x4F, 0x1F, 0x66, 0xFF, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22,
                    0x33, 0x44}),
            five_plane_image(0x10, 0, 32, 4, pixels)});
    ASSERT_TRUE(g.started) << g.h.error();
    // The image that its record holds is mirrored in place as before.
    const uint32_t back = mem_peek32(kBackPlanes);
    write_planes(back, noise_planes(1));
    Planes want = noise_planes(1);
    model_draw(want, Record::read(g.records[1], 5), 100 - 15, 100 - 1, true, {0, 0, 319, 199});
    ASSERT_TRUE(g.draw_image(1, 100, 100, true)) << g.h.error();
    Planes got = read_planes(back);
    EXPECT_TRUE(want == got) << first_differences(want, got);
    const Bytes table = peek_bytes(kBitReverseTable, kBitReverseTableSize);
    const Bytes record = peek_bytes(g.records[0], 18);
    Game::Snapshot before;
    ASSERT_TRUE(g.draw_image(0, 319, -5, true)) << g.h.error();
    EXPECT_EQ(run_state, kRunning);
    EXPECT_EQ(peek_bytes(kBitReverseTable, kBitReverseTableSize), table);
    EXPECT_EQ(peek_bytes(g.records[0], 18), record);
    EXPECT_EQ(mem_peek8(kMirrorCopyMade), 0);
    std::vector<uint32_t> stray = g.stray_writes(before);
    EXPECT_TRUE(stray.empty()) << hex(stray);
}

// A composite that names itself, directly or through another, with two or
// more parts: the parts that name an image already being drawn in the same
// nesting draw nothing, so the statement ends within a few frames' worth of
// cycles with its real parts drawn; nothing else in memory changes.
TEST(DataFaultsTest, CyclicCompositesDrawTheirRealPartsOnce) {
    // 0 and 1 are plain; 2 names itself twice and holds 0; 3 names itself
    // three times; 4 and 5 name each other twice and hold 0 and 1.
    std::vector<Image> images = {Image::solid(16, 8, 5, 2), Image::solid(16, 8, 9, 2),
                                 composite({{2, 1, 0}, {2, 2, 0}, {0, -40, 0}}),
                                 composite({{3, 1, 0}, {3, 2, 0}, {3, 3, 0}}),
                                 composite({{5, 0, 20}, {5, 0, 40}, {0, -40, 0}}),
                                 composite({{4, 1, 0}, {4, 2, 0}, {1, 40, 0}})};
    struct Case {
        uint16_t image;
        std::vector<std::array<int, 3>> parts;   // image, centre x, centre y
        const char* what;
    } cases[] = {
        {2, {{0, 60, 100}}, "names itself twice"},
        {3, {}, "names itself three times, nothing else"},
        {4, {{1, 140, 120}, {1, 140, 140}, {0, 60, 100}}, "two that name each other: each part of 5 once per part of 4"},
        {5, {{0, 61, 100}, {0, 62, 100}, {1, 140, 100}}, "the same pair from the other side"},
    };
    Game g(images);
    ASSERT_TRUE(g.started) << g.h.error();
    const uint32_t back = mem_peek32(kBackPlanes);
    for (const Case& c : cases) {
        write_planes(back, noise_planes(c.image));
        Planes want = noise_planes(c.image);
        for (const auto& part : c.parts)
            model_draw(want, Record::read(g.records[part[0]], 4), part[1] - 7, part[2] - 3, false, {0, 0, 319, 199});
        Game::Snapshot before;
        const uint64_t start = cpu.cycles;
        ASSERT_TRUE(g.draw_image(c.image, 100, 100)) << c.what << ": " << g.h.error();
        EXPECT_LT(cpu.cycles - start, 3 * kFrameCycles) << c.what;
        EXPECT_EQ(run_state, kRunning) << c.what;
        Planes got = read_planes(back);
        EXPECT_TRUE(want == got) << c.what << first_differences(want, got);
        EXPECT_EQ(mem_peek32(kPartOffset), 0u) << c.what;
        std::vector<uint32_t> stray = g.stray_writes(before);
        EXPECT_TRUE(stray.empty()) << c.what << ": " << hex(stray);
    }
}

// Composites that fan out: one drawing at the pen takes at most 4,096 parts at
// all levels together. A composite of exactly 4,096 parts draws all of them
// as before; with one part more before them, the last one draws nothing. Four
// records of 255 parts of 7 parts of 7 parts of 7 images (87,465 plain images,
// some 3,200 frames' worth of drawing) end within the cycles of 4,096 parts
// drawn, with the first parts drawn. Nothing else in memory changes and the
// game goes on.
TEST(DataFaultsTest, CompositesThatFanOutEndWithinTheirPartBudget) {
    // 0 and 1 plain; 2 = 255 x image 0; 3 = 254 x image 0, then image 1 at
    // +40: 4 = 15 x image 2, then 3 (16 + 15 x 255 + 255 = 4,096 parts); 5 =
    // image 0, then 4 (4,097). 6-9: the fan of 255 x 7 x 7 x 7 of image 0.
    std::vector<Image> images = {Image::solid(16, 8, 5, 2), Image::solid(16, 8, 9, 2)};
    images.push_back(composite(std::vector<Part>(255, {0, 0, 0})));
    std::vector<Part> last(254, {0, 0, 0});
    last.push_back({1, 40, 0});
    images.push_back(composite(last));
    std::vector<Part> whole(15, {2, 0, 0});
    whole.push_back({3, 0, 0});
    images.push_back(composite(whole));
    images.push_back(composite({{0, 0, 0}, {4, 0, 0}}));
    images.push_back(composite(std::vector<Part>(255, {7, 0, 0})));
    images.push_back(composite(std::vector<Part>(7, {8, 0, 0})));
    images.push_back(composite(std::vector<Part>(7, {9, 0, 0})));
    images.push_back(composite(std::vector<Part>(7, {0, 0, 0})));
    struct Case {
        uint16_t image;
        bool last_drawn;   // image 1 at (140, 100)
        const char* what;
    } cases[] = {
        {4, true, "4,096 parts: all drawn"},
        {5, false, "4,097 parts: the last draws nothing"},
        {6, false, "87,465 images under 4 records: the first parts drawn"},
    };
    Game g(images);
    ASSERT_TRUE(g.started) << g.h.error();
    const uint32_t back = mem_peek32(kBackPlanes);
    for (const Case& c : cases) {
        write_planes(back, noise_planes(c.image));
        Planes want = noise_planes(c.image);
        model_draw(want, Record::read(g.records[0], 4), 100 - 7, 100 - 3, false, {0, 0, 319, 199});
        if (c.last_drawn) model_draw(want, Record::read(g.records[1], 4), 140 - 7, 100 - 3, false, {0, 0, 319, 199});
        Game::Snapshot before;
        const uint64_t start = cpu.cycles;
        ASSERT_TRUE(g.draw_image(c.image, 100, 100)) << c.what << ": " << g.h.error();
        EXPECT_LT(cpu.cycles - start, 120 * kFrameCycles) << c.what;   // each image some 3,800 cycles
        EXPECT_EQ(run_state, kRunning) << c.what;
        Planes got = read_planes(back);
        EXPECT_TRUE(want == got) << c.what << first_differences(want, got);
        EXPECT_EQ(mem_peek32(kPartOffset), 0u) << c.what;
        std::vector<uint32_t> stray = g.stray_writes(before);
        EXPECT_TRUE(stray.empty()) << c.what << ": " << hex(stray);
    }
}

namespace {

// The start of a script whose statements wait until the test sets own_word
// $42, then run `body` and set own_word $40 to 1.
std::string after_go(const std::string& body) {
    return "wait:   yield\n"
           "        eval ( own_word $42 eq lit_byte 0 )\n"
           "        jump_if_nonzero_short wait\n" +
           body +
           "        assign lit_byte 1, own_word $40\n"
           "forever: yield\n"
           "        jump_short forever\n";
}

Planes blank_planes() {
    Planes out = noise_planes(0);
    for (auto& plane : out.p) std::fill(plane.begin(), plane.end(), 0);
    return out;
}

// Runs frames from the test's go until own_word $40 is set (at most `frames`):
// answers the cycles taken, with the back planes cleared first.
uint64_t run_until_done(Game& g, int frames) {
    write_planes(mem_peek32(kBackPlanes), blank_planes());
    mem_poke16(g.object0 + 0x42, 1);
    const uint64_t start = cpu.cycles;
    for (int f = 0; f < frames && run_state == kRunning && mem_peek16(g.object0 + 0x40) != 1; ++f) g.h.run_frame();
    return cpu.cycles - start;
}

}  // namespace

// A text statement of letters whose glyphs fan out (255 parts of 7 of 7 of 7
// images each, 87,465 images a letter) through the real start-up: all eight
// letters together take one budget of 4,096 parts, so the statement ends
// within that budget's cycles (about 100 frames, where a budget a letter took
// more than 800), with the first letter's first parts drawn, the later ones
// drawing nothing and the pen moved on past all eight.
TEST(DataFaultsTest, TextOfFanningOutGlyphsEndsWithinOneBudget) {
    // 0 plain; 1-8 the glyphs 'A' to 'H', each 255 x image 9; 9 = 7 x 10,
    // 10 = 7 x 11, 11 = 7 x image 0.
    std::vector<Image> images = {Image::solid(16, 8, 5, 2)};
    for (int i = 1; i <= 8; ++i) images.push_back(composite(std::vector<Part>(255, {9, 0, 0})));
    images.push_back(composite(std::vector<Part>(7, {10, 0, 0})));
    images.push_back(composite(std::vector<Part>(7, {11, 0, 0})));
    images.push_back(composite(std::vector<Part>(7, {0, 0, 0})));
    Game g(images, 0x10000, after_go(R"(
        set_glyph_font lit_byte 'A' lit_byte 1 lit_byte 20 lit_byte 9 lit_byte 8
        move_pen_to lit_word 20 lit_word 100
        glyph_print_string lit_string "ABCDEFGH"
)"));
    ASSERT_TRUE(g.started) << g.h.error();
    const uint64_t cycles = run_until_done(g, 1200);
    ASSERT_EQ(run_state, kRunning) << g.h.error();
    ASSERT_EQ(mem_peek16(g.object0 + 0x40), 1) << "the statement did not end in 1,200 frames";
    EXPECT_LT(cycles, 120 * kFrameCycles);
    EXPECT_EQ(static_cast<int16_t>(mem_peek16(kPenX)), 20 + 8 * 20);
    Planes want = blank_planes();
    model_draw(want, Record::read(g.records[0], 4), 20 - 7, 100 - 3, false, {0, 0, 319, 199});
    Planes got = read_planes(mem_peek32(kBackPlanes));
    EXPECT_TRUE(want == got) << first_differences(want, got);
}

// One budget for each statement that draws at the pen, shared by all the
// glyphs of a text: parts of composite glyphs, 4,096 in all, draw as before; a
// part past them draws nothing, and the next statement (text, draw_image or a
// number in glyphs) has a budget of its own. Glyph '0' is 255 empty
// composites; '1' is image 0, 14 empty composites, then image 1 at +40 (16
// parts); '2' is image 0 alone.
TEST(DataFaultsTest, OneStatementsGlyphsShareOnePartBudget) {
    std::vector<Image> images = {Image::solid(16, 8, 5, 2), Image::solid(16, 8, 9, 2)};
    images.push_back(composite(std::vector<Part>(255, {5, 0, 0})));
    std::vector<Part> one = {{0, 0, 0}};
    for (int i = 0; i < 14; ++i) one.push_back({5, 0, 0});
    one.push_back({1, 40, 0});
    images.push_back(composite(one));
    images.push_back(composite({{0, 0, 0}}));
    images.push_back(composite({}));
    Game g(images, 0x10000, after_go(R"(
        set_glyph_font lit_byte '0' lit_byte 2 lit_byte 8 lit_byte 9 lit_byte 3
        move_pen_to lit_word 20 lit_word 30
        glyph_print_string lit_string "00000000000000001"
        move_pen_to lit_word 20 lit_word 70
        glyph_print_string lit_string "000000000000000021"
        move_pen_to lit_word 148 lit_word 110
        draw_image lit_byte 3
        move_pen_to lit_word 20 lit_word 150
        glyph_print_string lit_string "000000000000000021"
        move_pen_to lit_word 148 lit_word 185
        glyph_print_number lit_byte 1
)"));
    ASSERT_TRUE(g.started) << g.h.error();
    run_until_done(g, 400);
    ASSERT_EQ(run_state, kRunning) << g.h.error();
    ASSERT_EQ(mem_peek16(g.object0 + 0x40), 1);
    struct Drawn {
        int image, x, y;
    } drawn[] = {
        {0, 148, 30},  {1, 188, 30},    // 16 x 255 + 16 = 4,096 parts: all drawn
        {0, 148, 70},  {0, 156, 70},    // 4,097: the last part (image 1 at 196) draws nothing
        {0, 148, 110}, {1, 188, 110},   // draw_image after it: a budget of its own
        {0, 148, 150}, {0, 156, 150},   // 4,097 again
        {0, 148, 185}, {1, 188, 185},   // a number in glyphs after it: a budget of its own
    };
    Planes want = blank_planes();
    for (const Drawn& d : drawn)
        model_draw(want, Record::read(g.records[d.image], 4), d.x - 7, d.y - 3, false, {0, 0, 319, 199});
    Planes got = read_planes(mem_peek32(kBackPlanes));
    EXPECT_TRUE(want == got) << first_differences(want, got);
}

// A mirrored part takes one part more for each 16 bytes a plane that the
// mirror turns: a composite of 255 parts of 160 x 160 (some 1.4 million
// cycles each when mirrored, 1,600 bytes a plane turned and turned back)
// draws 21 of them mirrored (201 parts each) and ends within some 200 frames,
// where all 255 took 2,500; unmirrored, all 255 are drawn. Part 20 is of
// another colour than those before it and those after it, so the picture
// shows which was drawn last.
TEST(DataFaultsTest, MirroredPartsTakeTheBytesTheyTurnFromTheBudget) {
    std::vector<Image> images = {Image::solid(160, 160, 5, 2), Image::solid(160, 160, 9, 2),
                                 Image::solid(160, 160, 12, 2)};
    std::vector<Part> parts(20, {0, 0, 0});
    parts.push_back({1, 0, 0});
    parts.resize(255, {2, 0, 0});
    images.push_back(composite(parts));
    Game g(images, 0x40000);
    ASSERT_TRUE(g.started) << g.h.error();
    const uint32_t back = mem_peek32(kBackPlanes);
    for (bool mirrored : {true, false}) {
        write_planes(back, noise_planes(3));
        Planes want = noise_planes(3);
        model_draw(want, Record::read(g.records[mirrored ? 1 : 2], 4), 160 - 79, 100 - 79, mirrored, {0, 0, 319, 199});
        Game::Snapshot before;
        const uint64_t start = cpu.cycles;
        ASSERT_TRUE(g.draw_image(3, 160, 100, mirrored)) << g.h.error();
        EXPECT_LT(cpu.cycles - start, 250 * kFrameCycles) << mirrored;
        EXPECT_EQ(run_state, kRunning);
        Planes got = read_planes(back);
        EXPECT_TRUE(want == got) << mirrored << first_differences(want, got);
        std::vector<uint32_t> stray = g.stray_writes(before);
        EXPECT_TRUE(stray.empty()) << mirrored << ": " << hex(stray);
    }
}

// Image numbers and alias targets of 8,192 and more read their own slot: a
// table of 8,260 images whose slots 8,200 on hold an opaque image, an alias,
// and two palette records. draw_image, an alias forward into them and one
// from there back, set_palette and fade_to_palette take those records; the
// number after the last draws nothing.
TEST(DataFaultsTest, ImageNumbersFrom8192ReadTheirOwnSlots) {
    constexpr int kCount = 8260;
    std::vector<Image> images(kCount, record({0x11, 0, 0, 15, 0, 3}));   // drawn as nothing
    images[8200] = Image::solid(16, 8, 12, 2);
    images[8201] = alias(-8201, 20, 0);        // back to slot 0
    images[8202] = palette_image(16, std::vector<uint16_t>(16, 0x0ABC));
    images[8203] = palette_image(16, std::vector<uint16_t>(16, 0x0123));
    images[7] = alias(8193, -20, 0);           // forward to slot 8200
    images[0] = Image::solid(16, 8, 6, 2);
    Game g(images, 0x20000);
    ASSERT_TRUE(g.started) << g.h.error();
    ASSERT_EQ(g.records.size(), static_cast<size_t>(kCount));
    for (int i : {0, 7, 8200, 8202})
        ASSERT_EQ(g.table + 4 * i + mem_peek32(g.table + 4 * i), g.records[i]) << i << " " << std::hex << g.table << " " << g.script;
    struct Case {
        uint16_t image;
        int slot, x;   // the slot drawn (-1: none) and its centre x
        const char* what;
    } cases[] = {
        {8200, 8200, 100, "a number past 8,192"},
        {7, 8200, 80, "an alias forward by more than 8,191 slots"},
        {8201, 0, 120, "an alias from past 8,192 back to slot 0"},
        {kCount, -1, 0, "the number after the last"},
    };
    for (const Case& c : cases) expect_drawn(g, c.image, c.slot, c.x, 100, c.what);
    // The palette statements.
    ASSERT_TRUE(g.statement(kOpSetPalette, Game::lit_word(8202))) << g.h.error();
    EXPECT_EQ(mem_peek16(kPaletteCurrent + 2 * 7), 0x0ABC);
    ASSERT_TRUE(g.statement(kOpFadeToPalette, {0x02, 0x20, 0x0B, 0x00, 0x00})) << g.h.error();   // 8203, speed 0
    EXPECT_EQ(mem_peek16(kPaletteTarget + 2 * 7), 0x0123);
}

// Numbers of 16,384 and more read their own slot too, up to the last of a
// table of 49,160 images: plain images past 16,384, 32,768 and 49,152, aliases
// across those marks in both directions, and palettes past 16,384. Numbers from
// the table's count on draw nothing.
TEST(DataFaultsTest, ImageNumbersFrom16384ReadTheirOwnSlots) {
    constexpr int kCount = 49160;
    std::vector<Image> images(kCount, record({0x11, 0, 0, 15, 0, 3}));   // drawn as nothing
    images[16400] = Image::solid(16, 8, 12, 2);
    images[32800] = Image::solid(16, 8, 9, 2);
    images[49155] = Image::solid(16, 8, 5, 2);
    images[9] = alias(16391, -20, 0);          // forward to 16,400
    images[16401] = alias(32754, 0, 10);       // forward to 49,155
    images[40000] = alias(-7200, 20, 0);       // back to 32,800
    images[49159] = alias(-32759, 0, -10);     // back to 16,400
    images[16402] = palette_image(16, std::vector<uint16_t>(16, 0x0ABC));
    images[16403] = palette_image(16, std::vector<uint16_t>(16, 0x0123));
    Game g(images, 0x80000);
    ASSERT_TRUE(g.started) << g.h.error();
    ASSERT_EQ(g.records.size(), static_cast<size_t>(kCount));
    for (int i : {9, 16400, 32800, 49155, 49159})
        ASSERT_EQ(g.table + 4 * i + mem_peek32(g.table + 4 * i), g.records[i]) << i;
    struct Case {
        uint16_t image;
        int slot, x, y;   // the slot drawn (-1: none) and its centre
        const char* what;
    } cases[] = {
        {16400, 16400, 100, 100, "a number past 16,384"},
        {32800, 32800, 100, 100, "a number past 32,768"},
        {49155, 49155, 100, 100, "a number past 49,152"},
        {9, 16400, 80, 100, "an alias forward across 16,384"},
        {16401, 49155, 100, 110, "an alias forward across 32,768 and 49,152"},
        {40000, 32800, 120, 100, "an alias back from past 32,768"},
        {49159, 16400, 100, 90, "an alias from the last slot back across 32,768"},
        {kCount, -1, 0, 0, "the number after the last"},
        {65535, -1, 0, 0, "the largest number"},
    };
    for (const Case& c : cases) expect_drawn(g, c.image, c.slot, c.x, c.y, c.what);
    ASSERT_TRUE(g.statement(kOpSetPalette, Game::lit_word(16402))) << g.h.error();
    EXPECT_EQ(mem_peek16(kPaletteCurrent + 2 * 7), 0x0ABC);
    ASSERT_TRUE(g.statement(kOpFadeToPalette, {0x02, 0x40, 0x13, 0x00, 0x00})) << g.h.error();   // 16,403, speed 0
    EXPECT_EQ(mem_peek16(kPaletteTarget + 2 * 7), 0x0123);
}
