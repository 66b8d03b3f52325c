#include "game/enemies/enemy_script.hpp"

#include "engine/physics/colliders.hpp"
#include "engine/ui/joystick.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace {

// Level 6 as the player meets it: the bear walks up to the ninja's first
// station, strikes it down with the sword between its swings, and walks on
// past the station it guarded.
TEST(NinjaScenario, TheBearCutsTheNinjaDownAndWalksPastItsStation) {
    test::Harness h;
    h.load("LVL_06");
    h.frames(2);
    // The bear's sword hit volume, held out in front and shown only for a stroke.
    engine::Object& sword = h.scene().create_object("Sword", &h.object("Player"));
    sword.set_tag("sword");
    sword.transform().set_local_position({0, 1, 0.8f});
    sword.add<engine::BoxCollider>().is_trigger = true;
    sword.set_active(false);

    auto& joystick = *h.object("Canvas/Joystick").get<engine::Joystick>();
    const float station = h.object("Ninja/POS1").transform().position().x;
    auto& ninja = *h.object("Ninja/ninja").get<game::enemy_script>();
    ASSERT_GT(station, h.object("Player").transform().position().x + 1.5f);

    // Walk up to within a sword's reach.
    joystick.set_direction({1, 0});
    for (int f = 0; f < 600 && h.object("Player").transform().position().x < station - 1.4f; ++f) h.frames(1);
    joystick.set_direction({0, 0});
    h.seconds(1.2f); // the swing it started as the bear came near is over
    for (int stroke = 0; stroke < 5; ++stroke) {
        sword.set_active(true);
        h.frames(3);
        sword.set_active(false);
        h.frames(3);
    }
    EXPECT_EQ(ninja.lives(), 0);
    EXPECT_TRUE(h.active("Ninja/ninja_ragdool"));
    EXPECT_EQ(game::enemy_script::pos_enemy_int, 2);
    EXPECT_GT(h.object("Ninja/ninja").transform().position().x, station + 10.0f);

    joystick.set_direction({1, 0});
    h.seconds(1.5f);
    EXPECT_GT(h.object("Player").transform().position().x, station + 2.0f);
    EXPECT_TRUE(h.active("Player"));
    h.seconds(1.0f);
    EXPECT_EQ(ninja.lives(), 5);
    EXPECT_FALSE(h.active("Ninja/ninja_ragdool"));
}

} // namespace
