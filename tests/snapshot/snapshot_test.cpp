// The machine snapshot of the fuzz targets: inputs run from a snapshot taken
// at the loader's read of MAIN.CO leave the machine exactly as the same inputs
// run from a fresh reset (the CPU, memory, the picture, the audio ring), one
// after the other, whatever the input before did. The inputs are the
// demonstration folder's game under key presses, and altered copies of its
// MAIN.CO; they draw, play the song and the touch's effect, and read and
// write the save file.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "demo_builder.h"
#include "game/scripts/scripts.h"
#include "harness/harness.h"
#include "harness/snapshot.h"
#include "machine/dispatch.h"
#include "machine/input.h"
#include "machine/paula.h"

namespace {

constexpr uint8_t kRawReturn = 0x44, kRawEsc = 0x45, kRawRight = 0x4E, kRawSpace = 0x40;

struct Input {
    std::vector<uint8_t> main;                   // MAIN.CO
    std::vector<std::pair<int, uint8_t>> keys;   // at frame n, press (held 3 frames) a raw key
    int frames;
};

class SnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(demo::build_files(DEMO_SOURCES, &files_, &error)) << error;
        for (const auto& [name, bytes] : files_) h_.write_game_file(name, bytes);
    }

    // From a reset, on an empty saves folder, to the entry of the loader of MAIN.CO.
    void start() {
        std::error_code ec;
        std::filesystem::remove_all(h_.saves_folder(), ec);
        std::filesystem::create_directories(h_.saves_folder());
        input_clear_keys();
        ASSERT_EQ(h_.reset(), 0) << h_.reset_message();
        ASSERT_TRUE(h_.run_to_entry(kResLoadMain));
    }

    // Frames with the keys pressed on their frames.
    void frames(const Input& in) {
        for (int frame = 0; frame < in.frames; ++frame) {
            for (const auto& [at, key] : in.keys) {
                if (frame == at) input_set_key(key, 1);
                if (frame == at + 3) input_set_key(key, 0);
            }
            bool running = h_.run_frame();
            int16_t buffer[2 * 1024];
            for (uint32_t got; (got = audio_pull_frames(buffer, 1024)) != 0;)
                audio_.insert(audio_.end(), buffer, buffer + 2 * got);
            if (!running) break;
        }
    }

    // The state an input leaves, and the sound it made (taken from the ring
    // after each frame, as the shell takes it).
    MachineState run(const Input& in, std::vector<int16_t>* audio = nullptr) {
        if (!in.main.empty()) h_.write_game_file("MAIN.CO", in.main);
        audio_.clear();
        frames(in);
        if (audio) *audio = audio_;
        return MachineState::capture();
    }

    // The title (the picture fading in), the game with its song after Return,
    // Esc (the score written to the save file, the end); and altered copies of
    // MAIN.CO under the same keys.
    std::vector<Input> inputs() {
        const std::vector<uint8_t>& main = files_.at("MAIN.CO");
        std::vector<Input> list;
        list.push_back({main, {}, 30});
        list.push_back({main, {{60, kRawReturn}, {100, kRawRight}, {120, kRawSpace}, {150, kRawEsc}}, 800});
        list.push_back({main, {{3, kRawReturn}, {10, kRawEsc}, {30, kRawEsc}}, 60});
        std::mt19937 rng(37);
        for (int n = 0; n < 5; ++n) {
            Input in{main, {{80, kRawReturn}, {100, kRawRight}}, 130};
            for (int k = 0; k < 6; ++k) in.main[rng() % in.main.size()] = static_cast<uint8_t>(rng());
            list.push_back(in);
        }
        return list;
    }

    // Inputs from a snapshot taken after `prefix` and `steps` dispatcher steps
    // more against the same from a fresh reset and the same prefix, in two rounds.
    void expect_exact(const Input& prefix, const std::vector<Input>& list, int steps = 0) {
        std::vector<MachineState> fresh;
        std::vector<std::vector<int16_t>> sound;
        for (const Input& in : list) {
            start();
            frames(prefix);
            for (int i = 0; i < steps; ++i) h_.step();
            sound.emplace_back();
            fresh.push_back(run(in, &sound.back()));
        }
        start();
        frames(prefix);
        for (int i = 0; i < steps; ++i) h_.step();
        MachineSnapshot snapshot;
        snapshot.take();
        pending_at_take_ = paula_pending.count;
        for (int round = 0; round < 2; ++round)
            for (size_t i = 0; i < list.size(); ++i) {
                snapshot.restore();
                std::vector<int16_t> audio;
                MachineState s = run(list[i], &audio);
                std::string why;
                EXPECT_TRUE(s.equal(fresh[i], &why)) << "input " << i << " round " << round << ": " << why;
                EXPECT_TRUE(audio == sound[i]) << "input " << i << " round " << round << ": the sound";
            }
        snapshot.restore();
        EXPECT_TRUE(snapshot.memory_matches());
    }

    Harness h_{Harness::Base::GameMap};
    std::map<std::string, scriptfile::Bytes> files_;
    std::vector<int16_t> audio_;
    int pending_at_take_ = 0;
};

// From the loader's read of MAIN.CO, as the fuzz targets take it.
TEST_F(SnapshotTest, InputsFromTheSnapshotEndAsFromAFreshReset) {
    expect_exact({{}, {}, 0}, inputs());
}

// From the middle of a frame of the game: the song playing, output frames
// waiting for Paula's filters, the objects moving.
TEST_F(SnapshotTest, InputsFromAPlayingGameEndAsFromAFreshReset) {
    std::vector<Input> list = {
        {{}, {{5, kRawEsc}}, 40},
        {{}, {{2, kRawRight}, {20, kRawSpace}}, 50},
        {{}, {}, 45},
        {{}, {{0, kRawEsc}}, 4},
    };
    expect_exact({files_.at("MAIN.CO"), {{60, kRawReturn}}, 110}, list, 4000);
    EXPECT_GT(pending_at_take_, 0);   // Paula's frames waiting for the filters are part of it
}

// The runs differ from each other: the comparison above can see a difference.
TEST_F(SnapshotTest, TheInputsLeaveDifferentStates) {
    std::vector<Input> list = inputs();
    start();
    MachineSnapshot snapshot;
    snapshot.take();
    std::vector<MachineState> states;
    std::vector<bool> saved;   // whether the save file is there after each input
    for (const Input& in : list) {
        snapshot.restore();
        states.push_back(run(in));
        saved.push_back(std::filesystem::exists(h_.saves_folder() / "SCORE.DAT"));
    }
    for (size_t i = 1; i < states.size(); ++i) EXPECT_FALSE(states[i].equal(states[0], nullptr)) << i;
    EXPECT_GT(states[1].ring_count + states[1].ring_read, 0u);
    EXPECT_EQ(states[1].state, kProgramEnded) << states[1].error;
    EXPECT_FALSE(saved[0]);
    EXPECT_TRUE(saved[1]);
    // A restore takes it away again.
    snapshot.restore();
    run(list[0]);
    EXPECT_FALSE(std::filesystem::exists(h_.saves_folder() / "SCORE.DAT"));
}

}  // namespace
