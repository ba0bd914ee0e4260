// The music timer chain and the audio interrupts: the two timer phases that
// the level-6 server node runs in turn (the DMA phase makes the channel starts
// a tick queued, the tick phase runs a sequencer tick), the level-4 server
// that runs each interrupting channel's routine from its slot, and the channel
// routines: the loop part queued after a looped note's first block, a one-shot
// block stopped after it has played once, and the passes of a channel-3
// sample.
#include "game/sound/music.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kMusicTimerDmaPhase == 0x49E96 && kMusicTimerDmaPhaseEnd == 0x49F06);
static_assert(kMusicTimerTickPhase == 0x49F06 && kMusicTimerTickPhaseEnd == 0x49F56);
static_assert(kMusicAudioInterrupt == 0x49F56 && kMusicAudioInterruptEnd == 0x49FB6);
static_assert(kMusicIrqLoop0 == 0x49FB6 && kMusicIrqLoop0End == 0x49FE6);
static_assert(kMusicIrqFirst0 == 0x49FE6 && kMusicIrqFirst0End == 0x4A016);
static_assert(kMusicIrqEnd0 == 0x4A016 && kMusicIrqEnd0End == 0x4A046);
static_assert(kMusicIrqLoop1 == 0x4A046 && kMusicIrqLoop1End == 0x4A076);
static_assert(kMusicIrqFirst1 == 0x4A076 && kMusicIrqFirst1End == 0x4A0A6);
static_assert(kMusicIrqEnd1 == 0x4A0A6 && kMusicIrqEnd1End == 0x4A0D6);
static_assert(kMusicIrqLoop2 == 0x4A0D6 && kMusicIrqLoop2End == 0x4A106);
static_assert(kMusicIrqFirst2 == 0x4A106 && kMusicIrqFirst2End == 0x4A136);
static_assert(kMusicIrqEnd2 == 0x4A136 && kMusicIrqEnd2End == 0x4A166);
static_assert(kMusicIrqCh3Sample == 0x4A166 && kMusicIrqCh3SampleEnd == 0x4A1A6);

namespace {
constexpr uint32_t kLoopPartWords = 0x4A18A;  // in music_irq_ch3_sample
constexpr uint32_t kNextEvent = 0x4A1DC;      // in music_tick
MACHINE_INLINE uint32_t reg(uint32_t offset) { return cpu.a[0] + offset; }
}  // namespace

// Entered from the level-6 server with A0 = $DFF000. Reloads timer A as a
// one-shot of 2769 ticks, makes the queued starts (interrupts first, so that
// each channel's start request finds its interrupt enabled) and points the
// node at the tick phase. Does nothing once the music has stopped. Behind
// it, the end of a note on in the event stream (A5 = the channel tables, D1
// = channel x 4, A0 at the note's first parameter): the channel's start and
// interrupt queued for the next DMA phase, and reading goes on past the note.
// range $49E96-$49F06
void music_timer_dma_phase() {
    switch (cpu.pc) {
    AT(0x49E96):  // TST.B timer flag
        cyc(16); tst(mem_read8(kTimerFlag), 1);
    AT(0x49E9C):  // BNE.S $49EA0
        cyc(10); if (cc_ne()) GOTO(0x49EA0);
    AT(0x49E9E):  // RTS
        cyc(16); RTS();
    AT(0x49EA0):  // MOVE.B #$D0,$BFD400
        CHECK_IO(0x49EA0);
        cyc(20); move_b(0xD0, Mem{kCiabTalo});
    AT(0x49EA8):  // MOVE.B #$0A,$BFD500
        CHECK_IO(0x49EA8);
        cyc(20); move_b(0x0A, Mem{kCiabTahi});
    AT(0x49EB0):  // ORI.B #$09,$BFDE00
        CHECK_IO(0x49EB0);
        cyc(28); move_b(mem_read8(kCiabCra) | 0x09, Mem{kCiabCra});
    AT(0x49EB8):  // MOVE.W pending_intena,$9A(A0)
        CHECK_IO(0x49EB8);
        cyc(24); move_w(mem_read16(kPendingIntena), Mem{reg(0x9A)});
    AT(0x49EC0):  // CLR.W pending_intena
        cyc(20); move_w(0, Mem{kPendingIntena});
    AT(0x49EC6):  // MOVE.W pending_dmacon,$96(A0)
        CHECK_IO(0x49EC6);
        cyc(24); move_w(mem_read16(kPendingDmacon), Mem{reg(0x96)});
    AT(0x49ECE):  // CLR.W pending_dmacon
        cyc(20); move_w(0, Mem{kPendingDmacon});
    AT(0x49ED4):  // MOVEA.L timer_interrupt_node,A1
        cyc(20); cpu.a[1] = mem_read32(kTimerInterruptNode);
    AT(0x49EDA):  // MOVE.L #music_timer_tick_phase,$12(A1)
        cyc(24); move_l(kMusicTimerTickPhase, Mem{cpu.a[1] + kNodeCode});
    AT(0x49EE2):  // RTS
        cyc(16); RTS();
    AT(0x49EE4):  // LSR.W #1,D1
        cyc(8); lsr_w(1, D{1});
    AT(0x49EE6):  // MOVE.W 48(A5,D1.W),D0
        cyc(14); move_w(mem_read16(index_w(cpu.a[5], cpu.d[1], 48)), D{0});
    AT(0x49EEA):  // OR.W D0,pending_dmacon
        cyc(20); move_w(mem_read16(kPendingDmacon) | (cpu.d[0] & 0xFFFF), Mem{kPendingDmacon});
    AT(0x49EF0):  // MOVE.W 54(A5,D1.W),D0
        cyc(14); move_w(mem_read16(index_w(cpu.a[5], cpu.d[1], 54)), D{0});
    AT(0x49EF4):  // OR.W D0,pending_intena
        cyc(20); move_w(mem_read16(kPendingIntena) | (cpu.d[0] & 0xFFFF), Mem{kPendingIntena});
    AT(0x49EFA):  // ADDQ.L #2,A0
        cyc(8); cpu.a[0] += 2;
    AT(0x49EFC):  // BRA.W $4A1DC
        cyc(10); JUMP(kNextEvent);
    BAD_ENTRY();
    }
}

// Entered from the level-6 server with A0 = $DFF000. Reloads timer A as a
// one-shot of 513 ticks and goes on into the sequencer tick, which points the
// node at the DMA phase. Does nothing once the music has stopped.
// range $49F06-$49F56
void music_timer_tick_phase() {
    switch (cpu.pc) {
    AT(0x49F06):  // TST.B timer flag
        cyc(16); tst(mem_read8(kTimerFlag), 1);
    AT(0x49F0C):  // BNE.S $49F10
        cyc(10); if (cc_ne()) GOTO(0x49F10);
    AT(0x49F0E):  // RTS
        cyc(16); RTS();
    AT(0x49F10):  // MOVE.B #$00,$BFD400
        CHECK_IO(0x49F10);
        cyc(20); move_b(0x00, Mem{kCiabTalo});
    AT(0x49F18):  // MOVE.B #$02,$BFD500
        CHECK_IO(0x49F18);
        cyc(20); move_b(0x02, Mem{kCiabTahi});
    AT(0x49F20):  // ORI.B #$09,$BFDE00
        CHECK_IO(0x49F20);
        cyc(28); move_b(mem_read8(kCiabCra) | 0x09, Mem{kCiabCra});
    AT(0x49F28):  // BRA.W music_tick
        cyc(10); JUMP(kMusicTick);
    BAD_ENTRY();
    }
}

// The level-4 server while a song plays. One interrupting channel at a time,
// in the order AUD1, AUD3, AUD0, AUD2, runs the routine of its slot with
// A1 = the slot's data; a slot without a routine (a request the effects left
// pending when the song took the channels) is only acknowledged.
// range $49F56-$49FB6
void music_audio_interrupt() {
    constexpr uint16_t saved = reg_d(0) | reg_d(1) | reg_d(2) | reg_a(0) | reg_a(1) | reg_a(5) | reg_a(6);
    switch (cpu.pc) {
    AT(0x49F56):  // MOVEM.L D0-D2/A0-A1/A5-A6,-(A7)
        movem_push(saved);
    AT(0x49F5A):  // LEA $DFF000,A0
        cyc(12); cpu.a[0] = 0xDFF000;
    AT(0x49F60):  // MOVEA.L $4.W,A6
        cyc(16); cpu.a[6] = mem_read32(0x4);
    AT(0x49F64):  // MOVE.W $1C(A0),D1
        CHECK_IO(0x49F64);
        cyc(12); move_w(mem_read16(reg(0x1C)), D{1});
    AT(0x49F68):  // BTST #14,D1
        cyc(10); btst(14, cpu.d[1]);
    AT(0x49F6C):  // BNE.S $49F74
        cyc(10); if (cc_ne()) GOTO(0x49F74);
    AT(0x49F6E):  // MOVEM.L (A7)+,D0-D2/A0-A1/A5-A6
        movem_pop(saved);
    AT(0x49F72):  // RTE
        cyc(20); RTE();
    AT(0x49F74):  // AND.W $1E(A0),D1
        CHECK_IO(0x49F74);
        cyc(12); move_w(cpu.d[1] & mem_read16(reg(0x1E)), D{1});
    AT(0x49F78):  // MOVEQ #8,D0
        cyc(4); move_l(8, D{0});
    AT(0x49F7A):  // BTST D0,D1
        cyc(6); btst(8, cpu.d[1]);
    AT(0x49F7C):  // BNE.S $49F90
        cyc(10); if (cc_ne()) GOTO(0x49F90);
    AT(0x49F7E):  // MOVEQ #10,D0
        cyc(4); move_l(10, D{0});
    AT(0x49F80):  // BTST D0,D1
        cyc(6); btst(10, cpu.d[1]);
    AT(0x49F82):  // BNE.S $49F90
        cyc(10); if (cc_ne()) GOTO(0x49F90);
    AT(0x49F84):  // MOVEQ #7,D0
        cyc(4); move_l(7, D{0});
    AT(0x49F86):  // BTST D0,D1
        cyc(6); btst(7, cpu.d[1]);
    AT(0x49F88):  // BNE.S $49F90
        cyc(10); if (cc_ne()) GOTO(0x49F90);
    AT(0x49F8A):  // MOVEQ #9,D0
        cyc(4); move_l(9, D{0});
    AT(0x49F8C):  // BTST D0,D1
        cyc(6); btst(9, cpu.d[1]);
    AT(0x49F8E):  // BEQ.S $49F6E
        cyc(10); if (cc_eq()) BACK_TO(0x49F6E);
    AT(0x49F90):  // MOVEQ #0,D2
        cyc(4); move_l(0, D{2});
    AT(0x49F92):  // BSET D0,D2
        cyc(8); bset(D{0}, D{2});
    AT(0x49F94):  // SUBQ.W #7,D0
        cyc(4); sub_w(7, D{0});
    AT(0x49F96):  // LSL.W #3,D0
        cyc(12); lsl_w(3, D{0});
    AT(0x49F98):  // LEA audio_irq_slots,A1
        cyc(12); cpu.a[1] = kAudioIrqSlots;
    AT(0x49F9E):  // MOVEA.L 4(A1,D0.W),A5
        cyc(18); cpu.a[5] = mem_read32(cpu.a[1] + kIrqCode + sext16(cpu.d[0]));
    AT(0x49FA2):  // MOVEA.L 0(A1,D0.W),A1
        cyc(18); cpu.a[1] = mem_read32(cpu.a[1] + kIrqData + sext16(cpu.d[0]));
    AT(0x49FA6):  // MOVE.L A5,D0
        cyc(4); move_l(A{5}, D{0});
    AT(0x49FA8):  // BNE.S $49FB0
        cyc(10); if (cc_ne()) GOTO(0x49FB0);
    AT(0x49FAA):  // MOVE.W D2,$9C(A0)
        CHECK_IO(0x49FAA);
        cyc(12); move_w(D{2}, Mem{reg(0x9C)});
    AT(0x49FAE):  // BRA.S $49F64
        cyc(10); BACK_TO(0x49F64);
    AT(0x49FB0):  // JSR (A5)
        cyc(16); CALL(cpu.a[5], 0x49FB2);
    AT(0x49FB2):  // BRA.S $49F64
        cyc(10); BACK_TO(0x49F64);
    BAD_ENTRY();
    }
}

// Channel 0, at the first interrupt of a looped note: while the note plays,
// the loop part (loop_start to loop_end or the end of the data) follows the
// first block and repeats with the channel's interrupt off. A1 = the sample.
// range $49FB6-$49FE6
void music_irq_loop_0() {
    switch (cpu.pc) {
    AT(0x49FB6):  // BTST #0,3(A0)
        CHECK_IO(0x49FB6);
        cyc(16); btst(0, mem_read8(reg(3)));
    AT(0x49FBC):  // BEQ.S $49FD4
        cyc(10); if (cc_eq()) GOTO(0x49FD4);
    AT(0x49FBE):  // BSR.W the loop part's words
        cyc(18); CALL(kLoopPartWords, 0x49FC2);
    AT(0x49FC2):  // MOVE.W D2,$A4(A0)
        CHECK_IO(0x49FC2);
        cyc(12); move_w(D{2}, Mem{reg(0xA4)});
    AT(0x49FC6):  // ADDA.L -8(A1),A1
        cyc(18); cpu.a[1] += mem_read32(cpu.a[1] + kSampleLoopStart);
    AT(0x49FCA):  // MOVE.L A1,$A0(A0)
        CHECK_IO(0x49FCA);
        cyc(16); move_l(A{1}, Mem{reg(0xA0)});
    AT(0x49FCE):  // MOVE.W #$0080,$9A(A0)
        CHECK_IO(0x49FCE);
        cyc(16); move_w(0x0080, Mem{reg(0x9A)});
    AT(0x49FD4):  // MOVE.W #$0080,$9C(A0)
        CHECK_IO(0x49FD4);
        cyc(16); move_w(0x0080, Mem{reg(0x9C)});
    AT(0x49FDA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Channel 0, at the interrupt that starts a one-shot block: the next one,
// at its end, stops the channel.
// range $49FE6-$4A016
void music_irq_first_0() {
    switch (cpu.pc) {
    AT(0x49FE6):  // BTST #0,3(A0)
        CHECK_IO(0x49FE6);
        cyc(16); btst(0, mem_read8(reg(3)));
    AT(0x49FEC):  // BEQ.S $49FF8
        cyc(10); if (cc_eq()) GOTO(0x49FF8);
    AT(0x49FEE):  // MOVE.L #music_irq_end_0,audio_irq_slots+4
        cyc(28); move_l(kMusicIrqEnd0, Mem{kAudioIrqSlots + 0 + kIrqCode});
    AT(0x49FF8):  // MOVE.W #$0080,$9C(A0)
        CHECK_IO(0x49FF8);
        cyc(16); move_w(0x0080, Mem{reg(0x9C)});
    AT(0x49FFE):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Channel 0, at the end of a one-shot block: DMA and interrupt off.
// range $4A016-$4A046
void music_irq_end_0() {
    switch (cpu.pc) {
    AT(0x4A016):  // MOVE.W #$0001,$96(A0)
        CHECK_IO(0x4A016);
        cyc(16); move_w(0x0001, Mem{reg(0x96)});
    AT(0x4A01C):  // MOVE.W #$0080,$9A(A0)
        CHECK_IO(0x4A01C);
        cyc(16); move_w(0x0080, Mem{reg(0x9A)});
    AT(0x4A022):  // MOVE.W #$0080,$9C(A0)
        CHECK_IO(0x4A022);
        cyc(16); move_w(0x0080, Mem{reg(0x9C)});
    AT(0x4A028):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Channel 1, at the first interrupt of a looped note: while the note plays,
// the loop part (loop_start to loop_end or the end of the data) follows the
// first block and repeats with the channel's interrupt off. A1 = the sample.
// range $4A046-$4A076
void music_irq_loop_1() {
    switch (cpu.pc) {
    AT(0x4A046):  // BTST #1,3(A0)
        CHECK_IO(0x4A046);
        cyc(16); btst(1, mem_read8(reg(3)));
    AT(0x4A04C):  // BEQ.S $4A064
        cyc(10); if (cc_eq()) GOTO(0x4A064);
    AT(0x4A04E):  // BSR.W the loop part's words
        cyc(18); CALL(kLoopPartWords, 0x4A052);
    AT(0x4A052):  // MOVE.W D2,$B4(A0)
        CHECK_IO(0x4A052);
        cyc(12); move_w(D{2}, Mem{reg(0xB4)});
    AT(0x4A056):  // ADDA.L -8(A1),A1
        cyc(18); cpu.a[1] += mem_read32(cpu.a[1] + kSampleLoopStart);
    AT(0x4A05A):  // MOVE.L A1,$B0(A0)
        CHECK_IO(0x4A05A);
        cyc(16); move_l(A{1}, Mem{reg(0xB0)});
    AT(0x4A05E):  // MOVE.W #$0100,$9A(A0)
        CHECK_IO(0x4A05E);
        cyc(16); move_w(0x0100, Mem{reg(0x9A)});
    AT(0x4A064):  // MOVE.W #$0100,$9C(A0)
        CHECK_IO(0x4A064);
        cyc(16); move_w(0x0100, Mem{reg(0x9C)});
    AT(0x4A06A):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Channel 1, at the interrupt that starts a one-shot block: the next one,
// at its end, stops the channel.
// range $4A076-$4A0A6
void music_irq_first_1() {
    switch (cpu.pc) {
    AT(0x4A076):  // BTST #1,3(A0)
        CHECK_IO(0x4A076);
        cyc(16); btst(1, mem_read8(reg(3)));
    AT(0x4A07C):  // BEQ.S $4A088
        cyc(10); if (cc_eq()) GOTO(0x4A088);
    AT(0x4A07E):  // MOVE.L #music_irq_end_1,audio_irq_slots+12
        cyc(28); move_l(kMusicIrqEnd1, Mem{kAudioIrqSlots + 8 + kIrqCode});
    AT(0x4A088):  // MOVE.W #$0100,$9C(A0)
        CHECK_IO(0x4A088);
        cyc(16); move_w(0x0100, Mem{reg(0x9C)});
    AT(0x4A08E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Channel 1, at the end of a one-shot block: DMA and interrupt off.
// range $4A0A6-$4A0D6
void music_irq_end_1() {
    switch (cpu.pc) {
    AT(0x4A0A6):  // MOVE.W #$0002,$96(A0)
        CHECK_IO(0x4A0A6);
        cyc(16); move_w(0x0002, Mem{reg(0x96)});
    AT(0x4A0AC):  // MOVE.W #$0100,$9A(A0)
        CHECK_IO(0x4A0AC);
        cyc(16); move_w(0x0100, Mem{reg(0x9A)});
    AT(0x4A0B2):  // MOVE.W #$0100,$9C(A0)
        CHECK_IO(0x4A0B2);
        cyc(16); move_w(0x0100, Mem{reg(0x9C)});
    AT(0x4A0B8):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Channel 2, at the first interrupt of a looped note: while the note plays,
// the loop part (loop_start to loop_end or the end of the data) follows the
// first block and repeats with the channel's interrupt off. A1 = the sample.
// range $4A0D6-$4A106
void music_irq_loop_2() {
    switch (cpu.pc) {
    AT(0x4A0D6):  // BTST #2,3(A0)
        CHECK_IO(0x4A0D6);
        cyc(16); btst(2, mem_read8(reg(3)));
    AT(0x4A0DC):  // BEQ.S $4A0F4
        cyc(10); if (cc_eq()) GOTO(0x4A0F4);
    AT(0x4A0DE):  // BSR.W the loop part's words
        cyc(18); CALL(kLoopPartWords, 0x4A0E2);
    AT(0x4A0E2):  // MOVE.W D2,$C4(A0)
        CHECK_IO(0x4A0E2);
        cyc(12); move_w(D{2}, Mem{reg(0xC4)});
    AT(0x4A0E6):  // ADDA.L -8(A1),A1
        cyc(18); cpu.a[1] += mem_read32(cpu.a[1] + kSampleLoopStart);
    AT(0x4A0EA):  // MOVE.L A1,$C0(A0)
        CHECK_IO(0x4A0EA);
        cyc(16); move_l(A{1}, Mem{reg(0xC0)});
    AT(0x4A0EE):  // MOVE.W #$0200,$9A(A0)
        CHECK_IO(0x4A0EE);
        cyc(16); move_w(0x0200, Mem{reg(0x9A)});
    AT(0x4A0F4):  // MOVE.W #$0200,$9C(A0)
        CHECK_IO(0x4A0F4);
        cyc(16); move_w(0x0200, Mem{reg(0x9C)});
    AT(0x4A0FA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Channel 2, at the interrupt that starts a one-shot block: the next one,
// at its end, stops the channel.
// range $4A106-$4A136
void music_irq_first_2() {
    switch (cpu.pc) {
    AT(0x4A106):  // BTST #2,3(A0)
        CHECK_IO(0x4A106);
        cyc(16); btst(2, mem_read8(reg(3)));
    AT(0x4A10C):  // BEQ.S $4A118
        cyc(10); if (cc_eq()) GOTO(0x4A118);
    AT(0x4A10E):  // MOVE.L #music_irq_end_2,audio_irq_slots+20
        cyc(28); move_l(kMusicIrqEnd2, Mem{kAudioIrqSlots + 16 + kIrqCode});
    AT(0x4A118):  // MOVE.W #$0200,$9C(A0)
        CHECK_IO(0x4A118);
        cyc(16); move_w(0x0200, Mem{reg(0x9C)});
    AT(0x4A11E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Channel 2, at the end of a one-shot block: DMA and interrupt off.
// range $4A136-$4A166
void music_irq_end_2() {
    switch (cpu.pc) {
    AT(0x4A136):  // MOVE.W #$0004,$96(A0)
        CHECK_IO(0x4A136);
        cyc(16); move_w(0x0004, Mem{reg(0x96)});
    AT(0x4A13C):  // MOVE.W #$0200,$9A(A0)
        CHECK_IO(0x4A13C);
        cyc(16); move_w(0x0200, Mem{reg(0x9A)});
    AT(0x4A142):  // MOVE.W #$0200,$9C(A0)
        CHECK_IO(0x4A142);
        cyc(16); move_w(0x0200, Mem{reg(0x9C)});
    AT(0x4A148):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Channel 3's sample under the driver: a pass counted at each interrupt, the
// channel off when the count goes negative. Behind it, the loop routines'
// length of a loop part.
// range $4A166-$4A1A6
void music_irq_ch3_sample() {
    switch (cpu.pc) {
    AT(0x4A166):  // BTST #3,3(A0)
        CHECK_IO(0x4A166);
        cyc(16); btst(3, mem_read8(reg(3)));
    AT(0x4A16C):  // BEQ.S $4A182
        cyc(10); if (cc_eq()) GOTO(0x4A182);
    AT(0x4A16E):  // SUBQ.W #1,ch3_repeats_left
        cyc(20); sub_w(1, Mem{kCh3RepeatsLeft});
    AT(0x4A174):  // BPL.S $4A182
        cyc(10); if (cc_pl()) GOTO(0x4A182);
    AT(0x4A176):  // MOVE.W #$0008,$96(A0)
        CHECK_IO(0x4A176);
        cyc(16); move_w(0x0008, Mem{reg(0x96)});
    AT(0x4A17C):  // MOVE.W #$0400,$9A(A0)
        CHECK_IO(0x4A17C);
        cyc(16); move_w(0x0400, Mem{reg(0x9A)});
    AT(0x4A182):  // MOVE.W #$0400,$9C(A0)
        CHECK_IO(0x4A182);
        cyc(16); move_w(0x0400, Mem{reg(0x9C)});
    AT(0x4A188):  // RTS
        cyc(16); RTS();
    // A1 = a sample: D2 := the words from loop_start to loop_end (or to the
    // end of the data when loop_end is 0).
    AT(0x4A18A):  // MOVE.L -4(A1),D2
        cyc(16); move_l(mem_read32(cpu.a[1] + kSampleLoopEnd), D{2});
    AT(0x4A18E):  // BNE.S $4A196
        cyc(10); if (cc_ne()) GOTO(0x4A196);
    AT(0x4A190):  // MOVEQ #-16,D2
        cyc(4); move_l(0xFFFFFFF0u, D{2});
    AT(0x4A192):  // ADD.L -14(A1),D2
        cyc(18); add_l(mem_read32(cpu.a[1] + kSampleSize), D{2});
    AT(0x4A196):  // SUB.L -8(A1),D2
        cyc(18); sub_l(mem_read32(cpu.a[1] + kSampleLoopStart), D{2});
    AT(0x4A19A):  // LSR.L #1,D2
        cyc(10); cpu.d[2] = m68k_shift_right(cpu.d[2], 1, 4);
    AT(0x4A19C):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
