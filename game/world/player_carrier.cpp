/*
 * Attaches the bear to a carrier and releases it.
 */
#include "game/world/player_carrier.hpp"

#include "engine/core/object.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

void PlayerCarrier::SetParent(engine::Object* newParent) {
    if (has_ref(*this, player, "player")) player->set_parent(newParent);
}

void PlayerCarrier::DetachFromParent() {
    if (!has_ref(*this, player, "player")) return;
    player->set_parent(nullptr);
    // Lowers the flag the carrier passed to the constructor, so the finish is handled once.
    m_finish = false;
}

} // namespace game
