/*
 * Checks that the scene's validation notices when its bookkeeping is damaged, one rule at a time.
 * Each case pairs a piece of damage with the text of the rule it breaks; the parameterised test
 * builds a scene, shows that it validates while intact, then applies the damage in a death test
 * and expects the process to stop with that text. The damage goes through a helper that reaches
 * private members of the scene, its objects and the physics world.
 */
#include "engine/core/scene.hpp"

#include "engine/core/script.hpp"
#include "engine/physics/physics_world_impl.hpp"
#include "engine/scene/registry.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Breaks one rule of the engine's bookkeeping, as a fault in the engine would.
struct InvariantTamper {
    // The caller becomes the owner of the object and has to keep it alive, so that the scene is
    // left with records of something outside its tree.
    static std::unique_ptr<Object> detach(Scene& scene, Object& o) { return scene.detach(o); }
    // Changes the child's side alone; the object that held it still lists it, so the two disagree.
    static void point_parent_at(Object& child, Object& other) { child.m_parent = &other; }
    // Sets the flag and does nothing else, so the object's physics entry is still there to be
    // found.
    static void mark_destroyed(Object& o) { o.m_destroyed = true; }
    static std::vector<Script*>& all_scripts(Scene& scene) { return scene.m_script_lists[k_all_scripts]; }
    static PhysicsWorld::Impl& physics(Scene& scene) { return *physics_world(scene)->m_impl; }
    // Looks the entry up in the key's own scene and dereferences the result, so the component must
    // already have an entry.
    static PhysicsWorld::Impl::Entry& entry(Component* key) { return *physics(key->scene()).find(key); }
};

} // namespace engine

namespace {

using engine::InvariantTamper;

class Waiter final : public engine::Script {
public:
    // The 100 s wait keeps the routine running throughout the test, which gives validation a
    // running routine whose owner can be lost.
    void start() override { start_routine(wait()); }

private:
    engine::Routine wait() { co_await engine::WaitSeconds{100.0f}; }
};

class Idle final : public engine::Script {};

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The rule is matched as a regular expression against the process's error output, so special
// characters in it would act as a pattern.
struct BrokenRule {
    std::string name;
    std::function<void(test::Harness&)> arrange;
    std::string rule;
};

// "holder/child" (a waiting routine), "idle" (a script), "asleep" (a script on
// a hidden object, not woken), "box" and "body" (a collider and a body).
constexpr const char* k_scene = R"({"objects":[
    {"name":"holder","children":[{"name":"child","components":[{"type":"Waiter"}]}]},
    {"name":"idle","components":[{"type":"Idle"}]},
    {"name":"asleep","active":false,"components":[{"type":"Idle"}]},
    {"name":"box","components":[{"type":"BoxCollider"}]},
    {"name":"body","position":[5,0,0],"components":[{"type":"BoxCollider"},{"type":"Rigidbody"}]}]})";

class SceneValidate : public ::testing::TestWithParam<BrokenRule> {};

TEST_P(SceneValidate, StopsAtTheRuleBroken) {
#if !defined(BEARBLADE_ASSERTS)
    GTEST_SKIP() << "invariants are checked only where BEARBLADE_ASSERTS is on";
#endif
    // In this style the child process runs the test again from its beginning, so the harness and
    // scene are built afresh there before the damage.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::Harness h;
    h.registry().add<Waiter>("Waiter");
    h.registry().add<Idle>("Idle");
    h.load_text(k_scene);
    // Scripts start in the first frame, which sets the waiting routine going; the second brings
    // the first fixed step.
    h.frames(2);
    // The intact scene must pass first, or a death below would say nothing about the damage.
    h.scene().validate();
    // The damage is done inside the statement, so it stays in the child process and this one tears
    // down an undamaged harness.
    EXPECT_DEATH(
        {
            GetParam().arrange(h);
            h.scene().validate();
        },
        "Invariant broken: " + GetParam().rule);
}

// Held out of the tree for the rest of the process, as a lost object would be.
std::vector<std::unique_ptr<engine::Object>>& lost() {
    static std::vector<std::unique_ptr<engine::Object>> objects;
    return objects;
}

// One piece of damage can touch several rules: detaching "holder" strands a script as well as a
// routine's owner. The expected text therefore also depends on which rule validation reaches
// first.
INSTANTIATE_TEST_SUITE_P(
    EachRule, SceneValidate,
    ::testing::Values(
        BrokenRule{
            "ParentAndChildDisagree",
            [](test::Harness& h) { InvariantTamper::point_parent_at(h.object("holder/child"), h.object("idle")); },
            "a child's parent is the object that holds it"},
        BrokenRule{"RoutineOwnerGone",
                   [](test::Harness& h) { lost().push_back(InvariantTamper::detach(h.scene(), h.object("holder"))); },
                   "every running routine's owner is alive"},
        BrokenRule{"WaitingScriptsObjectGone",
                   [](test::Harness& h) { lost().push_back(InvariantTamper::detach(h.scene(), h.object("asleep"))); },
                   "every script waiting to wake belongs to a live object"},
        BrokenRule{"ScriptsObjectGone",
                   [](test::Harness& h) { lost().push_back(InvariantTamper::detach(h.scene(), h.object("idle"))); },
                   "every registered script belongs to a live object"},
        BrokenRule{"ScriptsOutOfPlace",
                   [](test::Harness& h) {
                       // Both scripts stay registered and only their places are wrong. The swap
                       // needs two different scripts, which "child" and "idle" provide.
                       auto& scripts = InvariantTamper::all_scripts(h.scene());
                       std::swap(scripts.front(), scripts.back());
                   },
                   "every script on a pass's list is registered and knows its place there"},
        BrokenRule{"PhysicsEntryNotIndexed",
                   [](test::Harness& h) {
                       // Drops the lookup by component but leaves the entry itself in the list.
                       InvariantTamper::physics(h.scene()).by_component.erase(
                           InvariantTamper::entry(h.object("box").get<engine::BoxCollider>()).key());
                   },
                   "every physics entry is indexed by its component once"},
        BrokenRule{"PhysicsEntriesOutOfOrder",
                   [](test::Harness& h) {
                       // The entries keep their contents and only their order changes; "box" and
                       // "body" supply the two that are needed.
                       auto& entries = InvariantTamper::physics(h.scene()).entries;
                       std::swap(entries.front(), entries.back());
                   },
                   "physics entries stay in id order"},
        BrokenRule{"PhysicsEntryForAnUnregisteredCollider",
                   [](test::Harness& h) {
                       // The reverse of the index case: the entry and its index stay, while the
                       // collider is struck from the registered list.
                       std::erase(InvariantTamper::physics(h.scene()).registered,
                                  InvariantTamper::entry(h.object("box").get<engine::BoxCollider>()).key());
                   },
                   "every physics entry stands for a registered collider or body"},
        BrokenRule{"BodyEntryWithAnotherObjectsCollider",
                   [](test::Harness& h) {
                       // The body's entry is looked up by its Rigidbody, then given a collider
                       // that sits on another object.
                       InvariantTamper::entry(h.object("body").get<engine::Rigidbody>()).collider =
                           h.object("box").get<engine::BoxCollider>();
                   },
                   "a body's physics entry has its collider on the body's object"},
        BrokenRule{"PhysicsEntryOfADestroyedObject",
                   [](test::Harness& h) { InvariantTamper::mark_destroyed(h.object("box")); },
                   "every physics entry's object is alive"}),
    [](const auto& info) { return info.param.name; });

} // namespace
