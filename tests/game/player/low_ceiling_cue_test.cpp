#include "game/player/low_ceiling_cue.hpp"

#include "engine/input/input.hpp"
#include "engine/ui/text.hpp"
#include "game/player/ThirdPersonCharacter.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

namespace {

// Level 1: a two-unit ledge from x = 6 to 12, and a ceiling to crawl under
// from x = 18 to 24, its underside 1.65 over the ground.
TEST(LowCeilingCue, ShowsOnlyOnTheGroundBeforeACeilingToCrawlUnder) {
    struct Case {
        const char* where;
        engine::Vec3 bear;
        bool facing_right;
        bool shown;
    };
    for (const Case& c : {Case{"before the ceiling", {16.0f, 0.0f, 0.0f}, true, true},
                          Case{"just at it", {17.5f, 0.0f, 0.0f}, true, true},
                          Case{"turned away from it", {16.0f, 0.0f, 0.0f}, false, false},
                          Case{"before the ledge, a wall to the bear", {4.5f, 0.0f, 0.0f}, true, false},
                          Case{"in the air before the ceiling", {16.0f, 1.2f, 0.0f}, true, false},
                          Case{"on the ledge, far from it", {10.0f, 2.0f, 0.0f}, true, false}}) {
        SCOPED_TRACE(c.where);
        test::Harness h;
        h.load("LVL_01");
        h.frames(2);
        game::ThirdPersonCharacter::kanan = c.facing_right;
        test::move_bear(h, c.bear);
        h.frames(1);
        EXPECT_EQ(h.active("Player/Low ceiling ahead"), c.shown);
    }
}

// The crouch key's sign waits for the first ceiling to crawl under, not the
// level's start, and names the key or the pad's button alike.
TEST(LowCeilingCue, TheCrouchKeyHintWaitsForTheFirstLowCeiling) {
    for (const auto device : {engine::InputDevice::keyboard, engine::InputDevice::gamepad}) {
        SCOPED_TRACE(device == engine::InputDevice::keyboard ? "keys" : "pad");
        test::Harness h;
        h.engine().input().set_device_in_use(device);
        h.load("LVL_01");
        const auto* hint = h.object("Key hints/Crouch hint").get<engine::Text>();
        h.seconds(2.0f);
        EXPECT_FALSE(hint->enabled()) << "shown at the start";
        test::move_bear(h, {16.0f, 0.0f, 0.0f});
        h.frames(2);
        EXPECT_TRUE(hint->enabled());
        EXPECT_EQ(hint->text, "↓  crouch");
    }
}

} // namespace
