/*
 * Runs the gate level twice, with the switch used and without it, and judges each by its exit
 * status.
 */
#include "tests/support/run_game.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class LevelFourRun : public ::testing::Test {
protected:
    test::ScenarioRuns m_runs{"lvl04"};
};

TEST_F(LevelFourRun, SwitchOpensTheGateAndTheBearWalksThrough) {
    const auto result = m_runs.run("LVL_04", "lvl04_switch_gate.txt");
    EXPECT_EQ(result.status, 0) << result.output;
}

TEST_F(LevelFourRun, WithoutTheSwitchTheGateStopsTheBear) {
    const auto input = m_runs.dir() / "input.txt";
    // From x 27.5 the bear is steered right for 120 frames and must be held at 29.6, short of the
    // door at 30.3.
    std::ofstream(input) << "set-position /Player 27.5 0 0\nwait 92\njoystick 1 0\nwait 120\n"
                            "expect-position /Player 29.6 0 0 0.05\nexpect-position Gate1/Door 30.3 2.55 0 0.01\n";
    const auto result = m_runs.run("LVL_04", input);
    EXPECT_EQ(result.status, 0) << result.output;
}

} // namespace
