/*
 * Checks that a ComponentRef follows the life of its target: it reads as null once the target's
 * object is gone, even if another object takes over the same address. It also checks that a ref
 * knows the name of the field it belongs to, whether it was filled by the loader or stands in a
 * component fresh from the registry.
 */
#include "engine/core/component_ref.hpp"

#include "engine/core/scene.hpp"
#include "engine/scene/registry.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

namespace {

struct Marker final : engine::Component {};

struct Holder final : engine::Component {
    engine::ComponentRef<Marker> marker;
    std::vector<engine::ComponentRef<Marker>> markers;
};

void register_types(engine::Registry& registry) {
    registry.add<Marker>("Marker");
    registry.add<Holder>("Holder").field("marker", &Holder::marker).field("markers", &Holder::markers);
}

constexpr const char* k_scene = R"({"objects": [
    {"name": "Holder", "components": [{"type": "Holder", "marker": "/Target", "markers": ["/Target", "/Other"]}]},
    {"name": "Target", "components": [{"type": "Marker"}]},
    {"name": "Other", "components": [{"type": "Marker"}]}]})";

TEST(ComponentRef, SetByTheLoaderReadsAsNullOnceItsOwnerIsFreed) {
    test::Harness h;
    register_types(h.engine().registry());
    h.load_text(k_scene);
    const Holder& holder = *h.object("Holder").get<Holder>();
    engine::Object& target = h.object("Target");
    ASSERT_EQ(holder.marker.get(), target.get<Marker>());
    engine::ComponentRef<engine::Transform> place;
    place = &target.transform();
    ASSERT_EQ(&place->object(), &target);

    // The refs are read again only after a frame has run, so the destroyed object is gone by then.
    // The list keeps both items; only the first one turns null.
    h.scene().destroy(target);
    h.frames(1);
    EXPECT_FALSE(holder.marker);
    EXPECT_EQ(holder.marker.get(), nullptr);
    EXPECT_FALSE(holder.markers[0]);
    EXPECT_EQ(holder.markers[1].get(), h.object("Other").get<Marker>());
    EXPECT_FALSE(place);
}

TEST(ComponentRef, AComponentOfAnotherObjectBuiltAtTheSameAddressIsNotItsTarget) {
    test::Harness h;
    h.load_text(R"({"objects": []})");
    // Building both objects in the same storage makes the addresses equal by design instead of by
    // luck of the allocator. It also means the destructors have to be called by hand.
    alignas(engine::Object) unsigned char storage[sizeof(engine::Object)];
    auto* first = new (storage) engine::Object(h.scene(), "First");
    engine::ComponentRef<Marker> ref;
    ref = &first->add<Marker>();
    first->~Object();
    auto* second = new (storage) engine::Object(h.scene(), "Second");
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_EQ(ref.get(), nullptr);
    Marker& fresh = second->add<Marker>();
    ref = &fresh;
    EXPECT_EQ(ref.get(), &fresh);
    second->~Object();
}

TEST(ComponentRef, KnowsItsFieldNameFromTheStartAndListItemsKnowTheirList) {
    test::Harness h;
    register_types(h.engine().registry());
    h.load_text(k_scene);
    const Holder& loaded = *h.object("Holder").get<Holder>();
    ASSERT_EQ(loaded.markers.size(), 2u);
    for (const auto& item : loaded.markers) EXPECT_EQ(item.name(), "markers");

    // Created directly through the registry, with no scene data, so the name cannot come from
    // loading.
    const std::unique_ptr<engine::Component> made = h.engine().registry().find("Holder")->create();
    auto& made_holder = static_cast<Holder&>(*made);
    EXPECT_EQ(made_holder.marker.name(), "marker");
    made_holder.marker = &h.scene().create_object("Target").add<Marker>();
    EXPECT_EQ(made_holder.marker.name(), "marker");
    EXPECT_TRUE(made_holder.marker);
    // Neither setting nor clearing the target may touch the name.
    made_holder.marker = nullptr;
    EXPECT_EQ(made_holder.marker.name(), "marker");
}

} // namespace
