// Control flow: displacement widths, calls and returns, conditional jumps,
// counted loops, divert and resume, through single statements and whole
// programs.
#include "statements_test_util.h"

using sttest::probe_values;
using sttest::StatementRig;

namespace {

// ---- Displacements ----------------------------------------------------------------
struct JumpCase {
    // The suffix gives the length: one opcode byte plus a displacement of 1 byte for short, 2 for
    // near and 3 for far, so 2, 3 or 4 bytes in total.
    const char* statement;
    uint16_t d7, d6;
    // A displacement counts from the end of the statement. When the jump is taken, the result is
    // length plus displacement, as in jump_near $7FFF: 3 + 0x7FFF = 0x8002. Otherwise it is the
    // length alone, so jump_if_zero_far 50 with D7 = 1 gives 4.
    int32_t expected;   // A3 after it, from the statement's first byte
};

TEST(StatementsFlowTest, DisplacementWidthsAndSkipsOfJumpsNotTaken) {
    const JumpCase cases[] = {
        // Displacement 0 continues with what follows; -2, -3, -4 land on the opcode.
        {"jump_short 0", 0, 0, 2},            {"jump_near 0", 0, 0, 3},
        {"jump_far 0", 0, 0, 4},              {"jump_short -2", 0, 0, 0},
        {"jump_near -3", 0, 0, 0},            {"jump_far -4", 0, 0, 0},
        {"jump_short 127", 0, 0, 129},        {"jump_short -128", 0, 0, -126},
        {"jump_near $7FFF", 0, 0, 0x8002},    {"jump_far -$10000", 0, 0, 4 - 0x10000},
        {"jump_far $7FFFF", 0, 0, 4 + 0x7FFFF},
        // Not taken: exactly the displacement is skipped.
        {"jump_if_zero_short 50", 1, 0, 2},   {"jump_if_zero_near 50", 1, 0, 3},
        {"jump_if_zero_far 50", 1, 0, 4},     {"jump_if_nonzero_short 50", 0, 0, 2},
        {"jump_if_nonzero_near 50", 0, 0, 3}, {"jump_if_nonzero_far 50", 0, 0, 4},
        {"jump_if_equal_short 50", 1, 2, 2},  {"jump_if_equal_near 50", 1, 2, 3},
        {"jump_if_equal_far 50", 1, 2, 4},    {"jump_if_unequal_short 50", 5, 5, 2},
        {"jump_if_unequal_near 50", 5, 5, 3}, {"jump_if_unequal_far 50", 5, 5, 4},
        // Taken.
        {"jump_if_zero_short 50", 0, 9, 52},  {"jump_if_zero_far -4", 0, 9, 0},
        {"jump_if_nonzero_near 50", 7, 0, 53}, {"jump_if_equal_short -2", 3, 3, 0},
        {"jump_if_unequal_far 50", 3, 4, 54},
    };
    for (const JumpCase& c : cases) {
        StatementRig rig;
        cpu.d[7] = c.d7;
        cpu.d[6] = c.d6;
        ASSERT_TRUE(rig.run(c.statement)) << c.statement << "\n" << rig.h.error();
        EXPECT_EQ(cpu.a[3], rig.start + c.expected) << c.statement;
        EXPECT_EQ(cpu.d[7] & 0xFFFF, c.d7) << c.statement;   // the values stay
        EXPECT_EQ(cpu.d[6] & 0xFFFF, c.d6) << c.statement;
        EXPECT_EQ(cpu.a[7], rig.a7_before + 4) << c.statement;   // returned to the dispatch loop
    }
}

TEST(StatementsFlowTest, EqualityComparesLowWordsOnly) {
    // D6 and D7 differ as long words but share the low word 5, so the jump is taken: 2 + 20 = 22.
    // In the second run D7 is nonzero as a long word with a low word of 0, and the zero test jumps
    // too: 3 + 20 = 23. A comparison of full registers would leave A3 at 2 and 3.
    StatementRig rig;
    cpu.d[6] = 0x00010005;
    cpu.d[7] = 0x00000005;
    ASSERT_TRUE(rig.run("jump_if_equal_short 20"));
    EXPECT_EQ(cpu.a[3], rig.start + 22);
    cpu.d[7] = 0xFFFF0000;
    ASSERT_TRUE(rig.run("jump_if_zero_near 20"));
    EXPECT_EQ(cpu.a[3], rig.start + 23);
}

TEST(StatementsFlowTest, CallsPushTheAddressAfterTheDisplacement) {
    for (const char* call : {"call_short 10", "call_near 10", "call_far 10"}) {
        StatementRig rig;
        ASSERT_TRUE(rig.run(call)) << call;
        // A call goes where a taken jump would go, and also stores the address behind its
        // displacement for the return. The stack grows downwards: D4 is a signed word offset from
        // A6, lowered by 4 for one 32-bit address, which then lies at A6 plus the new D4.
        uint32_t after = rig.code_end;
        EXPECT_EQ(cpu.a[3], after + 10) << call;
        EXPECT_EQ(static_cast<int16_t>(cpu.d[4]), StatementRig::kStackBase - 4) << call;
        EXPECT_EQ(mem_read32(cpu.a[6] + StatementRig::kStackBase - 4), after) << call;
    }
}

// ---- Return, and order of the runs ------------------------------------------------------
TEST(StatementsFlowTest, ReturnsEndAnEventOrPostRunOnlyAtItsOwnLevel) {
    Harness h(Harness::Base::GameMap);
    sttest::prepare(h);
    // The main, post and event runs each call a subroutine of their own. A return inside it goes
    // back to the caller; the next return of the post or event script, with no call open, ends
    // that run, so neither 99 may be recorded. The program ends in turn 2's main run, before
    // another post run, which is why 30 and 31 appear once.
    vmtest::RunResult r = sttest::run(h,
        ".event_queue_size 8\n"
        "main:  event_script_on\n"
        "       post_event lit_byte 0 lit_byte 1\n"
        "       set_spare_word lit_byte 10\n"
        "       call_short sub\n"
        "       set_spare_word lit_byte 12\n"   // the main run's return went back here
        "       yield\n"
        "       end\n"
        "sub:   set_spare_word lit_byte 11\n"
        "       return\n"
        ".post\n"
        "       call_short psub\n"
        "       set_spare_word lit_byte 31\n"
        "       return\n"
        "       set_spare_word lit_byte 99\n"   // never: the return ended the run
        "psub:  set_spare_word lit_byte 30\n"
        "       return\n"
        ".event\n"
        "       eval next_event\n"
        "       call_short esub\n"
        "       set_spare_word lit_byte 21\n"
        "       return\n"
        "       set_spare_word lit_byte 99\n"
        "esub:  set_spare_word lit_byte 20\n"
        "       return\n");
    ASSERT_TRUE(r.ended) << r.error << sttest::listing();
    // Turn 1: main, post. Turn 2: event (the post of turn 1), then main ends the program.
    EXPECT_EQ(probe_values(), (std::vector<uint16_t>{10, 11, 12, 30, 31, 20, 21}));
}

TEST(StatementsFlowTest, EventMainAndPostRunsShareTheValueStackWithinATurn) {
    Harness h(Harness::Base::GameMap);
    sttest::prepare(h);
    vmtest::RunResult r = sttest::run(h,
        ".event_queue_size 8\n"
        "       event_script_on\n"
        "       post_event lit_byte 0 lit_byte 1\n"
        "       yield\n"
        "       set_spare_word (pop)\n"           // the event run's word
        "       set_spare_word (lit_byte 22 push)\n"
        "       end\n"
        ".post\n"
        "       set_spare_word (pop)\n"           // the main run's word
        "       return\n"
        ".event\n"
        "       eval next_event\n"
        "       set_spare_word (lit_byte 11 push)\n"
        "       return\n");
    ASSERT_TRUE(r.ended) << r.error << sttest::listing();
    const auto& p = vmtest::probes();
    // Turn 1: the post run pops an empty stack. Turn 2: event pushes 11, main
    // pops it, pushes 22, and ends the program.
    ASSERT_EQ(p.size(), 4u);
    // Probe 0 goes unchecked, as it comes from the post run that popped an empty stack. Probe 1
    // still finds the pointer just one word below the top, so that pop had no effect on turn 2:
    // the pointer starts at the top again with the turn.
    EXPECT_EQ(p[1].d7, 11);
    EXPECT_EQ(p[1].value_stack, kValueStackTop - 2);
    EXPECT_EQ(p[2].d6, 11);
    // The pop brings the pointer back to exactly the top because the main run continues on the
    // event run's stack; starting afresh, it would have ended two bytes above it.
    EXPECT_EQ(p[2].value_stack, kValueStackTop);
    EXPECT_EQ(p[3].value_stack, kValueStackTop - 2);
    EXPECT_EQ(p[1].frames, p[3].frames);
}

// ---- Loops -------------------------------------------------------------------------
struct LoopCase {
    const char* loop;      // the loop statement, its label 'body' and target
    const char* set_up;    // the counter's first value
    uint16_t runs;         // the body's runs, low word
    uint16_t carries;      // times the run count passed 65,535
};

TEST(StatementsFlowTest, LoopCountsOfWordAndByteCounters) {
    // The loop statement lowers its counter first and tests it afterwards, so the body runs at
    // least once. From 3 it runs three times; from 0 the counter first wraps, to 255 as a byte or
    // 65,535 as a word, which gives 256 or 65,536 runs.
    const LoopCase cases[] = {
        {"loop_short body own_word 16", "assign lit_byte 3 own_word 16", 3, 0},
        {"loop_near body own_word 16", "assign lit_byte 3 own_word 16", 3, 0},
        {"loop_far body own_byte 16", "assign lit_byte 3 own_byte 16", 3, 0},
        {"loop_short body own_byte 16", "assign lit_byte 0 own_byte 16", 256, 0},
        {"loop_near body own_word 16", "assign lit_byte 0 own_word 16", 0, 1},   // 65,536 runs
        {"loop_short body own_word 16", "assign lit_byte 1 own_word 16", 1, 0},
    };
    for (const LoopCase& c : cases) {
        Harness h(Harness::Base::GameMap);
        sttest::prepare(h);
        // The body counts its own runs in word 18 and adds 1 to word 20 whenever word 18 has
        // wrapped to 0, so 65,536 runs read as 0 and 1. Nothing sets these two beforehand; the
        // expected counts rely on variables that start at zero.
        std::string text = std::string(".vars_size 64\n") + c.set_up + "\n" +
                           "body:  add_assign lit_byte 1 own_word 18\n"
                           "       eval own_word 18\n"
                           "       jump_if_nonzero_short same\n"
                           "       add_assign lit_byte 1 own_word 20\n"
                           "same:  " + c.loop + "\n"
                           "       set_spare_word own_word 18\n"
                           "       set_spare_word own_word 20\n"
                           "       set_spare_word own_word 16\n"
                           "       end\n";
        vmtest::RunResult r = sttest::run(h, text, 4000);
        ASSERT_TRUE(r.ended) << c.loop << " " << r.error;
        // The final 0 is the spent counter. It is read as a word in the byte rows too, where byte
        // 16 is the upper half, so a loop that changed the neighbouring byte 17 would show here.
        EXPECT_EQ(probe_values(), (std::vector<uint16_t>{c.runs, c.carries, 0})) << c.loop << " " << c.set_up;
    }
}

// ---- Divert and resume -------------------------------------------------------------
struct DivertCase {
    const char* name;
    const char* text;
    std::vector<uint16_t> probes;
};

// Object 0's event script runs once, at the second turn, after the main
// script posted to itself and stopped or yielded; marks 1-9 come from main
// script code, 20-29 from the event or post script.
TEST(StatementsFlowTest, DivertAndResumeStateTable) {
    // A divert remembers where the main script was, and while one is pending a second divert
    // changes the block but keeps that place. In the second row b1 records 1, calls sub and
    // diverts to b2; the resume there goes behind the first divert, to the mark 9, and the call
    // made inside b1 is forgotten. With two diverts in one event run b1 never starts, hence 1, 3,
    // 4.
    const DivertCase cases[] = {
        {"main run, none pending: the block is called, resume goes back",
         "       set_spare_word lit_byte 1\n"
         "       divert_short block\n"
         "       set_spare_word lit_byte 3\n"
         "       end\n"
         "block: set_spare_word lit_byte 2\n"
         "       resume\n",
         {1, 2, 3}},
        {"main run, pending: the second divert replaces the block and drops its calls",
         "       divert_near b1\n"
         "       set_spare_word lit_byte 9\n"
         "       end\n"
         "b1:    set_spare_word lit_byte 1\n"
         "       call_short sub\n"
         "sub:   divert_far b2\n"
         "b2:    set_spare_word lit_byte 2\n"
         "       resume\n",
         {1, 2, 9}},
        {"main run: a return at the block's level ends the block like resume",
         "       divert_short block\n"
         "       set_spare_word lit_byte 3\n"
         "       end\n"
         "block: set_spare_word lit_byte 2\n"
         "       return\n",
         {2, 3}},
        {"event run on a stopped object: the main script runs the block in the same turn",
         ".event_queue_size 8\n"
         "       event_script_on\n"
         "       post_event lit_byte 0 lit_byte 5\n"
         "       set_spare_word lit_byte 1\n"
         "       deactivate_self\n"
         "       set_spare_word lit_byte 4\n"
         "       end\n"
         "block: set_spare_word lit_byte 3\n"
         "       resume\n"
         ".event\n"
         "       eval next_event\n"
         "       divert_short block\n"
         "       set_spare_word lit_byte 20\n"
         "       return\n",
         {1, 20, 3, 4}},
        {"event run, two diverts before resume: the second block, then the first place",
         ".event_queue_size 8\n"
         "       event_script_on\n"
         "       post_event lit_byte 0 lit_byte 5\n"
         "       set_spare_word lit_byte 1\n"
         "       yield\n"
         "       set_spare_word lit_byte 4\n"
         "       end\n"
         "b1:    set_spare_word lit_byte 2\n"
         "       resume\n"
         "b2:    set_spare_word lit_byte 3\n"
         "       resume\n"
         ".event\n"
         "       eval next_event\n"
         "       divert_short b1\n"
         "       divert_near b2\n"
         "       return\n",
         {1, 3, 4}},
        {"event run, pending: resume cancels the block and the event script goes on",
         ".event_queue_size 8\n"
         "       event_script_on\n"
         "       divert_short block\n"          // main run: pending from here
         "       set_spare_word lit_byte 3\n"
         "       end\n"
         "block: set_spare_word lit_byte 1\n"
         "       post_event lit_byte 0 lit_byte 5\n"
         "       yield\n"
         "       set_spare_word lit_byte 9\n"  // the block is abandoned
         "       end\n"
         ".event\n"
         "       eval next_event\n"
         "       resume\n"
         "       set_spare_word lit_byte 20\n"
         "       return\n",
         {1, 20, 3}},
        {"event run, none pending: resume is a return and ends the run",
         ".event_queue_size 8\n"
         "       event_script_on\n"
         "       post_event lit_byte 0 lit_byte 5\n"
         "       set_spare_word lit_byte 1\n"
         "       yield\n"
         "       set_spare_word lit_byte 2\n"
         "       end\n"
         ".event\n"
         "       eval next_event\n"
         "       resume\n"
         "       set_spare_word lit_byte 29\n",
         {1, 2}},
        {"post run: main_state 1, the block at the next main run",
         "       set_spare_word lit_byte 1\n"
         "       deactivate_self\n"
         "       set_spare_word lit_byte 3\n"
         "       end\n"
         "block: set_spare_word lit_byte 2\n"
         "       resume\n"
         ".post\n"
         "       eval own_byte -4\n"              // main_state: 0 once deactivated
         "       jump_if_nonzero_short out\n"
         "       divert_short block\n"
         "       set_spare_word lit_byte 20\n"
         "out:   return\n",
         {1, 20, 2, 3}},
    };
    // The last row shows a divert restarting a stopped main script. Turn 1 records 1 and stops;
    // the post run finds main_state 0, diverts and records 20. Turn 2 runs the block (2), and its
    // resume goes on behind deactivate_self (3).
    for (const DivertCase& c : cases) {
        Harness h(Harness::Base::GameMap);
        sttest::prepare(h);
        vmtest::RunResult r = sttest::run(h, c.text, 20);
        EXPECT_TRUE(r.ended) << c.name << " " << r.error;
        EXPECT_EQ(probe_values(), c.probes) << c.name;
        // Zero means that no divert is pending. A resume in the block, a return at the block's
        // level and the cancelling resume of an event run have to clear the slot, since a later
        // divert would otherwise be taken for a second one.
        EXPECT_EQ(sttest::field_w(0, kFieldDivertSlot), 0) << c.name;
    }
}

TEST(StatementsFlowTest, AnEventRunDivertRunsTheBlockInTheSameTurnAndKeepsTheSlot) {
    Harness h(Harness::Base::GameMap);
    sttest::prepare(h);
    // Turn 1 posts and stops without a mark, so both probes fall into turn 2: the event run's
    // first, then the block's, in the main run that the divert switched back on. Resume then leads
    // behind deactivate_self, where end finishes the program.
    vmtest::RunResult r = sttest::run(h,
        ".event_queue_size 8\n"
        "       event_script_on\n"
        "       post_event lit_byte 0 lit_byte 5\n"
        "       deactivate_self\n"
        "       end\n"
        "block: clear_collision_shape\n"
        "       resume\n"
        ".event\n"
        "       eval next_event\n"
        "       divert_short block\n"
        "       clear_collision_shape\n"
        "       return\n");
    ASSERT_TRUE(r.ended) << r.error;
    const auto& p = vmtest::probes();
    ASSERT_EQ(p.size(), 2u);
    // The stack starts right below the ring: 8 ring bytes and 46 bytes of fixed fields make -54.
    const int16_t base = -(8 + 46);
    // The event run's own D4 stays; the block starts on the stack cut below the slot.
    EXPECT_EQ(static_cast<int16_t>(p[0].stack_index), base);
    EXPECT_EQ(p[0].main_phase, 0);
    // The place to go back to takes four bytes at the stack's start, so the block begins at -58
    // and its own calls would be stored below that, where they cannot overwrite the address that
    // resume needs.
    EXPECT_EQ(static_cast<int16_t>(p[1].stack_index), base - 4);
    EXPECT_EQ(p[1].main_phase, 1);
    EXPECT_EQ(p[0].frames, p[1].frames);
}

}  // namespace
