// A picture end to end: a MAIN.CO whose object 0 prints a line of glyph-image
// text, draws a composite at the pen and fills a box, run through the real
// start-up, image lookup stood in while the scene is not in the map. The text
// and the composite are drawn into the back buffer; the box through the
// graphics library into the game screen's bitmap, the buffer on display.
#include "game/interpreter/vm_test_util.h"
#include "text_test_util.h"

using namespace drawing_test;
using namespace text_test;

namespace {

constexpr const char* kProgram = R"(
        set_glyph_font 'A' 1 16 10 2
        move_pen_to 40 20
        glyph_print_string lit_string "ABA"
        move_pen_to 160 100
        draw_image 3
        set_pen 7
        move_pen_to 200 150
        fill_box 10 5
forever: jump_short forever
)";

TEST(PictureTest, GlyphTextACompositeAndAFilledBox) {
    Harness h(Harness::Base::GameMap);
    vmtest::add_later_layer_stubs(h);
    vmtest::add_statement_stand_ins(h);
    bytecode::Program p = bytecode::assemble(kProgram, bytecode::kCodeOffset);
    ASSERT_TRUE(p.ok()) << p.listing();
    scriptfile::ScriptSpec spec = bytecode::script_spec(p);
    spec.images = {Image::solid(16, 1, 1),
                   Image::solid(16, 8, 5),                     // 'A'
                   Image::solid(16, 8, 6),                     // 'B'
                   composite({{4, -20, 0}, {4 | 0x8000, 20, 10}}),
                   Image::solid(16, 16, 9)};
    scriptfile::MainFileHeader layout;
    layout.max_scripts = p.header.max_scripts;
    layout.max_objects = p.header.max_objects;
    layout.script_memory_size = p.header.script_memory_size;
    layout.object_pool_size = p.header.object_pool_size;
    layout.sprite_node_count = p.header.sprite_node_count;
    h.write_game_file("MAIN.CO", scriptfile::main_file(layout, scriptfile::build_script(spec)));
    ASSERT_EQ(h.reset(), 0) << h.reset_message();
    vmtest::set_statement_words();
    for (int i = 0; i < 6; ++i) h.run_frame();
    ASSERT_EQ(run_state, kRunning) << h.error();

    // The back buffer: glyphs centred on the pen, which advances 16 a letter
    // (top-left 7 left of and 3 above the centre); the composite's parts at
    // 140,100 and 180,110 (top-left 7 and 7 less).
    Planes want;
    for (auto& plane : want.p) plane.assign(kPlaneSize, 0);
    auto box = [&](int x1, int y1, int x2, int y2, int colour) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                for (int pl = 0; pl < 5; ++pl) want.set(x, y, pl, colour >> pl & 1);
    };
    box(33, 17, 48, 24, 5);
    box(49, 17, 64, 24, 6);
    box(65, 17, 80, 24, 5);
    box(133, 93, 148, 108, 9);
    box(173, 103, 188, 118, 9);
    Planes back = read_planes(mem_peek32(kBackPlanes));
    EXPECT_TRUE(want == back) << first_differences(want, back);
    EXPECT_EQ(static_cast<int16_t>(mem_peek16(kPenX)), 210);
    EXPECT_EQ(static_cast<int16_t>(mem_peek16(kPenY)), 155);

    // The box on display, colour 7 from 200,150 to 210,155 and nothing around it.
    int32_t w = 0, hgt = 0;
    const uint32_t* pixels = video_front_frame(&w, &hgt);
    ASSERT_EQ(w, 320);
    auto rgb = [](uint16_t c) { return ((c >> 8 & 15) * 17u) << 16 | ((c >> 4 & 15) * 17u) << 8 | (c & 15) * 17u; };
    uint32_t seven = rgb(mem_peek16(kPaletteCurrent + 2 * 7)), zero = rgb(mem_peek16(kPaletteCurrent));
    int wrong = 0;
    for (int y = 145; y < 160; ++y)
        for (int x = 195; x < 216; ++x) {
            bool inside = x >= 200 && x <= 210 && y >= 150 && y <= 155;
            if (pixels[y * 320 + x] != (inside ? seven : zero) && ++wrong < 5) ADD_FAILURE() << x << "," << y;
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
