// The demonstration folder under the real program: host_main on the headless
// backend with the program image, a scripted sequence of key presses over
// virtual time, the screen and the audio ring looked at along the way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "demo_builder.h"
#include "demo_measures.h"
#include "game/address_plan.h"
#include "host/headless.h"
#include "host/shell.h"
#include "image/address_map.h"
#include "machine/chips.h"
#include "machine/dispatch.h"
#include "machine/paula.h"
#include "machine/memory.h"
#include "machine/fatal.h"
#include "machine/dispatch.h"

namespace {

namespace fs = std::filesystem;

bool covered(uint32_t pc) {
    for (const SubsystemMap* m : image_maps())
        for (uint32_t i = 0; i < m->routine_count; ++i)
            if (m->routines[i].first_pc <= pc && pc < m->routines[i].end_pc) return true;
    return false;
}

std::vector<uint8_t> read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool install_program(std::string* message) { return image_install(message); }

constexpr uint32_t kScanReturn = 0x1C, kScanEsc = 0x01, kScanRight = 0x14D;

// A screen and where the objects were when it was taken.
struct Shot {
    std::vector<uint32_t> pixels;
    int width = 0;
    int player_x = 0, player_y = 0, roamer_x[2] = {}, roamer_y[2] = {};
    uint16_t score = 0;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

uint32_t record(uint16_t id) { return mem_read32(mem_read32(scripts_layer::kObjectTable) + id); }

Shot shoot() {
    Shot s;
    s.pixels.assign(front_frame.pixels, front_frame.pixels + front_frame.width * front_frame.height);
    s.width = front_frame.width;
    uint32_t vars = mem_read32(scripts_layer::kGlobalVars);
    s.score = mem_read16(vars + 0x20);
    uint32_t p = record(mem_read16(vars + 0x26));
    s.player_x = static_cast<int16_t>(mem_read16(p));
    s.player_y = static_cast<int16_t>(mem_read16(p + 2));
    for (int i = 0; i < 2; ++i) {
        uint32_t r = record(mem_read16(vars + 0x28 + 2 * i));
        s.roamer_x[i] = static_cast<int16_t>(mem_read16(r));
        s.roamer_y[i] = static_cast<int16_t>(mem_read16(r + 2));
    }
    return s;
}

struct Script {
    Shot scene;                          // at 3.5 s
    Shot touched;                        // 100 ms after the first point
    int64_t first_point_ms = -1;
    int64_t start = 0;
    int step = 0;
    std::vector<uint32_t> title_frame;   // the screen at 2 s
    double song_rms = 0;
    int64_t ring_frames = 0;
    double sum = 0;
    // The touch's effect: when channel 0 was first seen playing it, whether
    // the song played then, and the audio from a little after.
    int64_t effect_ms = -1;
    int music_at_effect = -1;
    std::vector<int16_t> effect_audio;
    int effect_skip = 0;
};
Script g_script;

int64_t seconds_ms(int64_t now) { return (now - g_script.start) / 1000; }

// What the shell takes out of the audio ring for the device, measured.
uint32_t measured_audio(int16_t* destination, uint32_t max_frames) {
    uint32_t got = audio_pull_frames(destination, max_frames);
    for (uint32_t k = 0; k < got; ++k) {
        g_script.sum += double(destination[2 * k]) * destination[2 * k];
        ++g_script.ring_frames;
        // Past the two blocks that may wait in the queue, 50 ms of the effect.
        if (g_script.effect_ms >= 0 && g_script.effect_audio.size() < 2400) {
            if (g_script.effect_skip < 1024) ++g_script.effect_skip;
            else g_script.effect_audio.push_back(destination[2 * k]);
        }
    }
    return got;
}

// Key presses by virtual time.
void on_wait() {
    int64_t ms = seconds_ms(headless.now);
    struct Step {
        int64_t at;
        uint32_t scan;
        int pressed;
    };
    static const Step steps[] = {{2000, 0, -1},         {2100, kScanReturn, 1}, {2200, kScanReturn, 0},
                                 {3000, kScanRight, 1}, {3400, kScanRight, 0},  {4000, 0, -2},
                                 {6000, kScanEsc, 1},   {6100, kScanEsc, 0}};
    while (g_script.step < static_cast<int>(std::size(steps)) && ms >= steps[g_script.step].at) {
        const Step& s = steps[g_script.step++];
        if (s.pressed == -1) {
            g_script.title_frame.assign(front_frame.pixels, front_frame.pixels + front_frame.width * front_frame.height);
        } else if (s.pressed == -2) {
            g_script.sum = 0;
            g_script.ring_frames = 0;
        } else {
            headless.key(s.scan, s.pressed);
        }
    }
    if (ms >= 3500 && g_script.scene.pixels.empty()) g_script.scene = shoot();
    if (g_script.step >= 3 && g_script.step < 7 && run_state == kRunning) {
        uint16_t score = mem_read16(mem_read32(scripts_layer::kGlobalVars) + 0x20);
        if (score > 0 && g_script.first_point_ms < 0) g_script.first_point_ms = ms;
        if (g_script.first_point_ms >= 0 && ms >= g_script.first_point_ms + 100 && g_script.touched.pixels.empty())
            g_script.touched = shoot();
        if (g_script.first_point_ms >= 0 && g_script.effect_ms < 0) {
            uint32_t player = record(mem_read16(mem_read32(scripts_layer::kGlobalVars) + 0x26));
            uint32_t effect = demo_test::sound_resource(player, 0);
            if (paula_channels[0].dma_on && paula_channels[0].location == effect + 16) {
                g_script.effect_ms = ms;
                g_script.music_at_effect = mem_read8(kMusicPlaying);
            }
        }
    }
    if (ms > 5900 && ms < 6000 && g_script.ring_frames > 0)
        g_script.song_rms = std::sqrt(g_script.sum / double(g_script.ring_frames));
    if (ms > 40000) headless.close();   // never waits for ever
}

}  // namespace

TEST(DemoProgramTest, RunsThroughTheRealProgram) {
    fs::path root = fs::temp_directory_path() / ("dravone-demo-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::path game = root / "game", exe = root / "bin";
    fs::create_directories(exe);
    std::string error;
    ASSERT_TRUE(demo::write_folder(DEMO_SOURCES, game, &error)) << error;
    std::map<std::string, std::vector<uint8_t>> files;
    ASSERT_TRUE(demo::build_files(DEMO_SOURCES, &files, &error)) << error;

    headless_install();
    host_reset_state();
    headless.exe_folder = exe.string();
    headless.config_home = (root / "config").string();
    headless.audio_auto_play = 1;   // the fake device plays a buffer at each wait
    host_audio_source = measured_audio;
    g_script = Script{};
    g_script.start = headless.now;
    headless.on_wait = on_wait;
    std::string program = (exe / "dravone64").string(), data_flag = "--data", data = game.string();
    char* argv[] = {program.data(), data_flag.data(), data.data(), nullptr};
    int code = host_main(3, argv, install_program);
    host_audio_source = audio_pull_frames;
    EXPECT_EQ(code, 0);
    // The game folder is as the builder wrote it.
    for (const auto& [name, bytes] : files) EXPECT_EQ(read_all(game / name), bytes) << name;

    ASSERT_TRUE(covered(kSceneRenderFrame)) << "the frame routine is not in the program map";
    EXPECT_TRUE(headless.boxes.empty()) << (headless.boxes.empty() ? "" : headless.boxes[0].text);
    EXPECT_EQ(headless.auto_closes, 0);
    EXPECT_LT(seconds_ms(headless.now), 40000) << "ended by Esc, not by the time-out";
    // The title at 2 s: the picture's colours where it lies.
    ASSERT_FALSE(g_script.title_frame.empty());
    auto rgb = [](uint16_t c) { return ((c >> 8) & 15) * 0x110000u + ((c >> 4) & 15) * 0x1100u + (c & 15) * 0x11u; };
    const int left = demo::kTitleX - (demo::kTitleWidth - 1) / 2, top = demo::kTitleY - (demo::kTitleHeight - 1) / 2;
    for (auto [x, y] : {std::pair{0, 0}, {20, 10}, {40, 20}, {100, 29}})
        EXPECT_EQ(g_script.title_frame[(top + y) * front_frame.width + left + x],
                  rgb(demo::kTitlePalette[demo::title_colour(x, y)]))
            << x << "," << y;
    // The scene at 3.5 s: the background, the player and the roamers where
    // their objects are (each sprite centred on its object's position).
    const Shot& sc = g_script.scene;
    ASSERT_FALSE(sc.pixels.empty());
    EXPECT_EQ(sc.at(4, 20), rgb(demo::kTitlePalette[demo::kSkyColour]));
    EXPECT_EQ(sc.at(4, 190), rgb(demo::kTitlePalette[demo::kFloorColour]));
    EXPECT_GT(sc.player_x, 40);   // moved right by the arrow key
    EXPECT_EQ(sc.at(sc.player_x, sc.player_y), rgb(demo::kTitlePalette[demo::kPlayerColour]));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(sc.at(sc.roamer_x[i], sc.roamer_y[i]), rgb(demo::kTitlePalette[demo::kRoamerColour])) << i;
    EXPECT_EQ(sc.at(sc.player_x - 10, sc.player_y), rgb(demo::kTitlePalette[demo::kSkyColour]));
    // A touch: the player flashes.
    ASSERT_FALSE(g_script.touched.pixels.empty()) << "no touch by 6 s";
    const Shot& t = g_script.touched;
    EXPECT_EQ(t.at(t.player_x, t.player_y), rgb(demo::kTitlePalette[demo::kFlashColour]));
    // The touch's effect on channel 0 after the song has faded out, at its
    // pitch in the audio the shell took.
    ASSERT_GE(g_script.effect_ms, 0) << "no effect after the touch";
    EXPECT_EQ(g_script.music_at_effect, 0);
    EXPECT_GE(g_script.effect_ms - g_script.first_point_ms, 100);
    EXPECT_LE(g_script.effect_ms - g_script.first_point_ms, 700);
    ASSERT_EQ(g_script.effect_audio.size(), 2400u);
    EXPECT_NEAR(demo_test::pitch_hz(g_script.effect_audio, 0, 2400),
                3546895.0 / (demo::kEffectPeriod * demo::kEffectWave), 3.0);
    // The song and the touch's effect between 4 and 6 s.
    EXPECT_GT(g_script.song_rms, 200.0);
    // The save file holds a score.
    std::vector<uint8_t> saved = read_all(exe / "saves" / "SCORE.DAT");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_GE((saved[0] << 8) | saved[1], 1);
    host_reset_state();
    fs::remove_all(root);
}
