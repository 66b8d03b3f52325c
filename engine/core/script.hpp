#pragma once

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <type_traits>

namespace engine {

class Object;

// The scene's lists of scripts (see Scene::run_update): all of them, those
// still to start, and those with each per-frame hook of their own.
enum ScriptList : std::size_t {
    k_all_scripts,
    k_unstarted_scripts,
    k_updating_scripts,
    k_late_updating_scripts,
    k_fixed_updating_scripts,
    k_script_list_count
};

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

    // The scene calls a script only in the per-frame passes its type has a
    // hook of its own for: most scripts of a level (coins, triggers, props)
    // have none and cost nothing in a frame where nothing touches them. Set
    // from the type as it is made (make_component); a script made any other
    // way is called in every pass.
    template <class T>
    void learn_frame_hooks();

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
    bool m_updates = true;
    bool m_late_updates = true;
    bool m_fixed_updates = true;
    // Where the scene's lists hold it (k_not_listed: not on that list), so
    // leaving them costs the same however many scripts a scene has.
    static constexpr std::size_t k_not_listed = ~std::size_t{0};
    std::array<std::size_t, k_script_list_count> m_list_slots = [] {
        std::array<std::size_t, k_script_list_count> slots;
        slots.fill(k_not_listed);
        return slots;
    }();
    std::optional<std::size_t> m_waiting_slot;
};

template <class T>
void Script::learn_frame_hooks() {
    static_assert(std::is_base_of_v<Script, T>);
    // A hook that T, or a class between T and Script, declares is a member of
    // a class other than Script. One that cannot be looked at from here (a
    // private override) is taken as T's own.
    const auto own = [](auto hook) { return !std::is_same_v<decltype(hook), void (Script::*)()>; };
    if constexpr (requires { &T::update; }) m_updates = own(&T::update);
    if constexpr (requires { &T::late_update; }) m_late_updates = own(&T::late_update);
    if constexpr (requires { &T::fixed_update; }) m_fixed_updates = own(&T::fixed_update);
}

} // namespace engine
