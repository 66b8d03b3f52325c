/*
 * Counts five-second periods and on the second one triggers the panel animation and enables the
 * feed button, both looked up by path in the scene.
 */
#include "game/world/timer.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/ui/button.hpp"

namespace game {

const engine::TypeRegistration<timer> registration("timer");

namespace {
constexpr const char* k_panel = "Panel";
constexpr const char* k_feed_button = "Panel/Button feed the chiken";
} // namespace

void timer::start() { tick_feed = 0; }

void timer::update() {
    timeleft -= engine().time().delta;
    // However long the frame, one period passes at most.
    if (timeleft >= 0.0f) return;
    // The overrun is dropped, not carried over: a period that ends at -0.2 is followed by a full
    // five seconds.
    timeleft = 5.0f;
    ++tick_feed;
    if (tick_feed != 2) return;
    engine::Object* panel = scene().find(k_panel);
    engine::Animator* animator = panel ? panel->get<engine::Animator>() : nullptr;
    if (!animator) {
        engine().log().warning("timer on \"" + object().path() + "\": no \"" + k_panel + "\" with an animator");
        return;
    }
    animator->set_trigger("gt");
    engine::Object* feed = scene().find(k_feed_button);
    engine::Button* button = feed ? feed->get<engine::Button>() : nullptr;
    if (!button) {
        engine().log().warning("timer on \"" + object().path() + "\": no button \"" + k_feed_button + "\"");
        return;
    }
    button->interactable = true;
    // Counting restarts once the button is usable, so with both objects found the refresh comes at
    // periods 2, 4 and 6, about every ten seconds.
    tick_feed = 0;
}

} // namespace game
