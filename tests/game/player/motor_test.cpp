/*
 * Drives the bear's motor through a small scene made in code: a floor, a joystick, an optional
 * camera and a controller with just the states the motor needs. MotorTest loads such a scene, lets
 * the bear settle and then advances one physics step per frame, so that speeds and capsule sizes
 * can be checked at known times. Requests enter through the user control, the joystick or the
 * virtual button and come out as velocity, animator parameters and capsule size. The tests cover
 * jumping and its counter, falling, crouching, turning and staying on the plane, and end with a
 * player that lacks its components.
 */
#include "engine/anim/animator.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/joystick.hpp"
#include "game/player/ThirdPersonCharacter.hpp"
#include "game/player/ThirdPersonInput.hpp"
#include "game/player/ThirdPersonUserControl.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec3;
using game::ThirdPersonCharacter;
using game::ThirdPersonUserControl;

// Grounded runs at 5 units/s by "Forward"; "Landing" is a state that is not
// "Grounded" and never ends, for the refused ground jump.
const char* k_controller = R"({
    "parameters": [
        {"name": "Forward", "kind": "float"}, {"name": "Turn", "kind": "float"},
        {"name": "Jump", "kind": "float"}, {"name": "Crouch", "kind": "bool"},
        {"name": "OnGround", "kind": "bool", "default": true}, {"name": "salto", "kind": "trigger"},
        {"name": "sword", "kind": "bool"}
    ],
    "states": [
        {"name": "Grounded", "root_motion": {"velocity": [0, 0, 5], "scale_by": "Forward", "scale_range": [0, 1]}},
        {"name": "Airborne"},
        {"name": "salto", "duration": 0.5, "loop": false},
        {"name": "Landing"}
    ],
    "transitions": [
        {"from": "Grounded", "to": "Airborne", "conditions": [{"param": "OnGround", "op": "false"}]},
        {"from": "Airborne", "to": "Grounded", "conditions": [{"param": "OnGround", "op": "true"}]},
        {"from": "any", "to": "salto", "conditions": [{"param": "salto", "op": "trigger"}]},
        {"from": "salto", "to": "Airborne", "exit_time": 1}
    ],
    "default": "%DEFAULT%"
})";

// Each field left alone gives the plain scene, so a test names only what it changes. The default
// state must be one of the controller's states.
struct Fixture {
    std::string default_state = "Grounded";
    bool camera = true;
    bool joystick = true;
    // Right end of the floor: a ledge to walk off when it is near.
    float floor_right = 20.0f;
    std::string extra = {}; // more objects, each followed by a comma
};

// Returns one object followed by a comma, ready to be put in front of another in the list. It has
// no Rigidbody, so it stays where it is placed.
std::string box(const std::string& name, Vec3 centre, Vec3 size) {
    auto v = [](Vec3 p) {
        std::string out = "[";
        out += std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
        return out;
    };
    return R"({"name": ")" + name + R"(", "position": )" + v(centre) +
           R"(, "components": [{"type": "BoxCollider", "size": )" + v(size) + "}]},";
}

std::string scene(const Fixture& f) {
    std::string controller = k_controller;
    // The 9 is the length of the placeholder, both percent signs included. It has to change along
    // with the placeholder's text.
    controller.replace(controller.find("%DEFAULT%"), 9, f.default_state);
    const float left = -20.0f;
    std::string s = R"({"objects": [)";
    if (f.camera)
        s += R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -14],
                 "components": [{"type": "Camera"}]},)";
    s += R"({"name": "Canvas", "components": [{"type": "Canvas"}],
             "children": [{"name": "Joystick", "components": [{"type": "Joystick"}]}]},)";
    // The left end is fixed at -20 and the right end varies. With the default of 20 the centre is
    // 0 and the width 40; a centre at -0.5 with a height of 1 puts the top at y = 0.
    s += box("Floor", {(left + f.floor_right) / 2, -0.5f, 0}, {f.floor_right - left, 1, 4});
    // Goes in before the player, which closes the list. That is why extra objects need their
    // trailing comma and the player has none.
    s += f.extra;
    // The turn of 90 degrees makes the bear face along +x, the direction it runs in. The capsule's
    // centre is at half its height, so the object's origin is at the feet.
    s += R"({"name": "Player", "tag": "Player", "rotation": [0, 90, 0], "components": [
        {"type": "Rigidbody"},
        {"type": "CapsuleCollider", "height": 1.8, "radius": 0.4, "center": [0, 0.9, 0], "friction": 0},
        {"type": "Animator", "controller": )" +
         controller + R"(},
        {"type": "ThirdPersonCharacter"},
        {"type": "ThirdPersonUserControl"},
        {"type": "ThirdPersonInput")" +
         std::string(f.joystick ? R"(, "leftJoyStick": "/Canvas/Joystick")" : "") + "}]}]}";
    return s;
}

class MotorTest : public ::testing::Test {
protected:
    // Replaces the whole scene, so references to the old player or its components must not be kept
    // across a call. The harness stays the same, and with it the log.
    void load(const Fixture& f = {}) {
        h.load_text(scene(f));
        settle();
    }
    // Stands the bear on the floor.
    void settle() { step(25); }

    // Frames of exactly one physics step each, so a request is used by the next call.
    void step(int n = 1) {
        // Input is begun anew before each frame. The fixed 0.02 s makes times exact: 50 steps are
        // one second.
        for (int i = 0; i < n; ++i) {
            h.engine().input().begin_frame();
            h.engine().frame(0.02f);
        }
    }
    // Holds the push until the next call. It needs a scene whose Fixture has the joystick
    // connected to have an effect on the bear.
    void joystick(float x, float y = 0.0f) {
        h.object("Canvas/Joystick").get<engine::Joystick>()->set_direction({x, y});
    }

    engine::Object& player() { return h.object("Player"); }
    ThirdPersonUserControl& control() { return *player().get<ThirdPersonUserControl>(); }
    engine::Rigidbody& body() { return *player().get<engine::Rigidbody>(); }
    engine::Animator& anim() { return *player().get<engine::Animator>(); }
    engine::CapsuleCollider& capsule() { return *player().get<engine::CapsuleCollider>(); }
    Vec3 velocity() { return body().velocity(); }
    Vec3 position() { return player().transform().position(); }
    bool grounded() { return anim().get_bool("OnGround"); }
    bool crouching() { return anim().get_bool("Crouch"); }

    // GoogleTest builds a new fixture object for each test, so tests do not share a harness, but
    // several load() calls within one test do.
    test::Harness h;
};

TEST_F(MotorTest, TwoOfThreeQuickPressesJumpAndTheCounterStartsOverAfterThreeSeconds) {
    load();
    ASSERT_TRUE(grounded());
    ASSERT_NEAR(velocity().y, 0.0f, 0.1f);

    control().lompat();
    step();
    // The margin of 0.4 leaves room for the gravity of one step, about 0.3 at 1.5 g.
    EXPECT_NEAR(velocity().y, 12.0f, 0.4f) << "ground jump";
    EXPECT_NEAR(velocity().x, 1.0f, 0.05f) << "leans right: kanan starts true";
    EXPECT_FALSE(grounded());

    // Lets the bear rise for 0.3 s, so the next press meets it in the air and counts as an air
    // jump.
    step(15);
    control().lompat();
    step();
    // The result is 12 + 16 = 28 although the bear has slowed since the ground jump: the air jump
    // sets the speed and does not add to what is left.
    EXPECT_NEAR(velocity().y, 28.0f, 0.5f) << "air jump";
    EXPECT_EQ(control().jump_int, 2);

    step(15);
    const float before = velocity().y;
    control().lompat();
    // Checked before any step, so it is lompat() itself that turns the press down, not the motor
    // later on.
    EXPECT_FALSE(control().m_Jump) << "third press within a second";
    step();
    EXPECT_LT(velocity().y, before);
    EXPECT_EQ(control().jump_int, 2);

    // 0.66 s have gone since the first accepted press.
    step(112);
    EXPECT_EQ(control().jump_int, 2) << "2.9 s after the first press";
    step(10);
    EXPECT_EQ(control().jump_int, 0) << "3.1 s after the first press";
    ASSERT_FALSE(grounded()) << "the salto still flies";
    const float falling = velocity().y;
    // The counter has started over, so the press is accepted again, yet the motor has used up its
    // air jump for this flight. Counting a press and acting on it are separate.
    control().lompat();
    EXPECT_TRUE(control().m_Jump);
    step();
    EXPECT_EQ(control().jump_int, 1) << "the press is counted";
    EXPECT_LT(velocity().y, falling) << "a second salto in one flight";
}

TEST_F(MotorTest, RefusedGroundJumpsStillCount) {
    struct Case {
        const char* what;
        const char* state;
        bool crouch;
    };
    for (const Case& c : {Case{"crouch held", "Grounded", true}, Case{"animation not in Grounded", "Landing", false}}) {
        // "Landing" has no transition of its own to another state, so the bear stays on the ground
        // with the animator outside "Grounded".
        load({.default_state = c.state});
        if (c.crouch) control().pressed_crouch();
        // Gives the crouch or the odd state time to take hold before the jump is asked for.
        step(3);
        ASSERT_TRUE(grounded()) << c.what;
        control().lompat();
        step(5);
        EXPECT_NEAR(velocity().y, 0.0f, 0.1f) << c.what;
        EXPECT_TRUE(grounded()) << c.what;
        EXPECT_EQ(control().jump_int, 1) << c.what << ": the press is counted";
        // A refused request must not linger, or the bear would jump later, as soon as the crouch
        // ended.
        EXPECT_FALSE(control().m_Jump) << c.what << ": used by one step";
    }
}

// Keys and pads reach the motor as the virtual button, through the same
// counter as the on-screen control: a third press in the air does nothing.
TEST_F(MotorTest, VirtualJumpButtonIsCountedLikeTheOnScreenControl) {
    load();
    engine::Input& in = h.engine().input();
    // Holds the button for a single frame. The tests add a step() after it before reading the
    // speed, as the request made in this frame is used by the next one.
    auto press = [&] {
        in.begin_frame();
        in.press_button("Jump");
        h.engine().frame(0.02f);
        in.release_button("Jump");
    };
    press();
    step();
    EXPECT_NEAR(velocity().y, 12.0f, 0.4f);
    EXPECT_EQ(control().jump_int, 1);
    step(10);
    press();
    step();
    EXPECT_NEAR(velocity().y, 28.0f, 0.5f);
    step(10);
    const float falling = velocity().y;
    press();
    step();
    EXPECT_EQ(control().jump_int, 2);
    EXPECT_LT(velocity().y, falling) << "a third press gave another air jump";
}

TEST_F(MotorTest, AirJumpAddsSixteenUpAndThreeToTheLastPushedSide) {
    for (const bool right : {true, false}) {
        load();
        // Set after load(), so that nothing done while loading can overwrite it. It is static and
        // would otherwise carry over from the round before.
        ThirdPersonCharacter::kanan = right; // the joystick at rest keeps it
        control().lompat();
        step(10);
        const Vec3 before = velocity();
        // Makes sure the bear has already lost speed, so that reaching 28 below cannot come from
        // adding 16 to an untouched 12.
        ASSERT_LT(before.y, 12.0f);
        control().lompat();
        step();
        const float side = right ? 1.0f : -1.0f;
        // Sideways the air jump does add: a lean of 1 from the ground jump becomes 1 + 3 = 4, or
        // -4 to the left.
        EXPECT_NEAR(velocity().x, before.x + 3.0f * side, 0.05f) << (right ? "right" : "left");
        EXPECT_NEAR(before.x, 1.0f * side, 0.05f) << "the ground jump leaned by 1";
        EXPECT_NEAR(velocity().y, 28.0f, 0.5f);
        h.frames(1);
        EXPECT_TRUE(anim().current_state_is("salto"));
    }
}

TEST_F(MotorTest, AirborneFallsFasterThanGravity) {
    load();
    control().lompat();
    // Passes the step that makes the jump, so the measurement starts with the bear already
    // airborne. The ten steps that follow are the 0.2 s it is divided by.
    step(2);
    const float v0 = velocity().y;
    step(10);
    // 1.5 g while airborne.
    EXPECT_NEAR((velocity().y - v0) / 0.2f, -9.81f * 1.5f, 0.3f);
}

// The long ground pieces of LVL_17 and LVL_18 (from x = -10, top at 0), and
// the places along them where the ground ray once went through: a bear set
// down there lands.
TEST_F(MotorTest, LandsAnywhereOnTheLevelsLongestGround) {
    struct Ground {
        const char* level;
        float length;
        std::vector<float> xs;
    };
    const Ground grounds[] = {
        {"LVL_17",
         176.0f,
         {5.65f,  7.25f,  8.15f,  10.85f, 11.55f, 11.85f, 12.45f, 13.35f, 13.75f, 15.25f, 15.35f, 15.65f, 16.65f,
          16.75f, 17.75f, 17.95f, 18.05f, 19.05f, 19.25f, 19.55f, 19.85f, 20.65f, 20.95f, 21.45f, 21.75f, 21.95f,
          22.45f, 22.55f, 23.05f, 23.25f, 23.65f, 23.75f, 23.95f, 24.15f, 24.75f, 24.95f, 25.15f, 25.55f, 25.65f,
          26.45f, 26.55f, 26.65f, 26.85f, 27.65f, 28.25f, 28.75f, 28.95f, 29.35f, 30.05f, 30.65f, 30.85f, 31.15f,
          31.45f, 31.65f, 31.95f, 32.15f, 32.25f, 32.35f, 32.55f, 33.25f, 33.55f, 34.15f, 34.95f, 35.05f, 35.15f,
          36.05f, 36.35f, 36.85f, 37.15f, 37.25f, 37.65f, 38.05f, 38.35f, 38.75f, 39.35f, 39.65f, 39.75f, 40.35f,
          41.05f, 41.55f, 41.65f, 41.95f, 42.35f, 43.95f, 44.45f, 44.55f, 45.45f, 46.45f, 46.75f, 46.95f, 47.25f,
          47.45f, 47.65f, 47.75f, 48.25f, 48.35f, 49.05f, 49.25f, 49.35f, 49.65f, 50.15f, 50.75f, 50.85f, 50.95f,
          51.05f, 51.25f, 51.55f, 52.25f, 52.45f, 52.55f, 52.65f, 52.85f, 53.15f, 53.85f, 54.05f, 54.45f, 55.55f,
          55.65f, 55.75f, 55.85f, 56.05f, 56.45f, 56.55f, 57.75f, 57.85f, 57.95f, 58.85f, 59.35f, 59.55f, 59.85f,
          60.25f, 60.35f, 60.55f, 61.35f, 61.75f, 62.65f, 62.75f, 63.25f, 64.55f, 65.15f, 65.35f, 65.45f, 65.55f,
          66.45f, 67.25f, 67.45f, 68.15f, 68.35f, 69.25f, 70.85f}},
        {"LVL_18", 142.0f, {19.95f, 21.85f, 22.25f, 23.55f, 24.95f, 25.05f, 25.65f, 25.85f,
                            26.25f, 27.05f, 28.05f, 30.35f, 31.05f, 31.65f, 32.75f, 36.25f,
                            38.05f, 38.15f, 40.35f, 42.85f, 46.35f, 47.45f, 49.35f, 50.55f}},
    };
    for (const Ground& g : grounds) {
        for (const float x : g.xs) {
            // The usual floor shrinks to x = -20 to -15, clear of the long piece that starts at
            // -10, so only the long piece can carry the bear. For LVL_17 its centre is -10 + 88 =
            // 78 and it reaches to 166.
            h.load_text(scene({.floor_right = -15.0f,
                               .extra = box("Long ground", {-10.0f + g.length / 2, -0.5f, 0}, {g.length, 1, 4})}));
            player().transform().set_position({x, 0, 0});
            // A missed ground ray would clear "OnGround" within these steps.
            step(5);
            EXPECT_TRUE(grounded()) << g.level << " at x = " << x;
        }
    }
}

TEST_F(MotorTest, WalkingOffALedgeStaysGroundedAndMayStillJump) {
    load({.floor_right = 1.0f});
    joystick(1.0f);
    // Stops half a unit below the floor's top, or after 100 steps so that a stuck bear fails the
    // next check instead of looping forever.
    for (int i = 0; i < 100 && position().y > -0.5f; ++i) step();
    ASSERT_LT(position().y, -0.5f) << "walked off";
    EXPECT_TRUE(grounded());
    EXPECT_NEAR(velocity().x, 5.0f, 0.1f) << "still at root-motion speed";
    const float v0 = velocity().y;
    step(5);
    // Five steps are 0.1 s. Since the bear still counts as grounded, the extra half g of the
    // airborne state is not applied.
    EXPECT_NEAR((velocity().y - v0) / 0.1f, -9.81f, 0.3f) << "normal gravity only";

    ASSERT_TRUE(anim().current_state_is("Grounded"));
    control().lompat();
    step();
    // The jump sets the upward speed to 12 whatever the fall has reached, so the mid-air jump is
    // as strong as one from the floor.
    EXPECT_NEAR(velocity().y, 12.0f, 0.4f) << "a ground jump in mid-air";
}

TEST_F(MotorTest, KananFollowsTheLastHorizontalPush) {
    struct Case {
        float x, y;
        float hinput;
        bool kanan;
    };
    // Loaded once for all cases, because each one relies on the side the previous one left behind.
    // Their order matters.
    load();
    const Case cases[] = {
        {-1.0f, 0.0f, -1.0f, false},
        {0.0f, 0.0f, 0.0f, false}, // released: keeps left
        {0.6f, 0.8f, 0.6f, true},  // the vertical push is not used
        {0.0f, -1.0f, 0.0f, true}, // straight down: keeps right
    };
    for (const Case& c : cases) {
        joystick(c.x, c.y);
        h.frames(1);
        EXPECT_FLOAT_EQ(control().Hinput, c.hinput) << c.x << ", " << c.y;
        EXPECT_EQ(ThirdPersonCharacter::kanan, c.kanan) << c.x << ", " << c.y;
    }
}

TEST_F(MotorTest, CrouchUnderALowCeilingStaysSmallUntilThereIsHeadroom) {
    // Standing needs 1.8; crouched is 1.5.
    load({.extra = box("Ceiling", {6, 2.15f, 0}, {4, 1, 4})});
    control().pressed_crouch();
    step();
    EXPECT_FLOAT_EQ(capsule().height, 1.5f);
    // Half of 1.5, which keeps the lower end of the capsule at the feet while the top comes down.
    EXPECT_NEAR(capsule().center.y, 0.75f, 1e-5f);
    EXPECT_TRUE(crouching());

    joystick(1.0f);
    // The ceiling spans x = 4 to 8 with its underside at 2.15 - 0.5 = 1.65, so the crouched bear
    // fits under it and the standing one does not.
    for (int i = 0; i < 200 && position().x < 6.0f; ++i) step();
    joystick(0.0f);
    step(20);
    // These bounds keep the bear well under the ceiling, whatever distance it covered while
    // stopping. Near an edge the headroom check could find free space.
    ASSERT_GT(position().x, 5.0f);
    ASSERT_LT(position().x, 7.5f);
    // The button is let go here, but the crouch has to last until the bear is clear, without
    // another press or release.
    control().release_crouch();
    step(5);
    EXPECT_FLOAT_EQ(capsule().height, 1.5f) << "no headroom under the ceiling";
    EXPECT_TRUE(crouching());

    joystick(1.0f);
    for (int i = 0; i < 200 && position().x < 9.0f; ++i) step();
    // One more step after leaving the ceiling, for the motor to find the headroom and stand up.
    step();
    EXPECT_FLOAT_EQ(capsule().height, 1.8f);
    EXPECT_EQ(capsule().center, Vec3(0, 0.9f, 0));
    EXPECT_FALSE(crouching());
}

TEST_F(MotorTest, HeadroomAloneMarksCrouchingWithoutShrinking) {
    // Low enough for the head check, high enough for the standing capsule.
    load({.extra = box("Beam", {0, 2.4f, 0}, {2, 1, 4})});
    // The beam's underside is at 2.4 - 0.5 = 1.9, just above the standing 1.8. No crouch is
    // pressed, so the flag can come only from the head check.
    step();
    EXPECT_TRUE(crouching());
    EXPECT_FLOAT_EQ(capsule().height, 1.8f);
}

TEST_F(MotorTest, CrouchHeldOrPressedTwiceShrinksOnce) {
    load();
    control().pressed_crouch();
    step(5);
    // Pressed again without a release in between: the capsule must keep the size from the first
    // press and not shrink from 1.5 once more.
    control().pressed_crouch();
    step(5);
    EXPECT_FLOAT_EQ(capsule().height, 1.5f);
    EXPECT_NEAR(capsule().center.y, 0.75f, 1e-5f);
    control().release_crouch();
    step();
    // A single release undoes both presses, and the height returns to exactly its starting value.
    EXPECT_FLOAT_EQ(capsule().height, 1.8f);
}

TEST_F(MotorTest, PushedOffThePlaneIsBackAfterOneStep) {
    load();
    const Vec3 before = position();
    player().transform().set_position({before.x, before.y, 0.7f});
    step();
    // Compared exactly, since the bear has to be put on the plane and not merely pulled towards
    // it. The small margins on x and y allow for the physics step.
    EXPECT_EQ(position().z, 0.0f);
    EXPECT_NEAR(position().x, before.x, 1e-3f);
    EXPECT_NEAR(position().y, before.y, 1e-3f);
}

TEST_F(MotorTest, MoveIsCameraRelativeAndNeverLongerThanOne) {
    struct Case {
        bool camera;
        float hinput;
        float forward;
    };
    for (const Case& c : {Case{true, 2.0f, 1.0f}, Case{true, 0.5f, 0.5f}, Case{false, 3.0f, 1.0f}}) {
        // Leaves the joystick out, because a connected one would write its own value over the
        // Hinput set below.
        load({.camera = c.camera, .joystick = false});
        control().Hinput = c.hinput;
        // Time for "Forward" to approach its target: 2 and 3 are cut to 1, while 0.5 passes
        // through unchanged.
        step(40);
        EXPECT_NEAR(anim().get_float("Forward"), c.forward, 1e-3f) << c.hinput;
        h.frames(1); // the root-motion step follows the animation update
        EXPECT_NEAR(velocity().x, 5.0f * c.forward, 0.05f) << c.hinput;
    }
    const std::string warning =
        "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
        "camera-relative controls.";
    // The harness keeps its log over the three loads, and just the last scene has no camera. A
    // count of 1 shows that the warning is not repeated every step.
    EXPECT_EQ(h.log().count(warning), 1);
}

TEST_F(MotorTest, TurnsAroundToRunLeft) {
    load();
    joystick(-1.0f);
    // One second, enough to turn from facing +x all the way round and reach full speed the other
    // way.
    step(50);
    EXPECT_NEAR(player().transform().forward().x, -1.0f, 1e-3f);
    EXPECT_NEAR(velocity().x, -5.0f, 0.1f);
    EXPECT_FALSE(ThirdPersonCharacter::kanan);
}

// A player with the three scripts but nothing for them to work on. Jumping and the sword are
// requested as well, since those calls reach for the missing components by other ways than the
// regular step.
TEST(MotorData, MissingBodyCapsuleOrAnimatorIsReportedNotACrash) {
    test::Harness h;
    h.load_text(R"({"objects": [{"name": "Player", "components": [
        {"type": "ThirdPersonCharacter"}, {"type": "ThirdPersonUserControl"}, {"type": "ThirdPersonInput"}]}]})");
    h.frames(10);
    h.object("Player").get<ThirdPersonUserControl>()->lompat();
    h.object("Player").get<ThirdPersonCharacter>()->presses_sword();
    h.frames(10);
    EXPECT_TRUE(
        h.log().contains("ThirdPersonCharacter on \"Player\" needs a Rigidbody, a CapsuleCollider and an Animator"));
    // With no body to move it, the player must still be exactly where the scene put it.
    EXPECT_EQ(h.object("Player").transform().position(), Vec3(0.0f));
}

} // namespace
