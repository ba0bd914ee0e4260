// End to end: a MAIN.CO in the assembler's text form through the real start-up,
// loader, scheduler and statements; the frame routine is stood in for by one
// that does what a frame does to the node states.
#include "game/scene/scene.h"
#include "machine/fatal.h"
#include "machine/instr.h"
#include "scene_test_util.h"

using namespace scenetest;

namespace {

int g_frames = 0;

uint32_t pool() { return mem_read32(res::kSpritePool); }
uint32_t node(uint16_t h) { return pool() + static_cast<uint32_t>(static_cast<int16_t>(h)); }

// The frame: new and changed nodes become drawn, erase nodes go free.
void render_frame_stand_in() {
    ++g_frames;
    uint32_t vars = mem_read32(res::kGlobalVars);
    for (uint16_t v = w16(kViewList); v; v = w16(vars + v + 4)) {
        uint16_t prev = w16(vars + v + 2);
        for (uint16_t h = w16(node(prev) + 6); h;) {
            uint16_t next = w16(node(h) + 6);
            if (mem_read8(node(h)) == 1) {
                mem_write16(node(prev) + 6, next);
                mem_write16(node(h) + 4, w16(res::kSpriteFreeList));
                mem_write16(res::kSpriteFreeList, h);
            } else {
                mem_write8(node(h), 0);
                prev = h;
            }
            h = next;
        }
    }
    cyc(100);
    cpu.pc = m68k_pop32();
}

std::string view_text() {
    ViewSpec v;
    v.perspective_shift = -1;
    return create_view(v);
}

TEST(SceneFixtureTest, ShowsAndMovesThroughTheScheduler) {
    Harness h(Harness::Base::GameMap);
    for (uint32_t pc : {kSndStartup, kSndShutdown, kSndVoiceRestart, kSndFrameTick, kSndSlotsReset, kPalRequestUpload})
        h.add_stub(pc);
    h.add_routine(kSceneRenderFrame, kSceneRenderFrame + 2, render_frame_stand_in);
    std::string text = "        .vars_size 512\n        .sprite_node_count 20\n" + view_text() +
                       "\n        enable_view $100\n        select_view $100\n        set_position 10 20 0\n";
    // Six ticks, each ended by a yield.
    for (int tick = 0; tick < 6; ++tick)
        text += R"(
        show_sprite lit_byte 1
        show_sprite lit_byte 2               ; the last show of a tick wins
        show_sprite_at 0 0 0 lit_byte 3 lit_byte -1
        move_by 5 0 -3
        add_assign lit_byte 1, own_word $80
        yield
)";
    text += R"(
        remove_layer_sprites lit_byte -1
        show_sprite lit_byte 2
        yield
        end
)";
    bytecode::Program p = bytecode::assemble(text, bytecode::kCodeOffset);
    ASSERT_TRUE(p.ok()) << p.listing();
    sf::ScriptSpec spec = bytecode::script_spec(p);
    for (int i = 0; i < 4; ++i) spec.images.push_back(sf::Image::solid(16, 4, 1 + i));
    sf::ScriptLayout layout;
    sf::Bytes body = sf::build_script(spec, &layout);
    sf::MainFileHeader header{.max_scripts = 4, .max_objects = 8, .script_memory_size = 0x8000,
                              .object_pool_size = 0x1000, .sprite_node_count = 20};
    h.write_game_file("MAIN.CO", sf::main_file(header, body));
    g_frames = 0;
    ASSERT_EQ(h.reset(), 0) << h.reset_message();
    for (int f = 0; f < 100 && run_state == kRunning; ++f) h.run_frame();
    ASSERT_EQ(run_state, kProgramEnded) << h.error() << "\n" << p.listing();
    uint32_t vars = mem_read32(res::kGlobalVars);
    uint32_t script = mem_read32(vars - 0x14);
    // Six ticks: the object ends at (40, 20, -18), its one layer-0 node with it,
    // holding image 2; the layer -1 node was erased and freed by a frame.
    EXPECT_EQ(w16(vars + 0x80), 6);
    EXPECT_EQ(s16(vars + 0), 40);
    EXPECT_EQ(s16(vars + 4), -18);
    uint16_t head = w16(vars - 0x18);
    ASSERT_NE(head, 0);
    EXPECT_EQ(w16(node(head) + 4), 0);
    EXPECT_EQ(mem_read32(node(head) + 0x12), script + layout.resources + 18 + 8);
    EXPECT_EQ(s16(node(head) + 0x16), 40);
    EXPECT_EQ(s16(node(head) + 0x18), 20);
    EXPECT_EQ(s16(node(head) + 0x1A), -18);
    EXPECT_EQ(mem_read8(node(head)), 0);   // drawn by the frame after the last show
    int free = 0;
    for (uint16_t f = w16(res::kSpriteFreeList); f && free < 100; f = w16(node(f) + 4)) ++free;
    EXPECT_EQ(free, 20 - 1 - 1);   // the view's root and the one node
    EXPECT_GE(g_frames, 6);
}

}  // namespace
