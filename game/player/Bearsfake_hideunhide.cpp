/*
 * Swaps the playable character and its stairs double by activating one and deactivating the other.
 * naik_stair starts the climb at once, while the way back takes two steps: not_stair moves the
 * character and raises detach_stair, and the next update makes the swap.
 */
#include "game/player/Bearsfake_hideunhide.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<Bearsfake_hideunhide> registration("Bearsfake_hideunhide");

void Bearsfake_hideunhide::describe(engine::TypeBuilder<Bearsfake_hideunhide>& type) {
    type.field("bears_real", &Bearsfake_hideunhide::bears_real)
        .field("bears_stair", &Bearsfake_hideunhide::bears_stair)
        .field("detach_stair", &Bearsfake_hideunhide::detach_stair)
        .op("naik_stair", &Bearsfake_hideunhide::naik_stair)
        .op("not_stair", &Bearsfake_hideunhide::not_stair);
}

void Bearsfake_hideunhide::start() {
    m_climb = object().get<engine::Animator>();
    // The field is also open to scene data, and a raised value would swap the objects on the first
    // update.
    detach_stair = false;
}

void Bearsfake_hideunhide::naik_stair() {
    if (!has_ref(*this, bears_real) || !has_ref(*this, bears_stair)) return;
    // Only a character in play climbs: not one already on the stairs, about
    // to come back from them, or dead.
    if (!bears_real->active_self() || detach_stair) return;
    bears_real->set_active(false);
    bears_stair->set_active(true);
    if (m_climb) m_climb->set_trigger("naik");
}

void Bearsfake_hideunhide::not_stair() {
    if (!has_ref(*this, bears_real) || !has_ref(*this, bears_stair)) return;
    // Placed while still inactive, so the character reappears where the double stopped.
    bears_real->transform().set_position(bears_stair->transform().position());
    detach_stair = true;
}

void Bearsfake_hideunhide::update() {
    if (!detach_stair) return;
    // Lowered before the references are checked, so a missing one does not bring the request back
    // every frame.
    detach_stair = false;
    if (!has_ref(*this, bears_real) || !has_ref(*this, bears_stair)) return;
    bears_real->set_active(true);
    bears_stair->set_active(false);
}

} // namespace game
