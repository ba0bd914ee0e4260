// Event queues and object activation through whole programs: the ring of an
// 8-byte queue, posts that do not fit, refused posts and the ids that name no
// object, the event flags, activate, deactivate and deactivate_self.
#include "statements_test_util.h"

using sttest::field_b;
using sttest::field_w;
using sttest::probe_values;
using sttest::record_of;

namespace {

struct RingCase {
    const char* name;
    const char* text;                 // object 0's statements, posting to itself
    // An empty queue reads as 0xFFFF, so a list that ends in it shows that nothing was left.
    // Values from own_byte arrive sign-extended, which makes a flag byte of $82 read as 0xFF82.
    std::vector<uint16_t> reads;      // the probes' values
    // Signed byte offsets, not slot numbers. Eight ring bytes and 46 bytes of fixed fields put the
    // lowest slot at -(8 + 46) = -0x36, followed by -0x34, -0x32 and -0x30; the next word, at
    // -0x2E, already belongs to the fixed fields.
    int16_t read, write;              // the indices at the end
    bool pending;                     // bit 7 at the end
};

// Equal indices mean an empty queue, so one of the four slots has to stay free and three values
// are the most that fit. Posting three moves the write index from -0x36 to -0x30. In the wrapping
// row two values are posted and read, leaving both indices at -0x32; the next three go to -0x32,
// -0x30 and -0x36, and the write index ends at -0x34, which own_word shows as 0xFFCC.
TEST(StatementsEventsTest, TheRingOfAnEightByteQueue) {
    // The refuse and flush rows tell emptying from resetting. Two values bring the write index to
    // -0x32, and emptying leaves both indices there instead of at the start value -0x36. After
    // accept_events the next post therefore fills -0x32 and both indices finish at -0x30; a reset
    // would have ended at -0x34.
    const RingCase cases[] = {
        {"three values fit, read back in order, then -1",
         "post_event lit_byte 0 lit_byte 1 lit_byte 2 lit_byte 3\n"
         "set_spare_word next_event\nset_spare_word next_event\nset_spare_word next_event\n"
         "set_spare_word next_event\n",
         {1, 2, 3, 0xFFFF}, -0x30, -0x30, false},
        {"the slots: each value advances the write index by one word",
         "post_event lit_byte 0 lit_byte 1\nset_spare_word own_word -$1C\n"
         "post_event lit_byte 0 lit_byte 2\nset_spare_word own_word -$1C\n"
         "post_event lit_byte 0 lit_byte 3\nset_spare_word own_word -$1C\n",
         {0xFFCC, 0xFFCE, 0xFFD0}, -0x36, -0x30, true},
        {"four values in one post do not fit: the post is dropped whole",
         "post_event lit_byte 0 lit_byte 1 lit_byte 2 lit_byte 3 lit_byte 4\n"
         "set_spare_word next_event\n",
         {0xFFFF}, -0x36, -0x36, false},
        {"a post that does not fit keeps the values already queued",
         "post_event lit_byte 0 lit_byte 1 lit_byte 2\n"
         "post_event lit_byte 0 lit_byte 3 lit_byte 4\n"
         "set_spare_word next_event\nset_spare_word next_event\nset_spare_word next_event\n",
         {1, 2, 0xFFFF}, -0x32, -0x32, false},
        {"the indices wrap from the top slot to the lowest",
         "post_event lit_byte 0 lit_byte 1 lit_byte 2\n"
         "set_spare_word next_event\nset_spare_word next_event\n"
         "post_event lit_byte 0 lit_byte 3 lit_byte 4 lit_byte 5\n"
         "set_spare_word own_word -$1C\n"
         "set_spare_word next_event\nset_spare_word next_event\nset_spare_word next_event\n"
         "set_spare_word next_event\n",
         {1, 2, 0xFFCC, 3, 4, 5, 0xFFFF}, -0x34, -0x34, false},
        {"a posted -1 reads like an empty queue; reading clears the pending bit",
         "post_event lit_byte 0 lit_word -1\nset_spare_word next_event\nset_spare_word own_byte -$24\n",
         {0xFFFF, 0x0002}, -0x34, -0x34, false},
        {"the pending bit stays while values are left",
         "post_event lit_byte 0 lit_byte 1 lit_byte 2\nset_spare_word next_event\n"
         "set_spare_word own_byte -$24\n",
         {1, 0xFF82}, -0x34, -0x32, true},
        {"refuse_events empties the queue; accept_events brings nothing back",
         "post_event lit_byte 0 lit_byte 1 lit_byte 2\nrefuse_events\n"
         "post_event lit_byte 0 lit_byte 3\naccept_events\n"
         "set_spare_word next_event\npost_event lit_byte 0 lit_byte 4\nset_spare_word next_event\n",
         {0xFFFF, 4}, -0x30, -0x30, false},
        {"flush_events empties the queue and clears the pending bit",
         "post_event lit_byte 0 lit_byte 1 lit_byte 2\nflush_events\nset_spare_word own_byte -$24\n"
         "set_spare_word next_event\n",
         {0x0002, 0xFFFF}, -0x32, -0x32, false},
    };
    for (const RingCase& c : cases) {
        Harness h(Harness::Base::GameMap);
        sttest::prepare(h);
        vmtest::RunResult r = sttest::run(h, std::string(".event_queue_size 8\n") + c.text + "end\n");
        ASSERT_TRUE(r.ended) << c.name << " " << r.error;
        EXPECT_EQ(probe_values(), c.reads) << c.name;
        EXPECT_EQ(static_cast<int16_t>(field_w(0, kFieldEventRead)), c.read) << c.name;
        EXPECT_EQ(static_cast<int16_t>(field_w(0, kFieldEventWrite)), c.write) << c.name;
        // Bit 7 is tested alone, since the byte also holds bit 1 while the event script is off,
        // the state in which these programs run: $82 with values waiting, $02 without.
        EXPECT_EQ((field_b(0, kEventFlags) & 0x80) != 0, c.pending) << c.name;
    }
}

// Object 0 spawns R (script 5, id 6; queue size from the case) and posts to
// an id; the two values push onto the value stack, so a post that is refused
// still leaves them there.
struct RefusedCase {
    const char* name;
    const char* receiver;
    uint16_t queue_size;
    const char* before;   // statements of R before it yields
    // True for the first row alone, which proves that the same program does deliver when nothing
    // stands in the way; without it the refused rows could pass for an unrelated reason.
    bool stored;
};

TEST(StatementsEventsTest, RefusedPostsConsumeTheirOperandsAndWriteNothing) {
    // Ids go up in steps of 6, so .max_objects 4 allows 0, 6, 12 and 18. Object 0 and R take 0 and
    // 6, which leaves 12 valid but free, 24 = 4 * 6 as the first id past the end, and 7 between
    // two entries.
    const RefusedCase cases[] = {
        {"a live receiver takes the post", "lit_byte 6", 8, "", true},
        {"-1", "lit_word -1", 8, "", false},
        {"another negative id", "lit_word -6", 8, "", false},
        {"not a multiple of 6", "lit_byte 7", 8, "", false},
        {"a free entry", "lit_byte 12", 8, "", false},
        {"past the table (max_objects 4)", "lit_byte 24", 8, "", false},
        {"a receiver that refuses events", "lit_byte 6", 8, "refuse_events\n", false},
        {"a receiver without a ring", "lit_byte 6", 0, "", false},
        {"a receiver with an odd ring", "lit_byte 6", 7, "", false},
    };
    for (const RefusedCase& c : cases) {
        Harness h(Harness::Base::GameMap);
        sttest::prepare(h);
        // R has to stay alive without touching its queue, hence the endless yield loop; a read by
        // R would move the indices that are compared below. Its extra statements run in its first
        // turn, which object 0's yield grants before the post.
        h.write_game_file("R.CO", sttest::script_file_of(
            ".script_id 5\n.event_queue_size " + std::to_string(c.queue_size) + "\n" + c.before +
            "again: yield\n       jump_short again\n"));
        vmtest::RunResult r = sttest::run(h, std::string(
            ".max_objects 4\n"
            "       load_script 5 \"R.CO\"\n"
            "       spawn 5 own_word 20\n"
            "       yield\n"
            "       post_event ") + c.receiver + " (lit_word $1234 push) (lit_word $5678 push)\n"
            "       clear_collision_shape\n"
            "       end\n");
        ASSERT_TRUE(r.ended) << c.name << " " << r.error;
        ASSERT_EQ(vmtest::probes().size(), 1u) << c.name;
        const vmtest::Probe& p = vmtest::probes()[0];
        // Two words of two bytes each take the stack down by 4, in the refused rows as well. The
        // probe statement clear_collision_shape evaluates nothing, so it records the registers as
        // the post left them, with the second operand in D7.
        EXPECT_EQ(p.value_stack, kValueStackTop - 4) << c.name;   // both operands evaluated
        EXPECT_EQ(p.d7, 0x5678) << c.name;
        // For size 8 the write index starts at -(8 + 46) = -54 and a stored post moves it to -50.
        // With sizes 0 and 7 it starts at -46 and -53 and has to stay there.
        int16_t start = static_cast<int16_t>(-(c.queue_size + 46));
        EXPECT_EQ(static_cast<int16_t>(field_w(6, kFieldEventWrite)), c.stored ? start + 4 : start) << c.name;
        EXPECT_EQ((field_b(6, kEventFlags) & 0x80) != 0, c.stored) << c.name;
        // The fixed fields at the ring's top are untouched.
        EXPECT_EQ(field_w(6, kFixedFieldsStart), 0) << c.name;
        EXPECT_EQ(field_w(6, kFieldSpriteGroup), 6) << c.name;
        // The sender's own ring must not have moved either: a bad id must not fall back to object
        // 0. Its script names no queue size, which gives 16 bytes and a start of -62.
        EXPECT_EQ(field_w(0, kFieldEventWrite), static_cast<uint16_t>(-(16 + 46))) << c.name;
    }
}

TEST(StatementsEventsTest, ANewObjectQueuesEventsButRunsItsEventScriptOnlyAfterEventScriptOn) {
    Harness h(Harness::Base::GameMap);
    sttest::prepare(h);
    h.write_game_file("R.CO", sttest::script_file_of(
        ".script_id 5\n"
        "       yield\n"
        "       yield\n"
        "       event_script_on\n"
        "again: yield\n"
        "       jump_short again\n"
        ".event\n"
        "       set_spare_word next_event\n"
        "       return\n"));
    vmtest::RunResult r = sttest::run(h,
        "       load_script 5 \"R.CO\"\n"
        "       spawn 5 own_word 20\n"
        "       post_event lit_byte 6 lit_byte 7\n"
        "       yield\n"
        "       clear_collision_shape\n"
        "       yield\n"
        "       clear_collision_shape\n"
        "       yield\n"
        "       clear_collision_shape\n"
        "       yield\n"
        "       clear_collision_shape\n"
        "       end\n");
    ASSERT_TRUE(r.ended) << r.error;
    // Passes 1 to 3: the value waits (R's main run turns the event script on
    // in pass 3); pass 4: R's event run reads it.
    const auto& p = vmtest::probes();
    ASSERT_EQ(p.size(), 5u) << sttest::listing();
    // Index 3 is missing because that probe comes from R's event run, which follows object 0's
    // probe within the fourth pass; the two therefore carry the same frame number, 3.
    for (int i : {0, 1, 2, 4}) EXPECT_EQ(p[i].object_id, 0u) << i;
    EXPECT_EQ(p[2].frames, 3);
    EXPECT_EQ(p[3].object_id, 6u);
    EXPECT_EQ(p[3].d7, 7);
    EXPECT_EQ(p[3].frames, 3);
    EXPECT_EQ(field_b(6, kEventFlags) & 0x80, 0);
}

// ---- Activation ---------------------------------------------------------------------
struct ActivateCase {
    const char* statement;
    uint8_t state;   // R's main_state at the end
};

TEST(StatementsEventsTest, ActivateAndDeactivateOfIdsThatNameNoLiveObjectDoNothing) {
    // The first row names R itself and is the one that brings main_state to 0. The others expect
    // the 1 that R has after its first turn, so a deactivate that rounded id 7 down to 6 would
    // show up as a 0.
    const ActivateCase cases[] = {
        {"deactivate lit_byte 6", 0},  {"deactivate lit_word -1", 1}, {"deactivate lit_byte 7", 1},
        {"deactivate lit_byte 12", 1}, {"deactivate lit_byte 24", 1}, {"deactivate lit_word -6", 1},
        {"activate lit_byte 13", 1},
    };
    for (const ActivateCase& c : cases) {
        Harness h(Harness::Base::GameMap);
        sttest::prepare(h);
        h.write_game_file("R.CO", sttest::script_file_of(".script_id 5\nagain: yield\n jump_short again\n"));
        vmtest::RunResult r = sttest::run(h, std::string(
            ".max_objects 4\n"
            "       load_script 5 \"R.CO\"\n"
            "       spawn 5 own_word 20\n"
            "       yield\n"
            "       ") + c.statement + "\n"
            "       end\n");
        ASSERT_TRUE(r.ended) << c.statement << " " << r.error;
        EXPECT_EQ(field_b(6, kMainState), c.state) << c.statement;
        EXPECT_EQ(mem_read16(res::kObjectCount), 2) << c.statement;
        EXPECT_EQ(field_b(0, kMainState), 1) << c.statement;
    }
}

TEST(StatementsEventsTest, ActivateTurnsAPendingStartIntoOneAndRestartsAStoppedObject) {
    Harness h(Harness::Base::GameMap);
    sttest::prepare(h);
    h.write_game_file("R.CO", sttest::script_file_of(
        ".script_id 5\n"
        "       set_spare_word lit_byte 1\n"
        "       deactivate_self\n"
        "       set_spare_word lit_byte 2\n"   // after the activate
        "again: yield\n"
        "       jump_short again\n"
        ".post\n"
        "       set_spare_word lit_byte 20\n"
        "       return\n"));
    // Object 0 has to activate itself again before it yields. With main_state left at 0 its main
    // script would not run in the fourth pass, and the end that finishes the program would not be
    // reached.
    vmtest::RunResult r = sttest::run(h,
        "       load_script 5 \"R.CO\"\n"
        "       spawn 5 own_word 20\n"
        "       activate lit_byte 6\n"
        "       set_spare_word other_byte 20 -4\n"   // $FF became 1
        "       yield\n"
        "       yield\n"
        "       activate own_word 20\n"
        "       deactivate lit_byte 0\n"                       // its own id: the run goes on
        "       set_spare_word own_byte -4\n"
        "       activate lit_byte 0\n"
        "       yield\n"
        "       end\n");
    ASSERT_TRUE(r.ended) << r.error << sttest::listing();
    // Pass 1: 0 (1), R: main 1, ends at deactivate_self, post 20. Pass 2: R
    // stopped. Pass 3: 0 activates R and goes on with main_state 0 for a
    // moment; R's main script goes on after deactivate_self (2).
    EXPECT_EQ(probe_values(), (std::vector<uint16_t>{1, 1, 20, 0, 2, 20}));
    EXPECT_EQ(field_b(6, kMainState), 1);
}

TEST(StatementsEventsTest, DeactivateSelfEndsOnlyAMainRun) {
    Harness h(Harness::Base::GameMap);
    sttest::prepare(h);
    // The end sits in the event script because the main script is stopped by then. Turn 1 posts,
    // yields and records 30 in the post run; turn 2 starts with the event run, which stops the
    // main script, reads the 1 and ends the program before another post run.
    vmtest::RunResult r = sttest::run(h,
        ".event_queue_size 8\n"
        "       event_script_on\n"
        "       post_event lit_byte 0 lit_byte 1\n"
        "       yield\n"
        "       set_spare_word lit_byte 99\n"    // never: the event run stopped the main script
        "       end\n"
        ".event\n"
        "       deactivate_self\n"
        "       set_spare_word next_event\n"     // the event run goes on
        "       end\n"
        ".post\n"
        "       set_spare_word lit_byte 30\n"
        "       return\n");
    ASSERT_TRUE(r.ended) << r.error;
    EXPECT_EQ(probe_values(), (std::vector<uint16_t>{30, 1}));
}

TEST(StatementsEventsTest, DeactivateSelfInAPostRunStopsTheMainScriptFromTheNextTurn) {
    Harness h(Harness::Base::GameMap);
    sttest::prepare(h);
    h.write_game_file("R.CO", sttest::script_file_of(
        ".script_id 5\n"
        "again: set_spare_word lit_byte 1\n"
        "       yield\n"
        "       jump_short again\n"
        ".post\n"
        "       deactivate_self\n"
        "       set_spare_word lit_byte 2\n"   // the post run goes on
        "       return\n"));
    // The second yield gives R another turn. Were its main script still on, that turn would add a
    // further 1 to the values checked below.
    vmtest::RunResult r = sttest::run(h,
        "       load_script 5 \"R.CO\"\n"
        "       spawn 5 own_word 20\n"
        "       yield\n"
        "       yield\n"
        "       end\n");
    ASSERT_TRUE(r.ended) << r.error;
    EXPECT_EQ(probe_values(), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(field_b(6, kMainState), 0);
}

}  // namespace
