// Long texts on the value stack, through the real start-up: statements that
// hold more than the stack's first 264 bytes (two texts of 255 characters, or
// one and five words) give their right results, bit_reverse_table keeps its
// bytes, and an image mirrored in place after them is drawn as in a run
// without them.
#include <string>
#include <vector>

#include "game/drawing/drawing_test_util.h"
#include "machine/fatal.h"
#include "vm_test_util.h"

namespace {

// A text of 255 letters, none repeated close by.
std::string long_text() {
    std::string t;
    for (int i = 0; i < 255; ++i) t += static_cast<char>('A' + (i * 7) % 26);
    return t;
}

std::vector<uint8_t> bit_reversal() {
    std::vector<uint8_t> v(256);
    for (int i = 0; i < 256; ++i) {
        uint8_t r = 0;
        for (int b = 0; b < 8; ++b)
            if (i >> b & 1) r |= static_cast<uint8_t>(0x80 >> b);
        v[static_cast<size_t>(i)] = r;
    }
    return v;
}

struct TextRun {
    vmtest::RunResult result;
    std::string listing;
    std::vector<uint8_t> table_next_turn;   // bit_reverse_table at the mark of the next turn
    uint16_t word = 0;                      // object 0's own_word $40
    std::string text;                       // and own_string $60
    drawing_test::Planes back;              // the back planes after the draw
};

// Object 0 runs `statement` (nothing for the clean run), then in its next
// turn, at a mark, draws a five-plane image mirrored in place at (100, 100).
TextRun run_main(const std::string& statement) {
    TextRun r;
    Harness h(Harness::Base::GameMap);
    vmtest::add_later_layer_stubs(h);
    vmtest::add_statement_stand_ins(h);
    const std::string text = "        .vars_size 1024\n"
                             "        move_pen_to 100 100\n"
                             "        set_mirror\n"
                             "        " + statement + "\n"
                             "        yield\n"
                             "        clear_collision_shape\n"
                             "        draw_image 0\n"
                             "forever: yield\n"
                             "        jump_short forever\n";
    bytecode::Program p = bytecode::assemble(text, bytecode::kCodeOffset);
    r.listing = p.listing();
    EXPECT_TRUE(p.ok()) << r.listing;
    scriptfile::ScriptSpec spec = bytecode::script_spec(p);
    std::vector<uint8_t> pixels(32 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 % 32);
    spec.images = {drawing_test::five_plane_image(0x10, 0, 32, 4, pixels)};
    scriptfile::MainFileHeader header;
    header.max_scripts = p.header.max_scripts;
    header.max_objects = p.header.max_objects;
    header.script_memory_size = p.header.script_memory_size;
    header.object_pool_size = p.header.object_pool_size;
    header.sprite_node_count = p.header.sprite_node_count;
    h.write_game_file("MAIN.CO", scriptfile::main_file(header, scriptfile::build_script(spec)));
    vmtest::keep_mark_snapshots(true);
    r.result = vmtest::run_program(h, 10);
    vmtest::keep_mark_snapshots(false);
    const auto& snaps = vmtest::mark_snapshots();
    if (vmtest::probes().empty() || snaps.empty()) {
        ADD_FAILURE() << "the mark was not reached: " << r.result.error << "\n" << r.listing;
        return r;
    }
    const uint32_t record = vmtest::probes()[0].record;
    r.word = mem_read16(record + 0x40);
    for (uint32_t a = record + 0x60; mem_read8(a) != 0 && r.text.size() < 300; ++a) r.text += static_cast<char>(mem_read8(a));
    r.table_next_turn.assign(snaps[0].begin() + kBitReverseTable, snaps[0].begin() + kBitReverseTable + 256);
    r.back = drawing_test::read_planes(mem_peek32(kBackPlanes));
    vmtest::mark_snapshots().clear();
    return r;
}

TEST(LongTextsTest, TwoLongTextsOnTheStackGiveTheirResultsAndLeaveTheMirrorTableWhole) {
    const std::string t = long_text();
    const std::string q = "\"";
    const struct {
        const char* what;
        std::string statement;
        uint16_t word;       // own_word $40 afterwards
        std::string text;    // own_string $60 afterwards
    } cases[] = {
        {"a text of 255 characters compared with the join of its first 250 and last 5",
         "assign (" + q + t + q + " push_string " + q + t.substr(0, 250) + q + " push_string " + q + t.substr(250) + q +
             " concat pop_string str_eq pop_string), own_word $40",
         0xFFFF, ""},
        {"the last 21 characters of a text of 255 with five words pushed and popped over it",
         "assign (" + q + t + q +
             " push_string lit_byte 1 push lit_byte 2 push lit_byte 3 push lit_byte 4 push lit_byte 5 push"
             " pop pop pop pop pop lit_byte 21 right), own_string $60",
         0, t.substr(255 - 21)},
    };
    const TextRun clean = run_main("nop");
    ASSERT_EQ(run_state, kRunning) << clean.result.error << "\n" << clean.listing;
    EXPECT_EQ(clean.table_next_turn, bit_reversal());
    drawing_test::Planes blank;
    for (auto& plane : blank.p) plane.assign(drawing_test::kPlaneSize, 0);
    ASSERT_FALSE(clean.back == blank) << "the image is drawn";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextRun r = run_main(c.statement);
        ASSERT_EQ(run_state, kRunning) << r.result.error << "\n" << r.listing;
        EXPECT_EQ(r.word, c.word);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.table_next_turn, bit_reversal());
        EXPECT_TRUE(r.back == clean.back) << drawing_test::first_differences(clean.back, r.back);
    }
}

}  // namespace
