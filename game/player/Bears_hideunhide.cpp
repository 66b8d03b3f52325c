#include "game/player/Bears_hideunhide.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<Bears_hideunhide> registration("Bears_hideunhide");

void Bears_hideunhide::describe(engine::TypeBuilder<Bears_hideunhide>& type) {
    type.field("bears_real", &Bears_hideunhide::bears_real)
        .field("bears_RAGDOLL", &Bears_hideunhide::bears_RAGDOLL);
}

void Bears_hideunhide::update() {
    if (!bears_death) return;
    // Lowered even when the scene lacks a ragdoll, so the fault is told once.
    bears_death = false;
    if (!has_ref(*this, bears_real, "bears_real") || !has_ref(*this, bears_RAGDOLL, "bears_RAGDOLL")) return;
    bears_real->set_active(false);
    bears_RAGDOLL->set_active(true);
    bears_RAGDOLL->transform().set_position(bears_real->transform().position());
}

} // namespace game
