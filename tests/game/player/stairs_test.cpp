/*
 * Checks the climb by stairs, in which the real bear is hidden and a double shown in its place,
 * then swapped back where the double stands. The up control appears while the bear's feet overlap
 * the stairs trigger, and its click runs naik_stair on the Stairs object. not_stair ends the climb
 * in two steps: the bear is placed at once but shown a frame later. Tests move the bear directly
 * and then run frames, so that the overlap is noticed.
 */
#include "game/player/Bearsfake_hideunhide.hpp"

#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace {

// The bear carries a stairs volume; stairs to its right; the up control on a
// canvas; a stairs set-up whose double stands at the top of the stairs.
constexpr const char* k_stairs = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 4]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Up", "components": [{"type": "UiRect"}, {"type": "Button", "on_click": [
            {"target": "/Stairs", "script": "Bearsfake_hideunhide", "op": "naik_stair"}]}]}]},
    {"name": "Stairs", "components": [
        {"type": "Bearsfake_hideunhide", "bears_real": "/Player", "bears_stair": "/Stairs/Double"}],
     "children": [
        {"name": "Foot", "tag": "stair", "position": [5, 1, 0],
         "components": [{"type": "BoxCollider", "is_trigger": true, "size": [1, 2, 2]}]},
        {"name": "Double", "active": false, "position": [9, 3, 0]}]},
    {"name": "Player", "tag": "Player", "components": [
        {"type": "Rigidbody", "freeze_rotation_x": true, "freeze_rotation_y": true, "freeze_rotation_z": true},
        {"type": "CapsuleCollider", "center": [0, 0.9, 0], "height": 1.8, "radius": 0.4}],
     "children": [{"name": "Feet", "position": [0, 0.3, 0], "components": [
        {"type": "BoxCollider", "is_trigger": true, "size": [0.5, 0.5, 0.5]},
        {"type": "collide_stair", "button_up": "/Canvas/Up"}]}]}
]})";

TEST(Stairs, TheUpControlIsOfferedOnlyAtTheFootOfStairs) {
    test::Harness h;
    h.load_text(k_stairs);
    h.frames(2);
    EXPECT_FALSE(h.active("Canvas/Up"));
    // The foot trigger spans x 4.5 to 5.5 and y 0 to 2. With the bear at x = 5 its feet volume
    // covers 4.75 to 5.25, well inside; at x = 0 they are apart.
    h.object("Player").transform().set_position({5.0f, 0.0f, 0.0f});
    h.frames(2);
    EXPECT_TRUE(h.active("Canvas/Up"));
    h.object("Player").transform().set_position({0.0f, 0.0f, 0.0f});
    h.frames(2);
    EXPECT_FALSE(h.active("Canvas/Up"));
    // A second visit checks that leaving the stairs has not used the control up.
    h.object("Player").transform().set_position({5.0f, 0.0f, 0.0f});
    h.frames(2);
    EXPECT_TRUE(h.active("Canvas/Up"));
}

TEST(Stairs, UpSwapsInTheDoubleAndNotStairSwapsBackOneFrameLaterAtItsPlace) {
    test::Harness h;
    h.load_text(k_stairs);
    h.frames(1);
    h.object("Player").transform().set_position({5.0f, 0.0f, 0.0f});
    h.frames(2);
    ASSERT_TRUE(h.click("Canvas/Up"));
    EXPECT_FALSE(h.active("Player"));
    EXPECT_TRUE(h.active("Stairs/Double"));

    auto& stairs = *h.object("Stairs").get<game::Bearsfake_hideunhide>();
    // Called twice in one frame on purpose: both calls must amount to one swap back, leaving
    // nothing pending that could hide the bear again later.
    stairs.not_stair();
    stairs.not_stair();
    // The double's local position under Stairs, which itself sits at the origin.
    EXPECT_EQ(h.object("Player").transform().position(), engine::Vec3(9.0f, 3.0f, 0.0f));
    EXPECT_FALSE(h.active("Player")) << "placed now, shown next frame";
    h.frames(1);
    EXPECT_TRUE(h.active("Player"));
    EXPECT_FALSE(h.active("Stairs/Double"));
    EXPECT_FALSE(stairs.detach_stair);
    // The bear returned at x = 9, beyond the trigger's edge at 5.5, so the control it had used
    // must be gone.
    EXPECT_FALSE(h.active("Canvas/Up")) << "back in play away from the foot";
    h.frames(1);
    EXPECT_TRUE(h.active("Player")) << "one swap back for the two calls";
}

TEST(Stairs, UpDoesNothingForABearThatIsNotInPlay) {
    test::Harness h;
    h.load_text(k_stairs);
    h.frames(1);
    h.object("Player").transform().set_position({5.0f, 0.0f, 0.0f});
    h.frames(2);
    h.object("Player").set_active(false); // dead at the foot of the stairs
    // The control is still shown and takes the click, so it is naik_stair itself that declines:
    // without this a dead bear would reappear as the double.
    ASSERT_TRUE(h.click("Canvas/Up"));
    EXPECT_FALSE(h.active("Stairs/Double"));
    EXPECT_FALSE(h.active("Player"));
}

} // namespace
