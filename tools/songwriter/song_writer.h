// Song writer: builds the game's songs (a music resource holding an event
// stream) and the sample resources its instruments play, on the script file
// writer's byte helpers, for tests and for listening.
//
// A song is a stream of delays and commands (all big-endian bytes):
//   $80-$FE            a delay of (byte - $80) x 256 wait units
//   $FF c params...    a command: c = channel x 64 + kind (0 loop, 1 note,
//                      2 instrument, 3 release); $FF $FF is a loop too
//   $00-$7F ...        the parameters of the last command once more
//
// Typical use:
//
//   songwriter::Song song;
//   song.instrument(0, 2).note(0, 69, 100).delay(8).note_off(0, 69).loop();
//   scriptfile::Bytes resource = song.resource();          // kind 0
//   scriptfile::Bytes flute = songwriter::sample(wave, 32, 0);  // looped from byte 32
//   spec.sounds.push_back(scriptfile::Sound::resource(resource));
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "script_file.h"

namespace songwriter {

using scriptfile::Bytes;

constexpr uint8_t kLoop = 0, kNote = 1, kInstrument = 2, kRelease = 3;

class Song {
public:
    // A delay of `steps` x 256 wait units (0 = read on at the next tick), 0-126.
    Song& delay(int steps);
    // A command byte with its parameters, as given (any channel and kind).
    Song& command(uint8_t c, const Bytes& params = {});
    Song& note(int channel, int number, int velocity);
    Song& note_off(int channel, int number) { return note(channel, number, 0); }
    Song& instrument(int channel, int number);
    Song& release(int channel);
    Song& loop();
    // Parameters alone, read as another run of the last command.
    Song& repeat(const Bytes& params);
    Song& raw(const Bytes& bytes);

    const Bytes& events() const { return events_; }
    // The music resource: its kind byte, five spare bytes, then the stream.
    Bytes resource(uint8_t kind = 0) const;

private:
    Bytes events_;
};

// A sample resource (kind 1 or 2): the 16-byte head with its size, rate index,
// loop start and loop end (byte offsets in the data; loop start 0 = one-shot,
// loop end 0 = the end of the data), then the signed 8-bit data.
Bytes sample(const Bytes& data, uint32_t loop_start = 0, uint32_t loop_end = 0, uint8_t kind = 1,
             uint8_t rate = 10);

// Test waves: `cycles` periods of a square or sine wave of `length` bytes
// each, with the given amplitude (1-127).
Bytes square_wave(int length, int cycles, int amplitude = 100);
Bytes sine_wave(int length, int cycles, int amplitude = 100);

// A song from its text form: one event a word, separated by blanks or line
// ends; "#" to the line's end is a comment.
//   dN            delay of N steps (x 256 units)
//   nC.K.V        note K at velocity V on channel C (V 0: note off)
//   iC.N          instrument N on channel C
//   rC            release on channel C
//   loop          the loop command
//   xHH...        raw bytes in hex
// Answers false with a message for a word it does not know.
bool parse_song(const std::string& text, Song* song, std::string* error);

}  // namespace songwriter
