#include <cstring>

#include "host_fixture.h"

// A source of audio frames for the hand-over: each call gives up to `pending`
// frames numbered on from `next_sample` (left = n, right = -n).
static uint32_t pending;
static int16_t next_sample;
static uint32_t fake_source(int16_t* destination, uint32_t max_frames) {
    uint32_t n = pending < max_frames ? pending : max_frames;
    for (uint32_t i = 0; i < n; ++i) {
        destination[2 * i] = next_sample;
        destination[2 * i + 1] = static_cast<int16_t>(-next_sample);
        ++next_sample;
    }
    pending -= n;
    return n;
}

class AudioTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        pending = 0;
        next_sample = 0;
        host_audio_source = fake_source;
        host_audio_open();
        ASSERT_EQ(audio_out.open, 1);
    }
};

TEST_F(AudioTest, BlocksOf512GoToTheLowestFreeBuffers) {
    pending = 1200;
    host_audio_hand_over();
    EXPECT_EQ(headless.audio_writes, 2);
    EXPECT_EQ(audio_out.staged_frames, 1200u - 1024u);
    EXPECT_EQ(host_audio_queued(), 2);
    EXPECT_EQ(audio_out.buffers[0].samples[0], 0);
    EXPECT_EQ(audio_out.buffers[1].samples[0], 512);
    EXPECT_EQ(audio_out.buffers[1].samples[1], -512);
    EXPECT_EQ(audio_out.staging[0], 1024);  // the remainder moved to the front
    headless.play_audio(1);
    pending = 400;  // 176 + 400 = 576: one more block, into buffer 0 again
    host_audio_hand_over();
    EXPECT_EQ(audio_out.buffers[0].samples[0], 1024);
    EXPECT_EQ(audio_out.staged_frames, 64u);
}

TEST_F(AudioTest, AllQueuedDropsWholeBlocksAndKeepsTheRemainder) {
    for (AudioBuffer& b : audio_out.buffers) b.done.store(0);
    pending = 1300;
    host_audio_hand_over();
    EXPECT_EQ(headless.audio_writes, 0);
    EXPECT_EQ(audio_out.staged_frames, 1300u - 1024u);
    EXPECT_EQ(audio_out.staging[0], 1024);  // the stream stays aligned to frames
}

TEST_F(AudioTest, FailedWriteFreesTheBufferAndDropsTheBlock) {
    headless.audio_write_fails = 1;
    pending = 1100;
    host_audio_hand_over();
    EXPECT_EQ(headless.audio_writes, 2);
    EXPECT_EQ(host_audio_queued(), 0);  // back in the free set
    EXPECT_EQ(audio_out.staged_frames, 1100u - 1024u);
}

TEST_F(AudioTest, WithoutDeviceTheRingIsDrained) {
    host_audio_close();
    pending = 20000;  // more than the staging buffer holds
    host_audio_hand_over();
    EXPECT_EQ(pending, 0u);
    EXPECT_EQ(audio_out.staged_frames, 0u);
}

TEST_F(AudioTest, StuckDeviceFallsBackToTheClock) {
    start_shell();
    pending = 512 * 3;
    host_audio_hand_over();
    ASSERT_EQ(host_audio_queued(), 3);
    // The running program looks every 20 ms.
    auto look_for = [](int64_t ms) {
        for (int64_t t = 0; t < ms && audio_out.open; t += 20) {
            headless.now += 20000;
            host_audio_watchdog();
        }
    };
    host_audio_watchdog();
    look_for(900);
    EXPECT_EQ(audio_out.open, 1);  // under a second
    headless.play_audio(1);
    look_for(900);
    EXPECT_EQ(audio_out.open, 1);  // a buffer finished: progress
    look_for(200);
    EXPECT_EQ(audio_out.open, 0);  // nothing finished for over a second
    EXPECT_EQ(headless.audio_is_open, 0);
    EXPECT_EQ(frame_deadline, headless.now);
    uint64_t calls = idle_calls;
    host_idle_tick();  // clock-paced now: one frame due
    EXPECT_EQ((idle_calls - calls) / 313, 1u);
}

TEST_F(AudioTest, TimeTheProgramWasNotRunningIsNotAStall) {
    // After a suspend and resume the first look comes seconds after the one
    // before, with the queue as it was: the device has had no time to play.
    pending = 512 * 3;
    host_audio_hand_over();
    host_audio_watchdog();
    headless.now += 5000000;
    host_audio_watchdog();
    EXPECT_EQ(audio_out.open, 1);
    // Still nothing finishing while the program runs on: a stuck device.
    for (int i = 0; i < 50; ++i) {
        headless.now += 20000;
        host_audio_watchdog();
    }
    EXPECT_EQ(audio_out.open, 1);  // one second
    for (int i = 0; i < 10 && audio_out.open; ++i) {
        headless.now += 20000;
        host_audio_watchdog();
    }
    EXPECT_EQ(audio_out.open, 0);
}

TEST_F(AudioTest, PausedSoundIsNotAStall) {
    pending = 512;
    host_audio_hand_over();
    host_audio_pause();
    headless.now += 5000000;
    host_audio_watchdog();
    EXPECT_EQ(audio_out.open, 1);
}

TEST_F(AudioTest, LostDeviceFallsBackToTheClock) {
    headless.audio_device_lost = 1;
    host_audio_watchdog();
    EXPECT_EQ(audio_out.open, 0);
}

TEST_F(AudioTest, PauseAndRestartOnlyOnce) {
    host_audio_pause();
    host_audio_pause();
    EXPECT_EQ(headless.audio_pauses, 1);
    host_audio_restart();
    host_audio_restart();
    EXPECT_EQ(headless.audio_restarts, 1);
}
