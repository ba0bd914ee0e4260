// The dos file layer over real temporary game and saves folders.
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "machine/dispatch.h"
#include "machine/fatal.h"
#include "os_test_util.h"

namespace fs = std::filesystem;

namespace {

// Drives the dos calls through os_call at base 0xF30000 over real host folders, then checks both
// the answers and the bytes left on disk. The small helpers load the name area and the registers
// d1 to d3 and hand back the call's result, while guest memory at a fixed buffer carries the data
// in and out. The tests treat the saves folder as a layer over the game folder: lookups find a
// saves file first, changes land there, and the game's own files must keep their bytes. Handles,
// registers, guest memory and both folders are shared state, so a buffer is filled just before a
// Write and compared right after a Read. Tests that expect handle 256 need every stream closed
// beforehand.
constexpr uint32_t kBuffer = 0x080000;

// A file that cannot be opened gives an empty vector, the same answer as an empty file, so a size
// of zero does not by itself show that the file exists.
std::vector<uint8_t> read_host(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// An output stream does not create folders, so the parents are made first. An existing file is cut
// to zero length before the new bytes go in.
void write_host(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each byte equals its offset plus first, modulo 256, so one byte read back tells where the stream
// stood. In counting(64 * 1024) the pattern repeats every 256 bytes.
std::vector<uint8_t> counting(size_t n, uint8_t first = 0) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i);
    return v;
}

// The names in a folder, recursively, relative to it.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    // With an error code a missing folder ends the loop at once and gives an empty list instead of
    // throwing. An empty list therefore means either no entries or no folder.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().lexically_relative(dir).string());  // a link's own name, not its target's
    // Directory iteration has no defined order, so the names are sorted to make comparison with a
    // literal list work.
    std::sort(names.begin(), names.end());
    return names;
}

// Answers a handle from 256 up, or 0 on failure. Mode 1004 needs an existing file; 1006 creates
// the file or empties it. The name goes to the same area that Lock and DeleteFile use, so each
// call overwrites the previous one's name.
uint32_t dos_open(const std::string& name, uint32_t mode = 1004) {
    put_string(kNameArea, name);
    cpu.d[1] = kNameArea;
    cpu.d[2] = mode;
    return os_call(0xF30000, -30);
}

// The answer is all ones for an open handle and for a bad one alike, so it cannot tell whether
// anything was closed.
uint32_t dos_close(uint32_t handle) {
    cpu.d[1] = handle;
    return os_call(0xF30000, -36);
}

// Answers the count moved, which is smaller than asked near the end of the file or of the address
// space and 0 at the end of the file. A bad handle gives kFail.
uint32_t dos_read(uint32_t handle, uint32_t buffer, uint32_t length) {
    cpu.d[1] = handle;
    cpu.d[2] = buffer;
    cpu.d[3] = length;
    return os_call(0xF30000, -42);
}

// Answers the full count or kFail. The first Write on a stream opened from the game folder also
// makes the saves copy, so it can fail for reasons that have nothing to do with the bytes written.
uint32_t dos_write(uint32_t handle, uint32_t buffer, uint32_t length) {
    cpu.d[1] = handle;
    cpu.d[2] = buffer;
    cpu.d[3] = length;
    return os_call(0xF30000, -48);
}

// The mode is -1 from the start, 0 from the current position and 1 from the end. The answer is the
// position before the move, not the new one.
uint32_t dos_seek(uint32_t handle, int32_t offset, int32_t mode) {
    cpu.d[1] = handle;
    cpu.d[2] = static_cast<uint32_t>(offset);
    cpu.d[3] = static_cast<uint32_t>(mode);
    return os_call(0xF30000, -66);
}

// Answers kFail, all ones, when the file was deleted and 0 when it was not, the reverse of what
// the constant's name suggests.
uint32_t dos_delete(const std::string& name) {
    put_string(kNameArea, name);
    cpu.d[1] = kNameArea;
    return os_call(0xF30000, -72);
}

// Answers 512 for the volume itself, 513 for a file or a folder, and 0 when the name is refused or
// missing.
uint32_t dos_lock(const std::string& name) {
    put_string(kNameArea, name);
    cpu.d[1] = kNameArea;
    cpu.d[2] = static_cast<uint32_t>(-2);
    return os_call(0xF30000, -84);
}

// This is -1 as an unsigned long. Read, Write and Seek answer it on failure, but DeleteFile and
// Info answer it on success, so its meaning depends on the call being checked.
constexpr uint32_t kFail = 0xFFFFFFFF;

class DosTest : public OsTest {
protected:
    // MAIN.CO holds the bytes 0 to 99, so a value read from it is also its offset. The game files
    // are in place before the base class's setup runs.
    void SetUp() override {
        h.write_game_file("MAIN.CO", counting(100));
        fs::create_directories(h.game_folder() / "Sub");
        h.write_game_file("Sub/Inner.dat", {7, 8, 9});
        h.write_game_file("lower.c", {1});
        OsTest::SetUp();
    }
    fs::path game(const std::string& n) const { return h.game_folder() / n; }
    fs::path saves(const std::string& n) const { return h.saves_folder() / n; }
};

TEST_F(DosTest, FirstOpenAfterResetReadsTheGameFile) {
    EXPECT_EQ(dos_open("DF0:MAIN.CO"), 256u);
    EXPECT_EQ(dos_read(256, kBuffer, 200), 100u);
    EXPECT_EQ(peek_bytes(kBuffer, 100), counting(100));
    EXPECT_EQ(dos_read(256, kBuffer, 200), 0u);
    EXPECT_EQ(dos_close(256), kFail);
}

// Which names reach a file, for Open, Lock and DeleteFile alike.
TEST_F(DosTest, VolumeAndPathAcceptance) {
    // This file sits beside the saves folder, exactly where a name such as ../outside would lead
    // if the dots were followed.
    write_host(h.saves_folder().parent_path() / "outside", {1});
    // kFile names reach an existing file, kMissing names are well formed but match nothing,
    // kVolume names can only be locked, and kRefused names must fail in every call.
    enum Kind { kFile, kMissing, kVolume, kRefused };
    const struct {
        const char* name;
        Kind kind;
    } table[] = {
        {"DF0:MAIN.CO", kFile},
        {"df0:MAIN.CO", kFile},
        {"Sys:MAIN.CO", kFile},
        {":MAIN.CO", kFile},
        {"MAIN.CO", kFile},
        {"df0:main.co", kFile},        // case does not matter inside the folders
        {"DF0:sub/inner.DAT", kFile},
        {"DF0:LOWER.C", kFile},
        {"DF1:MAIN.CO", kRefused},
        {"RAM:MAIN.CO", kRefused},
        {"DF0 :MAIN.CO", kRefused},
        {"DF0:MISSING", kMissing},
        {"DF0:", kVolume},              // an empty path names the volume, not a file
        {"", kVolume},
        {"DF0:../outside", kRefused},
        {"DF0:../saves/../outside", kRefused},
        {"DF0:Sub/../MAIN.CO", kRefused},
        {"DF0:./MAIN.CO", kRefused},
        {"DF0:...", kRefused},
        {"DF0:.. ", kRefused},
        {"DF0:. /MAIN.CO", kRefused},
        {"DF0:/MAIN.CO", kRefused},      // an empty component: a parent on the original system
        {"DF0:Sub//Inner.dat", kRefused},
        {"DF0:Sub/", kRefused},
        {"DF0:Sub\\Inner.dat", kRefused},
        {"DF0:MAIN.CO:x", kRefused},
        {"DF0:MA*N.CO", kRefused},
        {"DF0:MA?N.CO", kRefused},
        {"DF0:MAIN\".CO", kRefused},
        {"DF0:MAIN<CO", kRefused},
        {"DF0:MAIN>CO", kRefused},
        {"DF0:MAIN|CO", kRefused},
        {"DF0:MAIN\x01.CO", kRefused},
        {"DF0:MAIN\x7F.CO", kRefused},
        {"DF0:CON", kRefused},
        {"DF0:nul.txt", kRefused},
        {"DF0:Sub/aux", kRefused},
        {"DF0:com1", kRefused},
        {"DF0:LPT9.dat", kRefused},
        {"DF0:PRN .x", kRefused},
    };
    // The refused names must fail even when a host file of that name exists.
    for (const char* n : {"CON", "nul.txt", "com1", "LPT9.dat"}) h.write_game_file(n, {1});
    // This pass runs before any saves file is made, so an accepted name can only have reached the
    // game folder's file.
    for (const auto& row : table) {
        uint32_t handle = dos_open(row.name);
        EXPECT_EQ(handle != 0, row.kind == kFile) << "Open " << row.name;
        // Handles are closed row by row because only 16 streams can be open together.
        if (handle) dos_close(handle);
        uint32_t lock = row.kind == kFile ? 513u : row.kind == kVolume ? 512u : 0u;
        EXPECT_EQ(dos_lock(row.name), lock) << "Lock " << row.name;
    }
    for (const auto& row : table) {
        // The new-file mode creates an acceptable name in the saves folder, and
        // nothing anywhere for any other.
        bool acceptable = row.kind == kFile || row.kind == kMissing;
        uint32_t handle = dos_open(row.name, 1006);
        EXPECT_EQ(handle != 0, acceptable) << "new file " << row.name;
        if (handle) dos_close(handle);
        // Deleting the file just created leaves the next row a saves folder without files. It also
        // shows that the new file went there, since DeleteFile does not remove game files.
        EXPECT_EQ(dos_delete(row.name), acceptable ? kFail : 0u) << "Delete " << row.name;
    }
    EXPECT_TRUE(listing(h.saves_folder()).empty() || listing(h.saves_folder()) == std::vector<std::string>({"sub"}))
        << "only the folder made for DF0:sub/inner.DAT may stay";
    EXPECT_EQ(read_host(h.saves_folder().parent_path() / "outside"), std::vector<uint8_t>({1}));
    EXPECT_EQ(read_host(game("MAIN.CO")), counting(100));
}

TEST_F(DosTest, AVolumeOfThirtyTwoCharactersIsRefused) {
    EXPECT_EQ(dos_open(std::string(32, 'D') + ":MAIN.CO"), 0u);
    EXPECT_EQ(dos_lock(std::string(32, 'D') + ":"), 0u);
}

TEST_F(DosTest, NamesLongerThan255BytesAreRefusedNotCut) {
    // The prefix DF0: takes 4 bytes, and 4 + 251 = 255, the longest name accepted.
    std::string name = "DF0:" + std::string(251, 'A');  // 255 bytes
    h.write_game_file(std::string(251, 'A'), {1});
    uint32_t handle = dos_open(name);
    EXPECT_NE(handle, 0u);
    dos_close(handle);
    // With B added the name is 256 bytes. Cutting it to 255 would give the name of the file that
    // exists, so an answer of 0 proves a refusal rather than a cut.
    EXPECT_EQ(dos_open(name + "B"), 0u);
    EXPECT_EQ(dos_lock(name + "B"), 0u);
}

TEST_F(DosTest, LockValues) {
    EXPECT_EQ(dos_lock("DF0:"), 512u);
    EXPECT_EQ(dos_lock(""), 512u);
    EXPECT_EQ(dos_lock("DF0:MAIN.CO"), 513u);
    EXPECT_EQ(dos_lock("DF0:Sub"), 513u);  // a folder
    EXPECT_EQ(dos_lock("DF0:missing"), 0u);
    EXPECT_EQ(dos_lock("DH0:"), 0u);
    // The file exists only in the saves folder and is then locked in another case, so Lock must
    // search that folder too and ignore case there.
    write_host(saves("SAVED"), {1});
    EXPECT_EQ(dos_lock("saved"), 513u);
    cpu.d[1] = 513;
    // UnLock has no result, so d0 is loaded with 77 first and must come back unchanged.
    cpu.d[0] = 77;
    EXPECT_EQ(os_call(0xF30000, -90), 77u);  // UnLock
}

TEST_F(DosTest, AFolderCannotBeOpenedAsAFile) {
    EXPECT_EQ(dos_open("DF0:Sub"), 0u);
    fs::create_directories(saves("Folder"));
    EXPECT_EQ(dos_open("DF0:folder"), 0u);
    // New-file mode must not replace a folder that matches the name in another case.
    EXPECT_EQ(dos_open("DF0:folder", 1006), 0u);
    EXPECT_TRUE(fs::is_directory(saves("Folder")));
}

TEST_F(DosTest, SeventeenthOpenFailsAndAClosedHandleIsReused) {
    // Sixteen opens of one file give sixteen separate streams, with handles 256 to 271.
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(dos_open("MAIN.CO"), 256 + i);
    EXPECT_EQ(dos_open("MAIN.CO"), 0u);
    EXPECT_EQ(dos_close(260), kFail);
    // Handle 260 is the only free slot, so the next Open must take it, and the read of 3 bytes
    // shows it now belongs to the other file. After that the table is full again.
    EXPECT_EQ(dos_open("DF0:Sub/Inner.dat"), 260u);
    EXPECT_EQ(dos_read(260, kBuffer, 10), 3u);
    EXPECT_EQ(dos_open("MAIN.CO"), 0u);
}

TEST_F(DosTest, BadHandles) {
    // Nothing is open here. 255 lies just below the handle range and 272 just above it, while 257
    // lies inside it but names no open stream.
    for (uint32_t handle : {0u, 255u, 257u, 272u, 300u, 0xFFFFFFFFu}) {
        EXPECT_EQ(dos_close(handle), kFail);
        EXPECT_EQ(dos_read(handle, kBuffer, 10), kFail);
        EXPECT_EQ(dos_write(handle, kBuffer, 10), kFail);
        EXPECT_EQ(dos_seek(handle, 0, 0), kFail);
    }
    EXPECT_TRUE(listing(h.saves_folder()).empty());
}

TEST_F(DosTest, CopyOnWriteLeavesTheGameFileAndWritesAtThePosition) {
    uint32_t handle = dos_open("DF0:MAIN.CO");
    ASSERT_EQ(handle, 256u);
    EXPECT_EQ(dos_read(handle, kBuffer, 10), 10u);
    // Replaces the bytes just read. The stream stands at 10, so the three go to offsets 10 to 12
    // of the saves copy.
    poke_bytes(kBuffer, {0xA1, 0xA2, 0xA3});
    EXPECT_EQ(dos_write(handle, kBuffer, 3), 3u);
    // The stream goes on where the write left it, on the saves copy.
    EXPECT_EQ(dos_read(handle, kBuffer, 1), 1u);
    // Ten bytes read and three written leave the stream at 13, where the pattern holds 13.
    EXPECT_EQ(mem_peek8(kBuffer), 13);
    dos_close(handle);

    std::vector<uint8_t> want = counting(100);
    want[10] = 0xA1;
    want[11] = 0xA2;
    want[12] = 0xA3;
    EXPECT_EQ(read_host(saves("MAIN.CO")), want);
    EXPECT_EQ(read_host(game("MAIN.CO")), counting(100));
    EXPECT_EQ(listing(h.saves_folder()), std::vector<std::string>({"MAIN.CO"}));

    // A later Open finds the saves copy, read-write, and never the game file.
    handle = dos_open("df0:main.co");
    EXPECT_EQ(dos_read(handle, kBuffer, 100), 100u);
    EXPECT_EQ(peek_bytes(kBuffer, 100), want);
    // Mode -1 goes back to the start and answers 100, where the full read had left the stream.
    EXPECT_EQ(dos_seek(handle, 0, -1), 100u);
    poke_bytes(kBuffer, {0xB0});
    EXPECT_EQ(dos_write(handle, kBuffer, 1), 1u);
    dos_close(handle);
    want[0] = 0xB0;
    EXPECT_EQ(read_host(saves("MAIN.CO")), want);
    EXPECT_EQ(read_host(game("MAIN.CO")), counting(100));
}

TEST_F(DosTest, CopyOnWriteOfAFileInASubfolderCreatesTheFolder) {
    // With the saves folder gone, the first Write has to make it as well as the subfolder.
    fs::remove_all(h.saves_folder());
    uint32_t handle = dos_open("DF0:SUB/INNER.DAT");
    ASSERT_NE(handle, 0u);
    poke_bytes(kBuffer, {0x55});
    // The seek to the end comes before the first Write, so the copy must take over position 3. The
    // byte is then appended to 7, 8, 9.
    EXPECT_EQ(dos_seek(handle, 0, 1), 0u);
    EXPECT_EQ(dos_write(handle, kBuffer, 1), 1u);
    dos_close(handle);
    // The folder and file take the spelling the game used.
    EXPECT_EQ(read_host(saves("SUB/INNER.DAT")), std::vector<uint8_t>({7, 8, 9, 0x55}));
    EXPECT_EQ(read_host(game("Sub/Inner.dat")), std::vector<uint8_t>({7, 8, 9}));
}

// A new file or a copy that fails because the saves folder itself could not be
// made notes why it could not (for the stop box to say), and only then.
TEST_F(DosTest, ASavesFolderThatCannotBeMadeIsNotedWithItsReason) {
    // The test overwrites the global folder path, so the original is kept for the two cases that
    // need it and for putting it back at the end.
    const std::string kept = saves_folder;
    write_host(h.saves_folder().parent_path() / "plain", {1});
    write_host(saves("a"), {2});  // a plain file where the game folder has a folder
    // Each case fails to make a saves file. folder_error is expected only where the saves folder
    // itself cannot be made; where it exists and the trouble lies deeper, the field must stay 0.
    const struct {
        const char* label;
        bool below_a_file;  // the saves folder lies below a plain file, so it cannot be made
        bool copy;          // a game file's first Write; else a new file
        const char* name;
        int32_t folder_error;
    } cases[] = {
        {"new file", true, false, "NEW", ENOTDIR},
        {"copy", true, true, "MAIN.CO", ENOTDIR},
        {"new file below a plain file in the saves folder", false, false, "a/NEW", 0},
        {"copy below a plain file in the saves folder", false, true, "a/x", 0},
    };
    // In the game folder a is a folder, while in the saves folder it is a plain file, so a/x can
    // be opened for reading but cannot be copied.
    write_host(game("a") / "x", {3});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string folder = c.below_a_file ? (h.saves_folder().parent_path() / "plain" / "saves").string() : kept;
        std::snprintf(saves_folder, sizeof saves_folder, "%s", folder.c_str());
        // Cleared for each case, so that an error noted by the one before cannot stand in for this
        // one's, above all where 0 is expected.
        std::memset(&dos_last_failure, 0, sizeof dos_last_failure);
        if (c.copy) {
            uint32_t handle = dos_open(std::string("DF0:") + c.name);
            // Open succeeds even though the copy cannot be made, because a game file is copied
            // only at its first Write.
            ASSERT_NE(handle, 0u);
            EXPECT_EQ(dos_write(handle, kBuffer, 1), kFail);
            dos_close(handle);
            EXPECT_EQ(dos_last_failure.cause, kDosCauseCopy);
        } else {
            EXPECT_EQ(dos_open(std::string("DF0:") + c.name, 1006), 0u);
            EXPECT_EQ(dos_last_failure.op, kDosFailCreate);
        }
        EXPECT_EQ(dos_last_failure.folder_error, c.folder_error);
    }
    // Later code that uses the saves folder needs the real path again.
    std::snprintf(saves_folder, sizeof saves_folder, "%s", kept.c_str());
    EXPECT_FALSE(fs::exists(h.saves_folder().parent_path() / "plain" / "saves"));
}

TEST_F(DosTest, ASavesCopyThatAppearedBeforeTheFirstWriteIsKept) {
    uint32_t handle = dos_open("DF0:MAIN.CO");
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(dos_read(handle, kBuffer, 2), 2u);
    // The copy appears between Open and the first Write, in another case, while the open stream
    // still reads the game file.
    write_host(saves("main.CO"), {9, 9, 9, 9});
    poke_bytes(kBuffer, {0x42});
    EXPECT_EQ(dos_write(handle, kBuffer, 1), 1u);
    dos_close(handle);
    // The stream stood at 2 after its read, so the third byte of the existing file changes. A
    // fresh copy of the game file would have held 100 bytes.
    EXPECT_EQ(read_host(saves("main.CO")), std::vector<uint8_t>({9, 9, 0x42, 9}));
    EXPECT_EQ(listing(h.saves_folder()), std::vector<std::string>({"main.CO"}));
    EXPECT_EQ(read_host(game("MAIN.CO")), counting(100));
}

TEST_F(DosTest, NewFileModeCreatesAndEmptiesOnlyInTheSavesFolder) {
    fs::remove_all(h.saves_folder());
    uint32_t handle = dos_open("DF0:NEW", 1006);
    ASSERT_EQ(handle, 256u);
    EXPECT_EQ(read_host(saves("NEW")).size(), 0u);
    poke_bytes(kBuffer, {1, 2, 3});
    EXPECT_EQ(dos_write(handle, kBuffer, 3), 3u);
    dos_close(handle);
    EXPECT_EQ(read_host(saves("NEW")), std::vector<uint8_t>({1, 2, 3}));
    // Opening an existing saves file with 1006 empties it, even when nothing is written
    // afterwards.
    handle = dos_open("DF0:NEW", 1006);
    dos_close(handle);
    EXPECT_EQ(read_host(saves("NEW")).size(), 0u);

    // A game file of that name is shadowed, never emptied.
    handle = dos_open("DF0:MAIN.CO", 1006);
    ASSERT_NE(handle, 0u);
    dos_close(handle);
    EXPECT_EQ(read_host(game("MAIN.CO")), counting(100));
    EXPECT_EQ(read_host(saves("MAIN.CO")).size(), 0u);

    // Subfolders are made inside the saves folder.
    handle = dos_open("DF0:a/b/c", 1006);
    ASSERT_NE(handle, 0u);
    dos_close(handle);
    EXPECT_TRUE(fs::is_regular_file(saves("a/b/c")));
    EXPECT_FALSE(fs::exists(game("a")));
}

TEST_F(DosTest, WritesGoToASavesFileOfTheSameNameInAnotherCase) {
    write_host(saves("data.bin"), {5, 5});
    uint32_t handle = dos_open("DF0:Data.Bin", 1006);
    ASSERT_NE(handle, 0u);
    dos_close(handle);
    // The existing file is emptied and keeps its own spelling. A second entry, Data.Bin, would
    // mean the lookup had missed it.
    EXPECT_EQ(listing(h.saves_folder()), std::vector<std::string>({"data.bin"}));
    EXPECT_EQ(read_host(saves("data.bin")).size(), 0u);
}

TEST_F(DosTest, AnExactNameWinsOverOtherCases) {
    h.write_game_file("Dup", {1});
    // Needs a host file system that tells case apart, or this would overwrite Dup. For a name that
    // matches neither exactly, DUP wins because U (0x55) sorts before u (0x75).
    h.write_game_file("DUP", {2});
    const struct {
        const char* name;
        uint8_t content;
    } table[] = {{"Dup", 1}, {"DUP", 2}, {"dup", 2}, {"dUP", 2}};  // else the first in byte order
    for (const auto& row : table) {
        uint32_t handle = dos_open(row.name);
        ASSERT_NE(handle, 0u) << row.name;
        EXPECT_EQ(dos_read(handle, kBuffer, 4), 1u);
        EXPECT_EQ(mem_peek8(kBuffer), row.content) << row.name;
        dos_close(handle);
    }
}

TEST_F(DosTest, NewFilesGoIntoSavesFoldersOfAnyCase) {
    fs::create_directories(saves("sub"));
    uint32_t handle = dos_open("DF0:SUB/Slot1", 1006);
    ASSERT_NE(handle, 0u);
    dos_close(handle);
    // The existing folder keeps its spelling, while the new file takes the one the game used.
    EXPECT_EQ(listing(h.saves_folder()), std::vector<std::string>({"sub", "sub/Slot1"}));
    EXPECT_EQ(dos_lock("df0:Sub/SLOT1"), 513u);
}

TEST_F(DosTest, OpenWithoutNewFileModeCreatesNothing) {
    // 1005 and 1007 stand on either side of the new-file mode, so a range test in place of an
    // exact one would show up here.
    for (uint32_t mode : {1004u, 1005u, 0u, 1007u}) EXPECT_EQ(dos_open("DF0:NOWHERE", mode), 0u) << mode;
    EXPECT_TRUE(listing(h.saves_folder()).empty());
}

TEST_F(DosTest, DeleteFileTouchesOnlyTheSavesFolder) {
    // With no saves file of that name there is nothing to delete, so the answer is 0 although the
    // game file exists.
    EXPECT_EQ(dos_delete("DF0:MAIN.CO"), 0u);
    EXPECT_TRUE(fs::exists(game("MAIN.CO")));
    write_host(saves("MAIN.CO"), {0xEE});
    EXPECT_EQ(dos_delete("df0:main.co"), kFail);
    EXPECT_FALSE(fs::exists(saves("MAIN.CO")));
    // The game folder's version is visible again.
    uint32_t handle = dos_open("DF0:MAIN.CO");
    EXPECT_EQ(dos_read(handle, kBuffer, 1), 1u);
    // The first byte is 0 in the game file and was 0xEE in the deleted saves file, so the value
    // tells which one was opened.
    EXPECT_EQ(mem_peek8(kBuffer), 0);
    dos_close(handle);
    // A saves folder is not a file.
    fs::create_directories(saves("Folder"));
    EXPECT_EQ(dos_delete("DF0:Folder"), 0u);
    EXPECT_TRUE(fs::is_directory(saves("Folder")));
}

TEST_F(DosTest, TransfersAreClippedAtTheEndOfTheSpace) {
    uint32_t handle = dos_open("DF0:MAIN.CO");
    EXPECT_EQ(dos_read(handle, kBuffer, 0), 0u);
    // The space ends at 0x1000000, which leaves 16 bytes from 0xFFFFF0. The stream moves on by
    // those 16 only, not by the 100 asked for.
    EXPECT_EQ(dos_read(handle, 0xFFFFF0, 100), 16u);
    EXPECT_EQ(peek_bytes(0xFFFFF0, 16), counting(16));
    EXPECT_EQ(mem_peek8(0x000000), 0) << "nothing wraps";
    // 0x01FFFFF8 keeps its low 24 bits, 0xFFFFF8, which leaves 8 bytes before the end.
    EXPECT_EQ(dos_read(handle, 0x01FFFFF8, 100), 8u) << "the buffer is taken at 24 bits";
    dos_close(handle);

    h.write_game_file("BIG", std::vector<uint8_t>(0x100010, 0x5A));
    handle = dos_open("DF0:BIG");
    // From 0xF00000 there are 0x100000 bytes left. The huge length must be clipped without
    // overflowing when added to the address, and the file's last 16 bytes stay for the next Read.
    EXPECT_EQ(dos_read(handle, 0xF00000, 0xFFFFFFFF), 0x100000u);
    EXPECT_EQ(dos_read(handle, kBuffer, 100), 16u);
    dos_close(handle);

    handle = dos_open("DF0:OUT", 1006);
    // Write is clipped in the same way and answers the clipped count, so these 8 bytes count as a
    // success and not as a short write.
    EXPECT_EQ(dos_write(handle, 0xFFFFF8, 100), 8u);
    EXPECT_EQ(dos_write(handle, 0xFFFFF8, 0), 0u);
    dos_close(handle);
    EXPECT_EQ(read_host(saves("OUT")).size(), 8u);
}

TEST_F(DosTest, SeekAnswersTheOldPosition) {
    uint32_t handle = dos_open("DF0:MAIN.CO");
    EXPECT_EQ(dos_seek(handle, 5, -1), 0u);
    EXPECT_EQ(dos_read(handle, kBuffer, 1), 1u);
    EXPECT_EQ(mem_peek8(kBuffer), 5);
    // The seek to 5 and one byte read leave the stream at 6. This call answers 6 and moves it to
    // 16, which the next one answers.
    EXPECT_EQ(dos_seek(handle, 10, 0), 6u);
    EXPECT_EQ(dos_seek(handle, 0, 1), 16u);
    EXPECT_EQ(dos_read(handle, kBuffer, 10), 0u);
    EXPECT_EQ(dos_seek(handle, -3, 1), 100u);
    EXPECT_EQ(dos_read(handle, kBuffer, 10), 3u);
    // From 100 this would reach -100. The refused seek leaves the position alone, as the 100
    // answered by the next call shows.
    EXPECT_EQ(dos_seek(handle, -200, 0), kFail) << "before the start";
    EXPECT_EQ(dos_seek(handle, 50, 1), 100u) << "past the end is allowed";
    dos_close(handle);
}

TEST_F(DosTest, ReadingAndWritingAlternateOnOneStream) {
    // The file is already in the saves folder, so no copy is made and the calls work on one stream
    // throughout. Reads take offsets 0 to 3 and 6 to 7, writes 4 to 5 and 8, all from a single
    // shared position.
    write_host(saves("RW"), counting(20));
    uint32_t handle = dos_open("DF0:RW");
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(dos_read(handle, kBuffer, 4), 4u);
    poke_bytes(kBuffer, {0xC0, 0xC1});
    EXPECT_EQ(dos_write(handle, kBuffer, 2), 2u);
    EXPECT_EQ(dos_read(handle, kBuffer, 2), 2u);
    EXPECT_EQ(peek_bytes(kBuffer, 2), std::vector<uint8_t>({6, 7}));
    poke_bytes(kBuffer, {0xD0});
    EXPECT_EQ(dos_write(handle, kBuffer, 1), 1u);
    dos_close(handle);
    std::vector<uint8_t> want = counting(20);
    want[4] = 0xC0;
    want[5] = 0xC1;
    want[8] = 0xD0;
    EXPECT_EQ(read_host(saves("RW")), want);
}

TEST_F(DosTest, InfoFillsTheFixedDisk) {
    // Forty bytes are filled but only 36 belong to the result, nine longs. The last long must
    // still hold the filler, which shows that Info does not write past its end.
    poke_bytes(0x090000, std::vector<uint8_t>(40, 0xEE));
    cpu.d[1] = 0;
    cpu.d[2] = 0x090000;
    EXPECT_EQ(os_call(0xF30000, -114), kFail);
    EXPECT_EQ(mem_peek32(0x090000), 0u);
    EXPECT_EQ(mem_peek32(0x090004), 0u);
    EXPECT_EQ(mem_peek32(0x090008), 82u);
    EXPECT_EQ(mem_peek32(0x09000C), 1758u);
    EXPECT_EQ(mem_peek32(0x090010), 5u);
    EXPECT_EQ(mem_peek32(0x090014), 488u);
    EXPECT_EQ(mem_peek32(0x090018), 0x444F5300u);
    EXPECT_EQ(mem_peek32(0x09001C), 0u);
    EXPECT_EQ(mem_peek32(0x090020), 1u);
    EXPECT_EQ(mem_peek32(0x090024), 0xEEEEEEEEu);
    // A non-zero value goes into d0 first, so the 0 must come from IoErr and not be left over.
    cpu.d[0] = 5;
    EXPECT_EQ(os_call(0xF30000, -132), 0u);  // IoErr
}

TEST_F(DosTest, ResetClosesEveryOpenFile) {
    dos_open("MAIN.CO");
    dos_open("MAIN.CO");
    ASSERT_EQ(h.reset(), 0);
    // Checks the slots themselves, and the Open after it shows that numbering starts at 256 again.
    for (const DosStream& s : dos_streams) EXPECT_EQ(s.in_use, 0);
    EXPECT_EQ(dos_open("MAIN.CO"), 256u);
}

// What a folder holds, recursively and without following links: each entry's
// kind and bytes, or a link's target.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().lexically_relative(dir).string();
        // symlink_status describes the link itself. A status that followed it would report a
        // linked folder as a folder and hide the link from the comparison.
        fs::file_status st = it->symlink_status();
        if (fs::is_symlink(st)) {
            entries[name] = "link to " + fs::read_symlink(it->path()).string();
        } else if (fs::is_directory(st)) {
            entries[name] = "folder";
        } else {
            std::vector<uint8_t> bytes = read_host(it->path());
            // Building the string from a range keeps zero bytes, so the whole content is compared.
            entries[name] = "file " + std::string(bytes.begin(), bytes.end());
        }
    }
    return entries;
}

// A symbolic link planted in the saves folder or the game folder never takes a
// dos call outside its folder or into the game folder: a name that meets a link
// is refused by every call. A link in the game folder is met by reads only (the
// writes go to the saves folder), and a link under a temporary name of the saves
// folder is never used by the copy-on-write or a new file.
TEST_F(DosTest, LinksInTheFoldersNeverLeadOutside) {
    fs::path outside = h.saves_folder().parent_path() / "outside";
    // Tells which calls must refuse the name. With kReads, Open and Lock fail but a new file still
    // succeeds, since it goes to the saves folder where no link is in the way.
    enum Meets { kReadsAndWrites, kReads, kNothing };
    const struct {
        const char* what;
        bool in_saves;       // the link lies in the saves folder, else in the game folder
        const char* link;    // its path inside its folder
        fs::path target;
        std::vector<const char*> names;  // names that go through the link
        Meets meets;
    } rows[] = {
        {"saves: a file linked to an outside file", true, "MAIN.CO", outside / "target", {"MAIN.CO", "df0:main.co"},
         kReadsAndWrites},
        {"saves: a new name linked to an outside file", true, "NEWNAME", outside / "target", {"NEWNAME"},
         kReadsAndWrites},
        {"saves: a link in another case", true, "main.co", outside / "target", {"MAIN.CO"}, kReadsAndWrites},
        {"saves: a dangling link", true, "GHOST", outside / "missing", {"GHOST"}, kReadsAndWrites},
        {"saves: a dangling link over a game file", true, "lower.c", outside / "missing", {"lower.c"},
         kReadsAndWrites},
        {"saves: a folder linked to an outside folder", true, "Sub", outside / "dir",
         {"Sub/Inner.dat", "Sub/x", "Sub/new"}, kReadsAndWrites},
        {"saves: a file linked to the game's file", true, "MAIN.CO", h.game_folder() / "MAIN.CO", {"MAIN.CO"},
         kReadsAndWrites},
        {"saves: a folder linked to the game's folder", true, "Sub", h.game_folder() / "Sub", {"Sub/Inner.dat"},
         kReadsAndWrites},
        {"saves: a folder linked to the game folder", true, "G", h.game_folder(), {"G/MAIN.CO", "G/lower.c"},
         kReadsAndWrites},
        {"game: a file linked to an outside file", false, "LEAK", outside / "target", {"LEAK"}, kReads},
        {"game: a folder linked to an outside folder", false, "Far", outside / "dir", {"Far/x", "Far/new"}, kReads},
        {"saves: a link under a temporary name", true, "MAIN.CO.dravone-partial", outside / "target", {"MAIN.CO"},
         kNothing},
        {"saves: a link under a temporary name", true, "Sub/Inner.dat.dravone-partial", outside / "target",
         {"Sub/Inner.dat"}, kNothing},
    };
    for (const auto& row : rows) {
        for (const char* name : row.names) {
            SCOPED_TRACE(std::string(row.what) + ": " + name);
            // Each row starts from the same folders, whatever an earlier row did.
            h.write_game_file("MAIN.CO", counting(100));
            h.write_game_file("Sub/Inner.dat", {7, 8, 9});
            h.write_game_file("lower.c", {1});
            // Closes streams that an earlier row may have left open and makes handles start afresh
            // before the folders are rebuilt.
            ASSERT_EQ(h.reset(), 0);
            fs::remove_all(outside);
            write_host(outside / "target", {0x0E, 0x0F});
            write_host(outside / "dir" / "x", {0x0D});
            // Removes the contents but keeps the folder. remove_all deletes a link itself and not
            // what it points to, so the targets survive.
            for (const fs::directory_entry& e : fs::directory_iterator(h.saves_folder())) fs::remove_all(e.path());
            fs::path folder = row.in_saves ? h.saves_folder() : h.game_folder();
            bool reads_refused = row.meets != kNothing;
            bool writes_refused = row.meets == kReadsAndWrites;

            // A game file opened before the link appeared: its first Write copies it.
            bool in_game = fs::exists(game(name)) || std::string(name) == "df0:main.co";
            // Opened before the link exists, so Open succeeds and the link is first met when Write
            // tries to make the copy. Opening later would not test that path.
            uint32_t early = in_game ? dos_open(name) : 0;
            EXPECT_EQ(early != 0, in_game);
            fs::create_directories((folder / row.link).parent_path());
            fs::create_symlink(row.target, folder / row.link);
            // Taken after the link is planted and before any call that could follow it, so the
            // link itself belongs to the expected state.
            std::map<std::string, std::string> game_before = snapshot(h.game_folder());
            std::map<std::string, std::string> saves_before = snapshot(h.saves_folder());
            std::map<std::string, std::string> outside_before = snapshot(outside);

            poke_bytes(kBuffer, {0xA5, 0xA6});
            if (early) {
                // Reads go to kBuffer + 8 so that they leave the two bytes waiting at kBuffer for
                // the Writes untouched.
                EXPECT_EQ(dos_read(early, kBuffer + 8, 1), 1u);
                EXPECT_EQ(dos_write(early, kBuffer, 2), writes_refused ? kFail : 2u) << "Write";
                dos_close(early);
            }
            uint32_t handle = dos_open(name);
            EXPECT_EQ(handle != 0, !reads_refused) << "Open";
            if (handle) {
                EXPECT_EQ(dos_read(handle, kBuffer + 8, 1), 1u);
                EXPECT_EQ(dos_write(handle, kBuffer, 2), 2u);
                dos_close(handle);
            }
            EXPECT_EQ(dos_lock(name), reads_refused ? 0u : 513u) << "Lock";
            handle = dos_open(name, 1006);
            EXPECT_EQ(handle != 0, !writes_refused) << "Open new file";
            if (handle) {
                EXPECT_EQ(dos_write(handle, kBuffer, 2), 2u);
                dos_close(handle);
            }
            EXPECT_EQ(dos_delete(name), writes_refused ? 0u : kFail) << "Delete";

            EXPECT_EQ(snapshot(outside), outside_before);
            EXPECT_EQ(snapshot(h.game_folder()), game_before);
            if (writes_refused) {
                EXPECT_EQ(snapshot(h.saves_folder()), saves_before);
            } else {
                // The saves file was made, used and deleted: only the link and the
                // folders on the way stay, and no temporary file.
                for (const auto& [entry, kind] : snapshot(h.saves_folder()))
                    EXPECT_TRUE(entry == row.link || kind == "folder") << entry << " " << kind;
            }
            // Removes the link, not its target. The clearing at the start of each round covers
            // only the saves folder, so a link in the game folder would otherwise stay for the
            // next name.
            fs::remove(folder / row.link);
        }
    }
}

// A new saves file appears under its name only complete: it is made under a
// fresh temporary name (never one that lies in the folder already) and renamed
// into place, with the permissions of a file created plainly.
TEST_F(DosTest, ANewSavesFileIsMadeUnderAFreshNameAndRenamedIntoPlace) {
    fs::path outside = h.saves_folder().parent_path() / "outside";
    write_host(outside / "target", {0x0E});
    fs::create_directories(saves("Slots"));
    // These two links occupy temporary names that a new SLOT1 might be given. Writing through
    // either would change the outside file's single byte, which is checked below.
    fs::create_symlink(outside / "target", saves("Slots/SLOT1.dravone-partial"));
    fs::create_symlink(outside / "target", saves("Slots/.dravone-partial"));
    uint32_t handle = dos_open("DF0:Slots/SLOT1", 1006);
    ASSERT_NE(handle, 0u);
    poke_bytes(kBuffer, {1, 2, 3});
    EXPECT_EQ(dos_write(handle, kBuffer, 3), 3u);
    dos_close(handle);
    EXPECT_EQ(read_host(saves("Slots/SLOT1")), std::vector<uint8_t>({1, 2, 3}));
    EXPECT_EQ(listing(saves("Slots")),
              std::vector<std::string>({".dravone-partial", "SLOT1", "SLOT1.dravone-partial"}));
    EXPECT_EQ(read_host(outside / "target"), std::vector<uint8_t>({0x0E}));
    // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
    // of 022, for example, the file must have 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(fs::status(saves("Slots/SLOT1")).permissions(), static_cast<fs::perms>(0666 & ~mask));
}

// A file-size limit stands in for a full disk: writes past it fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error
        // instead, so this must come before the limit is lowered.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit r = old_;
        // Only the soft limit changes. The hard one stays, so the destructor may raise the soft
        // limit again without privileges.
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    // Undoes the steps in reverse order, so the signal stays ignored until the limit is back. The
    // limit holds for the whole process, which is why the tests keep this object in a small inner
    // block.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    void (*old_handler_)(int);
};

TEST_F(DosTest, AFullDiskFailsTheCopyAndLeavesNoPartialFile) {
    h.write_game_file("LARGE", counting(64 * 1024));
    uint32_t handle = dos_open("DF0:LARGE");
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(dos_read(handle, kBuffer, 100), 100u);
    {
        // The 64 KiB copy cannot fit in 16 KiB, so it breaks off partway and what was already
        // written has to be removed.
        FileSizeLimit limit(16 * 1024);
        poke_bytes(kBuffer, {0x77});
        EXPECT_EQ(dos_write(handle, kBuffer, 1), kFail);
        EXPECT_TRUE(listing(h.saves_folder()).empty());
    }
    // The stream stays on the game file, where it was.
    EXPECT_EQ(dos_read(handle, kBuffer, 1), 1u);
    // The first 100 bytes were read before the failed Write, so the next one has the value 100.
    // This read moves the stream to 101.
    EXPECT_EQ(mem_peek8(kBuffer), 100);
    // With room again the next Write copies and succeeds.
    poke_bytes(kBuffer, {0x77});
    EXPECT_EQ(dos_write(handle, kBuffer, 1), 1u);
    dos_close(handle);
    std::vector<uint8_t> want = counting(64 * 1024);
    // The changed byte is at 101, not 100, because of the single byte read after the failure.
    want[101] = 0x77;
    EXPECT_EQ(read_host(saves("LARGE")), want);
    EXPECT_EQ(read_host(game("LARGE")), counting(64 * 1024));
}

TEST_F(DosTest, AWriteThatDoesNotFitAnswersMinusOne) {
    uint32_t handle = dos_open("DF0:SAVE", 1006);
    ASSERT_NE(handle, 0u);
    poke_bytes(kBuffer, counting(256));
    {
        FileSizeLimit limit(4096);
        // 4000 bytes fit under the limit of 4096 and leave room for 96, so the next Write of 200
        // can store only a part and must answer kFail, not 96.
        EXPECT_EQ(dos_write(handle, kBuffer, 4000), 4000u);
        EXPECT_EQ(dos_write(handle, kBuffer, 200), kFail) << "a short count is a failure";
    }
    dos_close(handle);
}

}  // namespace
