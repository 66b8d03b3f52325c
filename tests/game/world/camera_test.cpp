#include "game/world/Camera_follow_dumper.hpp"
#include "game/world/Cameramid_follow_dumper.hpp"
#include "game/world/bg_paralax.hpp"
#include "game/world/camera_change.hpp"
#include "game/world/follow_camera.hpp"

#include "engine/core/camera.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/sound/audio_listener.hpp"
#include "engine/sound/audio_source.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using engine::Vec3;

// A bear the test moves by hand, a main camera 14 units in front of it and
// 1 above, and two gate viewpoints, the second turned 40 degrees.
const std::string k_rig = R"({"objects": [
    {"name": "Bear"},
    {"name": "Gate1 view", "position": [20, 4, 0]},
    {"name": "Gate2 view", "position": [-30, 6, 0], "rotation": [0, 40, 0]},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -14], "components": [
        {"type": "Camera"},
        {"type": "Camera_follow_dumper", "Target_bears_real": "/Bear", "camTransform": "/Main Camera",
         "Target_gate1": "/Gate1 view", "Target_gate2": "/Gate2 view"}]}
]})";

// The camera's place in `k_rig` minus the bear's, which is the origin.
const Vec3 k_offset{0.0f, 1.0f, -14.0f};

Vec3 position(test::Harness& h, const std::string& path) { return h.object(path).transform().position(); }

// The size of the whole turn, whatever its axis; 0 means unturned and 40 would match the second
// viewpoint.
float angle_from_identity(test::Harness& h, const std::string& path) {
    return glm::degrees(glm::angle(h.object(path).transform().rotation()));
}

void expect_near(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A switch asks `camera` to cut away now: its own flag `change_cam` is up
// from one second to three.
void expect_cut_away_from_one_second_to_three(test::Harness& h, game::FollowCamera& camera,
                                              const game::Flag<bool>& change_cam) {
    // `change_cam` is passed in because each camera class has a static flag of its own.
    camera.switch_turn_on();
    // Samples lie 0.05 s either side of the two edges, so a delay that is off by more than that
    // fails.
    const struct {
        float at;
        bool cut_away;
    } timeline[] = {{0.95f, false}, {1.05f, true}, {2.95f, true}, {3.05f, false}};
    float now = 0.0f;
    for (const auto& step : timeline) {
        // `at` counts from the call, so each step advances only by the difference: 0.95, 0.10,
        // 1.90 and 0.10 seconds.
        h.seconds(step.at - now);
        now = step.at;
        EXPECT_EQ(static_cast<bool>(change_cam), step.cut_away) << step.at << " s";
    }
}

TEST(FollowCamera, KeepsTheOffsetItStartedWithWhereverTheBearGoes) {
    test::Harness h;
    h.load_text(k_rig);
    // The bear moves only after a frame has run, so the offset comes from the starting places.
    h.frames(1);
    h.object("Bear").transform().set_position({10.0f, 3.0f, 0.0f});
    h.seconds(0.4f);
    // Eased: a long way still to go after half the smoothing time.
    EXPECT_LT(position(h, "Main Camera").x, 8.0f);
    EXPECT_GT(position(h, "Main Camera").x, 1.0f);
    h.seconds(6.0f);
    expect_near(position(h, "Main Camera"), Vec3(10.0f, 3.0f, 0.0f) + k_offset, 0.01f);
    EXPECT_FLOAT_EQ(h.object("Main Camera").get<game::Camera_follow_dumper>()->SmoothTime, 0.8f);
}

TEST(FollowCamera, CutAwayGlidesToTheViewpointAndTurnsPartWayThenSnapsStraight) {
    test::Harness h;
    h.load_text(k_rig);
    h.frames(1);
    game::Camera_follow_dumper::gate = 2;
    game::Camera_follow_dumper::change_cam = true;
    h.seconds(3.0f);
    auto* cam = h.object("Main Camera").get<game::Camera_follow_dumper>();
    EXPECT_FLOAT_EQ(cam->SmoothTime, 0.5f);
    // The same offset from the viewpoint as from the bear.
    expect_near(position(h, "Main Camera"), position(h, "Gate2 view") + k_offset, 0.05f);
    const float turned = angle_from_identity(h, "Main Camera");
    EXPECT_GT(turned, 20.0f);
    EXPECT_LT(turned, 40.0f);

    game::Camera_follow_dumper::change_cam = false;
    h.frames(1);
    EXPECT_NEAR(angle_from_identity(h, "Main Camera"), 0.0f, 0.01f);
    EXPECT_LT(position(h, "Main Camera").x, -25.0f); // the place glides back
    h.seconds(6.0f);
    expect_near(position(h, "Main Camera"), k_offset, 0.01f);
}

TEST(FollowCamera, GateNumberOutsideOneToFiveKeepsTheViewpointChosenBefore) {
    for (const int number : {0, 6, -1}) {
        SCOPED_TRACE(number);
        test::Harness h;
        h.load_text(k_rig);
        h.frames(1);
        // Nothing chosen yet: the camera holds still.
        game::Camera_follow_dumper::gate = number;
        game::Camera_follow_dumper::change_cam = true;
        h.seconds(1.0f);
        expect_near(position(h, "Main Camera"), k_offset, 1e-4f);
        EXPECT_NEAR(angle_from_identity(h, "Main Camera"), 0.0f, 0.01f);

        game::Camera_follow_dumper::gate = 1;
        // One frame with a valid number is enough to choose a viewpoint. The number out of range
        // then leaves that choice alone, and the camera reaches (20, 4, 0) plus the offset, that
        // is (20, 5, -14).
        h.frames(1);
        game::Camera_follow_dumper::gate = number;
        h.seconds(4.0f);
        expect_near(position(h, "Main Camera"), position(h, "Gate1 view") + k_offset, 0.05f);
    }
}

TEST(FollowCamera, ViewpointNumberWithoutAnObjectHoldsStillAndSaysSoOnce) {
    test::Harness h;
    h.load_text(k_rig);
    h.frames(1);
    // 4 is in range, but `k_rig` sets only the first two viewpoints. Many frames pass in the
    // second below, yet the message may appear only once.
    game::Camera_follow_dumper::gate = 4;
    game::Camera_follow_dumper::change_cam = true;
    h.seconds(1.0f);
    expect_near(position(h, "Main Camera"), k_offset, 1e-4f);
    EXPECT_EQ(h.log().count("Camera_follow_dumper on \"Main Camera\": Target_gate4 is not set"), 1);
}

TEST(FollowCamera, SwitchTurnOnCutsAwayFromOneSecondToThree) {
    test::Harness h;
    h.load_text(k_rig);
    h.frames(1);
    expect_cut_away_from_one_second_to_three(h, *h.object("Main Camera").get<game::Camera_follow_dumper>(),
                                             game::Camera_follow_dumper::change_cam);
}

TEST(FollowCamera, NewSceneStartsFollowingEvenWhenTheLastOneEndedInACutAway) {
    test::Harness h;
    h.load_text(k_rig);
    h.frames(1);
    game::Camera_follow_dumper::gate = 1;
    game::Camera_follow_dumper::change_cam = true;
    // The flag is still up when the new scene loads; it is taken down there, while the gate number
    // is left as it was.
    h.load_text(k_rig, "NEXT");
    h.frames(1);
    EXPECT_FALSE(game::Camera_follow_dumper::change_cam);
    EXPECT_EQ(game::Camera_follow_dumper::gate, 1);
}

TEST(FollowCamera, OffsetIsKeptAfterARespawnAtACheckpoint) {
    // The level's own arrangement: the camera and the checkpoint both aim at the bear's dummy.
    const std::string level = test::level_fixture(R"(
        {"name": "Follow rig", "tag": "MainCamera", "position": [0, 2, -14], "components": [
            {"type": "Camera"},
            {"type": "Camera_follow_dumper", "Target_bears_real": "/Player/dummy", "camTransform": "/Follow rig"}]},
        {"name": "checkpoint_01", "prefab": "checkpoint", "position": [12, 0, 0],
         "set": {"": {"checkpoint": {"cameraman": "/Follow rig"}}}})");
    test::Harness h;
    h.load_text(level);
    h.seconds(1.0f);
    test::move_bear(h, {12.0f, 0.0f, 0.0f});
    h.seconds(1.0f);
    ASSERT_EQ(h.store().read_int("chkpoint"), 1);

    h.load_text(level); // the same level again, as a revival reloads it
    h.frames(1);
    const Vec3 dummy = position(h, "Player/dummy");
    EXPECT_NEAR(dummy.x, 12.0f, 0.01f);
    expect_near(h.object("Follow rig").get<game::Camera_follow_dumper>()->Offset, {0.0f, 0.0f, -14.0f}, 1e-4f);
    h.seconds(4.0f); // the bear drops the unit it was put back above the checkpoint
    expect_near(position(h, "Follow rig") - position(h, "Player/dummy"), {0.0f, 0.0f, -14.0f}, 0.01f);
}

// What the main camera of a level shows of the plane the bear moves in, and
// how low it sees on the front face of the ground fill.
struct View {
    float bottom, top, left, right;
    float fill_face_bottom;
};
View main_view(test::Harness& h) {
    const engine::Object& cam = h.object("Main Camera");
    const auto& lens = *cam.get<engine::Camera>();
    const Vec3 c = cam.transform().position();
    const float slope = std::tan(glm::radians(0.5f * lens.field_of_view));
    const float half = -c.z * slope;
    const engine::Transform& fill = h.object("Ground fill").transform();
    const float face = fill.position().z - 0.5f * fill.lossy_scale().z;
    return {c.y - half, c.y + half, c.x - half * lens.aspect, c.x + half * lens.aspect, c.y - (face - c.z) * slope};
}

void stick(test::Harness& h, float x) { h.object("Canvas/Joystick").get<engine::Joystick>()->set_direction({x, 0.0f}); }

// The whole bear, feet to head, is well in the picture frame after frame as it
// goes up and down fast: a ground and an air jump, hops down level 5's
// islands, a climb of level 18's stairs and jumps at their top.
TEST(FollowCamera, LevelCamerasKeepTheWholeBearInViewGoingUpAndDown) {
    const struct {
        const char* what;
        const char* level;
        Vec3 start;
        // What the player does on each frame.
        std::function<void(test::Harness&, int frame)> play;
    } cases[] = {
        {"an air jump on level 1",
         "LVL_01",
         {0.0f, 0.0f, 0.0f},
         [](test::Harness& h, int frame) {
             if (frame == 0 || frame == 15) h.click("Canvas/Jump");
         }},
        {"hopping down level 5's islands",
         "LVL_05",
         {80.0f, 6.1f, 0.0f},
         [](test::Harness& h, int frame) {
             if (frame == 0) stick(h, 1.0f);
             if (frame == 20 || frame == 140) h.click("Canvas/Jump");
         }},
        {"up level 18's stairs",
         "LVL_18",
         {0.0f, 0.0f, 0.0f},
         [](test::Harness& h, int frame) {
             if (frame == 0) stick(h, 1.0f);
             if (frame == 165) stick(h, 0.0f);
             if (frame == 185) {
                 EXPECT_TRUE(h.click("Stairs/Canvas/Button up"));
             }
             // Up on the rampart the climb leads to, a jump and an air jump.
             if (frame == 345 || frame == 360) h.click("Canvas/Jump");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        h.load(c.level);
        h.seconds(2.0f); // past the level's opening
        if (c.start != Vec3(0.0f)) {
            test::move_bear(h, c.start);
            h.seconds(3.0f);
        }
        for (int frame = 0; frame < 7 * 60; ++frame) {
            c.play(h, frame);
            h.frames(1);
            // Hidden while a stand-in climbs the stairs.
            if (!h.active("Player")) continue;
            const View view = main_view(h);
            const Vec3 feet = position(h, "Player");
            // Clear of the edges, not cut by them.
            const float margin = 1.0f;
            const bool in_view = feet.y >= view.bottom + margin && feet.y + 2.0f <= view.top - margin &&
                                 feet.x >= view.left + margin && feet.x <= view.right - margin;
            EXPECT_TRUE(in_view) << "frame " << frame << ": the bear from " << feet.y << " to " << feet.y + 2.0f
                                 << " at x " << feet.x << ", the view from " << view.bottom << " to " << view.top;
            if (!in_view) break;
        }
    }
}

TEST(FollowCamera, LevelCameraNeverLooksBelowTheGroundFill) {
    test::Harness h;
    h.load("LVL_01");
    h.seconds(2.0f);
    test::move_bear(h, {10.0f, -90.0f, 0.0f});
    const engine::Transform& fill = h.object("Ground fill").transform();
    const float fill_bottom = fill.position().y - 0.5f * fill.lossy_scale().y;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        h.frames(1);
        ASSERT_GE(main_view(h).fill_face_bottom, fill_bottom - 1e-3f) << "frame " << frame;
    }
}

// The mid camera: 10 units in front and 3 above, looking at the bear.
const std::string k_mid_rig = R"({"objects": [
    {"name": "Bear"},
    {"name": "Gate view", "position": [20, 0, 0]},
    {"name": "Mid Camera", "position": [0, 3, -10], "components": [
        {"type": "Cameramid_follow_dumper", "Target_bears_real": "/Bear", "camTransform": "/Mid Camera",
         "Target_gate1": "/Gate view"}]}
]})";

TEST(MidCamera, FollowsLookingAtTheBear) {
    test::Harness h;
    h.load_text(k_mid_rig);
    h.frames(1);
    h.object("Bear").transform().set_position({6.0f, 0.0f, 0.0f});
    // Half a second catches the camera in mid-glide, so it must aim at the bear on the way and not
    // just at rest.
    h.seconds(0.5f);
    const engine::Transform& cam = h.object("Mid Camera").transform();
    const Vec3 to_bear = glm::normalize(position(h, "Bear") - cam.position());
    // Both are unit vectors; a dot product above 0.9999 leaves less than one degree between them.
    EXPECT_GT(glm::dot(cam.forward(), to_bear), 0.9999f);
    h.seconds(5.0f);
    expect_near(cam.position(), {6.0f, 3.0f, -10.0f}, 0.01f);
}

TEST(MidCamera, CutAwayTakesTwoDampingStepsAFrameAndFacesTheViewpoint) {
    test::Harness h;
    h.load_text(k_mid_rig);
    h.frames(1);
    game::Cameramid_follow_dumper::change_cam = true;
    h.frames(1);
    // Two steps of the same damping, sharing one velocity, from where the camera stood.
    Vec3 velocity{0.0f};
    // The viewpoint at (20, 0, 0) plus the starting offset (0, 3, -10).
    const Vec3 target{20.0f, 3.0f, -10.0f};
    Vec3 expected = engine::smooth_damp({0.0f, 3.0f, -10.0f}, target, velocity, 0.5f, test::Harness::k_frame);
    expected = engine::smooth_damp(expected, target, velocity, 0.5f, test::Harness::k_frame);
    expect_near(position(h, "Mid Camera"), expected, 1e-4f);

    h.seconds(3.0f);
    const engine::Transform& cam = h.object("Mid Camera").transform();
    expect_near(cam.position(), target, 0.01f);
    EXPECT_GT(glm::dot(cam.forward(), glm::normalize(position(h, "Gate view") - cam.position())), 0.9999f);
}

TEST(MidCamera, SwitchTurnOnCutsAwayFromOneSecondToThree) {
    test::Harness h;
    h.load_text(k_mid_rig);
    h.frames(1);
    expect_cut_away_from_one_second_to_three(h, *h.object("Mid Camera").get<game::Cameramid_follow_dumper>(),
                                             game::Cameramid_follow_dumper::change_cam);
}

// Two cameras, each with its ears; the changer sits on the first.
const std::string k_two_cameras = R"({"objects": [
    {"name": "Cam 1", "tag": "MainCamera", "position": [0, 0, -14], "components": [
        {"type": "Camera"}, {"type": "AudioListener"},
        {"type": "camera_change", "cam1": "/Cam 1", "cam2": "/Cam 2"}]},
    {"name": "Cam 2", "tag": "MainCamera", "active": false, "position": [100, 0, -14], "components": [
        {"type": "Camera"}, {"type": "AudioListener"}]},
    {"name": "Bell", "position": [100, 0, 0], "components": [
        {"type": "AudioSource", "clip": "coin.wav", "spatial": true}]}
]})";

TEST(CameraChange, HandsViewAndHearingToTheSecondCameraAfterOneSecondForGood) {
    test::Harness h;
    h.load_text(k_two_cameras);
    h.frames(1);
    auto* changer = h.object("Cam 1").get<game::camera_change>();
    ASSERT_NE(changer->cam2_audiolistener, nullptr);
    EXPECT_FALSE(changer->cam2_audiolistener->enabled());
    auto* bell = h.object("Bell").get<engine::AudioSource>();
    EXPECT_FLOAT_EQ(bell->heard_volume(), 0.0f); // a hundred units from the ears

    changer->switch_turn_on();
    h.seconds(0.95f);
    EXPECT_EQ(&h.scene().main_camera()->object(), &h.object("Cam 1"));
    h.seconds(0.1f);
    EXPECT_EQ(&h.scene().main_camera()->object(), &h.object("Cam 2"));
    EXPECT_FALSE(h.active("Cam 1"));
    EXPECT_TRUE(changer->cam2_audiolistener->enabled());
    EXPECT_FALSE(changer->cam1_audiolistener->enabled());
    EXPECT_FLOAT_EQ(bell->heard_volume(), 1.0f);

    // Asked again (its own camera is off now), nothing turns back.
    changer->switch_turn_on();
    h.seconds(2.0f);
    EXPECT_EQ(&h.scene().main_camera()->object(), &h.object("Cam 2"));
    EXPECT_FALSE(h.active("Cam 1"));
    EXPECT_EQ(engine::AudioListener::active(h.scene()), changer->cam2_audiolistener);
}

TEST(Parallax, LayerMovesByItsFactorOnBothAxesAndKeepsItsDepth) {
    test::Harness h;
    h.load_text(R"({"objects": [
        {"name": "Cam", "position": [0, 0, -14]},
        {"name": "Hills", "position": [5, 2, 30], "components": [
            {"type": "bg_paralax", "cam": "/Cam", "parallaxeffect": 0.75}]}
    ]})");
    // A frame with the camera in its starting place comes first, so the layer's movement is
    // measured from there.
    h.frames(1);
    h.object("Cam").transform().set_position({40.0f, -8.0f, -20.0f});
    h.frames(2);
    // The camera moved by (40, -8, -6). The layer takes 0.75 of x and y, 30 and -6, and lands on
    // (35, -4); the move in z is ignored.
    expect_near(position(h, "Hills"), {5.0f + 30.0f, 2.0f - 6.0f, 30.0f}, 1e-4f);
}

} // namespace
