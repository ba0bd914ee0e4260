// Paula running behind the chip clock: what the chips hand on is run before
// anything can see or change it, so the ring, the interrupt requests and the
// words fetched are those of Paula run at every chip step.
#include <cstring>
#include <string>

#include "machine/dispatch.h"
#include "paula_fixture.h"

using namespace paula_test;

namespace {

constexpr uint32_t kBlock = 0x010000;
constexpr uint16_t kAudioBits = 0x0780;

struct Op {
    enum Kind { Register, Dmacon, Acknowledge, ReadIntreq, Advance } kind;
    uint32_t offset;
    uint16_t value;
    int64_t wait;  // CPU cycles before the operation
};

// A reproducible mix of audio register writes, DMA switches, acknowledgements,
// INTREQR reads and plain advances at odd times, on short blocks and periods
// from below the minimum to long ones, so that blocks end often.
std::vector<Op> make_script(uint32_t seed, int count) {
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    std::vector<Op> ops;
    for (int i = 0; i < count; ++i) {
        Op op{};
        op.wait = 1 + next(i % 7 == 0 ? 6000 : 400);
        switch (next(10)) {
        case 0:
        case 1: {
            const uint32_t channel = next(4);
            static const uint32_t regs[] = {LCL, LEN, PER, PER, VOL, DAT};
            const uint32_t reg = regs[next(6)];
            op.kind = Op::Register;
            op.offset = 0x0A0 + 16 * channel + reg;
            if (reg == LCL) op.value = static_cast<uint16_t>(next(64) * 2);
            else if (reg == LEN) op.value = static_cast<uint16_t>(1 + next(12));
            else if (reg == PER) op.value = static_cast<uint16_t>(next(3) == 0 ? next(80) : 64 + next(500));
            else if (reg == VOL) op.value = static_cast<uint16_t>(next(70));
            else op.value = static_cast<uint16_t>(next(65536));
            break;
        }
        case 2:
            op.kind = Op::Dmacon;
            op.value = static_cast<uint16_t>((next(3) ? 0x8000 : 0) | (next(8) == 0 ? 0x0200 : 0) | (1u << next(4)));
            break;
        case 3: op.kind = Op::Acknowledge; op.value = kAudioBits; break;
        case 4:
        case 5: op.kind = Op::ReadIntreq; break;
        default: op.kind = Op::Advance; break;
        }
        ops.push_back(op);
    }
    return ops;
}

struct Trace {
    std::vector<uint16_t> intreq;  // audio request bits after each operation
    std::vector<AudioFrame> frames;
    std::vector<uint16_t> data_words;  // each channel's word after each operation, caught up
};

// Runs the script on a freshly reset machine. With `every_step` Paula is caught
// up after every operation, as if it had never been behind.
Trace run_script(Harness& h, const std::vector<Op>& ops, bool every_step) {
    EXPECT_EQ(h.reset(), 0);
    chip_write(0x096, 0x07FF);
    chip_write(0x09C, 0x7FFF);
    (void)drain();
    for (uint32_t i = 0; i < 64; ++i) mem_poke16(kBlock + 2 * i, static_cast<uint16_t>(i * 0x1F3D + 0x2301));
    for (int n = 0; n < 4; ++n) {
        write_reg(n, LCH, kBlock >> 16);
        write_reg(n, LCL, 0);
        write_reg(n, LEN, 4);
        write_reg(n, PER, 124);
        write_reg(n, VOL, 40);
    }
    chip_write(0x096, 0x820F);
    Trace t;
    for (size_t i = 0; i < ops.size(); ++i) {
        const Op& op = ops[i];
        cpu.cycles += op.wait;
        switch (op.kind) {
        case Op::Register: chip_write(op.offset, op.value); break;
        case Op::Dmacon: chip_write(0x096, op.value); break;
        case Op::Acknowledge: chip_write(0x09C, op.value); break;
        case Op::ReadIntreq: t.intreq.push_back(chip_read(0x01E) & kAudioBits); break;
        case Op::Advance: chip_advance(cpu.cycles); break;
        }
        if (every_step) paula_catch_up();
        t.intreq.push_back(chip_state.intreq & kAudioBits);
        if (i % 97 == 0) {
            std::vector<AudioFrame> part = drain();
            t.frames.insert(t.frames.end(), part.begin(), part.end());
        }
    }
    paula_catch_up();
    for (const PaulaChannel& ch : paula_channels) t.data_words.push_back(ch.data_word);
    std::vector<AudioFrame> part = drain();
    t.frames.insert(t.frames.end(), part.begin(), part.end());
    return t;
}

bool same_frames(const std::vector<AudioFrame>& a, const std::vector<AudioFrame>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].left != b[i].left || a[i].right != b[i].right) return false;
    return true;
}

}  // namespace

TEST_F(PaulaTest, BehindTheChipsGivesTheSameRingAndRequestsAsEveryStep) {
    for (uint32_t seed : {1u, 77u, 4242u}) {
        const std::vector<Op> ops = make_script(seed, 4000);
        const Trace behind = run_script(h, ops, false);
        const Trace every = run_script(h, ops, true);
        ASSERT_GT(behind.frames.size(), 10000u) << seed;
        ASSERT_EQ(behind.intreq.size(), every.intreq.size());
        int requests = 0;
        for (size_t i = 0; i < behind.intreq.size(); ++i) {
            ASSERT_EQ(behind.intreq[i], every.intreq[i]) << "seed " << seed << " entry " << i;
            requests += behind.intreq[i] != 0;
        }
        EXPECT_GT(requests, 100) << "the script must see block-end requests";
        EXPECT_TRUE(same_frames(behind.frames, every.frames)) << seed;
        EXPECT_EQ(behind.data_words, every.data_words) << seed;
        bool sound = false;
        for (const AudioFrame& f : behind.frames) sound = sound || f.left != 0 || f.right != 0;
        EXPECT_TRUE(sound) << seed;
    }
}

// Polled through INTREQR one colour clock at a time, with a period written part
// way through the block: the byte under way keeps its period, the rest take the
// new one, and the request is seen at exactly the block's end.
struct PeriodChange {
    int64_t at;          // colour clocks after the start
    uint16_t period;     // written then
    int64_t block_end;   // colour clocks after the start
};

void PrintTo(const PeriodChange& c, std::ostream* os) { *os << "period " << c.period << " at " << c.at; }

class PaulaPolledRequest : public PaulaTest, public ::testing::WithParamInterface<PeriodChange> {};

TEST_P(PaulaPolledRequest, SeenAtTheBlockEnd) {
    const PeriodChange c = GetParam();
    place_words(kBlock, {0x0102, 0x0304, 0x0506});
    cpu.cycles = 2 * 501;
    play(1, kBlock, 3, 100, 64);
    const int64_t start = chip_state.chip_clock;
    chip_write(0x09C, kAudioBits);  // the start's own request
    int64_t seen = -1;
    for (int64_t t = 1; t <= 400000 && seen < 0; ++t) {
        cpu.cycles = 2 * (start + t);
        if (t == c.at) chip_write(0x0A0 + 16 + PER, c.period);  // the chips come up to t first
        if (chip_read(0x01E) & 0x0100) seen = t;
    }
    EXPECT_EQ(seen, c.block_end);
}

INSTANTIATE_TEST_SUITE_P(Changes, PaulaPolledRequest,
                         ::testing::Values(PeriodChange{3000, 100, 600}, PeriodChange{150, 200, 1000},
                                           PeriodChange{450, 50, 564}, PeriodChange{599, 300, 600},
                                           PeriodChange{1, 65535, 100 + 5 * 65535LL}),
                         [](const ::testing::TestParamInfo<PeriodChange>& info) {
                             return "period" + std::to_string(info.param.period) + "_at" + std::to_string(info.param.at);
                         });

// A blit over a playing block, after the channel fetched the word under way and
// before it fetches the next: the word under way keeps what it fetched.
TEST_F(PaulaTest, BlitOverAPlayingBlockChangesOnlyWordsFetchedAfterIt) {
    constexpr uint32_t kSource = 0x020000;
    place_words(kBlock, {0x1111, 0x2222, 0x3333, 0x4444});
    place_words(kSource, {0x5555, 0x6666});
    cpu.cycles = 2 * 1000;
    play(0, kBlock, 4, 400, 64);  // words fetched at 0, 800, 1600 and 2400 colour clocks
    const int64_t start = chip_state.chip_clock;
    cpu.cycles = 2 * (start + 1000);
    chip_write(0x040, 0x09F0);  // A to D
    chip_write(0x042, 0x0000);
    chip_write(0x044, 0xFFFF);
    chip_write(0x046, 0xFFFF);
    chip_write(0x064, 0);
    chip_write(0x066, 0);
    chip_write(0x050, kSource >> 16);
    chip_write(0x052, kSource & 0xFFFF);
    chip_write(0x054, kBlock >> 16);
    chip_write(0x056, (kBlock + 2) & 0xFFFF);
    chip_write(0x058, (1 << 6) | 2);  // words 1 and 2 of the block
    ASSERT_EQ(mem_peek16(kBlock + 2), 0x5555);
    cpu.cycles = 2 * (start + 1500);
    chip_advance(cpu.cycles);
    paula_catch_up();
    EXPECT_EQ(paula_channels[0].data_word, 0x2222) << "fetched before the blit";
    cpu.cycles = 2 * (start + 1700);
    chip_advance(cpu.cycles);
    paula_catch_up();
    EXPECT_EQ(paula_channels[0].data_word, 0x6666) << "fetched after the blit";
}

// Blits whose farthest written word is the one a playing channel fetched since
// Paula last ran (its second and last word, at 800 colour clocks, the blit at
// 1,000): ascending rows with a modulo, descending rows, a line. The channel keeps
// what it fetched before the blit.
struct FarBlit {
    const char* name;
    uint16_t con0, con1;
    uint16_t size;
    int16_t dmod;
    int32_t d_offset;  // BLTDPT from the block
};

void PrintTo(const FarBlit& b, std::ostream* os) { *os << b.name; }

class PaulaFarBlit : public PaulaTest, public ::testing::WithParamInterface<FarBlit> {};

TEST_P(PaulaFarBlit, FetchedWordKeepsItsValue) {
    const FarBlit b = GetParam();
    place_words(kBlock, {0x1111, 0x2222});
    cpu.cycles = 2 * 1000;
    play(0, kBlock, 2, 400, 64);  // words fetched at 0 and 800 colour clocks, again from 1,600
    const int64_t start = chip_state.chip_clock;
    cpu.cycles = 2 * (start + 1000);
    chip_write(0x040, b.con0);
    chip_write(0x042, b.con1);
    chip_write(0x044, 0xFFFF);
    chip_write(0x046, 0xFFFF);
    chip_write(0x074, 0xA5C3);  // BLTADAT: A is off, so D is this word
    chip_write(0x066, static_cast<uint16_t>(b.dmod));
    chip_write(0x060, static_cast<uint16_t>(b.dmod));  // a line's row width
    const uint32_t d = static_cast<uint32_t>(static_cast<int32_t>(kBlock) + b.d_offset);
    chip_write(0x048, static_cast<uint16_t>(d >> 16));
    chip_write(0x04A, static_cast<uint16_t>(d));
    chip_write(0x054, static_cast<uint16_t>(d >> 16));
    chip_write(0x056, static_cast<uint16_t>(d));
    chip_write(0x058, b.size);
    ASSERT_NE(mem_peek16(kBlock + 2), 0x2222) << "the blit must reach the second word";
    cpu.cycles = 2 * (start + 1500);
    chip_advance(cpu.cycles);
    paula_catch_up();
    EXPECT_EQ(paula_channels[0].data_word, 0x2222);
}

INSTANTIATE_TEST_SUITE_P(Blits, PaulaFarBlit,
                         ::testing::Values(FarBlit{"ascending", 0x01F0, 0x0000, (3 << 6) | 1, 6, 2 - 16},
                                           FarBlit{"descending", 0x01F0, 0x0002, (3 << 6) | 2, 4, 2 + 18},
                                           FarBlit{"line", 0x0BFA, 0x0001, (3 << 6) | 2, 2, 2}),
                         [](const ::testing::TestParamInfo<FarBlit>& info) { return std::string(info.param.name); });

// A blit that writes nowhere near the playing block leaves Paula behind.
TEST_F(PaulaTest, BlitElsewhereLeavesPaulaBehind) {
    place_words(kBlock, {0x1111, 0x2222, 0x3333, 0x4444});
    cpu.cycles = 2 * 1000;
    play(0, kBlock, 4, 400, 64);
    cpu.cycles += 2 * 1000;
    chip_write(0x040, 0x01F0);
    chip_write(0x042, 0x0000);
    chip_write(0x066, 0);
    chip_write(0x054, 0x0003);
    chip_write(0x056, 0x0000);
    chip_write(0x058, (10 << 6) | 20);
    EXPECT_GT(paula_backlog.clocks, 0);
}

// The ring holds every frame up to the chips' time once it is read, however long
// Paula was behind.
TEST_F(PaulaTest, ReadingTheRingCatchesUp) {
    const int64_t from = chip_state.chip_clock;
    const int64_t before = from * kAudioUnitsPerColourClock / kAudioUnitsPerFrame;
    cpu.cycles = 2 * (from + 200 * 227LL);  // 200 lines with no audio activity
    chip_advance(cpu.cycles);
    const int64_t after = chip_state.chip_clock * kAudioUnitsPerColourClock / kAudioUnitsPerFrame;
    int16_t buffer[2 * 1024];
    int64_t got = 0;
    for (uint32_t n; (n = audio_pull_frames(buffer, 1024)) != 0;) got += n;
    EXPECT_EQ(got, after - before);
}

namespace {

// The output chain as the mixer defines it, on the mixer's own coefficients,
// without any setting of small states to zero.
struct PlainChain {
    double lp = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0, dx = 0, dy = 0;
    int16_t step(int64_t sum) {
        const PaulaMixer& m = paula_mixer;
        double x = static_cast<double>(sum) / static_cast<double>(kAudioUnitsPerFrame);
        lp += m.lowpass_coef * (x - lp);
        double z = m.led_b0 * lp + m.led_b1 * x1 + m.led_b2 * x2 - m.led_a1 * y1 - m.led_a2 * y2;
        x2 = x1;
        x1 = lp;
        y2 = y1;
        y1 = z;
        dy = m.dc_coef * (dy + z - dx);
        dx = z;
        double out = dy * 1.9;
        if (!(out < 32767.0)) return 32767;
        if (!(out > -32768.0)) return -32768;
        return static_cast<int16_t>(out);
    }
};

}  // namespace

// A burst on the left, then silence long enough for the chain's states to decay
// far below anything a sample can show, then a second burst: every sample is the
// one of the plain chain, and the mixer's states end at exactly zero where the
// plain chain's are left as the tiniest doubles.
TEST_F(PaulaTest, SilenceAfterASoundKeepsEverySampleOfThePlainChain) {
    write_reg(0, VOL, 64);
    PlainChain chain;
    int64_t sum = 0, unit = 0;
    size_t compared = 0;
    auto run = [&](int level, int64_t colour_clocks) {
        write_reg(0, DAT, static_cast<uint16_t>((level & 0xFF) << 8));
        paula_advance(colour_clocks);
        std::vector<int16_t> expected;
        for (int64_t left = colour_clocks * kAudioUnitsPerColourClock; left > 0;) {
            int64_t take = std::min(left, kAudioUnitsPerFrame - unit);
            sum += int64_t{64} * level * take;
            unit += take;
            left -= take;
            if (unit == kAudioUnitsPerFrame) {
                expected.push_back(chain.step(sum));
                sum = 0;
                unit = 0;
            }
        }
        std::vector<AudioFrame> heard = drain();
        ASSERT_EQ(heard.size(), expected.size());
        for (size_t i = 0; i < heard.size(); ++i) {
            ASSERT_EQ(heard[i].left, expected[i]) << "frame " << compared + i;
            ASSERT_EQ(heard[i].right, 0);
        }
        compared += heard.size();
    };
    uint32_t seed = 99;
    auto burst = [&] {
        for (int i = 0; i < 4000; ++i) {
            seed = seed * 1103515245u + 12345u;
            run(static_cast<int>((seed >> 16) % 256) - 128, 37 + (seed >> 8) % 300);
        }
    };
    burst();
    for (int i = 0; i < 25 * 50; ++i) run(0, 227 * 313);  // 25 seconds of silence, frame by frame
    const PaulaMixer& m = paula_mixer;
    for (double v : {m.lowpass[0], m.led_x1[0], m.led_x2[0], m.led_y1[0], m.led_y2[0], m.dc_x[0], m.dc_y[0]})
        EXPECT_EQ(v, 0.0);
    EXPECT_NE(chain.lp, 0.0) << "the plain chain keeps a subnormal state";
    EXPECT_LT(std::fabs(chain.lp), 1e-300);
    burst();
    EXPECT_GT(compared, 1200000u);
}
