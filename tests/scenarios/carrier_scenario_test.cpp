#include "tests/support/run_game.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

// A lift left by its rider on the way up goes back down with the bear on the
// ground under its deck: it waits over the bear instead of pressing it into
// the ground, goes on down once the bear steps away, and takes the bear up
// again when boarded.
struct LiftOverBear {
    const char* scene;
    float lift_x;
    float under_x; // on the ground beside where the rider stood, still under the deck
};

class LiftComingBack : public ::testing::TestWithParam<LiftOverBear> {};

TEST_P(LiftComingBack, WaitsWhileTheBearIsUnderItsDeck) {
    const auto& c = GetParam();
    const test::ScenarioRuns runs{"lift_back"};
    const auto input = runs.dir() / "lift_over_bear.txt";
    std::ostringstream script;
    script << "wait 100\n"
           << "set-position /Player " << c.lift_x << " 0.3 0\n"
           << "wait 150\n"
           << "set-position /Player " << c.under_x << " 0 0\n"
           << "wait 300\n"
           << "expect-position /Player " << c.under_x << " 0 0 0.3\n"
           << "set-position /Player " << c.lift_x - 3 << " 0 0\n"
           << "wait 300\n"
           << "set-position /Player " << c.lift_x << " 0.3 0\n"
           << "wait 150\n"
           << "expect-position /Player " << c.lift_x << " 3.45 0 0.2\n";
    std::ofstream(input) << script.str();
    const auto result = runs.run(c.scene, input);
    EXPECT_EQ(result.status, 0) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Levels, LiftComingBack,
                         ::testing::Values(LiftOverBear{"LVL_09", 74.5f, 75.8f}, LiftOverBear{"LVL_03", 52.5f, 51.2f}),
                         [](const auto& info) { return std::string(info.param.scene); });

} // namespace
