/*
 * Gives scripts one way to check a scene reference: a set one passes silently, an unset one logs a
 * warning and yields false.
 */
#include "game/state/scene_ref.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object_ref.hpp"

#include <string>

namespace game {

bool has_ref(const engine::Component& owner, const void* ref, std::string_view field) {
    if (ref) return true;
    owner.engine().log().warning(owner.type_name() + " on \"" + owner.object().path() + "\": " + std::string(field) +
                                 " is not set");
    return false;
}

bool has_ref(const engine::Component& owner, const engine::ObjectRef& ref) {
    return has_ref(owner, ref.get(), ref.name());
}

void set_shown(const engine::Component& owner, const engine::ObjectRef& target, bool shown) {
    // The warning is repeated on each call, so an unset target used every frame logs every frame.
    if (has_ref(owner, target)) target->set_active(shown);
}

} // namespace game
