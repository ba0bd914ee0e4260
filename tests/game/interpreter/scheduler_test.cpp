#include <cstdio>

#include "vm_test_util.h"

using vmtest::install_program;
using vmtest::ObjectSpec;
using vmtest::probes;
using vmtest::run_program;

namespace {

// The probes in this file: "set_spare_word E" evaluates E and records the
// registers, "clear_collision_shape" records them; "yield" ends the run,
// "end" ends the program when object 0 runs it.

class SchedulerTest : public ::testing::Test {
protected:
    Harness h{Harness::Base::GameMap};
    void SetUp() override {
        vmtest::add_later_layer_stubs(h);
        vmtest::add_statement_stand_ins(h);
    }
};

TEST_F(SchedulerTest, ObjectZeroRunsFirstWithNoFrameBeforeItAndEndEndsTheProgram) {
    install_program(h, {{"set_spare_word lit_byte 1\nend\n"}});
    vmtest::RunResult r = run_program(h);
    ASSERT_TRUE(r.ended) << r.error << vmtest::program_listings();
    ASSERT_EQ(probes().size(), 1u);
    EXPECT_EQ(probes()[0].frames, 0);
    EXPECT_EQ(probes()[0].object_id, 0u);
    EXPECT_EQ(probes()[0].record, vmtest::load_record(0));
    EXPECT_EQ(probes()[0].main_phase, 1);
    EXPECT_EQ(probes()[0].value_stack, kValueStackTop);
    // The program ended at the exit stub with the start-up's stack.
    EXPECT_EQ(cpu.d[0], 0u);
    EXPECT_EQ(cpu.a[7], 0x1FFFECu + 4);
    EXPECT_EQ(mem_read32(kStartupSp), 0x1FFFECu);
    // vm_start pointed the string cells at their buffers and set the registers.
    EXPECT_EQ(mem_read32(kStringAcc), kStringBuffers);
    EXPECT_EQ(mem_read32(kStringLeft), kStringBuffers + 0x100);
    EXPECT_EQ(mem_read32(kStringStore), kStringBuffers + 0x200);
    EXPECT_EQ(mem_read32(kDirtyListEnd), kDirtyList);
    EXPECT_EQ(cpu.a[2], kStatementTable);
    EXPECT_EQ(cpu.a[5], kExpressionTable);
}

TEST_F(SchedulerTest, ObjectsTakeTurnsInListOrderThenTheFrame) {
    install_program(h, {
        {"again: set_spare_word lit_byte 0\nyield\nset_spare_word lit_byte 10\nend\n"},
        {"set_spare_word lit_byte 6\nyield\njump_short -5\n"},
        {"set_spare_word lit_byte 12\nyield\njump_short -5\n"},
    });
    vmtest::RunResult r = run_program(h);
    ASSERT_TRUE(r.ended) << r.error << vmtest::program_listings();
    ASSERT_EQ(probes().size(), 4u);
    const uint16_t order[] = {0, 6, 12, 10};
    const int frames[] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(probes()[i].d7, order[i]) << i;
        EXPECT_EQ(probes()[i].frames, frames[i]) << i;
        EXPECT_EQ(probes()[i].object_id, order[i] == 10 ? 0u : order[i]) << i;
    }
    // The main script went on where its run ended.
    EXPECT_EQ(probes()[3].record, vmtest::load_record(0));
    // Every handler finds the same two return addresses on the 68000 stack:
    // the dispatch loop's on top, the scheduler's below, on the start-up's stack.
    for (const vmtest::Probe& p : probes()) EXPECT_EQ(p.stack, 0x1FFFECu - 8);
    EXPECT_EQ(mem_read32(0x1FFFECu - 8), kVmDispatch);
}

TEST_F(SchedulerTest, RunPeriodZeroRunsTheMainScriptEvery256thTurn) {
    install_program(h, {
        {"loop: yield\njump_short loop\n"},
        {"loop: set_spare_word lit_byte 1\nyield\njump_short loop\n", 0},
    });
    vmtest::RunResult r = run_program(h, 60);
    ASSERT_FALSE(r.ended);
    ASSERT_GE(probes().size(), 3u) << r.error;
    EXPECT_EQ(probes()[0].frames, 0);
    EXPECT_EQ(probes()[1].frames - probes()[0].frames, 256);
    EXPECT_EQ(probes()[2].frames - probes()[1].frames, 256);
}

// Event, main and post runs of one turn, with their phase, the value stack that
// they share and the stack base of the event and post runs.
TEST_F(SchedulerTest, EventMainAndPostRunsOfATurn) {
    install_program(h, {
        {".post\n"
         "clear_collision_shape\n"
         "yield\n"
         ".event\n"
         "set_spare_word (lit_byte 5 push)\n"
         "yield\n"
         ".main\n"
         "set_spare_word lit_byte 7\n"
         "yield\n"
         "end\n",
         1, 0xFF, 0x80},   // an event pending, the event script on
    });
    vmtest::RunResult r = run_program(h);
    ASSERT_TRUE(r.ended) << r.error << vmtest::program_listings();
    // Two turns: event, main, post; then event and main (end).
    ASSERT_EQ(probes().size(), 4u);
    const vmtest::Probe& event = probes()[0];
    const vmtest::Probe& main = probes()[1];
    const vmtest::Probe& post = probes()[2];
    uint16_t stack_index = static_cast<uint16_t>(-(16 + 46));
    EXPECT_EQ(event.d7, 5);
    EXPECT_EQ(event.main_phase, 0);
    EXPECT_EQ(event.value_stack, kValueStackTop - 2);
    EXPECT_EQ(event.event_stack_base, stack_index);
    EXPECT_EQ(event.stack_index, stack_index);
    EXPECT_EQ(main.d7, 7);
    EXPECT_EQ(main.d6, 5);            // D6 and D7 carry over between runs
    EXPECT_EQ(main.main_phase, 1);
    EXPECT_EQ(main.value_stack, kValueStackTop - 2);   // shared within the turn
    EXPECT_EQ(post.main_phase, 0);
    EXPECT_EQ(post.value_stack, kValueStackTop - 2);
    EXPECT_EQ(probes()[3].value_stack, kValueStackTop - 2);   // the next turn starts at the top again
    EXPECT_EQ(probes()[3].frames, 1);
}

TEST_F(SchedulerTest, AStoppedMainScriptStillRunsItsEventScript) {
    install_program(h, {
        {"loop: yield\njump_short loop\n.event\nset_spare_word lit_byte 3\nyield\n.main\nset_spare_word lit_byte 4\nyield\n", 1, 0, 0x80},
    });
    vmtest::RunResult r = run_program(h, 3);
    ASSERT_FALSE(r.ended) << r.error;
    ASSERT_GE(probes().size(), 3u);
    for (const vmtest::Probe& p : probes()) EXPECT_EQ(p.d7, 3);   // never the main script
    // With the event script off, nothing runs although the event is pending.
    install_program(h, {{".event\nset_spare_word lit_byte 3\nyield\n.main\nyield\n", 1, 0, 0x82}});
    r = run_program(h, 3);
    EXPECT_TRUE(probes().empty());
}

TEST_F(SchedulerTest, AllMatchesFlagIsClearedAtEveryTurn) {
    install_program(h, {{"loop: clear_collision_shape\nyield\njump_short loop\n"}});
    vmtest::RunResult r = run_program(h, 1);
    ASSERT_FALSE(r.ended) << r.error;
    ASSERT_GE(probes().size(), 2u);
    // Set it behind the scheduler's back (the frame may have ended inside a
    // turn) and look at the turns after.
    size_t seen = probes().size();
    mem_write8(kAllMatchesFlag, 1);
    h.run_frame();
    ASSERT_GT(probes().size(), seen + 2);
    for (size_t i = seen + 1; i < probes().size(); ++i) EXPECT_EQ(probes()[i].all_matches, 0) << i;
}

TEST_F(SchedulerTest, OpcodesPastTheTableStopAtTheTablesFirstByte) {
    for (uint8_t op : {0xD6, 0xE0, 0xFF}) {
        char text[32];
        std::snprintf(text, sizeof text, "raw $%02X\n", op);
        install_program(h, {{text}});
        vmtest::RunResult r = run_program(h);
        EXPECT_FALSE(r.ended);
        char expected[100];
        std::snprintf(expected, sizeof expected,
                      "The recompiled code was entered at $%06X, which is not an instruction start.",
                      kStatementTable);
        EXPECT_NE(r.error.find(expected), std::string::npos) << int(op) << ": " << r.error;
    }
}

}  // namespace
