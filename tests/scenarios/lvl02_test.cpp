/*
 * Plays one level by its own controls and checks what shows up: the double on the stairs, the
 * climb over the wall and the sword. The fixture gives each test a fresh harness; the tests load
 * the level, then place the bear or click a button and step frames to the moment they want to look
 * at. The waits are part of the checks, because a different number of frames looks at another
 * moment of the same animation.
 */
#include "engine/anim/animator.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/joystick.hpp"
#include "game/player/Bears_hideunhide.hpp"
#include "game/player/select_char_ingame.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

// LVL_02 holds a stairs set-up at the start, a wall with an edge to grab
// past the fire, and the sword controls once the sword is bought.
class LevelTwo : public ::testing::Test {
protected:
    void load() {
        h.load("LVL_02");
        h.frames(2);
    }
    engine::Object& bear() { return h.object("Player"); }
    engine::Animator& anim() { return *bear().get<engine::Animator>(); }
    // Moves the bear at once instead of walking it, then steps two frames so that the level runs
    // with the new position before the caller checks anything.
    void put_bear(Vec3 p) {
        bear().transform().set_position(p);
        h.frames(2);
    }
    void run_right() { h.object("Canvas/Joystick").get<engine::Joystick>()->set_direction({1.0f, 0.0f}); }

    test::Harness h;
};

TEST_F(LevelTwo, TheUpControlSendsTheDoubleUpTheStairsAndTheBearTakesOverAtTheTop) {
    load();
    EXPECT_FALSE(h.active("Stairs/Canvas/Button up"));
    put_bear({2.2f, 0.0f, 0.0f});
    EXPECT_TRUE(h.active("Stairs/Canvas/Button up")) << "at the foot";
    // The control has to follow the bear's distance both ways: shown at x 2.2, hidden again at x
    // -3.
    put_bear({-3.0f, 0.0f, 0.0f});
    EXPECT_FALSE(h.active("Stairs/Canvas/Button up")) << "walked away";
    put_bear({2.0f, 0.0f, 0.0f});
    ASSERT_TRUE(h.click("Stairs/Canvas/Button up"));
    EXPECT_FALSE(h.active("Player"));
    EXPECT_TRUE(h.active("Stairs/Bears_stair"));

    // The two waits are 72 and 78 frames, so the double must still be climbing at frame 72 and the
    // bear must be back by frame 150.
    h.seconds(1.2f);
    const Vec3 halfway = h.object("Stairs/Bears_stair").transform().position();
    EXPECT_GT(halfway.y, 2.0f) << "the double climbs by its clip";
    EXPECT_FALSE(h.active("Player"));
    h.seconds(1.3f);
    EXPECT_TRUE(h.active("Player"));
    EXPECT_FALSE(h.active("Stairs/Bears_stair"));
    EXPECT_FALSE(h.active("Stairs/Canvas/Button up"));
    h.seconds(0.5f);
    const Vec3 top = bear().transform().position();
    EXPECT_NEAR(top.x, 7.4f, 0.3f);
    EXPECT_NEAR(top.y, 4.0f, 0.1f) << "standing on the landing";
}

TEST_F(LevelTwo, AJumpAtTheTallWallGrabsItsEdgeAndPullsTheBearOnTop) {
    load();
    put_bear({50.0f, 0.0f, 0.0f});
    run_right();
    h.frames(20);
    ASSERT_TRUE(h.click("Canvas/Jump"));
    bool climbed = false;
    // Steps one frame at a time and stops on the frame the flag turns true, so the state check
    // below falls just after the grab. The limit of 120 frames, two seconds, keeps a missed edge
    // from looping forever.
    for (int i = 0; i < 120 && !climbed; ++i) {
        h.frames(1);
        climbed = game::Bears_hideunhide::bears_climb;
    }
    ASSERT_TRUE(climbed) << "the hands met the edge";
    h.frames(3);
    EXPECT_TRUE(anim().current_state_is("Climbing"));
    h.seconds(0.5f);
    EXPECT_FALSE(game::Bears_hideunhide::naik);
    EXPECT_FALSE(anim().get_bool("naik"));
    EXPECT_GT(bear().transform().position().y, 5.9f) << "on top of the wall";
    EXPECT_GT(bear().transform().position().x, 51.0f);
}

TEST_F(LevelTwo, NoSwordUntilItIsBought) {
    load();
    for (const char* p : {"Canvas/Sword get", "Canvas/Sword put", "Canvas/Attack", "Player/Model/Rig/Sword_back",
                          "Player/Model/Rig/shoulder_R/Sword_hand"})
        EXPECT_FALSE(h.active(p)) << p;
}

TEST_F(LevelTwo, ABoughtSwordIsDrawnSwungAndPutBack) {
    // The key is written before load(), so the level already starts with the sword owned.
    h.store().write_int("sword", 1);
    load();
    const std::string hand = "Player/Model/Rig/shoulder_R/Sword_hand";
    EXPECT_TRUE(h.active("Player/Model/Rig/Sword_back"));
    EXPECT_TRUE(h.active("Canvas/Attack"));
    ASSERT_TRUE(h.click("Canvas/Sword get"));
    h.frames(3);
    EXPECT_TRUE(anim().current_state_is("SwordPick"));
    h.seconds(0.45f);
    EXPECT_TRUE(h.active(hand));
    EXPECT_TRUE(h.active(hand + "/Hitbox"));
    EXPECT_FALSE(h.active("Player/Model/Rig/Sword_back"));
    EXPECT_TRUE(h.active("Canvas/Sword put"));
    EXPECT_FALSE(h.active("Canvas/Sword get"));

    auto& attack = *h.object("Canvas/Attack").get<engine::Button>();
    // Press and click fall before the same frame and the release comes one frame later, so the
    // game runs one frame with the button held.
    ASSERT_TRUE(attack.press());
    ASSERT_TRUE(attack.click());
    h.frames(1);
    ASSERT_TRUE(attack.release());
    h.frames(2);
    EXPECT_TRUE(anim().current_state_is("Swing"));
    EXPECT_TRUE(h.active("Player/Slash"));
    EXPECT_FALSE(game::select_char_ingame::sword_slash) << "the slash sound was played";
    // The strike volume is looked at 18 frames after the press (1 + 2 + 15) and must be gone 36
    // frames later.
    h.seconds(0.25f);
    EXPECT_TRUE(h.active(hand + "/Strike"));
    EXPECT_FALSE(h.active(hand + "/Blade"));
    h.seconds(0.6f);
    EXPECT_FALSE(h.active(hand + "/Strike"));
    EXPECT_TRUE(anim().current_state_is("Grounded"));

    ASSERT_TRUE(h.click("Canvas/Sword put"));
    h.seconds(0.45f);
    EXPECT_FALSE(h.active(hand));
    EXPECT_TRUE(h.active("Player/Model/Rig/Sword_back"));
}

} // namespace
