/*
 * Brings the bear or plain crates to a fire and a death zone and checks what is left afterwards:
 * active objects, life icons, buttons and stored counts. Stored values are written before the
 * load, two frames let the scene start, and three more let a contact take effect once the bear has
 * been moved. Fire takes the lives, the death zone leaves them alone, and both swap the bear for
 * the ragdoll.
 */
#include "game/flow/LVL_controller.hpp"
#include "game/player/Bears_hideunhide.hpp"
#include "game/player/life_script.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using game::life_script;

// Fire to the right of the bear, a death zone to the left, and a crate that
// is no player and touches both.
const std::string k_hazards = test::level_fixture(R"(
    {"name": "Fire", "prefab": "fire", "position": [6, 0, 0]},
    {"name": "DeathZone", "prefab": "death_zone", "position": [-6, 0.02, 0]},
    {"name": "Crate", "position": [6, 3, 0], "components": [
        {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
    {"name": "Crate2", "position": [-6, 3, 0], "components": [
        {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})");

int icons_shown(test::Harness& h) {
    int n = 0;
    for (int i = 1; i <= 5; ++i) n += h.active("HUD/Lives/life0" + std::to_string(i)) ? 1 : 0;
    return n;
}

TEST(Hazards, OnlyThePlayerSetsThemOff) {
    test::Harness h;
    h.load_text(k_hazards);
    // Falling about 3 units takes roughly 0.8 s, so both crates have come down well before the
    // checks.
    h.seconds(1.5f);
    EXPECT_FALSE(life_script::kena_fire);
    EXPECT_TRUE(h.active("Player"));
    EXPECT_EQ(icons_shown(h), 5);
    EXPECT_FALSE(game::LVL_controller::restart_level);
}

TEST(Hazards, FireBurnsEveryLifeSwapsInTheRagdollAndOffersBothRevivals) {
    test::Harness h;
    // With a kit in the store the medic button can be offered; the kit must still be there at the
    // end, because fire does not spend it.
    h.store().write_int("medic", 1);
    h.load_text(k_hazards);
    h.frames(2);
    test::move_bear(h, {6.0f, 0.2f, 0.0f});
    h.frames(3);
    EXPECT_FALSE(h.active("Player"));
    EXPECT_TRUE(h.active("Bear_RAGDOLL"));
    EXPECT_NEAR(h.object("Bear_RAGDOLL").transform().position().x, 6.0f, 0.2f);
    EXPECT_EQ(icons_shown(h), 0);
    EXPECT_EQ(h.store().read_int("health_int"), 0);
    EXPECT_TRUE(h.active("HUD/Button watch"));
    EXPECT_TRUE(h.active("HUD/Button medic"));
    EXPECT_EQ(h.store().read_int("medic"), 1);
    // The death flag is a request, lowered again once the ragdoll has been swapped in.
    EXPECT_FALSE(game::Bears_hideunhide::bears_death);
}

TEST(Hazards, DeathZoneKillsButKeepsLivesKitsAndButtonsAsTheyWere) {
    test::Harness h;
    // Three differs from the five lives of a first start, so an untouched count cannot be mistaken
    // for a fresh one.
    h.store().write_int("health_int", 3);
    h.store().write_int("medic", 2);
    h.load_text(k_hazards);
    h.frames(2);
    test::move_bear(h, {-6.0f, 0.2f, 0.0f});
    h.frames(3);
    EXPECT_FALSE(h.active("Player"));
    EXPECT_TRUE(h.active("Bear_RAGDOLL"));
    EXPECT_EQ(icons_shown(h), 3);
    EXPECT_EQ(h.store().read_int("health_int"), 3);
    EXPECT_EQ(h.store().read_int("medic"), 2);
    EXPECT_EQ(h.text("HUD/Medic/Count"), "2");
    EXPECT_FALSE(h.active("HUD/Button watch"));
    EXPECT_FALSE(h.active("HUD/Button medic"));
    EXPECT_FALSE(game::LVL_controller::restart_level);
}

TEST(Hazards, RagdollSwitchWithoutARagdollIsNamedOnce) {
    test::Harness h;
    h.load_text(R"({"objects": [{"name": "Bear", "components": [{"type": "Bears_hideunhide"}]}]})");
    game::Bears_hideunhide::bears_death = true;
    h.frames(3);
    // One raised flag gives one message over three frames, because the flag is lowered even when
    // there is no ragdoll to show.
    EXPECT_EQ(h.log().count("Bears_hideunhide on \"Bear\": bears_real is not set"), 1);
    EXPECT_FALSE(game::Bears_hideunhide::bears_death);
}

} // namespace
