/*
 * Checks the bear's sword: where it is carried, when its hit volume is live, and how a swing looks
 * and sounds. One text scene puts the sword components on the same bear, and the saved key sword
 * decides whether any of it is shown. Most effects are delayed, so tests call a method, let a
 * measured stretch of time pass and compare the visible parts. Frames last a sixtieth of a second,
 * which is how frame numbers turn into times here.
 */
#include "game/player/Sword_script.hpp"
#include "game/player/bear_sword.hpp"
#include "game/player/select_char_ingame.hpp"
#include "game/player/sword_use.hpp"

#include "engine/anim/animator.hpp"
#include "engine/sound/audio_source.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bear's sword parts, its controls and its slash effects, by the names
// the checks below use.
constexpr const char* k_sword = R"({"objects": [
    {"name": "Bear", "components": [
        {"type": "Animator", "controller": {"parameters": [{"name": "sword_pick", "kind": "bool"}],
                                            "states": [{"name": "Idle"}]}},
        {"type": "AudioSource"},
        {"type": "bear_sword", "sword_hand": "/Bear/Hand", "sword_soulder": "/Bear/Shoulder", "swordhit": "/Bear/Hand/Hit",
         "btn_get": "/Get", "btn_put": "/Put"},
        {"type": "Sword_script", "sword_hit": "/Bear/Hand/Strike", "sword_still": "/Bear/Hand/Still", "button_sword": "/Attack"},
        {"type": "sword_use", "slash": "/Bear/Slash", "slash2": "/Bear/Slash2"},
        {"type": "select_char_ingame", "source_player": "/Bear", "on_sword_slash": "slash.wav"}],
     "children": [{"name": "Hand", "children": [{"name": "Hit"}, {"name": "Strike"}, {"name": "Still"}]},
                  {"name": "Shoulder"}, {"name": "Slash", "active": false}, {"name": "Slash2", "active": false}]},
    {"name": "Get"}, {"name": "Put"}, {"name": "Attack"}
]})";

// A part counts as shown when its parents are active too: with the hand hidden, Still is missing
// from the list even though it is itself switched on. The order of names here is the order
// expected lists must use.
std::vector<std::string> shown(test::Harness& h) {
    std::vector<std::string> out;
    for (const char* p :
         {"Bear/Hand", "Bear/Hand/Hit", "Bear/Hand/Strike", "Bear/Hand/Still", "Bear/Shoulder", "Get", "Put", "Attack"})
        if (h.active(p)) out.emplace_back(p);
    return out;
}

using Shown = std::vector<std::string>;

// A level's first frame once the sword is bought.
void start_with_the_sword(test::Harness& h) {
    // Stored before the load because the components look at it when the level starts.
    h.store().write_int("sword", 1);
    h.load_text(k_sword);
    h.frames(1);
}

TEST(Sword, AFreshInstallHasNoSwordAndNoSwordControls) {
    test::Harness h;
    h.load_text(k_sword);
    h.frames(1);
    EXPECT_TRUE(h.store().exists("sword"));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(h.store().read_int("sword", -1), 0);
    EXPECT_EQ(h.store().pending_changes(), 0u);
    EXPECT_EQ(shown(h), Shown{});
}

TEST(Sword, OnceBoughtALevelStartsWithTheSwordOnTheShoulder) {
    test::Harness h;
    start_with_the_sword(h);
    EXPECT_EQ(shown(h), (Shown{"Bear/Shoulder", "Get", "Attack"}));
    // The hand is opened directly, without a pick, to see which of its children was left switched
    // on.
    h.object("Bear/Hand").set_active(true);
    EXPECT_TRUE(h.active("Bear/Hand/Still")) << "the resting sword is the one the hand shows";
    EXPECT_FALSE(h.active("Bear/Hand/Strike"));
}

TEST(Sword, PickTwiceWithinTheDrawShowsTheHandThenTheShoulderAgain) {
    test::Harness h;
    start_with_the_sword(h);
    auto& sword = *h.object("Bear").get<game::bear_sword>();
    auto& anim = *h.object("Bear").get<engine::Animator>();
    const Shown on_shoulder{"Bear/Shoulder", "Get", "Attack"};
    const Shown in_hand{"Bear/Hand", "Bear/Hand/Hit", "Bear/Hand/Still", "Put", "Attack"};

    // The flag flips at once, while the visible parts follow between 0.15 and 0.45 s later. Each
    // pick keeps its own delay, so a second pick does not cancel the first.
    sword.pick_sword();
    EXPECT_TRUE(sword.sword_inhand);
    EXPECT_TRUE(anim.get_bool("sword_pick"));
    h.seconds(0.15f);
    EXPECT_FALSE(anim.get_bool("sword_pick")) << "a 0.1 s pulse";
    sword.pick_sword();
    EXPECT_FALSE(sword.sword_inhand) << "the state flips at once";
    EXPECT_EQ(shown(h), on_shoulder);
    // The second pick is just 0.3 s old here, so the hand is visible while sword_inhand already
    // says false; parts and flag agree again once its delay is over.
    h.seconds(0.3f); // 0.45 s after the first
    EXPECT_EQ(shown(h), in_hand);
    h.seconds(0.15f); // 0.45 s after the second
    EXPECT_EQ(shown(h), on_shoulder);
    EXPECT_FALSE(sword.sword_inhand);
}

TEST(Sword, OverlappingAttacksEachHideTheHitVolumeAtTheirOwnEnd) {
    test::Harness h;
    start_with_the_sword(h);
    // With the hand hidden, neither Strike nor Still would count as shown and the check that
    // exactly one of them is would fail.
    h.object("Bear/Hand").set_active(true);
    auto& sword = *h.object("Bear").get<game::Sword_script>();
    const double t0 = h.engine().time().since_start;
    std::vector<std::pair<float, bool>> seen; // (time, hit volume shown) at each change
    bool last = false;
    for (int frame = 0; frame < 60; ++frame) {
        const float t = static_cast<float>(h.engine().time().since_start - t0);
        // An attack shows the hit volume 0.2 s after it begins and hides it 0.7 s after. The first
        // therefore covers 0.2 to 0.7 s, and the second, begun at frame 24 or 0.4 s, would cover
        // 0.6 to 1.1 s.
        if (frame == 0 || frame == 24) sword.use_sword(); // at 0 and 0.4 s
        h.frames(1);
        const bool now = h.active("Bear/Hand/Strike");
        EXPECT_NE(now, h.active("Bear/Hand/Still")) << "the hit volume stands in for the resting sword";
        if (now != last) seen.emplace_back(t, now);
        last = now;
    }
    ASSERT_EQ(seen.size(), 2u) << "the second attack's start at 0.6 s changes nothing";
    EXPECT_NEAR(seen[0].first, 0.2f, 0.02f);
    EXPECT_NEAR(seen[1].first, 0.7f, 0.02f) << "the first attack ends it while the second is under way";
    // The second attack's own end is still to come at 1.1 s.
    h.object("Bear/Hand/Strike").set_active(true);
    h.seconds(0.05f);
    EXPECT_TRUE(h.active("Bear/Hand/Strike"));
    h.seconds(0.1f);
    EXPECT_FALSE(h.active("Bear/Hand/Strike"));
    EXPECT_TRUE(h.active("Bear/Hand/Still"));
}

TEST(Sword, ASwingShowsBothSlashesInTurnAndTwoSwingsInAFramePlayOneSound) {
    test::Harness h;
    start_with_the_sword(h);
    auto& use = *h.object("Bear").get<game::sword_use>();
    auto& sound = *h.object("Bear").get<engine::AudioSource>();
    // Both swings raise the same static flag before a frame has run, so select_char_ingame finds
    // one request and plays the clip once.
    use.Particle_sword();
    use.Particle_sword();
    EXPECT_TRUE(h.active("Bear/Slash"));
    EXPECT_FALSE(h.active("Bear/Slash2"));
    h.frames(1);
    EXPECT_EQ(sound.play_count(), 1);
    EXPECT_EQ(sound.clip, "slash.wav");
    EXPECT_FALSE(game::select_char_ingame::sword_slash);
    // The second slash starts later and also ends later, so the two overlap for a while: first
    // alone, then both, then the second alone.
    h.seconds(0.35f);
    EXPECT_TRUE(h.active("Bear/Slash"));
    EXPECT_TRUE(h.active("Bear/Slash2"));
    h.seconds(0.7f); // 1.05 s
    EXPECT_FALSE(h.active("Bear/Slash"));
    EXPECT_TRUE(h.active("Bear/Slash2"));
    h.seconds(0.3f); // 1.35 s
    EXPECT_FALSE(h.active("Bear/Slash2"));
    EXPECT_EQ(sound.play_count(), 1);
}

} // namespace
