#include "targets_test_util.h"
#include "vm_test_util.h"

namespace {

// A whole program through the real start-up: MAIN.CO's object 0 runs
// assignments, stores and adds of every width and base, arrays, a counted
// loop closed by switch, jump_indexed, and an assignment whose target ends
// the run; then the program ends and its variables are read back.
const char* const kProgram = R"(
.vars_size 512
        assign lit_word $1234 own_byte 0            ; $34
        assign lit_word $1234 own_word 1            ; a word at an odd offset
        assign "HELLO" own_string 4
        add_assign " WORLD" own_string 4
        assign lit_word 10 own_word_short 20
        add_assign lit_byte 5 own_word_short 20     ; 15
        sub_assign lit_byte 20 own_byte_short 22    ; 0 - 20
        assign lit_word 700 global_word 24
        add_assign lit_byte -1 global_byte 26       ; 0 - 1
        assign own_word $FFF2 own_word 28           ; its own id, for the other forms
        assign lit_word 4321 other_word 28 30
        add_assign lit_word 1 other_word 28 30
        assign "OTHER" other_string 28 32
        sub_assign "!" other_string 28 32
        dim_array $40 0 20                          ; words, one extra dimension of stride 20
        assign lit_word 77 indexed ( lit_byte 2 push lit_byte 3 ) own_word_elem $40
        add_assign lit_word 3 indexed ( lit_byte 2 push lit_byte 3 ) own_word_elem $40
        dim_array $80 8                             ; texts of 8 bytes
        assign "AB" indexed ( lit_byte 2 ) own_string_elem $80
        add_assign "CD" indexed ( lit_byte 2 ) global_string_elem $80
        dim_array $A0 0                             ; bytes
        assign lit_byte 9 indexed ( lit_byte 4 ) global_byte_elem $A0
        sub_assign lit_byte 1 indexed ( lit_byte 4 ) other_byte_elem $A0 28
        add_assign lit_word $0102 indexed ( lit_byte 5 ) own_byte_elem_short $A0
        assign lit_byte 5 own_word $C0
again:  add_assign lit_byte 3 own_word $C2
        sub_assign lit_byte 1 own_word $C0
        switch own_word $C0  0 done
        jump_short again
done:   jump_indexed own_word $C2 -15 j0 j1
        assign lit_byte -1 own_word $C4
        end
j1:     assign lit_byte 2 own_word $C4
        end
j0:     assign lit_byte 1 own_word $C4
        assign lit_byte 7 end_group                 ; ends this run: the rest runs at the next turn
        assign lit_byte 42 own_word $C6
        end
)";

TEST(TargetsProgramTest, ObjectZeroStoresAndAddsEveryWidthThroughTheRealStartup) {
    Harness h(Harness::Base::GameMap);
    tgtest::add_stubs(h);
    vmtest::add_statement_stand_ins(h);
    std::string listing;
    vmtest::RunResult r = vmtest::run_main_file(h, kProgram, 50, &listing);
    ASSERT_TRUE(r.ended) << r.error << "\n" << listing;
    // The area is found through a pointer in memory, so it is read once the program has run; the
    // offsets below are those in the program text.
    const uint32_t v = mem_read32(res::kGlobalVars);
    // The limit of 300 characters ends the loop if a store left no NUL.
    auto text = [](uint32_t a) {
        std::string s;
        for (uint8_t c; (c = mem_read8(a)) != 0 && s.size() < 300; ++a) s += static_cast<char>(c);
        return s;
    };
    // A store of the full word would have left $12 here.
    EXPECT_EQ(mem_read8(v + 0), 0x34u) << listing;
    EXPECT_EQ(mem_read16(v + 1), 0x1234u);
    EXPECT_EQ(text(v + 4), "HELLO WORLD");
    EXPECT_EQ(mem_read16(v + 20), 15u);
    // 0 - 20 kept as a byte is $EC.
    EXPECT_EQ(mem_read8(v + 22), 0xECu);
    EXPECT_EQ(mem_read16(v + 24), 700u);
    EXPECT_EQ(mem_read8(v + 26), 0xFFu);
    EXPECT_EQ(mem_read16(v + 30), 4322u);
    EXPECT_EQ(text(v + 32), "OTHER!");
    // Index (2, 3) lies at 2 * 20 + 3 * 2 = 46 bytes, and 77 + 3 = 80.
    EXPECT_EQ(mem_read16(v + 0x40 + 6 + 40), 80u);
    // Stored through own_ and extended through global_: element 2 of 8 bytes each, at byte 16.
    EXPECT_EQ(text(v + 0x80 + 16), "ABCD");
    EXPECT_EQ(mem_read8(v + 0xA4), 8u);
    // The low byte of $0102 is added, without disturbing the 8 in the byte before.
    EXPECT_EQ(mem_read8(v + 0xA5), 0x02u);
    // The count went from 5 to 0, where switch finds its case and leaves the loop; each round
    // added 3 to the word at $C2.
    EXPECT_EQ(mem_read16(v + 0xC0), 0u);
    EXPECT_EQ(mem_read16(v + 0xC2), 15u);    // five rounds of the loop
    // A -1 would mean that jump_indexed fell through, a 2 that it took entry 1.
    EXPECT_EQ(mem_read16(v + 0xC4), 1u);     // 15 - 15 took entry 0
    EXPECT_EQ(mem_read16(v + 0xC6), 42u);    // the statement after the end of the run
    EXPECT_GE(r.frames, 1);
}

}  // namespace
