/*
 * Songs are built by appending bytes to one growing event stream, and small signed 8-bit waves are
 * wrapped into sample resources. The typed event methods reduce to a marker, a packed command byte
 * and parameters, while repeat and raw append bytes as given; each returns the song so that calls
 * chain. The text parser drives those same methods, so text and code yield the same bytes. Range
 * checks live in the parser alone: the methods mask or truncate what they are given.
 */
#include "song_writer.h"

#include <cmath>
#include <sstream>

namespace songwriter {

namespace {
// The channel fills the top two bits and the kind the bottom two, so channel 2 with kind 1 gives
// 0x81. Higher bits are dropped: channel 5 becomes channel 1.
uint8_t channel_command(int channel, uint8_t kind) {
    return static_cast<uint8_t>(((channel & 3) << 6) | (kind & 3));
}
}  // namespace

Song& Song::delay(int steps) {
    // Eight steps give 0x88. A count of 127 would give 0xFF, the command marker, hence the limit
    // of 126; 128 wraps to 0.
    events_.push_back(static_cast<uint8_t>(0x80 + (steps & 0x7F)));
    return *this;
}

Song& Song::command(uint8_t c, const Bytes& params) {
    events_.push_back(0xFF);
    events_.push_back(c);
    events_.insert(events_.end(), params.begin(), params.end());
    return *this;
}

Song& Song::note(int channel, int number, int velocity) {
    return command(channel_command(channel, kNote), {static_cast<uint8_t>(number), static_cast<uint8_t>(velocity)});
}

Song& Song::instrument(int channel, int number) {
    return command(channel_command(channel, kInstrument), {static_cast<uint8_t>(number)});
}

Song& Song::release(int channel) { return command(channel_command(channel, kRelease)); }

Song& Song::loop() { return command(0xFF); }

// No marker is written, so the first byte must be below 0x80 to be read as parameters.
Song& Song::repeat(const Bytes& params) { return raw(params); }

Song& Song::raw(const Bytes& bytes) {
    events_.insert(events_.end(), bytes.begin(), bytes.end());
    return *this;
}

Bytes Song::resource(uint8_t kind) const {
    Bytes out{kind, 0, 0, 0, 0, 0};
    out.insert(out.end(), events_.begin(), events_.end());
    if (out.size() % 2) out.push_back(0);
    return out;
}

Bytes sample(const Bytes& data, uint32_t loop_start, uint32_t loop_end, uint8_t kind, uint8_t rate) {
    Bytes out;
    scriptfile::put8(out, kind);
    scriptfile::put8(out, rate);
    // The size counts the head and the data but not the pad byte added below: 5 data bytes give 21
    // here and 22 bytes in all.
    scriptfile::put32(out, static_cast<uint32_t>(16 + data.size()));
    scriptfile::put8(out, 0);
    scriptfile::put8(out, 0);
    scriptfile::put32(out, loop_start);
    scriptfile::put32(out, loop_end);
    scriptfile::append(out, data);
    if (out.size() % 2) out.push_back(0);
    return out;
}

Bytes square_wave(int length, int cycles, int amplitude) {
    Bytes out;
    // With an odd length the low half is the longer: 5 bytes are 2 high, then 3 low.
    for (int c = 0; c < cycles; ++c)
        for (int i = 0; i < length; ++i)
            out.push_back(static_cast<uint8_t>(static_cast<int8_t>(i < length / 2 ? amplitude : -amplitude)));
    return out;
}

Bytes sine_wave(int length, int cycles, int amplitude) {
    const double pi = 3.14159265358979323846;
    Bytes out;
    // The phase restarts with each period, so all periods are identical and can loop without a
    // jump.
    for (int c = 0; c < cycles; ++c)
        for (int i = 0; i < length; ++i)
            out.push_back(static_cast<uint8_t>(
                static_cast<int8_t>(std::lround(amplitude * std::sin(2 * pi * i / length)))));
    return out;
}

// Events are appended as they are read, so after a failure the song keeps those before the bad
// word.
bool parse_song(const std::string& text, Song* song, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string w;
        while (words >> w) {
            std::vector<int> v;
            std::istringstream parts(w.substr(1));
            std::string part;
            bool numbers = true;
            while (std::getline(parts, part, '.')) {
                try {
                    size_t used = 0;
                    v.push_back(std::stoi(part, &used));
                    // stoi stops quietly at the first non-digit, so "12a" is caught by comparing
                    // the length used.
                    numbers = numbers && used == part.size();
                } catch (...) {
                    numbers = false;
                }
            }
            auto ranged = [&](size_t n, int limit) {
                if (!numbers || v.size() != n) return false;
                for (int x : v)
                    if (x < 0 || x > limit) return false;
                return true;
            };
            if (w == "loop") {
                song->loop();
            } else if (w[0] == 'd' && ranged(1, 126)) {
                song->delay(v[0]);
            } else if (w[0] == 'n' && ranged(3, 255) && v[0] < 4) {
                song->note(v[0], v[1], v[2]);
            } else if (w[0] == 'i' && ranged(2, 255) && v[0] < 4) {
                song->instrument(v[0], v[1]);
            } else if (w[0] == 'r' && ranged(1, 3)) {
                song->release(v[0]);
            } else if (w[0] == 'x' && w.size() % 2 == 1 && w.size() > 1) {
                Bytes b;
                // Bytes gather in b first, so a bad pair adds nothing of its word to the song.
                for (size_t i = 1; i < w.size(); i += 2) {
                    try {
                        size_t used = 0;
                        int x = std::stoi(w.substr(i, 2), &used, 16);
                        if (used != 2 || x < 0) throw 0;
                        b.push_back(static_cast<uint8_t>(x));
                    } catch (...) {
                        *error = "line " + std::to_string(number) + ": bad hex \"" + w + "\"";
                        return false;
                    }
                }
                song->raw(b);
            } else {
                *error = "line " + std::to_string(number) + ": unknown event \"" + w + "\"";
                return false;
            }
        }
    }
    return true;
}

}  // namespace songwriter
