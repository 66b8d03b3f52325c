#include "engine/physics/physics_world.hpp"

#include "engine/core/script.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/rigidbody.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::Object;
using engine::Vec3;

// One list serves the Probes of all scenes. Being a function static it outlives a test, so lines
// left over would show up in the next one unless cleared.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Writes "target enter other" lines, and can remove its own object when entered.
class Probe final : public engine::Script {
public:
    enum class React { Nothing, DestroySelf, DeactivateSelf };
    // GoogleTest finds this through argument-dependent lookup and uses it to print the parameter
    // by name in its messages.
    friend void PrintTo(React r, std::ostream* os) {
        *os << (r == React::Nothing ? "Nothing" : r == React::DestroySelf ? "DestroySelf" : "DeactivateSelf");
    }
    React on_enter = React::Nothing;

    void on_trigger_enter(Object& other) override {
        // The line is written before the reaction, so the event that removes the object is still
        // on record.
        note("enter", other);
        if (on_enter == React::DestroySelf) scene().destroy(object());
        if (on_enter == React::DeactivateSelf) object().set_active(false);
    }
    void on_trigger_exit(Object& other) override { note("exit", other); }
    void on_contact_enter(Object& other) override { note("contact", other); }

private:
    void note(const char* what, Object& other) {
        journal().push_back(object().name() + " " + what + " " + other.name());
    }
};

using Lines = std::vector<std::string>;

// Gives each test its own harness, an empty journal and the Probe type. Tests load their own
// scenes, since nothing is loaded here.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both happen before a test loads anything: scene text can name "Probe" as a component
        // type only once it is registered.
        journal().clear();
        h.engine().registry().add<Probe>("Probe");
    }
    // Copies and then empties the journal, so a check covers just the events since the previous
    // call. Two calls in a row therefore give an empty second result.
    Lines take() {
        Lines j = journal();
        journal().clear();
        return j;
    }
    // Looks the world up from the current scene on every call, so that tests which load another
    // scene do not go on using a reference from the previous one.
    engine::PhysicsWorld& world() { return *engine::physics_world(h.scene()); }
    // One physics step per call.
    void steps(int n) {
        // A frame as long as the fixed delta yields a single step. The expected values below rest
        // on a delta of 0.02 s, so 50 steps are one second.
        for (int i = 0; i < n; ++i) h.engine().frame(engine::Time::k_fixed_delta);
    }
    test::Harness h;
};

// The box is 1 high and centred on y = 0, so its top is at y = 0.5. Resting heights and ray
// distances in the tests are worked out from that.
constexpr const char* k_ground =
    R"({"name":"ground","position":[0,0,0],"components":[{"type":"BoxCollider","size":[20,1,20]}]})";
constexpr const char* k_probed_ground =
    R"({"name":"ground","position":[0,0,0],"components":[{"type":"BoxCollider","size":[20,1,20]},{"type":"Probe"}]})";

// Joins object texts with commas inside an "objects" array. The first one gets no leading comma,
// and an empty list still gives valid JSON.
std::string scene(std::initializer_list<std::string> objects) {
    std::string s = R"({"objects":[)";
    bool first = true;
    for (const auto& o : objects) {
        if (!first) s += ",";
        s += o;
        first = false;
    }
    return s + "]}";
}

TEST_F(PhysicsTest, FallingBodyLandsOnStaticBoxAndReportsOneContact) {
    h.load_text(
        scene({k_probed_ground, R"({"name":"ball","position":[0,4,0],"components":[
        {"type":"Rigidbody","mass":2},{"type":"SphereCollider","radius":0.5},{"type":"Probe"}]})",
               R"({"name":"shapeless","position":[3,4,0],"components":[{"type":"Rigidbody"},{"type":"Probe"}]})"}));
    steps(150);
    const Object& ball = h.object("ball");
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(ball.get<engine::Rigidbody>()->velocity().y, 0.0f, 0.05f);
    EXPECT_EQ(take(), (Lines{"ground contact ball", "ball contact ground"}));
    EXPECT_LT(h.object("shapeless").transform().position().y, -10.0f) << "a body without a collider meets nothing";
}

TEST_F(PhysicsTest, ContactEnterAgainAfterEachBounceApart) {
    h.load_text(scene({k_probed_ground, R"({"name":"ball","position":[0,1.5,0],"components":[
        {"type":"Rigidbody","use_gravity":false},{"type":"SphereCollider","radius":0.5},{"type":"Probe"}]})"}));
    auto& rb = *h.object("ball").get<engine::Rigidbody>();
    // At speed 5 the ball covers 0.1 per step. The first gap is 0.5, about 5 of the 30 steps.
    // Rising for 20 steps opens a gap of about 2, which the second round closes in about 20 steps.
    // A contact that merely persists must not be reported again, so each round expects one pair of
    // lines.
    for (int round = 0; round < 2; ++round) {
        rb.set_velocity({0, -5, 0});
        steps(30);
        EXPECT_EQ(take(), (Lines{"ground contact ball", "ball contact ground"})) << "round " << round;
        rb.set_velocity({0, 5, 0});
        steps(20);
        EXPECT_EQ(take(), Lines{});
    }
}

// A sphere crossing the x axis through a trigger at the origin.
struct CrossingCase {
    const char* name;
    const char* trigger; // components of the trigger object
    const char* mover;   // components of the moving object
    Vec3 lane;           // y and z of the mover's path
    // True moves the object by writing its transform before each step; false gives its Rigidbody a
    // velocity once. The static case uses true as well, because it has no Rigidbody to push.
    bool kinematic_by_transform;
    Lines expected;
};
void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }

// Combines the fixture with a parameter, so each crossing gets a fresh harness and journal.
class TriggerCrossing : public PhysicsTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(TriggerCrossing, EntersAndExitsOnceOnRealShapes) {
    const CrossingCase& c = GetParam();
    const std::string lane = "[-4," + std::to_string(c.lane.y) + "," + std::to_string(c.lane.z) + "]";
    h.load_text(scene({std::string(R"({"name":"zone","components":[)") + c.trigger + R"(,{"type":"Probe"}]})",
                       std::string(R"({"name":"mover","position":)") + lane + R"(,"components":[)" + c.mover +
                           R"(,{"type":"Probe"}]})"}));
    Object& mover = h.object("mover");
    if (!c.kinematic_by_transform) mover.get<engine::Rigidbody>()->set_velocity({4, 0, 0});
    // Both ways of moving cover the same path: 4 units/s times 0.02 s is 0.08 per step, so 100
    // steps go from x = -4 to about 4. The transform is written before the step, so that step
    // already sees the new place.
    for (int i = 0; i < 100; ++i) {
        if (c.kinematic_by_transform) mover.transform().set_position(mover.transform().position() + Vec3(0.08f, 0, 0));
        steps(1);
    }
    // Shows that the mover really got across, so an empty journal cannot come from a body that
    // stood still or was blocked.
    EXPECT_GT(mover.transform().position().x, 3.5f);
    EXPECT_EQ(take(), c.expected);
}

// Each event is told to both objects, and the zone hears first because it is listed first in the
// scene.
const Lines k_through = {"zone enter mover", "mover enter zone", "zone exit mover", "mover exit zone"};

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerCrossing,
    ::testing::Values(
        CrossingCase{"DynamicThroughBox",
                     R"({"type":"BoxCollider","size":[2,2,2],"is_trigger":true})",
                     R"({"type":"Rigidbody","use_gravity":false},{"type":"SphereCollider","radius":0.2})",
                     {0, 0, 0},
                     false,
                     k_through},
        CrossingCase{"KinematicMovedByScript",
                     R"({"type":"BoxCollider","size":[2,2,2],"is_trigger":true})",
                     R"({"type":"Rigidbody","is_kinematic":true},{"type":"CapsuleCollider","radius":0.2,"height":1})",
                     {0, 0, 0},
                     true,
                     k_through},
        CrossingCase{
            "TriggerOnTheMover",
            R"({"type":"BoxCollider","size":[2,2,2]})",
            R"({"type":"Rigidbody","use_gravity":false},{"type":"SphereCollider","radius":0.2,"is_trigger":true})",
            {0, 0, 0},
            false,
            k_through},
        // The lane runs through the corner of the sphere's bounding box, 1.27 from
        // its centre: the bounds overlap, the shapes never do.
        CrossingCase{"PastSphereCornerNoEvent",
                     R"({"type":"SphereCollider","radius":1,"is_trigger":true})",
                     R"({"type":"Rigidbody","use_gravity":false},{"type":"SphereCollider","radius":0.2})",
                     {0, 0.9f, 0.9f},
                     false,
                     {}},
        // Two static shapes never meet, even when one is moved.
        CrossingCase{"StaticMovedByScriptNoEvent",
                     R"({"type":"BoxCollider","size":[2,2,2],"is_trigger":true})",
                     R"({"type":"SphereCollider","radius":0.2})",
                     {0, 0, 0},
                     true,
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A thin blade moved by its object from x = -4 to 4 in one step, past a body
// standing at the origin: only a swept trigger meets what it passed, and one
// hidden on the way starts afresh from where it is shown.
TEST_F(PhysicsTest, ASweptTriggerMeetsWhatItPassedBetweenTwoSteps) {
    const struct {
        const char* name;
        bool swept;
        bool hidden_on_the_way;
        Lines expected;
    } cases[] = {
        {"swept", true, false, {"blade enter post", "post enter blade", "blade exit post", "post exit blade"}},
        {"not swept", false, false, {}},
        {"swept, hidden on the way", true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.load_text(scene({std::string(R"({"name":"blade","position":[-4,1,0],"components":[
            {"type":"BoxCollider","size":[0.3,0.3,0.3],"is_trigger":true,"swept":)") +
                               (c.swept ? "true" : "false") + R"(},{"type":"Probe"}]})",
                           R"({"name":"post","position":[0,1,0],"components":[
            {"type":"Rigidbody","use_gravity":false},{"type":"CapsuleCollider","radius":0.2,"height":2},{"type":"Probe"}]})"}));
        steps(2);
        Object& blade = h.object("blade");
        if (c.hidden_on_the_way) {
            blade.set_active(false);
            steps(1);
        }
        blade.transform().set_position({4, 1, 0});
        blade.set_active(true);
        steps(3);
        EXPECT_EQ(take(), c.expected);
    }
}

// Two triggers overlap the spot where a body appears; the body removes itself
// in its first trigger handler.
class RemovedInHandler : public PhysicsTest, public ::testing::WithParamInterface<Probe::React> {};

TEST_P(RemovedInHandler, SendsNothingMoreAndLeavesNoPairs) {
    h.load_text(scene(
        {R"({"name":"a","components":[{"type":"BoxCollider","size":[2,2,2],"is_trigger":true},{"type":"Probe"}]})",
         R"({"name":"b","components":[{"type":"SphereCollider","radius":1.5,"is_trigger":true},{"type":"Probe"}]})",
         R"({"name":"body","position":[0,0.2,0],"components":[
            {"type":"Rigidbody","use_gravity":false},{"type":"SphereCollider","radius":0.3},{"type":"Probe"}]})"}));
    h.object("body").get<Probe>()->on_enter = GetParam();
    steps(1);
    // Pairs go in creation order: (a, body) first; after the body's own handler
    // removed it, neither it nor b hears anything about it.
    EXPECT_EQ(take(), (Lines{"a enter body", "body enter a"}));
    EXPECT_EQ(world().body_count(), 2u);
    steps(5);
    EXPECT_EQ(take(), Lines{});
    if (GetParam() == Probe::React::DeactivateSelf) {
        // Back inside both volumes: a fresh pair, so fresh enters.
        h.object("body").get<Probe>()->on_enter = Probe::React::Nothing;
        h.object("body").set_active(true);
        steps(1);
        EXPECT_EQ(take(), (Lines{"a enter body", "body enter a", "b enter body", "body enter b"}));
    }
}

// The name generator returns plain words because GoogleTest accepts only letters, digits and
// underscores in these suffixes.
INSTANTIATE_TEST_SUITE_P(Physics, RemovedInHandler,
                         ::testing::Values(Probe::React::DestroySelf, Probe::React::DeactivateSelf),
                         [](const auto& info) {
                             return info.param == Probe::React::DestroySelf ? std::string("Destroyed")
                                                                            : std::string("Deactivated");
                         });

TEST_F(PhysicsTest, DestroyedBodyIsGoneFromWorldAndQueries) {
    h.load_text(scene({k_ground, R"({"name":"crate","position":[0,3,0],"components":[
        {"type":"Rigidbody"},{"type":"BoxCollider"}]})"}));
    steps(1);
    EXPECT_EQ(world().body_count(), 2u);
    // No step runs between the destroy and the raycast, so queries must skip the crate at once. It
    // hangs at about y = 3 in the path of the ray, which would otherwise meet it before the
    // ground. The body count is checked only after further steps.
    h.scene().destroy(h.object("crate"));
    engine::RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.object->name(), "ground");
    steps(3);
    EXPECT_EQ(world().body_count(), 1u);
}

// A resting box listed before its floor: its entry is removed first, while it
// is still on the list of sleeping bodies.
class SleepingBodyRemoved : public PhysicsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SleepingBodyRemoved, LeavesTheWorldWithoutHarm) {
    h.load_text(scene(
        {R"({"name":"box","position":[0,1,0],"components":[{"type":"Rigidbody"},{"type":"BoxCollider"}]})", k_ground,
         R"({"name":"crate","position":[3,1,0],"components":[{"type":"Rigidbody"},{"type":"BoxCollider"}]})"}));
    steps(200);
    ASSERT_NEAR(h.object("box").transform().position().y, 1.0f, 0.02f) << "resting on the floor";
    const std::string how = GetParam();
    if (how == "scene_unloaded") {
        h.load_text(scene({k_ground}), "NEXT");
        steps(1);
        EXPECT_EQ(world().body_count(), 1u);
        return;
    }
    if (how == "destroyed")
        h.scene().destroy(h.object("box"));
    else
        h.object("box").set_active(false);
    steps(1);
    EXPECT_EQ(world().body_count(), 2u);
    h.object("ground").set_active(false);
    steps(50);
    EXPECT_LT(h.object("crate").transform().position().y, 0.0f) << "the other sleeper still wakes when its floor goes";
}

INSTANTIATE_TEST_SUITE_P(Physics, SleepingBodyRemoved, ::testing::Values("scene_unloaded", "destroyed", "deactivated"),
                         [](const auto& info) { return std::string(info.param); });

// What a script may set by mistake never reaches the world: the shape or body
// keeps its last good value, the log names it, and the world stays usable.
TEST_F(PhysicsTest, NonFiniteOrAbsurdValuesFromScriptsAreRefused) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        const char* target; // "post" (static) or "ball" (a body)
        const char* what;
        std::function<void(Object&)> spoil;
    };
    const Case cases[] = {
        {"huge radius", "ball", "size", [](Object& o) { o.get<engine::SphereCollider>()->set_radius(1e7f); }},
        {"NaN radius", "ball", "size", [](Object& o) { o.get<engine::SphereCollider>()->set_radius(nan); }},
        {"huge box", "post", "size",
         [](Object& o) {
             o.get<engine::BoxCollider>()->set_size({1e7f, 1, 1});
         }},
        {"infinite scale", "post", "size",
         [](Object& o) {
             o.transform().set_local_scale({1, inf, 1});
         }},
        {"infinite centre", "post", "size",
         [](Object& o) {
             o.get<engine::BoxCollider>()->set_center({inf, 0, 0});
         }},
        {"static infinite place", "post", "place",
         [](Object& o) {
             o.transform().set_position({inf, 0, 0});
         }},
        {"static far place", "post", "place",
         [](Object& o) {
             o.transform().set_position({0, 1e6f, 0});
         }},
        {"body NaN place", "ball", "place",
         [](Object& o) {
             o.transform().set_position({nan, 0, 0});
         }},
        {"body NaN rotation", "ball", "place",
         [](Object& o) {
             o.transform().set_local_rotation({nan, 0, 0, 1});
         }},
        {"body NaN velocity", "ball", "velocity",
         [](Object& o) {
             o.get<engine::Rigidbody>()->set_velocity({0, nan, 0});
         }},
        {"body infinite force", "ball", "force",
         [](Object& o) {
             o.get<engine::Rigidbody>()->add_force({inf, 0, 0});
         }},
        {"body infinite damping", "ball", "damping",
         [](Object& o) { o.get<engine::Rigidbody>()->linear_damping = inf; }},
        {"body NaN spin damping", "ball", "damping",
         [](Object& o) { o.get<engine::Rigidbody>()->angular_damping = nan; }},
    };
    for (const Case& c : cases) {
        h.load_text(scene(
            {k_ground, R"({"name":"post","position":[5,1.5,0],"components":[{"type":"BoxCollider","size":[1,2,1]}]})",
             R"({"name":"ball","position":[-5,1,0],"components":[{"type":"Rigidbody"},{"type":"SphereCollider","radius":0.5}]})"}));
        steps(5);
        c.spoil(h.object(c.target));
        steps(20);
        const std::string warning = std::string("Physics: \"") + c.target + "\" was given a " + c.what +
                                    " that is not finite or is out of range; it keeps its last one";
        EXPECT_GE(h.log().count(warning), 1) << c.name;
        engine::RaycastHit hit;
        ASSERT_TRUE(world().raycast({5, 10, 0}, {0, -1, 0}, 20, hit)) << c.name;
        EXPECT_EQ(hit.object->name(), "post") << c.name;
        EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f) << c.name;
        ASSERT_TRUE(world().raycast({-5, 10, 0}, {0, -1, 0}, 20, hit)) << c.name;
        EXPECT_EQ(hit.object->name(), "ball") << c.name;
        EXPECT_NEAR(hit.point.y, 1.5f, 0.02f) << c.name;
    }
    h.load_text(scene({k_ground}), "NEXT");
    steps(1);
}

class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // A wall on layer 3, a trigger volume above the ground, and a standing capsule.
        h.load_text(scene(
            {k_ground,
             R"({"name":"wall","layer":3,"position":[5,2,0],"components":[{"type":"BoxCollider","size":[1,4,4]}]})",
             R"({"name":"mist","position":[0,3,0],"components":[{"type":"BoxCollider","size":[2,1,2],"is_trigger":true}]})",
             R"({"name":"bear","position":[-5,0.5,0],"components":[{"type":"Rigidbody","use_gravity":false},
                               {"type":"CapsuleCollider","height":2,"radius":0.5,"center":[0,1,0]}]})"}));
    }
    engine::RaycastHit hit;
};

TEST_F(QueryTest, RaycastReportsPointNormalDistanceObject) {
    // The direction has length 2, yet the distance is 6 - 0.5 = 5.5, so it is measured in world
    // units and not in multiples of the direction.
    ASSERT_TRUE(world().raycast({0, 6, 0}, {0, -2, 0}, 10, hit));
    EXPECT_EQ(hit.object->name(), "ground");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);

    ASSERT_TRUE(world().raycast({0, 2, 0}, {1, 0, 0}, 10, hit));
    EXPECT_EQ(hit.object->name(), "wall");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    // The wall is 4.5 away, so a reach of 4.4 just misses it. A zero direction gives no hit
    // instead of a division by zero length.
    EXPECT_FALSE(world().raycast({0, 2, 0}, {1, 0, 0}, 4.4f, hit)) << "beyond the distance";
    EXPECT_FALSE(world().raycast({0, 2, 0}, {0, 0, 0}, 10, hit)) << "no direction";
}

TEST_F(QueryTest, LayerMaskAndTriggersSelectWhatIsHit) {
    // Bit n of the mask stands for layer n. The wall is on layer 3 and is the only thing along
    // this ray, so clearing bit 3, or setting only bit 0, leaves nothing to hit.
    EXPECT_FALSE(world().raycast({0, 2, 0}, {1, 0, 0}, 10, hit, ~(1u << 3)));
    EXPECT_TRUE(world().raycast({0, 2, 0}, {1, 0, 0}, 10, hit, 1u << 3));
    EXPECT_FALSE(world().raycast({0, 2, 0}, {1, 0, 0}, 10, hit, 1u << 0));

    ASSERT_TRUE(world().raycast({0, 6, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.object->name(), "ground") << "triggers are passed by default";
    // With triggers included the ray stops at the top of the mist, 6 - 3.5 = 2.5 away, instead of
    // passing on to the ground.
    ASSERT_TRUE(world().raycast({0, 6, 0}, {0, -1, 0}, 10, hit, ~0u, true));
    EXPECT_EQ(hit.object->name(), "mist");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

    ASSERT_TRUE(world().sphere_cast({0, 6, 0}, 0.5f, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.object->name(), "ground");
    ASSERT_TRUE(world().sphere_cast({0, 6, 0}, 0.5f, {0, -1, 0}, 10, hit, ~0u, true));
    EXPECT_EQ(hit.object->name(), "mist");
}

TEST_F(QueryTest, SphereCastReportsContactAndTravel) {
    // Distance is how far the sphere's centre travels, while the point lies on the surface that
    // was hit. The centre goes from y = 6 to 1, one radius above the ground's top, which is 5.
    // Against the wall it is 4.5 - 0.5 = 4.
    ASSERT_TRUE(world().sphere_cast({0, 6, 0}, 0.5f, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-2f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-2f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    ASSERT_TRUE(world().sphere_cast({0, 2, 0}, 0.5f, {1, 0, 0}, 10, hit));
    EXPECT_EQ(hit.object->name(), "wall");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-2f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
}

TEST_F(QueryTest, CollidersAroundTheOriginAreNotHit) {
    // The ground ray of a standing character starts inside its own capsule.
    ASSERT_TRUE(world().raycast({-5, 0.6f, 0}, {0, -1, 0}, 0.3f, hit));
    EXPECT_EQ(hit.object->name(), "ground");
    // The origin at y = 0.6 is inside the capsule, whose lowest point is 0.5. Passing through it,
    // the ray finds the ground 0.1 below.
    EXPECT_NEAR(hit.distance, 0.1f, 1e-3f);
    // The headroom cast starts inside it too, and touching the ground.
    EXPECT_FALSE(world().sphere_cast({-5, 0.75f, 0}, 0.25f, {0, 1, 0}, 1.75f, hit));
    // The sphere's bottom is at 0.75 - 0.25 = 0.5, exactly on the ground, which must not count as
    // a hit. Its top at 1.0 then reaches the mist's underside at 2.5 after 1.5 units.
    ASSERT_TRUE(world().sphere_cast({0, 0.75f, 0}, 0.25f, {0, 1, 0}, 3, hit, ~0u, true));
    EXPECT_EQ(hit.object->name(), "mist");
}

TEST_F(QueryTest, CapsuleResizedAtRunTimeIsSeenAtOnce) {
    auto& capsule = *h.object("bear").get<engine::CapsuleCollider>();
    auto& rb = *h.object("bear").get<engine::Rigidbody>();
    ASSERT_TRUE(world().raycast({-5, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    // Motion and force are given before the resize on purpose: if changing the shape rebuilt the
    // body and dropped them, the check after the step would show it.
    rb.set_velocity({1, 0, 0});
    rb.add_force({0, 0, 50});
    // Dividing height and centre by the same factor keeps the feet at y = 0.5. The top becomes 0.5
    // + 2 / 1.2, about 2.17, and no step is needed before the query sees it.
    capsule.set_height(capsule.height / 1.2f);
    capsule.set_center(capsule.center / 1.2f);
    ASSERT_TRUE(world().raycast({-5, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.point.y, 0.5f + 2.0f / 1.2f, 1e-3f);
    steps(1);
    // The pending force of 50 acts for one step of 0.02 s on a mass of 1, which adds 1 along z,
    // while the velocity of 1 along x is kept.
    EXPECT_TRUE(engine::nearly_equal(rb.velocity(), {1, 0, 1})) << "the resized body kept its motion and force";
    // After one step the axis is at x = -4.98, so this ray passes about 0.42 from it: inside the
    // radius of 0.5 but outside 0.25.
    ASSERT_TRUE(world().raycast({-5.4f, 5, 0}, {0, -1, 0}, 10, hit));
    capsule.set_radius(0.25f);
    // A reach of 4.4 ends at y = 0.6, above the ground, so the capsule is the only thing that
    // could be hit.
    EXPECT_FALSE(world().raycast({-5.4f, 5, 0}, {0, -1, 0}, 4.4f, hit));
}

// The longest ground piece of the levels, 176 units: the ground ray of a
// bear standing anywhere on it, and a ray from far above, meet its top.
TEST_F(PhysicsTest, RaysMeetALongBoxAllAlongItsTop) {
    h.load_text(scene({R"({"name":"ground","position":[78,-0.5,0],"scale":[176,1,4],"components":[
        {"type":"BoxCollider"}]})"}));
    engine::RaycastHit hit;
    int missed = 0;
    for (int i = 0; i < 1760; ++i) {
        const float x = -9.95f + 0.1f * static_cast<float>(i);
        struct Ray {
            float from;
            float length;
        };
        for (const Ray ray : {Ray{0.1f, 0.3f}, Ray{50.0f, 100.0f}}) {
            if (!world().raycast({x, ray.from, 0}, {0, -1, 0}, ray.length, hit) || std::abs(hit.point.y) > 1e-4f ||
                std::abs(hit.distance - ray.from) > 1e-4f || hit.normal.y < 0.9999f) {
                ADD_FAILURE() << "ray from " << ray.from << " above x = " << x << ": "
                              << (hit.object ? "stops at y = " + std::to_string(hit.point.y) : "misses");
                ++missed;
            }
            hit = {};
        }
    }
    EXPECT_EQ(missed, 0);
}

// A box turned about any axis is met on the face the ray crosses first.
TEST_F(PhysicsTest, RaysMeetATurnedBoxOnItsNearFace) {
    h.load_text(scene({R"({"name":"ramp","position":[0,0,0],"rotation":[0,0,30],"components":[
        {"type":"BoxCollider","size":[10,1,4]}]})",
                       R"({"name":"post","position":[20,0,0],"rotation":[0,45,0],"components":[
        {"type":"BoxCollider","size":[2,2,2]}]})"}));
    engine::RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.object->name(), "ramp");
    EXPECT_NEAR(hit.point.y, 0.5f / std::cos(glm::radians(30.0f)), 1e-4f);
    EXPECT_NEAR(hit.normal.x, -0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, std::cos(glm::radians(30.0f)), 1e-4f);

    // Turned a quarter about y, the post shows the ray an edge.
    ASSERT_TRUE(world().raycast({10, 0.5f, 0}, {1, 0, 0}, 20, hit));
    EXPECT_EQ(hit.object->name(), "post");
    EXPECT_NEAR(hit.point.x, 20.0f - std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-4f);
    EXPECT_LT(hit.normal.x, -0.7f);
    EXPECT_FALSE(world().raycast({10, 1.1f, 0}, {1, 0, 0}, 20, hit)) << "passes over the post";
    EXPECT_FALSE(world().raycast({0, 10, 0}, {0, 1, 0}, 20, hit)) << "points away";
}

TEST_F(PhysicsTest, ObjectScaleAppliesToShapes) {
    h.load_text(scene({R"({"name":"post","position":[0,0,0],"scale":[1,4,1],"components":[
        {"type":"BoxCollider","size":[1,1,1],"center":[0,0.5,0]}]})"}));
    engine::RaycastHit hit;
    // Scale stretches both the size and the centre offset. With scale 4 the centre is at 2 and the
    // half height is 2, so the top is at 4; with scale 2 it is at 2.
    ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
    h.object("post").transform().set_local_scale({1, 2, 1});
    steps(1);
    ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, BodyMovedByScriptFollowsBeforeTheStep) {
    h.load_text(scene({R"({"name":"crate","position":[0,0,0],"components":[
        {"type":"Rigidbody","use_gravity":false},{"type":"BoxCollider"}]})"}));
    Object& crate = h.object("crate");
    crate.get<engine::Rigidbody>()->set_velocity({1, 0, 0});
    steps(1);
    EXPECT_NEAR(crate.transform().position().x, 0.02f, 1e-5f);
    // A transform written between steps is taken as the body's new place before the step moves it
    // on, so x ends at 10 + 0.02.
    crate.transform().set_position({10, 0, 0});
    steps(1);
    EXPECT_NEAR(crate.transform().position().x, 10.02f, 1e-5f) << "moved, and kept its velocity";
    // Moving through the Rigidbody reaches the world directly, so the ray finds the crate's top at
    // 1 + 0.5 with no step in between.
    crate.get<engine::Rigidbody>()->set_position({-3, 1, 0});
    engine::RaycastHit hit;
    ASSERT_TRUE(world().raycast({-3, 5, 0}, {0, -1, 0}, 10, hit)) << "seen by queries at once";
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
}

TEST_F(PhysicsTest, ChildBodyRidesItsMovingParent) {
    // A lift with no body of its own carries a dynamic crate and a static step.
    h.load_text(scene({R"({"name":"lift","children":[
        {"name":"crate","position":[0,1,0],"components":[{"type":"Rigidbody","use_gravity":false},{"type":"BoxCollider"}]},
        {"name":"step","position":[3,0,0],"components":[{"type":"BoxCollider"}]}]})"}));
    Object& lift = h.object("lift");
    // Counting from 1 ends the lift at y = 1. The crate should then be at 1 + 1 = 2 with its top
    // at 2.5, and the step's top at 1 + 0.5 = 1.5, although neither child was moved directly.
    for (int i = 1; i <= 10; ++i) {
        lift.transform().set_position({0, 0.1f * i, 0});
        steps(1);
    }
    EXPECT_NEAR(h.object("lift/crate").transform().position().y, 2.0f, 1e-4f);
    engine::RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    ASSERT_TRUE(world().raycast({3, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
}

// A crate standing on a kinematic platform it is parented to, as a rider on
// a lift: the platform climbs, then slides sideways, then drops.
TEST_F(PhysicsTest, ChildBodyStandsStillOnTheKinematicCarrierItRides) {
    h.load_text(scene({R"({"name":"platform","components":[{"type":"Rigidbody","is_kinematic":true},
        {"type":"BoxCollider","size":[4,0.5,4]}],"children":[{"name":"crate","position":[0,0.75,0],"components":[
        {"type":"Rigidbody","freeze_rotation_x":true,"freeze_rotation_y":true,"freeze_rotation_z":true},
        {"type":"BoxCollider"}]}]})"}));
    Object& platform = h.object("platform");
    Object& crate = h.object("platform/crate");
    // Offsets per step, not velocities: divided by 0.02 s they are 2 units/s up, 2.5 sideways and
    // 1.5 down.
    const Vec3 legs[] = {{0, 0.04f, 0}, {0.05f, 0, 0}, {0, -0.03f, 0}};
    float lowest = 1e9f, highest = -1e9f;
    for (const Vec3& leg : legs)
        for (int i = 0; i < 60; ++i) {
            platform.transform().set_position(platform.transform().position() + leg);
            steps(1);
            // Local height is compared because the platform itself moves. The platform's half
            // height of 0.25 plus the crate's 0.5 gives 0.75. Extremes over all 180 steps also
            // catch a brief hop or dip that an end position would hide.
            const float y = crate.transform().local_position().y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
    EXPECT_NEAR(lowest, 0.75f, 0.02f);
    EXPECT_NEAR(highest, 0.75f, 0.02f) << "lifted off the platform";
    EXPECT_NEAR(crate.transform().local_position().x, 0.0f, 0.01f) << "slid on the platform";
    EXPECT_LT(glm::length(crate.get<engine::Rigidbody>()->velocity()), 0.1f) << "its own velocity is relative";
}

TEST_F(PhysicsTest, ChildTriggerOfABodyReportsToItselfAndTheBody) {
    h.load_text(scene(
        {R"({"name":"ledge","position":[3,1.6,0],"components":[{"type":"BoxCollider","size":[1,1,1]},{"type":"Probe"}]})",
         R"({"name":"bear","position":[0,0,0],"components":[{"type":"Rigidbody","use_gravity":false},
            {"type":"CapsuleCollider","height":1,"radius":0.3,"center":[0,0.5,0]},{"type":"Probe"}],
           "children":[{"name":"hand","position":[0.5,1.2,0],"components":[
            {"type":"SphereCollider","radius":0.2,"is_trigger":true},{"type":"Probe"}]}]})"}));
    h.object("bear").get<engine::Rigidbody>()->set_velocity({2, 0, 0});
    steps(50);
    // The hand reaches the ledge, the bear's own capsule passes under it.
    EXPECT_EQ(take(), (Lines{"ledge enter hand", "hand enter ledge", "bear enter ledge"}));
}

// A bear's capsule and the trigger it carries ahead of it cross a volume: the
// bear hears one enter and one exit, whether its two shapes enter in the same
// step or steps apart; each shape's own object hears of its own.
class TwoShapesOfOneBody : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(TwoShapesOfOneBody, BodyHearsOneEnterAndOneExit) {
    const float hand_ahead = GetParam(); // how far the hand reaches past the capsule's front
    h.load_text(scene(
        {R"({"name":"zone","position":[3,0,0],"components":[{"type":"BoxCollider","size":[1,4,4],"is_trigger":true},{"type":"Probe"}]})",
         R"({"name":"bear","position":[0,0,0],"components":[{"type":"Rigidbody","use_gravity":false},
            {"type":"CapsuleCollider","height":1,"radius":0.3,"center":[0,0.5,0]},{"type":"Probe"}],
           "children":[{"name":"hand","position":[)" +
             std::to_string(0.1f + hand_ahead) + R"(,0.5,0],"components":[
            {"type":"SphereCollider","radius":0.2,"is_trigger":true},{"type":"Probe"}]}]})"}));
    h.object("bear").get<engine::Rigidbody>()->set_velocity({2, 0, 0});
    steps(150);
    ASSERT_GT(h.object("bear").transform().position().x, 4.5f);
    const Lines lines = take();
    auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    for (const char* line : {"bear enter zone", "bear exit zone", "hand enter zone", "hand exit zone",
                             "zone enter bear", "zone exit bear", "zone enter hand", "zone exit hand"})
        EXPECT_EQ(count(line), 1) << line;
    EXPECT_EQ(lines.size(), 8u);
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at("bear enter zone"), at("bear exit zone"));
    EXPECT_LT(at("hand exit zone"), at("bear exit zone")) << "the exit waits for the last shape to leave";
}

INSTANTIATE_TEST_SUITE_P(Physics, TwoShapesOfOneBody, ::testing::Values(0.0f, 0.08f, 0.5f), [](const auto& info) {
    return info.param == 0.0f  ? std::string("SameStep")
           : info.param < 0.1f ? std::string("TwoStepsApart")
                               : std::string("FarApart");
});

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirRules) {
    h.load_text(scene({R"({"name":"crate","components":[
        {"type":"Rigidbody","mass":2,"use_gravity":false},{"type":"BoxCollider"}]})"}));
    auto& rb = *h.object("crate").get<engine::Rigidbody>();
    struct Case {
        engine::ForceMode mode;
        float expected;
    };
    for (const Case c :
         {Case{engine::ForceMode::Force, 10 / 2.0f * 0.02f}, Case{engine::ForceMode::Acceleration, 10 * 0.02f},
          Case{engine::ForceMode::Impulse, 10 / 2.0f}, Case{engine::ForceMode::VelocityChange, 10}}) {
        rb.set_velocity({0, 0, 0});
        rb.add_force({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << "mode " << static_cast<int>(c.mode);
    }
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 10, 1e-4f) << "a force lasts one step";
}

TEST_F(PhysicsTest, GravityAndRotationLock) {
    h.load_text(scene({R"({"name":"free","components":[{"type":"Rigidbody"},{"type":"BoxCollider"}]})",
                       R"({"name":"floating","position":[5,0,0],"components":[
                           {"type":"Rigidbody","use_gravity":false},{"type":"BoxCollider"}]})"}));
    world().set_gravity({0, -20, 0});
    EXPECT_EQ(world().gravity(), Vec3(0, -20, 0));
    auto& free = *h.object("free").get<engine::Rigidbody>();
    // The spin is set after the lock and must have no effect, so the rotation is compared exactly
    // with the identity, whose w comes first in this constructor.
    free.set_freeze_rotation(true, true, true);
    free.set_angular_velocity({0, 0, 5});
    auto& floating = *h.object("floating").get<engine::Rigidbody>();
    floating.set_angular_velocity({0, 0, 5});
    steps(10);
    // Ten steps are 0.2 s, so the speed is -20 * 0.2 = -4.
    EXPECT_NEAR(free.velocity().y, -20 * 0.2f, 1e-3f);
    EXPECT_EQ(h.object("free").transform().rotation(), engine::Quat(1, 0, 0, 0));
    EXPECT_EQ(floating.velocity(), Vec3(0.0f));
    // A spin of 5 radians per second would turn the box by about 1 radian in that time; half of it
    // is asked for.
    EXPECT_GT(glm::angle(h.object("floating").transform().rotation()), 0.5f);
    floating.set_use_gravity(true);
    steps(1);
    EXPECT_NEAR(floating.velocity().y, -20 * 0.02f, 1e-4f);
}

TEST_F(PhysicsTest, SleepingBodyWakesWhenItsSupportChanges) {
    struct Case {
        const char* name;
        std::function<void(Object& shelf, engine::PhysicsWorld& w)> change;
        float min_drop; // how far the crate falls (negative: rises)
    };
    const Case cases[] = {
        {"shelf deactivated", [](Object& s, engine::PhysicsWorld&) { s.set_active(false); }, 1.0f},
        {"shelf moved away",
         [](Object& s, engine::PhysicsWorld&) {
             s.transform().set_position({30, 3, 0});
         },
         1.0f},
        {"shelf shape moved",
         [](Object& s, engine::PhysicsWorld&) {
             s.get<engine::BoxCollider>()->set_center({9, 0, 0});
         },
         1.0f},
        {"gravity reversed",
         [](Object&, engine::PhysicsWorld& w) {
             w.set_gravity({0, 9.81f, 0});
         },
         -1.0f},
    };
    for (const Case& c : cases) {
        h.load_text(scene(
            {k_ground, R"({"name":"shelf","position":[0,3,0],"components":[{"type":"BoxCollider","size":[2,0.5,2]}]})",
             R"({"name":"crate","position":[0,3.8,0],"components":[{"type":"Rigidbody"},{"type":"BoxCollider"}]})"}));
        steps(200); // landed and asleep for more than two seconds
        const float rest = h.object("crate").transform().position().y;
        EXPECT_NEAR(rest, 3.75f, 0.02f) << c.name;
        c.change(h.object("shelf"), world());
        steps(50);
        const float drop = rest - h.object("crate").transform().position().y;
        if (c.min_drop > 0)
            EXPECT_GT(drop, c.min_drop) << c.name;
        else
            EXPECT_LT(drop, c.min_drop) << c.name;
    }
}

std::vector<std::uint32_t> pile_run() {
    test::Harness h;
    std::string objects = R"({"objects":[)" + std::string(k_ground);
    for (int i = 0; i < 12; ++i) {
        const bool box = i % 2 == 0;
        objects += R"(,{"name":"b)" + std::to_string(i) + R"(","position":[)" + std::to_string(0.13f * (i % 3)) + "," +
                   std::to_string(1.2f + 1.1f * i) + "," + std::to_string(0.07f * (i % 4)) + R"(],"rotation":[0,)" +
                   std::to_string(17 * i) + R"(,10],"components":[{"type":"Rigidbody"},)" +
                   (box ? R"({"type":"BoxCollider"})" : R"({"type":"CapsuleCollider","height":1.5,"radius":0.4})") +
                   "]}";
    }
    h.load_text(objects + "]}");
    h.frames(240);
    std::vector<std::uint32_t> bits;
    for (int i = 0; i < 12; ++i) {
        const auto& t = h.object("b" + std::to_string(i)).transform();
        for (float f : {t.position().x, t.position().y, t.position().z, t.rotation().x, t.rotation().w})
            bits.push_back(std::bit_cast<std::uint32_t>(f));
    }
    return bits;
}

TEST(PhysicsDeterminism, SameSceneSameResultBitForBit) { EXPECT_EQ(pile_run(), pile_run()); }

// A cast asks the world to take in the shapes that came and went since the
// last step. Shapes that come and go in one frame, with a cast between them or
// none, must leave the pile to fall the same way.
std::vector<std::uint32_t> churn_run(bool cast_between) {
    test::Harness h;
    std::string objects = R"({"objects":[)" + std::string(k_ground);
    for (int i = 0; i < 6; ++i)
        objects += R"(,{"name":"step)" + std::to_string(i) + R"(","position":[)" + std::to_string(0.9f * i - 2.2f) +
                   R"(,0.7,0],"rotation":[0,0,)" + std::to_string(7 * i) +
                   R"(],"components":[{"type":"BoxCollider","size":[1,0.4,3]}]})";
    objects +=
        R"(,{"name":"late","active":false,"position":[0.3,0.9,0.2],"rotation":[0,0,-9],"components":[{"type":"BoxCollider","size":[3,0.3,1]}]})";
    objects +=
        R"(,{"name":"lift","position":[-1,2,0],"components":[{"type":"Rigidbody","is_kinematic":true},{"type":"BoxCollider","size":[1,0.2,1]}]})";
    for (int i = 0; i < 8; ++i)
        objects += R"(,{"name":"b)" + std::to_string(i) + R"(","position":[)" + std::to_string(0.31f * (i % 4) - 0.5f) +
                   "," + std::to_string(2.5f + 0.9f * i) + "," + std::to_string(0.05f * (i % 3)) +
                   R"(],"rotation":[0,)" + std::to_string(23 * i) +
                   R"(,12],"components":[{"type":"Rigidbody"},{"type":"BoxCollider","size":[0.6,0.6,0.6]}]})";
    h.load_text(objects + "]}");
    h.frames(20);
    auto& world = *engine::physics_world(h.scene());
    h.object("late").set_active(true);
    h.object("lift").set_active(true);
    if (cast_between) {
        engine::RaycastHit hit;
        world.raycast({0, 10, 0}, {0, -1, 0}, 20, hit);
    }
    h.object("step2").set_active(false);
    h.object("lift").set_active(false);
    h.object("lift").set_active(true);
    h.frames(200);
    std::vector<std::uint32_t> bits;
    for (int i = 0; i < 8; ++i) {
        const auto& t = h.object("b" + std::to_string(i)).transform();
        for (float f : {t.position().x, t.position().y, t.position().z, t.rotation().x, t.rotation().w})
            bits.push_back(std::bit_cast<std::uint32_t>(f));
    }
    return bits;
}

TEST(PhysicsDeterminism, ACastBetweenShapesComingAndGoingChangesNothing) {
    EXPECT_EQ(churn_run(true), churn_run(false));
}

std::string boxes(int count, float spacing) {
    std::string objects = R"({"objects":[)" + std::string(k_ground);
    for (int i = 0; i < count; ++i)
        objects += R"(,{"name":"box)" + std::to_string(i) + R"(","position":[)" + std::to_string(spacing * i) +
                   R"(,3,0],"components":[{"type":"Rigidbody"},{"type":"BoxCollider"}]})";
    return objects + "]}";
}

// Four hundred boxes on one spot would make eighty thousand pairs: the world
// makes no more than its budget and says so once.
TEST_F(PhysicsTest, AHeapOnOneSpotStaysWithinThePairBudget) {
    h.load_text(boxes(400, 0.0f));
    steps(1);
    EXPECT_EQ(world().pair_count(), engine::PhysicsWorld::k_max_pairs);
    steps(20);
    EXPECT_LE(world().pair_count(), engine::PhysicsWorld::k_max_pairs);
    EXPECT_EQ(h.log().count("pairs of touching shapes; shapes past that pass through each other"), 1);
}

TEST_F(PhysicsTest, BodiesPastTheCapAreLeftOutAndToldOnce) {
    constexpr int k_count = static_cast<int>(engine::PhysicsWorld::k_max_bodies) + 3;
    h.load_text(boxes(k_count, 2.0f));
    steps(2);
    // The ground's collider and the bodies within the cap.
    EXPECT_EQ(world().body_count(), engine::PhysicsWorld::k_max_bodies + 1);
    EXPECT_EQ(h.log().count("bodies; \"box" + std::to_string(k_count - 3) + "\" and any after it are left out"), 1);
    EXPECT_LT(h.object("box0").transform().position().y, 3.0f) << "a body within the cap falls";
    EXPECT_EQ(h.object("box" + std::to_string(k_count - 1)).transform().position().y, 3.0f);
}

TEST_F(PhysicsTest, SceneFileFieldsAreChecked) {
    h.load_text(scene({R"({"name":"bear","components":[
        {"type":"Rigidbody","mass":3,"is_kinematic":true,"freeze_rotation_x":true,"linear_damping":0.5},
        {"type":"CapsuleCollider","height":1.8,"radius":0.4,"center":[0,0.9,0],"is_trigger":false,"friction":0}]})"}));
    const auto& rb = *h.object("bear").get<engine::Rigidbody>();
    EXPECT_EQ(rb.mass, 3);
    EXPECT_TRUE(rb.is_kinematic && rb.freeze_rotation_x && !rb.freeze_rotation_y);
    const auto& cap = *h.object("bear").get<engine::CapsuleCollider>();
    EXPECT_EQ(cap.height, 1.8f);
    EXPECT_EQ(cap.center, Vec3(0, 0.9f, 0));

    const auto doc =
        nlohmann::json::parse(scene({R"({"name":"x","components":[{"type":"SphereCollider","radius":"big"}]})"}));
    EXPECT_FALSE(h.engine().load_scene_document("BAD", doc));
    EXPECT_NE(h.log().entries().back().text.find("SphereCollider.radius"), std::string::npos)
        << h.log().entries().back().text;
    EXPECT_EQ(h.scene().name(), "TEST") << "the running scene stays";

    h.load_text(
        scene({R"({"name":"feather","components":[{"type":"Rigidbody","mass":0},{"type":"SphereCollider"}]})"}));
    steps(3);
    EXPECT_EQ(h.log().count("Rigidbody on \"feather\": mass must be above 0; using 0.001000"), 1);
    EXPECT_LT(h.object("feather").transform().position().y, 0.0f) << "still simulated";
    // A script's bad mass is told of once too, and the mass in use stays.
    h.object("feather").get<engine::Rigidbody>()->mass = std::numeric_limits<float>::quiet_NaN();
    steps(3);
    EXPECT_EQ(h.log().count("Rigidbody on \"feather\": mass must be above 0; using 0.001000"), 2);
    EXPECT_EQ(h.object("feather").get<engine::Rigidbody>()->mass, 0.001f);
}

} // namespace
