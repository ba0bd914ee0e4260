#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "machine/chips.h"
#include "machine/host_interface.h"

using PacingTest = HostTest;

// Frames run so far, counted by the machine's vertical blanks: the idle routine
// is entered once per raster line (313 a frame) plus once at the start.
static int frames_from_calls(uint64_t calls) { return static_cast<int>(calls / kLinesPerFrame); }

TEST_F(PacingTest, AudioFirstTickRunsFramesUntilMoreThanTwoBlocksWait) {
    start_shell();
    device_starts();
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
    device_starts();
    host_idle_tick();
    EXPECT_EQ(frames_from_calls(idle_calls), 4);
}

TEST_F(PacingTest, AudioThreeQueuedRunsNothing) {
    start_shell();
    device_starts();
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
    device_starts();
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
    device_starts();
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

// Until the device has taken its first buffers, the clock paces the frames;
// their sound is queued behind the silence it was opened with.
TEST_F(PacingTest, ClockPacesUntilTheDeviceTakesItsFirstBuffer) {
    start_shell();
    ASSERT_EQ(audio_out.open, 1);
    host_idle_tick();
    EXPECT_EQ(frames_from_calls(idle_calls), 1);  // due at once
    host_idle_tick();
    EXPECT_EQ(frames_from_calls(idle_calls), 1);  // not yet due
    EXPECT_EQ(host_audio_queued(), 4);  // silence, then the first frame's sound
    headless.waits.clear();
    host_idle_wait();
    EXPECT_EQ(headless.waits, std::vector<int32_t>{20});  // to the deadline
    headless.now += 20032;
    host_idle_tick();
    EXPECT_EQ(frames_from_calls(idle_calls), 2);
    EXPECT_EQ(host_audio_queued(), 6);  // and the second frame's
    device_starts();
    host_idle_tick();  // the device moves: its queue paces from now
    EXPECT_EQ(frames_from_calls(idle_calls), 4);
    EXPECT_EQ(host_audio_queued(), 4);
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
    // The first frame (paced by the clock until the device plays) is shown;
    // the frame that stopped is not.
    EXPECT_EQ(headless.presents, 1);
    EXPECT_EQ(headless.audio_paused, 1);
    EXPECT_EQ(headless.auto_closes, 0);  // the program closed itself
    EXPECT_TRUE(fs::exists(exe_dir() / "dravone64.cfg"));
}

// ---- A device that starts late or stops a while, through the real start-up ----

// The machine's sound with every sample made 1000, so that the game's sound is
// told apart from the silence a stopped device is watched with.
static uint32_t marked_audio(int16_t* destination, uint32_t max_frames) {
    uint32_t got = audio_pull_frames(destination, max_frames);
    for (uint32_t i = 0; i < got * 2; ++i) destination[i] = 1000;
    return got;
}

struct DeviceStill {
    const char* name;
    int64_t from_ms, until_ms;  // the device takes nothing in this time (from the start)
    int64_t longest_hold_ms;    // the longest time between two frames
    int64_t stopped_line_ms;    // when the line says the sound stopped (or has not started); -1: no line
    int64_t back_ms;            // the game's sound plays within this of the device moving
};
struct FramePoint {
    int64_t ms;
    uint64_t frames;
};
static std::vector<FramePoint> frame_points;
static const DeviceStill* still;
constexpr int64_t kRunMs = 10000;

// The device plays from the start, takes its first buffer 200 ms or 3 s late,
// or stops for 4 s while it plays. (At the start the device's queue may hold a
// buffer more than it keeps ahead when it takes over from the clock: the next
// frame then waits a buffer longer, once.)
// The frames keep the PAL rate by the clock meanwhile, held only for the 150 ms
// it takes to see that a playing device stopped; once it moves it plays the
// sound of the frames run from then on, and nothing that waited while it stood.
TEST_F(PacingTest, ADeviceThatStandsStillHoldsNoFrameAndPlaysTheGameAgainOnceItMoves) {
    const DeviceStill cases[] = {
        {"plays from the start", 0, 0, 40, -1, 150},
        {"first buffer 200 ms late", 0, 200, 40, 160, 150},
        {"first buffer 3 s late", 0, 3000, 25, 160, 2000},
        {"still for 4 s while playing", 2000, 6000, 150 + 25, 2160, 2000},
    };
    for (const DeviceStill& c : cases) {
        SCOPED_TRACE(c.name);
        headless_install();
        host_reset_state();
        headless.exe_folder = exe_dir().string();
        headless.config_home = (root() / "config").string();
        reset_machine();
        idle_calls = 0;
        headless.audio_realtime = 1;
        host_audio_source = marked_audio;
        frame_points.clear();
        still = &c;
        headless.on_wait = [] {
            int64_t ms = (headless.now - 1000000) / 1000;
            headless.audio_stalled = ms >= still->from_ms && ms < still->until_ms;
            if (frame_points.empty() || frame_points.back().frames != frames_run) frame_points.push_back({ms, frames_run});
            if (ms >= kRunMs) headless.close();
        };
        testing::internal::CaptureStderr();
        ASSERT_EQ(run_main({"--data", harness.game_folder().string()}), 0);
        std::string log = testing::internal::GetCapturedStderr();
        host_audio_source = audio_pull_frames;

        // The pace: 49.92 frames in every second, but the one in which the
        // stop was seen; no frame held longer than the time it takes to see it.
        int64_t longest = 0;
        for (size_t i = 1; i < frame_points.size(); ++i)
            longest = std::max(longest, frame_points[i].ms - frame_points[i - 1].ms);
        EXPECT_LE(longest, c.longest_hold_ms);
        auto frames_by = [](int64_t ms) {
            uint64_t n = 0;
            for (const FramePoint& p : frame_points)
                if (p.ms <= ms) n = p.frames;
            return static_cast<int64_t>(n);
        };
        for (int64_t s = 0; s < kRunMs / 1000; ++s) {
            int64_t n = frames_by(s * 1000 + 1000) - frames_by(s * 1000);
            bool saw_stop = c.stopped_line_ms >= s * 1000 && c.stopped_line_ms < s * 1000 + 1000 && c.from_ms > 0;
            EXPECT_GE(n, saw_stop ? 40 : 48) << "second " << s;
            EXPECT_LE(n, 52) << "second " << s;
        }

        // The sound: what the device plays after it moved was written after
        // that (besides silence), and the game's sound comes within 2 s.
        const int64_t moved = 1000000 + c.until_ms * 1000;
        int64_t back = -1;
        for (const Headless::PlayedBuffer& b : headless.audio_played) {
            if (b.finished < moved) continue;
            EXPECT_TRUE(b.silent || b.written >= moved) << "old sound played at " << b.finished;
            if (back < 0 && !b.silent) back = b.finished - moved;
        }
        ASSERT_GE(back, 0) << "the game's sound never came back";
        EXPECT_LE(back, c.back_ms * 1000);
        if (c.until_ms == 3000 || c.from_ms > 0)
            RecordProperty(c.from_ms == 0 ? "sound_back_us_after_late_start" : "sound_back_us_after_stall",
                           static_cast<int>(back));

        // A device that plays from the start: no line. Else one line when the
        // sound stopped, one when it came back.
        if (c.stopped_line_ms < 0) {
            EXPECT_EQ(log, "");
            continue;
        }
        unsigned stopped = 0, again = 0;
        const char* first = c.from_ms == 0 ? "audio: the sound has not started at %u ms" : "audio: the sound stopped at %u ms";
        const char* second = c.from_ms == 0 ? "audio: the sound started at %u ms" : "audio: the sound plays again at %u ms";
        size_t line2 = log.find('\n') + 1;
        EXPECT_EQ(std::sscanf(log.c_str(), first, &stopped), 1) << log;
        EXPECT_EQ(std::sscanf(log.c_str() + line2, second, &again), 1) << log;
        EXPECT_GE(stopped, c.stopped_line_ms - 10);
        EXPECT_LE(stopped, c.stopped_line_ms + 25);
        EXPECT_GE(again, c.until_ms);
        EXPECT_LE(again, c.until_ms + 200);
        EXPECT_EQ(log.find('\n', line2), log.size() - 1) << log;  // two lines
    }
}
