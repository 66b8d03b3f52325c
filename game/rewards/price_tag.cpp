/*
 * Keeps the button on this script's own object in step with the shared balance by comparing the
 * two again in each late update.
 */
#include "game/rewards/price_tag.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "game/rewards/BuyingSystem.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<price_tag> registration("price_tag");

void price_tag::describe(engine::TypeBuilder<price_tag>& type) { type.field("price", &price_tag::price); }

void price_tag::start() { has_ref(*this, object().get<engine::Button>(), "Button"); }

void price_tag::late_update() {
    // Equality is enough: at a price of 50, a balance of 50 enables the button and 49 disables it.
    if (auto* button = object().get<engine::Button>()) button->interactable = BuyingSystem::money >= price;
}

} // namespace game
