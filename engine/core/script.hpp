#pragma once

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

#include <cstddef>
#include <optional>

namespace engine {

class Object;

// A behaviour attached to an object. The engine calls the hooks in the order
// awake, enable, start (before the first update), update, late update, fixed
// update, trigger and contact events, disable, destroy.
class Script : public Component {
public:
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void fixed_update() {}
    virtual void on_trigger_enter(Object& /*other*/) {}
    virtual void on_trigger_exit(Object& /*other*/) {}
    virtual void on_contact_enter(Object& /*other*/) {}
    virtual void on_disable() {}
    virtual void on_destroy() {}

    bool started() const { return m_started; }

protected:
    // Runs the routine up to its first wait, then hands it to the scene.
    void start_routine(Routine routine);

private:
    friend class Scene;
    void on_activation_changed(bool active) final;
    void on_attach() final;
    void on_detach() final;

    bool m_awoken = false;
    bool m_started = false;
    bool m_enabled_called = false;
    // Where the scene's lists hold it, so leaving them costs the same however
    // many scripts a scene has.
    std::size_t m_script_slot = 0;
    std::optional<std::size_t> m_waiting_slot;
};

} // namespace engine
