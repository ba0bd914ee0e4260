// A song's moments tick by tick, through the real start-up: a MAIN.CO plays a
// song of the song writer at tempo 127, and the machine is followed one
// instruction at a time. Each moment of a well-formed song, the loop tick's
// included, is read whole in its tick; a stream without delays stays bounded.
#include <algorithm>
#include <string>
#include <vector>

#include "bytecode/assembler.h"
#include "game/platform/platform.h"
#include "machine/chips.h"
#include "music_test_util.h"

namespace sound_test {
namespace {

// The OS's level-6 autovector stub and the servers' return stub.
constexpr uint32_t kLevel6Stub = 0xF00012, kServerReturnStub = 0xF00016;

// At tempo 127 the wait counts down 1,009 units a tick: a delay of 10 steps
// (2,560 units) lets the next moment be read 3 ticks later.
constexpr int kDelaySteps = 10, kDelayTicks = 3;

// A MAIN.CO whose script holds the song (sound 0) and a square (sound 1),
// which becomes instrument 0; the song plays at tempo 127.
std::vector<uint8_t> song_file(const songwriter::Song& song, std::string* listing) {
    bytecode::Program p = bytecode::assemble(
        "set_instrument lit_byte 0 lit_byte 1 lit_byte 0\n"
        "play_music lit_byte 0 lit_byte 127 lit_byte 127 lit_byte 0 lit_word 1000 lit_byte 0\n"
        "loop: yield\n"
        "jump_short loop\n",
        bytecode::kCodeOffset);
    *listing = p.listing();
    EXPECT_TRUE(p.ok()) << *listing;
    scriptfile::ScriptSpec script = bytecode::script_spec(p);
    script.sounds.push_back(scriptfile::Sound::resource(song.resource()));
    script.sounds.push_back(scriptfile::Sound::resource(songwriter::sample(songwriter::square_wave(32, 40))));
    scriptfile::MainFileHeader layout;
    layout.max_scripts = p.header.max_scripts;
    layout.max_objects = p.header.max_objects;
    layout.script_memory_size = p.header.script_memory_size;
    layout.object_pool_size = p.header.object_pool_size;
    layout.sprite_node_count = p.header.sprite_node_count;
    return scriptfile::main_file(layout, scriptfile::build_script(script));
}

// What the driver left after each sequencer tick, seen at the DMA phase that
// follows it: the song position (from the song's first event) and the
// periods of channels 0 to 2; and each level-6 interrupt's cycles from its
// entry to the server's return.
struct Ticks {
    std::vector<uint32_t> position;
    std::vector<std::vector<uint16_t>> periods;
    int64_t worst_interrupt = 0;
    // The vertical-blank server's entries from the first tick to the last,
    // and the frames that passed meanwhile.
    int vblanks = 0;
    double frames = 0;
};

class MusicMomentsTest : public MusicTest {
protected:
    bool start_song(const songwriter::Song& song) {
        h.write_game_file("MAIN.CO", song_file(song, &listing));
        h.write_game_file("BLANC.SND", noise_file_bytes());
        if (h.reset() != 0) {
            ADD_FAILURE() << h.reset_message();
            return false;
        }
        return true;
    }
    // From the reset on, instruction by instruction, until `ticks` sequencer
    // ticks of the song have run.

    Ticks follow(size_t ticks) {
        Ticks t;
        uint32_t first = 0, last = 0;
        int64_t entered = -1, from = 0;
        emu_set_calls_in_place(false);
        for (int64_t i = 0; i < 40000000 && t.position.size() < ticks; ++i) {
            const uint32_t pc = cpu.pc & 0xFFFFFF;
            if (pc != last) {
                if (pc == kMusicTimerDmaPhase && first != 0) {
                    if (t.position.empty()) from = static_cast<int64_t>(cpu.cycles);
                    t.frames = double(static_cast<int64_t>(cpu.cycles) - from) / kCpuCyclesPerFrame;
                    t.position.push_back(mem_read32(kDriverSongPosition) - first);
                    t.periods.push_back({paula_channels[0].period, paula_channels[1].period, paula_channels[2].period});
                } else if (pc == kSysVblankServer && !t.position.empty()) {
                    ++t.vblanks;
                } else if (pc == kLevel6Stub) {
                    entered = static_cast<int64_t>(cpu.cycles);
                } else if (pc == kServerReturnStub && entered >= 0) {
                    t.worst_interrupt = std::max(t.worst_interrupt, static_cast<int64_t>(cpu.cycles) - entered);
                    entered = -1;
                }
            }
            last = pc;
            if (first == 0 && mem_read8(kMusicPlaying) == 1) first = mem_read32(kMusicSongStart);
            if (!h.step()) break;
        }
        emu_set_calls_in_place(true);
        EXPECT_EQ(t.position.size(), ticks) << h.error();
        return t;
    }
    std::string listing;
};

// n commands on channels 0, 1 and 2 in turn, notes on from `first` up; the
// song's first moment begins with an instrument on each channel.
songwriter::Song& notes(songwriter::Song& s, int n, int first, bool instruments) {
    for (int i = 0; i < n; ++i) {
        if (instruments && i < 3)
            s.instrument(i, 0);
        else
            s.note(i % 3, first + i, 100);
    }
    return s;
}

// Songs of two moments, each followed by a delay of 3 ticks, then (after a
// last moment read in the loop tick) the loop. Each moment is read whole in
// its tick: the first at ticks 0, 6, 12, the second at 3 and 9, the song's
// period 6 ticks, and after each moment's tick the channels play its notes.
TEST_F(MusicMomentsTest, EveryMomentIsReadWholeInItsTick) {
    struct Case {
        const char* what;
        int first;                      // commands of the first moment
        std::vector<int> last;          // the last moment, read with the loop
    };
    const Case cases[] = {
        {"a first moment of 14 commands (16 events in the loop tick)", 14, {}},
        {"a first moment of 15 commands", 15, {}},
        {"a first moment of 16 commands", 16, {}},
        {"a first moment of 20 commands", 20, {}},
        {"a first moment of 30 commands (32 events in the loop tick)", 30, {}},
        {"a loop tick of 16 commands: a release and a note off on each channel, the loop, and an instrument, "
         "a note off and a note on on each channel",
         -9, {0, 1, 2}},
        {"a loop tick of 32 events: 15 commands, the loop, 15 commands and the delay", 15,
         {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        songwriter::Song s;
        // The first moment: its notes, and the periods they leave.
        std::vector<int> playing(3, -1);
        if (c.first > 0) {
            notes(s, c.first, 40, true);
            for (int i = 3; i < c.first; ++i) playing[i % 3] = 40 + i;
        } else {
            for (int ch = 0; ch < 3; ++ch) s.instrument(ch, 0).note_off(ch, 30).note(ch, 50 + ch, 100);
            playing = {50, 51, 52};
        }
        s.delay(kDelaySteps);
        const uint32_t after_first = static_cast<uint32_t>(s.events().size());
        s.note(0, 70, 100).delay(kDelaySteps);   // the second moment
        const uint32_t after_second = static_cast<uint32_t>(s.events().size());
        if (c.first < 0) {
            for (int ch = 0; ch < 3; ++ch) s.release(ch).note_off(ch, 50 + ch);
        } else {
            for (size_t i = 0; i < c.last.size(); ++i) s.note(c.last[i], 60 + static_cast<int>(i), 100);
        }
        s.loop();
        ASSERT_TRUE(start_song(s));
        const Ticks t = follow(4 * kDelayTicks + 1);
        ASSERT_EQ(t.position.size(), 4u * kDelayTicks + 1);
        std::vector<int> read_at, second_at;
        for (size_t k = 0; k < t.position.size(); ++k) {
            const bool first_moment = (k / kDelayTicks) % 2 == 0;
            EXPECT_EQ(t.position[k], first_moment ? after_first : after_second) << "tick " << k;
            if (k % kDelayTicks) continue;
            (first_moment ? read_at : second_at).push_back(static_cast<int>(k));
            for (int ch = 0; ch < 3; ++ch) {
                const int note = !first_moment && ch == 0 ? 70 : playing[static_cast<size_t>(ch)];
                EXPECT_EQ(t.periods[k][static_cast<size_t>(ch)], period_of(note)) << "tick " << k << ", channel " << ch;
            }
        }
        EXPECT_EQ(read_at, (std::vector<int>{0, 6, 12}));
        EXPECT_EQ(second_at, (std::vector<int>{3, 9}));
    }
}

// Streams that never reach a delay. A song that comes to its loop from its
// start is read once a tick: each tick ends at the loop command. A stream
// with neither a delay nor a loop reads 48 events a tick and runs on; no
// tick's interrupt takes more than a third of a frame, and the level-3 server
// runs every frame.
TEST_F(MusicMomentsTest, StreamsWithoutADelayStayBounded) {
    songwriter::Song looped, endless;
    looped.instrument(0, 0).instrument(1, 0).note(0, 60, 100).note(1, 62, 90);
    const uint32_t loop_at = static_cast<uint32_t>(looped.events().size());
    looped.loop();
    endless.instrument(0, 0).instrument(1, 0).instrument(2, 0);
    for (int i = 0; i < 2400; ++i) endless.note(i % 3, 40 + i % 30, 100);
    const struct {
        const char* what;
        const songwriter::Song& song;
        uint32_t step;   // how far each tick moves the position; 0: it stays at the loop
    } cases[] = {{"a song that loops without a delay", looped, 0},
                 {"a stream of notes without a delay or a loop", endless, kCommandsPerTick * 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(start_song(c.song));
        const Ticks t = follow(40);
        ASSERT_EQ(t.position.size(), 40u);
        for (size_t k = 1; k < t.position.size(); ++k) {
            if (c.step == 0) {
                EXPECT_EQ(t.position[k], loop_at) << "tick " << k;
                EXPECT_EQ(t.periods[k][0], period_of(60)) << "tick " << k;
            } else {
                EXPECT_EQ(t.position[k] - t.position[k - 1], c.step) << "tick " << k;
            }
        }
        EXPECT_LE(t.worst_interrupt, kCpuCyclesPerFrame / 3);
        EXPECT_NEAR(t.vblanks, t.frames, 1.0) << "the level-3 server runs every frame";
        EXPECT_GE(t.frames, 8.0);
        EXPECT_EQ(mem_read8(kMusicPlaying), 1);
    }
}

}  // namespace
}  // namespace sound_test
