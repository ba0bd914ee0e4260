// Runs part of a test as a user other than the superuser, for whom folder and
// file permissions hold: a test of what a read-only folder or file does would
// show nothing under the superuser, whom permissions do not stop.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Runs `body` as an ordinary user and answers true with the text it answered.
// Run by an ordinary user, the body runs in this process. Run by the superuser,
// the paths in `owned` (with all they hold) are first given to the user id
// 65534 ("nobody"), and the body runs in a child process under that id and its
// group; the process's state is the child's own from then on, so the body
// answers all it found as text, and makes no test assertions. Answers false
// with why in *skipped when no such user can run it here.
bool run_as_plain_user(const std::vector<std::filesystem::path>& owned, const std::function<std::string()>& body,
                       std::string* answer, std::string* skipped);
