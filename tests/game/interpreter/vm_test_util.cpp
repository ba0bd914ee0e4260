#include "vm_test_util.h"

#include <filesystem>
#include <utility>

#include "game/platform/platform.h"
#include "image/address_map.h"
#include "machine/instr.h"

namespace vmtest {

bool built(const char* name) {
    for (const SubsystemMap* m : image_maps())
        for (uint32_t i = 0; i < m->routine_count; ++i)
            if (std::string(m->routines[i].name) == name) return true;
    return false;
}

bool covered(uint32_t pc) {
    for (const SubsystemMap* m : image_maps())
        for (uint32_t i = 0; i < m->routine_count; ++i)
            if (m->routines[i].first_pc <= pc && pc < m->routines[i].end_pc) return true;
    return false;
}

void add_later_layer_stubs(Harness& h) {
    h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
    for (uint32_t pc : {kSndStartup, kSndShutdown, kSndVoiceRestart, kSndFrameTick, kSndSlotsReset,
                        kSceneRenderFrame, kSceneSaveObjectPosition, kSceneMoveObjectNodes, kPalRequestUpload})
        if (!covered(pc)) h.add_stub(pc);
    // The sound layer's start-up reads the noise from its file in the game folder.
    if (covered(kSndStartup)) h.write_game_file("BLANC.SND", std::vector<uint8_t>(2000, 0x10));
}

// The check precedes the step, so a call already at the sentinel succeeds even with max_steps 0;
// the check after the loop catches a return made by the last step. The mask keeps the 24 bits of a
// 68000 address.
bool run_until_return(Harness& h, int64_t max_steps) {
    for (int64_t i = 0; i < max_steps; ++i) {
        if ((cpu.pc & 0xFFFFFF) == kReturnSentinel) return true;
        if (!h.step()) return false;
    }
    return (cpu.pc & 0xFFFFFF) == kReturnSentinel;
}

Rig::Rig() {
    add_later_layer_stubs(h);
    EXPECT_EQ(h.reset(), 0) << h.reset_message();
    // Three live objects: 0 -> 6 -> 12.
    mem_write32(res::kObjectTable, kObjectTableArea);
    // Three entries of 6 bytes: a 32-bit record address, then the 16-bit id of the next object. An
    // id is the byte offset of the object's entry, so 6 names the second one.
    mem_write32(res::kObjectTableEnd, kObjectTableArea + 18);
    mem_write32(kObjectTableArea + 0, kObject0Record);
    mem_write16(kObjectTableArea + 4, 6);
    mem_write32(kObjectTableArea + 6, kObject1Record);
    mem_write16(kObjectTableArea + 10, 12);
    mem_write32(kObjectTableArea + 12, kObject2Record);
    mem_write16(kObjectTableArea + 16, 0);
    mem_write16(kObject0Record - 0x0E, 0);
    mem_write16(kObject1Record - 0x0E, 6);
    mem_write16(kObject2Record - 0x0E, 12);
    mem_write32(res::kGlobalVars, kObject0Record);
    mem_write32(kStringAcc, kStringBuffers);
    mem_write32(kStringLeft, kStringBuffers + 0x100);
    mem_write32(kStringStore, kStringBuffers + 0x200);
    cpu.a[2] = kStatementTable;
    cpu.a[4] = kValueStackTop;
    cpu.a[5] = kExpressionTable;
    cpu.a[6] = kObject0Record;
    cpu.d[5] = 0;
}

bool Rig::eval(const std::string& item, uint32_t entry) {
    bytecode::Program p = bytecode::assemble_item(item, kCodeArea);
    last_listing = p.listing();
    EXPECT_TRUE(p.ok()) << last_listing;
    poke_bytes(kCodeArea, p.code);
    code_end = kCodeArea + static_cast<uint32_t>(p.code.size());
    cpu.a[3] = kCodeArea;
    // With the sentinel pushed as return address, the routine's final RTS brings the program
    // counter to where run_until_return looks for it.
    m68k_push32(kReturnSentinel);
    cpu.pc = entry;
    return run_until_return(h);
}

std::string Rig::text_at(uint32_t address) const {
    std::string s;
    for (uint32_t i = 0; i < 300; ++i) {
        uint8_t c = mem_read8(address + i);
        if (!c) break;
        s += static_cast<char>(c);
    }
    return s;
}

std::string Rig::acc() const { return text_at(mem_read32(kStringAcc)); }

// Writes into whichever buffer string_acc points to now. The constructor spaces the buffers 0x100
// bytes apart, so keep a text to 255 characters plus its zero.
void Rig::set_acc_text(const std::string& s) {
    std::vector<uint8_t> b(s.begin(), s.end());
    b.push_back(0);
    poke_bytes(mem_read32(kStringAcc), b);
}

}  // namespace vmtest

namespace vmtest {

namespace {
std::vector<ObjectSpec> g_objects;
std::vector<bytecode::Program> g_programs;
std::vector<Probe> g_probes;
bool g_keep_snapshots = false;
std::vector<std::vector<uint8_t>> g_snapshots;
std::function<void(int)> g_mark_hook;
int g_marks = 0;

// The stand-in for res_load_main: scripts, the table and the records as the
// real loader and object creation leave them.
void load_main_stand_in() {
    uint32_t n = static_cast<uint32_t>(g_objects.size());
    for (uint32_t i = 0; i < n; ++i) {
        bytecode::Bytes image = bytecode::script_image(g_programs[i]);
        uint32_t script = load_script_address(int(i));
        poke_bytes(script, image);
        // Records are 0x200 bytes apart and the loop below clears the whole slot, 0x100 bytes on
        // either side. Eight objects fill 0x51000 up to 0x52000, where the first script starts, so
        // this layout holds no more.
        uint32_t record = load_record(int(i));
        for (uint32_t a = record - 0x100; a < record + 0x100; ++a) mem_write8(a, 0);
        uint16_t queue = g_programs[i].header.event_queue_size;
        // A negative offset kept as a 16-bit word: a queue size of 10 gives -56, stored as 0xFFC8.
        uint16_t stack_index = static_cast<uint16_t>(-(queue + 46));
        mem_write16(record - 0x0A, stack_index);
        mem_write16(record - 0x1C, stack_index);
        mem_write16(record - 0x1E, stack_index);
        // The word at script + 4 counts from script + 2, so 0x20 gives script + 0x22. It is read
        // back from memory, which is why the image is poked first.
        mem_write32(record - 0x08, script + 2 + mem_read16(script + 4));
        mem_write16(record - 0x0E, 6 * i);
        mem_write16(record - 0x10, g_programs[i].header.script_id);
        mem_write32(record - 0x14, script);
        mem_write16(record - 0x1A, 0xFFFF);
        mem_write8(record - 0x04, g_objects[i].main_state);
        mem_write8(record - 0x02, g_objects[i].run_period);
        mem_write8(record - 0x01, 1);
        mem_write8(record - 0x24, g_objects[i].event_flags);
        mem_write8(record - 0x26, 0xFF);
        mem_write32(kLoadTable + 6 * i, record);
        mem_write16(kLoadTable + 6 * i + 4, i + 1 < n ? 6 * (i + 1) : 0);
    }
    mem_write32(res::kObjectTable, kLoadTable);
    mem_write32(res::kGlobalVars, load_record(0));
    cyc(200);
    cpu.pc = m68k_pop32();
}

// The frame routine is stood in for on purpose: the scheduler's tests count its
// passes (a probe's frames is the number of passes before it) and run hundreds
// of them, which the scene's frame routine, waiting for the display's frame,
// would stretch over as many emulated frames. Only the pass is isolated; every
// statement, the loader and the other layers are the real ones.
int g_frames = 0;
void render_frame_stand_in() {
    ++g_frames;
    cyc(100);
    cpu.pc = m68k_pop32();
}

void record_probe() {
    Probe p;
    p.object_id = cpu.d[5] & 0xFFFF;
    p.record = cpu.a[6];
    p.value_stack = cpu.a[4];
    p.stack_index = cpu.d[4] & 0xFFFF;
    p.script_pc = cpu.a[3];
    p.stack = cpu.a[7];
    p.d7 = static_cast<uint16_t>(cpu.d[7]);
    p.d6 = static_cast<uint16_t>(cpu.d[6]);
    p.main_phase = mem_read8(kMainPhase);
    p.all_matches = mem_read8(kAllMatchesFlag);
    p.event_stack_base = mem_read16(kEventStackBase);
    p.frames = g_frames;
    g_probes.push_back(p);
}

constexpr uint32_t kProbeEval = kOpSetSpareWord;
constexpr uint32_t kProbeMark = kOpClearCollisionShape;

void op_yield_stand_in() {
    switch (cpu.pc) {
    // Dropping 4 bytes discards the return address of the handler's own caller, so the RTS below
    // goes one level further up. The cases fall through on purpose, as consecutive instructions
    // do.
    case kOpYield: cyc(8); cpu.a[7] += 4;        // ADDQ.L #4,A7
    case kOpYield + 2: cyc(16); RTS();           // RTS
    default: emu_bad_entry_error();
    }
}
void op_jump_short_stand_in() {
    switch (cpu.pc) {
    // A3 moves past the displacement byte before the displacement is added. A byte 0xFE at 0x30001
    // takes A3 to 0x30002 and then, as -2, back to 0x30000.
    case kOpJumpShort: cyc(8); move_b(mem_read8(cpu.a[3]), D{0}); cpu.a[3] += 1;          // MOVE.B (A3)+,D0
    case kOpJumpShort + 2: cyc(4); cpu.d[0] = sext8(cpu.d[0]);          // EXT.W D0; EXT.L D0
    case kOpJumpShort + 4: cyc(8); cpu.a[3] += cpu.d[0];                // ADDA.L D0,A3
    case kOpJumpShort + 6: cyc(16); RTS();
    default: emu_bad_entry_error();
    }
}
void op_end_stand_in() {
    cyc(20);
    // Object 0 leaves through vm_exit; an end statement run by another object is reported as an
    // error.
    if ((cpu.d[5] & 0xFFFF) == 0) JUMP(kVmExit);
    emu_bad_entry_error();
}
void probe_eval_stand_in() {
    switch (cpu.pc) {
    // The evaluation returns to the second case, so the probe shows the registers as the evaluated
    // item left them.
    case kProbeEval: cyc(18); CALL_NEXT(kVmEvalNext, kProbeEval + 4);
    case kProbeEval + 4: record_probe(); cyc(16); RTS();
    default: emu_bad_entry_error();
    }
}
void probe_mark_stand_in() {
    record_probe();
    // The copy is taken before the hook runs, so memory the hook changes here first shows in the
    // next mark's copy.
    if (g_keep_snapshots) g_snapshots.emplace_back(memory.bytes, memory.bytes + kMemorySize);
    if (g_mark_hook) g_mark_hook(g_marks);
    ++g_marks;
    cyc(16);
    RTS();
}
}  // namespace

void install_program(Harness& h, const std::vector<ObjectSpec>& objects) {
    g_objects = objects;
    g_programs.clear();
    for (const ObjectSpec& o : objects) {
        g_programs.push_back(bytecode::assemble(o.text, bytecode::kCodeOffset));
        EXPECT_TRUE(g_programs.back().ok()) << g_programs.back().listing();
    }
    h.add_routine(res::kResLoadMain, res::kResLoadMain + 2, load_main_stand_in);
}

std::string program_listings() {
    std::string s;
    for (size_t i = 0; i < g_programs.size(); ++i)
        s += "object " + std::to_string(6 * i) + ":\n" + g_programs[i].listing();
    return s;
}

std::vector<Probe>& probes() { return g_probes; }
// This switch and the mark hook outlast a run, as run_program leaves them alone; a test that sets
// them has to undo them.
void keep_mark_snapshots(bool on) { g_keep_snapshots = on; }
void set_mark_hook(std::function<void(int)> hook) { g_mark_hook = std::move(hook); }
std::vector<std::vector<uint8_t>>& mark_snapshots() { return g_snapshots; }

std::vector<uint32_t> changed_outside(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                                      const std::vector<Range>& allowed) {
    std::vector<uint32_t> changed;
    // Compares up to the length of the shorter copy. A range of 0x100 to 0x102 excuses 0x100 and
    // 0x101 but not 0x102.
    for (uint32_t a = 0; a < before.size() && a < after.size(); ++a) {
        if (before[a] == after[a]) continue;
        bool inside = false;
        for (const Range& r : allowed) inside = inside || (r.first <= a && a < r.end);
        if (!inside) changed.push_back(a);
    }
    return changed;
}
int frame_calls() { return g_frames; }

namespace {
struct StandIn {
    uint32_t code, pc, size;
    RoutineFn fn;
    const char* name;   // nullptr: a probe, always stood in
};
const StandIn kStandIns[] = {
    {0x42, kOpYield, 4, op_yield_stand_in, "op_yield"},
    {0x44, kOpEnd, 2, op_end_stand_in, "op_end"},
    {0x08, kOpJumpShort, 8, op_jump_short_stand_in, "op_jump_short"},
    {0x34, kProbeEval, 6, probe_eval_stand_in, nullptr},
    {0x52, kProbeMark, 2, probe_mark_stand_in, nullptr},
};
}  // namespace

void add_statement_stand_ins(Harness& h) {
    for (const StandIn& s : kStandIns)
        if (!s.name || !built(s.name)) h.add_routine(s.pc, s.pc + s.size, s.fn);
    h.add_routine(kSceneRenderFrame, kSceneRenderFrame + 2, render_frame_stand_in);
}

void set_statement_words() {
    // A table word is the handler's distance from the table itself, stored at twice the
    // statement's code: offset 0x84 for code 0x42.
    for (const StandIn& s : kStandIns)
        if (!s.name || !built(s.name)) mem_write16(kStatementTable + 2 * s.code, s.pc - kStatementTable);
}

RunResult run_program(Harness& h, int max_frames) {
    g_probes.clear();
    g_snapshots.clear();
    g_marks = 0;
    g_frames = 0;
    RunResult r;
    // The sound layer's start-up reads its noise file from the game folder.
    if (!std::filesystem::exists(h.game_folder() / "BLANC.SND"))
        h.write_game_file("BLANC.SND", std::vector<uint8_t>(2000, 0));
    EXPECT_EQ(h.reset(), 0) << h.reset_message();
    set_statement_words();
    // The count includes the frame in which the program stopped, so one that ends in its first
    // frame gives 1. If the frames run out first, ended stays false and error stays empty.
    for (r.frames = 0; r.frames < max_frames && run_state == kRunning; ++r.frames) h.run_frame();
    r.ended = run_state == kProgramEnded;
    if (run_state == kFatalError) r.error = h.error();
    return r;
}

RunResult run_main_file(Harness& h, const std::string& text, int max_frames, std::string* listing) {
    bytecode::Program p = bytecode::assemble(text, bytecode::kCodeOffset);
    EXPECT_TRUE(p.ok()) << p.listing();
    if (listing) *listing = p.listing();
    h.write_game_file("MAIN.CO", bytecode::main_file(p));
    return run_program(h, max_frames);
}

}  // namespace vmtest
