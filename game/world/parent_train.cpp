#include "game/world/parent_train.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<parent_train> registration("parent_train");

void parent_train::describe(engine::TypeBuilder<parent_train>& type) {
    PlayerCarrier::describe(type);
    type.field("train", &parent_train::train);
}

void parent_train::start() {
    // A ride cut short by a death or a reload would carry the bear off in the next scene.
    player_ontrain = false;
    player_finishtrain = false;
}

void parent_train::late_update() {
    if (switch_on) switch_on = false;
    m_watch_deck(player_ontrain, train.get(), m_deck);
    if (player_ontrain) {
        engine().log().message("player_ontrain: true");
        if (!has_ref(*this, train)) return;
        SetParent(train.get());
    }
    if (player_finishtrain) {
        player_ontrain = false;
        DetachFromParent();
    }
}

} // namespace game
