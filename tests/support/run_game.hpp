#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test {

struct GameRun {
    int status = -1;
    std::string output; // stdout and stderr together
};

// Runs the game binary with `args` and waits for it.
GameRun run_game(const std::vector<std::string>& args);

// Headless runs of the game from input scripts over one data folder of their
// own, so each run finds what the runs before it saved. The folder goes with
// the object.
class ScenarioRuns {
public:
    explicit ScenarioRuns(const std::string& tag);
    ~ScenarioRuns();
    ScenarioRuns(const ScenarioRuns&) = delete;
    ScenarioRuns& operator=(const ScenarioRuns&) = delete;

    // Plays `scene` from the input script `input`: a file name in
    // tests/scenarios, or a path of its own.
    GameRun run(const std::string& scene, const std::filesystem::path& input) const;
    // A scratch folder beside the data, for scripts a test writes.
    const std::filesystem::path& dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
};

} // namespace test
