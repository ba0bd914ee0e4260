#include <algorithm>

#include "game/scene/scene.h"
#include "scene_test_util.h"

using namespace scenetest;

namespace {

// Node k of the area has the handle $8000 + 36k modulo 65,536; the free list
// runs through them in memory order.
TEST(SceneNodesTest, HandlesOfTheWholeArea) {
    Rig rig(1817);   // 1,820 nodes in all
    std::vector<uint16_t> free;
    for (uint16_t h = w16(res::kSpriteFreeList); h && free.size() < 2000; h = w16(rig.node(h) + 4)) free.push_back(h);
    ASSERT_EQ(free.size(), 1817u);
    EXPECT_EQ(rig.pool(), kPoolLimit + 0x8000);
    struct Case {
        uint32_t k;
        uint16_t handle;
    } cases[] = {{3, 0x806C}, {4, 0x8090}, {910, 0xFFF8}, {911, 0x001C}, {1819, 0x7FCC}};
    for (const Case& c : cases) {
        EXPECT_EQ(free[c.k - 3], c.handle) << c.k;
        EXPECT_EQ(rig.node(c.handle), kPoolLimit + 36 * c.k) << c.k;
    }
    EXPECT_EQ(rig.node(0x8000), kPoolLimit);
}

// Allocation pops the free list and puts the node at the head of its view's
// chain; a never-drawn node that is removed is the next one handed out.
TEST(SceneNodesTest, AllocationAndReuse) {
    Rig rig;
    rig.load_script(0, plain_images(1));   // image 0, which the shows name
    ViewSpec v;
    ASSERT_TRUE(rig.run(create_view(v)));      // root $806C
    ASSERT_TRUE(rig.run("select_view $100"));
    int before = rig.free_count();
    ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 1"));
    ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 2"));
    EXPECT_EQ(rig.object_list(0), (std::vector<uint16_t>{0x80B4, 0x8090}));   // layer 2 before layer 1
    EXPECT_EQ(rig.chain(0x100), (std::vector<uint16_t>{0x80B4, 0x8090}));
    EXPECT_EQ(rig.free_count(), before - 2);
    uint32_t n = rig.node(0x8090);
    EXPECT_EQ(mem_read8(n), 0xFF);
    EXPECT_EQ(w16(n + 2), 0x100);
    EXPECT_EQ(mem_read8(n + 1), 1);
    // Removing the never-drawn layer 1 frees it at once.
    ASSERT_TRUE(rig.run("remove_layer_sprites lit_byte 1"));
    EXPECT_EQ(rig.free_count(), before - 1);
    EXPECT_EQ(w16(res::kSpriteFreeList), 0x8090);
    EXPECT_EQ(mem_read8(n), 0xFF);   // its state byte stays
    EXPECT_EQ(rig.chain(0x100), std::vector<uint16_t>{0x80B4});
    ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 3"));
    EXPECT_EQ(rig.object_list(0), (std::vector<uint16_t>{0x8090, 0x80B4}));
    // A drawn node that is removed becomes erase and stays in its chain.
    rig.settle_frame();
    int drawn = rig.free_count();
    ASSERT_TRUE(rig.run("remove_layer_sprites lit_byte 2"));
    EXPECT_EQ(rig.free_count(), drawn);
    EXPECT_EQ(mem_read8(rig.node(0x80B4)), 1);
    EXPECT_EQ(rig.object_list(0), std::vector<uint16_t>{0x8090});
    EXPECT_EQ(rig.chain(0x100).size(), 2u);
    // The layer stays set even when nothing is removed.
    ASSERT_TRUE(rig.run("remove_layer_sprites lit_byte 9"));
    EXPECT_EQ(mem_read8(kSpriteLayer), 9);
    EXPECT_EQ(rig.object_list(0), std::vector<uint16_t>{0x8090});
}

// The search on a list of (view 40, layer 2), (view 40, layer -1), (view 8, layer 5).
TEST(SceneNodesTest, SearchExample) {
    Rig rig;
    rig.load_script(0, plain_images(1));   // image 0, which the shows name
    for (uint16_t o : {8, 40}) {
        ViewSpec v;
        v.offset = o;
        ASSERT_TRUE(rig.run(create_view(v)));
    }
    ASSERT_TRUE(rig.run("select_view 8"));
    ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 5"));
    ASSERT_TRUE(rig.run("select_view 40"));
    ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte -1"));
    ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 2"));
    std::vector<uint16_t> list = rig.object_list(0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(w16(rig.node(list[0]) + 2), 40);
    EXPECT_EQ(mem_read8(rig.node(list[0]) + 1), 2);
    EXPECT_EQ(mem_read8(rig.node(list[1]) + 1), 0xFF);
    EXPECT_EQ(w16(rig.node(list[2]) + 2), 8);
    struct Case {
        uint16_t view;
        int8_t layer;
        bool found;
        uint16_t d1, d2;
    } cases[] = {
        {40, 0, false, list[1], list[0]},
        {48, 0, false, list[0], 0},
        {8, 5, true, list[2], list[1]},
        {40, 2, true, list[0], 0},
        {4, 0, false, 0, list[2]},
    };
    for (const Case& c : cases) {
        mem_write16(kRecord[0] - 0x16, c.view);
        mem_write8(kSpriteLayer, static_cast<uint8_t>(c.layer));
        cpu.a[1] = rig.pool();
        cpu.d[1] = cpu.d[2] = 0xABCD0000;
        ASSERT_TRUE(rig.call(kSceneFindNode));
        EXPECT_EQ(cpu.flag_z != 0, c.found) << c.view << " " << int(c.layer);
        EXPECT_FALSE(cpu.flag_n || cpu.flag_v || cpu.flag_c);
        EXPECT_EQ(cpu.d[1] & 0xFFFF, c.d1) << c.view << " " << int(c.layer);
        EXPECT_EQ(cpu.d[2] & 0xFFFF, c.d2) << c.view << " " << int(c.layer);
    }
    // By view alone.
    mem_write16(kRecord[0] - 0x16, 8);
    ASSERT_TRUE(rig.call(kSceneFindViewNode));
    EXPECT_TRUE(cpu.flag_z);
    EXPECT_EQ(cpu.d[1] & 0xFFFF, list[2]);
}

TEST(SceneNodesTest, AllocationWithAnEmptyFreeListStopsWithFatal10) {
    Rig rig(2);
    rig.load_script(0, plain_images(1));   // image 0, which the shows name
    ASSERT_TRUE(rig.run(create_view({})));
    ASSERT_TRUE(rig.run("select_view $100"));
    ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 1"));
    EXPECT_EQ(w16(res::kSpriteFreeList), 0);
    EXPECT_FALSE(rig.run("show_sprite_at 0 0 0 0 lit_byte 2"));
    EXPECT_TRUE(rig.stopped_with(10)) << rig.h.error();
}

// The remove statements, and the object kill's remove-all on another object.
TEST(SceneNodesTest, RemoveViewAndAllSprites) {
    Rig rig;
    for (int n : {0, 1}) rig.load_script(n, plain_images(1));   // image 0, which the shows name
    for (uint16_t o : {0x100, 0x140}) {
        ViewSpec v;
        v.offset = o;
        ASSERT_TRUE(rig.run(create_view(v)));
    }
    ASSERT_TRUE(rig.run("select_view $100"));
    ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 1"));
    ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 2"));
    ASSERT_TRUE(rig.run("select_view $140"));
    ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 1"));
    rig.settle_frame();
    ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 3"));   // new
    // Remove the view's sprites of view $140: the drawn one erases, the new one frees.
    int free = rig.free_count();
    ASSERT_TRUE(rig.run("remove_view_sprites"));
    EXPECT_EQ(rig.object_list(0).size(), 2u);
    EXPECT_EQ(rig.free_count(), free + 1);
    ASSERT_TRUE(rig.run("remove_view_sprites"));   // nothing left of that view
    EXPECT_EQ(rig.object_list(0).size(), 2u);
    // Remove all, as the kill does it: A6 = another object's record, whose list
    // holds a drawn and a new node.
    rig.select_object(1);
    ASSERT_TRUE(rig.run("select_view $100"));
    ASSERT_TRUE(rig.run("show_sprite 0"));
    rig.settle_frame();
    ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 4"));
    std::vector<uint16_t> killed = rig.object_list(1);
    ASSERT_EQ(killed.size(), 2u);
    rig.select_object(0);
    free = rig.free_count();
    uint32_t kill_a6 = kRecord[1];
    cpu.a[6] = kill_a6;
    ASSERT_TRUE(rig.call(kOpRemoveAllSprites));
    EXPECT_EQ(w16(kRecord[1] - 0x18), 0);
    EXPECT_EQ(rig.free_count(), free + 1);                   // the new one at once
    EXPECT_EQ(mem_read8(rig.node(killed[1])), 1);             // the drawn one erases
    std::vector<uint16_t> c = rig.chain(0x100);
    EXPECT_NE(std::find(c.begin(), c.end(), killed[1]), c.end());
    EXPECT_EQ(std::find(c.begin(), c.end(), killed[0]), c.end());
    EXPECT_EQ(cpu.d[1], 0u);
    EXPECT_EQ(cpu.d[2], 0u);
    EXPECT_EQ(rig.object_list(0).size(), 2u);   // object 0's nodes stay
}

// A node that is not in its view's chain: the unlink stops at the chain's end.
TEST(SceneNodesTest, UnlinkOfANodeOutsideItsChainChangesNothing) {
    Rig rig;
    ASSERT_TRUE(rig.run(create_view({})));
    ASSERT_TRUE(rig.run("select_view $100"));
    ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 1"));
    ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 2"));
    std::vector<uint16_t> chain = rig.chain(0x100);
    uint16_t stray = w16(res::kSpriteFreeList);
    mem_write16(rig.node(stray) + 2, 0x100);
    cpu.a[1] = rig.pool();
    cpu.d[1] = stray;
    std::vector<uint8_t> before = peek_bytes(rig.node(0x806C), 36 * 4);
    ASSERT_TRUE(rig.call(kSceneUnlinkFromView));
    EXPECT_EQ(rig.chain(0x100), chain);
    EXPECT_EQ(peek_bytes(rig.node(0x806C), 36 * 4), before);
}

// Lists that come back on themselves: the walks of the view's chain (the
// unlink of a node outside it) and of the object's list (the search for a
// place of the current view) stop after as many nodes as the pool has; the
// unlink changes nothing, the search gives no match (Z clear) with a place
// of the list in D1 and D2.
TEST(SceneNodesTest, WalksOfListsThatComeBackOnThemselvesEnd) {
    Rig rig;
    rig.load_script(0, plain_images(1));
    ASSERT_TRUE(rig.run(create_view({})));
    ASSERT_TRUE(rig.run("select_view $100"));
    ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 1"));
    ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 2"));
    const std::vector<uint16_t> chain = rig.chain(0x100), list = rig.object_list(0);
    ASSERT_EQ(chain.size(), 2u);
    ASSERT_EQ(list.size(), 2u);
    const uint16_t stray = w16(res::kSpriteFreeList);
    mem_write16(rig.node(stray) + 2, 0x100);
    struct Case {
        bool object_list;   // else the view's chain
        bool to_itself;     // the last one's next is itself, else the first
        const char* what;
    } cases[] = {
        {false, false, "view's chain, first, second, first, ..."},
        {false, true, "view's chain, first, second, second, ..."},
        {true, false, "object's list, first, second, first, ..."},
        {true, true, "object's list, first, second, second, ..."},
    };
    for (const Case& c : cases) {
        const std::vector<uint16_t>& l = c.object_list ? list : chain;
        mem_write16(rig.node(l[1]) + (c.object_list ? 4 : 6), c.to_itself ? l[1] : l[0]);
        rig.select_object(0);
        cpu.a[1] = rig.pool();
        if (c.object_list) {
            mem_write16(kRecord[0] - 0x16, 0x0FF);   // a view before every node's
            ASSERT_TRUE(rig.call(kSceneFindViewNode)) << c.what;
            EXPECT_FALSE(cpu.flag_z) << c.what << ": Z clear, no match";
            EXPECT_TRUE(std::find(l.begin(), l.end(), uint16_t(cpu.d[1])) != l.end()) << c.what;
            EXPECT_EQ(w16(rig.node(uint16_t(cpu.d[2])) + 4), uint16_t(cpu.d[1])) << c.what << ": D1 after D2";
        } else {
            cpu.d[1] = stray;
            const std::vector<uint8_t> before = peek_bytes(rig.node(0x806C), 36 * 4);
            ASSERT_TRUE(rig.call(kSceneUnlinkFromView)) << c.what;
            EXPECT_EQ(peek_bytes(rig.node(0x806C), 36 * 4), before) << c.what;
        }
        mem_write16(rig.node(l[1]) + (c.object_list ? 4 : 6), 0);
    }
}


// The walks of an object's list by the callers of the search, on a list of
// two nodes of the same view and layer whose second comes back to the first:
// each walk stops after as many nodes as the pool has and the statement or
// routine ends, with D4 and the stack as they were, no node written but the
// two (and the one a show allocates), and the end the list's end would give.
TEST(SceneNodesTest, WalksOfAnObjectsListThatComesBackOnItselfEnd) {
    enum Kind { kFind, kRemoveLayer, kRemoveView, kRemoveAll, kShowDrawnOne, kShowStale, kMoveNodes };
    struct Case {
        Kind kind;
        uint8_t state;   // of both nodes
        const char* what;
    } cases[] = {
        {kFind, 0, "scene_find_node, a view before every node's"},
        {kRemoveLayer, 0, "remove_layer_sprites"},
        {kRemoveView, 0, "remove_view_sprites"},
        {kRemoveAll, 0, "remove_all_sprites"},
        {kShowDrawnOne, 2, "a show that takes a drawn node, none drawn: the look loop, then the stale nodes"},
        {kShowStale, 0, "a top-level show: the stale nodes"},
        {kMoveNodes, 0, "scene_move_object_nodes"},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.load_script(0, plain_images(1));
        ASSERT_TRUE(rig.run(create_view({})));
        ASSERT_TRUE(rig.run("select_view $100"));
        ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 1"));
        ASSERT_TRUE(rig.run("show_sprite_at 0 0 0 0 lit_byte 2"));
        rig.settle_frame();
        const std::vector<uint16_t> list = rig.object_list(0);
        ASSERT_EQ(list.size(), 2u);
        const uint16_t a = list[0], b = list[1];
        mem_write8(rig.node(a) + 1, 1);   // both of layer 1
        mem_write8(rig.node(a), c.state);
        mem_write8(rig.node(b), c.state);
        mem_write16(rig.node(b) + 4, a);   // a, b, a, ...
        const uint16_t free_head = w16(res::kSpriteFreeList), root = w16(rig.view(0x100) + 2);
        rig.select_object(0);
        cpu.a[1] = rig.pool();
        cpu.d[4] = 0x44440004;
        const uint32_t sp = cpu.a[7];
        const uint32_t area = rig.pool() - 0x8000, area_size = 36 * 43;
        const std::vector<uint8_t> before = peek_bytes(area, area_size);
        bool ended = false;
        switch (c.kind) {
        case kFind:
            mem_write16(kRecord[0] - 0x16, 0x0FF);
            mem_write8(kSpriteLayer, 1);
            ended = rig.call(kSceneFindNode);
            EXPECT_FALSE(cpu.flag_z) << c.what << ": no match";
            break;
        case kRemoveLayer: ended = rig.run("remove_layer_sprites lit_byte 1"); break;
        case kRemoveView: ended = rig.run("remove_view_sprites"); break;
        case kRemoveAll:
            ended = rig.call(kOpRemoveAllSprites);
            EXPECT_EQ(w16(kRecord[0] - 0x18), 0) << c.what << ": sprite_list ends 0";
            EXPECT_EQ(cpu.d[1] & 0xFFFF, 0u) << c.what;
            break;
        case kShowDrawnOne:
            mem_write8(kSpriteForceNew, 1);
            ended = rig.run("show_sprite_at 0 0 0 0 lit_byte 1");
            EXPECT_NE(w16(res::kSpriteFreeList), free_head) << c.what << ": a new node";
            break;
        case kShowStale:
            ended = rig.run("show_sprite_at 0 0 0 0 lit_byte 1");
            EXPECT_EQ(mem_read8(rig.node(b)), scene::kStateErase) << c.what << ": b not shown again";
            break;
        case kMoveNodes:
            mem_write16(kRecord[0] + 0, w16(kSpriteBasePosition) + 1);   // moved by 1 in x
            ended = rig.call(kSceneMoveObjectNodes);
            break;
        }
        EXPECT_TRUE(ended) << c.what;
        if (!ended) continue;
        // (The show's fill restores D4 and D5 as words, sign-extended.)
        const bool show = c.kind == kShowDrawnOne || c.kind == kShowStale;
        EXPECT_EQ(cpu.d[4], show ? 4u : 0x44440004u) << c.what;
        EXPECT_EQ(cpu.a[7], sp) << c.what;
        const std::vector<uint8_t> after = peek_bytes(area, area_size);
        for (uint32_t i = 0; i < area_size; ++i) {
            const uint16_t h = static_cast<uint16_t>(0x8000 + i / 36 * 36);
            if (h == a || h == b || (c.kind == kShowDrawnOne && h == free_head)) continue;
            if (c.kind == kShowDrawnOne && h == root) continue;   // the new node heads the view's chain
            EXPECT_EQ(after[i], before[i]) << c.what << ": node $" << std::hex << h << " byte " << i % 36;
        }
    }
}

}  // namespace
