#include "game/enemies/gun_lookup.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<gun_lookup> registration("gun_lookup");

void gun_lookup::describe(engine::TypeBuilder<gun_lookup>& type) { type.field("look_at", &gun_lookup::look_at); }

void gun_lookup::update() {
    if (!has_ref(*this, look_at)) return;
    engine::Transform& gun = transform();
    const engine::Vec3 target = look_at->transform().position();
    const engine::Vec3 level_target{target.x, gun.position().y, target.z};
    // Straight above or below gives no direction to face; the gun keeps its own.
    if (engine::nearly_equal(level_target, gun.position())) return;
    gun.look_at(level_target);
    gun.rotate_about_own_axis(engine::k_up, 90.0f);
}

} // namespace game
