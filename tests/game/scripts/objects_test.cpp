#include <gtest/gtest.h>

#include "scripts_test_util.h"

namespace {

// Object blocks of the test script: stack 16, queue 8, 46 fixed bytes, 20
// bytes of variables.
constexpr uint32_t kBlock = 16 + 8 + 46 + 20;

struct World {
    ScriptsRig rig;
    uint32_t header = 0;
    explicit World(uint16_t max_objects = 8, uint32_t pool = 0x1000) {
        sf::MainFileHeader layout = small_layout();
        layout.max_objects = max_objects;
        layout.object_pool_size = pool;
        rig.write("MAIN.CO", sf::main_file(layout, small_script(0)));
        rig.write("OBJ.CO", sf::script_file(small_script(3)));
        EXPECT_TRUE(rig.start()) << rig.h.error();
        EXPECT_TRUE(rig.load(3, "OBJ.AO"));
        header = rig.find(3);
    }
    uint16_t spawn(uint16_t creator) {
        uint16_t id = 0xFFFF;
        EXPECT_TRUE(rig.spawn(creator, header, &id)) << rig.h.error();
        return id;
    }
};

}  // namespace

// Each new object follows its creator in the live list.
TEST(ScriptsObjectsTest, LiveListOrder) {
    World w;
    uint16_t p = w.spawn(0);
    uint16_t q = w.spawn(0);
    EXPECT_EQ(w.rig.live_list(), (std::vector<uint16_t>{0, q, p}));
    uint16_t r = w.spawn(p);
    EXPECT_EQ(w.rig.live_list(), (std::vector<uint16_t>{0, q, p, r}));
    EXPECT_EQ(p, 6);
    EXPECT_EQ(q, 12);
    EXPECT_EQ(r, 18);
    EXPECT_EQ(mem_peek16(kObjectCount), 4);
    // A spawned object's fields as creation leaves them.
    uint32_t rec = w.rig.record(r);
    EXPECT_EQ(rec, mem_peek32(kObjectPoolTop) - 20);
    EXPECT_EQ(mem_peek8(rec + kObjRunCountdown), 1);
    EXPECT_EQ(mem_peek8(rec + kObjMainState), 0xFF);
    EXPECT_EQ(mem_peek16(rec + kObjObjectId), r);
    EXPECT_EQ(mem_peek16(rec + kObjScriptId), 3);
    EXPECT_EQ(mem_peek32(rec + kObjScriptHeader), w.header);
    EXPECT_EQ(mem_peek8(rec + kObjScriptVersion), 4);
    EXPECT_EQ(mem_peek32(rec + kObjMainPc), w.header + kScriptHeaderSize);
}

// max_objects 3: object 0 and two spawns fill the table; the next spawn
// stops the game with error 5 before anything changes.
TEST(ScriptsObjectsTest, FullTableStopsWithError5) {
    World w(3);
    w.spawn(0);
    w.spawn(0);
    uint32_t top = mem_peek32(kObjectPoolTop);
    EXPECT_FALSE(w.rig.spawn(0, w.header));
    EXPECT_TRUE(stopped_with(w.rig.h, kErrObjectTableFull));
    EXPECT_EQ(mem_peek16(kObjectCount), 3);
    EXPECT_EQ(mem_peek32(kObjectPoolTop), top);
}

// A block that would end at the pool's end or past it stops with error 12;
// one that ends just below it fits.
TEST(ScriptsObjectsTest, FullPoolStopsWithError12) {
    uint32_t table_end;
    {
        World probe;
        table_end = mem_peek32(kObjectTableEnd);
    }
    const uint32_t pool = 0x200;
    const uint32_t limit = ((table_end + pool) | 15) + 1;
    const uint32_t first_free = table_end + kBlock;   // after object 0's block
    struct Case {
        int32_t end_below_limit;
        bool fits;
    } cases[] = {{2, true}, {0, false}, {-2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end_below_limit);
        uint32_t vars = limit - static_cast<uint32_t>(c.end_below_limit) - first_free - (16 + 8 + 46);
        ScriptsRig rig;
        sf::MainFileHeader layout = small_layout();
        layout.object_pool_size = pool;
        rig.write("MAIN.CO", sf::main_file(layout, small_script(0)));
        rig.write("BIG.CO", sf::script_file(small_script(5, 16, static_cast<uint16_t>(vars), 8)));
        ASSERT_TRUE(rig.start());
        ASSERT_EQ(mem_peek32(kObjectPoolLimit), limit);
        ASSERT_EQ(mem_peek32(kObjectPoolTop), first_free);
        ASSERT_TRUE(rig.load(5, "BIG.AO"));
        bool returned = rig.spawn(0, rig.find(5));
        EXPECT_EQ(returned, c.fits);
        if (c.fits) {
            EXPECT_EQ(mem_peek32(kObjectPoolTop), limit - 2);
        } else {
            EXPECT_TRUE(stopped_with(rig.h, kErrObjectPoolFull));
        }
    }
}

// Killing P while Q and R exist (blocks 0, P, Q, R): Q's and R's blocks and
// records move down by P's block, P's entry heads the free list and the next
// spawn gets P's id, with variables that read 0.
TEST(ScriptsObjectsTest, KillClosesTheBlockAndTheNextSpawnReusesTheId) {
    World w;
    uint16_t p = w.spawn(0);
    uint16_t q = w.spawn(0);
    uint16_t r = w.spawn(p);
    ASSERT_EQ(w.rig.live_list(), (std::vector<uint16_t>{0, q, p, r}));
    uint32_t rp = w.rig.record(p), rq = w.rig.record(q), rr = w.rig.record(r);
    uint32_t top = mem_peek32(kObjectPoolTop);
    mem_poke16(rq + 14, 0x1234);
    mem_poke16(rr + 16, 0x5678);
    mem_poke32(rq + kObjMainPc, 0xAAAA);

    uint16_t running = q;
    cpu.d[4] = 0x00440044;
    CpuState before = cpu;
    before.a[6] = rq;
    ASSERT_TRUE(w.rig.kill(p, running));
    EXPECT_EQ(cpu.d[0] & 0xFFFF, p);
    EXPECT_EQ(cpu.d[3] & 0xFFFF, q);       // the predecessor
    EXPECT_EQ(cpu.d[4], before.d[4]);
    EXPECT_EQ(cpu.a[6], rq);                 // the running record as it was at entry
    EXPECT_EQ(stub_log().removed_sprites_of, (std::vector<uint32_t>{rp}));
    EXPECT_EQ(w.rig.live_list(), (std::vector<uint16_t>{0, q, r}));
    EXPECT_EQ(w.rig.record(q), rq - kBlock);
    EXPECT_EQ(w.rig.record(r), rr - kBlock);
    EXPECT_EQ(w.rig.record(p), 0u);
    EXPECT_EQ(mem_peek16(w.rig.record(q) + 14), 0x1234);
    EXPECT_EQ(mem_peek16(w.rig.record(r) + 16), 0x5678);
    EXPECT_EQ(mem_peek32(w.rig.record(q) + kObjMainPc), 0xAAAAu);
    EXPECT_EQ(mem_peek32(kObjectPoolTop), top - kBlock);
    EXPECT_EQ(mem_peek16(kFreeObjectEntry), p);
    EXPECT_EQ(mem_peek16(kObjectCount), 3);

    // The old bytes above the pool's top are not zero; the new block's are.
    ASSERT_NE(peek_bytes(top - 20, 20), sf::Bytes(20, 0));
    uint16_t s = w.spawn(r);
    EXPECT_EQ(s, p);
    EXPECT_EQ(w.rig.record(s), top - 20);
    EXPECT_EQ(peek_bytes(w.rig.record(s), 20), sf::Bytes(20, 0));
    EXPECT_EQ(w.rig.live_list(), (std::vector<uint16_t>{0, q, r, s}));
}

// Last killed, first reused; killing a free entry or object 0 does nothing.
TEST(ScriptsObjectsTest, FreeListOrderAndKillsThatDoNothing) {
    World w;
    uint16_t a = w.spawn(0), b = w.spawn(0), c = w.spawn(0);
    ASSERT_TRUE(w.rig.kill(b, 0));
    ASSERT_TRUE(w.rig.kill(a, 0));
    EXPECT_EQ(mem_peek16(kFreeObjectEntry), a);
    EXPECT_EQ(w.rig.link(a), b);
    sf::Bytes table = peek_bytes(mem_peek32(kObjectTable), 8 * 6);
    sf::Bytes pool = peek_bytes(mem_peek32(kObjectTableEnd), mem_peek32(kObjectPoolTop) - mem_peek32(kObjectTableEnd));
    for (uint16_t id : {a, b, uint16_t{0}}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(w.rig.kill(id, c));
        EXPECT_EQ(peek_bytes(mem_peek32(kObjectTable), 8 * 6), table);
        EXPECT_EQ(peek_bytes(mem_peek32(kObjectTableEnd), static_cast<uint32_t>(pool.size())), pool);
    }
    EXPECT_TRUE(stub_log().removed_sprites_of.size() == 2);
    EXPECT_EQ(w.spawn(0), a);
    EXPECT_EQ(w.spawn(0), b);
}

// An object that kills itself: the statement's and the scheduler's return
// addresses go, and the scheduler goes on after the killed object's
// predecessor, in the same round.
TEST(ScriptsObjectsTest, SelfKillContinuesTheRound) {
    struct Case {
        const char* what;
        int victim;          // index into the live list 0, q, p, r
        int predecessor;
    } cases[] = {{"in the middle", 2, 1}, {"the last one", 3, 2}, {"the first after object 0", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        uint16_t p = w.spawn(0);
        uint16_t q = w.spawn(0);
        uint16_t r = w.spawn(p);
        std::vector<uint16_t> order{0, q, p, r};
        uint16_t victim = order[c.victim];
        // The scheduler's call of the run, then the dispatcher's loop address.
        uint32_t sp = cpu.a[7];
        m68k_push32(0x41F50);
        m68k_push32(0x4200A);
        set_word(cpu.d[0], victim);
        set_word(cpu.d[5], victim);
        cpu.a[6] = w.rig.record(victim);
        cpu.pc = kResKillObject;   // entered by a branch from the statement
        ASSERT_TRUE(run_until_return(w.rig.h)) << w.rig.h.error();
        EXPECT_EQ(stub_log().next_object_calls, 1);
        EXPECT_EQ(stub_log().next_object_d5 & 0xFFFF, order[c.predecessor]);
        EXPECT_EQ(stub_log().next_object_sp, sp);
        order.erase(order.begin() + c.victim);
        EXPECT_EQ(w.rig.live_list(), order);
        EXPECT_EQ(mem_peek16(kFreeObjectEntry), victim);
    }
}
