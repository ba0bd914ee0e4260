#include <gtest/gtest.h>

#include <filesystem>

#include "files_test_util.h"

namespace {

constexpr uint32_t kOperands = kScratch + 0x400;
constexpr uint32_t kRecord = 0x300800;

// Operand bytes: a NUL-terminated text, then words high byte first.
std::vector<uint8_t> text_operand(const std::string& text) {
    std::vector<uint8_t> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}
std::vector<uint8_t> with_word(std::vector<uint8_t> bytes, uint16_t w) {
    bytes.push_back(w >> 8);
    bytes.push_back(w & 0xFF);
    return bytes;
}

// Runs one statement on its operands; answers whether it returned to the
// dispatcher, and checks where it left A3.
bool run_statement(FilesMachine& m, uint32_t pc, const std::vector<uint8_t>& operands, uint32_t operand_length) {
    poke_bytes(kOperands, operands);
    bool returned = m.statement(pc, kOperands, kRecord);
    if (returned) {
        EXPECT_EQ(cpu.a[3], kOperands + operand_length) << std::hex << pc;
    }
    return returned;
}

}  // namespace

// open_file: $0000 and $0100 make the plain open of an existing file, $0200
// the open of an old file; a missing file fails with 1 for $0000 and with 8
// for $0100 and $0200 (the dos layer creates no file on these opens).
TEST(FilesStatementsTest, OpenFileModes) {
    struct Case {
        const char* name;
        uint16_t mode;
        uint16_t code;
    } cases[] = {
        {"DATA.DAT", 0x0000, 0}, {"DATA.DAT", 0x0100, 0}, {"DATA.DAT", 0x0200, 0},
        {"NONE.DAT", 0x0000, 1}, {"NONE.DAT", 0x0100, 8}, {"NONE.DAT", 0x0200, 8},
    };
    for (const Case& c : cases) {
        FilesMachine m;
        m.h.write_game_file("DATA.DAT", {1, 2, 3});
        ASSERT_TRUE(m.start());
        std::vector<uint8_t> ops = with_word(text_operand(c.name), c.mode);
        bool returned = run_statement(m, kOpOpenFile, ops, static_cast<uint32_t>(ops.size()));
        if (c.code == 0) {
            EXPECT_TRUE(returned) << c.name << " " << c.mode << ": " << m.h.error();
            EXPECT_EQ(mem_peek32(kFileHandle), 256u);
        } else {
            EXPECT_FALSE(returned);
            EXPECT_TRUE(stopped_with_code(c.code)) << c.name << " " << c.mode;
        }
    }
}

// A script's file session: open, read words and a block, close; the word
// buffer is the first word of file_header.
TEST(FilesStatementsTest, ReadWordsAndBlocks) {
    FilesMachine m;
    m.h.write_game_file("DATA.DAT", {0x12, 0x34, 0xA1, 0xA2, 0xA3, 0xA4, 0x56});
    ASSERT_TRUE(m.start());
    std::vector<uint8_t> open = with_word(text_operand("DATA.DAT"), 0);
    ASSERT_TRUE(run_statement(m, kOpOpenFile, open, static_cast<uint32_t>(open.size())));
    // read_file_word: the target is one byte for the store stand-in.
    cpu.d[7] = 0x77770000;
    ASSERT_TRUE(run_statement(m, kOpReadFileWord, {0x00}, 1));
    ASSERT_EQ(interpreter_log().stored.size(), 1u);
    EXPECT_EQ(interpreter_log().stored[0], 0x77771234u);
    EXPECT_EQ(mem_peek16(kFileWordBuffer), 0x1234);
    // read_file_block at offset -16: into the object's fixed fields below A6.
    poke_bytes(kRecord - 16, std::vector<uint8_t>(8, 0xEE));
    ASSERT_TRUE(run_statement(m, kOpReadFileBlock, {0xFF, 0xF0, 0x00, 0x04}, 4));
    EXPECT_EQ(peek_bytes(kRecord - 16, 8), (std::vector<uint8_t>{0xA1, 0xA2, 0xA3, 0xA4, 0xEE, 0xEE, 0xEE, 0xEE}));
    // A block read past the end leaves the bytes beyond those read.
    poke_bytes(kRecord + 4, {0xEE, 0xEE, 0xEE});
    ASSERT_TRUE(run_statement(m, kOpReadFileBlock, {0x00, 0x04, 0x00, 0x03}, 4));
    EXPECT_EQ(peek_bytes(kRecord + 4, 3), (std::vector<uint8_t>{0x56, 0xEE, 0xEE}));
    // read_file_word at the end stores what the buffer held.
    mem_poke16(kFileWordBuffer, 0xBEEF);
    cpu.d[7] = 0x55550000;
    ASSERT_TRUE(run_statement(m, kOpReadFileWord, {0x00}, 1));
    EXPECT_EQ(interpreter_log().stored.back(), 0x5555BEEFu);
    ASSERT_TRUE(run_statement(m, kOpCloseFile, {}, 0));
    EXPECT_EQ(mem_peek32(kFileHandle), 0u);
    EXPECT_EQ(run_state, kRunning);
}

// Writes go to the saves folder's copy: a word high byte first, a text with
// its NUL, a block of the object's memory.
TEST(FilesStatementsTest, WriteWordTextAndBlock) {
    FilesMachine m;
    m.h.write_game_file("SAVE.DAT", {});
    ASSERT_TRUE(m.start());
    std::vector<uint8_t> open = with_word(text_operand("SAVE.DAT"), 0);
    ASSERT_TRUE(run_statement(m, kOpOpenFile, open, static_cast<uint32_t>(open.size())));
    ASSERT_TRUE(run_statement(m, kOpWriteFileWord, {0x10, 0xFE}, 2));   // the item's value is -2
    EXPECT_EQ(mem_peek16(kFileWordBuffer), 0xFFFE);
    ASSERT_TRUE(run_statement(m, kOpWriteFileText, text_operand("AB"), 3));
    ASSERT_TRUE(run_statement(m, kOpWriteFileText, text_operand(""), 1));
    poke_bytes(kRecord + 0x7FFE, {0x61, 0x62, 0x63});
    ASSERT_TRUE(run_statement(m, kOpWriteFileBlock, {0x7F, 0xFE, 0x00, 0x03}, 4));
    ASSERT_TRUE(run_statement(m, kOpWriteFileBlock, {0x00, 0x00, 0x00, 0x00}, 4));
    EXPECT_EQ(m.saves_file("SAVE.DAT"),
              (std::vector<uint8_t>{0xFF, 0xFE, 0x41, 0x42, 0x00, 0x00, 0x61, 0x62, 0x63}));
    EXPECT_EQ(std::filesystem::file_size(m.h.game_folder() / "SAVE.DAT"), 0u);
}

// create_file opens and closes at once; a word written after it goes to the
// closed handle, which the dos layer refuses: error 7.
TEST(FilesStatementsTest, CreateFileLeavesNoFileOpen) {
    FilesMachine m;
    m.h.write_game_file("SAVE.DAT", {1});
    ASSERT_TRUE(m.start());
    std::vector<uint8_t> create = with_word(text_operand("SAVE.DAT"), 0x1234);
    ASSERT_TRUE(run_statement(m, kOpCreateFile, create, static_cast<uint32_t>(create.size())));
    EXPECT_EQ(mem_peek32(kFileHandle), 0u);
    // Its slot is free again.
    poke_text(kScratch, "SAVE.DAT");
    EXPECT_EQ(dos_call(m.h, dos_lvo::kOpen, kScratch, kModeReadWrite), 256u);
    dos_call(m.h, dos_lvo::kClose, 256);
    poke_bytes(kOperands, {0x10, 0xFE});
    EXPECT_FALSE(m.statement(kOpWriteFileWord, kOperands, kRecord));
    EXPECT_TRUE(stopped_with_code(7));
}

// create_file while another file is open closes that file first, as
// open_file does: 20 rounds of open_file then create_file leave no dos stream
// behind (there are 16), the first slot is free at the end, and of the
// program image's memory only the file handle changes (and the 68000 stack
// below the statement's return).
TEST(FilesStatementsTest, CreateFileClosesAFileStillOpen) {
    struct Case {
        const char* opened;
        uint16_t mode;
        const char* created;
    } cases[] = {{"DATA.DAT", 0x0000, "SAVE.DAT"}, {"SAVE.DAT", 0x0200, "SAVE.DAT"}, {"DATA.DAT", 0x0100, "DATA.DAT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opened) + " " + c.created);
        FilesMachine m;
        m.h.write_game_file("DATA.DAT", {1, 2, 3});
        m.h.write_game_file("SAVE.DAT", {4});
        ASSERT_TRUE(m.start());
        const std::vector<uint8_t> open = with_word(text_operand(c.opened), c.mode);
        const std::vector<uint8_t> create = with_word(text_operand(c.created), 0x1234);
        for (int round = 0; round < 20; ++round) {
            ASSERT_TRUE(run_statement(m, kOpOpenFile, open, static_cast<uint32_t>(open.size()))) << round << m.h.error();
            ASSERT_NE(mem_peek32(kFileHandle), 0u);
            poke_bytes(kOperands, create);
            std::vector<uint8_t> before = peek_bytes(kImageBase, kImageSize);
            uint32_t stack = cpu.a[7];
            ASSERT_TRUE(m.statement(kOpCreateFile, kOperands, kRecord)) << round << ": " << m.h.error();
            EXPECT_EQ(cpu.a[3], kOperands + create.size());
            EXPECT_EQ(mem_peek32(kFileHandle), 0u);
            std::vector<uint8_t> after = peek_bytes(kImageBase, kImageSize);
            for (uint32_t i = 0; i < kImageSize; ++i) {
                uint32_t a = kImageBase + i;
                bool allowed = (a >= kFileHandle && a < kFileHandle + 4) || (a >= stack - 0x400 && a < stack);
                if (!allowed) ASSERT_EQ(after[i], before[i]) << "round " << round << " at $" << std::hex << a;
            }
        }
        poke_text(kScratch, "SAVE.DAT");
        EXPECT_EQ(dos_call(m.h, dos_lvo::kOpen, kScratch, kModeReadWrite), 256u);
    }
}

TEST(FilesStatementsTest, CreateFileOfAMissingNameFails) {
    FilesMachine m;
    ASSERT_TRUE(m.start());
    poke_bytes(kOperands, with_word(text_operand("NONE.DAT"), 0));
    EXPECT_FALSE(m.statement(kOpCreateFile, kOperands, kRecord));
    EXPECT_TRUE(stopped_with_code(8));
}

// delete_file removes the saves folder's file; a name only in the game folder
// cannot be deleted: error 9.
TEST(FilesStatementsTest, DeleteFile) {
    FilesMachine m;
    m.h.write_game_file("GAME.DAT", {1});
    ASSERT_TRUE(m.start());
    {
        std::ofstream f(m.h.saves_folder() / "OLD.SAV", std::ios::binary);
        f << "x";
    }
    ASSERT_TRUE(run_statement(m, kOpDeleteFile, text_operand("OLD.SAV"), 8));
    EXPECT_FALSE(std::filesystem::exists(m.h.saves_folder() / "OLD.SAV"));
    poke_bytes(kOperands, text_operand("GAME.DAT"));
    EXPECT_FALSE(m.statement(kOpDeleteFile, kOperands, kRecord));
    EXPECT_TRUE(stopped_with_code(9));
    EXPECT_TRUE(std::filesystem::exists(m.h.game_folder() / "GAME.DAT"));
}

// Reads and writes without an open file reach the dos layer with no handle.
TEST(FilesStatementsTest, ReadWithoutAFileFails) {
    FilesMachine m;
    ASSERT_TRUE(m.start());
    poke_bytes(kOperands, {0x00});
    EXPECT_FALSE(m.statement(kOpReadFileWord, kOperands, kRecord));
    EXPECT_TRUE(stopped_with_code(13));
}
