// What a user meets when the demonstration's folder or the program's folders
// are not as they should be, through the real program on the headless backend:
// the stop box names the game file at fault and what the game's error code
// means, a cut-short MAIN.CO is refused before the game starts, and folders
// and saved files that cannot be written are told before the game starts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "demo_builder.h"
#include "harness/plain_user.h"
#include "host/headless.h"
#include "host/shell.h"
#include "image/address_map.h"
#include "script_file.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kScanReturn = 0x1C, kScanEsc = 0x01;
constexpr const char* kTrapStop = "The game stopped:\n\nAn unexpected CPU exception (stacked PC $04784E).";

bool install_program(std::string* message) { return image_install(message); }

// Key presses by virtual time: Return at 1 s (the scene, which loads the
// player's and the roamers' scripts), Esc at 3 s (the save); closed at 30 s
// at the latest.
int64_t g_start;
size_t g_next;
void press_return_then_esc() {
    int64_t ms = (headless.now - g_start) / 1000;
    static const struct {
        int64_t at;
        uint32_t scan;
        int32_t pressed;
    } steps[] = {{1000, kScanReturn, 1}, {1100, kScanReturn, 0}, {3000, kScanEsc, 1}, {3100, kScanEsc, 0}};
    while (g_next < std::size(steps) && ms >= steps[g_next].at) {
        headless.key(steps[g_next].scan, steps[g_next].pressed);
        ++g_next;
    }
    if (ms > 30000) headless.close();
}

class DemoFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        root_ = fs::temp_directory_path() /
                ("dravone-demo-faults-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root_);
        fs::create_directories(exe());
        std::string error;
        ASSERT_TRUE(demo::build_files(DEMO_SOURCES, &files_, &error)) << error;
        ASSERT_TRUE(demo::write_folder(DEMO_SOURCES, game(), &error)) << error;
        headless_install();
        host_reset_state();
        headless.exe_folder = exe().string();
        headless.config_home = (root_ / "config").string();
        headless.audio_auto_play = 1;
    }
    void TearDown() override {
        host_reset_state();
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    int run() {
        g_start = headless.now;
        g_next = 0;
        headless.on_wait = press_return_then_esc;
        std::string program = (exe() / "dravone64").string(), flag = "--data", data = game().string();
        char* argv[] = {program.data(), flag.data(), data.data(), nullptr};
        return host_main(3, argv, install_program);
    }
    void write(const fs::path& p, const scriptfile::Bytes& bytes) {
        fs::remove(p);
        ASSERT_TRUE(scriptfile::write_file(p, bytes));
    }
    fs::path game() const { return root_ / "game"; }
    fs::path exe() const { return root_ / "bin"; }

    fs::path root_;
    std::map<std::string, scriptfile::Bytes> files_;
};

// A script file the scene loads that is missing, a link, a folder, garbage or
// cut short: the game's own message stays as it is, and the lines below it
// name the file and, for a stop through the game's error trap, the code.
TEST_F(DemoFaultTest, AScriptFileAtFaultIsNamedInTheStopBox) {
    enum Fault { kMissing, kLink, kFolder, kGarbage, kThreeBytes };
    const struct {
        Fault fault;
        const char* line;
        int code;  // the error trap's code; 0: the game stops otherwise
    } cases[] = {
        {kMissing, "The game could not open \"PLAYER.CO\" in the game folder or the saves folder.", 1},
        {kLink, "The game could not open \"PLAYER.CO\": in the game folder it is a symbolic link, and links are "
                "never followed.", 1},
        {kFolder, "The game could not open \"PLAYER.CO\": in the game folder it is not a plain file.", 1},
        // A header of garbage asks for more script memory than there is.
        {kGarbage, "When it stopped, the game had \"PLAYER.CO\" open, from the game folder.", 11},
        {kThreeBytes, "The game's file \"PLAYER.CO\" is 3 bytes long, shorter than the 6 bytes of its own header: it "
                      "is damaged or cut short.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TearDown();
        SetUp();
        fs::path player = game() / "PLAYER.CO";
        scriptfile::Bytes bytes = files_["PLAYER.CO"];
        fs::remove(player);
        if (c.fault == kLink) {
            write(root_ / "PLAYER.CO", bytes);
            fs::create_symlink(root_ / "PLAYER.CO", player);
        }
        if (c.fault == kFolder) fs::create_directory(player);
        if (c.fault == kGarbage) {
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
            write(player, bytes);
        }
        if (c.fault == kThreeBytes) write(player, scriptfile::Bytes(bytes.begin(), bytes.begin() + 3));
        EXPECT_EQ(run(), 0);
        ASSERT_EQ(headless.boxes.size(), 1u);
        const std::string& text = headless.boxes[0].text;
        EXPECT_EQ(headless.boxes[0].kind, kBoxOkError);
        EXPECT_EQ(text.rfind(c.code ? kTrapStop : "The game stopped:\n\n", 0), 0u) << text;
        EXPECT_NE(text.find("\nD0-D7 "), std::string::npos) << text;  // the register dump stays
        std::string lines = std::string("\n\n") + c.line;
        if (c.code == 1) lines += "\nThe game's error code is 1 (D0's low word): a file could not be opened.";
        if (c.code == 11) lines += "\nThe game's error code is 11 (D0's low word): a script does not fit";
        EXPECT_NE(text.find(lines), std::string::npos) << text;
        EXPECT_EQ(text.find("error code") == std::string::npos, c.code == 0) << text;
    }
}

// A MAIN.CO shorter than its own header says never starts: one error box that
// names the file and its sizes, exit code 1, no window. Packed files are
// measured by what their packed stream needs, not by the unpacked size.
TEST_F(DemoFaultTest, ACutShortMainFileIsRefusedBeforeTheGameStarts) {
    const scriptfile::Bytes main = files_["MAIN.CO"];
    ASSERT_GT(main.size(), 37000u);
    const uint32_t total = (main[1] << 16) | (main[2] << 8) | main[3];
    ASSERT_EQ(total, main.size());
    scriptfile::MainFileHeader layout;
    layout.max_scripts = static_cast<uint16_t>((main[6] << 8) | main[7]);
    layout.max_objects = static_cast<uint16_t>((main[8] << 8) | main[9]);
    auto long_at = [&](size_t at) {
        return (uint32_t(main[at]) << 24) | (main[at + 1] << 16) | (main[at + 2] << 8) | main[at + 3];
    };
    layout.script_memory_size = long_at(10);
    layout.object_pool_size = long_at(14);
    layout.sprite_node_count = long_at(18);
    scriptfile::Bytes body(main.begin() + 22, main.end());
    const scriptfile::Bytes packed =
        scriptfile::main_file(layout, body, {.packed = true, .compact = (main[0] & 1) != 0, .file_kind = 0});
    ASSERT_LT(packed.size(), main.size());

    const std::string total_text = std::to_string(total / 1000) + "," + std::to_string(total % 1000 + 1000).substr(1);
    const struct {
        bool pack;
        size_t keep;
        std::string says;
    } cases[] = {
        {false, 1000, "is 1,000 bytes long, but its header says it holds " + total_text + " bytes"},
        {false, 20000, "is 20,000 bytes long, but its header says it holds " + total_text + " bytes"},
        {false, 37000, "is 37,000 bytes long, but its header says it holds " + total_text + " bytes"},
        {false, main.size() - 1, "but its header says it holds " + total_text + " bytes"},
        {false, 0, "is 0 bytes long, shorter than the 22 bytes of its own header"},
        {false, 21, "is 21 bytes long, shorter than the 22 bytes of its own header"},
        {true, packed.size() / 2, "its packed contents end before that is complete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        TearDown();
        SetUp();
        const scriptfile::Bytes& whole = c.pack ? packed : main;
        write(game() / "MAIN.CO", scriptfile::Bytes(whole.begin(), whole.begin() + static_cast<long>(c.keep)));
        EXPECT_EQ(run(), 1);
        ASSERT_EQ(headless.boxes.size(), 1u);
        EXPECT_EQ(headless.boxes[0].kind, kBoxOkError);
        const std::string& text = headless.boxes[0].text;
        EXPECT_EQ(text.rfind("The game's file MAIN.CO ", 0), 0u) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_NE(text.find((game() / "MAIN.CO").string()), std::string::npos) << text;
        EXPECT_EQ(headless.windows_created, 0);
    }

    // The whole packed file, far shorter than its unpacked size, plays: its
    // title, the scene and the save as the plain one does.
    TearDown();
    SetUp();
    write(game() / "MAIN.CO", packed);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(headless.boxes.empty()) << headless.boxes[0].text;
    EXPECT_EQ(headless.windows_created, 1);
    EXPECT_TRUE(fs::exists(exe() / "saves" / "SCORE.DAT"));
}

// Neither the program's folder nor the configuration folder can be written:
// one warning before the game starts names both; the game then plays, and
// its save stops it with a box that says which file could not be written.
TEST_F(DemoFaultTest, NowhereToWriteIsToldBeforeTheGameAndTheSaveStopNamesTheFile) {
    // Folders below a plain file: no one, not even the superuser, writes there.
    std::ofstream(root_ / "blocked") << "x";
    const fs::path bin = root_ / "blocked" / "bin", config = root_ / "blocked" / "config";
    headless.exe_folder = bin.string();
    headless.config_home = config.string();
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(headless.boxes.size(), 2u);
    EXPECT_EQ(headless.boxes[0].kind, kBoxOkWarning);
    EXPECT_EQ(headless.boxes[0].owned, 0);
    const std::string& warning = headless.boxes[0].text;
    EXPECT_NE(warning.find("It tried:\n\n" + bin.string() + "\n" + (config / "Dravone 64rov").string() + "\n\n"),
              std::string::npos)
        << warning;
    EXPECT_NE(warning.find("The game's saves and the settings cannot be kept."), std::string::npos) << warning;
    EXPECT_EQ(headless.windows_created, 1);  // played on after the warning

    const std::string& stop = headless.boxes[1].text;
    EXPECT_EQ(stop.rfind(kTrapStop, 0), 0u) << stop;
    EXPECT_NE(stop.find("\n\nThe game could not write \"SCORE.DAT\": it could not be copied from the game folder "
                        "into the saves folder " +
                        (config / "Dravone 64rov" / "saves").string()),
              std::string::npos)
        << stop;
    EXPECT_NE(stop.find("\nThe game's error code is 7 (D0's low word): a file could not be written."),
              std::string::npos)
        << stop;
    // The game folder is as the builder wrote it.
    for (const auto& [name, bytes] : files_) {
        std::ifstream in(game() / name, std::ios::binary);
        EXPECT_EQ(scriptfile::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes)
            << name;
    }
}

// As an ordinary user, for whom permissions hold: folders and a saved score
// that cannot be written. The warning before the game says what will stop it:
// a saved file the game cannot open for reading and writing is named, and then
// the game is never said to be playable; the stop itself names the file, or
// the folder that kept the saves folder from being made.
TEST_F(DemoFaultTest, ReadOnlyFoldersAndSavesAreToldTruthfullyToAnOrdinaryUser) {
    const struct {
        const char* label;
        bool exe_writable;     // the program's folder can be written, and the saves are there
        bool own_folder;       // a read-only "Dravone 64rov" in the configuration folder; else that folder
                               // itself is read-only
        bool saved_score;      // a read-only SCORE.DAT lies in the saves folder
        const char* warning;   // how the warning ends
        const char* stop;      // the stop box's file line
    } cases[] = {
        {"both folders and the saved score read-only", false, true, true,
         "The game's saves and the settings cannot be kept.\n\nIt also cannot open this file in the game's saves "
         "folder for reading and writing:\n\n@SAVES/SCORE.DAT (Permission denied)\n\nThe game opens its saves "
         "for reading and writing: it stops with an error when it opens that file, and when the game saves a file "
         "that is not in the saves folder yet.",
         "The game could not open \"SCORE.DAT\" in the saves folder (Permission denied)."},
        {"only the saved score read-only", true, false, true,
         "Dravone 64rov cannot open this file in the game's saves folder for reading and writing:\n\n"
         "@SAVES/SCORE.DAT (Permission denied)\n\nThe game opens its saves for reading and writing: it stops "
         "with an error when it opens that file.",
         "The game could not open \"SCORE.DAT\" in the saves folder (Permission denied)."},
        {"both folders read-only, the saves folder not made", false, true, false,
         "The game's saves and the settings cannot be kept. You can play, but when the game saves, it stops with "
         "an error.",
         "The game could not write \"SCORE.DAT\": it could not be copied from the game folder into the saves "
         "folder @SAVES, which could not be made, as its parent folder @OWN cannot be written (Permission "
         "denied)."},
        {"the configuration folder read-only, its own folder not made", false, false, false,
         "The game's saves and the settings cannot be kept. You can play, but when the game saves, it stops with "
         "an error.",
         "The game could not write \"SCORE.DAT\": it could not be copied from the game folder into the saves "
         "folder @SAVES, which could not be made, as its parent folder @OWN does not exist and the folder @CONFIG "
         "above it cannot be written (Permission denied)."},
    };
    auto fill = [](std::string text, const std::map<std::string, std::string>& paths) {
        for (const auto& [key, path] : paths)
            for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), path);
        return text;
    };
    auto read_only = [](const fs::path& p) {
        fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        const fs::path config = root_ / "config", own = config / "Dravone 64rov";
        fs::create_directories(config);
        if (c.own_folder) fs::create_directories(own);
        const fs::path saves = c.exe_writable ? exe() / "saves" : own / "saves";
        if (c.saved_score) {
            fs::create_directories(saves);
            write(saves / "SCORE.DAT", files_["SCORE.DAT"]);
        }
        // Read-only for everyone, from the innermost out.
        if (c.saved_score) read_only(saves / "SCORE.DAT");
        if (!c.exe_writable && c.saved_score) read_only(saves);
        read_only(c.own_folder ? own : config);
        if (!c.exe_writable) read_only(exe());
        std::string answer, skipped;
        bool ran = run_as_plain_user({exe(), config}, [&] {
            run();
            std::string boxes;
            for (const HeadlessBox& b : headless.boxes) boxes += std::to_string(b.kind) + "\x1f" + b.text + "\x1e";
            return boxes;
        }, &answer, &skipped);
        for (const fs::path& p : {exe(), config, own, saves, saves / "SCORE.DAT"}) {
            std::error_code ec;
            fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
        }
        if (!ran) GTEST_SKIP() << skipped;

        std::vector<std::pair<int, std::string>> boxes;
        for (size_t at = 0, end; (end = answer.find('\x1e', at)) != std::string::npos; at = end + 1) {
            std::string box = answer.substr(at, end - at);
            size_t cut = box.find('\x1f');
            boxes.emplace_back(std::stoi(box.substr(0, cut)), box.substr(cut + 1));
        }
        ASSERT_EQ(boxes.size(), 2u) << answer;
        const std::map<std::string, std::string> paths = {
            {"@SAVES", saves.string()}, {"@OWN", own.string()}, {"@CONFIG", config.string()}};
        EXPECT_EQ(boxes[0].first, kBoxOkWarning);
        const std::string& warning = boxes[0].second;
        std::string want = fill(c.warning, paths);
        EXPECT_EQ(warning.substr(warning.size() - std::min(warning.size(), want.size())), want) << warning;
        if (!c.exe_writable)
            EXPECT_EQ(warning.rfind("Dravone 64rov cannot write in any folder for its settings and the game's saves. "
                                    "It tried:\n\n" + exe().string() + "\n" + own.string() + "\n\n",
                                    0),
                      0u)
                << warning;
        if (c.saved_score) EXPECT_EQ(warning.find("can play"), std::string::npos) << warning;

        EXPECT_EQ(boxes[1].first, kBoxOkError);
        EXPECT_NE(boxes[1].second.find("\n\n" + fill(c.stop, paths) + "\n"), std::string::npos) << boxes[1].second;
        // Nothing was written over the saved score, nor in the game folder.
        auto bytes_of = [](const fs::path& p) {
            std::ifstream in(p, std::ios::binary);
            return scriptfile::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        if (c.saved_score) EXPECT_EQ(bytes_of(saves / "SCORE.DAT"), files_["SCORE.DAT"]);
        for (const auto& [name, bytes] : files_) EXPECT_EQ(bytes_of(game() / name), bytes) << name;
    }
}

}  // namespace
