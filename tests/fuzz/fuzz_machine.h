// The fuzz targets' machine: one harness on the game's map, brought up once to
// the point where an input is first used, a snapshot of it taken there
// (harness/snapshot.h), and put back before each input in place of a fresh
// reset. The fuzz build tracks the pages written, so a restore copies back only
// those; the first restores and one in every 4,096 after them are checked
// against the whole address space, and a difference stops the run.
//
// The picture is switched off once the snapshot is taken: the lines are still
// fetched, but no pixel is made.
//
// After each input a target checks that what nothing may write is as it was
// (UntouchedCheck): the constant tables (bit_reverse_table, below the value
// stack, and the dispatch tables), the game's copper list but for the plane
// pointers and colours that the flips and palette uploads move into it, and
// the screen memory after the five plane blocks, between the last of them and
// the chip block (the copper list). It is the targets' one oracle for stray
// writes inside the emulated memory, which no sanitizer sees.
//
// DRAVONE_FUZZ_TIMES=1 in the environment prints, at exit, the restores' mean
// time and pages. DRAVONE_FUZZ_STOPS=DIR records each distinct stop of the
// game (its message's first line) that a target counts as an outcome: the
// message in DIR/stops.txt, the first input that gave it as DIR/stop-N; with
// DRAVONE_FUZZ_STRICT=1 such a stop is a finding (the target aborts).
#pragma once
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/interpreter/interpreter.h"
#include "game/platform/platform_test_util.h"
#include "harness/harness.h"
#include "harness/snapshot.h"
#include "song_writer.h"

namespace fuzz {

class Machine {
public:
    Harness h{Harness::Base::GameMap};
    MachineSnapshot snapshot;

    Machine() {
        h.add_routine(kReturnSentinel, kReturnSentinel + 2, idle_loop);
        times_ = std::getenv("DRAVONE_FUZZ_TIMES") != nullptr;
    }
    ~Machine() {
        if (times_ && restores_ > 0)
            std::fprintf(stderr, "snapshot: %llu restores, mean %.1f us of CPU time, mean %.1f pages of 4 KB\n",
                         static_cast<unsigned long long>(restores_), 1e6 * seconds_ / static_cast<double>(restores_),
                         static_cast<double>(pages_) / static_cast<double>(restores_));
    }

    // The machine from a reset up to the routine entry `pc` (see
    // Harness::run_to_entry); aborts when it does not get there.
    void bring_up_to(uint32_t pc) {
        if (h.reset() != 0) {
            std::fprintf(stderr, "reset: %s\n", h.reset_message().c_str());
            std::abort();
        }
        if (!h.run_to_entry(pc)) {
            std::fprintf(stderr, "the start-up did not reach $%06X: %s\n", pc, h.error().c_str());
            std::abort();
        }
    }

    // The snapshot, taken with the picture switched off from here on: the
    // inputs never look at it (machine/chips.h).
    void take() {
        chip_picture_off = true;
        snapshot.take();
        untouched_ = {kConstants, std::end(kConstants)};
        const uint32_t blocks_end = mem_read32(kPlaneBaseA) + 5 * kPlaneBytes;
        untouched_.push_back({blocks_end, mem_read32(kChipBlock) - blocks_end, "the screen memory after the planes"});
        for (const Constant& c : untouched_)
            for (uint32_t i = 0; i < c.size; ++i) constants_.push_back(mem_read8(c.address + i));
        copper_ = mem_read32(kCopperList);
        for (uint32_t i = 0; i < kCopperBytes; i += 2) copper_words_.push_back(mem_read16(copper_ + i));
    }

    // Aborts when the input changed what nothing writes: bit_reverse_table,
    // which lies right below the value stack and which the mirror reads, the
    // four dispatch tables, the screen memory after the planes, and in the
    // copper list every instruction's first word and the second word of every
    // move but those into a plane pointer or a colour. A change is a stray
    // write.
    void check_untouched() const {
        size_t at = 0;
        for (const Constant& c : untouched_) {
            for (uint32_t i = 0; i < c.size; ++i, ++at) {
                if (mem_read8(c.address + i) == constants_[at]) continue;
                std::fprintf(stderr, "%s: byte %u changed\n", c.name, i);
                std::abort();
            }
        }
        for (uint32_t i = 0; i < kCopperBytes / 2; i += 2) {
            const uint16_t first = copper_words_[i];
            const bool moved = !(first & 1) && ((first >= 0x0E0 && first < 0x0F8) || (first >= 0x180 && first < 0x1C0));
            if (mem_read16(copper_ + 2 * i) == first && (moved || mem_read16(copper_ + 2 * i + 2) == copper_words_[i + 1]))
                continue;
            std::fprintf(stderr, "the copper list: instruction %u changed\n", i / 2);
            std::abort();
        }
    }

    // Timed in the thread's CPU time, which other work on the machine does not
    // lengthen.
    void restore() {
        double start = times_ ? cpu_seconds() : 0;
        pages_ += snapshot.restore();
        if (times_) seconds_ += cpu_seconds() - start;
        ++restores_;
        if ((restores_ <= 64 || restores_ % 4096 == 0) && !snapshot.memory_matches()) {
            std::fprintf(stderr, "snapshot: restore %llu left memory different from the snapshot\n",
                         static_cast<unsigned long long>(restores_));
            std::abort();
        }
    }

    // A stop of the game that the target counts as an outcome (see above).
    void note_stop(const uint8_t* data, size_t size) {
        if (run_state != kFatalError) return;
        std::string text = h.error();
        text = text.substr(0, text.find('\n'));
        if (std::getenv("DRAVONE_FUZZ_STRICT")) {
            std::fprintf(stderr, "stop: %s\n", text.c_str());
            std::abort();
        }
        const char* dir = std::getenv("DRAVONE_FUZZ_STOPS");
        if (!dir || !stops_.insert(text).second) return;
        std::ofstream(std::string(dir) + "/stops.txt", std::ios::app) << text << "\n";
        std::ofstream f(std::string(dir) + "/stop-" + std::to_string(stops_.size()), std::ios::binary);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

private:
    static double cpu_seconds() {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    }

    struct Constant {
        uint32_t address, size;
        const char* name;
    };
    static constexpr Constant kConstants[] = {
        {kBitReverseTable, kBitReverseTableSize, "bit_reverse_table"},
        {kStatementTable, kDispatchTablesEnd - kStatementTable, "the dispatch tables"},
    };

    static constexpr uint32_t kCopperBytes = kCopperTemplateEnd - kCopperTemplate;   // 51 instructions

    bool times_ = false;
    std::vector<Constant> untouched_;
    std::vector<uint8_t> constants_;
    uint32_t copper_ = 0;
    std::vector<uint16_t> copper_words_;
    uint64_t restores_ = 0, pages_ = 0;
    double seconds_ = 0;
    std::set<std::string> stops_;
};

// Checks, when an input's run leaves its scope, that it left untouched what no
// run may write (Machine::check_untouched).
class UntouchedCheck {
public:
    explicit UntouchedCheck(const Machine& m) : m_(m) {}
    ~UntouchedCheck() { m_.check_untouched(); }
    UntouchedCheck(const UntouchedCheck&) = delete;
    UntouchedCheck& operator=(const UntouchedCheck&) = delete;

private:
    const Machine& m_;
};

// The one machine of a target, made on first use and deleted at exit.
inline Machine& machine() {
    static Machine* m = [] {
        Machine* made = new Machine;
        std::atexit([] { delete &machine(); });
        return made;
    }();
    return *m;
}

// The machine of a target whose input meets the loader: brought up to the
// loader's entry (before MAIN.CO is read) with "BLANC.SND", and whatever
// `files` writes, in the game folder, and its snapshot taken there.
inline Machine& machine_at_loader(void (*files)(Harness&) = nullptr) {
    static Machine& m = [&]() -> Machine& {
        Machine& made = machine();
        made.h.write_game_file("BLANC.SND", songwriter::square_wave(40, 50));
        if (files) files(made.h);
        made.bring_up_to(res::kResLoadMain);
        made.take();
        return made;
    }();
    return m;
}

}  // namespace fuzz
