#include "game/enemies/bullets.hpp"

#include "engine/core/scene.hpp"
#include "engine/scene/registry.hpp"
#include "game/enemies/bullet_contact.hpp"

namespace game {

const engine::TypeRegistration<bullets> registration("bullets");

void bullets::on_contact_enter(engine::Object& /*other*/) { m_gone(); }

void bullets::on_trigger_enter(engine::Object& other) {
    if (touches_solid(other)) m_gone();
}

void bullets::m_gone() { scene().destroy(object()); }

} // namespace game
