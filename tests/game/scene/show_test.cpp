/*
 * Runs show statements on a rig and checks which sprite nodes come out of them: their images,
 * positions, layers and states. ShowRig loads a script of plain, composite and palette images,
 * creates view $100 and sets a base position, so that expected coordinates are sums of that base,
 * the statement's offset and the offsets of the composite's parts. Shows without a settle_frame()
 * between them fall in the same tick; after it the nodes count as drawn, and the next show may
 * reuse or erase them. The later tests cover the limits: no current view, too deep nesting and
 * image numbers past the table.
 */
#include <algorithm>

#include "game/scene/scene.h"
#include "machine/fatal.h"
#include "scene_test_util.h"

using namespace scenetest;

namespace {

sf::Image box(uint16_t w, uint16_t h) {
    sf::Image i;
    i.kind = 1;
    i.width = w;
    i.height = h;
    return i;
}

// Images of object 0's script:
//   0-7   plain
//   8     composite: 1 at (0,0,0), 2 at (10,1,2), 3 at (20,0,0)
//   9     composite: 1, 2 (two parts of 8)
//   10    composite with no part
//   11    palette
//   12    composite: 13 mirrored at (10,0,0)
//   13    composite: 4 at (5,0,0)
//   14    composite: 12 at (1,2,3), then 8 at (-4,0,7)
struct ShowRig : Rig {
    uint32_t table = 0;
    ShowRig() {
        sf::ScriptSpec spec;
        for (int i = 0; i < 8; ++i) spec.images.push_back(box(16, 8));
        spec.images.push_back(composite_image({{1, 0, 0, 0}, {2, 10, 1, 2}, {3, 20, 0, 0}}));
        spec.images.push_back(composite_image({{1, 0, 0, 0}, {2, 10, 1, 2}}));
        spec.images.push_back(composite_image({}));
        spec.images.push_back(palette_image());
        spec.images.push_back(composite_image({{0x8000 | 13, 10, 0, 0}}));
        spec.images.push_back(composite_image({{4, 5, 0, 0}}));
        spec.images.push_back(composite_image({{12, 1, 2, 3}, {8, -4, 0, 7}}));
        sf::ScriptLayout layout = load_script(0, spec);
        // The image table starts 18 bytes into the script's resources and has four bytes for each
        // image, so slot(3) is table + 12. Nodes hold the address of such a slot, not the image
        // number.
        table = script(0) + layout.resources + 18;
        EXPECT_TRUE(run(create_view({})));
        EXPECT_TRUE(run("select_view $100"));
        // With the base at (100, 50, 0), a show at offset (1, 2, 3) has to give a node at (101,
        // 52, 3). The base differs in x and y, so swapped axes would show.
        mem_write16(kSpriteBasePosition, 100);
        mem_write16(kSpriteBasePosition + 2, 50);
        mem_write16(kSpriteBasePosition + 4, 0);
    }
    uint32_t slot(int image) const { return table + 4 * image; }
    // The nodes of object 0 in list order: image slot (top byte too), x, y, state.
    struct N {
        uint32_t image;
        int16_t x, y, z;
        uint8_t state, layer;
    };
    std::vector<N> nodes() const {
        std::vector<N> v;
        for (uint16_t h : object_list(0)) {
            uint32_t n = node(h);
            // The image is read as a whole long because its top byte carries the mirror:
            // 0x01000000 plus the slot address is a mirrored image, the bare address an unmirrored
            // one.
            v.push_back({mem_read32(n + 0x12), s16(n + 0x16), s16(n + 0x18), s16(n + 0x1A), static_cast<uint8_t>(mem_read8(n)),
                         static_cast<uint8_t>(mem_read8(n + 1))});
        }
        return v;
    }
    // Erased nodes are no longer in the object's list but stay in the view's chain with state 1
    // until settle_frame() frees them, so they have to be counted there.
    int erased() const {
        int e = 0;
        for (uint16_t h : chain(0x100)) e += mem_read8(node(h)) == 1;
        return e;
    }
};

TEST(SceneShowTest, TwoShowsInATickGiveOneNodeWithTheLastImage) {
    ShowRig rig;
    ASSERT_TRUE(rig.run("show_sprite lit_byte 5"));
    EXPECT_TRUE(rig.consumed());
    ASSERT_TRUE(rig.run("show_sprite lit_byte 6"));
    auto n = rig.nodes();
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].image, rig.slot(6));
    EXPECT_EQ(n[0].x, 100);
    EXPECT_EQ(n[0].y, 50);
    EXPECT_EQ(n[0].state, 0xFF);   // new stays new
    rig.settle_frame();
    ASSERT_TRUE(rig.run("show_sprite lit_byte 5"));
    n = rig.nodes();
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].state, 2);      // drawn becomes changed
    EXPECT_EQ(mem_read8(kSpriteForceNew), 0);
}

TEST(SceneShowTest, TwoLayersGiveTwoNodesInLayerOrder) {
    ShowRig rig;
    ASSERT_TRUE(rig.run("show_sprite_at lit_byte 1 lit_byte 2 lit_byte 3 lit_byte 5 lit_byte 1"));
    EXPECT_TRUE(rig.consumed());
    ASSERT_TRUE(rig.run("show_sprite_at lit_byte -1 lit_byte 0 lit_byte 0 lit_byte 6 lit_byte 2"));
    auto n = rig.nodes();
    ASSERT_EQ(n.size(), 2u);
    // The node shown last comes first: the list runs from the higher layer to the lower, whatever
    // the order of the shows.
    EXPECT_EQ(n[0].layer, 2);
    EXPECT_EQ(n[0].x, 99);
    EXPECT_EQ(n[1].layer, 1);
    EXPECT_EQ(n[1].x, 101);
    EXPECT_EQ(n[1].y, 52);
    EXPECT_EQ(n[1].z, 3);
    EXPECT_EQ(mem_read8(kSpriteLayer), 2);
}

TEST(SceneShowTest, FlippedAndMainForms) {
    ShowRig rig;
    sf::ScriptSpec main_spec;
    for (int i = 0; i < 8; ++i) main_spec.images.push_back(box(8, 8));
    sf::ScriptLayout main_layout = rig.load_script(1, main_spec);   // object 6 runs it; object 0's is the main script
    ASSERT_TRUE(rig.run("set_mirror"));
    // The flipped form shows the opposite of the object's mirror setting: with the mirror set the
    // image comes out plain, and after toggle_mirror below it comes out mirrored.
    ASSERT_TRUE(rig.run("show_sprite_flipped lit_byte 5"));
    EXPECT_EQ(mem_read8(kDrawFlip), 0);
    EXPECT_EQ(rig.nodes()[0].image, rig.slot(5));
    ASSERT_TRUE(rig.run("show_sprite lit_byte 5"));
    EXPECT_EQ(rig.nodes()[0].image, 0x01000000u | rig.slot(5));
    ASSERT_TRUE(rig.run("toggle_mirror"));
    ASSERT_TRUE(rig.run("show_sprite_at_flipped 0 0 0 lit_byte 4 0"));
    EXPECT_EQ(rig.nodes()[0].image, 0x01000000u | rig.slot(4));
    EXPECT_EQ(mem_read8(kUseMainResources), 0);
    // The main forms from another object: object 0's table.
    rig.select_object(1);
    ASSERT_TRUE(rig.run("select_view $100"));
    ASSERT_TRUE(rig.run("show_main_sprite_at_flipped lit_byte 7 0 0 lit_byte 3 lit_byte 1"));
    EXPECT_EQ(mem_read8(kUseMainResources), 1);
    uint32_t n = rig.node(rig.object_list(1).front());
    EXPECT_EQ(mem_read32(n + 0x12), 0x01000000u | rig.slot(3));
    EXPECT_EQ(s16(n + 0x16), 107);
    // The plain form goes back to the object's own table, so image 3 is now found in object 6's
    // script, at 4 * 3 = 12 bytes into its table. Layer 1 holds the front of the list and layer 0
    // the back.
    ASSERT_TRUE(rig.run("show_sprite lit_byte 3"));   // layer 0: after layer 1 in the list
    EXPECT_EQ(mem_read32(rig.node(rig.object_list(1).back()) + 0x12), rig.script(1) + main_layout.resources + 18 + 12);
    ASSERT_TRUE(rig.run("show_main_sprite lit_byte 2"));
    ASSERT_TRUE(rig.run("show_main_sprite_flipped lit_byte 2"));
    ASSERT_TRUE(rig.run("show_main_sprite_at 0 0 0 lit_byte 2 0"));
    EXPECT_EQ(mem_read32(rig.node(rig.object_list(1).back()) + 0x12), rig.slot(2));
}

// Composites over drawn nodes: reused in list order, then new ones; a shorter
// composite erases the surplus; count 0 erases all.
TEST(SceneShowTest, CompositesReuseExtendAndShrink) {
    ShowRig rig;
    ASSERT_TRUE(rig.run("show_sprite lit_byte 0"));
    rig.settle_frame();
    // One drawn node meets a composite of three parts: the first part takes the drawn node, which
    // turns to changed, and the other two get new nodes.
    ASSERT_TRUE(rig.run("show_sprite lit_byte 8"));
    auto n = rig.nodes();
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[0].state, 2);
    EXPECT_EQ(n[0].image, rig.slot(1));
    EXPECT_EQ(n[1].state, 0xFF);
    EXPECT_EQ(n[1].image, rig.slot(2));
    EXPECT_EQ(n[1].x, 110);
    EXPECT_EQ(n[1].y, 51);
    EXPECT_EQ(n[1].z, 2);
    EXPECT_EQ(n[2].image, rig.slot(3));
    EXPECT_EQ(n[2].x, 120);
    EXPECT_EQ(mem_read8(kInComposite), 0);
    rig.settle_frame();
    ASSERT_TRUE(rig.run("show_sprite lit_byte 8"));
    n = rig.nodes();
    ASSERT_EQ(n.size(), 3u);
    for (auto& x : n) EXPECT_EQ(x.state, 2);
    rig.settle_frame();
    ASSERT_TRUE(rig.run("show_sprite lit_byte 9"));
    n = rig.nodes();
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(rig.erased(), 1);
    // Settling here frees the node that image 9 left over. Without it, that node would still be in
    // the chain and the count of erased nodes below would be 3 instead of 2.
    rig.settle_frame();
    int free = rig.free_count();
    ASSERT_TRUE(rig.run("show_sprite lit_byte 10"));
    EXPECT_TRUE(rig.nodes().empty());
    EXPECT_EQ(rig.erased(), 2);
    // Erasing frees nothing by itself; the two nodes go back to the free list when the frame is
    // settled.
    EXPECT_EQ(rig.free_count(), free);
}

TEST(SceneShowTest, CompositeShownTwiceInATickGivesTwoSets) {
    ShowRig rig;
    ASSERT_TRUE(rig.run("show_sprite lit_byte 8"));
    // The second show does not take over the nodes made by the first in the same tick, unlike a
    // plain image shown twice. Once all six are drawn, the next show reuses three and erases the
    // other three.
    ASSERT_TRUE(rig.run("show_sprite lit_byte 8"));
    EXPECT_EQ(rig.nodes().size(), 6u);
    rig.settle_frame();
    ASSERT_TRUE(rig.run("show_sprite lit_byte 8"));
    EXPECT_EQ(rig.nodes().size(), 3u);
    EXPECT_EQ(rig.erased(), 3);
}

// Mirroring: a mirrored composite negates part_dx; a part's bit 15 toggles the
// mirror of its content, whose own offsets are then negated.
TEST(SceneShowTest, MirroredCompositesAndNestedOffsets) {
    ShowRig rig;
    ASSERT_TRUE(rig.run("set_mirror"));
    ASSERT_TRUE(rig.run("show_sprite lit_byte 8"));
    auto n = rig.nodes();
    ASSERT_EQ(n.size(), 3u);
    // The part offsets 10 and 20 are taken from the base instead of added: 100 - 10 = 90 and 100 -
    // 20 = 80.
    EXPECT_EQ(n[1].x, 90);
    EXPECT_EQ(n[2].x, 80);
    EXPECT_EQ(n[1].image >> 24, 1u);
    ASSERT_TRUE(rig.run("clear_mirror"));
    ASSERT_TRUE(rig.run("remove_all_sprites"));
    // 12: 13 mirrored at +10; 13: 4 at +5, negated in the mirrored content.
    mem_write16(kSpriteOffset, 0x7777);
    mem_write16(kDrawFlip, 0x0000);
    ASSERT_TRUE(rig.run("show_sprite_at lit_byte 1 lit_byte 2 lit_byte 3 lit_byte 12 lit_byte 0"));
    n = rig.nodes();
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].image, 0x01000000u | rig.slot(4));
    // The 10 is added because image 12 is itself shown unmirrored. Its part toggles the mirror, so
    // the 5 inside image 13 is subtracted: 106 in all.
    EXPECT_EQ(n[0].x, 100 + 1 + 10 - 5);
    EXPECT_EQ(n[0].y, 52);
    EXPECT_EQ(n[0].z, 3);
    EXPECT_EQ(s16(kSpriteOffset), 1);
    EXPECT_EQ(s16(kSpriteOffset + 2), 2);
    EXPECT_EQ(s16(kSpriteOffset + 4), 3);
    EXPECT_EQ(mem_read8(kDrawFlip), 0);
    // Two levels of offsets add up and come back.
    ASSERT_TRUE(rig.run("remove_all_sprites"));
    cpu.d[4] = 0x1234FFFE;
    cpu.d[5] = 0xABCD0003;
    ASSERT_TRUE(rig.run("show_sprite_at lit_byte 0 lit_byte 0 lit_byte 0 lit_byte 14 lit_byte 0"));
    n = rig.nodes();
    // Image 12 ends in one node and image 8 in three. Offsets add up level by level: the second
    // part of image 8 has z 2 within a composite placed at z 7, which gives 9. The -4 of the
    // second part does not build on the 1 of the first.
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(n[0].x, 100 + 1 + 10 - 5);
    EXPECT_EQ(n[1].x, 100 - 4);
    EXPECT_EQ(n[1].z, 7);
    EXPECT_EQ(n[2].y, 50 + 1);
    EXPECT_EQ(n[2].z, 7 + 2);
    EXPECT_EQ(s16(kSpriteOffset), 0);
    // The fill keeps D4 and D5 as words: their high words become sign extensions.
    EXPECT_EQ(cpu.d[4], 0xFFFFFFFEu);
    EXPECT_EQ(cpu.d[5], 0x00000003u);
}

TEST(SceneShowTest, PaletteRecordInstallsAndTouchesNoNode) {
    ShowRig rig;
    ASSERT_TRUE(rig.run("show_sprite lit_byte 0"));
    rig.settle_frame();
    Harness::calls().clear();
    mem_write8(kSpriteForceNew, 1);
    ASSERT_TRUE(rig.run("show_sprite lit_byte 11"));
    ASSERT_EQ(Harness::calls().size(), 1u);
    EXPECT_EQ(Harness::calls()[0], kPalInstallRecord);
    // An image table entry holds a distance from the entry's own address, so the record is found
    // by adding the two.
    EXPECT_EQ(cpu.a[0], rig.slot(11) + mem_read32(rig.slot(11)));   // the PaletteRecord
    auto n = rig.nodes();
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].state, 0);
    EXPECT_EQ(mem_read8(kSpriteForceNew), 1);
}

// Flat sprites keep their node's level bias; a negative scale shift takes the
// view's default and a bias of 0.
TEST(SceneShowTest, AttributesCopiedIntoTheNode) {
    ShowRig rig;
    ASSERT_TRUE(rig.run("set_sprite_scale lit_byte 3 lit_byte 4"));
    ASSERT_TRUE(rig.run("set_sprite_group lit_word -2"));
    ASSERT_TRUE(rig.run("set_sprite_sort_key lit_byte 9"));
    ASSERT_TRUE(rig.run("set_sprite_snap lit_byte 8 lit_byte 2"));
    ASSERT_TRUE(rig.run("show_sprite lit_byte 0"));
    uint32_t n = rig.node(rig.object_list(0).front());
    EXPECT_EQ(mem_read8(n + 0x1C), 3);
    EXPECT_EQ(mem_read8(n + 0x1D), 4);
    EXPECT_EQ(s16(n + 0x1E), -2);
    EXPECT_EQ(mem_read8(n + 0x20), 9);
    EXPECT_EQ(mem_read8(n + 0x22), 3);
    EXPECT_EQ(mem_read8(n + 0x23), 2);
    ASSERT_TRUE(rig.run("flat_sprites"));
    // A flat sprite gets scale shift 0xFF in its node and leaves the bias alone: the 7 set here
    // does not arrive, and the 4 of the first show stays.
    ASSERT_TRUE(rig.run("set_sprite_scale lit_byte 1 lit_byte 7"));
    ASSERT_TRUE(rig.run("show_sprite lit_byte 0"));
    EXPECT_EQ(mem_read8(n + 0x1C), 0xFF);
    EXPECT_EQ(mem_read8(n + 0x1D), 4);   // kept
    ASSERT_TRUE(rig.run("perspective_sprites"));
    // The object's record keeps -1 and 5 as given; the replacement happens when the node is
    // filled. The 5 found there later is the view's default_scale_shift, not this bias, which
    // becomes 0.
    ASSERT_TRUE(rig.run("set_sprite_scale lit_byte -1 lit_byte 5"));
    EXPECT_EQ(mem_read8(kRecord[0] - 0x26), 0xFF);
    EXPECT_EQ(mem_read8(kRecord[0] - 0x27), 5);
    ASSERT_TRUE(rig.run("show_sprite lit_byte 0"));
    EXPECT_EQ(mem_read8(n + 0x1C), 5);   // the view's default scale shift
    EXPECT_EQ(mem_read8(n + 0x1D), 0);
}

// Without a current view a show takes, allocates and removes no node; a
// palette record still installs.
TEST(SceneShowTest, NoCurrentViewTouchesNoNode) {
    ShowRig rig;
    ASSERT_TRUE(rig.run("show_sprite lit_byte 0"));
    rig.settle_frame();
    ASSERT_TRUE(rig.run("select_view 0"));
    std::vector<uint8_t> before = peek_bytes(kPoolLimit, 36 * 43);
    // View offsets count from object 0's variables, so a view at offset 0 would have its root
    // handle in this word. Comparing it shows that 0 is not treated as a real view.
    uint16_t global_word = w16(kRecord[0] + 2);
    for (const char* s : {"show_sprite lit_byte 0", "show_sprite lit_byte 8", "show_sprite_at 1 2 3 lit_byte 10 lit_byte 0"}) {
        ASSERT_TRUE(rig.run(s)) << s;
        EXPECT_TRUE(rig.consumed()) << s;
    }
    EXPECT_EQ(peek_bytes(kPoolLimit, 36 * 43), before);
    EXPECT_EQ(w16(kRecord[0] + 2), global_word);
    EXPECT_EQ(s16(kSpriteOffset), 1);
    Harness::calls().clear();
    ASSERT_TRUE(rig.run("show_sprite lit_byte 11"));
    EXPECT_EQ(Harness::calls().size(), 1u);
}

// Composite nesting: 32 levels are shown; a composite that holds itself stops
// the game with a plain message.
TEST(SceneShowTest, NestingBound) {
    for (int depth : {32, 33}) {
        Rig rig;
        sf::ScriptSpec spec;
        // Each composite holds just the next image, one to the right, and the last holds the plain
        // box. At depth 32 the steps add up to x = 32, as this rig sets no base position.
        for (int i = 0; i < depth; ++i) spec.images.push_back(composite_image({{static_cast<uint16_t>(i + 1), 1, 0, 0}}));
        spec.images.push_back(box(16, 8));
        rig.load_script(0, spec);
        ASSERT_TRUE(rig.run(create_view({})));
        ASSERT_TRUE(rig.run("select_view $100"));
        // Every level has to clean up its stack use, so after a finished show the stack pointer is
        // back where it was.
        uint32_t sp = cpu.a[7];
        bool ok = rig.run("show_sprite lit_byte 0");
        if (depth == 32) {
            ASSERT_TRUE(ok) << rig.h.error();
            ASSERT_EQ(rig.object_list(0).size(), 1u);
            EXPECT_EQ(s16(rig.node(rig.object_list(0)[0]) + 0x16), 32);
            EXPECT_EQ(cpu.a[7], sp);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(rig.h.error().find("nested more than 32 levels"), std::string::npos) << rig.h.error();
        }
    }
    Rig rig;
    sf::ScriptSpec spec;
    spec.images.push_back(composite_image({{0, 1, 0, 0}, {0, 2, 0, 0}}));
    rig.load_script(0, spec);
    ASSERT_TRUE(rig.run(create_view({})));
    ASSERT_TRUE(rig.run("select_view $100"));
    EXPECT_FALSE(rig.run("show_sprite lit_byte 0"));
    EXPECT_EQ(run_state, kFatalError);
    EXPECT_NE(rig.h.error().find("composite image"), std::string::npos) << rig.h.error();
}

}  // namespace

// A number outside the image table shows nothing: no node is taken, changed or
// removed, and sprite_force_new ends 0 (as a letter leaves it). The table is
// the one the show names: object 6's own of 40 images, object 0's (the main
// script's) of 15; the numbers inside each are shown.
TEST(SceneShowTest, NumbersOutsideTheTableShowNothing) {
    ShowRig rig;
    sf::ScriptSpec own;
    for (int i = 0; i < 40; ++i) own.images.push_back(box(8, 8));
    const uint32_t own_table = rig.script(1) + rig.load_script(1, own).resources + 18;
    // Both objects get a drawn node first, so a show that wrongly reused or erased one would
    // change the pool bytes compared below.
    ASSERT_TRUE(rig.run("show_sprite lit_byte 0"));
    rig.select_object(1);
    ASSERT_TRUE(rig.run("select_view $100"));
    ASSERT_TRUE(rig.run("show_sprite lit_byte 0"));
    rig.settle_frame();
    struct Case {
        int object;
        const char* statement;
    } cases[] = {
        {0, "show_sprite lit_byte 15"},
        {0, "show_sprite_at 1 2 3 lit_word -1 lit_byte 0"},
        {0, "show_main_sprite_flipped lit_word 16"},
        {1, "show_main_sprite lit_byte 15"},
        {1, "show_main_sprite_at 0 0 0 lit_byte 39 lit_byte 0"},
        {1, "show_sprite lit_byte 40"},
    };
    const std::vector<uint8_t> before = peek_bytes(kPoolLimit, 36 * 43);
    for (const Case& c : cases) {
        rig.select_object(c.object);
        // Set to 1 beforehand so that the 0 expected afterwards must come from the statement.
        mem_write8(kSpriteForceNew, 1);
        ASSERT_TRUE(rig.run(c.statement)) << c.statement << ": " << rig.h.error();
        EXPECT_TRUE(rig.consumed()) << c.statement;
        EXPECT_EQ(peek_bytes(kPoolLimit, 36 * 43), before) << c.statement;
        EXPECT_EQ(mem_read8(kSpriteForceNew), 0) << c.statement;
    }
    rig.select_object(1);
    ASSERT_TRUE(rig.run("show_sprite lit_byte 39"));
    EXPECT_EQ(mem_read32(rig.node(rig.object_list(1).front()) + 0x12), own_table + 4 * 39);
    ASSERT_TRUE(rig.run("show_main_sprite lit_byte 7"));
    EXPECT_EQ(mem_read32(rig.node(rig.object_list(1).front()) + 0x12), rig.slot(7));
}

// A composite whose middle part names the first number past the table.
TEST(SceneShowTest, APartOutsideTheTableIsLeftOut) {
    Rig rig;
    sf::ScriptSpec spec;
    // The table has images 0 to 2, so part number 3 is the first one past it. The parts around it
    // are still shown, and its offset of 10 does not move the last part, which stays at x = 20.
    spec.images = {box(16, 8), box(16, 8), composite_image({{0, 0, 0, 0}, {3, 10, 0, 0}, {1, 20, 0, 0}})};
    sf::ScriptLayout layout = rig.load_script(0, spec);
    const uint32_t table = rig.script(0) + layout.resources + 18;
    ASSERT_TRUE(rig.run(create_view({})));
    ASSERT_TRUE(rig.run("select_view $100"));
    ASSERT_TRUE(rig.run("show_sprite lit_byte 2"));
    std::vector<uint32_t> images;
    std::vector<int16_t> xs;
    for (uint16_t h : rig.object_list(0)) {
        images.push_back(mem_read32(rig.node(h) + 0x12));
        xs.push_back(s16(rig.node(h) + 0x16));
    }
    EXPECT_EQ(images, (std::vector<uint32_t>{table, table + 4}));
    EXPECT_EQ(xs, (std::vector<int16_t>{0, 20}));
    EXPECT_EQ(mem_read8(kInComposite), 0);
}
