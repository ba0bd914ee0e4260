// The built-in functions and the string items, evaluated as the evaluator
// evaluates them: one group of items written in the assembler's text form.
#include <cstdio>

#include "game/interpreter/functions.h"
#include "vm_test_util.h"

using vmtest::Rig;

namespace {

std::string lit(const std::string& text) { return "lit_string \"" + text + "\""; }

// Calls one routine with the interpreter's registers as they are.
bool call(Rig& rig, uint32_t pc) {
    m68k_push32(vmtest::kReturnSentinel);
    cpu.pc = pc;
    return vmtest::run_until_return(rig.h);
}

TEST(FunctionsTest, ValTable) {
    struct Case {
        const char* text;
        uint16_t d7;
    } cases[] = {
        {"123", 123},   {"-45", 0xFFD3}, {"$1F", 31},    {"$1f", 31},      {"-$10", 0xFFF0},
        {"12AB", 12},   {"$12G4", 18},   {"", 0},        {"-", 0},         {"$", 0},
        {"+5", 0},      {" 5", 0},       {"--5", 0},     {"$-5", 0},       {"40000", 0x9C40},
        {"$FFFF", 0xFFFF}, {"$10000", 0}, {"99999", 0x869F}, {"32767", 32767}, {"$aBc", 0xABC},
    };
    Rig rig;
    for (const Case& c : cases) {
        std::string e = "(" + lit(c.text) + " val)";
        ASSERT_TRUE(rig.eval(e)) << e << rig.h.error();
        EXPECT_EQ(rig.d7(), c.d7) << c.text;
    }
    // Each decimal step leaves the product's high word in D7.
    ASSERT_TRUE(rig.eval("(" + lit("99999") + " val)"));
    EXPECT_EQ(cpu.d[7] >> 16, (9999u * 10u) >> 16 & 0xFFFF);
}

TEST(FunctionsTest, LeftRightMidOfABCDE) {
    struct Case {
        const char* items;
        const char* text;
    } cases[] = {
        {"lit_word 3 left", "ABC"},     {"lit_word 0 left", ""},       {"lit_word 256 left", ""},
        {"lit_word -1 left", "ABCDE"},  {"lit_word 9 left", "ABCDE"},
        {"lit_word 2 right", "DE"},     {"lit_word 0 right", ""},      {"lit_word 5 right", "ABCDE"},
        {"lit_word 9 right", "ABCDE"},  {"lit_word -1 right", ""},     {"lit_word -300 right", ""},
        {"lit_word 1 push lit_word 2 mid", "BC"},   {"lit_word 0 push lit_word 5 mid", "ABCDE"},
        {"lit_word 3 push lit_word 10 mid", "DE"},  {"lit_word 5 push lit_word 2 mid", ""},
        {"lit_word 1 push lit_word 0 mid", "BCDE"}, {"lit_word 2 push lit_word -4 mid", "CDE"},
        // starts outside 0 to the length are taken within it
        {"lit_word -3 push lit_word 2 mid", "AB"},  {"lit_word -32768 push lit_word 0 mid", "ABCDE"},
        {"lit_word 9 push lit_word 2 mid", ""},     {"lit_word 32767 push lit_word 0 mid", ""},
    };
    Rig rig;
    for (const Case& c : cases) {
        std::string e = "(" + lit("ABCDE") + " push_string " + c.items + ")";
        ASSERT_TRUE(rig.eval(e)) << e << rig.h.error();
        EXPECT_EQ(rig.acc(), c.text) << c.items;
        EXPECT_EQ(cpu.a[4], kValueStackTop) << c.items;
    }
    // left keeps the masked count in D7; mid leaves count - 1 - characters copied.
    ASSERT_TRUE(rig.eval("(" + lit("ABCDE") + " push_string lit_word $0103 left)"));
    EXPECT_EQ(rig.d7(), 3);
    ASSERT_TRUE(rig.eval("(" + lit("ABCDE") + " push_string lit_word 3 push lit_word 10 mid)"));
    EXPECT_EQ(rig.d7(), 10 - 1 - 2);
}

TEST(FunctionsTest, SgnNotLenAscChrStr) {
    struct Case {
        const char* items;
        uint16_t d7;
        const char* text;   // nullptr: the text is not looked at
    } cases[] = {
        {"lit_word -5 sgn", 0xFFFF, nullptr}, {"lit_word 0 sgn", 0, nullptr}, {"lit_word 32767 sgn", 1, nullptr},
        {"lit_word 0 not", 0xFFFF, nullptr},  {"lit_word -1 not", 0, nullptr}, {"lit_word 5 not", 0xFFFA, nullptr},
        {"lit_string \"\" len", 0, nullptr},  {"lit_string \"ABCDE\" len", 5, nullptr},
        {"lit_string \"\" asc", 0, nullptr},  {"lit_string \"\\xE9A\" asc", 0xE9, nullptr},
        {"lit_word 65 chr", 65, "A"},         {"lit_word 0 chr", 0, ""},       {"lit_word $141 chr", 0x141, "A"},
        {"lit_word 0 str", 0, "0"},           {"lit_word 100 str", 100, "100"},
        {"lit_word -32768 str", 0x8000, "-32768"}, {"lit_word 32767 str", 32767, "32767"},
        {"lit_word -7 str", 0xFFF9, "-7"},    {"lit_word 10000 str", 10000, "10000"},
        {"spare_byte", 0, nullptr},           {"machine_constant_large", 3000, nullptr},
        {"machine_constant_small", 100, nullptr}, {"lit_word 9 nop", 9, nullptr},
    };
    Rig rig;
    for (const Case& c : cases) {
        std::string e = std::string("(") + c.items + ")";
        ASSERT_TRUE(rig.eval(e)) << e << rig.h.error();
        EXPECT_EQ(rig.d7(), c.d7) << c.items;
        if (c.text) EXPECT_EQ(rig.acc(), c.text) << c.items;
    }
}

TEST(FunctionsTest, SystemInfoSelectors) {
    Rig rig;
    mem_write32(kWorkAreaEnd, 0x60000);
    mem_write32(scripts_layer::kScriptMemoryEnd, 0x60000 - 12345);
    mem_write32(scripts_layer::kObjectPoolLimit, 0x58000);
    mem_write32(scripts_layer::kObjectPoolTop, 0x58000 - 999);
    mem_write16(scripts_layer::kMaxScripts, 8);
    mem_write16(scripts_layer::kScriptCount, 3);
    mem_write16(scripts_layer::kMaxObjects, 16);
    mem_write16(scripts_layer::kObjectCount, 20);
    // Three free sprite nodes chained through next_in_object (+4).
    constexpr uint32_t pool = 0x5C000;
    mem_write32(scripts_layer::kSpritePool, pool);
    mem_write16(scripts_layer::kSpriteFreeList, 0x20);
    mem_write16(pool + 0x20 + 4, 0x40);
    mem_write16(pool + 0x40 + 4, 0x60);
    mem_write16(pool + 0x60 + 4, 0);
    mem_write16(scripts_layer::kMainFileHeader + 0x0E, 20);   // the laid-out node count
    struct Case {
        int selector;
        uint32_t d7;   // the whole register
    } cases[] = {
        {0, (12345u % 1000) << 16 | 12}, {1, 999u << 16 | 0}, {2, 5}, {3, 0xFFFC}, {4, 3},
        {5, 0xFFFF}, {-1, 0xFFFF}, {'d', 0xFFFF}, {'D', 0xFFFF}, {0x161, 0xFFFF}, {'@', 0xFFFF},
    };
    for (const Case& c : cases) {
        cpu.d[7] = 0;
        char e[64];
        std::snprintf(e, sizeof e, "(lit_word %d system_info)", c.selector);
        ASSERT_TRUE(rig.eval(e)) << e << rig.h.error();
        if (c.selector <= 1 && c.selector >= 0) EXPECT_EQ(cpu.d[7], c.d7) << e;
        else EXPECT_EQ(rig.d7(), c.d7 & 0xFFFF) << e;
    }
    mem_write16(scripts_layer::kSpriteFreeList, 0);
    ASSERT_TRUE(rig.eval("(lit_word 4 system_info)"));
    EXPECT_EQ(rig.d7(), 0);
    // A free chain that comes back on itself is counted no further than one
    // node more than the layout made free.
    mem_write16(scripts_layer::kSpriteFreeList, 0x20);
    for (const uint16_t back_to : {uint16_t(0x20), uint16_t(0x60)}) {
        mem_write16(pool + 0x60 + 4, back_to);
        const bool ended = rig.eval("(lit_word 4 system_info)");
        EXPECT_TRUE(ended) << back_to;
        if (ended) EXPECT_EQ(rig.d7(), 21) << back_to;
    }
}

TEST(FunctionsTest, DriveQueryGivesTheSelectorBack) {
    struct Case {
        int selector;
        uint16_t d7;
    } cases[] = {{'a', 'a'}, {'A', 'A'}, {'b', 'b'}, {'C', 'C'}, {'c', 'c'}, {'?', 0}, {'x', 0}, {'d', 0}, {0x161, 0}};
    Rig rig;
    for (const Case& c : cases) {
        char e[64];
        std::snprintf(e, sizeof e, "(lit_word %d drive_query)", c.selector);
        ASSERT_TRUE(rig.eval(e)) << e << rig.h.error();
        EXPECT_EQ(rig.d7(), c.d7) << e;
    }
}

// The seed is turned right by 6 bits and stepped once; the value is the range
// times the step's low word, over 65,536. Seeds whose turned word is 0, 63617
// and 5816 step to the generator's first states from 0 (63617, 5816, 58889):
// a range of 100 from the first gives 97 as rnd's first draw does, a range
// of 65,535 gives the state less one. Ranges 0 and 1 give 0.
TEST(FunctionsTest, SeededRandomNumbersLeaveTheSeedAlone) {
    Rig rig;
    mem_write16(kRandomSeed, 0x1234);
    struct Case {
        int seed, range;
        uint16_t d7;
    } cases[] = {
        {0, 100, 97},        {0, 100, 97},          {0, -1, 63616}, {0x207E, -1, 5815},
        {0xAE05, -1, 58888}, {0xAE05, 10000, 8985}, {5, 0, 0},      {5, 1, 0},
        {-1, 1, 0},
    };
    for (const Case& c : cases) {
        char e[96];
        std::snprintf(e, sizeof e, "(lit_word %d push lit_word %d rnd_seeded)", c.seed, c.range);
        ASSERT_TRUE(rig.eval(e)) << e << rig.h.error();
        EXPECT_EQ(rig.d7(), c.d7) << e;
        EXPECT_EQ(cpu.a[4], kValueStackTop) << e;
        EXPECT_EQ(mem_read16(kRandomSeed), 0x1234) << e;
    }
}

// Left operand (the current text) against the right one.
TEST(StringsTest, CompareTable) {
    struct Case {
        const char* left;
        const char* right;
        bool eq, ne, le, ge, lt, gt;
    } cases[] = {
        {"ABC", "ABCD", true, false, true, true, false, false},     // a prefix on the left is equal
        {"ABCD", "ABC", false, true, false, true, false, true},
        {"", "ANY", true, false, true, true, false, false},
        {"A\\xE9", "A", false, true, true, false, true, false},     // $E9 compared with 0: less
        {"a", "\\xE9", false, true, false, true, false, true},      // bytes are signed
        {"ABD", "ABC", false, true, false, true, false, true},
        {"ABC", "ABD", false, true, true, false, true, false},
        {"SAME", "SAME", true, false, true, true, false, false},
    };
    const char* ops[] = {"str_eq", "str_ne", "str_le", "str_ge", "str_lt", "str_gt"};
    Rig rig;
    for (const Case& c : cases) {
        bool want[] = {c.eq, c.ne, c.le, c.ge, c.lt, c.gt};
        for (int i = 0; i < 6; ++i) {
            std::string e = "(" + lit(c.left) + " " + ops[i] + " " + lit(c.right) + ")";
            ASSERT_TRUE(rig.eval(e)) << e << rig.h.error();
            EXPECT_EQ(rig.d7(), want[i] ? 0xFFFF : 0) << e;
        }
    }
}

// Push sizes, the bytes on the stack, and pops by both routines back to the
// word pushed before.
TEST(StringsTest, PushAndPopSizes) {
    struct Case {
        const char* text;
        uint32_t size;
    } cases[] = {{"", 2}, {"A", 2}, {"AB", 4}, {"ABC", 4}, {"ABCDEFGH", 10}};
    Rig rig;
    for (const Case& c : cases) {
        for (uint32_t pop : {kVmPopString, kVmPopLeftString}) {
            std::string e = std::string("(lit_word $7777 push ") + lit(c.text) + " push_string)";
            ASSERT_TRUE(rig.eval(e)) << e << rig.h.error();
            uint32_t n = static_cast<uint32_t>(std::string(c.text).size());
            ASSERT_EQ(cpu.a[4], kValueStackTop - 2 - c.size) << c.text;
            EXPECT_EQ(rig.text_at(cpu.a[4]), c.text);
            for (uint32_t i = n; i < c.size; ++i) EXPECT_EQ(mem_read8(cpu.a[4] + i), 0) << c.text << i;
            rig.set_acc_text("junk");
            mem_write32(kStringLeft, kStringBuffers + 0x100);
            cpu.a[0] = 0xA0A0;
            ASSERT_TRUE(call(rig, pop));
            EXPECT_EQ(rig.text_at(pop == kVmPopString ? mem_read32(kStringAcc) : mem_read32(kStringLeft)), c.text);
            if (pop == kVmPopString) EXPECT_EQ(cpu.a[0], 0xA0A0u);
            else EXPECT_EQ(cpu.a[0], kStringBuffers + 0x100 + n + 1);
            ASSERT_EQ(cpu.a[4], kValueStackTop - 2) << c.text;
            EXPECT_EQ(mem_read16(cpu.a[4]), 0x7777);
            cpu.a[4] = kValueStackTop;
        }
    }
}

TEST(StringsTest, JoinsAndTheBufferExchange) {
    Rig rig;
    ASSERT_TRUE(rig.eval("(" + lit("AB") + " concat " + lit("CD") + ")"));
    EXPECT_EQ(rig.acc(), "ABCD");
    EXPECT_EQ(rig.text_at(mem_read32(kStringLeft)), "CD");
    ASSERT_TRUE(rig.eval("(" + lit("") + " concat " + lit("") + ")"));
    EXPECT_EQ(rig.acc(), "");
    // X pushed, Y current, then concat pop_string: XY, the stack as before.
    ASSERT_TRUE(rig.eval("(" + lit("X1") + " push_string " + lit("Y22") + " concat pop_string)"));
    EXPECT_EQ(rig.acc(), "X1Y22");
    EXPECT_EQ(cpu.a[4], kValueStackTop);
    ASSERT_TRUE(rig.eval("(" + lit("AAA") + " push_string " + lit("B") + " str_lt pop_string)"));
    EXPECT_EQ(rig.d7(), 0xFFFF);   // AAA < B
    // pop_string alone: the text string_left held.
    mem_write32(kStringLeft, kStringBuffers + 0x200);
    poke_bytes(kStringBuffers + 0x200, {'L', 'E', 'F', 'T', 0});
    ASSERT_TRUE(rig.eval("(" + lit("Q") + " push_string pop_string)"));
    EXPECT_EQ(rig.acc(), "LEFT");
    EXPECT_EQ(rig.text_at(mem_read32(kStringLeft)), "Q");
}

// Texts that would pass 255 characters stop there, in the right buffer.
TEST(StringsTest, JoinsAndPopsStopAt255Characters) {
    Rig rig;
    std::string a(200, 'a'), b(200, 'b');
    uint32_t left_buffer = mem_read32(kStringAcc);
    ASSERT_TRUE(rig.eval("(" + lit(a) + " concat " + lit(b) + ")"));
    std::string joined = rig.acc();
    EXPECT_EQ(joined.size(), 255u);
    EXPECT_EQ(joined, a + std::string(55, 'b'));
    EXPECT_EQ(mem_read32(kStringAcc), left_buffer);
    // A stack holding 300 bytes without a terminator before the word below.
    for (int i = 0; i < 300; ++i) mem_write8(kValueStackTop - 302 + i, 'z');
    mem_write8(kValueStackTop - 2, 0);
    mem_write8(kValueStackTop - 1, 0);
    cpu.a[4] = kValueStackTop - 302;
    uint32_t next = mem_read32(kStringAcc) + 256;
    uint8_t after = mem_read8(next);
    ASSERT_TRUE(call(rig, kVmPopString));
    EXPECT_EQ(rig.acc(), std::string(255, 'z'));
    EXPECT_EQ(mem_read8(next), after);
    EXPECT_EQ(cpu.a[4], kValueStackTop);
}

}  // namespace

#include "machine/input.h"

namespace {

// The readers end to end: a MAIN.CO through the real start-up whose object 0
// stores what the key, qualifier, joystick and file items give, with keys
// pressed through the machine's key matrix between frames.
TEST(FunctionsEndToEndTest, KeysJoystickQualifiersAndFiles) {
    Harness h{Harness::Base::GameMap};
    vmtest::add_later_layer_stubs(h);
    vmtest::add_statement_stand_ins(h);
    bytecode::Program p = bytecode::assemble(R"(
        assign inkey own_word 0
        assign wait_key own_word 2
        assign ( lit_word 0 joystick ) own_word 4
        assign ( lit_word 7 joystick ) own_word 6
        assign qualifiers own_word 8
        assign ( lit_string "MAIN.CO" file_exists ) own_word 10
        assign ( lit_string "NONE.CO" file_exists ) own_word 12
        end
    )", bytecode::kCodeOffset);
    ASSERT_TRUE(p.ok()) << p.listing();
    h.write_game_file("MAIN.CO", bytecode::main_file(p));
    ASSERT_EQ(h.reset(), 0) << h.reset_message();
    vmtest::set_statement_words();
    input_clear_keys();
    input_set_joystick(1 | 8 | 16);
    for (int i = 0; i < 4; ++i) h.run_frame();
    ASSERT_EQ(run_state, kRunning) << h.error();   // waiting for a key
    input_set_key(0x60, 1);   // left Shift, held to the end
    input_set_key(0x33, 1);   // c
    for (int i = 0; i < 3; ++i) h.run_frame();
    ASSERT_EQ(run_state, kRunning) << "the wait ends only when the key is up";
    input_set_key(0x33, 0);
    for (int i = 0; i < 6 && run_state == kRunning; ++i) h.run_frame();
    ASSERT_EQ(run_state, kProgramEnded) << h.error();
    uint32_t v = mem_read32(res::kGlobalVars);
    EXPECT_EQ(mem_read16(v + 0), 0);        // no key: inkey never waits
    EXPECT_EQ(mem_read16(v + 2), 'c');
    EXPECT_EQ(mem_read16(v + 4), 0x89u);    // fire, right, up
    EXPECT_EQ(mem_read16(v + 6), mem_read16(v + 4));
    EXPECT_EQ(mem_read16(v + 8), 0x02u);    // left Shift
    EXPECT_EQ(mem_read16(v + 10), 0xFFFF);
    EXPECT_EQ(mem_read16(v + 12), 0);
    input_clear_keys();
    input_set_joystick(0);
}

}  // namespace
