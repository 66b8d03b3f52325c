/*
 * Checks how the animator plays keyed clips: poses at a given time, events, cross-fades, copies
 * made at run time, and speed and blending driven by a parameter. The tests build a "Rig" object
 * with child parts from JSON, advance the engine by chosen frame lengths and compare the parts
 * with values worked out by hand from the keys. A Counter script on the rig and on its arm records
 * the events. The ClipData tests edit one piece of a working controller and expect the load to
 * fail with a message naming the exact field.
 */
#include "engine/anim/animator.hpp"

#include "engine/core/script.hpp"
#include "engine/ui/image.hpp"
#include "engine/view/mesh_renderer.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace {

using engine::Animator;
using engine::Vec3;
using engine::Vec4;

// Counts the calls its animation events make.
class Counter final : public engine::Script {
public:
    // Only the number of entries is checked; the times help when a count is wrong.
    void ping() { times.push_back(engine().time().since_start); }
    void add(int n) { total += n; }
    std::vector<double> times;
    int total = 0;
};

// Wave (1 s, looping) moves the arm 10 along x, turns it 90° about y on the
// ease curve, grows the hand, shows the flag at 0.5 and shifts two colours;
// Drop (0.5 s, once) lifts the arm from 10 to 20. Go fades Wave into Drop,
// which goes back to Wave when it ends.
const char* k_controller = R"({
    "parameters": [{"name": "Go", "kind": "trigger"}],
    "curves": {"ease": [[0, 0, 0], [1, 1, 0]]},
    "clips": {
        "wave": {"length": 1, "tracks": [
            {"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]]]},
            {"path": "Arm", "property": "rotation", "curve": "ease", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
            {"path": "Arm/Hand", "property": "scale", "keys": [[0, 1], [0.5, 3]]},
            {"path": "Flag", "property": "active", "keys": [[0, false], [0.5, true]]},
            {"path": "Arm", "property": "color", "keys": [[0, [1, 0, 0, 1]], [1, [0, 0, 1, 1]]]},
            {"path": "Badge", "property": "color", "keys": [[0, [0, 0, 0, 0]], [1, [1, 1, 1, 1]]]}
        ], "events": [{"time": 0.5, "path": "Arm", "script": "Counter", "op": "ping"}]},
        "drop": {"length": 0.5, "loop": false, "tracks": [
            {"path": "Arm", "property": "position", "keys": [[0, [0, 10, 0]], [0.5, [0, 20, 0]]]}
        ], "events": [{"time": 0.5, "script": "Counter", "op": "add", "arg": 2}]}
    },
    "states": [{"name": "Wave", "clip": "wave"}, {"name": "Drop", "clip": "drop"}],
    "transitions": [
        {"from": "Wave", "to": "Drop", "conditions": [{"param": "Go", "op": "trigger"}], "duration": 0.5},
        {"from": "Drop", "to": "Wave", "exit_time": 1}
    ],
    "default": "DEFAULT"
})";

// The rig holds what the controllers' paths name. Hand's scale of 2 and Flag being inactive are
// rest values that differ from keyed ones, so a test can tell a keyed part from one left alone.
// Both Rig and Arm carry a Counter, which shows whether an event went to its path or to the
// animated object.
std::string rig(const std::string& controller) {
    return R"({"objects": [{"name": "Rig", "components": [{"type": "Counter"}, {"type": "Animator", "controller": )" +
           controller + R"(}], "children": [
        {"name": "Arm", "components": [{"type": "MeshRenderer"}, {"type": "Counter"}],
         "children": [{"name": "Hand", "scale": 2}]},
        {"name": "Flag", "active": false},
        {"name": "Badge", "components": [{"type": "Image"}]}]}]})";
}

std::string controller_starting_in(const std::string& state) {
    std::string c = k_controller;
    // The search is case-sensitive, so it passes over the "default" key and finds the placeholder;
    // 7 is the placeholder's length.
    c.replace(c.find("DEFAULT"), 7, state);
    return c;
}

class ClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before any load: the scene names the Counter type, and the clips' events
        // name its operations.
        h.engine().registry().add<Counter>("Counter").op("ping", &Counter::ping).op("add", &Counter::add);
    }
    void load(const std::string& state = "Wave") { h.load_text(rig(controller_starting_in(state))); }
    Animator& anim() { return *h.object("Rig").get<Animator>(); }
    engine::Transform& arm() { return h.object("Rig/Arm").transform(); }
    Counter& counter(const std::string& path) { return *h.object(path).get<Counter>(); }
    // Degrees about y of a rotation that turns only about y.
    float yaw(const engine::Transform& t) { return glm::degrees(glm::angle(t.local_rotation())); }

    test::Harness h;
};

TEST_F(ClipTest, PoseAtAGivenTime) {
    struct Case {
        float time;
        float x, yaw, hand_scale;
        bool flag;
    };
    // The curve runs from 0 to 1 with zero slope at both ends, which makes it 3t² - 2t³. At 0.25
    // that is 0.15625, so the arm has turned about 14.1° of its 90° rather than the 22.5° of a
    // straight line.
    const auto ease = [](float t) { return 3 * t * t - 2 * t * t * t; };
    // Hand grows from 1 to 3 over the first half second: 2 at 0.25 s, and from 0.5 s on the last
    // key holds at 3. Flag turns on at 0.5 s without any in-between value. 1.25 s wraps to 0.25 s
    // and must give the first row again.
    const Case cases[] = {
        {0.25f, 2.5f, 90 * ease(0.25f), 2.0f, false},
        {0.75f, 7.5f, 90 * ease(0.75f), 3.0f, true},
        {1.25f, 2.5f, 90 * ease(0.25f), 2.0f, false}, // the second pass
    };
    for (const Case& c : cases) {
        load();
        // One frame of the full length, so the pose has to follow from the time reached and not
        // from the number of steps.
        h.engine().frame(c.time);
        EXPECT_NEAR(arm().local_position().x, c.x, 1e-4f) << c.time;
        EXPECT_NEAR(yaw(arm()), c.yaw, 1e-2f) << c.time;
        EXPECT_NEAR(h.object("Rig/Arm/Hand").transform().local_scale().y, c.hand_scale, 1e-5f) << c.time;
        EXPECT_EQ(h.active("Rig/Flag"), c.flag) << c.time;
        // The arm covers 10 units in a pass, so x / 10 is the fraction of the pass done; blue on
        // the arm and alpha on the badge both rise from 0 to 1 with it.
        const float u = c.x / 10.0f;
        EXPECT_NEAR(h.object("Rig/Arm").get<engine::MeshRenderer>()->color.b, u, 1e-5f) << c.time;
        EXPECT_NEAR(h.object("Rig/Badge").get<engine::Image>()->color.a, u, 1e-5f) << c.time;
    }

    load("Drop");
    // Far beyond the clip's 0.5 s, in the very first frame, so the animator is still showing Drop.
    h.engine().frame(2.0f);
    EXPECT_NEAR(arm().local_position().y, 20.0f, 1e-5f) << "a clip that plays once holds its end";
    EXPECT_NEAR(h.object("Rig/Arm/Hand").transform().local_scale().y, 2.0f, 1e-6f)
        << "what the playing clip does not key rests at the scene's value";
}

TEST_F(ClipTest, EventFiresOncePerPass) {
    struct Case {
        const char* what;
        std::vector<float> frames;
        std::size_t calls;
    };
    const std::vector<float> sixtieths(60, 1.0f / 60.0f);
    // 192 frames of 1/60 s make 3.2 s, which passes the event at 0.5, 1.5 and 2.5 s.
    std::vector<float> three_and_a_bit(192, 1.0f / 60.0f);
    // The event sits at 0.5 s. The second case goes from 0.2 to 0.9 s and never stops on it; the
    // third stops exactly on it and must not fire it again when the next frame starts there; the
    // last passes it three times in a single frame.
    const Case cases[] = {
        {"one pass in small frames", sixtieths, 1},
        {"a long frame jumps past it", {0.2f, 0.7f}, 1},
        {"a frame ends on it, the next starts there", {0.5f, 0.1f}, 1},
        {"loops, in small frames", three_and_a_bit, 3},
        {"one frame over several passes", {2.6f}, 3},
    };
    for (const Case& c : cases) {
        load();
        for (const float dt : c.frames) h.engine().frame(dt);
        EXPECT_EQ(counter("Rig/Arm").times.size(), c.calls) << c.what;
    }

    // A clip that plays once fires its end event as the end is reached: the
    // next update already leaves the state.
    load("Drop");
    // Two quarters add up to exactly 0.5 in floating point, so the second frame ends right on the
    // event and the end of the clip.
    h.engine().frame(0.25f);
    h.engine().frame(0.25f);
    EXPECT_EQ(counter("Rig").total, 2) << "the event on the animated object, with its argument";
    // This update leaves Drop for Wave; a total of 4 afterwards would mean the end event had fired
    // a second time.
    h.engine().frame(0.25f);
    ASSERT_TRUE(anim().current_state_is("Wave"));
    EXPECT_EQ(counter("Rig").total, 2);
}

TEST_F(ClipTest, CrossFadeBlendsTheTwoPosesHalfway) {
    load();
    h.engine().frame(0.25f);
    anim().set_trigger("Go");
    // The fade starts with this update: Wave at 0.5 s (x 5, turned 45°),
    // Drop at 0.25 s (y 15, not turned), half of each.
    h.engine().frame(0.25f);
    ASSERT_TRUE(anim().in_transition());
    EXPECT_NEAR(arm().local_position().x, 2.5f, 1e-4f);
    EXPECT_NEAR(arm().local_position().y, 7.5f, 1e-4f);
    // Drop has no rotation track, so its side of the blend is the scene's own rotation of 0°: half
    // of 45° is 22.5°.
    EXPECT_NEAR(yaw(arm()), 22.5f, 1e-2f);

    // The second quarter second completes the 0.5 s fade and brings Drop to its own end at y 20.
    h.engine().frame(0.25f);
    EXPECT_TRUE(anim().current_state_is("Drop"));
    EXPECT_NEAR(arm().local_position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(arm().local_position().y, 20.0f, 1e-4f);
    EXPECT_NEAR(yaw(arm()), 0.0f, 1e-2f) << "back to the scene's rotation once Wave has faded out";
}

TEST_F(ClipTest, KeyedObjectsThatLeaveTheSceneAreDroppedAndTheRestPlays) {
    load();
    h.scene().destroy(h.object("Rig/Arm"));
    // Three passes reach the event at 0.5, 1.5 and 2.5 s, yet the missing target may be logged
    // only once. Flag's track has to go on playing although its neighbours in the clip lost their
    // object.
    h.seconds(2.6f);
    EXPECT_EQ(h.log().count("event Counter.ping has no target"), 1) << "once, not once a pass";
    EXPECT_TRUE(h.active("Rig/Flag")) << "0.6 s into the third pass";
    // 3.1 s in all is 0.1 s into the fourth pass, where Flag is keyed off again.
    h.seconds(0.5f);
    EXPECT_FALSE(h.active("Rig/Flag"));
}

TEST_F(ClipTest, CopyMadeAtRunTimePlaysOnItsOwnParts) {
    load();
    // Puts the original a quarter second ahead, so that a copy sharing its clock or its parts
    // would show the wrong x.
    h.engine().frame(0.25f);
    engine::Object* copy = h.scene().instantiate(h.object("Rig"), Vec3(0.0f, 5.0f, 0.0f), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    h.engine().frame(0.5f);
    EXPECT_NEAR(copy->find_child("Arm")->transform().local_position().x, 5.0f, 1e-4f) << "its own clock, from 0";
    EXPECT_NEAR(arm().local_position().x, 7.5f, 1e-4f);
    // The original is now at 1.25 s and the copy at 1 s; each has passed 0.5 s once and may have
    // called only the Counter on its own arm.
    h.engine().frame(0.5f);
    EXPECT_EQ(copy->find_child("Arm")->get<Counter>()->times.size(), 1u);
    EXPECT_EQ(counter("Rig/Arm").times.size(), 1u);
}

// One state walks and runs: "F" sets how fast its clip plays (0.5 to 2) and
// how much of the run clip (0.5 s, keying the arm apart from the walk's 1 s)
// is mixed in; root motion moves 1 unit a second whatever the speed.
const char* k_stride = R"({
    "parameters": [{"name": "F", "kind": "float"}],
    "clips": {
        "walk": {"length": 1, "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]]]}]},
        "run": {"length": 0.5, "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [100, 0, 0]], [0.5, [100, 4, 0]]]}]}
    },
    "states": [{"name": "Stride", "clip": "walk", "root_motion": {"velocity": [0, 0, 1]},
                "speed": {"by": "F", "range": [0.5, 2]}, "blend": {"clip": "run", "by": "F", "range": [0, 1]}}]
})";

TEST_F(ClipTest, AParameterSetsTheClipsSpeedAndBlendsInASecondClip) {
    struct Case {
        float f, frame;
        Vec3 arm;
    };
    // With F at 0.5 both clips are 0.25 s in: walk gives x 2.5, run gives (100, 2), and half of
    // each is (51.25, 1). With F at 3 the speed is held at 2 and the blend at 1: 0.3 s of frame
    // time plays 0.6 s, which is 0.1 s into the run's second pass, where y is 4 × 0.1 / 0.5 = 0.8.
    const Case cases[] = {
        {0.0f, 0.5f, {2.5f, 0, 0}},   // half speed, all walk: 0.25 s into it
        {1.0f, 0.25f, {100, 2, 0}},   // all run
        {0.5f, 0.5f, {51.25f, 1, 0}}, // half speed, half of each
        {3.0f, 0.3f, {100, 0.8f, 0}}, // speed held at 2: the run's second pass
    };
    for (const Case& c : cases) {
        h.load_text(rig(k_stride));
        anim().set_float("F", c.f);
        h.engine().frame(c.frame);
        EXPECT_NEAR(glm::length(arm().local_position() - c.arm), 0.0f, 1e-4f) << c.f;
        // At 1 unit a second z equals the frame length, whatever speed F gives the clip.
        EXPECT_NEAR(h.object("Rig").transform().position().z, c.frame, 1e-5f) << "root motion keeps its own pace";
    }
}

TEST(ClipData, SpeedAndBlendNameTheirFaults) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    // Only the first match of `from` is replaced, so each text is long enough to hit the intended
    // field; the first one takes in part of the range to reach the speed's "by" and not the
    // blend's.
    const Case cases[] = {
        {R"("by": "F", "range": [0.5)", R"("by": "G", "range": [0.5)", "states[0].speed.by: no parameter \"G\""},
        {R"([0.5, 2])", R"([2, 0.5])", "states[0].speed.range: expected 0 <= min <= max"},
        {R"("clip": "run")", R"("clip": "rn")", "states[0].blend.clip: no clip \"rn\""},
        {R"([0, 1])", R"([1, 1])", "states[0].blend.range: from and to must differ"},
        {R"("name": "Stride", "clip": "walk",)", R"("name": "Stride",)",
         "states[0].blend: blends into the state's clip, and the state has none"},
    };
    for (const Case& c : cases) {
        test::Harness h;
        // The rig contains Counter components, so the type must be known; no operations are
        // needed, as this controller has no events.
        h.engine().registry().add<Counter>("Counter");
        std::string controller = k_stride;
        const auto at = controller.find(c.from);
        // Stops the test if the controller's text has changed so that the edit no longer applies;
        // otherwise the replace would throw on a position that is not there.
        ASSERT_NE(at, std::string::npos) << c.from;
        controller.replace(at, std::string(c.from).size(), c.to);
        EXPECT_FALSE(h.engine().load_scene_document("BAD", nlohmann::json::parse(rig(controller)))) << c.to;
        const std::string& said = h.log().entries().back().text;
        EXPECT_NE(said.find(std::string("Animator.controller: ") + c.message), std::string::npos) << said;
    }
}

TEST(ClipData, BadClipFailsTheLoadNamingFileObjectAndField) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    // Each edit breaks one reference, value or order and leaves the JSON readable. Shortening
    // "drop" to 0.4 s, for example, leaves its key at 0.5 s beyond the end, and moving the ping
    // event to Flag names an object that exists but has no Counter.
    const Case cases[] = {
        {R"("op": "ping")", R"("op": "pnig")", "clips.wave.events[0].op: Counter has no operation \"pnig\""},
        {R"("path": "Arm/Hand")", R"("path": "Arm/Hnad")",
         "clips.wave.tracks[2].path: no object \"Arm/Hnad\" under \"Rig\""},
        {R"("path": "Arm", "script")", R"("path": "Flag", "script")",
         "clips.wave.events[0].script: \"Flag\" has no Counter"},
        {R"("path": "Badge", "property": "color")", R"("path": "Flag", "property": "color")",
         "clips.wave.tracks[5].property: \"Flag\" has no MeshRenderer or Image"},
        {R"("arg": 2)", R"("arg": "two")", "clips.drop.events[0].arg: does not fit Counter.add"},
        {R"("curve": "ease")", R"("curve": "easy")", "clips.wave.tracks[1].curve: no curve \"easy\""},
        {R"("clip": "drop")", R"("clip": "dorp")", "states[1].clip: no clip \"dorp\""},
        {R"("clip": "drop")", R"("clip": "drop", "loop": true)", "states[1].loop: set by the clip"},
        {R"([[0, false], [0.5, true]])", R"([[0.5, false], [0.5, true]])",
         "clips.wave.tracks[3].keys[1]: times must rise"},
        {R"("length": 0.5)", R"("length": 0.4)", "clips.drop.length: a key or event lies beyond it"},
        {R"("property": "scale")", R"("property": "size")", "clips.wave.tracks[2].property: expected \"position\""},
    };
    for (const Case& c : cases) {
        test::Harness h;
        // Both operations are registered, so that the only name or argument that fails to fit is
        // the one the case puts in.
        h.engine().registry().add<Counter>("Counter").op("ping", &Counter::ping).op("add", &Counter::add);
        h.load_text(R"({"objects": [{"name": "Keep"}]})");
        std::string controller = controller_starting_in("Wave");
        const auto at = controller.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        controller.replace(at, std::string(c.from).size(), c.to);
        EXPECT_FALSE(h.engine().load_scene_document("BAD", nlohmann::json::parse(rig(controller)))) << c.to;
        const std::string& said = h.log().entries().back().text;
        // The name given to the load shows up in the message as the file, followed by the object,
        // the component field and the path inside the controller.
        EXPECT_NE(said.find(std::string("BAD.json: object \"Rig\": Animator.controller: ") + c.message),
                  std::string::npos)
            << said;
        EXPECT_EQ(h.scene().name(), "TEST") << "the running scene stays";
    }
}

} // namespace
