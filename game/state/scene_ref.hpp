#pragma once

#include "engine/core/component_ref.hpp"

#include <string_view>

namespace engine {
class Component;
} // namespace engine

namespace game {

// A scene reference a script needs but the scene left unset: the warning names
// the script's object and the field, and the step that needs it is skipped.
bool has_ref(const engine::Component& owner, const void* ref, std::string_view field);
bool has_ref(const engine::Component& owner, const engine::ObjectRef& ref);
template <class T>
bool has_ref(const engine::Component& owner, const engine::ComponentRef<T>& ref) {
    return has_ref(owner, ref.get(), ref.name());
}

// Shows or hides the reference's target, or warns as above when it is unset.
void set_shown(const engine::Component& owner, const engine::ObjectRef& target, bool shown);

} // namespace game
