#include "vm_test_util.h"

using vmtest::probes;

namespace {

// The whole start: the program entry, the platform's start-up, the loader
// reading MAIN.CO from the game folder, object 0's first turn, the end.
TEST(InterpreterStartupTest, MainCoFromTheGameFolderRunsThroughTheRealStartup) {
    Harness h(Harness::Base::GameMap);
    vmtest::add_later_layer_stubs(h);
    vmtest::add_statement_stand_ins(h);
    std::string listing;
    vmtest::RunResult r = vmtest::run_main_file(h,
        ".vars_size 64\n"
        "set_spare_word (lit_byte 5 add lit_byte 3 mul lit_byte 2)\n"
        "set_spare_word (own_word $FFF2 add lit_byte 1)\n"
        "yield\n"
        "set_spare_word lit_byte 9\n"
        "end\n", 50, &listing);
    ASSERT_TRUE(r.ended) << r.error << "\n" << listing;
    ASSERT_EQ(probes().size(), 3u) << listing;
    EXPECT_EQ(probes()[0].d7, 16);
    EXPECT_EQ(probes()[1].d7, 1);            // object 0's own id, plus one
    EXPECT_EQ(probes()[1].d6, 0);            // the group's add left its left operand there
    EXPECT_EQ(probes()[2].d7, 9);
    EXPECT_EQ(probes()[2].frames, 1);        // the second pass, after one frame
    EXPECT_EQ(probes()[0].record, mem_read32(res::kGlobalVars));
    EXPECT_EQ(probes()[0].object_id, 0u);
    EXPECT_EQ(cpu.a[7], 0x1FFFECu + 4);      // ended at the exit stub
}

}  // namespace
