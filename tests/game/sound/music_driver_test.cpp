// The music driver: the timer chain's schedule by the cycle counter, the start
// and stop of a song, the master volume, the level-4 server's order and the
// faults it is safe against.
#include <algorithm>

#include "machine/cia.h"
#include "machine/chips.h"
#include "music_test_util.h"

namespace sound_test {
namespace {

using MusicDriverTest = MusicTest;

// A song that reads events at every tick: a delay of 0, then the loop.
songwriter::Song every_tick_song() {
    songwriter::Song s;
    s.delay(0).loop();
    return s;
}

// From an underflow of timer A to the entry of the phase it calls (the
// interrupt's entry and the level-6 server), and from one phase's entry to
// the next beyond the timer's interval (that, and the phase's flag test and
// writes up to its reload), measured. Each is the same to within one E-clock
// tick (10 cycles), by where the underflow falls in the CPU's instructions.
constexpr int64_t kEntryLatency = 136;
constexpr int64_t kPhaseToPhase = 208;

TEST_F(MusicDriverTest, TheTimerChainRunsOnItsSchedule) {
    ASSERT_TRUE(boot());
    const uint32_t first = put_song(every_tick_song());
    cpu.d[0] = 1;
    cpu.d[1] = 0;
    cpu.a[1] = first;
    begin_call(kMusicStart);
    // Timer A starts with the CRA write; the start's last instructions up to
    // its UserState call take 86 cycles after it.
    auto reach = record_entries({0xF20000u + static_cast<uint32_t>(lvo::kUserState)}, 1);
    ASSERT_EQ(reach.size(), 1u) << h.error();
    const int64_t started = reach[0].second - 86;
    EXPECT_EQ(cias[1].ta_latch, 4096);
    // Each phase's entry with the latch that the phase before it left.
    struct Entry {
        uint32_t pc;
        int64_t cycles;
        uint16_t latch;
    };
    std::vector<Entry> seen;
    emu_set_calls_in_place(false);
    uint32_t last = 0;
    for (int64_t i = 0; i < 20000000 && seen.size() < 9; ++i) {
        const uint32_t pc = cpu.pc & 0xFFFFFF;
        if (pc != last && (pc == kMusicTick || pc == kMusicTimerDmaPhase || pc == kMusicTimerTickPhase))
            seen.push_back({pc, static_cast<int64_t>(cpu.cycles), cias[1].ta_latch});
        last = pc;
        if (!h.step()) break;
    }
    emu_set_calls_in_place(true);
    ASSERT_EQ(seen.size(), 9u) << h.error();
    const uint32_t order[9] = {kMusicTick, kMusicTimerDmaPhase, kMusicTimerTickPhase, kMusicTick,
                               kMusicTimerDmaPhase, kMusicTimerTickPhase, kMusicTick,
                               kMusicTimerDmaPhase, kMusicTimerTickPhase};
    const uint16_t latches[9] = {4096, 4096, 2768, 512, 512, 2768, 512, 512, 2768};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(seen[i].pc, order[i]) << i;
        EXPECT_EQ(seen[i].latch, latches[i]) << i;
    }
    // Continuous mode: underflows at 4,097, 8,194 and 12,291 E-clock ticks
    // (10 CPU cycles each) after the start.
    for (int i = 0; i < 3; ++i) {
        const int64_t late = seen[i].cycles - started - 40970 * (i + 1);
        EXPECT_GE(late, kEntryLatency) << i;
        EXPECT_LT(late, kEntryLatency + 10) << i;
    }
    // Then one-shot: 513 ticks from the tick phase's reload to the DMA phase,
    // 2,769 from the DMA phase's reload to the next tick phase.
    for (int k : {2, 5}) {
        const int64_t to_dma = seen[k + 2].cycles - seen[k].cycles;
        const int64_t to_tick = seen[k + 3].cycles - seen[k + 2].cycles;
        EXPECT_GE(to_dma, 5130 + kPhaseToPhase) << k;
        EXPECT_LT(to_dma, 5130 + kPhaseToPhase + 10) << k;
        EXPECT_GE(to_tick, 27690 + kPhaseToPhase) << k;
        EXPECT_LT(to_tick, 27690 + kPhaseToPhase + 10) << k;
    }
}

void raise_mask() { m68k_set_sr(m68k_get_sr() | 0x0700); }
void lower_mask() { m68k_set_sr(m68k_get_sr() & ~0x0700u); }

TEST_F(MusicDriverTest, AStartTakesTheChannelsAndAStopGivesThemBack) {
    ASSERT_TRUE(boot());
    const uint32_t first = put_song(every_tick_song());
    mem_write8(voice(2) + kVoiceKind, 1);
    ASSERT_TRUE(start(first, 1, 127)) << h.error();
    EXPECT_EQ(mem_read8(kMusicPlaying), 1);
    EXPECT_EQ(mem_read16(kDriverFlags), 0x00FF);
    EXPECT_EQ(mem_read32(kLevel4Vector), kMusicAudioInterrupt);
    EXPECT_EQ(mem_read32(kSavedAudioVector), kSndAudioInterrupt);
    EXPECT_EQ(mem_read32(kServerNode + kNodeCode), kMusicTick);
    EXPECT_EQ(mem_read16(kDriverMasterVolume), 63);
    EXPECT_EQ(mem_read16(kDriverTempo), 1);
    EXPECT_EQ(mem_read8(voice(2) + kVoiceKind), 0);
    EXPECT_EQ(chip_state.dmacon & 0x000F, 0);
    EXPECT_EQ(cias[1].ta_running, 1);
    EXPECT_FALSE(cpu.supervisor);
    ASSERT_EQ(run_frames_to_idle(h, 3), 3) << h.error();

    ASSERT_TRUE(call_routine(h, kMusicStop)) << h.error();
    EXPECT_EQ(mem_read8(kMusicPlaying), 0);
    EXPECT_EQ(mem_read16(kDriverFlags), 0);
    EXPECT_EQ(mem_read32(kLevel4Vector), kSndAudioInterrupt);
    EXPECT_EQ(cias[1].ta_running, 0);
    EXPECT_EQ(cias[1].cra & 0x09, 0) << "stopped, continuous mode";
    EXPECT_EQ(chip_state.intena & 0x0380, 0);
    EXPECT_EQ(chip_state.dmacon & 0x0007, 0);

    // A second stop, and a stop before any song, change nothing.
    const auto cells = peek_bytes(0x47CC0, 0x140);
    const uint32_t vector = mem_read32(kLevel4Vector);
    cpu.a[0] = 0x1234;
    ASSERT_TRUE(call_routine(h, kMusicStop)) << h.error();
    EXPECT_EQ(peek_bytes(0x47CC0, 0x140), cells);
    EXPECT_EQ(mem_read32(kLevel4Vector), vector);
    EXPECT_EQ(cpu.a[0], 0x1234u);
}

// A start while a song plays cuts the channels and clears the old song's
// wait, running status and queued starts, but leaves the chain in its phase.
TEST_F(MusicDriverTest, ASecondStartLeavesTheChainAndClearsTheOldSongsCells) {
    ASSERT_TRUE(boot());
    const uint32_t first = put_song(every_tick_song());
    ASSERT_TRUE(start(first, 1, 100)) << h.error();
    ASSERT_EQ(run_frames_to_idle(h, 2), 2) << h.error();
    const uint32_t phase = mem_read32(kServerNode + kNodeCode);
    const uint16_t counter = cias[1].ta_counter;
    const uint8_t cra = cias[1].cra;
    mem_write16(kDriverWait, 0x7E00);
    mem_write8(kRunningStatus, 0x41);
    mem_write16(kPendingDmacon, 0x8202);
    mem_write16(kPendingIntena, 0x8100);
    ASSERT_TRUE(start(first, 2, 20)) << h.error();
    EXPECT_EQ(mem_read32(kServerNode + kNodeCode), phase);
    EXPECT_EQ(cias[1].cra, cra);
    EXPECT_LE(cias[1].ta_counter, counter) << "the timer ran on, not restarted";
    EXPECT_EQ(mem_read16(kDriverWait), 0);
    EXPECT_EQ(mem_read8(kRunningStatus), 0);
    EXPECT_EQ(mem_read16(kPendingDmacon), 0);
    EXPECT_EQ(mem_read16(kPendingIntena), 0);
    EXPECT_EQ(mem_read16(kDriverTempo), 9);
    EXPECT_EQ(mem_read16(kDriverMasterVolume), 10);
}

TEST_F(MusicDriverTest, TheInterfaceScalesTempoAndVolume) {
    ASSERT_TRUE(boot());
    const struct {
        uint8_t byte;
        uint16_t tempo, volume;
    } cases[] = {{1, 1, 0}, {2, 9, 1}, {127, 1009, 63}, {126, 1001, 63}, {0, 0xFFF9, 0}, {128, 0xFFF9, 0},
                 {255, 1009, 63}};
    for (const auto& c : cases) {
        cpu.d[0] = 0xABCD0000u | c.byte;
        ASSERT_TRUE(call_routine(h, kMusicSetTempo)) << h.error();
        EXPECT_EQ(mem_read16(kDriverTempo), c.tempo) << int{c.byte};
        EXPECT_EQ(cpu.d[0], 0xABCD0000u | c.tempo) << int{c.byte};
        cpu.d[0] = 0xFFFFFF00u | c.byte;
        cpu.d[1] = 0x11111111;
        ASSERT_TRUE(call_routine(h, kMusicSetVolume)) << h.error();
        EXPECT_EQ(mem_read16(kDriverMasterVolume), c.volume) << int{c.byte};
        EXPECT_EQ(paula_channels[0].volume, c.volume);
        EXPECT_EQ(paula_channels[2].volume, c.volume);
        EXPECT_EQ(cpu.d[0], 0xFFFFFF00u | c.byte) << "kept";
        EXPECT_EQ(cpu.d[1], 0x11111111u) << "kept";
    }
    // music_start keeps every register although the driver changes some.
    const uint32_t first = put_song(every_tick_song());
    for (int n = 0; n < 8; ++n) cpu.d[n] = 0x100 * n + 0x55;
    cpu.d[0] = 0x3303;
    cpu.d[1] = 0x44FF;
    for (int n = 0; n < 7; ++n) cpu.a[n] = 0x1000 * n + 0x22;
    cpu.a[1] = first;
    const auto d = cpu.d;
    const uint32_t a[7] = {cpu.a[0], cpu.a[1], cpu.a[2], cpu.a[3], cpu.a[4], cpu.a[5], cpu.a[6]};
    ASSERT_TRUE(call_routine(h, kMusicStart)) << h.error();
    for (int n = 0; n < 8; ++n) EXPECT_EQ(cpu.d[n], d[n]) << "D" << n;
    for (int n = 0; n < 7; ++n) EXPECT_EQ(cpu.a[n], a[n]) << "A" << n;
    EXPECT_EQ(mem_read16(kDriverTempo), 17);
    EXPECT_EQ(mem_read16(kDriverMasterVolume), 63);
}

TEST_F(MusicDriverTest, TheDriverVolumeIsClampedAt100AndANegativeLongIsChannel3) {
    ASSERT_TRUE(boot());
    const struct {
        uint32_t d0;
        uint16_t master, aud0, aud3;
    } cases[] = {{40, 40, 40, 0}, {100, 100, 64, 0}, {101, 100, 64, 0}, {0x7FFF, 100, 64, 0},
                 {0xFFFF0020u, 0, 0, 32}, {0xFFFF7000u, 0, 0, 64}};
    for (const auto& c : cases) {
        mem_write16(kDriverMasterVolume, 0);
        cpu.d[0] = c.d0;
        ASSERT_TRUE(call_routine(h, kMusicDriverSetVolume)) << h.error();
        EXPECT_EQ(mem_read16(kDriverMasterVolume), c.master) << std::hex << c.d0;
        EXPECT_EQ(paula_channels[0].volume, c.aud0) << std::hex << c.d0;
        EXPECT_EQ(paula_channels[3].volume, c.aud3) << std::hex << c.d0;
        mem_write16(kAud0 + 0x30 + kAudVol, 0);
        mem_write16(kAud0 + kAudVol, 0);
    }
}

// Channel routines that record which channel's interrupt ran them.
std::vector<int> served;
void serve_channel_1() {
    served.push_back(1);
    cyc(16);
    mem_write16(kIntreq, 0x0100);
    RTS();
}
void serve_channel_0() {
    served.push_back(0);
    cyc(16);
    mem_write16(kIntreq, 0x0080);
    RTS();
}

TEST_F(MusicDriverTest, TheServerTakesAud1BeforeAud0AndLeavesAnUnenabledRequest) {
    h.add_routine(0x4AC00, 0x4AC02, serve_channel_0);
    h.add_routine(0x4AC10, 0x4AC12, serve_channel_1);
    ASSERT_TRUE(boot());
    ASSERT_TRUE(start(put_song(songwriter::Song().delay(100).loop()), 1, 0)) << h.error();
    served.clear();
    raise_mask();
    mem_write32(irq_slot(0) + kIrqCode, 0x4AC00);
    mem_write32(irq_slot(1) + kIrqCode, 0x4AC10);
    mem_write16(kIntena, 0x8180);
    mem_write16(kIntena, 0x0200);
    mem_write16(kIntreq, 0x8380);
    lower_mask();
    ASSERT_EQ(run_frames_to_idle(h, 1), 1) << h.error();
    EXPECT_EQ(served, (std::vector<int>{1, 0}));
    EXPECT_EQ(chip_state.intreq & 0x0380, 0x0200) << "channel 2's request is neither served nor acknowledged";
}

// A request that the effects left pending when the song took the channels
// reaches a slot without a routine: it is acknowledged, nothing is run.
TEST_F(MusicDriverTest, APendingChannel3RequestAtTheStartIsAcknowledged) {
    ASSERT_TRUE(boot());
    const uint32_t first = put_song(songwriter::Song().delay(100).loop());
    raise_mask();
    mem_write16(kIntena, 0x8400);
    mem_write16(kIntreq, 0x8400);
    ASSERT_TRUE(start(first, 1, 0)) << h.error();
    EXPECT_NE(chip_state.intreq & 0x0400, 0) << "still pending while the mask holds it";
    lower_mask();
    ASSERT_EQ(run_frames_to_idle(h, 2), 2) << h.error();
    EXPECT_EQ(chip_state.intreq & 0x0400, 0);
    EXPECT_EQ(mem_read32(irq_slot(3) + kIrqCode), 0u);
    EXPECT_EQ(mem_read32(kLevel4Vector), kMusicAudioInterrupt);
    EXPECT_EQ(mem_read8(kMusicPlaying), 1);
}

// A timer interrupt still pending when the music stops runs its phase, which
// returns at once: the timer stays stopped and no phase follows.
TEST_F(MusicDriverTest, NoPhaseRunsAfterAStop) {
    ASSERT_TRUE(boot());
    ASSERT_TRUE(start(put_song(every_tick_song()), 1, 0)) << h.error();
    ASSERT_EQ(run_frames_to_idle(h, 2), 2) << h.error();
    raise_mask();
    for (int i = 0; i < 1000000 && !(cias[1].icr_data & 1); ++i) ASSERT_TRUE(h.step()) << h.error();
    ASSERT_TRUE(cias[1].icr_data & 1) << "an underflow waits to be served";
    const uint32_t phase = mem_read32(kServerNode + kNodeCode);
    ASSERT_TRUE(call_routine(h, kMusicStop)) << h.error();
    lower_mask();
    auto seen = record_entries({kMusicTick, kMusicTimerDmaPhase, kMusicTimerTickPhase}, 2, 2000000);
    ASSERT_EQ(seen.size(), 1u) << "the pending phase only";
    EXPECT_EQ(seen[0].first, phase);
    ASSERT_TRUE(run_until_return(h)) << h.error();
    EXPECT_EQ(cias[1].ta_running, 0);
    EXPECT_EQ(cias[1].cra & 0x09, 0);
    EXPECT_EQ(mem_read32(kServerNode + kNodeCode), phase) << "the phase changed nothing";
    ASSERT_EQ(run_frames_to_idle(h, 3), 3) << h.error();
    EXPECT_EQ(cias[1].ta_running, 0);
}

// A song that loops without a delay reads its events once a tick, ending the
// tick at its loop command: the frames keep running at full speed and no
// vertical blank is lost.
TEST_F(MusicDriverTest, ADelaylessLoopingSongDoesNotHang) {
    ASSERT_TRUE(boot());
    songwriter::Song s;
    s.note(0, 60, 100).note(1, 62, 90).loop();
    ASSERT_TRUE(start(put_song(s), 1, 0)) << h.error();
    const uint16_t ticks = mem_read16(kTickCount);
    ASSERT_EQ(run_frames_to_idle(h, 10), 10) << h.error();
    EXPECT_EQ(static_cast<uint16_t>(mem_read16(kTickCount) - ticks), 10) << "the level-3 server runs every frame";
    EXPECT_EQ(mem_read16(kDriverWait), 0);
    EXPECT_EQ(mem_read8(kMusicPlaying), 1);
    ASSERT_TRUE(call_routine(h, kMusicStop)) << h.error();
    ASSERT_EQ(run_frames_to_idle(h, 2), 2) << h.error();
}

// Tick by tick: a loop command that a tick meets after it has read from the
// song's start (it began there, or met a loop command before) ends the tick
// there, and the next tick reads that command again, then the song once. A
// loop command read by running status (a song that begins with a parameter
// byte) stays at the song's start.
TEST_F(MusicDriverTest, ATickReadsADelaylessSongOnceAndEndsAtItsLoopCommand) {
    ASSERT_TRUE(boot());
    set_instrument(0, put_sample(songwriter::sample(songwriter::square_wave(32, 40))));
    const struct {
        const char* what;
        songwriter::Song song;
        uint32_t stop;        // where each tick ends, from the first event
        uint16_t pending;     // the starts the notes of a tick queue
    } cases[] = {
        {"two notes and a loop", songwriter::Song().instrument(0, 0).note(0, 60, 100).note(0, 62, 90).loop(), 11,
         0x8201},
        {"the loop alone", songwriter::Song().loop(), 0, 0},
        {"$FF $FF", songwriter::Song().instrument(0, 0).raw({0xFF, 0xFF}), 3, 0},
        {"a parameter byte at the start", songwriter::Song().raw({0x10}).loop(), 0, 0},
    };
    for (const auto& c : cases) {
        const uint32_t first = put_song(c.song);
        prepare_ticks(first, 0xFFF9, 63);
        for (int t = 0; t < 3; ++t) {
            mem_write16(kPendingDmacon, 0);
            ASSERT_TRUE(tick()) << c.what << ": " << h.error();
            EXPECT_EQ(mem_read32(kDriverSongPosition), first + c.stop) << c.what << ", tick " << t;
            EXPECT_EQ(mem_read16(kDriverWait), 0) << c.what;
            EXPECT_EQ(mem_read16(kPendingDmacon), c.pending) << c.what;
        }
    }
}

}  // namespace
}  // namespace sound_test

namespace sound_test {
namespace {

// The OS's level-6 autovector stub and the servers' return stub.
constexpr uint32_t kLevel6Stub = 0xF00012, kServerReturnStub = 0xF00016;

// Malformed songs that never reach a delay: each level-6 interrupt, from its
// entry to the server's return, stays within a third of a video frame.
TEST_F(MusicDriverTest, NoTickOfASongWithoutDelaysTakesMoreThanAThirdOfAFrame) {
    songwriter::Song many_notes, looped_notes, releases, short_loop, parameter_start;
    many_notes.instrument(0, 0).instrument(1, 0).instrument(2, 0);
    for (int i = 0; i < 100; ++i) many_notes.note(i % 3, 40 + i % 30, 100);
    many_notes.loop();
    looped_notes.instrument(0, 1).instrument(1, 1).instrument(2, 1);
    for (int i = 0; i < 100; ++i) looped_notes.note(i % 3, 40 + i % 30, 100);
    looped_notes.loop();
    releases.instrument(0, 1).note(0, 60, 100).release(0).repeat({0x10});
    short_loop.note(0, 60, 100).note(1, 62, 90).loop();
    parameter_start.raw({0x10}).loop();
    const struct {
        const char* what;
        const songwriter::Song& song;
    } cases[] = {{"100 one-shot notes", many_notes}, {"100 looped notes", looped_notes},
                 {"a release repeated by running status", releases}, {"two notes and a loop", short_loop},
                 {"a parameter byte at the start", parameter_start}};
    for (const auto& c : cases) {
        ASSERT_TRUE(boot());
        next_sample_ = kSamplesAt;
        set_instrument(0, put_sample(songwriter::sample(songwriter::square_wave(32, 40))));
        set_instrument(1, put_sample(songwriter::sample(songwriter::square_wave(32, 4), 64, 96)));
        ASSERT_TRUE(start(put_song(c.song), 0, 127)) << h.error();
        auto seen = record_entries({kLevel6Stub, kServerReturnStub}, 40);
        ASSERT_EQ(seen.size(), 40u) << c.what << ": " << h.error();
        int64_t worst = 0;
        for (size_t i = 0; i + 1 < seen.size(); ++i)
            if (seen[i].first == kLevel6Stub && seen[i + 1].first == kServerReturnStub)
                worst = std::max(worst, seen[i + 1].second - seen[i].second);
        EXPECT_LE(worst, kCpuCyclesPerFrame / 3) << c.what;
    }
}

}  // namespace
}  // namespace sound_test
