// The pool of free emulated memory behind AllocMem, FreeMem and AvailMem: one
// sorted array of free ranges, first fit, merging on free.
#include <cstring>

#include "machine/fatal.h"
#include "os/os.h"
#include "os/os_internal.h"

MemoryPool memory_pool;

namespace {

void remove_range(int i) {
    MemoryPool& p = memory_pool;
    std::memmove(&p.ranges[i], &p.ranges[i + 1], sizeof(MemoryRange) * static_cast<size_t>(p.count - i - 1));
    p.count -= 1;
}

// First fit of r bytes (r > 0, a multiple of 8); 0 when no range holds r bytes.
uint32_t take_first_fit(uint32_t r) {
    MemoryPool& p = memory_pool;
    for (int i = 0; i < p.count; ++i) {
        MemoryRange& range = p.ranges[i];
        if (range.end - range.start < r) continue;
        uint32_t block = range.start;
        range.start += r;
        if (range.start == range.end) remove_range(i);
        return block;
    }
    return 0;
}

// Raises a size to a multiple of 8; false when that does not fit in 32 bits.
bool round_size(uint32_t size, uint32_t& rounded) {
    if (size > 0xFFFFFFF8u) return false;
    rounded = (size + 7) & ~7u;
    return true;
}

}  // namespace

void os_pool_reset() {
    memory_pool.count = 1;
    memory_pool.ranges[0] = MemoryRange{kPoolStart, kPoolEnd};
}

uint32_t os_pool_take(uint32_t rounded_size) {
    if (rounded_size == 0) return 0;
    uint32_t block = take_first_fit(rounded_size);
    if (block) os_clear_bytes(block, rounded_size);
    return block;
}

uint32_t os_alloc_mem(uint32_t size, uint32_t requirements) {
    uint32_t r = 0;
    uint32_t block = 0;
    if (round_size(size, r) && r > 0) {
        block = take_first_fit(r);
        if (block && (requirements & kMemfClear)) os_clear_bytes(block, r);
    }
    emu_trace("exec AllocMem %u $%X -> $%06X", size, requirements, block);
    return block;
}

void os_free_mem(uint32_t address, uint32_t size) {
    uint32_t r = 0;
    if (address == 0 || !round_size(size, r) || r == 0) return;
    // A block that would wrap past the 32-bit address space cannot be a range.
    if (address > 0xFFFFFFFFu - r) return;
    MemoryPool& p = memory_pool;
    if (p.count >= kPoolMaxRanges) return;  // the block stays out of the pool
    int i = 0;
    while (i < p.count && p.ranges[i].start < address) ++i;
    std::memmove(&p.ranges[i + 1], &p.ranges[i], sizeof(MemoryRange) * static_cast<size_t>(p.count - i));
    p.ranges[i] = MemoryRange{address, address + r};
    p.count += 1;
    if (i + 1 < p.count && p.ranges[i + 1].start == address + r) {
        p.ranges[i].end = p.ranges[i + 1].end;
        remove_range(i + 1);
    }
    if (i > 0 && p.ranges[i - 1].end == address) {
        p.ranges[i - 1].end = p.ranges[i].end;
        remove_range(i);
    }
}

uint32_t os_avail_mem(uint32_t requirements) {
    const MemoryPool& p = memory_pool;
    if (p.count == 0) return 0;
    if (requirements & kMemfLargest) {
        uint32_t largest = 0;
        for (int i = 0; i < p.count; ++i) {
            uint32_t size = p.ranges[i].end - p.ranges[i].start;
            if (size > largest) largest = size;
        }
        return largest < kAvailLargestCap ? largest : kAvailLargestCap;
    }
    uint64_t total = 0;
    for (int i = 0; i < p.count; ++i) total += p.ranges[i].end - p.ranges[i].start;
    return total > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(total);
}
