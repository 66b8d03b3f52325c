/*
 * Runs a feed counter from two static request flags that update() polls each frame: one takes ten
 * units, the other sets the count back to 100. Both branches redraw the label and switch buttons
 * at the limits, and each lowers its own flag so that one request is served once.
 */
#include "game/rewards/chicken_feed.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/state/scene_ref.hpp"

#include <string>

namespace game {

const engine::TypeRegistration<chicken_feed> registration("chicken_feed");

void chicken_feed::describe(engine::TypeBuilder<chicken_feed>& type) {
    type.field("stock_feed", &chicken_feed::stock_feed);
}

void chicken_feed::start() {
    int_stock_feed = 100;
    m_show_stock();
    m_set_interactable(k_buy_button, false);
}

void chicken_feed::update() {
    if (klik_feed) {
        int_stock_feed -= 10;
        m_show_stock();
        // Exactly zero is reached because 100 is a multiple of the portion: 100, 90, down to 0
        // after ten uses.
        if (int_stock_feed == 0) {
            m_set_interactable(k_feed_button, false);
            m_set_interactable(k_buy_button, true);
        }
        klik_feed = false;
    }
    // Comes after the portion, so with both flags up in one frame the count ends at 100.
    if (buy_chicken_feed) {
        int_stock_feed = 100;
        m_show_stock();
        m_set_interactable(k_feed_button, true);
        buy_chicken_feed = false;
    }
}

void chicken_feed::m_show_stock() {
    if (has_ref(*this, stock_feed)) stock_feed->text = std::to_string(int_stock_feed);
}

void chicken_feed::m_set_interactable(const char* path, bool interactable) {
    engine::Object* o = scene().find(path);
    auto* button = o ? o->get<engine::Button>() : nullptr;
    if (has_ref(*this, button, path)) button->interactable = interactable;
}

} // namespace game
