// Script files the game did not write itself: a MAIN.CO in the assembler's text
// form through the real start-up and the real layers, whose statements meet
// ids of no live object, queues too large for their indices and the like. Each
// statement runs between two marks (the clear_collision_shape probe), which
// keep a copy of the memory: outside the bytes the statement may change,
// nothing differs.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/platform/platform.h"
#include "machine/dispatch.h"
#include "machine/fatal.h"
#include "vm_test_util.h"

namespace {

using vmtest::Range;

// What any statement between the marks may change besides its own bytes: the
// value stack, the string cells and buffers, and the 68000 stack below the
// statement's return.
std::vector<Range> statement_scratch(const vmtest::Probe& mark) {
    return {{kValueStack, kValueStackTop},
            {kStringAcc, kStringStore + 4},
            {kStringBuffers, kStringBuffers + kStringBuffersSize},
            {mark.stack - 0x400, mark.stack}};
}

struct Marked {
    vmtest::RunResult run;
    std::string listing;
    vmtest::Probe before{}, after{};
    std::vector<uint32_t> stray;   // changed bytes outside the allowed ranges
};

// Further ranges a statement may change, found from the first mark (object 0's
// record is known only once the start-up has placed it).
using Allowed = std::function<std::vector<Range>(const vmtest::Probe& before)>;

// Runs text, whose statement under test stands between the first two marks.
Marked run_marked(const std::string& text, const Allowed& allowed_extra = {},
                  const std::vector<std::pair<std::string, bytecode::Program>>& files = {}, int frames = 20) {
    Marked m;
    Harness h(Harness::Base::GameMap);
    vmtest::add_later_layer_stubs(h);
    vmtest::add_statement_stand_ins(h);
    for (const auto& f : files) h.write_game_file(f.first, bytecode::script_file(f.second));
    vmtest::keep_mark_snapshots(true);
    m.run = vmtest::run_main_file(h, text, frames, &m.listing);
    vmtest::keep_mark_snapshots(false);
    const auto& probes = vmtest::probes();
    const auto& snaps = vmtest::mark_snapshots();
    if (probes.size() < 2 || snaps.size() < 2) {
        ADD_FAILURE() << "the marks were not reached: " << m.run.error << "\n" << m.listing;
        return m;
    }
    m.before = probes[0];
    m.after = probes[1];
    std::vector<Range> allowed = statement_scratch(m.before);
    if (allowed_extra) {
        std::vector<Range> extra = allowed_extra(m.before);
        allowed.insert(allowed.end(), extra.begin(), extra.end());
    }
    m.stray = vmtest::changed_outside(snaps[0], snaps[1], allowed);
    vmtest::mark_snapshots().clear();
    return m;
}

// The changed bytes, as runs of addresses.
std::string first_stray(const Marked& m) {
    std::string s = std::to_string(m.stray.size()) + " bytes:";
    for (size_t i = 0, runs = 0; i < m.stray.size() && runs < 12; ++runs) {
        size_t j = i;
        while (j + 1 < m.stray.size() && m.stray[j + 1] == m.stray[j] + 1) ++j;
        char b[40];
        std::snprintf(b, sizeof b, " $%06X-$%06X", m.stray[i], m.stray[j]);
        s += b;
        i = j + 1;
    }
    return s;
}

// The set-up of the store and read tests: a word array of two extra dimensions
// at $100 of object 0, a byte array of none at $180, a string array at $1C0;
// for the reads a word, a byte and a string array at $10, $14 and $18, whose
// descriptors, read from a base of 0 (the record pointer of a free entry),
// would be the exception vectors' bytes (6 extra dimensions); and id
// variables: $20 object 0, $22 -1, $24 a free entry, $26 no entry offset, $28
// an offset past the table.
const char* const kArrays = R"(
        .vars_size 1024
        .max_objects 4
        dim_array $100 0 20 60
        dim_array $180 0
        dim_array $1C0 16
        dim_array $10 0
        dim_array $14 0
        dim_array $18 16
        assign lit_byte 0, own_word $20
        assign lit_byte -1, own_word $22
        assign lit_byte 6, own_word $24
        assign lit_byte 3, own_word $26
        assign lit_word 600, own_word $28
)";

const char* const kIds[] = {"$20", "$22", "$24", "$26", "$28"};

std::string with_id(std::string statement, const char* id) {
    statement.replace(statement.find("ID"), 2, id);
    return statement;
}

// Stores and adds through an indexed target into another object's element:
// with an id of no live object nothing is written, and the statement leaves A4
// where it found it and D7 the number it would store, as the same store does
// through object 0's own id (which writes the element). Run 200 times in one
// turn, nothing below the value stack changes.
TEST(InterpreterUntrustedDataTest, DeadIdsInIndexedElementStores) {
    struct Case {
        const char* statement;
        uint16_t d7;            // 0: a text
        uint32_t offset;        // of the element object 0 gets through its own id
        uint32_t size;
    } cases[] = {
        {"assign lit_byte 42, indexed (lit_byte 1 push lit_byte 2 push lit_byte 3) other_word_elem $100 ID", 42,
         0x100 + 2 * 3 + 20 * 2 + 60 * 1, 2},
        {"add_assign lit_byte 9, indexed (lit_byte 1 push lit_byte 2 push lit_byte 3) other_word_elem $100 ID", 9,
         0x100 + 2 * 3 + 20 * 2 + 60 * 1, 2},
        {"assign lit_byte 7, indexed (lit_byte 5) other_byte_elem $180 ID", 7, 0x185, 1},
        {"add_assign lit_byte 7, indexed (lit_byte 5) other_byte_elem $180 ID", 7, 0x185, 1},
        {"assign \"AB\", indexed (lit_byte 2) other_string_elem $1C0 ID", 0, 0x1C0 + 32, 3},
        {"add_assign \"AB\", indexed (lit_byte 2) other_string_elem $1C0 ID", 0, 0x1C0 + 32, 3},
    };
    for (const Case& c : cases) {
        for (const char* id : kIds) {
            std::string statement = with_id(c.statement, id);
            SCOPED_TRACE(statement);
            bool live = std::string(id) == "$20";
            std::string text = std::string(kArrays) + "        clear_collision_shape\n        " + statement +
                               "\n        clear_collision_shape\n        end\n";
            Marked m = run_marked(text, [&](const vmtest::Probe& p) {
                return live ? std::vector<Range>{{p.record + c.offset, p.record + c.offset + c.size}}
                            : std::vector<Range>{};
            });
            ASSERT_TRUE(m.run.ended) << m.run.error << "\n" << m.listing;
            EXPECT_EQ(m.before.value_stack, kValueStackTop);
            EXPECT_EQ(m.after.value_stack, kValueStackTop);
            if (c.d7) EXPECT_EQ(m.after.d7, c.d7);
            EXPECT_TRUE(m.stray.empty()) << first_stray(m);
            uint32_t element = m.before.record + c.offset;
            if (!live) continue;
            if (c.size == 2) EXPECT_EQ(mem_read16(element), c.d7);
            else if (c.size == 1) EXPECT_EQ(mem_read8(element), c.d7);
            else EXPECT_EQ(peek_bytes(element, 3), (std::vector<uint8_t>{'A', 'B', 0}));
        }
    }
    // 200 dead stores in one turn: the value stack stays where it was, and
    // the bytes below it (bit_reverse_table) are as they were, as are the
    // exception vectors. (The loop spans a frame, whose interrupt changes
    // other cells: only these bytes are compared.)
    std::string text = std::string(kArrays) + R"(
        assign lit_word 200, own_word $30
        clear_collision_shape
again:  assign lit_byte 42, indexed (lit_byte 1 push lit_byte 2 push lit_byte 3) other_word_elem $100 $24
        loop_short again, own_word $30
        clear_collision_shape
        end
)";
    Marked m = run_marked(text, [](const vmtest::Probe&) {
        return std::vector<Range>{{0x400, kBitReverseTable - 0x400}, {kValueStack, kMemorySize}};
    });
    ASSERT_TRUE(m.run.ended) << m.run.error << "\n" << m.listing;
    EXPECT_EQ(m.after.value_stack, kValueStackTop);
    EXPECT_TRUE(m.stray.empty()) << first_stray(m);
}

// Element reads through an id of no live object read their operands, pop no
// index, change nothing and answer 0 (or the empty text); through object 0's
// own id they read the element.
TEST(InterpreterUntrustedDataTest, DeadIdsInElementReads) {
    struct Case {
        const char* statement;
        uint16_t live_value;
        const char* live_text;
    } cases[] = {
        {"assign (lit_byte 0 other_word_elem $10 ID), own_word $40", 0x1234, nullptr},
        {"assign (lit_byte 0 other_byte_elem $14 ID), own_word $40", 0x0012, nullptr},
        {"assign (lit_byte 0 other_string_elem $18 ID), own_string $60", 0, "HELLO"},
    };
    for (const Case& c : cases) {
        for (const char* id : kIds) {
            std::string statement = with_id(c.statement, id);
            SCOPED_TRACE(statement);
            bool live = std::string(id) == "$20";
            std::string text = std::string(kArrays) + R"(
        assign lit_word $1234, indexed (lit_byte 0) own_word_elem $10
        assign lit_byte $12, indexed (lit_byte 0) own_byte_elem $14
        assign "HELLO", indexed (lit_byte 0) own_string_elem $18
        assign lit_word $5555, own_word $40
        assign "OLD", own_string $60
        clear_collision_shape
        )" + statement + R"(
        clear_collision_shape
        end
)";
            Marked m = run_marked(text, [](const vmtest::Probe& p) {
                return std::vector<Range>{{p.record + 0x40, p.record + 0x42}, {p.record + 0x60, p.record + 0x70}};
            });
            ASSERT_TRUE(m.run.ended) << m.run.error << "\n" << m.listing;
            EXPECT_EQ(m.after.value_stack, kValueStackTop);
            EXPECT_TRUE(m.stray.empty()) << first_stray(m);
            uint32_t record = m.before.record;
            if (c.live_text) {
                std::string got;
                for (uint32_t a = record + 0x60; mem_read8(a) && got.size() < 20; ++a) got += char(mem_read8(a));
                EXPECT_EQ(got, live ? c.live_text : "");
            } else {
                EXPECT_EQ(mem_read16(record + 0x40), live ? c.live_value : 0);
            }
        }
    }
}

// A receiver whose queue is so large that its slots' offsets would not fit in
// a word refuses posts, as one with a queue of 0 or of an odd size does; the
// largest queue that fits, and a small one, take them into their ring.
TEST(InterpreterUntrustedDataTest, QueuesTooLargeForTheirIndicesRefusePosts) {
    struct Case {
        uint16_t queue;
        bool takes;
    } cases[] = {{0x7FD2, true}, {0x7FD4, false}, {0x7FFE, false}, {0, false}, {15, false}, {16, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        bytecode::Program receiver = bytecode::assemble(R"(
        .script_id 5
        .vars_size 32
again:  yield
        jump_short again
)",
                                                        bytecode::kCodeOffset);
        ASSERT_TRUE(receiver.ok()) << receiver.listing();
        receiver.header.event_queue_size = c.queue;
        const std::string text = R"(
        .vars_size 64
        .object_pool_size $30000
        load_script 5 "RECV.CO"
        spawn 5 own_word $20
        clear_collision_shape
        post_event own_word $20 lit_word $1111 lit_word $2222
        clear_collision_shape
        end
)";
        auto receiver_record = [](const vmtest::Probe& p) {
            return mem_read32(mem_read32(scripts_layer::kObjectTable) + mem_read16(p.record + 0x20));
        };
        uint32_t record = 0;
        Marked m = run_marked(
            text,
            [&](const vmtest::Probe& p) {
                record = receiver_record(p);
                uint32_t lowest = record - 0x2E - c.queue;
                if (!c.takes) return std::vector<Range>{};
                return std::vector<Range>{{lowest, lowest + 4}, {record - 0x24, record - 0x23}, {record - 0x1C, record - 0x1A}};
            },
            {{"RECV.CO", receiver}});
        ASSERT_TRUE(m.run.ended) << m.run.error << "\n" << m.listing;
        ASSERT_NE(record, 0u);
        EXPECT_TRUE(m.stray.empty()) << first_stray(m);
        uint16_t write_index = mem_read16(record - 0x1C);
        uint16_t read_index = mem_read16(record - 0x1E);
        if (c.takes) {
            EXPECT_EQ(static_cast<int16_t>(write_index), -(0x2E + c.queue) + 4);
            EXPECT_EQ(mem_read16(record - 0x2E - c.queue), 0x1111);
            EXPECT_EQ(mem_read16(record - 0x2E - c.queue + 2), 0x2222);
            EXPECT_NE(mem_read8(record - 0x24) & 0x80, 0);
        } else {
            EXPECT_EQ(write_index, read_index);
            EXPECT_EQ(mem_read8(record - 0x24) & 0x80, 0);
        }
    }
}

// unload_script of the script that object 0 runs does nothing, whether object
// 0 or another object asks, and the game goes on; another script is still
// unloaded with its objects.
TEST(InterpreterUntrustedDataTest, TheScriptOfObjectZeroIsNotUnloaded) {
    struct Case {
        bool asked_by_object_0;
        uint16_t id;
        bool unloaded;
    } cases[] = {{true, 0, false}, {false, 0, false}, {true, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.asked_by_object_0) + " " + std::to_string(c.id));
        const std::string unload = "        clear_collision_shape\n        unload_script " + std::to_string(c.id) +
                                   "\n        clear_collision_shape\n";
        std::string other_text = "        .script_id 5\n        .vars_size 32\n";
        if (!c.asked_by_object_0) other_text += unload;
        other_text += "again:  yield\n        jump_short again\n";
        bytecode::Program other = bytecode::assemble(other_text, bytecode::kCodeOffset);
        ASSERT_TRUE(other.ok()) << other.listing();
        std::string text = R"(
        .vars_size 64
        load_script 5 "OTHER.CO"
        spawn 5 own_word $20
        yield
)";
        if (c.asked_by_object_0) text += unload;
        text += R"(
        yield
        yield
        assign lit_byte 77, own_word $22
        end
)";
        Marked m = run_marked(
            text,
            [&](const vmtest::Probe&) {
                // The unload that does happen moves the work area.
                return c.unloaded ? std::vector<Range>{{0, kMemorySize}} : std::vector<Range>{};
            },
            {{"OTHER.CO", other}});
        ASSERT_TRUE(m.run.ended) << m.run.error << "\n" << m.listing;
        EXPECT_TRUE(m.stray.empty()) << first_stray(m);
        EXPECT_EQ(m.after.record, m.before.record);
        EXPECT_EQ(mem_read16(mem_read32(scripts_layer::kGlobalVars) + 0x22), 77);   // object 0 ran on to its end
        EXPECT_EQ(mem_read16(scripts_layer::kScriptCount), c.unloaded ? 1 : 2);
        EXPECT_EQ(mem_read16(scripts_layer::kObjectCount), c.unloaded ? 1 : 2);
    }
}

// With 1,818 sprite nodes besides the fixed three the layout holds 1,821
// nodes; the last one's handle, $7FF0, works like any other: a show that
// finds it at the head of the free list takes it, and nothing outside the
// node area, object 0's block and the program's data changes. With 1,819 the
// start-up stops with error 11 before the work area is written.
TEST(InterpreterUntrustedDataTest, TheLastOfAllSpriteNodesTakesAShow) {
    struct Case {
        uint32_t count;
        bool lays_out;
    } cases[] = {{1818, true}, {1819, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        bytecode::Program p = bytecode::assemble(R"(
        .vars_size 512
        .object_pool_size $1000
        .script_memory_size $20000
        create_view $100 0  17 17 34 34  0 0 0 0 0 0 0 0 1 63 0 199  0 0 0 0 0 0  0 255 7 5  1 0 0  0 1 0
        enable_view $100
        select_view $100
        clear_collision_shape
        show_sprite_at lit_word 160 lit_word 100 lit_byte 0 lit_byte 0 lit_byte 5
        clear_collision_shape
        yield
        yield
        end
)",
                                                 bytecode::kCodeOffset);
        ASSERT_TRUE(p.ok()) << p.listing();
        scriptfile::ScriptSpec spec = bytecode::script_spec(p);
        spec.images.push_back(scriptfile::Image::solid(16, 4, 3));
        scriptfile::ScriptLayout layout;
        scriptfile::Bytes body = scriptfile::build_script(spec, &layout);
        scriptfile::MainFileHeader header{.max_scripts = 4, .max_objects = 8, .script_memory_size = 0x20000,
                                          .object_pool_size = 0x1000, .sprite_node_count = c.count};
        Harness h(Harness::Base::GameMap);
        vmtest::add_later_layer_stubs(h);
        vmtest::add_statement_stand_ins(h);
        h.write_game_file("MAIN.CO", scriptfile::main_file(header, body));
        // At the first mark the nodes before the last are taken: the free
        // list starts at the last node.
        vmtest::set_mark_hook([](int mark) {
            if (mark == 0) mem_write16(scripts_layer::kSpriteFreeList, 0x7FF0);
        });
        vmtest::keep_mark_snapshots(true);
        vmtest::RunResult r = vmtest::run_program(h, 20);
        vmtest::keep_mark_snapshots(false);
        vmtest::set_mark_hook(nullptr);
        if (!c.lays_out) {
            EXPECT_FALSE(r.ended);
            EXPECT_EQ(r.error.rfind("An unexpected CPU exception (stacked PC $04784E).", 0), 0u) << r.error;
            size_t d0 = r.error.find("D0-D7 ");
            ASSERT_NE(d0, std::string::npos) << r.error;
            EXPECT_EQ(r.error.substr(d0 + 10, 4), "000B") << r.error;   // D0's low word: the code
            EXPECT_EQ(mem_read32(scripts_layer::kGlobalVars), 0u);
            EXPECT_TRUE(vmtest::probes().empty());
            continue;
        }
        ASSERT_TRUE(r.ended) << r.error << "\n" << p.listing();
        ASSERT_EQ(vmtest::mark_snapshots().size(), 2u);
        uint32_t limit = mem_read32(scripts_layer::kObjectPoolLimit);
        uint32_t pool = mem_read32(scripts_layer::kSpritePool);
        EXPECT_EQ(mem_read32(scripts_layer::kSpriteAreaEnd), limit + 36 * 1821);
        uint32_t last = pool + static_cast<uint32_t>(static_cast<int16_t>(0x7FF0));
        EXPECT_EQ(last, limit + 36 * 1820);
        uint32_t record = vmtest::probes()[0].record;
        EXPECT_EQ(mem_read16(record - 0x18), 0x7FF0);   // object 0's first node
        EXPECT_EQ(mem_read16(scripts_layer::kSpriteFreeList), 0);
        uint32_t script = mem_read32(record - 0x14);
        EXPECT_EQ(mem_read32(last + 0x12) & 0xFFFFFF, script + layout.resources + 18);   // image 0's slot
        std::vector<vmtest::Range> allowed = statement_scratch(vmtest::probes()[0]);
        allowed.insert(allowed.end(), {{limit, limit + 36 * 1821},
                                       {record - 0x100, record + 0x200},
                                       {kImageBase, kImageBase + kImageSize}});
        std::vector<uint32_t> stray =
            vmtest::changed_outside(vmtest::mark_snapshots()[0], vmtest::mark_snapshots()[1], allowed);
        EXPECT_TRUE(stray.empty()) << stray.size() << " bytes, first at $" << std::hex << (stray.empty() ? 0 : stray[0]);
    }
}

// A variable area too small for an object's fixed fields (+0 to +$0C) or of
// an odd size: the main script is refused at the layout, before object 0 is
// made or anything registered, and a further script at its load, with the
// registry and the objects as they were and nothing outside the bytes read
// for it changed; the game stops with a message that names the script. Sizes
// of 14 and more that are even run as before.
TEST(InterpreterUntrustedDataTest, VariableAreasTooSmallOrOddAreRefused) {
    for (uint16_t size : {1, 2, 3, 12, 13, 15, 14, 16}) {
        SCOPED_TRACE(size);
        const bool refused = size < 14 || size % 2;
        // The main script.
        {
            Harness h(Harness::Base::GameMap);
            vmtest::add_later_layer_stubs(h);
            vmtest::add_statement_stand_ins(h);
            std::string listing;
            vmtest::RunResult r = vmtest::run_main_file(
                h, ".vars_size " + std::to_string(size) + "\n        set_spare_word lit_byte 77\n        end\n", 10,
                &listing);
            if (refused) {
                EXPECT_FALSE(r.ended);
                EXPECT_EQ(r.error.rfind("Script 0 gives its objects a variable area of " + std::to_string(size) +
                                            " bytes; it must be even and at least 14.",
                                        0),
                          0u)
                    << r.error;
                EXPECT_EQ(mem_read32(scripts_layer::kGlobalVars), 0u);
                EXPECT_EQ(mem_read16(scripts_layer::kScriptCount), 0);
                EXPECT_TRUE(vmtest::probes().empty());
            } else {
                ASSERT_TRUE(r.ended) << r.error << "\n" << listing;
                ASSERT_EQ(vmtest::probes().size(), 1u);
                EXPECT_EQ(vmtest::probes()[0].d7, 77);
            }
        }
        // A further script, loaded between the marks.
        bytecode::Program other = bytecode::assemble(".script_id 5\n        .vars_size " + std::to_string(size) +
                                                         "\nagain:  yield\n        jump_short again\n",
                                                     bytecode::kCodeOffset);
        ASSERT_TRUE(other.ok()) << other.listing();
        Harness h(Harness::Base::GameMap);
        vmtest::add_later_layer_stubs(h);
        vmtest::add_statement_stand_ins(h);
        h.write_game_file("OTHER.CO", bytecode::script_file(other));
        vmtest::keep_mark_snapshots(true);
        std::string listing;
        vmtest::RunResult r = vmtest::run_main_file(h, R"(
        .vars_size 64
        clear_collision_shape
        load_script 5 "OTHER.CO"
        clear_collision_shape
        end
)",
                                                    10, &listing);
        vmtest::keep_mark_snapshots(false);
        ASSERT_FALSE(vmtest::mark_snapshots().empty()) << r.error << "\n" << listing;
        if (!refused) {
            EXPECT_TRUE(r.ended) << r.error << "\n" << listing;
            EXPECT_EQ(mem_read16(scripts_layer::kScriptCount), 2);
            vmtest::mark_snapshots().clear();
            continue;
        }
        EXPECT_FALSE(r.ended);
        EXPECT_EQ(r.error.rfind("Script 5 gives its objects a variable area of " + std::to_string(size) +
                                    " bytes; it must be even and at least 14.",
                                0),
                  0u)
            << r.error;
        EXPECT_EQ(vmtest::probes().size(), 1u);
        EXPECT_EQ(mem_read16(scripts_layer::kScriptCount), 1);
        EXPECT_EQ(mem_read16(scripts_layer::kObjectCount), 1);
        // What the load may change: the file's header and flags, the bytes
        // read at script_memory_end, the file name in the string buffers and
        // the stack below the statement.
        const uint32_t end = mem_read32(scripts_layer::kScriptMemoryEnd);
        std::vector<Range> allowed = statement_scratch(vmtest::probes()[0]);
        allowed.push_back({end, end + static_cast<uint32_t>(bytecode::script_file(other).size())});
        allowed.push_back({scripts_layer::kFileHeader, scripts_layer::kFileHeader + 6});
        allowed.push_back({scripts_layer::kResourceFlags, scripts_layer::kResourceFlags + 1});
        const std::vector<uint8_t> now(memory.bytes, memory.bytes + kMemorySize);
        std::vector<uint32_t> stray = vmtest::changed_outside(vmtest::mark_snapshots()[0], now, allowed);
        Marked m;
        m.stray = stray;
        EXPECT_TRUE(stray.empty()) << first_stray(m);
        vmtest::mark_snapshots().clear();
    }
}

// A turn that leaves more on the value stack than its 264 bytes hold, or pops
// more than it pushed, in many rounds of one loop, never writes
// outside the stack: the 1 KB below it (bit_reverse_table and what lies under
// it), the 2 KB above the string buffers and the exception vectors stay as
// they were. A full stack forgets its oldest words, so the computations after
// the loop, which need the newest few, still come out right; after the pops
// the stack starts again at its top. (The loops span frames, whose interrupts
// change other cells: only these bytes are compared.)
TEST(InterpreterUntrustedDataTest, TheValueStackStaysInsideItsRegion) {
    const std::string long_text = "\"" + std::string(255, 'T') + "\"";
    struct Case {
        const char* what;
        std::string body;   // the loop's statement
        int rounds;
        bool popped_past_the_top = false;
    } cases[] = {
        {"a group that pushes more than it pops", "assign (lit_byte 1 push lit_byte 2), own_word $40", 200},
        {"an indexed target with a plain last target leaves its number",
         "assign lit_byte 1, indexed (lit_byte 0) own_word $40", 200},
        {"a dead id's element read pops no index",
         "assign (lit_byte 1 push lit_byte 2 push lit_byte 3 other_word_elem $100 $24), own_word $40", 200},
        {"texts of 255 characters pushed and left", "eval (" + long_text + " push_string)", 20},
        {"more popped than pushed", "eval (pop)", 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // After the loop: 10 - 3 through push and pop; "AB" and "CD" joined
        // through push_string and pop_string; a live element read of three
        // dimensions, which pops two indices.
        std::string text = std::string(kArrays) + R"(
        assign lit_word $4321, indexed (lit_byte 1 push lit_byte 2 push lit_byte 3) own_word_elem $100
        assign lit_word )" + std::to_string(c.rounds) + R"(, own_word $30
        clear_collision_shape
again:  )" + c.body + R"(
        loop_near again, own_word $30
        assign (lit_byte 10 push lit_byte 3 sub pop), own_word $42
        assign ("AB" push_string "CD" concat pop_string), own_string $50
        assign (lit_byte 1 push lit_byte 2 push lit_byte 3 own_word_elem $100), own_word $44
        clear_collision_shape
        end
)";
        Marked m = run_marked(text, [](const vmtest::Probe&) {
            return std::vector<Range>{{0x400, kBitReverseTable - 0x400},
                                      {kValueStack, kStringBuffers + kStringBuffersSize},
                                      {kStringBuffers + kStringBuffersSize + 0x800, kMemorySize}};
        });
        ASSERT_TRUE(m.run.ended) << m.run.error << "\n" << m.listing;
        EXPECT_TRUE(m.stray.empty()) << first_stray(m);
        uint32_t record = m.before.record;
        EXPECT_EQ(mem_read16(record + 0x42), 7);
        EXPECT_EQ(peek_bytes(record + 0x50, 5), (std::vector<uint8_t>{'A', 'B', 'C', 'D', 0}));
        EXPECT_EQ(mem_read16(record + 0x44), 0x4321);
        if (c.popped_past_the_top) {
            EXPECT_EQ(m.after.value_stack, kValueStackTop);
        }
    }
}

// An end_group that stands where a statement's operand or target is expected,
// while the statement keeps words of its own on the 68000 stack under its
// return (a saved D7 in vm_eval_second, the operands set_view_motion has read,
// the words read_mouse keeps while it stores), ends nothing: the statement
// goes on with D7 as it was, and so does the script, in the same pass.
TEST(InterpreterUntrustedDataTest, EndGroupOutsideAGroupNeverReturnsThroughSavedWords) {
    const char* const statements[] = {
        "plot lit_byte 10 end_group",
        "set_view_motion lit_byte 1 lit_byte 2 end_group",
        "read_mouse end_group, own_word $40, own_word $42",
    };
    for (const char* statement : statements) {
        SCOPED_TRACE(statement);
        Harness h(Harness::Base::GameMap);
        vmtest::add_later_layer_stubs(h);
        vmtest::add_statement_stand_ins(h);
        std::string listing;
        vmtest::RunResult r = vmtest::run_main_file(
            h, std::string(".vars_size 128\n") + statement + "\nset_spare_word lit_byte 77\nend\n", 10, &listing);
        ASSERT_TRUE(r.ended) << r.error << "\n" << listing;
        ASSERT_EQ(vmtest::probes().size(), 1u);
        EXPECT_EQ(vmtest::probes()[0].frames, 0);   // in the same pass
        EXPECT_EQ(vmtest::probes()[0].d7, 77);
        EXPECT_EQ(vmtest::probes()[0].stack, mem_read32(kStartupSp) - 8);
    }
}

}  // namespace
