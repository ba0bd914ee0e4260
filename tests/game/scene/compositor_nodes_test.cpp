// The compositor's node helpers: the chain order that scene_sort_insert keeps
// and the bounding box gathered from drawn rectangles.
#include "game/drawing/drawing_test_util.h"
#include "game/scene/compositor.h"

namespace drawing_test {
namespace {

// A node is addressed by a 16-bit offset from the pool base, and offset 0 ends a chain, so no node
// may sit there. The root at 0x0100 lies below the first handle and overlaps no node.
constexpr uint32_t kPool = 0x200000;
constexpr uint16_t kRoot = 0x0100;
uint16_t handle(int n) { return static_cast<uint16_t>(0x0200 + 0x24 * n); }

// These fields decide a node's place: larger depth comes first, then larger sort key, then larger
// layer. The state settles full ties and whether a chain node is compared at all.
struct NodeKey {
    uint8_t state;
    int16_t depth;
    int8_t sort_key, layer;
};

void put_node(int n, const NodeKey& k) {
    const uint32_t a = kPool + handle(n);
    mem_poke8(a + frame::kNodeState, k.state);
    mem_poke8(a + frame::kNodeLayer, uint8_t(k.layer));
    mem_poke16(a + frame::kNodeDrawnDepth, uint16_t(k.depth));
    mem_poke8(a + frame::kNodeSortKey, uint8_t(k.sort_key));
}

// Follows the next links from the root and turns each handle back into its number: 0x0344 gives
// (0x344 - 0x200) / 0x24 = 9. The limit of 20 ends the walk if a bad link makes the chain
// circular.
std::vector<int> chain() {
    std::vector<int> v;
    uint16_t h = mem_peek16(kPool + kRoot + frame::kNodeNextInView);
    while (h && v.size() < 20) {
        v.push_back((h - 0x0200) / 0x24);
        h = mem_peek16(kPool + h + frame::kNodeNextInView);
    }
    return v;
}

// The inserted node (number 9) against a chain of nodes 0, 1, 2 (in that
// order): where it goes, and that it leaves drawn.
TEST(SceneCompositorNodesTest, SortInsertTable) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    struct Row {
        const char* what;
        std::vector<NodeKey> chain;
        NodeKey node;
        std::vector<int> order;
    };
    // In the negative-state row, node 0 at depth -900 would stop a search for depth 100 at once,
    // and node 2 at depth 50 would stop it before the end. Both are skipped, so node 9 goes last.
    const Row rows[] = {
        {"far first", {{0, 300, 0, 0}, {0, 200, 0, 0}, {0, 100, 0, 0}}, {2, 250, 0, 0}, {0, 9, 1, 2}},
        {"nearest last", {{0, 300, 0, 0}, {0, 200, 0, 0}, {0, 100, 0, 0}}, {2, 50, 0, 0}, {0, 1, 2, 9}},
        {"farthest first", {{0, 300, 0, 0}, {0, 200, 0, 0}, {0, 100, 0, 0}}, {2, 301, 0, 0}, {9, 0, 1, 2}},
        {"equal key: a changed node after its equals", {{0, 200, 0, 0}, {0, 200, 0, 0}, {0, 100, 0, 0}},
         {2, 200, 0, 0}, {0, 1, 9, 2}},
        {"equal key: a new node before its equals", {{0, 200, 0, 0}, {0, 200, 0, 0}, {0, 100, 0, 0}},
         {0xFF, 200, 0, 0}, {9, 0, 1, 2}},
        {"sort key decides at equal depth", {{0, 200, 5, 0}, {0, 200, 1, 0}, {0, 100, 0, 0}}, {2, 200, 3, 0},
         {0, 9, 1, 2}},
        {"layer decides at equal depth and key", {{0, 200, 1, 4}, {0, 200, 1, -2}, {0, 100, 0, 0}}, {2, 200, 1, 0},
         {0, 9, 1, 2}},
        {"signed depth", {{0, 10, 0, 0}, {0, -5, 0, 0}, {0, -300, 0, 0}}, {2, -6, 0, 0}, {0, 1, 9, 2}},
        {"nodes of negative state are passed over", {{0xFF, -900, 0, 0}, {0, 200, 0, 0}, {0xFF, 50, 0, 0}},
         {2, 100, 0, 0}, {0, 1, 2, 9}},
        {"into an empty chain", {}, {2, 7, 0, 0}, {9}},
    };
    mem_poke16(scripts_layer::kMainFileHeader + 0x0E, 7);   // a pool of 10 nodes, as handles 0-9 take
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const int n = static_cast<int>(r.chain.size());
        // Each row links its chain afresh, because the insertion before changed it. The last link,
        // or the root's for an empty chain, is 0.
        for (int i = 0; i < n; ++i) {
            put_node(i, r.chain[i]);
            mem_poke16(kPool + handle(i) + frame::kNodeNextInView, i + 1 < n ? handle(i + 1) : 0);
        }
        mem_poke16(kPool + kRoot + frame::kNodeNextInView, n ? handle(0) : 0);
        // Node 9 still has its next link from the row before, so a row where it lands last passes
        // only if the insertion writes 0 there.
        put_node(9, r.node);
        cpu.a[1] = kPool;
        cpu.d[1] = handle(9);
        cpu.d[3] = kRoot;
        // 0x7777 is no handle in the chain, so D2 must come back unchanged. The low words of D4
        // and D7 are marked to show that they survive too.
        cpu.d[2] = 0x7777;
        cpu.d[4] = 0x44440000 | 0x1234;
        cpu.d[7] = 0x77776543;
        ASSERT_TRUE(call_routine(m.h, kSceneSortInsert));
        EXPECT_EQ(chain(), r.order);
        EXPECT_EQ(mem_peek8(kPool + handle(9)), 0) << "drawn";
        EXPECT_EQ(cpu.d[2] & 0xFFFF, 0x7777u) << "D2 was no place of the chain";
        EXPECT_EQ(cpu.d[4] & 0xFFFF, 0x1234u);
        EXPECT_EQ(cpu.d[7] & 0xFFFF, 0x6543u);
    }
    // Inserted directly behind the walker's predecessor: D2 becomes the node.
    put_node(0, {0, 300, 0, 0});
    put_node(1, {0, 100, 0, 0});
    mem_poke16(kPool + kRoot + frame::kNodeNextInView, handle(0));
    mem_poke16(kPool + handle(0) + frame::kNodeNextInView, handle(1));
    mem_poke16(kPool + handle(1) + frame::kNodeNextInView, 0);
    put_node(9, {2, 200, 0, 0});
    // A1 and D3 are not loaded again: the call relies on the pool and root they held for the table
    // rows. D2 names node 0, and depth 200 belongs right behind its 300.
    cpu.d[1] = handle(9);
    cpu.d[2] = handle(0);
    ASSERT_TRUE(call_routine(m.h, kSceneSortInsert));
    EXPECT_EQ(chain(), (std::vector<int>{0, 9, 1}));
    EXPECT_EQ(cpu.d[2] & 0xFFFF, handle(9));
}

// The bounding box: reset to empty (and D4 := the group), then the drawn
// rectangles of nodes taken in; a node of negative depth adds nothing.
TEST(SceneCompositorNodesTest, BoundingBox) {
    DrawingMachine m;
    ASSERT_TRUE(m.started);
    m.load_script({scriptfile::Image::solid(16, 16, 1),
                   scriptfile::Image::solid(32, 8, 2)});
    auto drawn = [&](int n, int image, int16_t x, int16_t y, int16_t depth, int16_t group) {
        const uint32_t a = kPool + handle(n);
        mem_poke32(a + frame::kNodeDrawnImage, 0x01000000u | m.slot(image));
        mem_poke16(a + frame::kNodeDrawnX, uint16_t(x));
        mem_poke16(a + frame::kNodeDrawnX + 2, uint16_t(y));
        mem_poke16(a + frame::kNodeDrawnDepth, uint16_t(depth));
        mem_poke16(a + frame::kNodeGroup, uint16_t(group));
    };
    auto box = [] {
        std::vector<int16_t> v;
        for (int i = 0; i < 4; ++i) v.push_back(int16_t(mem_peek16(kClippedRect + 2 * i)));
        return v;
    };
    // Node 1 has depth 0, the smallest that still counts. Node 2 at depth -1 lies far off, so
    // taking it in would pull the box to -300.
    drawn(0, 0, 100, 50, 10, -3);
    drawn(1, 1, 90, 60, 0, 5);
    drawn(2, 0, -300, -300, -1, 5);
    cpu.a[1] = kPool;
    cpu.d[1] = handle(0);
    cpu.d[4] = 0xABCD0000;
    ASSERT_TRUE(call_routine(m.h, kSceneBboxReset));
    // The minima start at the largest signed word and the maxima at the smallest, so the first
    // rectangle taken in replaces all four edges.
    EXPECT_EQ(box(), (std::vector<int16_t>{0x7FFF, 0x7FFF, -0x8000, -0x8000}));
    EXPECT_EQ(int16_t(cpu.d[4]), -3);
    cpu.d[2] = 0x22222222;
    cpu.d[5] = 0x55555555;
    ASSERT_TRUE(call_routine(m.h, kSceneBboxAddNode));
    EXPECT_EQ(box(), (std::vector<int16_t>{100, 50, 115, 65}));
    EXPECT_EQ(cpu.d[2], 0x22222222u);
    EXPECT_EQ(cpu.d[5], 0x55555555u);
    cpu.d[1] = handle(1);
    ASSERT_TRUE(call_routine(m.h, kSceneBboxAddNode));
    // Node 1 covers x 90-121 and y 60-67, edges included, so the left, right and bottom edges move
    // while the top stays at 50.
    EXPECT_EQ(box(), (std::vector<int16_t>{90, 50, 121, 67}));
    cpu.d[1] = handle(2);
    ASSERT_TRUE(call_routine(m.h, kSceneBboxAddNode));
    EXPECT_EQ(box(), (std::vector<int16_t>{90, 50, 121, 67})) << "a negative depth adds nothing";
}

}  // namespace
}  // namespace drawing_test
