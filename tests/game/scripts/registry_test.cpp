#include <gtest/gtest.h>

#include "scripts_test_util.h"

namespace {

struct Started {
    ScriptsRig rig;
    explicit Started(sf::MainFileHeader layout = small_layout(), sf::Bytes main = small_script(0, 16, 200, 8)) {
        rig.write("MAIN.CO", sf::main_file(layout, main));
        EXPECT_TRUE(rig.start()) << rig.h.error();
    }
    void add(uint16_t id, const sf::Bytes& body, sf::FileOptions options = {}) {
        std::string name = "S" + std::to_string(id);
        rig.write(name + ".CO", sf::script_file(body, options));
        EXPECT_TRUE(rig.load(id, name + ".AO")) << rig.h.error();
    }
};

}  // namespace

// Sorted by id as unsigned words, whatever the load order.
TEST(ScriptsRegistryTest, OrderAndSearch) {
    Started s;
    s.add(7, small_script(7));
    s.add(3, small_script(3));
    s.add(5, small_script(5));
    s.add(0x8001, small_script(0x8001));
    s.add(2, small_script(2));
    EXPECT_EQ(s.rig.registry_ids(), (std::vector<uint16_t>{0, 2, 3, 5, 7, 0x8001}));
    for (uint16_t id : {0, 2, 3, 5, 7, 0x8001}) {
        uint32_t h = s.rig.find(id);
        ASSERT_NE(h, 0u) << id;
        EXPECT_EQ(mem_peek16(h), id);
    }
    for (uint16_t id : {1, 4, 6, 8, 0x8000, 0xFFFF}) EXPECT_EQ(s.rig.find(id), 0u) << id;
    // Script memory keeps the load order.
    uint32_t at = mem_peek32(kScriptMemoryStart);
    at += (small_script(0, 16, 200, 8).size() + 1) & ~size_t{1};
    EXPECT_EQ(s.rig.find(7), at);
}

// The registry holds max_scripts entries; one more registration stops the
// game with error 19 and leaves the registry as it was.
TEST(ScriptsRegistryTest, FullRegistryStopsWithError19) {
    sf::MainFileHeader layout = small_layout();
    layout.max_scripts = 4;
    Started s(layout);
    s.add(1, small_script(1));
    s.add(2, small_script(2));
    s.add(3, small_script(3));
    s.rig.write("S4.CO", sf::script_file(small_script(4)));
    EXPECT_FALSE(s.rig.load(4, "S4.AO"));
    EXPECT_TRUE(stopped_with(s.rig.h, kErrRegistryFull));
    EXPECT_EQ(s.rig.registry_ids(), (std::vector<uint16_t>{0, 1, 2, 3}));
    EXPECT_EQ(mem_peek32(kScriptRegistryEnd), mem_peek32(kScriptRegistry) + 16);
}

// max_scripts 0: the main script's own registration stops the game.
TEST(ScriptsRegistryTest, NoRegistryRoomStopsTheMainLoadWithError19) {
    sf::MainFileHeader layout = small_layout();
    layout.max_scripts = 0;
    ScriptsRig rig;
    rig.write("MAIN.CO", sf::main_file(layout, small_script(0)));
    EXPECT_FALSE(rig.start());
    EXPECT_TRUE(stopped_with(rig.h, kErrRegistryFull));
}

// Odd sizes are padded to even in script memory.
TEST(ScriptsRegistryTest, OddScriptTakesItsEvenSize) {
    Started s;
    sf::Bytes body = small_script(9, 16, 20, 8, 0);
    body.resize(1001, 0x31);
    uint32_t end = mem_peek32(kScriptMemoryEnd);
    s.add(9, body);
    EXPECT_EQ(mem_peek32(kScriptMemoryEnd), end + 1002);
}

// The registration's own check: script memory beyond work_area_end.
TEST(ScriptsRegistryTest, RegistrationBeyondTheWorkAreaStopsWithError11) {
    Started s;
    uint32_t end = mem_peek32(kScriptMemoryEnd);
    poke_bytes(end, small_script(9));
    cpu.a[1] = end;
    cpu.d[1] = mem_peek32(kWorkAreaEnd) - end + 1;
    EXPECT_FALSE(call_routine(s.rig.h, kResRegisterScript));
    EXPECT_TRUE(stopped_with(s.rig.h, kErrScriptMemoryFull));
}

namespace {

// Three scripts A, B, C in memory in this order, with objects:
// a (A), b1 (B), c (C), b2 (B, spawned by c); the live list 0, c, b2, b1, a.
struct UnloadScene : Started {
    uint32_t ha = 0, hb = 0, hc = 0, size_b = 0;
    uint16_t a = 0, b1 = 0, c = 0, b2 = 0;
    UnloadScene() {
        add(10, small_script(10, 16, 20, 8, 100));
        sf::Bytes b = small_script(11, 24, 30, 8, 200);
        b.push_back(0x01);   // an odd script: its even size is what moves
        add(11, b);
        add(12, small_script(12, 16, 40, 8, 120));
        ha = rig.find(10);
        hb = rig.find(11);
        hc = rig.find(12);
        size_b = hc - hb;
        EXPECT_EQ(size_b, (b.size() + 1) & ~size_t{1});
        EXPECT_TRUE(rig.spawn(0, ha, &a));
        EXPECT_TRUE(rig.spawn(0, hb, &b1));
        EXPECT_TRUE(rig.spawn(0, hc, &c));
        EXPECT_TRUE(rig.spawn(c, hb, &b2));
    }
};

}  // namespace

// Unloading B first kills its objects (also the one another script's object
// spawned), while B's header still sizes their blocks; then it closes B's
// gap, removes its registry entry and lowers every pointer into C: the
// registry, c's header, main_pc and stacked return addresses, the image slots
// of the nodes in the active views' chains (mirror flag kept) and A3.
TEST(ScriptsRegistryTest, UnloadCompactsAndLowersPointers) {
    UnloadScene s;
    ScriptsRig& rig = s.rig;
    ASSERT_EQ(rig.live_list(), (std::vector<uint16_t>{0, s.c, s.b2, s.b1, s.a}));
    uint32_t rec_c = rig.record(s.c), rec_b1 = rig.record(s.b1), rec_b2 = rig.record(s.b2);
    uint32_t block_b = 24 + 8 + 46 + 30;

    // c has two return addresses into C on its stack.
    uint32_t base = rec_c - (8 + 46);
    mem_poke32(base - 4, s.hc + 30);
    mem_poke32(base - 8, s.hc + 40);
    mem_poke16(rec_c + kObjStackIndex, static_cast<uint16_t>(-(8 + 46) - 8));
    mem_poke16(rec_c + 30, 0xBEEF);   // one of c's variables

    // One active view in object 0's variables with a chain of three nodes
    // behind its root.
    uint32_t globals = mem_peek32(kGlobalVars);
    uint32_t pool = mem_peek32(kSpritePool);
    auto node = [&](uint16_t h) { return pool + static_cast<uint32_t>(static_cast<int16_t>(h)); };
    mem_poke16(kViewList, 0x40);
    mem_poke16(globals + 0x40 + kViewRootNode, 0x806C);
    mem_poke16(globals + 0x40 + kViewNextView, 0);
    mem_poke32(node(0x806C) + kSpriteNodeImage, s.hc + 60);   // the root is not looked at
    mem_poke16(node(0x806C) + kSpriteNodeNextInView, 0x8090);
    mem_poke32(node(0x8090) + kSpriteNodeDrawnImage, 0x80000000u | (s.hc + 50));
    mem_poke32(node(0x8090) + kSpriteNodeImage, s.ha + 30);
    mem_poke16(node(0x8090) + kSpriteNodeNextInView, 0x80B4);
    mem_poke32(node(0x80B4) + kSpriteNodeDrawnImage, s.hb + 30);
    mem_poke32(node(0x80B4) + kSpriteNodeImage, 0);
    mem_poke16(node(0x80B4) + kSpriteNodeNextInView, 0);

    sf::Bytes c_bytes = peek_bytes(s.hc, mem_peek32(kScriptMemoryEnd) - s.hc);
    uint32_t end = mem_peek32(kScriptMemoryEnd);

    // a runs the unload statement.
    cpu.a[6] = rig.record(s.a);
    set_word(cpu.d[5], s.a);
    set_word(cpu.d[2], 11);
    cpu.a[3] = s.hc + 70;
    for (int i : {0, 1, 3, 4, 6, 7}) cpu.d[i] = 0x11110000u * (i + 1) + static_cast<uint32_t>(i);
    CpuState before = cpu;
    ASSERT_TRUE(call_routine(rig.h, kResUnloadScript)) << rig.h.error();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(cpu.d[i], before.d[i]) << "D" << i;
    for (int i : {0, 1, 2, 4, 5, 6, 7}) EXPECT_EQ(cpu.a[i], before.a[i]) << "A" << i;
    EXPECT_EQ(cpu.a[3], s.hc + 70 - s.size_b);

    // Script memory and the registry.
    EXPECT_EQ(mem_peek32(kScriptMemoryEnd), end - s.size_b);
    EXPECT_EQ(peek_bytes(s.hb, static_cast<uint32_t>(c_bytes.size())), c_bytes);
    EXPECT_EQ(rig.registry_ids(), (std::vector<uint16_t>{0, 10, 12}));
    EXPECT_EQ(rig.find(12), s.hb);
    EXPECT_EQ(rig.find(10), s.ha);

    // B's objects killed, b2 first (it comes first in the live list).
    EXPECT_EQ(stub_log().removed_sprites_of, (std::vector<uint32_t>{rec_b2, rec_b1}));
    EXPECT_EQ(rig.live_list(), (std::vector<uint16_t>{0, s.c, s.a}));
    EXPECT_EQ(mem_peek16(kFreeObjectEntry), s.b1);
    EXPECT_EQ(rig.link(s.b1), s.b2);
    EXPECT_EQ(mem_peek16(kObjectCount), 3);

    // c moved down by b1's block (b2's lay above it), sized from B's header
    // before the gap was closed, and points into C's new place.
    uint32_t new_c = rig.record(s.c);
    EXPECT_EQ(new_c, rec_c - block_b);
    EXPECT_EQ(mem_peek16(new_c + 30), 0xBEEF);
    EXPECT_EQ(mem_peek32(kObjectPoolTop), rig.record(s.a) + 20 + 16 + 8 + 46 + 40);
    EXPECT_EQ(mem_peek32(new_c + kObjScriptHeader), s.hb);
    EXPECT_EQ(mem_peek32(new_c + kObjMainPc), s.hb + kScriptHeaderSize);
    uint32_t new_base = new_c - (8 + 46);
    EXPECT_EQ(mem_peek32(new_base - 4), s.hc + 30 - s.size_b);
    EXPECT_EQ(mem_peek32(new_base - 8), s.hc + 40 - s.size_b);
    // a (below every moved block and script) is as it was.
    EXPECT_EQ(mem_peek32(rig.record(s.a) + kObjScriptHeader), s.ha);
    EXPECT_EQ(rig.record(s.a), before.a[6]);

    // The chain's image slots.
    EXPECT_EQ(mem_peek32(node(0x806C) + kSpriteNodeImage), s.hc + 60);
    EXPECT_EQ(mem_peek32(node(0x8090) + kSpriteNodeDrawnImage), 0x80000000u | (s.hc + 50 - s.size_b));
    EXPECT_EQ(mem_peek32(node(0x8090) + kSpriteNodeImage), s.ha + 30);
    EXPECT_EQ(mem_peek32(node(0x80B4) + kSpriteNodeDrawnImage), s.hb + 30 - s.size_b);
    EXPECT_EQ(mem_peek32(node(0x80B4) + kSpriteNodeImage), 0u);
    (void)rec_b1;
}

// The cursor node's image slots are lowered like a chain node's when its
// script moves; when its image lay in the unloaded script the cursor is
// switched off. With or without an active view.
TEST(ScriptsRegistryTest, UnloadRelocatesOrSwitchesOffTheCursor) {
    struct Row {
        const char* what;
        int script;   // 0 = A (below), 1 = B (unloaded), 2 = C (moved down)
        bool view;
    };
    const Row rows[] = {{"in A", 0, false}, {"in B", 1, false}, {"in C", 2, false},
                        {"in C with a view", 2, true}, {"in B with a view", 1, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        UnloadScene s;
        const uint32_t base[3] = {s.ha, s.hb, s.hc};
        const uint32_t pool = mem_peek32(kSpritePool);
        const uint32_t cursor = pool + static_cast<uint32_t>(static_cast<int16_t>(mem_peek16(kCursorNode)));
        mem_poke32(cursor + kSpriteNodeImage, base[r.script] + 40);
        mem_poke32(cursor + kSpriteNodeDrawnImage, base[r.script] + 36);
        mem_poke8(kCursorEnabled, 1);
        if (r.view) {
            uint32_t globals = mem_peek32(kGlobalVars);
            mem_poke16(kViewList, 0x40);
            mem_poke16(globals + 0x40 + kViewRootNode, 0x806C);
            mem_poke16(globals + 0x40 + kViewNextView, 0);
            mem_poke16(pool + static_cast<uint32_t>(static_cast<int16_t>(0x806C)) + kSpriteNodeNextInView, 0);
        } else {
            mem_poke16(kViewList, 0);
        }
        cpu.a[6] = s.rig.record(s.a);
        set_word(cpu.d[5], s.a);
        set_word(cpu.d[2], 11);
        cpu.a[3] = s.ha;
        ASSERT_TRUE(call_routine(s.rig.h, kResUnloadScript)) << s.rig.h.error();
        const uint32_t shift = r.script == 0 ? 0 : s.size_b;
        if (r.script != 1) {
            EXPECT_EQ(mem_peek32(cursor + kSpriteNodeImage), base[r.script] + 40 - shift);
            EXPECT_EQ(mem_peek32(cursor + kSpriteNodeDrawnImage), base[r.script] + 36 - shift);
        }
        EXPECT_EQ(mem_peek8(kCursorEnabled), r.script == 1 ? 0 : 1);
    }
}

// The script last in memory: nothing moves, the end comes down by its even size.
TEST(ScriptsRegistryTest, UnloadOfTheLastScriptMovesNothing) {
    UnloadScene s;
    uint32_t end = mem_peek32(kScriptMemoryEnd);
    sf::Bytes below = peek_bytes(s.ha, s.hc - s.ha);
    uint32_t rec_a = s.rig.record(s.a), rec_b1 = s.rig.record(s.b1);
    cpu.a[6] = mem_peek32(kGlobalVars);
    set_word(cpu.d[5], 0);
    set_word(cpu.d[2], 12);
    cpu.a[3] = s.ha;
    ASSERT_TRUE(call_routine(s.rig.h, kResUnloadScript));
    EXPECT_EQ(mem_peek32(kScriptMemoryEnd), s.hc);
    EXPECT_EQ(end - s.hc, (small_script(12, 16, 40, 8, 120).size() + 1) & ~size_t{1});
    EXPECT_EQ(peek_bytes(s.ha, s.hc - s.ha), below);
    EXPECT_EQ(s.rig.registry_ids(), (std::vector<uint16_t>{0, 10, 11}));
    EXPECT_EQ(cpu.a[3], s.ha);
    EXPECT_EQ(s.rig.live_list(), (std::vector<uint16_t>{0, s.b2, s.b1, s.a}));
    EXPECT_EQ(s.rig.record(s.a), rec_a);
    EXPECT_EQ(s.rig.record(s.b1), rec_b1);
}

// Script -1, the running object's own script and a script that is not
// loaded are not unloaded: nothing changes.
TEST(ScriptsRegistryTest, UnloadThatChangesNothing) {
    struct Case {
        const char* what;
        uint16_t id;
    } cases[] = {{"script -1", 0xFFFF}, {"the running object's own", 11}, {"not loaded", 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnloadScene s;
        uint32_t start = mem_peek32(kWorkAreaStart);
        sf::Bytes before = peek_bytes(start, mem_peek32(kScriptMemoryEnd) - start);
        sf::Bytes cells = peek_bytes(0x47C40, 0x70);
        cpu.a[6] = s.rig.record(s.b1);
        set_word(cpu.d[5], s.b1);
        set_word(cpu.d[2], c.id);
        cpu.a[3] = s.hc + 4;
        ASSERT_TRUE(call_routine(s.rig.h, kResUnloadScript));
        EXPECT_EQ(peek_bytes(start, static_cast<uint32_t>(before.size())), before);
        EXPECT_EQ(peek_bytes(0x47C40, 0x70), cells);
        EXPECT_EQ(cpu.a[3], s.hc + 4);
        EXPECT_TRUE(stub_log().removed_sprites_of.empty());
    }
}

// The walk of a view's chain for the image slots goes no further than the
// laid-out pool has nodes: on a chain that comes back on itself (root, n1,
// n2, n1, ...) the unload ends with every register but A3 as it was, the gap
// closed, and no node written but the two in the chain.
TEST(ScriptsRegistryTest, UnloadEndsOnAChainThatComesBackOnItself) {
    for (const uint16_t back_to : {uint16_t(0x8090), uint16_t(0x80B4)}) {
        SCOPED_TRACE(back_to == 0x8090 ? "n2 back to n1" : "n2 to itself");
        UnloadScene s;
        const uint32_t globals = mem_peek32(kGlobalVars), pool = mem_peek32(kSpritePool);
        auto node = [&](uint16_t h) { return pool + static_cast<uint32_t>(static_cast<int16_t>(h)); };
        mem_poke16(kViewList, 0x40);
        mem_poke16(globals + 0x40 + kViewRootNode, 0x806C);
        mem_poke16(globals + 0x40 + kViewNextView, 0);
        mem_poke16(node(0x806C) + kSpriteNodeNextInView, 0x8090);
        mem_poke32(node(0x8090) + kSpriteNodeImage, s.hc + 30);
        mem_poke16(node(0x8090) + kSpriteNodeNextInView, 0x80B4);
        mem_poke32(node(0x80B4) + kSpriteNodeImage, s.hc + 40);
        mem_poke16(node(0x80B4) + kSpriteNodeNextInView, back_to);
        const uint32_t area = pool - 0x8000, area_size = 36 * (3 + mem_peek16(0x4800C));
        const sf::Bytes before = peek_bytes(area, area_size);
        const uint32_t end = mem_peek32(kScriptMemoryEnd);
        cpu.a[6] = s.rig.record(s.a);
        set_word(cpu.d[5], s.a);
        set_word(cpu.d[2], 11);
        cpu.a[3] = s.ha;
        const CpuState regs = cpu;
        const bool ended = call_routine(s.rig.h, kResUnloadScript);
        EXPECT_TRUE(ended) << s.rig.h.error();
        if (!ended) continue;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(cpu.d[i], regs.d[i]) << "D" << i;
        for (int i : {0, 1, 2, 4, 5, 6, 7}) EXPECT_EQ(cpu.a[i], regs.a[i]) << "A" << i;
        EXPECT_EQ(mem_peek32(kScriptMemoryEnd), end - s.size_b);
        EXPECT_EQ(s.rig.registry_ids(), (std::vector<uint16_t>{0, 10, 12}));
        const sf::Bytes after = peek_bytes(area, area_size);
        for (uint32_t i = 0; i < area_size; ++i) {
            const uint16_t h = static_cast<uint16_t>(0x8000 + i / 36 * 36);
            if (h == 0x8090 || h == 0x80B4) continue;
            EXPECT_EQ(after[i], before[i]) << "node $" << std::hex << h << " byte " << i % 36;
        }
    }
}
