#include "tests/support/run_game.hpp"

#include <gtest/gtest.h>

namespace {

// Each carrier from the player's own controls: board, ride with the controls
// idle, be let go at the end and walk off.
class CarrierRun : public ::testing::Test {
protected:
    test::ScenarioRuns m_runs{"carriers"};
};

TEST_F(CarrierRun, LiftOfLevelThreeTakesTheBearUpTheCliff) {
    const auto result = m_runs.run("LVL_03", "lvl03_lift.txt");
    EXPECT_EQ(result.status, 0) << result.output;
}

// The second visit finds the rug where the first left it.
TEST_F(CarrierRun, RugsOfLevelFiveFlyOutAndOnTheNextVisitBack) {
    auto result = m_runs.run("LVL_05", "lvl05_rug_out.txt");
    ASSERT_EQ(result.status, 0) << result.output;
    result = m_runs.run("LVL_05", "lvl05_rug_back.txt");
    EXPECT_EQ(result.status, 0) << result.output;
}

// With the rug at the far end the level is no dead end: a double jump climbs
// past the shelf.
TEST_F(CarrierRun, LevelFiveWithTheRugAwayIsClimbedByADoubleJump) {
    auto result = m_runs.run("LVL_05", "lvl05_rug_out.txt");
    ASSERT_EQ(result.status, 0) << result.output;
    result = m_runs.run("LVL_05", "lvl05_double_jump_up.txt");
    EXPECT_EQ(result.status, 0) << result.output;
}

} // namespace
