/*
 * Carries sound between two threads that work in different units: one adds whole buffers, the
 * other takes as many frames as the device asks for. Buffers and their write times sit in two
 * parallel queues that change together under one lock, while `offset` tells how far the front
 * buffer has been played. The queue holds only pointers to the buffers, and setting `done` hands
 * one back to its writer. Writes, pauses and the close notify once the lock is released, so a
 * woken take can have it straight away.
 */
#include "host/device_queue.h"

#include <chrono>
#include <cstring>

int64_t device_queue_now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Only the front buffer can be partly played, so one offset serves the whole queue: three buffers
// with 100 frames played leave 3 * kAudioBufferFrames - 100.
uint32_t device_queue_frames(const DeviceQueue& q) {
    if (q.buffers.empty()) return 0;
    return static_cast<uint32_t>(q.buffers.size()) * kAudioBufferFrames - q.offset;
}

void device_queue_open(DeviceQueue& q) {
    std::lock_guard<std::mutex> guard(q.lock);
    q.buffers.clear();
    q.written_us.clear();
    q.offset = 0;
    q.last_write_us = -1;
    q.closing = false;
    q.had_buffer = false;
    q.wanted = false;
    q.last_take_us = -1;
    q.longest_take_gap_us = 0;
    q.waited_frame_us = 0;
    q.taken_frames = 0;
    q.takes = 0;
    q.waited_takes = 0;
    q.longest_wait_us = 0;
    q.dry_takes = 0;
}

void device_queue_write(DeviceQueue& q, AudioBuffer* buffer) {
    {
        std::lock_guard<std::mutex> guard(q.lock);
        q.buffers.push_back(buffer);
        q.had_buffer = true;
        q.wanted = false;
        q.last_write_us = device_queue_now_us();
        q.written_us.push_back(q.last_write_us);
    }
    q.arrived.notify_all();
}

bool device_queue_take(DeviceQueue& q, int16_t* out, uint32_t frames) {
    bool finished = false;
    const int64_t start_us = device_queue_now_us();
    std::unique_lock<std::mutex> guard(q.lock);
    if (q.last_take_us >= 0 && start_us - q.last_take_us > q.longest_take_gap_us)
        q.longest_take_gap_us = start_us - q.last_take_us;
    q.last_take_us = start_us;
    if (device_queue_frames(q) < frames && !q.wanted) {
        q.wanted = true;
        if (q.wake) {
            guard.unlock();
            q.wake();
            guard.lock();
        }
    }
    // The frames are counted afresh here, because `wake` ran without the lock and a write, a pause
    // or the close may have come in meanwhile.
    if (device_queue_frames(q) < frames && q.wait_limit_us > 0 && !q.closing && q.last_write_us >= 0 &&
        start_us - q.last_write_us < q.writing_us) {
        q.arrived.wait_for(guard, std::chrono::microseconds(q.wait_limit_us), [&] {
            return q.closing || q.last_write_us < 0 || device_queue_frames(q) >= frames;
        });
        const int64_t waited = device_queue_now_us() - start_us;
        ++q.waited_takes;
        if (waited > q.longest_wait_us) q.longest_wait_us = waited;
    }
    ++q.takes;
    const int64_t taken_us = device_queue_now_us();
    // A take may span buffers: with 100 frames left in the front one, a request for 256 copies
    // 100, drops that buffer and copies 156 from the next. A frame is two samples, hence the
    // factors of 2.
    while (frames > 0 && !q.buffers.empty()) {
        AudioBuffer* b = q.buffers.front();
        uint32_t n = kAudioBufferFrames - q.offset;
        if (n > frames) n = frames;
        q.waited_frame_us += static_cast<double>(n) * static_cast<double>(taken_us - q.written_us.front());
        q.taken_frames += n;
        std::memcpy(out, b->samples + q.offset * 2, n * 2 * sizeof(int16_t));
        out += n * 2;
        frames -= n;
        q.offset += n;
        if (q.offset == kAudioBufferFrames) {
            q.offset = 0;
            q.buffers.pop_front();
            q.written_us.pop_front();
            // Set after the last copy out of `b`, since this gives the buffer back and its samples
            // may change from here on.
            b->done.store(1);
            finished = true;
        }
    }
    if (frames > 0) {
        // Silence handed out before the first write since the opening is not counted as running
        // dry.
        if (q.had_buffer) ++q.dry_takes;
        std::memset(out, 0, frames * 2 * sizeof(int16_t));
    }
    return finished;
}

void device_queue_pause(DeviceQueue& q) {
    {
        std::lock_guard<std::mutex> guard(q.lock);
        q.last_write_us = -1;
        q.last_take_us = -1;  // a paused device takes nothing: not a late turn
    }
    q.arrived.notify_all();
}

void device_queue_close(DeviceQueue& q) {
    {
        std::lock_guard<std::mutex> guard(q.lock);
        q.closing = true;
    }
    q.arrived.notify_all();
}

void device_queue_reset(DeviceQueue& q) {
    std::lock_guard<std::mutex> guard(q.lock);
    for (AudioBuffer* b : q.buffers) b->done.store(1);
    q.buffers.clear();
    q.written_us.clear();
    q.offset = 0;
}

uint32_t device_queue_buffers(DeviceQueue& q) {
    std::lock_guard<std::mutex> guard(q.lock);
    return static_cast<uint32_t>(q.buffers.size());
}

bool device_queue_wanted(DeviceQueue& q) {
    std::lock_guard<std::mutex> guard(q.lock);
    return q.wanted;
}
