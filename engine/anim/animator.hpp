#pragma once

#include "engine/anim/anim_controller.hpp"
#include "engine/anim/clip_binding.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/registry.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A script on the animator's object that takes over root motion: it gets
// each update's root displacement (world space) and the update's time.
class RootMotionReceiver {
public:
    virtual void on_animator_move(const Vec3& delta, float dt) = 0;

protected:
    ~RootMotionReceiver() = default;
};

// Plays an object's animation controller: parameters, the current state on
// its one layer, transitions, the clips' poses and events, and root motion.
// Updated by the scene's animation system after the frame's updates and
// routines, in headless runs too.
class Animator final : public Component {
public:
    static void describe(TypeBuilder<Animator>& type);

    float speed = 1.0f; // playback rate; scales clip time and root motion alike
    bool apply_root_motion = true;

    // Replaces the controller and starts it in its default state. The clips
    // are bound to the objects under this one once the whole tree is built;
    // a path or script that is not there fails the load.
    std::string load_controller(const Json& j, const Registry& registry, RefSink& refs);
    const AnimController& controller() const { return m_controller; }

    // Parameters. An unknown name, or one of another kind, is logged once and
    // otherwise ignored (reads give 0 / false).
    void set_float(std::string_view name, float value);
    // Critically damped approach toward `value`, reaching it in about `damp_time`.
    void set_float(std::string_view name, float value, float damp_time, float dt);
    float get_float(std::string_view name) const;
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
    // Stays set until a transition uses it or it is reset.
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);

    bool current_state_is(std::string_view name) const;
    // "" without a controller.
    const std::string& current_state() const;
    // Clip time over clip length; grows past 1 as a clip loops.
    float normalized_time() const;
    bool in_transition() const { return m_next >= 0; }

    // One update of `dt` seconds: a transition if one is due, clip time, the
    // pose, root motion, then the events the clip time passed.
    void update(float dt);

    void on_attach() override;
    void on_detach() override;

private:
    int find_parameter(std::string_view name, AnimController::ParamKind kind) const;
    bool holds(const AnimController::Condition& c) const;
    void try_transition();
    // Root displacement while the clip moves on by `advance` in `step` seconds.
    Vec3 root_step(int state, float clip_time, float advance, float step) const;
    // How fast a state's clip plays, and the share of its blend clip, from the parameters.
    float playback(int state) const;
    ClipBinding::StateAt state_at(int state, float time) const;
    void deliver(const Vec3& local_delta, float dt);
    void fire_events();

    AnimController m_controller;
    std::vector<float> m_values;
    std::vector<float> m_damp_velocity;
    int m_state = -1;
    float m_time = 0.0f;
    int m_next = -1;
    float m_next_time = 0.0f;
    float m_fade_elapsed = 0.0f;
    float m_fade_duration = 0.0f;
    mutable std::vector<std::string> m_warned;
    ClipBinding m_binding;
    unsigned long long m_removals_seen = 0;
    std::vector<ClipBinding::Firing> m_firings;
};

} // namespace engine
