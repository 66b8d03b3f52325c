/*
 * Checks that a reference to a scene object follows that object's life and not its address: it
 * reads as null once the object is destroyed, and stays null when another object is built in the
 * same bytes. Objects are made in a harness's scene, and a registered component shows that a
 * reference held as a field keeps its name.
 */
#include "engine/core/object_ref.hpp"

#include "engine/core/scene.hpp"
#include "engine/scene/registry.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace {

struct Holder final : engine::Component {
    engine::ObjectRef target;
};

TEST(ObjectRef, ReadsAsNullOnceItsTargetIsFreed) {
    test::Harness h;
    h.load_text(R"({"objects": []})");
    engine::Object& target = h.scene().create_object("Target");
    engine::ObjectRef ref;
    EXPECT_FALSE(ref);
    ref = &target;
    ASSERT_EQ(ref.get(), &target);
    EXPECT_EQ(&ref->transform(), &target.transform());
    h.scene().destroy(target);
    // The object outlives the destroy call until the frame is run, so one passes before the
    // reference is read again.
    h.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
}

// A harness kept until exit, as the fuzz targets keep their engine, goes
// after every static made since; its objects must still be able to go. The
// sanitizer build sees the fault; a fresh process keeps the order.
TEST(ObjectRefDeathTest, ObjectsHeldUntilExitGoCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static test::Harness held;
            held.load_text(R"({"objects": [{"name": "Kept"}]})");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ObjectRef, AnotherObjectBuiltAtTheSameAddressIsNotItsTarget) {
    test::Harness h;
    h.load_text(R"({"objects": []})");
    // Placement new into one buffer gives both objects the same address. Nothing else ends their
    // lives, so each destructor is called by hand while the scene still exists.
    alignas(engine::Object) unsigned char storage[sizeof(engine::Object)];
    auto* first = new (storage) engine::Object(h.scene(), "First");
    engine::ObjectRef ref;
    ref = first;
    first->~Object();
    auto* second = new (storage) engine::Object(h.scene(), "Second");
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_EQ(ref.get(), nullptr);
    ref = second;
    EXPECT_EQ(ref.get(), second);
    second->~Object();
}

TEST(ObjectRef, KnowsItsFieldNameFromTheStartAndKeepsItWhenRetargeted) {
    test::Harness h;
    h.load_text(R"({"objects": []})");
    engine::Registry registry;
    registry.add<Holder>("Holder").field("target", &Holder::target);
    // Holder gives its reference no name, so the one checked next has to come from the field's
    // registration.
    const std::unique_ptr<engine::Component> made = registry.find("Holder")->create();
    auto& holder = static_cast<Holder&>(*made);
    EXPECT_EQ(holder.target.name(), "target");
    holder.target = &h.scene().create_object("Target");
    EXPECT_EQ(holder.target.name(), "target");
    EXPECT_TRUE(holder.target);
}

} // namespace
