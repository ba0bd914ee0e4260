/*
 * Sets up a 68000 machine with a small object table and string buffers, then runs single
 * statements or routines on it. The constructor lays out memory and registers; run assembles text
 * and enters its first handler, while call enters a given address. Both push the sentinel as
 * return address and step until the program counter reaches it. Registers and memory are global
 * and are not set up again between runs.
 */
#include "targets_test_util.h"

#include "game/platform/platform.h"
#include "machine/routine.h"

namespace tgtest {

namespace {
void idle_loop() {
    for (;;) {
        cyc(10);
        if (leave_at(kReturnSentinel)) return;
    }
}
}  // namespace

// The order must match the members of Flags, which are filled by position.
Flags flags() { return {cpu.flag_x, cpu.flag_n, cpu.flag_z, cpu.flag_v, cpu.flag_c}; }

std::string show(const Flags& f) {
    std::string s;
    s += f.x ? 'X' : '-';
    s += f.n ? 'N' : '-';
    s += f.z ? 'Z' : '-';
    s += f.v ? 'V' : '-';
    s += f.c ? 'C' : '-';
    return s;
}

void add_stubs(Harness& h) {
    h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
    for (uint32_t pc : {kSndStartup, kSndShutdown, kSndVoiceRestart, kSndFrameTick, kSndSlotsReset,
                        kSceneRenderFrame, kSceneSaveObjectPosition, kSceneMoveObjectNodes, kPalRequestUpload})
        h.add_stub(pc);
}

bool run_until_return(Harness& h, int64_t max_steps) {
    for (int64_t i = 0; i < max_steps; ++i) {
        if ((cpu.pc & 0xFFFFFF) == kReturnSentinel) return true;
        if (!h.step()) return false;
    }
    // The last permitted step may itself have reached the sentinel.
    return (cpu.pc & 0xFFFFFF) == kReturnSentinel;
}

TargetRig::TargetRig() {
    add_stubs(h);
    EXPECT_EQ(h.reset(), 0) << h.reset_message();
    // Three live objects 0 -> 6 -> 12 and a free entry 18.
    mem_write32(res::kObjectTable, kObjectTableArea);
    mem_write32(res::kObjectTableEnd, kObjectTableArea + 6 * kTableEntries);
    const uint32_t records[] = {kObject0Record, kObject1Record, kObject2Record, 0};
    for (uint32_t i = 0; i < kTableEntries; ++i) {
        mem_write32(kObjectTableArea + 6 * i, records[i]);
        // Link to the next entry's offset: i = 0 gives 6, i = 1 gives 12; entries 2 and 3 get 0.
        mem_write16(kObjectTableArea + 6 * i + 4, i < 2 ? 6 * (i + 1) : 0);
    }
    mem_write16(kObject0Record - 0x0E, 0);
    mem_write16(kObject1Record - 0x0E, 6);
    mem_write16(kObject2Record - 0x0E, 12);
    mem_write32(res::kGlobalVars, kObject0Record);
    // The buffers lie 256 bytes apart, room for 255 characters and a NUL each.
    mem_write32(kStringAcc, kStringBuffers);
    mem_write32(kStringLeft, kStringBuffers + 0x100);
    mem_write32(kStringStore, kStringBuffers + 0x200);
    cpu.a[2] = kStatementTable;
    cpu.a[4] = kValueStackTop;
    cpu.a[5] = kExpressionTable;
    cpu.a[6] = kObject0Record;
    cpu.d[5] = 0;
}

bool TargetRig::run(const std::string& text, uint32_t origin_offset) {
    code = kCodeArea + origin_offset;
    program = bytecode::assemble(text, code);
    listing = program.listing();
    EXPECT_TRUE(program.ok()) << listing;
    poke_bytes(code, program.code);
    code_end = code + static_cast<uint32_t>(program.code.size());
    uint8_t opcode = program.code.empty() ? 0 : program.code[0];
    cpu.a[3] = code + 1;
    m68k_push32(kReturnSentinel);
    // The table holds signed word displacements from its own start, so opcode 3 reads the word at
    // +6, and a negative one leads below the table.
    cpu.pc = kStatementTable + sext16(mem_read16(kStatementTable + 2 * opcode));
    return run_until_return(h);
}

bool TargetRig::call(uint32_t pc) {
    m68k_push32(kReturnSentinel);
    cpu.pc = pc;
    return run_until_return(h);
}

uint32_t TargetRig::label(const std::string& name) const {
    int64_t at = program.label(name);
    EXPECT_GE(at, 0) << name;
    return code + static_cast<uint32_t>(at);
}

void TargetRig::dim(uint32_t base, int16_t w, uint8_t k, uint8_t elem_size, const std::vector<uint16_t>& strides) {
    // Sign extension lets a negative w reach below base through unsigned wraparound.
    uint32_t a = base + static_cast<uint32_t>(static_cast<int32_t>(w));
    mem_write8(a - 1, k);
    mem_write8(a - 2, elem_size);
    // Strides run downwards: with the array at $39100, the first goes to $390FC and the second to
    // $390FA.
    for (size_t j = 0; j < strides.size(); ++j) mem_write16(a - 2 - 2 * static_cast<uint32_t>(j + 1), strides[j]);
}

std::string TargetRig::text_at(uint32_t address) const {
    std::string s;
    // The bound ends the read when no NUL turns up.
    for (uint32_t i = 0; i < 300; ++i) {
        uint8_t c = mem_read8(address + i);
        if (!c) break;
        s += static_cast<char>(c);
    }
    return s;
}

void TargetRig::put_text(uint32_t address, const std::string& s) {
    std::vector<uint8_t> b(s.begin(), s.end());
    b.push_back(0);
    poke_bytes(address, b);
}

}  // namespace tgtest
