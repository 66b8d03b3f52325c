/*
 * Plays a particle effect when an object tagged Player first enters the trigger; a private latch
 * ignores later entries.
 */
#include "game/player/pickup_sparkle.hpp"

#include "engine/core/object.hpp"
#include "engine/fx/particle_emitter.hpp"
#include "engine/scene/registry.hpp"

namespace game {

const engine::TypeRegistration<pickup_sparkle> registration("pickup_sparkle");

void pickup_sparkle::describe(engine::TypeBuilder<pickup_sparkle>& type) {
    type.field("sparkle", &pickup_sparkle::sparkle);
}

void pickup_sparkle::on_trigger_enter(engine::Object& other) {
    if (m_done || !other.compare_tag("Player") || !sparkle) return;
    // An unset sparkle returns above, before the latch is spent.
    m_done = true;
    sparkle->play();
}

} // namespace game
