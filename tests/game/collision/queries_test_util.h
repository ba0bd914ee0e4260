// Shared set-up of the query tests: a machine on the game's map, objects in
// an ObjectTable with records and scripts of their own (each script with its
// collision shapes), and statements assembled from the text form and run
// through their handler with the interpreter's registers, the real item
// evaluator and the real store.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bytecode/assembler.h"
#include "game/collision/queries.h"
#include "game/platform/platform.h"
#include "harness/harness.h"
#include "image/address_map.h"
#include "script_file.h"

namespace querytest {

// The return address that run() pushes: a handler that returns lands here, and run() takes the
// program counter reaching it as the end of the statement.
constexpr uint32_t kReturnSentinel = 0x4ACF0;
constexpr uint32_t kCode = 0x30000;
constexpr uint32_t kTable = 0x38000;
// Records lie $80 bytes apart and the address points to the middle, since fields lie on both sides
// of it: record(1) is $1000C0 and owns $100080 to $1000FF.
inline uint32_t record(int n) { return 0x100000 + 0x80u * static_cast<uint32_t>(n) + 0x40; }
inline uint32_t script_at(int n) { return 0x200000 + 0x400u * static_cast<uint32_t>(n); }
// An id is the byte offset of the object's 6-byte table entry, a record pointer and then the next
// object's id, so object 2 has id 12.
inline uint16_t id_of(int n) { return static_cast<uint16_t>(6 * n); }
// The store target of the statements: own word 40 of the running object.
constexpr int32_t kResultVar = 40;

inline void idle_loop() {
    for (;;) {
        cyc(10);
        if (leave_at(kReturnSentinel)) return;
    }
}

inline bool built(const char* name) {
    for (const SubsystemMap* m : image_maps())
        for (uint32_t i = 0; i < m->routine_count; ++i)
            if (std::string(m->routines[i].name) == name) return true;
    return false;
}

// Shapes as stored.
using Bytes = std::vector<uint8_t>;
// Ten bytes, words high byte first, the corner before the size: mask 1, corner -5 and size 10 on
// each axis give 00 00 00 01 FB FB FB 0A 0A 0A.
inline Bytes byte_box(uint16_t mask, int8_t cx, int8_t cy, int8_t cz, int8_t sx, int8_t sy, int8_t sz,
                      uint16_t kind = 0) {
    return {uint8_t(kind >> 8), uint8_t(kind), uint8_t(mask >> 8), uint8_t(mask), uint8_t(cx), uint8_t(cy),
            uint8_t(cz), uint8_t(sx), uint8_t(sy), uint8_t(sz)};
}
// High byte first, as the 68000 reads words; the cast keeps the low 16 bits, so -2 becomes FF FE.
inline void put16(Bytes& b, int v) { b.push_back(uint8_t(uint16_t(v) >> 8)); b.push_back(uint8_t(v)); }
inline Bytes word_box(uint16_t mask, int cx, int cy, int cz, int sx, int sy, int sz) {
    Bytes b = {0x01, 0x00};
    for (int v : {int(mask), cx, cy, cz, sx, sy, sz}) put16(b, v);
    return b;
}
inline Bytes point_shape(int x, int y, int z) {
    Bytes b = {0x02, 0x00};
    for (int v : {x, y, z}) put16(b, v);
    return b;
}
// The parts are shape numbers. Their count is a single byte, so a list must stay at 255 parts or
// fewer; 256 would be stored as 0.
inline Bytes compound(const std::vector<int>& parts) {
    Bytes b = {0x80, uint8_t(parts.size())};
    for (int p : parts) put16(b, p);
    return b;
}

struct ObjectSetup {
    int16_t x = 0, y = 0, z = 0;
    uint16_t room = 0;
    int8_t vx = 0, vy = 0, vz = 0;
    uint8_t tag = 0;
    bool mirrored = false;
    uint16_t script_id = 0;
    int16_t shape = -1;
    std::vector<Bytes> shapes;   // the shape table of its script
};

// A test calls objects() before run(), because the running object's registers and the object table
// are set there; stored() and results() then read what the statement left in memory.
class QueryTest : public ::testing::Test {
protected:
    Harness h{Harness::Base::GameMap};
    std::string listing;

    void SetUp() override {
        h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
        for (uint32_t pc : {kSndStartup, kSndShutdown, kSndVoiceRestart, kSndFrameTick, kSndSlotsReset,
                            kSceneRenderFrame, kSceneSaveObjectPosition, kSceneMoveObjectNodes, kPalRequestUpload})
            h.add_stub(pc);
        // A failed reset leaves SetUp here, and the test body is then not run.
        ASSERT_EQ(h.reset(), 0) << h.reset_message();
        // The three string cells get buffers $100 bytes apart, so a string longer than that would
        // run into the next one.
        mem_write32(kStringAcc, kStringBuffers);
        mem_write32(kStringLeft, kStringBuffers + 0x100);
        mem_write32(kStringStore, kStringBuffers + 0x200);
        mem_write32(scripts_layer::kObjectTable, kTable);
        cpu.a[2] = kStatementTable;
        cpu.a[4] = kValueStackTop;
        cpu.a[5] = kExpressionTable;
        // A recognisable value: run() compares D4 before and after, so a handler that changes it
        // fails the test.
        cpu.d[4] = 0x1234;
    }

    // Objects 0..n-1 (ids 0, 6, 12, ...) linked in order; object `current`
    // runs the statements.
    void objects(const std::vector<ObjectSetup>& list, int current = 0) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) {
            const ObjectSetup& o = list[i];
            const uint32_t r = record(i);
            // Clears $40 bytes on each side of the pointer, so nothing from an earlier set-up
            // stays in fields not written below.
            for (uint32_t a = r - 0x40; a < r + 0x40; ++a) mem_write8(a, 0);
            mem_write16(r + kQPosX, uint16_t(o.x));
            mem_write16(r + kQPosY, uint16_t(o.y));
            mem_write16(r + kQPosZ, uint16_t(o.z));
            mem_write16(r + kQRoom, o.room);
            mem_write8(r + kQVelocity, uint8_t(o.vx));
            mem_write8(r + kQVelocity + 1, uint8_t(o.vy));
            mem_write8(r + kQVelocity + 2, uint8_t(o.vz));
            mem_write8(r + kQObjectTag, o.tag);
            mem_write8(r + kQMirrored, o.mirrored ? 1 : 0);
            mem_write16(r + kQScriptId, o.script_id);
            mem_write16(r - 14, id_of(i));
            mem_write16(r + kQCollisionShape, uint16_t(o.shape));
            if (!o.shapes.empty() || i < 64) {
                scriptfile::ScriptSpec spec;
                spec.script_id = o.script_id;
                spec.code = {0x44};
                spec.shapes = o.shapes;
                poke_bytes(script_at(i), scriptfile::build_script(spec));
            }
            mem_write32(r + kQScriptHeader, script_at(i < 64 ? i : 63));
            mem_write32(kTable + 6 * i, r);
            // With three objects the links are 6, 12 and 0; the last one's 0 ends the list.
            mem_write16(kTable + 6 * i + 4, i + 1 < n ? id_of(i + 1) : 0);
        }
        // The global variables are the own words of object 0, whichever object runs the statement.
        mem_write32(scripts_layer::kGlobalVars, record(0));
        cpu.a[6] = record(current);
        cpu.d[5] = id_of(current);
    }

    // One statement line in the text form, run through its handler; answers
    // false when the machine stopped or A3 did not end past the statement.
    bool run(const std::string& line) {
        bytecode::Program p = bytecode::assemble(line, kCode);
        listing = p.listing();
        EXPECT_TRUE(p.ok()) << listing;
        if (!p.ok() || p.code.empty()) return false;
        poke_bytes(kCode, p.code);
        const uint8_t opcode = p.code[0];
        // The table holds signed word offsets from its own start, indexed by opcode: opcode 3
        // reads the word at byte 6 and adds it, sign-extended, to the table's address.
        const uint32_t handler = kStatementTable + sext16(mem_read16(kStatementTable + 2 * opcode));
        const uint32_t a4 = cpu.a[4], a6 = cpu.a[6], d4 = cpu.d[4], d5 = cpu.d[5], sp = cpu.a[7];
        // A3 starts just past the opcode byte, where the operands begin.
        cpu.a[3] = kCode + 1;
        cpu.a[2] = kStatementTable;
        m68k_push32(kReturnSentinel);
        cpu.pc = handler;
        bool returned = false;
        // The step limit makes a handler that never returns fail the test instead of hanging it.
        for (int64_t i = 0; i < 5000000; ++i) {
            if ((cpu.pc & 0xFFFFFF) == kReturnSentinel) { returned = true; break; }
            if (!h.step()) break;
        }
        EXPECT_TRUE(returned) << h.error() << "\n" << listing;
        if (!returned) return false;
        // Only A3 decides the answer; a changed value in the other registers fails the test but
        // still returns true.
        EXPECT_EQ(cpu.a[3], kCode + p.code.size()) << listing;
        EXPECT_EQ(cpu.a[2], kStatementTable);
        EXPECT_EQ(cpu.a[4], a4);
        EXPECT_EQ(cpu.a[6], a6);
        EXPECT_EQ(cpu.a[7], sp);
        EXPECT_EQ(cpu.d[4], d4);
        EXPECT_EQ(cpu.d[5], d5);
        return cpu.a[3] == kCode + p.code.size();
    }

    // What the statement stored, and the list it left.
    int16_t stored() const { return static_cast<int16_t>(mem_read16(cpu.a[6] + kResultVar)); }
    std::vector<int> results() const {
        std::vector<int> v;
        // Reading stops at the first negative word or at the end of the list's area, so a full
        // list needs no end mark: 6, 12, $FFFF gives 6 and 12.
        for (uint32_t a = kResultList; a < kResultList + kResultListSize; a += 2) {
            const int16_t w = static_cast<int16_t>(mem_read16(a));
            if (w < 0) break;
            v.push_back(w);
        }
        return v;
    }
};

}  // namespace querytest
