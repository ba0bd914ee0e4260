// Conversion of a freshly registered script's resources, in place: its 4-plane
// images into the planar layout the blitter draws (from 4-bit chunky pixels
// when the file says so), with the fourth plane replaced by a mask where an
// image asks for it, and its delta-packed samples into 8-bit sample bytes.
// Both stage through the back screen buffer.
//
// The script runs from its header (A1) to script_memory_end, since it is the
// one registered last. A record whose data would not lie inside the script is
// skipped, so nothing outside the script is read as a resource or written; so
// is an image of more than one staging plane (8,000 bytes) a plane, and a
// sample with fewer than 2 or more than 30,000 packed bytes.
//
// Several slots may name one record. Each record is converted once, by the
// first slot that names it: that record is then marked (bit 7 of its kind for
// an image, of its packing byte for a sample, so that the tests that choose
// what to convert skip it) and so is its slot (bit 23 of its offset, which
// takes the offset far outside any script). Once the whole table has been
// walked, every slot that so names a record inside the script is set back
// and its record's mark cleared. A slot that names a record inside the script
// is never read as marked, so a file whose slots each name their own record
// converts as it would without the marks, and the walk stays one step a slot.
//
// Records that overlap are distinct records, each converted in turn, though
// converting one destroys the other's data: a file whose slots name records
// a few bytes apart inside one large image would take a whole conversion of a
// screen for each slot. Each conversion therefore has a budget of bytes: the
// script's own size, which records that do not overlap, each converted once,
// can never exceed together. Each record about to be converted (once its tests
// have passed: for an image, all of them; for a sample, that it lies inside
// the script) is charged its size; a record that the budget cannot pay for
// stops the game with a message. Such a file is malformed beyond repair (its
// pictures or sounds are already destroyed), so going on without the rest of
// its records would only show the damage, and a stop that says so is plainer.
// Every other file converts exactly as before.
//
// Map: res_convert_images ($40D76-$40EF0) and res_unpack_samples
// ($40C9E-$40D66, its marks behind its own code) go on, for the marks, in
// res_conversion_marks behind op_spawn_at_hotspot's own code, which that
// statement hands these PCs to:
//   $423EA-$423FE  res_mark_image: the slot's registers back, the image and
//                  its slot marked, conversion_marks set; BRA $40EE4, the
//                  next slot
//   $42402-$4240A  res_clear_image_marks: the image count; falls into
//   $4240C-$4244C  res_clear_marks: when conversion_marks is set, every
//                  marked slot of the table set back and its record's mark
//                  cleared, from the table's end
//   $42450-$42454  res_conversion_done: the registers back; RTS
//   $42456-$4245C  res_start_conversion_budget: a whole budget (D6, the
//                  script's size), then res_check_span for the caller
//   $42460-$42470  res_charge_record: res_check_span, then the record's size
//                  off the budget; a budget that cannot pay stops the game
#include "game/platform/platform.h"
#include "game/scripts/files.h"
#include "machine/fatal.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kResUnpackSamples == 0x40C9E && kResUnpackSamplesEnd == 0x40D66);
static_assert(kResConvertImages == 0x40D76 && kResConvertImagesEnd == 0x40EF0);
static_assert(kResExpandSample == 0x40EF0 && kResExpandSampleEnd == 0x40F3C);
static_assert(kResCheckSpan == 0x40F3C && kResCheckSpanEnd == 0x40F46);
static_assert(kResMarkImage == 0x423EA && kResClearImageMarks == 0x42402 && kResClearMarks == 0x4240C &&
              kResConversionDone == 0x42450);
static_assert(kConversionMarks == scripts_layer::kConversionMarks);
static_assert(kResStartConversionBudget == 0x42456 && kResChargeRecord == 0x42460);
static_assert(kConversionBudget == scripts_layer::kConversionBudget);

// Where res_mark_image goes back into res_convert_images: the next slot.
constexpr uint32_t kResConvertImagesNextSlot = 0x40EE4;
// Where res_charge_record returns to in res_convert_images: an image's record
// charged (from res_unpack_samples, it returns to $40D1A).
constexpr uint32_t kResConvertImagesCharged = 0x40E1C;

namespace {
constexpr uint16_t kAll = 0x7FFF;
constexpr uint16_t kD6D7A2 = reg_d(6) | reg_d(7) | reg_a(2);
constexpr int32_t kStaging1 = 8000, kStaging2 = 16000, kStaging3 = 24000;

// A record that the conversion's budget cannot pay for: records of the script
// at A5 overlap. The game stops, naming the script and what was converted.
[[gnu::cold]] void conversion_budget_spent() {
    const bool images = mem_read32(cpu.a[7]) == kResConvertImagesCharged;
    emu_fatal_error("The %s of script %u overlap one another: converting them would take more than the "
                    "script's %u bytes.",
                    images ? "images" : "samples", static_cast<unsigned>(mem_read16(cpu.a[5] + kShScriptId)),
                    static_cast<unsigned>(cpu.d[6]));
}

// ADD.W D0,D0: the pixel bit out into X.
void shift_pixel_bit_out() {
    cyc(4);
    add_w(D{0}, D{0});
}
// ADDX.W Dn,Dn: X shifted in from the right.
void shift_plane_bit_in(int n) {
    cyc(4);
    uint32_t old = cpu.d[n] & 0xFFFF;
    uint32_t result = ((old << 1) | cpu.flag_x) & 0xFFFF;
    set_word(cpu.d[n], result);
    cpu.flag_x = cpu.flag_c = (old >> 15) & 1;
    cpu.flag_v = ((old >> 15) ^ (old >> 14)) & 1;
    cpu.flag_n = (result >> 15) & 1;
    if (result != 0) cpu.flag_z = 0;
}
}  // namespace

// Expands each delta-packed sample of the script at A1 when bit 0 of the
// file's flags is set.
// range $40C9E-$40D66
void res_unpack_samples() {
    switch (cpu.pc) {
    AT(0x40C9E):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(kAll);
    AT(0x40CA2):  // BTST #0,$47C5E
        cyc(20); btst(0, mem_read8(kResourceFlags));
    AT(0x40CAA):  // BEQ.W $42450 (res_conversion_done)
        cyc(10); if (cc_eq()) JUMP(kResConversionDone);
    AT(0x40CAE):  // MOVEA.L A1,A5
        cyc(4); cpu.a[5] = cpu.a[1];
    AT(0x40CB0):  // MOVE.L $47C76,D6
        cyc(20); move_l(mem_read32(kScriptMemoryEnd), D{6});
    AT(0x40CB6):  // SUB.L A5,D6
        cyc(8); sub_l(A{5}, D{6});
    AT(0x40CB8):  // MOVE.L $E(A5),D0
        cyc(16); move_l(mem_read32(cpu.a[5] + 0x0E), D{0});
    AT(0x40CBC):  // MOVEQ #$12,D1
        cyc(4); move_l(0x12, D{1});
    AT(0x40CBE):  // BSR.W $42456 (res_start_conversion_budget)
        cyc(18); CALL(kResStartConversionBudget, 0x40CC2);
    AT(0x40CC2):  // BCS.W $42450 (res_conversion_done)
        cyc(10); if (cpu.flag_c) JUMP(kResConversionDone);
    AT(0x40CC6):  // LEA 0(A5,D0.L),A0
        cyc(12); cpu.a[0] = cpu.a[5] + cpu.d[0];
    AT(0x40CCA):  // MOVE.W $10(A0),D7
        cyc(12); move_w(mem_read16(cpu.a[0] + 0x10), D{7});
    AT(0x40CCE):  // BEQ.W $42450 (res_conversion_done)
        cyc(10); if (cc_eq()) JUMP(kResConversionDone);
    AT(0x40CD2):  // MOVE.L $C(A0),D0
        cyc(16); move_l(mem_read32(cpu.a[0] + 0x0C), D{0});
    AT(0x40CD6):  // MOVEA.L A0,A2
        cyc(4); cpu.a[2] = cpu.a[0];
    AT(0x40CD8):  // ADDA.L D0,A2
        cyc(8); cpu.a[2] += cpu.d[0];
    AT(0x40CDA):  // SUBQ.W #1,D7
        cyc(4); sub_w(1, D{7});
    AT(0x40CDC):  // LEA $40D66,A4
        cyc(12); cpu.a[4] = kDeltaTable;
    AT(0x40CE2):  // MOVE.L A2,D0
        cyc(4); move_l(A{2}, D{0});
    AT(0x40CE4):  // SUB.L A5,D0
        cyc(8); sub_l(A{5}, D{0});
    AT(0x40CE6):  // MOVEQ #4,D1
        cyc(4); move_l(4, D{1});
    AT(0x40CE8):  // BSR.W $40F3C
        cyc(18); CALL(kResCheckSpan, 0x40CEC);
    AT(0x40CEC):  // BCS.W $40D34
        cyc(10); if (cpu.flag_c) GOTO(0x40D34);
    AT(0x40CF0):  // MOVEA.L A2,A3
        cyc(4); cpu.a[3] = cpu.a[2];
    AT(0x40CF2):  // ADDA.L (A2),A3
        cyc(14); cpu.a[3] += mem_read32(cpu.a[2]);
    AT(0x40CF4):  // MOVE.L A3,D0
        cyc(4); move_l(A{3}, D{0});
    AT(0x40CF6):  // SUB.L A5,D0
        cyc(8); sub_l(A{5}, D{0});
    AT(0x40CF8):  // MOVEQ #$10,D1
        cyc(4); move_l(0x10, D{1});
    AT(0x40CFA):  // BSR.W $40F3C
        cyc(18); CALL(kResCheckSpan, 0x40CFE);
    AT(0x40CFE):  // BCS.S $40D34
        cyc(10); if (cpu.flag_c) GOTO(0x40D34);
    AT(0x40D00):  // MOVE.B (A3),D1
        cyc(8); move_b(mem_read8(cpu.a[3]), D{1});
    AT(0x40D02):  // SUBQ.B #1,D1
        cyc(4); sub_b(1, D{1});
    AT(0x40D04):  // CMPI.B #1,D1
        cyc(8); cmp(1, cpu.d[1], 1);
    AT(0x40D08):  // BHI.S $40D34
        cyc(10); if (cc_hi()) GOTO(0x40D34);
    AT(0x40D0A):  // CMPI.B #1,6(A3)
        cyc(16); cmp(1, mem_read8(cpu.a[3] + 6), 1);
    AT(0x40D10):  // BNE.S $40D34
        cyc(10); if (cc_ne()) GOTO(0x40D34);
    AT(0x40D12):  // MOVE.L 2(A3),D1
        cyc(16); move_l(mem_read32(cpu.a[3] + 2), D{1});
    AT(0x40D16):  // BSR.W $42460 (res_charge_record)
        cyc(18); CALL(kResChargeRecord, 0x40D1A);
    AT(0x40D1A):  // BCS.S $40D34
        cyc(10); if (cpu.flag_c) GOTO(0x40D34);
    AT(0x40D1C):  // CMPI.L #20,D1
        cyc(14); cmp(20, cpu.d[1], 4);
    AT(0x40D22):  // BCS.S $40D34
        cyc(10); if (cpu.flag_c) GOTO(0x40D34);
    AT(0x40D24):  // CMPI.L #60017,D1
        cyc(14); cmp(16 + 2 * kMaxPackedSampleBytes + 1, cpu.d[1], 4);
    AT(0x40D2A):  // BHI.S $40D34
        cyc(10); if (cc_hi()) GOTO(0x40D34);
    AT(0x40D2C):  // BSR.W $40EF0
        cyc(18); CALL(kResExpandSample, 0x40D30);
    AT(0x40D30):  // BRA.W $40D3E
        cyc(10); GOTO(0x40D3E);
    AT(0x40D34):  // ADDQ.L #4,A2
        cyc(8); cpu.a[2] += 4;
    AT(0x40D36):  // DBF D7,$40CE2
        cyc(10); if (dbf(D{7})) BACK_TO(0x40CE2);
    AT(0x40D3A):  // BRA.W $40D56
        cyc(10); GOTO(0x40D56);
    // The sample expanded: its size lowered, then the sample and its slot
    // marked, so that no later slot that names it expands it again.
    AT(0x40D3E):  // SUBQ.L #2,2(A3)
        cyc(20);
        sub_l(2, Mem{cpu.a[3] + 2});
    AT(0x40D42):  // BCHG #7,6(A3)
        cyc(20); bchg(7, Mem{cpu.a[3] + 6});
    AT(0x40D48):  // BCHG #7,1(A2)
        cyc(20); bchg(7, Mem{cpu.a[2] + 1});
    AT(0x40D4E):  // ST $47C60
        cyc(20); mem_write8(kConversionMarks, 0xFF);
    AT(0x40D54):  // BRA.S $40D34
        cyc(10); BACK_TO(0x40D34);
    // Every slot walked: the marks cleared, walking the table back from its end.
    AT(0x40D56):  // MOVE.L $E(A5),D0
        cyc(16); move_l(mem_read32(cpu.a[5] + 0x0E), D{0});
    AT(0x40D5A):  // MOVE.W $10(A5,D0.L),D7
        cyc(14); move_w(mem_read16(cpu.a[5] + cpu.d[0] + 0x10), D{7});
    AT(0x40D5E):  // MOVEQ #6,D3
        cyc(4); move_l(6, D{3});
    AT(0x40D60):  // BRA.W $4240C (res_clear_marks)
        cyc(10); JUMP(kResClearMarks);
    BAD_ENTRY();
    }
}

// Every kind 0 and kind 2 image of the script at A1 through the staging planes
// and back, plane 3 made the mask when flags bit 4 or 5 asks for it.
// range $40D76-$40EF0
void res_convert_images() {
    switch (cpu.pc) {
    AT(0x40D76):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(kAll);
    AT(0x40D7A):  // MOVE.B #1,$47CC7
        cyc(20); move_b(1, Mem{kReprojectAll});
    AT(0x40D82):  // MOVEA.L A1,A5
        cyc(4); cpu.a[5] = cpu.a[1];
    AT(0x40D84):  // MOVE.L $47C76,D6
        cyc(20); move_l(mem_read32(kScriptMemoryEnd), D{6});
    AT(0x40D8A):  // SUB.L A5,D6
        cyc(8); sub_l(A{5}, D{6});
    AT(0x40D8C):  // MOVE.L $E(A5),D0
        cyc(16); move_l(mem_read32(cpu.a[5] + 0x0E), D{0});
    AT(0x40D90):  // MOVEQ #6,D1
        cyc(4); move_l(6, D{1});
    AT(0x40D92):  // BSR.W $42456 (res_start_conversion_budget)
        cyc(18); CALL(kResStartConversionBudget, 0x40D96);
    AT(0x40D96):  // BCS.W $42450 (res_conversion_done)
        cyc(10); if (cpu.flag_c) JUMP(kResConversionDone);
    AT(0x40D9A):  // LEA 0(A5,D0.L),A0
        cyc(12); cpu.a[0] = cpu.a[5] + cpu.d[0];
    AT(0x40D9E):  // MOVE.W 4(A0),D7
        cyc(12); move_w(mem_read16(cpu.a[0] + 4), D{7});
    AT(0x40DA2):  // BEQ.W $42450 (res_conversion_done)
        cyc(10); if (cc_eq()) JUMP(kResConversionDone);
    AT(0x40DA6):  // MOVEA.L A0,A2
        cyc(4); cpu.a[2] = cpu.a[0];
    AT(0x40DA8):  // ADDA.L (A0),A2
        cyc(14); cpu.a[2] += mem_read32(cpu.a[0]);
    AT(0x40DAA):  // SUBQ.W #1,D7
        cyc(4); sub_w(1, D{7});
    AT(0x40DAC):  // MOVEA.L $47870,A4
        cyc(20); cpu.a[4] = mem_read32(kBackPlanes);
    AT(0x40DB2):  // MOVEA.L (A4),A4
        cyc(12); cpu.a[4] = mem_read32(cpu.a[4]);
    // One image_table slot.
    AT(0x40DB4):  // MOVE.L A2,D0
        cyc(4); move_l(A{2}, D{0});
    AT(0x40DB6):  // SUB.L A5,D0
        cyc(8); sub_l(A{5}, D{0});
    AT(0x40DB8):  // MOVEQ #4,D1
        cyc(4); move_l(4, D{1});
    AT(0x40DBA):  // BSR.W $40F3C
        cyc(18); CALL(kResCheckSpan, 0x40DBE);
    AT(0x40DBE):  // BCS.W $40EE4
        cyc(10); if (cpu.flag_c) GOTO(0x40EE4);
    AT(0x40DC2):  // MOVEA.L A2,A3
        cyc(4); cpu.a[3] = cpu.a[2];
    AT(0x40DC4):  // ADDA.L (A2),A3
        cyc(14); cpu.a[3] += mem_read32(cpu.a[2]);
    AT(0x40DC6):  // MOVE.L A3,D0
        cyc(4); move_l(A{3}, D{0});
    AT(0x40DC8):  // SUB.L A5,D0
        cyc(8); sub_l(A{5}, D{0});
    AT(0x40DCA):  // MOVEQ #6,D1
        cyc(4); move_l(6, D{1});
    AT(0x40DCC):  // BSR.W $40F3C
        cyc(18); CALL(kResCheckSpan, 0x40DD0);
    AT(0x40DD0):  // BCS.W $40EE4
        cyc(10); if (cpu.flag_c) GOTO(0x40EE4);
    AT(0x40DD4):  // MOVE.B (A3),D1
        cyc(8); move_b(mem_read8(cpu.a[3]), D{1});
    AT(0x40DD6):  // ANDI.B #$FD,D1
        cyc(8); move_b(cpu.d[1] & 0xFD, D{1});
    AT(0x40DDA):  // BNE.W $40EE4
        cyc(10); if (cc_ne()) GOTO(0x40EE4);
    AT(0x40DDE):  // BTST #0,$47C5E
        cyc(20); btst(0, mem_read8(kResourceFlags));
    AT(0x40DE6):  // BNE.S $40DF4
        cyc(10); if (cc_ne()) GOTO(0x40DF4);
    AT(0x40DE8):  // MOVE.B 1(A3),D1
        cyc(12); move_b(mem_read8(cpu.a[3] + 1), D{1});
    AT(0x40DEC):  // ANDI.B #$30,D1
        cyc(8); move_b(cpu.d[1] & 0x30, D{1});
    AT(0x40DF0):  // BEQ.W $40EE4
        cyc(10); if (cc_eq()) GOTO(0x40EE4);
    // n = rows x words a row, 1 to 4,000; the record's 6 + 8n bytes inside.
    AT(0x40DF4):  // MOVE.W 2(A3),D4
        cyc(12); move_w(mem_read16(cpu.a[3] + 2), D{4});
    AT(0x40DF8):  // ADDQ.W #1,D4
        cyc(4); add_w(1, D{4});
    AT(0x40DFA):  // LSR.W #4,D4
        cyc(14); set_word(cpu.d[4], m68k_shift_right(cpu.d[4], 4, 2));
    AT(0x40DFC):  // MOVE.W 4(A3),D1
        cyc(12); move_w(mem_read16(cpu.a[3] + 4), D{1});
    AT(0x40E00):  // ADDQ.W #1,D1
        cyc(4); add_w(1, D{1});
    AT(0x40E02):  // MULU D1,D4
        cyc(70); move_l((cpu.d[4] & 0xFFFF) * (cpu.d[1] & 0xFFFF), D{4});
    AT(0x40E04):  // SUBQ.L #1,D4
        cyc(8); sub_l(1, D{4});
    AT(0x40E06):  // CMPI.L #3999,D4
        cyc(14); cmp(kMaxConvertedPlaneWords - 1, cpu.d[4], 4);
    AT(0x40E0C):  // BHI.W $40EE4
        cyc(10); if (cc_hi()) GOTO(0x40EE4);
    AT(0x40E10):  // MOVE.L D4,D1
        cyc(4); move_l(D{4}, D{1});
    AT(0x40E12):  // LSL.L #3,D1
        cyc(14); lsl_l(3, D{1});
    AT(0x40E14):  // MOVEQ #14,D2
        cyc(4); move_l(14, D{2});
    AT(0x40E16):  // ADD.L D2,D1
        cyc(8); add_l(D{2}, D{1});
    AT(0x40E18):  // BSR.W $42460 (res_charge_record)
        cyc(18); CALL(kResChargeRecord, 0x40E1C);
    AT(0x40E1C):  // BCS.W $40EE4
        cyc(10); if (cpu.flag_c) GOTO(0x40EE4);
    AT(0x40E20):  // MOVEM.L D6/D7/A2,-(A7)
        movem_push(kD6D7A2);
    AT(0x40E24):  // MOVE.L D4,D0
        cyc(4); move_l(D{4}, D{0});
    AT(0x40E26):  // ADD.L D0,D0
        cyc(8); add_l(D{0}, D{0});
    AT(0x40E28):  // LEA 2(A4,D0.L),A6
        cyc(12); cpu.a[6] = cpu.a[4] + 2 + cpu.d[0];
    AT(0x40E2C):  // LEA 6(A3),A0
        cyc(8); cpu.a[0] = cpu.a[3] + 6;
    AT(0x40E30):  // MOVEA.L A4,A1
        cyc(4); cpu.a[1] = cpu.a[4];
    AT(0x40E32):  // BTST #0,$47C5E
        cyc(20); btst(0, mem_read8(kResourceFlags));
    AT(0x40E3A):  // BEQ.S $40E6E
        cyc(10); if (cc_eq()) GOTO(0x40E6E);
    // Chunky: each group of four words gives one word of each staging plane.
    AT(0x40E3C):  // MOVEQ #3,D5
        cyc(4); move_l(3, D{5});
    AT(0x40E3E):  // MOVE.W (A0)+,D0
        cyc(8); move_w(mem_read16(cpu.a[0]), D{0}); cpu.a[0] += 2;
    AT(0x40E40):  // MOVEQ #3,D6
        cyc(4); move_l(3, D{6});
    AT(0x40E42):  // ADD.W D0,D0
        shift_pixel_bit_out();
    AT(0x40E44):  // ADDX.W D7,D7
        shift_plane_bit_in(7);
    AT(0x40E46):  // ADD.W D0,D0
        shift_pixel_bit_out();
    AT(0x40E48):  // ADDX.W D3,D3
        shift_plane_bit_in(3);
    AT(0x40E4A):  // ADD.W D0,D0
        shift_pixel_bit_out();
    AT(0x40E4C):  // ADDX.W D2,D2
        shift_plane_bit_in(2);
    AT(0x40E4E):  // ADD.W D0,D0
        shift_pixel_bit_out();
    AT(0x40E50):  // ADDX.W D1,D1
        shift_plane_bit_in(1);
    AT(0x40E52):  // DBF D6,$40E42
        cyc(10); if (dbf(D{6})) BACK_TO(0x40E42);
    AT(0x40E56):  // DBF D5,$40E3E
        cyc(10); if (dbf(D{5})) BACK_TO(0x40E3E);
    AT(0x40E5A):  // MOVE.W D7,24000(A1)
        cyc(12); move_w(D{7}, Mem{cpu.a[1] + kStaging3});
    AT(0x40E5E):  // MOVE.W D3,16000(A1)
        cyc(12); move_w(D{3}, Mem{cpu.a[1] + kStaging2});
    AT(0x40E62):  // MOVE.W D2,8000(A1)
        cyc(12); move_w(D{2}, Mem{cpu.a[1] + kStaging1});
    AT(0x40E66):  // MOVE.W D1,(A1)+
        cyc(8); move_w(D{1}, Mem{cpu.a[1]}); cpu.a[1] += 2;
    AT(0x40E68):  // CMPA.L A6,A1
        cyc(6); cmp(cpu.a[6], cpu.a[1], 4);
    AT(0x40E6A):  // BCS.S $40E3C
        cyc(10); if (cpu.flag_c) BACK_TO(0x40E3C);
    AT(0x40E6C):  // BRA.S $40E92
        cyc(10); GOTO(0x40E92);
    // Planar: the four planes of the image into the staging planes.
    AT(0x40E6E):  // MOVE.L D0,D1
        cyc(4); move_l(D{0}, D{1});
    AT(0x40E70):  // ADDQ.L #2,D1
        cyc(8); add_l(2, D{1});
    AT(0x40E72):  // MOVE.L D1,D2
        cyc(4); move_l(D{1}, D{2});
    AT(0x40E74):  // ADD.L D2,D2
        cyc(8); add_l(D{2}, D{2});
    AT(0x40E76):  // MOVE.L D2,D3
        cyc(4); move_l(D{2}, D{3});
    AT(0x40E78):  // ADD.L D1,D3
        cyc(8); add_l(D{1}, D{3});
    AT(0x40E7A):  // MOVE.W 0(A0,D3.L),24000(A1)
        cyc(18); move_w(mem_read16(cpu.a[0] + cpu.d[3]), Mem{cpu.a[1] + kStaging3});
    AT(0x40E80):  // MOVE.W 0(A0,D2.L),16000(A1)
        cyc(18); move_w(mem_read16(cpu.a[0] + cpu.d[2]), Mem{cpu.a[1] + kStaging2});
    AT(0x40E86):  // MOVE.W 0(A0,D1.L),8000(A1)
        cyc(18); move_w(mem_read16(cpu.a[0] + cpu.d[1]), Mem{cpu.a[1] + kStaging1});
    AT(0x40E8C):  // MOVE.W (A0)+,(A1)+
        cyc(12); move_w(mem_read16(cpu.a[0]), Mem{cpu.a[1]}); cpu.a[0] += 2; cpu.a[1] += 2;
    AT(0x40E8E):  // CMPA.L A6,A1
        cyc(6); cmp(cpu.a[6], cpu.a[1], 4);
    AT(0x40E90):  // BCS.S $40E7A
        cyc(10); if (cpu.flag_c) BACK_TO(0x40E7A);
    // Staging planes 0-2 back over image planes 0-2.
    AT(0x40E92):  // LEA 6(A3),A0
        cyc(8); cpu.a[0] = cpu.a[3] + 6;
    AT(0x40E96):  // MOVEA.L A4,A2
        cyc(4); cpu.a[2] = cpu.a[4];
    AT(0x40E98):  // MOVEQ #2,D5
        cyc(4); move_l(2, D{5});
    AT(0x40E9A):  // MOVEA.L A2,A1
        cyc(4); cpu.a[1] = cpu.a[2];
    AT(0x40E9C):  // MOVE.W D4,D6
        cyc(4); move_w(D{4}, D{6});
    AT(0x40E9E):  // MOVE.W (A1)+,(A0)+
        cyc(12); move_w(mem_read16(cpu.a[1]), Mem{cpu.a[0]}); cpu.a[1] += 2; cpu.a[0] += 2;
    AT(0x40EA0):  // DBF D6,$40E9E
        cyc(10); if (dbf(D{6})) BACK_TO(0x40E9E);
    AT(0x40EA4):  // LEA 8000(A2),A2
        cyc(8); cpu.a[2] += kStaging1;
    AT(0x40EA8):  // DBF D5,$40E9A
        cyc(10); if (dbf(D{5})) BACK_TO(0x40E9A);
    // Image plane 3: planes 0 OR 1 (bit 4), 0 OR 1 OR 2 (bit 5), else staging plane 3.
    AT(0x40EAC):  // MOVE.B 1(A3),D0
        cyc(12); move_b(mem_read8(cpu.a[3] + 1), D{0});
    AT(0x40EB0):  // MOVEA.L A4,A1
        cyc(4); cpu.a[1] = cpu.a[4];
    AT(0x40EB2):  // MOVE.W D4,D6
        cyc(4); move_w(D{4}, D{6});
    AT(0x40EB4):  // BTST #4,D0
        cyc(10); btst(4, cpu.d[0]);
    AT(0x40EB8):  // BEQ.S $40EC2
        cyc(10); if (cc_eq()) GOTO(0x40EC2);
    AT(0x40EBA):  // MOVE.W (A1),D1
        cyc(8); move_w(mem_read16(cpu.a[1]), D{1});
    AT(0x40EBC):  // OR.W 8000(A1),D1
        cyc(12); move_w(cpu.d[1] | mem_read16(cpu.a[1] + kStaging1), D{1});
    AT(0x40EC0):  // BRA.S $40ED8
        cyc(10); GOTO(0x40ED8);
    AT(0x40EC2):  // BTST #5,D0
        cyc(10); btst(5, cpu.d[0]);
    AT(0x40EC6):  // BEQ.S $40ED4
        cyc(10); if (cc_eq()) GOTO(0x40ED4);
    AT(0x40EC8):  // MOVE.W (A1),D1
        cyc(8); move_w(mem_read16(cpu.a[1]), D{1});
    AT(0x40ECA):  // OR.W 8000(A1),D1
        cyc(12); move_w(cpu.d[1] | mem_read16(cpu.a[1] + kStaging1), D{1});
    AT(0x40ECE):  // OR.W 16000(A1),D1
        cyc(12); move_w(cpu.d[1] | mem_read16(cpu.a[1] + kStaging2), D{1});
    AT(0x40ED2):  // BRA.S $40ED8
        cyc(10); GOTO(0x40ED8);
    AT(0x40ED4):  // MOVE.W 24000(A1),D1
        cyc(12); move_w(mem_read16(cpu.a[1] + kStaging3), D{1});
    AT(0x40ED8):  // MOVE.W D1,(A0)+
        cyc(8); move_w(D{1}, Mem{cpu.a[0]}); cpu.a[0] += 2;
    AT(0x40EDA):  // ADDQ.L #2,A1
        cyc(8); cpu.a[1] += 2;
    AT(0x40EDC):  // DBF D6,$40EB4
        cyc(10); if (dbf(D{6})) BACK_TO(0x40EB4);
    AT(0x40EE0):  // BRA.W $423EA (res_mark_image)
        cyc(10); JUMP(kResMarkImage);
    AT(0x40EE4):  // ADDQ.L #4,A2
        cyc(8); cpu.a[2] += 4;
    AT(0x40EE6):  // DBF D7,$40DB4
        cyc(10); if (dbf(D{7})) BACK_TO(0x40DB4);
    AT(0x40EEA):  // BRA.W $42402 (res_clear_image_marks)
        cyc(10); JUMP(kResClearImageMarks);
    BAD_ENTRY();
    }
}

// The sample record at A3 of D1 bytes (20 to 60,017): its packed bytes to the
// scratch at back_plane_zero, then the running value through the delta table
// at A4 into the data, the last two bytes stored cleared.
// range $40EF0-$40F3C
void res_expand_sample() {
    switch (cpu.pc) {
    AT(0x40EF0):  // MOVEQ #16,D2
        cyc(4); move_l(16, D{2});
    AT(0x40EF2):  // SUB.L D2,D1
        cyc(8); sub_l(D{2}, D{1});
    AT(0x40EF4):  // LSR.L #1,D1
        cyc(10); cpu.d[1] = m68k_shift_right(cpu.d[1], 1, 4);
    AT(0x40EF6):  // MOVE.W D1,D5
        cyc(4); move_w(D{1}, D{5});
    AT(0x40EF8):  // LSR.W #1,D5
        cyc(8); set_word(cpu.d[5], m68k_shift_right(cpu.d[5], 1, 2));
    AT(0x40EFA):  // SUBQ.W #1,D5
        cyc(4); sub_w(1, D{5});
    AT(0x40EFC):  // LEA $10(A3),A0
        cyc(8); cpu.a[0] = cpu.a[3] + 0x10;
    AT(0x40F00):  // MOVEA.L $47874,A6
        cyc(20); cpu.a[6] = mem_read32(kBackPlaneZero);
    AT(0x40F06):  // MOVEA.L A6,A1
        cyc(4); cpu.a[1] = cpu.a[6];
    AT(0x40F08):  // MOVE.W (A0)+,(A1)+
        cyc(12); move_w(mem_read16(cpu.a[0]), Mem{cpu.a[1]}); cpu.a[0] += 2; cpu.a[1] += 2;
    AT(0x40F0A):  // DBF D5,$40F08
        cyc(10); if (dbf(D{5})) BACK_TO(0x40F08);
    AT(0x40F0E):  // LEA $10(A3),A0
        cyc(8); cpu.a[0] = cpu.a[3] + 0x10;
    AT(0x40F12):  // MOVE.B (A6)+,D0
        cyc(8); move_b(mem_read8(cpu.a[6]), D{0}); cpu.a[6] += 1;
    AT(0x40F14):  // MOVE.B D0,(A0)+
        cyc(8); move_b(D{0}, Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x40F16):  // SUBQ.W #2,D1
        cyc(4); sub_w(2, D{1});
    AT(0x40F18):  // MOVEQ #0,D3
        cyc(4); move_l(0, D{3});
    AT(0x40F1A):  // MOVE.B (A6)+,D3
        cyc(8); move_b(mem_read8(cpu.a[6]), D{3}); cpu.a[6] += 1;
    AT(0x40F1C):  // MOVE.W D3,D2
        cyc(4); move_w(D{3}, D{2});
    AT(0x40F1E):  // LSR.W #4,D3
        cyc(14); set_word(cpu.d[3], m68k_shift_right(cpu.d[3], 4, 2));
    AT(0x40F20):  // ADD.B 0(A4,D3.W),D0
        cyc(14); add_b(mem_read8(cpu.a[4] + sext16(cpu.d[3])), D{0});
    AT(0x40F24):  // MOVE.B D0,(A0)+
        cyc(8); move_b(D{0}, Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x40F26):  // ANDI.W #15,D2
        cyc(8); move_w(cpu.d[2] & 15, D{2});
    AT(0x40F2A):  // ADD.B 0(A4,D2.W),D0
        cyc(14); add_b(mem_read8(cpu.a[4] + sext16(cpu.d[2])), D{0});
    AT(0x40F2E):  // MOVE.B D0,(A0)+
        cyc(8); move_b(D{0}, Mem{cpu.a[0]}); cpu.a[0] += 1;
    AT(0x40F30):  // DBF D1,$40F18
        cyc(10); if (dbf(D{1})) BACK_TO(0x40F18);
    AT(0x40F34):  // CLR.B -(A0)
        cyc(14); cpu.a[0] -= 1; m68k_flags_logic(0, 1); mem_write8(cpu.a[0], 0);
    AT(0x40F36):  // CLR.B -(A0)
        cyc(14); cpu.a[0] -= 1; m68k_flags_logic(0, 1); mem_write8(cpu.a[0], 0);
    AT(0x40F38):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// Carry clear when the D1 bytes from offset D0 lie inside the D6 bytes of the
// script (all unsigned); carry set when not. D2 is used.
// range $40F3C-$40F46
void res_check_span() {
    switch (cpu.pc) {
    AT(0x40F3C):  // MOVE.L D6,D2
        cyc(4); move_l(D{6}, D{2});
    AT(0x40F3E):  // SUB.L D0,D2
        cyc(8); sub_l(D{0}, D{2});
    AT(0x40F40):  // BCS.S $40F44
        cyc(10); if (cpu.flag_c) GOTO(0x40F44);
    AT(0x40F42):  // CMP.L D1,D2
        cyc(6); cmp(cpu.d[1], cpu.d[2], 4);
    AT(0x40F44):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The marks of the records converted (entered at kResMarkImage and, for the
// clearing, at kResClearImageMarks and kResClearMarks), the shared exit
// (kResConversionDone) and the conversion's byte budget (its start at
// kResStartConversionBudget, a record's charge at kResChargeRecord), behind
// op_spawn_at_hotspot's own code.
// A5 = the script, D6 = its size; for the clearing, A2 = the end of the
// table, D7 = its slot count (1 or more), D3 = the offset of the mark's byte
// in the record (0: an image's kind, 6: a sample's packing byte).
// part of range $423D6-$42476
void res_conversion_marks() {
    switch (cpu.pc) {
    AT(0x423EA):  // MOVEM.L (A7)+,D6/D7/A2
        movem_pop(kD6D7A2);
    AT(0x423EE):  // BCHG #7,(A3)
        cyc(16); bchg(7, Mem{cpu.a[3]});
    AT(0x423F2):  // BCHG #7,1(A2)
        cyc(20); bchg(7, Mem{cpu.a[2] + 1});
    AT(0x423F8):  // ST $47C60
        cyc(20); mem_write8(kConversionMarks, 0xFF);
    AT(0x423FE):  // BRA.W $40EE4
        cyc(10); JUMP(kResConvertImagesNextSlot);
    AT(0x42402):  // MOVE.L $E(A5),D0
        cyc(16); move_l(mem_read32(cpu.a[5] + 0x0E), D{0});
    AT(0x42406):  // MOVE.W 4(A5,D0.L),D7
        cyc(14); move_w(mem_read16(cpu.a[5] + cpu.d[0] + 4), D{7});
    AT(0x4240A):  // MOVEQ #0,D3
        cyc(4); move_l(0, D{3});
    // Nothing marked (the slots each named their own record, none converted
    // twice over, or nothing converted at all): nothing to walk.
    AT(0x4240C):  // TST.B $47C60
        cyc(16); tst(mem_read8(kConversionMarks), 1);
    AT(0x42412):  // BEQ.S $42450
        cyc(10); if (cc_eq()) GOTO(0x42450);
    AT(0x42414):  // CLR.B $47C60
        cyc(20); m68k_flags_logic(0, 1); mem_write8(kConversionMarks, 0);
    AT(0x4241A):  // SUBQ.W #1,D7
        cyc(4); sub_w(1, D{7});
    // One slot, from the last: is it marked, that is, does it name a record
    // inside the script with bit 23 of its offset inverted?
    AT(0x4241C):  // SUBQ.L #4,A2
        cyc(8); cpu.a[2] -= 4;
    AT(0x4241E):  // MOVE.L A2,D0
        cyc(4); move_l(A{2}, D{0});
    AT(0x42420):  // SUB.L A5,D0
        cyc(8); sub_l(A{5}, D{0});
    AT(0x42422):  // MOVEQ #4,D1
        cyc(4); move_l(4, D{1});
    AT(0x42424):  // BSR.W $40F3C (res_check_span)
        cyc(18); CALL(kResCheckSpan, 0x42428);
    AT(0x42428):  // BCS.S $4244C
        cyc(10); if (cpu.flag_c) GOTO(0x4244C);
    AT(0x4242A):  // MOVE.L (A2),D0
        cyc(12); move_l(mem_read32(cpu.a[2]), D{0});
    AT(0x4242C):  // BCHG #23,D0
        cyc(12); bchg(23, D{0});
    AT(0x42430):  // ADD.L A2,D0
        cyc(8); add_l(A{2}, D{0});
    AT(0x42432):  // SUB.L A5,D0
        cyc(8); sub_l(A{5}, D{0});
    AT(0x42434):  // MOVEQ #7,D1
        cyc(4); move_l(7, D{1});
    AT(0x42436):  // BSR.W $40F3C (res_check_span)
        cyc(18); CALL(kResCheckSpan, 0x4243A);
    AT(0x4243A):  // BCS.S $4244C
        cyc(10); if (cpu.flag_c) GOTO(0x4244C);
    AT(0x4243C):  // LEA 0(A5,D0.L),A3
        cyc(12); cpu.a[3] = cpu.a[5] + cpu.d[0];
    AT(0x42440):  // BCLR #7,0(A3,D3.W)
        cyc(22); bclr(7, Mem{cpu.a[3] + sext16(cpu.d[3])});
    AT(0x42446):  // BCHG #7,1(A2)
        cyc(20); bchg(7, Mem{cpu.a[2] + 1});
    AT(0x4244C):  // DBF D7,$4241C
        cyc(10); if (dbf(D{7})) BACK_TO(0x4241C);
    AT(0x42450):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(kAll);
    AT(0x42454):  // RTS
        cyc(16); RTS();
    // The conversion's start: a whole budget, then the span of the caller's
    // D1 bytes from D0 tested.
    AT(0x42456):  // MOVE.L D6,$47D08
        cyc(20); move_l(D{6}, Mem{kConversionBudget});
    AT(0x4245C):  // BRA.W $40F3C (res_check_span)
        cyc(10); JUMP(kResCheckSpan);
    // A record of D1 bytes at offset D0 about to be converted: carry set when
    // it does not lie inside the script, else its size off the budget.
    AT(0x42460):  // BSR.W $40F3C (res_check_span)
        cyc(18); CALL(kResCheckSpan, 0x42464);
    AT(0x42464):  // BCS.S $4246E
        cyc(10); if (cpu.flag_c) GOTO(0x4246E);
    AT(0x42466):  // SUB.L D1,$47D08
        cyc(28); sub_l(D{1}, Mem{kConversionBudget});
    AT(0x4246C):  // BCS.S $42470
        cyc(10); if (cpu.flag_c) GOTO(0x42470);
    AT(0x4246E):  // RTS
        cyc(16); RTS();
    // The budget spent: the caller's return (on the stack) tells images from
    // samples.
    AT(0x42470):  // ILLEGAL
        cyc(34); conversion_budget_spent(); return;
    BAD_ENTRY();
    }
}
