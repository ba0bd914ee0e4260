// The constant tables entry by entry against their lists as written down for
// this game: the note periods, the sample rates' periods, the tone and noise
// volumes (through the voice routine, so every volume byte reaches Paula) and
// the built-in direction table.
#include "game/sound/music.h"
#include "sound_test_util.h"

namespace sound_test {
namespace {

using SoundTablesTest = SoundTest;

std::vector<uint16_t> read_words(uint32_t at, size_t count) {
    std::vector<uint16_t> w;
    for (size_t i = 0; i < count; ++i) w.push_back(mem_read16(at + 2 * static_cast<uint32_t>(i)));
    return w;
}

// Notes 0-21 at 5,728, an equal-tempered run from 22 to 86, then 127.
std::vector<uint16_t> listed_note_periods() {
    std::vector<uint16_t> p(22, 5728);
    const uint16_t run[] = {5404, 5104, 4816, 4544, 4288, 4048, 3824, 3608, 3404, 3214, 3034, 2864, 2703,
                            2551, 2408, 2273, 2145, 2025, 1911, 1804, 1703, 1607, 1517, 1432, 1351, 1276,
                            1204, 1136, 1072, 1012, 956,  902,  851,  804,  758,  716,  676,  638,  602,
                            568,  536,  506,  478,  451,  426,  402,  379,  358,  338,  319,  301,  284,
                            268,  253,  239,  226,  213,  201,  190,  179,  169,  159,  150,  142,  134};
    p.insert(p.end(), std::begin(run), std::end(run));
    p.resize(128, 127);
    return p;
}

// The noise volume less 1, by the volume byte shifted right by 2.
std::vector<uint8_t> listed_noise_volumes() {
    std::vector<uint8_t> v = {0, 1, 1, 1, 1,  1, 1, 1,  2,  2,  2,  2,  3,  3,  3,  3,
                              4, 4, 5, 6, 7, 9, 12, 16, 20, 25, 30, 38, 48, 53, 60, 64};
    for (int i = 32; i <= 61; ++i) v.push_back(static_cast<uint8_t>(2 * (i - 32)));
    v.push_back(61);
    v.push_back(64);
    return v;
}

TEST_F(SoundTablesTest, EveryEntryOfTheConstantTablesIsAsListed) {
    ASSERT_TRUE(boot());
    const struct {
        const char* what;
        std::vector<uint16_t> got, listed;
    } word_tables[] = {
        {"note periods", read_words(kNotePeriods, 128), listed_note_periods()},
        {"sample rate periods", read_words(kSampleRatePeriods, 20),
         {3580, 3580, 1790, 1193, 895, 716, 596, 511, 447, 397, 358, 325, 298, 275, 255, 238, 210, 198, 188, 179}},
    };
    for (const auto& t : word_tables) {
        ASSERT_EQ(t.got.size(), t.listed.size()) << t.what;
        for (size_t i = 0; i < t.listed.size(); ++i) EXPECT_EQ(t.got[i], t.listed[i]) << t.what << " [" << i << "]";
    }

    // The built-in direction table: 25, then the 26 steps of a cube cell.
    const int8_t directions[26][3] = {
        {1, 0, 0},   {1, 1, 0},   {0, 1, 0},   {-1, 1, 0},   {-1, 0, 0},  {-1, -1, 0},  {0, -1, 0},
        {1, -1, 0},  {1, 0, 1},   {1, 1, 1},   {0, 1, 1},    {-1, 1, 1},  {-1, 0, 1},   {-1, -1, 1},
        {0, -1, 1},  {1, -1, 1},  {0, 0, 1},   {1, 0, -1},   {1, 1, -1},  {0, 1, -1},   {-1, 1, -1},
        {-1, 0, -1}, {-1, -1, -1}, {0, -1, -1}, {1, -1, -1}, {0, 0, -1}};
    EXPECT_EQ(mem_read8(kDefaultDirections), 25);
    for (uint32_t e = 0; e < 26; ++e)
        for (uint32_t k = 0; k < 3; ++k)
            EXPECT_EQ(static_cast<int8_t>(mem_read8(kDefaultDirections + 1 + 3 * e + k)), directions[e][k])
                << "direction " << e << " component " << k;
}

// Every volume byte of a tone and of a noise through the voice routine: a
// tone plays (v >> 1) + 1, a noise its table's entry v >> 2, plus 1.
TEST_F(SoundTablesTest, EveryVolumeByteGivesTheListedToneAndNoiseVolume) {
    ASSERT_TRUE(boot());
    const std::vector<uint8_t> noise = listed_noise_volumes();
    ASSERT_EQ(noise.size(), 64u);
    for (uint8_t kind : {1, 2}) {
        for (int v = 0; v < 256; ++v) {
            mem_write8(slot(0) + kSlotKind, kind);
            mem_write16(slot(0) + kSlotVolume, static_cast<uint16_t>(v << 8));
            mem_write16(slot(0) + kSlotPitch, 0);
            cpu.d[3] = 0;
            cpu.a[3] = slot(0);
            ASSERT_TRUE(call_routine(h, kSndVoiceProgram)) << h.error();
            const int listed = kind == 1 ? (v >> 1) + 1 : noise[static_cast<size_t>(v >> 2)] + 1;
            EXPECT_EQ(chip_state.regs[(0x0A0 + kAudVol) / 2], listed)
                << (kind == 1 ? "tone" : "noise") << ", volume byte " << v;
        }
    }
}

}  // namespace
}  // namespace sound_test
