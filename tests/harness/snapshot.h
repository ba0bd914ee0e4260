// A snapshot of the whole machine: every global that the list of the
// machine's globals (harness/machine_globals.h) names as the state of the run
// (the CPU, the address space, the chips and their framebuffers, the CIAs,
// Paula and its audio ring, the run state, the OS emulation's pool, arena and
// screen, the dos layer's open files, each kept open through a duplicate
// descriptor, with its position) and the saves folder's files. The fuzz
// targets bring the machine up once, take one, and put it back before each
// input in place of a fresh reset.
//
// In the fuzz build (write tracking on, machine/memory.h) restore() copies back
// only the pages of memory written since the last take or restore; in any
// other build it copies the whole address space. The program (the handler
// table, the PC index) and the two folders' names are not part of it: a
// snapshot is put back on the machine it was taken of.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "machine/chips.h"
#include "machine/cia.h"
#include "machine/cpu.h"
#include "machine/input.h"
#include "machine/paula.h"

struct SnapshotParts;   // a copy of each global of the machine's state, and of the files (snapshot.cpp)

class MachineSnapshot {
public:
    MachineSnapshot();
    ~MachineSnapshot();
    MachineSnapshot(const MachineSnapshot&) = delete;
    MachineSnapshot& operator=(const MachineSnapshot&) = delete;

    // Takes the machine's state as it stands (between two dispatcher steps).
    void take();
    // Puts the state taken back. Answers the number of 4 KB pages of memory copied.
    uint32_t restore();
    bool taken() const { return taken_; }

    // Whether memory equals the snapshot's everywhere (a check of the tracking).
    bool memory_matches() const;

    // Whether the pages written are tracked (the fuzz build): restore() copies
    // only those.
    static bool tracking();

private:
    bool taken_ = false;
    std::unique_ptr<SnapshotParts> parts_;
};

// The machine state that an input leaves, for comparing two runs: the CPU, the
// whole address space, the picture and the audio ring's unread frames. equal() names the first
// difference in `why`.
struct MachineState {
    CpuState registers{};
    std::vector<uint8_t> space;
    int32_t width = 0, height = 0;
    std::vector<uint32_t> picture;
    uint64_t ring_count = 0, ring_read = 0;
    std::vector<int16_t> ring;   // left and right of each unread frame
    int32_t state = 0;           // the run state
    std::string error;

    static MachineState capture();
    bool equal(const MachineState& other, std::string* why) const;
};
