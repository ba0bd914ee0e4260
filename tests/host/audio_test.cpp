#include <cstring>
#include <string>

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
        device_starts();
    }
};

// The looks of a running program: every 20 ms for `ms`.
static void look_for(int64_t ms) {
    for (int64_t t = 0; t < ms; t += 20) {
        headless.now += 20000;
        host_audio_watchdog();
    }
}

// Whether the fake device's queue holds the three buffers of silence a device
// is watched with, and nothing else.
static bool watched_by_silence() {
    if (headless.audio_queue.size() != 3 || host_audio_queued() != 3) return false;
    for (const AudioBuffer* b : headless.audio_queue)
        for (int16_t sample : b->samples)
            if (sample != 0) return false;
    return true;
}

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

TEST_F(AudioTest, AStoppedDeviceIsWatchedWhileTheClockPaces) {
    start_shell();  // opens the device again: it is watched until it takes a buffer
    EXPECT_EQ(audio_out.playing, 0);
    EXPECT_TRUE(watched_by_silence());
    device_starts();
    pending = 512 * 3;
    host_audio_hand_over();
    ASSERT_EQ(host_audio_queued(), 3);
    testing::internal::CaptureStderr();
    host_audio_watchdog();
    look_for(140);
    EXPECT_EQ(audio_out.playing, 1);  // under 150 ms
    headless.play_audio(1);
    look_for(140);
    EXPECT_EQ(audio_out.playing, 1);  // a buffer finished: progress
    look_for(40);
    EXPECT_EQ(audio_out.playing, 0);  // nothing finished for over 150 ms
    // Still open, its old sound dropped, watched by three buffers of silence.
    EXPECT_EQ(headless.audio_is_open, 1);
    EXPECT_TRUE(watched_by_silence());
    EXPECT_EQ(frame_deadline, headless.now);
    uint64_t calls = idle_calls;
    host_idle_tick();  // clock-paced now: one frame due
    EXPECT_EQ((idle_calls - calls) / 313, 1u);
    pending = 5000;  // the frames' sound meanwhile is thrown away
    host_audio_hand_over();
    EXPECT_EQ(pending, 0u);
    EXPECT_TRUE(watched_by_silence());
    look_for(1000);  // stopped for a second: still watched, no second line
    EXPECT_TRUE(watched_by_silence());
    // Taking a few does not make it play: a server fills its own buffer so.
    headless.play_audio(3);
    look_for(20);
    headless.play_audio(3);
    look_for(200);
    EXPECT_EQ(audio_out.playing, 0);
    EXPECT_TRUE(watched_by_silence());
    // Taking ten without standing still does: it plays again, and the next
    // frames' sound goes to it.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(audio_out.playing, 0);
        headless.play_audio(3);
        look_for(20);
    }
    EXPECT_EQ(audio_out.playing, 1);
    EXPECT_EQ(host_audio_queued(), 0);
    pending = 1024;
    host_audio_hand_over();
    EXPECT_EQ(host_audio_queued(), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "audio: the sound stopped at 320 ms (the device took nothing for 150 ms); the clock paces the frames\n"
              "audio: the sound plays again at 1620 ms\n");
}

TEST_F(AudioTest, TimeTheProgramWasNotRunningIsNotAStall) {
    // After a suspend and resume the first look comes seconds after the one
    // before, with the queue as it was: the device has had no time to play.
    pending = 512 * 3;
    host_audio_hand_over();
    host_audio_watchdog();
    headless.now += 5000000;
    host_audio_watchdog();
    EXPECT_EQ(audio_out.playing, 1);
    // So is a look 120 ms late (the program held up); 20 ms apart they count.
    headless.now += 120000;
    host_audio_watchdog();
    EXPECT_EQ(audio_out.playing, 1);
    testing::internal::CaptureStderr();
    look_for(140);
    EXPECT_EQ(audio_out.playing, 1);
    look_for(60);
    EXPECT_EQ(audio_out.playing, 0);
    testing::internal::GetCapturedStderr();
}

TEST_F(AudioTest, PausedSoundIsNotAStall) {
    pending = 512;
    host_audio_hand_over();
    host_audio_pause();
    headless.now += 5000000;
    host_audio_watchdog();
    EXPECT_EQ(audio_out.playing, 1);
}

// A device that has not started is watched the same way, and says so once.
TEST_F(AudioTest, ADeviceThatHasNotStartedIsWatched) {
    host_audio_close();
    start_shell();
    testing::internal::CaptureStderr();
    look_for(2000);
    EXPECT_EQ(audio_out.playing, 0);
    EXPECT_TRUE(watched_by_silence());
    device_starts();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "audio: the sound has not started at 160 ms (the device took nothing for 150 ms); the clock paces "
              "the frames\n"
              "audio: the sound started at 2000 ms\n");
}

// A device that refuses every write never plays: the clock goes on pacing.
TEST_F(AudioTest, ADeviceThatRefusesEveryWriteNeverPlays) {
    host_audio_close();
    headless.audio_write_fails = 1;
    start_shell();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 50; ++i) {
        look_for(20);
        headless.play_audio(1);
    }
    EXPECT_EQ(audio_out.playing, 0);
    EXPECT_EQ(host_audio_queued(), 0);
    EXPECT_GE(headless.audio_writes, 50);  // tried at every look
    testing::internal::GetCapturedStderr();
}

// A device that went away is closed at once, and opened again every 3 s
// without a frame waiting for it; once it takes its buffer it plays again.
TEST_F(AudioTest, LostDeviceIsOpenedAgainEveryThreeSeconds) {
    start_shell();
    device_starts();
    pending = 512 * 3;
    host_audio_hand_over();
    testing::internal::CaptureStderr();
    headless.now += 500000;
    headless.audio_device_lost = 1;
    host_audio_watchdog();
    EXPECT_EQ(audio_out.open, 0);
    EXPECT_EQ(headless.audio_is_open, 0);
    EXPECT_EQ(frame_deadline, headless.now);
    headless.audio_available = 0;  // not there yet
    headless.audio_device_lost = 0;
    look_for(2980);
    EXPECT_EQ(audio_out.open, 0);
    look_for(20);  // 3 s: tried, in vain
    EXPECT_EQ(audio_out.open, 0);
    headless.audio_available = 1;
    look_for(2980);
    EXPECT_EQ(audio_out.open, 0);
    look_for(20);  // 6 s: open again, watched
    EXPECT_EQ(audio_out.open, 1);
    EXPECT_EQ(audio_out.playing, 0);
    EXPECT_TRUE(watched_by_silence());
    look_for(20);
    device_starts();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "audio: the sound device went away at 500 ms (it is opened again every 3 s); the clock paces the "
              "frames\n"
              "audio: the sound plays again at 6520 ms\n");
}

TEST_F(AudioTest, PauseAndRestartOnlyOnce) {
    host_audio_pause();
    host_audio_pause();
    EXPECT_EQ(headless.audio_pauses, 1);
    host_audio_restart();
    host_audio_restart();
    EXPECT_EQ(headless.audio_restarts, 1);
}

// No device at the start: one line with the system's reason, and the clock
// paces the frames; a device is tried every 3 s, and one that opens plays.
// A backend that has given up on a device (its close never ended) is not
// asked again, and the lines say so.
TEST_F(AudioTest, NoDeviceAtTheStartIsSaidAndTriedAgainUnlessGivenUp) {
    for (int32_t gave_up = 0; gave_up < 2; ++gave_up) {
        SCOPED_TRACE(gave_up ? "given up" : "tried again");
        host_audio_close();
        headless.audio_available = 0;
        headless.audio_given_up = gave_up;
        testing::internal::CaptureStderr();
        start_shell();
        EXPECT_EQ(audio_out.open, 0);
        headless.audio_available = 1;
        look_for(2980);
        EXPECT_EQ(audio_out.open, 0);
        look_for(40);
        EXPECT_EQ(audio_out.open, gave_up ? 0 : 1);
        if (!gave_up) device_starts();
        std::string log = testing::internal::GetCapturedStderr();
        const std::string said =
            "audio: no sound device could be opened (the test's device is not there); the clock paces the frames, "
            "without sound";
        EXPECT_EQ(log.rfind(said + (gave_up ? "\n" : ", and a device is tried again every 3 s\n"), 0), 0u) << log;
        EXPECT_EQ(log.find("audio: the sound started at ") != std::string::npos, !gave_up) << log;
    }
    headless.audio_given_up = 0;
    start_shell();
    device_starts();
    headless.audio_given_up = 1;  // a device that goes away now is not opened again
    headless.audio_device_lost = 1;
    testing::internal::CaptureStderr();
    host_audio_watchdog();
    look_for(4000);
    EXPECT_EQ(audio_out.open, 0);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("the sound device went away at "), std::string::npos) << log;
    EXPECT_NE(log.find(" (no device is opened again); the clock paces the frames\n"), std::string::npos) << log;
}

// Sound that begins after a watch rises from nothing over its first 5 ms.
TEST_F(AudioTest, SoundAfterAWatchIsFadedIn) {
    pending = 512 * 3;
    host_audio_hand_over();
    testing::internal::CaptureStderr();
    look_for(200);  // stopped: watched
    ASSERT_EQ(audio_out.playing, 0);
    for (int i = 0; i < 4 && !audio_out.playing; ++i) {
        headless.play_audio(3);
        look_for(20);
    }
    ASSERT_EQ(audio_out.playing, 1);
    testing::internal::GetCapturedStderr();
    headless.audio_queue.clear();
    for (AudioBuffer& b : audio_out.buffers) b.done.store(1);
    pending = 512;
    next_sample = 2400;
    host_audio_hand_over();
    ASSERT_EQ(host_audio_queued(), 1);
    const AudioBuffer& b = *headless.audio_queue.back();
    EXPECT_EQ(b.samples[0], 0);
    EXPECT_EQ(b.samples[2 * 120], (2400 + 120) / 2);  // half way up
    EXPECT_EQ(b.samples[2 * 240], 2400 + 240);         // from 5 ms on as it is
    EXPECT_EQ(b.samples[2 * 240 + 1], -(2400 + 240));
}
