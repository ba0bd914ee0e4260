// The sound statements in a MAIN.CO run through the real start-up, loader,
// scheduler and statement dispatch.
#include "bytecode/assembler.h"
#include "sound_test_util.h"

namespace sound_test {
namespace {

// Builds the bytes of a MAIN.CO from statement text and raw samples. Sounds are appended in the
// order given, and the layout limits are copied from the assembled program's own header so that
// the file and its script agree on them.
std::vector<uint8_t> main_file_with_sounds(const std::string& text, const std::vector<std::vector<uint8_t>>& samples,
                                           std::string* listing) {
    bytecode::Program p = bytecode::assemble(text, bytecode::kCodeOffset);
    *listing = p.listing();
    // An EXPECT rather than an ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. The listing is stored first, so a failed assembly can still be printed.
    EXPECT_TRUE(p.ok()) << *listing;
    scriptfile::ScriptSpec script = bytecode::script_spec(p);
    for (const auto& s : samples) script.sounds.push_back(scriptfile::Sound::plain(s));
    scriptfile::MainFileHeader layout;
    layout.max_scripts = p.header.max_scripts;
    layout.max_objects = p.header.max_objects;
    layout.script_memory_size = p.header.script_memory_size;
    layout.object_pool_size = p.header.object_pool_size;
    layout.sprite_node_count = p.header.sprite_node_count;
    return scriptfile::main_file(layout, scriptfile::build_script(script));
}

using SoundEndToEndTest = SoundTest;

TEST_F(SoundEndToEndTest, AToneAndASampleFromTheMainScript) {
    std::vector<uint8_t> wave(3000);
    // A square wave of 20 bytes, ten at 90 and ten at -90. At period 358 it sounds at 3546895 /
    // 7160, about 495 Hz, far enough from the tone to tell the channels apart.
    for (size_t i = 0; i < wave.size(); ++i) wave[i] = (i % 20) < 10 ? 90 : uint8_t(-90);
    std::string listing;
    h.write_game_file("MAIN.CO", main_file_with_sounds(
                                     "play_tone lit_byte 1 lit_byte 127 lit_word 1829 lit_byte 60 lit_byte 0\n"
                                     "play_sample lit_byte 0 lit_byte 2 lit_byte 127 lit_byte 2 lit_byte 10\n"
                                     "loop: yield\n"
                                     "jump_short loop\n",
                                     {wave}, &listing));
    h.write_game_file("BLANC.SND", noise_file_bytes());
    ASSERT_EQ(h.reset(), 0) << h.reset_message();
    audio_drop();
    for (int f = 0; f < 40; ++f) {
        ASSERT_EQ(h.run_frame(), 1) << h.error() << "\n" << listing;
        audio.frame_start.push_back(audio.left.size());
        audio.drain();
    }
    EXPECT_EQ(mem_read32(kLevel4Vector), kSndAudioInterrupt);
    // The tone on channel 0 (left) at 985 Hz, the sample on channel 1 (right):
    // 3,000 bytes twice at period 358 is 29 frames.
    EXPECT_EQ(mem_read16(slot(0) + kSlotOwner), 0) << "object 0's tone";
    // Frames 10 to 29, since the end index is exclusive; the first ten are left out of the pitch
    // measurement.
    const size_t from = audio.frame_start[10], to = audio.frame_start[30];
    EXPECT_NEAR(pitch_hz(audio.left, from, to), 985.2, 2.0);
    EXPECT_NEAR(pitch_hz(audio.right, from, to), 3546895.0 / (20 * 358), 3.0);
    // The 40 frames run above fall between the two endings: the sample's 6,000 bytes are played
    // out, while the tone has 20 frames or so left.
    EXPECT_EQ(mem_read8(voice(1) + kVoiceKind), 0) << "the sample's two passes are over";
    EXPECT_EQ(mem_read8(slot(0) + kSlotState), 2) << "the tone's 60 frames are not over";
}

}  // namespace
}  // namespace sound_test
