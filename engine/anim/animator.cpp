/*
 * Plays a parsed controller on one object. load_controller sets the parameter values and the
 * starting state, attaching registers the animator with the scene's animation system, and update
 * then moves everything on: it may start a transition, advances one or two clip clocks, poses the
 * objects through the binding, delivers root motion and finally fires events. The setters only
 * write into m_values, which the next update reads. During a cross-fade m_next holds the target
 * while m_state is still the source; otherwise m_next is -1.
 */
#include "engine/anim/animator.hpp"

#include "engine/anim/animation_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/script.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

const TypeRegistration<Animator> registration("Animator");

void Animator::describe(TypeBuilder<Animator>& type) {
    // The lambda keeps this pointer and uses it at each later load, so the registry must outlive
    // the type description.
    const Registry* registry = &type.registry();
    type.field("speed", &Animator::speed)
        .field("apply_root_motion", &Animator::apply_root_motion)
        .field_custom("controller", [registry](Animator& a, const Json& j, RefSink& refs) {
            return a.load_controller(j, *registry, refs);
        });
}

namespace {
// current_state returns a reference, so the empty answer needs a string that outlives the call.
const std::string k_no_state;

const char* kind_name(AnimController::ParamKind k) {
    switch (k) {
    case AnimController::ParamKind::Float:
        return "float";
    case AnimController::ParamKind::Bool:
        return "bool";
    case AnimController::ParamKind::Trigger:
        return "trigger";
    }
    return "?";
}
} // namespace

// A parse error returns before any playback field changes, and parse leaves m_controller alone on
// failure, so the previous controller keeps playing.
std::string Animator::load_controller(const Json& j, const Registry& registry, RefSink& refs) {
    const std::string err = AnimController::parse(j, registry, m_controller);
    if (!err.empty()) return err;
    refs.defer_check([this] {
        // Taken together with the bind, so update rebinds only for removals that come after it.
        // The callback holds `this`, so the animator must still exist when it runs.
        m_removals_seen = scene().removals();
        return m_binding.bind(m_controller, object());
    });
    m_values.clear();
    // m_values and m_damp_velocity run parallel to the controller's parameters; an index from
    // parameter_index is valid in all three.
    for (const auto& p : m_controller.parameters) m_values.push_back(p.default_value);
    m_damp_velocity.assign(m_values.size(), 0.0f);
    m_state = m_controller.default_state;
    m_time = 0.0f;
    // Drops a fade left over from an earlier controller, whose target index could be out of range
    // in the new one. The other fade fields are set again when a fade starts.
    m_next = -1;
    return {};
}

// The system stores a raw pointer, so each add needs the matching remove in on_detach. In a scene
// without an animation system, the animator is simply not registered.
void Animator::on_attach() {
    if (auto* system = scene().system<AnimationSystem>()) system->add(*this);
}

void Animator::on_detach() {
    if (auto* system = scene().system<AnimationSystem>()) system->remove(*this);
}

int Animator::find_parameter(std::string_view name, AnimController::ParamKind kind) const {
    const int i = m_controller.parameter_index(name);
    if (i >= 0 && m_controller.parameters[i].kind == kind) return i;
    // Scripts set parameters every step; one line per name is enough.
    if (std::find(m_warned.begin(), m_warned.end(), name) == m_warned.end()) {
        // Only the name is stored, so a name reported once stays quiet for other kinds as well.
        // The list is mutable because the const getters log too.
        m_warned.emplace_back(name);
        const std::string what = i < 0 ? "has no parameter" : std::string("has no ") + kind_name(kind) + " parameter";
        engine().log().warning("Animator on \"" + object().path() + "\" " + what + " \"" + std::string(name) + "\"");
    }
    return -1;
}

void Animator::set_float(std::string_view name, float value) {
    const int i = find_parameter(name, AnimController::ParamKind::Float);
    if (i < 0) return;
    m_values[i] = value;
    // A direct set ends any damped approach; without the reset, the next damped call would start
    // with leftover speed.
    m_damp_velocity[i] = 0.0f;
}

void Animator::set_float(std::string_view name, float value, float damp_time, float dt) {
    const int i = find_parameter(name, AnimController::ParamKind::Float);
    if (i < 0) return;
    m_values[i] = smooth_damp(m_values[i], value, m_damp_velocity[i], damp_time, dt);
}

float Animator::get_float(std::string_view name) const {
    const int i = find_parameter(name, AnimController::ParamKind::Float);
    return i < 0 ? 0.0f : m_values[i];
}

void Animator::set_bool(std::string_view name, bool value) {
    const int i = find_parameter(name, AnimController::ParamKind::Bool);
    if (i >= 0) m_values[i] = value ? 1.0f : 0.0f;
}

bool Animator::get_bool(std::string_view name) const {
    const int i = find_parameter(name, AnimController::ParamKind::Bool);
    return i >= 0 && m_values[i] != 0.0f;
}

void Animator::set_trigger(std::string_view name) {
    const int i = find_parameter(name, AnimController::ParamKind::Trigger);
    if (i >= 0) m_values[i] = 1.0f;
}

void Animator::reset_trigger(std::string_view name) {
    const int i = find_parameter(name, AnimController::ParamKind::Trigger);
    if (i >= 0) m_values[i] = 0.0f;
}

bool Animator::current_state_is(std::string_view name) const { return m_state >= 0 && current_state() == name; }

const std::string& Animator::current_state() const {
    return m_state >= 0 ? m_controller.states[m_state].name : k_no_state;
}

// Not wrapped: clip time 3 in a state of 2 seconds gives 1.5. The parser guarantees a duration
// above 0.
float Animator::normalized_time() const { return m_state >= 0 ? m_time / m_controller.states[m_state].duration : 0.0f; }

// Greater and Less are strict, so a value equal to the threshold meets neither. A trigger is only
// tested here; try_transition clears it once the whole transition is taken.
bool Animator::holds(const AnimController::Condition& c) const {
    const float v = m_values[c.parameter];
    switch (c.op) {
    case AnimController::Op::Greater:
        return v > c.value;
    case AnimController::Op::Less:
        return v < c.value;
    case AnimController::Op::True:
    case AnimController::Op::Trigger:
        return v != 0.0f;
    case AnimController::Op::False:
        return v == 0.0f;
    }
    return false;
}

void Animator::try_transition() {
    // Transitions from any state come first; within each group, file order.
    for (const bool from_any : {true, false}) {
        for (const auto& t : m_controller.transitions) {
            // An any-state transition into the current state is skipped; otherwise it would
            // restart that state on each update while its conditions hold. A transition that names
            // its source may still lead back to itself.
            if (from_any ? (t.from != AnimController::Transition::k_any || t.to == m_state) : t.from != m_state)
                continue;
            if (t.exit_time && normalized_time() < *t.exit_time) continue;
            if (!std::all_of(t.conditions.begin(), t.conditions.end(), [this](const auto& c) { return holds(c); }))
                continue;
            // Reached only when exit time and all conditions are met, so a trigger set too early
            // stays pending until the transition can really start.
            for (const auto& c : t.conditions)
                if (c.op == AnimController::Op::Trigger) m_values[c.parameter] = 0.0f;
            if (t.duration > 0.0f) {
                m_next = t.to;
                m_next_time = 0.0f;
                m_fade_elapsed = 0.0f;
                m_fade_duration = t.duration;
            } else {
                // Takes effect within the same update, which then advances the new state from time
                // 0.
                m_state = t.to;
                m_time = 0.0f;
            }
            return;
        }
    }
}

Vec3 Animator::root_step(int state, float clip_time, float advance, float step) const {
    const AnimController::State& s = m_controller.states[state];
    float played = step;
    // A clip that does not loop stops moving once it has played out.
    if (!s.loop) {
        // Example: duration 1, clip_time 0.9, step 0.1 at double playback, so advance is 0.2. Half
        // of the advance fits, and played becomes 0.1 * 0.1 / 0.2 = 0.05. The division is only
        // reached with advance above 0.
        if (clip_time >= s.duration)
            played = 0.0f;
        else if (clip_time + advance > s.duration)
            played = step * (s.duration - clip_time) / advance;
    }
    float scale = 1.0f;
    if (s.scale_by >= 0) scale = std::clamp(m_values[s.scale_by], s.scale_min, s.scale_max);
    return s.root_velocity * (scale * played);
}

float Animator::playback(int state) const {
    const AnimController::State& s = m_controller.states[state];
    return s.speed_by < 0 ? 1.0f : std::clamp(m_values[s.speed_by], s.speed_min, s.speed_max);
}

ClipBinding::StateAt Animator::state_at(int state, float time) const {
    const AnimController::State& s = m_controller.states[state];
    float blend = 0.0f;
    // With a range from 2 to 6, a value of 3 gives 0.25; values outside the range stay at 0 or 1.
    if (s.blend_by >= 0) blend = clamp01((m_values[s.blend_by] - s.blend_from) / (s.blend_to - s.blend_from));
    return {state, time, blend};
}

void Animator::update(float dt) {
    if (m_state < 0) return;
    // The binding refers to objects under this one, so after any removal in the scene it is
    // refreshed before this update poses or collects events.
    if (m_removals_seen != scene().removals()) {
        m_removals_seen = scene().removals();
        m_binding.rebind(m_controller, object());
    }
    // No transition starts during a fade, so triggers set meanwhile wait until it has ended.
    if (m_next < 0) try_transition();
    const float step = dt * speed;
    const int state = m_state;
    const float from = m_time;
    const float advance = step * playback(state);
    // Must run before m_time advances, because root_step expects the clip time at the start of the
    // step.
    Vec3 delta = root_step(m_state, m_time, advance, step);
    m_time += advance;
    m_firings.clear();
    m_binding.events_between(m_controller, state, from, m_time, m_firings);
    if (m_next >= 0) {
        const int next = m_next;
        const float next_advance = step * playback(next);
        // The weight at the end of this step. With a fade of 0.2, 0.15 elapsed and a step of 0.1
        // it would be 1.25, so it is capped at 1 and the target takes over fully.
        const float w = std::min(1.0f, (m_fade_elapsed + step) / m_fade_duration);
        delta = delta * (1.0f - w) + root_step(m_next, m_next_time, next_advance, step) * w;
        m_binding.events_between(m_controller, next, m_next_time, m_next_time + next_advance, m_firings);
        m_next_time += next_advance;
        m_fade_elapsed += step;
        if (m_binding.keys_anything())
            m_binding.pose(m_controller, state_at(state, m_time), state_at(next, m_next_time), w);
        if (m_fade_elapsed >= m_fade_duration) {
            m_state = m_next;
            // The target has been playing since the fade began, so its clock is carried over
            // instead of restarting.
            m_time = m_next_time;
            m_next = -1;
        }
    } else if (m_binding.keys_anything()) {
        m_binding.pose(m_controller, state_at(state, m_time), {}, 0.0f);
    }
    // Receivers and event operations run other code, so they come after clocks, state and pose are
    // settled.
    deliver(delta, dt);
    fire_events();
}

void Animator::fire_events() {
    for (const auto& f : m_firings) {
        // An operation may destroy this object; it stops at once.
        if (object().destroyed()) return;
        // Checked per event, since an earlier one in the same batch may have destroyed the target.
        // That case ends in the same warning as a target that was not found.
        if (f.target && !f.target->object().destroyed()) {
            f.event->operation->call(*f.target, f.event->argument);
            continue;
        }
        const std::string what = "event " + f.event->script + "." + f.event->operation->name;
        if (std::find(m_warned.begin(), m_warned.end(), what) == m_warned.end()) {
            m_warned.push_back(what);
            engine().log().warning("Animator on \"" + object().path() + "\": " + what + " has no target");
        }
    }
}

void Animator::deliver(const Vec3& local_delta, float dt) {
    if (!apply_root_motion) return;
    const Vec3 world = transform().rotation() * local_delta;
    for (const auto& c : object().components()) {
        auto* receiver = dynamic_cast<RootMotionReceiver*>(c.get());
        if (!receiver || !c->active_and_enabled()) continue;
        // A script made this frame has not looked up its references yet.
        if (auto* s = dynamic_cast<Script*>(c.get()); s && !s->started()) return;
        // The first active receiver takes the whole displacement, and is called even when it is
        // zero; without a receiver the transform moves instead.
        receiver->on_animator_move(world, dt);
        return;
    }
    // An untouched transform lets a body on this object keep its own motion.
    if (world != Vec3(0.0f)) transform().set_position(transform().position() + world);
}

} // namespace engine
