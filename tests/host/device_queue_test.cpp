// The device's queue: what a take hands over, when it waits for the main
// thread's next buffer and what ends the wait.
#include "host/device_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

void fill(AudioBuffer& b, int16_t first) {
    for (uint32_t i = 0; i < kAudioBufferFrames * 2; ++i) b.samples[i] = static_cast<int16_t>(first + i);
    b.done.store(0);
}

struct Take {
    std::vector<int16_t> out;
    bool finished = false;
    int64_t took_us = 0;
};

Take take(DeviceQueue& q, uint32_t frames) {
    Take t;
    t.out.assign(frames * 2, 0x5555);
    int64_t start = device_queue_now_us();
    t.finished = device_queue_take(q, t.out.data(), frames);
    t.took_us = device_queue_now_us() - start;
    return t;
}

TEST(DeviceQueueTest, TakesPlayTheBuffersInOrderAndMarkThemDone) {
    DeviceQueue q;
    device_queue_open(q);
    AudioBuffer a, b;
    fill(a, 0);
    fill(b, 3000);
    device_queue_write(q, &a);
    device_queue_write(q, &b);
    // 300 frames from a, then 212 of a and 88 of b, then the rest of b and
    // silence: the queue had run dry once.
    Take t1 = take(q, 300);
    EXPECT_FALSE(t1.finished);
    EXPECT_EQ(a.done.load(), 0u);
    EXPECT_EQ(t1.out[599], 599);
    Take t2 = take(q, 300);
    EXPECT_TRUE(t2.finished);
    EXPECT_EQ(a.done.load(), 1u);
    EXPECT_EQ(t2.out[0], 600);
    EXPECT_EQ(t2.out[2 * 212], 3000);
    q.writing_us = 0;  // no wait: this is about what is handed over
    Take t3 = take(q, 600);
    EXPECT_TRUE(t3.finished);
    EXPECT_EQ(b.done.load(), 1u);
    EXPECT_EQ(t3.out[0], 3000 + 176);
    EXPECT_EQ(t3.out[2 * 424 - 1], 3000 + 1023);
    EXPECT_EQ(t3.out[2 * 424], 0);
    EXPECT_EQ(t3.out[2 * 600 - 1], 0);
    EXPECT_EQ(q.dry_takes, 1u);
    EXPECT_EQ(q.waited_takes, 0u);
}

// A take that finds too little says so (`wanted`, and its wake-up, called
// once, before it waits), and the main thread's buffer, written in answer,
// comes while the take waits: the take hands it over instead of silence, and
// nothing ran dry. The write ends the want.
DeviceQueue* woken_queue;
AudioBuffer* answer;
std::atomic<int> wakes;
std::thread* writer;

TEST(DeviceQueueTest, AShortTakeWakesTheMainThreadAndWaitsForItsBuffer) {
    DeviceQueue q;
    device_queue_open(q);
    q.wait_limit_us = 10'000'000;  // far longer than the test: only the write ends it
    AudioBuffer a, b;
    fill(a, 0);
    fill(b, 7000);
    woken_queue = &q;
    answer = &b;
    wakes = 0;
    std::thread answering;
    writer = &answering;
    q.wake = [] {
        ++wakes;
        EXPECT_TRUE(device_queue_wanted(*woken_queue));  // callable: the lock is not held
        *writer = std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            device_queue_write(*woken_queue, answer);
        });
    };
    device_queue_write(q, &a);
    EXPECT_FALSE(device_queue_wanted(q));
    (void)take(q, 512);
    EXPECT_EQ(wakes.load(), 0);
    Take t = take(q, 512);
    answering.join();
    EXPECT_EQ(wakes.load(), 1);
    EXPECT_TRUE(t.finished);
    EXPECT_EQ(t.out[0], 7000);
    EXPECT_EQ(t.out[1023], 7000 + 1023);
    EXPECT_EQ(q.dry_takes, 0u);
    EXPECT_EQ(q.waited_takes, 1u);
    EXPECT_GE(t.took_us, 30'000);
    EXPECT_LT(t.took_us, 5'000'000);
    EXPECT_FALSE(device_queue_wanted(q));
}

// The time a frame waited in the queue is counted from its buffer's write to
// its take: a buffer taken at once adds next to nothing, one left for 50 ms
// adds at least 50 ms for each of its frames.
TEST(DeviceQueueTest, TheWaitInTheQueueRunsFromTheWriteToTheTake) {
    DeviceQueue q;
    device_queue_open(q);
    AudioBuffer a, b;
    fill(a, 0);
    fill(b, 0);
    device_queue_write(q, &a);
    (void)take(q, 512);
    EXPECT_EQ(q.taken_frames, 512u);
    device_queue_write(q, &b);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    double before = q.waited_frame_us;
    (void)take(q, 256);
    (void)take(q, 256);
    EXPECT_EQ(q.taken_frames, 1024u);
    EXPECT_GE(q.waited_frame_us - before, 512 * 50'000.0);
}

// A wait ends at its limit with silence when no buffer comes.
TEST(DeviceQueueTest, AWaitEndsAtItsLimit) {
    DeviceQueue q;
    device_queue_open(q);
    q.wait_limit_us = 40'000;
    q.writing_us = 10'000'000;
    AudioBuffer a;
    fill(a, 0);
    device_queue_write(q, &a);
    (void)take(q, 512);
    Take t = take(q, 512);
    EXPECT_FALSE(t.finished);
    EXPECT_GE(t.took_us, 40'000);
    EXPECT_EQ(t.out[0], 0);
    EXPECT_EQ(q.waited_takes, 1u);
    EXPECT_EQ(q.dry_takes, 1u);
}

// No wait at all: before the first write, once writes have stopped for longer
// than the writing time, after a pause, and after the close. A pause or the
// close also ends a wait under way.
TEST(DeviceQueueTest, NoWaitWhenNoFramesAreComing) {
    struct Case {
        const char* name;
        int what;  // 0 nothing written, 1 writes stopped, 2 paused, 3 closed
    };
    for (Case c : {Case{"nothing written", 0}, Case{"writes stopped", 1}, Case{"paused", 2}, Case{"closed", 3}}) {
        SCOPED_TRACE(c.name);
        DeviceQueue q;
        device_queue_open(q);
        q.wait_limit_us = 10'000'000;
        q.writing_us = c.what == 1 ? 20'000 : 10'000'000;
        AudioBuffer a;
        fill(a, 0);
        if (c.what != 0) {
            device_queue_write(q, &a);
            (void)take(q, 512);
        }
        if (c.what == 1) std::this_thread::sleep_for(std::chrono::milliseconds(40));
        if (c.what == 2) device_queue_pause(q);
        if (c.what == 3) device_queue_close(q);
        Take t = take(q, 512);
        EXPECT_EQ(q.waited_takes, 0u);
        EXPECT_LT(t.took_us, 5'000'000);
        EXPECT_EQ(t.out[0], 0);
    }
    for (int what : {2, 3}) {
        SCOPED_TRACE(what == 2 ? "a pause ends a wait" : "the close ends a wait");
        DeviceQueue q;
        device_queue_open(q);
        q.wait_limit_us = 10'000'000;
        AudioBuffer a;
        fill(a, 0);
        device_queue_write(q, &a);
        (void)take(q, 512);
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (what == 2) device_queue_pause(q);
            else device_queue_close(q);
        });
        Take t = take(q, 512);
        other.join();
        EXPECT_LT(t.took_us, 5'000'000);
        EXPECT_EQ(t.out[0], 0);
    }
}

TEST(DeviceQueueTest, AResetHandsEveryBufferBack) {
    DeviceQueue q;
    device_queue_open(q);
    AudioBuffer a, b;
    fill(a, 0);
    fill(b, 0);
    device_queue_write(q, &a);
    device_queue_write(q, &b);
    (void)take(q, 100);
    device_queue_reset(q);
    EXPECT_EQ(a.done.load(), 1u);
    EXPECT_EQ(b.done.load(), 1u);
    EXPECT_EQ(device_queue_frames(q), 0u);
}

}  // namespace
