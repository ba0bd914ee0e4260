// Object and script statements through whole programs: spawn and its fields,
// kills (of the running object and of others), end, load by id (plain,
// packed, a main file) and unload with the running object's return addresses.
#include "statements_test_util.h"

using sttest::field_b;
using sttest::field_w;
using sttest::probe_values;
using sttest::record_of;

namespace {

// The script probes its own object id once and then yields forever. The endless loop keeps the
// object alive, so a test can still read its record after object 0 has ended the program.
constexpr const char* kRoom5 =
    ".script_id 5\n"
    "       set_spare_word own_word $FFF2\n"    // its object_id
    "again: yield\n"
    "       jump_short again\n";

// Object 0 fills its own record with telling values, spawns a copy and yields. The test then
// compares the record of object 6 field by field. Place, room, velocity, view and header bytes
// come over from the creator. Direction, tag and the mirrored flag start at 0 even though the
// creator's are set to nonzero values first, so a copy of too many bytes would show.
TEST(StatementsObjectsTest, SpawnCopiesTheCreatorsPlaceAndRunsInTheSamePass) {
    Harness h(Harness::Base::GameMap);
    sttest::prepare(h);
    h.write_game_file("ROOM.CO", sttest::script_file_of(kRoom5));
    vmtest::RunResult r = sttest::run(h,
        ".vars_size 64\n"
        "       load_script 5 \"ROOM.XO\"\n"            // the letter after the last '.' becomes C
        "       assign lit_word 100 own_word 0\n"
        "       assign lit_word 200 own_word 2\n"
        "       assign lit_word -1 own_word 4\n"
        "       set_bytes 6 0 7 4 1 2 $FD 5\n"      // room 7, direction 4, velocity 1 2 -3, tag 5
        "       set_bytes -3 1\n"                   // mirrored
        "       set_bytes -$16 0 40\n"              // current_view 40
        "       set_bytes -$22 $AB $CD\n"           // header bytes
        "       spawn 9 own_word 20\n"              // not loaded
        "       set_spare_word own_word 20\n"
        "       spawn 5 own_word 22\n"
        "       set_spare_word own_word 22\n"
        "       yield\n"
        "       clear_collision_shape\n"
        "       end\n");
    ASSERT_TRUE(r.ended) << r.error << sttest::listing();
    const auto& p = vmtest::probes();
    // The probes are the result of the failed spawn, the id from the good one, the new object's
    // own id, and the clear_collision_shape after the yield. A spawn of a script that is not
    // loaded stores $FFFF and lets the program go on.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].d7, 0xFFFF);
    EXPECT_EQ(p[1].d7, 6);
    EXPECT_EQ(p[2].d7, 6);                 // the new object, in the same pass
    EXPECT_EQ(p[2].frames, 0);
    EXPECT_EQ(p[3].frames, 1);
    EXPECT_EQ(field_w(6, 0), 100);
    EXPECT_EQ(field_w(6, 2), 200);
    EXPECT_EQ(field_w(6, 4), 0xFFFF);
    EXPECT_EQ(field_w(6, 6), 7);
    EXPECT_EQ(field_b(6, 8), 0);           // direction_index from creation
    EXPECT_EQ(field_b(6, 9), 1);
    EXPECT_EQ(field_b(6, 10), 2);
    // The creator's -3 is the byte $FD. With the 1 and 2 before it, this shows that all three
    // velocity bytes are copied, while the direction just below them and the tag just above them
    // are not.
    EXPECT_EQ(field_b(6, 11), 0xFD);
    EXPECT_EQ(field_b(6, 12), 0);          // object_tag
    EXPECT_EQ(field_b(6, -3), 0);          // not mirrored
    EXPECT_EQ(field_w(6, kFieldCurrentView), 40);
    EXPECT_EQ(field_w(6, kFieldHeaderBytes), 0xABCD);
    // The parent is the creator, object 0, while the sprite group is the new object's own id and
    // not a copy of the creator's.
    EXPECT_EQ(field_w(6, kFieldParentId), 0);
    EXPECT_EQ(field_w(6, kFieldSpriteGroup), 6);
    EXPECT_EQ(field_b(6, kMainState), 1);
    // A plain spawn leaves no offset in query_point. The hotspot test below finds its offset
    // there.
    EXPECT_EQ(mem_read16(kQueryPoint), 0);
}

// Shape 3 of object 0's script is the point (12, 2, -1): its hotspot.
TEST(StatementsObjectsTest, SpawnAtAHotspotMovesTheNewObjectByTheOffset) {
    Harness h(Harness::Base::GameMap);
    sttest::prepare(h);
    // A stored point is two leading bytes and then x, y and z as big-endian words, so a z of -1
    // becomes $FF $FF.
    auto point = [](int16_t x, int16_t y, int16_t z) {
        return bytecode::Bytes{2, 0, uint8_t(x >> 8), uint8_t(x), uint8_t(y >> 8), uint8_t(y), uint8_t(z >> 8), uint8_t(z)};
    };
    h.write_game_file("ROOM.CO", sttest::script_file_of(kRoom5));
    // The shapes are counted from 0, so index 3 takes the fourth point. The three before it are
    // decoys: picking one of them would give an x of 11, 15 or 17 instead of 22.
    h.write_game_file("MAIN.CO", sttest::main_file_of("       load_script 5 \"ROOM.CO\"\n"
                                                      "       assign lit_word 10 own_word 0\n"
                                                      "       assign lit_word 20 own_word 2\n"
                                                      "       spawn_at_hotspot lit_byte 3 5 own_word 20\n"
                                                      "       end\n",
                                                      {point(1, 1, 1), point(5, 5, 5), point(7, 7, 7), point(12, 2, -1)}));
    // The main file is written by hand because sttest::run has no way to pass collision shapes.
    vmtest::RunResult r = vmtest::run_program(h, 50);
    ASSERT_TRUE(r.ended) << r.error << sttest::listing();
    EXPECT_EQ(field_w(0, 20), 6);
    // The creator's place plus the hotspot: 10 + 12 = 22, 20 + 2 = 22, and 0 - 1 = $FFFF for the z
    // that the program never set.
    EXPECT_EQ(field_w(6, 0), 22);
    EXPECT_EQ(field_w(6, 2), 22);
    EXPECT_EQ(field_w(6, 4), 0xFFFF);
    // The offset is left in query_point.
    EXPECT_EQ(mem_read16(kQueryPoint), 12);
    EXPECT_EQ(mem_read16(kQueryPoint + 2), 2);
    EXPECT_EQ(mem_read16(kQueryPoint + 4), 0xFFFF);
}

// Object 0 spawns P (script 5, id 6), then Q (script 6, id 12): the list is
// 0, Q, P and the pool 0, P, Q.
TEST(StatementsObjectsTest, ASelfKillEndsTheTurnAndTheRoundGoesOn) {
    // Q runs first, probes 1 and kills itself, and P still gets its turn in that pass with 2. In
    // the next pass object 0 probes 3, then P probes 4 and ends, and in the third pass object 0
    // probes 5. The order shows that the round keeps its place in the list when the running object
    // is removed, by kill as well as by end.
    Harness h(Harness::Base::GameMap);
    sttest::prepare(h);
    // The 97 after the end would be probed only if the removed object's script ran on.
    h.write_game_file("P.CO", sttest::script_file_of(
        ".script_id 5\n"
        "       set_spare_word lit_byte 2\n"
        "       yield\n"
        "       set_spare_word lit_byte 4\n"
        "       end\n"                              // removes P
        "       set_spare_word lit_byte 97\n"));
    // Two ways of running on after the kill are covered: 99 stands for the rest of the main run
    // and 98 for the post script of the same turn.
    h.write_game_file("Q.CO", sttest::script_file_of(
        ".script_id 6\n"
        "       set_spare_word lit_byte 1\n"
        "       kill own_word $FFF2\n"              // its own id
        "       set_spare_word lit_byte 99\n"
        ".post\n"
        "       set_spare_word lit_byte 98\n"
        "       return\n"));
    vmtest::RunResult r = sttest::run(h,
        "       load_script 5 \"P.CO\"\n"
        "       load_script 6 \"Q.CO\"\n"
        "       spawn 5 own_word 20\n"
        "       spawn 6 own_word 22\n"
        "       yield\n"
        "       set_spare_word lit_byte 3\n"
        "       yield\n"
        "       set_spare_word lit_byte 5\n"
        "       end\n");
    ASSERT_TRUE(r.ended) << r.error << sttest::listing();
    EXPECT_EQ(probe_values(), (std::vector<uint16_t>{1, 2, 3, 4, 5}));
    const auto& p = vmtest::probes();
    EXPECT_EQ(p[1].frames, 0);   // P followed Q in the same pass
    EXPECT_EQ(p[3].frames, 1);
    EXPECT_EQ(record_of(6), 0u);
    EXPECT_EQ(record_of(12), 0u);
    // Only object 0 is left in the count: P and Q were both taken out, and the end in object 0
    // stopped the program without lowering it.
    EXPECT_EQ(mem_read16(res::kObjectCount), 1);
    // Object 0 ended the program at the exit stub.
    EXPECT_EQ(cpu.a[7], 0x1FFFECu + 4);
}

// Removing P closes the gap in the pool, so Q's record moves down while Q is running. The kill
// must leave the running object with the new address. With the old one the add would go to the
// place Q has left, and the live record would keep 11 instead of 11 + 44 = 55. Q comes before P in
// the list, so P is killed before its first turn.
TEST(StatementsObjectsTest, AfterKillingAnObjectBelowItTheRunningObjectUsesItsMovedRecord) {
    Harness h(Harness::Base::GameMap);
    sttest::prepare(h);
    h.write_game_file("P.CO", sttest::script_file_of(".script_id 5\nagain: yield\n jump_short again\n"));
    h.write_game_file("Q.CO", sttest::script_file_of(
        ".script_id 6\n"
        "       assign lit_byte 11 own_word 20\n"
        "       kill lit_byte 6\n"                 // P: its block lies below Q's
        "       add_assign lit_byte 44 own_word 20\n"
        "       clear_collision_shape\n"
        "again: yield\n"
        "       jump_short again\n"));
    vmtest::RunResult r = sttest::run(h,
        "       load_script 5 \"P.CO\"\n"
        "       load_script 6 \"Q.CO\"\n"
        "       spawn 5 own_word 20\n"
        "       spawn 6 own_word 22\n"
        "       yield\n"
        "       end\n");
    ASSERT_TRUE(r.ended) << r.error << sttest::listing();
    ASSERT_EQ(vmtest::probes().size(), 1u);
    EXPECT_EQ(record_of(6), 0u);
    // record_of reads the object table after the run, so this compares the record address the
    // script was using with the one the table names.
    EXPECT_EQ(vmtest::probes()[0].record, record_of(12));
    EXPECT_EQ(field_w(12, 20), 55);
}

// One operand for kill and what should become of object 6.
struct IdCase {
    // Operand text, put into the program as it stands, so it must name its own item type.
    const char* id;
    // True when object 6 should be gone afterwards, which also lowers the object count from 2 to
    // 1.
    bool killed;
};

// Each bad id fails for its own reason: -1 and -6 are negative, 7 and 3 are no multiples of 6, and
// 12 is a proper id whose entry is free. 24 is the first id past a table of 4 entries (4 * 6), 600
// lies far past it, and 0 is object 0, which kill leaves alone. The first case is the control that
// shows a good id does work.
TEST(StatementsObjectsTest, KillOfIdsThatNameNoLiveObjectDoesNothing) {
    // max_objects 4: ids 0, 6, 12, 18. P is 6; 12 and 18 are free.
    const IdCase cases[] = {{"lit_byte 6", true},   {"lit_word -1", false}, {"lit_word -6", false},
                            {"lit_byte 7", false},  {"lit_byte 3", false},  {"lit_byte 12", false},
                            {"lit_byte 24", false}, {"lit_word 600", false}, {"lit_byte 0", false}};
    // A fresh machine for each id, since a kill that hits changes the pool and the count for
    // whatever follows.
    for (const IdCase& c : cases) {
        Harness h(Harness::Base::GameMap);
        sttest::prepare(h);
        h.write_game_file("P.CO", sttest::script_file_of(".script_id 5\nagain: yield\n jump_short again\n"));
        vmtest::RunResult r = sttest::run(h, std::string(
            ".max_objects 4\n"
            "       load_script 5 \"P.CO\"\n"
            "       spawn 5 own_word 20\n"
            "       yield\n"
            "       kill ") + c.id + "\n"
            "       set_spare_word lit_byte 1\n"
            "       end\n");
        ASSERT_TRUE(r.ended) << c.id << " " << r.error;
        // The probe after the kill shows that the statement took its whole operand and that the
        // script went on behind it.
        EXPECT_EQ(probe_values(), std::vector<uint16_t>{1}) << c.id;
        EXPECT_EQ(record_of(6) == 0, c.killed) << c.id;
        EXPECT_EQ(mem_read16(res::kObjectCount), c.killed ? 1 : 2) << c.id;
    }
}

// ---- Load ------------------------------------------------------------------------
TEST(StatementsObjectsTest, LoadScriptByIdPlainAndPacked) {
    // The same program runs on both forms of the file, so the loader must give the same script
    // whether or not it has to unpack it.
    for (bool packed : {false, true}) {
        Harness h(Harness::Base::GameMap);
        sttest::prepare(h);
        h.write_game_file("ROOM.CO", sttest::script_file_of(kRoom5, packed));
        vmtest::RunResult r = sttest::run(h,
            "       load_script 5 \"ROOM.CO\"\n"
            "       spawn 5 own_word 20\n"
            "       load_script 5 \"NONE.XX\"\n"        // loaded already: no file is read
            "       yield\n"
            "       end\n");
        ASSERT_TRUE(r.ended) << packed << " " << r.error;
        EXPECT_EQ(probe_values(), std::vector<uint16_t>{6}) << packed;
        // Two scripts are the main one and script 5. The second load of id 5 added no entry,
        // although it named another file.
        EXPECT_EQ(mem_read16(res::kScriptCount), 2) << packed;
        // The second load still replaced the accumulator text with its name.
        EXPECT_EQ(sttest::acc_text(), "NONE.CX");
    }
}

// A main file replaces the whole layout whatever id the statement gives, so 0 and the otherwise
// unused 7 must act alike. The running script is dropped in the middle of its turn, and nothing of
// it may go on.
TEST(StatementsObjectsTest, LoadingAMainFileByIdStartsTheNewMainAsAfterStartUp) {
    for (const char* load : {"load_script 0 \"OTHER.CO\"", "load_script 7 \"OTHER.CO\""}) {
        Harness h(Harness::Base::GameMap);
        sttest::prepare(h);
        h.write_game_file("ROOM.CO", sttest::script_file_of(kRoom5));
        h.write_game_file("OTHER.CO", sttest::main_file_of(
            ".vars_size 128\n"
            "       set_spare_word own_word $FFF2\n"
            "       yield\n"
            "       set_spare_word lit_byte 3\n"
            "       end\n"));
        // The old main never yields, so the spawned object has no turn before the load. If it
        // survived, its script would add a probe of 6, and if the old main ran on it would add 99.
        vmtest::RunResult r = sttest::run(h, std::string(
            "       load_script 5 \"ROOM.CO\"\n"
            "       spawn 5 own_word 20\n"
            "       clear_collision_shape\n"
            "       ") + load + "\n"
            "       set_spare_word lit_byte 99\n"
            "       end\n");
        ASSERT_TRUE(r.ended) << load << " " << r.error << sttest::listing();
        const auto& p = vmtest::probes();
        // One probe from the old main before the load and two from the new one.
        ASSERT_EQ(p.size(), 3u) << load;
        // The new object 0 has the next turn at once, with no frame before it;
        // the spawned object of the old layout is gone.
        EXPECT_EQ(p[1].d7, 0) << load;
        EXPECT_EQ(p[1].object_id, 0u) << load;
        EXPECT_EQ(p[1].frames, p[0].frames) << load;
        // Object 0's record is where global_vars points, so the new main already works on the
        // variables of the new layout.
        EXPECT_EQ(p[1].record, mem_read32(res::kGlobalVars)) << load;
        EXPECT_EQ(p[1].value_stack, kValueStackTop) << load;
        EXPECT_EQ(p[2].d7, 3) << load;
        EXPECT_EQ(mem_read16(res::kObjectCount), 1) << load;
        EXPECT_EQ(mem_read16(res::kScriptCount), 1) << load;
        EXPECT_EQ(mem_read16(kViewList), 0) << load;
        EXPECT_EQ(cpu.a[7], 0x1FFFECu + 4) << load;   // the stack as the start-up left it
    }
}

// ---- Unload ----------------------------------------------------------------------
// Script 5 (A) is loaded before script 6 (B), so A lies below B; the object of
// A (id 6) is created before the object of B (id 12).
constexpr const char* kScriptA = ".script_id 5\n.vars_size 200\nagain: yield\n jump_short again\n";

// The code that ran lies in the object's script where it lies now (the old
// copy above script_memory_end still holds the same bytes).
void expect_in_running_script(uint32_t pc, uint16_t id) {
    // Both bounds are read after the run. The header comes through the object's record, so it is
    // the script's place after the move and not the one it was loaded at.
    uint32_t header = mem_read32(record_of(id) + kScriptHeaderField);
    EXPECT_GE(pc, header);
    EXPECT_LT(pc, mem_read32(res::kScriptMemoryEnd));
}

// Script B removes A from two calls deep, and B's own code moves down over the gap. The saved
// return addresses of both calls, and the place where the running statement goes on, must move by
// the same distance. The object's record moves as well, because A's object below it is removed.
TEST(StatementsObjectsTest, AnUnloadInsideACallReturnsToTheRightStatement) {
    Harness h(Harness::Base::GameMap);
    sttest::prepare(h);
    h.write_game_file("A.CO", sttest::script_file_of(kScriptA));
    h.write_game_file("B.CO", sttest::script_file_of(
        ".script_id 6\n"
        "       assign lit_byte 40 own_word 20\n"
        "       call_short sub\n"
        "       set_spare_word lit_byte 2\n"       // the return lands here
        "again: yield\n"
        "       jump_short again\n"
        "sub:   call_near sub2\n"
        "       return\n"
        "sub2:  unload_script 5\n"
        "       add_assign lit_byte 2 own_word 20\n"
        "       set_spare_word own_word 20\n"
        "       return\n"));
    vmtest::RunResult r = sttest::run(h,
        "       load_script 5 \"A.CO\"\n"
        "       load_script 6 \"B.CO\"\n"
        "       spawn 5 own_word 20\n"
        "       spawn 6 own_word 22\n"
        "       yield\n"
        "       end\n");
    ASSERT_TRUE(r.ended) << r.error << sttest::listing();
    // 40 + 2 = 42 shows that the variables are reached through the moved record, and the 2 that
    // both returns came back to the main line.
    EXPECT_EQ(probe_values(), (std::vector<uint16_t>{42, 2}));
    // The value 2 alone would not prove the return address right, since the old copy of the code
    // would probe the same number. The address of the probe tells them apart.
    expect_in_running_script(vmtest::probes()[1].script_pc, 12);
    EXPECT_EQ(record_of(6), 0u);                       // A's object went with A
    EXPECT_EQ(vmtest::probes()[0].record, record_of(12));
    EXPECT_EQ(mem_read16(res::kScriptCount), 2);
}

// The event run diverts the main script to block and then unloads A in the same run. At that
// moment two places in B's code are stored and not yet used: the divert's target and the place
// after the yield that resume goes back to. Both must follow the script when it moves.
TEST(StatementsObjectsTest, AnUnloadAfterAnEventRunDivertKeepsTheSavedPlace) {
    Harness h(Harness::Base::GameMap);
    sttest::prepare(h);
    h.write_game_file("A.CO", sttest::script_file_of(kScriptA));
    h.write_game_file("B.CO", sttest::script_file_of(
        ".script_id 6\n.event_queue_size 8\n"
        "       event_script_on\n"
        "       post_event own_word $FFF2 lit_byte 1\n"
        "       yield\n"
        "       set_spare_word lit_byte 4\n"       // resume comes back here
        "again: yield\n"
        "       jump_short again\n"
        "block: set_spare_word lit_byte 3\n"
        "       resume\n"
        ".event\n"
        "       eval next_event\n"
        "       divert_short block\n"
        "       unload_script 5\n"
        "       return\n"));
    // Object 0 yields twice so that B gets a second turn. In the first B only posts the event to
    // itself, and in the second it takes the divert and resumes.
    vmtest::RunResult r = sttest::run(h,
        "       load_script 5 \"A.CO\"\n"
        "       load_script 6 \"B.CO\"\n"
        "       spawn 5 own_word 20\n"
        "       spawn 6 own_word 22\n"
        "       yield\n"
        "       yield\n"
        "       end\n");
    ASSERT_TRUE(r.ended) << r.error << sttest::listing();
    EXPECT_EQ(probe_values(), (std::vector<uint16_t>{3, 4}));
    EXPECT_EQ(vmtest::probes()[0].frames, 1);   // in the turn of the divert
    // The first probe checks the target of the divert, the second the place that resume took.
    expect_in_running_script(vmtest::probes()[0].script_pc, 12);
    expect_in_running_script(vmtest::probes()[1].script_pc, 12);
}

// B lies above A and would move if A were wrongly removed. 6 is B's own script, which must not be
// pulled away under the running code, and -1 and 9 name nothing that is loaded.
TEST(StatementsObjectsTest, UnloadOfTheOwnScriptOfMinusOneOrOfAnIdNotLoadedDoesNothing) {
    for (const char* id : {"6", "-1", "9"}) {
        Harness h(Harness::Base::GameMap);
        sttest::prepare(h);
        h.write_game_file("A.CO", sttest::script_file_of(kScriptA));
        h.write_game_file("B.CO", sttest::script_file_of(
            std::string(".script_id 6\n"
                        "       unload_script ") + id + "\n"
            "       set_spare_word lit_byte 1\n"
            "again: yield\n"
            "       jump_short again\n"));
        vmtest::RunResult r = sttest::run(h,
            "       load_script 5 \"A.CO\"\n"
            "       load_script 6 \"B.CO\"\n"
            "       spawn 5 own_word 20\n"
            "       spawn 6 own_word 22\n"
            "       yield\n"
            "       end\n");
        ASSERT_TRUE(r.ended) << id << " " << r.error;
        EXPECT_EQ(probe_values(), std::vector<uint16_t>{1}) << id;
        // The main script, A and B are all still there, and so is A's object.
        EXPECT_EQ(mem_read16(res::kScriptCount), 3) << id;
        EXPECT_NE(record_of(6), 0u) << id;
    }
}

// ---- Yield and return_yield ----------------------------------------------------------
TEST(StatementsObjectsTest, ReturnYieldReturnsInAMainRunAndLeavesOtherRunsStacksAlone) {
    Harness h(Harness::Base::GameMap);
    sttest::prepare(h);
    // In the main run return_yield takes the return address of call_short off the stack and ends
    // the turn, so the next one begins behind the call. In the post run no call is open, and the
    // same statement must take nothing. The end comes in the second main run, so the post script
    // probes only once.
    vmtest::RunResult r = sttest::run(h,
        "       call_short sub\n"
        "       set_spare_word lit_byte 2\n"       // the next main run starts here
        "       end\n"
        "sub:   set_spare_word lit_byte 1\n"
        "       return_yield\n"
        ".post\n"
        "       clear_collision_shape\n"
        "       return_yield\n");
    ASSERT_TRUE(r.ended) << r.error << sttest::listing();
    const auto& p = vmtest::probes();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].d7, 1);
    // The index is that of an empty stack, by the same sum as StatementRig::kStackBase but with 16
    // in place of 8: -(16 + 46) = -62, which is $FFC2 as a word.
    EXPECT_EQ(p[1].stack_index, static_cast<uint16_t>(-(16 + 46)));   // the post run starts on the popped stack
    EXPECT_EQ(p[2].d7, 2);
    EXPECT_EQ(p[2].frames, 1);
}

}  // namespace
