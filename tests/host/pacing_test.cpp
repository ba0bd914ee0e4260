#include "host_fixture.h"
#include "machine/chips.h"

using PacingTest = HostTest;

// Frames run so far, counted by the machine's vertical blanks: the idle routine
// is entered once per raster line (313 a frame) plus once at the start.
static int frames_from_calls(uint64_t calls) { return static_cast<int>(calls / kLinesPerFrame); }

TEST_F(PacingTest, AudioFirstTickRunsFramesUntilMoreThanTwoBlocksWait) {
    start_shell();
    ASSERT_EQ(audio_out.open, 1);
    int presents = headless.presents;
    host_idle_tick();
    // About 961 sound frames a frame: one block after the first, three after the second.
    EXPECT_EQ(frames_from_calls(idle_calls), 2);
    EXPECT_EQ(host_audio_queued(), 3);
    EXPECT_EQ(headless.presents, presents + 1);
}

TEST_F(PacingTest, AudioTickRunsAtMostFourFrames) {
    host_audio_source = [](int16_t*, uint32_t) -> uint32_t { return 0; };  // the queue never fills
    start_shell();
    host_idle_tick();
    EXPECT_EQ(frames_from_calls(idle_calls), 4);
}

TEST_F(PacingTest, AudioThreeQueuedRunsNothing) {
    start_shell();
    for (int i = 0; i < 3; ++i) audio_out.buffers[i].done.store(0);
    int presents = headless.presents;
    uint64_t calls = idle_calls;
    host_idle_tick();
    EXPECT_EQ(idle_calls, calls);
    EXPECT_EQ(headless.presents, presents);  // no frame, no present
    audio_out.buffers[0].done.store(1);      // two queued: frames run again
    host_idle_tick();
    EXPECT_GT(idle_calls, calls);
}

// A backend whose device queue is the only buffer keeps five ahead: frames
// still run with three waiting and stop with six.
TEST_F(PacingTest, AudioBuffersAheadIsTheBackendsChoice) {
    start_shell();
    host_platform.audio_buffers_ahead = 5;
    for (int i = 0; i < 3; ++i) audio_out.buffers[i].done.store(0);
    uint64_t calls = idle_calls;
    host_idle_tick();
    EXPECT_GT(idle_calls, calls);
    for (AudioBuffer& b : audio_out.buffers) b.done.store(1);
    for (int i = 0; i < 6; ++i) audio_out.buffers[i].done.store(0);
    calls = idle_calls;
    host_idle_tick();
    EXPECT_EQ(idle_calls, calls);
}

// A backend that says when its device wants more gets each frame only then,
// however empty the queue: the frame's sound then waits in the queue as little
// as it can. The limit of buffers ahead still holds.
static int32_t device_wants;
TEST_F(PacingTest, AFrameRunsWhenTheDeviceWantsMore) {
    start_shell();
    host_platform.audio_buffers_ahead = 0;
    host_platform.audio_wanted = [] { return device_wants; };
    device_wants = 0;
    for (AudioBuffer& b : audio_out.buffers) b.done.store(1);
    uint64_t calls = idle_calls;
    int presents = headless.presents;
    host_idle_tick();
    EXPECT_EQ(idle_calls, calls);
    EXPECT_EQ(headless.presents, presents);
    device_wants = 1;
    host_idle_tick();
    // One frame: its blocks are in the queue, which ends the run however much
    // the device still wants.
    EXPECT_EQ(frames_from_calls(idle_calls - calls), 1);
    EXPECT_GE(host_audio_queued(), 1);
    calls = idle_calls;
    host_idle_tick();
    EXPECT_EQ(idle_calls, calls);
    host_platform.audio_wanted = nullptr;
}

TEST_F(PacingTest, ClockRunsOneFramePerPeriod) {
    headless.audio_available = 0;
    start_shell();
    ASSERT_EQ(audio_out.open, 0);
    host_idle_tick();
    EXPECT_EQ(frames_from_calls(idle_calls), 1);  // due at once
    host_idle_tick();
    EXPECT_EQ(frames_from_calls(idle_calls), 1);  // not yet due
    headless.now += 20032;                         // one period of 20.032 ms at 1 MHz
    host_idle_tick();
    EXPECT_EQ(frames_from_calls(idle_calls), 2);
}

TEST_F(PacingTest, ClockResetsAfterLongStallAndCatchesUpShortOnes) {
    headless.audio_available = 0;
    start_shell();
    host_idle_tick();
    ASSERT_EQ(frames_from_calls(idle_calls), 1);
    headless.now += 500000;  // half a second: the deadline is reset, no burst
    host_idle_tick();
    EXPECT_EQ(frames_from_calls(idle_calls), 2);
    headless.now += 150000;  // 150 ms: seven or eight periods, caught up four a tick
    host_idle_tick();
    EXPECT_EQ(frames_from_calls(idle_calls), 6);
    host_idle_tick();
    EXPECT_EQ(frames_from_calls(idle_calls), 9);  // 150 / 20.032 = 7.49: frames 2..9 due
    host_idle_tick();
    EXPECT_EQ(frames_from_calls(idle_calls), 9);
}

TEST_F(PacingTest, ClockWaitIsBoundedBy20ms) {
    headless.audio_available = 0;
    start_shell();
    host_idle_tick();
    headless.waits.clear();
    host_idle_wait();
    ASSERT_EQ(headless.waits.size(), 1u);
    EXPECT_EQ(headless.waits[0], 20);  // 20.032 ms left, at most 20
    headless.now = frame_deadline - 4000;
    host_idle_wait();
    EXPECT_EQ(headless.waits.back(), 4);
    headless.now = frame_deadline - 500;  // under a millisecond left: one millisecond
    host_idle_wait();
    EXPECT_EQ(headless.waits.back(), 1);
    size_t waits = headless.waits.size();
    headless.now = frame_deadline;  // due: no wait
    host_idle_wait();
    EXPECT_EQ(headless.waits.size(), waits);
}

TEST_F(PacingTest, HeldShellRunsNothingAndSleeps) {
    start_shell();
    modal_depth = 1;
    host_idle_tick();
    EXPECT_EQ(idle_calls, 0u);
    host_idle_wait();
    EXPECT_EQ(headless.waits.back(), -1);
    modal_depth = 0;
    minimized = 1;
    host_idle_tick();
    EXPECT_EQ(idle_calls, 0u);
}

TEST_F(PacingTest, MinimizePausesAndTheFirstTickRestarts) {
    start_shell();
    host_handle_event(HostEvent{kEventMinimized, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(headless.audio_paused, 1);
    EXPECT_EQ(audio_out.paused, 1);
    host_handle_event(HostEvent{kEventRestored, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(headless.audio_paused, 1);  // still paused until a tick runs
    host_idle_tick();
    EXPECT_EQ(headless.audio_paused, 0);
    EXPECT_EQ(headless.audio_restarts, 1);
}

TEST_F(PacingTest, StopInTheSecondFrameShowsOneBoxAndClosesWithExitCode0) {
    idle_stop_after = 313 + 150;  // inside the second frame
    EXPECT_EQ(run_main({"--data", harness.game_folder().string()}), 0);
    ASSERT_EQ(headless.boxes.size(), 1u);
    EXPECT_EQ(headless.boxes[0].kind, kBoxOkError);
    EXPECT_EQ(headless.boxes[0].owned, 1);
    EXPECT_EQ(headless.boxes[0].text.rfind(
                  "The game stopped:\n\nThe game jumped to $040100, which is not recompiled code.\n\nPC=$040100", 0),
              0u);
    EXPECT_EQ(headless.presents, 0);  // the frame that stopped is not presented
    EXPECT_EQ(headless.audio_paused, 1);
    EXPECT_EQ(headless.auto_closes, 0);  // the program closed itself
    EXPECT_TRUE(fs::exists(exe_dir() / "dravone64.cfg"));
}
