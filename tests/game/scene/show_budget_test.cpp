// Shows and letter-sprite texts of composites that fan out, through the real
// start-up with a MAIN.CO from the assembler's text form: each statement walks
// at most one budget of composite parts, whatever its parts' leaves are, and
// the parts within the budget are shown as before.
#include <string>
#include <vector>

#include "game/drawing/drawing_test_util.h"
#include "game/scene/scene.h"
#include "machine/fatal.h"
#include "scene_test_util.h"

namespace {

using scenetest::Part;
namespace sf = scriptfile;

// The MAIN.CO: object 0 creates and selects view $100, then waits until the
// test sets own_word $42, runs `body` and sets own_word $40 to 1. The sound
// layer is stubbed (its start-up would load the game's sample file).
struct Game {
    Harness h{Harness::Base::GameMap};
    bool started = false;
    uint32_t object0 = 0, table = 0;
    bytecode::Program p;

    Game(const std::vector<sf::Image>& images, const std::string& body) {
        for (uint32_t pc : {kSndStartup, kSndShutdown, kSndVoiceRestart, kSndFrameTick, kSndSlotsReset}) h.add_stub(pc);
        scenetest::ViewSpec v;
        v.perspective_shift = -1;
        p = bytecode::assemble("        .vars_size 512\n        .sprite_node_count 20\n" + scenetest::create_view(v) + "\n" +
                                   "        enable_view $100\n"
                                   "        select_view $100\n"
                                   "wait:   yield\n"
                                   "        eval ( own_word $42 eq lit_byte 0 )\n"
                                   "        jump_if_nonzero_short wait\n" +
                                   body +
                                   "        assign lit_byte 1, own_word $40\n"
                                   "forever: yield\n"
                                   "        jump_short forever\n",
                               bytecode::kCodeOffset);
        if (!p.ok()) {
            ADD_FAILURE() << p.listing();
            return;
        }
        sf::ScriptSpec spec = bytecode::script_spec(p);
        spec.images = images;
        const sf::Bytes file = sf::build_script(spec);
        sf::MainFileHeader header{.max_scripts = 4, .max_objects = 8, .script_memory_size = 0x10000,
                                  .object_pool_size = 0x1000, .sprite_node_count = 20};
        h.write_game_file("MAIN.CO", sf::main_file(header, file));
        if (h.reset() != 0) {
            ADD_FAILURE() << h.reset_message();
            return;
        }
        for (int f = 0; f < 20 && run_state == kRunning; ++f) h.run_frame();
        object0 = mem_peek32(scripts_layer::kGlobalVars);
        started = run_state == kRunning && object0 != 0;
        if (!started) {
            ADD_FAILURE() << h.error();
            return;
        }
        const uint32_t script = mem_peek32(object0 - 0x14);
        const uint32_t block = script + mem_peek32(script + 0x0E);
        table = block + mem_peek32(block);
    }

    // Frames from the go until the body has ended or the game has stopped (at
    // most `limit`).
    int run_body(int limit) {
        mem_poke16(object0 + 0x42, 1);
        int f = 0;
        while (f < limit && run_state == kRunning && mem_peek16(object0 + 0x40) != 1) {
            h.run_frame();
            ++f;
        }
        return f;
    }

    // The images (as table numbers) of object 0's nodes on `layer`, in list order.
    std::vector<int> layer_images(uint8_t layer) const {
        std::vector<int> out;
        const uint32_t pool = mem_peek32(scripts_layer::kSpritePool);
        int guard = 0;
        for (uint16_t n = mem_peek16(object0 - 0x18); n != 0 && ++guard < 100; n = mem_peek16(pool + sext16(n) + 4)) {
            const uint32_t node = pool + static_cast<uint32_t>(sext16(n));
            if (mem_peek8(node + 1) == layer)
                out.push_back(static_cast<int>(((mem_peek32(node + 0x12) & 0xFFFFFF) - table) / 4));
        }
        return out;
    }
};

// Images 0 to 3: a composite of 255 parts of 7 of 7 of 7 leaves (87,465
// leaves, 102,000 parts in all): 0 = 255 x image 1, 1 = 7 x 2, 2 = 7 x 3,
// 3 = 7 x `leaf`; then `more`.
std::vector<sf::Image> fanning_out(uint16_t leaf, const std::vector<sf::Image>& more) {
    std::vector<sf::Image> images = {scenetest::composite_image(std::vector<Part>(255, {1, 0, 0, 0})),
                                     scenetest::composite_image(std::vector<Part>(7, {2, 1, 0, 0})),
                                     scenetest::composite_image(std::vector<Part>(7, {3, 0, 1, 0})),
                                     scenetest::composite_image(std::vector<Part>(7, {leaf, 0, 0, 1}))};
    images.insert(images.end(), more.begin(), more.end());
    return images;
}

constexpr int kFrameBound = 100;

}  // namespace

// A show of a composite that fans out, for each kind of leaf, and a text of
// letter sprites whose glyphs fan out (eight letters, each such a composite):
// the statement ends within 100 frames. Leaves that take no node (a number
// past the table, a composite of no parts, a palette record) end within the
// budget: 18, 24 and 46 frames, and 19 for the text, where all their parts
// took 405, 542, 1,094 and 3,413. Plain leaves take nodes until the pool has
// none, and the game stops with code 10 as before (in the first frame).
TEST(ShowBudgetTest, FanningOutShowsEndWithinTheirBudget) {
    const sf::Image plain = sf::Image::solid(16, 16, 3);
    struct Case {
        const char* what;
        std::vector<sf::Image> images;
        std::string body;
        bool stops;
        int16_t offset_x;   // sprite_offset x after the statement
    } cases[] = {
        {"leaves past the table", fanning_out(40, {plain}), "        show_sprite lit_byte 0\n", false, 0},
        {"empty composites", fanning_out(4, {scenetest::composite_image({})}),
         "        show_sprite_at 0 0 0 lit_byte 0 lit_byte 1\n", false, 0},
        {"palette records", fanning_out(4, {scenetest::palette_image()}),
         "        show_main_sprite_flipped lit_byte 0\n", false, 0},
        {"plain images", fanning_out(4, {plain}), "        show_sprite lit_byte 0\n", true, 0},
        {"letter sprites", [&] {
             // Glyphs 'A' to 'H': images 5 to 12, each 255 x image 1 as image 0 is.
             std::vector<sf::Image> images = fanning_out(40, {plain});
             for (int i = 0; i < 8; ++i) images.push_back(images[0]);
             return images;
         }(),
         "        set_glyph_font lit_byte 'A' lit_byte 5 lit_byte 20 lit_byte 10 lit_byte 8\n"
         "        set_sprite_text_origin lit_byte -80 lit_byte 0 lit_byte 0 lit_byte 2\n"
         "        sprite_print_string lit_string \"ABCDEFGH\"\n",
         false, -80 + 8 * 20},
    };
    for (const Case& c : cases) {
        Game g(c.images, c.body);
        ASSERT_TRUE(g.started) << c.what;
        const int frames = g.run_body(kFrameBound + 1);
        if (c.stops) {
            EXPECT_EQ(run_state, kFatalError) << c.what;
            EXPECT_EQ(cpu.d[0] & 0xFFFF, scene::kErrNoFreeNode) << c.what << ": " << g.h.error();
        } else {
            EXPECT_EQ(run_state, kRunning) << c.what << ": " << g.h.error();
            EXPECT_EQ(mem_peek16(g.object0 + 0x40), 1) << c.what << ": not ended in " << frames << " frames";
            // Each level went back out with the offset it was entered with.
            EXPECT_EQ(static_cast<int16_t>(mem_peek16(kSpriteOffset)), c.offset_x) << c.what;
            EXPECT_EQ(mem_peek8(kInComposite), 0) << c.what;
        }
        EXPECT_LE(frames, kFrameBound) << c.what;
    }
}

// One budget of 4,096 parts for each show statement and for each letter-sprite
// text, shared by all the text's glyphs: parts within it are shown as before,
// a part past it is not, and the next statement has a budget of its own.
// Image 4 is 15 composites of 255 empty composites, one of 254 and the plain
// image 0: 4,096 parts, the last of them image 0; image 5 has one empty
// composite more before image 0, which is then part 4,097. Glyph '0' is 255
// empty composites, glyph '1' 15 empty composites and image 0: sixteen '0's
// and a '1' are 4,096 parts, seventeen and a '1' 4,351.
TEST(ShowBudgetTest, OneBudgetForEachShowAndEachText) {
    std::vector<Part> within(15, {2, 0, 0, 0});
    within.push_back({3, 0, 0, 0});
    std::vector<Part> past = within;
    within.push_back({0, 0, 0, 0});
    past.push_back({1, 0, 0, 0});
    past.push_back({0, 0, 0, 0});
    std::vector<Part> one(15, {1, 0, 0, 0});
    one.push_back({0, 0, 0, 0});
    const std::vector<sf::Image> images = {
        sf::Image::solid(16, 16, 3),
        scenetest::composite_image({}),
        scenetest::composite_image(std::vector<Part>(255, {1, 0, 0, 0})),
        scenetest::composite_image(std::vector<Part>(254, {1, 0, 0, 0})),
        scenetest::composite_image(within),
        scenetest::composite_image(past),
        scenetest::composite_image(std::vector<Part>(255, {1, 0, 0, 0})),
        scenetest::composite_image(one),
    };
    Game g(images, R"(
        show_sprite_at 0 0 0 lit_byte 4 lit_byte 0
        show_sprite_at 0 0 0 lit_byte 5 lit_byte 1
        show_sprite_at 0 0 0 lit_byte 4 lit_byte 2
        set_glyph_font lit_byte '0' lit_byte 6 lit_byte 8 lit_byte 9 lit_byte 2
        set_sprite_text_origin 0 0 0 lit_byte 3
        sprite_print_string lit_string "00000000000000001"
        set_sprite_text_origin 0 0 0 lit_byte 4
        sprite_print_string lit_string "000000000000000001"
        set_sprite_text_origin 0 0 0 lit_byte 5
        sprite_print_number lit_byte 1
        show_main_sprite_at 0 0 0 lit_byte 4 lit_byte 6
)");
    ASSERT_TRUE(g.started);
    const int frames = g.run_body(400);
    ASSERT_EQ(run_state, kRunning) << g.h.error();
    ASSERT_EQ(mem_peek16(g.object0 + 0x40), 1) << "not ended in " << frames << " frames";
    const std::vector<int> shown = {0};
    const std::vector<int> none;
    EXPECT_EQ(g.layer_images(0), shown);   // 4,096 parts: all shown
    EXPECT_EQ(g.layer_images(1), none);    // part 4,097 is not
    EXPECT_EQ(g.layer_images(2), shown);   // the next show: a budget of its own
    EXPECT_EQ(g.layer_images(3), shown);   // a text of 4,096 parts
    EXPECT_EQ(g.layer_images(4), none);    // the '1' after part 4,096
    EXPECT_EQ(g.layer_images(5), shown);   // a number: a budget of its own
    EXPECT_EQ(g.layer_images(6), shown);   // a show after a spent text
    // The shows that ran out went back out through every level.
    EXPECT_EQ(mem_peek8(kInComposite), 0);
    EXPECT_EQ(mem_peek8(kSpriteForceNew), 0);
}
