// Measures the demonstration's tests take of the audio and of a script's
// sounds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/memory.h"

namespace demo_test {

// The pitch of a stretch of samples by its rising zero crossings.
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

// The SoundResource of sound n of the script of the object whose record is
// at `object`, found as the sound statements find it: the script header, its
// resource block, the block's sound table, the entry's offset.
inline uint32_t sound_resource(uint32_t object, int n) {
    uint32_t header = mem_read32(object - 20);
    uint32_t block = header + mem_read32(header + 0x0E);
    uint32_t table = block + mem_read32(block + 0x0C) + 4 * static_cast<uint32_t>(n);
    return table + mem_read32(table);
}

}  // namespace demo_test
