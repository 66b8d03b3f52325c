/*
 * Checks the animator's state machine and root motion by loading small JSON scenes into a headless
 * harness, setting parameters and stepping frames. Most tests share one controller with four
 * states and no clips, so state changes and displacement can be checked without any pose. The
 * fixture loads a scene, hands out the animator of "Bear" and lets the test drive time; parameter
 * changes take effect on the states only when a frame runs. The last test feeds in faulty
 * controllers and checks the logged message.
 */
#include "engine/anim/animator.hpp"

#include "engine/core/script.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Animator;
using engine::Vec3;

// Idle, Run and Crouch loop; Hit plays once (0.5 s) and returns to Idle.
const char* k_controller = R"({
    "parameters": [
        {"name": "Speed", "kind": "float", "default": 0},
        {"name": "Crouch", "kind": "bool"},
        {"name": "Hit", "kind": "trigger"}
    ],
    "states": [
        {"name": "Idle"},
        {"name": "Run", "root_motion": {"velocity": [0, 0, 4], "scale_by": "Speed", "scale_range": [0, 1]}},
        {"name": "Crouch"},
        {"name": "Hit", "duration": 0.5, "loop": false}
    ],
    "transitions": [
        {"from": "Idle", "to": "Run", "conditions": [{"param": "Speed", "op": "greater", "value": 0.5}]},
        {"from": "Run", "to": "Idle", "conditions": [{"param": "Speed", "op": "less", "value": 0.1}]},
        {"from": "Idle", "to": "Crouch", "conditions": [{"param": "Crouch", "op": "true"}]},
        {"from": "Crouch", "to": "Idle", "conditions": [{"param": "Crouch", "op": "false"}]},
        {"from": "any", "to": "Hit", "conditions": [{"param": "Hit", "op": "trigger"}]},
        {"from": "Hit", "to": "Idle", "exit_time": 1}
    ],
    "default": "Idle"
})";

// Puts the controller into a scene with one object. `extra` lands inside the Animator component
// right after the controller, so a non-empty one has to begin with a comma. The 90° turn about y
// makes the object's local +z point along world +x, which the root motion tests use to tell local
// from world space.
std::string scene_with(const std::string& controller, const std::string& extra = "") {
    return R"({"objects": [{"name": "Bear", "rotation": [0, 90, 0], "components": [
        {"type": "Animator", "controller": )" +
           controller + extra + "}]}]}";
}

// Records what the animator hands over.
class RootMotionProbe final : public engine::Script, public engine::RootMotionReceiver {
public:
    // Stores the displacement and the time step as a pair and leaves the object where it is.
    void on_animator_move(const Vec3& delta, float dt) override { moves.push_back({delta, dt}); }
    std::vector<std::pair<Vec3, float>> moves;
};

class AnimatorTest : public ::testing::Test {
protected:
    void load(const std::string& extra = "") { h.load_text(scene_with(k_controller, extra)); }
    // Looked up anew on each call, since a test may load a second scene and a kept reference would
    // then point into the old one.
    Animator& anim() { return *h.object("Bear").get<Animator>(); }

    test::Harness h;
};

TEST_F(AnimatorTest, DampedFloatFollowsTheSmoothingHelperAndSettles) {
    load();
    float expected = 0.0f, velocity = 0.0f;
    // `expected` and `velocity` carry over from step to step just as the animator has to carry its
    // own. The steps pass their dt by hand, so no frame needs to run.
    for (int i = 0; i < 30; ++i) {
        anim().set_float("Speed", 1.0f, 0.1f, 0.02f);
        expected = engine::smooth_damp(expected, 1.0f, velocity, 0.1f, 0.02f);
        ASSERT_FLOAT_EQ(anim().get_float("Speed"), expected) << "step " << i;
    }
    // 30 steps of 0.02 s make 0.6 s, six times the smoothing time of 0.1 s, enough to come within
    // a thousandth of the target.
    EXPECT_NEAR(anim().get_float("Speed"), 1.0f, 1e-3f);
    EXPECT_GT(anim().get_float("Speed"), 0.0f);

    // A plain set drops the damping state: the next damped step starts from rest.
    anim().set_float("Speed", 0.0f);
    anim().set_float("Speed", 1.0f, 0.1f, 0.02f);
    // A velocity left over from the first run would give a larger first step than this one, which
    // starts from zero.
    float fresh = 0.0f, v0 = 0.0f;
    fresh = engine::smooth_damp(fresh, 1.0f, v0, 0.1f, 0.02f);
    EXPECT_FLOAT_EQ(anim().get_float("Speed"), fresh);
}

TEST_F(AnimatorTest, TransitionsFollowTheirConditions) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        const char* state;
    };
    // The threshold is strict: 0.5 is not greater than 0.5 and stays in Idle, 0.6 moves to Run. In
    // the last case both transitions out of Idle hold, and the one to Run stands first in the
    // controller.
    const Case cases[] = {
        {"float below the threshold", [](Animator& a) { a.set_float("Speed", 0.5f); }, "Idle"},
        {"float above the threshold", [](Animator& a) { a.set_float("Speed", 0.6f); }, "Run"},
        {"bool true", [](Animator& a) { a.set_bool("Crouch", true); }, "Crouch"},
        {"trigger from any state", [](Animator& a) { a.set_trigger("Hit"); }, "Hit"},
        {"reset trigger",
         [](Animator& a) {
             a.set_trigger("Hit");
             a.reset_trigger("Hit");
         },
         "Idle"},
        {"two true: file order wins",
         [](Animator& a) {
             a.set_float("Speed", 1.0f);
             a.set_bool("Crouch", true);
         },
         "Run"},
    };
    for (const Case& c : cases) {
        // A fresh scene puts the animator back in Idle with default parameters, so no case sees
        // what an earlier one set.
        load();
        c.set(anim());
        h.frames(1);
        EXPECT_TRUE(anim().current_state_is(c.state)) << c.what << ": in " << anim().current_state();
    }

    load();
    anim().set_float("Speed", 1.0f);
    h.frames(1);
    // Run is left only below 0.1, not below the 0.5 that led into it, so the value has to drop to
    // 0.05 here.
    anim().set_float("Speed", 0.05f);
    h.frames(1);
    EXPECT_TRUE(anim().current_state_is("Idle")) << "less-than back to Idle";
    anim().set_bool("Crouch", true);
    h.frames(1);
    anim().set_bool("Crouch", false);
    h.frames(1);
    EXPECT_TRUE(anim().current_state_is("Idle")) << "bool false back to Idle";
}

TEST_F(AnimatorTest, TriggerIsUsedOnceAndExitTimeEndsTheClip) {
    load();
    anim().set_trigger("Hit");
    anim().set_trigger("Hit");
    h.frames(1);
    ASSERT_TRUE(anim().current_state_is("Hit"));
    // The clip has been playing for at most one frame plus 0.45 s at this point, still short of
    // 0.5 s; the next 0.1 s takes it past the end, where exit_time 1 lets it go to Idle.
    h.seconds(0.45f);
    EXPECT_TRUE(anim().current_state_is("Hit")) << "0.45 s of a 0.5 s clip";
    h.seconds(0.1f);
    EXPECT_TRUE(anim().current_state_is("Idle"));
    // Set twice, used once: nothing left to fire again.
    h.seconds(1.0f);
    EXPECT_TRUE(anim().current_state_is("Idle"));

    // Playback speed runs the clip twice as fast.
    anim().speed = 2.0f;
    anim().set_trigger("Hit");
    h.frames(1);
    // At speed 2 the 0.5 s clip needs 0.25 s, so 0.3 s is enough to be back in Idle; at normal
    // speed it would still be in Hit.
    h.seconds(0.3f);
    EXPECT_TRUE(anim().current_state_is("Idle"));
}

TEST_F(AnimatorTest, CrossFadeKeepsTheSourceStateUntilItEnds) {
    std::string c = k_controller;
    // Gives the Idle to Run transition a fade of 0.25 s. The 15 is the length of the text searched
    // for, closing brackets included, so the two must change together.
    c.replace(c.find(R"("value": 0.5}]})"), 15, R"("value": 0.5}], "duration": 0.25})");
    h.load_text(scene_with(c));
    anim().set_float("Speed", 1.0f);
    // One frame is much shorter than the fade, so the animator is in transition and still names
    // Idle as its current state.
    h.frames(1);
    EXPECT_TRUE(anim().in_transition());
    EXPECT_TRUE(anim().current_state_is("Idle"));
    h.seconds(0.3f);
    EXPECT_FALSE(anim().in_transition());
    EXPECT_TRUE(anim().current_state_is("Run"));
}

TEST_F(AnimatorTest, RootMotionGoesToTheReceiverInWorldSpaceScaledByItsParameter) {
    load();
    auto& probe = h.object("Bear").add<RootMotionProbe>();
    // 0.75 is above the 0.5 needed to enter Run and inside the scale range of 0 to 1, so it scales
    // the speed unclamped: 4 × 0.75 = 3 units a second.
    anim().set_float("Speed", 0.75f);
    h.frames(1);
    ASSERT_FALSE(probe.moves.empty());
    const auto [delta, dt] = probe.moves.back();
    EXPECT_FLOAT_EQ(dt, test::Harness::k_frame);
    // Facing +x: the clip's forward 4 units/s become world +x.
    EXPECT_NEAR(delta.x, 4.0f * 0.75f * dt, 1e-5f);
    EXPECT_NEAR(delta.z, 0.0f, 1e-5f);
    EXPECT_EQ(h.object("Bear").transform().position(), Vec3(0.0f)) << "a receiver moves the object itself";

    // The range caps the scale; playback speed multiplies the displacement, not dt.
    anim().set_float("Speed", 3.0f);
    anim().speed = 2.0f;
    h.frames(1);
    // A Speed of 3 is capped to a scale of 1, and the playback speed of 2 then doubles the step: 8
    // units a second over one frame.
    EXPECT_NEAR(probe.moves.back().first.x, 4.0f * 1.0f * 2.0f * test::Harness::k_frame, 1e-5f);
    EXPECT_FLOAT_EQ(probe.moves.back().second, test::Harness::k_frame);

    const std::size_t before = probe.moves.size();
    anim().apply_root_motion = false;
    h.frames(3);
    EXPECT_EQ(probe.moves.size(), before) << "root motion off: no hand-over";
}

TEST_F(AnimatorTest, RootMotionWithoutReceiverMovesTheObject) {
    load();
    anim().set_float("Speed", 1.0f);
    // 60 frames make one second, and a Speed of 1 gives the full 4 units a second, hence 4 units
    // along world x.
    h.frames(60); // enters Run on the first update and moves in it
    EXPECT_NEAR(h.object("Bear").transform().position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(h.object("Bear").transform().position().z, 0.0f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownParameterAtRunTimeIsLoggedOnce) {
    load();
    anim().set_float("Nope", 1.0f);
    anim().set_float("Nope", 2.0f);
    // A read with the wrong kind gives false and a message of its own, apart from the one for an
    // unknown name.
    EXPECT_FALSE(anim().get_bool("Speed")) << "a float read as a bool";
    EXPECT_EQ(h.log().count("has no parameter \"Nope\""), 1);
    EXPECT_EQ(h.log().count("has no bool parameter \"Speed\""), 1);
}

TEST(AnimatorData, BadControllerFailsTheLoadNamingTheField) {
    struct Case {
        const char* controller;
        const char* message;
    };
    // Each controller is valid JSON with a single fault in its content. Some messages are only the
    // part that matters, as they are searched for inside the logged text.
    const Case cases[] = {
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exit_time": 1}]})",
         "Animator.controller: transitions[0].to: no state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Z", "to": "A", "exit_time": 1}]})",
         "transitions[0].from: no state \"Z\""},
        {R"({"states": [{"name": "A"}, {"name": "B"}],
             "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Go", "op": "true"}]}]})",
         "transitions[0].conditions[0].param: no parameter \"Go\""},
        {R"({"parameters": [{"name": "Go", "kind": "float"}], "states": [{"name": "A"}, {"name": "B"}],
             "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Go", "op": "true"}]}]})",
         "conditions[0].op: \"true\" needs a bool parameter"},
        {R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
         "transitions[0]: needs conditions or an exit_time"},
        {R"({"parameters": [{"name": "Go", "kind": "int"}], "states": [{"name": "A"}]})", "parameters[0].kind"},
        {R"({"states": [{"name": "A", "root_motion": {"velocity": [0, 0, 1], "scale_by": "Fwd"}}]})",
         "states[0].root_motion.scale_by: no parameter \"Fwd\""},
        {R"({"states": [{"name": "A", "duraton": 1}]})", "states[0].duraton: unknown field"},
        {R"({"states": []})", "states: a controller needs at least one state"},
        {R"({"states": [{"name": "A"}], "default": "B"})", "default: no state \"B\""},
        {R"([1, 2])", "controller: expected an object"},
    };
    for (const Case& c : cases) {
        test::Harness h;
        // A good scene has to be running first, so that the check at the end can show that a
        // failed load leaves it in place.
        h.load_text(R"({"objects": [{"name": "Keep"}]})");
        const auto doc = nlohmann::json::parse(scene_with(c.controller));
        EXPECT_FALSE(h.engine().load_scene_document("BAD", doc)) << c.controller;
        ASSERT_FALSE(h.log().entries().empty());
        // The load error is expected to be the last thing logged.
        const std::string& said = h.log().entries().back().text;
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_NE(said.find("object \"Bear\""), std::string::npos) << said;
        EXPECT_EQ(h.scene().name(), "TEST") << "the running scene stays";
    }
}

} // namespace
