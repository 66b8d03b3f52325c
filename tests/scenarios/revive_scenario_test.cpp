/*
 * Plays the scripted death and revival from the menu and passes when the run exits with 0.
 */
#include "tests/support/run_game.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ReviveScenario, FireDeathAndWatchRevivalResumeAtTheCheckpoint) {
    const test::ScenarioRuns runs("revive");
    const auto run = runs.run("MENU", "revive_at_checkpoint.txt");
    EXPECT_EQ(run.status, 0) << run.output;
}

} // namespace
