/*
 * Builds image records, collision shapes and scripts for the scene tests and drives the emulated
 * m68k machine one statement at a time. A Rig first lays out objects, sprite pool and registers;
 * run() then assembles a statement, looks up its handler and enters it through call(), which steps
 * until the return address comes up. The list readers follow links in machine memory afterwards,
 * and settle_frame() stands in for the frame between two ticks. Registers and memory are global,
 * so what one statement leaves there is what the next one finds.
 */
#include "scene_test_util.h"

#include <cstdio>

#include "machine/fatal.h"

namespace scenetest {

uint16_t w16(uint32_t a) { return static_cast<uint16_t>(mem_read16(a)); }
int16_t s16(uint32_t a) { return static_cast<int16_t>(mem_read16(a)); }

sf::Image alias_image(int16_t delta, int16_t dx, int16_t dy, bool toggle) {
    sf::Image i;
    i.kind = 3;
    i.flags = toggle ? 1 : 0;
    i.width = static_cast<uint16_t>(delta + 1);
    i.height = static_cast<uint16_t>(dx + 1);
    sf::put16(i.raw, static_cast<uint16_t>(dy));
    return i;
}

// A part is eight bytes: image, dx, dy, dz. The first four bytes of the list travel in the width
// and height fields, each plus one, and the rest in raw: a first part {2, 10, 1, 2} gives width 3,
// height 11 and raw 00 01 00 02. The part count is kept in one byte, so 255 parts is the limit.
sf::Image composite_image(const std::vector<Part>& parts) {
    sf::Image i;
    i.kind = 0x80;
    i.flags = static_cast<uint8_t>(parts.size());
    sf::Bytes all;
    for (const Part& p : parts) {
        sf::put16(all, p.image);
        sf::put16(all, static_cast<uint16_t>(p.dx));
        sf::put16(all, static_cast<uint16_t>(p.dy));
        sf::put16(all, static_cast<uint16_t>(p.dz));
    }
    // With no parts there would be no bytes to read below; four zeros give width and height 1 and
    // an empty raw.
    all.resize(std::max<size_t>(all.size(), 4), 0);
    i.width = static_cast<uint16_t>(((all[0] << 8) | all[1]) + 1);
    i.height = static_cast<uint16_t>(((all[2] << 8) | all[3]) + 1);
    i.raw.assign(all.begin() + 4, all.end());
    return i;
}

sf::Image palette_image() {
    sf::Image i;
    i.kind = 0xFE;
    i.raw.assign(64, 0);
    return i;
}

sf::ScriptSpec plain_images(int count) {
    sf::ScriptSpec spec;
    // The fill value runs from 1 to 15 and starts again, so it is never 0: image 14 gets 15, image
    // 15 gets 1.
    for (int i = 0; i < count; ++i) spec.images.push_back(sf::Image::solid(16, 16, static_cast<uint8_t>(1 + i % 15)));
    return spec;
}

sf::Bytes byte_box(uint16_t kind, int8_t cx, int8_t cy, int8_t cz, int8_t sx, int8_t sy, int8_t sz) {
    sf::Bytes b;
    sf::put16(b, kind);
    sf::put16(b, 0xFFFF);
    for (int8_t v : {cx, cy, cz, sx, sy, sz}) sf::put8(b, static_cast<uint8_t>(v));
    return b;
}
sf::Bytes word_box(int16_t cx, int16_t cy, int16_t cz, int16_t sx, int16_t sy, int16_t sz) {
    sf::Bytes b;
    sf::put16(b, 0x0100);
    sf::put16(b, 0xFFFF);
    for (int16_t v : {cx, cy, cz, sx, sy, sz}) sf::put16(b, static_cast<uint16_t>(v));
    return b;
}
sf::Bytes point_shape(uint16_t kind, int16_t x, int16_t y, int16_t z) {
    sf::Bytes b;
    sf::put16(b, kind);
    for (int16_t v : {x, y, z}) sf::put16(b, static_cast<uint16_t>(v));
    return b;
}
sf::Bytes compound_shape(const std::vector<int16_t>& parts) {
    sf::Bytes b;
    sf::put16(b, 0x8000 | static_cast<uint16_t>(parts.size()));
    for (int16_t v : parts) sf::put16(b, static_cast<uint16_t>(v));
    return b;
}

namespace {
void idle_loop() {
    for (;;) {
        cyc(10);
        if (leave_at(kReturnSentinel)) return;
    }
}
}  // namespace

Rig::Rig(uint32_t nodes) {
    h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
    h.add_stub(kPalInstallRecord);
    EXPECT_EQ(h.reset(), 0) << h.reset_message();
    // Three live objects: 0 -> 6 -> 12, their records cleared as creation leaves them.
    mem_write32(res::kObjectTable, kObjectTableArea);
    for (int n = 0; n < 3; ++n) {
        for (uint32_t a = kRecord[n] - 0x100; a < kRecord[n] + 0x200; ++a) mem_write8(a, 0);
        mem_write32(kObjectTableArea + 6 * n, kRecord[n]);
        // Table entries are six bytes, a record address and the id of the next object; the last
        // entry gets 0.
        mem_write16(kObjectTableArea + 6 * n + 4, n < 2 ? 6 * (n + 1) : 0);
        mem_write16(kRecord[n] - 0x0E, 6 * n);
        mem_write16(kRecord[n] - 0x1A, 0xFFFF);   // collision_shape
        mem_write8(kRecord[n] - 0x26, 0xFF);      // scale_shift
    }
    mem_write32(res::kGlobalVars, kRecord[0]);
    // The sprite pool as the main-file loader lays it out.
    mem_write32(res::kObjectPoolLimit, kPoolLimit);
    // A node takes 36 bytes: the default 40 and the three fixed ones make 43 nodes, or 1,548
    // bytes. This end address and the count in the header have to describe the same area.
    mem_write32(res::kSpriteAreaEnd, kPoolLimit + 36 * (3 + nodes));
    mem_write16(res::kMainFileHeader + 0x0E, static_cast<uint16_t>(nodes));   // the main file's node count
    for (uint32_t a = kPoolLimit; a < kPoolLimit + 36 * (3 + nodes); ++a) mem_write8(a, 0);
    EXPECT_TRUE(call(res::kResInitSpritePool));
    for (int n = 0; n < 3; ++n) load_script(n, {});
    cpu.a[2] = kStatementTable;
    cpu.a[4] = kValueStackTop;
    cpu.a[5] = kExpressionTable;
    select_object(0);
    mem_write32(kStringAcc, kStringBuffers);
    mem_write32(kStringLeft, kStringBuffers + 0x100);
    mem_write32(kStringStore, kStringBuffers + 0x200);
}

sf::ScriptLayout Rig::load_script(int n, sf::ScriptSpec spec) {
    sf::ScriptLayout layout;
    sf::Bytes image = sf::build_script(spec, &layout);
    poke_bytes(kScriptArea[n], image);
    mem_write32(kRecord[n] - 0x14, kScriptArea[n]);
    mem_write8(kRecord[n] - 0x2E, spec.script_version);
    return layout;
}

void Rig::select_object(int n) {
    cpu.a[6] = kRecord[n];
    cpu.d[5] = 6 * n;
}

// The sentinel is pushed as return address, so the routine's own return brings the program counter
// there. False means that a step failed or that two million steps did not get there; the pushed
// address may then still be on the stack.
bool Rig::call(uint32_t pc) {
    m68k_push32(kReturnSentinel);
    cpu.pc = pc;
    for (int i = 0; i < 2000000; ++i) {
        if ((cpu.pc & 0xFFFFFF) == kReturnSentinel) return true;
        if (!h.step()) return false;
    }
    return false;
}

bool Rig::run(const std::string& statement) {
    bytecode::Program p = bytecode::assemble(statement, kCodeArea);
    listing = p.listing();
    EXPECT_TRUE(p.ok()) << listing;
    if (!p.ok() || p.code.empty()) return false;
    poke_bytes(kCodeArea, p.code);
    code_end = kCodeArea + static_cast<uint32_t>(p.code.size());
    uint8_t opcode = p.code[0];
    cpu.a[3] = kCodeArea + 1;
    cpu.a[2] = kStatementTable;
    // The table holds signed 16-bit distances from its own start, one for each opcode: a word of
    // 0xFFF0 means a handler 16 bytes before the table.
    uint32_t handler = kStatementTable + static_cast<uint32_t>(static_cast<int16_t>(mem_read16(kStatementTable + 2 * opcode)));
    return call(handler);
}

uint32_t Rig::view(uint16_t offset) const { return mem_read32(res::kGlobalVars) + static_cast<uint32_t>(static_cast<int16_t>(offset)); }

std::vector<uint16_t> Rig::view_list() const {
    std::vector<uint16_t> v;
    for (uint16_t o = w16(kViewList); o && v.size() < 16; o = w16(view(o) + 4)) v.push_back(o);
    return v;
}

uint32_t Rig::pool() const { return mem_read32(res::kSpritePool); }

std::vector<uint16_t> Rig::object_list(int n) const {
    std::vector<uint16_t> v;
    for (uint16_t h = w16(kRecord[n] - 0x18); h && v.size() < 64; h = w16(node(h) + 4)) v.push_back(h);
    return v;
}

std::vector<uint16_t> Rig::chain(uint16_t view_offset) const {
    std::vector<uint16_t> v;
    uint16_t root = w16(view(view_offset) + 2);
    for (uint16_t h = w16(node(root) + 6); h && v.size() < 64; h = w16(node(h) + 6)) v.push_back(h);
    return v;
}

int Rig::free_count() const {
    int n = 0;
    for (uint16_t h = w16(res::kSpriteFreeList); h && n < 4000; h = w16(node(h) + 4)) ++n;
    return n;
}

void Rig::settle_frame() {
    for (uint16_t v : view_list()) {
        uint16_t prev = w16(view(v) + 2);
        for (uint16_t h = w16(node(prev) + 6); h;) {
            uint32_t n = node(h);
            uint16_t next = w16(n + 6);
            uint8_t state = mem_read8(n);
            if (state == 1) {
                // An erase node is bridged over and pushed on the front of the free list. prev
                // stays, since the next node now follows it. The free list uses the same link at
                // +4 as an object's list, so the node must have left its object's list before
                // this.
                mem_write16(node(prev) + 6, next);
                mem_write16(n + 4, w16(res::kSpriteFreeList));
                mem_write16(res::kSpriteFreeList, h);
            } else {
                mem_write8(n, 0);
                mem_write32(n + 8, mem_read32(n + 0x12));
                prev = h;
            }
            h = next;
        }
    }
}

bool Rig::stopped_with(uint16_t code) const { return run_state == kFatalError && (cpu.d[0] & 0xFFFF) == code; }

std::string create_view(const ViewSpec& v) {
    char b[512];
    std::snprintf(b, sizeof b, "create_view %u %u", v.offset, v.mode);
    std::string s = b;
    // High byte first: 319 becomes "1 63" and -1 becomes "255 255".
    auto word = [&](int16_t x) {
        std::snprintf(b, sizeof b, " %u %u", (static_cast<uint16_t>(x) >> 8) & 0xFF, static_cast<uint16_t>(x) & 0xFF);
        s += b;
    };
    auto byte = [&](int8_t x) {
        std::snprintf(b, sizeof b, " %u", static_cast<uint8_t>(x));
        s += b;
    };
    // Eleven words and ten bytes follow the mode, 32 bytes in all, and their order is part of the
    // statement's format.
    word(0x1111);
    word(0x2222);
    for (int16_t x : {v.centre_x, v.centre_y, v.left, v.top, v.width, v.height, v.camera_x, v.camera_y, v.camera_z})
        word(x);
    for (int8_t x : {v.screen_shift, v.perspective_shift, v.max_level, v.default_scale_shift}) byte(x);
    for (int8_t x : v.axis_a) byte(x);
    for (int8_t x : v.axis_b) byte(x);
    return s;
}

}  // namespace scenetest
