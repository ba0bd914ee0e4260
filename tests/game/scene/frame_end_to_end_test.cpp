// End to end: a MAIN.CO in the assembler's text form through the real
// start-up, loader, scheduler, statements and frame; the picture left on the
// screen compared pixel by pixel with the drawing rules' model.
#include <algorithm>
#include <string>
#include <vector>

#include "game/drawing/drawing_test_util.h"
#include "game/scene/compositor.h"
#include "machine/fatal.h"
#include "scene_test_util.h"

namespace drawing_test {
namespace {

// Starts the real program on a MAIN.CO of `statements` (after a view at $100
// is created), with these images: the sound layer and the palette upload
// stood in, the rest real.
bool start_main(Harness& h, const std::string& statements, const std::vector<Image>& images,
                bytecode::Program& p, scriptfile::ScriptLayout& layout) {
    for (uint32_t pc : {kSndStartup, kSndShutdown, kSndVoiceRestart, kSndFrameTick, kSndSlotsReset, kPalRequestUpload})
        h.add_stub(pc);
    scenetest::ViewSpec v;
    v.perspective_shift = -1;
    p = bytecode::assemble("        .vars_size 512\n        .sprite_node_count 20\n" + scenetest::create_view(v) + statements,
                           bytecode::kCodeOffset);
    if (!p.ok()) {
        ADD_FAILURE() << p.listing();
        return false;
    }
    scriptfile::ScriptSpec spec = bytecode::script_spec(p);
    spec.images = images;
    const Bytes body = scriptfile::build_script(spec, &layout);
    scriptfile::MainFileHeader header{.max_scripts = 4, .max_objects = 8, .script_memory_size = 0x8000,
                                      .object_pool_size = 0x1000, .sprite_node_count = 20};
    h.write_game_file("MAIN.CO", scriptfile::main_file(header, body));
    if (h.reset() != 0) {
        ADD_FAILURE() << h.reset_message();
        return false;
    }
    return true;
}

TEST(FrameEndToEndTest, TwoSquaresShownThroughTheScheduler) {
    Harness h(Harness::Base::GameMap);
    const std::string text = R"(
        enable_view $100
        select_view $100
        show_sprite_at 0 0 0 lit_byte 0 lit_byte 0
        show_sprite_at 8 4 0 lit_byte 1 lit_byte 1
        yield
        show_sprite_at 16 4 0 lit_byte 1 lit_byte 1   ; B moves by 8
        yield
        remove_layer_sprites lit_byte 0               ; A goes
        yield
        end
)";
    bytecode::Program p;
    scriptfile::ScriptLayout layout;
    ASSERT_TRUE(start_main(h, text, {Image::solid(16, 16, 1), Image::solid(16, 16, 2)}, p, layout));
    for (int f = 0; f < 100 && run_state == kRunning; ++f) h.run_frame();
    ASSERT_EQ(run_state, kProgramEnded) << h.error() << "\n" << p.listing();
    // What stays on the screen: B at its second place, A repainted away.
    Planes want;
    for (auto& plane : want.p) plane.assign(kPlaneSize, 0);
    const uint32_t script = mem_peek32(mem_peek32(scripts_layer::kGlobalVars) - 0x14);
    model_draw(want, Record::read(script + layout.images[1], 4), 169, 97, false, {0, 0, 319, 199});
    EXPECT_EQ(first_differences(want, read_planes(kPlaneTableB)), "");
}

// Letter sprites of a font that reaches past the main script's image table:
// the letters whose glyph lies outside the table (D and E, glyphs 3 and 4 of a
// table of 3) show nothing and only advance, as a letter outside the font
// does; the others are shown at their places. No node names a slot outside
// the table, and the picture holds the three real letters.
TEST(FrameEndToEndTest, LetterSpritesPastTheImageTableShowNothing) {
    Harness h(Harness::Base::GameMap);
    const std::string text = R"(
        enable_view $100
        select_view $100
        set_glyph_font lit_byte 'A' lit_byte 0 lit_byte 20 lit_byte 10 lit_byte 5
        set_sprite_text_origin lit_byte -60 lit_byte 0 lit_byte 0 lit_byte 0
        sprite_print_string lit_string "ADBEC"
forever: yield
        jump_short forever
)";
    bytecode::Program p;
    scriptfile::ScriptLayout layout;
    ASSERT_TRUE(start_main(h, text, {Image::solid(16, 16, 1), Image::solid(16, 16, 2), Image::solid(16, 16, 3)}, p, layout));
    for (int f = 0; f < 20 && run_state == kRunning; ++f) h.run_frame();
    ASSERT_EQ(run_state, kRunning) << h.error() << "\n" << p.listing();
    const uint32_t object0 = mem_peek32(scripts_layer::kGlobalVars);
    const uint32_t script = mem_peek32(object0 - 0x14);
    const uint32_t block = script + mem_peek32(script + 0x0E);
    const uint32_t table = block + mem_peek32(block);
    ASSERT_EQ(mem_peek16(block + 4), 3);
    // The object's nodes: one for each real letter, each naming its glyph's slot.
    std::vector<uint32_t> slots;
    const uint32_t pool = mem_peek32(scripts_layer::kSpritePool);
    for (uint16_t n = mem_peek16(object0 - 0x18); n != 0 && slots.size() < 10; n = mem_peek16(pool + sext16(n) + 4))
        slots.push_back(mem_peek32(pool + sext16(n) + 0x12) & 0xFFFFFF);
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<uint32_t>{table, table + 4, table + 8}));
    // The picture: A, B and C, each 40 pixels after the one before.
    Planes want;
    for (auto& plane : want.p) plane.assign(kPlaneSize, 0);
    for (int i = 0; i < 3; ++i)
        model_draw(want, Record::read(script + layout.images[i], 4), 160 - 60 + 40 * i - 7, 100 - 7, false, {0, 0, 319, 199});
    EXPECT_EQ(first_differences(want, read_planes(kPlaneTableB)), "");
}

}  // namespace
}  // namespace drawing_test
