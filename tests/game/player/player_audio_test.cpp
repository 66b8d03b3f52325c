/*
 * Checks which clip the player audio source ends up with, and how many it has played, once
 * something happens in a level or in the shop. Sounds are requested through static flags, raised
 * here by hand or by the game's own code, and consumed as frames run. So a test loads a scene,
 * lets it start, causes an event, and steps more frames before it reads the source. The clip tells
 * just the last sound; the play count is what reveals an earlier one that was cut off.
 */
#include "game/player/player_audio.hpp"

#include "engine/sound/audio_source.hpp"
#include "game/player/ThirdPersonUserControl.hpp"
#include "game/player/life_script.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using game::player_audio;

// The result is dereferenced unchecked, so this suits scenes whose source sits under HUD; the shop
// keeps its own at the scene root and is looked up there directly.
engine::AudioSource& sounds(test::Harness& h) { return *h.object("HUD/Player sounds").get<engine::AudioSource>(); }

TEST(PlayerAudio, FlagsRaisedInOneFramePlayInTurnEachCuttingOffTheLast) {
    test::Harness h;
    h.load_text(test::level_fixture());
    h.frames(1);
    player_audio::on_playerdie = true;
    player_audio::on_victory = true;
    player_audio::on_victory = true;
    // All requests are handled within this one frame: victory plays, then the death replaces it,
    // giving a count of 2 with the death's clip left on the source.
    h.frames(1);
    EXPECT_EQ(sounds(h).play_count(), 2) << "a flag raised twice plays once";
    EXPECT_EQ(sounds(h).clip, "die.wav") << "victory first, then the death";
    EXPECT_FALSE(player_audio::on_playerdie);
    EXPECT_FALSE(player_audio::on_victory);
}

struct Event {
    const char* name;
    std::function<void(test::Harness&)> happen;
    const char* clip; // the last one heard
    // Counts plays since the level was loaded, cut-off ones included: losing the last life expects
    // 2 although die.wav alone is named.
    int sounds;
};

class PlayerSounds : public ::testing::TestWithParam<Event> {};

TEST_P(PlayerSounds, TheGameRaisesThemOnItsOwnEvents) {
    const Event& e = GetParam();
    test::Harness h;
    // Stored before the load so that the level begins with a single life, which makes one kena_hit
    // enough to lose the last one.
    h.store().write_int("health_int", 1);
    h.load_text(test::level_fixture(R"(
        {"name": "MedicKit", "prefab": "medic_kit", "position": [6, 0.6, 0]},
        {"name": "Finish", "prefab": "finish", "position": [-6, 0, 0]},
        {"name": "ITEM_box2", "prefab": "chest", "position": [12, 0, 0]})"));
    h.frames(2);
    e.happen(h);
    h.frames(3);
    EXPECT_EQ(sounds(h).clip, e.clip);
    EXPECT_EQ(sounds(h).play_count(), e.sounds);
}

INSTANTIATE_TEST_SUITE_P(
    Events, PlayerSounds,
    ::testing::Values(Event{"LastLifeLost", [](test::Harness&) { game::life_script::kena_hit = true; }, "die.wav", 2},
                      Event{"KitSavesTheBear",
                            [](test::Harness& h) {
                                // The level is already running, so the kit count is set both in
                                // the static field and under its saved key; the two then agree
                                // when the hit is handled.
                                game::life_script::medic_int = 1;
                                h.store().write_int("medic", 1);
                                game::life_script::kena_hit = true;
                            },
                            "pickup.wav", 2},
                      Event{"KitTaken",
                            [](test::Harness& h) {
                                // Same x as the MedicKit placed above; the finish at -6 and the
                                // chest at 12 are reached the same way, far enough apart not to be
                                // touched together.
                                test::move_bear(h, {6.0f, 0.0f, 0.0f});
                            },
                            "chest_open.wav", 1},
                      Event{"LevelFinished",
                            [](test::Harness& h) {
                                test::move_bear(h, {-6.0f, 0.0f, 0.0f});
                            },
                            "victory.wav", 1},
                      Event{"ChestPaysCoins",
                            [](test::Harness& h) {
                                test::move_bear(h, {12.0f, 0.0f, 0.0f});
                            },
                            "coin.wav", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Heard when the bear leaves the ground, not when a press is refused.
TEST(PlayerSounds, AJumpIsHeardOnlyWhenTheBearJumps) {
    test::Harness h;
    h.load("LVL_01");
    h.seconds(1.6f);
    auto& control = *h.object("Player").get<game::ThirdPersonUserControl>();
    // Taken after the level has settled, so sounds from its start do not count against the jump.
    const int before = sounds(h).play_count();
    control.pressed_crouch();
    h.frames(3);
    control.lompat(); // crouched: no jump
    h.frames(3);
    EXPECT_EQ(sounds(h).play_count(), before);
    control.release_crouch();
    h.seconds(3.5f);
    control.lompat();
    h.frames(3);
    EXPECT_EQ(sounds(h).play_count(), before + 1);
    EXPECT_EQ(sounds(h).clip, "jump.wav");
}

TEST(PlayerSounds, AHitThatLeavesLivesIsHeard) {
    test::Harness h;
    h.load_text(test::level_fixture());
    h.frames(1);
    game::life_script::kena_hit = true;
    h.frames(2);
    EXPECT_EQ(sounds(h).clip, "hit.wav");
    EXPECT_EQ(sounds(h).play_count(), 1);
}

TEST(PlayerSounds, AnAxeIsHeardComingDownAtTheEndOfItsFlight) {
    test::Harness h;
    h.load_text(test::level_fixture(R"({"name": "AxeTrap", "prefab": "axe_trap", "position": [-20, 0, 0]})"));
    h.frames(1);
    test::move_bear(h, {-20.0f, 0.0f, 0.0f});
    h.frames(2);
    // The bear leaves the trap after two frames, so the single sound counted below is the axe
    // coming down and not a hit on the bear.
    test::move_bear(h, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(sounds(h).play_count(), 0) << "the trap's own whoosh goes";
    h.seconds(0.5f);
    EXPECT_EQ(sounds(h).clip, "axe_drop.wav");
    EXPECT_EQ(sounds(h).play_count(), 1);
}

// The shop hears its own refusals: a request left raised there would sound
// at the start of the next level.
TEST(PlayerSounds, TheShopSoundsAPanelRefusedAndKeepsNoRequestForLater) {
    test::Harness h;
    h.store().write_int("coins", 20000);
    // The coins would cover panel 2; it is the missing panel 1 that gets the offer refused, which
    // is why the balance must still be 20000 at the end.
    h.store().write_int("panel1", 0);
    h.load("SHOP");
    h.frames(2);
    EXPECT_TRUE(h.click("Canvas/Offers/Panel 2"));
    h.frames(1);
    EXPECT_EQ(h.object("Player sounds").get<engine::AudioSource>()->clip, "wrong_click.wav");
    EXPECT_FALSE(player_audio::on_wrongklik);
    EXPECT_EQ(h.store().read_int("coins"), 20000);
}

} // namespace
