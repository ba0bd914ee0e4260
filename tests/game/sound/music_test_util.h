// Shared set-up of the music tests: songs and instrument samples placed in
// memory (made with the song writer), the driver started as the player's
// interface starts it, single sequencer ticks, and the timer phases' entries
// recorded by the cycle counter.
#pragma once
#include <utility>
#include <vector>

#include "game/sound/music.h"
#include "song_writer.h"
#include "sound_test_util.h"

namespace sound_test {

constexpr uint32_t kSongAt = 0x70000;      // a song resource
constexpr uint32_t kSamplesAt = 0x72000;   // instrument samples from here

class MusicTest : public SoundTest {
protected:
    uint32_t next_sample_ = kSamplesAt;

    // The song's resource at kSongAt; answers its first event's address.
    uint32_t put_song(const songwriter::Song& song) {
        poke_bytes(kSongAt, song.resource());
        mem_write32(kMusicSongStart, kSongAt + 6);
        return kSongAt + 6;
    }
    // A sample resource; answers its data address.
    uint32_t put_sample(const std::vector<uint8_t>& resource) {
        const uint32_t at = next_sample_;
        poke_bytes(at, resource);
        next_sample_ = (at + static_cast<uint32_t>(resource.size()) + 15) & ~15u;
        return at + kSoundHeaderSize;
    }
    // Instrument entry n := sample data address and transpose.
    static void set_instrument(int n, uint32_t data, int16_t transpose = 0) {
        const uint32_t e = kInstrumentTable + kInstrumentSize * static_cast<uint32_t>(n);
        mem_write32(e + kInstrumentSample, data);
        mem_write16(e + kInstrumentTranspose, static_cast<uint16_t>(transpose));
    }

    // music_start as the play statement calls it.
    bool start(uint32_t first_event, uint8_t tempo, uint8_t volume) {
        cpu.d[0] = tempo;
        cpu.d[1] = volume;
        cpu.a[0] = kInstrumentTable;
        cpu.a[1] = first_event;
        return call_routine(h, kMusicStart);
    }

    // The driver's cells as a start leaves them, without the timer: for
    // sequencer ticks run one at a time.
    static void prepare_ticks(uint32_t first_event, uint16_t tempo, uint16_t master) {
        mem_write32(kDriverInstruments, kInstrumentTable);
        mem_write16(kDriverTempo, tempo);
        mem_write32(kDriverSongPosition, first_event);
        mem_write16(kDriverMasterVolume, master);
        mem_write16(kDriverWait, 0);
        mem_write8(kRunningStatus, 0);
        mem_write8(kTimerFlag, 0xFF);
        mem_write32(kTimerInterruptNode, kServerNode);
    }
    // One sequencer tick entered as the timer's node code enters it.
    bool tick() {
        cpu.a[0] = 0xDFF000;
        return call_routine(h, kMusicTick);
    }

    // Steps the machine until `count` entries of the given PCs have been seen;
    // answers each entry with its cycle count.
    std::vector<std::pair<uint32_t, int64_t>> record_entries(const std::vector<uint32_t>& pcs, size_t count,
                                                             int64_t max_steps = 20000000) {
        std::vector<std::pair<uint32_t, int64_t>> seen;
        uint32_t last = 0;
        emu_set_calls_in_place(false);  // every routine entered is then a step of its own
        for (int64_t i = 0; i < max_steps && seen.size() < count; ++i) {
            const uint32_t pc = cpu.pc & 0xFFFFFF;
            if (pc != last)
                for (uint32_t p : pcs)
                    if (pc == p) seen.push_back({pc, static_cast<int64_t>(cpu.cycles)});
            last = pc;
            if (!h.step()) break;
        }
        emu_set_calls_in_place(true);
        return seen;
    }

    static uint32_t irq_slot(int n) { return kAudioIrqSlots + kIrqSlotSize * static_cast<uint32_t>(n); }
    static uint16_t period_of(int note) { return mem_read16(kNotePeriods + 2 * static_cast<uint32_t>(note)); }
};

}  // namespace sound_test
