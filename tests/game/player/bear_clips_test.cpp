/*
 * Puts the bear of LVL_01 through one act after another and reads back how its rig stands. Each
 * act gets a harness of its own, drives the bear by stick, button or animator parameter, and ends
 * in a recorded pose. The poses are then compared pair by pair, so two animation states that look
 * the same fail even when their names are right. A second test compares one hip at two stick
 * strengths.
 */
#include "engine/anim/animator.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/joystick.hpp"
#include "game/player/Bears_hideunhide.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace {

// Where the parts that move stand: the rig's place and turn, then each
// shoulder and hip.
struct Pose {
    std::string state;
    engine::Vec3 rig;
    // Filled in a fixed order: the rig, left shoulder, right shoulder, left hip, right hip.
    // apart() matches parts by index, so every pose must keep this order.
    std::vector<engine::Quat> turns;
};

// The state is the one expected once play has run. Two acts may share a state, as standing and
// running do, and must still differ in pose.
struct Act {
    const char* state;
    std::function<void(test::Harness&)> play;
};

// A fresh level for each act keeps held buttons and set parameters from leaking into the next one.
// The 30 frames before the act let the bear settle first.
Pose pose_after(const Act& act) {
    test::Harness h;
    h.load("LVL_01");
    h.frames(30);
    act.play(h);
    Pose p;
    p.state = h.object("Player").get<engine::Animator>()->current_state();
    const std::string rig = "Player/Model/Rig";
    p.rig = h.object(rig).transform().local_position();
    p.turns.push_back(h.object(rig).transform().local_rotation());
    for (const char* part : {"/shoulder_L", "/shoulder_R", "/hip_L", "/hip_R"})
        p.turns.push_back(h.object(rig + part).transform().local_rotation());
    return p;
}

void stick(test::Harness& h, float x) { h.object("Canvas/Joystick").get<engine::Joystick>()->set_direction({x, 0.0f}); }
void bool_on(test::Harness& h, const char* name) { h.object("Player").get<engine::Animator>()->set_bool(name, true); }

// How far apart two poses are: the largest turn between matching parts, in
// degrees, or the rig's move scaled so 0.1 units count as 10 degrees.
float apart(const Pose& a, const Pose& b) {
    // A rig move of 0.1 units gives 0.1 * 100 = 10, which is right at the limit the test sets, so
    // a larger shift alone tells two poses apart.
    float most = glm::length(a.rig - b.rig) * 100.0f;
    for (std::size_t i = 0; i < a.turns.size(); ++i)
        most = std::max(most, glm::degrees(glm::angle(glm::inverse(a.turns[i]) * b.turns[i])));
    return most;
}

TEST(BearClips, EveryStateShowsAPoseOfItsOwn) {
    const std::vector<Act> acts{
        {"Grounded", [](test::Harness& h) { h.frames(20); }},
        {"Grounded",
         [](test::Harness& h) {
             stick(h, 1);
             h.frames(25);
         }},
        {"Airborne",
         [](test::Harness& h) {
             h.click("Canvas/Jump");
             h.frames(8);
         }},
        {"salto",
         [](test::Harness& h) {
             h.click("Canvas/Jump");
             h.frames(8);
             // The second click comes while the bear is still in the air from the first, which is
             // what leads to the salto.
             h.click("Canvas/Jump");
             h.frames(12);
         }},
        {"Crouching",
         [](test::Harness& h) {
             h.object("Canvas/Crouch").get<engine::Button>()->press();
             h.frames(20);
         }},
        {"Crouching",
         [](test::Harness& h) {
             h.object("Canvas/Crouch").get<engine::Button>()->press();
             stick(h, 1);
             h.frames(25);
         }},
        {"Climbing",
         [](test::Harness& h) {
             bool_on(h, "naik");
             h.frames(10);
         }},
        {"SwordPick",
         [](test::Harness& h) {
             bool_on(h, "sword_pick");
             h.frames(12);
         }},
        {"Swing",
         [](test::Harness& h) {
             bool_on(h, "sword");
             h.frames(8);
         }},
    };
    std::vector<Pose> poses;
    for (const Act& act : acts) {
        poses.push_back(pose_after(act));
        EXPECT_EQ(poses.back().state, act.state) << "act " << poses.size() - 1;
    }
    // Starting j at i + 1 takes each pair once and never sets a pose against itself: nine acts
    // give 36 pairs.
    for (std::size_t i = 0; i < poses.size(); ++i)
        for (std::size_t j = i + 1; j < poses.size(); ++j)
            EXPECT_GT(apart(poses[i], poses[j]), 10.0f) << "acts " << i << " and " << j << " look alike";
}

TEST(BearClips, TheRunsStrideFollowsForward) {
    // A half push plays the run cycle slower, so after the same time its
    // legs stand elsewhere than at a full push.
    auto legs_after = [](float push) {
        test::Harness h;
        h.load("LVL_01");
        h.frames(30);
        stick(h, push);
        // Both pushes get the same number of frames, so only the playing speed can set the legs
        // apart.
        h.frames(40);
        return h.object("Player/Model/Rig/hip_L").transform().local_rotation();
    };
    const engine::Quat full = legs_after(1.0f), half = legs_after(0.7f);
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(full) * half)), 5.0f);
}

} // namespace
