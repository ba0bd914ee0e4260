/*
 * Gives each shell test its own folder tree, a reset headless backend and shell, and a machine
 * whose program only idles. SetUp must come first, because the other methods build on the folder
 * and the idle routine it puts in place. A test then either goes through host_main with run_main,
 * or takes the opening steps singly with start_shell and, for sound, device_starts.
 */
#include "host_fixture.h"

#include <unistd.h>

#include <atomic>

#include "machine/cpu.h"

uint64_t idle_calls;
uint64_t idle_stop_after;

void idle_routine() {
    ++idle_calls;
    if (idle_stop_after && idle_calls >= idle_stop_after) {
        cpu.pc = 0x040100;  // not recompiled code: the machine stops with a fatal error
        return;
    }
    // Jumps straight to the next event so a frame takes few entries; the test keeps the cycle
    // count from ever moving backwards.
    if (cpu.cycles < cpu.next_event_cycle) cpu.cycles = cpu.next_event_cycle;
}

static bool install_nothing(std::string*) { return true; }

void HostTest::SetUp() {
    static std::atomic<unsigned> counter{0};
    // The process id separates test programs running at once, the counter separates tests within
    // one process.
    root_ = fs::temp_directory_path() /
            ("dravone-host-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(exe_dir());
    headless_install();
    host_reset_state();
    headless.exe_folder = exe_dir().string();
    headless.config_home = (root_ / "config").string();
    idle_calls = 0;
    idle_stop_after = 0;
    harness.add_routine(0x040008, 0x04000A, idle_routine);
    ASSERT_EQ(harness.reset(), 0);
    host_audio_source = audio_pull_frames;
}

void HostTest::TearDown() {
    host_audio_close();
    host_reset_state();
    host_audio_source = audio_pull_frames;
    // With an error code, a folder that cannot be deleted does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void HostTest::reset_machine() { ASSERT_EQ(harness.reset(), 0); }

void HostTest::start_shell() {
    start_ms = host_platform.tick_ms();
    exe_folder = exe_dir().string();
    host_locate_settings();
    host_build_key_map();
    host_pad_load();
    host_audio_open();
    qpc_frequency = host_platform.counter_frequency();
    frame_deadline = host_platform.counter_now();
    ASSERT_EQ(host_create_window(), 1);
}

void HostTest::device_starts() {
    ASSERT_EQ(audio_out.open, 1);
    ASSERT_EQ(audio_out.playing, 0);
    // The bound makes a device that never starts fail at the check below instead of looping
    // forever.
    for (int i = 0; i < 12 && !audio_out.playing; ++i) {
        ASSERT_FALSE(headless.audio_queue.empty());
        headless.play_audio(static_cast<int32_t>(headless.audio_queue.size()));
        host_audio_watchdog();
    }
    ASSERT_EQ(audio_out.playing, 1);
    ASSERT_EQ(host_audio_queued(), 0);
    headless.audio_writes = 0;
    headless.audio_played.clear();
}

int HostTest::run_main(std::vector<std::string> args) {
    args.insert(args.begin(), (exe_dir() / "dravone64").string());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change from here on. The
    // closing null is not counted in argc.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return host_main(static_cast<int>(args.size()), argv.data(), install_nothing);
}

std::string HostTest::read_file(const fs::path& p) const {
    // A file that cannot be opened reads as an empty string, so a search for text in it finds
    // nothing.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void HostTest::write_file(const fs::path& p, const std::string& text) const {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << text;
}

fs::path HostTest::make_game(const std::string& relative, const std::string& main_name) const {
    fs::path dir = root_ / relative;
    write_file(dir / main_name, "x");
    return dir;
}
