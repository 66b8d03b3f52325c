// Level 1 played with two fingers through the SDL finger events the window
// reads: one thumb holds the joystick while the other uses a button.
#include "engine/core/scene.hpp"
#include "engine/ui/joystick.hpp"
#include "game/player/ThirdPersonUserControl.hpp"
#include "tests/frontend/sdl_play.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// Each finger event carries its own id, and frame() hands a frame's events to SdlInput in the
// order given, so two fingers can be mixed freely.
class TouchPlay : public test::SdlPlay {
protected:
    // Running the level's first frames here also fills the ui layout, which centre() needs.
    void SetUp() override { start("LVL_01"); }
    // SDL gives a finger's place as fractions of the window, y down.
    SDL_Event finger(Uint32 type, SDL_FingerID id, Vec2 at) const {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / pixels.x;
        // In the 720-pixel-high window a point at y = 180 gives 1 - 0.25 = 0.75, three quarters of
        // the way down.
        e.tfinger.y = 1.0f - at.y / pixels.y;
        return e;
    }
    engine::Joystick& stick() { return *g.object("Canvas/Joystick").get<engine::Joystick>(); }
};

TEST_F(TouchPlay, ASecondFingerJumpsWhileTheFirstHoldsTheJoystick) {
    // Both places are read before any finger goes down, from the layout of the last frame run.
    const Vec2 stick_at = centre("Canvas/Joystick");
    const Vec2 jump_at = centre("Canvas/Jump");
    const float start_x = bear().transform().position().x;
    const float ground = bear().transform().position().y;
    frame({finger(SDL_FINGERDOWN, 7, stick_at), finger(SDL_FINGERMOTION, 7, stick_at + Vec2(40, 0))});
    frame({finger(SDL_FINGERMOTION, 7, stick_at + Vec2(90, 0))});
    frames(20);
    // An ASSERT, since the rest means nothing unless the first finger really holds the stick.
    ASSERT_GT(stick().direction().x, 0.9f);

    // Down and up go in separate frames, so the button is held through one engine frame.
    frame({finger(SDL_FINGERDOWN, 3, jump_at)});
    frame({finger(SDL_FINGERUP, 3, jump_at)});
    float top = ground;
    // The highest point is kept, as the bear may be on its way down again when the loop ends.
    for (int f = 0; f < 30; ++f) {
        frame();
        top = std::max(top, bear().transform().position().y);
    }
    EXPECT_GT(top, ground + 0.5f) << "the second finger's tap jumped";
    EXPECT_GT(stick().direction().x, 0.9f) << "lifting the jumping finger kept the stick held";
    EXPECT_GT(bear().transform().position().x, start_x + 1.0f) << "the bear ran on under the stick";

    frame({finger(SDL_FINGERUP, 7, stick_at + Vec2(90, 0))});
    frame();
    EXPECT_EQ(stick().direction(), Vec2(0.0f));
}

TEST_F(TouchPlay, EachFingerLiftedEndsOnlyItsOwnControl) {
    auto& control = *bear().get<game::ThirdPersonUserControl>();
    const Vec2 stick_at = centre("Canvas/Joystick");
    const Vec2 crouch_at = centre("Canvas/Crouch");
    frame({finger(SDL_FINGERDOWN, 0, stick_at), finger(SDL_FINGERMOTION, 0, stick_at + Vec2(90, 0))});
    frame({finger(SDL_FINGERDOWN, 1, crouch_at)});
    frames(3);
    ASSERT_TRUE(control.crouch);
    ASSERT_GT(stick().direction().x, 0.9f);

    // This time the joystick finger goes first, while finger 1 stays on the crouch button.
    frame({finger(SDL_FINGERUP, 0, stick_at + Vec2(90, 0))});
    frames(2);
    EXPECT_EQ(stick().direction(), Vec2(0.0f));
    EXPECT_TRUE(control.crouch) << "the crouching finger is still down";

    // Finger 0 comes back and drags the other way, so a reading below -0.9 cannot be left over
    // from the first drag.
    frame({finger(SDL_FINGERDOWN, 0, stick_at), finger(SDL_FINGERMOTION, 0, stick_at + Vec2(-90, 0))});
    frame({finger(SDL_FINGERUP, 1, crouch_at)});
    frames(2);
    EXPECT_FALSE(control.crouch);
    EXPECT_LT(stick().direction().x, -0.9f) << "the steering finger is still down";
}

} // namespace
