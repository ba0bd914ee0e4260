// The small statements: set_tick_frames, set_bytes, set_view_full_redraw and
// set_spare_block, through whole programs and as single statements.
#include <cstdio>

#include "statements_test_util.h"

using sttest::field_b;
using sttest::field_w;
using sttest::probe_values;
using sttest::StatementRig;

namespace {

TEST(StatementsSmallTest, SetTickFramesKeepsTheLowByte) {
    const struct {
        const char* statement;
        uint8_t frames;
    } cases[] = {{"set_tick_frames lit_byte 2", 2}, {"set_tick_frames lit_word 256", 0},
                 {"set_tick_frames lit_word $1FF", 0xFF}, {"set_tick_frames lit_byte 0", 0}};
    for (const auto& c : cases) {
        StatementRig rig;
        mem_write8(kTickFrames, 0x55);
        ASSERT_TRUE(rig.run(c.statement)) << c.statement;
        EXPECT_EQ(mem_read8(kTickFrames), c.frames) << c.statement;
        EXPECT_EQ(cpu.a[3], rig.code_end) << c.statement;
    }
}

TEST(StatementsSmallTest, SetBytesWritesAtOffsetsFromTheRecordAndACountOfZeroCopiesNothing) {
    StatementRig rig;
    uint32_t r = cpu.a[6];
    for (uint32_t a = r - 8; a < r + 40; ++a) mem_write8(a, 0xEE);
    ASSERT_TRUE(rig.run("set_bytes 17 1 2 3"));
    EXPECT_EQ(mem_read8(r + 16), 0xEE);
    EXPECT_EQ(mem_read8(r + 17), 1);
    EXPECT_EQ(mem_read8(r + 19), 3);
    EXPECT_EQ(mem_read8(r + 20), 0xEE);
    EXPECT_EQ(cpu.a[3], rig.code_end);
    ASSERT_TRUE(rig.run("set_bytes -4 0"));   // main_state
    EXPECT_EQ(mem_read8(r - 4), 0);
    EXPECT_EQ(mem_read8(r - 5), 0xEE);
    // A count of 0: nothing is copied and the next statement follows the count.
    uint32_t after = rig.start + 5;
    for (uint32_t a = after; a < after + 16; ++a) mem_write8(a, 0x77);
    ASSERT_TRUE(rig.run("set_bytes 24"));
    EXPECT_EQ(cpu.a[3], after);
    EXPECT_EQ(mem_read8(r + 24), 0xEE);
    EXPECT_EQ(mem_read8(r + 39), 0xEE);
}

TEST(StatementsSmallTest, SetBytesOnMainStateStopsTheMainScriptFromTheNextTurn) {
    Harness h(Harness::Base::GameMap);
    sttest::prepare(h);
    vmtest::RunResult r = sttest::run(h,
        "       set_bytes -4 0\n"
        "       set_spare_word lit_byte 1\n"      // the run goes on
        "       yield\n"
        "       set_spare_word lit_byte 99\n",
        5);
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(probe_values(), std::vector<uint16_t>{1});
}

TEST(StatementsSmallTest, RunPeriodZeroRunsTheMainScriptEvery256thTurn) {
    Harness h(Harness::Base::GameMap);
    sttest::prepare(h);
    vmtest::RunResult r = sttest::run(h,
        "       set_bytes -2 0\n"                 // run_period
        "       clear_collision_shape\n"
        "       yield\n"
        "       clear_collision_shape\n"
        "       end\n",
        400);
    ASSERT_TRUE(r.ended) << r.error;
    ASSERT_EQ(vmtest::probes().size(), 2u);
    EXPECT_EQ(vmtest::probes()[1].frames - vmtest::probes()[0].frames, 256);
}

// Object 0's view (when set) at offset 40 of its own variables, which are
// global_vars; its mode byte starts as $E7 (bits 3 and 4 clear) or $FF, and
// its root node is draw_node ($8024, whose layer byte the layout cleared):
// a switch on copies the new mode into that byte through the scene's
// scene_sync_view_flags, a switch off leaves it.
struct RedrawCase {
    const char* name;
    const char* view;      // set_bytes of current_view, or nothing
    uint8_t mode_before;
    const char* on;        // the switch
    uint8_t mode_after;
    bool synced;
};

TEST(StatementsSmallTest, SetViewFullRedrawSwitchesTheBitsOfTheCurrentView) {
    const RedrawCase cases[] = {
        {"on", "set_bytes -$16 0 40\n", 0xE7, "lit_byte 1", 0xFF, true},
        {"off", "set_bytes -$16 0 40\n", 0xFF, "lit_byte 0", 0xE7, false},
        {"on with a word of $100", "set_bytes -$16 0 40\n", 0x00, "lit_word $100", 0x18, true},
        {"no view", "", 0xFF, "lit_byte 1", 0xFF, false},
        {"a negative view", "set_bytes -$16 $FF $F0\n", 0xFF, "lit_byte 1", 0xFF, false},
    };
    for (const RedrawCase& c : cases) {
        Harness h(Harness::Base::GameMap);
        sttest::prepare(h);
        char mode[48];
        std::snprintf(mode, sizeof mode, "set_bytes 41 %u $80 $24\n", c.mode_before);
        vmtest::RunResult r = sttest::run(h, std::string(".vars_size 64\n") + mode + c.view +
                                                 "set_view_full_redraw " + c.on +
                                                 " (lit_byte 2 push) lit_byte 3 lit_byte 4 lit_byte 5 lit_byte 6\n"
                                                 "clear_collision_shape\n"
                                                 "end\n");
        ASSERT_TRUE(r.ended) << c.name << " " << r.error;
        EXPECT_EQ(field_b(0, 41), c.mode_after) << c.name;
        uint32_t draw_node = mem_read32(scripts_layer::kSpritePool) + static_cast<uint32_t>(static_cast<int16_t>(0x8024));
        EXPECT_EQ(mem_read8(draw_node + 1), c.synced ? c.mode_after : 0) << c.name;
        // All six were evaluated: the push of the second, D6 the fifth, D7 the sixth.
        const vmtest::Probe& p = vmtest::probes().at(0);
        EXPECT_EQ(p.value_stack, kValueStackTop - 2) << c.name;
        EXPECT_EQ(p.d6, 5) << c.name;
        EXPECT_EQ(p.d7, 6) << c.name;
    }
}

TEST(StatementsSmallTest, SetSpareBlockStoresItsEightValuesInOrder) {
    StatementRig rig;
    ASSERT_TRUE(rig.run("set_spare_block 1 2 3 4 5 (lit_byte 6 push) 7 lit_word -8"));
    for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(mem_read16(kSpareBlock + 2 * i), i + 1) << i;
    EXPECT_EQ(mem_read16(kSpareBlock + 14), 0xFFF8);
    EXPECT_EQ(cpu.d[7] & 0xFFFF, 0xFFF8u);
    EXPECT_EQ(cpu.a[4], kValueStackTop - 2);
    EXPECT_EQ(cpu.a[3], rig.code_end);
    EXPECT_EQ(cpu.a[7], rig.a7_before + 4);
}

}  // namespace
