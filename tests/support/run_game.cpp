/*
 * Runs the game as a child process and gathers its output and exit status through one pipe.
 * ScenarioRuns builds the command line for a scripted run and owns the temporary folder its runs
 * share.
 */
#include "tests/support/run_game.hpp"

#include "tests/support/harness.hpp"
#include "tests/support/test_paths.hpp"

#include <array>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

GameRun run_game(const std::vector<std::string>& args) {
    const std::string binary = game_binary().string();
    std::vector<char*> argv;
    // The list only borrows the strings' memory, so `binary` and `args` must stay unchanged until
    // the spawn returns.
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int pipe_fds[2];
    GameRun run;
    // A failed pipe or spawn returns the default status of -1.
    if (pipe(pipe_fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end open, the read loop would never see end of file.
    close(pipe_fds[1]);
    if (spawned != 0) {
        close(pipe_fds[0]);
        return run;
    }
    std::array<char, 4096> buf;
    // Output is drained before waiting: a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(pipe_fds[0], buf.data(), buf.size())) > 0;) run.output.append(buf.data(), n);
    close(pipe_fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by signal follows the shell's convention: signal 11 gives 139.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

ScenarioRuns::ScenarioRuns(const std::string& tag) : m_dir(make_temp_dir(tag)) {}

ScenarioRuns::~ScenarioRuns() { std::filesystem::remove_all(m_dir); }

GameRun ScenarioRuns::run(const std::string& scene, const std::filesystem::path& input) const {
    // An absolute `input` replaces the folder it is joined to.
    const auto script = std::filesystem::path(BEARBLADE_TEST_DIR) / "scenarios" / input;
    return run_game(
        {"--headless", "--scene", scene, "--data-dir", (m_dir / "data").string(), "--input", script.string()});
}

} // namespace test
