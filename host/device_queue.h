// The queue of buffers a pulling audio device plays from, shared by the main
// thread, which writes whole buffers, and the device's thread, which takes the
// frames the device asks for.
//
// A sound server asks for a block when it has room for one, so it still holds
// its own buffer less that block. A take that finds too little waits a while
// for the main thread's next frame instead of handing over silence at once: the
// server's buffer then also covers a late turn of the main thread. It waits only
// while frames are coming (a write not long before), so a device left running
// with nothing to play is not held up; a pause or the close ends a wait at once.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

#include "host/platform.h"

struct DeviceQueue {
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<AudioBuffer*> buffers;
    std::deque<int64_t> written_us;  // when each queued buffer was written
    uint32_t offset = 0;  // frames of the front buffer already played
    // The longest a take waits (0: it never waits), and how recent the last
    // write must be for it to.
    int64_t wait_limit_us = 20000;
    int64_t writing_us = 100000;
    int64_t last_write_us = -1;  // -1: no write since the start, a pause or a reset
    bool closing = false;
    bool had_buffer = false;
    // Set when a take finds less than it needs, until the next write; `wake`
    // (optional) is called then, before the take waits, without the lock held.
    bool wanted = false;
    void (*wake)() = nullptr;
    // Figures for the test log: time between takes, how long the frames taken
    // had waited since their write (summed over the frames), takes that waited
    // and takes that ran dry.
    int64_t last_take_us = -1;
    int64_t longest_take_gap_us = 0;
    double waited_frame_us = 0;
    uint64_t taken_frames = 0;
    uint64_t takes = 0;
    uint64_t waited_takes = 0;
    int64_t longest_wait_us = 0;
    uint64_t dry_takes = 0;
};

// Empties the queue and its figures for a newly opened device.
void device_queue_open(DeviceQueue& q);
// Queues a buffer behind the others and wakes a waiting take.
void device_queue_write(DeviceQueue& q, AudioBuffer* buffer);
// Fills `frames` stereo frames at `out` from the queue (silence where it has
// none), marking each buffer done as its last frame is taken. Answers whether
// a buffer finished.
bool device_queue_take(DeviceQueue& q, int16_t* out, uint32_t frames);
// No frames are coming for now (the device is paused): a waiting take gives up.
void device_queue_pause(DeviceQueue& q);
// The device closes: a waiting take ends at once, and no take waits again.
void device_queue_close(DeviceQueue& q);
// Hands every queued buffer back as done.
void device_queue_reset(DeviceQueue& q);
// Whether a take has found too little since the last write.
bool device_queue_wanted(DeviceQueue& q);
// Buffers in the queue, the one being played included.
uint32_t device_queue_buffers(DeviceQueue& q);
// Frames waiting in the queue; called with the lock held.
uint32_t device_queue_frames(const DeviceQueue& q);
// A steady microsecond clock.
int64_t device_queue_now_us();
