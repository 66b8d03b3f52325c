/*
 * Turns activation changes and detachment into enable, disable and destroy hooks, with one flag
 * pairing each on_disable with an earlier on_enable.
 */
#include "engine/core/script.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace engine {

void Script::start_routine(Routine routine) { scene().start_routine(object(), std::move(routine)); }

void Script::on_attach() {}

void Script::on_detach() {
    // Cleared before the hook runs, so a deactivation arriving from inside on_disable cannot call
    // it again.
    if (m_enabled_called) {
        m_enabled_called = false;
        on_disable();
    }
    if (m_awoken) on_destroy();
}

void Script::on_activation_changed(bool active) {
    // Awake comes first, from the scene, once the object's tree is built.
    if (!m_awoken) return;
    const bool want = active && enabled();
    if (want && !m_enabled_called) {
        m_enabled_called = true;
        on_enable();
    } else if (!want && m_enabled_called) {
        m_enabled_called = false;
        on_disable();
    }
}

} // namespace engine
