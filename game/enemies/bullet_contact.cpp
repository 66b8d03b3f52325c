/*
 * Funnels both kinds of touch into the subclass's m_touched: contacts go straight through, trigger
 * entries only when the other object has an enabled collider that is not a trigger.
 */
#include "game/enemies/bullet_contact.hpp"

#include "engine/core/object.hpp"
#include "engine/physics/colliders.hpp"

namespace game {

namespace {
bool touches_solid(const engine::Object& other) {
    for (const engine::Collider* c : other.get_all<engine::Collider>())
        if (c->enabled() && !c->is_trigger) return true;
    return false;
}
} // namespace

void BulletContact::on_contact_enter(engine::Object& other) { m_touched(other); }

void BulletContact::on_trigger_enter(engine::Object& other) {
    if (touches_solid(other)) m_touched(other);
}

} // namespace game
