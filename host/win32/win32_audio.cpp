// The Windows backend's audio: wave-out, one prepared header per buffer.
#include "host/win32/win32_backend.h"

namespace win32_backend {

// ---- Audio: wave-out, one prepared header per buffer --------------------------------

// The driver marks a played header done and signals the wave-out event, which
// the wait wakes on; no code of the program runs on the driver's side. The
// shell's buffers learn of it here, on the program's own thread.
void take_done_flags() {
    if (!w32.wave_out) return;
    for (int i = 0; i < kHeaders; ++i) {
        AudioBuffer& b = audio_out.buffers[i];
        if (!b.done.load() && (static_cast<volatile DWORD&>(w32.headers[i].dwFlags) & WHDR_DONE)) {
            b.done.store(1);
            ++w32.played;
        }
    }
}

void unprepare_headers(int count) {
    for (int i = 0; i < count; ++i) waveOutUnprepareHeader(w32.wave_out, &w32.headers[i], sizeof w32.headers[i]);
}

// Why the last open failed, in the system's words.
static char failure_text[320];

static void note_failure(const char* call, MMRESULT result) {
    wchar_t text[MAXERRORLENGTH] = {};
    char utf8[MAXERRORLENGTH * 3] = {};
    if (waveOutGetErrorTextW(result, text, MAXERRORLENGTH) == MMSYSERR_NOERROR)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::snprintf(failure_text, sizeof failure_text, "%s: %s (%u)", call, utf8[0] ? utf8 : "no text",
                  static_cast<unsigned>(result));
}

const char* w_audio_failure() { return failure_text; }

int32_t w_audio_open() {
    failure_text[0] = 0;
    if (!w32.wave_event) w32.wave_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!w32.wave_event) {
        std::snprintf(failure_text, sizeof failure_text, "CreateEvent: error %lu", GetLastError());
        return 0;
    }
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 48000;
    format.nAvgBytesPerSec = 192000;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    MMRESULT opened = waveOutOpen(&w32.wave_out, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(w32.wave_event),
                                  0, CALLBACK_EVENT);
    if (opened != MMSYSERR_NOERROR) {
        w32.wave_out = nullptr;
        note_failure("waveOutOpen", opened);
        return 0;
    }
    for (int i = 0; i < kHeaders; ++i) {
        WAVEHDR& h = w32.headers[i];
        h = WAVEHDR{};
        h.lpData = reinterpret_cast<LPSTR>(audio_out.buffers[i].samples);
        h.dwBufferLength = sizeof audio_out.buffers[i].samples;
        // A header that cannot be prepared could never be played: the device
        // is given up, and the clock paces the frames.
        MMRESULT prepared = waveOutPrepareHeader(w32.wave_out, &h, sizeof h);
        if (prepared != MMSYSERR_NOERROR) {
            note_failure("waveOutPrepareHeader", prepared);
            unprepare_headers(i);
            waveOutClose(w32.wave_out);
            w32.wave_out = nullptr;
            return 0;
        }
        h.dwFlags |= WHDR_DONE;  // free
        audio_out.buffers[i].done.store(1);
    }
    w32.reset_since_write = false;
    w32.write_failed = false;
    w32.written = w32.played = w32.resets = 0;
    if (w32.test_log) {
        std::fprintf(stderr, "wave-out open: event callback, %d headers of %u bytes prepared\n", kHeaders,
                     static_cast<unsigned>(w32.headers[0].dwBufferLength));
        std::fflush(stderr);
    }
    return 1;
}

int32_t w_audio_write(AudioBuffer* buffer) {
    if (!w32.wave_out) return 0;
    int64_t i = buffer - audio_out.buffers;
    if (i < 0 || i >= kHeaders) return 0;
    WAVEHDR& h = w32.headers[i];
    h.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    MMRESULT result = waveOutWrite(w32.wave_out, &h, sizeof h);
    if (result != MMSYSERR_NOERROR) {
        h.dwFlags |= WHDR_DONE;
        w32.write_failed = true;
        if (w32.test_log) {
            std::fprintf(stderr, "wave-out: a write was refused (%u)\n", static_cast<unsigned>(result));
            std::fflush(stderr);
        }
        return 0;
    }
    w32.reset_since_write = false;
    ++w32.written;
    return 1;
}

void w_audio_pause() {
    if (w32.wave_out) waveOutPause(w32.wave_out);
}
void w_audio_restart() {
    if (w32.wave_out) waveOutRestart(w32.wave_out);
}

// Stops playing; the device marks every header done.
void w_audio_reset() {
    if (!w32.wave_out) return;
    waveOutReset(w32.wave_out);
    ++w32.resets;
    w32.reset_since_write = true;
    for (AudioBuffer& b : audio_out.buffers) b.done.store(1);
}

// Reset (unless that has just been done), unprepare the twelve headers, close.
void w_audio_close() {
    if (!w32.wave_out) return;
    if (!w32.reset_since_write) {
        waveOutReset(w32.wave_out);
        ++w32.resets;
    }
    unprepare_headers(kHeaders);
    waveOutClose(w32.wave_out);
    w32.wave_out = nullptr;
    for (AudioBuffer& b : audio_out.buffers) b.done.store(1);
    if (w32.test_log) {
        std::fprintf(stderr,
                     "wave-out closed: %llu buffers written, %llu seen played, %llu reset, %d headers unprepared\n",
                     static_cast<unsigned long long>(w32.written), static_cast<unsigned long long>(w32.played),
                     static_cast<unsigned long long>(w32.resets), kHeaders);
        std::fflush(stderr);
    }
}

// Each idle tick asks this first: the buffers' done flags are taken then. A
// device that stops playing without an error is not lost: the shell watches it
// (it takes no buffer) until it plays again.
int32_t w_audio_lost() {
    take_done_flags();
    return w32.wave_out && !w32.write_failed ? 0 : 1;
}

}  // namespace win32_backend
