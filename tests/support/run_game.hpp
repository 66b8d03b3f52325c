#pragma once

#include <string>
#include <vector>

namespace test {

struct GameRun {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Runs the game binary with `args` and waits for it.
GameRun run_game(const std::vector<std::string>& args);

} // namespace test
