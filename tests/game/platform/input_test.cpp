/*
 * Drives the keyboard, mouse and joystick routines through the emulated input and checks both
 * their answers and the registers they must leave alone. A test sets the host-side state, plants
 * recognisable values in the CPU registers, calls one routine and compares what comes back. The
 * key tests and the mouse position test run the whole start-up first, while the joystick and
 * counter tests need only a reset. The CPU and memory are global, so what one read leaves behind
 * carries over to the next until the machine is reset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "machine/chips.h"
#include "platform_test_util.h"

namespace {

// Replaces the whole set of held keys: clearing first releases whatever an earlier step held, so
// {0x20} followed by {0x21} leaves only 0x21 down. The machine does not step in between, so the
// game sees just the final set.
void hold_only(const std::vector<uint32_t>& raws) {
    input_clear_keys();
    for (uint32_t r : raws) input_set_key(r, 1);
}

}  // namespace

// Each step holds a set of keys and makes one read; the code expected.
TEST(PlatformKeyboardTest, ReadKeySequenceTable) {
    struct Step {
        std::vector<uint32_t> held;
        uint8_t code;
        const char* what;
    };
    // Raw codes lie eight to a matrix byte, so 0x20 and 0x21 share byte 4 while 0x10 is in byte 2.
    // The order of steps matters: with A already held, adding 0x0E turns the answer from 'a' to 0.
    const std::vector<std::vector<Step>> sequences = {
        {{{}, 0, "nothing held"},
         {{0x20}, 'a', "A pressed"},
         {{0x20}, 'a', "A held repeats"},
         {{0x20}, 'a', "and again"},
         {{}, 0, "released"}},
        {{{0x60}, 0, "left shift alone"},
         {{0x60, 0x63, 0x64, 0x62, 0x66}, 0, "qualifiers and Amiga keys alone"},
         {{0x60, 0x20}, 'a', "shift does not stop a key"},
         {{0x20}, 'a', "nor does its release"}},
        {{{0x0E}, 0, "a key without a code"},
         {{0x20}, 'a', "then A"},
         {{0x20, 0x0E}, 0, "a key without a code pressed while A is held"},
         {{0x20, 0x0E}, 0, "stays 0 while nothing changes"}},
        {{{0x20, 0x21}, 'a', "two keys of one byte: the lower"},
         {{0x20, 0x21}, 'a', "the other is never reported while both are held"},
         {{0x21}, 's', "the lower released: the other as a new press"},
         {{0x22}, 'd', "released and another of the byte pressed"}},
        {{{0x10, 0x20}, 'q', "two bytes: the key of the lower byte"},
         {{0x10, 0x20}, 'q', "held"},
         {{0x20}, 'a', "the lower byte released"},
         {{0x44}, 13, "Return"},
         {{0x4C}, 0xC8, "cursor up"},
         {{0x5F}, 0xE2, "Help"}},
    };
    for (const auto& seq : sequences) {
        // A fresh machine for each sequence, since an answer can depend on the keys the read
        // before it found.
        Harness h(Harness::Base::GameMap);
        add_later_layer_stubs(h);
        ASSERT_TRUE(start_platform(h)) << h.error();
        for (const Step& s : seq) {
            hold_only(s.held);
            // The low word starts as 0x5555 and is compared in full, so the routine must clear
            // bits 8 to 15 as well as set the code. The high word is not checked.
            cpu.d[0] = 0xFFFF5555u;
            for (int i = 1; i <= 4; ++i) cpu.d[i] = 0x11110000u * i;
            cpu.a[0] = 0xA0A0A0A0u;
            cpu.a[1] = 0xA1A1A1A1u;
            ASSERT_TRUE(call_routine(h, kSysReadKey));
            EXPECT_EQ(cpu.d[0] & 0xFFFF, s.code) << s.what;
            EXPECT_EQ(mem_peek8(kLastKey), s.code) << s.what;
            for (int i = 1; i <= 4; ++i) EXPECT_EQ(cpu.d[i], 0x11110000u * i) << s.what;
            EXPECT_EQ(cpu.a[0], 0xA0A0A0A0u) << s.what;
            // A1 may come back untouched or pointing at the keymap, so a caller cannot count on
            // it.
            EXPECT_TRUE(cpu.a[1] == 0xA1A1A1A1u || cpu.a[1] == kKeymap) << s.what;
        }
    }
}

TEST(PlatformKeyboardTest, QualifierBitsTable) {
    struct Case {
        uint32_t raw;
        uint8_t bits;
    } cases[] = {{0x60, 0x02}, {0x61, 0x01}, {0x62, 0x10}, {0x63, 0x04}, {0x64, 0x08},
                 {0x65, 0x08}, {0x66, 0x00}, {0x67, 0x00}, {0x20, 0x00}};
    Harness h(Harness::Base::GameMap);
    add_later_layer_stubs(h);
    ASSERT_TRUE(start_platform(h)) << h.error();
    for (const Case& c : cases) {
        hold_only({c.raw});
        cpu.d[0] = 0xABCD0000u;
        cpu.d[1] = 0x1111u;
        cpu.a[0] = 0xA0u;
        cpu.a[1] = 0xA1u;
        ASSERT_TRUE(call_routine(h, kSysReadMatrix));
        EXPECT_EQ(cpu.d[0] & 0xFFFF, c.bits) << std::hex << c.raw;
        EXPECT_EQ(mem_peek8(kKeyQualifiers), c.bits);
        EXPECT_EQ(cpu.d[1], 0x1111u);
        EXPECT_EQ(cpu.a[0], 0xA0u);
        EXPECT_EQ(cpu.a[1], 0xA1u);
    }
    // All eight together give 0x02 + 0x01 + 0x10 + 0x04 + 0x08 = 0x1F: 0x64 and 0x65 share bit 3,
    // and 0x66 and 0x67 add nothing.
    hold_only({0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67});
    ASSERT_TRUE(call_routine(h, kSysReadMatrix));
    EXPECT_EQ(cpu.d[0] & 0xFFFF, 0x1Fu);
    // Raw codes 0 to 0x67 take 104 bits, so bytes 13 to 15 must still be zero.
    EXPECT_EQ(peek_bytes(kCurrentKeys + 13, 3), (std::vector<uint8_t>{0, 0, 0}));   // 13 bytes read
}

// Return pressed and released while shift stays held: the wait ends only when
// every key with a code is up again, and answers 13.
TEST(PlatformKeyboardTest, WaitKeyWaitsForPressAndRelease) {
    Harness h(Harness::Base::GameMap);
    add_later_layer_stubs(h);
    ASSERT_TRUE(start_platform(h)) << h.error();
    hold_only({0x60});
    // The call is begun once and then run on in slices: false means it is still waiting, and the
    // next run_until_return picks it up where it stopped.
    begin_call(kSysWaitKey);
    EXPECT_FALSE(run_until_return(h, 300000));
    input_set_key(0x0E, 1);             // a key without a code does not end it
    EXPECT_FALSE(run_until_return(h, 300000));
    input_set_key(0x0E, 0);
    input_set_key(0x44, 1);
    EXPECT_FALSE(run_until_return(h, 300000));
    EXPECT_EQ(mem_peek8(kLastKey), 13);
    input_set_key(0x44, 0);
    ASSERT_TRUE(run_until_return(h));
    EXPECT_EQ(cpu.d[0] & 0xFF, 13u);
    EXPECT_EQ(run_state, kRunning);
}

TEST(PlatformMouseTest, PositionFromTheGameScreenButtonsFromCiaA) {
    struct Case {
        int32_t x, y;
        uint32_t buttons;
        uint16_t d0, d1, d2;
    } cases[] = {
        {100, 50, 0, 100, 50, 0},
        {5, 6, 1, 5, 6, 1},              // left button
        {7, 8, 2, 7, 8, 0},              // the right button never shows
        {-7, 300, 3, 0xFFF9, 300, 1},    // outside the screen, unchanged
    };
    Harness h(Harness::Base::GameMap);
    // These stubs also put the idle loop at the return sentinel, which run_frames_to_idle needs to
    // let a frame pass between calls.
    add_later_layer_stubs(h);
    ASSERT_TRUE(start_platform(h)) << h.error();
    for (const Case& c : cases) {
        input_set_mouse(c.x, c.y, c.buttons);
        ASSERT_EQ(run_frames_to_idle(h, 1), 1);   // the OS writes the position at the frame
        cpu.d[0] = 0xAAAA0000u;
        cpu.d[1] = 0xBBBB0000u;
        cpu.d[2] = 0xCCCC0000u;
        cpu.a[0] = 0x1234u;
        ASSERT_TRUE(call_routine(h, kSysReadMouse));
        EXPECT_EQ(cpu.d[0], 0xAAAA0000u | c.d0) << c.x;
        EXPECT_EQ(cpu.d[1], 0xBBBB0000u | c.d1) << c.y;
        EXPECT_EQ(cpu.d[2], 0xCCCC0000u | c.d2) << c.buttons;
        EXPECT_EQ(cpu.a[0], 0x1234u);
    }
}

// Directions keep their bits and fire moves from bit 4 to bit 7, so 16 | 1 | 8 reads as 0x80 +
// 0x01 + 0x08 = 0x89.
TEST(PlatformJoystickTest, DirectionAndFireBitsTable) {
    struct Case {
        uint32_t host;    // 1 up, 2 down, 4 left, 8 right, 16 fire
        uint16_t game;    // bit 0 up, 1 down, 2 left, 3 right, 7 fire
    } cases[] = {{0, 0x00},  {1, 0x01},  {2, 0x02},  {4, 0x04},  {8, 0x08},  {1 | 4, 0x05},
                 {1 | 8, 0x09}, {2 | 4, 0x06}, {2 | 8, 0x0A}, {16, 0x80}, {16 | 1 | 8, 0x89}};
    Harness h(Harness::Base::GameMap);
    add_later_layer_stubs(h);
    ASSERT_EQ(h.reset(), 0);
    for (const Case& c : cases)
        for (uint32_t port : {0u, 1u, 0xFFu}) {
            input_set_joystick(c.host);
            // The port number must be wholly replaced in the low word, and the answer is the same
            // for 0, 1 and 0xFF.
            cpu.d[0] = 0x77770000u | port;
            cpu.d[1] = 0x1111u;
            cpu.d[2] = 0x2222u;
            ASSERT_TRUE(call_routine(h, kSysReadJoystick));
            EXPECT_EQ(cpu.d[0], 0x77770000u | c.game) << c.host << " port " << port;
            EXPECT_EQ(cpu.d[1], 0x1111u);
            EXPECT_EQ(cpu.d[2], 0x2222u);
        }
}

TEST(PlatformMouseTest, CountersSumTheSignedChanges) {
    Harness h(Harness::Base::GameMap);
    add_later_layer_stubs(h);
    ASSERT_EQ(h.reset(), 0);
    ASSERT_TRUE(call_routine(h, kSysMouseCounters));   // takes the first reading
    // Clears both sums after the first reading, so that only the coming move is counted.
    mem_poke16(kMouseCounters + 2, 0);
    mem_poke16(kMouseCounters + 4, 0);
    input_set_mouse(10, -3, 0);
    cpu.d[0] = 0x1234u;
    cpu.d[1] = 0x5678u;
    ASSERT_TRUE(call_routine(h, kSysMouseCounters));
    // The sums are 16-bit words, x at +2 and y at +4; the casts turn 0xFFFD back into -3.
    EXPECT_EQ(static_cast<int16_t>(mem_peek16(kMouseCounters + 2)), 10);
    EXPECT_EQ(static_cast<int16_t>(mem_peek16(kMouseCounters + 4)), -3);
    EXPECT_EQ(cpu.d[0], 0x1234u);
    EXPECT_EQ(cpu.d[1], 0x5678u);
}
