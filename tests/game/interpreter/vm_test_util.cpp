#include "vm_test_util.h"

#include "game/platform/platform.h"

namespace vmtest {

void elem_offset(int kind) {
    uint32_t base = cpu.a[6] + sext16(cpu.d[0]);
    uint32_t count = mem_read8(base - 1);
    uint32_t stride = base - 2;
    uint32_t offset = cpu.d[0] & 0xFFFF;
    if (kind == 0) {
        offset += cpu.d[7];
    } else if (kind == 1) {
        set_word(cpu.d[7], cpu.d[7] << 1);
        offset += cpu.d[7];
    } else {
        cpu.d[7] = (cpu.d[7] & 0xFFFF) * mem_read8(stride);
        offset += cpu.d[7];
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = mem_read16(cpu.a[4]);
        cpu.a[4] += 2;
        stride -= 2;
        offset += index * mem_read16(stride);
    }
    set_word(cpu.d[0], offset);
    set_word(cpu.d[1], 0xFFFF);
    cyc(60);
    cpu.pc = m68k_pop32();
}

void add_later_layer_stubs(Harness& h) {
    h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
    for (uint32_t pc : {kSndStartup, kSndShutdown, kSndVoiceRestart, kSndFrameTick, kSndSlotsReset,
                        kSceneRenderFrame, kSceneSaveObjectPosition, kSceneMoveObjectNodes})
        h.add_stub(pc);
    h.add_routine(kVmElemByteOffset, kVmElemByteOffset + 2, elem_byte_stub);
    h.add_routine(kVmElemWordOffset, kVmElemWordOffset + 2, elem_word_stub);
    h.add_routine(kVmElemStringOffset, kVmElemStringOffset + 2, elem_string_stub);
}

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
    mem_write32(kObjectTable, kObjectTableArea);
    mem_write32(kObjectTableArea + 0, kObject0Record);
    mem_write16(kObjectTableArea + 4, 6);
    mem_write32(kObjectTableArea + 6, kObject1Record);
    mem_write16(kObjectTableArea + 10, 12);
    mem_write32(kObjectTableArea + 12, kObject2Record);
    mem_write16(kObjectTableArea + 16, 0);
    mem_write16(kObject0Record - 0x0E, 0);
    mem_write16(kObject1Record - 0x0E, 6);
    mem_write16(kObject2Record - 0x0E, 12);
    mem_write32(kGlobalVars, kObject0Record);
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

void Rig::set_acc_text(const std::string& s) {
    std::vector<uint8_t> b(s.begin(), s.end());
    b.push_back(0);
    poke_bytes(mem_read32(kStringAcc), b);
}

}  // namespace vmtest
