#include <fcntl.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <functional>

#include "harness/plain_user.h"
#include "host_fixture.h"

using SettingsTest = HostTest;

struct ReadCase {
    const char* file;
    const char* field;
    int32_t expected;
};

static int32_t field_of(const char* name) {
    if (!std::strcmp(name, "fit")) return settings.fit;
    if (!std::strcmp(name, "aspect")) return settings.aspect_4_3;
    if (!std::strcmp(name, "crt")) return settings.crt;
    if (!std::strcmp(name, "maximized")) return settings.maximized;
    if (!std::strcmp(name, "fullscreen")) return settings.fullscreen;
    if (!std::strcmp(name, "x")) return settings.window_x;
    if (!std::strcmp(name, "y")) return settings.window_y;
    if (!std::strcmp(name, "w")) return settings.window_w;
    if (!std::strcmp(name, "h")) return settings.window_h;
    return -999;
}

TEST_F(SettingsTest, ReadTable) {
    const ReadCase cases[] = {
        {"scale=fit\r\n", "fit", 1},
        {"scale=Fit\r\n", "fit", 0},
        {"scale=integer\r\n", "fit", 0},
        {"aspect=4:3\r\n", "aspect", 1},
        {"aspect=4:3 \r\n", "aspect", 0},
        {"aspect=square\r\n", "aspect", 0},
        {"crt=2\r\n", "crt", 1},
        {"crt=abc\r\n", "crt", 0},
        {"crt= -1\r\n", "crt", 1},
        {" crt=1\r\n", "crt", 0},                       // keys are exact
        {"maximized=1\nfullscreen=7\n", "fullscreen", 1},
        {"maximized=1\nmaximized=0\n", "maximized", 0},  // the later line wins
        {"window=10,-20,640,400\r\n", "y", -20},
        {"window=10,-20,640,400\r\n", "h", 400},
        {"window=5,6\r\n", "y", 6},
        {"window=1,2,3,4\nwindow=7,x,9,9\n", "x", 7},   // after the mismatch earlier values stay
        {"window=1,2,3,4\nwindow=7,x,9,9\n", "y", 2},
        {"window=1,2,3,4\nwindow=7,x,9,9\n", "w", 3},
        {"window=99999999999,2,3,4\n", "x", INT32_MAX},  // saturates, never overflows
        {"window=-99999999999,2,3,4\n", "x", INT32_MIN},
        {"crt\r\nscale=fit\r\n", "fit", 1},             // a line without '=' is skipped
    };
    for (const ReadCase& c : cases) {
        write_file(root() / "s.cfg", std::string("# Dravone 64rov 1.0.0 settings\r\n") + c.file);
        host_read_settings_file((root() / "s.cfg").string());
        EXPECT_EQ(field_of(c.field), c.expected) << c.file;
    }
}

TEST_F(SettingsTest, DataLineEndsAndSpaces) {
    write_file(root() / "a.cfg", "data=/games/dravone\n");
    host_read_settings_file((root() / "a.cfg").string());
    EXPECT_STREQ(settings.data, "/games/dravone");
    write_file(root() / "b.cfg", "data=/games/dravone\r\n");
    host_read_settings_file((root() / "b.cfg").string());
    EXPECT_STREQ(settings.data, "/games/dravone");
    write_file(root() / "c.cfg", "data=/games/dravone  \r\nData=/other\r\n");
    host_read_settings_file((root() / "c.cfg").string());
    EXPECT_STREQ(settings.data, "/games/dravone  ");
    write_file(root() / "d.cfg", "data=/a=b\r\n");
    host_read_settings_file((root() / "d.cfg").string());
    EXPECT_STREQ(settings.data, "/a=b");  // split at the first '='
}

TEST_F(SettingsTest, LongLineArrivesInPieces) {
    // A data line longer than the 1,200-byte line buffer: the first piece holds
    // the start of the value, longer than a folder the machine can hold, so it
    // is not remembered (never cut short); the rest, holding "crt=1" after its
    // own '=', is taken as a line of its own.
    std::string value(1300, 'a');
    value.replace(1250, 6, "crt=1\n");
    write_file(root() / "l.cfg", "data=" + value);
    host_read_settings_file((root() / "l.cfg").string());
    EXPECT_EQ(settings.data[0], 0);
    EXPECT_EQ(settings.crt, 0);  // the piece's key is "aaa...crt", not "crt"
    // The longest folder the machine holds is kept whole; one byte more is refused.
    write_file(root() / "m.cfg", "data=/" + std::string(1022, 'b') + "\r\n");
    host_read_settings_file((root() / "m.cfg").string());
    EXPECT_EQ(std::strlen(settings.data), 1023u);
    write_file(root() / "n.cfg", "data=/" + std::string(1023, 'b') + "\r\n");
    host_read_settings_file((root() / "n.cfg").string());
    EXPECT_EQ(settings.data[0], 0);
}

TEST_F(SettingsTest, RoundTrip) {
    std::memset(&settings, 0, sizeof settings);
    std::strcpy(settings.data, "/home/u/Amiga games/Dravone");
    settings.window_x = -8;
    settings.window_y = 30;
    settings.window_w = 960;
    settings.window_h = 600;
    settings.maximized = 1;
    settings.fit = 1;
    settings.crt = 1;
    std::string path = (root() / "dravone64.cfg").string();
    ASSERT_EQ(host_write_settings_file(path), 1);
    EXPECT_EQ(read_file(path),
              "# Dravone 64rov 1.0.0 settings\r\ndata=/home/u/Amiga games/Dravone\r\n"
              "window=-8,30,960,600\r\nmaximized=1\r\nfullscreen=0\r\nscale=fit\r\n"
              "aspect=square\r\ncrt=1\r\n");
    int entries = 0;  // no temporary file is left beside it
    for (const auto& e : fs::directory_iterator(root())) entries += e.path().filename() != "bin";
    EXPECT_EQ(entries, 1);
    Settings written = settings;
    host_read_settings_file(path);
    EXPECT_EQ(std::memcmp(&settings, &written, sizeof settings), 0);
}

TEST_F(SettingsTest, NoWindowLineWithoutSizeAndNoLineBreakInData) {
    std::memset(&settings, 0, sizeof settings);
    std::strcpy(settings.data, "/bad\r\nfolder");
    std::string path = (root() / "x.cfg").string();
    ASSERT_EQ(host_write_settings_file(path), 1);
    std::string text = read_file(path);
    EXPECT_EQ(text.find("window="), std::string::npos);
    EXPECT_NE(text.find("data=\r\nmaximized=0"), std::string::npos);
}

TEST_F(SettingsTest, WriteNeverFollowsAPlantedLink) {
    // Someone who can write to the folder plants links under names a writer
    // might use for its temporary file; the file they point to stays untouched.
    fs::path victim = root() / "victim";
    write_file(victim, "precious");
    std::string path = (root() / "dravone64.cfg").string();
    for (const char* suffix : {".tmp", ".new", "~", ".XXXXXX"})
        fs::create_symlink(victim, path + suffix);
    std::strcpy(settings.data, "/games");
    ASSERT_EQ(host_write_settings_file(path), 1);
    EXPECT_EQ(read_file(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_NE(read_file(path).find("data=/games\r\n"), std::string::npos);
}

TEST_F(SettingsTest, FailedWriteKeepsTheOldFile) {
    std::string path = (root() / "gone" / "dravone64.cfg").string();  // folder missing
    EXPECT_EQ(host_write_settings_file(path), 0);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SettingsTest, OptionsAndKeptValues) {
    HostOptions o;
    char a0[] = "prog", a1[] = "--crt", a2[] = "1", a3[] = "--aspect", a4[] = "16:9", a5[] = "--bogus",
         a6[] = "--data", a7[] = "/g", a8[] = "--crt";
    char* argv[] = {a0, a1, a2, a3, a4, a5, a6, a7, a8};
    host_parse_options(9, argv, &o);
    EXPECT_EQ(o.crt, 1);
    EXPECT_EQ(o.aspect, 0);  // anything but 4:3 is square
    EXPECT_EQ(o.has_data, 1);
    EXPECT_EQ(o.data, "/g");
    char b1[] = "--aspect", b2[] = "4:3", b3[] = "--aspect", b4[] = "4:3";
    char* argv2[] = {a0, b1, b2, b3, b4};
    host_parse_options(5, argv2, &o);
    EXPECT_EQ(o.aspect, 1);
    EXPECT_EQ(o.crt, -1);

    // Started with --crt 1 and closed without the menu: the file keeps crt=0.
    exe_folder = exe_dir().string();
    host_locate_settings();
    write_file(settings_path, "# c\r\ncrt=0\r\naspect=4:3\r\n");
    HostOptions opts{0, "", 0, 1};
    host_read_settings(opts);
    EXPECT_EQ(settings.crt, 1);
    EXPECT_EQ(settings.aspect_4_3, 0);
    ASSERT_EQ(host_write_settings_file(settings_path), 1);
    std::string text = read_file(settings_path);
    EXPECT_NE(text.find("aspect=4:3\r\ncrt=0\r\n"), std::string::npos);
    // Toggled in the menu: the menu's value is saved.
    host_menu_command(kMenuCrt);
    host_menu_command(kMenuCrt);
    host_menu_command(kMenuCrt);
    ASSERT_EQ(host_write_settings_file(settings_path), 1);
    EXPECT_NE(read_file(settings_path).find("crt=0\r\n"), std::string::npos);
    EXPECT_EQ(settings.crt, 0);
    EXPECT_EQ(kept_crt, -1);
}

TEST_F(SettingsTest, ParseIntSaturates) {
    EXPECT_EQ(host_parse_int("  42xyz"), 42);
    EXPECT_EQ(host_parse_int("-7"), -7);
    EXPECT_EQ(host_parse_int("+"), 0);
    EXPECT_EQ(host_parse_int("2147483647"), INT32_MAX);
    EXPECT_EQ(host_parse_int("2147483648"), INT32_MAX);
    EXPECT_EQ(host_parse_int("-2147483648"), INT32_MIN);
    EXPECT_EQ(host_parse_int("-99999999999999999999999"), INT32_MIN);
}

TEST_F(SettingsTest, LocationBesideExecutableAndEmptyFileRemoved) {
    exe_folder = exe_dir().string();
    write_file(exe_dir() / "dravone64.cfg", "");
    host_locate_settings();
    EXPECT_EQ(settings_path, (exe_dir() / "dravone64.cfg").string());
    EXPECT_EQ(saves_path, (exe_dir() / "saves").string());
    EXPECT_FALSE(fs::exists(exe_dir() / "dravone64.cfg"));  // the empty file is removed
    write_file(exe_dir() / "dravone64.cfg", "crt=1\n");
    host_locate_settings();
    EXPECT_TRUE(fs::exists(exe_dir() / "dravone64.cfg"));
}

TEST_F(SettingsTest, WritableFileInAFolderThatIsNotFallsBack) {
    // The file could be rewritten in place, but not replaced through a new file.
    if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
    exe_folder = exe_dir().string();
    write_file(exe_dir() / "dravone64.cfg", "crt=1\n");
    fs::permissions(exe_dir() / "dravone64.cfg", fs::perms::all);
    fs::permissions(exe_dir(), fs::perms::owner_read | fs::perms::owner_exec);
    host_locate_settings();
    fs::permissions(exe_dir(), fs::perms::owner_all);
    fs::path folder = root() / "config" / "Dravone 64rov";
    EXPECT_EQ(settings_path, (folder / "dravone64.cfg").string());
    EXPECT_EQ(saves_path, (folder / "saves").string());
    ASSERT_EQ(host_write_settings_file(settings_path), 1);
}

TEST_F(SettingsTest, LocationFallsBackToConfigFolder) {
    exe_folder = (root() / "no such folder").string();  // not writable: cannot even be opened
    host_locate_settings();
    fs::path folder = root() / "config" / "Dravone 64rov";
    EXPECT_EQ(settings_path, (folder / "dravone64.cfg").string());
    EXPECT_EQ(saves_path, (folder / "saves").string());
    EXPECT_TRUE(fs::is_directory(folder));
}

// Runs a body with the current folder changed to a fresh empty folder, and
// answers whether that folder is still empty afterwards.
static bool leaves_current_folder_empty(const fs::path& folder, const std::function<void()>& body) {
    fs::create_directories(folder);
    fs::path before = fs::current_path();
    fs::current_path(folder);
    body();
    fs::current_path(before);
    return fs::is_empty(folder);
}

TEST_F(SettingsTest, UnknownExecutableFolderUsesTheConfigFolderNeverTheCurrentOne) {
    fs::path folder = root() / "config" / "Dravone 64rov";
    EXPECT_TRUE(leaves_current_folder_empty(root() / "cwd", [&] {
        exe_folder.clear();
        host_locate_settings();
        EXPECT_EQ(settings_path, (folder / "dravone64.cfg").string());
        EXPECT_EQ(saves_path, (folder / "saves").string());
        EXPECT_EQ(host_write_settings_file(settings_path), 1);
    }));
    EXPECT_TRUE(fs::exists(folder / "dravone64.cfg"));
}

TEST_F(SettingsTest, NoKnownFolderAtAllMeansNoSettingsFile) {
    headless.config_home.clear();
    EXPECT_TRUE(leaves_current_folder_empty(root() / "cwd", [&] {
        exe_folder.clear();
        host_locate_settings();
        EXPECT_EQ(settings_path, "");
        EXPECT_EQ(saves_path, "");
        host_read_settings_file(settings_path);
        EXPECT_EQ(host_write_settings_file(settings_path), 0);
    }));
}

TEST_F(SettingsTest, StartWithAnUnknownExecutableFolderSavesInTheConfigFolder) {
    fs::path folder = root() / "config" / "Dravone 64rov";
    EXPECT_TRUE(leaves_current_folder_empty(root() / "cwd", [&] {
        headless.exe_folder.clear();
        headless.on_wait = [] {
            if (headless.waits.size() == 10) headless.close();
        };
        EXPECT_EQ(run_main({"--data", harness.game_folder().string()}), 0);
    }));
    EXPECT_NE(read_file(folder / "dravone64.cfg").find("data=" + harness.game_folder().string() + "\r\n"),
              std::string::npos);
}

// The write test at the start also tries the saves folder as the game will use
// it: the folder must take new files, and each file already in it must open for
// reading and writing, as the game opens its saves (a saved copy it cannot open
// so stops it). What would stop the game is named in the warning; what passes
// is left as it was.
TEST_F(SettingsTest, TheSavesFolderAndEachSavedFileAreTriedAsTheGameUsesThem) {
    const fs::path outside = root() / "outside";
    write_file(outside, "precious");
    const struct {
        const char* label;
        std::function<void(const fs::path& saves)> make;
        const char* warning;  // with @ for the saves folder; "" for none
    } cases[] = {
        {"plain files, also in a subfolder",
         [&](const fs::path& s) {
             write_file(s / "SCORE.DAT", "12");
             write_file(s / "SUB" / "SLOT1", "34");
         },
         ""},
        {"a link",
         [&](const fs::path& s) {
             fs::create_directories(s);
             fs::create_symlink(outside, s / "SCORE.DAT");
         },
         "Dravone 64rov cannot open this file in the game's saves folder for reading and writing:\n\n"
         "@/SCORE.DAT (a symbolic link, which the game never follows)\n\nThe game opens its saves for reading and "
         "writing: it stops with an error when it opens that file."},
        {"a pipe in a subfolder and a link to a folder, never looked into",
         [&](const fs::path& s) {
             fs::create_directories(s / "SUB");
             ASSERT_EQ(mkfifo((s / "SUB" / "PIPE").c_str(), 0666), 0);
             fs::create_directory_symlink(root(), s / "UP");
         },
         "Dravone 64rov cannot open these files in the game's saves folder for reading and writing:\n\n"
         "@/SUB/PIPE (not a plain file)\n@/UP (a symbolic link, which the game never follows)\n\nThe game opens its "
         "saves for reading and writing: it stops with an error when it opens one of them."},
        {"a dozen links: ten are named",
         [&](const fs::path& s) {
             fs::create_directories(s);
             for (char c = 'A'; c < 'A' + 12; ++c) fs::create_symlink(outside, s / std::string(1, c));
         },
         "Dravone 64rov cannot open these files in the game's saves folder for reading and writing:\n\n"
         "@/A (a symbolic link, which the game never follows)\n@/B (a symbolic link, which the game never follows)\n"
         "@/C (a symbolic link, which the game never follows)\n@/D (a symbolic link, which the game never follows)\n"
         "@/E (a symbolic link, which the game never follows)\n@/F (a symbolic link, which the game never follows)\n"
         "@/G (a symbolic link, which the game never follows)\n@/H (a symbolic link, which the game never follows)\n"
         "@/I (a symbolic link, which the game never follows)\n@/J (a symbolic link, which the game never follows)\n"
         "and 2 more\n\nThe game opens its saves for reading and writing: it stops with an error when it opens one "
         "of them."},
        {"a plain file in the saves folder's place", [&](const fs::path& s) { write_file(s, "x"); },
         "Dravone 64rov cannot create files in the game's saves folder:\n\n@\n\nYou can play, but when the game "
         "saves, it stops with an error."},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path folder = root() / ("case" + std::to_string(n++)), saves = folder / "saves";
        fs::create_directories(folder);
        c.make(saves);
        std::vector<std::pair<fs::path, fs::file_time_type>> files;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(saves, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file()) files.emplace_back(it->path(), fs::last_write_time(it->path()));
        exe_folder = folder.string();
        host_locate_settings();
        ASSERT_EQ(saves_path, saves.string());
        host_check_saves();
        std::string want = c.warning;
        for (size_t at; (at = want.find('@')) != std::string::npos;) want.replace(at, 1, saves.string());
        EXPECT_EQ(settings_unwritable, want);
        for (const auto& [path, time] : files) EXPECT_EQ(fs::last_write_time(path), time) << path;
        if (fs::is_directory(saves)) {  // the probe of the folder left nothing behind
            for (const auto& e : fs::directory_iterator(saves))
                EXPECT_EQ(e.path().filename().string().rfind(".dravone64", 0), std::string::npos) << e.path();
        }
    }
    EXPECT_EQ(read_file(root() / "case0" / "saves" / "SCORE.DAT"), "12");
    EXPECT_EQ(read_file(outside), "precious");
}

// With no configuration folder to move them to, saves beside an executable kept
// in the game's folder stay there, and the machine refuses them as it starts:
// nothing in the game's folder is probed or opened for writing before that.
TEST_F(SettingsTest, SavesLeftInTheGameFolderAreNotProbed) {
    const fs::path game = root() / "game", saves = game / "saves";
    write_file(saves / "SCORE.DAT", "12");
    headless.config_home.clear();
    exe_folder = game.string();
    host_locate_settings();
    host_keep_saves_apart(game.string());
    ASSERT_EQ(saves_path, saves.string());
    // An hour back, so that a probe file made and removed there would show.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(saves, old);
    fs::last_write_time(saves / "SCORE.DAT", old);
    const auto folder_time = fs::last_write_time(saves), file_time = fs::last_write_time(saves / "SCORE.DAT");
    host_check_saves();
    EXPECT_EQ(settings_unwritable, "");
    EXPECT_EQ(fs::last_write_time(saves), folder_time);  // no probe file made and removed there
    EXPECT_EQ(fs::last_write_time(saves / "SCORE.DAT"), file_time);
}

// As an ordinary user: a saves folder that takes no new files, and saved files
// that cannot be opened for reading and writing (one that can only be written
// counts: the game also reads its saves).
TEST_F(SettingsTest, ReadOnlySavesAreToldToAnOrdinaryUser) {
    const fs::path a = root() / "a", b = root() / "b";
    write_file(a / "saves" / "SCORE.DAT", "12");
    write_file(b / "saves" / "SCORE.DAT", "12");
    write_file(b / "saves" / "SLOT1", "34");
    fs::permissions(a / "saves", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(b / "saves" / "SCORE.DAT", fs::perms::owner_read);
    fs::permissions(b / "saves" / "SLOT1", fs::perms::owner_write);
    std::string answer, skipped;
    bool ran = run_as_plain_user({a, b}, [&] {
        std::string texts;
        for (const fs::path& folder : {a, b}) {
            exe_folder = folder.string();
            host_locate_settings();
            host_check_saves();
            texts += settings_unwritable + "\x1e";
        }
        return texts;
    }, &answer, &skipped);
    fs::permissions(a / "saves", fs::perms::owner_all);
    if (!ran) GTEST_SKIP() << skipped;
    const std::string sa = (a / "saves").string(), sb = (b / "saves").string();
    EXPECT_EQ(answer, "Dravone 64rov cannot create files in the game's saves folder:\n\n" + sa +
                          "\n\nYou can play, but when the game saves a file that is not in the saves folder yet, it "
                          "stops with an error.\x1e"
                          "Dravone 64rov cannot open these files in the game's saves folder for reading and writing:"
                          "\n\n" + sb + "/SCORE.DAT (Permission denied)\n" + sb +
                          "/SLOT1 (Permission denied)\n\nThe game opens its saves for reading and writing: it stops "
                          "with an error when it opens one of them.\x1e");
}

// The check at the start asks the system about the saves folder and each save
// rather than trying them: a start with a writable saves folder holding saves
// makes, removes, opens, writes or touches nothing there, so a watcher (a sync
// or backup tool) sees no save written and the folder keeps its time.
TEST_F(SettingsTest, AStartLeavesWritableSavesUntouched) {
    const fs::path saves = exe_dir() / "saves";
    write_file(saves / "SCORE.DAT", "12");
    write_file(saves / "SUB" / "SLOT1", "34");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::path& p : {saves / "SCORE.DAT", saves / "SUB" / "SLOT1", saves / "SUB", saves})
        fs::last_write_time(p, old);
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    const uint32_t events = IN_OPEN | IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVE;
    ASSERT_GE(inotify_add_watch(watch, saves.c_str(), events), 0);
    ASSERT_GE(inotify_add_watch(watch, (saves / "SUB").c_str(), events), 0);
    headless.on_wait = [] {
        if (headless.waits.size() == 10) headless.close();
    };
    EXPECT_EQ(run_main({"--data", harness.game_folder().string()}), 0);
    EXPECT_TRUE(headless.boxes.empty());  // no warning
    std::vector<std::string> seen;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            // A folder is opened for reading its names; nothing else is opened.
            if (!(e->mask & IN_ISDIR) || (e->mask & ~(IN_OPEN | IN_ISDIR)))
                seen.push_back(std::string(e->len ? e->name : "(folder)") + " " + std::to_string(e->mask));
            p += sizeof(inotify_event) + e->len;
        }
    close(watch);
    EXPECT_TRUE(seen.empty()) << ::testing::PrintToString(seen);
    for (const fs::path& p : {saves / "SCORE.DAT", saves / "SUB" / "SLOT1", saves / "SUB", saves})
        EXPECT_EQ(fs::last_write_time(p), old) << p;
    EXPECT_EQ(read_file(saves / "SCORE.DAT"), "12");
}

// What only trying would have told before is still found, as the game's open
// would answer: a save on a read-only mount, an append-only save (which cannot
// be opened for writing as the game opens it) and an immutable one, even for
// the superuser. Each needs the right to mount or to set a file's flags here.
static bool set_file_flag(const fs::path& file, int flag, bool on) {
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | flag : flags & ~flag;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

TEST_F(SettingsTest, SavesTheSystemRefusesAreNamedAsTheOpenWould) {
    const std::string one_file =
        "open this file in the game's saves folder for reading and writing:\n\n@/SCORE.DAT (%)\n\nThe game opens its "
        "saves for reading and writing: it stops with an error when it opens that file";
    const struct {
        const char* label;
        std::function<bool(const fs::path& saves, bool on)> condition;  // false: cannot be made here
        std::string warning;  // @ the saves folder, % the reason
        const char* reason;
    } cases[] = {
        {"a read-only mount",
         [](const fs::path& s, bool on) {
             if (!on) return umount(s.c_str()) == 0;
             if (mount(s.c_str(), s.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
             if (mount(nullptr, s.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) return true;
             umount(s.c_str());
             return false;
         },
         "Dravone 64rov cannot create files in the game's saves folder:\n\n@\n\nIt also cannot " + one_file +
             ", and when the game saves a file that is not in the saves folder yet.",
         "Read-only file system"},
        {"an append-only file",
         [](const fs::path& s, bool on) { return set_file_flag(s / "SCORE.DAT", FS_APPEND_FL, on); },
         "Dravone 64rov cannot " + one_file + ".", "Operation not permitted"},
        {"an immutable file",
         [](const fs::path& s, bool on) { return set_file_flag(s / "SCORE.DAT", FS_IMMUTABLE_FL, on); },
         "Dravone 64rov cannot " + one_file + ".", "Operation not permitted"},
    };
    int n = 0, skipped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path folder = root() / ("case" + std::to_string(n++)), saves = folder / "saves";
        write_file(saves / "SCORE.DAT", "12");
        if (!c.condition(saves, true)) {
            ++skipped;
            continue;
        }
        exe_folder = folder.string();
        host_locate_settings();
        host_check_saves();
        const std::string text = settings_unwritable;
        EXPECT_TRUE(c.condition(saves, false));
        std::string want = c.warning;
        for (size_t at; (at = want.find('@')) != std::string::npos;) want.replace(at, 1, saves.string());
        want.replace(want.find('%'), 1, c.reason);
        EXPECT_EQ(text, want);
        EXPECT_EQ(read_file(saves / "SCORE.DAT"), "12");
    }
    if (skipped == n) GTEST_SKIP() << "neither a mount nor a file's flags can be made here";
}
