// The input ports the shell feeds and the registers that show them.
#include "chips_support.h"
#include "machine/input.h"

namespace {

using Input = ChipTest;

struct JoyCase {
    uint32_t bits;
    uint16_t joy1dat;
    uint32_t fire;
};

static void PrintTo(const JoyCase& j, std::ostream* os) { *os << "bits" << j.bits; }

class Joystick : public ChipTest, public ::testing::WithParamInterface<JoyCase> {};

TEST_P(Joystick, Bits) {
    const JoyCase& j = GetParam();
    input_set_joystick(j.bits);
    EXPECT_EQ(chip_read(0x00C), j.joy1dat);
    EXPECT_EQ(chip_state.fire, j.fire);
}

// Left sets bits 9 and 8, and up flips bit 8; right and down do the same with bits 1 and 0. All
// four together therefore give 0x0202. Input bits above 16 are ignored.
INSTANTIATE_TEST_SUITE_P(Directions, Joystick,
                         ::testing::Values(JoyCase{1, 0x0100, 0}, JoyCase{2, 0x0001, 0}, JoyCase{4, 0x0300, 0},
                                           JoyCase{8, 0x0003, 0}, JoyCase{9, 0x0103, 0}, JoyCase{16, 0x0000, 1},
                                           JoyCase{12, 0x0303, 0}, JoyCase{0xFFE0, 0x0000, 0},
                                           JoyCase{0x1F, 0x0202, 1}));

TEST_F(Input, MouseCountersWrapPerByte) {
    input_set_mouse(10, 0, 0);
    uint16_t before = chip_read(0x00A);
    input_set_mouse(310, 0, 0);
    // The counter adds the change in position modulo 256: 310 - 10 = 300, which leaves 44.
    EXPECT_EQ((chip_read(0x00A) - before) & 0xFF, 44);
    input_set_mouse(0, 0, 0);
    input_set_mouse(-5, 0, 0);
    EXPECT_EQ(chip_read(0x00A) & 0xFF, (0x100 + (10 + 44 - 310 - 5)) & 0xFF);
    chip_state.joy0dat = 0x00FF;
    chip_state.last_mouse_x = 0;
    chip_state.last_mouse_y = 0;
    // One step down adds 1 to the high byte only, and the low byte stays at 0xFF.
    input_set_mouse(0, 1, 0);
    EXPECT_EQ(chip_read(0x00A), 0x01FF);  // no carry between the bytes
    // The distance between these positions does not fit in 32 signed bits.
    input_set_mouse(INT32_MAX, INT32_MIN, 0);
    input_set_mouse(INT32_MIN, INT32_MAX, 0);  // extreme host positions: no overflow
    EXPECT_EQ(chip_state.last_mouse_x, INT32_MIN);
}

TEST_F(Input, ButtonsOnPotgorAndThePort) {
    input_set_mouse(0, 0, 2);
    // Button bits read low when pressed. Value 2 clears bits 14 and 10 here, while value 1 clears
    // bit 6 of the port instead.
    EXPECT_EQ(chip_read(0x016), 0xBB00);
    EXPECT_EQ(cia_read(0, 0) & 0x40, 0x40);
    input_set_mouse(0, 0, 1);
    EXPECT_EQ(chip_read(0x016), 0xFF00);
    EXPECT_EQ(cia_read(0, 0) & 0x40, 0);
}

TEST_F(Input, KeyMatrixBits) {
    input_clear_keys();
    // Codes from 128 up lie outside the 16-byte matrix and must leave it unchanged.
    input_set_key(128, 1);
    input_set_key(0xFFFFFFFF, 1);
    for (uint8_t b : key_matrix.bytes) EXPECT_EQ(b, 0);
    input_set_key(0x45, 1);
    // A key's byte is its code divided by 8 and its bit is the remainder: 0x45 = 69 gives byte 8,
    // bit 5.
    EXPECT_EQ(key_matrix.bytes[8], 1 << 5);
    input_set_key(0x60, 1);
    EXPECT_EQ(key_matrix.bytes[12], 1);
    input_set_key(0x45, 0);
    EXPECT_EQ(key_matrix.bytes[8], 0);
    input_set_key(127, 1);
    EXPECT_EQ(key_matrix.bytes[15], 0x80);
    input_clear_keys();
    EXPECT_EQ(key_matrix.bytes[15], 0);
}

TEST_F(Input, ResetClearsThePorts) {
    input_set_joystick(31);
    input_set_mouse(100, 50, 3);
    ASSERT_EQ(h.reset(), 0);
    EXPECT_EQ(chip_state.joy0dat, 0);
    EXPECT_EQ(chip_state.joy1dat, 0);
    EXPECT_EQ(chip_state.fire, 0u);
    EXPECT_EQ(chip_state.buttons, 0u);
    // The last position is cleared too, so the next mouse movement is measured from 0.
    EXPECT_EQ(chip_state.last_mouse_x, 0);
}

}  // namespace
