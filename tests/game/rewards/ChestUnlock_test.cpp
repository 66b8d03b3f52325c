/*
 * Checks that a chest pays 100 coins the first time the bear walks into it, and that the opened
 * state and the coins survive a reload of the level. Level loads a scene text into the harness and
 * moves the bear in and out of a chest; the tests then compare the static money counter, the HUD
 * text and the saved store. Frames run after each move, as a contact takes effect while frames
 * run. What the store holds outlives a scene load, so restart() shows what a returning player
 * would find.
 */
#include "game/rewards/ChestUnlock.hpp"

#include "engine/anim/animator.hpp"
#include "engine/fx/particle_emitter.hpp"
#include "engine/sound/audio_source.hpp"
#include "game/rewards/BuyingSystem.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const std::string k_two_chests = test::level_fixture(R"(
    {"name": "ITEM_box3", "prefab": "chest", "position": [5, 0, 0]},
    {"name": "ITEM_box4", "prefab": "chest", "position": [9, 0, 0]})");

const std::string k_no_chest = test::level_fixture();

struct Level : test::Harness {
    explicit Level(const std::string& scene = k_two_chests) {
        load_text(scene);
        frames(2);
    }
    // Ends with the bear back at the origin, so a second call with the same x is a new entry into
    // the chest and not a longer stay inside it.
    void walk_into(float x) {
        test::move_bear(*this, {x, 0.0f, 0.0f});
        frames(3);
        test::move_bear(*this, {0.0f, 0.0f, 0.0f});
        frames(3);
    }
    void restart() {
        load_text(k_two_chests);
        frames(2);
    }
    bool shown_open(const char* chest) { return object(chest).get<engine::Animator>()->current_state_is("Open"); }
    // Each call also checks that the HUD agrees with the counter. EXPECT is used because ASSERT
    // needs a function that returns void.
    int balance() {
        EXPECT_EQ(text("HUD/Coins/Count"), std::to_string(game::BuyingSystem::money));
        return game::BuyingSystem::money;
    }
};

TEST(ChestUnlock, ChestPaysOnceStaysOpenAfterARestartAndPaysAgainAfterTheReset) {
    Level h;
    EXPECT_FALSE(h.shown_open("ITEM_box3"));
    EXPECT_FALSE(h.active("ITEM_box3/Sparkle1"));
    h.walk_into(5.0f);
    EXPECT_EQ(h.balance(), 100);
    EXPECT_EQ(h.store().read_int("coins"), 100);
    EXPECT_EQ(h.store().read_int("box3"), 1);
    EXPECT_EQ(h.store().pending_changes(), 0u);
    EXPECT_TRUE(h.shown_open("ITEM_box3"));
    EXPECT_TRUE(h.active("ITEM_box3/Sparkle1"));
    EXPECT_FALSE(h.shown_open("ITEM_box4"));

    h.walk_into(5.0f);
    EXPECT_EQ(h.balance(), 100);

    h.restart();
    EXPECT_TRUE(h.shown_open("ITEM_box3"));
    EXPECT_FALSE(h.shown_open("ITEM_box4"));
    h.walk_into(5.0f);
    EXPECT_EQ(h.balance(), 100);

    // Called on box4, yet it clears the key of box3 as well. The coins are kept: the 100 from
    // before and 100 from each of the two chests make 300.
    h.object("ITEM_box4").get<game::ChestUnlock>()->clear_databox();
    EXPECT_EQ(h.store().read_int("box3"), 0);
    EXPECT_EQ(h.store().pending_changes(), 0u);
    h.restart();
    EXPECT_FALSE(h.shown_open("ITEM_box3"));
    h.walk_into(5.0f);
    h.walk_into(9.0f);
    EXPECT_EQ(h.balance(), 300);
    EXPECT_EQ(h.store().read_int("coins"), 300);
}

// How far the lid has swung up about its hinge, in degrees.
float lid_angle(Level& h, const char* chest) {
    // The lid's own up axis is turned by its rotation, and the y of the result is the cosine of
    // the tilt. The clamp is needed because rounding can push y a little past 1, where acos
    // returns NaN. The angle has no sign and lies between 0 and 180.
    const engine::Vec3 up = h.object(std::string(chest) + "/Look/lid").transform().local_rotation() * engine::k_up;
    return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
}

std::size_t sparks(Level& h, const char* chest) {
    std::size_t n = 0;
    for (const char* s : {"/Sparkle1", "/Sparkle3"})
        n += h.object(chest + std::string(s)).get<engine::ParticleEmitter>()->particles().size();
    return n;
}

TEST(ChestUnlock, TheLidSwingsOpenWithSparksAndASoundAndAnOpenedChestStartsOpenInSilence) {
    Level h;
    auto* sound = h.object("ITEM_box3").get<engine::AudioSource>();
    EXPECT_NEAR(lid_angle(h, "ITEM_box3"), 0.0f, 0.01f);
    h.walk_into(5.0f);
    h.frames(40);
    EXPECT_GT(lid_angle(h, "ITEM_box3"), 90.0f);
    EXPECT_GT(sparks(h, "ITEM_box3"), 0u);
    EXPECT_EQ(sound->play_count(), 1);
    EXPECT_NEAR(lid_angle(h, "ITEM_box4"), 0.0f, 0.01f) << "the other chest stays shut";

    // The level is loaded again here, so the audio source is looked up afresh below and the old
    // pointer is left alone.
    h.restart();
    h.frames(40);
    EXPECT_GT(lid_angle(h, "ITEM_box3"), 90.0f);
    EXPECT_EQ(sparks(h, "ITEM_box3"), 0u);
    EXPECT_EQ(h.object("ITEM_box3").get<engine::AudioSource>()->play_count(), 0);
}

TEST(ChestUnlock, AChestAddsToTheSavedBalanceWhenNoShopHasLoadedIt) {
    test::Harness h;
    // The balance has to be in the store before the scene loads. Level would load in its
    // constructor, so this test uses the plain harness.
    h.store().write_int("coins", 5000);
    h.load_text(k_two_chests);
    h.frames(2);
    EXPECT_EQ(h.text("HUD/Coins/Count"), "5000");
    test::move_bear(h, {5.0f, 0.0f, 0.0f});
    h.frames(3);
    EXPECT_EQ(h.store().read_int("coins"), 5100);
}

TEST(ChestUnlock, OnlyThePlayerOpensAChestAndAnUnlistedNameNeverPays) {
    Level h(test::level_fixture(R"(
        {"name": "ITEM_box9", "prefab": "chest", "position": [5, 0, 0]},
        {"name": "ITEM_box1", "prefab": "chest", "position": [-5, 0, 0]},
        {"name": "Crate", "tag": "Untagged", "position": [-5, 0, 0],
         "components": [{"type": "Rigidbody", "use_gravity": false}, {"type": "SphereCollider", "radius": 0.3}]})"));
    // The bear enters box9, whose name pays nothing. Box1 is touched by the untagged crate alone,
    // which must not open it.
    h.walk_into(5.0f);
    EXPECT_EQ(h.balance(), 0);
    EXPECT_FALSE(h.shown_open("ITEM_box9"));
    EXPECT_FALSE(h.shown_open("ITEM_box1"));
    EXPECT_EQ(h.store().pending_changes(), 0u);
}

TEST(ChestUnlock, DroneBonusWaitsForASceneWithAChestAndPaysOnce) {
    Level h(k_no_chest);
    game::ChestUnlock::update_coins_drone = true;
    h.frames(3);
    EXPECT_TRUE(game::ChestUnlock::update_coins_drone);
    EXPECT_EQ(game::BuyingSystem::money, 0);

    // The new scene has two chests, but the first to take the bonus clears the shared flag, so 300
    // is paid and not 600.
    h.restart();
    EXPECT_FALSE(game::ChestUnlock::update_coins_drone);
    EXPECT_EQ(h.balance(), 300);
    EXPECT_EQ(h.store().read_int("coins"), 300);
    h.frames(3);
    EXPECT_EQ(h.balance(), 300);
}

TEST(ChestUnlock, MagicBoxTwiceShowsAndSavesTwoHundred) {
    Level h;
    auto& chest = *h.object("ITEM_box3").get<game::ChestUnlock>();
    chest.magic_box();
    chest.magic_box();
    EXPECT_EQ(h.balance(), 200);
    EXPECT_EQ(h.store().read_int("coins"), 200);
    EXPECT_EQ(h.store().pending_changes(), 0u);
    EXPECT_TRUE(h.active("ITEM_box3/Sparkle2"));
    EXPECT_EQ(chest.namax, "ITEM_box3 (Animator)");
    // A magic box writes no chest key: the chest still pays when walked into.
    EXPECT_EQ(h.store().read_int("box3"), 0);
}

TEST(ChestUnlock, ScoringShowsTheBalance) {
    Level h;
    game::BuyingSystem::money = 1234;
    h.object("ITEM_box4").get<game::ChestUnlock>()->scoring();
    EXPECT_EQ(h.text("HUD/Coins/Count"), "1234");
}

} // namespace
