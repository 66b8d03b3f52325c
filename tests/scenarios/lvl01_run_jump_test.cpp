/*
 * Plays LVL_01 from start to end of a move and checks where the bear ends up. The fixture tests
 * feed an input script to a separate run and judge it by exit status, printing its output on
 * failure. The other tests step a harness frame by frame, so they can read the capsule, animator
 * and height between inputs.
 */
#include "engine/anim/animator.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/joystick.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/run_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

class LevelOneRun : public ::testing::Test {
protected:
    test::ScenarioRuns m_runs{"lvl01"};
};

TEST_F(LevelOneRun, RunsRightAndJumpsOntoTheLedge) {
    const auto result = m_runs.run("LVL_01", "lvl01_run_jump.txt");
    EXPECT_EQ(result.status, 0) << result.output;
}

TEST_F(LevelOneRun, WithoutTheJumpTheLedgeStopsTheBear) {
    const auto input = m_runs.dir() / "input.txt";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the run reads it.
    std::ofstream(input) << "wait 120\njoystick 1 0\nwait 120\nexpect-position /Player 5.6 0 0 0.1\n";
    const auto result = m_runs.run("LVL_01", input);
    EXPECT_EQ(result.status, 0) << result.output;
}

// The level's crouch control, the prefab's crouch state and the low ceiling (x 18 to 24) together.
TEST(LevelOne, CrouchControlTakesTheBearUnderTheLowCeiling) {
    test::Harness h;
    h.load("LVL_01");
    engine::Object& bear = h.object("Player");
    bear.transform().set_position({15.0f, 0.0f, 0.0f});
    h.frames(20);
    auto& crouch = *h.object("Canvas/Crouch").get<engine::Button>();
    auto& capsule = *bear.get<engine::CapsuleCollider>();
    auto& anim = *bear.get<engine::Animator>();
    ASSERT_TRUE(crouch.press());
    h.object("Canvas/Joystick").get<engine::Joystick>()->set_direction({1.0f, 0.0f});
    // The cap of 300 frames makes a stuck bear fail the check below instead of looping forever.
    for (int i = 0; i < 300 && bear.transform().position().x < 20.0f; ++i) h.frames(1);
    EXPECT_GT(bear.transform().position().x, 20.0f) << "crouched, the bear fits under";
    EXPECT_FLOAT_EQ(capsule.height, 1.5f);
    EXPECT_TRUE(anim.current_state_is("Crouching"));

    ASSERT_TRUE(crouch.release());
    h.frames(5);
    // Just past x 20 the bear is still under the ceiling, which ends at 24, so releasing the
    // button must not raise the capsule to 1.8.
    EXPECT_FLOAT_EQ(capsule.height, 1.5f) << "no headroom yet";
    // The joystick is still held right from before, which carries the bear out past x 24.
    for (int i = 0; i < 300 && bear.transform().position().x < 25.0f; ++i) h.frames(1);
    h.frames(10);
    EXPECT_FLOAT_EQ(capsule.height, 1.8f);
    EXPECT_TRUE(anim.current_state_is("Grounded"));
}

// The jump counter starts over three seconds after a press, while a salto
// still flies: taps kept up through the flight give no second salto.
TEST(LevelOne, TappingJumpThroughOneFlightGivesOneSalto) {
    test::Harness h;
    h.load("LVL_01");
    h.frames(20);
    engine::Object& bear = h.object("Player");
    float highest = 0.0f;
    for (int frame = 0; frame < 420; ++frame) {
        // Taps fall on frames 0, 12, 24 and so on to 408, 35 in all.
        if (frame % 12 == 0) ASSERT_TRUE(h.click("Canvas/Jump"));
        h.frames(1);
        highest = std::max(highest, bear.transform().position().y);
    }
    // The lower bound proves a salto happened, so the upper one cannot pass on a plain jump.
    EXPECT_GT(highest, 25.0f) << "a ground jump and a salto";
    EXPECT_LT(highest, 32.0f) << "more saltos in the same flight";
}

} // namespace
