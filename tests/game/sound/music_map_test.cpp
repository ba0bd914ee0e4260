// The music player's tables in the program image: their routine addresses
// are the entries of the routines that the map registers under those names.
#include <cstring>

#include "image/address_map.h"
#include "music_test_util.h"

namespace sound_test {
namespace {

// Finds a routine's entry by exact name, taking the first match across the subsystem maps. It
// returns 0 when no map has the name, so a misspelt name shows up as a mismatch against a nonzero
// table entry.
uint32_t entry_of(const char* name) {
    for (const SubsystemMap* m : image_maps())
        for (uint32_t i = 0; i < m->routine_count; ++i)
            if (std::strcmp(m->routines[i].name, name) == 0) return m->routines[i].first_pc;
    return 0;
}

TEST(MusicMap, TheRoutineTablesHoldTheRegisteredEntries) {
    Harness h{Harness::Base::GameMap};
    ASSERT_EQ(h.reset(), 0) << h.reset_message();
    const char* commands[] = {"music_cmd_loop", "music_cmd_note", "music_cmd_instrument", "music_cmd_release"};
    // The array's order is the table's order: entry k is a four-byte address.
    for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(mem_read32(kMusicCommandTable + 4 * k), entry_of(commands[k]));
    const char* loops[] = {"music_irq_loop_0", "music_irq_loop_1", "music_irq_loop_2"};
    const char* firsts[] = {"music_irq_first_0", "music_irq_first_1", "music_irq_first_2"};
    for (uint32_t ch = 0; ch < 3; ++ch) {
        EXPECT_EQ(mem_read32(kMusicLoopRoutines + 4 * ch), entry_of(loops[ch]));
        EXPECT_EQ(mem_read32(kChOneShot + 4 * ch), entry_of(firsts[ch]));
        EXPECT_EQ(mem_read32(kChSlot + 4 * ch), kAudioIrqSlots + 8 * ch);
        EXPECT_EQ(mem_read16(kChIntenaOff + 2 * ch), 0x0080u << ch);
        // Bit 15 makes a write to these registers set bits, and without it the same bits are
        // cleared. For channel 2 the pair is 0x8200 on and 0x0200 off.
        EXPECT_EQ(mem_read16(kChIntenaOn + 2 * ch), 0x8000u | (0x0080u << ch));
        EXPECT_EQ(mem_read16(kChDmaconOff + 2 * ch), 1u << ch);
        // Bit 9 is the DMA master enable, so channel 2 gives 0x8204 on, but only 0x0004 off, which
        // leaves the master bit alone.
        EXPECT_EQ(mem_read16(kChDmaconOn + 2 * ch), 0x8200u | (1u << ch));
        EXPECT_EQ(mem_read32(kChSample + 4 * ch), 0u);
        // A word read at a stride of four bytes, unlike the word tables above.
        EXPECT_EQ(mem_read16(kChTranspose + 4 * ch), 0u);
    }
    for (const char* name : {"op_play_music", "op_play_main_music", "op_fade_music", "op_set_music_volume",
                             "op_set_music_tempo", "op_set_instrument", "op_set_main_instrument"})
        EXPECT_NE(entry_of(name), 0u) << name;
    // The statement table reaches the play statement.
    EXPECT_EQ(kStatementTable + static_cast<uint32_t>(sext16(mem_read16(kStatementTable + 2 * 0x95))), kOpPlayMusic);
    // Entries are signed 16-bit offsets from the table's own start, so they are sign-extended
    // before the addition, and code 0xCE is read at byte 0x19C.
    EXPECT_EQ(kStatementTable + static_cast<uint32_t>(sext16(mem_read16(kStatementTable + 2 * 0xCE))),
              kOpSetMainInstrument);
}

}  // namespace
}  // namespace sound_test
