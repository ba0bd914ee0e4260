// Audio output: the machine's 48 kHz stereo frames are staged and handed to the
// device in twelve buffers of 512 frames; the number of buffers still queued is
// the clock that paces the frames while sound is open.
#include <cstring>

#include "host/shell.h"
#include "machine/host_interface.h"

AudioOut audio_out;
uint32_t (*host_audio_source)(int16_t*, uint32_t) = audio_pull_frames;

constexpr uint32_t kStallMs = 1000;  // no buffer finished for this long: the device is stuck
// Looks further apart than this mean the program itself was not running (the
// system suspended or the process stopped): the device had no chance to play,
// so the time in between is not counted as a stall.
constexpr uint32_t kGapMs = 250;

void host_audio_open() {
    audio_out.open = 0;
    audio_out.staged_frames = 0;
    audio_out.paused = 0;
    audio_out.pulled_frames = 0;
    audio_out.held_frame_seconds = 0;
    audio_out.last_hand_over = 0;
    for (AudioBuffer& b : audio_out.buffers) {
        std::memset(b.samples, 0, sizeof b.samples);
        b.done.store(1);
    }
    if (!host_platform.audio_open || !host_platform.audio_open()) return;
    audio_out.open = 1;
    audio_out.last_queued = 0;
    audio_out.last_progress_ms = host_platform.tick_ms();
    audio_out.last_check_ms = audio_out.last_progress_ms;
}

void host_audio_close() {
    if (!audio_out.open) return;
    host_platform.audio_reset();
    host_platform.audio_close();
    audio_out.open = 0;
    for (AudioBuffer& b : audio_out.buffers) b.done.store(1);
}

int32_t host_audio_queued() {
    int32_t queued = 0;
    for (const AudioBuffer& b : audio_out.buffers) queued += b.done.load() ? 0 : 1;
    return queued;
}

void host_audio_pause() {
    if (!audio_out.open || audio_out.paused) return;
    audio_out.paused = 1;
    audio_out.last_hand_over = 0;  // a pause is not time held in staging
    host_platform.audio_pause();
}

void host_audio_restart() {
    if (!audio_out.open || !audio_out.paused) return;
    audio_out.paused = 0;
    host_platform.audio_restart();
    audio_out.last_progress_ms = host_platform.tick_ms();
}

void host_audio_watchdog() {
    if (!audio_out.open) return;
    uint32_t now = host_platform.tick_ms();
    int32_t queued = host_audio_queued();
    if (queued < audio_out.last_queued || queued == 0 || audio_out.paused ||
        now - audio_out.last_check_ms > kGapMs)
        audio_out.last_progress_ms = now;
    audio_out.last_check_ms = now;
    audio_out.last_queued = queued;
    if (host_platform.audio_lost() || now - audio_out.last_progress_ms > kStallMs) {
        host_audio_close();
        frame_deadline = host_platform.counter_now();  // the clock takes over from now
    }
}

static void drop_front(uint64_t frames) {
    uint64_t rest = audio_out.staged_frames - frames;
    std::memmove(audio_out.staging, audio_out.staging + frames * 2, rest * 2 * sizeof(int16_t));
    audio_out.staged_frames = rest;
}

void host_audio_hand_over() {
    const int64_t now = host_platform.counter_now();
    if (audio_out.open && audio_out.last_hand_over != 0)
        audio_out.held_frame_seconds += static_cast<double>(audio_out.staged_frames) *
                                        static_cast<double>(now - audio_out.last_hand_over) /
                                        static_cast<double>(qpc_frequency);
    audio_out.last_hand_over = now;
    for (;;) {
        // Without a device everything is pulled and thrown away.
        if (!audio_out.open) audio_out.staged_frames = 0;
        uint64_t free_frames = kStagingFrames - audio_out.staged_frames;
        if (free_frames == 0) break;
        uint32_t got = host_audio_source(audio_out.staging + audio_out.staged_frames * 2,
                                         static_cast<uint32_t>(free_frames));
        if (got == 0) break;
        audio_out.staged_frames += got > free_frames ? free_frames : got;
        audio_out.pulled_frames += got > free_frames ? free_frames : got;
    }
    if (!audio_out.open) {
        audio_out.staged_frames = 0;
        return;
    }
    while (audio_out.staged_frames >= kAudioBufferFrames) {
        AudioBuffer* free_buffer = nullptr;
        for (AudioBuffer& b : audio_out.buffers)
            if (b.done.load()) {
                free_buffer = &b;
                break;
            }
        if (!free_buffer) {
            // No free buffer: whole blocks are dropped, the remainder is kept.
            while (audio_out.staged_frames >= kAudioBufferFrames) drop_front(kAudioBufferFrames);
            break;
        }
        std::memcpy(free_buffer->samples, audio_out.staging, sizeof free_buffer->samples);
        drop_front(kAudioBufferFrames);
        free_buffer->done.store(0);
        // A buffer the device refuses goes back to the free set; its block is dropped.
        if (!host_platform.audio_write(free_buffer)) free_buffer->done.store(1);
    }
}
