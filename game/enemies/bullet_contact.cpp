#include "game/enemies/bullet_contact.hpp"

#include "engine/core/object.hpp"
#include "engine/physics/colliders.hpp"

namespace game {

bool touches_solid(const engine::Object& other) {
    for (const engine::Collider* c : other.get_all<engine::Collider>())
        if (c->enabled() && !c->is_trigger) return true;
    return false;
}

} // namespace game
