// The line and number editors end to end: a MAIN.CO whose object 0 reads a
// line or a number into a variable and ends, run through the real start-up,
// with the keys pressed and released through the machine's key matrix over
// frames. The console's sys_put_char is stood in by a recorder of the echo.
#include "game/interpreter/vm_test_util.h"
#include "machine/input.h"
#include "text_test_util.h"

using namespace text_test;

namespace {

// Raw keys: letters, the editing keys, the keypad's digits and minus.
constexpr uint32_t kA = 0x20, kB = 0x35, kC = 0x33, kX = 0x32, kSpace = 0x40, kBackspace = 0x41, kTab = 0x42,
                   kReturn = 0x44, kEsc = 0x45, kDel = 0x46, kCursorUp = 0x4C, kF1 = 0x50, kMinus = 0x4A;
uint32_t keypad(int digit) {
    static const uint32_t raw[] = {0x0F, 0x1D, 0x1E, 0x1F, 0x2D, 0x2E, 0x2F, 0x3D, 0x3E, 0x3F};
    return raw[digit];
}

struct Typed {
    bool ended = false;
    std::string error;
    std::string text;       // the variable at offset 0 as text
    uint16_t word = 0;      // the variable at offset 0 as a word
    std::string echo;
};

Typed type(const std::string& statement, const std::vector<uint32_t>& keys) {
    Harness h(Harness::Base::GameMap);
    vmtest::add_later_layer_stubs(h);
    vmtest::add_statement_stand_ins(h);
    add_recorder(h, kSysPutChar);
    bytecode::Program p = bytecode::assemble(statement + "\nend\n", bytecode::kCodeOffset);
    EXPECT_TRUE(p.ok()) << p.listing();
    h.write_game_file("MAIN.CO", bytecode::main_file(p));
    EXPECT_EQ(h.reset(), 0) << h.reset_message();
    vmtest::set_statement_words();
    input_clear_keys();
    calls().clear();
    for (int i = 0; i < 4; ++i) h.run_frame();
    for (uint32_t raw : keys) {
        input_set_key(raw, 1);
        h.run_frame();
        h.run_frame();
        input_set_key(raw, 0);
        h.run_frame();
        h.run_frame();
    }
    for (int i = 0; i < 10 && run_state == kRunning; ++i) h.run_frame();
    Typed t;
    t.ended = run_state == kProgramEnded;
    if (run_state == kFatalError) t.error = h.error();
    uint32_t vars = mem_read32(scripts_layer::kGlobalVars);
    for (uint32_t a = vars; mem_read8(a) && a < vars + 300; ++a) t.text += static_cast<char>(mem_read8(a));
    t.word = mem_read16(vars);
    for (const Call& c : calls()) t.echo += static_cast<char>(c.d[0] & 0xFF);
    return t;
}

TEST(InputLineTest, KeysTable) {
    struct Case {
        std::vector<uint32_t> keys;
        std::string text, echo;
        const char* what;
    } cases[] = {
        {{kA, kB, kBackspace, kC, kReturn}, "ac", "ab\b \bc", "a, b, Backspace, c"},
        {{kReturn}, "", "", "Return alone"},
        {{kBackspace, kA, kReturn}, "a", "a", "Backspace first"},
        {{kTab, kEsc, kDel, kSpace, kReturn}, "\t\x1b\x7f ", "\t\x1b\x7f ", "Tab, Esc, Del are stored"},
        {{kCursorUp, kF1, kX, kReturn}, "x", "x", "cursor and function keys are ignored"},
    };
    for (const Case& c : cases) {
        Typed t = type("input_line own_string 0", c.keys);
        EXPECT_TRUE(t.ended) << c.what << t.error;
        EXPECT_EQ(t.text, c.text) << c.what;
        EXPECT_EQ(t.echo, c.echo) << c.what;
    }
}

TEST(InputNumberTest, KeysTable) {
    struct Case {
        std::vector<uint32_t> keys;
        uint16_t value;
        std::string echo;
    } cases[] = {
        {{keypad(1), keypad(2), keypad(3), kReturn}, 123, "123"},
        {{kMinus, keypad(4), keypad(5), kReturn}, 0xFFD3, "-45"},
        {{keypad(1), kMinus, keypad(2), kReturn}, 1, "1-2"},
        {{kMinus, kMinus, keypad(3), kReturn}, 0, "--3"},
        {{kReturn}, 0, ""},
        {{keypad(9), keypad(9), keypad(9), keypad(9), keypad(9), kReturn}, static_cast<uint16_t>(-31073), "99999"},
        {{kA, keypad(7), kSpace, kBackspace, keypad(8), kReturn}, 8, "7\b \b8"},
        {{kMinus, kBackspace, keypad(6), kReturn}, 6, "-\b \b6"},
    };
    for (const Case& c : cases) {
        Typed t = type("input_number own_word 0", c.keys);
        EXPECT_TRUE(t.ended) << c.echo << t.error;
        EXPECT_EQ(t.word, c.value) << c.echo;
        EXPECT_EQ(t.echo, c.echo) << c.echo;
    }
}

// The 256th character is neither stored nor echoed; Backspace and Return still work.
TEST(InputLineTest, TheLineHoldsAt255Characters) {
    std::vector<uint32_t> keys(256, kA);
    keys.push_back(kB);
    keys.push_back(kBackspace);
    keys.push_back(kC);
    keys.push_back(kReturn);
    Typed t = type("input_line own_string 0", keys);
    ASSERT_TRUE(t.ended) << t.error;
    EXPECT_EQ(t.text, std::string(254, 'a') + "c");
    EXPECT_EQ(t.echo, std::string(255, 'a') + "\b \bc");
}

}  // namespace
