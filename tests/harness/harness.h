// Test harness: builds a program for the machine out of test routines, stub
// routines and data (optionally on top of the game's own address map), resets a
// machine on a temporary game folder and runs frames or single dispatcher steps.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/chips.h"
#include "machine/cpu.h"
#include "machine/dispatch.h"
#include "machine/fatal.h"
#include "machine/host_interface.h"
#include "machine/memory.h"

class Harness {
public:
    enum class Base { Empty, GameMap };
    explicit Harness(Base base = Base::Empty);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // A routine over [first_pc, end_pc); replaces any routine whose range it overlaps.
    void add_routine(uint32_t first_pc, uint32_t end_pc, RoutineFn routine);
    // A stub at pc (two bytes): records each call in calls() and returns (RTS, 16 cycles).
    void add_stub(uint32_t pc);
    // Bytes placed in the image at an address of $040000-$04ACFF.
    void add_data(uint32_t address, const std::vector<uint8_t>& bytes);

    // Resets the machine on the program built so far. Answers the reset's result
    // (0 = success); the message of a failed reset is in reset_message().
    int reset();
    const std::string& reset_message() const { return message_; }

    int run_frame() { return emu_run_frame(); }
    // Runs frames until the machine stops or max_frames have run; answers the count.
    int run_frames(int max_frames);
    // One dispatcher step: the chip-event loop when an event is due, else one
    // routine call (or OS trap); answers 0 once the machine has stopped.
    int step();

    // Runs the machine by dispatcher steps until control reaches the routine
    // entry `pc` (a call or a jump to it, run in place or not), and leaves it
    // there unentered, between two steps, with pc = `pc`: the point at which a
    // snapshot can be taken (harness/snapshot.h). False when the machine
    // stopped or max_steps ran out first.
    bool run_to_entry(uint32_t pc, int64_t max_steps = 50000000);

    // PCs at which stubs were entered, in order.
    static std::vector<uint32_t>& calls();

    std::filesystem::path game_folder() const { return dir_ / "game"; }
    std::filesystem::path saves_folder() const { return dir_ / "saves"; }
    std::string error() const { return emu_error_text(); }

    // Writes a file into the game folder (created with a MAIN.CO by the harness).
    void write_game_file(const std::string& name, const std::vector<uint8_t>& bytes);

private:
    std::filesystem::path dir_;
    std::vector<uint8_t> image_;
    std::vector<HandlerEntry> table_;
    std::string message_;
};

// Emulated memory helpers for tests.
void poke_bytes(uint32_t address, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> peek_bytes(uint32_t address, uint32_t count);
