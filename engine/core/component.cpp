#include "engine/core/component.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace engine {

Transform& Component::transform() const { return m_object->transform(); }
Scene& Component::scene() const { return m_object->scene(); }
Engine& Component::engine() const { return m_object->scene().engine(); }

void Component::set_enabled(bool enabled) {
    if (m_enabled == enabled) return;
    const bool was = active_and_enabled();
    m_enabled = enabled;
    if (was != active_and_enabled()) on_activation_changed(active_and_enabled());
}

// A component not yet on an object (a scene file setting "enabled") is inactive.
bool Component::active_and_enabled() const { return m_enabled && m_object && m_object->active_in_hierarchy(); }

} // namespace engine
