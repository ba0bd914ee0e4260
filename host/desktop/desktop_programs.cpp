// The desktop backend's helper programs: found on the PATH, started without a
// shell, waited for and reaped.
#include "host/desktop/desktop_backend.h"

namespace desktop {

// ---- Helper programs -------------------------------------------------------------

// Whether a program of that name is on the PATH.
bool on_path(const char* name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string full = dir + "/" + name;
            struct stat st;
            if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0)
                return true;
        }
        start = end + 1;
    }
    return false;
}

// Runs a program without a shell (its arguments are passed as they are, never
// interpreted) and collects its standard output. Waits at most timeout_ms
// (negative: as long as it runs). Answers its exit status, -1 when it could not
// start or was stopped.
// Starts a program with the signal mask and dispositions of a fresh process
// (this one keeps SIGTERM and SIGINT blocked for its signal thread); with
// `own_group`, in a process group of its own, so that it can be ended together
// with whatever it started.
int spawn_plain(pid_t* pid, const char* file, posix_spawn_file_actions_t* actions, char* const argv[],
                bool own_group) {
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (own_group) {
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&attr, 0);
    }
    posix_spawnattr_setflags(&attr, flags);
    int r = posix_spawnp(pid, file, actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    return r;
}

// Runs a program without a shell (its arguments are passed as they are, never
// interpreted) and collects its standard output. Waits at most timeout_ms
// (negative: as long as it runs). A `modal` program (a message box, the folder
// picker) is ended when the program is asked to quit. Answers its exit status,
// -1 when it could not start or was stopped.
int run_program(const std::vector<std::string>& args, int timeout_ms, std::string* output, bool modal) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    int r = spawn_plain(&pid, argv[0], &actions, argv.data(), modal);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (r != 0) {
        close(fds[0]);
        return -1;
    }
    if (modal) {
        desk.modal_child = pid;
        // A signal that came just before the child was noted ends it here.
        if (desk.quit_signal) kill(-pid, SIGTERM);
    }
    uint32_t start = SDL_GetTicks();
    char buffer[4096];
    bool stopped_early = false;
    for (;;) {
        int wait_ms = -1;
        if (timeout_ms >= 0) {
            uint32_t spent = SDL_GetTicks() - start;
            if (spent >= static_cast<uint32_t>(timeout_ms)) {
                kill(pid, SIGKILL);
                stopped_early = true;
                break;
            }
            wait_ms = timeout_ms - static_cast<int>(spent);
        }
        struct pollfd p = {fds[0], POLLIN, 0};
        int n = poll(&p, 1, wait_ms);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) continue;
        ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        if (output && output->size() < 65536) output->append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    // A helper that closed its output may still be running: with a time limit it
    // is waited for only until the limit, then stopped.
    int status = 0;
    while (timeout_ms >= 0 && !stopped_early) {
        pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        if (w < 0 && errno != EINTR) break;
        if (SDL_GetTicks() - start >= static_cast<uint32_t>(timeout_ms)) {
            kill(pid, SIGKILL);
            stopped_early = true;
            break;
        }
        SDL_Delay(5);
    }
    if (timeout_ms < 0 || stopped_early)
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    if (modal) desk.modal_child = 0;
    if (stopped_early || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void reap_helpers() {
    for (size_t i = 0; i < desk.helpers.size();) {
        int status;
        if (waitpid(desk.helpers[i], &status, WNOHANG) != 0) desk.helpers.erase(desk.helpers.begin() + i);
        else ++i;
    }
}

}  // namespace desktop
