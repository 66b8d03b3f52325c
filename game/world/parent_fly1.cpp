/*
 * Runs both rugs from one late update: it watches the decks, sends back or holds the rugs'
 * animators, then parents or frees the bear as the shared flags ask. The two rugs differ only in
 * their flags and in the watch and hold state kept for each.
 */
#include "game/world/parent_fly1.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<parent_fly1> registration("parent_fly1");

void parent_fly1::describe(engine::TypeBuilder<parent_fly1>& type) {
    PlayerCarrier::describe(type);
    type.field("fly", &parent_fly1::fly).field("fly2", &parent_fly1::fly2);
}

void parent_fly1::start() {
    // A ride cut short by a death or a reload would carry the bear off in the next scene.
    player_ontrain = false;
    player_ontrain2 = false;
    player_finishtrain = false;
    player_finishtrain2 = false;
}

void parent_fly1::late_update() {
    // Watched before the ride flags are read below, so a ride ended here does not parent the bear
    // again this frame.
    const bool empty1 = m_watch_deck(player_ontrain, fly.get(), m_deck1);
    const bool empty2 = m_watch_deck(player_ontrain2, fly2.get(), m_deck2);
    engine::Animator* mover1 = m_mover(fly.get());
    engine::Animator* mover2 = m_mover(fly2.get());
    m_send_back(mover1, empty1, "go_train");
    m_send_back(mover2, empty2, "go_train");
    m_hold(mover1, m_over_bear(fly.get(), empty1), m_hold1);
    m_hold(mover2, m_over_bear(fly2.get(), empty2), m_hold2);
    if (player_ontrain) {
        if (!has_ref(*this, fly)) return;
        SetParent(fly.get());
    }
    if (player_ontrain2) {
        if (!has_ref(*this, fly2)) return;
        SetParent(fly2.get());
    }
    if (player_finishtrain) {
        player_ontrain = false;
        DetachFromParent();
    }
    if (player_finishtrain2) {
        player_ontrain2 = false;
        DetachFromParent();
        // DetachFromParent lowers just the flag handed to the constructor, player_finishtrain, so
        // this one is lowered by hand.
        player_finishtrain2 = false;
    }
}

} // namespace game
