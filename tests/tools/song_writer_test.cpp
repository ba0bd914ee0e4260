/*
 * Checks the songwriter helpers byte by byte, through the chained Song calls and through the text
 * form, so a change in the encoding shows up as a differing array.
 */
#include <gtest/gtest.h>

#include "song_writer.h"

namespace {

using scriptfile::Bytes;

TEST(SongWriter, WritesEventsAndResources) {
    songwriter::Song s;
    // For instrument, note, release and note_off the first argument enters the event code as a
    // multiple of 0x40: release(2) gives 2 * 0x40 + 3 = 0x83.
    s.instrument(1, 3).note(1, 60, 100).delay(1).repeat({62, 100}).release(2).note_off(0, 5).loop();
    EXPECT_EQ(s.events(), (Bytes{0xFF, 0x42, 3, 0xFF, 0x41, 60, 100, 0x81, 62, 100, 0xFF, 0x83, 0xFF, 0x01, 5, 0,
                                 0xFF, 0xFF}));
    EXPECT_EQ(s.resource(3), (Bytes{3, 0, 0, 0, 0, 0, 0xFF, 0x42, 3, 0xFF, 0x41, 60, 100, 0x81, 62, 100, 0xFF, 0x83,
                                    0xFF, 0x01, 5, 0, 0xFF, 0xFF}));
    // The 19 is 16 header bytes plus 3 data bytes; the closing zero makes the length even and is
    // not counted.
    const Bytes r = songwriter::sample({1, 2, 3}, 2, 3, 2, 7);
    EXPECT_EQ(r, (Bytes{2, 7, 0, 0, 0, 19, 0, 0, 0, 0, 0, 2, 0, 0, 0, 3, 1, 2, 3, 0}));
    EXPECT_EQ(songwriter::square_wave(4, 2, 9), (Bytes{9, 9, 0xF7, 0xF7, 9, 9, 0xF7, 0xF7}));
}

// The rejected d127 would become 0x80 + 127 = 0xFF, the byte that opens a command, and a first
// number of 4 would need 4 * 0x40 = 0x100.
TEST(SongWriter, ParsesTheTextForm) {
    const struct {
        const char* text;
        Bytes events;
        bool ok;
    } cases[] = {
        {"i0.2 n0.69.100 d12 # a comment\nn0.69.0 r1 loop", {0xFF, 0x02, 2, 0xFF, 0x01, 69, 100, 0x8C, 0xFF, 0x01, 69, 0,
                                                             0xFF, 0x43, 0xFF, 0xFF}, true},
        {"x80ff01 d0", {0x80, 0xFF, 0x01, 0x80}, true},
        {"d127", {}, false},
        {"n4.1.1", {}, false},
        {"n0.1", {}, false},
        {"xF", {}, false},
        {"xZZ", {}, false},
        {"play", {}, false},
    };
    for (const auto& c : cases) {
        songwriter::Song s;
        std::string error;
        EXPECT_EQ(songwriter::parse_song(c.text, &s, &error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(s.events(), c.events) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

}  // namespace
