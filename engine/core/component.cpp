#include "engine/core/component.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace engine {

Transform& Component::transform() const { return m_object->transform(); }
Scene& Component::scene() const { return m_object->scene(); }
Engine& Component::engine() const { return m_object->scene().engine(); }

void Component::set_enabled(bool enabled) {
    if (m_enabled == enabled) return;
    const bool was = m_active;
    m_enabled = enabled;
    refresh_active();
    if (was != m_active) on_activation_changed(m_active);
}

// A component not yet on an object (a scene file setting "enabled") is inactive.
void Component::refresh_active() { m_active = m_enabled && m_object && m_object->active_in_hierarchy(); }

} // namespace engine
