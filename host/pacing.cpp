// The idle tick: runs up to four emulated frames, paced by the audio queue while
// the device plays and by the clock when it does not (or there is none), then
// shows the newest picture.
#include <string>

#include "host/shell.h"
#include "machine/fatal.h"
#include "machine/host_interface.h"
#include "machine/input.h"

constexpr int32_t kMaxFramesPerTick = 4;
constexpr int32_t kLongestWaitMs = 20;

uint64_t frames_run;

int32_t host_run_frame() {
    input_set_joystick(pad_joy_bits | key_joy_bits);
    if (emu_run_frame()) {
        ++frames_run;
        host_audio_hand_over();
        return 1;
    }
    std::string text = emu_error_text();
    stopped = 1;
    host_audio_pause();
    if (!text.empty()) {
        std::string box = "The game stopped:\n\n" + host_box_text(text.c_str(), 1200);
        std::string notes = host_stop_notes();
        if (!notes.empty()) box += "\n\n" + notes;
        ++modal_depth;
        host_message(box, kBoxOkError, 1);
        --modal_depth;
    }
    close_pending = 1;  // the window saves the settings and closes normally
    return 0;
}

void host_idle_tick() {
    if (modal_depth > 0 || minimized || (stopped & 1)) return;
    host_pad_poll();
    host_audio_watchdog();
    host_audio_restart();
    int32_t frames = 0;
    if (audio_out.open && audio_out.playing) {
        for (;;) {
            if (host_audio_queued() > host_platform.audio_buffers_ahead) break;
            if (host_platform.audio_wanted && !host_platform.audio_wanted()) break;
            if (frames == kMaxFramesPerTick) break;
            if (!host_run_frame()) break;
            ++frames;
        }
    } else {
        int64_t period = qpc_frequency * kFrameCycles / kCpuClockHz;
        int64_t now = host_platform.counter_now();
        if (now - frame_deadline > qpc_frequency / 5) frame_deadline = now;
        while (now >= frame_deadline && frames < kMaxFramesPerTick && host_run_frame()) {
            frame_deadline += period;
            ++frames;
        }
    }
    if (frames == 0 || (stopped & 1)) return;
    host_show_frame();
}

void host_idle_wait() {
    if (close_pending || quit_requested) return;
    if (modal_depth > 0 || minimized || (stopped & 1)) {
        host_platform.wait(-1);
    } else if (audio_out.open && audio_out.playing) {
        host_platform.wait(kLongestWaitMs);
    } else {
        // The time left is rounded up to whole milliseconds, so that the last
        // fraction of a millisecond before a deadline is slept, not spun through.
        int64_t now = host_platform.counter_now();
        int64_t ahead = frame_deadline - now;
        if (ahead > 0) {
            int64_t left = (ahead * 1000 + qpc_frequency - 1) / qpc_frequency;
            host_platform.wait(static_cast<int32_t>(left < kLongestWaitMs ? left : kLongestWaitMs));
        }
    }
}
