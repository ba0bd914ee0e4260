// Shared set-up of the loader's tests: a machine on the game's map that runs
// the real start-up (the platform's, then res_load_main as the interpreter's
// start calls it) on a game folder written with the script file writer, stubs
// for the routines of later layers, and helpers to load scripts by id, create
// and kill objects, and read what a fatal error left.
#pragma once
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "game/platform/platform_test_util.h"
#include "game/scripts/files.h"
#include "game/scripts/scripts.h"
#include "machine/instr.h"
#include "script_file.h"

namespace sf = scriptfile;

// Test buffers in the image's unused top: the string buffer that string_acc
// names until the interpreter sets up its own, and names handed to the loader.
constexpr uint32_t kTestStringBuffer = 0x4AC00;
constexpr uint32_t kTestNameArea = 0x4AB00;

// What the stubs saw.
struct StubLog {
    std::vector<uint32_t> removed_sprites_of;   // A6 at each op_remove_all_sprites
    int next_object_calls = 0;
    uint32_t next_object_d5 = 0, next_object_sp = 0;
    bool started = false;
    uint32_t work_area_end_before = 0;           // as the platform left it
    uint32_t load_main_d0 = 0;
};
inline StubLog& stub_log() {
    static StubLog log;
    return log;
}

// The interpreter's start as far as this layer needs it: keep A7, a string
// buffer, the platform's start-up, then the main file; then idle.
inline void test_vm_start() {
    switch (cpu.pc) {
    case 0x41EE0:
        mem_write32(kStartupSp, cpu.a[7]);
        mem_write32(kStringAcc, kTestStringBuffer);
        CALL_NEXT(kSysStartup, 0x41EE6);
    case 0x41EE6:
        stub_log().work_area_end_before = mem_read32(kWorkAreaEnd);
        CALL_NEXT(kResLoadMain, 0x41EEC);
    case 0x41EEC:
        stub_log().started = true;
        stub_log().load_main_d0 = cpu.d[0];
        JUMP(kReturnSentinel);
    default:
        emu_bad_entry_error();
    }
}

inline void test_remove_all_sprites() {
    stub_log().removed_sprites_of.push_back(cpu.a[6]);
    cyc(16);
    RTS();
}

inline void test_next_object() {
    StubLog& log = stub_log();
    ++log.next_object_calls;
    log.next_object_d5 = cpu.d[5];
    log.next_object_sp = cpu.a[7];
    JUMP(kReturnSentinel);
}

inline std::string peek_name(uint32_t a) {
    std::string s;
    for (int i = 0; i < 256 && mem_peek8(a + i); ++i) s.push_back(static_cast<char>(mem_peek8(a + i)));
    return s;
}

// A dos read wrapper whose Read fails (D0 = -1), for the read error path.
inline void failing_dos_read() {
    cyc(100);
    move_l(0xFFFFFFFFu, D{0});
    RTS();
}

// ---- The rig --------------------------------------------------------------------------
struct ScriptsRig {
    Harness h{Harness::Base::GameMap};

    ScriptsRig() {
        stub_log() = StubLog{};
        add_later_layer_stubs(h);
        h.add_routine(kVmStart, kVmStart + 0x10, test_vm_start);
        h.add_stub(kPalRequestUpload);
        h.add_routine(kOpRemoveAllSprites, kOpRemoveAllSprites + 2, test_remove_all_sprites);
        h.add_routine(kVmNextObject, kVmNextObject + 2, test_next_object);
        // The noise sample the sound start-up reads.
        h.write_game_file("BLANC.SND", std::vector<uint8_t>(2000, 0x11));
    }

    void write(const std::string& name, const sf::Bytes& bytes) { h.write_game_file(name, bytes); }

    // Resets and runs the start-up until the main file is loaded (true) or the
    // machine stopped (false).
    bool start() {
        if (h.reset() != 0) return false;
        return run_start_up();
    }
    // The start-up after a reset the test made itself.
    bool run_start_up() {
        for (int i = 0; i < 400 && run_state == kRunning && !stub_log().started; ++i) h.run_frame();
        return stub_log().started && run_state == kRunning && run_until_return(h);
    }

    // res_load_script(D2 = id, A0 = name) as the load statement calls it.
    bool load(uint16_t id, const std::string& name) {
        poke_bytes(kTestNameArea, std::vector<uint8_t>(name.begin(), name.end()));
        mem_poke8(kTestNameArea + static_cast<uint32_t>(name.size()), 0);
        cpu.a[0] = kTestNameArea;
        set_word(cpu.d[2], id);
        return call_routine(h, kResLoadScript, 40000000);
    }

    // res_find_script: the header's address, or 0 when the id is not registered.
    uint32_t find(uint16_t id) {
        set_word(cpu.d[2], id);
        call_routine(h, kResFindScript);
        return cpu.flag_z ? cpu.a[1] : 0;
    }

    // The spawn statement's part: res_new_object after object `creator`.
    bool spawn(uint16_t creator, uint32_t header, uint16_t* id = nullptr) {
        set_word(cpu.d[5], creator);
        cpu.a[1] = header;
        if (!call_routine(h, kResNewObject)) return false;
        if (id) *id = mem_peek16(cpu.a[0] + kObjObjectId);
        return true;
    }

    // res_kill_object(D0 = victim) while object `running` runs.
    bool kill(uint16_t victim, uint16_t running) {
        set_word(cpu.d[0], victim);
        set_word(cpu.d[5], running);
        cpu.a[6] = record(running);
        return call_routine(h, kResKillObject);
    }

    uint32_t record(uint16_t id) const { return mem_peek32(mem_peek32(kObjectTable) + id); }
    uint16_t link(uint16_t id) const { return mem_peek16(mem_peek32(kObjectTable) + id + 4); }
    std::vector<uint16_t> live_list() const {
        std::vector<uint16_t> ids{0};
        for (uint16_t id = link(0); id != 0 && ids.size() < 1000; id = link(id)) ids.push_back(id);
        return ids;
    }
    std::vector<uint16_t> registry_ids() const {
        std::vector<uint16_t> ids;
        uint32_t r = mem_peek32(kScriptRegistry);
        for (uint16_t i = 0; i < mem_peek16(kScriptCount); ++i) ids.push_back(mem_peek16(mem_peek32(r + 4u * i)));
        return ids;
    }
};

// The register dump's D0-D7 after a stop.
inline std::vector<uint32_t> dumped_d(const std::string& text) {
    std::vector<uint32_t> d;
    size_t at = text.find("D0-D7 ");
    if (at == std::string::npos) return d;
    const char* p = text.c_str() + at + 6;
    for (int i = 0; i < 8; ++i) {
        unsigned v = 0;
        int n = 0;
        if (std::sscanf(p, "%8X%n", &v, &n) != 1) break;
        d.push_back(v);
        p += n;
        while (*p == ' ') ++p;
    }
    return d;
}

// The machine stopped through the trap with this code.
inline ::testing::AssertionResult stopped_with(const Harness& h, uint16_t code) {
    if (run_state != kFatalError) return ::testing::AssertionFailure() << "the machine did not stop: " << run_state;
    std::string text = h.error();
    if (text.rfind("An unexpected CPU exception (stacked PC $04784E).", 0) != 0)
        return ::testing::AssertionFailure() << "message: " << text;
    std::vector<uint32_t> d = dumped_d(text);
    if (d.size() != 8) return ::testing::AssertionFailure() << "no dump: " << text;
    if ((d[0] & 0xFFFF) != code || (d[1] & 0xFFFF) != 5 || (d[2] & 0xFFFF) != 0)
        return ::testing::AssertionFailure() << "dump: " << text;
    return ::testing::AssertionSuccess();
}

// A small script image with the given id and sizes.
inline sf::Bytes small_script(uint16_t id, uint16_t stack = 16, uint16_t vars = 20, uint16_t queue = 8,
                              size_t code_bytes = 16) {
    sf::ScriptSpec spec;
    spec.script_id = id;
    spec.script_version = static_cast<uint8_t>(id + 1);
    spec.stack_size = stack;
    spec.vars_size = vars;
    spec.event_queue_size = queue;
    for (size_t i = 0; i < code_bytes; ++i) spec.code.push_back(static_cast<uint8_t>(id * 7 + i));
    return sf::build_script(spec);
}

inline sf::MainFileHeader small_layout() {
    return {.max_scripts = 8, .max_objects = 8, .script_memory_size = 0x8000, .object_pool_size = 0x1000,
            .sprite_node_count = 20};
}
