/*
 * Compares the body's downward speed with that of the previous physics step and plays the dust
 * when a fast fall has all but stopped.
 */
#include "game/player/landing_dust.hpp"

#include "engine/core/object.hpp"
#include "engine/fx/particle_emitter.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/registry.hpp"

namespace game {

const engine::TypeRegistration<landing_dust> registration("landing_dust");

void landing_dust::describe(engine::TypeBuilder<landing_dust>& type) { type.field("dust", &landing_dust::dust); }

void landing_dust::start() { m_body = object().get<engine::Rigidbody>(); }

void landing_dust::fixed_update() {
    if (!m_body) return;
    const float fall = -m_body->velocity().y;
    // Speeds of 6 then 0.2 play the dust; 6, 3, 0 do not, because 3 replaces the 6 before the
    // stop.
    if (m_last_fall > k_landing_speed && fall < 0.5f && dust) dust->play();
    m_last_fall = fall;
}

} // namespace game
