#include <gtest/gtest.h>

#include <filesystem>

#include "files_test_util.h"

namespace {

constexpr uint32_t kName = kScratch;
constexpr uint32_t kBuffer = kScratch + 0x100;
constexpr int64_t kFrameCycles = 142102;

// The drive as the prompt's tests want it: each query of file_drive_info
// fills disk_info with the next state of a list (the last one stays).
struct DiskState {
    uint32_t in_use, disk_type, state;
};
struct PromptLog {
    std::vector<DiskState> states;
    size_t queries = 0;
    std::vector<uint32_t> texts;                  // A0 of each sys_put_string
    std::vector<std::pair<uint16_t, uint16_t>> cursor;
    std::vector<uint32_t> pens;
    std::vector<uint8_t> keys;                    // answers of sys_wait_key, in order
    size_t key_waits = 0;
    std::vector<uint8_t> top_lines_during_wait;   // the first plane's top lines at the first key wait
    std::vector<uint8_t> saved_during_wait;       // the buffer at the first key wait
};
PromptLog prompt;

void drive_info_stand_in() {
    cyc(100);
    const DiskState& s = prompt.states[std::min(prompt.queries, prompt.states.size() - 1)];
    ++prompt.queries;
    mem_write32(kDiskInUse, s.in_use);
    mem_write32(kDiskType, s.disk_type);
    mem_write32(kDiskState, s.state);
    cpu.pc = m68k_pop32();
}
void put_string_stand_in() {
    cyc(100);
    prompt.texts.push_back(cpu.a[0]);
    cpu.pc = m68k_pop32();
}
void set_cursor_stand_in() {
    cyc(100);
    prompt.cursor.emplace_back(cpu.d[0] & 0xFFFF, cpu.d[1] & 0xFFFF);
    cpu.pc = m68k_pop32();
}
void fore_pen_stand_in() {
    cyc(100);
    prompt.pens.push_back(cpu.d[0]);
    cpu.pc = m68k_pop32();
}
void wait_key_stand_in() {
    cyc(100);
    if (prompt.key_waits == 0) {
        uint32_t plane0 = mem_peek32(mem_peek32(kFrontPlanes));
        prompt.top_lines_during_wait = peek_bytes(plane0, 720);
        prompt.saved_during_wait = peek_bytes(mem_peek32(kMaskBuffer), 3600);
    }
    uint8_t key = prompt.keys[std::min(prompt.key_waits, prompt.keys.size() - 1)];
    ++prompt.key_waits;
    set_byte(cpu.d[0], key);
    cpu.pc = m68k_pop32();
}

void add_prompt_stand_ins(FilesMachine& m, std::vector<DiskState> states, std::vector<uint8_t> keys) {
    prompt = PromptLog{};
    prompt.states = std::move(states);
    prompt.keys = std::move(keys);
    m.h.add_routine(kFileDriveInfo, kDriveNameDf0, drive_info_stand_in);
    m.h.add_routine(kSysPutString, kSysPutString + 2, put_string_stand_in);
    m.h.add_routine(kSysSetCursor, kSysSetCursor + 2, set_cursor_stand_in);
    m.h.add_routine(kSysSetForePen, kSysSetForePen + 2, fore_pen_stand_in);
    m.h.add_routine(kSysWaitKey, kSysWaitKey + 2, wait_key_stand_in);
}

// A pattern in the top of the five front planes, and what it looks like saved.
void paint_front_planes() {
    uint32_t table = mem_peek32(kFrontPlanes);
    for (uint32_t k = 0; k < 5; ++k) {
        uint32_t plane = mem_peek32(table + 4 * k);
        for (uint32_t i = 0; i < 400; ++i) mem_poke16(plane + 2 * i, (k << 12) | i);
    }
}
bool front_planes_painted() {
    uint32_t table = mem_peek32(kFrontPlanes);
    for (uint32_t k = 0; k < 5; ++k) {
        uint32_t plane = mem_peek32(table + 4 * k);
        for (uint32_t i = 0; i < 400; ++i)
            if (mem_peek16(plane + 2 * i) != ((k << 12) | i)) return false;
    }
    return true;
}

const DiskState kValidated = {1, 0x444F5300, 0x52};
const DiskState kValidating = {1, 0x444F5300, 0x51};
const DiskState kProtected = {1, 0x444F5300, 0x50};
const DiskState kNoDiskInUse = {0, 0x444F5300, 0x52};
const DiskState kNoDisk = {1, 0xFFFFFFFF, 0x52};

}  // namespace

TEST(FilesDosTest, PromptTextsAndNoiseFileNameInTheImage) {
    FilesMachine m;
    ASSERT_EQ(m.h.reset(), 0);
    auto text = [](uint32_t a) { return std::string(reinterpret_cast<const char*>(peek_bytes(a, 35).data())); };
    EXPECT_EQ(text(kPromptUnprotect), "Please, unprotect the disk, then  ");
    EXPECT_EQ(text(kPromptPressReturn), "press RETURN.                     ");
    EXPECT_EQ(text(kPromptPleaseWait), "Please wait...                    ");
    EXPECT_EQ(text(kPromptBlank), std::string(34, ' '));
    EXPECT_EQ(text(kNoiseFileName), "BLANC.SND");
    EXPECT_EQ(peek_bytes(kDeltaTable, 16),
              (std::vector<uint8_t>{0xDE, 0xEB, 0xF3, 0xF8, 0xFB, 0xFD, 0xFE, 0xFF, 1, 2, 3, 5, 8, 13, 21, 34}));
}

TEST(FilesDosTest, OpenCreateReadAndDelete) {
    FilesMachine m;
    m.h.write_game_file("GAME.DAT", {7, 8, 9});
    ASSERT_TRUE(m.start());
    poke_text(kName, "MISSING.DAT");
    cpu.a[0] = kName;
    cpu.d[2] = 0x2222;
    ASSERT_TRUE(m.call(kFileDosOpen));
    EXPECT_EQ(cpu.d[0], 0xFFFFFFFFu);
    EXPECT_EQ(cpu.d[2], 0x2222u);
    poke_text(kName, "GAME.DAT");
    ASSERT_TRUE(m.call(kFileDosOpenAlias));
    EXPECT_EQ(cpu.d[0], 256u);
    cpu.a[1] = kBuffer;
    cpu.d[1] = 10;
    ASSERT_TRUE(m.call(kFileDosRead));
    EXPECT_EQ(cpu.d[0], 3u);
    EXPECT_EQ(cpu.d[1], 256u);
    EXPECT_EQ(peek_bytes(kBuffer, 3), (std::vector<uint8_t>{7, 8, 9}));
    // The create, which nothing calls, makes an empty file in the saves folder.
    poke_text(kName, "NEW.DAT");
    ASSERT_TRUE(m.call(kFileDosCreate));
    EXPECT_EQ(cpu.d[0], 257u);
    EXPECT_TRUE(std::filesystem::exists(m.h.saves_folder() / "NEW.DAT"));
    // The delete: 0 for a deleted file, -1 for one only in the game folder.
    cpu.d[1] = 0x1111;
    ASSERT_TRUE(m.call(kFileDosDelete));
    EXPECT_EQ(cpu.d[0], 0u);
    EXPECT_EQ(cpu.d[1], 0x1111u);
    EXPECT_FALSE(std::filesystem::exists(m.h.saves_folder() / "NEW.DAT"));
    poke_text(kName, "GAME.DAT");
    ASSERT_TRUE(m.call(kFileDosDelete));
    EXPECT_EQ(cpu.d[0], 0xFFFFFFFFu);
    ASSERT_TRUE(m.call(kFileDosOpenHook));
    EXPECT_EQ(cpu.d[0], 0u);
}

TEST(FilesDosTest, ExistsAnswersInTheFlags) {
    FilesMachine m;
    m.h.write_game_file("GAME.DAT", {1});
    ASSERT_TRUE(m.start());
    for (bool exists : {true, false}) {
        poke_text(kName, exists ? "GAME.DAT" : "MISSING.DAT");
        cpu.a[0] = kName;
        cpu.d[0] = 0x5A5A5A5A;
        cpu.d[1] = 0x11;
        cpu.d[2] = 0x22;
        ASSERT_TRUE(m.call(kFileDosExists));
        EXPECT_EQ(cpu.d[0], 0x5A5A5A5Au);
        EXPECT_EQ(cpu.d[1], 0x11u);
        EXPECT_EQ(cpu.d[2], 0x22u);
        EXPECT_EQ(cpu.a[0], kName);
        EXPECT_EQ(cpu.flag_z, exists ? 1 : 0);
        EXPECT_EQ(cpu.flag_n, exists ? 0 : 1);
    }
}

// A close with nothing written makes no wait.
TEST(FilesDosTest, CloseWithoutAWriteDoesNotWait) {
    FilesMachine m;
    m.h.write_game_file("GAME.DAT", {1});
    ASSERT_TRUE(m.start());
    poke_text(kName, "GAME.DAT");
    cpu.a[0] = kName;
    ASSERT_TRUE(m.call(kFileDosOpen));
    mem_poke16(kTickCount, 1000);
    int64_t before = cpu.cycles;
    cpu.d[2] = 0x2222;
    ASSERT_TRUE(m.call(kFileDosClose));
    EXPECT_EQ(cpu.d[0], 0u);
    EXPECT_EQ(cpu.d[2], 0x2222u);
    EXPECT_LT(cpu.cycles - before, kFrameCycles);
    EXPECT_GE(mem_peek16(kTickCount), 1000);
}

// After a write the close opens and closes the noise file and waits until the
// level-3 interrupt has counted 400 ticks; the written mark is cleared.
TEST(FilesDosTest, CloseAfterAWriteWaits400Ticks) {
    FilesMachine m;
    m.h.write_game_file("SAVE.DAT", {0, 0});
    m.h.write_game_file("BLANC.SND", std::vector<uint8_t>(2000, 0));
    ASSERT_TRUE(m.start());
    poke_text(kName, "SAVE.DAT");
    cpu.a[0] = kName;
    cpu.d[0] = 2;
    ASSERT_TRUE(m.call(kFileOpen));
    poke_bytes(kBuffer, {0xAB, 0xCD});
    cpu.a[1] = kBuffer;
    cpu.d[1] = 2;
    ASSERT_TRUE(m.call(kFileWrite));
    EXPECT_EQ(mem_peek8(kDiskWritten), 1);
    int64_t before = cpu.cycles;
    ASSERT_TRUE(m.call(kFileClose));
    EXPECT_EQ(mem_peek16(kTickCount), 400);
    EXPECT_GE(cpu.cycles - before, 399 * kFrameCycles);
    EXPECT_LT(cpu.cycles - before, 402 * kFrameCycles);
    EXPECT_EQ(mem_peek8(kDiskWritten), 0);
    EXPECT_EQ(cpu.d[2], kModeReadWrite);
    EXPECT_EQ(m.saves_file("SAVE.DAT"), (std::vector<uint8_t>{0xAB, 0xCD}));
    // The noise file was opened and closed again: every slot is free.
    poke_text(kName, "SAVE.DAT");
    for (int i = 0; i < 16; ++i) EXPECT_EQ(dos_call(m.h, dos_lvo::kOpen, kName, kModeReadWrite), 256u + i);
    // The next close does not wait.
    before = cpu.cycles;
    ASSERT_TRUE(m.call(kFileClose));
    EXPECT_LT(cpu.cycles - before, kFrameCycles);
}

// A write that fails still marks the disk as written.
TEST(FilesDosTest, FailedWriteStillMarksTheDisk) {
    FilesMachine m;
    ASSERT_TRUE(m.start());
    cpu.d[0] = 300;
    cpu.a[1] = kBuffer;
    cpu.d[1] = 2;
    cpu.d[2] = 0x2222;
    cpu.d[3] = 0x3333;
    ASSERT_TRUE(m.call(kFileDosWrite));
    EXPECT_EQ(cpu.d[0], 0xFFFFFFFFu);
    EXPECT_EQ(cpu.d[1], 300u);
    EXPECT_EQ(cpu.d[2], 0x2222u);
    EXPECT_EQ(cpu.d[3], 0x3333u);
    EXPECT_EQ(mem_peek8(kDiskWritten), 1);
}

// The poll of the save disk: no disk in use or no disk polls again without a
// prompt; a validated or validating disk ends it.
TEST(FilesDosTest, WritablePollTable) {
    struct Case {
        std::vector<DiskState> states;
        size_t queries;
    } cases[] = {
        {{kValidated}, 1},
        {{kValidating}, 1},
        {{kNoDiskInUse, kNoDisk, kNoDiskInUse, kValidated}, 4},
    };
    for (const Case& c : cases) {
        FilesMachine m;
        add_prompt_stand_ins(m, c.states, {13});
        ASSERT_TRUE(m.start());
        ASSERT_TRUE(m.call(kFileWaitWritable));
        EXPECT_EQ(prompt.queries, c.queries);
        EXPECT_TRUE(prompt.texts.empty());
        EXPECT_EQ(prompt.key_waits, 0u);
    }
}

// A write to a protected disk: the prompt over the top 18 lines, keys until
// Return, "Please wait..." and 400 ticks with the interrupts running, the lines
// back, the drive asked again, then the write.
TEST(FilesDosTest, SaveDiskPromptAfterAWrite) {
    FilesMachine m;
    add_prompt_stand_ins(m, {kProtected, kValidated}, {'a', ' ', 13});
    m.h.write_game_file("SAVE.DAT", {0, 0});
    ASSERT_TRUE(m.start());
    paint_front_planes();
    std::vector<uint8_t> expected_saved;
    uint32_t table = mem_peek32(kFrontPlanes);
    for (uint32_t i = 0; i < 360; ++i)
        for (uint32_t k = 0; k < 5; ++k) {
            uint16_t w = mem_peek16(mem_peek32(table + 4 * k) + 2 * i);
            expected_saved.push_back(w >> 8);
            expected_saved.push_back(w & 0xFF);
        }
    poke_text(kName, "SAVE.DAT");
    cpu.a[0] = kName;
    cpu.d[0] = 2;
    ASSERT_TRUE(m.call(kFileOpen));
    poke_bytes(kBuffer, {0x12, 0x34});
    cpu.a[1] = kBuffer;
    cpu.d[1] = 2;
    for (int i = 3; i < 8; ++i) cpu.d[i] = 0xD0000000u + i;
    int64_t before = cpu.cycles;
    ASSERT_TRUE(m.call(kFileWrite, 100000000));
    EXPECT_EQ(prompt.queries, 2u);
    EXPECT_EQ(prompt.pens, (std::vector<uint32_t>{15}));
    EXPECT_EQ(prompt.texts, (std::vector<uint32_t>{kPromptUnprotect, kPromptPressReturn, kPromptPleaseWait, kPromptBlank}));
    EXPECT_EQ(prompt.cursor, (std::vector<std::pair<uint16_t, uint16_t>>{{0, 0}, {0, 1}, {0, 0}, {0, 1}}));
    EXPECT_EQ(prompt.key_waits, 3u);
    EXPECT_EQ(prompt.top_lines_during_wait, std::vector<uint8_t>(720, 0));
    EXPECT_EQ(prompt.saved_during_wait, expected_saved);
    EXPECT_TRUE(front_planes_painted());
    EXPECT_EQ(mem_peek16(kTickCount), 400);
    EXPECT_GE(cpu.cycles - before, 399 * kFrameCycles);
    for (int i = 3; i < 8; ++i) EXPECT_EQ(cpu.d[i], 0xD0000000u + i);
    EXPECT_EQ(m.saves_file("SAVE.DAT"), (std::vector<uint8_t>{0x12, 0x34}));
    EXPECT_EQ(run_state, kRunning);
}

// The save and restore of the prompt area on their own.
TEST(FilesDosTest, PromptAreaSaveAndRestore) {
    FilesMachine m;
    ASSERT_TRUE(m.start());
    paint_front_planes();
    uint32_t buffer = mem_peek32(kMaskBuffer);
    ASSERT_TRUE(m.call(kFileSavePromptArea));
    uint32_t table = mem_peek32(kFrontPlanes);
    for (uint32_t k = 0; k < 5; ++k) {
        uint32_t plane = mem_peek32(table + 4 * k);
        EXPECT_EQ(peek_bytes(plane, 720), std::vector<uint8_t>(720, 0)) << "plane " << k;
        EXPECT_EQ(mem_peek16(plane + 720), (k << 12) | 360) << "plane " << k;   // line 18 untouched
    }
    EXPECT_EQ(mem_peek16(buffer), 0x0000);
    EXPECT_EQ(mem_peek16(buffer + 2), 0x1000);
    EXPECT_EQ(mem_peek16(buffer + 10), 0x0001);
    EXPECT_EQ(mem_peek16(buffer + 3598), 0x4000 | 359);
    ASSERT_TRUE(m.call(kFileRestorePromptArea));
    EXPECT_TRUE(front_planes_painted());
}

// The same prompt through the platform's own pen and console routines: their
// text leaves no pixels, so the 18 cleared lines show until they come back.
TEST(FilesDosTest, SaveDiskPromptThroughTheConsole) {
    FilesMachine m;
    prompt = PromptLog{};
    prompt.states = {kProtected, kValidated};
    prompt.keys = {13};
    m.h.add_routine(kFileDriveInfo, kDriveNameDf0, drive_info_stand_in);
    m.h.add_routine(kSysWaitKey, kSysWaitKey + 2, wait_key_stand_in);
    m.h.write_game_file("SAVE.DAT", {0, 0});
    ASSERT_TRUE(m.start());
    paint_front_planes();
    poke_text(kName, "SAVE.DAT");
    cpu.a[0] = kName;
    cpu.d[0] = 2;
    ASSERT_TRUE(m.call(kFileOpen));
    poke_bytes(kBuffer, {0x12, 0x34});
    cpu.a[1] = kBuffer;
    cpu.d[1] = 2;
    ASSERT_TRUE(m.call(kFileWrite, 100000000)) << m.h.error();
    EXPECT_EQ(prompt.key_waits, 1u);
    EXPECT_EQ(prompt.top_lines_during_wait, std::vector<uint8_t>(720, 0));
    EXPECT_TRUE(front_planes_painted());
    EXPECT_EQ(mem_peek16(kTickCount), 400);
    EXPECT_EQ(m.saves_file("SAVE.DAT"), (std::vector<uint8_t>{0x12, 0x34}));
}
