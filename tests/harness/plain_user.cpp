/*
 * Runs a test body directly unless the effective user is the superuser, in which case it hands
 * over the owned paths and forks a child that drops to user id 65534. The child answers through a
 * pipe, a status byte first and then the body's text. The parent reads to the end, reaps the
 * child, and tells from that byte and the exit status whether the run was skipped, broke off or
 * answered.
 */
#include "harness/plain_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {

constexpr uid_t kPlainId = 65534;

// A write may take only part of the text, so the loop goes on from `done`.
bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool run_as_plain_user(const std::vector<std::filesystem::path>& owned, const std::function<std::string()>& body,
                       std::string* answer, std::string* skipped) {
    answer->clear();
    if (geteuid() != 0) {
        *answer = body();
        return true;
    }
    for (const std::filesystem::path& top : owned) {
        std::error_code ec;
        // lchown changes a symbolic link itself, so the link's target keeps its owner.
        if (lchown(top.c_str(), kPlainId, kPlainId) != 0) {
            *skipped = "cannot give " + top.string() + " to the user id 65534";
            return false;
        }
        for (auto it = std::filesystem::recursive_directory_iterator(top, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (lchown(it->path().c_str(), kPlainId, kPlainId) != 0) {
                *skipped = "cannot give " + it->path().string() + " to the user id 65534";
                return false;
            }
    }
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        *skipped = "no pipe";
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        *skipped = "no child process";
        return false;
    }
    // The user id is dropped last, since without it the process may no longer change its groups.
    if (child == 0) {
        close(pipe_fds[0]);
        // The first byte says whether the child could become the user.
        bool became = setgroups(0, nullptr) == 0 && setgid(kPlainId) == 0 && setuid(kPlainId) == 0 &&
                      geteuid() == kPlainId;
        for (const std::filesystem::path& top : owned)  // reachable through the folders above it
            became = became && access(top.c_str(), F_OK) == 0;
        if (!became) {
            write_all(pipe_fds[1], "-");
            _exit(1);
        }
        write_all(pipe_fds[1], "+");
        write_all(pipe_fds[1], body());
        // _exit skips the exit handlers and unflushed stdio buffers inherited from the parent.
        _exit(0);
    }
    // With this end still open in the parent, read would never report end of file.
    close(pipe_fds[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(pipe_fds[0]);
    int status = 0;
    // Reaped only after reading: a child whose answer overfills the pipe would block while the
    // parent waited.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (text.empty() || text[0] != '+') {
        *skipped = "a child process under the user id 65534 cannot be started here, or cannot reach the test's "
                   "folders";
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // The body ended the child before it answered: that is the test's failure.
        *answer = "(the child process ended abnormally)";
        return true;
    }
    *answer = text.substr(1);
    return true;
}
