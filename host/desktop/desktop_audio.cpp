// The desktop backend's audio: the device, its thread and the queue it plays,
// and the wake-up of the main thread.
#include "host/desktop/desktop_backend.h"

namespace desktop {

// ---- Audio --------------------------------------------------------------------------------

void wake_main_thread() {
    std::lock_guard<std::mutex> guard(wake_lock);
    if (!desk.events_alive) return;
    if (desk.wake_pending.exchange(true)) return;
#ifdef DRAVONE_HAVE_X11
    if (desk.wait_display) {
        uint64_t one = 1;
        ssize_t put = write(desk.wake_fd, &one, sizeof one);
        (void)put;  // the counter cannot fill up: it is read at every wake-up
        return;
    }
#endif
    SDL_Event e{};
    e.type = desk.wake_event;
    SDL_PushEvent(&e);
}

// The device's thread: plays the queued buffers in order and marks each one
// done as it finishes. The main thread runs the next frame once the queue is
// down to the buffers it keeps ahead: it is woken when a finished buffer
// brings the queue down to that (and by the take itself when it finds too
// little), not at every buffer.
void audio_callback(void*, Uint8* stream, int bytes) {
    if (device_queue_take(audio_queue, reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(bytes) / 4) &&
        device_queue_buffers(audio_queue) <= static_cast<uint32_t>(host_platform.audio_buffers_ahead))
        wake_main_thread();
}

// The ALSA library reports every failure (no card, no such device) on standard
// error by itself; with no sound device that is a screenful at every start.
// SDL loads the library at run time, and it is the same library loaded here,
// so its report handler is set to one that says nothing.
void alsa_silent(const char*, int, const char*, int, const char*, ...) {}

void quiet_alsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library) return;  // kept loaded: the handler lives in it
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler"));
    if (set_handler) set_handler(alsa_silent);
}

// Closing the device waits for its thread. With PulseAudio that thread waits in
// the server's library for the server's next request, and a suspended sink
// makes none: the close, and so the program's end, would wait until the sink
// plays again, however long. The close runs on a thread of its own, and the
// device is given up when it has not closed within kCloseWaitMs.
constexpr int kCloseWaitMs = 500;

bool close_device(SDL_AudioDeviceID device) {
    struct Closing {
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
    };
    auto closing = std::make_shared<Closing>();
    std::thread closer([device, closing] {
        SDL_CloseAudioDevice(device);  // waits for the callback to finish
        std::lock_guard<std::mutex> guard(closing->lock);
        closing->done = true;
        closing->ended.notify_all();
    });
    std::unique_lock<std::mutex> guard(closing->lock);
    bool done = closing->ended.wait_for(guard, std::chrono::milliseconds(kCloseWaitMs), [&] { return closing->done; });
    guard.unlock();
    if (done) closer.join();
    else closer.detach();
    return done;
}

// Why the last open failed, in SDL's words (SDL_GetError) with the driver's name.
static std::string audio_failure_text;

static void note_failure(const char* driver) {
    if (!audio_failure_text.empty()) audio_failure_text += "; ";
    audio_failure_text += std::string(driver && *driver ? driver : "SDL") + ": " + SDL_GetError();
}

// The longest server latency the frames are paced with. The server asks for
// more each time a quarter of its latency has played; at more than this it asks
// so seldom that the stall rule (150 ms without a buffer taken) would take a
// playing device for a stopped one several times a second.
constexpr long kLongestLatencyMs = 200;

// The sound server's own buffer, the whole latency from our writes to the
// speaker: read by the PulseAudio client library (also when the server is
// PipeWire's); a value the user set is kept up to kLongestLatencyMs, a longer
// one is cut to that, said once. The server keeps a quarter of it in the device
// and the rest in the stream's buffer, and asks for more each time a quarter
// has played from that: when it asks, half of the latency (25 ms by default) is
// still in the buffer, the time a turn of the audio thread may come late before
// the server runs dry.
static void set_server_latency() {
    const char* set = std::getenv("PULSE_LATENCY_MSEC");
    if (!set || !*set) {
        setenv("PULSE_LATENCY_MSEC", "50", 1);
        return;
    }
    char* end = nullptr;
    long ms = std::strtol(set, &end, 10);
    if (end == set || ms <= kLongestLatencyMs) return;
    std::fprintf(stderr, "audio: PULSE_LATENCY_MSEC=%s is longer than the %ld ms the frames are paced with; %ld ms is used\n",
                 set, kLongestLatencyMs, kLongestLatencyMs);
    std::fflush(stderr);
    setenv("PULSE_LATENCY_MSEC", std::to_string(kLongestLatencyMs).c_str(), 1);
}

const char* d_audio_failure() { return audio_failure_text.c_str(); }
int32_t d_audio_given_up() { return desk.audio_abandoned ? 1 : 0; }

int32_t d_audio_open() {
    audio_failure_text.clear();
    if (desk.audio_abandoned) {
        audio_failure_text = "the last one did not close";
        return 0;
    }
    set_server_latency();
    quiet_alsa();
    // Both PulseAudio and PipeWire's PulseAudio server keep that buffer, so the
    // PulseAudio driver is tried first, unless the user chose a driver; without
    // a server SDL's own order is tried.
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    bool opened = false;
    if (!chosen || !*chosen) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio");
        opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!opened) note_failure("pulseaudio");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    }
    if (!opened && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        note_failure(chosen && *chosen ? chosen : "no other driver");
        return 0;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = kAudioBufferFrames;
    want.callback = audio_callback;
    desk.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!desk.audio) {
        note_failure(SDL_GetCurrentAudioDriver());
        // The next try starts afresh with the sound server's driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    desk.audio_gone = false;
    device_queue_open(audio_queue);
    audio_queue.wake = wake_main_thread;
    // A take may wait for the main thread only where a server's buffer lies
    // behind the device; a device of one or two blocks (ALSA, SDL's dummy) would
    // itself run dry or fall behind while it waited. It waits up to a quarter of
    // the server's latency, half of the time the server can wait for us: the
    // other half is left for a late turn of the audio thread itself.
    const char* driver = SDL_GetCurrentAudioDriver();
    const char* latency = std::getenv("PULSE_LATENCY_MSEC");
    long latency_ms = latency ? std::strtol(latency, nullptr, 10) : 0;
    if (latency_ms < 0 || latency_ms > 10000) latency_ms = 0;
    audio_queue.wait_limit_us = driver && std::strcmp(driver, "pulseaudio") == 0 ? latency_ms * 250 : 0;
    SDL_PauseAudioDevice(desk.audio, 0);
    if (desk.test_log) {
        std::fprintf(stderr, "audio: %s, %d Hz, device buffer %u frames; a take waits up to %.1f ms\n",
                     driver ? driver : "?", have.freq, static_cast<unsigned>(have.samples),
                     static_cast<double>(audio_queue.wait_limit_us) / 1000.0);
        std::fflush(stderr);
    }
    return 1;
}

int32_t d_audio_write(AudioBuffer* buffer) {
    if (!desk.audio || desk.audio_gone) return 0;
    device_queue_write(audio_queue, buffer);
    return 1;
}

void d_audio_pause() {
    if (!desk.audio) return;
    device_queue_pause(audio_queue);  // a take waiting for frames gives up first
    SDL_PauseAudioDevice(desk.audio, 1);
    device_queue_pause(audio_queue);  // and a take just before the pause is not a late turn
}
void d_audio_restart() {
    if (desk.audio) SDL_PauseAudioDevice(desk.audio, 0);
}

void d_audio_reset() { device_queue_reset(audio_queue); }

void d_audio_close() {
    if (!desk.audio) return;
    device_queue_close(audio_queue);
    // A device given up on takes no more from the queue: it is paused first
    // (a paused device's thread calls no callback).
    SDL_PauseAudioDevice(desk.audio, 1);
    if (!close_device(desk.audio)) desk.audio_abandoned = true;
    desk.audio = 0;
    d_audio_reset();
    if (desk.audio_abandoned) {
        std::fprintf(stderr, "audio: the sound device did not close within %d ms (its thread waits on the sound "
                             "server); its close is given up, it is left to the program's end and no other device "
                             "is opened\n", kCloseWaitMs);
        std::fflush(stderr);
    }
    if (desk.test_log) {
        const DeviceQueue& q = audio_queue;
        std::fprintf(stderr, "audio: closed after %u ms; %.1f ms of sound waited in the queue on average\n",
                     SDL_GetTicks(),
                     q.taken_frames ? q.waited_frame_us / 1000.0 / static_cast<double>(q.taken_frames) : 0.0);
        std::fprintf(stderr, "audio: %.1f ms of sound held for the next frame on average\n",
                     audio_out.pulled_frames
                         ? audio_out.held_frame_seconds * 1000.0 / static_cast<double>(audio_out.pulled_frames)
                         : 0.0);
        std::fprintf(stderr, "audio: longest time between two takes of the device %.1f ms; the queue ran dry %llu times\n",
                     static_cast<double>(q.longest_take_gap_us) / 1000.0, static_cast<unsigned long long>(q.dry_takes));
        std::fprintf(stderr, "audio: %llu takes waited for the next frame, the longest %.1f ms\n",
                     static_cast<unsigned long long>(q.waited_takes), static_cast<double>(q.longest_wait_us) / 1000.0);
        std::fflush(stderr);
    }
}

// Where takes do not wait (see d_audio_open) the device is always ready for more.
int32_t d_audio_wanted() { return audio_queue.wait_limit_us == 0 || device_queue_wanted(audio_queue) ? 1 : 0; }

int32_t d_audio_lost() {
    if (!desk.audio) return 1;
    return desk.audio_gone ? 1 : 0;
}

}  // namespace desktop
