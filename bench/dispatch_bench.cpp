// Dispatcher overhead: a routine calling a trivial routine in a loop, and a frame
// of an idle loop polling a memory cell.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "machine/chips.h"
#include "machine/host_interface.h"
#include "machine/routine.h"
#include "os/os.h"

namespace {

// $040008 BSR $040100 / $04000A BRA.S $040008
void caller() {
    switch (cpu.pc) {
    AT(0x040008):
        cyc(18);
        CALL(0x040100, 0x04000A);
    AT(0x04000A):
        cyc(10);
        BACK_TO(0x040008);
    BAD_ENTRY();
    }
}

// $040100 RTS
void callee() {
    switch (cpu.pc) {
    AT(0x040100):
        cyc(16);
        RTS();
    BAD_ENTRY();
    }
}

// $040008 TST.W $041000 / $04000E BEQ.S $040008 / $040010 BRA.S $040008
void poller() {
    switch (cpu.pc) {
    AT(0x040008):
        cyc(16);
        m68k_flags_logic(mem_read16(0x041000), 2);
    AT(0x04000E):
        cyc(10);
        if (cpu.flag_z) BACK_TO(0x040008);
    AT(0x040010):
        cyc(10);
        BACK_TO(0x040008);
    BAD_ENTRY();
    }
}

// $040008 MOVEA.L #$050000,A0 / $04000E MOVEA.L #$060000,A1 / $040014 MOVE.W #1023,D0
// $040018 MOVE.L (A0)+,(A1)+ / $04001A DBF D0,$040018 / $04001E BRA.S $040008
void copier() {
    switch (cpu.pc) {
    AT(0x040008):
        cyc(12);
        cpu.a[0] = 0x050000;
    AT(0x04000E):
        cyc(12);
        cpu.a[1] = 0x060000;
    AT(0x040014):
        cyc(8);
        set_word(cpu.d[0], 1023);
    AT(0x040018):
        cyc(20);
        mem_write32(cpu.a[1], mem_read32(cpu.a[0]));
        cpu.a[0] += 4;
        cpu.a[1] += 4;
    AT(0x04001A):
        cyc(10);
        set_word(cpu.d[0], cpu.d[0] - 1);
        if ((cpu.d[0] & 0xFFFF) != 0xFFFF) BACK_TO(0x040018);
    AT(0x04001E):
        cyc(10);
        BACK_TO(0x040008);
    BAD_ENTRY();
    }
}

std::vector<uint8_t> image(kImageSize);

void reset_with(const std::vector<HandlerEntry>& table) {
    namespace fs = std::filesystem;
    static fs::path dir = fs::temp_directory_path() / "dravone-bench";
    static fs::path saves = fs::temp_directory_path() / "dravone-bench-saves";
    fs::create_directories(dir);
    if (FILE* f = std::fopen((dir / "MAIN.CO").c_str(), "wb")) std::fclose(f);
    emu_set_program(image.data(), table.data(), static_cast<uint32_t>(table.size()));
    char message[256];
    os_attach();
    if (emu_reset_machine(dir.c_str(), saves.c_str(), message, sizeof message)) std::fprintf(stderr, "%s\n", message);
    // Display DMA and interrupts off: what is left of a frame besides the routines
    // is the chips' bare line steps and Paula's silent mixing.
    chip_state.dmacon = 0;
    chip_state.intena = 0;
}

void BM_CallAndReturn(benchmark::State& state) {
    static const std::vector<HandlerEntry> table = {{0x040008, 0x04000C, caller}, {0x040100, 0x040102, callee}};
    reset_with(table);
    // One turn is 44 cycles: a frame of 142,102 cycles holds about 3,230 calls.
    int64_t calls = 0;
    for (auto _ : state) {
        int64_t before = cpu.cycles;
        emu_run_frame();
        calls += (cpu.cycles - before) / 44;
    }
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CallAndReturn)->Unit(benchmark::kMicrosecond);

void BM_IdleFramePollingACell(benchmark::State& state) {
    static const std::vector<HandlerEntry> table = {{0x040008, 0x040012, poller}};
    reset_with(table);
    for (auto _ : state) emu_run_frame();
}
BENCHMARK(BM_IdleFramePollingACell)->Unit(benchmark::kMicrosecond);

// A frame of a longword copy loop in ordinary memory: about 4,700 long reads and
// writes (18,900 word accesses), each through the page test.
void BM_FrameOfACopyLoop(benchmark::State& state) {
    static const std::vector<HandlerEntry> table = {{0x040008, 0x040020, copier}};
    reset_with(table);
    int64_t longs = 0;
    for (auto _ : state) {
        int64_t before = cpu.cycles;
        emu_run_frame();
        longs += (cpu.cycles - before) / 30;
    }
    state.counters["ns_per_long"] =
        benchmark::Counter(static_cast<double>(longs), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfACopyLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
