// Shared set-up of the sound layer's tests: a machine on the game's map that
// has run the real start-up (with a noise file in its game folder), stand-ins
// for the interpreter routines the statements call, a fake object whose script
// holds a sound table, and frame-by-frame capture of the audio ring.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/platform/platform_test_util.h"
#include "game/sound/sound.h"
#include "machine/chips.h"
#include "machine/paula.h"

namespace sound_test {

// Where tests put their operands, their object and its script.
constexpr uint32_t kOperands = 0x60000;
constexpr uint32_t kObject = 0x61000;       // the ObjectRecord (variable area)
constexpr uint32_t kMainObject = 0x62000;   // object 0
constexpr uint32_t kScript = 0x64000;       // ScriptHeader of the object's script
constexpr uint32_t kMainScript = 0x68000;   // ScriptHeader of the main script
constexpr uint16_t kObjectIdValue = 42;

// The interpreter's item evaluator as the statements see it: here an item is
// a big-endian word, its value, sign-extended into D7.
inline void eval_word_item() {
    cyc(24);
    cpu.d[7] = sext16(mem_read16(cpu.a[3]));
    cpu.a[3] += 2;
    cpu.pc = m68k_pop32();
}

// Frames made by the audio ring so far, left and right.
struct Capture {
    std::vector<int16_t> left, right;
    std::vector<size_t> frame_start;   // index of each video frame's first output frame
    void drain() {
        int16_t buffer[2 * 1024];
        uint32_t n;
        while ((n = paula_read_ring(buffer, 1024)) > 0)
            for (uint32_t i = 0; i < n; ++i) {
                left.push_back(buffer[2 * i]);
                right.push_back(buffer[2 * i + 1]);
            }
    }
};

inline double rms(const std::vector<int16_t>& v, size_t from, size_t to) {
    if (to > v.size()) to = v.size();
    if (to <= from) return 0;
    double s = 0;
    for (size_t i = from; i < to; ++i) s += double(v[i]) * v[i];
    return std::sqrt(s / double(to - from));
}

// Rising zero crossings per second over [from, to).
inline double pitch_hz(const std::vector<int16_t>& v, size_t from, size_t to) {
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = from + 1; i < to && i < v.size(); ++i)
        if (v[i - 1] < 0 && v[i] >= 0) {
            double t = double(i) - 1 + double(-v[i - 1]) / double(v[i] - v[i - 1]);
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    return crossings > 1 ? (crossings - 1) * 48000.0 / (last - first) : 0;
}

inline std::vector<uint8_t> be32(uint32_t v) {
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// A noise file of known bytes: pseudo-random, so that only its own loop
// repeats it.
inline std::vector<uint8_t> noise_file_bytes(uint32_t count = kNoiseBytes) {
    std::vector<uint8_t> b(count);
    uint32_t x = 12345;
    for (uint32_t i = 0; i < count; ++i) {
        x = x * 1664525u + 1013904223u;
        b[i] = uint8_t(int8_t(int((x >> 24) % 161) - 80));
    }
    return b;
}

class SoundTest : public ::testing::Test {
protected:
    Harness h{Harness::Base::GameMap};
    Capture audio;

    // Stand-ins and the noise file; then the machine reset and the real start-up.
    bool boot(bool with_noise_file = true) {
        h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
        h.add_routine(kVmEvalItem, kVmEvalItem + 2, eval_word_item);
        h.add_stub(kVmEmptyTickHook);
        h.add_stub(kPalFadeStep);
        if (with_noise_file) h.write_game_file("BLANC.SND", noise_file_bytes());
        if (!start_platform(h)) return false;
        set_up_objects();
        audio_drop();
        return true;
    }

    // The object and object 0, each with a script holding a sound table.
    void set_up_objects() {
        mem_write32(kGlobalVars, kMainObject);
        mem_write16(kObject + kObjectId, kObjectIdValue);
        mem_write32(kObject + kScriptHeader, kScript);
        mem_write16(kMainObject + kObjectId, 0);
        mem_write32(kMainObject + kScriptHeader, kMainScript);
        cpu.a[6] = kObject;
    }

    // Puts sound resources into the sound table of the script at header (the
    // resource block at +$100, its table at +$200, resources from +$400).
    void set_sounds(uint32_t header, const std::vector<std::vector<uint8_t>>& resources) {
        const uint32_t block = header + 0x100, table = header + 0x200;
        mem_write32(header + kResourcesOffset, block - header);
        mem_write32(block + kSoundTableOffset, table - block);
        mem_write16(block + 0x10, static_cast<uint16_t>(resources.size()));
        uint32_t at = header + 0x400;
        for (size_t i = 0; i < resources.size(); ++i) {
            const uint32_t slot = table + 4 * static_cast<uint32_t>(i);
            mem_write32(slot, at - slot);
            poke_bytes(at, resources[i]);
            at += (static_cast<uint32_t>(resources[i].size()) + 15) & ~15u;
        }
    }

    // A sample resource: kind, default rate and the data (size = data + 16).
    static std::vector<uint8_t> sample(uint8_t kind, uint8_t rate, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> r(16, 0);
        r[0] = kind;
        r[1] = rate;
        auto size = be32(static_cast<uint32_t>(data.size()) + 16);
        std::copy(size.begin(), size.end(), r.begin() + 2);
        r.insert(r.end(), data.begin(), data.end());
        return r;
    }

    // A statement run as the dispatcher runs it: A3 at its operands (words).
    bool statement(uint32_t pc, const std::vector<int16_t>& operands) {
        std::vector<uint8_t> bytes;
        for (int16_t w : operands) {
            bytes.push_back(uint8_t(uint16_t(w) >> 8));
            bytes.push_back(uint8_t(w));
        }
        poke_bytes(kOperands, bytes);
        cpu.a[3] = kOperands;
        cpu.a[6] = kObject;
        cpu.d[5] = kObjectIdValue;
        bool ok = call_routine(h, pc);
        EXPECT_EQ(cpu.a[3], kOperands + bytes.size()) << "A3 past the statement's operands";
        return ok;
    }

    // Runs frames one at a time, draining the ring after each.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            audio.frame_start.push_back(audio.left.size());
            ASSERT_EQ(run_frames_to_idle(h, 1), 1) << h.error();
            audio.drain();
        }
    }
    // Forgets what the ring holds so far.
    void audio_drop() {
        audio.drain();
        audio = Capture{};
    }

    // Output frames with a sample louder than the threshold on a side.
    static std::vector<size_t> loud(const std::vector<int16_t>& v, int threshold) {
        std::vector<size_t> at;
        for (size_t i = 0; i < v.size(); ++i)
            if (std::abs(int{v[i]}) > threshold) at.push_back(i);
        return at;
    }

    static uint32_t slot(int n) { return kSoundSlots + kSlotSize * static_cast<uint32_t>(n); }
    static uint32_t voice(int n) { return kVoiceTable + kVoiceEntrySize * static_cast<uint32_t>(n); }
};

}  // namespace sound_test
