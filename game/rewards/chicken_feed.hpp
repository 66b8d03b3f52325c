#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Text;
}

namespace game {

// A stock of feed used ten units at a time and refilled for free; its two
// buttons are found by their paths in the scene.
class chicken_feed final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<chicken_feed>& type);

    // Shared game flags.
    static inline Flag<bool> klik_feed{
        false,
        {"chicken_feed::klik_feed",
         "Request to use a portion of feed; raised by no script; chicken_feed uses one and lowers it."}};
    static inline Flag<bool> buy_chicken_feed{
        false,
        {"chicken_feed::buy_chicken_feed",
         "Request to refill the feed stock; raised by no script; chicken_feed refills and lowers it."}};

    static constexpr const char* k_feed_button = "Panel/Button feed the chiken";
    static constexpr const char* k_buy_button = "Panel/Button buy chiken feed";

    engine::ComponentRef<engine::Text> stock_feed;
    int int_stock_feed = 0;

    void start() override;
    void update() override;

private:
    void m_show_stock();
    void m_set_interactable(const char* path, bool interactable);
};

} // namespace game
