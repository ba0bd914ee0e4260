// The sound statements in a MAIN.CO run through the real start-up, loader,
// scheduler and statement dispatch.
#include "bytecode/assembler.h"
#include "machine/instr.h"
#include "sound_test_util.h"

namespace sound_test {
namespace {

// Stand-ins for the two statements of the idle loop that are not built yet.
void op_yield_stand_in() {
    switch (cpu.pc) {
    case kOpYield: cyc(8); cpu.a[7] += 4;   // ADDQ.L #4,A7: back to the scheduler
    case kOpYield + 2: cyc(16); RTS();
    default: emu_bad_entry_error();
    }
}
void op_jump_short_stand_in() {
    switch (cpu.pc) {
    case kOpJumpShort: cyc(8); mov_d_b(0, mem_read8(cpu.a[3])); cpu.a[3] += 1;
    case kOpJumpShort + 2: cyc(4); cpu.d[0] = sext8(cpu.d[0]);
    case kOpJumpShort + 4: cyc(8); cpu.a[3] += cpu.d[0];
    case kOpJumpShort + 6: cyc(16); RTS();
    default: emu_bad_entry_error();
    }
}

std::vector<uint8_t> main_file_with_sounds(const std::string& text, const std::vector<std::vector<uint8_t>>& samples,
                                           std::string* listing) {
    bytecode::Program p = bytecode::assemble(text, bytecode::kCodeOffset);
    *listing = p.listing();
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
    for (size_t i = 0; i < wave.size(); ++i) wave[i] = (i % 20) < 10 ? 90 : uint8_t(-90);
    std::string listing;
    h.write_game_file("MAIN.CO", main_file_with_sounds(
                                     "play_tone lit_byte 1 lit_byte 127 lit_word 1829 lit_byte 60 lit_byte 0\n"
                                     "play_sample lit_byte 0 lit_byte 2 lit_byte 127 lit_byte 2 lit_byte 10\n"
                                     "loop: yield\n"
                                     "jump_short loop\n",
                                     {wave}, &listing));
    h.write_game_file("BLANC.SND", noise_file_bytes());
    h.add_routine(kOpYield, kOpYield + 4, op_yield_stand_in);
    h.add_routine(kOpJumpShort, kOpJumpShort + 8, op_jump_short_stand_in);
    for (uint32_t pc : {kSceneRenderFrame, kSceneSaveObjectPosition, kSceneMoveObjectNodes, kPalRequestUpload})
        h.add_stub(pc);
    h.add_stub(kPalFadeStep);
    ASSERT_EQ(h.reset(), 0) << h.reset_message();
    mem_write16(kStatementTable + 2 * 0x42, kOpYield - kStatementTable);
    mem_write16(kStatementTable + 2 * 0x08, kOpJumpShort - kStatementTable);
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
    const size_t from = audio.frame_start[10], to = audio.frame_start[30];
    EXPECT_NEAR(pitch_hz(audio.left, from, to), 985.2, 2.0);
    EXPECT_NEAR(pitch_hz(audio.right, from, to), 3546895.0 / (20 * 358), 3.0);
    EXPECT_EQ(mem_read8(voice(1) + kVoiceKind), 0) << "the sample's two passes are over";
    EXPECT_EQ(mem_read8(slot(0) + kSlotState), 2) << "the tone's 60 frames are not over";
}

}  // namespace
}  // namespace sound_test
