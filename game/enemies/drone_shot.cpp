/*
 * Fires copies of a bullet from the spawn point, on an endless timer routine that begins in
 * start().
 */
#include "game/enemies/drone_shot.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<drone_shot> registration("drone_shot");

void drone_shot::describe(engine::TypeBuilder<drone_shot>& type) {
    type.field("bullet_obj", &drone_shot::bullet_obj)
        .field("spawnpoint", &drone_shot::spawnpoint)
        .op("shot_player", &drone_shot::shot_player);
}

void drone_shot::start() { start_routine(Mytimer()); }

engine::Routine drone_shot::Mytimer() {
    for (;;) {
        // The wait comes first, so the first shot is one full interval after start.
        co_await engine::WaitSeconds{k_interval};
        shot_player();
    }
}

void drone_shot::shot_player() {
    // A missing reference skips only this shot; the timer loop goes on and tries again next
    // interval.
    if (!has_ref(*this, bullet_obj) || !has_ref(*this, spawnpoint)) return;
    const engine::Transform& spawn = spawnpoint->transform();
    engine::Object* copy = scene().instantiate(*bullet_obj, spawn.position(), spawn.rotation());
    if (!copy) return;
    // The template itself stays put and hidden; only its copies fly.
    copy->set_active(true);
    // Set before the body is looked up, so a copy without a Rigidbody is still removed.
    scene().destroy(*copy, k_bullet_life);
    if (auto* body = copy->get<engine::Rigidbody>()) body->add_force(copy->transform().forward() * k_force);
}

} // namespace game
