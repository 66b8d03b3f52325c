#include "tests/support/harness.hpp"
#include "tests/support/run_game.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ReviveScenario, FireDeathAndWatchRevivalResumeAtTheCheckpoint) {
    const auto dir = test::make_temp_dir("revive");
    const auto script = std::filesystem::path(BEARBLADE_TEST_DIR) / "scenarios" / "revive_at_checkpoint.txt";
    const auto run = test::run_game(
        {"--headless", "--scene", "MENU", "--input", script.string(), "--data-dir", (dir / "data").string()});
    EXPECT_EQ(run.status, 0) << run.output;
    std::filesystem::remove_all(dir);
}

} // namespace
