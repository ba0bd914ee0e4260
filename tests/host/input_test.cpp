#include <set>

#include "host_fixture.h"
#include "machine/chips.h"
#include "machine/input.h"

static bool key_down(uint32_t raw) { return (key_matrix.bytes[raw / 8] >> (raw % 8)) & 1; }

static int keys_held() {
    int n = 0;
    for (uint32_t k = 0; k < 128; ++k) n += key_down(k);
    return n;
}

class InputTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        host_build_key_map();
        input_clear_keys();
    }
    static HostEvent key(uint32_t index, int32_t pressed) {
        HostEvent e{};
        e.kind = kEventKey;
        e.scan_index = index;
        e.pressed = pressed;
        return e;
    }
    void press(uint32_t index) { host_key_event(key(index, 1)); }
    void release(uint32_t index) { host_key_release(key(index, 0)); }
};

TEST_F(InputTest, WholeKeyMap) {
    // Every scan-code index with its Amiga raw key; everything else maps to none.
    const std::pair<uint32_t, uint8_t> expected[] = {
        {0x29, 0x00}, {0x02, 0x01}, {0x03, 0x02}, {0x04, 0x03}, {0x05, 0x04}, {0x06, 0x05}, {0x07, 0x06},
        {0x08, 0x07}, {0x09, 0x08}, {0x0A, 0x09}, {0x0B, 0x0A}, {0x0C, 0x0B}, {0x0D, 0x0C}, {0x2B, 0x0D},
        {0x0E, 0x41}, {0x0F, 0x42}, {0x10, 0x10}, {0x11, 0x11}, {0x12, 0x12}, {0x13, 0x13}, {0x14, 0x14},
        {0x15, 0x15}, {0x16, 0x16}, {0x17, 0x17}, {0x18, 0x18}, {0x19, 0x19}, {0x1A, 0x1A}, {0x1B, 0x1B},
        {0x1C, 0x44}, {0x1D, 0x63}, {0x3A, 0x62}, {0x1E, 0x20}, {0x1F, 0x21}, {0x20, 0x22}, {0x21, 0x23},
        {0x22, 0x24}, {0x23, 0x25}, {0x24, 0x26}, {0x25, 0x27}, {0x26, 0x28}, {0x27, 0x29}, {0x28, 0x2A},
        {0x2A, 0x60}, {0x56, 0x30}, {0x2C, 0x31}, {0x2D, 0x32}, {0x2E, 0x33}, {0x2F, 0x34}, {0x30, 0x35},
        {0x31, 0x36}, {0x32, 0x37}, {0x33, 0x38}, {0x34, 0x39}, {0x35, 0x3A}, {0x36, 0x61}, {0x38, 0x64},
        {0x39, 0x40}, {0x01, 0x45}, {0x3B, 0x50}, {0x3C, 0x51}, {0x3D, 0x52}, {0x3E, 0x53}, {0x3F, 0x54},
        {0x40, 0x55}, {0x41, 0x56}, {0x42, 0x57}, {0x43, 0x58}, {0x44, 0x59}, {0x57, 0x5F}, {0x47, 0x3D},
        {0x48, 0x3E}, {0x49, 0x3F}, {0x4A, 0x4A}, {0x4B, 0x2D}, {0x4C, 0x2E}, {0x4D, 0x2F}, {0x4E, 0x5E},
        {0x4F, 0x1D}, {0x50, 0x1E}, {0x51, 0x1F}, {0x52, 0x0F}, {0x53, 0x3C}, {0x37, 0x5D}, {0x135, 0x5C},
        {0x11C, 0x43}, {0x148, 0x4C}, {0x150, 0x4D}, {0x14D, 0x4E}, {0x14B, 0x4F}, {0x153, 0x46},
        {0x11D, 0x63}, {0x138, 0x65}, {0x15B, 0x66}, {0x15C, 0x67}, {0x147, 0x5F},
    };
    ASSERT_EQ(sizeof expected / sizeof expected[0], 95u);
    std::set<uint32_t> mapped;
    for (auto& p : expected) {
        EXPECT_EQ(scancode_map[p.first], p.second) << std::hex << p.first;
        mapped.insert(p.first);
    }
    for (uint32_t i = 0; i < 512; ++i)
        if (!mapped.count(i)) { EXPECT_EQ(scancode_map[i], 0xFF) << std::hex << i; }
}

TEST_F(InputTest, JoystickKeys) {
    const std::pair<uint32_t, uint32_t> expected[] = {
        {0x1D, 16}, {0x11D, 16}, {0x52, 16}, {0x11C, 16}, {0x48, 1}, {0x148, 1}, {0x50, 2}, {0x150, 2},
        {0x4B, 4}, {0x14B, 4}, {0x4D, 8}, {0x14D, 8}, {0x47, 5}, {0x49, 9}, {0x4F, 6}, {0x51, 10},
        {0x4C, 0}, {0x1E, 0},
    };
    for (auto& p : expected) EXPECT_EQ(host_key_joystick_bits(p.first), p.second) << std::hex << p.first;
    press(0x48);  // keypad 8: raw key and joystick up together
    EXPECT_TRUE(key_down(0x3E));
    EXPECT_EQ(key_joy_bits, 1u);
    release(0x48);
    press(0x148);
    press(0x150);
    EXPECT_EQ(key_joy_bits, 3u);  // Up and Down together
    EXPECT_TRUE(key_down(0x4C));
    EXPECT_TRUE(key_down(0x4D));
}

TEST_F(InputTest, RepeatChangesNothingAndReleaseClearsTheRecordedKey) {
    headless.layout[0x15] = 'z';  // German layout: the key at Y types z
    press(0x15);
    EXPECT_TRUE(key_down(0x31));
    input_clear_keys();
    press(0x15);  // an auto-repeat: the key is already held
    EXPECT_FALSE(key_down(0x31));
    input_set_key(0x31, 1);
    headless.layout.clear();  // the layout switched while the key was held
    release(0x15);
    EXPECT_FALSE(key_down(0x31));
    EXPECT_EQ(keys_held(), 0);
}

TEST_F(InputTest, LayoutCorrection) {
    struct { uint32_t index; uint32_t character; uint8_t raw; } cases[] = {
        {0x15, 'z', 0x31},   // German Z
        {0x2C, 'y', 0x15},   // German Y
        {0x0C, 0xDF, 0x0B},  // German sharp s keeps its table key
        {0x10, 'a', 0x20},   // AZERTY: the key at Q types a
        {0x1E, 'Q', 0x10},   // upper case folds
        {0x35, '-', 0x3A},   // a key typing '-' keeps its table key
        {0x0C, '/', 0x3A},   // a key elsewhere typing '/' presses the Amiga's slash
        {0x33, '?', 0x3A},
        {0x27, 0, 0x29},     // dead key or nothing: the table
        {0x4B, 'a', 0x2D},   // keypad keys are never corrected
        {0x37, 'a', 0x5D},
    };
    for (auto c : cases) {
        host_release_all_input();
        headless.layout.clear();
        headless.layout[c.index] = c.character;
        press(c.index);
        EXPECT_TRUE(key_down(c.raw)) << std::hex << c.index;
        EXPECT_EQ(keys_held(), 1) << std::hex << c.index;
    }
}

TEST_F(InputTest, CtrlAAndHelpKeysAndUnmapped) {
    press(0x1D);
    press(0x1E);
    EXPECT_TRUE(key_down(0x63));
    EXPECT_TRUE(key_down(0x20));
    EXPECT_EQ(key_joy_bits, 16u);
    host_release_all_input();
    EXPECT_EQ(keys_held(), 0);
    EXPECT_EQ(key_joy_bits, 0u);
    press(0x57);
    EXPECT_TRUE(key_down(0x5F));
    host_release_all_input();
    press(0x147);
    EXPECT_TRUE(key_down(0x5F));
    host_release_all_input();
    press(0x58);  // F12
    HostEvent pause = key(0x45, 1);
    pause.pause = 1;
    host_key_event(pause);
    press(0x00);
    EXPECT_EQ(keys_held(), 0);
}

TEST_F(InputTest, SharedRawKeyStaysWhileAnotherKeyHoldsIt) {
    press(0x1D);   // left Ctrl
    press(0x11D);  // right Ctrl: the same raw key
    release(0x1D);
    EXPECT_TRUE(key_down(0x63));
    EXPECT_EQ(key_joy_bits, 16u);
    release(0x11D);
    EXPECT_FALSE(key_down(0x63));
    EXPECT_EQ(key_joy_bits, 0u);
}

TEST_F(InputTest, StickThresholds) {
    struct { int16_t x, y; uint16_t buttons; uint32_t bits; } cases[] = {
        {0, 12000, 0, 0}, {0, 12001, 0, 1}, {0, -12000, 0, 0}, {0, -12001, 0, 2},
        {-12001, 0, 0, 4}, {12001, 0, 0, 8}, {12000, -12000, 0, 0},
        {0, 0, 0x0001, 1}, {0, 0, 0x0002, 2}, {0, 0, 0x0004, 4}, {0, 0, 0x0008, 8},
        {0, 0, 0x1000, 16}, {0, 0, 0x2000, 16}, {0, 0, 0x4000, 0}, {32767, 32767, 0x1000, 25},
    };
    for (auto c : cases) EXPECT_EQ(host_pad_decode(PadState{c.buttons, c.x, c.y}), c.bits) << c.x << "," << c.y;
}

TEST_F(InputTest, PadSearchEveryTwoSecondsAndDropOnFailure) {
    host_pad_load();
    host_pad_poll();  // first search at once: nothing there
    EXPECT_EQ(headless.pad_queries, 4);
    EXPECT_EQ(pad_index, -1);
    headless.pad_present[2] = 1;
    headless.pads[2] = PadState{0x1000, 0, 0};
    headless.now += 1999000;
    host_pad_poll();
    EXPECT_EQ(headless.pad_queries, 4);  // less than 2 s since the last search
    headless.now += 1000;
    host_pad_poll();
    EXPECT_EQ(pad_index, 2);
    EXPECT_EQ(pad_joy_bits, 16u);
    EXPECT_EQ(headless.pad_queries, 4 + 3 + 1);  // slots 0-2, then read once more
    headless.pad_present[2] = 0;  // unplugged
    host_pad_poll();
    EXPECT_EQ(pad_index, -1);
    EXPECT_EQ(pad_joy_bits, 0u);
    int queries = headless.pad_queries;
    host_pad_poll();  // the last search was just now: none for 2 s
    EXPECT_EQ(headless.pad_queries, queries);
    headless.now += 2000000;
    host_pad_poll();
    EXPECT_EQ(headless.pad_queries, queries + 4);
}

TEST_F(InputTest, NoPadSupportPollsNothing) {
    headless.pads_loaded = 0;
    host_pad_load();
    host_pad_poll();
    EXPECT_EQ(headless.pad_queries, 0);
}

TEST_F(InputTest, JoystickReachesTheMachineBeforeEachFrame) {
    press(0x14D);  // Right
    pad_joy_bits = 1;
    host_run_frame();
    EXPECT_EQ(chip_state.joy1dat, 0x0103);  // up and right
}

TEST(UsbKeys, Mapping) {
    EXPECT_EQ(host_usb_to_scan_index(0x04), 0x1Eu);   // A
    EXPECT_EQ(host_usb_to_scan_index(0x1D), 0x2Cu);   // Z
    EXPECT_EQ(host_usb_to_scan_index(0x52), 0x148u);  // Up
    EXPECT_EQ(host_usb_to_scan_index(0x58), 0x11Cu);  // keypad Enter
    EXPECT_EQ(host_usb_to_scan_index(0x64), 0x56u);   // the ISO key beside left Shift
    EXPECT_EQ(host_usb_to_scan_index(0xE4), 0x11Du);  // right Ctrl
    EXPECT_EQ(host_usb_to_scan_index(0x48), 0u);      // Pause has no index
    // Every key of the key map can be reached from some USB key.
    for (const KeyPair& p : key_table) EXPECT_NE(host_scan_index_to_usb(p.scan_index), 0u) << std::hex << p.scan_index;
    for (uint32_t u = 0; u < 256; ++u) {
        uint32_t s = host_usb_to_scan_index(u);
        if (s && u != 0x32) { EXPECT_EQ(host_scan_index_to_usb(s), u) << std::hex << u; }
    }
}
