// Shared set-up of the shell tests: the headless backend, a fresh shell state, a
// temporary folder for the executable and the settings, and a machine whose
// program idles (its one routine waits for the next chip event), so frames run.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "host/headless.h"
#include "host/shell.h"

namespace fs = std::filesystem;

// Entries of the idle routine so far; set to stop after a number of entries (0 = never).
extern uint64_t idle_calls;
extern uint64_t idle_stop_after;
void idle_routine();

class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Resets the machine on the harness's game folder (needed before frames run).
    void reset_machine();
    // Prepares what host_main does before its loop, without the folder search:
    // key map, window, clock. Audio is opened when the fake device is available.
    void start_shell();
    // The fake device takes the silence it is watched with (at once) until it
    // plays: from then on the frames' sound goes to it and its queue paces them.
    // The counts of writes and of buffers played start again from 0.
    void device_starts();
    // Runs host_main with the given arguments (the program name is added).
    int run_main(std::vector<std::string> args);

    fs::path exe_dir() const { return root_ / "bin"; }
    fs::path root() const { return root_; }
    std::string read_file(const fs::path& p) const;
    void write_file(const fs::path& p, const std::string& text) const;
    // A game folder: a folder holding MAIN.CO (or another name given).
    fs::path make_game(const std::string& relative, const std::string& main_name = "MAIN.CO") const;

    Harness harness;
    fs::path root_;
};
