#include <gtest/gtest.h>

#include "files_test_util.h"

namespace {

// Which routines of the open paths ran.
struct OpenLog {
    int exists = 0, dos_open = 0, alias = 0, open_new = 0, open_old = 0;
    int plain() const { return dos_open - alias; }
};
OpenLog open_log;

void counting_exists() {
    if (cpu.pc == kFileDosExists) ++open_log.exists;
    file_dos_exists();
}
void counting_dos_open() {
    if (cpu.pc == kFileDosOpen) ++open_log.dos_open;
    file_dos_open();
}
void counting_alias() {
    if (cpu.pc == kFileDosOpenAlias) ++open_log.alias;
    file_dos_open_alias();
}
void counting_open_new() {
    if (cpu.pc == kFileOpenNew) ++open_log.open_new;
    file_open_new();
}
void counting_open_old() {
    if (cpu.pc == kFileOpenOld) ++open_log.open_old;
    file_open_old_or_delete();
}

void add_counters(FilesMachine& m) {
    open_log = OpenLog{};
    m.h.add_routine(kFileDosExists, kFileDosClose, counting_exists);
    m.h.add_routine(kFileDosOpen, kFileDosOpenHook, counting_dos_open);
    m.h.add_routine(kFileDosOpenAlias, kFileDosCreate, counting_alias);
    m.h.add_routine(kFileOpenNew, kFileOpenOld, counting_open_new);
    m.h.add_routine(kFileOpenOld, kFileRead, counting_open_old);
}

constexpr uint32_t kName = kScratch;
constexpr uint32_t kBuffer = kScratch + 0x100;

// Takes every free dos slot, so that the next Open fails.
void fill_slots(FilesMachine& m) {
    poke_text(kScratch + 0x80, "THERE.DAT");
    for (int i = 0; i < 16; ++i) ASSERT_NE(dos_call(m.h, dos_lvo::kOpen, kScratch + 0x80, kModeReadWrite), 0u);
}

bool file_open_call(FilesMachine& m, const std::string& name, uint32_t mode) {
    poke_text(kName, name);
    cpu.a[0] = kName;
    cpu.d[0] = mode;
    return m.call(kFileOpen);
}

}  // namespace

// The mode bits choose the open: which routines run, and the code of a failed
// open (the file is missing, or present while every dos slot is taken).
TEST(FilesLayerTest, ModeBitTable) {
    struct Case {
        uint32_t mode;
        bool exists, slots_full;
        int exists_calls;
        char path;          // 'P' plain open, 'N' file_open_new, 'O' file_open_old
        uint16_t code;      // 0: the open succeeds
    } cases[] = {
        {0x0002, true, false, 0, 'P', 0},
        {0x0002, false, false, 0, 'P', 1},
        {0x0000, true, false, 0, 'P', 0},
        {0x0000, false, false, 0, 'P', 1},
        {0x0400, true, false, 0, 'P', 0},      // bit 10 of the mode is not looked at
        {0xFCFF, false, false, 0, 'P', 1},
        {0x0100, true, false, 1, 'P', 0},
        {0x0100, false, false, 1, 'N', 8},
        {0x0100, true, true, 1, 'P', 1},
        {0x0200, true, false, 1, 'O', 0},
        {0x0200, false, false, 1, 'N', 8},
        {0x0200, true, true, 1, 'O', 8},
        {0x0300, true, false, 2, 'O', 0},
        {0x0300, false, false, 1, 'N', 8},
        {0x0300, true, true, 2, 'O', 8},
    };
    for (const Case& c : cases) {
        FilesMachine m;
        add_counters(m);
        m.h.write_game_file("THERE.DAT", {'x', 'y', 'z'});
        ASSERT_TRUE(m.start());
        if (c.slots_full) fill_slots(m);
        open_log = OpenLog{};
        bool returned = file_open_call(m, c.exists ? "THERE.DAT" : "MISSING.DAT", c.mode);
        std::string what = "mode " + std::to_string(c.mode) + (c.exists ? " existing" : " missing");
        EXPECT_EQ(open_log.exists, c.exists_calls) << what;
        EXPECT_EQ(open_log.plain(), c.path == 'P' ? 1 : 0) << what;
        EXPECT_EQ(open_log.open_new, c.path == 'N' ? 1 : 0) << what;
        EXPECT_EQ(open_log.open_old, c.path == 'O' ? 1 : 0) << what;
        if (c.code == 0) {
            ASSERT_TRUE(returned) << what << ": " << m.h.error();
            EXPECT_EQ(mem_peek32(kFileHandle), 256u) << what;
            cpu.a[1] = kBuffer;
            cpu.d[1] = 3;
            ASSERT_TRUE(m.call(kFileRead));
            EXPECT_EQ(peek_bytes(kBuffer, 3), (std::vector<uint8_t>{'x', 'y', 'z'})) << what;
        } else {
            EXPECT_FALSE(returned) << what;
            EXPECT_TRUE(stopped_with_code(c.code)) << what;
            EXPECT_EQ(mem_peek32(kFileHandle), 0xFFFFFFFFu) << what;
        }
    }
}

// A failed plain open shows the wrapper's -1 in the high word of D0.
TEST(FilesLayerTest, FailedPlainOpenKeepsTheHighWord) {
    FilesMachine m;
    ASSERT_TRUE(m.start());
    EXPECT_FALSE(file_open_call(m, "MISSING.DAT", 2));
    EXPECT_TRUE(stopped_with_code(1));
    EXPECT_EQ(cpu.d[0], 0xFFFF0001u);
}

// Opening while a file is still open closes that file first: the host file is
// not left open, so its dos slot is taken again by the new file.
TEST(FilesLayerTest, OpenOverAnOpenFileClosesItFirst) {
    FilesMachine m;
    m.h.write_game_file("FIRST.DAT", {'1'});
    m.h.write_game_file("SECOND.DAT", {'2'});
    ASSERT_TRUE(m.start());
    ASSERT_TRUE(file_open_call(m, "FIRST.DAT", 2));
    EXPECT_EQ(mem_peek32(kFileHandle), 256u);
    ASSERT_TRUE(file_open_call(m, "SECOND.DAT", 2));
    EXPECT_EQ(mem_peek32(kFileHandle), 256u);
    // The first handle no longer reads.
    EXPECT_EQ(dos_call(m.h, dos_lvo::kRead, 257, kBuffer, 1), 0xFFFFFFFFu);
    cpu.a[1] = kBuffer;
    cpu.d[1] = 1;
    ASSERT_TRUE(m.call(kFileRead));
    EXPECT_EQ(mem_peek8(kBuffer), '2');
    // Fifteen more opens find their slots: only one was ever held.
    poke_text(kScratch + 0x80, "FIRST.DAT");
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(dos_call(m.h, dos_lvo::kOpen, kScratch + 0x80, kModeReadWrite), 257u + i);
}

// The close of a written file waits for the drive; the mode of the new open
// is kept over that wait (a plain open of a missing file fails with code 1).
TEST(FilesLayerTest, OpenAfterAWriteFlushesFirstAndKeepsTheMode) {
    FilesMachine m;
    m.h.write_game_file("SAVE.DAT", {0, 0});
    ASSERT_TRUE(m.start());
    ASSERT_TRUE(file_open_call(m, "SAVE.DAT", 2));
    poke_bytes(kBuffer, {0x5A, 0xA5});
    cpu.a[1] = kBuffer;
    cpu.d[1] = 2;
    ASSERT_TRUE(m.call(kFileWrite));
    cpu.d[2] = 0x2222;
    ASSERT_TRUE(file_open_call(m, "SAVE.DAT", 2));
    EXPECT_EQ(cpu.d[2], 0x2222u);
    EXPECT_EQ(mem_peek32(kFileHandle), 256u);
    EXPECT_EQ(mem_peek8(kDiskWritten), 0);
    cpu.a[1] = kBuffer;
    cpu.d[1] = 2;
    ASSERT_TRUE(m.call(kFileWrite));
    int64_t before = cpu.cycles;
    EXPECT_FALSE(file_open_call(m, "MISSING.DAT", 2));
    EXPECT_TRUE(stopped_with_code(1));
    EXPECT_GE(cpu.cycles - before, 399 * 142102);
    EXPECT_EQ(mem_peek8(kDiskWritten), 0);
    EXPECT_EQ(m.saves_file("SAVE.DAT"), (std::vector<uint8_t>{0x5A, 0xA5}));
}

// A close leaves no current file, so a second close and the next open do not
// close the handle again.
TEST(FilesLayerTest, CloseLeavesNoCurrentFile) {
    FilesMachine m;
    m.h.write_game_file("FIRST.DAT", {'1'});
    ASSERT_TRUE(m.start());
    ASSERT_TRUE(file_open_call(m, "FIRST.DAT", 2));
    cpu.d[0] = 0x12345678;
    ASSERT_TRUE(m.call(kFileClose));
    EXPECT_EQ(cpu.d[0], 0x12345678u);
    EXPECT_EQ(mem_peek32(kFileHandle), 0u);
    ASSERT_TRUE(m.call(kFileClose));
    ASSERT_TRUE(file_open_call(m, "FIRST.DAT", 2));
    EXPECT_EQ(mem_peek32(kFileHandle), 256u);
    EXPECT_EQ(run_state, kRunning);
}

TEST(FilesLayerTest, ExistsAnswersInZOnly) {
    FilesMachine m;
    m.h.write_game_file("THERE.DAT", {1});
    ASSERT_TRUE(m.start());
    for (bool exists : {true, false}) {
        poke_text(kName, exists ? "THERE.DAT" : "MISSING.DAT");
        for (int i = 0; i < 8; ++i) cpu.d[i] = 0x0D000000u + i;
        for (int i = 1; i < 7; ++i) cpu.a[i] = 0x0A000000u + i;
        cpu.a[0] = kName;
        uint32_t d[8], a[7];
        for (int i = 0; i < 8; ++i) d[i] = cpu.d[i];
        for (int i = 0; i < 7; ++i) a[i] = cpu.a[i];
        ASSERT_TRUE(m.call(kFileExists));
        EXPECT_EQ(cpu.flag_z, exists ? 1 : 0);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(cpu.d[i], d[i]) << "D" << i;
        for (int i = 0; i < 7; ++i) EXPECT_EQ(cpu.a[i], a[i]) << "A" << i;
    }
}

// A read that reaches the end of the file passes; the rest of the buffer
// keeps what it held, and no register changes.
TEST(FilesLayerTest, ShortReadPasses) {
    FilesMachine m;
    m.h.write_game_file("THREE.DAT", {0x11, 0x22, 0x33});
    ASSERT_TRUE(m.start());
    ASSERT_TRUE(file_open_call(m, "THREE.DAT", 2));
    poke_bytes(kBuffer, {0xEE, 0xEE});
    struct Step {
        std::vector<uint8_t> after;
    } steps[] = {{{0x11, 0x22}}, {{0x33, 0x22}}, {{0x33, 0x22}}};
    for (const Step& s : steps) {
        cpu.a[1] = kBuffer;
        cpu.d[1] = 2;
        cpu.d[0] = 0xCAFEF00D;
        ASSERT_TRUE(m.call(kFileRead));
        EXPECT_EQ(peek_bytes(kBuffer, 2), s.after);
        EXPECT_EQ(cpu.d[0], 0xCAFEF00Du);
        EXPECT_EQ(cpu.d[1], 2u);
        EXPECT_EQ(cpu.a[1], kBuffer);
    }
    EXPECT_EQ(run_state, kRunning);
}

namespace {
// A close that the dos layer refuses.
void refused_close() {
    switch (cpu.pc) {
    AT(0x4154E):  // MOVEQ #-1,D0
        cyc(4); move_l(0xFFFFFFFFu, D{0});
    AT(0x41550):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}
}  // namespace

// Every error code of the file layer ends through the trap; the code goes into
// the low word of D0 only.
TEST(FilesLayerTest, EveryFailureEndsInTheTrapWithItsCode) {
    struct Case {
        uint32_t pc;
        const char* name;        // A0
        uint32_t handle;         // file_handle before the call
        uint32_t d0;             // D0 at the call
        uint32_t d0_after;
    } cases[] = {
        {kFileOpen, "MISSING.DAT", 0, 2, 0xFFFF0001u},
        {kFileOpenNew, "MISSING.DAT", 0, 0x12345678, 0xFFFF0008u},
        {kFileOpenOld, "MISSING.DAT", 0, 0x12345678, 0xFFFF0008u},
        {kFileDelete, "MISSING.DAT", 0, 0x12345678, 0xFFFF0009u},
        {kFileRead, "", 300, 0xABCD1234, 0xABCD000Du},
        {kFileWrite, "", 300, 0xABCD1234, 0xFFFF0007u},
        {kFileClose, "", 256, 0xABCD1234, 0xFFFF000Eu},
    };
    for (const Case& c : cases) {
        FilesMachine m;
        if (c.pc == kFileClose) m.h.add_routine(kFileDosClose, kFileDosOpenAlias, refused_close);
        ASSERT_TRUE(m.start());
        poke_text(kName, c.name);
        mem_poke32(kFileHandle, c.handle);
        cpu.a[0] = kName;
        cpu.a[1] = kBuffer;
        cpu.d[1] = 2;
        cpu.d[0] = c.d0;
        EXPECT_FALSE(m.call(c.pc)) << std::hex << c.pc;
        EXPECT_TRUE(stopped_with_code(static_cast<uint16_t>(c.d0_after))) << std::hex << c.pc;
        EXPECT_EQ(cpu.d[0], c.d0_after) << std::hex << c.pc;
        EXPECT_EQ(cpu.d[1] & 0xFFFF, 5u);
        EXPECT_EQ(cpu.d[2] & 0xFFFF, 0u);
    }
}

// A write goes to the saves folder's copy; D1 holds the handle afterwards and
// D0 is kept.
TEST(FilesLayerTest, WriteGoesToTheSavesCopy) {
    FilesMachine m;
    m.h.write_game_file("SAVE.DAT", {0, 0, 0, 0});
    ASSERT_TRUE(m.start());
    ASSERT_TRUE(file_open_call(m, "SAVE.DAT", 2));
    poke_bytes(kBuffer, {'a', 'b'});
    cpu.a[1] = kBuffer;
    cpu.d[1] = 2;
    cpu.d[0] = 0x77;
    ASSERT_TRUE(m.call(kFileWrite));
    EXPECT_EQ(cpu.d[0], 0x77u);
    EXPECT_EQ(cpu.d[1], 256u);
    EXPECT_EQ(m.saves_file("SAVE.DAT"), (std::vector<uint8_t>{'a', 'b', 0, 0}));
    EXPECT_EQ(mem_peek8(kDiskWritten), 1);
}
