// Audio output: the machine's 48 kHz stereo frames are staged and handed to the
// device in twelve buffers of 512 frames; the number of buffers still queued is
// the clock that paces the frames while the device plays.
//
// The game never waits on a device that is not moving. After the open the
// clock paces the frames and their sound goes to the device as they make it,
// so that one that plays from the start plays the game's first sound; once it
// has taken kStartBuffers it paces the frames. One that takes nothing for
// kStallMs from the open has not started, and one that plays and then takes
// nothing for kStallMs has stopped: either is only watched from then on. What
// it held is dropped, a few buffers of silence wait at it, the clock paces the
// frames and their sound is thrown away; once it has taken kStartBuffers of
// that silence, the frames' own sound goes to it again, faded in over its first
// kFadeFrames, paced by it. A device that has gone away, or could not be opened
// at the start, is opened again every kReopenMs, without a frame waiting for it.
#include <cstdio>
#include <cstring>

#include "host/shell.h"
#include "machine/host_interface.h"

AudioOut audio_out;
uint32_t (*host_audio_source)(int16_t*, uint32_t) = audio_pull_frames;

// A device that takes nothing for this long has stopped. It is longer than the
// twelve buffers hold (128 ms), so a device that plays at all has finished one
// by then whatever its own buffering, and three times a sound server's whole
// latency of 50 ms, so a late turn of the server or of its client thread does
// not trip it; and short enough that the picture holds only about seven frames.
constexpr uint32_t kStallMs = 150;
// Looks further apart than this mean the program itself was not running (the
// system suspended or the process stopped; the loop looks at least every 20 ms
// while frames run): the device had no chance to play, so the time in between
// is not counted.
constexpr uint32_t kGapMs = 100;
// A watched device plays again once it has taken this many buffers (107 ms of
// sound) without standing still for kStallMs between them. A sound server
// fills the buffer it keeps for a new stream (50 ms here) at once, whether or
// not its device plays, so a stream whose sink is suspended still takes a few;
// twice that many have been played.
constexpr int32_t kStartBuffers = 10;
constexpr int32_t kWatchBuffers = 3;  // silent buffers kept queued at a watched device
// A device that has gone away is opened again this often.
constexpr uint32_t kReopenMs = 3000;
// Sound that begins after silence rises over this many frames (5 ms), so that
// a wave taken up in its middle does not click.
constexpr uint32_t kFadeFrames = 240;

static uint32_t ms_since_start(uint32_t now) { return now - start_ms; }

static void all_done() {
    for (AudioBuffer& b : audio_out.buffers) b.done.store(1);
    audio_out.in_flight = 0;
}

// Drops what the device has queued (when anything is).
static void drop_queue() {
    if (host_audio_queued() > 0) host_platform.audio_reset();
    all_done();
}

// Buffers of silence for a device that is watched, up to kWatchBuffers queued:
// when it takes them, it moves.
static void queue_watch_buffers(int32_t up_to = kWatchBuffers) {
    for (int32_t i = 0; i < kAudioBuffers && host_audio_queued() < up_to; ++i) {
        AudioBuffer& b = audio_out.buffers[i];
        if (!b.done.load()) continue;
        std::memset(b.samples, 0, sizeof b.samples);
        b.done.store(0);
        if (!host_platform.audio_write(&b)) {
            b.done.store(1);
            return;
        }
        audio_out.in_flight |= 1u << i;
    }
}

static int32_t open_device() {
    audio_out.open = 0;
    audio_out.playing = 0;
    audio_out.starting = 0;
    audio_out.paused = 0;
    audio_out.taken = 0;
    audio_out.staged_frames = 0;
    audio_out.sound_written = 0;
    all_done();
    if (!host_platform.audio_open || !host_platform.audio_open()) return 0;
    audio_out.open = 1;
    audio_out.starting = 1;
    audio_out.fade_frames = kFadeFrames;
    audio_out.last_progress_ms = host_platform.tick_ms();
    audio_out.last_check_ms = audio_out.last_progress_ms;
    queue_watch_buffers();  // the device may start on them while the window opens
    return 1;
}

static void close_device() {
    host_platform.audio_reset();
    host_platform.audio_close();
    audio_out.open = 0;
    audio_out.playing = 0;
    audio_out.starting = 0;
    all_done();
}

static bool given_up() { return host_platform.audio_given_up && host_platform.audio_given_up(); }

void host_audio_open() {
    audio_out.staged_frames = 0;
    audio_out.pulled_frames = 0;
    audio_out.held_frame_seconds = 0;
    audio_out.last_hand_over = 0;
    audio_out.lost = 0;
    audio_out.silent = 0;
    for (AudioBuffer& b : audio_out.buffers) std::memset(b.samples, 0, sizeof b.samples);
    if (open_device() || !host_platform.audio_open) return;
    // No device: said once, with the system's reason, and tried again from
    // time to time (a sound server may start after the game does).
    const char* why = host_platform.audio_failure ? host_platform.audio_failure() : nullptr;
    const bool again = !given_up();
    std::fprintf(stderr, "audio: no sound device could be opened (%s); the clock paces the frames, without sound%s\n",
                 why && *why ? why : "no reason given", again ? ", and a device is tried again every 3 s" : "");
    std::fflush(stderr);
    audio_out.lost = again ? 1 : 0;
    audio_out.lost_ms = host_platform.tick_ms();
    audio_out.silent = 1;  // once one opens, "the sound started"
}

void host_audio_close() {
    audio_out.lost = 0;
    audio_out.starting = 0;
    if (!audio_out.open) return;
    close_device();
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

// The sound has not started (`why` 1) or has stopped (2): one line, once until
// it plays again (a device that has not started and then goes away has both).
static void report_silence(int32_t why, const char* what, const char* detail, uint32_t now) {
    if (audio_out.silent >= why) return;
    audio_out.silent = why;
    std::fprintf(stderr, "audio: %s at %u ms%s; the clock paces the frames\n", what,
                 static_cast<unsigned>(ms_since_start(now)), detail);
    std::fflush(stderr);
}

static void report_stall(int32_t why, const char* what, uint32_t now) {
    char detail[64];
    std::snprintf(detail, sizeof detail, " (the device took nothing for %u ms)", static_cast<unsigned>(kStallMs));
    report_silence(why, what, detail, now);
}

static void stop_playing(uint32_t now) {
    if (audio_out.playing) frame_deadline = host_platform.counter_now();  // the clock takes over from now
    audio_out.playing = 0;
    audio_out.starting = 0;
    audio_out.taken = 0;
    audio_out.staged_frames = 0;
    audio_out.last_hand_over = 0;
    audio_out.last_progress_ms = now;
}

void host_audio_watchdog() {
    uint32_t now = host_platform.tick_ms();
    if (!audio_out.open) {
        if (!audio_out.lost || now - audio_out.lost_ms < kReopenMs) return;
        audio_out.lost_ms = now;
        if (!open_device() && given_up()) audio_out.lost = 0;
        return;
    }
    // Asked first: a backend may take the buffers' done flags here.
    if (host_platform.audio_lost()) {
        stop_playing(now);
        close_device();
        // A backend that gave up on the close opens no other device.
        const bool again = !given_up();
        audio_out.lost = again ? 1 : 0;
        audio_out.lost_ms = now;
        char detail[64];
        if (again)
            std::snprintf(detail, sizeof detail, " (it is opened again every %u s)", static_cast<unsigned>(kReopenMs / 1000));
        else
            std::snprintf(detail, sizeof detail, " (no device is opened again)");
        report_silence(2, "the sound device went away", detail, now);
        return;
    }
    // Buffers written to the device and since finished: it has taken them.
    int32_t took = 0;
    for (int32_t i = 0; i < kAudioBuffers; ++i)
        if ((audio_out.in_flight >> i & 1) && audio_out.buffers[i].done.load()) {
            audio_out.in_flight &= ~(1u << i);
            ++took;
        }
    if (audio_out.paused || now - audio_out.last_check_ms > kGapMs) audio_out.last_progress_ms = now;
    audio_out.last_check_ms = now;
    const bool still = now - audio_out.last_progress_ms > kStallMs;
    if (took) audio_out.last_progress_ms = now;
    if (audio_out.playing) {
        if (took || !still) return;
        // Stopped: what it holds would play late, if ever; it is only watched now.
        stop_playing(now);
        drop_queue();
        queue_watch_buffers();
        report_stall(2, "the sound stopped", now);
        return;
    }
    if (audio_out.starting && !took && still) {
        // Nothing taken since the open: it has not started. What waits at it
        // would play late, if ever: it is watched as a stopped one is.
        audio_out.starting = 0;
        audio_out.taken = 0;
        audio_out.staged_frames = 0;
        drop_queue();
        queue_watch_buffers();
        report_stall(1, "the sound has not started", now);
        return;
    }
    audio_out.taken = still ? took : audio_out.taken + took;
    if (audio_out.taken >= kStartBuffers) {
        // It moves: the frames from now on fill it, behind what it still holds
        // (its first frames' sound, or a little silence: at most kWatchBuffers).
        if (!audio_out.starting) audio_out.fade_frames = kFadeFrames;
        audio_out.playing = 1;
        audio_out.starting = 0;
        audio_out.taken = 0;
        if (audio_out.silent) {
            std::fprintf(stderr, "audio: the sound %s at %u ms\n", audio_out.silent == 1 ? "started" : "plays again",
                         static_cast<unsigned>(ms_since_start(now)));
            std::fflush(stderr);
        }
        audio_out.silent = 0;
        return;
    }
    // A starting device is given silence until the frames' sound comes, and
    // then only when it has taken all of it (a server fills its own buffer at
    // once): what it takes then counts as it moving.
    if (!audio_out.paused && (!audio_out.starting || !audio_out.sound_written || host_audio_queued() == 0))
        queue_watch_buffers(audio_out.starting && audio_out.sound_written ? 1 : kWatchBuffers);
    if (!took && still) report_stall(1, "the sound has not started", now);
}

// Raises the first frames of sound that begins after silence from nothing.
static void fade_in(int16_t* samples, uint32_t frames) {
    for (uint32_t i = 0; i < frames && audio_out.fade_frames > 0; ++i, --audio_out.fade_frames) {
        const int32_t step = static_cast<int32_t>(kFadeFrames - audio_out.fade_frames);
        for (int32_t c = 0; c < 2; ++c)
            samples[2 * i + c] = static_cast<int16_t>(samples[2 * i + c] * step / static_cast<int32_t>(kFadeFrames));
    }
}

static void drop_front(uint64_t frames) {
    uint64_t rest = audio_out.staged_frames - frames;
    std::memmove(audio_out.staging, audio_out.staging + frames * 2, rest * 2 * sizeof(int16_t));
    audio_out.staged_frames = rest;
}

void host_audio_hand_over() {
    const int64_t now = host_platform.counter_now();
    // Only a device that plays, or has just been opened, is given the frames' sound.
    const bool feeding = audio_out.open && (audio_out.playing || audio_out.starting);
    if (feeding && audio_out.last_hand_over != 0)
        audio_out.held_frame_seconds += static_cast<double>(audio_out.staged_frames) *
                                        static_cast<double>(now - audio_out.last_hand_over) /
                                        static_cast<double>(qpc_frequency);
    audio_out.last_hand_over = feeding ? now : 0;
    for (;;) {
        // Without a device that plays, everything is pulled and thrown away.
        if (!feeding) audio_out.staged_frames = 0;
        uint64_t free_frames = kStagingFrames - audio_out.staged_frames;
        if (free_frames == 0) break;
        uint32_t got = host_audio_source(audio_out.staging + audio_out.staged_frames * 2,
                                         static_cast<uint32_t>(free_frames));
        if (got == 0) break;
        audio_out.staged_frames += got > free_frames ? free_frames : got;
        if (feeding) audio_out.pulled_frames += got > free_frames ? free_frames : got;
    }
    if (!feeding) {
        audio_out.staged_frames = 0;
        return;
    }
    while (audio_out.staged_frames >= kAudioBufferFrames) {
        int32_t free_buffer = -1;
        for (int32_t i = 0; i < kAudioBuffers; ++i)
            if (audio_out.buffers[i].done.load()) {
                free_buffer = i;
                break;
            }
        if (free_buffer < 0) {
            // No free buffer: whole blocks are dropped, the remainder is kept.
            while (audio_out.staged_frames >= kAudioBufferFrames) drop_front(kAudioBufferFrames);
            break;
        }
        AudioBuffer& b = audio_out.buffers[free_buffer];
        std::memcpy(b.samples, audio_out.staging, sizeof b.samples);
        if (audio_out.fade_frames) fade_in(b.samples, kAudioBufferFrames);
        drop_front(kAudioBufferFrames);
        b.done.store(0);
        // A buffer the device refuses goes back to the free set; its block is dropped.
        if (host_platform.audio_write(&b)) {
            audio_out.in_flight |= 1u << free_buffer;
            audio_out.sound_written = 1;
        } else {
            b.done.store(1);
        }
    }
}
