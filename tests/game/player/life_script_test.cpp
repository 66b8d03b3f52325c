/*
 * Drives lives, medic kits and the two revive buttons with just a controller and the HUD, or a
 * lone life_script, and no bear. A test raises a static flag on life_script, runs a frame and
 * compares the static counters, the store and the HUD, which have to agree. Starting values go
 * into the store before the scene is loaded, since the start takes them from there.
 */
#include "game/player/life_script.hpp"

#include "game/player/Bears_hideunhide.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::life_script;

constexpr const char* k_hud = R"({"objects": [
    {"name": "LVL_controller", "components": [{"type": "LVL_controller"}]},
    {"name": "HUD", "prefab": "level_hud"}
]})";

int icons_shown(test::Harness& h) {
    int n = 0;
    for (int i = 1; i <= 5; ++i) n += h.active("HUD/Lives/life0" + std::to_string(i)) ? 1 : 0;
    return n;
}

// Raises the request and runs the one frame that handles it, so a caller can check the result
// straight away.
void hit(test::Harness& h) {
    life_script::kena_hit = true;
    h.frames(1);
}

TEST(LifeScript, FirstStartCreatesFiveLivesAndNoKits) {
    test::Harness h;
    h.load_text(k_hud);
    h.frames(1);
    // The fallback of -1 tells a value that was really written from a key that is absent; the
    // medic count of 0 below needs this most.
    EXPECT_EQ(h.store().read_int("health_int", -1), 5);
    EXPECT_EQ(h.store().read_int("medic", -1), 0);
    // No pending changes means the new values have been saved already, not just set.
    EXPECT_EQ(h.store().pending_changes(), 0u);
    EXPECT_EQ(life_script::Health_int, 5);
    EXPECT_EQ(icons_shown(h), 5);
    EXPECT_EQ(h.text("HUD/Medic/Count"), "0");
    EXPECT_FALSE(h.active("HUD/Button watch"));
    EXPECT_FALSE(h.active("HUD/Button medic"));
}

TEST(LifeScript, StoredHealthDecidesTheIconsAndANoLifeStartBecomesOne) {
    struct Case {
        int stored;
        int lives;
        int icons;
    };
    // 7 is out of range: the icons stay as the scene has them.
    const Case cases[] = {{0, 1, 1}, {-2, 1, 1}, {3, 3, 3}, {5, 5, 5}, {7, 7, 5}};
    // A stored 0 or -2 starts as one life, and that 1 is written back. The 7 is not cut down to 5
    // either in the counter or in the store.
    for (const Case& c : cases) {
        test::Harness h;
        h.store().write_int("health_int", c.stored);
        h.load_text(k_hud);
        h.frames(1);
        EXPECT_EQ(life_script::Health_int, c.lives) << "stored " << c.stored;
        EXPECT_EQ(h.store().read_int("health_int"), c.lives) << "stored " << c.stored;
        EXPECT_EQ(icons_shown(h), c.icons) << "stored " << c.stored;
    }
}

TEST(LifeScript, FiveHitsWithoutKitKillAndOfferOnlyTheWatchButton) {
    test::Harness h;
    h.load_text(k_hud);
    h.frames(1);
    // Starting from five, the first four hits leave 4, 3, 2 and 1, each stored in its own frame.
    // Neither the death flag nor the watch button may appear before the fifth.
    for (int left = 4; left >= 1; --left) {
        hit(h);
        EXPECT_EQ(icons_shown(h), left);
        EXPECT_EQ(h.store().read_int("health_int"), left);
        EXPECT_FALSE(game::Bears_hideunhide::bears_death);
        EXPECT_FALSE(h.active("HUD/Button watch"));
    }
    hit(h);
    EXPECT_EQ(icons_shown(h), 0);
    EXPECT_EQ(h.store().read_int("health_int"), 0);
    // The flag stays up in this scene, whereas hazards_test sees it lowered where a ragdoll is
    // present.
    EXPECT_TRUE(game::Bears_hideunhide::bears_death);
    EXPECT_TRUE(h.active("HUD/Button watch"));
    EXPECT_FALSE(h.active("HUD/Button medic"));
    EXPECT_FALSE(life_script::kena_hit);
}

TEST(LifeScript, HitsRaisedTogetherCostOneLifeAndTheDeadTakeNoMore) {
    test::Harness h;
    h.store().write_int("health_int", 2);
    h.load_text(k_hud);
    h.frames(1);
    // The request is a flag and not a counter, so raising it twice before a frame still costs one
    // life: 2 becomes 1.
    life_script::kena_hit = true;
    life_script::kena_hit = true;
    h.frames(1);
    EXPECT_EQ(life_script::Health_int, 1);
    // The first of these hits takes the last life. The second finds the count at 0 and must not
    // make it -1, yet its request is still lowered.
    hit(h);
    hit(h);
    EXPECT_EQ(life_script::Health_int, 0);
    EXPECT_EQ(h.store().read_int("health_int"), 0);
    EXPECT_FALSE(life_script::kena_hit);
}

TEST(LifeScript, LastLifeUsesAKitByItselfWhenOneIsOwned) {
    // Owning one kit and owning two both cost exactly one, leaving 0 and 1, so the last kit works
    // like any other.
    for (const int kits : {1, 2}) {
        SCOPED_TRACE("kits owned: " + std::to_string(kits));
        test::Harness h;
        h.store().write_int("health_int", 1);
        h.store().write_int("medic", kits);
        h.load_text(k_hud);
        h.frames(1);
        // The fire request waits for the next frame: an automatic revival ends this one.
        life_script::kena_fire = true;
        hit(h);
        EXPECT_EQ(icons_shown(h), 5);
        EXPECT_EQ(life_script::Health_int, 5);
        EXPECT_EQ(h.text("HUD/Medic/Count"), std::to_string(kits - 1));
        EXPECT_EQ(h.store().read_int("medic"), kits - 1);
        EXPECT_EQ(h.store().read_int("health_int"), 5);
        EXPECT_FALSE(game::Bears_hideunhide::bears_death);
        EXPECT_FALSE(h.active("HUD/Button watch"));
        // Had the same frame gone on to the fire, the flag would be down and the five fresh lives
        // lost.
        EXPECT_TRUE(life_script::kena_fire);
    }
}

TEST(LifeScript, FireTakesEveryLifeAndOffersTheKitWithoutUsingIt) {
    test::Harness h;
    h.store().write_int("medic", 1);
    h.load_text(k_hud);
    h.frames(1);
    life_script::kena_fire = true;
    h.frames(3);
    EXPECT_EQ(icons_shown(h), 0);
    EXPECT_EQ(h.store().read_int("health_int"), 0);
    EXPECT_TRUE(game::Bears_hideunhide::bears_death);
    EXPECT_TRUE(h.active("HUD/Button watch"));
    EXPECT_TRUE(h.active("HUD/Button medic"));
    // Unlike a last hit, fire leaves the kit unspent; the player chooses between the two buttons.
    EXPECT_EQ(life_script::medic_int, 1);
    EXPECT_EQ(h.store().read_int("medic"), 1);
    EXPECT_EQ(h.text("HUD/Medic/Count"), "1");
}

TEST(LifeScript, AKitPickedUpCountsAndIsSaved) {
    test::Harness h;
    h.load_text(k_hud);
    h.frames(1);
    life_script::add_medic = true;
    h.frames(1);
    EXPECT_EQ(h.text("HUD/Medic/Count"), "1");
    EXPECT_EQ(h.store().read_int("medic"), 1);
    EXPECT_EQ(h.store().pending_changes(), 0u);
    EXPECT_FALSE(life_script::add_medic);
}

TEST(LifeScript, MissingSceneReferencesAreNamedAndTheLevelRunsOn) {
    test::Harness h;
    h.load_text(R"({"objects": [{"name": "Lone", "components": [{"type": "life_script"}]}]})");
    h.frames(1);
    life_script::kena_fire = true;
    h.frames(1);
    EXPECT_TRUE(h.log().contains("life_script on \"Lone\": button_watchads is not set"));
    EXPECT_TRUE(h.log().contains("life_script on \"Lone\": medic_text is not set"));
    // The fire still writes 0 lives although the HUD references are unset; the -1 fallback would
    // show that nothing had been written.
    EXPECT_EQ(h.store().read_int("health_int", -1), 0);
}

} // namespace
