// Every shipped level is fair and finishable off the replays' path too: no way
// out past its edges, ninja stations in step with its checkpoints, nothing to
// collect out of reach, and carriers that can always be boarded again. Each
// rule is seen failing on a broken copy of a level.
#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/enemies/enemy_script.hpp"
#include "engine/ui/joystick.hpp"
#include "game/flow/collide_finish.hpp"
#include "game/player/ThirdPersonCharacter.hpp"
#include "game/player/ThirdPersonUserControl.hpp"
#include "game/player/checkpoint.hpp"
#include "game/player/collide_death.hpp"
#include "game/player/medic_box.hpp"
#include "game/rewards/ChestUnlock.hpp"
#include "game/world/LIFT.hpp"
#include "game/world/parent_fly1.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"
#include "tests/support/test_paths.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Object;
using engine::Vec3;
using Json = nlohmann::json;

// ---- what the bear can do --------------------------------------------------

// The feet's rise from the ground jump's top and the air jump made there,
// with the motor's own numbers: the ground jump gives m_JumpPower, the air
// jump m_JumpPower + 16, both against gravity times m_GravityMultiplier. The
// jump sets the vertical speed, so no run or ride adds to it.
float highest_jump(const game::ThirdPersonCharacter& motor, const engine::PhysicsWorld& world) {
    const float fall = -world.gravity().y * motor.m_GravityMultiplier;
    const float ground = motor.m_JumpPower;
    const float air = motor.m_JumpPower + 16.0f;
    return (ground * ground + air * air) / (2.0f * fall);
}

// The bear's height: what it touches above its feet.
constexpr float k_bear_height = 1.8f;
// How far beside a ledge the bear can still reach a thing above it.
constexpr float k_reach_aside = 8.0f;
// A station this far past its checkpoint keeps the ninja's blade off a bear
// just put back there.
constexpr float k_station_ahead = 3.0f;

// ---- the level as the physics sees it -----------------------------------

struct Box {
    Vec3 lo{0.0f};
    Vec3 hi{0.0f};
    const Object* object = nullptr;
};

void each_active(const Object& o, const std::function<void(const Object&)>& visit) {
    if (!o.active_in_hierarchy()) return;
    visit(o);
    for (const auto& child : o.children()) each_active(*child, visit);
}

void each_active(const engine::Scene& scene, const std::function<void(const Object&)>& visit) {
    for (const auto& root : scene.roots()) each_active(*root, visit);
}

Box world_box(const engine::Collider& c) {
    Vec3 half(0.5f);
    if (const auto* b = dynamic_cast<const engine::BoxCollider*>(&c))
        half = b->size * 0.5f;
    else if (const auto* s = dynamic_cast<const engine::SphereCollider*>(&c))
        half = Vec3(s->radius);
    else if (const auto* k = dynamic_cast<const engine::CapsuleCollider*>(&c))
        half = Vec3(k->radius, std::max(k->height * 0.5f, k->radius), k->radius);
    const glm::mat4 world = c.object().transform().world_matrix();
    Box box{Vec3(1e30f), Vec3(-1e30f), &c.object()};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner =
            c.center + Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        const Vec3 w(world * glm::vec4(corner, 1.0f));
        box.lo = glm::min(box.lo, w);
        box.hi = glm::max(box.hi, w);
    }
    return box;
}

bool moved_by_physics(const Object& o) {
    for (const Object* a = &o; a; a = a->parent())
        if (const auto* rb = a->get<engine::Rigidbody>(); rb && !rb->is_kinematic) return true;
    return false;
}

bool under(const Object& o, const Object* root) {
    for (const Object* a = &o; a; a = a->parent())
        if (a == root) return true;
    return false;
}

// What the bear can stand on or be stopped by in the plane of play: solid
// shapes that physics does not throw about (the bear, its ragdoll, ninjas and
// drones move).
std::vector<Box> solids(const engine::Scene& scene) {
    const Object* bear = scene.find("Player");
    const Object* ragdoll = scene.find("Bear_RAGDOLL");
    std::vector<Box> out;
    each_active(scene, [&](const Object& o) {
        if (under(o, bear) || under(o, ragdoll) || moved_by_physics(o)) return;
        for (const auto* c : o.get_all<engine::Collider>()) {
            if (c->is_trigger || !c->enabled()) continue;
            const Box b = world_box(*c);
            if (b.lo.z <= 0.0f && b.hi.z >= 0.0f) out.push_back(b);
        }
    });
    return out;
}

template <class T>
std::vector<const Object*> holders(const engine::Scene& scene) {
    std::vector<const Object*> out;
    each_active(scene, [&](const Object& o) {
        if (o.get<T>()) out.push_back(&o);
    });
    return out;
}

std::string number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// ---- the rules -----------------------------------------------------------

struct Level {
    const engine::Scene& scene;
    float jump;
    std::vector<Box> solids;
    std::vector<std::string> problems;

    void fault(const Object& o, const std::string& what) {
        problems.push_back(scene.name() + ": " + o.path() + ": " + what);
    }
    void fault(const std::string& what) { problems.push_back(scene.name() + ": " + what); }

    // The outermost solids: the level's walls.
    const Box& left_edge() const {
        return *std::min_element(solids.begin(), solids.end(),
                                 [](const Box& a, const Box& b) { return a.lo.x < b.lo.x; });
    }
    const Box& right_edge() const {
        return *std::max_element(solids.begin(), solids.end(),
                                 [](const Box& a, const Box& b) { return a.hi.x < b.hi.x; });
    }
    // What the bear can stand on between the walls.
    std::vector<Box> ledges() const {
        const Object* left = left_edge().object;
        const Object* right = right_edge().object;
        std::vector<Box> out;
        for (const Box& b : solids)
            if (b.object != left && b.object != right) out.push_back(b);
        return out;
    }
};

// The outermost solids are the level's walls: each must stand higher than
// the bear jumps from its highest ledge, and a kill floor under the whole
// level ends any fall out of it.
void check_edges(Level& level) {
    const Box& left_edge = level.left_edge();
    const Box& right_edge = level.right_edge();
    float highest = -1e30f, lowest = 1e30f;
    for (const Box& b : level.solids) lowest = std::min(lowest, b.lo.y);
    for (const Box& b : level.ledges()) highest = std::max(highest, b.hi.y);
    const float out_of_reach = highest + level.jump;
    for (const Box* edge : {&left_edge, &right_edge})
        if (edge->hi.y < out_of_reach)
            level.fault(*edge->object, "an edge wall " + number(edge->hi.y) +
                                           " high, which a jump from the ledge at y = " + number(highest) +
                                           " clears (it reaches " + number(out_of_reach) + ")");

    for (const Object* o : holders<game::collide_death>(level.scene))
        for (const auto* c : o->get_all<engine::Collider>()) {
            const Box b = world_box(*c);
            if (b.lo.x <= left_edge.lo.x && b.hi.x >= right_edge.hi.x && b.hi.y <= lowest) return;
        }
    level.fault("no kill floor: no death zone reaches from x = " + number(left_edge.lo.x) + " to " +
                number(right_edge.hi.x) + " under the lowest ground (y = " + number(lowest) + ")");
}

// A revive at checkpoint N sends the ninja to station N: it must wait ahead
// of that checkpoint and short of the next one along the level, or of the
// finish.
void check_stations(Level& level) {
    std::vector<const Object*> checkpoints = holders<game::checkpoint>(level.scene);
    std::sort(checkpoints.begin(), checkpoints.end(), [](const Object* a, const Object* b) {
        return a->transform().position().x < b->transform().position().x;
    });
    const std::vector<const Object*> finishes = holders<game::collide_finish>(level.scene);
    for (const Object* o : holders<game::enemy_script>(level.scene)) {
        const auto* ninja = o->get<game::enemy_script>();
        const std::array<const Object*, 5> stations = {ninja->POS1.get(), ninja->POS2.get(), ninja->POS3.get(),
                                                       ninja->POS4.get(), ninja->POS5.get()};
        for (std::size_t i = 0; i < checkpoints.size(); ++i) {
            const std::string& name = checkpoints[i]->name();
            const int n = name.size() == 13 && name.starts_with("checkpoint_0") ? name[12] - '0' : 0;
            if (n < 1 || n > 5) continue;
            const float from = checkpoints[i]->transform().position().x;
            const Object* next = i + 1 < checkpoints.size() ? checkpoints[i + 1]
                                 : finishes.empty()         ? nullptr
                                                            : finishes.front();
            const Object* station = stations[static_cast<std::size_t>(n - 1)];
            if (!station) {
                level.fault(*o, "no station " + std::to_string(n) + " for " + name);
                continue;
            }
            const float at = station->transform().position().x;
            const float to = next ? next->transform().position().x : 1e30f;
            if (at < from + k_station_ahead || at >= to)
                level.fault(*station, "station " + std::to_string(n) + " at x = " + number(at) + " is not between " +
                                          name + " (x = " + number(from) + ") and " +
                                          (next ? next->name() : std::string("the level's end")) +
                                          " (x = " + number(to) + ")");
        }
    }
}

// A checkpoint, a medic kit or a chest must be within a jump of a ledge at or
// below it, near enough across.
void check_reach(Level& level) {
    std::vector<const Object*> things = holders<game::checkpoint>(level.scene);
    for (const Object* o : holders<game::medic_box>(level.scene)) things.push_back(o);
    for (const Object* o : holders<game::ChestUnlock>(level.scene)) things.push_back(o);
    const std::vector<Box> ledges = level.ledges();
    for (const Object* thing : things) {
        const Vec3 p = thing->transform().position();
        const bool reached = std::any_of(ledges.begin(), ledges.end(), [&](const Box& b) {
            return p.x >= b.lo.x - k_reach_aside && p.x <= b.hi.x + k_reach_aside && b.hi.y <= p.y + 0.5f &&
                   p.y <= b.hi.y + level.jump + k_bear_height;
        });
        if (!reached) level.fault(*thing, "at y = " + number(p.y) + ", above any ledge a jump reaches");
    }
}

engine::Animator* mover(const Object* deck) {
    for (const Object* o = deck; o; o = o->parent())
        if (auto* a = o->get<engine::Animator>()) return a;
    return nullptr;
}

// Whatever a carrier's animation does with it, it can come back to where it
// is boarded: its first state is reachable again from every state it gets to.
void check_carrier(Level& level, const Object* deck) {
    if (!deck) return;
    const engine::Animator* animator = mover(deck);
    if (!animator) return;
    const auto& c = animator->controller();
    const auto reach_from = [&](int start) {
        std::set<int> seen{start};
        std::vector<int> todo{start};
        while (!todo.empty()) {
            const int s = todo.back();
            todo.pop_back();
            for (const auto& t : c.transitions)
                if ((t.from == s || t.from == engine::AnimController::Transition::k_any) && seen.insert(t.to).second)
                    todo.push_back(t.to);
        }
        return seen;
    };
    for (const int s : reach_from(c.default_state))
        if (!reach_from(s).contains(c.default_state))
            level.fault(*deck, "once in state \"" + c.states[static_cast<std::size_t>(s)].name +
                                   "\" it never comes back to \"" +
                                   c.states[static_cast<std::size_t>(c.default_state)].name + "\" to be boarded again");
}

// The deck's path from the object its animator sits on: "" for its own.
std::string path_from(const Object& mover, const Object& deck) {
    std::string path;
    for (const Object* o = &deck; o && o != &mover; o = o->parent())
        path = path.empty() ? o->name() : o->name() + "/" + path;
    return path;
}

bool overlap(const Box& a, const Box& b) {
    constexpr float k_touch = 0.02f; // resting against a face is not crossing it
    return a.lo.x < b.hi.x - k_touch && b.lo.x < a.hi.x - k_touch && a.lo.y < b.hi.y - k_touch &&
           b.lo.y < a.hi.y - k_touch;
}

// The room a rider takes on a deck, its width and the bear's height above
// it, stays clear of the level's solids all along every clip that moves the
// deck: a bear carried through a wall is pushed off or stuck in it.
void check_carrier_path(Level& level, const Object* deck) {
    engine::Animator* animator = deck ? mover(deck) : nullptr;
    const auto* collider = deck ? deck->get<engine::Collider>() : nullptr;
    if (!animator || !collider || !deck->parent()) return;
    const Object& moved = animator->object();
    const std::string track_path = path_from(moved, *deck);
    const Box at_rest = world_box(*collider);
    const Vec3 rest = deck->transform().position();
    const glm::mat4 frame = deck->parent()->transform().world_matrix();
    for (const auto& state : animator->controller().states) {
        if (state.clip < 0) continue;
        const auto& clip = animator->controller().clips[static_cast<std::size_t>(state.clip)];
        for (const auto& track : clip.tracks) {
            if (track.property != engine::ClipTrack::Property::Position || track.path != track_path) continue;
            for (float t = 0.0f; t <= clip.length + 1e-4f; t += 0.02f) {
                const Vec3 at(frame * glm::vec4(Vec3(track.sample(t)), 1.0f));
                const Vec3 shift = at - rest;
                const Box rider{{at_rest.lo.x + shift.x, at_rest.hi.y + shift.y, 0.0f},
                                {at_rest.hi.x + shift.x, at_rest.hi.y + shift.y + k_bear_height, 0.0f},
                                deck};
                for (const Box& solid : level.solids) {
                    if (under(*solid.object, &moved) || !overlap(rider, solid)) continue;
                    level.fault(*deck, "a rider on its way in \"" + clip.name + "\" at " + number(t) +
                                           " s passes through " + solid.object->path());
                    return;
                }
            }
        }
    }
}

void check_carriers(Level& level) {
    std::vector<const Object*> decks;
    for (const Object* o : holders<game::LIFT>(level.scene)) {
        const auto* lift = o->get<game::LIFT>();
        for (const Object* deck : {lift->lift1.get(), lift->lift2.get()})
            if (deck && deck->active_in_hierarchy()) decks.push_back(deck);
    }
    // Both rugs, the one shown at the other end too: either may be ridden.
    for (const Object* o : holders<game::parent_fly1>(level.scene)) {
        const auto* rugs = o->get<game::parent_fly1>();
        decks.push_back(rugs->fly.get());
        decks.push_back(rugs->fly2.get());
    }
    for (const Object* deck : decks) {
        check_carrier(level, deck);
        check_carrier_path(level, deck);
    }
}

std::vector<std::string> check_level(test::Harness& h) {
    const engine::Scene& scene = h.scene();
    const auto* motor = h.object("Player").get<game::ThirdPersonCharacter>();
    Level level{scene, highest_jump(*motor, *engine::physics_world(h.scene())), solids(scene), {}};
    check_edges(level);
    check_stations(level);
    check_reach(level);
    check_carriers(level);
    return level.problems;
}

std::string level_name(int n) { return std::string(n < 10 ? "LVL_0" : "LVL_") + std::to_string(n); }

std::string shipped_text(const std::string& level) {
    std::ifstream in(test::asset_dir() / "scenes" / (level + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// ---- the shipped levels -------------------------------------------------

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, IsFairToAPlayerOffTheReplaysPath) {
    test::Harness h;
    h.load(level_name(GetParam()));
    h.frames(1);
    const auto problems = check_level(h);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, 19),
                         [](const auto& info) { return level_name(info.param); });

// The jump the walls are built against is the bear's real one: a ground jump,
// then the air jump at its top, in a level's own physics.
TEST(HighestJump, IsWhatTheMotorReachesAndNoMore) {
    test::Harness h;
    h.load("LVL_01");
    h.seconds(0.5f);
    engine::Object& bear = h.object("Player");
    const float model = highest_jump(*bear.get<game::ThirdPersonCharacter>(), *engine::physics_world(h.scene()));
    const float ground = bear.transform().position().y;
    auto* control = bear.get<game::ThirdPersonUserControl>();
    const auto* body = bear.get<engine::Rigidbody>();
    control->lompat();
    h.frames(3);
    float top = ground;
    bool air_jump_made = false;
    for (int i = 0; i < 400; ++i) {
        if (!air_jump_made && body->velocity().y <= 0.0f) {
            control->lompat();
            air_jump_made = true;
        }
        h.frames(1);
        top = std::max(top, bear.transform().position().y);
    }
    ASSERT_TRUE(air_jump_made);
    EXPECT_LE(top - ground, model);
    EXPECT_GT(top - ground, model - 1.0f);
}

// The walls and the kill floor as a player meets them, in every level: the
// bear running at either edge and jumping whenever the jump control lets it
// (the air jump at the top of the ground jump) stays in; one that falls below
// the level dies as in a pit, and the level starts again.
class LevelEdges : public ::testing::TestWithParam<int> {};

TEST_P(LevelEdges, NoJumpLeavesTheLevelAndAFallOutOfItKills) {
    for (const float toward : {-1.0f, 1.0f}) {
        SCOPED_TRACE(toward < 0.0f ? "at the left edge" : "at the right edge");
        test::Harness h;
        h.load(level_name(GetParam()));
        h.frames(1);
        const Level level{h.scene(), 0.0f, solids(h.scene()), {}};
        const float edge = toward < 0.0f ? level.left_edge().hi.x : level.right_edge().lo.x;
        const float start_x = edge - toward * 2.0f;
        engine::RaycastHit ground;
        ASSERT_TRUE(engine::physics_world(h.scene())->raycast({start_x, 30.0f, 0.0f}, -engine::k_up, 100.0f, ground));
        engine::Object& bear = h.object("Player");
        test::move_bear(h, ground.point + Vec3{0.0f, 0.05f, 0.0f});
        h.seconds(0.5f);
        h.object("Canvas/Joystick").get<engine::Joystick>()->set_direction({toward, 0.0f});
        auto* control = bear.get<game::ThirdPersonUserControl>();
        const auto* body = bear.get<engine::Rigidbody>();
        float top = 0.0f;
        for (int frame = 0; frame < 720; ++frame) {
            if (body->velocity().y <= 0.0f) control->lompat();
            h.frames(1);
            top = std::max(top, bear.transform().position().y);
        }
        const float x = bear.transform().position().x;
        EXPECT_TRUE(toward < 0.0f ? x > edge : x < edge) << "the bear is out at x = " << x;
        EXPECT_TRUE(bear.active_in_hierarchy()) << "killed at the edge";
        EXPECT_GT(top, ground.point.y + 30.0f) << "never jumped as high as it can";

        // Under the ground, as a fall out of the level would be.
        const float lowest = std::min_element(level.solids.begin(), level.solids.end(), [](const Box& a, const Box& b) {
                                 return a.lo.y < b.lo.y;
                             })->lo.y;
        test::move_bear(h, {start_x, lowest - 2.5f, 0.0f});
        for (int frame = 0; frame < 120 && h.active("Player"); ++frame) h.frames(1);
        EXPECT_FALSE(h.active("Player")) << "still falling";
        EXPECT_TRUE(h.active("Bear_RAGDOLL"));
        h.seconds(1.5f);
        EXPECT_TRUE(h.active("Player")) << "the level did not restart";
        EXPECT_GT(h.object("Player").transform().position().y, -1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelEdges, ::testing::Range(1, 19),
                         [](const auto& info) { return level_name(info.param); });

// ---- broken copies: each rule seen failing --------------------------------

Json& object_named(Json& scene, const std::string& name) {
    for (auto& o : scene["objects"])
        if (o.value("name", "") == name) return o;
    ADD_FAILURE() << "no object " << name;
    return scene;
}

Json& legend(Json& scene, const std::string& key) { return object_named(scene, "Level")["grid"]["legend"][key]; }

void drop_object(Json& scene, const std::string& name) {
    auto& objects = scene["objects"];
    objects.erase(
        std::remove_if(objects.begin(), objects.end(), [&](const Json& o) { return o.value("name", "") == name; }),
        objects.end());
}

struct Broken {
    const char* what;
    const char* level;
    std::function<void(Json&)> edit;
    const char* names; // the object or rule the report must name
};

void PrintTo(const Broken& b, std::ostream* out) { *out << b.what; }

class BrokenCopy : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenCopy, IsReportedByLevelAndObject) {
    Json scene = Json::parse(shipped_text(GetParam().level));
    GetParam().edit(scene);
    test::Harness h;
    h.load_text(scene.dump(), GetParam().level);
    h.frames(1);
    const std::string report = joined(check_level(h));
    EXPECT_NE(report.find(std::string(GetParam().level) + ": " + GetParam().names), std::string::npos) << report;
}

const Json k_one_way_lift = Json::parse(R"({
    "parameters": [{"name": "LIFT_RUN", "kind": "trigger"}, {"name": "go_back", "kind": "bool"}],
    "clips": {"down": {"tracks": [{"property": "position", "keys": [[0, [0, 0, 0]]]}]},
              "up": {"length": 4, "loop": false, "tracks": [{"property": "position", "keys": [[0, [0, 0, 0]], [4, [0, 5, 0]]]}]}},
    "states": [{"name": "Down", "clip": "down"}, {"name": "Up", "clip": "up"}],
    "transitions": [{"from": "Down", "to": "Up", "conditions": [{"param": "LIFT_RUN", "op": "trigger"}]}]})");

INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenCopy,
    ::testing::Values(
        Broken{"a left wall a jump clears", "LVL_03",
               [](Json& s) {
                   legend(s, "|")["position"] = {0, 3.5, 0};
                   legend(s, "|")["scale"] = {1, 7, 4};
               },
               "Level/Wall left"},
        Broken{"a right wall a jump clears", "LVL_12",
               [](Json& s) {
                   legend(s, "R")["position"] = {0, 5.5, 0};
                   legend(s, "R")["scale"] = {1, 11, 4};
               },
               "Level/Wall right"},
        Broken{"no kill floor", "LVL_01", [](Json& s) { drop_object(s, "Kill floor"); }, "no kill floor"},
        Broken{"a kill floor short of the right edge", "LVL_09",
               [](Json& s) { object_named(s, "Kill floor")["scale"][0] = 40; }, "no kill floor"},
        Broken{"a station past the next checkpoint", "LVL_07",
               [](Json& s) {
                   object_named(s, "Ninja")["set"]["POS1"]["object"]["position"] = {160, 0, 0};
               },
               "Ninja/POS1: station 1"},
        Broken{"a station behind its checkpoint", "LVL_18",
               [](Json& s) {
                   object_named(s, "Ninja")["set"]["POS4"]["object"]["position"] = {200, 0, 0};
               },
               "Ninja/POS4: station 4"},
        Broken{"a chest out of reach", "LVL_03",
               [](Json& s) {
                   object_named(s, "ITEM_box1")["position"] = {77, 60, 0};
               },
               "ITEM_box1: at y = 60"},
        Broken{"a checkpoint out of reach", "LVL_06",
               [](Json& s) { object_named(s, "checkpoint_03")["position"][1] = 45; }, "checkpoint_03: at y = 45"},
        Broken{"a medic kit out of reach", "LVL_02", [](Json& s) { object_named(s, "MedicKit")["position"][1] = 50; },
               "MedicKit: at y = 50"},
        Broken{"a rug going down through the wall beside it", "LVL_10",
               [](Json& s) {
                   Json& ledge = object_named(s, "Grab ledge");
                   ledge["position"] = {54.4, 0, 0};
                   ledge["set"].erase("Wall");
               },
               "Rugs/Rug2/Carpet: a rider on its way in \"flying\""},
        Broken{"a lift rising into a ledge above it", "LVL_03",
               [](Json& s) {
                   s["objects"].push_back(Json::parse(R"({"name": "Lid", "position": [52.5, 4, 0], "scale": [2, 0.5, 4],
                                                          "components": [{"type": "BoxCollider"}]})"));
               },
               "Lifts/Lift1: a rider on its way in \"up\""},
        Broken{"a lift that only goes up", "LVL_09",
               [](Json& s) {
                   object_named(s, "Lifts")["set"]["Lift1"] = {{"Animator", {{"controller", k_one_way_lift}}}};
               },
               "Lifts/Lift1: once in state \"Up\""}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace
