/*
 * Turns script text into game files, runs them on the test machine and reads the outcome back from
 * its memory. Whole programs go through the assembler into MAIN.CO and further files, and the
 * scripts leave probes behind that the tests compare. StatementRig takes the shorter way and
 * enters a single statement through the statement table. A test calls prepare first and writes the
 * other script files before run, because the program loads them while it is running.
 */
#include "statements_test_util.h"

#include "machine/instr.h"
#include "script_file.h"

namespace sttest {

namespace {
// Programs are appended as they are assembled, so the latest one stands last.
std::string g_listing;
}  // namespace

void prepare(Harness& h) {
    vmtest::add_later_layer_stubs(h);
    vmtest::add_statement_stand_ins(h);
    h.add_stub(kOpRemoveAllSprites);
}

namespace {
// EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
bytecode::Program assemble_checked(const std::string& text) {
    bytecode::Program p = bytecode::assemble(text, bytecode::kCodeOffset);
    EXPECT_TRUE(p.ok()) << p.listing();
    g_listing += p.listing();
    return p;
}
}  // namespace

bytecode::Bytes script_file_of(const std::string& text, bool packed) {
    bytecode::Program p = assemble_checked(text);
    return scriptfile::script_file(bytecode::script_image(p), {.packed = packed});
}

bytecode::Bytes main_file_of(const std::string& text, const std::vector<bytecode::Bytes>& shapes) {
    bytecode::Program p = assemble_checked(text);
    if (shapes.empty()) return bytecode::main_file(p);
    scriptfile::ScriptSpec spec = bytecode::script_spec(p);
    // The shapes must go into the spec before the script is built, so the layout values of the
    // text's directives are carried over by hand here.
    spec.shapes = shapes;
    scriptfile::MainFileHeader layout{.max_scripts = p.header.max_scripts,
                                      .max_objects = p.header.max_objects,
                                      .script_memory_size = p.header.script_memory_size,
                                      .object_pool_size = p.header.object_pool_size,
                                      .sprite_node_count = p.header.sprite_node_count};
    return scriptfile::main_file(layout, scriptfile::build_script(spec));
}

vmtest::RunResult run(Harness& h, const std::string& main_text, int max_frames) {
    h.write_game_file("MAIN.CO", main_file_of(main_text));
    return vmtest::run_program(h, max_frames);
}

const std::string& listing() { return g_listing; }

std::string acc_text() {
    std::string s;
    uint32_t a = mem_read32(kStringAcc);
    // Stops at the zero byte or after 256 characters, so text without an end cannot loop forever.
    for (uint32_t i = 0; i < 256 && mem_read8(a + i); ++i) s += static_cast<char>(mem_read8(a + i));
    return s;
}

std::vector<uint16_t> probe_values() {
    std::vector<uint16_t> v;
    // Probes of clear_collision_shape are in the list too, with whatever D7 held then.
    for (const vmtest::Probe& p : vmtest::probes()) v.push_back(p.d7);
    return v;
}

// The id is itself the byte offset of the entry in the table. field_w and field_b need a live id,
// since a free entry gives 0 as the base.
uint32_t record_of(uint16_t id) { return mem_read32(mem_read32(res::kObjectTable) + id); }
uint16_t field_w(uint16_t id, int32_t offset) { return static_cast<uint16_t>(mem_read16(record_of(id) + offset)); }
uint8_t field_b(uint16_t id, int32_t offset) { return static_cast<uint8_t>(mem_read8(record_of(id) + offset)); }

namespace {
constexpr uint32_t kFakeHeader = 0x31000;
}

StatementRig::StatementRig() {
    // A script header whose queue is 8 bytes, and object 0's record as a new
    // object of it has them.
    mem_write16(kFakeHeader + kEventQueueSizeField, 8);
    mem_write16(res::kMaxObjects, 3);
    uint32_t r = vmtest::kObject0Record;
    mem_write32(r + kScriptHeaderField, kFakeHeader);
    // Stack and event queue both start empty, with all three indexes at -(8 + 46) = -54.
    mem_write16(r + kStackIndex, static_cast<uint16_t>(kStackBase));
    mem_write16(r + kFieldEventRead, static_cast<uint16_t>(kStackBase));
    mem_write16(r + kFieldEventWrite, static_cast<uint16_t>(kStackBase));
    mem_write16(r + kFieldDivertSlot, 0);
    mem_write8(r + kEventFlags, 2);
    cpu.d[4] = static_cast<uint16_t>(kStackBase);
}

bool StatementRig::run(const std::string& statement) {
    bytecode::Program p = bytecode::assemble(statement, start);
    last_listing = p.listing();
    EXPECT_TRUE(p.ok()) << last_listing;
    poke_bytes(start, p.code);
    code_end = start + static_cast<uint32_t>(p.code.size());
    uint8_t opcode = static_cast<uint8_t>(mem_read8(start));
    cpu.a[3] = start + 1;
    m68k_push32(vmtest::kReturnSentinel);
    m68k_push32(vmtest::kReturnSentinel);
    // Taken after both pushes, so a statement that returns normally leaves A7 at this value plus
    // 4.
    a7_before = cpu.a[7];
    // The table holds signed words relative to its own start: opcode 3 reads the word at offset 6
    // and adds it to the table's address.
    cpu.d[0] = mem_read16(kStatementTable + 2 * opcode);
    cpu.pc = kStatementTable + sext16(cpu.d[0]);
    return vmtest::run_until_return(h);
}

}  // namespace sttest
