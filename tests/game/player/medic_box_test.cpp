/*
 * Checks how a medic kit is taken and how the stored "medic_true" key decides whether kits appear
 * at all. A pickup counts at once, while the kit itself leaves the scene about a second later. The
 * key is shared by all kits, so a level loaded after a pickup shows none of them. The reload test
 * covers the gap between the pickup and the kit's disappearance.
 */
#include "game/player/medic_box.hpp"

#include "engine/fx/particle_emitter.hpp"
#include "engine/sound/audio_source.hpp"
#include "game/player/life_script.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

namespace {

// Two kits far enough apart that the bear at x = 5 touches only the first, while the second shows
// what the shared key does.
const std::string k_two_kits = test::level_fixture(R"(
    {"name": "MedicKit", "prefab": "medic_kit", "position": [5, 0.5, 0]},
    {"name": "MedicKit2", "prefab": "medic_kit", "position": [9, 0.5, 0]})");

TEST(MedicBox, StoredKeyDecidesWhetherKitsShow) {
    struct Case {
        int stored;
        bool write;
        bool shown;
    };
    // Absent reads as 0; a value other than 0 and 1 keeps the scene's state.
    const Case cases[] = {{0, false, true}, {0, true, true}, {1, true, false}, {2, true, true}};
    for (const Case& c : cases) {
        test::Harness h;
        // Skipped for the first case, which leaves the key absent rather than storing a 0.
        if (c.write) h.store().write_int("medic_true", c.stored);
        h.load_text(k_two_kits);
        h.frames(1);
        EXPECT_EQ(h.active("MedicKit"), c.shown) << c.stored;
        EXPECT_EQ(h.active("MedicKit2"), c.shown) << c.stored;
    }
}

TEST(MedicBox, TakenOnceStaysInSightASecondThenGoesForEveryKit) {
    test::Harness h;
    h.load_text(k_two_kits);
    h.frames(2);
    const auto& sparks = h.object("MedicKit/Sparkle").get<engine::ParticleEmitter>()->particles();
    EXPECT_TRUE(sparks.empty());
    test::move_bear(h, {5.0f, 0.0f, 0.0f});
    h.frames(3);
    EXPECT_FALSE(sparks.empty()) << "taking it sparkles";
    EXPECT_EQ(game::life_script::medic_int, 1);
    EXPECT_EQ(h.text("HUD/Medic/Count"), "1");
    EXPECT_EQ(h.object("MedicKit").get<engine::AudioSource>()->play_count(), 1);
    EXPECT_TRUE(h.active("MedicKit"));
    // The key is stored and written out while the kit is still visible, so leaving the level now
    // cannot bring the kit back.
    EXPECT_EQ(h.store().read_int("medic_true"), 1);
    EXPECT_EQ(h.store().pending_changes(), 0u);

    // Walking out and back in within the second gives nothing more.
    test::move_bear(h, {2.0f, 0.0f, 0.0f});
    h.frames(3);
    test::move_bear(h, {5.0f, 0.0f, 0.0f});
    h.frames(3);
    EXPECT_EQ(game::life_script::medic_int, 1);
    EXPECT_EQ(h.object("MedicKit").get<engine::AudioSource>()->play_count(), 1);

    h.seconds(1.0f);
    EXPECT_FALSE(h.active("MedicKit"));
    // The untouched kit stays in the running level, as the key is applied when a level loads.
    EXPECT_TRUE(h.active("MedicKit2"));
    EXPECT_EQ(h.store().read_int("medic_true"), 1);
    EXPECT_EQ(h.store().read_int("medic"), 1);
    EXPECT_EQ(h.store().pending_changes(), 0u);
}

TEST(MedicBox, AReloadWithinTheSecondAfterThePickupGivesNoSecondKit) {
    test::Harness h;
    h.load_text(k_two_kits);
    h.frames(2);
    test::move_bear(h, {5.0f, 0.0f, 0.0f});
    h.frames(3);
    // Only three frames after the pickup, well before the first kit would have vanished by itself.
    h.load_text(k_two_kits);
    h.frames(2);
    EXPECT_FALSE(h.active("MedicKit"));
    EXPECT_FALSE(h.active("MedicKit2"));
    test::move_bear(h, {5.0f, 0.0f, 0.0f});
    h.frames(3);
    // Long enough for a second pickup, or a delayed one from the old level, to show up in the
    // count.
    h.seconds(1.0f);
    EXPECT_EQ(h.store().read_int("medic"), 1);
    EXPECT_EQ(h.text("HUD/Medic/Count"), "1");
}

} // namespace
