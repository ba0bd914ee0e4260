// The music statements as the dispatcher runs them (A3 at their operands),
// the envelope frame by frame, and a MAIN.CO that plays a song through the
// real start-up, loader and statement dispatch.
#include "bytecode/assembler.h"
#include "machine/cia.h"
#include "music_test_util.h"

namespace sound_test {
namespace {

class MusicStatementsTest : public MusicTest {
public:
    struct Frame {
        uint16_t master;
        uint8_t playing;
        bool operator==(const Frame&) const = default;
    };

protected:
    uint32_t sample_data = 0;   // the data of sound 1
    // The object's sounds: 0 a song, 1 a sample, 2 a song of the second kind.
    void SetUp() override {
        ASSERT_TRUE(boot());
        songwriter::Song s;
        s.instrument(0, 0).note(0, 69, 64).delay(126).delay(126).loop();
        set_sounds(kScript, {s.resource(0), songwriter::sample(songwriter::square_wave(32, 2), 32), s.resource(3)});
        const uint32_t table = kScript + 0x200;
        sample_data = table + 4 + mem_read32(table + 4) + kSoundHeaderSize;
    }
    std::vector<Frame> run_envelope(int n) {
        std::vector<Frame> out;
        for (int i = 0; i < n; ++i) {
            // A timer phase may come back to the idle loop before the frame's
            // vertical blank is served: run on until it has been.
            const uint16_t ticks = mem_read16(kTickCount);
            frames(1);
            for (int k = 0; k < 100000 && mem_read16(kTickCount) == ticks; ++k) EXPECT_TRUE(h.step());
            EXPECT_TRUE(run_until_return(h));
            out.push_back({mem_read16(kDriverMasterVolume), mem_read8(kMusicPlaying)});
            EXPECT_EQ(paula_channels[1].volume, std::min<uint16_t>(out.back().master, 64))
                << "the master volume on the music channels";
        }
        return out;
    }
};

void PrintTo(const MusicStatementsTest::Frame& f, std::ostream* o) { *o << "(" << f.master << "," << int{f.playing} << ")"; }

// Each frame's master volume and whether the song still plays, for a song
// started by the play statement (volume, fade-in, hold, fade-out) and,
// where given, a fade statement after the first frame.
TEST_F(MusicStatementsTest, TheEnvelopeFadesInHoldsAndFadesOut) {
    const struct {
        const char* what;
        int16_t volume, fade_in, hold, fade_out, fade;
        std::vector<Frame> frames;
    } cases[] = {
        {"a whole envelope", 100, 3, 2, 1, 0, {{12, 1}, {25, 1}, {37, 1}, {50, 1}, {50, 1}, {50, 1}, {25, 1}, {25, 0}}},
        {"fade-in 0: one frame", 100, 0, 0, 0, 0, {{50, 1}, {50, 0}}},
        {"fade-in -1: none, silent", 100, -1, 1, 2, 0, {{0, 1}, {0, 0}}},
        {"hold 0", 64, 1, 0, 1, 0, {{16, 1}, {32, 1}, {16, 1}, {16, 0}}},
        {"a fade of -16 after one frame", 100, 0, 100, 5, -16, {{50, 1}, {50, 1}, {50, 0}}},
        {"a fade of 0: 16 frames", 127, 0, 100, 5, 0,
         {{63, 1}, {63, 1}, {59, 1}, {55, 1}, {51, 1}, {47, 1}, {43, 1}, {39, 1}, {35, 1}, {31, 1}, {27, 1},
          {23, 1}, {19, 1}, {15, 1}, {11, 1}, {7, 1}, {3, 1}, {3, 0}}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(call_routine(h, kMusicStop));
        ASSERT_TRUE(statement(kOpPlayMusic, {0, c.volume, 1, c.fade_in, c.hold, c.fade_out})) << h.error();
        EXPECT_EQ(mem_read8(kMusicEnvelopeOn), 1);
        EXPECT_EQ(mem_read8(kMusicPlaying), 1);
        EXPECT_EQ(mem_read16(kDriverMasterVolume), 0) << "every song starts silent";
        std::vector<Frame> got;
        if (c.fade || c.hold == 100) {
            got = run_envelope(1);
            ASSERT_TRUE(statement(kOpFadeMusic, {c.fade})) << h.error();
        }
        auto rest = run_envelope(static_cast<int>(c.frames.size() - got.size()));
        got.insert(got.end(), rest.begin(), rest.end());
        EXPECT_EQ(got, c.frames) << c.what;
        EXPECT_EQ(mem_read8(kMusicEnvelopeOn), 0) << c.what;
    }
}

// The same heard in the ring: the song's note (instrument 0, the looped
// square) grows over the fade-in, holds, and dies away over the fade-out.
TEST_F(MusicStatementsTest, TheEnvelopeIsHeardInTheRing) {
    ASSERT_TRUE(statement(kOpSetInstrument, {0, 1, 0})) << h.error();
    ASSERT_TRUE(statement(kOpPlayMusic, {0, 127, 1, 9, 10, 9})) << h.error();
    audio_drop();
    frames(40);
    auto level = [&](int f) { return rms(audio.left, audio.frame_start[f], audio.frame_start[f + 1]); };
    for (int f = 2; f < 10; ++f) EXPECT_GT(level(f), level(f - 1) + 100) << "fade-in, frame " << f;
    for (int f = 12; f < 19; ++f) EXPECT_NEAR(level(f), level(11), 100) << "hold, frame " << f;
    for (int f = 21; f < 29; ++f) EXPECT_LT(level(f), level(f - 1) - 100) << "fade-out, frame " << f;
    EXPECT_LT(level(32), 10) << "stopped";
    EXPECT_EQ(mem_read8(kMusicPlaying), 0);
}

TEST_F(MusicStatementsTest, PlayMusicFillsTheEnvelopeCells) {
    ASSERT_TRUE(statement(kOpPlayMusic, {0, 200, 0, 7, 300, 9})) << h.error();
    EXPECT_EQ(mem_read32(kMusicSongStart), kScript + 0x400 + 6);
    EXPECT_EQ(mem_read16(kMusicTargetVolume), 0xC800);
    EXPECT_EQ(mem_read16(kMusicFadeInLeft), 8);
    EXPECT_EQ(mem_read16(kMusicHoldLeft), 300);
    EXPECT_EQ(mem_read16(kMusicFadeOutLeft), 10);
    EXPECT_EQ(mem_read16(kMusicFadeInStep), 0xC800) << "a volume of 128 or more: the step is the volume";
    EXPECT_EQ(mem_read16(kMusicFadeOutStep), 0xC800);
    EXPECT_EQ(mem_read8(kMusicTempo), 0) << "tempo 0 stays 0";
    EXPECT_EQ(mem_read16(kDriverTempo), 0xFFF9);
    ASSERT_TRUE(statement(kOpPlayMusic, {0, 100, 3, 3, 0, 1})) << h.error();
    EXPECT_EQ(mem_read16(kMusicFadeInStep), 0x6400 / 4);
    EXPECT_EQ(mem_read16(kMusicFadeOutStep), 0x6400 / 2);
    // The volume statement: both high bytes, the low bytes kept, new steps.
    mem_write16(kMusicVolume, 0x1234);
    ASSERT_TRUE(statement(kOpSetMusicVolume, {0x150})) << h.error();
    EXPECT_EQ(mem_read16(kMusicVolume), 0x5034);
    EXPECT_EQ(mem_read16(kMusicTargetVolume), 0x5000);
    EXPECT_EQ(mem_read16(kMusicFadeInStep), 0x5000 / 4);
    EXPECT_EQ(mem_read16(kMusicFadeOutStep), 0x5000 / 2);
}

TEST_F(MusicStatementsTest, TheTempoStatementStoresTheLowByteAndZeroBecomesOne) {
    const struct {
        int16_t operand;
        uint8_t tempo;
    } cases[] = {{0, 1}, {256, 0}, {5, 5}, {-1, 255}, {0x181, 0x81}};
    for (const auto& c : cases) {
        ASSERT_TRUE(statement(kOpSetMusicTempo, {c.operand})) << h.error();
        EXPECT_EQ(mem_read8(kMusicTempo), c.tempo) << c.operand;
    }
}

TEST_F(MusicStatementsTest, ASoundThatIsNotASongChangesNothing) {
    const auto cells = peek_bytes(0x47CC0, 0x140);
    ASSERT_TRUE(statement(kOpPlayMusic, {1, 100, 1, 1, 1, 1})) << h.error();
    EXPECT_EQ(peek_bytes(0x47CC0, 0x140), cells);
    EXPECT_EQ(mem_read8(kMusicPlaying), 0);
}

// A song of the second kind plays nothing, yet its envelope runs, writes the
// music volume into channels 0 to 2 and ends.
TEST_F(MusicStatementsTest, ASongOfTheSecondKindRunsOnlyItsEnvelope) {
    ASSERT_TRUE(statement(kOpPlayMusic, {2, 100, 1, 0, 1, 0})) << h.error();
    EXPECT_EQ(mem_read8(kMusicPlaying), 0);
    EXPECT_EQ(mem_read8(kMusicEnvelopeOn), 1);
    frames(1);
    EXPECT_EQ(paula_channels[0].volume, 50);
    EXPECT_EQ(paula_channels[2].volume, 50);
    frames(2);
    EXPECT_EQ(mem_read8(kMusicEnvelopeOn), 0);
}

TEST_F(MusicStatementsTest, SetInstrumentFillsAnEntry) {
    auto entry = [](int n) { return kInstrumentTable + kInstrumentSize * static_cast<uint32_t>(n); };
    ASSERT_TRUE(statement(kOpSetInstrument, {33, 1, -12})) << h.error();
    EXPECT_EQ(mem_read32(entry(1) + kInstrumentSample), sample_data) << "33 is entry 1";
    EXPECT_EQ(mem_read16(entry(1) + kInstrumentTranspose), 0xFFF4);
    ASSERT_TRUE(statement(kOpSetInstrument, {1, 0, 5})) << h.error();
    EXPECT_EQ(mem_read32(entry(1) + kInstrumentSample), sample_data) << "a song is no instrument";
    ASSERT_TRUE(statement(kOpSetInstrument, {1, -1, 5})) << h.error();
    EXPECT_EQ(mem_read32(entry(1) + kInstrumentSample), 0u);
    EXPECT_EQ(mem_read16(entry(1) + kInstrumentTranspose), 0);
    // The main script's sounds.
    set_sounds(kMainScript, {songwriter::sample(songwriter::square_wave(16, 4))});
    const uint32_t main_table = kMainScript + 0x200;
    ASSERT_TRUE(statement(kOpSetMainInstrument, {31, 0, 7})) << h.error();
    EXPECT_EQ(mem_read32(entry(31) + kInstrumentSample), main_table + mem_read32(main_table) + 16);
    EXPECT_EQ(mem_read16(entry(31) + kInstrumentTranspose), 7);
    EXPECT_EQ(mem_read8(kUseMainResources), 1);
}

// A sample of fewer than two data bytes is no instrument (it would play with
// a length of 0): the entry keeps what it had.
TEST_F(MusicStatementsTest, ASampleOfFewerThanTwoBytesIsNoInstrument) {
    auto entry = [](int n) { return kInstrumentTable + kInstrumentSize * static_cast<uint32_t>(n); };
    set_sounds(kScript, {sample(1, 10, {}), sample(2, 10, {0x40}), sample(1, 10, {0x40, 0xC0}),
                         sample(2, 10, {0x40, 0xC0, 0x40})});
    const uint32_t table = kScript + 0x200;
    const struct {
        int16_t sound;
        bool taken;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (const auto& c : cases) {
        mem_write32(entry(5) + kInstrumentSample, 0x1234);
        mem_write16(entry(5) + kInstrumentTranspose, 0x5678);
        ASSERT_TRUE(statement(kOpSetInstrument, {5, c.sound, 3})) << h.error();
        const uint32_t slot = table + 4 * static_cast<uint32_t>(c.sound);
        EXPECT_EQ(mem_read32(entry(5) + kInstrumentSample), c.taken ? slot + mem_read32(slot) + 16 : 0x1234u)
            << "sound " << c.sound;
        EXPECT_EQ(mem_read16(entry(5) + kInstrumentTranspose), c.taken ? 3 : 0x5678) << "sound " << c.sound;
    }
    // A header whose size is below its own 16 bytes is no instrument either.
    const uint32_t two_bytes = table + 8 + mem_read32(table + 8);
    mem_write32(two_bytes + 2, 5);
    mem_write32(entry(5) + kInstrumentSample, 0x1234);
    ASSERT_TRUE(statement(kOpSetInstrument, {5, 2, 3})) << h.error();
    EXPECT_EQ(mem_read32(entry(5) + kInstrumentSample), 0x1234u);
}

// $AC finds the song in the main script's sounds: there sound 1 is a song,
// in the object's script a sample, which $95 passes over.
TEST_F(MusicStatementsTest, PlayMainMusicPlaysASongOfTheMainScript) {
    songwriter::Song s;
    s.instrument(0, 0).note(0, 57, 64).delay(126).loop();
    set_sounds(kMainScript, {songwriter::sample(songwriter::square_wave(16, 4)), s.resource()});
    const uint32_t main_table = kMainScript + 0x200;
    const uint32_t song = main_table + 4 + mem_read32(main_table + 4);
    ASSERT_TRUE(statement(kOpPlayMusic, {1, 100, 1, 1, 1, 1})) << h.error();
    EXPECT_EQ(mem_read8(kMusicPlaying), 0) << "the object's sound 1 is no song";
    set_instrument(0, sample_data);
    ASSERT_TRUE(statement(kOpPlayMainMusic, {1, 100, 3, 3, 0, 1})) << h.error();
    EXPECT_EQ(mem_read8(kUseMainResources), 1);
    EXPECT_EQ(mem_read32(kMusicSongStart), song + 6);
    EXPECT_EQ(mem_read32(kDriverSongPosition), song + 6);
    EXPECT_EQ(mem_read16(kMusicTargetVolume), 0x6400);
    EXPECT_EQ(mem_read16(kMusicFadeInLeft), 4);
    EXPECT_EQ(mem_read16(kMusicFadeInStep), 0x6400 / 4);
    EXPECT_EQ(mem_read16(kMusicFadeOutStep), 0x6400 / 2);
    EXPECT_EQ(mem_read8(kMusicTempo), 3);
    EXPECT_EQ(mem_read8(kMusicEnvelopeOn), 1);
    EXPECT_EQ(mem_read8(kMusicPlaying), 1);
    // The main script's song is the one read: its note 57 on channel 0.
    frames(2);
    EXPECT_EQ(paula_channels[0].period, period_of(57));
}

TEST_F(MusicStatementsTest, FadeWithoutASongOnlyChangesTheCells) {
    ASSERT_TRUE(statement(kOpFadeMusic, {10})) << h.error();
    EXPECT_EQ(mem_read16(kMusicFadeOutLeft), 26);
    EXPECT_EQ(mem_read16(kMusicHoldLeft), 1);
    EXPECT_EQ(mem_read16(kMusicFadeInLeft), 0);
    frames(3);
    EXPECT_EQ(mem_read8(kMusicPlaying), 0);
    EXPECT_EQ(mem_read16(kMusicFadeOutLeft), 26);
}

// ---- A MAIN.CO through the real start-up ----------------------------------

using MusicEndToEndTest = MusicTest;

// A MAIN.CO whose script holds the looped note's song (sound 0) and the
// square it plays (sound 1), with the given statements in text form.
std::vector<uint8_t> song_main_file(const std::string& text, std::string* listing) {
    bytecode::Program p = bytecode::assemble(text, bytecode::kCodeOffset);
    *listing = p.listing();
    EXPECT_TRUE(p.ok()) << *listing;
    scriptfile::ScriptSpec script = bytecode::script_spec(p);
    songwriter::Song s;
    s.instrument(0, 0).note(0, 69, 64).delay(126).delay(126).loop();
    script.sounds.push_back(scriptfile::Sound::resource(s.resource()));
    script.sounds.push_back(scriptfile::Sound::resource(songwriter::sample(songwriter::square_wave(32, 2), 32)));
    scriptfile::MainFileHeader layout;
    layout.max_scripts = p.header.max_scripts;
    layout.max_objects = p.header.max_objects;
    layout.script_memory_size = p.header.script_memory_size;
    layout.object_pool_size = p.header.object_pool_size;
    layout.sprite_node_count = p.header.sprite_node_count;
    return scriptfile::main_file(layout, scriptfile::build_script(script));
}

constexpr const char* kStartTheSong =
    "set_instrument lit_byte 0 lit_byte 1 lit_byte 0\n"
    "play_music lit_byte 0 lit_byte 127 lit_byte 1 lit_byte 0 lit_word 1000 lit_byte 0\n";

TEST_F(MusicEndToEndTest, AMainScriptPlaysASong) {
    std::string listing;
    h.write_game_file("MAIN.CO", song_main_file(std::string(kStartTheSong) +
                                                    "loop: yield\n"
                                                    "jump_short loop\n",
                                                &listing));
    h.write_game_file("BLANC.SND", noise_file_bytes());
    ASSERT_EQ(h.reset(), 0) << h.reset_message();
    Capture ring;
    ring.drain();
    ring = Capture{};
    for (int f = 0; f < 40; ++f) {
        ASSERT_EQ(h.run_frame(), 1) << h.error() << "\n" << listing;
        ring.frame_start.push_back(ring.left.size());
        ring.drain();
    }
    EXPECT_EQ(mem_read8(kMusicPlaying), 1);
    EXPECT_EQ(mem_read32(kLevel4Vector), kMusicAudioInterrupt);
    EXPECT_EQ(mem_read16(kDriverMasterVolume), 63);
    EXPECT_EQ(paula_channels[0].period, 358);
    EXPECT_NEAR(pitch_hz(ring.left, ring.frame_start[10], ring.frame_start[39]), 3546895.0 / (358 * 32), 1.0);
    EXPECT_GT(rms(ring.left, ring.frame_start[10], ring.frame_start[39]), 1000);
}

// The program ends while the song plays: the sound's shutdown stops the song
// (the timer, the channels, the driver's server) and puts back the level-4
// vector that the start-up found.
TEST_F(MusicEndToEndTest, TheProgramsEndStopsAPlayingSong) {
    std::string text = std::string(".vars_size 64\n") + kStartTheSong;
    text += "        assign lit_word 0, own_word $20\n"
            "wait:   yield\n"
            "        assign ( own_word $20 add lit_byte 1 ), own_word $20\n"
            "        eval ( own_word $20 eq lit_word 2000 )\n"
            "        jump_if_zero_short wait\n"
            "        end\n";
    std::string listing;
    h.write_game_file("MAIN.CO", song_main_file(text, &listing));
    h.write_game_file("BLANC.SND", noise_file_bytes());
    ASSERT_EQ(h.reset(), 0) << h.reset_message();
    const uint32_t os_level4 = mem_read32(kLevel4Vector);
    ASSERT_NE(os_level4, kSndAudioInterrupt);
    int sounding = 0;
    for (int f = 0; f < 200 && run_state == kRunning; ++f) {
        h.run_frame();
        if (run_state == kRunning && mem_read8(kMusicPlaying) == 1 && cias[1].ta_running == 1 &&
            (chip_state.dmacon & 0x0001))
            ++sounding;
    }
    ASSERT_EQ(run_state, kProgramEnded) << h.error() << "\n" << listing;
    EXPECT_GT(sounding, 10) << "the note sounded until the end";
    EXPECT_EQ(mem_read8(kMusicPlaying), 0);
    EXPECT_EQ(mem_read16(kDriverFlags), 0);
    EXPECT_EQ(cias[1].ta_running, 0) << "no timer phase follows";
    EXPECT_EQ(chip_state.dmacon & 0x000F, 0);
    EXPECT_EQ(chip_state.intena & 0x0780, 0);
    EXPECT_EQ(mem_read32(kLevel4Vector), os_level4);
}

}  // namespace
}  // namespace sound_test
