#include "game/enemies/bullet_enemy.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<bullet_enemy> registration("bullet_enemy");

void bullet_enemy::describe(engine::TypeBuilder<bullet_enemy>& type) {
    type.field("bulletTemplate", &bullet_enemy::bulletTemplate)
        .field("bulletSpawn", &bullet_enemy::bulletSpawn)
        .field("bulletspeed", &bullet_enemy::bulletspeed)
        .field("lifetime", &bullet_enemy::lifetime)
        .op("Fire", &bullet_enemy::Fire);
}

void bullet_enemy::update() {
    // A long frame is still one shot: the countdown starts over, it does not catch up.
    timeleft -= engine().time().delta;
    if (timeleft >= 0.0f) return;
    Fire();
    timeleft = k_interval;
}

void bullet_enemy::Fire() {
    if (!has_ref(*this, bulletTemplate) || !has_ref(*this, bulletSpawn)) return;
    engine::Object* copy = scene().instantiate(*bulletTemplate);
    if (!copy) return;
    // The template itself stays put and hidden; only its copies fly.
    copy->set_active(true);
    copy->transform().set_position(bulletSpawn->transform().position());
    DestroyBulletAfterTime(*copy, lifetime);
    if (auto* body = copy->get<engine::Rigidbody>())
        body->add_force(bulletSpawn->transform().forward() * bulletspeed, engine::ForceMode::Impulse);
}

// The scene's timed destroy forgets a bullet that went earlier, on a hit.
void bullet_enemy::DestroyBulletAfterTime(engine::Object& bullet, float delay) { scene().destroy(bullet, delay); }

} // namespace game
