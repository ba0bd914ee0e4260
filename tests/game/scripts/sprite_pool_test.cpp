#include <gtest/gtest.h>

#include "scripts_test_util.h"

namespace {

uint32_t node_address(uint16_t handle) {
    return mem_peek32(kSpritePool) + static_cast<uint32_t>(static_cast<int16_t>(handle));
}

std::vector<uint16_t> free_list(size_t limit = 4000) {
    std::vector<uint16_t> handles;
    for (uint16_t h = mem_peek16(kSpriteFreeList); h != 0 && handles.size() < limit;
         h = mem_peek16(node_address(h) + kSpriteNodeNextInObject))
        handles.push_back(h);
    return handles;
}

}  // namespace

// The free list from node 3 on, through the handles' wrap from negative to
// positive, up to the last node whose handle fits.
TEST(ScriptsSpritePoolTest, FreeListTable) {
    struct Case {
        uint32_t count;
        size_t free_nodes;
        uint16_t last;
    } cases[] = {
        {1, 1, 0x806C},
        {909, 909, 0x001C},      // node 910 ($FFF8) links to node 911 ($001C)
        {1817, 1817, 0x7FCC},    // 1,820 nodes
        {1818, 1818, 0x7FF0},    // 1,821 nodes: node 1,820 is the last whose handle is not 0
        {0x10001, 1, 0x806C},    // only the low 16 bits of the count + 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        sf::MainFileHeader layout = small_layout();
        layout.sprite_node_count = c.count;
        ScriptsRig rig;
        rig.write("MAIN.CO", sf::main_file(layout, small_script(0)));
        ASSERT_TRUE(rig.start()) << rig.h.error();
        std::vector<uint16_t> list = free_list();
        ASSERT_EQ(list.size(), c.free_nodes);
        EXPECT_EQ(list.front(), 0x806C);
        EXPECT_EQ(list.back(), c.last);
        for (size_t k = 0; k < list.size(); ++k)
            ASSERT_EQ(list[k], static_cast<uint16_t>(0x806C + 36 * k)) << k;
        if (c.count == 909) {
            EXPECT_EQ(list[907], 0xFFF8);
        }
        EXPECT_EQ(node_address(list.back()) + 36, mem_peek32(kSpriteAreaEnd));
        // The fixed nodes are not on it.
        for (uint16_t h : list) EXPECT_TRUE(h != 0x8000 && h != 0x8024 && h != 0x8048);
    }
}

// No node beyond the fixed three: an empty free list, and nothing written in
// script memory, where the main script lies.
TEST(ScriptsSpritePoolTest, NoFreeNodeGivesAnEmptyList) {
    sf::MainFileHeader layout = small_layout();
    layout.sprite_node_count = 0;
    sf::Bytes body = small_script(0);
    ScriptsRig rig;
    rig.write("MAIN.CO", sf::main_file(layout, body));
    ASSERT_TRUE(rig.start()) << rig.h.error();
    EXPECT_EQ(mem_peek16(kSpriteFreeList), 0);
    EXPECT_EQ(mem_peek32(kSpriteAreaEnd), mem_peek32(kObjectPoolLimit) + 3 * 36);
    EXPECT_EQ(peek_bytes(mem_peek32(kScriptMemoryStart), static_cast<uint32_t>(body.size())), body);
}

// Counts whose handles would not fit, nodes that would lie beyond the work
// area, or an object table without room for object 0's entry, stop the layout
// with error 11 before the work area is touched.
TEST(ScriptsSpritePoolTest, CountsThatDoNotFitStopWithError11) {
    struct Case {
        const char* what;
        uint32_t count, pool;
        uint16_t max_objects;
    } cases[] = {
        {"1,822 nodes", 1819, 0x1000, 8},
        {"count + 3 wraps to 0", 0xFFFD, 0x1000, 8},
        {"count + 3 wraps to 2", 0xFFFF, 0x1000, 8},
        {"nodes beyond work_area_end", 1000, 0x180000, 8},
        {"a pool size that wraps the address", 20, 0xFFFFFFF0, 8},
        {"no object table", 20, 0x1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sf::MainFileHeader layout = small_layout();
        layout.sprite_node_count = c.count;
        layout.object_pool_size = c.pool;
        layout.max_objects = c.max_objects;
        ScriptsRig rig;
        rig.write("MAIN.CO", sf::main_file(layout, small_script(0)));
        EXPECT_FALSE(rig.start());
        EXPECT_TRUE(stopped_with(rig.h, kErrScriptMemoryFull));
        uint32_t start = mem_peek32(kWorkAreaStart);
        EXPECT_EQ(peek_bytes(start, 0x4000), sf::Bytes(0x4000, 0));
        EXPECT_EQ(mem_peek16(kScriptCount), 0);
        EXPECT_EQ(mem_peek32(kGlobalVars), 0u);
    }
}
