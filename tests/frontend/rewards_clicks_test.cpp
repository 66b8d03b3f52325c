// The rewards screen clicked as a hurried player clicks: twice, fast, on one spot.
#include "tests/frontend/sdl_play.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec2;

class RewardsClicks : public test::SdlPlay {
protected:
    // SDL gives the mouse in window points, y down.
    SDL_Event mouse(Uint32 type, Vec2 at) const {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(pixels.y - at.y);
        return e;
    }
    void click_at(Vec2 at) {
        frame({mouse(SDL_MOUSEBUTTONDOWN, at)});
        frame({mouse(SDL_MOUSEBUTTONUP, at)});
    }
};

// The claim gives way to CLOSE on the same spot; the message of what was won
// stands over it until its own OK is pressed.
TEST_F(RewardsClicks, ADoubleClickOnClaimLeavesTheRewardMessageShown) {
    g.load("REWARDS");
    frames(2);
    const Vec2 claim = centre("Canvas/Calendar/Button claim");
    click_at(claim);
    click_at(claim);
    frames(2);
    EXPECT_TRUE(g.active("Canvas/Calendar/Got")) << "the second click closed the calendar";
    EXPECT_EQ(g.store().read_int("coins", -1), 100) << "paid once";
    click_at(centre("Canvas/Calendar/Got/Button ok"));
    frames(1);
    EXPECT_FALSE(g.active("Canvas/Calendar/Got"));
}

} // namespace
