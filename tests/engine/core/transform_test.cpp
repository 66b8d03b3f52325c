#include "engine/core/transform.hpp"

#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Transform, AxesDirectionsAndParents) {
    test::Harness h;
    h.load_text(R"({"objects":[{"name":"p","position":[1,0,0],"rotation":[0,90,0],"scale":2,
                                "children":[{"name":"c","position":[0,0,1]}]}]})");
    engine::Transform& p = h.object("p").transform();
    engine::Transform& c = h.object("p/c").transform();
    EXPECT_TRUE(engine::nearly_equal(p.forward(), {1, 0, 0}));
    EXPECT_TRUE(engine::nearly_equal(p.right(), {0, 0, -1}));
    // Child one local unit ahead of a parent scaled by 2.
    EXPECT_TRUE(engine::nearly_equal(c.position(), {3, 0, 0}));
    EXPECT_TRUE(engine::nearly_equal(p.inverse_transform_direction({1, 0, 0}), {0, 0, 1}));
    c.set_position({1, 0, 0});
    EXPECT_TRUE(engine::nearly_equal(c.local_position(), {0, 0, 0}));
    p.look_at({1, 0, 5});
    EXPECT_TRUE(engine::nearly_equal(p.forward(), {0, 0, 1}));
    p.rotate_local({0, 90, 0});
    EXPECT_TRUE(engine::nearly_equal(p.forward(), {1, 0, 0}));
}

bool near(const engine::Vec3& a, const engine::Vec3& b) { return glm::length(a - b) < 1e-4f; }

// Carriers are turned and scaled in the scenes; a rider taken on and let go
// must stay where it was, and ride along rigidly in between.
TEST(Transform, ParentingKeepsTheWorldPlaceUnderTurnedAndScaledParents) {
    struct Case {
        const char* name;
        const char* parent;
    };
    const Case cases[] = {
        {"plain", R"("position":[4,1,0])"},
        {"turned", R"("position":[4,1,0],"rotation":[0,0,30])"},
        {"turned and scaled", R"("position":[-3,2,1],"rotation":[0,90,0],"scale":2.5)"},
        {"stretched", R"("position":[0,5,0],"rotation":[0,45,0],"scale":[1,3,1])"},
    };
    for (const Case& c : cases) {
        test::Harness h;
        h.load_text(std::string(R"({"objects":[{"name":"carrier",)") + c.parent +
                    R"(},{"name":"bear","position":[5,2,0],"rotation":[0,90,0]}]})");
        engine::Object& carrier = h.object("carrier");
        engine::Object& bear = h.object("bear");
        const engine::Vec3 place = bear.transform().position();
        const engine::Quat turn = bear.transform().rotation();

        bear.set_parent(&carrier);
        EXPECT_TRUE(near(bear.transform().position(), place)) << c.name;
        EXPECT_LT(glm::angle(glm::inverse(turn) * bear.transform().rotation()), 1e-3f) << c.name;
        EXPECT_TRUE(near(bear.transform().lossy_scale(), engine::Vec3(1.0f))) << c.name;

        // Where the bear sits on the carrier is kept as the carrier moves and turns.
        const engine::Vec3 on_carrier = carrier.transform().inverse_transform_point(place);
        carrier.transform().set_position(carrier.transform().position() + engine::Vec3(2, 3, 0));
        carrier.transform().rotate_about_own_axis({0, 1, 0}, 20);
        const engine::Vec3 carried = carrier.transform().transform_point(on_carrier);
        EXPECT_TRUE(near(bear.transform().position(), carried)) << c.name;

        const engine::Quat ridden = bear.transform().rotation();
        bear.set_parent(nullptr);
        EXPECT_EQ(bear.parent(), nullptr) << c.name;
        EXPECT_TRUE(near(bear.transform().position(), carried)) << c.name;
        EXPECT_LT(glm::angle(glm::inverse(ridden) * bear.transform().rotation()), 1e-3f) << c.name;
        EXPECT_TRUE(near(bear.transform().lossy_scale(), engine::Vec3(1.0f))) << c.name;
    }
}

// What bodies following an object rely on: any change up the chain, or a new
// parent, gives a value never seen before; nothing else changes it.
TEST(Transform, RevisionChangesWithTheChainAndNewParents) {
    test::Harness h;
    h.load_text(R"({"objects":[{"name":"a","children":[{"name":"b","children":[{"name":"c"}]}]},
                               {"name":"p","position":[1,0,0]},{"name":"q","position":[2,0,0]}]})");
    const engine::Transform& a = h.object("a").transform();
    const engine::Transform& c = h.object("a/b/c").transform();
    std::set<unsigned long long> seen{c.revision()};
    auto fresh = [&] { return seen.insert(c.revision()).second; };

    h.object("a").transform().set_local_position({1, 0, 0});
    EXPECT_TRUE(fresh()) << "grandparent moved";
    EXPECT_FALSE(fresh()) << "read again without a change";
    h.object("a/b").transform().set_local_scale({2, 2, 2});
    EXPECT_TRUE(fresh()) << "parent scaled";
    const auto a_before = a.revision();
    h.object("a/b/c").transform().set_local_rotation(engine::from_euler({0, 30, 0}));
    EXPECT_TRUE(fresh()) << "itself rotated";
    EXPECT_EQ(a.revision(), a_before) << "a child's change leaves its ancestors alone";

    // p has changed once more than q: a count of changes up the chain would
    // give the same value under both.
    engine::Object& c_object = h.object("a/b/c");
    h.object("p").transform().set_local_position({1, 1, 0});
    c_object.set_parent(&h.object("p"), false);
    EXPECT_TRUE(fresh()) << "new parent";
    c_object.set_parent(&h.object("q"), false);
    EXPECT_TRUE(fresh()) << "another parent with fewer changes";
}

// The physics world visits only what it hears of: every change up the chain
// (a new parent included) must be heard, once until the revision is read.
TEST(Transform, WatcherHearsTheFirstChangeAfterEachRead) {
    struct Counter final : engine::TransformWatcher {
        int heard = 0;
        void transform_moved(engine::Object&) override { ++heard; }
    } watcher;
    test::Harness h;
    h.load_text(R"({"objects":[{"name":"a","children":[{"name":"b","children":[{"name":"c"}]}]},{"name":"p"}]})");
    engine::Transform& c = h.object("a/b/c").transform();
    c.revision();
    c.set_watcher(&watcher);
    auto heard_since = [&, last = 0]() mutable {
        const int n = watcher.heard - last;
        last = watcher.heard;
        c.revision();
        return n;
    };

    h.object("a").transform().set_local_position({1, 0, 0});
    h.object("a/b").transform().set_local_scale({2, 2, 2});
    EXPECT_EQ(heard_since(), 1) << "two changes up the chain before a read";
    EXPECT_EQ(heard_since(), 0) << "nothing changed";
    c.set_local_rotation(engine::from_euler({0, 30, 0}));
    EXPECT_EQ(heard_since(), 1) << "itself rotated";
    h.object("a").transform().set_local_position({2, 0, 0});
    h.object("a").transform().revision();
    h.object("a").transform().set_local_position({3, 0, 0});
    EXPECT_EQ(heard_since(), 1) << "grandparent moved twice, read by someone else between";
    h.object("a/b/c").set_parent(&h.object("p"), false);
    EXPECT_EQ(heard_since(), 1) << "new parent";
    c.set_watcher(nullptr);
    c.set_local_position({0, 1, 0});
    EXPECT_EQ(heard_since(), 0) << "no longer watched";
}

} // namespace
