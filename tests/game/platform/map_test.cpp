/*
 * Checks the game's memory image before any of its code has run: the address map's consistency,
 * then samples of the texts, display templates and key table at their fixed addresses. The last
 * test enters a routine at a bad address and expects the machine to stop with an error. The image
 * checks only reset the machine, because the start-up rewrites some of this data in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "image/address_map.h"
#include "platform_test_util.h"

TEST(PlatformMapTest, TheWholeMapIsSound) {
    std::vector<std::string> problems = image_check(image_maps());
    for (const std::string& p : problems) ADD_FAILURE() << p;
    EXPECT_TRUE(problems.empty());
}

// Reads up to the zero byte; the limit of 80 characters ends the read if an address holds no text.
static std::string text_at(uint32_t address) {
    std::string s;
    for (uint32_t a = address; mem_peek8(a) && s.size() < 80; ++a) s += static_cast<char>(mem_peek8(a));
    return s;
}

TEST(PlatformMapTest, TheImageHoldsTheTextsTemplatesAndTables) {
    Harness h(Harness::Base::GameMap);
    ASSERT_EQ(h.reset(), 0);
    struct {
        uint32_t address;
        const char* text;
    } texts[] = {{0x40302, "erreur openlib"},
                 {0x40311, "Not enough memory.Please disconnect"},
                 {0x40335, "the external drive and reboot."},
                 {0x40354, "dos.library"},
                 {0x40360, "graphics.library"},
                 {0x40371, "intuition.library"},
                 {0x40421, "keyboard.device"},
                 {0x40C92, "MAIN.AO"}};
    for (const auto& t : texts) EXPECT_EQ(text_at(t.address), t.text) << std::hex << t.address;
    EXPECT_EQ(peek_bytes(0x40C99, 3), (std::vector<uint8_t>{0, 0, 0}));

    // Copper template: first move, the display window, INTENA, two colours, the end.
    EXPECT_EQ(peek32(0x4072C), 0x00E00000u);
    EXPECT_EQ(peek32(0x40754), 0x008E2981u);
    EXPECT_EQ(peek32(0x40758), 0x0090F1C1u);
    EXPECT_EQ(peek32(0x4076C), 0x01005200u);
    EXPECT_EQ(peek32(0x40770), 0x009A8010u);
    EXPECT_EQ(peek32(0x40778), 0x01820F00u);   // colour 1 red
    EXPECT_EQ(peek32(0x407F0), 0x01BE0F00u);   // colour 31 red
    EXPECT_EQ(peek32(0x407F4), 0xFFFFFFFEu);

    // NewScreen, NewWindow and the IntuiText.
    EXPECT_EQ(peek16(0x47968 + 4), 320);
    EXPECT_EQ(peek16(0x47968 + 6), 200);
    EXPECT_EQ(peek16(0x47968 + 8), 4);
    EXPECT_EQ(peek16(0x47968 + 0xC), 3);
    EXPECT_EQ(peek16(0x47968 + 0xE), 0x000F);
    EXPECT_EQ(peek32(0x4798C + 0x0E), 0x00011A00u);
    // The NewWindow's screen pointer at +0x1E, still null because the screen has yet to be opened.
    EXPECT_EQ(peek32(0x479AA), 0u);
    EXPECT_EQ(peek16(0x4798C + 0x26), 150);
    EXPECT_EQ(peek16(0x4798C + 0x2E), 0x000F);
    EXPECT_EQ(peek8(0x47AB2), 1);
    // The text pointer names the byte right after this 20-byte IntuiText: 0x47AB2 + 0x14 =
    // 0x47AC6.
    EXPECT_EQ(peek32(0x47AB2 + 0xC), 0x47AC6u);

    // Keymap samples: letters, keypad digits, Return, cursor keys, F1, Help.
    struct {
        uint8_t raw, code;
    } keys[] = {{0x00, 0x60}, {0x10, 'q'}, {0x20, 'a'}, {0x31, 'z'}, {0x0F, '0'}, {0x3F, '9'},
                {0x44, 13},   {0x45, 27},  {0x4C, 0xC8}, {0x4F, 0xCB}, {0x50, 0xBB}, {0x5F, 0xE2},
                {0x0E, 0},    {0x5A, 0}};
    // The table is indexed by raw code, and 0 marks a key without a code.
    for (const auto& k : keys) EXPECT_EQ(peek8(kKeymap + k.raw), k.code) << int(k.raw);
}

TEST(PlatformMapTest, EnteringInsideAnInstructionIsAFatalError) {
    Harness h(Harness::Base::GameMap);
    ASSERT_EQ(h.reset(), 0);
    while (cpu.cycles >= cpu.next_event_cycle) h.step();
    cpu.pc = 0x40012;   // the middle of the first MOVE.B of the start-up
    // Kept to show that the refused entry leaves D0 as it was.
    uint32_t d0 = cpu.d[0];
    dispatch_once(h);
    EXPECT_EQ(run_state, kFatalError);
    EXPECT_NE(h.error().find("entered at $040012, which is not an instruction start"), std::string::npos);
    EXPECT_EQ(cpu.d[0], d0);
}
