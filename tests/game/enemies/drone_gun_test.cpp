/*
 * Plays drones, guns and single bullets in small levels written as text, and checks when they
 * fire, what they hit and when they vanish. Each case loads its level into a new harness, moves
 * the sword, the bear or the shot, and runs frames so that scripts and physics respond. Results
 * come from the root objects still alive, active flags, the log, and statics of the game such as
 * Health_int and update_coins_drone. Timed checks stand shortly before and after the expected
 * moment, so changed durations in the scripts need changed waits here.
 */
#include "game/enemies/bullet_enemy.hpp"
#include "game/player/life_script.hpp"
#include "game/rewards/ChestUnlock.hpp"

#include "engine/physics/rigidbody.hpp"
#include "engine/sound/audio_source.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts roots only, so a hidden template such as "Drone/bullet", which is a child, is left out.
// Objects already marked destroyed but still in the list are skipped too.
int roots_named(test::Harness& h, const std::string& name) {
    int n = 0;
    for (const auto& r : h.scene().roots()) n += r->name() == name && !r->destroyed() ? 1 : 0;
    return n;
}

// The pointer is borrowed from the scene and is null when no live root has the name. Look it up
// again after running time, since a bullet may be gone by then.
engine::Object* first_root(test::Harness& h, const std::string& name) {
    for (const auto& r : h.scene().roots())
        if (r->name() == name && !r->destroyed()) return r.get();
    return nullptr;
}

// A broad sword volume, so the drone's patrol stays inside it.
const char* k_sword = R"({"name": "Sword", "tag": "sword", "position": [-30, 3, 0], "components": [
    {"type": "Rigidbody", "is_kinematic": true, "use_gravity": false},
    {"type": "BoxCollider", "is_trigger": true, "size": [6, 1.5, 2]}]})";

TEST(Drone, EverySwordStrokeBeforeItVanishesRaisesTheCoinFlagAgain) {
    test::Harness h;
    h.load_text(test::level_fixture(R"({"name": "Drone", "prefab": "drone", "position": [10, 3, 0]}, )" +
                                    std::string(k_sword)));
    h.frames(2);
    EXPECT_FALSE(h.active("Drone/drone/coins"));
    for (int stroke = 1; stroke <= 3; ++stroke) {
        SCOPED_TRACE(stroke);
        // The volume is 6 wide and 1.5 high, so here it covers x from 7 to 13 and y from 2.25 to
        // 3.75.
        h.object("Sword").transform().set_position({10, 3, 0});
        h.frames(3);
        EXPECT_TRUE(game::ChestUnlock::update_coins_drone);
        game::ChestUnlock::update_coins_drone = false; // the chest paid it
        // Taking the sword away ends the contact; otherwise the next stroke would not be a new
        // one.
        h.object("Sword").transform().set_position({-30, 3, 0});
        h.frames(3);
    }
    EXPECT_TRUE(h.active("Drone/drone/coins"));
    EXPECT_EQ(h.object("Drone/drone").get<engine::AudioSource>()->play_count(), 3);
    h.seconds(2.0f);
    EXPECT_FALSE(h.active("Drone/drone"));
    // Gone, it is struck no more.
    h.object("Sword").transform().set_position({10, 3, 0});
    h.frames(3);
    // The flag was cleared after the third stroke, so only a further stroke could have raised it.
    EXPECT_FALSE(game::ChestUnlock::update_coins_drone);
}

TEST(Drone, FiresEveryThreeSecondsABulletThatLastsFourTenths) {
    test::Harness h;
    h.load_text(test::level_fixture(R"({"name": "Drone", "prefab": "drone", "position": [10, 8, 0]})"));
    h.seconds(2.9f);
    EXPECT_EQ(roots_named(h, "bullet"), 0);
    // Now at 3.1 s, the bullet fired at 3 s is about 0.1 s old.
    h.seconds(0.2f);
    ASSERT_EQ(roots_named(h, "bullet"), 1);
    const engine::Object* bullet = first_root(h, "bullet");
    EXPECT_TRUE(bullet->active_in_hierarchy());
    const float y0 = bullet->transform().position().y;
    h.seconds(0.15f);
    EXPECT_LT(first_root(h, "bullet")->transform().position().y, y0 - 1.0f); // pushed out downward
    // The bullet would now be about 0.55 s old, past its 0.4 s.
    h.seconds(0.3f);
    EXPECT_EQ(roots_named(h, "bullet"), 0);
    EXPECT_FALSE(h.active("Drone/bullet")); // the template stays hidden
    h.seconds(2.6f);                        // the next one, at 6 s
    EXPECT_EQ(roots_named(h, "bullet"), 1);
}

// A gun at x = 10 aiming at the bear's side, its zone around the bear.
std::string gun_level(const std::string& extra = "") {
    // Positions under "set" are relative to the gun, so -10 from x = 10 puts both the aim and the
    // zone at x = 0.
    std::string objects = R"({"name": "Gun", "prefab": "gun", "position": [10, 1.2, 0], "set": {
        "aim": {"object": {"position": [-10, 0, 0]}},
        "zone": {"object": {"position": [-10, 0, 0]}}}})";
    if (!extra.empty()) objects += ",\n" + extra;
    return test::level_fixture(objects);
}

TEST(Gun, FiresOnlyWhileTheBearIsInItsZoneAndSaysSo) {
    test::Harness h;
    h.load_text(gun_level());
    test::move_bear(h, {-20, 0, 0});
    // Longer than the gun's two-second countdown, so the lack of a bullet is not just a wait
    // between shots.
    h.seconds(5.0f);
    EXPECT_EQ(roots_named(h, "bullet"), 0);
    EXPECT_FALSE(h.log().contains("start"));
    test::move_bear(h, {2, 0, 0});
    // Just past one countdown, so exactly one shot is due.
    h.seconds(2.1f);
    EXPECT_EQ(h.log().count("start"), 1);
    EXPECT_EQ(roots_named(h, "bullet"), 1);
    test::move_bear(h, {-20, 0, 0});
    h.frames(3);
    EXPECT_EQ(h.log().count("stop"), 1);
    h.seconds(4.0f);
    EXPECT_EQ(roots_named(h, "bullet"), 0); // the last one went at its lifetime
}

TEST(Gun, ALongFrameFiresOneBulletAndStartsTheCountdownOver) {
    test::Harness h;
    h.load_text(gun_level());
    test::move_bear(h, {2, 0, 0});
    h.frames(3);
    // Five seconds would hold two countdowns of two seconds, yet one shot is fired. The time left
    // over is dropped, and the next countdown starts at the full 2 s.
    h.engine().frame(5.0f);
    EXPECT_EQ(roots_named(h, "bullet"), 1);
    EXPECT_FLOAT_EQ(h.object("Gun/turret").get<game::bullet_enemy>()->time_to_next_shot(), 2.0f);
}

TEST(Gun, TurnsLevelWithItsBarrelOnTheTarget) {
    struct Case {
        engine::Vec3 aim; // relative to the gun
        engine::Vec3 barrel;
    };
    // Height is ignored: an aim of (10, 5, 0) still gives a level barrel along (1, 0, 0). On the
    // diagonal, (3, 0, -3) divided by its length of about 4.243 gives 0.7071 and -0.7071.
    for (const Case& c : {Case{{-10, 0, 0}, {-1, 0, 0}}, Case{{10, 5, 0}, {1, 0, 0}}, Case{{0, -3, 4}, {0, 0, 1}},
                          Case{{3, 0, -3}, {0.7071f, 0, -0.7071f}}}) {
        SCOPED_TRACE(c.aim.x + c.aim.y + c.aim.z);
        test::Harness h;
        h.load_text(gun_level());
        h.object("Gun/aim").transform().set_local_position(c.aim);
        h.frames(2);
        const engine::Transform& turret = h.object("Gun/turret").transform();
        // The barrel points along the turret's own -x axis, not along its forward axis.
        const engine::Vec3 barrel = turret.transform_direction({-1, 0, 0});
        EXPECT_NEAR(barrel.x, c.barrel.x, 1e-3f);
        EXPECT_NEAR(barrel.y, c.barrel.y, 1e-3f);
        EXPECT_NEAR(barrel.z, c.barrel.z, 1e-3f);
        // An upright up axis shows that the turret turned about the vertical only, without
        // tilting.
        EXPECT_NEAR(turret.up().y, 1.0f, 1e-4f);
    }
}

// A bullet of each kind flying into the bear.
TEST(Bullets, EachKindKeepsItsContactRule) {
    // "hits" means that the bear loses a life, "stays" that the shot is still there after the
    // contact.
    struct Case {
        const char* script;
        bool hits;
        bool stays;
    };
    for (const Case& c : {Case{"bullet_template", true, false}, Case{"bullet_template_trisula", true, true},
                          Case{"bullets", false, false}}) {
        SCOPED_TRACE(c.script);
        test::Harness h;
        h.load_text(test::level_fixture(R"({"name": "Shot", "position": [4, 1, 0], "components": [
            {"type": "Rigidbody", "use_gravity": false},
            {"type": "SphereCollider", "is_trigger": true, "radius": 0.2},
            {"type": ")" + std::string(c.script) +
                                        R"("}]})"));
        h.frames(2);
        // From x = 4 at 8 units a second, 0.6 s takes a shot to x = -0.8 if nothing stops it, so
        // it must cross the bear at x = 0.
        h.object("Shot").get<engine::Rigidbody>()->set_velocity({-8, 0, 0});
        h.seconds(0.6f);
        EXPECT_EQ(game::life_script::Health_int, c.hits ? 4 : 5);
        EXPECT_EQ(roots_named(h, "Shot"), c.stays ? 1 : 0);
    }
}

TEST(Bullets, AStayingWeaponHitsOnEachNewTouchOnly) {
    test::Harness h;
    h.load_text(test::level_fixture(R"({"name": "Trident", "position": [0, 1, 0], "components": [
        {"type": "BoxCollider", "is_trigger": true, "size": [1, 0.4, 0.4]},
        {"type": "bullet_template_trisula"}]})"));
    h.frames(3);
    // The weapon is loaded on top of the bear, and that first overlap already counts as a touch.
    EXPECT_EQ(game::life_script::Health_int, 4);
    h.seconds(1.0f); // still touching
    EXPECT_EQ(game::life_script::Health_int, 4);
    // Five units away the overlap ends, so coming back is a new touch and costs the second life.
    h.object("Trident").transform().set_position({5, 1, 0});
    h.frames(3);
    h.object("Trident").transform().set_position({0, 1, 0});
    h.frames(3);
    EXPECT_EQ(game::life_script::Health_int, 3);
}

TEST(Bullets, PassingThroughAVolumeIsNoTouch) {
    test::Harness h;
    h.load_text(test::level_fixture(R"({"name": "Shot", "position": [4, 1, 0], "components": [
            {"type": "Rigidbody", "use_gravity": false},
            {"type": "SphereCollider", "is_trigger": true, "radius": 0.2},
            {"type": "bullet_template"}]},
        {"name": "Zone", "position": [8, 1, 0], "components": [{"type": "BoxCollider", "is_trigger": true}]})"));
    h.frames(2);
    // One second at this speed leads from x = 4 to x = 12, through the zone at x = 8.
    h.object("Shot").get<engine::Rigidbody>()->set_velocity({8, 0, 0});
    h.seconds(1.0f);
    // This kind vanishes when it hits the bear, so its survival shows that a trigger volume is not
    // taken for a hit.
    EXPECT_EQ(roots_named(h, "Shot"), 1);
    EXPECT_GT(h.object("Shot").transform().position().x, 9.0f);
}

} // namespace
