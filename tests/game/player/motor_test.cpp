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

struct Fixture {
    std::string default_state = "Grounded";
    bool camera = true;
    bool joystick = true;
    // Right end of the floor: a ledge to walk off when it is near.
    float floor_right = 20.0f;
    std::string extra = {}; // more objects, each followed by a comma
};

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
    controller.replace(controller.find("%DEFAULT%"), 9, f.default_state);
    const float left = -20.0f;
    std::string s = R"({"objects": [)";
    if (f.camera)
        s += R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -14],
                 "components": [{"type": "Camera"}]},)";
    s += R"({"name": "Canvas", "components": [{"type": "Canvas"}],
             "children": [{"name": "Joystick", "components": [{"type": "Joystick"}]}]},)";
    s += box("Floor", {(left + f.floor_right) / 2, -0.5f, 0}, {f.floor_right - left, 1, 4});
    s += f.extra;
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
    void load(const Fixture& f = {}) {
        h.load_text(scene(f));
        settle();
    }
    // Stands the bear on the floor.
    void settle() { step(25); }

    // Frames of exactly one physics step each, so a request is used by the next call.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            h.engine().input().begin_frame();
            h.engine().frame(0.02f);
        }
    }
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

    test::Harness h;
};

TEST_F(MotorTest, TwoOfThreeQuickPressesJumpAndTheCounterStartsOverAfterThreeSeconds) {
    load();
    ASSERT_TRUE(grounded());
    ASSERT_NEAR(velocity().y, 0.0f, 0.1f);

    control().lompat();
    step();
    EXPECT_NEAR(velocity().y, 12.0f, 0.4f) << "ground jump";
    EXPECT_NEAR(velocity().x, 1.0f, 0.05f) << "leans right: kanan starts true";
    EXPECT_FALSE(grounded());

    step(15);
    control().lompat();
    step();
    EXPECT_NEAR(velocity().y, 28.0f, 0.5f) << "air jump";
    EXPECT_EQ(control().jump_int, 2);

    step(15);
    const float before = velocity().y;
    control().lompat();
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
        load({.default_state = c.state});
        if (c.crouch) control().pressed_crouch();
        step(3);
        ASSERT_TRUE(grounded()) << c.what;
        control().lompat();
        step(5);
        EXPECT_NEAR(velocity().y, 0.0f, 0.1f) << c.what;
        EXPECT_TRUE(grounded()) << c.what;
        EXPECT_EQ(control().jump_int, 1) << c.what << ": the press is counted";
        EXPECT_FALSE(control().m_Jump) << c.what << ": used by one step";
    }
}

// Keys and pads reach the motor as the virtual button, through the same
// counter as the on-screen control: a third press in the air does nothing.
TEST_F(MotorTest, VirtualJumpButtonIsCountedLikeTheOnScreenControl) {
    load();
    engine::Input& in = h.engine().input();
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
        ThirdPersonCharacter::kanan = right; // the joystick at rest keeps it
        control().lompat();
        step(10);
        const Vec3 before = velocity();
        ASSERT_LT(before.y, 12.0f);
        control().lompat();
        step();
        const float side = right ? 1.0f : -1.0f;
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
    step(2);
    const float v0 = velocity().y;
    step(10);
    // 1.5 g while airborne.
    EXPECT_NEAR((velocity().y - v0) / 0.2f, -9.81f * 1.5f, 0.3f);
}

TEST_F(MotorTest, WalkingOffALedgeStaysGroundedAndMayStillJump) {
    load({.floor_right = 1.0f});
    joystick(1.0f);
    for (int i = 0; i < 100 && position().y > -0.5f; ++i) step();
    ASSERT_LT(position().y, -0.5f) << "walked off";
    EXPECT_TRUE(grounded());
    EXPECT_NEAR(velocity().x, 5.0f, 0.1f) << "still at root-motion speed";
    const float v0 = velocity().y;
    step(5);
    EXPECT_NEAR((velocity().y - v0) / 0.1f, -9.81f, 0.3f) << "normal gravity only";

    ASSERT_TRUE(anim().current_state_is("Grounded"));
    control().lompat();
    step();
    EXPECT_NEAR(velocity().y, 12.0f, 0.4f) << "a ground jump in mid-air";
}

TEST_F(MotorTest, KananFollowsTheLastHorizontalPush) {
    struct Case {
        float x, y;
        float hinput;
        bool kanan;
    };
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
    EXPECT_NEAR(capsule().center.y, 0.75f, 1e-5f);
    EXPECT_TRUE(crouching());

    joystick(1.0f);
    for (int i = 0; i < 200 && position().x < 6.0f; ++i) step();
    joystick(0.0f);
    step(20);
    ASSERT_GT(position().x, 5.0f);
    ASSERT_LT(position().x, 7.5f);
    control().release_crouch();
    step(5);
    EXPECT_FLOAT_EQ(capsule().height, 1.5f) << "no headroom under the ceiling";
    EXPECT_TRUE(crouching());

    joystick(1.0f);
    for (int i = 0; i < 200 && position().x < 9.0f; ++i) step();
    step();
    EXPECT_FLOAT_EQ(capsule().height, 1.8f);
    EXPECT_EQ(capsule().center, Vec3(0, 0.9f, 0));
    EXPECT_FALSE(crouching());
}

TEST_F(MotorTest, HeadroomAloneMarksCrouchingWithoutShrinking) {
    // Low enough for the head check, high enough for the standing capsule.
    load({.extra = box("Beam", {0, 2.4f, 0}, {2, 1, 4})});
    step();
    EXPECT_TRUE(crouching());
    EXPECT_FLOAT_EQ(capsule().height, 1.8f);
}

TEST_F(MotorTest, CrouchHeldOrPressedTwiceShrinksOnce) {
    load();
    control().pressed_crouch();
    step(5);
    control().pressed_crouch();
    step(5);
    EXPECT_FLOAT_EQ(capsule().height, 1.5f);
    EXPECT_NEAR(capsule().center.y, 0.75f, 1e-5f);
    control().release_crouch();
    step();
    EXPECT_FLOAT_EQ(capsule().height, 1.8f);
}

TEST_F(MotorTest, PushedOffThePlaneIsBackAfterOneStep) {
    load();
    const Vec3 before = position();
    player().transform().set_position({before.x, before.y, 0.7f});
    step();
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
        load({.camera = c.camera, .joystick = false});
        control().Hinput = c.hinput;
        step(40);
        EXPECT_NEAR(anim().get_float("Forward"), c.forward, 1e-3f) << c.hinput;
        h.frames(1); // the root-motion step follows the animation update
        EXPECT_NEAR(velocity().x, 5.0f * c.forward, 0.05f) << c.hinput;
    }
    const std::string warning =
        "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
        "camera-relative controls.";
    EXPECT_EQ(h.log().count(warning), 1);
}

TEST_F(MotorTest, TurnsAroundToRunLeft) {
    load();
    joystick(-1.0f);
    step(50);
    EXPECT_NEAR(player().transform().forward().x, -1.0f, 1e-3f);
    EXPECT_NEAR(velocity().x, -5.0f, 0.1f);
    EXPECT_FALSE(ThirdPersonCharacter::kanan);
}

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
    EXPECT_EQ(h.object("Player").transform().position(), Vec3(0.0f));
}

} // namespace
