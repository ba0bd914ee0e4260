// The demonstration folder end to end: the files the builder writes run
// through the real start-up, loader, scheduler, statements, files, sound and
// frame routine, with a scripted input sequence over several hundred frames;
// the picture is checked by pixels at known places, in the two screen buffers
// and on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "demo_builder.h"
#include "demo_measures.h"
#include "game/address_plan.h"
#include "harness/harness.h"
#include "machine/cpu.h"
#include "machine/fatal.h"
#include "machine/input.h"
#include "game/platform/platform.h"
#include "machine/memory.h"
#include "machine/paula.h"
#include "machine/chips.h"

namespace {

namespace res = scripts_layer;
using demo_test::pitch_hz;
using demo_test::sound_resource;

uint16_t w16(uint32_t a) { return mem_read16(a); }
int16_t s16(uint32_t a) { return static_cast<int16_t>(mem_read16(a)); }
uint32_t node(uint16_t h) { return mem_read32(res::kSpritePool) + static_cast<uint32_t>(static_cast<int16_t>(h)); }

std::map<std::string, std::vector<uint8_t>> demo_files() {
    std::map<std::string, std::vector<uint8_t>> files;
    std::string error;
    EXPECT_TRUE(demo::build_files(DEMO_SOURCES, &files, &error)) << error;
    return files;
}

std::vector<uint8_t> read_all(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct DemoRun {
    Harness h{Harness::Base::GameMap};
    std::vector<int16_t> ring;   // left channel of everything the ring produced

    explicit DemoRun(const std::map<std::string, std::vector<uint8_t>>& files) {
        for (const auto& [name, bytes] : files) h.write_game_file(name, bytes);
    }
    bool start() {
        input_clear_keys();
        input_set_joystick(0);
        return h.reset() == 0;
    }
    // Runs n frames (fewer when the program stops), keeping the audio.
    void frames(int n) {
        int16_t buf[2 * 1024];
        for (int i = 0; i < n && run_state == kRunning; ++i) {
            h.run_frame();
            for (uint32_t got; (got = paula_read_ring(buf, 1024)) != 0;)
                for (uint32_t k = 0; k < got; ++k) ring.push_back(buf[2 * k]);
        }
    }
    void key(uint8_t raw, int frames_held) {
        input_set_key(raw, 1);
        frames(frames_held);
        input_set_key(raw, 0);
        frames(2);
    }
    uint32_t vars() const { return mem_read32(res::kGlobalVars); }
};

double rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to && i < s.size(); ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// The colour index (planes 0-4) at (x, y) of the buffer whose plane table the
// cell points at.
int colour_at(uint32_t table_cell, int x, int y) {
    uint32_t table = mem_read32(table_cell);
    int c = 0;
    for (int plane = 0; plane < 5; ++plane) {
        uint32_t base = mem_read32(table + 4 * plane);
        c |= ((mem_read8(base + static_cast<uint32_t>(y * 40 + x / 8)) >> (7 - x % 8)) & 1) << plane;
    }
    return c;
}
// The screen's colour at (x, y), and the colour of an index of the palette
// the demonstration shows.
uint32_t screen_at(int x, int y) { return front_frame.pixels[y * front_frame.width + x]; }
uint32_t rgb(int index) {
    uint16_t c = demo::kTitlePalette[index];
    return ((c >> 8) & 15) * 0x110000u + ((c >> 4) & 15) * 0x1100u + (c & 15) * 0x11u;
}

const demo::Font& font() {
    static const demo::Font f = [] {
        demo::Font read;
        std::string error;
        EXPECT_TRUE(demo::read_font(DEMO_SOURCES, &read, &error)) << error;
        return read;
    }();
    return f;
}

// The text's glyphs with the pen at (x, y) for the first: every pixel of each
// cell, by `at`, is `ink` where the glyph has one and `ground(x, y)` elsewhere.
// Answers the first faults found, empty when the text is there.
template <class At, class Ground>
std::string text_faults(const std::string& text, int x, int y, At at, uint32_t ink, Ground ground) {
    std::string faults;
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto g = font().find(text[i]);
        if (g == font().end()) return "no glyph for '" + text.substr(i, 1) + "'";
        for (int r = 0; r < demo::kGlyphHeight; ++r)
            for (int c = 0; c < demo::kGlyphWidth; ++c) {
                int px = x + static_cast<int>(i) * demo::kGlyphAdvance - 2 + c, py = y - 3 + r;
                uint32_t want = g->second[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#' ? ink : ground(px, py);
                uint32_t got = at(px, py);
                if (got != want && count++ < 4)
                    faults += "'" + text.substr(i, 1) + "' at (" + std::to_string(px) + ", " + std::to_string(py) +
                              "): " + std::to_string(got) + " for " + std::to_string(want) + "; ";
            }
    }
    return faults;
}
// The same in a screen buffer, by colour index.
std::string buffer_text_faults(uint32_t table_cell, const std::string& text, int x, int y, int (*ground)(int, int)) {
    return text_faults(
        text, x, y, [table_cell](int px, int py) { return static_cast<uint32_t>(colour_at(table_cell, px, py)); },
        demo::kGlyphColour, [ground](int px, int py) { return static_cast<uint32_t>(ground(px, py)); });
}
// On the screen.
std::string screen_text_faults(const std::string& text, int x, int y, int (*ground)(int, int)) {
    return text_faults(text, x, y, screen_at, rgb(demo::kGlyphColour),
                       [ground](int px, int py) { return rgb(ground(px, py)); });
}
// What lies around the texts: black on the title, the background in the scene.
int black(int, int) { return 0; }
int scene_ground(int x, int y) { return demo::background_colour(x, y); }

// The background's colour all along row 0, row 199, column 0 and column 319 of
// the buffer: the first pixel that is not, or "".
std::string edge_faults(uint32_t table_cell) {
    auto check = [&](int x, int y) -> std::string {
        int c = colour_at(table_cell, x, y);
        if (c == demo::background_colour(x, y)) return "";
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(c);
    };
    for (int x = 0; x < 320; ++x)
        for (int y : {0, 199})
            if (std::string f = check(x, y); !f.empty()) return f;
    for (int y = 0; y < 200; ++y)
        for (int x : {0, 319})
            if (std::string f = check(x, y); !f.empty()) return f;
    return "";
}

// The player's 16x16 square on the screen around (x, y): its border and its
// inside in the player's colour or, while it flashes, the flash colour.
std::string player_faults(int x, int y) {
    uint32_t inside = screen_at(x, y);
    if (inside != rgb(demo::kPlayerColour) && inside != rgb(demo::kFlashColour))
        return "the player's middle is " + std::to_string(inside);
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
            bool corner = (i == 0 || i == 15) && (j == 0 || j == 15), border = i == 0 || j == 0 || i == 15 || j == 15;
            if (corner) continue;
            uint32_t want = border ? rgb(demo::kPlayerBorder) : inside, got = screen_at(x - 7 + i, y - 7 + j);
            if (got != want)
                return "(" + std::to_string(x - 7 + i) + ", " + std::to_string(y - 7 + j) + ") is " + std::to_string(got);
        }
    return "";
}

constexpr uint8_t kRawReturn = 0x44, kRawEsc = 0x45;

}  // namespace

// The files of the folder: MAIN.CO plain, the scripts packed (one in eight
// columns, one compact with chunky images), BLANC.SND of 2,000 bytes.
TEST(DemoRunTest, FolderHoldsTheScriptsInTheirForms) {
    auto files = demo_files();
    ASSERT_EQ(files.count("MAIN.CO"), 1u);
    EXPECT_EQ(files["MAIN.CO"][0] & 0x80, 0);
    EXPECT_EQ(files["MAIN.CO"][5], 0);              // a main file
    EXPECT_EQ(files["PLAYER.CO"][0], 0x80 | 0x01);  // packed, compact
    EXPECT_EQ(files["ROAMER.CO"][0], 0x80 | 0x40);  // packed in columns
    EXPECT_EQ(files["BLANC.SND"].size(), 2000u);
    EXPECT_EQ(files["SCORE.DAT"], (std::vector<uint8_t>{0, 0}));
}

// Title, a key press, the scene with its three objects and the song, a touch
// that scores and sounds its effect (the song fading out for it and starting
// again after it), Esc writing the score and ending the program; the next
// start reads the score back. The game folder stays as the builder wrote it.
TEST(DemoRunTest, PlaysThroughAndKeepsTheScore) {
    auto files = demo_files();
    DemoRun run(files);
    ASSERT_TRUE(run.start()) << run.h.reset_message();

    // The title: waiting for a key, the fade running towards the title palette.
    run.frames(60);
    ASSERT_EQ(run_state, kRunning) << run.h.error();
    uint32_t v = run.vars();
    EXPECT_EQ(w16(v + 0x22), 0);                 // the best score of the shipped file
    for (int i = 1; i < 8; ++i) EXPECT_EQ(w16(kPaletteCurrent + 2 * i), demo::kTitlePalette[i]) << i;
    EXPECT_EQ(w16(kViewList), 0);                // no view yet
    // The picture is in the back buffer, centred on the pen; the copper shows
    // the title palette.
    const int left = demo::kTitleX - (demo::kTitleWidth - 1) / 2, top = demo::kTitleY - (demo::kTitleHeight - 1) / 2;
    for (auto [x, y] : {std::pair{0, 0}, {127, 31}, {1, 1}, {2, 2}, {20, 10}, {40, 20}, {70, 16}, {100, 29}})
        EXPECT_EQ(colour_at(kBackPlanes, left + x, top + y), demo::title_colour(x, y)) << x << "," << y;
    EXPECT_EQ(colour_at(kBackPlanes, left - 1, top + 5), 0);
    EXPECT_EQ(colour_at(kBackPlanes, left + demo::kTitleWidth, top + 5), 0);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(chip_state.color[i] & 0xFFF, demo::kTitlePalette[i]) << i;
    // The frame routine shows what was drawn: the picture's colours on the screen.
    EXPECT_EQ(screen_at(left + 20, top + 10), rgb(3));
    // The prompt and the best score in glyph text, in both buffers and on the
    // screen.
    for (uint32_t buffer : {kBackPlanes, kFrontPlanes}) {
        EXPECT_EQ(buffer_text_faults(buffer, "PRESS RETURN TO START", demo::kPromptX, demo::kPromptY, black), "")
            << buffer;
        EXPECT_EQ(buffer_text_faults(buffer, "BEST 0", demo::kBestX, demo::kBestY, black), "") << buffer;
    }
    EXPECT_EQ(screen_text_faults("PRESS RETURN TO START", demo::kPromptX, demo::kPromptY, black), "");
    EXPECT_EQ(screen_text_faults("BEST 0", demo::kBestX, demo::kBestY, black), "");

    // Return starts the game: the view, the player and two roamers.
    size_t song_start = run.ring.size();
    run.key(kRawReturn, 3);
    run.frames(3);
    // The song's first note, 69, on its 32-byte looped wave: period 358.
    EXPECT_NEAR(pitch_hz(run.ring, song_start, run.ring.size()), 3546895.0 / (358 * 32), 1.0);
    ASSERT_EQ(run_state, kRunning) << run.h.error();
    EXPECT_EQ(w16(kViewList), 0x100);
    uint16_t player = w16(v + 0x26), roamer1 = w16(v + 0x28), roamer2 = w16(v + 0x2A);
    EXPECT_NE(player, 0);
    EXPECT_NE(roamer1, player);
    EXPECT_NE(roamer2, roamer1);
    auto record = [](uint16_t id) { return mem_read32(mem_read32(res::kObjectTable) + id); };
    ASSERT_NE(record(player), 0u);
    EXPECT_EQ(s16(record(player) + 0), 40);
    EXPECT_EQ(s16(record(player) + 2), 100);
    int16_t r1_x = s16(record(roamer1) + 0);
    EXPECT_LT(r1_x, 200);                        // moving left by itself
    EXPECT_GT(r1_x, 180);
    EXPECT_EQ(s16(record(roamer1) + 2), 100);
    EXPECT_GT(s16(record(roamer2) + 0), 60);     // moving right
    // Each object keeps one sprite node at its position.
    for (uint16_t id : {player, roamer1, roamer2}) {
        uint16_t head = w16(record(id) - 0x18);
        ASSERT_NE(head, 0) << id;
        EXPECT_EQ(s16(node(head) + 0x16), s16(record(id) + 0)) << id;
    }
    // The background covers the whole screen, in both buffers, frame after
    // frame; the score is on the screen in letter sprites.
    for (int frame = 0; frame < 2; ++frame) {
        run.frames(1);
        EXPECT_EQ(edge_faults(kBackPlanes), "") << frame;
        EXPECT_EQ(edge_faults(kFrontPlanes), "") << frame;
    }
    EXPECT_EQ(screen_text_faults("SCORE 0", demo::kScoreX, demo::kScoreY, scene_ground), "");

    // The joystick moves the player right; the first roamer comes to meet it.
    input_set_joystick(8);
    run.frames(10);
    input_set_joystick(0);
    // 3 a tick, one tick a frame: the game sets no tick_frames, so the frame
    // waits for no vertical blank, but a double-buffered frame waits for the
    // copper's pass over the last flip (a single-buffered one would run as
    // many ticks as the frame's time holds).
    int16_t moved = static_cast<int16_t>(s16(record(player) + 0) - 40);
    EXPECT_EQ(moved, 3 * 10);
    const int score_digit_x = demo::kScoreX + 6 * demo::kGlyphAdvance;
    // Frame by frame up to the first touch.
    for (int i = 0; i < 80 && w16(v + 0x20) == 0 && run_state == kRunning; ++i) run.frames(1);
    ASSERT_EQ(run_state, kRunning) << run.h.error();
    ASSERT_EQ(w16(v + 0x20), 1) << "no touch";
    // The touch fades the song out, and once it has stopped the effect plays:
    // sound 0 of the player's script, unpacked by the loader, one pass on
    // channel 0 at full volume and its rate.
    uint32_t effect = sound_resource(record(player), 0);
    uint32_t effect_data = effect + 16, effect_bytes = mem_read32(effect + 2) - 16;
    ASSERT_GE(effect_bytes, static_cast<uint32_t>(demo::kEffectBytes));
    scriptfile::Bytes ping = demo::touch_effect();
    int worst = 0;
    for (size_t i = 0; i < ping.size(); ++i)
        worst = std::max(worst, std::abs(int8_t(mem_read8(effect_data + uint32_t(i))) - int8_t(ping[i])));
    EXPECT_LE(worst, 8);                         // the packed steps keep the ping's shape
    const PaulaChannel& ch0 = paula_channels[0];
    int until_effect = 0;
    for (; until_effect < 20 && !(ch0.dma_on && ch0.location == effect_data); ++until_effect) {
        if (mem_read8(kMusicPlaying)) EXPECT_NE(ch0.location, effect_data);   // never over the song
        run.frames(1);
    }
    ASSERT_TRUE(ch0.dma_on && ch0.location == effect_data) << "no effect on channel 0";
    // By now the score's letters show the point.
    EXPECT_EQ(screen_text_faults("SCORE 1", demo::kScoreX, demo::kScoreY, scene_ground), "");
    EXPECT_NE(screen_text_faults("0", score_digit_x, demo::kScoreY, scene_ground), "");
    EXPECT_GE(until_effect, 8);                  // the fade, then the sample's three frames
    EXPECT_EQ(mem_read8(kMusicPlaying), 0);
    EXPECT_EQ(ch0.length, effect_bytes / 2);
    EXPECT_EQ(ch0.period, demo::kEffectPeriod);
    EXPECT_EQ(ch0.volume, 64);
    // Its pitch in the ring, over the next two frames: none of the song's.
    size_t effect_start = run.ring.size();
    run.frames(2);
    EXPECT_NEAR(pitch_hz(run.ring, effect_start, run.ring.size()), 3546895.0 / (demo::kEffectPeriod * demo::kEffectWave),
                2.0);
    EXPECT_GT(rms(run.ring, effect_start, run.ring.size()), 2000.0);
    // One pass, then the channel is off until the song starts again with the
    // end of the wait after the touch, from its first note.
    run.frames(12);
    EXPECT_FALSE(ch0.dma_on);
    EXPECT_EQ(mem_read8(kMusicPlaying), 0);
    for (int i = 0; i < 10 && !mem_read8(kMusicPlaying); ++i) run.frames(1);
    EXPECT_EQ(mem_read8(kMusicPlaying), 1);
    run.frames(1);
    size_t song_again = run.ring.size();
    run.frames(3);
    EXPECT_NEAR(pitch_hz(run.ring, song_again, run.ring.size()), 3546895.0 / (358 * 32), 1.0);
    run.frames(60);
    ASSERT_EQ(run_state, kRunning) << run.h.error();

    // The player to the bottom, the left, the right and the top edge of the
    // picture (the last two away from the score's letters): it stops there,
    // whole and on the screen, in front of the background.
    struct Edge {
        uint32_t joystick;
        int x, y;   // the bound reached, -1 for none
        const char* name;
    };
    for (const Edge& e : {Edge{2, -1, demo::kPlayerMaxY, "bottom"}, Edge{4, demo::kPlayerMinX, -1, "left"},
                          Edge{8, demo::kPlayerMaxX, -1, "right"}, Edge{1, -1, demo::kPlayerMinY, "top"}}) {
        input_set_joystick(e.joystick);
        run.frames(110);
        input_set_joystick(0);
        run.frames(2);
        ASSERT_EQ(run_state, kRunning) << run.h.error();
        int x = s16(record(player) + 0), y = s16(record(player) + 2);
        if (e.x >= 0) EXPECT_EQ(x, e.x) << e.name;
        if (e.y >= 0) EXPECT_EQ(y, e.y) << e.name;
        EXPECT_EQ(player_faults(x, y), "") << e.name;
    }
    uint16_t score = w16(v + 0x20);
    EXPECT_GE(score, 1);

    // Esc: "SAVING" over the scene, in both buffers and on the screen while
    // the close after the write waits; then the score is in the save file and
    // the program has ended.
    run.key(kRawEsc, 3);
    run.frames(20);
    ASSERT_EQ(run_state, kRunning) << run.h.error();
    for (uint32_t buffer : {kBackPlanes, kFrontPlanes})
        EXPECT_EQ(buffer_text_faults(buffer, "SAVING", demo::kSavingX, demo::kSavingY, scene_ground), "") << buffer;
    EXPECT_EQ(screen_text_faults("SAVING", demo::kSavingX, demo::kSavingY, scene_ground), "");
    run.frames(600);
    ASSERT_EQ(run_state, kProgramEnded) << run.h.error();
    std::vector<uint8_t> saved = read_all(run.h.saves_folder() / "SCORE.DAT");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ((saved[0] << 8) | saved[1], score);
    for (const auto& [name, bytes] : files) EXPECT_EQ(read_all(run.h.game_folder() / name), bytes) << name;

    // The next start reads the score back on the title, and Esc there ends it.
    ASSERT_TRUE(run.start()) << run.h.reset_message();
    run.frames(20);
    EXPECT_EQ(w16(run.vars() + 0x22), score);
    EXPECT_EQ(screen_text_faults("BEST " + std::to_string(score), demo::kBestX, demo::kBestY, black), "");
    run.key(kRawEsc, 3);
    run.frames(20);
    EXPECT_EQ(run_state, kProgramEnded) << run.h.error();
}

// A run that scores less than the best leaves the best in the save file: the
// next title shows it, not the last run's score.
TEST(DemoRunTest, ARunBelowTheBestKeepsTheBest) {
    auto files = demo_files();
    DemoRun run(files);
    std::filesystem::create_directories(run.h.saves_folder());
    {
        std::ofstream best(run.h.saves_folder() / "SCORE.DAT", std::ios::binary);
        best.put(0).put(5);
    }
    ASSERT_TRUE(run.start()) << run.h.reset_message();
    run.frames(20);
    EXPECT_EQ(w16(run.vars() + 0x22), 5);
    // Return, then Esc at once: a run of no point.
    run.key(kRawReturn, 3);
    run.frames(5);
    ASSERT_EQ(run_state, kRunning) << run.h.error();
    EXPECT_EQ(w16(run.vars() + 0x20), 0);
    run.key(kRawEsc, 3);
    run.frames(620);
    ASSERT_EQ(run_state, kProgramEnded) << run.h.error();
    std::vector<uint8_t> saved = read_all(run.h.saves_folder() / "SCORE.DAT");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ((saved[0] << 8) | saved[1], 5);

    ASSERT_TRUE(run.start()) << run.h.reset_message();
    run.frames(20);
    EXPECT_EQ(screen_text_faults("BEST 5", demo::kBestX, demo::kBestY, black), "");
}
