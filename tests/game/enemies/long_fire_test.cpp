/*
 * Lets guns and drones fire for ten simulated minutes and compares a census after the first minute
 * with one at the end. Bullets that were never removed would show as growing counts of objects,
 * bodies or heap bytes.
 */
#include "engine/physics/physics_world.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <string>

namespace {

// Counts the object itself and its whole subtree, so a childless object gives 1.
std::size_t count_objects(const engine::Object& o) {
    std::size_t n = 1;
    for (const auto& c : o.children()) n += count_objects(*c);
    return n;
}

struct Census {
    std::size_t objects = 0;
    std::size_t bodies = 0;
    std::size_t heap = 0;
};

Census census(test::Harness& h) {
    Census c;
    for (const auto& r : h.scene().roots()) c.objects += count_objects(*r);
    c.bodies = engine::physics_world(h.scene())->body_count();
    // Bytes now handed out by malloc in the whole process, as glibc reports them.
    c.heap = mallinfo2().uordblks;
    return c;
}

// Three guns shooting past the bear, who stands in all their zones, and two
// drones shooting at the floor.
std::string firing_range() {
    std::string objects;
    // For x = -12 the gun is "Gun12", its zone lies at -12 + 12 = 0 around the bear, and it aims
    // at x = -42, away from him.
    for (const int x : {-12, -18, -24}) {
        objects += R"({"name": "Gun)" + std::to_string(-x) + R"(", "prefab": "gun", "position": [)" +
                   std::to_string(x) + R"(, 1.2, 0], "set": {
            "aim": {"object": {"position": [-30, 0, 0]}},
            "zone": {"object": {"position": [)" +
                   std::to_string(-x) + R"(, 0, 0]}}}},)";
    }
    objects += R"({"name": "Drone1", "prefab": "drone", "position": [12, 4, 0]},
                  {"name": "Drone2", "prefab": "drone", "position": [20, 4, 0]})";
    return test::level_fixture(objects);
}

TEST(LongFire, TenMinutesOfGunAndDroneFireKeepObjectsBodiesAndMemoryFlat) {
    test::Harness h;
    h.load_text(firing_range());
    h.seconds(60.0f);
    const Census early = census(h);
    h.seconds(540.0f);
    const Census late = census(h);
    // One "start" for each gun: the bear never left and re-entered a zone.
    EXPECT_EQ(h.log().count("start"), 3);
    EXPECT_GT(early.objects, count_objects(h.object("Gun12")));
    // Bullets in flight vary by one or two with where the shots stand.
    EXPECT_NEAR(static_cast<double>(late.objects), static_cast<double>(early.objects), 2.0);
    EXPECT_NEAR(static_cast<double>(late.bodies), static_cast<double>(early.bodies), 2.0);
    // Added rather than subtracted, because the unsigned difference would wrap if the heap shrank.
    EXPECT_LT(late.heap, early.heap + 64 * 1024);
}

} // namespace
